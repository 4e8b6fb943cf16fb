# The export lists of the printer DLLs live in one X-macro list per DLL header
# (printer-api/*.h, entries "X(name, (parameters), (argument names))"). These
# helpers read the names from there, so the .def files and the checks follow
# the header instead of repeating it.

# export_names(<header> <var>): the names of the header's X-macro entries, in order.
function(export_names header var)
  file(READ ${header} text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "[ \t]X\\([A-Za-z0-9_]+," hits "${text}")
  set(names "")
  foreach(hit IN LISTS hits)
    string(REGEX REPLACE "^[ \t]X\\(([A-Za-z0-9_]+),$" "\\1" name "${hit}")
    list(APPEND names ${name})
  endforeach()
  set(${var} ${names} PARENT_SCOPE)
endfunction()

# write_def(<file> <names...>): a module-definition file exporting the names undecorated.
function(write_def file)
  set(text "; Generated from the DLL's header: undecorated names (stdcall would append @n).\nEXPORTS\n")
  foreach(name IN LISTS ARGN)
    string(APPEND text "    ${name}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# check_dll_exports(<target> <header>): after each link, the DLL must export
# exactly the names of the header's list, undecorated (no "@n" on 32-bit).
function(check_dll_exports target header)
  export_names(${header} names)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  string(REPLACE ";" "\n" text "${names}")
  file(WRITE ${list_file} "${text}\n")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:${target}>
            -DNAMES=${list_file} -P ${CMAKE_SOURCE_DIR}/cmake/CheckExports.cmake
    VERBATIM)
endfunction()
