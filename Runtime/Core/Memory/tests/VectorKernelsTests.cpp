/*
 * Runs the vertex, sprite, skinning and matrix kernels and compares them with plain math written
 * out in the tests. Kernels are picked from function tables by an index built from the data
 * layout, and the default and scalar tables are held to the same reference values. Exactly sized
 * buffers make an overrun visible to AddressSanitizer, and marker values catch stray writes in
 * other builds. Computed floats may differ by 1e-4, while colour bits and the skinned tangent's
 * fourth component must match exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Memory/VectorKernels.h"

namespace {

// Buffers are allocated at exactly the size the kernels may touch, so AddressSanitizer reports
// any read or write past either end.
std::unique_ptr<float[]> ExactFloats(size_t n) {
    // A count of 0 still gives one float, so callers have a real pointer for an empty range. The
    // pattern repeats every 17 floats, and the small last term tells the repeats apart: float 0 is
    // -1.5 and float 17 is -1.483, well beyond the tolerance.
    std::unique_ptr<float[]> p(new float[n == 0 ? 1 : n]);
    for (size_t i = 0; i < (n == 0 ? 1 : n); ++i) p[i] = float(i % 17) * 0.25f - 1.5f + float(i) * 0.001f;
    return p;
}

// Combines rotation, uneven scale and translation, so a swapped row and column or a dropped term
// changes the result.
Matrix4x4f GeneralMatrix() {
    Matrix4x4f m;
    m.SetTRS(Vector3f(1.5f, -2, 3), AxisAngleToQuaternion(Normalize(Vector3f(1, 2, -1)), 0.9f), Vector3f(2, 0.5f, 3));
    return m;
}

void ExpectFloatsNear(const float* a, const float* b, size_t n) {
    for (size_t i = 0; i < n; ++i) ASSERT_NEAR(a[i], b[i], 1e-4f) << "float " << i;
}

// Source layout: position (0), normal (12), up to five extra words (24), tangent (44); stride 60.
constexpr int kStride = 60;

// Builds the packed output one vertex at a time: position, the normal for groups 1 and 2, the
// extra words, then the tangent for group 2. The tangent's fourth float is copied, not
// transformed. Group 2 with 3 extra words gives 3 + 3 + 3 + 4 = 13 floats per vertex.
std::vector<float> ReferenceStream(const Matrix4x4f& m, const float* src, size_t count, int group, int extra) {
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) {
        const float* v = src + i * (kStride / 4);
        Vector3f p = m.MultiplyPoint3(Vector3f(v));
        out.insert(out.end(), {p.x, p.y, p.z});
        if (group >= 1) {
            Vector3f n = m.MultiplyVector3(Vector3f(v + 3));
            out.insert(out.end(), {n.x, n.y, n.z});
        }
        for (int k = 0; k < extra; ++k) out.push_back(v[6 + k]);
        if (group == 2) {
            Vector3f t = m.MultiplyVector3(Vector3f(v + 11));
            out.insert(out.end(), {t.x, t.y, t.z, v[14]});
        }
    }
    return out;
}

TEST(VectorKernels, VertexStreamVariantsMatchReferenceWithinExactBuffers) {
    const Matrix4x4f matrices[] = {Matrix4x4f(), GeneralMatrix()};
    for (const Matrix4x4f& m : matrices) {
        for (size_t count : {size_t(0), size_t(1), size_t(2), size_t(7)}) {
            std::unique_ptr<float[]> src = ExactFloats(count * kStride / 4);
            for (int group = 0; group < 3; ++group) {
                for (int extra = 0; extra < 6; ++extra) {
                    std::vector<float> expected = ReferenceStream(m, src.get(), count, group, extra);
                    for (const TransformVertexStreamFunc* table :
                         {TransformVertexStream, TransformVertexStreamScalar}) {
                        std::unique_ptr<float[]> out(new float[expected.size() + 1]);
                        // The marker sits one float past the packed end, because a kernel that
                        // stores four floats at once could overrun by one without disturbing an
                        // expected value.
                        out[expected.size()] = 12345.0f;
                        const unsigned char* base = reinterpret_cast<const unsigned char*>(src.get());
                        // Each of the 3 groups has 6 entries, for 0 to 5 extra words, so group 2
                        // with 3 words is entry 15. The extra words and the tangent are passed as
                        // pointers into the first vertex, 24 and 44 bytes in.
                        table[group * 6 + extra](base, base + count * kStride, base + 24, m, out.get(), kStride,
                                                 base + 44);
                        ExpectFloatsNear(out.get(), expected.data(), expected.size());
                        EXPECT_EQ(out[expected.size()], 12345.0f) << "wrote past the packed output";
                    }
                    // The same call into an output of exactly the packed size.
                    std::unique_ptr<float[]> exact(new float[expected.size() == 0 ? 1 : expected.size()]);
                    const unsigned char* base = reinterpret_cast<const unsigned char*>(src.get());
                    TransformVertexStream[group * 6 + extra](base, base + count * kStride, base + 24, m, exact.get(),
                                                             kStride, base + 44);
                    ExpectFloatsNear(exact.get(), expected.data(), expected.size());
                }
            }
        }
    }
}

TEST(VectorKernels, TranslationMovesPositionsOnly) {
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10, 20, 30));
    const float src[15] = {1, 2, 3, 0, 1, 0, 7, 8, 9, 10, 11, 1, 0, 0, -1};
    float out[10];
    const unsigned char* base = reinterpret_cast<const unsigned char*>(src);
    // No extra words are asked for, so their pointer may be null. The five source floats 7 to 11
    // are skipped, and 3 + 3 + 4 = 10 floats come out.
    TransformVertexStream[2 * 6 + 0](base, base + 60, nullptr, m, out, 60, base + 44);
    const float expected[10] = {11, 22, 33, 0, 1, 0, 1, 0, 0, -1};
    ExpectFloatsNear(out, expected, 10);
}

TEST(VectorKernels, SpriteVerticesEmptyRangeWritesNothing) {
    float src[5] = {1, 2, 3, 0.5f, 0.25f};
    for (const TransformSpriteVerticesFunc* table : {TransformSpriteVertices, TransformSpriteVerticesScalar}) {
        for (int variant = 0; variant < 3; ++variant) {
            // 13 floats are one vertex of the widest variant, so a kernel that writes a vertex
            // before testing the range is caught in each layout.
            float sentinel[13];
            for (float& f : sentinel) f = -9.0f;
            table[variant](src, src, Matrix4x4f(), sentinel, ColorRGBA32(1, 2, 3, 4));
            for (float f : sentinel) EXPECT_EQ(f, -9.0f);
            // Nothing is written, so even a null output is fine.
            table[variant](src, src, Matrix4x4f(), nullptr, ColorRGBA32(1, 2, 3, 4));
        }
    }
}

TEST(VectorKernels, SpriteVerticesLayouts) {
    const Matrix4x4f m = GeneralMatrix();
    const size_t count = 3;
    std::unique_ptr<float[]> src = ExactFloats(count * 5);
    const ColorRGBA32 color(10, 20, 30, 40);
    for (int variant = 0; variant < 3; ++variant) {
        // Position, colour and the last two source floats make 6; a normal adds 3 for 9, and a
        // tangent adds 4 for 13. The colour fills one float slot, at 3 without a normal and at 6
        // with one.
        const size_t floats = variant == 0 ? 6 : (variant == 1 ? 9 : 13);
        for (const TransformSpriteVerticesFunc* table : {TransformSpriteVertices, TransformSpriteVerticesScalar}) {
            std::unique_ptr<float[]> out(new float[count * floats]);
            table[variant](src.get(), src.get() + count * 5, m, out.get(), color);
            for (size_t i = 0; i < count; ++i) {
                const float* o = out.get() + i * floats;
                const float* s = src.get() + i * 5;
                Vector3f p = m.MultiplyPoint3(Vector3f(s));
                ExpectFloatsNear(o, p.GetPtr(), 3);
                size_t at = 3;
                if (variant >= 1) {
                    Vector3f n = -m.GetAxisZ();
                    ExpectFloatsNear(o + 3, n.GetPtr(), 3);
                    at = 6;
                }
                uint32_t c;
                // The slot holds packed colour bits, not a number, so it is copied out and
                // compared as an integer.
                std::memcpy(&c, o + at, 4);
                EXPECT_EQ(c, color.GetUInt32());
                ExpectFloatsNear(o + at + 1, s + 3, 2);
                if (variant == 2) {
                    // The first matrix column is expected as it stands, scale included, with -1 as
                    // the fourth component.
                    const float t[4] = {m.m_Data[0], m.m_Data[1], m.m_Data[2], -1.0f};
                    ExpectFloatsNear(o + 9, t, 4);
                }
            }
        }
    }
    float one[5] = {1, 2, 3, 0, 0};
    float out[13];
    TransformSpriteVertices[2](one, one + 5, Matrix4x4f(), out, ColorRGBA32());
    const float normalAndTangent[] = {0, 0, -1};
    ExpectFloatsNear(out + 3, normalAndTangent, 3);
    const float tangent[] = {1, 0, 0, -1};
    ExpectFloatsNear(out + 9, tangent, 4);
}

TEST(VectorKernels, SkinningMatchesWeightedBoneMatrices) {
    Matrix4x4f bones[3];
    bones[0].SetTranslate(Vector3f(2, 0, 0));
    bones[1].SetTranslate(Vector3f(4, 0, 0));
    bones[2] = GeneralMatrix();
    // Two bones, weights 0.5 and 0.5, translated by 2 and 4 along x: the vertex moves by 3.
    struct TwoBones {
        float w[2];
        int32_t i[2];
    } influence2 = {{0.5f, 0.5f}, {0, 1}};
    const float position[3] = {1, 1, 1};
    float out[3];
    // Entry 1 * 3 + 0 is two bones with positions only. The shift is 0.5 * 2 + 0.5 * 4 = 3, so x
    // goes from 1 to 4.
    SkinVertices[1 * 3 + 0](bones, position, position + 3, &influence2, out);
    const float expected2[3] = {4, 1, 1};
    ExpectFloatsNear(out, expected2, 3);

    const size_t count = 5;
    const int boneCounts[3] = {1, 2, 4};
    for (int b = 0; b < 3; ++b) {
        const int nb = boneCounts[b];
        // One bone is a bare index; two or four bones are that many weights followed by that many
        // indices. A record therefore takes 1, 4 or 8 words.
        const size_t influenceWords = nb == 1 ? 1 : size_t(nb) * 2;
        std::unique_ptr<int32_t[]> influences(new int32_t[count * influenceWords]);
        for (size_t i = 0; i < count; ++i) {
            int32_t* rec = influences.get() + i * influenceWords;
            if (nb == 1) {
                rec[0] = int32_t(i % 3);
                continue;
            }
            for (int k = 0; k < nb; ++k) {
                // The weights do not add up to 1 (0.5 and 0.6 for two bones), so a kernel that
                // normalises them or works out the last from the others would fail.
                float w = 1.0f / float(nb) + 0.1f * float(k);
                std::memcpy(rec + k, &w, 4);
                rec[nb + k] = int32_t((i + size_t(k)) % 3);
            }
        }
        for (int channels = 0; channels < 3; ++channels) {
            const size_t vertexFloats = channels == 0 ? 3 : (channels == 1 ? 6 : 10);
            std::unique_ptr<float[]> src = ExactFloats(count * vertexFloats);
            for (const SkinVerticesFunc* table : {SkinVertices, SkinVerticesScalar}) {
                std::unique_ptr<float[]> dst(new float[count * vertexFloats]);
                table[b * 3 + channels](bones, src.get(), src.get() + count * vertexFloats, influences.get(),
                                        dst.get());
                for (size_t i = 0; i < count; ++i) {
                    const int32_t* rec = influences.get() + i * influenceWords;
                    Matrix4x4f skin;
                    if (nb == 1) {
                        skin = bones[rec[0]];
                    } else {
                        skin.SetZero();
                        for (int k = 0; k < nb; ++k) {
                            float w;
                            std::memcpy(&w, rec + k, 4);
                            for (int e = 0; e < 16; ++e) skin.m_Data[e] += w * bones[rec[nb + k]].m_Data[e];
                        }
                    }
                    const float* s = src.get() + i * vertexFloats;
                    const float* d = dst.get() + i * vertexFloats;
                    ExpectFloatsNear(d, skin.MultiplyPoint3(Vector3f(s)).GetPtr(), 3);
                    if (channels >= 1) ExpectFloatsNear(d + 3, skin.MultiplyVector3(Vector3f(s + 3)).GetPtr(), 3);
                    if (channels == 2) {
                        ExpectFloatsNear(d + 6, skin.MultiplyVector3(Vector3f(s + 6)).GetPtr(), 3);
                        EXPECT_EQ(d[9], s[9]);
                    }
                }
            }
        }
    }
}

TEST(VectorKernels, MatrixArrayProductsAndCopies) {
    const Matrix4x4f base = GeneralMatrix();
    Matrix4x4f a[3], b[3], out[3];
    MultiplyMatrixArrayWithBase4x4(&base, a, b, out, 3);
    for (const Matrix4x4f& o : out) EXPECT_TRUE(CompareApproximately(o, base, 1e-6f));

    a[1].SetTRS(Vector3f(0, 1, 0), AxisAngleToQuaternion(Vector3f::zAxis, 0.4f), Vector3f(1, 2, 1));
    // A perspective matrix has a bottom row other than 0, 0, 0, 1, so a product that treats its
    // inputs as affine would fail.
    b[1].SetPerspective(60, 1.2f, 0.1f, 50);
    std::unique_ptr<Matrix4x4f[]> exact(new Matrix4x4f[1]);
    MultiplyMatrixArrayWithBase4x4(&base, a + 1, b + 1, exact.get(), 1);
    EXPECT_TRUE(CompareApproximately(exact[0], base * a[1] * b[1], 1e-4f));

    float transposed[16], copy[16];
    TransposeMatrix4x4f(base.m_Data, transposed);
    CopyMatrix4x4f(transposed, copy);
    // After the transpose, row c of base lies in four consecutive floats starting at c * 4.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(copy[c * 4 + r], base.Get(c, r));
}

}  // namespace
