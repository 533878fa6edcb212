#pragma once
// What the fuzz targets share: the engine's object model started once (the classes a data file may
// name), a quiet log, and the reading of every object of a serialized file through the persistent
// manager, as a bundle's or a level's file is read.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fuzzsupport {

// Object registries, scene-graph and animator classes, manager IDs, the game object's messages and a
// persistent manager; the log goes nowhere. Once per process.
void StartEngineOnce();

// The start every target shares, once per process: the main thread, a quiet log (refusals are the
// expected outcome of most inputs), the object model's and the scene graph's classes, then the
// target's own modules (`registerClasses`, before the class registry is built), the classes
// initialised, what `flags` ask for, and last the target's own set-up (`afterClasses`, may be null).
// Built apart from the rest of this file (morva_fuzz_start) so that a target links no more than it reads.
enum EngineStartFlags : unsigned {
    kStartManagerClassIDs = 1u << 0,     // the global managers' class IDs, before the classes initialise
    kStartGameObjectMessages = 1u << 1,  // the game object's message identifiers and handlers
};
using EngineStartStep = void (*)();
void StartEngineOnce(std::initializer_list<EngineStartStep> registerClasses, unsigned flags,
                     EngineStartStep afterClasses);

// Opens `size` bytes as the file `path` through the persistent manager (copied into its memory
// blocks), reads every object the file lists, lets the repairs run, then destroys what the file
// left alive and forgets the file. Memory-block layout as the bundle decoder hands it over.
void ReadWholeSerializedFile(const std::string& path, uint8_t** blocks, uint32_t startOffset, size_t totalLength);
void ReadWholeSerializedFile(const std::string& path, const uint8_t* data, size_t size);

// UTF-8 (any bytes; invalid ones become U+FFFD) to the class library's UTF-16.
std::u16string ToUtf16(std::string_view bytes);

}  // namespace fuzzsupport
