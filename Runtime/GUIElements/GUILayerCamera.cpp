/*
 * Supplies the camera side of the GUI layer. In one direction the camera sequence calls a hook
 * that finds the layer on the camera's game object and renders it; in the other the layer asks for
 * the camera's rectangle, mask and point conversion through function pointers.
 * InstallGUILayerCameraHooks sets up both.
 */
#include "Runtime/GUIElements/GUILayerCamera.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "platform/ios/Screen.h"

namespace {

// Matches the exact class, so a component of a class derived from Camera is not found.
Morva::Camera* GUILayerCameraOf(Morva::GameObject& gameObject) {
    return static_cast<Morva::Camera*>(
        static_cast<Morva::Behaviour*>(gameObject.FindComponentOfExactClass(Morva::Camera::kClassID)));
}

bool GUILayerFindCamera(Morva::GameObject& gameObject, GUILayerCamera* out) {
    Morva::Camera* camera = GUILayerCameraOf(gameObject);
    if (camera == nullptr) return false;
    out->pixelRect = camera->GetScreenViewportRect();
    out->cullingMask = camera->GetCullingMask();
    return true;
}

bool GUILayerScreenToViewport(Morva::GameObject& gameObject, const Vector2f& screenPoint, Vector2f* out) {
    Morva::Camera* camera = GUILayerCameraOf(gameObject);
    if (camera == nullptr) return false;
    // The near distance fills the z the conversion takes; the z of the result is dropped.
    const Vector3f v = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
    *out = Vector2f(v.x, v.y);
    return true;
}

Rectf GUILayerWindowRect() {
    // Without a render manager the whole screen stands for the window.
    if (RenderManager* manager = GetRenderManagerPtr()) return manager->GetWindowRect();
    const ios::ScreenManager& screen = ios::GetScreenManager();
    return Rectf(0, 0, float(screen.GetWidth()), float(screen.GetHeight()));
}

// The camera's GUI-layer step: a layer (or a class derived from it) that is switched on.
void GUILayerCameraStep(Morva::Camera& camera) {
    Morva::GameObject* gameObject = camera.GetGameObjectPtr();
    if (gameObject == nullptr) return;
    auto* layer =
        static_cast<GUILayer*>(static_cast<Morva::Behaviour*>(gameObject->FindComponentOfClass(GUILayer::kClassID)));
    if (layer != nullptr && layer->GetEnabled()) layer->RenderGUILayer();
}

}  // namespace

void InstallGUILayerCameraHooks() {
    // Other modules fill the remaining steps of the same record: keep what they installed.
    static CameraSceneHooks s_GUILayerHooks;
    // On a repeated install the current record may be this very one; it then already holds the
    // other modules' steps and needs no copy.
    if (const CameraSceneHooks* existing = GetCameraSceneHooks(); existing != nullptr && existing != &s_GUILayerHooks)
        s_GUILayerHooks = *existing;
    s_GUILayerHooks.renderGUILayer = &GUILayerCameraStep;
    // The hooks are handed over by address, hence the static record. The services below can be a
    // local, because their setter copies them.
    SetCameraSceneHooks(&s_GUILayerHooks);

    GUIElementCameraServices services;
    services.findCamera = &GUILayerFindCamera;
    services.screenToViewport = &GUILayerScreenToViewport;
    services.windowRect = &GUILayerWindowRect;
    SetGUIElementCameraServices(services);
}
