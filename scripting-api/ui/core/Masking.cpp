/*
 * Works out how deep each canvas graphic sits under masks and gives it a material for that depth.
 * When a Mask is enabled or disabled, it marks its own graphic's material dirty and calls
 * ParentMaskStateChanged on the maskable components below it. Those return their borrowed stencil
 * material, and their next get_material walks up the parents again, counts the masked levels and
 * borrows a matching copy from StencilMaterial's shared list. Each borrowed copy is one hold that
 * must go back through Remove. The copy a Mask makes for its own graphic is not shared: the Mask
 * alone creates and destroys it.
 */
#include "scripting-api/ui/core/Masking.h"

#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/ui/ComponentListPool.h"
#include "scripting-api/ui/SetPropertyUtility.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/core/VertexEffects.h"

namespace MorvaEngine::UI {
using detail::Live;
using detail::SameObject;

namespace {
// Created by get_entries on first use. All stencil copies in use are in this one list, so entries
// are found by a linear search.
managed::StaticRoot<managed::List<StencilMaterial::MatEntry*>> s_StencilEntries{managed::StaticImage::Engine};
managed::StaticRoot<System::String> s_StencilProperty{managed::StaticImage::Engine};
managed::StaticRoot<System::String> s_StencilCompProperty{managed::StaticImage::Engine};
managed::StaticRoot<System::String> s_ColorMaskProperty{managed::StaticImage::Engine};

// At depth 8 the stencil id is (1 << 8) - 1 = 255, the largest value that fits in eight bits.
// Deeper nesting keeps this id.
constexpr int32_t kMaxMaskDepth = 8;
constexpr int32_t kStencilCompareEqual = 3;
constexpr int32_t kColorMaskAll = 15;

// Creates the string on the first call and returns the same object afterwards. `name` is read only
// while the slot is empty, so a slot must be used with one name only.
System::String* MaskingPropertyName(managed::StaticRoot<System::String>& slot, const char* name) {
    if (slot.Get() == nullptr) slot = System::String::New(name);
    return slot.Get();
}

// An unnamed object gives an empty string, so callers can concatenate the result without a check.
std::string MaskingObjectName(MorvaEngine::Object* o) {
    System::String* name = o->get_name();
    return name != nullptr ? name->ToUTF8() : std::string();
}

// The caller owns the copy and has to destroy it: StencilMaterial::Remove does so for shared
// copies, Mask::ClearCachedMaterial for a mask's own.
MorvaEngine::Material* MaskingMaterialCopy(MorvaEngine::Material* source, const std::string& name) {
    auto* copy = managed::New<MorvaEngine::Material>(source);
    copy->set_name(System::String::New(name));
    copy->set_hideFlags(MorvaEngine::HideFlags::HideAndDontSave);
    return copy;
}

// Whether any component of the level implements IMask (and, when enabledOnly, reports enabled).
bool LevelHasMask(MorvaEngine::Transform* level, managed::List<MorvaEngine::Component*>* list, bool enabledOnly) {
    GetComponentsOf(level, list);
    for (int32_t i = 0; i < list->Count(); ++i) {
        // The cast gives null for a component that is not a mask. With enabledOnly false, a
        // disabled mask is enough for a match.
        auto* mask = managed::InterfaceCast<IMask>((*list)[i]);
        if (mask != nullptr && (!enabledOnly || mask->MaskEnabled())) return true;
    }
    return false;
}
}  // namespace

// --- StencilMaterial -----------------------------------------------------------------------------

managed::List<StencilMaterial::MatEntry*>* StencilMaterial::get_entries() {
    if (s_StencilEntries.Get() == nullptr) s_StencilEntries = managed::New<managed::List<MatEntry*>>();
    return s_StencilEntries.Get();
}

MorvaEngine::Material* StencilMaterial::Add(MorvaEngine::Material* baseMat, int32_t stencilID) {
    // Id 0 is an ordinary input: it is what get_material computes when no enabled mask lies above
    // the graphic.
    if (stencilID <= 0 || !Live(baseMat)) return nullptr;
    System::String* stencil = MaskingPropertyName(s_StencilProperty, "_Stencil");
    if (!baseMat->HasProperty(stencil)) {
        Debug::LogWarning(
            System::String::New("Material " + MaskingObjectName(baseMat) + " doesn't have stencil properties"),
            baseMat);
        return nullptr;
    }
    managed::List<MatEntry*>* entries = get_entries();
    for (int32_t i = 0; i < entries->Count(); ++i) {
        MatEntry* entry = (*entries)[i];
        // Base material and id together form the key. Two graphics with the same base material at
        // depth 2 both ask for id 3, share one copy and bring its count to 2.
        if (SameObject(entry->baseMat, baseMat) && entry->stencilID == stencilID) {
            ++entry->count;
            return entry->customMat;
        }
    }
    auto* entry = managed::New<MatEntry>();
    // The new entry starts with the caller's hold already counted.
    entry->count = 1;
    entry->baseMat = baseMat;
    entry->customMat =
        MaskingMaterialCopy(baseMat, "Stencil " + std::to_string(stencilID) + " (" + MaskingObjectName(baseMat) + ")");
    entry->stencilID = stencilID;
    System::String* compare = MaskingPropertyName(s_StencilCompProperty, "_StencilComp");
    // The compare property is optional, unlike the stencil property checked above: a material
    // without it still gets the id.
    if (baseMat->HasProperty(compare)) entry->customMat->SetInt(compare, kStencilCompareEqual);
    entry->customMat->SetInt(stencil, stencilID);
    entries->Add(entry);
    return entry->customMat;
}

// Accepts null, because ClearMaskMaterial passes its pointer on without checking whether anything
// was borrowed.
void StencilMaterial::Remove(MorvaEngine::Material* customMat) {
    if (customMat == nullptr) return;
    managed::List<MatEntry*>* entries = get_entries();
    for (int32_t i = 0; i < entries->Count(); ++i) {
        MatEntry* entry = (*entries)[i];
        if (entry->customMat != customMat) continue;
        // Other graphics may still draw with the copy, so it is destroyed only when the last hold
        // goes.
        if (--entry->count == 0) {
            Misc::DestroyImmediate(entry->customMat);
            entry->baseMat = nullptr;
            // Removing inside the loop is fine here because the method returns right after it,
            // before the shifted indices are used.
            entries->RemoveAt(i);
        }
        return;
    }
}

// --- MaskableGraphic -----------------------------------------------------------------------------

void MaskableGraphic::set_maskable(bool value) {
    if (value == m_Maskable) return;
    m_Maskable = value;
    SetMaterialDirty();
}

// Borrows lazily: the stencil copy is fetched on the first call after it was cleared and kept for
// later calls. Three enabled mask levels give the id (1 << 3) - 1 = 7. Without a stencil copy the
// graphic's plain material is returned.
MorvaEngine::Material* MaskableGraphic::get_material() {
    UpdateInternalState();
    // m_IncludeForMasking is also true when the masks above are all disabled. The id is then 0,
    // and Add returns null.
    if (m_IncludeForMasking && m_MaskMaterial == nullptr) {
        // One stencil bit per mask level: ids 1, 3, 7, ... 255; depth 0 gives none.
        m_MaskMaterial = StencilMaterial::Add(Graphic::get_material(), (1 << m_StencilValue) - 1);
    }
    return m_MaskMaterial != nullptr ? m_MaskMaterial : Graphic::get_material();
}

// Called by Mask::NotifyMaskStateChanged for components below the mask. The next get_material then
// recounts the depth and borrows for the new id.
void MaskableGraphic::ParentMaskStateChanged() {
    m_ShouldRecalculate = true;
    SetMaterialDirty();
}

void MaskableGraphic::SetMaterialDirty() {
    Graphic::SetMaterialDirty();
    // The borrowed copy was made from the base material of that time. Giving it back makes
    // get_material borrow again from the current one.
    ClearMaskMaterial();
}

void MaskableGraphic::OnEnable() {
    Graphic::OnEnable();
    // The masks above may have changed while the graphic was disabled, so the earlier depth is not
    // reused.
    m_ShouldRecalculate = true;
}

void MaskableGraphic::OnDisable() {
    Graphic::OnDisable();
    // A disabled graphic keeps no hold, so a copy that nobody else uses is destroyed.
    ClearMaskMaterial();
}

void MaskableGraphic::OnTransformParentChanged() {
    Graphic::OnTransformParentChanged();
    m_ShouldRecalculate = true;
}

// Does its hierarchy walks only when something marked the state as outdated. Repeated get_material
// calls cost just the flag test.
void MaskableGraphic::UpdateInternalState() {
    if (!m_ShouldRecalculate) return;
    m_StencilValue = GetStencilForGraphic();
    m_IncludeForMasking = false;
    if (m_Maskable) {
        managed::List<MorvaEngine::Component*>* list = ComponentListPool::Get();
        // The walk starts at the parent, so a Mask on the graphic's own object does not mask that
        // graphic.
        for (MorvaEngine::Transform* t = Component::get_transform()->get_parent(); Live(t); t = t->get_parent()) {
            if (LevelHasMask(t, list, false)) {
                m_IncludeForMasking = true;
                break;
            }
        }
        // The pooled list goes back on both ways out of the loop, found or not.
        ComponentListPool::Release(list);
    }
    m_ShouldRecalculate = false;
}

// Walks to the root and counts levels, not masks: two Mask components on one object add 1. With
// enabled masks on the parent and the great-grandparent the result is 2.
int32_t MaskableGraphic::GetStencilForGraphic() {
    int32_t depth = 0;
    managed::List<MorvaEngine::Component*>* list = ComponentListPool::Get();
    for (MorvaEngine::Transform* t = Component::get_transform()->get_parent(); Live(t); t = t->get_parent()) {
        if (LevelHasMask(t, list, true) && depth < kMaxMaskDepth) ++depth;
    }
    ComponentListPool::Release(list);
    return depth;
}

// Clearing the pointer together with the release keeps the same hold from being returned twice.
void MaskableGraphic::ClearMaskMaterial() {
    StencilMaterial::Remove(m_MaskMaterial);
    m_MaskMaterial = nullptr;
}

// --- Mask ----------------------------------------------------------------------------------------

void Mask::set_showMaskGraphic(bool value) {
    if (value == m_ShowMaskGraphic) return;
    m_ShowMaskGraphic = value;
    // The flag takes effect in GetModifiedMaterial, so the graphic's material has to be rebuilt.
    if (Graphic* g = get_graphic(); Live(g)) g->SetMaterialDirty();
}

// Searches again whenever the cached graphic is missing or destroyed, so a graphic added later is
// picked up.
Graphic* Mask::get_graphic() {
    if (!Live(m_Graphic)) m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

MorvaEngine::RectTransform* Mask::get_rectTransform() {
    if (m_RectTransform == nullptr) m_RectTransform = GetComponent<MorvaEngine::RectTransform>();
    return m_RectTransform;
}

// A mask without a live graphic does not count as a level in GetStencilForGraphic.
bool Mask::MaskEnabled() { return IsActive() && Live(get_graphic()); }

// Tests the rectangle only; the shape or transparency of the mask's graphic plays no part.
bool Mask::IsRaycastLocationValid(Vector2 sp, MorvaEngine::Camera* eventCamera) {
    return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), sp, eventCamera);
}

