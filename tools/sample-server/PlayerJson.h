#pragma once
// The player record as the client reads it (its "player" object), written by every handler whose
// answer carries the player.
#include "tools/sample-server/ApiTypes.h"

namespace MorvaSampleServer {

// Seconds until the player's AP is full, so the client counts one point up every interval.
int64_t ApRestSeconds(const Player& player);

// Writes the member "player" with the record's keys.
void WritePlayerMember(JsonWriter& json, const Player& player);
// The player object alone (a value inside another member).
void WritePlayerObject(JsonWriter& json, const Player& player);

// The data-linking answer's members: "updated", "delete_current_user" and, when given, the
// destination account's players under "destination_users" by world key ("jp", "gl").
void WriteDataLinkingMembers(JsonWriter& json, bool updated, bool deleteCurrentUser, const Player* japan,
                             const Player* global);

}  // namespace MorvaSampleServer
