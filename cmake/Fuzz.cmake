# The fuzzing configuration (-DMORVA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14
# -DCMAKE_C_COMPILER=clang-14; scripts/fuzz.sh sets it up). Every object is built with libFuzzer's
# coverage instrumentation and the address and undefined-behaviour sanitizers; only the fuzz
# targets link libFuzzer's main. The engine heaps pass their blocks through to the C library, as in
# the sanitizer build, so an overflow inside an engine object is reported where it happens.

if(NOT MORVA_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "MORVA_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++-14 "
                      "-DCMAKE_C_COMPILER=clang-14")
endif()
if(MORVA_SANITIZE)
  message(FATAL_ERROR "MORVA_FUZZ brings its own sanitizers: leave MORVA_SANITIZE off")
endif()

set(MORVA_REPLACE_GLOBAL_NEW OFF CACHE BOOL "" FORCE)
# CI's sanitizer pass builds its test suites here too (MORVA_FUZZ_TESTS), so the libraries are compiled
# once under the sanitizers for both the suites and the fuzz targets. The suites link the sanitizer
# runtime's empty coverage callbacks, not libFuzzer.
option(MORVA_FUZZ_TESTS "Also build the test suites in the fuzzing build" OFF)
if(NOT MORVA_FUZZ_TESTS)
  set(MORVA_BUILD_TESTS OFF CACHE BOOL "" FORCE)
endif()
set(MORVA_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
# -O1 runs the inputs fast; CI's short runs build at -O0 (MORVA_FUZZ_OPT), which compiles faster.
# Line tables are enough for stacks that name the line, at a fraction of full debug info's cost.
set(MORVA_FUZZ_OPT "-O1" CACHE STRING "Optimisation level of the fuzzing build")
# Clang 14's function-type check (part of "undefined") cannot emit some units with lambdas turned into
# function pointers ("Cannot represent a difference across sections"), so it is left out.
add_compile_options(${MORVA_FUZZ_OPT} -gline-tables-only -fsanitize=fuzzer-no-link,address,undefined
                    -fno-sanitize=function -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined -fno-sanitize=function)
# MORVA_ADDRESS_SANITIZER: the code's one test for "built with the address sanitizer" (clang does not
# define the macro the other compiler does).
add_compile_definitions(MORVA_SANITIZE=1 MORVA_FUZZING=1 MORVA_ADDRESS_SANITIZER=1)

# morva_fuzz_target(NAME SOURCES ... LINKS ...): one libFuzzer executable.
function(morva_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY MORVA_FUZZ_TARGETS ${name})
endfunction()
