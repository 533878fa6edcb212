/*
 * Keeps a quest character's figures within range and reports changes to whoever listens. Most
 * setters store the value, then call the update handler, so listeners read the new state. Healing
 * and bad-status damage both go through the HP setter and share its clamping and notification.
 * Maximums must be set before the values they bound, because they start at 0 and would clamp those
 * to 0.
 */
#include "game/battle/hud/CharacterStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/battle/quest/Attack.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/Hash.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Games::QuestBattle::UI {
namespace {
using Battle::StateEffectType;
}  // namespace

// The three helper objects are created here because later methods use StateEffect without a null
// check.
CharacterStatus::CharacterStatus()
    : StateEffect(managed::New<StateEffectSingle>(1.0f)),
      Buff(managed::New<CharacterBuffer>(1.0f, 1.0f, 1.0f)),
      StEnhance(managed::New<SoulTreeEnhancement>()),
      Name(System::String::Empty()) {}

// Runs synchronously inside the setter, even when the value did not change; a handler that calls a
// setter re-enters this.
void CharacterStatus::Updated() {
    if (OnUpdated != nullptr) OnUpdated->Invoke(this);
}

void CharacterStatus::set_Portrait(MorvaEngine::Texture2D* value) {
    portrait = value;
    Updated();
}

void CharacterStatus::set_Level(int32_t value) {
    level = value;
    Updated();
}

void CharacterStatus::set_HP(int32_t value) {
    // The inner max keeps the upper bound from going below 0, which std::clamp does not allow.
    // With hpMax 100, 130 becomes 100 and -5 becomes 0.
    hp = std::clamp(value, 0, std::max(hpMax, 0));
    Updated();
}

void CharacterStatus::set_HPMax(int32_t value) {
    // Caps at 9999 but sets no lower bound, and leaves hp as it is; the new maximum applies at the
    // next set_HP.
    hpMax = std::min(value, CharHPMax);
    Updated();
}

void CharacterStatus::set_EX(int32_t value) {
    // Stored unclamped so the comparison below sees the requested value. With exMax 100, setting
    // 100 fires the full event, while 130 ends at 100 without it. Setting 0 or the maximum again
    // fires again.
    ex = value;
    if (value == 0 && OnExGaugeEmpty != nullptr) OnExGaugeEmpty->Invoke();
    if (ex == exMax && OnExGaugeFull != nullptr) OnExGaugeFull->Invoke();
    ex = std::clamp(ex, 0, std::max(exMax, 0));
    Updated();
}

void CharacterStatus::set_EXMax(int32_t value) {
    exMax = std::min(value, CharEXMax);
    Updated();
}

void CharacterStatus::set_EXP(int32_t value) {
    // Experience beyond the maximum is cut off, not carried over; the level is not touched here.
    exp = std::clamp(value, 0, std::max(expMax, 0));
    Updated();
}

void CharacterStatus::set_EXPMax(int32_t value) {
    expMax = std::min(value, CharEXPMax);
    Updated();
}

void CharacterStatus::set_CharacterElementType(Vantor::Common::CharacterElementType value) {
    characterElementType = value;
    Updated();
}

// Unlike Heal, this also refills a character at 0 HP and does not raise OnHeal.
void CharacterStatus::RecoveryHp() { set_HP(hpMax); }

void CharacterStatus::Heal(int32_t points, bool isSoulSkill) {
    if (hp == 0) return;
    set_HP(hp + points);
    // Handlers get the requested points, not the HP gained: at 90 of 100, healing 30 ends at 100
    // and reports 30. OnUpdated has already run by then.
    if (OnHeal != nullptr) OnHeal->Invoke(points, isSoulSkill);
}

float CharacterStatus::GetAnimationSpeedRate() const {
    switch (StateEffect->StateType) {
        case StateEffectType::Spd:
            return 0.5f;
        case StateEffectType::Frz:
        case StateEffectType::Par:
            return 0.0f;
        default:
            return 1.0f;
    }
}

bool CharacterStatus::CheckChangeBadStatus(const Battle::Attack& atk, MorvaEngine::Transform* baseTrn,
                                           MorvaEngine::Transform* headTrn, MorvaEngine::Transform* chestTrn) {
    // The null test must come first, as the second test reads through the pointer.
    if (atk.BadStatus == nullptr || atk.BadStatus->StatusType == StateEffectType::none) return false;
    return StateEffect->CheckChangeBadStatus(atk, StEnhance.Get(), baseTrn, headTrn, chestTrn, 1.0f);
}

