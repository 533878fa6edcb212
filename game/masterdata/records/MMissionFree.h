/*
 * Holds one row as plain values: the constructor stores what it is given, the getters hand it
 * back, and there are no setters. Text columns are kept as String pointers, and the reward is
 * split into a type, an id and an amount. Rows come from the static load methods.
 */
#pragma once
// Standing missions (table m_mission_free), some tied to a platform achievement, each with one reward.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MMissionFree : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MMissionFree, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    // The adjacent literals join into one string, so the space before each closing quote keeps the
    // pieces apart. There is no WHERE part here; a filter is passed separately to LoadAll.
    static constexpr const char* SELECT_STMT =
        "SELECT id, achievement_id, title, description, memo, memo_2, type, parameter, content1_type, content1_id, "
        "content1_amount FROM m_mission_free";

    MMissionFree(int32_t id, System::String* achievementId, System::String* title, System::String* description,
                 System::String* memo, System::String* memo2, System::String* type, Nullable parameter,
                 System::String* content1Type, int32_t content1Id, int32_t content1Amount)
        : id_(id),
          achievementId_(achievementId),
          title_(title),
          description_(description),
          memo_(memo),
          memo2_(memo2),
          type_(type),
          parameter_(parameter),
          content1Type_(content1Type),
          content1Id_(content1Id),
          content1Amount_(content1Amount) {}

    int32_t get_Id() const { return id_; }
    System::String* get_AchievementId() const { return achievementId_; }
    System::String* get_Title() const { return title_; }
    System::String* get_Description() const { return description_; }
    System::String* get_Memo() const { return memo_; }
    // The column behind this is memo_2, with an underscore that the names Memo2 and memo2_ drop.
    System::String* get_Memo2() const { return memo2_; }
    System::String* get_Type() const { return type_; }
    Nullable get_Parameter() const { return parameter_; }
    System::String* get_Content1Type() const { return content1Type_; }
    int32_t get_Content1Id() const { return content1Id_; }
    int32_t get_Content1Amount() const { return content1Amount_; }

    static MMissionFree* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // The return type is deduced, so a call compiles only after the body has been seen, which is
    // in the .cpp.
    static auto Fields();

  private:
    int32_t id_;
    System::String* achievementId_;
    System::String* title_;
    System::String* description_;
    System::String* memo_;
    System::String* memo2_;
    System::String* type_;
    // The one optional column of this record, so test hasValue before reading value.
    Nullable parameter_;
    System::String* content1Type_;
    int32_t content1Id_;
    int32_t content1Amount_;
};

}  // namespace Vantor::Model::Orvels
