# Our own code: strict warnings, and the ANSI (Windows-1252) texts the programs show.
# Guarded so that windres never sees compiler flags.
add_library(ovx_warnings INTERFACE)
target_compile_options(ovx_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wpedantic -Wshadow -Werror -finput-charset=UTF-8 -fexec-charset=CP1252>)
