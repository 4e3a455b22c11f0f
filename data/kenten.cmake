# kenten.otf, the emphasis-mark font, is drawn by tools/kenten/make_kenten.py
# with fontTools and written into the staged data directory.
find_program(YOMITE_FONTTOOLS_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT YOMITE_FONTTOOLS_PYTHON)
  find_program(YOMITE_FONTTOOLS_PYTHON NAMES python3)
endif()
execute_process(COMMAND ${YOMITE_FONTTOOLS_PYTHON} -c "import fontTools"
                RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(fonttools_missing)
  message(WARNING "python3 with fontTools (python3-fonttools) not found: kenten.otf is not built")
else()
  set(kenten_script ${PROJECT_SOURCE_DIR}/tools/kenten/make_kenten.py)
  add_custom_command(
    OUTPUT ${YOMITE_STAGE_DATA}/kenten.otf
    COMMAND ${YOMITE_FONTTOOLS_PYTHON} ${kenten_script} ${YOMITE_STAGE_DATA}/kenten.otf
    DEPENDS ${kenten_script}
    COMMENT "Drawing the emphasis-mark font kenten.otf")
  add_custom_target(yomite_kenten ALL DEPENDS ${YOMITE_STAGE_DATA}/kenten.otf)
  install(FILES ${YOMITE_STAGE_DATA}/kenten.otf DESTINATION ${CMAKE_INSTALL_DATADIR}/yomite)
endif()
