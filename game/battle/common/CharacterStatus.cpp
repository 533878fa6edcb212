/*
 * Keeps a character's battle numbers and runs the timed effects laid over them. A status effect
 * starts as a short text code, which becomes a StatusEffectInfo and then an action of the matching
 * class; the action must be set up before Start() rolls its chance, attaches a visual and begins
 * counting. Update() drives the counter each frame, and both running out and an early Stop() pass
 * through Finish(), which removes the visual and reports back. Burn and poison also send damage to
 * the owner while they count. StatusBufferAction follows a similar course for attack, defence and
 * critical rates, which it returns to 1 at the end.
 */
#include "game/battle/common/CharacterStatus.h"

#include <cmath>
#include <cstring>

#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackSoundManager.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/common/GameConstant.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/ParticleSystem.h"

namespace Vantor::Games::Common::Character::Status {
namespace {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Time;
using QuestBattle::Utils::GameCalculation;

managed::StaticRoot<StatusEffectNoneAction> s_noneAction{managed::StaticImage::Game};

// Blends two tints and forces alpha to 1, so a status colour can't make the character transparent.
// Outside 0 to 1, t is clamped; red going from 0.2 to 1.0 at t = 0.5 gives 0.6.
Color Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

QuestBattle::Battle::StateEffectType QuestKind(StatusEffectType type) {
    return CharaBaseBridgeUtility::ConvertStatusEffectType(type);
}
}  // namespace

// ---- CharacterStatus ----

CharacterStatus::CharacterStatus(Vantor::Model::TeamBattleCharacterModel* model) {
    // Hit points from this model are multiplied by ten, so 1200 becomes 12000; the enemy and boss
    // constructors below use their values unscaled. The fields are written directly, so no change
    // callback runs during construction.
    hp = hpMax = model->Hp * 10;
    attack = model->Attack;
    defence = model->Defence;
    critical = model->Crt;
    sp = model->Sp;
    level = model->Level;
    // Rarity and element depend on linked records. If the character or its master record is
    // absent, those fields keep their initial values.
    if (Vantor::Model::CharacterModel* character = model->get_Character()) {
        rarity = character->get_Rarity();
        if (Vantor::Model::Orvels::MCharacter* master = character->get_Master()) {
            elementType = static_cast<Element>(master->get_CharacterElement());
        }
    }
}

CharacterStatus::CharacterStatus(Vantor::Model::Orvels::MEnemy* enemy, int32_t lv) {
    level = lv;
    // Each stat is derived from the record's initial and maximum values for the given level, and
    // hp starts equal to hpMax.
    hp = hpMax = GameCalculation::GetMinMaxValue(enemy->get_InitHp(), enemy->get_MaxHp(), lv);
    attack = GameCalculation::GetMinMaxValue(enemy->get_InitAtk(), enemy->get_MaxAtk(), lv);
    defence = GameCalculation::GetMinMaxValue(enemy->get_InitDef(), enemy->get_MaxDef(), lv);
    critical = GameCalculation::GetMinMaxValue(enemy->get_InitCrt(), enemy->get_MaxCrt(), lv);
    rarity = 0;
    elementType = enemy->get_CharacterElementType();
    sp = 0;
}

CharacterStatus::CharacterStatus(Vantor::Model::Orvels::MBoss* boss, Element element, int32_t lv) {
    level = lv;
    hp = hpMax = GameCalculation::GetMinMaxValue(boss->get_InitHp(), boss->get_MaxHp(), lv);
    attack = GameCalculation::GetMinMaxValue(boss->get_InitAtk(), boss->get_MaxAtk(), lv);
    defence = GameCalculation::GetMinMaxValue(boss->get_InitDef(), boss->get_MaxDef(), lv);
    critical = GameCalculation::GetMinMaxValue(boss->get_InitCrt(), boss->get_MaxCrt(), lv);
    rarity = 0;
    // Unlike for an ordinary enemy, the element is supplied by the caller and not read from the
    // record.
    elementType = element;
    sp = 0;
}

// Limits the value, then notifies. With hp 30 of 100, setting -20 stores 0, calls OnUpdateHp with
// 0 and 100, then OnDead. Setting 0 again calls just OnUpdateHp, because the earlier value was no
// longer above zero.
void CharacterStatus::set_Hp(int32_t value) {
    const int32_t before = hp;
    hp = value;
    if (value < 0) {
        hp = 0;
    } else if (value > hpMax || value > CharacterHpMaxValue) {
        hp = hpMax;
    }
    if (OnUpdateHp != nullptr) OnUpdateHp->Invoke(hp, hpMax);
    if (OnDead != nullptr && before > 0 && hp == 0) OnDead->Invoke(0, hpMax);
}

// A lower maximum pulls hp down with it: 80 of 100 with a new maximum of 60 becomes 60 of 60. The
// field is written directly, so a single OnUpdateHp carries both new values.
void CharacterStatus::set_HpMax(int32_t value) {
    hpMax = std::clamp(value, 0, CharacterHpMaxValue);
    if (hp > hpMax) hp = hpMax;
    if (OnUpdateHp != nullptr) OnUpdateHp->Invoke(hp, hpMax);
}

MORVA_BIND(CharacterStatus) {
    MORVA_PROPERTY(Hp);
    MORVA_PROPERTY(HpMax);
    MORVA_PROPERTY(Attack);
    MORVA_PROPERTY(Defence);
    MORVA_PROPERTY(Critical);
    MORVA_PROPERTY(Sp);
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(Rarity);
    MORVA_PROPERTY(ElementType);
    MORVA_PROPERTY(OnUpdateHp);
    MORVA_PROPERTY(OnDead);
    MORVA_METHOD(RecoveryHp);
    MORVA_METHOD(UpdateHp);
    MORVA_STATIC_FIELD_AS(CharacterHpMaxValue, "CharacterHpMaxValue");
}

// ---- StatusEffectInfo ----

StatusEffectInfo::StatusEffectInfo(StatusEffectType t, int32_t probabilityPercent, int32_t timeMilliseconds)
    : type(t),
      probability(static_cast<float>(probabilityPercent) * 0.01f),
      time(static_cast<float>(timeMilliseconds) * 0.001f) {}

MORVA_BIND(StatusEffectInfo) {
    MORVA_FIELD(type);
    MORVA_FIELD(probability);
    MORVA_FIELD(time);
}

// ---- StatusEffectAction ----

StatusEffectAction::StatusEffectAction() : counter(managed::New<FloatCounter>()) {}

bool StatusEffectAction::get_IsPause() const { return counter->get_IsPause(); }

// Must succeed before Start(), which relies on info for the roll and on time for the length. It
// copies the duration and stops the counter, so a reused action begins from rest.
bool StatusEffectAction::Setup(StatusEffectInfo* effectInfo, float effectScale) {
    if (effectInfo == nullptr) return false;
    info = effectInfo;
    scale = effectScale;
    time = effectInfo->time;
    counter->Stop();
    return true;
}

bool StatusEffectAction::Start(Owner* owner, System::Action* finished) {
    // The roll comes first, so a failed one returns before any visual, sound or counter exists,
    // and finished is not stored.
    if (!CheckLottery()) return false;
    // Made before the sound because the sound call takes the effect object. The returned soundId
    // is kept so that pause, resume and finish act on this very sound.
    SetupEffectGameObject(owner);
    soundId = QuestBattle::AttackSoundManager::get_Instance()->PlayStatusEffectSe(QuestKind(get_Type()),
                                                                                  effectGameObject.Get());
    onFinished = finished;
    // Counts up from 0 to the duration in scaled time, so a stopped game clock halts it. The
    // callback holds the owner as a plain pointer; the owner therefore has to outlive the running
    // effect.
    counter->Start(
        0.0f, time, Time::get_deltaTime(),
        managed::NewDelegate<Pinwale::Action<float>>([self = this, owner](float) { self->OnCompleted(owner); }));
    // A reused action would otherwise compare its first frame with the last count of its previous
    // run and could deal damage immediately.
    beforeCounterValue = 0;
    return true;
}

// An early stop takes the same route as running out, so onFinished is called here too.
void StatusEffectAction::Stop(Owner* owner) {
    counter->Stop();
    Finish(owner);
}

// Returns true only when a running counter was actually paused. Freeze and paralysis use this
// result to decide whether to wake the owner, so repeated calls have no further effect.
bool StatusEffectAction::Pause(Owner*) {
    if (counter->get_IsPause() || counter->get_IsStop()) return false;
    counter->Pause();
    if (effectGameObject) {
        effectGameObject->SetActive(false);
        QuestBattle::AttackSoundManager::get_Instance()->PauseStatusEffectSe(QuestKind(get_Type()), soundId,
                                                                             effectGameObject.Get());
    }
    return true;
}

bool StatusEffectAction::Resume(Owner*) {
    if (!counter->get_IsPause()) return false;
    counter->Resume();
    if (effectGameObject) {
        effectGameObject->SetActive(true);
        QuestBattle::AttackSoundManager::get_Instance()->ResumeStatusEffectSe(QuestKind(get_Type()), soundId,
                                                                              effectGameObject.Get());
    }
    return true;
}

void StatusEffectAction::Update(Owner*) { counter->Update(Time::get_deltaTime()); }

void StatusEffectAction::OnCompleted(Owner* owner) { Finish(owner); }

// The common end of natural completion and Stop(). The visual is returned and its reference
// cleared before onFinished is called, so a callback that starts something new doesn't meet the
// old object.
void StatusEffectAction::Finish(Owner*) {
    if (effectGameObject) {
        Pellings::ResourceManager::Unspawn(effectGameObject.Get());
        effectGameObject = nullptr;
    }
    QuestBattle::AttackSoundManager::get_Instance()->StopStatusEffectSeById(soundId);
    if (onFinished) onFinished->Invoke();
}

// The base has no visual and reports false. Start() ignores the result, so an effect without an
// object still runs for its full time.
bool StatusEffectAction::SetupEffectGameObject(Owner*) { return false; }

// Loads the visual onto a body node. The raised form lifts it along the world's vertical axis by
// 0.5 units times the scale, so a scale of 2 lifts it by 1 unit; the head effects use this to
// float above the character.
bool StatusEffectAction::AttachEffect(MorvaEngine::Transform* node, bool raised) {
    effectGameObject = LoadEffectGameObject(get_EffectPrefabName(), node);
    if (!effectGameObject) return false;
    if (raised) {
        MorvaEngine::Transform* t = effectGameObject->get_transform();
        t->set_position(t->get_position() + MorvaEngine::Vector3{0, 0.5f * scale, 0});
    }
    return true;
}

// The roll lies between 0 and 1, so a probability of 0.35 succeeds about 35 times in 100 and a
// probability of 1 always does. Without info it fails.
bool StatusEffectAction::CheckLottery() { return info && MorvaEngine::Random::get_value() <= info->probability; }

GameObject* StatusEffectAction::LoadEffectGameObject(System::String* name, MorvaEngine::Transform* parent) {
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    GameObject* go = effects != nullptr ? effects->LoadStatusEffect(name) : nullptr;
    if (go == nullptr) return nullptr;
    MorvaEngine::Transform* t = go->get_transform();
    // The parent has to be set first, since the local position below is relative to it. The
    // rotation is set in world space, which keeps the effect upright even if the node is tilted.
    t->set_parent(parent);
    t->set_localPosition(MorvaEngine::Vector3{0, 0, 0});
    t->set_rotation(MorvaEngine::Quaternion::get_identity());
    t->set_localScale(t->get_localScale() * scale);
    // Particles don't necessarily follow the transform's scale, so their start speed and size are
    // multiplied as well. Passing true includes inactive children, which may be switched on later.
    for (MorvaEngine::ParticleSystem* ps : *go->GetComponentsInChildren<MorvaEngine::ParticleSystem>(true)) {
        ps->set_startSpeed(ps->get_startSpeed() * scale);
        ps->set_startSize(ps->get_startSize() * scale);
    }
    return go;
}

// Deals damage each time the counter passes a multiple of the interval. The remainder grows within
// an interval and falls back when a new one begins: with an interval of 1 s, going from 0.98 to
// 1.01 changes the remainder from 0.98 to 0.01, which triggers a hit, while 0.50 to 0.52 does not.
void StatusEffectAction::UpdateDamageOnTime(Owner* owner) {
    CharacterStatus* status = owner->get_Status();
    if (status->get_Hp() < 2) return;
    const float interval = Vantor::Common::GameConstant::BsDotInterval;
    const float now = counter->get_CurrentValue();
    if (std::fmod(beforeCounterValue, interval) > std::fmod(now, interval)) {
        int32_t damage = ParameterCalculator::CalculateDamageOnTimeStatusEffect(owner, get_Type());
        // The amount is capped to leave one hit point: with 50 left, a calculated 80 becomes 49.
        // This is also why the method returns early below 2 hit points, where there is nothing
        // left to take.
        damage = std::min(damage, status->get_Hp() - 1);
        auto* detail = managed::New<QuestBattle::Utils::DamageInfoDetail>();
        detail->IsBadStDamage = true;
        detail->LastDamage = damage;
        detail->BadStType = QuestKind(get_Type());
        owner->Damage(detail, true);
    }
    beforeCounterValue = counter->get_CurrentValue();
}

MORVA_BIND(StatusEffectAction) {
    MORVA_GETTER(EffectPrefabName);
    MORVA_GETTER(Color);
    MORVA_GETTER(Speed);
    MORVA_METHOD(Setup, managed::kVirtualMethod);
    MORVA_METHOD(Start, managed::kVirtualMethod);
    MORVA_METHOD(Stop, managed::kVirtualMethod);
    MORVA_METHOD(Pause, managed::kVirtualMethod);
    MORVA_METHOD(Resume, managed::kVirtualMethod);
    MORVA_METHOD(Update, managed::kVirtualMethod);
    MORVA_METHOD(Finish, managed::kVirtualMethod);
    MORVA_METHOD(SetupEffectGameObject, managed::kVirtualMethod);
    MORVA_METHOD(CheckLottery, managed::kVirtualMethod);
    MORVA_GETTER(Type);
    MORVA_GETTER(IsPause);
    MORVA_METHOD(OnCompleted);
    MORVA_METHOD(LoadEffectGameObject);
    MORVA_METHOD(UpdateDamageOnTime);
    MORVA_FIELD(info);
    MORVA_FIELD(effectGameObject);
    MORVA_FIELD(scale);
    MORVA_FIELD(time);
    MORVA_FIELD(soundId);
    MORVA_FIELD(counter);
    MORVA_FIELD(beforeCounterValue);
    MORVA_FIELD(onFinished);
}

// ---- the seven actions ----

System::String* StatusEffectNoneAction::get_EffectPrefabName() { return MORVA_LITERAL(""); }
MORVA_BIND(StatusEffectNoneAction) {}

System::String* StatusEffectConfusionAction::get_EffectPrefabName() { return MORVA_LITERAL("FX_STA_002"); }
Color StatusEffectConfusionAction::get_Color() {
    // PingPong swings the blend from 0 to 1 and back, so the tint fades both ways; at five times
    // speed one full swing takes 0.4 s.
    return Lerp(get_LerpStartColor(), get_LerpEndColor(), MorvaEngine::Mathf::PingPong(Time::get_time() * 5, 1));
}
bool StatusEffectConfusionAction::SetupEffectGameObject(Owner* owner) {
    return AttachEffect(owner->get_NodeHead(), true);
}
MORVA_BIND(StatusEffectConfusionAction) {}

System::String* StatusEffectFreezeAction::get_EffectPrefabName() { return MORVA_LITERAL("FX_STA_004"); }
bool StatusEffectFreezeAction::SetupEffectGameObject(Owner* owner) {
    return AttachEffect(owner->get_NodeSpine01(), false);
}
// The base decides whether the effect takes hold, and the owner is frozen only if it does, so a
// failed roll leaves the character moving.
bool StatusEffectFreezeAction::Start(Owner* owner, System::Action* finished) {
    if (!StatusEffectAction::Start(owner, finished)) return false;
    owner->Freeze(MORVA_LITERAL("Damage"), 0.2f);
    return true;
}
// The owner is released for as long as the effect is paused, which lets a paused character play
// other animations, as during the skill cut-in. Resume() freezes it again for the remaining time.
bool StatusEffectFreezeAction::Pause(Owner* owner) {
    if (!StatusEffectAction::Pause(owner)) return false;
    owner->WakeUpFromFreeze();
    return true;
}
bool StatusEffectFreezeAction::Resume(Owner* owner) {
    if (!StatusEffectAction::Resume(owner)) return false;
    owner->Freeze(MORVA_LITERAL("Damage"), 0.2f);
    return true;
}
void StatusEffectFreezeAction::Finish(Owner* owner) {
    // The ice breaks where it sat: made on the spine, left there in the world, gone after two seconds.
    if (GameObject* shards = LoadEffectGameObject(MORVA_LITERAL("FX_STA_005"), owner->get_NodeSpine01())) {
        shards->get_transform()->set_parent(nullptr);
        auto* life = shards->GetComponent<QuestBattle::EffectLifeTime>();
        // An object that already has the lifetime component keeps it and just gets the time set
        // anew, so two lifetimes don't compete over it.
        if (life == nullptr) life = shards->AddComponent<QuestBattle::EffectLifeTime>();
        life->lifeTime = 2.0f;
    }
    // Woken before the base class calls onFinished, so the callback meets an owner that can move
    // again.
    owner->WakeUpFromFreeze();
    StatusEffectAction::Finish(owner);
}
MORVA_BIND(StatusEffectFreezeAction) {}

System::String* StatusEffectParalyzeAction::get_EffectPrefabName() { return MORVA_LITERAL("FX_STA_003"); }
Color StatusEffectParalyzeAction::get_Color() {
    // Here the blend runs from 0 to 1 and then jumps back to the start colour, five times a
    // second, giving a flicker instead of the confusion effect's smooth swing.
    return Lerp(get_LerpStartColor(), get_LerpEndColor(), std::fmod(Time::get_time() * 5, 1.0f));
}
bool StatusEffectParalyzeAction::SetupEffectGameObject(Owner* owner) {
    return AttachEffect(owner->get_NodeSpine01(), false);
}
bool StatusEffectParalyzeAction::Start(Owner* owner, System::Action* finished) {
    if (!StatusEffectAction::Start(owner, finished)) return false;
    owner->Freeze(MORVA_LITERAL("Damage"), 0.2f);
    return true;
}
bool StatusEffectParalyzeAction::Pause(Owner* owner) {
    if (!StatusEffectAction::Pause(owner)) return false;
    owner->WakeUpFromFreeze();
    return true;
}
bool StatusEffectParalyzeAction::Resume(Owner* owner) {
    if (!StatusEffectAction::Resume(owner)) return false;
    owner->Freeze(MORVA_LITERAL("Damage"), 0.2f);
    return true;
}
// Same order as for freeze, without the shards: wake the owner, then clean up and report.
void StatusEffectParalyzeAction::Finish(Owner* owner) {
    owner->WakeUpFromFreeze();
    StatusEffectAction::Finish(owner);
}
MORVA_BIND(StatusEffectParalyzeAction) {}

System::String* StatusEffectBurnAction::get_EffectPrefabName() { return MORVA_LITERAL("FX_STA_006"); }
Color StatusEffectBurnAction::get_Color() {
    // The same jump back to the start colour as for paralysis, but once per second.
    return Lerp(get_LerpStartColor(), get_LerpEndColor(), std::fmod(Time::get_time(), 1.0f));
}
bool StatusEffectBurnAction::SetupEffectGameObject(Owner* owner) {
    return AttachEffect(owner->get_NodeSpine01(), false);
}
void StatusEffectBurnAction::Update(Owner* owner) {
    // The counter has to advance first, because UpdateDamageOnTime() compares its new value with
    // the one stored in the previous frame.
    StatusEffectAction::Update(owner);
    UpdateDamageOnTime(owner);
}
MORVA_BIND(StatusEffectBurnAction) {}

System::String* StatusEffectPoisonAction::get_EffectPrefabName() { return MORVA_LITERAL("FX_STA_001"); }
Color StatusEffectPoisonAction::get_Color() {
    return Lerp(get_LerpStartColor(), get_LerpEndColor(), std::fmod(Time::get_time(), 1.0f));
}
bool StatusEffectPoisonAction::SetupEffectGameObject(Owner* owner) { return AttachEffect(owner->get_NodeHead(), true); }
void StatusEffectPoisonAction::Update(Owner* owner) {
    StatusEffectAction::Update(owner);
    UpdateDamageOnTime(owner);
}
MORVA_BIND(StatusEffectPoisonAction) {}

System::String* StatusEffectSpeedDownAction::get_EffectPrefabName() { return MORVA_LITERAL("FX_STA_007"); }
Color StatusEffectSpeedDownAction::get_Color() {
    // A smooth swing like the confusion tint, at a fifth of its speed: one full cycle takes 2 s.
    return Lerp(get_LerpStartColor(), get_LerpEndColor(), MorvaEngine::Mathf::PingPong(Time::get_time(), 1));
}
bool StatusEffectSpeedDownAction::SetupEffectGameObject(Owner* owner) {
    return AttachEffect(owner->get_NodeSpine01(), false);
}
void StatusEffectSpeedDownAction::Update(Owner* owner) {
    StatusEffectAction::Update(owner);
    // The object hangs on a spine node and would turn with it, so its world rotation is reset
    // every frame to keep it upright.
    if (effectGameObject) effectGameObject->get_transform()->set_rotation(MorvaEngine::Quaternion::get_identity());
}
void StatusEffectSpeedDownAction::Finish(Owner* owner) {
    StatusEffectAction::Finish(owner);
    // Undoes the slowed playback that the Run state may have taken from this effect, and comes
    // after onFinished so that the speed ends at 1 whatever the callback set.
    owner->SetAnimationSpeed(1.0f);
}
MORVA_BIND(StatusEffectSpeedDownAction) {}

// ---- StatusEffectUtility ----

StatusEffectNoneAction* StatusEffectUtility::get_NoneAction() {
    // Created on first use and then shared by every character without an effect, so nothing
    // belonging to one character may be stored in it.
    if (s_noneAction.Get() == nullptr) s_noneAction = managed::New<StatusEffectNoneAction>();
    return s_noneAction.Get();
}

// Drops the shared instance; the next get_NoneAction() builds a new one.
void StatusEffectUtility::ResetForTests() { s_noneAction = nullptr; }

StatusEffectType StatusEffectUtility::ParseType(System::String* type) {
    if (type == nullptr) return StatusEffectType::None;
    // The position in this table is the enum value, so its order must follow StatusEffectType:
    // "Brn" sits at index 4 and yields the value 4. The comparison is exact, including case, and
    // null or unknown text becomes None.
    static constexpr const char* kNames[] = {"None", "Cnf", "Frz", "Par", "Brn", "Psn", "Spd"};
    const std::string text = type->ToUTF8();
    for (int32_t i = 0; i < 7; ++i) {
        if (text == kNames[i]) return static_cast<StatusEffectType>(i);
    }
    return StatusEffectType::None;
}

StatusEffectInfo* StatusEffectUtility::CreateInfo(System::String* type) { return CreateInfo(ParseType(type)); }
StatusEffectInfo* StatusEffectUtility::CreateInfo(System::String* type, int32_t probability) {
    return CreateInfo(ParseType(type), probability);
}
StatusEffectInfo* StatusEffectUtility::CreateInfo(System::String* type, int32_t probability, int32_t time) {
    return CreateInfo(ParseType(type), probability, time);
}
StatusEffectInfo* StatusEffectUtility::CreateInfo(StatusEffectType type) { return CreateInfo(type, 0, 0); }
StatusEffectInfo* StatusEffectUtility::CreateInfo(StatusEffectType type, int32_t probability) {
    return CreateInfo(type, probability, 0);
}
StatusEffectInfo* StatusEffectUtility::CreateInfo(StatusEffectType type, int32_t probability, int32_t time) {
    return managed::New<StatusEffectInfo>(type, probability, time);
}

// Does not return null. A null info, the None type and an unlisted value all give the shared none
// action, so callers can use the result without testing it. For the rest a new action is made each
// time and already set up, ready for Start().
StatusEffectAction* StatusEffectUtility::CreateAction(StatusEffectInfo* info, float scale) {
    StatusEffectAction* action = nullptr;
    switch (info != nullptr ? info->type : StatusEffectType::None) {
        case StatusEffectType::Cnf:
            action = managed::New<StatusEffectConfusionAction>();
            break;
        case StatusEffectType::Frz:
            action = managed::New<StatusEffectFreezeAction>();
            break;
        case StatusEffectType::Par:
            action = managed::New<StatusEffectParalyzeAction>();
            break;
        case StatusEffectType::Brn:
            action = managed::New<StatusEffectBurnAction>();
            break;
        case StatusEffectType::Psn:
            action = managed::New<StatusEffectPoisonAction>();
            break;
        case StatusEffectType::Spd:
            action = managed::New<StatusEffectSpeedDownAction>();
            break;
        default:
            return get_NoneAction();
    }
    if (!action->Setup(info, scale)) return get_NoneAction();
    return action;
}

MORVA_BIND(StatusEffectUtility) {
    MORVA_GETTER(NoneAction);
    MORVA_METHOD(ParseType);
    MORVA_OVERLOAD(CreateInfo, (StatusEffectInfo * (System::String*, int32_t, int32_t)), managed::Defaults(0, 0));
    MORVA_OVERLOAD(CreateInfo, (StatusEffectInfo * (StatusEffectType, int32_t, int32_t)), managed::Defaults(0, 0));
    MORVA_METHOD(CreateAction);
}

// ---- StatusBufferAction ----

StatusBufferAction::StatusBufferAction() : timer(managed::New<FloatTimer>()) {}

bool StatusBufferAction::get_IsRunning() const { return !timer->get_IsStop(); }

// Refuses while the timer hasn't stopped, so a running buffer can't be replaced underneath its
// owner. The new rates aren't applied yet: they stay at 1 until Start().
bool StatusBufferAction::Setup(BufferInfo* info) {
    if (!timer->get_IsStop()) return false;
    bufferInfo = info;
    onBufferCompleted = nullptr;
    timer->ClearOnCompleted();
    timer->Stop();
    ResetBufferRate();
    return true;
}

// Needs an earlier Setup(). Any leftover callback is discarded, not invoked, before the timer is
// stopped and started again, so a previous caller isn't told about this run.
bool StatusBufferAction::Start(System::Action* onCompleted) {
    if (!bufferInfo) return false;
    onBufferCompleted = nullptr;
    timer->ClearOnCompleted();
    timer->Stop();
    attackRate = bufferInfo->attackRate;
    defenceRate = bufferInfo->defenceRate;
    criticalRate = bufferInfo->criticalRate;
    onBufferCompleted = onCompleted;
    // Runs down from lifeTime to 0, whereas the status effects count up.
    timer->Start(bufferInfo->lifeTime, 0.0f, Time::get_deltaTime(),
                 managed::NewDelegate<Pinwale::Action<float>>(this, &StatusBufferAction::OnBufferTimeCompleted));
    return true;
}

void StatusBufferAction::Update() { timer->Update(Time::get_deltaTime()); }

void StatusBufferAction::OnBufferTimeCompleted(float) {
    if (onBufferCompleted) {
        // Taken out of the slot before the call so that it can run once only. It is invoked while
        // the buffed rates and the visual are still in place; both are cleared afterwards.
        System::Action* done = onBufferCompleted.Get();
        onBufferCompleted = nullptr;
        done->Invoke();
    }
    timer->ClearOnCompleted();
    ResetBufferRate();
    UnspawnEffect();
}

// Runs the completion step by hand, so a buffer ended early calls its callback, resets its rates
// and removes its visual just as an expired one does.
void StatusBufferAction::Stop() {
    timer->Stop();
    OnBufferTimeCompleted(0);
}

// The caller chooses whether the visual disappears during the pause; the skill cut-in passes true.
// The rates are left alone, so they still apply while the timer is held.
void StatusBufferAction::Pause(bool disableEffect) {
    if (timer->get_IsPause() || timer->get_IsStop()) return;
    if (effectGameObject && disableEffect) effectGameObject->SetActive(false);
    timer->Pause();
}

void StatusBufferAction::Resume() {
    if (!timer->get_IsPause()) return;
    // Switches the visual back on only if it is inactive, which also covers a pause that left it
    // showing.
    if (effectGameObject && !effectGameObject->get_activeSelf()) effectGameObject->SetActive(true);
    timer->Resume();
}

// The value 1 is the neutral multiplier: attack, defence and critical are then unchanged by the
// buffer.
void StatusBufferAction::ResetBufferRate() { attackRate = defenceRate = criticalRate = 1.0f; }

// Takes charge of the given visual, and from here on this class returns it. The former one is
// returned first, since its reference is about to be overwritten.
void StatusBufferAction::OnEmitEffect(GameObject* effect) {
    UnspawnEffect();
    effectGameObject = effect;
}

void StatusBufferAction::UnspawnEffect() {
    if (effectGameObject) Pellings::ResourceManager::Unspawn(effectGameObject.Get());
    // Cleared after the object is returned, so a second call, such as Stop() following a natural
    // end, doesn't return it again.
    effectGameObject = nullptr;
}

MORVA_BIND(StatusBufferAction) {
    MORVA_METHOD(Setup);
    MORVA_METHOD(Start);
    MORVA_METHOD(Stop);
    MORVA_METHOD(Update);
    MORVA_METHOD(Pause);
    MORVA_METHOD(Resume);
    MORVA_METHOD(ResetBufferRate);
    MORVA_METHOD(OnEmitEffect);
    MORVA_METHOD(UnspawnEffect);
    MORVA_METHOD(OnBufferTimeCompleted);
    MORVA_GETTER(BufferInfo);
    MORVA_GETTER(AttackRate);
    MORVA_GETTER(DefenceRate);
    MORVA_GETTER(CriticalRate);
    MORVA_FIELD(bufferInfo);
    MORVA_FIELD(attackRate);
    MORVA_FIELD(defenceRate);
    MORVA_FIELD(criticalRate);
    MORVA_FIELD(timer);
    MORVA_FIELD(onBufferCompleted);
    MORVA_FIELD(effectGameObject);
}

}  // namespace Vantor::Games::Common::Character::Status
