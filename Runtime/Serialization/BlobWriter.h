#pragma once
// BlobWriter: lays a graph of structures linked by offset pointers out into one byte buffer, depth
// first, each pointed-to structure at the aligned end of the buffer. An offset pointer holds the
// distance from the pointer field to its target (0 for none).
//
// A structure's transfer: when IsPushPending(), Push (its size, address, alignment) and Pop at
// the end; then its members: Transfer for plain values, TransferOffsetPtr for pointers followed,
// when the pointer is not null, by the transfer of the structure it points at.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class BlobWriter {
  public:
    BlobWriter(std::vector<uint8_t>& buffer, uint32_t options, int targetPlatform);

    void Push(size_t size, const void* source, size_t alignment);
    void Pop() { m_Contexts.pop_back(); }
    bool IsPushPending() const { return m_PushPending; }
    void TransferOffsetPtr(bool nonNull, size_t alignment);
    bool HasDebugOffsetPtr() const { return m_TargetPlatform == -2; }
    bool Uses64BitOffsets() const { return m_Use64BitOffsets; }
    // Bytes one offset pointer takes in this target's layout.
    size_t OffsetPtrSize() const { return (m_Use64BitOffsets ? 8 : 4) + (HasDebugOffsetPtr() ? 8 : 0); }

    template <class T>
    void Transfer(const T& value) {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        WriteValue(bytes, sizeof(T), alignof(T));
    }

  private:
    struct Context {
        size_t start;
        size_t cursor;
        const void* source;
        size_t size;
    };
    void WriteValue(const uint8_t* bytes, size_t size, size_t alignment);
    void Store(size_t position, const uint8_t* bytes, size_t size);

    std::vector<uint8_t>& m_Buffer;
    [[maybe_unused]] uint32_t m_Options;
    int m_TargetPlatform;
    bool m_PushPending;
    bool m_Use64BitOffsets;
    bool m_Swap;
    std::vector<Context> m_Contexts;
};
