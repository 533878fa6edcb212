#include "ui-toolkit/interaction/UIButton.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Sprite.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenColor.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

managed::StaticRoot<UIButton> UIButton::current{managed::StaticImage::Game};

namespace {
using ButtonGO = MorvaEngine::GameObject;

bool SameButtonObject(ButtonGO* a, ButtonGO* b) { return managed::IsAlive(a) && a == b; }

UICamera::MouseOrTouch* ButtonTouch() { return UICamera::currentTouch.Get(); }
}  // namespace

// --- UIButtonColor ---

UIButtonColor::Color UIButtonColor::get_defaultColor() {
    if (!mInitDone) OnInit();
    return mDefaultColor;
}

void UIButtonColor::set_defaultColor(Color value) {
    if (!mInitDone) OnInit();
    mDefaultColor = value;
    State st = mState;
    mState = State::Disabled;
    SetState(st, false);
}

bool UIButtonColor::get_isEnabled() { return get_enabled(); }
void UIButtonColor::set_isEnabled(bool value) { set_enabled(value); }

void UIButtonColor::OnInit() {
    mInitDone = true;
    if (!tweenTarget) tweenTarget = get_gameObject();
    mWidget = tweenTarget->GetComponent<UIWidget>();
    if (mWidget) {
        mDefaultColor = mWidget->get_color();
    } else {
        auto* ren = tweenTarget->GetComponent<MorvaEngine::Renderer>();
        if (managed::IsAlive(ren)) {
            mDefaultColor = MorvaEngine::Application::get_isPlaying() ? ren->get_material()->get_color()
                                                                      : ren->get_sharedMaterial()->get_color();
        } else {
            auto* lt = tweenTarget->GetComponent<MorvaEngine::Light>();
            if (managed::IsAlive(lt)) {
                mDefaultColor = lt->get_color();
            } else {
                tweenTarget = nullptr;
                mInitDone = false;
                return;
            }
        }
    }
    mStartingColor = mDefaultColor;
}

void UIButtonColor::Start() {
    if (!mInitDone) OnInit();
    if (!get_isEnabled()) SetState(State::Disabled, true);
}

void UIButtonColor::OnEnable() {
    if (mInitDone) OnHover(UICamera::IsHighlighted(get_gameObject()));
    UICamera::MouseOrTouch* touch = ButtonTouch();
    if (touch != nullptr) {
        if (SameButtonObject(touch->pressed.Get(), get_gameObject()))
            OnPress(true);
        else if (SameButtonObject(touch->current.Get(), get_gameObject()))
            OnHover(true);
    }
}

void UIButtonColor::OnDisable() {
    if (mInitDone && tweenTarget) {
        SetState(State::Normal, true);
        auto* tc = tweenTarget->GetComponent<TweenColor>();
        if (managed::IsAlive(tc)) {
            tc->set_value(mDefaultColor);
            tc->set_enabled(false);
        }
    }
}

void UIButtonColor::OnHover(bool isOver) {
    if (!get_isEnabled()) return;
    if (!mInitDone) OnInit();
    if (tweenTarget) SetState(isOver ? State::Hover : State::Normal, false);
}

void UIButtonColor::OnPress(bool isPressed) {
    if (!get_isEnabled()) return;
    UICamera::MouseOrTouch* touch = ButtonTouch();
    if (touch == nullptr) return;
    if (!mInitDone) OnInit();
    if (!tweenTarget) return;
    if (isPressed) {
        SetState(State::Pressed, false);
    } else if (SameButtonObject(touch->current.Get(), get_gameObject())) {
        if (UICamera::currentScheme == UICamera::ControlScheme::Controller) {
            SetState(State::Hover, false);
        } else if (UICamera::currentScheme == UICamera::ControlScheme::Mouse &&
                   SameButtonObject(UICamera::hoveredObject.Get(), get_gameObject())) {
            SetState(State::Hover, false);
        } else {
            SetState(State::Normal, false);
        }
    } else {
        SetState(State::Normal, false);
    }
}

void UIButtonColor::OnDragOver() {
    if (!get_isEnabled()) return;
    if (!mInitDone) OnInit();
    if (tweenTarget) SetState(State::Pressed, false);
}

