#pragma once
// Screen-space GUI elements: textured rectangles and texts placed by their transform in viewport
// coordinates. `GUIElement` (class 133) is their abstract base; every element that is enabled on an
// active game object sits in one process-wide registry. Enabling and disabling only append a pending
// change; each draw brings the registry up to date first. `GUILayer` (class 92) is the component a
// camera carries to draw the registered elements after its scene and to say which element lies under
// a screen point. Main thread only.

#include <cstdint>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/SceneGraph/GameObject.h"

class GUIElement : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(GUIElement, 133)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~GUIElement() override;

    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element; cameraRect is the camera's pixel rectangle.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rectangle in pixels, y up, from the lower-left corner of the view.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // Half-open on the right and top edges; NaN anywhere misses.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);
};

// What the GUI layer needs of the camera on its game object: its pixel rectangle (x, y, width,
// height in window pixels) and its culling mask.
struct GUILayerCamera {
    Rectf pixelRect;
    uint32_t cullingMask = 0xFFFFFFFFu;
};

// The camera module's side: the camera of exactly class 20 on a game object (false when none), its
// screen-to-viewport conversion and the render manager's window rectangle (GUILayerCamera.cpp installs
// them). Without them a layer finds no camera (it draws and hits nothing) and the window is the screen.
struct GUIElementCameraServices {
    bool (*findCamera)(Morva::GameObject& gameObject, GUILayerCamera* out) = nullptr;
    bool (*screenToViewport)(Morva::GameObject& gameObject, const Vector2f& screenPoint, Vector2f* out) = nullptr;
    Rectf (*windowRect)() = nullptr;
};
void SetGUIElementCameraServices(const GUIElementCameraServices& services);
// The render manager's window rectangle (the screen until cameras provide it).
Rectf GetGUIElementWindowRect();

class GUILayer : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(GUILayer, 92)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~GUILayer() override;

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The camera's GUI-layer step: every registered element whose layer the camera accepts, in
    // ascending local Z. Nothing without a camera on the layer's game object.
    void RenderGUILayer();
    // The topmost element under a screen point for the layer's camera, or null.
    GUIElement* HitTest(const Vector2f& screenPoint);

    static void InitializeClass();
    static void CleanupClass();
};

// The drawing and hit testing behind the layer, for a given camera (the camera module may call these
// directly with its own camera's rectangle and mask).
void RenderGUIElements(const GUILayerCamera& camera);
// The screen point goes to viewport coordinates through the camera's pixel rectangle.
GUIElement* HitTestGUIElements(const GUILayerCamera& camera, const Vector2f& screenPoint);
GUIElement* HitTestGUIElementsAtViewport(const GUILayerCamera& camera, const Vector2f& viewportPoint);

// Registry inspection for tests: the registered IDs in ascending order and the pending count.
size_t GetRegisteredGUIElementCount();
bool IsGUIElementRegistered(int32_t instanceID);
size_t GetPendingGUIElementChangeCount();
// The first draw step alone: pending changes applied in order.
void ApplyPendingGUIElementChanges();
