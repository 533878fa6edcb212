// The player's own routes: the start-up answer after login (the player with what it owns, the option
// settings, the start-up warning until it is accepted), the tutorial's steps (a new account starts at
// user type 0; the team edit moves it on, the end and the debug skip finish it), the name count, the
// profile texts, the web-view token, the profile statistics, the option settings, the warning's
// acceptance and the my-page badges.
#include <openssl/rand.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/FormBody.h"
#include "tools/sample-server/PlayerCollection.h"
#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

// The tutorial's last step as the client numbers it.
constexpr int32_t kStepTutorialEnd = 70;

// The first-start warning every player sees until agreeing to it.
constexpr int64_t kStartWarningId = 1;
constexpr const char* kStartWarningTextJa =
    "サンプルサーバーへようこそ。"
    "ここでのアカウントと進行状況はゲームを試すためのもので、リセットされることがあります。";
constexpr const char* kStartWarningTextEn =
    "Welcome to the sample server. Accounts and progress here are for trying the game and may be reset.";

// The warning in the device's language ("X-LANGUAGE"): English for "en", else the game's own Japanese.
const char* StartWarningText(const ApiRequest& request) {
    return request.Header("X-LANGUAGE") == "en" ? kStartWarningTextEn : kStartWarningTextJa;
}

constexpr size_t kMaxProfileText = 64;

void Number(JsonWriter& json, const char* key, int64_t value) {
    json.Key(key);
    json.Int64(value);
}

void WriteSettingsMembers(JsonWriter& json, const PlayerSettings& settings) {
    Number(json, "is_activity_notification_enabled", settings.noticeDisplay);
    Number(json, "message_speed", settings.messageSpeed);
    Number(json, "is_control_position_reverse", settings.useOfHand);
    Number(json, "is_clear_character_theater", settings.hideStoryCleared);
    Number(json, "is_heavy_atk_zoom", settings.screenZoom);
    Number(json, "is_ex_cut_in_skip", settings.exCutInSkip);
}

// player, teams, characters (the drawn ones after the owned collection), items: what the tutorial's team
// edit and skip answer with.
void WriteOwnedMembers(JsonWriter& json, PlayerStore& store, const Player& player,
                       const std::vector<DrawnCharacter>& drawn = {}) {
    WritePlayerMember(json, player);
    if (store.LoadCollection(player.id)) {
        // A collection a feature changed (a sale, a limit break, a team edit; the large account's from its sign-up)
        // is the one the player holds now, at every start too.
        const StoredCollection collection = CollectionOf(store, player);
        WriteTeamsMember(json, collection);
        WriteCharactersMember(json, collection);
    } else {
        WriteTeamsMember(json, player);
        WriteCharactersMember(json, player, drawn);
    }
    WriteItemsMember(json, store, player);
}

// The signer's links to outside accounts: the Game Center id encrypted with the session key under a fresh IV (as the
// client sends it), the others as they are. A device that finds its own Game Center player linked does not link it
// again at the next start (which the server refuses: linked to this account already).
void WriteDataLinkMember(JsonWriter& json, ServerContext& context, const Account& signer) {
    json.Key("data_link");
    json.StartObject();
    if (const std::optional<std::string> id = context.store.LinkedId("game_center", signer.userId)) {
        std::string iv(16, '\0'), cipher;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), static_cast<int>(iv.size())) == 1 &&
            AesCbcEncrypt(context.SessionKeyFor(signer), iv, *id, cipher)) {
            json.Key("apple_game_center_id");
            json.String(Base64Encode(cipher).c_str());
            json.Key("initialization_vector");
            json.String(Base64Encode(iv).c_str());
        }
    }
    for (const char* kind : {"gpgs", "facebook"}) {
        if (const std::optional<std::string> id = context.store.LinkedId(kind, signer.userId)) {
            json.Key((std::string(kind) + "_id").c_str());
            json.String(id->c_str());
        }
    }
    json.EndObject();
}

