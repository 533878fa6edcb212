/*
 * Describes a read-only record: CreateFromJson fills the private fields once, and after that only
 * getters reach them. The key constants mirror the nesting of the JSON, with category and block
 * keys naming objects and the others naming values inside them. The three public helpers turn one
 * part of that JSON each into a list or struct. Numbers and structs are returned as copies,
 * whereas the lists are handed out as pointers to the stored ones.
 */
#pragma once
// The player's profile statistics ("player/profile", also inside the friend detail answer).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common::Api {
// Only pointers to the reader occur in this header, so users of the record do not need the JSON
// header.
class JsonReader;
}

namespace Vantor::Model {

class PlayerProfileResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", PlayerProfileResponse, System::Object)
  public:
    static constexpr const char* CharacterCategoryKey = "character";
    static constexpr const char* CharacterBookBlockKey = "character_book";
    // Has the same text as CountKey below but belongs to another object: this one is read from the
    // character book, the other from an entry of a play-count list.
    static constexpr const char* BookCountKey = "count";
    static constexpr const char* BookMaxLevelCountKey = "max_level_count";
    static constexpr const char* BookAllCountKey = "all_count";
    // Grouped with the character keys, yet read from the top level of the answer.
    static constexpr const char* FavoriteCharacterIdKey = "favorite_character_id";
    // The JSON name differs from the constant: the list read under play_count_top becomes
    // PlayCountSallyList.
    static constexpr const char* PlayCountSallyBlockKey = "play_count_top";
    static constexpr const char* PlayCountLinkBlockKey = "play_count_in_character_link";
    static constexpr const char* CharacterIdKey = "m_character_id";
    static constexpr const char* CountKey = "count";
    static constexpr const char* QuestCategoryKey = "main_quest";
    static constexpr const char* ClearedCountKey = "cleared_count";
    static constexpr const char* ProgressBlockKey = "progress";
    static constexpr const char* CompleteRateBlockKey = "mission_complete_rate";
    // Used together with NormalBlockKey at two places, below progress and below
    // mission_complete_rate, so a change to either affects both.
    static constexpr const char* HardBlockKey = "hard";
    static constexpr const char* NormalBlockKey = "normal";
    static constexpr const char* SectionIdKey = "section_id";
    static constexpr const char* QuestIdKey = "quest_id";
    static constexpr const char* BattleCategoryKey = "team_battle";
    static constexpr const char* LeagueIdKey = "league_id";
    static constexpr const char* PrevRankingKey = "prev_ranking";
    static constexpr const char* TotalVictoriesKey = "total_victories_count";
    // The constant leaves out the "max" that both the JSON name and the MaxSuccessiveVictories
    // property carry.
    static constexpr const char* SuccessiveVictoriesKey = "max_successive_victories_count";
    static constexpr const char* TotalPointKey = "total_point";
    // The constants from here on name the statistics object and its members. Its total_login_count
    // is read separately from the one in the player record, and nothing here compares the two.
    static constexpr const char* TotalCategoryKey = "statistics";
    static constexpr const char* TotalLoginCountKey = "total_login_count";
    static constexpr const char* TotalCoinKey = "total_coin";
    static constexpr const char* TotalExpKey = "total_exp";
    static constexpr const char* FriendCountKey = "friend_count";
    static constexpr const char* MaxDamageKey = "max_damage";
    static constexpr const char* MaxComboKey = "max_combo";

    // One character with its play count. Both play-count lists use this type, so only the list an
    // entry came from tells which kind of play was counted.
    struct PlayCountInfo {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", PlayCountInfo, "PlayerProfileResponse/PlayCountInfo")
        int32_t CharacterId = 0;
        int32_t Count = 0;
    };
    // A position in the main quest, given as a section and a quest id. Both are 0 in a
    // default-constructed value.
    struct ProgressInfo {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", ProgressInfo, "PlayerProfileResponse/ProgressInfo")
        int32_t SectionId = 0;
        int32_t QuestId = 0;
    };
    // The main-quest state answer uses it too.
    struct CompleteRateInfo {
        // SectionId comes from the loop counter in CreateMissionCompleteRateList, not from a value
        // in the JSON. Rate is 0 both for a stored 0 and for a section without an entry, so the
        // two cases look the same.
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", CompleteRateInfo, "PlayerProfileResponse/CompleteRateInfo")
        int32_t SectionId = 0;
        int32_t Rate = 0;
    };
    // Short name for the managed list, declared ahead of the helpers because their signatures use
    // it.
    template <class T>
    using List = System::Collections::Generic::List<T>;
    using ReaderList = List<Common::Api::JsonReader*>;

