// Renderer, SpriteRenderer and the renderer getters of Component and GameObject. Every Renderer body
// dereferences its receiver with the Renderer check, which accepts every renderer kind.
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Meshes/GameObjectBounds.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Material.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/SceneObjectBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Sprite.h"

namespace MorvaEngine {
namespace {

// The matrix getter below copies raw bytes from one type to the other. This compares the two sizes
// only, so a change of element order on either side would still compile and has to be matched by
// hand.
static_assert(sizeof(MorvaEngine::Matrix4x4) == sizeof(Matrix4x4f), "both are sixteen column-major floats");

// In this namespace Morva:: names the native class and MorvaEngine:: the managed wrapper. The
// result is a reference, so the bodies below need no null test of their own after this call.
Morva::Renderer& RendererSelf(MorvaEngine::Renderer* self) { return ScriptingObjectToRendererOrThrow(self); }

// The null test comes before the wrapper lookup, so an absent material reaches managed code as a
// plain null reference.
MorvaEngine::Material* RendererMaterialWrapper(Morva::Material* material) {
    return material != nullptr ? static_cast<MorvaEngine::Material*>(GetScriptingWrapper(material)) : nullptr;
}

// The slot is read as a reference, reduced to its instance ID and resolved again, so a slot whose
// material cannot be resolved reads as null instead of raising. The slot number is not checked
// here: both callers keep it below GetMaterialCount().
MorvaEngine::Material* RendererSlotWrapper(const Morva::Renderer& renderer, int slot) {
    return RendererMaterialWrapper(
        ResolveInstanceReference<Morva::Material>(renderer.GetMaterial(slot).GetInstanceID()));
}

// Made as the typed array the managed getters cast to (a Material[] built from the element class alone
// would be a plain array until typed code first names Material[]).
ScriptingArray* NewRendererMaterialArray(int length) { return managed::Array<MorvaEngine::Material*>::New(length); }

// Each slot receives the instance ID of what the element names once resolved (loaded if need be),
// 0 when nothing resolves; no copy is made and the class is not checked.
void AssignRendererMaterials(Morva::Renderer& renderer, ScriptingArray* array) {
    // A null array counts as length 0. The sharedMaterials setter relies on this to empty the slot
    // list, while the materials setter raises on null before it gets here.
    const int count = array != nullptr ? GetScriptingArrayLength(array) : 0;
    // The count is set before the loop so that every slot written below exists. The renderer ends
    // with exactly as many slots as the array has elements: a renderer with three slots given a
    // one-element array keeps one.
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i) {
        const int32_t id = GetInstanceIDFromScriptingWrapper(GetScriptingArrayObjectElement(array, i));
        // ID 0 names no object, so it skips the lookup and is stored as 0 again.
        Morva::Object* resolved = id != 0 ? ResolveObjectReference(id) : nullptr;
        renderer.SetMaterialRaw(i, PPtr<Morva::Material>(resolved != nullptr ? resolved->GetInstanceID() : 0));
    }
}

// Booleans cross to managed code as an int32_t holding 0 or 1, here and in the other getters of
// this kind.
int32_t Renderer_get_isPartOfStaticBatch(MorvaEngine::Renderer* self) {
    // The receiver is checked before the class test, so a dead renderer raises instead of
    // answering 0.
    Morva::Renderer& renderer = RendererSelf(self);
    // Only mesh renderers are ever drawn from a static batch.
    return renderer.GetClassID() == Morva::MeshRenderer::kClassID && renderer.IsPartOfStaticBatch() ? 1 : 0;
}
void Renderer_INTERNAL_get_localToWorldMatrix(MorvaEngine::Renderer* self, MorvaEngine::Matrix4x4* out) {
    // The matrix is kept in a local so that its floats can be copied to the caller's storage; the
    // result leaves through the out pointer and not as a return value.
    const Matrix4x4f m = RendererSelf(self).GetLocalToWorldMatrix();
    std::memcpy(out->m, m.m_Data, sizeof(out->m));
}
int32_t Renderer_get_enabled(MorvaEngine::Renderer* self) { return RendererSelf(self).GetEnabled() ? 1 : 0; }
// Any nonzero value enables the renderer; the engine receives a real bool.
void Renderer_set_enabled(MorvaEngine::Renderer* self, int32_t value) { RendererSelf(self).SetEnabled(value != 0); }
void Renderer_set_receiveShadows(MorvaEngine::Renderer* self, int32_t value) {
    RendererSelf(self).SetReceiveShadows(value != 0);
}

// Takes slot 0 through GetInstantiatedMaterial, whereas the sharedMaterial getter wraps what the
// slot refers to. The two are not interchangeable, because they can hand a script different
// materials to edit.
MorvaEngine::Material* Renderer_get_material(MorvaEngine::Renderer* self) {
    return RendererMaterialWrapper(RendererSelf(self).GetInstantiatedMaterial(0));
}
void Renderer_set_material(MorvaEngine::Renderer* self, MorvaEngine::Material* value) {
    Morva::Renderer& renderer = RendererSelf(self);
    // Makes sure slot 0 exists without dropping the others: a count of 0 becomes 1, a count of 3
    // stays 3.
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), 1));
    // The wrapper's ID is stored as it is, with no attempt to resolve it, unlike the array
    // setters, which store 0 for an element that does not resolve.
    renderer.SetMaterialRaw(0, PPtr<Morva::Material>(GetInstanceIDFromScriptingWrapper(value)));
}
MorvaEngine::Material* Renderer_get_sharedMaterial(MorvaEngine::Renderer* self) {
    Morva::Renderer& renderer = RendererSelf(self);
    // The count is tested first because slot 0 may not exist; a renderer without slots answers
    // null.
    return renderer.GetMaterialCount() > 0 ? RendererSlotWrapper(renderer, 0) : nullptr;
}
// Builds a new array on each call. Changing its elements does not touch the renderer until the
// array is assigned back through a setter.
managed::ArrayBase* Renderer_get_sharedMaterials(MorvaEngine::Renderer* self) {
    Morva::Renderer& renderer = RendererSelf(self);
    const int count = renderer.GetMaterialCount();
    ScriptingArray* array = NewRendererMaterialArray(count);
    // An unresolved slot leaves null at its index, so array indices keep matching slot numbers.
    for (int i = 0; i < count; ++i) SetScriptingArrayObjectElement(array, i, RendererSlotWrapper(renderer, i));
    return array;
}
void Renderer_set_sharedMaterials(MorvaEngine::Renderer* self, managed::ArrayBase* value) {
    AssignRendererMaterials(RendererSelf(self), value);
}
// The array counterpart of the material getter: each slot goes through GetInstantiatedMaterial, so
// reading this property is not equivalent to reading sharedMaterials.
managed::ArrayBase* Renderer_get_materials(MorvaEngine::Renderer* self) {
    Morva::Renderer& renderer = RendererSelf(self);
    // Read once, so that the array length and the loop bound agree.
    const int count = renderer.GetMaterialCount();
    ScriptingArray* array = NewRendererMaterialArray(count);
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, i, RendererMaterialWrapper(renderer.GetInstantiatedMaterial(i)));
    return array;
}
void Renderer_set_materials(MorvaEngine::Renderer* self, managed::ArrayBase* value) {
    // Dereferenced before the array is tested, so a dead receiver is reported ahead of a null
    // array.
    Morva::Renderer& renderer = RendererSelf(self);
    // Without this test a null array would be taken as an empty one and would clear every slot.
    if (value == nullptr) RaiseNullException("material array is null");
    AssignRendererMaterials(renderer, value);
}

