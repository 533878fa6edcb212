#pragma once
// MorvaEngine.Mesh: meshes scripts build and change (positions, normals, tangents, uv sets, colours,
// triangles) and their stored bounds. A mesh the engine did not mark readable reports each access
// and stays unchanged.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {

class Mesh : public Object {
    MORVA_CLASS("MorvaEngine", Mesh, Object)
  public:
    // An empty run-time mesh bound to this object.
    Mesh() : Mesh(managed::NoConstructorTag{}) { Ctor(); }
    // A wrapper the engine binds itself.
    explicit Mesh(managed::NoConstructorTag) {}
    void Ctor() { Internal_Create(this); }

    void Clear() { Clear(true); }
    void Clear(bool keepVertexLayout);

    // A copy of the positions; empty for a mesh without positions.
    managed::Array<Vector3>* get_vertices();
    void set_vertices(managed::Array<Vector3>* value);
    // Null or empty removes the channel; other lengths must match the vertex count.
    void set_normals(managed::Array<Vector3>* value);
    void set_tangents(managed::Array<Vector4>* value);
    void set_uv(managed::Array<Vector2>* value);
    void set_uv2(managed::Array<Vector2>* value);
    void set_colors(managed::Array<Color>* value);
    void set_colors32(managed::Array<Color32>* value);
    // The indices of every submesh, in submesh order.
    managed::Array<int32_t>* get_triangles();
    // Leaves the mesh with one submesh holding the list.
    void set_triangles(managed::Array<int32_t>* value);
    int32_t get_vertexCount();
    // The stored local box; not recomputed.
    Bounds get_bounds();
    void RecalculateBounds();
    void RecalculateNormals();
    void Optimize();
    void MarkDynamic();

    static void Internal_Create(Mesh* mono);

  private:
    void INTERNAL_get_bounds(Bounds* value);
};

}  // namespace MorvaEngine
