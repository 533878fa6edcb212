// The team battle's core on stepped frames over master rows made in code: sides built from a start
// record, HP rates, the start placement with the critical passes, hits between fighters and the map's
// limits, the soul-bomb boxes and their timer, the camera's framing, zoom and orbit, and the controller's
// road from the start of the fight to the finish request.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/teambattle/BattleMap.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/TargetAndPositionInitializer.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/battle/teambattle/tests/TeamBattleTestSupport.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/model/CharacterModel.h"
#include "game/model/SoundBankInfo.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace teambattlecoretest {
namespace {
using gametest::U;
using masterdatatest::MasterGameWorldTest;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using teambattletest::BuildTeam;
using teambattletest::Fighter;
using teambattletest::NewObject;
namespace core = Vantor::Games::TeamBattleCore;
namespace chara = Vantor::Games::TeamBattleCore::Character;
namespace common = Vantor::Games::Common;
namespace status = Vantor::Games::Common::Character::Status;
using Element = Vantor::Common::CharacterElementType;

// SetUp registers each of these numbers under a layer name before a fighter is built, and the
// tests compare a built object's layer with the number. A layer added here needs its own
// RegisterLayerName call in SetUp.
constexpr int32_t kHideLayer = 24, kEvadeLayer = 25, kMapLayer = 26, kMyTeamLayer = 27, kOpponentLayer = 28,
                  kPlayableLayer = 29;

// The controller without its road (start record, loading, building) and without the finalisation that
// clears the sound engine shared by the other suites.
class QuietController : public core::TeamBattleCoreController {
    MORVA_MEMBERLESS_CLASS("TeamBattleCoreTests", QuietController, core::TeamBattleCoreController)
  public:
    // Nothing is built on start-up, so a test must hand over what it needs: HitTest assigns both
    // teams, and single tests add the field map or the camera.
    bool OnInitialize() override { return false; }
    void OnFinalize() override {}
};

// The lambda runs while the program's static objects are set up, before gtest starts a test, so
// the class is on the list by the time a fixture adds a QuietController to an object. The bool is
// only there to carry the call and is not read, hence maybe_unused.
[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<QuietController>::Register(image); });
    return true;
}();

class TeamBattleCoreTest : public MasterGameWorldTest {
  protected:
    // Base set-up for the suites below. A derived fixture calls this one first, because building a
    // fighter needs the layers, the master rows and the ring prefab to be in place.
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        RegisterLayerName(kHideLayer, "Invisible");
        RegisterLayerName(kEvadeLayer, "Evade");
        RegisterLayerName(kMapLayer, "Map");
        RegisterLayerName(kMyTeamLayer, "MyTeam");
        RegisterLayerName(kOpponentLayer, "OpTeam");
        RegisterLayerName(kPlayableLayer, "Playable");
        // The order counts: the rows are written first, and the element magnifications are cached
        // after that. TearDown clears the cache again, so the next test does not begin with the
        // values of this one.
        WriteMasterDatabase(teambattletest::BattleTables());
        Vantor::Games::QuestBattle::Battle::CharacterElementMagnification::CacheMaster();
        // A fighter gets a ring at his feet while he is built, so the prefab has to be served
        // under its path before the first MakeTeam.
        ServeResource(chara::CharacterCircle::PrefabPath, teambattletest::RingPrefab());
    }
    void TearDown() override {
        // Some tests leave the scale at 0.3. Without this reset the next test would run its scaled
        // timers at less than a third of their speed.
        MorvaEngine::Time::set_timeScale(1);
        Vantor::Games::QuestBattle::Battle::CharacterElementMagnification::ClearCacheForTests();
        MasterGameWorldTest::TearDown();
    }

    // Builds one side and runs a frame, so the new components have had one update before the test
    // looks at them. Tactics 1 leaves slot i facing slot i; the critical tests pass 3. An empty
    // hps list sets no HP of the test's own.
    chara::Team* MakeTeam(bool mine, const std::vector<int>& ids, const std::vector<int>& hps = {}, int tactics = 1) {
        chara::Team* team = BuildTeam(mine, ids, hps, tactics);
        Frame();
        return team;
    }

    // The index is the place in the team list, counted from 0, with the leader in slot 0. The dead
    // keep their place, so the same index still finds a fighter after ForceDead.
    static chara::Character* At(chara::Team* team, int i) { return team->get_Characters()->get_Item(i); }
};

// ---- teams ----

