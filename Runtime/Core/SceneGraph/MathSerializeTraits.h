/*
 * Hands the fields of small math records, one by one, to a transfer object that may be reading or
 * writing, so one template body serves both directions. The trait structs hold no state: their
 * functions are static and work on the caller's record in place. Beside each Transfer stand a type
 * name and compile-time facts, including the smallest encoded size, which has to agree with the
 * fields passed. Field names and their order are all the transfer object sees of a record, so
 * changing either changes the data's form.
 */
#pragma once
// Field traits for the math records that engine classes serialize (vectors, quaternions, colours,
// rectangles), and the view of a layer mask's "BitField". Include after
// Runtime/Serialization/TransferFunctions.h, in .cpp files only.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Serialization/SerializeTraits.h"

template <>
struct SerializeTraits<Vector2f> {
    static constexpr bool kIsBasicType = false;
    // None of the fields is an object reference, so there is nothing here for a search for
    // references to find.
    static constexpr bool kMightContainPPtr = false;
    // Two four-byte floats make 8; the other sizes follow the same sum, such as 3 * 4 = 12 for
    // Vector3f. Adding a field means raising this too.
    static constexpr size_t kMinimumEncodedSize = 8;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer) {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};

template <>
struct SerializeTraits<Vector3f> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 12;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer) {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template <>
struct SerializeTraits<Quaternionf> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 16;
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer) {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

// Same fields, order and size as Quaternionf; only the type string tells the two apart.
template <>
struct SerializeTraits<Vector4f> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 16;
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    static void Transfer(Vector4f& data, TransferFunction& transfer) {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

// "ColorRGBA" as four floats.
template <>
struct SerializeTraits<ColorRGBAf> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Four floats, 4 * 4 = 16 bytes. The packed colour below reports the same type string with 4
    // bytes, so the type string alone does not tell which layout is meant.
    static constexpr size_t kMinimumEncodedSize = 16;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBAf& data, TransferFunction& transfer) {
        transfer.Transfer(data.r, "r");
        transfer.Transfer(data.g, "g");
        transfer.Transfer(data.b, "b");
        transfer.Transfer(data.a, "a");
    }
};

// "ColorRGBA" as one packed "rgba" word.
template <>
struct SerializeTraits<ColorRGBA32> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 4;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBA32& data, TransferFunction& transfer) {
        // The transfer works on a local copy of the packed word. It starts from the present
        // colour, so writing sends the right value and a read that leaves the word untouched gives
        // the same colour back.
        uint32_t rgba = data.GetUInt32();
        transfer.Transfer(rgba, "rgba");
        // Only a reading transfer compiles this store; when writing, the record stays unmodified.
        if constexpr (TransferFunction::kIsReading) data = ColorRGBA32::FromUInt32(rgba);
    }
};

// "Rectf", version 2: x, y, width, height.
template <>
struct SerializeTraits<Rectf> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 16;
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer) {
        // The version is declared before the first field is passed, so the transfer object knows
        // it by the time the fields arrive.
        transfer.SetVersion(2);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};

// A layer mask as stored: "BitField" {m_Bits}.
struct BitFieldView {
    // A reference, not a copy: a read through the view lands directly in the caller's mask, and
    // the view must not outlive that mask.
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(bits, "m_Bits");
    }
};
