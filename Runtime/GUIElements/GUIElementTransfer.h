#pragma once
// Stored forms of the colour and rectangle fields of GUI elements and text meshes: "ColorRGBA" as
// four floats, "ColorRGBA" (version 2) as one packed "rgba" word, "Rectf" (version 2) as x, y, width,
// height. Include after Runtime/Serialization/TransferFunctions.h, in .cpp files only.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"

struct GUIColorFloatsView {
    ColorRGBAf& color;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(color.r, "r");
        transfer.Transfer(color.g, "g");
        transfer.Transfer(color.b, "b");
        transfer.Transfer(color.a, "a");
    }
};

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

struct GUIRectView {
    Rectf& rect;
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.SetVersion(2);
        transfer.Transfer(rect.x, "x");
        transfer.Transfer(rect.y, "y");
        transfer.Transfer(rect.width, "width");
        transfer.Transfer(rect.height, "height");
    }
};
