// The sample server's player routes as the client asks for them: the start-up answer with the warning
// until it is accepted, the tutorial moving a new account on (its quests and free draw) and finishing it, the option
// settings kept for the next start-up, the profile texts stored as given (also texts that look like SQL) and the name
// count, and malformed input refused.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::SampleServer;
using MorvaSampleServer::SampleServerOptions;

class PlayerServer : public ::testing::Test, protected SignedInServer {
  protected:
    void SetUp() override { ASSERT_TRUE(StartSignedIn("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb")); }
};

TEST_F(PlayerServer, StartUpShowsTheWarningUntilAcceptedAndKeepsTheSettings) {
    const rapidjson::Document first = Send("init/index", "&object_id=o&device_token=t");
    ASSERT_TRUE(first.IsObject());
    for (const char* key :
         {"player", "teams", "characters", "items", "data_link", "is_activity_notification_enabled", "message_speed",
          "is_control_position_reverse", "is_clear_character_theater", "is_heavy_atk_zoom", "is_ex_cut_in_skip",
          "invite_status", "warning", "using_exp_up_item", "landing_news_id"})
        EXPECT_TRUE(first.HasMember(key)) << key;
    EXPECT_TRUE(first["warning"]["show_popup"].GetBool());
    EXPECT_TRUE(first["warning"]["require_agreement"].GetBool());
    // In the device's language, as the client shows it unchanged (a Japanese device saw the English text).
    struct Case {
        const char* language;
        const char* requestId;
        const char* start;
    };
    for (const Case& c : {Case{"en", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaae1", "Welcome to the sample server."},
                          Case{"ja", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaae2", "サンプルサーバーへようこそ。"}}) {
        SCOPED_TRACE(c.language);
        // A request id of its own: the server answers a repeated id with its remembered answer.
        const HttpAnswer answer =
            client_->Signed("init/index", "XXX=XXX", c.requestId, {std::string("X-LANGUAGE: ") + c.language});
        rapidjson::Document document;
        document.Parse(answer.body.c_str(), answer.body.size());
        ASSERT_TRUE(document.IsObject() && document.HasMember("warning")) << answer.body;
        EXPECT_EQ(std::string(document["warning"]["message"].GetString()).rfind(c.start, 0), 0u)
            << document["warning"]["message"].GetString();
    }
    const int warningId = first["warning"]["id"].GetInt();

    EXPECT_TRUE(Send("playerWarning/accept", "&message_id=99").IsString());  // no such warning
    ASSERT_TRUE(Send("playerWarning/accept", "&message_id=" + std::to_string(warningId)).IsObject());
    ASSERT_TRUE(
        Send(
            "playerSetting/update",
            "&params=%7B%22message_speed%22%3A%222%22%2C%22is_ex_cut_in_skip%22%3A%221%22%7D")  // {"message_speed":"2",...}
            .IsObject());
    const rapidjson::Document second = Send("init/index");
    ASSERT_TRUE(second.IsObject());
    EXPECT_FALSE(second["warning"]["show_popup"].GetBool());
    EXPECT_EQ(second["message_speed"].GetInt(), 2);
    EXPECT_EQ(second["is_ex_cut_in_skip"].GetInt(), 1);

    // Settings out of range or not JSON are refused and change nothing.
    for (const char* params : {"%7B%22message_speed%22%3A%223%22%7D", "%7B%22message_speed%22%3A%5B%5D%7D", "nope"}) {
        const rapidjson::Document refused = Send("playerSetting/update", std::string("&params=") + params);
        ASSERT_TRUE(refused.IsString()) << params;
        EXPECT_STREQ(refused.GetString(), "1002");
    }
    EXPECT_EQ(Send("init/index")["message_speed"].GetInt(), 2);
}

TEST_F(PlayerServer, TheTutorialMovesANewAccountOnAndFinishesIt) {
    const rapidjson::Document start = Send("init/index");
    EXPECT_EQ(start["player"]["user_type"].GetInt(), 0);
    // The starter alone in the main team, the one the tutorial's team edit shows in its first slot.
    ASSERT_EQ(start["teams"].Size(), 1u);
    EXPECT_EQ(start["teams"][0]["is_main"].GetInt(), 1);
    ASSERT_EQ(start["teams"][0]["characters"].Size(), 1u);
    EXPECT_EQ(start["teams"][0]["characters"][0]["m_character_id"].GetInt(), 101);
    ASSERT_EQ(start["characters"].Size(), 1u);
    EXPECT_TRUE(Send("tutorial/update_teams").IsString());  // the team edit's json is needed
    const rapidjson::Document edited = Send("tutorial/update_teams", "&json=%7B%22teams%22%3A%5B%5D%7D");
    ASSERT_TRUE(edited.IsObject());
    EXPECT_EQ(edited["player"]["tutorial_status"].GetInt(), 40);
    const rapidjson::Document finished = Send("tutorial/finish");
    ASSERT_TRUE(finished.IsObject());
    EXPECT_EQ(finished["player"]["user_type"].GetInt(), 1);
    EXPECT_EQ(finished["player"]["tutorial_status"].GetInt(), 70);
    EXPECT_GT(finished["teams"].Size(), 0u);
    EXPECT_TRUE(finished.HasMember("warning"));
    EXPECT_EQ(Send("init/index")["player"]["user_type"].GetInt(), 1);
}

TEST_F(PlayerServer, TheTutorialsQuestsAndDrawMoveTheStepOn) {
    const auto finish = [this](const rapidjson::Document& play) {
        return Send("tutorial/quest_finish", "&result_json=%7B%22play_log_id%22%3A%22" +
                                                 std::to_string(play["play_log_id"].GetInt64()) +
                                                 "%22%2C%22clear%22%3A1%2C%22clear_time%22%3A5000%7D");
    };
    const auto status = [this] { return Send("init/index")["player"]["tutorial_status"].GetInt(); };
    const rapidjson::Document start = Send("init/index");
    ASSERT_TRUE(start.IsObject());
    ASSERT_EQ(start["characters"].Size(), 1u);
    EXPECT_TRUE(Send("tutorial/gacha_play").IsString());  // no draw before the first quest

    // The first quest: story 1's first stage with one character, the client's guest joining it.
    const rapidjson::Document first = Send("tutorial/quest_play");
    ASSERT_TRUE(first.IsObject());
    EXPECT_EQ(first["stage_id"].GetInt(), 1001);
    ASSERT_EQ(first["characters"].Size(), 1u);
    EXPECT_EQ(first["characters"][0]["m_character_id"].GetInt(), 101);
    EXPECT_EQ(status(), 10);
    const rapidjson::Document firstDone = finish(first);
    ASSERT_TRUE(firstDone.IsObject());
    EXPECT_TRUE(firstDone.HasMember("total_coin"));
    EXPECT_EQ(status(), 20);

    // One free draw, then the team edit.
    const rapidjson::Document drawn = Send("tutorial/gacha_play");
    ASSERT_TRUE(drawn.IsObject());
    ASSERT_EQ(drawn["characters"].Size(), 1u);
    const int drawnMaster = drawn["characters"][0]["m_character_id"].GetInt();
    EXPECT_EQ(status(), 30);
    EXPECT_TRUE(Send("tutorial/gacha_play").IsString());
    // The team edit puts the drawn character beside the starter, and the team stays so: the second quest's
    // finish answers with the player's teams, which the home page shows after it. An edit naming a character the
    // player does not have is refused and changes nothing.
    const auto edit = [](const std::string& json) {
        std::string body = "&json=";
        for (char c : json) {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", static_cast<unsigned char>(c));
            body += escaped;
        }
        return body;
    };
    const int starterId = start["characters"][0]["id"].GetInt();
    const int drawnId = drawn["characters"][0]["id"].GetInt();
    const auto team = [](int first, int second) {
        return R"({"teams":[{"id":"1","is_main":"1","team_name":null,"character_id_1":")" + std::to_string(first) +
               R"(","character_id_2":")" + std::to_string(second) + R"(","character_id_3":"null"}]})";
    };
    EXPECT_TRUE(Send("tutorial/update_teams", edit(team(starterId, 99999))).IsString());
    const rapidjson::Document edited = Send("tutorial/update_teams", edit(team(starterId, drawnId)));
    ASSERT_TRUE(edited.IsObject());
    const auto members = [](const rapidjson::Value& teams) {
        std::vector<int> ids;
        for (const auto& t : teams.GetArray())
            if (t["is_main"].GetInt() == 1)
                for (const auto& c : t["characters"].GetArray()) ids.push_back(c["id"].GetInt());
        return ids;
    };
    EXPECT_EQ(members(edited["teams"]), (std::vector<int>{starterId, drawnId}));
    ASSERT_TRUE(Send("tutorial/update_teams", "&json=%7B%22teams%22%3A%5B%5D%7D").IsObject());  // names none

    // The second quest is played by the drawn character and leads to the end.
    const rapidjson::Document second = Send("tutorial/quest_play");
    ASSERT_TRUE(second.IsObject());
    ASSERT_EQ(second["characters"].Size(), 1u);
    EXPECT_EQ(second["characters"][0]["m_character_id"].GetInt(), drawnMaster);
    EXPECT_EQ(status(), 50);
    const rapidjson::Document secondDone = finish(second);
    ASSERT_TRUE(secondDone.IsObject());
    EXPECT_EQ(members(secondDone["teams"]), (std::vector<int>{starterId, drawnId}));
    EXPECT_EQ(status(), 60);
    ASSERT_TRUE(Send("tutorial/finish").IsObject());
    EXPECT_TRUE(Send("tutorial/quest_play").IsString());  // the tutorial is over
    // After it the sample's collection is the player's, the tutorial's team no longer stored.
    const rapidjson::Document after = Send("init/index");
    ASSERT_TRUE(after.IsObject());
    EXPECT_GT(after["characters"].Size(), 2u);
    EXPECT_NE(members(after["teams"]), (std::vector<int>{starterId, drawnId}));
}

