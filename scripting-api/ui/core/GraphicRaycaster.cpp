/*
 * Turns a pointer position into raycast results for the graphics of one canvas, front-most first.
 * The event form picks the camera, drops points outside the viewport, measures how far away a
 * blocking collider is, then filters the candidates from RaycastKept by facing and distance.
 * Without a camera, RaycastKept narrows the search with cached screen boxes, rebuilt by KeepBoxes
 * when the graphic list or the rectangle placement version changes; with a camera it falls back to
 * testing each graphic. Both paths collect into one shared scratch list, which has to be cleared
 * before use and is sorted at the end.
 */
#include "scripting-api/ui/core/GraphicRaycaster.h"

#include <limits>

#include "Runtime/Core/SceneGraph/RectPlacementVersion.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/bindings/CanvasNativeReads.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/core/Graphic.h"

namespace MorvaEngine::UI {
using detail::Live;
using EventSystems::PointerEventData;
using EventSystems::RaycastResult;

namespace {
// Scratch storage shared by all raycasters. Its contents mean something only from a Clear to the
// AppendFrontFirst that follows, so nothing may be kept in it between raycasts.
managed::StaticRoot<managed::List<Graphic*>> s_SortedGraphics{managed::StaticImage::Engine};

// Allocates on first use; later calls return the same list still holding the previous raycast's
// graphics, which is why callers clear it.
managed::List<Graphic*>* SortedGraphics() {
    if (s_SortedGraphics.Get() == nullptr) s_SortedGraphics = managed::New<managed::List<Graphic*>>();
    return s_SortedGraphics.Get();
}

float RaycasterDot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Whether the graphic takes the pointer: drawn (depth -1: not yet placed by its canvas), the point in
// its rectangle and its own filters passed.
bool GraphicTakesPointer(Graphic* graphic, Vector2 pointerPosition, MorvaEngine::Camera* eventCamera) {
    // The tests run in this order so that the virtual Raycast, which may run filters, is asked
    // only about placed graphics whose rectangle contains the point.
    if (graphic->get_depth() == -1) return false;
    if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(), pointerPosition,
                                                            eventCamera)) {
        return false;
    }
    return graphic->Raycast(pointerPosition, eventCamera);
}

// Sorts by descending depth, so depths 3, 7, 5 come out as 7, 5, 3. It adds to results without
// clearing it; a caller wanting only this raycast's hits empties it first.
void AppendFrontFirst(managed::List<Graphic*>* sorted, managed::List<Graphic*>* results) {
    sorted->Sort([](Graphic* g1, Graphic* g2) {
        int32_t d1 = g1->get_depth(), d2 = g2->get_depth();
        return d2 < d1 ? -1 : (d2 > d1 ? 1 : 0);
    });
    for (int32_t i = 0; i < sorted->Count(); ++i) results->Add((*sorted)[i]);
}
}  // namespace

MorvaEngine::Canvas* GraphicRaycaster::get_canvas() {
    // The lookup is repeated only when the cached canvas is not live. The result can still be null
    // if the game object has no canvas, so Raycast and get_eventCamera check it.
    if (!Live(m_Canvas)) m_Canvas = GetComponent<MorvaEngine::Canvas>();
    return m_Canvas;
}

MorvaEngine::Camera* GraphicRaycaster::get_eventCamera() {
    MorvaEngine::Canvas* c = get_canvas();
    if (!Live(c)) return nullptr;
    const RenderMode mode = c->get_renderMode();
    if (mode == RenderMode::ScreenSpaceOverlay) return nullptr;
    MorvaEngine::Camera* worldCamera = c->get_worldCamera();
    // A camera-space canvas whose camera is missing is treated like an overlay and does not fall
    // back to the main camera.
    if (mode == RenderMode::ScreenSpaceCamera && !Live(worldCamera)) return nullptr;
    // A world canvas without a camera is seen through the main camera.
    return Live(worldCamera) ? worldCamera : MorvaEngine::Camera::get_main();
}

int32_t GraphicRaycaster::get_sortOrderPriority() {
    MorvaEngine::Canvas* c = get_canvas();
    if (c->get_renderMode() == RenderMode::ScreenSpaceOverlay) return c->get_sortingOrder();
    // The lowest possible value, so no overlay canvas can rank below a canvas of another mode on
    // this priority.
    return INT32_MIN;
}

int32_t GraphicRaycaster::get_renderOrderPriority() {
    MorvaEngine::Canvas* c = get_canvas();
    if (c->get_renderMode() == RenderMode::ScreenSpaceOverlay) return c->get_renderOrder();
    return INT32_MIN;
}

