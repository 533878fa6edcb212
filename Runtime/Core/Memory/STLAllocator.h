#pragma once
// A standard-library allocator bound to one memory label: the label is part of the container's type.
//   std::vector<int, StlAllocator<int, MemoryLabel::Physics>> contacts;
//   TempString text;   // a std::string whose storage is the thread's TempAlloc stack

#include <cstddef>
#include <new>
#include <string>

#include "Runtime/Core/Memory/MemoryManager.h"

template <class T, MemoryLabel Label>
class StlAllocator {
  public:
    using value_type = T;
    template <class U>
    struct rebind {
        using other = StlAllocator<U, Label>;
    };

    StlAllocator() noexcept = default;
    template <class U>
    StlAllocator(const StlAllocator<U, Label>&) noexcept {}

    T* allocate(size_t count) {
        if (count > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* p = AllocateLabeled(count * sizeof(T), alignof(T) > 16 ? alignof(T) : 16, Label, kAllocateOptionNone, "",
                                  __LINE__);
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { FreeWithLabel(p, Label); }

    template <class U>
    bool operator==(const StlAllocator<U, Label>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const StlAllocator<U, Label>&) const noexcept {
        return false;
    }
};

using TempString = std::basic_string<char, std::char_traits<char>, StlAllocator<char, MemoryLabel::TempAlloc>>;
