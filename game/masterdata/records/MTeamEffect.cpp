/*
 * Decides which team effects apply to a team and adds an effect's bonuses to a character.
 * GetTeamEffects opens a rows scope, takes the rows from AllRows, drops those outside their period
 * or refused by their checker, and returns the rest sorted by view order. The scope state is kept
 * per thread, so nested work on one thread shares a single table read while other threads read for
 * themselves. Applying the bonuses is a separate step, which the caller starts through
 * CorrectionTeamEffect.
 */
#include "game/masterdata/records/MTeamEffect.h"

#include <algorithm>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/common/AppTime.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamEffect.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model::Orvels {
namespace teameffects {
using EffectTable = family::Table<MTeamEffect>;

// A row with both dates set must lie within them (ends included); an open period is left to the checker.
bool WithinPeriod(MTeamEffect* row) {
    // One missing date is enough to pass: a row with only a start date is kept here whatever that
    // date is. The checker receives both dates from CheckerOf.
    if (System::String::IsNullOrEmpty(row->get_StartDate()) || System::String::IsNullOrEmpty(row->get_EndDate())) {
        return true;
    }
    Common::AppTime::DateTimeOffset start, end;
    // A period that does not read is no period the effect lies in.
    if (!Common::AppTime::TryParseRecord(row->get_StartDate(), start, "a team effect's period") ||
        !Common::AppTime::TryParseRecord(row->get_EndDate(), end, "a team effect's period"))
        return false;
    // The later bound goes first.
    return Common::AppTime::IsBetween(end, start);
}

// Builds a new checker from the row's conditions on each call and keeps none. Callers must handle
// null, which stands for a condition type the builder has no checker for.
TeamEffectChecker* CheckerOf(const MTeamEffect* row) {
    TeamEffectChecker* checker = TeamEffectCheckerBuilder::Create(
        row->get_ConditionType(), row->get_ConditionGroup(), row->get_ConditionRarity(),
        row->GetHigherConditionGroupsList(), row->get_StartDate(), row->get_EndDate());
    // An unknown type is logged and not thrown, so one bad row does not stop the others. The
    // warning comes again at each trial of that row, as nothing remembers it.
    if (checker == nullptr) {
        Pinwale::Logger::Get<MTeamEffect>()->Warn(System::String::Concat(
            System::String::Concat(MORVA_LITERAL("MTeamEffect has no checker for the condition type: "),
                                   row->get_ConditionType()),
            MORVA_LITERAL("; the effect never applies")));
    }
    return checker;
}
}  // namespace teameffects

auto MTeamEffect::Fields() {
    return std::make_tuple(family::Field{"Id", &MTeamEffect::id_}, family::Field{"Memo", &MTeamEffect::memo_},
                           family::Field{"EffectName", &MTeamEffect::effectName_},
                           family::Field{"ConditionDescription", &MTeamEffect::conditionDescription_},
                           family::Field{"ConditionType", &MTeamEffect::conditionType_},
                           family::Field{"ConditionGroup", &MTeamEffect::conditionGroup_},
                           family::Field{"ConditionRarity", &MTeamEffect::conditionRarity_},
                           family::Field{"HigherConditionGroups", &MTeamEffect::higherConditionGroups_},
                           family::Field{"StartDate", &MTeamEffect::startDate_},
                           family::Field{"EndDate", &MTeamEffect::endDate_},
                           family::Field{"ViewOrder", &MTeamEffect::viewOrder_}, family::Field{"Hp", &MTeamEffect::hp_},
                           family::Field{"Sp", &MTeamEffect::sp_}, family::Field{"Atk", &MTeamEffect::atk_},
                           family::Field{"Def", &MTeamEffect::def_}, family::Field{"Crt", &MTeamEffect::crt_});
}

MTeamEffect* MTeamEffect::LoadFromPK(int32_t id) { return teameffects::EffectTable::LoadFromPK("id", id); }

MasterRecordSequence* MTeamEffect::LoadAll(System::String* whereClause) {
    return teameffects::EffectTable::LoadAll(whereClause);
}

namespace {
// The rows of the outermost scope on this thread, once read.
thread_local bool t_scopeActive = false;
// Stays null until AllRows first runs under a scope, so a scope that never needs the rows costs no
// table read.
thread_local managed::Handle<MTeamEffect::EffectList>* t_scopeRows = nullptr;

// Copies the loaded sequence into a list, which callers can count and index. The callback returns
// true for each row, so none of them ends the walk early.
MTeamEffect::EffectList* ReadAllRows() {
    auto* rows = managed::New<MTeamEffect::EffectList>();
    managed::ForEach<MTeamEffect*>(MTeamEffect::LoadAll(System::String::Empty())->GetEnumerator(),
                                   [rows](MTeamEffect* row) {
                                       rows->Add(row);
                                       return true;
                                   });
    return rows;
}
}  // namespace

// The flag is read before it is set, so only the first scope on the thread becomes owner. With an
// outer and an inner scope, owner_ is true in the outer and false in the inner.
MTeamEffect::RowsScope::RowsScope() : owner_(!t_scopeActive) {
    if (owner_) t_scopeActive = true;
}