void UIButtonColor::OnDragOut() {
    if (!get_isEnabled()) return;
    if (!mInitDone) OnInit();
    if (tweenTarget) SetState(State::Normal, false);
}

void UIButtonColor::OnSelect(bool isSelected) {
    if (!get_isEnabled() || !tweenTarget) return;
    if (UICamera::currentScheme == UICamera::ControlScheme::Controller)
        OnHover(isSelected);
    else if (!isSelected && UICamera::get_touchCount() < 2)
        OnHover(false);
}

void UIButtonColor::SetState(State state, bool instant) {
    if (!mInitDone) {
        mInitDone = true;
        OnInit();
    }
    if (mState == state) return;
    mState = state;
    UpdateColor(instant);
}

void UIButtonColor::UpdateColor(bool instant) {
    if (!tweenTarget) return;
    Color c = mDefaultColor;
    switch (mState) {
        case State::Hover:
            c = hover;
            break;
        case State::Pressed:
            c = pressed;
            break;
        case State::Disabled:
            c = disabledColor;
            break;
        default:
            break;
    }
    TweenColor* tc = TweenColor::Begin(tweenTarget.Get(), duration, c);
    if (tc != nullptr && instant) {
        tc->set_value(tc->to);
        tc->set_enabled(false);
    }
}

// --- UIButton ---

UIButton::UIButton() : onClick(managed::New<managed::List<EventDelegate*>>()) {}

bool UIButton::get_isEnabled() {
    if (!get_enabled()) return false;
    auto* col = get_gameObject()->GetComponent<MorvaEngine::Collider>();
    if (managed::IsAlive(col) && col->get_enabled()) return true;
    auto* col2 = get_gameObject()->GetComponent<MorvaEngine::Collider2D>();
    return managed::IsAlive(col2) && col2->get_enabled();
}

void UIButton::set_isEnabled(bool value) {
    if (get_isEnabled() == value) return;
    auto* col = get_gameObject()->GetComponent<MorvaEngine::Collider>();
    if (managed::IsAlive(col)) {
        col->set_enabled(value);
        SetState(value ? State::Normal : State::Disabled, false);
        return;
    }
    auto* col2 = get_gameObject()->GetComponent<MorvaEngine::Collider2D>();
    if (managed::IsAlive(col2)) {
        col2->set_enabled(value);
        SetState(value ? State::Normal : State::Disabled, false);
        return;
    }
    set_enabled(value);
}

System::String* UIButton::get_normalSprite() {
    if (!mInitDone) OnInit();
    return mNormalSprite;
}

void UIButton::set_normalSprite(System::String* value) {
    if (!mInitDone) OnInit();
    if (mSprite && !System::String::IsNullOrEmpty(mNormalSprite) &&
        System::String::Equals(mNormalSprite, mSprite->get_spriteName())) {
        mNormalSprite = value;
        SetSprite(value);
        return;
    }
    mNormalSprite = value;
    if (mState == State::Normal) SetSprite(value);
}

MorvaEngine::Sprite* UIButton::get_normalSprite2D() {
    if (!mInitDone) OnInit();
    return mNormalSprite2D.Get();
}

void UIButton::set_normalSprite2D(MorvaEngine::Sprite* value) {
    if (!mInitDone) OnInit();
    if (mSprite2D && mNormalSprite2D == mSprite2D->get_sprite2D()) {
        mNormalSprite2D = value;
        SetSprite(value);
        return;
    }
    mNormalSprite2D = value;
    if (mState == State::Normal) SetSprite(value);
}

void UIButton::OnInit() {
    UIButtonColor::OnInit();
    mSprite = managed::As<UISprite*>(mWidget.Get());
    mSprite2D = managed::As<UI2DSprite*>(mWidget.Get());
    if (mSprite) mNormalSprite = mSprite->get_spriteName();
    if (mSprite2D) mNormalSprite2D = mSprite2D->get_sprite2D();
}

