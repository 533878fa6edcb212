/*
 * Steers a character from two touch joysticks and keeps the camera with it. The controller writes
 * movement and facing vectors into the motor each frame, and the motor's physics step turns them
 * into an acceleration and a spin. Awake makes the joysticks and records the camera's starting
 * offset, Start fixes the screen axes, and Update relies on both. The cursor methods work from the
 * mouse position and lie outside that path. The binding blocks at the end list the fields and
 * methods by name.
 */
#include "game/effects/samples/Movement.h"

#include "game/effects/samples/Joystick.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/gui/GUIElements.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"

namespace Vantor {

using MorvaEngine::Mathf;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;

void FreeMovementMotor::FixedUpdate() {
    MorvaEngine::Rigidbody* body = get_rigidbody();
    // The push is proportional to the velocity still missing. With the defaults, a body at rest
    // and a wanted direction of (1,0,0) give an error of 5 and an acceleration of 250, which
    // closes the gap in one step of 0.02 s.
    Vector3 error = movementDirection * walkingSpeed - body->get_velocity();
    // Under gravity the vertical error is dropped, otherwise the motor would brake the fall
    // towards a vertical speed of 0.
    if (body->get_useGravity()) error.y = 0;
    body->AddForce(error * walkingSnappyness, MorvaEngine::ForceMode::Acceleration);

    Vector3 facing = facingDirection;
    if (facing == Vector3::get_zero()) facing = movementDirection;
    if (facing == Vector3::get_zero()) {
        // With no direction to face, the spin set in an earlier step has to be cleared or the body
        // would keep turning.
        body->set_angularVelocity(Vector3::get_zero());
        return;
    }
    // Degrees times the gain give radians per second.
    const float angle = AngleAroundAxis(get_transform()->get_forward(), facing, Vector3::get_up());
    // The spin shrinks with the remaining angle, so the turn eases out: 10 degrees left gives 3
    // radians per second at the default gain, 5 degrees gives 1.5.
    body->set_angularVelocity(Vector3::get_up() * angle * turningSmoothing);
}

// Both directions are flattened onto the plane across the axis, so a difference in tilt does not
// count. Angle has no sign; the cross product supplies it by pointing along the axis or against
// it. Around up, from (0,0,1) to (1,0,0) the cross product is (0,1,0) and the result is +90; to
// (-1,0,0) it is -90. Exactly opposite directions give a zero cross product and so +180.
float FreeMovementMotor::AngleAroundAxis(Vector3 dirA, Vector3 dirB, Vector3 axis) {
    dirA = dirA - Vector3::Project(dirA, axis);
    dirB = dirB - Vector3::Project(dirB, axis);
    const float angle = Vector3::Angle(dirA, dirB);
    return Vector3::Dot(axis, Vector3::Cross(dirA, dirB)) < 0 ? -angle : angle;
}

void PlayerMoveController::Awake() {
    motor->movementDirection = Vector3::get_zero();
    motor->facingDirection = Vector3::get_zero();
    mainCamera = MorvaEngine::Camera::get_main();
    mainCameraTransform = mainCamera->get_transform();
    // Has to come before the offsets below, which are measured from the character.
    if (!character) character = get_transform();
    // Stays fixed from here on. Update builds the camera target from it, so the look-ahead of one
    // frame never adds to the next.
    initOffsetToPlayer = mainCameraTransform->get_position() - character->get_position();

    if (joystickPrefab) {
        auto* left = managed::As<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(joystickPrefab.Get()));
        left->set_name(MORVA_LITERAL("Joystick Left"));
        joystickLeft = left->GetComponent<Joystick>();
        auto* right = managed::As<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(joystickPrefab.Get()));
        right->set_name(MORVA_LITERAL("Joystick Right"));
        // Kept as an object because Start needs its GUI texture to move it across the screen.
        joystickRightGO = right;
        joystickRight = right->GetComponent<Joystick>();
    }

    cameraOffset = mainCameraTransform->get_position() - character->get_position();
    cursorScreenPosition =
        Vector3{0.5f * float(MorvaEngine::Screen::get_width()), 0.5f * float(MorvaEngine::Screen::get_height()), 0};
    Vector3 up = character->get_up();
    // The plane passes through the point cursorPlaneHeight above the character, measured along the
    // character's own up direction.
    playerMovementPlane =
        MorvaEngine::Plane::FromNormalAndPoint(up, character->get_position() + up * cursorPlaneHeight);

    // The controller cannot run without its joysticks: say so once and switch off.
    if (!joystickPrefab) {
        MorvaEngine::Debug::LogError(MORVA_LITERAL("PlayerMoveController has no joystick prefab; it is switched off"),
                                     this);
        // Update reads both joysticks without asking whether they exist, so it must not run when
        // none were made.
        set_enabled(false);
    }
}

