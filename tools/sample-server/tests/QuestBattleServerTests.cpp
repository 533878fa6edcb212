// The sample server's quest battles as the client plays them: the play answer with the chosen friend and
// the drops drawn in advance, a finish checked against the open play that grants coins and the first-clear
// reward once, a repeated finish answered with the stored answer, the quest state's progress after it, and
// the refusals (unknown stage or friend, a finish of another player's or kind's play, a continue of a
// finished play, a continue the gold does not cover).
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-data/masterdb/MasterTables.h"
#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::SampleServer;
using MorvaSampleServer::SampleServerOptions;

// Opens plays with a play request, takes the play_log_id from the answer and sends it back in a
// finish or a continuation. The server keeps the account's AP, gold, coins, clears and characters
// between requests, so the order of calls within a test matters and many expected values are
// counted from an earlier answer. A refusal arrives as a JSON string holding a code, an accepted
// request as an object, which is why the tests check the type before they read members. The later
// tests compare the server's answers with the master tables and check the digest sent with a
// finish.
class QuestBattleServer : public ::testing::Test, protected SignedInServer {
  protected:
    // The tests rely on the ready kind's starting state: quests 1-5 cleared on normal and 200
    // gold.
    void SetUp() override {
        ASSERT_TRUE(StartSignedIn("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", MorvaSampleServer::AccountKind::Ready));
    }
    // Builds a form field that is already percent-encoded, so it goes to Send as it is.
    // Finished(5, 1, 65000) decodes to
    // {"play_log_id":"5","clear":1,"clear_time":65000,"enemy_dropped_ids":[1]}: the id is a
    // string, the rest are numbers, and drop 1 is always reported as picked up.
    static std::string Finished(int64_t playLogId, int clear, int clearTime) {
        return "&result_json=%7B%22play_log_id%22%3A%22" + std::to_string(playLogId) + "%22%2C%22clear%22%3A" +
               std::to_string(clear) + "%2C%22clear_time%22%3A" + std::to_string(clearTime) +
               "%2C%22enemy_dropped_ids%22%3A%5B1%5D%7D";
    }
};

TEST_F(QuestBattleServer, APlayTakesItsApEchoesTheBuffItemsAndBuysTheRefillWithGold) {
    const rapidjson::Document first = Send("main_quest/play", "&quest_id=1&team_id=1&level=0");
    ASSERT_TRUE(first.IsObject()) << (first.IsString() ? first.GetString() : "");
    // The first play's cost is already taken from this value, and it is the base for the two plays
    // after it. If it reads 49, the second play shows 48 and the refilled one 47 + 50 = 97. The
    // first two plays leave the gold alone, so the refill's 30 is counted from here too.
    const int64_t ap = first["player"]["ap"].GetInt64();
    const int64_t gold = first["player"]["gold"].GetInt64();
    EXPECT_EQ(first["used_buff_items"].Size(), 0u);
    const rapidjson::Document second = Send("main_quest/play", "&quest_id=1&team_id=1&level=0&use_buff_items=1,4");
    ASSERT_TRUE(second.IsObject());
    EXPECT_EQ(second["player"]["ap"].GetInt64(), ap - 1);
    // The items come back in the order they were sent, so index 1 holds the 4.
    ASSERT_EQ(second["used_buff_items"].Size(), 2u);
    EXPECT_EQ(second["used_buff_items"][1].GetInt(), 4);
    EXPECT_GT(second["play_log_id"].GetInt64(), first["play_log_id"].GetInt64());
    const rapidjson::Document refilled = Send("main_quest/play", "&quest_id=1&team_id=1&level=0&ap_product_id=6");
    ASSERT_TRUE(refilled.IsObject()) << (refilled.IsString() ? refilled.GetString() : "");
    EXPECT_EQ(refilled["player"]["ap"].GetInt64(), ap - 2 + 50);
    EXPECT_EQ(refilled["player"]["gold"].GetInt64(), gold - 30);
    EXPECT_STREQ(Send("main_quest/play", "&quest_id=1&team_id=1&level=0&ap_product_id=3").GetString(), "1002")
        << "only the refill product goes with a play";
    // One entry that is no number refuses the whole request; the valid 1 before it is not used on
    // its own.
    EXPECT_STREQ(Send("main_quest/play", "&quest_id=1&team_id=1&level=0&use_buff_items=1,x").GetString(), "1002");
}