MorvaEngine::Material* Mask::GetModifiedMaterial(MorvaEngine::Material* baseMaterial) {
    // Runs before the active check, so the previous copy is destroyed even when the mask is
    // inactive and hands back the base material.
    ClearCachedMaterial();
    if (!IsActive()) return baseMaterial;
    m_RenderMaterial = MaskingMaterialCopy(baseMaterial, "Mask  (" + MaskingObjectName(baseMaterial) + ")");
    System::String* colorMask = MaskingPropertyName(s_ColorMaskProperty, "_ColorMask");
    if (!m_RenderMaterial->HasProperty(colorMask)) {
        System::String* text = baseMaterial->ToString();
        Debug::LogWarning(System::String::New("Material " + (text != nullptr ? text->ToUTF8() : std::string()) +
                                              " doesn't have color mask"),
                          baseMaterial);
        // The copy is still used for drawing; only the colour mask setting is skipped.
        return m_RenderMaterial;
    }
    // With 0 no colour channel is written, which hides the mask's graphic while it still goes
    // through the draw.
    m_RenderMaterial->SetInt(colorMask, m_ShowMaskGraphic ? kColorMaskAll : 0);
    return m_RenderMaterial;
}

void Mask::ClearCachedMaterial() {
    if (m_RenderMaterial != nullptr) Misc::DestroyImmediate(m_RenderMaterial);
    m_RenderMaterial = nullptr;
}

