#pragma once
// Where the current map block ends: the direction of its end edge and the "END POINT BOX" marker the
// navigator arrow and the auto mode steer towards, both from the block's last event record; and the map
// jump when the controlled character is held back at that edge of the view once the block is cleared.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace System {
class Action;
class String;
}  // namespace System
namespace Vantor::Model {
enum class QuestBlockEventType : int32_t;
}

namespace Vantor::Managers {

enum class EndPointDirection : int32_t { Top = 0, TopRight = 1, Bottom = 2, BottomRight = 3, Left = 4, Right = 5 };
MORVA_ENUM("Vantor.Managers", EndPointDirection, Top, TopRight, Bottom, BottomRight, Left, Right)

class EventsManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", EventsManager, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using Direction = Managers::EndPointDirection;

    static constexpr const char* MainEventBoxName = "END POINT BOX";
    static constexpr float MarkerDistance = 20.0f;

    static EventsManager* get_Instance();
    void Awake();
    // The manager's children go; the marker is no child and stays for the next block to move.
    void Reset();
    // Angles 0, 45, 90, 135, 180 and 270 set the direction (others leave it); the marker stands 20 back
    // from the event, turned round. The size, type and parameter play no part.
    void InstantiateEventBox(Vector3 position, float angleY, float width, float length,
                             Model::QuestBlockEventType eventType, System::String* eventTypeParameter);
    // Raises OnEventFired for the end edge once the block's enemies are all dead and it has no boss.
    void CheckMapJump(Direction edge);
    // TopRight also takes the upper and right edges, BottomRight the lower and right ones.
    bool EndPointDirectionIsValid(Direction edge);
    MorvaEngine::GameObject* get_MainEventBox() const { return mainEventBox.Get(); }
    void set_MainEventBox(MorvaEngine::GameObject* value) { mainEventBox = value; }

    inline static managed::StaticRoot<EventsManager> Instance{managed::StaticImage::Game};
    System::Action* OnEventFired = nullptr;
    Direction EndPointDirection = Direction::Top;
    managed::Ref<MorvaEngine::GameObject> mainEventBox;
};

}  // namespace Vantor::Managers

namespace Vantor::Games::Utils {

// Keeps a flat shadow on the ground straight below its object.
class BlobShadow : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.Utils", BlobShadow, MorvaEngine::MonoBehaviour)
  public:
    void Update();

    managed::Ref<MorvaEngine::Transform> ShadowObject;
};

}  // namespace Vantor::Games::Utils
