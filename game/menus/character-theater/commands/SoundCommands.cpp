#include "game/menus/character-theater/commands/SoundCommands.h"

#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/SpecialEffectViews.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Menus::CharacterTheater {

using Common::SeEvent;
using Common::SoundManager;

namespace {
managed::StaticRoot<MorvaEngine::GameObject> s_theaterListener{managed::StaticImage::Game};

// The star sound that follows the rank-up sound, by rank offset.
constexpr SeEvent kRankUpStarSe[] = {SeEvent::PromotionStarHigh, SeEvent::PromotionStarMiddle};
}  // namespace

managed::Enumerator BgmEffect::Execute(Resource*) {
    isExecuting = true;
    SoundManager::get_Instance()->PlayBGM(eventName);
    isCompleted = true;
    co_return;
}

int32_t SeEffect::GetExecutionOrder() { return int32_t(SeTimingToOrder(se != nullptr ? se->Timing : SeTiming(0))); }

void SeEffect::UpdateListener() {
    s_theaterListener = MorvaEngine::GameObject::Find(System::String::New("AudioListener"));
}

void SeEffect::ResetListener() { s_theaterListener = nullptr; }

MorvaEngine::GameObject* SeEffect::get_Listener() {
    MorvaEngine::GameObject* listener = s_theaterListener.Get();
    return managed::IsAlive(listener) ? listener : nullptr;
}

managed::Enumerator SeEffect::Execute(Resource*) {
    isExecuting = true;
    SoundManager::get_Instance()->Play(se->EventName, get_Listener());
    if (se->Timing == SeTiming::AfterPostFullScreen)
        co_yield managed::New<MorvaEngine::WaitForSeconds>(LastCueHoldSeconds);
    isCompleted = true;
}

managed::Enumerator RankUpEffect::Execute(Resource*) {
    isExecuting = true;
    if (rankOffset < 0 || rankOffset >= int32_t(std::size(kRankUpStarSe))) {
        managed::ThrowNew<System::IndexOutOfRangeException>("rank offset %d is neither 0 nor 1", rankOffset);
    }
    const int32_t x = FullScreenSizeView::get_Instance()->GetXByPositionNumber(positionNumber);
    RankUpView::get_Instance()->ShowEffect(x, RankUpMainEffect(rankOffset));
    SoundManager* sound = SoundManager::get_Instance();
    sound->PlaySe(SeEvent::PromotionRankUp, nullptr);
    sound->PlaySe(kRankUpStarSe[rankOffset], nullptr);
    co_yield managed::New<MorvaEngine::WaitForSeconds>(interval);
    RankUpView::get_Instance()->ShowEffect(x, RankUpSubEffect(rankOffset));
    if (time - interval > 0.0f) co_yield managed::New<MorvaEngine::WaitForSeconds>(time - interval);
    isCompleted = true;
}

managed::Enumerator RankUpDisposeEffect::Execute(Resource*) {
    isExecuting = true;
    RankUpView::get_Instance()->Hide();
    isCompleted = true;
    co_return;
}

MORVA_BIND(BgmEffect) {
    MORVA_FIELD(eventName, managed::FieldAttr::Private);
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(SeEffect) {
    MORVA_FIELD(se, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(UpdateListener);
    MORVA_METHOD(ResetListener);
}

MORVA_BIND(RankUpEffect) {
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_FIELD(positionNumber, managed::FieldAttr::Private);
    MORVA_FIELD(rankOffset, managed::FieldAttr::Private);
    MORVA_FIELD(interval, managed::FieldAttr::Private);
    MORVA_FIELD(time, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(RankUpDisposeEffect) {
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

}  // namespace Vantor::Menus::CharacterTheater
