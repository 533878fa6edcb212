/*
 * Decides whether a team-effect row applies to a team and adds a row's bonuses to a character.
 * TeamEffectModel copies a row, and its Trial asks the builder for a checker and runs it on the
 * team. The checker tests the period, counts matching members, then tries the rows that outrank it
 * by building new models and calling their Trial, so the evaluation is recursive. The stack of
 * groups in s_checking is shared by the whole recursion and stops it when higher groups form a
 * loop.
 */
#include "game/model/TeamEffect.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/common/AppTime.h"
#include "game/common/StringUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model {
namespace {
using Common::AppTime;
using TextList = System::Collections::Generic::List<System::String*>;

// The groups whose team rule is being evaluated, outermost first (plain values: main thread only).
struct EffectKey {
    std::u16string group;
    std::optional<int32_t> rarity;
    // Group and rarity both count: {"A", none} and {"A", 5} are different keys, so an unbound
    // effect can try the rarity-bound one of its own group without it looking like a loop.
    bool operator==(const EffectKey&) const = default;
};
// Pushed and popped only by CheckHigherTeamEffects. Empty means that the next call starts a new
// evaluation.
std::vector<EffectKey> s_checking;
bool s_cycleLogged = false;

bool ContainsText(TextList* list, System::String* text) {
    if (list == nullptr) return false;
    for (int32_t i = 0; i < list->Count(); ++i) {
        if (System::String::Equals((*list)[i], text)) return true;
    }
    return false;
}

// A null group becomes empty text, so null and empty groups share one key.
std::u16string TextOf(System::String* s) { return s ? std::u16string(s->View()) : std::u16string(); }
}  // namespace

TeamEffectChecker::TeamEffectChecker(System::String* conditionGroup, Nullable conditionRarity,
                                     TextList* higherConditionGroups, System::String* startDate,
                                     System::String* endDate)
    : conditionGroup(conditionGroup),
      conditionRarity(conditionRarity),
      higherConditionGroups(higherConditionGroups),
      startDate(startDate),
      endDate(endDate) {}

bool TeamEffectChecker::IsActive() {
    // Strictly after the start and strictly before the end.
    // A bound that does not read makes the effect inactive.
    AppTime::DateTimeOffset bound;
    if (!System::String::IsNullOrEmpty(startDate) &&
        (!AppTime::TryParseRecord(startDate, bound, "a team effect's period") || !AppTime::IsBefore(bound)))
        return false;
    // No end date leaves the effect open-ended once the start has passed.
    if (System::String::IsNullOrEmpty(endDate)) return true;
    return AppTime::TryParseRecord(endDate, bound, "a team effect's period") && AppTime::IsAfter(bound);
}

// Tests the period itself, so it also holds when called for a single character outside the team
// rule.
bool TeamEffectChecker::Check(CharacterModel* character) {
    if (!IsActive()) return false;
    Orvels::MCharacter* master = character ? character->get_Master() : nullptr;
    if (master == nullptr) return false;
    // The rarity must be equal, not at least as high: a condition of 4 refuses a character of
    // rarity 5.
    if (conditionRarity.hasValue && master->get_Rarity() != conditionRarity.value) return false;
    return ContainsText(master->GetTeamEffectConditionGroups(), conditionGroup);
}

// Counts list entries, not distinct characters. A null entry is refused by Check, and outside the
// period the count is 0.
int32_t TeamEffectChecker::GetEffectedCharaCount(TeamModel* team) {
    int32_t count = 0;
    TeamModel::CharacterList* members = team->get_Characters();
    for (int32_t i = 0; members != nullptr && i < members->Count(); ++i) {
        if (Check((*members)[i])) ++count;
    }
    return count;
}

// The limit is exclusive: a trio passes 2, so three matching members pass and two fail. The
// precedence test comes last because it walks the whole effect table and may recurse.
bool TeamEffectChecker::CheckTeam(TeamModel* team, int32_t moreThan) {
    if (!IsActive()) return false;
    if (GetEffectedCharaCount(team) <= moreThan) return false;
    return !CheckHigherTeamEffects(team);
}

