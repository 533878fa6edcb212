#pragma once
// Counting equal pairs of two lists and removing duplicates from one, by the element type's own
// equality (strings by content, boxed values by value).
#include <cstdint>

#include "platform/managed/Equality.h"
#include "platform/managed/List.h"

namespace Vantor::Utils {

struct CollectionUtils {
    template <class T>
    using List = managed::List<T>;

    // The number of pairs (a from src, b from dst) with a equal to b: [1, 1] and [1] give 2.
    template <class T>
    static int32_t GetIntersectCount(List<T>* src, List<T>* dst) {
        if (!src) managed::ThrowArgumentNull("src");
        if (!dst) managed::ThrowArgumentNull("dst");
        int32_t count = 0;
        for (int32_t i = 0; i < src->Count(); ++i) {
            for (int32_t j = 0; j < dst->Count(); ++j) {
                if (managed::EqualityTraits<T>::Equal((*src)[i], (*dst)[j])) ++count;
            }
        }
        return count;
    }

    // A new list with the first occurrence of every distinct element, in the list's order.
    template <class T>
    static List<T>* CreateUniqueList(List<T>* list) {
        if (!list) managed::ThrowArgumentNull("list");
        auto* unique = managed::New<List<T>>();
        for (int32_t i = 0; i < list->Count(); ++i) {
            if (!unique->Contains((*list)[i])) unique->Add((*list)[i]);
        }
        return unique;
    }
};

}  // namespace Vantor::Utils