// The start-up shape, also the tutorial end's answer.
void WriteStartUpMembers(JsonWriter& json, ServerContext& context, const Player& player, const Account& signer,
                         const char* warningText) {
    WriteOwnedMembers(json, context.store, player, context.store.DrawnCharacters(player.id));
    WriteDataLinkMember(json, context, signer);
    WriteSettingsMembers(json, context.store.LoadSettings(player.id));
    json.Key("invite_status");
    json.Bool(false);
    json.Key("warning");
    json.StartObject();
    Number(json, "id", kStartWarningId);
    json.Key("show_popup");
    json.Bool(!context.store.IsWarningAccepted(player.id, kStartWarningId));
    json.Key("message");
    json.String(warningText);
    json.Key("require_agreement");
    json.Bool(true);
    json.EndObject();
    json.Key("using_exp_up_item");
    json.StartObject();
    json.EndObject();
    Number(json, "landing_news_id", 0);
}

// A setting value as the client sends it: "0"/"1" (or a number), at most `max`.
bool ReadSetting(const rapidjson::Value& object, const char* key, int32_t max, int32_t& value) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd()) return true;  // kept as stored
    int64_t number = -1;
    if (member->value.IsString()) {
        if (!ParseDecimal(std::string_view(member->value.GetString(), member->value.GetStringLength()), number))
            return false;
    } else if (member->value.IsInt64()) {
        number = member->value.GetInt64();
    } else {
        return false;
    }
    if (number < 0 || number > max) return false;
    value = static_cast<int32_t>(number);
    return true;
}

// At the tutorial's end the sample's collection becomes the player's, as before any team edit: the collection the
// tutorial's team edit stored (its starter and drawn character) is dropped. A player past the tutorial keeps theirs.
bool LeaveTutorialCollection(ServerContext& context, const Player& player, ApiAnswer& answer) {
    if (player.userType != 0 || !context.store.LoadCollection(player.id)) return true;
    if (context.store.ForgetCollection(player.id)) return true;
    answer.Fail(ApiError::Validation, "the tutorial's collection could not be dropped");
    return false;
}

// Whether a team edit's json names no team at all ({"teams": []}).
bool TeamEditIsEmpty(const std::string& text) {
    rapidjson::Document document;
    if (!ReadJsonText(text, document) || !document.IsObject()) return false;
    const rapidjson::Value::ConstMemberIterator list = document.FindMember("teams");
    return list != document.MemberEnd() && list->value.IsArray() && list->value.Empty();
}

}  // namespace

std::optional<Player> SignerPlayer(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::optional<Player> player = context.store.LoadPlayer(request.signer->userId);
    if (!player) answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    return player;
}

void WriteIntMember(JsonWriter& json, const char* key, int64_t value) {
    json.Key(key);
    json.Int64(value);
}

void HandleInit(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    // The push installation and a prepared invitation are accepted and not kept: the sample sends no
    // notifications and grants no invitation rewards.
    WriteStartUpMembers(answer.Json(), context, *player, *request.signer, StartWarningText(request));
}

void HandleTutorialUpdateTeams(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    const std::string* edit = request.form.Find("json");
    if (edit == nullptr) return answer.Fail(ApiError::Validation, "json is missing");
    // The tutorial's team edit is kept as any team edit is: the home page, the second quest's result and the
    // answers after it show the team the player made. An edit naming no team changes none.
    if (!TeamEditIsEmpty(*edit)) {
        StoredCollection collection;
        if (!StoreTeamEdit(*edit, context, *player, answer, collection)) return;
    }
    if (player->userType == 0 && player->tutorialStatus < kStepMyPageToDataDownload) {
        context.store.SetTutorial(player->id, 0, kStepMyPageToDataDownload);
        player->tutorialStatus = kStepMyPageToDataDownload;
    }
    WriteOwnedMembers(answer.Json(), context.store, *player);
}

