/*
 * Feeds a serialized file held in memory through the persistent manager, as often as a target asks
 * within one process. The overload taking plain bytes cuts them into fixed-size blocks and passes
 * these to the block overload, which loads, reads, destroys and forgets. StartEngineOnce must have
 * run first, since it creates the manager that both use.
 */
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace fuzzsupport {

namespace {
constexpr size_t kFuzzMemoryBlockSize = 102400;
}

void StartEngineOnce() {
    StartEngineOnce({RegisterAnimatorAssetClasses}, kStartManagerClassIDs | kStartGameObjectMessages,
                    [] { CreatePathNamePersistentManager(2); });
}

void ReadWholeSerializedFile(const std::string& path, uint8_t** blocks, uint32_t startOffset, size_t totalLength) {
    PersistentManager& manager = *GetPersistentManager();
    if (!manager.LoadStreamFromMemory(path, blocks, startOffset, totalLength)) return;
    // The IDs are copied under the lock, so the reads below need neither the lock nor the file's
    // own object list.
    std::vector<int32_t> pathIDs;
    manager.Lock();
    if (SerializedFile* file = manager.SerializedFileOfPath(path))
        for (const ObjectEntry& entry : file->GetObjects()) pathIDs.push_back(entry.pathID);
    manager.Unlock();
    // Both ways objects are read: on demand one by one (repairs of each object's neighbours run
    // while it is loaded), and as the loading thread does (all published, then all repaired).
    const bool threaded = (totalLength & 1) != 0;
    // An odd total length takes the threaded way: 101 bytes are read threaded, 100 on demand.
    for (int32_t pathID : pathIDs) {
        const int32_t instanceID = manager.InstanceIDForPathAndPathID(path, pathID);
        if (threaded)
            manager.ReadObjectThreaded(instanceID);
        else
            manager.ReadObject(instanceID);
    }
    if (threaded) manager.IntegrateAllThreadedObjects();
    std::set<int32_t> alive;
    manager.CollectLoadedInstanceIDsOfPath(path, alive);
    // An ID whose object is already gone is looked up as null and skipped.
    for (int32_t id : alive)
        if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroySingleObject(object);
    manager.ForgetPathIDsOfPath(path);
    manager.UnloadStream(path);
}

void ReadWholeSerializedFile(const std::string& path, const uint8_t* data, size_t size) {
    // Rounds up: 102401 bytes need two blocks, and zero bytes need none, leaving just the null
    // terminator.
    std::vector<std::vector<uint8_t>> storage((size + kFuzzMemoryBlockSize - 1) / kFuzzMemoryBlockSize);
    std::vector<uint8_t*> blocks;
    for (size_t i = 0; i < storage.size(); ++i) {
        // Each block has its full size, with zeros after the last input byte; the true size is
        // passed on separately.
        storage[i].assign(kFuzzMemoryBlockSize, 0);
        const size_t offset = i * kFuzzMemoryBlockSize;
        std::memcpy(storage[i].data(), data + offset, std::min(kFuzzMemoryBlockSize, size - offset));
        blocks.push_back(storage[i].data());
    }
    blocks.push_back(nullptr);
    ReadWholeSerializedFile(path, blocks.data(), 0, size);
}

// Each pass consumes at least one byte and adds one unit, so the reserve suffices. The bytes C3 A9
// give (3 << 6) | 0x29 = 0xE9. A cut-off sequence, a stray continuation byte or a four-byte lead
// gives U+FFFD and moves on by one byte.
std::u16string ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        uint32_t code = 0xFFFD;
        size_t length = 1;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < bytes.size()) {
            code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((lead & 0xF0) == 0xE0 && i + 2 < bytes.size()) {
            code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(bytes[i + 2]) & 0x3Fu);
            length = 3;
        }
        out.push_back(static_cast<char16_t>(code));
        i += length;
    }
    return out;
}

}  // namespace fuzzsupport
