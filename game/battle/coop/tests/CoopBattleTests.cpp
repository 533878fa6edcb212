// The co-op battle against the threaded room server, a scripted peer as the other client: the command
// record and its hostile forms, calls only the master may send, the binding and readiness handshake up to
// play, enemy hit points kept by the master, replay of remote commands one a frame, the enemies' wait and
// targeting, and the attack panel's arc, cool-down press and the gauges' hiding.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Enemy.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/coop/CoopCharacters.h"
#include "game/battle/coop/CoopFlow.h"
#include "game/battle/coop/CoopRoom.h"
#include "game/battle/coop/CoopUI.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/ScriptedPeer.h"
#include "platform/rooms/kit/PhotonKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace cooptest {
namespace {
using masterdatatest::MasterGameWorldTest;
using modeltest::Cells;
using modeltest::kNull;
using modeltest::RowsLike;
using modeltest::SampleTable;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using RoomKit::Message;
using RoomKit::MessageKind;
using RoomKit::Value;
using RoomKit::ValueType;
namespace core = Vantor::Games::CoQuestBattle::Core;
namespace chara = Vantor::Games::CoQuestBattle::Core::Characters;
namespace ai = Vantor::Games::CoQuestBattle::Core::Characters::AI;
namespace ui = Vantor::Games::CoQuestBattle::Core::UI;
namespace status = Vantor::Games::Common::Character::Status;
using Cmd = chara::PlayableCommandType;

// The scene controller without its road: the machine is made, no state entered.
class QuietController : public core::Controller {
    MORVA_CLASS("CoopBattleTests", QuietController, core::Controller)
  public:
    // Takes the place of the base's Start, so the scene begins no loading or joining by itself.
    // CurrentState stays empty until a test or a remote call enters a state, which is how a test
    // can tell that a call was ignored.
    void Start() { StateMachine = managed::New<core::Scene::SceneStateMachine>(this); }
};
MORVA_BIND(QuietController) { MORVA_METHOD(Start); }

// The initialiser runs before main, so the class is registered before a test can build the world.
// The bool exists just to have something to initialise.
[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<QuietController>::Register(image); });
    return true;
}();

