/*
 * Declares one class for each answer, pairing its JSON key texts and static parser with plain
 * accessors. The parsers fill the private fields directly, and the setters store a value without
 * checking it or updating related fields. In the finish answer, character results, missions and
 * rewards are lists of value structs, which the result model later turns into reference objects.
 * Model objects and lists are held through raw pointers that start null, so an instance that was
 * not parsed has to be filled before those are used.
 */
#pragma once
// The server's answers around a quest battle: the play answer (what the server decided at the start,
// with the pre-drawn drops), the finish answer (rewards, growth, clear time, the neighbouring quests and
// the player's updated lists) and the continue answer (the player after paying for a continue). The
// play answer is rebuilt from its saved text when an interrupted quest resumes, so its build reads
// nothing but the text and the master data.
#include <cstdint>

#include "game/model/PreDrawnDrops.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/Collections.h"

namespace System::Collections::Generic {
// The declaration is enough for the pointers and aliases in the class bodies here. Code that calls
// Count, Add or get_Item needs the full List template.
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}
namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {

// These models appear below only as pointers, so they need no includes here.
class PlayerModel;
class CharacterModel;
class TeamModel;
class BaseItemModel;
namespace MainQuest::FriendsFollowing {
class MainQuestFriendsFollowingModel;
}
using MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel;

// Depends on complete types from PreDrawnDrops.h: two aliases name lists nested in the drop
// readers, and the dropped boxes are held by value. Forward declarations would not do for either.
// Unlike the finish answer, it keeps the characters in a fixed-length array.
class QuestBattlePlayResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestBattlePlayResponse, System::Object)
  public:
    // The key texts are matched against the server's answer, and against any saved copy of it, so
    // changing one breaks the reading of both.
    static constexpr const char* PlayerKey = "player";
    static constexpr const char* PlayLogIdKey = "play_log_id";
    static constexpr const char* QuestIdKey = "quest_id";
    static constexpr const char* StageIdKey = "stage_id";
    static constexpr const char* CharactersKey = "characters";
    static constexpr const char* FollowingFriendKey = "following_friend";
    // The text says "used" where the member says "use"; the text is what has to match the answer.
    static constexpr const char* UseBuffItemsKey = "used_buff_items";
    // Names an object and not a flag: the parser reads the member "enabled" inside it.
    static constexpr const char* UseExpUpItemKey = "exp_up_item";
    static constexpr const char* HasClearedAnyLevelKey = "has_cleared_any_level";
    static constexpr const char* CanUseExCountKey = "can_use_ex_count";
    static constexpr const char* DefaultAutoModeUseKey = "default_auto_mode_use";
    static constexpr const char* PlayerAttackDamageRateKey = "player_attack_damage_rate";
    static constexpr const char* EnemyAttackDamageRateKey = "enemy_attack_damage_rate";

    using CharacterArray = managed::Array<CharacterModel*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using EnemyDropList = PreEnemyDroppedContentsResponse::ContentList;
    using SoulpieceList = PreDroppedSoulpiecesResponse::SoulpieceList;

    // The whole answer object. FormatException without the objects "player" and "exp_up_item", for a
    // "characters" that is no list and for a soul piece without its category row.
    static QuestBattlePlayResponse* CreateFromJson(Common::Api::JsonReader* json);

    PlayerModel* get_Player() const { return player_; }
    void set_Player(PlayerModel* value) { player_ = value; }
    int32_t get_PlayLogId() const { return playLogId_; }
    void set_PlayLogId(int32_t value) { playLogId_ = value; }
    int32_t get_QuestId() const { return questId_; }
    void set_QuestId(int32_t value) { questId_ = value; }
    int32_t get_StageId() const { return stageId_; }
    void set_StageId(int32_t value) { stageId_ = value; }
    CharacterArray* get_PlayerCharacters() const { return playerCharacters_; }
    void set_PlayerCharacters(CharacterArray* value) { playerCharacters_ = value; }
    MainQuestFriendsFollowingModel* get_FollowingFriend() const { return followingFriend_; }
    void set_FollowingFriend(MainQuestFriendsFollowingModel* value) { followingFriend_ = value; }
    // Gives a copy of the struct, so assigning to a member of the result does not change the
    // response; store the changed struct with set_PreDroppedBoxes.
    Model::PreDroppedBoxes get_PreDroppedBoxes() const { return preDroppedBoxes_; }
    void set_PreDroppedBoxes(Model::PreDroppedBoxes value) { preDroppedBoxes_ = value; }
    // Hands out the stored list itself, so a caller that removes entries removes them for everyone
    // who holds this response.
    EnemyDropList* get_PreEnemyDroppedContents() const { return preEnemyDroppedContents_; }
    void set_PreEnemyDroppedContents(EnemyDropList* value) { preEnemyDroppedContents_ = value; }
    SoulpieceList* get_PreDroppedSoulpieces() const { return preDroppedSoulpieces_; }
    void set_PreDroppedSoulpieces(SoulpieceList* value) { preDroppedSoulpieces_ = value; }
    IntList* get_UseBuffItems() const { return useBuffItems_; }
    void set_UseBuffItems(IntList* value) { useBuffItems_ = value; }
    // Already reduced from the answer's object to its "enabled" flag.
    bool get_UseExpUpItem() const { return useExpUpItem_; }
    void set_UseExpUpItem(bool value) { useExpUpItem_ = value; }
    bool get_HasClearedAnyLevel() const { return hasClearedAnyLevel_; }
    void set_HasClearedAnyLevel(bool value) { hasClearedAnyLevel_ = value; }
    int32_t get_CanUseExCount() const { return canUseExCount_; }
    void set_CanUseExCount(int32_t value) { canUseExCount_ = value; }
    int32_t get_DefaultAutoModeUse() const { return defaultAutoModeUse_; }
    void set_DefaultAutoModeUse(int32_t value) { defaultAutoModeUse_ = value; }
    int32_t get_PlayerAttackDamageRate() const { return playerAttackDamageRate_; }
    void set_PlayerAttackDamageRate(int32_t value) { playerAttackDamageRate_ = value; }
    int32_t get_EnemyAttackDamageRate() const { return enemyAttackDamageRate_; }
    void set_EnemyAttackDamageRate(int32_t value) { enemyAttackDamageRate_ = value; }

  private:
    PlayerModel* player_ = nullptr;
    int32_t playLogId_ = 0;
    int32_t questId_ = 0;
    int32_t stageId_ = 0;
    CharacterArray* playerCharacters_ = nullptr;
    MainQuestFriendsFollowingModel* followingFriend_ = nullptr;
    // Held by value, so it exists from construction, while the two drop lists beside it are null
    // until they are set.
    Model::PreDroppedBoxes preDroppedBoxes_;
    EnemyDropList* preEnemyDroppedContents_ = nullptr;
    SoulpieceList* preDroppedSoulpieces_ = nullptr;
    IntList* useBuffItems_ = nullptr;
    bool useExpUpItem_ = false;
    bool hasClearedAnyLevel_ = false;
    int32_t canUseExCount_ = 0;
    // This value and the two rates below equal the parser's fallbacks, so a response built by hand
    // and one parsed without the keys start out alike.
    int32_t defaultAutoModeUse_ = 1;
    int32_t playerAttackDamageRate_ = 100;
    int32_t enemyAttackDamageRate_ = 100;
};

