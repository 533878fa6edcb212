/*
 * Tracks a button's charge as a progress value that is full at 1. Charge starts it, UpdateCoolTime
 * has to be called with the elapsed seconds to move it on, and Charged ends it, reached by full
 * progress or by Clear. The flags and progress are set before a callback runs, so listeners read
 * the new state.
 */
#include "game/battle/quest/AttackCoolTime.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Games::QuestBattle::Battle {

AttackCoolTime::AttackCoolTime(int32_t chargeTimeMilliseconds, System::String* buttonSprite)
    : buttonOnSpriteName(buttonSprite), chargeTime(float(chargeTimeMilliseconds) * 0.001f) {}

void AttackCoolTime::Charge() {
    chargeProgress = resetPoint;
    isClickable = false;
    needCharge = true;
    if (OnChargeStart != nullptr) OnChargeStart->Invoke();
}

void AttackCoolTime::UpdateCoolTime(float deltaTime) {
    if (!needCharge) return;
    // With a 5 second charge time, a 0.5 second step adds 0.1; starting from a reset point of 0.2,
    // the charge takes 4 seconds.
    chargeProgress += deltaTime / chargeTime;
    if (chargeProgress >= 1.0f) Charged();
}

// Also invokes OnChargeEnd when no charge was running.
void AttackCoolTime::Clear() { Charged(); }

void AttackCoolTime::Charged() {
    // Cuts off any overshoot of the last step, so the remaining time reads exactly 0.
    chargeProgress = 1.0f;
    isClickable = true;
    needCharge = false;
    if (OnChargeEnd != nullptr) OnChargeEnd->Invoke();
}

MORVA_BIND(AttackCoolTime) {
    MORVA_FIELD(OnChargeStart);
    MORVA_FIELD(OnChargeEnd);
    MORVA_FIELD(isClickable);
    MORVA_FIELD(needCharge);
    MORVA_FIELD(chargeProgress);
    MORVA_FIELD(buttonOnSpriteName);
    MORVA_FIELD(chargeTime);
    MORVA_FIELD(resetPoint);
    MORVA_GETTER(IsClickable);
    MORVA_GETTER(IsCharging);
    MORVA_GETTER(ChargeProgress);
    MORVA_GETTER(ButtonOnSpriteName);
    MORVA_GETTER(ChargeTime);
    MORVA_PROPERTY(ResetPoint);
    MORVA_GETTER(ChargingTime);
    MORVA_METHOD(Charge);
    MORVA_METHOD(UpdateCoolTime);
    MORVA_METHOD(GetOffButtonFillAmount);
    MORVA_METHOD(Clear);
}

}  // namespace Vantor::Games::QuestBattle::Battle
