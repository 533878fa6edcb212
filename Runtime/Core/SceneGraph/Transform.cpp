/*
 * Keeps an object's place in the scene tree: local position, rotation and scale, the links to
 * parent and children, and the world values derived from them. World poses are computed on demand
 * by walking up the parent links and are kept under a clock stamp, while world matrices sit behind
 * a cached flag. A pose write marks just the written transform and readers find it by checking the
 * chain above them, but the matrix flag must be cleared over the whole subtree, which
 * SendTransformChanged does while it notifies components. Setters therefore write, mark the pose,
 * refresh the scale type if needed and notify last; the deferred and WithoutNotification setters
 * leave that last step to their caller.
 */
#include "Runtime/Core/SceneGraph/Transform.h"

#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/OutsideCallCount.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/RectPlacementVersion.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"

using Morva::GameObject;

std::atomic<uint32_t> g_RectPlacementVersion{0};

namespace {

// A rect transform's place may have changed (anything but a plain transform: one whose class is
// not yet cached counts too).
inline void NoteIfRectPlacement(const Morva::Transform* transform) {
    if (transform->GetCachedClassID() != Morva::Transform::kClassID) NoteRectPlacementChange();
}

// Tolerance for calling scale components equal to each other or to one, so 1.00005 still counts as
// no scale.
constexpr float kTypeEpsilon = 1e-4f;
constexpr float kNormalizeEpsilon = 1e-5f;
// Scale components this small or smaller are inverted to 0 instead of a huge factor.
constexpr float kInverseScaleEpsilon = 1e-5f;
// Compared with squared lengths: 1e-10 stands for a difference of 1e-5.
constexpr float kDeferredEpsilonSq = 1e-10f;
// Size of the stack array UpdateCachedMatrix collects uncached ancestors in; deeper chains are
// handled by its separate one-pass branch.
constexpr int kMaxChainLength = 31;
// Recursion limit for path lookups, counted per thread over all nested lookups, so a very long
// path ends in null instead of exhausting the stack.
constexpr int kMaxPathNesting = 2000;

// A quaternion too short to give a direction becomes the identity, which avoids dividing by a
// length near zero.
Quaternionf NormalizeSafeRotation(const Quaternionf& q) {
    float length = Magnitude(q);
    if (length < kNormalizeEpsilon) return Quaternionf::identity();
    return q / length;
}

// A scale of 4 gives 0.25 and a scale of 0 gives 0, so points under a flattened axis collapse onto
// it instead of becoming infinite.
inline float InverseScaleComponent(float s) { return std::fabs(s) > kInverseScaleEpsilon ? 1.0f / s : 0.0f; }

inline Vector3f ScaleComponents(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}

// A level that neither rotates nor scales: the identity rotation and a unit scale, to the bit (the containers a
// level puts its characters and pieces under are such levels).
inline bool IsPlainLevel(const Quaternionf& rotation, const Vector3f& scale) {
    // 0x3f800000 is 1.0f as a 32-bit float. Since bits are compared, a rotation component of -0 or
    // a scale a single step away from 1 fails the test and takes the full computation. The copies
    // below rely on x, y, z, w being packed floats in that order.
    constexpr uint32_t kOne = 0x3f800000u;
    uint32_t bits[7];
    std::memcpy(bits, &rotation, sizeof(uint32_t) * 4);
    std::memcpy(bits + 4, &scale, sizeof(uint32_t) * 3);
    return (bits[0] | bits[1] | bits[2]) == 0 && bits[3] == kOne && bits[4] == kOne && bits[5] == kOne &&
           bits[6] == kOne;
}

// RotateVectorByQuat(identity, ScaleComponents(one, v)) written out with the identity's values: each unit term is v's
// own component and each zero term is kept (0 * x is -0 for a negative x, NaN for an infinite one), summed in the
// full form's order, so the point is the full form's to the bit without its products.
inline Vector3f ThroughPlainLevel(const Vector3f& v) {
    return Vector3f((v.x + 0.0f * v.y) + 0.0f * v.z, (0.0f * v.x + v.y) + 0.0f * v.z, (0.0f * v.x + 0.0f * v.y) + v.z);
}

// Along a chain: bits 0x1 and 0x2 ORed, bit 0x4 by exclusive OR.
inline uint32_t CombineTransformType(uint32_t bits, uint32_t type) {
    // Two mirrored levels cancel: for 6 and 6 the low part is (6 | 6) & 3 = 2 and the high part (6
    // ^ 6) & 4 = 0, giving 2. A single 6 joined with 1 gives 3 | 4 = 7.
    return ((bits | type) & 0x3u) | ((bits ^ type) & 0x4u);
}

// A chain with both uniform and non-uniform levels is non-uniform as a whole, so 3 becomes 2.
inline uint32_t ClearUniformWhenNonUniform(uint32_t bits) { return (bits & 0x2u) ? (bits & ~0x1u) : bits; }

thread_local int t_PathNesting = 0;

// Counts one lookup level for as long as it lives, so each early return in the path search lowers
// the count again.
struct PathNestingScope {
    PathNestingScope() { ++t_PathNesting; }
    ~PathNestingScope() { --t_PathNesting; }
};

inline GameObject* GameObjectOf(Morva::Transform* transform) {
    return transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
}

// Handed from a transform to the child it is about to notify, read and cleared on entry: the outside
// call count right after an activation walk over the child's whole hierarchy ran quietly, or 0. While
// the count still reads the same, every object below holds its current activation answer, so the
// child's own re-evaluation would change nothing and is skipped (re-parenting a deep hierarchy walks
// it once instead of once per level).
uint64_t s_ActivationCoverForChild = 0;

// The pose clock the kept world reads are stamped by (main thread): it moves only when a read finds a
// transform written since the clock last looked at it.
uint64_t s_PoseClock = 0;

}  // namespace

// The pose starts as written and the kept answers as made at 0. The first stamp handed out is 1,
// so no kept answer can pass as current before it has been computed. The pending bits start
// nonzero and are merged into the first notification.
Morva::Transform::Transform(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_LocalScale(0.0f, 0.0f, 0.0f),
      m_CachedTransformType(0),
      m_HasCachedMatrix(0),
      m_HasChanged(0),
      m_PendingChanges(11),
      m_InternalTransformType(0),
      m_SupportsTransformChanged(0),
      m_InDownwardWalk(0),
      m_Children(MemoryLabel::DynamicArray),
      m_PoseStamp(kPoseWrittenSince),
      m_PositionMadeAt(0),
      m_RotationMadeAt(0),
      m_LossyScaleMadeAt(0) {}

Morva::Transform::~Transform() {
    // A rect that goes away counts as a placement change too.
    NoteIfRectPlacement(this);
    m_Children.clear();
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Transform)

void Morva::Transform::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Done in every awake mode, because loading replaced the local values and any matrix cached
    // from the earlier ones, here or below, is stale. The scale type and the change message follow
    // only when the low bit of the mode is clear.
    MarkMatricesDirty();
    if ((awakeMode & 1) == 0) {
        RecalculateTransformType();
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kAwakeChanged);
    }
}

