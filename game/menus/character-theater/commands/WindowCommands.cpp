#include "game/menus/character-theater/commands/WindowCommands.h"

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "scripting-api/behaviours/YieldInstructions.h"

namespace Vantor::Menus::CharacterTheater {

managed::Enumerator SystemWindowEffect::Execute(Resource*) {
    isExecuting = true;
    SystemWindowView* window = SystemWindowView::get_Instance();
    window->SetText(text, textSize);
    if (!window->get_IsShown()) co_yield window->FadeIn();
    while (!window->get_IsPushedNext()) co_yield nullptr;
    isCompleted = true;
}

managed::Enumerator WaitForTapEffect::Execute(Resource*) {
    isExecuting = true;
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.1f);
    EndPageButtonView* ring = BackgroundView::get_Instance()->get_EndPageButton();
    ring->Show();
    tapped_ = false;
    TapDispatcherView::get_Instance()->WaitForTap(
        managed::NewDelegate<System::Action>([self = this] { self->tapped_ = true; }));
    while (!tapped_) co_yield nullptr;
    ring->Hide();
    isCompleted = true;
}

managed::Enumerator SystemWindowDisposeEffect::Execute(Resource*) {
    isExecuting = true;
    SystemWindowView* window = SystemWindowView::get_Instance();
    if (window->get_IsShown()) co_yield window->FadeOut();
    isCompleted = true;
}

MORVA_BIND(SystemWindowEffect) {
    MORVA_FIELD(text, managed::FieldAttr::Private);
    MORVA_FIELD(textSize, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(WaitForTapEffect) {
    MORVA_FIELD(order, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(SystemWindowDisposeEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

managed::Enumerator TalkWindowEffect::Execute(Resource*) {
    isExecuting = true;
    ReportPendingHook(PendingHook::TheaterCharacterSlots);
    managed::ThrowNew<System::NotImplementedException>(
        "TalkWindowEffect needs the theater's character slots, which do not exist yet");
    co_return;
}

managed::Enumerator PreWindowDisposeEffect::Execute(Resource*) {
    isExecuting = true;
    ReportPendingHook(PendingHook::TheaterLooks);
    managed::ThrowNew<System::NotImplementedException>(
        "PreWindowDisposeEffect needs the row's looks, which do not exist yet");
    co_return;
}

MORVA_BIND(TalkWindowEffect) {
    MORVA_FIELD(theater, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(PreWindowDisposeEffect) {
    MORVA_FIELD(theater, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

}  // namespace Vantor::Menus::CharacterTheater
