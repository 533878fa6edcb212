/*
 * Two state machines of the same build drive the battle, one keyed by Scene::StateType and held by
 * Controller, the other keyed by Game::StateType and held by GameController. A state is given its
 * controller as owner, and a machine finds the state object for an enum value in a dictionary.
 * Steps that have to wait return a managed::Enumerator, so that the wait can be spread over later
 * steps instead of blocking Enter. StateType and PlayState exist in both namespaces, so code
 * outside them has to qualify the names.
 */
#pragma once
// The co-op battle's two flows. The scene's: wait for the room, show every player's leader in the waiting
// room, load the battle's resources once the master starts, then play. The game's, inside it: build the
// night field, bind the local character to its network view, raise the ready flag once every character is
// bound, and (the master) start play once every player is ready and spawn the boss. Beside them the two
// containers of the battle's characters and enemies, the field and the empty debug overlay.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/common/StateMachine.h"
#include "game/common/Singletons.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace Pinwale {
class ILogger;
}
namespace MorvaEngine {
class Camera;
class GameObject;
class Light;
class Transform;
}  // namespace MorvaEngine
class PhotonPlayer;
namespace Vantor::Games::CoQuestBattle::Core::Characters {
// Only pointers to these types are used here. A source file that touches their members has to
// include their own headers.
class Playable;
class Enemy;
}  // namespace Vantor::Games::CoQuestBattle::Core::Characters
namespace Vantor::Games::Common::Character::Status {
class EnemyMaster;
}

namespace Vantor::Games::CoQuestBattle::Core {
// The states need the controllers as owner types and the controllers hold the machines built from
// those states. Declaring the controllers early breaks that circle.
class Controller;
class GameController;
}  // namespace Vantor::Games::CoQuestBattle::Core

namespace Vantor::Games::CoQuestBattle::Core::Scene {

// MORVA_ENUM repeats the names, so a value added to the enum has to be added to its list as well.
enum class StateType : int32_t { PhotonPrepare = 0, WaitingRoom = 1, LoadResource = 2, Play = 3, QuestEnd = 4 };
MORVA_ENUM("Vantor.Games.CoQuestBattle.Core.Scene", StateType, PhotonPrepare, WaitingRoom, LoadResource, Play, QuestEnd)

using SceneStateBase = ::State<Controller*, StateType>;
using SceneStateMachineBase = ::StateMachine<Controller*, StateType>;

// The hooks do nothing and the guards all agree, so a concrete state has to supply get_StateType
// and overrides just the hooks it needs.
class SceneState : public SceneStateBase {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Scene", SceneState, SceneStateBase)
  public:
    explicit SceneState(Controller* owner) : SceneStateBase(owner) {}
    void Enter() override {}
    void Update() override {}
    void Exit() override {}
    bool CanEnter() override { return true; }
    bool CanExit() override { return true; }
    // Scene states permit being entered again, while GameState answers false. An Enter override
    // below therefore has to cope with a second run on the same object.
    bool CanReEnter() override { return true; }
};

class PreparePhotonState : public SceneState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Scene", PreparePhotonState, SceneState)
  public:
    using SceneState::SceneState;
    StateType get_StateType() override { return StateType::PhotonPrepare; }
    void Enter() override;
    managed::Enumerator PreparePhoton();
};

class WaitingRoomState : public SceneState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Scene", WaitingRoomState, SceneState)
  public:
    using SceneState::SceneState;
    StateType get_StateType() override { return StateType::WaitingRoom; }
    void Enter() override;
    // The waiting room is the one scene state here with an Exit of its own. Anything that must
    // happen on leaving it belongs there, whichever path leads out.
    void Exit() override;
};

