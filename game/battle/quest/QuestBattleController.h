#pragma once
// The quest battle screen's controller. The battle has no central loop: characters and managers run their
// own frames and the controller reacts to their notifications, driving the phases (loading, the opening
// story theater, the start cut-in, play, block changes, bosses, the finish, a lost team, pause) and owning
// the links to the server, the preferences and the other screens. It also holds what the characters consult:
// the EX lock that keeps two EX skills from running at once and whether the quest still takes control. One
// instance per battle scene, published at Awake.
#include <cstdint>

#include "game/model/PreDrawnDrops.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class RenderTexture;
class Transform;
}  // namespace MorvaEngine
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
}  // namespace Pinwale
namespace System {
class Action;
class Exception;
class String;
}  // namespace System
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Common {
class HTTPResponseWrapper;
}
namespace Vantor::Common::UI {
class Fade;
}
namespace Vantor::Games::QuestBattle::Battle {
class MapBox;
enum class StateEffectType : int32_t;
}  // namespace Vantor::Games::QuestBattle::Battle
namespace Vantor::Games::QuestBattle::Cameras {
class FollowPlayable;
}
namespace Vantor::Games::QuestBattle::Characters {
class Enemy;
class FollowFriendInfo;
class Playable;
}  // namespace Vantor::Games::QuestBattle::Characters
namespace Vantor::Games::QuestBattle::UI {
class LoadingUI;
class UIController;
}  // namespace Vantor::Games::QuestBattle::UI
namespace Vantor::Managers {
class BossManager;
class BoxManager;
class CutInEffectManager;
class EffectManager;
class EnemiesManager;
class EventsManager;
class GameManager;
class PlayablesManager;
}  // namespace Vantor::Managers
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
namespace Vantor::Model {
class CharacterModel;
class QuestBattleContinueResponse;
class QuestBattleFinishResponse;
class QuestBlockSequence;
class QuestStage;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class IQuest;
class MQuestBlock;
}  // namespace Vantor::Model::Orvels
namespace managed {
template <class T>
class Array;
}
class NavigatorArrow;

namespace Vantor::Games::QuestBattle {
class InputController;
class PlayerController;

namespace Data {
// The carrier of the finish answer across the scene change to the screens after the battle.
class QuestBattleResult : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Data", QuestBattleResult, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* TagName = "QuestBattleResult";
    void Start();

    Model::QuestBattleFinishResponse* QuestBattleFinishResponse = nullptr;
};
}  // namespace Data

