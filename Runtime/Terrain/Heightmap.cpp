/*
 * Stores a terrain's heights as a square grid of 16-bit samples and serves them to drawing,
 * queries and physics. The grid is covered by a pyramid of patches, each 17 x 17 samples, with the
 * spacing doubling per level; every patch has a stored height error and a height range.
 * SetResolutionAndHeights marks all patches invalid, and RecomputeInvalidPatches must then run
 * before errors and bounds mean anything. The physics field is built on demand, and linked
 * collider nodes are called back when it is rebuilt or released.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchStrips.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "platform/physics/PhysicsKit.h"

namespace {
// Largest level count a stored map may name: 16 * 2^8 + 1 = 4097 samples per side.
constexpr int kHeightmapMaxLevels = 8;

// Each level up has a quarter of the patches, so the total is a sum of powers of four: 2 levels
// give 1 + 4 + 16 = 21.
int PatchCountForLevels(int levels) {
    int count = 0;
    for (int k = 0; k <= levels; ++k) count += 1 << (2 * k);
    return count;
}

// Null when either the renderer or its terrain data is absent, which lets callers stay on their
// own map.
const Heightmap* NeighborHeightmap(const TerrainRenderer* renderer) {
    if (renderer == nullptr) return nullptr;
    TerrainData* data = renderer->GetTerrainData();
    return data != nullptr ? &data->GetHeightmap() : nullptr;
}
}  // namespace

Heightmap::Heightmap(TerrainData* owner) : m_Owner(owner) {}

Heightmap::~Heightmap() {
    // Runs while the colliders are still linked, because it reaches their release callbacks
    // through the list.
    ReleaseNxHeightField();
    // Colliders outlive no height map: their nodes are unlinked so they cannot walk into it.
    while (m_Colliders.next != &m_Colliders) UnlinkCollider(*m_Colliders.next);
}

// Drops samples and patch data together, leaving a state CheckConsistency accepts. Scale, physics
// field and collider links are not touched.
void Heightmap::Clear() {
    m_Heights.clear();
    m_Heights.shrink_to_fit();
    m_PrecomputedError.clear();
    m_PrecomputedError.shrink_to_fit();
    m_MinMaxPatchHeights.clear();
    m_MinMaxPatchHeights.shrink_to_fit();
    m_Width = m_Height = m_Levels = 0;
}

bool Heightmap::CheckConsistency(const char** reason) const {
    // Checked first: the patch walks shift by the level count even over a map without heights.
    if (m_Levels < 0 || m_Levels > kHeightmapMaxLevels) {
        *reason = "level count out of range";
        return false;
    }
    if (m_Width == 0 && m_Height == 0 && m_Heights.empty() && m_PrecomputedError.empty() &&
        m_MinMaxPatchHeights.empty())
        return true;  // a map never given heights
    // Neighbouring patches share their border samples, hence 16 steps per patch plus one closing
    // sample: level count 3 gives 16 * 8 + 1 = 129.
    const int side = 16 * (1 << m_Levels) + 1;
    if (m_Width != side || m_Height != side) {
        *reason = "sample counts do not match the level count";
        return false;
    }
    if (m_Heights.size() != size_t(m_Width) * size_t(m_Height)) {
        *reason = "height samples do not match width x height";
        return false;
    }
    const size_t patches = size_t(PatchCountForLevels(m_Levels));
    if (m_PrecomputedError.size() != patches || m_MinMaxPatchHeights.size() != 2 * patches) {
        *reason = "patch arrays do not match the level count";
        return false;
    }
    return true;
}

// Clamps the level count, fills missing heights with zero and ignores surplus ones. Patch data and
// the physics field are not rebuilt here; RecomputeInvalidPatches and
// UpdateHeightFieldAndColliders do that.
void Heightmap::SetResolutionAndHeights(int levels, const Vector3f& scale, const std::vector<int16_t>& heights) {
    levels = std::clamp(levels, 0, kHeightmapMaxLevels);
    m_Levels = levels;
    m_Width = m_Height = 16 * (1 << levels) + 1;
    m_Scale = scale;
    m_Heights.assign(size_t(m_Width) * size_t(m_Height), 0);
    std::copy_n(heights.begin(), std::min(heights.size(), m_Heights.size()), m_Heights.begin());
    const size_t patches = size_t(PatchCountForLevels(levels));
    // Infinity is the mark for a patch still to be computed.
    m_PrecomputedError.assign(patches, std::numeric_limits<float>::infinity());
    m_MinMaxPatchHeights.assign(2 * patches, 0.0f);
}

float Heightmap::GetHeight(int x, int y) const {
    if (m_Heights.empty()) return 0.0f;
    // Clamping repeats the edge samples outward, so lookups just past the border are allowed.
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    return (m_Scale.y / kHeightmapSampleScale) * float(Sample(x, y));
}

// Moves a lookup beyond the border onto the adjoining terrain. Adjoining maps share their border
// samples, so with 129 samples x = -1 becomes 127 on the left map, whose column 128 is this map's
// column 0, and x = 129 becomes 1 on the right map. The x step comes first and y continues from
// the terrain reached, so a corner takes two hops. Without a neighbour, GetHeight clamps to the
// edge.
float Heightmap::GetHeightRespectingNeighbors(int x, int y, const TerrainRenderer* renderer) const {
    const Heightmap* map = this;
    const TerrainRenderer* at = renderer;
    if (x < 0 && at != nullptr) {
        if (const Heightmap* left = NeighborHeightmap(at->GetLeftNeighbor())) {
            x += left->m_Width - 1;
            map = left;
            at = at->GetLeftNeighbor();
        }
    }
    if (x >= map->m_Width && at != nullptr) {
        if (const Heightmap* right = NeighborHeightmap(at->GetRightNeighbor())) {
            x += 1 - map->m_Width;
            map = right;
            at = at->GetRightNeighbor();
        }
    }
    if (y < 0 && at != nullptr) {
        if (const Heightmap* bottom = NeighborHeightmap(at->GetBottomNeighbor())) {
            y += bottom->m_Height - 1;
            map = bottom;
            at = at->GetBottomNeighbor();
        }
    }
    if (y >= map->m_Height && at != nullptr) {
        if (const Heightmap* top = NeighborHeightmap(at->GetTopNeighbor())) {
            y += 1 - map->m_Height;
            map = top;
        }
    }
    return map->GetHeight(x, y);
}

namespace {
// Weighs the neighbouring differences 1, 2, 1. The weights add up to 4 over a distance of two
// samples, so the sums are 8 times the slope and y is set to 8 to match. A rise of 1 per unit
// along x gives dx = 8 and the direction (-8, 8, 0), which is 45 degrees.
template <class HeightAt>
Vector3f SobelNormal(int x, int y, const Vector3f& scale, HeightAt h) {
    const float dx =
        (h(x + 1, y - 1) + 2 * h(x + 1, y) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2 * h(x - 1, y) - h(x - 1, y + 1)) /
        scale.x;
    const float dz =
        (h(x - 1, y + 1) + 2 * h(x, y + 1) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2 * h(x, y - 1) - h(x + 1, y - 1)) /
        scale.z;
    const Vector3f n(-dx, 8.0f, -dz);
    return n / std::sqrt(dx * dx + 64.0f + dz * dz);
}
}  // namespace

// At the border the clamped lookups repeat the edge sample, which halves an even slope across it;
// the variant below reads the neighbour instead.
Vector3f Heightmap::GetNormal(int x, int y) const {
    return SobelNormal(x, y, m_Scale, [this](int a, int b) { return GetHeight(a, b); });
}

Vector3f Heightmap::GetNormalRespectingNeighbors(int x, int y, const TerrainRenderer* renderer) const {
    return SobelNormal(x, y, m_Scale,
                       [this, renderer](int a, int b) { return GetHeightRespectingNeighbors(a, b, renderer); });
}

// Takes fx and fy from 0 to 1 across the map. Each cell is split into two triangles along the
// diagonal from h00 to h11. With h00 = 0, h10 = 4, h11 = 8, tx = 0.75 and ty = 0.25, the first
// branch gives 0 + 3 + 1 = 4. At fx = 1 the fraction is 0 and the clamped extra column has no
// effect.
float Heightmap::GetInterpolatedHeight(float fx, float fy) const {
    const float X = fx * float(m_Width - 1), Y = fy * float(m_Height - 1);
    const int ix = int(X), iy = int(Y);
    const float tx = X - float(ix), ty = Y - float(iy);
    const float h00 = GetHeight(ix, iy), h10 = GetHeight(ix + 1, iy);
    const float h01 = GetHeight(ix, iy + 1), h11 = GetHeight(ix + 1, iy + 1);
    if (tx > ty) return h00 + tx * (h10 - h00) + ty * (h11 - h10);
    return h00 + ty * (h01 - h00) + tx * (h11 - h01);
}

Vector3f Heightmap::GetInterpolatedNormal(float fx, float fy) const {
    const float X = fx * float(m_Width - 1), Y = fy * float(m_Height - 1);
    const int ix = int(X), iy = int(Y);
    const float tx = X - float(ix), ty = Y - float(iy);
    const Vector3f n = GetNormal(ix, iy) * ((1 - tx) * (1 - ty)) + GetNormal(ix + 1, iy) * (tx * (1 - ty)) +
                       GetNormal(ix, iy + 1) * ((1 - tx) * ty) + GetNormal(ix + 1, iy + 1) * (tx * ty);
    // A weighted mean of unit vectors is shorter than 1 where they differ.
    return NormalizeSafe(n);
}

void Heightmap::GetHeights(int xBase, int yBase, int width, int height, float* out) const {
    if (m_Heights.empty()) {
        std::fill_n(out, size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0.0f);
        return;
    }
    const int64_t last = int64_t(m_Heights.size()) - 1;
    for (int k = 0; k < height; ++k) {
        for (int i = 0; i < width; ++i) {
            // Samples lie column by column, y running fastest: with 33 per side, (2, 5) is 5 + 2 *
            // 33 = 71. The output runs row by row with x fastest, and its values leave out
            // m_Scale.y.
            const int64_t index = std::clamp(int64_t(yBase + k) + int64_t(xBase + i) * m_Height, int64_t(0), last);
            out[size_t(k) * size_t(width) + size_t(i)] = float(m_Heights[size_t(index)]) / kHeightmapSampleScale;
        }
    }
}

// Samples enclose one step fewer than their number: 33 samples at a scale of 2 span 64 units.
Vector3f Heightmap::GetSize() const {
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

// Patches are stored finest level first. With m_Levels = 2, level 0 fills 0 to 15, so patch (1, 1)
// of level 1 is 16 + 1 + 1 * 2 = 19 and the single top patch is 20. The arguments are not checked;
// callers test the result against the array size.
int Heightmap::GetPatchIndex(int x, int y, int level) const {
    int start = 0;
    for (int i = 0; i < level; ++i) start += 1 << (2 * (m_Levels - i));
    return start + x + y * (1 << (m_Levels - level));
}

int Heightmap::GetPatchCount() const { return PatchCountForLevels(m_Levels); }

float Heightmap::GetMaximumHeightError(int x, int y, int level) const {
    const size_t index = size_t(GetPatchIndex(x, y, level));
    return index < m_PrecomputedError.size() ? m_PrecomputedError[index] : 0.0f;
}

// Terrain-space box from the stored range, which is a fraction of m_Scale.y. Until the patch is
// recomputed, that range is 0 and the box is flat.
AABB Heightmap::GetPatchBounds(int x, int y, int level) const {
    const float span = float(16 * (1 << level));
    const size_t index = size_t(GetPatchIndex(x, y, level));
    float lo = 0, hi = 0;
    if (2 * index + 1 < m_MinMaxPatchHeights.size()) {
        lo = m_MinMaxPatchHeights[2 * index];
        hi = m_MinMaxPatchHeights[2 * index + 1];
    }
    const Vector3f low(float(x) * span * m_Scale.x, lo * m_Scale.y, float(y) * span * m_Scale.z);
    const Vector3f high(float(x + 1) * span * m_Scale.x, hi * m_Scale.y, float(y + 1) * span * m_Scale.z);
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

// Writes 289 floats, with x as the outer index. The last row and column are also the first ones of
// the next patch.
void Heightmap::GetPatchHeights(int x, int y, int level, float* out) const {
    const int step = 1 << level;
    for (int i = 0; i < 17; ++i)
        for (int j = 0; j < 17; ++j) out[i * 17 + j] = GetHeight((x * 16 + i) * step, (y * 16 + j) * step);
}

float Heightmap::ComputeMaximumHeightError(int x, int y, int level) const {
    if (level == 0) return 0.0f;
    std::vector<float> coarse(17 * 17);
    GetPatchHeights(x, y, level, coarse.data());
    const int step = 1 << level;
    const int fine = 16 * step;
    float largest = 0.0f;
    for (int i = 0; i <= fine; ++i) {
        // Maps a full-resolution step to coarse grid units: at level 1, i = 3 gives 3 / 34 * 17 =
        // 1.5, halfway between coarse samples 1 and 2. The limits of 16 keep the far edge, where
        // gx is 16, inside the grid.
        const float gx = float(i) / float(17 * step) * 17.0f;
        const int x0 = std::min(int(gx), 16), x1 = std::min(x0 + 1, 16);
        const float tx = gx - float(x0);
        for (int j = 0; j <= fine; ++j) {
            const float gy = float(j) / float(17 * step) * 17.0f;
            const int y0 = std::min(int(gy), 16), y1 = std::min(y0 + 1, 16);
            const float ty = gy - float(y0);
            const float a = coarse[x0 * 17 + y0] + (coarse[x1 * 17 + y0] - coarse[x0 * 17 + y0]) * tx;
            const float b = coarse[x0 * 17 + y1] + (coarse[x1 * 17 + y1] - coarse[x0 * 17 + y1]) * tx;
            const float interpolated = a + (b - a) * ty;
            const float exact = GetHeight(x * fine + i, y * fine + j);
            largest = std::max(largest, std::fabs(interpolated - exact));
        }
    }
    return largest;
}

// The range covers the samples the patch has at its own level, not the finer ones between them. It
// is stored divided by m_Scale.y, or as 0 if that is zero, and GetPatchBounds multiplies it back.
void Heightmap::ComputeMinMaxPatchHeights(int x, int y, int level) {
    float coarse[17 * 17];
    GetPatchHeights(x, y, level, coarse);
    float lo = coarse[0], hi = coarse[0];
    for (float h : coarse) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    const size_t index = size_t(GetPatchIndex(x, y, level));
    if (2 * index + 1 >= m_MinMaxPatchHeights.size()) return;
    m_MinMaxPatchHeights[2 * index] = m_Scale.y != 0 ? lo / m_Scale.y : 0.0f;
    m_MinMaxPatchHeights[2 * index + 1] = m_Scale.y != 0 ? hi / m_Scale.y : 0.0f;
}

// Computes the patches marked with infinity and returns their indices. The finite error replaces
// the mark, so a second call returns none until new heights arrive.
void Heightmap::RecomputeInvalidPatches(std::vector<int>& outIndices) {
    outIndices.clear();
    for (int level = 0; level <= m_Levels; ++level) {
        const int side = 1 << (m_Levels - level);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int index = GetPatchIndex(x, y, level);
                // Ends the whole walk when the map has no patch arrays, as after Clear.
                if (size_t(index) >= m_PrecomputedError.size()) return;
                if (m_PrecomputedError[size_t(index)] != std::numeric_limits<float>::infinity()) continue;
                m_PrecomputedError[size_t(index)] = ComputeMaximumHeightError(x, y, level);
                ComputeMinMaxPatchHeights(x, y, level);
                outIndices.push_back(index);
            }
        }
    }
}

int Heightmap::GetMaterialIndex() const {
    const Morva::PhysicMaterial* material = m_DefaultPhysicMaterial.Get();
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

// Packs each sample into 32 bits: height in the low 16, material in bits 16 to 22 and again in 24
// to 30, with bit 23 set. Material 1 and height -1 give 0x0181FFFF. The uint16_t cast keeps a
// negative height's sign bits out of the upper half.
void Heightmap::BuildPhysicsSamples(std::vector<uint32_t>& out) const {
    const uint32_t material = uint32_t(GetMaterialIndex()) & 0x7Fu;
    const uint32_t upper = (material << 16) | (1u << 23) | (material << 24);
    out.resize(m_Heights.size());
    for (size_t i = 0; i < m_Heights.size(); ++i) out[i] = uint32_t(uint16_t(m_Heights[i])) | upper;
}

// The first call also runs the recreate callbacks of linked colliders. The result is still null
// without physics or heights.
void* Heightmap::GetNxHeightField() {
    if (m_NxHeightField == nullptr) UpdateHeightFieldAndColliders();
    return m_NxHeightField;
}

void Heightmap::UpdateHeightFieldAndColliders() {
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr && !m_Heights.empty()) {
        std::vector<uint32_t> samples;
        BuildPhysicsSamples(samples);
        NxHeightFieldDesc desc;
        desc.nbColumns = uint32_t(m_Width);
        desc.nbRows = uint32_t(m_Height);
        desc.format = NX_HF_S16_TM;
        desc.sampleStride = 4;
        desc.verticalExtent = 0;
        desc.thickness = 0;
        desc.convexEdgeThreshold = 4.0f;
        desc.flags = 0;
        // The description points into the local vector, which must live until the create or load
        // call returns.
        desc.samples = samples.data();
        // An existing field is reloaded in place, so its address stays the same.
        if (m_NxHeightField == nullptr)
            m_NxHeightField = physics->CreateHeightField(&desc);
        else
            static_cast<NxHeightField*>(m_NxHeightField)->loadFromDesc(desc);
    }
    for (ColliderNode* node = m_Colliders.next; node != &m_Colliders;) {
        // Read before the callback, which may unlink or relink its own node. It must not unlink
        // the following one, because a detached node points to itself and the walk would never
        // reach the list head.
        ColliderNode* next = node->next;
        if (node->recreate != nullptr) node->recreate(node);
        node = next;
    }
}

void Heightmap::ReleaseNxHeightField() {
    if (m_NxHeightField == nullptr) return;
    // Shapes made from the field go first, or the kit keeps (and leaks) a field still in use.
    for (ColliderNode* node = m_Colliders.next; node != &m_Colliders;) {
        ColliderNode* next = node->next;
        if (node->release != nullptr) node->release(node);
        node = next;
    }
    if (IPhysics* physics = GetIPhysics()) physics->ReleaseHeightField(m_NxHeightField);
    m_NxHeightField = nullptr;
}

// Appends at the tail. Unlinking first means a node that is already linked moves instead of
// corrupting its old list.
void Heightmap::LinkCollider(ColliderNode& node) {
    UnlinkCollider(node);
    node.previous = m_Colliders.previous;
    node.next = &m_Colliders;
    m_Colliders.previous->next = &node;
    m_Colliders.previous = &node;
}

// A node put at the front during a callback walk lies behind the walk and is not visited again,
// whereas one put at the tail could be.
void Heightmap::LinkColliderFirst(ColliderNode& node) {
    UnlinkCollider(node);
    node.previous = &m_Colliders;
    node.next = m_Colliders.next;
    m_Colliders.next->previous = &node;
    m_Colliders.next = &node;
}

// Leaves the node pointing to itself, so unlinking it again changes nothing. Its pointers must
// never be null.
void Heightmap::UnlinkCollider(ColliderNode& node) {
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = &node;
}

void Heightmap::UpdatePatchMesh(VBO& vbo, TerrainPatchDrawInfo& drawInfo, int x, int y, int level,
                                const TerrainRenderer* renderer) const {
    constexpr int kStride = 32;
    std::vector<uint8_t> scratch(size_t(17 * 17 * kStride));
    const int s = 1 << level;
    const float heightScale = m_Scale.y / kHeightmapSampleScale;
    const float invW = 1.0f / float(m_Width - 1), invH = 1.0f / float(m_Height - 1);
    for (int i = 0; i < 17; ++i) {
        for (int j = 0; j < 17; ++j) {
            // Counts in steps of this level: at level 1, patch 1 with i = 4 gives X = 20, which is
            // sample 40.
            const int X = x * 16 + i, Y = y * 16 + j;
            float* v = reinterpret_cast<float*>(scratch.data() + size_t(i * 17 + j) * kStride);
            const int sx = std::min(X * s, m_Width - 1), sy = std::min(Y * s, m_Height - 1);
            v[0] = float(s) * (m_Scale.x * float(X));
            v[1] = heightScale * float(m_Heights.empty() ? 0 : Sample(sx, sy));
            v[2] = float(s) * (m_Scale.z * float(Y));
            // Normals use full-resolution neighbours at every level and cross terrain borders, so
            // a shared vertex gets the same normal from patches of different levels.
            const Vector3f n = GetNormalRespectingNeighbors(X * s, Y * s, renderer);
            v[3] = n.x;
            v[4] = n.y;
            v[5] = n.z;
            // Runs from 0 to 1 over the whole map, not per patch: with 33 samples at level 0,
            // patch 1 ends at 0.5 + 0.5 = 1.
            v[6] = float(x * 16 * s) * invW + float(s) * invW * float(i);
            v[7] = float(y * 16 * s) * invH + float(s) * invH * float(j);
        }
    }
    VertexBufferData data;
    data.channels[kVertexChannelPosition] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    data.channels[kVertexChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    data.channels[kVertexChannelUV] = ChannelInfo{0, 24, kChannelFormatFloat, 2};
    // Both texture coordinate channels read the same bytes, which keeps the vertex at eight
    // floats.
    data.channels[kVertexChannelUV2] = ChannelInfo{0, 24, kChannelFormatFloat, 2};
    data.streams[0].channelMask =
        kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskUV | kVertexChannelMaskUV2;
    data.streams[0].offset = 0;
    data.streams[0].stride = kStride;
    data.buffer = scratch.data();
    data.bufferSize = uint32_t(scratch.size());
    data.vertexCount = 17 * 17;
    vbo.UpdateVertexData(data);
    drawInfo.firstVertex = 0;
    drawInfo.vertexCount = 17 * 17;
    drawInfo.bounds = GetPatchBounds(x, y, level);
}

// The strip depends on edgeMask alone, not on the patch or its level. The cast below only fits the
// descriptor's pointer type; the indices are not to be written through it.
void Heightmap::UpdatePatchIndices(VBO& vbo, TerrainPatchDrawInfo& drawInfo, int edgeMask) const {
    int count = 0;
    const uint16_t* strip = GetPatchIndexStrip(edgeMask, count);
    IndexBufferData data;
    data.indices = const_cast<uint16_t*>(strip);
    data.count = uint32_t(count);
    data.hasTopologies = 1u << kPrimitiveTriangleStripDeprecated;
    vbo.UpdateIndexData(data);
    drawInfo.firstIndex = 0;
    drawInfo.indexCount = uint32_t(count);
    drawInfo.primitive = kPrimitiveTriangleStripDeprecated;
}
