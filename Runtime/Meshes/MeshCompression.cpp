/*
 * Packs a mesh's vertex channels, indices and skin into narrow bit streams and unpacks them again,
 * with the same bit packing offered for quaternions and key times. Integers take the bit count of
 * their largest value; floats become codes spread between their smallest and largest value, so
 * they come back approximated. Compress fills the packed vectors from a mesh, Transfer moves them
 * through serialization and Decompress rebuilds the mesh. No channel list is stored: item counts
 * tell Decompress which channels exist, so the two methods must change together, as must BitWriter
 * and BitReader.
 */
#include "Runtime/Meshes/MeshCompression.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {
// More items than this are refused when decompressing: 16-bit meshes never need them, and a count
// with a bit size of 0 would otherwise ask for any amount of memory without any stored bytes.
constexpr uint32_t kMaxPackedItems = 1u << 24;
// The vertex count that 16-bit indices can address: 0 to 65535.
constexpr uint32_t kMaxDecompressedVertices = 65536;

// Rounds up to whole bytes: 10 items of 3 bits are 30 bits, so 4 bytes. The 64-bit item count
// keeps the product from wrapping at 32 bits. With 0 bits the result is 0 bytes, whatever the item
// count.
size_t PackedByteCount(uint64_t items, uint32_t bits) { return size_t((items * bits + 7) / 8); }

// Writes `bits` bits of value at bit position `pos` (LSB first) into zeroed bytes.
class BitWriter {
  public:
    // Keeps a reference, so the vector must outlive the writer and already have its final size:
    // Write does not grow it.
    explicit BitWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    // Fills the rest of the current byte, then carries on in the next. Writing 45 (binary 101101)
    // in 6 bits at position 5 puts its low three bits (101) in bits 5 to 7 of the first byte and
    // the high three (101) in bits 0 to 2 of the second. Bits are ORed in, which is why the bytes
    // must start at zero; bits of value above `bits` are dropped.
    void Write(uint32_t value, uint32_t bits) {
        for (uint32_t done = 0; done < bits;) {
            const size_t byte = size_t(m_Pos >> 3);
            const uint32_t shift = uint32_t(m_Pos & 7);
            const uint32_t take = std::min(8 - shift, bits - done);
            const uint32_t part = (value >> done) & ((1u << take) - 1);
            m_Data[byte] = uint8_t(m_Data[byte] | (part << shift));
            done += take;
            m_Pos += take;
        }
    }

  private:
    std::vector<uint8_t>& m_Data;
    uint64_t m_Pos = 0;
};

// Reads `bits` bits from bit position `pos`; bytes past the end read as 0 (never touched).
class BitReader {
  public:
    BitReader(const std::vector<uint8_t>& data, uint64_t startBit) : m_Data(data), m_Pos(startBit) {}
    // Mirror of BitWriter::Write: it takes the same byte-sized pieces in the same order and puts
    // the low ones back first.
    uint32_t Read(uint32_t bits) {
        uint32_t value = 0;
        for (uint32_t done = 0; done < bits;) {
            const size_t byte = size_t(m_Pos >> 3);
            const uint32_t shift = uint32_t(m_Pos & 7);
            const uint32_t take = std::min(8 - shift, bits - done);
            const uint32_t part = byte < m_Data.size() ? (uint32_t(m_Data[byte]) >> shift) & ((1u << take) - 1) : 0;
            value |= part << done;
            done += take;
            m_Pos += take;
        }
        return value;
    }

  private:
    const std::vector<uint8_t>& m_Data;
    uint64_t m_Pos;
};

// The smallest width that holds maxValue: 0 needs 0 bits, 1 needs 1, 255 needs 8 and 256 needs 9.
// The comparison is done in 64 bits because 1 << 32 would not fit in 32.
uint32_t BitsFor(uint32_t maxValue) {
    uint32_t bits = 0;
    while (bits < 32 && (uint64_t(1) << bits) <= maxValue) ++bits;
    return bits;
}

// Shifting a 32-bit value by 32 is undefined in C++, so the full mask is a case of its own.
uint32_t MaskFor(uint32_t bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }
}  // namespace

// --- Integer vectors -------------------------------------------------------------------------------

