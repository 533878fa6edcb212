#pragma once
// Drag and drop of UI items between containers. An item is picked up by a drag that passes its
// restriction (or by pressing and holding), follows the finger under the drag root so it draws above its
// list, and on release joins the container under the finger or returns to its old parent. With
// cloneOnDrag a copy is dragged and destroyed on release. Grids and tables losing or gaining the item lay
// out again; a drag-scroll view on the item rests for the drag so dragging does not scroll its list.

#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Collider;
class Collider2D;
class GameObject;
class Transform;
}  // namespace MorvaEngine
class UIButton;
class UICameraMouseOrTouch;
class UIDragScrollView;
class UIGrid;
class UIRoot;
class UITable;

// UIDragDropItem/Restriction.
enum class UIDragDropItemRestriction : int32_t { None = 0, Horizontal = 1, Vertical = 2, PressAndHold = 3 };
MORVA_ENUM_NAMED("", UIDragDropItemRestriction, "UIDragDropItem/Restriction", None, Horizontal, Vertical, PressAndHold)

class UIDragDropItem : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIDragDropItem, MorvaEngine::MonoBehaviour)
  public:
    using Restriction = UIDragDropItemRestriction;
    using Vector2 = MorvaEngine::Vector2;
    using GameObject = MorvaEngine::GameObject;

    virtual void Start();
    virtual void Update();
    virtual void StartDragging();
    void StopDragging(GameObject* go);

    Restriction restriction = Restriction::None;
    bool cloneOnDrag = false;
    float pressAndHoldDelay = 1.0f;

  protected:
    // Extension points for game code reacting to a drag and a drop.
    virtual void OnDragDropStart();
    virtual void OnDragDropMove(Vector2 delta);
    virtual void OnDragDropRelease(GameObject* surface);
    virtual void OnDragDropEnd() {}

  public:
    void OnPress(bool isPressed);
    void OnDragStart();
    void OnDrag(Vector2 delta);
    void OnDragEnd();
    managed::Enumerator EnableDragScrollView();

  protected:
    void FindLayouts();
    void SetClickable(bool on);
    void RequestLayout();

    managed::Ref<MorvaEngine::Transform> mTrans;
    managed::Ref<MorvaEngine::Transform> mParent;
    managed::Ref<MorvaEngine::Collider> mCollider;
    managed::Ref<MorvaEngine::Collider2D> mCollider2D;
    managed::Ref<UIButton> mButton;
    managed::Ref<UIRoot> mRoot;
    managed::Ref<UIGrid> mGrid;
    managed::Ref<UITable> mTable;
    float mDragStartTime = 0.0f;
    managed::Ref<UIDragScrollView> mDragScrollView;
    bool mPressed = false;
    bool mDragging = false;
    managed::Ref<UICameraMouseOrTouch> mTouch;
};

class UIDragDropContainer : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIDragDropContainer, MorvaEngine::MonoBehaviour)
  public:
    virtual void Start();

    managed::Ref<MorvaEngine::Transform> reparentTarget;
};

// Dragged items are placed under the transform of the root enabled last.
class UIDragDropRoot : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIDragDropRoot, MorvaEngine::MonoBehaviour)
  public:
    static managed::StaticRoot<MorvaEngine::Transform> root;

    void OnEnable();
    void OnDisable();
};
