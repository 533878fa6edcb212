// UIViewport and UIOrthoCamera: the two screen-following camera components.

#include "ui-toolkit/core/panels/UIViewport.h"

#include "platform/managed/Binding.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/panels/UIOrthoCamera.h"

void UIViewport::Start() {
    mCam = GetComponent<MorvaEngine::Camera>();
    if (!sourceCamera) sourceCamera = MorvaEngine::Camera::get_main();
}

void UIViewport::LateUpdate() {
    // Without both markers the camera keeps its last rectangle and size.
    if (!topLeft || !bottomRight) return;
    MorvaEngine::Vector3 tl = sourceCamera->WorldToScreenPoint(topLeft->get_position());
    MorvaEngine::Vector3 br = sourceCamera->WorldToScreenPoint(bottomRight->get_position());
    float sw = static_cast<float>(MorvaEngine::Screen::get_width());
    float sh = static_cast<float>(MorvaEngine::Screen::get_height());
    // Screen y grows upwards, so the bottom marker gives the origin. On a 1920 by 1080 screen,
    // markers at (480, 810) and (1440, 270) give x 0.25, y 0.25, width 0.5 and height 0.5, and the
    // size becomes half of fullSize.
    MorvaEngine::Rect rect{tl.x / sw, br.y / sh, (br.x - tl.x) / sw, (tl.y - br.y) / sh};
    float size = fullSize * rect.get_height();
    if (rect != mCam->get_rect()) mCam->set_rect(rect);
    if (mCam->get_orthographicSize() != size) mCam->set_orthographicSize(size);
}

MORVA_BIND(UIViewport) {
    using namespace managed;
    MORVA_FIELD(sourceCamera);
    MORVA_FIELD(topLeft);
    MORVA_FIELD(bottomRight);
    MORVA_FIELD(fullSize);
    MORVA_FIELD(mCam, FieldAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(LateUpdate, MethodAttr::Private);
}

void UIOrthoCamera::Start() {
    mCam = GetComponent<MorvaEngine::Camera>();
    mTrans = get_transform();
    // Update sets only the orthographic size, which does not shape a perspective view.
    mCam->set_orthographic(true);
}

void UIOrthoCamera::Update() {
    MorvaEngine::Rect rect = mCam->get_rect();
    float sh = static_cast<float>(MorvaEngine::Screen::get_height());
    float y0 = rect.get_yMin() * sh;
    float y1 = rect.get_yMax() * sh;
    // An orthographic size is half the visible height, so 720 pixels at scale 1 give 360, one
    // world unit per pixel. A y scale of 0.5 gives 180, which keeps one local unit to a pixel.
    float size = (y1 - y0) * 0.5f * mTrans->get_lossyScale().y;
    // The approximate test keeps rounding noise in the product from rewriting the camera every
    // frame.
    if (!MorvaEngine::Mathf::Approximately(mCam->get_orthographicSize(), size)) mCam->set_orthographicSize(size);
}

MORVA_BIND(UIOrthoCamera) {
    using namespace managed;
    MORVA_FIELD(mCam, FieldAttr::Private);
    MORVA_FIELD(mTrans, FieldAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}
