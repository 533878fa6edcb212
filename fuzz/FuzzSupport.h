#pragma once
// What the fuzz targets share: the engine's object model started once (the classes a data file may
// name), a quiet log, and the reading of every object of a serialized file through the persistent
// manager, as a bundle's or a level's file is read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzsupport {

// Object registries, scene-graph classes and manager IDs; the log goes nowhere. Once per process.
void StartEngineOnce();

// Opens `size` bytes as the file `path` through the persistent manager (copied into its memory
// blocks), reads every object the file lists, lets the repairs run, then destroys what the file
// left alive and forgets the file. Memory-block layout as the bundle decoder hands it over.
void ReadWholeSerializedFile(const std::string& path, uint8_t** blocks, uint32_t startOffset, size_t totalLength);
void ReadWholeSerializedFile(const std::string& path, const uint8_t* data, size_t size);

// UTF-8 (any bytes; invalid ones become U+FFFD) to the class library's UTF-16.
std::u16string ToUtf16(std::string_view bytes);

}  // namespace fuzzsupport
