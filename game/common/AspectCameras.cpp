/*
 * Fits cameras and object scales to the screen's width-to-height ratio. Two of the cameras compare
 * the current ratio each frame with the one last applied and set their viewport again only when it
 * has moved past a tolerance. One of these also stores the scale and virtual width its point
 * conversions read, so those conversions depend on its start having run. The scroll-view camera
 * and the scale controller adapt on start, then only when called, and skip a screen size already
 * handled.
 */
#include "game/common/AspectCameras.h"

#include <algorithm>
#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"

namespace {
constexpr float kVirtualHeight = 640.0f;

float ScreenAspect() { return float(MorvaEngine::Screen::get_width()) / float(MorvaEngine::Screen::get_height()); }
}  // namespace

void FixedAspectCamera::Start() {
    mCamera = GetComponent<MorvaEngine::Camera>();
    screenWidthToHeightCache = ScreenAspect();
    SetViewPort(screenWidthToHeightCache);
}

// The cache holds the aspect last applied, not last seen, so slow drift adds up until it counts:
// from 1.600 a change to 1.601 is ignored, 1.603 is applied.
void FixedAspectCamera::Update() {
    const float aspect = ScreenAspect();
    if (std::fabs(aspect - screenWidthToHeightCache) > kAspectTolerance) {
        SetViewPort(aspect);
        screenWidthToHeightCache = aspect;
    }
}

void FixedAspectCamera::SetViewPort(float aspect) {
    mWidth = float(MorvaEngine::Screen::get_width());
    mHeight = float(MorvaEngine::Screen::get_height());
    oInScreen = Vector2{mWidth * 0.5f, mHeight * 0.5f};
    MorvaEngine::Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Too wide: bars at the sides. At aspect 2.0 with the default limit, x is (2.0 - 1.778125) /
    // 2.0 * 0.5 = 0.0555, leaving a centred strip 0.889 of the screen wide.
    if (aspect >= maxWidth) {
        const float x = (aspect - maxWidth) / aspect * 0.5f;
        rect = MorvaEngine::Rect{x, 0.0f, 1.0f - 2.0f * x, 1.0f};
        factor = kVirtualHeight / mHeight;
        virtualScreenWidth = 1136.0f;
    } else if (aspect <= minWidth) {
        // Too narrow: bars above and below. 1280x1024 is 1.25, so y is 0.03125 and the height
        // 0.9375; the scale comes from the width here, 960 / 1280 = 0.75.
        const float y = (1.0f - aspect / minWidth) * 0.5f;
        rect = MorvaEngine::Rect{0.0f, y, 1.0f, 1.0f - 2.0f * y};
        factor = 960.0f / mWidth;
        virtualScreenWidth = 960.0f;
    } else {
        // In range the whole screen is used and the virtual width follows the aspect: 1280x800
        // gives a scale of 0.8 and a width of 1024.
        factor = kVirtualHeight / mHeight;
        virtualScreenWidth = aspect * kVirtualHeight;
    }
    // Without a camera the conversion values above are still stored.
    if (mCamera) mCamera->set_rect(rect);
}

// Measures from the screen's centre: at 1280x800 the pixel (1280, 800) becomes (512, 320).
MorvaEngine::Vector2 FixedAspectCamera::NormalizeScreenPoint(Vector2 p) {
    return Vector2{(p.x - oInScreen.x) * factor, (p.y - oInScreen.y) * factor};
}

// newBase is a fraction of the virtual screen counted from its centre: (-0.5, -0.5) puts the
// origin at pixel (0, 0)'s corner, turning (512, 320) into (1024, 640).
MorvaEngine::Vector2 FixedAspectCamera::Rebase(Vector2 p, Vector2 newBase) {
    return Vector2{p.x - virtualScreenWidth * newBase.x, p.y - kVirtualHeight * newBase.y};
}

MorvaEngine::Vector2 FixedAspectCamera::NormalizeAndRebase(Vector2 p, Vector2 newBase) {
    return Rebase(NormalizeScreenPoint(p), newBase);
}

void StageAspectCamera::Start() {
    mCamera = GetComponent<MorvaEngine::Camera>();
    screenWidthToHeightCache = ScreenAspect();
    SetViewPort(screenWidthToHeightCache);
}

void StageAspectCamera::Update() {
    const float aspect = ScreenAspect();
    if (std::fabs(aspect - screenWidthToHeightCache) > FixedAspectCamera::kAspectTolerance) {
        SetViewPort(aspect);
        screenWidthToHeightCache = aspect;
    }
}

void StageAspectCamera::SetViewPort(float aspect) {
    // Held to 0 and 1 outside the limits, which must differ because their distance is the divisor.
    // Aspect 1.6 gives about 0.6, hence a width of about 0.56.
    const float t = std::clamp(std::max(aspect - minWidth, 0.0f) / (maxWidth - minWidth), 0.0f, 1.0f);
    const float width = 0.5f + (0.6f - 0.5f) * t;
    if (mCamera) mCamera->set_rect(MorvaEngine::Rect{0.0f, 0.0f, width, 1.0f});
}

