// One frame of a 3-against-3 team battle: the global AI's tick over the six controllers and their states
// (each fighter chasing its target), the six thumbnail sparkles and the six name labels projected from the
// battle camera to the HUD camera, against the shared core's own update of the same six characters. The
// fighters are code-made master rows (a normal and an ex-skill attack each) as the team battle suites make them.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/teambattle/AI/AiController.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"
#include "game/battle/teambattle/UI/PlayerNameUI.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace {
namespace core = Vantor::Games::TeamBattleCore;
namespace chara = Vantor::Games::TeamBattleCore::Character;
namespace ui = Vantor::Games::TeamBattleCore::UI;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

// The controller without its road.
class BenchController : public core::TeamBattleCoreController {
    MORVA_MEMBERLESS_CLASS("TeamBattleAiBench", BenchController, core::TeamBattleCoreController)
  public:
    // Both overrides replace the base's own set-up and tear-down, so nothing is loaded or spawned
    // from here; TeamBattleWorld fills in MyTeam and OpponentTeam by hand instead.
    bool OnInitialize() override { return false; }
    void OnFinalize() override {}
};

// Runs during static initialisation, before main, so the physics choice and the extra class are in
// place by the time a benchmark first calls World(). The bool exists only to give the lambda
// something to initialise.
[[maybe_unused]] const bool g_registered = [] {
    gametest::UseGameWorldPhysics();  // the fighters' colliders and bodies
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<BenchController>::Register(image); });
    return true;
}();

GameObject* NewObject(const char* name) { return managed::New<GameObject>(System::String::New(name)); }

// The game suites' world with the sample's master tables, the foot ring's prefab and the battle layers.
struct TeamBattleWorld : masterdatatest::MasterGameWorldTest {
    // The three lists are filled in step, so one index means one fighter throughout: fighters[4],
    // sparkles[4] and labels[4] all belong to character 2005. Entries 0 to 2 are the player's
    // side, 3 to 5 the rival's.
    std::vector<managed::Handle<chara::Character>> fighters;
    std::vector<managed::Handle<ui::CharacterThumbnailEffectUI>> sparkles;
    std::vector<managed::Handle<ui::PlayerNameUI>> labels;
    managed::Handle<core::AI::GrobalAiController> ai;

    // The fixture is used as a plain object here, with its set-up in the constructor, so the test
    // body stays empty.
    void TestBody() override {}

