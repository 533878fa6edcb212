/*
 * Builds the weekly stage record, loads it and makes it known to the managed runtime. Loading goes
 * through family::Table, named here as StageTable: LoadFromPK, LoadAll and ToString only forward
 * to it. Fields() ties property names to members, and the constructor takes the same 27 values in
 * the same order as the columns of SELECT_STMT. The theater getters work on the stored ids, and
 * the binding block at the end repeats the getter names for managed callers, so a new column
 * touches each of these places.
 */
#include "game/masterdata/records/MWeeklyQuestStage.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace weeklystages {
using StageTable = family::Table<MWeeklyQuestStage>;
}  // namespace weeklystages

// Takes one value per selected column, in the order of SELECT_STMT. Long runs of parameters share
// the type int32_t, so two swapped arguments still compile and merely put values in the wrong
// members; check the order by name when a column is added. The strings are kept as the pointers
// passed in. theaterIds has no parameter: it gets a new list of its own, so two records never
// share one.
MWeeklyQuestStage::MWeeklyQuestStage(
    int32_t id, int32_t mQuestBlockId1, managed::Nullable<int32_t> mQuestBlockId2,
    managed::Nullable<int32_t> mQuestBlockId3, managed::Nullable<int32_t> mQuestBlockId4,
    managed::Nullable<int32_t> mQuestBlockId5, int32_t stageElement, int32_t mStageMissionId1, int32_t mStageMissionId2,
    int32_t mStageMissionId3, System::String* firstClearRewardContent1Type, int32_t firstClearRewardContent1Id,
    int32_t firstClearRewardContent1Amount, System::String* missionCompleteRewardContentType,
    int32_t missionCompleteRewardContentId, int32_t missionCompleteRewardAmount, int32_t mQuestEnemyDropContentGroupId,
    int32_t enemyDropContentMinimumCount, int32_t mSoulPieceDropProbabilityGroupId,
    int32_t mCharacterTheaterIdBeforeAction, int32_t mCharacterTheaterIdBeforeBoss1,
    int32_t mCharacterTheaterIdBeforeBoss2, System::String* boss2TheaterPlayTiming, int32_t mCharacterTheaterIdResult,
    System::String* resultTheaterPlayTiming, int32_t expCoefficient, int32_t coinCoefficient)
    : theaterIds(managed::New<IntList>()),
      id_(id),
      mQuestBlockId1_(mQuestBlockId1),
      mQuestBlockId2_(mQuestBlockId2),
      mQuestBlockId3_(mQuestBlockId3),
      mQuestBlockId4_(mQuestBlockId4),
      mQuestBlockId5_(mQuestBlockId5),
      stageElement_(stageElement),
      mStageMissionId1_(mStageMissionId1),
      mStageMissionId2_(mStageMissionId2),
      mStageMissionId3_(mStageMissionId3),
      firstClearRewardContent1Type_(firstClearRewardContent1Type),
      firstClearRewardContent1Id_(firstClearRewardContent1Id),
      firstClearRewardContent1Amount_(firstClearRewardContent1Amount),
      missionCompleteRewardContentType_(missionCompleteRewardContentType),
      missionCompleteRewardContentId_(missionCompleteRewardContentId),
      missionCompleteRewardAmount_(missionCompleteRewardAmount),
      mQuestEnemyDropContentGroupId_(mQuestEnemyDropContentGroupId),
      enemyDropContentMinimumCount_(enemyDropContentMinimumCount),
      mSoulPieceDropProbabilityGroupId_(mSoulPieceDropProbabilityGroupId),
      mCharacterTheaterIdBeforeAction_(mCharacterTheaterIdBeforeAction),
      mCharacterTheaterIdBeforeBoss1_(mCharacterTheaterIdBeforeBoss1),
      mCharacterTheaterIdBeforeBoss2_(mCharacterTheaterIdBeforeBoss2),
      boss2TheaterPlayTiming_(boss2TheaterPlayTiming),
      mCharacterTheaterIdResult_(mCharacterTheaterIdResult),
      resultTheaterPlayTiming_(resultTheaterPlayTiming),
      expCoefficient_(expCoefficient),
      coinCoefficient_(coinCoefficient) {}