void Morva::Transform::Reset() {
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    NotePoseWrite();
    RecalculateTransformType();
    // Cleared by hand, with the placement note and the changed flag below, because the
    // notification that would do all this is sent only when a game object is attached.
    m_HasCachedMatrix = 0;
    NoteIfRectPlacement(this);
    m_HasChanged = 1;
    if (GetGameObjectPtr() != nullptr) SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// Reports interest in transform changes only if a component of the game object handles them. The
// answer comes back through SupportedMessagesDidChange and lets SendTransformChanged skip the
// message entirely.
uint32_t Morva::Transform::GetSupportedMessages() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kTransformChanged) ? Morva::kSupportsTransformChanged
                                                                                     : 0u;
}

void Morva::Transform::SupportedMessagesDidChange(uint32_t mask) {
    // The flag must lie in the low eight bits, or the narrowing would drop it and no change
    // message would be sent.
    m_SupportsTransformChanged = uint8_t(mask & Morva::kSupportsTransformChanged);
}

// Sorts the local scale into a type that the matrix and inverse code branches on; it must be rerun
// after each scale write. Scale (2, 2, 2) is uniform, (1, 2, 3) non-uniform, (-1, -1, 2) also
// non-uniform because its product is positive, and (-1, 1, 1) gives 6, the non-uniform bit plus
// the odd-mirror bit.
void Morva::Transform::RecalculateTransformType() {
    const Vector3f& s = m_LocalScale;
    if (std::fabs(s.x - s.y) < kTypeEpsilon && std::fabs(s.y - s.z) < kTypeEpsilon) {
        // Within the tolerance the type is 0, and code that tests the type then leaves the scale
        // out altogether.
        if (std::fabs(s.x - 1.0f) < kTypeEpsilon)
            m_InternalTransformType = kNoScaleTransformType;
        else
            m_InternalTransformType = s.x < 0.0f ? 6 : kUniformScaleTransformType;
    } else {
        // An odd number of negative components makes the product negative, which means the level
        // mirrors.
        m_InternalTransformType = (s.x * s.y * s.z < 0.0f) ? 6 : kNonUniformScaleTransformType;
    }
}

// --- Local values -----------------------------------------------------------------------------------

void Morva::Transform::SetLocalPosition(const Vector3f& position) {
    m_LocalPosition = position;
    NotePoseWrite();
    SendTransformChanged(kPositionChanged);
}

void Morva::Transform::SetLocalRotation(const Quaternionf& rotation) {
    // Normalized on entry, because other methods use the conjugate of this rotation as its
    // inverse, which holds only for unit length.
    m_LocalRotation = NormalizeSafeRotation(rotation);
    NotePoseWrite();
    SendTransformChanged(kRotationChanged);
}

void Morva::Transform::SetLocalEulerAngles(const Vector3f& degrees) {
    // Degrees to radians: 90 becomes about 1.5708. GetLocalEulerAngles applies the reciprocal
    // factor on the way out.
    SetLocalRotation(EulerToQuaternion(degrees * 0.017453294f));
}

Vector3f Morva::Transform::GetLocalEulerAngles() const {
    return QuaternionToEuler(NormalizeSafeRotation(m_LocalRotation)) * 57.295776f;
}

void Morva::Transform::SetLocalScale(const Vector3f& scale) {
    m_LocalScale = scale;
    NotePoseWrite();
    // The type has to match the new scale before the notification, since handlers may ask for
    // matrices that are built by type.
    RecalculateTransformType();
    // Position and rotation are reported along with the scale, so a listener to any of the three
    // hears of it.
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// --- World values -----------------------------------------------------------------------------------

void Morva::Transform::SetPositionWithoutNotification(const Vector3f& position) {
    Morva::Transform* parent = GetParent();
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    NotePoseWrite();
}

void Morva::Transform::SetRotationWithoutNotification(const Quaternionf& rotation) {
    Morva::Transform* parent = GetParent();
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // target. The conjugate serves as the inverse and is exact only for a unit parent rotation.
    // The result is stored as it comes, unnormalized.
    m_LocalRotation = parent != nullptr ? Conjugate(parent->GetRotation()) * rotation : rotation;
    NotePoseWrite();
}

void Morva::Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position,
                                                                 const Quaternionf& rotation) {
    SetPositionWithoutNotification(position);
    SetRotationWithoutNotification(rotation);
    // No further pose mark is needed: the call above has just set one and nothing has read the
    // pose since.
    m_LocalRotation = NormalizeSafeRotation(m_LocalRotation);
}

void Morva::Transform::SetPosition(const Vector3f& position) {
    SetPositionWithoutNotification(position);
    SendTransformChanged(kPositionChanged);
}

void Morva::Transform::SetRotation(const Quaternionf& rotation) {
    SetRotationWithoutNotification(rotation);
    SendTransformChanged(kRotationChanged);
}

