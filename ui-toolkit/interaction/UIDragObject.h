/*
 * Holds the settings and gesture state of four drag components, with private fields carrying state
 * from one event or frame to the next. UIDragObject and UIDraggableCamera share one drag effect
 * enum, while UIDragResize works on a widget's integer size instead. UIDragCamera stores nothing
 * but the UIDraggableCamera it feeds, so several colliders can drive one camera.
 */
#pragma once
// Touch drags turned into movement: UIDragObject drags a transform across the UI plane with momentum,
// wheel scrolling and an optional panel restriction (spring back or hard stop); UIDragResize resizes a
// widget from a handle keeping one pivot fixed; UIDraggableCamera moves a camera by drags and the wheel,
// keeping a set of widgets in view, and UIDragCamera hands its collider's events to it. All steps use
// unscaled time, so they keep working while the game is paused.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/widgets/WidgetEnums.h"

namespace MorvaEngine {
// Forward declarations are enough because these types appear here only as targets of managed::Ref;
// code that uses their members must include their own headers.
class Camera;
class Transform;
}  // namespace MorvaEngine
class UIPanel;
class UIRect;
class UIRoot;
class UIWidget;

// UIDragObject/DragEffect.
enum class UIDragObjectDragEffect : int32_t { None = 0, Momentum = 1, MomentumAndSpring = 2 };
// The enum stands outside the class so that UIDraggableCamera can alias it too, while the
// registered name keeps it nested in UIDragObject. Any value kept as a number depends on the 0, 1,
// 2 numbering.
MORVA_ENUM_NAMED("", UIDragObjectDragEffect, "UIDragObject/DragEffect", None, Momentum, MomentumAndSpring)

class UIDragObject : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIDragObject, MorvaEngine::MonoBehaviour)
  public:
    using DragEffect = UIDragObjectDragEffect;
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;

    // dragMovement is another name for the protected scale, read and written with no checks; it
    // starts at (1, 1, 0), leaving z at zero.
    Vector3 get_dragMovement() const { return scale; }
    void set_dragMovement(Vector3 value) { scale = value; }

    void OnEnable();
    void OnDisable();
    void FindPanel();
    void UpdateBounds();
    void OnPress(bool pressed);
    void OnDrag(Vector2 delta);
    void Move(Vector3 worldDelta);
    void LateUpdate();
    void CancelMovement();
    void CancelSpring();
    void OnScroll(float delta);

    managed::Ref<MorvaEngine::Transform> target;
    managed::Ref<UIPanel> panelRegion;
    Vector3 scrollMomentum{0.0f, 0.0f, 0.0f};
    bool restrictWithinPanel = false;
    managed::Ref<UIRect> contentRect;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    float momentumAmount = 35.0f;

  protected:
    Vector3 scale{1.0f, 1.0f, 0.0f};

  private:
    float scrollWheelFactor = 0.0f;
    MorvaEngine::Plane mPlane{};
    Vector3 mTargetPos{0.0f, 0.0f, 0.0f};
    Vector3 mLastPos{0.0f, 0.0f, 0.0f};
    Vector3 mMomentum{0.0f, 0.0f, 0.0f};
    Vector3 mScroll{0.0f, 0.0f, 0.0f};
    MorvaEngine::Bounds mBounds{};
    int32_t mTouchID = 0;
    bool mStarted = false;
    bool mPressed = false;
};

class UIDragResize : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIDragResize, MorvaEngine::MonoBehaviour)
  public:
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;

    // One resize is spread over these separate calls, so what they share must live in the private
    // fields rather than in locals.
    void OnDragStart();
    void OnDrag(Vector2 delta);
    void OnDragEnd();

    managed::Ref<UIWidget> target;
    UIWidgetPivot pivot = UIWidgetPivot::BottomRight;
    // Sizes are whole numbers, so the limits are integers too; the defaults run from 100 to 100000
    // on both axes.
    int32_t minWidth = 100;
    int32_t minHeight = 100;
    int32_t maxWidth = 100000;
    int32_t maxHeight = 100000;

  private:
    MorvaEngine::Plane mPlane{};
    Vector3 mRayPos{0.0f, 0.0f, 0.0f};
    Vector3 mLocalPos{0.0f, 0.0f, 0.0f};
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mDragging = false;
};

class UIDraggableCamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIDraggableCamera, MorvaEngine::MonoBehaviour)
  public:
    using DragEffect = UIDragObjectDragEffect;
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;

    // Reads and writes the live mMomentum, so assigning (0, 0) wipes whatever had been stored.
    Vector2 get_currentMomentum() const { return mMomentum; }
    void set_currentMomentum(Vector2 value) { mMomentum = value; }

    void Start();
    Vector3 CalculateConstrainOffset();
    bool ConstrainToBounds(bool immediate);
    void Press(bool isPressed);
    void Drag(Vector2 delta);
    void Scroll(float delta);
    void Update();

    managed::Ref<MorvaEngine::Transform> rootForBounds;
    Vector2 scale{1.0f, 1.0f};
    float scrollWheelFactor = 0.0f;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool smoothDragStart = true;
    float momentumAmount = 35.0f;

  private:
    void StopSpring();

    managed::Ref<MorvaEngine::Camera> mCam;
    managed::Ref<MorvaEngine::Transform> mTrans;
    bool mPressed = false;
    Vector2 mMomentum{0.0f, 0.0f};
    MorvaEngine::Bounds mBounds{};
    float mScroll = 0.0f;
    managed::Ref<UIRoot> mRoot;
    bool mDragStarted = false;
};

class UIDragCamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIDragCamera, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    // The three handlers take the same argument types as Press, Drag and Scroll of
    // UIDraggableCamera, so events can pass across without conversion.
    void OnPress(bool isPressed);
    void OnDrag(MorvaEngine::Vector2 delta);
    void OnScroll(float delta);

    managed::Ref<UIDraggableCamera> draggableCamera;
};
