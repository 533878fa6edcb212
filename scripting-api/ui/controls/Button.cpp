/*
 * Raises the click event for a left click or a submit while the button is active and interactable;
 * a submit has no pointer release to end the pressed look, so a coroutine ends it.
 */
#include "scripting-api/ui/controls/Button.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"

namespace MorvaEngine::UI {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    m_OnClick->Invoke();
}

void Button::OnPointerClick(PointerEventData* eventData) {
    if (eventData->button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData*) {
    Press();
    // A listener may have disabled the button.
    if (!IsActive() || !IsInteractable()) return;
    // The pressed look is shown after the listeners have run, and OnFinishSubmit takes it back
    // later.
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit());
}

managed::Enumerator Button::OnFinishSubmit() {
    const float fadeTime = m_Colors.m_FadeDuration;
    float elapsedTime = 0.0f;
    // Waits one frame per pass; a fade duration of 0 skips the loop.
    while (elapsedTime < fadeTime) {
        elapsedTime += Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    // Uses the selection state current at this moment, not the one from before the submit, so a
    // change during the wait is respected.
    DoStateTransition(m_CurrentSelectionState, false);
}

MORVA_BIND(ButtonClickedEvent) {}

MORVA_BIND(Button) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("UI/Button", 30);
    b.Interface<EventSystems::IPointerClickHandler>();
    b.Interface<EventSystems::ISubmitHandler>();
    MORVA_FIELD(m_OnClick, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<MorvaEngine::Serialization::FormerlySerializedAsAttribute>("onClick");
    MORVA_PROPERTY(onClick);
    MORVA_METHOD(OnPointerClick, kVirtual);
    MORVA_METHOD(OnSubmit, kVirtual);
    MORVA_METHOD(Press, MethodAttr::Private);
    MORVA_METHOD(OnFinishSubmit, MethodAttr::Private);
}

}  // namespace MorvaEngine::UI
