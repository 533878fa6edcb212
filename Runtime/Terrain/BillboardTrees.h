#pragma once
// Billboard trees: the vertex data of camera-facing tree quads (the billboard shader expands them),
// the camera sector around a leaf that decides its back-to-front order, and the shared billboard
// camera parameters.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

class MaterialPropertyBlock;
class TreeRenderer;
namespace Morva {
class Mesh;
}

// A billboard mesh holds at most this many trees: four vertices each within 16-bit indices and the
// mesh's vertex limit.
constexpr int kMaxBillboardTreesPerMesh = 16250;

// One corner as the billboard shader receives it (32 bytes: position, colour, two texture coordinates).
struct TreeBillboardVertex {
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
};

// The four corners of tree `instance` of the renderer's database (left bottom, right bottom, left top,
// right top), and its box for the mesh bounds.
void MakeTreeBillboardCorners(const TreeRenderer& renderer, int instance, bool linearColorSpace,
                              TreeBillboardVertex out[4], AABB& outBox);
// The sector (0-8) of the camera around a leaf's bounds; 4 is above the leaf.
int CalculateTreeBillboardSector(const Vector3f& cameraPosition, const AABB& leafBounds);
// The trees' positions in `trees` ordered farthest first for the sector (stored order for sector 4).
void SortTreeBillboardOrder(const TreeRenderer& renderer, const std::vector<int>& trees, int sector,
                            std::vector<int>& outOrder);
// Vertices and bounds of the trees, in the given order (at most kMaxBillboardTreesPerMesh of them);
// the quads' indices are set separately.
void FillTreeBillboardVertices(const TreeRenderer& renderer, const std::vector<int>& trees, Morva::Mesh& mesh);
// Two triangles per tree, for the trees at the given positions of the mesh's vertex order.
void SetTreeBillboardIndices(const std::vector<int>& order, Morva::Mesh& mesh);
// The shared block of billboard camera parameters.
void SetTreeBillboardCameraParameters(MaterialPropertyBlock& block, const Matrix4x4f& atlasCameraToWorld,
                                      const Vector3f& cameraPosition, float pitchFade, float upFade,
                                      float sqrTreeDistance);
// A mesh made from code for the tree renderer, never saved (hide flags 4); named when a name is given
// (a billboard batch's mesh is "tree billboard", the loose mesh refilled at every draw has none).
Morva::Mesh* CreateTreeBillboardMesh(const char* name);