// Like SetRotation, but removes the length error that the product with the parent's rotation
// brings in, so repeated calls cannot build up drift.
void Morva::Transform::SetRotationNormalized(const Quaternionf& rotation) {
    SetRotationWithoutNotification(rotation);
    m_LocalRotation = NormalizeSafeRotation(m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

void Morva::Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation) {
    SetPositionAndRotationWithoutNotification(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

Vector3f Morva::Transform::GetPositionForLocalOffset(const Vector3f& target, const Vector3f& localOffset) const {
    // Finds where the transform must stand for its local offset to land on the target. Unrotated
    // and unscaled at (1, 0, 0) with offset (0, 2, 0), the offset is now at (1, 2, 0); for target
    // (5, 5, 0) the gap (4, 3, 0) gives (5, 3, 0).
    return GetPosition() + (target - TransformPoint(localOffset));
}

void Morva::Transform::SetPositionWithLocalOffset(const Vector3f& target, const Vector3f& localOffset) {
    SetPosition(GetPositionForLocalOffset(target, localOffset));
}

// Turns the transform in place about a world-space axis; its position does not change. The axis is
// brought into local space first, because multiplying on the right of the local rotation applies
// the turn in the transform's own frame.
void Morva::Transform::RotateAround(const Vector3f& worldAxis, float radians) {
    Vector3f localAxis = InverseTransformDirection(worldAxis);
    float lengthSq = SqrMagnitude(localAxis);
    // An axis with next to no length has no direction, so the call returns without a write or a
    // notification.
    if (lengthSq <= 1e-5f) return;
    Vector3f unit = localAxis / std::sqrt(lengthSq);
    float s = std::sin(radians * 0.5f);
    Quaternionf q(unit.x * s, unit.y * s, unit.z * s, std::cos(radians * 0.5f));
    m_LocalRotation = NormalizeSafeRotation(m_LocalRotation * q);
    NotePoseWrite();
    SendTransformChanged(kRotationChanged);
}

// Solves for the local scale that brings the world matrix closest to the given one, with the local
// rotation already in place: it removes the parent's matrix and the own rotation from the target
// and keeps the diagonal. Under a parent of scale 2, a world scale of 6 gives 3. Skew ends up off
// the diagonal and is dropped. No notification is sent.
void Morva::Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale) {
    Matrix3x3f inverseParent;
    if (Morva::Transform* parent = GetParent()) {
        inverseParent = parent->GetWorldRotationAndScale();
        inverseParent.Invert();
    }
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(m_LocalRotation), inverseRotation);
    Matrix3x3f scale = inverseRotation * inverseParent * worldRotationAndScale;
    m_LocalScale = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
    NotePoseWrite();
    RecalculateTransformType();
}

inline void Morva::Transform::StampPoseIfWritten() const {
    // The clock moves only for a transform written since its last stamp. With the clock at 5, a
    // written child gets 6 while its untouched parent keeps, say, 3; reading again moves nothing.
    if (__builtin_expect(m_PoseStamp == kPoseWrittenSince, 0)) m_PoseStamp = ++s_PoseClock;
}

Vector3f Morva::Transform::GetPosition() const {
    // A root's position is its local one, read straight from the member: building the result through
    // the loop's local spills it to the stack and reads it back wider than it was written, and that
    // failed store forward cost more than the rest of the call.
    if (GetParent() == nullptr) return m_LocalPosition;
    // Answers are kept per transform, so this check walks the chain comparing stamps but does none
    // of the vector work.
    if (PoseUnchangedSince(m_PositionMadeAt)) return m_KeptPosition;
    // The chain is stamped on the walk that computes the answer.
    StampPoseIfWritten();
    Vector3f v = m_LocalPosition;
    // Goes from the immediate parent to the root, applying scale, then rotation, then translation
    // at each level; the order matters, since each level's values are expressed in its parent's
    // space.
    for (const Morva::Transform* p = GetParent(); p != nullptr; p = p->GetParent()) {
        p->StampPoseIfWritten();
        v = (IsPlainLevel(p->m_LocalRotation, p->m_LocalScale)
                 ? ThroughPlainLevel(v)
                 : RotateVectorByQuat(p->m_LocalRotation, ScaleComponents(p->m_LocalScale, v))) +
            p->m_LocalPosition;
    }
    m_KeptPosition = v;
    // Taken after the walk, because stamping may advance the clock. An earlier reading would be
    // older than the stamps just given and the kept answer would never be accepted.
    m_PositionMadeAt = s_PoseClock;
    return v;
}

Quaternionf Morva::Transform::GetRotation() const {
    if (GetParent() == nullptr) return m_LocalRotation;  // as GetPosition
    if (PoseUnchangedSince(m_RotationMadeAt)) return m_KeptRotation;
    StampPoseIfWritten();
    Quaternionf q = m_LocalRotation;
    for (const Morva::Transform* p = GetParent(); p != nullptr; p = p->GetParent()) {
        p->StampPoseIfWritten();
        // Ancestors multiply on the left, so the outermost rotation is applied last. The product
        // is not normalized.
        q = p->m_LocalRotation * q;
    }
    m_KeptRotation = q;
    m_RotationMadeAt = s_PoseClock;
    return q;
}

// True if nothing on the chain was written after the given time. An answer made at 6 survives
// stamps of 6 and 3; once the parent is written and restamped 7 by another child's read, 7 > 6
// rejects it. The mark for a written transform must exceed every clock value for this to work.
bool Morva::Transform::PoseUnchangedSince(uint64_t madeAt) const {
    for (const Morva::Transform* t = this; t != nullptr; t = t->GetParent())
        if (t->m_PoseStamp > madeAt) return false;
    return true;
}

// Stamps the whole chain and returns a time no older than any stamp on it, for answers whose
// computation did not stamp every level itself.
uint64_t Morva::Transform::StampPoseChain() const {
    for (const Morva::Transform* t = this; t != nullptr; t = t->GetParent()) t->StampPoseIfWritten();
    return s_PoseClock;
}

// The same answers as GetPosition's and GetRotation's, to the bit (GetPosition's plain levels are the full form's),
// so the two share their kept answers.
void Morva::Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const {
    if (GetParent() == nullptr) {
        position = m_LocalPosition;
        rotation = m_LocalRotation;
        return;
    }
    // Both kept values are used, so the older of the two times decides.
    if (PoseUnchangedSince(std::min(m_PositionMadeAt, m_RotationMadeAt))) {
        position = m_KeptPosition;
        rotation = m_KeptRotation;
        return;
    }
    StampPoseIfWritten();
    Vector3f v = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    for (const Morva::Transform* p = GetParent(); p != nullptr; p = p->GetParent()) {
        p->StampPoseIfWritten();
        v = RotateVectorByQuat(p->m_LocalRotation, ScaleComponents(p->m_LocalScale, v)) + p->m_LocalPosition;
        q = p->m_LocalRotation * q;
    }
    m_KeptPosition = v;
    m_KeptRotation = q;
    m_PositionMadeAt = m_RotationMadeAt = s_PoseClock;
    position = v;
    rotation = q;
}

int Morva::Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const {
    // The types are combined by walking the chain rather than read from the matrix cache, which
    // keeps this const and independent of whether a matrix is valid.
    uint32_t type = m_InternalTransformType;
    for (const Morva::Transform* p = GetParent(); p != nullptr; p = p->GetParent())
        type = CombineTransformType(type, p->m_InternalTransformType);
    GetPositionAndRotation(position, rotation);
    return int(ClearUniformWhenNonUniform(type));
}

// Multiplies the 3x3 matrices from the root down to this transform. Unlike separate rotation and
// scale values, the product keeps the skew that a non-uniform parent gives a rotated child.
// Nothing is cached, and recursion is as deep as the chain.
Matrix3x3f Morva::Transform::GetWorldRotationAndScale() const {
    Matrix3x3f rotation;
    QuaternionToMatrix(m_LocalRotation, rotation);
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    Matrix3x3f local = rotation * scale;
    if (const Morva::Transform* parent = GetParent()) return parent->GetWorldRotationAndScale() * local;
    return local;
}

Vector3f Morva::Transform::GetWorldScaleLossy() const {
    if (PoseUnchangedSince(m_LossyScaleMadeAt)) return m_KeptLossyScale;
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetRotation()), inverseRotation);
    // Taking the world rotation out leaves scale plus skew. Only the diagonal fits in a vector, so
    // the result is exact when no skew arises and an approximation otherwise.
    Matrix3x3f m = inverseRotation * GetWorldRotationAndScale();
    m_KeptLossyScale = Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
    // GetRotation stamps nothing for a root and may return a kept answer early, so the chain is
    // stamped here to make the kept scale valid.
    m_LossyScaleMadeAt = StampPoseChain();
    return m_KeptLossyScale;
}

// Applies this transform's own level and then each ancestor's. The result depends on the point, so
// it is not kept, and the call stamps nothing.
Vector3f Morva::Transform::TransformPoint(const Vector3f& point) const {
    Vector3f v = point;
    for (const Morva::Transform* p = this; p != nullptr; p = p->GetParent())
        v = (IsPlainLevel(p->m_LocalRotation, p->m_LocalScale)
                 ? ThroughPlainLevel(v)
                 : RotateVectorByQuat(p->m_LocalRotation, ScaleComponents(p->m_LocalScale, v))) +
            p->m_LocalPosition;
    return v;
}

