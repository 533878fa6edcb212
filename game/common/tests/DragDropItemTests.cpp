// The drag-and-drop item over a small subclass: what a drop on another item means, an accepted drag (the copy
// left in place with its mask on the "UI" layer, the item under "UI Root" in a panel of depth 290, consumed
// at the drop), a refused drop's half-second flight back to the copy on game time, the game-wide busy flag,
// and a start refused by that flag or the item's switch.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "framework/core/lang/Callables.h"
#include "game/common/DragDropItem.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace dragdropitemtest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using Vantor::Common::AbstractDragDropItem;
using ItemType = AbstractDragDropItem::ItemType;
using SurfaceStatus = AbstractDragDropItem::SurfaceStatus;

// The smallest item: its mask is a child object, its copy a plain instance in its place.
class DragDouble : public AbstractDragDropItem {
    MORVA_CLASS_NAMED("CommonTests", DragDouble, "DragDouble", AbstractDragDropItem)
  public:
    // Needs a child named "Mask", which Item adds before its first call. The lookup isn't checked
    // for null.
    void VisibleMask(bool enable) override { get_transform()->Find(S("Mask"))->get_gameObject()->SetActive(enable); }
    bool MaskShown() { return get_transform()->Find(S("Mask"))->get_gameObject()->get_activeSelf(); }
    // Puts the copy beside the item under the same parent. Position, name, type and the release
    // action are passed on by hand; the start and move actions are not.
    AbstractDragDropItem* CloneDragDropItem() override {
        MorvaEngine::Transform* own = get_transform();
        GameObject* copy = LiroTools::AddChild(own->get_parent()->get_gameObject(), get_gameObject());
        copy->get_transform()->set_localPosition(own->get_localPosition());
        copy->set_name(get_gameObject()->get_name());
        auto* item = copy->GetComponent<DragDouble>();
        item->set_Type(get_Type());
        item->set_ActionDragDropRelease(get_ActionDragDropRelease());
        return item;
    }
    bool IsDragDrop() const { return isDragDrop; }
};
MORVA_BIND(DragDouble) {}

class DragDropItemTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        static std::once_flag once;
        // Registration belongs to the process, not to one test, so it runs once however many tests
        // use the fixture.
        std::call_once(once, [] { managed::ClassList<DragDouble>::Register(managed::GetGameImage()); });
        if (MorvaEngine::LayerMask::NameToLayer(S("UI")) < 0) RegisterDefaultTagsAndLayers();
        // The busy flag is static and shared by all items; a value left by an earlier test would
        // block every drag here.
        AbstractDragDropItem::isBusy = false;
        // A dragged item is moved under the object of this name, so the scene has to contain it
        // before any press.
        uiRoot_.Reset(managed::New<GameObject>(S("UI Root")));
        uiRoot_->AddComponent<UIRoot>();
        uiRoot_->AddComponent<UIPanel>();
        list_.Reset(LiroTools::AddChild(uiRoot_.Get()));
        // The offset makes positions local to the list differ from positions local to the root.
        list_->get_transform()->set_localPosition(Vector3{-200.0f, 40.0f, 0.0f});
        Frame();
    }
    void TearDown() override {
        // These static fields would otherwise still refer to objects destroyed just below.
        UICamera::currentTouch = nullptr;
        UICamera::hoveredObject = nullptr;
        MorvaEngine::Object::DestroyImmediate(uiRoot_.Get());
        AbstractDragDropItem::isBusy = false;
        GameWorldTest::TearDown();
    }
    // Makes an item in the list with its mask hidden. The scroll component is there so a drag has
    // something to disable, and the closing frame lets the components start before a test presses
    // the item.
    DragDouble* Item(const char* name, ItemType type = ItemType::ItemInList) {
        GameObject* go = LiroTools::AddChild(list_.Get());
        go->set_name(S(name));
        go->get_transform()->set_localPosition(Vector3{30.0f, -60.0f, 0.0f});
        go->AddComponent<UIDragScrollView>();
        LiroTools::AddChild(go)->set_name(S("Mask"));
        auto* item = go->AddComponent<DragDouble>();
        item->set_Type(type);
        item->VisibleMask(false);
        Frame();
        return item;
    }
    // A finger pressed on the item that starts dragging it.
    void Press(DragDouble* item) {
        // The touch has to be in place before the press is delivered, as in real input, where the
        // handlers run during the current touch.
        auto* touch = managed::New<UICamera::MouseOrTouch>();
        touch->pressed = item->get_gameObject();
        UICamera::currentTouch = touch;
        item->OnPress(true);
        item->OnDragStart();
    }
    // The surface must be set before OnDragEnd, which decides the drop. Null stands for a drop
    // over nothing.
    void Drop(DragDouble* item, GameObject* surface) {
        UICamera::hoveredObject = surface;
        item->OnDragEnd();
        item->OnPress(false);
    }
    // Counters of the owner's three callbacks; the release answers `accept`.
    struct Owner {
        int starts = 0, moves = 0, releases = 0;
        Vector3 lastMove{0.0f, 0.0f, 0.0f};
        GameObject* lastSurface = nullptr;
    };
    // The delegates keep a reference to the owner, so the owner must outlive every callback of the
    // item. It also turns the item's drag switch on; a test that wants it off must do so
    // afterwards.
    void Attach(DragDouble* item, Owner& owner, bool accept) {
        item->set_DragDropEnable(true);
        item->set_ActionDragDropStart(managed::NewDelegate<AbstractDragDropItem::StartAction>(
            [&owner](AbstractDragDropItem*) { return ++owner.starts, true; }));
        item->set_ActionDragDropMove(managed::NewDelegate<AbstractDragDropItem::MoveAction>(
            [&owner](AbstractDragDropItem*, Vector3 moved) { return ++owner.moves, owner.lastMove = moved, true; }));
        item->set_ActionDragDropRelease(managed::NewDelegate<AbstractDragDropItem::ReleaseAction>(
            [&owner, accept](AbstractDragDropItem*, GameObject* surface) {
                ++owner.releases;
                owner.lastSurface = surface;
                return accept;
            }));
    }
    // The cast holds because CloneDragDropItem above only produces this class, and a null clone
    // stays null.
    static DragDouble* Copy(DragDouble* item) { return static_cast<DragDouble*>(item->get_CloneObject()); }

    managed::Handle<GameObject> uiRoot_;
    managed::Handle<GameObject> list_;
};

