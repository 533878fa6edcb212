// The team-battle league: the player against nine NPC players whose points, powers and leaders come from
// the server's seed, and against the sample's other players (one a round beside three NPC players). The summary and
// rankings place the player among them; a battle is prepared, played with the main team's tactics and finished with
// both sides' remaining hit-point rates, which move the player's league points. The standing and the battle in progress
// are kept in the state file.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/PlayerCollection.h"
#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

// Sizes the name table below and bounds the NPC ids, which run from 800001 to 800009. RankOf
// counts over the same nine, so a player's rank lies between 1 and 10. A higher count needs as
// many names, or the new entries are null pointers.
constexpr int32_t kNpcCount = 9;
// FindNpc tests the range that starts here before it looks at the sample's other players, so an id
// from 800001 to 800009 always resolves to an NPC.
constexpr int64_t kFirstNpcId = 800001;
constexpr int32_t kOpponentsOffered = 3;      // NPC players a round, beside one other player
constexpr int32_t kFreeBattles = 3;           // a player's free battles on an in-game day
constexpr int32_t kAdditionalBattleGold = 5;  // the gold a battle costs once they are used up
// The loss in a row that brings the lose advice.
constexpr int32_t kAdviceDefeats = 2;
// LeagueOf clamps to this, and the weekly ranking accepts league ids up to it.
constexpr int32_t kLeagues = 9;
constexpr int32_t kPointsPerLeague = 100;
// Computer rivals are named by dictionary keys (the client shows their texts).
constexpr const char* const kNpcNames[kNpcCount] = {"npc_name_akane", "npc_name_daichi", "npc_name_emi",
                                                    "npc_name_goro",  "npc_name_hana",   "npc_name_isamu",
                                                    "npc_name_jun",   "npc_name_kiyo",   "npc_name_mao"};

// A rival: an NPC player (named by a dictionary key) or one of the sample's other players.
struct Npc {
    int64_t id;
    // Borrowed text: an Npc copies just the pointer, so the characters must outlive it. The NPC
    // names are string literals, which do.
    const char* name;
    int32_t point;
    int32_t power;
    int32_t leader;  // an NPC's: a master character of the sample rows 101-112
    int32_t level;
    // NpcAt leaves this and the comment out of its initializer and so gets the defaults.
    // PlayerRivalAt sets both, which is why these two fields have to stay last.
    bool npc = true;
    const char* comment = "";
};

// Rebuilds an NPC from the server's seed and its index whenever it is needed. Nothing about it is
// stored, so preparation, battle and ranking agree because they derive the same four bytes. The
// index must be from 0 to kNpcCount - 1, as it also picks the name.
Npc NpcAt(const ServerContext& context, int32_t index) {
    const std::string bytes = DerivedSecret(context.seed, "league npc " + std::to_string(index), 4);
    // The step through unsigned char matters where char is signed: a byte of 0xF0 would otherwise
    // become -16, and the remainders below would turn negative.
    auto byte = [&](size_t i) { return static_cast<int32_t>(static_cast<unsigned char>(bytes[i])); };
    // A byte ends at 255, so points run from 20 to 275 and power from 800 to 2840 in steps of 8.
    // Leaders lie in 101-112 and levels in 10-49. A byte of 100 for the power gives 800 + 800 =
    // 1600.
    return {kFirstNpcId + index, kNpcNames[index],   20 + byte(0) % 280,
            800 + byte(1) * 8,   101 + byte(2) % 12, 10 + byte(3) % 40};
}

// The other player offered in a round: the sample's other players in turn, points and power from the seed.
Npc PlayerRivalAt(const ServerContext& context, int32_t round) {
    const std::vector<SampleOtherPlayer> players = SampleOtherPlayers();
    // The round wraps around the list: with four players, round 5 picks index 1. The list must not
    // be empty, since its size is the divisor, and the round must not be negative, since the cast
    // would make it a huge index.
    const SampleOtherPlayer& p = players[static_cast<size_t>(round) % players.size()];
    // The label carries the player's id, not the round, so the same player keeps the same points
    // and power in whichever round they turn up.
    const std::string bytes = DerivedSecret(context.seed, "league player " + std::to_string(p.id), 2);
    auto byte = [&](size_t i) { return static_cast<int32_t>(static_cast<unsigned char>(bytes[i])); };
    return {p.id, p.name, 20 + byte(0) % 280, 800 + byte(1) * 8, p.leaderId, p.level, false, p.comment};
}

