#pragma once
// Movement of the sample characters: a motor turns the wanted movement and facing directions that a
// controller writes every frame into forces and angular velocity in the physics step; the player's
// controller reads the two on-screen joysticks in the camera's screen directions and lets the camera
// follow with a look-ahead in the aiming direction.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine

namespace Vantor {

class Joystick;

class MovementMotor : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", MovementMotor, MorvaEngine::MonoBehaviour)
  public:
    MorvaEngine::Vector3 movementDirection{0, 0, 0};  // wanted velocity direction, length up to 1
    MorvaEngine::Vector3 movementTarget{0, 0, 0};     // not read here
    MorvaEngine::Vector3 facingDirection{0, 0, 0};    // zero: face the movement direction

    void Main() {}
};

class FreeMovementMotor : public MovementMotor {
    MORVA_CLASS("", FreeMovementMotor, MovementMotor)
  public:
    float walkingSpeed = 5;
    float walkingSnappyness = 50;
    float turningSmoothing = 0.3f;

    void FixedUpdate();
    // Signed angle in degrees from dirA to dirB around axis.
    static float AngleAroundAxis(MorvaEngine::Vector3 dirA, MorvaEngine::Vector3 dirB, MorvaEngine::Vector3 axis);
};

class PlayerMoveController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PlayerMoveController, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MovementMotor> motor;
    managed::Ref<MorvaEngine::Transform> character;
    managed::Ref<MorvaEngine::GameObject> cursorPrefab;
    managed::Ref<MorvaEngine::GameObject> joystickPrefab;  // required
    float cameraSmoothing = 0.01f;
    float cameraPreview = 2;
    float cursorPlaneHeight = 0;
    float cursorFacingCamera = 0;
    float cursorSmallerWithDistance = 0;
    float cursorSmallerWhenClose = 1;

    // Not serialized.
    managed::Ref<MorvaEngine::Camera> mainCamera;
    managed::Ref<MorvaEngine::Transform> cursorObject;
    managed::Ref<Joystick> joystickLeft;
    managed::Ref<Joystick> joystickRight;
    managed::Ref<MorvaEngine::Transform> mainCameraTransform;
    MorvaEngine::Vector3 cameraVelocity{0, 0, 0};
    MorvaEngine::Vector3 cameraOffset{0, 0, 0};
    MorvaEngine::Vector3 initOffsetToPlayer{0, 0, 0};
    MorvaEngine::Vector3 cursorScreenPosition{0, 0, 0};
    MorvaEngine::Plane playerMovementPlane{{0, 1, 0}, 0};
    managed::Ref<MorvaEngine::GameObject> joystickRightGO;
    MorvaEngine::Quaternion screenMovementSpace{0, 0, 0, 1};
    MorvaEngine::Vector3 screenMovementForward{0, 0, 1};
    MorvaEngine::Vector3 screenMovementRight{1, 0, 0};

    void Main() {}
    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void Update();

    // The pointer mode's operations; nothing calls them in a touch build.
    static MorvaEngine::Vector3 PlaneRayIntersection(MorvaEngine::Plane plane, MorvaEngine::Ray ray);
    static MorvaEngine::Vector3 ScreenPointToWorldPointOnPlane(MorvaEngine::Vector3 screenPoint,
                                                               MorvaEngine::Plane plane, MorvaEngine::Camera* camera);
    void HandleCursorAlignment(MorvaEngine::Vector3 cursorWorldPosition);
};

}  // namespace Vantor
