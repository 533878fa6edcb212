/*
 * Declares the data half and the running half of an attack, paired kind by kind. AttackInfoUtility
 * turns a master row into a behaviour info, an AttackInfo carries that info, and the two factories
 * produce the action and the action behaviour that run it. Control then flows one way: the
 * character calls AttackAction, which forwards the call to its ActionBehaviour, and the behaviour
 * works from its own typed info. Infos and actions start out empty, so Setup has to come before
 * anything else is called on them. AttackCoolTime stands apart and shares no state with the
 * actions.
 */
#pragma once
// An attack of the shared battle character in three layers: the info built from master data at set-up
// (identity, type, animator state, magnification, effect type, knock-back, status effect and what the
// attack does), the behaviour info (a melee shape, a projectile, a heal or a buff), and the action made
// each time the attack starts, whose behaviour answers the clip's input, hit-judge, effect and EX events.
// Beside them the heavy attacks' cool time.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class AnimationEvent;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Model::Orvels {
class MCharacterAttack;
class FightingAttackCollision;
class ProjectileAttackCollision;
// Declared with a fixed underlying type, so the enum is complete enough to pass by value here, but
// naming its members needs the full definition. The members below that carry a shape or impact
// type use a plain int32_t, the same underlying type.
enum class ShapeType : int32_t;
enum class ImpactType : int32_t;
}  // namespace Vantor::Model::Orvels
namespace Vantor::Games::Common {
class MapObject;
class FloatCounter;
}  // namespace Vantor::Games::Common
namespace Vantor::Games::Common::Character {
class Character;
}
namespace Vantor::Games::Common::Character::Status {
class StatusEffectInfo;
class EnemyAttackMaster;
}  // namespace Vantor::Games::Common::Character::Status

namespace Vantor::Games::Common::Character::Attack {

// Forward declared only: holding and returning a pointer works with this, while code that calls
// into the shape must include its definition.
class CollisionShape;

// Values run in blocks: 1 to 4 normal, 5 to 7 heavy, 8 EX, 9 to 11 enemy. The member names matter
// as much as the numbers, because types are also found by text: attack number 2 gives "Normal2",
// which is value 2. Renaming a member therefore breaks the lookup without any compile error.
enum class AttackType : int32_t {
    None = 0,
    Normal1 = 1,
    Normal2 = 2,
    Normal3 = 3,
    Normal4 = 4,
    Heavy1 = 5,
    Heavy2 = 6,
    Heavy3 = 7,
    ExSkill = 8,
    EnemyNormal1 = 9,
    EnemyNormal2 = 10,
    EnemyNormal3 = 11,
};
// The members are listed a second time here, so a new attack type has to be added both to the enum
// and to this list.
MORVA_ENUM("Vantor.Games.Common.Character.Attack", AttackType, None, Normal1, Normal2, Normal3, Normal4, Heavy1, Heavy2,
           Heavy3, ExSkill, EnemyNormal1, EnemyNormal2, EnemyNormal3)

enum class AttackBehaviourType : int32_t { Heal = 0, Fighting = 1, Projectile = 2, Buffer = 3 };
// CreateBehavior picks the info class from these numbers, so they must stay in step with the
// attack data; renumbering a member would make existing rows build a different kind of attack.
MORVA_ENUM("Vantor.Games.Common.Character.Attack", AttackBehaviourType, Heal, Fighting, Projectile, Buffer)

enum class EffectType : int32_t { Punch = 1, Sword = 2, Bow = 3, Spell = 4, Heal = 5 };
// Numbering starts at 1, which leaves 0 free to mean that no effect was found. An icon name
// beginning with 3 decodes to Bow, one beginning with 7 decodes to 0.
MORVA_ENUM("Vantor.Games.Common.Character.Attack", EffectType, Punch, Sword, Bow, Spell, Heal)

enum class KnockBackType : int32_t { Normal = 0, Strong = 1 };
MORVA_ENUM("Vantor.Games.Common.Character.Attack", KnockBackType, Normal, Strong)

enum class HealTarget : int32_t { None = 0, Myself = 1, All = 2 };
MORVA_ENUM("Vantor.Games.Common.Character.Attack", HealTarget, None, Myself, All)

using Character = Vantor::Games::Common::Character::Character;
using MCharacterAttack = Vantor::Model::Orvels::MCharacterAttack;
using AnimationEvent = MorvaEngine::AnimationEvent;

// ---- behaviour infos ----

class AttackBehaviourInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackBehaviourInfo, System::Object)
  public:
    // The base answers Heal, so a new subclass that forgets to override this is treated as a heal
    // by AttackBehaviourTypeExtension.
    virtual AttackBehaviourType get_Type() { return AttackBehaviourType::Heal; }
    virtual float get_CollisionRange() { return 0; }
    // One overload per data source, each empty by default. A subclass overrides just the sources
    // it supports; a call with another source does nothing, reports no error and leaves the fields
    // at their initial values.
    virtual void Setup(MCharacterAttack*) {}
    virtual void Setup(Status::EnemyAttackMaster*) {}
    virtual void Setup(Character*) {}
    virtual bool CheckHit(MorvaEngine::Transform*, MorvaEngine::Transform*) { return false; }
};

