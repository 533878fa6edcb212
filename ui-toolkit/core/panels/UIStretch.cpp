/*
 * Awake caches the object's components and subscribes to screen resizes, Start settles the
 * container, camera and root, and Update does the sizing. Update fetches the container rectangle,
 * brings it to the root's virtual units when it came from a camera, derives a size from the style
 * and writes it to the first target present: sprite, widget, panel, then bare transform. In
 * one-time mode the end of Update disables the component, and later resizes reach Update through
 * the delegate instead.
 */
#include "ui-toolkit/core/panels/UIStretch.h"

#include "platform/managed/Binding.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/ScreenAnchorRect.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

void UIStretch::Awake() {
    mAnim = get_animation();
    mRect = MorvaEngine::Rect{0.0f, 0.0f, 0.0f, 0.0f};
    mTrans = get_transform();
    mWidget = GetComponent<UIWidget>();
    mSprite = GetComponent<UISprite>();
    mPanel = GetComponent<UIPanel>();
    // The event is static, so the handler is combined with what is there, which keeps other
    // subscribers, and it stays registered until OnDestroy removes it.
    UICamera::onScreenResize =
        managed::Combine(UICamera::onScreenResize.Get(),
                         managed::NewDelegate<UICamera::OnScreenResize>(this, &UIStretch::ScreenSizeChanged));
}

void UIStretch::OnDestroy() {
    UICamera::onScreenResize =
        managed::Remove(UICamera::onScreenResize.Get(),
                        managed::NewDelegate<UICamera::OnScreenResize>(this, &UIStretch::ScreenSizeChanged));
}

// Without runOnlyOnce the stretch follows every frame anyway; the subscription outlives disabling.
void UIStretch::ScreenSizeChanged() {
    // mStarted keeps out a resize that arrives before Start has looked up the root and a default
    // camera. The call is direct, so it works while the component is disabled.
    if (mStarted && runOnlyOnce) Update();
}

void UIStretch::Start() {
    if (!container && widgetContainer) {
        container = widgetContainer->get_gameObject();
        widgetContainer = nullptr;
    }
    if (!uiCamera) uiCamera = LiroTools::FindCameraForLayer(get_gameObject()->get_layer());
    mRoot = LiroTools::FindInParents<UIRoot>(get_gameObject());
    Update();
    mStarted = true;
}

