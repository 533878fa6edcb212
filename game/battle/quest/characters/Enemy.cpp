/*
 * Drives one quest enemy as a state machine. Each update refreshes the target and cool-downs, may
 * pick an attack, then runs the current mode's routine; the fixed update turns the velocity that
 * routine chose into body motion and tests melee hits. Routines change mode through
 * set_ActionMode, which restarts the mode's clock and arms a first-frame flag, and they take
 * distances and directions from the brain. InitSetFromEnemyModel must run before Initialize, since
 * the gauge and the attack list are built from the status and row it stores. Hits arrive in
 * GetDamage and end in a guard, a stagger, an armoured push or death.
 */
#include "game/battle/quest/characters/Enemy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/common/ResourceLoader.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/ComboUI.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/AttackSoundManager.h"
#include "game/battle/quest/BattleEffects.h"
#include "game/battle/quest/DropContents.h"
#include "game/battle/quest/ElementCompatibilityUI.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/AstarAI.h"
#include "game/battle/quest/characters/BossAi.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/model/CharacterElementType.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringBuilder.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Games::QuestBattle::Characters {
namespace {
using MorvaEngine::Quaternion;
using MorvaEngine::Random;
using MorvaEngine::Time;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::GameConstant;
using Vantor::Model::Orvels::AttackRangeType;
using Vantor::Model::Orvels::MAttackCollision;
using Vantor::Model::Orvels::MEnemy;
using Vantor::Model::Orvels::ShapeType;
using Mode = Enemy::EnemyActionBaseMode;
using ButtonType = Battle::AttackButtonType;

String* EnemyText(const std::string& text) { return String::New(text); }
String* EnemyNumber(float value) {
    auto* text = managed::New<System::Text::StringBuilder>();
    text->Append(value);
    return text->ToString();
}
// Gives an empty string for a null object or a null name, so the log lines can concatenate the
// result without a test.
String* EnemyObjectName(MorvaEngine::Object* object) {
    String* name = object == nullptr ? nullptr : object->get_name();
    return name == nullptr ? String::Empty() : name;
}
// The hash covers the layer as well as the state, "Attack" being hashed as "Base Layer.Attack",
// because it is compared with the name hash of the animator's current state. A state on another
// layer would not match.
int32_t EnemyHash(const char* state) {
    return MorvaEngine::Animator::StringToHash(EnemyText(std::string("Base Layer.") + state));
}
// Drops the height without normalizing again, so the result of a sloped unit vector is shorter
// than 1.
Vector3 EnemyFlat(Vector3 v) { return Vector3{v.x, 0, v.z}; }
// An exact comparison, used to skip vectors that have no direction before they reach LookRotation
// or Normalize.
bool EnemyIsZero(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
Menus::Quest::QuestRecords* EnemyRecords() { return Menus::Quest::QuestRecords::get_Instance(); }

// Shared by all enemies. While it is null, get_targetPlayer asks the party manager instead.
managed::StaticRoot<Playable> s_controlled{managed::StaticImage::Game};
managed::StaticRoot<Enemy::PlayableList> s_targets{managed::StaticImage::Game};

// Every reader of a hit's detail (the damage number, the hit effects, the records) is done with it before the hit
// returns and keeps none of it, so the enemies' hits are written into one kept detail instead of a new one each
// (an allocation was a third of a hit's formula). A hit that lands while another is still being applied (from one
// of its callbacks) is given a detail of its own.
managed::StaticRoot<Utils::DamageInfoDetail> s_hitDetail{managed::StaticImage::Game};
// How many HitDetail objects exist now, not a running total: 0 between hits, 2 when a hit's
// callback lands another hit.
int32_t s_hitsBeingApplied = 0;

// Scope guard around one hit's detail. Its lifetime marks the time the kept detail is in use, so
// it has to outlive the last read through the detail pointer.
struct HitDetail {
    Utils::DamageInfoDetail* detail;
    HitDetail() {
        // The old value decides: the outermost hit sees 0 and takes the kept detail, a nested one
        // sees 1 or more and allocates. The count goes up in both cases, matching the destructor.
        if (s_hitsBeingApplied++ != 0) {
            detail = managed::New<Utils::DamageInfoDetail>();
            return;
        }
        // Made on the first hit and reused from then on, so it still holds the previous hit's
        // values when it is handed out.
        if (s_hitDetail.Get() == nullptr) s_hitDetail = managed::New<Utils::DamageInfoDetail>();
        detail = s_hitDetail.Get();
    }
    ~HitDetail() { --s_hitsBeingApplied; }
    // A copy would run the destructor a second time and bring the count below the real depth, so
    // copying is disabled.
    HitDetail(const HitDetail&) = delete;
    HitDetail& operator=(const HitDetail&) = delete;
};
}  // namespace

// Hashes the state names once, so the checks made during updates and hits compare integers instead
// of strings.
Enemy::Enemy() {
    stateAttack = EnemyHash("Attack");
    stateImpulseDamage = EnemyHash("ImpulseDamage");
    stateLaying_L = EnemyHash("Laying_L");
    stateGetUp = EnemyHash("GetUp");
    stateDead_L = EnemyHash("Dead_L");
    stateAttack1Ready = EnemyHash("Attack1Ready");
    stateAttack1ReadyLoop = EnemyHash("Attack1ReadyLoop");
    stateAttack2Ready = EnemyHash("Attack2Ready");
    stateAttack2ReadyLoop = EnemyHash("Attack2ReadyLoop");
    stateAttack3Ready = EnemyHash("Attack3Ready");
    stateAttack3ReadyLoop = EnemyHash("Attack3ReadyLoop");
    stateGuard = EnemyHash("Guard");
    stateBackStep = EnemyHash("BackStep");
    gaugePrefabPath = MORVA_LITERAL(DefaultGaugePrefabPath);
    gaugeLabel = String::Empty();
}

// Overrides the party manager for every enemy at once. Each argument works separately: passing
// null for one brings back the manager's answer for that one only.
void Enemy::SetPlayableTargets(Playable* controlled, PlayableList* targets) {
    s_controlled = controlled;
    s_targets = targets;
}
// The alive check comes after both sources, so callers only have to test the result for null.
Playable* Enemy::get_targetPlayer() {
    Playable* target = s_controlled.Get();
    if (target == nullptr) {
        if (Managers::PlayablesManager* party = Managers::PlayablesManager::get_Instance())
            target = party->get_Playable();
    }
    return managed::IsAlive(target) ? target : nullptr;
}
CharaBase::Transform* Enemy::get_targetPlayableTransform() {
    Playable* target = get_targetPlayer();
    return target != nullptr ? target->get_transform() : nullptr;
}
// May return null, and the entries are not filtered here; CheckCollisionRoutine tests each one for
// being alive.
Enemy::PlayableList* Enemy::GetPlayableTargetsList() {
    if (PlayableList* targets = s_targets.Get()) return targets;
    Managers::PlayablesManager* party = Managers::PlayablesManager::get_Instance();
    return party != nullptr ? party->GetPlayableTargetsList() : nullptr;
}

// Asks the name list of the motion setting, not the animator. Without a setting the answer is
// false for every name, which sends callers to their fallbacks, such as going to Beat without a
// Ready stage.
bool Enemy::HasState(String* state) const {
    if (!_setting || state == nullptr) return false;
    auto* names = _setting->get_StateNames();
    return names != nullptr && names->Contains(state);
}

// normalizedTime is a fraction of the clip, so 0.2 starts a fifth of the way in. Without an
// animator nothing happens, and the callers carry on with their timers.
void Enemy::PlayState(String* state, float normalizedTime) {
    if (animator) animator->Play(state, -1, normalizedTime);
}

// Keeps the enemy's own flag and the path follower's in step. The flag is stored even when the
// object has no follower.
void Enemy::SetAiActive(bool active) {
    aiActive = active;
    if (ai) ai->IsActive = active;
}

// An enemy whose status has not been built yet counts as an ordinary one.
bool Enemy::get_IsBoeeTypeEnemy() const { return CharacterStatus && CharacterStatus->IsBoss; }

// ---- Set-up.

void Enemy::InitSetFromEnemyModel(MEnemy* row) {
    // A row is required. SetEnemyStatus and GetCharacterElementType read it later, so a null is
    // reported here at once.
    if (row == nullptr) managed::ThrowNullReference();
    Debug::LogWarning(String::Concat(
        String::Concat(EnemyText("Init EnemyParam : " + std::to_string(row->get_Id()) + "("), row->get_Resource3DId()),
        String::Concat(MORVA_LITERAL("):"), EnemyObjectName(get_gameObject()))));
    // Has to be stored before SetEnemyStatus, which takes its values from this field and not from
    // a parameter.
    enemyInfo = row;
    SetEnemyStatus();
    collisionSize = float(row->get_CollisionSize());
    // Built after the status and the size. Until this runs brain is null, and the parts that can
    // be reached earlier test for that.
    brain = managed::New<EnemyBrain>(this, collisionSize);
}

// Builds a fresh status from the row and its level, so a second call replaces the old one and puts
// HP back to the maximum.
void Enemy::SetEnemyStatus() {
    MEnemy* row = enemyInfo;
    auto* status = managed::New<UI::CharacterStatus>();
    using Utils::GameCalculation;
    const int32_t level = row->get_Level();
    status->CharaType = Battle::CharacterType::Enemy;
    status->Name = MORVA_LITERAL("ENEMY");
    const int32_t hp = GameCalculation::GetMinMaxValue(row->get_InitHp(), row->get_MaxHp(), level);
    status->set_HPMax(hp);
    status->set_HP(hp);
    status->Attack = GameCalculation::GetMinMaxValue(row->get_InitAtk(), row->get_MaxAtk(), level);
    status->Defence = GameCalculation::GetMinMaxValue(row->get_InitDef(), row->get_MaxDef(), level);
    status->Critical = GameCalculation::GetMinMaxValue(row->get_InitCrt(), row->get_MaxCrt(), level);
    status->Magnification = row->get_AttackMagnification1();
    status->set_Level(level);
    status->set_CharacterElementType(row->get_CharacterElementType());
    // The row holds hundredths: a MovementSpeed of 300 becomes a speed of 3.
    aiSpeed = float(row->get_MovementSpeed()) * 0.01f;
    // The follower is only known once Awake has run, so it may still be missing here.
    if (ai) ai->Speed = aiSpeed;
    // Faster enemies decide more often: speed 3 gives 3 / 3 = 1 second, speed 1.5 gives 2 seconds.
    // A speed of 0 gives 0 instead of a division by zero.
    status->ActInterval = aiSpeed > 0 ? 3.0f / aiSpeed : 0.0f;
    // The row holds milliseconds and the timers run in seconds, so 2500 becomes 2.5.
    status->AtkCoolTime = float(row->get_NextAttackTime()) * 0.001f;
    status->AtkCoolTimeBlur = float(row->get_NextAttackTimeBlur()) * 0.001f;
    CharacterStatus = status;
    stunnedTimeNormal = 2.0f;
    stunnedTimeStrong = 4.0f;
    impactVelocityRatio = 1.0f;
    delayBeforeTwinkle = 1.5f;
    CoinsAmount = row->get_CoinOnStage();
    // Read again in DyingStart, where it chooses between the two ways of removing the body.
    isDuz = row->get_IsModelSpeciesYul();
}

// Swaps the main texture at once when it is already cached, otherwise asks for the bundle and
// swaps it in the callback. An empty variation keeps the model's own texture.
void Enemy::SetupTextureVariation(String* modelId, String* variation) {
    if (String::IsNullOrEmpty(variation)) return;
    String* path = Common::ResourceLoader::GetEnemyTextureVariationPath(modelId, variation);
    auto* cached = Vantor::Common::AssetBundleLoader::Load<MorvaEngine::Texture2D>(path, Pellings::CategoryEnum(3),
                                                                                   Pellings::LifeTimeEnum(4));
    if (cached != nullptr) {
        MeshRenderer->get_material()->SetTexture(MORVA_LITERAL("_MainTex"), cached);
        Debug::Log(String::Concat(MORVA_LITERAL("（キャッシュ済み）テクスチャの置き換えに成功。 "), path));
        return;
    }
    Debug::LogWarning(
        String::Concat(MORVA_LITERAL("事前ロードにミスってるのかキャッシュが無いので、改めてロード："), path));
    Enemy* self = this;
    // The callback ignores both of its arguments: whether the texture can be used is decided by
    // the load in ReplaceVariationTexture. The path is captured because that load needs it again.
    Vantor::Common::AssetBundleLoader::CacheAssetBundle<MorvaEngine::Texture2D>(
        path, Pellings::LifeTimeEnum::OnLevelChange,
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
            [self, path](String*, bool) { self->ReplaceVariationTexture(path); }));
}

