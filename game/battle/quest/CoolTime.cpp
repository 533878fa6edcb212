/*
 * Keeps time for a character's actions and picks an automatic fighter's next one. CoolTime builds
 * from one character record the wait after a character switch and up to three heavy attack timers;
 * a slot whose attack doesn't exist stays null and is skipped. The two kinds advance separately,
 * through UpdateCharacterChangeCoolTime and UpdateHeavyAttackCT, and start through CharacterChange
 * and ChargeHeavyAttackByIndex. AttackActionIntentions shares no state with them: its constructor
 * turns a behaviour number into a weighted list, and GetIntention draws from that list.
 */
#include "game/battle/quest/CoolTime.h"

#include <initializer_list>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/store/MConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/math/Random.h"

namespace Vantor::Games::QuestBattle::Battle {
namespace {
using Nullable = Model::Orvels::MCharacter::Nullable;

// A heavy attack the master names: clickable, fully charged, its own icon and cool time. Group 0 names no
// attack (the record's rule for every heavy attack), so it gets no button and the auto play never picks it.
AttackCoolTime* HeavyCoolTime(Nullable group, System::String* icon, Nullable coolTimeMs) {
    // A group without a value reads as 0 here, so it also yields no timer. A missing cool time is
    // passed on as 0.
    if (group.GetValueOrDefault() == 0) return nullptr;
    auto* ct = managed::New<AttackCoolTime>(coolTimeMs.GetValueOrDefault(), icon);
    ct->set_ResetPoint(0);
    return ct;
}
}  // namespace

CharacterChangeCoolTime::CharacterChangeCoolTime() {
    Model::Orvels::MConstant* constant = Model::Orvels::MConstant::LoadById("character.change_ct");
    if (constant == nullptr) {
        managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("No constant character.change_ct");
    }
    int32_t milliseconds = 0;  // unreadable: the change waits for nothing
    ::Vantor::Common::StoredValues::TryReadInt32(
        constant->get_Value(), milliseconds, "the master constant character.change_ct", "a change has no cool time");
    // Kept in seconds, the unit dt must have for the division in UpdateCharacterChangeCoolTime: a
    // constant of 2000 gives 2.0.
    characterChangeCT = float(milliseconds) * 0.001f;
}

// Ends the wait but keeps its length, so the next switch waits just as long.
void CharacterChangeCoolTime::Clear() {
    characterChangeCTNow = false;
    chargeProgressCharacterCT = 0;
}

CoolTime::CoolTime(Model::Orvels::MCharacter* master) {
    if (master == nullptr) managed::ThrowNullReference();
    characterChangeCT = managed::New<CharacterChangeCoolTime>();
    HeavyAttackCT1 = HeavyCoolTime(master->get_MCharacterAttackGroupIdHeavy1(), master->get_HeavyAtkIcon1(),
                                   master->get_HeavyAtkCt1());
    HeavyAttackCT2 = HeavyCoolTime(master->get_MCharacterAttackGroupIdHeavy2(), master->get_HeavyAtkIcon2(),
                                   master->get_HeavyAtkCt2());
    HeavyAttackCT3 = HeavyCoolTime(master->get_MCharacterAttackGroupIdHeavy3(), master->get_HeavyAtkIcon3(),
                                   master->get_HeavyAtkCt3());
    NormalAtkIconSpriteName = master->get_NormalAtkIcon();
}

// Progress is a fraction of the whole wait, not a time. With a length of 2 seconds and dt 0.5 each
// call adds 0.25, and the fourth call reaches 1 and ends the wait. Time beyond the end is dropped
// by Clear.
void CoolTime::UpdateCharacterChangeCoolTime(float dt) {
    CharacterChangeCoolTime* ct = characterChangeCT;
    if (!ct->characterChangeCTNow) return;
    ct->chargeProgressCharacterCT += dt / ct->characterChangeCT;
    if (ct->chargeProgressCharacterCT >= 1.0f) ct->Clear();
}

// A switch during a running wait is ignored, so repeated calls neither restart nor lengthen it.
void CoolTime::CharacterChange() {
    if (characterChangeCT->characterChangeCTNow) return;
    characterChangeCT->chargeProgressCharacterCT = 0;
    characterChangeCT->characterChangeCTNow = true;
}

bool CoolTime::get_IsCharging() const { return characterChangeCT->characterChangeCTNow; }
// Returns the part still to wait, not the part done: at a stored progress of 0.25 the result is
// 0.75, and it is 0 when no wait runs.
float CoolTime::get_ChargeProgressCharacterCT() const { return characterChangeCT->GetShadowFillAmount(); }

void CoolTime::UpdateHeavyAttackCT(float dt) {
    for (AttackCoolTime* ct : {HeavyAttackCT1, HeavyAttackCT2, HeavyAttackCT3}) {
        if (ct != nullptr) ct->UpdateCoolTime(dt);
    }
}

// Numbers count from 1, matching the field names. Any other number, or a slot without an attack,
// does nothing.
void CoolTime::ChargeHeavyAttackByIndex(int32_t number) {
    AttackCoolTime* ct = number == 1   ? HeavyAttackCT1
                         : number == 2 ? HeavyAttackCT2
                         : number == 3 ? HeavyAttackCT3
                                       : nullptr;
    if (ct != nullptr) ct->Charge();
}

// The reset point is what the rate leaves of 1: a rate of 0.75 gives 0.25, and a rate of 1 gives
// 0, the value each timer starts with. Each call works from its own rate alone, so calls don't add
// up. The character switch keeps its length.
void CoolTime::ChangeCoolTimeLength(float rate) {
    const float resetPoint = 1.0f - rate;
    for (AttackCoolTime* ct : {HeavyAttackCT1, HeavyAttackCT2, HeavyAttackCT3}) {
        if (ct != nullptr) ct->set_ResetPoint(resetPoint);
    }
    ::Debug::Log(System::String::Concat(MORVA_LITERAL("クールタイム短縮機能によってリセットポイントを変更しました。"),
                                        managed::Box(resetPoint)->ToString()));
}

// Clears the running state of the switch and of the heavy attacks; no new reset point is set here.
void CoolTime::AllClear() {
    characterChangeCT->Clear();
    for (AttackCoolTime* ct : {HeavyAttackCT1, HeavyAttackCT2, HeavyAttackCT3}) {
        if (ct != nullptr) ct->Clear();
    }
}

// Every policy added through the lambda weighs 50, so the policies of one behaviour are equally
// likely: behaviour 3 gives each of its three a third. The list must exist before the first add,
// which writes straight into it.
AttackActionIntentions::AttackActionIntentions(int32_t behaviour) {
    intentions = managed::New<System::Collections::Generic::List<IntentionInfo*>>();
    auto add = [this](std::initializer_list<ActionPolicy> policies) {
        for (ActionPolicy p : policies) intentions->Add(managed::New<IntentionInfo>(p, 50));
    };
    switch (behaviour) {
        case 1:
            add({ActionPolicy::Attack1});
            break;
        case 2:
            add({ActionPolicy::Attack1, ActionPolicy::Attack2});
            break;
        case 3:
            add({ActionPolicy::Around, ActionPolicy::Attack1, ActionPolicy::Attack2});
            break;
        // Behaviours 101 to 103 also raise rangeRevRate to 2; the others leave it at its initial
        // 1.
        case 101:
            add({ActionPolicy::Attack1});
            rangeRevRate = 2.0f;
            break;
        case 102:
            add({ActionPolicy::Attack1, ActionPolicy::Away});
            rangeRevRate = 2.0f;
            break;
        case 103:
            add({ActionPolicy::Around, ActionPolicy::Attack1});
            rangeRevRate = 2.0f;
            break;
        default:
            // As the only entry, Stay is drawn whatever its positive weight is.
            intentions->Add(managed::New<IntentionInfo>(ActionPolicy::Stay, 10));
            break;
    }
}

// Weighted draw: a number below the sum of the rates is walked through the list, losing each rate
// it passes. With Attack1 and Attack2 at 50 each, a draw of 20 picks Attack1; a draw of 70 passes
// it, becomes 20 and picks Attack2.
ActionPolicy AttackActionIntentions::GetIntention() {
    int32_t sum = 0;
    for (IntentionInfo* info : *intentions) sum += info->rate;
    // An empty list or rates adding up to nothing leave no range to draw from.
    if (sum <= 0) return ActionPolicy::Stay;
    int32_t r = MorvaEngine::Random::Range(0, sum);
    for (IntentionInfo* info : *intentions) {
        // The comparison is strict, so an entry with rate 0 is never picked, even when r is 0.
        if (info->rate > r) return info->policy;
        r -= info->rate;
    }
    return ActionPolicy::Stay;
}

MORVA_BIND(CharacterChangeCoolTime) {
    MORVA_FIELD(characterChangeCT);
    MORVA_FIELD(recoverySecond);
    MORVA_FIELD(characterChangeCTNow);
    MORVA_FIELD(chargeProgressCharacterCT);
    MORVA_FIELD(currentRecoverHPTime);
    MORVA_GETTER(CharacterChangeCTNow);
    MORVA_METHOD(GetShadowFillAmount);
    MORVA_METHOD(Clear);
}

// The heavy attacks and the icon name are listed as fields; their get_ accessors have no entry of
// their own.
MORVA_BIND(CoolTime) {
    MORVA_FIELD(characterChangeCT);
    MORVA_FIELD(HeavyAttackCT1);
    MORVA_FIELD(HeavyAttackCT2);
    MORVA_FIELD(HeavyAttackCT3);
    MORVA_FIELD(NormalAtkIconSpriteName);
    MORVA_METHOD(UpdateCharacterChangeCoolTime).Params("dt");
    MORVA_METHOD(CharacterChange);
    MORVA_GETTER(IsCharging);
    MORVA_GETTER(ChargeProgressCharacterCT);
    MORVA_METHOD(UpdateHeavyAttackCT).Params("dt");
    MORVA_METHOD(ChargeHeavyAttackByIndex).Params("number");
    MORVA_METHOD(ChangeCoolTimeLength).Params("rate");
    MORVA_METHOD(AllClear);
}

MORVA_BIND(IntentionInfo) {
    MORVA_FIELD(policy);
    MORVA_FIELD(rate);
}

MORVA_BIND(AttackActionIntentions) {
    MORVA_FIELD(intentions);
    MORVA_FIELD(rangeRevRate);
    MORVA_METHOD(GetIntention);
}

}  // namespace Vantor::Games::QuestBattle::Battle
