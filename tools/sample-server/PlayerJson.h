#pragma once
// The player record as the client reads it (its "player" object), written by every handler whose
// answer carries the player.
#include "tools/sample-server/ApiTypes.h"

namespace MorvaSampleServer {

// Writes the member "player" with the record's keys.
void WritePlayerMember(JsonWriter& json, const Player& player);

}  // namespace MorvaSampleServer
