/*
 * Turns attack master rows into attack infos and runs them as actions on a Character.
 * AttackInfo::Setup has AttackInfoUtility build the behaviour info; AttackActionFactory then makes
 * an action for the info, and its ActionBehaviour does the hitting, healing or buffing. Setup must
 * come before the other calls on an action, since it stores the infos that Start, Update and the
 * animation event handlers dereference. For fighting attacks a FightingCollider remembers who was
 * hit while the hit window is open. AttackCoolTime runs the waiting time that a heavy attack
 * starts.
 */
#include "game/battle/common/AttackInfos.h"

#include <cmath>
#include <cstring>
#include <string>

#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/CollisionShapes.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/Enemy.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/common/MotionSetting.h"
#include "game/masterdata/records/AttackCollision.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterAttack.h"
#include "game/model/AttackBehaviorModel.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::Common::Character::Attack {
namespace {
using Vantor::Model::Orvels::ShapeType;
using Nullable = managed::Nullable<int32_t>;

// Indexed by the value of AttackType, so the order must match the enum: "Heavy1" stands at 5 and
// decodes to AttackType 5. NameOf and DecodeAttackType both use the length 12 as a literal, so a
// new name means changing them too.
constexpr const char* kAttackTypeNames[] = {"None",    "Normal1",      "Normal2",      "Normal3",
                                            "Normal4", "Heavy1",       "Heavy2",       "Heavy3",
                                            "ExSkill", "EnemyNormal1", "EnemyNormal2", "EnemyNormal3"};

// The attack groups are told apart by their names. A type outside the table has the empty name,
// which contains none of the parts asked for, so it belongs to no group.
bool NameContains(AttackType type, const char* part) {
    return std::strstr(AttackInfoUtility::NameOf(type), part) != nullptr;
}

System::String* Text(const std::string& s) { return System::String::New(s.c_str()); }

// The master columns for probability and time may be empty; GetValueOrDefault then passes 0.
Status::StatusEffectInfo* StatusEffectOf(System::String* type, Nullable probability, Nullable time) {
    return Status::StatusEffectUtility::CreateInfo(type, probability.GetValueOrDefault(), time.GetValueOrDefault());
}
}  // namespace

// ---- behaviour infos ----

MORVA_BIND(AttackBehaviourInfo) {
    MORVA_GETTER(Type);
    MORVA_GETTER(CollisionRange);
    // Setup has three overloads, so each is bound with its signature to say which one is meant.
    MORVA_OVERLOAD(Setup, (void(MCharacterAttack*)), managed::kVirtualMethod);
    MORVA_OVERLOAD(Setup, (void(Status::EnemyAttackMaster*)), managed::kVirtualMethod);
    MORVA_OVERLOAD(Setup, (void(Character*)), managed::kVirtualMethod);
    MORVA_METHOD(CheckHit, managed::kVirtualMethod);
}

// Copies the heal settings unscaled. ActionBehaviourHeal::Heal later multiplies the value by the
// maximum HP, so it is a fraction and not a number of points.
void AttackBehaviourHealInfo::Setup(MCharacterAttack* attack) {
    Vantor::Model::AttackBehaviorModel* model = attack->get_Behavior();
    healTarget = static_cast<HealTarget>(model->get_HealType());
    value = model->get_HealValue();
}
MORVA_BIND(AttackBehaviourHealInfo) {
    MORVA_FIELD(healTarget);
    MORVA_FIELD(value);
    MORVA_GETTER(HealTarget);
    MORVA_GETTER(Value);
}

// Before SetupCollision has chosen a shape the range is 0 and CheckHit reports no hit.
float AttackBehaviourFightingInfo::get_CollisionRange() { return shape ? shape->get_CollisionRange() : 0.0f; }
// A row without a collision record passes null on, and SetupCollision throws a null reference for
// it. The null is therefore reported in one place for both a missing collision and a missing
// fighting part.
void AttackBehaviourFightingInfo::Setup(MCharacterAttack* attack) {
    Vantor::Model::Orvels::MAttackCollision* collision = attack->get_Collision();
    SetupCollision(collision != nullptr ? collision->get_Fighting() : nullptr);
}
// Enemy rows keep their collision under another getter but share the rest of the path with the
// player's attacks.
void AttackBehaviourFightingInfo::Setup(Status::EnemyAttackMaster* attack) {
    Vantor::Model::Orvels::MAttackCollision* collision = attack->get_CollisionMaster();
    SetupCollision(collision != nullptr ? collision->get_Fighting() : nullptr);
}
// Lets the shape take what it needs from the attacker. ActionBehaviourFighting::Start calls this
// at the start of every attack, not once per info.
void AttackBehaviourFightingInfo::Setup(Character* character) {
    if (shape) shape->Setup(character);
}
bool AttackBehaviourFightingInfo::CheckHit(MorvaEngine::Transform* my, MorvaEngine::Transform* target) {
    return shape ? shape->CheckHit(my, target) : false;
}
// Picks the factory by the record's shape type and replaces any earlier shape. An unknown type
// throws and leaves the earlier shape in place.
void AttackBehaviourFightingInfo::SetupCollision(Vantor::Model::Orvels::FightingAttackCollision* fightingCollision) {
    if (fightingCollision == nullptr) managed::ThrowNullReference();
    switch (fightingCollision->get_ShapeType()) {
        case ShapeType::Fan:
            shape = managed::New<CollisionShapeFanFactory>()->Create(fightingCollision);
            break;
        case ShapeType::Belt:
            shape = managed::New<CollisionShapeBeltFactory>()->Create(fightingCollision);
            break;
        case ShapeType::Circle:
            shape = managed::New<CollisionShapeCircleFactory>()->Create(fightingCollision);
            break;
        case ShapeType::Tail:
            shape = managed::New<CollisionShapeTailFactory>()->Create(fightingCollision);
            break;
        default:
            managed::ThrowNew<System::ArgumentException>("Unknown collision shape type: %d",
                                                         static_cast<int>(fightingCollision->get_ShapeType()));
    }
}
// Returned as a plain int, so callers compare it with a ShapeType cast to int32_t. Without a shape
// it is 0.
int32_t AttackBehaviourFightingInfo::get_ShapeType() { return shape ? shape->get_ShapeType() : 0; }
MORVA_BIND(AttackBehaviourFightingInfo) {
    MORVA_FIELD(shape);
    MORVA_METHOD(SetupCollision);
    MORVA_GETTER(ShapeType);
    MORVA_GETTER(Shape);
}

