/*
 * Lays structures out in a growing buffer, while a stack of contexts remembers where each open
 * structure starts and how far its members have got. A pointer member is written before its target
 * exists: its offset predicts where the next Push will put the structure, so both calls must use
 * the same alignment, with no other Push between them.
 */
#include "Runtime/Serialization/BlobWriter.h"

#include <algorithm>

#include "Runtime/Core/Objects/CoreSupport.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFlags.h"

namespace {
size_t RoundUp(size_t value, size_t alignment) {
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}
}  // namespace

BlobWriter::BlobWriter(std::vector<uint8_t>& buffer, uint32_t options, int targetPlatform)
    : m_Buffer(buffer),
      m_Options(options),
      m_TargetPlatform(targetPlatform),
      m_PushPending(true),
      m_Use64BitOffsets(targetPlatform + 2 >= 0 && targetPlatform + 2 < 32 &&
                        ((0xD200001u >> unsigned(targetPlatform + 2)) & 1u) != 0),
      m_Swap((options & kSwapEndianess) != 0) {}

void BlobWriter::Push(size_t size, const void* source, size_t alignment) {
    size_t start = RoundUp(m_Buffer.size(), alignment);
    // Contexts hold offsets, not addresses, because the resize below can move the buffer.
    m_Contexts.push_back(Context{start, 0, source, size});
    m_Buffer.resize(start + size, 0);
    m_PushPending = false;
}

void BlobWriter::Store(size_t position, const uint8_t* bytes, size_t size) {
    // A member beyond its structure's declared size would overwrite the next structure.
    const Context& top = m_Contexts.back();
    if (position + size > top.start + top.size) {
        ReportLogMessage("Blob structure member beyond its declared size", __LINE__, kLogModeError);
        return;
    }
    if (m_Swap)
        std::reverse_copy(bytes, bytes + size, m_Buffer.data() + position);
    else
        std::memcpy(m_Buffer.data() + position, bytes, size);
}

void BlobWriter::WriteValue(const uint8_t* bytes, size_t size, size_t alignment) {
    if (m_Contexts.empty()) return;
    Context& top = m_Contexts.back();
    // Aligns the position in the whole buffer, not within the structure: with start 4, cursor 1
    // and alignment 4, position 5 rounds up to 8 and the cursor becomes 4.
    top.cursor = RoundUp(top.start + top.cursor, alignment) - top.start;
    Store(top.start + top.cursor, bytes, size);
    top.cursor += size;
}

void BlobWriter::TransferOffsetPtr(bool nonNull, size_t alignment) {
    m_PushPending = nonNull;
    if (m_Contexts.empty()) return;
    Context& top = m_Contexts.back();
    size_t target = RoundUp(m_Buffer.size(), alignment);
    size_t field = top.start + top.cursor;
    // For a field at 8 and a buffer of 16 bytes, a 4-aligned target lands at 16 and the offset is
    // 8.
    int64_t offset = nonNull ? int64_t(target) - int64_t(field) : 0;
    if (m_Use64BitOffsets) {
        uint8_t bytes[8];
        std::memcpy(bytes, &offset, 8);
        Store(field, bytes, 8);
        top.cursor += 8;
    } else {
        int32_t narrow = int32_t(offset);
        uint8_t bytes[4];
        std::memcpy(bytes, &narrow, 4);
        Store(field, bytes, 4);
        top.cursor += 4;
    }
    // The extra 8 bytes are stepped over and keep the zeros from Push.
    if (HasDebugOffsetPtr()) top.cursor += 8;
}
