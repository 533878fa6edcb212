#include "game/masterdata/records/MLimitedQuestStage.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace limitedstages {
using StageTable = family::Table<MLimitedQuestStage>;
}  // namespace limitedstages

MLimitedQuestStage::MLimitedQuestStage(
    int32_t id, int32_t mQuestBlockId1, managed::Nullable<int32_t> mQuestBlockId2,
    managed::Nullable<int32_t> mQuestBlockId3, managed::Nullable<int32_t> mQuestBlockId4,
    managed::Nullable<int32_t> mQuestBlockId5, int32_t stageElement, int32_t mStageMissionId1, int32_t mStageMissionId2,
    int32_t mStageMissionId3, System::String* firstClearRewardContent1Type, int32_t firstClearRewardContent1Id,
    int32_t firstClearRewardContent1Amount, System::String* firstClearRewardContent2Type,
    int32_t firstClearRewardContent2Id, int32_t firstClearRewardContent2Amount,
    System::String* missionCompleteRewardContentType, int32_t missionCompleteRewardContentId,
    int32_t missionCompleteRewardAmount, int32_t mQuestEnemyDropContentGroupId, int32_t enemyDropContentMinimumCount,
    int32_t mSoulPieceDropProbabilityGroupId, int32_t mCharacterTheaterIdBeforeAction,
    int32_t mCharacterTheaterIdBeforeBoss1, int32_t mCharacterTheaterIdBeforeBoss2,
    System::String* boss2TheaterPlayTiming, int32_t mCharacterTheaterIdResult, System::String* resultTheaterPlayTiming,
    int32_t expCoefficient, int32_t coinCoefficient)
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
      firstClearRewardContent2Type_(firstClearRewardContent2Type),
      firstClearRewardContent2Id_(firstClearRewardContent2Id),
      firstClearRewardContent2Amount_(firstClearRewardContent2Amount),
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

auto MLimitedQuestStage::Fields() {
    using family::Field;
    return std::make_tuple(
        Field{"Id", &MLimitedQuestStage::id_}, Field{"MQuestBlockId1", &MLimitedQuestStage::mQuestBlockId1_},
        Field{"MQuestBlockId2", &MLimitedQuestStage::mQuestBlockId2_},
        Field{"MQuestBlockId3", &MLimitedQuestStage::mQuestBlockId3_},
        Field{"MQuestBlockId4", &MLimitedQuestStage::mQuestBlockId4_},
        Field{"MQuestBlockId5", &MLimitedQuestStage::mQuestBlockId5_},
        Field{"StageElement", &MLimitedQuestStage::stageElement_},
        Field{"MStageMissionId1", &MLimitedQuestStage::mStageMissionId1_},
        Field{"MStageMissionId2", &MLimitedQuestStage::mStageMissionId2_},
        Field{"MStageMissionId3", &MLimitedQuestStage::mStageMissionId3_},
        Field{"FirstClearRewardContent1Type", &MLimitedQuestStage::firstClearRewardContent1Type_},
        Field{"FirstClearRewardContent1Id", &MLimitedQuestStage::firstClearRewardContent1Id_},
        Field{"FirstClearRewardContent1Amount", &MLimitedQuestStage::firstClearRewardContent1Amount_},
        Field{"FirstClearRewardContent2Type", &MLimitedQuestStage::firstClearRewardContent2Type_},
        Field{"FirstClearRewardContent2Id", &MLimitedQuestStage::firstClearRewardContent2Id_},
        Field{"FirstClearRewardContent2Amount", &MLimitedQuestStage::firstClearRewardContent2Amount_},
        Field{"MissionCompleteRewardContentType", &MLimitedQuestStage::missionCompleteRewardContentType_},
        Field{"MissionCompleteRewardContentId", &MLimitedQuestStage::missionCompleteRewardContentId_},
        Field{"MissionCompleteRewardAmount", &MLimitedQuestStage::missionCompleteRewardAmount_},
        Field{"MQuestEnemyDropContentGroupId", &MLimitedQuestStage::mQuestEnemyDropContentGroupId_},
        Field{"EnemyDropContentMinimumCount", &MLimitedQuestStage::enemyDropContentMinimumCount_},
        Field{"MSoulPieceDropProbabilityGroupId", &MLimitedQuestStage::mSoulPieceDropProbabilityGroupId_},
        Field{"MCharacterTheaterIdBeforeAction", &MLimitedQuestStage::mCharacterTheaterIdBeforeAction_},
        Field{"MCharacterTheaterIdBeforeBoss1", &MLimitedQuestStage::mCharacterTheaterIdBeforeBoss1_},
        Field{"MCharacterTheaterIdBeforeBoss2", &MLimitedQuestStage::mCharacterTheaterIdBeforeBoss2_},
        Field{"Boss2TheaterPlayTiming", &MLimitedQuestStage::boss2TheaterPlayTiming_},
        Field{"MCharacterTheaterIdResult", &MLimitedQuestStage::mCharacterTheaterIdResult_},
        Field{"ResultTheaterPlayTiming", &MLimitedQuestStage::resultTheaterPlayTiming_},
        Field{"ExpCoefficient", &MLimitedQuestStage::expCoefficient_},
        Field{"CoinCoefficient", &MLimitedQuestStage::coinCoefficient_});
}

bool MLimitedQuestStage::get_HasTheaterBeforeAction() { return get_MCharacterTheaterIdBeforeAction() != 0; }
bool MLimitedQuestStage::get_HasTheaterBeforeBoss1() { return get_MCharacterTheaterIdBeforeBoss1() != 0; }
bool MLimitedQuestStage::get_HasTheaterBeforeBoss2() { return get_MCharacterTheaterIdBeforeBoss2() != 0; }
bool MLimitedQuestStage::get_HasTheaterResult() { return get_MCharacterTheaterIdResult() != 0; }
MLimitedQuestStage::IntList* MLimitedQuestStage::get_TheaterIds() {
    return QuestStageMaster::RefillTheaterIds(this, theaterIds);
}

MLimitedQuestStage* MLimitedQuestStage::LoadFromPK(int32_t id) {
    return limitedstages::StageTable::LoadFromPK("id", id);
}

MasterRecordSequence* MLimitedQuestStage::LoadAll(System::String* whereClause) {
    return limitedstages::StageTable::LoadAll(whereClause);
}

System::String* MLimitedQuestStage::ToString() { return limitedstages::StageTable::ToString(this); }

// The optional block ids stay C++ only, as in the interface.
MORVA_BIND(MLimitedQuestStage) {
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
    MORVA_GETTER(FirstClearRewardContent2Type);
    MORVA_GETTER(FirstClearRewardContent2Id);
    MORVA_GETTER(FirstClearRewardContent2Amount);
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
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_FIELD(theaterIds, managed::FieldAttr::Private);
}

}  // namespace Vantor::Model::Orvels
