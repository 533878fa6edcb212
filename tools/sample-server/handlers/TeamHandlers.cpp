// The player's characters and teams: the character list and book, character links, limit breaks, the
// soul-piece board of each character, special soul pieces, and the team list and its edits. Changes are
// kept in the state file; before the first one the player has the sample collection.
#include <rapidjson/document.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/sample-server/PlayerCollection.h"
#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/SampleGrowth.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

// The soul-piece update checks each requested level against this before it looks up the node's
// row.
constexpr int32_t kSoulPieceMaxLevel = 10;
constexpr int32_t kMaxLimitBreak = 4;  // the master's "character.limit_break.max"
// An upper bound beside the slots the character itself has open; a link request has to meet both.
constexpr size_t kMaxLinkedCharacters = 3;
// The team edit builds its keys from this, "character_id_1" to "character_id_3", so a fourth slot
// in a request is not read.
constexpr size_t kTeamSlots = 3;

// The experience a soul piece feeds: the exp orbs' effect quantities (116-118: 100, 1000, 10000), 1 for the other
// soul pieces (101-115), none for other items.
int64_t SoulPieceExp(int32_t item) {
    if (item >= 116 && item <= 118) return item == 116 ? 100 : item == 117 ? 1000 : 10000;
    return item >= 101 && item <= 115 ? 1 : 0;
}

// The small item of a piece type (m_item_soul_piece_category: hp 101, sp 104, atk 107, def 110, crt 113); the
// middle and large ones follow it.
int32_t SmallPieceItem(const std::string& type) {
    // Returns the first of three consecutive items, so callers add 0, 1 or 2 for the size: "atk"
    // gives 107, with 108 the middle and 109 the large one. An unknown type gives 0.
    const std::pair<const char*, int32_t> items[] = {
        {"hp", 101}, {"sp", 104}, {"atk", 107}, {"def", 110}, {"crt", 113}};
    for (const auto& [name, item] : items) {
        if (type == name) return item;
    }
    return 0;
}

// On false the answer already carries the failure and the caller just returns. Handlers call it
// before they write their answer, so what they report has been stored.
bool SaveOrFail(ServerContext& context, const Player& player, const StoredCollection& collection, ApiAnswer& answer) {
    if (context.store.SaveCollection(player.id, collection)) return true;
    answer.Fail(ApiError::Validation, "the collection could not be stored");
    return false;
}

