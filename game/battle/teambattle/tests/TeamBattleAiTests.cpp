// The team battle's AI on code-made teams: the lotteries by tactic row (throw as 100 minus get, a tactic
// outside 1..3, all state weights 0, draws in insertion order), targets (critical by element, else the
// nearest, nobody alive with its warning), the ex-skill choice (the player's side never, a fallback by
// rarity, equal rarities shared), the frozen tick during a cut-in, the chase run's turn, the make-space
// dash toward the centre and the states' forced changes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Counters.h"
#include "game/battle/managers/CutInManagers.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/teambattle/AI/AiController.h"
#include "game/battle/teambattle/AI/AiStates.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/battle/teambattle/TeamBattleHooks.h"
#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"
#include "game/battle/teambattle/UI/CutInResult.h"
#include "game/battle/teambattle/UI/EnhanceUI.h"
#include "game/battle/teambattle/UI/PlayerNameUI.h"
#include "game/battle/teambattle/UI/SoulBombsUI.h"
#include "game/battle/teambattle/UI/TeamBattleUI.h"
#include "game/common/AspectCameras.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/GameConstant.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace teambattleaitest {
namespace {
using gametest::U;
using masterdatatest::MasterGameWorldTest;
using modeltest::Cells;
using modeltest::kNull;
using modeltest::RowsLike;
using modeltest::SampleTable;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;
namespace core = Vantor::Games::TeamBattleCore;
namespace chara = Vantor::Games::TeamBattleCore::Character;
namespace common = Vantor::Games::Common;
using namespace Vantor::Games::TeamBattleCore::AI;
using Element = Vantor::Common::CharacterElementType;

// The controller without its road and its finalisation.
class AiQuietController : public core::TeamBattleCoreController {
    // Adds no members of its own to the controller.
    MORVA_MEMBERLESS_CLASS("TeamBattleAiTests", AiQuietController, core::TeamBattleCoreController)
  public:
    bool OnInitialize() override { return false; }
    void OnFinalize() override {}
};

// Runs during static initialisation, ahead of the tests, so the class is on the image's list by
// the time SetUp adds it as a component. The lambda returns true because the variable needs an
// initialiser; nothing reads it.
[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<AiQuietController>::Register(image); });
    return true;
}();

