/*
 * Places and aims the quest camera in two stages per frame. Update eases the elevation angle,
 * length and field of view toward their goals and turns the first two into camRelativePosition.
 * LateUpdate then adds that offset to PointToLookAt, moves and aims the transform, and lays a
 * shake on top. Callers steer it by writing goals (the point, angle, length, zoom or shake), and
 * the eased values catch up over the following frames. Start loads the defaults, so values set
 * before it are replaced.
 */
#include "game/battle/quest/FollowPlayable.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/common/GameConstant.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Games::QuestBattle::Cameras {
namespace {
using MorvaEngine::Mathf;
using MorvaEngine::Quaternion;
using MorvaEngine::Time;
using Vantor::Common::GameConstant;

managed::StaticRoot<FollowPlayable> s_instance{managed::StaticImage::Game};
}  // namespace

FollowPlayable* FollowPlayable::get_Instance() {
    // A destroyed camera is reported as null, so callers need only a null test.
    return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr;
}

float FollowPlayable::get_ZoomBaseValue() { return GameConstant::CameraInitFOV; }

MorvaEngine::Camera* FollowPlayable::get_Camera() {
    // Looked up on first use and kept, so it works whichever method asks first.
    if (!camera_) camera_ = get_gameObject()->GetComponent<MorvaEngine::Camera>();
    return camera_.operator->();
}

void FollowPlayable::Awake() {
    s_instance = this;
    if (UiCamStatusView) UiCamStatusView->get_gameObject()->SetActive(false);
}

void FollowPlayable::SetDefaultSettings() {
    ElevAngle = GameConstant::CameraInitElevationAngle;
    elevLength = GameConstant::CameraInitElevationLength;
    // The eased values jump to their goals here, so the view does not glide in from the field
    // initialisers.
    elevAngleCurrent = ElevAngle;
    elevLengthCurrent = elevLength;
    currentZoomValue = get_ZoomBaseValue();
    get_Camera()->set_fieldOfView(currentZoomValue);
}

// Angle and length glide to the new values in Update. The field of view changes at once, and
// Update then eases it toward the value of the current zoomType.
void FollowPlayable::SetAngleAndLength(float angle, float length, float fieldOfView) {
    ElevAngle = angle;
    elevLength = length;
    currentZoomValue = fieldOfView;
    get_Camera()->set_fieldOfView(fieldOfView);
}

void FollowPlayable::set_Zoom(ZoomType value) {
    zoomType = value;
    // Close ends by itself after 0.7 seconds. The scheduled reset is not cancelled by a later zoom
    // change, so it also turns a zoom chosen in the meantime back to Normal.
    if (value == ZoomType::Close) Invoke(MORVA_LITERAL("ResetZoom"), 0.7f);
}

void FollowPlayable::ResetZoom() {
    ZoomSpeed = 2.0f;
    zoomType = ZoomType::Normal;
}

void FollowPlayable::SetShake(float power, float time) {
    shakePower3 = Vector3{power, power, power};
    // Both times start equal, so the fade begins at 1. A new shake replaces the running one rather
    // than adding to it.
    shakeTimeLeft = shakeTimeAll = time;
}

void FollowPlayable::SetShakeVector(MorvaEngine::Vector2 power, float time) {
    shakePower3 = Vector3{power.x, power.y, 0};
    shakeTimeLeft = shakeTimeAll = time;
}

float FollowPlayable::ZoomValueOf(ZoomType type) const {
    switch (type) {
        case ZoomType::Close:
            return get_ZoomCloseValue();
        case ZoomType::Far:
            return get_ZoomFarValue();
        case ZoomType::ZoomIn:
            return get_ZoomMaxCloseValue();
        default:
            return get_ZoomBaseValue();
    }
}

void FollowPlayable::Update() {
    const float dt = Time::get_deltaTime();
    float goal = elevLength;
    // The player's option applies only while the length is exactly the default constant, which
    // SetDefaultSettings copies unchanged; any other length is used as given. The option is read
    // each frame, so a change shows without a restart.
    if (elevLength == GameConstant::CameraInitElevationLength) {
        const bool near = Common::PlayerPrefsManager::GetBool(
            MORVA_LITERAL(Common::PlayerPrefsManager::PrefsOptionCameraZoom), false);
        goal = near ? GameConstant::CameraInitElevationLengthNear : GameConstant::CameraInitElevationLength;
    }
    // Each frame closes a share of the remaining gap: at dt 0.02 the share is 0.1, so a gap of 3
    // shrinks to 2.7.
    elevLengthCurrent = Mathf::Lerp(elevLengthCurrent, goal, dt * 5.0f);
    elevAngleCurrent = Mathf::Lerp(elevAngleCurrent, ElevAngle, dt * 5.0f);
    // Tilts a vector of the current length up from the z axis: angle 30 and length 10 give about
    // (0, 5, 8.66). Its x stays 0, so the camera is never offset sideways from the point.
    camRelativePosition = Quaternion::AngleAxis(-elevAngleCurrent, Vector3{1, 0, 0}) * Vector3{0, 0, elevLengthCurrent};
    currentZoomValue = ZoomValueOf(zoomType);
    MorvaEngine::Camera* camera = get_Camera();
    camera->set_fieldOfView(Mathf::Lerp(camera->get_fieldOfView(), currentZoomValue, dt * ZoomSpeed));
}

