#pragma once
// The battle's staged moments: full-screen cut-ins over the HUD (the boss cut-in shows the current boss
// inside its animation), short camera moves made of eased steps, and the flat range meshes that show
// where an attack will land.
#include <cstdint>

#include "game/common/Singletons.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Material;
class Renderer;
class Transform;
}  // namespace MorvaEngine
namespace System {
class Action;
class String;
}  // namespace System
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Pinwale {
class ILogger;
}
namespace Vantor::Games::QuestBattle::Battle {
struct Attack;
}

namespace Vantor::Managers {

class CutInEffectManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", CutInEffectManager, MorvaEngine::MonoBehaviour)
  public:
    using GameObject = MorvaEngine::GameObject;
    using Vector3 = MorvaEngine::Vector3;

    static constexpr const char* VelkrastName = "BS_0008";
    static constexpr const char* BossPointName = "boss_point_01";

    CutInEffectManager();
    void Awake();
    void SetParent(GameObject* value) { parent = value; }
    void PlayStartCutIn(System::Action* finished);
    void PlayBossBattleCutIn(System::Action* finished);
    void PlayStageClearCutIn(System::Action* finished);
    void PlayStageFailedCutIn(System::Action* finished);
    void PlayBattleStartCutIn(System::Action* finished);
    // Left to the cut-in's own bridge: the manager neither destroys nor releases them.
    GameObject* PlayYouWinCutIn(System::Action* finished);
    GameObject* PlayYouLoseCutIn(System::Action* finished);
    // Null (and finished run at once) without a parent or a prefab.
    GameObject* PlayCutInEffect(System::String* path, bool forceDestroy, System::Action* finished);
    // The displayed boss borrowed into the cut-in at the boss point, framed by its model height, and given
    // back with its parent, transform and layers when the animation ends.
    void PlayBossCutInEffect(System::String* path, System::Action* finished);
    // Keeps the borrowed boss's drawn body above the point while the cut-in shows it.
    void LateUpdate();
    // The boss's local scale inside the cut-in: the base scale held so that height × scale stays in 432..528.
    static float BossCutInScale(float modelHeight, float bossScale);

    managed::Ptr<Pinwale::ILogger> logger;
    System::String* startCutinPrefabPath = nullptr;
    System::String* bossBattleCutinPrefabPath = nullptr;
    System::String* stageFailedCutinPrefabPath = nullptr;
    System::String* stageClearCutinPrefabPath = nullptr;
    System::String* battleStartCutInPrefabPath = nullptr;
    System::String* youWinCutInPrefabPath = nullptr;
    System::String* youLoseCutInPrefabPath = nullptr;
    float bossScale = 120;
    float bossAngle = 200;
    Vector3 velkrastPosition{0, -960, 0};
    Vector3 velkrastScale{240, 240, 240};
    managed::Ref<GameObject> parent;
    bool isBossCutin = false;
    managed::Ref<MorvaEngine::Renderer> renderer;
};

// One step of a cut scene.
struct CutSceneAction {
    MORVA_VALUE_TYPE("Vantor.Managers", CutSceneAction)
    System::String* Name = nullptr;
    MorvaEngine::Vector3 Position{};
    MorvaEngine::Vector3 Rotation{};
    bool UseStartPosition = false;
    bool UseStartRotation = false;
    float ActionLength = 0;
    System::Action* ActionToExecute = nullptr;
};

class CutSceneManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", CutSceneManager, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using ActionList = System::Collections::Generic::List<CutSceneAction>;

    CutSceneManager();
    static CutSceneManager* get_Instance();
    void Awake();
    void SetCutScene(ActionList* value);
    // The follow camera off, its place and angles remembered, then the first step; no steps end at once.
    void Play();
    void PlayNextAction();
    void Update();

    inline static managed::StaticRoot<CutSceneManager> Instance{managed::StaticImage::Game};
    bool ContainCutsceneAfterCharacterTheaterBoss1 = false;
    Vector3 StartPosition{};
    Vector3 StartRotation{};
    System::Action* OnCutSceneFinished = nullptr;
    int32_t currentAction = 0;
    float currentProgress = 0;
    float totalProgress = 0;
    bool shouldStart = false;
    Vector3 currentPosition{};
    Vector3 currentRotation{};
    Vector3 position{};
    Vector3 rotation{};
    managed::Ptr<ActionList> actions;
};

class AttackDisplayManager : public Vantor::Common::MonoSingleton<AttackDisplayManager> {
    MORVA_CLASS("Vantor.Managers", AttackDisplayManager, Vantor::Common::MonoSingleton<AttackDisplayManager>)
  public:
    using GameObject = MorvaEngine::GameObject;
    using Attack = Games::QuestBattle::Battle::Attack;

    static constexpr const char* ReadyMaterialPath = "Default/Materials/QuestBattle/AttackCircle";
    static constexpr const char* ReadyAnimMaterialPath = "Default/Materials/QuestBattle/RangeMat";
    static constexpr const char* DisplayShaderName = "Mobile/Particles/Alpha Blended";

    AttackDisplayManager();
    // By the attack's shape: fan, belt, a circle ahead (the target moved to its distance) or the tail
    // behind a moving EX; other shapes nothing.
    void CreateMesh(Attack attack, GameObject* target);
    // angle ÷ 10 + 2 rays across the angle, each from 0.1 to the radius, two triangles between rays.
    void CreateFanMesh(GameObject* target, float angle, float radius);
    void CreateBeltMesh(GameObject* target, float length, float width);
    GameObject* CreateAttackReadyDisplayBaseGo(System::String* materialPath);
    GameObject* CreateAttackReadyDisplayAnimGo(System::String* materialPath);
    GameObject* CreateAttackDisplayGo();
    void GoInitialize(GameObject* go, MorvaEngine::Material* material);
    void SetMeshColor(GameObject* go);
    // Nothing: the ready display replaces it.
    void CreateAttackDisplay(GameObject* attacker, Attack attack);
    // The enemy's warning on the ground (a still base and a gauge filling over readyTime), only while the
    // range guide is on.
    void CreateReadyDisplay(GameObject* enemyObject, Attack attack, float readyTime);
    void AddComponentForFighting(GameObject* attacker, GameObject* go);
    void AddComponentForProjectile(GameObject* attacker, GameObject* go, Attack attack);

    System::String* materialPath = nullptr;
    MorvaEngine::Color attackDisplayColor{1, 0, 0, 0.4f};

  private:
    GameObject* MaterialObject(const char* name, System::String* path);
};

}  // namespace Vantor::Managers

namespace Vantor::Games::QuestBattle::Map {

// The gate cut scene of a map: the camera on the gate, the gate opening, back to the character.
class CutSceneMaster : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Map", CutSceneMaster, System::Object)
  public:
    static Managers::CutSceneManager::ActionList* GetGateCutScene(Managers::CutSceneManager* manager,
                                                                  MorvaEngine::Transform* gate);
};

}  // namespace Vantor::Games::QuestBattle::Map
