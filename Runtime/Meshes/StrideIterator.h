/*
 * Walks one channel of interleaved vertices by adding a byte stride to a raw pointer and casting
 * at each access. It owns nothing and knows no end, so the caller keeps the buffer alive and
 * bounds the walk.
 */
#pragma once
// A pointer that steps by a byte stride: one vertex channel inside interleaved vertex bytes.

#include <cstddef>
#include <cstdint>

template <class T>
class StrideIterator {
  public:
    // Null with stride 0, which IsNull reports.
    StrideIterator() = default;
    StrideIterator(void* data, size_t stride) : m_Data(static_cast<uint8_t*>(data)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Data); }
    T* operator->() const { return reinterpret_cast<T*>(m_Data); }
    // Relative to the current position, not the start: with stride 32, index 3 is 96 bytes ahead.
    T& operator[](size_t i) const { return *reinterpret_cast<T*>(m_Data + i * m_Stride); }
    StrideIterator& operator++() {
        m_Data += m_Stride;
        return *this;
    }
    StrideIterator operator++(int) {
        StrideIterator old = *this;
        m_Data += m_Stride;
        return old;
    }
    StrideIterator operator+(size_t n) const { return StrideIterator(m_Data + n * m_Stride, m_Stride); }
    // Compares positions only; strides are ignored.
    bool operator==(const StrideIterator& other) const { return m_Data == other.m_Data; }
    bool operator!=(const StrideIterator& other) const { return m_Data != other.m_Data; }
    // The end pointer of a channel (GetChannelEnd) compares against the iterator's pointer.
    bool operator!=(const T* end) const { return m_Data != reinterpret_cast<const uint8_t*>(end); }

    T* GetPointer() const { return reinterpret_cast<T*>(m_Data); }
    void* GetRaw() const { return m_Data; }
    size_t GetStride() const { return m_Stride; }
    bool IsNull() const { return m_Data == nullptr; }

  private:
    uint8_t* m_Data = nullptr;
    size_t m_Stride = 0;
};