void UIButton::OnEnable() {
    if (!get_isEnabled()) {
        SetState(State::Disabled, true);
        return;
    }
    if (!mInitDone) return;
    switch (UICamera::currentScheme) {
        case UICamera::ControlScheme::Controller:
            OnHover(SameButtonObject(UICamera::get_selectedObject(), get_gameObject()));
            break;
        case UICamera::ControlScheme::Mouse:
            OnHover(SameButtonObject(UICamera::hoveredObject.Get(), get_gameObject()));
            break;
        default:
            SetState(State::Normal, false);
            break;
    }
}

void UIButton::OnDragOver() {
    if (!get_isEnabled()) return;
    UICamera::MouseOrTouch* touch = ButtonTouch();
    if (dragHighlight || (touch != nullptr && SameButtonObject(touch->pressed.Get(), get_gameObject())))
        UIButtonColor::OnDragOver();
}

void UIButton::OnDragOut() {
    if (!get_isEnabled()) return;
    UICamera::MouseOrTouch* touch = ButtonTouch();
    if (dragHighlight || (touch != nullptr && SameButtonObject(touch->pressed.Get(), get_gameObject())))
        UIButtonColor::OnDragOut();
}

void UIButton::OnClick() {
    if (current.Get() != nullptr || !get_isEnabled()) return;
    current = this;
    EventDelegate::Execute(onClick);
    current = nullptr;
}

void UIButton::SetState(State state, bool immediate) {
    UIButtonColor::SetState(state, immediate);
    if (mSprite) {
        switch (state) {
            case State::Normal:
                SetSprite(mNormalSprite);
                break;
            case State::Hover:
                SetSprite(System::String::IsNullOrEmpty(hoverSprite) ? mNormalSprite : hoverSprite);
                break;
            case State::Pressed:
                SetSprite(pressedSprite);
                break;
            case State::Disabled:
                SetSprite(disabledSprite);
                break;
        }
    } else if (mSprite2D) {
        switch (state) {
            case State::Normal:
                SetSprite(mNormalSprite2D.Get());
                break;
            case State::Hover:
                SetSprite(hoverSprite2D ? hoverSprite2D.Get() : mNormalSprite2D.Get());
                break;
            case State::Pressed:
                SetSprite(pressedSprite2D.Get());
                break;
            case State::Disabled:
                SetSprite(disabledSprite2D.Get());
                break;
        }
    }
}

void UIButton::SetSprite(System::String* sp) {
    if (!mSprite || System::String::IsNullOrEmpty(sp) || System::String::Equals(mSprite->get_spriteName(), sp)) return;
    mSprite->set_spriteName(sp);
    if (pixelSnap) mSprite->MakePixelPerfect();
}

void UIButton::SetSprite(MorvaEngine::Sprite* sp) {
    if (!managed::IsAlive(sp) || !mSprite2D || mSprite2D->get_sprite2D() == sp) return;
    mSprite2D->set_sprite2D(sp);
    if (pixelSnap) mSprite2D->MakePixelPerfect();
}

// --- UIImageButton ---

bool UIImageButton::get_isEnabled() {
    auto* col = get_gameObject()->GetComponent<MorvaEngine::Collider>();
    return managed::IsAlive(col) && col->get_enabled();
}

void UIImageButton::set_isEnabled(bool value) {
    auto* col = get_gameObject()->GetComponent<MorvaEngine::Collider>();
    if (!managed::IsAlive(col) || col->get_enabled() == value) return;
    col->set_enabled(value);
    UpdateImage();
}

void UIImageButton::OnEnable() {
    if (!target) target = GetComponentInChildren<UISprite>();
    UpdateImage();
}

void UIImageButton::OnValidate() {
    if (!target) return;
    System::String* name = target->get_spriteName();
    if (System::String::IsNullOrEmpty(normalSprite)) normalSprite = name;
    if (System::String::IsNullOrEmpty(hoverSprite)) hoverSprite = name;
    if (System::String::IsNullOrEmpty(pressedSprite)) pressedSprite = name;
    if (System::String::IsNullOrEmpty(disabledSprite)) disabledSprite = name;
}

void UIImageButton::UpdateImage() {
    if (!target) return;
    if (get_isEnabled())
        SetSprite(UICamera::IsHighlighted(get_gameObject()) ? hoverSprite : normalSprite);
    else
        SetSprite(disabledSprite);
}