void PackedBitVector::PackInts(const uint32_t* values, uint32_t count) {
    // One width serves the whole vector, so a single large value widens all items. {3, 0, 5} has
    // the maximum 5, hence 3 bits each and 9 bits in 2 bytes. If every value is 0 the width is 0
    // and m_Data stays empty, while m_NumItems still records the count.
    uint32_t maxValue = 0;
    for (uint32_t i = 0; i < count; ++i) maxValue = std::max(maxValue, values[i]);
    m_NumItems = count;
    m_BitSize = uint8_t(BitsFor(maxValue));
    m_Data.assign(PackedByteCount(count, m_BitSize), 0);
    BitWriter writer(m_Data);
    for (uint32_t i = 0; i < count; ++i) writer.Write(values[i], m_BitSize);
}

void PackedBitVector::PackIndices(const uint16_t* values, uint32_t count) {
    std::vector<uint32_t> wide(values, values + count);
    PackInts(wide.data(), count);
}

// The byte count must match the item count and width exactly. Decompress asks this of its vectors
// before it allocates anything from their counts.
bool PackedBitVector::IsConsistent() const {
    return m_BitSize <= 32 && m_Data.size() == PackedByteCount(m_NumItems, m_BitSize);
}

// The caller provides room for m_NumItems values. A width of 0 yields zeros, which restores what
// PackInts dropped.
void PackedBitVector::UnpackInts(uint32_t* out) const {
    const uint32_t bits = std::min<uint32_t>(m_BitSize, 32);
    BitReader reader(m_Data, 0);
    for (uint32_t i = 0; i < m_NumItems; ++i) out[i] = reader.Read(bits) & MaskFor(bits);
}

void PackedBitVector::UnpackIndices(uint16_t* out) const {
    const uint32_t bits = std::min<uint32_t>(m_BitSize, 32);
    BitReader reader(m_Data, 0);
    for (uint32_t i = 0; i < m_NumItems; ++i) out[i] = uint16_t(reader.Read(bits) & MaskFor(bits));
}

// The same function serves reading and writing, so the order of fields and Align calls is part of
// the stored layout. m_Data can have any byte length and m_BitSize is a single byte, hence an
// Align after each.
template <class TransferFunction>
void PackedBitVector::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

// --- Float vectors ---------------------------------------------------------------------------------

void PackedBitVectorWithRange::PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunkCount,
                                          int bitSize, bool adjust) {
    // chunkStride is in bytes, so a channel can be read straight out of interleaved vertex data.
    // The first pass finds one range shared by all components, not one per axis. A NaN fails the
    // comparisons inside std::min and std::max and so leaves the range alone.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(source);
    float lo = HUGE_VALF, hi = -HUGE_VALF;
    for (int c = 0; c < chunkCount; ++c) {
        const float* chunk = reinterpret_cast<const float*>(bytes + size_t(c) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i) {
            lo = std::min(lo, chunk[i]);
            hi = std::max(hi, chunk[i]);
        }
    }
    if (chunkCount <= 0 || itemsPerChunk <= 0) lo = hi = 0.0f;
    m_Range = hi - lo;
    m_Start = lo;
    int bits = bitSize;
    // With adjust, bitSize means precision per unit of range rather than total width: 10 bits over
    // a range of 4 become 12, over 0.25 they become 8, so the step stays near 1/1024.
    if (adjust && m_Range > 0.0f) {
        // A range of 0 or below 2^-bits would take every bit away: the bit size stays within 0..32.
        const float extra = std::ceil(std::log2(m_Range));
        bits = std::isfinite(extra) ? bits + int(extra) : 32;
    }
    bits = std::clamp(bits, 0, 32);
    m_NumItems = uint32_t(std::max(0, chunkCount) * std::max(0, itemsPerChunk));
    m_BitSize = uint8_t(bits);
    m_Data.assign(PackedByteCount(m_NumItems, m_BitSize), 0);
    // At width 0 only the count, range and start are kept, and UnpackFloats returns m_Start for
    // each item.
    if (bits == 0) return;
    BitWriter writer(m_Data);
    // A range of 0 would divide by zero; the scale of 0 goes with the zero codes written below for
    // that case.
    const float scale = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const float maxCode = float(double(MaskFor(uint32_t(bits))));
    for (int c = 0; c < chunkCount; ++c) {
        const float* chunk = reinterpret_cast<const float*>(bytes + size_t(c) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i) {
            float t = (chunk[i] - m_Start) * scale;
            t = std::clamp(t, 0.0f, 1.0f);
            // std::clamp lets a NaN through, and converting one to an integer is undefined, so it
            // is stored as code 0.
            if (!(t == t)) t = 0.0f;
            const float code = t * maxCode;
            // Codes are truncated, not rounded: with 8 bits over -1..1, the value 0 gives 127.5,
            // is stored as 127 and comes back as about -0.004. At 32 bits the float maxCode rounds
            // up to 2^32, which a uint32_t cannot hold, hence the cap.
            const uint32_t value = code >= 4294967295.0f ? 0xFFFFFFFFu : uint32_t(code);
            writer.Write(m_Range > 0.0f ? value : 0, uint32_t(bits));
        }
    }
}

