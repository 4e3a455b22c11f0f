# Translation files: every data/translations/<lang>.txt except the built-in
# Japanese one becomes <lang>.rtr in the data directory. Each must translate
# every built-in item.
set(_tr_reference ${CMAKE_CURRENT_SOURCE_DIR}/translations/ja.txt)
file(GLOB _tr_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/translations/*.txt)
set(_tr_outputs)
foreach(_src ${_tr_sources})
  get_filename_component(_lang ${_src} NAME_WE)
  if(_lang STREQUAL "ja")
    continue()
  endif()
  set(_out ${YOMITE_STAGE_DATA}/${_lang}.rtr)
  add_custom_command(
    OUTPUT ${_out}
    COMMAND $<TARGET_FILE:yomite-trc> --complete ${_tr_reference} ${_src} -o ${_out}
    DEPENDS yomite-trc ${_src} ${_tr_reference}
    COMMENT "Compiling translation ${_lang}.rtr"
    VERBATIM)
  list(APPEND _tr_outputs ${_out})
endforeach()
add_custom_target(translations ALL DEPENDS ${_tr_outputs})
