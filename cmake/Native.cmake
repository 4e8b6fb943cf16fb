# The native build (-DORVIX_NATIVE=ON): the window-free libraries alone, built
# with the host compiler under AddressSanitizer and UndefinedBehaviorSanitizer.
# With gcc it builds their table tests (the texts in Windows-1252, as the
# programs have them); with -DORVIX_FUZZ=ON and clang, the libFuzzer targets of
# their parsers of outside input instead (clang keeps texts in UTF-8).
option(ORVIX_FUZZ "Build the libFuzzer targets (clang) instead of the table tests" OFF)
set(ORVIX_FUZZ_RUNS 2000 CACHE STRING "Executions of each fuzz target in a ctest run (CI keeps them brief)")

set(ORVIX_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(ORVIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  # Every library object carries the coverage libFuzzer steers by.
  add_compile_options(${ORVIX_SANITIZE} -fsanitize=fuzzer-no-link -g -O1)
else()
  # The tests compile fastest unoptimised; the sanitizers check them as well.
  add_compile_options(${ORVIX_SANITIZE} -g -O0)
endif()
add_link_options(${ORVIX_SANITIZE})

add_library(ovx_warnings INTERFACE)
target_compile_options(ovx_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Werror)
if(NOT ORVIX_FUZZ)
  target_compile_options(ovx_warnings INTERFACE -finput-charset=UTF-8 -fexec-charset=CP1252)
endif()

# pugixml from the same Debian source package the cross build uses.
execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/tools/deps-cache OUTPUT_VARIABLE _cache OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB _pugixml "${_cache}/src/pugixml-1*/src/pugixml.cpp")
if(NOT _pugixml)
  message(FATAL_ERROR "pugixml's source missing in ${_cache}/src: run tools/setup.sh")
endif()
list(GET _pugixml 0 _pugixml)
get_filename_component(_pugixml_dir "${_pugixml}" DIRECTORY)
add_library(pugixml_native STATIC "${_pugixml}")
target_include_directories(pugixml_native SYSTEM PUBLIC "${_pugixml_dir}")
add_library(thirdparty::pugixml ALIAS pugixml_native)

if(NOT ORVIX_FUZZ)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest is not what the sanitizers are here to check: plain and quick to build.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS -O0)
  # The table tests' precompiled header (cmake/Pch.cmake).
  pch_host(native_test_pch <gtest/gtest.h> ${ORVIX_STD_PCH_HEADERS})
  target_link_libraries(native_test_pch PRIVATE gtest ovx_warnings)
endif()

# The fuzz targets, one line each ("name program seeds"), for tools/fuzz.sh.
set(ORVIX_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
file(WRITE ${ORVIX_FUZZ_LIST} "")

if(NOT ORVIX_FUZZ)
  # The third-party cache's step (tools/deps-build.sh): two runs at once, and
  # one stopped half-way, on pugixml's source in a cache of the test's own.
  get_filename_component(_pugixml_tree "${_pugixml_dir}" DIRECTORY)
  add_test(NAME SetupCacheLock COMMAND bash ${CMAKE_SOURCE_DIR}/tools/tests/deps-build-test.sh "${_pugixml_tree}")
endif()
