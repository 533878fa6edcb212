// The canvas UI's camera table over real cameras: lookups, the camera queries camera-space canvases
// and event rays use, the render manager's window, and batches handed to a camera's own list or to
// the scene's list of intermediate renderers.

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/UIModule.h"
#include "Runtime/UI/tests/UITestWorld.h"

namespace {

// Runs the engine's camera table against a real Camera: each test calls through the services
// pointer and compares the answer with the camera itself or with the renderer lists. SetUp
// remembers the table it found, installs the engine's and fixes the window at 800 by 600, the size
// that the viewport and ray numbers rest on. TearDown destroys the camera and puts the remembered
// table back.
class CanvasCameraServicesTest : public uitest::UIWorld {
  protected:
    void SetUp() override {
        uitest::UIWorld::SetUp();
        previous = UI::GetCanvasCameraServices();
        InstallCanvasEngineCameraServices();
        services = UI::GetCanvasCameraServices();
        // The UI world starts without the graphics settings class that makes the manager.
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 800, 600));
    }
    void TearDown() override {
        if (cameraObject != nullptr) DestroyObjectImmediate(cameraObject, true);
        UI::SetCanvasCameraServices(previous);
        uitest::UIWorld::TearDown();
    }
    // Call it once per test: TearDown destroys only the object that cameraObject holds, and a
    // second call would overwrite it.
    Morva::Camera& NewCamera() {
        cameraObject = CreateGameObject("UICamera", "Transform", "Camera", nullptr);
        Morva::Camera& camera = *cameraObject->QueryComponent<Morva::Camera>();
        camera.Reset();
        return camera;
    }
    const UI::CanvasCameraServices* previous = nullptr;
    const UI::CanvasCameraServices* services = nullptr;
    Morva::GameObject* cameraObject = nullptr;
};

TEST_F(CanvasCameraServicesTest, CameraQueriesAnswerFromTheCamera) {
    Morva::Camera& camera = NewCamera();
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    camera.SetFieldOfView(45);
    EXPECT_EQ(services->resolveCamera(camera.GetInstanceID()), &camera);
    EXPECT_EQ(services->resolveCamera(cameraObject->GetInstanceID()), nullptr) << "a game object is no camera";
    EXPECT_TRUE(services->isActiveAndEnabled(&camera));
    // Half of the 800 pixel window is 400 wide, and the full height stays 600.
    EXPECT_EQ(services->pixelViewport(&camera), Rectf(0, 0, 400, 600));
    EXPECT_FALSE(services->isOrthographic(&camera));
    EXPECT_FLOAT_EQ(services->fieldOfView(&camera), 45);
    // (200, 300) is the middle of the 400 by 600 viewport, not of the window, so the ray has no
    // sideways part.
    const UI::CanvasRay ray = services->screenPointToRay(&camera, Vector2f(200, 300));
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f) << "the centre of the viewport looks along the camera";
    EXPECT_EQ(services->windowRect(), Rectf(0, 0, 800, 600));
    // Disabling the component is enough; its game object stays active.
    camera.SetEnabled(false);
    EXPECT_FALSE(services->isActiveAndEnabled(&camera));
}

TEST_F(CanvasCameraServicesTest, BatchesGoToTheCameraOrToEveryCamera) {
    Morva::Camera& camera = NewCamera();
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    UI::CanvasBatchSubmission submission;
    submission.mesh = mesh;
    submission.order = 7;
    submission.bounds = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    submission.camera = &camera;
    // Sorting order 3 sits above bit 16 and 2 in the low half: 3 * 65536 + 2 = 196610. The
    // renderer must hand the key back whole.
    submission.sortingKey = (3u << 16) | 2u;
    auto* block = new MaterialPropertyBlock();
    block->AddPropertyFloat(5, 0.25f);
    submission.properties = block;
    IntermediateRenderers& own = GetCameraIntermediateRenderers(camera);
    // Taken as a baseline, so the test does not depend on the scene's list being empty.
    const size_t sceneBefore = GetSceneIntermediateRenderers().GetRendererCount();
    services->submitBatch(submission);
    ASSERT_EQ(own.GetRendererCount(), 1u);
    auto* renderer = static_cast<MeshIntermediateRenderer*>(own.GetSceneNodes()[0].renderer);
    EXPECT_EQ(renderer->GetSortingOrder16(), 7);
    EXPECT_EQ(renderer->GetSortKey(), submission.sortingKey);
    EXPECT_EQ(renderer->GetMesh(), mesh);
    // The renderer draws with its own copy of the batch's block: the batch's may go before the frame.
    ASSERT_NE(renderer->GetCustomProperties(), nullptr);
    EXPECT_NE(renderer->GetCustomProperties(), block);
    EXPECT_NE(renderer->GetPropertyBlockHash(), 0u);
    // With the source block gone, reading 0.25 below can only succeed from data the renderer owns.
    delete block;
    submission.properties = nullptr;
    EXPECT_EQ(*renderer->GetCustomProperties()->FindFloat(5), 0.25f);
    // The same batch without a camera must land in the scene's list, one above the baseline.
    submission.camera = nullptr;
    services->submitBatch(submission);
    EXPECT_EQ(GetSceneIntermediateRenderers().GetRendererCount(), sceneBefore + 1);
    // Both lists hold renderers that use the mesh, so they are emptied before the mesh is
    // destroyed.
    GetSceneIntermediateRenderers().Clear(sceneBefore);
    ClearCameraIntermediateRenderers(camera);
    // The camera's list may be released by the clear: ask for it again.
    EXPECT_EQ(GetCameraIntermediateRenderers(camera).GetRendererCount(), 0u);
    DestroySingleObject(mesh);
}

// Does nothing on purpose: the test only compares its address.
void CanvasTestFillLists(Morva::Camera&, SceneCullingParameters&) {}

TEST_F(CanvasCameraServicesTest, OnDemandRendersPrepareCanvasesAndKeepTheOtherCameraSteps) {
    const CameraSceneHooks* before = GetCameraSceneHooks();
    CameraSceneHooks others;
    others.fillIntermediateLists = &CanvasTestFillLists;
    // With other hooks already in place, the second install has to add prepareCanvases and carry
    // the fill function over. Replacing the hooks outright would lose that camera step.
    SetCameraSceneHooks(&others);
    InstallCanvasEngineCameraServices();
    const CameraSceneHooks* hooks = GetCameraSceneHooks();
    ASSERT_NE(hooks, nullptr);
    EXPECT_NE(hooks->prepareCanvases, nullptr);
    EXPECT_EQ(hooks->fillIntermediateLists, &CanvasTestFillLists);
    Morva::Camera& camera = NewCamera();
    hooks->prepareCanvases(camera);  // no canvases: nothing to submit, no failure
    // Puts the earlier hooks back before the local others goes out of scope.
    SetCameraSceneHooks(before);
}

}  // namespace