// The return type is deduced from the body, so code that calls Fields() has to see this definition
// first; it therefore stands above the table calls in this file. theaterIds is left out because it
// is working storage and has no column in the select list.
auto MWeeklyQuestStage::Fields() {
    using family::Field;
    // The entries follow the order of the select list, from Id as the first to CoinCoefficient as
    // the 27th. They sit in a tuple, not an array, because the member pointers differ in type:
    // int32_t, Nullable<int32_t> and String*. The names match the getters without their get_
    // prefix, as in "StageElement" and get_StageElement.
    return std::make_tuple(
        Field{"Id", &MWeeklyQuestStage::id_}, Field{"MQuestBlockId1", &MWeeklyQuestStage::mQuestBlockId1_},
        Field{"MQuestBlockId2", &MWeeklyQuestStage::mQuestBlockId2_},
        Field{"MQuestBlockId3", &MWeeklyQuestStage::mQuestBlockId3_},
        Field{"MQuestBlockId4", &MWeeklyQuestStage::mQuestBlockId4_},
        Field{"MQuestBlockId5", &MWeeklyQuestStage::mQuestBlockId5_},
        Field{"StageElement", &MWeeklyQuestStage::stageElement_},
        Field{"MStageMissionId1", &MWeeklyQuestStage::mStageMissionId1_},
        Field{"MStageMissionId2", &MWeeklyQuestStage::mStageMissionId2_},
        Field{"MStageMissionId3", &MWeeklyQuestStage::mStageMissionId3_},
        Field{"FirstClearRewardContent1Type", &MWeeklyQuestStage::firstClearRewardContent1Type_},
        Field{"FirstClearRewardContent1Id", &MWeeklyQuestStage::firstClearRewardContent1Id_},
        Field{"FirstClearRewardContent1Amount", &MWeeklyQuestStage::firstClearRewardContent1Amount_},
        Field{"MissionCompleteRewardContentType", &MWeeklyQuestStage::missionCompleteRewardContentType_},
        Field{"MissionCompleteRewardContentId", &MWeeklyQuestStage::missionCompleteRewardContentId_},
        Field{"MissionCompleteRewardAmount", &MWeeklyQuestStage::missionCompleteRewardAmount_},
        Field{"MQuestEnemyDropContentGroupId", &MWeeklyQuestStage::mQuestEnemyDropContentGroupId_},
        Field{"EnemyDropContentMinimumCount", &MWeeklyQuestStage::enemyDropContentMinimumCount_},
        Field{"MSoulPieceDropProbabilityGroupId", &MWeeklyQuestStage::mSoulPieceDropProbabilityGroupId_},
        Field{"MCharacterTheaterIdBeforeAction", &MWeeklyQuestStage::mCharacterTheaterIdBeforeAction_},
        Field{"MCharacterTheaterIdBeforeBoss1", &MWeeklyQuestStage::mCharacterTheaterIdBeforeBoss1_},
        Field{"MCharacterTheaterIdBeforeBoss2", &MWeeklyQuestStage::mCharacterTheaterIdBeforeBoss2_},
        Field{"Boss2TheaterPlayTiming", &MWeeklyQuestStage::boss2TheaterPlayTiming_},
        Field{"MCharacterTheaterIdResult", &MWeeklyQuestStage::mCharacterTheaterIdResult_},
        Field{"ResultTheaterPlayTiming", &MWeeklyQuestStage::resultTheaterPlayTiming_},
        Field{"ExpCoefficient", &MWeeklyQuestStage::expCoefficient_},
        Field{"CoinCoefficient", &MWeeklyQuestStage::coinCoefficient_});
}