// Turns a rival's id back into the full rival, both for the id a play request names and for the
// one kept in the standing until the finish. An id that belongs to neither group gives an empty
// result, which each caller handles itself.
std::optional<Npc> FindNpc(const ServerContext& context, int64_t id) {
    if (id >= kFirstNpcId && id < kFirstNpcId + kNpcCount)
        return NpcAt(context, static_cast<int32_t>(id - kFirstNpcId));
    const std::vector<SampleOtherPlayer> players = SampleOtherPlayers();
    for (size_t i = 0; i < players.size(); ++i) {
        // The index serves as the round. It is below the list's size, so the modulo in
        // PlayerRivalAt leaves it unchanged and returns this very player.
        if (players[i].id == id) return PlayerRivalAt(context, static_cast<int32_t>(i));
    }
    return std::nullopt;
}

// The master character of the rival's first fighter: its leader when that is a sample row 101-112 (which the
// battle has motions for), else one of them by its id.
int32_t FirstFighter(const Npc& rival) {
    // The remainder keeps the substitute inside the same twelve rows: an id of 25 leaves 1 and
    // gives character 102.
    return rival.leader >= 101 && rival.leader <= 112 ? rival.leader : 101 + static_cast<int32_t>(rival.id % 12);
}

// 1 for the most points; the player comes first among equals.
int32_t RankOf(const ServerContext& context, int32_t point) {
    // Starts at first place and moves down one for each NPC with strictly more points. With NPCs
    // at 200, 120 and 90 and the rest lower, 120 points rank second. The sample's other players
    // are not counted.
    int32_t rank = 1;
    for (int32_t i = 0; i < kNpcCount; ++i) {
        if (NpcAt(context, i).point > point) ++rank;
    }
    return rank;
}

// The member's stats as the sample collection writes them.
int32_t CharacterPower(const StoredCharacter& c) { return 2150 + 50 * c.level + 250 * c.limitBreakLevel; }

// Sums the members' power. A member at level 10 with two limit breaks adds 2150 + 500 + 500 =
// 3150. An id the collection does not hold adds nothing, so an empty team has power 0.
int32_t TeamPower(const StoredCollection& collection, const StoredTeam& team) {
    int32_t power = 0;
    for (int32_t member : team.members) {
        if (const StoredCharacter* c = FindCharacter(collection, member)) power += CharacterPower(*c);
    }
    return power;
}

// The pointer reaches into the collection passed in, so that collection must outlive it and its
// team list must not change meanwhile. Without a main team the result is null, which the callers
// show as power 0 and no characters.
const StoredTeam* MainTeam(const StoredCollection& collection) {
    for (const StoredTeam& team : collection.teams) {
        if (team.main) return &team;
    }
    return nullptr;
}

// The common gate of the league's handlers. When it returns nothing the answer already carries its
// failure, so callers just return. It reads the signer without testing it, so the request must
// have one by the time it gets here.
std::optional<Player> LeaguePlayer(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::optional<Player> player = context.store.LoadPlayer(request.signer->userId);
    if (!player) {
        answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    } else if (player->userType == 0) {
        answer.Fail(ApiError::Validation, "the league opens after the tutorial");
        // Emptying the result makes a refused player look like a missing one, so callers need a
        // single test.
        player.reset();
    }
    return player;
}

// Writes one entry of the opponent list shown before a battle. WriteOpponentPlayer writes the
// shorter form that the play and finish answers carry.
void WriteOpponentInfo(JsonWriter& json, const ServerContext& context, const Npc& npc) {
    json.StartObject();
    WriteIntMember(json, "player_id", npc.id);
    json.Key("name");
    json.String(npc.name);
    WriteIntMember(json, "leader_character", npc.leader);
    WriteIntMember(json, "is_npc", npc.npc ? 1 : 0);
    // Every third NPC player pays half as many points again.
    json.Key("point_rate");
    // The ids divisible by three are 800001, 800004 and 800007. WriteOpponents steps through the
    // NPCs in threes from index 0, so the first NPC of each round is the one with the rate of 1.5.
    json.Double(npc.npc && npc.id % 3 == 0 ? 1.5 : 1.0);
    WriteIntMember(json, "combat_power", npc.power);
    json.Key("comment");
    json.String(npc.comment);
    WriteIntMember(json, "level", npc.level);
    WriteIntMember(json, "rank", RankOf(context, npc.point - 1));
    WriteIntMember(json, "point", npc.point);
    json.EndObject();
}

