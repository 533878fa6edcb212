#pragma once
// DynamicArray<T>: the engine's labelled growable array. The top bit of the capacity marks storage
// the array does not own (for example data inside a loaded resource image): such storage is
// copied into an owned block under the array's label before the array first grows, and never freed.
// Growing by one doubles the capacity (1 when it was 0). Allocation failures are reported by the
// memory manager and leave the array unchanged.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Memory/MemoryManager.h"

template <class T>
class DynamicArray {
  public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    explicit DynamicArray(MemoryLabel label = MemoryLabel::DynamicArray) : m_Label(label) {}
    DynamicArray(const DynamicArray& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    DynamicArray(DynamicArray&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity) {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~DynamicArray() { clear(); }

    DynamicArray& operator=(const DynamicArray& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    DynamicArray& operator=(DynamicArray&& other) noexcept {
        if (this != &other) {
            clear();
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    MemoryLabel label() const { return m_Label; }
    // Only while the array holds no owned storage.
    void set_label(MemoryLabel label) { m_Label = label; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    T& front() { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

    // Frees owned storage; size and capacity become 0.
    void clear() {
        DestroyRange(m_Data, m_Data + m_Size);
        if (owns_data() && m_Data != nullptr) FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    // Points the array at storage it does not own (count elements, all live).
    void assign_external(T* data, size_t count) {
        clear();
        m_Data = data;
        m_Size = count;
        m_Capacity = count | kNotOwnedBit;
    }

    // False (array unchanged) when the memory cannot be had.
    bool reserve(size_t count) {
        if (count <= capacity()) return true;
        if (count > kMaxCount) return false;
        if (!owns_data() || !std::is_trivially_copyable_v<T>) return MoveTo(count);
        void* p = ReallocateLabeled(m_Data, count * sizeof(T), Alignment(), m_Label, kAllocateOptionNone, "", __LINE__);
        if (p == nullptr) return false;
        m_Data = static_cast<T*>(p);
        m_Capacity = count;
        return true;
    }

    template <class... Args>
    T* emplace_back(Args&&... args) {
        if (m_Size == capacity() && !reserve(capacity() == 0 ? 1 : capacity() * 2)) return nullptr;
        T* element = new (m_Data + m_Size) T(std::forward<Args>(args)...);
        ++m_Size;
        return element;
    }
    T* push_back(const T& value) { return emplace_back(value); }
    T* push_back(T&& value) { return emplace_back(std::move(value)); }
    void pop_back() {
        --m_Size;
        m_Data[m_Size].~T();
    }

    // New elements are value-initialised.
    bool resize(size_t count) { return resize(count, T()); }
    bool resize(size_t count, const T& value) {
        if (count > capacity() && !reserve(count)) return false;
        while (m_Size < count) new (m_Data + m_Size++) T(value);
        if (count < m_Size) {
            DestroyRange(m_Data + count, m_Data + m_Size);
            m_Size = count;
        }
        return true;
    }

    template <class It>
    bool assign(It first, It last) {
        DestroyRange(m_Data, m_Data + m_Size);
        m_Size = 0;
        if (!owns_data()) {
            m_Data = nullptr;
            m_Capacity = 0;
        }
        const size_t count = static_cast<size_t>(last - first);
        if (!reserve(count)) return false;
        for (; first != last; ++first) new (m_Data + m_Size++) T(*first);
        return true;
    }

    iterator erase(iterator position) {
        std::move(position + 1, end(), position);
        pop_back();
        return position;
    }

  private:
    static constexpr size_t kNotOwnedBit = size_t(1) << (sizeof(size_t) * 8 - 1);
    static constexpr size_t kMaxCount = (size_t(0x7fffffff)) / sizeof(T);
    static constexpr size_t Alignment() { return alignof(T) > 16 ? alignof(T) : 16; }

    static void DestroyRange(T* first, T* last) {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (; first != last; ++first) first->~T();
        }
    }

    // Copies (or moves) the elements into a new owned block of exactly count elements.
    bool MoveTo(size_t count) {
        T* p = static_cast<T*>(
            AllocateLabeled(count * sizeof(T), Alignment(), m_Label, kAllocateOptionNone, "", __LINE__));
        if (p == nullptr) return false;
        const bool owned = owns_data();
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (m_Size != 0) std::memcpy(static_cast<void*>(p), m_Data, m_Size * sizeof(T));
        } else {
            for (size_t i = 0; i < m_Size; ++i) {
                if (owned) {
                    new (p + i) T(std::move(m_Data[i]));
                } else {
                    new (p + i) T(m_Data[i]);
                }
            }
        }
        if (owned) {
            DestroyRange(m_Data, m_Data + m_Size);
            if (m_Data != nullptr) FreeWithLabel(m_Data, m_Label);
        }
        m_Data = p;
        m_Capacity = count;
        return true;
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
