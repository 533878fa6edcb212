#include "tools/sample-server/PlayerCollection.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sample-server/SampleGrowth.h"

namespace MorvaSampleServer {
namespace {

// The sample's m_character rows 101-112 as the server answers for them (name key, rarity, element); character 7 is a
// second Aoi (two copies of one identity, the spare one in no team) in place of row 107.
struct OwnedCharacter {
    int32_t id;
    int32_t masterId;
    const char* name;
    int32_t rarity;
    int32_t element;
};
constexpr OwnedCharacter kCharacters[] = {
    {1, 101, "Aoi", 3, 1},  {2, 102, "Haru", 4, 2}, {3, 103, "Riku", 5, 3}, {4, 104, "Nana", 3, 4},
    {5, 105, "Sora", 4, 5}, {6, 106, "Yuki", 5, 1}, {7, 101, "Aoi", 3, 1},  {8, 108, "Mei", 4, 3},
    {9, 109, "Toma", 5, 4}, {10, 110, "Rin", 3, 5}, {11, 111, "Sho", 4, 1}, {12, 112, "Ema", 5, 2},
};

// The gacha's characters: the sample's m_character rows 113-117.
constexpr OwnedCharacter kGachaCharacters[] = {
    {0, 113, "Kou", 3, 3}, {0, 114, "Nao", 4, 4}, {0, 115, "Yua", 5, 5}, {0, 116, "Mai", 2, 1}, {0, 117, "Sen", 4, 2}};
// The party and the guide (m_character 10001-10004 and 1001), which mission rewards give.
constexpr OwnedCharacter kRewardCharacters[] = {{0, 10001, "Ren", 5, 3},
                                                {0, 10002, "Mio", 4, 1},
                                                {0, 10003, "Kai", 4, 4},
                                                {0, 10004, "Yuna", 3, 2},
                                                {0, 1001, "Sora", 3, 5}};

struct OwnedTeam {
    int32_t id;
    bool main;
    std::vector<int32_t> members;
};
const OwnedTeam kTeams[] = {{1, true, {1, 2, 3}}, {2, false, {4, 5}}, {3, false, {}}};
// The ready account's links: two characters linked into a rarity-4 member of the main team.
constexpr int32_t kLinkedParent = 2;
constexpr int32_t kLinkedChildren[] = {11, 12};

// The ready account's unlocked soul skills: the two characters linked into Haru carry one each, which the link tab
// adds to its base's stats; so do Yuki and Toma, in no team and linked nowhere, whom the link tab can link.
struct UnlockedSkill {
    int32_t id;
    int32_t masterId;
    const char* type;
    int32_t value;
};
constexpr UnlockedSkill kUnlockedSkills[] = {
    {6, 106, "def", 40}, {9, 109, "sp", 20}, {11, 111, "atk", 30}, {12, 112, "hp", 120}};

struct OwnedItem {
    int32_t masterId;
    int32_t amount;
};
// 902: the rare medals; soul pieces of four types, the small crt stack empty (a box lists it at 0), and exp orbs of
// the three sizes (116-118); 1601: the gacha tickets the ticket gachas take.
constexpr OwnedItem kItems[] = {{1, 5},   {2, 2},   {101, 10}, {902, 3},  {107, 8}, {108, 3}, {110, 5},
                                {113, 0}, {116, 6}, {104, 4},  {1601, 3}, {117, 3}, {118, 1}};

bool OwnsCollection(const Player& player) { return player.userType != 0; }

void Integer(JsonWriter& json, const char* key, int64_t value) {
    json.Key(key);
    json.Int64(value);
}

void Text(JsonWriter& json, const char* key, const std::string& value) {
    json.Key(key);
    json.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// The look of a master row: an owned or gacha row, else the first gacha character's.
const OwnedCharacter& SampleRow(int32_t masterId) {
    for (const OwnedCharacter& c : kCharacters) {
        if (c.masterId == masterId) return c;
    }
    for (const OwnedCharacter& c : kGachaCharacters) {
        if (c.masterId == masterId) return c;
    }
    for (const OwnedCharacter& c : kRewardCharacters) {
        if (c.masterId == masterId) return c;
    }
    return kGachaCharacters[0];
}

// A drawn character as an owned one, at level 1 (drawn ids start above 1000, far past any level).
StoredCharacter DrawnAsOwned(const DrawnCharacter& drawn) {
    StoredCharacter owned;
    owned.id = static_cast<int32_t>(drawn.id);
    owned.masterId = drawn.masterId;
    owned.level = 1;
    return owned;
}

std::vector<int32_t> TeamsOf(const StoredCollection& collection, int32_t characterId) {
    std::vector<int32_t> teams;
    for (const StoredTeam& team : collection.teams) {
        for (int32_t member : team.members) {
            if (member == characterId) teams.push_back(team.id);
        }
    }
    return teams;
}

int32_t ParentOf(const StoredCollection& collection, int32_t characterId) {
    for (const StoredCharacter& c : collection.characters) {
        for (int32_t child : c.linkedIds) {
            if (child == characterId) return c.id;
        }
    }
    return -1;
}

}  // namespace

StoredCharacter TutorialStarter() { return {kCharacters[0].id, kCharacters[0].masterId, 1, 0, {}, {}, 0}; }

StoredCollection StartingCollection(const Player& player) {
    StoredCollection collection;
    if (!OwnsCollection(player)) {
        // In the tutorial: the starter (the first quest's character, "init.characters") alone in the main team,
        // which the tutorial's team edit shows in its first slot, fixed, beside the slots the draw fills.
        const StoredCharacter starter = TutorialStarter();
        collection.characters.push_back(starter);
        collection.teams.push_back({1, true, {starter.id}});
        return collection;
    }
    for (const OwnedCharacter& c : kCharacters) {
        StoredCharacter owned;
        owned.id = c.id;
        owned.masterId = c.masterId;
        // The sample rows share their stats; the level grows with the id so lists differ.
        owned.level = 10 + c.id;
        collection.characters.push_back(owned);
    }
    for (const OwnedTeam& team : kTeams) collection.teams.push_back({team.id, team.main, team.members});
    // Haru of the main team holds Sho and Ema as links (the character detail shows them in her slots).
    for (StoredCharacter& owned : collection.characters)
        if (owned.id == kLinkedParent) owned.linkedIds.assign(std::begin(kLinkedChildren), std::end(kLinkedChildren));
    return collection;
}

StoredCollection CollectionOf(PlayerStore& store, const Player& player) {
    std::optional<StoredCollection> stored = store.LoadCollection(player.id);
    StoredCollection collection = stored ? *stored : StartingCollection(player);
    for (StoredCharacter& c : collection.characters) {
        c.soulNodes = store.SoulPieceNodes(player.id, c.id);
        c.fedExp = store.CharacterExpOf(player.id, c.id);
    }
    // Characters drawn since, unless a limit break used them up.
    for (const DrawnCharacter& drawn : store.DrawnCharacters(player.id)) {
        const int32_t id = static_cast<int32_t>(drawn.id);
        if (FindCharacter(collection, id) == nullptr &&
            std::find(collection.consumedIds.begin(), collection.consumedIds.end(), id) == collection.consumedIds.end())
            collection.characters.push_back(DrawnAsOwned(drawn));
    }
    return collection;
}

const StoredCharacter* FindCharacter(const StoredCollection& collection, int32_t id) {
    for (const StoredCharacter& c : collection.characters) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

int32_t CharacterExp(const StoredCharacter& character) {
    // Experience fed within the present level counts; any other (a level changed since) starts the level.
    const int64_t start = LevelTotalExp(character.level);
    const bool within = character.fedExp > start && character.fedExp < LevelTotalExp(character.level + 1);
    return static_cast<int32_t>(within ? character.fedExp : start);
}

int32_t CharacterMaxLevel(const StoredCharacter& character) {
    return 60 + character.limitBreakLevel * 5 + SoulTreeBonusOf(character.soulNodes).maxLevel;
}

int32_t OpenLinkSlots(const StoredCharacter& character) {
    // The ready account's Haru has two more, holding its two links with one open.
    return LinkSlotsOpenAtStart(SampleRow(character.masterId).rarity) + SoulTreeBonusOf(character.soulNodes).linkSlots +
           (character.id == kLinkedParent ? 2 : 0);
}

void WriteCharacterObject(JsonWriter& json, const StoredCollection& collection, const StoredCharacter& c) {
    const OwnedCharacter& row = SampleRow(c.masterId);
    const std::string master = std::to_string(c.masterId);
    const int32_t level = c.level;
    json.StartObject();
    Integer(json, "id", c.id);
    Text(json, "name", row.name);
    Integer(json, "m_character_id", c.masterId);
    Text(json, "chara_identity_id", "chara_team_" + master);
    Text(json, "resource_2d_id", master);
    Text(json, "resource_3d_id", "ch" + master + "_base_00");
    Integer(json, "rarity", row.rarity);
    Integer(json, "character_element", row.element);
    // Each limit break adds to every stat.
    const int32_t stats[] = {1200, 300, 320, 240, 90};
    const char* const statKeys[] = {"hp", "sp", "atk", "def", "crt"};
    const char* const correctionKeys[] = {"correction_hp", "correction_sp", "correction_atk", "correction_def",
                                          "correction_crt"};
    const char* const linkKeys[] = {"character_link_hp", "character_link_sp", "character_link_atk",
                                    "character_link_def", "character_link_crt"};
    // The soul-piece board's bought nodes raise their statuses, the level limit and the link slots.
    const SoulTreeBonus soul = SoulTreeBonusOf(c.soulNodes);
    const int32_t bonus = level * 10 + c.limitBreakLevel * 50;
    for (size_t i = 0; i < std::size(stats); ++i) Integer(json, statKeys[i], stats[i] + bonus + soul.stats[i]);
    Integer(json, "level", level);
    Integer(json, "max_level", CharacterMaxLevel(c));
    Integer(json, "exp", CharacterExp(c));
    Integer(json, "sell_price", 500);
    Integer(json, "limit_break_level", c.limitBreakLevel);
    // Each limit break is one full step of the sample master's m_limit_break_exp (100 per rarity step), so the
    // client's gauge runs through a level per material.
    Integer(json, "limit_break_exp", c.limitBreakLevel * 100 * row.rarity);
    json.Key("linked_team_ids");
    json.StartArray();
    const std::vector<int32_t> teams = TeamsOf(collection, c.id);
    for (int32_t team : teams) json.Int(team);
    json.EndArray();
    // Never fewer than the links held.
    Integer(json, "link_slot_count", std::max<int64_t>(static_cast<int64_t>(c.linkedIds.size()), OpenLinkSlots(c)));
    json.Key("is_in_team");
    json.Bool(!teams.empty());
    json.Key("is_max_level_in_spec");
    json.Bool(false);
    for (size_t i = 0; i < std::size(stats); ++i) Integer(json, correctionKeys[i], stats[i] + bonus + soul.stats[i]);
    for (const char* key : linkKeys) Integer(json, key, 0);
    json.Key("unlocked_soul_skills");
    json.StartArray();
    for (const UnlockedSkill& skill : kUnlockedSkills) {
        if (skill.id != c.id || skill.masterId != c.masterId) continue;
        json.StartObject();
        json.Key("type");
        json.String(skill.type);
        Integer(json, "value", skill.value);
        json.EndObject();
    }
    json.EndArray();
    json.Key("activated_link_skills");
    json.StartArray();
    json.EndArray();
    json.Key("character_link");
    json.StartObject();
    Integer(json, "id", c.linkedIds.empty() ? 0 : c.id);
    json.Key("linked_character_info");
    json.StartArray();
    for (int32_t child : c.linkedIds) {
        const StoredCharacter* linked = FindCharacter(collection, child);
        json.StartObject();
        Integer(json, "id", child);
        Integer(json, "m_character_id", linked ? linked->masterId : 0);
        json.Key("link_skills");
        json.StartArray();
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    Integer(json, "linked_character_id", ParentOf(collection, c.id));
    json.EndObject();
}

void WriteCharactersMember(JsonWriter& json, const StoredCollection& collection) {
    json.Key("characters");
    json.StartArray();
    for (const StoredCharacter& c : collection.characters) WriteCharacterObject(json, collection, c);
    json.EndArray();
}

namespace {
void WriteTeamObject(JsonWriter& json, const StoredCollection& collection, const StoredTeam& team) {
    json.StartObject();
    Integer(json, "id", team.id);
    Integer(json, "is_main", team.main ? 1 : 0);
    json.Key("characters");
    json.StartArray();
    for (int32_t member : team.members) {
        if (const StoredCharacter* c = FindCharacter(collection, member)) WriteCharacterObject(json, collection, *c);
    }
    json.EndArray();
    json.Key("character_link");
    json.StartArray();
    json.EndArray();
    json.EndObject();
}
}  // namespace

void WriteTeamsMember(JsonWriter& json, const StoredCollection& collection) {
    json.Key("teams");
    json.StartArray();
    for (const StoredTeam& team : collection.teams) WriteTeamObject(json, collection, team);
    json.EndArray();
}

void WriteDrawnCharacter(JsonWriter& json, const DrawnCharacter& drawn) {
    StoredCollection alone;
    alone.characters.push_back(DrawnAsOwned(drawn));
    WriteCharacterObject(json, alone, alone.characters.front());
}

void WriteCharactersMember(JsonWriter& json, const Player& player, const std::vector<DrawnCharacter>& drawn) {
    StoredCollection collection = StartingCollection(player);
    for (const DrawnCharacter& d : drawn) collection.characters.push_back(DrawnAsOwned(d));
    WriteCharactersMember(json, collection);
}

void WriteTeamsMember(JsonWriter& json, const Player& player) { WriteTeamsMember(json, StartingCollection(player)); }

int32_t HeldItemAmount(const Player& player, int32_t masterId) {
    if (!OwnsCollection(player)) return 0;
    for (const OwnedItem& item : kItems) {
        if (item.masterId == masterId) return item.amount;
    }
    return 0;
}

void WriteMainTeamObject(JsonWriter& json, const StoredCollection& collection) {
    for (const StoredTeam& team : collection.teams)
        if (team.main) return WriteTeamObject(json, collection, team);
    if (!collection.teams.empty()) return WriteTeamObject(json, collection, collection.teams.front());
    WriteTeamObject(json, collection, StoredTeam{1, true, {}});
}

void WriteItemsMember(JsonWriter& json, const Player& player) {
    json.Key("items");
    json.StartArray();
    if (OwnsCollection(player)) {
        for (const OwnedItem& item : kItems) {
            json.StartObject();
            Integer(json, "m_item_id", item.masterId);
            Integer(json, "player_id", player.id);
            Integer(json, "amount", item.amount);
            json.EndObject();
        }
    }
    json.EndArray();
}

std::vector<std::pair<int32_t, int32_t>> HeldItemsOf(PlayerStore& store, const Player& player) {
    if (!OwnsCollection(player)) return {};
    if (auto stored = store.LoadHeldItems(player.id)) return *stored;
    std::vector<std::pair<int32_t, int32_t>> items;
    for (const OwnedItem& item : kItems) items.emplace_back(item.masterId, item.amount);
    return items;
}

int32_t HeldItemAmount(PlayerStore& store, const Player& player, int32_t masterId) {
    for (const auto& [item, amount] : HeldItemsOf(store, player)) {
        if (item == masterId) return amount;
    }
    return 0;
}

void WriteItemsMember(JsonWriter& json, PlayerStore& store, const Player& player) {
    json.Key("items");
    json.StartArray();
    for (const auto& [item, amount] : HeldItemsOf(store, player)) {
        json.StartObject();
        Integer(json, "m_item_id", item);
        Integer(json, "player_id", player.id);
        Integer(json, "amount", amount);
        json.EndObject();
    }
    json.EndArray();
}

namespace {
constexpr int32_t kBookEntries[] = {10001, 10002, 10003, 10004, 101, 102, 103};
}  // namespace

int32_t BookEntryCount() { return static_cast<int32_t>(std::size(kBookEntries)); }

int32_t OwnedBookEntries(const StoredCollection& collection) {
    int32_t owned = 0;
    for (int32_t entry : kBookEntries) {
        const bool held = std::any_of(collection.characters.begin(), collection.characters.end(),
                                      [entry](const StoredCharacter& c) { return c.masterId == entry; });
        if (held) ++owned;
    }
    return owned;
}

int32_t SoulPieceSellPrice(int32_t masterId) {
    if (masterId < 101 || masterId > 118) return 0;
    static constexpr int32_t kBySize[] = {100, 500, 2000};
    return kBySize[(masterId - 101) % 3];
}

int32_t OwnedCharacterCount(const Player& player) {
    return OwnsCollection(player) ? static_cast<int32_t>(std::size(kCharacters)) : 0;
}

}  // namespace MorvaSampleServer
