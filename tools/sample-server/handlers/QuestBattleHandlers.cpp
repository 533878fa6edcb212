// Quest battles of the four kinds (main, weekly, guerrilla, limited): the play answer with the drops
// drawn in advance, the continue answer, and the finish, which checks the result against the open play,
// grants coins and experience by the stage's coefficients and the first-clear reward once, records the
// progress the quest state shows, and answers a repeated finish of the same play with the stored answer.
// The tutorial's two quests play story 1's first stage through the same answers and move the player's
// tutorial step on.
#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-server/PlayerCollection.h"
#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/SampleMissions.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

// The sample master data's quest stages as the server plays them: the quest and difficulty that open
// each stage, the coefficients in percent, the first-clear reward, the three stage missions and the
// character its enemies drop as a present box (0 for none; the tutorial's plays drop none).
struct SampleStage {
    const char* kind;
    int32_t questId;
    int32_t level;
    int32_t stageId;
    int32_t coinCoefficient;
    int32_t expCoefficient;
    const char* firstClearType;
    int32_t firstClearId;
    int32_t firstClearAmount;
    int32_t missions[3];
    int32_t dropCharacterId;
};
constexpr SampleStage kStages[] = {
    {"main", 1, 0, 1001, 100, 100, "coin", 0, 1000, {1, 2, 3}, 115},
    {"main", 1, 1, 1101, 150, 150, "coin", 0, 3000, {10, 11, 12}, 0},
    {"main", 1, 2, 1201, 200, 200, "item", 1, 10, {13, 14, 1}, 0},
    {"main", 2, 0, 1002, 100, 100, "item", 2, 1, {4, 5, 6}, 0},
    {"main", 2, 1, 1102, 150, 150, "coin", 0, 3000, {4, 5, 6}, 0},
    {"main", 3, 0, 1003, 120, 120, "item", 3, 1, {7, 8, 9}, 0},
    {"main", 3, 1, 1103, 150, 150, "coin", 0, 3000, {7, 8, 9}, 0},
    {"main", 4, 0, 1004, 100, 100, "coin", 0, 500, {1, 2, 3}, 0},
    {"main", 5, 0, 1005, 100, 100, "coin", 0, 1000, {1, 2, 3}, 0},
    {"main", 6, 0, 1006, 100, 100, "coin", 0, 1000, {4, 5, 6}, 0},
    {"main", 7, 0, 1007, 100, 100, "coin", 0, 1500, {10, 11, 12}, 0},
    {"main", 8, 0, 1008, 110, 110, "item", 3, 1, {7, 8, 9}, 0},
    {"main", 9, 0, 1009, 110, 110, "coin", 0, 2000, {4, 5, 6}, 0},
    {"main", 10, 0, 1010, 120, 120, "item", 1, 5, {7, 8, 9}, 0},
    {"main", 11, 0, 1011, 130, 130, "coin", 0, 2000, {1, 2, 3}, 0},
    {"main", 12, 0, 1012, 130, 130, "coin", 0, 2000, {4, 5, 6}, 0},
    {"main", 13, 0, 1013, 150, 150, "item", 3, 2, {7, 8, 9}, 0},
    {"limited", 30, 0, 301, 150, 150, "coin", 0, 2000, {11, 13, 3}, 0},
    {"limited", 30, 1, 302, 150, 150, "coin", 0, 2000, {4, 5, 7}, 0},
    {"weekly", 12, 0, 401, 150, 150, "coin", 0, 2000, {1, 10, 14}, 0},
    {"guerrilla", 10101, 0, 201, 150, 150, "coin", 0, 2000, {12, 6, 2}, 0},
};
// The main quests by chapter, their ids ascending through the chapters: chapter 1 holds quests 1-10, chapter 2
// quests 11-13.
constexpr int32_t kMainQuestChapterSizes[] = {10, 3};
constexpr int32_t kMainQuestCount = 13;
// Coins and experience per character a cleared stage gives at 100 percent.
constexpr int32_t kBaseCoins = 100;
constexpr int32_t kBaseExp = 50;
// What every play draws: block 1 holds coins and a healing box, block 2 an item; enemy drop 1 is an item,
// enemy drop 2 the stage's character where it has one; one soul piece of category 1 ("atk").
constexpr int32_t kEnemyDropId = 1;
constexpr int32_t kCharacterDropId = 2;
constexpr int32_t kSoulPieceCategory = 1;

