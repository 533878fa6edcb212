/*
 * Moves a scroll view's panel so that one of its items ends up in the middle of the clip area.
 * Recenter finds the scroll view on first use, subscribes to its drag-end events and picks an
 * item; both CenterOn overloads then turn that item into a SpringPanel move. Enabling and
 * disabling maintain the scroll view's centerOnChild back reference, while the drag-end handlers
 * stay subscribed. A click on an item goes through an enclosing UICenterOnChild if there is one,
 * and otherwise springs the clipped panel directly.
 */
#include "ui-toolkit/interaction/UICenterOnChild.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace {
using CentreVector3 = MorvaEngine::Vector3;

CentreVector3 PanelCentre(UIPanel* panel) {
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre in world space even
    // when the panel is rotated.
    managed::Array<CentreVector3>* c = panel->get_worldCorners();
    return CentreVector3::Lerp(c->Get()[0], c->Get()[2], 0.5f);
}

void ListenToDragEnd(UIProgressBar* bar, UIProgressBar::OnDragFinished* handler) {
    // A scroll view may lack either bar. Combine keeps the handlers other code has already
    // attached.
    if (managed::IsAlive(bar)) bar->onDragFinished = managed::Combine(bar->onDragFinished, handler);
}
}  // namespace

void UICenterOnChild::OnEnable() {
    // On the first enable the scroll view is still unknown, and Start does the work through
    // Recenter. Later enables pass this test and put back the reference that OnDisable cleared.
    if (!mScrollView) return;
    mScrollView->centerOnChild = this;
    Recenter();
}

void UICenterOnChild::OnDisable() {
    if (mScrollView) mScrollView->centerOnChild = nullptr;
}

// Recenter compares the threshold with both d and -d, which needs a value that is not negative:
// -40 becomes 40.
void UICenterOnChild::OnValidate() { nextPageThreshold = std::fabs(nextPageThreshold); }

void UICenterOnChild::OnDragFinished() {
    // The handlers are not removed on disable, so a disabled component has to ignore the event
    // here.
    if (get_enabled()) Recenter();
}

void UICenterOnChild::Recenter() {
    using MorvaEngine::Transform;
    // Runs until a scroll view is found. As the handlers are attached in this block, later calls
    // to Recenter do not attach them again.
    if (!mScrollView) {
        mScrollView = LiroTools::FindInParents<UIScrollView>(get_gameObject());
        if (!mScrollView) {
            std::string text = GetClass()->GetName() + " requires " + managed::ClassOf<UIScrollView>()->GetName() +
                               " on a parent object in order to work";
            MorvaEngine::Debug::LogWarning(System::String::New(text), this);
            set_enabled(false);
            return;
        }
        mScrollView->centerOnChild = this;
        mScrollView->onDragFinished = managed::Combine(
            mScrollView->onDragFinished,
            managed::NewDelegate<UIScrollView::OnDragNotification>(this, &UICenterOnChild::OnDragFinished));
        ListenToDragEnd(mScrollView->horizontalScrollBar.Get(),
                        managed::NewDelegate<UIProgressBar::OnDragFinished>(this, &UICenterOnChild::OnDragFinished));
        ListenToDragEnd(mScrollView->verticalScrollBar.Get(),
                        managed::NewDelegate<UIProgressBar::OnDragFinished>(this, &UICenterOnChild::OnDragFinished));
    }
    UIPanel* panel = mScrollView->get_panel();
    if (!managed::IsAlive(panel)) return;
    Transform* trans = get_transform();
    if (trans->get_childCount() == 0) return;

    CentreVector3 panelCenter = PanelCentre(panel);
    // A local copy, because SpringDampen reduces the vector it is given; the scroll view's own
    // momentum stays as it was.
    CentreVector3 momentum = mScrollView->get_currentMomentum() * mScrollView->momentumAmount;
    CentreVector3 travel = LiroMath::SpringDampen(momentum, 9.0f, 2.0f);
    // Content that will still move by the travel brings to the centre an item now lying that far
    // behind it. With a travel of 500 along x, the search is made 5 units to the left of the
    // centre.
    CentreVector3 pickingPoint = panelCenter - travel * 0.01f;

    float best = std::numeric_limits<float>::max();
    Transform* closest = nullptr;
    // Counts active children only. With children A (inactive), B and C, choosing C gives index 1.
    int32_t activeIndex = 0;
    for (int32_t i = 0, n = trans->get_childCount(), active = 0; i < n; ++i) {
        Transform* t = trans->GetChild(i);
        if (!t->get_gameObject()->get_activeInHierarchy()) continue;
        float sqrDist = (t->get_position() - pickingPoint).get_sqrMagnitude();
        // The strict comparison keeps the earlier child when two are equally near. Without an
        // active child, closest stays null and CenterOn clears the centred object.
        if (sqrDist < best) {
            best = sqrDist;
            closest = t;
            activeIndex = active;
        }
        ++active;
    }

    UICamera::MouseOrTouch* touch = UICamera::currentTouch.Get();
    // The swipe rule applies when the nearest child is the one already centred. A drag long enough
    // to reach another child has changed the item by itself and is not advanced further.
    if (nextPageThreshold > 0.0f && touch != nullptr && closest != nullptr && mCenteredObject &&
        mCenteredObject.Get() == closest->get_gameObject()) {
        CentreVector3 totalDelta =
            trans->get_rotation() * CentreVector3{touch->totalDelta.x, touch->totalDelta.y, 0.0f};
        float d;
        switch (mScrollView->movement) {
            case UIScrollView::Movement::Horizontal:
                d = totalDelta.x;
                break;
            case UIScrollView::Movement::Vertical:
                d = totalDelta.y;
                break;
            default:
                d = totalDelta.get_magnitude();
                break;
        }
        if (std::fabs(d) > nextPageThreshold) {
            auto* grid = GetComponent<UIGrid>();
            if (managed::IsAlive(grid) && grid->sorting != UIGrid::Sorting::None) {
                UIGrid::TransformList* list = grid->GetChildList();
                const int32_t count = list->get_Count();
                // A positive d selects the previous item and a negative one the next, stopping at
                // the ends. With a threshold of 40 and activeIndex 2, d = 60 gives item 1 and d =
                // -60 gives item 3; at index 0, d = 60 stays on item 0.
                if (d > nextPageThreshold)
                    closest = activeIndex > 0 ? (*list)[activeIndex - 1] : (*list)[0];
                else if (d < -nextPageThreshold)
                    closest = activeIndex < count - 1 ? (*list)[activeIndex + 1] : (*list)[count - 1];
            } else {
                // closest is left unchanged here, so the panel springs back to the current item.
                MorvaEngine::Debug::LogWarning(
                    MORVA_LITERAL("Next Page Threshold requires a sorted UIGrid in order to work properly"), this);
            }
        }
    }
    CenterOn(closest, panelCenter);
}

