/*
 * Connects renderers, sprite renderers and mesh filters to the engine and describes them to the
 * managed runtime. Most members are a single engine call on the object, with booleans crossing as
 * integers. Matrices and sprite colours instead go through INTERNAL_ methods that take a pointer
 * to a local value. The derived renderers inherit the common members, so their bindings list only
 * what they add.
 */
#include "scripting-api/rendering/Renderer.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Sprite.h"

namespace MorvaEngine {

bool Renderer::get_isPartOfStaticBatch() {
    return ICallCell<ICall::Renderer_get_isPartOfStaticBatch>::Invoke(this) != 0;
}
// The matrix comes back through a pointer: the local is zeroed, filled by the engine call and then
// returned by value.
Matrix4x4 Renderer::get_localToWorldMatrix() {
    Matrix4x4 value{};
    INTERNAL_get_localToWorldMatrix(&value);
    return value;
}
void Renderer::INTERNAL_get_localToWorldMatrix(Matrix4x4* value) {
    ICallCell<ICall::Renderer_INTERNAL_get_localToWorldMatrix>::Invoke(this, value);
}
bool Renderer::get_enabled() { return ICallCell<ICall::Renderer_get_enabled>::Invoke(this) != 0; }
void Renderer::set_enabled(bool value) { ICallCell<ICall::Renderer_set_enabled>::Invoke(this, value ? 1 : 0); }
void Renderer::set_receiveShadows(bool value) {
    ICallCell<ICall::Renderer_set_receiveShadows>::Invoke(this, value ? 1 : 0);
}
// Reading this can change the renderer, because the first access replaces the shared material with
// its own copy. Use get_sharedMaterial to look without copying.
Material* Renderer::get_material() { return ICallCell<ICall::Renderer_get_material>::Invoke(this); }
void Renderer::set_material(Material* value) { ICallCell<ICall::Renderer_set_material>::Invoke(this, value); }
Material* Renderer::get_sharedMaterial() { return ICallCell<ICall::Renderer_get_sharedMaterial>::Invoke(this); }
managed::Array<Material*>* Renderer::get_sharedMaterials() {
    // static_cast checks nothing at run time, so this relies on the engine call returning an array
    // of Material.
    return static_cast<managed::Array<Material*>*>(ICallCell<ICall::Renderer_get_sharedMaterials>::Invoke(this));
}
void Renderer::set_sharedMaterials(managed::Array<Material*>* value) {
    ICallCell<ICall::Renderer_set_sharedMaterials>::Invoke(this, value);
}
// Like get_material but for each slot, so even a read leaves the renderer with its own copies.
managed::Array<Material*>* Renderer::get_materials() {
    return static_cast<managed::Array<Material*>*>(ICallCell<ICall::Renderer_get_materials>::Invoke(this));
}
// Null is an error here, while set_sharedMaterials takes it as a request to remove the slots; the
// two are not interchangeable for clearing.
void Renderer::set_materials(managed::Array<Material*>* value) {
    ICallCell<ICall::Renderer_set_materials>::Invoke(this, value);
}
// The box is returned directly by the call, unlike the matrix above, so no INTERNAL_ helper is
// involved.
Bounds Renderer::get_bounds() { return ICallCell<ICall::Renderer_get_bounds>::Invoke(this); }
void Renderer::set_lightmapIndex(int32_t value) { ICallCell<ICall::Renderer_set_lightmapIndex>::Invoke(this, value); }
int32_t Renderer::get_sortingLayerID() { return ICallCell<ICall::Renderer_get_sortingLayerID>::Invoke(this); }
int32_t Renderer::get_sortingOrder() { return ICallCell<ICall::Renderer_get_sortingOrder>::Invoke(this); }
// The full 32-bit value is passed on; the narrowing to 16 bits happens behind the call, and
// nothing is clamped here.
void Renderer::set_sortingOrder(int32_t value) { ICallCell<ICall::Renderer_set_sortingOrder>::Invoke(this, value); }

void SpriteRenderer::SetSprite_INTERNAL(Sprite* sprite) {
    ICallCell<ICall::SpriteRenderer_SetSprite_INTERNAL>::Invoke(this, sprite);
}
// Zero-initialised first, so the local has a defined value before the engine call writes to it.
Color SpriteRenderer::get_color() {
    Color value{};
    INTERNAL_get_color(&value);
    return value;
}
// The parameter is this function's own copy, so its address stays valid until the engine call
// returns.
void SpriteRenderer::set_color(Color value) { INTERNAL_set_color(&value); }
void SpriteRenderer::INTERNAL_get_color(Color* value) {
    ICallCell<ICall::SpriteRenderer_INTERNAL_get_color>::Invoke(this, value);
}
void SpriteRenderer::INTERNAL_set_color(Color* value) {
    ICallCell<ICall::SpriteRenderer_INTERNAL_set_color>::Invoke(this, value);
}

// May create a copy and make the filter use it, so a mere read can separate this object from
// others sharing the mesh; get_sharedMesh does not.
Mesh* MeshFilter::get_mesh() { return ICallCell<ICall::MeshFilter_get_mesh>::Invoke(this); }
void MeshFilter::set_mesh(Mesh* value) { ICallCell<ICall::MeshFilter_set_mesh>::Invoke(this, value); }
Mesh* MeshFilter::get_sharedMesh() { return ICallCell<ICall::MeshFilter_get_sharedMesh>::Invoke(this); }

// These two belong to classes declared in other headers. Each passes its own object, so the
// component and the game object use separate engine calls.
Renderer* Component::get_renderer() { return ICallCell<ICall::Component_get_renderer>::Invoke(this); }
Renderer* GameObject::get_renderer() { return ICallCell<ICall::GameObject_get_renderer>::Invoke(this); }

MORVA_BIND(Renderer) {
    using namespace managed;
    // For setters without a getter: they are bound as methods and given the accessor mark
    // explicitly.
    constexpr uint32_t kSetter = MethodAttr::Public | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public);
    MORVA_GETTER(isPartOfStaticBatch);
    MORVA_GETTER(localToWorldMatrix);
    MORVA_METHOD(INTERNAL_get_localToWorldMatrix, MethodAttr::Private);
    MORVA_PROPERTY(enabled);
    MORVA_METHOD(set_receiveShadows, kSetter);
    MORVA_PROPERTY(material);
    // Read-only because Renderer declares no setter for it; scripts change the shared slots
    // through sharedMaterials.
    MORVA_GETTER(sharedMaterial);
    MORVA_PROPERTY(sharedMaterials);
    MORVA_PROPERTY(materials);
    MORVA_GETTER(bounds);
    MORVA_METHOD(set_lightmapIndex, kSetter);
    MORVA_GETTER(sortingLayerID);
    MORVA_PROPERTY(sortingOrder);
}