// Three NPC players and one of the sample's other players, a different set after each battle or rematching.
void WriteOpponents(JsonWriter& json, const ServerContext& context, int32_t round) {
    json.Key("enemy");
    json.StartArray();
    // The window moves on by three and wraps at nine: round 0 offers indexes 0 to 2, round 4
    // starts at 12 % 9 = 3 and offers 3 to 5, and every third round brings the same three NPCs
    // back.
    for (int32_t i = 0; i < kOpponentsOffered; ++i)
        WriteOpponentInfo(json, context, NpcAt(context, (round * kOpponentsOffered + i) % kNpcCount));
    WriteOpponentInfo(json, context, PlayerRivalAt(context, round));
    json.EndArray();
}

// friendStatus: the player's relation to the rival ("none" for an NPC player).
void WriteOpponentPlayer(JsonWriter& json, const Npc& npc, int64_t now, const std::string& friendStatus) {
    // An array even though it holds a single rival: it has the same key as the opponent list, and
    // the finish writes it empty when the rival cannot be found.
    json.Key("enemy");
    json.StartArray();
    json.StartObject();
    WriteIntMember(json, "player_id", npc.id);
    json.Key("name");
    json.String(npc.name);
    WriteIntMember(json, "is_npc", npc.npc ? 1 : 0);
    WriteIntMember(json, "leader_character", npc.leader);
    WriteIntMember(json, "level", npc.level);
    WriteIntMember(json, "point", npc.point);
    WriteIntMember(json, "combat_power", npc.power);
    json.Key("last_login");
    // A rival has no recorded login, so the time passed in is shown; both callers pass the current
    // time.
    json.String(DateTimeText(now).c_str());
    json.Key("friend_status");
    json.String(friendStatus.c_str());
    json.EndObject();
    json.EndArray();
}

// An NPC has no friend relation to look up, so the store is asked just for the sample's other
// players.
std::string RivalFriendStatus(ServerContext& context, int64_t playerId, const Npc& rival) {
    return rival.npc ? "none" : FriendStatusOf(context, playerId, rival.id);
}

// Writes one fighter for either side. The bonus is added equally to all five base stats, so
// strength differs between fighters by this one number, which each side works out in its own way.
void WriteFighter(JsonWriter& json, int32_t masterId, int32_t level, int32_t bonus) {
    json.StartObject();
    WriteIntMember(json, "m_character_id", masterId);
    WriteIntMember(json, "level", level);
    const char* const keys[] = {"hp", "atk", "def", "sp", "crt"};
    // Paired with the keys by position: hp 500, atk 320 and so on. A key added or moved needs the
    // same change here.
    const int32_t stats[] = {500, 320, 240, 300, 90};
    for (size_t i = 0; i < std::size(keys); ++i) {
        // The battle plays ten times the HP and caps a status at 9999: more could never be hurt.
        const int32_t value = stats[i] + bonus;
        // The first key is hp, the one stat that is capped. A bonus of 700 would make it 1200,
        // which is written as 999, while atk goes out as 1020.
        WriteIntMember(json, keys[i], i == 0 ? std::min(value, 999) : value);
    }
    for (const char* set : {"effect1_", "effect2_"}) {
        for (const char* key : keys) WriteIntMember(json, (std::string(set) + key).c_str(), 0);
    }
    json.EndObject();
}

// One number fills all three slots. That loses nothing, because ReadOrderTactics accepts an order
// only when its entries are equal.
void WriteOrder(JsonWriter& json, int32_t tactics) {
    json.Key("order");
    json.StartObject();
    for (const char* slot : {"1", "2", "3"}) WriteIntMember(json, slot, tactics);
    json.EndObject();
}

// Writes into an object the caller has open. The free battles are worked out for the current day
// instead of copied from the standing, whose counter may belong to an earlier day.
void WriteLeagueStanding(JsonWriter& json, const ServerContext& context, const LeagueStanding& standing) {
    WriteIntMember(json, "free_battle_count", FreeLeagueBattlesLeft(standing, context.clock.Now()));
    WriteIntMember(json, "point", standing.point);
    WriteIntMember(json, "rank", RankOf(context, standing.point));
}

