# The translation compiler's tests run the tool itself.
if(TARGET test_tools)
  add_dependencies(test_tools yomite-trc)
  target_compile_definitions(test_tools PRIVATE YOMITE_TRC="$<TARGET_FILE:yomite-trc>")
endif()