// Updates the mask's own graphic first, then tells the maskable components below that their depth
// may have changed.
void Mask::NotifyMaskStateChanged() {
    if (Graphic* g = get_graphic(); Live(g)) {
        if (MorvaEngine::CanvasRenderer* renderer = g->get_canvasRenderer(); Live(renderer)) {
            renderer->set_isMask(IsActive());
        }
        g->SetMaterialDirty();
    }
    managed::List<MorvaEngine::Component*>* list = ComponentListPool::Get();
    MorvaEngine::GameObject* own = get_gameObject();
    own->GetComponentsInChildren<MorvaEngine::Component>(false, list);
    for (int32_t i = 0; i < list->Count(); ++i) {
        MorvaEngine::Component* c = (*list)[i];
        // Components on the mask's own object are skipped because depth is counted from the parent
        // upwards, so this mask does not affect them.
        if (!Live(c) || c->get_gameObject() == own) continue;
        if (auto* maskable = managed::InterfaceCast<IMaskable>(c)) maskable->ParentMaskStateChanged();
    }
    ComponentListPool::Release(list);
}

void Mask::OnEnable() {
    UIBehaviour::OnEnable();
    NotifyMaskStateChanged();
}

void Mask::OnDisable() {
    UIBehaviour::OnDisable();
    // The mask's copy is no longer needed: while the mask is inactive, GetModifiedMaterial returns
    // the base material unchanged.
    ClearCachedMaterial();
    NotifyMaskStateChanged();
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(IMask) { MORVA_METHOD(MaskEnabled); }
MORVA_BIND(IMaskable) { MORVA_METHOD(ParentMaskStateChanged); }

MORVA_BIND(StencilMaterialEntry) {
    using namespace managed;
    b.HoldsReferences();
    MORVA_FIELD(baseMat);
    MORVA_FIELD(customMat);
    MORVA_FIELD(count);
    MORVA_FIELD(stencilID);
}

MORVA_BIND(StencilMaterial) {
    using namespace managed;
    // Abstract and sealed together are how managed metadata marks a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(Add);
    MORVA_METHOD(Remove);
}

MORVA_BIND(MaskableGraphic) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    b.Interface<IMaskable>();
    MORVA_FIELD(m_ShouldRecalculate, FieldAttr::Family);
    MORVA_FIELD(m_StencilValue, FieldAttr::Private);
    MORVA_FIELD(m_IncludeForMasking, FieldAttr::Private);
    MORVA_FIELD(m_Maskable, FieldAttr::Private);
    MORVA_FIELD(m_MaskMaterial, FieldAttr::Family);
    MORVA_PROPERTY(maskable);
    MORVA_PROPERTY(material, kVirtual);
    MORVA_METHOD(ParentMaskStateChanged, kVirtual);
    MORVA_METHOD(SetMaterialDirty, kVirtual);
}