// Decimal ids split at the separator; the empty text is no id. False for anything else.
bool ParseIds(const std::string& text, char separator, std::vector<int32_t>& ids) {
    // Success with an empty list. Callers that need at least one id test for that themselves.
    if (text.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        int64_t id = 0;
        // Without a further separator the piece runs to the end of the text. The number is checked
        // against the 32-bit range before the cast below, which would otherwise change a larger id
        // into another one.
        if (!ParseDecimal(text.substr(start, end == std::string::npos ? std::string::npos : end - start), id) ||
            id < INT32_MIN || id > INT32_MAX)
            return false;
        ids.push_back(static_cast<int32_t>(id));
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// Like a required field, but narrowed to 32 bits after a range check. On false the answer is
// already failed and the value keeps what it had.
bool RequireInt(const ApiRequest& request, const char* name, ApiAnswer& answer, int32_t& value) {
    std::string text;
    if (!RequireField(request.form, name, answer, text)) return false;
    int64_t parsed = 0;
    if (!ParseDecimal(text, parsed) || parsed < INT32_MIN || parsed > INT32_MAX) {
        answer.Fail(ApiError::Validation, std::string(name) + " is not a number");
        return false;
    }
    value = static_cast<int32_t>(parsed);
    return true;
}

// Looks through all teams, not just the main one, so a character in a reserve team counts as in
// use too.
bool InAnyTeam(const StoredCollection& collection, int32_t id) {
    for (const StoredTeam& team : collection.teams) {
        if (std::find(team.members.begin(), team.members.end(), id) != team.members.end()) return true;
    }
    return false;
}

// Returns a pointer the caller may write through. It points into the character list, so it stops
// being valid once elements are erased or added.
StoredCharacter* Owned(StoredCollection& collection, int32_t id) {
    for (StoredCharacter& c : collection.characters) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// The character under which this one is linked, or -1. Callers test for >= 0, which relies on
// character ids not being negative.
int32_t LinkParent(const StoredCollection& collection, int32_t id) {
    for (const StoredCharacter& c : collection.characters) {
        if (std::find(c.linkedIds.begin(), c.linkedIds.end(), id) != c.linkedIds.end()) return c.id;
    }
    return -1;
}

// Writes the board into an object the caller has open. The unlocked nodes are read from the store
// at this moment, so a change to a node has to be stored before the call.
void WriteSoulPieceChara(JsonWriter& json, ServerContext& context, const Player& player,
                         const StoredCharacter& character) {
    json.Key("player_soul_piece_chara");
    json.StartObject();
    json.Key("id");
    // The board goes by the character's own id, the same one written as "player_character_id":
    // there is one board for a character.
    json.Int(character.id);
    json.Key("player_id");
    json.Int64(player.id);
    json.Key("player_character_id");
    json.Int(character.id);
    json.Key("m_soul_piece_pattern_id");
    json.Int(kSoulTreePattern);
    json.Key("limit_level");
    json.Int(CharacterMaxLevel(character));
    json.Key("player_soul_piece_node");
    json.StartArray();
    // One entry per unlocked level of each node: its master row, under the master's id (the client matches the
    // unlocked rows to the board's rows by it).
    for (const auto& [node, level] : context.store.SoulPieceNodes(player.id, character.id)) {
        // The store keeps one level for a node, and the rows are counted up to it: a node at level
        // 3 yields the rows of levels 1, 2 and 3.
        for (int32_t l = 1; l <= level; ++l) {
            const SoulTreeLevel* row = FindSoulTreeLevel(node, l);
            if (row == nullptr) continue;
            json.StartObject();
            json.Key("id");
            json.Int(SoulTreeRowId(node, l));
            json.Key("node_id");
            json.Int(node);
            json.Key("level");
            json.Int(l);
            json.Key("type");
            json.String(row->type);
            json.Key("parameter");
            json.Int(row->parameter);
            json.Key("consume_piece_type");
            json.String(row->pieceType);
            json.Key("small_piece");
            json.Int(row->small);
            json.Key("middle_piece");
            json.Int(row->middle);
            json.Key("large_piece");
            json.Int(row->large);
            json.Key("is_link_skill");
            json.Bool(SoulTreeLinkSkill(*row));
            json.EndObject();
        }
    }
    json.EndArray();
    json.EndObject();
}

// The stacks of the items used, as held now.
void WriteSoulPieceItems(JsonWriter& json, const char* key, PlayerStore& store, const Player& player,
                         const std::vector<std::pair<int32_t, int32_t>>& used) {
    json.Key(key);
    json.StartArray();
    for (const auto& [item, quantity] : used) {
        (void)quantity;
        json.StartObject();
        json.Key("m_item_id");
        json.Int(item);
        json.Key("amount");
        // Read from the store, not worked out from the quantities, so the items must have been
        // spent before this is called.
        json.Int(HeldItemAmount(store, player, item));
        json.EndObject();
    }
    json.EndArray();
}

// A slot value of the team edit: a decimal text or number, or "null" (text or JSON) for an empty slot.
bool SlotValue(const rapidjson::Value& value, std::optional<int32_t>& id) {
    // Success with the id left unset is how an empty slot is told from a bad value, which returns
    // false. The caller must pass an optional that is still empty.
    if (value.IsNull()) return true;
    // Holds for whole numbers that fit 32 bits. A larger number or a fraction is no string either,
    // so the next test refuses it.
    if (value.IsInt()) {
        id = value.GetInt();
        return true;
    }
    if (!value.IsString()) return false;
    const std::string text(value.GetString(), value.GetStringLength());
    if (text == "null") return true;
    int64_t parsed = 0;
    if (!ParseDecimal(text, parsed) || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    id = static_cast<int32_t>(parsed);
    return true;
}

// The edited teams of "json", checked against what the player owns: every team one of theirs, at most
// three members each (owned, none twice), exactly one main team and it has members.
bool ReadTeamEdit(const std::string& text, const StoredCollection& owned, std::vector<StoredTeam>& teams,
                  std::string& reason) {
    rapidjson::Document document;
    // The comma expression stores the reason and yields false, so each refusal is a single return.
    // The caller turns the reason into the answer's message.
    if (!ReadJsonText(text, document) || !document.IsObject()) return (reason = "json is no object", false);
    const rapidjson::Value& root = document;
    const auto list = root.FindMember("teams");
    if (list == root.MemberEnd() || !list->value.IsArray() || list->value.Empty())
        return (reason = "json has no teams", false);
    std::set<int32_t> seen;
    int mains = 0;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) return (reason = "a team is no object", false);
        StoredTeam team;
        std::optional<int32_t> id;
        const auto idMember = entry.FindMember("id");
        // A null id passes SlotValue as an empty slot, hence the extra test: a team needs a real
        // id.
        if (idMember == entry.MemberEnd() || !SlotValue(idMember->value, id) || !id)
            return (reason = "a team has no id", false);
        team.id = *id;
        const bool known =
            std::any_of(owned.teams.begin(), owned.teams.end(), [&](const StoredTeam& t) { return t.id == team.id; });
        // The insert reports false when the id is already in the set, which catches a team listed
        // twice in one edit.
        if (!known || !seen.insert(team.id).second) return (reason = "a team id is not the player's or repeats", false);
        std::optional<int32_t> main;
        const auto mainMember = entry.FindMember("is_main");
        if (mainMember != entry.MemberEnd() && !SlotValue(mainMember->value, main))
            return (reason = "is_main is no number", false);
        // A missing or null "is_main" counts as 0, and any other number than 0 marks the main
        // team.
        team.main = main.value_or(0) != 0;
        for (size_t slot = 1; slot <= kTeamSlots; ++slot) {
            const auto member = entry.FindMember(("character_id_" + std::to_string(slot)).c_str());
            // Missing and empty slots are skipped without leaving a gap: characters in slots 1 and
            // 3 become the first and second member.
            if (member == entry.MemberEnd()) continue;
            std::optional<int32_t> character;
            if (!SlotValue(member->value, character)) return (reason = "a slot is no character id", false);
            if (!character) continue;
            // Repeats are looked for within this team alone, so one character may stand in several
            // teams.
            if (FindCharacter(owned, *character) == nullptr ||
                std::find(team.members.begin(), team.members.end(), *character) != team.members.end())
                return (reason = "a slot names a character the player does not own or repeats one", false);
            team.members.push_back(*character);
        }
        if (team.main) {
            ++mains;
            if (team.members.empty()) return (reason = "the main team is empty", false);
        }
        teams.push_back(std::move(team));
    }
    // Counts just the teams in the edit. StoreTeamEdit clears the mark on all others, and together
    // they leave the player with exactly one main team.
    if (mains != 1) return (reason = "there must be exactly one main team", false);
    return true;
}

}  // namespace

void HandleCharacterGetAll(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    JsonWriter& json = answer.Json();
    json.Key("max_character");
    json.Int(player->maxCharacter);
    WriteCharactersMember(json, CollectionOf(context.store, *player));
}

void HandleCharacterBook(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    std::set<int32_t> masters;
    // The set drops duplicates and sorts: three copies of one master character make one entry, and
    // the book comes out in ascending order of master id.
    for (const StoredCharacter& c : CollectionOf(context.store, *player).characters) masters.insert(c.masterId);
    JsonWriter& json = answer.Json();
    json.Key("player_character_book");
    json.StartArray();
    for (int32_t master : masters) {
        json.StartObject();
        json.Key("m_character_id");
        json.Int(master);
        json.Key("is_new");
        json.Int(0);
        json.Key("is_max_level_in_spec");
        json.Int(0);
        json.EndObject();
    }
    json.EndArray();
}

void HandleApplyLink(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::string linkedText;
    int32_t characterId = 0;
    if (!RequireField(request.form, "linked_character_ids", answer, linkedText) ||
        !RequireInt(request, "character_id", answer, characterId))
        return;
    std::vector<int32_t> linked;
    if (!ParseIds(linkedText, '&', linked))
        return answer.Fail(ApiError::Validation, "linked_character_ids is not a list of ids");
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    StoredCollection collection = CollectionOf(context.store, *player);
    StoredCharacter* parent = Owned(collection, characterId);
    // A character that is itself linked under another cannot take links. With the test below that
    // a child has none of its own, this keeps links one level deep.
    if (parent == nullptr || LinkParent(collection, characterId) >= 0)
        return answer.Fail(ApiError::Validation, "the character cannot take links");
    // The size is cast to a signed type so that it compares correctly with the open slots.
    if (linked.size() > kMaxLinkedCharacters || static_cast<int32_t>(linked.size()) > OpenLinkSlots(*parent))
        return answer.Fail(ApiError::Validation, "too many linked characters");
    std::set<int32_t> distinct;
    for (int32_t child : linked) {
        const StoredCharacter* c = Owned(collection, child);
        const int32_t childParent = LinkParent(collection, child);
        // A child already linked to this same character is accepted, since the request carries the
        // full new list and may repeat present links. Refused are unknown ids, the character
        // itself, one with links of its own, a repeat, and one linked elsewhere.
        if (c == nullptr || child == characterId || !c->linkedIds.empty() || !distinct.insert(child).second ||
            (childParent >= 0 && childParent != characterId))
            return answer.Fail(ApiError::Validation, "a linked character cannot be linked here");
    }
    // Replaces the whole list: a child that the request leaves out is no longer linked, and an
    // empty list that gets this far removes all links.
    parent->linkedIds = linked;
    if (!SaveOrFail(context, *player, collection, answer)) return;
    JsonWriter& json = answer.Json();
    WriteTeamsMember(json, collection);
    WriteCharactersMember(json, collection);
}

// Uses up the materials to raise the base. All of them are checked before the collection copy is
// changed, so one bad material refuses the request with nothing stored.
void HandleLimitBreakExecute(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int32_t baseId = 0;
    std::string materialText;
    if (!RequireInt(request, "base_character_id", answer, baseId) ||
        !RequireField(request.form, "material_character_ids", answer, materialText))
        return;
    std::vector<int32_t> materials;
    if (!ParseIds(materialText, ',', materials) || materials.empty())
        return answer.Fail(ApiError::Validation, "material_character_ids is not a list of ids");
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    StoredCollection collection = CollectionOf(context.store, *player);
    StoredCharacter* base = Owned(collection, baseId);
    if (base == nullptr) return answer.Fail(ApiError::Validation, "no such base character");
    // The client's gauge takes materials past the last break (their experience beyond it is spent, as it shows);
    // only a base already at its maximum has nothing left to break.
    if (base->limitBreakLevel >= kMaxLimitBreak)
        return answer.Fail(ApiError::Validation, "the base's limit is broken to its maximum");
    std::set<int32_t> distinct;
    for (int32_t id : materials) {
        const StoredCharacter* material = Owned(collection, id);
        // Team members and linked characters stay; so does the base itself.
        if (material == nullptr || id == baseId || InAnyTeam(collection, id) || !material->linkedIds.empty() ||
            LinkParent(collection, id) >= 0 || !distinct.insert(id).second)
            return answer.Fail(ApiError::Validation, "a material cannot be used");
    }
    // A base at 3 with three materials would reach 6 and is held at 4, while all three materials
    // are still used up below.
    base->limitBreakLevel = std::min(kMaxLimitBreak, base->limitBreakLevel + static_cast<int32_t>(materials.size()));
    // The used ids are recorded in the collection before their characters are erased from it.
    collection.consumedIds.insert(collection.consumedIds.end(), materials.begin(), materials.end());
    // A copy, because the erase below shifts the list and the base pointer may then point at
    // another character or past the end. The answer is written from this copy.
    const StoredCharacter updatedBase = *base;
    collection.characters.erase(std::remove_if(collection.characters.begin(), collection.characters.end(),
                                               [&](const StoredCharacter& c) { return distinct.count(c.id) > 0; }),
                                collection.characters.end());
    if (!SaveOrFail(context, *player, collection, answer)) return;
    JsonWriter& json = answer.Json();
    json.Key("base_character");
    WriteCharacterObject(json, collection, updatedBase);
    WriteTeamsMember(json, collection);
    json.Key("material_character_ids");
    json.StartArray();
    for (int32_t id : materials) json.Int(id);
    json.EndArray();
    WritePlayerMember(json, *player);
}

void HandleSoulPieceIndex(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int32_t characterId = 0;
    if (!RequireInt(request, "player_character_id", answer, characterId)) return;
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    const StoredCollection collection = CollectionOf(context.store, *player);
    const StoredCharacter* character = FindCharacter(collection, characterId);
    if (character == nullptr) return answer.Fail(ApiError::Validation, "no such character");
    // A character with no node stored still gets a board, with an empty node list.
    WriteSoulPieceChara(answer.Json(), context, *player, *character);
}

// Prices all requested levels first, then takes the payment, then stores the node. Until the
// payment just local copies change, so a request refused earlier leaves the player as before.
void HandleSoulPieceUpdate(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int32_t characterId = 0;
    int32_t nodeId = 0;
    std::string consume;
    std::string levelText;
    if (!RequireInt(request, "player_character_id", answer, characterId) ||
        !RequireInt(request, "node_id", answer, nodeId) ||
        !RequireField(request.form, "unlock_consume_type", answer, consume) ||
        !RequireField(request.form, "level", answer, levelText))
        return;
    std::vector<int32_t> levels;
    if (consume != "GOLD" && consume != "COIN")
        return answer.Fail(ApiError::Validation, "unlock_consume_type is neither GOLD nor COIN");
    if (!ParseIds(levelText, ',', levels) || levels.empty() || nodeId < 1 || nodeId > kSoulTreeNodes)
        return answer.Fail(ApiError::Validation, "no such node or levels");
    for (int32_t level : levels) {
        if (level < 1 || level > kSoulPieceMaxLevel) return answer.Fail(ApiError::Validation, "no such node level");
    }
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    const StoredCollection collection = CollectionOf(context.store, *player);
    const StoredCharacter* character = FindCharacter(collection, characterId);
    if (character == nullptr) return answer.Fail(ApiError::Validation, "no such character");
    // The levels bought are the node's next ones in order; coins take their pieces and coins, gold its price
    // (a thousandth of the coins and the pieces' sell prices, rounded up, a level).
    int32_t current = 0;
    // A node not found in the store keeps 0, so its next level is 1.
    for (const auto& [node, level] : context.store.SoulPieceNodes(player->id, characterId))
        if (node == nodeId) current = level;
    // A working copy from which the pieces of every level are taken in turn, so two levels bought
    // together cannot count the same pieces twice. With coins this reduced list is what gets
    // stored.
    std::vector<std::pair<int32_t, int32_t>> items = HeldItemsOf(context.store, *player);
    std::vector<int32_t> consumed;
    int64_t coins = 0;
    int64_t gold = 0;
    for (int32_t level : levels) {
        const SoulTreeLevel* row = FindSoulTreeLevel(nodeId, level);
        // The counter goes up with each level, so the list has to continue from the stored one: at
        // level 2, "3,4" passes, while "4" and "3,3" are refused.
        if (row == nullptr || level != ++current) return answer.Fail(ApiError::Validation, "not the node's next level");
        const int32_t small = SmallPieceItem(row->pieceType);
        // In the order small, middle, large, which matches the consecutive item ids, so the index
        // is both the size and the offset to the item.
        const int32_t counts[] = {row->small, row->middle, row->large};
        int64_t worth = row->coin;
        for (int i = 0; i < 3; ++i) {
            // Added before the skip below, because the gold price includes the value of the pieces
            // even though paying with gold takes none of them.
            worth += int64_t(counts[i]) * SoulPieceSellPrice(small + i);
            if (consume != "COIN" || counts[i] == 0) continue;
            auto held = std::find_if(items.begin(), items.end(),
                                     [&](const std::pair<int32_t, int32_t>& item) { return item.first == small + i; });
            if (held == items.end() || held->second < counts[i])
                return answer.Fail(ApiError::Validation, "fewer soul pieces than the level takes");
            held->second -= counts[i];
            // Each item is noted once, however many levels use it, so the answer lists one amount
            // for it.
            if (std::find(consumed.begin(), consumed.end(), small + i) == consumed.end()) consumed.push_back(small + i);
        }
        coins += row->coin;
        // Rounded up for each level on its own: a worth of 2500 costs 3 gold, and two levels worth
        // 1200 each cost 2 + 2 = 4, not 3.
        gold += (worth + 999) / 1000;
    }
    if (consume == "COIN") {
        // Compared in 64 bits before the cast below. A sum that passes is no larger than the coins
        // held.
        if (coins > player->coin) return answer.Fail(ApiError::NotEnoughCoin, "the levels cost more coins than held");
        if (!context.store.SpendItems(player->id, items, static_cast<int32_t>(coins)))
            return answer.Fail(ApiError::NotEnoughCoin, "the levels cost more coins than held");
    } else if (!context.store.Buy(player->id, static_cast<int32_t>(gold), 0, 0, "soul piece", context.clock.Now())) {
        return answer.Fail(ApiError::NotEnoughGold, "the levels cost more gold than held");
    }
    // The levels are known to be consecutive, so the highest is the new level and stands for all
    // those below it.
    if (!context.store.SetSoulPieceNode(player->id, characterId, nodeId,
                                        *std::max_element(levels.begin(), levels.end())))
        return answer.Fail(ApiError::Validation, "the node could not be stored");
    // Loaded again because the payment changed the player; the amounts, the characters and the
    // player in the answer all come from this later state.
    const std::optional<Player> after = context.store.LoadPlayer(player->id);
    JsonWriter& json = answer.Json();
    json.Key("soul_piece_item");
    json.StartArray();
    // Empty after a payment in gold, as pieces are noted just for coins.
    for (int32_t item : consumed) {
        json.StartObject();
        json.Key("m_item_id");
        json.Int(item);
        json.Key("amount");
        json.Int(HeldItemAmount(context.store, *after, item));
        json.EndObject();
    }
    json.EndArray();
    // The characters with the node bought: its statuses raised.
    const StoredCollection bought = CollectionOf(context.store, *after);
    WriteSoulPieceChara(json, context, *after, *FindCharacter(bought, characterId));
    json.Key("update_character_id");
    json.Int(characterId);
    WriteCharactersMember(json, bought);
    WriteTeamsMember(json, bought);
    WritePlayerMember(json, *after);
}

void HandleUseSpecialSoulPiece(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int32_t characterId = 0;
    std::string itemText;
    std::string quantityText;
    if (!RequireInt(request, "player_character_id", answer, characterId) ||
        !RequireField(request.form, "m_item_ids", answer, itemText) ||
        !RequireField(request.form, "quantities", answer, quantityText))
        return;
    std::vector<int32_t> items;
    std::vector<int32_t> quantities;
    // The two lists belong together by position, the first quantity to the first item, so their
    // lengths must match.
    if (!ParseIds(itemText, ',', items) || !ParseIds(quantityText, ',', quantities) || items.empty() ||
        items.size() != quantities.size())
        return answer.Fail(ApiError::Validation, "m_item_ids and quantities do not pair up");
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    std::vector<std::pair<int32_t, int32_t>> used;
    std::vector<std::pair<int32_t, int32_t>> held = HeldItemsOf(context.store, *player);
    // Refused here because the loop below skips zeros and would otherwise let a request through
    // that uses nothing.
    if (std::all_of(quantities.begin(), quantities.end(), [](int32_t q) { return q == 0; }))
        return answer.Fail(ApiError::Validation, "no soul piece to use");
    for (size_t i = 0; i < items.size(); ++i) {
        // The client names all three orb sizes; a size it chose none of is no use of it.
        if (quantities[i] == 0) continue;
        auto stack = std::find_if(held.begin(), held.end(),
                                  [&](const std::pair<int32_t, int32_t>& item) { return item.first == items[i]; });
        // Checks against what is left in the working copy, so an item named twice is counted
        // together: with 5 held, 3 and 3 fail at the second entry. The test for less than 1
        // refuses negative quantities, which would add to the stack.
        if (quantities[i] < 1 || stack == held.end() || quantities[i] > stack->second)
            return answer.Fail(ApiError::Validation, "more soul pieces than the player holds");
        stack->second -= quantities[i];
        used.emplace_back(items[i], quantities[i]);
    }
    StoredCollection collection = CollectionOf(context.store, *player);
    auto fed = std::find_if(collection.characters.begin(), collection.characters.end(),
                            [characterId](const StoredCharacter& c) { return c.id == characterId; });
    if (fed == collection.characters.end()) return answer.Fail(ApiError::Validation, "no such character");
    // The experience of the pieces fed (an exp orb's effect quantity, 1 for the others) raises the character
    // through the sample's level table, up to its maximum level.
    int64_t gained = 0;
    // Three of item 117 and two of item 116 give 3000 + 200 = 3200. The product is taken in 64
    // bits so that large quantities do not overflow.
    for (const auto& [item, quantity] : used) gained += int64_t(quantity) * SoulPieceExp(item);
    const int32_t maxLevel = CharacterMaxLevel(*fed);
    // Taken before the level changes; the end of the answer compares it with the new level.
    const bool wasMax = fed->level >= maxLevel;
    const int64_t total = int64_t(CharacterExp(*fed)) + gained;
    const int64_t reached = LevelForExp(total, maxLevel);
    // The level is only ever raised: if the table gives no higher level for the total, the present
    // one stays.
    const bool raised = reached > fed->level;
    if (raised) fed->level = static_cast<int32_t>(reached);
    // At the maximum level the experience stops at its start.
    fed->fedExp = std::min<int64_t>(total, LevelTotalExp(maxLevel));
    // The experience is stored by itself, before the pieces are taken, so it is kept even when the
    // level does not change.
    if (!context.store.SetCharacterExp(player->id, characterId, fed->fedExp))
        return answer.Fail(ApiError::Validation, "the experience could not be stored");
    // The pieces fed are taken from the stacks.
    if (!context.store.SpendItems(player->id, held, 0))
        return answer.Fail(ApiError::Validation, "the soul pieces could not be taken");
    // The collection needs saving just when the level went up; otherwise the experience stored
    // above is the whole change to the character.
    if (raised && !SaveOrFail(context, *player, collection, answer)) return;
    JsonWriter& json = answer.Json();
    WritePlayerMember(json, *player);
    WriteCharactersMember(json, collection);
    json.Key("update_character_id");
    json.Int(characterId);
    WriteTeamsMember(json, collection);
    // Reads the amounts from the store, so it has to come after the pieces were spent.
    WriteSoulPieceItems(json, "special_soul_piece_items", context.store, *player, used);
    json.Key("be_max_level_in_spec_character_ids");
    json.StartArray();
    // Lists the character just when this feeding brought it to its maximum, not when it was there
    // before.
    if (!wasMax && fed->level >= maxLevel) json.Int(characterId);
    json.EndArray();
}

void HandleTeamGetAll(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    JsonWriter& json = answer.Json();
    json.Key("max_team");
    json.Int(player->maxTeam);
    WriteTeamsMember(json, CollectionOf(context.store, *player));
    WritePlayerMember(json, *player);
}

// Reads and checks the whole edit before it changes a team, so a bad entry leaves the stored teams
// alone. On success the collection passed in holds the state that was saved, from which the caller
// writes its answer.
bool StoreTeamEdit(const std::string& text, ServerContext& context, const Player& player, ApiAnswer& answer,
                   StoredCollection& collection) {
    collection = CollectionOf(context.store, player);
    std::vector<StoredTeam> edited;
    std::string reason;
    if (!ReadTeamEdit(text, collection, edited, reason)) {
        answer.Fail(ApiError::Validation, reason);
        return false;
    }
    // Teams the edit leaves out keep their members but are no longer main.
    for (StoredTeam& team : collection.teams) {
        const auto found =
            std::find_if(edited.begin(), edited.end(), [&](const StoredTeam& e) { return e.id == team.id; });
        if (found != edited.end()) {
            // The edited team replaces the old one completely: a slot missing from the request is
            // an emptied slot, not an unchanged one.
            team = *found;
        } else {
            team.main = false;
        }
    }
    return SaveOrFail(context, player, collection, answer);
}

void HandleTeamUpdate(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::string text;
    if (!RequireField(request.form, "json", answer, text)) return;
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    StoredCollection collection;
    if (!StoreTeamEdit(text, context, *player, answer, collection)) return;
    JsonWriter& json = answer.Json();
    // Teams and characters both come from the collection just saved, so the answer matches the
    // store without another load.
    WriteTeamsMember(json, collection);
    WriteCharactersMember(json, collection);
}

}  // namespace MorvaSampleServer