// The ready account has cleared quests 1-5; quest 6 (stage 1006) is its next.
TEST_F(QuestBattleServer, APlayIsFinishedOnceAndItsProgressShows) {
    // Quest 6 is not cleared yet, so this play can show the first-clear reward, and the friend is
    // named to see it returned in the answer.
    const rapidjson::Document play = Send("main_quest/play", "&quest_id=6&team_id=1&level=0&follow_friend_id=900001");
    ASSERT_TRUE(play.IsObject()) << (play.IsString() ? play.GetString() : "");
    const int64_t playLog = play["play_log_id"].GetInt64();
    // The balance before any reward. Both finishes below are measured from it: 1100 more after the
    // first clear, 1200 more after the replay.
    const int64_t coins = play["player"]["coin"].GetInt64();
    EXPECT_EQ(play["stage_id"].GetInt(), 1006);
    EXPECT_EQ(play["characters"].Size(), 3u);
    EXPECT_EQ(play["following_friend"]["fid"].GetInt64(), 900001);
    // The drops are settled when the play opens, keyed by block and box. The reference points into
    // the play answer, which has to stay alive.
    const auto& boxes = play["pre_dropped_boxes"];
    EXPECT_STREQ(boxes["block1"]["box1"]["drop_content_type"].GetString(), "coin");
    EXPECT_EQ(boxes["block1"]["box1"]["amount"].GetInt(), 50);
    EXPECT_STREQ(boxes["block1"]["box2"]["drop_content_type"].GetString(), "hp");
    EXPECT_STREQ(boxes["block2"]["box1"]["drop_content_type"].GetString(), "item");
    EXPECT_EQ(boxes["block2"]["box1"]["content_id"].GetInt(), 1);
    // Drop 1 is the one Finished reports as picked up, so the finish below can pay it as its
    // single reward.
    EXPECT_EQ(play["pre_enemy_dropped_contents"][0]["drop_id"].GetInt(), 1);
    ASSERT_EQ(play["pre_dropped_soul_pieces"].Size(), 1u);
    EXPECT_EQ(play["pre_dropped_soul_pieces"][0].GetInt(), 1) << "the sample's category 1, the small atk piece";
    EXPECT_TRUE(play["exp_up_item"].IsObject());
    // The counted sample missions for the client to count during the battle.
    EXPECT_STREQ(play["mission_free"][0]["type"].GetString(), "total_destroy_enemy");
    EXPECT_EQ(play["mission_period"][0]["m_mission_period_id"].GetInt(), 4);

    // Nothing is spent between the play and the continue, so the play answer's gold is the right
    // base for the price of 2.
    const int64_t gold = play["player"]["gold"].GetInt64();
    const rapidjson::Document continued = Send("main_quest/do_continuation", "&play_log_id=" + std::to_string(playLog));
    ASSERT_TRUE(continued.IsObject()) << (continued.IsString() ? continued.GetString() : "");
    EXPECT_EQ(continued["player"]["gold"].GetInt64(), gold - 2) << "the continue's gold";
    // The refusal must not close the play: the finish under main_quest that follows uses the same
    // id and has to succeed.
    EXPECT_STREQ(Send("weekly_quest/finish", Finished(playLog, 1, 65000)).GetString(), "1002")
        << "a play is finished under its own kind";

    // Send fills these with the answers to the two finishes, which are compared as whole text, so
    // any difference in a field would show, not just a second payment.
    std::string first, again;
    const rapidjson::Document finish = Send("main_quest/finish", Finished(playLog, 1, 65000), &first);
    ASSERT_TRUE(finish.IsObject()) << (finish.IsString() ? finish.GetString() : "");
    EXPECT_TRUE(finish["is_first_clear"].GetBool());
    EXPECT_EQ(finish["total_coin"].GetInt(), 100);
    EXPECT_EQ(finish["player"]["coin"].GetInt64(), coins + 100 + 1000) << "coins and the first-clear coins";
    EXPECT_EQ(finish["first_clear_rewards"].Size(), 1u);
    EXPECT_EQ(finish["clear_time"]["time"].GetInt(), 65000);
    EXPECT_EQ(finish["rewards"].Size(), 1u) << "the enemy drop picked up";
    EXPECT_EQ(finish["next_quest_id"].GetInt(), 7);
    EXPECT_EQ(finish["quest_stage_id"].GetInt(), 1006);
    EXPECT_EQ(finish["character_result"].Size(), 3u);
    // The parsed document is not needed here, only the text written to again.
    Send("main_quest/finish", Finished(playLog, 1, 65000), &again);
    EXPECT_EQ(again, first) << "a repeated finish gets the stored answer, no second reward";
    // Once finished, the play can no longer be continued, though the same request succeeded while
    // it was open.
    EXPECT_STREQ(Send("main_quest/do_continuation", "&play_log_id=" + std::to_string(playLog)).GetString(), "1002");

    // A second play of the same stage is no first clear; a slower time keeps the record.
    const int64_t second = Send("main_quest/play", "&quest_id=6&team_id=1&level=0")["play_log_id"].GetInt64();
    // 90000 is slower than the 65000 stored by the first finish. The replay still pays the stage's
    // 100 coins but not the 1000 for a first clear.
    const rapidjson::Document replay = Send("main_quest/finish", Finished(second, 1, 90000));
    EXPECT_FALSE(replay["is_first_clear"].GetBool());
    EXPECT_FALSE(replay["clear_time"]["is_new_record"].GetBool());
    EXPECT_EQ(replay["player"]["coin"].GetInt64(), coins + 100 + 1000 + 100);

    const rapidjson::Document state = Send("current_quest_state/get_all_quests", "");
    const auto& progresses = state["main"]["progresses"];
    // This has to hold before index 5 is read: five seeded entries, then quest 6. The two clears
    // of quest 6 make one entry.
    ASSERT_EQ(progresses.Size(), 6u) << "after the five cleared before";
    EXPECT_EQ(progresses[5]["quest_id"].GetInt(), 6);
    EXPECT_TRUE(progresses[5]["has_cleared_normal"].GetBool());
    EXPECT_FALSE(progresses[5]["has_cleared_hard"].GetBool());
    // The better time stays, 65000 and not the replay's 90000.
    EXPECT_EQ(progresses[5]["clear_time"]["normal"].GetInt(), 65000);
    EXPECT_EQ(progresses[5]["stage_missions"]["normal"].Size(), 3u);
}

