#pragma once
// MorvaEngine.UI.Button: a selectable that raises its click event on a left click or a submit; a
// submit also shows the pressed look for one fade duration of unscaled time.

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/ui/controls/Selectable.h"

namespace MorvaEngine::UI {

class ButtonClickedEvent : public MorvaEngine::Events::MorvaEvent<> {
    MORVA_CLASS_NAMED("MorvaEngine.UI", ButtonClickedEvent, "Button/ButtonClickedEvent",
                      MorvaEngine::Events::MorvaEvent<>)
};

class Button : public Selectable, public EventSystems::IPointerClickHandler, public EventSystems::ISubmitHandler {
    MORVA_CLASS("MorvaEngine.UI", Button, Selectable)
  public:
    ButtonClickedEvent* get_onClick() const { return m_OnClick; }
    void set_onClick(ButtonClickedEvent* value) { m_OnClick = value; }

    virtual void OnPointerClick(PointerEventData* eventData) override;
    virtual void OnSubmit(BaseEventData* eventData) override;

    ButtonClickedEvent* m_OnClick = managed::New<ButtonClickedEvent>();

  private:
    void Press();
    managed::Enumerator OnFinishSubmit();
};

}  // namespace MorvaEngine::UI