// Same pattern as the fighting info: a missing collision record reaches SetupCollision as null and
// throws there.
void AttackBehaviourProjectileInfo::Setup(MCharacterAttack* attack) {
    Vantor::Model::Orvels::MAttackCollision* collision = attack->get_Collision();
    SetupCollision(collision != nullptr ? collision->get_Projectile() : nullptr);
}
void AttackBehaviourProjectileInfo::Setup(Status::EnemyAttackMaster* attack) {
    Vantor::Model::Orvels::MAttackCollision* collision = attack->get_CollisionMaster();
    SetupCollision(collision != nullptr ? collision->get_Projectile() : nullptr);
}
// Copies the record into plain fields, so the record is not needed again once Setup is done.
void AttackBehaviourProjectileInfo::SetupCollision(
    Vantor::Model::Orvels::ProjectileAttackCollision* projectileCollision) {
    if (projectileCollision == nullptr) managed::ThrowNullReference();
    width = projectileCollision->get_Width();
    // The height is fixed at 1 and does not come from the record.
    height = 1;
    length = projectileCollision->get_Length();
    speed = projectileCollision->get_Speed();
    lifeTime = projectileCollision->get_Time();
    impactType = static_cast<int32_t>(projectileCollision->get_ImpactType());
    impactRadius = projectileCollision->get_ImpactRadius();
}
MORVA_BIND(AttackBehaviourProjectileInfo) {
    MORVA_FIELD(width);
    MORVA_FIELD(height);
    MORVA_FIELD(length);
    MORVA_FIELD(speed);
    MORVA_FIELD(lifeTime);
    MORVA_FIELD(impactType);
    MORVA_FIELD(impactRadius);
    MORVA_METHOD(SetupCollision);
}

void AttackBehaviourBufferInfo::Setup(MCharacterAttack* attack) {
    Vantor::Model::AttackBehaviorModel* model = attack->get_Behavior();
    // The master values are percentages added to a base of 1: 20 gives a rate of 1.2, -30 gives
    // 0.7, and 0 gives 1, which changes nothing when multiplied.
    attackRate = 1 + static_cast<float>(model->get_BuffAtkVal()) * 0.01f;
    defenceRate = 1 + static_cast<float>(model->get_BuffDefVal()) * 0.01f;
    criticalRate = 1 + static_cast<float>(model->get_BuffCrtVal()) * 0.01f;
    // The master time is in thousandths, so 5000 becomes a life time of 5.
    lifeTime = static_cast<float>(model->get_BuffTimeVal()) * 0.001f;
}
MORVA_BIND(AttackBehaviourBufferInfo) {
    MORVA_FIELD(attackRate);
    MORVA_FIELD(defenceRate);
    MORVA_FIELD(criticalRate);
    MORVA_FIELD(lifeTime);
}

MORVA_BIND(AttackBehaviourTypeExtension) {
    MORVA_METHOD(IsDamageBehaviour);
    MORVA_METHOD(IsHealBehaviour);
    MORVA_METHOD(IsBufferBehaviour);
}

// ---- attack infos ----

AttackInfo::AttackInfo(Character* attackOwner) : owner(attackOwner), animatorStateName(System::String::Empty()) {}

// Fills the part common to all player attacks. The subclasses call this first and then add their
// names, icon and status effect.
void AttackInfo::Setup(MCharacterAttack* attack) {
    id = attack->get_Id();
    // Creates a new behaviour info on each Setup; an unknown behaviour type throws here, before
    // the remaining fields are set.
    behaviour = AttackInfoUtility::CreateBehavior(attack);
    Vantor::Model::AttackBehaviorModel* model = attack->get_Behavior();
    magnification = model->get_Magnification();
    canChase = model->get_CanChase();
    knockBackType = static_cast<KnockBackType>(model->get_DoDown());
    knockBackWeight = model->get_Weight();
}

// Needs a behaviour, so it may only be called after Setup.
float AttackInfo::get_CollisionRange() { return behaviour->get_CollisionRange(); }

