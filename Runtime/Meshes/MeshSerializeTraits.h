#pragma once
// Field traits for the math records the mesh's serialized form holds. Include after
// Runtime/Serialization/TransferFunctions.h, in .cpp files only.

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/SerializeTraits.h"

template <>
struct SerializeTraits<AABB> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 24;
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer) {
        // Every Vector3f of a box carries meta flag 0x200000.
        transfer.Transfer(data.m_Center, "m_Center", kScriptVectorMask);
        transfer.Transfer(data.m_Extent, "m_Extent", kScriptVectorMask);
    }
};

// Stored row by row (e00, e01, ... e33) while the matrix is column-major in memory.
template <>
struct SerializeTraits<Matrix4x4f> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 64;
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer) {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
    }
};

// Records stored exactly as they lie in memory (little-endian, no padding) are read and written as one
// block per array; the type tree still lists their fields.
#define MORVA_MESH_BLOCK_RECORD(Type)                                  \
    template <>                                                        \
    struct SerializeTraits<Type> {                                     \
        static constexpr bool kIsBasicType = true;                     \
        static constexpr bool kMightContainPPtr = false;               \
        static constexpr size_t kMinimumEncodedSize = sizeof(Type);    \
        static const char* GetTypeString() { return #Type; }           \
        template <class TransferFunction>                              \
        static void Transfer(Type& data, TransferFunction& transfer) { \
            data.Transfer(transfer);                                   \
        }                                                              \
    };

namespace meshserialize {
// A growable array redirected to the file's resource image becomes a view of it (not owned, never
// freed); otherwise it is read as usual.
template <class T, class TransferFunction>
inline void TransferLabeledArray(TransferFunction& transfer, DynamicArray<T>& array, const char* name) {
    if constexpr (TransferFunction::kIsReading) {
        CachedReader& reader = transfer.GetCachedReader();
        if (reader.GetActiveResourceImage() != nullptr) {
            uint32_t count = 0;
            uint32_t offset = 0;
            reader.Read(count);
            reader.Read(offset);
            const uint8_t* bytes = reader.FetchResourceImageData(offset, size_t(count) * sizeof(T));
            reader.ClearActiveResourceImage();
            if (bytes != nullptr && reinterpret_cast<uintptr_t>(bytes) % alignof(T) == 0)
                array.assign_external(reinterpret_cast<T*>(const_cast<uint8_t*>(bytes)), count);
            else if (bytes != nullptr)
                array.assign(reinterpret_cast<const T*>(bytes), reinterpret_cast<const T*>(bytes) + count);
            else
                array.clear();
            return;
        }
    }
    transfer.Transfer(array, name, kHideInEditorMask);
}
}  // namespace meshserialize
