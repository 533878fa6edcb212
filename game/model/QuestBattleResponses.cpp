/*
 * Builds the three battle answers from JSON readers and binds their types. Each CreateFromJson
 * wraps its reader so that null raises first, then reads plain values with a fallback, insists on
 * certain nested objects through RequiredJsonReader and hands nested models to their own parsers.
 * Entries of the finish answer go through small local readers that return structs by value. A
 * response is returned only after all its keys are read, so an exception part-way leaves the
 * caller without a half-filled object. The finish parse also consults the main-quest table for its
 * stage number texts.
 */
#include "game/model/QuestBattleResponses.h"

#include <string>

#include "game/api/JsonReader.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RequiredJson.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;
using Finish = QuestBattleFinishResponse;

// The readers take managed strings while the key constants are C strings. Besides keys it also
// makes the fallback value "item" for a reward's kind.
System::String* BattleAnswerKey(const char* key) { return System::String::New(key); }

// An entry that holds only an amount of 5 becomes kind "item", id -1, amount 5, which the result
// model later maps to Item. The struct's own default is a null kind, and that would map to
// Character, so the fallback here matters.
Finish::Reward ReadFinishReward(JsonReader* json) {
    Finish::Reward reward;
    reward.ContentType =
        json->GetValue<System::String*>(BattleAnswerKey(Finish::RewardContentTypeKey), BattleAnswerKey("item"));
    reward.ContentId = json->GetValue<int32_t>(BattleAnswerKey(Finish::RewardContentIdKey), -1);
    reward.Amount = json->GetValue<int32_t>(BattleAnswerKey(Finish::RewardAmountKey), 0);
    return reward;
}

Finish::RewardList* ReadFinishRewards(JsonReader* json, const char* key) {
    auto* entries = json->GetJsonReaderList(BattleAnswerKey(key));
    // The count only reserves room: the list starts empty and grows by Add, unlike a managed
    // array, which has its length at once and is filled by index.
    auto* rewards = managed::New<Finish::RewardList>(entries->Count());
    for (int32_t i = 0; i < entries->Count(); ++i) rewards->Add(ReadFinishReward((*entries)[i]));
    return rewards;
}

Finish::CharacterResult ReadFinishCharacterResult(JsonReader* json) {
    Finish::CharacterResult result;
    result.CharacterId = json->GetInt(BattleAnswerKey(Finish::CharacterIdKey), 0);
    result.MCharacterId = json->GetInt(BattleAnswerKey(Finish::MCharacterIdKey), 0);
    // A missing "before" or "after" object raises instead of passing as zeros. Inside an object
    // that is present, a missing level or exp still falls back to 0.
    JsonReader* before = RequiredJsonReader(json, Finish::BeforeKey);
    result.Before.Level = before->GetInt(BattleAnswerKey(Finish::BeforeLevelKey), 0);
    result.Before.Exp = before->GetInt(BattleAnswerKey(Finish::ExpKey), 0);
    JsonReader* after = RequiredJsonReader(json, Finish::AfterKey);
    result.After.Level = after->GetInt(BattleAnswerKey(Finish::AfterLevelKey), 0);
    result.After.Exp = after->GetInt(BattleAnswerKey(Finish::ExpKey), 0);
    return result;
}

Finish::StageMission ReadFinishStageMission(JsonReader* json) {
    Finish::StageMission mission;
    mission.MStageMissionId = json->GetValue<int32_t>(BattleAnswerKey(Finish::StageMissionMStageMissionIdKey), 0);
    mission.HasCleared = json->GetValue<bool>(BattleAnswerKey(Finish::StageMissionHasClearedKey), false);
    mission.HasClearedFirst = json->GetValue<bool>(BattleAnswerKey(Finish::StageMissionHasClearedFirstKey), false);
    // The reward is optional, so this uses GetJsonReader and tests for null. Without the object
    // the Nullable keeps no value, and the result model then leaves its reward pointer null.
    if (JsonReader* reward = json->GetJsonReader(BattleAnswerKey(Finish::StageMissionRewardKey)))
        mission.Reward = ReadFinishReward(reward);
    return mission;
}
}  // namespace

