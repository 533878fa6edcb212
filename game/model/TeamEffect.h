#pragma once
// The rules that decide whether a team-effect row applies: a checker per condition type (three members
// of the group for a trio, two for a combi), the member rule (period, rarity, group), and precedence:
// a rarity-bound effect of the same group, or an effect of a higher group, that applies to the team
// takes the place of this one.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/Collections.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model::Orvels {
class MTeamEffect;
}

namespace Vantor::Model {

class CharacterModel;
class BaseCharacterModel;
class TeamModel;

class TeamEffectChecker : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamEffectChecker, System::Object)
  public:
    using Nullable = managed::Nullable<int32_t>;
    using TextList = System::Collections::Generic::List<System::String*>;

    TeamEffectChecker(System::String* conditionGroup, Nullable conditionRarity, TextList* higherConditionGroups,
                      System::String* startDate, System::String* endDate);

    // Does the effect apply to the team: active, enough members count, nothing of higher precedence applies.
    virtual bool Check(TeamModel* team) = 0;
    // After the start (when set), before the end (when set), by the in-game now.
    bool IsActive();
    // Active, of the rarity when one is set, and in the group (exact text) by its master row; a member
    // without a master row never counts.
    bool Check(CharacterModel* character);
    int32_t GetEffectedCharaCount(TeamModel* team);
    // Whether an effect of higher precedence applies to the team. A group already being checked further
    // up (a cycle in the higher groups of the data) counts as not applying, logged once per evaluation.
    bool CheckHigherTeamEffects(TeamModel* team);

  protected:
    // The team rule shared by the subclasses: active, more than `moreThan` members, no higher effect.
    bool CheckTeam(TeamModel* team, int32_t moreThan);

  private:
    System::String* conditionGroup;
    Nullable conditionRarity;
    TextList* higherConditionGroups;
    System::String* startDate;
    System::String* endDate;
};

class TeamEffectTrioChecker : public TeamEffectChecker {
    MORVA_CLASS("Vantor.Model", TeamEffectTrioChecker, TeamEffectChecker)
  public:
    using TeamEffectChecker::Check;
    using TeamEffectChecker::TeamEffectChecker;
    bool Check(TeamModel* team) override { return CheckTeam(team, 2); }
};

class TeamEffectCombiChecker : public TeamEffectChecker {
    MORVA_CLASS("Vantor.Model", TeamEffectCombiChecker, TeamEffectChecker)
  public:
    using TeamEffectChecker::Check;
    using TeamEffectChecker::TeamEffectChecker;
    bool Check(TeamModel* team) override { return CheckTeam(team, 1); }
};

class TeamEffectCheckerBuilder : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamEffectCheckerBuilder, System::Object)
  public:
    using Nullable = managed::Nullable<int32_t>;
    using TextList = System::Collections::Generic::List<System::String*>;

    // "Trio" or "Combi" after lower-casing and converting to Pascal case; none for any other type.
    static TeamEffectChecker* Create(System::String* conditionType, System::String* conditionGroup,
                                     Nullable conditionRarity, TextList* higherConditionGroups,
                                     System::String* startDate, System::String* endDate);
};

// One team-effect row copied for one team, as the precedence rule tries it.
class TeamEffectModel : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamEffectModel, System::Object)
  public:
    using Nullable = managed::Nullable<int32_t>;
    using TextList = System::Collections::Generic::List<System::String*>;
    static constexpr const char* ConditionTrio = "Trio";
    static constexpr const char* ConditionCombi = "Combi";
    static constexpr const char* ConditionChara = "Chara";

    TeamEffectModel(Orvels::MTeamEffect* row, TeamModel* team);

    // The row's checker on its team; false for a condition type with no checker.
    bool Trial();
    BaseCharacterModel* CorrectionTeamEffect(BaseCharacterModel* character);

    TeamModel* Team;
    int32_t Id;
    System::String* Memo;
    System::String* EffectName;
    int32_t Hp;
    int32_t Sp;
    int32_t Atk;
    int32_t Def;
    int32_t Crt;
    System::String* ConditionType;
    System::String* ConditionGroup;
    Nullable ConditionRarity;
    TextList* HigherConditionGroups;
    System::String* StartDate;
    System::String* EndDate;
};

}  // namespace Vantor::Model
