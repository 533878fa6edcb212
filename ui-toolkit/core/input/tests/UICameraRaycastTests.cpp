// What a pointer hits: widget colliders by raycast depth inside every clipping panel, hit checks and
// transparency, fall-through, viewports, 3D and 2D event types; the event-handling camera, the
// screen-size check, highlight and selection requests.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace uicameraraycasttest {

using liroTest::TakeEvents;
using Events = std::vector<std::string>;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
// Touch phases that TouchFrame copies unchanged into its records; a tap here is one frame with the
// first and one with the second.
constexpr int32_t kBegan = 0, kEnded = 3;

// Adds a tap probe to the camera fixture. Positions are in root units with (0, 0) at the middle of
// the screen; Px and Py turn them into the screen positions that TouchFrame takes.
class UICameraRaycastTest : public liroTest::UICameraTest {
  protected:
    // The name of the object a tap at (x, y) in root units presses.
    std::string PressedBy(float x, float y) {
        TouchFrame({{0, kBegan, Px(x), Py(y)}});
        // Read while the finger is still down, because the release frame runs the camera again and
        // may change hoveredObject. An empty or destroyed object gives "none" instead of a call on
        // a dead pointer.
        std::string name = managed::IsAlive(UICamera::hoveredObject.Get())
                               ? UICamera::hoveredObject->get_name()->ToUTF8()
                               : std::string("none");
        // The same finger id ends the touch, so the next call begins a new press rather than
        // continuing this one.
        TouchFrame({{0, kEnded, Px(x), Py(y)}});
        // Drops whatever the tap logged, and also anything logged before it, so a test that checks
        // events must take them before calling PressedBy.
        TakeEvents();
        return name;
    }
};

// The z offsets stay the same in both passes and just the widget depths swap (2 and 1, then 1 and
// 2). The winner swaps with them, which shows that distance along the ray does not decide.
TEST_F(UICameraRaycastTest, TheWidgetOnTopWinsWhateverColliderIsNearer) {
    for (bool frontOnTop : {true, false}) {
        // Clears the scene and builds a new UI, so ui.root has to be read again and object
        // pointers from the previous pass must not be used.
        Restart();
        GameObject* nearer = AddButton(ui.root, "Nearer", 0, 0, 100, 100, frontOnTop ? 2 : 1);
        GameObject* farther = AddButton(ui.root, "Farther", 0, 0, 100, 100, frontOnTop ? 1 : 2);
        nearer->get_transform()->set_localPosition(Vector3{0, 0, -5});
        farther->get_transform()->set_localPosition(Vector3{0, 0, 5});
        frames.Frame();
        EXPECT_EQ(PressedBy(0, 0), frontOnTop ? "Nearer" : "Farther");
    }
}

