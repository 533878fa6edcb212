/*
 * Carries position, rotation and scale from an owner to its remote copies, with one control class
 * per kind of value, used at both ends. On a writing stream OnPhotonSerializeView boxes the
 * caller's current value; on a reading one it keeps what arrives as the network value.
 * UpdatePosition, GetRotation and GetScale take the copy's current value and return the next one
 * without storing it, so the caller has to apply the result. The model decides which items are in
 * a pass, so both ends need matching options for the items to line up.
 */
#include "platform/rooms/kit/PhotonTransformKit.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/rooms/kit/PhotonKit.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace {

using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;

// Takes the next item whatever its type, so a mismatch uses up its place and later reads still
// line up. On false `out` is untouched. The class must match exactly: a boxed int is not accepted
// for a float.
template <class T>
bool Read(PhotonStream* stream, T* out) {
    System::Object* v = stream->ReceiveNext();
    if (!v || managed::GetObjectClass(v) != managed::ClassOf<T>()) return false;
    *out = managed::Unbox<T>(v);
    return true;
}

}  // namespace

// The model is shared, not copied: an option changed later takes effect at the next call. The
// other methods use m_Model without a null check, so a control needs its model before it is used.
PhotonTransformViewPositionControl* PhotonTransformViewPositionControl::Make(PhotonTransformViewPositionModel* model) {
    auto* c = managed::New<PhotonTransformViewPositionControl>();
    c->m_Model = model;
    return c;
}

// Decides the length of a pass, three items or one, for the writer and the reader alike. Either
// option alone is enough to add the speeds.
bool PhotonTransformViewPositionControl::SendsValues() const {
    return m_Model->InterpolateOption == PositionInterpolateOptions::SynchronizeValues ||
           m_Model->ExtrapolateOption == PositionExtrapolateOptions::SynchronizeValues;
}

void PhotonTransformViewPositionControl::SetSynchronizedValues(Vector3 speed, float turnSpeed) {
    synchronizedSpeed_ = speed;
    synchronizedTurnSpeed_ = turnSpeed;
}

Vector3 PhotonTransformViewPositionControl::GetExtrapolatedPositionOffset() const {
    // receivedAt_ starts at -1, which marks that no pass has been read yet.
    if (receivedAt_ < 0.0f) return Vector3{0, 0, 0};
    // At most one pass interval ahead: beyond it the next pass is late, and guessing further overshoots.
    float elapsed = MorvaEngine::Time::get_realtimeSinceStartup() - receivedAt_;
    // At 10 passes a second the interval is 0.1 seconds. A rate of zero or less gives an interval
    // of 0, which avoids the division and turns extrapolation off.
    const float interval = PhotonNetwork::sendRateOnSerialize > 0 ? 1.0f / PhotonNetwork::sendRateOnSerialize : 0.0f;
    if (elapsed > interval) elapsed = interval;
    switch (m_Model->ExtrapolateOption) {
        case PositionExtrapolateOptions::SynchronizeValues: {
            // The whole straight path is turned about the y axis by the angle reached so far. With
            // a speed of 8 along x, 90 degrees a second and 0.1 seconds, that is 0.8 units turned
            // by 9 degrees.
            const Quaternion turn = Quaternion::Euler(Vector3{0, synchronizedTurnSpeed_ * elapsed, 0});
            return turn * (synchronizedSpeed_ * elapsed);
        }
        case PositionExtrapolateOptions::FixedSpeed: {
            // The synchronized speed gives just the direction here; ExtrapolateSpeed sets the
            // pace. For (8, 0, 0), a pace of 2 and 0.1 seconds the factor is 0.2 / 8, so the
            // offset is 0.2 along x. A zero speed has no direction and would divide by zero.
            const float length = synchronizedSpeed_.get_magnitude();
            return length > 0.0f ? synchronizedSpeed_ * (m_Model->ExtrapolateSpeed * elapsed / length)
                                 : Vector3{0, 0, 0};
        }
        case PositionExtrapolateOptions::Disabled:
            break;
    }
    return Vector3{0, 0, 0};
}

