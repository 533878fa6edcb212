/*
 * Plays the limit-break effect: fades, a white flash, a row of level marks and the tap that ends
 * it. Play starts the tweens and schedules two later calls by name, one for the flash and one that
 * lets taps through. An accepted tap runs the black fade, and its finish listener reports the end
 * through OnLimitBreakEffectFinished. PlayFlash and Update share whiteFlashColor, which
 * WriteFlashColor copies to the material. The panel works apart from this timeline: it walks its
 * marks by level and tells each one which look to take.
 */
#include "game/menus/character-powerup/LimitBreakEffect.h"

#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/anim/TweenScale.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"

namespace Vantor::Menus::LimitBreak {
namespace {
// Takes null as well as an object that is no longer alive, so callers can pass Get() of an
// unassigned reference straight in.
void Show(UISprite* sprite, bool visible) {
    if (sprite != nullptr && managed::IsAlive(sprite)) sprite->get_gameObject()->SetActive(visible);
}
// The rewind comes before the start, so a tween that has already run plays from its beginning and
// not from where it stopped.
void Restart(UITweener* tween) {
    if (tween == nullptr || !managed::IsAlive(tween)) return;
    tween->ResetToBeginning();
    tween->PlayForward();
}
}  // namespace

// --- LimitBreakPanelProgress ---

void LimitBreakPanelProgress::set_State(LimitBreakProgressState value) {
    // The state is recorded even for LevelUp, which then leaves the sprites untouched.
    state = value;
    if (value == LimitBreakProgressState::LevelUp) return;  // its look comes from LevelUpEffect
    Show(blank.Get(), value == LimitBreakProgressState::Blank);
    Show(on.Get(), value == LimitBreakProgressState::On);
    Show(up.Get(), value == LimitBreakProgressState::Up);
    // Hiding the effect sprite ends the visible pulse that LevelUpEffect leaves looping.
    Show(effect.Get(), false);
}

// Switches on only the up and effect sprites. The blank and on sprites keep whatever visibility
// the last set_State gave them.
void LimitBreakPanelProgress::LevelUpEffect() {
    state = LimitBreakProgressState::LevelUp;
    Show(up.Get(), true);
    Show(effect.Get(), true);
    // Both sprites have just been activated, so their alpha is cleared to keep them from showing
    // at full strength before the tweens take over.
    if (up) up->set_alpha(0.0f);
    if (effect) effect->set_alpha(0.0f);
    // All three tweens are rewound before the first one starts, so fade and pulse begin together.
    for (UITweener* tween :
         {static_cast<UITweener*>(upAlphaTween.Get()), static_cast<UITweener*>(effectAlphaTween.Get()),
          static_cast<UITweener*>(effectScaleTween.Get())}) {
        if (tween != nullptr && managed::IsAlive(tween)) tween->ResetToBeginning();
    }
    if (upAlphaTween) upAlphaTween->PlayForward();
    for (UITweener* tween :
         {static_cast<UITweener*>(effectAlphaTween.Get()), static_cast<UITweener*>(effectScaleTween.Get())}) {
        if (tween == nullptr || !managed::IsAlive(tween)) continue;
        tween->PlayForward();
        // Only the two effect tweens are made to loop; upAlphaTween keeps the style it was set up
        // with.
        tween->style = UITweener::Style::Loop;
    }
}

// --- LimitBreakEffectPanel ---

System::String* LimitBreakEffectPanel::get_Text() { return panelLabel ? panelLabel->get_text() : nullptr; }

void LimitBreakEffectPanel::set_Text(System::String* value) {
    if (panelLabel) panelLabel->set_text(value);
}

// With four marks and a value of 2, marks 0 and 1 end up On and marks 2 and 3 Blank. The value is
// not clamped: a negative one blanks the whole row, one above the count lights it all. It is
// stored even when there is no list.
void LimitBreakEffectPanel::set_Level(int32_t value) {
    level = value;
    if (!ProgressList) return;
    for (int32_t i = 0; i < ProgressList->Count(); ++i) {
        LimitBreakPanelProgress* mark = (*ProgressList)[i];
        if (mark == nullptr) continue;
        mark->set_State(LimitBreakProgressState::Blank);
        if (i < value) mark->set_State(LimitBreakProgressState::On);
    }
}

// With four marks and level 2, the first call animates mark 2 and moves level to 3. The second
// turns mark 2 steady, animates mark 3, and level goes to 4 and back to 3. A further call animates
// mark 3 again.
void LimitBreakEffectPanel::LevelUp() {
    const int32_t count = ProgressList ? ProgressList->Count() : 0;
    // Gives null for an index outside the list, which also covers a missing list, since count is
    // then 0.
    auto at = [this, count](int32_t i) -> LimitBreakPanelProgress* {
        return i >= 0 && i < count ? (*ProgressList)[i] : nullptr;
    };
    if (level > 0) {
        LimitBreakPanelProgress* previous = at(level - 1);
        // Only a mark that is still pulsing changes to Up; marks lit by set_Level stay On.
        if (previous != nullptr && previous->get_State() == LimitBreakProgressState::LevelUp)
            previous->set_State(LimitBreakProgressState::Up);
    }
    if (LimitBreakPanelProgress* mark = at(level)) mark->LevelUpEffect();
    ++level;
    if (level >= count - 1) level = count - 1;
}

// --- LimitBreakEffectController ---

void LimitBreakEffectController::Play() {
    // Set before the restart, so this run already uses the constant and not the duration stored on
    // the tween.
    if (whiteFadeTween) whiteFadeTween->duration = WhiteFadeTime;
    Restart(whiteFadeTween.Get());
    Restart(titleFadeTween.Get());
    Restart(titleScaleTween.Get());
    if (blackFadeTween) {
        // The black fade is only cleared and rewound here; BackgroundClicked is what plays it.
        blackFadeTween->set_value(0.0f);
        blackFadeTween->ResetToBeginning();
    }
    if (cameraTweenPosition) {
        // Puts the camera at the tween's start point at once, so no frame shows it where an
        // earlier run left it.
        cameraTweenPosition->get_transform()->set_localPosition(cameraTweenPosition->from);
        Restart(cameraTweenPosition.Get());
    }
    Restart(panelTweenPosition.Get());
    if (animator) animator->Play(MORVA_LITERAL("Restart"), -1, 0.0f);
    // The alpha is cleared and written out right away, so nothing flashes during the delay before
    // PlayFlash.
    whiteFlashColor.a = 0.0f;
    WriteFlashColor();
    // The method is found by its name, so renaming PlayFlash means changing this string and the
    // binding below as well. The same holds for ActivateBackgroundCollider.
    Invoke(MORVA_LITERAL("PlayFlash"), WhiteFlashDelay);
    if (backgroundCollider) {
        MorvaEngine::GameObject* target = backgroundCollider->get_gameObject();
        auto* trigger = target->AddComponent<UIEventTrigger>();
        LimitBreakEffectController* self = this;
        EventDelegate::Add(trigger->onPress, managed::NewDelegate<EventDelegate::Callback>([self] {
                               // The delegate holds a plain pointer and may be called after the
                               // controller is gone, hence the test.
                               if (managed::IsAlive(self)) self->BackgroundClicked();
                           }));
    }
    Invoke(MORVA_LITERAL("ActivateBackgroundCollider"), WaitForUserInputTime);
    if (auto* sound = Vantor::Common::SoundManager::get_Instance())
        sound->PlaySe(Vantor::Common::SeEvent::PlayBeyondLimit, nullptr);
}

void LimitBreakEffectController::PlayFlash() {
    if (!whiteFlash) return;
    // Update switches the object off as soon as the alpha reaches 0, which can already happen
    // during the delay, so it has to be switched on again here.
    if (!whiteFlash->get_gameObject()->get_activeSelf()) whiteFlash->get_gameObject()->SetActive(true);
    whiteFlashColor = MorvaEngine::Color{1.0f, 1.0f, 1.0f, 0.5f};
    WriteFlashColor();
}

void LimitBreakEffectController::Update() {
    if (!whiteFlash || !whiteFlash->get_gameObject()->get_activeInHierarchy()) return;
    // Scaled by frame time, so the speed does not depend on the frame rate. From 0.5 at 1.4 per
    // second the flash is gone after about 0.36 seconds, roughly 1.06 seconds after Play.
    whiteFlashColor.a -= FlashFadePerSecond * MorvaEngine::Time::get_deltaTime();
    if (whiteFlashColor.a <= 0.0f) {
        // Clamped and written before the object goes inactive, so the material ends at exactly 0
        // and not at a negative alpha.
        whiteFlashColor.a = 0.0f;
        WriteFlashColor();
        whiteFlash->get_gameObject()->SetActive(false);
        return;
    }
    WriteFlashColor();
}

// The colour field is the source and the material the copy. Without a renderer or a material
// nothing is drawn, but the fade in the field still runs.
void LimitBreakEffectController::WriteFlashColor() {
    if (!whiteFlash) return;
    auto* renderer = whiteFlash->GetComponent<MorvaEngine::Renderer>();
    if (renderer == nullptr) return;
    if (MorvaEngine::Material* material = renderer->get_material())
        material->SetColor(MORVA_LITERAL("_TintColor"), whiteFlashColor);
}

void LimitBreakEffectController::ActivateBackgroundCollider() {
    if (!backgroundCollider) return;
    // The collider may be missing; the flag below is set all the same and then is the only thing
    // that lets taps through.
    if (auto* collider = backgroundCollider->GetComponent<MorvaEngine::Collider>()) collider->set_enabled(true);
    acceptTap = true;
}

void LimitBreakEffectController::BackgroundClicked() {
    // Without physics the tap area has no collider to hold the tap back; the wait is kept here too.
    if (!acceptTap) return;
    // Without a black fade there is no finish event to wait for, so the end is reported at once.
    if (!blackFadeTween) {
        LimitBreakEffectFinished();
        return;
    }
    blackFadeTween->duration = BlackFadeTime;
    blackFadeTween->ResetToBeginning();
    blackFadeTween->PlayForward();
    LimitBreakEffectController* self = this;
    // Kept in a field because LimitBreakEffectFinished needs this same object to take the listener
    // off again.
    finishDelegate = managed::New<EventDelegate>(
        managed::NewDelegate<EventDelegate::Callback>([self] { self->LimitBreakEffectFinished(); }));
    blackFadeTween->AddOnFinished(finishDelegate.Get());
}

void LimitBreakEffectController::LimitBreakEffectFinished() {
    // The listener is removed and forgotten before the action runs, so a handler that starts the
    // effect again finds no leftover from this run.
    if (blackFadeTween && finishDelegate) blackFadeTween->RemoveOnFinished(finishDelegate.Get());
    finishDelegate = nullptr;
    if (OnLimitBreakEffectFinished) OnLimitBreakEffectFinished->Invoke();
}

MORVA_BIND(LimitBreakPanelProgress) {
    MORVA_FIELD(blank);
    MORVA_FIELD(on);
    MORVA_FIELD(up);
    MORVA_FIELD(effect);
    MORVA_FIELD(upAlphaTween);
    MORVA_FIELD(effectAlphaTween);
    MORVA_FIELD(effectScaleTween);
    MORVA_FIELD(state, managed::FieldAttr::Private);
    MORVA_PROPERTY(State);
    MORVA_METHOD(LevelUpEffect);
}

MORVA_BIND(LimitBreakEffectPanel) {
    MORVA_FIELD(ProgressList);
    MORVA_FIELD(panelLabel);
    MORVA_FIELD(panel);
    MORVA_FIELD(title);
    MORVA_FIELD(titleEffect);
    MORVA_FIELD(level, managed::FieldAttr::Private);
    MORVA_PROPERTY(Text);
    MORVA_PROPERTY(Level);
    MORVA_METHOD(LevelUp);
}

// Play hands PlayFlash and ActivateBackgroundCollider to Invoke as strings, so the names bound
// here must match those strings.
MORVA_BIND(LimitBreakEffectController) {
    MORVA_FIELD(OnLimitBreakEffectFinished);
    MORVA_FIELD(LimitBreakPanel);
    MORVA_FIELD(CharacterContainer);
    MORVA_FIELD(backgroundCollider);
    MORVA_FIELD(whiteFadeTween);
    MORVA_FIELD(blackFadeTween);
    MORVA_FIELD(titleFadeTween);
    MORVA_FIELD(titleScaleTween);
    MORVA_FIELD(cameraTweenPosition);
    MORVA_FIELD(panelTweenPosition);
    MORVA_FIELD(whiteFlash);
    MORVA_FIELD(animator);
    MORVA_FIELD(whiteFlashColor, managed::FieldAttr::Private);
    MORVA_FIELD(finishDelegate, managed::FieldAttr::Private);
    MORVA_METHOD(Play);
    MORVA_METHOD(PlayFlash);
    MORVA_METHOD(ActivateBackgroundCollider);
    MORVA_METHOD(BackgroundClicked);
    MORVA_METHOD(LimitBreakEffectFinished);
    MORVA_METHOD(Update);
}

MORVA_BIND(LimitBreakEffectManager) {
    MORVA_FIELD(Controller);
    MORVA_FIELD(UI);
    MORVA_FIELD(Models);
}

}  // namespace Vantor::Menus::LimitBreak