void FixedAspectScrollViewCamera::Start() {
    camera = GetComponent<MorvaEngine::Camera>();
    SetAspectScale();
}

void FixedAspectScrollViewCamera::SetAspectScale() {
    const float width = float(MorvaEngine::Screen::get_width());
    const float height = float(MorvaEngine::Screen::get_height());
    // A missing camera leaves the size unrecorded, so a later call tries again.
    if ((width == oldScreenWidth && height == oldScreenHeight) || !camera) return;
    // Shrinks about the screen's middle: y 0.1 and h 0.8 become 0.148 and 0.704, still centred on
    // 0.5.
    if (width / height < AspectThreshold)
        camera->set_rect(MorvaEngine::Rect{0.0f, 0.5f - (0.5f - y) * ScaleRate, 1.0f, h * ScaleRate});
    else
        camera->set_rect(MorvaEngine::Rect{0.0f, y, 1.0f, h});
    // Taken from the unshrunk h on either kind of screen, so h must not be zero; 0.8 gives 1.25.
    const float s = 1.0f / h;
    get_transform()->set_localScale(MorvaEngine::Vector3{s, s, s});
    oldScreenWidth = width;
    oldScreenHeight = height;
}

// Settles the target before Start, whose scaling dereferences it unchecked.
void AspectScaleController::Awake() {
    if (!target) target = get_gameObject();
}

void AspectScaleController::Start() { SetAspectScale(); }

void AspectScaleController::SetAspectScale() {
    const float width = float(MorvaEngine::Screen::get_width());
    const float height = float(MorvaEngine::Screen::get_height());
    if (width == oldScreenWidth && height == oldScreenHeight) return;
    // Exactly 3:2 keeps full size; 1024x768 gets 0.88. The result replaces the target's local
    // scale rather than multiplying it.
    const float s = width / height < AspectThreshold ? ScaleRate : 1.0f;
    target->get_transform()->set_localScale(MorvaEngine::Vector3{s, s, s});
    oldScreenWidth = width;
    oldScreenHeight = height;
}

namespace Vantor::Common {
void AnimatorFinishedEventBridge::Finished() {
    // The callback runs before the object is destroyed, and forceDestroy is read after it, so the
    // callback can still change that choice.
    if (finished != nullptr) finished->Invoke();
    if (forceDestroy) MorvaEngine::Object::Destroy(get_gameObject());
}
}  // namespace Vantor::Common

MORVA_BIND(FixedAspectCamera) {
    MORVA_FIELD(maxWidth);
    MORVA_FIELD(minWidth);
    MORVA_FIELD(mWidth, managed::FieldAttr::Private);
    MORVA_FIELD(mHeight, managed::FieldAttr::Private);
    MORVA_FIELD(oInScreen, managed::FieldAttr::Private);
    MORVA_FIELD(factor, managed::FieldAttr::Private);
    MORVA_FIELD(virtualScreenWidth, managed::FieldAttr::Private);
    MORVA_FIELD(screenWidthToHeightCache, managed::FieldAttr::Private);
    MORVA_FIELD(mCamera, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(SetViewPort).Params("currentScreenAspect");
    MORVA_METHOD(NormalizeScreenPoint).Params("screenPoint");
    MORVA_METHOD(Rebase).Params("point, newBase");
    MORVA_METHOD(NormalizeAndRebase).Params("screenPoint, newBase");
}

MORVA_BIND(StageAspectCamera) {
    MORVA_FIELD(maxWidth);
    MORVA_FIELD(minWidth);
    MORVA_FIELD(screenWidthToHeightCache, managed::FieldAttr::Private);
    MORVA_FIELD(mCamera, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(SetViewPort).Params("currentScreenAspect");
}

MORVA_BIND(FixedAspectScrollViewCamera) {
    MORVA_FIELD(y);
    MORVA_FIELD(h);
    MORVA_FIELD(oldScreenWidth, managed::FieldAttr::Private);
    MORVA_FIELD(oldScreenHeight, managed::FieldAttr::Private);
    MORVA_FIELD(camera, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(SetAspectScale);
}

MORVA_BIND(AspectScaleController) {
    MORVA_FIELD(target);
    MORVA_FIELD(oldScreenWidth, managed::FieldAttr::Private);
    MORVA_FIELD(oldScreenHeight, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(SetAspectScale);
}

MORVA_BIND(AdvancedFieldController) {
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnDrawGizmos);
}

MORVA_BIND(Vantor::Common::AnimatorFinishedEventBridge) {
    MORVA_FIELD(forceDestroy);
    MORVA_FIELD(finished);
    MORVA_METHOD(Initialize).Params("finished");
    MORVA_METHOD(Finished);
}
