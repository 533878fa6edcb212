#pragma once
// Mesh compression: bit-packed vectors (integers with the fewest bits their largest value needs,
// floats quantised over their range), the compressed form of a mesh's vertices, indices and skin,
// and the quaternion and key-time packings that compressed animation curves use.

#include <cstdint>
#include <vector>

namespace Morva {
class Mesh;
}
struct Quaternionf;

// Integers, value i at bits [i x m_BitSize, (i + 1) x m_BitSize), least significant bit first.
struct PackedBitVector {
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    void PackInts(const uint32_t* values, uint32_t count);
    void PackIndices(const uint16_t* values, uint32_t count);
    // Writes m_NumItems values (out must hold them); reads never pass the stored bytes.
    void UnpackInts(uint32_t* out) const;
    void UnpackIndices(uint16_t* out) const;
    // The stored bit size is 0..32 and the bytes hold exactly what the count and bit size need.
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Floats quantised over [m_Start, m_Start + m_Range].
struct PackedBitVectorWithRange {
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    // Packs chunkCount x itemsPerChunk floats read chunk by chunk (chunks chunkStride bytes apart);
    // adjust adds ceil(log2(range)) bits (texture coordinates).
    void PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize, bool adjust);
    // Writes chunkCount x itemsPerChunk floats from packed item `first`; -1 = m_NumItems / itemsPerChunk
    // chunks. Never reads past the stored bytes: items beyond them are not written.
    void UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, int first, int chunkCount) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Quaternions in 32 bits each: a 3-bit code naming the largest component (and its sign), then the
// other three components (9 bits for the one after the largest, 10 for the others).
struct PackedQuaternionVector {
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    void PackQuats(const Quaternionf* quaternions, uint32_t count);
    void UnpackQuats(Quaternionf* out) const;
};

// Key times in hundredths of a second from min(0, earliest), as differences.
void PackKeyTimes(const float* times, uint32_t count, PackedBitVector& out);
void UnpackKeyTimes(const PackedBitVector& packed, std::vector<float>& times);

// Bits per quantised float by compression level (0 outside 1..3).
int GetPositionBits(int level);
int GetUVBits(int level);
int GetNormalBits(int level);

class CompressedMesh {
  public:
    PackedBitVectorWithRange m_Vertices;
    PackedBitVectorWithRange m_UV;
    PackedBitVectorWithRange m_BindPoses;
    PackedBitVectorWithRange m_Normals;
    PackedBitVectorWithRange m_Tangents;
    PackedBitVector m_Weights;
    PackedBitVector m_NormalSigns;
    PackedBitVector m_TangentSigns;
    PackedBitVector m_BoneIndices;
    PackedBitVector m_Triangles;
    PackedBitVector m_Colors;

    void Compress(Morva::Mesh& mesh, int level);
    // False (nothing written to the mesh's arrays beyond what was rebuilt) when the stored vectors
    // cannot describe a mesh: inconsistent sizes, too many items, or a vertex count above 65536.
    bool Decompress(Morva::Mesh& mesh) const;
    bool IsEmpty() const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
