// Drag and drop: where a drop puts the item (container, its reparent target, back to the old parent at the
// drop point), the restrictions over the touch's movement, press-and-hold on unscaled time, the dragged copy
// that leaves the item alone and dies on release, the drag-scroll view resting until the drop's frame ends,
// the drag root and the UI root's pixel factor on moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/managed/Exception.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIDragDrop.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"

namespace dragdroptest {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using Restriction = UIDragDropItem::Restriction;
using Scheme = UICamera::ControlScheme;

// The tests play the camera's part by calling the item's handlers in gesture order: press, drag
// start, moves, drag end, release. PressAndDrag and Drop hold the two ends of that sequence.
class DragDropTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
        list = LiroTools::AddChild(ui.root);
        list->set_name(System::String::New("List"));
        // Away from the origin, so that an item's local and world positions differ and a check on
        // one cannot pass for the other.
        list->get_transform()->set_localPosition(Vector3{-200.0f, 0.0f, 0.0f});
    }
    void TearDown() override {
        // The time scale and the camera's touch and hovered object are static and outlive a test;
        // the press-and-hold test leaves the scale at 0.
        MorvaEngine::Time::set_timeScale(1.0f);
        UICamera::currentTouch = nullptr;
        UICamera::hoveredObject = nullptr;
        UICameraTest::TearDown();
    }
    UIDragDropItem* Item(const char* name, Restriction r = Restriction::None) {
        GameObject* go = AddButton(list, name, 10.0f, 20.0f, 60, 60, 2);
        auto* item = go->AddComponent<UIDragDropItem>();
        // Set before the frame, so that the component starts with its restriction in place.
        item->restriction = r;
        frames.Frame();
        return item;
    }
    UIDragDropContainer* Container(const char* name, float x) {
        GameObject* go = AddButton(ui.root, name, x, 0.0f, 300, 300, 1);
        auto* c = go->AddComponent<UIDragDropContainer>();
        frames.Frame();
        return c;
    }
    // A touch pressed on the item that has moved by `moved`, then the drag gesture.
    UICamera::MouseOrTouch* PressAndDrag(UIDragDropItem* item, Vector2 moved = {20.0f, 0.0f}) {
        GameObject* go = item->get_gameObject();
        UICamera::MouseOrTouch* touch = liroTest::UseTouch(Scheme::Touch, go, go);
        item->OnPress(true);
        // Has to be in place before OnDragStart, which judges the restriction by it.
        touch->totalDelta = moved;
        item->OnDragStart();
        return touch;
    }
    void Drop(UIDragDropItem* item, GameObject* surface) {
        // OnDragEnd looks for the container from the hovered object, so this comes first; null
        // stands for a drop over nothing.
        UICamera::hoveredObject = surface;
        item->OnDragEnd();
        item->OnPress(false);
    }
    // Looks the field up by name, so renaming mDragging means changing this string too.
    static bool Dragging(UIDragDropItem* item) { return liroTest::StoredField<bool>(item, "mDragging"); }
    // Leaves z out; the drop test checks separately that the local z becomes 0.
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }

    GameObject* list = nullptr;
};