    PlayerProfileResponse() = default;

    // FormatException for a missing required object or a play-count list that is null or no list.
    static PlayerProfileResponse* CreateFromJson(Common::Api::JsonReader* json);
    // Accepts null and then returns an empty list, never null.
    static List<PlayCountInfo>* CreatePlayCountInfo(ReaderList* jsons);
    // Needs a non-null reader, which CreateFromJson ensures by fetching it as a required object.
    static ProgressInfo CreateProgressInfo(Common::Api::JsonReader* json);
    // One entry per member, addressed by count: sections n down to 1, n being the pieces of the object's
    // text split at commas (so an empty object still gives section 1).
    static List<CompleteRateInfo>* CreateMissionCompleteRateList(Common::Api::JsonReader* json);

    int32_t get_FavoriteCharaId() const { return favoriteCharaId_; }
    int32_t get_BookCount() const { return bookCount_; }
    int32_t get_BookMaxLevelCount() const { return bookMaxLevelCount_; }
    int32_t get_BookAllCount() const { return bookAllCount_; }
    // Points to the list held by the record, so adding or removing entries through it changes the
    // profile for other readers too.
    List<PlayCountInfo>* get_PlayCountSallyList() const { return playCountSallyList_; }
    List<PlayCountInfo>* get_PlayCountLinkList() const { return playCountLinkList_; }
    int32_t get_ClearedCount() const { return clearedCount_; }
    // Returns a copy, so changing the result leaves the record as it was.
    ProgressInfo get_ProgressInfoHard() const { return progressInfoHard_; }
    ProgressInfo get_ProgressInfoNormal() const { return progressInfoNormal_; }
    List<CompleteRateInfo>* get_CompleteRateListHard() const { return completeRateListHard_; }
    List<CompleteRateInfo>* get_CompleteRateListNormal() const { return completeRateListNormal_; }
    int32_t get_LeagueId() const { return leagueId_; }
    int32_t get_PrevRanking() const { return prevRanking_; }
    int32_t get_TotalVictories() const { return totalVictories_; }
    int32_t get_MaxSuccessiveVictories() const { return maxSuccessiveVictories_; }
    int32_t get_TotalScore() const { return totalScore_; }
    int32_t get_TotalLoginCount() const { return totalLoginCount_; }
    int32_t get_TotalCoin() const { return totalCoin_; }
    int32_t get_TotalExp() const { return totalExp_; }
    int32_t get_FriendCount() const { return friendCount_; }
    int32_t get_MaxDamage() const { return maxDamage_; }
    int32_t get_MaxCombo() const { return maxCombo_; }

  private:
    int32_t favoriteCharaId_ = 0;
    int32_t bookCount_ = 0;
    int32_t bookMaxLevelCount_ = 0;
    int32_t bookAllCount_ = 0;
    // Null only in a default-constructed record. After CreateFromJson the four list fields point
    // to lists, and a play-count list may be empty.
    List<PlayCountInfo>* playCountSallyList_ = nullptr;
    List<PlayCountInfo>* playCountLinkList_ = nullptr;
    int32_t clearedCount_ = 0;
    ProgressInfo progressInfoHard_;
    ProgressInfo progressInfoNormal_;
    // Holds at least the entry for section 1 after CreateFromJson, and its highest section comes
    // first.
    List<CompleteRateInfo>* completeRateListHard_ = nullptr;
    List<CompleteRateInfo>* completeRateListNormal_ = nullptr;
    int32_t leagueId_ = 0;
    int32_t prevRanking_ = 0;
    int32_t totalVictories_ = 0;
    int32_t maxSuccessiveVictories_ = 0;
    // Filled from total_point in the team_battle object, not from the statistics object that
    // supplies the totals below.
    int32_t totalScore_ = 0;
    int32_t totalLoginCount_ = 0;
    int32_t totalCoin_ = 0;
    int32_t totalExp_ = 0;
    int32_t friendCount_ = 0;
    int32_t maxDamage_ = 0;
    int32_t maxCombo_ = 0;
};

}  // namespace Vantor::Model