void HandleTutorialFinish(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    if (!LeaveTutorialCollection(context, *player, answer)) return;
    context.store.SetTutorial(player->id, 1, kStepTutorialEnd);
    player->userType = 1;
    player->tutorialStatus = kStepTutorialEnd;
    WriteStartUpMembers(answer.Json(), context, *player, *request.signer, StartWarningText(request));
}

void HandleTutorialSkip(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    if (!LeaveTutorialCollection(context, *player, answer)) return;
    context.store.SetTutorial(player->id, 1, kStepTutorialEnd);
    player->userType = 1;
    player->tutorialStatus = kStepTutorialEnd;
    WriteOwnedMembers(answer.Json(), context.store, *player);
}

void HandlePlayerCountName(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::string* name = request.form.Find("name");
    if (name == nullptr || name->size() > kMaxProfileText) return answer.Fail(ApiError::Validation, "bad name");
    JsonWriter& json = answer.Json();
    json.Key("count");
    json.String(std::to_string(context.store.CountPlayersNamed(*name)).c_str());
}

void HandlePlayerUpdateProfile(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::string* name = request.form.Find("name");
    const std::string* comment = request.form.Find("comment");
    if ((name == nullptr) == (comment == nullptr))
        return answer.Fail(ApiError::Validation, "one of name and comment is needed");
    const std::string& value = name != nullptr ? *name : *comment;
    if (value.size() > kMaxProfileText || (name != nullptr && value.empty()))
        return answer.Fail(ApiError::Validation, "bad profile text");
    if (!context.store.UpdateProfileText(request.signer->userId,
                                         name != nullptr ? ProfileText::Name : ProfileText::Comment, value))
        return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (player) WritePlayerMember(answer.Json(), *player);
}

void HandlePlayerCreateWebViewToken(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    // A new token for each request (the pages it travels to as a cookie need no login): random, so that nothing
    // an outsider knows yields it (derived from the seed, the player and the request id under the fixed test keys).
    const std::string token =
        context.fixedKeysForTests
            ? HexLower(DerivedSecret(
                  context.seed, "web view token " + std::to_string(request.signer->userId) + " " + request.requestId,
                  16))
            : context.NewToken(16);
    JsonWriter& json = answer.Json();
    json.Key("token");
    json.String(token.c_str());
}

void WriteProfileMembers(JsonWriter& json, const Player& player, const StoredCollection& collection,
                         const std::vector<QuestProgress>& progresses, const LeagueStanding& league) {
    Number(json, "favorite_character_id", 0);
    json.Key("character");
    json.StartObject();
    json.Key("character_book");
    json.StartObject();
    // What the book screen counts: its entries the player holds, of all of them.
    Number(json, "count", OwnedBookEntries(collection));
    Number(json, "max_level_count", 0);
    Number(json, "all_count", BookEntryCount());
    json.EndObject();
    json.Key("play_count_top");
    json.StartArray();
    json.EndArray();
    json.Key("play_count_in_character_link");
    json.StartArray();
    json.EndArray();
    json.EndObject();
    json.Key("main_quest");
    json.StartObject();
    // A progress is a quest cleared at one level; none at a level reads as no chapter (0) and no quest.
    int64_t cleared = 0;
    int32_t furthest[2] = {0, 0};  // normal, hard
    std::vector<int32_t> counted;
    for (const QuestProgress& progress : progresses) {
        if (progress.kind != "main") continue;
        if (std::find(counted.begin(), counted.end(), progress.questId) == counted.end()) {
            counted.push_back(progress.questId);
            ++cleared;
        }
        if (progress.level == 0 || progress.level == 1)
            furthest[progress.level] = std::max(furthest[progress.level], progress.questId);
    }
    Number(json, "cleared_count", cleared);
    json.Key("progress");
    json.StartObject();
    for (const auto& [mode, level] : {std::pair{"hard", 1}, std::pair{"normal", 0}}) {
        json.Key(mode);
        json.StartObject();
        Number(json, "section_id", MainQuestSection(furthest[level]));
        Number(json, "quest_id", furthest[level]);
        json.EndObject();
    }
    json.EndObject();
    json.Key("mission_complete_rate");
    json.StartObject();
    for (const char* mode : {"hard", "normal"}) {
        json.Key(mode);
        json.StartObject();
        json.EndObject();
    }
    json.EndObject();
    json.EndObject();
    json.Key("team_battle");
    json.StartObject();
    Number(json, "league_id", LeagueOf(league.point));
    Number(json, "prev_ranking", 0);  // no week has ended for the sample's league: out of the ranking
    Number(json, "total_victories_count", league.totalVictory);
    // The standing keeps the current run of victories only; the best run is at least that.
    Number(json, "max_successive_victories_count", league.successive);
    Number(json, "total_point", league.point);
    json.EndObject();
    json.Key("statistics");
    json.StartObject();
    Number(json, "total_login_count", player.totalLoginCount);
    Number(json, "total_coin", player.coin);
    Number(json, "total_exp", player.exp);
    Number(json, "friend_count", 2);
    Number(json, "max_damage", 0);
    Number(json, "max_combo", 0);
    json.EndObject();
}

