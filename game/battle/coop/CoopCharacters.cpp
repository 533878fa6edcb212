/*
 * Runs the fighters of a co-op battle over a Photon room: the players' characters, the input that
 * drives the local one, the enemies and the enemy AI. Entering a state on the local character
 * queues a command, the serialize pass sends the queue with the rotation, and the other clients
 * queue what arrives and replay one command per frame. Position goes through a separate transform
 * view that shares the same stream, so writer and reader must visit the components in one order.
 * Enemy hit points belong to the master client: the others report damage to it and take over the
 * totals it sends. An enemy's AI is a small state machine that waits, chases and attacks, driven
 * from the enemy's own Update.
 */
#include "game/battle/coop/CoopCharacters.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/coop/CoopFlow.h"
#include "game/battle/coop/CoopUI.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/InputController.h"
#include "game/common/GameConstant.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/rooms/kit/PhotonKit.h"
#include "platform/rooms/kit/PhotonTransformKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::CoQuestBattle::Core::Characters {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Time;
using String = System::String;
using Vantor::Common::GameConstant;

template <class F>
System::Action* CharaAct(F f) {
    return managed::NewDelegate<System::Action>(f);
}

void CharaWarn(const std::string& text) { MorvaEngine::Debug::LogWarning(String::New(text)); }

// Gives null while there is no game controller. Callers take that as "no characters" or "no parent
// transform" and carry on.
CharacterContainer* CharacterBox() {
    GameController* game = GameController::get_Instance();
    return game != nullptr ? game->characterContainer.Get() : nullptr;
}

EnemyContainer* EnemyBox() {
    GameController* game = GameController::get_Instance();
    return game != nullptr ? game->enemyContainer.Get() : nullptr;
}

// Only the local character records. A remote one enters the same states while replaying, so
// without the IsLocal test each replayed command would go back into the queue it was just taken
// from and be played again and again.
void Record(Playable* playable, PlayableCommandType type) {
    if (playable != nullptr && playable->get_IsLocal() && playable->CommandBuffer)
        playable->CommandBuffer->Enqueue(type);
}

// An RPC takes its arguments as an object array, so a single boxed value is wrapped in an array of
// length one.
managed::Array<System::Object*>* OneArg(System::Object* value) {
    auto* args = managed::Array<System::Object*>::New(1);
    (*args)[0] = value;
    return args;
}
}  // namespace

// ---- commands ----

CommandBuffer::CommandBuffer(Playable* owner) : owner(owner) { Queue = managed::New<CommandList>(); }

// Stamps the command with the owner's position and rotation at the moment of queuing, not at the
// moment of sending. The replay in PlayRemoteCommand chooses what to do by Type alone.
void CommandBuffer::Enqueue(PlayableCommandType type) {
    MorvaEngine::Transform* t = owner->get_transform();
    Queue->Add(managed::New<PlayableCommand>(type, t->get_position(), t->get_rotation()));
}

void CommandBuffer::Enqueue(PlayableCommand* command) { Queue->Add(command); }

// Appends received commands behind those still waiting, keeping their order. A null list adds
// nothing.
void CommandBuffer::Enqueue(CommandList* commands) {
    if (commands == nullptr) return;
    for (PlayableCommand* c : *commands) Queue->Add(c);
}

int32_t CommandBuffer::get_Count() { return Queue->get_Count(); }

// Takes the oldest command, first in, first out. An empty queue gives null, so the replay can ask
// every frame without checking the count first.
PlayableCommand* CommandBuffer::Dequeue() {
    if (Queue->get_Count() == 0) return nullptr;
    PlayableCommand* first = Queue->get_Item(0);
    Queue->RemoveAt(0);
    return first;
}

// Returns a new list and clears the queue, so commands queued later don't show up in the list
// being sent. With nothing queued the result is an empty list, not null.
CommandBuffer::CommandList* CommandBuffer::Flush() {
    auto* all = managed::New<CommandList>();
    for (PlayableCommand* c : *Queue) all->Add(c);
    Queue->Clear();
    return all;
}

// Translates the attack in progress into the command that lets other clients repeat it. An attack
// type without a case here becomes None, which the replay takes off the queue without starting
// anything, so a new attack type needs a case here and one in PlayRemoteCommand.
PlayableCommandType AttackTypeToPlayableCommand::ToPlayableCommandType(Attack::AttackType attackType) {
    using A = Attack::AttackType;
    using P = PlayableCommandType;
    switch (attackType) {
        case A::Normal1:
            return P::Attack1;
        case A::Normal2:
            return P::Attack2;
        case A::Normal3:
            return P::Attack3;
        case A::Normal4:
            return P::Attack4;
        case A::Heavy1:
            return P::HeavyAttack1;
        case A::Heavy2:
            return P::HeavyAttack2;
        case A::Heavy3:
            return P::HeavyAttack3;
        case A::ExSkill:
            return P::ExSkill;
        default:
            return P::None;
    }
}

// ---- states ----

CoQuestBattleCharacterStateIdle::CoQuestBattleCharacterStateIdle(Playable* owner)
    : CharacterStateIdle(owner), playable(owner) {}
// Recorded before the base Enter, so this command stands in the queue ahead of anything the base
// might cause to be queued.
void CoQuestBattleCharacterStateIdle::Enter() {
    Record(playable.Get(), PlayableCommandType::Idle);
    CharacterStateIdle::Enter();
}

CoQuestBattleCharacterStateRun::CoQuestBattleCharacterStateRun(Playable* owner)
    : CharacterStateRun(owner), playable(owner) {}
// Recording happens on entry and not in Update, so a character that stays in Run for many frames
// adds one command, not one per frame.
void CoQuestBattleCharacterStateRun::Enter() {
    Record(playable.Get(), PlayableCommandType::Run);
    CharacterStateRun::Enter();
}
void CoQuestBattleCharacterStateRun::Update() {
    // A replayed run is moved by the stream; left to the base it would stop at once.
    if (playable->get_IsLocal()) CharacterStateRun::Update();
}

CoQuestBattleCharacterStateDash::CoQuestBattleCharacterStateDash(Playable* owner)
    : CharacterStateDash(owner), playable(owner) {}
void CoQuestBattleCharacterStateDash::Enter() {
    Record(playable.Get(), PlayableCommandType::Dash);
    CharacterStateDash::Enter();
}

CoQuestBattleCharacterStateAttack::CoQuestBattleCharacterStateAttack(Playable* owner)
    : CharacterStateAttack(owner), playable(owner) {}
