// The block builder on a map made at test time: the layer numbers handed to the characters, the inner
// child taken for the map, the lights by day and night (and the night light as the real-time light of a
// day block that has no day light), shadows off, the ground and size helpers gone, the camera's range and
// angle from the sample's map model, and the boss block's camera distance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/QuestStage.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace gamemanagertest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Light;
using MorvaEngine::LightShadows;
using Vantor::Managers::GameManager;
using Vantor::Model::QuestStage;
using Vantor::Model::Orvels::MQuestBlock;

// A null parent leaves the object at the root. Passing false to SetParent keeps the local
// position, so a child sits at its parent's origin whatever the parent's place in the world.
GameObject* Node(const char* name, GameObject* parent) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// Every test gets its own manager, camera and follow component over a freshly written sample
// database. The layer names and the characters' layer set are static, so they outlive a single
// test and need care in SetUp and TearDown.
class GameManagerTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // A negative number means the name is unknown. Since registered names persist, only the
        // first fixture to run in the process needs to register the defaults.
        if (MorvaEngine::LayerMask::NameToLayer(S("UI")) < 0) RegisterDefaultTagsAndLayers();
        // Layer names stay registered for the process: the numbers the battle suites share.
        const char* names[] = {"Invisible", "Evade", "Map", "MyTeam", "OpTeam", "Playable", "Enemy", "Box"};
        // The array's order fixes the numbers the tests expect: Invisible is 24 + 0 = 24, Map 24 +
        // 2 = 26, Playable 29, Enemy 30 and Box 24 + 7 = 31, the last of the 32 layers. Inserting
        // a name in the middle would shift those after it. The names must stand before the manager
        // is created below, because its Awake is what passes the numbers on.
        for (int i = 0; i < 8; ++i) RegisterLayerName(24 + i, names[i]);
        // Ground lies outside the run above; the map test expects the ground collider to land on
        // 21.
        RegisterLayerName(21, "Ground");
        std::vector<masterdatatest::MasterTable> tables;
        for (const char* name :
             {"m_constant", "m_quest_stage", "m_main_quest", "m_main_quest_section", "m_quest_block",
              "m_quest_block_assignment", "m_quest_block_event", "m_quest_block_barricade", "m_enemy", "m_boss",
              "m_boss_ai", "m_map_model", "m_map_camera", "m_map_decoration_model", "m_quest_box_model",
              "m_stage_mission", "m_character_theater"})
            tables.push_back(modeltest::SampleTable(name));
        tables.push_back(SampleData::RawImageTableColumns());
        tables.push_back(SampleData::AssetMapTableColumns());
        WriteMasterDatabase(tables);

        auto* cameraObject = Node("Main Camera", nullptr);
        cameraObject->set_tag(S("MainCamera"));
        camera_ = cameraObject->AddComponent<MorvaEngine::Camera>();
        follow_ = cameraObject->AddComponent<Vantor::Games::QuestBattle::Cameras::FollowPlayable>();
        manager_ = Node("GameManager", nullptr)->AddComponent<GameManager>();
        // Set by hand, as no scene wires the field. The manager's Awake has already run by now, so
        // nothing in Awake can count on it.
        manager_->FollowPlayable = follow_;
    }
    void TearDown() override {
        // The layers are process-wide: the other suites' characters live without a game manager.
        Vantor::Games::QuestBattle::Characters::CharaBase::SetMapLayers({});
        MasterGameWorldTest::TearDown();
    }
    // A block of the sample stages 1001 and 1101 (quest 1): 1001 by day, 1002 by night.
    static MQuestBlock* Block(int32_t id) {
        // Looks through the stages in this order and returns the first block whose id matches. A
        // stage that is not found is skipped by the null check in the inner loop's condition.
        for (int32_t stageId : {1001, 1101}) {
            QuestStage* stage = QuestStage::GetById(stageId, S("Main"));
            for (int32_t i = 0; stage != nullptr && i < stage->get_Blocks()->Count(); ++i)
                if (stage->get_Blocks()->get_Item(i)->get_Id() == id) return stage->get_Blocks()->get_Item(i);
        }
        // Null means that neither stage holds the id, so a test using a new id should assert on
        // the result before building with it.
        return nullptr;
    }
    // The map prefab's instance as the loader makes it: the clone around a child of the prefab's own name.
    struct Map {
        GameObject* clone;
        // Bears the same name as the last part of the path given to SetUpMapInstance, which is how
        // the tests tell the real map from the clone around it.
        GameObject* inner;
        GameObject* map;
        GameObject* ground;
        GameObject* size;
        GameObject* day;
        GameObject* night;
    };
    static Map MakeMap(bool dayLight, bool nightLight) {
        // Value-initialised, so day and night stay null when their light is not asked for.
        Map m{};
        m.clone = Node("MAP_T_pfb(Clone)", nullptr);
        m.inner = Node("MAP_T_pfb", m.clone);
        m.map = Node("MAP", m.inner);
        m.map->AddComponent<MorvaEngine::MeshRenderer>();
        m.ground = Node("Collider_Ground", m.inner);
        m.ground->AddComponent<MorvaEngine::MeshRenderer>();
        m.ground->AddComponent<MorvaEngine::MeshCollider>();
        // Starts inactive so that finding it active after the set-up proves that the set-up
        // switched it on.
        m.ground->SetActive(false);
        m.size = Node("Collider_Size", m.inner);
        auto light = [&](const char* name) {
            GameObject* go = Node(name, m.inner);
            // Soft shadows are the starting state, so reading None later shows that the set-up
            // turned them off rather than that they were never on.
            go->AddComponent<Light>()->set_shadows(LightShadows::Soft);
            return go;
        };
        if (dayLight) m.day = light("MAP_T_D_RealtimeLight");
        if (nightLight) m.night = light("MAP_T_N_RealtimeLight");
        return m;
    }

    MorvaEngine::Camera* camera_ = nullptr;
    Vantor::Games::QuestBattle::Cameras::FollowPlayable* follow_ = nullptr;
    GameManager* manager_ = nullptr;
};