class LoadResourceState : public SceneState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Scene", LoadResourceState, SceneState)
  public:
    using StringList = managed::List<System::String*>;
    static constexpr const char* EffectManagerPath = "Common/Manager/EffectManager";
    static constexpr const char* DamageUIPatternsPath = "QuestBattle/UI/DamageUIPatterns";

    using SceneState::SceneState;
    StateType get_StateType() override { return StateType::LoadResource; }
    void Enter() override;
    // The players' leaders' ids in the room's order, then the enemy's and the boss's models ("_mdl").
    static StringList* CollectResource3DIds();
    // Takes the list in the order CollectResource3DIds builds it. With three players, entries 0 to
    // 2 are the leaders and the models follow from index 3, so the position of the models depends
    // on the number of players.
    managed::Enumerator ResourceLoad(StringList* resource3DIds);
    void LoadDamageUIPatterns();
};

class PlayState : public SceneState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Scene", PlayState, SceneState)
  public:
    using SceneState::SceneState;
    StateType get_StateType() override { return StateType::Play; }
    void Enter() override;
};

class SceneStateMachine : public SceneStateMachineBase {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Scene", SceneStateMachine, SceneStateMachineBase)
  public:
    using StateMap = managed::Dictionary<StateType, SceneState*>;
    explicit SceneStateMachine(Controller* owner);
    // The base asks for its own state type, while the map stores SceneState pointers. This
    // override just widens the result of GetSceneState, so both lookups give the same object.
    StateOf* GetState(StateType key) override { return GetSceneState(key); }
    SceneState* GetSceneState(StateType key);

    managed::Ptr<StateMap> stateMap;
};

class WaitingRoomController : public Vantor::Common::MonoSingleton<WaitingRoomController> {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Scene", WaitingRoomController,
                Vantor::Common::MonoSingleton<WaitingRoomController>)
  public:
    using Playable = Characters::Playable;
    using PlayableAction = Pinwale::Action<Playable*>;
    static constexpr const char* StatusPrefabPath = "CoQuestBattle/Core/UI/WaitingRoomPlayerStatus";
    static constexpr int32_t SeatCount = 4;

    WaitingRoomController();
    bool OnInitialize() override { return false; }

    void SpawnCharacter(PhotonPlayer* player, int32_t seat);
    // Covers the players who were in the room before this client. Photon raises
    // OnPhotonPlayerConnected just for those who join later, so both paths are needed to show
    // everyone.
    void SpawnConnectedOtherCharacters();
    // Returns nothing: the playable reaches the caller through onFinish, so work that needs it
    // belongs in the callback and not after the call. The seat is not a parameter either, so a
    // caller that needs it has to carry it in the callback.
    static void LoadCharacter(int32_t characterId, PhotonPlayer* player, PlayableAction* onFinish);
    void AddStatusView(Playable* playable, PhotonPlayer* player);
    void InVisibleStartButton();
    void OnClickGameStart();
    void OnPhotonPlayerConnected(PhotonPlayer* player);
    static void MoveToResourceLoadState();

    MorvaEngine::Camera* get_Camera() const { return camera.Get(); }
    MorvaEngine::GameObject* get_RootGameObject() const { return rootGameObject.Get(); }
    MorvaEngine::GameObject* get_UIPanelGameObject() const { return uiPanelGameObject.Get(); }
    // Hands out the array itself and not a copy, so a write by a caller changes what the waiting
    // room holds.
    managed::Array<Playable*>* get_Playables() const { return playables.Get(); }

    managed::Ref<MorvaEngine::Camera> camera;
    managed::Ref<MorvaEngine::Transform> CharacterStatus;
    managed::Ref<MorvaEngine::GameObject> StartButton;
    managed::Ref<MorvaEngine::GameObject> rootGameObject;
    managed::Ref<MorvaEngine::GameObject> uiPanelGameObject;
    managed::Ptr<managed::Array<Playable*>> playables;
    managed::Ptr<managed::List<MorvaEngine::Vector3>> characterPositions;
};

}  // namespace Vantor::Games::CoQuestBattle::Core::Scene