void CoQuestBattleCharacterStateAttack::Enter() {
    // Marks the frame of entry before the base Enter runs, so Update can already tell that it is
    // still in that frame.
    CacheFrameNo();
    CharacterStateAttack::Enter();
    // Recorded last, unlike the other states, so the command follows the attack type as it stands
    // once the base Enter is done.
    Record(playable.Get(), AttackTypeToPlayableCommand::ToPlayableCommandType(Owner->get_CurrentAttackType()));
}
void CoQuestBattleCharacterStateAttack::Update() {
    // Skips the base Update in the frame the attack was entered. An attack entered in frame 120
    // gets its first base Update in frame 121, even if the state machine calls Update again within
    // frame 120.
    if (Time::get_frameCount() == cachedFrameNo) return;
    CharacterStateAttack::Update();
}
void CoQuestBattleCharacterStateAttack::CacheFrameNo() { cachedFrameNo = Time::get_frameCount(); }

CoQuestBattleCharacterStateExSkill::CoQuestBattleCharacterStateExSkill(Playable* owner)
    : CharacterStateExSkill(owner), playable(owner) {}
void CoQuestBattleCharacterStateExSkill::Enter() {
    Record(playable.Get(), PlayableCommandType::ExSkill);
    CharacterStateExSkill::Enter();
}

CoQuestBattleCharacterStateDamage::CoQuestBattleCharacterStateDamage(Playable* owner)
    : CharacterStateDamage(owner), playable(owner) {}
void CoQuestBattleCharacterStateDamage::Enter() {
    Record(playable.Get(), PlayableCommandType::Damage);
    CharacterStateDamage::Enter();
}

CoQuestBattleCharacterStateDead::CoQuestBattleCharacterStateDead(Playable* owner)
    : CharacterStateDead(owner), playable(owner) {}
void CoQuestBattleCharacterStateDead::Enter() {
    Record(playable.Get(), PlayableCommandType::Dead);
    CharacterStateDead::Enter();
}

// ---- the transform view ----

PhotonTransformView::PhotonTransformView() {
    // The option models exist from construction on, because Awake passes them to the controls and
    // Playable::AddPhotonView writes to the position model as soon as the component has been
    // added.
    m_PositionModel = managed::New<PhotonTransformViewPositionModel>();
    m_RotationModel = managed::New<PhotonTransformViewRotationModel>();
    m_ScaleModel = managed::New<PhotonTransformViewScaleModel>();
}

void PhotonTransformView::Awake() {
    m_PositionControl = PhotonTransformViewPositionControl::Make(m_PositionModel.Get());
    m_RotationControl = PhotonTransformViewRotationControl::Make(m_RotationModel.Get());
    m_ScaleControl = PhotonTransformViewScaleControl::Make(m_ScaleModel.Get());
    // The view is looked up once, here, so it has to be on the game object already.
    // Playable::AddPhotonView therefore adds the PhotonView before this component.
    m_PhotonView = GetComponent<::PhotonView>();
}

void PhotonTransformView::Update() {
    // The owner's object is moved by the game itself; smoothing toward network values applies only
    // to copies of other clients' objects, and only while connected.
    if (!m_PhotonView || m_PhotonView->get_isMine() || !PhotonNetwork::get_connected()) return;
    // Until a first pass has been read the controls hold nothing received, so the object is left
    // where it was placed.
    if (!m_ReceivedNetworkUpdate) return;
    MorvaEngine::Transform* t = get_transform();
    if (m_PositionModel->SynchronizeEnabled)
        t->set_localPosition(m_PositionControl->UpdatePosition(t->get_localPosition()));
    if (m_RotationModel->SynchronizeEnabled)
        t->set_localRotation(m_RotationControl->GetRotation(t->get_localRotation()));
    if (m_ScaleModel->SynchronizeEnabled) t->set_localScale(m_ScaleControl->GetScale(t->get_localScale()));
}

// Writing and reading both run through these three calls, so the order position, rotation, scale
// is part of the wire format. Changing it on one side would hand each control another one's
// values.
void PhotonTransformView::OnPhotonSerializeView(PhotonStream* stream, PhotonMessageInfo* info) {
    MorvaEngine::Transform* t = get_transform();
    m_PositionControl->OnPhotonSerializeView(t->get_localPosition(), stream, info);
    m_RotationControl->OnPhotonSerializeView(t->get_localRotation(), stream, info);
    m_ScaleControl->OnPhotonSerializeView(t->get_localScale(), stream, info);
    if (m_PhotonView && !m_PhotonView->get_isMine() && m_PositionModel->DrawErrorGizmo) DoDrawEstimatedPositionError();
    // Only a reading pass counts as received data. A writing pass leaves the flag alone, and
    // Update keeps waiting.
    if (stream != nullptr && stream->get_isReading()) m_ReceivedNetworkUpdate = true;
}

// Draws a red line from the last received position to the shown one, with a one-unit upright at
// each end: green where the object is, red where the network puts it. A long red line means that
// the copy lags behind.
void PhotonTransformView::DoDrawEstimatedPositionError() {
    const Vector3 target = m_PositionControl->GetNetworkPosition();
    const Vector3 current = get_transform()->get_position();
    const Vector3 up{0, 1, 0};
    MorvaEngine::Gizmos::set_color(MorvaEngine::Color::get_red());
    MorvaEngine::Gizmos::DrawLine(target, current);
    MorvaEngine::Gizmos::set_color(MorvaEngine::Color::get_green());
    MorvaEngine::Gizmos::DrawLine(current, current + up);
    MorvaEngine::Gizmos::set_color(MorvaEngine::Color::get_red());
    MorvaEngine::Gizmos::DrawLine(target, target + up);
}

// The local Playable feeds its velocity in here every frame. The position model is set to
// SynchronizeValues, so the receiving side estimates movement from these numbers. The control is
// made in Awake, hence the test.
void PhotonTransformView::SetSynchronizedValues(Vector3 speed, float turnSpeed) {
    if (m_PositionControl) m_PositionControl->SetSynchronizedValues(speed, turnSpeed);
}

// ---- the playable ----

