# yomite_icon_strip(TARGET TOOL NAME COMMENT): runs the build-time drawing
# tool TOOL, which writes a strip of tool bar icons into NAME.png and a source
# file of its bytes, NAME_png.cpp, and compiles that source into TARGET.
function(yomite_icon_strip target tool name comment)
  set(_png ${CMAKE_CURRENT_BINARY_DIR}/${name}.png)
  set(_cpp ${CMAKE_CURRENT_BINARY_DIR}/${name}_png.cpp)
  add_custom_command(
    OUTPUT ${_png} ${_cpp}
    COMMAND $<TARGET_FILE:${tool}> ${_png} ${_cpp}
    DEPENDS ${tool}
    COMMENT "${comment}"
    VERBATIM)
  target_sources(${target} PRIVATE ${_cpp})
endfunction()
