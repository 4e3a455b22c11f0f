# The tool bar icons of the bookmark window and the style dialog, drawn at
# build time by tools/bookmark-icons and tools/style-icons and compiled into
# the reader.
yomite_icon_strip(yomite_ui bookmark-icons bookmark_icons "Drawing the bookmark tool bar icons")
yomite_icon_strip(yomite_ui style-icons style_icons "Drawing the style dialog's tool bar icons")