bool PackedBitVectorWithRange::IsConsistent() const {
    return m_BitSize <= 32 && m_Data.size() == PackedByteCount(m_NumItems, m_BitSize);
}

void PackedBitVectorWithRange::UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, int first,
                                            int chunkCount) const {
    // `first` counts single floats, not chunks, and gives the bit position to start from.
    if (itemsPerChunk <= 0 || first < 0) return;
    // A negative chunkCount asks for as many whole chunks as the vector holds.
    if (chunkCount < 0) chunkCount = int(m_NumItems / uint32_t(itemsPerChunk));
    const uint32_t bits = std::min<uint32_t>(m_BitSize, 32);
    const uint32_t mask = MaskFor(bits);
    BitReader reader(m_Data, uint64_t(first) * bits);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(destination);
    uint64_t item = uint64_t(first);
    for (int c = 0; c < chunkCount; ++c) {
        float* chunk = reinterpret_cast<float*>(bytes + size_t(c) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i, ++item) {
            // Too few stored items end the copy early, and the rest of the destination is not
            // written.
            if (item >= m_NumItems) return;
            // Inverts PackFloats: code / mask * range + start. If the range is 0 but there are
            // bits, 1 / m_Range is infinite, the quotient becomes 0 and the result is again
            // m_Start.
            const uint32_t code = reader.Read(bits);
            // Without bits every value is the start (never 0 / 0).
            chunk[i] = bits == 0 ? m_Start : float(code) / ((1.0f / m_Range) * float(double(mask))) + m_Start;
        }
    }
}

// Field order is part of the stored layout here too, with the range and start placed before the
// bytes they decode.
template <class TransferFunction>
void PackedBitVectorWithRange::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

// --- Quaternions and key times ---------------------------------------------------------------------

void PackedQuaternionVector::PackQuats(const Quaternionf* quaternions, uint32_t count) {
    // Each quaternion takes exactly 32 bits: 3 for the code, 9 for one component and 10 for each
    // of two others. The component of largest magnitude is left out and later rebuilt from unit
    // length, so the input must be normalised.
    m_NumItems = count;
    m_Data.assign(size_t(count) * 4, 0);
    BitWriter writer(m_Data);
    for (uint32_t q = 0; q < count; ++q) {
        const float v[4] = {quaternions[q].x, quaternions[q].y, quaternions[q].z, quaternions[q].w};
        // The low two bits of the code hold the index of the largest component and bit 2 its sign.
        // On a tie the lower index wins, because the comparison below is strict.
        uint32_t code = v[0] < 0 ? 4 : 0;
        float maxValue = std::fabs(v[0]);
        for (uint32_t k = 1; k < 4; ++k) {
            if (std::fabs(v[k]) > maxValue) {
                maxValue = std::fabs(v[k]);
                code = k | (v[k] < 0 ? 4 : 0);
            }
        }
        writer.Write(code, 3);
        for (uint32_t k = 0; k < 4; ++k) {
            if (k == (code & 3)) continue;
            // The component after the omitted one, wrapping from w to x, gets the 9 bits. For (0,
            // 0, 0, 1), w is omitted with code 3, x is stored in 9 bits as 255, and y and z in 10
            // bits as 511. UnpackQuats must choose the widths in the same way.
            const uint32_t bits = k == (((code & 3) + 1) & 3) ? 9 : 10;
            float t = std::clamp((v[k] + 1.0f) * 0.5f, 0.0f, 1.0f);
            if (!(t >= 0.0f)) t = 0.0f;
            writer.Write(uint32_t(float(MaskFor(bits)) * t), bits);
        }
    }
}

