// The rooms kit against the room server, with a scripted peer as the other client: connecting with the
// bundle's settings and the scene callbacks, the room's players and their properties, remote calls by
// method name in both directions with their targets, and serialization passes of owned and remote views.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/ScriptedPeer.h"
#include "platform/rooms/kit/PhotonKit.h"
#include "platform/rooms/kit/PhotonKitClasses.h"
#include "platform/rooms/kit/PhotonTransformKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/EngineFrames.h"
#include "testsupport/ScriptingSetup.h"

namespace photonkittest {
namespace {

using MorvaEngine::GameObject;
using RoomKit::MessageKind;
using RoomKit::Value;

// The scene's callbacks as the co-op controller takes them: join the room once the lobby is joined.
class RoomProbe : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("PhotonKitTests", RoomProbe, MorvaEngine::MonoBehaviour)
  public:
    void OnConnectedToPhoton() { events.push_back("connected"); }
    // Joining from inside the callback is what lets ConnectAndJoin get into the room with nothing
    // more than a connect call and frames.
    void OnJoinedLobby() {
        events.push_back("lobby");
        auto* options = managed::New<RoomOptions>();
        options->maxPlayers = 4;
        PhotonNetwork::JoinOrCreateRoom(System::String::New("test"), options, TypedLobby::get_Default());
    }
    void OnJoinedRoom() { events.push_back("room"); }
    void OnPhotonPlayerConnected(PhotonPlayer* player) {
        events.push_back("player " + std::to_string(player->get_ID()));
    }
    // Kept in order of arrival, since the first test checks the sequence as well as the set of
    // callbacks.
    std::vector<std::string> events;
};
MORVA_BIND(RoomProbe) {
    MORVA_METHOD(OnConnectedToPhoton);
    MORVA_METHOD(OnJoinedLobby);
    MORVA_METHOD(OnJoinedRoom);
    MORVA_METHOD(OnPhotonPlayerConnected);
}

// A character's network side: remote calls and a serialization pass of a rotation and a command array.
class Cmd : public System::Object {
    MORVA_CLASS("PhotonKitTests", Cmd, System::Object)
  public:
    uint8_t type = 0;
    float x = 0;
};
// An element of the command array travels as the five bytes of SerializeCmd, registered under code
// 67 in the fixture's SetUp.
MORVA_BIND(Cmd) {
    MORVA_FIELD(type);
    MORVA_FIELD(x);
}

// Records what reaches it so that tests can compare whole lists: a call run twice or a pass read
// twice shows up as an extra entry. LeaveBattle is the one method that also acts on the
// connection.
class ViewProbe : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("PhotonKitTests", ViewProbe, MorvaEngine::MonoBehaviour)
  public:
    void NotifyDamage(int32_t damage) { damages.push_back(damage); }
    // Stored as "player:view", with -1 for a null player, so player 2 and view 2001 give "2:2001".
    void SetupOtherPlayablePhotonView(PhotonPlayer* player, int32_t viewId) {
        bound.push_back(std::to_string(player ? player->get_ID() : -1) + ":" + std::to_string(viewId));
    }
    // The info is not among the caller's arguments: tests send this call with an empty list and
    // still expect the sender's id here.
    void ChangeStateToPlay(PhotonMessageInfo* info) { plays.push_back(info->sender ? info->sender->get_ID() : -1); }
    // Disconnects while the remote call that invoked it is still being carried out. The count goes
    // up afterwards, so it also shows that control came back from Disconnect.
    void LeaveBattle() {
        PhotonNetwork::Disconnect();
        ++leavings;
    }
    // Writes a rotation and then an array, and reads them in the same order. Both items are taken
    // before either is checked, so a wrong first item does not shift the second.
    void OnPhotonSerializeView(PhotonStream* stream, PhotonMessageInfo*) {
        if (stream->get_isWriting()) {
            stream->SendNext(managed::Box(MorvaEngine::Quaternion{0, 0.5f, 0, 1}));
            auto* cmds = managed::Array<Cmd*>::New(2);
            // Gives the records {type 1, x 0} and {type 2, x 1.5}; the test of the passes compares
            // the bytes of the second, so these numbers and that test change together.
            for (int32_t i = 0; i < 2; ++i) {
                (*cmds)[i] = managed::New<Cmd>();
                (*cmds)[i]->type = uint8_t(i + 1);
                (*cmds)[i]->x = 1.5f * float(i);
            }
            stream->SendNext(cmds);
            return;
        }
        System::Object* rotation = stream->ReceiveNext();
        System::Object* commands = stream->ReceiveNext();
        if (rotation && managed::GetObjectClass(rotation) == managed::ClassOf<MorvaEngine::Quaternion>())
            readW.push_back(managed::Unbox<MorvaEngine::Quaternion>(rotation).w);
        if (commands && managed::GetObjectClass(commands) == managed::ClassOf<managed::Array<Cmd*>>()) {
            auto* cmds = static_cast<managed::Array<Cmd*>*>(commands);
            for (int32_t i = 0; i < cmds->Length(); ++i) readTypes.push_back((*cmds)[i]->type);
        }
    }
    std::vector<int32_t> damages, plays, readTypes;
    std::vector<float> readW;
    std::vector<std::string> bound;
    int leavings = 0;
};
MORVA_BIND(ViewProbe) {
    MORVA_METHOD(LeaveBattle);
    MORVA_METHOD(NotifyDamage);
    MORVA_METHOD(SetupOtherPlayablePhotonView);
    MORVA_METHOD(ChangeStateToPlay);
    MORVA_METHOD(OnPhotonSerializeView);
}

