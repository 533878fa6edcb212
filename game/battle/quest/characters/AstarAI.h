#pragma once
// Path following for characters that walk by themselves: a path to the target from the pathfinding kit,
// its corners followed with acceleration, a speed limit and turning, and the frame's displacement left in
// MovingDirection for the character code to apply. The playable's and the enemy's AI follow every frame;
// the orientation AI only works out a smoothed facing angle toward the path.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Transform;
}
namespace Pathfinding {
class Path;
class RichFunnel;
class RichPath;
class Seeker;
}  // namespace Pathfinding
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Games::QuestBattle::Characters {

class AstarAI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", AstarAI, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using Vector3List = System::Collections::Generic::List<Vector3>;

    virtual void Awake();
    virtual void Start() {}
    // The funnel's corners from the current position into buffer; returns the funnel's position and asks
    // for a new path when the funnel needs one.
    virtual Vector3 UpdateTarget(Pathfinding::RichFunnel* funnel);

    void FindPathToTarget();
    void OnPathPreComplete(Pathfinding::Path* path);
    void OnPathComplete(Pathfinding::Path* path);
    void MoveToTarget();
    void NextPart();
    void RotateTowards(Vector3 direction);

    Vector3 MovingDirection{};
    bool IsActive = true;
    managed::Ref<MorvaEngine::Transform> Target;
    Vector3 TargetOffset{};
    float Speed = 2.0f;
    float Acceleration = 90.0f;
    float RotationSpeed = 1000.0f;
    float endReachedDistance = 0.01f;
    Vector3 velocity{};
    managed::Ptr<Pathfinding::RichPath> richPath;
    managed::Ref<Pathfinding::Seeker> seeker;
    Vector3 lastTargetPoint{};
    Vector3 currentTargetDirection{};
    bool lastCorner = false;
    bool ready = false;
    managed::Ptr<Vector3List> buffer;

  protected:
    // Steps 1 to 6 of a step along the path: false when nothing is to be done this frame. finalApproach
    // tells that the last corner of the part is being approached.
    bool StepAlongPath(float dt, Vector3* corner, bool* finalApproach);

  private:
    void TakePath(Pathfinding::Path* path, bool preComplete);
};

class PlayableAI : public AstarAI {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", PlayableAI, AstarAI)
  public:
    void Update() { MoveToTarget(); }
};

class EnemyAI : public AstarAI {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", EnemyAI, AstarAI)
  public:
    void Update() { MoveToTarget(); }
};

class OrientationAI : public AstarAI {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", OrientationAI, AstarAI)
  public:
    static constexpr float PathRefreshRate = 0.1f;
    static constexpr float SmoothSpeed = 10.0f;
    static constexpr float MaxRotationSpeed = 1.5f;

    void Update();
    void CalculatePath();
    static float GetYRotFromVec(Vector3 a, Vector3 b);
    void LinearMovement() {}

    Vector3 Direction{};
    float DirectionAngle = 0;
    float angleTarget = 0;
    float smoothAngle = 0;
    float refreshCount = 0;
};

}  // namespace Vantor::Games::QuestBattle::Characters
