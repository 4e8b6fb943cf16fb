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

# The PDF417 barcodes of the printed tape, from the same Debian source
# packages the cross build uses: zint draws them for the tests, the ZXing
# port's reader (its text decoder mended, tools/patches) reads them as the
# simulated QuorMFD DLLs do. Third-party code: quiet, and not what the
# undefined-behaviour checks are here for.
file(GLOB _zint_dir LIST_DIRECTORIES true "${_cache}/src/zint-2*")
file(GLOB _qzxing_dir LIST_DIRECTORIES true "${_cache}/src/qzxing-3*")
if(NOT _zint_dir OR NOT _qzxing_dir OR NOT EXISTS "${_cache}/x86_64/include/zxingpdf417/QSharedPointer")
  message(FATAL_ERROR "zint's or qzxing's source missing in ${_cache}: run tools/setup.sh")
endif()
file(GLOB _zint_sources "${_zint_dir}/backend/*.c")
list(FILTER _zint_sources EXCLUDE REGEX "dllversion\\.c$")
add_library(zint_native STATIC ${_zint_sources})
target_compile_definitions(zint_native PRIVATE NO_PNG)
target_compile_options(zint_native PRIVATE -w -fno-sanitize=undefined)
if(ORVIX_FUZZ)
  # Only the tests draw with it, never a fuzz target: no coverage to steer by, nothing to optimise.
  target_compile_options(zint_native PRIVATE -fno-sanitize=fuzzer-no-link -O0)
endif()
target_include_directories(zint_native SYSTEM PUBLIC "${_zint_dir}/backend")
add_library(thirdparty::zint ALIAS zint_native)
set(_zx "${_qzxing_dir}/src/zxing")
set(_decoder PDF417DecodedBitStreamParser.cpp)
set(_mended "${CMAKE_BINARY_DIR}/zxing-mended/${_decoder}")
add_custom_command(OUTPUT "${_mended}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/zxing-mended"
  COMMAND patch -s -o "${_mended}" "${_zx}/zxing/pdf417/decoder/${_decoder}"
          "${CMAKE_SOURCE_DIR}/tools/patches/qzxing-pdf417-decoder.patch"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/patches/qzxing-pdf417-decoder.patch" VERBATIM)
file(GLOB _zxing_sources "${_zx}/zxing/*.cpp")
list(FILTER _zxing_sources EXCLUDE REGEX "MultiFormatReader\\.cpp$")
file(GLOB_RECURSE _zxing_more "${_zx}/zxing/common/*.cpp" "${_zx}/zxing/pdf417/*.cpp" "${_zx}/bigint/*.cc")
list(FILTER _zxing_more EXCLUDE REGEX "${_decoder}$")
add_library(zxingpdf417_native STATIC ${_zxing_sources} ${_zxing_more} "${_mended}")
target_compile_options(zxingpdf417_native PRIVATE -w -fno-sanitize=undefined)
# Its sources share heavy headers: compiled 25 to a unit, it builds in a third of the time.
set_target_properties(zxingpdf417_native PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 25)
if(NOT ORVIX_FUZZ)
  # The table tests decode many barcodes through it: optimised, seconds instead of half a minute.
  target_compile_options(zxingpdf417_native PRIVATE -O2)
endif()
target_include_directories(zxingpdf417_native PRIVATE "${_zx}/zxing")
target_include_directories(zxingpdf417_native SYSTEM PUBLIC "${_cache}/x86_64/include/zxingpdf417" "${_zx}")
add_library(thirdparty::zxingpdf417 ALIAS zxingpdf417_native)

if(NOT ORVIX_FUZZ)
  # An independent PDF417 reader (zxing-cpp), to hold the port's answers against.
  find_package(ZXing REQUIRED CONFIG)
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