// Puts the kit's classes and this file's probes into the same game image. It is handed over as a
// function pointer, so the registration runs as part of starting the scripting world.
void RegisterKitWorld() {
    PhotonKitClasses::Register(managed::GetGameImage());
    managed::ClassList<RoomProbe, Cmd, ViewProbe>::Register(managed::GetGameImage());
}

// The scripting world is started once, before the first test, and shared by all of them. Static
// kit state therefore outlives a single test.
class KitWorld : public ::testing::Environment {
  public:
    void SetUp() override {
        testsupport::ScriptingSetup setup;
        setup.managerClassIDs = true;
        setup.registerGameClasses = &RegisterKitWorld;
        testsupport::StartScriptingWorld(setup);
    }
};
// Creating this global registers the environment before main runs the tests. The framework takes
// ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_world = ::testing::AddGlobalTestEnvironment(new KitWorld);

// Five bytes: the type and x as a big-endian float.
managed::Array<uint8_t>* SerializeCmd(System::Object* o) {
    auto* c = static_cast<Cmd*>(o);
    auto* bytes = managed::Array<uint8_t>::New(5);
    (*bytes)[0] = c->type;
    // Starts behind the type byte; Serialize moves the offset on by the four bytes of the float.
    // Type 2 with x 1.5 becomes 02 3f c0 00 00.
    int32_t at = 1;
    Protocol::Serialize(c->x, bytes, &at);
    return bytes;
}
System::Object* DeserializeCmd(managed::Array<uint8_t>* bytes) {
    auto* c = managed::New<Cmd>();
    // A short record yields a default Cmd instead of an exception. The check also guarantees the
    // type byte and the four bytes read from offset 1.
    if (bytes->Length() < 5) return c;
    c->type = (*bytes)[0];
    int32_t at = 1;
    Protocol::Deserialize(&c->x, bytes, &at);
    return c;
}

