# The bookmark window's tool bar icons: tools/bookmark-icons draws them into
# a PNG and a source file of its bytes, compiled into the reader.
set(_bkm_png ${CMAKE_CURRENT_BINARY_DIR}/bookmark_icons.png)
set(_bkm_cpp ${CMAKE_CURRENT_BINARY_DIR}/bookmark_icons_png.cpp)
add_custom_command(
  OUTPUT ${_bkm_png} ${_bkm_cpp}
  COMMAND $<TARGET_FILE:bookmark-icons> ${_bkm_png} ${_bkm_cpp}
  DEPENDS bookmark-icons
  COMMENT "Drawing the bookmark tool bar icons"
  VERBATIM)
target_sources(yomite_ui PRIVATE ${_bkm_cpp})
