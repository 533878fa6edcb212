/*
 * Transforms vertex channels by a 4x4 matrix and writes them interleaved without gaps, in the
 * fixed order position, normal, colour, uv, uv2, tangent. TransformVertexChannels first asks
 * CanUseFastVertexTransform whether the source is laid out as the kernels expect; if so it picks a
 * kernel from a table, otherwise it hands over to TransformVertexChannelsGeneric, which steps
 * through each channel separately. A further entry point expands 20-byte source records with one
 * normal and tangent taken from the matrix. The three transform entry points return the bytes per
 * output vertex, not the total, so the destination must have room for that stride times the vertex
 * count.
 */
#include "Runtime/Meshes/VertexTransform.h"

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Core/Math/Matrix4x4f.h"

namespace {
#if defined(__SSE2__)
// Lane i of v in all four lanes, through the integer shuffle (which newer cores run on two ports).
template <int Lane>
inline __m128 Splat(__m128 v) {
    // Multiplying by 0x55 repeats the two-bit lane index in all four selector fields: lane 2 gives
    // 0xAA, binary 10 10 10 10. The casts only reinterpret bits, so no value is converted.
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), Lane * 0x55));
}
#endif
// The matrix is column-major with the translation in m[12] to m[14]. The bottom row is ignored and
// nothing is divided by w, so the matrix has to be affine.
inline void TransformPointTo(const float* m, const float* p, float* out) {
    const float x = p[0], y = p[1], z = p[2];
    out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
}

// Leaves out the translation, as directions must not move. It uses the same 3x3 part as points do,
// and scale multiplies the finished sum.
inline void TransformVectorTo(const float* m, const float* v, float* out, float scale) {
    const float x = v[0], y = v[1], z = v[2];
    out[0] = (m[0] * x + m[4] * y + m[8] * z) * scale;
    out[1] = (m[1] * x + m[5] * y + m[9] * z) * scale;
    out[2] = (m[2] * x + m[6] * y + m[10] * z) * scale;
}

// Mode 0 positions, 1 positions and normals, 2 with tangents too; Words 4-byte words copied. The
// wide form reads 16 bytes at the position and at the normal (the source carries 16 spare bytes after
// its last vertex) and writes 16 bytes per part, each overwritten by the next part, so only the last
// vertex is written part by part exactly.
template <int Mode, int Words>
inline void TransformOneVertexExact(const uint8_t* position, const uint8_t* copied, const uint8_t* tangent,
                                    uint8_t* out, const float* m) {
    float p[3], tp[3];
    // memcpy keeps the reads and writes valid at any byte alignment and touches exactly 12 bytes.
    std::memcpy(p, position, 12);
    TransformPointTo(m, p, tp);
    std::memcpy(out, tp, 12);
    out += 12;
    if constexpr (Mode >= 1) {
        float n[3], tn[3];
        std::memcpy(n, position + 12, 12);
        TransformVectorTo(m, n, tn, 1.0f);
        std::memcpy(out, tn, 12);
        out += 12;
    }
    if constexpr (Words > 0) {
        std::memcpy(out, copied, Words * 4);
        out += Words * 4;
    }
    if constexpr (Mode == 2) {
        float t[4], tt[4];
        std::memcpy(t, tangent, 16);
        TransformVectorTo(m, t, tt, 1.0f);
        // The fourth tangent component is not part of the direction, so it passes through
        // unchanged.
        tt[3] = t[3];
        std::memcpy(out, tt, 16);
    }
}

