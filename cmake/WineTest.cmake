# Test programs are Windows executables: ctest runs them through Wine, inside the
# session that tools/wine-session.sh sets up (display, prefix, wineserver).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/tools/wine-exec")

# Test code is built for compile speed: it runs for seconds, while the code under
# test keeps the programs' own optimisation. Its sources reuse a precompiled
# header (cmake/Pch.cmake) of windows.h, GoogleTest and the standard library;
# window-free tests (add_logic_gtest) one without windows.h.
set(WINE_TEST_COMPILE_OPTIONS -O0)
pch_host(wine_test_pch <windows.h> <commctrl.h> <gtest/gtest.h> ${ORVIX_STD_PCH_HEADERS})
pch_host(window_free_test_pch <gtest/gtest.h> ${ORVIX_STD_PCH_HEADERS})
foreach(host wine_test_pch window_free_test_pch)
  target_link_libraries(${host} PRIVATE gtest ovx_warnings)
  target_compile_options(${host} PRIVATE ${WINE_TEST_COMPILE_OPTIONS})
endforeach()

# wine_test_code(<target>): <target> compiles as test code, on the precompiled
# header of WINE_TEST_PCH_HOST when the caller sets it, else of wine_test_pch.
function(wine_test_code target)
  target_compile_options(${target} PRIVATE ${WINE_TEST_COMPILE_OPTIONS})
  if(WINE_TEST_PCH_HOST)
    reuse_pch(${WINE_TEST_PCH_HOST} ${target})
  else()
    reuse_pch(wine_test_pch ${target})
  endif()
endfunction()

# wine_test_program(<var>): the test program of the current folder, made on first use.
# A folder's suites share one program: WINE_TEST_PROGRAM when the folder (or one
# above it) sets it, else <folder name>_tests.
function(wine_test_program var)
  set(program ${WINE_TEST_PROGRAM})
  if(NOT program)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(program ${folder}_tests)
  endif()
  if(NOT TARGET ${program})
    add_executable(${program})
    target_link_libraries(${program} PRIVATE wine_test_main)
  endif()
  set(${var} ${program} PARENT_SCOPE)
endfunction()

# wine_test_needs(<program> <target>): <program> depends on what <target> was made to depend on.
function(wine_test_needs program target)
  get_target_property(needs ${target} MANUALLY_ADDED_DEPENDENCIES)
  if(needs)
    add_dependencies(${program} ${needs})
  endif()
endfunction()

# add_wine_gtest(<target> [DESKTOP] SUITES <suite>... SOURCES <file>... [LIBS <lib>...]
#                [TIMEOUT <s>] [RESOURCE_LOCK <name>...])
# The suites' sources join the folder's test program (wine_test_program above);
# <target> is the object library that holds them, so that add_dependencies,
# target_compile_definitions and the like still apply to it alone. A source
# that several calls of the folder list (a shared fixture) is compiled once.
# One ctest entry per GoogleTest suite, each its own process that runs only that
# suite, from the folder of the programs and DLLs.
# DESKTOP: the suite shows windows, types into them, reads the screen, starts our
# programs or changes the screen mode. Like a user, it needs the desktop to
# itself (another suite's window would take the focus or cover its own), so
# ctest runs such suites one at a time, and before the others whenever the
# desktop is free: their chain is what the whole run waits for. Other shared
# things are named with RESOURCE_LOCK.
function(add_wine_gtest target)
  cmake_parse_arguments(ARG "DESKTOP" "TIMEOUT" "SUITES;SOURCES;LIBS;RESOURCE_LOCK" ${ARGN})
  if(ARG_DESKTOP)
    list(APPEND ARG_RESOURCE_LOCK desktop)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  wine_test_program(program)

  get_property(compiled GLOBAL PROPERTY WINE_TEST_SOURCES_${program})
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE)
    if(NOT source IN_LIST compiled)
      list(APPEND sources ${source})
      list(APPEND compiled ${source})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY WINE_TEST_SOURCES_${program} "${compiled}")

  if(target STREQUAL program)
    # The call named after the program (framework_tests in layers/framework) fills it itself.
    target_sources(${program} PRIVATE ${sources})
    target_link_libraries(${program} PRIVATE ${ARG_LIBS} ovx_warnings)
  else()
    add_library(${target} OBJECT ${sources})
    target_link_libraries(${target} PUBLIC wine_test_main ${ARG_LIBS} PRIVATE ovx_warnings)
    # The program links the libraries itself too: an object library among them
    # (a program's code, orvix_core) gives its objects only to what links it directly.
    target_link_libraries(${program} PRIVATE ${target} ${ARG_LIBS})
    # What the suites need beside them at run time (add_dependencies(<target> orvix
    # InterfaceTirel) after this call) is built with the program, once the folder is read.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL wine_test_needs [[${program}]] [[${target}]])")
  endif()
  wine_test_code(${target})

  foreach(suite IN LISTS ARG_SUITES)
    add_test(NAME ${suite} COMMAND ${program} --gtest_filter=${suite}.*:*/${suite}.*
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${suite} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS ${program})
    if(ARG_RESOURCE_LOCK)
      set_tests_properties(${suite} PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    endif()
    if(ARG_DESKTOP)
      # ctest starts the costliest first, until its own timings of a run replace these.
      set_tests_properties(${suite} PROPERTIES COST 100)
    endif()
  endforeach()
endfunction()
