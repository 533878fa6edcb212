/*
 * Builds an attack's behaviour values through a chain of constructors, each longer form delegating
 * to the next shorter one, and binds them for reading.
 */
#include "game/model/AttackBehaviorModel.h"

#include "platform/managed/Binding.h"

namespace Vantor::Model {

// Values are stored exactly as passed, with no range check or scaling, so the hundredths of the
// master record have to be converted before this call.
AttackBehaviorModel::AttackBehaviorModel(float magnification, int32_t doDown, bool canChase, float weight)
    : magnification_(magnification), doDown_(doDown), canChase_(canChase), weight_(weight) {}

AttackBehaviorModel::AttackBehaviorModel(float magnification, int32_t doDown, bool canChase, float weight,
                                         HealType healType, float healValue)
    : AttackBehaviorModel(magnification, doDown, canChase, weight) {
    // A delegating constructor can't have member initializers of its own, so the extra values are
    // assigned in the body, replacing the defaults already set.
    healType_ = healType;
    healValue_ = healValue;
}

AttackBehaviorModel::AttackBehaviorModel(float magnification, int32_t doDown, bool canChase, float weight,
                                         HealType healType, float healValue, int32_t buffAtkVal, int32_t buffDefVal,
                                         int32_t buffCrtVal, int32_t buffTimeVal)
    : AttackBehaviorModel(magnification, doDown, canChase, weight, healType, healValue) {
    // By now the heal values are in place, since the delegated constructors finish before this
    // body starts.
    buffAtkVal_ = buffAtkVal;
    buffDefVal_ = buffDefVal;
    buffCrtVal_ = buffCrtVal;
    buffTimeVal_ = buffTimeVal;
}

// Getters without setters, so bound code can read the values but not change them.
MORVA_BIND(AttackBehaviorModel) {
    MORVA_GETTER(Magnification);
    MORVA_GETTER(DoDown);
    MORVA_GETTER(CanChase);
    MORVA_GETTER(Weight);
    MORVA_GETTER(HealType);
    MORVA_GETTER(HealValue);
    MORVA_GETTER(BuffAtkVal);
    MORVA_GETTER(BuffDefVal);
    MORVA_GETTER(BuffCrtVal);
    MORVA_GETTER(BuffTimeVal);
}

}  // namespace Vantor::Model