// The following friends the quest state lists: player id, name, leader master id, level.
struct SampleFriend {
    int64_t playerId;
    const char* name;
    int32_t masterId;
    int32_t level;
};
constexpr SampleFriend kFriends[] = {{900001, "Mira", 10001, 32}, {900002, "Taro", 10002, 18}};

// What a quest play takes, and the AP refill the preparation may buy with it (the sample's m_product 6: 30 gold
// for "player.refresh_ap_max", 50 AP).
constexpr int32_t kQuestApCost = 1;
constexpr int64_t kApRefillProductId = 6;
constexpr int32_t kApRefillGold = 30;
constexpr int32_t kApRefillAmount = 50;
// A continue after the party falls costs the sample's "quest.used_continuation_gold".
constexpr int32_t kContinueGold = 2;

// The tutorial's quests: story 1's normal stage, played by one character the client joins its guest to
// (the starter until the draw gives one); the steps as the client numbers them.
constexpr int32_t kTutorialQuestId = 1;
constexpr int32_t kTutorialTeamId = 1;
constexpr int32_t kStepQuest1_1 = 10;
constexpr int32_t kStepMyPageToGacha = 20;
constexpr int32_t kStepQuest1_2 = 50;
constexpr int32_t kStepMyPageToTutorialEnd = 60;

// "main_quest/play" → "main".
std::string KindOf(const ApiRequest& request) { return request.path.substr(0, request.path.find("_quest/")); }

const SampleStage* FindStage(const std::string& kind, int64_t questId, int64_t level) {
    for (const SampleStage& stage : kStages) {
        if (stage.kind == kind && stage.questId == questId && stage.level == level) return &stage;
    }
    return nullptr;
}

const SampleStage* FindStageById(int32_t stageId) {
    for (const SampleStage& stage : kStages) {
        if (stage.stageId == stageId) return &stage;
    }
    return nullptr;
}

bool RequireNumber(const ApiRequest& request, const char* name, ApiAnswer& answer, int64_t& value) {
    std::string text;
    if (!RequireField(request.form, name, answer, text)) return false;
    if (ParseDecimal(text, value)) return true;
    answer.Fail(ApiError::Validation, std::string(name) + " is not a number");
    return false;
}

void WriteContent(JsonWriter& json, const char* type, int32_t id, int32_t amount) {
    json.StartObject();
    json.Key("content_type");
    json.String(type);
    WriteIntMember(json, "content_id", id);
    WriteIntMember(json, "amount", amount);
    json.EndObject();
}

void WriteBox(JsonWriter& json, const char* name, const char* type, int32_t id, int32_t amount) {
    json.Key(name);
    json.StartObject();
    json.Key("drop_content_type");
    json.String(type);
    WriteIntMember(json, "content_id", id);
    WriteIntMember(json, "amount", amount);
    json.EndObject();
}

void WritePreDrawnDrops(JsonWriter& json, int32_t dropCharacterId) {
    json.Key("pre_dropped_boxes");
    json.StartObject();
    json.Key("block1");
    json.StartObject();
    WriteBox(json, "box1", "coin", 0, 50);
    WriteBox(json, "box2", "hp", 0, 1);
    json.EndObject();
    json.Key("block2");
    json.StartObject();
    WriteBox(json, "box1", "item", 1, 1);
    json.EndObject();
    json.EndObject();
    json.Key("pre_enemy_dropped_contents");
    json.StartArray();
    json.StartObject();
    WriteIntMember(json, "drop_id", kEnemyDropId);
    json.Key("content");
    WriteContent(json, "item", 1, 1);
    json.EndObject();
    if (dropCharacterId > 0) {
        json.StartObject();
        WriteIntMember(json, "drop_id", kCharacterDropId);
        json.Key("content");
        WriteContent(json, "character", dropCharacterId, 1);
        json.EndObject();
    }
    json.EndArray();
    json.Key("pre_dropped_soul_pieces");
    json.StartArray();
    json.Int(kSoulPieceCategory);
    json.EndArray();
}