Vector3f Morva::Transform::TransformDirection(const Vector3f& direction) const {
    // Rotation only: scale and position are left out, so the length is preserved for unit
    // rotations.
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Morva::Transform::InverseTransformPoint(const Vector3f& point) const {
    const Morva::Transform* parent = GetParent();
    // The ancestors are undone first, from the root down, so the point reaches this level already
    // in the parent's space.
    Vector3f v = parent != nullptr ? parent->InverseTransformPoint(point) : point;
    // The conjugate of the identity, (-0, -0, -0, 1), turns a vector by the same terms as the identity itself.
    v = IsPlainLevel(m_LocalRotation, m_LocalScale)
            ? ThroughPlainLevel(v - m_LocalPosition)
            : RotateVectorByQuat(Conjugate(m_LocalRotation), v - m_LocalPosition);
    // Undoes translation, rotation and then scale, the reverse of TransformPoint. With position
    // (1, 0, 0), no rotation and scale (2, 0, 1), the point (5, 3, 4) becomes (4, 3, 4) and then
    // (2, 0, 4): the flattened axis comes out as 0. A scale close enough to one for type 0 is not
    // divided out.
    if (m_InternalTransformType != 0)
        v = Vector3f(v.x * InverseScaleComponent(m_LocalScale.x), v.y * InverseScaleComponent(m_LocalScale.y),
                     v.z * InverseScaleComponent(m_LocalScale.z));
    return v;
}

void Morva::Transform::InverseTransformPoints(Vector3f* points, int count) const {
    // The whole array passes through the parent's level before this one touches it, so each level
    // prepares its conjugate and plain test once for all points. The points are converted in
    // place, and each gets the same arithmetic as in InverseTransformPoint.
    if (const Morva::Transform* parent = GetParent()) parent->InverseTransformPoints(points, count);
    const Quaternionf inverse = Conjugate(m_LocalRotation);
    const bool plain = IsPlainLevel(m_LocalRotation, m_LocalScale);
    for (int i = 0; i < count; ++i) {
        Vector3f v = plain ? ThroughPlainLevel(points[i] - m_LocalPosition)
                           : RotateVectorByQuat(inverse, points[i] - m_LocalPosition);
        if (m_InternalTransformType != 0)
            v = Vector3f(v.x * InverseScaleComponent(m_LocalScale.x), v.y * InverseScaleComponent(m_LocalScale.y),
                         v.z * InverseScaleComponent(m_LocalScale.z));
        points[i] = v;
    }
}

Vector3f Morva::Transform::InverseTransformDirection(const Vector3f& direction) const {
    // Only the world rotation is undone, so scale does not change the length;
    // InverseTransformVector is the variant that removes scale.
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

// For differences between points: it undoes rotation and scale at each level like
// InverseTransformPoint, but never subtracts a position.
Vector3f Morva::Transform::InverseTransformVector(const Vector3f& vector) const {
    const Morva::Transform* parent = GetParent();
    Vector3f v = parent != nullptr ? parent->InverseTransformVector(vector) : vector;
    v = RotateVectorByQuat(Conjugate(m_LocalRotation), v);
    if (m_InternalTransformType != 0)
        v = Vector3f(v.x * InverseScaleComponent(m_LocalScale.x), v.y * InverseScaleComponent(m_LocalScale.y),
                     v.z * InverseScaleComponent(m_LocalScale.z));
    return v;
}

// --- Matrices ---------------------------------------------------------------------------------------

void Morva::Transform::GetLocalMatrix(Matrix4x4f& out) const {
    if (m_InternalTransformType != 0)
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        out.SetTR(m_LocalPosition, m_LocalRotation);
}

namespace {

// The world type of a raw bit set: bit 0x4 recomputed along the whole chain when it is set.
inline uint32_t FinalizeTransformType(const Morva::Transform* transform, uint32_t bits) {
    // ORed bits only tell that some level is mirrored, not whether the mirrors cancel. For a child
    // of type 6 under a parent of type 6 the OR is 6, while the walk from 2 gives 6 after the
    // child and 2 after the parent. Unmirrored chains skip the walk.
    if (__builtin_expect((bits & 0x4u) != 0, 0)) {
        bits &= ~0x4u;
        for (const Morva::Transform* t = transform; t != nullptr; t = t->GetParent())
            bits = CombineTransformType(bits, t->GetInternalTransformType());
    }
    return ClearUniformWhenNonUniform(bits);
}

// The local rotation-scale block (three columns) and translation of a transform, without the
// out-of-line matrix builders: this runs once per changed transform on every matrix query.
struct LocalAffine {
    float c[9];
    Vector3f t;
};

// Expects a unit quaternion and ignores the scale when told it is unscaled. For a quarter turn
// about z, q = (0, 0, 0.7071, 0.7071), zz and wz are both about 1, so the first column is (0, 1,
// 0): x turns into y. With sx = 2 it becomes (0, 2, 0).
inline void BuildLocalAffine(const Quaternionf& q, const Vector3f& t, const Vector3f& s, bool scaled,
                             LocalAffine& out) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    float sx = scaled ? s.x : 1.0f, sy = scaled ? s.y : 1.0f, sz = scaled ? s.z : 1.0f;
    out.c[0] = (1.0f - (yy + zz)) * sx;
    out.c[1] = (xy + wz) * sx;
    out.c[2] = (xz - wy) * sx;
    out.c[3] = (xy - wz) * sy;
    out.c[4] = (1.0f - (xx + zz)) * sy;
    out.c[5] = (yz + wx) * sy;
    out.c[6] = (xz + wy) * sz;
    out.c[7] = (yz - wx) * sz;
    out.c[8] = (1.0f - (xx + yy)) * sz;
    out.t = t;
}

// Writes the block as a full column-major matrix with the translation in elements 12 to 14. Used
// for a root, which has no parent matrix to multiply with.
inline void StoreLocalAffine(const LocalAffine& l, Matrix4x4f& out) {
    float* o = out.m_Data;
    for (int col = 0; col < 3; ++col) {
        o[col * 4 + 0] = l.c[col * 3 + 0];
        o[col * 4 + 1] = l.c[col * 3 + 1];
        o[col * 4 + 2] = l.c[col * 3 + 2];
        o[col * 4 + 3] = 0.0f;
    }
    o[12] = l.t.x;
    o[13] = l.t.y;
    o[14] = l.t.z;
    o[15] = 1.0f;
}

// out = parent × local, both affine.
inline void ComposeAffine(const Matrix4x4f& parent, const LocalAffine& l, Matrix4x4f& out) {
    // The output must be a different matrix from the parent: the plain form still reads parent
    // elements after it has begun writing.
    const float* p = parent.m_Data;
    float* o = out.m_Data;
#if defined(__SSE2__)
    // A column's three rows at once: each lane makes its row's sum with the plain form's products in the plain
    // form's order, and the fourth lane is set to what the plain form stores there (+0, and 1 for the translation).
    const __m128 c0 = _mm_loadu_ps(p), c1 = _mm_loadu_ps(p + 4), c2 = _mm_loadu_ps(p + 8), c3 = _mm_loadu_ps(p + 12);
    // The intrinsic takes the highest lane first, so the leading 0 blanks the fourth lane and the
    // three rows pass through unchanged.
    const __m128 rows = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    for (int col = 0; col < 3; ++col) {
        const __m128 sum = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(l.c[col * 3 + 0])), _mm_mul_ps(c1, _mm_set1_ps(l.c[col * 3 + 1]))),
            _mm_mul_ps(c2, _mm_set1_ps(l.c[col * 3 + 2])));
        _mm_storeu_ps(o + col * 4, _mm_and_ps(sum, rows));
    }
    const __m128 t =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(l.t.x)), _mm_mul_ps(c1, _mm_set1_ps(l.t.y))),
                              _mm_mul_ps(c2, _mm_set1_ps(l.t.z))),
                   c3);
    _mm_storeu_ps(o + 12, _mm_or_ps(_mm_and_ps(t, rows), _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f)));
