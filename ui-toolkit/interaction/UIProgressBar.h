#pragma once
// Bars that show and edit a value between 0 and 1. UIProgressBar fills a foreground widget over its
// background along one of four directions (draw region, or the fill amount of a Filled sprite), places
// an optional thumb, steps the value when asked and fades its parts (switching their colliders) with
// one alpha. UISlider drags it by the background and the thumb and steps it with the arrow keys;
// UIScrollBar turns the foreground into a bar of adjustable size that slides along the track. Older
// screen data is upgraded once by Upgrade.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine
class EventDelegate;
class UIWidget;

// UIProgressBar/FillDirection.
enum class UIProgressBarFillDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
MORVA_ENUM_NAMED("", UIProgressBarFillDirection, "UIProgressBar/FillDirection", LeftToRight, RightToLeft, BottomToTop,
                 TopToBottom)
// UIProgressBar/OnDragFinished: a drag on the bar was released.
class UIProgressBarOnDragFinished : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", UIProgressBarOnDragFinished, "UIProgressBar/OnDragFinished", System::MulticastDelegate)
};
// UISlider/Direction and UIScrollBar/Direction: settings of older screen data.
enum class UISliderDirection : int32_t { Horizontal = 0, Vertical = 1, Upgraded = 2 };
MORVA_ENUM_NAMED("", UISliderDirection, "UISlider/Direction", Horizontal, Vertical, Upgraded)
enum class UIScrollBarDirection : int32_t { Horizontal = 0, Vertical = 1, Upgraded = 2 };
MORVA_ENUM_NAMED("", UIScrollBarDirection, "UIScrollBar/Direction", Horizontal, Vertical, Upgraded)

class UIProgressBar : public UIWidgetContainer {
    MORVA_CLASS("", UIProgressBar, UIWidgetContainer)
  public:
    using FillDirection = UIProgressBarFillDirection;
    using OnDragFinished = UIProgressBarOnDragFinished;
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;

    // The bar whose change callbacks are running.
    static managed::StaticRoot<UIProgressBar> current;

    UIProgressBar();

    MorvaEngine::Transform* get_cachedTransform();
    MorvaEngine::Camera* get_cachedCamera();
    UIWidget* get_foregroundWidget() const { return mFG.Get(); }
    void set_foregroundWidget(UIWidget* value);
    UIWidget* get_backgroundWidget() const { return mBG.Get(); }
    void set_backgroundWidget(UIWidget* value);
    FillDirection get_fillDirection() const { return mFill; }
    void set_fillDirection(FillDirection value);
    // The stepped value.
    float get_value() const { return Stepped(mValue); }
    void set_value(float value);
    float get_alpha();
    void set_alpha(float value);
    bool get_isHorizontal() const { return mFill == FillDirection::LeftToRight || mFill == FillDirection::RightToLeft; }
    bool get_isInverted() const { return mFill == FillDirection::RightToLeft || mFill == FillDirection::TopToBottom; }
    // The raw, unstepped value.
    float get_rawValue() const { return mValue; }

    void Start();
    void Update();
    void OnValidate();
    virtual void ForceUpdate();

    OnDragFinished* onDragFinished = nullptr;
    managed::Ref<MorvaEngine::Transform> thumb;
    int32_t numberOfSteps = 0;
    managed::List<EventDelegate*>* onChange = nullptr;

  protected:
    virtual void Upgrade() {}
    virtual void OnStart() {}
    virtual float LocalToValue(Vector2 localPos);
    float ScreenToValue(Vector2 screenPos);
    void SetThumbPosition(Vector3 worldPos);
    // Runs onChange with current set, unless another bar's callbacks are running.
    void RaiseChange();
    float Stepped(float v) const;

    managed::Ref<UIWidget> mBG;
    managed::Ref<UIWidget> mFG;
    float mValue = 1.0f;
    FillDirection mFill = FillDirection::LeftToRight;
    managed::Ref<MorvaEngine::Transform> mTrans;
    bool mIsDirty = false;
    managed::Ref<MorvaEngine::Camera> mCam;
    float mOffset = 0.0f;
};

class UISlider : public UIProgressBar {
    MORVA_CLASS("", UISlider, UIProgressBar)
  public:
    using Direction = UISliderDirection;
    float get_sliderValue() const { return get_value(); }
    void set_sliderValue(float value) { set_value(value); }
    bool get_inverted() const { return get_isInverted(); }
    void set_inverted(bool) {}

    void OnPressBackground(MorvaEngine::GameObject* go, bool isPressed);
    void OnDragBackground(MorvaEngine::GameObject* go, Vector2 delta);
    void OnPressForeground(MorvaEngine::GameObject* go, bool isPressed);
    void OnDragForeground(MorvaEngine::GameObject* go, Vector2 delta);
    void OnKey(MorvaEngine::KeyCode key);

  protected:
    void Upgrade() override;
    void OnStart() override;
    // Adds the thumb handlers to the object's listener.
    void ListenToForeground(MorvaEngine::GameObject* go);

    managed::Ref<MorvaEngine::Transform> foreground;
    float rawValue = 1.0f;
    Direction direction = Direction::Upgraded;
    bool mInverted = false;
};

class UIScrollBar : public UISlider {
    MORVA_CLASS("", UIScrollBar, UISlider)
  public:
    using Direction = UIScrollBarDirection;
    float get_scrollValue() const { return get_value(); }
    void set_scrollValue(float value) { set_value(value); }
    float get_barSize() const { return mSize; }
    void set_barSize(float value);
    void ForceUpdate() override;

  protected:
    void Upgrade() override;
    void OnStart() override;
    float LocalToValue(Vector2 localPos) override;

    float mSize = 1.0f;
    float mScroll = 0.0f;
    Direction mDir = Direction::Upgraded;
};
