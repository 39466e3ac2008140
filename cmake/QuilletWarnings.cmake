# One interface target carries the warning flags; every project target links it.
add_library(quillet_warnings INTERFACE)
add_library(quillet::warnings ALIAS quillet_warnings)
target_compile_options(quillet_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Woverloaded-virtual -Wimplicit-fallthrough)
