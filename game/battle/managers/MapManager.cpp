/*
 * Encloses a boss block with two box walls and turns the block's events into event boxes.
 * InstantiateStartPoint builds the walls on first use and moves the same two objects on later
 * calls, so it sets absolute positions first instead of adding to the old ones. A block without
 * bosses leaves existing walls where they stand; ResetBossAreaColliders is what removes them, and
 * the next boss block then builds new ones.
 */
#include "game/battle/managers/MapManager.h"

#include <cmath>

#include "game/battle/managers/EventsManager.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/common/GameConstant.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/model/QuestBlockObjects.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace Vantor::Managers {
namespace {
using Games::QuestBattle::Map::MapSize;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;

GameObject* BossAreaWall(const char* name) {
    auto* go = managed::New<GameObject>(System::String::New(name));
    go->AddComponent<MorvaEngine::BoxCollider>()->set_size(Vector3{40, 4, 5});
    return go;
}
}  // namespace

MapManager* MapManager::get_Instance() { return managed::IsAlive(Instance.Get()) ? Instance.Get() : nullptr; }

void MapManager::Awake() { Instance = this; }

// AngleY is compared as an exact integer: 180 and 0 run along the map's height and use the
// vertical ratio, while 90, or even 360, takes the width and the lateral ratio.
void MapManager::InstantiateStartPoint(Model::Orvels::MQuestBlock* block) {
    auto* bosses = block->get_BossesSpawnPoints();
    if (bosses == nullptr || bosses->Count() == 0) return;
    const Model::Point start = block->get_StartPointData();
    const int32_t a = start.AngleY;
    const float lateral = GameConstant::get_MapStartEndPointsRatioLateral();
    const float vertical = GameConstant::get_MapStartEndPointsRatioVertical();
    float offset = GameConstant::StartPointColliderOffsetLateral;
    float ratio = lateral;
    float reach = MapSize::Width * 0.5f + MapSize::OffsetX + GameConstant::StartPointColliderOffsetLateral;
    if (a == 180) {
        offset = GameConstant::StartPointColliderOffsetBottom;
        ratio = vertical;
        reach = MapSize::Height * 0.5f + MapSize::OffsetZ + GameConstant::StartPointColliderOffsetBottom;
    } else if (a == 0) {
        offset = GameConstant::StartPointColliderOffsetTop;
        ratio = vertical;
        reach = MapSize::Height * 0.5f + MapSize::OffsetZ + GameConstant::StartPointColliderOffsetTop;
    }
    if (!startPointCollider) startPointCollider = BossAreaWall("StartPointCollider");
    MorvaEngine::Transform* s = startPointCollider->get_transform();
    // Position and angle come first because get_forward follows the angle just set. Facing 0,
    // forward is +z, so the negative offset pushes the wall towards -z, behind the start.
    s->set_position(start.get_Position());
    s->set_eulerAngles(Vector3{0, float(start.AngleY), 0});
    s->set_position(s->get_position() + s->get_forward() * -offset * ratio);
    if (!endPointCollider) endPointCollider = BossAreaWall("EndPointCollider");
    MorvaEngine::Transform* e = endPointCollider->get_transform();
    // Measured from the map's origin, not from the start point. With a half size of 10, a map
    // offset of 1, a collider offset of 2 and a ratio of 1.5, the wall would stand 19.5 away.
    e->set_position(Vector3{0, 0, 0});
    e->set_eulerAngles(s->get_eulerAngles());
    e->set_position(e->get_position() + e->get_forward() * reach * ratio);
}

void MapManager::InstantiateEndPoint(Model::Orvels::MQuestBlock* block) {
    auto* events = block->get_Events();
    EventsManager* manager = EventsManager::get_Instance();
    for (int32_t i = 0; events != nullptr && i < events->Count(); ++i) {
        Model::QuestBlockEvent* event = events->get_Item(i);
        manager->InstantiateEventBox(event->get_Location().get_Position(), float(event->get_Location().AngleY),
                                     event->get_Width(), event->get_Length(), event->get_Type(),
                                     event->get_Parameter());
    }
}

void MapManager::ResetBossAreaColliders() {
    if (startPointCollider) MorvaEngine::Object::Destroy(startPointCollider.Get());
    if (endPointCollider) MorvaEngine::Object::Destroy(endPointCollider.Get());
    // Cleared at once, so the next InstantiateStartPoint makes new walls instead of moving ones
    // already given to Destroy.
    startPointCollider = nullptr;
    endPointCollider = nullptr;
}

}  // namespace Vantor::Managers

MORVA_BIND(Vantor::Managers::MapManager) {
    MORVA_STATIC_FIELD(Instance);
    MORVA_FIELD(startPointCollider, managed::FieldAttr::Private);
    MORVA_FIELD(endPointCollider, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(InstantiateStartPoint).Params("block");
    MORVA_METHOD(InstantiateEndPoint).Params("block");
    MORVA_METHOD(ResetBossAreaColliders);
    MORVA_METHOD(Reset);
}
