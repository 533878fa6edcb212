// Cameras as scripts see them: the main camera by tag, the render manager's enabled cameras, property
// round trips onto the engine camera, and point conversions between world, screen and viewport.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace CameraApiSuite {
using MCamera = MorvaEngine::Camera;
using MorvaEngine::Vector3;

using scriptingtest::ScriptingLog;

// Keeps the ID of each game object it creates and destroys them after the test. A camera left
// behind would stay in the engine's list and disturb the tests that count cameras.
class CameraApiTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
    void TearDown() override {
        // An object that the test has already destroyed is not found by its ID, the cast gives
        // null and the entry is skipped.
        for (int32_t id : objects_)
            if (auto* go = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(id)))
                DestroyObjectImmediate(go, true);
    }
    Morva::GameObject& NewCamera(const char* name, bool mainTag = false) {
        // The component names form a variable argument list that ends at the null pointer.
        Morva::GameObject* go = CreateGameObject(name, "Transform", "Camera", nullptr);
        if (mainTag) go->SetTag(5);  // "MainCamera"
        objects_.push_back(go->GetInstanceID());
        return *go;
    }
    // Through the game object's camera getter, so the suite needs no engine camera header (its
    // geometry names would clash with the scripting ones in the unity batches).
    static MCamera* ManagedOf(Morva::GameObject& go) {
        return static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(&go))->get_camera();
    }
    // Compares each component on its own; the label tells which of several calls in a test failed.
    static void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
        EXPECT_NEAR(a.x, b.x, tolerance) << what;
        EXPECT_NEAR(a.y, b.y, tolerance) << what;
        EXPECT_NEAR(a.z, b.z, tolerance) << what;
    }
    std::vector<int32_t> objects_;
};

TEST_F(CameraApiTest, MainIsTheFirstEnabledCameraTaggedMainCameraOnEachCall) {
    // An enabled camera without the tag is not enough, so there is no main camera yet.
    Morva::GameObject& untagged = NewCamera("Plain");
    EXPECT_EQ(MCamera::get_main(), nullptr);
    Morva::GameObject& first = NewCamera("First", true);
    Morva::GameObject& second = NewCamera("Second", true);
    // Two cameras now carry the tag, and the one created first is expected to win.
    EXPECT_EQ(MCamera::get_main(), ManagedOf(first));
    EXPECT_EQ(MCamera::get_main()->GetClass(), managed::ClassOf<MCamera>());
    // A disabled camera is skipped; the search is made again on each call.
    ManagedOf(first)->set_enabled(false);
    EXPECT_EQ(MCamera::get_main(), ManagedOf(second));
    ManagedOf(second)->set_enabled(false);
    EXPECT_EQ(MCamera::get_main(), nullptr);
    // Second is still disabled, so First must become the main camera again; an answer remembered
    // from the null result above would fail.
    ManagedOf(first)->set_enabled(true);
    EXPECT_EQ(MCamera::get_main(), ManagedOf(first));
    EXPECT_NE(MCamera::get_main(), ManagedOf(untagged));
    // The camera getters of game objects and components find the same wrapper.
    auto* managedGo = static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(&second));
    EXPECT_EQ(managedGo->get_camera(), ManagedOf(second));
    EXPECT_EQ(managedGo->get_transform()->get_camera(), ManagedOf(second));
    // An object with only a transform: its camera getter has to answer null.
    Morva::GameObject* plain = CreateGameObject("NoCamera", "Transform", nullptr);
    objects_.push_back(plain->GetInstanceID());
    EXPECT_EQ(static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(plain))->get_camera(), nullptr);
    // Nothing is rendering: no current camera.
    EXPECT_EQ(MCamera::get_current(), nullptr);
}

