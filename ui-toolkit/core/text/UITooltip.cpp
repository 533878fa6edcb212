/*
 * Shows one shared tooltip at the pointer and fades it in and out. The static calls act on the
 * instance that Awake registers and do nothing without a live one. SetText fills, sizes and places
 * the tooltip and sets mTarget, and Update then moves mCurrent towards mTarget and derives alpha,
 * scale and position from it. The tooltip belongs to the object hovered when it was shown and
 * fades once the pointer leaves that object.
 */
#include "ui-toolkit/core/text/UITooltip.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

managed::StaticRoot<UITooltip> UITooltip::mInstance{managed::StaticImage::Game};

namespace {
using MorvaEngine::Mathf;

float TooltipLerp(float from, float to, float t) { return from + (to - from) * Mathf::Clamp01(t); }
}  // namespace

bool UITooltip::get_isVisible() {
    UITooltip* tip = mInstance.Get();
    // Tells the goal and not the current alpha: true from the moment text is set, false as soon as
    // hiding begins, even while the fade is still running.
    return managed::IsAlive(tip) && tip->mTarget == 1.0f;
}

void UITooltip::ShowText(System::String* tooltipText) {
    UITooltip* tip = mInstance.Get();
    if (managed::IsAlive(tip)) tip->SetText(tooltipText);
}

void UITooltip::Hide() {
    UITooltip* tip = mInstance.Get();
    if (!managed::IsAlive(tip)) return;
    tip->mHover = nullptr;
    tip->mTarget = 0.0f;
}

void UITooltip::Awake() { mInstance = this; }

void UITooltip::OnDestroy() { mInstance = nullptr; }

void UITooltip::Start() {
    mTrans = get_transform();
    // Collected once, so widgets added later do not fade. This must precede SetAlpha below, which
    // does nothing while the list is null.
    mWidgets = GetComponentsInChildren<UIWidget>();
    mPos = mTrans->get_localPosition();
    if (!uiCamera) uiCamera = LiroTools::FindCameraForLayer(get_gameObject()->get_layer());
    SetAlpha(0.0f);
}

void UITooltip::Update() {
    if (mHover.Get() != UICamera::hoveredObject.Get()) {
        mHover = nullptr;
        mTarget = 0.0f;
    }
    if (mCurrent == mTarget) return;
    mCurrent = TooltipLerp(mCurrent, mTarget, RealTime::get_deltaTime() * appearSpeed);
    // Each step covers only part of the remaining distance, so the value is snapped when close.
    // That lets the equality test above end the work.
    if (Mathf::Abs(mCurrent - mTarget) < 0.001f) mCurrent = mTarget;
    // Squaring makes the fade start slowly: halfway through, alpha is 0.25.
    SetAlpha(mCurrent * mCurrent);
    if (scalingTransitions) {
        // The scale falls from 1.5 to 1 while the position moves in from a quarter of the size to
        // the left and above. For a 200 by 80 tooltip that is 50 left and 20 up, which keeps a box
        // hanging right and down from its position centred as it shrinks.
        Vector3 offset = mSize * 0.25f;
        offset.y = -offset.y;
        const Vector3 from = mPos - offset;
        mTrans->set_localPosition(Vector3{TooltipLerp(from.x, mPos.x, mCurrent), TooltipLerp(from.y, mPos.y, mCurrent),
                                          TooltipLerp(from.z, mPos.z, mCurrent)});
        const float s = 1.5f - mCurrent * 0.5f;
        mTrans->set_localScale(Vector3{s, s, s});
    }
}

void UITooltip::SetAlpha(float val) {
    if (mWidgets == nullptr) return;
    for (int32_t i = 0; i < mWidgets->Length(); ++i) {
        UIWidget* w = mWidgets->Get()[i];
        if (!managed::IsAlive(w)) continue;
        MorvaEngine::Color c = w->get_color();
        c.a = val;
        w->set_color(c);
    }
}

