# Every layer is one library built from all the .cpp files of its folder, so
# adding a source file needs no edit here.
function(yomite_add_layer name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# A test program per folder of tests/, built from all its .cpp files.
function(yomite_add_test_folder name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # Parsing GoogleTest and the heavier standard headers once per program
  # rather than once per file saves a good part of the suite's build time.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <algorithm> <filesystem> <fstream> <functional>
    <memory> <sstream> <string> <vector>)
  # What the optimiser inlines changes with the precompiled headers, and
  # with it GCC's false alarms inside the standard library: in test code
  # they only warn (the sanitizer build checks the tests' bounds as they run).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE ${YOMITE_GCC_FLOW_WARNINGS_NOT_ERRORS})
  endif()
  # Test code carries line tables only, enough for the file and line of a
  # failure's stack; its full debug information cost a third of its build.
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${name} PRIVATE $<IF:$<CXX_COMPILER_ID:Clang>,-gline-tables-only,-g1>)
  endif()
  target_compile_definitions(${name} PRIVATE
    YOMITE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    YOMITE_BINARY_DIR="${PROJECT_BINARY_DIR}"
    YOMITE_STAGE_DIR="${YOMITE_STAGE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "YOMITE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Extra rules of a folder (generated data, extra tests) live in *.cmake files
# beside its CMakeLists.txt and are included in name order.
macro(yomite_include_extras)
  file(GLOB _extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _extras)
  foreach(_e ${_extras})
    include(${_e})
  endforeach()
endmacro()
