/*
 * Passes mesh data and mesh operations to the engine, one ICallCell slot per operation, and binds
 * them for scripts. Arrays cross as managed pointers, and none of these methods checks a length,
 * an index or a null before handing one on. Bounds take a longer way, filled in through a private
 * helper that writes to a local.
 */
#include "scripting-api/rendering/Mesh.h"

#include "platform/managed/Binding.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

void Mesh::Internal_Create(Mesh* mono) { ICallCell<ICall::Mesh_Internal_Create>::Invoke(mono); }
// The slot takes an integer flag, so the bool is spelled out as 1 or 0.
void Mesh::Clear(bool keepVertexLayout) { ICallCell<ICall::Mesh_Clear>::Invoke(this, keepVertexLayout ? 1 : 0); }
managed::Array<Vector3>* Mesh::get_vertices() {
    // An unchecked downcast: the slot returns a more general type, and the Vector3 element type
    // rests on what the engine call creates.
    return static_cast<managed::Array<Vector3>*>(ICallCell<ICall::Mesh_get_vertices>::Invoke(this));
}
void Mesh::set_vertices(managed::Array<Vector3>* value) { ICallCell<ICall::Mesh_set_vertices>::Invoke(this, value); }
void Mesh::set_normals(managed::Array<Vector3>* value) { ICallCell<ICall::Mesh_set_normals>::Invoke(this, value); }
void Mesh::set_tangents(managed::Array<Vector4>* value) { ICallCell<ICall::Mesh_set_tangents>::Invoke(this, value); }
void Mesh::set_uv(managed::Array<Vector2>* value) { ICallCell<ICall::Mesh_set_uv>::Invoke(this, value); }
void Mesh::set_uv2(managed::Array<Vector2>* value) { ICallCell<ICall::Mesh_set_uv2>::Invoke(this, value); }
void Mesh::set_colors(managed::Array<Color>* value) { ICallCell<ICall::Mesh_set_colors>::Invoke(this, value); }
void Mesh::set_colors32(managed::Array<Color32>* value) { ICallCell<ICall::Mesh_set_colors32>::Invoke(this, value); }
managed::Array<int32_t>* Mesh::get_triangles() {
    return static_cast<managed::Array<int32_t>*>(ICallCell<ICall::Mesh_get_triangles>::Invoke(this));
}
void Mesh::set_triangles(managed::Array<int32_t>* value) { ICallCell<ICall::Mesh_set_triangles>::Invoke(this, value); }
int32_t Mesh::get_vertexCount() { return ICallCell<ICall::Mesh_get_vertexCount>::Invoke(this); }
Bounds Mesh::get_bounds() {
    // Value-initialised so that the returned bounds are defined even if the engine call writes
    // nothing.
    Bounds value{};
    INTERNAL_get_bounds(&value);
    return value;
}
void Mesh::INTERNAL_get_bounds(Bounds* value) { ICallCell<ICall::Mesh_INTERNAL_get_bounds>::Invoke(this, value); }
void Mesh::RecalculateBounds() { ICallCell<ICall::Mesh_RecalculateBounds>::Invoke(this); }
void Mesh::RecalculateNormals() { ICallCell<ICall::Mesh_RecalculateNormals>::Invoke(this); }
void Mesh::Optimize() { ICallCell<ICall::Mesh_Optimize>::Invoke(this); }
void Mesh::MarkDynamic() { ICallCell<ICall::Mesh_MarkDynamic>::Invoke(this); }

MORVA_BIND(Mesh) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    // For properties that have a setter here but no getter, which MORVA_PROPERTY would not fit.
    // They are bound as plain set_ methods, with SpecialName marking them as accessors.
    constexpr uint32_t kSetter = MethodAttr::Public | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void()), kCtor);
    MORVA_METHOD(Internal_Create, MethodAttr::Private | MethodAttr::Static);
    // Both forms keep the managed name Clear, so the signature is needed to say which one is
    // meant.
    MORVA_OVERLOAD(Clear, (void()));
    MORVA_OVERLOAD(Clear, (void(bool)));
    MORVA_PROPERTY(vertices);
    MORVA_METHOD(set_normals, kSetter);
    MORVA_METHOD(set_tangents, kSetter);
    MORVA_METHOD(set_uv, kSetter);
    MORVA_METHOD(set_uv2, kSetter);
    MORVA_METHOD(set_colors, kSetter);
    MORVA_METHOD(set_colors32, kSetter);
    MORVA_PROPERTY(triangles);
    MORVA_GETTER(vertexCount);
    // Scripts can read the bounds but not assign them; RecalculateBounds is the bound method that
    // has the engine work them out again.
    MORVA_GETTER(bounds);
    MORVA_METHOD(INTERNAL_get_bounds, MethodAttr::Private);
    MORVA_METHOD(RecalculateBounds);
    MORVA_METHOD(RecalculateNormals);
    MORVA_METHOD(Optimize);
    MORVA_METHOD(MarkDynamic);
}

}  // namespace MorvaEngine