void PlayerMoveController::Start() {
    if (!joystickRightGO) return;
    // The right joystick mirrored to the right edge of the screen.
    MorvaEngine::GUITexture* texture = joystickRightGO->get_guiTexture();
    MorvaEngine::Rect inset = texture->get_pixelInset();
    // Keeps the same margin on the other side: on a screen 1024 wide, an inset at 20 with width
    // 128 moves to 876 and ends at 1004, again 20 from the edge.
    inset.m_XMin = float(MorvaEngine::Screen::get_width()) - inset.m_XMin - inset.m_Width;
    texture->set_pixelInset(inset);

    // Only the camera's yaw is used, so a camera looking down still gives axes level with the
    // ground. At a yaw of 90 degrees, stick up means (1,0,0) and stick right means (0,0,-1). The
    // axes are taken once; a later turn of the camera does not change them.
    screenMovementSpace = Quaternion::Euler(0, mainCameraTransform->get_eulerAngles().y, 0);
    screenMovementForward = screenMovementSpace * Vector3::get_forward();
    screenMovementRight = screenMovementSpace * Vector3::get_right();
}

// The joysticks follow this component's enabled state. The checks cover the case in which Awake
// had no prefab and made none.
void PlayerMoveController::OnEnable() {
    if (joystickLeft) joystickLeft->set_enabled(true);
    if (joystickRight) joystickRight->set_enabled(true);
}

void PlayerMoveController::OnDisable() {
    if (joystickLeft) joystickLeft->set_enabled(false);
    if (joystickRight) joystickRight->set_enabled(false);
}

void PlayerMoveController::Update() {
    Vector3 move = screenMovementRight * joystickLeft->position.x + screenMovementForward * joystickLeft->position.y;
    // Only longer vectors are cut to length 1. Shorter ones pass unchanged, so a half-tilted stick
    // asks for half the walking speed.
    if (move.get_sqrMagnitude() > 1) move.Normalize();
    motor->movementDirection = move;

    playerMovementPlane.set_normal(character->get_up());
    playerMovementPlane.set_distance(cursorPlaneHeight - character->get_position().y);

    // Not normalized on purpose of use: the motor takes only the direction, while the length
    // scales the camera's look-ahead below. A released stick gives zero, and the motor then faces
    // the movement direction.
    motor->facingDirection =
        screenMovementRight * joystickRight->position.x + screenMovementForward * joystickRight->position.y;

    // With the default preview of 2, a fully tilted right stick shifts the target 2 units towards
    // the aim and a half tilt shifts it 1.
    Vector3 target = character->get_position() + initOffsetToPlayer + motor->facingDirection * cameraPreview;
    // cameraVelocity is the smoothing's own state, carried from frame to frame; resetting it or
    // sharing it with another call would make the camera jerk.
    mainCameraTransform->set_position(
        Vector3::SmoothDamp(mainCameraTransform->get_position(), target, cameraVelocity, cameraSmoothing));
    cameraOffset = mainCameraTransform->get_position() - character->get_position();
}

Vector3 PlayerMoveController::PlaneRayIntersection(MorvaEngine::Plane plane, MorvaEngine::Ray ray) {
    float distance = 0;
    plane.Raycast(ray, distance);  // the point at the reported distance, hit or not
    return ray.GetPoint(distance);
}

// Turns the screen point into a ray from the given camera and leaves the rest to
// PlaneRayIntersection.
Vector3 PlayerMoveController::ScreenPointToWorldPointOnPlane(Vector3 screenPoint, MorvaEngine::Plane plane,
                                                             MorvaEngine::Camera* camera) {
    return PlaneRayIntersection(plane, camera->ScreenPointToRay(screenPoint));
}