// SetParent with false keeps the local transform, so a new child sits at its parent's origin and
// follows it when the parent moves. A null parent leaves the object at the root.
GameObject* NewObject(const char* name, Transform* parent = nullptr) {
    auto* go = managed::New<GameObject>(System::String::New(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent, false);
    return go;
}

// Characters differ in their ids, resource names and the ex group: 2006 has none, which makes it
// the fighter without an ex skill in the tests below. The heavy groups are null for everybody, so
// a normal attack (group 11) is there for all six and a heavy one for nobody.
Cells CharacterRow(int id) {
    return {{"id", std::to_string(id)},
            {"m_character_attack_group_id_normal", "11"},
            {"m_character_attack_group_id_heavy1", kNull},
            {"m_character_attack_group_id_heavy2", kNull},
            {"m_character_attack_group_id_heavy3", kNull},
            {"m_character_attack_group_id_ex", id == 2006 ? kNull : "15"},
            {"ex_atk_resource_3d_id", kNull},
            {"resource_3d_id", "CHR_" + std::to_string(id)},
            {"dash_type", "CommonDash"}};
}

// The group must match one named in CharacterRow (11 normal, 15 ex), or the characters have no
// attack behind that id. A heal_type and heal_value of 0 keep the ex attack from being a heal, on
// which the ex-skill test for tactic 2 relies.
Cells AttackRow(int id, int group) {
    return {{"id", std::to_string(id)},
            {"group_id", std::to_string(group)},
            {"m_attack_collision_id", "3"},
            {"heal_type", "0"},
            {"heal_value", "0"},
            {"buff_effect_time", "0"},
            {"atk_magnification", "100"},
            {"weight", "100"}};
}

// The two crt columns stay at 100 for all elements, so rows differ just in their plain effective
// and non-effective values.
Cells ElementRow(int id, int effective, int nonEffective) {
    return {{"id", std::to_string(id)},
            {"effective_magnification", std::to_string(effective)},
            {"non_effective_magnification", std::to_string(nonEffective)},
            {"crt_effective_magnification", "100"},
            {"crt_non_effective_magnification", "100"}};
}

// Stats are the same for all ids, so what sets two fighters apart comes from the master rows or
// from what a test changes. A new model is made at each call; two teams with the same id do not
// share one.
Vantor::Model::TeamBattleCharacterModel* Fighter(int id) {
    auto* m = managed::New<Vantor::Model::TeamBattleCharacterModel>();
    m->MCharacterId = id;
    m->Hp = 100;
    m->Attack = 30;
    m->Defence = 5;
    return m;
}

class TeamBattleAiTest : public MasterGameWorldTest {
  protected:
    // The order matters: the base world comes first, the database is written before the element
    // cache is filled from it, and the ring prefab is served before a team is built. The
    // controller comes last, since MakeTeam hangs its teams on it.
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        const char* layers[] = {"Invisible", "Evade", "Map", "MyTeam", "OpTeam", "Playable"};
        // Layers 24 to 29 in the array's order: Invisible is 24, MyTeam 27, Playable 29.
        for (int i = 0; i < 6; ++i) RegisterLayerName(24 + i, layers[i]);
        std::vector<Cells> characters;
        for (int id = 2001; id <= 2006; ++id) characters.push_back(CharacterRow(id));
        // The ids 2001 to 2006 cover all the fighters used below. Attack 101 belongs to group 11
        // and 501 to group 15, the two groups CharacterRow refers to.
        WriteMasterDatabase(
            {RowsLike("m_character", characters),
             RowsLike("m_character_attack", {AttackRow(101, 11), AttackRow(501, 15)}),
             SampleTable("m_attack_collision"),
             RowsLike("m_character_element", {ElementRow(1, 150, 90), ElementRow(2, 110, 100), ElementRow(3, 120, 90),
                                              ElementRow(4, 130, 100), ElementRow(5, 100, 100)}),
             SampleTable("m_constant"), SampleTable("m_team_battle_order"), SampleTable("m_team_effect"),
             SampleData::RawImageTableColumns(), SampleData::AssetMapTableColumns(),
             SampleData::AssetBundleTableColumns()});
        Vantor::Games::QuestBattle::Battle::CharacterElementMagnification::CacheMaster();
        // Stands in for the ring prefab at the path the character code loads it from.
        GameObject* ring = NewObject("CharacterCircle");
        ring->AddComponent<chara::CharacterCircle>();
        ServeResource(chara::CharacterCircle::PrefabPath, ring);
        // The tuning rows.
        GameConstant::TeamBattleAiWaitStateWeight = 20;
        // With the 20 before it and the 20 after it the state weights add up to 100, so each
        // weight reads as a percentage: 2000 draws should give about 400, 1200 and 400.
        GameConstant::TeamBattleAiAttackStateWeight = 60;
        GameConstant::TeamBattleAiMakeSpaceStateWeight = 20;
        // For each tactic the normal and heavy weights are both stored, but of the soul bomb pair
        // just the get side is. Throwing is the rest: 100 - 40 = 60 for this row, 70 for the
        // ex-skill row and 50 for the critical one.
        GameConstant::TeamBattleAiHeavyTacticsNormalAttackWeight = 30;
        GameConstant::TeamBattleAiHeavyTacticsHeavyAttackWeight = 70;
        GameConstant::TeamBattleAiHeavyTacticsGetSoulBombWeight = 40;
        GameConstant::TeamBattleAiExSkillTacticsNormalAttackWeight = 50;
        GameConstant::TeamBattleAiExSkillTacticsHeavyAttackWeight = 50;
        GameConstant::TeamBattleAiExSkillTacticsGetSoulBombWeight = 30;
        GameConstant::TeamBattleAiCriticalTacticsNormalAttackWeight = 40;
        GameConstant::TeamBattleAiCriticalTacticsHeavyAttackWeight = 60;
        GameConstant::TeamBattleAiCriticalTacticsGetSoulBombWeight = 50;
        // The cap that the re-entry test reaches by setting the state's counter to 2.
        GameConstant::TeamBattleAiMaxAttackMakeSpaceCount = 2;
        // The cut-in test depends on this length: 70 frames must be enough for the wait to run
        // out.
        GameConstant::TeamBattleAiWaitStateTime = 1.0f;
        core_ = NewObject("Controller")->AddComponent<AiQuietController>();
    }
    // The tuning values, the random source and the element cache are static and outlive the
    // fixture. Without these resets a seed or a weight set by one test would leak into the next
    // one.
    void TearDown() override {
        GameConstant::ResetForTests();
        common::LotteryWeight::SetRandomize(nullptr);
        Vantor::Games::QuestBattle::Battle::CharacterElementMagnification::ClearCacheForTests();
        MasterGameWorldTest::TearDown();
    }

    // Builds one side: a body per id under the team's object, in the order of ids, so At(team, i)
    // is the fighter of ids[i]. The same tactic goes to all of them. The side's pointer on core_
    // is overwritten, so a second call for the same side replaces the team the game sees, while
    // the earlier one stays usable through the pointer returned before.
    chara::Team* MakeTeam(bool mine, const std::vector<int>& ids, int tactics = 1) {
        auto* go = NewObject(mine ? "Mine" : "Theirs");
        auto* team = go->AddComponent<chara::Team>();
        auto* data = managed::New<chara::Team::SetupData>();
        data->IsMine = mine;
        data->TeamId = mine ? 1 : 2;
        data->PlayerName = System::String::New(mine ? "me" : "rival");
        data->Tactics = managed::Array<int32_t>::New(static_cast<int32_t>(ids.size()));
        // The array is as long as the character list, one tactic per fighter in the same order.
        for (size_t i = 0; i < ids.size(); ++i) (*data->Tactics)[static_cast<int32_t>(i)] = tactics;
        auto* list = managed::New<chara::Team::CharacterList>();
        for (size_t i = 0; i < ids.size(); ++i) {
            // The temporary string lives until the end of the full expression, so its c_str() is
            // still valid while NewObject copies it into a managed string.
            auto* body = NewObject(("Body" + std::to_string(ids[i])).c_str(), go->get_transform());
            auto* c = body->AddComponent<chara::Character>();
            // The fifth argument is true for index 0 alone; the win cut-in test expects that
            // fighter in the leader's place.
            c->SetUp(nullptr, Fighter(ids[i]), team, mine, i == 0, static_cast<chara::BattleTactics>(tactics));
            list->Add(c);
        }
        // The list has to be complete here, since the team takes its characters from it.
        team->SetUp(data, list);
        (mine ? core_->MyTeam : core_->OpponentTeam) = team;
        // One frame passes after core_ points at the new team, so a test starts with fighters that
        // have been through an update.
        Frame();
        return team;
    }
    static chara::Character* At(chara::Team* team, int i) { return team->get_Characters()->get_Item(i); }
    // Fighters stand on the plane y = 0, so distances and headings in the tests are decided by x
    // and z.
    static void Place(chara::Character* c, float x, float z) { c->get_transform()->set_position(Vector3{x, 0, z}); }
    static AiController* Ai(chara::Character* c) { return c->get_AiController(); }
    static GrobalAiController* Global() { return GrobalAiController::get_Instance(); }

    // Set anew by SetUp for each test; MakeTeam and the cut-in tests reach the battle's state
    // through it.
    AiQuietController* core_ = nullptr;
};

// Copies the entries in the dictionary's own iteration order instead of sorting them. Comparing
// the result with a list therefore checks the insertion order too, and a draw walks the entries in
// that order.
template <class K>
std::vector<std::pair<int, int>> Entries(managed::Dictionary<K, int32_t>* map) {
    std::vector<std::pair<int, int>> out;
    for (auto&& e : *map) out.emplace_back(static_cast<int>(e.key), e.value);
    return out;
}

// ---- lotteries ----