void Enemy::ReplaceVariationTexture(String* path) {
    auto* texture = Vantor::Common::AssetBundleLoader::Load<MorvaEngine::Texture2D>(
        path, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::OnLevelChange);
    // A failed load leaves the current texture in place, so the enemy stays visible with its
    // default look.
    if (texture == nullptr) {
        Debug::LogError(String::Concat(MORVA_LITERAL("テクスチャの置き換えに失敗。 （置き換えません）"), path));
        return;
    }
    MeshRenderer->get_material()->SetTexture(MORVA_LITERAL("_MainTex"), texture);
    Debug::Log(String::Concat(MORVA_LITERAL("テクスチャの置き換えに成功。 "), path));
}

// The value is stored whatever its type. A null type makes no drop, and neither does a type other
// than the two compared below.
void Enemy::set_PreEnemyDroppedContents(Vantor::Model::PreEnemyDroppedContents value) {
    preEnemyDroppedContents = value;
    if (value.ContentType == nullptr) return;
    if (value.ContentType->EqualsText(u"item")) {
        DropItem = managed::New<Battle::DropItem>(value.ContentId);
        DropItem->set_Amount(value.Amount);
    } else if (value.ContentType->EqualsText(u"character")) {
        DropCharacter = managed::New<Battle::DropCharacter>(value.ContentId);
    }
}

// There is no type to branch on here, so every call makes a new drop from the Id.
void Enemy::set_PreDroppedSoulpieces(Vantor::Model::PreDroppedSoulpieces value) {
    preDroppedSoulpieces = value;
    DropSoulpiece = managed::New<Battle::DropSoulpiece>(value.Id);
}

// Needs the row and the status in place. The brain should exist too, because SetEnemyAttackInfo
// reads its heavy-blow setting.
void Enemy::Initialize() {
    StartEnemyBossCommon();
    SetEnemyAttackInfo();
    // A random first interval of up to half a second, so enemies set up together do not all change
    // mode in the same frame.
    actionIntervalTimeLeft = Random::Range(0.0f, 0.5f);
}

void Enemy::StartEnemyBossCommon() {
    SetGaugeUI();
    BaseCommonSetup();
    damageBodyFlashColor = MorvaEngine::Color{1, 1, 1, 1};
}

// Without a HUD or a status no gauge is made and gaugeUI is left alone, which is why DyingStart
// tests it before hiding it.
void Enemy::SetGaugeUI() {
    UI::UIController* hud = UI::UIController::get_Instance();
    if (hud == nullptr || !CharacterStatus) return;  // no battle HUD: no gauge
    gaugesContainer = get_IsBoeeTypeEnemy() ? hud->get_BossesGaugeContainer() : hud->get_BaseGaugeContainer();
    gaugeUI =
        UI::GaugeUI::CreateGaugeUI(gaugePrefabPath, gaugesContainer.Get(), get_transform(), CharacterStatus.Get());
    if (!String::IsNullOrEmpty(gaugeLabel)) gaugeUI->set_NameLabel(gaugeLabel);
    // The listeners of a boss's status are called once by hand, so they get the starting values
    // without waiting for a first change.
    if (get_IsBoeeTypeEnemy() && CharacterStatus->OnUpdated != nullptr)
        CharacterStatus->OnUpdated->Invoke(CharacterStatus.Get());
}

// Opens the gate in StayRoutine: until this flag is set the enemy neither turns to its target nor
// leaves Stay. Bosses set the flag but play no spawn sound here.
void Enemy::ShiftToHasFoundTarget() {
    IsHasFoundTarget = true;
    if (!get_IsBoeeTypeEnemy() && enemyInfo != nullptr) {
        if (auto* sounds = Vantor::Common::SoundManager::get_Instance())
            sounds->PlaySeSpawn(enemyInfo->get_Resource3DId(), get_gameObject());
    }
}

// ---- Engine messages.

void Enemy::Awake() { ai = GetComponent<EnemyAI>(); }

void Enemy::Start() {
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) body->set_mass(5);
    // An enemy of the hiding kind starts out hidden and without smoke; the smoke is kept for
    // hiding during the fight.
    if (brain != nullptr && brain->IsHiddingNinjaType) HiddingStart(false);
    // Turning follows the walking speed, so this needs the aiSpeed that SetEnemyStatus worked out.
    turningSpeed = aiSpeed;
    // FixedUpdate does nothing until this is set, so no velocity is written to the body before the
    // set-up above is complete.
    isCompleteStart = true;
}

// Throws without a row. GetDamage calls it for every accepted hit, so an enemy must be initialised
// before it can be hit.
Vantor::Common::CharacterElementType Enemy::GetCharacterElementType() {
    if (enemyInfo == nullptr) managed::ThrowNullReference();
    return enemyInfo->get_CharacterElementType();
}

void Enemy::Update() {
    // Physics puts a resting body to sleep; waking it every frame keeps it taking part in the
    // simulation.
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) body->WakeUp();
    Playable* target = get_targetPlayer();
    // Comes before the mode routines, because they steer and choose by the distance and direction
    // worked out here.
    if (brain != nullptr) brain->UpdateTarget(target);
    if (target != nullptr && ai) ai->Target = target->get_transform();
    // Happens once in the enemy's life, when the target first comes near enough. Rolling the
    // cool-down at that moment makes the first attack wait like the later ones.
    if (brain != nullptr && !isOnsideInto && brain->DistanceState != KeepDistanceState::OUTSIDE) {
        isOnsideInto = true;
        UpdateBeatCoolTime();
    }
    NururiControl();
    BodyFlashColorRoutine();
    const float dt = Time::get_deltaTime();
    // Both timers stop at 0 instead of going negative, so "ready" is simply a value of 0.
    actionIntervalTimeLeft = std::clamp(actionIntervalTimeLeft - dt, 0.0f, 9999.0f);
    beatActionCoolTime = std::clamp(beatActionCoolTime - dt, 0.0f, 9999.0f);
    // Attacks start only from the three idle or walking modes. The cool-down is not rolled again
    // here, so an attempt that finds no usable attack is repeated next frame. As this runs before
    // the switch, a new mode gets its first frame in this same update.
    if (beatActionCoolTime <= 0 && (_mode == Mode::Stay || _mode == Mode::Walk || _mode == Mode::Around))
        ActionShiftCheckToAttack();
    switch (_mode) {
        case Mode::Stay:
            StayRoutine();
            break;
        case Mode::Walk:
            WalkRoutine();
            break;
        case Mode::Around:
            AroundRoutine();
            break;
        case Mode::Ready:
            ReadyRoutine();
            break;
        case Mode::Beat:
            BeatRoutine();
            break;
        case Mode::Dash:
            DashRoutine();
            break;
        case Mode::Ex:
            ExRoutine();
            break;
        case Mode::Damage:
            DamageRoutine();
            break;
        case Mode::GetUp:
            GetUpRoutine();
            break;
        case Mode::Guard:
            GuardRoutine();
            break;
        case Mode::BackStep:
            BackStepRoutine();
            break;
        case Mode::Dead:
            DeadRoutine();
            break;
        case Mode::NoMove:
            NoMoveRoutine();
            break;
        default:
            Debug::LogError(String::Concat(MORVA_LITERAL("No mode..."), managed::Box(_mode)->ToString()));
            break;
    }
    // A freezing effect overrides whatever the routine above did. The stagger is restarted every
    // frame, which holds the pose at 0.2 of the clip and sets the stun back to 0.5 seconds, so
    // DamageRoutine can only finish once the effect has gone.
    UI::StateEffectSingle* effect = CharacterStatus ? CharacterStatus->StateEffect.Get() : nullptr;
    if (effect != nullptr && effect->get_IsAnimFreezeType() && !IsDead) {
        velocityMove = Vector3{};
        StartDamageAction(0.2f);
        // A frozen enemy can always be hit, even if a knock-down had made it untargetable just
        // before.
        IsTargetable = true;
    }
    // The rate was chosen by BeatRoutine for the range of the attack and applies only while that
    // mode lasts.
    BaseUpdate(_mode == Mode::Beat ? distanceReflectionRate : 1.0f);
    // Added last: a mode set before the switch sees 0 on its first run, while one set inside a
    // routine sees one frame's time.
    modeTimeCount += dt;
}

// Moves the body only here, on the physics step; the routines merely choose velocityMove.
void Enemy::FixedUpdate() {
    if (!isCompleteStart) return;
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>(); body != nullptr && !body->get_isKinematic()) {
        const float rate = CharacterStatus ? CharacterStatus->GetAnimationSpeedRate() : 1.0f;
        // The status effect's speed rate slows the enemy's own movement but not the push of a hit.
        // With rate 0.5, a move of 2 and a knock-back of 1 along the same axis, the body gets 2 *
        // 0.5 + 1 = 2.
        body->set_velocity(velocityMove * rate + velocityKnockback);
    }
    CheckCollisionRoutine();
    BaseFixedUpdate();
    if (brain != nullptr) brain->RefleshForFixedUpdate();
}

// ---- Modes.

void Enemy::set_ActionMode(EnemyActionBaseMode mode) {
    // Setting the mode it is already in does nothing: the clock runs on and the first-frame flag
    // stays down. Code that wants to replay a mode has to raise the flag itself, as the combo
    // does.
    if (mode == _mode) return;
    isCurrentModeFirstAction = true;
    modeTimeCount = 0;
    // Saved before _mode is overwritten; BeatRoutine uses it to see whether a Ready stage has
    // already aimed the enemy.
    beforeEnamyActionMode = _mode;
    _mode = mode;
}

// Reading the flag also clears it. A routine should ask once per run, since a second call in the
// same frame gets false.
bool Enemy::get_CheckIsCurrentModeFirst() {
    const bool first = isCurrentModeFirstAction;
    isCurrentModeFirstAction = false;
    return first;
}