// Stage 1001's enemies drop character 115 as a present box: a cleared finish that names the drop rewards it and
// adds it to the collection, once; a finish that fails, names no drop, or names a drop the play never offered
// (another stage's play) adds nothing.
TEST_F(QuestBattleServer, StageOnesCharacterDropIsAddedOnlyByAClearThatPickedItUp) {
    // Opens a play and returns its id, or 0 if it is refused. The lambda returns a value, so it
    // uses EXPECT and a fallback, because ASSERT works only in functions returning void.
    auto play = [this](int quest) {
        const rapidjson::Document answer =
            Send("main_quest/play", "&quest_id=" + std::to_string(quest) + "&team_id=1&level=0");
        EXPECT_TRUE(answer.IsObject());
        return answer.IsObject() ? answer["play_log_id"].GetInt64() : 0;
    };
    // Unlike Finished, it takes the drop ids from the caller, already escaped: "1%2C2" becomes the
    // list [1,2].
    auto finish = [this](int64_t playLog, int clear, const char* ids) {
        return Send("main_quest/finish", "&result_json=%7B%22play_log_id%22%3A%22" + std::to_string(playLog) +
                                             "%22%2C%22clear%22%3A" + std::to_string(clear) +
                                             "%2C%22clear_time%22%3A1000%2C%22enemy_dropped_ids%22%3A%5B" + ids +
                                             "%5D%7D");
    };
    // Counts the copies of character 115 in the collection that a finish answer carries; each
    // comparison adds 0 or 1.
    auto count115 = [](const rapidjson::Document& answer) {
        size_t n = 0;
        for (const auto& c : answer["characters"].GetArray()) n += c["m_character_id"].GetInt() == 115;
        return n;
    };
    // This play is opened only to read its offer and is never finished, so it adds nothing to the
    // collection.
    const rapidjson::Document offered = Send("main_quest/play", "&quest_id=1&team_id=1&level=0");
    ASSERT_TRUE(offered.IsObject());
    const auto& drops = offered["pre_enemy_dropped_contents"];
    ASSERT_EQ(drops.Size(), 2u);
    EXPECT_EQ(drops[1]["drop_id"].GetInt(), 2);
    EXPECT_STREQ(drops[1]["content"]["content_type"].GetString(), "character");
    EXPECT_EQ(drops[1]["content"]["content_id"].GetInt(), 115);
    // Quest 6 offers a single drop, which makes id 2 a drop its play never had. The "not offered"
    // case below depends on this.
    EXPECT_EQ(Send("main_quest/play", "&quest_id=6&team_id=1&level=0")["pre_enemy_dropped_contents"].Size(), 1u);

    // Each case breaks one condition for the reward: the play is not cleared, drop 2 is not named,
    // or the play's stage does not offer it.
    struct Case {
        const char* what;
        int quest, clear;
        const char* ids;
    } const nothing[] = {
        {"a failed play", 1, 0, "1%2C2"}, {"the drop not picked up", 1, 1, "1"}, {"not offered", 6, 1, "1%2C2"}};
    // Ends up as the count after the last case, the base for the finish that does pick up the
    // drop.
    size_t before = 0;
    for (const Case& c : nothing) {
        SCOPED_TRACE(c.what);
        const rapidjson::Document answer = finish(play(c.quest), c.clear, c.ids);
        ASSERT_TRUE(answer.IsObject()) << (answer.IsString() ? answer.GetString() : "");
        for (const auto& reward : answer["rewards"].GetArray())
            EXPECT_STRNE(reward["content_type"].GetString(), "character");
        before = count115(answer);
    }
    // The id is kept in a variable because the same play is finished twice below.
    const int64_t playLog = play(1);
    const rapidjson::Document picked = finish(playLog, 1, "1%2C2");
    ASSERT_TRUE(picked.IsObject()) << (picked.IsString() ? picked.GetString() : "");
    // The rewards follow the order of the named drops, so the character, drop 2, is at index 1.
    // The size has to be checked before that index is read.
    ASSERT_EQ(picked["rewards"].Size(), 2u);
    EXPECT_STREQ(picked["rewards"][1]["content_type"].GetString(), "character");
    EXPECT_EQ(picked["rewards"][1]["content_id"].GetInt(), 115);
    EXPECT_EQ(count115(picked), before + 1) << "the finish's collection holds the dropped character";
    const rapidjson::Document repeated = finish(playLog, 1, "1%2C2");
    EXPECT_EQ(count115(repeated), before + 1) << "a repeated finish adds no second";
    // A finish of another quest, whose own drop is no character, still lists the character, so it
    // belongs to the account and not just to the one answer.
    EXPECT_EQ(count115(finish(play(6), 1, "1")), before + 1) << "the character stays in the collection";
}

