/*
 * Turns a damage detail into a label that rises and fades over the battle. DamageUIPatterns, one
 * per scene, takes a label object from the EffectManager, projects it into the UI and picks a
 * colour and a motion pattern by enum index; DamageUI then plays these from LateUpdate as progress
 * runs from 0 to 1, and a scheduled Unspawn hides it. Awake must have found a container and
 * SetCameras must have been called, or emitting quietly shows nothing. SetStatusWithCamera and
 * SetStatusByDetail are a second route that writes a still number without patterns.
 */
#include "game/battle/hud/DamageNumbers.h"

#include <string>

#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Gradient.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Games::QuestBattle::Utils {
namespace {
using Battle::StateEffectType;
using MorvaEngine::Vector3;

// Written by Awake alone, so the behaviour that woke last is the one in use.
managed::StaticRoot<DamageUIPatterns> s_patterns{managed::StaticImage::Game};
}  // namespace

DamageUIPatterns* DamageUIPatterns::get_Instance() {
    // Nothing here clears the root when the behaviour goes away, so a dead one is reported as null
    // and callers have to check.
    return managed::IsAlive(s_patterns.Get()) ? s_patterns.Get() : nullptr;
}

void DamageUIPatterns::Awake() {
    MorvaEngine::GameObject* container = MorvaEngine::GameObject::Find(MORVA_LITERAL("DamagesUI"));
    // The second name is tried only when the first finds nothing. With neither, damagesContainer
    // stays null and CreateInstance declines every request.
    if (container == nullptr) container = MorvaEngine::GameObject::Find(MORVA_LITERAL("DamageContainsUI"));
    damagesContainer = container != nullptr ? container->get_transform() : nullptr;
    s_patterns = this;
}

void DamageUIPatterns::SetCameras(MorvaEngine::Camera* worldCam, MorvaEngine::Camera* uiCam) {
    worldCamera = worldCam;
    uiCamera = uiCam;
}

Vector3 DamageUIPatterns::PlaceOnUi(MorvaEngine::Transform* owner, float height, MorvaEngine::Camera* world,
                                    MorvaEngine::Camera* ui) {
    if (owner == nullptr) managed::ThrowNullReference();
    // The random offset of up to 0.2 world units keeps numbers from the same spot from lying
    // exactly on one another. Only owner is checked here; the callers make sure of both cameras.
    const Vector3 anchor =
        owner->get_position() + Vector3::get_up() * height + MorvaEngine::Random::get_insideUnitSphere() * 0.2f;
    return ui->ScreenToWorldPoint(world->WorldToScreenPoint(anchor));
}

UI::DamageUI* DamageUIPatterns::CreateInstance(MorvaEngine::Transform* owner, DamageInfoDetail* detail) {
    // Checked before detail, so a null detail throws only once the cameras and the container are
    // there.
    if (!worldCamera || !uiCamera || !damagesContainer) return nullptr;
    if (detail == nullptr) managed::ThrowNullReference();
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    MorvaEngine::GameObject* go = effects != nullptr ? effects->DamageUIObject() : nullptr;
    if (go == nullptr) return nullptr;
    MorvaEngine::Transform* t = go->get_transform();
    // Parent and position must both be settled before Emit, which takes the resulting local
    // position as the start of the rise.
    t->set_parent(damagesContainer.Get());
    t->set_position(PlaceOnUi(owner, detail->IsHealing ? 1.5f : 1.0f, worldCamera.Get(), uiCamera.Get()));
    return go->GetComponent<UI::DamageUI>();
}

void DamageUIPatterns::EmitDamageUI(MorvaEngine::Transform* owner, DamageInfoDetail* detail) {
    UI::DamageUI* number = CreateInstance(owner, detail);
    if (number == nullptr) return;
    ColorType color = ColorType::Normal;
    ActionType action = ActionType::Normal;
    GetColorAndActionType(detail, color, action);
    // The enum values are the array indices, so the order of the scene's tables must follow the
    // enums. A poison tick outside a team battle, not guarded, takes colPatterns[4] and
    // actPatterns[4].
    number->Emit(detail, (*colPatterns)[int32_t(color)], (*actPatterns)[int32_t(action)], alphaPattern.Get());
}

