# SQLite, pugixml, libjpeg-turbo, Mbed TLS's crypto library, the ZXing port's
# PDF417 reader and zint, cross-built from Debian's source packages by
# tools/setup.sh into a cache outside the source tree.
set(ORVIX_DEPS_CACHE "" CACHE PATH "Folder of the cross-built third-party libraries (tools/deps-cache)")
if(NOT ORVIX_DEPS_CACHE)
  execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/tools/deps-cache OUTPUT_VARIABLE _cache OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(ORVIX_DEPS_CACHE "${_cache}" CACHE PATH "" FORCE)
endif()
set(_deps "${ORVIX_DEPS_CACHE}/${ORVIX_TRIPLET}")
set(_thirdparty sqlite3 pugixml jpeg mbedcrypto zxingpdf417 zint)
foreach(_lib ${_thirdparty})
  if(NOT EXISTS "${_deps}/lib/lib${_lib}.a")
    message(FATAL_ERROR "Third-party library lib${_lib}.a missing in ${_deps}: run tools/setup.sh")
  endif()
endforeach()
foreach(_lib ${_thirdparty})
  add_library(thirdparty::${_lib} STATIC IMPORTED GLOBAL)
  set_target_properties(thirdparty::${_lib} PROPERTIES
    IMPORTED_LOCATION "${_deps}/lib/lib${_lib}.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_deps}/include")
endforeach()
# The reader's headers (and the stand-in for the Qt pointer it uses) keep to a folder of their own.
set_property(TARGET thirdparty::zxingpdf417 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_deps}/include/zxingpdf417")

# GoogleTest from Debian's source copy, built with the cross compiler.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Built for compile speed, as our test code is (cmake/WineTest.cmake).
target_compile_options(gtest PRIVATE -O0)
target_compile_options(gmock PRIVATE -O0)
