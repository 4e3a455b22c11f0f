# The style dialog's tool bar icons: tools/style-icons draws them into a PNG
# and a source file of its bytes, compiled into the reader.
set(_style_png ${CMAKE_CURRENT_BINARY_DIR}/style_icons.png)
set(_style_cpp ${CMAKE_CURRENT_BINARY_DIR}/style_icons_png.cpp)
add_custom_command(
  OUTPUT ${_style_png} ${_style_cpp}
  COMMAND $<TARGET_FILE:style-icons> ${_style_png} ${_style_cpp}
  DEPENDS style-icons
  COMMENT "Drawing the style dialog's tool bar icons"
  VERBATIM)
target_sources(yomite_ui PRIVATE ${_style_cpp})
