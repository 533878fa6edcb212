/*
 * Transforms, blends and multiplies float vertex data and 4x4 matrices in bulk. The loops are
 * templates over an Ops type, so the same code is built once with SSE2 and once in scalar form,
 * and the tables at the end publish both sets in the same index order. Columns holds a matrix as
 * four vectors and applies it to points or directions. Vertices are read field by field, then
 * written packed, with wide stores that spill into space written next; the stream and skinning
 * loops therefore treat their last vertex separately.
 */
#include "Runtime/Core/Memory/VectorKernels.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Four-wide float arithmetic. Source vertex data is only ever read with scalar loads; matrices
// (always 64 whole bytes) are read four floats at a time.
struct ScalarOps {
    struct V {
        float f[4];
    };
    static V Load4(const float* p) { return V{{p[0], p[1], p[2], p[3]}}; }
    static V Splat(float s) { return V{{s, s, s, s}}; }
    // Computes a * s + c per lane; the transforms and matrix products are chains of this.
    static V MulAdd(V a, float s, V c) {
        return V{{a.f[0] * s + c.f[0], a.f[1] * s + c.f[1], a.f[2] * s + c.f[2], a.f[3] * s + c.f[3]}};
    }
    static V Mul(V a, float s) { return V{{a.f[0] * s, a.f[1] * s, a.f[2] * s, a.f[3] * s}}; }
    static void Store4(float* p, V v) { std::memcpy(p, v.f, 16); }
    static void Store3(float* p, V v) { std::memcpy(p, v.f, 12); }
};

#if defined(__SSE2__)
struct SimdOps {
    typedef __m128 V;
    static V Load4(const float* p) { return _mm_loadu_ps(p); }
    static V Splat(float s) { return _mm_set1_ps(s); }
    static V MulAdd(V a, float s, V c) { return _mm_add_ps(_mm_mul_ps(a, _mm_set1_ps(s)), c); }
    static V Mul(V a, float s) { return _mm_mul_ps(a, _mm_set1_ps(s)); }
    static void Store4(float* p, V v) { _mm_storeu_ps(p, v); }
    // Writes exactly 12 bytes: x and y through the low half, then z after movehl has brought it
    // down to the first lane.
    static void Store3(float* p, V v) {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
        _mm_store_ss(p + 2, _mm_movehl_ps(v, v));
    }
};
#else
// Without SSE2 both sets of tables run the scalar code, so callers need no check of the target.
typedef ScalarOps SimdOps;
#endif

// Column-major: floats 0-3 are the first column and floats 12-14 the translation.
template <class Ops>
struct Columns {
    typename Ops::V c0, c1, c2, c3;
    explicit Columns(const float* m)
        : c0(Ops::Load4(m)), c1(Ops::Load4(m + 4)), c2(Ops::Load4(m + 8)), c3(Ops::Load4(m + 12)) {}
    Columns(typename Ops::V a, typename Ops::V b, typename Ops::V c, typename Ops::V d) : c0(a), c1(b), c2(c), c3(d) {}
    // Starts from c3, so the translation is included: an identity matrix with translation (5, 0,
    // 0) takes (1, 2, 3) to (6, 2, 3). There is no division by the fourth lane.
    typename Ops::V Point(const float* p) const {
        return Ops::MulAdd(c2, p[2], Ops::MulAdd(c1, p[1], Ops::MulAdd(c0, p[0], c3)));
    }
    // Leaves c3 out, since normals and tangents must not move with the translation. The result is
    // not renormalised, so a scaling matrix changes its length.
    typename Ops::V Direction(const float* p) const {
        return Ops::MulAdd(c2, p[2], Ops::MulAdd(c1, p[1], Ops::Mul(c0, p[0])));
    }
};

// memcpy accepts unaligned source fields and reads 12 bytes and no more, even at the very end of a
// buffer.
inline void Read3(const unsigned char* p, float* out) { std::memcpy(out, p, 12); }
inline void Read4(const unsigned char* p, float* out) { std::memcpy(out, p, 16); }

// A three-float field written with a 16-byte store spills one word into the next field, which is
// written after it; the last vertex uses exact-width stores so nothing past the output is touched.
template <class Ops, bool kExact>
inline void StoreVec3(float* p, typename Ops::V v) {
    if (kExact)
        Ops::Store3(p, v);
    else
        Ops::Store4(p, v);
}

