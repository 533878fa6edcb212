/*
 * Gives the NPC record its lookups, its text form and its managed binding. Loading and printing
 * are passed to the shared table template through one alias. Fields names the 31 stored members in
 * column order, while the binding lists a smaller set of getters, so a new column may need an
 * entry in one or in both.
 */
#include "game/masterdata/records/MNpc.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace npcs {
using NpcTable = family::Table<MNpc>;
}  // namespace npcs

// The 31 entries run in the order of SELECT_STMT and of the constructor: three for the profile,
// four for each of three characters, two book counts, two rankings, seven for the main quest and
// five totals. The three lists are written by hand, so a column added to one has to be added to
// the others at the same position.
auto MNpc::Fields() {
    using family::Field;
    return std::make_tuple(
        Field{"Id", &MNpc::id_}, Field{"PlayerName", &MNpc::playerName_}, Field{"PlayerComment", &MNpc::playerComment_},
        Field{"Character1MasterId", &MNpc::character1MasterId_}, Field{"Character1Level", &MNpc::character1Level_},
        Field{"Character1LimitBreakLevel", &MNpc::character1LimitBreakLevel_},
        Field{"Character1BattleOrder", &MNpc::character1BattleOrder_},
        Field{"Character2MasterId", &MNpc::character2MasterId_}, Field{"Character2Level", &MNpc::character2Level_},
        Field{"Character2LimitBreakLevel", &MNpc::character2LimitBreakLevel_},
        Field{"Character2BattleOrder", &MNpc::character2BattleOrder_},
        Field{"Character3MasterId", &MNpc::character3MasterId_}, Field{"Character3Level", &MNpc::character3Level_},
        Field{"Character3LimitBreakLevel", &MNpc::character3LimitBreakLevel_},
        Field{"Character3BattleOrder", &MNpc::character3BattleOrder_},
        Field{"CharacterBookCount", &MNpc::characterBookCount_},
        Field{"CharacterBookMaxLevelCount", &MNpc::characterBookMaxLevelCount_},
        Field{"PlayCountRankingMCharacterIds", &MNpc::playCountRankingMCharacterIds_},
        Field{"PlayCountInCharacterLinkRankingMCharacterIds", &MNpc::playCountInCharacterLinkRankingMCharacterIds_},
        Field{"MainQuestClearedCount", &MNpc::mainQuestClearedCount_},
        Field{"MainQuestProgressNormal", &MNpc::mainQuestProgressNormal_},
        Field{"MainQuestProgressHard", &MNpc::mainQuestProgressHard_},
        Field{"MainQuestProgressNightmare", &MNpc::mainQuestProgressNightmare_},
        Field{"MainQuestMissionCompleteRateNormal", &MNpc::mainQuestMissionCompleteRateNormal_},
        Field{"MainQuestMissionCompleteRateHard", &MNpc::mainQuestMissionCompleteRateHard_},
        Field{"MainQuestMissionCompleteRateNightmare", &MNpc::mainQuestMissionCompleteRateNightmare_},
        Field{"TotalLoginCount", &MNpc::totalLoginCount_}, Field{"TotalCoin", &MNpc::totalCoin_},
        Field{"TotalExp", &MNpc::totalExp_}, Field{"MaxDamage", &MNpc::maxDamage_},
        Field{"MaxCombo", &MNpc::maxCombo_});
}

// The text "id" is the column name of the key, as spelled in SELECT_STMT, not the C++ member name.
MNpc* MNpc::LoadFromPK(int32_t id) { return npcs::NpcTable::LoadFromPK("id", id); }

MasterRecordSequence* MNpc::LoadAll(System::String* whereClause) { return npcs::NpcTable::LoadAll(whereClause); }

System::String* MNpc::ToString() { return npcs::NpcTable::ToString(this); }

// The optional values stay C++ only: the binding boxes no optional value.
MORVA_BIND(MNpc) {
    MORVA_GETTER(Id);
    MORVA_GETTER(PlayerName);
    MORVA_GETTER(PlayerComment);
    MORVA_GETTER(Character1MasterId);
    MORVA_GETTER(Character1Level);
    MORVA_GETTER(Character1LimitBreakLevel);
    MORVA_GETTER(Character1BattleOrder);
    // Characters 2 and 3 and the two book counts would come before this line in column order.
    // Their getters return optional ints, so the list goes from character 1 straight to the
    // rankings.
    MORVA_GETTER(PlayCountRankingMCharacterIds);
    MORVA_GETTER(PlayCountInCharacterLinkRankingMCharacterIds);
    MORVA_GETTER(MainQuestClearedCount);
    MORVA_GETTER(MainQuestProgressNormal);
    MORVA_GETTER(MainQuestProgressHard);
    MORVA_GETTER(MainQuestProgressNightmare);
    MORVA_GETTER(MainQuestMissionCompleteRateNormal);
    MORVA_GETTER(MainQuestMissionCompleteRateHard);
    // The five totals that follow in column order are optional as well, which is why the getters
    // end here.
    MORVA_GETTER(MainQuestMissionCompleteRateNightmare);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
