// The large account as the client reads it: its lists at their lengths (300 characters, 300 items and soul pieces,
// 100 presents, 50 friends, 150 lines in the first chat room), its links as the link rules allow them, and its
// friends shown with names and their details.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <set>
#include <string>

#include "tools/sample-server/LargeAccount.h"
#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/chat/ChatHub.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;

// Signs in the large account before each test and checks the parsed answers against fixed counts
// and against each other. One test counts the lists, one indexes the characters by id and follows
// every link from base to child and back, and one takes a friend from the list and asks for its
// detail. The tests only send read requests, apart from the chat, whose configuration is read
// straight from the server object.
class LargeAccountServer : public ::testing::Test, protected SignedInServer {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test reads answers without a
    // sign-in.
    void SetUp() override {
        ASSERT_TRUE(StartSignedIn("dddddddddddddddddddddddddddddddd", MorvaSampleServer::AccountKind::Large));
    }
};

TEST_F(LargeAccountServer, EveryListHasItsLength) {
    const rapidjson::Document characters = Send("character/get_all");
    ASSERT_TRUE(characters.IsObject() && characters.HasMember("characters"));
    EXPECT_EQ(characters["characters"].Size(), 300u);

    EXPECT_EQ(Send("item/list")["characters"].Size(), 300u);

    const rapidjson::Document presents = Send("present/get_list");
    ASSERT_TRUE(presents.IsObject() && presents.HasMember("presents"));
    // The presents come as an object of arrays, one per group, so the box's total is the sum of
    // the group sizes.
    size_t held = 0;
    for (const auto& group : presents["presents"].GetObject()) held += group.value.Size();
    EXPECT_EQ(held, 100u);

    const rapidjson::Document friends = Send("friend_list/get_lists");
    ASSERT_TRUE(friends.IsObject() && friends.HasMember("friend"));
    EXPECT_EQ(friends["friend"].Size(), 50u);
    EXPECT_EQ(friends["receive_demand"].Size(), 1u);
    // The set drops repeated names, so it reaches 50 only if all fifty differ.
    std::set<std::string> names;
    for (const auto& f : friends["friend"].GetArray()) {
        EXPECT_GT(f["name"].GetStringLength(), 0u);
        names.insert(f["name"].GetString());
    }
    EXPECT_EQ(names.size(), 50u) << "friends share names";

    const rapidjson::Document start = Send("init/index");
    ASSERT_TRUE(start.IsObject() && start.HasMember("player") && start.HasMember("items"));
    // The player's limits have to cover what the account holds, hence at least and not equal.
    EXPECT_GE(start["player"]["max_character"].GetInt(), 300);
    EXPECT_GE(start["player"]["friend_max"].GetInt(), 50);
    EXPECT_EQ(start["characters"].Size(), 300u);
    int total = 0;
    // An insert gives false for an id already seen. Two rows of 10 and 20 under one id would still
    // add 30 to the total, but the second insert would fail the check.
    std::set<int> rows;
    for (const auto& item : start["items"].GetArray()) {
        total += item["amount"].GetInt();
        EXPECT_TRUE(rows.insert(item["m_item_id"].GetInt()).second)
            << "a second stack of " << item["m_item_id"].GetInt();
    }
    EXPECT_EQ(total, 300);

    const MorvaSampleServer::ChatConfig& chat = server_.Chat();
    // front() needs a room to exist, so an empty list has to stop the test here.
    ASSERT_FALSE(chat.rooms.empty());
    EXPECT_EQ(chat.rooms.front().history.size(), 150u);
    EXPECT_GE(chat.historyLimit, 150u);
}

// A child is held by one base, is no base itself and in no team, as character_link/apply_link requires.
TEST_F(LargeAccountServer, LinksAreOnesTheLinkRulesAllow) {
    const rapidjson::Document answer = Send("character/get_all");
    ASSERT_TRUE(answer.IsObject());
    // The pointers lead into the answer, which has to stay alive and unchanged as long as the map
    // is used.
    std::map<int, const rapidjson::Value*> byId;
    for (const auto& c : answer["characters"].GetArray()) byId[c["id"].GetInt()] = &c;
    int bases = 0;
    for (const auto& [id, c] : byId) {
        const rapidjson::Value& children = (*c)["character_link"]["linked_character_info"];
        if (children.Size() == 0) continue;
        ++bases;
        // Size() is unsigned, so the slot count is cast to the same type for the comparison.
        EXPECT_LE(children.Size(), static_cast<rapidjson::SizeType>((*c)["link_slot_count"].GetInt())) << id;
        for (const auto& child : children.GetArray()) {
            const int childId = child["id"].GetInt();
            // This has to stop the test before byId[childId], which would insert a null pointer
            // for an unknown id and then follow it.
            ASSERT_TRUE(byId.count(childId)) << id << " links a character it lacks: " << childId;
            const rapidjson::Value& held = *byId[childId];
            // A child stores one base id. If bases 1 and 2 both listed it, the check would fail
            // for one of them.
            EXPECT_EQ(held["linked_character_id"].GetInt(), id);
            EXPECT_FALSE(held["is_in_team"].GetBool()) << childId;
            EXPECT_EQ(held["character_link"]["linked_character_info"].Size(), 0u) << childId;
        }
    }
    // Without a lower bound the loop would also pass for an account with no links at all.
    EXPECT_GT(bases, 90);
}

TEST_F(LargeAccountServer, ACrowdFriendHasADetail) {
    const rapidjson::Document friends = Send("friend_list/get_lists");
    ASSERT_TRUE(friends.IsObject());
    // A reference into the friends answer, compared with the detail further down, so that document
    // has to outlive it.
    const rapidjson::Value& last = friends["friend"][friends["friend"].Size() - 1];
    const std::string id = std::to_string(last["player_id"].GetInt64());
    const rapidjson::Document detail = Send("friend_list/detail", "&friend_id=" + id);
    ASSERT_TRUE(detail.IsObject()) << (detail.IsString() ? detail.GetString() : "");
    EXPECT_STREQ(detail["friend"]["name"].GetString(), last["name"].GetString());
    EXPECT_STREQ(detail["friend"]["status"].GetString(), "friend");
}

}  // namespace
