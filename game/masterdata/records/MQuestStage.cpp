/*
 * Holds one quest stage row and derives from it what callers need: the stage type, the filled
 * block ids and the list of theaters to play. The derivations are written against the stage
 * interface, so they work for any record that implements it, and MQuestStage passes itself in. In
 * the theater and block ids, 0 stands for "none", and texts that are not recognised fall back to a
 * default instead of failing. Each record owns one theater list that is refilled on every request.
 * The bindings at the end expose the interface, its helper and the record, and have to agree with
 * each other.
 */
#include "game/masterdata/records/MQuestStage.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace queststages {
using StageTable = family::Table<MQuestStage>;

// Pairs a stage type with its stored text. The text has to be a literal or something else that
// lives as long as the program, because the lookup map keeps views into it instead of copies.
struct StageTypeText {
    StageType type;
    const char16_t* text;
};
// The single source for both directions: text to type goes through the map built from it, type to
// text scans it directly. A new stage type needs a row here, or it reads and writes as the small
// boss mix.
constexpr StageTypeText kStageTypeTexts[] = {
    {StageType::OnlyTheater, u"only_theater"},    {StageType::OnlyAction, u"only_action"},
    {StageType::MixBossSmall, u"mix_boss_small"}, {StageType::MixBossMedium, u"mix_boss_medium"},
    {StageType::MixBossLarge, u"mix_boss_large"}, {StageType::SecretStory, u"secret_story"},
};

// Built on first use and kept.
const std::unordered_map<std::u16string_view, StageType>& StageTypesByText() {
    // A function-local static is initialised once, even when several threads arrive together. The
    // map is never deleted, so the returned reference stays valid up to program exit, whatever
    // order other statics are destroyed in.
    static const auto* byText = [] {
        auto* map = new std::unordered_map<std::u16string_view, StageType>();
        // emplace keeps the first entry for a key, so if a text were listed twice the earlier row
        // would win.
        for (const StageTypeText& entry : kStageTypeTexts) map->emplace(entry.text, entry.type);
        return map;
    }();
    return *byText;
}

// Only the exact text "FALL" gives BossFall. Null, "fall", "DIE" or an empty text all give
// BossDie.
TheaterPlayTiming TimingOf(System::String* text) {
    return text != nullptr && text->View() == u"FALL" ? TheaterPlayTiming::BossFall : TheaterPlayTiming::BossDie;
}
}  // namespace queststages

// The match is exact and case-sensitive: "mix_boss_large" gives MixBossLarge, while
// "Mix_Boss_Large" is unknown and gives MixBossSmall. A caller cannot tell an unknown text from a
// real "mix_boss_small".
StageType QuestStageType::GetStageType(System::String* text) {
    // Has to come before the lookup, which calls View() on the text.
    if (text == nullptr) return StageType::MixBossSmall;
    const auto& byText = queststages::StageTypesByText();
    const auto found = byText.find(text->View());
    return found != byText.end() ? found->second : StageType::MixBossSmall;
}

// The reverse of GetStageType for the types in the table. A text that was unknown on the way in
// does not survive the round trip: it comes back as "mix_boss_small".
System::String* QuestStageType::GetStageTypeString(StageType type) {
    for (const auto& entry : queststages::kStageTypeTexts)
        if (entry.type == type) return System::String::NewUtf16(entry.text);
    // Reached for a value with no row in the table. It uses the same default as GetStageType, so
    // the two directions agree on it.
    return System::String::NewUtf16(u"mix_boss_small");
}