Playable* Playable::Create(Vantor::Model::Orvels::MCharacter* record, ::PhotonPlayer* player) {
    // Builds a character from its master record in a fixed order: status values, motion setting,
    // game object, component, SetUp, container. The network view and the gauge are not included;
    // AddPhotonView and AddStatusView attach them afterwards. The result is null for a null record
    // or when no model can be made, so callers must check it.
    if (record == nullptr) return nullptr;
    auto* model = managed::New<Vantor::Model::CharacterModel>(record);
    auto* status = managed::New<Status::CharacterStatus>();
    // Maximum and current hit points come from the same value, so a character starts at full
    // health.
    status->set_HpMax(model->get_Hp());
    status->set_Hp(model->get_Hp());
    status->set_Level(model->get_Level());
    status->set_Attack(model->get_Atk());
    status->set_Defence(model->get_Def());
    status->set_Critical(model->get_Crt());
    status->set_Sp(model->get_Sp());
    status->set_Rarity(model->get_Rarity());
    auto* setting = Common::AnimationEventUtility::LoadMotionSetting(record->get_Resource3DId());
    CharacterContainer* container = CharacterBox();
    GameObject* go = setting == nullptr ? nullptr
                                        : Common::Character::CharacterUtility::InstantiateGameObject(
                                              setting, container != nullptr ? container->get_transform() : nullptr);
    // A missing motion setting and a failed instantiation both end here, so one warning covers
    // both.
    if (go == nullptr) {
        CharaWarn("Playable: character " + std::to_string(record->get_Id()) + " has no model to show");
        return nullptr;
    }
    auto* playable = go->AddComponent<Playable>();
    // SetUp comes before the container is told, so code walking the container finds a character
    // that already has its status, player and command buffer.
    playable->SetUp(setting, model, status, player);
    if (container != nullptr) container->AddToHierarchy(playable);
    return playable;
}

void Playable::SetUp(MotionSetting* motionSetting, Vantor::Model::CharacterModel* characterModel,
                     Status::CharacterStatus* characterStatus, ::PhotonPlayer* player) {
    // The buffer and the player are set before the base SetUp, because any state entered during it
    // goes through Record, which reads both.
    CommandBuffer = managed::New<Characters::CommandBuffer>(this);
    MoveSpeed = MoveSpeedValue;
    PhotonPlayer = player;
    auto* layers = Common::LayerManager::get_Instance();
    SharedCharacter::SetUp(motionSetting, characterModel, characterStatus,
                           layers != nullptr ? layers->get_LayerPlayable() : 0);
}

void Playable::SetupStateMachine() {
    using Machine = Common::Character::CharacterStateMachine;
    // Every state here is the co-op subclass that records its own entry. A plain base state in its
    // place would still play on the local client, but no command would be queued and the other
    // clients wouldn't see it.
    auto* states = managed::New<Machine::StateDictionary>();
    states->Add(StateType::Idle, managed::New<CoQuestBattleCharacterStateIdle>(this));
    states->Add(StateType::Run, managed::New<CoQuestBattleCharacterStateRun>(this));
    states->Add(StateType::Dash, managed::New<CoQuestBattleCharacterStateDash>(this));
    states->Add(StateType::Attack, managed::New<CoQuestBattleCharacterStateAttack>(this));
    states->Add(StateType::ExSkill, managed::New<CoQuestBattleCharacterStateExSkill>(this));
    states->Add(StateType::Damage, managed::New<CoQuestBattleCharacterStateDamage>(this));
    states->Add(StateType::Dead, managed::New<CoQuestBattleCharacterStateDead>(this));
    stateMachine = managed::New<Machine>(this, states);
    stateMachine->Setup(StateType::Idle);
}

// A character without a player counts as not local: it records nothing, finds no targets and is
// treated as a replayed one.
bool Playable::get_IsLocal() { return PhotonPlayer != nullptr && PhotonPlayer->get_isLocal(); }
// Photon uses 0 for a view id that has not been assigned, so a view that merely exists is not
// enough.
bool Playable::get_HasSetupedPhotonView() { return PhotonView && PhotonView->get_viewID() != 0; }
bool Playable::get_IsExAttacking() { return stateMachine && get_CurrentStateType() == StateType::ExSkill; }

void Playable::Update() {
    BaseUpdate();
    // Until AddPhotonView has run there is neither a speed to share nor a replay, and commands
    // stay in the queue.
    if (!PhotonTransformView) return;
    if (get_IsLocal()) {
        PhotonTransformView->SetSynchronizedValues(get_MoveVelocity(), 0);
    } else {
        // One command is replayed per frame. A pass that brings Run, Attack1 and Idle is thus
        // spread over three frames, which gives each state a frame to take effect.
        PlayRemoteCommand();
    }
}

// Repeats on a copy what its owner did, by calling the same actions the owner's input would call.
// The states entered on the way don't record again, because the copy is not local.
void Playable::PlayRemoteCommand() {
    PlayableCommand* command = CommandBuffer->Dequeue();
    if (command == nullptr) return;
    using P = PlayableCommandType;
    switch (command->Type) {
        case P::Idle:
            stateMachine->ChangeState(StateType::Idle, nullptr, nullptr, false);
            break;
        case P::Run:
            stateMachine->ChangeState(StateType::Run, nullptr, nullptr, false);
            break;
        case P::Dash:
            // The direction is the copy's own current move direction, since a command carries no
            // separate dash direction.
            Dash(GameConstant::DashMoveSpeed, get_MoveDirection(), true, nullptr);
            break;
        case P::Attack1:
        case P::Attack2:
        case P::Attack3:
        case P::Attack4:
            // The four combo steps make the same call. Which step is played is decided inside
            // NormalAttack, not by the command.
            NormalAttack(nullptr, nullptr);
            break;
        case P::HeavyAttack1:
            // Heavy attacks, in contrast, carry their number over: HeavyAttack2 becomes
            // HeavyAttack(2).
            HeavyAttack(1, nullptr, nullptr);
            break;
        case P::HeavyAttack2:
            HeavyAttack(2, nullptr, nullptr);
            break;
        case P::HeavyAttack3:
            HeavyAttack(3, nullptr, nullptr);
            break;
        case P::ExSkill:
            StartExSkill(nullptr, nullptr, false);
            break;
        default:
            // Damage, Dead and None arrive here. They are used up like the others, but no action
            // is started for them.
            break;
    }
}

// Called for both directions of the stream; Send and Receive must agree on the number, order and
// types of the values.
void Playable::OnPhotonSerializeView(PhotonStream* stream, PhotonMessageInfo*) {
    if (stream == nullptr) return;
    if (stream->get_isWriting()) {
        Send(stream);
    } else {
        Receive(stream);
    }
}