void DamageUIPatterns::EmitHealingUI(MorvaEngine::Transform* owner, int32_t number) {
    // This detail exists only to carry the amount and the healing flag, which give the plus sign
    // and the higher start; the patterns are fixed below instead of being chosen by
    // GetColorAndActionType.
    auto* detail = managed::New<DamageInfoDetail>();
    detail->LastDamage = number;
    detail->IsHealing = true;
    UI::DamageUI* shown = CreateInstance(owner, detail);
    if (shown == nullptr) return;
    shown->Emit(detail, (*colPatterns)[int32_t(ColorType::Healing)], (*actPatterns)[int32_t(ActionType::Healing)],
                alphaPattern.Get());
}

void DamageUIPatterns::GetColorAndActionType(DamageInfoDetail* detail, ColorType& colorType, ActionType& actionType) {
    if (detail == nullptr) managed::ThrowNullReference();
    const float rate = detail->ElemRate;
    const bool critical = detail->IsCritical;
    // A status effect decides the motion alone, whatever the critical flag and the element rate
    // say.
    if (detail->BadStType != StateEffectType::none) {
        actionType = ActionType::Slip;
    } else if (critical) {
        actionType = rate > 1 ? ActionType::GoodCritical : rate == 1 ? ActionType::Critical : ActionType::Normal;
    } else {
        // Only a rate of exactly 1 is neutral. Without a critical, 1.5 gives GoodNormal and 0.5
        // gives Disadvantage; with one, 1.5 gives GoodCritical and 0.5 falls back to the Normal
        // motion.
        actionType = rate > 1 ? ActionType::GoodNormal : rate == 1 ? ActionType::Normal : ActionType::Disadvantage;
    }

    // Colour is chosen apart from motion, and the first match wins. In a team battle only side and
    // critical count, so guard, poison and burn do not show in the colour there.
    if (detail->IsTeamBattle) {
        if (detail->IsPlayerSideAttacker)
            colorType = critical ? ColorType::TeamA_Critical : ColorType::TeamA_Normal;
        else
            colorType = critical ? ColorType::TeamB_Critical : ColorType::TeamB_Normal;
    } else if (detail->IsGuard) {
        colorType = ColorType::Guard;
    } else if (detail->BadStType == StateEffectType::Psn) {
        colorType = ColorType::Poison;
    } else if (detail->BadStType == StateEffectType::Brn) {
        colorType = ColorType::Burn;
    } else if (!detail->IsPlayerSideAttacker) {
        // Numbers from the enemy side ignore the element rate in their colour, though it still
        // shapes their motion.
        colorType = critical ? ColorType::EnemyCritical : ColorType::EnemyNormal;
    } else if (critical) {
        // At a rate of 1.5 a critical and a plain hit share the Advantage colour and differ only
        // in motion.
        colorType = rate > 1 ? ColorType::Advantage : ColorType::DisadvantageCritical;
    } else {
        colorType = rate > 1 ? ColorType::Advantage : rate == 1 ? ColorType::Normal : ColorType::Disadvantage;
    }
}

}  // namespace Vantor::Games::QuestBattle::Utils

