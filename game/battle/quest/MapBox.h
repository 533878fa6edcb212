#pragma once
// A breakable box of a map block holding one content the server decided before the battle: a collider
// and a frozen body so hits reach it, broken once by a melee hit or a projectile.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/model/PreDrawnDrops.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Animator;
class BoxCollider;
class Rigidbody;
}  // namespace MorvaEngine

namespace Vantor::Games::QuestBattle::Battle {
class DropBomb;
class DropItem;
class DropSoulpiece;

class MapBox : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", MapBox, MorvaEngine::MonoBehaviour)
  public:
    using Destroyed = Pinwale::Action<MapBox*>;

    void Start();
    // Keeps the resting body awake so that trigger contacts with it go on being reported.
    void Update();
    void GetDamage();

    Model::BlockBox get_PreDroppedBox() const { return preDroppedBox; }
    // "bomb" holds a bomb, "item" the item (and its soul piece for a soul-piece item); anything else nothing.
    void set_PreDroppedBox(Model::BlockBox box);
    Model::PreDroppedSoulpieces get_PreDroppedSoulpieces() const { return preDroppedSoulpieces; }
    void set_PreDroppedSoulpieces(Model::PreDroppedSoulpieces value);
    Battle::DropItem* get_dropItem() const { return dropItem_.Get(); }
    void set_dropItem(Battle::DropItem* value) { dropItem_ = value; }
    Battle::DropBomb* get_dropBomb() const { return dropBomb_.Get(); }
    void set_dropBomb(Battle::DropBomb* value) { dropBomb_ = value; }
    Battle::DropSoulpiece* get_DropSoulpiece() const { return dropSoulpiece_.Get(); }
    void set_DropSoulpiece(Battle::DropSoulpiece* value) { dropSoulpiece_ = value; }

    Destroyed* OnDestroyed = nullptr;
    Model::BlockBox preDroppedBox{};
    Model::PreDroppedSoulpieces preDroppedSoulpieces{};
    int32_t ModelId = 0;
    managed::Ref<MorvaEngine::BoxCollider> boxCollider;
    managed::Ref<MorvaEngine::Rigidbody> rigidBody;
    managed::Ref<MorvaEngine::Animator> animator;
    bool isBroken = false;

  private:
    managed::Ptr<Battle::DropItem> dropItem_;
    managed::Ptr<Battle::DropBomb> dropBomb_;
    managed::Ptr<Battle::DropSoulpiece> dropSoulpiece_;
};

}  // namespace Vantor::Games::QuestBattle::Battle