TEST_F(TeamBattleAiTest, WeightsComeFromTheTacticsRowWithThrowAsTheRestOfAHundred) {
    using P = std::vector<std::pair<int, int>>;
    // Pairs are {key, weight}: attack key 0 is normal and 1 heavy, soul bomb key 0 is throw and 1
    // get. Tactic 1 gives 30/70 and, with a get weight of 40, 60/40. For tactics 0 and 4 the throw
    // weight is 0 as well, not 100 - 0.
    const struct {
        int tactics;
        P attack, soulBomb;
    } cases[] = {
        {1, {{0, 30}, {1, 70}}, {{0, 60}, {1, 40}}}, {2, {{0, 50}, {1, 50}}, {{0, 70}, {1, 30}}},
        {3, {{0, 40}, {1, 60}}, {{0, 50}, {1, 50}}}, {0, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
        {4, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
    };
    // Each round builds a new team for the player's side, because the weights are laid down when
    // the fighter is set up with its tactic.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tactics);
        chara::Team* team = MakeTeam(true, {2001}, c.tactics);
        AiController* ai = Ai(At(team, 0));
        ASSERT_NE(ai, nullptr);
        // The state weights do not depend on the tactic, so the same three entries are expected
        // even for 0 and 4.
        EXPECT_EQ(Entries(ai->stateLotteryWeights.Get()), (P{{1, 20}, {2, 60}, {4, 20}}));
        EXPECT_EQ(Entries(ai->attackLotteryWeights.Get()), c.attack);
        EXPECT_EQ(Entries(ai->getSoulBombLotteryWeights.Get()), c.soulBomb);
        EXPECT_EQ(ai->get_TotalStateLotteryWeight(), 100);
        EXPECT_EQ(ai->get_CurrentStateType(), AiStateType::None);
        // Outside 1..3 all weights are 0 and a draw falls back to key 0, which is Normal for
        // attacks and Throw for soul bombs. Twenty repeats show that chance plays no part in it.
        if (c.tactics < 1 || c.tactics > 3) {
            for (int i = 0; i < 20; ++i) {
                EXPECT_EQ(ai->LotteryAttackType(), AiAttackType::Normal);
                EXPECT_EQ(ai->LotteryGetSoulBombType(), AiGetSoulBombType::Throw);
            }
        }
    }
}

TEST_F(TeamBattleAiTest, DrawsWalkTheEntriesInInsertionOrderAndAllZeroGivesNone) {
    // A fixed seed makes the counts below repeatable. SetRandomize takes ownership of the
    // generator.
    common::LotteryWeight::SetRandomize(std::make_unique<managed::corlib::Random>(7));
    AiController* ai = Ai(At(MakeTeam(true, {2001}), 0));
    int counts[6] = {};
    // The state's number is the index, so the array needs a slot for each value from 0 to 5.
    for (int i = 0; i < 2000; ++i) ++counts[static_cast<int>(ai->LotteryStateType())];
    EXPECT_EQ(counts[0] + counts[3] + counts[5], 0) << "never drawn by the state lottery";
    // 2000 draws at 20 of 100 give 400 with a standard deviation of about 18, and at 60 of 100
    // give 1200 with about 22. The margins of 80 and 100 are over four deviations wide.
    EXPECT_NEAR(counts[1], 400, 80);
    EXPECT_NEAR(counts[2], 1200, 100);
    EXPECT_NEAR(counts[4], 400, 80);
    // The same seed draws the same sequence.
    std::vector<int> first, second;
    // Each sequence starts from a fresh generator with the seed 11. Going on with the first one
    // would give its next 30 draws instead of the same ones.
    for (auto* seq : {&first, &second}) {
        common::LotteryWeight::SetRandomize(std::make_unique<managed::corlib::Random>(11));
        for (int i = 0; i < 30; ++i) seq->push_back(static_cast<int>(ai->LotteryStateType()));
    }
    EXPECT_EQ(first, second);
    // A weight of 0 first in line is skipped; all 0 gives the key 0.
    for (auto type : {AiStateType::Wait, AiStateType::StandardAttack, AiStateType::MakeSpace})
        ai->stateLotteryWeights->set_Item(type, 0);
    // MakeSpace is now the sole entry with a weight, behind two zeros, so the draw must walk past
    // both whatever number comes up.
    ai->stateLotteryWeights->set_Item(AiStateType::MakeSpace, 5);
    EXPECT_EQ(ai->LotteryStateType(), AiStateType::MakeSpace);
    ai->stateLotteryWeights->set_Item(AiStateType::MakeSpace, 0);
    EXPECT_EQ(ai->LotteryStateType(), AiStateType::None);
    // Removal reports whether the entry was there, hence true and then false. Wait is then added
    // back with weight 1 while the other two are still 0, so it is the one possible result.
    EXPECT_TRUE(ai->RemoveStateLotteryWeight(AiStateType::Wait));
    EXPECT_FALSE(ai->RemoveStateLotteryWeight(AiStateType::Wait));
    ai->AddStateLotteryWeight(AiStateType::Wait, 1);
    EXPECT_EQ(ai->LotteryStateType(), AiStateType::Wait);
}

// ---- targets ----

TEST_F(TeamBattleAiTest, CriticalTakesTheFirstOpponentItBeatsElseTheNearest) {
    // Tactic 3 is the critical one. The opponents stand 1, 5 and 9 units away, so index order and
    // distance order agree and a pick of index 1 or 2 can come from the element alone.
    chara::Team* mine = MakeTeam(true, {2001}, 3);
    chara::Team* theirs = MakeTeam(false, {2003, 2004, 2005});
    Place(At(mine, 0), 0, 0);
    Place(At(theirs, 0), 1, 0);
    Place(At(theirs, 1), 5, 0);
    Place(At(theirs, 2), 9, 0);
    // The nearest opponent has no element in all three rounds and is never beaten. In the first
    // round both others are Def and index 1 wins by coming first; in the second Atk is passed over
    // and index 2 is taken; in the third the search falls back to index 0.
    const struct {
        Element own;
        Element second, third;
        int expected;
    } cases[] = {
        {Element::Hp, Element::Def, Element::Def, 1},  // Hp beats Def: the first such, not the nearest
        {Element::Hp, Element::Atk, Element::Def, 2},
        {Element::None, Element::Def, Element::Def, 0},  // beats nobody: the nearest
    };
    for (const auto& c : cases) {
        At(mine, 0)->get_Status()->set_ElementType(c.own);
        At(theirs, 0)->get_Status()->set_ElementType(Element::None);
        At(theirs, 1)->get_Status()->set_ElementType(c.second);
        At(theirs, 2)->get_Status()->set_ElementType(c.third);
        EXPECT_EQ(GrobalAiController::FindTarget(At(mine, 0)), At(theirs, c.expected));
    }
    // Another tactic always takes the nearest living one.
    At(mine, 0)->tactics = chara::BattleTactics::Attack;
    // The last round left opponents 1 and 2 as Def, so with Hp the critical tactic would take
    // index 1, as in the first case. Getting index 0 shows that the element is ignored here.
    At(mine, 0)->get_Status()->set_ElementType(Element::Hp);
    EXPECT_EQ(GrobalAiController::FindTarget(At(mine, 0)), At(theirs, 0));
    // With the nearest one dead the choice moves to the next, 5 units away. The controller's own
    // FindTarget uses the same search and also stores the result on the character.
    At(theirs, 0)->ForceDead();
    EXPECT_EQ(GrobalAiController::FindTarget(At(mine, 0)), At(theirs, 1));
    EXPECT_TRUE(Ai(At(mine, 0))->FindTarget());
    EXPECT_EQ(At(mine, 0)->get_Target(), At(theirs, 1));
}

TEST_F(TeamBattleAiTest, NobodyAliveGivesNoTargetAndOneWarningPerQuery) {
    chara::Team* mine = MakeTeam(true, {2001});
    chara::Team* theirs = MakeTeam(false, {2003, 2004});
    At(theirs, 0)->ForceDead();
    At(theirs, 1)->ForceDead();
    // Empties the log, so that the count below covers just the two queries that follow.
    TakeLoggerLines();
    EXPECT_EQ(GrobalAiController::FindTarget(At(mine, 0)), nullptr);
    // The overload for a controller has to warn just like the one for a character, once per call,
    // which makes two lines.
    EXPECT_EQ(GrobalAiController::FindTarget(Ai(At(mine, 0))), nullptr);
    const auto warnings = TakeLoggerLines("Warn");
    ASSERT_EQ(warnings.size(), 2u);
    // The name in brackets is that of the team's object as MakeTeam named it: the team searched,
    // not the one asking.
    EXPECT_NE(warnings[0].find("[Theirs] Team.FindNearestTarget : not find alive."), std::string::npos) << warnings[0];
    // Counting the dead too, the nearest of them.
    EXPECT_EQ(theirs->FindNearestFromTarget(At(mine, 0)->get_transform(), true), At(theirs, 0));
    // An attack state without any target left stops the character.
    Ai(At(mine, 0))->StartBattle();
    Frame();
    EXPECT_EQ(Ai(At(mine, 0))->get_CurrentStateType(), AiStateType::None);
}

// ---- ex skills ----

TEST_F(TeamBattleAiTest, OnlyTheOpponentFiresAnAutomaticExSkillAndTheTopRarityIsShared) {
    chara::Team* mine = MakeTeam(true, {2001, 2002});
    // Tactic Hp: no heal ex skill among them, so any living character with an ex skill, top rarity first;
    // 2006 has none.
    chara::Team* theirs = MakeTeam(false, {2003, 2004, 2006}, 2);
    // The rarities are 3, 3 and 5. 2006 is the rarest but has no ex skill, so it must drop out
    // before rarities are compared; otherwise it would win each time.
    At(theirs, 0)->get_Status()->set_Rarity(3);
    At(theirs, 1)->get_Status()->set_Rarity(3);
    At(theirs, 2)->get_Status()->set_Rarity(5);
    // Counts over both teams, so an ex skill started on the wrong side would show up as well.
    auto exSkillStates = [&] {
        int n = 0;
        for (chara::Team* t : {mine, theirs})
            for (chara::Character* c : *t->get_Characters()) n += Ai(c)->get_CurrentStateType() == AiStateType::ExSkill;
        return n;
    };
    // The character passed in decides the side: one of the player's starts nothing, one of the
    // opponent's starts exactly one ex skill in his team.
    Global()->OnDisappearSoulBomb(nullptr, At(mine, 0));
    EXPECT_EQ(exSkillStates(), 0);
    int first = 0;
    // Two equals should share 400 rounds as about 200 each, with a standard deviation of 10. The
    // bounds of 140 and 260 are six deviations away, wide enough for a test that sets no seed.
    for (int i = 0; i < 400; ++i) {
        Global()->OnDisappearSoulBomb(nullptr, At(theirs, 1));
        ASSERT_EQ(exSkillStates(), 1);
        first += Ai(At(theirs, 0))->get_CurrentStateType() == AiStateType::ExSkill;
        EXPECT_NE(Ai(At(theirs, 2))->get_CurrentStateType(), AiStateType::ExSkill);
        // Puts everyone back to None, so the next round starts with nobody in the ex-skill state
        // and the count of 1 stays meaningful.
        for (chara::Character* c : *theirs->get_Characters()) Ai(c)->ChangeState(AiStateType::None, true);
    }
    EXPECT_GT(first, 140);
    EXPECT_LT(first, 260);
    // Forcing it twice changes nothing the second time.
    EXPECT_TRUE(Ai(At(theirs, 0))->ChangeState(AiStateType::ExSkill, true));
    EXPECT_FALSE(Ai(At(theirs, 0))->ChangeState(AiStateType::ExSkill, true));
}

TEST_F(TeamBattleAiTest, ADyingExSkillUserHandsItToALivingTeammateWithOne) {
    MakeTeam(true, {2001});
    // The order matters for the indices below: 0 uses the ex skill, 1 is 2006 without one, 2 is
    // the teammate who could take over.
    chara::Team* theirs = MakeTeam(false, {2003, 2006, 2004});
    AiController* dying = Ai(At(theirs, 0));
    dying->ChangeState(AiStateType::ExSkill, true);
    // Killed before the hand-over is asked for, which leaves 2006 as the one living teammate.
    At(theirs, 2)->ForceDead();
    // 2006 has no ex skill and 2004 is dead: nobody takes over.
    EXPECT_EQ(Global()->ShiftCurrentStateForRandom(dying), nullptr);
    EXPECT_EQ(Ai(At(theirs, 1))->get_CurrentStateType(), AiStateType::None);
    // Its own death passes it on the same way: still nobody.
    At(theirs, 0)->ForceDead();
    EXPECT_EQ(Ai(At(theirs, 1))->get_CurrentStateType(), AiStateType::None);

    // Takes the place of the first opponent team on the controller. The earlier team is still
    // reachable through theirs, which the last part uses for 2006.
    chara::Team* again = MakeTeam(false, {2003, 2004});
    AiController* user = Ai(At(again, 0));
    user->ChangeState(AiStateType::ExSkill, true);
    // Here the teammate is alive and has an ex skill, so the death itself moves the state over:
    // 2004 enters it and the dead user falls back to None, with no frame in between.
    At(again, 0)->ForceDead();
    EXPECT_EQ(Ai(At(again, 1))->get_CurrentStateType(), AiStateType::ExSkill);
    EXPECT_EQ(user->get_CurrentStateType(), AiStateType::None);
    // One without an ex skill forced into the state goes back to plain attacks.
    AiController* plain = Ai(At(theirs, 1));
    // The forced change itself is accepted; it is the state's next tick that finds no ex attack
    // and turns to the standard one, hence the single frame before the check.
    plain->ChangeState(AiStateType::ExSkill, true);
    Frame();
    EXPECT_EQ(plain->get_CurrentStateType(), AiStateType::StandardAttack);
}

// ---- ticks and states ----

TEST_F(TeamBattleAiTest, NothingActsWhileACutInPlays) {
    chara::Team* mine = MakeTeam(true, {2001});
    MakeTeam(false, {2003});
    AiController* ai = Ai(At(mine, 0));
    // Forced into Wait, since that state leaves by itself when its time is up and so shows whether
    // time runs.
    ai->ChangeState(AiStateType::Wait, true);
    core_->IsExSkillCutIn = true;
    // 90 frames are more than the 70 that end the wait further down. If the tick went on during
    // the cut-in, the state would have changed by now.
    Frames(90);
    EXPECT_EQ(ai->get_CurrentStateType(), AiStateType::Wait);
    core_->IsExSkillCutIn = false;
    Frames(70);
    EXPECT_EQ(ai->get_CurrentStateType(), AiStateType::StandardAttack) << "after the 1.0 s wait";
}

TEST_F(TeamBattleAiTest, ReenteringTheStandardAttackChoosesAgainAndResetsTheMakeSpaceCount) {
    chara::Team* mine = MakeTeam(true, {2001});
    MakeTeam(false, {2003});
    AiController* ai = Ai(At(mine, 0));
    ai->StartBattle();
    // The machine hands out its state object, so the test can set the counters of the very state
    // the controller is running.
    auto* state = static_cast<AiStateStandardAttack*>(ai->get_StateMachine()->GetAiState(AiStateType::StandardAttack));
    // 2 equals the maximum set in SetUp, and at the maximum another make-space is already refused.
    state->continuousMakeSpaceCount = 2;
    EXPECT_FALSE(state->get_CanContinuousMakeSpace());
    // Moves the state away from Approach, so that the return to it below proves a restart.
    state->StatePhase = AiStateAttackBase::Phase::Attack;
    // Not forced, and already the current state, yet the change is accepted: the standard attack
    // is entered again, its counter goes to 0 and a new attack is chosen.
    EXPECT_TRUE(ai->ChangeState(AiStateType::StandardAttack, false));
    EXPECT_EQ(state->continuousMakeSpaceCount, 0);
    EXPECT_EQ(state->get_StatePhase(), AiStateAttackBase::Phase::Approach);
    EXPECT_TRUE(state->attackInfo) << "the normal attack number 1";
    // The other states are not restarted by a forced change to themselves.
    EXPECT_TRUE(ai->ChangeState(AiStateType::MakeSpace, true));
    EXPECT_FALSE(ai->ChangeState(AiStateType::MakeSpace, true));
    // An unknown type is refused with the machine's message.
    bool threw = false;
    // No state has the number 9. The handler takes an exception of whatever type, and the flag
    // shows that the call did not simply return.
    try {
        ai->get_StateMachine()->GetAiState(static_cast<AiStateType>(9));
    } catch (...) {
        threw = true;
    }
    EXPECT_TRUE(threw);
}

TEST_F(TeamBattleAiTest, ABombTakenByAnotherEndsTheRunAndBringsTheOldTargetBack) {
    chara::Team* mine = MakeTeam(true, {2001});
    chara::Team* theirs = MakeTeam(false, {2003});
    AiController* ai = Ai(At(mine, 0));
    // Needs to be set before the run starts, because this is the target the state must give back
    // when the bomb is gone.
    At(mine, 0)->set_Target(At(theirs, 0));
    auto* bomb = NewObject("Bomb")->AddComponent<core::Item::SoulBomb>();
    bomb->isDead = false;
    bomb->get_transform()->set_position(Vector3{4, 0, 0});
    // The state takes its bomb from the global controller, so this comes before the change of
    // state; right after it the bomb is the character's target.
    Global()->TargetSoulBomb = bomb;
    EXPECT_TRUE(ai->ChangeState(AiStateType::GetSoulBomb, true));
    EXPECT_EQ(At(mine, 0)->get_Target(), bomb);
    // Marks the bomb as gone without the runner having reached it. The state notices on its own
    // tick, drops to the standard attack and restores the opponent as target.
    bomb->isDead = true;
    Frames(3);
    EXPECT_EQ(ai->get_CurrentStateType(), AiStateType::StandardAttack);
    EXPECT_EQ(At(mine, 0)->get_Target(), At(theirs, 0));
}

// ---- movement ----

TEST_F(TeamBattleAiTest, TheChaseRunTurnsAtMostThirtyDegreesTowardTheTarget) {
    chara::Team* mine = MakeTeam(true, {2001});
    chara::Team* theirs = MakeTeam(false, {2003});
    chara::Character* runner = At(mine, 0);
    AiController* ai = Ai(runner);
    runner->set_Target(At(theirs, 0));
    Place(runner, 0, 0);
    // Sine and cosine of 30 degrees: a full turn from the heading (1, 0, 0) ends at (0.866, 0,
    // 0.5) or, to the other side, (0.866, 0, -0.5).
    const float s30 = 0.5f, c30 = 0.8660254f;
    // The target (3, 0, 1) lies about 18 degrees off the velocity, within the limit, so the
    // heading is its unit vector, (3, 1) divided by the root of 10. The target (-4, 0, -1) is
    // about 166 degrees off toward negative z, so the turn stops at 30 degrees on that side.
    const struct {
        Vector3 velocity;
        Vector3 target;
        Vector3 heading;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 4}, {0, 0, 1}},                  // at rest: straight at it
        {{1, 0, 0}, {3, 0, 1}, {0.948683f, 0, 0.316228f}},  // within 30 degrees: straight at it
        {{1, 0, 0}, {-4, 0, 0}, {c30, 0, s30}},             // exactly behind: the +30 degree turn
        {{1, 0, 0}, {-4, 0, -1}, {c30, 0, -s30}},           // behind on the right: turn right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.target.x) + "," + std::to_string(c.target.z));
        // The round before left the runner running. Going back to Idle comes first, and the
        // direction and factor are written after it, so the state change cannot overwrite the
        // velocity of the case.
        runner->get_StateMachine()->ChangeState(common::Character::StateType::Idle, true);
        runner->moveDirection = c.velocity;
        runner->moveFactor = 1.0f;
        Place(At(theirs, 0), c.target.x, c.target.z);
        // The position of the target must be set by now, since the call works out the heading at
        // once and no frame runs before it is read.
        ASSERT_TRUE(ai->ApproachByRunning());
        const Vector3 d = runner->get_MoveDirection();
        EXPECT_NEAR(d.x, c.heading.x, 1e-4f);
        EXPECT_NEAR(d.z, c.heading.z, 1e-4f);
    }
}