// The friend's leader in the compact form of the play answer.
void WriteFollowingFriend(JsonWriter& json, const SampleFriend& chosen) {
    json.Key("following_friend");
    json.StartObject();
    WriteIntMember(json, "mid", chosen.masterId);
    const char* const stats[] = {"hp", "sp", "atk", "def", "crt"};
    const int32_t values[] = {900 + chosen.level * 10, 300, 200 + chosen.level * 3, 240, 90};
    for (size_t i = 0; i < std::size(stats); ++i) WriteIntMember(json, stats[i], values[i]);
    WriteIntMember(json, "lv", chosen.level);
    WriteIntMember(json, "exp", chosen.level * 100);
    WriteIntMember(json, "fid", chosen.playerId);
    json.Key("name");
    json.String(chosen.name);
    json.Key("nfd");
    json.String("2015-07-01T00:00:00+09:00");
    json.EndObject();
}

void WriteEmptyList(JsonWriter& json, const char* key) {
    json.Key(key);
    json.StartArray();
    json.EndArray();
}

// The result's integer member, or the fallback when it is absent or no integer.
int64_t ResultInt(const rapidjson::Value& result, const char* key, int64_t fallback) {
    auto it = result.FindMember(key);
    return it != result.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : fallback;
}

bool ResultHasId(const rapidjson::Value& result, const char* key, int64_t id) {
    auto it = result.FindMember(key);
    if (it == result.MemberEnd() || !it->value.IsArray()) return false;
    for (const auto& element : it->value.GetArray()) {
        if (element.IsInt64() && element.GetInt64() == id) return true;
    }
    return false;
}

// Whether the battle met the stage mission of the sample master data's rows 1-14; the team-based ones
// (13, 14) count with the clear alone.
bool MissionMet(int32_t missionId, const rapidjson::Value& result, bool clear) {
    if (!clear) return false;
    switch (missionId) {
        case 1:
            return ResultInt(result, "clear_time", 0) <= 180000;
        case 3:
            return ResultInt(result, "received_damage", 1) == 0;
        case 4:
            return ResultInt(result, "last_attack_ex", 0) == 1;
        case 5:
            return ResultInt(result, "boss_attack_dodge", 0) == 1;
        case 6:
            return ResultInt(result, "use_ex_attack", 0) == 1;
        case 7:
            return ResultInt(result, "no_bad_status", 0) == 1;
        case 8:
            return ResultInt(result, "no_character_defeated", 0) == 1;
        case 9:
            return ResultInt(result, "no_following_friend_defeated", 0) == 1;
        case 10:
            return ResultInt(result, "auto_battle", 1) == 0;
        case 11:
            return ResultHasId(result, "enemy_dropped_ids", kEnemyDropId);
        case 12:
            return ResultInt(result, "combo_max", 0) >= 30;
        default:
            return true;
    }
}

