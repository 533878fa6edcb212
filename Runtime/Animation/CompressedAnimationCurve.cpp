/*
 * Converts a rotation curve to and from its bit-packed stored form and streams that form. Packing
 * copies the keys into flat arrays and hands times, rotations and slopes to the three packed
 * vectors; unpacking reads the bits itself, straight into the key array. It first compares the
 * vectors' counts and byte sizes with one another, and the bit reader relies on that having been
 * done. The streaming helpers visit fields in stored order, so reordering their calls changes the
 * format.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialization/TransferFunctions.h"

static_assert(std::endian::native == std::endian::little, "packed vectors are read as little-endian words");

namespace {

constexpr int kRotationSlopeBits = 6;

// Rounds up to whole bytes in 64-bit arithmetic: 2 times of 6 bits are 12 bits, (12 + 7) / 8 = 2
// bytes.
uint64_t PackedBytesFor(uint64_t items, uint32_t bits) { return (items * bits + 7) / 8; }

// The three packed vectors share the stored type name "PackedBitVector"; their fields differ.
template <class TF>
void BeginPackedVector(TF& transfer, const char* name, const void* address) {
    // The wrapper node exists in the type tree alone; for other transfers this compiles to
    // nothing, so it adds no bytes to the stream.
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

// Has no bit size field, because each quaternion takes a fixed 32-bit word.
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

// Reads bits [bit, bit + count) of a packed vector (least significant first); count is 0..32 and
// the bytes were checked to hold every item, so only the window's tail can pass the end.
inline uint32_t ReadPackedBits(const uint8_t* data, size_t size, uint64_t bit, uint32_t count) {
    // A vector of 0-bit items has no bytes, so its data must not be touched.
    if (count == 0) return 0;
    const size_t byte = size_t(bit >> 3);
    uint64_t window = 0;
    // With fewer than 8 bytes left, those are copied and the window's upper bits stay 0. At most 7
    // + 32 = 39 bits are needed, so one 64-bit window is enough. Bit 12 with count 6 loads from
    // byte 1 and shifts by 4.
    const size_t available = size - byte;
    if (available >= 8)
        std::memcpy(&window, data + byte, 8);
    else
        std::memcpy(&window, data + byte, available);
    const uint64_t mask = (uint64_t(1) << count) - 1;
    return uint32_t((window >> (bit & 7)) & mask);
}

// A stored quaternion component's value by its code (9 or 10 bits), as the decoding formula gives
// it; made once.
struct QuaternionComponentTables {
    // Code 0 gives -1 and the top code gives 1. No code gives exactly 0: the nine-bit codes 255
    // and 256 give about -0.00196 and 0.00196.
    float nine[512];
    float ten[1024];
    QuaternionComponentTables() {
        for (uint32_t q = 0; q < 512; ++q) nine[q] = float(double(q) / (double(511) * 0.5) - 1.0);
        for (uint32_t q = 0; q < 1024; ++q) ten[q] = float(double(q) / (double(1023) * 0.5) - 1.0);
    }
};
const QuaternionComponentTables& GetQuaternionComponentTables() {
    static const QuaternionComponentTables s_Tables;
    return s_Tables;
}

// Compares by value, so 0 equals -0, while a NaN component makes a key count as not smooth and
// keeps the out half stored.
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

// Transfer is defined in this source file, so a further transfer type needs its own instantiation
// here to link.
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
    // Room for both halves is filled either way; a smooth curve just packs the first n * 4 floats.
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
    // Start is the minimum and range is maximum minus minimum, here -infinity - infinity. Decoding
    // no keys looks up no slope, so these values reach no key.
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

    const PackedBitVector& times = compressed.m_Times;
    const PackedQuaternionVector& values = compressed.m_Values;
    const PackedBitVectorWithRange& slopes = compressed.m_Slopes;
    // Held in 64 bits so that n * 4 and n * 8 below cannot wrap.
    const uint64_t n = times.m_NumItems;
    // Stored vectors are untrusted: every size is checked before anything is decoded.
    const bool timesOk = times.m_BitSize <= 32 && times.m_Data.size() == PackedBytesFor(n, times.m_BitSize);
    const bool valuesOk = values.m_NumItems == n && values.m_Data.size() == n * 4;
    const bool slopesOk = (slopes.m_NumItems == n * 4 || slopes.m_NumItems == n * 8) && slopes.m_BitSize <= 32 &&
                          slopes.m_Data.size() == PackedBytesFor(slopes.m_NumItems, slopes.m_BitSize);
    // A count with 0 bits per time costs no bytes; the values' 4 bytes per key bound it.
    if (!timesOk || !valuesOk || !slopesOk) {
        // The path was already set, so a refused curve keeps its stored path but has no keys.
        keys.clear();
        rotationCurve.curve.InvalidateCache();
        return false;
    }

    // Decoded straight into the keys: times as running sums of hundredths, quaternions from their
    // 32-bit words, slopes from 6-bit (or stored-size) codes over their range.
    keys.resize(size_t(n), KeyframeTpl<Quaternionf>());
    const uint32_t timeBits = times.m_BitSize;
    // Summing whole hundredths keeps rounding errors from piling up: deltas 0, 50, 50 give ticks
    // 0, 50, 100 and times 0, 0.5, 1.
    uint32_t ticks = 0;
    for (uint64_t i = 0; i < n; ++i) {
        ticks += ReadPackedBits(times.m_Data.data(), times.m_Data.size(), i * timeBits, timeBits);
        keys[i].time = float(double(ticks) * 0.01);
    }
    const QuaternionComponentTables& components = GetQuaternionComponentTables();
    for (uint64_t i = 0; i < n; ++i) {
        uint32_t word;
        std::memcpy(&word, values.m_Data.data() + i * 4, 4);
        const uint32_t largest = word & 3;
        uint32_t shift = 3;
        float v[4] = {0, 0, 0, 0};
        double sum = 0.0;
        for (uint32_t k = 0; k < 4; ++k) {
            if (k == largest) continue;
            // The component after the dropped one, wrapping from w to x, has 9 bits and the other
            // two have 10; with the 3 header bits that fills 32. When y is dropped, x starts at
            // bit 3, z (9 bits) at bit 13 and w at bit 22.
            const bool nine = k == ((largest + 1) & 3);
            const uint32_t code = (word >> shift) & (nine ? 511u : 1023u);
            shift += nine ? 9 : 10;
            v[k] = nine ? components.nine[code] : components.ten[code];
            sum += double(v[k]) * double(v[k]);
        }
        // Rounded or damaged components can have squares summing to more than 1; the clamp keeps
        // the root from giving NaN. Header bit 2 then restores the sign.
        float restored = float(std::sqrt(std::max(0.0, 1.0 - sum)));
        v[largest] = (word & 4) != 0 ? -restored : restored;
        keys[i].value = Quaternionf(v[0], v[1], v[2], v[3]);
    }
    const uint32_t slopeBits = slopes.m_BitSize;
    const float slopeMask = float(double(slopeBits >= 32 ? 0xFFFFFFFFu : (1u << slopeBits) - 1));
    // Equal slopes have range 0, which makes the scale infinite; code / infinity is 0, so they
    // decode exactly to the start. With 0 bits the scale is not usable, which is why the lambda
    // returns the start before reaching it.
    const float slopeScale = (1.0f / slopes.m_Range) * slopeMask;
    // Rotation slopes have 6 bits: their 64 values are decoded once.
    float slopeTable[64];
    // The table has room for 6 bits at most; wider codes are computed one by one and leave it
    // unfilled and unread.
    const bool tabled = slopeBits > 0 && slopeBits <= 6;
    for (uint32_t code = 0; tabled && code < (1u << slopeBits); ++code)
        slopeTable[code] = float(code) / slopeScale + slopes.m_Start;
    auto slope = [&](uint64_t item) {
        if (slopeBits == 0) return slopes.m_Start;
        const uint32_t code = ReadPackedBits(slopes.m_Data.data(), slopes.m_Data.size(), item * slopeBits, slopeBits);
        return tabled ? slopeTable[code] : float(code) / slopeScale + slopes.m_Start;
    };
    const bool separateOut = slopes.m_NumItems == n * 8;
    for (uint64_t i = 0; i < n; ++i) {
        // For n = 2, key 1 has its in slope at items 4 to 7 and its out slope at 12 to 15.
        const uint64_t in = i * 4, out = separateOut ? (n + i) * 4 : in;
        keys[i].inSlope = Quaternionf(slope(in), slope(in + 1), slope(in + 2), slope(in + 3));
        keys[i].outSlope =
            separateOut ? Quaternionf(slope(out), slope(out + 1), slope(out + 2), slope(out + 3)) : keys[i].inSlope;
    }
    rotationCurve.curve.SetPreInfinityInternal(compressed.m_PreInfinity);
    rotationCurve.curve.SetPostInfinityInternal(compressed.m_PostInfinity);
    return true;
}