TEST_F(TeamBattleAiTest, MakeSpaceFleesTowardTheCentreOnlyPastFiveUnits) {
    chara::Team* mine = MakeTeam(true, {2001});
    chara::Team* theirs = MakeTeam(false, {2003});
    chara::Character* c = At(mine, 0);
    AiController* ai = Ai(c);
    c->set_Target(At(theirs, 0));
    // At x = 6 with the target at 5, fleeing would lead further out, so the dash goes to -1, the
    // centre. At x = 5 the limit is not yet passed and it flees to +1. At x = 6 with the target at
    // 7, fleeing and the centre give the same -1.
    const struct {
        float x, targetX;
        float headingX;
    } cases[] = {
        {6, 5, -1},  // fleeing from the target leads out: to the centre
        {5, 4, 1},   // at exactly 5 units it still flees directly
        {6, 7, -1},  // fleeing leads in anyway
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x);
        // Ends the dash of the round before, so that each case starts one from rest.
        c->get_StateMachine()->ChangeState(common::Character::StateType::Idle, true);
        Place(c, k.x, 0);
        Place(At(theirs, 0), k.targetX, 0);
        ASSERT_TRUE(ai->MakeSpaceByDash(nullptr));
        EXPECT_NEAR(c->get_MoveDirection().x, k.headingX, 1e-5f);
    }
}