// Works in two stages: the drop readers parse first, then the response is made and filled. A
// failure among the drops therefore ends the call before a response exists.
QuestBattlePlayResponse* QuestBattlePlayResponse::CreateFromJson(JsonReader* reader) {
    managed::Ptr<JsonReader> json(reader);  // null raises, as a managed caller would see it
    // The drop readers parse the whole answer's own text, so they take the outer reader.
    auto* boxes = managed::New<PreDroppedBoxesResponse>(json);
    auto* enemyDrops = managed::New<PreEnemyDroppedContentsResponse>(json);
    auto* soulpieces = managed::New<PreDroppedSoulpiecesResponse>(json);

    auto* response = managed::New<QuestBattlePlayResponse>();
    response->player_ = PlayerModel::CreateFromJson(RequiredJsonReader(json, PlayerKey));
    response->playLogId_ = json->GetInt(BattleAnswerKey(PlayLogIdKey), 0);
    response->questId_ = json->GetInt(BattleAnswerKey(QuestIdKey), 0);
    response->stageId_ = json->GetInt(BattleAnswerKey(StageIdKey), 0);
    auto* characters = json->GetJsonReaderList(BattleAnswerKey(CharactersKey));
    // The array gets its length from the answer, and each character keeps the position the server
    // gave it.
    response->playerCharacters_ = CharacterArray::New(characters->Count());
    for (int32_t i = 0; i < characters->Count(); ++i)
        (*response->playerCharacters_)[i] = CharacterModel::CreateFromJson((*characters)[i]);
    // GetJsonReader is used here and not RequiredJsonReader, so this step does not itself insist
    // that a friend is present; ParseForQuest receives whatever reader was found.
    response->followingFriend_ =
        MainQuestFriendsFollowingModel::ParseForQuest(json->GetJsonReader(BattleAnswerKey(FollowingFriendKey)));
    // Only the parsed drops are taken over; the three temporary reader objects are not kept in the
    // response.
    response->preDroppedBoxes_ = boxes->get_PreDroppedBoxes();
    response->preEnemyDroppedContents_ = enemyDrops->get_PreEnemyDroppedContents();
    response->preDroppedSoulpieces_ = soulpieces->get_PreDroppedSoulpieces();
    response->useBuffItems_ = json->GetIntList(BattleAnswerKey(UseBuffItemsKey));
    // The answer sends an object and the response keeps a single flag from it. Without the object
    // the parse raises, while an object without "enabled" reads as false.
    response->useExpUpItem_ = RequiredJsonReader(json, UseExpUpItemKey)->GetBool(BattleAnswerKey("enabled"), false);
    response->hasClearedAnyLevel_ = json->GetBool(BattleAnswerKey(HasClearedAnyLevelKey), false);
    response->canUseExCount_ = json->GetInt(BattleAnswerKey(CanUseExCountKey), 0);
    // The fallbacks 1, 100 and 100 repeat the member initialisers in the class. Change both places
    // together, or a fresh response and one parsed without these keys will differ.
    response->defaultAutoModeUse_ = json->GetInt(BattleAnswerKey(DefaultAutoModeUseKey), 1);
    response->playerAttackDamageRate_ = json->GetInt(BattleAnswerKey(PlayerAttackDamageRateKey), 100);
    response->enemyAttackDamageRate_ = json->GetInt(BattleAnswerKey(EnemyAttackDamageRateKey), 100);
    return response;
}

// Section 3, area 2 and stage 5 give "3-2-5", with no padding of the numbers. The finish parse
// below and the result model's getters share this method, so a change of format reaches both.
System::String* QuestBattleFinishResponse::StageNumberText(int32_t questId) {
    Orvels::MMainQuest* quest = Orvels::MMainQuest::LoadFromPK(questId);
    if (quest == nullptr) return System::String::Empty();
    return System::String::New(std::to_string(quest->get_MMainQuestSectionId()) + "-" +
                               std::to_string(quest->get_AreaNumber()) + "-" +
                               std::to_string(quest->get_StageNumber()));
}