// Half to one and a half times the interval: an ActInterval of 2 gives 1 to 3 seconds. Without a
// status it is 0, so the next check may change mode at once.
void Enemy::UpdateActionIntervalLeftTime() {
    const float interval = CharacterStatus ? CharacterStatus->ActInterval : 0.0f;
    actionIntervalTimeLeft = interval * Random::Range(0.5f, 1.5f);
}

// The blur is the full width of the spread: a time of 2 with a blur of 1 gives 1.5 to 2.5 seconds.
// If a wide blur gives a negative value, the clamp in Update brings it to 0.
void Enemy::UpdateBeatCoolTime() {
    const float time = CharacterStatus ? CharacterStatus->AtkCoolTime : 0.0f;
    const float blur = CharacterStatus ? CharacterStatus->AtkCoolTimeBlur : 0.0f;
    beatActionCoolTime = Random::Range(time - blur * 0.5f, time + blur * 0.5f);
}

// Chooses the next mode from the distance band, mainly once the action interval has run out. The
// moving routines call it every frame, and the attack routines when they are finished.
void Enemy::ActionModeShiftCheck() {
    if (brain == nullptr) return;
    const KeepDistanceState state = brain->DistanceState;
    const bool expired = actionIntervalTimeLeft <= 0;
    // Kept because set_ActionMode overwrites _mode, and the cool-down at the end depends on what
    // was left.
    const Mode left = _mode;
    Mode next = _mode;
    switch (state) {
        case KeepDistanceState::INSIDE:
            // An unexpired interval leaves the mode as it is. A finished attack therefore stays in
            // Beat and asks again every frame until the timer reaches 0.
            if (!expired) return;
            if (_mode == Mode::Around) {
                isCurrentModeFirstAction = true;  // a new leg; the mode's time runs on
                UpdateActionIntervalLeftTime();
                return;
            }
            next = Mode::Around;
            break;
        case KeepDistanceState::ONSIDE:
            // The one change that does not wait for the interval: a walking enemy that reaches its
            // distance stops at once. Otherwise Stay and Around take turns.
            if (_mode == Mode::Walk) {
                next = Mode::Stay;
            } else {
                if (!expired) return;
                next = _mode == Mode::Around ? Mode::Stay : Mode::Around;
            }
            break;
        case KeepDistanceState::OUTSIDE:
            if (!expired) return;
            // Already walking towards the target, so only the timer is renewed and the walk is not
            // restarted.
            if (_mode == Mode::Walk) {
                UpdateActionIntervalLeftTime();
                return;
            }
            next = Mode::Walk;
            break;
    }
    set_ActionMode(next);
    UpdateActionIntervalLeftTime();
    // Only leaving an attack rolls the attack cool-down again. Other changes let it run on, so
    // moving about does not put off the next attack.
    if (left == Mode::Beat || left == Mode::Ex) UpdateBeatCoolTime();
}

// Renews the interval even if the enemy was already in Stay, so it always stands for a full
// interval from this call.
void Enemy::ShiftToStayAction() {
    set_ActionMode(Mode::Stay);
    if (animator) SetAnimatorStateRunning(false);
    UpdateActionIntervalLeftTime();
}

void Enemy::StayRoutine() {
    SetAiActive(false);
    if (get_CheckIsCurrentModeFirst() && animator) SetAnimatorStateRunning(false);
    // Without an active target, or before ShiftToHasFoundTarget, the enemy keeps standing, since
    // this return skips the only way out of the routine.
    if (brain == nullptr || !brain->get_IsActiveTarget() || !IsHasFoundTarget) return;
    // The UFO kind takes a velocity from the brain even while staying, and turns at a fixed rate
    // instead of its walking one.
    if (brain->WalkingType == EnemyWalkingType::UFO) {
        velocityMove = brain->GetNextMoveToVelocity();
        SmoothTurning(brain->TargetDirect, 20);
    } else {
        SmoothTurning(brain->TargetDirect, turningSpeed);
    }
    ActionModeShiftCheck();
}

// Outside the outermost range it follows the path finder, nearer it steers by the brain's
// directions. The brain must exist, since it is used here without a test.
void Enemy::WalkRoutine() {
    Transform* self = get_transform();
    if (get_CheckIsCurrentModeFirst()) {
        if (animator) SetAnimatorStateRunning(true);
        brain->SetSideBlur(20);
        if (ai) ai->FindPathToTarget();
        // The search is repeated once a second while the path is followed, not every frame.
        findPathCoolTimeLeft = 1.0f;
    }
    if (brain->get_CanHiddingTime()) HiddingStart(true);
    if (brain->CurrentDistanceType == RangeRadiusType::Out) {
        SetAiActive(true);
        findPathCoolTimeLeft -= Time::get_deltaTime();
        if (findPathCoolTimeLeft <= 0) {
            if (ai) ai->FindPathToTarget();
            findPathCoolTimeLeft = 1.0f;
        }
        // Without a path follower on the object the enemy heads straight at its target.
        SmoothTurning(ai ? ai->MovingDirection : brain->TargetDirect, turningSpeed);
        // It moves along its own facing and not towards the waypoint, so the walk bends in a curve
        // while the turn catches up.
        velocityMove = self->get_forward() * aiSpeed;
    } else {
        SetAiActive(false);
        // With no time left, the first frame back outside the range searches again at once instead
        // of following an old path.
        findPathCoolTimeLeft = 0;
        switch (brain->WalkingType) {
            case EnemyWalkingType::NINJA: {
                // This direction is multiplied by the walking speed, while the UFO's value below
                // is used as a velocity as it stands.
                velocityMove = brain->GetNextMoveToVelocity() * aiSpeed;
                SmoothTurning(velocityMove, turningSpeed);
                break;
            }
            case EnemyWalkingType::UFO:
                velocityMove = brain->GetNextMoveToVelocity();
                SmoothTurning(brain->TargetDirect, turningSpeed);
                break;
            default:
                velocityMove = self->get_forward() * aiSpeed;
                SmoothTurning(brain->GetTargetDirectSideBlur(), turningSpeed);
                break;
        }
    }
    ActionModeShiftCheck();
}

// Wanders near the target in legs. The INSIDE case of ActionModeShiftCheck raises the first-frame
// flag again, so every new leg draws its direction anew.
void Enemy::AroundRoutine() {
    Transform* self = get_transform();
    if (get_CheckIsCurrentModeFirst()) {
        if (brain->IsSideMove) {
            brain->UpdateSideMoveDirection();
            PlayState(MORVA_LITERAL("SideWalk"), 0.2f);
        } else if (animator) {
            SetAnimatorStateRunning(true);
        }
        SetAiActive(false);
        urouroDirection = Random::Range(0.0f, 1.0f) < 0.5f ? 60.0f : -60.0f;
        // The heading lies 60 degrees to one side of the target and stays fixed for the leg. Since
        // cos 60 is 0.5, only about half of each step closes the distance at first, and the enemy
        // circles instead of charging.
        urouroVec = Quaternion::AngleAxis(urouroDirection, Vector3{0, 1, 0}) * brain->TargetDirect;
    }
    if (brain->WalkingType == EnemyWalkingType::UFO) {
        velocityMove = brain->GetNextMoveToVelocity();
        SmoothTurning(brain->TargetDirect, 20);
    } else if (brain->IsSideMove) {
        SmoothTurning(brain->TargetDirect, 3 * turningSpeed);
        // Steps along its facing as turned by SideMoveDir, at half speed, while the faster turn
        // above keeps it looking at the target.
        velocityMove = (brain->SideMoveDir * self->get_forward()) * (aiSpeed * 0.5f);
    } else {
        SmoothTurning(urouroVec, turningSpeed);
        velocityMove = self->get_forward() * aiSpeed;
    }
    ActionModeShiftCheck();
}

// Also called directly by StopEnemy, so the stop takes hold in that frame without waiting for the
// next update.
void Enemy::NoMoveRoutine() {
    SetAiActive(false);
    ClearAttackHitState();
    if (animator) SetAnimatorStateRunning(false);
}

// Does nothing once the enemy is dead, as it would pull it out of Dead mode. DyingStart therefore
// calls it before setting IsDead.
void Enemy::StopEnemy() {
    if (IsDead) return;
    set_ActionMode(Mode::NoMove);
    IsStunned = false;
    BackFromEvade();
    NoMoveRoutine();
    HiddingRelease(false);
}

// Undoes StopEnemy for a living enemy and makes it targetable again, whatever state it was in when
// it was stopped.
void Enemy::UnStopEnemy() {
    if (IsDead) return;
    IsTargetable = true;
    set_ActionMode(Mode::Stay);
    if (animator) SetAnimatorStateRunning(false);
}

// ---- Movement.

void Enemy::SmoothTurning(Vector3 direction, float rate) {
    // A zero direction has no rotation to look along, so the present facing is kept.
    if (EnemyIsZero(direction)) return;
    Transform* self = get_transform();
    // Covers a share of the remaining angle each frame, so the turn slows down as it closes in: at
    // rate 10 and a frame of 0.02 seconds it is 0.2, a fifth of what is left.
    self->set_rotation(
        Quaternion::Lerp(self->get_rotation(), Quaternion::LookRotation(direction), Time::get_deltaTime() * rate));
}

// Turns at a steady speed, unlike SmoothTurning: at most 4 radians a second, which is 0.08 radians
// or about 4.6 degrees in a frame of 0.02 seconds.
void Enemy::LookAtPointLinear(Vector3 point) {
    Transform* self = get_transform();
    const Vector3 to = point - self->get_position();
    if (EnemyIsZero(to)) return;
    const Vector3 forward = Vector3::RotateTowards(self->get_forward(), to, Time::get_deltaTime() * 4, 0);
    // A facing that points straight up or down has no heading, so nothing is changed.
    if (EnemyIsZero(EnemyFlat(forward))) return;
    self->set_rotation(Quaternion::LookRotation(forward));
    // Keeps only the turn about the vertical axis, so a target standing higher or lower does not
    // tilt the enemy.
    self->set_eulerAngles(Vector3{0, self->get_eulerAngles().y, 0});
}

void Enemy::LookAtTargetRoutine(Transform* target) {
    if (target != nullptr) LookAtPointLinear(target->get_position());
}

// Uses the transform itself to work out the angle: it is turned fully to the point, the heading is
// read, and the blend from the old heading then replaces it within the same call.
void Enemy::LookAtPointSmoothly(Vector3 point) {
    Transform* self = get_transform();
    const float before = self->get_eulerAngles().y;
    self->LookAt(point);
    targetDirectionRotation = Vector3{0, self->get_eulerAngles().y, 0};
    self->set_eulerAngles(Vector3::Slerp(Vector3{0, before, 0}, targetDirectionRotation, Time::get_deltaTime() * 6));
}

// Signed angle in degrees in the enemy's own space: 0 straight ahead, 45 for a target as far to
// the side as ahead, 180 behind. Height does not count. Callers compare the absolute value, and
// the target must not be null.
float Enemy::GetAngleFromTarget(Transform* target) {
    const Vector3 local = get_transform()->InverseTransformPoint(target->get_position());
    return std::atan2(local.x, local.z) * 57.29578f;
}

