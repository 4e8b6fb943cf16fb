# Tests and fuzz targets of the window-free libraries, declared once for every build.

# add_logic_gtest(<target> SUITES <suite>... SOURCES <file>... [LIBS <lib>...])
# Table tests of window-free code: plain GoogleTest programs in the native
# build, under Wine (like every other suite, on a precompiled header without
# windows.h) in the Windows builds.
function(add_logic_gtest target)
  cmake_parse_arguments(ARG "" "" "SUITES;SOURCES;LIBS" ${ARGN})
  if(NOT ORVIX_NATIVE)
    set(WINE_TEST_PCH_HOST window_free_test_pch)
    add_wine_gtest(${target} SUITES ${ARG_SUITES} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  elseif(NOT ORVIX_FUZZ)
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE gtest_main ovx_warnings ${ARG_LIBS})
    reuse_pch(native_test_pch ${target})
    foreach(suite IN LISTS ARG_SUITES)
      add_test(NAME ${suite} COMMAND ${target} --gtest_filter=${suite}.*:*/${suite}.*)
      set_tests_properties(${suite} PROPERTIES TIMEOUT 120)
    endforeach()
  endif()
endfunction()

# What every fuzz target asserts with.
add_library(fuzz_check INTERFACE)
target_include_directories(fuzz_check INTERFACE ${CMAKE_CURRENT_LIST_DIR}/../tests/fuzz)

# add_fuzz_target(<name> SOURCES <file>... SEEDS <folder> [LIBS <lib>...])
# A libFuzzer target of a parser of outside input and its seed corpus (kept in
# the sources). Built in the fuzz build only, where ctest runs it briefly
# (ORVIX_FUZZ_RUNS executions from a fixed seed); tools/fuzz.sh runs it as long as asked.
function(add_fuzz_target name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  if(NOT ORVIX_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE fuzz_check ovx_warnings ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  get_filename_component(seeds "${ARG_SEEDS}" ABSOLUTE)
  file(APPEND ${ORVIX_FUZZ_LIST} "${name} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name} ${seeds}\n")
  add_test(NAME fuzz_${name}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tools/fuzz.sh --build-dir ${CMAKE_BINARY_DIR} --runs ${ORVIX_FUZZ_RUNS} --seed 1 ${name})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300)
endfunction()