TEST_F(PlayerServer, ProfileTextsAreStoredAsGivenAndCounted) {
    const struct {
        const char* body;    // form text
        const char* stored;  // what the player record then holds; null: refused
        const char* field;
    } cases[] = {
        {"&name=Mika", "Mika", "name"},         {"&name=x%27%20OR%20%271%27%3D%271", "x' OR '1'='1", "name"},
        {"&comment=hello", "hello", "comment"}, {"&name=", nullptr, "name"},
        {"&name=a&comment=b", nullptr, "name"}, {"", nullptr, "name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const rapidjson::Document answer = Send("player/update_profile", c.body);
        if (c.stored == nullptr) {
            ASSERT_TRUE(answer.IsString());
            continue;
        }
        ASSERT_TRUE(answer.IsObject());
        EXPECT_STREQ(answer["player"][c.field].GetString(), c.stored);
    }
    EXPECT_STREQ(Send("player/count_name", "&name=x%27%20OR%20%271%27%3D%271")["count"].GetString(), "1");
    EXPECT_STREQ(Send("player/count_name", "&name=Mika")["count"].GetString(), "0");
    EXPECT_TRUE(Send("player/count_name").IsString());

    EXPECT_TRUE(Send("player/profile").HasMember("statistics"));
    EXPECT_TRUE(Send("mypage/index").HasMember("opened_guerrilla_quest_event_ids"));
    EXPECT_TRUE(Send("player/create_web_view_token").HasMember("token"));
}

}  // namespace
