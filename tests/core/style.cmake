# The style font tests resize the emphasis-mark font of the data directory.
if(TARGET test_core AND TARGET yomite_kenten)
  add_dependencies(test_core yomite_kenten)
endif()