void GraphicRaycaster::Raycast(PointerEventData* eventData, managed::List<RaycastResult>* resultAppendList) {
    MorvaEngine::Canvas* c = get_canvas();
    if (!Live(c)) return;
    MorvaEngine::Camera* camera = get_eventCamera();
    // Normalises a camera that is not live to plain null, so the checks below and in RaycastKept
    // can compare with nullptr.
    if (!Live(camera)) camera = nullptr;
    Vector2 position = eventData->position;
    const Vector3 screenPoint{position.x, position.y, 0.0f};
    // Without an event camera the viewport is the screen.
    Vector2 viewport{position.x / static_cast<float>(Screen::get_width()),
                     position.y / static_cast<float>(Screen::get_height())};
    if (camera != nullptr) {
        const Vector3 v = camera->ScreenToViewportPoint(screenPoint);
        viewport = Vector2{v.x, v.y};
    }
    // Both edges count as inside. With a camera covering the left half of a 1920 pixel wide
    // screen, x = 480 gives 0.5 and passes, while x = 1200 gives 1.25 and is dropped.
    if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) return;

    // Stays at the maximum when nothing blocks, so the distance test in the loop lets ordinary
    // distances through.
    float hitDistance = std::numeric_limits<float>::max();
    Ray ray{};
    // Without a camera the ray stays zero; every later use of it is guarded by a camera check.
    if (camera != nullptr) ray = camera->ScreenPointToRay(screenPoint);
    // Blocking objects are found along the camera's ray; an overlay canvas, or one seen through no
    // camera, has neither ray nor clip range, so nothing blocks its graphics.
    if (c->get_renderMode() != RenderMode::ScreenSpaceOverlay && m_BlockingObjects != BlockingObjects::None &&
        camera != nullptr) {
        const float dist = camera->get_farClipPlane() - camera->get_nearClipPlane();
        if (m_BlockingObjects == BlockingObjects::ThreeD || m_BlockingObjects == BlockingObjects::All) {
            RaycastHit hit{};
            if (Physics::Raycast(ray.m_Origin, ray.m_Direction, &hit, dist, m_BlockingMask))
                hitDistance = hit.get_distance();
        }
        // The 2D hit gives a fraction of the cast length, so it is scaled back: clip planes at 1
        // and 1001 make dist 1000, and a fraction of 0.25 becomes 250.
        if (m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All) {
            const RaycastHit2D hit =
                Physics2D::Raycast(Vector2{ray.m_Origin.x, ray.m_Origin.y},
                                   Vector2{ray.m_Direction.x, ray.m_Direction.y}, dist, m_BlockingMask);
            // A 2D hit replaces a 3D one even when it is farther.
            if (Live(hit.get_collider())) hitDistance = hit.get_fraction() * dist;
        }
    }

    // The list is reused between calls and RaycastKept only appends, so hits from the previous
    // event would otherwise be reported again.
    m_RaycastResults->Clear();
    RaycastKept(c, camera, position, m_RaycastResults);
    for (int32_t index = 0; index < m_RaycastResults->Count(); ++index) {
        Graphic* graphic = (*m_RaycastResults)[index];
        MorvaEngine::GameObject* go = graphic->get_gameObject();
        MorvaEngine::Transform* t = go->get_transform();
        // The sign of the dot product decides: a graphic facing along the view gives 1 and stays,
        // one turned by 180 degrees gives -1 and is skipped. Without a camera the view is taken
        // along +z.
        if (m_IgnoreReversedGraphics) {
            // The graphic must face the way the viewer looks (edge-on is skipped).
            Vector3 cameraForward{0, 0, 1};
            if (camera != nullptr) cameraForward = camera->get_transform()->get_forward();
            Vector3 dir = t->get_forward();
            if (!(RaycasterDot(cameraForward, dir) > 0)) continue;
        }
        // Overlay canvases and canvases seen through no camera are flat: every hit is at distance 0.
        float distance = 0;
        if (camera != nullptr && c->get_renderMode() != RenderMode::ScreenSpaceOverlay) {
            const Vector3 forward = t->get_forward();
            const Vector3 p = t->get_position();
            const Vector3 toGraphic{p.x - ray.m_Origin.x, p.y - ray.m_Origin.y, p.z - ray.m_Origin.z};
            // Distance along the ray to the graphic's plane, not to its pivot. For a plane at z =
            // 10 facing +z and a ray from the origin along (0.6, 0, 0.8), this is 10 / 0.8 = 12.5.
            distance = RaycasterDot(forward, toGraphic) / RaycasterDot(forward, ray.m_Direction);
            if (distance < 0) continue;  // behind the ray's origin
        }
        // A graphic at exactly the blocker's distance counts as blocked.
        if (distance >= hitDistance) continue;
        RaycastResult castResult{};
        castResult.m_GameObject = go;
        castResult.module = this;
        castResult.distance = distance;
        // Read before the Add, so it equals the result's own position in the caller's list. If
        // that list already holds three results, the first one here gets 3.
        castResult.index = static_cast<float>(resultAppendList->Count());
        castResult.depth = graphic->get_depth();
        castResult.sortingLayer = c->get_cachedSortingLayerValue();
        castResult.sortingOrder = c->get_sortingOrder();
        resultAppendList->Add(castResult);
    }
}

