// Default equality and hashing of container keys and list elements (EqualityComparer<T>.Default):
// objects through their virtual Equals/GetHashCode (strings by content), values by value.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/managed/Object.h"

namespace managed {
bool ObjectEquals(System::Object* a, System::Object* b);  // null-aware
int32_t ObjectHash(System::Object* a);                    // 0 for null
int32_t HashBytes(const void* data, std::size_t size);

template <class T>
struct EqualityTraits {
    static bool Equal(const T& a, const T& b) {
        if constexpr (std::is_pointer_v<T> && std::is_base_of_v<System::Object, std::remove_pointer_t<T>>) {
            return ObjectEquals(a, b);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>) {
            return a == b;
        } else {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        }
    }
    static int32_t Hash(const T& v) {
        if constexpr (std::is_pointer_v<T> && std::is_base_of_v<System::Object, std::remove_pointer_t<T>>) {
            return ObjectHash(v);
        } else {
            return HashBytes(&v, sizeof(T));
        }
    }
};
}  // namespace managed