// Builds the ten rows of either ranking, the player and the nine NPCs. The ranking league is
// written as given and does not filter the rows, so every league shows the same list.
void WriteRanking(JsonWriter& json, const ServerContext& context, const Player& player,
                  const StoredCollection& collection, const LeagueStanding& standing, int32_t rankingLeague) {
    WriteLeagueStanding(json, context, standing);
    WriteIntMember(json, "player_league_id", LeagueOf(standing.point));
    WriteIntMember(json, "ranking_league_id", rankingLeague);
    const StoredTeam* main = MainTeam(collection);
    WriteIntMember(json, "team_power", main ? TeamPower(collection, *main) : 0);
    WriteIntMember(json, "page", 1);
    WriteIntMember(json, "total_page", 1);
    struct Row {
        int64_t id;
        std::string name;
        std::vector<int32_t> characters;
        bool npc;
        int32_t point;
    };
    std::vector<Row> rows;
    std::vector<int32_t> own;
    // The conditional yields a temporary vector, a copy of the members or an empty one, and the
    // loop keeps it alive until it ends.
    for (int32_t member : main ? main->members : std::vector<int32_t>{}) {
        // Team members are ids of owned characters, while the ranking lists master ids, as the NPC
        // rows do with their leaders.
        if (const StoredCharacter* c = FindCharacter(collection, member)) own.push_back(c->masterId);
    }
    // The player goes in first on purpose: the stable sort below keeps the order of equal points,
    // so the player stays ahead of an NPC with the same score, just as RankOf counts it.
    rows.push_back({player.id, player.name, own, false, standing.point});
    for (int32_t i = 0; i < kNpcCount; ++i) {
        const Npc npc = NpcAt(context, i);
        rows.push_back({npc.id, npc.name, {npc.leader}, true, npc.point});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.point > b.point; });
    json.Key("ranking");
    json.StartArray();
    for (size_t i = 0; i < rows.size(); ++i) {
        json.StartObject();
        WriteIntMember(json, "player_id", rows[i].id);
        json.Key("name");
        json.String(rows[i].name.c_str());
        json.Key("m_character_ids");
        json.StartArray();
        for (int32_t id : rows[i].characters) json.Int(id);
        json.EndArray();
        json.Key("is_npc");
        json.Bool(rows[i].npc);
        WriteIntMember(json, "point", rows[i].point);
        // The rank is the place in the sorted list, so two NPCs with equal points still get
        // different ranks.
        WriteIntMember(json, "rank", static_cast<int64_t>(i + 1));
        json.EndObject();
    }
    json.EndArray();
}

// On false the answer is already failed and the value untouched. Callers chain these readers with
// ||, so reading stops at the first bad field and one failure is reported.
bool FlagField(const ApiRequest& request, const char* name, ApiAnswer& answer, bool& value) {
    std::string text;
    if (!RequireField(request.form, name, answer, text)) return false;
    if (text != "0" && text != "1") {
        answer.Fail(ApiError::Validation, std::string(name) + " is neither 0 nor 1");
        return false;
    }
    value = text == "1";
    return true;
}

// Checks just that the text is a number. Whether it names a team, a rival or a league is for the
// caller to test, also before narrowing it to 32 bits.
bool IntField(const ApiRequest& request, const char* name, ApiAnswer& answer, int64_t& value) {
    std::string text;
    if (!RequireField(request.form, name, answer, text)) return false;
    if (!ParseDecimal(text, value)) {
        answer.Fail(ApiError::Validation, std::string(name) + " is not a number");
        return false;
    }
    return true;
}

// The tactics of one team in "order": "t,t,t" with each t 1, 2 or 3, all the same.
bool ReadOrderTactics(const rapidjson::Value& value, int32_t& tactics) {
    if (!value.IsString()) return false;
    const std::string text(value.GetString(), value.GetStringLength());
    if (text.empty() || text.size() > 32) return false;
    // Zero means that no tactic has been read yet. It cannot clash with a real one, as these are 1
    // to 3, and the play handler uses 0 in the same sense.
    tactics = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Odd positions must be commas and even ones digits. "2,2,2" gives 2, while "2,2,3" stops
        // at the last digit because 2 is already set.
        if (i % 2 == 1) {
            if (c != ',') return false;
            continue;
        }
        if (c < '1' || c > '3' || (tactics != 0 && c - '0' != tactics)) return false;
        tactics = c - '0';
    }
    // A valid text has an odd length. This turns away a trailing comma: "1,1," has four characters
    // and passes the loop.
    return text.size() % 2 == 1;
}