// Gives each test its own server, frame loop and scene object, while PhotonNetwork itself is
// static and shared. TearDown leaves the room, but the local player's properties may carry over,
// so tests must not assume that they start empty.
class PhotonKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Port 0 asks the system for a free port, which is why the settings take the number from
        // Port() after the start.
        ASSERT_TRUE(server_.Start(0));
        ios::DeploymentSettings settings;
        settings.SetString("roomHost", "127.0.0.1");
        settings.SetInteger("roomPort", server_.Port());
        ios::SetMainDeploymentSettings(settings);
        frames_.Start();
        // The type registration lasts for the whole process while SetUp runs for each test, so a
        // static flag keeps it to one time. Code 67 is the one the tests use in their custom
        // arrays.
        static bool registered = false;
        if (!registered) {
            registered = PhotonPeer::RegisterType(managed::TypeOf<Cmd>(), 67,
                                                  managed::NewDelegate<SerializeMethod>(&SerializeCmd),
                                                  managed::NewDelegate<DeserializeMethod>(&DeserializeCmd));
            ASSERT_TRUE(registered);
        }
        // The starting count for TearDown, which expects no further errors or exceptions. This
        // makes unexpected log output fail a test that has no check of its own for it.
        errors_ = GetLogMessageCount(LogType::Error) + GetLogMessageCount(LogType::Exception);
        scene_ = managed::New<GameObject>(System::String::New("Controller"));
        probe_ = scene_->AddComponent<RoomProbe>();
    }
    void TearDown() override {
        // Comes before the comparison so that errors logged while leaving count as well. After the
        // test that calls LeaveBattle the kit is already disconnected at this point.
        PhotonNetwork::Disconnect();
        EXPECT_EQ(GetLogMessageCount(LogType::Error) + GetLogMessageCount(LogType::Exception), errors_);
        MorvaEngine::Object::DestroyImmediate(scene_);
        // A test may have destroyed its object already, so dead ones are skipped.
        for (GameObject* go : made_)
            if (managed::IsAlive(go)) MorvaEngine::Object::DestroyImmediate(go);
        frames_.Stop();
        ios::SetMainDeploymentSettings({});
    }
    // Frames (each servicing the kit) until `done` holds; false after two seconds.
    bool RunUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The condition is tested before the deadline, so a result from the last frame still
        // counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            frames_.Frame(0.02);
            // The frame advances engine time by 0.02 seconds, but the server and the peer need
            // real time to answer. Without the pause the loop would spin through frames while
            // waiting for them.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void ConnectAndJoin() {
        // Set before connecting, because the guest is expected to see this name once it joins.
        PhotonNetwork::get_player()->set_name(System::String::New("host"));
        ASSERT_TRUE(PhotonNetwork::ConnectUsingSettings(System::String::New("v0.0")));
        // The join itself happens in RoomProbe::OnJoinedLobby; here frames just run until it has
        // taken effect.
        ASSERT_TRUE(RunUntil([&] { return PhotonNetwork::get_inRoom(); }));
    }
    // This kit in the room "test" as "host", and `peer` beside it as "guest".
    void JoinWithGuest(RoomKit::ScriptedPeer& peer) {
        // The kit joins first, which makes it player 1 and the master, and the guest player 2; the
        // tests rely on these numbers. A failed ASSERT leaves just the helper it is in, so the
        // wrapper is needed to stop here too.
        ASSERT_NO_FATAL_FAILURE(ConnectAndJoin());
        ASSERT_TRUE(peer.Connect(server_.Port(), "guest"));
        ASSERT_TRUE(peer.JoinRoom("test", 4));
    }
    // The id settles whose view it is: in these tests 1001 belongs to player 1 and 2001 to player
    // 2. The probe sits on the same object to take remote calls and is also listed as observed, so
    // that it takes part in the passes.
    PhotonView* MakeView(int32_t id, ViewProbe** probe) {
        auto* go = managed::New<GameObject>(System::String::New("Character"));
        made_.push_back(go);
        *probe = go->AddComponent<ViewProbe>();
        auto* view = go->AddComponent<PhotonView>();
        view->set_viewID(id);
        view->synchronization = ViewSynchronization::Unreliable;
        view->ObservedComponents->Add(*probe);
        return view;
    }

    RoomKit::RoomServer server_{RoomKit::RoomServer::Mode::Threaded};
    testsupport::EngineFrames frames_;
    GameObject* scene_ = nullptr;
    RoomProbe* probe_ = nullptr;
    std::vector<GameObject*> made_;
    uint64_t errors_ = 0;
};

