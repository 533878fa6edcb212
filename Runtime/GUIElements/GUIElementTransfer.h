#pragma once
// The stored form of the packed colour fields of GUI elements and text meshes: "ColorRGBA" (version 2)
// as one "rgba" word with meta flag 1 (float colours and rectangles go through
// Runtime/Core/SceneGraph/MathSerializeTraits.h). Include after
// Runtime/Serialization/TransferFunctions.h, in .cpp files only.

#include "Runtime/Core/Math/ColorRGBA.h"

struct GUIColorPackedView {
    ColorRGBA32& color;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.SetVersion(2);
        uint32_t rgba = color.GetUInt32();
        transfer.Transfer(rgba, "rgba", 1);
        if constexpr (TransferFunction::kIsReading) color = ColorRGBA32::FromUInt32(rgba);
    }
};