void Playable::Send(PhotonStream* stream) {
    // Exactly two values are written per pass, rotation first and the commands second. With an
    // empty queue an empty array still goes out, so the reader can take two values without knowing
    // more.
    stream->SendNext(managed::Box(get_transform()->get_rotation()));
    // Flush empties the queue, so a command is part of one pass only.
    CommandBuffer::CommandList* commands = CommandBuffer->Flush();
    // The list is copied into a typed array because that is a form ReadPass recognises on the
    // other side; a list would be turned down there.
    auto* array = managed::Array<PlayableCommand*>::New(commands->get_Count());
    for (int32_t i = 0; i < commands->get_Count(); ++i) (*array)[i] = commands->get_Item(i);
    stream->SendNext(array);
}

// Checks a pass before using any of it. On false, neither rotation nor commands has been touched,
// so the caller can simply drop the pass. On true, commands holds the usable entries in the order
// sent.
bool Playable::ReadPass(PhotonStream* stream, Quaternion* rotation, CommandBuffer::CommandList* commands) {
    // Both values are taken whatever they are, so the transform view behind reads its own.
    System::Object* first = stream->ReceiveNext();
    System::Object* second = stream->ReceiveNext();
    // The class is compared before unboxing, so a null or a value of another type is turned down
    // here and never reaches Unbox.
    if (first == nullptr || managed::GetObjectClass(first) != managed::ClassOf<Quaternion>()) return false;
    const managed::Class* k = second != nullptr ? managed::GetObjectClass(second) : nullptr;
    if (k != managed::ClassOf<managed::Array<PlayableCommand*>>() &&
        k != managed::ClassOf<managed::Array<System::Object*>>())
        return false;
    *rotation = managed::Unbox<Quaternion>(first);
    // A typed array (what the kit makes of the custom type's array) or a plain one holding commands.
    if (k == managed::ClassOf<managed::Array<PlayableCommand*>>()) {
        // Empty slots are skipped: an array of Run, null, Attack1 yields two commands.
        auto* items = static_cast<managed::Array<PlayableCommand*>*>(second);
        for (int32_t i = 0; i < items->Length(); ++i)
            if ((*items)[i] != nullptr) commands->Add((*items)[i]);
    } else {
        // In a plain object array each element is tested on its own; anything that is not a
        // command is left out and the rest still count.
        auto* items = static_cast<managed::Array<System::Object*>*>(second);
        for (int32_t i = 0; i < items->Length(); ++i)
            if (auto* c = managed::As<PlayableCommand*>((*items)[i])) commands->Add(c);
    }
    return true;
}

// Applies a pass as a whole or not at all: when ReadPass refuses it, the rotation and the queue
// stay as they were. The rotation takes effect at once, while the commands line up behind those
// not yet replayed.
void Playable::Receive(PhotonStream* stream) {
    Quaternion rotation{};
    auto* list = managed::New<CommandBuffer::CommandList>();
    if (!ReadPass(stream, &rotation, list)) {
        CharaWarn("Playable: a pass of view " + std::to_string(PhotonView ? PhotonView->get_viewID() : 0) +
                  " without a rotation and a command array is dropped");
        return;
    }
    get_transform()->set_rotation(rotation);
    CommandBuffer->Enqueue(list);
}

// Makes the character visible to the network under the given id. Every client has to build its
// copy through this method, because the order of the observed components decides the order in
// which the shared stream is written and read: first this character, then the transform view.
void Playable::AddPhotonView(int32_t viewId) {
    auto* view = get_gameObject()->AddComponent<::PhotonView>();
    PhotonView = view;
    view->set_viewID(viewId);
    auto* observed = managed::New<managed::List<MorvaEngine::Component*>>();
    observed->Add(this);
    view->ObservedComponents = observed;
    view->synchronization = ViewSynchronization::Unreliable;
    auto* transformView = get_gameObject()->AddComponent<Characters::PhotonTransformView>();
    PhotonTransformView = transformView;
    PhotonTransformViewPositionModel* model = transformView->m_PositionModel.Get();
    // Position is what gets switched on here; the rotation travels in Send. Interpolation and
    // extrapolation both rely on the speed that Update passes to the transform view.
    model->SynchronizeEnabled = true;
    model->InterpolateOption = PositionInterpolateOptions::SynchronizeValues;
    model->ExtrapolateOption = PositionExtrapolateOptions::SynchronizeValues;
    model->DrawErrorGizmo = true;
    observed->Add(transformView);
}

// For the client that owns the character: it draws a fresh id. The other clients must pass that
// same id to the overload above, since Photon matches views by id.
void Playable::AddPhotonView() { AddPhotonView(PhotonNetwork::AllocateViewID()); }

void Playable::AddStatusView() {
    // A character without a player gets a gauge with a null name.
    StatusGaugeUI = UI::StatusGaugeUI::Create(this, PhotonPlayer != nullptr ? PhotonPlayer->get_name() : nullptr);
}

// The gauge's game object is destroyed here, so it doesn't outlive the character it shows.
void Playable::OnDestroy() {
    if (StatusGaugeUI) MorvaEngine::Object::Destroy(StatusGaugeUI->get_gameObject());
}

Playable::MapObjectList* Playable::FindAttackTargetList() {
    auto* targets = managed::New<MapObjectList>();
    // Only each client's own character damages that client's enemies.
    if (!get_IsLocal()) return targets;
    // Destroyed and dead enemies are left out. Without a game controller or a filled container the
    // result is an empty list, not null, so callers can loop over it directly.
    if (EnemyContainer* enemies = EnemyBox(); enemies && enemies->mapObjects)
        for (Enemy* e : *enemies->mapObjects)
            if (managed::IsAlive(e) && !e->get_IsDead()) targets->Add(e);
    return targets;
}

// Handles a hit on this character in steps that depend on each other: damage first, then the death
// test, then status effect, push and turn. A character killed by the hit gets none of the later
// steps, and without attack info only the damage applies.
void Playable::OnCollisionAttack(AttackAction* attack) {
    if (attack == nullptr) return;
    Attack::AttackInfo* info = attack->get_CurrentAttackInfo();
    SharedCharacter* attacker = info != nullptr ? info->get_Owner() : nullptr;
    Damage(Common::Character::ParameterCalculator::CalculateDamage(attack, this), true);
    if (get_IsDead() || info == nullptr) return;
    CheckChangeStatusEffect(info->get_StatusEffectInfo(), nullptr);
    if (attacker == nullptr) return;
    const Vector3 from = attacker->get_transform()->get_position();
    // The push points from the attacker to the character. With the attacker at (0, 0, 0) and the
    // character at (0, 0, 2) the direction is (0, 0, 1), away from the attacker, and LookAt then
    // turns the character back to face it.
    KnockBack(info->get_KnockBackWeight() * GameConstant::KnockBackVelocityBasePower,
              (get_transform()->get_position() - from).get_normalized(), true);
    LookAt(from);
}

