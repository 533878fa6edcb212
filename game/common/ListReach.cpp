/*
 * Tells whether a list cell lies close enough to the clipped view to be worth filling. Begin must
 * return true before cells are tested, because it measures the view's size in world space and Near
 * relies on that measure.
 */
#include "game/common/ListReach.h"

#include <cmath>

#include "platform/managed/Ref.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Common {

UIPanel* ListPanel(UIScrollView* scroll) {
    if (!managed::IsAlive(scroll)) return nullptr;
    if (UIPanel* panel = scroll->get_panel(); managed::IsAlive(panel)) return panel;
    return scroll->GetComponent<UIPanel>();
}

bool ListClips(UIScrollView* scroll) {
    UIPanel* view = ListPanel(scroll);
    return managed::IsAlive(view) && view->get_hasClipping();
}

bool ListReach::Begin(UIPanel* view) {
    using MorvaEngine::Vector3;
    if (!managed::IsAlive(view)) return false;
    MorvaEngine::Transform* viewTransform = view->get_transform();
    const Vector3 now = viewTransform->get_position();
    const MorvaEngine::Vector4 region = view->get_finalClipRegion();
    // Compared exactly, so the slightest movement starts a new look.
    if (looked && now.x == at.x && now.y == at.y && now.z == at.z && region.x == clip.x && region.y == clip.y &&
        region.z == clip.z && region.w == clip.w)
        return false;
    looked = true;
    at = now;
    clip = region;
    const Vector3 origin = viewTransform->TransformPoint(Vector3{0, 0, 0});
    // Transforming the clip's width and height and subtracting the origin leaves the view's size
    // in world units, with scale included and position cancelled out.
    const Vector3 corner = viewTransform->TransformPoint(Vector3{region.z, region.w, 0});
    reach = Vector3{std::fabs(corner.x - origin.x), std::fabs(corner.y - origin.y), 0};
    return true;
}

bool ListReach::Near(UIPanel* view, MorvaEngine::Transform* parent, MorvaEngine::Vector3 local, float halfWidth,
                     float halfHeight) const {
    using MorvaEngine::Vector3;
    const Vector3 low = parent->TransformPoint(Vector3{local.x - halfWidth, local.y - halfHeight, local.z});
    const Vector3 high = parent->TransformPoint(Vector3{local.x + halfWidth, local.y + halfHeight, local.z});
    // The cell's box grows by one view size on every side: with a reach of 4, a cell from x 5 to 6
    // is tested as 1 to 10.
    const Vector3 a{low.x - reach.x, low.y - reach.y, low.z}, b{low.x - reach.x, high.y + reach.y, low.z};
    const Vector3 c{high.x + reach.x, high.y + reach.y, high.z}, d{high.x + reach.x, low.y - reach.y, high.z};
    return view->IsVisible(a, b, c, d);
}

}  // namespace Vantor::Common