TEST_F(DragDropTest, TheDropDecidesTheNewParent) {
    UIDragDropContainer* plain = Container("Plain", 300.0f);
    UIDragDropContainer* redirect = Container("Redirect", -300.0f);
    GameObject* slot = LiroTools::AddChild(redirect->get_gameObject());
    // The container then hands its items to the slot and not to its own transform.
    redirect->reparentTarget = slot->get_transform();
    GameObject* inside = LiroTools::AddChild(plain->get_gameObject());
    GameObject* stray = LiroTools::AddChild(ui.root);

    struct Case {
        const char* name;
        GameObject* surface;
        Transform* parent;
    };
    const Case cases[] = {
        {"nothing under the finger", nullptr, list->get_transform()},
        {"an object without a container", stray, list->get_transform()},
        {"the container itself", plain->get_gameObject(), plain->get_transform()},
        {"a child of the container", inside, plain->get_transform()},
        {"a container with a reparent target", redirect->get_gameObject(), slot->get_transform()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new item for each case, since a drop may leave the last one under another parent; the
        // containers are shared.
        UIDragDropItem* item = Item(c.name);
        Transform* t = item->get_transform();
        PressAndDrag(item);
        ASSERT_TRUE(Dragging(item));
        EXPECT_FALSE(item->GetComponent<MorvaEngine::Collider>()->get_enabled());
        item->OnDrag(Vector2{30.0f, -10.0f});
        // Taken after the move and before the drop: the new parent may have another origin, so an
        // equal world position afterwards shows that reparenting did not shift the item.
        Vector3 dropped = t->get_position();
        Drop(item, c.surface);
        EXPECT_FALSE(Dragging(item));
        EXPECT_EQ(t->get_parent(), c.parent);
        EXPECT_TRUE(item->GetComponent<MorvaEngine::Collider>()->get_enabled());
        ExpectNear(t->get_position(), dropped);  // the world position where it was let go
        EXPECT_EQ(t->get_localPosition().z, 0.0f);
    }
}

TEST_F(DragDropTest, RestrictionsGateTheDragGesture) {
    struct Case {
        Restriction restriction;
        Vector2 moved;
        bool starts;
    };
    // The larger part of the movement decides, whatever its sign: (10, 30) is too steep for
    // Horizontal, (30, 10) too flat for Vertical. A tie such as (-20, 20) or (20, -20) starts the
    // drag under either. PressAndHold does not start from movement at all.
    const Case cases[] = {
        {Restriction::None, {0.0f, 30.0f}, true},          {Restriction::Horizontal, {10.0f, 30.0f}, false},
        {Restriction::Horizontal, {-20.0f, 20.0f}, true},  {Restriction::Horizontal, {30.0f, 10.0f}, true},
        {Restriction::Vertical, {30.0f, 10.0f}, false},    {Restriction::Vertical, {20.0f, -20.0f}, true},
        {Restriction::PressAndHold, {30.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.restriction)) + " " + std::to_string(c.moved.x) + "," +
                     std::to_string(c.moved.y));
        UIDragDropItem* item = Item("restricted", c.restriction);
        PressAndDrag(item, c.moved);
        EXPECT_EQ(Dragging(item), c.starts);
        // Sent also when no drag began, so each case ends with its press released.
        Drop(item, nullptr);
    }

    // A drag from a touch other than the one that pressed the item starts nothing.
    UIDragDropItem* item = Item("other touch");
    GameObject* go = item->get_gameObject();
    liroTest::UseTouch(Scheme::Touch, go, go);
    item->OnPress(true);
    // The same object under another touch, so what stops the drag is which touch it is and not
    // where it points.
    liroTest::UseTouch(Scheme::Touch, go, go, 1);
    item->OnDragStart();
    EXPECT_FALSE(Dragging(item));
}

TEST_F(DragDropTest, PressAndHoldStartsAfterTheDelayOnUnscaledTime) {
    GameObject* dragRoot = LiroTools::AddChild(ui.root);
    dragRoot->AddComponent<UIDragDropRoot>();
    UIDragDropItem* item = Item("hold", Restriction::PressAndHold);
    item->pressAndHoldDelay = 0.5f;
    // Scaled time stands still from here on, so a delay counted on it would not run out.
    MorvaEngine::Time::set_timeScale(0.0f);
    // The drag gesture alone must not start this item; it waits for the delay.
    PressAndDrag(item);
    EXPECT_FALSE(Dragging(item));
    for (int i = 0; i < 20; ++i) frames.Frame();  // a third of a second
    EXPECT_FALSE(Dragging(item));
    // Forty frames in all make two thirds of a second, past the delay of 0.5.
    for (int i = 0; i < 20; ++i) frames.Frame();
    EXPECT_TRUE(Dragging(item));
    // With a drag root in the scene, the dragged item leaves its list and hangs under that root.
    EXPECT_EQ(item->get_transform()->get_parent(), dragRoot->get_transform());

    // Released before the delay: nothing.
    Drop(item, nullptr);
    UIDragDropItem* quick = Item("quick", Restriction::PressAndHold);
    quick->pressAndHoldDelay = 0.5f;
    PressAndDrag(quick);
    for (int i = 0; i < 10; ++i) frames.Frame();
    quick->OnPress(false);
    // With the ten frames before the release this is well past the delay, so the hold was given up
    // and is not just still waiting.
    for (int i = 0; i < 40; ++i) frames.Frame();
    EXPECT_FALSE(Dragging(quick));
}