Vector3 PhotonTransformViewPositionControl::UpdatePosition(Vector3 currentPosition) {
    const Vector3 target = networkPosition_ + GetExtrapolatedPositionOffset();
    // The distance is measured to the extrapolated target. With the default limit of 3, a copy at
    // -10 and a target at 2 are 12 apart, so the copy jumps; at exactly 3 it still glides.
    if (m_Model->TeleportEnabled && (target - currentPosition).get_magnitude() > m_Model->TeleportIfDistanceGreaterThan)
        return target;
    const float dt = MorvaEngine::Time::get_deltaTime();
    switch (m_Model->InterpolateOption) {
        case PositionInterpolateOptions::Disabled:
            return target;
        case PositionInterpolateOptions::FixedSpeed:
            return Vector3::MoveTowards(currentPosition, target, m_Model->InterpolateMoveTowardsSpeed * dt);
        case PositionInterpolateOptions::SynchronizeValues: {
            // At the owner's own speed; a standing owner's copy still arrives.
            const float speed = synchronizedSpeed_.get_magnitude();
            return speed > 0.0f ? Vector3::MoveTowards(currentPosition, target, speed * dt) : target;
        }
        case PositionInterpolateOptions::Lerp:
            // The factor is a share of the remaining distance, so the copy slows as it nears: a
            // speed of 5 and a frame of 0.02 seconds cover a tenth of it.
            return Vector3::Lerp(currentPosition, target, m_Model->InterpolateLerpSpeed * dt);
    }
    // Reached by an option value outside the enum, which then acts as Disabled.
    return target;
}

void PhotonTransformViewPositionControl::OnPhotonSerializeView(Vector3 currentPosition, PhotonStream* stream,
                                                               PhotonMessageInfo*) {
    // Returns without writing or consuming anything, so both ends must agree on SynchronizeEnabled
    // when others share the stream.
    if (!m_Model->SynchronizeEnabled || !stream) return;
    if (stream->get_isWriting()) {
        stream->SendNext(managed::Box(currentPosition));
        if (SendsValues()) {
            stream->SendNext(managed::Box(synchronizedSpeed_));
            stream->SendNext(managed::Box(synchronizedTurnSpeed_));
        }
        return;
    }
    Vector3 position{};
    if (Read(stream, &position)) networkPosition_ = position;
    if (SendsValues()) {
        Vector3 speed{};
        float turn = 0.0f;
        // Items are accepted one by one: a rejected position does not stop a valid speed from
        // being stored.
        if (Read(stream, &speed)) synchronizedSpeed_ = speed;
        if (Read(stream, &turn)) synchronizedTurnSpeed_ = turn;
    }
    // Stamped for rejected items too, so the offset starts again from zero with each pass read.
    receivedAt_ = MorvaEngine::Time::get_realtimeSinceStartup();
}

PhotonTransformViewRotationControl* PhotonTransformViewRotationControl::Make(PhotonTransformViewRotationModel* model) {
    auto* c = managed::New<PhotonTransformViewRotationControl>();
    c->m_Model = model;
    return c;
}

// RotateTowards limits the turn per frame: 180 degrees a second over 0.02 seconds is 3.6 degrees.
// Until a rotation has been received the goal is the identity.
Quaternion PhotonTransformViewRotationControl::GetRotation(Quaternion currentRotation) {
    const float dt = MorvaEngine::Time::get_deltaTime();
    switch (m_Model->InterpolateOption) {
        case RotationInterpolateOptions::Disabled:
            return networkRotation_;
        case RotationInterpolateOptions::RotateTowards:
            return Quaternion::RotateTowards(currentRotation, networkRotation_,
                                             m_Model->InterpolateRotateTowardsSpeed * dt);
        case RotationInterpolateOptions::Lerp:
            return Quaternion::Lerp(currentRotation, networkRotation_, m_Model->InterpolateLerpSpeed * dt);
    }
    return networkRotation_;
}

