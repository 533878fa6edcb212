// The player's quest state: chapter 1 open (and each later chapter once the last quest before it is cleared on
// normal), the stage mission rates of every chapter and difficulty from the missions met, two friends who can
// follow the player (their leaders as full character objects of the sample characters), no running time buff, the
// festival's limited quest open for a week, and the progress of every quest the player has cleared.
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {
namespace {

void WriteIds(JsonWriter& json, const char* key, std::initializer_list<int> ids) {
    json.Key(key);
    json.StartArray();
    for (int id : ids) json.Int(id);
    json.EndArray();
}

void WriteLeader(JsonWriter& json, int id, int masterId, const char* name, int element, int level) {
    json.StartObject();
    json.Key("id");
    json.Int(id);
    json.Key("name");
    json.String(name);
    json.Key("m_character_id");
    json.Int(masterId);
    json.Key("chara_identity_id");
    json.String(name);
    // The pictures and model the client draws the leader with, named as the player's own characters' are.
    json.Key("resource_2d_id");
    json.String(std::to_string(masterId).c_str());
    json.Key("resource_3d_id");
    json.String(("ch" + std::to_string(masterId) + "_base_00").c_str());
    json.Key("rarity");
    json.Int(4);
    json.Key("character_element");
    json.Int(element);
    for (const char* stat : {"hp", "correction_hp"}) {
        json.Key(stat);
        json.Int(900 + level * 10);
    }
    for (const char* stat : {"atk", "correction_atk"}) {
        json.Key(stat);
        json.Int(200 + level * 3);
    }
    json.Key("level");
    json.Int(level);
    json.Key("max_level");
    json.Int(60);
    json.Key("linked_team_ids");
    json.StartArray();
    json.EndArray();
    json.EndObject();
}

void WriteFriend(JsonWriter& json, int playerId, const char* playerName, int masterId, const char* chara, int element,
                 int level, bool canFollow, const std::string& nextFollowable = "") {
    json.StartObject();
    json.Key("player");
    json.StartObject();
    json.Key("id");
    json.Int(playerId);
    json.Key("name");
    json.String(playerName);
    json.EndObject();
    json.Key("leader_character");
    WriteLeader(json, playerId * 10 + 1, masterId, chara, element, level);
    json.Key("can_follow");
    json.Bool(canFollow);
    json.Key("next_followable_date");
    json.String(!nextFollowable.empty() ? nextFollowable.c_str()
                : canFollow             ? "2015-07-01T00:00:00+09:00"
                                        : "2099-01-01T00:00:00+09:00");
    json.EndObject();
}

// One entry per quest with any progress: the levels cleared, the stage missions ever cleared per level and
// the best clear times (milliseconds), for the quests of that kind.
void WriteProgresses(JsonWriter& json, const std::vector<QuestProgress>& progresses, const std::string& kind) {
    static const char* const kLevels[] = {"normal", "hard", "nightmare"};
    std::vector<int32_t> quests;
    for (const QuestProgress& progress : progresses) {
        if (progress.kind == kind && std::find(quests.begin(), quests.end(), progress.questId) == quests.end())
            quests.push_back(progress.questId);
    }
    json.Key("progresses");
    json.StartArray();
    for (int32_t questId : quests) {
        const QuestProgress* byLevel[3] = {nullptr, nullptr, nullptr};
        for (const QuestProgress& progress : progresses) {
            if (progress.kind == kind && progress.questId == questId && progress.level >= 0 && progress.level < 3)
                byLevel[progress.level] = &progress;
        }
        json.StartObject();
        json.Key("quest_id");
        json.Int(questId);
        for (int level = 0; level < 3; ++level) {
            json.Key((std::string("has_cleared_") + kLevels[level]).c_str());
            json.Bool(byLevel[level] != nullptr);
        }
        json.Key("stage_missions");
        json.StartObject();
        for (int level = 0; level < 3; ++level) {
            json.Key(kLevels[level]);
            json.StartArray();
            if (byLevel[level] != nullptr) {
                for (char flag : byLevel[level]->missions) json.Bool(flag == '1');
            }
            json.EndArray();
        }
        json.EndObject();
        json.Key("clear_time");
        json.StartObject();
        for (int level = 0; level < 3; ++level) {
            json.Key(kLevels[level]);
            json.Int(byLevel[level] != nullptr ? byLevel[level]->clearTimeMs : 0);
        }
        json.EndObject();
        json.EndObject();
    }
    json.EndArray();
}

// The chapters open: the first, and each one whose previous chapter's last quest is cleared on normal.
std::vector<int32_t> OpenedSections(const std::vector<QuestProgress>& progresses) {
    std::vector<int32_t> opened = {1};
    const std::vector<int32_t> quests = MainQuestsWithLevel(0);
    for (size_t i = 0; i + 1 < quests.size(); ++i) {
        const int32_t next = MainQuestSection(quests[i + 1]);
        if (next == MainQuestSection(quests[i])) continue;
        for (const QuestProgress& p : progresses)
            if (p.kind == "main" && p.questId == quests[i] && p.level == 0) opened.push_back(next);
    }
    return opened;
}

// A chapter's stage mission rate at a level: the missions met over all its stages of that level, in percent.
int32_t MissionCompleteRate(const std::vector<QuestProgress>& progresses, int32_t section, int32_t level) {
    int32_t slots = 0, met = 0;
    for (int32_t quest : MainQuestsWithLevel(level)) {
        if (MainQuestSection(quest) != section) continue;
        slots += 3;
        for (const QuestProgress& p : progresses)
            if (p.kind == "main" && p.questId == quest && p.level == level)
                met += static_cast<int32_t>(std::count(p.missions.begin(), p.missions.end(), '1'));
    }
    return slots > 0 ? std::min(100, met * 100 / slots) : 0;
}

// The moment `minutes` after now (Unix seconds; 0: the sample's first day), as the answers write dates.
std::string MinutesLater(int64_t now, int64_t minutes) {
    const std::time_t t = static_cast<std::time_t>((now > 0 ? now : 1435708800) + minutes * 60);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
    return text;
}

// One event schedule: the event and its period.
void WriteSchedule(JsonWriter& json, int eventId, const std::string& start, const std::string& end) {
    json.StartObject();
    json.Key("event_id");
    json.Int(eventId);
    json.Key("quest_start_date");
    json.String(start.c_str());
    json.Key("quest_end_date");
    json.String(end.c_str());
    json.EndObject();
}

// Each kind's announced events, opened quests, schedules and closed events: the festival's limited quest 30 open
// (begun three days ago, two weeks left) and its earlier event 4 closed, guerrilla quest 10101 of event 10101 open
// for two more hours, the weekly event 3 announced for next week. The periods follow the clock, so a remaining time
// reads as an event's does.
void WriteEventKind(JsonWriter& json, const char* kind, const std::vector<QuestProgress>& progresses, int64_t now) {
    constexpr int64_t kDay = 24 * 60;
    const std::string name = kind;
    json.Key(kind);
    json.StartObject();
    if (name == "weekly")
        WriteIds(json, "announce_event_ids", {3});
    else
        WriteIds(json, "announce_event_ids", {});
    if (name == "limited")
        WriteIds(json, "opened_quest_ids", {30});
    else if (name == "guerrilla")
        WriteIds(json, "opened_quest_ids", {kSampleGuerrillaEventId});
    else
        WriteIds(json, "opened_quest_ids", {});
    json.Key("schedule");
    json.StartArray();
    if (name == "limited") {
        WriteSchedule(json, 2, MinutesLater(now, -3 * kDay), MinutesLater(now, 14 * kDay));
        WriteSchedule(json, 4, "2015-06-01T00:00:00+09:00", "2015-06-15T23:59:59+09:00");
    }
    if (name == "guerrilla")
        WriteSchedule(json, kSampleGuerrillaEventId, MinutesLater(now, -60), MinutesLater(now, 2 * 60));
    if (name == "weekly") WriteSchedule(json, 3, MinutesLater(now, 7 * kDay), MinutesLater(now, 14 * kDay));
    json.EndArray();
    if (name == "limited")
        WriteIds(json, "closed_event_ids", {4});
    else
        WriteIds(json, "closed_event_ids", {});
    WriteProgresses(json, progresses, kind);
    json.EndObject();
}

}  // namespace

void WriteQuestStateMembers(JsonWriter& json) { WriteQuestStateMembers(json, {}); }

void WriteQuestStateMembers(JsonWriter& json, const std::vector<QuestProgress>& progresses) {
    WriteQuestStateMembers(json, progresses, 0);
}

void WriteQuestStateMembers(JsonWriter& json, const std::vector<QuestProgress>& progresses, int64_t now) {
    json.Key("main");
    json.StartObject();
    json.Key("opened_sections");
    json.StartArray();
    for (int32_t section : OpenedSections(progresses)) json.Int(section);
    json.EndArray();
    WriteProgresses(json, progresses, "main");
    json.Key("mission_complete_rate");
    json.StartObject();
    const char* const levels[] = {"normal", "hard", "nightmare"};
    const int32_t sections = MainQuestSection(MainQuestsWithLevel(0).back());
    for (int32_t level = 0; level < 3; ++level) {
        json.Key(levels[level]);
        json.StartObject();
        for (int32_t section = 1; section <= sections; ++section) {
            json.Key(std::to_string(section).c_str());
            json.Int(MissionCompleteRate(progresses, section, level));
        }
        json.EndObject();
    }
    json.EndObject();
    json.Key("friends_following");
    json.StartArray();
    WriteFriend(json, 900001, "Mira", 10001, "Ren", 3, 32, true);
    // Followed lately: again in a few hours (a friend's wait is never longer than a day).
    WriteFriend(json, 900002, "Taro", 10002, "Mio", 2, 18, false, MinutesLater(now, 5 * 60 + 20));
    WriteFriend(json, 900003, "Sora", 10001, "Ren", 3, 25, false, MinutesLater(now, 50));
    json.EndArray();
    json.Key("exp_up_item");
    json.StartObject();
    json.Key("expired_at");
    json.String("1900-01-01T00:00:00+00:00");
    json.Key("using_now");
    json.Bool(false);
    json.EndObject();
    json.EndObject();

    json.Key("event");
    json.StartObject();
    WriteEventKind(json, "limited", progresses, now);
    WriteEventKind(json, "guerrilla", progresses, now);
    WriteEventKind(json, "weekly", progresses, now);
    json.EndObject();
}

void HandleGetAllQuests(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    WriteQuestStateMembers(answer.Json(), context.store.QuestProgresses(request.signer->userId), context.clock.Now());
}

}  // namespace MorvaSampleServer