// Most keys could be read in another order, but two places depend on it: the quest ids must be
// stored before the stage number texts are made, and the effect rows' scope must be open before
// the teams are parsed.
QuestBattleFinishResponse* QuestBattleFinishResponse::CreateFromJson(JsonReader* reader) {
    managed::Ptr<JsonReader> json(reader);  // null raises, as a managed caller would see it
    auto* response = managed::New<QuestBattleFinishResponse>();
    response->questId_ = json->GetInt(BattleAnswerKey(QuestIdKey), 0);
    response->totalExp_ = json->GetInt(BattleAnswerKey(TotalExpKey), 0);
    response->totalCoins_ = json->GetInt(BattleAnswerKey(TotalCoinsKey), 0);
    response->sentCoins_ = json->GetInt(BattleAnswerKey(SentCoinsKey), 0);
    response->isFirstClear_ = json->GetBool(BattleAnswerKey(IsFirstClearKey), false);
    JsonReader* clearTime = RequiredJsonReader(json, ClearTimeKey);
    // The server's number is divided into seconds, so 83500 becomes 83.5; the float divisor keeps
    // the fraction. Code that reads the clear time later must not divide again.
    response->clearTime_.Time = clearTime->GetFloat(BattleAnswerKey(TimeKey), 0) / 1000.0f;
    response->clearTime_.IsNewRecord = clearTime->GetBool(BattleAnswerKey(IsNewRecordKey), false);

    auto* results = json->GetJsonReaderList(BattleAnswerKey(CharacterResultKey));
    response->characterResults_ = managed::New<CharacterResultList>();
    for (int32_t i = 0; i < results->Count(); ++i)
        response->characterResults_->Add(ReadFinishCharacterResult((*results)[i]));
    response->rewards_ = ReadFinishRewards(json, RewardsKey);
    response->requestTime_ = json->GetInt(BattleAnswerKey(RequestTimeKey), 0);

    // The presence of the key is recorded separately because the list is built either way. From
    // the list alone, one sent empty could not be told from one not sent.
    response->HasCharacters = json->HasField(BattleAnswerKey(CharactersKey));
    auto* characters = json->GetJsonReaderList(BattleAnswerKey(CharactersKey));
    response->characters_ = managed::New<CharacterList>();
    for (int32_t i = 0; i < characters->Count(); ++i)
        response->characters_->Add(CharacterModel::CreateFromJson((*characters)[i]));
    response->HasTeams = json->HasField(BattleAnswerKey(TeamsKey));
    auto* teams = json->GetJsonReaderList(BattleAnswerKey(TeamsKey));
    auto* teamList = managed::New<TeamList>(teams->Count());
    // The scope object lasts until the function returns, so it has to be declared before the loop
    // and under a name; an unnamed temporary would end at once.
    Orvels::MTeamEffect::RowsScope effectRows;  // one reading of the effect table for all the teams
    // Each team also receives its position, counted from 0, so skipping or sorting entries here
    // would change what TeamModel is told.
    for (int32_t i = 0; i < teams->Count(); ++i) teamList->Add(TeamModel::CreateFromJson((*teams)[i], i));
    response->teams_ = teamList;

    auto* missions = json->GetJsonReaderList(BattleAnswerKey(StageMissionsKey));
    response->stageMissions_ = managed::New<StageMissionList>();
    for (int32_t i = 0; i < missions->Count(); ++i)
        response->stageMissions_->Add(ReadFinishStageMission((*missions)[i]));
    // This is the "level" of the whole answer. The same key text inside "before" and "after" is
    // read through those objects' own readers.
    response->level_ = json->GetValue<int32_t>(BattleAnswerKey(LevelKey), 0);
    response->player_ = PlayerModel::CreateFromJson(RequiredJsonReader(json, PlayerKey));
    response->nextQuestId_ = json->GetValue<int32_t>(BattleAnswerKey(NextQuestIdKey), 0);
    response->prevQuestId_ = json->GetValue<int32_t>(BattleAnswerKey(PrevQuestIdKey), 0);
    // The texts are made once from the ids stored above, so a later set_QuestId does not refresh
    // them. Nothing is caught here: an exception from a lookup ends the parse, whereas the result
    // model's getters log it and give an empty text.
    response->prevStageNumber_ = StageNumberText(response->prevQuestId_);
    response->stageNumber_ = StageNumberText(response->questId_);
    response->nextStageNumber_ = StageNumberText(response->nextQuestId_);

    response->HasItems = json->HasField(BattleAnswerKey(ItemsKey));
    auto* items = json->GetJsonReaderList(BattleAnswerKey(ItemsKey));
    auto* itemList = managed::New<ItemList>(items->Count());
    for (int32_t i = 0; i < items->Count(); ++i) itemList->Add(BaseItemModel::CreateFromJson((*items)[i]));
    response->items_ = itemList;
    response->firstClearRewards_ = ReadFinishRewards(json, FirstClearRewardsKey);
    response->firstLvMaxCharacterIds_ = json->GetIntList(BattleAnswerKey(FirstLvMaxCharaRewardsKey));
    response->clear_ = json->GetValue<bool>(BattleAnswerKey(ClearKey), false);
    // The result model's Create uses this id to find the stage row that holds the mission-complete
    // reward.
    response->questStageId_ = json->GetInt(BattleAnswerKey(QuestStageIdKey), 0);
    return response;
}