class AttackBehaviourHealInfo : public AttackBehaviourInfo {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackBehaviourHealInfo, AttackBehaviourInfo)
  public:
    AttackBehaviourType get_Type() override { return AttackBehaviourType::Heal; }
    // Overriding one Setup overload hides the others from callers holding this type, which is why
    // the using declaration below brings the inherited ones back.
    void Setup(MCharacterAttack* attack) override;
    using AttackBehaviourInfo::Setup;
    HealTarget get_HealTarget() const { return healTarget; }
    float get_Value() const { return value; }

    // None until Setup has run, so an info that was never filled names nobody to heal.
    HealTarget healTarget = HealTarget::None;
    float value = 0;
};

class AttackBehaviourFightingInfo : public AttackBehaviourInfo {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackBehaviourFightingInfo, AttackBehaviourInfo)
  public:
    AttackBehaviourType get_Type() override { return AttackBehaviourType::Fighting; }
    float get_CollisionRange() override;
    // All three overloads are overridden here, so unlike its siblings this class needs no using
    // declaration to keep them visible.
    void Setup(MCharacterAttack* attack) override;
    void Setup(Status::EnemyAttackMaster* attack) override;
    void Setup(Character* character) override;
    // The geometric test of the attack: it works from the two transforms and the shape, so the
    // shape has to be in place first.
    bool CheckHit(MorvaEngine::Transform* my, MorvaEngine::Transform* target) override;
    // ArgumentException for a shape type outside fan, belt, circle and tail.
    void SetupCollision(Vantor::Model::Orvels::FightingAttackCollision* fightingCollision);
    int32_t get_ShapeType();
    // Null until a collision has been set up, so callers that may run earlier must check.
    CollisionShape* get_Shape() const { return shape.Get(); }

    managed::Ptr<CollisionShape> shape;
};

class AttackBehaviourProjectileInfo : public AttackBehaviourInfo {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackBehaviourProjectileInfo, AttackBehaviourInfo)
  public:
    AttackBehaviourType get_Type() override { return AttackBehaviourType::Projectile; }
    // Half of the distance covered in the projectile's life time: speed 10 and life time 2 travel
    // 20, and the range reported is 10. With the initial zeros the range is 0.
    float get_CollisionRange() override { return speed * lifeTime * 0.5f; }
    void Setup(MCharacterAttack* attack) override;
    // Player and enemy rows are both supported; the overload taking a character stays the empty
    // base version.
    void Setup(Status::EnemyAttackMaster* attack) override;
    using AttackBehaviourInfo::Setup;
    void SetupCollision(Vantor::Model::Orvels::ProjectileAttackCollision* projectileCollision);

    float width = 0;
    float height = 0;
    float length = 0;
    float speed = 0;
    float lifeTime = 0;
    // Kept as the raw number, so a comparison with an ImpactType member needs a cast and the
    // enum's full definition.
    int32_t impactType = 0;  // Vantor.Model.Orvels.ImpactType
    float impactRadius = 0;
};

class AttackBehaviourBufferInfo : public AttackBehaviourInfo {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackBehaviourBufferInfo, AttackBehaviourInfo)
  public:
    AttackBehaviourType get_Type() override { return AttackBehaviourType::Buffer; }
    void Setup(MCharacterAttack* attack) override;
    using AttackBehaviourInfo::Setup;

    // The three rates start at 1 rather than 0, because a factor of 1 leaves whatever it
    // multiplies unchanged, whereas 0 would wipe it out.
    float attackRate = 1.0f;
    float defenceRate = 1.0f;
    float criticalRate = 1.0f;
    float lifeTime = 0;
};

