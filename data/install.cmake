# The sample book is staged beside the other data files, so that the staged
# and the installed program find it in their data directory.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/sample.txt ${YOMITE_STAGE_DATA}/sample.txt COPYONLY)
