#pragma once
// What the shared battle code stands on: the battle's layer numbers looked up once by name, the base
// behaviour of everything that fights on the map (kind, death, hit-effect point, attack hooks, a logger),
// a container behaviour that holds one kind of map object as children and counts the living, and the
// bridge from a shared character's hit to the quest battle's damage formula.
#include <cstdint>

#include "game/common/Singletons.h"
#include "platform/managed/Generic.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace Pinwale {
class ILogger;
}
namespace Vantor::Games::QuestBattle::Utils {
class DamageInfoDetail;
}
namespace Vantor::Games::Common::Character {
class Character;
}
namespace Vantor::Games::Common::Character::Attack {
class AttackAction;
}
namespace Vantor::Games::Common::Character::Status {
enum class StatusEffectType : int32_t;
}

namespace Vantor::Games::Common {

// The engine layer number of each of the battle's layers (-1 when the project has no such layer).
class LayerManager : public Vantor::Common::MonoSingleton<LayerManager> {
    MORVA_CLASS("Vantor.Games.Common", LayerManager, Vantor::Common::MonoSingleton<LayerManager>)
  public:
    bool OnInitialize() override;
    void OnFinalize() override {}

    int32_t get_LayerHide() const { return layerHide_; }
    void set_LayerHide(int32_t v) { layerHide_ = v; }
    int32_t get_LayerPlayable() const { return layerPlayable_; }
    void set_LayerPlayable(int32_t v) { layerPlayable_ = v; }
    int32_t get_LayerEnemy() const { return layerEnemy_; }
    void set_LayerEnemy(int32_t v) { layerEnemy_ = v; }
    int32_t get_LayerBox() const { return layerBox_; }
    void set_LayerBox(int32_t v) { layerBox_ = v; }
    int32_t get_LayerMap() const { return layerMap_; }
    void set_LayerMap(int32_t v) { layerMap_ = v; }
    int32_t get_LayerInvincible() const { return layerInvincible_; }
    void set_LayerInvincible(int32_t v) { layerInvincible_ = v; }
    int32_t get_LayerUi() const { return layerUi_; }
    void set_LayerUi(int32_t v) { layerUi_ = v; }
    int32_t get_LayerMyTeam() const { return layerMyTeam_; }
    void set_LayerMyTeam(int32_t v) { layerMyTeam_ = v; }
    int32_t get_LayerOpponentTeam() const { return layerOpponentTeam_; }
    void set_LayerOpponentTeam(int32_t v) { layerOpponentTeam_ = v; }
    int32_t get_LayerDefault() const { return layerDefault_; }
    void set_LayerDefault(int32_t v) { layerDefault_ = v; }

  private:
    int32_t layerHide_ = -1;
    int32_t layerPlayable_ = -1;
    int32_t layerEnemy_ = -1;
    int32_t layerBox_ = -1;
    int32_t layerMap_ = -1;
    int32_t layerInvincible_ = -1;
    int32_t layerUi_ = -1;
    int32_t layerMyTeam_ = -1;
    int32_t layerOpponentTeam_ = -1;
    int32_t layerDefault_ = -1;
};

enum class MapObjectType : int32_t {
    Unknown = 0,
    Character = 1,
    QestBattleCharacter = 2,
    QestBattleEnemy = 3,
    QestBattleBoss = 4,
    TeamBattleCharacter = 5,
    TeamBattleSoulBomb = 6,
    CoQuestBattleCharacter = 7,
    Enemy = 8,
};
MORVA_ENUM("Vantor.Games.Common", MapObjectType, Unknown, Character, QestBattleCharacter, QestBattleEnemy,
           QestBattleBoss, TeamBattleCharacter, TeamBattleSoulBomb, CoQuestBattleCharacter, Enemy)

class MapObject : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.Common", MapObject, MorvaEngine::MonoBehaviour)
  public:
    using AttackAction = Vantor::Games::Common::Character::Attack::AttackAction;
    using MapObjectList = managed::List<MapObject*>;

    MapObject();

    virtual MapObjectType get_MapObjectType() { return MapObjectType::Unknown; }
    virtual bool get_IsDead() { return false; }
    virtual MorvaEngine::Vector3 get_EmitHitEffectPosition();
    // The candidate targets of a melee window; a kind that supplies none never hits through it.
    virtual MapObjectList* FindAttackTargetList();
    virtual void OnCollisionAttack(AttackAction*) {}
    virtual void OnSuccessCollision(AttackAction*, MapObject*) {}
    virtual void Awake() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}

    void LogDebug(System::String* message);
    void LogWarning(System::String* message);
    void LogError(System::String* message);
    // "[class][object] method : message".
    void LogDebug(System::String* className, System::String* methodName, System::String* message);
    void LogWarning(System::String* className, System::String* methodName, System::String* message);
    void LogError(System::String* className, System::String* methodName, System::String* message);

    managed::Ptr<Pinwale::ILogger> logger;

  private:
    System::String* Tagged(System::String* className, System::String* methodName, System::String* message);
};

