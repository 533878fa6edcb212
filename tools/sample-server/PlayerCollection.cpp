#include "tools/sample-server/PlayerCollection.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace MorvaSampleServer {
namespace {

// The sample's m_character rows 101-112 as the server answers for them (name key, rarity, element).
struct OwnedCharacter {
    int32_t id;
    int32_t masterId;
    const char* name;
    int32_t rarity;
    int32_t element;
};
constexpr OwnedCharacter kCharacters[] = {
    {1, 101, "Aoi", 3, 1},  {2, 102, "Haru", 4, 2}, {3, 103, "Riku", 5, 3},  {4, 104, "Nana", 3, 4},
    {5, 105, "Sora", 4, 5}, {6, 106, "Yuki", 5, 1}, {7, 107, "Kaito", 3, 2}, {8, 108, "Mei", 4, 3},
    {9, 109, "Toma", 5, 4}, {10, 110, "Rin", 3, 5}, {11, 111, "Sho", 4, 1},  {12, 112, "Ema", 5, 2},
};

// The gacha's characters: the sample's m_character rows 113-115.
constexpr OwnedCharacter kGachaCharacters[] = {{0, 113, "Kou", 3, 3}, {0, 114, "Nao", 4, 4}, {0, 115, "Yua", 5, 5}};

struct OwnedTeam {
    int32_t id;
    bool main;
    std::vector<int32_t> members;
};
const OwnedTeam kTeams[] = {{1, true, {1, 2, 3}}, {2, false, {4, 5}}, {3, false, {}}};

struct OwnedItem {
    int32_t masterId;
    int32_t amount;
};
constexpr OwnedItem kItems[] = {{1, 5}, {2, 2}, {101, 10}};

bool OwnsCollection(const Player& player) { return player.userType != 0; }

void Integer(JsonWriter& json, const char* key, int64_t value) {
    json.Key(key);
    json.Int64(value);
}

void Text(JsonWriter& json, const char* key, const std::string& value) {
    json.Key(key);
    json.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

std::vector<int32_t> TeamsOf(int32_t characterId) {
    std::vector<int32_t> teams;
    for (const OwnedTeam& team : kTeams) {
        for (int32_t member : team.members) {
            if (member == characterId) teams.push_back(team.id);
        }
    }
    return teams;
}

void WriteCharacter(JsonWriter& json, const OwnedCharacter& c) {
    const std::string master = std::to_string(c.masterId);
    // The sample rows share their stats; the level grows with the id so lists differ.
    const int32_t level = 10 + c.id;
    json.StartObject();
    Integer(json, "id", c.id);
    Text(json, "name", c.name);
    Integer(json, "m_character_id", c.masterId);
    Text(json, "chara_identity_id", "chara_team_" + master);
    Text(json, "resource_2d_id", master);
    Text(json, "resource_3d_id", "ch" + master + "_base_00");
    Integer(json, "rarity", c.rarity);
    Integer(json, "character_element", c.element);
    const int32_t stats[] = {1200, 300, 320, 240, 90};
    const char* const statKeys[] = {"hp", "sp", "atk", "def", "crt"};
    const char* const correctionKeys[] = {"correction_hp", "correction_sp", "correction_atk", "correction_def",
                                          "correction_crt"};
    const char* const linkKeys[] = {"character_link_hp", "character_link_sp", "character_link_atk",
                                    "character_link_def", "character_link_crt"};
    for (size_t i = 0; i < std::size(stats); ++i) Integer(json, statKeys[i], stats[i] + level * 10);
    Integer(json, "level", level);
    Integer(json, "max_level", 60);
    Integer(json, "exp", level * 100);
    Integer(json, "sell_price", 500);
    Integer(json, "limit_break_level", 0);
    Integer(json, "limit_break_exp", 0);
    json.Key("linked_team_ids");
    json.StartArray();
    const std::vector<int32_t> teams = TeamsOf(c.id);
    for (int32_t team : teams) json.Int(team);
    json.EndArray();
    Integer(json, "link_slot_count", 1);
    json.Key("is_in_team");
    json.Bool(!teams.empty());
    json.Key("is_max_level_in_spec");
    json.Bool(false);
    for (size_t i = 0; i < std::size(stats); ++i) Integer(json, correctionKeys[i], stats[i] + level * 10);
    for (const char* key : linkKeys) Integer(json, key, 0);
    json.Key("unlocked_soul_skills");
    json.StartArray();
    json.EndArray();
    json.Key("activated_link_skills");
    json.StartArray();
    json.EndArray();
    json.Key("character_link");
    json.StartObject();
    Integer(json, "id", 0);
    json.Key("linked_character_info");
    json.StartArray();
    json.EndArray();
    json.EndObject();
    Integer(json, "linked_character_id", -1);
    json.EndObject();
}

}  // namespace

void WriteDrawnCharacter(JsonWriter& json, const DrawnCharacter& drawn) {
    for (OwnedCharacter c : kGachaCharacters) {
        if (c.masterId != drawn.masterId) continue;
        c.id = static_cast<int32_t>(drawn.id);
        WriteCharacter(json, c);
        return;
    }
    // A row the gacha does not draw from: the first gacha character's look under the drawn id.
    OwnedCharacter c = kGachaCharacters[0];
    c.id = static_cast<int32_t>(drawn.id);
    c.masterId = drawn.masterId;
    WriteCharacter(json, c);
}

void WriteCharactersMember(JsonWriter& json, const Player& player, const std::vector<DrawnCharacter>& drawn) {
    json.Key("characters");
    json.StartArray();
    if (OwnsCollection(player)) {
        for (const OwnedCharacter& c : kCharacters) WriteCharacter(json, c);
    }
    for (const DrawnCharacter& d : drawn) WriteDrawnCharacter(json, d);
    json.EndArray();
}

namespace {
void WriteTeamObject(JsonWriter& json, const OwnedTeam& team) {
    json.StartObject();
    Integer(json, "id", team.id);
    Integer(json, "is_main", team.main ? 1 : 0);
    json.Key("characters");
    json.StartArray();
    for (int32_t member : team.members) WriteCharacter(json, kCharacters[member - 1]);
    json.EndArray();
    json.Key("character_link");
    json.StartArray();
    json.EndArray();
    json.EndObject();
}
}  // namespace

void WriteTeamsMember(JsonWriter& json, const Player& player) {
    json.Key("teams");
    json.StartArray();
    if (OwnsCollection(player)) {
        for (const OwnedTeam& team : kTeams) WriteTeamObject(json, team);
    }
    json.EndArray();
}

void WriteMainTeamObject(JsonWriter& json, const Player& player) {
    if (OwnsCollection(player)) return WriteTeamObject(json, kTeams[0]);
    WriteTeamObject(json, OwnedTeam{1, true, {}});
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

}  // namespace MorvaSampleServer
