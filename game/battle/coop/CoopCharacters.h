/*
 * Ties the pieces of a co-op fight together. A character's states, its command buffer and the
 * input controller hold pointers back to one Playable, so what a state records and what the
 * network pass sends go through that object's buffer. An enemy is built alike: its AI owns a small
 * state machine whose states know both the Enemy and its AI, and which covers doing nothing,
 * seeking a target and attacking. The battle flow attaches network views after creation, through
 * AddPhotonView, so a newly made object can exist for a while without one.
 */
#pragma once
// The co-op battle's fighters. A Playable is one player's character on every client: driven from touch on
// its own client, which records each state it enters as a command and streams rotation and commands; the
// others replay one command a frame while the transform view moves it. An Enemy is spawned by the master
// and mirrored under the same view id; each client's copy chases that client's character, and only the
// master changes its hit points (others report their damage and hear the result).
#include <cstdint>

#include "game/battle/common/Character.h"
#include "game/battle/common/Enemy.h"
#include "game/battle/common/StateMachine.h"
#include "game/battle/coop/CoopRoom.h"
#include "game/common/Singletons.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

// These names live in the global namespace, and the classes below reuse some of them for their own
// members. That is why the declarations write ::PhotonView and ::PhotonPlayer: inside Playable or
// Enemy the bare name finds the member instead of the type.
class PhotonView;
class PhotonPlayer;
class PhotonStream;
class PhotonMessageInfo;
class PhotonTransformViewPositionModel;
class PhotonTransformViewRotationModel;
class PhotonTransformViewScaleModel;
class PhotonTransformViewPositionControl;
class PhotonTransformViewRotationControl;
class PhotonTransformViewScaleControl;
namespace Vantor::Model::Orvels {
class MCharacter;
}
namespace Vantor::Games::Common {
class FloatTimer;
}
namespace Vantor::Games::CoQuestBattle::Core::UI {
class StatusGaugeUI;
}

namespace Vantor::Games::CoQuestBattle::Core::Characters {

using SharedCharacter = Vantor::Games::Common::Character::Character;
using SharedEnemy = Vantor::Games::Common::Character::Enemy;
using Common::MapObject;
using Common::Character::StateType;
using MorvaEngine::Vector3;
namespace Attack = Vantor::Games::Common::Character::Attack;
namespace Status = Vantor::Games::Common::Character::Status;

class Playable;

// Keeps commands in order of arrival for one owner. The owner pointer is needed because Enqueue
// with a bare type builds the command from the owner's pose; the other two overloads take
// ready-made commands, as a receiving client needs when the pose comes from the sender.
class CommandBuffer : public System::Object {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", CommandBuffer, System::Object)
  public:
    using CommandList = managed::List<PlayableCommand*>;
    explicit CommandBuffer(Playable* owner);

    // A command of the type at the owner's world position and rotation.
    void Enqueue(PlayableCommandType type);
    void Enqueue(PlayableCommand* command);
    void Enqueue(CommandList* commands);
    int32_t get_Count();
    // The oldest command, or null when none waits.
    PlayableCommand* Dequeue();
    CommandList* Flush();

    managed::Ptr<Playable> owner;
    managed::Ptr<CommandList> Queue;  // first in, first out
};

class AttackTypeToPlayableCommand : public System::Object {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", AttackTypeToPlayableCommand, System::Object)
  public:
    // Holds no state, so the command type follows from the attack type alone.
    static PlayableCommandType ToPlayableCommandType(Attack::AttackType attackType);
};

// ---- the seven recording states ----

class CoQuestBattleCharacterStateIdle : public Common::Character::CharacterStateIdle {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", CoQuestBattleCharacterStateIdle,
                Common::Character::CharacterStateIdle)
  public:
    explicit CoQuestBattleCharacterStateIdle(Playable* owner);
    void Enter() override;
    // The owner again, in its co-op type: recording needs the command buffer, which Playable adds
    // to the shared character. The other recording states keep the same extra pointer.
    managed::Ptr<Playable> playable;
};

