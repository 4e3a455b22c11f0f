# The dialog tests inject input through XTest.
if(TARGET test_dialogs)
  pkg_check_modules(XTST_DIALOGS REQUIRED IMPORTED_TARGET xtst)
  target_link_libraries(test_dialogs PRIVATE PkgConfig::XTST_DIALOGS)
endif()
