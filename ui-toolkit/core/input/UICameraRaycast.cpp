// The UI cameras' list and event handler, the raycast into widgets and colliders, hover and selection.

#include <cmath>
#include <cstdint>

#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UIRect.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace {
using RVector3 = MorvaEngine::Vector3;

// Finds the object under a screen point and keeps track of the selected one. Raycast tries the
// cameras in list order and stops at the first that hits, leaving the result in the shared
// hoveredObject and lastWorldPosition. In the UI modes the candidates pass AcceptsHit, several are
// sorted by depth, and the first that all its parent panels show wins. A selection is stored in
// mNextSelection by SetSelection and put in place at the end of the frame by the ChangeSelection
// coroutine.
bool InViewport(float v) { return !std::isnan(v) && v >= 0.0f && v <= 1.0f; }

// The widget, hit-check and transparency tests every candidate hit passes.
bool AcceptsHit(MorvaEngine::GameObject* go, RVector3 point) {
    // A widget decides for itself through its visibility and its hit check; the parent's alpha
    // matters only for objects without one.
    if (UIWidget* w = go->GetComponent<UIWidget>()) {
        if (!w->get_isVisible()) return false;
        if (w->hitCheck != nullptr && !w->hitCheck->Invoke(point)) return false;
        return true;
    }
    UIRect* rect = LiroTools::FindInParents<UIRect>(go);
    // An object with no UIRect above it is accepted.
    return !(rect != nullptr && rect->finalAlpha < 0.001f);
}

// Highest raycast depth first; the list's sort keeps equal depths in their physics order.
int32_t DeeperFirst(const UICamera::DepthEntry& a, const UICamera::DepthEntry& b) {
    // Depth 5 against 2 gives -1 and comes first. Comparing instead of subtracting cannot
    // overflow.
    return b.depth < a.depth ? -1 : (b.depth > a.depth ? 1 : 0);
}
}  // namespace

// --- The list and the event handler ---

UICamera* UICamera::get_eventHandler() {
    // The first camera in list order that is alive, enabled and active is the handler, so the
    // answer can change whenever a camera is switched off. With none left it is null.
    BetterList<UICamera*>* cameras = Cameras();
    for (int32_t i = 0; i < cameras->size; ++i) {
        UICamera* cam = cameras->buffer->Get()[i];
        if (!managed::IsAlive(cam) || !cam->get_enabled() || !LiroTools::GetActive(cam->get_gameObject())) continue;
        return cam;
    }
    return nullptr;
}

bool UICamera::get_handlesEvents() { return get_eventHandler() == this; }

MorvaEngine::Camera* UICamera::get_mainCamera() {
    UICamera* handler = get_eventHandler();
    return handler != nullptr ? handler->get_cachedCamera() : nullptr;
}

MorvaEngine::Camera* UICamera::get_cachedCamera() {
    // Looked up on first use and kept; a lookup that found nothing is tried again on the next
    // call.
    if (!mCam) mCam = GetComponent<Camera>();
    return mCam.Get();
}

// Puts the higher camera depth first: 1 against 3 returns 1, so the camera at 3 goes ahead. In a
// list sorted this way, the camera drawn on top gets the raycast first.
int32_t UICamera::CompareFunc(UICamera* a, UICamera* b) {
    // A UI camera without an engine camera fails as a managed call through null would.
    float da = managed::Ref<Camera>(managed::Ptr<UICamera>(a)->get_cachedCamera())->get_depth();
    float db = managed::Ref<Camera>(managed::Ptr<UICamera>(b)->get_cachedCamera())->get_depth();
    if (da < db) return 1;
    if (da > db) return -1;
    return 0;
}

UICamera* UICamera::FindCameraForLayer(int32_t layer) {
    // Layer 5 gives the mask 32, and the first camera whose culling mask has that bit is returned.
    int32_t layerMask = 1 << layer;
    BetterList<UICamera*>* cameras = Cameras();
    for (int32_t i = 0; i < cameras->size; ++i) {
        UICamera* cam = cameras->buffer->Get()[i];
        Camera* uc = managed::IsAlive(cam) ? cam->get_cachedCamera() : nullptr;
        if (managed::IsAlive(uc) && (uc->get_cullingMask() & layerMask) != 0) return cam;
    }
    return nullptr;
}