namespace Vantor::Games::QuestBattle::UI {
namespace {
using MorvaEngine::Vector3;
}

void DamageUI::Awake() {
    // A new label stays transparent until a number is set, and its progress starts at 1, so
    // LateUpdate leaves it alone.
    damageLabel->set_alpha(0);
    // Every glyph a number uses is prepared before the first hit.
    damageLabel->set_text(MORVA_LITERAL(PreparedGlyphs));
}

void DamageUI::Emit(Utils::DamageInfoDetail* detail, Utils::ColorPattern* col, Utils::ActionPattern* act,
                    MorvaEngine::AnimationCurve* alpha) {
    // col and alpha are only stored here and first used in LateUpdate, so they must be valid too
    // although just detail and act are checked.
    if (detail == nullptr || act == nullptr) managed::ThrowNullReference();
    progress = 0;
    colPtn = col;
    actPtn = act;
    alphaPtn = alpha;
    initLocalPosition = get_transform()->get_localPosition();
    std::string text = std::to_string(detail->LastDamage);
    if (detail->IsHealing) text.insert(text.begin(), '+');
    damageLabel->set_text(System::String::New(text));
    // The sign label is optional. Guard takes precedence over Critical, and a Critical caption
    // also needs the game-wide switch. Without a caption the object is switched off, so a reused
    // label does not show its previous word.
    if (signLabel) {
        const char* caption = detail->IsGuard                                                             ? "Guard"
                              : detail->IsCritical && ::Vantor::Common::GameConstant::IsFxEmitCriticalHit ? "Critical"
                                                                                                          : nullptr;
        signLabel->get_gameObject()->SetActive(caption != nullptr);
        if (caption != nullptr) signLabel->set_text(System::String::New(caption));
    }
    damageLabel->set_alpha(1);
    // Shown from this frame on, possibly before its first LateUpdate: it starts at its pattern's first size, not
    // the scale it was made with under the container (a fresh label was drawn many screens wide for a frame).
    const float size = act->animSize->Evaluate(0);
    get_transform()->set_localScale(Vector3{size, size, size});
    // A pooled label reused before its previous end was due must not be ended by that earlier schedule.
    CancelInvoke(MORVA_LITERAL("Unspawn"));
    // LateUpdate divides by the same Duration, so progress nears 1 as this call falls due.
    Invoke(MORVA_LITERAL("Unspawn"), act->Duration);
}

void DamageUI::LateUpdate() {
    // At 1 the label is idle: never emitted, played out or unspawned.
    if (progress >= 1) return;
    const float p = progress;
    damageLabel->set_color(colPtn->mainColor->Evaluate(p));
    damageLabel->set_effectColor(colPtn->subColor->Evaluate(p));
    // Set after the colour, so that this curve and not the gradient's own alpha decides the fade.
    damageLabel->set_alpha(alphaPtn->Evaluate(p));
    MorvaEngine::Transform* t = get_transform();
    const float size = actPtn->animSize->Evaluate(p);
    t->set_localScale(Vector3{size, size, size});
    // The height is added to the stored start, not to the current position, so the curve gives the
    // absolute rise and frame rate does not change the path.
    t->set_localPosition(initLocalPosition + Vector3::get_up() * actPtn->animVertical->Evaluate(p));
    if (signLabel && signLabel->get_gameObject()->get_activeSelf()) {
        signLabel->set_color(damageLabel->get_color());
        signLabel->set_effectColor(damageLabel->get_effectColor());
        signLabel->set_alpha(damageLabel->get_alpha());
    }
    // Advanced after drawing, so the first frame shows the patterns at 0. With a Duration of 1.3 a
    // frame of 0.13 seconds adds 0.1.
    progress += MorvaEngine::Time::get_deltaTime() / actPtn->Duration;
}

void DamageUI::Unspawn() {
    // Stops LateUpdate, which would otherwise bring back the alpha and the position set below. The
    // object itself stays active.
    progress = 1;
    damageLabel->set_alpha(0);
    get_transform()->set_localPosition(Vector3{0, 1000, 0});
}

void DamageUI::HideNumber() {
    damageLabel->set_alpha(0);
    damageLabel->set_text(System::String::Empty());
}

void DamageUI::SetStatusWithCamera(MorvaEngine::Camera* mainCamera, MorvaEngine::Camera* uiCamera,
                                   MorvaEngine::Transform* target, int32_t valueNumber, MorvaEngine::Color col,
                                   float fontScaleRate) {
    // The patterns object supplies only the container and the projection; the cameras are the
    // caller's. Without it the label is blanked instead of being left with an old number.
    Utils::DamageUIPatterns* patterns = Utils::DamageUIPatterns::get_Instance();
    if (patterns == nullptr) return HideNumber();
    if (mainCamera == nullptr || uiCamera == nullptr) managed::ThrowNullReference();
    MorvaEngine::Transform* t = get_transform();
    if (patterns->damagesContainer) t->set_parent(patterns->damagesContainer.Get());
    t->set_position(patterns->PlaceOnUi(target, 1.0f, mainCamera, uiCamera));
    t->set_localScale(Vector3{fontScaleRate, fontScaleRate, fontScaleRate});
    damageLabel->set_color(col);
    damageLabel->set_alpha(1);
    // No Unspawn is scheduled and progress is not changed: the number stands until something else
    // changes it, and LateUpdate keeps off only while progress is at 1.
    damageLabel->set_text(System::String::New(std::to_string(valueNumber)));
}

void DamageUI::SetStatusByDetail(MorvaEngine::Transform* ownerTrn, Utils::DamageInfoDetail* detail) {
    UIController* hud = UIController::get_Instance();
    MorvaEngine::Camera* uiCamera = hud != nullptr ? hud->CurrentUICamera.Get() : nullptr;
    MorvaEngine::Camera* mainCamera = MorvaEngine::Camera::get_main();
    // Without both cameras the label keeps whatever it showed before, and detail is not looked at.
    if (uiCamera == nullptr || mainCamera == nullptr) return;
    if (detail == nullptr) managed::ThrowNullReference();
    SetStatusWithCamera(mainCamera, uiCamera, ownerTrn, detail->LastDamage, MorvaEngine::Color{1, 1, 1, 1}, 1.0f);
}

}  // namespace Vantor::Games::QuestBattle::UI

