/*
 * Holds one row as plain values that are set in the constructor and read through getters, with no
 * setters. It differs from the free mission by having a period and two dates, and by having no
 * achievement id and no second memo. Nothing here interprets the period or the dates.
 */
#pragma once
// Daily, weekly and event missions (table m_mission_period) with their period and one reward.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MMissionPeriod : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MMissionPeriod, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    // The order matches the constructor parameters one by one. The first literal ends in a comma
    // and a space, so that start_date stays separate when the two pieces join.
    static constexpr const char* SELECT_STMT =
        "SELECT id, period, title, description, memo, type, parameter, content1_type, content1_id, content1_amount, "
        "start_date, end_date FROM m_mission_period";

    // Seven of the twelve parameters are String pointers and several stand side by side, so two
    // swapped arguments would still compile.
    MMissionPeriod(int32_t id, System::String* period, System::String* title, System::String* description,
                   System::String* memo, System::String* type, Nullable parameter, System::String* content1Type,
                   int32_t content1Id, int32_t content1Amount, System::String* startDate, System::String* endDate)
        : id_(id),
          period_(period),
          title_(title),
          description_(description),
          memo_(memo),
          type_(type),
          parameter_(parameter),
          content1Type_(content1Type),
          content1Id_(content1Id),
          content1Amount_(content1Amount),
          startDate_(startDate),
          endDate_(endDate) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Period() const { return period_; }
    System::String* get_Title() const { return title_; }
    System::String* get_Description() const { return description_; }
    System::String* get_Memo() const { return memo_; }
    System::String* get_Type() const { return type_; }
    Nullable get_Parameter() const { return parameter_; }
    System::String* get_Content1Type() const { return content1Type_; }
    int32_t get_Content1Id() const { return content1Id_; }
    int32_t get_Content1Amount() const { return content1Amount_; }
    // Both dates are returned as the stored text; a caller that compares them with the clock has
    // to parse them first.
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }

    static MMissionPeriod* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // Callable only where its body is visible, as the return type is deduced there.
    static auto Fields();

  private:
    int32_t id_;
    System::String* period_;
    System::String* title_;
    System::String* description_;
    System::String* memo_;
    System::String* type_;
    Nullable parameter_;
    System::String* content1Type_;
    int32_t content1Id_;
    int32_t content1Amount_;
    System::String* startDate_;
    System::String* endDate_;
};

}  // namespace Vantor::Model::Orvels
