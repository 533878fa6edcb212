#pragma once
// The sample master's growth rows the server answers by: the soul tree of pattern 1 (m_soul_piece) and the total
// experience of each character level (m_character_level_table), the link slots open from the start per rarity
// (m_character_link_slot), kept equal to the sample's master tables (the
// server suite compares them), and what a character's bought nodes add to its object.
#include <cstdint>
#include <utility>
#include <vector>

namespace MorvaSampleServer {

constexpr int32_t kSoulTreePattern = 1;
constexpr int32_t kSoulTreeNodes = 20;

// One level of a node: its type and parameter, the piece type it takes, the small, middle and large pieces and
// the coins it costs.
struct SoulTreeLevel {
    int32_t node, level;
    const char* type;
    int32_t parameter;
    const char* pieceType;
    int32_t small, middle, large, coin;
};
const std::vector<SoulTreeLevel>& SoulTreeLevels();
// The row of a node's level, or null.
const SoulTreeLevel* FindSoulTreeLevel(int32_t node, int32_t level);
// A link skill's row: any type but the five statuses, the level limit and the link slot.
bool SoulTreeLinkSkill(const SoulTreeLevel& row);
// The master id of a node's level (the rows are numbered from 1 in their order), or 0 for none.
int32_t SoulTreeRowId(int32_t node, int32_t level);

// What a character's bought nodes (node id to the highest level bought) add: the five statuses in the object's
// order (hp, sp, atk, def, crt), the level limit and the link slots.
struct SoulTreeBonus {
    int32_t stats[5] = {0, 0, 0, 0, 0};
    int32_t maxLevel = 0;
    int32_t linkSlots = 0;
};
SoulTreeBonus SoulTreeBonusOf(const std::vector<std::pair<int32_t, int32_t>>& boughtNodes);

// The link slots a character of the rarity has open before the board opens more (m_character_link_slot's
// init_unlock_slot_quantity); 1 for a rarity the table has no row for.
int32_t LinkSlotsOpenAtStart(int32_t rarity);

// The total experience at which a character reaches a level (levels past the table stay at its last row).
int32_t LevelTotalExp(int32_t level);
// The highest level, at most maxLevel, whose total experience exp reaches.
int32_t LevelForExp(int64_t exp, int32_t maxLevel);

}  // namespace MorvaSampleServer
