# Helpers that turn the folder layout into targets.
#
# A subsystem library is made of every .cpp/.c under its folders, except those in a tests/ or
# bench/ folder. Its test executable is made of every .cpp under those tests/ folders. New
# sources are picked up without touching a CMake file (CONFIGURE_DEPENDS re-globs on build).

set(MORVA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${MORVA_GENERATED_DIR})

# Unity batches: the standard library is most of every translation unit, so compiling a few
# sources together pays for it once per batch instead of once per file. Batches stay small so an
# edit rebuilds a handful of files, not the whole target.
option(MORVA_UNITY "Compile libraries and test executables in batch builds" ON)
set(MORVA_UNITY_BATCH 8 CACHE STRING "Sources per batch")
# Targets still compiled file by file: their sources share file-local helper names or put using-
# directives at file scope, which clash when batched. A target leaves this list once it is clean.
set(MORVA_UNITY_PENDING)

# Standard headers nearly every engine source includes, precompiled once per library.
set(MORVA_LIB_PCH_HEADERS
  <algorithm> <atomic> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <limits> <map> <memory> <mutex> <string> <unordered_map> <utility> <vector>)

# Every library and benchmark reuses one precompiled header of MORVA_LIB_PCH_HEADERS, and every test
# suite one of MORVA_TEST_PCH_HEADERS, instead of each target building its own (seventy-odd identical
# headers cost about a fifth of a cold build). The headers are the same for all; what differs between
# targets (definitions, include folders) does not reach the standard library or GoogleTest, and g++
# refuses a header that does not fit (-Winvalid-pch) and parses it instead. g++ and clang only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(MORVA_SHARED_PCH ON)
else()
  set(MORVA_SHARED_PCH OFF)
endif()

# Gives the target the precompiled header of its kind (LIB or TEST).
function(_morva_precompiled_headers target kind)
  if(NOT MORVA_SHARED_PCH)
    target_precompile_headers(${target} PRIVATE ${MORVA_${kind}_PCH_HEADERS})
    return()
  endif()
  string(TOLOWER ${kind} lower)
  set(donor morva_${lower}_pch)
  if(NOT TARGET ${donor})
    add_library(${donor} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch-anchor.cpp)
    target_precompile_headers(${donor} PRIVATE ${MORVA_${kind}_PCH_HEADERS})
    if(kind STREQUAL "TEST")
      target_link_libraries(${donor} PRIVATE GTest::gtest)
      if(NOT MORVA_SANITIZE AND NOT MORVA_FUZZ AND MORVA_TEST_OPT)
        target_compile_options(${donor} PRIVATE ${MORVA_TEST_OPT})
      endif()
    elseif(kind STREQUAL "BENCH")
      target_compile_options(${donor} PRIVATE ${MORVA_BENCH_OPT})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

function(_morva_speedups target)
  if(MORVA_UNITY AND NOT target IN_LIST MORVA_UNITY_PENDING)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MORVA_UNITY_BATCH}
                                               UNITY_BUILD_MODE BATCH)
  endif()
endfunction()

