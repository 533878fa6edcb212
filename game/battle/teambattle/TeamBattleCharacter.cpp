/*
 * Makes a team-battle fighter out of the common character base: it adds the side and its team, the
 * AI hooks, the bomb price of the ex skill, the handling of hits, the map limits and the way a
 * dead body leaves the field. CharacterFactory loads the motion setting, creates the object under
 * the team and calls SetUp, which everything else depends on. Many overrides wrap a base call, and
 * the order around that call matters. Hits are handled by the character that is struck, not by the
 * attacker. The battle controller is looked up at each use and may be absent, in which case the
 * step that needs it is skipped.
 */
#include "game/battle/teambattle/TeamBattleCharacter.h"

#include <string>

#include "framework/async/ReadyOperations.h"
#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/teambattle/BattleMap.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/battle/teambattle/TeamBattleHooks.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/SceneGraphUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace Vantor::Games::TeamBattleCore::Character {
namespace {
using String = System::String;
using Common::Character::Attack::AttackType;
using Common::Character::Attack::KnockBackType;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;

// Wraps a lambda without arguments as a managed action, so that it can be passed as a callback to
// the base class or to a delayed call.
template <class F>
System::Action* Act(F f) {
    return managed::NewDelegate<System::Action>(f);
}

TeamBattleCoreController* Controller() { return TeamBattleCoreController::get_Existing(); }

// Used without a null test, so the layer manager must exist before a character is set up.
Common::LayerManager* Layers() { return Common::LayerManager::get_Instance(); }

constexpr const char* DisappearEffectPath = "Effects/Game/Common/Battle/FX_CMN/FX_CMN_010";
constexpr float DisappearDelay = 2.5f;
// Multiplies the weight of the attack: a knock-back weight of 1.5 becomes a power of 9.
constexpr float KnockBackPowerScale = 6.0f;
constexpr float CharacterMoveSpeed = 8.0f;
}  // namespace

Character::Character() = default;

void Character::SetUp(MotionSetting* setting, Model::TeamBattleCharacterModel* teamBattleModel, Team* team, bool mine,
                      bool leader, BattleTactics characterTactics) {
    model = teamBattleModel->get_Character();
    ownTeam = team;
    tactics = characterTactics;
    auto* characterStatus = managed::New<Common::Character::Status::CharacterStatus>(teamBattleModel);
    // Chosen from the parameter because the field isMine is not assigned until after Base::SetUp.
    // RestoreSideLayer has to make the same choice, or an ex skill would leave the character on
    // another layer than it started on.
    const int32_t layer = mine ? Layers()->get_LayerMyTeam() : Layers()->get_LayerOpponentTeam();
    Base::SetUp(setting, model, characterStatus, layer);
    // The side is put in front of the object's name, so an object called Hero becomes (M)Hero on
    // the player's side and (O)Hero on the other.
    const std::string name = std::string(mine ? "(M)" : "(O)") + get_gameObject()->get_name()->ToUTF8();
    get_gameObject()->set_name(String::New(name.c_str()));
    isMine = mine;
    isLeader = leader;
    IsDisappear = true;
    footCircle = CharacterCircle::Create(this, mine);
    footCircle->VelocityRotationY = 1.0f;
    // Created after the base, the side and the foot circle are in place, so the hook receives a
    // character that already has its team, model and status.
    AiController = Hooks::CreateAiController(this);
    MoveSpeed = CharacterMoveSpeed;
}

void Character::StartBattle() { Hooks::StartAi(this); }
void Character::EndBattle() { Hooks::EndAi(this); }

// The base rule comes first, then a team must exist, and only then is its stock asked; the order
// keeps a character without a team from reaching a null pointer.
bool Character::get_CanUseExSkill() { return Base::get_CanUseExSkill() && ownTeam && ownTeam->get_CanUseSoulBomb(); }

