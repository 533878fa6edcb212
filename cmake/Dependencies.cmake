# Debian packages the engine and the game link against (see scripts/setup.sh).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
if(MORVA_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(box2d CONFIG REQUIRED)

pkg_check_modules(BDWGC REQUIRED IMPORTED_TARGET bdw-gc)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
# The desktop window's back end only (platform/desktop/, linked into the player alone). Its CMake package, not
# pkg-config: pkg-config's -D_REENTRANT would make the library's precompiled header unusable.
find_package(SDL2 REQUIRED CONFIG)
# Its X11 side: the window's error handler (a window destroyed under the player) and the window test's close button.
find_package(X11 REQUIRED)
# Locale data: the store stand-in's price locales (currency, symbol, formatted price).
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# Audio clip decoders: Ogg Vorbis, MP3 and tracker modules.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)

# The collector with its thread-local allocation library; never gccpp (it takes over new/delete).
add_library(morva_gc INTERFACE)
target_link_libraries(morva_gc INTERFACE PkgConfig::BDWGC gctba)
target_compile_definitions(morva_gc INTERFACE GC_THREADS)

# EGL + GLES from Mesa, without a window.
add_library(morva_gles INTERFACE)
target_link_libraries(morva_gles INTERFACE PkgConfig::EGL PkgConfig::GLESV2)

# The LZMA SDK ships C sources only: compile the decoder (and the encoder for test streams).
find_path(MORVA_LZMA_SDK_DIR lzma/LzmaDec.h PATHS /usr/include REQUIRED)
add_library(morva_lzma STATIC
  ${MORVA_LZMA_SDK_DIR}/lzma/LzmaDec.c
  ${MORVA_LZMA_SDK_DIR}/lzma/LzmaEnc.c
  ${MORVA_LZMA_SDK_DIR}/lzma/LzFind.c)
target_compile_definitions(morva_lzma PUBLIC _7ZIP_ST)
target_compile_options(morva_lzma PRIVATE -w)
set_target_properties(morva_lzma PROPERTIES C_COMPILER_LAUNCHER "${MORVA_CCACHE}")

# The GLU tessellator triangulates traced sprite outlines (no GL context needed).
find_library(MORVA_GLU_LIBRARY GLU REQUIRED)
add_library(morva_glu INTERFACE)
target_link_libraries(morva_glu INTERFACE ${MORVA_GLU_LIBRARY})

# Recast/Detour ship no CMake package.
find_path(MORVA_RECAST_INCLUDE Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(MORVA_RECAST_LIB Recast REQUIRED)
find_library(MORVA_DETOUR_LIB Detour REQUIRED)
add_library(morva_recast INTERFACE)
target_include_directories(morva_recast SYSTEM INTERFACE ${MORVA_RECAST_INCLUDE})
target_link_libraries(morva_recast INTERFACE ${MORVA_RECAST_LIB} ${MORVA_DETOUR_LIB})

# RapidJSON is header-only. Debian's 1.1.0 adds to the null pointer of its still empty stacks (reader,
# writer, document) on their first push, which clang's undefined-behaviour sanitizer reports on every
# parse; code using it is built without that one check in the sanitizer builds.
add_library(morva_rapidjson INTERFACE)
if(MORVA_SANITIZE OR MORVA_FUZZ)
  target_compile_options(morva_rapidjson INTERFACE -fno-sanitize=pointer-overflow)
endif()

# sparsehash is header-only.
find_path(MORVA_SPARSEHASH_INCLUDE sparsehash/dense_hash_map REQUIRED)
