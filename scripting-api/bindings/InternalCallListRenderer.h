/*
 * Lists, as one X-macro, the calls that scripts make into native renderer, mesh and mesh filter
 * code; it emits nothing until an including file expands it. Each row hands X four arguments: a
 * C++ identifier, the managed signature as text, the token Bound or Empty, and the native function
 * type. Passing different macros as X lets declarations, tables or checks come from the same rows,
 * so identifier, text and type stay in step. Forward declarations are enough here, because the
 * engine types appear just as pointers or as a return type inside a function type.
 */
#pragma once
// Internal calls of the renderer components (RendererBindings.cpp): Renderer, SpriteRenderer and the
// renderer getters of Component and GameObject; and of meshes and mesh filters (MeshBindings.cpp).
// Included by InternalCallList.h.

#include <cstdint>

namespace managed {
// Arrays cross as this one base class whatever they hold, so the C++ type can't tell element types
// apart. Mesh_set_colors and Mesh_set_colors32 both have the type void(Mesh*, ArrayBase*) and
// differ just in the text, Color[] against Color32[]. Swapping the two functions would compile, so
// the element type that each one reads has to follow the signature in its own row.
class ArrayBase;
}
namespace MorvaEngine {
// Bounds crosses in two ways: Renderer_get_bounds returns it by value, while
// Mesh_INTERNAL_get_bounds has Bounds& in its signature and so takes a pointer. An incomplete
// struct may be the return type of a function type, but a file that defines or calls
// Renderer_get_bounds needs the full definition.
struct Bounds;
// Color& becomes a pointer in both SpriteRenderer colour rows, though one hands the tint out and
// the other takes it in. Neither the signature's parameter nor the C++ type shows the direction;
// the get or set in the name does.
struct Color;
// Matrix4x4& in the signature becomes a pointer to storage supplied by the caller, which is why
// the getter's native type returns void.
struct Matrix4x4;
// Component_get_renderer needs its own row beside GameObject_get_renderer because the receiver
// types differ: a function taking Component* doesn't have the type that the GameObject row asks
// for.
class Component;
class GameObject;
// Renderer_get_material and Renderer_get_sharedMaterial have the same type, Material*(Renderer*),
// so the compiler can't catch a mix-up between the per-renderer copy and the shared material. The
// plural forms pass ArrayBase* instead, so confusing get_material with get_materials does change
// the type.
class Material;
// Mesh_Internal_Create takes the Mesh as an argument and returns void: the managed object exists
// before the call, and the native side works on that object instead of handing back a new one.
class Mesh;
// MeshFilter_get_mesh and MeshFilter_get_sharedMesh share the type Mesh*(MeshFilter*). Swapping
// them would compile, yet it would change whether a script edits the filter's own copy or the mesh
// that others may use too.
class MeshFilter;
class Renderer;
class Sprite;
class SpriteRenderer;
}  // namespace MorvaEngine

