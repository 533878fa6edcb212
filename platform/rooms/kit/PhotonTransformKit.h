#pragma once
// The kit's transform synchronisation: models (what is synchronised and how) and controls (what a pass
// writes and reads, and where a remote copy should be this frame). The owner writes its local values; a
// remote copy moves towards the last received value by the model's interpolation, its position ahead of
// it by the extrapolation. Wrong value types in a pass are ignored (the previous network value stays).

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"

class PhotonStream;
class PhotonMessageInfo;

enum class PositionInterpolateOptions : int32_t { Disabled = 0, FixedSpeed = 1, SynchronizeValues = 2, Lerp = 3 };
MORVA_ENUM_NAMED("", PositionInterpolateOptions, "PhotonTransformViewPositionModel/InterpolateOptions", Disabled,
                 FixedSpeed, SynchronizeValues, Lerp)
enum class PositionExtrapolateOptions : int32_t { Disabled = 0, SynchronizeValues = 1, FixedSpeed = 2 };
MORVA_ENUM_NAMED("", PositionExtrapolateOptions, "PhotonTransformViewPositionModel/ExtrapolateOptions", Disabled,
                 SynchronizeValues, FixedSpeed)
enum class RotationInterpolateOptions : int32_t { Disabled = 0, RotateTowards = 1, Lerp = 2 };
MORVA_ENUM_NAMED("", RotationInterpolateOptions, "PhotonTransformViewRotationModel/InterpolateOptions", Disabled,
                 RotateTowards, Lerp)
enum class ScaleInterpolateOptions : int32_t { Disabled = 0, MoveTowards = 1, Lerp = 2 };
MORVA_ENUM_NAMED("", ScaleInterpolateOptions, "PhotonTransformViewScaleModel/InterpolateOptions", Disabled, MoveTowards,
                 Lerp)

class PhotonTransformViewPositionModel : public System::Object {
    MORVA_CLASS("", PhotonTransformViewPositionModel, System::Object)
  public:
    using InterpolateOptions = PositionInterpolateOptions;
    using ExtrapolateOptions = PositionExtrapolateOptions;
    bool SynchronizeEnabled = false;
    // A remote copy further than this from the network position jumps there.
    bool TeleportEnabled = true;
    float TeleportIfDistanceGreaterThan = 3.0f;
    InterpolateOptions InterpolateOption = InterpolateOptions::FixedSpeed;
    float InterpolateMoveTowardsSpeed = 1.0f;
    float InterpolateLerpSpeed = 1.0f;
    ExtrapolateOptions ExtrapolateOption = ExtrapolateOptions::Disabled;
    float ExtrapolateSpeed = 1.0f;
    bool DrawErrorGizmo = true;
};

class PhotonTransformViewRotationModel : public System::Object {
    MORVA_CLASS("", PhotonTransformViewRotationModel, System::Object)
  public:
    using InterpolateOptions = RotationInterpolateOptions;
    bool SynchronizeEnabled = false;
    InterpolateOptions InterpolateOption = InterpolateOptions::RotateTowards;
    float InterpolateRotateTowardsSpeed = 180.0f;  // degrees a second
    float InterpolateLerpSpeed = 5.0f;
};

class PhotonTransformViewScaleModel : public System::Object {
    MORVA_CLASS("", PhotonTransformViewScaleModel, System::Object)
  public:
    using InterpolateOptions = ScaleInterpolateOptions;
    bool SynchronizeEnabled = false;
    InterpolateOptions InterpolateOption = InterpolateOptions::Disabled;
    float InterpolateMoveTowardsSpeed = 1.0f;
    float InterpolateLerpSpeed = 0.0f;
};

class PhotonTransformViewPositionControl : public System::Object {
    MORVA_CLASS("", PhotonTransformViewPositionControl, System::Object)
  public:
    using Vector3 = MorvaEngine::Vector3;
    static PhotonTransformViewPositionControl* Make(PhotonTransformViewPositionModel* model);

    // Where a remote copy at `currentPosition` should be this frame.
    Vector3 UpdatePosition(Vector3 currentPosition);
    // The last received position and how far the extrapolation puts the copy ahead of it.
    Vector3 GetNetworkPosition() const { return networkPosition_; }
    Vector3 GetExtrapolatedPositionOffset() const;
    // The owner's speed (units a second) and turn speed (degrees a second), sent with each pass.
    void SetSynchronizedValues(Vector3 speed, float turnSpeed);
    void OnPhotonSerializeView(Vector3 currentPosition, PhotonStream* stream, PhotonMessageInfo* info);

    PhotonTransformViewPositionModel* m_Model = nullptr;

  private:
    bool SendsValues() const;
    Vector3 networkPosition_{0, 0, 0};
    Vector3 synchronizedSpeed_{0, 0, 0};
    float synchronizedTurnSpeed_ = 0.0f;
    float receivedAt_ = -1.0f;
};

class PhotonTransformViewRotationControl : public System::Object {
    MORVA_CLASS("", PhotonTransformViewRotationControl, System::Object)
  public:
    using Quaternion = MorvaEngine::Quaternion;
    static PhotonTransformViewRotationControl* Make(PhotonTransformViewRotationModel* model);
    Quaternion GetRotation(Quaternion currentRotation);
    Quaternion GetNetworkRotation() const { return networkRotation_; }
    void OnPhotonSerializeView(Quaternion currentRotation, PhotonStream* stream, PhotonMessageInfo* info);

    PhotonTransformViewRotationModel* m_Model = nullptr;

  private:
    Quaternion networkRotation_{0, 0, 0, 1};
};

class PhotonTransformViewScaleControl : public System::Object {
    MORVA_CLASS("", PhotonTransformViewScaleControl, System::Object)
  public:
    using Vector3 = MorvaEngine::Vector3;
    static PhotonTransformViewScaleControl* Make(PhotonTransformViewScaleModel* model);
    Vector3 GetScale(Vector3 currentScale);
    Vector3 GetNetworkScale() const { return networkScale_; }
    void OnPhotonSerializeView(Vector3 currentScale, PhotonStream* stream, PhotonMessageInfo* info);

    PhotonTransformViewScaleModel* m_Model = nullptr;

  private:
    Vector3 networkScale_{1, 1, 1};
};
