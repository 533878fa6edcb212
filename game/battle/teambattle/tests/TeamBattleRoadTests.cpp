// The controller's road from the start of the fight to the result against the loopback game server on a
// stepped clock: the fight started once, the slow motion at a wipe-out, the finish request 3.0 s of real
// time later at the normal speed with the rates of the wipe-out, one request a battle, and the result the
// server's. And the start records the battle refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "framework/core/platform/Platform.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/teambattle/BattleMap.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/battle/teambattle/tests/TeamBattleTestSupport.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/rendering/Camera.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace teambattleroadtest {
namespace {
using gametest::U;
using teambattletest::BuildTeam;
using teambattletest::NewObject;
namespace core = Vantor::Games::TeamBattleCore;
namespace chara = Vantor::Games::TeamBattleCore::Character;

// The controller with the fight handed to it by the test (no loading, no map) and without the
// finalisation that clears the sound engine shared by the other suites.
class RoadController : public core::TeamBattleCoreController {
    MORVA_MEMBERLESS_CLASS("TeamBattleRoadTests", RoadController, core::TeamBattleCoreController)
  public:
    bool OnInitialize() override { return false; }
    void OnFinalize() override {}
};

// The registration runs while the program's globals are set up, so the class is known before the
// first test builds its world. The value itself is never read; it exists only to run the function.
[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<RoadController>::Register(image); });
    return true;
}();

