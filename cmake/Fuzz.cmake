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

# The fuzz targets are linked once, into one program (morva-fuzz) that runs the target it is asked for
# by name; a target linked on its own would copy most of the sanitized engine into a program of its own
# (hundreds of megabytes and most of the fuzz pass's time, a hundred times over).
#
# morva_fuzz_target(NAME SOURCES fuzzer.cpp [shared.cpp ...] LINKS ...): the first source is the target's
# own, compiled with its entry point renamed after the target (an object library named NAME, so
# target_compile_definitions(NAME ...) still reaches it); further sources are set-up the targets share,
# compiled once for the program (a source a linked library already holds comes from that library).
function(morva_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  list(POP_FRONT ARG_SOURCES own)
  add_library(${name} OBJECT ${own})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE LLVMFuzzerTestOneInput=MorvaFuzzTarget_${name})
  # The standard headers come precompiled, from the libraries' one header.
  _morva_precompiled_headers(${name} LIB)
  set_property(GLOBAL APPEND PROPERTY MORVA_FUZZ_TARGETS ${name})
  set_property(GLOBAL APPEND PROPERTY MORVA_FUZZ_LINKS ${ARG_LINKS})
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY MORVA_FUZZ_SHARED_SOURCES ${source})
  endforeach()
endfunction()

# Every static library of the tree with its sources, into the global property MORVA_FUZZ_LIBRARY_SOURCES
# as "library|source" pairs (the shared sources of the targets are looked up in it).
function(_morva_fuzz_library_sources dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
      set_property(GLOBAL APPEND PROPERTY MORVA_FUZZ_LIBRARY_SOURCES "${target}|${source}")
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _morva_fuzz_library_sources(${subdir})
  endforeach()
endfunction()

# Once every target is declared (deferred to the end of fuzz/CMakeLists.txt): the program, its table of
# targets by name, a link per target name beside it (build-fuzz/fuzz/<target> runs that target), the list
# scripts/fuzz.sh reads, and morva_fuzz_all (the program and the seed writer).
function(morva_fuzz_program)
  get_property(targets GLOBAL PROPERTY MORVA_FUZZ_TARGETS)
  get_property(links GLOBAL PROPERTY MORVA_FUZZ_LINKS)
  get_property(shared GLOBAL PROPERTY MORVA_FUZZ_SHARED_SOURCES)
  list(REMOVE_DUPLICATES links)
  list(REMOVE_DUPLICATES shared)
  _morva_fuzz_library_sources(${CMAKE_SOURCE_DIR})
  get_property(library_sources GLOBAL PROPERTY MORVA_FUZZ_LIBRARY_SOURCES)
  set(own_sources)
  foreach(source IN LISTS shared)
    set(holder)
    foreach(pair IN LISTS library_sources)
      if(pair MATCHES "^([^|]+)\\|(.*)$" AND CMAKE_MATCH_2 STREQUAL source)
        set(holder ${CMAKE_MATCH_1})
        break()
      endif()
    endforeach()
    if(holder)
      list(APPEND links ${holder})
    else()
      list(APPEND own_sources ${source})
    endif()
  endforeach()

  set(table ${CMAKE_CURRENT_BINARY_DIR}/FuzzTargetTable.cpp)
  set(text "// Written by cmake/Fuzz.cmake: every fuzz target's entry point by name.\n")
  string(APPEND text "#include \"fuzz/FuzzTargets.h\"\n\n")
  foreach(target IN LISTS targets)
    string(APPEND text "extern \"C\" int MorvaFuzzTarget_${target}(const uint8_t*, size_t);\n")
  endforeach()
  string(APPEND text "\nnamespace fuzzsupport {\n\nconst FuzzTarget kFuzzTargets[] = {\n")
  foreach(target IN LISTS targets)
    string(APPEND text "    {\"${target}\", MorvaFuzzTarget_${target}},\n")
  endforeach()
  list(LENGTH targets count)
  string(APPEND text "};\nconst size_t kFuzzTargetCount = ${count};\n\n}  // namespace fuzzsupport\n")
  file(CONFIGURE OUTPUT ${table} CONTENT "${text}")

  add_executable(morva-fuzz ${CMAKE_CURRENT_SOURCE_DIR}/FuzzMain.cpp ${table} ${own_sources})
  target_include_directories(morva-fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(morva-fuzz PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
  target_link_libraries(morva-fuzz PRIVATE ${targets} ${links})
  target_link_options(morva-fuzz PRIVATE -fsanitize=fuzzer)
  # The suites' test worlds it compiles (the master data's, the theater's) come from the suites' shared objects
  # where the build has those suites too (the sanitizer pass's has the master data's), instead of a copy of its own.
  _morva_share_sources_of(morva-fuzz TEST)
  foreach(target IN LISTS targets)
    file(CREATE_LINK morva-fuzz ${CMAKE_CURRENT_BINARY_DIR}/${target} SYMBOLIC)
  endforeach()
  add_custom_target(morva_fuzz_all DEPENDS morva-fuzz make-fuzz-seeds)
  list(JOIN targets "\n" lines)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/targets.txt "${lines}\n")
endfunction()
