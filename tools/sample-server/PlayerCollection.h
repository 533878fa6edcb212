#pragma once
// What a finished-tutorial sample player owns: twelve characters (ids 1-12 of the sample's m_character
// rows 101-112 but 107, character 7 being a second copy of row 101), three teams (team 1 main with characters 1-3, the
// sample trio) and item stacks (two experience orbs and a soul piece). A player still in the tutorial owns nothing yet.
// The feature handlers that answer with the player's lists write them through these members.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/sample-server/ApiTypes.h"
#include "tools/sample-server/PlayerStore.h"

namespace MorvaSampleServer {

// "characters": the full character objects, the owned collection and then the drawn characters.
void WriteCharactersMember(JsonWriter& json, const Player& player, const std::vector<DrawnCharacter>& drawn = {});
// One drawn character's object (the gacha's characters are the sample's m_character rows 113-115).
void WriteDrawnCharacter(JsonWriter& json, const DrawnCharacter& drawn);
// The tutorial's starter: the sample's first character at level 1, the one the tutorial's quests are played with
// until the draw gives another.
StoredCharacter TutorialStarter();
// The collection a player starts with: the sample's when the tutorial is done, else the tutorial's starter alone
// in the main team.
StoredCollection StartingCollection(const Player& player);
// The player's collection as stored, or the starting one before any feature changed it.
StoredCollection CollectionOf(PlayerStore& store, const Player& player);
// The character of that id, or null.
const StoredCharacter* FindCharacter(const StoredCollection& collection, int32_t id);
// A character's experience as its object shows it: its level's total in the sample's level table (the sample
// keeps only levels).
int32_t CharacterExp(const StoredCharacter& character);
// A character's maximum level: 60, 5 more a limit break, and what its board's level-limit nodes add.
int32_t CharacterMaxLevel(const StoredCharacter& character);
// The link slots the character has open: its rarity's from the start and those its bought link-slot nodes opened.
int32_t OpenLinkSlots(const StoredCharacter& character);
// One full character object as the client reads it.
void WriteCharacterObject(JsonWriter& json, const StoredCollection& collection, const StoredCharacter& character);
// "characters" and "teams" of a collection.
void WriteCharactersMember(JsonWriter& json, const StoredCollection& collection);
void WriteTeamsMember(JsonWriter& json, const StoredCollection& collection);

// "teams": each team with its members as full character objects, in slot order.
void WriteTeamsMember(JsonWriter& json, const Player& player);
// The collection's main team as one object (another player's detail): the one marked main, else the first.
void WriteMainTeamObject(JsonWriter& json, const StoredCollection& collection);
// The amount of an item the player holds (0 when none).
int32_t HeldItemAmount(const Player& player, int32_t masterId);
// "items": the item stacks.
void WriteItemsMember(JsonWriter& json, const Player& player);
// The stacks as stored after a sale, or the sample's; the amount of one (0 when none); "items" of them.
std::vector<std::pair<int32_t, int32_t>> HeldItemsOf(PlayerStore& store, const Player& player);
int32_t HeldItemAmount(PlayerStore& store, const Player& player, int32_t masterId);
void WriteItemsMember(JsonWriter& json, PlayerStore& store, const Player& player);
// The price of one soul piece of the sample's items 101-118 (small 100, middle 500, large 2000); 0 for others.
int32_t SoulPieceSellPrice(int32_t masterId);
// The character book: the sample's m_character rows with a book order (the party, Yuna, Aoi, Haru and Riku), and how
// many of them the collection holds (the book counts a character once, however many copies there are).
int32_t BookEntryCount();
int32_t OwnedBookEntries(const StoredCollection& collection);
// How many characters the player owns (none during the tutorial).
int32_t OwnedCharacterCount(const Player& player);

}  // namespace MorvaSampleServer