// A rate the finish sends as text ("12.3"): a plain decimal from 0 to 100.
bool ReadRate(const rapidjson::Value& object, const char* key, double& rate) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsString()) return false;
    const std::string text(member->value.GetString(), member->value.GetStringLength());
    // strtod alone would also take signs, exponents, hexadecimal, leading blanks and words such as
    // "inf" or "nan"; the character test shuts those out first.
    if (text.empty() || text.size() > 16 || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    rate = std::strtod(text.c_str(), &end);
    // The whole text must have been used. For "1.2.3" strtod stops after "1.2", and for "." it
    // reads nothing, so both fail here.
    return end == text.c_str() + text.size() && rate >= 0.0 && rate <= 100.0;
}

}  // namespace

// 0 to 99 points are league 1 and 250 points are 1 + 2 = league 3. From 800 points on the clamp
// holds the result at 9.
int32_t LeagueOf(int32_t point) { return std::clamp(1 + point / kPointsPerLeague, 1, kLeagues); }

// Counts days on a clock nine hours ahead of UTC, so the in-game day changes at 15:00 UTC.
int64_t InGameDay(int64_t unixSeconds) {
    const int64_t local = unixSeconds + 9 * 3600;
    // Integer division rounds toward zero, which would put the last second before day 0 into day
    // 0. The second form rounds down: -1 becomes -86400 / 86400 = -1.
    return local >= 0 ? local / 86400 : (local - 86399) / 86400;
}

// The time of 12:00 on the in-game day, as Unix seconds, which is 03:00 UTC. For time 0 the day is
// 0 and the result is 10800.
int64_t InGameNoon(int64_t unixSeconds) { return InGameDay(unixSeconds) * 86400 + 12 * 3600 - 9 * 3600; }

// The stored counter counts just on the day it was stored for. On any other day the full three are
// left, so no job has to reset it at midnight.
int32_t FreeLeagueBattlesLeft(const LeagueStanding& standing, int64_t now) {
    return standing.freeDay == InGameDay(now) ? std::max(0, kFreeBattles - standing.freeUsed) : kFreeBattles;
}

void HandleTeamBattleIndex(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = LeaguePlayer(request, context, answer);
    if (!player) return;
    const LeagueStanding standing = context.store.LoadLeague(player->id);
    const StoredCollection collection = CollectionOf(context.store, *player);
    const StoredTeam* main = MainTeam(collection);
    JsonWriter& json = answer.Json();
    WriteLeagueStanding(json, context, standing);
    // A new account's first visit has last week's result still to show: a rise with one ranking present.
    const bool seen = context.store.LeagueWeeklyResultSeen(player->id);
    // Marked as soon as it is read, so the rise is shown on one visit and later visits get the
    // values for no change.
    if (!seen) context.store.MarkLeagueWeeklyResultSeen(player->id);
    WriteIntMember(json, "is_rank_up_view", seen ? 1 : 0);
    WriteIntMember(json, "rank_updown", seen ? 1 : 0);  // 0 up, 1 stay
    WriteIntMember(json, "league_id", LeagueOf(standing.point));
    WriteIntMember(json, "league_rate", 0);
    WriteIntMember(json, "successive_victory", standing.successive);
    WriteIntMember(json, "total_victory", standing.totalVictory);
    WriteIntMember(json, "team_power", main ? TeamPower(collection, *main) : 0);
    const int32_t rank = RankOf(context, standing.point);
    json.Key("ranking_present");
    json.StartObject();
    WriteIntMember(json, "ranking_num", rank);
    json.Key("presents");
    json.StartArray();
    json.StartObject();
    json.Key("type");
    json.String("coin");
    WriteIntMember(json, "id", 0);
    // The coins fall by ten a rank: 10 * (11 - 1) = 100 for first place and 10 for tenth.
    WriteIntMember(json, "amount", 10 * (kNpcCount + 2 - rank));
    json.EndObject();
    json.EndArray();
    json.EndObject();
}