#else
    for (int col = 0; col < 3; ++col) {
        float a = l.c[col * 3 + 0], b = l.c[col * 3 + 1], c = l.c[col * 3 + 2];
        o[col * 4 + 0] = p[0] * a + p[4] * b + p[8] * c;
        o[col * 4 + 1] = p[1] * a + p[5] * b + p[9] * c;
        o[col * 4 + 2] = p[2] * a + p[6] * b + p[10] * c;
        o[col * 4 + 3] = 0.0f;
    }
    o[12] = p[0] * l.t.x + p[4] * l.t.y + p[8] * l.t.z + p[12];
    o[13] = p[1] * l.t.x + p[5] * l.t.y + p[9] * l.t.z + p[13];
    o[14] = p[2] * l.t.x + p[6] * l.t.y + p[10] * l.t.z + p[14];
    o[15] = 1.0f;
#endif
}

}  // namespace

Matrix4x4f Morva::Transform::GetLocalToWorldMatrix() {
    // Matrices are built on first request and stay valid until SendTransformChanged or
    // MarkMatricesDirty reaches this transform, which is why a change anywhere above must be
    // passed down.
    if (!m_HasCachedMatrix) UpdateCachedMatrix();
    return m_CachedLocalToWorld;
}

int Morva::Transform::GetLocalToWorldMatrixWithType(Matrix4x4f& out) {
    if (!m_HasCachedMatrix) UpdateCachedMatrix();
    out = m_CachedLocalToWorld;
    return m_CachedTransformType;
}

void Morva::Transform::UpdateCachedMatrix() {
    // The common case: the parent's matrix is valid (queries in hierarchy order).
    Morva::Transform* father = GetParent();
    if (father != nullptr && father->m_HasCachedMatrix) {
        LocalAffine local;
        BuildLocalAffine(m_LocalRotation, m_LocalPosition, m_LocalScale, m_InternalTransformType != 0, local);
        ComposeAffine(father->m_CachedLocalToWorld, local, m_CachedLocalToWorld);
        // The parent's cached type already sums up everything above it, so one OR covers the chain
        // except for the mirror bit, which FinalizeTransformType settles.
        uint32_t bits = uint32_t(m_InternalTransformType) | uint32_t(father->m_CachedTransformType);
        m_CachedTransformType = uint8_t(FinalizeTransformType(this, bits));
        m_HasCachedMatrix = 1;
        return;
    }
    Morva::Transform* chain[kMaxChainLength];
    int count = 0;
    Morva::Transform* base = this;
    // Collects uncached transforms from this one upwards. It stops at a cached ancestor, past the
    // root with base null, or when the array is full with base still uncached.
    while (base != nullptr && !base->m_HasCachedMatrix && count < kMaxChainLength) {
        chain[count++] = base;
        base = base->GetParent();
    }
    uint32_t bits = 0;
    // With 40 uncached levels the array holds this transform and 30 ancestors, base is the next
    // one up, and the 8 above it are multiplied through here. Those 8 stay uncached.
    if (base != nullptr && !base->m_HasCachedMatrix) {
        // The chain was cut: compute the base in one pass, caching only the base itself.
        Matrix4x4f m;
        base->GetLocalMatrix(m);
        uint32_t raw = base->m_InternalTransformType;
        Matrix4x4f product;
        for (Morva::Transform* p = base->GetParent(); p != nullptr; p = p->GetParent()) {
            // A valid matrix on the way up already includes everything above it, so the walk can
            // end there.
            if (p->m_HasCachedMatrix) {
                MultiplyMatrices3x4(p->m_CachedLocalToWorld, m, product);
                m = product;
                raw |= p->m_CachedTransformType;
                break;
            }
            Matrix4x4f local;
            p->GetLocalMatrix(local);
            // Each ancestor goes on the left of what has been gathered, so m maps base's local
            // space into the space that p sits in.
            MultiplyMatrices3x4(local, m, product);
            m = product;
            raw |= p->m_InternalTransformType;
        }
        base->m_CachedLocalToWorld = m;
        base->m_CachedTransformType = uint8_t(FinalizeTransformType(base, raw));
        base->m_HasCachedMatrix = 1;
        bits = raw;
    }
    LocalAffine local;
    // Works from the topmost collected transform down to this one, so the parent's matrix is
    // always ready when a member needs it, and each member ends up cached.
    for (int i = count - 1; i >= 0; --i) {
        Morva::Transform* member = chain[i];
        // The topmost member's parent is base, which is null when that member is the root.
        Morva::Transform* parent = i == count - 1 ? base : chain[i + 1];
        BuildLocalAffine(member->m_LocalRotation, member->m_LocalPosition, member->m_LocalScale,
                         member->m_InternalTransformType != 0, local);
        if (parent != nullptr) {
            ComposeAffine(parent->m_CachedLocalToWorld, local, member->m_CachedLocalToWorld);
            bits |= uint32_t(member->m_InternalTransformType) | uint32_t(parent->m_CachedTransformType);
        } else {
            StoreLocalAffine(local, member->m_CachedLocalToWorld);
            bits |= member->m_InternalTransformType;
        }
        member->m_CachedTransformType = uint8_t(FinalizeTransformType(member, bits));
        member->m_HasCachedMatrix = 1;
    }
}

// The position still reflects the ancestors' scales; only the axes are left at unit length.
Matrix4x4f Morva::Transform::GetLocalToWorldMatrixNoScale() const {
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTR(position, rotation);
    return m;
}

Matrix4x4f Morva::Transform::GetWorldToLocalMatrixNoScale() const {
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTRInverse(position, rotation);
    return m;
}

// Builds the inverse level by level instead of inverting the world matrix. Each level removes
// translation and rotation, then scale, after its parent's inverse has been applied. A zero scale
// gives a zero row here, where a general inversion would have no answer. The result is not cached.
Matrix4x4f Morva::Transform::GetWorldToLocalMatrix() const {
    Matrix4x4f m;
    m.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_InternalTransformType != 0) {
        Matrix4x4f inverseScale;
        inverseScale.SetScale(Vector3f(InverseScaleComponent(m_LocalScale.x), InverseScaleComponent(m_LocalScale.y),
                                       InverseScaleComponent(m_LocalScale.z)));
        m = inverseScale * m;
    }
    if (const Morva::Transform* parent = GetParent()) return m * parent->GetWorldToLocalMatrix();
    return m;
}

// Splits the world transform for callers that treat scale apart. Without non-uniform scale, out is
// the full matrix, scaleOut the identity and uniformScale the product along the chain, so 2 over 3
// gives 6. Otherwise out holds just position and rotation, scaleOut the remaining scale and skew,
// and uniformScale is 1.
int Morva::Transform::ComputeLocalToWorldMatrix(Matrix4x4f& out, Matrix4x4f& scaleOut, float& uniformScale) const {
    GetLocalMatrix(out);
    uniformScale = m_LocalScale.x;
    uint32_t type = m_InternalTransformType;
    Matrix4x4f local, product;
    for (const Morva::Transform* p = GetParent(); p != nullptr; p = p->GetParent()) {
        p->GetLocalMatrix(local);
        MultiplyMatrices3x4(local, out, product);
        out = product;
        uniformScale *= p->m_LocalScale.x;
        type = CombineTransformType(type, p->m_InternalTransformType);
    }
    if (type & 0x2u) {
        Vector3f position;
        Quaternionf rotation;
        GetPositionAndRotation(position, rotation);
        Matrix4x4f inverse;
        inverse.SetTRInverse(position, rotation);
        MultiplyMatrices4x4(inverse, out, scaleOut);
        // Removing the position leaves zero translation except for rounding, which is cleared so
        // that the scale matrix moves nothing.
        scaleOut[12] = scaleOut[13] = scaleOut[14] = 0.0f;
        out.SetTR(position, rotation);
        uniformScale = 1.0f;
    } else {
        scaleOut.SetIdentity();
    }
    return int(ClearUniformWhenNonUniform(type));
}

