/*
 * Keeps the cameras in two depth-sorted lists, those with a target texture and those drawing to
 * the screen, and renders the first list before the second once per RenderAllCameras call. Lists
 * hold instance IDs rather than pointers, so each use looks the camera up again and copes with one
 * that is gone. While a list is being rendered, m_InsideRenderOrCull turns adds and removes into
 * pending ones, applied when that list is done. The free functions own the single manager, keep
 * its window rect in step with the screen and hook all this into the player;
 * InitializeRenderManager must run before GetRenderManager is used.
 */
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/BuildSettings.h"
#include "platform/ios/Screen.h"

namespace {
RenderManager* s_RenderManager = nullptr;

// Removes every occurrence and does nothing when the ID is missing, so callers need no check
// first.
void EraseID(std::vector<int32_t>& list, int32_t id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}
}  // namespace

Morva::Camera* FindCameraFromInstanceID(int32_t instanceID) {
    if (instanceID == 0) return nullptr;
    return dynamic_object_cast<Morva::Camera>(FindObjectFromInstanceID(instanceID));
}

RenderManager::RenderManager() = default;

Morva::Camera* RenderManager::GetCurrentCamera() const { return FindCameraFromInstanceID(m_CurrentCamera); }

void RenderManager::SetCurrentCamera(Morva::Camera* camera) {
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

// Puts the camera before the first one of greater depth, so equal depths keep the order they were
// added in: adding depth 1 to depths 0, 1, 5 gives index 2. IDs that no longer resolve are stepped
// over. The caller must have erased the ID already, or it would be listed twice.
void RenderManager::InsertByDepth(std::vector<int32_t>& list, Morva::Camera* camera) {
    const float depth = camera->GetDepth();
    auto position = list.begin();
    for (; position != list.end(); ++position) {
        Morva::Camera* other = FindCameraFromInstanceID(*position);
        if (other != nullptr && other->GetDepth() > depth) break;
    }
    list.insert(position, camera->GetInstanceID());
}

void RenderManager::AddCamera(Morva::Camera* camera) {
    if (camera == nullptr) return;
    const int32_t id = camera->GetInstanceID();
    if (m_InsideRenderOrCull) {
        // The latest request wins: an add cancels a pending removal, and RemoveCamera cancels a
        // pending add.
        EraseID(m_CamerasToRemove, id);
        if (std::find(m_CamerasToAdd.begin(), m_CamerasToAdd.end(), id) == m_CamerasToAdd.end())
            m_CamerasToAdd.push_back(id);
        return;
    }
    // Erasing from both lists first makes a repeated add a re-sort. Depth and target texture are
    // only read here, so a camera whose depth or target changed must be added again to take its
    // new place.
    EraseID(m_CamerasToAdd, id);
    EraseID(m_CamerasToRemove, id);
    EraseID(m_Cameras, id);
    EraseID(m_OffScreenCameras, id);
    InsertByDepth(camera->HasTargetTexture() ? m_OffScreenCameras : m_Cameras, camera);
}

void RenderManager::RemoveCamera(Morva::Camera* camera) {
    if (camera == nullptr) return;
    const int32_t id = camera->GetInstanceID();
    EraseID(m_CamerasToAdd, id);
    EraseID(m_CamerasToRemove, id);
    if (m_InsideRenderOrCull) {
        m_CamerasToRemove.push_back(id);
    } else {
        EraseID(m_Cameras, id);
        EraseID(m_OffScreenCameras, id);
    }
    // The current camera moves on at once, even when the removal itself is pending.
    if (m_CurrentCamera == id) {
        m_CurrentCamera = 0;
        // The first on-screen camera other than the one leaving (it may stay listed until the frame's
        // list is done).
        for (int32_t other : m_Cameras) {
            if (other != id && FindCameraFromInstanceID(other) != nullptr) {
                m_CurrentCamera = other;
                break;
            }
        }
    }
}

// Must run with m_InsideRenderOrCull cleared; otherwise AddCamera would put each addition straight
// back in the pending list. Swapping the pending lists into locals leaves the members empty, so
// AddCamera can edit them during the walk.
void RenderManager::ApplyPendingCameraChanges() {
    std::vector<int32_t> removals;
    removals.swap(m_CamerasToRemove);
    std::vector<int32_t> additions;
    additions.swap(m_CamerasToAdd);
    for (int32_t id : removals) {
        EraseID(m_Cameras, id);
        EraseID(m_OffScreenCameras, id);
        // RemoveCamera already moved on from this camera, but the render walk uses a copied list
        // and may have made it current again since.
        if (m_CurrentCamera == id) m_CurrentCamera = m_Cameras.empty() ? 0 : m_Cameras.front();
    }
    for (int32_t id : additions)
        if (Morva::Camera* camera = FindCameraFromInstanceID(id)) AddCamera(camera);
}

void RenderManager::RenderOffscreenCameras() {
    m_InsideRenderOrCull = true;
    const RectInt savedViewport = m_CurrentViewport;
    // The walk copies the list: a destroyed camera's destructor may still edit the live one.
    const std::vector<int32_t> cameras = m_OffScreenCameras;
    for (int32_t id : cameras) {
        Morva::Camera* camera = FindCameraFromInstanceID(id);
        m_CurrentCamera = camera != nullptr ? id : 0;
        if (camera == nullptr || !camera->GetEnabled()) continue;
        CullResults results;
        camera->Cull(results);
        // Culling may destroy or disable the camera, so the pointer from before Cull is not
        // reused.
        camera = FindCameraFromInstanceID(id);
        if (camera != nullptr && camera->GetEnabled()) camera->Render(results, kRenderFlagSetTargetAndViewport);
    }
    m_CurrentViewport = savedViewport;
    m_InsideRenderOrCull = false;
    // Runs before RenderCameras copies its list, so an on-screen camera added during this walk
    // still draws in the same frame.
    ApplyPendingCameraChanges();
}

void RenderManager::RenderCameras() {
    m_InsideRenderOrCull = true;
    RendererScene& scene = GetRendererScene();
    const std::vector<int32_t> cameras = m_Cameras;
    for (int32_t id : cameras) {
        // Paired with ApplyPendingRemovals below for every ID, which is why a missing or disabled
        // camera skips only the inner block instead of continuing the loop.
        scene.BeginCameraRendering();
        Morva::Camera* camera = FindCameraFromInstanceID(id);
        m_CurrentCamera = camera != nullptr ? id : 0;
        if (camera != nullptr && camera->GetEnabled()) {
            CullResults results;
            camera->Cull(results);
            camera = FindCameraFromInstanceID(id);
            if (camera != nullptr && camera->GetEnabled()) camera->Render(results, kRenderFlagSetTargetAndViewport);
        }
        scene.ApplyPendingRemovals();
    }
    m_InsideRenderOrCull = false;
    ApplyPendingCameraChanges();
}

void RenderManager::SetWindowRect(const Rectf& rect) {
    m_WindowRect = rect;
    for (int32_t id : m_Cameras)
        if (Morva::Camera* camera = FindCameraFromInstanceID(id))
            if (camera->IsImplicitAspect()) camera->ResetAspect();
}

void RenderManager::AddRenderable(int queue, Renderable* renderable) {
    // A multimap inserts after the existing entries of an equal key.
    m_Renderables.insert(std::make_pair(queue, renderable));
}

// Erases every entry of the renderable, whichever queues it was added under. Taking the iterator
// erase returns keeps the walk valid.
void RenderManager::RemoveRenderable(Renderable* renderable) {
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();) {
        if (it->second == renderable)
            it = m_Renderables.erase(it);
        else
            ++it;
    }
}