// Reads the standing without changing it, so asking again offers the same rivals until a finished
// battle or a rematching moves the round on.
void HandleTeamBattlePrepare(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = LeaguePlayer(request, context, answer);
    if (!player) return;
    const LeagueStanding standing = context.store.LoadLeague(player->id);
    const StoredCollection collection = CollectionOf(context.store, *player);
    JsonWriter& json = answer.Json();
    WriteIntMember(json, "free_battle_count", FreeLeagueBattlesLeft(standing, context.clock.Now()));
    WriteIntMember(json, "league_id", LeagueOf(standing.point));
    json.Key("team");
    json.StartArray();
    for (const StoredTeam& team : collection.teams) {
        // Empty teams are left out because the play handler refuses them.
        if (team.members.empty()) continue;
        json.StartObject();
        WriteIntMember(json, "id", team.id);
        WriteIntMember(json, "combat_power", TeamPower(collection, team));
        json.Key("battle_order");
        json.StartObject();
        for (const char* slot : {"1", "2", "3"}) WriteIntMember(json, slot, 1);
        json.EndObject();
        json.EndObject();
    }
    json.EndArray();
    WriteOpponents(json, context, standing.battles);
}

void HandleTeamBattleRematching(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = LeaguePlayer(request, context, answer);
    if (!player) return;
    LeagueStanding standing = context.store.LoadLeague(player->id);
    // A rematching offers the next set: it counts as a round without a battle.
    ++standing.battles;
    // Stored before the set is written: the next preparation reads its round from the store and
    // must offer the same rivals.
    if (!context.store.SaveLeague(player->id, standing))
        return answer.Fail(ApiError::Validation, "the league could not be stored");
    JsonWriter& json = answer.Json();
    WriteOpponents(json, context, standing.battles);
    WritePlayerMember(json, *player);
}

