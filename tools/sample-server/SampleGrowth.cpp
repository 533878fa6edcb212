/*
 * Holds fixed growth tables and answers lookups on them: the soul tree's rows with their costs,
 * the link slots open at the start and the experience each level needs. The searches by node and
 * the bonus sum scan the one vector SoulTreeLevels() returns, so a change to a row reaches them
 * all. LevelTotalExp and LevelForExp read the experience table in opposite directions, from level
 * to total and back. Nothing changes once the vector is built, and no call has to come before
 * another.
 */
#include "tools/sample-server/SampleGrowth.h"

#include <iterator>
#include <string>

namespace MorvaSampleServer {
namespace {
// m_character_level_table: the total experience of levels 1 to 100.
constexpr int32_t kLevelTotalExp[] = {
    0,      100,    250,    450,    700,    1000,   1400,   1900,   2500,   3200,   4000,   5000,   6200,
    7600,   9200,   11000,  13000,  15200,  17600,  20200,  23000,  26000,  29200,  32600,  36200,  40000,
    44000,  48200,  52600,  57200,  62000,  67000,  72200,  77600,  83200,  89000,  95000,  101200, 107600,
    114200, 121000, 128000, 135200, 142600, 150200, 158000, 166000, 174200, 182600, 191200, 200000, 209000,
    218200, 227600, 237200, 247000, 257000, 267200, 277600, 288200, 299000, 310000, 321200, 332600, 344200,
    356000, 368000, 380200, 392600, 405200, 418000, 431000, 444200, 457600, 471200, 485000, 499000, 513200,
    527600, 542200, 557000, 572000, 587200, 602600, 618200, 634000, 650000, 666200, 682600, 699200, 716000,
    733000, 750200, 767600, 785200, 803000, 821000, 839200, 857600, 876200};
}  // namespace

// The vector is built on the first call and then shared, so references and pointers to its rows
// stay valid after the call that returned them.
const std::vector<SoulTreeLevel>& SoulTreeLevels() {
    // Row order carries meaning: SoulTreeRowId turns a position into an id, so inserting or moving
    // a row shifts the ids of the rows after it. Values follow the struct's field order: {4, 3,
    // "def", 20, "def", 4, 1, 0, 3000} is node 4 at level 3, adding 20 def for 4 small, 1 middle
    // and no large def pieces plus 3000 coins.
    static const std::vector<SoulTreeLevel> levels{{1, 1, "hp", 10, "hp", 2, 0, 0, 1000},
                                                   {1, 2, "hp", 10, "hp", 3, 0, 0, 1500},
                                                   {1, 3, "hp", 20, "hp", 4, 0, 0, 2000},
                                                   {2, 1, "sp", 10, "sp", 2, 0, 0, 1000},
                                                   {2, 2, "sp", 10, "sp", 3, 0, 0, 1500},
                                                   {2, 3, "sp", 20, "sp", 4, 0, 0, 2000},
                                                   {3, 1, "atk", 10, "atk", 2, 0, 0, 1000},
                                                   {3, 2, "atk", 10, "atk", 3, 0, 0, 1500},
                                                   {3, 3, "atk", 20, "atk", 4, 0, 0, 2000},
                                                   {4, 1, "def", 10, "def", 2, 0, 0, 2000},
                                                   {4, 2, "def", 10, "def", 3, 0, 0, 2500},
                                                   {4, 3, "def", 20, "def", 4, 1, 0, 3000},
                                                   {5, 1, "crt", 5, "crt", 2, 0, 0, 2000},
                                                   {5, 2, "crt", 5, "crt", 3, 0, 0, 2500},
                                                   {5, 3, "crt", 10, "crt", 4, 1, 0, 3000},
                                                   {6, 1, "max_level", 5, "sp", 2, 1, 0, 3000},
                                                   {6, 2, "max_level", 5, "sp", 3, 1, 0, 3500},
                                                   {6, 3, "max_level", 10, "sp", 4, 2, 0, 4000},
                                                   {7, 1, "hp", 20, "hp", 2, 1, 0, 3000},
                                                   {7, 2, "hp", 20, "hp", 3, 1, 0, 3500},
                                                   {7, 3, "hp", 40, "hp", 4, 2, 0, 4000},
                                                   {8, 1, "link_slot", 1, "crt", 2, 2, 0, 5000},
                                                   {9, 1, "dying_survival_probability", 5, "def", 2, 1, 0, 4000},
                                                   {9, 2, "dying_survival_probability", 5, "def", 3, 1, 0, 4500},
                                                   {9, 3, "dying_survival_probability", 10, "def", 4, 2, 0, 5000},
                                                   {10, 1, "atk", 20, "atk", 2, 1, 0, 4000},
                                                   {10, 2, "atk", 20, "atk", 3, 1, 0, 4500},
                                                   {10, 3, "atk", 40, "atk", 4, 2, 0, 5000},
                                                   {11, 1, "def", 20, "def", 2, 1, 0, 5000},
                                                   {11, 2, "def", 20, "def", 3, 2, 0, 5500},
                                                   {11, 3, "def", 40, "def", 4, 2, 1, 6000},
                                                   {12, 1, "sp", 20, "sp", 2, 1, 0, 5000},
                                                   {12, 2, "sp", 20, "sp", 3, 2, 0, 5500},
                                                   {12, 3, "sp", 40, "sp", 4, 2, 1, 6000},
                                                   {13, 1, "crt", 10, "crt", 2, 1, 0, 6000},
                                                   {13, 2, "crt", 10, "crt", 3, 2, 0, 6500},
                                                   {13, 3, "crt", 20, "crt", 4, 2, 1, 7000},
                                                   {14, 1, "hp", 30, "hp", 2, 2, 0, 7000},
                                                   {14, 2, "hp", 30, "hp", 3, 2, 1, 7500},
                                                   {14, 3, "hp", 60, "hp", 4, 3, 1, 8000},
                                                   {15, 1, "atk", 30, "atk", 2, 2, 0, 7000},
                                                   {15, 2, "atk", 30, "atk", 3, 2, 1, 7500},
                                                   {15, 3, "atk", 60, "atk", 4, 3, 1, 8000},
                                                   {16, 1, "max_level", 5, "sp", 2, 2, 1, 9000},
                                                   {17, 1, "def", 30, "def", 2, 2, 0, 8000},
                                                   {17, 2, "def", 30, "def", 3, 2, 1, 8500},
                                                   {17, 3, "def", 60, "def", 4, 3, 1, 9000},
                                                   {18, 1, "link_slot", 1, "crt", 3, 2, 1, 10000},
                                                   {19, 1, "sp", 30, "sp", 2, 2, 0, 9000},
                                                   {19, 2, "sp", 30, "sp", 3, 2, 1, 9500},
                                                   {19, 3, "sp", 60, "sp", 4, 3, 1, 10000},
                                                   {20, 1, "block_start_healing_rate", 10, "hp", 4, 3, 2, 12000}};
    return levels;
}

// The result points into the shared table, so the caller must not free it. Node 8 has a single
// level, so (8, 2) gives null just as an unknown node does.
const SoulTreeLevel* FindSoulTreeLevel(int32_t node, int32_t level) {
    for (const SoulTreeLevel& row : SoulTreeLevels()) {
        if (row.node == node && row.level == level) return &row;
    }
    return nullptr;
}

int32_t LinkSlotsOpenAtStart(int32_t rarity) {
    // Rarities 1 to 5.
    static constexpr int32_t kOpen[] = {1, 1, 2, 1, 2};
    // The range check comes before the index, as rarity 0 would read in front of the array. Rarity
    // 3 reads kOpen[2] and gives 2; rarities 0 and 6 give 1.
    return rarity >= 1 && rarity <= static_cast<int32_t>(std::size(kOpen)) ? kOpen[rarity - 1] : 1;
}

// Works by exclusion: a type missing from this list counts as a link skill, so
// "block_start_healing_rate" gives true. A new plain type in the table has to be added here too.
bool SoulTreeLinkSkill(const SoulTreeLevel& row) {
    for (const char* plain : {"hp", "sp", "atk", "def", "crt", "max_level", "link_slot"}) {
        // Making a std::string compares the text; two const char pointers would compare addresses
        // only.
        if (std::string(row.type) == plain) return false;
    }
    return true;
}

// The id comes from a search because nodes differ in their number of levels. Nodes 1 to 7 have
// three rows each and node 8 has one, so (8, 1) is 22 and (9, 1) is 23, not the 25 that three rows
// per node would give.
int32_t SoulTreeRowId(int32_t node, int32_t level) {
    const std::vector<SoulTreeLevel>& rows = SoulTreeLevels();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].node == node && rows[i].level == level) return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