// ---- local input ----

void PlayableController::SetUp(Playable* playable) {
    // Wires the panel's buttons to this controller. The three heavy buttons share one handler,
    // which tells them apart by its number argument. Each call adds the handlers again, so this is
    // meant to run once per controller. Without a panel the stick and flicks still work.
    if (UI::AttackUI* panel = UI::AttackUI::get_Instance()) {
        using Heavy = UI::AttackUI::HeavyAttackEvent;
        panel->add_OnHeavyAttack1ButtonPressed(managed::NewDelegate<Heavy>(this, &PlayableController::HeavyAttack));
        panel->add_OnHeavyAttack2ButtonPressed(managed::NewDelegate<Heavy>(this, &PlayableController::HeavyAttack));
        panel->add_OnHeavyAttack3ButtonPressed(managed::NewDelegate<Heavy>(this, &PlayableController::HeavyAttack));
        panel->add_OnEXButtonPressed(managed::NewDelegate<System::Action>(this, &PlayableController::ExtraAttack));
        panel->add_OnAttackButtonPressed(managed::NewDelegate<System::Action>(this, &PlayableController::NormalAttack));
    }
    owner = playable;
}

// Clearing the owner is enough to switch off all input: Update, OnFlick and the button handlers
// each test it first, so the subscriptions can stay in place.
void PlayableController::PlayableIsDead() { owner = nullptr; }

void PlayableController::Start() { get_gameObject()->AddComponent<QuestBattle::FlickChecker>(); }

void PlayableController::Update() {
    if (owner) TrackUserInput();
}

void PlayableController::TrackUserInput() {
    if (!IsEnabled || !owner) return;
    // A dash still waiting from an earlier flick is tried before the stick is read.
    CheckInputSpeedFlick();
    QuestBattle::UI::VirtualPad* pad = QuestBattle::UI::VirtualPad::get_Instance();
    const Vector3 direction = pad != nullptr ? pad->Direction : Vector3{0, 0, 0};
    // A centred stick has no direction to normalize, so no Run is asked for.
    if (direction.get_magnitude() == 0) return;
    // Normalizing drops how far the stick is pushed: (0.3, 0, 0.4) with length 0.5 becomes (0.6,
    // 0, 0.8), so a light push runs as fast as a full one.
    owner->Run(owner->get_MoveSpeed(), direction.get_normalized(), true);
}

void PlayableController::OnFlick(MorvaEngine::Vector2 flick) {
    if (!IsEnabled || !owner) return;
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", double(flick.x), double(flick.y));
    MorvaEngine::Debug::LogWarning(String::New(std::string("Flick受信 = ") + text));
    // The flick's x and y are laid onto the ground plane with both signs turned: a flick of (1, 0)
    // dashes toward (-1, 0, 0), a flick of (0, 1) toward (0, 0, -1).
    const Vector3 direction{-flick.x, 0, -flick.y};
    // A dash the character refuses right now is kept with its time, so CheckInputSpeedFlick can
    // try it again in the next frames. A later refused flick replaces it.
    if (!owner->Dash(GameConstant::DashMoveSpeed, direction, true, nullptr)) {
        reserveFlickTime = Time::get_time();
        reserveFlickDir = direction;
    }
}

// Retries a refused dash each frame until it succeeds or the reserve time has run out. The owner
// is not tested here; TrackUserInput does that before calling.
void PlayableController::CheckInputSpeedFlick() {
    if (Time::get_time() - reserveFlickTime >= GameConstant::ControlDashInputReserveCacheTime) return;
    if (owner->Dash(GameConstant::DashMoveSpeed, reserveFlickDir, true, nullptr)) {
        reserveFlickDir = Vector3{0, 0, 0};
        // Puts the flick far in the past so that it isn't repeated: at time 5 its age is 10004
        // seconds, which the test above takes as expired.
        reserveFlickTime = -9999.0f;
    }
}

// The button handlers test only the owner. IsEnabled is read on the stick and flick paths.
void PlayableController::NormalAttack() {
    if (owner) owner->NormalAttack(nullptr, nullptr);
}

// The number picks the heavy attack; the string the event brings along is not used.
void PlayableController::HeavyAttack(String*, int32_t number) {
    if (owner) owner->HeavyAttack(number, nullptr, nullptr);
}

void PlayableController::ExtraAttack() {
    if (owner) owner->StartExSkill(nullptr, nullptr, false);
}

// ---- the enemy ----

Enemy* Enemy::Create(Status::EnemyMaster* master, Status::CharacterStatus* status) {
    // The master record is read at once and must not be null. The status is made by the caller and
    // used as given.
    auto* setting = Common::AnimationEventUtility::LoadMotionSetting(master->Resource3DId);
    EnemyContainer* container = EnemyBox();
    GameObject* go = setting == nullptr ? nullptr
                                        : Common::Character::CharacterUtility::InstantiateGameObject(
                                              setting, container != nullptr ? container->get_transform() : nullptr);
    // As with the characters, no setting and no game object lead to the same warning. The null
    // result has to be checked before any of the Add methods is chained onto it.
    if (go == nullptr) {
        CharaWarn("Enemy: " + (master->Resource3DId ? master->Resource3DId->ToUTF8() : std::string()) +
                  " has no model to show");
        return nullptr;
    }
    auto* enemy = go->AddComponent<Enemy>();
    auto* layers = Common::LayerManager::get_Instance();
    enemy->SetUp(master, status, setting, layers != nullptr ? layers->get_LayerEnemy() : 0);
    if (container != nullptr) container->AddToHierarchy(enemy);
    return enemy;
}

void Enemy::SetUp(Status::EnemyMaster* master, Status::CharacterStatus* status, MotionSetting* motionSetting,
                  int32_t layer) {
    SharedEnemy::SetUp(master, status, motionSetting, layer);
}

// Like the other Add methods it returns the enemy, so the set-up can be written as one chain.
Enemy* Enemy::AddStatusGaugeUI() {
    UI::StatusGaugeUI::Create(this, String::New(""));
    return this;
}

// The AI is optional. Without one, Update runs only the base part and a hit is not reported to
// anyone.
Enemy* Enemy::AddAI(AI::EnemyAI* ai) {
    IEnemyAIProxy = ai;
    return this;
}

