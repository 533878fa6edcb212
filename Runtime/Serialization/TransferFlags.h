#pragma once
// Transfer options (carried by every transfer) and meta flags (carried by every type-tree node).

#include <cstdint>

enum TransferInstructionFlags : uint32_t {
    kNoTransferInstructionFlags = 0,
    // References are written and read as (file ID, path ID) relative to a serialized file.
    kReadWriteFromSerializedFile = 1u << 0,
    // Debug-property nodes get no index.
    kOmitDebugPropertyIndices = 1u << 5,
    kSerializedFileRead = 1u << 8,
    // Only the blob writer acts on it.
    kSwapEndianess = 1u << 9,
    kIsCloningObject = 1u << 14,
    kLoadingOnLoadingThread = 1u << 23,
    kBuiltinResourceFile = 1u << 24,
};

enum TransferMetaFlags : uint32_t {
    kNoTransferFlags = 0,
    kHideInEditorMask = 1u << 0,
    kNotEditableMask = 1u << 4,
    // References that the reference collector follows.
    kStrongPPtrMask = 1u << 6,
    kTreatIntegerValueAsBoolean = 1u << 8,
    kSerializedScriptFieldMask = 1u << 11,
    kDebugPropertyMask = 1u << 12,
    // The binary form is padded to a multiple of 4 bytes after this node.
    kAlignBytesFlag = 1u << 14,
    // Some node below has kAlignBytesFlag.
    kAnyChildUsesAlignBytesFlag = 1u << 15,
    kIgnoreWithInspectorUndoMask = 1u << 16,
    kScriptVectorMask = 1u << 21,
    kMetaFlagBit22 = 1u << 22,
    kMetaFlagBit23 = 1u << 23,
};

inline TransferMetaFlags operator|(TransferMetaFlags a, TransferMetaFlags b) {
    return static_cast<TransferMetaFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