// ---- the HUD bound to the fighters ----

namespace hudui = Vantor::Games::TeamBattleCore::UI;

// Gives the component an object of its own under the parent, so that parts can be shown, hidden or
// faded separately. A null parent puts it at the root.
template <class T>
T* On(GameObject* parent, const char* name) {
    GameObject* go = NewObject(name, parent != nullptr ? parent->get_transform() : nullptr);
    return go->AddComponent<T>();
}

// Wires by hand the references a panel has in its prefab. It has three slots whatever the size of
// the team, so a smaller team leaves slots over that the HUD has to hide.
hudui::TeamUI* HudPanel(GameObject* parent) {
    auto* panel = On<hudui::TeamUI>(parent, "Panel");
    GameObject* go = panel->get_gameObject();
    panel->bgSprite = On<UISprite>(go, "Bg");
    panel->playerNameLabel = On<UILabel>(go, "Name");
    for (int i = 0; i < 3; ++i) {
        auto* slot = On<hudui::CharacterUI>(go, "Slot");
        auto* thumb = On<hudui::CharacterThumbnailUI>(slot->get_gameObject(), "Thumbnail");
        // The widget sits on the thumbnail's own object, unlike the frame and the gauge, which get
        // children.
        thumb->widget = thumb->get_gameObject()->AddComponent<UIWidget>();
        thumb->battleFrame = On<UISprite>(thumb->get_gameObject(), "Frame");
        thumb->hpGauge = On<UIProgressBar>(thumb->get_gameObject(), "Gauge");
        thumb->thumbnailHolder = On<Vantor::Common::CharacterThumbnailHolder>(thumb->get_gameObject(), "Holder");
        auto* view = On<Vantor::Common::CharacterThumbnailView>(thumb->thumbnailHolder->get_gameObject(), "View");
        GameObject* v = view->get_gameObject();
        view->content = NewObject("Content", v->get_transform());
        view->thumb = On<UITexture>(v, "Thumb");
        view->bg = On<UITexture>(v, "Bg");
        view->frame = On<UISprite>(v, "Frame");
        view->inTeamIcon = On<UISprite>(v, "InTeam");
        view->element = On<UISprite>(v, "Element");
        view->loupe = On<UISprite>(v, "Loupe");
        view->link = On<UISprite>(v, "Link");
        view->maxLevel = On<UISprite>(v, "MaxLevel");
        view->level = On<UILabel>(v, "Level");
        view->limitBreakLevel = On<UILabel>(v, "LimitBreak");
        view->mask = NewObject("Mask", v->get_transform());
        view->focus = NewObject("Focus", v->get_transform());
        view->select = NewObject("Select", v->get_transform());
        // Handed to the holder after the view's parts are all in place, so whatever the holder
        // does with it finds no null reference.
        thumb->thumbnailHolder->set_Thumbnail(view);
        thumb->thumbnailEffect = On<hudui::CharacterThumbnailEffectUI>(thumb->get_gameObject(), "Effect");
        thumb->statusEffect = On<hudui::CharacterStatusEffectUI>(thumb->get_gameObject(), "Status");
        slot->thumbnail = thumb;
        panel->characters->Add(slot);
    }
    panel->soulBombs = On<hudui::SoulBombsUI>(go, "SoulBombs");
    panel->soulBombs->widget = panel->soulBombs->get_gameObject()->AddComponent<UIWidget>();
    // One sprite for each soul bomb the gauge can show; their order in the list is the order in
    // which they light up, the first one at index 0.
    for (int i = 0; i < 3; ++i)
        panel->soulBombs->sprites->Add(On<UISprite>(panel->soulBombs->get_gameObject(), "Bomb"));
    return panel;
}

