// The sample server's present box and login bonus as the client asks for them: the welcome presents
// under their tabs, receiving credits each present once, the day's login bonus counted once a day and
// added to the box, a malformed id list refused.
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
    EXPECT_EQ(bonus["player_present_count"].GetInt(), 4);  // three welcome presents and the day's coins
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

}  // namespace
