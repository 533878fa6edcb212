/*
 * Routes each type to the transfer call that fits it. Basic types go straight to
 * TransferBasicData, strings and arrays to TransferSTLStyleArray, maps to TransferSTLStyleMap, and
 * records forward to their own member Transfer. Containers derive their pointer flag from their
 * element types at compile time, so nested types work out without extra code. Field order, type
 * strings and alignment calls shape the stored layout, so changing them affects data already
 * written.
 */
#pragma once
// How each field type is transferred: one SerializeTraits specialization per type, written once
// against a generic transfer and run by all four transfer kinds. Included by the .cpp files that
// implement transfers (through TransferFunctions.h), never by widely included headers.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/TransferFlags.h"

// A record (struct) with a member template Transfer and a static type name.
#define MORVA_DECLARE_SERIALIZE(TypeName)                    \
    static const char* GetTypeString() { return #TypeName; } \
    template <class TransferFunction>                        \
    void Transfer(TransferFunction& transfer);

// Records, by default.
template <class T>
struct SerializeTraits {
    static constexpr bool kIsBasicType = false;
    // A record's fields cannot be inspected here, so it is assumed to hold object pointers;
    // containers of records inherit that true, while a vector of int32_t gets false.
    static constexpr bool kMightContainPPtr = true;
    // A lower bound, since the real size depends on the fields.
    static constexpr size_t kMinimumEncodedSize = 1;
    static const char* GetTypeString() { return T::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) {
        data.Transfer(transfer);
    }
};

// An explicit specialization wins over the record default, which could not compile for a type such
// as int32_t that has no members. The minimum size is the in-memory size, so int32_t counts 4
// bytes and double 8.
#define MORVA_SERIALIZE_BASIC_TYPE(Type, Name)                         \
    template <>                                                        \
    struct SerializeTraits<Type> {                                     \
        static constexpr bool kIsBasicType = true;                     \
        static constexpr bool kMightContainPPtr = false;               \
        static constexpr size_t kMinimumEncodedSize = sizeof(Type);    \
        static const char* GetTypeString() { return Name; }            \
        template <class TransferFunction>                              \
        static void Transfer(Type& data, TransferFunction& transfer) { \
            transfer.TransferBasicData(data);                          \
        }                                                              \
    };

MORVA_SERIALIZE_BASIC_TYPE(bool, "bool")
MORVA_SERIALIZE_BASIC_TYPE(char, "char")
MORVA_SERIALIZE_BASIC_TYPE(int8_t, "SInt8")
MORVA_SERIALIZE_BASIC_TYPE(uint8_t, "UInt8")
MORVA_SERIALIZE_BASIC_TYPE(int16_t, "SInt16")
MORVA_SERIALIZE_BASIC_TYPE(uint16_t, "UInt16")
MORVA_SERIALIZE_BASIC_TYPE(int32_t, "int")
MORVA_SERIALIZE_BASIC_TYPE(uint32_t, "unsigned int")
MORVA_SERIALIZE_BASIC_TYPE(int64_t, "SInt64")
MORVA_SERIALIZE_BASIC_TYPE(uint64_t, "UInt64")
MORVA_SERIALIZE_BASIC_TYPE(float, "float")
MORVA_SERIALIZE_BASIC_TYPE(double, "double")

// A string: "string" { "Array" (meta flag 1) { "size", "data" char } }, padded to 4 bytes.
template <>
struct SerializeTraits<std::string> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // The 4-byte element count is there even for an empty string.
    static constexpr size_t kMinimumEncodedSize = 4;
    static const char* GetTypeString() { return "string"; }
    template <class TransferFunction>
    static void Transfer(std::string& data, TransferFunction& transfer) {
        transfer.TransferSTLStyleArray(data, kHideInEditorMask);
        // Five characters after the 4-byte count take 9 bytes, so 3 bytes of padding follow for a
        // string that starts on a 4-byte boundary.
        transfer.Align();
    }
};

template <class T, class A>
struct SerializeTraits<std::vector<T, A>> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<T>::kMightContainPPtr;
    static constexpr size_t kMinimumEncodedSize = 4;
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    static void Transfer(std::vector<T, A>& data, TransferFunction& transfer) {
        // Unlike for strings, no Align call follows here; adding one would change the stored
        // layout of vectors.
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
    }
};

// The engine's labelled array: the same "vector" layout.
template <class T>
struct SerializeTraits<DynamicArray<T>> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<T>::kMightContainPPtr;
    static constexpr size_t kMinimumEncodedSize = 4;
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    static void Transfer(DynamicArray<T>& data, TransferFunction& transfer) {
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
    }
};

template <class K, class V>
struct SerializeTraits<std::pair<K, V>> {
    static constexpr bool kIsBasicType = false;
    // One side that may hold pointers is enough; calling the pair pointer-free would be wrong if,
    // say, only the value is a PPtr.
    static constexpr bool kMightContainPPtr =
        SerializeTraits<K>::kMightContainPPtr || SerializeTraits<V>::kMightContainPPtr;
    // Both parts are stored, so the bounds add up: a pair of int32_t and std::string needs at
    // least 4 + 4 = 8 bytes.
    static constexpr size_t kMinimumEncodedSize =
        SerializeTraits<K>::kMinimumEncodedSize + SerializeTraits<V>::kMinimumEncodedSize;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    static void Transfer(std::pair<K, V>& data, TransferFunction& transfer) {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// Comparator and allocator are left open so that maps with a custom order or allocator match as
// well.
template <class K, class V, class C, class A>
struct SerializeTraits<std::map<K, V, C, A>> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr =
        SerializeTraits<K>::kMightContainPPtr || SerializeTraits<V>::kMightContainPPtr;
    static constexpr size_t kMinimumEncodedSize = 4;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(std::map<K, V, C, A>& data, TransferFunction& transfer) {
        transfer.TransferSTLStyleMap(data, kNoTransferFlags);
    }
};

template <class T>
struct SerializeTraits<PPtr<T>> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumEncodedSize = 8;
    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(PPtr<T>& data, TransferFunction& transfer) {
        // Hands over a reference to the stored instance ID, so a reading transfer can replace it
        // in place.
        transfer.TransferPPtr(data.GetInstanceIDRef());
    }
};