// Places the cursor object at the given point, then sets its rotation as a blend of lying along
// the aim and facing the camera, and its scale as a blend of constant screen size and constant
// world size. Does nothing without a cursor object.
void PlayerMoveController::HandleCursorAlignment(Vector3 cursorWorldPosition) {
    if (!cursorObject) return;
    cursorObject->set_position(cursorWorldPosition);

    const Vector3 mouse = MorvaEngine::Input::get_mousePosition();
    const float width = float(MorvaEngine::Screen::get_width());
    const float height = float(MorvaEngine::Screen::get_height());
    // The system cursor appears only while the mouse is outside the screen rectangle; positions
    // exactly on an edge count as inside.
    MorvaEngine::Screen::set_showCursor(mouse.x < 0 || mouse.x > width || mouse.y < 0 || mouse.y > height);

    Quaternion worldRotation = cursorObject->get_rotation();
    // A zero vector has no direction to look along, so the cursor then keeps the rotation it has.
    if (motor->facingDirection != Vector3::get_zero()) worldRotation = Quaternion::LookRotation(motor->facingDirection);

    Vector3 screenDirection = mouse - mainCamera->WorldToScreenPoint(get_transform()->get_position() +
                                                                     character->get_up() * cursorPlaneHeight);
    // Drops the depth so that only the direction across the screen from the character to the mouse
    // is left.
    screenDirection.z = 0;
    Quaternion billboard =
        mainCameraTransform->get_rotation() * Quaternion::LookRotation(screenDirection, -Vector3::get_forward());
    // A weight of 0 gives the rotation along the aim, 1 the one facing the camera.
    cursorObject->set_rotation(Quaternion::Slerp(worldRotation, billboard, cursorFacingCamera));

    // Perspective shrinks things in proportion to depth, so a scale that grows with depth cancels
    // it. The factor makes the scale 1 at a depth of 10 and 2 at 20.
    const float compensated = 0.1f * Vector3::Dot(cursorWorldPosition - mainCameraTransform->get_position(),
                                                  mainCameraTransform->get_forward());
    // An aim of length 0.5 or less gives 0.7, length 1 gives about 0.74, and 4 or more gives 1.
    const float multiplier =
        Mathf::Lerp(0.7f, 1.0f, Mathf::InverseLerp(0.5f, 4.0f, motor->facingDirection.get_magnitude()));
    cursorObject->set_localScale(Vector3::get_one() * Mathf::Lerp(compensated, 1.0f, cursorSmallerWithDistance) *
                                 multiplier);

    // Tuning keys, half a unit per second while held.
    const float step = 0.5f * MorvaEngine::Time::get_deltaTime();
    using MorvaEngine::Input;
    using MorvaEngine::KeyCode;
    if (Input::GetKey(KeyCode::O)) cursorFacingCamera += step;
    if (Input::GetKey(KeyCode::P)) cursorFacingCamera -= step;
    if (Input::GetKey(KeyCode::K)) cursorSmallerWithDistance += step;
    if (Input::GetKey(KeyCode::L)) cursorSmallerWithDistance -= step;
    // Both values are blend weights, so held keys must not carry them outside 0 to 1.
    cursorFacingCamera = Mathf::Clamp01(cursorFacingCamera);
    cursorSmallerWithDistance = Mathf::Clamp01(cursorSmallerWithDistance);
}

MORVA_BIND(MovementMotor) {
    MORVA_FIELD(movementDirection);
    MORVA_FIELD(movementTarget);
    MORVA_FIELD(facingDirection);
    MORVA_METHOD(Main);
}

// The direction fields are not repeated here; they are bound with the base class MovementMotor.
MORVA_BIND(FreeMovementMotor) {
    MORVA_FIELD(walkingSpeed);
    MORVA_FIELD(walkingSnappyness);
    MORVA_FIELD(turningSmoothing);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(AngleAroundAxis);
}

MORVA_BIND(PlayerMoveController) {
    using namespace managed;
    // Marks the fields filled at run time. They stay public but are not stored, so a new field of
    // that kind needs this flag too.
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(motor);
    MORVA_FIELD(character);
    MORVA_FIELD(cursorPrefab);
    MORVA_FIELD(joystickPrefab);
    MORVA_FIELD(cameraSmoothing);
    MORVA_FIELD(cameraPreview);
    MORVA_FIELD(cursorPlaneHeight);
    MORVA_FIELD(cursorFacingCamera);
    MORVA_FIELD(cursorSmallerWithDistance);
    MORVA_FIELD(cursorSmallerWhenClose);
    MORVA_FIELD(mainCamera, kHidden);
    MORVA_FIELD(cursorObject, kHidden);
    MORVA_FIELD(joystickLeft, kHidden);
    MORVA_FIELD(joystickRight, kHidden);
    MORVA_FIELD(mainCameraTransform, kHidden);
    MORVA_FIELD(cameraVelocity, kHidden);
    MORVA_FIELD(cameraOffset, kHidden);
    MORVA_FIELD(initOffsetToPlayer, kHidden);
    MORVA_FIELD(cursorScreenPosition, kHidden);
    MORVA_FIELD(playerMovementPlane, kHidden);
    MORVA_FIELD(joystickRightGO, kHidden);
    MORVA_FIELD(screenMovementSpace, kHidden);
    MORVA_FIELD(screenMovementForward, kHidden);
    MORVA_FIELD(screenMovementRight, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(Update);
    MORVA_METHOD(PlaneRayIntersection);
    MORVA_METHOD(ScreenPointToWorldPointOnPlane);
    MORVA_METHOD(HandleCursorAlignment);
}

}  // namespace Vantor