// The stored answer's members, written again into this answer.
bool WriteStoredMembers(JsonWriter& json, const std::string& stored) {
    rapidjson::Document document;
    document.Parse(stored.c_str(), stored.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    const rapidjson::Value& root = document;  // a constant view, whose member iterators clang compares unambiguously
    for (const auto& member : root.GetObject()) {
        json.Key(member.name.GetString(), member.name.GetStringLength());
        member.value.Accept(json);
    }
    return true;
}

// The members of the player's team of that id, in slot order; none for a team the player does not have.
std::vector<const StoredCharacter*> TeamOf(const StoredCollection& collection, int32_t teamId) {
    std::vector<const StoredCharacter*> members;
    for (const StoredTeam& team : collection.teams) {
        if (team.id != teamId) continue;
        for (int32_t id : team.members) {
            if (const StoredCharacter* character = FindCharacter(collection, id)) members.push_back(character);
        }
    }
    return members;
}

void WriteFinishMembers(JsonWriter& json, const QuestPlay& play, const SampleStage& stage,
                        const StoredCollection& collection, const Player& after, const rapidjson::Value& result,
                        bool clear, bool firstClear, int32_t coins, int32_t exp, bool newRecord, int64_t now,
                        const DrawnCharacter* dropped) {
    WriteIntMember(json, "quest_id", play.questId);
    WriteIntMember(json, "total_exp", exp);
    WriteIntMember(json, "total_coin", coins);
    WriteIntMember(json, "sent_coin", 0);
    json.Key("is_first_clear");
    json.Bool(firstClear);
    json.Key("clear_time");
    json.StartObject();
    WriteIntMember(json, "time", clear ? ResultInt(result, "clear_time", 0) : 0);
    json.Key("is_new_record");
    json.Bool(newRecord);
    json.EndObject();
    json.Key("character_result");
    json.StartArray();
    for (const StoredCharacter* character : TeamOf(collection, play.teamId)) {
        json.StartObject();
        WriteIntMember(json, "character_id", character->id);
        WriteIntMember(json, "m_character_id", character->masterId);
        for (const char* key : {"before", "after"}) {
            json.Key(key);
            json.StartObject();
            WriteIntMember(json, "level", character->level);
            WriteIntMember(json, "exp", CharacterExp(*character) + (key[0] == 'a' ? exp : 0));
            json.EndObject();
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("rewards");
    json.StartArray();
    if (clear && ResultHasId(result, "enemy_dropped_ids", kEnemyDropId)) WriteContent(json, "item", 1, 1);
    if (dropped != nullptr) WriteContent(json, "character", dropped->masterId, 1);
    json.EndArray();
    WriteIntMember(json, "request_time", now);
    WriteCharactersMember(json, collection);
    WriteTeamsMember(json, collection);
    json.Key("stage_missions");
    json.StartArray();
    for (int32_t mission : stage.missions) {
        json.StartObject();
        WriteIntMember(json, "m_stage_mission_id", mission);
        json.Key("has_cleared");
        json.Bool(MissionMet(mission, result, clear));
        json.Key("has_cleared_first");
        json.Bool(MissionMet(mission, result, clear) && firstClear);
        json.EndObject();
    }
    json.EndArray();
    WriteIntMember(json, "level", play.level);
    WritePlayerMember(json, after);
    const bool main = play.kind == "main";
    WriteIntMember(json, "next_quest_id", main && play.questId < kMainQuestCount ? play.questId + 1 : 0);
    WriteIntMember(json, "prev_quest_id", main && play.questId > 1 ? play.questId - 1 : 0);
    WriteItemsMember(json, after);
    json.Key("first_clear_rewards");
    json.StartArray();
    if (firstClear) WriteContent(json, stage.firstClearType, stage.firstClearId, stage.firstClearAmount);
    json.EndArray();
    WriteEmptyList(json, "be_max_level_in_spec_character_ids");
    json.Key("clear");
    json.Bool(clear);
    WriteIntMember(json, "quest_stage_id", stage.stageId);
}

// Records a play of the stage and answers it; the play's characters come from writeCharacters.
void AnswerQuestPlay(ServerContext& context, ApiAnswer& answer, const Player& player, const std::string& kind,
                     const SampleStage& stage, int32_t teamId, const SampleFriend* chosen,
                     const std::function<void(JsonWriter&)>& writeCharacters,
                     const std::vector<int64_t>& usedBuffItems = {}, bool tutorial = false) {
    QuestPlay play;
    play.kind = kind;
    play.questId = stage.questId;
    play.level = stage.level;
    play.stageId = stage.stageId;
    play.teamId = teamId;
    play.dropCharacterId = tutorial ? 0 : stage.dropCharacterId;
    const std::optional<int64_t> playLogId = context.store.StartQuestPlay(player.id, play);
    if (!playLogId) return answer.Fail(ApiError::Validation, "the play could not be recorded");

    JsonWriter& json = answer.Json();
    WritePlayerMember(json, player);
    WriteIntMember(json, "play_log_id", *playLogId);
    WriteIntMember(json, "quest_id", stage.questId);
    WriteIntMember(json, "stage_id", stage.stageId);
    json.Key("characters");
    json.StartArray();
    writeCharacters(json);
    json.EndArray();
    if (chosen != nullptr) WriteFollowingFriend(json, *chosen);
    WritePreDrawnDrops(json, play.dropCharacterId);
    json.Key("used_buff_items");
    json.StartArray();
    for (int64_t id : usedBuffItems) json.Int64(id);
    json.EndArray();
    json.Key("exp_up_item");
    json.StartObject();
    json.Key("enabled");
    json.Bool(false);
    json.EndObject();
    json.Key("has_cleared_any_level");
    json.Bool(false);
    WriteIntMember(json, "can_use_ex_count", 1);
    WriteIntMember(json, "default_auto_mode_use", 1);
    WriteIntMember(json, "player_attack_damage_rate", 100);
    WriteIntMember(json, "enemy_attack_damage_rate", 100);
    WriteCountedMissionsMembers(json);
}

// Checks the result against the open play of that kind, records it once and answers it; a repeated finish
// of the same play gets the stored answer. False when the answer failed.
// The client's integrity value, when the record carries one: the last member "play_log", the lower-case hex
// SHA-256 of the record's text without it. A record without it (a theater-only finish) passes.
bool PlayLogMatches(const std::string& text) {
    static const std::string kKey = ",\"play_log\":\"";
    const size_t at = text.rfind(kKey);
    if (at == std::string::npos) return true;
    const std::string tail = text.substr(at + kKey.size());
    if (tail.size() != 64 + 2 || tail.compare(64, 2, "\"}") != 0) return false;
    const std::string rest = text.substr(0, at) + "}";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(rest.data(), rest.size(), digest, &length, EVP_sha256(), nullptr) != 1) return false;
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return tail.compare(0, 64, hex) == 0;
}

bool AnswerQuestFinish(const ApiRequest& request, ServerContext& context, ApiAnswer& answer, const std::string& kind) {
    std::string text;
    if (!RequireField(request.form, "result_json", answer, text)) return false;
    rapidjson::Document result;
    result.Parse(text.c_str(), text.size());
    if (result.HasParseError() || !result.IsObject()) {
        answer.Fail(ApiError::Validation, "result_json");
        return false;
    }
    if (!PlayLogMatches(text)) {
        answer.Fail(ApiError::Validation, "result_json's play_log does not match the record");
        return false;
    }
    // Read through a constant view: clang finds a mutable document's member iterators' comparison ambiguous.
    const rapidjson::Value& root = result;
    auto logMember = root.FindMember("play_log_id");
    int64_t playLogId = 0;
    if (logMember == root.MemberEnd() || !logMember->value.IsString() ||
        !ParseDecimal(logMember->value.GetString(), playLogId)) {
        answer.Fail(ApiError::Validation, "result_json has no play_log_id text");
        return false;
    }
    const int64_t playerId = request.signer->userId;
    const std::optional<QuestPlay> play = context.store.FindQuestPlay(playerId, playLogId);
    if (!play || play->kind != kind) {
        answer.Fail(ApiError::Validation, "no play of that id");
        return false;
    }
    if (play->finished) {
        if (!WriteStoredMembers(answer.Json(), play->answer))
            answer.Fail(ApiError::Validation, "the stored finish is unreadable");
        return !answer.Failed();
    }
    const SampleStage* stage = FindStageById(play->stageId);
    const std::optional<Player> before = SignerPlayer(request, context, answer);
    if (stage == nullptr || !before) {
        answer.Fail(ApiError::Validation, "the play's stage is unknown");
        return false;
    }

    const bool clear = ResultInt(result, "clear", 0) == 1;
    const int32_t clearTime = static_cast<int32_t>(std::clamp<int64_t>(ResultInt(result, "clear_time", 0), 0, 1 << 30));
    std::optional<QuestProgress> earlier;
    for (const QuestProgress& progress : context.store.QuestProgresses(playerId)) {
        if (progress.kind == play->kind && progress.questId == play->questId && progress.level == play->level)
            earlier = progress;
    }
    const bool firstClear = clear && !earlier;
    const bool newRecord = clear && (!earlier || clearTime < earlier->clearTimeMs);
    int32_t coins = clear ? kBaseCoins * stage->coinCoefficient / 100 : 0;
    const int32_t exp = clear ? kBaseExp * stage->expCoefficient / 100 : 0;
    int32_t credited = coins;
    if (firstClear && std::string(stage->firstClearType) == "coin") credited += stage->firstClearAmount;
    QuestProgress cleared;
    cleared.kind = play->kind;
    cleared.questId = play->questId;
    cleared.level = play->level;
    cleared.clearTimeMs = clearTime;
    for (int32_t mission : stage->missions) cleared.missions += MissionMet(mission, result, clear) ? '1' : '0';

    Player after = *before;
    after.coin += credited;
    after.exp += exp;
    // The play's character drop, when its enemy fell and the stage was cleared.
    std::optional<DrawnCharacter> dropped;
    if (clear && play->dropCharacterId > 0 && ResultHasId(result, "enemy_dropped_ids", kCharacterDropId))
        dropped = DrawnCharacter{0, play->dropCharacterId};
    std::string stored;
    const auto writeAnswer = [&] {
        rapidjson::StringBuffer buffer;
        JsonWriter members(buffer);
        members.StartObject();
        // Read within the finish's step, so the collection holds the dropped character.
        WriteFinishMembers(members, *play, *stage, CollectionOf(context.store, *before), after, result, clear,
                           firstClear, coins, exp, newRecord, context.clock.Now(), dropped ? &*dropped : nullptr);
        members.EndObject();
        stored.assign(buffer.GetString(), buffer.GetSize());
        return stored;
    };
    if (!context.store.FinishQuestPlay(playerId, playLogId, credited, exp, clear ? &cleared : nullptr,
                                       dropped ? &*dropped : nullptr, writeAnswer)) {
        answer.Fail(ApiError::Validation, "the finish could not be recorded");
        return false;
    }
    WriteStoredMembers(answer.Json(), stored);
    return true;
}

}  // namespace

int32_t MainQuestSection(int64_t questId) {
    int64_t last = 0;
    for (size_t chapter = 0; chapter < std::size(kMainQuestChapterSizes); ++chapter) {
        last += kMainQuestChapterSizes[chapter];
        if (questId >= 1 && questId <= last) return static_cast<int32_t>(chapter + 1);
    }
    return 0;
}

std::vector<int32_t> MainQuestsWithLevel(int32_t level) {
    std::vector<int32_t> quests;
    for (const SampleStage& stage : kStages)
        if (std::string(stage.kind) == "main" && stage.level == level) quests.push_back(stage.questId);
    return quests;
}

void HandleQuestPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t questId = 0, teamId = 0, level = 0;
    if (!RequireNumber(request, "quest_id", answer, questId) || !RequireNumber(request, "team_id", answer, teamId) ||
        !RequireNumber(request, "level", answer, level))
        return;
    const std::string kind = KindOf(request);
    const SampleStage* stage = FindStage(kind, questId, level);
    if (stage == nullptr) return answer.Fail(ApiError::Validation, "no such quest stage");
    const SampleFriend* chosen = nullptr;
    if (const std::string* text = request.form.Find("follow_friend_id")) {
        int64_t friendId = 0;
        if (!ParseDecimal(*text, friendId)) return answer.Fail(ApiError::Validation, "follow_friend_id");
        for (const SampleFriend& candidate : kFriends) {
            if (candidate.playerId == friendId) chosen = &candidate;
        }
        if (chosen == nullptr) return answer.Fail(ApiError::Validation, "no such friend to follow");
    }
    std::vector<int64_t> buffItems;
    if (const std::string* text = request.form.Find("use_buff_items")) {
        for (size_t start = 0; start <= text->size();) {
            const size_t comma = std::min(text->find(',', start), text->size());
            int64_t id = 0;
            if (!ParseDecimal(text->substr(start, comma - start), id))
                return answer.Fail(ApiError::Validation, "use_buff_items");
            buffItems.push_back(id);
            start = comma + 1;
        }
    }
    int64_t productId = 0;
    if (const std::string* text = request.form.Find("ap_product_id")) {
        if (!ParseDecimal(*text, productId) || productId != kApRefillProductId)
            return answer.Fail(ApiError::Validation, "ap_product_id");
    }
    std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    if (productId == kApRefillProductId &&
        !context.store.Buy(player->id, kApRefillGold, 0, kApRefillAmount, "ap_refill", context.clock.Now()))
        return answer.Fail(ApiError::NotEnoughGold, "the refill costs more gold than the player has");
    if (!context.store.SpendAp(player->id, kQuestApCost))
        return answer.Fail(ApiError::NotEnoughAp, "not enough AP for the quest");
    player = context.store.LoadPlayer(player->id);
    if (!player) return answer.Fail(ApiError::Validation, "the player could not be read");
    const StoredCollection collection = CollectionOf(context.store, *player);
    const int32_t team = static_cast<int32_t>(teamId);
    AnswerQuestPlay(
        context, answer, *player, kind, *stage, team, chosen,
        [&](JsonWriter& json) {
            for (const StoredCharacter* character : TeamOf(collection, team))
                WriteCharacterObject(json, collection, *character);
        },
        buffItems);
}