// The result model's Create takes the quest ids, totals, clear time, growth, missions and rewards
// from here and leaves the player and the updated lists alone. Those remain for code that works
// with the answer itself.
class QuestBattleFinishResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestBattleFinishResponse, System::Object)
  public:
    static constexpr const char* QuestIdKey = "quest_id";
    static constexpr const char* TotalExpKey = "total_exp";
    // The coin keys are singular in the answer although the members are plural.
    static constexpr const char* TotalCoinsKey = "total_coin";
    static constexpr const char* SentCoinsKey = "sent_coin";
    static constexpr const char* IsFirstClearKey = "is_first_clear";
    static constexpr const char* ClearTimeKey = "clear_time";
    static constexpr const char* TimeKey = "time";
    static constexpr const char* IsNewRecordKey = "is_new_record";
    static constexpr const char* CharacterResultKey = "character_result";
    static constexpr const char* CharacterIdKey = "character_id";
    static constexpr const char* MCharacterIdKey = "m_character_id";
    static constexpr const char* BeforeKey = "before";
    static constexpr const char* AfterKey = "after";
    // Three constants share the text "level": this one, the next, and LevelKey for the answer as a
    // whole. They do not clash because each is looked up in a different JSON object, so it is the
    // reader, not the key, that decides which level is meant.
    static constexpr const char* BeforeLevelKey = "level";
    static constexpr const char* AfterLevelKey = "level";
    // One constant serves both "before" and "after", again through separate readers.
    static constexpr const char* ExpKey = "exp";
    static constexpr const char* RewardsKey = "rewards";
    // The three reward keys are used for normal rewards, first-clear rewards and a mission's
    // reward, which share one entry format and one local reader. A change to them affects all
    // three.
    static constexpr const char* RewardContentTypeKey = "content_type";
    static constexpr const char* RewardContentIdKey = "content_id";
    static constexpr const char* RewardAmountKey = "amount";
    static constexpr const char* RequestTimeKey = "request_time";
    static constexpr const char* CharactersKey = "characters";
    static constexpr const char* TeamsKey = "teams";
    static constexpr const char* StageMissionsKey = "stage_missions";
    static constexpr const char* StageMissionMStageMissionIdKey = "m_stage_mission_id";
    static constexpr const char* StageMissionHasClearedKey = "has_cleared";
    static constexpr const char* StageMissionHasClearedFirstKey = "has_cleared_first";
    static constexpr const char* StageMissionRewardKey = "reward";
    static constexpr const char* LevelKey = "level";
    static constexpr const char* PlayerKey = "player";
    static constexpr const char* NextQuestIdKey = "next_quest_id";
    static constexpr const char* PrevQuestIdKey = "prev_quest_id";
    static constexpr const char* ItemsKey = "items";
    static constexpr const char* FirstClearRewardsKey = "first_clear_rewards";
    // The text bears little likeness to the constant's name. Its value is read as a list of
    // integers, not of reward objects, and ends up in FirstLvMaxCharacterIds.
    static constexpr const char* FirstLvMaxCharaRewardsKey = "be_max_level_in_spec_character_ids";
    static constexpr const char* ClearKey = "clear";
    static constexpr const char* QuestStageIdKey = "quest_stage_id";

    // Filled from the required "clear_time" object; a time missing inside it reads as 0.
    struct ClearTimeResult {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", ClearTimeResult, "QuestBattleFinishResponse/ClearTimeResult")
        float Time = 0;  // seconds
        bool IsNewRecord = false;
    };
    // Has the same fields as After but is a type of its own, so neither can be passed for the
    // other. The result model joins them into a single class.
    struct Before {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", Before, "QuestBattleFinishResponse/Before")
        int32_t Level = 0;
        int32_t Exp = 0;
    };
    struct After {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", After, "QuestBattleFinishResponse/After")
        int32_t Level = 0;
        int32_t Exp = 0;
    };
    // A plain value: copying it copies both level states too, and no part of it can be null.
    struct CharacterResult {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", CharacterResult, "QuestBattleFinishResponse/CharacterResult")
        int32_t CharacterId = 0;
        int32_t MCharacterId = 0;
        // The type is written with its outer class because the member has the same name. Plain
        // Before would name the type first and the member afterwards within one struct, which C++
        // does not allow.
        QuestBattleFinishResponse::Before Before;
        QuestBattleFinishResponse::After After;
    };
    // A default instance has no kind, id -1 and amount 0. The parser replaces a missing kind with
    // "item", so the null kind belongs to structs that were never parsed, and
    // Reward::GetContentType in the result model reads it as Character.
    struct Reward {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", Reward, "QuestBattleFinishResponse/Reward")
        System::String* ContentType = nullptr;  // "character", "item", "coin", "friend_point", "common_gold", "ap"
        int32_t ContentId = -1;
        int32_t Amount = 0;
    };
    // Check get_HasValue before taking the reward's value, as the result model does.
    struct StageMission {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", StageMission, "QuestBattleFinishResponse/StageMission")
        int32_t MStageMissionId = 0;
        bool HasCleared = false;
        bool HasClearedFirst = false;
        managed::Nullable<QuestBattleFinishResponse::Reward> Reward;  // only when the entry has one
    };

    using CharacterResultList = System::Collections::Generic::List<CharacterResult>;
    using RewardList = System::Collections::Generic::List<Reward>;
    using StageMissionList = System::Collections::Generic::List<StageMission>;
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using TeamList = System::Collections::Generic::List<TeamModel*>;
    using ItemList = System::Collections::Generic::List<BaseItemModel*>;
    using IntList = System::Collections::Generic::List<int32_t>;

    // The whole answer object. FormatException without the objects "clear_time" and "player", for a
    // character result without "before" or "after", and for a list key holding something else.
    static QuestBattleFinishResponse* CreateFromJson(Common::Api::JsonReader* json);
    // "section-area-stage" of a main quest's row; empty when the id has no main-quest row.
    static System::String* StageNumberText(int32_t questId);

    // Whether the answer carried the player's teams, characters and items: the finish request replaces the
    // shared lists only with lists the server sent.
    bool HasTeams = false;
    // Set from the key's presence and not from the list's length: a list sent empty still counts
    // as sent, and the replacement would then be an empty list.
    bool HasCharacters = false;
    bool HasItems = false;

    int32_t get_QuestId() const { return questId_; }
    // Does not touch the stage number text, which was made from the old id during the parse; set
    // that as well when it matters.
    void set_QuestId(int32_t value) { questId_ = value; }
    int32_t get_TotalExp() const { return totalExp_; }
    void set_TotalExp(int32_t value) { totalExp_ = value; }
    int32_t get_TotalCoins() const { return totalCoins_; }
    void set_TotalCoins(int32_t value) { totalCoins_ = value; }
    int32_t get_SentCoins() const { return sentCoins_; }
    void set_SentCoins(int32_t value) { sentCoins_ = value; }
    bool get_IsFirstClear() const { return isFirstClear_; }
    void set_IsFirstClear(bool value) { isFirstClear_ = value; }
    // Returns a copy, so a change to it has to be written back through set_ClearTime.
    ClearTimeResult get_ClearTime() const { return clearTime_; }
    void set_ClearTime(ClearTimeResult value) { clearTime_ = value; }
    // The entries are value structs, so changing an entry obtained from get_Item leaves the list
    // as it was.
    CharacterResultList* get_CharacterResults() const { return characterResults_; }
    void set_CharacterResults(CharacterResultList* value) { characterResults_ = value; }
    RewardList* get_Rewards() const { return rewards_; }
    void set_Rewards(RewardList* value) { rewards_ = value; }
    // The result model has a field of this name too, but Create does not carry the value over.
    int32_t get_RequestTime() const { return requestTime_; }
    void set_RequestTime(int32_t value) { requestTime_ = value; }
    CharacterList* get_Characters() const { return characters_; }
    void set_Characters(CharacterList* value) { characters_ = value; }
    TeamList* get_Teams() const { return teams_; }
    void set_Teams(TeamList* value) { teams_ = value; }
    StageMissionList* get_StageMissions() const { return stageMissions_; }
    void set_StageMissions(StageMissionList* value) { stageMissions_ = value; }
    // The answer's top-level level, separate from the levels in the character results.
    int32_t get_Level() const { return level_; }
    void set_Level(int32_t value) { level_ = value; }
    PlayerModel* get_Player() const { return player_; }
    void set_Player(PlayerModel* value) { player_ = value; }
    int32_t get_NextQuestId() const { return nextQuestId_; }
    void set_NextQuestId(int32_t value) { nextQuestId_ = value; }
    int32_t get_PrevQuestId() const { return prevQuestId_; }
    void set_PrevQuestId(int32_t value) { prevQuestId_ = value; }
    System::String* get_PrevStageNumber() const { return prevStageNumber_; }
    void set_PrevStageNumber(System::String* value) { prevStageNumber_ = value; }
    // Read once from the master data during the parse, unlike the result model's property of the
    // same name, which looks it up on each read.
    System::String* get_StageNumber() const { return stageNumber_; }
    void set_StageNumber(System::String* value) { stageNumber_ = value; }
    System::String* get_NextStageNumber() const { return nextStageNumber_; }
    void set_NextStageNumber(System::String* value) { nextStageNumber_ = value; }
    ItemList* get_Items() const { return items_; }
    void set_Items(ItemList* value) { items_ = value; }
    RewardList* get_FirstClearRewards() const { return firstClearRewards_; }
    void set_FirstClearRewards(RewardList* value) { firstClearRewards_ = value; }
    // Create passes this pointer on to the result model, so the answer and the model share one
    // list.
    IntList* get_FirstLvMaxCharacterIds() const { return firstLvMaxCharacterIds_; }
    void set_FirstLvMaxCharacterIds(IntList* value) { firstLvMaxCharacterIds_ = value; }
    bool get_Clear() const { return clear_; }
    void set_Clear(bool value) { clear_ = value; }
    // Not the same number as QuestId: this id selects the stage row, while QuestId selects the
    // main-quest row.
    int32_t get_QuestStageId() const { return questStageId_; }
    void set_QuestStageId(int32_t value) { questStageId_ = value; }

  private:
    int32_t questId_ = 0;
    int32_t totalExp_ = 0;
    int32_t totalCoins_ = 0;
    int32_t sentCoins_ = 0;
    bool isFirstClear_ = false;
    // A value member, so reading it before the parse gives 0 seconds and no record, where the
    // pointers around it would be null.
    ClearTimeResult clearTime_;
    CharacterResultList* characterResults_ = nullptr;
    RewardList* rewards_ = nullptr;
    int32_t requestTime_ = 0;
    CharacterList* characters_ = nullptr;
    TeamList* teams_ = nullptr;
    StageMissionList* stageMissions_ = nullptr;
    int32_t level_ = 0;
    PlayerModel* player_ = nullptr;
    int32_t nextQuestId_ = 0;
    int32_t prevQuestId_ = 0;
    // The three texts are null until the parse sets them. Afterwards a quest without a row gives
    // an empty text, so null and empty mean different things.
    System::String* prevStageNumber_ = nullptr;
    System::String* stageNumber_ = nullptr;
    System::String* nextStageNumber_ = nullptr;
    ItemList* items_ = nullptr;
    RewardList* firstClearRewards_ = nullptr;
    IntList* firstLvMaxCharacterIds_ = nullptr;
    bool clear_ = false;
    int32_t questStageId_ = 0;
};

// Has no reader or fallback of its own beyond the player: the parse either yields a response with
// the player's model or raises.
class QuestBattleContinueResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestBattleContinueResponse, System::Object)
  public:
    static constexpr const char* PlayerKey = "player";

    // FormatException without the object "player".
    static QuestBattleContinueResponse* CreateFromJson(Common::Api::JsonReader* json);

    PlayerModel* get_Player() const { return player_; }
    void set_Player(PlayerModel* value) { player_ = value; }

  private:
    // Stays null in an instance that was made directly and not through CreateFromJson.
    PlayerModel* player_ = nullptr;
};

}  // namespace Vantor::Model
