/*
 * Declares plain mutable holders for one quest's outcome and the class that gathers them.
 * QuestResultModel points to the clear time, the character results, the missions and the rewards;
 * a character result points to two level pairs and a mission to its own reward. Create normally
 * fills the whole graph, and the setters store what they are given without checks. The stage texts
 * have no fields of their own: they follow from the quest ids, so setting an id is enough to
 * change them.
 */
#pragma once
// The quest result screen's view of a finish answer: reference records with typed reward kinds, and
// the stage number texts and stage name read from the master data on every read (a failed lookup is
// logged and reads as empty).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}
namespace Pinwale {
class ILogger;
}
namespace Vantor::Model {
class QuestBattleFinishResponse;
// The fixed underlying type lets the enum be declared here without its values and still be
// returned and stored by value below.
enum class RewardContentType : int32_t;
}  // namespace Vantor::Model

namespace Vantor::Model::QuestBattle::Result {

// The time is in seconds: the answer's parser has already divided the received number by 1000
// before Create copies it.
class ClearTime : public System::Object {
    MORVA_CLASS("Vantor.Model.QuestBattle.Result", ClearTime, System::Object)
  public:
    float get_Time() const { return time_; }
    void set_Time(float value) { time_ = value; }
    bool get_IsNewRecord() const { return isNewRecord_; }
    void set_IsNewRecord(bool value) { isNewRecord_ = value; }

  private:
    float time_ = 0;
    bool isNewRecord_ = false;
};

// One shape for both ends of a character's growth. No difference is stored, so a gain has to be
// worked out from the two pairs, and a level change has to be considered along with Exp.
class LevelExpPair : public System::Object {
    MORVA_CLASS("Vantor.Model.QuestBattle.Result", LevelExpPair, System::Object)
  public:
    int32_t get_Level() const { return level_; }
    void set_Level(int32_t value) { level_ = value; }
    int32_t get_Exp() const { return exp_; }
    void set_Exp(int32_t value) { exp_ = value; }

  private:
    int32_t level_ = 0;
    int32_t exp_ = 0;
};

// Create sets both pairs for each entry, because the parser refuses a character result that lacks
// either object. An instance made in another way has null pairs until the setters are called.
class CharacterResult : public System::Object {
    MORVA_CLASS("Vantor.Model.QuestBattle.Result", CharacterResult, System::Object)
  public:
    int32_t get_CharacterId() const { return characterId_; }
    void set_CharacterId(int32_t value) { characterId_ = value; }
    int32_t get_MCharacterId() const { return mCharacterId_; }
    void set_MCharacterId(int32_t value) { mCharacterId_ = value; }
    LevelExpPair* get_Before() const { return before_; }
    void set_Before(LevelExpPair* value) { before_ = value; }
    LevelExpPair* get_After() const { return after_; }
    void set_After(LevelExpPair* value) { after_ = value; }

  private:
    int32_t characterId_ = 0;
    int32_t mCharacterId_ = 0;
    LevelExpPair* before_ = nullptr;
    LevelExpPair* after_ = nullptr;
};

// Serves the entries of both reward arrays, a mission's own reward and the mission-complete
// reward. A fresh instance has id 0, whereas a reward parsed without an id arrives here with -1,
// so the two cases are not the same number.
class Reward : public System::Object {
    MORVA_CLASS("Vantor.Model.QuestBattle.Result", Reward, System::Object)
  public:
    // Exact and case-sensitive; any other text, and none, is Character.
    static RewardContentType GetContentType(System::String* contentType);

    RewardContentType get_ContentType() const { return contentType_; }
    void set_ContentType(RewardContentType value) { contentType_ = value; }
    int32_t get_ContentId() const { return contentId_; }
    void set_ContentId(int32_t value) { contentId_ = value; }
    int32_t get_Amount() const { return amount_; }
    void set_Amount(int32_t value) { amount_ = value; }

  private:
    // Value-initialised to the number 0, as no enumerator is visible in this header.
    RewardContentType contentType_{};
    int32_t contentId_ = 0;
    int32_t amount_ = 0;
};

// The two flags are copied from the answer independently; nothing here derives one from the other
// or checks that they agree.
class StageMission : public System::Object {
    MORVA_CLASS("Vantor.Model.QuestBattle.Result", StageMission, System::Object)
  public:
    int32_t get_MStageMissionId() const { return mStageMissionId_; }
    void set_MStageMissionId(int32_t value) { mStageMissionId_ = value; }
    bool get_HasCleared() const { return hasCleared_; }
    void set_HasCleared(bool value) { hasCleared_ = value; }
    bool get_HasClearedFirst() const { return hasClearedFirst_; }
    void set_HasClearedFirst(bool value) { hasClearedFirst_ = value; }
    Result::Reward* get_Reward() const { return reward_; }
    void set_Reward(Result::Reward* value) { reward_ = value; }