// The plain path: tests every graphic registered for the canvas and needs no cached state.
// RaycastKept uses it when there is a camera, because the kept boxes are computed without one.
void GraphicRaycaster::Raycast(MorvaEngine::Canvas* canvas, MorvaEngine::Camera* eventCamera, Vector2 pointerPosition,
                               managed::List<Graphic*>* results) {
    managed::List<Graphic*>* foundGraphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    managed::List<Graphic*>* sorted = SortedGraphics();
    sorted->Clear();
    for (int32_t i = 0; i < foundGraphics->Count(); ++i) {
        Graphic* graphic = (*foundGraphics)[i];
        if (GraphicTakesPointer(graphic, pointerPosition, eventCamera)) sorted->Add(graphic);
    }
    AppendFrontFirst(sorted, results);
}

void GraphicRaycaster::KeepBoxes(managed::List<Graphic*>* graphics) {
    // Taken before the reads: a rectangle computed for the first time may move others, and then the
    // next raycast reads them again.
    const uint32_t placement = GetRectPlacementVersion();
    m_KeptList = nullptr;  // a read that raises leaves no boxes that pass for complete
    m_KeptBoxes.clear();
    for (int32_t i = 0; i < graphics->Count(); ++i) {
        Graphic* graphic = (*graphics)[i];
        // Skipped graphics leave a gap in the stored indices, since each box keeps its position in
        // the full list: if the second of three is not placed, the boxes hold 0 and 2.
        if (graphic->get_depth() == -1) continue;
        float box[4];
        RectTransformScreenBounds(graphic->get_rectTransform(), box);
        m_KeptBoxes.push_back(KeptBox{box[0], box[1], box[2], box[3], i});
    }
    // Set only after all boxes are in, together with the two versions that RaycastKept compares to
    // decide whether they still hold.
    m_KeptList = graphics;
    m_KeptListVersion = graphics->_version;
    m_KeptPlacement = placement;
}

void GraphicRaycaster::RaycastKept(MorvaEngine::Canvas* canvas, MorvaEngine::Camera* eventCamera,
                                   Vector2 pointerPosition, managed::List<Graphic*>* results) {
    if (eventCamera != nullptr) {
        Raycast(canvas, eventCamera, pointerPosition, results);
        return;
    }
    managed::List<Graphic*>* foundGraphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    // The boxes are reused only if list, list version and placement version all match. The pointer
    // alone would miss graphics added to or removed from the same list.
    if (foundGraphics != m_KeptList || foundGraphics->_version != m_KeptListVersion ||
        GetRectPlacementVersion() != m_KeptPlacement) {
        KeepBoxes(foundGraphics);
    }
    managed::List<Graphic*>* sorted = SortedGraphics();
    sorted->Clear();
    const float x = pointerPosition.x, y = pointerPosition.y;
    for (size_t k = 0; k < m_KeptBoxes.size(); ++k) {
        const KeptBox& box = m_KeptBoxes[k];
        // A coarse rejection with inclusive edges; the exact rectangle test still follows in
        // GraphicTakesPointer for points that pass.
        if (x < box.x0 || x > box.x1 || y < box.y0 || y > box.y1) continue;
        const int32_t index = box.index;
        Graphic* graphic = (*foundGraphics)[index];
        if (GraphicTakesPointer(graphic, pointerPosition, nullptr)) sorted->Add(graphic);
        // A filter (or a rectangle computed for the first time) that changed the list or moved
        // something: the graphics after it are tested one by one, as the plain loop would.
        if (foundGraphics->_version != m_KeptListVersion || GetRectPlacementVersion() != m_KeptPlacement) {
            // Clearing the list pointer forces new boxes on the next raycast. The loop below
            // resumes after the current index and reads Count afresh, so earlier graphics are not
            // tested twice; the break then leaves the outdated boxes unused.
            m_KeptList = nullptr;
            for (int32_t i = index + 1; i < foundGraphics->Count(); ++i) {
                Graphic* rest = (*foundGraphics)[i];
                if (GraphicTakesPointer(rest, pointerPosition, nullptr)) sorted->Add(rest);
            }
            break;
        }
    }
    AppendFrontFirst(sorted, results);
}

MORVA_BIND(GraphicRaycaster) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("Event/Graphic Raycaster");
    MORVA_FIELD(m_IgnoreReversedGraphics, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<MorvaEngine::Serialization::FormerlySerializedAsAttribute>("ignoreReversedGraphics");
    MORVA_FIELD(m_BlockingMask, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_Canvas, FieldAttr::Private);
    MORVA_FIELD(m_RaycastResults, FieldAttr::Private);
    MORVA_PROPERTY(ignoreReversedGraphics);
    // Raycast has two forms, so the signature selects the one to register: the event form, bound
    // as virtual.
    MORVA_OVERLOAD(Raycast, (void(EventSystems::PointerEventData*, managed::List<RaycastResult>*)),
                   MethodAttr::Public | MethodAttr::Virtual);
    MORVA_GETTER(eventCamera, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_GETTER(sortOrderPriority, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_GETTER(renderOrderPriority, MethodAttr::Public | MethodAttr::Virtual);
}

}  // namespace MorvaEngine::UI