TEST_F(PhotonKitTest, ConnectingJoinsTheLobbyThenTheRoomAndPublishesTheProperties) {
    ConnectAndJoin();
    EXPECT_EQ(probe_->events, (std::vector<std::string>{"connected", "lobby", "room"}));
    PhotonPlayer* me = PhotonNetwork::get_player();
    EXPECT_EQ(me->get_ID(), 1);
    EXPECT_TRUE(me->get_isLocal());
    EXPECT_TRUE(PhotonNetwork::get_isMasterClient());
    auto* props = managed::New<System::Collections::Hashtable>();
    props->set_Item(System::String::New("mCharacterId"), managed::Box(int32_t(10001)));
    props->set_Item(System::String::New("readyToStart"), managed::Box(false));
    // Sent before the guest connects, so the guest has to learn of them from the room's state when
    // it joins.
    me->SetCustomProperties(props);

    RoomKit::ScriptedPeer peer;
    ASSERT_TRUE(peer.Connect(server_.Port(), "guest"));
    ASSERT_TRUE(peer.JoinRoom("test", 4));
    const RoomKit::RoomPlayer* host = peer.Client().FindPlayer(1);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->name, "host");
    EXPECT_EQ(host->properties.Find("mCharacterId")->i, 10001);
    peer.Client().SetProperties({{"mCharacterId", Value::Int(10002)}});
    // The guest's arrival and its property change are separate steps, so the wait covers both.
    // Checking the length alone could go on before the property is there.
    ASSERT_TRUE(RunUntil([&] {
        auto* others = PhotonNetwork::get_otherPlayers();
        return others->Length() == 1 && (*others)[0]->get_customProperties()->get_Count() == 1;
    }));
    EXPECT_EQ(probe_->events.back(), "player 2");
    PhotonPlayer* guest = (*PhotonNetwork::get_otherPlayers())[0];
    EXPECT_EQ(guest->get_name()->ToUTF8(), "guest");
    EXPECT_FALSE(guest->get_isMasterClient());
    EXPECT_EQ(managed::Unbox<int32_t>(guest->get_customProperties()->get_Item(System::String::New("mCharacterId"))),
              10002);
    EXPECT_EQ(PhotonNetwork::get_playerList()->Length(), 2);
    // The test of the passes expects 1001 from its first allocation too, so an id given out in one
    // connection must not stay taken in the next.
    EXPECT_EQ(PhotonNetwork::AllocateViewID(), 1001);
}

TEST_F(PhotonKitTest, RemoteCallsReachTheViewsBehavioursAndMisfitArgumentsAreDropped) {
    RoomKit::ScriptedPeer peer;
    ASSERT_NO_FATAL_FAILURE(JoinWithGuest(peer));
    ViewProbe* probe = nullptr;
    PhotonView* view = MakeView(1, &probe);
    ASSERT_TRUE(RunUntil([&] { return PhotonNetwork::get_otherPlayers()->Length() == 1; }));

    peer.Client().SendRpc(1, "NotifyDamage", int32_t(PhotonTargets::MasterClient), {Value::Int(7)});
    // A text where NotifyDamage takes an int: the call has to be dropped without an error in the
    // log, since TearDown would notice one.
    peer.Client().SendRpc(1, "NotifyDamage", int32_t(PhotonTargets::MasterClient), {Value::String("x")});
    peer.Client().SendRpc(1, "SetupOtherPlayablePhotonView", int32_t(PhotonTargets::Others),
                          {Value::PlayerRef(2), Value::Int(2001)});
    peer.Client().SendRpc(1, "ChangeStateToPlay", int32_t(PhotonTargets::AllViaServer), {});
    // The call sent last serves as the marker. Once it has run, the earlier ones have been dealt
    // with, so a damage list of just 7 shows that the text was dropped and not merely late.
    ASSERT_TRUE(RunUntil([&] { return !probe->plays.empty(); }));
    EXPECT_EQ(probe->damages, std::vector<int32_t>{7});
    EXPECT_EQ(probe->bound, std::vector<std::string>{"2:2001"});
    EXPECT_EQ(probe->plays, std::vector<int32_t>{2});  // the trailing message info carries the sender

    // From the kit: through the server to everyone, the caller included, once each.
    auto* args = managed::Array<System::Object*>::New(0);
    view->RPC(System::String::New("ChangeStateToPlay"), PhotonTargets::AllViaServer, args);
    ASSERT_NE(peer.WaitForRpc("ChangeStateToPlay"), nullptr);
    // The first entry came from the guest's call and the second is this client's own, back from
    // the server with sender 1.
    ASSERT_TRUE(RunUntil([&] { return probe->plays.size() == 2; }));
    EXPECT_EQ(probe->plays.back(), 1);
    // To the master, when this client is the master: here at once, nothing sent.
    auto* damage = managed::Array<System::Object*>::New(1);
    (*damage)[0] = managed::Box(int32_t(3));
    view->RPC(System::String::New("NotifyDamage"), PhotonTargets::MasterClient, damage);
    // Checked with no frame in between, which shows that the method ran before RPC returned.
    EXPECT_EQ(probe->damages, (std::vector<int32_t>{7, 3}));
    EXPECT_EQ(peer.WaitForRpc("NotifyDamage", 100), nullptr);
    // Further frames give a second delivery the chance to appear; the play count must stay at 2.
    for (int i = 0; i < 5; ++i) frames_.Frame(0.02);
    EXPECT_EQ(probe->plays.size(), 2u);
    // A call to everyone whose method, run here first, disconnects: run once, nothing left to send it with.
    view->RPC(System::String::New("LeaveBattle"), PhotonTargets::All, managed::Array<System::Object*>::New(0));
    EXPECT_EQ(probe->leavings, 1);
    EXPECT_FALSE(PhotonNetwork::get_connected());
}

