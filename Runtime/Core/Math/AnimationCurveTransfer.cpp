/*
 * Writes, reads and describes the serialized form of a float curve. The three overloads have to
 * agree on one layout: key count, keys as a raw block, then the two wrap modes, so a change to one
 * needs the same change in the others. The reader can also take its keys from a resource image.
 */
#include "Runtime/Core/Math/AnimationCurveTransfer.h"

#include <cstring>

#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"

static_assert(sizeof(Keyframe) == 16, "keys are stored as four floats");

// Two keys take 4 + 2 * 16 + 8 = 44 bytes. The wrap modes go out as internal codes, not the public
// ones.
void TransferAnimationCurve(BinaryWriteTransfer& transfer, AnimationCurve& curve) {
    CachedWriter& writer = transfer.GetCachedWriter();
    const AnimationCurve::KeyframeContainer& keys = curve.GetKeys();
    writer.Write(int32_t(keys.size()));
    if (!keys.empty()) writer.Write(&keys[0], keys.size() * sizeof(Keyframe));
    writer.Write(int32_t(curve.m_PreInfinity));
    writer.Write(int32_t(curve.m_PostInfinity));
}

void TransferAnimationCurve(BinaryReadTransfer& transfer, AnimationCurve& curve) {
    CachedReader& reader = transfer.GetCachedReader();
    AnimationCurve::KeyframeContainer& keys = curve.GetKeysForWriting();
    if (reader.GetActiveResourceImage() != nullptr) {
        // Keys kept in the resource image are used where they lie; the array does not own them.
        uint32_t count = 0;
        uint32_t offset = 0;
        reader.Read(count);
        reader.Read(offset);
        // Up to 268435455 keys the byte size still fits in 32 bits; a larger count skips the fetch
        // and leaves the curve empty.
        const uint8_t* bytes = count <= (uint32_t(-1) >> 4)
                                   ? reader.FetchResourceImageData(offset, size_t(count) * sizeof(Keyframe))
                                   : nullptr;
        if (bytes != nullptr)
            keys.assign_external(reinterpret_cast<Keyframe*>(const_cast<uint8_t*>(bytes)), count);
        else
            keys.clear();
        reader.ClearActiveResourceImage();
    } else {
        int32_t count = 0;
        if (transfer.ReadCount(count, sizeof(Keyframe))) {
            keys.resize(size_t(count), Keyframe());
            if (count > 0) transfer.ReadDirect(&keys[0], size_t(count) * sizeof(Keyframe));
        } else {
            keys.clear();
        }
    }
    // Read in both cases, even after the keys were rejected.
    int32_t pre = 0;
    int32_t post = 0;
    reader.Read(pre);
    reader.Read(post);
    curve.m_PreInfinity = pre;
    curve.m_PostInfinity = post;
    // Needed because the keys and modes were written directly, past the setters that would
    // invalidate.
    curve.InvalidateCache();
}

namespace {
// Adds a childless node; the size is set by hand, and before EndTransfer, while the node is still
// the active one.
void CurveLeafNode(TypeTreeTransfer& transfer, const char* name, const char* typeName, int size, uint32_t flags) {
    transfer.BeginTransfer(name, typeName, nullptr, flags);
    transfer.GetActiveNode()->m_ByteSize = size;
    transfer.EndTransfer();
}
}  // namespace

void TransferAnimationCurve(TypeTreeTransfer& transfer, AnimationCurve& curve) {
    transfer.SetVersion(2);
    int32_t size = 0;
    transfer.BeginTransfer("m_Curve", "vector", &curve.m_Curve, kHideInEditorMask);
    transfer.BeginArrayTransfer("Array", "Array", &size, 0);
    // Describes one element; its four leaves follow the member order of Keyframe, since keys are
    // stored as raw memory.
    transfer.BeginTransfer("data", "Keyframe", nullptr, 0);
    CurveLeafNode(transfer, "time", "float", 4, 0);
    CurveLeafNode(transfer, "value", "float", 4, 0);
    CurveLeafNode(transfer, "inSlope", "float", 4, 0);
    CurveLeafNode(transfer, "outSlope", "float", 4, 0);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.BeginTransfer("m_PreInfinity", "int", &curve.m_PreInfinity, kHideInEditorMask);
    transfer.GetActiveNode()->m_ByteSize = 4;
    transfer.EndTransfer();
    transfer.BeginTransfer("m_PostInfinity", "int", &curve.m_PostInfinity, kHideInEditorMask);
    transfer.GetActiveNode()->m_ByteSize = 4;
    transfer.EndTransfer();
}
