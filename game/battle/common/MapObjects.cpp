/*
 * Supplies shared groundwork for objects on the battle map: layer numbers looked up by name, log
 * output tagged with the object's name, and walks over a list that pass over dead entries. The
 * walks reach the list through a MapObjectListWalk of access functions, so one body of code serves
 * lists of different element types. ParameterCalculator links battle characters to the quest
 * calculation code, refreshing both fighters before it reads their figures.
 */
#include "game/battle/common/MapObjects.h"

#include "framework/core/logging/Logger.h"
#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::Common {

// Looks each layer up by name once, so later code can use the stored numbers. Some members differ
// from the names they look up: layerHide_ is "Invisible", layerInvincible_ is "Evade" and
// layerOpponentTeam_ is "OpTeam". The strings must match the project's layer names exactly.
bool LayerManager::OnInitialize() {
    auto layer = [](const char* name) { return MorvaEngine::LayerMask::NameToLayer(System::String::New(name)); };
    layerHide_ = layer("Invisible");
    layerPlayable_ = layer("Playable");
    layerEnemy_ = layer("Enemy");
    layerBox_ = layer("Box");
    layerMap_ = layer("Map");
    layerInvincible_ = layer("Evade");
    layerUi_ = layer("UI");
    layerMyTeam_ = layer("MyTeam");
    layerOpponentTeam_ = layer("OpTeam");
    layerDefault_ = layer("Default");
    // The result is the same on every path, so it says nothing about whether the names were found.
    return false;
}

MORVA_BIND(LayerManager) {
    MORVA_METHOD(OnInitialize, managed::kVirtualMethod);
    MORVA_METHOD(OnFinalize, managed::kVirtualMethod);
    MORVA_PROPERTY(LayerHide);
    MORVA_PROPERTY(LayerPlayable);
    MORVA_PROPERTY(LayerEnemy);
    MORVA_PROPERTY(LayerBox);
    MORVA_PROPERTY(LayerMap);
    MORVA_PROPERTY(LayerInvincible);
    MORVA_PROPERTY(LayerUi);
    MORVA_PROPERTY(LayerMyTeam);
    MORVA_PROPERTY(LayerOpponentTeam);
    MORVA_PROPERTY(LayerDefault);
}

// The logger is registered for MapObject itself, so derived objects share its category. The tagged
// overloads add the class name to tell them apart.
MapObject::MapObject() : logger(Pinwale::Logger::Get<MapObject>()) {}

// Uses the object's own origin, which for a standing figure may be at its feet.
MorvaEngine::Vector3 MapObject::get_EmitHitEffectPosition() { return get_transform()->get_position(); }

// Returns a new empty list on each call and not null, so callers can loop over the result directly
// and may change it freely.
MapObject::MapObjectList* MapObject::FindAttackTargetList() { return managed::New<MapObjectList>(); }

// The message goes in as an argument and not as the format, so braces inside it are printed as
// they are.
void MapObject::LogDebug(System::String* message) { logger->Debug(managed::corlib::FormatString(u"{0}", message)); }
void MapObject::LogWarning(System::String* message) { logger->Warn(managed::corlib::FormatString(u"{0}", message)); }
void MapObject::LogError(System::String* message) { logger->Error(managed::corlib::FormatString(u"{0}", message)); }

// Puts the game object's name between class and method: class "Box", object "crate", method "Open"
// and message "done" give "[Box][crate] Open : done".
System::String* MapObject::Tagged(System::String* className, System::String* methodName, System::String* message) {
    return managed::corlib::FormatString(u"[{0}][{1}] {2} : {3}", className, get_gameObject()->get_name(), methodName,
                                         message);
}
void MapObject::LogDebug(System::String* className, System::String* methodName, System::String* message) {
    logger->Debug(Tagged(className, methodName, message));
}
void MapObject::LogWarning(System::String* className, System::String* methodName, System::String* message) {
    logger->Warn(Tagged(className, methodName, message));
}
void MapObject::LogError(System::String* className, System::String* methodName, System::String* message) {
    logger->Error(Tagged(className, methodName, message));
}