// A ready account starts with chapter 1's quests 1-5 cleared on normal (times, missions and the chapter's rate of
// missions met); chapter 2 opens once chapter 1's last quest is cleared. (A new player has played nothing: the
// API suite's quest state.)
TEST_F(QuestBattleServer, AReadyAccountHasClearedFiveStagesAndTheNextChapterOpensAfterTheTenth) {
    const rapidjson::Document state = Send("current_quest_state/get_all_quests", "");
    ASSERT_TRUE(state.IsObject());
    const auto& main = state["main"];
    // The expected seed, in quest order. Quest 4 counts as cleared even with time 0 and no mission
    // met. The true flags add up to 3 + 2 + 2 + 0 + 2 = 9, and 9 of 30 gives the rate of 30
    // checked below.
    const struct {
        int quest, time;
        std::vector<bool> missions;
    } seeded[] = {{1, 65400, {true, true, true}},
                  {2, 83200, {true, true, false}},
                  {3, 125700, {true, false, true}},
                  {4, 0, {false, false, false}},
                  {5, 97300, {false, true, true}}};
    // The loop indexes the answer by the seed's length, so a shorter answer has to stop the test
    // here.
    ASSERT_EQ(main["progresses"].Size(), std::size(seeded));
    for (size_t i = 0; i < std::size(seeded); ++i) {
        SCOPED_TRACE("quest " + std::to_string(seeded[i].quest));
        const auto& progress = main["progresses"][rapidjson::SizeType(i)];
        EXPECT_EQ(progress["quest_id"].GetInt(), seeded[i].quest);
        EXPECT_TRUE(progress["has_cleared_normal"].GetBool());
        EXPECT_FALSE(progress["has_cleared_hard"].GetBool());
        EXPECT_EQ(progress["clear_time"]["normal"].GetInt(), seeded[i].time);
        // Comparing whole vectors checks the number of flags as well as their values.
        std::vector<bool> missions;
        for (const auto& flag : progress["stage_missions"]["normal"].GetArray()) missions.push_back(flag.GetBool());
        EXPECT_EQ(missions, seeded[i].missions);
    }
    // Nine of chapter 1's thirty normal missions; none of its three hard stages' nine; chapter 2 untouched.
    EXPECT_EQ(main["mission_complete_rate"]["normal"]["1"].GetInt(), 30);
    EXPECT_EQ(main["mission_complete_rate"]["normal"]["2"].GetInt(), 0);
    EXPECT_EQ(main["mission_complete_rate"]["hard"]["1"].GetInt(), 0);
    // Asks the server anew on each call, so the result includes clears made since the last one.
    auto opened = [this] {
        std::vector<int> sections;
        const rapidjson::Document now = Send("current_quest_state/get_all_quests", "");
        for (const auto& s : now["main"]["opened_sections"].GetArray()) sections.push_back(s.GetInt());
        return sections;
    };
    EXPECT_EQ(opened(), std::vector<int>{1});
    // The status page's progress: the quests cleared, the furthest on normal and its chapter, none on hard; the book.
    const auto expectProfile = [this](int cleared, int furthest) {
        // The ASSERT leaves only this lambda when it fails; the test itself goes on after the
        // call.
        const rapidjson::Document profile = Send("player/profile", "");
        ASSERT_TRUE(profile.IsObject());
        const auto& quests = profile["main_quest"];
        EXPECT_EQ(quests["cleared_count"].GetInt(), cleared);
        EXPECT_EQ(quests["progress"]["normal"]["section_id"].GetInt(), 1);
        EXPECT_EQ(quests["progress"]["normal"]["quest_id"].GetInt(), furthest);
        EXPECT_EQ(quests["progress"]["hard"]["section_id"].GetInt(), 0);
        EXPECT_EQ(quests["progress"]["hard"]["quest_id"].GetInt(), 0);
        // The book's seven entries, of which the ready account holds Aoi, Haru and Riku.
        EXPECT_EQ(profile["character"]["character_book"]["count"].GetInt(), 3);
        EXPECT_EQ(profile["character"]["character_book"]["all_count"].GetInt(), 7);
    };
    expectProfile(5, 5);
    // The quests are cleared in story order. Before quest 10 is played, chapter 1 must still be
    // the only open one, which shows that the last quest opens the next chapter and not an earlier
    // one.
    for (int quest = 6; quest <= 10; ++quest) {
        SCOPED_TRACE("quest " + std::to_string(quest));
        if (quest == 10) {
            EXPECT_EQ(opened(), std::vector<int>{1}) << "quest 9 cleared is not enough";
        }
        const rapidjson::Document play =
            Send("main_quest/play", "&quest_id=" + std::to_string(quest) + "&team_id=1&level=0");
        ASSERT_TRUE(play.IsObject());
        const rapidjson::Document finish = Send("main_quest/finish", Finished(play["play_log_id"].GetInt64(), 1, 1000));
        ASSERT_TRUE(finish.IsObject());
        // For quest 10 this expects 11, so the next quest is named across the chapter border.
        EXPECT_EQ(finish["next_quest_id"].GetInt(), quest + 1) << "chapter 2's first quest follows the tenth";
    }
    EXPECT_EQ(opened(), (std::vector<int>{1, 2}));
    // All ten of chapter 1's quests are now cleared and the furthest is the tenth. The furthest
    // chapter stays 1, since chapter 2 is open but nothing in it has been cleared.
    expectProfile(10, 10);
}