// Makes one side's tactics box; the test needs one for the player and one for the opponent.
hudui::TacticsEnhanceUI* HudTactics(GameObject* parent) {
    auto* t = On<hudui::TacticsEnhanceUI>(parent, "Tactics");
    t->titleBg = On<UISprite>(t->get_gameObject(), "Bg");
    t->titleLabel = On<UILabel>(t->get_gameObject(), "Title");
    t->descriptionLabel = On<UILabel>(t->get_gameObject(), "Description");
    return t;
}

TEST_F(TeamBattleAiTest, TheHudBindsEachFighterToItsSlotGaugeAndLabel) {
    chara::Team* mine = MakeTeam(true, {2001, 2002});
    chara::Team* theirs = MakeTeam(false, {2003});
    auto* hud = hudui::UiController::get_Instance();
    ASSERT_NE(hud, nullptr);
    GameObject* root = NewObject("TeamBattleUI");
    auto* ui = root->AddComponent<hudui::TeamBattleUI>();
    ui->myTeamUi = HudPanel(root);
    ui->opponentTeamUi = HudPanel(root);
    auto* enhance = On<hudui::EnhanceUI>(root, "Enhance");
    enhance->title = On<hudui::EnhanceTitleUI>(root, "Title");
    enhance->myTeamTactics = HudTactics(root);
    enhance->opponentTeamTactics = HudTactics(root);
    enhance->myTeamTeamEffects = On<hudui::TeamEffectsEnhanceUI>(root, "Effects");
    enhance->opponentTeamTeamEffects = On<hudui::TeamEffectsEnhanceUI>(root, "Effects");
    ui->enhanceUi = enhance;
    // The HUD reaches the panels through this pointer, so it is set before SetupHud binds the
    // fighters.
    hud->teamBattleUi = ui;
    auto* labels = On<hudui::PlayerNameContainUI>(root, "Labels");
    // Six labels, enough for three fighters a side; with three fighters in all, half of them must
    // stay unused.
    for (int i = 0; i < 6; ++i) {
        auto* label = On<hudui::PlayerNameUI>(labels->get_gameObject(), "Label");
        label->label = label->get_gameObject()->AddComponent<UILabel>();
        labels->playerNames->Add(label);
    }
    // Called by hand after the list is filled: an Awake that ran when the component was added
    // could only have seen an empty list.
    labels->Awake();
    hud->playerNameContainUi = labels;

    // The record mirrors the two teams built above, two fighters against one in the same order, so
    // each entry meets its living character. The tactics arrays need the matching lengths; their
    // values are left unset.
    auto* record = managed::New<Vantor::Model::TeamBattlePlayResponse>();
    record->PlayerTeam = managed::Array<Vantor::Model::TeamBattleCharacterModel*>::New(2);
    (*record->PlayerTeam)[0] = Fighter(2001);
    (*record->PlayerTeam)[1] = Fighter(2002);
    record->PlayerBattleTactics = managed::Array<int32_t>::New(2);
    record->EnemyTeam = managed::Array<Vantor::Model::TeamBattleCharacterModel*>::New(1);
    (*record->EnemyTeam)[0] = Fighter(2003);
    record->EnemyBattleTactics = managed::Array<int32_t>::New(1);
    core::Hooks::SetupHud(core_, record);

    // The player's side has two fighters for three slots, so the one at index 2 is switched off.
    EXPECT_FALSE(ui->myTeamUi->get_Characters()->get_Item(2)->get_gameObject()->get_activeSelf());
    hudui::CharacterThumbnailUI* second = ui->myTeamUi->get_Characters()->get_Item(1)->get_Thumbnail();
    // HP changes move that slot's gauge.
    auto* status = At(mine, 1)->get_Status();
    // Changes the HP on the status and not on the gauge, with no frame in between, so the gauge
    // must follow the change itself. The tolerance leaves room for a maximum that does not halve
    // evenly.
    status->set_Hp(status->get_HpMax() / 2);
    EXPECT_NEAR(second->hpGauge->get_value(), 0.5f, 1e-2f);
    // The side's stock lights its own gauge.
    mine->AddSoulBomb();
    EXPECT_EQ(U(ui->myTeamUi->get_SoulBombs()->sprites->get_Item(0)->get_spriteName()), "skill_on1");
    EXPECT_EQ(U(ui->opponentTeamUi->get_SoulBombs()->sprites->get_Item(0)->get_spriteName()), "skill_empty");
    // Each fighter took a label of its side.
    int bound = 0;
    // An unused label stays at alpha 0, so counting the visible ones gives the number bound: two
    // of the player's and one of the opponent's.
    for (hudui::PlayerNameUI* label : *labels->playerNames) bound += label->get_TextAlpha() > 0.0f;
    EXPECT_EQ(bound, 3);
    // Labels are taken in order, the player's two first, which puts the opponent's single fighter
    // at index 2.
    EXPECT_EQ(U(labels->playerNames->get_Item(2)->get_PlayerName()), "rival");
    // A death greys the thumbnail out and fades the label.
    At(mine, 1)->ForceDead();
    // The fade takes time, so the label's alpha is read after 30 frames. Label 0 is checked as
    // well, to show that just the dead fighter's own label went out.
    Frames(30);
    EXPECT_NEAR(second->thumbnailHolder->get_Thumbnail()->get_ThumbnailColor().r, 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(labels->playerNames->get_Item(1)->get_TextAlpha(), 0.0f);
    EXPECT_GT(labels->playerNames->get_Item(0)->get_TextAlpha(), 0.0f);
    (void)theirs;
}

// ---- result cut-ins ----

TEST_F(TeamBattleAiTest, TheWinLinesUpTheWholeSideByAspectAndEndsOnATapOrAfterTwoSeconds) {
    // The side characters stand 0.866 of the width off the centre line: 1.04 on 4:3, 1.39 on 16:9.
    const struct {
        int aspect;
        float side;
    } widths[] = {{2, 1.039f}, {0, 1.386f}, {1, 1.212f}, {3, 1.386f}};
    // Divided by 0.8660254, the expected sides are line-up widths of 1.2, 1.6, 1.4 and 1.6 for the
    // aspects 2, 0, 1 and 3, so 3 uses the same width as 0.
    for (const auto& w : widths) EXPECT_NEAR(0.8660254f * core::CutInResultWin::LineUpWidth(w.aspect), w.side, 1e-3f);

    chara::Team* mine = MakeTeam(true, {2001, 2002, 2003});
    chara::Team* theirs = MakeTeam(false, {2004});
    At(mine, 2)->ForceDead();
    // Dead and also switched off, so the line-up has to switch the object on again for it to pose.
    At(mine, 2)->get_gameObject()->SetActive(false);
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tap" : "wait");
        int done = 0;
        auto* win = core::CutInResultFactory<core::CutInResultWin>::Create(core_->get_transform());
        EXPECT_EQ(U(win->get_gameObject()->get_name()), "CutInResultWin");
        // With no HUD cut-in to wait for, the pose is taken inside this call; the positions below
        // are read without a frame in between.
        win->StartCutIn(managed::NewDelegate<System::Action>([&] { ++done; }));
        const Vector3 leader = At(mine, 0)->get_transform()->get_position();
        EXPECT_NEAR(leader.x, 0.0f, 1e-4f);
        EXPECT_NEAR(leader.y, -0.1f, 1e-4f);
        EXPECT_NEAR(leader.z, -0.7f, 1e-4f);
        EXPECT_NEAR(At(mine, 1)->get_transform()->get_position().x, -0.8660254f * core::CutInResultWin::LineUpWidth(),
                    1e-3f);
        EXPECT_TRUE(At(mine, 2)->get_gameObject()->get_activeSelf()) << "the dead one poses too";
        EXPECT_FALSE(At(theirs, 0)->get_gameObject()->get_activeSelf());
        EXPECT_TRUE(core_->get_ForcePlayCharacterSoundOnlyLeader());
        // 60 frames are too short for the wait to end, in both rounds. The tap then ends it within
        // 2 frames, and without a tap 75 more, 135 in all, carry it past 2.0 s.
        Frames(60);
        EXPECT_EQ(done, 0);
        if (tap) {
            win->CancelCutIn();
            Frames(2);
            EXPECT_EQ(done, 1) << "a tap ends the wait";
        } else {
            Frames(75);
            EXPECT_EQ(done, 1) << "after 2.0 s";
        }
        // Running on shows that the callback is not called a second time once the wait is over.
        Frames(10);
        EXPECT_EQ(done, 1);
    }
}

