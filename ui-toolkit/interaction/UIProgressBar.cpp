#include "ui-toolkit/interaction/UIProgressBar.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/UIEventListener.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UIBasicSprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

managed::StaticRoot<UIProgressBar> UIProgressBar::current{managed::StaticImage::Game};

namespace {
using BarGO = MorvaEngine::GameObject;
using BarVector3 = MorvaEngine::Vector3;

float BarClamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
float BarLerp(float a, float b, float t) { return a + (b - a) * BarClamp01(t); }

bool HasAnyCollider(BarGO* go) {
    return managed::IsAlive(go->GetComponent<MorvaEngine::Collider>()) ||
           managed::IsAlive(go->GetComponent<MorvaEngine::Collider2D>());
}

// Colliders follow the widget's alpha: off when it is faded out.
void FadeWidget(UIWidget* w, float alpha) {
    w->set_alpha(alpha);
    bool on = w->get_alpha() > 0.001f;
    BarGO* go = w->get_gameObject();
    auto* col = go->GetComponent<MorvaEngine::Collider>();
    if (managed::IsAlive(col)) {
        col->set_enabled(on);
        return;
    }
    auto* col2 = go->GetComponent<MorvaEngine::Collider2D>();
    if (managed::IsAlive(col2)) col2->set_enabled(on);
}

void CopyCorners(managed::Array<BarVector3>* src, BarVector3* dst) {
    for (int32_t i = 0; i < 4; ++i) dst[i] = src->Get()[i];
}

bool SchemeIsController() { return UICamera::currentScheme == UICamera::ControlScheme::Controller; }
}  // namespace

// --- UIProgressBar ---

UIProgressBar::UIProgressBar() : onChange(managed::New<managed::List<EventDelegate*>>()) {}

MorvaEngine::Transform* UIProgressBar::get_cachedTransform() {
    if (!mTrans) mTrans = get_transform();
    return mTrans.Get();
}

MorvaEngine::Camera* UIProgressBar::get_cachedCamera() {
    if (!mCam) mCam = LiroTools::FindCameraForLayer(get_gameObject()->get_layer());
    return mCam.Get();
}

void UIProgressBar::set_foregroundWidget(UIWidget* value) {
    if (mFG == value) return;
    mFG = value;
    mIsDirty = true;
}

void UIProgressBar::set_backgroundWidget(UIWidget* value) {
    if (mBG == value) return;
    mBG = value;
    mIsDirty = true;
}

void UIProgressBar::set_fillDirection(FillDirection value) {
    if (mFill == value) return;
    mFill = value;
    ForceUpdate();
}

float UIProgressBar::Stepped(float v) const {
    if (numberOfSteps < 2) return v;
    const float n = static_cast<float>(numberOfSteps - 1);
    return std::round(v * n) / n;
}

void UIProgressBar::set_value(float value) {
    float v = BarClamp01(value);
    if (mValue == v) return;
    float before = get_value();
    mValue = v;
    if (before == get_value()) return;
    ForceUpdate();
    if (current.Get() == nullptr && get_isActiveAndEnabled() && EventDelegate::IsValid(onChange)) RaiseChange();
}

void UIProgressBar::RaiseChange() {
    current = this;
    EventDelegate::Execute(onChange);
    current = nullptr;
}

float UIProgressBar::get_alpha() {
    if (mFG) return mFG->get_alpha();
    if (mBG) return mBG->get_alpha();
    return 1.0f;
}

void UIProgressBar::set_alpha(float value) {
    if (mFG) FadeWidget(mFG.Get(), value);
    if (mBG) FadeWidget(mBG.Get(), value);
    if (thumb) {
        auto* w = thumb->GetComponent<UIWidget>();
        if (managed::IsAlive(w)) FadeWidget(w, value);
    }
}

void UIProgressBar::Start() {
    Upgrade();
    if (MorvaEngine::Application::get_isPlaying()) {
        if (mBG) mBG->autoResizeBoxCollider = true;
        OnStart();
        if (current.Get() == nullptr && onChange != nullptr) RaiseChange();
    }
    ForceUpdate();
}

void UIProgressBar::Update() {
    if (mIsDirty) ForceUpdate();
}

void UIProgressBar::OnValidate() {
    mValue = BarClamp01(mValue);
    if (numberOfSteps < 0) numberOfSteps = 0;
    if (numberOfSteps > 20) numberOfSteps = 20;
    if (get_isActiveAndEnabled()) {
        Upgrade();
        mIsDirty = true;
        ForceUpdate();
    }
}