// A veteran has cleared every main quest but the story's last: both chapters open and quest 13 next; its first clear
// names no next quest (the client's all-clear), a second clear is no first clear.
class QuestBattleVeteran : public ::testing::Test, protected SignedInServer {
  protected:
    // The fixture is built on SignedInServer and not on QuestBattleServer, so Finished is not
    // available here and the test writes out its own finish record.
    void SetUp() override {
        ASSERT_TRUE(StartSignedIn("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", MorvaSampleServer::AccountKind::Veteran));
    }
};

TEST_F(QuestBattleVeteran, TheStorysLastQuestIsNextAndItsFirstClearEndsTheStory) {
    const rapidjson::Document state = Send("current_quest_state/get_all_quests", "");
    ASSERT_TRUE(state.IsObject());
    const auto& progresses = state["main"]["progresses"];
    // Twelve entries for thirteen quests: the last one has no progress entry until it is cleared.
    ASSERT_EQ(progresses.Size(), 12u);
    for (rapidjson::SizeType i = 0; i < progresses.Size(); ++i) {
        // The entries run in quest order without a gap: index 0 is quest 1 and index 11 is quest
        // 12.
        EXPECT_EQ(progresses[i]["quest_id"].GetInt(), int(i) + 1);
        EXPECT_TRUE(progresses[i]["has_cleared_normal"].GetBool());
    }
    std::vector<int> sections;
    for (const auto& s : state["main"]["opened_sections"].GetArray()) sections.push_back(s.GetInt());
    EXPECT_EQ(sections, (std::vector<int>{1, 2}));
    // Both rounds send the same requests, and the first round's clear is what makes the second a
    // repeat. The loop value is also the expected is_first_clear.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first clear" : "again");
        const rapidjson::Document play = Send("main_quest/play", "&quest_id=13&team_id=1&level=0");
        ASSERT_TRUE(play.IsObject()) << (play.IsString() ? play.GetString() : "");
        EXPECT_EQ(play["stage_id"].GetInt(), 1013);
        const rapidjson::Document finish =
            Send("main_quest/finish", "&result_json=%7B%22play_log_id%22%3A%22" +
                                          std::to_string(play["play_log_id"].GetInt64()) +
                                          "%22%2C%22clear%22%3A1%2C%22clear_time%22%3A60000%7D");
        ASSERT_TRUE(finish.IsObject()) << (finish.IsString() ? finish.GetString() : "");
        EXPECT_EQ(finish["is_first_clear"].GetBool(), first);
        // 0 stands for no next quest, in the repeat as well as in the first clear, while the quest
        // before stays 12.
        EXPECT_EQ(finish["next_quest_id"].GetInt(), 0);
        EXPECT_EQ(finish["prev_quest_id"].GetInt(), 12);
    }
}

