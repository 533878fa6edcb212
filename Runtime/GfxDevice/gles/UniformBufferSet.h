#pragma once
// The ES 3 device's uniform buffers: one CPU copy and one GL buffer per distinct (block name, size),
// written in memory and uploaded once before the draw when changed. The ES 2 device carries the
// same record, empty. GL thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

struct UniformBufferEntry {
    uint8_t* data = nullptr;  // the CPU copy, size bytes
    uint32_t buffer = 0;      // the GL buffer name
    int16_t bindIndex = -1;   // binding point for the current program, -1 none
    uint8_t dirty = 0;
    int32_t nameID = 0;  // the full name and size: the key's bits mix them once IDs pass 65535
    int32_t size = 0;
};

struct UniformBufferSet {
    std::vector<int32_t> keys;  // block name ID | (size << 16), by buffer index
    std::vector<UniformBufferEntry> entries;
    uint32_t boundAt[16] = {};  // the buffer each binding point holds, as this set bound it
};

// A block is at most 65535 bytes: the size shares the key with the name ID.
constexpr int kMaxUniformBufferSize = 0xFFFF;

// Makes the buffer of (name, size) unless it exists. Sizes outside 1..65535 are refused (logged).
void AddUniformBuffer(UniformBufferSet& set, int nameID, int size);
// The index of (name, size) or -1; when found and bindIndex >= 0 the entry takes that binding point.
int FindUniformBuffer(UniformBufferSet& set, int nameID, int bindIndex, int size);
void ResetBindings(UniformBufferSet& set);
// Copies data at offset when it differs, marking the buffer dirty. Writes past the buffer's size are
// refused.
void SetUniformBufferData(UniformBufferSet& set, int index, int offset, const void* data, int size);
// Uploads dirty buffers whole and binds each entry with a binding point whose point holds another
// buffer, recording what it binds so unchanged bindings are not issued again.
void CommitUniformBuffers(UniformBufferSet& set);
// Frees every buffer and forgets the bindings.
void ClearUniformBuffers(UniformBufferSet& set);
// After a lost context: every buffer is made again under a new name, its kept contents sent at the next commit.
void RemakeUniformBuffers(UniformBufferSet& set);
