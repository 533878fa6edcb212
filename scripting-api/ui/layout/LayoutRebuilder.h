#pragma once
// MorvaEngine.UI.LayoutRebuilder, LayoutUtility and LayoutElement: a component whose layout inputs
// change marks its rect transform; the rebuilder climbs to the outermost rectangle of the same
// layout and queues that root once with the canvas update registry, which runs its four passes
// (horizontal sizes bottom-up, horizontal placement top-down, then the vertical axis) in the
// layout phase. LayoutUtility combines the layout elements of a rectangle by priority.

#include <cstdint>
#include <type_traits>

#include "platform/managed/InterfaceCast.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/ui/ComponentListPool.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/layout/LayoutInterfaces.h"

namespace MorvaEngine::UI {

// One queue entry per layout root: rebuilders of the same root are equal and share one hash (taken
// from the root when made, so it stays stable after the root is destroyed).
class LayoutRebuilder : public System::Object, public ICanvasElement {
    MORVA_CLASS("MorvaEngine.UI", LayoutRebuilder, System::Object)
  public:
    // The passes' per-component actions (plain functions: nothing is allocated per rebuild).
    using ComponentAction = void (*)(MorvaEngine::Component*);

    LayoutRebuilder() = default;
    explicit LayoutRebuilder(MorvaEngine::RectTransform* controller);

    static void MarkLayoutForRebuild(MorvaEngine::RectTransform* rect);
    static void ReapplyDrivenProperties(MorvaEngine::RectTransform* driven) { MarkLayoutForRebuild(driven); }
    // Removes behaviours that are disabled or not active and enabled; other components stay.
    static void StripDisabledBehavioursFromList(managed::List<MorvaEngine::Component*>* components);

    // ICanvasElement: only the layout phase does work.
    void Rebuild(CanvasUpdate executing) override;
    MorvaEngine::Transform* get_transform() override;
    bool IsDestroyed() override;

    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override { return m_CachedHashFromTransform; }
    System::String* ToString() override;

    MorvaEngine::RectTransform* m_ToRebuild = nullptr;
    int32_t m_CachedHashFromTransform = 0;

  private:
    static void MarkLayoutRootForRebuild(MorvaEngine::RectTransform* controller);
    static bool ValidLayoutGroup(MorvaEngine::RectTransform* parent);
    static bool ValidController(MorvaEngine::RectTransform* layoutRoot);
    static void PerformLayoutCalculation(MorvaEngine::RectTransform* rect, ComponentAction action);
    static void PerformLayoutControl(MorvaEngine::RectTransform* rect, ComponentAction action);
};

class LayoutUtility : public System::Object {
    MORVA_CLASS("MorvaEngine.UI", LayoutUtility, System::Object)
  public:
    // Reads one size of an element (plain functions, made once).
    using LayoutProperty = float (*)(ILayoutElement*);

    // Axis 0 is the width, any other value the height.
    static float GetMinSize(MorvaEngine::RectTransform* rect, int32_t axis);
    static float GetPreferredSize(MorvaEngine::RectTransform* rect, int32_t axis);
    static float GetFlexibleSize(MorvaEngine::RectTransform* rect, int32_t axis);
    static float GetMinWidth(MorvaEngine::RectTransform* rect);
    // Never below the minimum.
    static float GetPreferredWidth(MorvaEngine::RectTransform* rect);
    static float GetFlexibleWidth(MorvaEngine::RectTransform* rect);
    static float GetMinHeight(MorvaEngine::RectTransform* rect);
    static float GetPreferredHeight(MorvaEngine::RectTransform* rect);
    static float GetFlexibleHeight(MorvaEngine::RectTransform* rect);
    // The highest priority with a value of 0 or more wins; among equal priorities the largest value.
    // 0 for no rectangle, defaultValue when nothing qualifies.
    static float GetLayoutProperty(MorvaEngine::RectTransform* rect, LayoutProperty property, float defaultValue);
    static float GetLayoutProperty(MorvaEngine::RectTransform* rect, LayoutProperty property, float defaultValue,
                                   ILayoutElement** source);
    // GetMinSize, GetPreferredSize and GetFlexibleSize of one axis together, in one walk over the
    // rectangle's components (what a group asks of each child); each size is chosen as its own
    // query would choose it.
    static void GetSizes(MorvaEngine::RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible);
};

class LayoutElement : public EventSystems::UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
    MORVA_CLASS("MorvaEngine.UI", LayoutElement, EventSystems::UIBehaviour)
  public:
    bool get_ignoreLayout() override { return m_IgnoreLayout; }
    virtual void set_ignoreLayout(bool value);
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float get_minWidth() override { return m_MinWidth; }
    virtual void set_minWidth(float value);
    float get_minHeight() override { return m_MinHeight; }
    virtual void set_minHeight(float value);
    float get_preferredWidth() override { return m_PreferredWidth; }
    virtual void set_preferredWidth(float value);
    float get_preferredHeight() override { return m_PreferredHeight; }
    virtual void set_preferredHeight(float value);
    float get_flexibleWidth() override { return m_FlexibleWidth; }
    virtual void set_flexibleWidth(float value);
    float get_flexibleHeight() override { return m_FlexibleHeight; }
    virtual void set_flexibleHeight(float value);
    int32_t get_layoutPriority() override { return 1; }

