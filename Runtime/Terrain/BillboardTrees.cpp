/*
 * Turns tree instances into camera-facing quads in two stages that share one tree numbering.
 * FillTreeBillboardVertices writes four vertices per tree, and SetTreeBillboardIndices then writes
 * triangles in whatever order SortTreeBillboardOrder produced for the camera's sector. A sector
 * change therefore needs only new indices, not new vertices. Vertices must come first, because
 * filling them clears the mesh. The remaining functions create the mesh and pass the camera axes
 * and fade values to the shader.
 */
#include "Runtime/Terrain/BillboardTrees.h"

#include <algorithm>

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeRenderer.h"

using Morva::Mesh;

namespace {
// From the leaf towards the camera, per sector.
const Vector3f kTreeBillboardSectorDirections[9] = {
    Vector3f(-1, 0, 1), Vector3f(0, 0, 1),   Vector3f(1, 0, 1),  Vector3f(-1, 0, 0), Vector3f(0, 0, 0),
    Vector3f(1, 0, 0),  Vector3f(-1, 0, -1), Vector3f(0, 0, -1), Vector3f(1, 0, -1),
};

// Clamping first keeps the conversion within a byte, and adding 0.5 rounds to nearest: 0.5 gives
// 128, and 1.7 gives 255.
uint8_t TreeBillboardColourByte(float value) { return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

void GrowTreeBillboardBounds(AABB& bounds, const AABB& box) {
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}
}  // namespace

// `instance` must be a valid index into the database, since only the prototype it names is
// range-checked here.
void MakeTreeBillboardCorners(const TreeRenderer& renderer, int instance, bool linearColorSpace,
                              TreeBillboardVertex out[4], AABB& outBox) {
    const TreeDatabase& database = *renderer.GetDatabase();
    const TreeInstance& tree = database.GetInstances()[size_t(instance)];
    const std::vector<TreeDatabase::Prototype>& prototypes = database.GetRuntimePrototypes();
    // An instance naming no prototype gets an empty quad.
    const bool known = tree.index >= 0 && size_t(tree.index) < prototypes.size();
    const float H = known ? prototypes[size_t(tree.index)].treeHeight : 0.0f;
    const float V = known ? prototypes[size_t(tree.index)].treeVisibleHeight : 0.0f;
    const float W = known ? prototypes[size_t(tree.index)].treeWidth : 0.0f;
    const float w = tree.widthScale, h = tree.heightScale;
    const Vector3f& size = renderer.GetTerrainSize();
    const Vector3f pivot(tree.position.x * size.x, tree.position.y * size.y, tree.position.z * size.z);
    const Vector3f world = pivot + renderer.GetPosition();

    float rgba[4] = {(tree.color.r / 255.0f) * (tree.lightmapColor.r / 255.0f),
                     (tree.color.g / 255.0f) * (tree.lightmapColor.g / 255.0f),
                     (tree.color.b / 255.0f) * (tree.lightmapColor.b / 255.0f),
                     (tree.color.a / 255.0f) * (tree.lightmapColor.a / 255.0f)};
    // The conversion runs on the product of tint and lightmap colour, before rounding to bytes.
    // Alpha is left out because it is not a gamma-encoded colour.
    if (linearColorSpace)
        for (int i = 0; i < 3; ++i) rgba[i] = GammaToLinearSpace(rgba[i]);
    const ColorRGBA32 colour(TreeBillboardColourByte(rgba[0]), TreeBillboardColourByte(rgba[1]),
                             TreeBillboardColourByte(rgba[2]), TreeBillboardColourByte(rgba[3]));

    const Rectf area = renderer.GetBillboardArea(tree.index);
    const float largest = std::max(H, W);
    const float S = w * largest * 0.5f;
    const float halfWidth = W * w * 0.5f;
    // The quad is as tall as the larger of H and W, with the excess split evenly above and below.
    // With H 4, V 4, W 6 and both scales 1, bottom is -1 and top is 5. H - V is the part below the
    // pivot.
    const float bottom = -h * ((H - V) + (largest - H) * 0.5f);
    const float top = h * (V + (largest - H) * 0.5f);
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = (corner & 1) != 0, upper = (corner & 2) != 0;
        // All four corners share the tree's position. The shader spreads them by the offsets in
        // uv1, so the quad can turn without new vertices.
        out[corner].position = world;
        out[corner].color = colour;
        out[corner].uv0 = Vector2f(right ? area.x + area.width : area.x, upper ? S : -S);
        out[corner].uv1 = Vector2f(right ? halfWidth : -halfWidth, upper ? top : bottom);
    }
    // The box uses the half width on both x and z because the quad may face any way around the
    // vertical axis.
    outBox =
        AABB(Vector3f(world.x, world.y + h * (V - H * 0.5f), world.z), Vector3f(halfWidth, H * h * 0.5f, halfWidth));
}

// Height is ignored, so sector 4 covers the whole column over and under the leaf. For a leaf
// centred at 0 with extent 10, a camera at x 15, z 0 gives column 2 plus row 3, sector 5, whose
// direction is (1, 0, 0).
int CalculateTreeBillboardSector(const Vector3f& p, const AABB& leaf) {
    const Vector3f& c = leaf.GetCenter();
    const Vector3f& e = leaf.GetExtent();
    const int column = p.x > c.x + e.x ? 2 : p.x > c.x - e.x ? 1 : 0;
    const int row = p.z > c.z + e.z ? 0 : p.z > c.z - e.z ? 3 : 6;
    return column + row;
}

