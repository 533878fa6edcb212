#include "tools/sample-server/PlayerJson.h"

namespace MorvaSampleServer {
namespace {
// The sample master constants "player.refresh_ap_max" and "player.refresh_ap_interval".
constexpr int64_t kRefreshApMax = 50;
constexpr int64_t kRefreshApInterval = 300;
}  // namespace

// Seconds until AP is full, counted from the answer: the missing points at one interval each, less what the point
// under way has recovered (the sample keeps no recovery clock and counts it two minutes in, so the next point is
// not due exactly at an interval's end and the AP-full reminder has a time to go by).
int64_t ApRestSeconds(const Player& player) {
    constexpr int64_t kPointUnderWay = 120;
    return player.ap < kRefreshApMax ? (kRefreshApMax - player.ap) * kRefreshApInterval - kPointUnderWay : 0;
}

void WritePlayerMember(JsonWriter& json, const Player& player) {
    json.Key("player");
    WritePlayerObject(json, player);
}

void WriteDataLinkingMembers(JsonWriter& json, bool updated, bool deleteCurrentUser, const Player* japan,
                             const Player* global) {
    json.Key("updated");
    json.Bool(updated);
    json.Key("delete_current_user");
    json.Bool(deleteCurrentUser);
    if (japan == nullptr && global == nullptr) return;
    json.Key("destination_users");
    json.StartObject();
    if (japan != nullptr) {
        json.Key("jp");
        WritePlayerObject(json, *japan);
    }
    if (global != nullptr) {
        json.Key("gl");
        WritePlayerObject(json, *global);
    }
    json.EndObject();
}

void WritePlayerObject(JsonWriter& json, const Player& player) {
    auto integer = [&](const char* key, int64_t value) {
        json.Key(key);
        json.Int64(value);
    };
    auto text = [&](const char* key, const std::string& value) {
        json.Key(key);
        json.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    };
    json.StartObject();
    integer("id", player.id);
    text("name", player.name);
    integer("level", player.level);
    integer("exp", player.exp);
    integer("max_character", player.maxCharacter);
    integer("max_team", player.maxTeam);
    integer("ap", player.ap);
    integer("ap_rest_second", ApRestSeconds(player));
    integer("coin", player.coin);
    integer("friend_point", player.friendPoint);
    integer("friend_max", player.friendMax);
    integer("total_login_count", player.totalLoginCount);
    integer("age_verification_status", 0);
    integer("gold", player.gold);
    // What the box holds: the client keeps it from every player object (the stage select's badge reads it).
    integer("present_count", player.presentCount);
    integer("tutorial_status", player.tutorialStatus);
    integer("user_type", player.userType);
    text("last_login_count_updated", player.lastLoginCountUpdated);
    // Absent before the first login: the client reads a missing date as none.
    if (!player.lastLoginDate.empty()) text("last_login_date", player.lastLoginDate);
    text("comment", player.comment);
    text("name_change_time_regulation", "");
    json.Key("opened_guerrilla_quest_event_ids");
    json.StartArray();
    json.EndArray();
    json.EndObject();
}

}  // namespace MorvaSampleServer
