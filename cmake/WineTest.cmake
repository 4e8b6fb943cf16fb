# Test programs are Windows executables: ctest runs them through Wine, inside the
# session that tools/wine-session.sh sets up (display, prefix, wineserver).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/tools/wine-exec")

# add_wine_gtest(<target> [DESKTOP] SUITES <suite>... SOURCES <file>... [LIBS <lib>...]
#                [TIMEOUT <s>] [RESOURCE_LOCK <name>...])
# One ctest entry per GoogleTest suite, run from the folder of the programs and DLLs.
# DESKTOP: the suite shows windows, types into them, reads the screen, starts our
# programs or changes the screen mode. Like a user, it needs the desktop to
# itself (another suite's window would take the focus or cover its own), so
# ctest runs such suites one at a time. Other shared things are named with
# RESOURCE_LOCK.
function(add_wine_gtest target)
  cmake_parse_arguments(ARG "DESKTOP" "TIMEOUT" "SUITES;SOURCES;LIBS;RESOURCE_LOCK" ${ARGN})
  if(ARG_DESKTOP)
    list(APPEND ARG_RESOURCE_LOCK desktop)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE wine_test_main ovx_warnings ${ARG_LIBS})
  foreach(suite IN LISTS ARG_SUITES)
    add_test(NAME ${suite} COMMAND ${target} --gtest_filter=${suite}.*:*/${suite}.*
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${suite} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    if(ARG_RESOURCE_LOCK)
      set_tests_properties(${suite} PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    endif()
  endforeach()
endfunction()
