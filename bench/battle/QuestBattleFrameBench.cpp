// One quest battle frame with many characters on the null device: a 60 x 40 block scanned for paths, three
// party characters (the controlled one moving and attacking by scripted calls), a friend playing by its AI,
// 30 enemies in six woken groups of five and a boss, all fighting, through the player loop's updates, fixed
// steps and late updates; against the same frame over the same objects with every battle behaviour
// disabled (what the engine alone spends on the bodies, colliders and transforms). The characters are the
// sample master's rows; the world has the sample bundle's tags, layers and resources.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/PlayerController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/characters/AstarAI.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/User.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/pathfinding/Pathfinding.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Mesh.h"
#include "testsupport/GameWorld.h"

namespace {
namespace chars = Vantor::Games::QuestBattle::Characters;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

[[maybe_unused]] const bool g_registered = [] {
    gametest::UseGameWorldPhysics();  // the characters' bodies
    return true;
}();

// The sample generator's game bundle, written once per process into a temporary folder removed at exit (the
// path is never destroyed, so the removal can still read it).
const std::filesystem::path& SampleBundle() {
    static const std::filesystem::path* folder = [] {
        namespace fs = std::filesystem;
        const fs::path made = fs::temp_directory_path() / ("questbattle-bench-" + std::to_string(::getpid()));
        fs::remove_all(made);
        std::string command = MORVA_SAMPLE_DATA_TOOL;
        command += " --game --bundle '";
        command += (made / "bundle").string();
        command += "' --server '";
        command += (made / "server").string();
        command += "' --seed test >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "the sample generator failed: %s\n", command.c_str());
            std::abort();
        }
        std::atexit([] {
            std::error_code error;
            fs::remove_all(SampleBundle(), error);
        });
        return new fs::path(made);
    }();
    return *folder;
}

GameObject* NewObject(const char* name) { return managed::New<GameObject>(System::String::New(name)); }

