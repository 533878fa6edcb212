#pragma once
// The player record as the client reads it (its "player" object), written by every handler whose
// answer carries the player.
#include "tools/sample-server/ApiTypes.h"

namespace MorvaSampleServer {

// Seconds until the player's AP is full, so the client counts one point up every interval.
int64_t ApRestSeconds(const Player& player);

// Writes the member "player" with the record's keys.
void WritePlayerMember(JsonWriter& json, const Player& player);

}  // namespace MorvaSampleServer