void UICenterOnChild::CenterOn(MorvaEngine::Transform* target) {
    if (!mScrollView) return;
    UIPanel* panel = mScrollView->get_panel();
    if (!managed::IsAlive(panel)) return;
    CenterOn(target, PanelCentre(panel));
}

void UICenterOnChild::CenterOn(MorvaEngine::Transform* target, MorvaEngine::Vector3 panelCenter) {
    UIPanel* panel = mScrollView ? mScrollView->get_panel() : nullptr;
    if (managed::IsAlive(target) && managed::IsAlive(panel)) {
        MorvaEngine::Transform* panelTrans = panel->get_cachedTransform();
        // Recorded when the move begins, so centeredObject already names the new item while the
        // panel is still travelling.
        mCenteredObject = target->get_gameObject();
        // Both points are taken into panel space, so the difference can be subtracted from the
        // panel's local position. An item at x = 300 with the centre at 100 gives 200, and a panel
        // at -50 is sent to -250.
        CentreVector3 offset =
            panelTrans->InverseTransformPoint(target->get_position()) - panelTrans->InverseTransformPoint(panelCenter);
        // An axis that the view cannot scroll must not shift, even if the item is off centre on
        // it.
        if (!mScrollView->get_canMoveHorizontally()) offset.x = 0.0f;
        if (!mScrollView->get_canMoveVertically()) offset.y = 0.0f;
        offset.z = 0.0f;
        SpringPanel* sp =
            SpringPanel::Begin(panel->get_cachedGameObject(), panelTrans->get_localPosition() - offset, springStrength);
        sp->onFinished = onFinished;
    } else {
        mCenteredObject = nullptr;
    }
    // Called at once rather than on arrival, and with null when nothing could be centred.
    // onFinished is the callback tied to the spring.
    if (onCenter != nullptr) onCenter->Invoke(mCenteredObject.Get());
}

void UICenterOnClick::OnClick() {
    UICenterOnChild* center = LiroTools::FindInParents<UICenterOnChild>(get_gameObject());
    UIPanel* panel = LiroTools::FindInParents<UIPanel>(get_gameObject());
    if (managed::IsAlive(center)) {
        // A disabled UICenterOnChild still ends the search: the click then does nothing instead of
        // moving the panel directly.
        if (center->get_enabled()) center->CenterOn(get_transform());
        return;
    }
    if (!managed::IsAlive(panel) || panel->get_clipping() == UIDrawCallClipping::None) return;
    managed::Ref<UIScrollView> sv = panel->GetComponent<UIScrollView>();
    MorvaEngine::Transform* panelTrans = panel->get_cachedTransform();
    // The negated item position is the panel position that cancels it: an item at (200, -30) sends
    // the panel to (-200, 30). An axis that cannot scroll takes the panel's present coordinate
    // below.
    CentreVector3 target = panelTrans->InverseTransformPoint(get_transform()->get_position()) * -1.0f;
    if (!sv->get_canMoveHorizontally()) target.x = panelTrans->get_localPosition().x;
    if (!sv->get_canMoveVertically()) target.y = panelTrans->get_localPosition().y;
    SpringPanel::Begin(panel->get_cachedGameObject(), target, 6.0f);
}

MORVA_BIND(UICenterOnChildOnCenterCallback) {}

MORVA_BIND(UICenterOnChild) {
    using namespace managed;
    // The callbacks are reachable from scripts but not saved, so they have to be assigned at run
    // time.
    constexpr uint32_t kRunTime = FieldAttr::Public | FieldAttr::NotSerialized;
    constexpr uint32_t kHidden = FieldAttr::Private | FieldAttr::NotSerialized;
    using T = MorvaEngine::Transform;
    MORVA_FIELD(springStrength);
    MORVA_FIELD(nextPageThreshold);
    MORVA_FIELD(onFinished, kRunTime);
    MORVA_FIELD(onCenter, kRunTime);
    MORVA_FIELD(mScrollView, kHidden);
    MORVA_FIELD(mCenteredObject, kHidden);
    MORVA_GETTER(centeredObject);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnValidate);
    MORVA_METHOD(OnDragFinished, MethodAttr::Private);
    MORVA_METHOD(Recenter);
    // CenterOn has two overloads, so the signature must be spelled out to select the one being
    // bound.
    MORVA_OVERLOAD(CenterOn, (void(T*))).Params("target");
    MORVA_OVERLOAD(CenterOn, (void(T*, MorvaEngine::Vector3)), MethodAttr::Private).Params("target, panelCenter");
}

MORVA_BIND(UICenterOnClick) { MORVA_METHOD(OnClick); }
