/*
 * Runs one character's slot in the battle HUD: the thumbnail with its frame and HP gauge, the
 * status-effect mark and the sparkle. Setup hides the frame and gauge; the appear animation then
 * fades them in and fills the gauge with two chained tweens, which call back by method name. After
 * that the battle's events set the gauge, shake the thumbnail and grey it out. The sparkle works
 * on its own, as a timer stepped in Update, and CharacterUI hands its calls on to the thumbnail it
 * holds.
 */
#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"

#include "framework/core/lang/Callables.h"
#include "game/battle/common/Character.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/UI/SetupInfo.h"
#include "game/common/CharacterThumbnail.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace Vantor::Games::TeamBattleCore::UI {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

namespace thumbnailui {
// The material of each particle system's renderer under the object takes the queue.
void SetParticleRenderQueue(GameObject* root, int32_t renderQueue) {
    // The true argument takes in inactive children too, so parts of an effect that are switched
    // off at this moment get the queue as well.
    for (MorvaEngine::ParticleSystem* ps : *root->GetComponentsInChildren<MorvaEngine::ParticleSystem>(true)) {
        auto* renderer = ps->GetComponent<MorvaEngine::Renderer>();
        if (renderer == nullptr) continue;
        if (MorvaEngine::Material* material = renderer->get_material(); material != nullptr)
            material->set_renderQueue(renderQueue);
    }
}
}  // namespace thumbnailui
using namespace thumbnailui;

// ---- sparkle ----

void CharacterThumbnailEffectUI::Setup() {
    if (!effectGameObject) return;
    SetParticleRenderQueue(effectGameObject.Get(), renderQueue);
    // Kept hidden from here until Play has been called and its delay has run out.
    effectGameObject->SetActive(false);
}

// Shows nothing itself: it only arms the timer, and Update switches the effect on later. A call
// during playback starts the wait over and leaves the effect object as it is meanwhile.
void CharacterThumbnailEffectUI::Play(float delay) {
    timer = 0.0f;
    delayTime = delay;
    state = State::Delay;
}

void CharacterThumbnailEffectUI::Update() {
    switch (state) {
        case State::Delay:
            timer += MorvaEngine::Time::get_deltaTime();
            // The comparison is strict, so even a delay of 0 waits for an Update with some time
            // elapsed. With a delay of 0.25 and frames of 0.1 seconds, the timer reads 0.1, 0.2,
            // 0.3 and the third frame starts the effect.
            if (timer > delayTime) {
                // The object is activated before the emitter starts, so that an emitter beneath it
                // is live when played; the stop below runs in the opposite order.
                if (effectGameObject) effectGameObject->SetActive(true);
                if (emitter) emitter->Play();
                state = State::Play;
                // Reset so that autoStopTime is measured from the start of the effect and not from
                // the call to Play.
                timer = 0.0f;
            }
            break;
        case State::Play:
            timer += MorvaEngine::Time::get_deltaTime();
            if (timer > autoStopTime) {
                if (emitter) emitter->Stop();
                if (effectGameObject) effectGameObject->SetActive(false);
                state = State::Stop;
            }
            break;
        case State::Stop:
            break;
    }
}

// ---- status-effect mark ----

void CharacterStatusEffectUI::StartStatusEffect(Common::Character::Status::StatusEffectType type) {
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    // Without the effect manager no mark is made, and the matching finish then finds nothing to
    // remove.
    if (effects == nullptr) return;
    GameObject* mark =
        effects->LoadStatusEffectUi(Common::Character::CharaBaseBridgeUtility::ConvertStatusEffectType(type), false);
    // None while the effect quality is off, or for a kind without a mark: nothing is shown.
    if (mark == nullptr) return;
    // Remembered because FinishStatusEffect gets no argument and has only this reference to tell
    // it what to take down.
    statusEffectGameObject = mark;
    SetParticleRenderQueue(mark, renderQueue);
    MorvaEngine::Transform* t = mark->get_transform();
    t->set_parent(get_transform());
    // Position and scale are set after the parent because they are relative to it: the mark sits
    // on this object's origin at its own size.
    t->set_localPosition(Vector3{0, 0, 0});
    t->set_localScale(Vector3{1, 1, 1});
}

// The mark goes back through the resource manager instead of being destroyed here. Clearing the
// reference makes a second finish, or one with no mark up, do nothing.
void CharacterStatusEffectUI::FinishStatusEffect() {
    if (statusEffectGameObject) Pellings::ResourceManager::Unspawn(statusEffectGameObject.Get());
    statusEffectGameObject = nullptr;
}

// ---- thumbnail ----

GameObject* CharacterThumbnailUI::ThumbnailObject() {
    ::Vantor::Common::CharacterThumbnailView* view = thumbnailHolder ? thumbnailHolder->get_Thumbnail() : nullptr;
    return view != nullptr ? view->get_gameObject() : nullptr;
}

