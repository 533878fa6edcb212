#pragma once
// Vantor.Common.UI.GestureController: turns one drag on a widget into a swipe up, down, left or right
// and tells a target object by message, then tells it the swipe ended.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}
namespace MorvaEngine {
class GameObject;
}

namespace Vantor::Common::UI {

class GestureController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", GestureController, MorvaEngine::MonoBehaviour)
  public:
    void Awake() {}
    void OnDragStart();
    void OnDrag(MorvaEngine::Vector2 delta);
    void OnDragEnd();
    // Sends the named message to the target; a null or empty name sends nothing.
    void ExecAction(System::String* action);

    managed::Ref<MorvaEngine::GameObject> target;
    System::String* actionSwipeUp = nullptr;
    System::String* actionSwipeDown = nullptr;
    System::String* actionSwipeLeft = nullptr;
    System::String* actionSwipeRight = nullptr;
    System::String* actionSwipeEnd = nullptr;
    MorvaEngine::Vector2 total{0.0f, 0.0f};
};

}  // namespace Vantor::Common::UI