bool TeamEffectChecker::CheckHigherTeamEffects(TeamModel* team) {
    const bool hasHigher = higherConditionGroups != nullptr && higherConditionGroups->Count() > 0;
    // A rarity-bound effect can be outranked only through its listed higher groups. An unbound one
    // must go on even without such a list, since rows of its own group with a rarity outrank it.
    if (conditionRarity.hasValue && !hasHigher) return false;

    EffectKey key{TextOf(conditionGroup),
                  conditionRarity.hasValue ? std::optional<int32_t>(conditionRarity.value) : std::nullopt};
    // Must be read before the push below, or no call would count as outermost and the warning flag
    // would not be reset.
    const bool outermost = s_checking.empty();
    if (outermost) s_cycleLogged = false;
    // Example with two unbound, active groups that have enough members and name each other as
    // higher: A is pushed and tries B, B is pushed and tries A, and A is found here. That inner A
    // does not apply, so B does, and the outer A gives way to it.
    for (const EffectKey& checking : s_checking) {
        if (checking == key) {
            if (!s_cycleLogged) {
                s_cycleLogged = true;
                Pinwale::Logger::Get<TeamEffectChecker>()->Warn(System::String::Concat(
                    System::String::Concat(MORVA_LITERAL("Team effect group \""), conditionGroup),
                    MORVA_LITERAL("\" is above itself through its higher groups; counted as not applying")));
            }
            return true;  // this effect does not apply: something "higher" (the same group again) takes it
        }
    }
    s_checking.push_back(std::move(key));
    // Pops on every way out, including the early return in the loop and an exception. A key left
    // behind would make a later evaluation of the same group look like a loop. It is declared
    // after the push, so the return for a loop above removes nothing.
    struct Pop {
        ~Pop() { s_checking.pop_back(); }
    } pop;

    Orvels::MTeamEffect::EffectList* rows = Orvels::MTeamEffect::AllRows();
    for (int32_t i = 0; i < rows->Count(); ++i) {
        Orvels::MTeamEffect* row = (*rows)[i];
        // Lets an unbound effect of group A yield to a row of group A with, say, rarity 5. A
        // checker that has a rarity itself gets false here and relies on its higher groups alone.
        const bool sameGroupWithRarity = !conditionRarity.hasValue &&
                                         System::String::Equals(row->get_ConditionGroup(), conditionGroup) &&
                                         row->get_ConditionRarity().hasValue;
        if (!sameGroupWithRarity && !ContainsText(higherConditionGroups, row->get_ConditionGroup())) continue;
        // Trial applies the full rule to the other row, including that row's own precedence, so a
        // higher effect that is itself outranked does not block this one.
        if (managed::New<TeamEffectModel>(row, team)->Trial()) return true;
    }
    return false;
}

TeamEffectChecker* TeamEffectCheckerBuilder::Create(System::String* conditionType, System::String* conditionGroup,
                                                    Nullable conditionRarity, TextList* higherConditionGroups,
                                                    System::String* startDate, System::String* endDate) {
    if (conditionType == nullptr) return nullptr;
    // Normalising first lets "TRIO" and "trio" both match the constant "Trio".
    System::String* type = Utils::StringUtils::ToPascalCase(managed::StringOps::ToLowerInvariant(conditionType));
    if (type != nullptr && type->EqualsUtf8(TeamEffectModel::ConditionTrio)) {
        return managed::New<TeamEffectTrioChecker>(conditionGroup, conditionRarity, higherConditionGroups, startDate,
                                                   endDate);
    }
    if (type != nullptr && type->EqualsUtf8(TeamEffectModel::ConditionCombi)) {
        return managed::New<TeamEffectCombiChecker>(conditionGroup, conditionRarity, higherConditionGroups, startDate,
                                                    endDate);
    }
    // ConditionChara also ends here, so Trial returns false for such a row.
    return nullptr;
}

