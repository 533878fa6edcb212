#pragma once
// Transform: local rotation, position and scale relative to the parent, the parent and the ordered
// children; the change-mask protocol, the cached local-to-world matrix, the kept world reads and
// finding transforms by path. Main thread only, except the deferred setters (see below).

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/SceneGraph/Component.h"

class Matrix3x3f;

// Change-mask bits handed to SendTransformChanged and passed on in "OnTransformChanged".
enum TransformChangeMask : uint32_t {
    kPositionChanged = 0x1,
    kRotationChanged = 0x2,
    kScaleChanged = 0x8,
    kParentingChanged = 0x20,
    kAwakeChanged = 0x40,
    kSiblingOrderChanged = 0x80,
    kChangedByAncestor = 0x100,
};

// Transform type bits (of the local scale, and along a chain for the world type).
enum TransformTypeBits : uint8_t {
    kNoScaleTransformType = 0,
    kUniformScaleTransformType = 0x1,
    kNonUniformScaleTransformType = 0x2,
    kOddNegativeScaleTransformType = 0x4,
};

namespace Morva {
class Transform : public Morva::Component {
    MORVA_DECLARE_OBJECT_CLASS(Transform, 4)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Component Super;
    typedef DynamicArray<TaggedReference<Transform>> TransformComList;

    ~Transform() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    uint32_t GetSupportedMessages() override;
    void SupportedMessagesDidChange(uint32_t mask) override;

    // Local values.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;
    void SetLocalScale(const Vector3f& scale);

    // World values. The position, rotation and lossy scale are kept once computed, each with the pose
    // clock's reading at that time, and answered again while no transform on the chain up (this one
    // included) has been written since: every write of a local value or of the parent link marks only its
    // own transform, so a kept answer is always what the walk up the chain would give now, to the bit,
    // whatever path wrote (deferred setters and raw stores included).
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationNormalized(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithLocalOffset(const Vector3f& target, const Vector3f& localOffset);
    Vector3f GetPositionForLocalOffset(const Vector3f& target, const Vector3f& localOffset) const;
    void RotateAround(const Vector3f& worldAxis, float radians);
    // Local scale from a world rotation-and-scale matrix (shear is dropped).
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);

    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    int GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Vector3f GetWorldScaleLossy() const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    // InverseTransformPoint of `count` points in place, each answer the one call would give, in one walk up.
    void InverseTransformPoints(Vector3f* points, int count) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformVector(const Vector3f& vector) const;

    // Matrices.
    Matrix4x4f GetLocalToWorldMatrix();
    // The same matrix read in place (valid until this transform or a parent changes): a caller that
    // only multiplies by it copies nothing, and reads no copy back at other widths than it was written.
    const Matrix4x4f& GetCachedLocalToWorldMatrix() {
        if (!m_HasCachedMatrix) UpdateCachedMatrix();
        return m_CachedLocalToWorld;
    }
    int GetLocalToWorldMatrixWithType(Matrix4x4f& out);
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    int ComputeLocalToWorldMatrix(Matrix4x4f& out, Matrix4x4f& scaleOut, float& uniformScale) const;
    int GetWorldScaleMatrix(Matrix4x4f& out);
    void GetLocalMatrix(Matrix4x4f& out) const;
    bool HasCachedMatrix() const { return m_HasCachedMatrix != 0; }

