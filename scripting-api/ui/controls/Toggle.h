#pragma once
// MorvaEngine.UI.Toggle and ToggleGroup: an on/off selectable whose check mark fades in and out and
// whose bool event reports each change, and the group that keeps at most one of its toggles on
// (optionally none).

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/ui/controls/Selectable.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"

namespace MorvaEngine::UI {

class ToggleGroup;

enum class ToggleTransition : int32_t { None = 0, Fade = 1 };
MORVA_ENUM_NAMED("MorvaEngine.UI", ToggleTransition, "Toggle/ToggleTransition", None, Fade)

class ToggleEvent : public MorvaEngine::Events::MorvaEvent<bool> {
    MORVA_CLASS_NAMED("MorvaEngine.UI", ToggleEvent, "Toggle/ToggleEvent", MorvaEngine::Events::MorvaEvent<bool>)
};

class Toggle : public Selectable,
               public EventSystems::IPointerClickHandler,
               public EventSystems::ISubmitHandler,
               public ICanvasElement {
    MORVA_CLASS("MorvaEngine.UI", Toggle, Selectable)
  public:
    ToggleGroup* get_group() const { return m_Group; }
    void set_group(ToggleGroup* value);
    bool get_isOn() const { return m_IsOn; }
    void set_isOn(bool value) { Set(value, true); }
    void Set(bool value) { Set(value, true); }

    virtual void OnPointerClick(PointerEventData* eventData) override;
    virtual void OnSubmit(BaseEventData* eventData) override;

    // ICanvasElement: nothing to rebuild.
    void Rebuild(CanvasUpdate) override {}
    MorvaEngine::Transform* get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Graphic* graphic = nullptr;
    ToggleGroup* m_Group = nullptr;
    ToggleEvent* onValueChanged = managed::New<ToggleEvent>();
    bool m_IsOn = false;

  private:
    void SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue);
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void InternalToggle();
};

class ToggleGroup : public EventSystems::UIBehaviour {
    MORVA_CLASS("MorvaEngine.UI", ToggleGroup, EventSystems::UIBehaviour)
  public:
    bool get_allowSwitchOff() const { return m_AllowSwitchOff; }
    void set_allowSwitchOff(bool value) { m_AllowSwitchOff = value; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // ArgumentException when the toggle is not registered; else every other toggle goes off.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn();
    // The registered toggles that are on, in registration order.
    managed::List<Toggle*>* ActiveToggles();
    // Every toggle off, whether or not switching off is allowed.
    void SetAllTogglesOff();

    bool m_AllowSwitchOff = false;
    managed::List<Toggle*>* m_Toggles = managed::New<managed::List<Toggle*>>();

  private:
    void ValidateToggleIsInGroup(Toggle* toggle);
};

}  // namespace MorvaEngine::UI