class TeamBattleRoadTest : public apitest::ApiWorldTest {
  protected:
    // Prepares a home folder, the master rows, the layers and two teams of three, then hands the
    // fight to the controller in the state just before it starts. The order matters: the home must
    // be set before the database path is asked for, and the rows must be in place before the teams
    // look up their characters.
    void SetUp() override {
        ApiWorldTest::SetUp();
        // Master rows in a home of the test's own.
        environment_.SetHomeDirectory(Folder());
        ios::SetAppEnvironment(&environment_);
        // The platform keeps values it has read before. Without this reset the path asked for next
        // could still be the one of an earlier test's home.
        Pinwale::IosPlatform::ResetCachedValues();
        const std::string files = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::filesystem::create_directories(files);
        // Rows and the knowledge of existing files may be left from another test and would hide
        // the database written below.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        std::vector<uint8_t> bytes;
        std::string error;
        // A failure here ends SetUp at once, and the test framework then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(SampleData::BuildMasterDatabase(teambattletest::BattleTables(), bytes, error)) << error;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything opens the database.
        std::ofstream(files + "/_master.db", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        RegisterLayerName(25, "Evade");
        RegisterLayerName(27, "MyTeam");
        RegisterLayerName(28, "OpTeam");
        ServeResource(chara::CharacterCircle::PrefabPath, teambattletest::RingPrefab());

        controller = NewObject("Controller")->AddComponent<RoadController>();
        auto* cameraObject = NewObject("Main Camera");
        cameraObject->AddComponent<MorvaEngine::Camera>();
        controller->cameraController = cameraObject->AddComponent<core::CameraController>();
        mine = BuildTeam(true, {2001, 2002, 2003});
        theirs = BuildTeam(false, {2004, 2005, 2006});
        controller->MyTeam = mine;
        controller->OpponentTeam = theirs;
        // The test adds the controller's handler to both teams itself, since the loading that
        // would connect them doesn't run here. Without it a wipe-out would never reach the
        // controller.
        for (chara::Team* team : {mine, theirs}) {
            team->add_OnDead(
                managed::NewDelegate<chara::Team::DeadEvent>(controller, &core::TeamBattleCoreController::OnTeamDead));
        }
        // Any number would do; the request sent at the end has to carry this one.
        controller->BattleId = 77;
        controller->CurrentSceneState = core::SceneState::Effect;
        Frame();
    }
    // Undoes the global state in case a test stopped halfway: a wipe-out leaves the time scale at
    // 0.3, and the caches would hand this test's rows to the next one. The environment is taken
    // out here because it is a member of the fixture and goes away with it. The base class is torn
    // down last, as SetUp began with it.
    void TearDown() override {
        MorvaEngine::Time::set_timeScale(1);
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        ios::SetAppEnvironment(nullptr);
        Pinwale::IosPlatform::ResetCachedValues();
        ApiWorldTest::TearDown();
    }
    // Goes through the server's log anew on each call and returns copies, so a result kept in a
    // local doesn't change when later requests arrive.
    std::vector<gameapitest::GameRequest> Finishes() {
        std::vector<gameapitest::GameRequest> found;
        for (const gameapitest::GameRequest& r : Server().Requests()) {
            if (r.raw.path == "/team_battle/finish") found.push_back(r);
        }
        return found;
    }
    // Looks through every warning taken from the log and only asks whether the text occurs
    // somewhere in one of them, so tests can name just the part that matters.
    bool Warned(const std::string& text) {
        bool found = false;
        for (const std::string& line : TakeLoggerLines("Warn")) found |= line.find(text) != std::string::npos;
        return found;
    }

    ios::RecordingAppEnvironment environment_;
    RoadController* controller = nullptr;
    chara::Team* mine = nullptr;
    chara::Team* theirs = nullptr;
};

TEST_F(TeamBattleRoadTest, AWipeOutSlowsTimeThenSendsOneFinishWithItsRatesAndShowsTheServersResult) {
    controller->StartGameCore();
    EXPECT_EQ(controller->get_CurrentSceneState(), core::SceneState::Battle);
    EXPECT_EQ(controller->get_MainCamera()->get_Mode(), core::LookAtMode::Battle);
    // Three fighters from each side are followed by the camera.
    EXPECT_EQ(controller->get_MainCamera()->get_Targets()->get_Count(), 6);
    // Drops what was logged so far, so the warning found next belongs to the second start. That
    // start must change nothing: the camera still has 6 targets and not 12.
    TakeLoggerLines();
    controller->StartGameCore();
    EXPECT_TRUE(Warned("] StartGameCore : already called start game core methods."));
    EXPECT_EQ(controller->get_MainCamera()->get_Targets()->get_Count(), 6);

    // The server calls it a loss though the client wiped the opponents out.
    Server().Answer("team_battle/finish", gameapitest::SignedBody(R"({"battle_result":2,"now_point":5})"));
    // Hit points 1000, 500 and 10 of 1000 each on the player's side.
    mine->get_Characters()->get_Item(1)->get_Status()->set_Hp(500);
    mine->get_Characters()->get_Item(2)->get_Status()->set_Hp(10);
    // The first opponent is at 250 when it is killed below. The rate of 0 at the end shows that
    // its hit points are counted after the death and not before.
    theirs->get_Characters()->get_Item(0)->get_Status()->set_Hp(250);
    theirs->get_Characters()->get_Item(1)->ForceDead();
    theirs->get_Characters()->get_Item(2)->ForceDead();
    // Two of three opponents are dead and time still runs normally: only the last death of a team
    // counts as a wipe-out.
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 1.0f);
    chara::Character* last = theirs->get_Characters()->get_Item(0);
    last->ForceDead();
    // The slow motion, the zoom and the pending result are all set inside ForceDead, before any
    // frame has run.
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 0.3f);
    // The fallen fighter has to stay visible, as the camera is zooming in on the scene.
    EXPECT_FALSE(last->get_IsDisappear());
    EXPECT_EQ(controller->get_MainCamera()->get_Mode(), core::LookAtMode::Zoom);
    EXPECT_TRUE(controller->get_IsResultPending());
    // Both last characters die within the window: the second wipe-out sends nothing more.
    mine->get_Characters()->get_Item(1)->ForceDead();
    mine->get_Characters()->get_Item(2)->ForceDead();
    mine->get_Characters()->get_Item(0)->ForceDead();
    // The warning names the state Battle, so the state alone doesn't block a second result. It is
    // still Battle until the server has answered, and the pending result is what turns the second
    // wipe-out away.
    EXPECT_TRUE(Warned("ResultGameCore() : current state is Battle"));

    // At 60 frames a second 174 frames are 2.9 s. The wait counts real time: by scaled time, at
    // 0.3, only 0.87 s would have passed.
    Frames(174);  // 2.9 s of real time
    EXPECT_TRUE(Finishes().empty());
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 0.3f);
    // Runs frames until the request has reached the server. By then the time scale must be back to
    // 1 and the camera must have let go of the fight.
    Pump([&] { return !Finishes().empty(); });
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 1.0f);
    EXPECT_EQ(controller->get_MainCamera()->get_Mode(), core::LookAtMode::None);
    // The scene leaves Battle only with the server's answer, not when the request is sent.
    Pump([&] { return controller->get_CurrentSceneState() != core::SceneState::Battle; });
    // Lets everything still under way finish, so that a second request would be in the log before
    // the requests are counted.
    Settle();
    ASSERT_EQ(Finishes().size(), 1u);
    const gameapitest::GameRequest sent = Finishes()[0];
    EXPECT_EQ(sent.Field("battle_id"), "77");
    // Rates at the wipe-out, the dead counted: (1000 + 500 + 10) / 3000 and 0 / 3000 (one decimal on the wire).
    EXPECT_FLOAT_EQ(mine->get_ResultHpRate(), 1510.0f / 3000.0f);
    // The rates were taken at the first wipe-out. The player's side has lost all its fighters
    // since then, and its rate is still 1510 / 3000 = 0.503, sent as 0.5.
    EXPECT_FLOAT_EQ(theirs->get_ResultHpRate(), 0.0f);
    EXPECT_EQ(sent.Field("result_json"), R"({"player_hp":"0.5","enemy_hp":"0.0","battle_detail":"hogehoge"})");
    // The opponents were wiped out first, yet the server answered with a loss, and its answer
    // decides both the state and get_IsWin.
    EXPECT_EQ(controller->get_CurrentSceneState(), core::SceneState::ResultLose);
    EXPECT_FALSE(controller->get_IsWin());
    TakeLoggerLines();
    // After the result a further call is refused by the state itself, and the warning now names
    // ResultLose instead of Battle.
    controller->ResultGameCore(theirs, last);
    EXPECT_TRUE(Warned("ResultGameCore() : current state is ResultLose"));
}

