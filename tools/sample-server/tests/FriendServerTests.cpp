// The sample server's friend, invitation and social-network routes as the client asks for them: the
// first list (two friends, one request received), a request allowed, refused, sent and cancelled, a
// friend removed, the search and the detail, the invitation addresses and statistics, and malformed ids
// refused.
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

class FriendServer : public ::testing::Test, protected SignedInServer {
  protected:
    void SetUp() override { ASSERT_TRUE(StartSignedIn("cccccccccccccccccccccccccccccccc")); }
    // "name:status" of each entry of the list.
    static std::string Names(const rapidjson::Value& list) {
        std::string out;
        for (const auto& f : list.GetArray())
            out += (out.empty() ? "" : ",") + std::string(f["name"].GetString()) + ":" + f["status"].GetString();
        return out;
    }
};

TEST_F(FriendServer, TheSamplePlayersAreSocialNetworkFriendsOnceTheAccountIsLinked) {
    EXPECT_EQ(Send("friend_list/get_lists")["sns_friends"]["facebook"].Size(), 0u);
    ASSERT_TRUE(Send("data_linking/link_with_facebook", "&facebook_id=fb-7").IsObject());
    rapidjson::Document lists = Send("friend_list/get_lists");
    ASSERT_TRUE(lists.IsObject());
    const rapidjson::Value& sns = lists["sns_friends"]["facebook"];
    EXPECT_EQ(Names(sns), "Mira:friend,Taro:friend,Sana:receive");
    EXPECT_STREQ(sns[0]["facebook_name"].GetString(), "Mira on the network");
    EXPECT_FALSE(lists["friend"][0].HasMember("facebook_name"));
    ASSERT_TRUE(Send("data_linking/unlink_with_facebook", "&facebook_id=fb-7").IsObject());
    EXPECT_EQ(Send("friend_list/get_lists")["sns_friends"]["facebook"].Size(), 0u);
}

TEST_F(FriendServer, RequestsMoveBetweenTheListsAndFriendsCanBeRemoved) {
    rapidjson::Document lists = Send("friend_list/get_lists");
    ASSERT_TRUE(lists.IsObject());
    EXPECT_EQ(Names(lists["friend"]), "Mira:friend,Taro:friend");
    EXPECT_EQ(Names(lists["receive_demand"]), "Sana:receive");
    EXPECT_TRUE(lists["receive_demand"][0]["is_new"].GetBool());
    EXPECT_TRUE(lists["sns_friends"]["facebook"].IsArray());
    for (const char* key : {"id", "player_id", "name", "comment", "leader_id", "level", "last_login"})
        EXPECT_TRUE(lists["friend"][0].HasMember(key)) << key;
    const std::string sanaRequest = std::to_string(lists["receive_demand"][0]["id"].GetInt64());

    // Allowed, the request becomes a friend; the detail form answers for the new friend.
    rapidjson::Document allowed =
        Send("friend_list/allow_demand", "&demand_id=" + sanaRequest + "&response_type=Detail");
    ASSERT_TRUE(allowed.IsObject());
    EXPECT_STREQ(allowed["friend"]["status"].GetString(), "friend");
    EXPECT_TRUE(allowed["team"].IsObject());
    EXPECT_TRUE(allowed["profile"]["statistics"].IsObject());
    EXPECT_TRUE(Send("friend_list/allow_demand", "&demand_id=" + sanaRequest + "&response_type=ListAll").IsString());

    rapidjson::Document removed = Send("friend_list/remove_friend", "&friend_id=900002&response_type=ListAll");
    ASSERT_TRUE(removed.IsObject());
    EXPECT_EQ(Names(removed["friend"]), "Mira:friend,Sana:friend");
    EXPECT_TRUE(Send("friend_list/remove_friend", "&friend_id=900002&response_type=ListAll").IsString());

    // Taro can be found again and asked; the request can be cancelled.
    rapidjson::Document found = Send("friend_list/friend_search", "&type=Name&param=Taro");
    ASSERT_EQ(found["search_result"].Size(), 1u);
    EXPECT_STREQ(found["search_result"][0]["status"].GetString(), "none");
    rapidjson::Document sent = Send("friend_list/send_demand", "&player_id=900002&response_type=ListAll");
    ASSERT_TRUE(sent.IsObject());
    EXPECT_EQ(Names(sent["send_demand"]), "Taro:send");
    EXPECT_GT(sent["demand_result_id"].GetInt64(), 0);
    EXPECT_TRUE(Send("friend_list/send_demand", "&player_id=900002&response_type=ListAll").IsString());  // again
    rapidjson::Document cancelled =
        Send("friend_list/cancel_demand",
             "&demand_id=" + std::to_string(sent["demand_result_id"].GetInt64()) + "&response_type=FriendList");
    ASSERT_TRUE(cancelled.IsObject());
    EXPECT_EQ(cancelled["send_demand"].Size(), 0u);

    rapidjson::Document detail = Send("friend_list/detail", "&friend_id=900001");
    ASSERT_TRUE(detail.IsObject());
    EXPECT_STREQ(detail["friend"]["name"].GetString(), "Mira");
    EXPECT_TRUE(detail["friend"].HasMember("demand_id"));

    // Ids that are no ids, or name nobody, are refused.
    for (const char* body : {"&demand_id=x", "&demand_id=", "&demand_id=-1", "&demand_id=99999"})
        EXPECT_TRUE(Send("friend_list/refuse_demand", body).IsString()) << body;
    EXPECT_TRUE(Send("friend_list/detail", "&friend_id=123456789").IsString());
    EXPECT_TRUE(Send("friend_list/friend_search", "&type=Everything").IsString());
    EXPECT_EQ(Send("friend_list/refuse_all_receive_demand")["receive_demand"].Size(), 0u);
}

