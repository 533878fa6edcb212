/*
 * Exercises cameras, the render manager's camera lists and the camera helper functions on a null
 * graphics device, so results are judged by list contents, returned matrices and points, log
 * messages and draw counters, not by pixels. Fixture tests build game objects that carry a camera
 * and a probe component; rendering sends messages to the probe, which appends them to one shared
 * event list and may then run a hook that changes cameras in mid-frame. Setup must start the
 * object model before it installs the device and uses the render manager. The event list, render
 * manager, graphics caps and screen manager outlive a single test, so each test relies on them
 * being cleared or put back. The plain tests at the end use no fixture and start what they need
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/Screen.h"
#include "testsupport/PlayerSetup.h"

namespace cameratest {

// Keeps every reported message off the console while it lives.
class CameraLogCapture {
  public:
    // The callbacks are plain functions without an instance, so messages go to a static list that
    // must be emptied here; otherwise a count would include what an earlier capture collected.
    // Captures must not overlap: a second one would clear the first one's messages and, on its
    // end, unhook both callbacks.
    CameraLogCapture() {
        Messages().clear();
        SetLogMessageCallback(&Keep);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    ~CameraLogCapture() {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
    }
    // Counts messages, not occurrences: a message that holds the text twice adds one. The match is
    // by substring, so callers can leave out whatever surrounds the fixed part of a message.
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (const std::string& m : Messages())
            if (m.find(text) != std::string::npos) ++n;
        return n;
    }

  private:
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Keep(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t, int) {
        Messages().push_back(message);
    }
};

// A component that hears its camera's messages ("name:OnPreRender") and may act on them.
class CameraProbe : public Morva::Component {
  public:
    // The class registration, the message handlers and the lookup in Probe() all go by this
    // number, so it must not equal the ID of another registered class.
    static constexpr int kClassID = 230;
    static constexpr const char* kClassName = "CameraProbe";
    CameraProbe(MemoryLabel label, int mode) : Morva::Component(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, Morva::Component::kClassID, kClassName, sizeof(CameraProbe),
                           &ProduceObject<CameraProbe>, false);
    }
    std::string name;
    // Runs after the message has been recorded and may be empty. Hooks capture test locals by
    // reference, so one must not fire after its test body has returned.
    std::function<void(const std::string&)> onMessage;
};

// Shared by all probes, which makes the order of entries the order of messages across cameras.
// SetUp empties it; a test that renders more than once clears it between frames when it wants to
// see only the last one.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// The cast holds because this handler is registered for the probe's class ID alone. The event is
// stored before the hook runs, so a hook that destroys its camera or starts a nested render still
// leaves its own message in the list, ahead of whatever it sets off.
void HandleProbeMessage(Morva::Object* receiver, int messageIndex, MessageData&) {
    CameraProbe* probe = static_cast<CameraProbe*>(receiver);
    const std::string message = Morva::GameObject::GetMessageHandlers().GetMessageName(messageIndex);
    Events().push_back(probe->name + ":" + message);
    if (probe->onMessage) probe->onMessage(message);
}

void InitializeCameraProbe() {
    // Only these three messages reach the event list, so a full frame of one camera leaves exactly
    // three entries for it.
    for (MessageIdentifier* message : {&kPreCull, &kPreRender, &kPostRender})
        Morva::GameObject::RegisterMessageHandler(CameraProbe::kClassID, *message, &HandleProbeMessage, 0);
}

// Every graphics class: the suites of this executable share one object model, started by whichever
// runs first.
void RegisterCameraTestClasses() {
    RegisterGraphicsClasses();
    // Materials and shaders for the render-loop suite.
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    // The probe is handed over as callbacks, not registered on the spot: its class entry and its
    // message handlers are set up by the object model together with the other classes.
    AddClassLifecycleCallbacks(CameraProbe::kClassID, &CameraProbe::RegisterClass, &InitializeCameraProbe, nullptr,
                               nullptr);
}

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterCameraTestClasses);
        InstallNullGfxDevice();
        ASSERT_TRUE(IsRenderManagerCreated()) << "the graphics settings' class callbacks create the manager";
        // Many expected numbers rest on this 200 by 100 window: the implicit aspect of 2, the
        // centre pixel (100, 50) and the division by 200 that turns a screen x into a viewport x.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
        Events().clear();
    }
    void TearDown() override {
        // A test may have destroyed some objects already, so a stored pointer can be stale. It
        // serves only as a map key until the lookup by instance ID proves that the object still
        // exists.
        for (Morva::GameObject* go : objects)
            if (FindObjectFromInstanceID(ids[go]) != nullptr) DestroyObjectImmediate(go);
        objects.clear();
        ids.clear();
        // A camera still counted here would show up in the lists of the next test, whose exact
        // comparisons would then fail far from the cause.
        EXPECT_EQ(GetRenderManager().GetAllCamerasCount(), 0);
    }
    // Builds a tracked object whose camera is ready to render; the null ends the list of component
    // names. The reference stays valid until the camera or its object is destroyed, at the latest
    // in TearDown. Cameras of equal depth are listed in the order of these calls.
    Morva::Camera& NewCamera(const std::string& name, float depth = 0.0f) {
        Morva::GameObject* go = CreateGameObject(name.c_str(), "Transform", "Camera", "CameraProbe", nullptr);
        objects.push_back(go);
        ids[go] = go->GetInstanceID();
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        // Defaults come first, so that the depth set next is not overwritten by them.
        camera.Reset();
        camera.SetDepth(depth);
        Probe(camera).name = name;
        return camera;
    }
    // Works only for cameras from NewCamera, as the found component is dereferenced without a null
    // check. The probe sits on the game object beside the camera, so it survives when only the
    // camera component is destroyed.
    static CameraProbe& Probe(Morva::Camera& camera) {
        return *static_cast<CameraProbe*>(camera.GetGameObjectPtr()->FindComponentOfClass(CameraProbe::kClassID));
    }
    static std::vector<int32_t> OnScreenIDs() { return GetRenderManager().GetOnscreenCameras(); }
    // Derives the render order from the events: the suffix ":OnPreRender" is 12 characters long,
    // so "first:OnPreRender" with 17 keeps its leading 5, "first". The size test comes first
    // because the unsigned subtraction would wrap on shorter entries. A camera that was only
    // culled does not appear.
    static std::vector<std::string> Rendered() {
        std::vector<std::string> names;
        for (const std::string& e : Events())
            if (e.size() > 12 && e.compare(e.size() - 12, 12, ":OnPreRender") == 0)
                names.push_back(e.substr(0, e.size() - 12));
        return names;
    }
    std::vector<Morva::GameObject*> objects;
    // IDs are noted at creation, since a destroyed object can no longer be asked for its own.
    std::map<Morva::GameObject*, int32_t> ids;
};

TEST_F(CameraTest, CamerasKeepDepthOrderAndEqualDepthsKeepTheirEnableOrder) {
    Morva::Camera& a = NewCamera("a", 1);
    Morva::Camera& b = NewCamera("b", 0);
    Morva::Camera& c = NewCamera("c", 1);
    Morva::Camera& d = NewCamera("d", -1);
    // Creation order was a, b, c, d with depths 1, 0, 1, -1. Sorting by depth gives d, b and then
    // the two at depth 1, where a stays ahead of c because it was enabled first.
    EXPECT_EQ(OnScreenIDs(),
              (std::vector<int32_t>{d.GetInstanceID(), b.GetInstanceID(), a.GetInstanceID(), c.GetInstanceID()}));
    // A depth change re-inserts behind every camera of the new depth.
    d.SetDepth(1);
    EXPECT_EQ(OnScreenIDs(),
              (std::vector<int32_t>{b.GetInstanceID(), a.GetInstanceID(), c.GetInstanceID(), d.GetInstanceID()}));
    // Switching a camera off and on removes and re-inserts it, so a loses its lead and lands
    // behind c and d, which share its depth of 1.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(OnScreenIDs(),
              (std::vector<int32_t>{b.GetInstanceID(), c.GetInstanceID(), d.GetInstanceID(), a.GetInstanceID()}));
    RenderAllCameras();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"b", "c", "d", "a"}));
}

TEST_F(CameraTest, CamerasSwitchedDuringAnotherCamerasPreRenderChangeTheListAfterTheFrame) {
    Morva::Camera& first = NewCamera("first", 0);
    Morva::Camera& second = NewCamera("second", 1);
    Morva::Camera& late = NewCamera("late", 2);
    late.SetEnabled(false);
    // The hook fires while the frame's list is being walked, with "second" still to come, so it
    // covers both a removal and an addition in the middle of the walk.
    Probe(first).onMessage = [&](const std::string& message) {
        if (message != "OnPreRender") return;
        second.SetEnabled(false);
        late.SetEnabled(true);
    };
    RenderAllCameras();
    // The disabled camera stays listed until the frame's list is done, but does not render; the
    // enabled one waits for the next frame.
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(OnScreenIDs(), (std::vector<int32_t>{first.GetInstanceID(), late.GetInstanceID()}));
    EXPECT_TRUE(GetRenderManager().GetPendingAdditions().empty());
    EXPECT_TRUE(GetRenderManager().GetPendingRemovals().empty());
    // The second frame must show the settled lists alone, without another switch from inside a
    // message.
    Probe(first).onMessage = nullptr;
    Events().clear();
    RenderAllCameras();
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"first", "late"}));
}

TEST_F(CameraTest, DestroyingTheCurrentCameraMakesTheFirstScreenCameraCurrent) {
    Morva::Camera& a = NewCamera("a", 0);
    Morva::Camera& b = NewCamera("b", 1);
    // The camera rendered last stays current after the frame, here b with the higher depth.
    // Destroying it must not leave its ID behind: the first listed camera takes over, and with no
    // camera left the ID becomes 0.
    RenderAllCameras();
    ASSERT_EQ(GetRenderManager().GetCurrentCamera(), &b);
    const int32_t aID = a.GetInstanceID();
    DestroyObjectImmediate(&b);
    EXPECT_EQ(GetRenderManager().GetCurrentCameraID(), aID);
    DestroyObjectImmediate(&a);
    EXPECT_EQ(GetRenderManager().GetCurrentCameraID(), 0);
}

// A script destroying its own camera in one of the camera's messages: the camera is not touched again
// and the cameras after it still render.
TEST_F(CameraTest, CameraDestroyedInItsOwnMessageIsNotUsedAfterwards) {
    for (const char* when : {"OnPreCull", "OnPreRender", "OnPostRender"}) {
        SCOPED_TRACE(when);
        Events().clear();
        Morva::Camera& doomed = NewCamera("doomed", 0);
        NewCamera("after", 1);
        const std::string trigger = when;
        // The trigger name is captured by value and the camera by reference. After the destruction
        // that reference is dead, which holds up because the hook touches it only on the one
        // matching message.
        Probe(doomed).onMessage = [&doomed, trigger](const std::string& message) {
            if (message == trigger) DestroyObjectImmediate(&doomed);
        };
        RenderAllCameras();
        // Only the last name is compared, because whether "doomed" gets as far as OnPreRender
        // depends on the message in which it is destroyed.
        EXPECT_EQ(Rendered().back(), "after");
        EXPECT_EQ(GetRenderManager().GetAllCamerasCount(), 1);
        // The next round reuses both names and expects a single surviving camera, so the objects
        // of this round go now and not in TearDown. The object of "doomed" still exists, as the
        // hook destroyed only its camera component.
        for (Morva::GameObject* go : objects)
            if (FindObjectFromInstanceID(ids[go]) != nullptr) DestroyObjectImmediate(go);
        objects.clear();
    }
}

TEST_F(CameraTest, RenderingACameraFromItsOwnPreRenderIsRefused) {
    Morva::Camera& camera = NewCamera("self", 0);
    int nested = 0;
    Probe(camera).onMessage = [&](const std::string& message) {
        // The counter lets the hook try just once. Were the nested render not refused, it would
        // send OnPreRender again, and without the counter the hook would recurse without end.
        if (message == "OnPreRender" && nested++ == 0)
            camera.StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, "");
    };
    CameraLogCapture log;
    RenderAllCameras();
    EXPECT_EQ(log.Count("Attempting to render from a camera that is currently rendering."), 1u);
    // The refused render still culled (OnPreCull) but drew nothing more.
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"self"}));
}

TEST_F(CameraTest, RenderOnADisabledCameraStillCullsAndDraws) {
    Morva::Camera& camera = NewCamera("off", 0);
    camera.SetEnabled(false);
    RenderAllCameras();
    // Not even a cull message is sent, because a disabled camera is not in the list that the frame
    // walks. The direct call below does not go through that list, so all three messages arrive.
    EXPECT_TRUE(Events().empty());
    camera.StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, "");
    EXPECT_EQ(Events(), (std::vector<std::string>{"off:OnPreCull", "off:OnPreRender", "off:OnPostRender"}));
}

TEST_F(CameraTest, TargetTextureMovesTheCameraBetweenTheLists) {
    Morva::Camera& screen = NewCamera("screen", 5);
    Morva::Camera& camera = NewCamera("textured", 9);
    Morva::RenderTexture* texture = CreateObject<Morva::RenderTexture>();
    texture->Reset();
    texture->SetWidth(32);
    // At 32 by 16 the texture has the same aspect as the 200 by 100 window, so the pixel rect is
    // the check that tells which of the two sizes is in use.
    texture->SetHeight(16);
    camera.SetTargetTexture(texture->GetInstanceID());
    EXPECT_EQ(GetRenderManager().GetOffscreenCameras(), (std::vector<int32_t>{camera.GetInstanceID()}));
    EXPECT_EQ(OnScreenIDs(), (std::vector<int32_t>{screen.GetInstanceID()}));
    EXPECT_EQ(camera.GetPixelRect(), Rectf(0, 0, 32, 16)) << "the texture's size, not the window's";
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    // The same texture again changes nothing; off-screen cameras render before every screen camera.
    camera.SetTargetTexture(texture->GetInstanceID());
    EXPECT_EQ(GetRenderManager().GetOffscreenCameras().size(), 1u);
    RenderAllCameras();
    // The textured camera has the higher depth, 9 against 5, and still comes first: depth orders
    // cameras within a list, not across the two lists.
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"textured", "screen"}));
    camera.SetTargetTexture(0);
    EXPECT_TRUE(GetRenderManager().GetOffscreenCameras().empty());
    EXPECT_EQ(OnScreenIDs(), (std::vector<int32_t>{screen.GetInstanceID(), camera.GetInstanceID()}));
    // The texture is not among the tracked objects, so the test destroys it itself, and only after
    // the camera has let go of it.
    DestroySingleObject(texture);
}

TEST_F(CameraTest, SerializedFieldsFollowTheFileLayoutAndRoundTrip) {
    Morva::Camera& camera = NewCamera("s");
    TypeTree tree;
    GenerateTypeTree(camera, tree, 0);
    EXPECT_STREQ(tree.m_Type.c_str(), "Camera");
    EXPECT_EQ(tree.m_Version, 2);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children) names.push_back(std::string(child.m_Name.c_str()));
    const std::vector<std::string> expected = {
        "m_ClearFlags",        "m_BackGroundColor", "m_NormalizedViewPortRect", "near clip plane", "far clip plane",
        "field of view",       "orthographic",      "orthographic size",        "m_Depth",         "m_CullingMask",
        "m_RenderingPath",     "m_TargetTexture",   "m_TargetDisplay",          "m_HDR",           "m_OcclusionCulling",
        "m_StereoConvergence", "m_StereoSeparation"};
    // Guards the iterator arithmetic below. Only the last 17 names are compared, as fields that
    // precede the camera's own may stand at the front of the tree.
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - long(expected.size()), names.end()), expected);
    // Indexes count from the first of the 17 camera fields: offset 2 is the viewport rect, and
    // offset 9, used further down, the culling mask.
    const TypeTree& rect = tree.m_Children[names.size() - expected.size() + 2];
    EXPECT_STREQ(rect.m_Type.c_str(), "Rectf");
    EXPECT_EQ(rect.m_Version, 2);
    EXPECT_STREQ(tree.m_Children[names.size() - expected.size() + 9].m_Type.c_str(), "BitField");

    camera.SetFieldOfView(42);
    camera.SetOrthographic(true);
    camera.SetCullingMask(0x30);
    camera.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    camera.SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(camera, bytes, 0));
    // The copy starts from defaults, so the values checked below can only have come from the
    // bytes. Had the source been read back into itself, a field missing from the stream would go
    // unnoticed.
    Morva::Camera& copy = NewCamera("copy");
    ASSERT_TRUE(ReadObjectFromVector(copy, bytes, 0));
    EXPECT_FLOAT_EQ(copy.GetFieldOfView(), 42);
    EXPECT_TRUE(copy.GetOrthographic());
    EXPECT_EQ(copy.GetCullingMask(), 0x30u);
    EXPECT_EQ(copy.GetNormalizedViewportRect(), Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(copy.GetBackgroundColor().b, 0.75f);
}

TEST_F(CameraTest, ValidToRenderTable) {
    Morva::Camera& camera = NewCamera("v");
    struct Case {
        Rectf viewport;
        float zNear, zFar, fov, size;
        bool orthographic, valid;
    } cases[] = {
        {{0, 0, 1, 1}, 0.3f, 1000, 60, 5, false, true},     {{0, 0, 0, 1}, 0.3f, 1000, 60, 5, false, false},
        {{1, 0, 1, 1}, 0.3f, 1000, 60, 5, false, false},    {{-1, 0, 1, 1}, 0.3f, 1000, 60, 5, false, false},
        {{0, 0.99f, 1, 1}, 0.3f, 1000, 60, 5, false, true}, {{0, 0, 1, 1}, 5, 5, 60, 5, false, false},
        {{0, 0, 1, 1}, 0, 10, 60, 5, false, false},         {{0, 0, 1, 1}, 0, 10, 60, 5, true, true},
        {{0, 0, 1, 1}, 0.3f, 10, 0, 5, false, false},       {{0, 0, 1, 1}, 0.3f, 10, 60, 0, true, false},
        {{0, 0, 1, 1}, 0.3f, 10, 60, -2, true, true},
    };
    // One camera serves all rows, so each row sets every value the check depends on; a value left
    // out would carry over from the row before.
    for (const Case& c : cases) {
        camera.SetNormalizedViewportRect(c.viewport);
        camera.SetNear(c.zNear);
        camera.SetFar(c.zFar);
        camera.SetFieldOfView(c.fov);
        camera.SetOrthographicSize(c.size);
        camera.SetOrthographic(c.orthographic);
        EXPECT_EQ(camera.IsValidToRender(), c.valid)
            << c.viewport.x << "," << c.viewport.width << " near " << c.zNear << " far " << c.zFar;
    }
}

TEST_F(CameraTest, ObliqueProjectionKeepsTheSkyboxMatrixAndResetReturnsToTheFieldOfView) {
    Morva::Camera& camera = NewCamera("o");
    Matrix4x4f plain;
    plain.SetPerspective(40, 2, 1, 50);
    camera.SetProjectionMatrix(plain);
    // Has to be read while the plain matrix is installed, since it is the reference that the
    // oblique one is held against.
    const Matrix4x4f skyboxBefore = camera.GetSkyboxProjectionMatrix(1);
    Matrix4x4f oblique = plain;
    // Changing these two off-diagonal entries makes the projection oblique. The entries at (0,0)
    // and (1,1), which carry the field of view and the aspect, stay as they were, so the sky box
    // has no reason to change.
    oblique.Get(2, 0) = 0.25f;
    oblique.Get(2, 1) = -0.1f;
    camera.SetProjectionMatrix(oblique);
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), oblique));
    EXPECT_TRUE(CompareApproximately(camera.GetSkyboxProjectionMatrix(1), skyboxBefore, 1e-4f));
    // The sky box projection rebuilt from the plain custom matrix keeps its frustum.
    EXPECT_NEAR(skyboxBefore.Get(0, 0), plain.Get(0, 0), 1e-4f);
    EXPECT_NEAR(skyboxBefore.Get(1, 1), plain.Get(1, 1), 1e-4f);
    camera.ResetProjectionMatrix();
    // Built from the camera's own settings, not from the 40 degrees of the custom matrix:
    // installing a matrix must not have altered the field of view, near or far that the camera
    // goes back to.
    Matrix4x4f implicit;
    implicit.SetPerspective(camera.GetFieldOfView(), camera.GetAspect(), camera.GetNear(), camera.GetFar());
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), implicit));
}

TEST_F(CameraTest, CustomProjectionNearAndFarAreReadFromTheMatrix) {
    Morva::Camera& camera = NewCamera("p");
    Matrix4x4f custom;
    custom.SetPerspective(60, 1, 2, 300);
    camera.SetProjectionMatrix(custom);
    EXPECT_NEAR(camera.GetProjectionNear(), 2.0f, 1e-3f);
    // The far plane comes out of a perspective matrix through a difference of nearly equal
    // numbers, where rounding weighs much more than for the near plane. Hence the allowance of 0.5
    // against 0.001.
    EXPECT_NEAR(camera.GetProjectionFar(), 300.0f, 0.5f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Morva::Camera& camera = NewCamera("r");
    Morva::Transform* transform = camera.GetGameObjectPtr()->GetTransform();
    transform->SetPosition(Vector3f(1, 2, 3));
    transform->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f));
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera.SetOrthographic(orthographic);
        // The z of a screen point is its depth in front of the camera. The three points cover the
        // centre, places close to the window's edges, and depths from 2.5 to 400.
        for (const Vector3f& screen : {Vector3f(100, 50, 10), Vector3f(3, 97, 2.5f), Vector3f(199, 0, 400)}) {
            const Vector3f world = camera.ScreenToWorldPoint(screen);
            // Starts as false, so the check passes only if the call itself reports success. The
            // plane test further down starts from true for the same reason.
            bool ok = false;
            const Vector3f back = camera.WorldToScreenPoint(world, &ok);
            EXPECT_TRUE(ok);
            EXPECT_NEAR(back.x, screen.x, 1e-2f);
            EXPECT_NEAR(back.y, screen.y, 1e-2f);
            EXPECT_NEAR(back.z, screen.z, 1e-2f);
            const Vector3f viewport = camera.WorldToViewportPoint(world);
            // The viewport spans the whole window, so its x is the pixel x over the width of 200.
            // Going back through it must reach the same world point, with a looser bound because
            // the far point lies 400 units out.
            EXPECT_NEAR(viewport.x, screen.x / 200.0f, 1e-4f);
            const Vector3f again = camera.ViewportToWorldPoint(viewport);
            EXPECT_NEAR(Magnitude(again - world), 0.0f, 1e-2f);
        }
    }
    camera.SetOrthographic(false);
    // Depth 0 on a perspective camera is the camera's own position.
    const Vector3f eye = camera.ScreenToWorldPoint(Vector3f(20, 30, 0));
    EXPECT_NEAR(Magnitude(eye - Vector3f(1, 2, 3)), 0.0f, 1e-4f);
    // The centre ray leaves the near plane along the viewing direction.
    const Morva::Ray ray = camera.ScreenPointToRay(Vector3f(100, 50, 0));
    const Vector3f forward = RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 0, 1));
    EXPECT_NEAR(Dot(ray.direction, forward), 1.0f, 1e-4f);
    // A point in the camera's plane has no screen position.
    bool ok = true;
    const Vector3f none = camera.WorldToScreenPoint(Vector3f(1, 2, 3), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(none, Vector3f(0, 0, 0));
}

// From the viewport a point and a ray are the screen's answers for the viewport point's pixels, bit for bit,
// whatever part of the window the camera draws to.
TEST_F(CameraTest, ViewportPointsAndRaysAreTheScreensAnswersForTheirPixels) {
    Morva::Camera& camera = NewCamera("viewport");
    Morva::Transform* transform = camera.GetGameObjectPtr()->GetTransform();
    transform->SetPosition(Vector3f(-2, 5, 1));
    transform->SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 0)), 0.7f));
    // The whole window, a part inside it, and one that sticks out on the left and at the top,
    // where y runs to 0.5 + 0.8 = 1.3. The points below likewise include one outside the 0 to 1
    // range.
    const Rectf viewports[] = {Rectf(0, 0, 1, 1), Rectf(0.25f, 0.1f, 0.5f, 0.7f), Rectf(-0.2f, 0.5f, 0.9f, 0.8f)};
    const Vector3f points[] = {Vector3f(0, 0, 5), Vector3f(0.5f, 1, 12.5f), Vector3f(1, 0.5f, 0.3f),
                               Vector3f(0.33f, 0.71f, 250), Vector3f(1.4f, -0.2f, 3)};
    for (bool orthographic : {false, true}) {
        camera.SetOrthographic(orthographic);
        for (const Rectf& viewport : viewports) {
            camera.SetNormalizedViewportRect(viewport);
            for (const Vector3f& p : points) {
                SCOPED_TRACE(testing::Message() << (orthographic ? "orthographic" : "perspective") << " viewport x "
                                                << viewport.x << " point " << p.x << "," << p.y << "," << p.z);
                // In the second viewport, which covers pixels 50 to 150 by 10 to 80, the point
                // (0.5, 1, 12.5) becomes about (100, 80, 12.5). Depth passes through. The
                // comparisons below are exact, so both routes must do the same arithmetic in the
                // same order.
                const Vector3f screen = camera.ViewportToScreenPoint(p);
                EXPECT_EQ(camera.ViewportToWorldPoint(p), camera.ScreenToWorldPoint(screen));
                const Morva::Ray fromViewport = camera.ViewportPointToRay(p);
                const Morva::Ray fromScreen = camera.ScreenPointToRay(screen);
                EXPECT_EQ(fromViewport.origin, fromScreen.origin);
                EXPECT_EQ(fromViewport.direction, fromScreen.direction);
            }
        }
    }
}

// Viewport points converted together are each point's own answer bit for bit, for either projection, on any part
// of the window, and under a projection that cannot be inverted (every answer the origin then).
TEST_F(CameraTest, ViewportPointsConvertedTogetherAreEachPointsOwnAnswer) {
    Morva::Camera& camera = NewCamera("together");
    Morva::Transform* transform = camera.GetGameObjectPtr()->GetTransform();
    transform->SetPosition(Vector3f(4, -1, 7.5f));
    transform->SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(-2, 1, 0.5f)), 1.3f));
    // The mix aims at values where a combined conversion could part from the single one: depth 0,
    // a negative zero, a point behind the camera, a very large depth and points outside the
    // viewport.
    const Vector3f points[] = {Vector3f(0, 0.5f, 500.05f),  Vector3f(0.5f, 1, 500.05f), Vector3f(1, 0.5f, 500.05f),
                               Vector3f(0.5f, 0, 500.05f),  Vector3f(-0.0f, 0, 0),      Vector3f(0.33f, 0.71f, -3),
                               Vector3f(1.4f, -0.2f, 1e6f), Vector3f(0.5f, 0.5f, 0.3f), Vector3f(0.9f, 0.1f, 2),
                               Vector3f(0.2f, 0.6f, 40)};
    constexpr int kCount = sizeof points / sizeof points[0];
    Matrix4x4f flat;
    flat.SetZero();
    const struct {
        const char* what;
        bool orthographic;
        Rectf viewport;
        bool singular;
    } cases[] = {
        {"perspective", false, Rectf(0, 0, 1, 1), false},
        {"perspective, part of the window", false, Rectf(0.25f, 0.1f, 0.5f, 0.7f), false},
        {"orthographic, past the window's edge", true, Rectf(-0.2f, 0.5f, 0.9f, 0.8f), false},
        {"no inverse", false, Rectf(0, 0, 1, 1), true},
    };
    for (const auto& c : cases) {
        camera.SetOrthographic(c.orthographic);
        camera.SetNormalizedViewportRect(c.viewport);
        // The zero matrix stays installed once set, as nothing here resets the projection. A
        // regular case added to the table has to go before this one.
        if (c.singular) camera.SetProjectionMatrix(flat);
        Vector3f together[kCount];
        camera.ViewportToWorldPoints(points, together, kCount);
        for (int i = 0; i < kCount; ++i) {
            const Vector3f alone = camera.ViewportToWorldPoint(points[i]);
            // Compares bytes, because == treats 0.0 and -0.0 as equal and would hide a difference
            // in sign.
            EXPECT_EQ(std::memcmp(&together[i], &alone, sizeof alone), 0)
                << c.what << ", point " << i << ": " << together[i].x << " " << together[i].y << " " << together[i].z
                << " against " << alone.x << " " << alone.y << " " << alone.z;
            if (c.singular) {
                EXPECT_EQ(alone, Vector3f(0, 0, 0)) << c.what << ", point " << i;
            }
        }
        // In place, as the UI library converts a view's sides.
        Vector3f inPlace[kCount];
        std::copy(points, points + kCount, inPlace);
        // Source and destination are the same array, so the conversion must have read a point
        // completely before it writes that point's result.
        camera.ViewportToWorldPoints(inPlace, inPlace, kCount);
        EXPECT_EQ(std::memcmp(inPlace, together, sizeof inPlace), 0) << c.what << ": converted in place";
    }
}

TEST_F(CameraTest, ScreenPointsFollowEveryChangeOfTheCamera) {
    // The camera keeps the inverse of its world-to-clip matrix between questions: after each change a point asked
    // for must be what a camera set the same way from the start answers.
    Morva::Camera& camera = NewCamera("kept");
    Morva::Transform* transform = camera.GetGameObjectPtr()->GetTransform();
    Matrix4x4f projection;
    projection.SetOrtho(-3, 5, -2, 4, 0.5f, 80);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1, -2, -9));
    const struct {
        const char* what;
        std::function<void(Morva::Camera&)> change;
    } steps[] = {
        {"as made", [](Morva::Camera&) {}},
        {"moved", [](Morva::Camera& c) { c.GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(4, 1, -6)); }},
        {"turned",
         [](Morva::Camera& c) {
             c.GetGameObjectPtr()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.3f));
         }},
        {"field of view", [](Morva::Camera& c) { c.SetFieldOfView(35.0f); }},
        {"near plane", [](Morva::Camera& c) { c.SetNear(2.0f); }},
        {"aspect", [](Morva::Camera& c) { c.SetAspect(1.25f); }},
        {"orthographic", [](Morva::Camera& c) { c.SetOrthographic(true); }},
        {"orthographic size", [](Morva::Camera& c) { c.SetOrthographicSize(7.0f); }},
        {"projection given", [&](Morva::Camera& c) { c.SetProjectionMatrix(projection); }},
        {"view given", [&](Morva::Camera& c) { c.SetWorldToCameraMatrix(view); }},
        {"view reset", [](Morva::Camera& c) { c.ResetWorldToCameraMatrix(); }},
        {"projection reset", [](Morva::Camera& c) { c.ResetProjectionMatrix(); }},
    };
    const Vector3f point(37, 71, 12);
    // Holds pointers into the table of steps, which outlives the loop.
    std::vector<const std::function<void(Morva::Camera&)>*> done;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(camera);
        done.push_back(&step.change);
        // The twin receives all changes so far before its first question, so it has no earlier
        // inverse to reuse. If a setter failed to drop the kept inverse, the old camera would
        // still answer for the previous step and the two would differ.
        Morva::Camera& twin = NewCamera(std::string("twin ") + step.what);
        for (const auto* change : done) (*change)(twin);
        EXPECT_NEAR(Magnitude(camera.ScreenToWorldPoint(point) - twin.ScreenToWorldPoint(point)), 0.0f, 1e-4f);
        EXPECT_NEAR(Magnitude(camera.ViewportToWorldPoint(Vector3f(0.2f, 0.9f, 5)) -
                              twin.ViewportToWorldPoint(Vector3f(0.2f, 0.9f, 5))),
                    0.0f, 1e-4f);
        // Asked twice, the same answer.
        EXPECT_EQ(camera.ScreenToWorldPoint(point), camera.ScreenToWorldPoint(point));
    }
    EXPECT_NE(transform, nullptr);
}

TEST_F(CameraTest, ImplicitAspectFollowsTheWindowUntilSetExplicitly) {
    Morva::Camera& camera = NewCamera("a");
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 300, 100));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 3.0f);
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 0));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.0f) << "a pixel height of 0 gives 1";
    camera.SetAspect(0.5f);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    // The viewport still has a height of 0, for which the implicit aspect would be 1. Getting 0.5
    // shows that the explicit value wins and that resizing the window does not discard it.
    EXPECT_FLOAT_EQ(camera.GetAspect(), 0.5f);
}

TEST_F(CameraTest, PixelRectIsClippedToTheWindow) {
    Morva::Camera& camera = NewCamera("p");
    GetRenderManager().SetWindowRect(Rectf(10, 20, 200, 100));
    camera.SetNormalizedViewportRect(Rectf(0.5f, -0.5f, 1, 1));
    // In pixels the viewport is x 100 to 300 and y -50 to 50. Clipped to 200 by 100 that leaves
    // (100, 0, 100, 50). The flag chooses whether the window's own origin (10, 20) is left out or
    // added, which gives (110, 20) below.
    const Rectf zeroBased = camera.GetScreenViewportRect(true);
    EXPECT_EQ(zeroBased, Rectf(100, 0, 100, 50));
    const Rectf placed = camera.GetScreenViewportRect(false);
    EXPECT_EQ(placed, Rectf(110, 20, 100, 50));
}

TEST_F(CameraTest, ClearFlagsChooseTheBuffers) {
    const struct {
        int flags;
        uint32_t mask;
    } cases[] = {{1, 7}, {2, 7}, {3, 6}, {4, 0}, {0, 7}, {9, 7}};
    for (const auto& c : cases) EXPECT_EQ(Morva::Camera::GetClearBufferMask(c.flags), c.mask) << c.flags;
}

TEST_F(CameraTest, CopyFromKeepsTheDestinationsHDRFlag) {
    Morva::Camera& source = NewCamera("s", 3);
    Morva::Camera& copy = NewCamera("c", 0);
    source.SetFieldOfView(33);
    source.SetCullingMask(0x5);
    source.SetHDR(false);
    // The two flags are set to opposite values, since equal ones could not show whether the copy
    // kept its own. Depth, lens values and the transform's position do come over from the source.
    copy.SetHDR(true);
    source.GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(4, 5, 6));
    copy.CopyFrom(source);
    EXPECT_FLOAT_EQ(copy.GetFieldOfView(), 33);
    EXPECT_EQ(copy.GetCullingMask(), 0x5u);
    EXPECT_FLOAT_EQ(copy.GetDepth(), 3);
    EXPECT_TRUE(copy.GetHDR());
    EXPECT_EQ(copy.GetPosition(), Vector3f(4, 5, 6));
    // The copied depth re-sorted it behind the source.
    EXPECT_EQ(OnScreenIDs(), (std::vector<int32_t>{source.GetInstanceID(), copy.GetInstanceID()}));
}

TEST_F(CameraTest, IndirectProceduralDrawsNeedTheDeviceAndADeviceBuffer) {
    GraphicsCaps& caps = GetGraphicsCaps();
    // The caps are global to the executable, so the original value is put back at the end for the
    // tests that follow.
    const bool hadIndirect = caps.hasDrawIndirect;
    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    ComputeBuffer arguments(4, 4, ComputeBuffer::kDrawIndirect);
    // Without a device handle the last row would not stand for a usable buffer, and its expected
    // draw could not happen.
    ASSERT_NE(arguments.GetBufferHandle(), 0u);
    struct Case {
        bool deviceCanDraw;
        const ComputeBuffer* buffer;
        const char* error;  // null: drawn
    };
    const Case cases[] = {
        {false, &arguments, "Can't do indirect Graphics.DrawProcedural"},
        {true, nullptr, "Graphics.DrawProcedural with invalid buffer"},
        {true, &arguments, nullptr},
    };
    for (const Case& c : cases) {
        caps.hasDrawIndirect = c.deviceCanDraw;
        CameraLogCapture log;
        // The frame's counter keeps running, so only the difference counts: one more call when
        // drawn, none when refused. A fresh capture in each round likewise starts the message
        // count at zero.
        const int32_t calls = stats.draw.calls;
        DrawProceduralIndirect(0, c.buffer, 0);
        EXPECT_EQ(stats.draw.calls - calls, c.error == nullptr ? 1 : 0);
        if (c.error != nullptr) {
            EXPECT_EQ(log.Count(c.error), 1u);
        }
    }
    caps.hasDrawIndirect = hadIndirect;
}

TEST_F(CameraTest, BuiltinTexturesFillTheDefaultsAndTheirNames) {
    InitBuiltinTextures();
    Morva::Texture2D* white = GetWhiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetDataWidth(), 4);
    EXPECT_EQ(white->GetRawImageData()[0], 255);
    EXPECT_EQ(GetBlackTexture()->GetRawImageData()[3], 0);
    ASSERT_NE(GetBuiltinDefault2DTexture(), nullptr);
    EXPECT_EQ(GetBuiltinDefaultTexture(2), GetBuiltinDefault2DTexture()->GetTextureID());
    EXPECT_EQ(GetBuiltinDefaultTexture(5), GetBuiltinDefault2DTexture()->GetTextureID()) << "\"any\" takes the 2D one";
    EXPECT_EQ(GetBuiltinDefault2DTexture()->GetRawImageData()[17], 128);
    // The global names the shaders' defaults refer to.
    Tintora::PropertySheet* global = Tintora::GetGlobalProperties();
    ASSERT_NE(global, nullptr);
    const Tintora::TexEnv* env = global->FindTexEnv(FastPropertyName("white").index);
    ASSERT_NE(env, nullptr);
    // The shader side finds the texture by name in the global sheet, so the entry must carry the
    // same texture ID as the object returned by the getter.
    EXPECT_EQ(env->GetEffectiveTextureID(), white->GetTextureID());
    // The halo falls off from the centre to nothing at the edge.
    const uint8_t* halo = GetHaloFalloffTexture()->GetRawImageData();
    // The halo is read as 64 texels a row, one byte each: 32 * 64 + 32 is the centre, 0 a corner,
    // and 32 * 64 + 16 the point halfway from the centre to the left edge, which must still be
    // fairly bright.
    EXPECT_EQ(halo[32 * 64 + 32], 255);
    EXPECT_EQ(halo[0], 0);
    EXPECT_GT(halo[32 * 64 + 16], 100);
    InitBuiltinTextures();  // once only
    // The same pointer shows that the second call made no new textures, so pointers and IDs handed
    // out earlier stay valid.
    EXPECT_EQ(GetWhiteTexture(), white);
}

TEST(CameraUtilTest, RandomRotationTexelsAreRotations) {
    unsigned char pixels[16 * 16 * 4];
    FillRandomRotationPixels(pixels);
    unsigned char again[16 * 16 * 4];
    FillRandomRotationPixels(again);
    EXPECT_EQ(std::memcmp(pixels, again, sizeof(pixels)), 0) << "a fixed seed";
    int distinct = 0;
    for (int i = 0; i < 256; ++i) {
        const unsigned char* p = pixels + i * 4;
        EXPECT_EQ(p[0], p[3]) << i;                       // cos twice
        // A value and its negative, mapped from -1..1 to 0..255, add up to 255 before they become
        // bytes. Dropping the fractions can cost 1: 0.5 and -0.5 give 191 and 63, together 254.
        EXPECT_NEAR(int(p[1]) + int(p[2]), 255, 1) << i;  // -sin and sin
        if (i > 0 && std::memcmp(p, p - 4, 4) != 0) ++distinct;
    }
    // A table filled with one single rotation would pass the checks above. This counts texels that
    // differ from the one before, at most 255.
    EXPECT_GT(distinct, 200);
}

TEST(CameraUtilTest, RoundRectfRoundsTheEdges) {
    const struct {
        Rectf in;
        RectInt out;
    } cases[] = {
        {{0.4f, 0.4f, 10.2f, 10.2f}, {0, 0, 11, 11}},
        {{-0.6f, 0, 1, 1}, {-1, 0, 1, 1}},
        {{0.5f, 1.49f, 2.0f, 0.02f}, {1, 1, 2, 1}},
        {{2.6f, 3.4f, 0.3f, 0.0f}, {3, 3, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundRectf(c.in), c.out) << c.in.x << "," << c.in.y;
}

TEST(CameraUtilTest, ClipRectfNeverGoesNegative) {
    // Horizontally -5 to 15 is cut to 0 to 10, vertically 5 to 25 to 5 to 10. In the second check
    // nothing overlaps: the rect keeps its position and its size becomes 0, not negative.
    EXPECT_EQ(ClipRectf(Rectf(-5, 5, 20, 20), Rectf(0, 0, 10, 10)), Rectf(0, 5, 10, 5));
    EXPECT_EQ(ClipRectf(Rectf(20, 20, 5, 5), Rectf(0, 0, 10, 10)), Rectf(20, 20, 0, 0));
}

TEST(CameraUtilTest, FlipTableOnAHundredPixelBackBuffer) {
    testsupport::StartPlayerObjectModel(&RegisterCameraTestClasses);
    InstallNullGfxDevice();
    // The flip depends on the height of the back buffer, set to 100 pixels here. The screen
    // manager is shared, so the test resets it at the end.
    ios::GetScreenManager().UpdateSurfaceSize(100, 100, 1);
    const struct {
        RectInt in, out;
    } cases[] = {
        {{0, 10, 50, 20}, {0, 70, 50, 20}},
        {{0, 90, 50, 20}, {0, 0, 50, 10}},
        {{5, 0, 10, 100}, {5, 0, 10, 100}},
    };
    for (const auto& c : cases) EXPECT_EQ(FlipScreenRectIfNeeded(GetGfxDevice(), c.in), c.out) << c.in.y;
    ios::GetScreenManager().Reset();
}

TEST(CameraUtilTest, MatrixStackHoldsFifteenPushes) {
    CameraLogCapture log;
    MatrixStack stack;
    Matrix4x4f m;
    for (int i = 1; i <= 15; ++i) {
        m.SetTranslate(Vector3f(float(i), 0, 0));
        EXPECT_TRUE(stack.Push(m)) << i;
    }
    EXPECT_EQ(log.Count("Matrix stack full depth reached"), 0u);
    // The stack starts with one entry, so fifteen pushes fill all 16. The sixteenth is refused
    // with a message, and the depth checked below shows that it left the stack as it was.
    EXPECT_FALSE(stack.Push(m));
    EXPECT_EQ(log.Count("Matrix stack full depth reached"), 1u);
    EXPECT_EQ(stack.GetDepth(), 16);
    for (int i = 15; i >= 1; --i) {
        ASSERT_TRUE(stack.Pop());
        // A push saves its matrix beneath the new top, so the first pop, from depth 16 to 15,
        // uncovers the matrix of push 15. The last one in the loop uncovers that of push 1 in
        // entry 0.
        EXPECT_FLOAT_EQ(stack.GetTop().GetPosition().x, float(i)) << "pops give back the pushes in reverse";
    }
    EXPECT_FALSE(stack.Pop());
    EXPECT_EQ(log.Count("Matrix stack empty"), 1u);
    EXPECT_FLOAT_EQ(stack.GetTop().GetPosition().x, 1.0f) << "entry 0 stays the top";
}

TEST(CameraUtilTest, GLPushAndPopRestoreTheDeviceMatrices) {
    testsupport::StartPlayerObjectModel(&RegisterCameraTestClasses);
    InstallNullGfxDevice();
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, world, projection;
    // The three matrices differ from one another, so a push or pop that mixed up view, world and
    // projection would fail the comparisons below.
    view.SetTranslate(Vector3f(1, 0, 0));
    world.SetTranslate(Vector3f(0, 2, 0));
    projection.SetOrtho(0, 10, 0, 10, -1, 1);
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(projection.GetPtr());
    GLPushMatrix();
    // All three are overwritten between push and pop; without that, a pop that did nothing would
    // pass as well.
    device.SetViewMatrix(Matrix4x4f().GetPtr());
    device.SetWorldMatrix(Matrix4x4f().GetPtr());
    device.SetProjectionMatrix(Matrix4x4f().GetPtr());
    GLPopMatrix();
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetViewMatrix()), view));
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetWorldMatrix()), world));
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetProjectionMatrix()), projection));
}

TEST(CameraUtilTest, ProjectionPlanesOfAnOrthographicBox) {
    Matrix4x4f ortho;
    ortho.SetOrtho(-2, 2, -1, 1, 0.5f, 10);
    Morva::Plane planes[6];
    ExtractProjectionPlanes(ortho, planes);
    // Left: x >= -2; right: x <= 2; near and far along -z.
    EXPECT_NEAR(planes[0].GetDistanceToPoint(Vector3f(-2, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[1].GetDistanceToPoint(Vector3f(2, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[4].GetDistanceToPoint(Vector3f(0, 0, -0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[5].GetDistanceToPoint(Vector3f(0, 0, -10)), 0.0f, 1e-4f);
    // Fixes the sign: a point inside the box, at z = -5, is on the positive side of the near
    // plane, so its normal points inwards. The zero distances above would hold for a flipped plane
    // too.
    EXPECT_GT(planes[4].GetDistanceToPoint(Vector3f(0, 0, -5)), 0.0f);
}

}  // namespace cameratest
