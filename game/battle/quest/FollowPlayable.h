#pragma once
// The quest battle's main camera: above and behind the point it frames at an elevation angle and distance
// (the player's option chooses the near distance), the point held inside the map, a sideways dead zone,
// zoom levels as fields of view, an orbit during sight actions, an optional rolled view and fading shakes.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Camera;
}
class UILabel;

namespace Vantor::Games::QuestBattle::Cameras {

class FollowPlayable : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Cameras", FollowPlayable, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    enum class ZoomType : int32_t { Normal = 0, Close = 1, Far = 2, ZoomIn = 3 };

    static FollowPlayable* get_Instance();
    static float get_ZoomBaseValue();
    static float get_ZoomCloseValue() { return get_ZoomBaseValue() * 0.7f; }
    static float get_ZoomFarValue() { return get_ZoomBaseValue() * 1.3f; }
    static float get_ZoomMaxCloseValue() { return get_ZoomBaseValue() * 0.5f; }

    void Awake();
    void Start() { SetDefaultSettings(); }
    void Update();
    void LateUpdate();

    void SetDefaultSettings();
    void SetAngleAndLength(float angle, float length, float fieldOfView);
    ZoomType get_Zoom() const { return zoomType; }
    void set_Zoom(ZoomType value);
    void ResetZoom();
    void SetShake(float power, float time);
    void SetShakeVector(MorvaEngine::Vector2 power, float time);
    float get_ElevLength() const { return elevLength; }
    void set_ElevLength(float value) { elevLength = value; }
    Vector3 get_PointToLookAtSmooth() const { return pointToLookAtSmooth; }
    MorvaEngine::Camera* get_Camera();

    bool IsEnabled = true;
    Vector3 PointToLookAt{};
    float ElevAngle = 40.0f;
    float elevLength = 10.0f;
    Vector3 camRelativePosition{};
    float ZoomSpeed = 2.0f;
    Vector3 pointToLookAtSmooth{};
    Vector3 cameraBodyPointSmooth{};
    Vector3 cameraBodyTargetPoint{};
    bool isCurrentSightAction = false;
    Vector3 shakePower3{};
    float shakeTimeLeft = 0;
    float shakeTimeAll = 0;
    float currentZoomValue = 0;
    ZoomType zoomType = ZoomType::Normal;
    managed::Ref<UILabel> UiCamStatusView;
    float elevLengthCurrent = 10.0f;
    float elevAngleCurrent = 30.0f;

  private:
    void Follow();
    void Shake();
    float ZoomValueOf(ZoomType type) const;
    managed::Ref<MorvaEngine::Camera> camera_;
};

// Beside the class, so that argument-dependent lookup finds it wherever the binder is included.
MORVA_ENUM_NAMED("Vantor.Games.QuestBattle.Cameras", FollowPlayable::ZoomType, "FollowPlayable/ZoomType", Normal, Close,
                 Far, ZoomIn)

}  // namespace Vantor::Games::QuestBattle::Cameras