// The template arguments fix the set of channels at compile time, so the loop has no branch per
// channel. The destination must not overlap the source: the 16-byte position store happens before
// the normal is loaded.
template <int Mode, int Words>
void TransformKernel(const uint8_t* position, const uint8_t* copied, const uint8_t* tangent, uint32_t stride,
                     uint32_t tangentStride, uint8_t* out, const float* m, uint32_t count) {
    // Must agree with OutputStride for the same channels. Mode 2 with five words gives 12 + 12 +
    // 20 + 16 = 60 bytes.
    constexpr uint32_t kOutStride = 12 + (Mode >= 1 ? 12 : 0) + Words * 4 + (Mode == 2 ? 16 : 0);
    // Needed because the SSE2 path transforms a last vertex unconditionally after its loop.
    if (count == 0) return;
#if defined(__SSE2__)
    const __m128 c0 = _mm_loadu_ps(m), c1 = _mm_loadu_ps(m + 4), c2 = _mm_loadu_ps(m + 8), c3 = _mm_loadu_ps(m + 12);
    // Stops one vertex early: three vertices take two wide steps, and one vertex takes none.
    for (uint32_t v = 0; v + 1 < count; ++v) {
        const __m128 p = _mm_loadu_ps(reinterpret_cast<const float*>(position));
        // Two independent sums, so the multiplies overlap.
        const __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, Splat<0>(p)), c3),
                                    _mm_add_ps(_mm_mul_ps(c1, Splat<1>(p)), _mm_mul_ps(c2, Splat<2>(p))));
        // Writes 16 bytes where 12 are wanted. The 4 extra bytes fall on the next part, or on the
        // next vertex when this is the last part, so parts and vertices must be written in
        // ascending order.
        _mm_storeu_ps(reinterpret_cast<float*>(out), r);
        uint8_t* o = out + 12;
        if constexpr (Mode >= 1) {
            const __m128 n = _mm_loadu_ps(reinterpret_cast<const float*>(position + 12));
            const __m128 t = _mm_add_ps(_mm_mul_ps(c0, Splat<0>(n)),
                                        _mm_add_ps(_mm_mul_ps(c1, Splat<1>(n)), _mm_mul_ps(c2, Splat<2>(n))));
            _mm_storeu_ps(reinterpret_cast<float*>(o), t);
            o += 12;
        }
        if constexpr (Words > 0) {
            std::memcpy(o, copied, Words * 4);
            o += Words * 4;
            // Advanced only when words are copied, since the pointer may be null otherwise.
            copied += stride;
        }
        if constexpr (Mode == 2) {
            const __m128 tg = _mm_loadu_ps(reinterpret_cast<const float*>(tangent));
            __m128 t = _mm_mul_ps(c0, Splat<0>(tg));
            t = _mm_add_ps(t, _mm_mul_ps(c1, Splat<1>(tg)));
            t = _mm_add_ps(t, _mm_mul_ps(c2, Splat<2>(tg)));
            _mm_storeu_ps(reinterpret_cast<float*>(o), t);
            // Has to follow the store above, which leaves a computed value in the fourth lane.
            std::memcpy(o + 12, tangent + 12, 4);  // w is copied
            tangent += tangentStride;
        }
        position += stride;
        out += kOutStride;
    }
    // The pointers have already advanced to the last vertex, and this version writes nothing past
    // its end.
    TransformOneVertexExact<Mode, Words>(position, copied, tangent, out, m);
#else
    for (uint32_t v = 0; v < count; ++v) {
        TransformOneVertexExact<Mode, Words>(position, copied, tangent, out, m);
        position += stride;
        if constexpr (Words > 0) copied += stride;
        if constexpr (Mode == 2) tangent += tangentStride;
        out += kOutStride;
    }
#endif
}

typedef void (*KernelFunction)(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t, uint32_t, uint8_t*,
                               const float*, uint32_t);
// Indexed [mode][words], so the order of the entries matters. Five words is the most possible: one
// for colour and two for each uv set.
const KernelFunction kKernels[3][6] = {
    {TransformKernel<0, 0>, TransformKernel<0, 1>, TransformKernel<0, 2>, TransformKernel<0, 3>, TransformKernel<0, 4>,
     TransformKernel<0, 5>},
    {TransformKernel<1, 0>, TransformKernel<1, 1>, TransformKernel<1, 2>, TransformKernel<1, 3>, TransformKernel<1, 4>,
     TransformKernel<1, 5>},
    {TransformKernel<2, 0>, TransformKernel<2, 1>, TransformKernel<2, 2>, TransformKernel<2, 3>, TransformKernel<2, 4>,
     TransformKernel<2, 5>},
};

// Always counts 12 bytes for the position; a caller without one has to subtract them.
uint32_t OutputStride(const TransformChannel& normal, const TransformChannel& color, const TransformChannel& uv,
                      const TransformChannel& uv2, const TransformChannel& tangent) {
    return 12 + (normal.data ? 12 : 0) + (color.data ? 4 : 0) + (uv.data ? 8 : 0) + (uv2.data ? 8 : 0) +
           (tangent.data ? 16 : 0);
}
}  // namespace

bool CanUseFastVertexTransform(const TransformChannel& position, const TransformChannel& normal,
                               const TransformChannel& color, const TransformChannel& uv, const TransformChannel& uv2,
                               const TransformChannel& tangent, bool channelsOutsideStream0) {
    if (channelsOutsideStream0 || position.data == nullptr) return false;
    // Mode 2 always handles normals as well, so no kernel covers tangents alone.
    if (tangent.data != nullptr && normal.data == nullptr) return false;
    // Colour with uv2 but without uv is not one run.
    if (color.data != nullptr && uv2.data != nullptr && uv.data == nullptr) return false;
    // The kernels read the normal right after the position and the copied words as one run.
    if (normal.data != nullptr && normal.data != position.data + 12) return false;
    // Address where the next copied channel must begin, or null while none has been seen. With
    // colour at byte 24, uv must be at 28 and uv2 at 36. If uv2 is the only copied channel, it may
    // lie anywhere.
    const uint8_t* expected = color.data != nullptr ? color.data + 4 : nullptr;
    if (uv.data != nullptr) {
        if (expected != nullptr && uv.data != expected) return false;
        expected = uv.data + 8;
    }
    if (uv2.data != nullptr && expected != nullptr && uv2.data != expected) return false;
    return true;
}