// Checks every input before it takes anything: fields, team, rival and tactics come first, then
// the free battle or the gold, then the battle is stored. A request refused for its input
// therefore costs the player nothing.
void HandleTeamBattlePlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t teamId = 0;
    int64_t enemyId = 0;
    bool additional = false;
    std::string orderText;
    if (!IntField(request, "team_id", answer, teamId) || !RequireField(request.form, "order", answer, orderText) ||
        !IntField(request, "enemy_player_id", answer, enemyId) ||
        !FlagField(request, "additional_battle", answer, additional))
        return;
    if (const std::string* buffs = request.form.Find("buff_items")) {
        if (buffs->empty() || buffs->find_first_not_of("0123456789,") != std::string::npos)
            return answer.Fail(ApiError::Validation, "buff_items is not a list of ids");
    }
    const std::optional<Player> player = LeaguePlayer(request, context, answer);
    if (!player) return;
    const StoredCollection collection = CollectionOf(context.store, *player);
    const auto team = std::find_if(collection.teams.begin(), collection.teams.end(),
                                   [&](const StoredTeam& t) { return t.id == teamId; });
    if (team == collection.teams.end() || team->members.empty())
        return answer.Fail(ApiError::Validation, "team_id names no team with members");
    const std::optional<Npc> npc = FindNpc(context, enemyId);
    if (!npc) return answer.Fail(ApiError::Validation, "enemy_player_id names no opponent");
    rapidjson::Document order;
    if (!ReadJsonText(orderText, order) || !order.IsObject())
        return answer.Fail(ApiError::Validation, "order is no object");
    int32_t tactics = 0;
    const rapidjson::Value& orderObject = order;
    // Every entry must name one of the player's teams with valid tactics, not just the entry of
    // the team that fights; one bad entry refuses the whole order.
    for (auto entry = orderObject.MemberBegin(); entry != orderObject.MemberEnd(); ++entry) {
        int64_t orderTeam = 0;
        int32_t entryTactics = 0;
        const std::string key(entry->name.GetString(), entry->name.GetStringLength());
        if (!ParseDecimal(key, orderTeam) || !ReadOrderTactics(entry->value, entryTactics) ||
            std::none_of(collection.teams.begin(), collection.teams.end(),
                         [&](const StoredTeam& t) { return t.id == orderTeam; }))
            return answer.Fail(ApiError::Validation, "order names a team or tactics the player does not have");
        if (orderTeam == teamId) tactics = entryTactics;
    }
    if (tactics == 0) return answer.Fail(ApiError::Validation, "order has no tactics for the team");
    LeagueStanding standing = context.store.LoadLeague(player->id);
    // A free battle while the day's last; else one for gold.
    const int64_t now = context.clock.Now();
    if (!additional) {
        if (FreeLeagueBattlesLeft(standing, now) == 0)
            return answer.Fail(ApiError::Validation, "no free battle is left today");
        // Must run before the day is overwritten, as it compares with the old one. After two free
        // battles yesterday the counter goes to 0 and then to 1, which leaves two for today.
        if (standing.freeDay != InGameDay(now)) standing.freeUsed = 0;
        standing.freeDay = InGameDay(now);
        ++standing.freeUsed;
    } else if (!context.store.Spend(player->id, kAdditionalBattleGold, 0, "team_battle_additional", now)) {
        return answer.Fail(ApiError::NotEnoughGold, "the battle costs more gold than the player has");
    }
    // Player 12 with four rounds counted gets 120005. The result must not be 0, which stands for
    // no battle in progress. The standing holds one battle at a time, so this replaces an
    // unfinished one.
    standing.battleId = static_cast<int64_t>(player->id) * 10000 + standing.battles + 1;
    standing.battleEnemyId = npc->id;
    standing.battleTeamId = static_cast<int32_t>(teamId);
    if (!context.store.SaveLeague(player->id, standing))
        return answer.Fail(ApiError::Validation, "the battle could not be stored");

    JsonWriter& json = answer.Json();
    WriteIntMember(json, "battle_id", standing.battleId);
    json.Key("player_team");
    json.StartObject();
    // The keys follow the slot, not the number written: if the second member is not found, the
    // fighters appear as "1" and "3".
    for (size_t slot = 0; slot < team->members.size(); ++slot) {
        const StoredCharacter* c = FindCharacter(collection, team->members[slot]);
        if (c == nullptr) continue;
        json.Key(std::to_string(slot + 1).c_str());
        // A member at level 20 with one limit break gets 200 + 50 = 250 on each stat, which makes
        // its hp 750.
        WriteFighter(json, c->masterId, c->level, c->level * 10 + c->limitBreakLevel * 50);
    }
    WriteIntMember(json, "team_id", teamId);
    WriteIntMember(json, "combat_power", TeamPower(collection, *team));
    WriteOrder(json, tactics);
    json.Key("team_effect");
    json.StartArray();
    json.EndArray();
    json.EndObject();
    json.Key("enemy_team");
    json.StartObject();
    // The rival's fighters are as strong as the power the preparation shows for it (on the players' scale a
    // team's power is at least 6,450), not as their level: a rival shown far weaker than the player's team fights so.
    for (int32_t slot = 0; slot < 3; ++slot) {
        json.Key(std::to_string(slot + 1).c_str());
        // Steps of four around twelve rows always give three different characters: a first fighter
        // of 110 is followed by 102 and 106. A power of 1600 makes a bonus of 40 on each stat.
        WriteFighter(json, 101 + (FirstFighter(*npc) - 101 + slot * 4) % 12, npc->level, npc->power / 40);
    }
    WriteIntMember(json, "team_id", 1);
    WriteIntMember(json, "combat_power", npc->power);
    // The rival's tactic is fixed by its id: 800002 leaves 2 % 3... that is, a remainder of 1, and
    // so uses tactic 2.
    WriteOrder(json, 1 + static_cast<int32_t>(npc->id % 3));
    json.Key("team_effect");
    json.StartArray();
    json.EndArray();
    json.EndObject();
    WriteIntMember(json, "league_id", LeagueOf(standing.point));
    WriteIntMember(json, "is_cancel_gold", 0);
    // The player as the battle's gold left them.
    const std::optional<Player> paid = context.store.LoadPlayer(player->id);
    WritePlayerMember(json, paid ? *paid : *player);
    WriteOpponentPlayer(json, *npc, context.clock.Now(), RivalFriendStatus(context, player->id, *npc));
    json.Key("use_buff_items");
    json.StartArray();
    json.EndArray();
}

