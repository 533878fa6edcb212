#include "scripting-api/ui/eventsystems/PhysicsRaycasters.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/ui/UiEquality.h"

namespace MorvaEngine::EventSystems {
using MorvaEngine::UI::detail::Live;

MorvaEngine::Camera* PhysicsRaycaster::get_eventCamera() {
    if (!Live(m_EventCamera)) m_EventCamera = GetComponent<MorvaEngine::Camera>();
    return m_EventCamera != nullptr ? m_EventCamera : MorvaEngine::Camera::get_main();
}

int32_t PhysicsRaycaster::get_depth() {
    MorvaEngine::Camera* camera = get_eventCamera();
    return Live(camera) ? static_cast<int32_t>(camera->get_depth()) : 0xFFFFFF;
}

int32_t PhysicsRaycaster::get_finalEventMask() {
    MorvaEngine::Camera* camera = get_eventCamera();
    return Live(camera) ? (camera->get_cullingMask() & m_EventMask.m_Mask) : kNoEventMaskSet;
}

void PhysicsRaycaster::Raycast(PointerEventData* eventData, managed::List<RaycastResult>* resultAppendList) {
    MorvaEngine::Camera* camera = get_eventCamera();
    if (!Live(camera)) return;
    const Ray ray = camera->ScreenPointToRay(Vector3{eventData->position.x, eventData->position.y, 0.0f});
    const float distanceToClipPlane = camera->get_farClipPlane() - camera->get_nearClipPlane();
    managed::Array<RaycastHit>* hits = Physics::RaycastAll(ray, distanceToClipPlane, get_finalEventMask());
    if (hits == nullptr) return;
    if (hits->Length() > 1) {
        auto byDistance = [](const RaycastHit& a, const RaycastHit& b) {
            return a.m_Distance < b.m_Distance ? -1 : (b.m_Distance < a.m_Distance ? 1 : 0);
        };
        managed::detail::SafeSort(hits->begin(), hits->Length(), byDistance);
    }
    for (int32_t i = 0; i < hits->Length(); ++i) {
        const RaycastHit& hit = (*hits)[i];
        if (!Live(hit.m_Collider)) continue;
        RaycastResult result{};
        result.m_GameObject = hit.m_Collider->get_gameObject();
        result.module = this;
        result.distance = hit.m_Distance;
        result.worldPosition = hit.m_Point;
        result.worldNormal = hit.m_Normal;
        result.index = static_cast<float>(resultAppendList->Count());
        resultAppendList->Add(result);
    }
}

void Physics2DRaycaster::Raycast(PointerEventData* eventData, managed::List<RaycastResult>* resultAppendList) {
    MorvaEngine::Camera* camera = get_eventCamera();
    if (!Live(camera)) return;
    const Ray ray = camera->ScreenPointToRay(Vector3{eventData->position.x, eventData->position.y, 0.0f});
    const float distanceToClipPlane = camera->get_farClipPlane() - camera->get_nearClipPlane();
    managed::Array<RaycastHit2D>* hits =
        Physics2D::RaycastAll(Vector2{ray.m_Origin.x, ray.m_Origin.y}, Vector2{ray.m_Direction.x, ray.m_Direction.y},
                              distanceToClipPlane, get_finalEventMask());
    if (hits == nullptr) return;
    const Vector3 cameraPosition = camera->get_transform()->get_position();
    for (int32_t i = 0; i < hits->Length(); ++i) {
        const RaycastHit2D& hit = (*hits)[i];
        if (!Live(hit.m_Collider)) continue;
        MorvaEngine::GameObject* go = hit.m_Collider->get_gameObject();
        SpriteRenderer* sprite = go->GetComponent<SpriteRenderer>();
        const Vector3 hitPosition = hit.get_transform()->get_position();
        const float dx = cameraPosition.x - hitPosition.x, dy = cameraPosition.y - hitPosition.y,
                    dz = cameraPosition.z - hitPosition.z;
        RaycastResult result{};
        result.m_GameObject = go;
        result.module = this;
        result.distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        result.worldPosition = Vector3{hit.m_Point.x, hit.m_Point.y, 0.0f};
        result.worldNormal = Vector3{hit.m_Normal.x, hit.m_Normal.y, 0.0f};
        result.index = static_cast<float>(resultAppendList->Count());
        if (Live(sprite)) {
            result.sortingLayer = sprite->get_sortingLayerID();
            result.sortingOrder = sprite->get_sortingOrder();
        }
        resultAppendList->Add(result);
    }
}

MORVA_BIND(PhysicsRaycaster) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("Event/Physics Raycaster");
    b.ClassAttribute<RequireComponent>("MorvaEngine.Camera");
    MORVA_FIELD(m_EventCamera, FieldAttr::Family);
    MORVA_FIELD(m_EventMask, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_GETTER(eventCamera, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_GETTER(depth, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_GETTER(finalEventMask);
    MORVA_PROPERTY(eventMask);
    MORVA_METHOD(Raycast, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(Physics2DRaycaster) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("Event/Physics 2D Raycaster");
    b.ClassAttribute<RequireComponent>("MorvaEngine.Camera");
    MORVA_METHOD(Raycast, MethodAttr::Public | MethodAttr::Virtual);
}

void RegisterPhysicsRaycasterClasses(managed::Image* image) {
    managed::ClassList<PhysicsRaycaster, Physics2DRaycaster>::Register(image);
}

}  // namespace MorvaEngine::EventSystems