// The four tests are independent and compare with 0 alone, so a negative id would count as a scene
// too. A stage with the ids 12, 0, 0 and 5 for before action, before boss 1, before boss 2 and
// result answers true, false, false, true.
bool MWeeklyQuestStage::get_HasTheaterBeforeAction() { return get_MCharacterTheaterIdBeforeAction() != 0; }
bool MWeeklyQuestStage::get_HasTheaterBeforeBoss1() { return get_MCharacterTheaterIdBeforeBoss1() != 0; }
bool MWeeklyQuestStage::get_HasTheaterBeforeBoss2() { return get_MCharacterTheaterIdBeforeBoss2() != 0; }
bool MWeeklyQuestStage::get_HasTheaterResult() { return get_MCharacterTheaterIdResult() != 0; }
// Hands over the record itself and its own list; which ids go in, and in what order, is decided in
// QuestStageMaster::RefillTheaterIds.
MWeeklyQuestStage::IntList* MWeeklyQuestStage::get_TheaterIds() {
    // Because the list is reused, a caller that keeps the result of one call and then calls again
    // should copy it first.
    return QuestStageMaster::RefillTheaterIds(this, theaterIds);
}

// "id" is the key column's name in the table, the first one in SELECT_STMT, and not the property
// name "Id" used in Fields().
MWeeklyQuestStage* MWeeklyQuestStage::LoadFromPK(int32_t id) { return weeklystages::StageTable::LoadFromPK("id", id); }

MasterRecordSequence* MWeeklyQuestStage::LoadAll(System::String* whereClause) {
    // The clause is passed on as given; how a null or empty one is treated is up to family::Table.
    return weeklystages::StageTable::LoadAll(whereClause);
}

// Passes the record itself, since the table class has only static entry points here.
System::String* MWeeklyQuestStage::ToString() { return weeklystages::StageTable::ToString(this); }

// The optional block ids stay C++ only, as in the interface.
MORVA_BIND(MWeeklyQuestStage) {
    // Marks the getters that override IQuestStageMaster. Getters the record adds itself, such as
    // StageElement and the reward values, are bound without it; keep this in step with the
    // override keywords in the header.
    constexpr auto kVirtual = managed::MethodAttr::Public | managed::MethodAttr::Virtual;
    b.Interface<QuestStageMaster::IQuestStageMaster>();
    MORVA_GETTER(Id, kVirtual);
    MORVA_GETTER(MQuestBlockId1, kVirtual);
    MORVA_GETTER(StageElement);
    MORVA_GETTER(MStageMissionId1, kVirtual);
    MORVA_GETTER(MStageMissionId2, kVirtual);
    MORVA_GETTER(MStageMissionId3, kVirtual);
    MORVA_GETTER(FirstClearRewardContent1Type);
    MORVA_GETTER(FirstClearRewardContent1Id);
    MORVA_GETTER(FirstClearRewardContent1Amount);
    MORVA_GETTER(MissionCompleteRewardContentType);
    MORVA_GETTER(MissionCompleteRewardContentId);
    MORVA_GETTER(MissionCompleteRewardAmount);
    MORVA_GETTER(MQuestEnemyDropContentGroupId);
    MORVA_GETTER(EnemyDropContentMinimumCount);
    MORVA_GETTER(MSoulPieceDropProbabilityGroupId);
    MORVA_GETTER(MCharacterTheaterIdBeforeAction, kVirtual);
    MORVA_GETTER(MCharacterTheaterIdBeforeBoss1, kVirtual);
    MORVA_GETTER(MCharacterTheaterIdBeforeBoss2, kVirtual);
    MORVA_GETTER(Boss2TheaterPlayTiming, kVirtual);
    MORVA_GETTER(MCharacterTheaterIdResult, kVirtual);
    MORVA_GETTER(ResultTheaterPlayTiming, kVirtual);
    MORVA_GETTER(ExpCoefficient, kVirtual);
    MORVA_GETTER(CoinCoefficient, kVirtual);
    MORVA_GETTER(HasTheaterBeforeAction, kVirtual);
    MORVA_GETTER(HasTheaterBeforeBoss1, kVirtual);
    MORVA_GETTER(HasTheaterBeforeBoss2, kVirtual);
    MORVA_GETTER(HasTheaterResult, kVirtual);
    MORVA_GETTER(TheaterIds, kVirtual);
    // The text in Params gives the managed parameter name and has to follow the C++ signature by
    // hand.
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    // The only field bound here; the column values are reachable through their getters alone.
    MORVA_FIELD(theaterIds, managed::FieldAttr::Private);
}

}  // namespace Vantor::Model::Orvels
