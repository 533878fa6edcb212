/*
 * Places an object at a point of a container rectangle and writes its world position only when
 * that differs. Start settles the container, root and camera and runs the first placement; after
 * that Update repeats it each frame while the component stays enabled. Awake also subscribes to
 * the UI camera's static resize event, through which a component that has switched itself off is
 * placed again.
 */
#include "ui-toolkit/core/panels/UIAnchor.h"

#include "platform/managed/Binding.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/ScreenAnchorRect.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

void UIAnchor::Awake() {
    mTrans = get_transform();
    mAnim = get_animation();
    UICamera::onScreenResize =
        managed::Combine(UICamera::onScreenResize.Get(),
                         managed::NewDelegate<UICamera::OnScreenResize>(this, &UIAnchor::ScreenSizeChanged));
}

void UIAnchor::OnDestroy() {
    // The event is static, so a subscription left behind would still name this object after its
    // destruction. Removal works with a newly made delegate because delegates compare by target
    // and method.
    UICamera::onScreenResize =
        managed::Remove(UICamera::onScreenResize.Get(),
                        managed::NewDelegate<UICamera::OnScreenResize>(this, &UIAnchor::ScreenSizeChanged));
}

// Without runOnlyOnce the anchor follows every frame anyway; the subscription outlives disabling.
void UIAnchor::ScreenSizeChanged() {
    if (mStarted && runOnlyOnce) Update();
}

void UIAnchor::Start() {
    if (!container && widgetContainer) {
        container = widgetContainer->get_gameObject();
        widgetContainer = nullptr;
    }
    // The root and camera must be known before the first Update, which passes both to
    // ComputeContainerRect. mStarted is set last, so a resize that comes earlier is ignored.
    mRoot = LiroTools::FindInParents<UIRoot>(get_gameObject());
    if (!uiCamera) uiCamera = LiroTools::FindCameraForLayer(get_gameObject()->get_layer());
    Update();
    mStarted = true;
}

void UIAnchor::Update() {
    // A playing animation may be moving this object, so placement waits; as this returns before
    // the switch-off below, a one-time anchor stays enabled and tries again next frame.
    if (mAnim && mAnim->get_enabled() && mAnim->get_isPlaying()) return;
    MorvaEngine::Transform* containerParent = container ? container->get_transform()->get_parent() : nullptr;
    LiroContainerRect found = ComputeContainerRect(container.Get(), containerParent, uiCamera.Get(), mRoot.Get());
    if (!found.found) return;
    mRect = found.rect;

    float cx = (mRect.get_xMin() + mRect.get_xMax()) * 0.5f;
    float cy = (mRect.get_yMin() + mRect.get_yMax()) * 0.5f;
    MorvaEngine::Vector3 v{cx, cy, 0.0f};
    // For a rectangle of 0..1280 by 0..720, Right gives (1280, 360) and TopLeft gives (0, 720).
    if (side != Side::Center) {
        if (side == Side::Right || side == Side::TopRight || side == Side::BottomRight)
            v.x = mRect.get_xMax();
        else if (side == Side::Top || side == Side::Bottom)
            v.x = cx;
        else
            v.x = mRect.get_xMin();
        if (side == Side::Top || side == Side::TopRight || side == Side::TopLeft)
            v.y = mRect.get_yMax();
        else if (side == Side::Left || side == Side::Right)
            v.y = cy;
        else
            v.y = mRect.get_yMin();
    }
    // Offsets add up: from x = 1280 with a width of 1280, a relative offset of -0.1 and a pixel
    // offset of -10 give 1280 - 10 - 128 = 1142.
    v.x += pixelOffset.x + relativeOffset.x * mRect.get_width();
    v.y += pixelOffset.y + relativeOffset.y * mRect.get_height();

    using MorvaEngine::Mathf;
    if (found.cameraCase) {
        if (uiCamera->get_orthographic()) {
            v.x = static_cast<float>(Mathf::RoundToInt(v.x));
            v.y = static_cast<float>(Mathf::RoundToInt(v.y));
        }
        // ScreenToWorldPoint reads z as the distance from the camera, so the object's present
        // distance is put in first to keep its depth.
        v.z = uiCamera->WorldToScreenPoint(mTrans->get_position()).z;
        v = uiCamera->ScreenToWorldPoint(v);
    } else {
        v.x = static_cast<float>(Mathf::RoundToInt(v.x));
        v.y = static_cast<float>(Mathf::RoundToInt(v.y));
        if (managed::IsAlive(found.panel))
            v = found.panel->get_cachedTransform()->TransformPoint(v);
        else if (managed::IsAlive(containerParent))
            v = containerParent->TransformPoint(v);
        v.z = mTrans->get_position().z;
    }
    if (mTrans->get_position() != v) mTrans->set_position(v);
    // Outside play mode the component stays enabled and keeps following its container.
    if (runOnlyOnce && MorvaEngine::Application::get_isPlaying()) set_enabled(false);
}

MORVA_BIND(UIAnchor) {
    using namespace managed;
    MORVA_FIELD(uiCamera);
    MORVA_FIELD(container);
    MORVA_FIELD(side);
    MORVA_FIELD(runOnlyOnce);
    MORVA_FIELD(relativeOffset);
    MORVA_FIELD(pixelOffset);
    MORVA_FIELD(widgetContainer, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mTrans, FieldAttr::Private);
    MORVA_FIELD(mAnim, FieldAttr::Private);
    MORVA_FIELD(mRect, FieldAttr::Private);
    MORVA_FIELD(mRoot, FieldAttr::Private);
    MORVA_FIELD(mStarted, FieldAttr::Private);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
    MORVA_METHOD(ScreenSizeChanged, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}
