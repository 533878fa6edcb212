// The sample server's present box and login bonus as the client asks for them: the welcome presents
// under their tabs, receiving credits each present once, the day's login bonus counted once a day and
// added to the box, a malformed id list refused; the main job's full box of 75 presents, paged by the client, with a
// nested description, presents near and past their expiration, and 2109 for a receipt naming an expired one.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::SampleServer;
using MorvaSampleServer::SampleServerOptions;

class PresentServer : public ::testing::Test, protected SignedInServer {
  protected:
    void SetUp() override { ASSERT_TRUE(StartSignedIn("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")); }
    static std::string Ids(const rapidjson::Value& group) {
        std::string ids;
        for (const auto& present : group.GetArray())
            ids += (ids.empty() ? "" : ",") + std::to_string(present["id"].GetInt64());
        return ids;
    }
};

TEST_F(PresentServer, PresentsAreCreditedOnceAndTheLoginBonusCountsOncePerDay) {
    const rapidjson::Document bonus = Send("login_bonus/receive");
    ASSERT_TRUE(bonus.IsObject());
    EXPECT_EQ(bonus["normal_login_day"].GetInt(), 1);
    EXPECT_EQ(bonus["beginner_login_day"].GetInt(), 1);
    EXPECT_EQ(bonus["player_present_count"].GetInt(), 4);     // three welcome presents and the day's coins
    EXPECT_EQ(bonus["player"]["present_count"].GetInt(), 4);  // every player object counts the box as it is
    const int coins = bonus["player"]["coin"].GetInt();
    const int friendPoints = bonus["player"]["friend_point"].GetInt();

    const rapidjson::Document list = Send("present/get_list", "&offset=0&limit=10000");
    ASSERT_TRUE(list.IsObject());
    const auto& presents = list["presents"];
    ASSERT_EQ(presents["other"].Size(), 2u);
    ASSERT_EQ(presents["ap"].Size(), 1u);
    ASSERT_EQ(presents["friend_point"].Size(), 1u);
    const auto& first = presents["other"][0];
    for (const char* key : {"id", "player_id", "description", "description_params", "content_type", "content_id",
                            "amount", "created", "expiration"}) {
        EXPECT_TRUE(first.HasMember(key)) << key;
    }
    const std::string taken = Ids(presents["other"]) + "," + Ids(presents["friend_point"]);

    const rapidjson::Document received = Send("present/receive_bulk", "&present_ids=" + taken);
    ASSERT_TRUE(received.IsObject());
    EXPECT_EQ(received["received_ids"].Size(), 3u);
    EXPECT_EQ(received["receive_contents"].Size(), 3u);
    EXPECT_EQ(received["player"]["coin"].GetInt(), coins + 150);
    EXPECT_EQ(received["player"]["friend_point"].GetInt(), friendPoints + 50);
    EXPECT_EQ(received["player"]["present_count"].GetInt(), 1);
    // The same ids again: nothing left to receive, nothing credited twice.
    const rapidjson::Document again = Send("present/receive_bulk", "&present_ids=" + taken);
    ASSERT_TRUE(again.IsObject());
    EXPECT_EQ(again["received_ids"].Size(), 0u);
    EXPECT_EQ(again["player"]["coin"].GetInt(), coins + 150);

    // The home page's badge counts what is left in the box; the sample's event stays open.
    const rapidjson::Document home = Send("mypage/index");
    ASSERT_TRUE(home.IsObject());
    EXPECT_EQ(home["present_count"].GetInt(), 1);
    EXPECT_EQ(home["friend_stock_demand_count"].GetInt(), 0);
    ASSERT_EQ(home["opened_guerrilla_quest_event_ids"].Size(), 1u);
    EXPECT_EQ(home["opened_guerrilla_quest_event_ids"][0].GetInt(), 10101);

    const rapidjson::Document sameDay = Send("login_bonus/receive");
    EXPECT_EQ(sameDay["normal_login_day"].GetInt(), 1);
    EXPECT_EQ(sameDay["player_present_count"].GetInt(), 1);  // the AP present is left

    for (const char* bad : {"&present_ids=x", "&present_ids=1,,2", ""}) {
        const rapidjson::Document refused = Send("present/receive_bulk", bad);
        ASSERT_TRUE(refused.IsString()) << bad;
        EXPECT_STREQ(refused.GetString(), "1002") << bad;
    }
}

// As the main job starts it: the sample's full box.
class PresentServerWithFullBox : public PresentServer {
  protected:
    void SetUp() override {
        fullPresentBox_ = true;
        PresentServer::SetUp();
    }
};

TEST_F(PresentServerWithFullBox, TheBoxHolds75PresentsAndAnExpiredOneIsRefusedWith2109) {
    const rapidjson::Document list = Send("present/get_list", "&offset=0&limit=10000");
    ASSERT_TRUE(list.IsObject());
    const auto& presents = list["presents"];
    ASSERT_EQ(presents["other"].Size(), 72u);
    EXPECT_EQ(presents["ap"].Size(), 3u);
    EXPECT_EQ(presents["friend_point"].Size(), 0u);
    EXPECT_EQ(Send("mypage/index")["present_count"].GetInt(), 75);
    // Every kind the box shows, the times the cells colour and one description nesting another message.
    std::map<std::string, int> kinds;
    int soon = 0, nested = 0;
    std::string now = "2023-11-14 22:13:20", inFourDays = "2023-11-18 22:13:20", expiredId;
    for (const auto& present : presents["other"].GetArray()) {
        ++kinds[present["content_type"].GetString()];
        const std::string expiration = present["expiration"].GetString();
        if (expiration < now) expiredId = std::to_string(present["id"].GetInt64());
        soon += expiration >= now && expiration <= inFourDays;
        const auto& params = present["description_params"];
        if (params.HasMember("{event}")) {
            ++nested;
            EXPECT_STREQ(present["description"].GetString(), "present_event_reward");
            EXPECT_STREQ(params["{event}"]["key"].GetString(), "present_event_name");
            EXPECT_STREQ(params["{event}"]["params"]["round"].GetString(), "3");
        }
    }
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"character", 18}, {"coin", 18}, {"common_gold", 18}, {"item", 18}}));
    EXPECT_EQ(soon, 3);
    EXPECT_EQ(nested, 8);
    ASSERT_FALSE(expiredId.empty());
    // The first page: 50 presents taken at once, the characters among them joining the collection.
    const size_t owned = Send("item/list")["characters"].Size();
    std::string page;
    int characters = 0;
    for (rapidjson::SizeType i = 0; i < 50; ++i) {
        page += (page.empty() ? "" : ",") + std::to_string(presents["other"][i]["id"].GetInt64());
        characters += std::string(presents["other"][i]["content_type"].GetString()) == "character";
    }
    const rapidjson::Document received = Send("present/receive_bulk", "&present_ids=" + page);
    ASSERT_TRUE(received.IsObject());
    EXPECT_EQ(received["received_ids"].Size(), 50u);
    EXPECT_EQ(received["characters"].Size(), owned + characters);
    EXPECT_EQ(Send("mypage/index")["present_count"].GetInt(), 25);
    // A receipt naming the expired present takes nothing, not even the present beside it.
    const std::string beside = std::to_string(presents["other"][50]["id"].GetInt64());
    const rapidjson::Document refused = Send("present/receive_bulk", "&present_ids=" + beside + "," + expiredId);
    ASSERT_TRUE(refused.IsString());
    EXPECT_STREQ(refused.GetString(), "2109");
    EXPECT_EQ(Send("mypage/index")["present_count"].GetInt(), 25);
}

}  // namespace
