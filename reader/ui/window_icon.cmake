# The window icon: tools/yomite-icon draws it into a PNG file, installed for
# the desktop entry, and into a source file of the PNG bytes, compiled into
# the reader.
set(_icon_png ${CMAKE_CURRENT_BINARY_DIR}/yomite.png)
set(_icon_cpp ${CMAKE_CURRENT_BINARY_DIR}/window_icon_png.cpp)
add_custom_command(
  OUTPUT ${_icon_png} ${_icon_cpp}
  COMMAND $<TARGET_FILE:yomite-icon> ${_icon_png} ${_icon_cpp}
  DEPENDS yomite-icon
  COMMENT "Drawing the yomite icon"
  VERBATIM)
target_sources(yomite_ui PRIVATE ${_icon_cpp})
install(FILES ${_icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
