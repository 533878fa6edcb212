#pragma once
// The on-disk cache of linked OpenGL ES program binaries: one file per program variant under
// "/MorvaShaderCache/" in the application's caches folder, holding the 4-byte binary format
// (native byte order) followed by the binary. Files are outside input: sizes are checked before
// anything is read, and a file the driver rejects only costs a compile.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GraphicsCaps;

// Files above this size are not read (no linked program comes near it).
constexpr size_t kProgramBinaryCacheMaxFileSize = 16u * 1024u * 1024u;
// The format word and at least one byte of binary.
constexpr size_t kProgramBinaryCacheMinFileSize = 5;

// Sets caps.gles.hasProgramBinary: off for renderers known to corrupt binaries ("Immersion",
// "GC1000"), without both binary entry points, or without a binary format; otherwise the folder is
// made (mode 0700) and the cache is on. Needs a current context.
bool InitProgramBinaryCache(GraphicsCaps& caps);
// The folder, ending in "/MorvaShaderCache/"; empty while the cache is off.
const std::string& GetProgramBinaryCacheFolder();

// The variant's file name: 32 lower-case hex digits of the MD5 of the renderer and version strings,
// both texts and the fog mode, so a driver update or an edited program never reads a stale binary.
std::string MakeProgramBinaryCacheKey(const std::string& renderer, const std::string& version,
                                      const std::string& vertexText, const std::string& fragmentText, int fogMode);

// Splits file contents into format and binary; false for sizes outside the bounds above.
bool ParseProgramBinaryCacheFile(const uint8_t* data, size_t size, uint32_t* format, const uint8_t** binary,
                                 size_t* binarySize);
// Reads a regular file (links are not followed) whose size is within the bounds; false otherwise.
bool ReadProgramBinaryCacheFile(const std::string& path, std::vector<uint8_t>& bytes);
// Writes format and binary to a temporary file (mode 0600) beside path and renames it over path.
bool WriteProgramBinaryCacheFile(const std::string& path, uint32_t format, const uint8_t* binary, size_t size);