class AttackBehaviourTypeExtension : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackBehaviourTypeExtension, System::Object)
  public:
    // Together the three predicates split the enumeration without overlap: 1 and 2 are damage, 0
    // is heal, 3 is buff. A behaviour type added later would satisfy none of them until it is
    // placed in one.
    static bool IsDamageBehaviour(AttackBehaviourType type) {
        return type == AttackBehaviourType::Fighting || type == AttackBehaviourType::Projectile;
    }
    static bool IsHealBehaviour(AttackBehaviourType type) { return type == AttackBehaviourType::Heal; }
    static bool IsBufferBehaviour(AttackBehaviourType type) { return type == AttackBehaviourType::Buffer; }
};

// ---- attack infos ----

class AttackInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackInfo, System::Object)
  public:
    explicit AttackInfo(Character* attackOwner);

    // None stands for an attack without a slot. The normal and heavy infos return a stored type,
    // and the EX info returns a constant.
    virtual AttackType get_Type() { return AttackType::None; }
    virtual Character* get_Owner() { return owner.Get(); }
    // Fills what all attack kinds have in common. The subclasses add Setup overloads with more
    // parameters instead of overriding this one, so a call through an AttackInfo pointer reaches
    // this version alone and leaves the subclass fields as they were.
    virtual void Setup(MCharacterAttack* attack);

    int32_t get_Id() const { return id; }
    System::String* get_AnimatorStateName() const { return animatorStateName; }
    AttackBehaviourInfo* get_Behaviour() const { return behaviour.Get(); }
    float get_Magnification() const { return magnification; }
    EffectType get_EffectType() const { return effectType; }
    bool get_CanChase() const { return canChase; }
    KnockBackType get_KnockBackType() const { return knockBackType; }
    float get_KnockBackWeight() const { return knockBackWeight; }
    Status::StatusEffectInfo* get_StatusEffectInfo() const { return statusEffectInfo.Get(); }
    System::String* get_SpriteName() const { return SpriteName; }
    float get_CollisionRange();

    // Stays at -1 until Setup, which keeps an unfilled info distinct from a row whose id is 0.
    int32_t id = -1;
    managed::Ptr<Character> owner;
    System::String* animatorStateName = nullptr;
    // Null until Setup. Code that reads the behaviour's type or range depends on the info having
    // been set up first.
    managed::Ptr<AttackBehaviourInfo> behaviour;
    float magnification = 1.0f;
    // Value-initialised to 0, which is no member of EffectType, so a switch over this field needs
    // to cope with a value outside the named ones.
    EffectType effectType{};
    bool canChase = false;
    KnockBackType knockBackType = KnockBackType::Normal;
    float knockBackWeight = 1.0f;
    managed::Ptr<Status::StatusEffectInfo> statusEffectInfo;
    System::String* SpriteName = nullptr;
};

class NormalAttackInfo : public AttackInfo {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", NormalAttackInfo, AttackInfo)
  public:
    explicit NormalAttackInfo(Character* attackOwner) : AttackInfo(attackOwner) {}
    AttackType get_Type() override { return attackType; }
    using AttackInfo::Setup;
    // ArgumentException when "Normal" + no names no attack type.
    void Setup(Vantor::Model::CharacterModel* characterModel, MCharacterAttack* attack, int32_t attackNo);
    int32_t get_No() const { return no; }

    // Written by the three-argument Setup. Until then get_Type answers None, even though the
    // object is already a normal attack by class.
    AttackType attackType = AttackType::None;
    int32_t no = 1;
};

class HeavyAttackInfo : public AttackInfo {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", HeavyAttackInfo, AttackInfo)
  public:
    explicit HeavyAttackInfo(Character* attackOwner) : AttackInfo(attackOwner) {}
    AttackType get_Type() override { return attackType; }
    using AttackInfo::Setup;
    // Numbers other than 2 and 3 read the first heavy attack's columns; only 1 to 3 name a type.
    void Setup(Vantor::Model::CharacterModel* characterModel, MCharacterAttack* attack, int32_t attackNo);
    int32_t get_No() const { return no; }
    float get_CoolTime() const { return coolTime; }