// --- Raycasts ---

bool UICamera::Raycast(Vector3 inPos) {
    // The order of the list decides which camera wins. After a miss everywhere, currentCamera is
    // left at the last active camera tried.
    BetterList<UICamera*>* cameras = Cameras();
    for (int32_t i = 0; i < cameras->size; ++i) {
        UICamera* cam = cameras->buffer->Get()[i];
        if (!LiroTools::GetActive(cam)) continue;
        if (cam->RaycastFromCamera(inPos)) return true;
    }
    return false;
}

bool UICamera::RaycastFromCamera(Vector3 inPos) {
    Camera* cam = get_cachedCamera();
    currentCamera = cam;
    if (!managed::IsAlive(cam)) return false;
    Vector3 viewport = cam->ScreenToViewportPoint(inPos);
    // A point outside this camera's own part of the screen, or one that gives NaN, is left to the
    // next camera.
    if (!InViewport(viewport.x) || !InViewport(viewport.y)) return false;
    MorvaEngine::Ray ray = cam->ScreenPointToRay(inPos);
    // An object must be both drawn by this camera and allowed as a receiver.
    int32_t mask = cam->get_cullingMask() & eventReceiverMask.m_Mask;
    // Without a positive range the ray covers the clipping depth: planes at 0.3 and 1000 give
    // 999.7.
    float dist = rangeDistance > 0.0f ? rangeDistance : cam->get_farClipPlane() - cam->get_nearClipPlane();
    // A shared list that has to be empty on entry, so every path that fills it also clears it.
    BetterList<DepthEntry>* hits = Hits();

    if (eventType == EventType::World_3D) {
        // World objects have no widget depth, so the nearest collider simply wins.
        if (!MorvaEngine::Physics::Raycast(ray, &lastHit, dist, mask)) return false;
        lastWorldPosition = lastHit.get_point();
        hoveredObject = lastHit.get_collider()->get_gameObject();
        UICamera* first = Cameras()->buffer->Get()[0];
        if (!first->eventsGoToColliders) {
            // Lets a body made of several child colliders receive the events as one object.
            MorvaEngine::Rigidbody* rb = FindRootRigidbody(hoveredObject->get_transform());
            if (managed::IsAlive(rb)) hoveredObject = rb->get_gameObject();
        }
        return true;
    }

    if (eventType == EventType::UI_3D) {
        // All hits are needed, because the topmost widget is decided by raycast depth and not by
        // the distance along the ray.
        managed::Array<MorvaEngine::RaycastHit>* found = MorvaEngine::Physics::RaycastAll(ray, dist, mask);
        int32_t count = found != nullptr ? found->Length() : 0;
        if (count > 1) {
            for (int32_t b = 0; b < count; ++b) {
                const MorvaEngine::RaycastHit& hit = found->Get()[b];
                GameObject* go = hit.get_collider()->get_gameObject();
                if (!AcceptsHit(go, hit.get_point())) continue;
                mHit.depth = LiroTools::CalculateRaycastDepth(go);
                // INT32_MAX is treated as having no depth and drops the candidate.
                if (mHit.depth == INT32_MAX) continue;
                mHit.hit = hit;
                mHit.point = hit.get_point();
                mHit.go = go;
                hits->Add(mHit);
            }
            hits->Sort(&DeeperFirst);
            // Visibility is tested after sorting, so the walk up the panels ends with the first
            // candidate that passes.
            for (int32_t b = 0; b < hits->size; ++b) {
                const DepthEntry& entry = hits->buffer->Get()[b];
                if (!IsVisible(entry)) continue;
                // Taken out before Clear, since entry refers into the list's buffer.
                lastHit = entry.hit;
                hoveredObject = entry.go;
                lastWorldPosition = entry.point;
                hits->Clear();
                return true;
            }
            hits->Clear();
        } else if (count == 1) {
            // A single hit needs no ordering, so neither the depth nor the list is used.
            const MorvaEngine::RaycastHit& hit = found->Get()[0];
            GameObject* go = hit.get_collider()->get_gameObject();
            if (!AcceptsHit(go, hit.get_point())) return false;
            if (IsVisible(hit.get_point(), go)) {
                lastHit = hit;
                lastWorldPosition = hit.get_point();
                hoveredObject = go;
                return true;
            }
        }
        return false;
    }

    // The 2D types place the pointer on the plane z = 0.
    float enter = 0.0f;
    // Fails when the ray does not meet the plane in front of the camera; otherwise enter is the
    // distance along the ray to it.
    if (!m2DPlane.Raycast(ray, enter)) return false;
    Vector3 point = ray.GetPoint(enter);
    Vector2 point2{point.x, point.y};
    if (eventType == EventType::World_2D) {
        MorvaEngine::Collider2D* c2d = MorvaEngine::Physics2D::OverlapPoint(point2, mask);
        if (!managed::IsAlive(c2d)) return false;
        lastWorldPosition = point;
        hoveredObject = c2d->get_gameObject();
        if (!eventsGoToColliders) {
            MorvaEngine::Rigidbody2D* rb = FindRootRigidbody2D(hoveredObject->get_transform());
            if (managed::IsAlive(rb)) hoveredObject = rb->get_gameObject();
        }
        return true;
    }

    // Set before the candidates are tested, because they are all judged at this one point. It
    // therefore changes even when nothing is hit.
    lastWorldPosition = point;
    managed::Array<MorvaEngine::Collider2D*>* found = MorvaEngine::Physics2D::OverlapPointAll(point2, mask);
    int32_t count = found != nullptr ? found->Length() : 0;
    if (count > 1) {
        for (int32_t b = 0; b < count; ++b) {
            GameObject* go = found->Get()[b]->get_gameObject();
            if (!AcceptsHit(go, lastWorldPosition)) continue;
            mHit.depth = LiroTools::CalculateRaycastDepth(go);
            if (mHit.depth == INT32_MAX) continue;
            mHit.go = go;
            mHit.point = lastWorldPosition;
            hits->Add(mHit);
        }
        hits->Sort(&DeeperFirst);
        for (int32_t b = 0; b < hits->size; ++b) {
            const DepthEntry& entry = hits->buffer->Get()[b];
            if (!IsVisible(entry)) continue;
            // lastHit is left alone here, as a 2D overlap yields no RaycastHit.
            hoveredObject = entry.go;
            hits->Clear();
            return true;
        }
        hits->Clear();
    } else if (count == 1) {
        GameObject* go = found->Get()[0]->get_gameObject();
        if (!AcceptsHit(go, lastWorldPosition)) return false;
        if (IsVisible(lastWorldPosition, go)) {
            hoveredObject = go;
            return true;
        }
    }
    return false;
}