// No members are listed since the class declares none; the binding only sets the class flags.
// Sealed means managed code cannot derive from it, while Renderer itself is left open.
MORVA_BIND(MeshRenderer) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
}

MORVA_BIND(TrailRenderer) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
}

MORVA_BIND(SpriteRenderer) {
    using namespace managed;
    constexpr uint32_t kSetter = MethodAttr::Public | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // The public setter is bound beside the private SetSprite_INTERNAL it forwards to, just as
    // color is beside its two INTERNAL_ methods.
    MORVA_METHOD(set_sprite, kSetter);
    MORVA_PROPERTY(color);
    MORVA_METHOD(SetSprite_INTERNAL, MethodAttr::Private);
    MORVA_METHOD(INTERNAL_get_color, MethodAttr::Private);
    MORVA_METHOD(INTERNAL_set_color, MethodAttr::Private);
}

MORVA_BIND(MeshFilter) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_PROPERTY(mesh);
    MORVA_GETTER(sharedMesh);
}

// Mesh is registered here along with the filter that refers to it, as Mesh.h declares no
// registration function of its own. Renderer stands ahead of the classes derived from it.
void RegisterRendererApiClasses() {
    managed::ClassList<Renderer, MeshRenderer, TrailRenderer, SpriteRenderer, MeshFilter, Mesh>::Register(
        managed::GetEngineImage());
}

}  // namespace MorvaEngine
