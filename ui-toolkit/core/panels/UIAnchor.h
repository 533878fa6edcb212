#pragma once
// UIAnchor: moves its object to a side or corner of a container rectangle (a widget, a panel, the
// widgets of another object, or a camera's view), with pixel and relative offsets. By default it
// places the object once and switches itself off; a change of screen size runs it again.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Animation;
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine
class UIRoot;
class UIWidget;

// UIAnchor/Side.
enum class UIAnchorSide : int32_t {
    BottomLeft = 0,
    Left = 1,
    TopLeft = 2,
    Top = 3,
    TopRight = 4,
    Right = 5,
    BottomRight = 6,
    Bottom = 7,
    Center = 8
};
MORVA_ENUM_NAMED("", UIAnchorSide, "UIAnchor/Side", BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight,
                 Bottom, Center)

class UIAnchor : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIAnchor, MorvaEngine::MonoBehaviour)
  public:
    using Side = UIAnchorSide;

    void Awake();
    void OnDestroy();
    void Start();
    void Update();

    // Found by the object's layer when missing.
    managed::Ref<MorvaEngine::Camera> uiCamera;
    managed::Ref<MorvaEngine::GameObject> container;
    Side side = Side::Center;
    // Switch off after positioning (while playing).
    bool runOnlyOnce = true;
    // In fractions of the container's width and height.
    MorvaEngine::Vector2 relativeOffset{0.0f, 0.0f};
    // In container units (pixels for a camera).
    MorvaEngine::Vector2 pixelOffset{0.0f, 0.0f};

  private:
    void ScreenSizeChanged();

    // The older way of naming the container; moved into container at start.
    managed::Ref<UIWidget> widgetContainer;
    managed::Ref<MorvaEngine::Transform> mTrans;
    managed::Ref<MorvaEngine::Animation> mAnim;
    MorvaEngine::Rect mRect{0.0f, 0.0f, 0.0f, 0.0f};
    managed::Ref<UIRoot> mRoot;
    bool mStarted = false;
};