namespace QuestStageMaster {
// Collects the block ids of the first count slots, in slot order. The count limits the slots
// looked at, not the ids returned: with slots 11, none, 13 and a count of 2 the result is just 11,
// and with a count of 3 it is 11, 13. Each call returns a new list, which may be empty but is not
// null.
IntList* IQuestStageMasterExtention::GetBlockIds(IQuestStageMaster* master, int32_t count) {
    if (master == nullptr) managed::ThrowNew<System::ArgumentNullException>("master");
    // The first id is a plain number and the others are optional, so it is wrapped to let one loop
    // treat all five alike. All five getters run whatever the count is.
    const managed::Nullable<int32_t> slots[] = {
        managed::Nullable<int32_t>(master->get_MQuestBlockId1()),
        master->get_MQuestBlockId2(),
        master->get_MQuestBlockId3(),
        master->get_MQuestBlockId4(),
        master->get_MQuestBlockId5(),
    };
    auto* ids = managed::New<IntList>();
    // Keeps the index inside the five slots: a count of -1 becomes 0 and gives an empty list, a
    // count of 9 becomes 5.
    const int32_t kept = std::clamp(count, 0, 5);
    for (int32_t i = 0; i < kept; ++i) {
        // A slot without a value counts as 0: no block.
        const int32_t id = slots[i].hasValue ? slots[i].value : 0;
        // This also drops a first id of 0, which is wrapped as a present value above. The same id
        // in two slots is kept twice.
        if (id != 0) ids->Add(id);
    }
    return ids;
}

// Fills the caller's list and returns that same list, with the ids in playing order: before the
// action, before boss 1, before boss 2, result. Absent theaters leave no gap, so a position does
// not tell which moment an id belongs to: ids 7, 0, 0, 9 give 7, 9.
IntList* RefillTheaterIds(IQuestStageMaster* stage, IntList* theaterIds) {
    // The list is reused between calls; without this, a second call would append the same ids
    // again.
    theaterIds->Clear();
    // Presence and id are asked of the interface separately, so an implementation has to keep the
    // two consistent.
    if (stage->get_HasTheaterBeforeAction()) theaterIds->Add(stage->get_MCharacterTheaterIdBeforeAction());
    if (stage->get_HasTheaterBeforeBoss1()) theaterIds->Add(stage->get_MCharacterTheaterIdBeforeBoss1());
    if (stage->get_HasTheaterBeforeBoss2()) theaterIds->Add(stage->get_MCharacterTheaterIdBeforeBoss2());
    if (stage->get_HasTheaterResult()) theaterIds->Add(stage->get_MCharacterTheaterIdResult());
    return theaterIds;
}
}  // namespace QuestStageMaster

// Takes the column values in the order in which Fields lists them. The theater list is created
// here, empty, because get_TheaterIds clears and fills it without a null check.
MQuestStage::MQuestStage(int32_t id, int32_t mQuestBlockId1, managed::Nullable<int32_t> mQuestBlockId2,
                         managed::Nullable<int32_t> mQuestBlockId3, managed::Nullable<int32_t> mQuestBlockId4,
                         managed::Nullable<int32_t> mQuestBlockId5, int32_t stageElement, System::String* stageType,
                         int32_t mStageMissionId1, int32_t mStageMissionId2, int32_t mStageMissionId3,
                         System::String* firstClearRewardContent1Type, int32_t firstClearRewardContent1Id,
                         int32_t firstClearRewardContent1Amount, System::String* missionCompleteRewardContentType,
                         int32_t missionCompleteRewardContentId, int32_t missionCompleteRewardAmount,
                         int32_t mQuestEnemyDropContentGroupId, int32_t enemyDropContentMinimumCount,
                         int32_t mSoulPieceDropProbabilityGroupId, int32_t mCharacterTheaterIdBeforeAction,
                         int32_t mCharacterTheaterIdBeforeBoss1, int32_t mCharacterTheaterIdBeforeBoss2,
                         System::String* boss2TheaterPlayTiming, int32_t mCharacterTheaterIdResult,
                         System::String* resultTheaterPlayTiming, int32_t expCoefficient, int32_t coinCoefficient)
    : theaterIds(managed::New<IntList>()),
      id_(id),
      mQuestBlockId1_(mQuestBlockId1),
      mQuestBlockId2_(mQuestBlockId2),
      mQuestBlockId3_(mQuestBlockId3),
      mQuestBlockId4_(mQuestBlockId4),
      mQuestBlockId5_(mQuestBlockId5),
      stageElement_(stageElement),
      stageType_(stageType),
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

