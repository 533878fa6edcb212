// The present box and the daily login bonus: a player's first look at the box finds three presents
// (coins under "other", AP under "ap", friend points under "friend_point"); receiving credits the
// currencies and empties those places; each new day's login bonus adds the day's coins to the box.
#include <string>
#include <vector>

#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

constexpr int32_t kLoginBonusCoins = 50;
constexpr int64_t kPresentLifetimeSeconds = 30 * 24 * 3600;
// The sample's beginner calendar has seven days ("loginbonus.beginner_login_day_max").
constexpr int32_t kBeginnerLoginDays = 7;

StoredPresent SamplePresent(const char* group, const char* description, const char* type, int32_t amount, int64_t now) {
    StoredPresent present;
    present.group = group;
    present.description = description;
    present.contentType = type;
    present.amount = amount;
    present.created = DateTimeText(now);
    present.expiration = DateTimeText(now + kPresentLifetimeSeconds);
    return present;
}

std::vector<StoredPresent> FirstPresents(int64_t now) {
    return {SamplePresent("other", "present_welcome", "coin", 100, now),
            SamplePresent("ap", "present_welcome", "ap", 5, now),
            SamplePresent("friend_point", "present_welcome", "friend_point", 50, now)};
}

void WritePresent(JsonWriter& json, const StoredPresent& present, int64_t playerId) {
    json.StartObject();
    json.Key("id");
    json.Int64(present.id);
    json.Key("player_id");
    json.Int64(playerId);
    json.Key("description");
    json.String(present.description.c_str());
    json.Key("description_params");
    json.StartObject();
    json.EndObject();
    json.Key("content_type");
    json.String(present.contentType.c_str());
    json.Key("content_id");
    json.Int(present.contentId);
    json.Key("amount");
    json.Int(present.amount);
    json.Key("created");
    json.String(present.created.c_str());
    json.Key("expiration");
    json.String(present.expiration.c_str());
    json.EndObject();
}

bool WriteSignerPlayer(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = context.store.LoadPlayer(request.signer->userId);
    if (!player) {
        answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
        return false;
    }
    WritePlayerMember(answer.Json(), *player);
    return true;
}

}  // namespace

std::vector<StoredPresent> WelcomePresents(int64_t now) { return FirstPresents(now); }

// "3,10,7": decimal ids; false for anything else.
bool ParseIdList(const std::string& text, std::vector<int64_t>& ids) {
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int64_t id = 0;
        if (!ParseDecimal(piece, id)) return false;
        ids.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

void HandlePresentGetList(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const int64_t playerId = request.signer->userId;
    const std::vector<StoredPresent> presents = context.store.Presents(playerId, FirstPresents(context.clock.Now()));
    JsonWriter& json = answer.Json();
    json.Key("presents");
    json.StartObject();
    for (const char* group : {"other", "ap", "friend_point"}) {
        json.Key(group);
        json.StartArray();
        for (const StoredPresent& present : presents) {
            if (present.group == group) WritePresent(json, present, playerId);
        }
        json.EndArray();
    }
    json.EndObject();
}

void HandlePresentReceiveBulk(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::string text;
    if (!RequireField(request.form, "present_ids", answer, text)) return;
    std::vector<int64_t> ids;
    if (!ParseIdList(text, ids)) return answer.Fail(ApiError::Validation, "present_ids is not a list of ids");
    const auto received = context.store.ReceivePresents(request.signer->userId, ids);
    if (!received) return answer.Fail(ApiError::Validation, "the presents could not be received");
    JsonWriter& json = answer.Json();
    json.Key("received_ids");
    json.StartArray();
    for (const StoredPresent& present : *received) json.Int64(present.id);
    json.EndArray();
    json.Key("over_flow");
    json.Int(0);
    if (!WriteSignerPlayer(request, context, answer)) return;
    json.Key("characters");
    json.StartArray();
    json.EndArray();
    json.Key("items");
    json.StartArray();
    json.EndArray();
    json.Key("receive_contents");
    json.StartArray();
    for (const StoredPresent& present : *received) {
        json.StartObject();
        json.Key("content_type");
        json.String(present.contentType.c_str());
        json.Key("amount");
        json.Int(present.amount);
        json.Key("content_id");
        json.Int(present.contentId);
        json.EndObject();
    }
    json.EndArray();
}

void HandleLoginBonusReceive(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const int64_t playerId = request.signer->userId;
    const int64_t now = context.clock.Now();
    const std::string day = DateTimeText(now).substr(0, 10);
    // The box is opened first, so the welcome presents come before the day's bonus.
    context.store.Presents(playerId, FirstPresents(now));
    const auto counted = context.store.CountLoginBonusDay(playerId, day);
    if (!counted) return answer.Fail(ApiError::Validation, "the login bonus could not be counted");
    if (counted->second)
        context.store.AddPresent(playerId,
                                 SamplePresent("other", "present_login_bonus", "coin", kLoginBonusCoins, now));
    JsonWriter& json = answer.Json();
    json.Key("normal_login_day");
    json.Int(counted->first);
    // The beginner calendar covers the first week of logins.
    json.Key("beginner_login_day");
    json.Int(counted->first <= kBeginnerLoginDays ? counted->first : 0);
    json.Key("player_present_count");
    json.Uint64(context.store.Presents(playerId, {}).size());
    WriteSignerPlayer(request, context, answer);
}

}  // namespace MorvaSampleServer