MORVA_BIND(AttackInfo) {
    MORVA_GETTER(Type);
    MORVA_GETTER(Owner);
    MORVA_METHOD(Setup, managed::kVirtualMethod);
    MORVA_GETTER(Id);
    MORVA_GETTER(AnimatorStateName);
    MORVA_GETTER(Behaviour);
    MORVA_GETTER(Magnification);
    MORVA_GETTER(EffectType);
    MORVA_GETTER(CanChase);
    MORVA_GETTER(KnockBackType);
    MORVA_GETTER(KnockBackWeight);
    MORVA_GETTER(StatusEffectInfo);
    MORVA_GETTER(SpriteName);
    MORVA_GETTER(CollisionRange);
}

// Number 2 gives the type Normal2 and the animator state "Attack2". A number outside 1 to 4 has no
// entry in the name table, so DecodeAttackType throws.
void NormalAttackInfo::Setup(Vantor::Model::CharacterModel* characterModel, MCharacterAttack* attack,
                             int32_t attackNo) {
    AttackInfo::Setup(attack);
    no = attackNo;
    attackType = AttackInfoUtility::DecodeAttackType(Text("Normal" + std::to_string(no)));
    animatorStateName = Text("Attack" + std::to_string(no));
    Vantor::Model::Orvels::MCharacter* master = characterModel->get_Master();
    // Icon and status effect come from the character's row and not from the attack's, so all
    // normal attacks of a character share them.
    effectType = AttackInfoUtility::DecodeEffectType(master->get_NormalAtkIcon());
    SpriteName = master->get_NormalAtkIcon();
    statusEffectInfo = StatusEffectOf(master->get_NormalAtkStateEffect(), master->get_NormalAtkStateEffectProbability(),
                                      master->get_NormalAtkStateEffectTime());
}
MORVA_BIND(NormalAttackInfo) {
    MORVA_FIELD(attackType);
    MORVA_FIELD(no);
    MORVA_OVERLOAD(Setup, (void(Vantor::Model::CharacterModel*, MCharacterAttack*, int32_t)));
    MORVA_GETTER(No);
}

// Unlike the normal attacks, each heavy attack has its own icon, cool time and status effect
// columns, chosen by the attack number.
void HeavyAttackInfo::Setup(Vantor::Model::CharacterModel* characterModel, MCharacterAttack* attack, int32_t attackNo) {
    AttackInfo::Setup(attack);
    no = attackNo;
    // Throws for any number outside 1 to 3, so the last branch below is reached only with number
    // 1.
    attackType = AttackInfoUtility::DecodeAttackType(Text("Heavy" + std::to_string(no)));
    animatorStateName = Text("Sp" + std::to_string(no));
    Vantor::Model::Orvels::MCharacter* m = characterModel->get_Master();
    System::String* icon = nullptr;
    Nullable ct;
    if (no == 3) {
        icon = m->get_HeavyAtkIcon3();
        ct = m->get_HeavyAtkCt3();
        statusEffectInfo = StatusEffectOf(m->get_HeavyAtkStatusEffect3(), m->get_HeavyAtkStatusEffect3Probability(),
                                          m->get_HeavyAtkStatusEffect3Time());
    } else if (no == 2) {
        icon = m->get_HeavyAtkIcon2();
        ct = m->get_HeavyAtkCt2();
        statusEffectInfo = StatusEffectOf(m->get_HeavyAtkStatusEffect2(), m->get_HeavyAtkStatusEffect2Probability(),
                                          m->get_HeavyAtkStatusEffect2Time());
    } else {
        icon = m->get_HeavyAtkIcon1();
        ct = m->get_HeavyAtkCt1();
        statusEffectInfo = StatusEffectOf(m->get_HeavyAtkStatusEffect1(), m->get_HeavyAtkStatusEffect1Probability(),
                                          m->get_HeavyAtkStatusEffect1Time());
    }
    effectType = AttackInfoUtility::DecodeEffectType(icon);
    SpriteName = icon;
    // Converts thousandths to whole units, so 8000 becomes 8. An empty column means no waiting
    // time.
    coolTime = ct.get_HasValue() ? static_cast<float>(ct.GetValueOrDefault()) * 0.001f : 0.0f;
}
MORVA_BIND(HeavyAttackInfo) {
    MORVA_FIELD(attackType);
    MORVA_FIELD(no);
    MORVA_FIELD(coolTime);
    MORVA_OVERLOAD(Setup, (void(Vantor::Model::CharacterModel*, MCharacterAttack*, int32_t)));
    MORVA_GETTER(No);
    MORVA_GETTER(CoolTime);
}

// Sets no effect type and no sprite name, so both keep the values they had before the call.
void ExSkillAttackInfo::Setup(Vantor::Model::CharacterModel* characterModel, MCharacterAttack* attack) {
    AttackInfo::Setup(attack);
    animatorStateName = MORVA_LITERAL("Skill");
    // The status effect is read from the character's row; the behaviour and magnification already
    // came from the attack's row in the base Setup.
    Vantor::Model::Orvels::MCharacter* m = characterModel->get_Master();
    statusEffectInfo = StatusEffectOf(m->get_ExAtkStatusEffect(), m->get_ExAtkStatusEffectProbability(),
                                      m->get_ExAtkStatusEffectTime());
}
MORVA_BIND(ExSkillAttackInfo) { MORVA_OVERLOAD(Setup, (void(Vantor::Model::CharacterModel*, MCharacterAttack*))); }

// ---- AttackInfoUtility ----