void CharacterThumbnailUI::Setup(CharacterSetupInfo* info) {
    // Comes first because the view read on the next line belongs to the holder being initialized.
    thumbnailHolder->Initialize(info->Model.Get());
    if (::Vantor::Common::CharacterThumbnailView* view = thumbnailHolder->get_Thumbnail(); view != nullptr) {
        // The view takes its depth from the slot's widget, so it is layered to match the slot;
        // without a widget the depth is 0.
        view->CorrectDepth(widget ? widget->get_depth() : 0);
        view->get_transform()->set_localScale(thumbnailScale);
    }
    // Frame and gauge start invisible, and the gauge empty, because the appear animation brings
    // them in. Until it runs, only the thumbnail itself is to be seen.
    battleFrame->set_alpha(0.0f);
    hpGauge->set_alpha(0.0f);
    hpGauge->set_value(0.0f);
    thumbnailEffect->Setup();
}

void CharacterThumbnailUI::SetActive(bool flag) { get_gameObject()->SetActive(flag); }

// Does nothing on a slot that is switched off or has no view, so Setup must come first. The test
// reads this object's own flag, so a hidden parent does not block it. Handlers already there are
// kept.
void CharacterThumbnailUI::AddOnClickThumbnail(ClickHandler* handler) {
    if (!get_gameObject()->get_activeSelf()) return;
    auto* view = thumbnailHolder->get_Thumbnail();
    if (view == nullptr) return;
    view->set_ClickAction(managed::Combine(view->get_ClickAction(), handler));
}

// Takes off the one handler and leaves the others, unlike ClearOnClickThumbnail, which drops them
// all.
void CharacterThumbnailUI::RemoveOnClickThumbnail(ClickHandler* handler) {
    if (!get_gameObject()->get_activeSelf()) return;
    auto* view = thumbnailHolder->get_Thumbnail();
    if (view == nullptr) return;
    view->set_ClickAction(managed::Remove(view->get_ClickAction(), handler));
}

void CharacterThumbnailUI::ClearOnClickThumbnail() {
    if (!get_gameObject()->get_activeSelf()) return;
    if (auto* view = thumbnailHolder->get_Thumbnail(); view != nullptr) view->set_ClickAction(nullptr);
}

void CharacterThumbnailUI::StartAppearFrameAnimation(System::Action* callback, float frameTime, float gaugeTime) {
    // A slot hidden by itself or by a parent skips the animation but still reports completion, so
    // whoever waits for it is not held up.
    if (!get_gameObject()->get_activeInHierarchy()) {
        if (callback != nullptr) callback->Invoke();
        return;
    }
    appearFrameTime = frameTime;
    fillGaugeTime = gaugeTime;
    // Held over both tweens and called only after the second. With a frameTime of 0.3 and a
    // gaugeTime of 0.5 it comes about 0.8 seconds later.
    onCompletedAnimation = callback;
    TweenKit::Tween::ValueTo(
        get_gameObject(),
        TweenKit::MakeHash("from", 0.0f, "to", 1.0f, "time", appearFrameTime, "easetype", TweenKit::EaseType::linear,
                           "onupdate", "OnUpdateAppearFrameTween", "oncomplete", "OnCompleteAppearFrameTween"));
}

void CharacterThumbnailUI::OnUpdateAppearFrameTween(float value) {
    battleFrame->set_alpha(value);
    hpGauge->set_alpha(value);
}

void CharacterThumbnailUI::OnCompleteAppearFrameTween() {
    // Puts the alpha at exactly 1, whatever the last update gave, before the gauge starts to fill.
    OnUpdateAppearFrameTween(1.0f);
    TweenKit::Tween::ValueTo(
        get_gameObject(),
        TweenKit::MakeHash("from", 0.0f, "to", 1.0f, "time", fillGaugeTime, "easetype", TweenKit::EaseType::linear,
                           "onupdate", "OnUpdateFillGaugeTween", "oncomplete", "OnCompleteFillGaugeTween"));
}

void CharacterThumbnailUI::OnUpdateFillGaugeTween(float value) { hpGauge->set_value(value); }

void CharacterThumbnailUI::OnCompleteFillGaugeTween() {
    // The fill always runs to a full gauge and does not look at the character's HP; real values
    // come in through UpdateHp.
    hpGauge->set_value(1.0f);
    System::Action* callback = onCompletedAnimation.Get();
    // Cleared before the call, so a callback that starts a new animation does not have its own
    // callback wiped afterwards.
    onCompletedAnimation = nullptr;
    if (callback != nullptr) callback->Invoke();
}

void CharacterThumbnailUI::UpdateHp(int32_t hp, int32_t hpMax) {
    // A maximum of 0 shows an empty gauge instead of dividing by zero. The casts keep the
    // fraction: 150 of 600 gives 0.25, where integer division would give 0.
    hpGauge->set_value(hpMax == 0 ? 0.0f : float(hp) / float(hpMax));
}

