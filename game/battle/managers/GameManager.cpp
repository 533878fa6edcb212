/*
 * Builds a map block and takes it down again. BuildMap finds the prefab path, InstantiateMap loads
 * the prefab, SetUpMapInstance prepares its lights, materials, layers, navigation, camera and
 * lightmap, and LoadMap then fills it with the party, enemies, bosses, barricades and boxes. Awake
 * has to come first, as it looks up the layer numbers and hands them to the characters. A map that
 * cannot be used is logged and ends in a null-reference throw, while optional parts of a map are
 * skipped. ClearMap empties the block through the same managers that filled it.
 */
#include "game/battle/managers/GameManager.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/BaseCharaManager.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/CutInManagers.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/MapManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/FollowFriendInfo.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MMapModel.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/model/CharacterModel.h"
#include "game/model/QuestBlockObjects.h"
#include "game/model/QuestStage.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/pathfinding/Pathfinding.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/RenderSettings.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Managers {
namespace {
using Games::QuestBattle::Map::MapSize;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using String = System::String;

// Null becomes an empty string, so names and paths can be joined into log lines without a test at
// each place.
std::string Utf8(String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }

// Replaces every occurrence and goes on searching behind the inserted text, so a replacement that
// contains the pattern is not matched again. The pattern must not be empty, since an empty one
// matches everywhere and the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A child that is not there comes back as null; that is how the set-up below tells a map's
// optional parts from the two it cannot do without.
Transform* Child(Transform* parent, const std::string& name) { return parent->Find(String::New(name.c_str())); }

const char* ShadowName(MorvaEngine::LightShadows mode) {
    switch (mode) {
        case MorvaEngine::LightShadows::None:
            return "None";
        case MorvaEngine::LightShadows::Hard:
            return "Hard";
        case MorvaEngine::LightShadows::Soft:
            return "Soft";
    }
    // Reached just for a value outside the three modes; the text goes no further than the log.
    return "?";
}

int32_t Layer(const char* name) { return MorvaEngine::LayerMask::NameToLayer(String::New(name)); }
}  // namespace

GameManager::GameManager() : logger(Pinwale::Logger::Get<GameManager>()) {}

GameManager* GameManager::get_Instance() { return managed::IsAlive(Instance.Get()) ? Instance.Get() : nullptr; }

// The layer lookups come before the struct is filled, because it copies their results. Six of the
// eight numbers go to the characters; the Map and UI numbers stay with this manager. The clip list
// and the quest records are cleared here as well, so this also marks the start of a fresh battle.
void GameManager::Awake() {
    Instance = this;
    logger = Pinwale::Logger::Get<GameManager>();
    layerInvisible = Layer("Invisible");
    layerPlayable = Layer("Playable");
    layerEnemy = Layer("Enemy");
    layerBox = Layer("Box");
    layerMap = Layer("Map");
    layerEvade = Layer("Evade");
    layerUI = Layer("UI");
    layerDefault = Layer("Default");
    // The quest characters read the numbers from here on (evade, invisible, the EX cameras' masks).
    Games::QuestBattle::Characters::CharaBase::MapLayers layers;
    layers.Playable = layerPlayable;
    layers.Enemy = layerEnemy;
    layers.Evade = layerEvade;
    layers.Invisible = layerInvisible;
    layers.Default = layerDefault;
    layers.Box = layerBox;
    Games::QuestBattle::Characters::CharaBase::SetMapLayers(layers);
    BaseCharaManager::ClearConfiguredAnimationClipList();
    Menus::Quest::QuestRecords::get_Instance()->Reset();
    mainCamera = MorvaEngine::Camera::get_main();
}

// Without an enemy manager the block counts as not cleared.
bool GameManager::get_IsBlockCleared() { return enemiesManager && enemiesManager->AllEnemiesKilled; }