// The view serves the NotifyDamage and SyncHp calls; unlike the characters' view it gets no
// observed components here. The id must be the same on every client, or the calls would not find
// this enemy.
Enemy* Enemy::AddPhotonView(int32_t viewId) {
    PhotonView = get_gameObject()->AddComponent<::PhotonView>();
    PhotonView->set_viewID(viewId);
    return this;
}

Enemy* Enemy::AddPhotonView() { return AddPhotonView(PhotonNetwork::AllocateViewID()); }

// Shows a hit on this client and settles the hit points by role. With 100 points and a hit of 30,
// the master stores 70 and sends 70 to the others. Another client sends the 30 to the master
// instead and leaves its own value alone until SyncHp brings 70.
void Enemy::Damage(DamageInfoDetail* detail, bool flash) {
    // An invincible enemy neither flashes nor shows a number, and nothing is sent.
    if (detail == nullptr || get_IsInvincible()) return;
    if (flash) FlashBodyColor(Common::Character::CharacterUtility::get_DamageBodyFlashColor());
    if (auto* patterns = QuestBattle::Utils::DamageUIPatterns::get_Instance())
        patterns->EmitDamageUI(get_transform(), detail);
    if (PhotonNetwork::get_isMasterClient()) {
        // The value sent below is read back after this line, so the others receive what was really
        // stored. It is a total and not a difference, so it replaces whatever they held before.
        status->set_Hp(status->get_Hp() - detail->LastDamage);
        if (PhotonView)
            PhotonView->RPC(MORVA_LITERAL("SyncHp"), PhotonTargets::Others, OneArg(managed::Box(status->get_Hp())));
    } else if (PhotonView) {
        PhotonView->RPC(MORVA_LITERAL("NotifyDamage"), PhotonTargets::MasterClient,
                        OneArg(managed::Box(detail->LastDamage)));
    }
}

void Enemy::NotifyDamage(int32_t damage, PhotonMessageInfo*) {
    // The master alone keeps the hit points, and a report never heals.
    if (!PhotonNetwork::get_isMasterClient() || damage < 0) {
        CharaWarn("Enemy: a damage report of " + std::to_string(damage) + " is ignored");
        return;
    }
    // The report goes through Damage so that the invincibility test, the subtraction and the
    // message to the others stay in one place. Flashing is off, while the damage number still
    // appears on the master.
    auto* detail = managed::New<DamageInfoDetail>();
    detail->LastDamage = damage;
    Damage(detail, false);
}

void Enemy::SyncHp(int32_t hp, PhotonMessageInfo* info) {
    // The total overwrites the local one without further checks, so only the master's word is
    // accepted.
    if (!FromMasterClient(info)) {
        CharaWarn("Enemy: hit points from a client that is not the master are ignored");
        return;
    }
    status->set_Hp(hp);
}

// Live characters of all players are targets, local or not; unlike the characters' version there
// is no IsLocal test.
Enemy::MapObjectList* Enemy::FindAttackTargetList() {
    auto* targets = managed::New<MapObjectList>();
    if (CharacterContainer* characters = CharacterBox(); characters && characters->mapObjects)
        for (Playable* p : *characters->mapObjects)
            if (managed::IsAlive(p) && !p->get_IsDead()) targets->Add(p);
    return targets;
}

// Follows the same steps as the character's version, with the AI told in between.
void Enemy::OnCollisionAttack(AttackAction* attack) {
    if (attack == nullptr) return;
    Attack::AttackInfo* info = attack->get_CurrentAttackInfo();
    // The attacker is null when there is no attack info or when its owner is not a Playable. The
    // hit still does damage, but there is no push and no turn.
    auto* attacker = info != nullptr ? managed::As<Playable*>(info->get_Owner()) : nullptr;
    Damage(Common::Character::ParameterCalculator::CalculateDamage(attack, this), true);
    // The AI hears of the hit before the death test, so it is told about the last one too. The
    // attacker passed on may be null.
    if (IEnemyAIProxy) IEnemyAIProxy->OnDamage(attacker);
    if (get_IsDead() || info == nullptr) return;
    CheckChangeStatusEffect(info->get_StatusEffectInfo(), nullptr);
    if (attacker == nullptr) return;
    const Vector3 from = attacker->get_transform()->get_position();
    KnockBack(info->get_KnockBackWeight() * GameConstant::KnockBackVelocityBasePower,
              (get_transform()->get_position() - from).get_normalized(), true);
    LookAt(from);
}

void Enemy::Update() {
    // The base runs first, so the AI decides on what the enemy looks like after this frame's base
    // update.
    SharedEnemy::Update();
    if (IEnemyAIProxy) IEnemyAIProxy->Update();
}

// ---- binding ----