    void OnEnable() override;
    void OnTransformParentChanged() override { SetDirty(); }
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override { SetDirty(); }
    void OnBeforeTransformParentChanged() override { SetDirty(); }

    bool m_IgnoreLayout = false;
    float m_MinWidth = -1;
    float m_MinHeight = -1;
    float m_PreferredWidth = -1;
    float m_PreferredHeight = -1;
    float m_FlexibleWidth = -1;
    float m_FlexibleHeight = -1;

  protected:
    void SetDirty();
};

// The component as one of the layout interfaces, or null.
template <class I>
I* AsLayoutInterface(MorvaEngine::Component* component) {
    return managed::InterfaceCast<I>(component);
}

// What an object's components are to the layout, a byte of these bits per component, for its first
// seven components (the top byte marks the word as made). Fixed by the components' classes, so the
// word is kept beside the component answer while that is kept; 0 for more components than it holds,
// and then each component is asked.
enum LayoutRole : uint8_t {
    kLayoutElementRole = 1,
    kLayoutControllerRole = 2,
    kLayoutSelfControllerRole = 4,
    kLayoutGroupRole = 8,
    kLayoutIgnorerRole = 16,
    kLayoutBehaviourRole = 32,
};
uint64_t MakeLayoutRoles(const ComponentsOf& components);
inline uint64_t KeptLayoutRoles(const ComponentsOf& components) {
    const uint64_t kept = components.KeptWord();
    return kept != 0 ? kept : MakeLayoutRoles(components);
}
template <class I>
constexpr uint8_t LayoutRoleOf() {
    if constexpr (std::is_same_v<I, ILayoutElement>) return kLayoutElementRole;
    if constexpr (std::is_same_v<I, ILayoutController>) return kLayoutControllerRole;
    if constexpr (std::is_same_v<I, ILayoutSelfController>) return kLayoutSelfControllerRole;
    if constexpr (std::is_same_v<I, ILayoutGroup>) return kLayoutGroupRole;
    if constexpr (std::is_same_v<I, ILayoutIgnorer>) return kLayoutIgnorerRole;
    return 0;
}
// Component i as I (null when it is not one), by the kept roles when there are any.
template <class I>
I* LayoutInterfaceAt(const ComponentsOf& components, uint64_t roles, int32_t i) {
    if (roles != 0 && (uint8_t(roles >> (8 * i)) & LayoutRoleOf<I>()) == 0) return nullptr;
    return AsLayoutInterface<I>(components[i]);
}
// The components of `on`'s game object implementing I, in component order. The C++ interface
// decides, as every cast in the library does, so a script whose class was listed without the
// interface still takes part.
template <class I>
void GetLayoutComponents(MorvaEngine::Component* on, managed::List<MorvaEngine::Component*>* list) {
    GetComponentsOf(on, list);
    list->RemoveAll([](MorvaEngine::Component* c) { return AsLayoutInterface<I>(c) == nullptr; });
}

}  // namespace MorvaEngine::UI
