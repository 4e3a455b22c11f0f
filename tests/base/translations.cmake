# The translation tests read the compiled translation files from the stage.
if(TARGET test_base)
  add_dependencies(test_base translations)
endif()