// Another stored account's detail shows what its own profile and teams show (its logins, coins and experience, its
// main team), not a new player's.
TEST_F(FriendServer, AStoredAccountsDetailShowsItsOwnProfileAndMainTeam) {
    SampleClient other(server_, PublicKeyIn(options_));
    ASSERT_TRUE(other.Register("dddddddddddddddddddddddddddddddd").Header("X-ERROR-CODE").empty());
    other.Login();
    ASSERT_TRUE(other.lastLoginError.empty()) << other.lastLoginError;
    int requests = 0;
    auto sendAsOther = [&](const std::string& path) {
        char id[33];
        std::snprintf(id, sizeof(id), "%032x", 0x10000 + ++requests);
        rapidjson::Document document;
        document.Parse(other.Signed(path, "XXX=XXX", id).body.c_str());
        return document;
    };
    const rapidjson::Document own = sendAsOther("player/profile");
    const rapidjson::Document teams = sendAsOther("team/get_all");
    ASSERT_TRUE(own.IsObject() && teams.IsObject());
    EXPECT_GE(own["statistics"]["total_login_count"].GetInt64(), 1);

    const rapidjson::Document detail = Send("friend_list/detail", "&friend_id=" + other.userId);
    ASSERT_TRUE(detail.IsObject()) << (detail.IsString() ? detail.GetString() : "");
    // The own answer carries the answers' common members beside the profile's.
    for (const auto& member : detail["profile"].GetObject()) {
        const char* name = member.name.GetString();
        ASSERT_TRUE(own.HasMember(name)) << name;
        EXPECT_TRUE(member.value == own[name]) << name;
    }
    const rapidjson::Value* main = nullptr;
    for (const auto& team : teams["teams"].GetArray())
        if (main == nullptr && team["is_main"].GetInt() == 1) main = &team;
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(detail["team"] == *main) << "the detail's team is not the account's main team";
}

TEST_F(FriendServer, InvitationAddressesNameTheSampleMessagesAndTheFriendUpdateIsRead) {
    rapidjson::Document uri = Send("invite/create_url");
    ASSERT_TRUE(uri.IsObject());
    for (const char* channel : {"facebook", "twitter", "line", "email", "other"})
        EXPECT_TRUE(uri["invitation_url"][channel].IsString()) << channel;
    for (const char* channel : {"twitter", "line", "email"})
        EXPECT_TRUE(uri["invitation_messages"][channel].IsInt()) << channel;
    rapidjson::Document info = Send("invite/get_info");
    EXPECT_EQ(info["campaign"].GetInt(), 1);
    EXPECT_TRUE(Send("facebook/update_facebook_friends", "&friends_info=%7B%22data%22%3A%5B%5D%7D").IsObject());
    EXPECT_TRUE(Send("facebook/update_facebook_friends", "&friends_info=nope").IsString());
}

}  // namespace
