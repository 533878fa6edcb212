#pragma once
// Collision data of a mesh (welded positions and a 16-bit triangle list) and its cooking into a
// MemoryStream, from which the kit makes triangle and convex meshes.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class Mesh;
}
class Matrix4x4f;
class MemoryStream;

// Transform flags of cooking: bit value 4 says the matrix mirrors (the triangle winding is turned).
constexpr int kCookTransformMirrored = 4;

// Merges vertices with exactly equal positions: keeps the first of each group in first-seen order,
// maps every old vertex to its kept one in remap and rewrites the indices. False when nothing merged.
bool WeldVertexArray(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices, std::vector<uint16_t>& remap);

// The mesh's positions and triangles, welded; strips become triangle lists. False (reported) for a
// mesh whose data are not in memory, for lines and points, for an index outside the vertices; false
// without a report for a mesh without vertices.
bool ExtractCollisionData(Morva::Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& indices,
                          std::vector<uint16_t>& remap);

// Cooks into the stream; with transform flags the positions go through the matrix first. A single
// triangle is cooked twice (the cooker wants more than one).
bool CookMesh(Morva::Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags, MemoryStream& stream);
// Cooks into a temporary stream and makes the kit mesh (NxConvexMesh or NxTriangleMesh); null on
// failure or without the physics SDK.
void* CreateNxMeshFromMesh(Morva::Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags);
// Cooks with the identity into a new stream the caller owns, returned even when cooking failed.
MemoryStream* CookMeshToNewStream(Morva::Mesh& mesh, bool convex);