// The result depends on the pair in order: a list item on a slot is ListToItem, the reverse is
// ItemToList, and two list items give Idle. No drag is needed, as the query reads only the types.
TEST_F(DragDropItemTest, ADropOnAnotherItemMeansWhatBothTypesSay) {
    struct Case {
        ItemType self, surface;
        SurfaceStatus status;
    };
    const Case cases[] = {{ItemType::ItemInList, ItemType::Item, SurfaceStatus::ListToItem},
                          {ItemType::Item, ItemType::Item, SurfaceStatus::ItemToItem},
                          {ItemType::Item, ItemType::ItemInList, SurfaceStatus::ItemToList},
                          {ItemType::ItemInList, ItemType::ItemInList, SurfaceStatus::Idle}};
    DragDouble* a = Item("A");
    DragDouble* b = Item("B");
    for (const Case& c : cases) {
        a->set_Type(c.self);
        b->set_Type(c.surface);
        EXPECT_EQ(a->GetSurfaceStatus(b), c.status) << int(c.self) << " on " << int(c.surface);
    }
}

TEST_F(DragDropItemTest, AnAcceptedDragTravelsAboveEverythingAndIsConsumedAtTheDrop) {
    DragDouble* item = Item("Slot");
    Owner owner;
    Attach(item, owner, true);
    Press(item);
    // The rest of the test reads the copy and the added panel, so it stops here if the drag didn't
    // begin.
    ASSERT_TRUE(item->IsDragDrop());
    EXPECT_TRUE(AbstractDragDropItem::isBusy);
    EXPECT_EQ(owner.starts, 1);

    DragDouble* copy = Copy(item);
    ASSERT_NE(copy, nullptr);
    // The copy keeps the place in the list while the original leaves for the root, so the list
    // shows no gap.
    EXPECT_EQ(copy->get_transform()->get_parent(), list_->get_transform());
    EXPECT_TRUE(copy->MaskShown());
    EXPECT_FALSE(item->MaskShown());
    const int32_t ui = MorvaEngine::LayerMask::NameToLayer(S("UI"));
    EXPECT_EQ(copy->get_gameObject()->get_layer(), ui);
    EXPECT_EQ(copy->get_transform()->Find(S("Mask"))->get_gameObject()->get_layer(), ui);
    EXPECT_EQ(item->get_transform()->get_parent(), uiRoot_->get_transform());
    EXPECT_FALSE(item->GetComponent<UIDragScrollView>()->get_enabled());
    // Item adds no panel, so one found here was added by the drag to draw the item above the
    // others.
    UIPanel* panel = item->GetComponent<UIPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get_depth(), 290);

    // Read after the press, because moving to another parent may already have changed the local
    // position.
    const Vector3 before = item->get_transform()->get_localPosition();
    item->OnDrag(Vector2{10.0f, -4.0f});
    // The drag arrives in screen pixels and is multiplied by this factor to move the item in UI
    // units. The move callback gets the converted distance, not the raw one.
    const float scale = uiRoot_->GetComponent<UIRoot>()->get_pixelSizeAdjustment();
    EXPECT_NEAR(item->get_transform()->get_localPosition().x, before.x + 10.0f * scale, 1e-3f);
    EXPECT_EQ(owner.moves, 1);
    EXPECT_NEAR(owner.lastMove.y, -4.0f * scale, 1e-4f);
    EXPECT_EQ(owner.lastMove.z, 0.0f);

    GameObject* surface = list_.Get();
    Drop(item, surface);
    EXPECT_EQ(owner.releases, 1);
    EXPECT_EQ(owner.lastSurface, surface);
    EXPECT_FALSE(copy->MaskShown());  // at once: the copy is the item's successor
    // The item is removed by the next frame, not necessarily within the drop call, so its life is
    // checked only after this.
    Frame();
    EXPECT_FALSE(managed::IsAlive(item));
    EXPECT_FALSE(AbstractDragDropItem::isBusy);
    EXPECT_TRUE(managed::IsAlive(copy));
}

