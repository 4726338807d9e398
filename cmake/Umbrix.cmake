# umbrix_tests(NAME DIR [LIBS lib...])
# Builds every DIR/*_test.cpp into one GoogleTest program NAME and registers
# its cases with CTest. Tests sit beside the code they test.
function(umbrix_tests name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "UMBRIX_BIN_DIR=${UMBRIX_BIN_DIR}")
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