    TeamBattleWorld() {
        // No test runner drives this object, so the base's set-up is called by hand, and first:
        // the objects, resources and database below are made in the world it prepares.
        MasterGameWorldTest::SetUp();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        const char* layers[] = {"Invisible", "Evade", "Map", "MyTeam", "OpTeam", "Playable"};
        // The names take consecutive layer numbers from 24, so "Invisible" is 24, "MyTeam" 27 and
        // "Playable" 29. The array's order therefore matters, and its length must match the loop's
        // 6.
        for (int i = 0; i < 6; ++i) RegisterLayerName(24 + i, layers[i]);
        std::vector<modeltest::Cells> characters, attacks;
        // These six ids must cover the ones handed to the models further down. The rows differ
        // only in id and resource name; with the heavy groups null, groups 11 and 15 are the only
        // attack groups a fighter has.
        for (int id = 2001; id <= 2006; ++id) {
            characters.push_back({{"id", std::to_string(id)},
                                  {"m_character_attack_group_id_normal", "11"},
                                  {"m_character_attack_group_id_heavy1", modeltest::kNull},
                                  {"m_character_attack_group_id_heavy2", modeltest::kNull},
                                  {"m_character_attack_group_id_heavy3", modeltest::kNull},
                                  {"m_character_attack_group_id_ex", "15"},
                                  {"ex_atk_resource_3d_id", modeltest::kNull},
                                  {"resource_3d_id", "CHR_" + std::to_string(id)},
                                  {"dash_type", "CommonDash"}});
        }
        // Each attack row carries the group id that the character rows name: group 11 holds attack
        // 101 (normal) and group 15 holds attack 501 (ex). Changing a group number here means
        // changing it in the character rows too.
        for (int id : {101, 501}) {
            attacks.push_back({{"id", std::to_string(id)},
                               {"group_id", id == 101 ? "11" : "15"},
                               {"m_attack_collision_id", "3"},
                               {"heal_type", "0"},
                               {"heal_value", "0"},
                               {"buff_effect_time", "0"},
                               {"atk_magnification", "100"},
                               {"weight", "100"}});
        }
        // The two made tables go in beside three taken unchanged from the sample, among them
        // m_attack_collision, which the attack rows point into with collision id 3. The database
        // is written before CacheMaster and before any fighter is set up.
        WriteMasterDatabase({modeltest::RowsLike("m_character", characters),
                             modeltest::RowsLike("m_character_attack", attacks),
                             modeltest::SampleTable("m_attack_collision"),
                             modeltest::SampleTable("m_character_element"), modeltest::SampleTable("m_constant")});
        Vantor::Games::QuestBattle::Battle::CharacterElementMagnification::CacheMaster();
        GameObject* ring = NewObject("CharacterCircle");
        ring->AddComponent<chara::CharacterCircle>();
        // Served before the first Character::SetUp, so that a request for this path during set-up
        // gets the ring made here.
        ServeResource(chara::CharacterCircle::PrefabPath, ring);

        auto* controller = NewObject("Controller")->AddComponent<BenchController>();
        auto* worldCamera = NewObject("Main Camera")->AddComponent<MorvaEngine::Camera>();
        auto* uiCamera = NewObject("UI Camera")->AddComponent<MorvaEngine::Camera>();
        worldCamera->get_transform()->set_position(Vector3{0, 10, -12});
        const int ids[2][3] = {{2001, 2002, 2003}, {2004, 2005, 2006}};
        for (int side = 0; side < 2; ++side) {
            const bool mine = side == 0;
            auto* team = NewObject(mine ? "Mine" : "Theirs")->AddComponent<chara::Team>();
            auto* data = managed::New<chara::Team::SetupData>();
            data->IsMine = mine;
            data->PlayerName = System::String::New(mine ? "me" : "rival");
            // One tactic per slot: entry i holds 1 + i, the same number that is cast to
            // BattleTactics for fighter i below, so the team's data and its fighters agree.
            data->Tactics = managed::Array<int32_t>::New(3);
            auto* list = managed::New<chara::Team::CharacterList>();
            for (int i = 0; i < 3; ++i) {
                (*data->Tactics)[i] = 1 + i;
                auto* model = managed::New<Vantor::Model::TeamBattleCharacterModel>();
                model->MCharacterId = ids[side][i];
                model->Hp = 1000;
                model->Attack = 30;
                auto* body = NewObject("Fighter");
                body->get_transform()->set_parent(team->get_transform());
                // The sides face each other across x, 12 units apart, with z = i * 3 - 3 giving
                // -3, 0 and 3. Character 2001 stands at (6, 0, -3) and its opposite number 2004 at
                // (-6, 0, -3).
                body->get_transform()->set_position(Vector3{mine ? 6.0f : -6.0f, 0, float(i * 3 - 3)});
                auto* c = body->AddComponent<chara::Character>();
                // The fifth argument is true only for slot 0, so 2001 and 2004 are the ones
                // singled out on their sides. The team passed in has not had its own SetUp yet;
                // that follows once its list holds three fighters.
                c->SetUp(nullptr, model, team, mine, i == 0, static_cast<chara::BattleTactics>(1 + i));
                list->Add(c);
                fighters.emplace_back(c);

                auto* sparkleObject = NewObject("Sparkle");
                auto* sparkle = sparkleObject->AddComponent<ui::CharacterThumbnailEffectUI>();
                sparkle->effectGameObject = NewObject("Effect");
                sparkle->autoStopTime = 1e9f;  // keeps playing: the per-frame work of a running sparkle
                sparkle->Play(0.0f);
                sparkles.emplace_back(sparkle);

                auto* labelObject = NewObject("PlayerName");
                auto* label = labelObject->AddComponent<ui::PlayerNameUI>();
                label->label = labelObject->AddComponent<UILabel>();
                // All six labels share the two cameras made above; each follows its own fighter's
                // transform, with a vector of one unit upwards.
                label->Setup(c->get_transform(), worldCamera, uiCamera, !mine, Vector3{0, 1, 0});
                labels.emplace_back(label);
            }
            team->SetUp(data, list);
            (mine ? controller->MyTeam : controller->OpponentTeam) = team;
        }
        // Taken after both teams hang on the controller. StartBattle comes last, in a loop of its
        // own, so that no fighter starts before the opponents it is to chase exist.
        ai = managed::Handle<core::AI::GrobalAiController>(core::AI::GrobalAiController::get_Instance());
        for (auto& f : fighters) f->get_AiController()->StartBattle();
    }
};

TeamBattleWorld& World() {
    // Built on the first call, which each benchmark makes ahead of its timing loop, so set-up is
    // not measured. Both benchmarks share the one world, and each carries on from the state the
    // previous run left.
    static TeamBattleWorld world;
    return world;
}

// The shared core keeps a refused state change's entry action pending until the state is next entered; a
// fighter that keeps chasing (it never leaves Run here) would pile them up, so they are dropped between
// frames, outside the timing.
void DropPendingRunActions(TeamBattleWorld& w) {
    for (auto& f : w.fighters) {
        // Assigning null discards the whole chain of pending actions, however many have gathered,
        // on the exit side as well as the entry side. The fighters' current state is left as it
        // is.
        auto* run = f->get_StateMachine()->GetCharacterState(Vantor::Games::Common::Character::StateType::Run);
        run->OnEnter = nullptr;
        run->OnExit = nullptr;
    }
}

// This per-frame work.
void BM_TeamBattle_AiHudFrame(benchmark::State& state) {
    TeamBattleWorld& w = World();
    for (auto _ : state) {
        // The AI ticks first, so the labels project the positions as they stand after this frame's
        // tick.
        w.ai->Update();
        for (auto& s : w.sparkles) s->Update();
        for (auto& l : w.labels) l->Update();
        // Pausing and resuming the timer has a cost of its own in every iteration. The baseline
        // below does the same, so the two figures carry it alike.
        state.PauseTiming();
        DropPendingRunActions(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TeamBattle_AiHudFrame);

// The baseline: the shared core's update of the same six characters.
void BM_TeamBattle_CoreCharacterUpdate(benchmark::State& state) {
    TeamBattleWorld& w = World();
    for (auto _ : state) {
        // The AI controller is not ticked here, nor are the sparkles and labels, so the time is
        // that of the six Update calls alone.
        for (auto& f : w.fighters) f->Update();
        state.PauseTiming();
        DropPendingRunActions(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TeamBattle_CoreCharacterUpdate);

}  // namespace