// Through the HUD's cut-in player: the win poses only at its cut-in's white flash, the lose's result waits for
// its cut-in's end.
TEST_F(TeamBattleAiTest, TheResultCutInsFollowTheCutInPlayersAnimation) {
    // The manager and both effects are served before the UiController exists, because the HUD
    // loads its manager while it initialises.
    GameObject* manager = NewObject("CutinEffectManager");
    manager->AddComponent<Vantor::Managers::CutInEffectManager>();
    ServeResource("Default/Prefabs/Common/Manager/CutinEffectManager", manager);
    GameObject* win = NewObject("UI_BAT_012");
    win->AddComponent<hudui::ResultWinEventBridge>();
    ServeResource("Default/Prefabs/Effects/GUI/TeamBattle/UI_BAT_012", win);
    // A bare object: the finished-event bridge fetched from the played copy further down is added
    // when the cut-in is played.
    ServeResource("Default/Prefabs/Effects/GUI/TeamBattle/UI_BAT_013", NewObject("UI_BAT_013"));
    hudui::UiController* hud = NewObject("UiController")->AddComponent<hudui::UiController>();
    ASSERT_EQ(hudui::UiController::get_Instance(), hud);
    ASSERT_NE(hud->get_CutInEffectManager(), nullptr) << "loaded at the HUD's initialisation";
    GameObject* panel = NewObject("CutInPanel");
    // Played cut-ins become children of this panel, which is how the test gets hold of them.
    hud->get_CutInEffectManager()->SetParent(panel);
    chara::Team* mine = MakeTeam(true, {2001, 2002});
    MakeTeam(false, {2004});
    // Far from the line-up's place at z = -0.7, so it is easy to tell whether the leader has been
    // posed yet.
    At(mine, 0)->get_transform()->set_position(Vector3{5, 0, 5});

    int won = 0;
    auto* winner = core::CutInResultFactory<core::CutInResultWin>::Create(core_->get_transform());
    winner->StartCutIn(managed::NewDelegate<System::Action>([&] { ++won; }));
    ASSERT_EQ(panel->get_transform()->get_childCount(), 1);
    GameObject* played = panel->get_transform()->GetChild(0)->get_gameObject();
    // More than the 135 frames that end the wait after a flash, so an unfinished win here means
    // the 2 seconds have not started counting.
    Frames(150);
    EXPECT_EQ(won, 0);
    EXPECT_NEAR(At(mine, 0)->get_transform()->get_position().x, 5.0f, 1e-4f) << "no pose before the flash";
    // Sent by hand in place of the animation's event. It poses the side at once and starts the
    // wait.
    played->GetComponent<hudui::ResultWinEventBridge>()->OnWhiteFlashEvent();
    EXPECT_NEAR(At(mine, 0)->get_transform()->get_position().z, -0.7f, 1e-4f) << "the line-up at the flash";
    Frames(135);
    EXPECT_EQ(won, 1) << "2.0 s after the flash";

    int lost = 0;
    auto* loser = core::CutInResultFactory<core::CutInResultLose>::Create(core_->get_transform());
    loser->StartCutIn(managed::NewDelegate<System::Action>([&] { ++lost; }));
    Frames(60);
    EXPECT_EQ(lost, 0) << "a tap does not shorten it; its end does";
    // The newest cut-in is the last child; an index of 0 could still be the win's.
    GameObject* lose = panel->get_transform()->GetChild(panel->get_transform()->get_childCount() - 1)->get_gameObject();
    // rfind with position 0 tests for a prefix, so a suffix added to the name of the copy does no
    // harm.
    ASSERT_EQ(U(lose->get_name()).rfind("UI_BAT_013", 0), 0u);
    // The end of the animation is reported by hand, and the callback follows inside this call,
    // with no frame needed.
    lose->GetComponent<Vantor::Common::AnimatorFinishedEventBridge>()->Finished();
    EXPECT_EQ(lost, 1);
    Frames(5);
    EXPECT_EQ(lost, 1);
}

TEST_F(TeamBattleAiTest, TheLoseGoesOnWhenItsCutInEnds) {
    MakeTeam(true, {2001});
    int done = 0;
    auto* lose = core::CutInResultFactory<core::CutInResultLose>::Create(core_->get_transform());
    lose->StartCutIn(managed::NewDelegate<System::Action>([&] { ++done; }));
    // Without the HUD's cut-in player (its resource is not served here) its end comes at once.
    EXPECT_EQ(done, 1);
    // The end has already been reported, so further frames must not report it again.
    Frames(5);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace teambattleaitest