void Enemy::NururiControl() {
    if (IsDead) return;
    NururiControl(Managers::EnemiesManager::GetEnemies());
}

// Pushes this enemy out of the others it overlaps. Only its own position changes; each of the
// others makes its own move in its own update.
void Enemy::NururiControl(EnemyList* enemies) {
    if (IsDead || enemies == nullptr) return;
    // Share of the push by mode: full while walking, half in modes such as Ready or Beat, and none
    // while standing or using the skill. A staggered enemy leaves at once, so the knock-back alone
    // moves it.
    float factor = 0.5f;
    switch (_mode) {
        case Mode::Walk:
        case Mode::Around:
        case Mode::BackStep:
            factor = 1.0f;
            break;
        case Mode::Stay:
        case Mode::NoMove:
        case Mode::Ex:
            factor = 0;
            break;
        case Mode::Damage:
            return;
        default:
            break;
    }
    Transform* self = get_transform();
    // The own position is read once and again only after each push: a world read walks the hierarchy, and the
    // loop compared every other enemy against a re-read that could not have changed.
    Vector3 position = self->get_position();
    for (int32_t i = 0; i < enemies->Count(); ++i) {
        Enemy* other = (*enemies)[i];
        if (!managed::IsAlive(other) || !other->get_gameObject()->get_activeInHierarchy() || other->IsDead) continue;
        Vector3 d = position - other->get_transform()->get_position();
        // Two enemies of size 1 at a distance of 1.5 overlap by 0.5. The distance includes height,
        // although the push is horizontal.
        const float overlap = collisionSize + other->collisionSize - d.get_magnitude();
        if (overlap <= 0) continue;
        d.y = 0;
        // This also skips the enemy itself when it is in the list, since its distance to itself is
        // zero and could not be normalized.
        if (EnemyIsZero(d)) continue;
        // A gentle push spread over many frames: an overlap of 0.5 with factor 1 and a frame of
        // 0.02 seconds moves it 0.02 * 3.33 * 0.5, about 0.033.
        self->set_position(position + Vector3::Normalize(d) * (Time::get_deltaTime() * 3.33f * overlap * factor));
        position = self->get_position();  // as the transform gives it back, rounding through its parent included
    }
}

// Clears the enemy's own velocities along with the body's, so an old push does not carry on after
// UnlockPhysicsMove. FixedUpdate writes no velocity to a kinematic body.
void Enemy::LockPhysicsMove() {
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) {
        body->set_velocity(Vector3{});
        body->set_isKinematic(true);
    }
    velocityMove = Vector3{};
    velocityKnockback = Vector3{};
}

void Enemy::UnlockPhysicsMove() {
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) body->set_isKinematic(false);
}

void Enemy::HiddingStart(bool withEffect) {
    // The brain decides whether hiding starts; if it says no, neither the mesh nor the evade state
    // is touched.
    if (brain == nullptr || !brain->HiddingStart()) return;
    if (MeshRenderer) HideMeshRenderer();
    ShiftToEvade();
    if (withEffect) {
        if (auto* effects = Managers::EffectManager::get_Instance())
            effects->EmitRoundCircleSmork(get_transform()->get_position());
    }
}

void Enemy::HiddingRelease(bool withEffect) {
    // The brain's answer also makes repeated calls harmless, such as the one BeatRoutine makes at
    // the start of every attack.
    if (brain == nullptr || !brain->HiddingRelease()) return;
    BackFromEvade();
    if (MeshRenderer) EmergeMeshRenderer();
    if (withEffect) {
        if (auto* effects = Managers::EffectManager::get_Instance())
            effects->EmitRoundCircleSmork(get_transform()->get_position());
    }
}

// ---- Attacks.

void Enemy::SetEnemyAttackInfo() {
    // Turns the row's three attack columns into the list that the attack choice indexes. It
    // appends without clearing, so it is meant to run once per enemy.
    MEnemy* row = enemyInfo;
    if (row == nullptr) return;
    struct Slot {
        MAttackCollision* collision;
        float magnification;
        String* status;
        int32_t probability, time, weapon;
    };
    const Slot slots[3] = {
        {row->get_AttackCollision1(), row->get_AttackMagnification1(), row->get_AtkStatusEffect1(),
         row->get_AtkStatusEffect1Probability(), row->get_AtkStatusEffect1Time(), row->get_WeaponAttribute1()},
        {row->get_AttackCollision2(), row->get_AttackMagnification2(), row->get_AtkStatusEffect2(),
         row->get_AtkStatusEffect2Probability(), row->get_AtkStatusEffect2Time(), row->get_WeaponAttribute2()},
        {row->get_AttackCollision3(), row->get_AttackMagnification3(), row->get_AtkStatusEffect3(),
         row->get_AtkStatusEffect3Probability(), row->get_AtkStatusEffect3Time(), row->get_WeaponAttribute3()},
    };
    for (int32_t n = 0; n < 3; ++n) {
        const Slot& slot = slots[n];
        // The first slot is added even without a collision record, so the list has at least one
        // entry; the other two are optional.
        if (n > 0 && slot.collision == nullptr) continue;
        Battle::Attack attack{};
        attack.Set(this, CharacterStatus.Get(), slot.collision, slot.magnification, 0);
        // Applied after Set, so a heavy-blow enemy gets this weight whatever the attack was given
        // before.
        if (brain != nullptr && brain->IsHeavyBlow) attack.KnockBackWeight = 7.0f;
        attack.SetBadStatus(slot.status, slot.probability, slot.time);
        attack.EffectType = static_cast<Battle::AttackEffectType>(slot.weapon);
        // Stored as a value: the list keeps its own copy, and currentAttack is later a copy of
        // that entry.
        allNormalAttacks->Add(attack);
    }
}

void Enemy::ActionShiftCheckToAttack() {
    // The null test also covers AttackStartAiControl, which uses the brain without checking.
    // Beyond the outermost range no attack is considered.
    if (brain == nullptr || brain->CurrentDistanceType == RangeRadiusType::Out) return;
    AttackStartAiControl();
}

void Enemy::AttackStartAiControl() {
    const RangeRadiusType range = brain->CurrentDistanceType;
    // When the target is close, about one attempt in three becomes a step away instead of an
    // attack. The random number is only drawn when the other conditions hold.
    if (brain->IsBackStep && (range == RangeRadiusType::Close || range == RangeRadiusType::Short) &&
        Random::Range(0.0f, 1.0f) < 0.333f) {
        set_ActionMode(Mode::BackStep);
        Debug::LogWarning(MORVA_LITERAL("バックステップに移行しました。"));
        return;
    }
    // Cleared before every choice; only a boss's combo pattern sets it again, so an ordinary
    // attack does not inherit an old combo.
    isComboAttack = false;
    if (!get_IsBoeeTypeEnemy()) {
        RandomizeAttackActionForZakoEnemy();
        return;
    }
    if (CharacterStatus->get_IsCharaBoss())
        RandomizeAttackActionForCharaBoss();
    else
        RandomizeAttackActionForZakoBoss();
    // Clears what a knock-down may have left behind, so a boss that attacks can always be
    // targeted.
    IsLayingDown = false;
    IsTargetable = true;
}

void Enemy::RandomizeAttackActionForZakoEnemy() {
    EnemyBrain::RangeAndAttack* entry = brain->GetOnsideAttackRangeNumber();
    if (entry == nullptr) return;
    Transform* target = get_targetPlayableTransform();
    // Without a controlled character in reach, the angle test falls back to the brain's own
    // target.
    if (target == nullptr && brain->get_CurrentTarget() != nullptr)
        target = brain->get_CurrentTarget()->get_transform();
    // Attacks only a target within 45 degrees on either side. Otherwise it keeps its mode, goes on
    // turning, and is asked again next frame because the cool-down stays at 0.
    if (target == nullptr || std::fabs(GetAngleFromTarget(target)) > 45.0f) return;
    const int32_t n = entry->attackNumber;
    // attackNumber counts from 1 and the list from 0, so number 2 takes entry 1. A number with no
    // entry starts nothing.
    if (n < 1 || n > allNormalAttacks->Count()) return;
    // Number 2 gives "Attack2Ready". Above 3 the name is a filler that is not expected in the
    // state list, which leads straight to Beat.
    currentAttackReadyString = n <= 3 ? EnemyText("Attack" + std::to_string(n) + "Ready") : MORVA_LITERAL("no state");
    set_ActionMode(HasState(currentAttackReadyString) ? Mode::Ready : Mode::Beat);
    currentAttack = (*allNormalAttacks)[n - 1];
    normalAttackCurrentIndex = n - 1;
    currentRAAforZako = entry;
    // Asks for the body flash. ReadyRoutine flashes and clears it; if the Ready stage is skipped,
    // BeatRoutine finds it still set and flashes instead.
    isAttackReadyFlash = true;
}

void Enemy::RandomizeAttackActionForCharaBoss() {
    if (bossAiPatternControl == nullptr) return;
    // The pattern is chosen by distance. Without one the boss stays in its present mode and is
    // asked again on the next frame.
    currentBapmForBoss = bossAiPatternControl->GetPatternOnRange(brain->CurrentDistanceType);
    if (currentBapmForBoss == nullptr) return;
    currentAttack = currentBapmForBoss->attackInfo;
    switch (currentBapmForBoss->Pattern) {
        // A combo starts striking at once, while the three Sp patterns below go through the Ready
        // stage first.
        case BossAiPatternType::CBAttack:
            comboAttackIndex = 0;
            isComboAttack = true;
            set_ActionMode(Mode::Beat);
            break;
        case BossAiPatternType::Sp1:
        case BossAiPatternType::Sp2:
        case BossAiPatternType::Sp3:
            set_ActionMode(Mode::Ready);
            break;
        case BossAiPatternType::Dash:
            set_ActionMode(Mode::Dash);
            break;
        default:
            break;
    }
}

void Enemy::RandomizeAttackActionForZakoBoss() {
    if (bossAiPatternControl == nullptr) return;
    currentBapmForBoss = bossAiPatternControl->GetPatternOnRange(brain->CurrentDistanceType);
    if (currentBapmForBoss == nullptr) return;
    const BossAiPatternType pattern = currentBapmForBoss->Pattern;
    // Bosses of this kind use only the three plain attacks; any other pattern drawn is ignored for
    // this frame.
    if (pattern != BossAiPatternType::Attack1 && pattern != BossAiPatternType::Attack2 &&
        pattern != BossAiPatternType::Attack3)
        return;
    // The attack's animation is required, because BeatRoutine recognises the end of an attack by
    // the animator's state. The ready animation below is optional.
    if (!HasState(currentBapmForBoss->animStateAttack)) {
        Debug::LogError(
            String::Concat(MORVA_LITERAL("実行しようとするStateがありません。"), currentBapmForBoss->GetDataString()));
        return;
    }
    currentAttack = currentBapmForBoss->attackInfo;
    IsHeavyAttacking = false;
    if (HasState(currentBapmForBoss->animStateReady)) {
        set_ActionMode(Mode::Ready);
        attackReadyTimeLeft = currentBapmForBoss->get_AttackReadyTimeSec();
        currentAttackReadyString = currentBapmForBoss->animStateReady;
    } else {
        set_ActionMode(Mode::Beat);
    }
}

void Enemy::StartAttackAnimation(String* state) { PlayState(state, 0); }

