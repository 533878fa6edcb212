#pragma once
// MorvaEngine.Renderer and the mesh components: a renderer's enable state, placement, bounds,
// materials (the shared ones and the renderer's own copies), lightmap index and sorting, and the
// mesh renderer and mesh filter components as script types.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Component.h"

namespace MorvaEngine {

class Material;
class Mesh;
class Sprite;

class Renderer : public Component {
    MORVA_CLASS("MorvaEngine", Renderer, Component)
  public:
    // True only for a mesh renderer drawn as part of a static batch.
    bool get_isPartOfStaticBatch();
    Matrix4x4 get_localToWorldMatrix();
    bool get_enabled();
    void set_enabled(bool value);
    void set_receiveShadows(bool value);

    // The renderer's own copy of the first material, made on first access (a copy of the default
    // material when the renderer has none), named "<source> (Instance)".
    Material* get_material();
    // Replaces the first slot (creating it when there is none); the other slots stay.
    void set_material(Material* value);
    // Null when the renderer has no slots or the first one is empty.
    Material* get_sharedMaterial();
    // A new array on each call.
    managed::Array<Material*>* get_sharedMaterials();
    // Null removes every slot; a null or destroyed element leaves its slot empty.
    void set_sharedMaterials(managed::Array<Material*>* value);
    // Every slot becomes the renderer's own copy.
    managed::Array<Material*>* get_materials();
    // NullReferenceException "material array is null" for null, the renderer unchanged.
    void set_materials(managed::Array<Material*>* value);

    // The game object's world box (zero when it has nothing with bounds).
    Bounds get_bounds();
    // -1 means no lightmap; outside -1..255 logs "Lightmap index must be less than 256" and clears it.
    void set_lightmapIndex(int32_t value);
    int32_t get_sortingLayerID();
    // Stored in 16 bits: 40000 reads back as -25536.
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);

  private:
    void INTERNAL_get_localToWorldMatrix(Matrix4x4* value);
};

// Draws the mesh its game object's MeshFilter names; all its members are Renderer's.
class MeshRenderer : public Renderer {
    MORVA_CLASS("MorvaEngine", MeshRenderer, Renderer)
};

// Draws the trail its game object leaves behind; the members game code uses are Renderer's.
class TrailRenderer : public Renderer {
    MORVA_CLASS("MorvaEngine", TrailRenderer, Renderer)
};

// Draws a sprite tinted by its colour; the sorting members are Renderer's.
class SpriteRenderer : public Renderer {
    MORVA_CLASS("MorvaEngine", SpriteRenderer, Renderer)
  public:
    // Null clears it.
    void set_sprite(Sprite* value) { SetSprite_INTERNAL(value); }
    Color get_color();
    void set_color(Color value);

  private:
    void SetSprite_INTERNAL(Sprite* sprite);
    void INTERNAL_get_color(Color* value);
    void INTERNAL_set_color(Color* value);
};

// Names the mesh of its game object.
class MeshFilter : public Component {
    MORVA_CLASS("MorvaEngine", MeshFilter, Component)
  public:
    // The filter's own copy of its mesh, made on first access and kept for later ones.
    Mesh* get_mesh();
    // Null (or a destroyed mesh) clears the reference.
    void set_mesh(Mesh* value);
    // The mesh as referenced, never copied.
    Mesh* get_sharedMesh();
};

void RegisterRendererApiClasses();

}  // namespace MorvaEngine
