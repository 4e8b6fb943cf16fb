# check_dll_exports(<target> <def file>): after each link, the DLL must export
# exactly the names its .def lists, undecorated (no stdcall "@n" on 32-bit).
function(check_dll_exports target def)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:${target}>
            -DDEF=${def} -P ${CMAKE_SOURCE_DIR}/cmake/CheckExports.cmake
    VERBATIM)
endfunction()
