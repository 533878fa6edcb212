// Many small objects of one class made together, in one collector block.
//
// Each is a whole managed object (header, class, fields, its own identity); they sit one after the other in a
// block the collector hands out once, so making a thousand costs one allocation and a thousand constructors
// instead of a thousand allocations. The collector knows pointers into an object's inside, so the block lives
// while any of its objects is referenced (or the maker is), and all of them go together.
//
// Not for objects that need a finalizer (static_assert) nor for targets of weak handles: both are kept by the
// collector per block, not per object inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/managed/Object.h"

namespace managed {

[[noreturn]] void FatalObjectBlockSize(std::size_t count, std::size_t size);
[[noreturn]] void FatalObjectBlockFull(std::size_t count);

// Room for `count` objects of T, made in order by Make; lives on the stack (where the collector sees its pointer).
template <class T>
class ObjectBlock {
    static_assert(std::is_base_of_v<System::Object, T>, "ObjectBlock<T> needs a managed class");
    static_assert(!detail::NeedsFinalizer<T>, "objects in a shared block cannot have finalizers");

  public:
    explicit ObjectBlock(std::size_t count) : count_(count) {
        if (count > (SIZE_MAX / 2) / sizeof(T)) FatalObjectBlockSize(count, sizeof(T));
        class_ = ClassOf<T>();
        if (!class_) FatalUnregisteredClass(__PRETTY_FUNCTION__);
        if (count == 0) return;
        next_ = static_cast<unsigned char*>(AllocObjectMemory(count * sizeof(T), detail::IsPointerFree<T>()));
        end_ = next_ + count * sizeof(T);
    }
    ObjectBlock(const ObjectBlock&) = delete;
    ObjectBlock& operator=(const ObjectBlock&) = delete;

    // The next object of the block, constructed from args; more than `count` objects is a fatal error.
    template <class... A>
    T* Make(A&&... args) {
        if (next_ == end_) FatalObjectBlockFull(count_);
        T* obj;
        {
            detail::ConstructingScope scope(class_);
            obj = ::new (next_) T(std::forward<A>(args)...);
        }
        next_ += sizeof(T);
        return obj;
    }

  private:
    std::size_t count_;
    Class* class_ = nullptr;
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
};

}  // namespace managed
