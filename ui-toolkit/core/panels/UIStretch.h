#pragma once
// UIStretch: resizes its sprite (padding in its atlas's pixels), widget, panel or transform to a container rectangle (a
// widget, a panel, the widgets of another object, or a camera's view), per axis or keeping an aspect ratio, less a
// border padding. By default it sizes once and switches itself off; a change of screen size runs it again.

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
class UIPanel;
class UIRoot;
class UISprite;
class UIWidget;

// UIStretch/Style.
enum class UIStretchStyle : int32_t {
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Both = 3,
    BasedOnHeight = 4,
    FillKeepingRatio = 5,
    FitInternalKeepingRatio = 6
};
MORVA_ENUM_NAMED("", UIStretchStyle, "UIStretch/Style", None, Horizontal, Vertical, Both, BasedOnHeight,
                 FillKeepingRatio, FitInternalKeepingRatio)

class UIStretch : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIStretch, MorvaEngine::MonoBehaviour)
  public:
    using Style = UIStretchStyle;

    void Awake();
    void OnDestroy();
    void Start();
    void Update();

    // Found by the object's layer when missing.
    managed::Ref<MorvaEngine::Camera> uiCamera;
    managed::Ref<MorvaEngine::GameObject> container;
    Style style = Style::None;
    // Switch off after sizing (while playing).
    bool runOnlyOnce = true;
    // Fractions of the container's width and height.
    MorvaEngine::Vector2 relativeSize{1.0f, 1.0f};
    // The content's natural size, for the ratio-keeping styles.
    MorvaEngine::Vector2 initialSize{1.0f, 1.0f};
    // Taken off the resulting width and height.
    MorvaEngine::Vector2 borderPadding{0.0f, 0.0f};

  private:
    void ScreenSizeChanged();

    // The older way of naming the container; moved into container at start.
    managed::Ref<UIWidget> widgetContainer;
    managed::Ref<MorvaEngine::Transform> mTrans;
    managed::Ref<UIWidget> mWidget;
    managed::Ref<UISprite> mSprite;
    managed::Ref<UIPanel> mPanel;
    managed::Ref<UIRoot> mRoot;
    managed::Ref<MorvaEngine::Animation> mAnim;
    MorvaEngine::Rect mRect{0.0f, 0.0f, 0.0f, 0.0f};
    bool mStarted = false;
};
