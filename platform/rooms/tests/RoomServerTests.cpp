#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rooms/RoomServer.h"
#include "platform/rooms/ScriptedPeer.h"

namespace RoomKit {
namespace {

class RoomServerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.Start(0)); }

    ScriptedPeer& Join(const char* name, int maxPlayers = 4, bool expectIn = true) {
        peers_.push_back(std::make_unique<ScriptedPeer>(&server_));
        ScriptedPeer& p = *peers_.back();
        EXPECT_TRUE(p.Connect(server_.Port(), name));
        EXPECT_EQ(p.JoinRoom("test", maxPlayers), expectIn) << name;
        return p;
    }

    RoomServer server_{RoomServer::Mode::Stepped};
    std::vector<std::unique_ptr<ScriptedPeer>> peers_;
};

TEST_F(RoomServerTest, PlayersGetIdsInJoiningOrderAndTheFifthIsRefused) {
    ScriptedPeer& a = Join("a");
    ScriptedPeer& b = Join("b");
    Join("c");
    Join("d");
    ScriptedPeer& e = Join("e", 4, false);
    EXPECT_EQ(a.Client().LocalId(), 1);
    EXPECT_EQ(b.Client().LocalId(), 2);
    EXPECT_TRUE(a.Client().IsMasterClient());
    EXPECT_FALSE(b.Client().IsMasterClient());
    EXPECT_FALSE(e.Client().InRoom());
    EXPECT_EQ(server_.PlayersIn("test"), 4);
    // The earliest member saw everyone arrive, with their names.
    for (int k = 0; k < 3; ++k) ASSERT_NE(a.WaitForKind(MessageKind::PlayerJoined), nullptr);
    ASSERT_EQ(a.Client().Players().size(), 4u);
    EXPECT_EQ(a.Client().FindPlayer(4)->name, "d");
}

TEST_F(RoomServerTest, RemoteCallsReachTheirTargetsStampedWithTheSender) {
    ScriptedPeer& master = Join("master");
    ScriptedPeer& other = Join("other");
    ScriptedPeer& third = Join("third");
    // A non-master client's call to the master only.
    other.Client().SendRpc(7, "NotifyDamage", int32_t(RpcTarget::MasterClient), {Value::Int(12)});
    const Message* got = master.WaitForRpc("NotifyDamage");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->values[0].i, 2);  // sender
    EXPECT_EQ(got->values[1].i, 7);  // view
    EXPECT_EQ(got->values[3].items->at(0).i, 12);
    EXPECT_EQ(third.WaitForRpc("NotifyDamage", 50), nullptr);
    // Play goes to everyone through the server, the sender included; the resource load to the others only.
    master.Client().SendRpc(1, "ChangeStateToPlay", int32_t(RpcTarget::AllViaServer), {});
    master.Client().SendRpc(1, "ChangeStateToResourceLoad", int32_t(RpcTarget::Others), {});
    for (ScriptedPeer* p : {&master, &other, &third}) EXPECT_NE(p->WaitForRpc("ChangeStateToPlay"), nullptr);
    EXPECT_EQ(master.WaitForRpc("ChangeStateToResourceLoad", 50), nullptr);
    EXPECT_NE(other.WaitForRpc("ChangeStateToResourceLoad"), nullptr);
    EXPECT_NE(third.WaitForRpc("ChangeStateToResourceLoad"), nullptr);
    // An unknown target reaches nobody and is recorded.
    other.Client().SendRpc(1, "SpawnBoss", 3, {});
    EXPECT_EQ(master.WaitForRpc("SpawnBoss", 50), nullptr);
    ASSERT_FALSE(server_.Dropped().empty());
    EXPECT_EQ(server_.Dropped().back(), "Rpc: unknown target 3");
}

TEST_F(RoomServerTest, PropertiesAndStreamsReachTheRoomAndALeaverHandsOverTheMaster) {
    ScriptedPeer& a = Join("a");
    ScriptedPeer& b = Join("b");
    b.Client().SetProperties({{"mCharacterId", Value::Int(10001)}, {"readyToStart", Value::Bool(false)}});
    b.Client().SetProperties({{"readyToStart", Value::Bool(true)}});
    ASSERT_NE(a.WaitForKind(MessageKind::PropertiesChanged), nullptr);
    ASSERT_NE(a.WaitForKind(MessageKind::PropertiesChanged), nullptr);
    const RoomPlayer* seen = a.Client().FindPlayer(2);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->properties.Find("mCharacterId")->i, 10001);
    EXPECT_TRUE(seen->properties.Find("readyToStart")->b);

    const int32_t view = b.Client().AllocateViewId();
    EXPECT_EQ(view, 2001);
    b.Client().SendSerialize(view, {Value::Quaternion(0, 0, 0, 1), Value::Array({})});
    const Message* pass = a.WaitForKind(MessageKind::SerializeFrom);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->values[0].i, 2);
    EXPECT_EQ(pass->values[1].i, 2001);
    EXPECT_EQ(b.WaitForKind(MessageKind::SerializeFrom, 50), nullptr);

    a.Client().Close();
    const Message* left = b.WaitForKind(MessageKind::PlayerLeft);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->values[0].i, 1);
    EXPECT_TRUE(b.Client().IsMasterClient());
    EXPECT_EQ(server_.MasterOf("test"), 2);
    // A newcomer takes the next id; the earlier ones are not reused.
    EXPECT_EQ(Join("c").Client().LocalId(), 3);
}

