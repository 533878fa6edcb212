/*
 * Checks the CPU deformation of skinned meshes, which takes source vertices through blend shapes
 * and then bone matrices into a separate output stream, along with blend shape lookups and smooth
 * normals. A SkinMeshInfo describes one job: the counts are set first, Allocate then provides room
 * for matrices and weights, these are filled in, and DeformSkinnedMesh runs last. Expected values
 * are worked out by hand or by a direct matrix sum, and the packed and strided kernels are also
 * compared with each other bit by bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Meshes/BlendShapeData.h"
#include "Runtime/Meshes/SkinMeshInfo.h"

namespace {

// Packed position/normal/tangent vertices (40 bytes) or a wider stride with room to spare.
struct SkinFixture {
    // In bytes, while the buffers below hold floats; this is why the stride is divided by 4
    // wherever it is used as an index.
    int stride;
    int count;
    // The output is sized from the source in the constructor, so the source has to be declared
    // first. Its filler value of -7 shows later which floats were never written.
    std::vector<float> source, output;
    std::vector<unsigned char> skin;
    // Holds raw pointers into the vectors above, so a fixture must not be copied. The skin pointer
    // is left to the test, because that vector still grows and may move.
    SkinMeshInfo info{};

    SkinFixture(int strideBytes, int vertexCount)
        : stride(strideBytes),
          count(vertexCount),
          source(size_t(strideBytes / 4 * vertexCount)),
          output(source.size(), -7.0f) {
        info.sourceVertices = source.data();
        info.outputVertices = output.data();
        info.sourceStride = info.outputStride = stride;
        info.vertexCount = count;
        // Position, normal and tangent follow each other: three floats each for the first two,
        // then four for the tangent, ending at byte 40. The offsets are also set for shorter
        // strides, where the channels must stay switched off.
        info.normalOffset = 12;
        info.tangentOffset = 24;
    }
    // Frees the block that Allocate made; the streams belong to the vectors.
    ~SkinFixture() { info.Release(); }
    // Multiplies before dividing to get a float index: vertex 2 at a stride of 20 bytes starts at
    // float 10.
    float* Src(int v) { return source.data() + size_t(v) * stride / 4; }
    float* Out(int v) { return output.data() + size_t(v) * stride / 4; }
    // Writes at most one vertex's worth of the values.
    void Set(int v, std::initializer_list<float> values) {
        // With a stride of 24 only the first six of ten given values are stored, so one value list
        // serves all channel layouts without running into the next vertex.
        const size_t n = std::min(values.size(), size_t(stride / 4));
        std::copy(values.begin(), values.begin() + n, Src(v));
    }
};

Matrix4x4f Translation(float x, float y, float z) {
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// Appends one 16 byte record in which both weights come before both bone indices. Growing the
// vector can move its data, so a pointer to it may be taken only after the last call.
void PutInfluence2(std::vector<unsigned char>& skin, float w0, float w1, int32_t i0, int32_t i1) {
    const float w[2] = {w0, w1};
    const int32_t idx[2] = {i0, i1};
    const size_t at = skin.size();
    skin.resize(at + 16);
    std::memcpy(skin.data() + at, w, 8);
    std::memcpy(skin.data() + at + 8, idx, 8);
}

TEST(SkinDeformation, NoBonesNoShapesCopiesTheSourceUnchanged) {
    SkinFixture f(12, 3);
    for (size_t i = 0; i < f.source.size(); ++i) f.source[i] = float(i) * 0.5f;
    // Works without Allocate, since a job with no bones and no shapes needs neither matrices nor
    // weights.
    DeformSkinnedMesh(f.info);
    EXPECT_EQ(f.source, f.output);
}

TEST(SkinDeformation, TwoBoneVertexMovesByTheWeightedTranslations) {
    // Packed (vector kernel) and padded (strided kernel) streams give the same result.
    for (int stride : {12, 20}) {
        SkinFixture f(stride, 1);
        f.Set(0, {0, 0, 0});
        PutInfluence2(f.skin, 0.25f, 0.75f, 0, 1);
        // Taken after the record was appended, when the vector no longer moves.
        f.info.skin = f.skin.data();
        f.info.bonesPerVertex = 2;
        f.info.boneCount = 2;
        // Both counts must be set by now, because they determine the size of the block the
        // matrices are written into.
        ASSERT_TRUE(f.info.Allocate());
        f.info.poseMatrices[0] = Translation(4, 0, 0);
        f.info.poseMatrices[1] = Translation(0, 4, 0);
        DeformSkinnedMesh(f.info);
        // A quarter of the move by 4 along x gives 1, and three quarters of the move by 4 along y
        // gives 3.
        EXPECT_FLOAT_EQ(f.Out(0)[0], 1.0f) << stride;
        EXPECT_FLOAT_EQ(f.Out(0)[1], 3.0f) << stride;
        EXPECT_FLOAT_EQ(f.Out(0)[2], 0.0f) << stride;
        if (stride == 20) {
            EXPECT_EQ(f.Out(0)[3], -7.0f) << "bytes past the vertex stay untouched";
        }
    }
}

// A matrix takes 64 bytes, so with three bones the weights begin at byte 192 of the block. Both
// pointers lead into the same memory, and releasing it once is enough.
TEST(SkinDeformation, AllocatePlacesWeightsAfterTheMatricesInOneAlignedBlock) {
    SkinMeshInfo info{};
    info.boneCount = 3;
    info.blendShapeCount = 2;
    ASSERT_TRUE(info.Allocate());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(info.block) % 64, 0u);
    EXPECT_EQ(static_cast<void*>(info.poseMatrices), info.block);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(info.blendShapeWeights),
              static_cast<unsigned char*>(info.block) + 3 * 64);
    info.Release();
    EXPECT_EQ(info.block, nullptr);
    // With nothing to store, success comes with a null block, so a null pointer alone does not
    // mean failure.
    SkinMeshInfo empty{};
    ASSERT_TRUE(empty.Allocate());
    EXPECT_EQ(empty.block, nullptr);
}

// Every bones-per-vertex and channel layout, packed and strided, against a direct evaluation.
TEST(SkinDeformation, KernelsMatchTheWeightedMatrixSumForEveryLayout) {
    const Matrix4x4f bones[3] = {Translation(1, 2, 3), Translation(-2, 0, 5), Translation(0, 0, 0)};
    // Translations leave directions unchanged, so normals and tangents need this rotation to show
    // whether they are transformed at all. It takes (1, 0, 0) to (0, 1, 0).
    Matrix4x4f rotated;
    rotated.SetIdentity();
    rotated.Get(0, 0) = 0;
    rotated.Get(1, 0) = 1;
    rotated.Get(0, 1) = -1;
    rotated.Get(1, 1) = 0;  // quarter turn about z
    for (int bonesPerVertex : {1, 2, 4}) {
        for (int channels = 0; channels < 3; ++channels) {
            for (bool padded : {false, true}) {
                // Adding normals raises the packed size from 12 to 24 bytes, and the four float
                // tangent brings it to 40. The padded stride of 48 is larger than each of them and
                // so leaves a gap after the vertex.
                const int packed = channels == 0 ? 12 : (channels == 1 ? 24 : 40);
                SkinFixture f(padded ? 48 : packed, 4);
                f.info.bonesPerVertex = bonesPerVertex;
                f.info.skinNormals = channels >= 1;
                f.info.skinTangents = channels == 2;
                f.info.boneCount = 4;
                ASSERT_TRUE(f.info.Allocate());
                for (int b = 0; b < 3; ++b) f.info.poseMatrices[b] = bones[b];
                f.info.poseMatrices[3] = rotated;
                for (int v = 0; v < 4; ++v) {
                    // The normal points along y and the tangent along x, with -1 as its fourth
                    // component, which must come through unchanged.
                    f.Set(v, {float(v), 1.0f, -float(v), 0, 1, 0, 1, 0, 0, -1});
                    if (bonesPerVertex == 1) {
                        // A single bone needs no weight, so the record is just a four byte index.
                        // Vertex 0 gets matrix 3, the rotation, and vertex 1 gets matrix 0.
                        const int32_t index = (v + 3) % 4;
                        const size_t at = f.skin.size();
                        f.skin.resize(at + 4);
                        std::memcpy(f.skin.data() + at, &index, 4);
                    } else {
                        // Equal weights of 1/2 or 1/4 are exact in binary and add up to one. The
                        // indices wrap around, so with two bones vertex 3 uses matrices 3 and 0.
                        std::vector<float> w(size_t(bonesPerVertex), 1.0f / bonesPerVertex);
                        std::vector<int32_t> idx(static_cast<size_t>(bonesPerVertex), 0);
                        for (int k = 0; k < bonesPerVertex; ++k) idx[size_t(k)] = (v + k) % 4;
                        const size_t at = f.skin.size();
                        // Eight bytes per influence: the weights are stored together first,
                        // followed by all the indices.
                        f.skin.resize(at + size_t(bonesPerVertex) * 8);
                        std::memcpy(f.skin.data() + at, w.data(), w.size() * 4);
                        std::memcpy(f.skin.data() + at + w.size() * 4, idx.data(), idx.size() * 4);
                    }
                }
                f.info.skin = f.skin.data();
                DeformSkinnedMesh(f.info);
                for (int v = 0; v < 4; ++v) {
                    // The reference blends the matrices first and transforms once. This equals the
                    // weighted sum of the separately transformed points, because the transform is
                    // linear in the matrix.
                    Matrix4x4f m;
                    m.SetZero();
                    if (bonesPerVertex == 1) {
                        m = f.info.poseMatrices[(v + 3) % 4];
                    } else {
                        for (int k = 0; k < bonesPerVertex; ++k)
                            for (int e = 0; e < 16; ++e)
                                m.m_Data[e] += f.info.poseMatrices[(v + k) % 4].m_Data[e] / float(bonesPerVertex);
                    }
                    const float* src = f.Src(v);
                    const float* out = f.Out(v);
                    const Vector3f p = m.MultiplyPoint3(Vector3f(src));
                    const char* what = padded ? "strided" : "packed";
                    EXPECT_NEAR(out[0], p.x, 1e-5f) << bonesPerVertex << channels << what;
                    EXPECT_NEAR(out[1], p.y, 1e-5f) << bonesPerVertex << channels << what;
                    EXPECT_NEAR(out[2], p.z, 1e-5f) << bonesPerVertex << channels << what;
                    if (channels >= 1) {
                        // Directions go through the 3x3 part only; using the point transform here
                        // would add the translation to them.
                        const Vector3f n = m.MultiplyVector3(Vector3f(src + 3));
                        EXPECT_NEAR(out[3], n.x, 1e-5f);
                        EXPECT_NEAR(out[4], n.y, 1e-5f);
                    } else if (padded) {
                        // Packed, the float after the position is the next vertex's (or past the stream).
                        EXPECT_EQ(out[3], -7.0f) << "no normal written";
                    }
                    if (channels == 2) {
                        const Vector3f t = m.MultiplyVector3(Vector3f(src + 6));
                        EXPECT_NEAR(out[6], t.x, 1e-5f);
                        EXPECT_NEAR(out[7], t.y, 1e-5f);
                        EXPECT_EQ(out[9], -1.0f) << "tangent w copied";
                    }
                }
            }
        }
    }
}

// The vector kernels stand in for the strided ones only with bit-equal results.
TEST(SkinDeformation, PackedAndStridedKernelsGiveTheSameBits) {
    for (int bonesPerVertex : {1, 2, 4}) {
        // Both hold the same 40 byte vertices, and the second has one spare float after each. The
        // stride is thus the only difference between the two runs.
        SkinFixture packed(40, 16), strided(44, 16);
        for (SkinFixture* f : {&packed, &strided}) {
            f->info.bonesPerVertex = bonesPerVertex;
            f->info.skinNormals = f->info.skinTangents = true;
            f->info.boneCount = 2;
            ASSERT_TRUE(f->info.Allocate());
            Matrix4x4f a;
            // A pose with rotation, uneven scale and values that binary floats cannot hold exactly
            // makes rounding differences likely to show.
            a.SetTRS(Vector3f(0.3f, -1.7f, 2.9f), Quaternionf(0.1f, 0.2f, 0.3f, 0.927f), Vector3f(1.1f, 0.9f, 1.3f));
            f->info.poseMatrices[0] = a;
            f->info.poseMatrices[1] = Translation(0.7f, 0.11f, -3.3f);
            for (int v = 0; v < 16; ++v) {
                f->Set(v, {0.37f * v, 1.3f - v, 0.01f * v * v, 0.6f, 0.8f, 0, 0, 0.6f, 0.8f, 1});
                // One bone uses only the first index, two use 0.3 and 0.7 with the bones swapped
                // on odd vertices, and four add two influences of weight zero that must not change
                // the result.
                const float w[4] = {0.3f, 0.7f, 0.0f, 0.0f};
                const int32_t idx[4] = {v % 2, 1 - v % 2, 0, 1};
                const size_t at = f->skin.size();
                if (bonesPerVertex == 1) {
                    f->skin.resize(at + 4);
                    std::memcpy(f->skin.data() + at, idx, 4);
                } else {
                    f->skin.resize(at + size_t(bonesPerVertex) * 8);
                    std::memcpy(f->skin.data() + at, w, size_t(bonesPerVertex) * 4);
                    std::memcpy(f->skin.data() + at + size_t(bonesPerVertex) * 4, idx, size_t(bonesPerVertex) * 4);
                }
            }
            f->info.skin = f->skin.data();
            DeformSkinnedMesh(f->info);
        }
        // The comparison is of bytes, so even 0 and -0 would count as different. It covers 40
        // bytes and leaves out the spare float of the wider stream.
        for (int v = 0; v < 16; ++v)
            EXPECT_EQ(0, std::memcmp(packed.Out(v), strided.Out(v), 40)) << bonesPerVertex << " bones, vertex " << v;
    }
}

struct ShapeFixture {
    BlendShapeData data;
    // Each given weight adds one shape to the channel and is the channel weight at which that
    // shape applies fully. The weights have to be passed in rising order for the bracketing to
    // work.
    ShapeFixture(std::initializer_list<float> fullWeights) {
        // One channel; shape k moves vertex 0 by (k + 1, 0, 0) and its normal by (0, k + 1, 0).
        int k = 0;
        for (float w : fullWeights) {
            BlendShapeVertex v;
            v.vertex = Vector3f(float(k + 1), 0, 0);
            v.normal = Vector3f(0, float(k + 1), 0);
            v.tangent = Vector3f(0, 0, float(k + 1));
            v.index = 0;
            data.vertices.push_back(v);
            MeshBlendShape shape;
            // Shapes refer to a range in the shared vertex list. Each has a single entry here, so
            // shape k starts at entry k.
            shape.firstVertex = uint32_t(k);
            shape.vertexCount = 1;
            shape.hasNormals = true;
            shape.hasTangents = true;
            data.shapes.push_back(shape);
            data.fullWeights.push_back(w);
            ++k;
        }
        // One channel spans all shapes as its frames, starting at shape 0, with the full weights
        // stored in the same order as the shapes.
        MeshBlendShapeChannel channel;
        channel.name = "smile";
        channel.frameIndex = 0;
        channel.frameCount = k;
        data.channels.push_back(channel);
    }
};

// Weight 25 is half of the first full weight 50 and gives 0.5 * 1. Weight 75 lies halfway between
// 50 and 100, so both shapes count half: 0.5 * 1 + 0.5 * 2 = 1.5.
TEST(SkinDeformation, ChannelWeightsBlendBetweenBracketingShapes) {
    struct Case {
        float weight;
        float expectedX;  // shape 0 adds 1 per unit, shape 1 adds 2
    } cases[] = {
        {25, 0.5f},         // below the first full weight: shape 0 at 0.5
        {75, 0.5f + 1.0f},  // halfway: each shape at 0.5
        {100, 2.0f},        // shape 1 fully
        {0.00005f, 0.0f},   // below the threshold: nothing
        {250, 2.0f},        // past the last shape: the last shape fully, nothing read beyond it
    };
    for (const Case& c : cases) {
        ShapeFixture shapes({50, 100});
        // The source is all zeros, so the output of vertex 0 is the shape offset itself. No shape
        // touches vertex 1.
        SkinFixture f(40, 2);
        f.info.blendShapes = &shapes.data;
        // Counts channels and not shapes: there is one weight here although the channel has two
        // shapes.
        f.info.blendShapeCount = 1;
        ASSERT_TRUE(f.info.Allocate());
        f.info.blendShapeWeights[0] = c.weight;
        DeformSkinnedMesh(f.info);
        EXPECT_NEAR(f.Out(0)[0], c.expectedX, 1e-6f) << c.weight;
        EXPECT_FLOAT_EQ(f.Out(1)[0], 0.0f) << "other vertices copied";
    }
}

TEST(SkinDeformation, ShapeNormalsAndTangentsFollowTheSkinnedChannels) {
    ShapeFixture shapes({100});
    // The last row shows that tangents depend on normals: with only the tangent channel enabled,
    // the shape's tangent offset is not applied.
    struct Case {
        bool normals, tangents;
        float ny, tz;
    } cases[] = {{false, false, 0, 0}, {true, false, 1, 0}, {true, true, 1, 1}, {false, true, 0, 0}};
    for (const Case& c : cases) {
        SkinFixture f(40, 1);
        f.info.skinNormals = c.normals;
        f.info.skinTangents = c.tangents;
        f.info.blendShapes = &shapes.data;
        f.info.blendShapeCount = 1;
        ASSERT_TRUE(f.info.Allocate());
        f.info.blendShapeWeights[0] = 100;
        f.Set(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
        DeformSkinnedMesh(f.info);
        EXPECT_FLOAT_EQ(f.Out(0)[0], 1.0f);
        // Float 4 is the y component of the normal and float 8 the z component of the tangent, the
        // ones this shape changes.
        EXPECT_FLOAT_EQ(f.Out(0)[4], c.ny) << c.normals << c.tangents;
        EXPECT_FLOAT_EQ(f.Out(0)[8], c.tz) << c.normals << c.tangents;
        EXPECT_FLOAT_EQ(f.Out(0)[9], 1.0f) << "tangent w unchanged";
    }
}

// The shape moves x from 0 to 1 and the bone then scales it to 3. In the opposite order the scale
// would act on 0 and the result would be 1.
TEST(SkinDeformation, BlendShapesApplyBeforeBones) {
    ShapeFixture shapes({100});
    SkinFixture f(12, 1);
    f.info.blendShapes = &shapes.data;
    f.info.blendShapeCount = 1;
    f.info.bonesPerVertex = 1;
    f.info.boneCount = 1;
    const int32_t bone = 0;
    // One bone per vertex means the skin stream is a plain index, so a single local integer serves
    // as the whole stream.
    f.info.skin = &bone;
    ASSERT_TRUE(f.info.Allocate());
    Matrix4x4f scale;
    scale.SetScale(Vector3f(3, 3, 3));
    f.info.poseMatrices[0] = scale;
    f.info.blendShapeWeights[0] = 100;
    DeformSkinnedMesh(f.info);
    EXPECT_FLOAT_EQ(f.Out(0)[0], 3.0f);
    EXPECT_EQ(f.source[0], 0.0f) << "the source stays untouched";
}

// Two channels share a name and a hash, and both lookups must return the first of them, index 1.
// Names are compared with case, and no match gives -1.
TEST(BlendShapeDataLookups, FindByNameHashAndIndex) {
    BlendShapeData data;
    for (const char* name : {"a", "b", "b"}) {
        MeshBlendShapeChannel channel;
        channel.name = name;
        // The hash is set by hand, so the lookup by hash can only succeed by comparing this stored
        // value, not by hashing the name again.
        channel.nameHash = uint32_t(name[0]) * 7;
        data.channels.push_back(channel);
    }
    EXPECT_EQ(data.FindChannelIndex("b"), 1);
    EXPECT_EQ(data.FindChannelIndex("B"), -1);
    EXPECT_EQ(data.FindChannelIndexByHash(uint32_t('b') * 7), 1);
    EXPECT_EQ(data.FindChannelIndexByHash(1), -1);
    EXPECT_EQ(data.GetChannelName(0), "a");
    // Indices on either side of the valid range 0..2 give an empty name instead of reading outside
    // the list.
    EXPECT_EQ(data.GetChannelName(-1), "");
    EXPECT_EQ(data.GetChannelName(3), "");
    data.Clear();
    EXPECT_EQ(data.GetChannelCount(), 0u);
    EXPECT_TRUE(data.vertices.empty() && data.shapes.empty() && data.fullWeights.empty());
}

TEST(SmoothNormals, AreaWeightedAndUnusedVerticesStayZero) {
    // A unit triangle facing +z and a four times larger one facing +x share vertices 0 and 2;
    // vertex 4 is in no triangle.
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 9, 9, 9};
    // The edge products are (0, 0, 1) for the first triangle and (4, 0, 0) for the second. Their
    // lengths carry the area weight, so the shared vertices sum to (4, 0, 1), which has length
    // sqrt(17).
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    // Filled with 5 rather than 0, so a zero normal at vertex 4 proves that it was written and not
    // merely left alone.
    std::vector<float> normals(5 * 4, 5.0f);  // stride 16: the fourth float of each stays
    ComputeSmoothNormals(positions, 12, indices, 5, 2, normals.data(), 16);
    const float inv = 1.0f / std::sqrt(17.0f);
    EXPECT_NEAR(normals[0], 4 * inv, 1e-6f);
    EXPECT_NEAR(normals[2], inv, 1e-6f);
    // Vertices 1 and 3 belong to one triangle each, so after normalizing the area no longer
    // matters and both get a unit normal.
    EXPECT_FLOAT_EQ(normals[4 * 1 + 2], 1.0f);
    EXPECT_FLOAT_EQ(normals[4 * 3 + 0], 1.0f);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(normals[4 * 4 + c], 0.0f);
    EXPECT_EQ(normals[3], 5.0f);
}

}  // namespace
