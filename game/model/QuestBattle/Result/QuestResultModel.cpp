/*
 * Turns a parsed finish answer into the objects the result screen reads, and binds those types by
 * name. Create does the copying: value entries in the answer's lists become separate reference
 * objects in fixed-length arrays, with small helpers for rewards and level pairs. Reward kinds
 * arrive as text and become enum values through Reward::GetContentType. The stage texts are not
 * copied; their getters go through Derived, which looks them up again from the ids that Create
 * stored.
 */
#include "game/model/QuestBattle/Result/QuestResultModel.h"

#include <string>
#include <string_view>

#include "framework/core/logging/Logger.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model::QuestBattle::Result {
namespace {
using Finish = QuestBattleFinishResponse;

// Inside this namespace plain Reward is the reference class, so the answer's struct has to be
// written Finish::Reward.
Reward* QuestResultReward(const Finish::Reward& answer) {
    auto* reward = managed::New<Reward>();
    reward->set_ContentType(Reward::GetContentType(answer.ContentType));
    reward->set_ContentId(answer.ContentId);
    reward->set_Amount(answer.Amount);
    return reward;
}

// The array has its full length from the start, so entries are stored by index. An empty list
// gives an array of length 0, not null.
QuestResultModel::RewardArray* QuestResultRewards(Finish::RewardList* answer) {
    auto* rewards = QuestResultModel::RewardArray::New(answer->Count());
    for (int32_t i = 0; i < answer->Count(); ++i) (*rewards)[i] = QuestResultReward(answer->get_Item(i));
    return rewards;
}

// Takes two plain numbers because the answer's Before and After are different struct types with
// the same fields; one helper then serves both.
LevelExpPair* QuestLevelExpPair(int32_t level, int32_t exp) {
    auto* pair = managed::New<LevelExpPair>();
    pair->set_Level(level);
    pair->set_Exp(exp);
    return pair;
}
}  // namespace

RewardContentType Reward::GetContentType(System::String* contentType) {
    struct Entry {
        std::string_view text;
        RewardContentType kind;
    };
    static constexpr Entry kTable[] = {{"character", RewardContentType::Character},
                                       {"item", RewardContentType::Item},
                                       {"coin", RewardContentType::Coin},
                                       {"friend_point", RewardContentType::FriendPoint},
                                       {"common_gold", RewardContentType::CommonGold},
                                       {"ap", RewardContentType::AP}};
    // Must come before ToUTF8, which would otherwise be called through a null pointer. A reward
    // struct that was never filled has a null kind, whereas the parser passes "item" as its
    // fallback.
    if (contentType == nullptr) return RewardContentType::Character;
    const std::string text = contentType->ToUTF8();
    // Stops at the first equal text: "coin" fails against two entries and returns Coin at the
    // third, while "Coin" matches none and reaches the fallback below.
    for (const Entry& entry : kTable) {
        if (entry.text == text) return entry.kind;
    }
    return RewardContentType::Character;
}

QuestResultModel::QuestResultModel() : logger_(Pinwale::Logger::Get<QuestResultModel>()) {}

// Reads the answer without changing it. The player, characters, teams and items stay behind in the
// answer, as do its ready-made stage number texts.
QuestResultModel* QuestResultModel::Create(Finish* finish) {
    auto* model = managed::New<QuestResultModel>();
    model->questId_ = finish->get_QuestId();
    model->totalExp_ = finish->get_TotalExp();
    model->totalCoin_ = finish->get_TotalCoins();
    model->sentCoin_ = finish->get_SentCoins();
    model->isFirstClear_ = finish->get_IsFirstClear();
    model->clearTime_ = managed::New<Result::ClearTime>();
    model->clearTime_->set_Time(finish->get_ClearTime().Time);
    model->clearTime_->set_IsNewRecord(finish->get_ClearTime().IsNewRecord);

    Finish::CharacterResultList* characters = finish->get_CharacterResults();
    model->characterResults_ = CharacterResultArray::New(characters->Count());
    for (int32_t i = 0; i < characters->Count(); ++i) {
        const Finish::CharacterResult answer = characters->get_Item(i);
        auto* result = managed::New<CharacterResult>();
        result->set_CharacterId(answer.CharacterId);
        result->set_MCharacterId(answer.MCharacterId);
        result->set_Before(QuestLevelExpPair(answer.Before.Level, answer.Before.Exp));
        result->set_After(QuestLevelExpPair(answer.After.Level, answer.After.Exp));
        (*model->characterResults_)[i] = result;
    }
    Finish::StageMissionList* missions = finish->get_StageMissions();
    model->stageMissions_ = StageMissionArray::New(missions->Count());
    for (int32_t i = 0; i < missions->Count(); ++i) {
        const Finish::StageMission answer = missions->get_Item(i);
        auto* mission = managed::New<StageMission>();
        mission->set_MStageMissionId(answer.MStageMissionId);
        mission->set_HasCleared(answer.HasCleared);
        mission->set_HasClearedFirst(answer.HasClearedFirst);
        // A mission without a reward keeps the null that StageMission starts with, so a reader of
        // get_Reward has to allow for null.
        if (answer.Reward.get_HasValue()) mission->set_Reward(QuestResultReward(answer.Reward.get_Value()));
        (*model->stageMissions_)[i] = mission;
    }
    model->rewards_ = QuestResultRewards(finish->get_Rewards());
    model->level_ = finish->get_Level();
    model->nextQuestId_ = finish->get_NextQuestId();
    model->prevQuestId_ = finish->get_PrevQuestId();
    model->firstClearRewards_ = QuestResultRewards(finish->get_FirstClearRewards());
    // Stores the answer's own list pointer, unlike the rewards, which are rebuilt: a change made
    // through either object shows in both.
    model->firstLvMaxCharacterIds_ = finish->get_FirstLvMaxCharacterIds();
    // The stage id serves this lookup and is not kept in the model. Without a row completeReward_
    // stays null. With one it is filled whether or not the missions were cleared, so a non-null
    // reward does not mean they were.
    if (Orvels::MQuestStage* stage = Orvels::MQuestStage::LoadFromPK(finish->get_QuestStageId())) {
        auto* reward = managed::New<Reward>();
        reward->set_ContentType(Reward::GetContentType(stage->get_MissionCompleteRewardContentType()));
        reward->set_ContentId(stage->get_MissionCompleteRewardContentId());
        reward->set_Amount(stage->get_MissionCompleteRewardAmount());
        model->completeReward_ = reward;
    }
    model->clear_ = finish->get_Clear();
    return model;
}

