#pragma once
// A team effect (table m_team_effect): the bonus a team earns when enough of its members share a
// condition group, optionally only for one rarity, below higher groups and within a period. The rules
// that decide whether a row applies are the game models' team-effect checkers.
#include "game/masterdata/store/MasterRecord.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class BaseCharacterModel;
class CharacterModel;
class TeamModel;
}  // namespace Vantor::Model

namespace Vantor::Model::Orvels {

class MTeamEffect : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MTeamEffect, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    using EffectList = System::Collections::Generic::List<MTeamEffect*>;
    using TextList = System::Collections::Generic::List<System::String*>;
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, effect_name, condition_description, condition_type, condition_group, condition_rarity, "
        "higher_condition_groups, start_date, end_date, view_order, hp, sp, atk, def, crt FROM m_team_effect";

    MTeamEffect(int32_t id, System::String* memo, System::String* effectName, System::String* conditionDescription,
                System::String* conditionType, System::String* conditionGroup, Nullable conditionRarity,
                System::String* higherConditionGroups, System::String* startDate, System::String* endDate,
                int32_t viewOrder, int32_t hp, int32_t sp, int32_t atk, int32_t def, int32_t crt)
        : id_(id),
          memo_(memo),
          effectName_(effectName),
          conditionDescription_(conditionDescription),
          conditionType_(conditionType),
          conditionGroup_(conditionGroup),
          conditionRarity_(conditionRarity),
          higherConditionGroups_(higherConditionGroups),
          startDate_(startDate),
          endDate_(endDate),
          viewOrder_(viewOrder),
          hp_(hp),
          sp_(sp),
          atk_(atk),
          def_(def),
          crt_(crt) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    // A message key.
    System::String* get_EffectName() const { return effectName_; }
    System::String* get_ConditionDescription() const { return conditionDescription_; }
    // "trio" or "combi" in any letter case.
    System::String* get_ConditionType() const { return conditionType_; }
    System::String* get_ConditionGroup() const { return conditionGroup_; }
    Nullable get_ConditionRarity() const { return conditionRarity_; }
    // Group names joined by "&"; empty or absent for none.
    System::String* get_HigherConditionGroups() const { return higherConditionGroups_; }
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    int32_t get_ViewOrder() const { return viewOrder_; }
    int32_t get_Hp() const { return hp_; }
    int32_t get_Sp() const { return sp_; }
    int32_t get_Atk() const { return atk_; }
    int32_t get_Def() const { return def_; }
    int32_t get_Crt() const { return crt_; }

    static MTeamEffect* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // Every row within its period (both dates set, ends included) whose checker accepts the team, the
    // highest view order first, equal orders in table order.
    static EffectList* GetTeamEffects(TeamModel* team);
    // Every row in table order: read once for all the work of a RowsScope on this thread, else read afresh.
    static EffectList* AllRows();
    // While one lives on a thread, the table is read once for everything done under it (the teams of one answer,
    // thousands at a time, and the checks nested in each); the outermost scope owns the rows.
    class RowsScope {
      public:
        RowsScope();
        ~RowsScope();
        RowsScope(const RowsScope&) = delete;
        RowsScope& operator=(const RowsScope&) = delete;

      private:
        bool owner_;
    };
    // The higher groups cut at every "&", empty pieces kept; a new empty list for none.
    TextList* GetHigherConditionGroupsList() const;
    // The row's checker, built anew, on the team or on one member; false for a condition type with no
    // checker.
    bool IsTrial(TeamModel* team);
    bool IsTrial(CharacterModel* character);
    // Adds hp, sp, atk, def and crt to the character's corrections; returns it.
    BaseCharacterModel* CorrectionTeamEffect(BaseCharacterModel* character);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    System::String* effectName_;
    System::String* conditionDescription_;
    System::String* conditionType_;
    System::String* conditionGroup_;
    Nullable conditionRarity_;
    System::String* higherConditionGroups_;
    System::String* startDate_;
    System::String* endDate_;
    int32_t viewOrder_;
    int32_t hp_;
    int32_t sp_;
    int32_t atk_;
    int32_t def_;
    int32_t crt_;
};

}  // namespace Vantor::Model::Orvels
