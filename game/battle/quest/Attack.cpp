/*
 * Fills an attack value from a character's battle status and a hit-area row, and works out the
 * element multipliers for damage and criticals. Set copies the attacker's side and figures, then
 * leaves the rest to SetCollisionRecord; buff, bad status and effect type are added by separate
 * calls. The multipliers come from one shared table of element rows, which CacheMaster has to load
 * first: until then lookups find no row and the row-based multipliers are 1. Percentages and
 * milliseconds from the data are turned into fractions and seconds on the way in.
 */
#include "game/battle/quest/Attack.h"

#include <algorithm>
#include <string>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MCharacterElement.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Games::QuestBattle::Battle {
namespace {
using Vantor::Model::Orvels::MCharacterElement;
using ElementTable = managed::Dictionary<int32_t, MCharacterElement*>;

// Created empty, as the static constructor leaves it; CacheMaster replaces it.
managed::StaticRoot<ElementTable> s_cachedMaster{managed::StaticImage::Game};

// Makes the empty table on first use, so a lookup made before CacheMaster, or after the cache was
// cleared, finds no row instead of meeting a null table.
ElementTable* CachedMaster() {
    if (s_cachedMaster.Get() == nullptr) s_cachedMaster = managed::New<ElementTable>();
    return s_cachedMaster.Get();
}

bool StatusByName(const std::string& name, StateEffectType& out) {
    // The position in this list is the enum value, so the order must follow StateEffectType: "Brn"
    // at index 4 becomes status 4. The comparison is case-sensitive, and a new status needs both
    // an entry here and a higher loop bound.
    static const char* const kNames[] = {"none", "Cnf", "Frz", "Par", "Brn", "Psn", "Spd", "Rcv"};
    for (int32_t i = 0; i < 8; ++i) {
        if (name == kNames[i]) {
            out = StateEffectType(i);
            return true;
        }
    }
    return false;
}

// Reads one percent column of an element's row: 150 becomes 1.5. The missing-row case gives the
// neutral factor 1, so damage is left unscaled, not reduced to zero.
template <class Get>
float Percent(CharacterElementMagnification::Element element, Get get) {
    MCharacterElement* row = CharacterElementMagnification::GetMCharacterElement(element);
    return row != nullptr ? float(get(row)) * 0.01f : 1.0f;
}
}  // namespace

BuffInAttack::BuffInAttack(Vantor::Model::AttackBehaviorModel* model)
    : BuffInAttack(model->get_BuffAtkVal(), model->get_BuffDefVal(), model->get_BuffCrtVal(),
                   model->get_BuffTimeVal()) {}

BadStatusAttack::BadStatusAttack(System::String* name, int32_t probabilityPercent, int32_t timeMilliseconds) {
    StateEffectType type;
    // Returns before anything is written, so an unknown name also drops the given chance and time
    // and the object keeps its zero defaults. The name "none" is a match, though, and does store
    // both.
    if (name == nullptr || !StatusByName(name->ToUTF8(), type)) return;
    StatusType = type;
    // For example, 25 percent is stored as 0.25, and 1500 milliseconds below as 1.5 seconds.
    Probability = float(probabilityPercent) * 0.01f;
    Time = float(timeMilliseconds) * 0.001f;
}

void Attack::Set(Characters::CharaBase* attacker, UI::CharacterStatus* status,
                 Vantor::Model::Orvels::MAttackCollision* collision, float magnification, float readyTime) {
    // Checked before the first write, so a null status leaves the attack as it was. A null
    // collision row is only found in SetCollisionRecord, after the attacker's figures have already
    // been replaced.
    if (status == nullptr) managed::ThrowNullReference();
    Attacker = attacker;
    OwnerType = status->CharaType;
    IsBoss = status->IsBoss;
    Power = status->Attack;
    Critical = status->Critical;
    SetCollisionRecord(collision, magnification, readyTime);
}