bool UICamera::IsVisible(DepthEntry de) { return IsVisible(de.point, de.go); }

// Every panel up the chain must show the point, since an outer panel can clip what an inner one
// shows. An object without a panel counts as visible.
bool UICamera::IsVisible(Vector3 worldPoint, GameObject* go) {
    for (UIPanel* panel = LiroTools::FindInParents<UIPanel>(go); managed::IsAlive(panel);
         panel = panel->get_parentPanel()) {
        if (!panel->IsVisible(worldPoint)) return false;
    }
    return true;
}

// Searches from the object upwards and gives up at a panel, so UI objects keep their own events
// even if a body sits above the panel. The panel is tested first, so one on the same object as the
// body wins.
MorvaEngine::Rigidbody* UICamera::FindRootRigidbody(Transform* trans) {
    for (; managed::IsAlive(trans); trans = trans->get_parent()) {
        if (managed::IsAlive(trans->GetComponent<UIPanel>())) return nullptr;
        MorvaEngine::Rigidbody* rb = trans->get_rigidbody();
        if (managed::IsAlive(rb)) return rb;
    }
    return nullptr;
}

// The same walk for 2D bodies, with the same stop at a panel.
MorvaEngine::Rigidbody2D* UICamera::FindRootRigidbody2D(Transform* trans) {
    for (; managed::IsAlive(trans); trans = trans->get_parent()) {
        if (managed::IsAlive(trans->GetComponent<UIPanel>())) return nullptr;
        MorvaEngine::Rigidbody2D* rb = trans->get_rigidbody2D();
        if (managed::IsAlive(rb)) return rb;
    }
    return nullptr;
}

