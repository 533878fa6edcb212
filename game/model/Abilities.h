#pragma once
// The twelve ability values that link skills and combined abilities expose: the four stats and the
// critical value, the five status-effect values (confusion, freeze, paralysis, poison, burn), speed
// and recovery.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

// X(Name) for each value, in the interface's order.
#define VANTOR_ABILITY_VALUES(X) X(Hp) X(Sp) X(Atk) X(Def) X(Crt) X(Cnf) X(Frz) X(Par) X(Psn) X(Brn) X(Spd) X(Rcv)

namespace Vantor::Model {

class IAbility : public System::Object {
    MORVA_INTERFACE("Vantor.Model", IAbility)
  public:
#define VANTOR_ABILITY_GETTER(Name) virtual int32_t get_##Name() = 0;
    VANTOR_ABILITY_VALUES(VANTOR_ABILITY_GETTER)
#undef VANTOR_ABILITY_GETTER
};

// The plain holder: every value 0 until set.
class AbilityModel : public IAbility {
    MORVA_CLASS("Vantor.Model", AbilityModel, System::Object)
  public:
#define VANTOR_ABILITY_PROPERTY(Name)                 \
    int32_t get_##Name() override { return Name##_; } \
    void set_##Name(int32_t value) { Name##_ = value; }
    VANTOR_ABILITY_VALUES(VANTOR_ABILITY_PROPERTY)
#undef VANTOR_ABILITY_PROPERTY

  private:
#define VANTOR_ABILITY_FIELD(Name) int32_t Name##_ = 0;
    VANTOR_ABILITY_VALUES(VANTOR_ABILITY_FIELD)
#undef VANTOR_ABILITY_FIELD
};

}  // namespace Vantor::Model
