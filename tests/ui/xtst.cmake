# The end-to-end tests inject input through XTest.
if(TARGET test_ui)
  pkg_check_modules(XTST_UI REQUIRED IMPORTED_TARGET xtst)
  target_link_libraries(test_ui PRIVATE PkgConfig::XTST_UI)
  add_dependencies(test_ui yomite)
endif()
