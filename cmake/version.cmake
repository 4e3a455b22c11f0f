# The program's version lives in the project() line alone; this writes it
# into a header that the programs include through the target yomite_version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/yomite_version.h.in ${PROJECT_BINARY_DIR}/generated/yomite_version.h @ONLY)
add_library(yomite_version INTERFACE)
target_include_directories(yomite_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