TEST_F(DragDropTest, ACloneIsDraggedAndDiesOnRelease) {
    GameObject* dragRoot = LiroTools::AddChild(ui.root);
    dragRoot->AddComponent<UIDragDropRoot>();
    GameObject* go = AddButton(list, "original", 10.0f, 20.0f, 60, 60, 2);
    auto* button = go->AddComponent<UIButton>();
    auto* item = go->AddComponent<UIDragDropItem>();
    item->cloneOnDrag = true;
    frames.Frame();
    // Read before the press, while the button shows its resting colour.
    const MorvaEngine::Color rest = button->get_defaultColor();
    UIDragDropContainer* target = Container("Target", 300.0f);
    // Drops the events logged so far, so the list read below starts with this drag.
    liroTest::TakeEvents();

    UICamera::MouseOrTouch* touch = liroTest::UseTouch(Scheme::Touch, go, go);
    item->OnPress(true);
    button->OnPress(true);  // the item shows its pressed colour when the copy is made
    touch->totalDelta = Vector2{20.0f, 0.0f};
    item->OnDragStart();

    // Starting the drag hands the touch over to the copy in all three of its object fields.
    GameObject* copy = touch->pressed.Get();
    ASSERT_NE(copy, go);
    EXPECT_EQ(touch->dragged.Get(), copy);
    EXPECT_EQ(touch->current.Get(), copy);
    EXPECT_EQ(copy->get_transform()->get_parent(), dragRoot->get_transform());
    // The copy was made from an item in its pressed colour; its default must still be the resting
    // one, or it would take the pressed colour for normal.
    EXPECT_EQ(copy->GetComponent<UIButton>()->get_defaultColor(), rest);
    EXPECT_FALSE(Dragging(item));
    EXPECT_EQ(go->get_transform()->get_parent(), list->get_transform());
    ExpectNear(go->get_transform()->get_localPosition(), Vector3{10.0f, 20.0f, 0.0f});
    const auto events = liroTest::TakeEvents();
    // The original has lost the touch and would get no release of its own, so it is sent one,
    // along with the end of the hover.
    EXPECT_NE(std::find(events.begin(), events.end(), "original:OnPress(false)"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "original:OnHover(false)"), events.end());
    frames.Frame();
    EXPECT_EQ(go->GetComponent<UIWidget>()->get_color(), rest);

    auto* copyItem = copy->GetComponent<UIDragDropItem>();
    copyItem->OnDrag(Vector2{5.0f, 5.0f});
    // Dropped on a container, which would adopt an ordinary item; a copy is destroyed even so.
    Drop(copyItem, target->get_gameObject());
    // Gives the destruction a frame to take effect before the check.
    frames.Frame();
    EXPECT_FALSE(managed::IsAlive(copy));
    EXPECT_EQ(go->get_transform()->get_parent(), list->get_transform());
}

TEST_F(DragDropTest, TheDragScrollViewRestsUntilTheDropFrameEnds) {
    UIDragDropItem* item = Item("scrolling");
    auto* dsv = item->get_gameObject()->AddComponent<UIDragScrollView>();
    // Item() has already run a frame, so the item started before this component existed; a second
    // Start lets it find the scroll component.
    item->Start();
    PressAndDrag(item);
    EXPECT_FALSE(dsv->get_enabled());
    Drop(item, nullptr);
    // Still off straight after the release; it comes back with the next frame, not within the drop
    // itself.
    EXPECT_FALSE(dsv->get_enabled());
    frames.Frame();
    EXPECT_TRUE(dsv->get_enabled());
}

TEST_F(DragDropTest, MovesFollowTheDragScaledByTheRootAndStayUnderTheParentWithoutADragRoot) {
    UIDragDropItem* item = Item("mover");
    Transform* t = item->get_transform();
    PressAndDrag(item);
    // There is no drag root in this test, so the item stays in the list and its local position can
    // be compared directly.
    EXPECT_EQ(t->get_parent(), list->get_transform());
    const float k = ui.uiRoot->get_pixelSizeAdjustment();
    item->OnDrag(Vector2{10.0f, 4.0f});
    // With a factor of 2, a drag of (10, 4) would take the item from (10, 20) to (30, 28).
    ExpectNear(t->get_localPosition(), Vector3{10.0f + 10.0f * k, 20.0f + 4.0f * k, 0.0f});
    // Not dragging, or another touch: nothing moves.
    liroTest::UseTouch(Scheme::Touch, item->get_gameObject(), item->get_gameObject(), 3);
    item->OnDrag(Vector2{100.0f, 0.0f});
    ExpectNear(t->get_localPosition(), Vector3{10.0f + 10.0f * k, 20.0f + 4.0f * k, 0.0f});

    // An item outside any UI root fails at the root's factor, as a missing reference does.
    GameObject* loose = scene.Make("loose");
    auto* looseItem = loose->AddComponent<UIDragDropItem>();
    // Called by hand, as no frame runs between adding the component and dragging it.
    looseItem->Start();
    PressAndDrag(looseItem);
    // The press and the drag start go through without a root; the first move is what needs its
    // factor and throws.
    EXPECT_THROW(looseItem->OnDrag(Vector2{1.0f, 1.0f}), managed::ManagedException);
}

}  // namespace dragdroptest