class CoQuestBattleCharacterStateRun : public Common::Character::CharacterStateRun {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", CoQuestBattleCharacterStateRun,
                Common::Character::CharacterStateRun)
  public:
    explicit CoQuestBattleCharacterStateRun(Playable* owner);
    void Enter() override;
    // Running and attacking are the two recording states with per-frame work of their own; the
    // other five override Enter alone, so their co-op part runs on entry.
    void Update() override;
    managed::Ptr<Playable> playable;
};

class CoQuestBattleCharacterStateDash : public Common::Character::CharacterStateDash {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", CoQuestBattleCharacterStateDash,
                Common::Character::CharacterStateDash)
  public:
    explicit CoQuestBattleCharacterStateDash(Playable* owner);
    void Enter() override;
    managed::Ptr<Playable> playable;
};

class CoQuestBattleCharacterStateAttack : public Common::Character::CharacterStateAttack {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", CoQuestBattleCharacterStateAttack,
                Common::Character::CharacterStateAttack)
  public:
    explicit CoQuestBattleCharacterStateAttack(Playable* owner);
    void Enter() override;
    void Update() override;
    void CacheFrameNo();
    managed::Ptr<Playable> playable;
    // Starts at 0 and belongs to the state object, so the value outlives a single Update and does
    // not reset by itself when an attack ends.
    int32_t cachedFrameNo = 0;
};

class CoQuestBattleCharacterStateExSkill : public Common::Character::CharacterStateExSkill {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", CoQuestBattleCharacterStateExSkill,
                Common::Character::CharacterStateExSkill)
  public:
    explicit CoQuestBattleCharacterStateExSkill(Playable* owner);
    void Enter() override;
    managed::Ptr<Playable> playable;
};

class CoQuestBattleCharacterStateDamage : public Common::Character::CharacterStateDamage {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", CoQuestBattleCharacterStateDamage,
                Common::Character::CharacterStateDamage)
  public:
    explicit CoQuestBattleCharacterStateDamage(Playable* owner);
    void Enter() override;
    managed::Ptr<Playable> playable;
};

class CoQuestBattleCharacterStateDead : public Common::Character::CharacterStateDead {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", CoQuestBattleCharacterStateDead,
                Common::Character::CharacterStateDead)
  public:
    explicit CoQuestBattleCharacterStateDead(Playable* owner);
    void Enter() override;
    managed::Ptr<Playable> playable;
};

// ---- the transform view ----

class PhotonTransformView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", PhotonTransformView, MorvaEngine::MonoBehaviour)
  public:
    PhotonTransformView();
    void Awake();
    void Update();
    void OnPhotonSerializeView(PhotonStream* stream, PhotonMessageInfo* info);
    void DoDrawEstimatedPositionError();
    void SetSynchronizedValues(Vector3 speed, float turnSpeed);

    // Position, rotation and scale are handled apart, with a model and a control for each, so one
    // part can be tuned without touching the other two.
    managed::Ptr<PhotonTransformViewPositionModel> m_PositionModel;
    managed::Ptr<PhotonTransformViewRotationModel> m_RotationModel;
    managed::Ptr<PhotonTransformViewScaleModel> m_ScaleModel;
    managed::Ptr<PhotonTransformViewPositionControl> m_PositionControl;
    managed::Ptr<PhotonTransformViewRotationControl> m_RotationControl;
    managed::Ptr<PhotonTransformViewScaleControl> m_ScaleControl;
    managed::Ref<::PhotonView> m_PhotonView;
    // Starts false, so a view that was just made counts as one that has heard nothing from the
    // network yet.
    bool m_ReceivedNetworkUpdate = false;
};

// ---- the playable ----

class Playable : public SharedCharacter {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", Playable, SharedCharacter)
  public:
    static constexpr float MoveSpeedValue = 8.0f;