TeamEffectModel::TeamEffectModel(Orvels::MTeamEffect* row, TeamModel* team)
    : Team(team),
      Id(row->get_Id()),
      Memo(row->get_Memo()),
      EffectName(row->get_EffectName()),
      Hp(row->get_Hp()),
      Sp(row->get_Sp()),
      Atk(row->get_Atk()),
      Def(row->get_Def()),
      Crt(row->get_Crt()),
      ConditionType(row->get_ConditionType()),
      ConditionGroup(row->get_ConditionGroup()),
      ConditionRarity(row->get_ConditionRarity()),
      HigherConditionGroups(row->GetHigherConditionGroupsList()),
      StartDate(row->get_StartDate()),
      EndDate(row->get_EndDate()) {}

// Builds a fresh checker on each call and stores no result, so the answer follows the current time
// and team members.
bool TeamEffectModel::Trial() {
    TeamEffectChecker* checker = TeamEffectCheckerBuilder::Create(ConditionType, ConditionGroup, ConditionRarity,
                                                                  HigherConditionGroups, StartDate, EndDate);
    return checker != nullptr && checker->Check(Team);
}

// Adds to the corrections already present and does not test whether the effect applies. With Hp
// 100, a correction of 50 becomes 150, and a second call makes it 250.
BaseCharacterModel* TeamEffectModel::CorrectionTeamEffect(BaseCharacterModel* character) {
    character->set_CorrectionHp(character->get_CorrectionHp() + Hp);
    character->set_CorrectionSp(character->get_CorrectionSp() + Sp);
    character->set_CorrectionAtk(character->get_CorrectionAtk() + Atk);
    character->set_CorrectionDef(character->get_CorrectionDef() + Def);
    character->set_CorrectionCrt(character->get_CorrectionCrt() + Crt);
    return character;
}

// Check has two overloads, so each binding spells out its signature to select one. The team
// version is abstract here and gets its body in the trio and combi classes.
MORVA_BIND(TeamEffectChecker) {
    b.ClassFlags(managed::kAbstractClass);
    MORVA_OVERLOAD(Check, (bool(TeamModel*)),
                   managed::MethodAttr::Public | managed::MethodAttr::Virtual | managed::MethodAttr::Abstract)
        .Params("team");
    MORVA_OVERLOAD(Check, (bool(CharacterModel*))).Params("character");
    MORVA_METHOD(IsActive);
    MORVA_METHOD(GetEffectedCharaCount).Params("team");
    MORVA_METHOD(CheckHigherTeamEffects).Params("team");
}

MORVA_BIND(TeamEffectTrioChecker) {
    MORVA_OVERLOAD(Check, (bool(TeamModel*)), managed::MethodAttr::Public | managed::MethodAttr::Virtual)
        .Params("team");
}

MORVA_BIND(TeamEffectCombiChecker) {
    MORVA_OVERLOAD(Check, (bool(TeamModel*)), managed::MethodAttr::Public | managed::MethodAttr::Virtual)
        .Params("team");
}

MORVA_BIND(TeamEffectCheckerBuilder) {
    MORVA_METHOD(Create).Params(
        "conditionType, conditionGroup, conditionRarity, higherConditionGroups, startDate, "
        "endDate");
}

MORVA_BIND(TeamEffectModel) {
    MORVA_FIELD(Team);
    MORVA_FIELD(Id);
    MORVA_FIELD(Memo);
    MORVA_FIELD(EffectName);
    MORVA_FIELD(Hp);
    MORVA_FIELD(Sp);
    MORVA_FIELD(Atk);
    MORVA_FIELD(Def);
    MORVA_FIELD(Crt);
    MORVA_FIELD(ConditionType);
    MORVA_FIELD(ConditionGroup);
    MORVA_FIELD(HigherConditionGroups);
    MORVA_FIELD(StartDate);
    MORVA_FIELD(EndDate);
    MORVA_METHOD(Trial);
    MORVA_METHOD(CorrectionTeamEffect).Params("character");
}

}  // namespace Vantor::Model