void UITooltip::SetText(System::String* tooltipText) {
    if (!text || tooltipText == nullptr || tooltipText->Length() == 0) {
        mHover = nullptr;
        mTarget = 0.0f;
        return;
    }
    mTarget = 1.0f;
    mHover = UICamera::hoveredObject.Get();
    // Set before get_printedSize is read below, so that the measurement is of the new text.
    text->set_text(tooltipText);

    mPos = MorvaEngine::Input::get_mousePosition();
    MorvaEngine::Transform* textTrans = text->get_transform();
    const Vector3 offset = textTrans->get_localPosition();
    const Vector3 scale = textTrans->get_localScale();
    const MorvaEngine::Vector2 printed = text->get_printedSize();
    mSize = Vector3{printed.x * scale.x, printed.y * scale.y, 0.0f};

    if (background) {
        const MorvaEngine::Vector4 border = background->get_border();
        // With equal borders this adds the text's inset on both sides: a printed width of 100,
        // borders of 5 and an offset of 10 give 100 + 10 + 10 = 120. The y offset is negated
        // because the text lies below the top edge.
        mSize.x += border.x + border.z + (offset.x - border.x) * 2.0f;
        mSize.y += border.y + border.w + (-offset.y - border.y) * 2.0f;
        background->set_width(Mathf::RoundToInt(mSize.x));
        background->set_height(Mathf::RoundToInt(mSize.y));
    }

    const float screenW = static_cast<float>(MorvaEngine::Screen::get_width());
    const float screenH = static_cast<float>(MorvaEngine::Screen::get_height());
    if (uiCamera) {
        mPos.x = Mathf::Clamp01(mPos.x / screenW);
        mPos.y = Mathf::Clamp01(mPos.y / screenH);
        // A tooltip without a parent is placed at a parent scale of 1.
        MorvaEngine::Transform* parent = mTrans ? mTrans->get_parent() : get_transform()->get_parent();
        const float parentScale = managed::IsAlive(parent) ? parent->get_lossyScale().y : 1.0f;
        const float activeSize = uiCamera->get_orthographicSize() / parentScale;
        // Screen pixels per unit of the parent's space. On a 1920 by 1080 screen with an
        // activeSize of 360 this is 540 / 360 = 1.5, so a width of 200 takes 300 pixels, or
        // 0.15625 of the screen, and x is held to at most 0.84375.
        const float ratio = (screenH * 0.5f) / activeSize;
        const float maxX = ratio * mSize.x / screenW;
        const float maxY = ratio * mSize.y / screenH;
        mPos.x = Mathf::Min(mPos.x, 1.0f - maxX);
        // The tooltip hangs down from its position, so y must stay at least its height above the
        // bottom edge.
        mPos.y = Mathf::Max(mPos.y, maxY);
        MorvaEngine::Transform* own = get_transform();
        own->set_position(uiCamera->ViewportToWorldPoint(mPos));
        // Read back in local space to be rounded to whole units. Update animates towards this same
        // mPos.
        mPos = own->get_localPosition();
        mPos.x = std::round(mPos.x);
        mPos.y = std::round(mPos.y);
        own->set_localPosition(mPos);
    } else {
        if (mPos.x + mSize.x > screenW) mPos.x = screenW - mSize.x;
        if (mPos.y - mSize.y < 0.0f) mPos.y = mSize.y;
        // Moves the origin from the screen's corner to its centre. At a screen width of 1920, a
        // pointer at 1900 with a 200 wide tooltip is first pulled back to 1720 and then becomes
        // 760.
        mPos.x -= screenW * 0.5f;
        mPos.y -= screenH * 0.5f;
    }
}

MORVA_BIND(UITooltip) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    // The fade state and cached references are not serialized, as Start, Update and SetText fill
    // them at run time.
    constexpr uint32_t kProtected = FieldAttr::Family | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(mInstance, FieldAttr::Family);
    MORVA_FIELD(uiCamera);
    MORVA_FIELD(text);
    MORVA_FIELD(background);
    MORVA_FIELD(appearSpeed);
    MORVA_FIELD(scalingTransitions);
    MORVA_FIELD(mHover, kProtected);
    MORVA_FIELD(mTrans, kProtected);
    MORVA_FIELD(mTarget, kProtected);
    MORVA_FIELD(mCurrent, kProtected);
    MORVA_FIELD(mPos, kProtected);
    MORVA_FIELD(mSize, kProtected);
    MORVA_FIELD(mWidgets, kProtected);
    MORVA_GETTER(isVisible);
    MORVA_METHOD(ShowText).Params("tooltipText");
    MORVA_METHOD(Show).Params("tooltipText");
    MORVA_METHOD(Hide);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start, kVirtual);
    MORVA_METHOD(Update, kVirtual);
    MORVA_METHOD(SetAlpha, kVirtual).Params("val");
    MORVA_METHOD(SetText, kVirtual).Params("tooltipText");
}