AttackBehaviourInfo* AttackInfoUtility::CreateBehavior(MCharacterAttack* attack) {
    AttackBehaviourInfo* info = nullptr;
    const AttackBehaviourType type = attack->get_BehaviourType();
    switch (type) {
        case AttackBehaviourType::Heal:
            info = managed::New<AttackBehaviourHealInfo>();
            break;
        case AttackBehaviourType::Fighting:
            info = managed::New<AttackBehaviourFightingInfo>();
            break;
        case AttackBehaviourType::Projectile:
            info = managed::New<AttackBehaviourProjectileInfo>();
            break;
        case AttackBehaviourType::Buffer:
            info = managed::New<AttackBehaviourBufferInfo>();
            break;
        default:
            managed::ThrowNew<System::ArgumentException>("Unknown attack behaviour type: %d", static_cast<int>(type));
    }
    // Virtual, so the call reaches the Setup of the class created above. The default branch
    // throws, so info is never null here.
    info->Setup(attack);
    return info;
}

// Enemy attacks can only be projectiles or fighting attacks; Heal and Buffer throw here, although
// the player's overload accepts them.
AttackBehaviourInfo* AttackInfoUtility::CreateBehavior(Status::EnemyAttackMaster* attack) {
    AttackBehaviourInfo* info = nullptr;
    const AttackBehaviourType type = attack->get_AttackBehaviourType();
    if (type == AttackBehaviourType::Projectile) {
        info = managed::New<AttackBehaviourProjectileInfo>();
    } else if (type == AttackBehaviourType::Fighting) {
        info = managed::New<AttackBehaviourFightingInfo>();
    } else {
        managed::ThrowNew<System::ArgumentException>("Unknown enemy attack behaviour type: %d", static_cast<int>(type));
    }
    info->Setup(attack);
    return info;
}

// Only the first character counts: an icon name starting with '3' gives effect type 3. Null, an
// empty name or any first character outside '1' to '5' gives the zero value.
EffectType AttackInfoUtility::DecodeEffectType(System::String* icon) {
    if (icon == nullptr || icon->Length() == 0) return EffectType{};
    const char16_t first = icon->Chars()[0];
    if (first < u'1' || first > u'5') return EffectType{};
    return static_cast<EffectType>(first - u'0');
}

// The inverse of NameOf. The match is exact and case-sensitive; null is treated as an empty name,
// which is not in the table and so throws.
AttackType AttackInfoUtility::DecodeAttackType(System::String* text) {
    const std::string name = text != nullptr ? text->ToUTF8() : std::string();
    for (int32_t i = 0; i < 12; ++i) {
        if (name == kAttackTypeNames[i]) return static_cast<AttackType>(i);
    }
    managed::ThrowNew<System::ArgumentException>("Requested value '%s' was not found.", name.c_str());
}

// Returns the empty string for a value outside the table and never null, which NameContains relies
// on when it calls strstr.
const char* AttackInfoUtility::NameOf(AttackType type) {
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < 12 ? kAttackTypeNames[i] : "";
}

// "EnemyNormal1" also contains "Normal", so enemy attacks have to be ruled out explicitly.
bool AttackInfoUtility::IsNormalAttack(AttackType type) {
    return NameContains(type, "Normal") && !NameContains(type, "Enemy");
}
bool AttackInfoUtility::IsHeavyAttack(AttackType type) { return NameContains(type, "Heavy"); }
bool AttackInfoUtility::IsEnemyNormalAttack(AttackType type) { return NameContains(type, "EnemyNormal"); }

MORVA_BIND(AttackInfoUtility) {
    MORVA_OVERLOAD(CreateBehavior, (AttackBehaviourInfo * (MCharacterAttack*)));
    MORVA_OVERLOAD(CreateBehavior, (AttackBehaviourInfo * (Status::EnemyAttackMaster*)));
    MORVA_METHOD(DecodeEffectType);
    MORVA_METHOD(DecodeAttackType);
    MORVA_METHOD(IsNormalAttack);
    MORVA_METHOD(IsHeavyAttack);
    MORVA_METHOD(IsEnemyNormalAttack);
    MORVA_METHOD(IsExSkillAttack);
}

// ---- hit info and hit window ----

AttackHitInfo::AttackHitInfo() : effectPrefabPath(System::String::Empty()), soundBankName(System::String::Empty()) {}
MORVA_BIND(AttackHitInfo) {
    MORVA_FIELD(effectPrefabPath);
    MORVA_FIELD(soundBankName);
    MORVA_METHOD(Setup);
    MORVA_GETTER(EffectPrefabPath);
    MORVA_GETTER(SoundBankName);
}

namespace {
// Null when the character has no current attack, which the callers below must expect between
// attacks.
AttackBehaviourInfo* CurrentBehaviourInfo(Character* character) {
    AttackInfo* info = character->get_CurrentAttackInfo();
    return info != nullptr ? info->get_Behaviour() : nullptr;
}
bool IsFighting(Character* character) {
    AttackBehaviourInfo* info = CurrentBehaviourInfo(character);
    return info != nullptr && info->get_Type() == AttackBehaviourType::Fighting;
}
}  // namespace

// The list is created once and only cleared afterwards, never replaced.
FightingCollider::FightingCollider() : collidedList(managed::New<managed::List<MapObject*>>()) {}

