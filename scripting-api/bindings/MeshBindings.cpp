// Mesh and MeshFilter. Every Mesh body but Optimize dereferences its receiver with the Mesh check;
// the channel setters hand the script array's elements to the engine mesh unchanged, which checks
// counts and indices itself.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Array.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"

namespace MorvaEngine {
namespace {

// The channel setters reinterpret managed array storage as these engine types, and
// Mesh_get_vertices writes engine vectors into a managed array. A size mismatch would shift each
// element after the first, so it has to stop the build.
static_assert(sizeof(MorvaEngine::Vector3) == sizeof(Vector3f), "positions and normals are three floats");
static_assert(sizeof(MorvaEngine::Vector4) == sizeof(Vector4f), "tangents are four floats");
static_assert(sizeof(MorvaEngine::Vector2) == sizeof(Vector2f), "uvs are two floats");
static_assert(sizeof(MorvaEngine::Color) == sizeof(ColorRGBAf), "colours are four floats");
static_assert(sizeof(MorvaEngine::Color32) == sizeof(ColorRGBA32), "packed colours are four bytes");

// The memory creation mode of a mesh made from script.
constexpr int kMeshBindingAwakeFromScript = 4;

// Receiver check for the Mesh bodies; it comes before the readability test, which needs a live
// mesh to ask.
Morva::Mesh& MeshSelf(MorvaEngine::Mesh* self) { return ScriptingObjectToMeshOrThrow(self); }

// Reports what the script asked for when the mesh is not readable.
bool MeshBindingReadable(const Morva::Mesh& mesh, const char* format) {
    // Access is refused with a logged error, not an exception. Setters then do nothing and the
    // array getters return an empty array, so scripts continue with the mesh unchanged.
    if (mesh.GetIsReadable()) return true;
    // The format is supplied by the caller and must contain exactly one %s, which takes the mesh
    // name.
    ErrorString(FormatString(format, mesh.GetName()));
    return false;
}

// Gives the elements as the engine type the caller names; nothing checks that the array really
// holds it. A null array and an empty one both become a null pointer, matching the count of 0
// below. The pointer refers to the managed array's own storage, not to a copy.
template <class T>
const T* MeshArrayData(managed::ArrayBase* array) {
    return array != nullptr && array->Length() > 0 ? static_cast<const T*>(array->Data()) : nullptr;
}
// Counts elements, not bytes, and treats null as 0, so it can be paired with MeshArrayData without
// a separate null test.
uint32_t MeshArrayCount(managed::ArrayBase* array) { return array != nullptr ? uint32_t(array->Length()) : 0; }

// Shared texts, so reading and writing the same data report the same message; the colour text
// serves both colour setters.
constexpr const char* kMeshVerticesDenied = "Not allowed to access vertices on mesh '%s'";
constexpr const char* kMeshTrianglesDenied = "Not allowed to access triangles on mesh '%s'";
constexpr const char* kMeshColorsDenied = "Not allowed to access colors on mesh '%s'";

// Builds the engine mesh behind a new managed object. The mesh has its instance ID and its reset
// state before it is bound, and AwakeAfterLoad comes last, when the object is complete and already
// reachable from its wrapper.
void Mesh_Internal_Create(MorvaEngine::Mesh* mono) {
    void* memory = LabeledNew(sizeof(Morva::Mesh), MemoryLabel::BaseObject, true, 16, "", __LINE__);
    // Constructs in the block just allocated, so the memory label given here has to be the one
    // used for the allocation.
    Morva::Mesh* mesh = Morva::Mesh::ConstructInPlace(memory, MemoryLabel::BaseObject);
    mesh->AssignNewInstanceID();
    mesh->Reset();
    BindScriptingWrapper(mono, mesh);
    mesh->AwakeAfterLoad(kMeshBindingAwakeFromScript);
}
// There is no readability test on this path, unlike the channel setters.
void Mesh_Clear(MorvaEngine::Mesh* self, int32_t keepVertexLayout) { MeshSelf(self).Clear(keepVertexLayout != 0); }

// Returns a fresh copy of the positions. Changing the array does not move the mesh's vertices
// until the script assigns it back through the setter.
managed::ArrayBase* Mesh_get_vertices(MorvaEngine::Mesh* self) {
    const Morva::Mesh& mesh = MeshSelf(self);
    if (!MeshBindingReadable(mesh, kMeshVerticesDenied)) return managed::Array<MorvaEngine::Vector3>::New(0);
    const VertexData& data = mesh.GetVertexData();
    // A mesh without a position channel is a normal case: it gives an empty array and no error.
    if (!data.HasChannel(kVertexChannelPosition)) return managed::Array<MorvaEngine::Vector3>::New(0);
    // Positions may be interleaved with other channels, so they are stepped through with the
    // vertex data's own stride and not copied as one block.
    StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    // A null iterator forces the count to 0, which keeps the loop below from reading through it
    // whatever the mesh's vertex count is.
    const int32_t count = positions.IsNull() ? 0 : int32_t(mesh.GetVertexCount());
    auto* result = managed::Array<MorvaEngine::Vector3>::New(count);
    // The managed storage is written as engine vectors, which relies on the size check at the top.
    auto* out = static_cast<Vector3f*>(result->Data());
    for (int32_t i = 0; i < count; ++i) out[i] = positions[i];
    return result;
}
// Pattern for the channel setters: resolve the receiver, test readability, then pass pointer and
// element count. A null array arrives as a null pointer with count 0, the same as an empty array.
void Mesh_set_vertices(MorvaEngine::Mesh* self, managed::ArrayBase* value) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (MeshBindingReadable(mesh, kMeshVerticesDenied))
        mesh.SetVertices(MeshArrayData<Vector3f>(value), MeshArrayCount(value));
}
void Mesh_set_normals(MorvaEngine::Mesh* self, managed::ArrayBase* value) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (MeshBindingReadable(mesh, "Not allowed to access normals on mesh '%s'"))
        mesh.SetNormals(MeshArrayData<Vector3f>(value), MeshArrayCount(value));
}
// Tangents carry four floats per vertex, so the array is read as Vector4f and not as the
// three-float type used for normals.
void Mesh_set_tangents(MorvaEngine::Mesh* self, managed::ArrayBase* value) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (MeshBindingReadable(mesh, "Not allowed to access tangents on mesh '%s'"))
        mesh.SetTangents(MeshArrayData<Vector4f>(value), MeshArrayCount(value));
}
// The script's uv is channel 0 of the engine mesh and uv2 is channel 1; the two setters differ in
// that index and in the message.
void Mesh_set_uv(MorvaEngine::Mesh* self, managed::ArrayBase* value) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (MeshBindingReadable(mesh, "Not allowed to access uv on mesh '%s'"))
        mesh.SetUV(0, MeshArrayData<Vector2f>(value), MeshArrayCount(value));
}
void Mesh_set_uv2(MorvaEngine::Mesh* self, managed::ArrayBase* value) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (MeshBindingReadable(mesh, "Not allowed to access uv2 on mesh '%s'"))
        mesh.SetUV(1, MeshArrayData<Vector2f>(value), MeshArrayCount(value));
}
// Takes colours of four floats, 16 bytes each. The colors32 setter takes four packed bytes per
// colour and calls a separate engine function, so the two element types must not be mixed.
void Mesh_set_colors(MorvaEngine::Mesh* self, managed::ArrayBase* value) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (MeshBindingReadable(mesh, kMeshColorsDenied))
        mesh.SetColors(MeshArrayData<ColorRGBAf>(value), MeshArrayCount(value));
}
void Mesh_set_colors32(MorvaEngine::Mesh* self, managed::ArrayBase* value) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (MeshBindingReadable(mesh, kMeshColorsDenied))
        mesh.SetColors32(MeshArrayData<ColorRGBA32>(value), MeshArrayCount(value));
}