TEST_F(CameraApiTest, PropertiesRoundTripOntoTheEngineCamera) {
    Morva::GameObject& go = NewCamera("Props");
    MCamera* camera = ManagedOf(go);
    ASSERT_NE(camera, nullptr);
    // Pairs each setter with its getter through member function pointers, so one loop covers them
    // all. The negative field of view must come back as it was set, without clamping.
    const struct {
        const char* name;
        void (MCamera::*set)(float);
        float (MCamera::*get)();
        float value;
    } floats[] = {
        {"fieldOfView", &MCamera::set_fieldOfView, &MCamera::get_fieldOfView, 35.0f},
        {"fieldOfView negative", &MCamera::set_fieldOfView, &MCamera::get_fieldOfView, -5.0f},
        {"nearClipPlane", &MCamera::set_nearClipPlane, &MCamera::get_nearClipPlane, 0.5f},
        {"farClipPlane", &MCamera::set_farClipPlane, &MCamera::get_farClipPlane, 250.0f},
        {"orthographicSize", &MCamera::set_orthographicSize, &MCamera::get_orthographicSize, 7.5f},
        {"depth", &MCamera::set_depth, &MCamera::get_depth, 3.0f},
        {"aspect", &MCamera::set_aspect, &MCamera::get_aspect, 2.0f},
    };
    // The values stay on the camera after the loop. The projection check at the end of the test
    // relies on the aspect of 2 set here.
    for (const auto& c : floats) {
        (camera->*c.set)(c.value);
        EXPECT_EQ((camera->*c.get)(), c.value) << c.name;
    }

    camera->set_orthographic(true);
    EXPECT_TRUE(camera->get_orthographic());
    // A second getter for the same flag has to agree with the first.
    EXPECT_TRUE(camera->get_isOrthoGraphic());
    camera->set_orthographic(false);
    EXPECT_FALSE(camera->get_orthographic());

    // A mask with all bits set reads back as -1, so the value passes through as a signed integer.
    camera->set_cullingMask(-1);
    EXPECT_EQ(camera->get_cullingMask(), -1);
    camera->set_cullingMask(1 << 5);
    EXPECT_EQ(camera->get_cullingMask(), 1 << 5);
    camera->set_eventMask(6);
    EXPECT_EQ(camera->get_eventMask(), 6);

    camera->set_clearFlags(MorvaEngine::CameraClearFlags::Depth);
    EXPECT_EQ(camera->get_clearFlags(), MorvaEngine::CameraClearFlags::Depth);
    camera->set_depthTextureMode(MorvaEngine::DepthTextureMode::DepthNormals);
    EXPECT_EQ(camera->get_depthTextureMode(), MorvaEngine::DepthTextureMode::DepthNormals);
    camera->set_transparencySortMode(MorvaEngine::TransparencySortMode::Orthographic);
    EXPECT_EQ(camera->get_transparencySortMode(), MorvaEngine::TransparencySortMode::Orthographic);

    camera->set_backgroundColor(MorvaEngine::Color{0.25f, 0.5f, 0.75f, 1.0f});

    camera->set_rect(MorvaEngine::Rect{0.25f, 0.0f, 0.5f, 1.0f});
    const MorvaEngine::Rect rect = camera->get_rect();
    EXPECT_EQ(rect.m_XMin, 0.25f);
    EXPECT_EQ(rect.m_Width, 0.5f);
    // Read while the partial rectangle is in force; the lambda below replaces that rectangle, so
    // this has to come first.
    const MorvaEngine::Rect pixels = camera->get_pixelRect();
    EXPECT_EQ(camera->get_pixelWidth(), pixels.m_Width);
    // Half the window wide, starting a quarter in.
    const MorvaEngine::Rect full = [&] {
        // Changes the camera as a side effect: it keeps the full rectangle for the rest of the
        // test.
        camera->set_rect(MorvaEngine::Rect{0.0f, 0.0f, 1.0f, 1.0f});
        return camera->get_pixelRect();
    }();
    // For a full width of 800 pixels the partial view would be 400 wide and start 200 to the right
    // of the full view's left edge.
    EXPECT_FLOAT_EQ(pixels.m_Width, full.m_Width * 0.5f);
    EXPECT_FLOAT_EQ(pixels.m_XMin, full.m_XMin + full.m_Width * 0.25f);

    EXPECT_EQ(camera->get_targetTexture(), nullptr);
    // Setting null is allowed and leaves the camera without a target.
    camera->set_targetTexture(nullptr);
    EXPECT_EQ(camera->get_targetTexture(), nullptr);

    // A custom projection stays until reset; the reset one is computed again from the parameters.
    MorvaEngine::Matrix4x4 custom{};
    // Elements 0, 5, 10 and 15 are the diagonal, so this is the identity scaled by 2, easily told
    // from a computed projection.
    for (int i = 0; i < 16; ++i) custom.m[i] = i == 0 || i == 5 || i == 10 || i == 15 ? 2.0f : 0.0f;
    camera->set_projectionMatrix(custom);
    EXPECT_EQ(camera->get_projectionMatrix().m[0], 2.0f);
    // The new angle must not show in the matrix while the custom one is in force, but it has to be
    // remembered for the reset.
    camera->set_fieldOfView(90.0f);
    EXPECT_EQ(camera->get_projectionMatrix().m[0], 2.0f);
    camera->ResetProjectionMatrix();
    // 90 degrees at aspect 2: x scale = 1 / (tan(45) * 2).
    EXPECT_NEAR(camera->get_projectionMatrix().m[0], 0.5f, 1e-5f);
    // The y scale does not depend on the aspect: 1 / tan(45) = 1.
    EXPECT_NEAR(camera->get_projectionMatrix().m[5], 1.0f, 1e-5f);
}