// Names each stored column next to its member. theaterIds is left out on purpose of the row's
// shape: it is not a column but is worked out from the four theater ids.
auto MQuestStage::Fields() {
    using family::Field;
    // The entries follow the constructor's parameter order; many neighbours share the type
    // int32_t, so a swap between them would still compile.
    return std::make_tuple(
        Field{"Id", &MQuestStage::id_}, Field{"MQuestBlockId1", &MQuestStage::mQuestBlockId1_},
        Field{"MQuestBlockId2", &MQuestStage::mQuestBlockId2_}, Field{"MQuestBlockId3", &MQuestStage::mQuestBlockId3_},
        Field{"MQuestBlockId4", &MQuestStage::mQuestBlockId4_}, Field{"MQuestBlockId5", &MQuestStage::mQuestBlockId5_},
        Field{"StageElement", &MQuestStage::stageElement_}, Field{"StageType", &MQuestStage::stageType_},
        Field{"MStageMissionId1", &MQuestStage::mStageMissionId1_},
        Field{"MStageMissionId2", &MQuestStage::mStageMissionId2_},
        Field{"MStageMissionId3", &MQuestStage::mStageMissionId3_},
        Field{"FirstClearRewardContent1Type", &MQuestStage::firstClearRewardContent1Type_},
        Field{"FirstClearRewardContent1Id", &MQuestStage::firstClearRewardContent1Id_},
        Field{"FirstClearRewardContent1Amount", &MQuestStage::firstClearRewardContent1Amount_},
        Field{"MissionCompleteRewardContentType", &MQuestStage::missionCompleteRewardContentType_},
        Field{"MissionCompleteRewardContentId", &MQuestStage::missionCompleteRewardContentId_},
        Field{"MissionCompleteRewardAmount", &MQuestStage::missionCompleteRewardAmount_},
        Field{"MQuestEnemyDropContentGroupId", &MQuestStage::mQuestEnemyDropContentGroupId_},
        Field{"EnemyDropContentMinimumCount", &MQuestStage::enemyDropContentMinimumCount_},
        Field{"MSoulPieceDropProbabilityGroupId", &MQuestStage::mSoulPieceDropProbabilityGroupId_},
        Field{"MCharacterTheaterIdBeforeAction", &MQuestStage::mCharacterTheaterIdBeforeAction_},
        Field{"MCharacterTheaterIdBeforeBoss1", &MQuestStage::mCharacterTheaterIdBeforeBoss1_},
        Field{"MCharacterTheaterIdBeforeBoss2", &MQuestStage::mCharacterTheaterIdBeforeBoss2_},
        Field{"Boss2TheaterPlayTiming", &MQuestStage::boss2TheaterPlayTiming_},
        Field{"MCharacterTheaterIdResult", &MQuestStage::mCharacterTheaterIdResult_},
        Field{"ResultTheaterPlayTiming", &MQuestStage::resultTheaterPlayTiming_},
        Field{"ExpCoefficient", &MQuestStage::expCoefficient_},
        Field{"CoinCoefficient", &MQuestStage::coinCoefficient_});
}

// Through the virtual ids, so a record that reads its ids another way answers by them.
bool MQuestStage::get_HasTheaterBeforeAction() { return get_MCharacterTheaterIdBeforeAction() != 0; }
// Any id other than 0 counts as a theater, negative ones included.
bool MQuestStage::get_HasTheaterBeforeBoss1() { return get_MCharacterTheaterIdBeforeBoss1() != 0; }
bool MQuestStage::get_HasTheaterBeforeBoss2() { return get_MCharacterTheaterIdBeforeBoss2() != 0; }
bool MQuestStage::get_HasTheaterResult() { return get_MCharacterTheaterIdResult() != 0; }

// Reads the stored text directly and not through its getter, unlike the presence checks above. A
// missing timing text reads as BossDie.
TheaterPlayTiming MQuestStage::get_TheaterPlayTimingBoss2() { return queststages::TimingOf(boss2TheaterPlayTiming_); }
TheaterPlayTiming MQuestStage::get_TheaterPlayTimingResult() { return queststages::TimingOf(resultTheaterPlayTiming_); }