TEST_F(UICameraRaycastTest, HitsThatCannotReceiveFallToTheWidgetBehind) {
    // One way of making Front unable to receive a pointer while its collider stays where it was.
    struct Case {
        const char* name;
        std::function<void(GameObject* front)> hide;
    };
    // The table is filled before the loop starts, so the cases that need the scene capture this
    // and read ui.root when hide is called, after Restart has replaced the UI.
    const Case cases[] = {
        {"outside its scroll panel's clip",
         [this](GameObject* front) {
             GameObject* scroll = scene.Child(ui.root, "Scroll");
             auto* panel = scroll->AddComponent<UIPanel>();
             panel->set_depth(1);
             panel->set_clipping(UIPanel::Clipping::SoftClip);
             // The clip is 200 units wide and placed at x = -300, so it ends well to the left of
             // Front, which spans -30 to 30 around the middle.
             panel->set_baseClipRegion(MorvaEngine::Vector4{-300, 0, 200, 200});
             front->get_transform()->set_parent(scroll->get_transform());
         }},
        {"not visible", [](GameObject* front) { front->GetComponent<UIWidget>()->set_alpha(0.0f); }},
        {"refused by its hit check",
         [](GameObject* front) {
             // Refuses each point it is asked about, so the collider is still met by the ray but
             // the widget turns the hit down.
             front->GetComponent<UIWidget>()->hitCheck =
                 managed::NewDelegate<UIWidget::HitCheck>([](Vector3) { return false; });
         }},
        {"a plain collider under a transparent panel",
         [this](GameObject* front) {
             // Its raycast depth comes from a widget inside it; the panel above it is faded out.
             GameObject* faded = scene.Child(ui.root, "Faded");
             faded->AddComponent<UIPanel>()->set_alpha(0.0f);
             // Removes the button's own widget at once, before the new one is added below. The box
             // collider that AddButton made remains, so the ray still meets Front.
             MorvaEngine::Object::DestroyImmediate(front->GetComponent<LiroTestQuad>());
             front->get_transform()->set_parent(faded->get_transform());
             // Depth 5 on the inner widget keeps Front ahead of Back's 1, so depth order alone
             // would still choose Front and the faded panel must be what rules it out.
             AddQuad(front, "Inner", 5);
         }},
    };
    for (const Case& c : cases) {
        Restart();
        AddButton(ui.root, "Back", 0, 0, 100, 100, 1);
        GameObject* front = AddButton(ui.root, "Front", 0, 0, 60, 60, 5);
        // Shows that Front takes the tap before hide runs; without this, a Front that could not be
        // hit at all would pass the check below.
        EXPECT_EQ(PressedBy(0, 0), "Front") << c.name << ": before";
        c.hide(front);
        frames.Frame();
        EXPECT_EQ(PressedBy(0, 0), "Back") << c.name;
    }
}

// The same collider is tapped twice: alone it wins, and once Back gives the ray a second hit it
// loses, although its raycast depth is the larger number.
TEST_F(UICameraRaycastTest, AnOnlyHitSkipsTheDepthTestThatDropsItAmongOthers) {
    MakeCameraUI();
    // A collider whose only widget is switched off has the largest raycast depth.
    GameObject* blank = scene.Child(ui.root, "Blank");
    blank->AddComponent<MorvaEngine::BoxCollider>()->set_size(Vector3{100, 100, 0});
    AddQuad(blank, "Off", 3)->set_enabled(false);
    frames.Frame();
    // Both taps depend on this value, so the test stops here if a disabled widget begins to count
    // towards the depth.
    ASSERT_EQ(LiroTools::CalculateRaycastDepth(blank), INT32_MAX);
    EXPECT_EQ(PressedBy(0, 0), "Blank");
    // Back's widget depth is just 1 against INT32_MAX, so a plain "largest depth wins" rule would
    // still return Blank.
    AddButton(ui.root, "Back", 0, 0, 200, 200, 1);
    frames.Frame();
    EXPECT_EQ(PressedBy(0, 0), "Back");
}

TEST_F(UICameraRaycastTest, APointerOverNothingGoesToTheFallThroughObjectElseTheGenericHandler) {
    MakeCameraUI();
    EXPECT_EQ(UICamera::fallThrough.Get(), ui.root) << "the root found at start";
    ui.root->AddComponent<liroTest::LiroEventRecorder>();
    // No button exists in this scene, so (300, 200) meets no collider and the press goes to the
    // fall-through object.
    TouchFrame({{0, kBegan, Px(300), Py(200)}});
    EXPECT_EQ(TakeEvents(), (Events{"UI Root:OnPress(true)", "UI Root:OnSelect(true)"}));
    TouchFrame({{0, kEnded, Px(300), Py(200)}});
    TakeEvents();

    GameObject* generic = scene.Make("G");
    generic->AddComponent<liroTest::LiroEventRecorder>();
    UICamera::set_genericEventHandler(generic);
    // The fall-through object is tried before the generic handler, so it has to be cleared for G
    // to receive the press.
    UICamera::fallThrough = nullptr;
    TouchFrame({{0, kBegan, Px(300), Py(200)}});
    // No UI camera draws G's layer, so its selection stays a pending request.
    EXPECT_EQ(TakeEvents(), (Events{"G:OnPress(true)"}));
}

