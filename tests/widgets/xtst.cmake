# The GUI tests inject input through XTest.
if(TARGET test_widgets)
  pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
  target_link_libraries(test_widgets PRIVATE PkgConfig::XTST)
endif()