namespace Vantor::Games::CoQuestBattle::Core::Game {

// The numbers do not line up with the scene's enum: 3 is QuestEnd here but Play there, and 0 is
// the idle None here but the first working state there. Never carry a raw integer from one to the
// other.
enum class StateType : int32_t { None = 0, Prepare = 1, Play = 2, QuestEnd = 3 };
MORVA_ENUM("Vantor.Games.CoQuestBattle.Core.Game", StateType, None, Prepare, Play, QuestEnd)

using GameStateBase = ::State<GameController*, StateType>;
using GameStateMachineBase = ::StateMachine<GameController*, StateType>;

class GameState : public GameStateBase {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Game", GameState, GameStateBase)
  public:
    explicit GameState(GameController* owner) : GameStateBase(owner) {}
    void Enter() override {}
    void Update() override {}
    void Exit() override {}
    bool CanEnter() override { return true; }
    bool CanExit() override { return true; }
    // A game state refuses to be entered again, so the set-up in PrepareState and the spawning in
    // PlayState are not meant to run twice in a row.
    bool CanReEnter() override { return false; }
};

// Inherits the empty hooks, so being in this state does nothing. It gives the game's machine a
// resting state.
class StateNone : public GameState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Game", StateNone, GameState)
  public:
    using GameState::GameState;
    StateType get_StateType() override { return StateType::None; }
};

// Two different conditions are waited for. Whether the characters are bound is something each
// client sees for itself, while the ready flags tell it how far the others have come. Starting
// play on the first alone could leave a slower client behind.
class PrepareState : public GameState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Game", PrepareState, GameState)
  public:
    using GameState::GameState;
    StateType get_StateType() override { return StateType::Prepare; }
    void Enter() override;
    void SetupMap();
    void SpwanLocalCharacter();
    managed::Enumerator WaitOtherClient();
    managed::Enumerator WaitForReady();
    // Whether every listed player's "readyToStart" is true.
    static bool AllPlayersReady();
};

class PlayState : public GameState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Game", PlayState, GameState)
  public:
    using GameState::GameState;
    StateType get_StateType() override { return StateType::Play; }
    void Enter() override;
    static Characters::Enemy* TestSpawnBoss(int32_t bossId, int32_t bossAiId);
    static Characters::Enemy* TestSpawnEnemy(int32_t enemyId);
    // What spawning and the spawn calls share: the enemy from its records with 200 hit points and its gauge
    // (null, logged, for a record that does not exist).
    static Characters::Enemy* CreateEnemy(int32_t enemyId,
                                          Vantor::Games::Common::Character::Status::EnemyMaster* master);
    // There is no AI id among the parameters, so a choice that depends on it has to be in the
    // record already. BossMasterOf takes both ids for that reason. The result can be null and
    // needs a check before use.
    static Characters::Enemy* CreateBoss(int32_t bossId, Vantor::Games::Common::Character::Status::EnemyMaster* master);
    // Looks up the record that CreateEnemy takes. Pass the same enemyId to both, or the enemy is
    // built from another one's record.
    static Vantor::Games::Common::Character::Status::EnemyMaster* EnemyMasterOf(int32_t enemyId);
    static Vantor::Games::Common::Character::Status::EnemyMaster* BossMasterOf(int32_t bossId, int32_t bossAiId);
};

class GameStateMachine : public GameStateMachineBase {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Game", GameStateMachine, GameStateMachineBase)
  public:
    using StateMap = managed::Dictionary<StateType, GameState*>;
    explicit GameStateMachine(GameController* owner);
    StateOf* GetState(StateType key) override { return GetGameState(key); }
    GameState* GetGameState(StateType key);

    managed::Ptr<StateMap> stateMap;
};

}  // namespace Vantor::Games::CoQuestBattle::Core::Game