MORVA_BIND(Mask) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.Interface<IGraphicEnabledDisabled>();
    b.Interface<IMask>();
    b.Interface<ICanvasRaycastFilter>();
    b.Interface<IMaterialModifier>();
    b.ClassAttribute<AddComponentMenu>("UI/Mask", 13);
    b.ClassAttribute<ExecuteInEditMode>();
    // The former name lets data saved under m_ShowGraphic still load into this field.
    MORVA_FIELD(m_ShowMaskGraphic, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<MorvaEngine::Serialization::FormerlySerializedAsAttribute>("m_ShowGraphic");
    // This field and the next two are caches filled at run time, so they carry no SerializeField.
    MORVA_FIELD(m_RenderMaterial, FieldAttr::Private);
    MORVA_FIELD(m_Graphic, FieldAttr::Private);
    MORVA_FIELD(m_RectTransform, FieldAttr::Private);
    MORVA_PROPERTY(showMaskGraphic);
    MORVA_GETTER(rectTransform);
    MORVA_METHOD(MaskEnabled, kVirtual);
    MORVA_METHOD(OnSiblingGraphicEnabledDisabled, kVirtual);
    MORVA_METHOD(IsRaycastLocationValid, kVirtual);
    MORVA_METHOD(GetModifiedMaterial, kVirtual);
}

}  // namespace MorvaEngine::UI