// Returns the record's own list, not a copy. A later call clears and refills the list an earlier
// caller still holds, so copy it to keep it, and do not call this again while walking the result.
// Changes made to it by a caller are lost on the next call.
MQuestStage::IntList* MQuestStage::get_TheaterIds() { return QuestStageMaster::RefillTheaterIds(this, theaterIds); }

// The first argument names the key column, the second gives the value to look for.
MQuestStage* MQuestStage::LoadFromPK(int32_t id) { return queststages::StageTable::LoadFromPK("id", id); }

MasterRecordSequence* MQuestStage::LoadAll(System::String* whereClause) {
    return queststages::StageTable::LoadAll(whereClause);
}

System::String* MQuestStage::ToString() { return queststages::StageTable::ToString(this); }

// The names given to Params are the argument names the binding registers; keep them equal to those
// in the declarations.
MORVA_BIND(QuestStageType) {
    MORVA_METHOD(GetStageType).Params("text");
    MORVA_METHOD(GetStageTypeString).Params("type");
}

// The optional block ids stay C++ only: the binding boxes no optional value.
MORVA_BIND(QuestStageMaster::IQuestStageMaster) {
    MORVA_GETTER(Id);
    MORVA_GETTER(ExpCoefficient);
    MORVA_GETTER(CoinCoefficient);
    // The first block id can be bound here because it is a plain number, unlike the other four.
    MORVA_GETTER(MQuestBlockId1);
    MORVA_GETTER(MStageMissionId1);
    MORVA_GETTER(MStageMissionId2);
    MORVA_GETTER(MStageMissionId3);
    MORVA_GETTER(HasTheaterBeforeAction);
    MORVA_GETTER(MCharacterTheaterIdBeforeAction);
    MORVA_GETTER(HasTheaterBeforeBoss1);
    MORVA_GETTER(MCharacterTheaterIdBeforeBoss1);
    MORVA_GETTER(HasTheaterBeforeBoss2);
    MORVA_GETTER(MCharacterTheaterIdBeforeBoss2);
    MORVA_GETTER(HasTheaterResult);
    MORVA_GETTER(MCharacterTheaterIdResult);
    // Hands bound callers the same shared list as in C++, with the same refill on each read.
    MORVA_GETTER(TheaterIds);
    MORVA_GETTER(Boss2TheaterPlayTiming);
    MORVA_GETTER(ResultTheaterPlayTiming);
}

// Through this method bound callers can still reach all five block ids, as a plain list from which
// the empty slots are already removed.
MORVA_BIND(QuestStageMaster::IQuestStageMasterExtention) { MORVA_METHOD(GetBlockIds).Params("master, count"); }

// The optional block ids stay C++ only, as in the interface.
MORVA_BIND(MQuestStage) {
    // Marks the getters that are also bound on the interface above; those without it belong to the
    // record alone. The two sets match now, so a getter added to the interface binding belongs
    // here with this mark too.
    constexpr auto kVirtual = managed::MethodAttr::Public | managed::MethodAttr::Virtual;
    b.Interface<QuestStageMaster::IQuestStageMaster>();
    MORVA_GETTER(Id, kVirtual);
    MORVA_GETTER(MQuestBlockId1, kVirtual);
    MORVA_GETTER(StageElement);
    MORVA_GETTER(StageType);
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
    // The decoded timings are not part of the interface binding: a caller that holds only the
    // interface gets the raw texts from Boss2TheaterPlayTiming and ResultTheaterPlayTiming.
    MORVA_GETTER(TheaterPlayTimingBoss2);
    MORVA_GETTER(TheaterPlayTimingResult);
    MORVA_GETTER(TheaterIds, kVirtual);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    // The list behind TheaterIds, bound as a private field.
    MORVA_FIELD(theaterIds, managed::FieldAttr::Private);
}

}  // namespace Vantor::Model::Orvels