TEST_F(CameraApiTest, ScreenAndWorldPointsRoundTripAndRaysLeaveTheCamera) {
    Morva::GameObject& go = NewCamera("Points");
    // Ten units behind the z = 0 plane that holds the test point. The camera is not rotated and
    // looks along positive z.
    go.GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, -10.0f));
    MCamera* camera = ManagedOf(go);
    camera->set_fieldOfView(60.0f);

    const Vector3 world{1.5f, 2.25f, 0.0f};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // The z of a screen point is the depth in front of the camera, here 0 - (-10) = 10. The way
    // back to the world needs it.
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);
    ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f, "screen round trip");
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    ExpectNear(camera->ViewportToWorldPoint(viewport), world, 1e-3f, "viewport round trip");
    ExpectNear(camera->ScreenToViewportPoint(screen), viewport, 1e-4f, "screen to viewport");

    // Through the centre of the viewport the ray goes straight ahead.
    const MorvaEngine::Rect pixels = camera->get_pixelRect();
    // Adds the rectangle's minimum, so the centre is right even if the view does not start at
    // pixel 0.
    const Vector3 centre{pixels.m_XMin + pixels.m_Width * 0.5f, pixels.m_YMin + pixels.m_Height * 0.5f, 0.0f};
    const MorvaEngine::Ray ahead = camera->ScreenPointToRay(centre);
    ExpectNear(ahead.m_Direction, Vector3{0.0f, 0.0f, 1.0f}, 1e-4f, "centre ray");
    // Through the screen point of a world point the ray meets that point.
    const MorvaEngine::Ray ray = camera->ScreenPointToRay(screen);
    // The direction has to be a unit vector.
    const float length = std::sqrt(ray.m_Direction.x * ray.m_Direction.x + ray.m_Direction.y * ray.m_Direction.y +
                                   ray.m_Direction.z * ray.m_Direction.z);
    EXPECT_NEAR(length, 1.0f, 1e-4f);
    // How far along the ray the plane of the test point lies. The division needs a direction with
    // a z part, which this ray has because it points ahead of the camera.
    const float t = (world.z - ray.m_Origin.z) / ray.m_Direction.z;
    // The z is filled in from the target, so the comparison really tests x and y.
    ExpectNear(Vector3{ray.m_Origin.x + ray.m_Direction.x * t, ray.m_Origin.y + ray.m_Direction.y * t, world.z}, world,
               1e-3f, "ray hits the point");
}

TEST_F(CameraApiTest, AllCamerasFillsTheArrayInDepthOrderAndRefusesShortOnes) {
    // Cameras that exist already are counted first, so the expectations are relative to them.
    const int before = MCamera::get_allCamerasCount();
    Morva::GameObject& late = NewCamera("Late");
    Morva::GameObject& early = NewCamera("Early");
    // The camera created first gets the higher depth, so a list in creation order would fail the
    // checks on the first and last entries.
    ManagedOf(late)->set_depth(5.0f);
    ManagedOf(early)->set_depth(-5.0f);
    ASSERT_EQ(MCamera::get_allCamerasCount(), before + 2);

    // Two slots more than needed, to show that a longer array is accepted and that its spare slots
    // stay null.
    auto* longer = managed::Array<MCamera*>::New(before + 4);
    EXPECT_EQ(MCamera::GetAllCameras(longer), before + 2);
    std::vector<MCamera*> got;
    for (int32_t i = 0; i < before + 2; ++i) got.push_back((*longer)[i]);
    EXPECT_EQ(got.front(), ManagedOf(early));
    EXPECT_EQ(got.back(), ManagedOf(late));
    EXPECT_EQ((*longer)[before + 2], nullptr);
    EXPECT_EQ((*longer)[before + 3], nullptr);

    // One slot short of the before + 2 cameras, so the call has to throw.
    auto* shorter = managed::Array<MCamera*>::New(before + 1);
    EXPECT_THROW(MCamera::GetAllCameras(shorter), managed::ManagedException);
    EXPECT_THROW(MCamera::GetAllCameras(nullptr), managed::ManagedException);
}