    static Playable* Create(Vantor::Model::Orvels::MCharacter* characterRecord, ::PhotonPlayer* player);
    // A declaration of this name hides the base class's SetUp functions, as C++ does for any name
    // redeclared in a derived class; the using-declaration after it brings them back. Enemy
    // repeats the pattern for its own SetUp.
    void SetUp(MotionSetting* motionSetting, Vantor::Model::CharacterModel* characterModel,
               Status::CharacterStatus* status, ::PhotonPlayer* player);
    using SharedCharacter::SetUp;
    // For a character played on another client: binds this copy to the view id that client sent.
    // GameController::SetupOtherPlayablePhotonView calls it and turns away a second binding.
    void AddPhotonView(int32_t viewId);
    // For the local character. The battle flow reads PhotonView->get_viewID() soon afterwards and
    // sends it to the room, so the view and its id must exist when this returns.
    void AddPhotonView();
    void AddStatusView();

    Common::MapObjectType get_MapObjectType() override { return Common::MapObjectType::CoQuestBattleCharacter; }
    void SetupStateMachine() override;
    void Update() override;
    MapObjectList* FindAttackTargetList() override;
    void OnCollisionAttack(AttackAction* attack) override;
    void PlayRemoteCommand();
    // Photon calls the same method to write on the owning client and to read on the others, hence
    // the Send and Receive halves. The stream has no names for its items, so Send must write them
    // in the order ReadPass takes them: the rotation first, then the command array.
    void OnPhotonSerializeView(PhotonStream* stream, PhotonMessageInfo* info);
    void Send(PhotonStream* stream);
    void Receive(PhotonStream* stream);
    // A reading pass: a quaternion, then an array whose commands are appended; false (nothing taken) else.
    static bool ReadPass(PhotonStream* stream, MorvaEngine::Quaternion* rotation,
                         Characters::CommandBuffer::CommandList* commands);
    void OnDestroy();

    bool get_IsLocal();
    // The battle's start hangs on this: a client reports itself ready when it holds true for all
    // the characters in its container. It also tells the flow that a character is already bound.
    bool get_HasSetupedPhotonView();
    bool get_IsExAttacking();
    ::PhotonPlayer* get_Player() const { return PhotonPlayer; }
    // Hands out the live buffer, not a copy. The type is written Characters::CommandBuffer because
    // the bare name means the field of that name inside this class.
    Characters::CommandBuffer* get_CommandBuffer() const { return CommandBuffer.Get(); }

    managed::Ref<::PhotonView> PhotonView;
    ::PhotonPlayer* PhotonPlayer = nullptr;
    managed::Ref<Characters::PhotonTransformView> PhotonTransformView;
    managed::Ptr<Characters::CommandBuffer> CommandBuffer;
    // Empty until the character has its gauge; the prepare state calls AddStatusView on those
    // where it is still empty, so no character gets a second one.
    managed::Ref<UI::StatusGaugeUI> StatusGaugeUI;
};

class PlayableController : public Vantor::Common::MonoSingleton<PlayableController> {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", PlayableController,
                Vantor::Common::MonoSingleton<PlayableController>)
  public:
    bool OnInitialize() override { return false; }
    // Takes the character that input is to drive. The prepare state calls it after the local
    // character has received its network view, so steering starts with a character that can
    // already be streamed.
    void SetUp(Playable* playable);
    void PlayableIsDead();
    void Start();
    void Update();
    void TrackUserInput();
    void OnFlick(MorvaEngine::Vector2 flick);
    void CheckInputSpeedFlick();
    void NormalAttack();
    void HeavyAttack(System::String* name, int32_t number);
    void ExtraAttack();

    bool IsEnabled = true;
    managed::Ref<Playable> owner;
    // Begins far in the past so that a new controller holds no recent flick: at time 0 the stored
    // one would already be 9999 old.
    float reserveFlickTime = -9999.0f;
    Vector3 reserveFlickDir{0, 0, 0};
};

// ---- the enemy ----

class Enemy;

}  // namespace Vantor::Games::CoQuestBattle::Core::Characters

