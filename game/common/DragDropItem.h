#pragma once
// Vantor.Common.AbstractDragDropItem: a widget the player picks up and drops elsewhere. While it travels above
// every screen (under "UI Root", in a panel of its own), a copy made by the subclass holds its place with a
// mask on it; the owner judges the drop, and the item is then consumed at once or flies back to its copy
// first. One item in the whole game is dragged at a time. Main thread only.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "ui-toolkit/interaction/UIDragDrop.h"

namespace Pinwale {
template <class... T>
class Func;
}

namespace Vantor::Common {

class AbstractDragDropItem : public UIDragDropItem {
    MORVA_CLASS("Vantor.Common", AbstractDragDropItem, UIDragDropItem)
  public:
    enum class ItemType : int32_t { Item = 0, ItemInList = 1 };
    enum class SurfaceStatus : int32_t { Idle = 0, ListToItem = 1, ItemToList = 2, ItemToItem = 3 };

    using StartAction = Pinwale::Func<AbstractDragDropItem*, bool>;
    using MoveAction = Pinwale::Func<AbstractDragDropItem*, MorvaEngine::Vector3, bool>;
    using ReleaseAction = Pinwale::Func<AbstractDragDropItem*, MorvaEngine::GameObject*, bool>;

    // A drag is in progress somewhere in the game: from an accepted start to the destruction of any item.
    static bool isBusy;

    // What a drop of this item on `surface` means; the surface must not be null.
    SurfaceStatus GetSurfaceStatus(AbstractDragDropItem* surface);

    ItemType get_Type() const { return Type; }
    void set_Type(ItemType value) { Type = value; }
    bool get_DragDropEnable() const { return DragDropEnable; }
    void set_DragDropEnable(bool value) { DragDropEnable = value; }
    StartAction* get_ActionDragDropStart() const { return ActionDragDropStart.Get(); }
    void set_ActionDragDropStart(StartAction* value) { ActionDragDropStart = value; }
    MoveAction* get_ActionDragDropMove() const { return ActionDragDropMove.Get(); }
    void set_ActionDragDropMove(MoveAction* value) { ActionDragDropMove = value; }
    ReleaseAction* get_ActionDragDropRelease() const { return ActionDragDropRelease.Get(); }
    void set_ActionDragDropRelease(ReleaseAction* value) { ActionDragDropRelease = value; }
    AbstractDragDropItem* get_CloneObject() const { return CloneObject.Get(); }

    // The mark covering the item's place while it is dragged.
    virtual void VisibleMask(bool enable) = 0;
    // A copy in the item's place: same parent, local position, rotation, scale and name; type, switch and
    // callbacks copied.
    virtual AbstractDragDropItem* CloneDragDropItem() = 0;

  protected:
    void OnDragDropStart() override;
    void OnDragDropMove(Vector2 delta) override;
    void OnDragDropRelease(GameObject* surface) override;

    bool isDragDrop = false;

  private:
    void DestroyDragDropItem();
    void DragDropInvalidAnimation();
    void OnCompleteInvalidAnimation();
    void OnDestroy();

    ItemType Type = ItemType::Item;
    // A screen that takes drops lets its items drag; elsewhere a drag on the item moves its list.
    bool DragDropEnable = false;
    managed::Ptr<StartAction> ActionDragDropStart;
    managed::Ptr<MoveAction> ActionDragDropMove;
    managed::Ptr<ReleaseAction> ActionDragDropRelease;
    managed::Ref<AbstractDragDropItem> CloneObject;
};

MORVA_ENUM_NAMED("Vantor.Common", AbstractDragDropItem::ItemType, "AbstractDragDropItem/ItemType", Item, ItemInList)
MORVA_ENUM_NAMED("Vantor.Common", AbstractDragDropItem::SurfaceStatus, "AbstractDragDropItem/SurfaceStatus", Idle,
                 ListToItem, ItemToList, ItemToItem)

}  // namespace Vantor::Common
