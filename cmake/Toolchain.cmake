# Compiler, linker, cache and build-type settings shared by every target.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  # Optimised, assertions kept: what tests and the player run by default.
  set(CMAKE_BUILD_TYPE RelAssert CACHE STRING "Build type" FORCE)
endif()
set(CMAKE_C_FLAGS_RELASSERT "-O2" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELASSERT "-O2" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_RELASSERT "" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS_RELASSERT "" CACHE STRING "")

find_program(MORVA_CCACHE ccache)
if(MORVA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${MORVA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${MORVA_CCACHE})
endif()

find_program(MORVA_MOLD mold)
if(MORVA_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -fno-strict-aliasing)
if(MORVA_WERROR)
  add_compile_options(-Werror)
endif()

if(MORVA_SANITIZE)
  set(MORVA_REPLACE_GLOBAL_NEW OFF CACHE BOOL "" FORCE)
  # -O0 (placed after the build type's -O2, so it wins): the sanitized build is the second full
  # build CI pays for on two cores, and unoptimised it compiles in about 70% of the -O1 time.
  add_compile_options(-O0 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(MORVA_SANITIZE=1 MORVA_ADDRESS_SANITIZER=1)
endif()

if(MORVA_REPLACE_GLOBAL_NEW)
  add_compile_definitions(MORVA_REPLACE_GLOBAL_NEW=1)
endif()

# The build revision printed beside the engine version.
execute_process(COMMAND git describe --always
                WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                OUTPUT_VARIABLE MORVA_BUILD_REVISION
                OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET
                RESULT_VARIABLE _morva_git_rc)
if(NOT _morva_git_rc EQUAL 0 OR MORVA_BUILD_REVISION STREQUAL "")
  set(MORVA_BUILD_REVISION "unknown")
endif()
set(MORVA_ENGINE_VERSION "4.6.5p4")