namespace Vantor::Games::CoQuestBattle::Core::Characters::AI {

class IEnemyAIProxy {
    MORVA_INTERFACE("Vantor.Games.CoQuestBattle.Core.Characters.AI", IEnemyAIProxy)
  public:
    virtual void OnDamage(Playable* attacker) = 0;
    virtual void Update() = 0;
    virtual ~IEnemyAIProxy() = default;
};

class EnemyAIGlobalConfig : public System::Object {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters.AI", EnemyAIGlobalConfig, System::Object)
  public:
    // Close, short, middle, long and out of range, read from the tuning on first use.
    static managed::Array<float>* get_EffectiveRange();
    // A static root, so the garbage collector keeps the array alive between calls of the getter.
    // The ranges are shared by the enemies, so a caller should read the array and not write to it.
    inline static managed::StaticRoot<managed::Array<float>> effectiveRange{managed::StaticImage::Game};
};

enum class EnemyAIStateType : int32_t { None = 0, Targeting = 1, Attack = 2 };
// Repeats the enumerators by name for the managed side, so a new one has to be added to both
// lists.
MORVA_ENUM("Vantor.Games.CoQuestBattle.Core.Characters.AI", EnemyAIStateType, None, Targeting, Attack)

class EnemyAI;
using EnemyAIStateBase = ::State<Enemy*, EnemyAIStateType>;
using EnemyAIStateMachineBase = ::StateMachine<Enemy*, EnemyAIStateType>;

class EnemyAIState : public EnemyAIStateBase {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters.AI", EnemyAIState, EnemyAIStateBase)
  public:
    EnemyAIState(Enemy* owner, AI::EnemyAI* ai) : EnemyAIStateBase(owner), EnemyAI(ai) {}
    // Empty by default, so a state reacts to damage only if it overrides this. EnemyAIStateAttack
    // does; in None and Targeting a hit changes nothing through this call.
    virtual void OnDamage(Playable*) {}
    managed::Ptr<AI::EnemyAI> EnemyAI;
};

// The resting state. Its Update is empty, so it cannot leave by itself: something outside the
// state has to ask the state machine for a change.
class EnemyAIStateNone : public EnemyAIState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters.AI", EnemyAIStateNone, EnemyAIState)
  public:
    using EnemyAIState::EnemyAIState;
    EnemyAIStateType get_StateType() override { return EnemyAIStateType::None; }
    void Enter() override {}
    void Update() override {}
    void Exit() override {}
    bool CanEnter() override { return true; }
    bool CanExit() override { return true; }
    bool CanReEnter() override { return false; }
};

class EnemyAIStateTargeting : public EnemyAIState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters.AI", EnemyAIStateTargeting, EnemyAIState)
  public:
    using EnemyAIState::EnemyAIState;
    EnemyAIStateType get_StateType() override { return EnemyAIStateType::Targeting; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    // Targeting has an entry check of its own, while None and Attack accept entry at any time.
    // None of the three allows re-entry.
    bool CanEnter() override;
    bool CanExit() override { return true; }
    bool CanReEnter() override { return false; }
    Playable* GetLocalPlayable();
    // Prefers GetLocalPlayable to GetProximatePlayable, so the distance to the other players plays
    // no part in the choice.
    Playable* resolveTarget() { return GetLocalPlayable(); }
    Playable* GetProximatePlayable();

    // Separate from the field of the same name in EnemyAIStateAttack; assigning one leaves the
    // other as it was.
    managed::Ref<Playable> CurrentTarget;
};

