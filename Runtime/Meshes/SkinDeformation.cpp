/*
 * Deforms mesh vertices on the CPU and computes smooth normals. DeformSkinnedMesh drives the
 * deformation: blend shapes are added to a scratch copy of the source vertices, and the bone
 * matrices then turn that copy into the output. Either stage is left out when its count is 0, and
 * with neither the source is copied as it is. SkinMeshInfo carries the inputs, the layout and the
 * output through all stages, and Allocate provides its matrices and weights, which must be filled
 * in before the deformation runs. ComputeSmoothNormals stands apart and works on any strided
 * position and normal streams.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/VectorKernels.h"
#include "Runtime/Meshes/BlendShapeData.h"
#include "Runtime/Meshes/SkinMeshInfo.h"

// One block holds both arrays, matrices first so that they start on the 64-byte boundary. With 2
// bones and 3 blend shapes it takes 2 * 64 + 3 * 4 = 140 bytes, and the weights begin at byte 128.
// With neither there is nothing to allocate, which counts as success. The contents are not
// initialised.
bool SkinMeshInfo::Allocate() {
    const size_t size = size_t(boneCount) * sizeof(Matrix4x4f) + size_t(blendShapeCount) * sizeof(float);
    if (size == 0) return true;
    block = MORVA_MALLOC_ALIGNED(MemoryLabel::Skinning, size, 64);
    if (block == nullptr) return false;
    unsigned char* cursor = static_cast<unsigned char*>(block);
    if (boneCount != 0) {
        poseMatrices = reinterpret_cast<Matrix4x4f*>(cursor);
        cursor += size_t(boneCount) * sizeof(Matrix4x4f);
    }
    if (blendShapeCount != 0) blendShapeWeights = reinterpret_cast<float*>(cursor);
    return true;
}

// Both arrays lie inside the block, so their pointers are cleared along with it and must not be
// freed on their own.
void SkinMeshInfo::Release() {
    MORVA_FREE(MemoryLabel::Skinning, block);
    block = nullptr;
    poseMatrices = nullptr;
    blendShapeWeights = nullptr;
}

namespace {

// Weights up to this value count as zero, which saves a pass over the shape's vertices for no
// visible change.
constexpr float kSkinBlendShapeEpsilon = 0.0001f;

// Copies through memcpy because an arbitrary stride or offset need not leave the floats aligned.
inline void SkinLoad3(const unsigned char* p, float* v) { std::memcpy(v, p, 12); }
inline void SkinStore3(unsigned char* p, const float* v) { std::memcpy(p, v, 12); }

// The blended bone matrix of one vertex, element by element.
template <int kBones>
inline void SkinBlendMatrix(const Matrix4x4f* bones, const unsigned char* influence, float* m) {
    // With a single bone the influence is just a 4-byte index with no weight, and the matrix is
    // copied whole.
    if (kBones == 1) {
        int32_t index;
        std::memcpy(&index, influence, 4);
        std::memcpy(m, bones[index].m_Data, 64);
        return;
    }
    // Otherwise all weights come first and then all indices: for two bones, weights at bytes 0 and
    // 4, indices at 8 and 12. The weights are used as given, so they should add up to 1, and each
    // index must lie within the pose matrices.
    float weights[kBones];
    int32_t indices[kBones];
    std::memcpy(weights, influence, sizeof(weights));
    std::memcpy(indices, influence + sizeof(weights), sizeof(indices));
    const float* b0 = bones[indices[0]].m_Data;
    for (int e = 0; e < 16; ++e) m[e] = b0[e] * weights[0];
    for (int k = 1; k < kBones; ++k) {
        const float* b = bones[indices[k]].m_Data;
        for (int e = 0; e < 16; ++e) m[e] += b[e] * weights[k];
    }
}

// The matrix is stored column by column, with the translation in elements 12 to 14.
inline void SkinPoint(const float* m, const float* v, float* out) {
    // Translation first, in the order the vector kernels sum, so both give the same bits.
    out[0] = ((m[12] + m[0] * v[0]) + m[4] * v[1]) + m[8] * v[2];
    out[1] = ((m[13] + m[1] * v[0]) + m[5] * v[1]) + m[9] * v[2];
    out[2] = ((m[14] + m[2] * v[0]) + m[6] * v[1]) + m[10] * v[2];
}

// Leaves out the translation, since directions do not move with the bone. The result is not
// normalised, so any scale in the matrix shows in its length.
inline void SkinDirection(const float* m, const float* v, float* out) {
    out[0] = m[0] * v[0] + m[4] * v[1] + m[8] * v[2];
    out[1] = m[1] * v[0] + m[5] * v[1] + m[9] * v[2];
    out[2] = m[2] * v[0] + m[6] * v[1] + m[10] * v[2];
}

// kChannels: 0 positions, 1 + normals, 2 + tangents. Strided source and destination.
template <int kBones, int kChannels>
void SkinStridedVertices(const SkinMeshInfo& info, const void* sourceVertices) {
    // Bytes to step per vertex in the influence stream: 4 for one bone, 16 for two and 32 for
    // four.
    constexpr size_t kInfluenceSize = kBones == 1 ? 4 : kBones * 8;
    const Matrix4x4f* bones = info.poseMatrices;
    const unsigned char* src = static_cast<const unsigned char*>(sourceVertices);
    unsigned char* dst = static_cast<unsigned char*>(info.outputVertices);
    const unsigned char* influence = static_cast<const unsigned char*>(info.skin);
    // One pair of offsets serves both source and destination; only the strides may differ.
    const size_t normalOffset = size_t(info.normalOffset), tangentOffset = size_t(info.tangentOffset);
    for (int32_t v = 0; v < info.vertexCount; ++v) {
        float m[16], in[4], out[3];
        SkinBlendMatrix<kBones>(bones, influence, m);
        SkinLoad3(src, in);
        SkinPoint(m, in, out);
        SkinStore3(dst, out);
        if (kChannels >= 1) {
            SkinLoad3(src + normalOffset, in);
            SkinDirection(m, in, out);
            SkinStore3(dst + normalOffset, out);
        }
        if (kChannels == 2) {
            // The tangent has four floats. Only the first three are turned; the fourth is kept in
            // in[3] and copied over unchanged.
            std::memcpy(in, src + tangentOffset, 16);
            SkinDirection(m, in, out);
            SkinStore3(dst + tangentOffset, out);
            std::memcpy(dst + tangentOffset + 12, &in[3], 4);
        }
        src += info.sourceStride;
        dst += info.outputStride;
        influence += kInfluenceSize;
    }
}

typedef void (*SkinStridedFunc)(const SkinMeshInfo&, const void*);
// Rows are 1, 2 and 4 bones, columns the channel sets, so the index is row * 3 + channels. Four
// bones with normals but no tangents give 2 * 3 + 1 = 7. The packed SkinVertices table is indexed
// with the same number, so both must keep this order.
const SkinStridedFunc kSkinStridedKernels[9] = {
    &SkinStridedVertices<1, 0>, &SkinStridedVertices<1, 1>, &SkinStridedVertices<1, 2>,
    &SkinStridedVertices<2, 0>, &SkinStridedVertices<2, 1>, &SkinStridedVertices<2, 2>,
    &SkinStridedVertices<4, 0>, &SkinStridedVertices<4, 1>, &SkinStridedVertices<4, 2>};

// Any count other than 1 or 2 maps to the four-bone row, so the caller has to refuse unsupported
// counts first.
int SkinBoneVariant(int bonesPerVertex) { return bonesPerVertex == 1 ? 0 : (bonesPerVertex == 2 ? 1 : 2); }

// Tangents count only together with normals: without normals just the positions are skinned,
// whatever skinTangents says.
int SkinChannelVariant(const SkinMeshInfo& info) {
    if (!info.skinNormals) return 0;
    return info.skinTangents ? 2 : 1;
}

void SkinVerticesOfInfo(const SkinMeshInfo& info, const void* sourceVertices) {
    if (info.vertexCount <= 0) return;
    // Other bone counts have no kernel, and the output is left unwritten.
    if (info.bonesPerVertex != 1 && info.bonesPerVertex != 2 && info.bonesPerVertex != 4) return;
    const int channels = SkinChannelVariant(info);
    const int kernel = SkinBoneVariant(info.bonesPerVertex) * 3 + channels;
    // The packed vector kernels serve tightly packed streams in the standard layout; anything else
    // goes through the strided kernels, which give the same results.
    const int packedStride = channels == 0 ? 12 : (channels == 1 ? 24 : 40);
    const bool packed = info.sourceStride == packedStride && info.outputStride == packedStride &&
                        (channels == 0 || info.normalOffset == 12) && (channels < 2 || info.tangentOffset == 24);
    if (packed) {
        const unsigned char* begin = static_cast<const unsigned char*>(sourceVertices);
        SkinVertices[kernel](info.poseMatrices, begin, begin + size_t(info.vertexCount) * packedStride, info.skin,
                             info.outputVertices);
        return;
    }
    kSkinStridedKernels[kernel](info, sourceVertices);
}

// kChannels: 0 positions, 1 + normals, 2 + tangents.
template <int kChannels>
void ApplyBlendShapeFrameKernel(const SkinMeshInfo& info, const BlendShapeVertex* vertices, uint32_t count, float s,
                                unsigned char* out) {
    // Shape vertices are sparse: each names the mesh vertex it moves, and unlisted vertices keep
    // their values. The scaled deltas are added to what is already in the buffer, so several
    // shapes add up. Normals and tangents are not normalised again, and the tangent's fourth float
    // stays as it was.
    const size_t stride = size_t(info.sourceStride);
    const size_t normalOffset = size_t(info.normalOffset), tangentOffset = size_t(info.tangentOffset);
    for (uint32_t i = 0; i < count; ++i) {
        const BlendShapeVertex& shapeVertex = vertices[i];
        unsigned char* target = out + stride * shapeVertex.index;
        float v[3];
        SkinLoad3(target, v);
        v[0] += shapeVertex.vertex.x * s;
        v[1] += shapeVertex.vertex.y * s;
        v[2] += shapeVertex.vertex.z * s;
        SkinStore3(target, v);
        if (kChannels >= 1) {
            SkinLoad3(target + normalOffset, v);
            v[0] += shapeVertex.normal.x * s;
            v[1] += shapeVertex.normal.y * s;
            v[2] += shapeVertex.normal.z * s;
            SkinStore3(target + normalOffset, v);
        }
        if (kChannels == 2) {
            SkinLoad3(target + tangentOffset, v);
            v[0] += shapeVertex.tangent.x * s;
            v[1] += shapeVertex.tangent.y * s;
            v[2] += shapeVertex.tangent.z * s;
            SkinStore3(target + tangentOffset, v);
        }
    }
}

void ApplyBlendShapeFrame(const SkinMeshInfo& info, const BlendShapeData& data, uint32_t shapeIndex, float s,
                          unsigned char* out) {
    // Also drops the zero share that interpolation gives one of two frames when the weight falls
    // exactly on a full weight.
    if (s <= kSkinBlendShapeEpsilon) return;
    // A channel with a single frame can arrive with a scale above 1, for example weight 150 over a
    // full weight of 100; it is held at the full shape.
    if (s > 1.0f) s = 1.0f;
    const MeshBlendShape& shape = data.shapes[shapeIndex];
    const BlendShapeVertex* vertices = data.vertices.data() + shape.firstVertex;
    // A channel is changed only when the mesh skins it and the shape has deltas for it. Tangents
    // also need the normals, so a shape with tangents alone moves positions only.
    if (info.skinNormals && info.skinTangents && shape.hasNormals && shape.hasTangents)
        ApplyBlendShapeFrameKernel<2>(info, vertices, shape.vertexCount, s, out);
    else if (info.skinNormals && shape.hasNormals)
        ApplyBlendShapeFrameKernel<1>(info, vertices, shape.vertexCount, s, out);
    else
        ApplyBlendShapeFrameKernel<0>(info, vertices, shape.vertexCount, s, out);
}

}  // namespace

// Writes the source vertices plus all active blend shapes to out, which needs room for
// sourceStride * vertexCount bytes. Whole vertices are copied first because the shapes only add to
// what is there.
void ApplyBlendShapes(const SkinMeshInfo& info, void* out) {
    std::memcpy(out, info.sourceVertices, size_t(info.sourceStride) * size_t(info.vertexCount));
    const BlendShapeData* data = info.blendShapes;
    if (data == nullptr) return;
    unsigned char* bytes = static_cast<unsigned char*>(out);
    // The renderer's weights and the mesh's channels may differ in number; only indices present in
    // both are used.
    const int32_t channelCount = std::min<int32_t>(info.blendShapeCount, int32_t(data->channels.size()));
    for (int32_t i = 0; i < channelCount; ++i) {
        const float w = info.blendShapeWeights[i];
        // Written as a negated comparison so that a NaN weight is skipped too.
        if (!(w > kSkinBlendShapeEpsilon)) continue;
        const MeshBlendShapeChannel& channel = data->channels[size_t(i)];
        const int32_t n = channel.frameCount;
        if (n <= 0) continue;
        // The same index leads into both the shapes and their full weights, so the two lists run
        // in parallel.
        const uint32_t f = uint32_t(channel.frameIndex);
        const float* full = data->fullWeights.data() + f;
        // Below the first full weight the first frame is scaled down from nothing: weight 25 with
        // a full weight of 50 applies it at 0.5. A channel with one frame always takes this path.
        if (w < full[0] || n == 1) {
            ApplyBlendShapeFrame(info, *data, f, w / full[0], bytes);
            continue;
        }
        // Finds the last frame whose full weight lies below w, given full weights in ascending
        // order. With full weights 50 and 100, w = 75 stops at j = 0 and w = 120 at j = 1.
        int32_t j = 0;
        while (j + 1 < n && full[j + 1] < w) ++j;
        if (j == n - 1) {
            // Past the last shape's full weight: the search stops at the last shape, applied fully.
            ApplyBlendShapeFrame(info, *data, f + uint32_t(j), 1.0f, bytes);
            continue;
        }
        // Blends the two frames around w: for 75 between 50 and 100, a is 0.5 and each frame is
        // applied by half.
        const float a = (w - full[j]) / (full[j + 1] - full[j]);
        ApplyBlendShapeFrame(info, *data, f + uint32_t(j), 1.0f - a, bytes);
        ApplyBlendShapeFrame(info, *data, f + uint32_t(j) + 1, a, bytes);
    }
}

void DeformSkinnedMesh(SkinMeshInfo& info) {
    // A negative vertex count is taken as 0 bytes here.
    const size_t sourceBytes = size_t(info.sourceStride) * size_t(info.vertexCount > 0 ? info.vertexCount : 0);
    if (info.blendShapeCount == 0 && info.boneCount == 0) {
        // Plain copies use the source stride, so the output must share the source's layout
        // whenever no bones are involved.
        std::memcpy(info.outputVertices, info.sourceVertices, sourceBytes);
        return;
    }
    void* scratch = nullptr;
    const void* skinSource = info.sourceVertices;
    if (info.blendShapeCount != 0) {
        // Asks for at least 16 bytes, so that a null result means a failed allocation and not an
        // empty mesh. On failure the output stays unwritten.
        scratch = MORVA_MALLOC(MemoryLabel::TempAlloc, sourceBytes == 0 ? 16 : sourceBytes);
        if (scratch == nullptr) return;
        ApplyBlendShapes(info, scratch);
        if (info.boneCount != 0)
            skinSource = scratch;
        else
            std::memcpy(info.outputVertices, scratch, sourceBytes);
    }
    // Skinning must come after the blend shapes, because their deltas are in the mesh's unskinned
    // space.
    if (info.boneCount != 0) SkinVerticesOfInfo(info, skinSource);
    MORVA_FREE(MemoryLabel::TempAlloc, scratch);
}

// Adapts DeformSkinnedMesh to a job entry point. The info and the buffers it points to must
// outlive the job, and the result is always null.
void* SkinMeshJob(void* userData) {
    DeformSkinnedMesh(*static_cast<SkinMeshInfo*>(userData));
    return nullptr;
}

// Works in three passes: clear the normals, add each triangle's normal to its three corners, then
// normalise the sums. Only 12 bytes per stride are written, so the normals may sit inside
// interleaved vertices.
void ComputeSmoothNormals(const void* positions, int positionStride, const uint32_t* indices, int vertexCount,
                          int triangleCount, void* normals, int normalStride) {
    const unsigned char* pos = static_cast<const unsigned char*>(positions);
    unsigned char* nrm = static_cast<unsigned char*>(normals);
    const float zero[3] = {0, 0, 0};
    // The sums are built up in the output buffer itself, so old values there would leak into the
    // result.
    for (int v = 0; v < vertexCount; ++v) SkinStore3(nrm + size_t(v) * normalStride, zero);
    for (int t = 0; t < triangleCount; ++t) {
        const uint32_t i0 = indices[t * 3], i1 = indices[t * 3 + 1], i2 = indices[t * 3 + 2];
        // A triangle with any index past the last vertex is skipped whole, before its positions
        // are read.
        if (i0 >= uint32_t(vertexCount) || i1 >= uint32_t(vertexCount) || i2 >= uint32_t(vertexCount)) continue;
        float a[3], b[3], c[3];
        SkinLoad3(pos + size_t(i0) * positionStride, a);
        SkinLoad3(pos + size_t(i1) * positionStride, b);
        SkinLoad3(pos + size_t(i2) * positionStride, c);
        // The cross product of two edges from the first corner. For (0,0,0), (1,0,0) and (0,1,0)
        // it is (0,0,1); swapping two corners flips its sign, so the winding order sets the side
        // the normal points to.
        const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // Not normalised: larger triangles weigh more.
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        for (uint32_t index : {i0, i1, i2}) {
            float sum[3];
            unsigned char* target = nrm + size_t(index) * normalStride;
            SkinLoad3(target, sum);
            sum[0] += n[0];
            sum[1] += n[1];
            sum[2] += n[2];
            SkinStore3(target, sum);
        }
    }
    for (int v = 0; v < vertexCount; ++v) {
        float n[3];
        unsigned char* target = nrm + size_t(v) * normalStride;
        SkinLoad3(target, n);
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Vertices without triangles, or whose contributions cancel out, keep a zero normal
        // instead of being divided by zero.
        if (length > 0.0f) {
            n[0] /= length;
            n[1] /= length;
            n[2] /= length;
            SkinStore3(target, n);
        }
    }
}