void PackedQuaternionVector::UnpackQuats(Quaternionf* out) const {
    BitReader reader(m_Data, 0);
    for (uint32_t q = 0; q < m_NumItems; ++q) {
        const uint32_t code = reader.Read(3);
        float v[4] = {0, 0, 0, 0};
        double sum = 0.0;
        for (uint32_t k = 0; k < 4; ++k) {
            if (k == (code & 3)) continue;
            const uint32_t bits = k == (((code & 3) + 1) & 3) ? 9 : 10;
            // Maps 0..mask back to -1..1. The 9-bit code 255 gives 255 / 255.5 - 1, about -0.002,
            // since packing truncated the exact middle.
            const double value = double(reader.Read(bits)) / (double(MaskFor(bits)) * 0.5) - 1.0;
            v[k] = float(value);
            sum += double(v[k]) * double(v[k]);
        }
        // Damaged data can make the three squares add up to more than 1; the lower limit of 0 then
        // keeps the square root from giving NaN.
        float largest = float(std::sqrt(std::max(0.0, 1.0 - sum)));
        if (code & 4) largest = -largest;
        v[code & 3] = largest;
        out[q] = Quaternionf(v[0], v[1], v[2], v[3]);
    }
}

void PackKeyTimes(const float* times, uint32_t count, PackedBitVector& out) {
    // Starting from 0 means times are shifted only when some are negative; the hundredths below
    // then count from the earliest one.
    float earliest = 0.0f;
    for (uint32_t i = 0; i < count; ++i) earliest = std::min(earliest, times[i]);
    std::vector<uint32_t> deltas(count);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Times are cut to whole hundredths and stored as differences, which need fewer bits than
        // the times themselves: {0, 0.5, 1.25} becomes 0, 50, 125 and then 0, 50, 75, which fits
        // in 7 bits.
        const float hundredths = (times[i] - earliest) * 100.0f;
        const uint32_t c = hundredths >= 4294967295.0f ? 0xFFFFFFFFu : uint32_t(std::max(0.0f, hundredths));
        // If a time is smaller than the one before, the unsigned difference wraps around. The sum
        // in UnpackKeyTimes wraps back to the right value, but such a difference can widen the
        // whole vector to 32 bits.
        deltas[i] = c - previous;
        previous = c;
    }
    out.PackInts(deltas.data(), count);
}

void UnpackKeyTimes(const PackedBitVector& packed, std::vector<float>& times) {
    std::vector<uint32_t> deltas(packed.m_NumItems);
    packed.UnpackInts(deltas.data());
    times.resize(packed.m_NumItems);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < packed.m_NumItems; ++i) {
        // Summing before scaling keeps this exact in integers, so rounding errors do not build up
        // from key to key.
        sum += deltas[i];
        times[i] = float(double(sum) * 0.01);
    }
}

// --- Levels ----------------------------------------------------------------------------------------

int GetPositionBits(int level) { return level == 1 ? 20 : level == 2 ? 16 : level == 3 ? 10 : 0; }
// These widths are per unit of UV range, because Compress packs UVs with adjust on; position and
// normal widths are used as they are.
int GetUVBits(int level) { return level == 1 ? 16 : level == 2 ? 10 : level == 3 ? 8 : 0; }
// Levels 1 and 2 share a width. As with the other two functions, a level outside 1..3 gives 0.
int GetNormalBits(int level) { return level == 1 ? 8 : level == 2 ? 8 : level == 3 ? 6 : 0; }

// --- Mesh ------------------------------------------------------------------------------------------

bool CompressedMesh::IsEmpty() const {
    // Tests item counts rather than bytes, because a vector of equal values can hold items without
    // any data.
    return m_Vertices.m_NumItems == 0 && m_UV.m_NumItems == 0 && m_BindPoses.m_NumItems == 0 &&
           m_Normals.m_NumItems == 0 && m_Tangents.m_NumItems == 0 && m_Weights.m_NumItems == 0 &&
           m_NormalSigns.m_NumItems == 0 && m_TangentSigns.m_NumItems == 0 && m_BoneIndices.m_NumItems == 0 &&
           m_Triangles.m_NumItems == 0 && m_Colors.m_NumItems == 0;
}