TEST_F(GameManagerTest, AwakeHandsTheLayerNumbersToTheCharacters) {
    EXPECT_EQ(GameManager::get_Instance(), manager_);
    EXPECT_EQ(manager_->get_LayerMap(), 26);
    EXPECT_EQ(manager_->get_LayerPlayable(), 29);
    EXPECT_EQ(manager_->get_LayerEnemy(), 30);
    EXPECT_EQ(manager_->get_LayerBox(), 31);
    EXPECT_EQ(manager_->get_LayerEvade(), 25);
    EXPECT_EQ(manager_->get_LayerInvisible(), 24);
    // Default is the engine's built-in layer 0, not one of the names registered in SetUp.
    EXPECT_EQ(manager_->get_LayerDefault(), 0);
    const auto& layers = Vantor::Games::QuestBattle::Characters::CharaBase::GetMapLayers();
    EXPECT_EQ(layers.Playable, 29);
    EXPECT_EQ(layers.Enemy, 30);
    EXPECT_EQ(layers.Evade, 25);
    EXPECT_EQ(layers.Invisible, 24);
    EXPECT_EQ(layers.Box, 31);
    EXPECT_EQ(manager_->get_MainCamera(), camera_);
}

TEST_F(GameManagerTest, LightsByDayAndNightOnTheInnerChild) {
    struct Case {
        const char* name;
        int32_t block;
        bool hasDay;
        bool hasNight;
        bool dayActive;
        bool nightActive;
        bool realTimeIsDay;
    };
    // In the third row the night light's object stays inactive and yet is the expected real-time
    // light: being chosen as that light and being switched on are separate results.
    const Case cases[] = {
        {"day block", 1001, true, true, true, false, true},
        {"night block", 1002, true, true, false, true, false},
        {"day block, night light only", 1001, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQuestBlock* block = Block(c.block);
        ASSERT_NE(block, nullptr);
        // Compares two booleans, so it also fails if the day block 1001 were marked as night.
        EXPECT_EQ(block->get_IsNight() == Vantor::Model::MapTime::Night, c.block == 1002);
        Map m = MakeMap(c.hasDay, c.hasNight);
        EXPECT_EQ(
            masterdatatest::Thrown([&] { manager_->SetUpMapInstance(m.clone, S("Maps/MAP_T/MAP_T_pfb"), block); }), "");
        EXPECT_EQ(manager_->get_MapInstance(), m.inner) << "the prefab's own child is the map";
        // The third row makes no day light, so m.day is null there and must not be read.
        if (c.hasDay) {
            EXPECT_EQ(m.day->get_activeSelf(), c.dayActive);
            EXPECT_EQ(m.day->GetComponent<Light>()->get_shadows(), LightShadows::None);
        }
        // Read without a guard because all three rows ask for a night light; a row without one
        // would need the same check as the day light.
        EXPECT_EQ(m.night->get_activeSelf(), c.nightActive);
        EXPECT_EQ(m.night->GetComponent<Light>()->get_shadows(), LightShadows::None);
        Light* expected = c.realTimeIsDay ? m.day->GetComponent<Light>() : m.night->GetComponent<Light>();
        EXPECT_EQ(manager_->RealTimeLight.Get(), expected);
        EXPECT_EQ(m.map->get_layer(), 26);
        EXPECT_TRUE(m.ground->get_activeSelf()) << "activated before the scan";
        EXPECT_EQ(m.ground->get_layer(), 21);
        // The helper was made at local height 0, so 1 comes from the set-up.
        EXPECT_FLOAT_EQ(m.ground->get_transform()->get_localPosition().y, 1.0f);
        EXPECT_FALSE(m.ground->GetComponent<MorvaEngine::Renderer>()->get_enabled());
        // Destruction takes effect at the end of a frame. The checks on the ground helper's layer,
        // height and renderer therefore stand before this call, and the checks that it is gone
        // stand after it.
        Frame();
        EXPECT_FALSE(managed::IsAlive(m.ground)) << "the ground helper goes after the scan";
        EXPECT_FALSE(managed::IsAlive(m.size));
        // Clearing inside the loop lets the next row start without a map; the frame after it
        // completes the destruction.
        manager_->ClearMap();
        Frame();
        EXPECT_FALSE(managed::IsAlive(m.inner));
    }
}

// The map's materials are the prefab's, shared by every instance: building the same map again (the next block on it,
// the stage played again) keeps a plain material on the opaque mobile shader, as the first build put it; any other
// material goes to the see-through one each time.
TEST_F(GameManagerTest, AMapBuiltAgainKeepsItsPlainMaterialsOpaque) {
    // Uses the process's mapper when there is one and otherwise installs its own. The flag makes
    // the end of the test remove only a mapper that it created.
    ScriptMapper* mapper = GetScriptMapperPtr();
    const bool ownMapper = mapper == nullptr;
    if (ownMapper) {
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
    }
    std::vector<Morva::Shader*> made;
    // Makes a minimal shader, registers it with the mapper under the name parsed from its text so
    // that it can be found by name, and keeps it in the list for destruction at the end.
    auto shader = [&](const char* name) {
        Morva::Shader* s = CreateObject<Morva::Shader>();
        EXPECT_TRUE(s->SetScriptText(std::string("Shader \"") + name + "\" { SubShader { Pass { } } }"));
        mapper->GetShaders().Add(s->GetInstanceID(), s->GetName());
        made.push_back(s);
        return static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(s));
    };
    MorvaEngine::Shader* bundle = shader(GameManager::MapShaderName);
    // The two mobile shaders are only looked up by name, so their wrappers are not kept.
    shader(GameManager::MobileMapShaderName);
    shader(GameManager::MobileMapTransparentShaderName);
    // A name that matches none of the three map shaders, which makes the river the "any other
    // material" case.
    MorvaEngine::Shader* water = shader("Test/Map Water");
    // Both materials are created outside the loop, so each build meets them as the previous one
    // left them. Creating them per build would make every pass a first build.
    auto* ground = managed::New<MorvaEngine::Material>(bundle);
    auto* river = managed::New<MorvaEngine::Material>(water);
    // Build 1 finds the ground on the bundle's shader; builds 2 and 3 find it already on the
    // opaque mobile one. A rule that knew only the bundle's name would pass build 1 and turn the
    // ground see-through in build 2.
    for (int build = 0; build < 3; ++build) {
        SCOPED_TRACE("build " + std::to_string(build + 1));
        Map m = MakeMap(true, false);
        auto* materials = managed::Array<MorvaEngine::Material*>::New(2);
        (*materials)[0] = ground;
        (*materials)[1] = river;
        // The shared setter puts these very objects on the renderer, so the shader names read
        // below are those of the materials the set-up worked on.
        m.map->GetComponent<MorvaEngine::Renderer>()->set_sharedMaterials(materials);
        EXPECT_EQ(masterdatatest::Thrown(
                      [&] { manager_->SetUpMapInstance(m.clone, S("Maps/MAP_T/MAP_T_pfb"), Block(1001)); }),
                  "");
        EXPECT_EQ(ground->get_shader()->get_name()->ToUTF8(), GameManager::MobileMapShaderName);
        EXPECT_EQ(river->get_shader()->get_name()->ToUTF8(), GameManager::MobileMapTransparentShaderName);
        manager_->ClearMap();
        Frame();
    }
    for (Morva::Shader* s : made) DestroySingleObject(s);
    if (ownMapper) {
        // The global slot is emptied before the mapper is destroyed, so it never points at a dead
        // object.
        SetGlobalManagerAt(kScriptMapper, nullptr);
        DestroySingleObject(mapper);
    }
}