void Attack::SetCollisionRecord(Vantor::Model::Orvels::MAttackCollision* collision, float magnification,
                                float readyTime) {
    if (collision == nullptr) managed::ThrowNullReference();
    RangeType = collision->get_AttackRangeType();
    Name = System::String::New("COL ID = " + std::to_string(collision->get_Id()));
    CollisionId = collision->get_Id();
    Magnification = magnification;
    ReadyTime = readyTime;
    DotPower = 0;
    // The melee and projectile parts are tested separately, so a row may fill both, one or
    // neither. RangeType, not the presence of a part, decides which figures get_AttackRange uses.
    if (auto* fighting = collision->get_Fighting()) {
        ShapeType = fighting->get_ShapeType();
        ShapeRadius = fighting->get_Radius();
        ShapeAngle = float(fighting->get_Angle());
        ShapeLength = fighting->get_Length();
        ShapeWidth = fighting->get_Width();
        ShapeDistance = fighting->get_Distance();
    }
    if (auto* projectile = collision->get_Projectile()) {
        ProjectileType = projectile->get_ImpactType();
        ProjectileWidth = projectile->get_Width();
        ProjectileLength = projectile->get_Length();
        ProjectileSpeed = projectile->get_Speed();
        ProjectileLifetime = projectile->get_Time();
        ProjectileImpactRadius = projectile->get_ImpactRadius();
    }
    // From here on the values are fixed defaults, not row data. SetKnockBackWeight, a chase flag
    // or a unique effect path must therefore be applied after this call, or they are overwritten.
    // The buff, bad status, effect type and button are not touched and carry over when an attack
    // is filled again.
    ProjectileHeight = 1.0f;
    KnockBackType = Battle::KnockBackType::Normal;
    KnockBackWeight = 1.0f;
    IsCanChase = false;
    UniqueHitFxPath = System::String::Empty();
}

// Makes a new object on each call and leaves the old one unchanged, so earlier copies of this
// attack that share the previous buff keep it. The bad-status setters below work the same way.
void Attack::SetBuffParam(Vantor::Model::AttackBehaviorModel* model) { BuffInAtk = managed::New<BuffInAttack>(model); }

void Attack::SetBadStatus(System::String* name, int32_t probabilityPercent, int32_t timeMilliseconds) {
    BadStatus = managed::New<BadStatusAttack>(name, probabilityPercent, timeMilliseconds);
}

// Unwraps both values with get_Value, so the caller has to pass numbers that are present; no
// default is put in for an absent one.
void Attack::SetBadStatusTmp(System::String* name, NullableInt probabilityPercent, NullableInt timeMilliseconds) {
    BadStatus = managed::New<BadStatusAttack>(name, probabilityPercent.get_Value(), timeMilliseconds.get_Value());
}

void Attack::SetEffectType(System::String* code) {
    if (code == nullptr || code->Length() == 0) return;
    // Only the first character counts: "3" gives Bow, and "12" gives Punch. A first character that
    // is not a digit throws, and the effect type then keeps its former value.
    const char16_t first = code->Chars()[0];
    if (first < u'0' || first > u'9')
        managed::ThrowNew<System::FormatException>("Input string was not in a correct format.");
    EffectType = AttackEffectType(first - u'0');
}

// A melee shape with radius 2 and length 5 reaches 5. Each other range type is measured as a
// projectile: speed 10 for 2 seconds flies 20, of which 0.8 counts, giving 16.
float Attack::get_AttackRange() const {
    if (RangeType == Vantor::Model::Orvels::AttackRangeType::Fighting) return std::max(ShapeRadius, ShapeLength);
    return ProjectileSpeed * ProjectileLifetime * 0.8f;
}

