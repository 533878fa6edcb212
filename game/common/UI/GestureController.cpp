/*
 * Sums the movement of a drag into total and, when the drag ends, sends the target the message
 * named for its overall direction, followed by the end message.
 */
#include "game/common/UI/GestureController.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Common::UI {

// Without this reset the previous drag's movement would count towards the new direction.
void GestureController::OnDragStart() { total = MorvaEngine::Vector2{0.0f, 0.0f}; }

void GestureController::OnDrag(MorvaEngine::Vector2 delta) {
    total.x += delta.x;
    total.y += delta.y;
}

void GestureController::OnDragEnd() {
    // A drag that ends where it began has no direction; the angle then reads 90 degrees (a swipe right).
    const float angle = MorvaEngine::Vector2::Angle(MorvaEngine::Vector2{0.0f, 1.0f}, total);
    // The angle from straight up is unsigned, 0 to 180, so the sign of total.x tells left from
    // right. A total of (-30, 10) gives about 72 degrees and swipes left; exactly 45 still counts
    // as up.
    if (angle <= 45.0f) {
        ExecAction(actionSwipeUp);
    } else if (angle <= 135.0f) {
        ExecAction(total.x < 0.0f ? actionSwipeLeft : actionSwipeRight);
    } else {
        ExecAction(actionSwipeDown);
    }
    ExecAction(actionSwipeEnd);
}

void GestureController::ExecAction(System::String* action) {
    if (System::String::IsNullOrEmpty(action)) return;
    target->SendMessage(action);
}

}  // namespace Vantor::Common::UI

MORVA_BIND(Vantor::Common::UI::GestureController) {
    MORVA_FIELD(target);
    MORVA_FIELD(actionSwipeUp);
    MORVA_FIELD(actionSwipeDown);
    MORVA_FIELD(actionSwipeLeft);
    MORVA_FIELD(actionSwipeRight);
    MORVA_FIELD(actionSwipeEnd);
    MORVA_FIELD(total);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDragStart);
    MORVA_METHOD(OnDrag).Params("delta");
    MORVA_METHOD(OnDragEnd);
    MORVA_METHOD(ExecAction).Params("action");
}
