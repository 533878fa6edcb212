#include "game/common/DragDropItem.h"

#include "framework/core/lang/Callables.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/UI/DepthManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Common {

bool AbstractDragDropItem::isBusy = false;

AbstractDragDropItem::SurfaceStatus AbstractDragDropItem::GetSurfaceStatus(AbstractDragDropItem* surface) {
    const bool toList = managed::Ptr<AbstractDragDropItem>(surface)->Type == ItemType::ItemInList;
    if (Type == ItemType::ItemInList) return toList ? SurfaceStatus::Idle : SurfaceStatus::ListToItem;
    return toList ? SurfaceStatus::ItemToList : SurfaceStatus::ItemToItem;
}

void AbstractDragDropItem::OnDragDropStart() {
    // Refused: the toolkit marked the item as dragging before asking; it stops here, so the touch's moves and
    // drop pass the item by.
    if (isBusy || !DragDropEnable) {
        mDragging = false;
        return;
    }
    isBusy = true;
    isDragDrop = true;
    mTrans = get_transform();

    CloneObject = CloneDragDropItem();
    Utils::LayersUtils::SetLayerRecursively(CloneObject->get_gameObject(), MORVA_LITERAL("UI"));
    managed::Ref<GameObject> uiRoot = GameObject::Find(MORVA_LITERAL("UI Root"));
    mTrans->set_parent(uiRoot->get_transform());

    // The drop test then sees the surface beneath the item. The collider and the drag scroll view are the
    // prefab's; a part it lacks is skipped.
    if (auto* collider = GetComponent<MorvaEngine::BoxCollider>(); managed::IsAlive(collider))
        collider->set_enabled(false);
    // Above screens and popups of lower depth while it travels.
    get_gameObject()->AddComponent<UIPanel>()->set_depth(Common::UI::DepthManager::DepthDragDropItem);
    if (auto* dragScroll = GetComponent<UIDragScrollView>(); managed::IsAlive(dragScroll))
        dragScroll->set_enabled(false);
    CloneObject->VisibleMask(true);

    UIDragDropItem::OnDragDropStart();
    if (ActionDragDropStart) ActionDragDropStart->Invoke(this);
}

void AbstractDragDropItem::OnDragDropMove(Vector2 delta) {
    // A refused start leaves the item where it is for the rest of the touch.
    if (!isDragDrop) return;
    UIDragDropItem::OnDragDropMove(delta);
    if (ActionDragDropMove) ActionDragDropMove->Invoke(this, MorvaEngine::Vector3{delta.x, delta.y, 0.0f});
}

void AbstractDragDropItem::OnDragDropRelease(GameObject* surface) {
    // Without an accepted start there is no copy to consume into or fly back to.
    if (!isDragDrop) return;
    UIDragDropItem::OnDragDropRelease(surface);
    isDragDrop = false;
    if (ActionDragDropRelease && ActionDragDropRelease->Invoke(this, surface)) {
        DestroyDragDropItem();
    } else {
        DragDropInvalidAnimation();
    }
}

void AbstractDragDropItem::DestroyDragDropItem() {
    MorvaEngine::Object::Destroy(get_gameObject());
    // The copy, unmasked, stays as the item's successor in its place.
    if (CloneObject) CloneObject->VisibleMask(false);
}

void AbstractDragDropItem::DragDropInvalidAnimation() {
    // World space, the kit's default easing, on game time; z stays as it is.
    MorvaEngine::Vector3 home = CloneObject->get_transform()->get_position();
    GameObject* self = get_gameObject();
    TweenKit::Tween::MoveTo(self,
                            TweenKit::MakeHash("x", home.x, "y", home.y, "time", 0.5f, "oncomplete",
                                               MORVA_LITERAL("OnCompleteInvalidAnimation"), "oncompletetarget", self));
}

void AbstractDragDropItem::OnCompleteInvalidAnimation() { DestroyDragDropItem(); }

void AbstractDragDropItem::OnDestroy() { isBusy = false; }

}  // namespace Vantor::Common

using Vantor::Common::AbstractDragDropItem;

MORVA_BIND(AbstractDragDropItem) {
    using namespace managed;
    b.ClassFlags(kAbstractClass);
    MORVA_STATIC_FIELD(isBusy);
    MORVA_FIELD(isDragDrop, FieldAttr::Family);
    MORVA_FIELD(Type, FieldAttr::Private);
    MORVA_FIELD(DragDropEnable, FieldAttr::Private);
    MORVA_FIELD(ActionDragDropStart, FieldAttr::Private);
    MORVA_FIELD(ActionDragDropMove, FieldAttr::Private);
    MORVA_FIELD(ActionDragDropRelease, FieldAttr::Private);
    MORVA_FIELD(CloneObject, FieldAttr::Private);
    MORVA_PROPERTY(Type);
    MORVA_PROPERTY(DragDropEnable);
    MORVA_PROPERTY(ActionDragDropStart);
    MORVA_PROPERTY(ActionDragDropMove);
    MORVA_PROPERTY(ActionDragDropRelease);
    MORVA_GETTER(CloneObject);
    MORVA_METHOD(GetSurfaceStatus).Params("surface");
    MORVA_METHOD(OnDragDropStart, kVirtualMethod);
    MORVA_METHOD(OnDragDropMove, kVirtualMethod).Params("delta");
    MORVA_METHOD(OnDragDropRelease, kVirtualMethod).Params("surface");
    MORVA_METHOD(VisibleMask, MethodAttr::Public | MethodAttr::Virtual | MethodAttr::Abstract).Params("enable");
    MORVA_METHOD(CloneDragDropItem, MethodAttr::Public | MethodAttr::Virtual | MethodAttr::Abstract);
    MORVA_METHOD(DestroyDragDropItem, MethodAttr::Private);
    MORVA_METHOD(DragDropInvalidAnimation, MethodAttr::Private);
    MORVA_METHOD(OnCompleteInvalidAnimation, MethodAttr::Private);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
}
