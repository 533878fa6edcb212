#pragma once
// MorvaEngine.EventSystems.PhysicsRaycaster and Physics2DRaycaster: raycasters for scene objects.
// They cast the pointer's ray through the camera of their game object (else the main camera) into
// the 3D or 2D physics scene and append one result per collider hit.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

namespace MorvaEngine {
class Camera;
}
namespace managed {
class Image;
}

namespace MorvaEngine::EventSystems {

class PhysicsRaycaster : public BaseRaycaster {
    MORVA_CLASS("MorvaEngine.EventSystems", PhysicsRaycaster, BaseRaycaster)
  public:
    static constexpr int32_t kNoEventMaskSet = -1;

    // The camera of this game object, else the main camera.
    MorvaEngine::Camera* get_eventCamera() override;
    // The event camera's depth as an integer; 0xFFFFFF without a camera.
    virtual int32_t get_depth();
    // The camera's culling mask restricted to the event mask; every layer without a camera.
    int32_t get_finalEventMask();
    LayerMask get_eventMask() const { return m_EventMask; }
    void set_eventMask(LayerMask value) { m_EventMask = value; }

    void Raycast(PointerEventData* eventData, managed::List<RaycastResult>* resultAppendList) override;

    MorvaEngine::Camera* m_EventCamera = nullptr;
    LayerMask m_EventMask{kNoEventMaskSet};
};

class Physics2DRaycaster : public PhysicsRaycaster {
    MORVA_CLASS("MorvaEngine.EventSystems", Physics2DRaycaster, PhysicsRaycaster)
  public:
    void Raycast(PointerEventData* eventData, managed::List<RaycastResult>* resultAppendList) override;
};

// Registered with the UI library's classes, after BaseRaycaster.
void RegisterPhysicsRaycasterClasses(managed::Image* image);

}  // namespace MorvaEngine::EventSystems