// The caller's callbacks are wrapped, not replaced. The bomb is paid in OnExSkillStarted and not
// here, so a start that never reaches that callback costs nothing. Whether the character is dead
// is read now, at the call, not when the skill begins.
bool Character::StartExSkill(System::Action* onStarted, System::Action* onCompleted) {
    System::Action* started = Act([self = this, onStarted] { self->OnExSkillStarted(onStarted); });
    System::Action* completed = Act([self = this, onCompleted] { self->OnExSkillCompleted(onCompleted); });
    return Base::StartExSkill(started, completed, get_CurrentStateType() != StateType::Dead);
}

// The whole object moves to the playable layer and stays there until OnExSkillCompleted. A team is
// required, as the bomb is taken without a null test. The caller's callback runs last and so finds
// the bomb spent and the cameras switched off.
void Character::OnExSkillStarted(System::Action* onStarted) {
    Vantor::Utils::LayersUtils::SetLayerRecursively(get_gameObject(), Layers()->get_LayerPlayable());
    ownTeam->UseSoulBomb();
    if (footCircle) footCircle->Hide();
    ChangeMainCameraEnabled(false);
    ChangeUiCameraEnable(false);
    BroadcastExSkillCutInStart();
    if (onStarted != nullptr) onStarted->Invoke();
}

// Brings back the cameras and the foot circle even if OnExPreActionFinished did not run; if it
// did, those steps are simply repeated. The side's layer is restored only here.
void Character::OnExSkillCompleted(System::Action* onCompleted) {
    RestoreSideLayer();
    if (footCircle) footCircle->Show();
    ChangeMainCameraEnabled(true);
    ChangeUiCameraEnable(true);
    BroadcastExSkillCutInEnd();
    if (onCompleted != nullptr) onCompleted->Invoke();
}

void Character::RestoreSideLayer() {
    Vantor::Utils::LayersUtils::SetLayerRecursively(
        get_gameObject(), isMine ? Layers()->get_LayerMyTeam() : Layers()->get_LayerOpponentTeam());
}

// The model passed in is ignored, since the skill started is this character's own. Clicks count
// only in the battle state, with no cut-in running and while the character lives.
void Character::OnClickThumnail(Model::CharacterModel*) {
    TeamBattleCoreController* controller = Controller();
    if (controller == nullptr || controller->get_CurrentSceneState() != SceneState::Battle) return;
    if (controller->get_IsExSkillCutIn() || get_IsDead()) return;
    StartExSkill(nullptr, nullptr);
}

bool Character::Run(float factor, Vector3 direction, bool lookAtDirection) {
    // HeavyAttack makes the body kinematic in its first callback and frees it in the second.
    // Clearing the flag here lets the character run even when that second callback did not come.
    if (rigidBody) rigidBody->set_isKinematic(false);
    return Base::Run(factor, direction, lookAtDirection);
}

bool Character::Dash(Vector3 direction, bool lookAtDirection, System::Action* onCompleted) {
    return Base::Dash(Vantor::Common::GameConstant::DashMoveSpeed, direction, lookAtDirection, onCompleted);
}

bool Character::NormalAttack(System::Action* onSucceed, System::Action* onCompleted) {
    // A refused attack returns before the turn, so the character does not swing round without
    // attacking.
    if (!Base::NormalAttack(onSucceed, onCompleted)) return false;
    LookAtTarget();
    return true;
}

bool Character::HeavyAttack(int32_t no, System::Action* first, System::Action* second) {
    // The body is switched before the caller's callback runs, so that callback already sees the
    // new state. The body is tested when the callback fires, not when it is made, since it may be
    // gone by then.
    System::Action* onA = Act([self = this, first] {
        if (self->rigidBody) self->rigidBody->set_isKinematic(true);
        if (first != nullptr) first->Invoke();
    });
    System::Action* onB = Act([self = this, second] {
        if (self->rigidBody) self->rigidBody->set_isKinematic(false);
        if (second != nullptr) second->Invoke();
    });
    if (!Base::HeavyAttack(no, onA, onB)) return false;
    LookAtTarget();
    return true;
}

