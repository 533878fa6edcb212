#pragma once
// The quest battle's block builder and the scene-wide references the battle reads through it: one map
// block at a time is made from its master row (map prefab with its shaders, layers, light and lightmap,
// the pathfinding graph scanned from its ground, the camera's range and angle), then the other managers
// place the party, the enemy groups, the bosses, the end point, the barricades and the boxes.
#include <cstdint>

#include "game/model/PreDrawnDrops.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class Light;
class Transform;
}  // namespace MorvaEngine
namespace Pathfinding {
class AstarPath;
}
namespace Pinwale {
class ILogger;
}
namespace System {
class String;
}
namespace Vantor::Games::QuestBattle::Cameras {
class FollowPlayable;
}
namespace Vantor::Games::QuestBattle::Characters {
class FollowFriendInfo;
}
namespace Vantor::Model {
class CharacterModel;
class QuestStage;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class IQuest;
class MMapModel;
class MQuestBlock;
}  // namespace Vantor::Model::Orvels
namespace managed {
template <class T>
class Array;
}

namespace Vantor::Managers {
class BarricadeManager;
class BossManager;
class BoxManager;
class EnemiesManager;
class EventsManager;
class PlayablesManager;

class GameManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", GameManager, MorvaEngine::MonoBehaviour)
  public:
    using GameObject = MorvaEngine::GameObject;

    static constexpr const char* MapShaderName = "VANTOR/Map/MAP Vertex Colored";
    static constexpr const char* MobileMapShaderName = "VANTOR/Map/Mobile MAP Vertex Colored";
    static constexpr const char* MobileMapTransparentShaderName = "VANTOR/Map/Mobile MAP Vertex Colored Transparent";
    static constexpr const char* BoxShaderName = "VANTOR/Map/Boxes";
    // The boss block's camera distance: h × this + 8 (the single-precision float nearest to 1.7647058).
    static constexpr float BossElevationFactor = 1.7647058f;
    static constexpr float BossElevationBase = 8.0f;

    GameManager();
    static GameManager* get_Instance();
    // The instance, the layer numbers (handed to the quest characters), the clips configured so far
    // forgotten, the play records emptied and the main camera.
    void Awake();

    void BuildMap(Model::QuestStage* stage, Model::Orvels::MQuestBlock* block, int32_t blockIndex);
    // The prefab path of the block's map; null when the block has no map or its map row has no path (the
    // path's getter raises there: reported once, naming the row, and the map is left out).
    static System::String* MapPrefabPath(Model::Orvels::MQuestBlock* block);
    void ClearMap();
    void InstantiateMap(System::String* prefabPath, Model::Orvels::MQuestBlock* block);
    // The steps of InstantiateMap after the load, on a map instance already made (the tests build one).
    void SetUpMapInstance(GameObject* instance, System::String* prefabPath, Model::Orvels::MQuestBlock* block);
    void LoadMap(Model::QuestStage* stage, Model::Orvels::MQuestBlock* block, int32_t blockIndex);
    void SetMapCameraSettings(Model::Orvels::MQuestBlock* block);
    static void SetMapCameraRange(Model::Orvels::MMapModel* map);
    void SetMapCameraAngleAndLenght(Model::Orvels::MMapModel* map);
    void SetUpCameraElevationLength();
    static void SetLightMaps(GameObject* map, System::String* lightmapPath);
    void UnspawnAllSoulpiece();

    int32_t get_LayerInvisible() const { return layerInvisible; }
    int32_t get_LayerPlayable() const { return layerPlayable; }
    int32_t get_LayerEnemy() const { return layerEnemy; }
    int32_t get_LayerBox() const { return layerBox; }
    int32_t get_LayerMap() const { return layerMap; }
    int32_t get_LayerEvade() const { return layerEvade; }
    int32_t get_LayerUI() const { return layerUI; }
    int32_t get_LayerDefault() const { return layerDefault; }
    bool get_IsBlockCleared();
    bool get_IsFinalBlock();
    MorvaEngine::Camera* get_MainCamera() const { return mainCamera.Get(); }
    GameObject* get_MapInstance() const { return mapInstance.Get(); }
    // The party's integrity value recorded by the last LoadMap (its status figures' hashes in team order).
    System::String* get_PartyIntegrity() const { return partyIntegrity; }

    inline static managed::StaticRoot<GameManager> Instance{managed::StaticImage::Game};
    inline static bool IsQuestBattleDebugMode = false;

    managed::Array<Model::CharacterModel*>* Characters = nullptr;
    Games::QuestBattle::Characters::FollowFriendInfo* FollowFriendInfo = nullptr;
    managed::Ref<Games::QuestBattle::Cameras::FollowPlayable> FollowPlayable;
    Model::PreDroppedBoxes PreDroppedBoxes;
    managed::Ref<GameObject> SoulpieceContainer;
    Model::Orvels::IQuest* CurrentQuest = nullptr;
    managed::Ref<MorvaEngine::Camera> mainCamera;
    managed::Ref<MorvaEngine::Light> RealTimeLight;
    managed::Ref<EventsManager> eventsManager;
    managed::Ref<BoxManager> boxManager;
    managed::Ref<EnemiesManager> enemiesManager;
    managed::Ref<PlayablesManager> playablesManager;
    managed::Ref<BossManager> bossManager;
    managed::Ref<BarricadeManager> barricadeManager;
    managed::Ref<Pathfinding::AstarPath> AstarPath;
    managed::Ref<GameObject> mapInstance;
    managed::Ref<MorvaEngine::Transform> colliderSize;
    managed::Ptr<Pinwale::ILogger> logger;
    System::String* partyIntegrity = nullptr;
    int32_t layerInvisible = -1;
    int32_t layerPlayable = -1;
    int32_t layerEnemy = -1;
    int32_t layerBox = -1;
    int32_t layerMap = -1;
    int32_t layerEvade = -1;
    int32_t layerUI = -1;
    int32_t layerDefault = -1;
};

}  // namespace Vantor::Managers
