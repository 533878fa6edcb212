/*
 * Holds one row of 31 columns as plain values. The constructor takes them in SELECT order and
 * stores them unchanged, and the getters return them without any conversion or check. Values that
 * a row may lack are optional ints, while the rest are plain ints or String pointers. Instances
 * come from the static load methods, and there are no setters, so a caller reads a record rather
 * than edits it.
 */
#pragma once
// A non-player character shown as a player (table m_npc): the profile's name and comment, up to three
// characters, book counts, rankings, main-quest progress and lifetime totals, all as stored.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/Collections.h"

namespace System {
// A forward declaration is enough because this header handles strings by pointer; code that calls
// a method on one needs the full type.
class String;
}

namespace Vantor::Model::Orvels {

// Declared here for LoadAll's return type. A caller that walks through the result must include the
// header that defines it.
class MasterRecordSequence;

// Derives straight from System::Object, unlike the mission, word and product records, which derive
// from BaseMasterData. A pointer to it therefore does not convert to a BaseMasterData pointer.
class MNpc : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MNpc, System::Object)
  public:
    // The literals join into one string, so each piece but the last ends in a space. The column
    // order is the same as that of the constructor parameters and of Fields.
    static constexpr const char* SELECT_STMT =
        "SELECT id, player_name, player_comment, character1_master_id, character1_level, "
        "character1_limit_break_level, character1_battle_order, character2_master_id, character2_level, "
        "character2_limit_break_level, character2_battle_order, character3_master_id, character3_level, "
        "character3_limit_break_level, character3_battle_order, character_book_count, "
        "character_book_max_level_count, play_count_ranking_m_character_ids, "
        "play_count_in_character_link_ranking_m_character_ids, main_quest_cleared_count, "
        "main_quest_progress_normal, main_quest_progress_hard, main_quest_progress_nightmare, "
        "main_quest_mission_complete_rate_normal, main_quest_mission_complete_rate_hard, "
        "main_quest_mission_complete_rate_nightmare, total_login_count, total_coin, total_exp, max_damage, "
        "max_combo FROM m_npc";

    // Order matters more than the types can show. Ten optional ints stand in a row from
    // character2MasterId to characterBookMaxLevelCount, and six String pointers from
    // mainQuestProgressNormal onward, so swapped arguments inside such a run still compile and put
    // values under the wrong getter.
    MNpc(int32_t id, System::String* playerName, System::String* playerComment, int32_t character1MasterId,
         int32_t character1Level, int32_t character1LimitBreakLevel, int32_t character1BattleOrder,
         managed::Nullable<int32_t> character2MasterId, managed::Nullable<int32_t> character2Level,
         managed::Nullable<int32_t> character2LimitBreakLevel, managed::Nullable<int32_t> character2BattleOrder,
         managed::Nullable<int32_t> character3MasterId, managed::Nullable<int32_t> character3Level,
         managed::Nullable<int32_t> character3LimitBreakLevel, managed::Nullable<int32_t> character3BattleOrder,
         managed::Nullable<int32_t> characterBookCount, managed::Nullable<int32_t> characterBookMaxLevelCount,
         System::String* playCountRankingMCharacterIds, System::String* playCountInCharacterLinkRankingMCharacterIds,
         int32_t mainQuestClearedCount, System::String* mainQuestProgressNormal, System::String* mainQuestProgressHard,
         System::String* mainQuestProgressNightmare, System::String* mainQuestMissionCompleteRateNormal,
         System::String* mainQuestMissionCompleteRateHard, System::String* mainQuestMissionCompleteRateNightmare,
         managed::Nullable<int32_t> totalLoginCount, managed::Nullable<int32_t> totalCoin,
         managed::Nullable<int32_t> totalExp, managed::Nullable<int32_t> maxDamage, managed::Nullable<int32_t> maxCombo)
        : id_(id),
          playerName_(playerName),
          playerComment_(playerComment),
          character1MasterId_(character1MasterId),
          character1Level_(character1Level),
          character1LimitBreakLevel_(character1LimitBreakLevel),
          character1BattleOrder_(character1BattleOrder),
          character2MasterId_(character2MasterId),
          character2Level_(character2Level),
          character2LimitBreakLevel_(character2LimitBreakLevel),
          character2BattleOrder_(character2BattleOrder),
          character3MasterId_(character3MasterId),
          character3Level_(character3Level),
          character3LimitBreakLevel_(character3LimitBreakLevel),
          character3BattleOrder_(character3BattleOrder),
          characterBookCount_(characterBookCount),
          characterBookMaxLevelCount_(characterBookMaxLevelCount),
          playCountRankingMCharacterIds_(playCountRankingMCharacterIds),
          playCountInCharacterLinkRankingMCharacterIds_(playCountInCharacterLinkRankingMCharacterIds),
          mainQuestClearedCount_(mainQuestClearedCount),
          mainQuestProgressNormal_(mainQuestProgressNormal),
          mainQuestProgressHard_(mainQuestProgressHard),
          mainQuestProgressNightmare_(mainQuestProgressNightmare),
          mainQuestMissionCompleteRateNormal_(mainQuestMissionCompleteRateNormal),
          mainQuestMissionCompleteRateHard_(mainQuestMissionCompleteRateHard),
          mainQuestMissionCompleteRateNightmare_(mainQuestMissionCompleteRateNightmare),
          totalLoginCount_(totalLoginCount),
          totalCoin_(totalCoin),
          totalExp_(totalExp),
          maxDamage_(maxDamage),
          maxCombo_(maxCombo) {}

    int32_t get_Id() const { return id_; }
    System::String* get_PlayerName() const { return playerName_; }
    System::String* get_PlayerComment() const { return playerComment_; }
    // Character 1 is stored as four plain ints, so its values cannot be reported as missing,
    // unlike those of the other two characters.
    int32_t get_Character1MasterId() const { return character1MasterId_; }
    int32_t get_Character1Level() const { return character1Level_; }
    int32_t get_Character1LimitBreakLevel() const { return character1LimitBreakLevel_; }
    int32_t get_Character1BattleOrder() const { return character1BattleOrder_; }
    // Characters 2 and 3, the book counts and the totals may be missing.
    managed::Nullable<int32_t> get_Character2MasterId() const { return character2MasterId_; }
    // The four values of a character are separate optionals, and nothing here makes them present
    // or absent together. Test hasValue on each one before reading its value.
    managed::Nullable<int32_t> get_Character2Level() const { return character2Level_; }
    managed::Nullable<int32_t> get_Character2LimitBreakLevel() const { return character2LimitBreakLevel_; }
    managed::Nullable<int32_t> get_Character2BattleOrder() const { return character2BattleOrder_; }
    managed::Nullable<int32_t> get_Character3MasterId() const { return character3MasterId_; }
    managed::Nullable<int32_t> get_Character3Level() const { return character3Level_; }
    managed::Nullable<int32_t> get_Character3LimitBreakLevel() const { return character3LimitBreakLevel_; }
    managed::Nullable<int32_t> get_Character3BattleOrder() const { return character3BattleOrder_; }
    managed::Nullable<int32_t> get_CharacterBookCount() const { return characterBookCount_; }
    managed::Nullable<int32_t> get_CharacterBookMaxLevelCount() const { return characterBookMaxLevelCount_; }
    // The name speaks of ids in the plural, yet the value is a single String. It is returned as
    // stored, so splitting it is up to the caller.
    System::String* get_PlayCountRankingMCharacterIds() const { return playCountRankingMCharacterIds_; }
    System::String* get_PlayCountInCharacterLinkRankingMCharacterIds() const {
        return playCountInCharacterLinkRankingMCharacterIds_;
    }
    // A plain int, in contrast to the six main-quest values after it, which are text.
    int32_t get_MainQuestClearedCount() const { return mainQuestClearedCount_; }
    // Progress is kept as text, one column for each of the three difficulties, and is not parsed
    // here.
    System::String* get_MainQuestProgressNormal() const { return mainQuestProgressNormal_; }
    System::String* get_MainQuestProgressHard() const { return mainQuestProgressHard_; }
    System::String* get_MainQuestProgressNightmare() const { return mainQuestProgressNightmare_; }
    // The rates are text too, so a caller has to convert them before doing any arithmetic.
    System::String* get_MainQuestMissionCompleteRateNormal() const { return mainQuestMissionCompleteRateNormal_; }
    System::String* get_MainQuestMissionCompleteRateHard() const { return mainQuestMissionCompleteRateHard_; }
    System::String* get_MainQuestMissionCompleteRateNightmare() const { return mainQuestMissionCompleteRateNightmare_; }
    // For this and the four getters below, a missing value differs from a stored zero; hasValue
    // tells them apart.
    managed::Nullable<int32_t> get_TotalLoginCount() const { return totalLoginCount_; }
    managed::Nullable<int32_t> get_TotalCoin() const { return totalCoin_; }
    managed::Nullable<int32_t> get_TotalExp() const { return totalExp_; }
    managed::Nullable<int32_t> get_MaxDamage() const { return maxDamage_; }
    managed::Nullable<int32_t> get_MaxCombo() const { return maxCombo_; }

    // Both load methods are static and work through the shared table template; LoadFromPK yields
    // one record, LoadAll a sequence.
    static MNpc* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // The deduced return type ties its use to the .cpp that holds the body. Including this header
    // alone is not enough to call it.
    static auto Fields();

  private:
    // Members stand in column order, which is also the order of the initialiser list. C++
    // initialises them in this declared order, whatever the list says, so keep the two alike.
    int32_t id_;
    System::String* playerName_;
    System::String* playerComment_;
    int32_t character1MasterId_;
    int32_t character1Level_;
    int32_t character1LimitBreakLevel_;
    int32_t character1BattleOrder_;
    // From here to characterBookMaxLevelCount_ the members are optional, ten in all.
    managed::Nullable<int32_t> character2MasterId_;
    managed::Nullable<int32_t> character2Level_;
    managed::Nullable<int32_t> character2LimitBreakLevel_;
    managed::Nullable<int32_t> character2BattleOrder_;
    managed::Nullable<int32_t> character3MasterId_;
    managed::Nullable<int32_t> character3Level_;
    managed::Nullable<int32_t> character3LimitBreakLevel_;
    managed::Nullable<int32_t> character3BattleOrder_;
    managed::Nullable<int32_t> characterBookCount_;
    managed::Nullable<int32_t> characterBookMaxLevelCount_;
    // The constructor copies the pointer, not the text, so the record shares the String object it
    // was given.
    System::String* playCountRankingMCharacterIds_;
    System::String* playCountInCharacterLinkRankingMCharacterIds_;
    int32_t mainQuestClearedCount_;
    System::String* mainQuestProgressNormal_;
    System::String* mainQuestProgressHard_;
    System::String* mainQuestProgressNightmare_;
    System::String* mainQuestMissionCompleteRateNormal_;
    System::String* mainQuestMissionCompleteRateHard_;
    System::String* mainQuestMissionCompleteRateNightmare_;
    // The last five columns are optional again, each on its own.
    managed::Nullable<int32_t> totalLoginCount_;
    managed::Nullable<int32_t> totalCoin_;
    managed::Nullable<int32_t> totalExp_;
    managed::Nullable<int32_t> maxDamage_;
    managed::Nullable<int32_t> maxCombo_;
};

}  // namespace Vantor::Model::Orvels