// A world without graphics has no render manager: the camera lists answer as for no cameras, even with a
// camera component present, instead of reaching through a missing manager.
TEST_F(CameraApiTest, WithoutARenderManagerThereAreNoCameras) {
    // Takes the render manager away for the length of a scope. The destructor creates a new one
    // and gives it the old window rectangle, even if the scope is left early.
    struct ManagerAside {
        // A member initializer runs before the constructor's body, so the rectangle is read while
        // the manager still exists.
        Rectf window = GetRenderManager().GetWindowRect();
        ManagerAside() { CleanupRenderManager(); }
        ~ManagerAside() {
            InitializeRenderManager();
            GetRenderManager().SetWindowRect(window);
        }
    };
    ASSERT_EQ(MCamera::get_allCamerasCount(), 0) << "a camera left enabled would be lost with the manager";
    {
        ManagerAside aside;
        Morva::GameObject& orphan = NewCamera("Orphan", true);
        MCamera* wrapper = ManagedOf(orphan);
        EXPECT_EQ(MCamera::get_allCamerasCount(), 0);
        EXPECT_EQ(MCamera::get_current(), nullptr);
        // Both slots are filled with a real camera beforehand, so the null checks prove that the
        // call cleared them.
        auto* cameras = managed::Array<MCamera*>::New(2);
        (*cameras)[0] = wrapper;
        (*cameras)[1] = wrapper;
        EXPECT_EQ(MCamera::GetAllCameras(cameras), 0);
        EXPECT_EQ((*cameras)[0], nullptr);
        EXPECT_EQ((*cameras)[1], nullptr);
        // An empty array is long enough for no cameras, but a null array is refused even then.
        EXPECT_EQ(MCamera::GetAllCameras(managed::Array<MCamera*>::New(0)), 0);
        EXPECT_THROW(MCamera::GetAllCameras(nullptr), managed::ManagedException);
        // Found by its tag, which needs no manager.
        EXPECT_EQ(MCamera::get_main(), wrapper);
        // Destroyed by hand while the manager is still absent, so the camera is gone before the
        // scope's end creates the new manager. TearDown then finds nothing under its ID.
        DestroyObjectImmediate(&orphan, true);
    }
    EXPECT_EQ(MCamera::get_allCamerasCount(), 0);
}

TEST_F(CameraApiTest, CopyFromNullLogsAndDestroyedCamerasRaise) {
    Morva::GameObject& a = NewCamera("A");
    Morva::GameObject& b = NewCamera("B");
    MCamera* camera = ManagedOf(a);
    camera->set_fieldOfView(20.0f);
    {
        // Collects messages only within these braces, so the single expected entry must come from
        // the copy call.
        ScriptingLog log;
        camera->CopyFrom(nullptr);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0], "Camera to copy from must not be null");
    }
    // The refused copy must leave the camera as it was.
    EXPECT_EQ(camera->get_fieldOfView(), 20.0f);
    ManagedOf(b)->set_fieldOfView(80.0f);
    camera->CopyFrom(ManagedOf(b));
    EXPECT_EQ(camera->get_fieldOfView(), 80.0f);

    // The wrapper is fetched before the object is destroyed, since the reference to the object
    // cannot be used afterwards.
    MCamera* gone = ManagedOf(b);
    DestroyObjectImmediate(&b, true);
    // The wrapper outlives its camera; a getter and a setter both have to raise instead of
    // reaching the destroyed engine object.
    EXPECT_THROW(gone->get_fieldOfView(), managed::ManagedException);
    EXPECT_THROW(gone->set_depth(1.0f), managed::ManagedException);
}

}  // namespace CameraApiSuite