class EnemyAIStateAttack : public EnemyAIState {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters.AI", EnemyAIStateAttack, EnemyAIState)
  public:
    using EnemyAIState::EnemyAIState;
    EnemyAIStateType get_StateType() override { return EnemyAIStateType::Attack; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override { return true; }
    bool CanExit() override { return true; }
    bool CanReEnter() override { return false; }
    void OnDamage(Playable* attacker) override;
    void DoAttack();
    // The wait in milliseconds: the master's time plus a draw in [-(blur / 2), blur / 2).
    static int32_t DrawWaitMilliseconds(int32_t waitTime, int32_t blur);

    // Times the pause around attacks. By the rule of DrawWaitMilliseconds, a wait of 3000 with a
    // blur of 1000 comes out between 2500 and 2999 milliseconds, since the upper end is excluded.
    managed::Ptr<Common::FloatTimer> AttackWaitTimer;
    managed::Ref<Playable> CurrentTarget;
};

class EnemyAIStateMachine : public EnemyAIStateMachineBase {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters.AI", EnemyAIStateMachine, EnemyAIStateMachineBase)
  public:
    using StateDictionary = managed::Dictionary<EnemyAIStateType, EnemyAIState*>;
    EnemyAIStateMachine(Enemy* owner, AI::EnemyAI* ai);
    StateOf* GetState(EnemyAIStateType key) override;
    // The cast is unchecked and relies on this machine running states from stateDictionary, whose
    // values all derive from EnemyAIState. Without a current state the result is null.
    EnemyAIState* get_CurrentAIState() { return static_cast<EnemyAIState*>(CurrentState.Get()); }

    managed::Ptr<StateDictionary> stateDictionary;
};

class EnemyAI : public System::Object, public IEnemyAIProxy {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters.AI", EnemyAI, System::Object)
  public:
    EnemyAI(Enemy* owner, Status::EnemyMaster* master);
    // Virtual, so a derived AI can install other states. A call made from EnemyAI's own
    // constructor would still run this version, because C++ does not dispatch to a class that is
    // not yet built.
    virtual void SetupStateMachine();
    void OnDamage(Playable* attacker) override;
    void Update() override;

    managed::Ptr<Enemy> Owner;
    managed::Ptr<EnemyAIStateMachine> StateMachine;
    managed::Ptr<Status::EnemyMaster> Master;
};

}  // namespace Vantor::Games::CoQuestBattle::Core::Characters::AI

namespace Vantor::Games::CoQuestBattle::Core::Characters {

class Enemy : public SharedEnemy {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.Characters", Enemy, SharedEnemy)
  public:
    // Replaces the hit points of the master record: the flow writes it to both HpMax and Hp of the
    // enemies and bosses it makes.
    static constexpr int32_t SpawnHp = 200;

    static Enemy* Create(Status::EnemyMaster* master, Status::CharacterStatus* status);
    void SetUp(Status::EnemyMaster* master, Status::CharacterStatus* status, MotionSetting* motionSetting,
               int32_t layer) override;
    using SharedEnemy::SetUp;
    // This and the three functions after it return an Enemy pointer, so that set-up calls can be
    // chained or passed straight on.
    Enemy* AddStatusGaugeUI();
    Enemy* AddAI(AI::EnemyAI* ai);
    Enemy* AddPhotonView(int32_t viewId);
    Enemy* AddPhotonView();

    void Damage(DamageInfoDetail* detail, bool flash) override;
    MapObjectList* FindAttackTargetList() override;
    void OnCollisionAttack(AttackAction* attack) override;
    void Update() override;
    // Remote calls: the damage a client reports (master only, never negative), the master's hit points.
    void NotifyDamage(int32_t damage, PhotonMessageInfo* info);
    // Photon fills in the info argument on the receiving side; a sender passes the number alone.
    // Photon finds remote calls by method name, so a rename has to reach all clients of a room
    // together.
    void SyncHp(int32_t hp, PhotonMessageInfo* info);

    AI::EnemyAI* get_AI() const { return IEnemyAIProxy.Get(); }

    // Named like the interface but typed as the concrete EnemyAI; inside this class the bare name
    // means the field. The flow sets it through AddAI after creation, so code that can run earlier
    // must expect null.
    managed::Ptr<AI::EnemyAI> IEnemyAIProxy;
    managed::Ref<::PhotonView> PhotonView;
};

}  // namespace Vantor::Games::CoQuestBattle::Core::Characters