TEST_F(QuestBattleServer, UnknownStagesFriendsAndPlaysAreRefused) {
    // The body is a std::string because one case is built at run time by Finished; a plain pointer
    // to that temporary text would be left dangling.
    struct Case {
        const char* path;
        std::string body;
    };
    // In order: a quest that does not exist, an unknown friend, a missing team, a main quest asked
    // for as a weekly one, a record that is an array and not an object, a play that was never
    // opened, a record without its result fields, and a continue of an unknown play.
    const Case cases[] = {
        {"main_quest/play", "&quest_id=99&team_id=1&level=0"},
        {"main_quest/play", "&quest_id=1&team_id=1&level=2&follow_friend_id=7"},
        {"main_quest/play", "&quest_id=1&level=0"},
        {"weekly_quest/play", "&quest_id=1&team_id=1&level=0"},
        {"main_quest/finish", "&result_json=%5B%5D"},
        {"main_quest/finish", Finished(999, 1, 0)},
        {"main_quest/finish", "&result_json=%7B%22play_log_id%22%3A5%7D"},
        {"limited_quest/do_continuation", "&play_log_id=999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + c.body);
        const rapidjson::Document answer = Send(c.path, c.body);
        ASSERT_TRUE(answer.IsString());
        EXPECT_STREQ(answer.GetString(), "1002");
    }
}

// The server's own table of the sample stages against the sample master data: every difficulty a main quest
// row names plays that stage, and its finish pays by that stage's row (coins by the coin coefficient, the
// first-clear reward unless the ready account had cleared it, the three stage missions).
TEST_F(QuestBattleServer, EveryMainQuestDifficultyPlaysAndPaysByItsMasterStage) {
    // The lookups below return references and pointers into this vector, so it must not change
    // once it is read.
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    // Finds a table by name. A missing one is reported with ADD_FAILURE, since ASSERT cannot be
    // used in a lambda that returns a reference, and the first table is returned so that there is
    // something to refer to.
    auto table = [&tables](const char* name) -> const SampleData::MasterTable& {
        for (const SampleData::MasterTable& candidate : tables)
            if (candidate.name == name) return candidate;
        ADD_FAILURE() << "no table " << name;
        return tables.front();
    };
    // Reads a cell by column name. Columns and row cells run in parallel, so the column's index is
    // the cell's index too. A null cell reads as an empty string.
    auto cell = [](const SampleData::MasterTable& from, const std::vector<std::optional<std::string>>& row,
                   const std::string& column) {
        for (size_t i = 0; i < from.columns.size(); ++i)
            if (from.columns[i].name == column) return row[i].value_or("");
        ADD_FAILURE() << "no column " << column;
        return std::string();
    };
    const SampleData::MasterTable& quests = table("m_main_quest");
    const SampleData::MasterTable& stages = table("m_quest_stage");
    // What the ready account cleared before (quest and level) pays no first-clear reward again.
    std::vector<std::string> cleared;
    // Has to be read before the loop plays anything, as every clear there would add to it. Entries
    // look like "1 normal", so a clear on one level says nothing about the others.
    const rapidjson::Document before = Send("current_quest_state/get_all_quests", "");
    for (const auto& progress : before["main"]["progresses"].GetArray())
        for (const char* level : {"normal", "hard", "nightmare"})
            if (progress[(std::string("has_cleared_") + level).c_str()].GetBool())
                cleared.push_back(std::to_string(progress["quest_id"].GetInt()) + " " + level);
    EXPECT_EQ(cleared.size(), 5u);
    // Counts the stages really played, so that a table giving no rows cannot pass unnoticed.
    size_t played = 0;
    for (const auto& quest : quests.rows) {
        const char* const levels[] = {"normal", "hard", "nightmare"};
        // The index is also the level sent to the server: 0 for normal, 1 for hard and 2 for
        // nightmare.
        for (int level = 0; level < 3; ++level) {
            const std::string stageId = cell(quests, quest, std::string("m_quest_stage_id_") + levels[level]);
            // An empty cell or a 0 means the quest has no stage at this difficulty.
            if (stageId.empty() || stageId == "0") continue;
            SCOPED_TRACE("quest " + cell(quests, quest, "id") + " " + levels[level] + " stage " + stageId);
            // Points to the matching row in the stage table and stays null if there is none, which
            // the ASSERT below catches before it is followed.
            const std::vector<std::optional<std::string>>* stage = nullptr;
            for (const auto& row : stages.rows)
                if (cell(stages, row, "id") == stageId) stage = &row;
            ASSERT_NE(stage, nullptr);
            const rapidjson::Document play = Send("main_quest/play", "&quest_id=" + cell(quests, quest, "id") +
                                                                         "&team_id=1&level=" + std::to_string(level));
            ASSERT_TRUE(play.IsObject()) << (play.IsString() ? play.GetString() : "");
            EXPECT_EQ(std::to_string(play["stage_id"].GetInt()), stageId);
            const rapidjson::Document finish =
                Send("main_quest/finish", Finished(play["play_log_id"].GetInt64(), 1, 1000));
            ASSERT_TRUE(finish.IsObject()) << (finish.IsString() ? finish.GetString() : "");
            EXPECT_EQ(std::to_string(finish["quest_stage_id"].GetInt()), stageId);
            // The number is turned into text because the cells are text. A coefficient of 100 pays
            // 100 coins, as quest 6 did in the earlier test, so the two texts can be compared
            // directly.
            EXPECT_EQ(std::to_string(finish["total_coin"].GetInt()), cell(stages, *stage, "coin_coefficient"))
                << "100 coins at the stage's coefficient";
            // Quest and level are matched together: "1 normal" is in the list, so quest 1 on hard
            // still counts as a first clear.
            const bool again = std::find(cleared.begin(), cleared.end(),
                                         cell(quests, quest, "id") + " " + levels[level]) != cleared.end();
            EXPECT_EQ(finish["is_first_clear"].GetBool(), !again);
            // The reward is read at index 0 next, so a wrong size has to stop the test first.
            ASSERT_EQ(finish["first_clear_rewards"].Size(), again ? 0u : 1u);
            if (!again) {
                const auto& reward = finish["first_clear_rewards"][0];
                // One side is a std::string, so this compares the text and not the pointers.
                EXPECT_EQ(reward["content_type"].GetString(), cell(stages, *stage, "first_clear_reward_content1_type"));
                EXPECT_EQ(std::to_string(reward["content_id"].GetInt()),
                          cell(stages, *stage, "first_clear_reward_content1_id"));
                EXPECT_EQ(std::to_string(reward["amount"].GetInt()),
                          cell(stages, *stage, "first_clear_reward_content1_amount"));
            }
            ASSERT_EQ(finish["stage_missions"].Size(), 3u);
            // The columns are numbered from 1 and the answer's array from 0, hence m + 1.
            for (rapidjson::SizeType m = 0; m < 3; ++m)
                EXPECT_EQ(std::to_string(finish["stage_missions"][m]["m_stage_mission_id"].GetInt()),
                          cell(stages, *stage, "m_stage_mission_id" + std::to_string(m + 1)));
            ++played;
        }
    }
    // 13 on normal, 3 on hard and 1 on nightmare make 17.
    EXPECT_GE(played, 17u) << "quests 1-13 on Normal, 1-3 on Hard and quest 1 on Nightmare at least";
    // The other quest kinds are not in the main quest table, so one stage of each is checked by
    // hand.
    EXPECT_EQ(Send("limited_quest/play", "&quest_id=30&team_id=1&level=1")["stage_id"].GetInt(), 302);
    EXPECT_EQ(Send("guerrilla_quest/play", "&quest_id=10101&team_id=1&level=0")["stage_id"].GetInt(), 201);
}

}  // namespace