void CharacterElementMagnification::CacheMaster() {
    // Rows go into a local table that is published only after the loop, so a load that throws
    // leaves the previous cache in place.
    auto* table = managed::New<ElementTable>();
    managed::ForEach<MCharacterElement*>(MCharacterElement::LoadAll(System::String::Empty())->GetEnumerator(),
                                         [&](MCharacterElement* row) { table->set_Item(row->get_Id(), row); });
    s_cachedMaster = table;
}

MCharacterElement* CharacterElementMagnification::GetMCharacterElement(Element element) {
    MCharacterElement* row = nullptr;
    return CachedMaster()->TryGetValue(int32_t(element), &row) ? row : nullptr;
}

float CharacterElementMagnification::GetEffectiveMagnification(Element e) {
    return Percent(e, [](MCharacterElement* r) { return r->get_EffectiveMagnification(); });
}
float CharacterElementMagnification::GetNonEffectiveMagnification(Element e) {
    return Percent(e, [](MCharacterElement* r) { return r->get_NonEffectiveMagnification(); });
}
float CharacterElementMagnification::GetCrtEffectiveMagnification(Element e) {
    return Percent(e, [](MCharacterElement* r) { return r->get_CrtEffectiveMagnification(); });
}
float CharacterElementMagnification::GetCrtNonEffectiveMagnification(Element e) {
    return Percent(e, [](MCharacterElement* r) { return r->get_CrtNonEffectiveMagnification(); });
}

// The strong case is tested first and reads the attacker's row; the weak case reads the target's.
// Hp against Def uses Hp's effective percent, while Hp against Atk uses Atk's non-effective
// percent. Sp and Crt match the first test in both directions, so neither is weak against the
// other.
float CharacterElementMagnification::GetAttackMagnification(Element attackerElement, Element targetElement) {
    if (GetEffective(attackerElement) == targetElement) return GetEffectiveMagnification(attackerElement);
    if (GetNonEffective(attackerElement) == targetElement) return GetNonEffectiveMagnification(targetElement);
    return 1.0f;
}

// Makes the same choice as GetAttackMagnification but from the critical columns. With a base of
// 1.5, Atk against Atk returns 1.5, while Atk against Def returns the critical non-effective value
// of Def's row and ignores the base.
float CharacterElementMagnification::GetCriticalMagnification(Element attackerElement, Element targetElement,
                                                              float baseMagnification) {
    if (GetEffective(attackerElement) == targetElement) return GetCrtEffectiveMagnification(attackerElement);
    if (GetNonEffective(attackerElement) == targetElement) return GetCrtNonEffectiveMagnification(targetElement);
    return baseMagnification;
}

void CharacterElementMagnification::ClearCacheForTests() { s_cachedMaster = nullptr; }

MORVA_BIND(BuffInAttack) {
    MORVA_FIELD(buffAtk);
    MORVA_FIELD(buffDef);
    MORVA_FIELD(buffCrt);
    MORVA_FIELD(buffTime);
}

MORVA_BIND(BadStatusAttack) {
    MORVA_FIELD(StatusType);
    MORVA_FIELD(Probability);
    MORVA_FIELD(Time);
    MORVA_FIELD(Option);
}

// Lists no fields by name; it only declares that the value holds references, such as the attacker,
// the buff and the bad status.
MORVA_BIND(Attack) { b.HoldsReferences(); }

MORVA_BIND(CharacterElementMagnification) {
    MORVA_METHOD(CacheMaster);
    MORVA_METHOD(GetEffective);
    MORVA_METHOD(GetNonEffective);
    MORVA_METHOD(GetMCharacterElement);
    MORVA_METHOD(GetEffectiveMagnification);
    MORVA_METHOD(GetNonEffectiveMagnification);
    MORVA_METHOD(GetCrtEffectiveMagnification);
    MORVA_METHOD(GetCrtNonEffectiveMagnification);
    MORVA_METHOD(GetAttackMagnification);
    MORVA_METHOD(GetCriticalMagnification);
}

}  // namespace Vantor::Games::QuestBattle::Battle
