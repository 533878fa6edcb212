#pragma once
// Stencil masking of the canvas UI: a Mask turns its own graphic into a stencil writer; every
// MaskableGraphic below it draws with a material copy that tests the stencil against one bit per
// enabled mask level above it. StencilMaterial shares those copies, counted per holder, by base
// material and stencil value.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/Graphic.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

namespace MorvaEngine {
class Material;
}

namespace MorvaEngine::UI {

class IMask {
    MORVA_INTERFACE("MorvaEngine.UI", IMask)
  public:
    virtual bool MaskEnabled() = 0;

  protected:
    ~IMask() = default;
};

class IMaskable {
    MORVA_INTERFACE("MorvaEngine.UI", IMaskable)
  public:
    virtual void ParentMaskStateChanged() = 0;

  protected:
    ~IMaskable() = default;
};

class StencilMaterialEntry : public System::Object {
    MORVA_CLASS_NAMED("MorvaEngine.UI", StencilMaterialEntry, "StencilMaterial/MatEntry", System::Object)
  public:
    MorvaEngine::Material* baseMat = nullptr;
    MorvaEngine::Material* customMat = nullptr;
    int32_t count = 0;
    int32_t stencilID = 0;
};

class StencilMaterial : public System::Object {
    MORVA_CLASS("MorvaEngine.UI", StencilMaterial, System::Object)
  public:
    using MatEntry = StencilMaterialEntry;

    // A held copy of the base material testing the stencil against the id; null for an id below 1,
    // no base material, or a material without stencil properties (warned).
    static MorvaEngine::Material* Add(MorvaEngine::Material* baseMat, int32_t stencilID);
    // Releases one hold; the copy is destroyed with the last. Unknown materials are ignored.
    static void Remove(MorvaEngine::Material* customMat);
    // The shared entries (tests read the counts).
    static managed::List<MatEntry*>* get_entries();
};

class MaskableGraphic : public Graphic, public IMaskable {
    MORVA_CLASS("MorvaEngine.UI", MaskableGraphic, Graphic)
  public:
    bool get_maskable() const { return m_Maskable; }
    // Taken into account at the next recalculation (enable, parent change, parent mask change).
    void set_maskable(bool value);
    MorvaEngine::Material* get_material() override;
    void set_material(MorvaEngine::Material* value) override { Graphic::set_material(value); }
    void ParentMaskStateChanged() override;
    // Every material rebuild borrows a fresh stencil material.
    void SetMaterialDirty() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    bool m_ShouldRecalculate = true;
    int32_t m_StencilValue = 0;
    bool m_IncludeForMasking = false;
    bool m_Maskable = true;
    MorvaEngine::Material* m_MaskMaterial = nullptr;

  private:
    void UpdateInternalState();
    // The number of levels above the object with an enabled mask, 0 to 8.
    int32_t GetStencilForGraphic();
    void ClearMaskMaterial();
};

class Mask : public EventSystems::UIBehaviour,
             public IGraphicEnabledDisabled,
             public IMask,
             public ICanvasRaycastFilter,
             public IMaterialModifier {
    MORVA_CLASS("MorvaEngine.UI", Mask, EventSystems::UIBehaviour)
  public:
    bool get_showMaskGraphic() const { return m_ShowMaskGraphic; }
    void set_showMaskGraphic(bool value);
    MorvaEngine::RectTransform* get_rectTransform();

    bool MaskEnabled() override;
    void OnSiblingGraphicEnabledDisabled() override { NotifyMaskStateChanged(); }
    bool IsRaycastLocationValid(Vector2 sp, MorvaEngine::Camera* eventCamera) override;
    // A fresh copy of the base material per rebuild, writing colour only when the graphic shows.
    MorvaEngine::Material* GetModifiedMaterial(MorvaEngine::Material* baseMaterial) override;

    void OnEnable() override;
    void OnDisable() override;

    bool m_ShowMaskGraphic = true;
    MorvaEngine::Material* m_RenderMaterial = nullptr;
    Graphic* m_Graphic = nullptr;
    MorvaEngine::RectTransform* m_RectTransform = nullptr;

  protected:
    Graphic* get_graphic();

  private:
    void NotifyMaskStateChanged();
    void ClearCachedMaterial();
};

}  // namespace MorvaEngine::UI