void UIImageButton::OnHover(bool isOver) {
    if (get_isEnabled() && target) SetSprite(isOver ? hoverSprite : normalSprite);
}

void UIImageButton::OnPress(bool pressed) {
    if (pressed)
        SetSprite(pressedSprite);
    else
        UpdateImage();
}

void UIImageButton::SetSprite(System::String* sprite) {
    if (!target) return;
    UIAtlas* atlas = target->get_atlas();
    if (!managed::IsAlive(atlas) || atlas->GetSprite(sprite) == nullptr) return;
    target->set_spriteName(sprite);
    if (pixelSnap) target->MakePixelPerfect();
}

MORVA_BIND(UIWidgetContainer) {}

MORVA_BIND(UIButtonColor) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    constexpr uint32_t kProtected = FieldAttr::Family | FieldAttr::NotSerialized;
    b.ClassAttribute<MorvaEngine::ExecuteInEditMode>();
    MORVA_FIELD(tweenTarget);
    MORVA_FIELD(hover);
    MORVA_FIELD(pressed);
    MORVA_FIELD(disabledColor);
    MORVA_FIELD(duration);
    MORVA_FIELD(mStartingColor, kProtected);
    MORVA_FIELD(mDefaultColor, kProtected);
    MORVA_FIELD(mInitDone, kProtected);
    MORVA_FIELD(mWidget, kProtected);
    MORVA_FIELD(mState, kProtected);
    MORVA_PROPERTY(state);
    MORVA_PROPERTY(defaultColor);
    MORVA_METHOD(ResetDefaultColor);
    MORVA_PROPERTY(isEnabled, kVirtual);
    MORVA_METHOD(OnInit, kVirtual);
    MORVA_METHOD(OnEnable, kVirtual);
    MORVA_METHOD(OnDisable, kVirtual);
    MORVA_METHOD(OnHover, kVirtual).Params("isOver");
    MORVA_METHOD(OnPress, kVirtual).Params("isPressed");
    MORVA_METHOD(OnDragOver, kVirtual);
    MORVA_METHOD(OnDragOut, kVirtual);
    MORVA_METHOD(OnSelect, kVirtual).Params("isSelected");
    MORVA_METHOD(SetState, kVirtual).Params("state, instant");
    MORVA_METHOD(UpdateColor).Params("instant");
    MORVA_METHOD(Start, MethodAttr::Private);
}

MORVA_BIND(UIButton) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    MORVA_STATIC_FIELD(current);
    MORVA_FIELD(dragHighlight);
    MORVA_FIELD(hoverSprite);
    MORVA_FIELD(pressedSprite);
    MORVA_FIELD(disabledSprite);
    MORVA_FIELD(hoverSprite2D);
    MORVA_FIELD(pressedSprite2D);
    MORVA_FIELD(disabledSprite2D);
    MORVA_FIELD(pixelSnap);
    MORVA_FIELD(onClick);
    MORVA_FIELD(mSprite, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mSprite2D, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mNormalSprite, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mNormalSprite2D, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_PROPERTY(isEnabled, kVirtual);
    MORVA_PROPERTY(normalSprite);
    MORVA_PROPERTY(normalSprite2D);
    MORVA_METHOD(OnInit, kVirtual);
    MORVA_METHOD(OnEnable, kVirtual);
    MORVA_METHOD(OnDragOver, kVirtual);
    MORVA_METHOD(OnDragOut, kVirtual);
    MORVA_METHOD(SetState, kVirtual).Params("state, immediate");
    MORVA_METHOD(OnClick, kVirtual);
}

MORVA_BIND(UIImageButton) {
    MORVA_FIELD(target);
    MORVA_FIELD(normalSprite);
    MORVA_FIELD(hoverSprite);
    MORVA_FIELD(pressedSprite);
    MORVA_FIELD(disabledSprite);
    MORVA_FIELD(pixelSnap);
    MORVA_PROPERTY(isEnabled);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnValidate);
    MORVA_METHOD(UpdateImage);
    MORVA_METHOD(OnHover).Params("isOver");
    MORVA_METHOD(OnPress).Params("pressed");
}