    AttackType attackType = AttackType::None;
    // Starts at 0, which is not a valid heavy attack number, while the normal attack's counterpart
    // starts at 1.
    int32_t no = 0;
    // In the info this is just the configured length; the running time is kept by an
    // AttackCoolTime, which receives a length through its own Setup.
    float coolTime = 0;
};

class ExSkillAttackInfo : public AttackInfo {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", ExSkillAttackInfo, AttackInfo)
  public:
    explicit ExSkillAttackInfo(Character* attackOwner) : AttackInfo(attackOwner) {}
    AttackType get_Type() override { return AttackType::ExSkill; }
    using AttackInfo::Setup;
    // Takes no attack number, since there is a single EX type and get_Type does not depend on any
    // stored field.
    void Setup(Vantor::Model::CharacterModel* characterModel, MCharacterAttack* attack);
};

class AttackInfoUtility : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackInfoUtility, System::Object)
  public:
    // ArgumentException for a behaviour type outside 0-3.
    static AttackBehaviourInfo* CreateBehavior(MCharacterAttack* attack);
    // ArgumentException for anything but a melee or projectile attack.
    static AttackBehaviourInfo* CreateBehavior(Status::EnemyAttackMaster* attack);
    // The effect type digit an icon name begins with; 0 for an empty name or a digit that names none.
    static EffectType DecodeEffectType(System::String* icon);
    // ArgumentException for a text that names no member exactly.
    static AttackType DecodeAttackType(System::String* text);
    static bool IsNormalAttack(AttackType type);
    static bool IsHeavyAttack(AttackType type);
    static bool IsEnemyNormalAttack(AttackType type);
    static bool IsExSkillAttack(AttackType type) { return type == AttackType::ExSkill; }
    // The member's name; empty for a number outside the enumeration.
    static const char* NameOf(AttackType type);
};

// ---- hit window, hit info, action behaviours ----

class AttackAction;

class AttackHitInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackHitInfo, System::Object)
  public:
    AttackHitInfo();
    // Replaces both texts together, so passing null for one clears it instead of keeping the
    // earlier value.
    void Setup(System::String* effect, System::String* sound) {
        effectPrefabPath = effect;
        soundBankName = sound;
    }
    System::String* get_EffectPrefabPath() const { return effectPrefabPath; }
    System::String* get_SoundBankName() const { return soundBankName; }

    System::String* effectPrefabPath = nullptr;
    System::String* soundBankName = nullptr;
};

// One melee hit window: each target at most once while it is open.
class FightingCollider : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", FightingCollider, System::Object)
  public:
    FightingCollider();
    // Start, Update and Stop are meant to be used in that order, with the same character
    // throughout, as the window's state lives in this object between the calls.
    bool Start(Character* character);
    void Update(Character* character);
    bool Stop(Character* character);
    bool get_IsCheckCollision() const { return isCheckCollision; }

    bool isCheckCollision = false;
    // The objects already struck, which is what holds each target to one hit. The list belongs to
    // this collider, so another attack with its own collider can still hit the same target. Its
    // elements are MapObject, so it is not limited to characters.
    managed::Ptr<managed::List<MapObject*>> collidedList;
};

// The running counterpart of AttackBehaviourInfo. Each event hook is empty here, so a subclass
// overrides just the moments it acts on and ignores the rest of the clip's events at no cost.
class ActionBehaviour : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", ActionBehaviour, System::Object)
  public:
    virtual AttackBehaviourInfo* get_BehaviourInfo() { return nullptr; }
    virtual void Setup(AttackBehaviourInfo* behaviourInfo);
    virtual void Start(Character*) {}
    virtual void End(Character*) {}
    virtual void Update(Character*) {}
    // None of the four behaviours below overrides this, so for them the answer is false; the melee
    // shape test sits in AttackBehaviourFightingInfo::CheckHit.
    virtual bool CheckHit(Character*, Character*) { return false; }
    virtual void OnEffect(Character*, AnimationEvent*) {}
    virtual void OnStartedInput(Character*, AnimationEvent*) {}
    virtual void OnFinishedInput(Character*, AnimationEvent*) {}
    virtual void OnStartedHitJudge(Character*, AnimationEvent*) {}
    virtual void OnFinishedHitJudge(Character*, AnimationEvent*) {}
    virtual void OnExPreActionFinished(Character*, AnimationEvent*) {}
    virtual void OnExFinished(Character*, AnimationEvent*) {}
    AttackHitInfo* get_HitInfo() const { return hitInfo.Get(); }

    managed::Ptr<AttackHitInfo> hitInfo;
};