// --- Hover ---

bool UICamera::get_isOverUI() {
    // While a touch is being processed its own record answers; otherwise the last hovered object
    // does. Landing on fallThrough does not count as being over the UI.
    if (currentTouch.Get() != nullptr) return currentTouch->get_isOverUI();
    GameObject* go = hoveredObject.Get();
    return managed::IsAlive(go) && !Same(go, fallThrough.Get()) && LiroTools::FindInParents<UIRoot>(go) != nullptr;
}

// The mouse highlights what it hovers and the controller what is selected; under the touch scheme
// nothing is highlighted.
bool UICamera::IsHighlighted(GameObject* go) {
    if (currentScheme == ControlScheme::Mouse) return Same(hoveredObject.Get(), go);
    if (currentScheme == ControlScheme::Controller) return Same(mCurrentSelection.Get(), go);
    return false;
}

MorvaEngine::GameObject* UICamera::get_genericEventHandler() { return mGenericHandler.Get(); }
void UICamera::set_genericEventHandler(GameObject* value) { mGenericHandler = value; }

// --- Selection ---

MorvaEngine::GameObject* UICamera::get_selectedObject() { return mCurrentSelection.Get(); }
void UICamera::set_selectedObject(GameObject* value) { SetSelection(value, currentScheme); }

void UICamera::SetSelection(GameObject* go, ControlScheme scheme) {
    // A running change picks the replacement up.
    if (managed::IsAlive(mNextSelection.Get())) {
        // Only the target is replaced: mNextScheme stays that of the first request, and no second
        // coroutine is started.
        mNextSelection = go;
        return;
    }
    if (Same(mCurrentSelection.Get(), go)) return;
    mNextSelection = go;
    mNextScheme = scheme;
    BetterList<UICamera*>* cameras = Cameras();
    if (cameras->size == 0) return;
    // The coroutine runs on the camera that draws the object's layer, because ChangeSelection
    // makes its own camera the current one. Clearing the selection has no layer to go by and uses
    // the first camera.
    UICamera* cam = managed::IsAlive(go) ? FindCameraForLayer(go->get_layer()) : cameras->buffer->Get()[0];
    if (managed::IsAlive(cam)) cam->StartCoroutine(cam->ChangeSelection());
}

managed::Enumerator UICamera::ChangeSelection() {
    // Waiting until the frame ends lets later requests in the same frame replace the target.
    co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
    GameObject* old = mCurrentSelection.Get();
    // Sent while mCurrentSelection still holds the old object, so receivers can still read it.
    if (onSelect.Get() != nullptr) onSelect->Invoke(old, false);
    Notify(old, MORVA_LITERAL("OnSelect"), managed::Box(false));
    // Read only after the deselect event, so a target that a receiver put in its place during that
    // event is the one used.
    mCurrentSelection = mNextSelection.Get();
    // Cleared before the select event, so a receiver that selects something else starts a new
    // change.
    mNextSelection = nullptr;
    GameObject* now = mCurrentSelection.Get();
    if (managed::IsAlive(now)) {
        current = this;
        currentCamera = mCam.Get();
        currentScheme = mNextScheme;
        // Set before the event goes out. ProcessOthers reads it to keep typed letters from
        // navigating.
        inputHasFocus = managed::IsAlive(now->GetComponent<UIInput>());
        if (onSelect.Get() != nullptr) onSelect->Invoke(now, true);
        Notify(now, MORVA_LITERAL("OnSelect"), managed::Box(true));
        current = nullptr;
    } else {
        inputHasFocus = false;
    }
}
