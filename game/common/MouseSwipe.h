#pragma once
// Vantor.Common.MouseSwipe: follows the primary pointer while it is held, in screen pixels or in world
// coordinates through a camera: the last frame's movement, the offset from the press, and after the
// release either a stop or a movement that decays each frame.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Camera;
}
namespace Pinwale {
template <class... A>
class Action;
}

namespace Vantor::Common {

enum class MouseSwipeState : int32_t { Default = 0, Dragging = 1 };
MORVA_ENUM("Vantor.Common", MouseSwipeState, Default, Dragging)
enum class MouseSwipeCameraMode : int32_t { Raw = 0, ScreenToWorldPoint = 1 };
MORVA_ENUM("Vantor.Common", MouseSwipeCameraMode, Raw, ScreenToWorldPoint)

class MouseSwipe : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", MouseSwipe, MorvaEngine::MonoBehaviour)
  public:
    using ReleaseAction = Pinwale::Action<MouseSwipe*>;
    // Per frame, not per second: the glide after a release fades the same on every device speed.
    static constexpr float kDecay = 0.94f;

    void Update();
    void StopMovementX() { MovementX = 0.0f; }
    void StopMovementY() { MovementY = 0.0f; }
    void StopMovements();

    managed::Ref<MorvaEngine::Camera> Camera;
    float MovementX = 0.0f;
    float MovementY = 0.0f;
    float DistanceXFromOrigin = 0.0f;
    float DistanceYFromOrigin = 0.0f;
    ReleaseAction* OnMouseUp = nullptr;
    MouseSwipeState State = MouseSwipeState::Default;
    MouseSwipeCameraMode CameraSwipeMode = MouseSwipeCameraMode::ScreenToWorldPoint;
    bool IsMouseDown = false;
    bool IsMoving = false;
    bool HasBeenMoved = false;
    bool UseSmooth = false;
    MorvaEngine::Vector3 mousePosition{0.0f, 0.0f, 0.0f};
    MorvaEngine::Vector3 mousePositionOrigin{0.0f, 0.0f, 0.0f};

  private:
    MorvaEngine::Vector3 PointerPosition();
};

}  // namespace Vantor::Common