// The box is computed from the game object and not asked of the renderer itself. A renderer
// without a game object answers with a default-constructed box instead of raising.
MorvaEngine::Bounds Renderer_get_bounds(MorvaEngine::Renderer* self) {
    Morva::GameObject* gameObject = RendererSelf(self).GetGameObjectPtr();
    const AABB box = gameObject != nullptr ? GetRendererGameObjectBounds(*gameObject) : AABB();
    MorvaEngine::Bounds bounds{};
    // Both types hold a centre and extents, so the values are copied across without halving or
    // doubling.
    bounds.m_Center = MorvaEngine::Vector3{box.m_Center.x, box.m_Center.y, box.m_Center.z};
    bounds.m_Extents = MorvaEngine::Vector3{box.m_Extent.x, box.m_Extent.y, box.m_Extent.z};
    return bounds;
}
void Renderer_set_lightmapIndex(MorvaEngine::Renderer* self, int32_t value) {
    RendererSelf(self).SetLightmapIndex(value);
}
int32_t Renderer_get_sortingLayerID(MorvaEngine::Renderer* self) {
    // The cast gives the native ID the signed 32-bit form that the managed property uses.
    return static_cast<int32_t>(RendererSelf(self).GetSortingLayerID());
}
int32_t Renderer_get_sortingOrder(MorvaEngine::Renderer* self) { return RendererSelf(self).GetSortingOrder(); }
// Values outside -32768 to 32767 wrap and are not clamped: 40000 is stored as 40000 - 65536 =
// -25536, and 70000 as 70000 - 65536 = 4464. A value of -1 survives the casts as -1.
void Renderer_set_sortingOrder(MorvaEngine::Renderer* self, int32_t value) {
    // The order is kept in 16 bits: the low half of the value, read as signed.
    RendererSelf(self).SetSortingOrder(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value))));
}

