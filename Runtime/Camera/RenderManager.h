#pragma once
// The render manager: the one registry of enabled cameras. Cameras that draw into render textures and
// cameras that draw to the screen are kept in two lists in depth order and rendered once per frame
// from the player loop (off-screen first). While a list renders, cameras added or removed wait in
// pending lists applied afterwards, so a script enabling or disabling a camera mid-frame never
// changes the list being walked. It also remembers the current camera and the window rectangle.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Math/Rect.h"

namespace Morva {
class Camera;
}
namespace Morva {
class MonoBehaviour;
}

// Something the render loop draws at a render queue (halos register at 3000).
class Renderable {
  public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable(int queue) = 0;
};

class RenderManager {
  public:
    RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    void AddCamera(Morva::Camera* camera);
    void RemoveCamera(Morva::Camera* camera);
    void RenderOffscreenCameras();
    void RenderCameras();

    // The camera being culled or rendered (Camera.current); null when there is none.
    Morva::Camera* GetCurrentCamera() const;
    int32_t GetCurrentCameraID() const { return m_CurrentCamera; }
    void SetCurrentCamera(Morva::Camera* camera);
    void SetCurrentCameraID(int32_t instanceID) { m_CurrentCamera = instanceID; }

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Every on-screen camera with an implicit aspect recomputes it.
    void SetWindowRect(const Rectf& rect);
    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& rect) { m_CurrentViewport = rect; }
    bool IsRendering() const { return m_InsideRenderOrCull; }

    void AddRenderable(int queue, Renderable* renderable);
    void RemoveRenderable(Renderable* renderable);
    const std::multimap<int, Renderable*>& GetRenderables() const { return m_Renderables; }

    // Script behaviours with "OnRenderObject" link and unlink themselves here.
    void AddOnRenderObject(Morva::MonoBehaviour* behaviour);
    void RemoveOnRenderObject(Morva::MonoBehaviour* behaviour);
    // Calls "OnRenderObject" of each listed behaviour once, over a copy of the list, skipping
    // behaviours that left the list (or were destroyed) during the walk.
    void InvokeOnRenderObjectCallbacks();

    const std::vector<int32_t>& GetOnscreenCameras() const { return m_Cameras; }
    const std::vector<int32_t>& GetOffscreenCameras() const { return m_OffScreenCameras; }
    int GetAllCamerasCount() const { return int(m_Cameras.size() + m_OffScreenCameras.size()); }
    // On-screen cameras, then the off-screen ones (null for entries that no longer resolve).
    void GetAllCameras(std::vector<Morva::Camera*>& out) const;
    const std::vector<int32_t>& GetPendingAdditions() const { return m_CamerasToAdd; }
    const std::vector<int32_t>& GetPendingRemovals() const { return m_CamerasToRemove; }

  private:
    void ApplyPendingCameraChanges();
    static void InsertByDepth(std::vector<int32_t>& list, Morva::Camera* camera);

    int32_t m_CurrentCamera = 0;
    std::vector<int32_t> m_Cameras;
    std::vector<int32_t> m_OffScreenCameras;
    std::vector<int32_t> m_CamerasToAdd;
    std::vector<int32_t> m_CamerasToRemove;
    bool m_InsideRenderOrCull = false;
    Rectf m_WindowRect{0, 0, 128, 128};
    RectInt m_CurrentViewport{0, 0, 128, 128};
    std::multimap<int, Renderable*> m_Renderables;
    std::vector<int32_t> m_OnRenderObjectCallbacks;
};

// The manager exists from engine start-up to shutdown (the graphics settings' class callbacks).
bool IsRenderManagerCreated();
RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
// The camera being rendered; none before the render manager exists.
Morva::Camera* GetCurrentRenderCamera();
void InitializeRenderManager();
void CleanupRenderManager();

// The camera from an instance ID, or null (destroyed, or not a camera).
Morva::Camera* FindCameraFromInstanceID(int32_t instanceID);

// Waits for particle jobs and runs the renderers' per-frame updates; the player loop and standalone
// renders call it before drawing.
void FinishParticlesAndUpdateRenderers();

// The window rectangle follows the shell's screen (its size changes with the view and orientation);
// nothing while the screen has no size.
void UpdateWindowRectFromScreen();

// The frame's camera rendering (off-screen cameras, then the screen cameras with the renderer
// scene's camera pass around each); the player loop's renderCameras seam.
void RenderAllCameras();

// Registers Camera and installs the player-loop seams, the graphics settings' class callbacks and the
// default-texture table; called by the graphics module's registration.
void RegisterCameraClasses();
