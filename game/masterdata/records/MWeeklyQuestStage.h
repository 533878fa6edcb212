/*
 * Declares a row object whose values go in through the constructor and come out through getters,
 * with no setters. SELECT_STMT, the constructor and Fields() describe the same 27 columns in the
 * same order, so they change together. Code that handles stages in general reaches the record
 * through IQuestStageMaster; the rewards, drops and element need the concrete type. The one part
 * that changes after construction is the list behind get_TheaterIds.
 */
#pragma once
// A stage of a weekly quest (table m_weekly_quest_stage): a main-quest stage's data without a stage type.
#include <cstdint>

#include "game/masterdata/records/MQuestStage.h"

namespace Vantor::Model::Orvels {

// Derives from the stage interface directly and not from MQuestStage, so a pointer to this record
// cannot be used where an MQuestStage is expected, although much of the data is alike.
class MWeeklyQuestStage : public QuestStageMaster::IQuestStageMaster {
    // The managed base named here is System::Object; the interface is added separately, by
    // b.Interface in the binding block.
    MORVA_CLASS("Vantor.Model.Orvels", MWeeklyQuestStage, System::Object)
  public:
    using IntList = QuestStageMaster::IntList;
    // Adjacent literals join into one string with nothing put between them, so each piece must end
    // in its own comma and space, or two column names would run together. The statement stops at
    // the table name, without a WHERE part.
    static constexpr const char* SELECT_STMT =
        "SELECT id, m_quest_block_id1, m_quest_block_id2, m_quest_block_id3, m_quest_block_id4, "
        "m_quest_block_id5, stage_element, m_stage_mission_id1, m_stage_mission_id2, m_stage_mission_id3, "
        "first_clear_reward_content1_type, first_clear_reward_content1_id, "
        "first_clear_reward_content1_amount, mission_complete_reward_content_type, "
        "mission_complete_reward_content_id, mission_complete_reward_amount, "
        "m_quest_enemy_drop_content_group_id, enemy_drop_content_minimum_count, "
        "m_soul_piece_drop_probability_group_id, m_character_theater_id_before_action, "
        "m_character_theater_id_before_boss1, m_character_theater_id_before_boss2, "
        "boss2_theater_play_timing, m_character_theater_id_result, result_theater_play_timing, "
        "exp_coefficient, coin_coefficient FROM m_weekly_quest_stage";

    // The first block id is a plain int32_t and must have a value, while blocks 2 to 5 may be
    // empty: a stage carries one to five block ids.
    MWeeklyQuestStage(int32_t id, int32_t mQuestBlockId1, managed::Nullable<int32_t> mQuestBlockId2,
                      managed::Nullable<int32_t> mQuestBlockId3, managed::Nullable<int32_t> mQuestBlockId4,
                      managed::Nullable<int32_t> mQuestBlockId5, int32_t stageElement, int32_t mStageMissionId1,
                      int32_t mStageMissionId2, int32_t mStageMissionId3, System::String* firstClearRewardContent1Type,
                      int32_t firstClearRewardContent1Id, int32_t firstClearRewardContent1Amount,
                      System::String* missionCompleteRewardContentType, int32_t missionCompleteRewardContentId,
                      int32_t missionCompleteRewardAmount, int32_t mQuestEnemyDropContentGroupId,
                      int32_t enemyDropContentMinimumCount, int32_t mSoulPieceDropProbabilityGroupId,
                      int32_t mCharacterTheaterIdBeforeAction, int32_t mCharacterTheaterIdBeforeBoss1,
                      int32_t mCharacterTheaterIdBeforeBoss2, System::String* boss2TheaterPlayTiming,
                      int32_t mCharacterTheaterIdResult, System::String* resultTheaterPlayTiming,
                      int32_t expCoefficient, int32_t coinCoefficient);