  private:
    int32_t mStageMissionId_ = 0;
    bool hasCleared_ = false;
    bool hasClearedFirst_ = false;
    // Null means that the mission's entry in the answer had no reward.
    Result::Reward* reward_ = nullptr;
};

class QuestResultModel : public System::Object {
    MORVA_CLASS("Vantor.Model.QuestBattle.Result", QuestResultModel, System::Object)
  public:
    using CharacterResultArray = managed::Array<CharacterResult*>;
    using StageMissionArray = managed::Array<StageMission*>;
    using RewardArray = managed::Array<Reward*>;
    using IntList = System::Collections::Generic::List<int32_t>;

    // Fetches the logger that the text getters need when a lookup fails.
    QuestResultModel();
    // The result screen's model of a finish answer; the mission-complete reward comes from the finished
    // stage's master row, and RequestTime stays 0.
    static QuestResultModel* Create(QuestBattleFinishResponse* finish);

    // Computed on every read; empty when the quest has no main-quest row or the lookup fails.
    System::String* get_StageNumber();
    // Follows nextQuestId_, which the parser sets to 0 when the answer names no next quest; the
    // text is then empty if no row has the id 0.
    System::String* get_NextStageNumber();
    System::String* get_PrevStageNumber();
    // Also empty when the row exists but has no title.
    System::String* get_StageName();

    int32_t get_QuestId() const { return questId_; }
    // Changes both StageNumber and StageName on their next read, since neither is cached.
    void set_QuestId(int32_t value) { questId_ = value; }
    int32_t get_TotalExp() const { return totalExp_; }
    void set_TotalExp(int32_t value) { totalExp_ = value; }
    int32_t get_TotalCoin() const { return totalCoin_; }
    void set_TotalCoin(int32_t value) { totalCoin_ = value; }
    int32_t get_SentCoin() const { return sentCoin_; }
    void set_SentCoin(int32_t value) { sentCoin_ = value; }
    bool get_IsFirstClear() const { return isFirstClear_; }
    void set_IsFirstClear(bool value) { isFirstClear_ = value; }
    Result::ClearTime* get_ClearTime() const { return clearTime_; }
    void set_ClearTime(Result::ClearTime* value) { clearTime_ = value; }
    // Create fills the array in the answer's order, so index 0 is the first character result the
    // server listed.
    CharacterResultArray* get_CharacterResults() const { return characterResults_; }
    void set_CharacterResults(CharacterResultArray* value) { characterResults_ = value; }
    StageMissionArray* get_StageMissions() const { return stageMissions_; }
    void set_StageMissions(StageMissionArray* value) { stageMissions_ = value; }
    RewardArray* get_Rewards() const { return rewards_; }
    void set_Rewards(RewardArray* value) { rewards_ = value; }
    int32_t get_RequestTime() const { return requestTime_; }
    void set_RequestTime(int32_t value) { requestTime_ = value; }
    int32_t get_Level() const { return level_; }
    void set_Level(int32_t value) { level_ = value; }
    int32_t get_NextQuestId() const { return nextQuestId_; }
    void set_NextQuestId(int32_t value) { nextQuestId_ = value; }
    int32_t get_PrevQuestId() const { return prevQuestId_; }
    void set_PrevQuestId(int32_t value) { prevQuestId_ = value; }
    RewardArray* get_FirstClearRewards() const { return firstClearRewards_; }
    void set_FirstClearRewards(RewardArray* value) { firstClearRewards_ = value; }
    // After Create this is the very list the finish answer holds, not a copy, so adding or
    // removing an id here also changes the answer.
    IntList* get_FirstLvMaxCharacterIds() const { return firstLvMaxCharacterIds_; }
    void set_FirstLvMaxCharacterIds(IntList* value) { firstLvMaxCharacterIds_ = value; }
    // Null when the finished stage has no master row. A reward here says what completing the
    // missions gives, not that they were completed.
    Reward* get_CompleteReward() const { return completeReward_; }
    void set_CompleteReward(Reward* value) { completeReward_ = value; }
    bool get_Clear() const { return clear_; }
    void set_Clear(bool value) { clear_ = value; }

  private:
    // The text the lookup gives; on a failure, logged at the fatal level and empty.
    template <class Lookup>
    System::String* Derived(Lookup lookup);

    // Set in the constructor, so it is in place before Derived can be called.
    Pinwale::ILogger* logger_ = nullptr;
    int32_t questId_ = 0;
    int32_t totalExp_ = 0;
    int32_t totalCoin_ = 0;
    int32_t sentCoin_ = 0;
    bool isFirstClear_ = false;
    Result::ClearTime* clearTime_ = nullptr;
    CharacterResultArray* characterResults_ = nullptr;
    StageMissionArray* stageMissions_ = nullptr;
    RewardArray* rewards_ = nullptr;
    int32_t requestTime_ = 0;
    int32_t level_ = 0;
    int32_t nextQuestId_ = 0;
    int32_t prevQuestId_ = 0;
    RewardArray* firstClearRewards_ = nullptr;
    IntList* firstLvMaxCharacterIds_ = nullptr;
    Reward* completeReward_ = nullptr;
    bool clear_ = false;
};

}  // namespace Vantor::Model::QuestBattle::Result
