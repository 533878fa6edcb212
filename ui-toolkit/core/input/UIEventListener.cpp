#include "ui-toolkit/core/input/UIEventListener.h"

#include "platform/managed/Binding.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"

UIEventListener* UIEventListener::Get(MorvaEngine::GameObject* go) {
    return LiroTools::AddMissingComponent<UIEventListener>(go);
}

void UIEventListener::OnSubmit() {
    if (onSubmit != nullptr) onSubmit->Invoke(get_gameObject());
}
void UIEventListener::OnClick() {
    if (onClick != nullptr) onClick->Invoke(get_gameObject());
}
void UIEventListener::OnDoubleClick() {
    if (onDoubleClick != nullptr) onDoubleClick->Invoke(get_gameObject());
}
void UIEventListener::OnHover(bool isOver) {
    if (onHover != nullptr) onHover->Invoke(get_gameObject(), isOver);
}
void UIEventListener::OnPress(bool isPressed) {
    if (onPress != nullptr) onPress->Invoke(get_gameObject(), isPressed);
}
void UIEventListener::OnSelect(bool selected) {
    if (onSelect != nullptr) onSelect->Invoke(get_gameObject(), selected);
}
void UIEventListener::OnScroll(float delta) {
    if (onScroll != nullptr) onScroll->Invoke(get_gameObject(), delta);
}
void UIEventListener::OnDragStart() {
    if (onDragStart != nullptr) onDragStart->Invoke(get_gameObject());
}
void UIEventListener::OnDrag(MorvaEngine::Vector2 delta) {
    if (onDrag != nullptr) onDrag->Invoke(get_gameObject(), delta);
}
void UIEventListener::OnDragOver() {
    if (onDragOver != nullptr) onDragOver->Invoke(get_gameObject());
}
void UIEventListener::OnDragOut() {
    if (onDragOut != nullptr) onDragOut->Invoke(get_gameObject());
}
void UIEventListener::OnDragEnd() {
    if (onDragEnd != nullptr) onDragEnd->Invoke(get_gameObject());
}
void UIEventListener::OnDrop(MorvaEngine::GameObject* go) {
    if (onDrop != nullptr) onDrop->Invoke(get_gameObject(), go);
}
void UIEventListener::OnKey(MorvaEngine::KeyCode key) {
    if (onKey != nullptr) onKey->Invoke(get_gameObject(), key);
}
void UIEventListener::OnTooltip(bool show) {
    if (onTooltip != nullptr) onTooltip->Invoke(get_gameObject(), show);
}

MORVA_BIND(UIEventListenerVoidDelegate) {}
MORVA_BIND(UIEventListenerBoolDelegate) {}
MORVA_BIND(UIEventListenerFloatDelegate) {}
MORVA_BIND(UIEventListenerVectorDelegate) {}
MORVA_BIND(UIEventListenerObjectDelegate) {}
MORVA_BIND(UIEventListenerKeyCodeDelegate) {}

MORVA_BIND(UIEventListener) {
    using namespace managed;
    // Installed at run time; none is stored with the scene.
    constexpr uint32_t kRunTime = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(parameter, kRunTime);
    MORVA_FIELD(onSubmit, kRunTime);
    MORVA_FIELD(onClick, kRunTime);
    MORVA_FIELD(onDoubleClick, kRunTime);
    MORVA_FIELD(onHover, kRunTime);
    MORVA_FIELD(onPress, kRunTime);
    MORVA_FIELD(onSelect, kRunTime);
    MORVA_FIELD(onScroll, kRunTime);
    MORVA_FIELD(onDragStart, kRunTime);
    MORVA_FIELD(onDrag, kRunTime);
    MORVA_FIELD(onDragOver, kRunTime);
    MORVA_FIELD(onDragOut, kRunTime);
    MORVA_FIELD(onDragEnd, kRunTime);
    MORVA_FIELD(onDrop, kRunTime);
    MORVA_FIELD(onKey, kRunTime);
    MORVA_FIELD(onTooltip, kRunTime);
    MORVA_METHOD(Get);
    MORVA_METHOD(OnSubmit);
    MORVA_METHOD(OnClick);
    MORVA_METHOD(OnDoubleClick);
    MORVA_METHOD(OnHover);
    MORVA_METHOD(OnPress);
    MORVA_METHOD(OnSelect);
    MORVA_METHOD(OnScroll);
    MORVA_METHOD(OnDragStart);
    MORVA_METHOD(OnDrag);
    MORVA_METHOD(OnDragOver);
    MORVA_METHOD(OnDragOut);
    MORVA_METHOD(OnDragEnd);
    MORVA_METHOD(OnDrop);
    MORVA_METHOD(OnKey);
    MORVA_METHOD(OnTooltip);
}