void Character::LookAtTarget() {
    if (!Target || Target->get_IsDead()) return;
    // In this state the character faces a random point around its own position instead of the
    // target, drawn anew on each call, so its attacks go off in changing directions.
    if (get_CurrentStatusEffectType() == Common::Character::Status::StatusEffectType::Cnf) {
        LookAt(get_transform()->get_position() + MorvaEngine::Random::get_insideUnitSphere());
        return;
    }
    LookAt(Target->get_transform()->get_position());
}

void Character::Damage(DamageInfoDetail* detail, bool isFlash) {
    if (auto* patterns = QuestBattle::Utils::DamageUIPatterns::get_Instance()) {
        patterns->EmitDamageUI(get_transform(), detail);
    }
    Base::Damage(detail, isFlash);
}

// Every member, the healer included, gets the full amount and not a share: a heal of 100 in a team
// of three hands out 300. The effect is chosen by the healer's identity but placed on each member.
void Character::HealForTeam(int32_t heal, bool isRecovery) {
    if (!ownTeam) return;
    for (Character* member : *ownTeam->get_Characters()) {
        member->Heal(heal, isRecovery);
        if (auto* effects = Vantor::Managers::EffectManager::get_Instance()) {
            effects->AddHealEffect(get_CharacterIdentityId(), member->get_transform());
        }
    }
}

// Characters come first, then the living soul bombs, which can be struck as well. Without a
// controller or a bomb manager that part is left out, so the result may be empty but is not null.
MapObject::MapObjectList* Character::FindAttackTargetList() {
    auto* list = managed::New<MapObjectList>();
    if (TeamBattleCoreController* controller = Controller()) {
        for (Character* c : *controller->FindAliveTargets(isMine)) list->Add(c);
    }
    if (auto* bombs = SoulBombsManager::get_Instance()) {
        for (Item::SoulBomb* bomb : *bombs->GetAliveSoulBombAll()) list->Add(bomb);
    }
    return list;
}

void Character::OnCollisionAttack(AttackAction* attackAction) {
    if (attackAction == nullptr) {
        LogWarning(MORVA_LITERAL("Character"), MORVA_LITERAL("OnCollisionAttack"),
                   MORVA_LITERAL("attack action is null."));
        return;
    }
    Common::Character::Attack::AttackInfo* info = attackAction->get_CurrentAttackInfo();
    // An attack without info, or whose owner is not a team-battle character, ends as a null
    // attacker and is dropped together with hits from the own side.
    auto* attacker = info != nullptr ? managed::As<Character*>(info->get_Owner()) : nullptr;
    if (attacker == nullptr || attacker->get_IsMine() == isMine) return;
    DamageInfoDetail* detail = Common::Character::ParameterCalculator::CalculateDamage(attackAction, this);
    detail->IsTeamBattle = true;
    detail->IsPlayerSideAttacker = isMine;
    Damage(detail, true);
    const bool strong = info->get_KnockBackType() == KnockBackType::Strong;
    // Read after Damage, because this very hit may have killed the character. The event below then
    // reports false even for a strong hit, and neither status effect nor knock-back follows.
    const bool dead = get_IsDead();
    if (OnCollidedAttack) OnCollidedAttack->Invoke(this, strong && !dead);
    if (dead) return;
    // The check stands before the listener test on purpose: it is the call that changes the status
    // effect, so with the operands swapped a character without listeners would not get the effect
    // at all.
    if (CheckChangeStatusEffect(info->get_StatusEffectInfo(),
                                Act([self = this] { self->RaiseFinishStatusEffect(); })) &&
        OnStartStatusEffect) {
        OnStartStatusEffect->Invoke(get_CurrentStatusEffectType());
    }
    if (strong) {
        const Vector3 from = attacker->get_transform()->get_position();
        // Points from the attacker to this character: struck from (0, 0, 0) while standing at (3,
        // 0, 4), it is pushed along (0.6, 0, 0.8). Afterwards it is turned to face the place the
        // hit came from.
        const Vector3 direction = (get_transform()->get_position() - from).get_normalized();
        KnockBack(info->get_KnockBackWeight() * KnockBackPowerScale, direction, true);
        LookAt(from);
    }
}

