#pragma once
// The sample master data's missions whose goals the server judges from the player's state: the free
// mission 2 ("character_count", 4 characters owned) and the daily period mission 1 ("login_count", logged
// in today). A mission whose goal is met goes out once (a daily one once a day) in the "clear_missions"
// member of the player's next signed answer; the counted missions are the client's to count.
#include <cstdint>

#include "tools/sample-server/ApiTypes.h"

namespace MorvaSampleServer {

struct ServerContext;

// "clear_missions": {"free": [ids], "period": [ids]} when a mission was cleared since the last answer;
// nothing otherwise.
void WriteClearMissionsMember(JsonWriter& json, ServerContext& context, int64_t playerId, int64_t now);

// A quest play's "mission_free" (by type) and "mission_period" (by id): the sample's counted missions (free 3,
// "total_destroy_enemy", and period 4, "total_destroy_boss") with the progress the server holds, which is none:
// the client counts them during the battle.
void WriteCountedMissionsMembers(JsonWriter& json);

}  // namespace MorvaSampleServer