float UIProgressBar::ScreenToValue(Vector2 screenPos) {
    MorvaEngine::Transform* t = get_cachedTransform();
    MorvaEngine::Camera* cam = get_cachedCamera();
    if (!managed::IsAlive(cam)) return get_value();
    MorvaEngine::Plane plane =
        MorvaEngine::Plane::FromNormalAndPoint(t->get_rotation() * BarVector3::get_back(), t->get_position());
    MorvaEngine::Ray ray = cam->ScreenPointToRay(BarVector3{screenPos.x, screenPos.y, 0.0f});
    float dist = 0.0f;
    if (!plane.Raycast(ray, dist)) return get_value();
    BarVector3 local = t->InverseTransformPoint(ray.GetPoint(dist));
    return LocalToValue(Vector2{local.x, local.y});
}

float UIProgressBar::LocalToValue(Vector2 localPos) {
    if (!mFG) return get_value();
    BarVector3 c[4];
    CopyCorners(mFG->get_localCorners(), c);
    float diff =
        get_isHorizontal() ? (localPos.x - c[0].x) / (c[2].x - c[0].x) : (localPos.y - c[0].y) / (c[2].y - c[0].y);
    return get_isInverted() ? 1.0f - diff : diff;
}

void UIProgressBar::SetThumbPosition(Vector3 worldPos) {
    MorvaEngine::Transform* t = thumb->get_parent();
    if (managed::IsAlive(t)) {
        worldPos = t->InverseTransformPoint(worldPos);
        worldPos.x = std::round(worldPos.x);
        worldPos.y = std::round(worldPos.y);
        worldPos.z = 0.0f;
        if (BarVector3::Distance(thumb->get_localPosition(), worldPos) > 0.001f) thumb->set_localPosition(worldPos);
    } else if (BarVector3::Distance(thumb->get_position(), worldPos) > 0.00001f) {
        thumb->set_position(worldPos);
    }
}

void UIProgressBar::ForceUpdate() {
    mIsDirty = false;
    const float v = get_value();
    if (mFG) {
        auto* sprite = managed::As<UIBasicSprite*>(mFG.Get());
        if (sprite != nullptr && sprite->get_type() == UIBasicSprite::Type::Filled) {
            auto dir = sprite->get_fillDirection();
            if (dir == UIBasicSprite::FillDirection::Horizontal || dir == UIBasicSprite::FillDirection::Vertical) {
                sprite->set_fillDirection(get_isHorizontal() ? UIBasicSprite::FillDirection::Horizontal
                                                             : UIBasicSprite::FillDirection::Vertical);
                sprite->set_invert(get_isInverted());
            }
            sprite->set_fillAmount(v);
        } else {
            switch (mFill) {
                case FillDirection::LeftToRight:
                    mFG->set_drawRegion(MorvaEngine::Vector4{0.0f, 0.0f, v, 1.0f});
                    break;
                case FillDirection::RightToLeft:
                    mFG->set_drawRegion(MorvaEngine::Vector4{1.0f - v, 0.0f, 1.0f, 1.0f});
                    break;
                case FillDirection::BottomToTop:
                    mFG->set_drawRegion(MorvaEngine::Vector4{0.0f, 0.0f, 1.0f, v});
                    break;
                case FillDirection::TopToBottom:
                    mFG->set_drawRegion(MorvaEngine::Vector4{0.0f, 1.0f - v, 1.0f, 1.0f});
                    break;
            }
            mFG->set_enabled(v > 0.001f);
        }
    }
    if (thumb && (mFG || mBG)) {
        UIWidget* w = mFG ? mFG.Get() : mBG.Get();
        BarVector3 c[4];
        CopyCorners(w->get_localCorners(), c);
        MorvaEngine::Vector4 br = w->get_border();
        c[0].x += br.x;
        c[1].x += br.x;
        c[2].x -= br.z;
        c[3].x -= br.z;
        c[0].y += br.y;
        c[1].y -= br.w;
        c[2].y -= br.w;
        c[3].y += br.y;
        MorvaEngine::Transform* t = w->get_cachedTransform();
        for (auto& p : c) p = t->TransformPoint(p);
        BarVector3 a, b;
        if (get_isHorizontal()) {
            a = BarVector3::Lerp(c[0], c[1], 0.5f);
            b = BarVector3::Lerp(c[2], c[3], 0.5f);
        } else {
            a = BarVector3::Lerp(c[0], c[3], 0.5f);
            b = BarVector3::Lerp(c[1], c[2], 0.5f);
        }
        SetThumbPosition(BarVector3::Lerp(a, b, get_isInverted() ? 1.0f - v : v));
    }
}

// --- UISlider ---

void UISlider::Upgrade() {
    if (direction == Direction::Upgraded) return;
    mValue = rawValue;
    if (foreground) mFG = foreground->GetComponent<UIWidget>();
    if (direction == Direction::Horizontal)
        mFill = mInverted ? FillDirection::RightToLeft : FillDirection::LeftToRight;
    else
        mFill = mInverted ? FillDirection::TopToBottom : FillDirection::BottomToTop;
    direction = Direction::Upgraded;
}