// A 60 x 40 ground of 2 x 2 cells around the origin, wound counter-clockwise seen from above.
MorvaEngine::Mesh* Ground() {
    std::vector<Vector3> vertices;
    for (int z = -20; z <= 20; z += 2)
        for (int x = -30; x <= 30; x += 2) vertices.push_back(Vector3{float(x), 0, float(z)});
    std::vector<int32_t> triangles;
    auto at = [](int x, int z) { return z * 31 + x; };
    for (int z = 0; z < 20; ++z)
        for (int x = 0; x < 30; ++x) {
            const int a = at(x, z), b = at(x + 1, z), c = at(x + 1, z + 1), d = at(x, z + 1);
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    auto* v = managed::Array<Vector3>::New(int32_t(vertices.size()));
    for (size_t i = 0; i < vertices.size(); ++i) v->Get()[i] = vertices[i];
    mesh->set_vertices(v);
    auto* t = managed::Array<int32_t>::New(int32_t(triangles.size()));
    for (size_t i = 0; i < triangles.size(); ++i) t->Get()[i] = triangles[i];
    mesh->set_triangles(t);
    return mesh;
}

struct QuestBattleWorld : masterdatatest::MasterGameWorldTest {
    std::vector<managed::Handle<MorvaEngine::Behaviour>> behaviours;
    managed::Handle<chars::Playable> lead;
    int frame = 0;

    void TestBody() override {}
    void Step() { Frame(); }

    template <class T>
    T* Keep(T* behaviour) {
        behaviours.emplace_back(behaviour);
        return behaviour;
    }

    GameObject* Body(const char* name, Vector3 at) {
        GameObject* go = NewObject(name);
        go->get_transform()->set_position(at);
        auto* body = go->AddComponent<MorvaEngine::Rigidbody>();
        body->set_useGravity(false);
        body->set_freezeRotation(true);
        go->AddComponent<MorvaEngine::CapsuleCollider>();
        go->AddComponent<Pathfinding::Seeker>();
        return go;
    }

    chars::Playable* Party(Vector3 at, int32_t index, bool isFriend) {
        GameObject* go = Body(isFriend ? "Friend" : "Chara", at);
        Keep(go->AddComponent<chars::PlayableAI>());
        auto* p = Keep(go->AddComponent<chars::Playable>());
        p->CharacterModel =
            managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1);
        p->CharacterModel->set_CorrectionHp(1000000000);
        p->CoolTime = managed::New<Vantor::Games::QuestBattle::Battle::CoolTime>(p->CharacterModel->get_Master());
        p->RegisterAllAttacks();
        p->SetCharacterStatus(index);
        p->IsFriend = isFriend;
        Keep(go->AddComponent<chars::AutoModeAI>());
        return p;
    }

    QuestBattleWorld() {
        MasterGameWorldTest::SetUp();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // The sample's whole master, as the game's world reads it (the battle reads items and quests too).
        std::vector<masterdatatest::MasterTable> master;
        std::string masterError;
        if (!SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, master, masterError)) {
            std::fprintf(stderr, "the sample master could not be read: %s\n", masterError.c_str());
            std::abort();
        }
        WriteMasterDatabase(master);
        Vantor::Games::QuestBattle::Battle::CharacterElementMagnification::CacheMaster();
        ServeSampleManagersAndResources();
        auto* astar = NewObject("A*")->AddComponent<Pathfinding::AstarPath>();
        astar->get_navmesh()->sourceMesh = Ground();
        astar->Scan();

        auto* cameraObject = NewObject("Main Camera");
        cameraObject->AddComponent<MorvaEngine::Camera>();
        cameraObject->get_transform()->set_position(Vector3{0, 13, -12});
        Keep(cameraObject->AddComponent<Vantor::Games::QuestBattle::Cameras::FollowPlayable>());
        Keep(NewObject("Controller")->AddComponent<Vantor::Games::QuestBattle::QuestBattleController>());
        Vantor::Common::User::set_CanUseExCount(0);
        auto* players = Keep(NewObject("PlayablesManager")->AddComponent<Vantor::Managers::PlayablesManager>());
        auto* enemies = Keep(NewObject("EnemiesManager")->AddComponent<Vantor::Managers::EnemiesManager>());
        auto* bosses = Keep(NewObject("BossManager")->AddComponent<Vantor::Managers::BossManager>());
        Keep(NewObject("BoxManager")->AddComponent<Vantor::Managers::BoxManager>())->Reset();
        Keep(NewObject("EventsManager")->AddComponent<Vantor::Managers::EventsManager>());
        // The player controller without its HUD (made inactive so that its Awake, which wires the HUD, waits).
        GameObject* holder = NewObject("PlayerController");
        holder->SetActive(false);
        auto* player = holder->AddComponent<Vantor::Games::QuestBattle::PlayerController>();
        Vantor::Games::QuestBattle::PlayerController::s_instance = player;
        player->IsEnabled = true;

        for (int i = 0; i < 3; ++i) players->playables->Add(Party(Vector3{float(i), 0, -10}, i, false));
        players->ChangePlayable(0, false);
        lead = managed::Handle<chars::Playable>(players->get_Playable());
        chars::Playable* pal = Party(Vector3{2, 0, -11}, 3, true);
        players->GetFriendsPlayable()->Add(pal);
        Keep(pal->get_gameObject()->AddComponent<chars::FriendsAI>());

        // Six groups of five around the party, woken.
        for (int g = 0; g < 6; ++g) {
            GameObject* groupObject = NewObject("Group");
            auto* group = Keep(groupObject->AddComponent<Vantor::Games::QuestBattle::EnemyGroupController>());
            const Vector3 centre{float(-15 + 6 * g), 0, float(g % 2 == 0 ? -4 : 4)};
            groupObject->get_transform()->set_position(centre);
            for (int e = 0; e < 5; ++e) {
                GameObject* go = Body("Enemy", centre + Vector3{float(e - 2) * 1.5f, 0, 0});
                go->get_transform()->SetParent(groupObject->get_transform(), true);
                Keep(go->AddComponent<chars::EnemyAI>());
                auto* enemy = Keep(go->AddComponent<chars::Enemy>());
                enemy->InitSetFromEnemyModel(Vantor::Model::Orvels::MEnemy::LoadFromPK(1 + e % 3));
                enemy->Initialize();
                enemy->CharacterStatus->set_HPMax(1000000000);
                enemy->CharacterStatus->set_HP(1000000000);
                group->Enemies->Add(enemy);
                enemies->AddEnemyToList(enemy);
            }
            enemies->groups->Add(group);
        }
        Vantor::Managers::EnemiesManager::ShitfToHasFoundTargetEnemies();
        GameObject* bossObject = Body("Boss", Vector3{0, 0, 12});
        Keep(bossObject->AddComponent<chars::EnemyAI>());
        auto* boss = Keep(bossObject->AddComponent<chars::Boss>());
        boss->InitSetFromBossModel(Vantor::Model::Orvels::MBoss::LoadFromPK(1001),
                                   Vantor::Model::Orvels::MBossAi::LoadFromPK(1001));
        boss->Initialize();
        boss->CharacterStatus->set_HPMax(1000000000);
        boss->CharacterStatus->set_HP(1000000000);
        Vantor::Managers::BossManager::get_bosses()->Add(boss);
        (void)bosses;
        for (int i = 0; i < 10; ++i) Frame();  // everything started
    }

    // What the battle finds as the player finds it: the sample bundle's tags and layers (its characters, effects
    // and map pieces are put on layers by name) and, by path, what its resource table lists (the managers'
    // prefabs, the effects, the goal arrow) from its prefabs file, both files beside this world's.
    void ServeSampleManagersAndResources() {
        namespace fs = std::filesystem;
        const fs::path data = SampleBundle() / "bundle" / "Data";
        for (const char* file : {"mainData", "resources.assets"})
            fs::copy_file(data / file, fs::path(Folder()) / file, fs::copy_options::overwrite_existing);
        PersistentManager* files = GetPersistentManager();
        bool tags = false;
        int served = 0;
        for (int32_t pathID = 1; pathID < 64; ++pathID) {
            const int classID = files->ClassIDForPathAndPathID("mainData", pathID);
            if (classID != TagManager::kClassID && classID != ResourceManager::kClassID) continue;
            Morva::Object* manager = ResolveObjectReference(files->InstanceIDForPathAndPathID("mainData", pathID));
            tags = tags || (manager != nullptr && classID == TagManager::kClassID);
            if (auto* table = dynamic_object_cast<ResourceManager>(manager))
                for (auto it = table->GetAllEntries().first; it != table->GetAllEntries().second; ++it, ++served)
                    ServeResource(it->first.c_str(), it->second.GetInstanceID());
        }
        if (!tags || served == 0) {
            std::fprintf(stderr, "the sample bundle's tags or resource table were not found\n");
            std::abort();
        }
    }

    void SetBattleEnabled(bool on) {
        for (auto& b : behaviours)
            if (managed::IsAlive(b.Get())) b->set_enabled(on);
    }

    // The scripted player: walking in a slow circle, a normal attack every sixth frame.
    void Script() {
        chars::Playable* p = lead.Get();
        if (!managed::IsAlive(p)) return;
        const float a = float(frame) * 0.05f;
        p->MovingDirection = Vector3{std::cos(a), 0, std::sin(a)};
        p->Speed = p->MovingSpeed;
        if (frame % 6 == 0) p->NormalAttack();
        ++frame;
    }
};

QuestBattleWorld& World() {
    static QuestBattleWorld* world = [] {
        try {
            return new QuestBattleWorld();
        } catch (const managed::ManagedException& e) {
            // A set-up that cannot run says why instead of ending the process unexplained.
            std::fprintf(
                stderr, "the battle world could not be set up: %s\n",
                e.Get() != nullptr && e.Get()->ToString() != nullptr ? e.Get()->ToString()->ToUTF8().c_str() : "?");
            std::abort();
        }
    }();
    return *world;
}

void BM_QuestBattle_Frame(benchmark::State& state) {
    QuestBattleWorld& w = World();
    w.SetBattleEnabled(true);
    for (auto _ : state) {
        w.Script();
        w.Step();
    }
}
BENCHMARK(BM_QuestBattle_Frame)->Unit(benchmark::kMicrosecond);

// The baseline: the same objects with every battle behaviour off.
void BM_QuestBattle_EngineOnlyFrame(benchmark::State& state) {
    QuestBattleWorld& w = World();
    w.SetBattleEnabled(false);
    for (auto _ : state) w.Step();
    w.SetBattleEnabled(true);
}
BENCHMARK(BM_QuestBattle_EngineOnlyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
