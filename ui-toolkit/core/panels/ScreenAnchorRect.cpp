/*
 * Works out the rectangle an anchored object is measured against by trying sources in a fixed
 * order: a live widget on the container, then a live panel, then the bounds of the widgets under
 * the container, and the camera only when there is no container. The result also carries the
 * widget and panel it found, and a flag that tells the caller whether the rectangle is in screen
 * pixels.
 */
#include "ui-toolkit/core/panels/ScreenAnchorRect.h"

#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace {
MorvaEngine::Rect FromBounds(const MorvaEngine::Bounds& b) {
    MorvaEngine::Vector3 min = b.get_min(), size = b.get_size();
    return MorvaEngine::Rect{min.x, min.y, size.x, size.y};
}
}  // namespace

LiroContainerRect ComputeContainerRect(MorvaEngine::GameObject* container, MorvaEngine::Transform* relativeParent,
                                       MorvaEngine::Camera* uiCamera, UIRoot* root) {
    LiroContainerRect out;
    const bool hasContainer = managed::IsAlive(container);
    out.widget = hasContainer ? container->GetComponent<UIWidget>() : nullptr;
    out.panel = hasContainer ? container->GetComponent<UIPanel>() : nullptr;
    if (!managed::IsAlive(relativeParent)) relativeParent = nullptr;
    if (managed::IsAlive(out.widget)) {
        out.rect = FromBounds(out.widget->CalculateBounds(relativeParent));
    } else if (managed::IsAlive(out.panel)) {
        if (out.panel->get_clipping() == UIPanel::Clipping::None) {
            float sw = static_cast<float>(MorvaEngine::Screen::get_width());
            float sh = static_cast<float>(MorvaEngine::Screen::get_height());
            // Scales the screen to the root's units and halves it, as the rectangle is centred on
            // the origin. With a 2560 x 1440 screen and an active height of 720 the ratio is 0.25,
            // giving -640..640 by -360..360. Without a root it is half the screen in pixels.
            float ratio = managed::IsAlive(root) ? static_cast<float>(root->get_activeHeight()) / sh * 0.5f : 0.5f;
            out.rect = MorvaEngine::Rect::MinMaxRect(-sw * ratio, -sh * ratio, sw * ratio, sh * ratio);
        } else {
            MorvaEngine::Vector4 fr = out.panel->get_finalClipRegion();
            // The clip region holds a centre and a full size, while Rect starts at its minimum
            // corner: (100, 50, 200, 100) becomes a rectangle at (0, 0).
            out.rect = MorvaEngine::Rect{fr.x - fr.z * 0.5f, fr.y - fr.w * 0.5f, fr.z, fr.w};
        }
    } else if (hasContainer) {
        MorvaEngine::Transform* t = container->get_transform();
        MorvaEngine::Bounds b = relativeParent != nullptr ? LiroMath::CalculateRelativeWidgetBounds(relativeParent, t)
                                                          : LiroMath::CalculateRelativeWidgetBounds(t);
        out.rect = FromBounds(b);
    } else if (managed::IsAlive(uiCamera)) {
        out.cameraCase = true;
        out.rect = uiCamera->get_pixelRect();
    } else {
        return out;
    }
    out.found = true;
    return out;
}