// The play's record in the battle screen's bag serves that battle alone: the battle's end lets the bag go of the
// record it read, and leaves a record stored since (the next battle's), or a bag it never read, as it is.
TEST_F(TeamBattleRoadTest, TheBattlesEndLetsTheBagGoOfTheRecordItReadUnlessANewerOneIsThere) {
    using Record = Vantor::Model::TeamBattlePlayResponse;
    using Vantor::Common::SceneManager;
    using Vantor::Common::Scenes;
    // Ends: the record read is still the one in the bag. NewerStored: it was replaced after it had
    // been read. NeverRead: the controller never asked for it.
    enum class Then { Ends, NewerStored, NeverRead };
    for (Then then : {Then::Ends, Then::NewerStored, Then::NeverRead}) {
        SCOPED_TRACE(static_cast<int>(then));
        // Starts each round with a fresh scene manager, so no record from the round before is left
        // in the bag.
        SceneManager::ResetForTests();
        Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::TeamBattleCore);
        auto* played = managed::New<Record>();
        bag->Set<Record*>(core::TeamBattleCoreController::PlayInfoKey, played);
        if (then != Then::NeverRead) {
            // Reading the record is what ties it to this controller; the release below acts only
            // on a record obtained this way.
            EXPECT_EQ(controller->GetResponseData(), played);
        }
        auto* newer = managed::New<Record>();
        if (then == Then::NewerStored) bag->Set<Record*>(core::TeamBattleCoreController::PlayInfoKey, newer);
        controller->ReleasePlayRecord();
        Record* left = bag->Get<Record*>(core::TeamBattleCoreController::PlayInfoKey, nullptr);
        // The three results are three different pointers: null, the newer record, or the one
        // stored first. Comparing identity matters, because both records are equally empty and
        // their contents couldn't tell them apart.
        EXPECT_EQ(left, then == Then::Ends ? nullptr : then == Then::NewerStored ? newer : played);
    }
    SceneManager::ResetForTests();
}