// Both patterns are authored in the scene: serializable, so the behaviour's arrays keep their elements.
MORVA_BIND(Vantor::Games::QuestBattle::Utils::ColorPattern) {
    b.ClassFlags(managed::TypeAttr::Public | managed::TypeAttr::Serializable);
    MORVA_FIELD(mainColor);
    MORVA_FIELD(subColor);
}

MORVA_BIND(Vantor::Games::QuestBattle::Utils::ActionPattern) {
    b.ClassFlags(managed::TypeAttr::Public | managed::TypeAttr::Serializable);
    MORVA_FIELD(Duration);
    MORVA_FIELD(animSize);
    MORVA_FIELD(animVertical);
}

MORVA_BIND(Vantor::Games::QuestBattle::Utils::DamageUIPatterns) {
    MORVA_FIELD(alphaPattern);
    MORVA_FIELD(colPatterns);
    MORVA_FIELD(actPatterns);
    MORVA_FIELD(damagesContainer);
    MORVA_FIELD(worldCamera);
    MORVA_FIELD(uiCamera);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(SetCameras).Params("worldCam, uiCam");
    MORVA_METHOD(EmitDamageUI).Params("owner, detail");
    MORVA_METHOD(EmitHealingUI).Params("owner, number");
    MORVA_METHOD(CreateInstance).Params("owner, detail");
}

MORVA_BIND(Vantor::Games::QuestBattle::UI::DamageUI) {
    MORVA_FIELD(damageLabel);
    MORVA_FIELD(signLabel);
    MORVA_FIELD(colPtn);
    MORVA_FIELD(actPtn);
    MORVA_FIELD(alphaPtn);
    MORVA_FIELD(progress);
    MORVA_FIELD(initLocalPosition);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Emit).Params("detail, col, act, alpha");
    MORVA_METHOD(LateUpdate);
    // Emit schedules and cancels this method by its name, so the name here and the literals there
    // must stay the same.
    MORVA_METHOD(Unspawn);
    // The default repeats the one for fontScaleRate in the class declaration; the two have to be
    // changed together.
    MORVA_METHOD(SetStatusWithCamera, managed::Defaults(1.0f))
        .Params("mainCamera, uiCamera, target, valueNumber, col, fontScaleRate");
    MORVA_METHOD(SetStatusByDetail).Params("ownerTrn, detail");
}
