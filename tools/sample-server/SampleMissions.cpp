/*
 * Writes mission members into a JSON object the caller has already opened. One function emits
 * fixed zero progress for the counted missions; the other checks the stored player against two
 * goals, marks what is met in the store and lists the newly marked ids.
 */
#include "tools/sample-server/SampleMissions.h"

#include <optional>
#include <string>
#include <vector>

#include "tools/sample-server/PlayerCollection.h"
#include "tools/sample-server/ServerContext.h"

namespace MorvaSampleServer {
namespace {
// The rows of the sample's m_mission_free and m_mission_period the server judges.
constexpr int32_t kPartyMissionId = 2;  // free: character_count, parameter 4
constexpr int32_t kPartyMissionGoal = 4;
constexpr int32_t kDailyLoginMissionId = 1;  // period (daily): login_count, parameter 1

// An empty list still writes its key with an empty array, so clear_missions carries both lists
// even when one mission cleared.
void IdList(JsonWriter& json, const char* key, const std::vector<int32_t>& ids) {
    json.Key(key);
    json.StartArray();
    for (int32_t id : ids) json.Int(id);
    json.EndArray();
}
}  // namespace

void WriteCountedMissionsMembers(JsonWriter& json) {
    json.Key("mission_free");
    json.StartArray();
    json.StartObject();
    json.Key("type");
    json.String("total_destroy_enemy");
    json.Key("parameter");
    json.Int(0);
    json.EndObject();
    json.EndArray();
    json.Key("mission_period");
    json.StartArray();
    json.StartObject();
    json.Key("m_mission_period_id");
    json.Int(4);
    json.Key("parameter");
    json.Int(0);
    json.EndObject();
    json.EndArray();
}

void WriteClearMissionsMember(JsonWriter& json, ServerContext& context, int64_t playerId, int64_t now) {
    const std::optional<Player> player = context.store.LoadPlayer(playerId);
    if (!player) return;
    // The first ten characters are the date, which also keys the daily mark below, so a new day
    // gets a new mark.
    const std::string today = DateTimeText(now).substr(0, 10);
    std::vector<int32_t> free;
    std::vector<int32_t> period;
    // The goal is tested first, so an unmet mission is never marked as reported.
    if (OwnedCharacterCount(*player) >= kPartyMissionGoal &&
        context.store.MarkMissionReported(playerId, "free", kPartyMissionId, ""))
        free.push_back(kPartyMissionId);
    // A prefix match, so a time after the date in lastLoginDate does not matter.
    if (player->lastLoginDate.rfind(today, 0) == 0 &&
        context.store.MarkMissionReported(playerId, "period", kDailyLoginMissionId, today))
        period.push_back(kDailyLoginMissionId);
    if (free.empty() && period.empty()) return;
    json.Key("clear_missions");
    json.StartObject();
    IdList(json, "free", free);
    IdList(json, "period", period);
    json.EndObject();
}

}  // namespace MorvaSampleServer
