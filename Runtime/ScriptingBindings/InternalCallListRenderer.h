/*
 * Describes each renderer call once, as a row that the including code expands with a macro of its
 * own passed as X. A row carries an identifier, the managed signature as text, a state and the
 * native function type. One list can therefore yield several things, such as declarations or a
 * name table, without their drifting apart. Rows hold no code; the text and the function type have
 * to be kept in step by hand, since the compiler cannot compare them.
 */
#pragma once
// Internal calls of the renderer components (RendererBindings.cpp): Renderer and the renderer
// getters of Component and GameObject. Included by InternalCallList.h.

#include <cstdint>

namespace managed {
// Material arrays cross the boundary as this untyped base. The element type, MorvaEngine.Material,
// stands only in the signature text, so the compiler does not check it in the function type.
class ArrayBase;
}
namespace MorvaEngine {
// A forward declaration is enough even for Bounds, which get_bounds returns by value: a function
// type may name an incomplete return type. Code that defines or calls such a function needs the
// full struct.
struct Bounds;
struct Matrix4x4;
class Component;
class GameObject;
class Material;
class Renderer;
}  // namespace MorvaEngine

// The native type starts with the instance, which the managed text leaves out:
// set_enabled(System.Boolean) becomes void(Renderer*, int32_t). Booleans travel as int32_t and a
// managed reference such as Matrix4x4& as a pointer. The comma inside a function type does not
// split the row, because the parentheses protect it, so X always receives four arguments. Each
// line but the last has to end in a backslash, and notes between rows have to be block comments,
// since a line comment would swallow the rows joined after it.
#define MORVA_INTERNAL_CALLS_RENDERER(X)                                                                             \
    /* Renderer: enable state, placement, materials (shared and per-renderer copies), sorting. */                    \
    X(Renderer_get_isPartOfStaticBatch, "MorvaEngine.Renderer::get_isPartOfStaticBatch()", Bound,                    \
      int32_t(MorvaEngine::Renderer*))                                                                               \
    X(Renderer_INTERNAL_get_localToWorldMatrix,                                                                      \
      "MorvaEngine.Renderer::INTERNAL_get_localToWorldMatrix(MorvaEngine.Matrix4x4&)", Bound,                        \
      void(MorvaEngine::Renderer*, MorvaEngine::Matrix4x4*))                                                         \
    X(Renderer_get_enabled, "MorvaEngine.Renderer::get_enabled()", Bound, int32_t(MorvaEngine::Renderer*))           \
    X(Renderer_set_enabled, "MorvaEngine.Renderer::set_enabled(System.Boolean)", Bound,                              \
      void(MorvaEngine::Renderer*, int32_t))                                                                         \
    X(Renderer_set_receiveShadows, "MorvaEngine.Renderer::set_receiveShadows(System.Boolean)", Bound,                \
      void(MorvaEngine::Renderer*, int32_t))                                                                         \
    X(Renderer_get_material, "MorvaEngine.Renderer::get_material()", Bound,                                          \
      MorvaEngine::Material*(MorvaEngine::Renderer*))                                                                \
    X(Renderer_set_material, "MorvaEngine.Renderer::set_material(MorvaEngine.Material)", Bound,                      \
      void(MorvaEngine::Renderer*, MorvaEngine::Material*))                                                          \
    X(Renderer_get_sharedMaterial, "MorvaEngine.Renderer::get_sharedMaterial()", Bound,                              \
      MorvaEngine::Material*(MorvaEngine::Renderer*))                                                                \
    X(Renderer_get_sharedMaterials, "MorvaEngine.Renderer::get_sharedMaterials()", Bound,                            \
      managed::ArrayBase*(MorvaEngine::Renderer*))                                                                   \
    X(Renderer_set_sharedMaterials, "MorvaEngine.Renderer::set_sharedMaterials(MorvaEngine.Material[])", Bound,      \
      void(MorvaEngine::Renderer*, managed::ArrayBase*))                                                             \
    X(Renderer_get_materials, "MorvaEngine.Renderer::get_materials()", Bound,                                        \
      managed::ArrayBase*(MorvaEngine::Renderer*))                                                                   \
    X(Renderer_set_materials, "MorvaEngine.Renderer::set_materials(MorvaEngine.Material[])", Bound,                  \
      void(MorvaEngine::Renderer*, managed::ArrayBase*))                                                             \
    X(Renderer_get_bounds, "MorvaEngine.Renderer::get_bounds()", Bound, MorvaEngine::Bounds(MorvaEngine::Renderer*)) \
    X(Renderer_set_lightmapIndex, "MorvaEngine.Renderer::set_lightmapIndex(System.Int32)", Bound,                    \
      void(MorvaEngine::Renderer*, int32_t))                                                                         \
    X(Renderer_get_sortingLayerID, "MorvaEngine.Renderer::get_sortingLayerID()", Bound,                              \
      int32_t(MorvaEngine::Renderer*))                                                                               \
    X(Renderer_get_sortingOrder, "MorvaEngine.Renderer::get_sortingOrder()", Bound, int32_t(MorvaEngine::Renderer*)) \
    X(Renderer_set_sortingOrder, "MorvaEngine.Renderer::set_sortingOrder(System.Int32)", Bound,                      \
      void(MorvaEngine::Renderer*, int32_t))                                                                         \
    /* The first renderer (or derived) of the game object; null without one. */                                      \
    X(Component_get_renderer, "MorvaEngine.Component::get_renderer()", Bound,                                        \
      MorvaEngine::Renderer*(MorvaEngine::Component*))                                                               \
    X(GameObject_get_renderer, "MorvaEngine.GameObject::get_renderer()", Bound,                                      \
      MorvaEngine::Renderer*(MorvaEngine::GameObject*))