class QuestBattleController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", QuestBattleController, MorvaEngine::MonoBehaviour)
  public:
    using Enemy = Characters::Enemy;
    using Playable = Characters::Playable;
    using IntList = System::Collections::Generic::List<int32_t>;
    using StringList = System::Collections::Generic::List<System::String*>;
    using EnemyDropList = System::Collections::Generic::List<Model::PreEnemyDroppedContents>;
    using SoulpieceList = System::Collections::Generic::List<Model::PreDroppedSoulpieces>;

    static constexpr const char* DefaultUICenterPath = "UI Root/BaseLayer/CenterAnchor";
    // The snapshot's own keys: a snapshot resumes only the play that wrote it.
    static constexpr const char* SnapshotStageIdKey = "stage_id";
    static constexpr const char* SnapshotPlayLogIdKey = "play_log_id";
    static constexpr float SlowTimeScale = 0.3f;
    static constexpr float SlowTime = 2.5f;

    QuestBattleController();

    // Null outside a battle scene (or once the scene's controller is destroyed).
    static QuestBattleController* get_Instance();

    // ---- start, caching and set-up ----
    void Awake();
    void Start();
    void OnDestroy();
    // The bag's inputs of this battle are let go (also by OnDestroy).
    void ReleaseBattleInputs();
    void QuestBattlePlaySuccess(int32_t playLogId, int32_t stageId);
    managed::Enumerator CacheAndStart();
    StringList* GetCharacterResource3dIds();
    StringList* GetRequiredMaps();
    void SetUpGameLogic();
    // Draws the built field, the party and the enemies once off-screen (the loading screen still showing), into
    // `target` where it still fits (Games::Common::TakeWarmUpTarget, taken earlier in the load); returns the mark of
    // its draws on the driver's warm-up thread (0: made).
    int64_t WarmUpField(MorvaEngine::RenderTexture* target = nullptr);
    MorvaEngine::Camera* BattleCamera();
    void StartGameLogic();
    void PlayStartCutin();
    void RestartBattle(bool isBossOmit);
    // The form the delayed calls by name run: bosses act again too.
    void RestartBattle() { RestartBattle(false); }
    void ShiftToHasFoundTargetAll();
    void UnstopCharacter();
    void PlayBGM(bool isStop);
    void ActivateFriend();
    void NextBlockStart();
    void InitializeResultGameObject();
    static void RemoveResultGameObject();
    // An empty name or one that names no member: none.
    static Battle::StateEffectType GetUseStateEffectType(System::String* statusName);
    void TeamListError(System::String* errorCode);
    void QuestBattlePlayFail(System::String* error);
    [[noreturn]] void OutputErrorLog(System::Exception* exception);

    // ---- blocks, bosses and the resumable progress ----
    void EnemyHasBeenKilled(Enemy* enemy);
    void EnemyGroupHasBeenKilled();
    void AllEnemiesHasBeenkilled() {}
    void BoxHasBeenDestroyed(Battle::MapBox* box);
    void MapEndPointHasBeenReached();
    void GotoNextBlock();
    void PlayBossCutin();
    void BossHasBeenKilled(Enemy* boss);
    void BossHasFinishedFalling(Enemy* boss);
    void CheckDestroyableBossBody(Enemy* boss);
    void PlayableHasBeenKilled(Playable* playable);
    void SwitchToNextAvailableCharacter();
    void QuestProgressResume();
    void UpdatePlayable();
    // "QuestRecordSnapshot" and "QuestPlayable" of the block reached, each carrying the stage and play ids,
    // saved once.
    void WriteSnapshot();

    // ---- finish, failure, continue and pause ----
    managed::Enumerator FinishQuest();
    void ResultRequest(bool cleared, System::Action* requestFinished);
    void ResultBaseRequest(bool cleared, Pinwale::Action<Model::QuestBattleFinishResponse*>* onSuccess);
    void QuestBattleFinishSuccess(Model::QuestBattleFinishResponse* response);
    void QuestBattleFinishFail(Vantor::Common::HTTPResponseWrapper* error);
    void StageFinishSuccessCutIn();
    // The theater the main story's last stage plays over its result on the first clear; 0 (none) when its
    // constant is missing or is no decimal integer.
    static int32_t AllClearTheaterId();
    void AllPlayablesHasBeenKilled();
    void NextSceneContinue();
    void ContinueRequest();
    void ContinueSuccess();
    void ContinueFailed();
    managed::Enumerator StageFailed();
    void StageFinishFailedCutInOnly();
    void StageFinishFailedCutIn();
    void GiveUp() { ResultGiveUpRequest(); }
    void ResultGiveUpRequest();
    void QuestBattleGiveUpFinishSuccess(Model::QuestBattleFinishResponse* response);
    void GotoMyPage();
    void PauseGame();
    void PauseRoutine(bool toBackground);
    void OnApplicationPause(bool paused) { PauseRoutine(paused); }
    void OnApplicationFocus(bool focused) { PauseRoutine(!focused); }

    // ---- story theaters, input switches and the navigator arrow ----
    void DisplayCharacterTheater(int32_t theaterId, bool fillScreen, System::Action* onStarted);
    void CharacterTheaterHasFinished(bool playBgm);
    // The finish of a story theater outside the tutorial and the gate cut scene: the battle view back, and play
    // restored except after the result theater.
    void StoryTheaterFinished(int32_t theaterId);
    void CharacterTheaterHasFinishedPlayBGM() { CharacterTheaterHasFinished(true); }
    void CharacterTheaterHasFinishedNoPlayBGM() { CharacterTheaterHasFinished(false); }
    void DisableUiControllers();
    void ActivateUiControllers();
    void RestartPlayController();
    void ToggleAutoMode();
    void DisplayChat();
    void ClosingChat();
    void Update();
    void NavigatorArrowRoutine();

    // ---- what the characters consult ----
    bool get_IsExLock() const { return isExLock; }
    // Taking a held lock (or releasing a free one) is a sequence fault: logged, and the lock still set.
    void SetLockForEx();
    void SetUnlockForEx();
    bool get_IsControllableOnQuest();
    bool get_IsPaused() const { return isPaused; }
    bool get_IsTutorial();

    System::Action* OnQuestStart = nullptr;
    System::Action* OnQuestBlockStart = nullptr;
    // Armed for one block start at a time (the block-start healing's display).
    System::Action* OnNextBlockStart = nullptr;
    System::Action* OnBossCutinEffectFinished = nullptr;
    // Raised when the last boss of the last block falls.
    System::Action* OnQuestFinish = nullptr;
    bool IsFinishedQuest = false;

    // Scene references.
    managed::Ref<Managers::GameManager> gameManager;
    managed::Ref<MorvaEngine::GameObject> resourcesManager;
    managed::Ref<Managers::PlayablesManager> playablesManager;
    managed::Ref<Managers::EnemiesManager> enemiesManager;
    managed::Ref<Managers::BossManager> bossManager;
    managed::Ref<Managers::EventsManager> eventsManager;
    managed::Ref<Managers::BoxManager> boxManager;
    managed::Ref<PlayerController> playerController;
    managed::Ref<MorvaEngine::GameObject> characterStatusUi;
    managed::Ref<UI::UIController> uiController;
    managed::Ref<InputController> inputController;
    managed::Ref<Vantor::Menus::CharacterTheater::CharacterTheaterController> characterTheater;
    managed::Ref<Vantor::Common::UI::Fade> fade;
    managed::Ref<Vantor::Common::UI::Fade> fadePause;
    managed::Ref<MorvaEngine::GameObject> navigationArrow;
    managed::Ref<Cameras::FollowPlayable> followPlayable;
    managed::Ref<UI::LoadingUI> loading;
    managed::Ref<MorvaEngine::Camera> mainCamera;
    managed::Ref<MorvaEngine::Transform> bossGaugeTransform;
    // Made at run time.
    managed::Ref<Managers::EffectManager> effectManager;
    managed::Ref<Managers::CutInEffectManager> cutInEffectManager;
    managed::Ref<::NavigatorArrow> navigatorArrow;
    managed::Ref<Data::QuestBattleResult> questBattleResult;
    Pinwale::ILogger* logger = nullptr;

    // Battle state.
    bool isAutoMode = false;
    bool isPaused = false;
    bool hasPlayedStartCutIn = false;
    Model::Orvels::IQuest* quest = nullptr;
    Model::QuestStage* questStage = nullptr;
    Model::Orvels::MQuestBlock* actualBlock = nullptr;
    Model::QuestBlockSequence* questBlockSequence = nullptr;
    managed::Array<Model::CharacterModel*>* characters = nullptr;
    Characters::FollowFriendInfo* followFriendInfo = nullptr;
    Model::PreDroppedBoxes preDroppedBoxes;
    EnemyDropList* preEnemyDroppedContents = nullptr;
    SoulpieceList* preDroppedSoulpieces = nullptr;
    int32_t playLogId = 0;
    int32_t stageId = 0;
    bool dontDisplayTheater = false;
    bool isResumeQuest = false;
    System::String* questType = nullptr;
    System::String* UICenterPath = nullptr;
    // The finish and failure coroutines' answer flags.
    bool requestFinished = false;

  private:
    bool isExLock = false;
    // The field build's off-screen target while the load holds it (given back by the field's warm-up, or by
    // OnDestroy when the battle goes during its load).
    managed::Ref<MorvaEngine::RenderTexture> warmUpTarget;
    bool IsBossBlock();
    bool IsLastBlock();
    int32_t CurrentBlockIndex();
    Playable* Controlled();
    void StopAllCharacters();
    void CleanUp();
    void SetCulling(bool show);
    void OpenPopupScene(int32_t scene);
};

}  // namespace Vantor::Games::QuestBattle