void FollowPlayable::LateUpdate() {
    // Tested before IsEnabled, so a shake can be started while the camera is disabled; its time
    // does not run down until Follow and Shake run again.
    if (MorvaEngine::Input::GetKeyDownInt(53)) SetShakeVector(MorvaEngine::Vector2{1, 1}, 1.0f);
    if (!IsEnabled) return;
    if (GameConstant::IsCameraSightAction) isCurrentSightAction = zoomType == ZoomType::Close;
    Follow();
    // Must come after Follow, which writes an absolute position and would wipe the offset out.
    if (shakeTimeLeft > 0) Shake();
}

void FollowPlayable::Follow() {
    // The stored point itself stays inside the map's camera range.
    PointToLookAt.x = std::clamp(PointToLookAt.x, Map::MapSize::OffsetX - Map::MapSize::Width / 2,
                                 Map::MapSize::OffsetX + Map::MapSize::Width / 2);
    PointToLookAt.z = std::clamp(PointToLookAt.z, Map::MapSize::OffsetZ - Map::MapSize::Height / 2,
                                 Map::MapSize::OffsetZ + Map::MapSize::Height / 2);
    const Vector3 goal = PointToLookAt + camRelativePosition;
    pointToLookAtSmooth = PointToLookAt;
    if (GameConstant::IsCameraSmoothMove) {
        float x = cameraBodyTargetPoint.x;
        // The sideways dead zone: with x at 0, a goal of 2 leaves it there, while a goal of 4
        // pulls it to 1.5, just 2.5 behind. Height and depth follow without one.
        if (goal.x - x > 2.5f) x = goal.x - 2.5f;
        if (x - goal.x > 2.5f) x = goal.x + 2.5f;
        cameraBodyTargetPoint = Vector3{x, goal.y, goal.z};
        cameraBodyPointSmooth = Vector3::Lerp(cameraBodyPointSmooth, cameraBodyTargetPoint, Time::get_deltaTime() * 12);
    } else {
        // Keeps both points on the goal, so smoothing switched on later starts from the current
        // place.
        cameraBodyTargetPoint = goal;
        cameraBodyPointSmooth = goal;
    }
    MorvaEngine::Transform* t = get_transform();
    t->set_position(cameraBodyPointSmooth);
    if (isCurrentSightAction) {
        // Circles the point at 80 degrees a second, a full turn in 4.5 seconds, at 70 % of the
        // usual height. Only the transform is overwritten, so the smoothed body point keeps
        // following and is used again when the orbit ends.
        const Vector3 orbit = Quaternion::AngleAxis(Time::get_time() * 80.0f, Vector3{0, 1, 0}) *
                              Vector3{0, camRelativePosition.y * 0.7f, camRelativePosition.z};
        t->set_position(PointToLookAt + orbit);
    }
    t->LookAt(pointToLookAtSmooth);
    // Rolls after LookAt, which sets the whole rotation and would undo it. The roll swings between
    // 174 and 186 degrees.
    if (GameConstant::IsQuestCameraReverse) t->Rotate(0, 0, 180.0f + 6.0f * std::sin(Time::get_time() * 0.3f));
}

void FollowPlayable::Shake() {
    const float time = Time::get_time();
    // Falls from 1 toward 0: with 0.25 of 1 second left, the offset is a quarter of full strength.
    // LateUpdate calls this only with time left, and the setters store both times together, so the
    // divisor is not 0.
    const float fade = shakeTimeLeft / shakeTimeAll;
    const Vector3 offset =
        Vector3{std::sin(time * 30.0f) * shakePower3.x, std::cos(time * 43.0f) * shakePower3.y, 0} * fade;
    MorvaEngine::Transform* t = get_transform();
    // The camera is already aimed, so the shake shifts the view without turning it. The offset
    // stays out of cameraBodyPointSmooth and does not build up over frames.
    t->set_position(t->get_position() + offset);
    shakeTimeLeft -= Time::get_deltaTime();
    if (shakeTimeLeft <= 0) shakePower3 = Vector3{0, 0, 0};
}

}  // namespace Vantor::Games::QuestBattle::Cameras

MORVA_BIND(Vantor::Games::QuestBattle::Cameras::FollowPlayable) {
    MORVA_FIELD(IsEnabled);
    MORVA_FIELD(PointToLookAt);
    MORVA_FIELD(ElevAngle);
    MORVA_FIELD(elevLength);
    MORVA_FIELD(camRelativePosition);
    MORVA_FIELD(ZoomSpeed);
    MORVA_FIELD(pointToLookAtSmooth);
    MORVA_FIELD(cameraBodyPointSmooth);
    MORVA_FIELD(cameraBodyTargetPoint);
    MORVA_FIELD(isCurrentSightAction);
    MORVA_FIELD(shakePower3);
    MORVA_FIELD(shakeTimeLeft);
    MORVA_FIELD(shakeTimeAll);
    MORVA_FIELD(currentZoomValue);
    MORVA_FIELD(zoomType);
    MORVA_FIELD(UiCamStatusView);
    MORVA_FIELD(elevLengthCurrent);
    MORVA_FIELD(elevAngleCurrent);
    MORVA_GETTER(Instance);
    MORVA_GETTER(ZoomBaseValue);
    MORVA_GETTER(ZoomCloseValue);
    MORVA_GETTER(ZoomFarValue);
    MORVA_GETTER(ZoomMaxCloseValue);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(SetDefaultSettings);
    MORVA_METHOD(SetAngleAndLength).Params("angle, length, fieldOfView");
    MORVA_PROPERTY(Zoom);
    // set_Zoom schedules this method by its name as a string, so a rename must change that literal
    // too.
    MORVA_METHOD(ResetZoom);
    MORVA_METHOD(SetShake).Params("power, time");
    MORVA_METHOD(SetShakeVector).Params("power, time");
    MORVA_PROPERTY(ElevLength);
    MORVA_GETTER(PointToLookAtSmooth);
}