// Fades the brightness from 1 down to GrayoutValue, step by step through OnUpdateGrayoutTween. The
// character argument is unused, as each thumbnail is bound to one character's death.
void CharacterThumbnailUI::OnDeadCharacter(Character::Character*) {
    TweenKit::Tween::ValueTo(get_gameObject(),
                             TweenKit::MakeHash("from", 1.0f, "to", GrayoutValue, "time", GrayoutTime, "easetype",
                                                TweenKit::EaseType::linear, "onupdate", "OnUpdateGrayoutTween"));
}

void CharacterThumbnailUI::OnUpdateGrayoutTween(float value) {
    if (auto* view = thumbnailHolder->get_Thumbnail(); view != nullptr)
        view->set_ThumbnailColor(Color{value, value, value, 1.0f});
}

void CharacterThumbnailUI::OnCollidedAttackCharacter(Character::Character*, bool strong) {
    // The shake moves the thumbnail view's object and not this component's own; without a view it
    // is skipped.
    GameObject* target = ThumbnailObject();
    if (target == nullptr) return;
    const float amount = strong ? StrongShake : NormalShake;
    TweenKit::Tween::ShakePosition(target, TweenKit::MakeHash("x", amount, "y", amount, "time", ShakeTime));
}

void CharacterThumbnailUI::PlayStatusUpEffect(float delay) { thumbnailEffect->Play(delay); }

// ---- slot ----

void CharacterUI::Setup(CharacterSetupInfo* info) {
    // Activated first because the click methods ignore a thumbnail whose own object is switched
    // off.
    thumbnail->SetActive(true);
    thumbnail->Setup(info);
}

// Switches the whole slot, whereas Setup above activates only the thumbnail inside it.
void CharacterUI::SetActive(bool flag) { get_gameObject()->SetActive(flag); }

void CharacterUI::PlayStatusUpEffect(float delay) { thumbnail->PlayStatusUpEffect(delay); }

// The callback keeps the thumbnail's rule: a hidden slot calls it at once.
void CharacterUI::StartAppearThumbnailFrameAnimation(System::Action* callback, float frameTime, float gaugeTime) {
    thumbnail->StartAppearFrameAnimation(callback, frameTime, gaugeTime);
}

}  // namespace Vantor::Games::TeamBattleCore::UI

using namespace Vantor::Games::TeamBattleCore::UI;

MORVA_BIND(CharacterThumbnailEffectUI) {
    MORVA_FIELD(effectGameObject);
    MORVA_FIELD(emitter);
    MORVA_FIELD(autoStopTime);
    MORVA_FIELD(renderQueue);
    // These three are the running state that Play and Update keep between frames, marked private
    // unlike the settings above.
    MORVA_FIELD(state, managed::FieldAttr::Private);
    MORVA_FIELD(timer, managed::FieldAttr::Private);
    MORVA_FIELD(delayTime, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Setup);
    MORVA_METHOD(Play);
    MORVA_METHOD(Update);
}

MORVA_BIND(CharacterStatusEffectUI) {
    MORVA_FIELD(renderQueue);
    MORVA_FIELD(statusEffectGameObject, managed::FieldAttr::Private);
    MORVA_METHOD(StartStatusEffect);
    MORVA_METHOD(FinishStatusEffect);
}

MORVA_BIND(CharacterThumbnailUI) {
    MORVA_FIELD(widget);
    MORVA_FIELD(thumbnailHolder);
    MORVA_FIELD(thumbnailScale);
    MORVA_FIELD(thumbnailEffect);
    MORVA_FIELD(battleFrame);
    MORVA_FIELD(hpGauge);
    MORVA_FIELD(statusEffect);
    MORVA_FIELD(appearFrameTime);
    MORVA_FIELD(fillGaugeTime);
    MORVA_METHOD(Setup);
    MORVA_METHOD(SetActive);
    MORVA_METHOD(AddOnClickThumbnail);
    MORVA_METHOD(RemoveOnClickThumbnail);
    MORVA_METHOD(ClearOnClickThumbnail);
    MORVA_METHOD(StartAppearFrameAnimation);
    // The tweens name these four and OnUpdateGrayoutTween as strings, so renaming one means
    // changing its string as well as its entry here.
    MORVA_METHOD(OnUpdateAppearFrameTween);
    MORVA_METHOD(OnCompleteAppearFrameTween);
    MORVA_METHOD(OnUpdateFillGaugeTween);
    MORVA_METHOD(OnCompleteFillGaugeTween);
    MORVA_METHOD(UpdateHp);
    MORVA_METHOD(OnDeadCharacter);
    MORVA_METHOD(OnUpdateGrayoutTween);
    MORVA_METHOD(OnCollidedAttackCharacter);
    MORVA_METHOD(PlayStatusUpEffect);
    MORVA_GETTER(StatusEffect);
}

MORVA_BIND(CharacterUI) {
    MORVA_FIELD(thumbnail);
    MORVA_METHOD(Setup);
    MORVA_METHOD(SetActive);
    MORVA_METHOD(PlayStatusUpEffect);
    MORVA_METHOD(StartAppearThumbnailFrameAnimation);
    MORVA_GETTER(Thumbnail);
}
