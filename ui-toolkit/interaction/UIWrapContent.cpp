/*
 * Sorting caches the panel, the scroll view and the axis, refills the child list and lays it out;
 * wrapping then works from that cached state, so a sort has to come before it. Start does both and
 * hooks the panel's clip movement, after which scrolling comes back through OnMove into
 * WrapContent. Layout and wrapping both report a child through UpdateItem, which derives the item
 * index from where the child stands, so the position must be set before that call.
 */
#include "ui-toolkit/interaction/UIWrapContent.h"

#include <cmath>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace {
using WrapVector3 = MorvaEngine::Vector3;

// The item index of a position along the strip; 0 for a pitch of 0 (the quotient has no whole value).
int32_t ItemIndexAt(float position, int32_t itemSize) {
    if (itemSize == 0) return 0;
    float q = position / static_cast<float>(itemSize);
    // An infinite or NaN position also leaves nothing to round, so it counts as item 0 as well.
    if (!std::isfinite(q)) return 0;
    // With a pitch of 100, position 230 gives item 2 and -300 gives item -3.
    return MorvaEngine::Mathf::RoundToInt(q);
}
}  // namespace

UIWrapContent::UIWrapContent() : mChildren(managed::New<managed::List<Transform*>>()) {}

void UIWrapContent::Start() {
    SortBasedOnScrollMovement();
    WrapContent();
    if (mScroll) {
        // Assigned rather than combined: a handler that was already on the panel is replaced.
        mScroll->GetComponent<UIPanel>()->onClipMove =
            managed::NewDelegate<UIPanel::OnClippingMoved>(this, &UIWrapContent::OnMove);
    }
    // From here on wrapping initialises just the children it moves. The first pass also does so
    // for those already in range, so at start a child can be initialised twice, by the layout and
    // by that pass.
    mFirstTime = false;
}

void UIWrapContent::OnMove(UIPanel*) { WrapContent(); }

bool UIWrapContent::CacheScrollView() {
    mTrans = get_transform();
    mPanel = LiroTools::FindInParents<UIPanel>(get_gameObject());
    mScroll = mPanel->GetComponent<UIScrollView>();
    if (!mScroll) return false;
    // The strip needs a single axis. Any other movement returns false, and Rebuild then leaves the
    // child list and the positions as they were.
    if (mScroll->movement == UIScrollView::Movement::Horizontal)
        mHorizontal = true;
    else if (mScroll->movement == UIScrollView::Movement::Vertical)
        mHorizontal = false;
    else
        return false;
    return true;
}

void UIWrapContent::Rebuild(bool alphabetic) {
    if (!CacheScrollView()) return;
    mChildren->Clear();
    // The list is a snapshot: children added or removed later are not taken up until the next
    // sort.
    for (int32_t i = 0, n = mTrans->get_childCount(); i < n; ++i) mChildren->Add(mTrans->GetChild(i));
    int32_t (*cmp)(Transform*, Transform*) =
        alphabetic ? &UIGrid::SortByName : (mHorizontal ? &UIGrid::SortHorizontal : &UIGrid::SortVertical);
    mChildren->Sort([cmp](Transform* a, Transform* b) { return cmp(a, b); });
    ResetChildPositions();
}

void UIWrapContent::SortBasedOnScrollMovement() { Rebuild(false); }
void UIWrapContent::SortAlphabetically() { Rebuild(true); }

void UIWrapContent::ResetChildPositions() {
    for (int32_t i = 0, n = mChildren->get_Count(); i < n; ++i) {
        Transform* t = (*mChildren)[i];
        // With a pitch of 100 the third child gets x = 200, or y = -200 in a vertical view, where
        // the strip grows downwards.
        const float at = static_cast<float>(i) * static_cast<float>(itemSize);
        t->set_localPosition(mHorizontal ? WrapVector3{at, 0.0f, 0.0f} : WrapVector3{0.0f, -at, 0.0f});
        UpdateItem(t, i);
    }
}