managed::ArrayBase* Mesh_get_triangles(MorvaEngine::Mesh* self) {
    const Morva::Mesh& mesh = MeshSelf(self);
    if (!MeshBindingReadable(mesh, kMeshTrianglesDenied)) return managed::Array<int32_t>::New(0);
    // The indices are gathered in a vector first because the managed array needs its final length
    // when it is created.
    std::vector<uint32_t> indices;
    mesh.GetTriangles(indices);
    auto* result = managed::Array<int32_t>::New(int32_t(indices.size()));
    // Signed and unsigned 32-bit integers have the same width, so the bits are copied unchanged:
    // two triangles are 6 indices, or 24 bytes. The test avoids calling memcpy with the null
    // pointer an empty vector may return.
    if (!indices.empty()) std::memcpy(result->Data(), indices.data(), indices.size() * sizeof(uint32_t));
    return result;
}
void Mesh_set_triangles(MorvaEngine::Mesh* self, managed::ArrayBase* value) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (!MeshBindingReadable(mesh, kMeshTrianglesDenied)) return;
    // Assigning triangles this way leaves the mesh with a single submesh. The count is set first
    // so that submesh 0, the target of the next call, exists; a null or empty array still reduces
    // the mesh to one submesh.
    mesh.SetSubMeshCount(1, true);
    mesh.SetTriangles(MeshArrayData<uint32_t>(value), MeshArrayCount(value), 0);
}
// Works on unreadable meshes too, as does the bounds getter: neither tests readability.
int32_t Mesh_get_vertexCount(MorvaEngine::Mesh* self) { return int32_t(MeshSelf(self).GetVertexCount()); }
void Mesh_INTERNAL_get_bounds(MorvaEngine::Mesh* self, MorvaEngine::Bounds* out) {
    const AABB& box = MeshSelf(self).GetBounds();
    out->m_Center = MorvaEngine::Vector3{box.m_Center.x, box.m_Center.y, box.m_Center.z};
    // Both types store the centre and the half size, so the extents are copied without doubling or
    // halving.
    out->m_Extents = MorvaEngine::Vector3{box.m_Extent.x, box.m_Extent.y, box.m_Extent.z};
}
// Needs a readable mesh, unlike the bounds getter, which returns the stored box.
void Mesh_RecalculateBounds(MorvaEngine::Mesh* self) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (MeshBindingReadable(mesh, "Not allowed to call RecalculateBounds() on mesh '%s'")) mesh.RecalculateBounds();
}
void Mesh_RecalculateNormals(MorvaEngine::Mesh* self) {
    Morva::Mesh& mesh = MeshSelf(self);
    if (MeshBindingReadable(mesh, "Not allowed to call RecalculateNormals() on mesh '%s'")) mesh.RecalculateNormals();
}
// Meshes are kept in their drawing order already; not even the receiver is looked at.
void Mesh_Optimize(MorvaEngine::Mesh*) {}
void Mesh_MarkDynamic(MorvaEngine::Mesh* self) {
    Morva::Mesh& mesh = MeshSelf(self);
    // An unreadable mesh is passed over silently here, with no message logged, in contrast to the
    // other readability tests.
    if (mesh.GetIsReadable()) mesh.MarkDynamic();
}