MORVA_BIND(MapObject) {
    MORVA_FIELD(logger);
    MORVA_GETTER(MapObjectType);
    MORVA_GETTER(IsDead);
    MORVA_GETTER(EmitHitEffectPosition);
    MORVA_METHOD(FindAttackTargetList, managed::kVirtualMethod);
    MORVA_METHOD(OnCollisionAttack, managed::kVirtualMethod);
    MORVA_METHOD(OnSuccessCollision, managed::kVirtualMethod);
    MORVA_METHOD(Awake, managed::kVirtualMethod);
    MORVA_METHOD(Update, managed::kVirtualMethod);
    MORVA_METHOD(FixedUpdate, managed::kVirtualMethod);
    // The log names are overloaded, so each registration has to spell out its signature to pick
    // one.
    MORVA_OVERLOAD(LogDebug, (void(System::String*)));
    MORVA_OVERLOAD(LogWarning, (void(System::String*)));
    MORVA_OVERLOAD(LogError, (void(System::String*)));
    MORVA_OVERLOAD(LogDebug, (void(System::String*, System::String*, System::String*)));
    MORVA_OVERLOAD(LogWarning, (void(System::String*, System::String*, System::String*)));
    MORVA_OVERLOAD(LogError, (void(System::String*, System::String*, System::String*)));
}

namespace detail {
// A coroutine that hands out one object per resume. It keeps both pointers between resumes, so the
// list and the walk must outlive the whole enumeration. Whether an object is dead is checked when
// its turn comes, so one that dies earlier in the loop is left out.
managed::Enumerator AliveMapObjects(System::Object* list, const MapObjectListWalk* walk) {
    if (list == nullptr) co_return;
    const int32_t version = walk->version(list);
    for (int32_t i = 0;; ++i) {
        // Checked on each step before the count, so adding or removing entries during the loop
        // throws, even when the change comes after the last element was handed out.
        if (walk->version(list) != version) managed::ThrowCollectionModified();
        if (i >= walk->count(list)) co_return;
        MapObject* o = walk->at(list, i);
        if (o != nullptr && !o->get_IsDead()) co_yield o;
    }
}

// Runs to the end without handing control to the caller, so it reads the count once and needs no
// version check. A null list counts as 0, and null entries are passed over.
int32_t CountAliveMapObjects(System::Object* list, const MapObjectListWalk& walk) {
    int32_t n = 0;
    for (int32_t i = 0, count = list != nullptr ? walk.count(list) : 0; i < count; ++i) {
        MapObject* o = walk.at(list, i);
        if (o != nullptr && !o->get_IsDead()) ++n;
    }
    return n;
}

void MapObjectContainerCore::Bind(managed::Binder<MapObjectContainerCore>& b) {
    MORVA_METHOD(Awake);
    MORVA_GETTER(Count);
    MORVA_GETTER(AliveObjects);
    MORVA_GETTER(AliveObjectCount);
}

void BindMapObjectContainer(managed::Class* k) { managed::BindClosed<MapObjectContainerCore>(k); }
}  // namespace detail

}  // namespace Vantor::Games::Common

namespace Vantor::Games::Common::Character {

QuestBattle::Utils::DamageInfoDetail* ParameterCalculator::CalculateDamage(Attack::AttackAction* attackAction,
                                                                           Character* receiver) {
    // The attacker is found through the action's current attack, so the action must have been set
    // up with an attack that has an owner.
    Attack::AttackInfo* info = attackAction->get_CurrentAttackInfo();
    Character* attacker = info->get_Owner();
    // Both sides apply their damage parameters before any figure is read; otherwise the attack and
    // status values passed below could be out of date.
    attacker->get_CharaBase()->ApplyCalclateDamageParameter();
    receiver->get_CharaBase()->ApplyCalclateDamageParameter();
    return QuestBattle::Utils::GameCalculation::GetCalculationEnemy(
        attacker->get_CharaBase()->get_CurrentAttack(),
        receiver->get_CharaBase()->get_CharaBase()->CharacterStatus.Get(), 1, attacker->get_Status()->get_ElementType(),
        receiver->get_Status()->get_ElementType(), false,
        attacker->get_MapObjectType() == MapObjectType::TeamBattleCharacter);
}

// Works from the maximum HP and the effect type. The remaining HP is not passed, so the amount
// does not shrink as the target weakens, and no attacker is involved.
int32_t ParameterCalculator::CalculateDamageOnTimeStatusEffect(Character* target, Status::StatusEffectType type) {
    return QuestBattle::Utils::GameCalculation::GetDotResult(
        target->get_Status()->get_HpMax(), CharaBaseBridgeUtility::ConvertStatusEffectType(type), true);
}

MORVA_BIND(ParameterCalculator) {
    MORVA_METHOD(CalculateDamage);
    MORVA_METHOD(CalculateDamageOnTimeStatusEffect);
}

}  // namespace Vantor::Games::Common::Character
