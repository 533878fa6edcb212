#pragma once
// Query and building helpers over the class library's generic list. Walks go by index and read
// Count before every step, so a callback that changes the list changes what is visited.

#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "framework/core/lang/Tuple.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"

namespace Pinwale::Extensions {

namespace detail {
[[noreturn]] void ThrowNullReference();
[[noreturn]] void ThrowNullSequence();
template <class P>
P* Need(P* p) {
    if (!p) ThrowNullReference();
    return p;
}
}  // namespace detail

struct ListExtensions {
    template <class T>
    using List = managed::List<T>;

    template <class T>
    static bool IsEmpty(List<T>* self) {
        return detail::Need(self)->get_Count() == 0;
    }

    template <class T>
    static int32_t CountBy(List<T>* self, Func<T, bool>* match) {
        detail::Need(self);
        int32_t n = 0;
        for (int32_t i = 0; i < self->get_Count(); ++i) {
            if (detail::Need(match)->Invoke((*self)[i])) ++n;
        }
        return n;
    }

    template <class T>
    static bool Contains(List<T>* self, Func<T, bool>* predicate) {
        detail::Need(self);
        for (int32_t i = 0; i < self->get_Count(); ++i) {
            if (detail::Need(predicate)->Invoke((*self)[i])) return true;
        }
        return false;
    }

    template <class T>
    static List<int32_t>* FindAllIndex(List<T>* self, Func<T, bool>* match) {
        detail::Need(self);
        auto* result = managed::New<List<int32_t>>();
        for (int32_t i = 0; i < self->get_Count(); ++i) {
            if (detail::Need(match)->Invoke((*self)[i])) result->Add(i);
        }
        return result;
    }

    template <class T>
    static Tuple<List<int32_t>*, List<T>*>* FindAllIndexAndItem(List<T>* self, Func<T, bool>* match) {
        detail::Need(self);
        auto* indices = managed::New<List<int32_t>>();
        auto* items = managed::New<List<T>>();
        for (int32_t i = 0; i < self->get_Count(); ++i) {
            T item = (*self)[i];
            if (detail::Need(match)->Invoke(item)) {
                indices->Add(i);
                items->Add(item);
            }
        }
        return TupleFactory::Create(indices, items);
    }

    // Appends item, then each of moreItems (null: none), each only when no equal element is there.
    template <class T>
    static void AddUnique(List<T>* self, const T& item, managed::Array<T>* moreItems = nullptr) {
        detail::Need(self);
        if (!self->Contains(item)) self->Add(item);
        if (!moreItems) return;
        for (int32_t i = 0; i < moreItems->Length(); ++i) {
            T more = moreItems->Get()[i];
            if (!self->Contains(more)) self->Add(more);
        }
    }

    template <class T>
    static List<T>* Filter(List<T>* self, Func<T, bool>* predicate) {
        return Select(self, predicate, true);
    }
    template <class T>
    static List<T>* Reject(List<T>* self, Func<T, bool>* predicate) {
        return Select(self, predicate, false);
    }
    template <class T>
    static List<T>* RejectNull(List<T>* self) {
        static_assert(std::is_pointer_v<T>, "only references can be null");
        detail::Need(self);
        auto* result = managed::New<List<T>>();
        for (int32_t i = 0; i < self->get_Count(); ++i) {
            T item = (*self)[i];
            if (item != nullptr) result->Add(item);
        }
        return result;
    }

    template <class T, class U>
    static List<U>* Map(List<T>* self, Func<T, U>* callback) {
        detail::Need(self);
        auto* result = managed::New<List<U>>();
        for (int32_t i = 0; i < self->get_Count(); ++i) result->Add(detail::Need(callback)->Invoke((*self)[i]));
        return result;
    }
    template <class T, class U>
    static List<U>* Map(List<T>* self, Func<int32_t, T, U>* callback) {
        detail::Need(self);
        auto* result = managed::New<List<U>>();
        for (int32_t i = 0; i < self->get_Count(); ++i) result->Add(detail::Need(callback)->Invoke(i, (*self)[i]));
        return result;
    }

    // The callback's sequences, appended whole in order; a null sequence is an argument error.
    template <class T, class U>
    static List<U>* FlatMap(List<T>* self, Func<T, List<U>*>* callback) {
        detail::Need(self);
        auto* result = managed::New<List<U>>();
        for (int32_t i = 0; i < self->get_Count(); ++i) Append(result, detail::Need(callback)->Invoke((*self)[i]));
        return result;
    }
    template <class T, class U>
    static List<U>* FlatMap(List<T>* self, Func<int32_t, T, List<U>*>* callback) {
        detail::Need(self);
        auto* result = managed::New<List<U>>();
        for (int32_t i = 0; i < self->get_Count(); ++i) Append(result, detail::Need(callback)->Invoke(i, (*self)[i]));
        return result;
    }

  private:
    template <class T>
    static List<T>* Select(List<T>* self, Func<T, bool>* predicate, bool keep) {
        detail::Need(self);
        auto* result = managed::New<List<T>>();
        for (int32_t i = 0; i < self->get_Count(); ++i) {
            T item = (*self)[i];
            if (detail::Need(predicate)->Invoke(item) == keep) result->Add(item);
        }
        return result;
    }
    template <class U>
    static void Append(List<U>* result, List<U>* sequence) {
        if (!sequence) detail::ThrowNullSequence();
        for (int32_t j = 0; j < sequence->get_Count(); ++j) result->Add((*sequence)[j]);
    }
};

}  // namespace Pinwale::Extensions