void Character::RaiseFinishStatusEffect() {
    if (OnFinishStatusEffect) OnFinishStatusEffect->Invoke();
}

void Character::OnSuccessCollision(AttackAction* attackAction, MapObject* collision) {
    Base::OnSuccessCollision(attackAction, collision);
    Hooks::OnAiSuccessCollision(this, collision);
}

// The limits are applied after the base update, so a step over the edge made there is corrected in
// the same update.
void Character::Update() {
    Base::Update();
    ClampToMapLimits();
}

void Character::ClampToMapLimits() {
    TeamBattleCoreController* controller = Controller();
    // Ex skills and cut-ins may carry a character past the limits; the first update after them
    // brings it back.
    if (get_CurrentAttackType() == AttackType::ExSkill) return;
    if (controller != nullptr && controller->get_IsExSkillCutIn()) return;
    Map::Map* map = controller != nullptr ? controller->get_FieldMap() : nullptr;
    if (map == nullptr) return;
    const float r = capsuleCollider ? capsuleCollider->get_radius() : 0.0f;
    Vector3 p = get_transform()->get_position();
    const Vector3 before = p;
    // On x the left limit is the upper bound and the right one the lower; on z the back limit is
    // the upper and the forward one the lower. A character is moved only when its whole radius is
    // past the line, and then its centre is set on it: with a left limit of 10 and a radius of
    // 0.5, x = 10.4 stays and x = 10.6 becomes 10.
    if (p.x - r > map->get_LeftLimit()) p.x = map->get_LeftLimit();
    if (p.x + r < map->get_RightLimit()) p.x = map->get_RightLimit();
    if (p.z + r < map->get_ForwardLimit()) p.z = map->get_ForwardLimit();
    if (p.z - r > map->get_BackLimit()) p.z = map->get_BackLimit();
    if (!(p == before)) get_transform()->set_position(p);
}

void Character::ShowMeshRenderer() {
    if (footCircle) footCircle->Show();
    Base::ShowMeshRenderer();
}

void Character::HideMeshRenderer() {
    if (footCircle) footCircle->Hide();
    Base::HideMeshRenderer();
}

void Character::OnSound(AnimationEvent* e) {
    // The state machine gets the event first, so it also hears sounds that are not played because
    // the event cannot be decoded or because only leaders may be heard.
    stateMachine->OnSound(e);
    Common::SoundEventInfo* info = Common::AnimationEventUtility::DecodeSoundEvent(e);
    if (info == nullptr) return;
    TeamBattleCoreController* controller = Controller();
    if (controller != nullptr && controller->get_ForcePlayCharacterSoundOnlyLeader() && !isLeader) return;
    PlaySound(info);
}

// Ends the cut-in while the skill itself goes on: view and foot circle return, but the layer stays
// playable until completion. The character turns again because its target may have moved in the
// meantime.
void Character::OnExPreActionFinished(AnimationEvent* e) {
    Base::OnExPreActionFinished(e);
    ChangeMainCameraEnabled(true);
    ChangeUiCameraEnable(true);
    BroadcastExSkillCutInEnd();
    if (footCircle) footCircle->Show();
    LookAtTarget();
}

void Character::DeadHp(int32_t current, int32_t max) {
    Base::DeadHp(current, max);
    Hooks::OnAiDead(this);
    SetInvincible(true);
    // The foot circle goes at once, while the body stays for the delay.
    Disappear(DisappearDelay);
}