void UIWrapContent::WrapContent() {
    const int32_t n = mChildren->get_Count();
    // Five children at a pitch of 100 give extents of 250 and a span of 500: the child at 0 moves
    // to 500, one pitch past the last one at 400, so the spacing stays even.
    const float extents = static_cast<float>(itemSize) * static_cast<float>(n) * 0.5f;
    const float span = extents * 2.0f;
    managed::Array<WrapVector3>* worldCorners = mPanel->get_worldCorners();
    WrapVector3 corners[4];
    // Brought into the strip's local space, the corners can be compared with the children's local
    // positions.
    for (int32_t i = 0; i < 4; ++i) corners[i] = mTrans->InverseTransformPoint(worldCorners->Get()[i]);
    WrapVector3 center = WrapVector3::Lerp(corners[0], corners[2], 0.5f);
    // Equal limits, as in the defaults, mean no limits. Indices fall downwards in a vertical view,
    // so ten items from the top need -9 and 0.
    const bool limited = minIndex != maxIndex;
    bool allWithinRange = true;
    const int axis = mHorizontal ? 0 : 1;
    auto along = [axis](const WrapVector3& v) { return axis == 0 ? v.x : v.y; };
    const float lo = along(corners[0]) - static_cast<float>(itemSize);
    const float hi = along(corners[2]) + static_cast<float>(itemSize);
    const float centre = along(center);
    // The clip offset less the strip's own position, the same for every child.
    MorvaEngine::Vector2 co = mPanel->get_clipOffset();
    WrapVector3 own = mTrans->get_localPosition();
    const float cullShift = axis == 0 ? co.x - own.x : co.y - own.y;
    for (int32_t i = 0; i < n; ++i) {
        Transform* t = (*mChildren)[i];
        WrapVector3 pos = t->get_localPosition();
        // A reference into the local copy: the transform changes only at set_localPosition, so a
        // move refused by the limits leaves the child in place.
        float& coord = axis == 0 ? pos.x : pos.y;
        float distance = coord - centre;
        if (distance < -extents || distance > extents) {
            coord += distance < -extents ? span : -span;
            distance = coord - centre;
            int32_t realIndex = ItemIndexAt(coord, itemSize);
            if (!limited || (minIndex <= realIndex && realIndex <= maxIndex)) {
                t->set_localPosition(pos);
                UpdateItem(t, i);
            } else {
                allWithinRange = false;
            }
        } else if (mFirstTime) {
            UpdateItem(t, i);
        }
        if (cullContent) {
            distance += cullShift;
            MorvaEngine::GameObject* go = t->get_gameObject();
            const bool visible = distance > lo && distance < hi;
            // A child already in that state is left alone: switching it on again would walk its widgets.
            if (go->get_activeSelf() != visible && !UICamera::IsPressed(go)) LiroTools::SetActive(go, visible, false);
        }
    }
    // Set anew on each pass: on when the limits refused a move, off when every child fitted, as in
    // a strip without limits.
    mScroll->restrictWithinPanel = !allWithinRange;
}

void UIWrapContent::OnValidate() {
    // Equal limits count as none in WrapContent, so 5 and 3 become 5 and 5, which is an unlimited
    // strip.
    if (maxIndex < minIndex) maxIndex = minIndex;
}

void UIWrapContent::UpdateItem(Transform* item, int32_t index) {
    if (onInitializeItem == nullptr) return;
    WrapVector3 pos = item->get_localPosition();
    // The laid-out children of a vertical view have y = 0, -100, -200 at a pitch of 100, so the
    // handler gets items 0, -1, -2 there while the strip index runs 0, 1, 2.
    int32_t realIndex = ItemIndexAt(mScroll->movement == UIScrollView::Movement::Vertical ? pos.y : pos.x, itemSize);
    onInitializeItem->Invoke(item->get_gameObject(), index, realIndex);
}

MORVA_BIND(UIWrapContentOnInitializeItem) {}

MORVA_BIND(UIWrapContent) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    constexpr uint32_t kHidden = FieldAttr::Family | FieldAttr::NotSerialized;
    MORVA_FIELD(itemSize);
    MORVA_FIELD(cullContent);
    MORVA_FIELD(minIndex);
    MORVA_FIELD(maxIndex);
    // Not serialised, so the handler has to be set from code.
    MORVA_FIELD(onInitializeItem, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(mTrans, kHidden);
    MORVA_FIELD(mPanel, kHidden);
    MORVA_FIELD(mScroll, kHidden);
    MORVA_FIELD(mHorizontal, kHidden);
    MORVA_FIELD(mFirstTime, kHidden);
    MORVA_FIELD(mChildren, kHidden);
    MORVA_METHOD(Start, kVirtual);
    MORVA_METHOD(OnMove, kVirtual).Params("panel");
    MORVA_METHOD(UpdateItem, kVirtual).Params("item, index");
    MORVA_METHOD(SortBasedOnScrollMovement);
    MORVA_METHOD(SortAlphabetically);
    MORVA_METHOD(CacheScrollView);
    MORVA_METHOD(WrapContent);
    MORVA_METHOD(OnValidate);
}
