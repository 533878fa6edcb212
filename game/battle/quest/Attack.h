#pragma once
// One attack of the quest battle as a value: who attacks, its power figures, the melee hit shape or the
// projectile's flight, knock-back, healing, a buff and a bad status. Copies are independent except that
// they share the bad-status and buff objects. Beside it, the element cycle's damage and critical
// multipliers read from the character-element table.
#include <cstdint>

#include "game/battle/quest/AttackButtonType.h"
#include "game/masterdata/records/AttackCollision.h"
#include "game/model/AttackBehaviorModel.h"
#include "game/model/CharacterElementType.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/Collections.h"

namespace MorvaEngine {
class MonoBehaviour;
}
namespace System {
class String;
}
namespace Vantor::Games::QuestBattle::Characters {
class CharaBase;
}
namespace Vantor::Games::QuestBattle::UI {
class CharacterStatus;
}
namespace Vantor::Model::Orvels {
class MAttackCollision;
class MCharacterElement;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Games::QuestBattle::Battle {

enum class AttackEffectType : int32_t { Punch = 1, Sword = 2, Bow = 3, Spell = 4, Heal = 5 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", AttackEffectType, Punch, Sword, Bow, Spell, Heal)

// The quest battle's bad statuses (and the recovery it also carries as one).
enum class StateEffectType : int32_t { none = 0, Cnf = 1, Frz = 2, Par = 3, Brn = 4, Psn = 5, Spd = 6, Rcv = 7 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", StateEffectType, none, Cnf, Frz, Par, Brn, Psn, Spd, Rcv)

enum class CharacterType : int32_t { Player = 0, Enemy = 1 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", CharacterType, Player, Enemy)

enum class KnockBackType : int32_t { Normal = 0, Strong = 1 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", KnockBackType, Normal, Strong)

class BuffInAttack : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", BuffInAttack, System::Object)
  public:
    explicit BuffInAttack(Vantor::Model::AttackBehaviorModel* model);
    BuffInAttack(int32_t atk, int32_t def, int32_t crt, int32_t time)
        : buffAtk(atk), buffDef(def), buffCrt(crt), buffTime(time) {}

    int32_t buffAtk = 0;
    int32_t buffDef = 0;
    int32_t buffCrt = 0;
    int32_t buffTime = 0;
};

class BadStatusAttack : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", BadStatusAttack, System::Object)
  public:
    BadStatusAttack() = default;
    // A name that is no status's exact name gives no status; percent and milliseconds become 0..1 and seconds.
    BadStatusAttack(System::String* name, int32_t probabilityPercent, int32_t timeMilliseconds);

    StateEffectType StatusType = StateEffectType::none;
    float Probability = 0;
    float Time = 0;
    float Option = 0;
};

struct Attack {
    MORVA_VALUE_TYPE("Vantor.Games.QuestBattle.Battle", Attack)
  public:
    using NullableInt = System::Collections::Generic::Nullable<int32_t>;

    // The attacker with its side, boss flag, attack and critical from its battle status, then the hit-area
    // row's part. A missing status or row is a null reference.
    void Set(Characters::CharaBase* attacker, UI::CharacterStatus* status,
             Vantor::Model::Orvels::MAttackCollision* collision, float magnification, float readyTime);
    // Set's part from the hit-area row: the name, ids, multipliers and the melee or projectile figures the
    // row has (the others keep their values), knock-back and chase reset.
    void SetCollisionRecord(Vantor::Model::Orvels::MAttackCollision* collision, float magnification, float readyTime);
    void SetKnockBackWeight(float weight) { KnockBackWeight = weight; }
    void SetBuffParam(Vantor::Model::AttackBehaviorModel* model);
    void SetBadStatus(System::String* name, int32_t probabilityPercent, int32_t timeMilliseconds);
    void SetBadStatusTmp(System::String* name, NullableInt probabilityPercent, NullableInt timeMilliseconds);
    // The digit the code starts with; nothing for a null or empty code.
    void SetEffectType(System::String* code);