MORVA_GENERIC_DEFINITION("Vantor.Games.Common", MapObjectContainerDefinition, "MapObjectContainer`2",
                         MorvaEngine::MonoBehaviour);

namespace detail {
// A closed container's list read as map objects: a list of a class derived from MapObject is no list of
// MapObject to C++, so each element is read through the list's own type.
struct MapObjectListWalk {
    int32_t (*count)(System::Object* list);
    MapObject* (*at)(System::Object* list, int32_t index);
    int32_t (*version)(System::Object* list);
};
// Evaluated when enumerated: objects that die between two walks drop out of the second; a change of the list
// while enumerating raises at the next step, as the list's own for-each does.
managed::Enumerator AliveMapObjects(System::Object* list, const MapObjectListWalk* walk);
int32_t CountAliveMapObjects(System::Object* list, const MapObjectListWalk& walk);
template <class TObject>
struct TypedMapObjectList {
    using L = managed::List<TObject*>;
    static int32_t Count(System::Object* list) { return static_cast<L*>(list)->get_Count(); }
    static MapObject* At(System::Object* list, int32_t index) { return static_cast<L*>(list)->get_Item(index); }
    static int32_t Version(System::Object* list) { return static_cast<L*>(list)->_version; }
    static constexpr MapObjectListWalk kWalk{&Count, &At, &Version};
};
void BindMapObjectContainer(managed::Class* k);

// What every closed MapObjectContainer`1 shares: the engine's message and the counts.
class MapObjectContainerCore : public MorvaEngine::MonoBehaviour {
  public:
    using MorvaSelf = MapObjectContainerCore;
    static void Bind(managed::Binder<MapObjectContainerCore>& b);

    void Awake() { ResetCollection(); }
    int32_t get_Count() { return ObjectCount(); }
    // Evaluated when enumerated: objects that die between two walks drop out of the second.
    managed::Sequence* get_AliveObjects() { return AliveObjects(); }
    int32_t get_AliveObjectCount() { return AliveObjectCount(); }

  protected:
    virtual void ResetCollection() = 0;
    // Walks of the closed container's own list: a list of a class derived from MapObject is no list of
    // MapObject to C++, so the walks are the typed list's.
    virtual int32_t ObjectCount() = 0;
    virtual managed::Sequence* AliveObjects() = 0;
    virtual int32_t AliveObjectCount() = 0;
};
}  // namespace detail

// Holds the map objects of one kind as children; TObject derives from MapObject.
template <class TObject>
class MapObjectContainer : public detail::MapObjectContainerCore {
  public:
    using Collection = managed::List<TObject*>;

    Collection* get_MapObjects() const { return mapObjects.Get(); }
    virtual void Add(TObject* mapObject) { mapObjects->Add(mapObject); }
    void AddToHierarchy(TObject* mapObject) {
        mapObject->get_transform()->set_parent(get_transform());
        Add(mapObject);
    }

    managed::Ptr<Collection> mapObjects;

  protected:
    void ResetCollection() override { mapObjects = managed::New<Collection>(); }
    int32_t ObjectCount() override { return mapObjects ? mapObjects->get_Count() : 0; }
    managed::Sequence* AliveObjects() override {
        System::Object* objects = mapObjects.Get();
        return managed::MakeSequence(
            [objects] { return detail::AliveMapObjects(objects, &detail::TypedMapObjectList<TObject>::kWalk); });
    }
    int32_t AliveObjectCount() override {
        return detail::CountAliveMapObjects(mapObjects.Get(), detail::TypedMapObjectList<TObject>::kWalk);
    }
};

}  // namespace Vantor::Games::Common

namespace Vantor::Games::Common::Character {
// The shared character's hits through the quest battle's damage formula.
class ParameterCalculator : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character", ParameterCalculator, System::Object)
  public:
    static QuestBattle::Utils::DamageInfoDetail* CalculateDamage(Attack::AttackAction* attackAction,
                                                                 Character* receiver);
    // One damage-over-time tick of a status: the player side's rate of the target's maximum HP.
    static int32_t CalculateDamageOnTimeStatusEffect(Character* target, Status::StatusEffectType type);
};
}  // namespace Vantor::Games::Common::Character

namespace managed {
template <class TObject>
struct ClassResolver<Vantor::Games::Common::MapObjectContainer<TObject>> {
    static Class* Get() {
        using C = Vantor::Games::Common::MapObjectContainer<TObject>;
        return CloseGeneric<C, managed::List<TObject*>*, TObject*>(
            ClassOf<Vantor::Games::Common::MapObjectContainerDefinition>(),
            &Vantor::Games::Common::detail::BindMapObjectContainer);
    }
};
}  // namespace managed
