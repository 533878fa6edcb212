#pragma once
// The map's boss-area walls (in blocks with bosses, one behind the start point and one beyond the far
// end) and the block's end events handed to the events manager.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Model::Orvels {
class MQuestBlock;
}

namespace Vantor::Managers {

class MapManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", MapManager, MorvaEngine::MonoBehaviour)
  public:
    static MapManager* get_Instance();
    void Awake();
    // Nothing for a block without bosses; otherwise the start wall pushed back and the end wall pushed
    // out by the bottom offsets facing 180, the top ones facing 0 and the lateral ones at any other angle.
    void InstantiateStartPoint(Model::Orvels::MQuestBlock* block);
    void InstantiateEndPoint(Model::Orvels::MQuestBlock* block);
    void ResetBossAreaColliders();
    void Reset() { ResetBossAreaColliders(); }

    inline static managed::StaticRoot<MapManager> Instance{managed::StaticImage::Game};
    managed::Ref<MorvaEngine::GameObject> startPointCollider;
    managed::Ref<MorvaEngine::GameObject> endPointCollider;
};

}  // namespace Vantor::Managers
