#pragma once
// What a finished-tutorial sample player owns: twelve characters (ids 1-12 of the sample's m_character
// rows 101-112), three teams (team 1 main with characters 1-3, the sample trio) and item stacks (two
// experience orbs and a soul piece). A player still in the tutorial owns nothing yet. The feature
// handlers that answer with the player's lists write them through these members.
#include <vector>

#include "tools/sample-server/ApiTypes.h"
#include "tools/sample-server/PlayerStore.h"

namespace MorvaSampleServer {

// "characters": the full character objects, the owned collection and then the drawn characters.
void WriteCharactersMember(JsonWriter& json, const Player& player, const std::vector<DrawnCharacter>& drawn = {});
// One drawn character's object (the gacha's characters are the sample's m_character rows 113-115).
void WriteDrawnCharacter(JsonWriter& json, const DrawnCharacter& drawn);
// "teams": each team with its members as full character objects, in slot order.
void WriteTeamsMember(JsonWriter& json, const Player& player);
// The main team as one object (a friend's detail).
void WriteMainTeamObject(JsonWriter& json, const Player& player);
// "items": the item stacks.
void WriteItemsMember(JsonWriter& json, const Player& player);

}  // namespace MorvaSampleServer