// Starts from an empty object, since a vector left over from an earlier call would make Decompress
// restore a channel this mesh does not have. Channels are packed only if the mesh has vertex
// bytes; indices and skin are packed regardless.
void CompressedMesh::Compress(Morva::Mesh& mesh, int level) {
    *this = CompressedMesh();
    const VertexData& source = mesh.GetVertexData();
    const uint32_t n = source.GetVertexCount();
    // The packers read floats: a mesh stored with half or byte channels is read through a float copy.
    VertexData floatCopy;
    const VertexData* data = &source;
    if (!source.ChannelsMatchLayout(VertexData::FloatChannelLayout) && source.GetDataPtr() != nullptr) {
        floatCopy.Resize(n, source.GetChannelMask(), VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
        VertexData::CopyChannels(n, source.GetChannelMask(), source.GetChannels(), source.GetStreams(),
                                 source.GetDataPtr(), floatCopy.GetChannels(), floatCopy.GetStreams(),
                                 floatCopy.GetDataPtr());
        data = &floatCopy;
    }
    const bool hasData = data->GetDataPtr() != nullptr;

    // Position bits cover the mesh's full coordinate range, so precision depends on its size: at
    // level 3, a range of 10 units over 1023 steps gives steps of about 0.01.
    if (hasData && data->HasChannel(kVertexChannelPosition))
        m_Vertices.PackFloats(reinterpret_cast<const float*>(data->GetChannelPointer(kVertexChannelPosition)), 3,
                              int(data->GetChannelStride(kVertexChannelPosition)), int(n), GetPositionBits(level),
                              false);
    // The whole index buffer is packed as one list, without regard to submeshes. Its width follows
    // the largest index: if that is 999, each index takes 10 bits instead of 16.
    const std::vector<uint8_t>& indexBytes = mesh.GetIndexBuffer();
    std::vector<uint16_t> indices(indexBytes.size() / 2);
    if (!indices.empty()) std::memcpy(indices.data(), indexBytes.data(), indices.size() * 2);
    m_Triangles.PackIndices(indices.data(), uint32_t(indices.size()));

    const bool hasUV = hasData && data->HasChannel(kVertexChannelUV);
    const bool hasUV2 = hasData && data->HasChannel(kVertexChannelUV2);
    // Both sets go into one vector, all of UV first and then all of UV2, and so share one range
    // and width. The resulting 4 floats per vertex are the sign by which Decompress recognises the
    // second set.
    if (hasUV && hasUV2) {
        std::vector<Vector2f> both(size_t(n) * 2);
        StrideIterator<Vector2f> uv = data->MakeStrideIterator<Vector2f>(kVertexChannelUV);
        StrideIterator<Vector2f> uv2 = data->MakeStrideIterator<Vector2f>(kVertexChannelUV2);
        for (uint32_t v = 0; v < n; ++v) {
            both[v] = uv[v];
            both[n + v] = uv2[v];
        }
        m_UV.PackFloats(reinterpret_cast<const float*>(both.data()), 2, 8, int(2 * n), GetUVBits(level), true);
    } else if (hasUV) {
        m_UV.PackFloats(reinterpret_cast<const float*>(data->GetChannelPointer(kVertexChannelUV)), 2,
                        int(data->GetChannelStride(kVertexChannelUV)), int(n), GetUVBits(level), true);
    } else if (hasUV2) {
        // UV2 alone would give 2 floats per vertex, which Decompress would take for the first set.
        ErrorString(
            "Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs will be "
            "dropped.");
    }

    // Only x and y are stored, plus one bit for the sign of z; z itself follows from unit length.
    // (0.6, 0, 0.8) keeps 0.6, 0 and a 1, and z returns as sqrt(1 - 0.36) = 0.8, apart from
    // packing error.
    if (hasData && data->HasChannel(kVertexChannelNormal)) {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<uint32_t> signs(n);
        StrideIterator<Vector3f> normals = data->MakeStrideIterator<Vector3f>(kVertexChannelNormal);
        for (uint32_t v = 0; v < n; ++v) {
            xy[2 * v] = normals[v].x;
            xy[2 * v + 1] = normals[v].y;
            signs[v] = normals[v].z > 0.0f ? 1 : 0;
        }
        m_Normals.PackFloats(xy.data(), 2, 8, int(n), GetNormalBits(level), false);
        m_NormalSigns.PackInts(signs.data(), n);
    }
    // Packed like normals, but with two sign bits per vertex, z first and then w. The size of w is
    // not kept: it comes back as 1 or -1.
    if (hasData && data->HasChannel(kVertexChannelTangent)) {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<uint32_t> signs(size_t(n) * 2);
        StrideIterator<Vector4f> tangents = data->MakeStrideIterator<Vector4f>(kVertexChannelTangent);
        for (uint32_t v = 0; v < n; ++v) {
            xy[2 * v] = tangents[v].x;
            xy[2 * v + 1] = tangents[v].y;
            signs[2 * v] = tangents[v].z > 0.0f ? 1 : 0;
            signs[2 * v + 1] = tangents[v].w > 0.0f ? 1 : 0;
        }
        m_Tangents.PackFloats(xy.data(), 2, 8, int(n), GetNormalBits(level), false);
        m_TangentSigns.PackInts(signs.data(), 2 * n);
    }
    if (hasData && data->HasChannel(kVertexChannelColor)) {
        std::vector<uint32_t> colors(n);
        StrideIterator<ColorRGBA32> in = data->MakeStrideIterator<ColorRGBA32>(kVertexChannelColor);
        // Each colour is packed as one 32-bit integer, so the width depends on the largest of
        // these numbers, not on single components.
        for (uint32_t v = 0; v < n; ++v) colors[v] = in[v].GetUInt32();
        m_Colors.PackInts(colors.data(), n);
    }

    // Skin is a stream of varying length per vertex, with weights in units of 1/31. A vertex ends
    // when its weights reach 31 or after its third weight, so no per-vertex count is stored; the
    // decoder depends on exactly these two endings.
    const DynamicArray<BoneInfluence>& skin = mesh.GetSkin();
    if (!skin.empty()) {
        std::vector<uint32_t> weights, bones;
        for (const BoneInfluence& influence : skin) {
            // h is the last slot with a weight other than 0. Zero weights in slots before it are
            // still stored, to keep the later ones in their places.
            int h = 0;
            for (int j = 1; j < 4; ++j)
                if (influence.weight[j] != 0.0f) h = j;
            uint32_t sum = 0;
            for (int j = 0; j < 3 && j <= h && sum <= 30; ++j) {
                const float scaled = influence.weight[j] * 31.0f;
                // Weights outside 0..1 (or not numbers) from a damaged mesh still give a code of 0..31.
                const uint32_t q = !(scaled > 0.0f) ? 0 : scaled >= 31.0f ? 31 : uint32_t(scaled);
                weights.push_back(q);
                bones.push_back(uint32_t(influence.boneIndex[j]));
                sum += q;
            }
            // Weights 0.4, 0.3, 0.2, 0.1 are stored as 12, 9 and 6 with four bones; the missing 4
            // of 31 belongs to the fourth.
            if (h == 3 && sum <= 30) {
                bones.push_back(uint32_t(influence.boneIndex[3]));  // its weight is implied
            } else if (h <= 2 && sum <= 30) {
                // Truncation loses a little, and without this the decoder would read on into the
                // next vertex. Two weights of 0.5 become 15 and 15, then 15 and 16. A vertex whose
                // weights are all 0 ends up with 31 on its first bone.
                weights.back() += 31 - sum;  // the stored weights add up to exactly 31
            }
        }
        m_Weights.PackInts(weights.data(), uint32_t(weights.size()));
        m_BoneIndices.PackInts(bones.data(), uint32_t(bones.size()));
    }
}

// Returns false for data it refuses. The consistency, item and vertex limits are checked before
// the mesh is changed; the test for missing vertex bytes comes after the indices have been
// replaced.
bool CompressedMesh::Decompress(Morva::Mesh& mesh) const {
    const PackedBitVector* ints[] = {&m_Weights,     &m_NormalSigns, &m_TangentSigns,
                                     &m_BoneIndices, &m_Triangles,   &m_Colors};
    const PackedBitVectorWithRange* floats[] = {&m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_Tangents};
    for (const PackedBitVector* v : ints)
        if (!v->IsConsistent() || v->m_NumItems > kMaxPackedItems) return false;
    for (const PackedBitVectorWithRange* v : floats)
        if (!v->IsConsistent() || v->m_NumItems > kMaxPackedItems) return false;
    const uint32_t n = m_Vertices.m_NumItems / 3;
    if (n > kMaxDecompressedVertices) return false;

    std::vector<uint8_t>& indexBuffer = mesh.GetIndexBuffer();
    indexBuffer.assign(size_t(m_Triangles.m_NumItems) * 2, 0);
    if (m_Triangles.m_NumItems != 0) {
        std::vector<uint16_t> indices(m_Triangles.m_NumItems);
        m_Triangles.UnpackIndices(indices.data());
        std::memcpy(indexBuffer.data(), indices.data(), indices.size() * 2);
    }

    // Channels are inferred from what was stored. With 100 vertices, 200 UV floats mean one set
    // and 400 mean two.
    uint32_t mask = 0;
    if (m_Vertices.m_NumItems != 0) mask |= kVertexChannelMaskPosition;
    if (m_Normals.m_NumItems != 0) mask |= kVertexChannelMaskNormal;
    if (m_UV.m_NumItems != 0) mask |= kVertexChannelMaskUV;
    if (m_UV.m_NumItems != 0 && m_UV.m_NumItems == 4 * n) mask |= kVertexChannelMaskUV2;
    if (m_Tangents.m_NumItems != 0) mask |= kVertexChannelMaskTangent;
    if (m_Colors.m_NumItems != 0) mask |= kVertexChannelMaskColor;
    // Rebuilt as floats; the mesh converts to its device layout when it is prepared.
    mesh.ResizeVertices(n, mask, mesh.GetStreamsLayout(), VertexData::FloatChannelLayout);
    VertexData& data = mesh.GetVertexData();
    // The channels below are written directly into this buffer, so there is nothing to fill
    // without it.
    if (n != 0 && data.GetDataPtr() == nullptr) return false;

    auto channel = [&](int c) { return reinterpret_cast<float*>(data.GetChannelPointer(c)); };
    auto stride = [&](int c) { return int(data.GetChannelStride(c)); };
    if (data.HasChannel(kVertexChannelPosition))
        m_Vertices.UnpackFloats(channel(kVertexChannelPosition), 3, stride(kVertexChannelPosition), 0, int(n));
    if (data.HasChannel(kVertexChannelUV)) {
        m_UV.UnpackFloats(channel(kVertexChannelUV), 2, stride(kVertexChannelUV), 0, int(n));
        // UV2 starts after the 2n floats of the first set: with 100 vertices, at item 200.
        if (data.HasChannel(kVertexChannelUV2))
            m_UV.UnpackFloats(channel(kVertexChannelUV2), 2, stride(kVertexChannelUV2), int(2 * n), int(n));
    }
    if (m_BindPoses.m_NumItems != 0) {
        DynamicArray<Matrix4x4f>& bindPose = mesh.GetBindPose();
        bindPose.clear();
        // One matrix is 16 floats, or 64 bytes; leftover items that do not fill a matrix are
        // ignored.
        bindPose.resize(m_BindPoses.m_NumItems / 16, Matrix4x4f());
        if (!bindPose.empty()) m_BindPoses.UnpackFloats(bindPose.data()->GetPtr(), 16, 64, 0, -1);
    }

    auto rebuild = [](float x, float y, bool positive, float& z) {
        // Quantised x and y can lie slightly outside the unit circle, where no real z exists. The
        // vector is then scaled back onto the circle with z = 0: (0.8, 0.61) has length 1.006 and
        // becomes about (0.795, 0.606, 0).
        const float d = 1.0f - x * x - y * y;
        if (d >= 0.0f) {
            z = std::sqrt(d);
        } else {
            const float length = std::sqrt(x * x + y * y);
            x /= length;
            y /= length;
            z = 0.0f;
        }
        if (!positive) z = -z;
        return Vector3f(x, y, z);
    };
    if (data.HasChannel(kVertexChannelNormal)) {
        std::vector<float> xy(m_Normals.m_NumItems);
        m_Normals.UnpackFloats(xy.data(), 1, 4, 0, -1);
        std::vector<uint32_t> signs(m_NormalSigns.m_NumItems);
        m_NormalSigns.UnpackInts(signs.data());
        StrideIterator<Vector3f> out = data.MakeStrideIterator<Vector3f>(kVertexChannelNormal);
        // The vectors carry independent counts, so the smaller one limits the loop; a missing sign
        // counts as positive.
        const uint32_t count = std::min<uint32_t>(m_Normals.m_NumItems / 2, n);
        for (uint32_t j = 0; j < count; ++j) {
            float z = 0.0f;
            const bool positive = j < signs.size() ? signs[j] != 0 : true;
            out[j] = rebuild(xy[2 * j], xy[2 * j + 1], positive, z);
        }
    }
    if (data.HasChannel(kVertexChannelTangent)) {
        std::vector<float> xy(m_Tangents.m_NumItems);
        m_Tangents.UnpackFloats(xy.data(), 1, 4, 0, -1);
        std::vector<uint32_t> signs(m_TangentSigns.m_NumItems);
        m_TangentSigns.UnpackInts(signs.data());
        StrideIterator<Vector4f> out = data.MakeStrideIterator<Vector4f>(kVertexChannelTangent);
        const uint32_t count = std::min<uint32_t>(m_Tangents.m_NumItems / 2, n);
        for (uint32_t j = 0; j < count; ++j) {
            float z = 0.0f;
            // Sign bits alternate between z and w, as Compress wrote them.
            const bool positive = 2 * size_t(j) < signs.size() ? signs[2 * j] != 0 : true;
            const bool wPositive = 2 * size_t(j) + 1 < signs.size() ? signs[2 * j + 1] != 0 : true;
            out[j] = Vector4f(rebuild(xy[2 * j], xy[2 * j + 1], positive, z), wPositive ? 1.0f : -1.0f);
        }
    }
    if (data.HasChannel(kVertexChannelColor)) {
        std::vector<uint32_t> colors(m_Colors.m_NumItems);
        m_Colors.UnpackInts(colors.data());
        StrideIterator<ColorRGBA32> out = data.MakeStrideIterator<ColorRGBA32>(kVertexChannelColor);
        const uint32_t count = std::min<uint32_t>(uint32_t(colors.size()), n);
        for (uint32_t v = 0; v < count; ++v) out[v] = ColorRGBA32::FromUInt32(colors[v]);
    }
    if (m_Weights.m_NumItems != 0) {
        std::vector<uint32_t> weights(m_Weights.m_NumItems), bones(m_BoneIndices.m_NumItems);
        m_Weights.UnpackInts(weights.data());
        m_BoneIndices.UnpackInts(bones.data());
        DynamicArray<BoneInfluence>& skin = mesh.GetSkin();
        skin.clear();
        // Default influences fill the array first, so vertices the stream does not reach keep zero
        // weights and bone 0.
        skin.resize(n, BoneInfluence());
        // v is the current vertex, k its influence slot, sum its weight so far in units of 1/31,
        // and bone the read position in the bone stream, which runs ahead of the weights by one
        // for each implied fourth influence.
        uint32_t v = 0, k = 0;
        uint64_t sum = 0;
        size_t bone = 0;
        // Stops at the end of either stream or of the vertices: damaged streams never reach outside.
        for (size_t w = 0; w < weights.size() && v < n && bone < bones.size(); ++w) {
            const uint32_t q = weights[w];
            skin[v].weight[k] = float(double(q) / 31.0);
            skin[v].boneIndex[k] = int32_t(bones[bone++]);
            sum += q;
            // The weights are complete, so the next one starts a new vertex: after 15 and 16 the
            // sum is 31 and slots 2 and 3 are cleared.
            if (sum >= 31) {
                for (uint32_t rest = k + 1; rest < 4; ++rest) {
                    skin[v].weight[rest] = 0.0f;
                    skin[v].boneIndex[rest] = 0;
                }
                ++v;
                k = sum = 0;
            } else if (k == 2) {
                // Three weights short of 31 mean a fourth influence with only its bone stored.
                // After 12, 9 and 6 the sum is 27, so it gets 4/31.
                if (bone >= bones.size()) break;
                skin[v].weight[3] = float(double(31 - uint32_t(sum)) / 31.0);
                skin[v].boneIndex[3] = int32_t(bones[bone++]);
                ++v;
                k = sum = 0;
            } else {
                ++k;
            }
        }
    }
    return true;
}

// The order of the vectors is part of the stored layout, so moving a line changes how existing
// data is read.
template <class TransferFunction>
void CompressedMesh::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Vertices, "m_Vertices");
    transfer.Transfer(m_UV, "m_UV");
    transfer.Transfer(m_BindPoses, "m_BindPoses");
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_Tangents, "m_Tangents");
    transfer.Transfer(m_Weights, "m_Weights");
    transfer.Transfer(m_NormalSigns, "m_NormalSigns");
    transfer.Transfer(m_TangentSigns, "m_TangentSigns");
    transfer.Transfer(m_BoneIndices, "m_BoneIndices");
    transfer.Transfer(m_Triangles, "m_Triangles");
    transfer.Transfer(m_Colors, "m_Colors");
}

// The template body is visible only in this source file, so other code can link only to the
// versions instantiated here. A further transfer type needs its own line.
template void CompressedMesh::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void CompressedMesh::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void CompressedMesh::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
template void CompressedMesh::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