// Of the four behaviours, the one that answers the hit-judge events, because a melee attack can
// hit only between two points of its clip. It also overrides Update, as targets may enter the
// shape while the window is open.
class ActionBehaviourFighting : public ActionBehaviour {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", ActionBehaviourFighting, ActionBehaviour)
  public:
    ActionBehaviourFighting();
    AttackBehaviourInfo* get_BehaviourInfo() override;
    void Setup(AttackBehaviourInfo* info) override;
    void Start(Character* character) override;
    void End(Character* character) override;
    void Update(Character* character) override;
    void OnStartedHitJudge(Character* character, AnimationEvent* e) override;
    void OnFinishedHitJudge(Character* character, AnimationEvent* e) override;
    void OnExPreActionFinished(Character* character, AnimationEvent* e) override;

    // Held with its concrete type, while Setup accepts the base type. The info passed in must
    // therefore really be a melee info; the other three behaviours have the same requirement for
    // their own kinds.
    managed::Ptr<AttackBehaviourFightingInfo> behaviourInfo;
    managed::Ptr<FightingCollider> fightingCollider;
    MorvaEngine::Vector3 endPoint{};
};

class ActionBehaviourHeal : public ActionBehaviour {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", ActionBehaviourHeal, ActionBehaviour)
  public:
    AttackBehaviourInfo* get_BehaviourInfo() override;
    void Setup(AttackBehaviourInfo* info) override;
    // The heal hangs on the start and end of the attack, not on the clip's events, so it does not
    // rely on markers in the animation.
    void Start(Character* character) override;
    void End(Character* character) override;
    void Heal(Character* character);

    managed::Ptr<AttackBehaviourHealInfo> behaviourInfo;
};

class ActionBehaviourProjectile : public ActionBehaviour {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", ActionBehaviourProjectile, ActionBehaviour)
  public:
    AttackBehaviourInfo* get_BehaviourInfo() override;
    void Setup(AttackBehaviourInfo* info) override;
    // The sole moment at which this behaviour acts: Start, Update and End stay empty. A projectile
    // attack whose clip sends no effect event therefore launches nothing.
    void OnEffect(Character* character, AnimationEvent* e) override;

    managed::Ptr<AttackBehaviourProjectileInfo> behaviourInfo;
};

class ActionBehaviourBuffer : public ActionBehaviour {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", ActionBehaviourBuffer, ActionBehaviour)
  public:
    AttackBehaviourInfo* get_BehaviourInfo() override;
    void Setup(AttackBehaviourInfo* info) override;
    // There is no matching End override, so finishing the attack does not by itself take the buff
    // away.
    void Start(Character* character) override;
    void OnExPreActionFinished(Character* character, AnimationEvent* e) override;

    managed::Ptr<AttackBehaviourBufferInfo> behaviourInfo;
};

class ActionBehaviourFactory : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", ActionBehaviourFactory, System::Object)
  public:
    static ActionBehaviour* Create(AttackBehaviourInfo* behaviourInfo);
};

// ---- attack actions ----

class AttackAction : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackAction, System::Object)
  public:
    virtual AttackInfo* get_CurrentAttackInfo() { return nullptr; }
    virtual void Setup(AttackInfo* attackInfo);
    // Each of these forwards without a null check, so Setup must have stored a behaviour before
    // the first call. A subclass that overrides one has to call the AttackAction version itself,
    // or the behaviour never hears of that event.
    virtual void Start(Character* c) { behaviour->Start(c); }
    virtual void End(Character* c) { behaviour->End(c); }
    virtual void Update(Character* c) { behaviour->Update(c); }
    virtual bool CheckHit(Character* owner, Character* target) { return behaviour->CheckHit(owner, target); }
    virtual void OnEffect(Character* c, AnimationEvent* e) { behaviour->OnEffect(c, e); }
    virtual void OnStartedInput(Character* c, AnimationEvent* e) { behaviour->OnStartedInput(c, e); }
    virtual void OnFinishedInput(Character* c, AnimationEvent* e) { behaviour->OnFinishedInput(c, e); }
    virtual void OnStartedHitJudge(Character* c, AnimationEvent* e) { behaviour->OnStartedHitJudge(c, e); }
    virtual void OnFinishedHitJudge(Character* c, AnimationEvent* e) { behaviour->OnFinishedHitJudge(c, e); }
    virtual void OnExPreActionFinished(Character* c, AnimationEvent* e) { behaviour->OnExPreActionFinished(c, e); }
    virtual void OnExFinished(Character* c, AnimationEvent* e) { behaviour->OnExFinished(c, e); }
    ActionBehaviour* get_Behaviour() const { return behaviour.Get(); }

    managed::Ptr<ActionBehaviour> behaviour;
};

