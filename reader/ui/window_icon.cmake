# The icon: tools/yomite-icon draws it into a PNG file and a source file of
# the PNG bytes, compiled into the reader as its window icon, and into the
# hicolor theme's fixed sizes and scalable icon, installed for the desktop.
set(_icon_png ${CMAKE_CURRENT_BINARY_DIR}/yomite.png)
set(_icon_cpp ${CMAKE_CURRENT_BINARY_DIR}/window_icon_png.cpp)
set(_icon_theme ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
add_custom_command(
  OUTPUT ${_icon_png} ${_icon_cpp} ${_icon_theme}/scalable/apps/yomite.svg
  COMMAND $<TARGET_FILE:yomite-icon> ${_icon_png} ${_icon_cpp} ${_icon_theme}
  DEPENDS yomite-icon
  COMMENT "Drawing the yomite icon"
  VERBATIM)
target_sources(yomite_ui PRIVATE ${_icon_cpp})
install(DIRECTORY ${_icon_theme}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