// The sprite by its instance ID (0 for null); the renderer loads it when drawn.
void SpriteRenderer_SetSprite_INTERNAL(MorvaEngine::SpriteRenderer* self, MorvaEngine::Sprite* sprite) {
    Morva::SpriteRenderer& renderer = ScriptingObjectToSpriteRendererOrThrow(self);
    renderer.SetSprite(GetInstanceIDFromScriptingWrapper(sprite));
}
void SpriteRenderer_INTERNAL_get_color(MorvaEngine::SpriteRenderer* self, MorvaEngine::Color* out) {
    const ColorRGBAf& c = ScriptingObjectToSpriteRendererOrThrow(self).GetColor();
    *out = MorvaEngine::Color{c.r, c.g, c.b, c.a};
}
void SpriteRenderer_INTERNAL_set_color(MorvaEngine::SpriteRenderer* self, MorvaEngine::Color* value) {
    ScriptingObjectToSpriteRendererOrThrow(self).SetColor(ColorRGBAf(value->r, value->g, value->b, value->a));
}

// Shared by the two renderer getters below. A missing game object and a game object without a
// renderer both give null, so neither case raises.
MorvaEngine::Renderer* FirstRendererOf(Morva::GameObject* gameObject) {
    Morva::Object* renderer =
        gameObject != nullptr ? gameObject->FindComponentOfClass(Morva::Renderer::kClassID) : nullptr;
    return renderer != nullptr ? static_cast<MorvaEngine::Renderer*>(GetScriptingWrapper(renderer)) : nullptr;
}
MorvaEngine::Renderer* Component_get_renderer(MorvaEngine::Component* self) {
    // Only the component itself has to be alive; having no game object is passed on as null and
    // answered with null.
    return FirstRendererOf(ScriptingObjectToComponentOrThrow(self).GetGameObjectPtr());
}
MorvaEngine::Renderer* GameObject_get_renderer(MorvaEngine::GameObject* self) {
    // The check has already raised for a dead wrapper, so the address passed on is never null.
    return FirstRendererOf(&ScriptingObjectToGameObjectOrThrow(self));
}

}  // namespace

// Pairs each internal call's identifier with the function that answers it. The two names on a line
// are matched by hand, and a new body in this unit also needs a line here to be entered into the
// runtime's table.
void RegisterRendererBindings() {
    RegisterICall<ICall::Renderer_get_isPartOfStaticBatch>(&Renderer_get_isPartOfStaticBatch);
    RegisterICall<ICall::Renderer_INTERNAL_get_localToWorldMatrix>(&Renderer_INTERNAL_get_localToWorldMatrix);
    RegisterICall<ICall::Renderer_get_enabled>(&Renderer_get_enabled);
    RegisterICall<ICall::Renderer_set_enabled>(&Renderer_set_enabled);
    RegisterICall<ICall::Renderer_set_receiveShadows>(&Renderer_set_receiveShadows);
    RegisterICall<ICall::Renderer_get_material>(&Renderer_get_material);
    RegisterICall<ICall::Renderer_set_material>(&Renderer_set_material);
    RegisterICall<ICall::Renderer_get_sharedMaterial>(&Renderer_get_sharedMaterial);
    RegisterICall<ICall::Renderer_get_sharedMaterials>(&Renderer_get_sharedMaterials);
    RegisterICall<ICall::Renderer_set_sharedMaterials>(&Renderer_set_sharedMaterials);
    RegisterICall<ICall::Renderer_get_materials>(&Renderer_get_materials);
    RegisterICall<ICall::Renderer_set_materials>(&Renderer_set_materials);
    RegisterICall<ICall::Renderer_get_bounds>(&Renderer_get_bounds);
    RegisterICall<ICall::Renderer_set_lightmapIndex>(&Renderer_set_lightmapIndex);
    RegisterICall<ICall::Renderer_get_sortingLayerID>(&Renderer_get_sortingLayerID);
    RegisterICall<ICall::Renderer_get_sortingOrder>(&Renderer_get_sortingOrder);
    RegisterICall<ICall::Renderer_set_sortingOrder>(&Renderer_set_sortingOrder);
    RegisterICall<ICall::SpriteRenderer_SetSprite_INTERNAL>(&SpriteRenderer_SetSprite_INTERNAL);
    RegisterICall<ICall::SpriteRenderer_INTERNAL_get_color>(&SpriteRenderer_INTERNAL_get_color);
    RegisterICall<ICall::SpriteRenderer_INTERNAL_set_color>(&SpriteRenderer_INTERNAL_set_color);
    RegisterICall<ICall::Component_get_renderer>(&Component_get_renderer);
    RegisterICall<ICall::GameObject_get_renderer>(&GameObject_get_renderer);
}

}  // namespace MorvaEngine