// Besides the player nothing is read, so other keys in the answer are ignored.
QuestBattleContinueResponse* QuestBattleContinueResponse::CreateFromJson(JsonReader* reader) {
    managed::Ptr<JsonReader> json(reader);  // null raises, as a managed caller would see it
    auto* response = managed::New<QuestBattleContinueResponse>();
    response->player_ = PlayerModel::CreateFromJson(RequiredJsonReader(json, PlayerKey));
    return response;
}

MORVA_BIND(QuestBattlePlayResponse) {
    MORVA_METHOD(CreateFromJson).Params("json");
    MORVA_PROPERTY(Player);
    MORVA_PROPERTY(PlayLogId);
    MORVA_PROPERTY(QuestId);
    MORVA_PROPERTY(StageId);
    MORVA_PROPERTY(PlayerCharacters);
    MORVA_PROPERTY(FollowingFriend);
    MORVA_PROPERTY(PreDroppedBoxes);
    MORVA_PROPERTY(PreEnemyDroppedContents);
    MORVA_PROPERTY(PreDroppedSoulpieces);
    MORVA_PROPERTY(UseBuffItems);
    MORVA_PROPERTY(UseExpUpItem);
    MORVA_PROPERTY(HasClearedAnyLevel);
    MORVA_PROPERTY(CanUseExCount);
    MORVA_PROPERTY(DefaultAutoModeUse);
    MORVA_PROPERTY(PlayerAttackDamageRate);
    MORVA_PROPERTY(EnemyAttackDamageRate);
}

// The value types are bound by field, since they have public members and no accessors.
MORVA_BIND(QuestBattleFinishResponse::ClearTimeResult) {
    MORVA_FIELD(Time);
    MORVA_FIELD(IsNewRecord);
}
MORVA_BIND(QuestBattleFinishResponse::Before) {
    MORVA_FIELD(Level);
    MORVA_FIELD(Exp);
}
MORVA_BIND(QuestBattleFinishResponse::After) {
    MORVA_FIELD(Level);
    MORVA_FIELD(Exp);
}
MORVA_BIND(QuestBattleFinishResponse::CharacterResult) {
    MORVA_FIELD(CharacterId);
    MORVA_FIELD(MCharacterId);
    MORVA_FIELD(Before);
    MORVA_FIELD(After);
}
MORVA_BIND(QuestBattleFinishResponse::Reward) {
    // The content type is a managed string pointer inside a value type. The value types bound
    // above hold only numbers, flags and structs of these, and do not make this call.
    b.HoldsReferences();
    MORVA_FIELD(ContentType);
    MORVA_FIELD(ContentId);
    MORVA_FIELD(Amount);
}
MORVA_BIND(QuestBattleFinishResponse::StageMission) {
    // The string sits one level deeper here, in the optional reward, so the mission holds a
    // reference although its other members are plain values.
    b.HoldsReferences();
    MORVA_FIELD(MStageMissionId);
    MORVA_FIELD(HasCleared);
    MORVA_FIELD(HasClearedFirst);
}

// StageNumberText is bound beside the parser because it is static and works from an id alone,
// without a finish answer.
MORVA_BIND(QuestBattleFinishResponse) {
    MORVA_METHOD(CreateFromJson).Params("json");
    MORVA_METHOD(StageNumberText).Params("questId");
    MORVA_PROPERTY(QuestId);
    MORVA_PROPERTY(TotalExp);
    MORVA_PROPERTY(TotalCoins);
    MORVA_PROPERTY(SentCoins);
    MORVA_PROPERTY(IsFirstClear);
    MORVA_PROPERTY(ClearTime);
    MORVA_PROPERTY(CharacterResults);
    MORVA_PROPERTY(Rewards);
    MORVA_PROPERTY(RequestTime);
    MORVA_PROPERTY(Characters);
    MORVA_PROPERTY(Teams);
    MORVA_PROPERTY(StageMissions);
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(Player);
    MORVA_PROPERTY(NextQuestId);
    MORVA_PROPERTY(PrevQuestId);
    MORVA_PROPERTY(PrevStageNumber);
    MORVA_PROPERTY(StageNumber);
    MORVA_PROPERTY(NextStageNumber);
    MORVA_PROPERTY(Items);
    MORVA_PROPERTY(FirstClearRewards);
    MORVA_PROPERTY(FirstLvMaxCharacterIds);
    MORVA_PROPERTY(Clear);
    MORVA_PROPERTY(QuestStageId);
}

MORVA_BIND(QuestBattleContinueResponse) {
    MORVA_METHOD(CreateFromJson).Params("json");
    MORVA_PROPERTY(Player);
}

}  // namespace Vantor::Model
