#pragma once
// The charge state of one heavy-attack button: pressed, it charges from its reset point to full over its
// charge time and becomes clickable again.
#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Games::QuestBattle::Battle {

class AttackCoolTime : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", AttackCoolTime, System::Object)
  public:
    AttackCoolTime(int32_t chargeTimeMilliseconds, System::String* buttonSprite);

    bool get_IsClickable() const { return isClickable; }
    bool get_IsCharging() const { return needCharge; }
    float get_ChargeProgress() const { return chargeProgress; }
    System::String* get_ButtonOnSpriteName() const { return buttonOnSpriteName; }
    float get_ChargeTime() const { return chargeTime; }
    float get_ResetPoint() const { return resetPoint; }
    void set_ResetPoint(float value) { resetPoint = value; }
    // Seconds still to charge.
    float get_ChargingTime() const { return chargeTime - chargeTime * chargeProgress; }

    void Charge();
    void UpdateCoolTime(float deltaTime);
    // The grey overlay of the button: none while clickable.
    float GetOffButtonFillAmount() const { return isClickable ? 0.0f : 1.0f - chargeProgress; }
    void Clear();

    System::Action* OnChargeStart = nullptr;
    System::Action* OnChargeEnd = nullptr;
    bool isClickable = true;
    bool needCharge = false;
    float chargeProgress = 1.0f;
    System::String* buttonOnSpriteName = nullptr;
    float chargeTime = 0;
    float resetPoint = 0;

  private:
    void Charged();
};

}  // namespace Vantor::Games::QuestBattle::Battle
