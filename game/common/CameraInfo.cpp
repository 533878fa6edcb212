/*
 * Sorts the screen by its width-to-height ratio and keeps the answer in a static, where None means
 * not worked out yet; a later change of the screen size is not noticed.
 */
#include "game/common/CameraInfo.h"

#include "platform/managed/Binding.h"
#include "scripting-api/application/Application.h"

namespace Vantor::Common {

CameraInfo::AspectRatio CameraInfo::aspectRatio = CameraInfo::AspectRatio::None;

CameraInfo::AspectRatio CameraInfo::Classify(int32_t width, int32_t height) {
    // 1920x1080 gives 1.78 and 1280x800 gives 1.6, so 16:9 and 3:2; a zero height gives 0 and
    // lands in 4:3.
    const float ratio = height != 0 ? float(width) / float(height) : 0.0f;
    if (ratio >= 1.7f) return AspectRatio::Aspect_16_9;
    if (ratio >= 1.5f) return AspectRatio::Aspect_3_2;
    return AspectRatio::Aspect_4_3;
}

CameraInfo::AspectRatio CameraInfo::get_AspectRatio() {
    if (aspectRatio == AspectRatio::None)
        aspectRatio = Classify(MorvaEngine::Screen::get_width(), MorvaEngine::Screen::get_height());
    return aspectRatio;
}

void CameraInfo::ResetForTests() { aspectRatio = AspectRatio::None; }

MORVA_BIND(CameraInfo) {
    MORVA_STATIC_FIELD(aspectRatio, managed::FieldAttr::Private);
    MORVA_GETTER(AspectRatio, managed::MethodAttr::Public | managed::MethodAttr::Static);
}

}  // namespace Vantor::Common