void UIStretch::Update() {
    // Each early return skips the switch-off at the end, so a one-time stretch stays enabled and
    // tries again next frame.
    if (mAnim && mAnim->get_isPlaying()) return;
    if (style == Style::None) return;
    LiroContainerRect found = ComputeContainerRect(container.Get(), mTrans->get_parent(), uiCamera.Get(), mRoot.Get());
    if (!found.found) return;
    mRect = found.rect;

    float rectWidth = mRect.get_width();
    float rectHeight = mRect.get_height();
    // A camera's rectangle is rescaled so that its height equals the root's active height: 2560 by
    // 1440 with an active height of 720 gives a scale of 0.5, hence 1280 by 720. The height test
    // also keeps the division away from zero.
    if (found.cameraCase && mRoot && mRoot->get_pixelSizeAdjustment() != 1.0f && rectHeight > 1.0f) {
        float scale = static_cast<float>(mRoot->get_activeHeight()) / rectHeight;
        rectWidth *= scale;
        rectHeight *= scale;
    }

    // Starts from the current size, so that an axis the style does not set keeps its value.
    MorvaEngine::Vector3 size = mWidget ? MorvaEngine::Vector3{static_cast<float>(mWidget->get_width()),
                                                               static_cast<float>(mWidget->get_height()), 0.0f}
                                        : mTrans->get_localScale();
    switch (style) {
        case Style::Both:
            size.x = relativeSize.x * rectWidth;
            size.y = relativeSize.y * rectHeight;
            break;
        case Style::BasedOnHeight:
            size.x = relativeSize.x * rectHeight;
            size.y = relativeSize.y * rectHeight;
            break;
        case Style::FillKeepingRatio:
        case Style::FitInternalKeepingRatio: {
            float contentRatio = initialSize.x / initialSize.y;
            float screenRatio = rectWidth / rectHeight;
            // With an initialSize of 4 by 3 in 1600 by 900, the ratios are 1.33 and 1.78. Filling
            // goes by width and gives 1600 by 1200, overflowing vertically; fitting goes by height
            // and gives 1200 by 900, inside the rectangle.
            bool byWidth = style == Style::FillKeepingRatio ? contentRatio < screenRatio : contentRatio > screenRatio;
            if (byWidth) {
                size.x = rectWidth;
                size.y = initialSize.y * rectWidth / initialSize.x;
            } else {
                size.x = initialSize.x * rectHeight / initialSize.y;
                size.y = rectHeight;
            }
            break;
        }
        case Style::Horizontal:
            size.x = relativeSize.x * rectWidth;
            break;
        case Style::Vertical:
            size.y = relativeSize.y * rectHeight;
            break;
        case Style::None:
            break;
    }

    using MorvaEngine::Mathf;
    if (mSprite) {
        // At an atlas pixel size of 2, a padding of 10 takes off 20. Without a live atlas the
        // factor is 1.
        float pixel = managed::IsAlive(mSprite->get_atlas()) ? mSprite->get_atlas()->get_pixelSize() : 1.0f;
        if (style != Style::Vertical) mSprite->set_width(Mathf::RoundToInt(size.x - pixel * borderPadding.x));
        if (style != Style::Horizontal) mSprite->set_height(Mathf::RoundToInt(size.y - pixel * borderPadding.y));
        // The width and height now carry the size, so the scale returns to 1; any other scale
        // would multiply it again.
        size = MorvaEngine::Vector3{1.0f, 1.0f, 1.0f};
    } else if (mWidget) {
        if (style != Style::Vertical) mWidget->set_width(Mathf::RoundToInt(size.x - borderPadding.x));
        if (style != Style::Horizontal) mWidget->set_height(Mathf::RoundToInt(size.y - borderPadding.y));
        size = MorvaEngine::Vector3{1.0f, 1.0f, 1.0f};
    } else if (mPanel) {
        // The clip region keeps its centre.
        MorvaEngine::Vector4 cr = mPanel->get_baseClipRegion();
        if (style != Style::Vertical) cr.z = size.x - borderPadding.x;
        if (style != Style::Horizontal) cr.w = size.y - borderPadding.y;
        mPanel->set_baseClipRegion(cr);
        size = MorvaEngine::Vector3{1.0f, 1.0f, 1.0f};
    } else {
        if (style != Style::Vertical) size.x -= borderPadding.x;
        if (style != Style::Horizontal) size.y -= borderPadding.y;
    }
    if (mTrans->get_localScale() != size) mTrans->set_localScale(size);
    // Outside play mode the component stays enabled, so later changes to the container are still
    // followed.
    if (runOnlyOnce && MorvaEngine::Application::get_isPlaying()) set_enabled(false);
}

MORVA_BIND(UIStretch) {
    using namespace managed;
    MORVA_FIELD(uiCamera);
    MORVA_FIELD(container);
    MORVA_FIELD(style);
    MORVA_FIELD(runOnlyOnce);
    MORVA_FIELD(relativeSize);
    MORVA_FIELD(initialSize);
    MORVA_FIELD(borderPadding);
    MORVA_FIELD(widgetContainer, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mTrans, FieldAttr::Private);
    MORVA_FIELD(mWidget, FieldAttr::Private);
    MORVA_FIELD(mSprite, FieldAttr::Private);
    MORVA_FIELD(mPanel, FieldAttr::Private);
    MORVA_FIELD(mRoot, FieldAttr::Private);
    MORVA_FIELD(mAnim, FieldAttr::Private);
    MORVA_FIELD(mRect, FieldAttr::Private);
    MORVA_FIELD(mStarted, FieldAttr::Private);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
    MORVA_METHOD(ScreenSizeChanged, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}