    // Hierarchy.
    Transform* GetParent() const { return m_Father.Get(); }
    // No parent, read without resolving the link: a link still to resolve answers false even when it names none.
    bool HasResolvedNoParent() const { return m_Father.GetRawSlot() == 0; }
    int GetChildCount() const { return int(m_Children.size()); }
    Transform* GetChild(int index) { return m_Children[size_t(index)].Get(); }
    TransformComList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* parent) {
        m_Father.SetObject(parent);
        NotePoseWrite();
    }
    void SetFatherInstanceIDInternal(int32_t instanceID) {
        m_Father.SetInstanceID(instanceID);
        NotePoseWrite();
    }
    bool SetParent(Transform* newParent, bool keepWorldPose = true);
    void RemoveFromParent(bool notify);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int index);
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform* other) const;
    int CountAncestors() const;

    // Notification.
    void SendTransformChanged(uint32_t mask);
    void MarkMatricesDirty();
    void SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data);
    void SendBeforeParentChangedToHierarchy();
    void RecalculateTransformType();

    // Deferred path: these only store values and pending bits (no message, no cache change, no
    // allocation), so worker jobs may write disjoint transforms with them; the main thread then
    // announces the changes with SendPendingTransformChanges.
    void SetLocalPositionDeferred(const Vector3f& position);
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);
    void SendPendingTransformChanges();

    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }
    uint8_t GetPendingChanges() const { return m_PendingChanges; }
    void AddPendingChanges(uint32_t mask) { m_PendingChanges = uint8_t(m_PendingChanges | mask); }
    uint8_t GetInternalTransformType() const { return m_InternalTransformType; }
    uint8_t GetSupportsTransformChangedInternal() const { return m_SupportsTransformChanged; }
    void SetSupportsTransformChangedInternal(uint8_t value) { m_SupportsTransformChanged = value; }
    // Raw stores without notification (the repair after loading and merges use them).
    void SetLocalValuesInternal(const Quaternionf& r, const Vector3f& t, const Vector3f& s) {
        m_LocalRotation = r;
        m_LocalPosition = t;
        m_LocalScale = s;
        NotePoseWrite();
    }
    // Whether the world position, rotation and lossy scale are kept and still good (tests use it).
    bool HasKeptWorldPosition() const { return PoseUnchangedSince(m_PositionMadeAt); }
    bool HasKeptWorldRotation() const { return PoseUnchangedSince(m_RotationMadeAt); }
    bool HasKeptWorldScaleLossy() const { return PoseUnchangedSince(m_LossyScaleMadeAt); }

    // Paths of game-object names separated by '/'.
    Transform* FindRelativeTransformWithPath(const char* path);
    static Transform* FindActiveTransformWithPath(const char* path);

    // The canvas UI's rect transform overrides these around re-parenting and merges.
    virtual void RecordLayoutStateBeforeReparent() {}
    virtual void RestoreLayoutStateAfterReparent() {}
    virtual void SetAnchoredPositionFromMerge(const Vector3f& position) { (void)position; }

  private:
    // The pose clock's reading for a transform written since the clock last looked at it: later than any
    // kept answer, so it spoils every answer kept below it. A plain store to the transform's own member, so
    // the deferred setters may make it from workers writing disjoint transforms.
    static constexpr uint64_t kPoseWrittenSince = ~uint64_t(0);
    void NotePoseWrite() { m_PoseStamp = kPoseWrittenSince; }
    // True when no transform from this one up was written after `madeAt` (0: nothing kept).
    bool PoseUnchangedSince(uint64_t madeAt) const;
    // A transform written since the clock last looked at it takes the clock's next reading.
    void StampPoseIfWritten() const;
    // Stamps each transform of the chain so and answers the clock's reading, which a kept answer made now carries.
    uint64_t StampPoseChain() const;
    // Fills the cache of this transform and of the uncached ancestors it walks through.
    void UpdateCachedMatrix();
    // Child i, loaded when needed. Loading a child runs its repair, which may edit this list: the
    // slot is written back only while it still holds the reference that was resolved.
    Transform* ResolveChildAt(size_t i);

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    // The parent link beside the pose: a root's world read tests it and copies the pose, and the two on one
    // cache line are one miss where they were two (a hit test makes two or three such reads).
    mutable TaggedReference<Transform> m_Father;
    Matrix4x4f m_CachedLocalToWorld;
    uint8_t m_CachedTransformType;
    uint8_t m_HasCachedMatrix;
    uint8_t m_HasChanged;
    uint8_t m_PendingChanges;
    uint8_t m_InternalTransformType;
    uint8_t m_SupportsTransformChanged;
    // Set while a downward walk is inside this transform: a child list from damaged data that leads
    // back here (before the repair has cut it) ends the walk instead of recursing without end.
    uint8_t m_InDownwardWalk;
    TransformComList m_Children;
    // The kept world reads (see the world values above).
    mutable uint64_t m_PoseStamp;
    mutable uint64_t m_PositionMadeAt;
    mutable uint64_t m_RotationMadeAt;
    mutable uint64_t m_LossyScaleMadeAt;
    mutable Vector3f m_KeptPosition;
    mutable Quaternionf m_KeptRotation;
    mutable Vector3f m_KeptLossyScale;
};
}  // namespace Morva

// Both kinds of transform (Transform 4 and RectTransform 224).
inline bool IsTransformClassID(int classID) { return classID == 4 || classID == 224; }

// The repair after loading, shared by the add-component rules.
namespace Morva {
class GameObject;
void EnsureUniqueTransform(GameObject& gameObject, bool keepNewest, bool force);
void MergeTransformInto(Transform& source, Transform& target, bool copyValues);
}  // namespace Morva