void Character::Disappear(float delay) {
    if (IsDisappear) {
        MorvaOps::MorvaAsync::InvokeAfterDelay::Call(
            delay, Act([self = this] {
                // The character may have been destroyed during the wait, for instance with its
                // scene, so it is tested before its transform is touched.
                if (!managed::IsAlive(self)) return;
                auto* effect = I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(DisappearEffectPath));
                if (effect != nullptr) {
                    // The effect takes the position the body has now, not the one where it died.
                    // It is loaded without a parent, unlike the foot circle, so switching the
                    // character off does not hide it.
                    effect->get_transform()->set_position(self->get_transform()->get_position());
                    MorvaOps::MorvaAsync::InvokeAfterDelay::Call(1.0f, Act([effect] {
                                                                     if (managed::IsAlive(effect))
                                                                         MorvaEngine::Object::Destroy(effect);
                                                                 }));
                }
                // Switched off, not destroyed: the character remains in its team's list, where its
                // death and its HP are still asked for.
                self->get_gameObject()->SetActive(false);
            }));
    }
    if (footCircle) footCircle->Hide();
}

void Character::BroadcastExSkillCutInStart() {
    if (TeamBattleCoreController* controller = Controller()) controller->BroadcastSkillCutInStart(this);
}

void Character::BroadcastExSkillCutInEnd() {
    if (TeamBattleCoreController* controller = Controller()) controller->BroadcastSkillCutInEnd(this);
}

void Character::ChangeMainCameraEnabled(bool on) {
    TeamBattleCoreController* controller = Controller();
    if (controller != nullptr && controller->get_MainCamera() != nullptr) controller->get_MainCamera()->SetActive(on);
}

void Character::ChangeUiCameraEnable(bool on) {
    if (MorvaEngine::Camera* camera = Hooks::UiCamera()) camera->get_gameObject()->SetActive(on);
}

void Character::add_OnCollidedAttack(CollidedAttackEvent* handler) {
    OnCollidedAttack = managed::Combine(OnCollidedAttack.Get(), handler);
}
void Character::add_OnStartStatusEffect(StatusEffectEvent* handler) {
    OnStartStatusEffect = managed::Combine(OnStartStatusEffect.Get(), handler);
}
void Character::add_OnFinishStatusEffect(System::Action* handler) {
    OnFinishStatusEffect = managed::Combine(OnFinishStatusEffect.Get(), handler);
}
void Character::add_OnDead(DeadHandler* handler) { OnDead = managed::Combine(OnDead.Get(), handler); }

// ---- foot circle ----

CharacterCircle* CharacterCircle::Create(Character* character, bool isMine) {
    // Each failure throws, so SetUp either gets a usable circle or is broken off. A prefab without
    // the CharacterCircle component counts as a failure just like a missing one.
    if (character == nullptr) {
        managed::ThrowNew<System::ArgumentNullException>("親となるキャラクタークラスを指定してください");
    }
    auto* go = I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(PrefabPath), character->get_transform());
    if (go == nullptr) {
        managed::ThrowNew<MorvaEngine::MorvaException>("プレハブがロードできませんでした。パスの確認をしてください");
    }
    auto* circle = go->GetComponent<CharacterCircle>();
    if (circle == nullptr) {
        managed::ThrowNew<MorvaEngine::MorvaException>("プレハブがロードできませんでした。パスの確認をしてください");
    }
    // Blue marks the player's side and red the opponents.
    circle->set_Color(isMine ? MorvaEngine::Color{0, 0, 1, 1} : MorvaEngine::Color{1, 0, 0, 1});
    Transform* t = circle->get_transform();
    t->set_localPosition(Vector3{0, 0.01f, 0});
    t->set_localScale(Vector3{1, 1, 1} * Scaling);
    return circle;
}

void CharacterCircle::Awake() {
    if (renderer) material = renderer->get_material();
}

void CharacterCircle::Update() {
    Transform* t = get_transform();
    const Vector3 euler = t->get_localEulerAngles();
    // The tilt of 90 degrees is written anew each time, so only the turn about y builds up. The
    // step is per update, not per second: with a velocity of 1, sixty updates turn the circle by
    // 60 degrees.
    t->set_localEulerAngles(Vector3{90, euler.y + VelocityRotationY, 0});
}

void CharacterCircle::Show() { get_gameObject()->SetActive(true); }
void CharacterCircle::Hide() { get_gameObject()->SetActive(false); }

