#include "game/menus/character-theater/commands/ScreenCommands.h"

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/Binding.h"
#include "scripting-api/behaviours/YieldInstructions.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::WaitForEndOfFrame;
using MorvaEngine::WaitForSeconds;

managed::Enumerator FullScreenFillEffect::Execute(Resource*) {
    isExecuting = true;
    // A pre or special effect replaces the fill itself.
    const bool keepFill = theater->get_PreFullScreenEffectType() != Model::FullScreenEffectType::None ||
                          theater->get_SpecialFullScreenEffectType() != SpecialEffectType::None;
    if (!keepFill) FullScreenFillView::get_Instance()->UnFill();
    isCompleted = true;
    co_return;
}

managed::Enumerator BackgroundVisualEffect::Execute(Resource*) {
    isExecuting = true;
    BackgroundView::get_Instance()->UseEffect(effect);
    if (backgroundId > Model::Orvels::MCharacterTheater::ReservedBackgroundId) {
        ReportPendingHook(PendingHook::TheaterResourceOwner);
    } else if (backgroundId > 0) {
        ReportPendingHook(PendingHook::TheaterBackgroundFill);
    }
    isCompleted = true;
    co_return;
}

void FlashEffect::OnFlashed() { ReportPendingHook(PendingHook::TheaterCharacterSlots); }

managed::Enumerator FlashEffect::Execute(Resource*) {
    isExecuting = true;
    WindowView* window = WindowView::get_Instance();
    if (timing == FlashTiming::AfterTalking && window->get_IsShown()) co_yield window->FadeOut();
    if (delay > 0.0f) co_yield managed::New<WaitForSeconds>(delay);
    FullScreenFadableView* cover = FullScreenFadableView::get_Instance();
    switch (type) {
        case FlashType::Simple:
            co_yield cover->FadeIn(FadeSpeed::Fast, FullScreenColor::White);
            co_yield managed::New<WaitForSeconds>(0.1f);
            OnFlashed();
            co_yield cover->FadeOut(FadeSpeed::Normal);
            break;
        case FlashType::Simple2:
            co_yield cover->FadeIn(FadeSpeed::Slow, FullScreenColor::White);
            co_yield managed::New<WaitForSeconds>(0.8f);
            OnFlashed();
            co_yield cover->FadeOut(FadeSpeed::Slow);
            break;
        case FlashType::ForRankUp:
            cover->Show(FullScreenColor::White);
            co_yield managed::New<WaitForEndOfFrame>();
            OnFlashed();
            co_yield cover->FadeOut(FadeSpeed::Slow);
            break;
        default:
            break;
    }
    isCompleted = true;
}

managed::Enumerator CameraShakeEffect::Execute(Resource*) {
    isExecuting = true;
    WindowView* window = WindowView::get_Instance();
    if (timing != ShakeTiming::WithTalking && window->get_IsShown()) co_yield window->FadeOut();
    CameraShakeView* shake = CameraShakeView::get_Instance();
    shake->Shake(type, nullptr);
    while (shake->get_IsShaking()) co_yield nullptr;
    isCompleted = true;
}

MORVA_BIND(FullScreenFillEffect) {
    MORVA_FIELD(theater, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(BackgroundVisualEffect) {
    MORVA_FIELD(backgroundId, managed::FieldAttr::Private);
    MORVA_FIELD(effect, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(FlashEffect) {
    MORVA_FIELD(type, managed::FieldAttr::Private);
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_FIELD(delay, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(OnFlashed);
}

MORVA_BIND(CameraShakeEffect) {
    MORVA_FIELD(type, managed::FieldAttr::Private);
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

}  // namespace Vantor::Menus::CharacterTheater