uint32_t TransformVertexChannels(const TransformChannel& position, const TransformChannel& normal,
                                 const TransformChannel& color, const TransformChannel& uv, const TransformChannel& uv2,
                                 const TransformChannel& tangent, uint8_t* destination, const Matrix4x4f& matrix,
                                 uint32_t vertexCount, bool channelsOutsideStream0) {
    if (!CanUseFastVertexTransform(position, normal, color, uv, uv2, tangent, channelsOutsideStream0))
        return TransformVertexChannelsGeneric(position, normal, color, uv, uv2, tangent, destination, matrix,
                                              vertexCount);
    const int mode = tangent.data != nullptr ? 2 : normal.data != nullptr ? 1 : 0;
    const int words = (color.data ? 1 : 0) + (uv.data ? 2 : 0) + (uv2.data ? 2 : 0);
    // The first channel present starts the run; the check above has established that the others
    // follow it directly.
    const uint8_t* copied = color.data ? color.data : uv.data ? uv.data : uv2.data;
    kKernels[mode][words](position.data, copied, tangent.data, position.stride, tangent.stride, destination,
                          matrix.GetPtr(), vertexCount);
    return OutputStride(normal, color, uv, uv2, tangent);
}

// Takes any mix of channels, each with its own stride, and an absent channel takes no room in the
// output. Elements are read as floats of fixed size, apart from the four colour bytes.
uint32_t TransformVertexChannelsGeneric(const TransformChannel& position, const TransformChannel& normal,
                                        const TransformChannel& color, const TransformChannel& uv,
                                        const TransformChannel& uv2, const TransformChannel& tangent,
                                        uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount) {
    const float* m = matrix.GetPtr();
    const float columnLength = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    // Divides out the length of the first matrix column, so a uniform scale does not change the
    // length of normals and tangents: a column of (2, 0, 0) gives 0.5. A column of nearly zero
    // length falls back to 1 to avoid dividing by zero.
    const float scale = columnLength > 1e-6f ? 1.0f / columnLength : 1.0f;
    uint8_t* out = destination;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (position.data != nullptr) {
            float p[3];
            // Widening to size_t before multiplying keeps large offsets from wrapping at 32 bits.
            std::memcpy(p, position.data + size_t(v) * position.stride, 12);
            float tp[3];
            TransformPointTo(m, p, tp);
            std::memcpy(out, tp, 12);
            out += 12;
        }
        if (normal.data != nullptr) {
            float n[3], tn[3];
            std::memcpy(n, normal.data + size_t(v) * normal.stride, 12);
            TransformVectorTo(m, n, tn, scale);
            std::memcpy(out, tn, 12);
            out += 12;
        }
        if (color.data != nullptr) {
            std::memcpy(out, color.data + size_t(v) * color.stride, 4);
            out += 4;
        }
        if (uv.data != nullptr) {
            std::memcpy(out, uv.data + size_t(v) * uv.stride, 8);
            out += 8;
        }
        if (uv2.data != nullptr) {
            std::memcpy(out, uv2.data + size_t(v) * uv2.stride, 8);
            out += 8;
        }
        if (tangent.data != nullptr) {
            float t[4], tt[4];
            std::memcpy(t, tangent.data + size_t(v) * tangent.stride, 16);
            TransformVectorTo(m, t, tt, scale);
            tt[3] = t[3];
            std::memcpy(out, tt, 16);
            out += 16;
        }
    }
    return position.data != nullptr ? OutputStride(normal, color, uv, uv2, tangent)
                                    : OutputStride(normal, color, uv, uv2, tangent) - 12;
}

// Each source record is 12 bytes of position followed by 8 bytes that are copied as they are. The
// given colour is written between the two, after the normal if there is one.
uint32_t TransformVertexPositionsAndNormals(uint8_t* destination, const uint8_t* source, size_t sourceBytes,
                                            const Matrix4x4f& matrix, uint32_t color, bool withNormals,
                                            bool withTangents) {
    const float* m = matrix.GetPtr();
    // Tangents are written only together with normals; withTangents alone has no effect.
    const bool tangents = withNormals && withTangents;
    // This is the direction (0, 0, -1) taken through the matrix, and the tangent below is (1, 0,
    // 0). Both are the same for every vertex, so they are computed once, and they keep any scale
    // the matrix has.
    const float normal[3] = {-m[8], -m[9], -m[10]};
    const float tangent[4] = {m[0], m[1], m[2], -1.0f};
    // A trailing partial record is dropped: 85 bytes give 4 vertices.
    const size_t count = sourceBytes / 20;
    uint8_t* out = destination;
    for (size_t v = 0; v < count; ++v) {
        const uint8_t* in = source + v * 20;
        float p[3], tp[3];
        std::memcpy(p, in, 12);
        TransformPointTo(m, p, tp);
        std::memcpy(out, tp, 12);
        out += 12;
        if (withNormals) {
            std::memcpy(out, normal, 12);
            out += 12;
        }
        std::memcpy(out, &color, 4);
        out += 4;
        std::memcpy(out, in + 12, 8);
        out += 8;
        if (tangents) {
            std::memcpy(out, tangent, 16);
            out += 16;
        }
    }
    // The base is 12 for position, 4 for colour and 8 for the copied bytes; with normals and
    // tangents the stride is 52.
    return 24 + (withNormals ? 12 : 0) + (tangents ? 16 : 0);
}