// Opens the hit window. A second start while it is open returns false and keeps the list, so
// targets already hit in this window are not hit again.
bool FightingCollider::Start(Character* character) {
    if (!IsFighting(character) || isCheckCollision) return false;
    isCheckCollision = true;
    // A new window starts with nobody hit, so each window of an attack can hit the same target
    // once.
    collidedList->Clear();
    return true;
}

// Runs once per update while the window is open. If A and B are in reach of the search and A is
// hit in the first update, A is on collidedList and the second update tests only B.
void FightingCollider::Update(Character* character) {
    if (!isCheckCollision) return;
    managed::List<MapObject*>* targets = character->FindAttackTargetList();
    if (targets == nullptr) return;
    // Edits the list returned by FindAttackTargetList in place, so that list must be one this code
    // may change.
    for (MapObject* hit : *collidedList) targets->Remove(hit);
    AttackBehaviourInfo* info = CurrentBehaviourInfo(character);
    if (info == nullptr) return;
    for (MapObject* target : *targets) {
        if (target == nullptr) continue;
        // The search yields only candidates; the behaviour info decides by the two transforms
        // whether the attack really reaches.
        if (!info->CheckHit(character->get_transform(), target->get_transform())) continue;
        AttackAction* action = character->get_CurrentAttackAction();
        // The attacker is told before the target.
        character->OnSuccessCollision(action, target);
        // The current action is read again and not reused, so the target gets the action that is
        // current after the attacker's callback has run.
        target->OnCollisionAttack(character->get_CurrentAttackAction());
        // From here on the target is skipped until the next window opens.
        collidedList->Add(target);
    }
}

// Closes the window. Returns false and changes nothing if it is not open, so the finish event and
// the end of the attack may both call it.
bool FightingCollider::Stop(Character* character) {
    if (!IsFighting(character) || !isCheckCollision) return false;
    isCheckCollision = false;
    collidedList->Clear();
    return true;
}

MORVA_BIND(FightingCollider) {
    MORVA_FIELD(isCheckCollision);
    MORVA_FIELD(collidedList);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(Stop);
}

// ---- action behaviours ----

void ActionBehaviour::Setup(AttackBehaviourInfo*) { hitInfo = managed::New<AttackHitInfo>(); }
MORVA_BIND(ActionBehaviour) {
    MORVA_FIELD(hitInfo);
    MORVA_GETTER(BehaviourInfo);
    MORVA_METHOD(Setup, managed::kVirtualMethod);
    MORVA_METHOD(Start, managed::kVirtualMethod);
    MORVA_METHOD(End, managed::kVirtualMethod);
    MORVA_METHOD(Update, managed::kVirtualMethod);
    MORVA_METHOD(CheckHit, managed::kVirtualMethod);
    MORVA_METHOD(OnEffect, managed::kVirtualMethod);
    MORVA_METHOD(OnStartedInput, managed::kVirtualMethod);
    MORVA_METHOD(OnFinishedInput, managed::kVirtualMethod);
    MORVA_METHOD(OnStartedHitJudge, managed::kVirtualMethod);
    MORVA_METHOD(OnFinishedHitJudge, managed::kVirtualMethod);
    MORVA_METHOD(OnExPreActionFinished, managed::kVirtualMethod);
    MORVA_METHOD(OnExFinished, managed::kVirtualMethod);
    MORVA_GETTER(HitInfo);
}

// The collider lives as long as the behaviour, so its window state carries over between updates.
ActionBehaviourFighting::ActionBehaviourFighting() : fightingCollider(managed::New<FightingCollider>()) {}
AttackBehaviourInfo* ActionBehaviourFighting::get_BehaviourInfo() { return behaviourInfo.Get(); }
// The base Setup makes a fresh hit info first; then the info is kept under its own type, so the
// handlers can use the fighting members without casting.
void ActionBehaviourFighting::Setup(AttackBehaviourInfo* info) {
    ActionBehaviour::Setup(info);
    behaviourInfo = managed::Cast<AttackBehaviourFightingInfo*>(info);
}
// Refreshes the shape from the attacker. For a tail shape it also fixes the end point now, from
// the direction faced at the start; turning later in the attack does not move it.
void ActionBehaviourFighting::Start(Character* character) {
    behaviourInfo->Setup(character);
    if (behaviourInfo->get_ShapeType() == static_cast<int32_t>(ShapeType::Tail)) {
        // The cast relies on the Tail check just above.
        auto* tail = static_cast<CollisionShapeTail*>(behaviourInfo->get_Shape());
        endPoint = character->CalculateRayHitPoint(character->get_transform()->get_forward(), tail->get_MaxLength());
    }
}
// Closes the hit window even when the attack ends before its finish event has arrived.
void ActionBehaviourFighting::End(Character* character) { fightingCollider->Stop(character); }
void ActionBehaviourFighting::Update(Character* character) { fightingCollider->Update(character); }
// The window opens first, then the effect and sound for its hits are taken from the event. An
// event that decodes to no effect throws a null reference.
void ActionBehaviourFighting::OnStartedHitJudge(Character* character, AnimationEvent* e) {
    fightingCollider->Start(character);
    EffectEventInfo* effect = AnimationEventUtility::DecodeEffectEvent(e);
    if (effect == nullptr) managed::ThrowNullReference();
    hitInfo->Setup(effect->get_PrefabPath(), effect->get_SoundBankName());
}
void ActionBehaviourFighting::OnFinishedHitJudge(Character* character, AnimationEvent*) {
    fightingCollider->Stop(character);
}
// Moves the attacker to the end point stored in Start, so Start must have run for this attack.
// Other shapes leave the position alone.
void ActionBehaviourFighting::OnExPreActionFinished(Character* character, AnimationEvent*) {
    if (behaviourInfo->get_ShapeType() == static_cast<int32_t>(ShapeType::Tail)) {
        character->get_transform()->set_position(endPoint);
    }
}
MORVA_BIND(ActionBehaviourFighting) {
    MORVA_FIELD(behaviourInfo);
    MORVA_FIELD(fightingCollider);
    MORVA_FIELD(endPoint);
}