int Morva::Transform::GetWorldScaleMatrix(Matrix4x4f& out) {
    Matrix4x4f localToWorld;
    int type = GetLocalToWorldMatrixWithType(localToWorld);
    // With neither scale bit set the answer is the identity, and the pose reads and
    // multiplications are saved.
    if ((type & 0x3) == 0) {
        out.SetIdentity();
        return type;
    }
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f inverse;
    inverse.SetTRInverse(position, rotation);
    MultiplyMatrices4x4(inverse, localToWorld, out);
    out[12] = out[13] = out[14] = 0.0f;
    return type;
}

// --- Notification -----------------------------------------------------------------------------------

namespace {

// Loading a child runs its repair, which may edit the list: the slot is written back only while it
// still holds the reference that was resolved.
__attribute__((noinline)) Morva::Transform* LoadChildAt(Morva::Transform::TransformComList& children, size_t i) {
    // Resolved through a copy, since an edit to the list during loading could leave a reference
    // into it dangling. The raw slot value then shows whether position i still holds the same
    // entry before the result is stored.
    TaggedReference<Morva::Transform> copy = children[i];
    const uintptr_t raw = copy.GetRawSlot();
    Morva::Transform* child = copy.Get();
    if (i < children.size() && children[i].GetRawSlot() == raw) children[i].SetObject(child);
    return child;
}

// The downward walks below take every child through here, so the loaded case is one test.
inline Morva::Transform* ChildAt(Morva::Transform::TransformComList& children, size_t i) {
    TaggedReference<Morva::Transform>& slot = children[i];
    if (__builtin_expect(slot.IsResolved(), 1)) return slot.Get();
    return LoadChildAt(children, i);
}

}  // namespace

Morva::Transform* Morva::Transform::ResolveChildAt(size_t i) { return ChildAt(m_Children, i); }

void Morva::Transform::SendTransformChanged(uint32_t mask) {
    // Taken and cleared before any message goes out, so a notification that a handler starts on
    // some other transform cannot pick up a cover meant for this one.
    const uint64_t cover = s_ActivationCoverForChild;
    s_ActivationCoverForChild = 0;
    uint32_t pending = m_PendingChanges;
    // Cleared before the handlers run, so changes they defer are collected for the next
    // notification instead of being wiped.
    m_PendingChanges = 0;
    uint32_t combined = mask | pending;
    // Pending bits mean this transform was itself changed, so its own message loses the ancestor
    // flag even if the call came from a parent.
    uint32_t own = pending != 0 ? (combined & ~uint32_t(kChangedByAncestor)) : combined;
    // Any change above can move a child in world space, so children always hear of a position
    // change. A rotation here reaches them as rotation, position and changed by ancestor.
    uint32_t childMask = combined | kPositionChanged | kChangedByAncestor;
    // Must come before the messages: a handler that asks for the matrix has to get the new one.
    m_HasCachedMatrix = 0;
    NoteIfRectPlacement(this);
    m_HasChanged = 1;
    uint64_t childCover = 0;
    if (m_SupportsTransformChanged != 0 || (own & kParentingChanged) != 0) {
        if (GameObject* gameObject = GetGameObjectPtr()) {
            if (m_SupportsTransformChanged != 0) {
                MessageData data;
                data.type = kMessageIntParameter;
                data.data.intValue = int32_t(own);
                gameObject->SendMessageToComponents(kTransformChanged, data);
            }
            if ((own & (kParentingChanged | kSiblingOrderChanged)) != 0) {
                const bool covered = (cover != 0 && cover == Morva::GetSceneGraphOutsideCallCount()) ||
                                     gameObject->ReevaluateActivation();
                // Recorded before the parent-changed message below. If a handler for it raises the
                // outside call count, the children's comparison fails and they reevaluate their
                // activation themselves.
                if (covered) childCover = Morva::GetSceneGraphOutsideCallCount();
                MessageData empty;
                gameObject->SendMessageToComponents(kTransformParentChanged, empty);
            }
        }
    }
    // A nested call that arrives while the children are being walked ends here, so handlers cannot
    // make the walk restart inside itself. The loop rereads the size on each pass because handlers
    // may edit the list.
    if (m_InDownwardWalk != 0) return;
    m_InDownwardWalk = 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Morva::Transform* child = ChildAt(m_Children, i)) {
            // Set again for each child, because the child clears it on entry.
            s_ActivationCoverForChild = childCover;
            child->SendTransformChanged(childMask);
        }
    m_InDownwardWalk = 0;
}

// The downward invalidation of SendTransformChanged without its messages; pending change bits are
// left for a later notification.
void Morva::Transform::MarkMatricesDirty() {
    m_HasCachedMatrix = 0;
    NoteIfRectPlacement(this);
    m_HasChanged = 1;
    if (m_InDownwardWalk != 0) return;
    m_InDownwardWalk = 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Morva::Transform* child = ChildAt(m_Children, i)) child->MarkMatricesDirty();
    m_InDownwardWalk = 0;
}

// Visits an object before its children, and does so regardless of whether the object is active.
// The same data is handed to the whole subtree.
void Morva::Transform::SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data) {
    if (GameObject* gameObject = GetGameObjectPtr()) gameObject->SendMessageToComponents(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Morva::Transform* child = m_Children[i].Get()) child->SendMessageToHierarchy(message, data);
}

void Morva::Transform::SendBeforeParentChangedToHierarchy() {
    MessageData data;
    SendMessageToHierarchy(kBeforeTransformParentChanged, data);
}

void Morva::Transform::SetLocalPositionDeferred(const Vector3f& position) {
    // A move shorter than 1e-5 is dropped, so rewriting nearly the same value triggers no
    // notification later. Larger moves are stored and marked for pose reads at once, while the
    // matrix flag and the messages wait for SendPendingTransformChanges.
    if (SqrMagnitude(position - m_LocalPosition) < kDeferredEpsilonSq) return;
    m_LocalPosition = position;
    NotePoseWrite();
    m_PendingChanges = uint8_t(m_PendingChanges | kPositionChanged);
}

void Morva::Transform::SetLocalRotationDeferred(const Quaternionf& rotation) {
    // q and -q are the same rotation, so being close to either counts as unchanged. The value is
    // stored as given, so the caller must pass unit length.
    if (SqrMagnitude(rotation - m_LocalRotation) < kDeferredEpsilonSq ||
        SqrMagnitude(rotation + m_LocalRotation) < kDeferredEpsilonSq)
        return;
    m_LocalRotation = rotation;
    NotePoseWrite();
    uint8_t bits = kRotationChanged;
    // Under an odd mirroring, judged by the type from the last matrix build, a rotation is
    // reported as a scale change as well.
    if (m_CachedTransformType & kOddNegativeScaleTransformType) bits |= kScaleChanged;
    m_PendingChanges = uint8_t(m_PendingChanges | bits);
}