TEST_F(PhotonKitTest, OwnedViewsWriteTheirPassesAndRemoteOnesReadThem) {
    RoomKit::ScriptedPeer peer;
    ASSERT_NO_FATAL_FAILURE(JoinWithGuest(peer));
    ViewProbe* mine = nullptr;
    ViewProbe* theirs = nullptr;
    MakeView(PhotonNetwork::AllocateViewID(), &mine);
    PhotonView* remote = MakeView(2001, &theirs);
    EXPECT_FALSE(remote->get_isMine());

    const RoomKit::Message* pass = nullptr;
    // A timeout of 0 makes this a poll. A blocking wait would hold up the frames that write the
    // pass it is waiting for.
    ASSERT_TRUE(RunUntil([&] { return (pass = peer.WaitForKind(MessageKind::SerializeFrom, 0)) != nullptr; }));
    // Value 1 is the view's id and value 2 holds the items the component sent, in the order of its
    // SendNext calls.
    ASSERT_EQ(pass->values[1].i, 1001);
    const auto& values = *pass->values[2].items;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(values[0] == Value::Quaternion(0, 0.5f, 0, 1));
    ASSERT_EQ(values[1].type, RoomKit::ValueType::CustomArray);
    EXPECT_EQ(values[1].code, 67);
    const auto records = values[1].Elements();
    ASSERT_EQ(records.size(), 2u);
    // The length is given explicitly because the record contains zero bytes, which would otherwise
    // end the text early.
    EXPECT_EQ(*++records.begin(), std::string_view("\x02\x3f\xc0\x00\x00", 5));  // type 2, x 1.5
    // The owner's component writes its passes and must not get them back to read.
    EXPECT_TRUE(mine->readTypes.empty());

    // The peer's pass for its own view: read by the component the view observes, in order.
    peer.Client().SendSerialize(
        2001, {Value::Quaternion(0, 0, 0, 0.25f), Value::CustomArray(67, {std::string("\x05\0\0\0\0", 5)})});
    ASSERT_TRUE(RunUntil([&] { return !theirs->readTypes.empty(); }));
    EXPECT_EQ(theirs->readTypes, std::vector<int32_t>{5});
    // 0.25 has an exact binary form, so the floats can be compared for equality.
    EXPECT_EQ(theirs->readW, std::vector<float>{0.25f});
    // A pass for a view nobody bound here is dropped.
    peer.Client().SendSerialize(3001, {Value::Bool(true)});
    // There is no check here because TearDown's error count does the work: an error logged for the
    // unknown view fails the test.
    for (int i = 0; i < 5; ++i) frames_.Frame(0.02);
}