AttackBehaviourInfo* ActionBehaviourHeal::get_BehaviourInfo() { return behaviourInfo.Get(); }
void ActionBehaviourHeal::Setup(AttackBehaviourInfo* info) {
    ActionBehaviour::Setup(info);
    behaviourInfo = managed::Cast<AttackBehaviourHealInfo*>(info);
}
// An ex skill heals when it ends and other attacks heal when they start. Start and End test
// opposite conditions, so an attack heals once as long as its type stays the same.
void ActionBehaviourHeal::Start(Character* character) {
    if (character->get_CurrentAttackType() != AttackType::ExSkill) Heal(character);
}
void ActionBehaviourHeal::End(Character* character) {
    if (character->get_CurrentAttackType() == AttackType::ExSkill) Heal(character);
}
// Rounds up: with 1250 maximum HP and a value of 0.25 the product is 312.5, so 313 is healed. Any
// positive product heals at least 1.
void ActionBehaviourHeal::Heal(Character* character) {
    const auto amount = static_cast<int32_t>(
        std::ceil(static_cast<float>(character->get_Status()->get_HpMax()) * behaviourInfo->get_Value()));
    // A target other than Myself or All heals nobody.
    switch (behaviourInfo->get_HealTarget()) {
        case HealTarget::Myself:
            character->Heal(amount, false);
            break;
        case HealTarget::All:
            character->HealForTeam(amount, false);
            break;
        default:
            break;
    }
}
MORVA_BIND(ActionBehaviourHeal) {
    MORVA_FIELD(behaviourInfo);
    MORVA_METHOD(Heal);
}

AttackBehaviourInfo* ActionBehaviourProjectile::get_BehaviourInfo() { return behaviourInfo.Get(); }
void ActionBehaviourProjectile::Setup(AttackBehaviourInfo* info) {
    ActionBehaviour::Setup(info);
    behaviourInfo = managed::Cast<AttackBehaviourProjectileInfo*>(info);
}
// Uses the event's projectile hit effect and not its plain prefab path, because the hit info
// describes the impact and not the launch.
void ActionBehaviourProjectile::OnEffect(Character*, AnimationEvent* e) {
    EffectEventInfo* effect = AnimationEventUtility::DecodeEffectEvent(e);
    if (effect == nullptr) managed::ThrowNullReference();
    hitInfo->Setup(effect->get_ProjectileHitEffectPrefabPath(), effect->get_SoundBankName());
}
MORVA_BIND(ActionBehaviourProjectile) { MORVA_FIELD(behaviourInfo); }

AttackBehaviourInfo* ActionBehaviourBuffer::get_BehaviourInfo() { return behaviourInfo.Get(); }
void ActionBehaviourBuffer::Setup(AttackBehaviourInfo* info) {
    ActionBehaviour::Setup(info);
    behaviourInfo = managed::Cast<AttackBehaviourBufferInfo*>(info);
}
// Only hands the rates and life time to the character's buffer action. The buff itself starts in
// OnExPreActionFinished, which depends on this having run first.
void ActionBehaviourBuffer::Start(Character* character) {
    character->get_StatusBufferAction()->Setup(behaviourInfo.Get());
}
void ActionBehaviourBuffer::OnExPreActionFinished(Character* character, AnimationEvent*) {
    character->get_StatusBufferAction()->Start(nullptr);
}
MORVA_BIND(ActionBehaviourBuffer) { MORVA_FIELD(behaviourInfo); }

// Returns a behaviour that is already set up. Each behaviour casts the info to its own info class,
// so the type reported by the info must agree with its real class.
ActionBehaviour* ActionBehaviourFactory::Create(AttackBehaviourInfo* behaviourInfo) {
    ActionBehaviour* behaviour = nullptr;
    switch (behaviourInfo->get_Type()) {
        case AttackBehaviourType::Heal:
            behaviour = managed::New<ActionBehaviourHeal>();
            break;
        case AttackBehaviourType::Fighting:
            behaviour = managed::New<ActionBehaviourFighting>();
            break;
        case AttackBehaviourType::Projectile:
            behaviour = managed::New<ActionBehaviourProjectile>();
            break;
        case AttackBehaviourType::Buffer:
            behaviour = managed::New<ActionBehaviourBuffer>();
            break;
        default:
            managed::ThrowNew<System::ArgumentException>("Unknown attack behaviour type");
    }
    behaviour->Setup(behaviourInfo);
    return behaviour;
}
MORVA_BIND(ActionBehaviourFactory) { MORVA_METHOD(Create); }

// ---- attack actions ----