void Morva::Transform::SetLocalScaleDeferred(const Vector3f& scale) {
    if (SqrMagnitude(scale - m_LocalScale) < kDeferredEpsilonSq) return;
    m_LocalScale = scale;
    NotePoseWrite();
    m_PendingChanges = uint8_t(m_PendingChanges | kScaleChanged);
    // Not deferred with the notification: inverse point queries read the type straight away.
    RecalculateTransformType();
}

void Morva::Transform::SendPendingTransformChanges() {
    if (m_PendingChanges != 0) {
        // SendTransformChanged visits every child and merges that child's own pending bits, so the
        // search need not go below a changed transform. Only unchanged transforms are searched
        // through.
        SendTransformChanged(m_PendingChanges);
        return;
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Morva::Transform* child = m_Children[i].Get()) child->SendPendingTransformChanges();
}

// --- Hierarchy --------------------------------------------------------------------------------------

namespace {

// Removes child from parent's list; the last entry is dropped without a search only when it is the
// child itself.
void RemoveChildEntry(Morva::Transform& parent, Morva::Transform* child) {
    Morva::Transform::TransformComList& children = parent.GetChildrenInternal();
    if (children.empty()) return;
    if (children.back().Get() == child) {
        children.pop_back();
        return;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].Get() == child) {
            // Erasing shifts the later entries down, so the remaining siblings keep their order.
            children.erase(children.begin() + i);
            return;
        }
    }
}

void InsertChildEntry(Morva::Transform::TransformComList& children, size_t index, Morva::Transform* child) {
    TaggedReference<Morva::Transform> reference;
    reference.SetObject(child);
    children.push_back(reference);
    // Appends and then shifts to the right; the index must not exceed the old size. Inserting x at
    // 1 into [a, b, c] goes through [a, b, c, x], [a, b, c, c] and [a, b, b, c] to [a, x, b, c].
    // At the old size nothing shifts.
    for (size_t i = children.size() - 1; i > index; --i) children[i] = children[i - 1];
    children[index] = reference;
}

}  // namespace

// Moves the transform under a new parent, or makes it a root when given null. False means it was
// refused, and all refusals come before the first message or edit. Passing the current parent is
// accepted and moves the transform to the end of the list.
bool Morva::Transform::SetParent(Morva::Transform* newParent, bool keepWorldPose) {
    GameObject* gameObject = GetGameObjectPtr();
    GameObject* newParentObject = GameObjectOf(newParent);
    if ((gameObject != nullptr && gameObject->IsDestroying()) ||
        (newParentObject != nullptr && newParentObject->IsDestroying()))
        return false;
    Morva::Transform* oldParent = GetParent();
    GameObject* oldParentObject = GameObjectOf(oldParent);
    if ((oldParentObject != nullptr && oldParentObject->IsActivating()) ||
        (newParentObject != nullptr && newParentObject->IsActivating())) {
        ReportLogMessage("Cannot change GameObject hierarchy while activating or deactivating the parent.", __LINE__,
                         kLogModeError, GetInstanceID());
        return false;
    }
    // Refuses the transform itself and anything below it as parent, since a loop would keep every
    // upward walk from ending.
    for (Morva::Transform* t = newParent; t != nullptr; t = t->GetParent())
        if (t == this) return false;

    SendBeforeParentChangedToHierarchy();
    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    // Read after the message above, so a move made by one of its handlers is included, and before
    // the links change, since these values depend on the old chain.
    if (keepWorldPose) {
        GetPositionAndRotation(worldPosition, worldRotation);
        worldRotationAndScale = GetWorldRotationAndScale();
    }
    RecordLayoutStateBeforeReparent();

    if (oldParent != nullptr) RemoveChildEntry(*oldParent, this);
    if (newParent != nullptr) {
        TaggedReference<Morva::Transform> reference;
        reference.SetObject(this);
        newParent->m_Children.push_back(reference);
    }
    m_Father.SetObject(newParent);
    // The kept world values came from the old chain. The new ancestors may carry old stamps, say 2
    // against an answer made at 6, so without this mark the old position would be returned as
    // current.
    NotePoseWrite();

    uint32_t mask;
    if (keepWorldPose) {
        SetPositionAndRotationWithoutNotification(worldPosition, worldRotation);
        // Has to follow the rotation: the scale is worked out against the local rotation just
        // stored.
        SetWorldRotationAndScale(worldRotationAndScale);
        RestoreLayoutStateAfterReparent();
        // The world pose was restored, so only the parenting is reported; children still get the
        // position bit that SendTransformChanged adds.
        mask = kParentingChanged;
    } else {
        mask = kPositionChanged | kRotationChanged | kScaleChanged | kParentingChanged;
    }
    const uint64_t before = Morva::GetSceneGraphOutsideCallCount();
    SendTransformChanged(mask);
    MessageData data;
    if (oldParentObject != nullptr) oldParentObject->SendMessageToComponents(kTransformChildrenChanged, data);
    if (newParentObject != nullptr) newParentObject->SendMessageToComponents(kTransformChildrenChanged, data);
    // The change above marked the same hierarchy dirty; only outside code could have filled a cache since.
    if (Morva::GetSceneGraphOutsideCallCount() != before) MarkMatricesDirty();
    return true;
}

// Detaches and keeps the local values, so the world pose can jump: a child at local (1, 0, 0)
// under a parent at (5, 0, 0) goes from (6, 0, 0) to (1, 0, 0). Use SetParent with a null parent
// to hold the world pose.
void Morva::Transform::RemoveFromParent(bool notify) {
    Morva::Transform* parent = GetParent();
    if (parent == nullptr) return;
    GameObject* gameObject = GetGameObjectPtr();
    bool sendMessages = notify && gameObject != nullptr;
    if (sendMessages) SendBeforeParentChangedToHierarchy();
    RemoveChildEntry(*parent, this);
    // A detached transform must not keep pointing at a parent that may be deleted next.
    m_Father.SetObject(nullptr);
    NotePoseWrite();
    if (sendMessages) {
        SendTransformChanged(kParentingChanged);
        MessageData data;
        if (GameObject* parentObject = parent->GetGameObjectPtr())
            parentObject->SendMessageToComponents(kTransformChildrenChanged, data);
    }
}

int Morva::Transform::GetSiblingIndex() const {
    Morva::Transform* parent = GetParent();
    // A root reports 0, while -1 means the parent's list has no entry for this transform.
    if (parent == nullptr) return 0;
    for (size_t i = 0; i < parent->m_Children.size(); ++i)
        if (parent->m_Children[i].Get() == this) return int(i);
    return -1;
}

void Morva::Transform::SetAsFirstSibling() {
    Morva::Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2) return;
    int index = GetSiblingIndex();
    // Covers both already being first and not being found; erasing at -1 would be out of bounds.
    if (index <= 0) return;
    parent->m_Children.erase(parent->m_Children.begin() + index);
    InsertChildEntry(parent->m_Children, 0, this);
    SendTransformChanged(kSiblingOrderChanged);
}