// Final means no more than that the boss manager reports a boss; the block's index in the stage is
// not looked at. The answer therefore depends on LoadMap having placed the block's bosses.
bool GameManager::get_IsFinalBlock() {
    BossManager* bosses = BossManager::get_Instance();
    return bosses != nullptr && bosses->get_ContainBoss();
}

// Null stands for several cases: no block, no map record, an empty path column, or a read that
// TryReadRecord reports as failed. BuildMap treats them alike.
System::String* GameManager::MapPrefabPath(Model::Orvels::MQuestBlock* block) {
    Model::Orvels::MMapModel* map = block != nullptr ? block->get_Map() : nullptr;
    if (map == nullptr) return nullptr;
    System::String* path = nullptr;
    const std::string place = "m_map_model id " + std::to_string(map->get_Id()) + " column path";
    // The column is read inside the callback so that a failing read turns into a null result here
    // instead of reaching BuildMap.
    if (!Vantor::Common::StoredValues::TryReadRecord(place.c_str(), [&] { path = map->get_PrefabPath(); }))
        return nullptr;
    return path;
}

// The path is settled before anything is loaded, so a block without one throws while the scene is
// still unchanged. InstantiateMap has to finish before LoadMap, which places characters on the map
// that it prepared.
void GameManager::BuildMap(Model::QuestStage* stage, Model::Orvels::MQuestBlock* block, int32_t blockIndex) {
    String* path = MapPrefabPath(block);
    if (path == nullptr) {
        // A block without a map to load is not built, as one whose map does not load.
        const int32_t blockId = block != nullptr ? block->get_Id() : 0;
        // Both ids fall back to 0, so a null block can still be reported in the message.
        const int32_t mapId = block != nullptr ? block->get_ModelId() : 0;
        logger->Error(String::New(("the block " + std::to_string(blockId) +
                                   " has no map path to load (m_map_model id " + std::to_string(mapId) + ")")
                                      .c_str()));
        managed::ThrowNullReference();
    }
    InstantiateMap(path, block);
    LoadMap(stage, block, blockIndex);
}