// The camera is cut to the left half of the screen while the wall is 4000 units wide and covers
// both halves. A tap at -400 lies inside the viewport; one at 400 lies outside and ends at the
// fall-through root.
TEST_F(UICameraRaycastTest, APositionOutsideTheViewportNeverHitsThatCamera) {
    MakeCameraUI();
    AddButton(ui.root, "Wall", 0, 0, 4000, 4000, 1);
    ui.camera->set_rect(MorvaEngine::Rect{0.0f, 0.0f, 0.5f, 1.0f});
    frames.Frame();
    EXPECT_EQ(PressedBy(-400, 0), "Wall");
    EXPECT_EQ(PressedBy(400, 0), "UI Root") << "the ray would still meet the wall";
}

TEST_F(UICameraRaycastTest, WorldEventsGoToTheRigidBodyOwnerButNeverPastAPanel) {
    MakeCameraUI(0);
    GameObject* body = scene.Child(ui.root, "Body");
    body->AddComponent<MorvaEngine::Rigidbody>()->set_isKinematic(true);
    GameObject* part = scene.Child(body, "Part");
    // Body has the rigid body but no collider, so the name "Body" can come just from walking up
    // from the collider on Part.
    part->AddComponent<MorvaEngine::BoxCollider>()->set_size(Vector3{100, 100, 10});
    GameObject* solo = scene.Child(ui.root, "Solo");
    // At 300 Solo spans 250 to 350, clear of Part's -50 to 50, so each tap below meets one
    // collider.
    solo->get_transform()->set_localPosition(Vector3{300, 0, 0});
    solo->AddComponent<MorvaEngine::BoxCollider>()->set_size(Vector3{100, 100, 10});
    frames.Frame();
    // A root panel seen by a 3D UI camera carries a kinematic body; the walk stops at the panel.
    LiroTools::AddMissingComponent<MorvaEngine::Rigidbody>(ui.root)->set_isKinematic(true);
    EXPECT_EQ(PressedBy(0, 0), "Body");
    // Solo has no rigid body above it except the root's. Walking on past the panel would return
    // "UI Root" here.
    EXPECT_EQ(PressedBy(300, 0), "Solo");
    // Turns the walk up to the body off, so the object with the collider receives the event
    // itself.
    camera->eventsGoToColliders = true;
    EXPECT_EQ(PressedBy(0, 0), "Part");
}

// Low spans -50 to 50 and High -30 to 70. A tap at 30 is inside both and goes to depth 2, one at
// -40 is inside Low alone, and one at 300 misses both.
TEST_F(UICameraRaycastTest, TwoDimensionalCamerasUseTwoDimensionalCollidersAndTheSameDepthOrder) {
    MakeCameraUI(3);
    GameObject* low = AddButton(ui.root, "Low", 0, 0, 100, 100, 1);
    AddButton(ui.root, "High", 20, 0, 100, 100, 2);
    // AddButton leaves the kind of collider to AddWidgetCollider, which follows the UI camera's
    // event type, so MakeCameraUI(3) has to come before the buttons.
    EXPECT_NE(low->GetComponent<MorvaEngine::BoxCollider2D>(), nullptr);
    EXPECT_EQ(low->GetComponent<MorvaEngine::BoxCollider>(), nullptr);
    frames.Frame();
    EXPECT_EQ(PressedBy(30, 0), "High");
    EXPECT_EQ(PressedBy(-40, 0), "Low");
    EXPECT_EQ(PressedBy(300, 0), "UI Root");
}