MORVA_BIND(CommandBuffer) {
    MORVA_FIELD(owner);
    MORVA_FIELD(Queue);
    // The overloads share one name, so each is bound with its full signature to say which one is
    // meant.
    MORVA_OVERLOAD(Enqueue, (void(PlayableCommandType)));
    MORVA_OVERLOAD(Enqueue, (void(PlayableCommand*)));
    MORVA_OVERLOAD(Enqueue, (void(CommandList*)));
    MORVA_GETTER(Count);
    MORVA_METHOD(Dequeue);
    MORVA_METHOD(Flush);
}
MORVA_BIND(AttackTypeToPlayableCommand) { MORVA_METHOD(ToPlayableCommandType); }
MORVA_BIND(CoQuestBattleCharacterStateIdle) { MORVA_FIELD(playable); }
MORVA_BIND(CoQuestBattleCharacterStateRun) { MORVA_FIELD(playable); }
MORVA_BIND(CoQuestBattleCharacterStateDash) { MORVA_FIELD(playable); }
MORVA_BIND(CoQuestBattleCharacterStateAttack) {
    MORVA_FIELD(playable);
    MORVA_FIELD(cachedFrameNo);
    MORVA_METHOD(CacheFrameNo);
}
MORVA_BIND(CoQuestBattleCharacterStateExSkill) { MORVA_FIELD(playable); }
MORVA_BIND(CoQuestBattleCharacterStateDamage) { MORVA_FIELD(playable); }
MORVA_BIND(CoQuestBattleCharacterStateDead) { MORVA_FIELD(playable); }
MORVA_BIND(PhotonTransformView) {
    MORVA_FIELD(m_PositionModel);
    MORVA_FIELD(m_RotationModel);
    MORVA_FIELD(m_ScaleModel);
    MORVA_FIELD(m_PositionControl);
    MORVA_FIELD(m_RotationControl);
    MORVA_FIELD(m_ScaleControl);
    MORVA_FIELD(m_PhotonView);
    MORVA_FIELD(m_ReceivedNetworkUpdate);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnPhotonSerializeView);
    MORVA_METHOD(DoDrawEstimatedPositionError);
    MORVA_METHOD(SetSynchronizedValues);
}
MORVA_BIND(Playable) {
    MORVA_FIELD(PhotonView);
    MORVA_FIELD(PhotonTransformView);
    MORVA_FIELD(CommandBuffer);
    MORVA_FIELD(StatusGaugeUI);
    MORVA_METHOD(Create);
    MORVA_OVERLOAD(SetUp,
                   (void(MotionSetting*, Vantor::Model::CharacterModel*, Status::CharacterStatus*, ::PhotonPlayer*)));
    MORVA_OVERLOAD(AddPhotonView, (void(int32_t)));
    MORVA_OVERLOAD(AddPhotonView, (void()));
    MORVA_METHOD(AddStatusView);
    MORVA_METHOD(PlayRemoteCommand);
    // Photon calls this method on the components listed in ObservedComponents, which is why the
    // character registers itself there.
    MORVA_METHOD(OnPhotonSerializeView);
    MORVA_METHOD(Send);
    MORVA_METHOD(Receive);
    MORVA_METHOD(OnDestroy);
    MORVA_GETTER(IsLocal);
    MORVA_GETTER(HasSetupedPhotonView);
    MORVA_GETTER(IsExAttacking);
}
MORVA_BIND(PlayableController) {
    MORVA_FIELD(IsEnabled);
    MORVA_FIELD(owner);
    MORVA_FIELD(reserveFlickTime);
    MORVA_FIELD(reserveFlickDir);
    MORVA_METHOD(SetUp);
    MORVA_METHOD(PlayableIsDead);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(TrackUserInput);
    MORVA_METHOD(OnFlick);
    MORVA_METHOD(CheckInputSpeedFlick);
    MORVA_METHOD(NormalAttack);
    MORVA_METHOD(HeavyAttack);
    MORVA_METHOD(ExtraAttack);
}
MORVA_BIND(Enemy) {
    MORVA_FIELD(IEnemyAIProxy);
    MORVA_FIELD(PhotonView);
    MORVA_METHOD(Create);
    MORVA_METHOD(AddStatusGaugeUI);
    MORVA_METHOD(AddAI);
    MORVA_OVERLOAD(AddPhotonView, (Enemy * (int32_t)));
    MORVA_OVERLOAD(AddPhotonView, (Enemy * ()));
    // Damage calls this and SyncHp by name through RPC, so a rename has to be made in the string
    // literals as well.
    MORVA_METHOD(NotifyDamage);
    MORVA_METHOD(SyncHp);
}

}  // namespace Vantor::Games::CoQuestBattle::Core::Characters