// Settles the battle that the play handler stored. The rival comes from the standing, not from the
// request, which names just the battle and the two rates.
void HandleTeamBattleFinish(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t battleId = 0;
    std::string resultText;
    if (!IntField(request, "battle_id", answer, battleId) ||
        !RequireField(request.form, "result_json", answer, resultText))
        return;
    rapidjson::Document result;
    double playerHp = 0;
    double enemyHp = 0;
    if (!ReadJsonText(resultText, result) || !result.IsObject() || !ReadRate(result, "player_hp", playerHp) ||
        !ReadRate(result, "enemy_hp", enemyHp))
        return answer.Fail(ApiError::Validation, "result_json does not carry both rates");
    const std::optional<Player> player = LeaguePlayer(request, context, answer);
    if (!player) return;
    LeagueStanding standing = context.store.LoadLeague(player->id);
    // Zero is tested on its own because an idle standing holds 0 and would match a request that
    // sends 0. The id is cleared below, so sending the same finish twice is refused the second
    // time.
    if (standing.battleId == 0 || standing.battleId != battleId)
        return answer.Fail(ApiError::Validation, "battle_id names no battle in progress");
    const std::optional<Npc> npc = FindNpc(context, standing.battleEnemyId);
    // The client reports both sides' rates; an even result goes to the player.
    const bool won = playerHp >= enemyHp;
    const int32_t before = standing.point;
    // A win earns 10 and a tenth of the hit points kept, plus 2 a win in a row; a loss costs 5.
    const int32_t gain = won ? 10 + static_cast<int32_t>(playerHp / 10.0) : -std::min(5, standing.point);
    // Uses the streak before this win, so it must come before the update below. A first win gets
    // nothing and a third gets 4; the cap of five makes 10 the most. With 73.5 left, a third win
    // brings 17 + 4 = 21 points.
    const int32_t streakBonus = won ? 2 * std::min(standing.successive, 5) : 0;
    standing.point += gain + streakBonus;
    standing.successive = won ? standing.successive + 1 : 0;
    standing.defeats = won ? 0 : standing.defeats + 1;
    standing.totalVictory += won ? 1 : 0;
    // Moves the round on, so the next preparation offers other rivals and the next battle gets a
    // new id.
    ++standing.battles;
    standing.battleId = 0;
    standing.battleEnemyId = 0;
    standing.battleTeamId = 0;
    if (!context.store.SaveLeague(player->id, standing))
        return answer.Fail(ApiError::Validation, "the league could not be stored");
    JsonWriter& json = answer.Json();
    WriteIntMember(json, "battle_result", won ? 1 : 2);
    // Negative after a loss, and never more than the player had: with 3 points the loss is -3 and
    // the total stays at 0. The old total plus this and the streak bonus is the new one.
    WriteIntMember(json, "get_normal_point", gain);
    WriteIntMember(json, "successive_victory_point", streakBonus);
    WriteIntMember(json, "now_point", standing.point);
    WriteIntMember(json, "before_point", before);
    // The second loss in a row brings the lose comment's advice (and the presents for successive defeats).
    WriteIntMember(json, "advice_comment", standing.defeats == kAdviceDefeats ? 1 : 0);
    WriteIntMember(json, "matching_rate", 100);
    WriteIntMember(json, "buff_rate", 100);
    WriteIntMember(json, "new_rank", RankOf(context, standing.point));
    if (npc) {
        WriteOpponentPlayer(json, *npc, context.clock.Now(), RivalFriendStatus(context, player->id, *npc));
    } else {
        json.Key("enemy");
        json.StartArray();
        json.EndArray();
    }
}

void HandleTeamBattleWeeklyRanking(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    bool self = false;
    int64_t league = 0;
    if (!FlagField(request, "is_self", answer, self) || !IntField(request, "league_id", answer, league)) return;
    // League 0 is the player's own: the ranking screen's first page asks for it so.
    if (league < 0 || league > kLeagues) return answer.Fail(ApiError::Validation, "league_id names no league");
    const std::optional<Player> player = LeaguePlayer(request, context, answer);
    if (!player) return;
    const LeagueStanding standing = context.store.LoadLeague(player->id);
    // The chosen league changes just the league id reported; the rows and the player's own league
    // come from the same standing.
    WriteRanking(answer.Json(), context, *player, CollectionOf(context.store, *player), standing,
                 league == 0 ? LeagueOf(standing.point) : static_cast<int32_t>(league));
}

void HandleTeamBattleTotalRanking(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    bool self = false;
    if (!FlagField(request, "is_self", answer, self)) return;
    const std::optional<Player> player = LeaguePlayer(request, context, answer);
    if (!player) return;
    const LeagueStanding standing = context.store.LoadLeague(player->id);
    WriteRanking(answer.Json(), context, *player, CollectionOf(context.store, *player), standing,
                 LeagueOf(standing.point));
}

}  // namespace MorvaSampleServer