int32_t CharacterStatus::UpdateStateEffects() {
    StateEffectSingle* state = StateEffect.operator->();
    if (state->StateType == StateEffectType::none) return 0;
    // The time before this frame is kept to compare its remainder with the new one. With an
    // interval of 1, going from 0.9 to 1.1 drops the remainder from 0.9 to 0.1, which marks a
    // tick.
    const float old = state->Progress;
    state->Progress += MorvaEngine::Time::get_deltaTime();
    int32_t damage = 0;
    // At 1 HP there is nothing left to take, so only the timer advances.
    if (hp >= 2) {
        // A tick falls on every whole interval the elapsed time crossed this frame.
        if (std::fmod(old, Vantor::Common::GameConstant::BsDotInterval) >
            std::fmod(state->Progress, Vantor::Common::GameConstant::BsDotInterval)) {
            const int32_t d = Utils::GameCalculation::GetDotResult(hpMax, state->StateType, IsPlayerSide);
            // Leaves at least 1 HP: with 5 HP a tick of 8 deals 4, and 4 is what the caller gets
            // back.
            damage = d < hp ? d : hp - 1;
            set_HP(hp - damage);
        }
    }
    // Checked after the tick, so damage due on the last frame still lands before the effect ends.
    if (state->EffectTime < state->Progress) state->Finish();
    return damage;
}

// Uses the defaulted copy constructor, so no new helper objects are made: advancing the copy's bad
// status also advances the original's, while HP and the other figures are separate.
CharacterStatus* CharacterStatus::Clone() { return managed::New<CharacterStatus>(*this); }

System::String* CharacterStatus::GetHashCodeText() const {
    char text[512];
    // Labels, order and number formats all feed the digest, so changing any of them changes every
    // result. Floats keep six significant digits; smaller differences do not show.
    std::snprintf(text, sizeof text,
                  "lv=%d;hp=%d/%d;ex=%d/%d;exp=%d/%d;el=%d;atk=%d;crt=%d;def=%d;sp=%d;mag=%.6g;adj=%.6g/%.6g;"
                  "side=%d;boss=%d;chara=%d",
                  level, hp, hpMax, ex, exMax, exp, expMax, int32_t(characterElementType), Attack, Critical, Defence,
                  Sp, double(Magnification), double(AtkAdjustRate), double(DefAdjustRate), int32_t(IsPlayerSide),
                  int32_t(IsBoss), int32_t(IsPlayableCharacterModel));
    managed::crypto::Bytes digest;
    managed::crypto::ComputeHash(managed::crypto::HashAlgorithm::SHA256, managed::crypto::AsBytes(text), digest);
    return System::String::New(managed::crypto::ToHexLower(digest));
}

MORVA_BIND(CharacterStatus) {
    MORVA_FIELD(OnUpdated);
    MORVA_FIELD(OnExGaugeEmpty);
    MORVA_FIELD(OnExGaugeFull);
    MORVA_FIELD(OnHeal);
    MORVA_FIELD(portrait);
    MORVA_FIELD(thumbBgSpriteName);
    MORVA_FIELD(level);
    MORVA_FIELD(hp);
    MORVA_FIELD(hpMax);
    MORVA_FIELD(ex);
    MORVA_FIELD(exMax);
    MORVA_FIELD(exp);
    MORVA_FIELD(expMax);
    MORVA_FIELD(characterElementType);
    MORVA_FIELD(CharaType);
    MORVA_FIELD(StateEffect);
    MORVA_FIELD(Buff);
    MORVA_FIELD(StEnhance);
    MORVA_FIELD(CharaModel);
    MORVA_FIELD(Name);
    MORVA_FIELD(Index);
    MORVA_FIELD(Attack);
    MORVA_FIELD(Critical);
    MORVA_FIELD(Defence);
    MORVA_FIELD(Sp);
    MORVA_FIELD(Magnification);
    MORVA_FIELD(HasEx);
    MORVA_FIELD(IsPlayerSide);
    MORVA_FIELD(IsBoss);
    MORVA_FIELD(IsPlayableCharacterModel);
    MORVA_FIELD(AtkAdjustRate);
    MORVA_FIELD(DefAdjustRate);
    MORVA_FIELD(ActInterval);
    MORVA_FIELD(AtkCoolTime);
    MORVA_FIELD(AtkCoolTimeBlur);
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(HP);
    MORVA_PROPERTY(HPMax);
    MORVA_PROPERTY(EX);
    MORVA_PROPERTY(EXMax);
    MORVA_PROPERTY(EXP);
    MORVA_PROPERTY(EXPMax);
    MORVA_METHOD(RecoveryHp);
    MORVA_METHOD(Heal);
    MORVA_METHOD(GetAnimationSpeedRate);
    MORVA_METHOD(UpdateStateEffects);
    MORVA_METHOD(Clone);
    // Bound under a name other than its C++ one, so renaming the method here leaves the managed
    // name alone.
    MORVA_METHOD_AS(GetHashCodeText, "GetHashCode");
}

}  // namespace Vantor::Games::QuestBattle::UI
