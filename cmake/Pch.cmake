# Precompiled headers: most of a source's compile time went into reading
# windows.h, GoogleTest and the standard library again. Windows code (the
# programs, the layers, the simulated DLLs) reuses one of windows.h and the
# standard library, made once per build by windows_pch; test code its own
# (wine_test_code in cmake/WineTest.cmake, and natively in cmake/Native.cmake).
# Not under ccache, which could not reuse them and keeps each source's object
# anyway: only a build without it (a fresh CI machine) uses them.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(ORVIX_PCH OFF)
else()
  set(ORVIX_PCH ON)
endif()
set(ORVIX_STD_PCH_HEADERS <algorithm> <cstdio> <cstring> <functional> <memory> <string> <utility> <vector>)

# pch_host(<target> <header>...): an object library that only makes a
# precompiled header of the headers for others to reuse.
function(pch_host target)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  file(WRITE ${source} "// Makes the precompiled header that other targets reuse.\n")
  add_library(${target} OBJECT ${source})
  if(ORVIX_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# reuse_pch(<host> <target>...): the targets' C++ sources reuse the host's header.
function(reuse_pch host)
  if(NOT ORVIX_PCH)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()

if(ORVIX_NATIVE)
  return()
endif()

pch_host(windows_pch <windows.h> <commctrl.h> <mutex> <optional> ${ORVIX_STD_PCH_HEADERS})
target_link_libraries(windows_pch PRIVATE ovx_warnings)

# share_windows_pch(<target>...): the targets' C++ sources reuse it.
function(share_windows_pch)
  reuse_pch(windows_pch ${ARGN})
endfunction()
