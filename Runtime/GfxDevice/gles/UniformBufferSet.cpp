/*
 * Keeps a CPU copy and a GL buffer for each uniform block, and uploads only blocks that have
 * changed. A block is added once, found by name and size, and written through the index the search
 * returns; CommitUniformBuffers then uploads and binds, so it has to run before a draw that needs
 * the new values. The keys and entries arrays run in parallel, and boundAt remembers the GL name
 * last bound at each point.
 */
#include "Runtime/GfxDevice/gles/UniformBufferSet.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "platform/ios/MainGLContext.h"

namespace {
// External-allocation keys of uniform buffers: the GL name with the top four bits 1011.
uintptr_t UniformBufferAllocationKey(uint32_t buffer) { return uintptr_t((buffer & 0x0FFFFFFFu) | 0xB0000000u); }

// Only a quick filter, since different pairs can collide: name 0x10005 with size 2 and name 5 with
// size 3 both give 0x30005. The searches therefore compare name and size too.
int32_t UniformBufferKey(int nameID, int size) { return int32_t(uint32_t(nameID) | (uint32_t(size) << 16)); }
}  // namespace

void AddUniformBuffer(UniformBufferSet& set, int nameID, int size) {
    if (size <= 0 || size > kMaxUniformBufferSize) {
        ReportLogFormat(kLogModeError, "Uniform block of %d bytes is not supported (at most %d)", size,
                        kMaxUniformBufferSize);
        return;
    }
    int32_t key = UniformBufferKey(nameID, size);
    for (size_t i = 0; i < set.keys.size(); ++i)
        if (set.keys[i] == key && set.entries[i].nameID == nameID && set.entries[i].size == size) return;
    UniformBufferEntry entry;
    entry.nameID = nameID;
    entry.size = size;
    // The copy starts as zeros and the entry as dirty, so the first commit uploads zeros for
    // whatever has not been written.
    entry.data = static_cast<uint8_t*>(MORVA_CALLOC(MemoryLabel::Shader, 1, size_t(size)));
    if (entry.data == nullptr) return;
    gGL.glGenBuffers(1, &entry.buffer);
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, entry.buffer);
    gGL.glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    RegisterExternalAllocation(UniformBufferAllocationKey(entry.buffer), uint64_t(size), uintptr_t(MemoryLabel::Shader),
                               "", __LINE__);
    entry.bindIndex = -1;
    entry.dirty = 1;
    set.entries.push_back(entry);
    set.keys.push_back(key);
}

int FindUniformBuffer(UniformBufferSet& set, int nameID, int bindIndex, int size) {
    int32_t key = UniformBufferKey(nameID, size);
    for (size_t i = 0; i < set.keys.size(); ++i) {
        if (set.keys[i] != key || set.entries[i].nameID != nameID || set.entries[i].size != size) continue;
        // A negative bindIndex leaves the stored one alone, so a plain lookup does not disturb it.
        if (bindIndex >= 0) set.entries[i].bindIndex = int16_t(bindIndex);
        return int(i);
    }
    return -1;
}

void ResetBindings(UniformBufferSet& set) {
    for (UniformBufferEntry& entry : set.entries) entry.bindIndex = -1;
}

void SetUniformBufferData(UniformBufferSet& set, int index, int offset, const void* data, int size) {
    if (index < 0 || size_t(index) >= set.entries.size() || offset < 0 || size <= 0) return;
    UniformBufferEntry& entry = set.entries[size_t(index)];
    // Subtracting avoids overflow: in a 64-byte block, 16 bytes fit at offset 48 but not at 49,
    // and a size above 64 makes the limit negative, which refuses any offset.
    if (offset > entry.size - size) return;
    uint8_t* at = entry.data + offset;
    if (size == 4) {
        int32_t current, incoming;
        std::memcpy(&current, at, 4);
        std::memcpy(&incoming, data, 4);
        if (current == incoming) return;
    } else if (std::memcmp(at, data, size_t(size)) == 0) {
        return;
    }
    std::memcpy(at, data, size_t(size));
    entry.dirty = 1;
}

void CommitUniformBuffers(UniformBufferSet& set) {
    for (size_t i = 0; i < set.entries.size(); ++i) {
        UniformBufferEntry& entry = set.entries[i];
        if (entry.dirty) {
            if (entry.size > ios::kDriverThreadQueuedDataBytes) ios::HandHeldGLCallsToDriverThread();
            gGL.glBindBuffer(GL_UNIFORM_BUFFER, entry.buffer);
            // Respecifying the whole storage lets the driver keep the old contents for draws still
            // in flight.
            gGL.glBufferData(GL_UNIFORM_BUFFER, entry.size, entry.data, GL_DYNAMIC_DRAW);
        }
        if (entry.bindIndex >= 0 && entry.bindIndex < 16 && set.boundAt[entry.bindIndex] != entry.buffer &&
            gGlesExtensions != nullptr && gGlesExtensions->bindBufferBase != nullptr) {
            gGlesExtensions->bindBufferBase(GL_UNIFORM_BUFFER, GLuint(entry.bindIndex), entry.buffer);
            set.boundAt[entry.bindIndex] = entry.buffer;
        }
        entry.dirty = 0;
    }
}

void ClearUniformBuffers(UniformBufferSet& set) {
    // GL may hand out deleted names again, and a stale name here would make a later commit skip a
    // bind it needs.
    std::memset(set.boundAt, 0, sizeof(set.boundAt));
    for (UniformBufferEntry& entry : set.entries) {
        MORVA_FREE(MemoryLabel::Shader, entry.data);
        UnregisterExternalAllocation(UniformBufferAllocationKey(entry.buffer), "", __LINE__);
        if (entry.buffer != 0) gGL.glDeleteBuffers(1, &entry.buffer);
    }
    set.entries.clear();
    set.keys.clear();
}

// Old names are forgotten, not deleted. The CPU copies and bind indices survive, so with boundAt
// cleared and the entries dirty, the next commit refills and rebinds them.
void RemakeUniformBuffers(UniformBufferSet& set) {
    std::memset(set.boundAt, 0, sizeof(set.boundAt));
    for (UniformBufferEntry& entry : set.entries) {
        UnregisterExternalAllocation(UniformBufferAllocationKey(entry.buffer), "", __LINE__);
        entry.buffer = 0;
        gGL.glGenBuffers(1, &entry.buffer);
        gGL.glBindBuffer(GL_UNIFORM_BUFFER, entry.buffer);
        gGL.glBufferData(GL_UNIFORM_BUFFER, entry.size, nullptr, GL_DYNAMIC_DRAW);
        RegisterExternalAllocation(UniformBufferAllocationKey(entry.buffer), uint64_t(entry.size),
                                   uintptr_t(MemoryLabel::Shader), "", __LINE__);
        entry.dirty = 1;
    }
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, 0);
}