TEST_F(RoomServerTest, AClientSendingGarbageIsDroppedAndTheRoomGoesOn) {
    ScriptedPeer& a = Join("a");
    ScriptedPeer& b = Join("b");
    // Calls before joining and room messages before connecting are refused, not relayed.
    ScriptedPeer lobby(&server_);
    ASSERT_TRUE(lobby.Connect(server_.Port(), "lobby"));
    lobby.Client().SendRpc(1, "ChangeStateToPlay", int32_t(RpcTarget::AllViaServer), {});
    EXPECT_EQ(a.WaitForRpc("ChangeStateToPlay", 50), nullptr);
    EXPECT_EQ(server_.Dropped().back(), "Rpc: outside a room");

    // b's stream turns to garbage (a frame announcing 256 MiB): the server drops b and tells the room.
    ::send(b.Client().NativeHandle(), "\x10\x00\x00\x00", 4, MSG_NOSIGNAL);
    const Message* left = a.WaitForKind(MessageKind::PlayerLeft);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->values[0].i, 2);
    EXPECT_EQ(server_.PlayersIn("test"), 1);
    EXPECT_EQ(server_.Dropped().back(), "connection dropped: bad frame length");
    // A malformed message inside a good frame is dropped alone; the sender stays.
    const std::string frame = EncodeFrame(Message{MessageKind::Rpc, {Value::Int(1)}});
    ::send(a.Client().NativeHandle(), frame.data(), frame.size(), MSG_NOSIGNAL);
    a.Pump(20);
    EXPECT_EQ(server_.Dropped().back(), "Rpc: malformed");
    EXPECT_EQ(server_.PlayersIn("test"), 1);
}

// Where a member's road ends (its connection gone, or a frame the server refused) the log says so, with the room's
// new master; each kind of dropped message is said once.
TEST_F(RoomServerTest, TheLogSaysWhoJoinedWhoLeftAndWhyAndEachKindOfDropOnce) {
    std::vector<std::string> said;
    server_.SetLog([&said](const std::string& line) { said.push_back(line); });
    ScriptedPeer& a = Join("Ren");
    ScriptedPeer& b = Join("Aoi");
    ScriptedPeer& c = Join("Kai\nplayer 9 left");  // a name cannot forge a line
    for (int k = 0; k < 3; ++k) {
        const std::string frame = EncodeFrame(Message{MessageKind::Rpc, {Value::Int(1)}});
        ::send(c.Client().NativeHandle(), frame.data(), frame.size(), MSG_NOSIGNAL);
        c.Pump(20);
    }
    a.Pump(20);  // everything read: the close is a clean end, not a reset
    a.Client().Close();
    ASSERT_NE(b.WaitForKind(MessageKind::PlayerLeft), nullptr);
    ::send(c.Client().NativeHandle(), "\x10\x00\x00\x00", 4, MSG_NOSIGNAL);
    ASSERT_NE(b.WaitForKind(MessageKind::PlayerLeft), nullptr);
    b.Pump(20);
    b.Client().Close();
    for (int k = 0; k < 10 && server_.PlayersIn("test") > 0; ++k) server_.Step(20);
    const std::vector<std::string> expected = {
        "player 1 (\"Ren\") joined the room \"test\"; master 1, 1 in it",
        "player 2 (\"Aoi\") joined the room \"test\"; master 1, 2 in it",
        "player 3 (\"Kai?player 9 left\") joined the room \"test\"; master 1, 3 in it",
        "dropped: Rpc: malformed",
        "player 1 (\"Ren\") left the room \"test\" (the peer closed the connection); master 2, 2 left in it",
        "dropped: connection dropped: bad frame length",
        "player 3 (\"Kai?player 9 left\") left the room \"test\" (a malformed frame: bad frame length); master 2, 1 "
        "left in it",
        "player 2 (\"Aoi\") left the room \"test\" (the peer closed the connection); the room is empty and gone",
    };
    EXPECT_EQ(said, expected);
    EXPECT_EQ(server_.Dropped().size(), 4u);  // every drop is kept, each kind said once
}

}  // namespace
}  // namespace RoomKit
