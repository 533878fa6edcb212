/*
 * Turns the primary button and pointer position into per-frame movement. Each Update reads the
 * position once, then handles press, release and either dragging or decay, in that order. A press
 * resets the reference points, and a release reports through OnMouseUp before the glide continues.
 */
#include "game/common/MouseSwipe.h"

#include "framework/core/lang/Callables.h"
#include "platform/managed/Binding.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/rendering/Camera.h"

namespace Vantor::Common {

MorvaEngine::Vector3 MouseSwipe::PointerPosition() {
    const MorvaEngine::Vector3 screen = MorvaEngine::Input::get_mousePosition();
    // Raw mode returns before Camera is used; the other mode needs Camera to be set.
    if (CameraSwipeMode == MouseSwipeCameraMode::Raw) return screen;
    return Camera->ScreenToWorldPoint(screen);
}

void MouseSwipe::Update() {
    const MorvaEngine::Vector3 position = PointerPosition();
    if (MorvaEngine::Input::GetMouseButtonDown(0)) {
        // Origin and last position start equal, so the frame of the press yields zero movement.
        mousePositionOrigin = position;
        mousePosition = position;
        IsMouseDown = true;
        HasBeenMoved = false;
        State = MouseSwipeState::Dragging;
    }
    if (MorvaEngine::Input::GetMouseButtonUp(0)) {
        IsMouseDown = false;
        State = MouseSwipeState::Default;
        // With UseSmooth the last drag movement survives and already decays in this frame: 10
        // becomes 9.4, then 8.836.
        if (!UseSmooth) {
            MovementX = 0.0f;
            MovementY = 0.0f;
        }
        DistanceXFromOrigin = mousePosition.x - mousePositionOrigin.x;
        DistanceYFromOrigin = mousePosition.y - mousePositionOrigin.y;
        // The distances are final here, and movement changed by the callback is what the decay
        // below works on.
        if (OnMouseUp != nullptr) OnMouseUp->Invoke(this);
    }
    if (IsMouseDown) {
        // Pressed at x 100, then 130 and 150: the movements are 30 and 20, the distances 0 and 30.
        MovementX = position.x - mousePosition.x;
        MovementY = position.y - mousePosition.y;
        // The distances trail by a frame: they measure up to where the pointer was last frame.
        DistanceXFromOrigin = mousePosition.x - mousePositionOrigin.x;
        DistanceYFromOrigin = mousePosition.y - mousePositionOrigin.y;
        mousePosition = position;
        // Stays true until the next press, so the release callback can tell a drag from a tap.
        if (MovementX != 0.0f || MovementY != 0.0f) HasBeenMoved = true;
        IsMoving = MovementX != 0.0f || MovementY != 0.0f;
        return;
    }
    MovementX *= kDecay;
    MovementY *= kDecay;
    IsMoving = MovementX != 0.0f || MovementY != 0.0f;
}

void MouseSwipe::StopMovements() {
    MovementX = 0.0f;
    MovementY = 0.0f;
    IsMoving = false;
}

}  // namespace Vantor::Common

MORVA_BIND(Vantor::Common::MouseSwipe) {
    MORVA_FIELD(Camera);
    MORVA_FIELD(MovementX);
    MORVA_FIELD(MovementY);
    MORVA_FIELD(DistanceXFromOrigin);
    MORVA_FIELD(DistanceYFromOrigin);
    MORVA_FIELD(OnMouseUp);
    MORVA_FIELD(State);
    MORVA_FIELD(CameraSwipeMode);
    MORVA_FIELD(IsMouseDown);
    MORVA_FIELD(IsMoving);
    MORVA_FIELD(HasBeenMoved);
    MORVA_FIELD(UseSmooth);
    MORVA_FIELD(mousePosition);
    MORVA_FIELD(mousePositionOrigin);
    MORVA_METHOD(Update);
    MORVA_METHOD(StopMovementX);
    MORVA_METHOD(StopMovementY);
    MORVA_METHOD(StopMovements);
}