TEST_F(TeamBattleRoadTest, HostileStartRecordsAreRefusedWithTheirReason) {
    using Record = Vantor::Model::TeamBattlePlayResponse;
    // Makes n fighters with ids counting up from the given one, so fighters(2, 2004) gives 2004
    // and 2005.
    auto fighters = [](int n, int id = 2001) {
        auto* a = managed::Array<Vantor::Model::TeamBattleCharacterModel*>::New(n);
        for (int i = 0; i < n; ++i) (*a)[i] = teambattletest::Fighter(id + i);
        return a;
    };
    auto tactics = [](int n) { return managed::Array<int32_t>::New(n); };
    // Builds a new, acceptable record on each call. The enemy side has two fighters on purpose: a
    // team may be smaller than three, and its tactics must then have two entries as well.
    auto valid = [&] {
        auto* r = managed::New<Record>();
        r->PlayerTeam = fighters(3);
        r->EnemyTeam = fighters(2, 2004);
        r->PlayerBattleTactics = tactics(3);
        r->EnemyBattleTactics = tactics(2);
        r->Player = managed::New<Vantor::Model::PlayerModel>();
        r->Enemy = managed::New<Vantor::Model::TeamBattleEnemyModel>();
        return r;
    };
    // Null means that the record is accepted; a refusal returns the reason as text. This check
    // comes first, since otherwise the cases below could be refused for something other than what
    // they spoil.
    EXPECT_EQ(core::TeamBattleCoreController::CheckStartRecord(valid()), nullptr);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything. That is
        // why they create their arrays directly and don't call the helpers above.
        void (*spoil)(Record*);
        const char* reason;
    };
    // Each row breaks one thing and expects the reason for just that. A missing array counts as
    // one with 0 entries. The four fighters are all null, yet the reason given is their number, so
    // the size is checked before the characters are looked at.
    const Case cases[] = {
        {"no player team", [](Record* r) { r->PlayerTeam = nullptr; }, "the player team holds 0 characters"},
        {"an empty enemy team",
         [](Record* r) { r->EnemyTeam = managed::Array<Vantor::Model::TeamBattleCharacterModel*>::New(0); },
         "the enemy team holds 0 characters"},
        {"four fighters",
         [](Record* r) { r->PlayerTeam = managed::Array<Vantor::Model::TeamBattleCharacterModel*>::New(4); },
         "the player team holds 4 characters"},
        {"a null fighter", [](Record* r) { (*r->EnemyTeam)[1] = nullptr; },
         "the enemy team names an unknown character"},
        {"an unknown character", [](Record* r) { (*r->PlayerTeam)[0]->MCharacterId = 999; },
         "the player team names an unknown character"},
        {"short tactics", [](Record* r) { r->PlayerBattleTactics = managed::Array<int32_t>::New(2); },
         "the player tactics hold 2 entries for 3 characters"},
        {"no enemy tactics", [](Record* r) { r->EnemyBattleTactics = nullptr; },
         "the enemy tactics hold 0 entries for 2 characters"},
        {"no player record", [](Record* r) { r->Player = nullptr; }, "the start record has no player"},
        {"no opponent record", [](Record* r) { r->Enemy = nullptr; }, "the start record has no opponent"},
    };
    for (const Case& c : cases) {
        // A fresh record for each row keeps one row's damage out of the next.
        Record* r = valid();
        c.spoil(r);
        // The reason only has to contain the expected words; the text around them is free to
        // change.
        EXPECT_NE(U(core::TeamBattleCoreController::CheckStartRecord(r)).find(c.reason), std::string::npos) << c.what;
    }
    // A missing record has to be answered before any of its fields is read, and here the whole
    // text is compared.
    EXPECT_EQ(U(core::TeamBattleCoreController::CheckStartRecord(nullptr)), "no start record");
}

}  // namespace
}  // namespace teambattleroadtest