# Batches of about the same cost instead of the same count: a target's batched sources, in their order
# (a folder's files stay together, so they keep sharing their headers), are cut into batches of about
# BUDGET bytes of source each; a source larger than that is a batch of its own. Sizes stand in for cost:
# in the game library, batches of eight ranged from 25 to 217 kB, and the dearest of them decided the end
# of a build on two cores. Call it once the target's source list is final.
function(_morva_balanced_batches target budget)
  if(NOT MORVA_UNITY OR target IN_LIST MORVA_UNITY_PENDING)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch 0)
  set(weight 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(skip ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    file(SIZE ${path} size)
    math(EXPR next "${weight} + ${size}")
    if(weight GREATER 0 AND next GREATER budget)
      math(EXPR batch "${batch} + 1")
      set(next ${size})
    endif()
    set(weight ${next})
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${batch})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

function(_morva_collect out_var kind)
  set(result)
  foreach(dir IN LISTS ARGN)
    set(abs ${CMAKE_SOURCE_DIR}/${dir})
    if(NOT EXISTS ${abs})
      continue()
    endif()
    if(kind STREQUAL "sources")
      # Matched below the source folder only: a checkout inside a folder named "bench" keeps its sources.
      file(GLOB_RECURSE found RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${abs}/*.cpp ${abs}/*.c)
      list(FILTER found EXCLUDE REGEX "(^|/)(tests|bench|testdata)/")
      list(TRANSFORM found PREPEND ${CMAKE_SOURCE_DIR}/)
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${abs}/*.cpp)
      list(FILTER found INCLUDE REGEX "/tests/[^/]*\\.cpp$")
    endif()
    list(APPEND result ${found})
  endforeach()
  list(SORT result)
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# morva_library(NAME DIRS dir... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...] [SYSTEM_INCLUDES ...])
function(morva_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC_LINKS;PRIVATE_LINKS;SYSTEM_INCLUDES" ${ARGN})
  _morva_collect(srcs sources ${ARG_DIRS})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${MORVA_GENERATED_DIR})
    _morva_speedups(${name})
    # Libraries hold C++ sources only (C libraries such as the LZMA decoder are targets of their own).
    _morva_precompiled_headers(${name} LIB)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    if(ARG_SYSTEM_INCLUDES)
      target_include_directories(${name} SYSTEM PUBLIC ${ARG_SYSTEM_INCLUDES})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${MORVA_GENERATED_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LINKS})
    if(ARG_SYSTEM_INCLUDES)
      target_include_directories(${name} SYSTEM INTERFACE ${ARG_SYSTEM_INCLUDES})
    endif()
  endif()
endfunction()

# The headers the test suites share, precompiled per suite (ccache caches them too; see the
# sloppiness scripts/build.sh sets).
set(MORVA_TEST_PCH_HEADERS
  <gtest/gtest.h>
  <algorithm> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <limits> <map> <memory> <mutex> <set> <string> <thread> <unordered_map> <vector>)

# Test sources compile at MORVA_TEST_OPT (default -Og) in the optimised build: the code under test
# keeps the libraries' -O2, and the suites' own sources (test bodies full of assertion macros, the
# larger half of the build) compile about a third faster. The sanitizer and fuzzing builds keep -O0.
set(MORVA_TEST_OPT "-Og" CACHE STRING "Optimisation level of the test suites' own sources")
function(_morva_test_speedups target)
  _morva_speedups(${target})
  _morva_share_sources_of(${target} TEST)
  if(NOT MORVA_SANITIZE AND NOT MORVA_FUZZ AND MORVA_TEST_OPT)
    target_compile_options(${target} PRIVATE ${MORVA_TEST_OPT})
  endif()
endfunction()

# morva_tests(NAME LABEL label... DIRS dir... LINKS ... [MAIN target])
# One GoogleTest executable, registered with ctest as one test carrying the labels (a suite of a
# subsystem group carries each subsystem's). The runner's main comes from MAIN (default GTest::gtest_main).
function(morva_tests name)
  cmake_parse_arguments(ARG "" "MAIN" "LABEL;DIRS;LINKS;ENVIRONMENT" ${ARGN})
  if(NOT MORVA_BUILD_TESTS)
    return()
  endif()
  _morva_collect(srcs tests ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} ${ARG_MAIN} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # Every suite's sources parse GoogleTest and much of the standard library before their own
  # code: precompiled once per suite, that front-end work is not repeated in each test source.
  _morva_precompiled_headers(${name} TEST)
  _morva_test_speedups(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}")
  if(ARG_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# The benchmarks' own sources compile like the libraries unless MORVA_BENCH_OPT names another level. CI
# builds them only to keep them building and linking and runs none, so it compiles them at -O0 (about a
# quarter less CPU than at -O2); the code they measure is the libraries', still at the build's level. A
# program built that way refuses to run (support/BenchBuildCheck.cpp): the inlined code of its loops
# would not be what ships, so its timings would mean nothing.
set(MORVA_BENCH_OPT "" CACHE STRING "Optimisation level of the benchmarks' own sources (empty: the libraries')")
set(MORVA_BENCH_PCH_HEADERS ${MORVA_LIB_PCH_HEADERS})

# morva_benchmark(NAME SOURCES ... LINKS ...): a Google Benchmark program under bench/.
function(morva_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark morva_bench_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set(kind LIB)
  if(MORVA_BENCH_OPT)
    set(kind BENCH)
    target_compile_options(${name} PRIVATE ${MORVA_BENCH_OPT})
    target_link_libraries(${name} PRIVATE morva_bench_build_check)
  endif()
  # Benchmarks compile like the libraries, so they share the libraries' precompiled header (or, at a level
  # of their own, one header of theirs: a header compiled at another level does not fit).
  if(MORVA_SHARED_PCH)
    _morva_precompiled_headers(${name} ${kind})
  endif()
  _morva_share_sources_of(${name} ${kind})
endfunction()

# Shared fixtures compile once. A fixture source listed in several suites (the GL test fixture in every
# pixel suite, the toolkit's test world in the screens' pixel suites, the master data world in the game's
# suites and benchmarks) used to compile once per program that lists it, forty times for the GL fixture.
# Once every program is declared, each source that two or more programs list with the same compile
# definitions and options (and precompiled header) becomes an object library of its own that they all
# link: the same object in each, compiled once. Programs whose definitions differ (the pixel suites' two
# GL levels) keep a copy per variant, and a source that adds a test environment stays a unit of each program.
function(_morva_share_sources_of target kind)
  set_property(TARGET ${target} PROPERTY MORVA_PCH_KIND ${kind})
  set_property(GLOBAL APPEND PROPERTY MORVA_SHARING_PROGRAMS ${target})
endfunction()

function(_morva_share_sources)
  get_property(programs GLOBAL PROPERTY MORVA_SHARING_PROGRAMS)
  set(keys)
  foreach(program IN LISTS programs)
    get_target_property(kind ${program} MORVA_PCH_KIND)
    get_target_property(all_defs ${program} COMPILE_DEFINITIONS)
    if(NOT all_defs)
      set(all_defs)
    endif()
    get_target_property(opts ${program} COMPILE_OPTIONS)
    # A quoted definition is a constant (a folder or a tool's path): a source naming it compiles alike
    # with or without the others' (a missing one fails the compile), so only the rest tell variants apart.
    set(defs)
    foreach(def IN LISTS all_defs)
      if(NOT def MATCHES "^[A-Za-z0-9_]+=\".*\"$")
        list(APPEND defs ${def})
      endif()
    endforeach()
    get_target_property(sources ${program} SOURCES)
    set_property(TARGET ${program} PROPERTY MORVA_SOURCES_BEFORE_SHARING ${sources})
    get_target_property(dir ${program} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      string(SHA1 key "${path}|${kind}|${defs}|${opts}")
      string(SUBSTRING ${key} 0 10 key)
      get_property(known GLOBAL PROPERTY MORVA_SHARED_${key}_PATH SET)
      if(NOT known)
        list(APPEND keys ${key})
        set_property(GLOBAL PROPERTY MORVA_SHARED_${key}_PATH ${path})
        set_property(GLOBAL PROPERTY MORVA_SHARED_${key}_FIRST ${program})
      endif()
      set_property(GLOBAL APPEND PROPERTY MORVA_SHARED_${key}_USERS "${program}|${source}")
    endforeach()
  endforeach()
  foreach(key IN LISTS keys)
    get_property(users GLOBAL PROPERTY MORVA_SHARED_${key}_USERS)
    list(LENGTH users count)
    if(count LESS 2)
      continue()
    endif()
    get_property(path GLOBAL PROPERTY MORVA_SHARED_${key}_PATH)
    get_property(first GLOBAL PROPERTY MORVA_SHARED_${key}_FIRST)
    # A source that adds a test environment keeps its place among its program's units: environments are set up
    # in the order their units are linked, and an object library's objects link before the program's own (the
    # game's pixel world is to start before the toolkit's).
    file(STRINGS ${path} environments REGEX "AddGlobalTestEnvironment")
    if(environments)
      continue()
    endif()
    # The users' definitions together; a constant two users give different values keeps each its copy.
    set(defs)
    set(names)
    set(clash OFF)
    foreach(user IN LISTS users)
      string(REGEX REPLACE "\\|.*$" "" program ${user})
      get_target_property(user_defs ${program} COMPILE_DEFINITIONS)
      if(NOT user_defs)
        set(user_defs)
      endif()
      foreach(def IN LISTS user_defs)
        if(def IN_LIST defs)
          continue()
        endif()
        string(REGEX REPLACE "=.*$" "" name "${def}")
        if(name IN_LIST names)
          set(clash ON)
        endif()
        list(APPEND names ${name})
        list(APPEND defs "${def}")
      endforeach()
    endforeach()
    if(clash)
      continue()
    endif()
    get_filename_component(stem ${path} NAME_WE)
    set(shared morva_shared_${stem}_${key})
    add_library(${shared} OBJECT ${path})
    set_property(TARGET ${shared} PROPERTY COMPILE_DEFINITIONS "${defs}")
    foreach(property IN ITEMS COMPILE_OPTIONS INCLUDE_DIRECTORIES)
      get_target_property(value ${first} ${property})
      if(value)
        set_property(TARGET ${shared} PROPERTY ${property} "${value}")
      endif()
    endforeach()
    # Usage requirements (include folders, definitions) of the libraries every user links: what the
    # object then brings to a link, each of them links already.
    set(common)
    set(started OFF)
    foreach(user IN LISTS users)
      string(REGEX REPLACE "\\|.*$" "" program ${user})
      get_target_property(links ${program} LINK_LIBRARIES)
      if(NOT started)
        set(common ${links})
        set(started ON)
      else()
        set(kept)
        foreach(link IN LISTS common)
          if(link IN_LIST links)
            list(APPEND kept ${link})
          endif()
        endforeach()
        set(common ${kept})
      endif()
    endforeach()
    target_link_libraries(${shared} PRIVATE ${common})
    get_target_property(kind ${first} MORVA_PCH_KIND)
    _morva_precompiled_headers(${shared} ${kind})
    foreach(user IN LISTS users)
      string(REGEX MATCH "^([^|]+)\\|(.*)$" _ ${user})
      set(program ${CMAKE_MATCH_1})
      get_target_property(sources ${program} SOURCES)
      list(REMOVE_ITEM sources ${CMAKE_MATCH_2})
      set_property(TARGET ${program} PROPERTY SOURCES ${sources})
      set_property(GLOBAL PROPERTY "MORVA_SHARED_OF_${program}|${CMAKE_MATCH_2}" ${shared})
    endforeach()
  endforeach()
  # Each program links its shared objects in the order it listed their sources.
  foreach(program IN LISTS programs)
    get_target_property(sources ${program} MORVA_SOURCES_BEFORE_SHARING)
    set(objects)
    foreach(source IN LISTS sources)
      get_property(shared GLOBAL PROPERTY "MORVA_SHARED_OF_${program}|${source}")
      if(shared)
        list(APPEND objects ${shared})
      endif()
    endforeach()
    if(objects)
      target_link_libraries(${program} PRIVATE ${objects})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _morva_share_sources)