void UISlider::ListenToForeground(BarGO* go) {
    UIEventListener* fgl = UIEventListener::Get(go);
    fgl->onPress = managed::Combine(
        fgl->onPress, managed::NewDelegate<UIEventListener::BoolDelegate>(this, &UISlider::OnPressForeground));
    fgl->onDrag = managed::Combine(
        fgl->onDrag, managed::NewDelegate<UIEventListener::VectorDelegate>(this, &UISlider::OnDragForeground));
}

void UISlider::OnStart() {
    BarGO* bg = (mBG && HasAnyCollider(mBG->get_gameObject())) ? mBG->get_gameObject() : get_gameObject();
    UIEventListener* bgl = UIEventListener::Get(bg);
    bgl->onPress = managed::Combine(
        bgl->onPress, managed::NewDelegate<UIEventListener::BoolDelegate>(this, &UISlider::OnPressBackground));
    bgl->onDrag = managed::Combine(
        bgl->onDrag, managed::NewDelegate<UIEventListener::VectorDelegate>(this, &UISlider::OnDragBackground));
    if (thumb && HasAnyCollider(thumb->get_gameObject()) && (!mFG || thumb != mFG->get_cachedTransform()))
        ListenToForeground(thumb->get_gameObject());
}

void UISlider::OnPressBackground(BarGO*, bool isPressed) {
    if (SchemeIsController()) return;
    mCam = UICamera::currentCamera.Get();
    set_value(ScreenToValue(UICamera::lastTouchPosition));
    if (!isPressed && onDragFinished != nullptr) onDragFinished->Invoke();
}

void UISlider::OnDragBackground(BarGO*, Vector2) {
    if (SchemeIsController()) return;
    mCam = UICamera::currentCamera.Get();
    set_value(ScreenToValue(UICamera::lastTouchPosition));
}

void UISlider::OnPressForeground(BarGO*, bool isPressed) {
    if (SchemeIsController()) return;
    mCam = UICamera::currentCamera.Get();
    if (isPressed) {
        mOffset = mFG ? get_value() - ScreenToValue(UICamera::lastTouchPosition) : 0.0f;
    } else if (onDragFinished != nullptr) {
        onDragFinished->Invoke();
    }
}

void UISlider::OnDragForeground(BarGO*, Vector2) {
    if (SchemeIsController()) return;
    mCam = UICamera::currentCamera.Get();
    set_value(mOffset + ScreenToValue(UICamera::lastTouchPosition));
}

void UISlider::OnKey(MorvaEngine::KeyCode key) {
    if (!get_enabled()) return;
    using MorvaEngine::KeyCode;
    float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.125f;
    KeyCode up = KeyCode::RightArrow, down = KeyCode::LeftArrow;
    switch (mFill) {
        case FillDirection::LeftToRight:
            break;
        case FillDirection::RightToLeft:
            up = KeyCode::LeftArrow;
            down = KeyCode::RightArrow;
            break;
        case FillDirection::BottomToTop:
            up = KeyCode::UpArrow;
            down = KeyCode::DownArrow;
            break;
        case FillDirection::TopToBottom:
            up = KeyCode::DownArrow;
            down = KeyCode::UpArrow;
            break;
    }
    if (key == up)
        set_value(mValue + step);
    else if (key == down)
        set_value(mValue - step);
}

// --- UIScrollBar ---

void UIScrollBar::set_barSize(float value) {
    float v = BarClamp01(value);
    if (mSize == v) return;
    mSize = v;
    mIsDirty = true;
    if (!get_isActiveAndEnabled()) return;
    if (current.Get() == nullptr && onChange != nullptr) RaiseChange();
    ForceUpdate();
}

void UIScrollBar::Upgrade() {
    if (mDir == Direction::Upgraded) return;
    mValue = mScroll;
    if (mDir == Direction::Horizontal)
        mFill = mInverted ? FillDirection::RightToLeft : FillDirection::LeftToRight;
    else
        mFill = mInverted ? FillDirection::BottomToTop : FillDirection::TopToBottom;
    mDir = Direction::Upgraded;
}

void UIScrollBar::OnStart() {
    UISlider::OnStart();
    if (mFG && mFG->get_gameObject() != get_gameObject() && HasAnyCollider(mFG->get_gameObject())) {
        ListenToForeground(mFG->get_gameObject());
        mFG->autoResizeBoxCollider = true;
    }
}