void HandlePlayerProfile(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (player)
        WriteProfileMembers(answer.Json(), *player, CollectionOf(context.store, *player),
                            context.store.QuestProgresses(player->id), context.store.LoadLeague(player->id));
}

void HandlePlayerSettingUpdate(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::string* params = request.form.Find("params");
    if (params == nullptr) return answer.Fail(ApiError::Validation, "params is missing");
    rapidjson::Document document;
    document.Parse<rapidjson::kParseStopWhenDoneFlag>(params->data(), params->size());
    if (document.HasParseError() || !document.IsObject())
        return answer.Fail(ApiError::Validation, "params is no JSON object");
    PlayerSettings settings = context.store.LoadSettings(request.signer->userId);
    if (!ReadSetting(document, "is_activity_notification_enabled", 1, settings.noticeDisplay) ||
        !ReadSetting(document, "message_speed", 2, settings.messageSpeed) ||
        !ReadSetting(document, "is_control_position_reverse", 1, settings.useOfHand) ||
        !ReadSetting(document, "is_clear_character_theater", 1, settings.hideStoryCleared) ||
        !ReadSetting(document, "is_heavy_atk_zoom", 1, settings.screenZoom) ||
        !ReadSetting(document, "is_ex_cut_in_skip", 1, settings.exCutInSkip))
        return answer.Fail(ApiError::Validation, "a setting out of range");
    if (!context.store.SaveSettings(request.signer->userId, settings))
        return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
    WriteSettingsMembers(answer.Json(), settings);
}

void HandlePlayerWarningAccept(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::string* id = request.form.Find("message_id");
    int64_t messageId = 0;
    if (id == nullptr || !ParseDecimal(*id, messageId) || messageId != kStartWarningId)
        return answer.Fail(ApiError::Validation, "no such warning");
    if (!context.store.AcceptWarning(request.signer->userId, messageId))
        return answer.Fail(ApiError::DeviceNotFound, "no player for the signer");
}

void HandleMyPageIndex(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    const int64_t playerId = request.signer->userId;
    // The box as the present screen would find it, welcome presents included.
    const size_t presents = context.store.Presents(playerId, WelcomePresents(context)).size();
    int64_t freeRewards = 0, periodRewards = 0;
    for (const MissionReward& reward : context.store.MissionRewards(playerId)) {
        if (reward.received) continue;
        if (reward.kind == "free") ++freeRewards;
        if (reward.kind == "period") ++periodRewards;
    }
    JsonWriter& json = answer.Json();
    Number(json, "present_count", int64_t(presents));
    Number(json, "mission_free_not_receive_count", freeRewards);
    Number(json, "mission_period_not_receive_count", periodRewards);
    Number(json, "friend_stock_demand_count", 0);
    // The sample's limited-time event quest is always open.
    json.Key("opened_guerrilla_quest_event_ids");
    json.StartArray();
    json.Int(kSampleGuerrillaEventId);
    json.EndArray();
}

}  // namespace MorvaSampleServer