// Runs twice: a callback that answers false and a missing callback must both send the item home.
// In the second round no owner is attached, so no release is counted.
TEST_F(DragDropItemTest, ARefusedDropFliesBackForHalfASecondAndTheCopyUnmasksWhenItLands) {
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "release callback says no" : "no release callback");
        DragDouble* item = Item("Listed");
        item->set_DragDropEnable(true);
        Owner owner;
        if (withCallback) Attach(item, owner, false);
        Press(item);
        DragDouble* copy = Copy(item);
        item->OnDrag(Vector2{300.0f, 200.0f});
        // World positions are compared because the item and its copy have different parents.
        const Vector3 home = copy->get_transform()->get_position();
        const float away = std::abs(item->get_transform()->get_position().x - home.x);
        Drop(item, nullptr);
        EXPECT_EQ(owner.releases, withCallback ? 1 : 0);
        // The item's own drag flag ends at the drop, while the shared busy flag lasts until the
        // landing. They aren't interchangeable.
        EXPECT_FALSE(item->IsDragDrop());

        // Item runs one frame itself, so the flight is 21 frames old (0.35 s) after the wait
        // below, and 33 frames old (0.55 s) after the last one.
        DragDouble* other = Item("Other");
        Frames(20);  // 1/3 s: still flying, the copy still masked, no other drag can start
        ASSERT_TRUE(managed::IsAlive(item));
        EXPECT_TRUE(copy->MaskShown());
        const float left = std::abs(item->get_transform()->get_position().x - home.x);
        // Strictly between landed and the distance at the drop, which shows that the item is
        // moving and was not snapped back.
        EXPECT_GT(left, 1e-4f);
        EXPECT_LT(left, away);
        EXPECT_TRUE(AbstractDragDropItem::isBusy);
        Press(other);
        EXPECT_FALSE(other->IsDragDrop());
        EXPECT_EQ(other->get_CloneObject(), nullptr);
        Drop(other, nullptr);

        Frames(12);  // past 0.5 s: landed on the copy and removed
        EXPECT_FALSE(managed::IsAlive(item));
        EXPECT_FALSE(copy->MaskShown());
        EXPECT_FALSE(AbstractDragDropItem::isBusy);
        EXPECT_TRUE(managed::IsAlive(other));
        EXPECT_EQ(other->get_transform()->get_parent(), list_->get_transform());  // the refused one stayed
        // The copy outlives the flight and stays in the list, so it and the other item are removed
        // before the next round.
        MorvaEngine::Object::DestroyImmediate(copy->get_gameObject());
        MorvaEngine::Object::DestroyImmediate(other->get_gameObject());
    }
}

// A start that was refused must not be made up for later in the same touch: drag, drop and release
// are still delivered, but the item keeps its parent and position and no callback runs.
TEST_F(DragDropItemTest, ARefusedStartLeavesTheItemAloneForTheWholeTouch) {
    DragDouble* item = Item("Locked");
    Owner owner;
    Attach(item, owner, true);
    // Must come after Attach, which switches dragging on.
    item->set_DragDropEnable(false);
    const Vector3 at = item->get_transform()->get_localPosition();
    Press(item);
    item->OnDrag(Vector2{50.0f, 50.0f});
    Drop(item, list_.Get());
    Frame();
    EXPECT_TRUE(managed::IsAlive(item));
    EXPECT_EQ(item->get_transform()->get_parent(), list_->get_transform());
    EXPECT_EQ(item->get_transform()->get_localPosition().x, at.x);
    // One sum covers all three counters: it is zero only if none of the callbacks ran.
    EXPECT_EQ(owner.starts + owner.moves + owner.releases, 0);
    EXPECT_EQ(item->get_CloneObject(), nullptr);
    EXPECT_FALSE(AbstractDragDropItem::isBusy);
}

// The flag is cleared although the dragged item was never dropped. A false busy flag therefore
// doesn't prove that no drag is going on.
TEST_F(DragDropItemTest, DestroyingAnyOtherItemClearsTheBusyFlag) {
    DragDouble* dragged = Item("Dragged");
    DragDouble* refreshed = Item("Refreshed");
    dragged->set_DragDropEnable(true);
    Press(dragged);
    ASSERT_TRUE(AbstractDragDropItem::isBusy);
    MorvaEngine::Object::Destroy(refreshed->get_gameObject());
    // Destroy takes effect at the end of a frame, so the flag can be checked only after one has
    // run.
    Frame();
    EXPECT_FALSE(AbstractDragDropItem::isBusy);
}

}  // namespace
}  // namespace dragdropitemtest
