# The built-in translation table is compiled from the Japanese translation
# source, the same kind of source the translation files are made from.
set(_tr_source ${PROJECT_SOURCE_DIR}/data/translations/ja.txt)
set(_tr_output ${CMAKE_CURRENT_BINARY_DIR}/tr_builtin_data.cpp)
add_custom_command(
  OUTPUT ${_tr_output}
  COMMAND $<TARGET_FILE:yomite-trc> --cpp TR_BUILTIN_DATA ${_tr_source} -o ${_tr_output}
  DEPENDS yomite-trc ${_tr_source}
  COMMENT "Compiling the built-in translation table"
  VERBATIM)
target_sources(ruv_base PRIVATE ${_tr_output})