// Keeps a failed lookup from raising out of the text getters. The template can be defined here
// because the getters that use it are in this file.
template <class Lookup>
System::String* QuestResultModel::Derived(Lookup lookup) {
    System::String* text = System::String::Empty();
    // The lambda sets text by reference, and only when the lookup finishes.
    System::Exception* e = managed::CatchManaged([&] { text = lookup(); });
    if (e == nullptr) return text;
    // An exception may carry no message. The check then logs the class name alone, as in
    // "Exception [System.Exception] " with nothing after it.
    System::String* message = e->get_Message();
    logger_->Fatal(System::String::New("Exception [" + e->GetClass()->GetFullName() + "] " +
                                       (message != nullptr ? message->ToUTF8() : std::string())));
    return System::String::Empty();
}

System::String* QuestResultModel::get_StageNumber() {
    return Derived([this] { return Finish::StageNumberText(questId_); });
}

System::String* QuestResultModel::get_NextStageNumber() {
    return Derived([this] { return Finish::StageNumberText(nextQuestId_); });
}

System::String* QuestResultModel::get_PrevStageNumber() {
    return Derived([this] { return Finish::StageNumberText(prevQuestId_); });
}

System::String* QuestResultModel::get_StageName() {
    // A missing row and a row with a null title both give the empty text without a log line; only
    // an exception reaches the logger.
    return Derived([this] {
        Orvels::MMainQuest* quest = Orvels::MMainQuest::LoadFromPK(questId_);
        System::String* title = quest != nullptr ? quest->get_Title() : nullptr;
        return title != nullptr ? title : System::String::Empty();
    });
}

MORVA_BIND(ClearTime) {
    MORVA_PROPERTY(Time);
    MORVA_PROPERTY(IsNewRecord);
}

MORVA_BIND(LevelExpPair) {
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(Exp);
}

MORVA_BIND(CharacterResult) {
    MORVA_PROPERTY(CharacterId);
    MORVA_PROPERTY(MCharacterId);
    MORVA_PROPERTY(Before);
    MORVA_PROPERTY(After);
}

MORVA_BIND(Reward) {
    MORVA_METHOD(GetContentType).Params("contentType");
    MORVA_PROPERTY(ContentType);
    MORVA_PROPERTY(ContentId);
    MORVA_PROPERTY(Amount);
}

MORVA_BIND(StageMission) {
    MORVA_PROPERTY(MStageMissionId);
    MORVA_PROPERTY(HasCleared);
    MORVA_PROPERTY(HasClearedFirst);
    MORVA_PROPERTY(Reward);
}

MORVA_BIND(QuestResultModel) {
    MORVA_METHOD(Create).Params("finish");
    // These four have no setter in the class, hence the getter entries; the names below them have
    // both a getter and a setter.
    MORVA_GETTER(StageNumber);
    MORVA_GETTER(NextStageNumber);
    MORVA_GETTER(PrevStageNumber);
    MORVA_GETTER(StageName);
    MORVA_PROPERTY(QuestId);
    MORVA_PROPERTY(TotalExp);
    MORVA_PROPERTY(TotalCoin);
    MORVA_PROPERTY(SentCoin);
    MORVA_PROPERTY(IsFirstClear);
    MORVA_PROPERTY(ClearTime);
    MORVA_PROPERTY(CharacterResults);
    MORVA_PROPERTY(StageMissions);
    MORVA_PROPERTY(Rewards);
    MORVA_PROPERTY(RequestTime);
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(NextQuestId);
    MORVA_PROPERTY(PrevQuestId);
    MORVA_PROPERTY(FirstClearRewards);
    MORVA_PROPERTY(FirstLvMaxCharacterIds);
    MORVA_PROPERTY(CompleteReward);
    MORVA_PROPERTY(Clear);
}

}  // namespace Vantor::Model::QuestBattle::Result