TEST_F(UICameraRaycastTest, TheHighestCameraDepthHandlesEventsUntilItIsDisabled) {
    MakeCameraUI();
    GameObject* otherGo = scene.Make("Other Camera");
    auto* otherCam = otherGo->AddComponent<MorvaEngine::Camera>();
    otherCam->set_depth(ui.camera->get_depth() + 3);
    // An empty mask means this camera draws no layer; it takes over event handling by its depth
    // alone.
    otherCam->set_cullingMask(0);
    UICamera* other = otherGo->AddComponent<UICamera>();
    // Static because the delegate below captures nothing, and set to zero separately because a
    // static keeps its value if the test runs again in the same process.
    static int32_t s_updates = 0;
    s_updates = 0;
    UICamera::onCustomInput = managed::NewDelegate<UICamera::OnCustomInput>([] { ++s_updates; });
    EXPECT_EQ(UICamera::get_eventHandler(), other);
    EXPECT_TRUE(other->get_handlesEvents());
    EXPECT_FALSE(camera->get_handlesEvents());
    frames.Frame();
    // Both UI cameras are enabled during that frame, so a count of 2 would mean that each had run
    // the update.
    EXPECT_EQ(s_updates, 1) << "only the handler runs the frame update";

    other->set_enabled(false);
    // No frame runs between the switch and the check: the handler changes as soon as the component
    // is disabled, and changes back the same way.
    EXPECT_EQ(UICamera::get_eventHandler(), camera);
    EXPECT_EQ(UICamera::get_mainCamera(), ui.camera);
    other->set_enabled(true);
    EXPECT_EQ(UICamera::get_eventHandler(), other);
}

TEST_F(UICameraRaycastTest, AScreenSizeChangeBroadcastsUpdateAnchorsAndRaisesTheCallbackOnce) {
    MakeCameraUI();
    GameObject* listener = scene.Child(ui.root, "Listener");
    listener->AddComponent<liroTest::LiroEventRecorder>();
    static int32_t s_resizes = 0;
    s_resizes = 0;
    UICamera::onScreenResize = managed::NewDelegate<UICamera::OnScreenResize>([] { ++s_resizes; });
    // A frame at an unchanged size, to show that neither the broadcast nor the callback comes
    // without a resize.
    frames.Frame();
    EXPECT_EQ(TakeEvents(), Events{});
    SetScreen(1136, 640);
    frames.Frame();
    // The second frame at the new size would log a second UpdateAnchors and raise the count to 2
    // if the size check did not remember the change.
    frames.Frame();
    EXPECT_EQ(TakeEvents(), (Events{"Listener:UpdateAnchors"}));
    EXPECT_EQ(s_resizes, 1);
}

TEST_F(UICameraRaycastTest, HighlightFollowsTheHoverForTheMouseTheSelectionForTheControllerAndNothingForTouch) {
    MakeCameraUI();
    GameObject* a = AddButton(ui.root, "A", 0, 0, 100, 100, 1);
    GameObject* b = AddButton(ui.root, "B", 200, 0, 100, 100, 1);
    // Hover and selection are put on different objects, so each scheme's answer shows which of the
    // two it reads.
    UICamera::hoveredObject = a;
    UICamera::set_selectedObject(b);
    // A selection request takes effect at the end of a frame, so B is not selected until this has
    // run.
    frames.Frame();
    struct Case {
        UICamera::ControlScheme scheme;
        bool a, b;
    };
    for (Case c :
         {Case{UICamera::ControlScheme::Mouse, true, false}, Case{UICamera::ControlScheme::Controller, false, true},
          Case{UICamera::ControlScheme::Touch, false, false}}) {
        UICamera::currentScheme = c.scheme;
        EXPECT_EQ(UICamera::IsHighlighted(a), c.a) << static_cast<int32_t>(c.scheme);
        EXPECT_EQ(UICamera::IsHighlighted(b), c.b) << static_cast<int32_t>(c.scheme);
    }
    // A touch keeps it off even with a finger held on the object.
    TouchFrame({{0, kBegan, Px(0), Py(0)}});
    EXPECT_FALSE(UICamera::IsHighlighted(a));
}