float UIScrollBar::LocalToValue(Vector2 localPos) {
    if (!mFG) return UISlider::LocalToValue(localPos);
    float h = BarClamp01(mSize) * 0.5f;
    BarVector3 c[4];
    CopyCorners(mFG->get_localCorners(), c);
    float a, b, coordinate;
    if (get_isHorizontal()) {
        a = BarLerp(c[0].x, c[2].x, h);
        b = BarLerp(c[0].x, c[2].x, 1.0f - h);
        coordinate = localPos.x;
    } else {
        a = BarLerp(c[0].y, c[1].y, h);
        b = BarLerp(c[3].y, c[2].y, 1.0f - h);
        coordinate = localPos.y;
    }
    float diff = b - a;
    if (diff == 0.0f) return get_value();
    return get_isInverted() ? (b - coordinate) / diff : (coordinate - a) / diff;
}

void UIScrollBar::ForceUpdate() {
    if (!mFG) {
        UISlider::ForceUpdate();
        return;
    }
    mIsDirty = false;
    float h = BarClamp01(mSize) * 0.5f;
    float pos = BarLerp(h, 1.0f - h, get_value());
    float a = pos - h, b = pos + h;
    switch (mFill) {
        case FillDirection::LeftToRight:
            mFG->set_drawRegion(MorvaEngine::Vector4{a, 0.0f, b, 1.0f});
            break;
        case FillDirection::RightToLeft:
            mFG->set_drawRegion(MorvaEngine::Vector4{1.0f - b, 0.0f, 1.0f - a, 1.0f});
            break;
        case FillDirection::BottomToTop:
            mFG->set_drawRegion(MorvaEngine::Vector4{0.0f, a, 1.0f, b});
            break;
        case FillDirection::TopToBottom:
            mFG->set_drawRegion(MorvaEngine::Vector4{0.0f, 1.0f - b, 1.0f, 1.0f - a});
            break;
    }
    if (thumb) {
        MorvaEngine::Vector4 dr = mFG->get_drawingDimensions();
        BarVector3 v{BarLerp(dr.x, dr.z, 0.5f), BarLerp(dr.y, dr.w, 0.5f), 0.0f};
        SetThumbPosition(mFG->get_cachedTransform()->TransformPoint(v));
    }
}

MORVA_BIND(UIProgressBarOnDragFinished) {}

MORVA_BIND(UIProgressBar) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    constexpr uint32_t kRunTime = FieldAttr::Public | FieldAttr::NotSerialized;
    constexpr uint32_t kHidden = FieldAttr::Family | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(current);
    MORVA_FIELD(onDragFinished, kRunTime);
    MORVA_FIELD(thumb);
    MORVA_FIELD(mBG, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFG, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mValue, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFill, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mTrans, kHidden);
    MORVA_FIELD(mIsDirty, kHidden);
    MORVA_FIELD(mCam, kHidden);
    MORVA_FIELD(mOffset, kHidden);
    MORVA_FIELD(numberOfSteps);
    MORVA_FIELD(onChange);
    MORVA_GETTER(cachedTransform);
    MORVA_GETTER(cachedCamera);
    MORVA_PROPERTY(foregroundWidget);
    MORVA_PROPERTY(backgroundWidget);
    MORVA_PROPERTY(fillDirection);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(alpha);
    MORVA_GETTER(isHorizontal);
    MORVA_GETTER(isInverted);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnValidate);
    MORVA_METHOD(Upgrade, kVirtual);
    MORVA_METHOD(OnStart, kVirtual);
    MORVA_METHOD(LocalToValue, kVirtual).Params("localPos");
    MORVA_METHOD(ForceUpdate, kVirtual);
    MORVA_METHOD(ScreenToValue).Params("screenPos");
    MORVA_METHOD(SetThumbPosition).Params("worldPos");
}

MORVA_BIND(UISlider) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    MORVA_FIELD(foreground, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(rawValue, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(direction, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mInverted, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_PROPERTY(sliderValue);
    MORVA_PROPERTY(inverted);
    MORVA_METHOD(Upgrade, kVirtual);
    MORVA_METHOD(OnStart, kVirtual);
    MORVA_METHOD(OnPressBackground).Params("go, isPressed");
    MORVA_METHOD(OnDragBackground).Params("go, delta");
    MORVA_METHOD(OnPressForeground).Params("go, isPressed");
    MORVA_METHOD(OnDragForeground).Params("go, delta");
    MORVA_METHOD(OnKey).Params("key");
}

MORVA_BIND(UIScrollBar) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    MORVA_FIELD(mSize, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mScroll, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mDir, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_PROPERTY(scrollValue);
    MORVA_PROPERTY(barSize);
    MORVA_METHOD(Upgrade, kVirtual);
    MORVA_METHOD(OnStart, kVirtual);
    MORVA_METHOD(LocalToValue, kVirtual).Params("localPos");
    MORVA_METHOD(ForceUpdate, kVirtual);
}