namespace Vantor::Games::CoQuestBattle::Core::Characters::AI {

managed::Array<float>* EnemyAIGlobalConfig::get_EffectiveRange() {
    // Filled on first use and kept afterwards. Index 0 holds the close range, the distance at
    // which EnemyAIStateTargeting stops chasing and attacks.
    if (effectiveRange.Get() == nullptr) {
        auto* ranges = managed::Array<float>::New(5);
        (*ranges)[0] = GameConstant::RangePatternClose;
        (*ranges)[1] = GameConstant::RangePatternShort;
        (*ranges)[2] = GameConstant::RangePatternMiddle;
        (*ranges)[3] = GameConstant::RangePatternLong;
        (*ranges)[4] = GameConstant::RangePatternOut;
        effectiveRange = ranges;
    }
    return effectiveRange.Get();
}

// Owner is set in the initializer list because SetupStateMachine, called in the body, already
// hands it to the states.
EnemyAI::EnemyAI(Enemy* owner, Status::EnemyMaster* master) : Owner(owner), Master(master) { SetupStateMachine(); }

void EnemyAI::SetupStateMachine() { StateMachine = managed::New<EnemyAIStateMachine>(Owner.Get(), this); }

// Keeps the cycle going. None is the resting state: a living enemy found there asks for Targeting,
// Targeting leads to Attack, and Attack returns to None. A dead enemy is sent to None on each
// update, which also ends a chase or a pending attack.
void EnemyAI::Update() {
    if (Owner->get_IsDead()) {
        StateMachine->ChangeState(EnemyAIStateType::None, false);
    } else if (StateMachine->get_CurrentStateType() == EnemyAIStateType::None) {
        StateMachine->ChangeState(EnemyAIStateType::Targeting, false);
    }
    StateMachine->Update();
}

// Only the current state hears of the hit. EnemyAIStateAttack answers it by going back to
// Targeting.
void EnemyAI::OnDamage(Playable* attacker) {
    if (EnemyAIState* state = StateMachine->get_CurrentAIState()) state->OnDamage(attacker);
}

EnemyAIStateMachine::EnemyAIStateMachine(Enemy* owner, AI::EnemyAI* ai) : EnemyAIStateMachineBase(owner) {
    stateDictionary = managed::New<StateDictionary>();
    // Each state type the AI changes to needs an entry, since GetState throws for a missing one.
    stateDictionary->Add(EnemyAIStateType::None, managed::New<EnemyAIStateNone>(owner, ai));
    stateDictionary->Add(EnemyAIStateType::Targeting, managed::New<EnemyAIStateTargeting>(owner, ai));
    stateDictionary->Add(EnemyAIStateType::Attack, managed::New<EnemyAIStateAttack>(owner, ai));
    // Starts at rest, so the first EnemyAI::Update of a living enemy is what asks for a target.
    Setup(EnemyAIStateType::None);
}

// Throws instead of returning null, which lets callers such as EnemyAIStateTargeting::Update use
// the result without a test.
EnemyAIStateMachine::StateOf* EnemyAIStateMachine::GetState(EnemyAIStateType key) {
    EnemyAIState* state = nullptr;
    if (!stateDictionary->TryGetValue(key, &state) || state == nullptr)
        managed::ThrowNew<System::Exception>("EnemyAIStateMachine.GetState() : no state %d", int32_t(key));
    return state;
}

Playable* EnemyAIStateTargeting::GetLocalPlayable() {
    CharacterContainer* characters = CharacterBox();
    return characters != nullptr ? characters->get_MyPlayable() : nullptr;
}

// Finds the nearest living character, or null when there is none.
Playable* EnemyAIStateTargeting::GetProximatePlayable() {
    CharacterContainer* characters = CharacterBox();
    if (characters == nullptr || !characters->mapObjects) return nullptr;
    Playable* nearest = nullptr;
    float best = 0;
    const Vector3 from = Owner->get_transform()->get_position();
    for (Playable* p : *characters->mapObjects) {
        if (!managed::IsAlive(p) || p->get_IsDead()) continue;
        const float d = Vector3::Distance(from, p->get_transform()->get_position());
        // The first candidate is taken whatever its distance, as best has no meaning until then.
        // Equal distances keep the earlier one: of 5, 3 and 3 the second wins.
        if (nearest == nullptr || d < best) {
            nearest = p;
            best = d;
        }
    }
    return nearest;
}

// Targeting makes sense only with a living character about, a character of this client to aim at,
// and an enemy whose body is idle. The last condition keeps a chase from cutting into an attack or
// a damage reaction.
bool EnemyAIStateTargeting::CanEnter() {
    CharacterContainer* characters = CharacterBox();
    return characters != nullptr && characters->get_AliveObjectCount() > 0 && GetLocalPlayable() != nullptr &&
           Owner->get_CurrentStateType() == StateType::Idle;
}

// The target is this client's own character, whatever its distance.
void EnemyAIStateTargeting::Enter() { CurrentTarget = GetLocalPlayable(); }

void EnemyAIStateTargeting::Update() {
    if (!CurrentTarget) return;
    const Vector3 offset = CurrentTarget->get_transform()->get_position() - Owner->get_transform()->get_position();
    // The enemy runs while it is farther away than the close range. An offset of (3, 0, 4) has
    // length 5; if that is above the range, the run direction is (0.6, 0, 0.8).
    if (offset.get_magnitude() > (*EnemyAIGlobalConfig::get_EffectiveRange())[0]) {
        Owner->Run(Owner->get_MoveSpeed(), offset.get_normalized(), true);
        return;
    }
    auto* attack = static_cast<EnemyAIStateAttack*>(EnemyAI->StateMachine->GetState(EnemyAIStateType::Attack));
    // The target is handed over before the state changes, because Exit clears this state's own
    // copy.
    attack->CurrentTarget = CurrentTarget.Get();
    EnemyAI->StateMachine->ChangeState(EnemyAIStateType::Attack, false);
}

void EnemyAIStateTargeting::Exit() {
    CurrentTarget = nullptr;
    // Ends the run, so the enemy doesn't keep moving while it waits to strike.
    Owner->Idle();
}

// Spreads the wait evenly around its base value. With a wait of 1000 and a blur of 300, half is
// 150 and the result lies between 850 and 1150. The division drops a remainder, so a blur of 1 has
// no effect.
int32_t EnemyAIStateAttack::DrawWaitMilliseconds(int32_t waitTime, int32_t blur) {
    const int32_t half = blur / 2;
    return waitTime + MorvaEngine::Random::Range(-half, half);
}

// Announces the attack with a flash and starts the wait before it. The wait is drawn anew on each
// entry, so the rhythm varies from one attack to the next.
void EnemyAIStateAttack::Enter() {
    Owner->FlashBodyColor(MorvaEngine::Color{2, -0.2f, -0.2f, 1});
    const int32_t wait = DrawWaitMilliseconds(EnemyAI->Master->AttackWaitTime, EnemyAI->Master->AttackWaitTimeBlur);
    AttackWaitTimer = managed::New<Common::FloatTimer>();
    EnemyAIStateAttack* self = this;
    AttackWaitTimer->Start(
        float(wait) * 0.001f, 0.0f, 0.0f,
        managed::NewDelegate<Common::FloatTimer::CompletedAction>([self](float) { self->DoAttack(); }));
}

void EnemyAIStateAttack::Update() {
    if (CurrentTarget) Owner->SmoothTurning(CurrentTarget->get_transform()->get_position(), 6);
    // The timer moves only through this call, so it stands still when the state is not updated.
    // When it completes, it calls DoAttack.
    if (AttackWaitTimer) AttackWaitTimer->Update(Time::get_deltaTime());
}

void EnemyAIStateAttack::Exit() {
    // Dropping the timer cancels an attack that hasn't started, since nothing else would advance
    // it.
    AttackWaitTimer = nullptr;
    CurrentTarget = nullptr;
}

// A hit breaks off the wait: leaving the state discards the timer, and the enemy has to reach its
// target and wait again.
void EnemyAIStateAttack::OnDamage(Playable*) { EnemyAI->StateMachine->ChangeState(EnemyAIStateType::Targeting, false); }

void EnemyAIStateAttack::DoAttack() {
    AI::EnemyAI* ai = EnemyAI.Get();
    // The AI stays in this state until the attack reports its end. It then goes to None, from
    // where EnemyAI::Update starts the next round.
    Owner->AttackById(1, nullptr, CharaAct([ai] { ai->StateMachine->ChangeState(EnemyAIStateType::None, false); }));
}

MORVA_BIND(IEnemyAIProxy) {
    MORVA_METHOD(OnDamage);
    MORVA_METHOD(Update);
}
MORVA_BIND(EnemyAIGlobalConfig) { MORVA_GETTER(EffectiveRange); }
MORVA_BIND(EnemyAIState) {
    MORVA_FIELD(EnemyAI);
    // Bound as virtual because the states react differently to a hit.
    MORVA_METHOD(OnDamage, managed::kVirtualMethod);
}
MORVA_BIND(EnemyAIStateNone) {}
MORVA_BIND(EnemyAIStateTargeting) {
    MORVA_FIELD(CurrentTarget);
    MORVA_METHOD(GetLocalPlayable);
    MORVA_METHOD(resolveTarget);
    MORVA_METHOD(GetProximatePlayable);
}
MORVA_BIND(EnemyAIStateAttack) {
    MORVA_FIELD(AttackWaitTimer);
    MORVA_FIELD(CurrentTarget);
    MORVA_METHOD(DoAttack);
}
MORVA_BIND(EnemyAIStateMachine) { MORVA_FIELD(stateDictionary); }
MORVA_BIND(EnemyAI) {
    // Enemy knows its AI only through this interface, so the class has to declare it to be
    // accepted there.
    b.Interface<IEnemyAIProxy>();
    MORVA_FIELD(Owner);
    MORVA_FIELD(StateMachine);
    MORVA_FIELD(Master);
    MORVA_METHOD(SetupStateMachine, managed::kVirtualMethod);
    MORVA_METHOD(OnDamage);
    MORVA_METHOD(Update);
}

}  // namespace Vantor::Games::CoQuestBattle::Core::Characters::AI