// A value the kit cannot carry is refused while its frame is written: the call or change is not sent, nothing runs
// or changes here, and what the peer reads next is the next whole frame.
TEST_F(PhotonKitTest, AValueTheKitCannotCarryStopsItsSendAndLeavesTheStreamWhole) {
    RoomKit::ScriptedPeer peer;
    ASSERT_NO_FATAL_FAILURE(JoinWithGuest(peer));
    ViewProbe* probe = nullptr;
    PhotonView* view = MakeView(1, &probe);
    ASSERT_TRUE(RunUntil([&] { return PhotonNetwork::get_otherPlayers()->Length() == 1; }));

    auto* intKeys = managed::New<System::Collections::Hashtable>();
    intKeys->set_Item(managed::Box(int32_t(1)), managed::Box(int32_t(2)));
    System::Object* deep = managed::Box(int32_t(0));
    // Wraps the number in one array more than the depth limit, the smallest nesting that has to be
    // refused.
    for (int k = 0; k < RoomKit::kMaxValueDepth + 1; ++k) {
        auto* outer = managed::Array<System::Object*>::New(1);
        (*outer)[0] = deep;
        deep = outer;
    }
    // The local player's properties as earlier tests left them.
    auto* mine = PhotonNetwork::get_player()->get_customProperties();
    // The player's table outlives a test, so its state is noted now and compared later instead of
    // being assumed empty.
    const int32_t kept = mine->get_Count();
    const bool hadRefused = mine->ContainsKey(System::String::New("refused"));
    struct Case {
        const char* name;
        System::Object* value;
    } cases[] = {
        {"a value of a type the kit does not carry", managed::Box(1.5)},
        {"a table with a key other than a text", intKeys},
        {"arrays nested past the limit", deep},
    };
    for (const Case& c : cases) {
        auto* args = managed::Array<System::Object*>::New(2);
        (*args)[0] = managed::Box(int32_t(5));  // written before the refused one
        (*args)[1] = c.value;
        EXPECT_THROW(view->RPC(System::String::New("NotifyDamage"), PhotonTargets::All, args),
                     managed::ManagedException)
            << c.name;
        auto* change = managed::New<System::Collections::Hashtable>();
        // A valid entry next to the refused one: the change has to be refused as a whole, so this
        // entry must not get through alone either.
        change->set_Item(System::String::New("mCharacterId"), managed::Box(int32_t(10001)));
        change->set_Item(System::String::New("refused"), c.value);
        EXPECT_THROW(PhotonNetwork::get_player()->SetCustomProperties(change), managed::ManagedException) << c.name;
    }
    EXPECT_TRUE(probe->damages.empty());  // nothing ran here
    EXPECT_EQ(mine->get_Count(), kept);
    EXPECT_EQ(mine->ContainsKey(System::String::New("refused")), hadRefused);

    auto* good = managed::Array<System::Object*>::New(1);
    (*good)[0] = managed::Box(int32_t(9));
    // A normal call over the same connection is the proof: bytes left behind by a refused frame
    // would garble this one.
    view->RPC(System::String::New("NotifyDamage"), PhotonTargets::Others, good);
    const RoomKit::Message* call = peer.WaitForRpc("NotifyDamage");
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->values.size(), 4u);
    ASSERT_TRUE(call->values[3].Is(RoomKit::ValueType::Array));
    // Exactly one argument, the 9. The 5 that was written ahead of each refused value must not
    // turn up here.
    ASSERT_EQ(call->values[3].items->size(), 1u);
    EXPECT_EQ((*call->values[3].items)[0].i, 9);
    EXPECT_TRUE(peer.Client().IsOpen());
    EXPECT_EQ(server_.Dropped().size(), 0u);
    const RoomKit::RoomPlayer* host = peer.Client().FindPlayer(1);
    ASSERT_NE(host, nullptr);
    // The guest's view of the host shows that no part of the refused changes went out.
    EXPECT_EQ(host->properties.Find("refused"), nullptr);
}