void Morva::Transform::SetAsLastSibling() {
    Morva::Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2) return;
    int index = GetSiblingIndex();
    if (index < 0 || size_t(index) == parent->m_Children.size() - 1) return;
    parent->m_Children.erase(parent->m_Children.begin() + index);
    // The size is read after the erase, so the entry goes right behind the last remaining sibling.
    InsertChildEntry(parent->m_Children, parent->m_Children.size(), this);
    SendTransformChanged(kSiblingOrderChanged);
}

void Morva::Transform::SetSiblingIndex(int index) {
    if (index <= 0) {
        SetAsFirstSibling();
        return;
    }
    Morva::Transform* parent = GetParent();
    if (parent == nullptr) return;
    int count = int(parent->m_Children.size());
    if (index >= count - 1) {
        SetAsLastSibling();
        return;
    }
    if (count < 2) return;
    int current = GetSiblingIndex();
    if (current < 0) return;
    parent->m_Children.erase(parent->m_Children.begin() + current);
    // The index counts positions after the removal, so it is where the transform ends up: moving a
    // to 2 in [a, b, c, d] gives [b, c, d] and then [b, c, a, d]. Indexes below or past the range
    // were sent to the first or last position above.
    InsertChildEntry(parent->m_Children, size_t(index), this);
    SendTransformChanged(kSiblingOrderChanged);
}

// A transform counts as a child of itself. A null argument gives false.
bool Morva::Transform::IsChildOf(const Morva::Transform* other) const {
    for (const Morva::Transform* t = this; t != nullptr; t = t->GetParent())
        if (t == other) return true;
    return false;
}

int Morva::Transform::CountAncestors() const {
    int count = 0;
    for (const Morva::Transform* t = GetParent(); t != nullptr; t = t->GetParent()) ++count;
    return count;
}

// --- Paths ------------------------------------------------------------------------------------------

Morva::Transform* Morva::Transform::FindRelativeTransformWithPath(const char* path) {
    PathNestingScope nesting;
    if (t_PathNesting > kMaxPathNesting) return nullptr;
    if (path[0] == '\0') return this;
    // Only a whole ".." segment means the parent; a name such as "..x" is looked up as a child.
    // Above a root the answer is null.
    if (path[0] == '.' && path[1] == '.') {
        if (path[2] == '\0') return GetParent();
        if (path[2] == '/') {
            Morva::Transform* parent = GetParent();
            return parent != nullptr ? parent->FindRelativeTransformWithPath(path + 3) : nullptr;
        }
    }
    if (path[0] == '/') return FindActiveTransformWithPath(path);

    const char* end = std::strchr(path, '/');
    size_t length = end != nullptr ? size_t(end - path) : std::strlen(path);
    for (size_t i = 0; i < m_Children.size(); ++i) {
        Morva::Transform* child = m_Children[i].Get();
        GameObject* childObject = GameObjectOf(child);
        if (childObject == nullptr) continue;
        const char* name = childObject->GetName();
        // Comparing lengths first keeps "arm" from matching a child named "armor".
        if (std::strlen(name) != length || std::memcmp(name, path, length) != 0) continue;
        if (end == nullptr) return child;
        // A failed branch does not end the search: for "a/b" with two children named a, the second
        // is tried when the first has no b.
        if (Morva::Transform* found = child->FindRelativeTransformWithPath(end + 1)) return found;
    }
    return nullptr;
}

Morva::Transform* Morva::Transform::FindActiveTransformWithPath(const char* path) {
    bool mustBeRoot = false;
    if (path[0] == '/') {
        mustBeRoot = true;
        ++path;
    }
    // A lone slash or an empty path names no object.
    if (path[0] == '\0') return nullptr;
    Morva::ActiveGameObjectLists lists = Morva::GetActiveGameObjectLists();
    for (Morva::ActiveListNode* head : lists.heads) {
        if (head == nullptr) continue;
        // The list is circular and its head carries no object, so coming back to the head ends the
        // loop.
        for (Morva::ActiveListNode* node = head->next; node != head; node = node->next) {
            GameObject* candidate = node->owner;
            const char* name = candidate->GetName();
            size_t length = std::strlen(name);
            if (std::strncmp(name, path, length) != 0) continue;
            // The candidate's name has matched the start of the path, and the remainder is
            // searched below it. For "/Root/Arm" and an object named Root, "Arm" is left.
            const char* rest = path + length;
            if (*rest == '/') ++rest;
            Morva::Transform* transform = candidate->GetTransform();
            if (transform == nullptr) continue;
            // A leading slash accepts only roots as starting point; without one, any active object
            // may begin the path.
            if (mustBeRoot && transform->GetParent() != nullptr) continue;
            if (*rest == '\0' && candidate->IsActiveInHierarchy()) return transform;
            Morva::Transform* found = transform->FindRelativeTransformWithPath(rest);
            // Children are matched by name alone, so the object found may be inactive. It is then
            // passed over and the next candidate is tried.
            GameObject* foundObject = GameObjectOf(found);
            if (foundObject != nullptr && foundObject->IsActiveInHierarchy()) return found;
        }
    }
    return nullptr;
}

// --- Serialization ----------------------------------------------------------------------------------

template <class TransferFunction>
void Morva::Transform::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    const uint32_t valueFlags = kSerializedScriptFieldMask | kScriptVectorMask;
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", valueFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", valueFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", valueFlags);
    if constexpr (TransferFunction::kIsReading) {
        // Reading wrote the fields directly, past the setters, so the pose mark and the scale type
        // have to be brought up to date here.
        NotePoseWrite();
        RecalculateTransformType();
    }
    // When cloning, only the values above are carried over; the child list and the father link are
    // left as they are.
    if ((transfer.GetFlags() & kIsCloningObject) != 0) return;

    std::vector<PPtr<Morva::Transform>> children;
    if constexpr (!TransferFunction::kIsReading) {
        children.reserve(m_Children.size());
        // Goes by instance IDs, so writing the links does not need the children to be loaded.
        for (size_t i = 0; i < m_Children.size(); ++i) children.emplace_back(m_Children[i].GetInstanceID());
    }
    transfer.Transfer(children, "m_Children", kHideInEditorMask | kStrongPPtrMask | kIgnoreWithInspectorUndoMask);
    PPtr<Morva::Transform> father(m_Father.GetInstanceID());
    transfer.Transfer(father, "m_Father", kHideInEditorMask | kIgnoreWithInspectorUndoMask);
    if constexpr (TransferFunction::kIsReading) {
        m_Children.clear();
        m_Children.reserve(children.size());
        for (const PPtr<Morva::Transform>& child : children) {
            TaggedReference<Morva::Transform> reference;
            // Only the ID is stored; the child is resolved when the entry is first used, so the
            // order in which objects are read does not matter.
            reference.SetInstanceID(child.GetInstanceID());
            m_Children.push_back(reference);
        }
        m_Father.SetInstanceID(father.GetInstanceID());
        // The new father changes the world pose even where the local values stayed the same.
        NotePoseWrite();
    } else if constexpr (TransferFunction::kIsRemapping) {
        // Only entries whose ID was changed are written back; the others keep their slot as it
        // was.
        for (size_t i = 0; i < children.size() && i < m_Children.size(); ++i)
            if (children[i].GetInstanceID() != m_Children[i].GetInstanceID())
                m_Children[i].SetInstanceID(children[i].GetInstanceID());
        if (father.GetInstanceID() != m_Father.GetInstanceID()) {
            m_Father.SetInstanceID(father.GetInstanceID());
            NotePoseWrite();
        }
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Transform)
