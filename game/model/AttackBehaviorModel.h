#pragma once
// The behaviour values of one character attack that the battle reads; built from the master attack
// record (magnification, weight and heal value there are hundredths).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Model {

// Who an attack heals.
enum class HealType : int32_t { None = 0, MySelf = 1, AllCharacters = 2 };
MORVA_ENUM("Vantor.Model", HealType, None, MySelf, AllCharacters)

class AttackBehaviorModel : public System::Object {
    MORVA_CLASS("Vantor.Model", AttackBehaviorModel, System::Object)
  public:
    // Each form sets the values it names; the others stay 0, false or None.
    AttackBehaviorModel(float magnification, int32_t doDown, bool canChase, float weight);
    AttackBehaviorModel(float magnification, int32_t doDown, bool canChase, float weight, HealType healType,
                        float healValue);
    AttackBehaviorModel(float magnification, int32_t doDown, bool canChase, float weight, HealType healType,
                        float healValue, int32_t buffAtkVal, int32_t buffDefVal, int32_t buffCrtVal,
                        int32_t buffTimeVal);

    float get_Magnification() const { return magnification_; }
    int32_t get_DoDown() const { return doDown_; }
    bool get_CanChase() const { return canChase_; }
    float get_Weight() const { return weight_; }
    HealType get_HealType() const { return healType_; }
    float get_HealValue() const { return healValue_; }
    int32_t get_BuffAtkVal() const { return buffAtkVal_; }
    int32_t get_BuffDefVal() const { return buffDefVal_; }
    int32_t get_BuffCrtVal() const { return buffCrtVal_; }
    int32_t get_BuffTimeVal() const { return buffTimeVal_; }

  private:
    float magnification_ = 0;
    int32_t doDown_ = 0;
    bool canChase_ = false;
    float weight_ = 0;
    HealType healType_ = HealType::None;
    float healValue_ = 0;
    int32_t buffAtkVal_ = 0;
    int32_t buffDefVal_ = 0;
    int32_t buffCrtVal_ = 0;
    int32_t buffTimeVal_ = 0;
};

}  // namespace Vantor::Model