class NormalAttackAction : public AttackAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", NormalAttackAction, AttackAction)
  public:
    AttackInfo* get_CurrentAttackInfo() override;
    void Setup(AttackInfo* attackInfo) override;
    void Start(Character* c) override;
    void End(Character* c) override;
    void OnStartedInput(Character* c, AnimationEvent* e) override;
    void OnFinishedInput(Character* c, AnimationEvent* e) override;
    // Static and given the character, so the count it works on cannot live in an action. It has to
    // outlast single actions, because each attack of a chain gets a new one.
    static void CheckAndResetLastContinuousAttackCount(Character* character);

    managed::Ptr<NormalAttackInfo> currentAttackInfo;
};

class HeavyAttackAction : public AttackAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", HeavyAttackAction, AttackAction)
  public:
    AttackInfo* get_CurrentAttackInfo() override;
    void Setup(AttackInfo* attackInfo) override;
    void Start(Character* c) override;
    void End(Character* c) override;
    // Heavy attacks are the one action kind here that adds work of its own on every update; the
    // others use the plain forwarding.
    void Update(Character* c) override;
    void OnFinishedInput(Character* c, AnimationEvent* e) override;

    managed::Ptr<HeavyAttackInfo> currentAttackInfo;
    // Belongs to this one action, so each heavy attack begins with it false.
    bool isFlashOutline = false;
};

class ExSkillAttackAction : public AttackAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", ExSkillAttackAction, AttackAction)
  public:
    AttackInfo* get_CurrentAttackInfo() override;
    void Setup(AttackInfo* attackInfo) override;
    // The single event treated specially for an EX skill. Start and End are the inherited versions
    // and go straight to the behaviour.
    void OnExPreActionFinished(Character* c, AnimationEvent* e) override;

    managed::Ptr<ExSkillAttackInfo> currentAttackInfo;
};

class AttackActionFactory : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackActionFactory, System::Object)
  public:
    static AttackAction* Create(AttackInfo* attackInfo);
};

// ---- cool time ----

class AttackCoolTime : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", AttackCoolTime, System::Object)
  public:
    AttackCoolTime();
    // Stores the length and leaves the timer alone. If one is running, get_MaxValue and
    // get_RestTime change at once while the timer object keeps the state it had.
    void Setup(float coolTime) { maxValue = coolTime; }
    // False, and onStart not told, while the timer runs.
    bool Start();
    void Update();
    void Pause();
    void Resume();
    void Stop();
    bool get_CanAttack() const;
    float get_CurrentValue() const;
    float get_MaxValue() const { return maxValue; }
    // Treats the current value as time already passed: with a cool time of 8 and a current value
    // of 3, 5 remain.
    float get_RestTime() const { return get_MaxValue() - get_CurrentValue(); }
    // 0 with no cool time, else at most 1.
    float get_CurrentProgress() const;
    void AddOnStart(System::Action* callback);
    void AddOnCompleted(System::Action* callback);
    // Drops all start callbacks at once, since they share one Action. Resetting the field is
    // enough here, whereas the completion callbacks are also tied to the running timer and need
    // the longer function below.
    void ClearOnStart() { onStart = nullptr; }
    // Also drops the running timer's completion.
    void ClearOnCompleted();

    float maxValue = 0;
    managed::Ptr<FloatCounter> timer;
    managed::Ptr<System::Action> onStart;
    managed::Ptr<System::Action> onCompleted;
};

}  // namespace Vantor::Games::Common::Character::Attack