namespace Vantor::Games::CoQuestBattle::Core {

class CharacterContainer : public Common::MapObjectContainer<Characters::Playable> {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core", CharacterContainer, Common::MapObjectContainer<Characters::Playable>)
  public:
    using PlayableList = managed::List<Characters::Playable*>;
    PlayableList* get_SortedPlayables();
    Characters::Playable* get_MyPlayable();
};

class EnemyContainer : public Common::MapObjectContainer<Characters::Enemy> {
    // The class adds no members to the shared container, hence the memberless macro.
    // CharacterContainer, which adds methods, uses MORVA_CLASS.
    MORVA_MEMBERLESS_CLASS("Vantor.Games.CoQuestBattle.Core", EnemyContainer,
                           Common::MapObjectContainer<Characters::Enemy>)
};

class Map : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core", Map, MorvaEngine::MonoBehaviour)
  public:
    // BundlePath is this path without its first 16 characters:
    // "Models/MAP/99_BTL/MAP_1001_BTL_01_pfb". A new path has to keep the "Default/Prefabs/"
    // prefix for that to hold.
    static constexpr const char* TestPrefabPath = "Default/Prefabs/Models/MAP/99_BTL/MAP_1001_BTL_01_pfb";
    // The prefab path without "Default/Prefabs/".
    static System::String* BundlePath();

    // The way to get a field: the set-up depends on the night flag, which Awake has no parameter
    // for, so Awake stays empty and the flag comes in here.
    static Map* Create(System::String* path, bool isNighttime);
    static MorvaEngine::GameObject* ReAttachShader(MorvaEngine::GameObject* gameObject);
    void Setup(bool isNighttime);
    void SetupRealTimeLight(bool isNighttime);
    void Awake() {}
    void Update() {}
    void SetupCollider() {}

    managed::Ref<MorvaEngine::GameObject> mapGameObject;
    managed::Ref<MorvaEngine::Light> realtimeLight;
    // Setup and SetupRealTimeLight have a parameter of the same name, which hides this field
    // inside them. Use this-> there to reach the field.
    bool isNighttime = false;
};

// The full Vantor::Common is needed. Inside this namespace a bare Common stops at a nearer one,
// such as Vantor::Games::Common, and never reaches the singleton's.
class Controller : public Vantor::Common::MonoSingleton<Controller> {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core", Controller, Vantor::Common::MonoSingleton<Controller>)
  public:
    Controller();
    bool OnInitialize() override { return false; }
    void Start();
    void ChangeStateToPlay();

    MorvaEngine::Camera* get_MainCamera() const { return mainCamera.Get(); }

    managed::Ref<MorvaEngine::Camera> mainCamera;
    // A plain pointer that starts null, so code that runs before it is assigned must not log
    // through it.
    Pinwale::ILogger* Logger = nullptr;
    managed::Ptr<Scene::SceneStateMachine> StateMachine;
    // The room's master started while the scene was still preparing (its start came with the room's join):
    // acted on once the waiting room stands.
    bool StartHeard = false;
};

class GameController : public Vantor::Common::MonoSingleton<GameController> {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core", GameController, Vantor::Common::MonoSingleton<GameController>)
  public:
    bool OnInitialize() override;
    // Photon matches views across clients by their id, so a remote player's character must carry
    // the id its owner uses. That is why the id is passed in.
    void SetupOtherPlayablePhotonView(PhotonPlayer* player, int32_t viewId);

    Core::EnemyContainer* get_EnemyContainer() const { return enemyContainer.Get(); }
    Core::CharacterContainer* get_CharacterContainer() const { return characterContainer.Get(); }

    managed::Ref<Core::EnemyContainer> enemyContainer;
    managed::Ref<Core::CharacterContainer> characterContainer;
    managed::Ref<Map> FieldMap;
    managed::Ptr<Game::GameStateMachine> StateMachine;
};

class DebugGUI : public Vantor::Common::MonoSingleton<DebugGUI> {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core", DebugGUI, Vantor::Common::MonoSingleton<DebugGUI>)
  public:
    // Overrides the false that IsVisible starts with, so changing the field's default alone does
    // not hide the overlay.
    bool OnInitialize() override {
        IsVisible = true;
        return false;
    }
    void OnGUI() {}
    void DebugSceneStateGUI() {}

    bool IsVisible = false;
};

}  // namespace Vantor::Games::CoQuestBattle::Core
