#pragma once
// Button behaviour for widgets. UIButtonColor keeps a four-state machine (normal, hover, pressed,
// disabled) fed by the UI camera's named events and tweens the target's colour to the state's colour;
// it initialises lazily from the target's widget, material or light and stays inert without one.
// UIButton adds a sprite per state, an enabled rule read from the object's collider and click callbacks
// guarded so that a click raised from another button's callbacks is ignored. UIImageButton only swaps
// the sprite name of a UISprite per state.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Sprite;
}  // namespace MorvaEngine
class EventDelegate;
class UISprite;
class UI2DSprite;
class UIWidget;

// The empty base of the components that arrange or own widgets.
class UIWidgetContainer : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIWidgetContainer, MorvaEngine::MonoBehaviour)
};

// UIButtonColor/State.
enum class UIButtonColorState : int32_t { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
MORVA_ENUM_NAMED("", UIButtonColorState, "UIButtonColor/State", Normal, Hover, Pressed, Disabled)

class UIButtonColor : public UIWidgetContainer {
    MORVA_CLASS("", UIButtonColor, UIWidgetContainer)
  public:
    using State = UIButtonColorState;
    using Color = MorvaEngine::Color;

    State get_state() const { return mState; }
    void set_state(State value) { SetState(value, false); }
    Color get_defaultColor();
    void set_defaultColor(Color value);
    void ResetDefaultColor() { set_defaultColor(mStartingColor); }
    bool get_isInitialised() const { return mInitDone; }

    virtual bool get_isEnabled();
    virtual void set_isEnabled(bool value);
    virtual void OnInit();
    virtual void OnEnable();
    virtual void OnDisable();
    virtual void OnHover(bool isOver);
    virtual void OnPress(bool isPressed);
    virtual void OnDragOver();
    virtual void OnDragOut();
    virtual void OnSelect(bool isSelected);
    virtual void SetState(State state, bool instant);
    void UpdateColor(bool instant);
    void Start();

    managed::Ref<MorvaEngine::GameObject> tweenTarget;
    Color hover{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    Color pressed{183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    float duration = 0.2f;

  protected:
    Color mStartingColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color mDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool mInitDone = false;
    managed::Ref<UIWidget> mWidget;
    State mState = State::Normal;
};

class UIButton : public UIButtonColor {
    MORVA_CLASS("", UIButton, UIButtonColor)
  public:
    // The button whose click callbacks are running.
    static managed::StaticRoot<UIButton> current;

    UIButton();

    bool get_isEnabled() override;
    void set_isEnabled(bool value) override;
    System::String* get_normalSprite();
    void set_normalSprite(System::String* value);
    MorvaEngine::Sprite* get_normalSprite2D();
    void set_normalSprite2D(MorvaEngine::Sprite* value);

    void OnInit() override;
    void OnEnable() override;
    void OnDragOver() override;
    void OnDragOut() override;
    void SetState(State state, bool immediate) override;
    virtual void OnClick();

    bool dragHighlight = false;
    System::String* hoverSprite = nullptr;
    System::String* pressedSprite = nullptr;
    System::String* disabledSprite = nullptr;
    managed::Ref<MorvaEngine::Sprite> hoverSprite2D;
    managed::Ref<MorvaEngine::Sprite> pressedSprite2D;
    managed::Ref<MorvaEngine::Sprite> disabledSprite2D;
    bool pixelSnap = false;
    managed::List<EventDelegate*>* onClick = nullptr;

  private:
    void SetSprite(System::String* sp);
    void SetSprite(MorvaEngine::Sprite* sp);

    managed::Ref<UISprite> mSprite;
    managed::Ref<UI2DSprite> mSprite2D;
    System::String* mNormalSprite = nullptr;
    managed::Ref<MorvaEngine::Sprite> mNormalSprite2D;
};

class UIImageButton : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIImageButton, MorvaEngine::MonoBehaviour)
  public:
    bool get_isEnabled();
    void set_isEnabled(bool value);
    void OnEnable();
    void OnValidate();
    void UpdateImage();
    void OnHover(bool isOver);
    void OnPress(bool pressed);

    managed::Ref<UISprite> target;
    System::String* normalSprite = nullptr;
    System::String* hoverSprite = nullptr;
    System::String* pressedSprite = nullptr;
    System::String* disabledSprite = nullptr;
    bool pixelSnap = true;

  private:
    void SetSprite(System::String* sprite);
};
