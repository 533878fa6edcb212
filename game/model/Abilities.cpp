/*
 * Binds the ability types and keeps running totals over a list of abilities. The constructor sums
 * the whole list through Combine; after that Add and Remove adjust the totals by one source,
 * without a new pass over the list. One macro list of value names drives the bindings and the
 * arithmetic, so a value added there reaches them all.
 */
#include "game/model/Abilities.h"

#include "game/model/CombineAbilityModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"

namespace Vantor::Model {

MORVA_BIND(IAbility) {
#define VANTOR_ABILITY_BIND_GETTER(Name) MORVA_GETTER(Name);
    VANTOR_ABILITY_VALUES(VANTOR_ABILITY_BIND_GETTER)
#undef VANTOR_ABILITY_BIND_GETTER
}

MORVA_BIND(AbilityModel) {
    using namespace managed;
    b.Interface<IAbility>();
#define VANTOR_ABILITY_BIND_PROPERTY(Name) MORVA_PROPERTY(Name, MethodAttr::Public | MethodAttr::Virtual);
    VANTOR_ABILITY_VALUES(VANTOR_ABILITY_BIND_PROPERTY)
#undef VANTOR_ABILITY_BIND_PROPERTY
}

// Starts from a new empty list, so the totals are all 0.
CombineAbilityModel::CombineAbilityModel() : CombineAbilityModel(managed::New<AbilityList>()) {}

// The list is used as passed and must not be null: Combine reaches it through Sources, which
// throws.
CombineAbilityModel::CombineAbilityModel(AbilityList* list) : abilities(list) { Combine(); }

CombineAbilityModel::AbilityList* CombineAbilityModel::Sources() {
    if (!abilities)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return abilities;
}

void CombineAbilityModel::Add(IAbility* ability) {
    Sources()->Add(ability);
    Increase(ability);
}

void CombineAbilityModel::Remove(IAbility* ability) {
    Sources()->Remove(ability);
    Decrease(ability);
}

void CombineAbilityModel::Combine() {
    // A new holder starts at 0, so a rebuild carries nothing over from earlier totals.
    combinedAbility = managed::New<AbilityModel>();
    AbilityList* sources = Sources();
    for (int32_t i = 0; i < sources->Count(); ++i) Increase((*sources)[i]);
}

namespace {
int32_t Wrapping(int32_t total, int32_t value, bool add) {
    // Unsigned arithmetic wraps, where signed overflow would be undefined. 2147483647 plus 1 gives
    // -2147483648, and subtracting 1 again restores 2147483647, so taking off the same value
    // undoes an addition even past the limit.
    const uint32_t t = static_cast<uint32_t>(total), v = static_cast<uint32_t>(value);
    return static_cast<int32_t>(add ? t + v : t - v);
}
void Apply(AbilityModel* totals, IAbility* source, bool add) {
    // Checked before the first value is applied, so a null source leaves the totals untouched.
    if (!source)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
// Expands to one statement per value, for instance set_Hp with the wrapped sum or difference of
// both get_Hp results. The source is read at this moment.
#define VANTOR_ABILITY_APPLY(Name) totals->set_##Name(Wrapping(totals->get_##Name(), source->get_##Name(), add));
    VANTOR_ABILITY_VALUES(VANTOR_ABILITY_APPLY)
#undef VANTOR_ABILITY_APPLY
}
}  // namespace

void CombineAbilityModel::Increase(IAbility* ability) { Apply(combinedAbility, ability, true); }

void CombineAbilityModel::Decrease(IAbility* ability) { Apply(combinedAbility, ability, false); }

MORVA_BIND(CombineAbilityModel) {
    using namespace managed;
    b.Interface<IAbility>();
    MORVA_FIELD(abilities, FieldAttr::Private);
    MORVA_FIELD(combinedAbility, FieldAttr::Private);
// The totals are bound without setters; they change through the sources.
#define VANTOR_ABILITY_BIND_TOTAL(Name) MORVA_GETTER(Name, MethodAttr::Public | MethodAttr::Virtual);
    VANTOR_ABILITY_VALUES(VANTOR_ABILITY_BIND_TOTAL)
#undef VANTOR_ABILITY_BIND_TOTAL
    MORVA_PROPERTY(Abilities);
    MORVA_METHOD(Add);
    MORVA_METHOD(Remove);
}

}  // namespace Vantor::Model