void Enemy::StartAttackSettings() {
    IsAbleToAttack = false;
    ClearAttackHitState();
}

// Raises the first-frame flag by hand, because set_ActionMode does nothing when the boss is
// already in Beat. Either way BeatRoutine starts over and plays the step again.
void Enemy::ChainNormalAttackForCharaBoss() {
    IsAbleToAttack = false;
    isCurrentModeFirstAction = true;
    set_ActionMode(Mode::Beat);
}

namespace {
// Without a brain it gives the enemy's own facing, so turning towards it changes nothing.
Vector3 TargetDirection(Enemy* enemy) {
    EnemyBrain* brain = enemy->get_Brain();
    return brain != nullptr ? brain->TargetDirect : enemy->get_transform()->get_forward();
}
}  // namespace

// Winds up an attack: the first frame flashes and plays the ready pose, and later frames aim and
// count down. It ends in Beat, or in Ex when a special skill is pending.
void Enemy::ReadyRoutine() {
    if (get_CheckIsCurrentModeFirst()) {
        SetAdditveBodyColorOnAttackStart();
        isAttackReadyFlash = false;
        if (get_IsBoeeTypeEnemy()) {
            if (currentBapmForBoss != nullptr) {
                currentAttackReadyString = currentBapmForBoss->animStateReady;
                attackReadyTimeLeft = currentBapmForBoss->get_AttackReadyTimeSec();
            }
            if (CharacterStatus->get_IsCharaBoss()) attackReadyTimeLeft += 0.01f;
        } else {
            // Practically no extra wait for an ordinary enemy: a frame of 0.016 seconds takes 0.01
            // below 0, so its wind-up lasts as long as the ready animation itself.
            attackReadyTimeLeft = 0.01f;
        }
        if (HasState(currentAttackReadyString))
            PlayState(currentAttackReadyString, MorvaEngine::Animator::kNegativeInfinity);
        else if (animator)
            SetAnimatorStateRunning(false);
        SmoothTurning(TargetDirection(this), 10);
    } else {
        SmoothTurning(TargetDirection(this), 6);
        const int32_t hash = animator ? get_CurrentBaseState().get_nameHash() : 0;
        // The countdown stands still while one of the three ready animations plays, so the time
        // given is what follows after it. With no animator the hash is 0 and the countdown starts
        // at once.
        if (hash != stateAttack1Ready && hash != stateAttack2Ready && hash != stateAttack3Ready)
            attackReadyTimeLeft -= Time::get_deltaTime();
    }
    // The time has to fall below 0, so a wait of exactly 0 still passes through at least one
    // counting frame.
    if (!(attackReadyTimeLeft < 0)) return;
    if (!IsExAttacking) {
        set_ActionMode(Mode::Beat);
        return;
    }
    QuestBattleController* controller = QuestBattleController::get_Instance();
    // Another skill is running. The enemy stays in Ready with its time used up and asks again
    // every frame until the lock is free.
    if (controller != nullptr && controller->get_IsExLock()) return;
    if (controller != nullptr) controller->SetLockForEx();
    // The skill's pattern replaces the one that led here, so the attack data must be taken from it
    // afterwards.
    if (bossAiPatternControl != nullptr) currentBapmForBoss = bossAiPatternControl->GetExBapm();
    if (currentBapmForBoss != nullptr) currentAttack = currentBapmForBoss->attackInfo;
    Debug::LogWarning(MORVA_LITERAL("Boss必殺技を実行します！"));
    set_ActionMode(Mode::Ex);
    SmoothTurning(TargetDirection(this), 360);
}

// Runs one strike. The first frame aims, reveals the enemy and starts the animation; later frames
// chain a combo, steer a rush, or notice that the animation is over.
void Enemy::BeatRoutine() {
    if (get_CheckIsCurrentModeFirst()) {
        // Coming from Ready the enemy is already aimed. Otherwise it swings round quickly, except
        // for the later steps of a combo, which turn only slightly so the target can get out of
        // the way.
        if (beforeEnamyActionMode != Mode::Ready)
            SmoothTurning(TargetDirection(this), isComboAttack && comboAttackIndex > 0 ? 3.0f : 100.0f);
        SetAiActive(false);
        HiddingRelease(true);
        if (isAttackReadyFlash) SetAdditveBodyColorOnAttackStart();
        RangeRadiusType range = RangeRadiusType::Close;
        if (get_IsBoeeTypeEnemy() && currentBapmForBoss != nullptr)
            range = currentBapmForBoss->RangeRadType;
        else if (currentRAAforZako != nullptr)
            range = currentRAAforZako->range;
        distanceReflectionRate = brain->GetDistanceRateByRangeType(range);
        String* state = nullptr;
        if (!get_IsBoeeTypeEnemy())
            state = EnemyText("Attack" + std::to_string(normalAttackCurrentIndex + 1));
        else if (isComboAttack)
            state = EnemyText("Attack" + std::to_string(comboAttackIndex + 1));
        else if (currentBapmForBoss != nullptr)
            state = currentBapmForBoss->animStateAttack;
        if (state != nullptr) PlayState(state, MorvaEngine::Animator::kNegativeInfinity);
        // Closes the combo window. Nothing in this routine opens it again, so the next step waits
        // until the flag is set from elsewhere.
        IsAbleToAttack = false;
        ClearAttackHitState();
        UI::StateEffectSingle* effect = CharacterStatus ? CharacterStatus->StateEffect.Get() : nullptr;
        // A confused enemy strikes in a random direction. This comes after the aiming above, so it
        // has the last word.
        if (effect != nullptr && effect->get_IsConfuseNow()) AttackConfuseRandomDirection();
        return;
    }
    if (isComboAttack && IsAbleToAttack) {
        // Moves on to the next step: from index 0 it becomes 1 and looks for "Attack2". If that
        // state exists the first-frame flag is raised and Beat plays again with the new index.
        ++comboAttackIndex;
        if (HasState(EnemyText("Attack" + std::to_string(comboAttackIndex + 1)))) {
            IsAbleToAttack = false;
            isCurrentModeFirstAction = true;  // the combo's next step starts Beat again
            return;
        }
    }
    // Only while the rush animation itself is playing does the enemy keep homing in, slowly, so
    // the target can sidestep it.
    if (brain->IsRushAttack && animator && get_CurrentBaseState().get_nameHash() == brain->GetRushAttackState()) {
        SmoothTurning(TargetDirection(this), 2);
        if (brain->IsRushForwardMove) velocityMove = get_transform()->get_forward() * (aiSpeed * 0.9f);
    }
    // The strike is over once the animator is back in idle or run and no longer blending. The mode
    // may still be held until the action interval runs out.
    if (animator && CheckCurrentBaseStateIdleOrRunNonTransition()) {
        Debug::Log(String::Concat(
            String::Concat(MORVA_LITERAL("攻撃から他のステートに移行します"), EnemyNumber(Time::get_time())),
            EnemyText("/" + std::to_string(get_CurrentBaseState().get_nameHash()) + "/" + std::to_string(stateIdle))));
        ActionModeShiftCheck();
    }
}

void Enemy::DashRoutine() {
    if (get_CheckIsCurrentModeFirst()) {
        SetAiActive(false);
        PlayState(MORVA_LITERAL("Dash"), 0);
        Transform* self = get_transform();
        // The random part spans -90 to 90 and 90 is added, so the turn is 0 to 180 degrees, always
        // to the same side; a draw of -30 turns it by 60.
        self->set_localEulerAngles(self->get_localEulerAngles() + Vector3{0, Random::Range(-90.0f, 90.0f) + 90.0f, 0});
        Debug::LogWarning(MORVA_LITERAL("ダッシュアニメーションを実行しました。"));
        ShiftToEvade();
        if (MeshRenderer) HideMeshRenderer();
        if (auto* effects = Managers::EffectManager::get_Instance()) effects->EmitDashEffect(self);
        // The first frame only sets things up; the movement starts with the next one.
        return;
    }
    // Hidden and fast for the first 0.2 seconds, then visible again and turning back to the target
    // until the mode ends at half a second.
    if (modeTimeCount <= 0.2f) {
        velocityMove = get_transform()->get_forward() * GameConstant::DashMoveSpeed;
    } else {
        if (MeshRenderer) EmergeMeshRenderer();
        SmoothTurning(TargetDirection(this), turningSpeed);
    }
    // Invulnerability ends by its own constant; the call at 0.5 seconds makes sure it is over when
    // the mode is left.
    if (modeTimeCount > GameConstant::DashMutekiTimeForQuest) BackFromEvade();
    if (modeTimeCount >= 0.5f) {
        BackFromEvade();
        if (MeshRenderer) EmergeMeshRenderer();
        set_ActionMode(Mode::Stay);
    }
}

void Enemy::BackStepRoutine() {
    Transform* self = get_transform();
    if (get_CheckIsCurrentModeFirst()) {
        SetAiActive(false);
        poppedCircleSmork = false;
        if (HasState(MORVA_LITERAL("BackStep")))
            PlayState(MORVA_LITERAL("BackStep"), MorvaEngine::Animator::kNegativeInfinity);
        // Faces the target first, because the step is taken against the facing and would otherwise
        // not lead away from it.
        if (Transform* target = get_targetPlayableTransform()) LookAtPoint(target->get_position());
        backStepSpeed = self->get_forward() * -10.0f;
        if (brain->IsSideStep && Random::Range(0.0f, 1.0f) < 0.5f) {
            const float turn = Random::Range(0.0f, 1.0f) < 0.5f ? 90.0f : -90.0f;
            // Half of the steps of a side-stepping enemy go sideways, left or right with equal
            // chance, at 0.6 of the speed: 6 instead of 10.
            backStepSpeed = (Quaternion::AngleAxis(turn, Vector3{0, 1, 0}) * backStepSpeed) * 0.6f;
        }
        ShiftToEvade();
        return;
    }
    Debug::Log(String::Concat(String::Concat(MORVA_LITERAL("BackStep中のmodeTimeCount = "), EnemyNumber(modeTimeCount)),
                              String::Concat(MORVA_LITERAL("/"), EnemyObjectName(get_gameObject()))));
    // Moves for 0.3 seconds, about 3 units at full speed. The landing branch below runs once,
    // guarded by its flag.
    if (modeTimeCount < 0.3f) {
        SmoothTurning(TargetDirection(this), 6);
        velocityMove = backStepSpeed;
    } else if (!poppedCircleSmork) {
        poppedCircleSmork = true;
        if (brain->IsStepShake) {
            if (auto* effects = Managers::EffectManager::get_Instance())
                effects->EmitRoundCircleSmork(self->get_position());
            if (auto* camera = Cameras::FollowPlayable::get_Instance())
                camera->SetShakeVector(MorvaEngine::Vector2{0, 0.7f * GameConstant::CameraShakeEnemySpawn}, 0.4f);
        }
    }
    if (modeTimeCount > 0.4f) BackFromEvade();
    // Stays at least a second, and longer if the action interval has not yet run out when the
    // shift check is first asked.
    if (modeTimeCount > 1.0f) ActionModeShiftCheck();
}