namespace {
// The form value of a record text ('{', '}', '"', ':' and ',' escaped as the client's form writer does).
std::string FormValue(const std::string& text) {
    // Only the five characters a flat record needs are escaped and the rest passes unchanged, so
    // the text must not hold others with a meaning in a form, such as '&' or '%'. {"a":1} becomes
    // %7B%22a%22%3A1%7D.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '{':
                out += "%7B";
                break;
            case '}':
                out += "%7D";
                break;
            case '"':
                out += "%22";
                break;
            case ':':
                out += "%3A";
                break;
            case ',':
                out += "%2C";
                break;
            default:
                out += c;
        }
    }
    return out;
}
// Gives the SHA-256 of the text as 64 lower-case hex digits. The buffer has room for OpenSSL's
// largest digest, and length says how many bytes were really written, here 32.
std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    // The high four bits come first: byte 0x3f gives 3 and then 15, written as "3f".
    for (unsigned int i = 0; i < length; ++i) hex += std::string{kHex[digest[i] >> 4], kHex[digest[i] & 15]};
    return hex;
}
TEST_F(QuestBattleServer, AContinueTheGoldDoesNotCoverIsRefused) {
    // Six refills of 30 leave 20 of the ready account's 200 gold: ten continues of 2, then none.
    int64_t playLog = 0;
    // Each round opens a new play, and only the last one's id is kept for the continues.
    for (int i = 0; i < 6; ++i)
        playLog = Send("main_quest/play", "&quest_id=1&team_id=1&level=0&ap_product_id=6")["play_log_id"].GetInt64();
    const std::string form = "&play_log_id=" + std::to_string(playLog);
    // Each must succeed, as together they use up exactly the 20 gold left: 10 x 2.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Send("main_quest/do_continuation", form).IsObject()) << i;
    const rapidjson::Document refused = Send("main_quest/do_continuation", form);
    ASSERT_TRUE(refused.IsString());
    // Too little gold has a code of its own, different from the 1002 given for malformed or
    // unknown requests.
    EXPECT_STREQ(refused.GetString(), "5105");
    // Sent with clear 0, a failed play: the refused continue leaves the play able to finish.
    EXPECT_TRUE(Send("main_quest/finish", Finished(playLog, 0, 65000)).IsObject()) << "the play is still open";
}