    int32_t get_Id() override { return id_; }
    int32_t get_MQuestBlockId1() override { return mQuestBlockId1_; }
    // An empty Nullable is handed on as it is, so callers check for a value before they use the
    // id.
    managed::Nullable<int32_t> get_MQuestBlockId2() override { return mQuestBlockId2_; }
    managed::Nullable<int32_t> get_MQuestBlockId3() override { return mQuestBlockId3_; }
    managed::Nullable<int32_t> get_MQuestBlockId4() override { return mQuestBlockId4_; }
    managed::Nullable<int32_t> get_MQuestBlockId5() override { return mQuestBlockId5_; }
    // Const and without override, like the reward and drop getters below: these belong to this
    // record, not to the stage interface.
    int32_t get_StageElement() const { return stageElement_; }
    int32_t get_MStageMissionId1() override { return mStageMissionId1_; }
    int32_t get_MStageMissionId2() override { return mStageMissionId2_; }
    int32_t get_MStageMissionId3() override { return mStageMissionId3_; }
    System::String* get_FirstClearRewardContent1Type() const { return firstClearRewardContent1Type_; }
    int32_t get_FirstClearRewardContent1Id() const { return firstClearRewardContent1Id_; }
    int32_t get_FirstClearRewardContent1Amount() const { return firstClearRewardContent1Amount_; }
    System::String* get_MissionCompleteRewardContentType() const { return missionCompleteRewardContentType_; }
    int32_t get_MissionCompleteRewardContentId() const { return missionCompleteRewardContentId_; }
    int32_t get_MissionCompleteRewardAmount() const { return missionCompleteRewardAmount_; }
    int32_t get_MQuestEnemyDropContentGroupId() const { return mQuestEnemyDropContentGroupId_; }
    int32_t get_EnemyDropContentMinimumCount() const { return enemyDropContentMinimumCount_; }
    int32_t get_MSoulPieceDropProbabilityGroupId() const { return mSoulPieceDropProbabilityGroupId_; }
    int32_t get_MCharacterTheaterIdBeforeAction() override { return mCharacterTheaterIdBeforeAction_; }
    int32_t get_MCharacterTheaterIdBeforeBoss1() override { return mCharacterTheaterIdBeforeBoss1_; }
    int32_t get_MCharacterTheaterIdBeforeBoss2() override { return mCharacterTheaterIdBeforeBoss2_; }
    // Returns the column's text as stored; nothing here turns it into an enum or checks it.
    System::String* get_Boss2TheaterPlayTiming() override { return boss2TheaterPlayTiming_; }
    int32_t get_MCharacterTheaterIdResult() override { return mCharacterTheaterIdResult_; }
    System::String* get_ResultTheaterPlayTiming() override { return resultTheaterPlayTiming_; }
    int32_t get_ExpCoefficient() override { return expCoefficient_; }
    int32_t get_CoinCoefficient() override { return coinCoefficient_; }

    // A theater id other than 0 is a scene.
    bool get_HasTheaterBeforeAction() override;
    bool get_HasTheaterBeforeBoss1() override;
    bool get_HasTheaterBeforeBoss2() override;
    bool get_HasTheaterResult() override;
    // The record's one list, refilled.
    IntList* get_TheaterIds() override;

    // The loaders are static and need no record; the first gives one record, the second a
    // sequence.
    static MWeeklyQuestStage* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // Declared with a deduced type and no body, so it can be called only in the .cpp, after the
    // definition there.
    static auto Fields();

  private:
    // Created by the constructor and filled on request, so until get_TheaterIds is called it does
    // not show the scenes. Members are initialised in the order declared here, which the
    // constructor's list follows.
    IntList* theaterIds;
    int32_t id_;
    int32_t mQuestBlockId1_;
    // Empty means no value, which differs from a stored 0.
    managed::Nullable<int32_t> mQuestBlockId2_;
    managed::Nullable<int32_t> mQuestBlockId3_;
    managed::Nullable<int32_t> mQuestBlockId4_;
    managed::Nullable<int32_t> mQuestBlockId5_;
    int32_t stageElement_;
    int32_t mStageMissionId1_;
    int32_t mStageMissionId2_;
    int32_t mStageMissionId3_;
    System::String* firstClearRewardContent1Type_;
    int32_t firstClearRewardContent1Id_;
    int32_t firstClearRewardContent1Amount_;
    System::String* missionCompleteRewardContentType_;
    int32_t missionCompleteRewardContentId_;
    int32_t missionCompleteRewardAmount_;
    int32_t mQuestEnemyDropContentGroupId_;
    int32_t enemyDropContentMinimumCount_;
    int32_t mSoulPieceDropProbabilityGroupId_;
    // Here 0 stands for no scene, unlike the block ids, which use an empty Nullable.
    int32_t mCharacterTheaterIdBeforeAction_;
    int32_t mCharacterTheaterIdBeforeBoss1_;
    int32_t mCharacterTheaterIdBeforeBoss2_;
    System::String* boss2TheaterPlayTiming_;
    int32_t mCharacterTheaterIdResult_;
    System::String* resultTheaterPlayTiming_;
    int32_t expCoefficient_;
    int32_t coinCoefficient_;
};

}  // namespace Vantor::Model::Orvels