void RenderManager::AddOnRenderObject(Morva::MonoBehaviour* behaviour) {
    if (behaviour == nullptr) return;
    const int32_t id = behaviour->GetInstanceID();
    if (std::find(m_OnRenderObjectCallbacks.begin(), m_OnRenderObjectCallbacks.end(), id) ==
        m_OnRenderObjectCallbacks.end())
        m_OnRenderObjectCallbacks.push_back(id);
}

void RenderManager::RemoveOnRenderObject(Morva::MonoBehaviour* behaviour) {
    if (behaviour != nullptr) EraseID(m_OnRenderObjectCallbacks, behaviour->GetInstanceID());
}

void RenderManager::InvokeOnRenderObjectCallbacks() {
    // With a copy, callbacks may add or remove behaviours freely; one added during the walk is
    // first called on the next invocation.
    const std::vector<int32_t> callbacks = m_OnRenderObjectCallbacks;
    for (int32_t id : callbacks) {
        // Unlinked or destroyed during the walk: skipped.
        if (std::find(m_OnRenderObjectCallbacks.begin(), m_OnRenderObjectCallbacks.end(), id) ==
            m_OnRenderObjectCallbacks.end())
            continue;
        if (Morva::MonoBehaviour* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(FindObjectFromInstanceID(id)))
            behaviour->CallOnRenderObject();
    }
}