void PhotonTransformViewRotationControl::OnPhotonSerializeView(Quaternion currentRotation, PhotonStream* stream,
                                                               PhotonMessageInfo*) {
    if (!m_Model->SynchronizeEnabled || !stream) return;
    if (stream->get_isWriting()) {
        stream->SendNext(managed::Box(currentRotation));
        return;
    }
    Quaternion rotation{};
    if (Read(stream, &rotation)) networkRotation_ = rotation;
}

PhotonTransformViewScaleControl* PhotonTransformViewScaleControl::Make(PhotonTransformViewScaleModel* model) {
    auto* c = managed::New<PhotonTransformViewScaleControl>();
    c->m_Model = model;
    return c;
}

// Until a scale has been received the goal is (1, 1, 1), so with interpolation disabled a copy of
// another size is set to that at once.
Vector3 PhotonTransformViewScaleControl::GetScale(Vector3 currentScale) {
    const float dt = MorvaEngine::Time::get_deltaTime();
    switch (m_Model->InterpolateOption) {
        case ScaleInterpolateOptions::Disabled:
            return networkScale_;
        case ScaleInterpolateOptions::MoveTowards:
            return Vector3::MoveTowards(currentScale, networkScale_, m_Model->InterpolateMoveTowardsSpeed * dt);
        case ScaleInterpolateOptions::Lerp:
            return Vector3::Lerp(currentScale, networkScale_, m_Model->InterpolateLerpSpeed * dt);
    }
    return networkScale_;
}

void PhotonTransformViewScaleControl::OnPhotonSerializeView(Vector3 currentScale, PhotonStream* stream,
                                                            PhotonMessageInfo*) {
    if (!m_Model->SynchronizeEnabled || !stream) return;
    if (stream->get_isWriting()) {
        stream->SendNext(managed::Box(currentScale));
        return;
    }
    Vector3 scale{};
    if (Read(stream, &scale)) networkScale_ = scale;
}

MORVA_BIND(PhotonTransformViewPositionModel) {
    MORVA_FIELD(SynchronizeEnabled);
    MORVA_FIELD(TeleportEnabled);
    MORVA_FIELD(TeleportIfDistanceGreaterThan);
    MORVA_FIELD(InterpolateOption);
    MORVA_FIELD(InterpolateMoveTowardsSpeed);
    MORVA_FIELD(InterpolateLerpSpeed);
    MORVA_FIELD(ExtrapolateOption);
    MORVA_FIELD(ExtrapolateSpeed);
    MORVA_FIELD(DrawErrorGizmo);
}
MORVA_BIND(PhotonTransformViewRotationModel) {
    MORVA_FIELD(SynchronizeEnabled);
    MORVA_FIELD(InterpolateOption);
    MORVA_FIELD(InterpolateRotateTowardsSpeed);
    MORVA_FIELD(InterpolateLerpSpeed);
}
MORVA_BIND(PhotonTransformViewScaleModel) {
    MORVA_FIELD(SynchronizeEnabled);
    MORVA_FIELD(InterpolateOption);
    MORVA_FIELD(InterpolateMoveTowardsSpeed);
    MORVA_FIELD(InterpolateLerpSpeed);
}
// The received position, the speeds and the time stamp are left out of the binding; they are
// reached through the methods.
MORVA_BIND(PhotonTransformViewPositionControl) {
    MORVA_FIELD(m_Model);
    MORVA_METHOD(UpdatePosition);
    MORVA_METHOD(GetNetworkPosition);
    MORVA_METHOD(GetExtrapolatedPositionOffset);
    MORVA_METHOD(SetSynchronizedValues);
    MORVA_METHOD(OnPhotonSerializeView);
}
MORVA_BIND(PhotonTransformViewRotationControl) {
    MORVA_FIELD(m_Model);
    MORVA_METHOD(GetRotation);
    MORVA_METHOD(GetNetworkRotation);
    MORVA_METHOD(OnPhotonSerializeView);
}
MORVA_BIND(PhotonTransformViewScaleControl) {
    MORVA_FIELD(m_Model);
    MORVA_METHOD(GetScale);
    MORVA_METHOD(GetNetworkScale);
    MORVA_METHOD(OnPhotonSerializeView);
}