    bool get_IsNormalAttack() const { return AttackButtonType == Battle::AttackButtonType::Normal; }
    bool get_IsHeavyAttack() const {
        return AttackButtonType >= Battle::AttackButtonType::SP1 && AttackButtonType <= Battle::AttackButtonType::SP3;
    }
    bool get_IsExAttack() const { return AttackButtonType == Battle::AttackButtonType::Ex; }
    // How far the attack reaches: the melee shape's larger extent, or most of a projectile's flight.
    float get_AttackRange() const;

    Vantor::Model::Orvels::AttackRangeType RangeType{};
    // The attacking character; absent for attacks no character makes.
    managed::Ref<MorvaEngine::MonoBehaviour> Attacker;
    CharacterType OwnerType = CharacterType::Player;
    bool IsBoss = false;
    float AdjustedRate = 0;
    System::String* Name = nullptr;
    int32_t CollisionId = 0;
    int32_t Power = 0;
    float Magnification = 0;
    float ReadyTime = 0;
    float DotPower = 0;
    int32_t Critical = 0;
    Vantor::Model::Orvels::ShapeType ShapeType{};
    float ShapeRadius = 0;
    float ShapeAngle = 0;
    float ShapeLength = 0;
    float ShapeWidth = 0;
    float ShapeDistance = 0;
    Vantor::Model::Orvels::ImpactType ProjectileType{};
    float ProjectileWidth = 0;
    float ProjectileHeight = 0;
    float ProjectileLength = 0;
    float ProjectileSpeed = 0;
    float ProjectileLifetime = 0;
    float ProjectileImpactRadius = 0;
    Battle::KnockBackType KnockBackType = Battle::KnockBackType::Normal;
    float KnockBackWeight = 0;
    bool IsCanChase = false;
    Battle::AttackButtonType AttackButtonType = Battle::AttackButtonType::Normal;
    float HeavyAttackCT = 0;
    Vantor::Model::HealType HealType = Vantor::Model::HealType::None;
    float HealValue = 0;
    BadStatusAttack* BadStatus = nullptr;
    BuffInAttack* BuffInAtk = nullptr;
    System::String* UniqueHitFxPath = nullptr;
    System::String* UniqueHitSound = nullptr;
    AttackEffectType EffectType{};
    bool isShorFixedBlow = false;
};

// The element cycle: Hp beats Def, Def beats Atk, Atk beats Hp; Sp and Crt beat each other.
class CharacterElementMagnification : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", CharacterElementMagnification, System::Object)
  public:
    using Element = Vantor::Common::CharacterElementType;

    // Every row of the table by id (a later row of an id replaces an earlier one), in a new cache.
    static void CacheMaster();
    // Inline: every damage asks both of its element pair (constant-evaluated too, for the damage formula's table).
    static constexpr Element GetEffective(Element element) {
        switch (element) {
            case Element::Hp:
                return Element::Def;
            case Element::Sp:
                return Element::Crt;
            case Element::Atk:
                return Element::Hp;
            case Element::Def:
                return Element::Atk;
            case Element::Crt:
                return Element::Sp;
            default:
                return Element::None;
        }
    }
    static constexpr Element GetNonEffective(Element element) {
        switch (element) {
            case Element::Hp:
                return Element::Atk;
            case Element::Atk:
                return Element::Def;
            case Element::Def:
                return Element::Hp;
            default:
                return Element::None;
        }
    }
    // Null before the cache is filled or for an id it lacks.
    static Vantor::Model::Orvels::MCharacterElement* GetMCharacterElement(Element element);
    // The row's percent x 0.01; 1 without a row.
    static float GetEffectiveMagnification(Element element);
    static float GetNonEffectiveMagnification(Element element);
    static float GetCrtEffectiveMagnification(Element element);
    static float GetCrtNonEffectiveMagnification(Element element);
    // Strong: the attacker's row; weak: the target's row; else 1 (critical: the base, replaced, not multiplied).
    static float GetAttackMagnification(Element attackerElement, Element targetElement);
    static float GetCriticalMagnification(Element attackerElement, Element targetElement, float baseMagnification);
    // Tests only: the cache as the static constructor leaves it.
    static void ClearCacheForTests();
};

}  // namespace Vantor::Games::QuestBattle::Battle