void GameManager::InstantiateMap(String* prefabPath, Model::Orvels::MQuestBlock* block) {
    GameObject* instance = Vantor::Common::AssetBundleLoader::LoadGameObject(
        prefabPath, nullptr, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    if (instance == nullptr) {
        // The map is the block: without it nothing of the block can be placed on the ground.
        logger->Error(String::New(("the block's map does not load: " + Utf8(prefabPath)).c_str()));
        managed::ThrowNullReference();
    }
    SetUpMapInstance(instance, prefabPath, block);
}

// Order matters here: the name is taken from the loaded object before mapInstance may move to an
// inner child, and the ground is removed after the navigation scan has used it. The block must not
// be null, as its decoration, camera and time of day are read without a test.
void GameManager::SetUpMapInstance(GameObject* instance, String* prefabPath, Model::Orvels::MQuestBlock* block) {
    mapInstance = instance;
    // Map lights never cast real-time shadows on the device.
    auto* lights = instance->GetComponentsInChildren<MorvaEngine::Light>(true);
    // The true argument takes in inactive children too, so the day or night light that is switched
    // on further down has already lost its shadows.
    for (int32_t i = 0; lights != nullptr && i < lights->Length(); ++i) {
        MorvaEngine::Light* light = (*lights)[i];
        const MorvaEngine::LightShadows before = light->get_shadows();
        light->set_shadows(MorvaEngine::LightShadows::None);
        logger->Debug(String::New((Utf8(light->get_name()) + " shadow setting change, from " + ShadowName(before) +
                                   " to " + ShadowName(MorvaEngine::LightShadows::None))
                                      .c_str()));
    }
    const std::string instanceName = Utf8(instance->get_name());
    // A prefab may wrap the real map in a child of the same name: "a_pfb(Clone)" holding "a_pfb".
    // The inner one then becomes the root for the lookups that follow, while instanceName keeps
    // the outer name with its suffix, which the light names below are made from.
    if (Transform* inner = Child(instance->get_transform(), Replaced(instanceName, "(Clone)", "")))
        mapInstance = inner->get_gameObject();
    Transform* root = mapInstance->get_transform();

    Transform* map = Child(root, "MAP");
    Transform* ground = Child(root, "Collider_Ground");
    if (map == nullptr || ground == nullptr) {
        logger->Error(
            String::New(("a map needs its \"MAP\" and \"Collider_Ground\" children: " + instanceName).c_str()));
        managed::ThrowNullReference();
    }
    if (auto* renderer = map->GetComponent<MorvaEngine::Renderer>()) {
        managed::Array<MorvaEngine::Material*>* materials = renderer->get_sharedMaterials();
        for (int32_t i = 0; materials != nullptr && i < materials->Length(); ++i) {
            MorvaEngine::Material* material = (*materials)[i];
            // A renderer can have empty material slots; they are passed over.
            if (material == nullptr) continue;
            MorvaEngine::Shader* current = material->get_shader();
            // The materials are the prefab's own, shared by its every instance: a map built again (the next block
            // on the same map, the stage played again) finds its plain materials on the mobile shader already.
            const std::string shaderName = current != nullptr ? Utf8(current->get_name()) : std::string();
            const bool plain = shaderName == MapShaderName || shaderName == MobileMapShaderName;
            // Whatever is not plain, a material without a shader included, gets the transparent
            // variant. One already on that variant is not plain either and so receives it again,
            // which keeps repeated builds stable. If the shader cannot be found the material keeps
            // its current one.
            MorvaEngine::Shader* mobile =
                MorvaEngine::Shader::Find(String::New(plain ? MobileMapShaderName : MobileMapTransparentShaderName));
            if (mobile != nullptr) material->set_shader(mobile);
        }
    }
    using Vantor::Utils::LayersUtils;
    // The ground gets a layer of its own, apart from the visible parts, so that ray and camera
    // masks can tell them apart. River and Fog are optional and join the Map layer with all their
    // children.
    LayersUtils::SetLayerRecursively(ground->get_gameObject(), MORVA_LITERAL("Ground"));
    LayersUtils::SetLayerRecursively(map->get_gameObject(), MORVA_LITERAL("Map"));
    for (const char* name : {"River", "Fog"}) {
        if (Transform* t = Child(root, name))
            LayersUtils::SetLayerRecursively(t->get_gameObject(), MORVA_LITERAL("Map"));
    }
    ground->get_gameObject()->SetActive(true);
    ground->set_position(ground->get_position() + Vector3{0, 1, 0});
    // Ground and wall are switched on as objects but their renderers are switched off, so they
    // take part in the scene without being drawn.
    if (auto* r = ground->GetComponent<MorvaEngine::Renderer>()) r->set_enabled(false);
    if (Transform* wall = Child(root, "Collider_Wall")) {
        wall->get_gameObject()->SetActive(true);
        if (auto* r = wall->GetComponent<MorvaEngine::Renderer>()) r->set_enabled(false);
    }
    if (Transform* gate = Child(root, "Gate")) {
        if (auto* r = gate->GetComponentInChildren<MorvaEngine::Renderer>()) {
            // This is the shared material, so the shader change applies to whatever else uses the
            // same material, not to this gate alone.
            if (MorvaEngine::Material* material = r->get_sharedMaterial())
                material->set_shader(MorvaEngine::Shader::Find(MORVA_LITERAL(BoxShaderName)));
        }
        // The gate's cut scene is registered just where a cut scene manager exists; otherwise the
        // gate is plain scenery.
        if (CutSceneManager* cutScenes = CutSceneManager::get_Instance())
            cutScenes->SetCutScene(Games::QuestBattle::Map::CutSceneMaster::GetGateCutScene(cutScenes, gate));
    }
    // An id of 0 means no decoration, and a loaded record whose own id is 0 is treated as missing.
    // The decoration is parented to the root, so ClearMap removes it together with the map. Unlike
    // the map itself, one that does not load is left out and the build goes on.
    if (block->get_MMapDecorationModelId() != 0) {
        auto* decoration = Model::Orvels::MMapDecorationModel::LoadFromPK(block->get_MMapDecorationModelId());
        if (decoration != nullptr && decoration->get_Id() != 0) {
            GameObject* made = Vantor::Common::AssetBundleLoader::LoadGameObject(
                decoration->get_Path(), root, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
            if (made != nullptr) LayersUtils::SetLayerRecursively(made, MORVA_LITERAL("Map"));
        }
    }
    // Navigation: graph 0 is rebuilt from the ground's mesh before anyone of the block moves.
    if (AstarPath) {
        Pathfinding::NavMeshGraph* graph = AstarPath->get_navmesh();
        auto* collider = ground->GetComponent<MorvaEngine::MeshCollider>();
        if (graph == nullptr || collider == nullptr) {
            logger->Error(MORVA_LITERAL("the ground needs a mesh collider and graph 0 a navigation-mesh graph"));
            managed::ThrowNullReference();
        }
        // The mesh has to be assigned before Scan, which builds the graph from it. The graph
        // refers to the shared mesh and not to the ground object, so that object can be destroyed
        // afterwards.
        graph->sourceMesh = collider->get_sharedMesh();
        AstarPath->Scan();
    }
    SetMapCameraSettings(block);
    if (Transform* size = Child(root, "Collider_Size")) {
        colliderSize = size;
        MorvaEngine::Object::Destroy(size->get_gameObject());
    }
    MorvaEngine::Object::Destroy(ground->get_gameObject());

    const bool night = block->get_IsNight() == Model::MapTime::Night;
    // Every "pfb" in the path is replaced, folder names included: "maps/a_pfb" gives "maps/a_N" at
    // night and "maps/a_D" by day.
    const std::string lightmapPath = Replaced(Utf8(prefabPath), "pfb", night ? "N" : "D");
    // The name is built from the outer instance's: "a_pfb(Clone)" gives "a_D_RealtimeLight" here
    // and "a_N_RealtimeLight" on the next line.
    Transform* day = Child(root, Replaced(instanceName, "pfb(Clone)", "D_RealtimeLight"));
    Transform* nightLight = Child(root, Replaced(instanceName, "pfb(Clone)", "N_RealtimeLight"));
    if (day != nullptr) day->get_gameObject()->SetActive(!night);
    if (nightLight != nullptr) nightLight->get_gameObject()->SetActive(night);
    // The light the block is lit by; a map without it lends the other one.
    Transform* lit = night ? (nightLight != nullptr ? nightLight : day) : (day != nullptr ? day : nightLight);
    RealTimeLight = lit != nullptr ? lit->GetComponent<MorvaEngine::Light>() : nullptr;
    SetLightMaps(map->get_gameObject(), String::New(lightmapPath.c_str()));
}

// Lightmaps are a global setting, so this replaces the previous block's set. The new array has a
// single entry, which is why the map's renderer gets index 0; more maps would need matching
// indices on their renderers.
void GameManager::SetLightMaps(GameObject* map, String* lightmapPath) {
    auto* texture = Vantor::Common::AssetBundleLoader::Load<MorvaEngine::Texture2D>(
        lightmapPath, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    auto* data = managed::New<MorvaEngine::LightmapData>();
    data->set_lightmapFar(texture);
    auto* maps = managed::Array<MorvaEngine::LightmapData*>::New(1);
    (*maps)[0] = data;
    MorvaEngine::LightmapSettings::set_lightmapsMode(MorvaEngine::LightmapsMode::Single);
    MorvaEngine::LightmapSettings::set_lightmaps(maps);
    if (auto* renderer = map->GetComponent<MorvaEngine::Renderer>()) renderer->set_lightmapIndex(0);
}

// Range and angle come from the map record. Without the record both go back to their defaults, so
// nothing of the previous block's camera is carried over.
void GameManager::SetMapCameraSettings(Model::Orvels::MQuestBlock* block) {
    Model::Orvels::MMapModel* map = Model::Orvels::MMapModel::LoadFromPK(block->get_ModelId());
    if (map == nullptr) {
        MapSize::SetDefaultValues();
        if (FollowPlayable) FollowPlayable->SetDefaultSettings();
        return;
    }
    SetMapCameraRange(map);
    SetMapCameraAngleAndLenght(map);
}

void GameManager::SetMapCameraRange(Model::Orvels::MMapModel* map) {
    // The width alone decides: at 0 the whole range is taken as unset, even when a height or
    // offset is filled in.
    if (map->get_CameraRangeWidth() != 0) {
        // The record holds hundredths in whole numbers, and dividing by a float keeps the
        // fraction: a height of 1250 becomes 12.5. SetValues takes the height before the width.
        MapSize::SetValues(map->get_CameraRangeHeight() / 100.0f, map->get_CameraRangeWidth() / 100.0f,
                           map->get_CameraRangeOffsetX() / 100.0f, map->get_CameraRangeOffsetY() / 100.0f);
    } else {
        MapSize::SetDefaultValues();
    }
}

void GameManager::SetMapCameraAngleAndLenght(Model::Orvels::MMapModel* map) {
    const managed::Nullable<int32_t> id = map->get_MMapCameraId();
    // A map without a camera id looks up id 0; when that finds no record, the default settings
    // below apply.
    Model::Orvels::MMapCamera* camera = Model::Orvels::MMapCamera::LoadFromPK(id.GetValueOrDefault());
    Games::QuestBattle::Cameras::FollowPlayable* follow = FollowPlayable.Get();
    if (follow == nullptr) return;
    if (camera != nullptr) {
        follow->SetAngleAndLength(float(camera->get_ElevationAngle()), float(camera->get_ElevationLength()),
                                  float(camera->get_FieldOfView()));
    } else {
        follow->SetDefaultSettings();
    }
}

// Replaces the length that SetMapCameraAngleAndLenght took from the map, so it has to run after
// it. The new length grows linearly with the boss's model height. Blocks without a boss return
// early and keep the map's value.
void GameManager::SetUpCameraElevationLength() {
    BossManager* bosses = bossManager ? bossManager.Get() : BossManager::get_Instance();
    if (bosses == nullptr || !bosses->get_ContainBoss()) return;
    Games::QuestBattle::Characters::Enemy* boss = bosses->latestDisplayedBoss.Get();
    auto* follow = Games::QuestBattle::Cameras::FollowPlayable::get_Instance();
    if (boss == nullptr || follow == nullptr) return;
    follow->set_ElevLength(boss->ModelHeight * BossElevationFactor + BossElevationBase);
}

// Fills the prepared map in a fixed order: party and friend, enemies and their drops, bosses, end
// point, barricades, boxes. The lists of the block may be null, and each loop tests for that.
void GameManager::LoadMap(Model::QuestStage* stage, Model::Orvels::MQuestBlock* block, int32_t blockIndex) {
    MapManager* mapManager = MapManager::get_Instance();
    mapManager->InstantiateStartPoint(block);
    const Model::Point start = block->get_StartPointData();
    playablesManager->InstantiatePlayables(Characters, start.get_Position(), float(start.AngleY));
    if (FollowFriendInfo != nullptr) {
        // InstantiateFriends takes a list, so the single friend is wrapped in one.
        auto* friends = managed::New<PlayablesManager::FriendInfoList>();
        friends->Add(FollowFriendInfo);
        playablesManager->InstantiateFriends(friends);
    }
    // The party's integrity value: its status figures' hashes in team order.
    std::string integrity;
    if (PlayablesManager::PlayableList* party = playablesManager->playables.Get()) {
        for (int32_t i = 0; i < party->Count(); ++i) {
            Games::QuestBattle::Characters::Playable* member = party->get_Item(i);
            // A member without a status figure adds nothing, not even a placeholder. The values
            // are joined in list order, so the same party in another order gives a different text.
            if (member != nullptr && member->CharacterStatus)
                integrity += Utf8(member->CharacterStatus->GetHashCodeText());
        }
    }
    partyIntegrity = String::New(integrity.c_str());

    auto* groups = block->get_EnemiesSpawnPoints();
    for (int32_t i = 0; groups != nullptr && i < groups->Count(); ++i) {
        Model::QuestEnemySpawnPoint* point = groups->get_Item(i);
        enemiesManager->InstantiateEnemyGroup(point, point->get_FormationRange());
    }
    // Both calls hand drops to enemies that already exist, so they follow the loop that creates
    // the groups.
    enemiesManager->SetDroppedContentsToRandomEnemies(stage, blockIndex);
    enemiesManager->SetDroppedSoulpiecesToEnemies(stage, blockIndex);
    // The first group is shown at once and without its voice; the other groups stay in waiting.
    if (groups != nullptr && groups->Count() > 0) enemiesManager->DisplayGroup(0, false);

    auto* bosses = block->get_BossesSpawnPoints();
    for (int32_t i = 0; bosses != nullptr && i < bosses->Count(); ++i) {
        Model::QuestBossesSpawnPoint* point = bosses->get_Item(i);
        // Set ahead of InstantiateBoss, so the boss manager already knows the block when a boss is
        // made. A block without bosses leaves the earlier value in place.
        bossManager->CurrentQuestBlock = block;
        bossManager->InstantiateBoss(point->get_Location().get_Position(), float(point->get_Location().AngleY),
                                     point->get_Boss(), point->get_Ai());
    }
    if (bosses != nullptr && bosses->Count() > 0) bossManager->DisplayBoss(0);
    // Reads the boss displayed last, so it has to come after DisplayBoss.
    SetUpCameraElevationLength();
    mapManager->InstantiateEndPoint(block);

    auto* barricades = block->get_Barricades();
    for (int32_t i = 0; barricades != nullptr && i < barricades->Count(); ++i) {
        Model::QuestBlockBarricade* b = barricades->get_Item(i);
        barricadeManager->InstantiateBarricade(b->get_Location().get_Position(), float(b->get_Location().AngleY),
                                               b->get_Width(), b->get_Length(), b->get_IsDestroyable());
    }

    // Drawn boxes pair with the block's box points by running index; extras on either side stay out.
    Model::PreDroppedBoxes::BlockList* drawn = PreDroppedBoxes.Blocks;
    // Returning here skips nothing but the boxes, because they are the last step; a step added
    // below would be skipped too when no boxes were drawn. With three blocks drawn, index 3 is
    // already out of range.
    if (drawn == nullptr || blockIndex < 0 || blockIndex >= drawn->Count()) return;
    Model::BlockDroppedBoxes::BoxList* boxes = drawn->get_Item(blockIndex).Boxes;
    auto* points = block->get_Boxes();
    const int32_t pointCount = points != nullptr ? points->Count() : 0;
    for (int32_t k = 0; boxes != nullptr && k < boxes->Count(); ++k) {
        // With three drawn boxes and two points, k = 2 has no point and is passed over; with one
        // box and two points, the second point stays empty.
        if (k >= pointCount) continue;
        Model::QuestBoxSpawnPoint* s = points->get_Item(k);
        boxManager->InstantiateItem(s->get_Location().get_Position(), float(s->get_Location().AngleY), s->get_Model(),
                                    boxes->get_Item(k));
    }
}

// Each reference is tested, so this can also run before a map was built or while a manager is
// missing. The party is not reset here, and mapInstance is emptied at once so that nobody picks up
// the map being destroyed.
void GameManager::ClearMap() {
    if (mapInstance) MorvaEngine::Object::Destroy(mapInstance.Get());
    mapInstance = nullptr;
    if (enemiesManager) enemiesManager->Reset();
    if (bossManager) bossManager->Reset();
    if (eventsManager) eventsManager->Reset();
    if (boxManager) boxManager->Reset();
    if (barricadeManager) barricadeManager->Reset();
    UnspawnAllSoulpiece();
    if (MapManager* mapManager = MapManager::get_Instance()) mapManager->ResetBossAreaColliders();
}

void GameManager::UnspawnAllSoulpiece() {
    if (!SoulpieceContainer) return;
    Transform* container = SoulpieceContainer->get_transform();
    // The pieces go back to the resource manager instead of being destroyed. Counting down keeps
    // the remaining indices valid when a piece leaves the container.
    for (int32_t i = container->get_childCount() - 1; i >= 0; --i)
        Pellings::ResourceManager::Unspawn(container->GetChild(i)->get_gameObject());
}

}  // namespace Vantor::Managers

MORVA_BIND(Vantor::Managers::GameManager) {
    MORVA_FIELD(Characters);
    MORVA_FIELD(FollowFriendInfo);
    MORVA_FIELD(FollowPlayable);
    MORVA_FIELD(PreDroppedBoxes);
    MORVA_FIELD(SoulpieceContainer);
    MORVA_FIELD(CurrentQuest);
    MORVA_FIELD(mainCamera);
    MORVA_FIELD(RealTimeLight);
    MORVA_FIELD(eventsManager);
    MORVA_FIELD(boxManager);
    MORVA_FIELD(enemiesManager);
    MORVA_FIELD(playablesManager);
    MORVA_FIELD(bossManager);
    MORVA_FIELD(barricadeManager);
    MORVA_FIELD(AstarPath);
    MORVA_FIELD(mapInstance);
    MORVA_FIELD(colliderSize);
    MORVA_FIELD(logger);
    MORVA_FIELD(partyIntegrity);
    MORVA_FIELD(layerInvisible);
    MORVA_FIELD(layerPlayable);
    MORVA_FIELD(layerEnemy);
    MORVA_FIELD(layerBox);
    MORVA_FIELD(layerMap);
    MORVA_FIELD(layerEvade);
    MORVA_FIELD(layerUI);
    MORVA_FIELD(layerDefault);
    MORVA_CTOR();
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(BuildMap);
    MORVA_METHOD(ClearMap);
    MORVA_METHOD(InstantiateMap);
    MORVA_METHOD(SetUpMapInstance);
    MORVA_METHOD(LoadMap);
    MORVA_METHOD(SetMapCameraSettings);
    MORVA_METHOD(SetMapCameraRange);
    MORVA_METHOD(SetMapCameraAngleAndLenght);
    MORVA_METHOD(SetUpCameraElevationLength);
    MORVA_METHOD(SetLightMaps);
    MORVA_METHOD(UnspawnAllSoulpiece);
    // The layer getters give the looked-up numbers once Awake has run.
    MORVA_GETTER(LayerInvisible);
    MORVA_GETTER(LayerPlayable);
    MORVA_GETTER(LayerEnemy);
    MORVA_GETTER(LayerBox);
    MORVA_GETTER(LayerMap);
    MORVA_GETTER(LayerEvade);
    MORVA_GETTER(LayerUI);
    MORVA_GETTER(LayerDefault);
    MORVA_GETTER(IsBlockCleared);
    MORVA_GETTER(IsFinalBlock);
    MORVA_GETTER(MainCamera);
    MORVA_GETTER(MapInstance);
    MORVA_GETTER(PartyIntegrity);
}