// The transformed fourth lane is meaningless here and is replaced by the source w. A tangent is
// four floats wide, so the full store stays within its own field.
template <class Ops>
inline void StoreTangent(float* p, typename Ops::V v, float w) {
    Ops::Store4(p, v);
    p[3] = w;
}

// Counts whole vertices and drops a partial one at the end: 50 bytes at stride 20 give 2. A zero
// stride or a reversed range gives 0.
inline size_t VertexCount(const void* begin, const void* end, size_t stride) {
    if (stride == 0 || end <= begin) return 0;
    return size_t(static_cast<const unsigned char*>(end) - static_cast<const unsigned char*>(begin)) / stride;
}

// ---- matrices

template <class Ops>
void Multiply4x4(const float* lhs, const float* rhs, float* out) {
    // lhs is loaded completely before the first store, so out may be the same matrix as lhs.
    Columns<Ops> l(lhs);
    for (int c = 0; c < 4; ++c) {
        // Column c of the product is lhs applied to column c of rhs, with r[3] weighting the last
        // column.
        const float* r = rhs + c * 4;
        Ops::Store4(out + c * 4,
                    Ops::MulAdd(l.c3, r[3], Ops::MulAdd(l.c2, r[2], Ops::MulAdd(l.c1, r[1], Ops::Mul(l.c0, r[0])))));
    }
}

// ---- strided vertex transform

template <class Ops, int kGroup, int kExtra, bool kExact>
inline void TransformOneVertex(const Columns<Ops>& m, const unsigned char* pos, const unsigned char* extra,
                               const unsigned char* tangent, float* out) {
    // All source fields are read before anything is written, so the spill of a wide store can
    // never reach a source word that is still to be read.
    float p[3], n[3], t[4], e[kExtra > 0 ? kExtra : 1];
    Read3(pos, p);
    // The normal is expected directly after the position in the source, while the tangent has a
    // pointer of its own.
    if (kGroup >= 1) Read3(pos + 12, n);
    if (kExtra > 0) std::memcpy(e, extra, kExtra * 4);
    if (kGroup == 2) Read4(tangent, t);
    // The exact store matters only when position is the last output field. With a normal, extra
    // words or a tangent behind it, the spilled word lands in this same vertex and is overwritten.
    StoreVec3<Ops, kExact && kGroup == 0 && kExtra == 0>(out, m.Point(p));
    out += 3;
    if (kGroup >= 1) {
        StoreVec3<Ops, kExact && kGroup == 1 && kExtra == 0>(out, m.Direction(n));
        out += 3;
    }
    if (kExtra > 0) {
        std::memcpy(out, e, kExtra * 4);
        out += kExtra;
    }
    if (kGroup == 2) StoreTangent<Ops>(out, m.Direction(t), t[3]);
}

template <class Ops, int kGroup, int kExtra>
void TransformVertexStreamImpl(const void* srcPositions, const void* srcEnd, const void* srcExtra,
                               const Matrix4x4f& matrix, void* output, int stride, const void* srcTangents) {
    // The sign is tested before the conversion, as a negative stride would become a huge unsigned
    // one.
    size_t count = stride > 0 ? VertexCount(srcPositions, srcEnd, size_t(stride)) : 0;
    if (count == 0) return;
    const Columns<Ops> m(matrix.m_Data);
    const unsigned char* pos = static_cast<const unsigned char*>(srcPositions);
    const unsigned char* extra = static_cast<const unsigned char*>(srcExtra);
    const unsigned char* tangent = static_cast<const unsigned char*>(srcTangents);
    float* out = static_cast<float*>(output);
    // Group 2 with 3 extra words gives 3 + 3 + 3 + 4 = 13 floats, or 52 bytes per vertex.
    const size_t outFloats = 3 + (kGroup >= 1 ? 3 : 0) + kExtra + (kGroup == 2 ? 4 : 0);
    // Stops one short of the end. A wide store here may touch the first word of the next output
    // vertex, which is written afterwards, so output must not share memory with source vertices
    // still to be read.
    for (size_t i = 0; i + 1 < count; ++i) {
        TransformOneVertex<Ops, kGroup, kExtra, false>(m, pos, extra, tangent, out);
        pos += stride;
        // Unused source pointers are not advanced, so callers may pass null for them.
        if (kExtra > 0) extra += stride;
        if (kGroup == 2) tangent += stride;
        out += outFloats;
    }
    TransformOneVertex<Ops, kGroup, kExtra, true>(m, pos, extra, tangent, out);
}

// ---- sprites