void AttackAction::Setup(AttackInfo* attackInfo) {
    // A new behaviour is created on each Setup, so hit info and window state do not carry over
    // from an earlier attack.
    behaviour = ActionBehaviourFactory::Create(attackInfo->get_Behaviour());
}
MORVA_BIND(AttackAction) {
    MORVA_FIELD(behaviour);
    MORVA_GETTER(CurrentAttackInfo);
    MORVA_METHOD(Setup, managed::kVirtualMethod);
    MORVA_METHOD(Start, managed::kVirtualMethod);
    MORVA_METHOD(End, managed::kVirtualMethod);
    MORVA_METHOD(Update, managed::kVirtualMethod);
    MORVA_METHOD(CheckHit, managed::kVirtualMethod);
    MORVA_METHOD(OnEffect, managed::kVirtualMethod);
    MORVA_METHOD(OnStartedInput, managed::kVirtualMethod);
    MORVA_METHOD(OnFinishedInput, managed::kVirtualMethod);
    MORVA_METHOD(OnStartedHitJudge, managed::kVirtualMethod);
    MORVA_METHOD(OnFinishedHitJudge, managed::kVirtualMethod);
    MORVA_METHOD(OnExPreActionFinished, managed::kVirtualMethod);
    MORVA_METHOD(OnExFinished, managed::kVirtualMethod);
    MORVA_GETTER(Behaviour);
}

AttackInfo* NormalAttackAction::get_CurrentAttackInfo() { return currentAttackInfo.Get(); }
// Keeps the info under its own type for this class; the base Setup then builds the behaviour from
// the same object.
void NormalAttackAction::Setup(AttackInfo* attackInfo) {
    currentAttackInfo = managed::Cast<NormalAttackInfo*>(attackInfo);
    AttackAction::Setup(attackInfo);
}
// The attack is counted before the behaviour starts, so anything that reads the count during Start
// already sees this attack included.
void NormalAttackAction::Start(Character* c) {
    c->CountUpContinuousNormalAttack();
    AttackAction::Start(c);
}
// If this was the last attack of the chain, the count goes back so that the next normal attack
// begins a new chain.
void NormalAttackAction::End(Character* c) {
    CheckAndResetLastContinuousAttackCount(c);
    AttackAction::End(c);
}
// The same check when input opens: after the last attack of a chain, input given now must start
// from the beginning and not continue past the end.
void NormalAttackAction::OnStartedInput(Character* c, AnimationEvent* e) {
    CheckAndResetLastContinuousAttackCount(c);
    AttackAction::OnStartedInput(c, e);
}
// Once the input time is over the chain is broken, whichever attack it had reached. The base
// handler runs first and still sees the old count.
void NormalAttackAction::OnFinishedInput(Character* c, AnimationEvent* e) {
    AttackAction::OnFinishedInput(c, e);
    c->ResetContinuousNormalAttackCount();
}
// Resets only when the character says that the current count is the last of its chain; in the
// middle of a chain the count stays.
void NormalAttackAction::CheckAndResetLastContinuousAttackCount(Character* character) {
    if (character->CheckLastContinuousNormalAttack(character->get_ContinuousNormalAttackCount())) {
        character->ResetContinuousNormalAttackCount();
    }
}
MORVA_BIND(NormalAttackAction) {
    MORVA_FIELD(currentAttackInfo);
    MORVA_METHOD(CheckAndResetLastContinuousAttackCount);
}

AttackInfo* HeavyAttackAction::get_CurrentAttackInfo() { return currentAttackInfo.Get(); }
// Clears the outline flag as well, so a newly set up action does not flash until Start.
void HeavyAttackAction::Setup(AttackInfo* attackInfo) {
    currentAttackInfo = managed::Cast<HeavyAttackInfo*>(attackInfo);
    isFlashOutline = false;
    AttackAction::Setup(attackInfo);
}
// The cool time begins with the attack and not when it ends.
void HeavyAttackAction::Start(Character* c) {
    isFlashOutline = true;
    // A character may have no cool time for this number, hence the null check.
    // AttackCoolTime::Start does nothing if it is already counting.
    if (AttackCoolTime* coolTime = c->GetHeavyAttackCoolTime(currentAttackInfo->get_No())) coolTime->Start();
    AttackAction::Start(c);
}
// The flash is requested anew on each update and stops when the flag is cleared by the end of the
// input time or of the attack, whichever comes first.
void HeavyAttackAction::Update(Character* c) {
    if (isFlashOutline) c->FlashOutlineColor(CharacterUtility::get_AttackOutlineFlashColor());
    AttackAction::Update(c);
}
void HeavyAttackAction::End(Character* c) {
    isFlashOutline = false;
    AttackAction::End(c);
}
// A heavy attack also breaks the chain of normal attacks, so the next normal attack starts from
// the first.
void HeavyAttackAction::OnFinishedInput(Character* c, AnimationEvent* e) {
    AttackAction::OnFinishedInput(c, e);
    isFlashOutline = false;
    c->ResetContinuousNormalAttackCount();
}
MORVA_BIND(HeavyAttackAction) {
    MORVA_FIELD(currentAttackInfo);
    MORVA_FIELD(isFlashOutline);
}

