// Drawing prepared canvases: overlay canvases straight through the device after the cameras, with an
// orthographic projection over the screen; camera and world canvases handed to the cameras batch
// by batch as intermediate renderers.

#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasServices.h"
#include "platform/ios/Screen.h"

namespace UI {

namespace {

// The UI shaders' depth test: always for overlay UI, less-or-equal for UI inside a camera's scene.
constexpr float kGUIZTestAlways = 8.0f;
constexpr float kGUIZTestLessEqual = 4.0f;

// Writes the mode into the global property sheet, which is shared state: it stays in force for
// whatever is drawn later, so each entry point below sets its own value before it draws or
// submits. The property name is looked up once, on the first call. Without a global sheet the call
// does nothing.
void SetGUIZTestMode(float value) {
    static FastPropertyName s_GUIZTestMode("morva_GUIZTestMode");
    if (Tintora::PropertySheet* globals = Tintora::GetGlobalProperties())
        globals->SetFloat(s_GUIZTestMode.index, value);
}

// Null for a canvas without a game object; callers then go on without a canvas transform.
Morva::Transform* CanvasTransform(Canvas& canvas) {
    Morva::GameObject* gameObject = canvas.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// Folds the canvas's local-to-world matrix into the projection and leaves view and world at
// identity, so mesh vertices go from canvas space to clip space in one matrix. On an 800 by 600
// screen a point that the transform puts at (400, 300) projects to x = 0, y = 0.
void SetOverlayMatrices(Canvas& canvas) {
    GfxDevice& device = GetGfxDevice();
    const float width = float(ios::GetScreenManager().GetWidth());
    const float height = float(ios::GetScreenManager().GetHeight());
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
    Morva::Transform* transform = CanvasTransform(canvas);
    if (transform != nullptr) projection = projection * transform->GetLocalToWorldMatrix();
    // The stored matrix includes the canvas transform, not just the screen projection, and is
    // refreshed before each batch the canvas draws itself.
    canvas.overlayProjection = projection;
    Matrix4x4f identity;
    device.SetProjectionMatrix(projection.GetPtr());
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
}

// The batch index selects the material, the property block and the submesh alike, so the three
// must stay parallel. A zero id, or one that no longer names a material, skips the batch.
void DrawCanvasBatch(const BatchedMesh& record, int32_t batch) {
    const int32_t material = record.materials[size_t(batch)];
    if (material == 0) return;
    const CanvasMaterialServices* services = GetCanvasMaterialServices();
    if (services == nullptr || !services->isMaterial(material)) return;
    const MaterialPropertyBlock* block = record.propertyBlocks[size_t(batch)];
    const int passes = services->passCount(material);
    for (int pass = 0; pass < passes; ++pass) {
        // A pass that is not accepted here is skipped by itself; later passes of the same material
        // can still draw.
        if (!services->passIsAlways(material, pass)) continue;
        // The pass is set before the property block is applied, and both happen inside the loop,
        // so each drawn pass gets the block again after its own state.
        const void* channels = services->setPass(material, pass);
        if (channels == nullptr) continue;
        if (block != nullptr) GetGfxDevice().SetMaterialProperties(*block);
        Morva::Mesh* mesh = record.mesh.Get();
        // The mesh reference can come back null, and the record can hold more batches than the
        // mesh has submeshes; in both cases nothing is drawn.
        if (mesh != nullptr && uint32_t(batch) < mesh->GetSubMeshCount()) services->drawSubMesh(channels, *mesh, batch);
    }
}

// Packs one batch into a submission for the camera services. The canvas must have a root canvas
// and a sorting root, since both are dereferenced here, and batch must be a valid index into the
// record.
void SubmitCanvasBatch(Canvas& canvas, const BatchedMesh& record, const Matrix4x4f& localToWorld, int32_t batch,
                       uint32_t layer, Morva::Object* camera, uint16_t order) {
    const CanvasCameraServices* services = GetCanvasCameraServices();
    // Without the camera table the batch is dropped and the unfilled hook is reported.
    if (services == nullptr) {
        ReportPendingHook(PendingHook::CanvasCameraServices);
        return;
    }
    CanvasBatchSubmission submission;
    submission.localToWorld = localToWorld;
    submission.mesh = record.mesh.Get();
    submission.subMeshIndex = batch;
    submission.order = order;
    // These are the bounds of the whole root canvas, not of the batch, so batches of nested
    // canvases carry the same bounds as those of their root.
    submission.bounds = canvas.GetRootCanvas()->GetBounds();
    submission.material = record.materials[size_t(batch)];
    submission.layer = layer;
    submission.camera = camera;
    submission.properties = record.propertyBlocks[size_t(batch)];
    Canvas* sortingRoot = canvas.GetSortingRoot();
    TagManager* tags = GetTagManagerPtr();
    int layerValue = tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(sortingRoot->GetSortingLayerID()) : 0;
    // The sorting order fills the high 16 bits and the layer value the low 16: order 2 with layer
    // value 3 gives 0x00020003. The casts to 16 bits keep a negative layer value from spreading
    // its sign into the order; -1 becomes 0xFFFF in its own half.
    submission.sortingKey = (uint32_t(uint16_t(sortingRoot->GetSortingOrder())) << 16) | uint32_t(uint16_t(layerValue));
    services->submitBatch(submission);
}

// Without camera services no camera counts as active.
bool CameraIsActive(Morva::Object* camera) {
    const CanvasCameraServices* services = GetCanvasCameraServices();
    return services != nullptr && services->isActiveAndEnabled(camera);
}

}  // namespace

// Draws a canvas and, by recursion, its nested canvases in batch order. A batch with its
// placeholder flag set marks the spot where the next nested canvas belongs: with batches 0, 1 and
// 2, a flag on 1 and one nested canvas, the order is batch 0, the nested canvas, batch 2.
void DrawOverlay(Canvas& canvas) {
    // Prepare runs before the nested list and the batches are read. A canvas with nothing of its
    // own still continues when it has nested canvases.
    const bool has = canvas.Prepare();
    const DynamicArray<Canvas*>& nested = canvas.GetNestedCanvases();
    if (!has && nested.empty()) return;
    GfxDevice& device = GetGfxDevice();
    const bool linear = GetActiveColorSpace() == 1;
    device.SetSRGBWrite(linear);
    // The recursion prepares other canvases, so the walk uses a copy that stays valid if the live
    // list changes.
    std::vector<Canvas*> nestedCopy(nested.begin(), nested.end());
    // With no batches there are no placeholders to position the children, so they are drawn in
    // list order.
    if (!nestedCopy.empty() && CountBatches(canvas.GetBatchedMeshes()) == 0) {
        for (Canvas* child : nestedCopy) DrawOverlay(*child);
    } else {
        size_t nextNested = 0;
        for (auto& entry : canvas.GetBatchedMeshes()) {
            const BatchedMesh& record = entry.second;
            for (int32_t k = 0; k < record.BatchCount(); ++k) {
                if (record.placeholderFlags[size_t(k)] == 0 || nextNested >= nestedCopy.size()) {
                    // Set again for each batch, because a nested canvas drawn in between leaves
                    // its own matrices on the device.
                    SetOverlayMatrices(canvas);
                    DrawCanvasBatch(record, k);
                } else {
                    DrawOverlay(*nestedCopy[nextNested++]);
                    // The nested canvas turned the sRGB write off on its way out.
                    device.SetSRGBWrite(linear);
                }
            }
        }
    }
    device.SetSRGBWrite(false);
}

void DrawOverlayCanvases() {
    if (!IsGfxDevice()) return;
    const CanvasCameraServices* services = GetCanvasCameraServices();
    // The viewport comes from the camera services' window when they provide one, otherwise from
    // the full screen size.
    Rectf window =
        services != nullptr && services->windowRect != nullptr
            ? services->windowRect()
            : Rectf(0, 0, float(ios::GetScreenManager().GetWidth()), float(ios::GetScreenManager().GetHeight()));
    GetGfxDevice().SetViewport(int(window.x), int(window.y), int(window.width), int(window.height));
    SetGUIZTestMode(kGUIZTestAlways);
    std::vector<Canvas*> canvases = GetCanvasManager().GetCanvases();
    for (Canvas* canvas : canvases)
        if (canvas->GetRenderMode() == kScreenSpaceOverlay) DrawOverlay(*canvas);
}

// Hands a canvas and its nested canvases to a camera in the same placeholder order as DrawOverlay.
// A null camera skips the activity test, and force skips it for a given camera. The counter is
// passed by reference through the recursion, so batches of different canvases share one running
// order.
void SubmitForCamera(Canvas& canvas, Morva::Object* camera, uint16_t& counter, bool updateRect, bool force) {
    if (camera != nullptr && !force && !CameraIsActive(camera)) return;
    if (updateRect) canvas.UpdateCanvasRectTransform(true);
    const bool has = canvas.Prepare();
    std::vector<Canvas*> nested(canvas.GetNestedCanvases().begin(), canvas.GetNestedCanvases().end());
    if (!has && nested.empty()) return;
    if (!nested.empty() && CountBatches(canvas.GetBatchedMeshes()) == 0) {
        for (Canvas* child : nested) SubmitForCamera(*child, camera, counter, false, false);
        return;
    }
    Morva::GameObject* gameObject = canvas.GetGameObjectPtr();
    const uint32_t layer = gameObject != nullptr ? gameObject->GetLayer() : 0;
    Morva::Transform* transform = CanvasTransform(canvas);
    const Matrix4x4f localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f();
    size_t nextNested = 0;
    for (auto& entry : canvas.GetBatchedMeshes()) {
        const BatchedMesh& record = entry.second;
        for (int32_t k = 0; k < record.BatchCount(); ++k) {
            if (record.placeholderFlags[size_t(k)] == 0 || nextNested >= nested.size()) {
                // Raised before use, so the first batch gets order 1. A placeholder takes no
                // number itself: a batch, a nested canvas with two batches and a last batch get 1,
                // 2, 3 and 4.
                ++counter;
                SubmitCanvasBatch(canvas, record, localToWorld, k, layer, camera, counter);
            } else {
                SubmitForCamera(*nested[nextNested++], camera, counter, false, false);
            }
        }
    }
}

// World canvases go out with a null camera, which puts their batches in the scene's list instead
// of one camera's.
void SubmitWorldCanvases() {
    SetGUIZTestMode(kGUIZTestLessEqual);
    uint16_t counter = 0;
    std::vector<Canvas*> canvases = GetCanvasManager().GetCanvases();
    for (Canvas* canvas : canvases)
        if (canvas->GetRenderMode() == kWorldSpace) SubmitForCamera(*canvas, nullptr, counter, false, false);
}

// Each canvas is submitted to its own root camera, while one counter runs across them in list
// order.
void SubmitCameraCanvases() {
    SetGUIZTestMode(kGUIZTestLessEqual);
    uint16_t counter = 0;
    std::vector<Canvas*> canvases = GetCanvasManager().GetCanvases();
    for (Canvas* canvas : canvases)
        if (canvas->GetRenderMode() == kScreenSpaceCamera)
            SubmitForCamera(*canvas, canvas->GetRootCamera(), counter, false, false);
}

// Submission for a single camera: world canvases go to this camera's own list, together with the
// camera-space canvases whose root camera it is. The top-level canvases have their rect transforms
// updated first and are submitted even if the camera is not active.
void SubmitCanvasesForCamera(Morva::Object* camera) {
    SetGUIZTestMode(kGUIZTestLessEqual);
    uint16_t counter = 0;
    std::vector<Canvas*> canvases = GetCanvasManager().GetCanvases();
    for (Canvas* canvas : canvases) {
        int32_t mode = canvas->GetRenderMode();
        if (mode == kWorldSpace || (mode == kScreenSpaceCamera && canvas->GetRootCamera() == camera))
            SubmitForCamera(*canvas, camera, counter, true, true);
    }
}

}  // namespace UI