// An inner scope leaves the rows alone, since the outer one still uses them. The owner deletes the
// handle and resets both variables, so the next scope on this thread reads the table anew. A scope
// must end on the thread that opened it.
MTeamEffect::RowsScope::~RowsScope() {
    if (!owner_) return;
    delete t_scopeRows;
    t_scopeRows = nullptr;
    t_scopeActive = false;
}

// Under a scope all callers get the same list, so changing it would change what the others see.
// Without a scope each call reads the table and returns a list of its own.
MTeamEffect::EffectList* MTeamEffect::AllRows() {
    if (!t_scopeActive) return ReadAllRows();
    if (t_scopeRows == nullptr) t_scopeRows = new managed::Handle<EffectList>(ReadAllRows());
    return t_scopeRows->Get();
}

MTeamEffect::EffectList* MTeamEffect::GetTeamEffects(TeamModel* team) {
    // The checks nested in this team's evaluation read the table once with it.
    RowsScope scope;
    auto* kept = managed::New<EffectList>();
    EffectList* rows = AllRows();
    for (int32_t i = 0; i < rows->Count(); ++i) {
        MTeamEffect* row = (*rows)[i];
        // The period test comes first, so no checker is built for a row that is already out.
        if (teameffects::WithinPeriod(row) && row->IsTrial(team)) kept->Add(row);
    }
    // Highest view order first; equal orders keep the table's order.
    std::vector<int32_t> order(static_cast<size_t>(kept->Count()));
    // Positions are sorted instead of the rows. View orders 5, 9, 5 start as 0, 1, 2 and end as 1,
    // 0, 2: the 9 leads and the two fives keep their order.
    for (int32_t i = 0; i < kept->Count(); ++i) order[static_cast<size_t>(i)] = i;
    // The comparison must stay strict; with >= equal rows would each claim to come first, which
    // the sort does not allow.
    std::stable_sort(order.begin(), order.end(),
                     [kept](int32_t a, int32_t b) { return (*kept)[a]->viewOrder_ > (*kept)[b]->viewOrder_; });
    auto* effects = managed::New<EffectList>(kept->Count());
    for (int32_t i : order) effects->Add((*kept)[i]);
    return effects;
}

// "a&b" gives the two entries "a" and "b". As "&" is the separator, a group name cannot contain
// it. The result is never null, even when the column is.
MTeamEffect::TextList* MTeamEffect::GetHigherConditionGroupsList() const {
    auto* groups = managed::New<TextList>();
    if (System::String::IsNullOrEmpty(higherConditionGroups_)) return groups;
    auto* parts = managed::StringOps::Split(higherConditionGroups_, u"&");
    for (System::String* part : *parts) groups->Add(part);
    return groups;
}

// Tests the conditions through the checker alone and does not call WithinPeriod; GetTeamEffects
// does that beforehand.
bool MTeamEffect::IsTrial(TeamModel* team) {
    TeamEffectChecker* checker = teameffects::CheckerOf(this);
    return checker != nullptr && checker->Check(team);
}

bool MTeamEffect::IsTrial(CharacterModel* character) {
    TeamEffectChecker* checker = teameffects::CheckerOf(this);
    return checker != nullptr && checker->Check(character);
}

// Changes the character in place and adds to what is there, so several effects pile up. Applying
// the same effect twice counts twice: with hp_ at 100, a correction of 0 becomes 100 and then 200.
// The character must not be null.
BaseCharacterModel* MTeamEffect::CorrectionTeamEffect(BaseCharacterModel* character) {
    character->set_CorrectionHp(character->get_CorrectionHp() + hp_);
    character->set_CorrectionSp(character->get_CorrectionSp() + sp_);
    character->set_CorrectionAtk(character->get_CorrectionAtk() + atk_);
    character->set_CorrectionDef(character->get_CorrectionDef() + def_);
    character->set_CorrectionCrt(character->get_CorrectionCrt() + crt_);
    return character;
}

System::String* MTeamEffect::ToString() { return teameffects::EffectTable::ToString(this); }

MORVA_BIND(MTeamEffect) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(EffectName);
    MORVA_GETTER(ConditionDescription);
    MORVA_GETTER(ConditionType);
    MORVA_GETTER(ConditionGroup);
    MORVA_GETTER(HigherConditionGroups);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_GETTER(ViewOrder);
    MORVA_GETTER(Hp);
    MORVA_GETTER(Sp);
    MORVA_GETTER(Atk);
    MORVA_GETTER(Def);
    MORVA_GETTER(Crt);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetTeamEffects).Params("team");
    MORVA_METHOD(GetHigherConditionGroupsList);
    // IsTrial is overloaded, so each line spells out the signature to say which version is meant.
    MORVA_OVERLOAD(IsTrial, (bool(TeamModel*))).Params("team");
    MORVA_OVERLOAD(IsTrial, (bool(CharacterModel*))).Params("character");
    MORVA_METHOD(CorrectionTeamEffect).Params("character");
}

}  // namespace Vantor::Model::Orvels
