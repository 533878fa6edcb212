/*
 * Ties the UI classes to the engine through tables of function pointers. The module entry leads to
 * the class registrations, and the lifecycle callbacks of Canvas also carry the module-wide work:
 * the player loop hooks and the material and camera services. Those are shared state, so what the
 * canvas start-up callback installs, its cleanup callback takes away.
 */
#include "Runtime/UI/UIModule.h"

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Player/Player.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/RectTransform.h"

namespace {
// The canvas class is set up before the loop hooks are filled, so the loop cannot reach canvas
// code through them earlier.
void InitializeCanvasModuleClass() {
    UI::Canvas::InitializeClass();
    InstallCanvasPlayerLoopHooks();
    InstallCanvasEngineMaterialServices();
    InstallCanvasEngineCameraServices();
}
// The hooks go first, so the loop no longer holds canvas entry points while the services and then
// the class are torn down. Without camera services, a camera test in RectangleContainsScreenPoint
// reports a pending hook and returns false.
void CleanupCanvasModuleClass() {
    RemoveCanvasPlayerLoopHooks();
    UI::SetCanvasMaterialServices(nullptr);
    UI::SetCanvasCameraServices(nullptr);
    UI::Canvas::CleanupClass();
}
}  // namespace

void RegisterUIClasses() {
    AddClassLifecycleCallbacks(UI::RectTransform::kClassID, &UI::RectTransform::RegisterClass,
                               &UI::RectTransform::InitializeClass, nullptr, nullptr);
    AddClassLifecycleCallbacks(UI::CanvasGroup::kClassID, &UI::CanvasGroup::RegisterClass,
                               &UI::CanvasGroup::InitializeClass, nullptr, nullptr);
    AddClassLifecycleCallbacks(UI::Canvas::kClassID, &UI::Canvas::RegisterClass, &InitializeCanvasModuleClass, nullptr,
                               &CleanupCanvasModuleClass);
    AddClassLifecycleCallbacks(UI::CanvasRenderer::kClassID, &UI::CanvasRenderer::RegisterClass,
                               &UI::CanvasRenderer::InitializeClass, nullptr, nullptr);
}

void RegisterUIModule() { AddModuleInitializer(RuntimeModuleEntry{&RegisterUIClasses, nullptr}); }

void InstallCanvasPlayerLoopHooks() {
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.CanvasFitToScreen = &UI::UpdateCanvasRectTransforms;
    callbacks.CanvasFollowCameras = &UI::UpdateCameraCanvasPlacement;
    callbacks.CanvasSendWillRender = &UI::SendWillRenderCanvases;
    callbacks.CanvasUpdateWorldSpace = &UI::SubmitWorldCanvases;
    callbacks.CanvasUpdateCameraSpace = &UI::SubmitCameraCanvases;
    callbacks.CanvasRenderOverlays = &UI::DrawOverlayCanvases;
}

void RemoveCanvasPlayerLoopHooks() {
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.CanvasFitToScreen = nullptr;
    callbacks.CanvasFollowCameras = nullptr;
    callbacks.CanvasSendWillRender = nullptr;
    callbacks.CanvasUpdateWorldSpace = nullptr;
    callbacks.CanvasUpdateCameraSpace = nullptr;
    callbacks.CanvasRenderOverlays = nullptr;
}
