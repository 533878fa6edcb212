// Objects of many classes and sizes made together: taken in order from collector blocks that grow from 4 KB to
// 64 KB, so making thousands of small objects (a parsed answer's dictionaries and lists) costs a pointer bump
// each and a handful of allocations instead of one allocation and one sweep each.
//
// Each object is whole (header, class, fields, its own identity). The collector knows pointers into an object's
// inside, so a block lives while any of its objects is referenced, and they all go together: use it for objects
// made and dropped together, never for objects that need a finalizer (static_assert) or that weak handles follow
// (both are kept by the collector per block). Memory an object later stops using (a dictionary that grew out of
// its first entries) stays in the block until the block goes. The memory is scanned, so pointer-free objects
// belong elsewhere. An arena lives on the stack (where the collector sees its block).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/managed/Object.h"

namespace managed {

class ObjectArena {
  public:
    static constexpr std::size_t kFirstBlockBytes = 4 * 1024;
    static constexpr std::size_t kLargestBlockBytes = 64 * 1024;
    // Pieces above this (or above half the next block) are allocated on their own, so a large one wastes no block.
    static constexpr std::size_t kAloneBytes = kLargestBlockBytes / 8;

    ObjectArena() = default;
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    // `bytes` of zeroed, scanned collector memory, 16-byte aligned.
    void* Take(std::size_t bytes) {
        bytes = (bytes + 15) & ~std::size_t{15};
        if (bytes <= static_cast<std::size_t>(end_ - next_)) {
            void* p = next_;
            next_ += bytes;
            return p;
        }
        return Refill(bytes);
    }

    // A managed object of T constructed from args in the arena's memory.
    template <class T, class... A>
    T* Make(A&&... args) {
        static_assert(std::is_base_of_v<System::Object, T>, "ObjectArena::Make needs a managed class");
        static_assert(!detail::NeedsFinalizer<T>, "objects in a shared block cannot have finalizers");
        Class* k = ClassOf<T>();
        if (!k) FatalUnregisteredClass(__PRETTY_FUNCTION__);
        void* mem = Take(sizeof(T));
        detail::ConstructingScope scope(k);
        return ::new (mem) T(std::forward<A>(args)...);
    }

  private:
    void* Refill(std::size_t bytes);

    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
    std::size_t nextBlockBytes_ = kFirstBlockBytes;
};

}  // namespace managed