// A bought level includes the levels below it, so their parameters add up: {1, 3} gives hp 10 + 10
// + 20 = 40. A node listed twice is counted twice, so callers pass each node once.
SoulTreeBonus SoulTreeBonusOf(const std::vector<std::pair<int32_t, int32_t>>& boughtNodes) {
    // The order fixes which index of bonus.stats each status lands in and must match the order
    // documented for SoulTreeBonus.
    static constexpr const char* kStats[] = {"hp", "sp", "atk", "def", "crt"};
    SoulTreeBonus bonus;
    for (const auto& [node, bought] : boughtNodes) {
        for (const SoulTreeLevel& row : SoulTreeLevels()) {
            // A bought level of 0 matches no row and adds nothing; one above the node's last level
            // adds all its rows.
            if (row.node != node || row.level > bought) continue;
            const std::string type = row.type;
            for (size_t i = 0; i < std::size(kStats); ++i) {
                if (type == kStats[i]) bonus.stats[i] += row.parameter;
            }
            // Link skill types match none of these names, so their parameters leave the bonus
            // unchanged.
            if (type == "max_level") bonus.maxLevel += row.parameter;
            if (type == "link_slot") bonus.linkSlots += row.parameter;
        }
    }
    return bonus;
}

int32_t LevelTotalExp(int32_t level) {
    constexpr int32_t kLevels = static_cast<int32_t>(std::size(kLevelTotalExp));
    if (level < 1) return 0;
    // Level n sits at index n - 1: level 4 reads index 3, which is 450. Level 120 is first cut to
    // 100 and gives 876200.
    return kLevelTotalExp[(level > kLevels ? kLevels : level) - 1];
}

// Starts at level 1 and climbs while the next threshold is reached, so negative experience or a
// maxLevel below 1 still gives 1.
int32_t LevelForExp(int64_t exp, int32_t maxLevel) {
    int32_t level = 1;
    // Index level holds the total for level + 1, and the size check before it keeps the read
    // inside the table. With exp 450 and maxLevel 100 the loop passes 100, 250 and 450, then stops
    // at 700 with level 4.
    while (level < maxLevel && level < static_cast<int32_t>(std::size(kLevelTotalExp)) && exp >= kLevelTotalExp[level])
        ++level;
    return level;
}

}  // namespace MorvaSampleServer