// Passing false to SetParent keeps the child's local pose, so a new child sits at its parent's
// origin. An object made without a parent is outside the scene's tree and needs its own clean-up,
// usually through made_.
GameObject* NewObject(const char* name, Transform* parent = nullptr) {
    auto* go = managed::New<GameObject>(System::String::New(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent, false);
    return go;
}

// Copies the contents out so that EXPECT_EQ compares and prints bytes; comparing the array
// pointers would compare identity. The array must not be null.
std::vector<uint8_t> BytesOf(managed::Array<uint8_t>* a) {
    const auto* p = static_cast<const uint8_t*>(a->Data());
    return std::vector<uint8_t>(p, p + a->Length());
}

managed::Array<uint8_t>* ArrayOf(const std::vector<uint8_t>& v) {
    auto* a = managed::Array<uint8_t>::New(int32_t(v.size()));
    // An empty vector's data() may be null, and memcpy with a null pointer is undefined even for
    // zero bytes.
    if (!v.empty()) std::memcpy(a->Data(), v.data(), v.size());
    return a;
}

// Compares floats by pattern, since == finds -0.0f and 0.0f equal although their bits are
// 0x80000000 and 0.
uint32_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

// ---- the record and its hostile forms (no room) ----

TEST(CoopWire, VectorsAndQuaternionsAreBigEndianFloats) {
    // A plain TEST has no fixture to bring up the managed world, so each of these does it before
    // touching a managed object.
    gametest::EnsureGameWorld();
    // Highest byte first: 1.0f is 0x3F800000, 2.0f is 0x40000000 and 3.0f is 0x40400000. On a
    // little-endian machine a plain memory copy would give 00 00 80 3F for the first.
    EXPECT_EQ(BytesOf(core::PhotonCustomTypes::Vector3ToBytes(Vector3{1, 2, 3})),
              (std::vector<uint8_t>{0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0}));
    const MorvaEngine::Quaternion q{0.5f, -0.25f, 0, 1};
    const MorvaEngine::Quaternion back =
        core::PhotonCustomTypes::BytesToQuaternion(core::PhotonCustomTypes::QuaternionToBytes(q));
    EXPECT_EQ(Bits(back.x), Bits(q.x));
    EXPECT_EQ(Bits(back.y), Bits(q.y));
    EXPECT_EQ(Bits(back.w), Bits(q.w));
}

TEST(CoopWire, ACommandRecordRoundTripsBitForBit) {
    gametest::EnsureGameWorld();
    // Values that a careless conversion changes: negative zero loses its sign, 1e-45f is the
    // smallest denormal and may be flushed to zero, and 3.4e38f lies just under the largest float.
    const float odd[] = {-0.0f, 1e-45f, 3.4e38f, -7.125f};
    auto* command = managed::New<chara::PlayableCommand>(Cmd::HeavyAttack2, Vector3{odd[0], odd[1], odd[2]},
                                                         MorvaEngine::Quaternion{odd[3], 0.5f, -0.0f, 1});
    managed::Array<uint8_t>* bytes = core::PhotonCustomTypes::SerializePlayableCommand(command);
    // One byte for the type, 12 for the three position floats and 16 for the four rotation floats
    // make 29.
    ASSERT_EQ(bytes->Length(), 29);
    // The type travels as its number in the first byte; HeavyAttack2 is 9.
    EXPECT_EQ((*bytes)[0], 9);
    auto* back = managed::As<chara::PlayableCommand*>(core::PhotonCustomTypes::DeserializePlayableCommand(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Type, Cmd::HeavyAttack2);
    EXPECT_EQ(Bits(back->Position.x), Bits(odd[0]));
    EXPECT_EQ(Bits(back->Position.y), Bits(odd[1]));
    EXPECT_EQ(Bits(back->Position.z), Bits(odd[2]));
    EXPECT_EQ(Bits(back->Rotation.x), Bits(odd[3]));
    EXPECT_EQ(Bits(back->Rotation.z), Bits(-0.0f));
    // Writing the copy again also covers the rotation's y and w, which are not compared one by one
    // above.
    EXPECT_EQ(BytesOf(core::PhotonCustomTypes::SerializePlayableCommand(back)), BytesOf(bytes));
}

TEST(CoopWire, HostileRecordsAreDroppedOrReadAsNone) {
    gametest::EnsureGameWorld();
    struct Case {
        std::vector<uint8_t> bytes;
        bool decoded;
        Cmd type;
    };
    // The length decides whether a record is read: 0 and 28 bytes fall short of 29 and are
    // refused, while 40 bytes are accepted despite the surplus. The type byte decides what it
    // means: 13 is Dead, but 200 names no command and becomes None without the record being
    // refused.
    std::vector<uint8_t> dead(29, 0), unknown(29, 0), longer(40, 0);
    dead[0] = 13;
    unknown[0] = 200;
    longer[0] = 2;
    const Case cases[] = {{{}, false, Cmd::None},
                          {std::vector<uint8_t>(28, 1), false, Cmd::None},
                          {dead, true, Cmd::Dead},
                          {unknown, true, Cmd::None},
                          {longer, true, Cmd::Run}};
    for (const Case& c : cases) {
        System::Object* o = core::PhotonCustomTypes::DeserializePlayableCommand(ArrayOf(c.bytes));
        auto* command = managed::As<chara::PlayableCommand*>(o);
        EXPECT_EQ(command != nullptr, c.decoded) << c.bytes.size() << " bytes";
        // The type is compared just for decoded records; a refused one has no command to look at,
        // and the empty case has no first byte to print.
        if (command != nullptr) {
            EXPECT_EQ(command->Type, c.type) << int(c.bytes[0]);
        }
    }
    EXPECT_EQ(core::PhotonCustomTypes::DeserializePlayableCommand(nullptr), nullptr);
}

TEST(CoopWire, AttackTypesRecordTheirCommandsAndEnemyTypesNone) {
    gametest::EnsureGameWorld();
    using A = Vantor::Games::Common::Character::Attack::AttackType;
    const std::pair<A, Cmd> cases[] = {{A::None, Cmd::None},           {A::Normal1, Cmd::Attack1},
                                       {A::Normal4, Cmd::Attack4},     {A::Heavy1, Cmd::HeavyAttack1},
                                       {A::Heavy3, Cmd::HeavyAttack3}, {A::ExSkill, Cmd::ExSkill},
                                       {A::EnemyNormal1, Cmd::None},   {A::EnemyNormal3, Cmd::None}};
    // An enemy's attack must not turn into the player attack of the same number: EnemyNormal1
    // gives None, not Attack1.
    for (auto [attack, command] : cases)
        EXPECT_EQ(chara::AttackTypeToPlayableCommand::ToPlayableCommandType(attack), command) << int(attack);
}

// ---- the room ----

class CoopRoomTest : public MasterGameWorldTest {
  protected:
    // The order matters: the database is written before records are loaded from it, the server
    // runs before its port is read, and the deployment names host and port before the first frame
    // lets PhotonController connect.
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // AddEnemy passes the number 30 to the enemy's SetUp, so it has to agree with the layer
        // registered here.
        RegisterLayerName(29, "Playable");
        RegisterLayerName(30, "Enemy");
        // The id is the one AddPlayable loads and the peers publish as mCharacterId. The attack
        // groups are null, so this row refers to no attack rows.
        Cells character{{"id", "10001"},
                        {"m_character_attack_group_id_normal", kNull},
                        {"m_character_attack_group_id_heavy1", kNull},
                        {"m_character_attack_group_id_heavy2", kNull},
                        {"m_character_attack_group_id_heavy3", kNull},
                        {"m_character_attack_group_id_ex", kNull},
                        {"ex_atk_resource_3d_id", kNull},
                        {"dash_type", "CommonDash"}};
        Cells enemy{{"id", "1"},
                    {"resource_3d_id", "zk_0001"},
                    {"m_attack_collision_id1", "3"},
                    {"weapon_attribute1", "2"},
                    {"weapon_attribute2", "0"},
                    {"atk_wait_time", "1500"},
                    {"atk_wait_time_blur", "0"}};
        WriteMasterDatabase({RowsLike("m_character", {character}), RowsLike("m_enemy", {enemy}),
                             SampleTable("m_character_attack"), SampleData::AssetMapTableColumns(),
                             SampleData::AssetBundleTableColumns(), SampleTable("m_attack_collision"),
                             SampleTable("m_character_element"), SampleTable("m_constant")});
        // Port 0 lets the system choose a free port, so runs side by side do not collide; the real
        // number is read from Port() afterwards. If the start fails, the assertion leaves SetUp
        // with scene_ still null, which TearDown allows for.
        ASSERT_TRUE(server_.Start(0));
        ios::DeploymentSettings settings;
        settings.SetString("roomHost", "127.0.0.1");
        settings.SetInteger("roomPort", server_.Port());
        SetDeployment(settings);
        // The scene: the controllers and both containers.
        scene_ = NewObject("Scene");
        auto* game = NewObject("GameController", scene_->get_transform())->AddComponent<core::GameController>();
        game->characterContainer =
            NewObject("Characters", scene_->get_transform())->AddComponent<core::CharacterContainer>();
        game->enemyContainer = NewObject("Enemies", scene_->get_transform())->AddComponent<core::EnemyContainer>();
        controller_ = NewObject("Controller", scene_->get_transform())->AddComponent<QuietController>();
        GameObject* photon = NewObject("PhotonController", scene_->get_transform());
        sceneView_ = photon->AddComponent<PhotonView>();
        // View 1 is the address of the room-wide calls: a peer's SendRpc(1, ...) lands on
        // PhotonController, while calls on a character go to that character's own view id.
        sceneView_->set_viewID(1);
        photon_ = photon->AddComponent<core::PhotonController>();
        photon_->PhotonView = sceneView_;
    }
    // The client disconnects while its scene still exists, so a late call does not meet destroyed
    // objects. The peers then go before the server they are connected to, and the base world comes
    // down last.
    void TearDown() override {
        PhotonNetwork::Disconnect();
        if (managed::IsAlive(scene_)) MorvaEngine::Object::DestroyImmediate(scene_);
        // Some of these may be gone already, such as the gauge that destroys itself when its
        // owner's hit points reach zero, hence the check before each destruction.
        for (GameObject* go : made_)
            if (managed::IsAlive(go)) MorvaEngine::Object::DestroyImmediate(go);
        peers_.clear();
        server_.Stop();
        MasterGameWorldTest::TearDown();
    }

    // Frames in real time until `done` holds (two seconds at most).
    bool Until(const std::function<bool()>& done) {
        // A steady clock is not moved by changes of the system time. The condition is tested
        // before the deadline, so one that already holds costs no frame. Each round lets the peers
        // handle their messages, runs one client frame, and sleeps briefly so that the server's
        // thread gets its turn.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            for (auto& p : peers_) p->Pump(0);
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // For outcomes that must not happen there is no condition to wait on. This gives a wrong
    // reaction time to show, at least a millisecond a frame, before the test checks that nothing
    // changed.
    void Settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            for (auto& p : peers_) p->Pump(0);
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Connects a peer and, unless told not to, puts it in the room this client uses, with the
    // properties a real player publishes. The first peer's playerId is 900001. Checks here are
    // EXPECT because an ASSERT cannot return from a function that yields a reference.
    RoomKit::ScriptedPeer& Peer(const char* name, bool join = true) {
        // Each peer has its own allocation, so references handed out earlier stay valid when a
        // later peer makes the vector grow.
        peers_.push_back(std::make_unique<RoomKit::ScriptedPeer>());
        RoomKit::ScriptedPeer& p = *peers_.back();
        EXPECT_TRUE(p.Connect(server_.Port(), name));
        if (join) {
            EXPECT_TRUE(p.JoinRoom("test", 4));
            p.Client().SetProperties({{"playerId", Value::Int(900000 + int32_t(peers_.size()))},
                                      {"mCharacterId", Value::Int(10001)},
                                      {"readyToStart", Value::Bool(false)}});
        }
        return p;
    }
    // Whoever enters first becomes the master, so a test picks this client's role by calling Join
    // before or after Peer. Joining order also gives the player ids, starting at 1.
    void Join() {
        Frame();  // PhotonController.Start connects
        ASSERT_TRUE(Until([] {
            return core::PhotonController::get_Instance()->get_CurrentState() ==
                   core::PhotonController::State::JoinedRoom;
        }));
    }
    // Gives null when the id is not in the room, so wait for the player list to reach its expected
    // length first. When this client joined first, the first peer is player 2.
    PhotonPlayer* PlayerWithId(int32_t id) {
        managed::Array<PhotonPlayer*>* all = PhotonNetwork::get_playerList();
        for (int32_t i = 0; i < all->Length(); ++i)
            if ((*all)[i]->get_ID() == id) return (*all)[i];
        return nullptr;
    }
    // A character on a code-made body in the scene's container.
    chara::Playable* AddPlayable(PhotonPlayer* player) {
        GameObject* go = NewObject("Model");
        NewObject("center", NewObject("Root", go->get_transform())->get_transform());
        auto* playable = go->AddComponent<chara::Playable>();
        auto* model =
            managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1);
        auto* s = managed::New<status::CharacterStatus>();
        s->set_HpMax(500);
        s->set_Hp(500);
        // A managed exception is turned into a test failure with its message and stack, and the
        // character is still returned; a test may therefore go on with one that is only partly set
        // up.
        System::Exception* e = managed::CatchManaged([&] {
            playable->SetUp(nullptr, model, s, player);
            core::GameController::get_Instance()->characterContainer->AddToHierarchy(playable);
        });
        if (e != nullptr)
            ADD_FAILURE() << e->get_Message()->ToUTF8() << "\n"
                          << (e->get_StackTrace() ? e->get_StackTrace()->ToUTF8() : "");
        return playable;
    }
    // Builds an enemy with its status, network view and AI, then puts it in the container. The
    // view id is the caller's choice, and the peers must address their NotifyDamage and SyncHp
    // calls to the same one.
    chara::Enemy* AddEnemy(int32_t viewId) {
        GameObject* go = NewObject("zk");
        NewObject("center", NewObject("Root", go->get_transform())->get_transform());
        made_.push_back(go);
        auto* enemy = go->AddComponent<chara::Enemy>();
        auto* record = Vantor::Model::Orvels::MEnemy::LoadFromPK(1);
        auto* master = managed::New<status::EnemyMaster>(record);
        auto* s = managed::New<status::CharacterStatus>(record, 1);
        // Fixed hit points replace those of the record, so the tests can count from 200: a hit of
        // 30 leaves 170, a report of 40 leaves 160.
        s->set_HpMax(200);
        s->set_Hp(200);
        enemy->SetUp(master, s, nullptr, 30);
        enemy->AddPhotonView(viewId);
        enemy->AddAI(managed::New<ai::EnemyAI>(enemy, master));
        core::GameController::get_Instance()->enemyContainer->AddToHierarchy(enemy);
        return enemy;
    }
    // Fills in just the damage; the other details keep their defaults.
    static Vantor::Games::QuestBattle::Utils::DamageInfoDetail* Hit(int32_t damage) {
        auto* d = managed::New<Vantor::Games::QuestBattle::Utils::DamageInfoDetail>();
        d->LastDamage = damage;
        return d;
    }
    static bool ReadyOf(PhotonPlayer* p) {
        System::Object* v = p->get_customProperties()->get_Item(System::String::New("readyToStart"));
        // A player who has not published the property yet counts as not ready, and the null check
        // keeps Unbox away from a missing value.
        return v != nullptr && managed::Unbox<bool>(v);
    }
    // Managed code run here; its exception fails the case with its message.
    template <class F>
    static void Managed(F f) {
        System::Exception* e = managed::CatchManaged(f);
        if (e != nullptr)
            ADD_FAILURE() << e->get_Message()->ToUTF8() << "\n"
                          << (e->get_StackTrace() ? e->get_StackTrace()->ToUTF8() : "");
    }
    static void Prepare() {
        // Enters the game's Prepare directly, because QuietController does not lead there. The
        // characters a test needs must be in the container beforehand, since Prepare sets up their
        // views and gauges.
        Managed([] {
            core::GameController::get_Instance()->StateMachine->ChangeState(core::Game::StateType::Prepare, false);
        });
    }
    core::Game::StateType GameState() {
        return core::GameController::get_Instance()->StateMachine->get_CurrentStateType();
    }

    // The server works on its own thread, so nothing sent is answered within the same statement;
    // tests wait with Until, Settle or WaitForRpc. Declared before the peers, it is also destroyed
    // after them.
    RoomKit::RoomServer server_{RoomKit::RoomServer::Mode::Threaded};
    std::vector<std::unique_ptr<RoomKit::ScriptedPeer>> peers_;
    std::vector<GameObject*> made_;
    GameObject* scene_ = nullptr;
    QuietController* controller_ = nullptr;
    core::PhotonController* photon_ = nullptr;
    PhotonView* sceneView_ = nullptr;
};

TEST_F(CoopRoomTest, JoiningPublishesTheThreePropertiesAndTheRoomTakesFour) {
    Join();
    EXPECT_TRUE(PhotonNetwork::get_isMasterClient());
    // The properties are read at a second client, so they have really passed through the server.
    // Player 1 is this client, which joined first.
    RoomKit::ScriptedPeer& peer = Peer("peer");
    ASSERT_TRUE(Until([&] {
        const RoomKit::RoomPlayer* p = peer.Client().FindPlayer(1);
        return p != nullptr && p->properties.Find("readyToStart") != nullptr;
    }));
    // The wait was for readyToStart alone, yet the other two must be present now as well: a player
    // must not be seen with part of its properties.
    const RoomKit::RoomPlayer* me = peer.Client().FindPlayer(1);
    ASSERT_NE(me, nullptr);
    ASSERT_NE(me->properties.Find("mCharacterId"), nullptr);
    EXPECT_TRUE(me->properties.Find("mCharacterId")->Is(ValueType::Int));
    EXPECT_TRUE(me->properties.Find("playerId")->Is(ValueType::Int));
    const Value* ready = me->properties.Find("readyToStart");
    ASSERT_NE(ready, nullptr);
    // The type is checked along with the value, since a false sent as an integer would be a
    // different property to a reader that unboxes a bool.
    EXPECT_TRUE(ready->Is(ValueType::Bool) && !ready->b);
    Peer("third");
    Peer("fourth");
    // Connects without joining, as its join is the thing tested. This client and three peers
    // already fill the four places, so the attempt must fail within its second of waiting.
    RoomKit::ScriptedPeer& fifth = Peer("fifth", false);
    EXPECT_FALSE(fifth.JoinRoom("test", 4, 1000));
}

TEST_F(CoopRoomTest, CallsReservedToTheMasterAreIgnoredFromOthers) {
    Join();  // this client is the master
    RoomKit::ScriptedPeer& peer = Peer("peer");
    // The peer has to be a known player first; otherwise its calls could be ignored for having no
    // known sender, and the test would prove nothing about the master.
    ASSERT_TRUE(Until([] { return PhotonNetwork::get_playerList()->Length() == 2; }));
    const int32_t others = int32_t(RoomKit::RpcTarget::Others);
    peer.Client().SendRpc(1, "ChangeStateToPlay", int32_t(RoomKit::RpcTarget::AllViaServer), {});
    peer.Client().SendRpc(1, "ChangeStateToResourceLoad", others, {});
    peer.Client().SendRpc(1, "SpawnEnemy", others, {Value::Int(2001), Value::Int(1), Value::Vector3(0, 0, 3)});
    peer.Client().SendRpc(1, "SpawnBoss", others,
                          {Value::Int(2002), Value::Int(1001), Value::Int(1001), Value::Vector3(0, 0, 5)});
    // A binding for another player than the sender.
    chara::Playable* mine = AddPlayable(PhotonNetwork::get_player());
    // Player 1 is this client, but the sender is player 2, so the binding is refused and the
    // character gets no view.
    peer.Client().SendRpc(1, "SetupOtherPlayablePhotonView", others, {Value::PlayerRef(1), Value::Int(2003)});
    Settle(30);
    // An empty CurrentState shows that neither state call moved the scene, and the empty container
    // that neither spawn call created an enemy.
    EXPECT_FALSE(controller_->StateMachine->CurrentState);
    EXPECT_EQ(GameState(), core::Game::StateType::None);
    EXPECT_EQ(core::GameController::get_Instance()->enemyContainer->get_Count(), 0);
    EXPECT_FALSE(mine->get_HasSetupedPhotonView());
    // Its own binding is taken.
    chara::Playable* theirs = AddPlayable(PlayerWithId(2));
    // The same call on the same route now succeeds, because the sender names itself. This also
    // shows that the calls above did arrive and were turned down, not lost.
    peer.Client().SendRpc(1, "SetupOtherPlayablePhotonView", others, {Value::PlayerRef(2), Value::Int(2001)});
    ASSERT_TRUE(Until([&] { return theirs->get_HasSetupedPhotonView(); }));
    EXPECT_EQ(theirs->PhotonView->get_viewID(), 2001);
}

TEST_F(CoopRoomTest, PlayFromTheMasterComesThroughTheServerAndResourceLoadGoesOnlyToOthers) {
    RoomKit::ScriptedPeer& master = Peer("master");  // first in: the master client
    Join();
    EXPECT_FALSE(PhotonNetwork::get_isMasterClient());
    // Play from the master reaches this client: the scene and then the game enter Play.
    master.Client().SendRpc(1, "ChangeStateToPlay", int32_t(RoomKit::RpcTarget::AllViaServer), {});
    // The machine starts with no state at all, so CurrentState is tested before its type is asked
    // for.
    ASSERT_TRUE(Until([&] {
        return controller_->StateMachine->CurrentState &&
               controller_->StateMachine->get_CurrentStateType() == core::Scene::StateType::Play;
    }));
    EXPECT_EQ(GameState(), core::Game::StateType::Play);
    // This client's own play call (were it master) goes via the server to everyone, the load to the others.
    photon_->RPCChangeStateToPlay();
    // This client is not the master, yet both calls go out: the master rule is applied where a
    // call is received, not where it is sent.
    photon_->RPCChangeStateToResourceLoad();
    ASSERT_NE(master.WaitForRpc("ChangeStateToPlay", 2000), nullptr);
    ASSERT_NE(master.WaitForRpc("ChangeStateToResourceLoad", 2000), nullptr);
}

// The master's start can reach this client before the scene has left its preparation (with the room's join, when a
// client frame lasted the master's whole wait in its waiting room): the preparation's move to the waiting room came
// after the start's and undid it, leaving the client in the waiting room for good. The start now waits for the room.
TEST_F(CoopRoomTest, AStartHeardWhileTheScenePreparesIsActedOnOnceTheWaitingRoomStands) {
    RoomKit::ScriptedPeer& master = Peer("master");
    Join();
    // The scene begins its preparation, which looks at the room again next frame; the start is read first.
    master.Client().SendRpc(1, "ChangeStateToResourceLoad", int32_t(RoomKit::RpcTarget::Others), {});
    // No client frame runs during this pause. The start crosses the network and then waits for the
    // first frame of Settle, by which time the scene is in its preparation.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Managed([&] { controller_->StateMachine->Setup(core::Scene::StateType::PhotonPrepare); });
    const auto sceneState = [&] { return controller_->StateMachine->get_CurrentStateType(); };
    EXPECT_EQ(sceneState(), core::Scene::StateType::PhotonPrepare);
    // Ten frames take the scene through the preparation and the waiting room. Had the early start
    // been dropped or undone, the scene would still be in the waiting room here.
    Settle(10);
    EXPECT_EQ(sceneState(), core::Scene::StateType::LoadResource) << "the scene is in state " << int(sceneState());
}

TEST_F(CoopRoomTest, AloneTheMasterStartsAsSoonAsItsOwnViewExists) {
    Join();
    chara::Playable* mine = AddPlayable(PhotonNetwork::get_player());
    Prepare();
    EXPECT_TRUE(mine->get_HasSetupedPhotonView());
    // View ids are the player's number times 1000 plus a running number, so player 1's first view
    // is 1001. The ids 2001 and 7001 used for players 2 and 7 follow the same scheme.
    EXPECT_EQ(mine->PhotonView->get_viewID(), 1001);
    // Play is not entered inside Prepare itself: the ready flag and the master's call need some
    // frames and a trip through the server.
    ASSERT_TRUE(Until([&] { return GameState() == core::Game::StateType::Play; }));
    EXPECT_TRUE(ReadyOf(PhotonNetwork::get_player()));
}

TEST_F(CoopRoomTest, WithoutThePeersViewNobodyIsReadyAndWithItPlayStarts) {
    Join();  // master
    RoomKit::ScriptedPeer& peer = Peer("peer");
    ASSERT_TRUE(Until([] { return PhotonNetwork::get_playerList()->Length() == 2; }));
    AddPlayable(PhotonNetwork::get_player());
    chara::Playable* theirs = AddPlayable(PlayerWithId(2));
    GameObject* gaugePrefab = NewObject("StatusGaugeUI");
    gaugePrefab->AddComponent<ui::StatusGaugeUI>();
    made_.push_back(gaugePrefab);
    // The gauge is loaded while Prepare runs, so the prefab has to be served before that.
    ServeResource("Default/Prefabs/CoQuestBattle/Core/UI/StatusGaugeUI", gaugePrefab);
    Prepare();
    // Every player's character shows its hit points in the battle.
    ASSERT_TRUE(theirs->StatusGaugeUI);
    EXPECT_EQ(theirs->StatusGaugeUI->Owner.Get(), theirs);
    ASSERT_NE(peer.WaitForRpc("SetupOtherPlayablePhotonView", 2000), nullptr);
    // This client has bound its own character and told the peer, but the peer's character has no
    // view yet. Forty frames must pass with no flag raised and no start.
    Settle(40);
    EXPECT_FALSE(ReadyOf(PhotonNetwork::get_player()));
    EXPECT_EQ(GameState(), core::Game::StateType::Prepare);
    // The peer binds its character: this client raises its flag; the master still waits for the peer's.
    peer.Client().SendRpc(1, "SetupOtherPlayablePhotonView", int32_t(RoomKit::RpcTarget::Others),
                          {Value::PlayerRef(2), Value::Int(2001)});
    // Starting takes two steps. A client raises its own flag once the characters it holds have
    // their views; the master then starts play once every player's flag is up. The state is still
    // Prepare between the two.
    ASSERT_TRUE(Until([] { return ReadyOf(PhotonNetwork::get_player()); }));
    EXPECT_TRUE(theirs->get_HasSetupedPhotonView());
    Settle(10);
    EXPECT_EQ(GameState(), core::Game::StateType::Prepare);
    peer.Client().SetProperties({{"readyToStart", Value::Bool(true)}});
    ASSERT_TRUE(Until([&] { return GameState() == core::Game::StateType::Play; }));
    EXPECT_NE(peer.WaitForRpc("ChangeStateToPlay", 2000), nullptr);
}

TEST_F(CoopRoomTest, OffTheMasterAHitWaitsForSyncHpAndReportsItsDamage) {
    RoomKit::ScriptedPeer& master = Peer("master");
    RoomKit::ScriptedPeer& other = Peer("other");
    Join();
    // The master joined first and is player 1, so 1001 is a view number from its range.
    chara::Enemy* boss = AddEnemy(1001);
    // Off the master a hit is only reported. The local hit points stay at 200 until the master
    // sends the new value, so two clients cannot each count the same hit.
    boss->Damage(Hit(30), true);
    EXPECT_EQ(boss->get_Status()->get_Hp(), 200);
    const Message* report = master.WaitForRpc("NotifyDamage", 2000);
    ASSERT_NE(report, nullptr);
    // In a received call the fourth value holds the list of arguments; NotifyDamage carries one,
    // the damage.
    ASSERT_EQ(report->values[3].items->size(), 1u);
    EXPECT_EQ((*report->values[3].items)[0].i, 30);
    // Hit points from another client than the master are not taken; the master's are.
    other.Client().SendRpc(1001, "SyncHp", int32_t(RoomKit::RpcTarget::Others), {Value::Int(1)});
    Settle(20);
    EXPECT_EQ(boss->get_Status()->get_Hp(), 200);
    // 200 less the reported 30, as the master would have worked it out.
    master.Client().SendRpc(1001, "SyncHp", int32_t(RoomKit::RpcTarget::Others), {Value::Int(170)});
    ASSERT_TRUE(Until([&] { return boss->get_Status()->get_Hp() == 170; }));
}

TEST_F(CoopRoomTest, OnTheMasterReportsApplyWithoutFlashAndNegativeOnesAreIgnored) {
    Join();  // master
    RoomKit::ScriptedPeer& peer = Peer("peer");
    ASSERT_TRUE(Until([] { return PhotonNetwork::get_playerList()->Length() == 2; }));
    chara::Enemy* boss = AddEnemy(1001);
    // Taken at face value, a damage of -50 would raise the hit points from 200 to 250.
    peer.Client().SendRpc(1001, "NotifyDamage", int32_t(RoomKit::RpcTarget::MasterClient), {Value::Int(-50)});
    Settle(20);
    EXPECT_EQ(boss->get_Status()->get_Hp(), 200);
    peer.Client().SendRpc(1001, "NotifyDamage", int32_t(RoomKit::RpcTarget::MasterClient), {Value::Int(40)});
    ASSERT_TRUE(Until([&] { return boss->get_Status()->get_Hp() == 160; }));
    // A hit reported by another client changes the hit points without the flash; the local hit
    // further down does flash. The exact comparison with zero holds as long as nothing has touched
    // the intensity.
    EXPECT_EQ(boss->bodyFlashColorIntensity, 0.0f);
    const Message* sync = peer.WaitForRpc("SyncHp", 2000);
    ASSERT_NE(sync, nullptr);
    // The master sends out the resulting hit points, 200 - 40 = 160, not the damage, so a client
    // that missed an earlier message is right again after the next one.
    EXPECT_EQ((*sync->values[3].items)[0].i, 160);
    boss->Damage(Hit(10), true);
    EXPECT_EQ(boss->get_Status()->get_Hp(), 150);
    EXPECT_GT(boss->bodyFlashColorIntensity, 0.0f);
}

TEST_F(CoopRoomTest, EachCopyOfAnEnemyTargetsItsOwnClientsCharacterOnlyWhenIdle) {
    Join();
    // This player is made by hand and is not in the room. The copy of its character needs an owner
    // other than the local player, but no connection behind it.
    chara::Playable* theirs = AddPlayable(PhotonPlayer::Make(7, false, System::String::New("peer")));
    chara::Playable* mine = AddPlayable(PhotonNetwork::get_player());
    // The other player's character stands nearer, at 1 against 20. A choice by distance alone
    // would pick it, so the two results below can be told apart.
    theirs->get_transform()->set_position(Vector3{0, 0, 1});
    mine->get_transform()->set_position(Vector3{0, 0, 20});
    chara::Enemy* boss = AddEnemy(1001);
    auto* targeting = static_cast<ai::EnemyAIStateTargeting*>(
        boss->get_AI()->StateMachine->GetState(ai::EnemyAIStateType::Targeting));
    EXPECT_EQ(targeting->GetProximatePlayable(), theirs);
    boss->KnockBack(1, Vector3{1, 0, 0}, true);  // not idle: no targeting
    EXPECT_FALSE(targeting->CanEnter());
    // Back in Idle the AI may target again, and the next frame makes it do so.
    boss->get_StateMachine()->ChangeState(Vantor::Games::Common::Character::StateType::Idle, nullptr, nullptr, true);
    ASSERT_TRUE(targeting->CanEnter());
    Frame();
    EXPECT_EQ(boss->get_AI()->StateMachine->get_CurrentStateType(), ai::EnemyAIStateType::Targeting);
    // The nearest character is the other player's, yet the target is the local one: each client
    // has its enemies go for its own character.
    EXPECT_EQ(targeting->CurrentTarget.Get(), mine);
    // Only the local character's attacks reach this client's enemies.
    EXPECT_EQ(theirs->FindAttackTargetList()->get_Count(), 0);
    EXPECT_EQ(mine->FindAttackTargetList()->get_Count(), 1);
}

// ---- replay ----

TEST_F(CoopRoomTest, RemoteCommandsReplayOneAFrameAndNothingEchoes) {
    Join();
    chara::Playable* mine = AddPlayable(PhotonNetwork::get_player());
    EXPECT_EQ(mine->get_CommandBuffer()->get_Count(), 1);  // its first Idle
    chara::Playable* theirs = AddPlayable(PhotonPlayer::Make(7, false, System::String::New("peer")));
    EXPECT_EQ(theirs->get_CommandBuffer()->get_Count(), 0);
    // Gives the copy a view from player 7's range, so that it can take part in the stream.
    theirs->AddPhotonView(7001);
    // The owner's pass: the rotation, then every queued command; the reader replays them.
    mine->get_CommandBuffer()->Enqueue(Cmd::Run);
    // A writing stream appends to this list. One pass leaves two entries, the rotation and then
    // the array of commands, and empties the queue so that no command is sent twice.
    auto* written = managed::New<managed::List<System::Object*>>();
    mine->Send(PhotonStream::Make(true, written));
    ASSERT_EQ(written->get_Count(), 2);
    EXPECT_EQ(mine->get_CommandBuffer()->get_Count(), 0);
    auto* sent = static_cast<managed::Array<chara::PlayableCommand*>*>(written->get_Item(1));
    ASSERT_EQ(sent->Length(), 2);
    // A queue without commands still sends an empty array.
    auto* empty = managed::New<managed::List<System::Object*>>();
    // The empty array keeps the number of entries in a pass fixed, so the reader finds the
    // commands in the second place whether or not there are any.
    mine->Send(PhotonStream::Make(true, empty));
    EXPECT_EQ(static_cast<managed::Array<chara::PlayableCommand*>*>(empty->get_Item(1))->Length(), 0);
    // Read on the copy: Idle then Run, in two frames.
    auto* order = managed::New<managed::List<System::Object*>>();
    // The rotation is the one really written, but the commands are made here with Run first and
    // Idle second, so each of the two frames changes the state visibly.
    order->Add(written->get_Item(0));
    auto* commands = managed::Array<chara::PlayableCommand*>::New(2);
    (*commands)[0] = managed::New<chara::PlayableCommand>(Cmd::Run);
    (*commands)[1] = managed::New<chara::PlayableCommand>(Cmd::Idle);
    order->Add(commands);
    theirs->Receive(PhotonStream::Make(false, order));
    // Receiving only fills the queue, and the count goes 2, 1, 0 over the next two frames.
    // Replaying both at once would skip the Run. The count also shows that a replayed command is
    // not queued again as a new one.
    EXPECT_EQ(theirs->get_CommandBuffer()->get_Count(), 2);
    Frame();
    EXPECT_EQ(theirs->get_CurrentStateType(), Vantor::Games::Common::Character::StateType::Run);
    EXPECT_EQ(theirs->get_CommandBuffer()->get_Count(), 1);
    Frame();
    EXPECT_EQ(theirs->get_CurrentStateType(), Vantor::Games::Common::Character::StateType::Idle);
    EXPECT_EQ(theirs->get_CommandBuffer()->get_Count(), 0);
    // A pass of the wrong value types is dropped.
    auto* wrong = managed::New<managed::List<System::Object*>>();
    // An integer stands where the rotation belongs. The whole pass is dropped, including the valid
    // commands behind it, so a half-understood pass has no effect.
    wrong->Add(managed::Box(int32_t(3)));
    wrong->Add(commands);
    theirs->Receive(PhotonStream::Make(false, wrong));
    EXPECT_EQ(theirs->get_CommandBuffer()->get_Count(), 0);
}

TEST(CoopEnemyAI, TheWaitIsTheMastersTimePlusADrawWithinHalfTheBlur) {
    gametest::EnsureGameWorld();
    // Without blur there is nothing to draw, so each call must give exactly 1500.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ai::EnemyAIStateAttack::DrawWaitMilliseconds(1500, 0), 1500);
    std::set<int32_t> seen;
    // Half of 5 is 2 in whole numbers, and the upper end is left out, so the offsets run from -2
    // to 1 and the waits from 1498 to 1501. With four possible values, the chance that 400 draws
    // miss one is negligible.
    for (int i = 0; i < 400; ++i) seen.insert(ai::EnemyAIStateAttack::DrawWaitMilliseconds(1500, 5) - 1500);
    EXPECT_EQ(seen, (std::set<int32_t>{-2, -1, 0, 1}));
}

// ---- the HUD ----

TEST(CoopHud, TheArcPlacesHeavyAndExButtonsAndMirrorsForTheLeftHand) {
    gametest::EnsureGameWorld();
    struct Case {
        int32_t step;
        float degrees;
    };
    const Vector3 centre{400, -200, 0};
    for (const Case c : {Case{0, -15}, Case{1, 24}, Case{2, 63}, Case{3, 102}}) {
        const float a = c.degrees * 3.14159265f / 180.0f;
        const Vector3 right = ui::AttackUI::ArcPosition(centre, c.step, false);
        const Vector3 left = ui::AttackUI::ArcPosition(Vector3{-400, -200, 0}, c.step, true);
        // The cosine is subtracted because the right-hand buttons fan out towards the middle of
        // the screen. Step 3, at 102 degrees, is past the vertical: its cosine is negative, so it
        // lands near (431.2, -53.3), to the right of the centre.
        EXPECT_NEAR(right.x, 400 - std::cos(a) * 150, 1e-3) << c.step;
        EXPECT_NEAR(right.y, -200 + std::sin(a) * 150, 1e-3) << c.step;
        // Mirroring the centre and the hand together must negate x and leave y alone.
        EXPECT_NEAR(left.x, -right.x, 1e-3) << c.step;
        EXPECT_NEAR(left.y, right.y, 1e-3) << c.step;
    }
    EXPECT_EQ(ui::ChargeButton::RemainingSeconds(3.0f, 0.9f), 3);  // 2.1 s shows 3
    // Exactly one second left stays 1, since rounding up applies to fractions only, and a finished
    // cool-down shows 0 and not 1.
    EXPECT_EQ(ui::ChargeButton::RemainingSeconds(3.0f, 2.0f), 1);
    EXPECT_EQ(ui::ChargeButton::RemainingSeconds(3.0f, 3.0f), 0);
}

TEST_F(CoopRoomTest, AHeavyPressWhileCoolingRaisesNothingAndGaugesHideAndGo) {
    GameObject* panel = NewObject("AttackUI");
    made_.push_back(panel);
    auto* attack = panel->AddComponent<ui::AttackUI>();
    attack->heavyAttack1ChargeButton = NewObject("Charge", panel->get_transform())->AddComponent<ui::ChargeButton>();
    auto* cool = managed::New<Vantor::Games::Common::Character::Attack::AttackCoolTime>();
    cool->Setup(2.0f);
    attack->heavyAttack1ChargeButton->SetUp(cool);
    std::vector<std::string> pressed;
    // The handler captures the local vector by reference, which is fine here because presses are
    // raised while the test is still running. Each entry joins name and number, so "Sp1" with 1
    // reads "Sp11".
    attack->add_OnHeavyAttack1ButtonPressed(managed::NewDelegate<ui::AttackUI::HeavyAttackEvent>(
        [&pressed](System::String* name, int32_t n) { pressed.push_back(name->ToUTF8() + std::to_string(n)); }));
    // Starts the cool-down through the test's own pointer; the button holds the same object and so
    // refuses the press.
    ASSERT_TRUE(cool->Start());
    attack->SpecialAttack1ButtonPressed();
    EXPECT_TRUE(pressed.empty());
    cool->Stop();
    attack->SpecialAttack1ButtonPressed();
    // A single entry shows both that the press after Stop came through and that the refused one
    // was not kept for later.
    EXPECT_EQ(pressed, (std::vector<std::string>{"Sp11"}));
    // A gauge on a character: shown by a change, hidden three seconds later, the count kept by a second change.
    Join();
    chara::Playable* mine = AddPlayable(PhotonNetwork::get_player());
    auto* gauge = NewObject("Gauge")->AddComponent<ui::StatusGaugeUI>();
    made_.push_back(gauge->get_gameObject());
    gauge->Setup(mine, System::String::New("me"));
    // One frame passes after Setup, so the gauge is running before the first change reaches it.
    Frame();
    mine->get_Status()->set_Hp(400);
    EXPECT_TRUE(gauge->get_IsVisible());
    EXPECT_EQ(gauge->get_HP(), 400);
    // 100 frames of 0.02 seconds make 2 seconds, short of the three after which the gauge hides.
    Frames(100, 0.02);
    mine->get_Status()->set_Hp(300);  // while shown: the count goes on
    EXPECT_TRUE(gauge->get_IsVisible());
    // Another 1.2 seconds bring the total since the first change to 3.2, so the gauge is hidden.
    // Had the second change restarted the count, it would still be visible.
    Frames(60, 0.02);
    EXPECT_FALSE(gauge->get_IsVisible());
    mine->get_Status()->set_Hp(0);
    Frame();
    EXPECT_FALSE(managed::IsAlive(gauge));
}

// ---- a room that drops a player ----

// The room loses a player mid-battle (its connection ends, as the sample server's room fault does). The flow has
// no reaction of its own: the battle goes on for those left. When the master goes, the room names this client
// master, and from then on its hits on an enemy apply at once and are synced to the others, as the master's do;
// when another player goes, this client's calls keep reaching the ones still there.
using CoopServerFaultsTest = CoopRoomTest;
TEST_F(CoopServerFaultsTest, APlayerDroppedByTheRoomLeavesTheBattleGoingForTheOthers) {
    // In order: the master, this client, another player; the room's next master is the earliest left.
    RoomKit::ScriptedPeer& master = Peer("master");
    Join();
    RoomKit::ScriptedPeer& other = Peer("other");
    // The ids are now 1 for the master, 2 for this client and 3 for the other peer.
    ASSERT_TRUE(Until([] { return PhotonNetwork::get_playerList()->Length() == 3; }));
    chara::Playable* mine = AddPlayable(PhotonNetwork::get_player());
    chara::Enemy* boss = AddEnemy(1001);
    ASSERT_FALSE(PhotonNetwork::get_isMasterClient());
    boss->Damage(Hit(30), true);
    EXPECT_EQ(boss->get_Status()->get_Hp(), 200) << "off the master a hit waits for the master's hit points";
    ASSERT_NE(master.WaitForRpc("NotifyDamage", 2000), nullptr);

    master.Client().Close();
    ASSERT_TRUE(Until([] { return PhotonNetwork::get_playerList()->Length() == 2; }));
    // The shorter player list and the new master are waited for separately, so the test does not
    // rely on both arriving in the same frame.
    ASSERT_TRUE(Until([] { return PhotonNetwork::get_isMasterClient(); })) << "the room names a new master";
    boss->Damage(Hit(30), true);
    // This gives 170 and not 140: the first hit was only reported to the master that left, and its
    // answer never came, so just the second one counts here.
    EXPECT_EQ(boss->get_Status()->get_Hp(), 170);
    const Message* sync = other.WaitForRpc("SyncHp", 2000);
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ((*sync->values[3].items)[0].i, 170);

    // The other player goes too: this client plays on alone, its character and the enemy untouched.
    other.Client().Close();
    ASSERT_TRUE(Until([] { return PhotonNetwork::get_playerList()->Length() == 1; }));
    Settle(30);
    // The calls to a room with nobody else in it must do no harm, and the hit still applies: 170 -
    // 20 = 150.
    boss->Damage(Hit(20), true);
    EXPECT_EQ(boss->get_Status()->get_Hp(), 150);
    EXPECT_TRUE(managed::IsAlive(mine));
    EXPECT_EQ(mine->get_Status()->get_Hp(), 500);
    EXPECT_EQ(core::PhotonController::get_Instance()->get_CurrentState(), core::PhotonController::State::JoinedRoom);
}

// The room drops this client right after letting it in (the sample server's --faults room:drop-after): the client
// knows its connection is gone, its scene and character stay as they are without an error, and the player still in
// the room sees it leave.
TEST_F(CoopServerFaultsTest, AClientTheRoomDropsAtItsJoinStaysAsItIsWithoutAnError) {
    RoomKit::ScriptedPeer& master = Peer("master");
    // Set after the first peer is in, so that peer stays and the next to join, this client, is
    // dropped.
    server_.SetDropAfterJoin([] { return true; });
    Frame();  // PhotonController.Start connects
    auto saw = [&master](RoomKit::MessageKind kind) {
        // Looks through everything received so far, so both messages are found even when the join
        // and the leaving arrive together.
        for (const Message& m : master.Received())
            if (m.kind == kind) return true;
        return false;
    };
    ASSERT_TRUE(
        Until([&] { return saw(RoomKit::MessageKind::PlayerJoined) && saw(RoomKit::MessageKind::PlayerLeft); }));
    ASSERT_TRUE(Until([] { return !PhotonNetwork::get_connected(); }));
    // Takes away the lines logged up to this point, so messages about the lost connection do not
    // count in the check at the end.
    TakeLoggerLines();
    chara::Playable* mine = nullptr;
    // The character is created after the connection is gone, so the local player must still be
    // usable offline. The pointer starts as null and stays so if an exception ends the lambda
    // early.
    Managed([&] { mine = AddPlayable(PhotonNetwork::get_player()); });
    Settle(60);
    EXPECT_TRUE(managed::IsAlive(mine));
    // Comparing with an empty list, not just a count, makes a failure print the error lines
    // themselves.
    EXPECT_EQ(TakeLoggerLines("Error"), std::vector<std::string>{});
}

}  // namespace
}  // namespace cooptest
