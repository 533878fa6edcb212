/*
 * Turns the block's last event into an end direction and a marker object, and later decides
 * whether reaching an edge of the view fires the map jump. InstantiateEventBox has to run for the
 * block first, since CheckMapJump compares the edge with the direction it stored. The cleared
 * state is not kept here but read from the enemy and boss managers at each check. BlobShadow
 * shares no state with this and casts a ray down on each update to place its shadow.
 */
#include "game/battle/managers/EventsManager.h"

#include <cmath>
#include <cstdint>

#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/model/QuestBlockObjects.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace Vantor::Managers {

// Gives null before Awake and again once the registered object is destroyed, so callers test the
// result.
EventsManager* EventsManager::get_Instance() { return managed::IsAlive(Instance.Get()) ? Instance.Get() : nullptr; }

void EventsManager::Awake() { Instance = this; }

void EventsManager::Reset() {
    MorvaEngine::Transform* own = get_transform();
    // Counts down so that a child leaving the list cannot shift the ones still to be visited.
    for (int32_t i = own->get_childCount() - 1; i >= 0; --i)
        MorvaEngine::Object::Destroy(own->GetChild(i)->get_gameObject());
}

void EventsManager::InstantiateEventBox(Vector3 position, float angleY, float, float, Model::QuestBlockEventType,
                                        System::String*) {
    // The angle is floored, not rounded: 90.7 counts as 90, while 89.9 becomes 89 and keeps the
    // direction of the earlier call.
    switch (int32_t(std::floor(angleY))) {
        case 90:
            EndPointDirection = Direction::Right;
            break;
        case 45:
            EndPointDirection = Direction::TopRight;
            break;
        case 0:
            EndPointDirection = Direction::Top;
            break;
        case 180:
            EndPointDirection = Direction::Bottom;
            break;
        case 135:
            EndPointDirection = Direction::BottomRight;
            break;
        case 270:
            EndPointDirection = Direction::Left;
            break;
        default:
            break;
    }
    // Made once, without a parent, and then reused: later calls just move the same object.
    if (!mainEventBox) mainEventBox = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL(MainEventBoxName));
    MorvaEngine::Transform* box = mainEventBox->get_transform();
    box->set_position(position);
    box->set_localEulerAngles(Vector3{0, angleY, 0});
    // Forward must be read before set_forward turns the box, as the last line still needs the
    // event's own direction. With position (50, 0, 0) and forward (1, 0, 0) the marker ends at
    // (30, 0, 0), facing (-1, 0, 0).
    const Vector3 forward = box->get_forward();
    box->set_forward(forward * -MarkerDistance);
    box->set_position(position - forward * MarkerDistance);
}

// The match works one way: a TopRight end accepts the Top edge, but a Top end refuses the TopRight
// edge.
bool EventsManager::EndPointDirectionIsValid(Direction edge) {
    if (edge == EndPointDirection) return true;
    if (EndPointDirection == Direction::TopRight) return edge == Direction::Top || edge == Direction::Right;
    if (EndPointDirection == Direction::BottomRight) return edge == Direction::Bottom || edge == Direction::Right;
    return false;
}

void EventsManager::CheckMapJump(Direction edge) {
    // The block is cleared and is no boss block: what the game manager reads from these two managers.
    EnemiesManager* enemies = EnemiesManager::get_Instance();
    // No enemy manager counts as not cleared, whereas no boss manager below counts as no boss.
    if (enemies == nullptr || !enemies->AllEnemiesKilled) return;
    BossManager* bosses = BossManager::get_Instance();
    if (bosses != nullptr && bosses->get_ContainBoss()) return;
    if (!EndPointDirectionIsValid(edge)) return;
    if (OnEventFired != nullptr) OnEventFired->Invoke();
}

}  // namespace Vantor::Managers

namespace Vantor::Games::Utils {

void BlobShadow::Update() {
    if (!ShadowObject) return;
    MorvaEngine::RaycastHit hit{};
    float distance = 0;
    MorvaEngine::Vector3 normal{};
    // The battle HUD's buttons keep their colliders in the field's physics world, on the UI layer: the ground is
    // looked for below them, never on a button.
    const int32_t ui = MorvaEngine::LayerMask::NameToLayer(MORVA_LITERAL("UI"));
    // A missing layer gives a negative number, which must not be used as a shift count; the mask
    // then stays whole. With UI on layer 5, bit 5 alone is cleared.
    const int32_t layers = MorvaEngine::Physics::kDefaultRaycastLayers & (ui >= 0 ? ~(1 << ui) : ~0);
    if (MorvaEngine::Physics::Raycast(get_transform()->get_position(), MorvaEngine::Vector3{0, -1, 0}, &hit,
                                      MorvaEngine::Physics::kInfinity, layers)) {
        distance = hit.get_distance();
        normal = hit.get_normal();
    }
    // The position is set first because LookAt aims from the new place along the ground's normal.
    // With no hit, distance and normal stay zero and the shadow sits at its parent's origin.
    ShadowObject->set_localPosition(MorvaEngine::Vector3{0, -distance, 0});
    ShadowObject->LookAt(ShadowObject->get_position() + normal);
}

}  // namespace Vantor::Games::Utils

MORVA_BIND(Vantor::Managers::EventsManager) {
    MORVA_STATIC_FIELD(Instance);
    MORVA_FIELD(OnEventFired);
    MORVA_FIELD(EndPointDirection);
    // Bound as private; the MainEventBox property below is the public way to it.
    MORVA_FIELD(mainEventBox, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Reset);
    MORVA_METHOD(InstantiateEventBox).Params("position, angleY, width, length, eventType, eventTypeParameter");
    MORVA_METHOD(CheckMapJump).Params("edge");
    MORVA_METHOD(EndPointDirectionIsValid).Params("edge");
    MORVA_PROPERTY(MainEventBox);
}

MORVA_BIND(Vantor::Games::Utils::BlobShadow) {
    MORVA_FIELD(ShadowObject);
    MORVA_METHOD(Update);
}