TEST_F(UICameraRaycastTest, SelectionRequestsChangeAtTheEndOfTheFrameAndOnlyForDrawnLayers) {
    MakeCameraUI();
    GameObject* a = AddButton(ui.root, "A", 0, 0, 100, 100, 1);
    GameObject* b = AddButton(ui.root, "B", 200, 0, 100, 100, 1);
    UICamera::set_selectedObject(a);
    EXPECT_EQ(TakeEvents(), Events{}) << "nothing before the end of the frame";
    frames.Frame();
    EXPECT_EQ(TakeEvents(), (Events{"A:OnSelect(true)"}));

    UICamera::set_selectedObject(a);
    frames.Frame();
    EXPECT_EQ(TakeEvents(), Events{}) << "the same object again";

    UICamera::set_selectedObject(b);
    // The request for B is still waiting, so the getter goes on returning A until the frame ends.
    EXPECT_EQ(UICamera::get_selectedObject(), a);
    frames.Frame();
    // The old object hears that it lost the selection before the new one hears that it gained it.
    EXPECT_EQ(TakeEvents(), (Events{"A:OnSelect(false)", "B:OnSelect(true)"}));
    EXPECT_EQ(UICamera::get_selectedObject(), b);

    // No UI camera draws layer 9: the request stays pending and the selection stays.
    GameObject* hidden = scene.Make("Hidden");
    hidden->set_layer(9);
    hidden->AddComponent<liroTest::LiroEventRecorder>();
    UICamera::set_selectedObject(hidden);
    frames.Frame();
    // A second frame shows that the request is held back, not merely one frame late.
    frames.Frame();
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_EQ(UICamera::get_selectedObject(), b);
}

// --- What the rest of the toolkit asks of the UI cameras ---

TEST_F(UICameraRaycastTest, TheToolkitFindsTheUICameraOfALayerFirstAndBuildsUIsWithOne) {
    MakeCameraUI();
    GameObject* mainGo = scene.Make("Main Camera");
    mainGo->set_tag(MORVA_LITERAL("MainCamera"));
    auto* mainCam = mainGo->AddComponent<MorvaEngine::Camera>();
    // All bits set, so this camera draws layer 5 as well and competes with the UI camera for it.
    mainCam->set_cullingMask(-1);
    mainCam->set_depth(10);
    ASSERT_EQ(MorvaEngine::Camera::get_main(), mainCam);
    EXPECT_EQ(LiroTools::FindCameraForLayer(5), ui.camera) << "the UI camera over the main camera";
    EXPECT_EQ(LiroTools::FindCameraForLayer(0), mainCam);
    // This lookup considers UI cameras alone, so the main camera that draws layer 0 does not
    // count; the LiroTools lookup above falls back to it.
    EXPECT_EQ(UICamera::FindCameraForLayer(0), nullptr);

    // A 2D UI asked for where a 2D UI camera exists reuses it; a 3D one is built afresh beside it.
    UIPanel* same = LiroTools::CreateUI(false, 5);
    EXPECT_EQ(same, ui.panel);
    UIPanel* fresh = LiroTools::CreateUI(true, 5);
    ASSERT_NE(fresh, nullptr);
    // CreateUI makes its objects outside the scene helper, so they are handed over to be removed
    // when the scene is cleared.
    scene.Track(fresh->get_gameObject());
    EXPECT_NE(fresh, ui.panel);
    UICamera* made = fresh->get_gameObject()->GetComponentInChildren<UICamera>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_gameObject()->get_name()->ToUTF8(), "Camera");
    EXPECT_FALSE(made->get_cachedCamera()->get_orthographic());
}

// Event types 0 and 1 are the 3D ones and give the root panel a body; 2 and 3 give none. The
// nested panel gets none under any of the four.
TEST_F(UICameraRaycastTest, ARootPanelSeenByA3DUICameraGetsAKinematicBody) {
    for (int32_t type : {0, 1, 2, 3}) {
        Restart(type);
        GameObject* root = scene.Make("Second Root");
        // Puts the second root on the layer that the fixture's UI camera draws; the body depends
        // on which camera sees the panel.
        root->set_layer(5);
        auto* panel = root->AddComponent<UIPanel>();
        GameObject* child = scene.Child(root, "Child");
        child->AddComponent<UIPanel>();
        frames.Frame();  // panels initialise at their start
        auto* body = root->GetComponent<MorvaEngine::Rigidbody>();
        EXPECT_EQ(body != nullptr, type <= 1) << "event type " << type;
        if (body != nullptr) {
            EXPECT_TRUE(body->get_isKinematic());
            EXPECT_FALSE(body->get_useGravity());
        }
        EXPECT_EQ(child->GetComponent<MorvaEngine::Rigidbody>(), nullptr) << "a panel below a panel";
        (void)panel;
    }
}

}  // namespace uicameraraycasttest
