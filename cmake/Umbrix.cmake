# umbrix_tests(NAME DIR [LIBS lib...])
# Builds every DIR/*_test.cpp into one GoogleTest program NAME and registers
# its cases with CTest. Tests sit beside the code they test. A test that
# falls back on the default drive C: finds it inside the build folder, never
# in the user's own data folder.
function(umbrix_tests name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "UMBRIX_BIN_DIR=${UMBRIX_BIN_DIR};XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data")
endfunction()

# umbrix_sources(OUT DIR...): the non-test sources of the given folders.
function(umbrix_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  list(FILTER all EXCLUDE REGEX "_test\\.cpp$")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# umbrix_module(TARGET FILE_NAME name SOURCES src... [LIBS lib...])
# Builds a module of the platform (.8BF, .DLL, .EXE): an ELF shared object
# named exactly FILE_NAME in build/bin, linked against umbrixplatform and
# built so that dlclose really unloads it (no GNU unique symbols, no
# undefined references left for the loader to pin it by).
function(umbrix_module target)
  cmake_parse_arguments(ARG "" "FILE_NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_FILE_NAME)
    message(FATAL_ERROR "umbrix_module(${target}): FILE_NAME is required")
  endif()
  string(FIND "${ARG_FILE_NAME}" "." dot REVERSE)
  if(dot EQUAL -1)
    set(base "${ARG_FILE_NAME}")
    set(ext "")
  else()
    string(SUBSTRING "${ARG_FILE_NAME}" 0 ${dot} base)
    string(SUBSTRING "${ARG_FILE_NAME}" ${dot} -1 ext)
  endif()
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE umbrixplatform ${ARG_LIBS})
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${base}"
    SUFFIX "${ext}"
    LIBRARY_OUTPUT_DIRECTORY ${UMBRIX_BIN_DIR})
endfunction()
