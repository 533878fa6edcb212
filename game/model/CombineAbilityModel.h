#pragma once
// Any number of ability sources summed into one set of twelve totals, itself an ability source. The
// totals follow each Add and Remove; RemoveAll sums the remaining sources again. Totals wrap around
// on overflow (32-bit two's complement).
#include <cstdint>

#include "game/model/Abilities.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace Vantor::Model {

class CombineAbilityModel : public IAbility {
    MORVA_CLASS("Vantor.Model", CombineAbilityModel, System::Object)
  public:
    using AbilityList = managed::List<IAbility*>;

    CombineAbilityModel();
    // Holds that very list (no copy) and sums it.
    explicit CombineAbilityModel(AbilityList* abilities);

#define VANTOR_ABILITY_TOTAL(Name) \
    int32_t get_##Name() override { return combinedAbility->get_##Name(); }
    VANTOR_ABILITY_VALUES(VANTOR_ABILITY_TOTAL)
#undef VANTOR_ABILITY_TOTAL

    AbilityList* get_Abilities() { return abilities; }
    // Keeps the totals as they are.
    void set_Abilities(AbilityList* value) { abilities = value; }

    void Add(IAbility* ability);
    // Takes the first occurrence out and subtracts the source's values (also when it was not there).
    void Remove(IAbility* ability);
    // `predicate(IAbility*) -> bool`.
    template <class P>
    void RemoveAll(P&& predicate) {
        Sources()->RemoveAll(predicate);
        Combine();
    }
    // The first source, in list order, for which the predicate holds; null when none.
    template <class P>
    IAbility* Find(P&& predicate) {
        AbilityList* sources = Sources();
        for (int32_t i = 0; i < sources->Count(); ++i) {
            if (predicate((*sources)[i])) return (*sources)[i];
        }
        return nullptr;
    }
    // The first source of kind T; null when none.
    template <class T>
    T* Get() {
        AbilityList* sources = Sources();
        for (int32_t i = 0; i < sources->Count(); ++i) {
            if (T* found = managed::As<T*>((*sources)[i])) return found;
        }
        return nullptr;
    }
    // Every source of kind T, in list order (a new list).
    template <class T>
    managed::List<T*>* GetList() {
        AbilityList* sources = Sources();
        auto* found = managed::New<managed::List<T*>>();
        for (int32_t i = 0; i < sources->Count(); ++i) {
            if (T* source = managed::As<T*>((*sources)[i])) found->Add(source);
        }
        return found;
    }

  private:
    AbilityList* Sources();  // NullReferenceException when the list was set to null
    void Combine();
    void Increase(IAbility* ability);
    void Decrease(IAbility* ability);

    AbilityList* abilities;
    AbilityModel* combinedAbility = nullptr;
};

}  // namespace Vantor::Model