TEST_F(TeamBattleCoreTest, SideSetUpNamesRatesAndOrders) {
    // The HPs 10, 100 and 1 become maxima of 100, 1000 and 10. They are this uneven so that the
    // rate at the end of the test tells a division of sums from an average of the three rates.
    chara::Team* mine = MakeTeam(true, {2001, 2002, 2003}, {10, 100, 1});
    chara::Team* theirs = MakeTeam(false, {2004});
    chara::Character* leader = At(mine, 0);
    // Hp 10 x the model's; the layer and name prefix by side; the ring blue under the player's.
    EXPECT_EQ(leader->get_Status()->get_HpMax(), 100);
    EXPECT_EQ(leader->get_gameObject()->get_layer(), kMyTeamLayer);
    EXPECT_EQ(At(theirs, 0)->get_gameObject()->get_layer(), kOpponentLayer);
    // rfind with start position 0 can only match at the very beginning, so a result of 0 means
    // that the name starts with the prefix.
    EXPECT_EQ(U(leader->get_gameObject()->get_name()).rfind("(M)", 0), 0u);
    EXPECT_EQ(U(At(theirs, 0)->get_gameObject()->get_name()).rfind("(O)", 0), 0u);
    ASSERT_NE(leader->get_FootCircle(), nullptr);
    EXPECT_EQ(leader->get_FootCircle()->get_Color(), (MorvaEngine::Color{0, 0, 1, 1}));
    EXPECT_EQ(At(theirs, 0)->get_FootCircle()->get_Color(), (MorvaEngine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(leader->get_MoveSpeed(), 8.0f);
    EXPECT_TRUE(leader->get_IsDisappear());
    // Orders: the other side's character is -1, the dead drop out of the living order.
    EXPECT_EQ(mine->GetTeamOrder(At(theirs, 0), true), -1);
    EXPECT_EQ(mine->GetTeamOrder(nullptr, true), -1);
    EXPECT_EQ(mine->GetTeamOrder(At(mine, 2), true), 2);
    At(mine, 1)->ForceDead();
    // With slot 1 dead the living are slots 0 and 2, so slot 2 moves up to order 1. Passing true
    // instead counts the dead as well, which gave slot 2 the order 2 above.
    EXPECT_EQ(mine->GetTeamOrder(At(mine, 2), false), 1);
    EXPECT_EQ(mine->GetTeamOrder(At(mine, 1), false), -1);
    // The rate is one division of the sums, the dead included: (100 + 0 + 10) / (100 + 1000 + 10).
    At(mine, 0)->get_Status()->set_Hp(100);
    // The rate is a stored value. The death of slot 1 does not touch it, and it stays at 1.0 until
    // CalclateHpRate runs; then it is 110 / 1110, about 0.099. Averaging the three rates would
    // give about 0.667.
    EXPECT_FLOAT_EQ(mine->get_ResultHpRate(), 1.0f);
    mine->CalclateHpRate();
    EXPECT_FLOAT_EQ(mine->get_ResultHpRate(), 110.0f / 1110.0f);
}

TEST_F(TeamBattleCoreTest, SetupDataAndTeamObjectNameFollowTheRecord) {
    auto* record = managed::New<Vantor::Model::TeamBattlePlayResponse>();
    record->LeagueId = 4;
    record->PlayerTeamId = 7;
    record->EnemyTeamId = 9;
    record->PlayerBattlePower = 1200;
    record->EnemyBattlePower = 900;
    // The leader is the first entry of the array, not the lowest id: 2002 stands before 2001 here,
    // and LeaderCharacterId must come out as 2002.
    record->PlayerTeam = managed::Array<Vantor::Model::TeamBattleCharacterModel*>::New(2);
    (*record->PlayerTeam)[0] = Fighter(2002);
    (*record->PlayerTeam)[1] = Fighter(2001);
    record->EnemyTeam = managed::Array<Vantor::Model::TeamBattleCharacterModel*>::New(1);
    (*record->EnemyTeam)[0] = Fighter(2005);
    record->Enemy = managed::New<Vantor::Model::TeamBattleEnemyModel>();
    record->Enemy->PlayerId = 55;
    record->Enemy->Name = System::String::New("Rival");
    record->Enemy->IsNpc = false;
    // The flag picks the side of the record: true reads the player's fields, false the enemy's.
    // The league id is shared by both.
    auto* mine = managed::New<chara::Team::SetupData>(record, true);
    auto* theirs = managed::New<chara::Team::SetupData>(record, false);
    EXPECT_EQ(mine->TeamId, 7);
    EXPECT_EQ(mine->LeaderCharacterId, 2002);
    EXPECT_EQ(mine->BattlePower, 1200);
    EXPECT_FALSE(mine->IsNpc);
    EXPECT_EQ(theirs->LeaderCharacterId, 2005);
    EXPECT_EQ(theirs->PlayerId, 55);
    EXPECT_EQ(theirs->LeagueId, 4);
    EXPECT_EQ(U(chara::TeamFactory::TeamObjectName(theirs)), "Rival(9)");
    // The record made here holds a name for the enemy alone, so the own side's name is set by hand
    // before the object name is put together as name, team id in brackets and [P].
    mine->PlayerName = System::String::New("me");
    EXPECT_EQ(U(chara::TeamFactory::TeamObjectName(mine)), "me(7)[P]");
    // The suffix is worked out from IsNpc at each call: the same data gave a bare "Rival(9)" above
    // and gives "Rival(9)[NPC]" now.
    theirs->IsNpc = true;
    EXPECT_EQ(U(chara::TeamFactory::TeamObjectName(theirs)), "Rival(9)[NPC]");
}

TEST_F(TeamBattleCoreTest, LastDeathRaisesTheTeamsDeadEventOnceWithThatCharacter) {
    chara::Team* mine = MakeTeam(true, {2001, 2002});
    std::vector<std::string> events;
    mine->add_OnDead(managed::NewDelegate<chara::Team::DeadEvent>(
        [&](chara::Team*, chara::Character* c) { events.push_back(U(c->get_gameObject()->get_name())); }));
    // One fighter is still alive after this death, so the team event must stay silent. The dead
    // one is invincible from here on.
    At(mine, 1)->ForceDead();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(At(mine, 1)->get_IsInvincible());
    // The last one keeps its body (the controller clears the flag while the death event runs).
    At(mine, 0)->set_IsDisappear(false);
    At(mine, 0)->ForceDead();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], U(At(mine, 0)->get_gameObject()->get_name()));
    // Both rings go at once; the other body 2.5 s later in real time, even at the slow-motion scale.
    EXPECT_FALSE(At(mine, 1)->get_FootCircle()->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(At(mine, 0)->get_FootCircle()->get_gameObject()->get_activeSelf());
    SetTimeScale(0.3f);
    // At 60 frames a second 147 frames are 2.45 s and the 6 below bring it to 2.55 s, so the two
    // checks enclose the 2.5 s closely. On scaled time only about 0.77 s would have passed, and
    // the body would still be there.
    Frames(147);
    EXPECT_TRUE(At(mine, 1)->get_gameObject()->get_activeSelf());
    Frames(6);
    EXPECT_FALSE(At(mine, 1)->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(At(mine, 0)->get_gameObject()->get_activeSelf());
}

TEST_F(TeamBattleCoreTest, AnExSkillNeedsASoulBombOfTheOwnSide) {
    chara::Team* mine = MakeTeam(true, {2001});
    chara::Character* c = At(mine, 0);
    // This has to hold first: for a fighter without an ex skill the two refusals below would come
    // out the same and say nothing about the soul bomb.
    ASSERT_TRUE(c->get_HasExSkill());
    EXPECT_FALSE(c->get_CanUseExSkill());
    EXPECT_FALSE(c->StartExSkill(nullptr, nullptr));
    mine->AddSoulBomb();
    EXPECT_TRUE(c->get_CanUseExSkill());
}

TEST_F(TeamBattleCoreTest, FootRingNeedsACharacterAndSpinsOneDegreeAFrame) {
    // Thrown hands back the exception's type and its message as one string, so the comparison
    // fixes both, down to the wording of the message.
    EXPECT_EQ(masterdatatest::Thrown([] { chara::CharacterCircle::Create(nullptr, true); }),
              "System.ArgumentNullException: 親となるキャラクタークラスを指定してください");
    chara::Team* mine = MakeTeam(true, {2001});
    chara::CharacterCircle* ring = At(mine, 0)->get_FootCircle();
    EXPECT_EQ(ring->get_transform()->get_localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(ring->get_transform()->get_localPosition(), (Vector3{0, 0.01f, 0}));
    // The ring has already been updated during MakeTeam's frame, so its yaw is read here and only
    // the difference is checked: 10 frames, 10 degrees. The x angle stays at 90, which keeps the
    // ring flat on the ground while it turns.
    const float yaw = ring->get_transform()->get_localEulerAngles().y;
    Frames(10);
    EXPECT_NEAR(ring->get_transform()->get_localEulerAngles().y, yaw + 10.0f, 1e-3f);
    EXPECT_NEAR(ring->get_transform()->get_localEulerAngles().x, 90.0f, 1e-3f);
}

// ---- loading ----

TEST_F(TeamBattleCoreTest, TheLoaderAsksForBothTeamsModelsThenTheirExModelsOnceAndTheThreeBattlePaths) {
    std::vector<SampleData::MasterTable> tables = teambattletest::BattleTables();
    modeltest::Cells withEx = teambattletest::CharacterRow(2002);
    withEx["ex_atk_resource_3d_id"] = "EX_2002";
    modeltest::Cells sharedEx = teambattletest::CharacterRow(2004);
    sharedEx["ex_atk_resource_3d_id"] = "CHR_2001";  // already asked for as a model
    modeltest::Cells emptyEx = teambattletest::CharacterRow(2005);
    emptyEx["ex_atk_resource_3d_id"] = "";
    // This replaces the first table of the list, so it relies on BattleTables putting m_character
    // there. If that order changes, another table is lost and m_character is in the list twice.
    tables[0] = modeltest::RowsLike("m_character", {teambattletest::CharacterRow(2001), withEx,
                                                    teambattletest::CharacterRow(2003), sharedEx, emptyEx});
    // SetUp has already written the plain rows. This second write has to come before the loader
    // reads the ex ids.
    WriteMasterDatabase(tables);
    auto* record = managed::New<Vantor::Model::TeamBattlePlayResponse>();
    auto fighters = [](std::vector<int> ids) {
        auto* a = managed::Array<Vantor::Model::TeamBattleCharacterModel*>::New(static_cast<int32_t>(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i) (*a)[static_cast<int32_t>(i)] = Fighter(ids[i]);
        return a;
    };
    // The ids are gathered in list order, the player's side first: 2002, 2001, 2004, then 2001
    // again, which is dropped, and 2005. The ex models follow in a second run: EX_2002 is new,
    // CHR_2001 is already on the list, and the empty id is skipped. That leaves five entries.
    record->PlayerTeam = fighters({2002, 2001});
    record->EnemyTeam = fighters({2004, 2001, 2005});
    std::vector<std::string> ids;
    for (System::String* id : *core::ResourceLoader::GetCharacterResource3dIds(record)) ids.push_back(U(id));
    EXPECT_EQ(ids, (std::vector<std::string>{"CHR_2002", "CHR_2001", "CHR_2004", "CHR_2005", "EX_2002"}));
    std::vector<std::string> maps;
    for (System::String* path : *core::ResourceLoader::GetRequiredMaps()) maps.push_back(U(path));
    EXPECT_EQ(maps, (std::vector<std::string>{"Models/MAP/07_SUL/MAP_0045_SUL_03_pfb",
                                              "Effects/Game/Common/Battle/FX_PBL/FX_PBL_001_pfb",
                                              "Models/Map_Objects/MO_0001_WoodBox/MO_0001_WoodBox_00_pfb"}));
    // The scene's loader component is found as the shared loader and used as the team battle's.
    auto* loader = NewObject("Controller")->AddComponent<core::ResourceLoader>();
    EXPECT_EQ(core::ResourceLoader::get_TeamBattleInstance(), loader);
}

TEST_F(TeamBattleCoreTest, TheLoaderCachesEachModelsSettingByItsOwnIdAndAFighterWithoutOneIsLeftOut) {
    std::vector<SampleData::MasterTable> tables = teambattletest::BattleTables();
    // The bundles hold a setting for CHR_2001 (the master's 3-D id itself) and none for CHR_2002.
    tables.push_back(masterdatatest::RecordTable(
        Vantor::Model::Orvels::MAssetMap::SELECT_STMT, {"asset_bundle_name", "asset_name"},
        {{{"id", "1"}, {"asset_bundle_name", "settings"}, {"asset_name", "Texts/_Settings/CHR_2001"}}}));
    WriteMasterDatabase(tables);
    auto* loader = NewObject("Loader")->AddComponent<core::ResourceLoader>();
    auto* ids = managed::New<core::ResourceLoader::StringList>();
    // Three kinds of id in one list: one with a row in the asset map, one without and an empty
    // one. Only the first may give a path; the others are passed over without an error.
    for (const char* id : {"CHR_2001", "CHR_2002", ""}) ids->Add(System::String::New(id));
    loader->SetUp(ids, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::string> paths;
    for (System::String* path : *loader->Resolve3DModelPaths()) paths.push_back(U(path));
    // The asset map's name is "Texts/_Settings/CHR_2001", while the path handed to the loader
    // comes without the leading "Texts/".
    EXPECT_EQ(paths, std::vector<std::string>{"_Settings/CHR_2001"});
    // Nothing cached here: the fighter's setting does not load, and the factory leaves it out instead of
    // making a model from nothing.
    chara::Team* team = NewObject("Team")->AddComponent<chara::Team>();
    EXPECT_EQ(
        chara::CharacterFactory::Create(teambattletest::Fighter(2001), team, true, true, chara::BattleTactics::Attack),
        nullptr);
    // Returning null is not enough: a half-made fighter must not stay behind as a child of the
    // team object either.
    EXPECT_EQ(team->get_transform()->get_childCount(), 0);
}

// ---- placement ----

TEST_F(TeamBattleCoreTest, StartPositionsLieOnBothEllipses) {
    chara::Team* mine = MakeTeam(true, {2001, 2002, 2003});
    chara::Team* theirs = MakeTeam(false, {2004, 2005, 2006});
    auto* placement = managed::New<chara::TargetAndPositionInitializer>(mine, theirs);
    struct Case {
        bool mine;
        int slot;
        Vector3 at;
    };
    // The own side stands at positive x and the opponents mirror it at negative x. Slot 0 is
    // nearest to the middle, and slots 1 and 2 stand further out on either side of it, slot 1 at
    // negative z.
    const Case cases[] = {{true, 0, {4, 0, 0}},   {true, 1, {7, 0, -6.062f}},   {true, 2, {7, 0, 6.062f}},
                          {false, 0, {-4, 0, 0}}, {false, 1, {-7, 0, -6.062f}}, {false, 2, {-7, 0, 6.062f}}};
    // Wherever both calls are used they run in this order. The first puts the fighters on the
    // default places; the second chooses the targets and, with the critical tactics, moves
    // opponents between places.
    placement->ApplyDefaultPosition();
    placement->DesideTargetAndPosition();
    for (const Case& c : cases) {
        chara::Character* body = At(c.mine ? mine : theirs, c.slot);
        const Vector3 p = body->get_transform()->get_position();
        EXPECT_NEAR(p.x, c.at.x, 1e-3f) << c.mine << c.slot;
        EXPECT_NEAR(p.z, c.at.z, 1e-3f) << c.mine << c.slot;
        // Not critical: slot i faces slot i.
        EXPECT_EQ(body->get_Target(), At(c.mine ? theirs : mine, c.slot)) << c.mine << c.slot;
    }
}

TEST_F(TeamBattleCoreTest, FrontPairingRunsThreePassesByListPosition) {
    chara::Team* mine = MakeTeam(true, {2001, 2002, 2003});
    chara::Team* theirs = MakeTeam(false, {2004});
    auto* placement = managed::New<chara::TargetAndPositionInitializer>(mine, theirs);
    // Called directly, without any placement, since the pairing goes by list position alone. Only
    // the first pass finds a fighter on both sides. In the other two the opponent is missing, so
    // own slots 1 and 2 are left without a target instead of sharing opponent 0.
    placement->DesideTargetFront(mine->get_Characters(), theirs->get_Characters());
    EXPECT_EQ(At(mine, 0)->get_Target(), At(theirs, 0));
    EXPECT_EQ(At(theirs, 0)->get_Target(), At(mine, 0));
    EXPECT_EQ(At(mine, 1)->get_Target(), nullptr);
    EXPECT_EQ(At(mine, 2)->get_Target(), nullptr);
}

// Elements per slot; the expected opponent slot standing opposite each own slot after the critical passes.
TEST_F(TeamBattleCoreTest, CriticalTacticsMovesOpponentsOppositeWhatTheyAreWeakAgainst) {
    // The elements are listed by slot, and facing is read from the own side: {1, 2, 0} means that
    // own slot 0 faces opponent 1, slot 1 faces opponent 2 and slot 2 faces opponent 0.
    struct Case {
        const char* what;
        std::vector<Element> mine, theirs;
        std::vector<int> facing;  // own slot i faces theirs[facing[i]] (-1: nobody)
    };
    // Hp beats Def (1.5), Sp beats Crt (1.1), Atk beats Hp (1.2), Def beats Atk (1.3); Hp against Atk is 0.9;
    // the rest is even.
    const std::vector<Case> cases = {
        {"each beats a different one",
         {Element::Hp, Element::Sp, Element::Atk},
         {Element::Hp, Element::Def, Element::Crt},
         {1, 2, 0}},
        {"one beating two takes the first free",
         {Element::Hp, Element::Hp, Element::Crt},
         {Element::Crt, Element::Def, Element::Def},
         {1, 2, 0}},
        {"even 1.0 counts, 0.9 does not",
         {Element::Sp, Element::Hp, Element::Crt},
         {Element::Crt, Element::Atk, Element::Sp},
         {0, 2, 1}},
    };
    // In the first case Hp in slot 0 takes Def (opponent 1), Sp takes Crt (2) and Atk takes Hp
    // (0). In the second both Hp slots beat Def: slot 0 takes the first one, opponent 1, so slot 1
    // has to take opponent 2, and Crt gets the remaining Crt.
    for (const Case& c : cases) {
        // Only the own side is given tactics 3; the opponents keep the default and are still the
        // ones that are moved.
        chara::Team* mine = MakeTeam(true, {2001, 2002, 2003}, {}, 3);
        chara::Team* theirs = MakeTeam(false, {2004, 2005, 2006});
        // The elements are overwritten on the built fighters, over what their master rows gave
        // them. This has to happen before the placement compares them.
        for (int i = 0; i < 3; ++i) {
            At(mine, i)->get_Status()->set_ElementType(c.mine[i]);
            At(theirs, i)->get_Status()->set_ElementType(c.theirs[i]);
        }
        auto* placement = managed::New<chara::TargetAndPositionInitializer>(mine, theirs);
        placement->ApplyDefaultPosition();
        placement->DesideTargetAndPosition();
        for (int i = 0; i < 3; ++i) {
            // In the third case Sp beats Crt and takes opponent 0. Hp rates 0.9 against Atk, so
            // opponent 1 is refused and the even Sp, opponent 2, is taken instead. Crt is left
            // with opponent 1, which gives {0, 2, 1}.
            chara::Character* expected = At(theirs, c.facing[i]);
            const Vector3 p = expected->get_transform()->get_position();
            const Vector3 want = placement->get_OpponentPositions()->get_Item(i);
            EXPECT_NEAR(p.x, want.x, 1e-4f) << c.what << " slot " << i;
            EXPECT_NEAR(p.z, want.z, 1e-4f) << c.what << " slot " << i;
            EXPECT_EQ(At(mine, i)->get_Target(), expected) << c.what << " slot " << i;
            EXPECT_EQ(expected->get_Target(), At(mine, i)) << c.what << " slot " << i;
        }
        // Each case builds fighters with the same ids again. Destroy only takes effect at the end
        // of a frame, so the Frame below is needed to have the old sides gone before the next ones
        // are made.
        MorvaEngine::Object::Destroy(mine->get_gameObject());
        MorvaEngine::Object::Destroy(theirs->get_gameObject());
        Frame();
    }
}

TEST_F(TeamBattleCoreTest, CriticalWithFewerOpponentsPairsByAscendingPosition) {
    chara::Team* mine = MakeTeam(true, {2001, 2002, 2003}, {}, 3);
    chara::Team* theirs = MakeTeam(false, {2004, 2005});
    // Own slot 2 beats opponent 0 (Hp beats Def); own slot 0 is even with opponent 1 (Atk against Def).
    At(mine, 0)->get_Status()->set_ElementType(Element::Atk);
    At(mine, 1)->get_Status()->set_ElementType(Element::Atk);
    At(mine, 2)->get_Status()->set_ElementType(Element::Hp);
    At(theirs, 0)->get_Status()->set_ElementType(Element::Def);
    At(theirs, 1)->get_Status()->set_ElementType(Element::Def);
    auto* placement = managed::New<chara::TargetAndPositionInitializer>(mine, theirs);
    placement->ApplyDefaultPosition();
    placement->DesideTargetAndPosition();
    // Opponent 0 stands at position 2, opponent 1 at position 0; the pairing reads positions 0 then 2, so own
    // slot 1 gets the opponent standing opposite slot 2.
    EXPECT_NEAR(At(theirs, 0)->get_transform()->get_position().z, 6.062f, 1e-3f);
    EXPECT_NEAR(At(theirs, 1)->get_transform()->get_position().x, -4.0f, 1e-3f);
    EXPECT_EQ(At(mine, 0)->get_Target(), At(theirs, 1));
    EXPECT_EQ(At(mine, 1)->get_Target(), At(theirs, 0));
    // Sorted by position the opponents read 1, 0, and they are dealt out to own slots 0 and 1.
    // Slot 2 is third in its list and finds no third opponent, although the one it beats stands
    // right opposite.
    EXPECT_EQ(At(mine, 2)->get_Target(), nullptr);
}

// ---- camera ----

class CameraTest : public TeamBattleCoreTest {
  protected:
    // The Camera goes on first, so it is already on the object when the controller is added. The
    // controller's distances, modes and final position can then be read without any scene around
    // it.
    core::CameraController* MakeCamera() {
        GameObject* go = NewObject("Main Camera");
        go->AddComponent<MorvaEngine::Camera>();
        return go->AddComponent<core::CameraController>();
    }
};

TEST_F(CameraTest, TargetsFramingAndDistanceSteps) {
    core::CameraController* camera = MakeCamera();
    EXPECT_EQ(camera->get_Mode(), core::LookAtMode::LookAt);
    EXPECT_FLOAT_EQ(camera->targetDistance, 20.0f);
    Transform* a = NewObject("a")->get_transform();
    Transform* b = NewObject("b")->get_transform();
    EXPECT_TRUE(camera->AddTarget(a));
    // Adding the same transform again is refused with false and the count stays at 1. A second
    // entry would pull the centre towards that fighter.
    EXPECT_FALSE(camera->AddTarget(a));
    EXPECT_EQ(camera->get_Targets()->get_Count(), 1);
    // One target: centred on it, no spread.
    a->set_position(Vector3{3, 1, -2});
    EXPECT_EQ(camera->CalclateCenterPoint(), (Vector3{3, 1, -2}));
    EXPECT_FLOAT_EQ(camera->horizontalRangeCache, 0);
    EXPECT_FLOAT_EQ(camera->virticalRangeCache, 0);
    // The main job's steps: horizontal -1→12, 4→15, 8→18, 12→22; vertical -1→12, 6→15, 10→18.
    using Z = core::CameraController::ZoomInfo;
    // ZoomInfo takes the distance first and the range second. The lowest step starts at -1, below
    // any possible spread, so a spread of 0 still finds a step and gives the distance 12.
    for (auto [d, r] : {std::pair{12.f, -1.f}, {15.f, 4.f}, {18.f, 8.f}, {22.f, 12.f}})
        camera->horizontalZoomInfo->Add(managed::New<Z>(d, r));
    for (auto [d, r] : {std::pair{12.f, -1.f}, {15.f, 6.f}, {18.f, 10.f}})
        camera->virticalZoomInfo->Add(managed::New<Z>(d, r));
    camera->CheckDistance();
    EXPECT_FLOAT_EQ(camera->targetDistance, 12.0f);  // the last target stays framed, not at distance 0
    camera->AddTarget(b);
    b->set_position(Vector3{-6, 0, 5});
    // The centre is the middle between the two targets on each axis: (3 - 6) / 2 = -1.5, (1 + 0) /
    // 2 = 0.5 and (-2 + 5) / 2 = 1.5. The same call refreshes the two range caches checked next.
    EXPECT_EQ(camera->CalclateCenterPoint(), (Vector3{-1.5f, 0.5f, 1.5f}));
    EXPECT_FLOAT_EQ(camera->horizontalRangeCache, 9);
    // The vertical range is the spread along z, from -2 to 5, and not the difference in height,
    // which is only 1 here.
    EXPECT_FLOAT_EQ(camera->virticalRangeCache, 7);
    camera->CheckDistance();
    // The horizontal 9 has passed the step at 8 and asks for 18; the vertical 7 has passed the
    // step at 6 and asks for 15. The larger distance wins, so that both spreads fit.
    EXPECT_FLOAT_EQ(camera->targetDistance, 18.0f);
    camera->RemoveTarget(a);
    camera->RemoveTarget(b);
    // With no targets left the centre falls back to the origin; there must be no division by the
    // count of zero.
    EXPECT_EQ(camera->CalclateCenterPoint(), (Vector3{0, 0, 0}));
}

TEST_F(CameraTest, ZoomRunsOnScaledTimeAndStopResultLandsOnTheEnd) {
    core::CameraController* camera = MakeCamera();
    Transform* target = NewObject("t")->get_transform();
    int completed = 0;
    SetTimeScale(0.3f);
    // The zoom lasts 2 s of scaled time, which at the scale 0.3 takes 2 / 0.3, about 6.67 s of
    // real time. The completion callback may run only once, after that.
    camera->StartZoom(target, managed::NewDelegate<System::Action>([&] { ++completed; }), 2.0f);
    EXPECT_EQ(camera->get_Mode(), core::LookAtMode::Zoom);
    EXPECT_FLOAT_EQ(camera->targetDistance, 10.0f);
    Frames(6 * 60 + 30);  // 6.5 s of real time: 1.95 s scaled
    EXPECT_EQ(completed, 0);
    Frames(20);  // past 6.67 s
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(camera->get_Mode(), core::LookAtMode::LookAt);
    // The end of the zoom does not bring back the distance the camera started with: it is 20 on a
    // new camera, 10 during the zoom and 15 once the camera looks at its targets again.
    EXPECT_FLOAT_EQ(camera->targetDistance, 15.0f);
    SetTimeScale(1.0f);
    // The second, fourth and sixth arguments come back in the checks below as the final angle in
    // radians, the final height and the final radius.
    camera->StartResult(0.0f, 1.0f, 2.0f, 4.0f, 5.0f, 9.0f, 0.1f, Vector3{0, 1, 0});
    Frames(3);
    // Only three frames of the orbit have run, and wherever it stands StopResult puts the camera
    // on the end values: x = 9 sin 1, about 7.57, y = 4 and z = 9 cos 1, about 4.86. The mode
    // becomes None, so no framing takes over afterwards.
    camera->StopResult();
    EXPECT_EQ(camera->get_Mode(), core::LookAtMode::None);
    const Vector3 p = camera->get_transform()->get_position();
    EXPECT_FLOAT_EQ(p.x, 9.0f * std::sin(1.0f));
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    EXPECT_FLOAT_EQ(p.z, 9.0f * std::cos(1.0f));
}

// ---- map ----

TEST_F(TeamBattleCoreTest, MapLimitsComeFromItsWallsOrDefaultToTen) {
    GameObject* bare = NewObject("bare");
    auto* open = bare->AddComponent<core::Map::Map>();
    open->SetupCollider();
    // The signs are easy to mix up: left is positive x and right negative, while forward is
    // negative z and back positive.
    EXPECT_FLOAT_EQ(open->get_LeftLimit(), 10);
    EXPECT_FLOAT_EQ(open->get_RightLimit(), -10);
    EXPECT_FLOAT_EQ(open->get_ForwardLimit(), -10);
    EXPECT_FLOAT_EQ(open->get_BackLimit(), 10);
    GameObject* walled = NewObject("walled");
    struct Wall {
        const char* name;
        Vector3 position, scale;
    };
    for (const Wall& w : {Wall{"Collider_L", {12.5f, 0, 0}, {1, 1, 20}}, Wall{"Collider_R", {-12.5f, 0, 0}, {1, 1, 20}},
                          Wall{"Collider_F", {0, 0, -9}, {30, 1, 2}}, Wall{"Collider_B", {0, 0, 9}, {30, 1, 2}}}) {
        GameObject* go = NewObject(w.name, walled->get_transform());
        go->get_transform()->set_position(w.position);
        go->get_transform()->set_localScale(w.scale);
        go->AddComponent<MorvaEngine::BoxCollider>();
    }
    // The name begins like a wall's, but the object has no collider and must be skipped. Taken for
    // a wall at (50, 0, 50) it would move the limits far out.
    NewObject("ColliderWithoutCollider", walled->get_transform())->get_transform()->set_position(Vector3{50, 0, 50});
    auto* map = walled->AddComponent<core::Map::Map>();
    map->SetupCollider();
    // A limit is the inner face of the wall, not its centre. A box collider is one unit wide
    // before scaling, so the left wall gives 12.5 - 1 / 2 = 12 and the front one, 2 deep, gives -9
    // + 2 / 2 = -8.
    EXPECT_FLOAT_EQ(map->get_LeftLimit(), 12);
    EXPECT_FLOAT_EQ(map->get_RightLimit(), -12);
    EXPECT_FLOAT_EQ(map->get_ForwardLimit(), -8);
    EXPECT_FLOAT_EQ(map->get_BackLimit(), 8);
}

TEST_F(TeamBattleCoreTest, TheNightLightIsOnAndTheDayLightOffForANightMap) {
    // The two lights are named after the map, without its "_pfb", followed by _D_ for day or _N_
    // for night. Change the three names together.
    GameObject* root = NewObject("MAP_0045_SUL_03_pfb");
    GameObject* day = NewObject("MAP_0045_SUL_03_D_RealtimeLight", root->get_transform());
    GameObject* night = NewObject("MAP_0045_SUL_03_N_RealtimeLight", root->get_transform());
    auto* nightLight = night->AddComponent<MorvaEngine::Light>();
    day->AddComponent<MorvaEngine::Light>();
    auto* map = root->AddComponent<core::Map::Map>();
    map->SetupRealTimeLight(true);
    EXPECT_TRUE(night->get_activeSelf());
    EXPECT_FALSE(day->get_activeSelf());
    EXPECT_TRUE(map->get_IsNighttime());
    EXPECT_EQ(map->get_RealtimeLight(), nightLight);
    // The day light was switched off by the first call, so this one has to find and wake an
    // inactive child.
    map->SetupRealTimeLight(false);
    EXPECT_TRUE(day->get_activeSelf());
    EXPECT_FALSE(night->get_activeSelf());
    // A map without its lights cannot be lit: the set-up fails there.
    auto* bare = NewObject("MAP_X_pfb")->AddComponent<core::Map::Map>();
    // Only the start of the string is compared: the exception's type matters here, not the wording
    // of its message.
    EXPECT_EQ(masterdatatest::Thrown([&] { bare->SetupRealTimeLight(true); }).rfind("System.NullReferenceException", 0),
              0u);
}

// ---- hits and bounds ----

class HitTest : public TeamBattleCoreTest {
  protected:
    // QuietController builds nothing, so the two sides are assigned by hand. The field map and the
    // camera are left for the tests that need them, which keeps the map's limits out of the hit
    // tests.
    void SetUp() override {
        TeamBattleCoreTest::SetUp();
        controller = NewObject("Controller")->AddComponent<QuietController>();
        mine = MakeTeam(true, {2001, 2002});
        theirs = MakeTeam(false, {2003});
        controller->MyTeam = mine;
        controller->OpponentTeam = theirs;
    }
    // The attacker's first normal attack, started, as the hit tests hand it over.
    common::Character::Attack::AttackAction* Swing(chara::Character* attacker, bool strong, float weight = 1.5f) {
        // The type and the weight are written into the fighter's own attack info before the attack
        // starts. The info keeps them between swings, so both are set on each call; otherwise a
        // normal swing after a strong one could still knock back.
        auto* info = attacker->FindNormalAttackInfoByNo(1);
        info->knockBackType = strong ? common::Character::Attack::KnockBackType::Strong
                                     : common::Character::Attack::KnockBackType::Normal;
        info->knockBackWeight = weight;
        // An earlier swing may still be running or may have moved the combo on. Forcing Idle and
        // resetting the count makes each call start with attack number 1, the one whose info was
        // just changed.
        attacker->get_StateMachine()->ChangeState(common::Character::StateType::Idle, true);
        attacker->ResetContinuousNormalAttackCount();
        EXPECT_TRUE(attacker->NormalAttack(nullptr, nullptr));
        return attacker->get_CurrentAttackAction();
    }
    QuietController* controller = nullptr;
    chara::Team* mine = nullptr;
    chara::Team* theirs = nullptr;
};

TEST_F(HitTest, SameSideNeverHurtsAndAStrongHitKnocksBackUnlessItKills) {
    std::vector<bool> collided;
    chara::Character* target = At(theirs, 0);
    target->add_OnCollidedAttack(managed::NewDelegate<chara::Character::CollidedAttackEvent>(
        [&](chara::Character*, bool s) { collided.push_back(s); }));
    // The teammate reports into the same list as the target. That it is still empty after the
    // friendly swing shows that the event is not raised at all, not just that no HP is lost.
    At(mine, 1)->add_OnCollidedAttack(managed::NewDelegate<chara::Character::CollidedAttackEvent>(
        [&](chara::Character*, bool s) { collided.push_back(s); }));
    // A teammate's swing changes nothing.
    const int32_t before = At(mine, 1)->get_Status()->get_Hp();
    At(mine, 1)->OnCollisionAttack(Swing(At(mine, 0), true));
    EXPECT_EQ(At(mine, 1)->get_Status()->get_Hp(), before);
    EXPECT_TRUE(collided.empty());
    // A strong hit on a living opponent: damage, flag true, knocked back at 6 x the weight, away from the attacker.
    At(mine, 0)->get_transform()->set_position(Vector3{0, 0, 0});
    target->get_transform()->set_position(Vector3{3, 0, 0});
    target->OnCollisionAttack(Swing(At(mine, 0), true));
    EXPECT_LT(target->get_Status()->get_Hp(), target->get_Status()->get_HpMax());
    ASSERT_EQ(collided.size(), 1u);
    EXPECT_TRUE(collided[0]);
    EXPECT_EQ(target->get_CurrentStateType(), common::Character::StateType::Damage);
    // Six times the default weight of 1.5. This 9 comes up again in the last part of the test.
    EXPECT_FLOAT_EQ(target->get_KnockBackSpeed(), 9.0f);
    EXPECT_EQ(target->get_MoveDirection(), (Vector3{1, 0, 0}));
    // A normal hit raises false.
    Frames(60);
    target->OnCollisionAttack(Swing(At(mine, 1), false));
    ASSERT_EQ(collided.size(), 2u);
    EXPECT_FALSE(collided[1]);
    // A strong hit that kills: false, no knock-back.
    Frames(60);
    // With 1 HP left the next hit is sure to kill, whatever the damage formula yields.
    target->get_Status()->set_Hp(1);
    const Vector3 at = target->get_transform()->get_position();
    // The weight 4 would give a knock-back speed of 24. The speed still being the 9 of the first
    // strong hit, and the position not changing, show that the deadly hit started no knock-back.
    target->OnCollisionAttack(Swing(At(mine, 0), true, 4.0f));
    ASSERT_EQ(collided.size(), 3u);
    EXPECT_FALSE(collided[2]);
    EXPECT_TRUE(target->get_IsDead());
    EXPECT_EQ(target->get_CurrentStateType(), common::Character::StateType::Dead);
    EXPECT_FLOAT_EQ(target->get_KnockBackSpeed(), 9.0f);
    EXPECT_EQ(target->get_transform()->get_position(), at);
    // No action: a warning, nothing else.
    target->OnCollisionAttack(nullptr);
}

TEST_F(HitTest, TheLimitItselfBecomesTheCoordinateOnceTheBodyIsPast) {
    auto* map = NewObject("map")->AddComponent<core::Map::Map>();
    map->SetupCollider();  // no walls: +-10
    controller->FieldMap = map;
    chara::Character* c = At(mine, 0);
    struct Case {
        Vector3 from, to;
    };
    // Radius 0.5: 0.4 past a limit stays, 0.6 past lands on the limit.
    const Case cases[] = {{{10.4f, 0, 0}, {10.4f, 0, 0}}, {{10.6f, 0, 0}, {10, 0, 0}},
                          {{-10.6f, 0, 2}, {-10, 0, 2}},  {{1, 0, -10.4f}, {1, 0, -10.4f}},
                          {{1, 0, -10.6f}, {1, 0, -10}},  {{0, 3, 10.7f}, {0, 3, 10}}};
    for (const Case& k : cases) {
        c->get_transform()->set_position(k.from);
        // The clamp runs in the frame's update. At 10.4 the near edge of the body is at 9.9, still
        // inside, so nothing changes. At 10.6 it is at 10.1, past the limit, and the centre is set
        // to 10 itself, not to 10 plus or minus the radius.
        Frame();
        const Vector3 p = c->get_transform()->get_position();
        EXPECT_NEAR(p.x, k.to.x, 1e-4f) << k.from.x << "," << k.from.z;
        EXPECT_NEAR(p.z, k.to.z, 1e-4f) << k.from.x << "," << k.from.z;
    }
    // While a cut-in plays nobody is clamped.
    controller->IsExSkillCutIn = true;
    c->get_transform()->set_position(Vector3{11, 0, 0});
    Frame();
    EXPECT_NEAR(c->get_transform()->get_position().x, 11.0f, 1e-4f);
}

TEST_F(HitTest, CutInBroadcastsPairUpAndADifferentEndOnlyWarns) {
    auto* camera = NewObject("cam")->AddComponent<core::CameraController>();
    controller->cameraController = camera;
    chara::Character* user = At(mine, 0);
    // The start of a cut-in takes the user off the camera's targets and the matching end puts him
    // back, so he has to be a target beforehand for the counts 0 and 1 to mean something.
    camera->AddTarget(user->get_transform());
    controller->BroadcastSkillCutInStart(user);
    EXPECT_TRUE(controller->get_IsExSkillCutIn());
    EXPECT_EQ(camera->get_Targets()->get_Count(), 0);
    // A second start while a cut-in is running does not take it over: the first user stays the one
    // whose end is awaited.
    controller->BroadcastSkillCutInStart(At(mine, 1));
    EXPECT_EQ(controller->get_UsedExSkillCharacter(), user);
    // Taking the lines empties the log, so the search below sees only what the mismatched end has
    // written.
    TakeLoggerLines();
    controller->BroadcastSkillCutInEnd(At(mine, 1));
    EXPECT_TRUE(controller->get_IsExSkillCutIn());
    bool warned = false;
    for (const std::string& line : TakeLoggerLines("Warn"))
        warned |= line.find("発動したキャラクターと終了したキャラクターが違います") != std::string::npos;
    EXPECT_TRUE(warned);
    controller->BroadcastSkillCutInEnd(user);
    EXPECT_FALSE(controller->get_IsExSkillCutIn());
    EXPECT_EQ(controller->get_UsedExSkillCharacter(), nullptr);
    EXPECT_EQ(camera->get_Targets()->get_Count(), 1);
    // Thumbnail taps fire nothing outside the fight.
    controller->CurrentSceneState = core::SceneState::Effect;
    // The stock is filled first so that the tap is turned down because of the scene state and not
    // for lack of a bomb. The bomb must still be there afterwards.
    mine->AddSoulBomb();
    user->OnClickThumnail(nullptr);
    EXPECT_NE(user->get_CurrentStateType(), common::Character::StateType::ExSkill);
    EXPECT_EQ(mine->get_BombStock()->get_CurrentNum(), 1);
}

TEST_F(HitTest, FinalizingDestroysTheMapAndBothSides) {
    auto* map = NewObject("map")->AddComponent<core::Map::Map>();
    controller->FieldMap = map;
    // The object is kept here because the controller's reference to the team is null right after
    // the clean-up.
    GameObject* mineObject = mine->get_gameObject();
    controller->FinalizeResources();
    EXPECT_EQ(controller->get_FieldMap(), nullptr);
    EXPECT_EQ(controller->get_MyTeam(), nullptr);
    EXPECT_EQ(controller->get_OpponentTeam(), nullptr);
    // The references are cleared at once, but Destroy only takes effect at the end of the frame,
    // so the object can be checked only after this one.
    Frame();
    EXPECT_FALSE(managed::IsAlive(mineObject));
    // With both sides gone the search still has to return a list, an empty one, since other
    // objects may ask for targets late.
    EXPECT_TRUE(controller->FindAliveTargets(true)->get_Count() == 0);
}

// ---- sounds ----

// One bank with the fighters' one motion sound, mapped as the master data would map it.
class SoundTest : public HitTest {
  protected:
    void SetUp() override {
        HitTest::SetUp();
        // Set before Init, so that the engine starts with rendering in the test's hands and not
        // driven by an audio device.
        SoundKit::SoundEngine::SetManualRenderForTests(true);
        ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
        soundengine::SoundBankData bank;
        bank.name = "SE_TEAM";
        bank.events.push_back(soundengine::BankEvent{"Play_SE_STEP", {}});
        auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
        auto* info = managed::New<Vantor::Model::SoundBankInfo>();
        info->EventName = System::String::New("Play_SE_STEP");
        info->FileName = System::String::New("SE_TEAM.bnk");
        // The map's key is the event name in upper case, while the info itself keeps the name as
        // written. The file name in the info has to match the file written below.
        map->set_Item(managed::StringOps::ToUpperInvariant(System::String::New("Play_SE_STEP")), info);
        const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the sound manager gets the list. The folder path is joined without a
        // separator and so has to end in one.
        std::ofstream(U(SoundKit::SoundEngine::GetBankFolderPath()) + "SE_TEAM.bnk", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        Vantor::Common::SoundManager::SetSoundBankInfoList(map);
        // Drops the calls recorded during the set-up, so that the first Posts counts only what its
        // test has posted.
        soundengine::TakeCallRecords();
    }
    void TearDown() override {
        SoundKit::SoundEngine::Term();
        HitTest::TearDown();
    }
    // Makes the animation event a motion clip would send: the bank event and the function name are
    // packed into the string parameter, from which OnSound has to read them.
    static MorvaEngine::AnimationEvent* Step() {
        auto* motion = managed::New<Vantor::Games::QuestBattle::Animations::MotionEvent>();
        motion->BankEvent = System::String::New("Play_SE_STEP");
        motion->Function = System::String::New("OnSound");
        auto* e = managed::New<MorvaEngine::AnimationEvent>();
        e->set_stringParameter(common::AnimationEventUtility::EncodeSoundStringParameter(motion));
        return e;
    }
    // Counts the posts since the last call, because taking the records empties them. The two
    // checks in the test are therefore separate counts, not a running total.
    static int Posts() {
        int n = 0;
        for (const std::string& line : soundengine::TakeCallRecords())
            n += line.rfind("PostEvent Play_SE_STEP", 0) == 0;
        return n;
    }
};

TEST_F(SoundTest, OnlyLeadersSoundOnceTheWinCutInAsksForIt) {
    chara::Character* leader = At(mine, 0);
    chara::Character* member = At(mine, 1);
    ASSERT_TRUE(leader->get_IsLeader());
    ASSERT_FALSE(member->get_IsLeader());
    leader->OnSound(Step());
    member->OnSound(Step());
    EXPECT_EQ(Posts(), 2);
    // Before the switch the leader and the member both sound, which makes 2. After it three
    // fighters step but only the two leaders are heard, so the count is 2 again: the rule applies
    // to each side's leader, not only to the player's.
    controller->set_ForcePlayCharacterSoundOnlyLeader(true);
    leader->OnSound(Step());
    member->OnSound(Step());
    At(theirs, 0)->OnSound(Step());  // the opponent's leader
    EXPECT_EQ(Posts(), 2);
}

// ---- soul bombs ----

class SoulBombTest : public HitTest {
  protected:
    void SetUp() override {
        HitTest::SetUp();
        manager = core::SoulBombsManager::get_Instance();
        // The timer tests start, pause and read this counter, so a new one is put in place for
        // each test.
        manager->appearCounter = managed::New<common::FloatCounter>();
        for (int i = 0; i < 4; ++i) MakeBox();
        manager->add_OnAppearSoulBomb(managed::NewDelegate<core::SoulBombsManager::AppearEvent>(
            [this](core::Item::SoulBomb* b) { appeared.push_back(b); }));
        // Both teams listen to the same event, and each gets the taker passed along. Only the side
        // the breaker belongs to may add the bomb to its stock.
        manager->add_OnDisappearSoulBomb(
            managed::NewDelegate<core::SoulBombsManager::DisappearEvent>(mine, &chara::Team::OnDisappearSoulBomb));
        manager->add_OnDisappearSoulBomb(
            managed::NewDelegate<core::SoulBombsManager::DisappearEvent>(theirs, &chara::Team::OnDisappearSoulBomb));
        manager->add_OnDisappearSoulBomb(managed::NewDelegate<core::SoulBombsManager::DisappearEvent>(
            [this](core::Item::SoulBomb*, chara::Character* c) { takers.push_back(c); }));
    }
    // A box as the bundle builds it: the two meshes under their master, the bomb and its take effect.
    void MakeBox() {
        // The name ends in "(Clone)" like that of an object made from a prefab. The first test
        // expects the box without that ending once it has been set up.
        GameObject* box = NewObject("MO_0001_WoodBox_00_pfb(Clone)", manager->get_transform());
        Transform* master = NewObject("wood_box_01_master", box->get_transform())->get_transform();
        NewObject("wood_box_01_mdl", master);
        NewObject("wood_box_02_mdl", master);
        GameObject* bomb = NewObject("FX_PBL_001_pfb(Clone)", box->get_transform());
        GameObject* take = NewObject("FX_PBL_002(Clone)", box->get_transform());
        auto* soulBomb = box->AddComponent<core::Item::SoulBomb>();
        soulBomb->Setup(bomb, take, Vector3{0, 0, 0});
        // The way of a taken bomb: the box tells the manager, and the manager raises its own
        // event, which reaches the teams and the test's list. Without this link no team would get
        // a bomb.
        soulBomb->add_OnDisappear(managed::NewDelegate<core::Item::SoulBomb::DisappearEvent>(
            manager, &core::SoulBombsManager::DisappearSoulBomb));
        // Each box starts hidden and counts as dead, so the manager finds four free boxes and none
        // on the field.
        soulBomb->Hide();
        manager->get_SoulBombs()->Add(soulBomb);
    }
    // Turns seconds into whole frames at 60 a second. Rounding instead of cutting off keeps a
    // product such as 4.9 x 60 at 294 frames even if it falls just short in floating point.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

    core::SoulBombsManager* manager = nullptr;
    std::vector<core::Item::SoulBomb*> appeared;
    std::vector<chara::Character*> takers;
};

TEST_F(SoulBombTest, OneBoxAtATimeBrokenOnceAndTakenBySideOfTheBreakerEvenDead) {
    core::Item::SoulBomb* first = manager->get_SoulBombs()->get_Item(0);
    EXPECT_EQ(U(first->get_gameObject()->get_name()), "MO_0001_WoodBox_00_pfb");
    EXPECT_TRUE(first->get_IsDead());
    EXPECT_EQ(first->get_gameObject()->get_layer(), kMapLayer);
    manager->StartAppearIntervalRepeat();
    // The first box is due after 5 s: none may be there at 4.9 s, and exactly one at 5.1 s.
    Seconds(4.9);
    EXPECT_TRUE(appeared.empty());
    Seconds(0.2);
    ASSERT_EQ(appeared.size(), 1u);
    EXPECT_EQ(appeared[0], first);
    EXPECT_FALSE(first->get_IsDead());
    EXPECT_EQ(manager->GetAliveSoulBombAll()->get_Count(), 1);
    // An unbroken box blocks further appearances.
    Seconds(6);
    EXPECT_EQ(appeared.size(), 1u);
    // Hit twice: broken once. The breaker dies before the bomb is taken; his side still gets it 1.0 s later.
    chara::Character* breaker = At(theirs, 0);
    // The first hit decides who broke the box. The second comes from the other side and must
    // neither change the breaker nor start another taking.
    first->OnCollisionAttack(Swing(breaker, false));
    first->OnCollisionAttack(Swing(At(mine, 0), false));
    EXPECT_EQ(first->get_WhoBroke(), breaker);
    EXPECT_TRUE(first->get_IsDead());
    EXPECT_TRUE(first->soulBombGameObject->get_activeSelf());
    breaker->ForceDead();
    // Counted from the break, the two checks lie at 0.9 s and 1.1 s, on either side of the 1.0 s
    // delay.
    Seconds(0.9);
    EXPECT_TRUE(takers.empty());
    Seconds(0.2);
    ASSERT_EQ(takers.size(), 1u);
    EXPECT_EQ(takers[0], breaker);
    EXPECT_EQ(theirs->get_BombStock()->get_CurrentNum(), 1);
    EXPECT_EQ(mine->get_BombStock()->get_CurrentNum(), 0);
    EXPECT_TRUE(first->disappearEffectGameObject->get_activeSelf());
    // Hidden 1.0 s after being taken; then the next run of the timer shows a box again.
    EXPECT_TRUE(first->get_IsAppear());
    Seconds(1.1);
    EXPECT_FALSE(first->get_IsAppear());
    // This is a little more than one 5 s interval, so one run of the timer ends within it, and the
    // hidden box no longer blocks the next one.
    Seconds(5.1);
    EXPECT_EQ(appeared.size(), 2u);
    manager->EndBattle();
    Seconds(12);
    EXPECT_EQ(appeared.size(), 2u);
}

TEST_F(SoulBombTest, PointsAreNeverReusedTwiceRunningAndOnePointIsReused) {
    struct Case {
        std::vector<Vector3> points;
        std::set<int> allowedRepeats;  // an index that may follow itself
    };
    const std::vector<Case> cases = {
        {{}, {}}, {{{5, 0, 5}}, {0}}, {{{0, 0, 3}, {0, 0, -3}}, {}}, {{{0, 0, 3}, {0, 0, -3}, {3, 0, 0}}, {}}};
    for (const Case& c : cases) {
        manager->ClearAppearSoulBombPoint();
        // -1 stands for no earlier point, so the first draw of a case may land on any of its
        // points.
        manager->previousAppearPointindex = -1;
        for (const Vector3& p : c.points) manager->AddAppearSoulBombPoint(p);
        int previous = -1;
        for (int round = 0; round < 40; ++round) {
            core::Item::SoulBomb* b = manager->AppearSoulBombRandomPoint();
            ASSERT_NE(b, nullptr);
            const Vector3 at = b->get_transform()->get_position();
            // Without any points a box still appears, at the origin, and there is no index to look
            // at.
            if (c.points.empty()) {
                EXPECT_EQ(at, (Vector3{0, 0, 0}));
            } else {
                const int index = manager->get_PreviousAppearPointIndex();
                EXPECT_EQ(at, c.points[static_cast<size_t>(index)]);
                // A point may not follow itself unless it is the only one. With two points this
                // leaves no choice, and they must take turns through all 40 rounds.
                if (!c.allowedRepeats.count(index)) {
                    EXPECT_NE(index, previous) << c.points.size() << " points";
                }
                previous = index;
            }
            // Gives the box back before the next round. There are only four, far fewer than the 40
            // rounds of a case.
            b->Hide();
        }
    }
}

TEST_F(SoulBombTest, AFullStockPausesTheTimerAndSpendingResumesItWhateverTheOtherSide) {
    std::vector<std::pair<int, int>> gauge;
    mine->set_OnUpdateSoulBomb(
        managed::NewDelegate<chara::Team::SoulBombEvent>([&](int32_t n, int32_t max) { gauge.emplace_back(n, max); }));
    manager->StartAppearIntervalRepeat();
    // The stock holds 3, so the fourth bomb is lost. The gauge has to end at 3 of 3, and the timer
    // is paused because the stock is full.
    for (int i = 0; i < 4; ++i) mine->AddSoulBomb();
    EXPECT_EQ(mine->get_BombStock()->get_CurrentNum(), 3);
    EXPECT_EQ(gauge.back(), (std::pair<int, int>{3, 3}));
    EXPECT_TRUE(manager->get_AppearCounter()->get_IsPause());
    Seconds(6);
    EXPECT_TRUE(appeared.empty());
    // The other side is filled too before the player's side spends one. The timer has to run again
    // although one stock is still full.
    for (int i = 0; i < 3; ++i) theirs->AddSoulBomb();
    mine->UseSoulBomb();
    EXPECT_FALSE(manager->get_AppearCounter()->get_IsPause());
    EXPECT_EQ(gauge.back(), (std::pair<int, int>{2, 3}));
    EXPECT_TRUE(mine->get_CanUseSoulBomb());
    // An empty stock takes nothing and still reports.
    mine->UseSoulBomb();
    mine->UseSoulBomb();
    mine->UseSoulBomb();
    EXPECT_EQ(gauge.back(), (std::pair<int, int>{0, 3}));
    EXPECT_FALSE(mine->get_CanUseSoulBomb());
}

TEST_F(SoulBombTest, SlowMotionSlowsTheTimerButNotTheBreak) {
    SetTimeScale(0.3f);
    manager->StartAppearIntervalRepeat();
    Seconds(1.0);
    // One real second at the scale 0.3 moves the counter by 0.3. The tolerance leaves room for a
    // few frames of 0.005 each.
    EXPECT_NEAR(manager->get_AppearCounter()->get_CurrentValue(), 0.3f, 0.02f);
    // Called directly, because at this scale the timer would need 5 / 0.3, about 16.7 s, to bring
    // out a box.
    core::Item::SoulBomb* box = manager->AppearSoulBombRandomPoint();
    box->OnCollisionAttack(Swing(At(mine, 0), false));
    // The break runs on real time and is over after 1.0 s. On scaled time only about 0.3 s would
    // have passed by now, and nobody would have the bomb yet.
    Seconds(1.05);
    ASSERT_EQ(takers.size(), 1u);
    EXPECT_EQ(mine->get_BombStock()->get_CurrentNum(), 1);
}

}  // namespace
}  // namespace teambattlecoretest