// The record's integrity value, the SHA-256 of its text without it, is checked again; a wrong one is refused and
// the play stays open for the right one.
TEST_F(QuestBattleServer, AFinishWhosePlayLogDoesNotMatchItsRecordIsRefused) {
    const rapidjson::Document play = Send("main_quest/play", "&quest_id=1&team_id=1&level=0");
    ASSERT_TRUE(play.IsObject()) << (play.IsString() ? play.GetString() : "");
    const int64_t playLog = play["play_log_id"].GetInt64();
    // The digest is taken over this exact text, so the field order and the lack of spaces matter.
    const std::string record = "{\"play_log_id\":\"" + std::to_string(playLog) + "\",\"clear\":1,\"clear_time\":65000}";
    // The record without its closing brace, so that one more field can be added before the brace
    // is put back.
    const std::string rest = record.substr(0, record.size() - 1);
    const std::string wrong = rest + ",\"play_log\":\"" + std::string(64, '0') + "\"}";
    // The wrong value goes first, because an accepted finish would close the play and the refusal
    // could no longer be seen.
    EXPECT_STREQ(Send("main_quest/finish", "&result_json=" + FormValue(wrong)).GetString(), "1002");
    // The digest covers the complete record with its closing brace, not the shortened text the
    // field is added to.
    const std::string right = rest + ",\"play_log\":\"" + Sha256Hex(record) + "\"}";
    const rapidjson::Document finish = Send("main_quest/finish", "&result_json=" + FormValue(right));
    ASSERT_TRUE(finish.IsObject()) << (finish.IsString() ? finish.GetString() : "");
    EXPECT_EQ(finish["clear_time"]["time"].GetInt(), 65000);
}

}  // namespace