// On-screen cameras come first, each list in depth order. An ID that no longer resolves gives a
// null entry, so callers must test each pointer.
void RenderManager::GetAllCameras(std::vector<Morva::Camera*>& out) const {
    out.clear();
    for (int32_t id : m_Cameras) out.push_back(FindCameraFromInstanceID(id));
    for (int32_t id : m_OffScreenCameras) out.push_back(FindCameraFromInstanceID(id));
}

bool IsRenderManagerCreated() { return s_RenderManager != nullptr; }
RenderManager& GetRenderManager() { return *s_RenderManager; }
RenderManager* GetRenderManagerPtr() { return s_RenderManager; }

Morva::Camera* GetCurrentRenderCamera() {
    return s_RenderManager != nullptr ? s_RenderManager->GetCurrentCamera() : nullptr;
}

void InitializeRenderManager() {
    if (s_RenderManager == nullptr) s_RenderManager = new RenderManager();
}

void CleanupRenderManager() {
    delete s_RenderManager;
    // Cleared so that later lookups see no manager and InitializeRenderManager can create a new
    // one.
    s_RenderManager = nullptr;
}

void FinishParticlesAndUpdateRenderers() { GetPlayerSeams().finishParticlesAndUpdateRenderers(); }

void UpdateWindowRectFromScreen() {
    RenderManager* manager = GetRenderManagerPtr();
    const ios::ScreenManager& screen = ios::GetScreenManager();
    // A screen without a positive size leaves the last window rect in place.
    if (manager == nullptr || screen.GetWidth() <= 0 || screen.GetHeight() <= 0) return;
    const Rectf window(0, 0, float(screen.GetWidth()), float(screen.GetHeight()));
    // Setting only a changed rect avoids resetting the implicit aspects every frame: at a steady
    // 1136 by 640 nothing happens, while a turn to 640 by 1136 resets them.
    if (window != manager->GetWindowRect()) manager->SetWindowRect(window);
}

void RenderAllCameras() {
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr) return;
    UpdateWindowRectFromScreen();
    // Off-screen cameras go first so that on-screen ones can use their textures from this same
    // frame.
    manager->RenderOffscreenCameras();
    manager->RenderCameras();
}

namespace {
// Without a manager the behaviour is dropped, not remembered for later.
void RenderObjectListAdd(Morva::MonoBehaviour* behaviour) {
    if (RenderManager* manager = GetRenderManagerPtr()) manager->AddOnRenderObject(behaviour);
}
void RenderObjectListRemove(Morva::MonoBehaviour* behaviour) {
    if (RenderManager* manager = GetRenderManagerPtr()) manager->RemoveOnRenderObject(behaviour);
}
}  // namespace

void RegisterCameraClasses() {
    static bool s_Registered = false;
    // A second call would register the callbacks again, among them the built-in texture setup.
    if (s_Registered) return;
    s_Registered = true;
    AddClassLifecycleCallbacks(Morva::Camera::kClassID, &Morva::Camera::RegisterClass, &Morva::Camera::InitializeClass,
                               nullptr, nullptr);
    SetGraphicsSettingsClassCallbacks(&InitializeRenderManager, &CleanupRenderManager);
    GetPlayerSeams().renderCameras = &RenderAllCameras;
    InstallCameraRenderTextureHooks();
    // Static because its address is handed over and must stay valid after this function returns.
    static const RenderObjectCallbackHooks s_RenderObjectHooks = {&RenderObjectListAdd, &RenderObjectListRemove};
    SetRenderObjectCallbackHooks(&s_RenderObjectHooks);
    InstallImageFilterBehaviourHooks();
    // The built-in textures need the device.
    GetGlobalCallbacks()[kGraphicsInitialized].Register(&InitBuiltinTextures);
}