// An instance method's receiver comes first in the C++ type but is absent from the signature:
// set_sortingOrder(System.Int32) has one managed argument, void(Renderer*, int32_t) has two.
// System.Boolean crosses as int32_t, as in Mesh_Clear. Commas inside a type don't split the macro
// argument, because the type's own parentheses enclose them. Notes between rows have to be block
// comments: the backslashes join the list into one line, so a // would swallow the rest. Adding a
// row at the end means giving the present last row a backslash. Mesh_Optimize is the one row
// marked Empty.
#define MORVA_INTERNAL_CALLS_RENDERER(X)                                                                              \
    /* Renderer: enable state, placement, materials (shared and per-renderer copies), sorting. */                     \
    X(Renderer_get_isPartOfStaticBatch, "MorvaEngine.Renderer::get_isPartOfStaticBatch()", Bound,                     \
      int32_t(MorvaEngine::Renderer*))                                                                                \
    X(Renderer_INTERNAL_get_localToWorldMatrix,                                                                       \
      "MorvaEngine.Renderer::INTERNAL_get_localToWorldMatrix(MorvaEngine.Matrix4x4&)", Bound,                         \
      void(MorvaEngine::Renderer*, MorvaEngine::Matrix4x4*))                                                          \
    X(Renderer_get_enabled, "MorvaEngine.Renderer::get_enabled()", Bound, int32_t(MorvaEngine::Renderer*))            \
    X(Renderer_set_enabled, "MorvaEngine.Renderer::set_enabled(System.Boolean)", Bound,                               \
      void(MorvaEngine::Renderer*, int32_t))                                                                          \
    X(Renderer_set_receiveShadows, "MorvaEngine.Renderer::set_receiveShadows(System.Boolean)", Bound,                 \
      void(MorvaEngine::Renderer*, int32_t))                                                                          \
    X(Renderer_get_material, "MorvaEngine.Renderer::get_material()", Bound,                                           \
      MorvaEngine::Material*(MorvaEngine::Renderer*))                                                                 \
    X(Renderer_set_material, "MorvaEngine.Renderer::set_material(MorvaEngine.Material)", Bound,                       \
      void(MorvaEngine::Renderer*, MorvaEngine::Material*))                                                           \
    X(Renderer_get_sharedMaterial, "MorvaEngine.Renderer::get_sharedMaterial()", Bound,                               \
      MorvaEngine::Material*(MorvaEngine::Renderer*))                                                                 \
    X(Renderer_get_sharedMaterials, "MorvaEngine.Renderer::get_sharedMaterials()", Bound,                             \
      managed::ArrayBase*(MorvaEngine::Renderer*))                                                                    \
    X(Renderer_set_sharedMaterials, "MorvaEngine.Renderer::set_sharedMaterials(MorvaEngine.Material[])", Bound,       \
      void(MorvaEngine::Renderer*, managed::ArrayBase*))                                                              \
    X(Renderer_get_materials, "MorvaEngine.Renderer::get_materials()", Bound,                                         \
      managed::ArrayBase*(MorvaEngine::Renderer*))                                                                    \
    X(Renderer_set_materials, "MorvaEngine.Renderer::set_materials(MorvaEngine.Material[])", Bound,                   \
      void(MorvaEngine::Renderer*, managed::ArrayBase*))                                                              \
    X(Renderer_get_bounds, "MorvaEngine.Renderer::get_bounds()", Bound, MorvaEngine::Bounds(MorvaEngine::Renderer*))  \
    X(Renderer_set_lightmapIndex, "MorvaEngine.Renderer::set_lightmapIndex(System.Int32)", Bound,                     \
      void(MorvaEngine::Renderer*, int32_t))                                                                          \
    X(Renderer_get_sortingLayerID, "MorvaEngine.Renderer::get_sortingLayerID()", Bound,                               \
      int32_t(MorvaEngine::Renderer*))                                                                                \
    X(Renderer_get_sortingOrder, "MorvaEngine.Renderer::get_sortingOrder()", Bound, int32_t(MorvaEngine::Renderer*))  \
    X(Renderer_set_sortingOrder, "MorvaEngine.Renderer::set_sortingOrder(System.Int32)", Bound,                       \
      void(MorvaEngine::Renderer*, int32_t))                                                                          \
    /* The first renderer (or derived) of the game object; null without one. */                                       \
    X(Component_get_renderer, "MorvaEngine.Component::get_renderer()", Bound,                                         \
      MorvaEngine::Renderer*(MorvaEngine::Component*))                                                                \
    X(GameObject_get_renderer, "MorvaEngine.GameObject::get_renderer()", Bound,                                       \
      MorvaEngine::Renderer*(MorvaEngine::GameObject*))                                                               \
    /* SpriteRenderer: the sprite by instance ID, the tint copied in and out. */                                      \
    X(SpriteRenderer_SetSprite_INTERNAL, "MorvaEngine.SpriteRenderer::SetSprite_INTERNAL(MorvaEngine.Sprite)", Bound, \
      void(MorvaEngine::SpriteRenderer*, MorvaEngine::Sprite*))                                                       \
    X(SpriteRenderer_INTERNAL_get_color, "MorvaEngine.SpriteRenderer::INTERNAL_get_color(MorvaEngine.Color&)", Bound, \
      void(MorvaEngine::SpriteRenderer*, MorvaEngine::Color*))                                                        \
    X(SpriteRenderer_INTERNAL_set_color, "MorvaEngine.SpriteRenderer::INTERNAL_set_color(MorvaEngine.Color&)", Bound, \
      void(MorvaEngine::SpriteRenderer*, MorvaEngine::Color*))                                                        \
    /* Mesh: creation, channels from script arrays, triangles of all submeshes, stored bounds. */                     \
    X(Mesh_Internal_Create, "MorvaEngine.Mesh::Internal_Create(MorvaEngine.Mesh)", Bound, void(MorvaEngine::Mesh*))   \
    X(Mesh_Clear, "MorvaEngine.Mesh::Clear(System.Boolean)", Bound, void(MorvaEngine::Mesh*, int32_t))                \
    X(Mesh_get_vertices, "MorvaEngine.Mesh::get_vertices()", Bound, managed::ArrayBase*(MorvaEngine::Mesh*))          \
    X(Mesh_set_vertices, "MorvaEngine.Mesh::set_vertices(MorvaEngine.Vector3[])", Bound,                              \
      void(MorvaEngine::Mesh*, managed::ArrayBase*))                                                                  \
    X(Mesh_set_normals, "MorvaEngine.Mesh::set_normals(MorvaEngine.Vector3[])", Bound,                                \
      void(MorvaEngine::Mesh*, managed::ArrayBase*))                                                                  \
    X(Mesh_set_tangents, "MorvaEngine.Mesh::set_tangents(MorvaEngine.Vector4[])", Bound,                              \
      void(MorvaEngine::Mesh*, managed::ArrayBase*))                                                                  \
    X(Mesh_set_uv, "MorvaEngine.Mesh::set_uv(MorvaEngine.Vector2[])", Bound,                                          \
      void(MorvaEngine::Mesh*, managed::ArrayBase*))                                                                  \
    X(Mesh_set_uv2, "MorvaEngine.Mesh::set_uv2(MorvaEngine.Vector2[])", Bound,                                        \
      void(MorvaEngine::Mesh*, managed::ArrayBase*))                                                                  \
    X(Mesh_set_colors, "MorvaEngine.Mesh::set_colors(MorvaEngine.Color[])", Bound,                                    \
      void(MorvaEngine::Mesh*, managed::ArrayBase*))                                                                  \
    X(Mesh_set_colors32, "MorvaEngine.Mesh::set_colors32(MorvaEngine.Color32[])", Bound,                              \
      void(MorvaEngine::Mesh*, managed::ArrayBase*))                                                                  \
    X(Mesh_get_triangles, "MorvaEngine.Mesh::get_triangles()", Bound, managed::ArrayBase*(MorvaEngine::Mesh*))        \
    X(Mesh_set_triangles, "MorvaEngine.Mesh::set_triangles(System.Int32[])", Bound,                                   \
      void(MorvaEngine::Mesh*, managed::ArrayBase*))                                                                  \
    X(Mesh_get_vertexCount, "MorvaEngine.Mesh::get_vertexCount()", Bound, int32_t(MorvaEngine::Mesh*))                \
    X(Mesh_INTERNAL_get_bounds, "MorvaEngine.Mesh::INTERNAL_get_bounds(MorvaEngine.Bounds&)", Bound,                  \
      void(MorvaEngine::Mesh*, MorvaEngine::Bounds*))                                                                 \
    X(Mesh_RecalculateBounds, "MorvaEngine.Mesh::RecalculateBounds()", Bound, void(MorvaEngine::Mesh*))               \
    X(Mesh_RecalculateNormals, "MorvaEngine.Mesh::RecalculateNormals()", Bound, void(MorvaEngine::Mesh*))             \
    X(Mesh_Optimize, "MorvaEngine.Mesh::Optimize()", Empty, void(MorvaEngine::Mesh*))                                 \
    X(Mesh_MarkDynamic, "MorvaEngine.Mesh::MarkDynamic()", Bound, void(MorvaEngine::Mesh*))                           \
    /* MeshFilter: the filter's own copy, the reference set, the shared mesh resolved. */                             \
    X(MeshFilter_get_mesh, "MorvaEngine.MeshFilter::get_mesh()", Bound, MorvaEngine::Mesh*(MorvaEngine::MeshFilter*)) \
    X(MeshFilter_set_mesh, "MorvaEngine.MeshFilter::set_mesh(MorvaEngine.Mesh)", Bound,                               \
      void(MorvaEngine::MeshFilter*, MorvaEngine::Mesh*))                                                             \
    X(MeshFilter_get_sharedMesh, "MorvaEngine.MeshFilter::get_sharedMesh()", Bound,                                   \
      MorvaEngine::Mesh*(MorvaEngine::MeshFilter*))