// Plays the special skill. The first frame takes the players, the physics and the UI out of play;
// after that the routine only waits for IsExAttacking to drop, which OnExFinished does.
void Enemy::ExRoutine() {
    SetAiActive(false);
    if (get_CheckIsCurrentModeFirst()) {
        Debug::Log(String::Concat(MORVA_LITERAL("敵必殺技最初の行動"), EnemyObjectName(get_gameObject())));
        Managers::PlayablesManager* players = Managers::PlayablesManager::get_Instance();
        if (players != nullptr) players->SetLockPlayers(true);
        if (!HasState(MORVA_LITERAL("Skill"))) {
            Debug::LogError(MORVA_LITERAL("Skill ステートがありません。"));
            // Nothing would release the players and the EX lock: the skill is dropped and the battle goes on.
            if (players != nullptr) players->SetLockPlayers(false);
            IsExAttacking = false;
            if (UI::UIController* hud = UI::UIController::get_Instance()) hud->UnlockUiEvent();
            if (QuestBattleController* controller = QuestBattleController::get_Instance()) controller->SetUnlockForEx();
            ActionModeShiftCheck();
            return;
        }
        LockPhysicsMove();
        PlayState(MORVA_LITERAL("Skill"), 0);
        ShiftToEvade();
        if (UI::UIController* hud = UI::UIController::get_Instance()) hud->LockUiEvent(true);
        skillInstance = ExCreateWithPositionControl();
        // The skill object is optional. Without one the main camera stays on and the enemy's own
        // animation is all that is shown.
        if (skillInstance) {
            Transform* at = skillInstance->get_transform();
            // Puts the object at the enemy's place and heading, so what it plays lines up with the
            // enemy.
            at->set_position(get_transform()->get_position());
            at->set_eulerAngles(get_transform()->get_eulerAngles());
            ChangeCullingMaskForEnemy(skillInstance.Get());
            DisableMainCameraForEx();
        }
        return;
    }
    if (!IsExAttacking) {
        Debug::LogWarning(MORVA_LITERAL("必殺技アニメーションが終了しました。"));
        ActionModeShiftCheck();
    }
}

void Enemy::ChangeCullingMaskForEnemy(GameObject* skill) {
    if (skill == nullptr) return;
    const MapLayers& layers = GetMapLayers();
    if (layers.Playable < 0 || layers.Enemy < 0) return;  // no game manager: no layers to mask
    // The argument includes inactive children, so cameras that are switched on later in the skill
    // are masked too.
    auto* cameras = skill->GetComponentsInChildren<MorvaEngine::Camera>(true);
    for (int32_t i = 0; cameras != nullptr && i < cameras->Length(); ++i) {
        MorvaEngine::Camera* camera = (*cameras)[i];
        // Hides the players and shows the enemies, leaving the other layers alone. With Playable
        // on layer 8 and Enemy on 9, a mask of 256 becomes 512.
        camera->set_cullingMask((camera->get_cullingMask() & ~(1 << layers.Playable)) | (1 << layers.Enemy));
    }
}

// Animation event in the middle of the skill. It gives back what the first frame of ExRoutine
// took: the camera, the players, the UI and the physics. The EX lock stays until OnExFinished.
void Enemy::OnExPreActionFinished(MorvaEngine::AnimationEvent*) {
    ExFinishWithPositionControl();
    if (skillInstance) {
        MorvaEngine::Object::Destroy(skillInstance.Get());
        skillInstance = nullptr;
    }
    Map::FogOverride::FogShow();
    RecoveryMainCameraForEx();
    if (Managers::PlayablesManager* players = Managers::PlayablesManager::get_Instance())
        players->SetLockPlayers(false);
    if (UI::UIController* hud = UI::UIController::get_Instance()) hud->UnlockUiEvent();
    BackFromEvade();
    UnlockPhysicsMove();
}

// Ends the skill: ExRoutine may now leave its mode, and another boss waiting in ReadyRoutine can
// take the lock.
void Enemy::OnExFinished() {
    Debug::LogWarning(
        String::Concat(String::Concat(MORVA_LITERAL("敵の必殺技が終了しました。"), EnemyNumber(Time::get_time())),
                       String::Concat(MORVA_LITERAL("/"), EnemyObjectName(get_gameObject()))));
    IsExAttacking = false;
    if (QuestBattleController* controller = QuestBattleController::get_Instance()) controller->SetUnlockForEx();
    // Normally the object was destroyed by OnExPreActionFinished; if that event did not come, it
    // is removed here so it does not stay in the scene.
    if (skillInstance) {
        Debug::LogError(MORVA_LITERAL("skillInstance が破棄されていませんでした。"));
        MorvaEngine::Object::Destroy(skillInstance.Get());
        skillInstance = nullptr;
    }
}

void Enemy::CheckCollisionRoutine() {
    // Tested before the list is fetched, so steps outside a melee strike cost almost nothing.
    if (!IsAtkHitJudgeActive || currentAttack.RangeType != AttackRangeType::Fighting) return;
    CheckCollisionRoutine(GetPlayableTargetsList());
}

void Enemy::CheckCollisionRoutine(PlayableList* targets) {
    // Repeats the test because this overload can also be called directly with another list, which
    // may be null.
    if (!IsAtkHitJudgeActive || currentAttack.RangeType != AttackRangeType::Fighting || targets == nullptr) return;
    Transform* self = get_transform();
    const Vector3 own = self->get_position();
    for (int32_t i = 0; i < targets->Count(); ++i) {
        Playable* target = (*targets)[i];
        if (!managed::IsAlive(target)) continue;
        Transform* at = target->get_transform();
        const Vector3 p = at->get_position();
        const float d = Vector3::Distance(own, p);
        bool hit = false;
        switch (currentAttack.ShapeType) {
            case ShapeType::Fan:
                // The angle is the whole opening: a fan of 90 degrees reaches 45 to either side.
                hit = d < currentAttack.ShapeRadius &&
                      std::fabs(GetAngleFromTarget(at)) < currentAttack.ShapeAngle * 0.5f;
                break;
            case ShapeType::Belt:
                hit = d < currentAttack.ShapeLength &&
                      CheckBeltHitRect(self, p, currentAttack.ShapeWidth, currentAttack.ShapeLength);
                break;
            case ShapeType::Circle:
                // The circle lies ahead of the enemy. With distance 2 and radius 1.5, a target 3
                // ahead is 1 from the centre and is hit.
                hit = Vector3::Distance(own + self->get_forward() * currentAttack.ShapeDistance, p) <
                      currentAttack.ShapeRadius;
                break;
            case ShapeType::Tail: {
                // The length is not taken from the attack but from get_ExMoveDif, and it is passed
                // negated. The distance test allows 1 more.
                const float length = get_ExMoveDif().get_magnitude();
                hit = d < length + 1 && CheckBeltHitRect(self, p, currentAttack.ShapeWidth, -length);
                break;
            }
            default:
                break;
        }
        GameObject* object = target->get_gameObject();
        // This runs on every physics step of the strike, so a target already hit is remembered and
        // skipped; otherwise one swing would hurt it many times.
        if (!hit || hittedList->Contains(object)) continue;
        target->GetDamage(currentAttack);
        hittedList->Add(object);
    }
}

// Animation event that opens the melee hit window; CheckCollisionRoutine finds no targets before
// it or after OnFinishedHitJudge.
void Enemy::OnStartedHitJudge(MorvaEngine::AnimationEvent*) {
    IsAtkHitJudgeActive = true;
    Debug::Log(String::Concat(MORVA_LITERAL("ヒット判定スタート"), EnemyNumber(Time::get_time())));
}

void Enemy::OnFinishedHitJudge(MorvaEngine::AnimationEvent*) {
    IsAtkHitJudgeActive = false;
    Debug::Log(String::Concat(MORVA_LITERAL("ヒット判定終了"), EnemyNumber(Time::get_time())));
}

void Enemy::OnFinishedInput(MorvaEngine::AnimationEvent*) {
    Debug::Log(String::Concat(MORVA_LITERAL("攻撃判定終了"), EnemyNumber(Time::get_time())));
}

void Enemy::OnShootingTime() {
    Debug::LogWarning(String::Concat(MORVA_LITERAL("飛び道具発射 ----- "), EnemyObjectName(get_gameObject())));
}

// ---- Damage, guard, death and removal.

