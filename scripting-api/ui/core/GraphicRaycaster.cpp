#include "scripting-api/ui/core/GraphicRaycaster.h"

#include <limits>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/core/Graphic.h"

namespace MorvaEngine::UI {
using detail::Live;
using EventSystems::PointerEventData;
using EventSystems::RaycastResult;

namespace {
managed::StaticRoot<managed::List<Graphic*>> s_SortedGraphics{managed::StaticImage::Engine};

managed::List<Graphic*>* SortedGraphics() {
    if (s_SortedGraphics.Get() == nullptr) s_SortedGraphics = managed::New<managed::List<Graphic*>>();
    return s_SortedGraphics.Get();
}

float RaycasterDot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

MorvaEngine::Canvas* GraphicRaycaster::get_canvas() {
    if (!Live(m_Canvas)) m_Canvas = GetComponent<MorvaEngine::Canvas>();
    return m_Canvas;
}

MorvaEngine::Camera* GraphicRaycaster::get_eventCamera() {
    MorvaEngine::Canvas* c = get_canvas();
    if (!Live(c) || c->get_renderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
    // The canvas's world camera (or the main camera for a world canvas) is read through the
    // managed camera.
    ReportPendingHook(PendingHook::CanvasEventCameras);
    return nullptr;
}

int32_t GraphicRaycaster::get_sortOrderPriority() {
    MorvaEngine::Canvas* c = get_canvas();
    if (c->get_renderMode() == RenderMode::ScreenSpaceOverlay) return c->get_sortingOrder();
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
    Vector2 position = eventData->position;
    // Without an event camera the viewport is the screen; the camera's own viewport comes with it.
    Vector2 viewport{position.x / static_cast<float>(Screen::get_width()),
                     position.y / static_cast<float>(Screen::get_height())};
    if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) return;

    float hitDistance = std::numeric_limits<float>::max();
    // Blocking objects are found along the camera's ray; an overlay canvas, or one seen through no
    // camera, has neither ray nor clip range, so nothing blocks its graphics.
    if (c->get_renderMode() != RenderMode::ScreenSpaceOverlay && m_BlockingObjects != BlockingObjects::None &&
        camera != nullptr) {
        ReportPendingHook(PendingHook::CanvasEventCameras);
    }

    m_RaycastResults->Clear();
    Raycast(c, camera, position, m_RaycastResults);
    for (int32_t index = 0; index < m_RaycastResults->Count(); ++index) {
        Graphic* graphic = (*m_RaycastResults)[index];
        MorvaEngine::GameObject* go = graphic->get_gameObject();
        MorvaEngine::Transform* t = go->get_transform();
        if (m_IgnoreReversedGraphics) {
            // Seen along the forward axis: the graphic must face the same way (edge-on is skipped).
            Vector3 cameraForward{0, 0, 1};
            Vector3 dir = t->get_forward();
            if (!(RaycasterDot(cameraForward, dir) > 0)) continue;
        }
        // Overlay canvases and canvases seen through no camera are flat: every hit is at distance 0
        // (distances along a camera's ray come with the managed camera, see eventCamera).
        float distance = 0;
        if (distance >= hitDistance) continue;
        RaycastResult castResult{};
        castResult.m_GameObject = go;
        castResult.module = this;
        castResult.distance = distance;
        castResult.index = static_cast<float>(resultAppendList->Count());
        castResult.depth = graphic->get_depth();
        castResult.sortingLayer = c->get_cachedSortingLayerValue();
        castResult.sortingOrder = c->get_sortingOrder();
        resultAppendList->Add(castResult);
    }
}

void GraphicRaycaster::Raycast(MorvaEngine::Canvas* canvas, MorvaEngine::Camera* eventCamera, Vector2 pointerPosition,
                               managed::List<Graphic*>* results) {
    managed::List<Graphic*>* foundGraphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    managed::List<Graphic*>* sorted = SortedGraphics();
    sorted->Clear();
    for (int32_t i = 0; i < foundGraphics->Count(); ++i) {
        Graphic* graphic = (*foundGraphics)[i];
        // Depth -1: not yet placed by its canvas, so not drawn.
        if (graphic->get_depth() == -1) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(), pointerPosition,
                                                                eventCamera)) {
            continue;
        }
        if (graphic->Raycast(pointerPosition, eventCamera)) sorted->Add(graphic);
    }
    sorted->Sort([](Graphic* g1, Graphic* g2) {
        int32_t d1 = g1->get_depth(), d2 = g2->get_depth();
        return d2 < d1 ? -1 : (d2 > d1 ? 1 : 0);
    });
    for (int32_t i = 0; i < sorted->Count(); ++i) results->Add((*sorted)[i]);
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
    MORVA_GETTER(sortOrderPriority, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_GETTER(renderOrderPriority, MethodAttr::Public | MethodAttr::Virtual);
}

}  // namespace MorvaEngine::UI
