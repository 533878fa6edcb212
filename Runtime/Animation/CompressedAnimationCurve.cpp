#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

constexpr int kRotationSlopeBits = 6;

uint64_t PackedBytesFor(uint64_t items, uint32_t bits) { return (items * bits + 7) / 8; }

// The three packed vectors share the stored type name "PackedBitVector"; their fields differ.
template <class TF>
void BeginPackedVector(TF& transfer, const char* name, const void* address) {
    if constexpr (TF::kIsTypeTree) transfer.BeginTransfer(name, "PackedBitVector", address, 0);
}
template <class TF>
void EndPackedVector(TF& transfer) {
    if constexpr (TF::kIsTypeTree) transfer.EndTransfer();
}

template <class TF>
void TransferPackedTimes(TF& transfer, PackedBitVector& v, const char* name) {
    BeginPackedVector(transfer, name, &v);
    transfer.Transfer(v.m_NumItems, "m_NumItems");
    transfer.Transfer(v.m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(v.m_BitSize, "m_BitSize");
    transfer.Align();
    EndPackedVector(transfer);
}

template <class TF>
void TransferPackedQuaternions(TF& transfer, PackedQuaternionVector& v, const char* name) {
    BeginPackedVector(transfer, name, &v);
    transfer.Transfer(v.m_NumItems, "m_NumItems");
    transfer.Transfer(v.m_Data, "m_Data");
    transfer.Align();
    EndPackedVector(transfer);
}

template <class TF>
void TransferPackedSlopes(TF& transfer, PackedBitVectorWithRange& v, const char* name) {
    BeginPackedVector(transfer, name, &v);
    transfer.Transfer(v.m_NumItems, "m_NumItems");
    transfer.Transfer(v.m_Range, "m_Range");
    transfer.Transfer(v.m_Start, "m_Start");
    transfer.Transfer(v.m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(v.m_BitSize, "m_BitSize");
    transfer.Align();
    EndPackedVector(transfer);
}

bool SameQuaternion(const Quaternionf& a, const Quaternionf& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

template <class TransferFunction>
void CompressedAnimationCurve::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Path, "m_Path");
    TransferPackedTimes(transfer, m_Times, "m_Times");
    TransferPackedQuaternions(transfer, m_Values, "m_Values");
    TransferPackedSlopes(transfer, m_Slopes, "m_Slopes");
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

template void CompressedAnimationCurve::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void CompressedAnimationCurve::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void CompressedAnimationCurve::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
template void CompressedAnimationCurve::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

void CompressedAnimationCurve::CompressQuaternionCurve(CompressedAnimationCurve& out,
                                                       const QuaternionCurve& rotationCurve) {
    const AnimationCurveQuat::KeyframeContainer& keys = rotationCurve.curve.GetKeys();
    const uint32_t n = uint32_t(keys.size());

    std::vector<float> times(n);
    std::vector<Quaternionf> values(n);
    for (uint32_t i = 0; i < n; ++i) {
        times[i] = keys[i].time;
        values[i] = keys[i].value;
    }
    PackKeyTimes(times.data(), n, out.m_Times);
    out.m_Values.PackQuats(values.data(), n);

    // In slopes of every key, then out slopes of every key; the out half is left out when every key
    // is smooth (its in and out slopes equal).
    bool smooth = true;
    for (uint32_t i = 0; i < n && smooth; ++i) smooth = SameQuaternion(keys[i].inSlope, keys[i].outSlope);
    std::vector<float> slopes(size_t(n) * 8);
    for (uint32_t i = 0; i < n; ++i) {
        const Quaternionf& in = keys[i].inSlope;
        const Quaternionf& o = keys[i].outSlope;
        float* a = &slopes[size_t(i) * 4];
        float* b = &slopes[(size_t(n) + i) * 4];
        a[0] = in.x, a[1] = in.y, a[2] = in.z, a[3] = in.w;
        b[0] = o.x, b[1] = o.y, b[2] = o.z, b[3] = o.w;
    }
    const int items = int(smooth ? size_t(n) * 4 : size_t(n) * 8);
    out.m_Slopes.PackFloats(slopes.data(), 1, sizeof(float), items, kRotationSlopeBits, false);
    if (items == 0) {
        // The initial minimum and maximum of an empty search.
        out.m_Slopes.m_Start = std::numeric_limits<float>::infinity();
        out.m_Slopes.m_Range = -std::numeric_limits<float>::infinity();
    }

    out.m_PreInfinity = rotationCurve.curve.GetPreInfinityInternal();
    out.m_PostInfinity = rotationCurve.curve.GetPostInfinityInternal();
    out.m_Path = rotationCurve.path;
}

bool CompressedAnimationCurve::DecompressQuaternionCurve(const CompressedAnimationCurve& compressed,
                                                         QuaternionCurve& rotationCurve) {
    AnimationCurveQuat::KeyframeContainer& keys = rotationCurve.curve.GetKeysForWriting();
    rotationCurve.path = compressed.m_Path;
    keys.clear();

    const PackedBitVector& times = compressed.m_Times;
    const PackedQuaternionVector& values = compressed.m_Values;
    const PackedBitVectorWithRange& slopes = compressed.m_Slopes;
    const uint64_t n = times.m_NumItems;
    // Stored vectors are untrusted: every size is checked before anything is decoded.
    const bool timesOk = times.m_BitSize <= 32 && times.m_Data.size() == PackedBytesFor(n, times.m_BitSize);
    const bool valuesOk = values.m_NumItems == n && values.m_Data.size() == n * 4;
    const bool slopesOk = (slopes.m_NumItems == n * 4 || slopes.m_NumItems == n * 8) && slopes.m_BitSize <= 32 &&
                          slopes.m_Data.size() == PackedBytesFor(slopes.m_NumItems, slopes.m_BitSize);
    // A count with 0 bits per time costs no bytes; the values' 4 bytes per key bound it.
    if (!timesOk || !valuesOk || !slopesOk) {
        rotationCurve.curve.InvalidateCache();
        return false;
    }

    std::vector<float> keyTimes;
    UnpackKeyTimes(times, keyTimes);
    std::vector<Quaternionf> keyValues(n);
    values.UnpackQuats(keyValues.data());
    std::vector<float> keySlopes(slopes.m_NumItems);
    slopes.UnpackFloats(keySlopes.data(), 1, sizeof(float), 0, -1);

    const bool separateOut = slopes.m_NumItems == n * 8;
    keys.resize(size_t(n), KeyframeTpl<Quaternionf>());
    for (uint64_t i = 0; i < n; ++i) {
        KeyframeTpl<Quaternionf>& key = keys[i];
        key.time = keyTimes[i];
        key.value = keyValues[i];
        const float* in = &keySlopes[i * 4];
        const float* o = separateOut ? &keySlopes[(n + i) * 4] : in;
        key.inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        key.outSlope = Quaternionf(o[0], o[1], o[2], o[3]);
    }
    rotationCurve.curve.SetPreInfinityInternal(compressed.m_PreInfinity);
    rotationCurve.curve.SetPostInfinityInternal(compressed.m_PostInfinity);
    return true;
}