void Enemy::GetDamage(Battle::Attack attack) {
    // Order matters here. All refusals come first, so a refused hit adds no combo, sound or
    // record; then the damage is worked out and applied; last comes one reaction, with death
    // before guard, guard before armour and armour before stagger.
    QuestBattleController* controller = QuestBattleController::get_Instance();
    if (controller == nullptr || !controller->get_IsControllableOnQuest()) return;
    auto* attacker = managed::As<CharaBase*>(attack.Attacker.Get());
    // An attacker that has died or been removed does no more damage, even if its attack only lands
    // now.
    if (attacker == nullptr || !managed::IsAlive(attacker) || attacker->IsDead) return;
    if (get_IsEvadeLayer()) return;
    const int32_t hash = animator ? get_CurrentBaseState().get_nameHash() : 0;
    if (animator && (hash == stateDead || hash == stateDead_L)) return;
    // An enemy thrown down or made untargetable can only be hit by a chasing attack.
    if (!attack.IsCanChase && ((animator && hash == stateImpulseDamage) || !IsTargetable)) return;
    if (IsDead || !CharacterStatus) return;

    GuardStatus* guards = brain != nullptr ? brain->GuardSts : nullptr;
    // Guarding depends on the kind of attack: one setting covers projectiles and the other melee,
    // and either needs the guard to be enabled.
    const bool guarded = guards != nullptr && guards->get_IsEnableGuard() &&
                         ((brain->IsShootGuard && attack.RangeType == AttackRangeType::Projectile) ||
                          (brain->IsFightGuard && attack.RangeType == AttackRangeType::Fighting));
    // A heavy attack wears the guard down, but guarded was decided before, so this hit still
    // counts as blocked even if it uses the guard up.
    if (guarded && attack.get_IsHeavyAttack()) guards->GuardKezuri();

    const auto attackerElement = attacker->GetCharacterElementType();
    const auto ownElement = GetCharacterElementType();
    UI::UIController* hud = UI::UIController::get_Instance();
    UI::ComboUI* combo = hud != nullptr ? hud->ComboUI.Get() : nullptr;
    // A named local on purpose: it lives until the function returns, while a temporary would free
    // the kept detail before the damage number and effects have read it.
    const HitDetail hit;
    Utils::DamageInfoDetail* detail = Utils::GameCalculation::GetCalculationEnemy(
        hit.detail, attack, attacker->CharacterStatus.Get(), CharacterStatus.Get(),
        combo != nullptr ? combo->get_Combo() : 0, attackerElement, ownElement, guarded, false);
    const int32_t damage = detail->LastDamage;
    // Life absorption belongs to normal attacks and to attackers that have the enhancement; the
    // amount depends on the damage just worked out.
    if (attack.get_IsNormalAttack() && attacker->CharacterStatus && attacker->CharacterStatus->StEnhance) {
        const int32_t absorbed = attacker->CharacterStatus->StEnhance->VitalAbsorbProbCalc(damage);
        if (absorbed > 0) attacker->RecoveryAbsorb(absorbed);
    }
    auto* player = managed::As<Playable*>(attacker);
    // Combo, element display and the damage record are for the player's own characters; a friend's
    // hits still do damage but skip these.
    if (player != nullptr && !player->IsFriend) {
        if (combo != nullptr) combo->AddCombo(1);
        if (auto* elements = ElementCompatibilityUI::get_Instance())
            elements->EmitAttackEffect(int32_t(attackerElement), int32_t(ownElement));
        if (auto* records = EnemyRecords()) records->SetDamageMaxToEnemy(damage);
    }
    AttackerStock = attacker;
    // Comes before the freeze test further down, so an effect given by this very hit is already
    // taken into account there.
    CharacterStatus->CheckChangeBadStatus(attack, get_transform(), get_NodeHead(), get_NodeSpine_01());
    CharacterStatus->set_HP(CharacterStatus->get_HP() - damage);
    HiddingRelease(false);
    BackFromEvade();
    if (MeshRenderer) EmergeMeshRenderer();
    if (attack.OwnerType == Battle::CharacterType::Player) {
        if (auto* records = EnemyRecords()) records->HitPlayerAttackToEnemy(damage);
    }
    CreateDamageUI(detail);
    if (auto* sounds = AttackSoundManager::get_Instance()) sounds->PlayAttackSE(attack, get_gameObject());

    const Vector3 attackerPosition = attacker->get_transform()->get_position();
    const Vector3 at = GetPosForHitEffect(attackerPosition);
    auto* effects = Managers::EffectManager::get_Instance();
    auto* sounds = Vantor::Common::SoundManager::get_Instance();
    if (guarded) {
        if (effects != nullptr) effects->EmitGuardStrike(at, attack.RangeType == AttackRangeType::Fighting);
        if (sounds != nullptr) sounds->PlaySe(Vantor::Common::SeEvent::PlaySeDmgDefGuard, get_gameObject());
    } else {
        if (effects != nullptr) {
            effects->EmitHitEffectFx(at, attack);
            if (detail->IsCritical) effects->EmitCriticalSlash(at);
        }
        // Attacks other than normal ones shake the camera twice as strongly and twice as long.
        const float scale = attack.get_IsNormalAttack() ? 1.0f : 2.0f;
        if (auto* camera = Cameras::FollowPlayable::get_Instance())
            camera->SetShake(GameConstant::ShakePowerOnAttack * scale, GameConstant::ShakeTimeOnAttack * scale);
        if (sounds != nullptr) sounds->PlaySe(Vantor::Common::SeEvent::DamageZako, get_gameObject());
    }
    damageBodyColorIntensity = 1.0f;
    // Armour does not reduce the damage above. It only spares the enemy the turn, the stagger and
    // the interruption of its attack.
    const bool armour = CurrentSuperArmor(attack.get_IsNormalAttack());
    if (!armour) LookAtPoint(attackerPosition);

    const Vector3 away = get_transform()->get_position() - attackerPosition;
    // Flattened after normalizing, so a hit from above or below pushes less: an offset of (3, 4,
    // 0) becomes (0.6, 0.8, 0) and then (0.6, 0, 0).
    const Vector3 dir = EnemyFlat(Vector3::Normalize(away));
    if (CharacterStatus->get_HP() < 1) {
        LookAtPoint(attackerPosition);
        DyingStart();
        return;
    }
    if (guarded) {
        set_ActionMode(Mode::Guard);
        ClearAttackHitState();
        if (effects != nullptr) effects->EmitSimpleSmork(get_transform()->get_position(), 3);
        SetKnockBackVelocity(dir, 0.5f);
        return;
    }
    if (armour) {
        // Half the push and no mode change, so an armoured enemy goes on with its attack.
        SetKnockBackVelocity(dir, attack.KnockBackWeight * 0.5f);
        return;
    }
    SetAiActive(false);
    IsStunned = true;
    set_ActionMode(Mode::Damage);
    ClearAttackHitState();
    UI::StateEffectSingle* effect = CharacterStatus->StateEffect.Get();
    // A frozen enemy gets no knock-back or hit animation here; Update's freezing branch holds its
    // pose and its stun time.
    if (effect != nullptr && effect->get_IsAnimFreezeType()) return;
    // For a knock-back type that is neither Strong nor Normal, no animation is played, the stun
    // time keeps its old value and the power stays 0 unless the short fixed blow sets it below.
    float power = 0;
    if (attack.KnockBackType == Battle::KnockBackType::Strong) {
        // Until it is up again an ordinary enemy can only be hit by chasing attacks; a boss stays
        // targetable even when knocked down.
        if (!get_IsBoeeTypeEnemy()) IsTargetable = false;
        IsLayingDown = true;
        power = attack.KnockBackWeight;
        // The full knock-down needs its own animation. Without it the enemy plays the small one
        // for half a second, but it still counts as lying and goes through GetUp.
        if (HasState(MORVA_LITERAL("Damage2"))) {
            PlayState(MORVA_LITERAL("Damage2"), 0);
            stunnedTimeLeft = Random::Range(1.0f, 1.5f);
        } else {
            PlayState(MORVA_LITERAL("Damage"), 0);
            stunnedTimeLeft = 0.5f;
        }
    } else if (attack.KnockBackType == Battle::KnockBackType::Normal) {
        IsLayingDown = false;
        stunnedTimeLeft = 0.5f;
        power = attack.KnockBackWeight;
        PlayState(MORVA_LITERAL("Damage"), 0);
    }
    if (attack.isShorFixedBlow) power = GameConstant::ShortFixedKnockPower;
    SetKnockBackVelocity(dir, power);
}

bool Enemy::CurrentSuperArmor(bool normalAttack) {
    if (isSuperArmor) return true;
    const bool boss = get_IsBoeeTypeEnemy();
    // While preparing or using a skill, a boss of this kind is armoured against every attack, not
    // just normal ones.
    if (boss && CharacterStatus->get_IsCharaBoss() && (IsExAttacking || _mode == Mode::Ready || _mode == Mode::Ex))
        return true;
    // A boss is not staggered by normal attacks in any mode, so it takes a stronger attack to
    // interrupt it.
    if (boss && normalAttack) return true;
    if (!boss && normalAttack && GameConstant::IsEnemySuperArmorOnAttack &&
        (_mode == Mode::Ready || _mode == Mode::Beat || _mode == Mode::Ex))
        return true;
    return false;
}

// A short stagger without a knock-down. Update calls it every frame during a freeze: the animation
// and the timer restart each time, but the mode is only entered once.
void Enemy::StartDamageAction(float normalizedTime) {
    SetAiActive(false);
    ClearAttackHitState();
    IsStunned = true;
    stunnedTimeLeft = 0.5f;
    IsLayingDown = false;
    PlayState(MORVA_LITERAL("Damage"), normalizedTime);
    set_ActionMode(Mode::Damage);
}

// The height is dropped so the push stays level, and the stagger starts from the beginning of its
// clip.
void Enemy::StepBack(Vector3 direction) {
    SetKnockBackVelocity(Vector3{direction.x, 0, direction.z}, 1.0f);
    StartDamageAction(0);
}

// Waits for the stun to run out. A knocked-down enemy then goes through GetUp, where it becomes
// targetable again, and the others return straight to Stay.
void Enemy::DamageRoutine() {
    stunnedTimeLeft -= Time::get_deltaTime();
    if (stunnedTimeLeft <= 0) {
        if (IsLayingDown) {
            if (HasState(MORVA_LITERAL("StandUp")) && animator)
                animator->CrossFade(MORVA_LITERAL("StandUp"), 0.05f);
            else if (animator)
                SetAnimatorStateRunning(false);
            set_ActionMode(Mode::GetUp);
        } else {
            // Back on its feet without the get-up: a chasing hit flinched it out of a knock-down, which had
            // made it untargetable, and nothing else would make it targetable again (no target for the
            // automatic player, no hit but a chasing one).
            set_ActionMode(Mode::Stay);
            if (animator) SetAnimatorStateRunning(false);
            IsTargetable = true;
        }
        IsStunned = false;
    }
}

// Waits until the animator is back in idle. Without an animator there is nothing to wait for, so
// everything is reset at once.
void Enemy::GetUpRoutine() {
    if (!animator) {
        set_ActionMode(Mode::Stay);
        IsStunned = IsLayingDown = false;
        IsTargetable = true;
        return;
    }
    const MorvaEngine::AnimatorStateInfo state = get_CurrentBaseState();
    // It can be hit again from 0.3 of the current animation on, before it is fully up.
    if (state.get_normalizedTime() > 0.3f) IsTargetable = true;
    // Idle may already be the current state while a blend is still running, so both conditions are
    // needed.
    if (state.get_nameHash() == stateIdle && !get_IsInTransitionCurrentAnimator()) {
        set_ActionMode(Mode::Stay);
        SetAnimatorStateRunning(false);
        IsStunned = IsLayingDown = false;
        IsTargetable = true;
    }
}

void Enemy::GuardRoutine() {
    SetAiActive(false);
    if (Transform* target = get_targetPlayableTransform()) LookAtPointLinear(target->get_position());
    // The first frame only starts the pose. The mode lasts a second from the hit that set it, and
    // another guarded hit meanwhile does not restart it, as the mode is the same.
    if (get_CheckIsCurrentModeFirst()) {
        PlayState(MORVA_LITERAL("Guard"), 0);
        return;
    }
    if (modeTimeCount > 0.5f && animator) animator->CrossFade(MORVA_LITERAL("Idle"), 0.3f, -1);
    if (modeTimeCount > 1.0f) {
        // A guarded chasing hit can come while it lies knocked down: it stands guarding, so it stands after.
        set_ActionMode(Mode::Stay);
        IsTargetable = true;
        IsLayingDown = false;
    }
}

void Enemy::DeadRoutine() {
    // The flag makes the event come once, although this runs every frame while the body remains.
    if (DeadAnimationProgress >= 1 && !hasSentFinishedFallingEvent) {
        hasSentFinishedFallingEvent = true;
        if (OnFinishedFalling != nullptr) OnFinishedFalling->Invoke(this);
    }
}

// Listeners of OnDead are called first, while IsDead is still false and the gauge still exists.
void Enemy::DyingStart() {
    if (OnDead != nullptr) OnDead->Invoke(this);
    // Must come before IsDead is set, because StopEnemy ignores the dead. It leaves the mode at
    // NoMove, so Dead is set after it.
    StopEnemy();
    if (gaugeUI) {
        gaugeUI->set_IsVisible(false);
        gaugeUI->DestroyGaugeUI();
    }
    set_ActionMode(Mode::Dead);
    SetKnockBackVelocity(get_transform()->get_forward() * -1.0f, 1.0f);
    IsTargetable = false;
    IsDead = true;
    SetAiActive(false);
    // The blow may have taken HP below 0; whatever reads the status now finds exactly 0.
    if (CharacterStatus) CharacterStatus->set_HP(0);
    ClearAttackHitState();
    // Comes after StopEnemy, which calls BackFromEvade and would otherwise undo it.
    ShiftToEvade();
    String* dying = MORVA_LITERAL("Damage");
    // The first of these states that the enemy has is played, from the best match to the most
    // common; if none is listed, "Damage" is tried anyway.
    for (const char* state : {"Dead", "Damage2", "Damage"})
        if (HasState(EnemyText(state))) {
            dying = EnemyText(state);
            break;
        }
    PlayState(dying, 0);
    // An enemy that is not destroyable keeps its body in the scene after dying.
    if (!isDestroyable) return;
    // The delayed call finds its method by name, so the string has to change together with the
    // method.
    if (isDuz)
        Invoke(MORVA_LITERAL("DestroyAndShowEffectDuz"), Random::Range(1.5f, 2.0f));
    else
        DestroyAndShowDefaultEffectEnemy();
}

