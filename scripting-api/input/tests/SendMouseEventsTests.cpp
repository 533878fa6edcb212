// Mouse events to scripts through the managed API: hover, press, drag and release on colliders seen
// through cameras, the mouse-used flag, the order of cameras and their clear flags, ignored layers,
// the GUI layer channel, and no allocation per frame. Also the GUI layer's own hit test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/gui/GUIElements.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/input/SendMouseEvents.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace SendMouseEventsTests {
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::CameraClearFlags;
using MorvaEngine::SendMouseEvents;
using MorvaEngine::Vector3;
using MCamera = MorvaEngine::Camera;

// One log shared by the recorders and the fixture. It lives as long as the process, so the fixture
// clears it in SetUp, in TearDown and before each Frame.
std::vector<std::string>& MouseLog() {
    static std::vector<std::string> log;
    return log;
}

// Writes "object:Message" for every mouse message its game object receives.
class MouseRecorder : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("SendMouseEventsTests", MouseRecorder, MorvaEngine::MonoBehaviour)
  public:
    void OnMouseEnter() { Note("Enter"); }
    void OnMouseOver() { Note("Over"); }
    void OnMouseExit() { Note("Exit"); }
    void OnMouseDown() { Note("Down"); }
    void OnMouseUp() { Note("Up"); }
    void OnMouseUpAsButton() { Note("UpAsButton"); }
    void OnMouseDrag() { Note("Drag"); }

  private:
    void Note(const char* message) { MouseLog().push_back(get_gameObject()->get_name()->ToUTF8() + ":" + message); }
};

// Binds the seven message handlers as managed methods; Note stays a plain C++ helper. A handler
// added to the class needs its line here as well.
MORVA_BIND(MouseRecorder) {
    MORVA_METHOD(OnMouseEnter);
    MORVA_METHOD(OnMouseOver);
    MORVA_METHOD(OnMouseExit);
    MORVA_METHOD(OnMouseDown);
    MORVA_METHOD(OnMouseUp);
    MORVA_METHOD(OnMouseUpAsButton);
    MORVA_METHOD(OnMouseDrag);
}

using Log = std::vector<std::string>;