template <class Ops, int kVariant>
void TransformSpriteVerticesImpl(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* output,
                                 ColorRGBA32 color) {
    // An empty range writes nothing.
    size_t count = VertexCount(source, sourceEnd, 20);
    const Columns<Ops> m(matrix.m_Data);
    // One normal and one tangent serve the whole batch because they depend on the matrix alone.
    // They are copied as they are, so a scaled matrix gives vectors that are not of unit length.
    const float normal[3] = {-matrix.m_Data[8], -matrix.m_Data[9], -matrix.m_Data[10]};
    const float tangent[4] = {matrix.m_Data[0], matrix.m_Data[1], matrix.m_Data[2], -1.0f};
    const unsigned char* src = static_cast<const unsigned char*>(source);
    float* out = static_cast<float*>(output);
    for (size_t i = 0; i < count; ++i, src += 20) {
        float v[3], uv[2];
        Read3(src, v);
        std::memcpy(uv, src + 12, 8);
        // Position is always followed by another field, so the wide store is safe.
        Ops::Store4(out, m.Point(v));
        out += 3;
        if (kVariant >= 1) {
            std::memcpy(out, normal, 12);
            out += 3;
        }
        // The colour goes in as four raw bytes between position or normal and uv, although the
        // source holds uv right after the position.
        std::memcpy(out, &color, 4);
        std::memcpy(out + 1, uv, 8);
        out += 3;
        if (kVariant == 2) {
            std::memcpy(out, tangent, 16);
            out += 4;
        }
    }
}

// ---- skinning

template <class Ops, int kBones>
inline Columns<Ops> SkinMatrix(const Matrix4x4f* bones, const unsigned char* influence) {
    // A single influence has no weight: its four bytes are the bone index, and that matrix is used
    // unchanged.
    if (kBones == 1) {
        int32_t index;
        std::memcpy(&index, influence, 4);
        return Columns<Ops>(bones[index].m_Data);
    }
    float weights[kBones];
    int32_t indices[kBones];
    std::memcpy(weights, influence, sizeof(weights));
    // All weights come first, then all indices; for 4 bones that is 16 bytes of each.
    std::memcpy(indices, influence + sizeof(weights), sizeof(indices));
    const float* m = bones[indices[0]].m_Data;
    Columns<Ops> skin(Ops::Mul(Ops::Load4(m), weights[0]), Ops::Mul(Ops::Load4(m + 4), weights[0]),
                      Ops::Mul(Ops::Load4(m + 8), weights[0]), Ops::Mul(Ops::Load4(m + 12), weights[0]));
    // Blends matrices rather than transformed points, so each vertex is multiplied just once.
    // Weights 0.25 and 0.75 on bones translated by x = 4 and x = 8 give 1 + 6 = 7. A bone of
    // weight 0 is still read, so its index must be valid too.
    for (int k = 1; k < kBones; ++k) {
        m = bones[indices[k]].m_Data;
        skin.c0 = Ops::MulAdd(Ops::Load4(m), weights[k], skin.c0);
        skin.c1 = Ops::MulAdd(Ops::Load4(m + 4), weights[k], skin.c1);
        skin.c2 = Ops::MulAdd(Ops::Load4(m + 8), weights[k], skin.c2);
        skin.c3 = Ops::MulAdd(Ops::Load4(m + 12), weights[k], skin.c3);
    }
    return skin;
}

template <class Ops, int kChannels, bool kExact>
inline void SkinOneVertex(const Columns<Ops>& skin, const unsigned char* src, float* out) {
    float p[3], n[3], t[4];
    Read3(src, p);
    if (kChannels >= 1) Read3(src + 12, n);
    if (kChannels == 2) Read4(src + 24, t);
    // The three fields use the same blended matrix; normals get its first three columns, not an
    // inverse transpose.
    StoreVec3<Ops, kExact && kChannels == 0>(out, skin.Point(p));
    if (kChannels >= 1) StoreVec3<Ops, kExact && kChannels == 1>(out + 3, skin.Direction(n));
    if (kChannels == 2) StoreTangent<Ops>(out + 6, skin.Direction(t), t[3]);
}