// The console's lines while a test runs (the Full level's log).
std::mutex g_ConsoleMutex;
// Guarded by the mutex above, since log lines may come from the server's threads as well as from
// the test's.
std::vector<std::string> g_Console;
// Formats the line into a fixed buffer, so text beyond 2047 characters is cut off. The searched
// phrases are far shorter than that and stand near the start of their lines.
int CaptureConsole(int, const char* format, va_list args) {
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard<std::mutex> lock(g_ConsoleMutex);
    g_Console.emplace_back(text);
    return 0;
}
// Counts lines that contain the text, not occurrences, so a line with two matches counts once.
size_t ConsoleLinesWith(const std::string& part) {
    std::lock_guard<std::mutex> lock(g_ConsoleMutex);
    return size_t(std::count_if(g_Console.begin(), g_Console.end(),
                                [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

TEST_F(PhotonKitTest, AtTheFullLevelAViewsFirstPassIsLoggedAndEveryRemoteCall) {
    RoomKit::ScriptedPeer peer;
    ASSERT_NO_FATAL_FAILURE(JoinWithGuest(peer));
    ViewProbe* theirs = nullptr;
    MakeView(2001, &theirs);
    ViewProbe* other = nullptr;
    MakeView(2002, &other);
    ASSERT_TRUE(RunUntil([&] { return PhotonNetwork::get_otherPlayers()->Length() == 1; }));
    {
        std::lock_guard<std::mutex> lock(g_ConsoleMutex);
        g_Console.clear();
    }
    // Installed before the level is raised, so the line for a view's first pass cannot slip by
    // uncaptured.
    SetConsoleFilterCallback(&CaptureConsole);
    PhotonNetwork::logLevel = PhotonLogLevel::Full;
    const std::string record("\x05\0\0\0\0", 5);
    // Sends four passes and four calls for the same view. The passes should leave one line in the
    // log and the calls four, which tells logging once per view from logging per message.
    for (int pass = 0; pass < 4; ++pass) {
        peer.Client().SendSerialize(2001, {Value::Quaternion(0, 0, 0, 1), Value::CustomArray(67, {record})});
        peer.Client().SendRpc(2001, "NotifyDamage", int32_t(PhotonTargets::Others), {Value::Int(pass)});
    }
    peer.Client().SendSerialize(2002, {Value::Quaternion(0, 0, 0, 1), Value::CustomArray(67, {record})});
    // Kept in a variable and asserted later: an ASSERT here would leave the test with the log
    // level and the callback still changed for the tests that follow.
    const bool arrived = RunUntil([&] { return theirs->damages.size() == 4 && !other->readTypes.empty(); });
    PhotonNetwork::logLevel = PhotonLogLevel::ErrorsOnly;
    SetConsoleFilterCallback(nullptr);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(theirs->readTypes.size(), 4u);  // every pass read, one said
    EXPECT_EQ(ConsoleLinesWith("rooms: SerializeFrom for view 2001 from player 2"), 1u);
    EXPECT_EQ(ConsoleLinesWith("rooms: SerializeFrom for view 2002 from player 2"), 1u);
    // The total equals the two lines counted above, so no pass was logged in any other form.
    EXPECT_EQ(ConsoleLinesWith("rooms: SerializeFrom"), 2u);
    EXPECT_EQ(ConsoleLinesWith("rooms: RpcFrom \"NotifyDamage\" for view 2001 from player 2"), 4u);
}

TEST_F(PhotonKitTest, TransformControlsCarryTheOwnersValuesAndMoveTheCopyTowardsThem) {
    using MorvaEngine::Vector3;
    auto* model = managed::New<PhotonTransformViewPositionModel>();
    model->SynchronizeEnabled = true;
    model->InterpolateOption = PositionInterpolateOptions::SynchronizeValues;
    model->ExtrapolateOption = PositionExtrapolateOptions::SynchronizeValues;
    // Owner and copy share one model, so both agree that a pass holds three items.
    auto* owner = PhotonTransformViewPositionControl::Make(model);
    auto* copy = PhotonTransformViewPositionControl::Make(model);
    owner->SetSynchronizedValues(Vector3{8, 0, 0}, 0);
    // A plain list stands in for the network: the owner's stream fills it and the copy's stream
    // reads the same items from the start.
    auto* written = managed::New<System::Collections::Generic::List<System::Object*>>();
    owner->OnPhotonSerializeView(Vector3{2, 0, 0}, PhotonStream::Make(true, written), nullptr);
    ASSERT_EQ(written->get_Count(), 3);  // position, speed, turn speed
    copy->OnPhotonSerializeView(Vector3{}, PhotonStream::Make(false, written), nullptr);
    EXPECT_EQ(copy->GetNetworkPosition().x, 2.0f);
    frames_.Frame(0.02);
    // At the owner's speed (8 a second) for one frame, towards the network position and a little past it.
    const Vector3 next = copy->UpdatePosition(Vector3{1, 0, 0});
    // The step, about 0.16 for a frame of 0.02 seconds, is shorter than the distance of at least 1
    // to the target, so it is not cut short. That distance is also below the limit of 3, so the
    // copy does not jump.
    EXPECT_NEAR(next.x, 1.0f + 8.0f * MorvaEngine::Time::get_deltaTime(), 1e-4f);
    // Far off: it jumps.
    EXPECT_GE(copy->UpdatePosition(Vector3{-10, 0, 0}).x, 2.0f);
    // A pass of the wrong types keeps what it had.
    auto* junk = managed::New<System::Collections::Generic::List<System::Object*>>();
    // A text stands where the position belongs and an int where the speed does, so neither may be
    // taken over.
    junk->Add(System::String::New("x"));
    junk->Add(managed::Box(int32_t(3)));
    copy->OnPhotonSerializeView(Vector3{}, PhotonStream::Make(false, junk), nullptr);
    EXPECT_EQ(copy->GetNetworkPosition().x, 2.0f);

    auto* rotationModel = managed::New<PhotonTransformViewRotationModel>();
    rotationModel->SynchronizeEnabled = true;
    // With interpolation disabled GetRotation returns the received value unchanged, so y can be
    // compared exactly and without running a frame.
    rotationModel->InterpolateOption = RotationInterpolateOptions::Disabled;
    auto* rotations = managed::New<System::Collections::Generic::List<System::Object*>>();
    PhotonTransformViewRotationControl::Make(rotationModel)
        ->OnPhotonSerializeView(MorvaEngine::Quaternion{0, 1, 0, 0}, PhotonStream::Make(true, rotations), nullptr);
    auto* rotationCopy = PhotonTransformViewRotationControl::Make(rotationModel);
    rotationCopy->OnPhotonSerializeView(MorvaEngine::Quaternion{}, PhotonStream::Make(false, rotations), nullptr);
    EXPECT_EQ(rotationCopy->GetRotation(MorvaEngine::Quaternion{0, 0, 0, 1}).y, 1.0f);
    // A model with synchronisation off writes nothing.
    auto* scaleModel = managed::New<PhotonTransformViewScaleModel>();
    // SynchronizeEnabled is false by default in the scale model, so it is not set here.
    auto* scales = managed::New<System::Collections::Generic::List<System::Object*>>();
    PhotonTransformViewScaleControl::Make(scaleModel)
        ->OnPhotonSerializeView(Vector3{2, 2, 2}, PhotonStream::Make(true, scales), nullptr);
    EXPECT_EQ(scales->get_Count(), 0);
}

// Needs no room or server, just the shared scripting world for the managed array, so it does
// without the fixture.
TEST(PhotonKitProtocol, FloatsAreBigEndianAtARunningOffsetAndTheBoundsAreChecked) {
    auto* bytes = managed::Array<uint8_t>::New(8);
    int32_t at = 0;
    Protocol::Serialize(1.0f, bytes, &at);
    Protocol::Serialize(3.0f, bytes, &at);
    EXPECT_EQ(at, 8);
    // 1.0 is 3f 80 00 00 and 3.0 is 40 40 00 00 with the high byte first. The fixed length of 8
    // keeps the zero bytes in the comparison.
    EXPECT_EQ(std::memcmp(bytes->Data(), "\x3f\x80\x00\x00\x40\x40\x00\x00", 8), 0);
    float v = 0;
    // Starts at the second float, so reading 3.0 shows that the offset is respected.
    at = 4;
    Protocol::Deserialize(&v, bytes, &at);
    EXPECT_EQ(v, 3.0f);
    // The read before moved the offset to 8, the end of the array, so no byte is left and the call
    // must throw.
    EXPECT_THROW(Protocol::Deserialize(&v, bytes, &at), managed::ManagedException);
}

}  // namespace
}  // namespace photonkittest
