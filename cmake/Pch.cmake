# Precompiled headers: most of a source's compile time went into reading
# windows.h, GoogleTest and the standard library again. Windows code (the
# programs, the layers, the simulated DLLs) reuses one of windows.h and the
# standard library, made once per build by windows_pch; test code its own
# (cmake/WineTest.cmake). Not under ccache, which could not reuse them and keeps
# each source's object anyway.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(ORVIX_PCH OFF)
else()
  set(ORVIX_PCH ON)
endif()

set(_source ${CMAKE_BINARY_DIR}/windows_pch.cpp)
file(WRITE ${_source} "// Makes the precompiled header of the Windows code.\n")
add_library(windows_pch OBJECT ${_source})
target_link_libraries(windows_pch PRIVATE ovx_warnings)
if(ORVIX_PCH)
  target_precompile_headers(windows_pch PRIVATE <windows.h> <commctrl.h> <algorithm> <cstdio> <cstring>
    <functional> <memory> <mutex> <optional> <string> <utility> <vector>)
endif()

# share_windows_pch(<target>...): the targets' C++ sources reuse it.
function(share_windows_pch)
  if(NOT ORVIX_PCH)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} REUSE_FROM windows_pch)
  endforeach()
endfunction()
