#pragma once
// The stored form of a style and of its offsets, the same for every transfer kind. Styles are stored
// inside other objects (skins and script fields), never as objects of their own, so these are plain
// templates over the transfer: the script-field serializer uses them without linking the GUI.
// Include from .cpp files only, after Runtime/Serialization/TransferFunctions.h.

#include <cstddef>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialization/TransferFunctions.h"

// The fewest bytes a stored style or offset record can take; checks stored counts of style arrays.
constexpr size_t kRectOffsetEncodedSize = 16;
constexpr size_t kGUIStyleMinimumEncodedSize = 312;

namespace guistyletransfer {

template <class TransferT>
void Open(TransferT& transfer, const char* name, const char* typeName, const void* address, uint32_t metaFlags = 0) {
    if constexpr (TransferT::kIsTypeTree) transfer.BeginTransfer(name, typeName, address, metaFlags);
}
template <class TransferT>
void Close(TransferT& transfer) {
    if constexpr (TransferT::kIsTypeTree) transfer.EndTransfer();
}

// A texture or font reference, held as an instance ID.
template <class TransferT>
void Reference(TransferT& transfer, int32_t& instanceID, const char* name, const char* typeName) {
    Open(transfer, name, typeName, &instanceID);
    transfer.TransferPPtr(instanceID);
    Close(transfer);
}

template <class TransferT>
void ColorNode(TransferT& transfer, ColorRGBAf& color, const char* name) {
    Open(transfer, name, "ColorRGBA", &color);
    transfer.Transfer(color.r, "r");
    transfer.Transfer(color.g, "g");
    transfer.Transfer(color.b, "b");
    transfer.Transfer(color.a, "a");
    Close(transfer);
}

}  // namespace guistyletransfer

// "RectOffset": m_Left, m_Right, m_Top, m_Bottom as ints.
template <class TransferT>
void TransferRectOffset(TransferT& transfer, Morva::RectOffset& offset) {
    transfer.Transfer(offset.left, "m_Left");
    transfer.Transfer(offset.right, "m_Right");
    transfer.Transfer(offset.top, "m_Top");
    transfer.Transfer(offset.bottom, "m_Bottom");
}

template <class TransferT>
void TransferNamedRectOffset(TransferT& transfer, Morva::RectOffset& offset, const char* name) {
    guistyletransfer::Open(transfer, name, "RectOffset", &offset);
    TransferRectOffset(transfer, offset);
    guistyletransfer::Close(transfer);
}

// The style's fields in stored order. Only the nine references (eight backgrounds, then the font)
// take part in remapping.
template <class TransferT>
void TransferGUIStyle(TransferT& transfer, Morva::GUIStyle& style) {
    using namespace guistyletransfer;
    static const char* const kStateNames[Morva::GUIStyle::kStateCount] = {
        "m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};

    transfer.Transfer(style.m_Name, "m_Name");
    transfer.Align();
    for (int i = 0; i < Morva::GUIStyle::kStateCount; ++i) {
        Morva::GUIStyleState& state = style.m_States[i];
        Open(transfer, kStateNames[i], "GUIStyleState", &state);
        Reference(transfer, state.background, "m_Background", "PPtr<Texture2D>");
        ColorNode(transfer, state.textColor, "m_TextColor");
        Close(transfer);
    }
    TransferNamedRectOffset(transfer, style.m_Border, "m_Border");
    TransferNamedRectOffset(transfer, style.m_Margin, "m_Margin");
    TransferNamedRectOffset(transfer, style.m_Padding, "m_Padding");
    TransferNamedRectOffset(transfer, style.m_Overflow, "m_Overflow");
    Reference(transfer, style.m_Font, "m_Font", "PPtr<Font>");
    transfer.Transfer(style.m_FontSize, "m_FontSize");
    transfer.Transfer(style.m_FontStyle, "m_FontStyle");
    transfer.Transfer(style.m_Alignment, "m_Alignment");
    transfer.Transfer(style.m_WordWrap, "m_WordWrap");
    transfer.Transfer(style.m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(style.m_TextClipping, "m_TextClipping");
    transfer.Transfer(style.m_ImagePosition, "m_ImagePosition");
    Open(transfer, "m_ContentOffset", "Vector2f", &style.m_ContentOffset, kScriptVectorMask);
    transfer.Transfer(style.m_ContentOffset.x, "x");
    transfer.Transfer(style.m_ContentOffset.y, "y");
    Close(transfer);
    transfer.Transfer(style.m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(style.m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(style.m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(style.m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}