TEST_F(GameManagerTest, CameraRangeAndAngleFromTheMapModel) {
    using Vantor::Games::QuestBattle::Map::MapSize;
    // The size and offsets are static. These starting values differ from all four expected ones,
    // so a result left over from before cannot pass.
    MapSize::SetValues(1, 1, 5, 5);
    // Map model 1: 6000 × 2100 with its range 150 towards the bottom, camera 1 (40°, 13, 40).
    manager_->SetMapCameraSettings(Block(1001));
    // Map model lengths are divided by 100: 6000 gives 60, 2100 gives 21, and the range of 150
    // gives an offset of 1.5 on z.
    EXPECT_FLOAT_EQ(MapSize::Width, 60);
    EXPECT_FLOAT_EQ(MapSize::Height, 21);
    EXPECT_FLOAT_EQ(MapSize::OffsetX, 0);
    EXPECT_FLOAT_EQ(MapSize::OffsetZ, 1.5f);
    EXPECT_FLOAT_EQ(follow_->ElevAngle, 40);
    EXPECT_FLOAT_EQ(follow_->get_ElevLength(), 13);
    EXPECT_FLOAT_EQ(camera_->get_fieldOfView(), 40);
}

TEST_F(GameManagerTest, ABossBlockFramesTheDisplayedBossByItsHeight) {
    auto* bosses = Node("BossManager", nullptr)->AddComponent<Vantor::Managers::BossManager>();
    manager_->bossManager = bosses;
    // A known distance to compare with: without a displayed boss the call must leave 13 alone.
    follow_->set_ElevLength(13);
    manager_->SetUpCameraElevationLength();
    EXPECT_FLOAT_EQ(follow_->get_ElevLength(), 13) << "no boss: unchanged";
    auto* boss = Node("Boss", nullptr)->AddComponent<Vantor::Games::QuestBattle::Characters::Enemy>();
    boss->ModelHeight = 3;
    Vantor::Managers::BossManager::get_bosses()->Add(boss);
    bosses->latestDisplayedBoss = boss;
    manager_->SetUpCameraElevationLength();
    // For height 3 this is 5.294 + 8, about 13.294, near the earlier 13 but well outside the
    // tolerance of the float comparison.
    EXPECT_FLOAT_EQ(follow_->get_ElevLength(), 3 * 1.7647058f + 8);
}

}  // namespace
}  // namespace gamemanagertest