void SortTreeBillboardOrder(const TreeRenderer& renderer, const std::vector<int>& trees, int sector,
                            std::vector<int>& outOrder) {
    // This is the same cap as in FillTreeBillboardVertices, so the order never names a tree
    // without vertices.
    const size_t count = std::min(trees.size(), size_t(kMaxBillboardTreesPerMesh));
    outOrder.resize(count);
    for (size_t i = 0; i < count; ++i) outOrder[i] = int(i);
    if (sector == 4 || sector < 0 || sector > 8) return;
    const Vector3f& direction = kTreeBillboardSectorDirections[sector];
    const std::vector<TreeInstance>& instances = renderer.GetDatabase()->GetInstances();
    std::vector<float> keys(count);
    // A smaller projection on the direction to the camera means farther away. In sector 5, trees
    // at x 0.2, 0.9 and 0.5 come out as 0, 2, 1. The stable sort keeps ties in stored order.
    for (size_t i = 0; i < count; ++i) keys[i] = Dot(direction, instances[size_t(trees[i])].position);
    std::stable_sort(outOrder.begin(), outOrder.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
}

void FillTreeBillboardVertices(const TreeRenderer& renderer, const std::vector<int>& trees, Mesh& mesh) {
    const size_t count = std::min(trees.size(), size_t(kMaxBillboardTreesPerMesh));
    const bool linear = GetActiveColorSpace() == 1;
    std::vector<Vector3f> positions(count * 4);
    std::vector<ColorRGBA32> colours(count * 4);
    std::vector<Vector2f> uv0(count * 4), uv1(count * 4);
    AABB bounds;
    for (size_t k = 0; k < count; ++k) {
        TreeBillboardVertex corners[4];
        AABB box;
        MakeTreeBillboardCorners(renderer, trees[k], linear, corners, box);
        for (int c = 0; c < 4; ++c) {
            positions[k * 4 + size_t(c)] = corners[c].position;
            colours[k * 4 + size_t(c)] = corners[c].color;
            uv0[k * 4 + size_t(c)] = corners[c].uv0;
            uv1[k * 4 + size_t(c)] = corners[c].uv1;
        }
        // The first box replaces the default bounds, which would otherwise pull a point that
        // belongs to no tree into the result.
        if (k == 0)
            bounds = box;
        else
            GrowTreeBillboardBounds(bounds, box);
    }
    // Old indices may name vertices past the new count: start from an empty mesh.
    mesh.Clear(false);
    const uint32_t n = uint32_t(positions.size());
    mesh.SetVertices(positions.data(), n);
    mesh.SetColors32(colours.data(), n);
    mesh.SetUV(0, uv0.data(), n);
    mesh.SetUV(1, uv1.data(), n);
    mesh.SetBounds(bounds);
}

void SetTreeBillboardIndices(const std::vector<int>& order, Mesh& mesh) {
    std::vector<uint16_t> indices;
    indices.reserve(order.size() * 6);
    for (int k : order) {
        // Tree k owns vertices 4k to 4k + 3, so k = 2 gives 8, 9, 10 and 10, 9, 11. The per-mesh
        // cap keeps the largest index at 64999, within 16 bits.
        const uint16_t v = uint16_t(k * 4);
        const uint16_t quad[6] = {
            v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3)};
        indices.insert(indices.end(), quad, quad + 6);
    }
    // The bounds are kept across the index change because they include quad sizes, which the
    // coinciding vertex positions cannot supply.
    const AABB bounds = mesh.GetBounds();
    mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles,
                    kMeshIndices16Bit | kMeshIndicesSkipBounds);
    mesh.SetBounds(bounds);
}

void SetTreeBillboardCameraParameters(MaterialPropertyBlock& block, const Matrix4x4f& m, const Vector3f& cameraPosition,
                                      float pitchFade, float upFade, float sqrTreeDistance) {
    // Clearing drops everything already in the block, so other properties must be added after this
    // call.
    block.Clear();
    const float right[4] = {m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0.0f};
    // The fourth component is free in a direction, so it carries a fade value; the position does
    // the same with pitchFade.
    const float up[4] = {m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), upFade};
    const float front[4] = {m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0.0f};
    const float position[4] = {cameraPosition.x, cameraPosition.y, cameraPosition.z, pitchFade};
    const float distances[4] = {sqrTreeDistance, 0.0f, 0.0f, 0.0f};
    block.AddPropertyVector(FastPropertyName("_TreeBillboardCameraRight").index, right);
    block.AddPropertyVector(FastPropertyName("_TreeBillboardCameraUp").index, up);
    block.AddPropertyVector(FastPropertyName("_TreeBillboardCameraFront").index, front);
    block.AddPropertyVector(FastPropertyName("_TreeBillboardCameraPos").index, position);
    block.AddPropertyVector(FastPropertyName("_TreeBillboardDistances").index, distances);
}

Mesh* CreateTreeBillboardMesh(const char* name) {
    Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    mesh->SetHideFlags(kDontSave);
    if (name != nullptr) mesh->SetName(name);
    return mesh;
}
