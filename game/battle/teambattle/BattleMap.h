#pragma once
// The stage of the team battle and the camera that films it. The map comes from an asset bundle with
// its shaders re-bound, the day or night light and lightmap, and the walkable rectangle measured from
// its wall colliders. The camera frames a fixed point, all living fighters (stepping out as they
// spread), one fighter at the end, or orbits for the win cut-in.
#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class Light;
class Transform;
}  // namespace MorvaEngine
namespace System {
class Action;
}
namespace Vantor::Games::Common {
class FloatTimer;
}

namespace Vantor::Games::TeamBattleCore::Map {

class Map : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Map", Map, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* TestPrefabPath = "Default/Prefabs/Models/MAP/07_SUL/MAP_0045_SUL_03_pfb";
    static constexpr float DefaultLimit = 10.0f;

    static Map* Create(System::String* path, bool isNight);
    // Re-binds the map materials' bundle shaders to the local ones of the same name; returns the object
    // it continued with (the inner copy named like the clone, when there is one).
    static MorvaEngine::GameObject* ReAttachShader(MorvaEngine::GameObject* target);
    void Setup(System::String* path, bool isNight);
    void SetupRealTimeLight(bool isNight);
    void SetupLightmap(System::String* path);
    void SetupCollider();
    void Awake() {}
    void Update() {}

    float get_LeftLimit() const { return LeftLimit; }
    float get_RightLimit() const { return RightLimit; }
    float get_ForwardLimit() const { return ForwardLimit; }
    float get_BackLimit() const { return BackLimit; }
    bool get_IsNighttime() const { return isNighttime; }
    MorvaEngine::Light* get_RealtimeLight() const { return realtimeLight.Get(); }

    managed::Ref<MorvaEngine::GameObject> mapGameObject;
    managed::Ref<MorvaEngine::Light> realtimeLight;
    bool isNighttime = false;
    float LeftLimit = DefaultLimit;
    float RightLimit = -DefaultLimit;
    float ForwardLimit = -DefaultLimit;
    float BackLimit = DefaultLimit;
};

}  // namespace Vantor::Games::TeamBattleCore::Map

namespace Vantor::Games::TeamBattleCore {

enum class LookAtMode : int32_t { None = 0, LookAt = 1, Battle = 2, Zoom = 3, Result = 4 };
MORVA_ENUM("Vantor.Games.TeamBattleCore", LookAtMode, None, LookAt, Battle, Zoom, Result)

class CameraController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore", CameraController, MorvaEngine::MonoBehaviour)
  public:
    // One distance step: the camera distance once the targets spread wider than the range.
    class ZoomInfo : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Games.TeamBattleCore", ZoomInfo, "CameraController/ZoomInfo", System::Object)
      public:
        ZoomInfo() = default;
        void Ctor() {}
        ZoomInfo(float cameraDistance, float targetsRange)
            : CameraDistance(cameraDistance), TargetsRange(targetsRange) {}
        float CameraDistance = 0;
        float TargetsRange = 0;
    };
    using ZoomInfoList = managed::List<ZoomInfo*>;
    using TargetList = managed::List<MorvaEngine::Transform*>;

    void Awake();
    void LateUpdate();
    void SetActive(bool on);
    bool AddTarget(MorvaEngine::Transform* target);
    void RemoveTarget(MorvaEngine::Transform* target);
    void ClearTargets();
    void StartLookAt(MorvaEngine::Vector3 point);
    void StartBattle();
    void StartZoom(MorvaEngine::Transform* target, System::Action* onCompleted, float duration);
    void Stop() { mode = LookAtMode::None; }
    void StartResult(float rotate, float endRotate, float height, float endHeight, float distance, float endDistance,
                     float lerpCoef, MorvaEngine::Vector3 lookAt);
    void StopResult();
    // The framing's centre; also measures the spreads. (0, 0, 0) and nothing measured without targets.
    MorvaEngine::Vector3 CalclateCenterPoint();
    void CheckDistance();
    void LookAtAndMove(MorvaEngine::Vector3 point);
    void UpdateBattle();
    void UpdateZoom();
    void UpdateResult();

    LookAtMode get_Mode() const { return mode; }
    void set_Mode(LookAtMode value) { mode = value; }
    MorvaEngine::Camera* get_LookAtCamera() const { return myCamera.Get(); }
    TargetList* get_Targets() const { return targets.Get(); }

    float AngleDegree = 33;
    float StartDistance = 20;
    float BattleDistance = 15;
    float ZoomDistance = 10;
    float currentDistance = 0;
    float targetDistance = 0;
    managed::Ptr<ZoomInfoList> horizontalZoomInfo;
    managed::Ptr<ZoomInfoList> virticalZoomInfo;
    float LookAtLerpCoef = 0.1f;
    float MoveLerpCoef = 0.1f;
    LookAtMode mode = LookAtMode::None;
    managed::Ptr<TargetList> targets;
    MorvaEngine::Vector3 lookAtPoint{};
    managed::Ref<MorvaEngine::Transform> zoomTarget;
    managed::Ref<MorvaEngine::Camera> myCamera;
    MorvaEngine::Vector3 lookAtCache{};
    float horizontalRangeCache = 0;
    float virticalRangeCache = 0;
    managed::Ptr<Common::FloatTimer> zoomTimer;
    float resultRotate = 0;
    float resultEndRotate = 0;
    float resultHeight = 0;
    float resultEndHeight = 0;
    float resultDistance = 0;
    float resultEndDistance = 0;
    float resultLerpCoef = 0;
    MorvaEngine::Vector3 resultLookAt{};

  private:
    void OnCompletedZoom(System::Action* onCompleted);
};

}  // namespace Vantor::Games::TeamBattleCore
