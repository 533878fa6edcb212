#pragma once
// The serialized form of a gradient, "GradientNEW": key0..key7 ("ColorRGBA" of one "rgba" word),
// ctime0..ctime7 and atime0..atime7 ("UInt16"), m_NumColorKeys and m_NumAlphaKeys ("UInt8"), every
// field with meta flag 1, then an alignment to 4. Reads repair the counts (Gradient::RepairAfterRead).
// Include from .cpp files that transfer gradients.

#include <cstddef>
#include <cstdio>

#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"

namespace Morva {

// Bytes one gradient takes in a stream that is aligned where it starts (66 of data, 2 of padding).
constexpr size_t kGradientEncodedSize = 68;

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer) {
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    if constexpr (TransferFunction::kIsRemapping) return;
    for (int i = 0; i < kMaxKeys; ++i) {
        transfer.Transfer(m_Keys[i], kKeyNames[i], 1);
    }
    for (int i = 0; i < kMaxKeys; ++i) transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], 1);
    for (int i = 0; i < kMaxKeys; ++i) transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], 1);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", 1);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", 1);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading) RepairAfterRead();
}

}  // namespace Morva
