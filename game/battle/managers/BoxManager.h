#pragma once
// The breakable boxes of the current map block: each placed with its pre-drawn content, found by the hit
// tests and the AI by distance, and its content handed out when it breaks.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/model/PreDrawnDrops.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Games::QuestBattle::Battle {
class MapBox;
}
namespace Vantor::Model::Orvels {
class MQuestBoxModel;
}

namespace Vantor::Managers {
class PlayablesManager;

class BoxManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", BoxManager, MorvaEngine::MonoBehaviour)
  public:
    using MapBox = Games::QuestBattle::Battle::MapBox;
    using MapBoxList = System::Collections::Generic::List<MapBox*>;
    using GameObjectList = System::Collections::Generic::List<MorvaEngine::GameObject*>;
    using Vector3 = MorvaEngine::Vector3;

    static constexpr float ClosestBoxStartDistance = 999999.0f;
    static constexpr float RadiusMargin = 0.2f;

    // The boxes of the block not yet broken, in placing order.
    static MapBoxList* get_mapBoxes();

    // A new empty list and every child object gone; AllBoxesHasBeenOpened stays as it was.
    void Reset();
    // The boxes go with the manager's level: the list the queries walk is emptied, so it neither names destroyed
    // boxes to the next battle nor holds the old battle (each box's handler reaches the manager and its managers).
    void OnDestroy();
    void InstantiateItem(Vector3 position, float angleY, Model::Orvels::MQuestBoxModel* questBoxModel,
                         Model::BlockBox box);
    // The nearest box in full 3-D distance (the earliest of equals), inactive ones included; null when none.
    static MorvaEngine::GameObject* GetClosestBox(Vector3 position);
    // The active boxes strictly nearer than radius + 0.2, in placing order.
    static GameObjectList* GetMapItemsInRadius(Vector3 center, float radius);
    // The content by its type ("coin", "item", "bomb", "hp"; anything else nothing), then the box leaves
    // the list and OnBoxDestroyed is raised.
    void BoxHasBeenDestroyed(MapBox* box);
    void GetCoins(MapBox* box, int32_t amount);
    void GetItem(MapBox* box);
    void GetBomb(MapBox* box);
    void GetHp(MapBox* box, int32_t amount);

    Pinwale::Action<MapBox*>* OnBoxDestroyed = nullptr;
    bool AllBoxesHasBeenOpened = true;
    managed::Ref<PlayablesManager> playablesManager;
    managed::Ref<MorvaEngine::GameObject> itemInstance;

    inline static managed::StaticRoot<MapBoxList> mapBoxes{managed::StaticImage::Game};
};

}  // namespace Vantor::Managers
