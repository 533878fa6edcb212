#pragma once
// MorvaEngine.SendMouseEvents: once a frame (when the build asks for mouse events) the pointer and
// mouse button 0 become the "OnMouse..." messages of the game objects under the pointer, found
// through three independent channels: the cameras' GUI layers, 3D colliders and 2D colliders. Each
// channel keeps its hover target and its pressed target between frames. Nothing is allocated per
// frame once the number of cameras is stable.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"

namespace MorvaEngine {

class Camera;
class GameObject;
struct RaycastHit2D;

// What a channel found: the object that receives the messages and the camera it was seen through.
struct SendMouseEventsHitInfo {
    MORVA_VALUE_TYPE_NAMED("MorvaEngine", SendMouseEventsHitInfo, "SendMouseEvents/HitInfo")
  public:
    GameObject* target;
    Camera* camera;

    void SendMessage(System::String* name);
    // Same target and camera, a destroyed object counting as null.
    static bool Compare(SendMouseEventsHitInfo lhs, SendMouseEventsHitInfo rhs);
    // Both target and camera exist.
    static bool op_Implicit(SendMouseEventsHitInfo exists);
    explicit operator bool() const { return op_Implicit(*this); }
};

class SendMouseEvents : public System::Object {
    MORVA_CLASS("MorvaEngine", SendMouseEvents, System::Object)
  public:
    using HitInfo = SendMouseEventsHitInfo;

    static constexpr int32_t m_HitIndexGUI = 0;
    static constexpr int32_t m_HitIndexPhysics3D = 1;
    static constexpr int32_t m_HitIndexPhysics2D = 2;

    // The frame's entry point: mouseUsed non-zero when the immediate-mode GUI used the mouse (every
    // channel then sees nothing); skipRTCameras non-zero skips cameras that render into a texture.
    static void DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras);

  private:
    static void SendEvents(int32_t i, HitInfo hit);
};

void RegisterSendMouseEventsClasses();

}  // namespace MorvaEngine
