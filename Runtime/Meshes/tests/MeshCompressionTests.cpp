/*
 * Packs integers, floats, quaternions and whole meshes into bit vectors and checks both the stored
 * codes and the values that come back. The first tests drive the vectors directly. The later ones
 * compress a quad, look into the vectors of the CompressedMesh through Unpack and decompress into
 * a new mesh. The last test copies one intact CompressedMesh per case, damages the copy and checks
 * that Decompress either refuses it or keeps the skin within the vertex count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshCompression.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"

namespace {

// The output is sized from the item count, not from the bytes, so vectors with a bit size of 0
// still give back their zeros and an empty vector gives an empty result.
std::vector<uint32_t> Unpack(const PackedBitVector& v) {
    std::vector<uint32_t> out(v.m_NumItems);
    v.UnpackInts(out.data());
    return out;
}

TEST(PackedBitVector, IntegerPackingTable) {
    struct Case {
        std::vector<uint32_t> values;
        uint8_t bits;
        std::vector<uint8_t> bytes;
    };
    // The bit size is the smallest that holds the largest value, and 0 when all values are zero.
    // Items fill each byte from the low bits up: 0, 1, 2, 3 in 2 bits are 0 + (1 << 2) + (2 << 4)
    // + (3 << 6) = 0xE4.
    const Case cases[] = {
        {{0, 1, 2, 3}, 2, {0xE4}},
        {{5}, 3, {0x05}},
        {{}, 0, {}},
        {{0, 0, 0}, 0, {}},
        {{7, 0, 5}, 3, {0x47, 0x01}},  // the third value crosses into the second byte
        {{0xFFFFFFFFu, 1}, 32, {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PackedBitVector v;
        v.PackInts(c.values.data(), uint32_t(c.values.size()));
        EXPECT_EQ(v.m_BitSize, c.bits);
        EXPECT_EQ(v.m_Data, c.bytes);
        EXPECT_EQ(Unpack(v), c.values);
        EXPECT_TRUE(v.IsConsistent());
    }
    // Index packing picks its width from the largest value too: 65535 needs all 16 bits, 255 only
    // 8.
    const uint16_t wide[2] = {65535, 3};
    const uint16_t narrow[2] = {255, 0};
    PackedBitVector a, b;
    a.PackIndices(wide, 2);
    b.PackIndices(narrow, 2);
    EXPECT_EQ(a.m_BitSize, 16);
    EXPECT_EQ(b.m_BitSize, 8);
    uint16_t back[2];
    a.UnpackIndices(back);
    EXPECT_EQ(back[0], 65535);
}

TEST(PackedBitVector, FloatRangesAndAdjustedBits) {
    // Equal values have a range of zero, so there is nothing to scale by: the codes must all be 0
    // and each value must decode to the start, 2.5.
    const float same[4] = {2.5f, 2.5f, 2.5f, 2.5f};
    PackedBitVectorWithRange flat;
    flat.PackFloats(same, 1, 4, 4, 16, false);
    float out[4] = {};
    flat.UnpackFloats(out, 1, 4, 0, -1);
    for (float f : out) EXPECT_EQ(f, 2.5f);
    for (uint8_t byte : flat.m_Data) EXPECT_EQ(byte, 0);

    // With adjusting on, the bit size follows log2 of the range so that the step stays about the
    // same: range 1 takes 10 bits, range 4 takes 10 + 2 and range 0.5 takes 10 - 1. Each gives a
    // step near 1/1024.
    struct Case {
        float range;
        int bits;
    };
    for (Case c : {Case{4.0f, 12}, Case{0.5f, 9}, Case{1.0f, 10}}) {
        const float uv[2] = {0.0f, c.range};
        PackedBitVectorWithRange v;
        // One chunk of two floats, 8 bytes apart from the next. The two values are the ends of the
        // range, so the second gets the highest code and must decode to the full range.
        v.PackFloats(uv, 2, 8, 1, GetUVBits(2), true);
        EXPECT_EQ(v.m_BitSize, c.bits) << c.range;
        float back[2];
        v.UnpackFloats(back, 2, 8, 0, -1);
        EXPECT_NEAR(back[1], c.range, 1e-5f);
    }
    // A range too small for any bit keeps the bit size at 0 and decodes the start, never NaN.
    const float tiny[2] = {1.0f, 1.0f + 1e-6f};
    PackedBitVectorWithRange t;
    t.PackFloats(tiny, 1, 4, 2, 8, true);
    EXPECT_EQ(t.m_BitSize, 0);
    float tb[2];
    t.UnpackFloats(tb, 1, 4, 0, -1);
    EXPECT_EQ(tb[1], 1.0f);
    // A level outside 1..3 stores no bits.
    EXPECT_EQ(GetPositionBits(4), 0);
}

TEST(PackedQuaternions, LargestComponentCode) {
    // The first two differ only in the sign of w. In the third all components have the same size,
    // so the one left out of the code must be rebuilt with the right sign and size.
    const Quaternionf quats[3] = {Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, -1),
                                  Quaternionf(0.5f, -0.5f, 0.5f, 0.5f)};
    PackedQuaternionVector v;
    v.PackQuats(quats, 3);
    // The low two bits hold the index of the largest component, which is not stored itself: 3 for
    // w. The next bit is its sign, clear here.
    EXPECT_EQ(v.m_Data[0] & 7, 3);
    // x (the component after w) in 9 bits: 255; y and z in 10 bits: 511.
    const uint32_t word =
        uint32_t(v.m_Data[0]) | uint32_t(v.m_Data[1]) << 8 | uint32_t(v.m_Data[2]) << 16 | uint32_t(v.m_Data[3]) << 24;
    // A zero component lies in the middle of its code range: half of 511 is 255.5, stored as 255,
    // and half of 1023 is 511.5, stored as 511.
    EXPECT_EQ((word >> 3) & 0x1FF, 255u);
    EXPECT_EQ((word >> 12) & 0x3FF, 511u);
    EXPECT_EQ((word >> 22) & 0x3FF, 511u);
    // One quaternion takes 3 + 9 + 10 + 10 = 32 bits, so the second starts at byte 4. Its w is
    // negative, which sets the sign bit: 3 + 4 = 7.
    EXPECT_EQ(v.m_Data[4] & 7, 7);
    Quaternionf back[3];
    v.UnpackQuats(back);
    EXPECT_NEAR(back[0].w, 1.0f, 1e-2f);
    EXPECT_LT(back[1].w, 0.0f);
    EXPECT_NEAR(back[2].x, 0.5f, 1e-2f);
    EXPECT_NEAR(back[2].y, -0.5f, 1e-2f);

    const float times[3] = {-0.5f, 0.0f, 1.25f};
    PackedBitVector packed;
    PackKeyTimes(times, 3, packed);
    std::vector<float> unpacked;
    UnpackKeyTimes(packed, unpacked);
    ASSERT_EQ(unpacked.size(), 3u);
    // Only the span is compared, 1.25 - (-0.5) = 1.75, so a common shift of all the times would
    // not fail here.
    EXPECT_NEAR(unpacked[2] - unpacked[0], 1.75f, 1e-5f);
}

// Gives all four vertices the same influence. The caller destroys the mesh.
Morva::Mesh* SkinnedQuad(const BoneInfluence& influence) {
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    mesh->GetSkin().resize(4, influence);
    return mesh;
}

TEST(MeshCompression, SkinWeightCoding) {
    struct Case {
        BoneInfluence in;
        std::vector<uint32_t> weights;
        std::vector<uint32_t> bones;
        float decoded[4];
        int decodedBones[4];
    };
    // Weights are stored in 31sts and a vertex ends once its codes add up to 31: 15 + 16 ends
    // after two weights and two bones. If three codes stay below 31, the fourth weight is not
    // stored but derived, as in 31 - (12 + 9 + 6) = 4, and all four bones are stored. Bones
    // without a weight come back as 0, and an all-zero influence comes back fully on its first
    // bone.
    const Case cases[] = {
        {{{0.5f, 0.5f, 0, 0}, {3, 4, 5, 6}}, {15, 16}, {3, 4}, {15 / 31.f, 16 / 31.f, 0, 0}, {3, 4, 0, 0}},
        {{{0.4f, 0.3f, 0.2f, 0.1f}, {3, 4, 5, 6}},
         {12, 9, 6},
         {3, 4, 5, 6},
         {12 / 31.f, 9 / 31.f, 6 / 31.f, 4 / 31.f},
         {3, 4, 5, 6}},
        {{{1, 0, 0, 0}, {3, 4, 5, 6}}, {31}, {3}, {1, 0, 0, 0}, {3, 0, 0, 0}},
        {{{0, 0, 0, 0}, {3, 4, 5, 6}}, {31}, {3}, {1, 0, 0, 0}, {3, 0, 0, 0}},
        // A damaged skin's weight far above 1 still codes as 31 (found by the mesh fuzz target).
        {{{4e8f, 0, 0, 0}, {3, 4, 5, 6}}, {31}, {3}, {1, 0, 0, 0}, {3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Morva::Mesh* mesh = SkinnedQuad(c.in);
        CompressedMesh compressed;
        compressed.Compress(*mesh, 2);
        std::vector<uint32_t> w = Unpack(compressed.m_Weights), b = Unpack(compressed.m_BoneIndices);
        // The vectors hold the codes of all four vertices in a row. Comparing the front checks the
        // first vertex; the decoding loop below checks every vertex.
        EXPECT_EQ(std::vector<uint32_t>(w.begin(), w.begin() + c.weights.size()), c.weights);
        EXPECT_EQ(std::vector<uint32_t>(b.begin(), b.begin() + c.bones.size()), c.bones);
        Morva::Mesh* rebuilt = meshtest::NewMesh();
        ASSERT_TRUE(compressed.Decompress(*rebuilt));
        ASSERT_EQ(rebuilt->GetSkin().size(), 4u);
        for (int v = 0; v < 4; ++v)
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(rebuilt->GetSkin()[v].weight[k], c.decoded[k], 1e-6f);
                EXPECT_EQ(rebuilt->GetSkin()[v].boneIndex[k], c.decodedBones[k]);
            }
        DestroySingleObject(rebuilt);
        DestroySingleObject(mesh);
    }
}

TEST(MeshCompression, NormalSignsAndUVSets) {
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    const Vector3f normals[4] = {{0, 0, -1}, {0, 0, 1}, {0.6f, 0.8f, 0}, {0, 0, 1}};
    const Vector2f uv2[4] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}};
    mesh->SetNormals(normals, 4);
    mesh->SetUV(1, uv2, 4);
    CompressedMesh compressed;
    compressed.Compress(*mesh, 1);
    // The sign is 1 only where z is above zero; the third normal has z = 0 and stores 0. Decoding
    // rebuilds the length of z from x and y and takes its direction from this bit.
    EXPECT_EQ(Unpack(compressed.m_NormalSigns), (std::vector<uint32_t>{0, 1, 0, 1}));
    // Both sets go into one vector: 4 vertices * 2 coordinates * 2 sets.
    EXPECT_EQ(compressed.m_UV.m_NumItems, 16u);
    Morva::Mesh* rebuilt = meshtest::NewMesh();
    ASSERT_TRUE(compressed.Decompress(*rebuilt));
    StrideIterator<Vector3f> n = rebuilt->GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    EXPECT_NEAR(n[0].z, -1.0f, 1e-3f);
    EXPECT_NEAR(n[1].z, 1.0f, 1e-3f);
    StrideIterator<Vector2f> u2 = rebuilt->GetVertexData().MakeStrideIterator<Vector2f>(kVertexChannelUV2);
    ASSERT_FALSE(u2.IsNull());
    EXPECT_NEAR(u2[3].x, 5.0f, 1e-3f);
    DestroySingleObject(rebuilt);

    // Only a second set: reported and dropped.
    meshtest::LogCapture log;
    // Clearing the first set leaves the mesh with the second one alone.
    mesh->SetUV(0, nullptr, 0);
    CompressedMesh second;
    second.Compress(*mesh, 1);
    EXPECT_TRUE(log.Contains("only have a UV1 channel but no UV0 channel"));
    EXPECT_EQ(second.m_UV.m_NumItems, 0u);
    DestroySingleObject(mesh);
}

TEST(MeshCompression, DisagreeingVectorsStayInside) {
    Morva::Mesh* mesh = SkinnedQuad(BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f}, {1, 2, 3, 4}});
    CompressedMesh good;
    good.Compress(*mesh, 2);
    // The accepted column is what Decompress must return: false when the data cannot be unpacked
    // at all, true when an item count merely disagrees with the vertex count and the surplus or
    // the gap can be passed over.
    struct Case {
        const char* name;
        void (*damage)(CompressedMesh&);
        bool accepted;
    };
    const Case cases[] = {
        {"bit size above 32", [](CompressedMesh& c) { c.m_Weights.m_BitSize = 40; }, false},
        {"data shorter than the items need", [](CompressedMesh& c) { c.m_Vertices.m_Data.resize(3); }, false},
        {"count without bytes", [](CompressedMesh& c) { c.m_Triangles.m_NumItems = 1u << 30; }, false},
        {"vertex count above 65536",
         [](CompressedMesh& c) {
             // A bit size of 0 needs no data, so the vector agrees with itself and only the limit
             // of 65536 vertices can reject these 70000.
             c.m_Vertices.m_NumItems = 3 * 70000;
             c.m_Vertices.m_BitSize = 0;
             c.m_Vertices.m_Data.clear();
         },
         false},
        {"fewer signs than normals",
         [](CompressedMesh& c) {
             uint32_t one = 1;
             c.m_NormalSigns.PackInts(&one, 1);
         },
         true},
        {"more weights than the skin holds",
         [](CompressedMesh& c) {
             // A hundred codes of 1 never bring a vertex to 31 early, so at three codes each they
             // would fill far more than the four skin entries.
             std::vector<uint32_t> w(100, 1);
             c.m_Weights.PackInts(w.data(), 100);
         },
         true},
        {"weights ending inside a vertex",
         [](CompressedMesh& c) {
             // 3 + 4 = 7 is below 31, so the first vertex still waits for a third weight when the
             // codes run out.
             uint32_t w[2] = {3, 4};
             c.m_Weights.PackInts(w, 2);
         },
         true},
        {"more normals than vertices",
         [](CompressedMesh& c) {
             // 200 floats make 100 normals of two components for a mesh of four vertices.
             std::vector<float> xy(200, 0.5f);
             c.m_Normals.PackFloats(xy.data(), 2, 8, 100, 8, false);
         },
         true},
    };
    for (const Case& c : cases) {
        CompressedMesh damaged = good;
        c.damage(damaged);
        Morva::Mesh* rebuilt = meshtest::NewMesh();
        EXPECT_EQ(damaged.Decompress(*rebuilt), c.accepted) << c.name;
        // Checked for refused data as well: a failed Decompress must not leave more skin entries
        // than vertices.
        EXPECT_LE(rebuilt->GetSkin().size(), size_t(rebuilt->GetVertexCount())) << c.name;
        DestroySingleObject(rebuilt);
    }
    DestroySingleObject(mesh);
}

}  // namespace
