/*
 * Builds and loads the stage records of guerrilla quests and makes them usable through the common
 * IQuestStageMaster interface. The constructor takes the column values and also creates an empty
 * id list, which has no column of its own. The theater queries work on the stored theater ids:
 * four of them test an id against 0, and get_TheaterIds passes the record and its list to a helper
 * in QuestStageMaster. Loading and printing are left to family::Table, and the binding publishes
 * the getters, the computed ones included.
 */
#include "game/masterdata/records/MGuerrillaQuestStage.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace guerrillastages {
using StageTable = family::Table<MGuerrillaQuestStage>;
}  // namespace guerrillastages

// The parameters come in the order of the entries in Fields(). Many neighbours share a type, such
// as the three mission ids or the last two coefficients, so swapped arguments would compile
// unnoticed. Block 1 is a plain int32_t while blocks 2 to 5 may be missing, so a stage carries
// from one to five block ids. theaterIds isn't a parameter: each record gets its own new list, so
// two stages don't share one.
MGuerrillaQuestStage::MGuerrillaQuestStage(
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

// Lists the members that come from constructor parameters, in the same order, under their managed
// names. The body has to stay above the code that uses it, since the return type is deduced from
// it.
auto MGuerrillaQuestStage::Fields() {
    using family::Field;
    // theaterIds has no entry, because it is derived from the theater ids and isn't a value of the
    // row.
    return std::make_tuple(
        Field{"Id", &MGuerrillaQuestStage::id_}, Field{"MQuestBlockId1", &MGuerrillaQuestStage::mQuestBlockId1_},
        Field{"MQuestBlockId2", &MGuerrillaQuestStage::mQuestBlockId2_},
        Field{"MQuestBlockId3", &MGuerrillaQuestStage::mQuestBlockId3_},
        Field{"MQuestBlockId4", &MGuerrillaQuestStage::mQuestBlockId4_},
        Field{"MQuestBlockId5", &MGuerrillaQuestStage::mQuestBlockId5_},
        Field{"StageElement", &MGuerrillaQuestStage::stageElement_},
        Field{"MStageMissionId1", &MGuerrillaQuestStage::mStageMissionId1_},
        Field{"MStageMissionId2", &MGuerrillaQuestStage::mStageMissionId2_},
        Field{"MStageMissionId3", &MGuerrillaQuestStage::mStageMissionId3_},
        Field{"FirstClearRewardContent1Type", &MGuerrillaQuestStage::firstClearRewardContent1Type_},
        Field{"FirstClearRewardContent1Id", &MGuerrillaQuestStage::firstClearRewardContent1Id_},
        Field{"FirstClearRewardContent1Amount", &MGuerrillaQuestStage::firstClearRewardContent1Amount_},
        Field{"MissionCompleteRewardContentType", &MGuerrillaQuestStage::missionCompleteRewardContentType_},
        Field{"MissionCompleteRewardContentId", &MGuerrillaQuestStage::missionCompleteRewardContentId_},
        Field{"MissionCompleteRewardAmount", &MGuerrillaQuestStage::missionCompleteRewardAmount_},
        Field{"MQuestEnemyDropContentGroupId", &MGuerrillaQuestStage::mQuestEnemyDropContentGroupId_},
        Field{"EnemyDropContentMinimumCount", &MGuerrillaQuestStage::enemyDropContentMinimumCount_},
        Field{"MSoulPieceDropProbabilityGroupId", &MGuerrillaQuestStage::mSoulPieceDropProbabilityGroupId_},
        Field{"MCharacterTheaterIdBeforeAction", &MGuerrillaQuestStage::mCharacterTheaterIdBeforeAction_},
        Field{"MCharacterTheaterIdBeforeBoss1", &MGuerrillaQuestStage::mCharacterTheaterIdBeforeBoss1_},
        Field{"MCharacterTheaterIdBeforeBoss2", &MGuerrillaQuestStage::mCharacterTheaterIdBeforeBoss2_},
        Field{"Boss2TheaterPlayTiming", &MGuerrillaQuestStage::boss2TheaterPlayTiming_},
        Field{"MCharacterTheaterIdResult", &MGuerrillaQuestStage::mCharacterTheaterIdResult_},
        Field{"ResultTheaterPlayTiming", &MGuerrillaQuestStage::resultTheaterPlayTiming_},
        Field{"ExpCoefficient", &MGuerrillaQuestStage::expCoefficient_},
        Field{"CoinCoefficient", &MGuerrillaQuestStage::coinCoefficient_});
}

// An id of 0 means that there is no theater at this point of the stage. Each of these four tests
// compares with 0 only, so 305 gives true, 0 gives false, and a negative id would count as a
// theater too. They read the id through its getter, not from the member.
bool MGuerrillaQuestStage::get_HasTheaterBeforeAction() { return get_MCharacterTheaterIdBeforeAction() != 0; }
bool MGuerrillaQuestStage::get_HasTheaterBeforeBoss1() { return get_MCharacterTheaterIdBeforeBoss1() != 0; }
bool MGuerrillaQuestStage::get_HasTheaterBeforeBoss2() { return get_MCharacterTheaterIdBeforeBoss2() != 0; }
bool MGuerrillaQuestStage::get_HasTheaterResult() { return get_MCharacterTheaterIdResult() != 0; }
MGuerrillaQuestStage::IntList* MGuerrillaQuestStage::get_TheaterIds() {
    // The list created in the constructor is passed in again on every call, so this method
    // allocates none itself. Callers should treat the result as belonging to the record and copy
    // the ids if they need a list of their own.
    return QuestStageMaster::RefillTheaterIds(this, theaterIds);
}

// Looks the stage up by the "id" column.
MGuerrillaQuestStage* MGuerrillaQuestStage::LoadFromPK(int32_t id) {
    return guerrillastages::StageTable::LoadFromPK("id", id);
}

// Takes the condition as text and passes it on unchanged, so the caller is responsible for its
// syntax.
MasterRecordSequence* MGuerrillaQuestStage::LoadAll(System::String* whereClause) {
    return guerrillastages::StageTable::LoadAll(whereClause);
}

// Printing goes through the same table type as loading, so the record needs no formatting code of
// its own.
System::String* MGuerrillaQuestStage::ToString() { return guerrillastages::StageTable::ToString(this); }

// The optional block ids stay C++ only, as in the interface.
MORVA_BIND(MGuerrillaQuestStage) {
    // Getters given this value are bound as public and virtual; the ones without it use the
    // default of the macro.
    constexpr auto kVirtual = managed::MethodAttr::Public | managed::MethodAttr::Virtual;
    // Lets managed code handle a guerrilla stage as an IQuestStageMaster, without knowing this
    // class.
    b.Interface<QuestStageMaster::IQuestStageMaster>();
    MORVA_GETTER(Id, kVirtual);
    // Only the first block has a getter here, as its id is a plain int32_t.
    MORVA_GETTER(MQuestBlockId1, kVirtual);
    MORVA_GETTER(StageElement);
    MORVA_GETTER(MStageMissionId1, kVirtual);
    MORVA_GETTER(MStageMissionId2, kVirtual);
    MORVA_GETTER(MStageMissionId3, kVirtual);
    // The rewards and drop settings down to the soul piece group are bound without kVirtual, so
    // they are reached through this class.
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
    // These four have no column behind them; each is computed from a theater id when it is read.
    MORVA_GETTER(HasTheaterBeforeAction, kVirtual);
    MORVA_GETTER(HasTheaterBeforeBoss1, kVirtual);
    MORVA_GETTER(HasTheaterBeforeBoss2, kVirtual);
    MORVA_GETTER(HasTheaterResult, kVirtual);
    // Reading this property runs the refill of the list, so it does more than return a member.
    MORVA_GETTER(TheaterIds, kVirtual);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    // The list is bound as a private field besides the TheaterIds getter; managed code is meant to
    // go through the getter, which refills it first.
    MORVA_FIELD(theaterIds, managed::FieldAttr::Private);
}

}  // namespace Vantor::Model::Orvels