void Enemy::DestroyAndShowDefaultEffectEnemy() {
    auto* twinkle = get_gameObject()->AddComponent<Utils::Twinkle>();
    // Without a mesh renderer the twinkle works on the whole object's transform.
    Transform* mesh = MeshRenderer ? MeshRenderer->get_transform() : get_transform();
    twinkle->Set(mesh, delayBeforeTwinkle, 1.0f, 0.1f);
    Enemy* self = this;
    // The callback comes after the twinkle has run, and the enemy may have been destroyed by then,
    // for instance with its level.
    twinkle->OnComplete = managed::NewDelegate<System::Action>([self] {
        if (managed::IsAlive(self)) self->TwinkleComplete();
    });
}

// The event is raised before Destroy, so its listeners can still use the enemy.
void Enemy::TwinkleComplete() {
    if (OnDestroyed != nullptr) OnDestroyed->Invoke(this);
    MorvaEngine::Object::Destroy(get_gameObject());
}

void Enemy::DestroyAndShowEffectDuz() {
    if (auto* effects = Managers::EffectManager::get_Instance())
        effects->EmitDestroyedFx(get_transform()->get_position());
    if (auto* sounds = Vantor::Common::SoundManager::get_Instance())
        sounds->PlaySe(Vantor::Common::SeEvent::PlaySeENMDespawn, get_gameObject());
    MorvaEngine::Object::Destroy(get_gameObject());
}

}  // namespace Vantor::Games::QuestBattle::Characters

// Registers the class's fields and methods under their names. A member that is renamed or removed
// above has to be changed here as well.
MORVA_BIND(Vantor::Games::QuestBattle::Characters::Enemy) {
    using Self = Vantor::Games::QuestBattle::Characters::Enemy;
    (void)sizeof(Self);
    MORVA_FIELD(OnDead);
    MORVA_FIELD(OnFinishedFalling);
    MORVA_FIELD(OnDestroyed);
    MORVA_FIELD(preEnemyDroppedContents);
    MORVA_FIELD(preDroppedSoulpieces);
    MORVA_FIELD(AttackerStock);
    MORVA_FIELD(enemyInfo);
    MORVA_FIELD(brain);
    MORVA_FIELD(IsTargetable);
    MORVA_FIELD(IsHasFoundTarget);
    MORVA_FIELD(gaugePrefabPath);
    MORVA_FIELD(gaugeLabel);
    MORVA_FIELD(gaugeUI);
    MORVA_FIELD(stunnedTimeNormal);
    MORVA_FIELD(stunnedTimeStrong);
    MORVA_FIELD(isDestroyable);
    MORVA_FIELD(delayBeforeTwinkle);
    MORVA_FIELD(isSuperArmor);
    MORVA_FIELD(targetSeekingProgress);
    MORVA_FIELD(targetSeekingRefreshRate);
    MORVA_FIELD(targetSeekingRefreshRateExtra);
    MORVA_FIELD(targetDirectionRotation);
    MORVA_FIELD(stateAttack);
    MORVA_FIELD(stateImpulseDamage);
    MORVA_FIELD(stateLaying_L);
    MORVA_FIELD(stateGetUp);
    MORVA_FIELD(stateDead_L);
    MORVA_FIELD(stateAttack1Ready);
    MORVA_FIELD(stateAttack1ReadyLoop);
    MORVA_FIELD(stateAttack2Ready);
    MORVA_FIELD(stateAttack2ReadyLoop);
    MORVA_FIELD(stateAttack3Ready);
    MORVA_FIELD(stateAttack3ReadyLoop);
    MORVA_FIELD(stateGuard);
    MORVA_FIELD(stateBackStep);
    MORVA_FIELD(distanceReflectionRate);
    MORVA_FIELD(stunnedTimeLeft);
    MORVA_FIELD(isOnsideInto);
    MORVA_FIELD(turningSpeed);
    MORVA_FIELD(gaugesContainer);
    MORVA_FIELD(gaugeUIInstance);
    MORVA_FIELD(actionIntervalTimeLeft);
    MORVA_FIELD(beatActionCoolTime);
    MORVA_FIELD(isAttackReadyFlash);
    MORVA_FIELD(hasSentFinishedFallingEvent);
    MORVA_FIELD(_mode);
    MORVA_FIELD(beforeEnamyActionMode);
    MORVA_FIELD(findPathCoolTimeLeft);
    MORVA_FIELD(attackReadyTimeLeft);
    MORVA_FIELD(urouroDirection);
    MORVA_FIELD(urouroVec);
    MORVA_FIELD(isCurrentModeFirstAction);
    MORVA_FIELD(modeTimeCount);
    MORVA_FIELD(poppedCircleSmork);
    MORVA_FIELD(bossAiPatternControl);
    MORVA_FIELD(currentBapmForBoss);
    MORVA_FIELD(currentRAAforZako);
    MORVA_FIELD(CoinsAmount);
    MORVA_FIELD(isDuz);
    MORVA_FIELD(DropItem);
    MORVA_FIELD(DropCharacter);
    MORVA_FIELD(DropSoulpiece);
    MORVA_FIELD(ai);
    MORVA_FIELD(aiSpeed);
    MORVA_FIELD(aiActive);
    MORVA_CTOR();
    MORVA_METHOD(SetPlayableTargets).Params("controlled, targets");
    MORVA_GETTER(targetPlayer);
    MORVA_GETTER(targetPlayableTransform);
    MORVA_METHOD(GetPlayableTargetsList);
    MORVA_METHOD(InitSetFromEnemyModel).Params("row");
    MORVA_METHOD(SetEnemyStatus);
    MORVA_METHOD(SetupTextureVariation).Params("modelId, variation");
    MORVA_METHOD(ReplaceVariationTexture).Params("path");
    MORVA_PROPERTY(PreEnemyDroppedContents);
    MORVA_PROPERTY(PreDroppedSoulpieces);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(StartEnemyBossCommon);
    MORVA_METHOD(SetGaugeUI);
    MORVA_METHOD(ShiftToHasFoundTarget);
    MORVA_PROPERTY(EnemyGroupController);
    MORVA_FIELD(enemyGroupController, managed::FieldAttr::Private);
    // The flag marks methods registered as virtual; the engine messages, the animation event
    // handlers and StopEnemy are among them.
    MORVA_METHOD(Awake, managed::kVirtualMethod);
    MORVA_METHOD(Start, managed::kVirtualMethod);
    MORVA_METHOD(Update, managed::kVirtualMethod);
    MORVA_METHOD(StopEnemy, managed::kVirtualMethod);
    MORVA_METHOD(FixedUpdate, managed::kVirtualMethod);
    MORVA_METHOD(GetCharacterElementType, managed::kVirtualMethod);
    MORVA_PROPERTY(ActionMode);
    MORVA_GETTER(CheckIsCurrentModeFirst);
    MORVA_METHOD(ActionModeShiftCheck);
    MORVA_METHOD(UpdateActionIntervalLeftTime);
    MORVA_METHOD(UpdateBeatCoolTime);
    MORVA_METHOD(ShiftToStayAction);
    MORVA_METHOD(UnStopEnemy);
    MORVA_METHOD(StayRoutine);
    MORVA_METHOD(WalkRoutine);
    MORVA_METHOD(AroundRoutine);
    MORVA_METHOD(NoMoveRoutine);
    MORVA_METHOD(SmoothTurning).Params("direction, rate");
    MORVA_METHOD(LookAtPointLinear).Params("point");
    MORVA_METHOD(LookAtTargetRoutine).Params("target");
    MORVA_METHOD(LookAtPointSmoothly).Params("point");
    MORVA_METHOD(GetAngleFromTarget).Params("target");
    // The name has two overloads, so each is registered with its signature to say which one is
    // meant.
    MORVA_OVERLOAD(NururiControl, (void()));
    MORVA_OVERLOAD(NururiControl, (void(Self::EnemyList*))).Params("enemies");
    MORVA_METHOD(LockPhysicsMove);
    MORVA_METHOD(UnlockPhysicsMove);
    MORVA_METHOD(HiddingStart).Params("withEffect");
    MORVA_METHOD(HiddingRelease).Params("withEffect");
    MORVA_METHOD(DebugGuideRingCreate);
    MORVA_METHOD(StartAnimationToAttackReadyN);
    MORVA_METHOD(SetEnemyAttackInfo);
    MORVA_METHOD(ActionShiftCheckToAttack);
    MORVA_METHOD(AttackStartAiControl);
    MORVA_METHOD(RandomizeAttackActionForZakoEnemy);
    MORVA_METHOD(RandomizeAttackActionForCharaBoss);
    MORVA_METHOD(RandomizeAttackActionForZakoBoss);
    MORVA_METHOD(StartAttackAnimation).Params("state");
    MORVA_METHOD(StartAttackSettings);
    MORVA_METHOD(ChainNormalAttackForCharaBoss);
    MORVA_METHOD(ReadyRoutine);
    MORVA_METHOD(BeatRoutine);
    MORVA_METHOD(DashRoutine);
    MORVA_METHOD(BackStepRoutine);
    MORVA_METHOD(ExRoutine);
    MORVA_OVERLOAD(CheckCollisionRoutine, (void()));
    MORVA_OVERLOAD(CheckCollisionRoutine, (void(Self::PlayableList*))).Params("targets");
    // The C++ definition leaves this parameter unnamed because it does not use it; the name is
    // supplied here.
    MORVA_METHOD(OnStartedHitJudge, managed::kVirtualMethod).Params("e");
    MORVA_METHOD(OnFinishedHitJudge, managed::kVirtualMethod).Params("e");
    MORVA_METHOD(OnFinishedInput, managed::kVirtualMethod).Params("e");
    MORVA_METHOD(OnShootingTime);
    MORVA_METHOD(OnExPreActionFinished, managed::kVirtualMethod).Params("e");
    MORVA_METHOD(OnExFinished, managed::kVirtualMethod);
    MORVA_METHOD(ChangeCullingMaskForEnemy).Params("skill");
    MORVA_METHOD(GetDamage).Params("attack");
    MORVA_METHOD(CurrentSuperArmor).Params("normalAttack");
    MORVA_METHOD(StartDamageAction).Params("normalizedTime");
    MORVA_METHOD(StepBack).Params("direction");
    MORVA_METHOD(DamageRoutine);
    MORVA_METHOD(GetUpRoutine);
    MORVA_METHOD(GuardRoutine);
    MORVA_METHOD(DeadRoutine);
    MORVA_METHOD(DyingStart);
    MORVA_METHOD(DestroyEnemy);
    MORVA_METHOD(DestroyAndShowDefaultEffectEnemy);
    MORVA_METHOD(DestroyAndShowEffectDuz);
    MORVA_METHOD(TwinkleComplete);
    MORVA_GETTER(EnemyModel);
    MORVA_GETTER(IsBoeeTypeEnemy);
    MORVA_GETTER(Brain);
    MORVA_GETTER(AiSpeed);
}