// Builds a world with physics managers and an 800 by 600 window, then drives the dispatch by hand.
// A test places cameras and boxes, calls Frame once per simulated frame, and compares the returned
// messages, whose order matters.
class SendMouseEventsTest : public uilibtest::UiLibraryTest {
  protected:
    static void SetUpTestSuite() {
        uilibtest::UiLibraryTest::SetUpTestSuite();
        // GUILayerHitTest inherits this function, so it runs once per suite; the flag keeps
        // MouseRecorder from being registered a second time in the same process.
        static bool registered = false;
        if (registered) return;
        registered = true;
        managed::ClassList<MouseRecorder>::Register(managed::GetGameImage());
    }
    void SetUp() override {
        UiLibraryTest::SetUp();
        physics_ = static_cast<PhysicsManager*>(
            CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kPhysicsManager, physics_);
        physics_->Reset();
        physics_->AwakeAfterLoad(0);
        settings2D_ = static_cast<Physics2DSettings*>(
            CreateObjectOfClass(Physics2DSettings::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kPhysics2DSettings, settings2D_);
        settings2D_->AwakeAfterLoad(0);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        // The fixed screen points in the tests depend on this size: 400, 300 is the centre of the
        // window.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 800, 600));
        // Whatever an earlier test left pressed or hovered is released against nothing.
        input_->SetKeyState(int(MorvaEngine::KeyCode::Mouse0), false);
        // The first argument marks the mouse as used, so nothing counts as hit and no hover or
        // press target survives into the test. Messages sent here are discarded by the clear
        // below.
        SendMouseEvents::DoSendMouseEvents(1, 1);
        EndInputFrame();
        MouseLog().clear();
    }
    void TearDown() override {
        UiLibraryTest::TearDown();
        PhysicsManager::RecreateSceneIfEmpty();
        RecreateWorldIfEmpty();
        // Each global slot is emptied before its manager is destroyed, so a lookup through the
        // slot cannot return a dead object. The scene and world calls above still run with both
        // managers in place.
        SetGlobalManagerAt(kPhysicsManager, nullptr);
        DestroySingleObject(physics_);
        SetGlobalManagerAt(kPhysics2DSettings, nullptr);
        DestroySingleObject(settings2D_);
        MouseLog().clear();
    }
    // The depth sets the camera's place in the order: hits from a camera of depth 1 are considered
    // after those of depth 0.
    MCamera* MakeCamera(const char* name, float depth) {
        MCamera* camera = Go(name)->AddComponent<MCamera>();
        camera->set_depth(depth);
        return camera;
    }
    // With recorded false the box can still be hovered and pressed, but logs nothing.
    MGameObject* Box(const char* name, Vector3 position, bool recorded = true) {
        MGameObject* go = Go(name);
        go->get_transform()->set_position(position);
        go->AddComponent<MorvaEngine::BoxCollider>();
        if (recorded) go->AddComponent<MouseRecorder>();
        return go;
    }
    // One frame at a screen point with button 0 held or not; the frame's messages in order.
    Log Frame(Vector3 at, bool held, int32_t mouseUsed = 0) {
        // Clearing first limits the result to this frame. Position and button must be set before
        // the dispatch reads them, and the input frame ends only afterwards, so that a button held
        // over two calls is a press in the first and a drag in the second.
        MouseLog().clear();
        input_->SetMousePosition(at.x, at.y);
        input_->SetKeyState(int(MorvaEngine::KeyCode::Mouse0), held);
        SendMouseEvents::DoSendMouseEvents(mouseUsed, 1);
        EndInputFrame();
        return MouseLog();
    }

    PhysicsManager* physics_ = nullptr;
    Physics2DSettings* settings2D_ = nullptr;
};

TEST_F(SendMouseEventsTest, HoverPressDragAndReleaseOverOneCollider) {
    MCamera* camera = MakeCamera("camera", 0);
    Box("box", Vector3{0, 0, 5});
    const Vector3 at = camera->WorldToScreenPoint(Vector3{0, 0, 5});
    // Close to a corner of the window, well off the box, so it serves as a point over nothing.
    const Vector3 away{5, 5, 0};
    EXPECT_EQ(Frame(away, false), Log{});
    EXPECT_EQ(Frame(at, false), (Log{"box:Enter", "box:Over"}));
    EXPECT_EQ(Frame(at, false), (Log{"box:Over"}));
    // The press frame sends Down without Drag; Drag starts with the next frame in which the button
    // is still held. Press messages come before hover messages.
    EXPECT_EQ(Frame(at, true), (Log{"box:Down", "box:Over"}));
    EXPECT_EQ(Frame(at, true), (Log{"box:Drag", "box:Over"}));
    // UpAsButton comes before Up, and is sent because press and release hit the same box through
    // the same camera.
    EXPECT_EQ(Frame(at, false), (Log{"box:UpAsButton", "box:Up", "box:Over"}));
    EXPECT_EQ(Frame(away, false), (Log{"box:Exit"}));
    // A press over nothing, dragged onto the box and released there, belongs to nobody.
    EXPECT_EQ(Frame(away, true), Log{});
    EXPECT_EQ(Frame(at, true), (Log{"box:Enter", "box:Over"}));
    EXPECT_EQ(Frame(at, false), (Log{"box:Over"}));
    // The player loop's step reaches the same dispatch, with the immediate-mode GUI's mouse-used flag.
    MouseLog().clear();
    ASSERT_NE(GetPlayerSeams().sendMouseEvents, nullptr);
    const bool used = GetGUIManagerPtr() != nullptr && GetGUIManager().GetMouseUsed();
    GetPlayerSeams().sendMouseEvents();
    // The last Frame left the box hovered with the button up. A used mouse therefore ends the
    // hover with Exit, while an unused one just continues it with Over.
    EXPECT_EQ(MouseLog(), (used ? Log{"box:Exit"} : Log{"box:Over"}));
}

TEST_F(SendMouseEventsTest, ReleaseOverAnotherObjectOrCameraIsNotAClick) {
    MCamera* near = MakeCamera("near", 0);
    Box("a", Vector3{-1.5f, 0, 5});
    Box("b", Vector3{1.5f, 0, 5});
    const Vector3 atA = near->WorldToScreenPoint(Vector3{-1.5f, 0, 5});
    const Vector3 atB = near->WorldToScreenPoint(Vector3{1.5f, 0, 5});
    // Hovering first takes Enter out of the way, so the press below logs only Down and Over.
    Frame(atA, false);
    EXPECT_EQ(Frame(atA, true), (Log{"a:Down", "a:Over"}));
    // Drags and the release go to the pressed object wherever the mouse is.
    EXPECT_EQ(Frame(atB, true), (Log{"a:Drag", "a:Exit", "b:Enter", "b:Over"}));
    // Box a gets Up but no UpAsButton, since the mouse is over b. The hover moved to b in the
    // previous frame, so b gets only Over.
    EXPECT_EQ(Frame(atB, false), (Log{"a:Up", "b:Over"}));

    // The same object seen through a later camera is another hit.
    Frame(atA, true);
    MCamera* later = MakeCamera("later", 1);
    // Clearing only depth keeps the hits of earlier cameras, but this camera sees the box too and
    // its own hit replaces the one from near.
    later->set_clearFlags(CameraClearFlags::Depth);
    // A target is the pair of object and camera. The press was made through near and the release
    // is seen through later, so there is no UpAsButton, and the hover leaves and enters the same
    // box.
    EXPECT_EQ(Frame(atA, false), (Log{"a:Up", "a:Exit", "a:Enter", "a:Over"}));
}

TEST_F(SendMouseEventsTest, AUsedMouseEmptiesEveryChannelButPressesStillEnd) {
    MCamera* camera = MakeCamera("camera", 0);
    Box("box", Vector3{0, 0, 5});
    const Vector3 at = camera->WorldToScreenPoint(Vector3{0, 0, 5});
    Frame(at, false);
    Frame(at, true);
    // The drag follows the remembered press target and needs no hit, so it is still sent; the
    // hover does need one and ends.
    EXPECT_EQ(Frame(at, true, 1), (Log{"box:Drag", "box:Exit"}));
    // The press still ends with Up, but with nothing under the mouse it is not a click.
    EXPECT_EQ(Frame(at, false, 1), (Log{"box:Up"}));
    // The mouse has not moved, yet Enter is sent again because the used frames had ended the
    // hover.
    EXPECT_EQ(Frame(at, false, 0), (Log{"box:Enter", "box:Over"}));
}

TEST_F(SendMouseEventsTest, LaterCamerasDecideUnlessTheyClearOnlyDepth) {
    MCamera* first = MakeCamera("first", 0);
    MGameObject* box = Box("box", Vector3{0, 0, 5});
    const Vector3 at = first->WorldToScreenPoint(Vector3{0, 0, 5});
    MCamera* second = MakeCamera("second", 1);
    // This camera never hits the box itself, so only its clear flags decide whether the first
    // camera's hit survives.
    second->set_cullingMask(1 << 8);  // sees nothing of the box's layer
    const struct {
        CameraClearFlags clear;
        bool hitKept;
    } cases[] = {
        {CameraClearFlags::Depth, true},
        {CameraClearFlags::Nothing, true},
        {CameraClearFlags::SolidColor, false},
        {CameraClearFlags::Skybox, false},
    };
    for (const auto& c : cases) {
        second->set_clearFlags(c.clear);
        // Moving off the box ends any hover left by the previous case; otherwise a kept hit would
        // log Over without Enter.
        Frame(Vector3{1, 1, 0}, false);
        EXPECT_EQ(Frame(at, false), (c.hitKept ? Log{"box:Enter", "box:Over"} : Log{})) << int(c.clear);
    }
    // Layer 2 is never hit, whatever the masks say.
    second->set_clearFlags(CameraClearFlags::Depth);
    // Depth clearing would keep the hit and the hover is reset, so the layer is the only thing
    // left that can silence the next frame.
    Frame(Vector3{1, 1, 0}, false);
    box->set_layer(2);
    EXPECT_EQ(Frame(at, false), Log{});
    // An event mask of 0 turns a camera's physics channels off.
    box->set_layer(0);
    // Back on layer 0 the box would be hit again, so the empty log comes from the mask. No Exit is
    // due either, as the previous frame hovered nothing.
    first->set_eventMask(0);
    EXPECT_EQ(Frame(at, false), Log{});
}

TEST_F(SendMouseEventsTest, ADestroyedHoverTargetGetsNoExitAndTheNextTargetEnters) {
    MCamera* camera = MakeCamera("camera", 0);
    MGameObject* a = Box("a", Vector3{0, 0, 5});
    const Vector3 at = camera->WorldToScreenPoint(Vector3{0, 0, 5});
    // Hover and press start in the same frame here, which shows the order: Down is sent before
    // Enter and Over.
    EXPECT_EQ(Frame(at, true), (Log{"a:Down", "a:Enter", "a:Over"}));
    // Box a is both the hover and the press target at this point, so its destruction drops an Exit
    // and an Up.
    MorvaEngine::Object::DestroyImmediate(a);
    // Placed on the same line of sight, so the unmoved mouse hits it. It was never pressed, so the
    // release sends it nothing.
    Box("b", Vector3{0, 0, 6});
    EXPECT_EQ(Frame(at, false), (Log{"b:Enter", "b:Over"}));
}

TEST_F(SendMouseEventsTest, GUILayersDriveTheirChannelEvenWithoutPhysicsEvents) {
    MCamera* camera = MakeCamera("camera", 0);
    camera->get_gameObject()->AddComponent<MorvaEngine::GUILayer>();
    // With the physics channels off, any message below must come through the GUI layer.
    camera->set_eventMask(0);
    MGameObject* label = Go("label");
    label->get_transform()->set_position(Vector3{0.5f, 0.5f, 0});
    label->get_transform()->set_localScale(Vector3{0, 0, 1});  // the inset alone sizes it
    auto* texture = label->AddComponent<MorvaEngine::GUITexture>();
    ASSERT_NE(texture, nullptr);
    // The position 0.5, 0.5 is the window centre at 400, 300, so the inset spans x 350 to 450 and
    // y 250 to 350.
    texture->set_pixelInset(MorvaEngine::Rect{-50, -50, 100, 100});
    label->AddComponent<MouseRecorder>();
    ApplyPendingGUIElementChanges();
    EXPECT_EQ(Frame(Vector3{400, 300, 0}, false), (Log{"label:Enter", "label:Over"}));
    EXPECT_EQ(Frame(Vector3{400, 300, 0}, true), (Log{"label:Down", "label:Over"}));
    // x 100 lies left of 350, so the release misses the label: Up without UpAsButton, then Exit.
    EXPECT_EQ(Frame(Vector3{100, 300, 0}, false), (Log{"label:Up", "label:Exit"}));
}

TEST_F(SendMouseEventsTest, FramesAllocateNothingOnceTheCamerasAreCounted) {
    MCamera* camera = MakeCamera("camera", 0);
    camera->get_gameObject()->AddComponent<MorvaEngine::GUILayer>();
    Box("box", Vector3{0, 0, 5}, false);  // hovered every frame; its handlers would allocate names
    const Vector3 at = camera->WorldToScreenPoint(Vector3{0, 0, 5});
    // These two frames do the one-time allocation for the camera and leave the box hovered and
    // pressed, so the loop below measures steady hover and drag frames.
    Frame(at, false);
    Frame(at, true);
    const uint64_t before = managed::GetAllocationCount();
    for (int i = 0; i < 4; ++i) {
        SendMouseEvents::DoSendMouseEvents(0, 1);
        EndInputFrame();
    }
    EXPECT_EQ(managed::GetAllocationCount(), before);
    MakeCamera("another", 1);
    // Counted again after MakeCamera, whose own allocations must not be charged to the next
    // dispatch.
    const uint64_t counted = managed::GetAllocationCount();
    SendMouseEvents::DoSendMouseEvents(0, 1);
    EXPECT_EQ(managed::GetAllocationCount(), counted + 1) << "one new camera buffer";
}

class GUILayerHitTest : public SendMouseEventsTest {};

TEST_F(GUILayerHitTest, TheLargestLocalZWinsLayerTwoNeverAndOutsideTheViewportNothing) {
    MCamera* camera = MakeCamera("camera", 0);
    auto* layer = camera->get_gameObject()->AddComponent<MorvaEngine::GUILayer>();
    // Makes textures that cover the same pixels, 350 to 450 by 250 to 350, and differ only in z,
    // so z alone has to decide between them.
    auto element = [&](const char* name, float z) {
        MGameObject* go = Go(name);
        go->get_transform()->set_position(Vector3{0.5f, 0.5f, z});
        go->get_transform()->set_localScale(Vector3{0, 0, 1});
        auto* texture = go->AddComponent<MorvaEngine::GUITexture>();
        texture->set_pixelInset(MorvaEngine::Rect{-50, -50, 100, 100});
        return texture;
    };
    MorvaEngine::GUITexture* low = element("low", 1);
    MorvaEngine::GUITexture* high = element("high", 2);
    ApplyPendingGUIElementChanges();
    const Vector3 centre{400, 300, 0};
    EXPECT_EQ(layer->HitTest(centre), high);
    EXPECT_TRUE(low->HitTest(centre));
    // x 460 is beyond the right edge at 450.
    EXPECT_FALSE(low->HitTest(Vector3{460, 300, 0}));  // the right edge is outside
    EXPECT_EQ(layer->HitTest(Vector3{460, 300, 0}), nullptr);
    // On layer 2 the upper texture is skipped rather than blocking, so the hit falls through to
    // the lower one.
    high->get_gameObject()->set_layer(2);
    EXPECT_EQ(layer->HitTest(centre), low);
    // A quarter of 800 pixels is 200, so the point at x 400 now lies outside the camera's
    // viewport.
    camera->set_rect(MorvaEngine::Rect{0, 0, 0.25f, 1});
    EXPECT_EQ(layer->HitTest(centre), nullptr);
    EXPECT_EQ(camera->get_gameObject()->get_guiTexture(), nullptr);
    EXPECT_EQ(high->get_gameObject()->get_guiTexture(), high);
    EXPECT_EQ(high->get_guiText(), nullptr);
}

}  // namespace SendMouseEventsTests
