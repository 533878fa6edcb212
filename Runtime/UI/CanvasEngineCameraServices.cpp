// The canvas UI's camera table over the engine's cameras: camera lookups and queries for
// camera-space canvases and their event rays, the render manager's window, and batches handed to
// cameras as one-frame intermediate renderers (a camera's own list, or the scene's for every camera).

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/UIModule.h"

namespace {

Morva::Camera* CanvasCamera(Morva::Object* object) { return dynamic_object_cast<Morva::Camera>(object); }

Morva::Object* CanvasResolveCamera(int32_t instanceID) {
    return instanceID != 0 ? ResolveInstanceReference<Morva::Camera>(instanceID) : nullptr;
}

bool CanvasCameraActiveAndEnabled(Morva::Object* object) {
    Morva::Camera* camera = CanvasCamera(object);
    return camera != nullptr && camera->IsAddedToManager();
}

Rectf CanvasCameraPixelViewport(Morva::Object* object) {
    Morva::Camera* camera = CanvasCamera(object);
    return camera != nullptr ? camera->GetScreenViewportRect(true) : Rectf();
}

bool CanvasCameraIsOrthographic(Morva::Object* object) {
    Morva::Camera* camera = CanvasCamera(object);
    return camera != nullptr && camera->GetOrthographic();
}

float CanvasCameraOrthographicSize(Morva::Object* object) {
    Morva::Camera* camera = CanvasCamera(object);
    return camera != nullptr ? camera->GetOrthographicSize() : 0.0f;
}

float CanvasCameraFieldOfView(Morva::Object* object) {
    Morva::Camera* camera = CanvasCamera(object);
    return camera != nullptr ? camera->GetFieldOfView() : 0.0f;
}

UI::CanvasRay CanvasCameraScreenPointToRay(Morva::Object* object, const Vector2f& point) {
    UI::CanvasRay result;
    result.direction = Vector3f(0, 0, 1);
    if (Morva::Camera* camera = CanvasCamera(object)) {
        const Morva::Ray ray = camera->ScreenPointToRay(Vector3f(point.x, point.y, 0.0f));
        result.origin = ray.origin;
        result.direction = ray.direction;
    }
    return result;
}

Rectf CanvasWindowRect() {
    UpdateWindowRectFromScreen();
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr) return Rectf();
    RectInt rect = RoundRectf(manager->GetWindowRect());
    if (IsGfxDevice()) rect = FlipScreenRectIfNeeded(GetGfxDevice(), rect);
    return Rectf(float(rect.x), float(rect.y), float(rect.width), float(rect.height));
}

// One canvas batch as a one-frame mesh renderer with its 16-bit order, its own copy of the batch's
// property block and the sorting root's sort key.
void CanvasSubmitBatch(const UI::CanvasBatchSubmission& submission) {
    Morva::Camera* camera = CanvasCamera(submission.camera);
    IntermediateRenderers* list = camera != nullptr ? &GetCameraIntermediateRenderers(*camera) : nullptr;
    auto* renderer =
        static_cast<MeshIntermediateRendererWithDistanceSortingOrder*>(CreateMeshIntermediateRendererWithSortingOrder(
            submission.localToWorld, submission.mesh, submission.order, submission.bounds,
            PPtr<Morva::Material>(submission.material), int(submission.layer), false, false, submission.subMeshIndex,
            list));
    if (submission.properties != nullptr) renderer->CopyPropertyBlock(*submission.properties);
    renderer->SetSortKey(submission.sortingKey);
}

const UI::CanvasCameraServices kCanvasEngineCameraServices = {
    &CanvasResolveCamera,
    &CanvasCameraActiveAndEnabled,
    &CanvasCameraPixelViewport,
    &CanvasCameraIsOrthographic,
    &CanvasCameraOrthographicSize,
    &CanvasCameraFieldOfView,
    &CanvasCameraScreenPointToRay,
    &CanvasWindowRect,
    &CanvasSubmitBatch,
};

// A camera rendered on demand first brings the canvases it draws up to date.
void CanvasPrepareForCameraRender(Morva::Camera& camera) { UI::RenderCanvasesForCamera(&camera); }

}  // namespace

void InstallCanvasEngineCameraServices() {
    // The camera's record of neighbouring steps is shared: keep the entries other modules installed.
    static CameraSceneHooks s_CanvasSceneHooks;
    if (const CameraSceneHooks* existing = GetCameraSceneHooks();
        existing != nullptr && existing != &s_CanvasSceneHooks)
        s_CanvasSceneHooks = *existing;
    s_CanvasSceneHooks.prepareCanvases = &CanvasPrepareForCameraRender;
    SetCameraSceneHooks(&s_CanvasSceneHooks);
    FillPendingHook(PendingHook::CameraNeighbourSteps);
    UI::SetCanvasCameraServices(&kCanvasEngineCameraServices);
    FillPendingHook(PendingHook::CanvasCameraServices);
}