void HandleTutorialQuestPlay(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    if (player->userType != 0) return answer.Fail(ApiError::Validation, "the tutorial is over");
    // The first quest before the draw, the second after the team edit.
    const int32_t step = player->tutorialStatus < kStepMyPageToDataDownload ? kStepQuest1_1 : kStepQuest1_2;
    if (player->tutorialStatus < step) {
        if (!context.store.SetTutorial(player->id, 0, step))
            return answer.Fail(ApiError::Validation, "the step could not be recorded");
        player->tutorialStatus = step;
    }
    const std::vector<DrawnCharacter> drawn = context.store.DrawnCharacters(player->id);
    const SampleStage* stage = FindStage("main", kTutorialQuestId, 0);
    AnswerQuestPlay(
        context, answer, *player, "main", *stage, kTutorialTeamId, nullptr,
        [&](JsonWriter& json) {
            // The player's one character joins the client's guest: the drawn one once there is one.
            if (step == kStepQuest1_2 && !drawn.empty()) {
                WriteDrawnCharacter(json, drawn.front());
            } else {
                WriteCharacterObject(json, StoredCollection{}, TutorialStarter());
            }
        },
        {}, true);
}

void HandleQuestContinue(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    int64_t playLogId = 0;
    if (!RequireNumber(request, "play_log_id", answer, playLogId)) return;
    const std::optional<QuestPlay> play = context.store.FindQuestPlay(request.signer->userId, playLogId);
    if (!play || play->finished || play->kind != KindOf(request))
        return answer.Fail(ApiError::Validation, "no open play of that id");
    std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    if (!context.store.Spend(player->id, kContinueGold, 0, "quest_continuation", context.clock.Now()))
        return answer.Fail(ApiError::NotEnoughGold, "a continue costs more gold than the player has");
    player = context.store.LoadPlayer(player->id);
    if (!player) return answer.Fail(ApiError::Validation, "the player could not be read");
    WritePlayerMember(answer.Json(), *player);
}

void HandleQuestFinish(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    AnswerQuestFinish(request, context, answer, KindOf(request));
}

void HandleTutorialQuestFinish(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    const std::optional<Player> player = SignerPlayer(request, context, answer);
    if (!player) return;
    if (player->userType != 0) return answer.Fail(ApiError::Validation, "the tutorial is over");
    if (!AnswerQuestFinish(request, context, answer, "main")) return;
    // The first quest leads to the draw, the second to the end.
    const int32_t next = player->tutorialStatus <= kStepQuest1_1 ? kStepMyPageToGacha : kStepMyPageToTutorialEnd;
    if (player->tutorialStatus < next) context.store.SetTutorial(player->id, 0, next);
}

}  // namespace MorvaSampleServer