void CharacterCircle::set_Color(MorvaEngine::Color value) {
    color = value;
    // The colour may be set before Awake has fetched the material, so it is fetched here when
    // needed.
    if (!material && renderer) material = renderer->get_material();
    if (material) material->SetColor(MORVA_LITERAL("_Color"), value);
}

// ---- factory ----

Character* CharacterFactory::Create(Model::TeamBattleCharacterModel* model, Team* team, bool isMine, bool isLeader,
                                    BattleTactics tactics) {
    // A missing character model, master or resource id all end in a null setting, so one test
    // below covers them.
    Model::CharacterModel* characterModel = model->get_Character();
    Vantor::Model::Orvels::MCharacter* master = characterModel != nullptr ? characterModel->get_Master() : nullptr;
    String* resourceId = master != nullptr ? master->get_Resource3DId() : nullptr;
    auto* setting = resourceId != nullptr ? Common::AnimationEventUtility::LoadMotionSetting(resourceId) : nullptr;
    // A fighter whose model has no motion setting cannot be made; the team goes on without it.
    if (setting == nullptr) {
        MorvaEngine::Debug::LogError(String::New(
            "team battle: no motion setting for character " + std::to_string(model->MCharacterId) + " (model \"" +
            (resourceId != nullptr ? resourceId->ToUTF8() : std::string()) + "\"); it is left out"));
        return nullptr;
    }
    GameObject* go = Common::Character::CharacterUtility::InstantiateGameObject(setting, team->get_transform());
    if (go == nullptr) return nullptr;
    auto* character = go->AddComponent<Character>();
    // Called right after the component is added, because until then it has no team, side or
    // status. TeamFactory attaches its death handler only to the finished character.
    character->SetUp(setting, model, team, isMine, isLeader, tactics);
    return character;
}

MORVA_BIND(Character) {
    MORVA_FIELD(model);
    MORVA_FIELD(tactics);
    MORVA_FIELD(isMine);
    MORVA_FIELD(isLeader);
    MORVA_FIELD(footCircle);
    MORVA_FIELD(ownTeam);
    MORVA_FIELD(OnCollidedAttack);
    MORVA_FIELD(OnStartStatusEffect);
    MORVA_FIELD(OnFinishStatusEffect);
    MORVA_FIELD(IsDisappear);
    MORVA_FIELD(Target);
    // Dash, SetUp and StartExSkill share their names with base methods that take other arguments,
    // so the signature says which one is registered.
    MORVA_OVERLOAD(Dash, (bool(Vector3, bool, System::Action*)), managed::kVirtualMethod);
    MORVA_OVERLOAD(SetUp, (void(MotionSetting*, Model::TeamBattleCharacterModel*, Team*, bool, bool, BattleTactics)));
    MORVA_METHOD(StartBattle);
    MORVA_METHOD(EndBattle);
    MORVA_OVERLOAD(StartExSkill, (bool(System::Action*, System::Action*)));
    MORVA_METHOD(OnClickThumnail);
    MORVA_METHOD(LookAtTarget);
    MORVA_METHOD(Disappear);
    MORVA_METHOD(BroadcastExSkillCutInStart);
    MORVA_METHOD(BroadcastExSkillCutInEnd);
    MORVA_METHOD(ChangeMainCameraEnabled);
    MORVA_METHOD(ChangeUiCameraEnable);
    MORVA_GETTER(Model);
    MORVA_GETTER(Tactics);
    MORVA_GETTER(IsMine);
    MORVA_GETTER(IsLeader);
    MORVA_GETTER(OwnTeam);
    MORVA_PROPERTY(Target);
    MORVA_PROPERTY(IsDisappear);
}

MORVA_BIND(CharacterCircle) {
    MORVA_FIELD(renderer);
    MORVA_FIELD(material);
    MORVA_FIELD(color);
    MORVA_FIELD(VelocityRotationY);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_PROPERTY(Color);
}

MORVA_BIND(CharacterFactory) { MORVA_METHOD(Create); }

}  // namespace Vantor::Games::TeamBattleCore::Character
