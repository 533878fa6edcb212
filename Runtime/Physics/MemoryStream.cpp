/*
 * Turns typed reads and writes into raw byte copies on one memory buffer. Every store goes through
 * storeBuffer, which appends at m_Length, and every read goes through readBuffer, which advances
 * the separate m_ReadPosition, so writing never moves the reader. Values keep the machine's own
 * byte order and carry no type tags, so they must be read in the order and widths they were
 * stored.
 */
#include "Runtime/Physics/MemoryStream.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace {
// A zero size still allocates one byte, so an empty stream has a buffer to free.
uint8_t* AllocateStreamBuffer(uint64_t size) {
    return static_cast<uint8_t*>(
        AllocateLabeled(size_t(size > 0 ? size : 1), 16, MemoryLabel::File, kAllocateOptionNone, "", __LINE__));
}
}  // namespace

MemoryStream::MemoryStream(uint8_t* buffer, uint32_t size)
    : m_OwnsData(buffer == nullptr), m_ReadPosition(0), m_Length(0), m_Capacity(size), m_Buffer(buffer) {
    if (m_OwnsData) m_Buffer = AllocateStreamBuffer(size);
}

MemoryStream::~MemoryStream() {
    if (m_OwnsData) DeallocateWithLabel(m_Buffer, MemoryLabel::File);
}

// A stream over outside bytes reads all of them; a written stream reads what was written (its
// capacity beyond that holds no data).
uint32_t MemoryStream::ReadableEnd() const {
    return m_OwnsData ? m_Length : (m_Length > m_Capacity ? m_Length : m_Capacity);
}

bool MemoryStream::readBuffer(void* buffer, uint32_t size) const {
    // The sum is taken in 64 bits because SetReadPosition accepts any value: position 0xFFFFFFF0
    // plus 32 would wrap to 16 in 32 bits and pass the test.
    if (uint64_t(m_ReadPosition) + size > ReadableEnd()) return false;
    if (size != 0) std::memcpy(buffer, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += size;
    return true;
}

template <class T>
T MemoryStream::ReadValue() const {
    T value{};
    // A failed read gives zero and leaves the position alone, so callers can't tell it from a
    // stored zero.
    if (!readBuffer(&value, sizeof(T))) return T{};
    return value;
}

uint8_t MemoryStream::readByte() const { return ReadValue<uint8_t>(); }
uint16_t MemoryStream::readWord() const { return ReadValue<uint16_t>(); }
uint32_t MemoryStream::readDword() const { return ReadValue<uint32_t>(); }
float MemoryStream::readFloat() const { return ReadValue<float>(); }
double MemoryStream::readDouble() const { return ReadValue<double>(); }

NxStream& MemoryStream::storeByte(uint8_t value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeWord(uint16_t value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeDword(uint32_t value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeFloat(float value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeDouble(double value) { return storeBuffer(&value, sizeof(value)); }

NxStream& MemoryStream::storeBuffer(const void* buffer, uint32_t size) {
    // A write that would exactly fill the buffer also grows it. From capacity 0, storing 4 bytes
    // gives 4096, while storing 5000 gives 10000.
    if (uint64_t(m_Length) + size >= m_Capacity) {
        const uint64_t extra = size > 4096 ? uint64_t(size) * 2 : 4096;
        const uint64_t capacity = uint64_t(m_Capacity) + extra;
        if (capacity > 0xFFFFFFFFu) return *this;  // a stream never grows past 4 GiB
        uint8_t* grown = AllocateStreamBuffer(capacity);
        if (m_Length != 0) std::memcpy(grown, m_Buffer, m_Length);
        // An outside buffer is left to its owner; from here on the stream owns the grown copy.
        if (m_OwnsData) DeallocateWithLabel(m_Buffer, MemoryLabel::File);
        m_Buffer = grown;
        m_OwnsData = true;
        m_Capacity = uint32_t(capacity);
    }
    if (size != 0) std::memcpy(m_Buffer + m_Length, buffer, size);
    m_Length += size;
    return *this;
}
