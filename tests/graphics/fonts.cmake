# Small test fonts built with fontTools: the features and the bitmap strike
# that the installed fonts do not show.
find_program(YOMITE_FONTTOOLS_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT YOMITE_FONTTOOLS_PYTHON)
  find_program(YOMITE_FONTTOOLS_PYTHON NAMES python3)
endif()

set(test_font_dir ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(test_fonts ${test_font_dir}/vtest-vrt2.ttf ${test_font_dir}/vtest-novrt2.ttf
    ${test_font_dir}/vtest-bitmap.ttf ${test_font_dir}/vtest-broken.ttf)
add_custom_command(
  OUTPUT ${test_fonts}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${test_font_dir}
  COMMAND ${YOMITE_FONTTOOLS_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/make_test_fonts.py ${test_font_dir}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_test_fonts.py
  COMMENT "Building the test fonts")
add_custom_target(test_graphics_fonts DEPENDS ${test_fonts})

if(TARGET test_graphics)
  add_dependencies(test_graphics test_graphics_fonts)
  target_compile_definitions(test_graphics PRIVATE YOMITE_TEST_FONT_DIR="${test_font_dir}")
  if(TARGET yomite_kenten)
    add_dependencies(test_graphics yomite_kenten)
  endif()
endif()