// Lets null through, so a filter without a mesh gives the script null instead of a wrapper around
// nothing.
MorvaEngine::Mesh* MeshBindingWrapper(Morva::Mesh* mesh) {
    return mesh != nullptr ? static_cast<MorvaEngine::Mesh*>(GetScriptingWrapper(mesh)) : nullptr;
}
// Goes through the filter's GetInstantiatedMesh, while the sharedMesh getter below just resolves
// the stored reference. Scripts that only want to read the assigned mesh should use the latter.
MorvaEngine::Mesh* MeshFilter_get_mesh(MorvaEngine::MeshFilter* self) {
    return MeshBindingWrapper(ScriptingObjectToMeshFilterOrThrow(self).GetInstantiatedMesh());
}
void MeshFilter_set_mesh(MorvaEngine::MeshFilter* self, MorvaEngine::Mesh* value) {
    // The filter is resolved before the mesh argument is converted, so a bad receiver raises first
    // and nothing is assigned.
    Morva::MeshFilter& filter = ScriptingObjectToMeshFilterOrThrow(self);
    filter.SetMesh(MeshFromScriptingWrapper(value));
}
MorvaEngine::Mesh* MeshFilter_get_sharedMesh(MorvaEngine::MeshFilter* self) {
    const Morva::MeshFilter& filter = ScriptingObjectToMeshFilterOrThrow(self);
    // The filter holds an instance ID, which is resolved anew on each call. When it no longer
    // leads to a mesh, the script gets null.
    return MeshBindingWrapper(ResolveInstanceReference<Morva::Mesh>(filter.GetSharedMeshReference().GetInstanceID()));
}

}  // namespace

// Links the Mesh and MeshFilter bodies to their identifiers. Many setters share one signature, so
// an identifier paired with the wrong setter would still have matching types; keep the names on
// each line the same.
void RegisterMeshBindings() {
    RegisterICall<ICall::Mesh_Internal_Create>(&Mesh_Internal_Create);
    RegisterICall<ICall::Mesh_Clear>(&Mesh_Clear);
    RegisterICall<ICall::Mesh_get_vertices>(&Mesh_get_vertices);
    RegisterICall<ICall::Mesh_set_vertices>(&Mesh_set_vertices);
    RegisterICall<ICall::Mesh_set_normals>(&Mesh_set_normals);
    RegisterICall<ICall::Mesh_set_tangents>(&Mesh_set_tangents);
    RegisterICall<ICall::Mesh_set_uv>(&Mesh_set_uv);
    RegisterICall<ICall::Mesh_set_uv2>(&Mesh_set_uv2);
    RegisterICall<ICall::Mesh_set_colors>(&Mesh_set_colors);
    RegisterICall<ICall::Mesh_set_colors32>(&Mesh_set_colors32);
    RegisterICall<ICall::Mesh_get_triangles>(&Mesh_get_triangles);
    RegisterICall<ICall::Mesh_set_triangles>(&Mesh_set_triangles);
    RegisterICall<ICall::Mesh_get_vertexCount>(&Mesh_get_vertexCount);
    RegisterICall<ICall::Mesh_INTERNAL_get_bounds>(&Mesh_INTERNAL_get_bounds);
    RegisterICall<ICall::Mesh_RecalculateBounds>(&Mesh_RecalculateBounds);
    RegisterICall<ICall::Mesh_RecalculateNormals>(&Mesh_RecalculateNormals);
    RegisterICall<ICall::Mesh_Optimize>(&Mesh_Optimize);
    RegisterICall<ICall::Mesh_MarkDynamic>(&Mesh_MarkDynamic);
    RegisterICall<ICall::MeshFilter_get_mesh>(&MeshFilter_get_mesh);
    RegisterICall<ICall::MeshFilter_set_mesh>(&MeshFilter_set_mesh);
    RegisterICall<ICall::MeshFilter_get_sharedMesh>(&MeshFilter_get_sharedMesh);
}

}  // namespace MorvaEngine