template <class Ops, int kBones, int kChannels>
void SkinVerticesImpl(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences,
                      void* output) {
    // These sizes have to agree with the field offsets in SkinOneVertex. Output has the same
    // layout as the source, hence the step of kVertexSize / 4 floats.
    constexpr size_t kVertexSize = kChannels == 0 ? 12 : (kChannels == 1 ? 24 : 40);
    constexpr size_t kInfluenceSize = kBones == 1 ? 4 : kBones * 8;
    size_t count = VertexCount(sourceBegin, sourceEnd, kVertexSize);
    if (count == 0) return;
    const unsigned char* src = static_cast<const unsigned char*>(sourceBegin);
    const unsigned char* influence = static_cast<const unsigned char*>(influences);
    float* out = static_cast<float*>(output);
    // Without a tangent, the wide store reaches the first word of the next output vertex, so
    // skinning in place would spoil source data not yet read.
    for (size_t i = 0; i + 1 < count; ++i) {
        SkinOneVertex<Ops, kChannels, false>(SkinMatrix<Ops, kBones>(bones, influence), src, out);
        src += kVertexSize;
        influence += kInfluenceSize;
        out += kVertexSize / 4;
    }
    SkinOneVertex<Ops, kChannels, true>(SkinMatrix<Ops, kBones>(bones, influence), src, out);
}

// Lists the six extra-word variants of one group in ascending order, which the index formula
// relies on: group 2 with 3 extra words is entry 2 * 6 + 3 = 15.
#define MORVA_STREAM_GROUP(Ops, g)                                                    \
    &TransformVertexStreamImpl<Ops, g, 0>, &TransformVertexStreamImpl<Ops, g, 1>,     \
        &TransformVertexStreamImpl<Ops, g, 2>, &TransformVertexStreamImpl<Ops, g, 3>, \
        &TransformVertexStreamImpl<Ops, g, 4>, &TransformVertexStreamImpl<Ops, g, 5>
#define MORVA_SKIN_BONES(Ops, b) \
    &SkinVerticesImpl<Ops, b, 0>, &SkinVerticesImpl<Ops, b, 1>, &SkinVerticesImpl<Ops, b, 2>

}  // namespace

void CopyMatrix4x4f(const float* source, float* destination) { std::memcpy(destination, source, 64); }

// Built in a local array first, so source and destination may be the same matrix. Element 1 of the
// result comes from element 4 of the source.
void TransposeMatrix4x4f(const float* source, float* destination) {
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t[r * 4 + c] = source[c * 4 + r];
    std::memcpy(destination, t, 64);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* output, size_t count) {
    // Evaluated as (base * a[i]) * b[i]. base is loaded again for each i, so output must not
    // overlap it when more elements follow.
    for (size_t i = 0; i < count; ++i) {
        float temp[16];
        Multiply4x4<SimdOps>(base->m_Data, a[i].m_Data, temp);
        Multiply4x4<SimdOps>(temp, b[i].m_Data, output[i].m_Data);
    }
}

const TransformVertexStreamFunc TransformVertexStream[kVertexStreamGroupCount * kVertexStreamVariantCount] = {
    MORVA_STREAM_GROUP(SimdOps, 0), MORVA_STREAM_GROUP(SimdOps, 1), MORVA_STREAM_GROUP(SimdOps, 2)};
const TransformVertexStreamFunc TransformVertexStreamScalar[kVertexStreamGroupCount * kVertexStreamVariantCount] = {
    MORVA_STREAM_GROUP(ScalarOps, 0), MORVA_STREAM_GROUP(ScalarOps, 1), MORVA_STREAM_GROUP(ScalarOps, 2)};

const TransformSpriteVerticesFunc TransformSpriteVertices[3] = {&TransformSpriteVerticesImpl<SimdOps, 0>,
                                                                &TransformSpriteVerticesImpl<SimdOps, 1>,
                                                                &TransformSpriteVerticesImpl<SimdOps, 2>};
const TransformSpriteVerticesFunc TransformSpriteVerticesScalar[3] = {&TransformSpriteVerticesImpl<ScalarOps, 0>,
                                                                      &TransformSpriteVerticesImpl<ScalarOps, 1>,
                                                                      &TransformSpriteVerticesImpl<ScalarOps, 2>};

// Three channel variants per bone count: 4 bones with normals is entry 2 * 3 + 1 = 7.
const SkinVerticesFunc SkinVertices[9] = {MORVA_SKIN_BONES(SimdOps, 1), MORVA_SKIN_BONES(SimdOps, 2),
                                          MORVA_SKIN_BONES(SimdOps, 4)};
const SkinVerticesFunc SkinVerticesScalar[9] = {MORVA_SKIN_BONES(ScalarOps, 1), MORVA_SKIN_BONES(ScalarOps, 2),
                                                MORVA_SKIN_BONES(ScalarOps, 4)};