AttackInfo* ExSkillAttackAction::get_CurrentAttackInfo() { return currentAttackInfo.Get(); }
void ExSkillAttackAction::Setup(AttackInfo* attackInfo) {
    currentAttackInfo = managed::Cast<ExSkillAttackInfo*>(attackInfo);
    AttackAction::Setup(attackInfo);
}
// The base call comes first, so a tail attack has moved to its end point and a buff has started
// before the hit info is filled.
void ExSkillAttackAction::OnExPreActionFinished(Character* c, AnimationEvent* e) {
    AttackAction::OnExPreActionFinished(c, e);
    EffectEventInfo* effect = AnimationEventUtility::DecodeEffectEvent(e);
    // The event must decode to an effect for every behaviour type, even for heals and buffs, which
    // use only its sound bank.
    if (effect == nullptr) managed::ThrowNullReference();
    // Heals and buffs hit nobody, so their effect path stays empty.
    System::String* path = System::String::Empty();
    switch (currentAttackInfo->get_Behaviour()->get_Type()) {
        case AttackBehaviourType::Projectile:
            path = effect->get_ProjectileHitEffectPrefabPath();
            break;
        case AttackBehaviourType::Fighting:
            path = effect->get_PrefabPath();
            break;
        default:
            break;
    }
    // Goes straight to the behaviour's hit info, which ActionBehaviour::Setup created.
    behaviour->hitInfo->Setup(path, effect->get_SoundBankName());
}
MORVA_BIND(ExSkillAttackAction) { MORVA_FIELD(currentAttackInfo); }

// Chooses the action by the group of the attack type. Whatever is neither normal, heavy nor enemy
// normal becomes an ex skill action, including None.
AttackAction* AttackActionFactory::Create(AttackInfo* attackInfo) {
    AttackAction* action = nullptr;
    const AttackType type = attackInfo->get_Type();
    if (AttackInfoUtility::IsNormalAttack(type)) {
        action = managed::New<NormalAttackAction>();
    } else if (AttackInfoUtility::IsHeavyAttack(type)) {
        action = managed::New<HeavyAttackAction>();
    } else if (AttackInfoUtility::IsEnemyNormalAttack(type)) {
        action = managed::New<EnemyNormalAttackAction>();
    } else {
        action = managed::New<ExSkillAttackAction>();
    }
    // Virtual, and each action casts the info to its own info class, so the info's type and its
    // class have to agree.
    action->Setup(attackInfo);
    return action;
}
MORVA_BIND(AttackActionFactory) { MORVA_METHOD(Create); }

// ---- AttackCoolTime ----

AttackCoolTime::AttackCoolTime() : timer(managed::New<FloatCounter>()) {}

// Starts counting from 0 to maxValue. Returns false while a count is still running, so a repeated
// start neither restarts the wait nor calls onStart again.
bool AttackCoolTime::Start() {
    if (!timer->get_IsStop()) return false;
    if (onStart) onStart->Invoke();
    // The delegate looks up onCompleted when the count ends, so callbacks added while it is
    // running are still called.
    timer->Start(0.0f, maxValue, MorvaEngine::Time::get_deltaTime(),
                 managed::NewDelegate<Pinwale::Action<float>>([self = this](float) {
                     if (self->onCompleted) self->onCompleted->Invoke();
                 }));
    return true;
}
// Advances by the frame's delta time, so it has to be called once per frame for the wait to keep
// real pace.
void AttackCoolTime::Update() { timer->Update(MorvaEngine::Time::get_deltaTime()); }
void AttackCoolTime::Pause() { timer->Pause(); }
void AttackCoolTime::Resume() { timer->Resume(); }
void AttackCoolTime::Stop() { timer->Stop(); }
// The attack is available exactly when the timer is stopped, which is also the condition for
// Start.
bool AttackCoolTime::get_CanAttack() const { return timer->get_IsStop(); }
float AttackCoolTime::get_CurrentValue() const { return timer->get_CurrentValue(); }
// Share of the wait that has passed, at most 1: a value of 2 out of 8 gives 0.25. Without a
// waiting time it returns 0, which avoids dividing by zero.
float AttackCoolTime::get_CurrentProgress() const {
    if (maxValue == 0) return 0;
    return std::min(get_CurrentValue() / maxValue, 1.0f);
}
// Adds to the callbacks already there and does not replace them, so adding the same one twice
// calls it twice.
void AttackCoolTime::AddOnStart(System::Action* callback) { onStart = managed::Combine(onStart.Get(), callback); }
void AttackCoolTime::AddOnCompleted(System::Action* callback) {
    onCompleted = managed::Combine(onCompleted.Get(), callback);
}
// Clears the timer's own callback too, so a count that is still running ends without telling
// anyone. The next Start gives the timer a new delegate.
void AttackCoolTime::ClearOnCompleted() {
    onCompleted = nullptr;
    timer->ClearOnCompleted();
}
MORVA_BIND(AttackCoolTime) {
    MORVA_FIELD(maxValue);
    MORVA_FIELD(timer);
    MORVA_FIELD(onStart);
    MORVA_FIELD(onCompleted);
    MORVA_METHOD(Setup);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(Pause);
    MORVA_METHOD(Resume);
    MORVA_METHOD(Stop);
    MORVA_GETTER(CanAttack);
    MORVA_GETTER(CurrentValue);
    MORVA_GETTER(MaxValue);
    MORVA_GETTER(RestTime);
    MORVA_GETTER(CurrentProgress);
    MORVA_METHOD(AddOnStart);
    MORVA_METHOD(AddOnCompleted);
    MORVA_METHOD(ClearOnStart);
    MORVA_METHOD(ClearOnCompleted);
}

}  // namespace Vantor::Games::Common::Character::Attack
