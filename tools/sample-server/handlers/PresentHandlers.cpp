// The present box and the daily login bonus: a player's first look at the box finds three presents
// (coins under "other", AP under "ap", friend points under "friend_point"), or, on a server keeping the sample's
// full box (the main job's), 72 under "other" and 3 under "ap"; receiving credits the currencies, adds the
// characters and empties those places, refusing with 2109 when one of them has expired; each new day's login bonus
// adds the day's coins to the box.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/sample-server/PlayerCollection.h"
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

// The description whose parameter nests another message ("{event}" holds the event's name with its round).
constexpr const char* kNestedDescription = "present_event_reward";

// The sample's full box: 72 presents under "other" (coins, items, gold and characters in turn, arriving an hour
// apart, every ninth from an event with a nested description), three of them expiring within four days and the last
// one expired a day ago; 3 AP presents; no friend points. 50 fill the box's first page, the rest its second.
std::vector<StoredPresent> FullBox(int64_t now) {
    static const int32_t kItems[] = {1, 2, 3, 101, 104, 107, 110, 113, 902};
    static const int32_t kCharacters[] = {10001, 10002, 10003, 10004, 1001};
    std::vector<StoredPresent> box;
    for (int32_t i = 0; i < 72; ++i) {
        const char* description = i % 9 == 4 ? kNestedDescription : "present_welcome";
        StoredPresent present;
        switch (i % 4) {
            case 0:
                present = SamplePresent("other", description, "coin", 100 * (i % 5 + 1), now);
                break;
            case 1:
                present = SamplePresent("other", description, "item", i % 3 + 1, now);
                present.contentId = kItems[(i / 4) % std::size(kItems)];
                break;
            case 2:
                present = SamplePresent("other", description, "common_gold", 5 * (i % 3 + 1), now);
                break;
            default:
                present = SamplePresent("other", description, "character", 1, now);
                present.contentId = kCharacters[(i / 4) % std::size(kCharacters)];
                break;
        }
        const int64_t arrived = now - int64_t(i) * 3600;
        present.created = DateTimeText(arrived);
        if (i == 5 || i == 17 || i == 40) present.expiration = DateTimeText(now + 2 * 24 * 3600);
        if (i == 71) present.expiration = DateTimeText(now - 24 * 3600);
        box.push_back(present);
    }
    for (int32_t amount = 1; amount <= 3; ++amount)
        box.push_back(SamplePresent("ap", "present_welcome", "ap", amount, now));
    return box;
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
    if (present.description == kNestedDescription) {
        // {"{event}": {"key": "present_event_name", "params": {"round": "3"}}}: the client resolves the inner message.
        json.Key("{event}");
        json.StartObject();
        json.Key("key");
        json.String("present_event_name");
        json.Key("params");
        json.StartObject();
        json.Key("round");
        json.String("3");
        json.EndObject();
        json.EndObject();
    }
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

std::vector<StoredPresent> LargePresentBox(int64_t now) {
    std::vector<StoredPresent> box = FullBox(now);
    // 25 more: coins and items under "other" and, which the full box has none of, friend points.
    for (int32_t i = 0; i < 25; ++i) {
        StoredPresent present = i % 2 == 0 ? SamplePresent("friend_point", "present_welcome", "friend_point", 10, now)
                                           : SamplePresent("other", "present_welcome", "item", 1, now);
        if (i % 2 != 0) present.contentId = 101 + i % 18;
        present.created = DateTimeText(now - int64_t(72 + i) * 3600);
        box.push_back(present);
    }
    return box;
}

std::vector<StoredPresent> WelcomePresents(ServerContext& context) {
    const int64_t now = context.clock.Now();
    return context.fullPresentBox ? FullBox(now) : FirstPresents(now);
}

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
    const std::vector<StoredPresent> presents = context.store.Presents(playerId, WelcomePresents(context));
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
    // A present past its expiration is no longer to be had: nothing of the request is received.
    const std::string now = DateTimeText(context.clock.Now());
    for (const StoredPresent& present : context.store.Presents(request.signer->userId, {}))
        if (std::find(ids.begin(), ids.end(), present.id) != ids.end() && present.expiration < now)
            return answer.Fail(ApiError::PresentExpired, "a present has expired");
    const auto received = context.store.ReceivePresents(request.signer->userId, ids);
    if (!received) return answer.Fail(ApiError::Validation, "the presents could not be received");
    JsonWriter& json = answer.Json();
    json.Key("received_ids");
    json.StartArray();
    for (const StoredPresent& present : *received) json.Int64(present.id);
    json.EndArray();
    json.Key("over_flow");
    json.Int(0);
    const std::optional<Player> player = context.store.LoadPlayer(request.signer->userId);
    if (!player) return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    WritePlayerMember(json, *player);
    // The collection with the received characters, and the item stacks.
    WriteCharactersMember(json, CollectionOf(context.store, *player));
    WriteItemsMember(json, context.store, *player);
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
    context.store.Presents(playerId, WelcomePresents(context));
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
