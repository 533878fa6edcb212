// Transform: local and world pose, matrices, parent and siblings, rotation about an axis, LookAt,
// point and direction conversions, search by path.
#include <cmath>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/SceneObjectBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/bindings/TransformNativeReads.h"
#include "scripting-api/object/Transform.h"

namespace MorvaEngine {
namespace {

// Lets scripts read and change engine transforms. A body resolves the managed wrapper to the
// native transform, converts the vector, quaternion or matrix between the two layouts and hands
// the work to the engine. World position and rotation first try a short path for parentless
// transforms and fall back to the checked one, which does the raising. The two-transform reads at
// the end use the same test and fall back to the same bodies, so the answers agree. The size check
// here guards the raw matrix copy below.
static_assert(sizeof(Matrix4x4) == sizeof(Matrix4x4f), "both are sixteen column-major floats");

// The dereference inline: every transform read starts here, and the call to the shared form cost as much as
// the root's read itself.
Morva::Transform& Self(MorvaEngine::Transform* self) {
    // The cast itself checks nothing, which is why the expected class ID goes along with the
    // wrapper. The result is a plain reference, so callers make no null test of their own.
    return *static_cast<Morva::Transform*>(ScriptingWrapperToObjectOrThrow(self, Morva::Transform::kClassID));
}

// The pointer is read without a test, so it must point to a value. The conversions go field by
// field and do not depend on the two types having the same layout.
Vector3f TransformIn(const Vector3* v) { return Vector3f(v->x, v->y, v->z); }
void TransformOut(const Vector3f& v, Vector3* out) { *out = Vector3{v.x, v.y, v.z}; }
// For the bodies that return their vector by value instead of filling an out pointer.
Vector3 TransformOut(const Vector3f& v) { return Vector3{v.x, v.y, v.z}; }
Quaternionf TransformIn(const Quaternion* q) { return Quaternionf(q->x, q->y, q->z, q->w); }
void TransformOut(const Quaternionf& q, Quaternion* out) { *out = Quaternion{q.x, q.y, q.z, q.w}; }
// Both sides are column-major, so the 64 bytes are copied as they stand, without transposing.
void TransformOut(const Matrix4x4f& m, Matrix4x4* out) { std::memcpy(out->m, m.m_Data, sizeof(out->m)); }

MorvaEngine::Transform* WrapperOf(Morva::Transform* transform) {
    // Passing null through lets callers hand over a parent or a search result without testing it
    // first.
    return transform != nullptr ? static_cast<MorvaEngine::Transform*>(GetScriptingWrapperForComponent(transform))
                                : nullptr;
}

// A bound root's world pose is its local one, copied in a body that needs no frame of its own: the world read's
// call, the frames and the result through the stack were most of a root's read (a hit test reads three). The
// rest (unbound, destroyed, under a parent, or a parent link still to resolve, which the general path resolves)
// takes the general path; the link is tested as it stands, as resolving it in place was a call that gave every
// read a frame.
const Morva::Transform* BoundRoot(MorvaEngine::Transform* self) {
    // A null answer is no error, only a request to take the general path. Nothing is raised here,
    // so a caller must follow up with a read through Self.
    if (self == nullptr) return nullptr;
    const ScriptingReferenceData& data = ScriptingWrapperReferenceData(self);
    // Either value missing means there is no engine object to read from here, and the cached
    // pointer must not be followed.
    if (data.instanceID == 0 || data.cachedPtr == nullptr) return nullptr;
    const auto* t = static_cast<const Morva::Transform*>(data.cachedPtr);
    // False does not prove that there is a parent: a link still waiting to be resolved gives the
    // same answer.
    return t->HasResolvedNoParent() ? t : nullptr;
}
// Inlining this into Transform_get_position could bring back the stack frame that the short path
// avoids.
[[gnu::noinline]] void WorldPosition(MorvaEngine::Transform* self, Vector3* out) {
    TransformOut(Self(self).GetPosition(), out);
}
[[gnu::noinline]] void WorldRotation(MorvaEngine::Transform* self, Quaternion* out) {
    TransformOut(Self(self).GetRotation(), out);
}

void Transform_get_position(MorvaEngine::Transform* self, Vector3* out) {
    // With no parent to apply, a local position of (3, 0, 2) is the world position too. Under an
    // unrotated, unscaled parent at (10, 0, 0) the world position would be (13, 0, 2), which needs
    // the general path.
    if (const Morva::Transform* t = BoundRoot(self)) return TransformOut(t->GetLocalPosition(), out);
    WorldPosition(self, out);
}
void Transform_set_position(MorvaEngine::Transform* self, Vector3* value) {
    Self(self).SetPosition(TransformIn(value));
}
void Transform_get_localPosition(MorvaEngine::Transform* self, Vector3* out) {
    TransformOut(Self(self).GetLocalPosition(), out);
}
void Transform_set_localPosition(MorvaEngine::Transform* self, Vector3* value) {
    Self(self).SetLocalPosition(TransformIn(value));
}
void Transform_get_localEulerAngles(MorvaEngine::Transform* self, Vector3* out) {
    TransformOut(Self(self).GetLocalEulerAngles(), out);
}
void Transform_set_localEulerAngles(MorvaEngine::Transform* self, Vector3* value) {
    Self(self).SetLocalEulerAngles(TransformIn(value));
}
void Transform_get_localScale(MorvaEngine::Transform* self, Vector3* out) {
    TransformOut(Self(self).GetLocalScale(), out);
}
void Transform_set_localScale(MorvaEngine::Transform* self, Vector3* value) {
    Self(self).SetLocalScale(TransformIn(value));
}
void Transform_get_rotation(MorvaEngine::Transform* self, Quaternion* out) {
    // The same shortcut as for the position: without a parent there is no rotation to combine with
    // the local one.
    if (const Morva::Transform* t = BoundRoot(self)) return TransformOut(t->GetLocalRotation(), out);
    WorldRotation(self, out);
}
void Transform_set_rotation(MorvaEngine::Transform* self, Quaternion* value) {
    Self(self).SetRotationNormalized(TransformIn(value));
}
void Transform_get_localRotation(MorvaEngine::Transform* self, Quaternion* out) {
    TransformOut(Self(self).GetLocalRotation(), out);
}
void Transform_set_localRotation(MorvaEngine::Transform* self, Quaternion* value) {
    Self(self).SetLocalRotation(TransformIn(value));
}
// A rotated child under a non-uniformly scaled parent can end up sheared, which three factors
// cannot express. The value is therefore an approximation, and no setter is registered for it.
void Transform_get_lossyScale(MorvaEngine::Transform* self, Vector3* out) {
    TransformOut(Self(self).GetWorldScaleLossy(), out);
}
void Transform_get_worldToLocalMatrix(MorvaEngine::Transform* self, Matrix4x4* out) {
    TransformOut(Self(self).GetWorldToLocalMatrix(), out);
}
void Transform_get_localToWorldMatrix(MorvaEngine::Transform* self, Matrix4x4* out) {
    TransformOut(Self(self).GetLocalToWorldMatrix(), out);
}

MorvaEngine::Transform* Transform_get_parentInternal(MorvaEngine::Transform* self) {
    return WrapperOf(Self(self).GetParent());
}
// A null or destroyed parent makes the transform a root.
void Transform_set_parentInternal(MorvaEngine::Transform* self, MorvaEngine::Transform* value) {
    // Self is resolved before the parent, so a destroyed transform raises before the hierarchy is
    // touched.
    Morva::Transform& transform = Self(self);
    // The true keeps the world pose. A transform at world (5, 0, 0) put under an unrotated,
    // unscaled parent at (2, 0, 0) gets the local position (3, 0, 0).
    transform.SetParent(TransformFromScriptingWrapper(value), true);
}
void Transform_SetParent(MorvaEngine::Transform* self, MorvaEngine::Transform* parent, int32_t worldPositionStays) {
    Morva::Transform& transform = Self(self);
    // Any nonzero flag keeps the world pose. With zero the local pose is kept: a local position of
    // (5, 0, 0) under an unrotated, unscaled parent at (2, 0, 0) lands at world (7, 0, 0).
    transform.SetParent(TransformFromScriptingWrapper(parent), worldPositionStays != 0);
}

void Transform_RotateAroundInternal(MorvaEngine::Transform* self, Vector3* axis, float angle) {
    // The axis is not normalized and the angle is not converted here; both reach the engine as the
    // script gave them.
    Self(self).RotateAround(TransformIn(axis), angle);
}

void Transform_LookAt(MorvaEngine::Transform* self, Vector3* worldPosition, Vector3* worldUp) {
    Morva::Transform& transform = Self(self);
    // The direction runs from this transform's world position to the target and keeps its full
    // length, which the fallback below measures.
    Vector3f forward = TransformIn(worldPosition) - transform.GetPosition();
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    // This fails, for instance, when the target lies straight along the up vector. From the origin
    // to (0, 5, 0) with up (0, 1, 0), the two are parallel and leave the roll undetermined.
    if (!LookRotationToQuaternion(forward, TransformIn(worldUp), &rotation)) {
        // Degenerate forward or up: the shortest turn of +Z onto the direction, when there is one.
        float length = Magnitude(forward);
        // A target at the transform's own position gives no direction, so the rotation stays as it
        // was. Written as a negated comparison, the test also returns for a NaN length, which a
        // plain "length <= 1e-5f" would let through.
        if (!(length > 1e-5f)) return;
        Matrix3x3f turn;
        // Dividing by the length gives a unit vector, so (0, 5, 0) becomes (0, 1, 0) and the turn
        // takes +Z onto +Y. The up vector plays no part here; the roll is whatever the shortest
        // turn leaves.
        turn.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), forward / length);
        MatrixToQuaternion(turn, rotation);
    }
    // The direction was measured in world space, so the result is set as the world rotation, not
    // the local one.
    transform.SetRotation(rotation);
}

// This and the four conversions after it return the vector by value, unlike the property getters
// above, which write through a pointer. The registered signature differs accordingly.
Vector3 Transform_TransformDirection(MorvaEngine::Transform* self, Vector3* v) {
    return TransformOut(Self(self).TransformDirection(TransformIn(v)));
}
Vector3 Transform_InverseTransformDirection(MorvaEngine::Transform* self, Vector3* v) {
    return TransformOut(Self(self).InverseTransformDirection(TransformIn(v)));
}
Vector3 Transform_InverseTransformVector(MorvaEngine::Transform* self, Vector3* v) {
    return TransformOut(Self(self).InverseTransformVector(TransformIn(v)));
}
Vector3 Transform_TransformPoint(MorvaEngine::Transform* self, Vector3* v) {
    return TransformOut(Self(self).TransformPoint(TransformIn(v)));
}
Vector3 Transform_InverseTransformPoint(MorvaEngine::Transform* self, Vector3* v) {
    return TransformOut(Self(self).InverseTransformPoint(TransformIn(v)));
}

int32_t Transform_get_childCount(MorvaEngine::Transform* self) { return Self(self).GetChildCount(); }

MorvaEngine::Transform* Transform_GetChild(MorvaEngine::Transform* self, int32_t index) {
    Morva::Transform& transform = Self(self);
    // With three children, indices 0 to 2 pass, while -1 and 3 raise. GetChild below relies on the
    // raise not returning.
    if (index < 0 || index >= transform.GetChildCount()) RaiseMorvaException("Transform child out of bounds");
    return WrapperOf(transform.GetChild(index));
}

void Transform_SetAsFirstSibling(MorvaEngine::Transform* self) { Self(self).SetAsFirstSibling(); }
// Unlike in GetChild, the index is not range-checked here; the engine gets it as given.
void Transform_SetSiblingIndex(MorvaEngine::Transform* self, int32_t index) { Self(self).SetSiblingIndex(index); }

MorvaEngine::Transform* Transform_Find(MorvaEngine::Transform* self, System::String* name) {
    Morva::Transform& transform = Self(self);
    // The UTF-8 copy is a named local so that the pointer from c_str() stays valid during the
    // search.
    std::string path = managed::ToUTF8(name);
    return WrapperOf(transform.FindRelativeTransformWithPath(path.c_str()));
}

// Flags cross to scripts as 32-bit integers: exactly 0 or 1 going out, any nonzero value taken as
// true coming in.
int32_t Transform_get_hasChanged(MorvaEngine::Transform* self) { return Self(self).GetHasChanged() ? 1 : 0; }
void Transform_set_hasChanged(MorvaEngine::Transform* self, int32_t value) { Self(self).SetHasChanged(value != 0); }

}  // namespace

bool TransformHasChanged(MorvaEngine::Transform* transform) { return Self(transform).GetHasChanged(); }

void TransformInverseTransformPoints(MorvaEngine::Transform* transform, Vector3* points, int32_t count) {
    // The wrapper is resolved once for the whole batch, and before the loop, so a destroyed
    // transform raises even when count is zero.
    const Morva::Transform& self = Self(transform);
    constexpr int32_t kChunk = 8;
    // A fixed stack buffer holds the engine-typed copies, so a batch of any size needs no heap
    // allocation here.
    Vector3f local[kChunk];
    for (int32_t start = 0; start < count; start += kChunk) {
        // The last chunk may be short: 20 points go as 8, 8 and 4. A count of zero or less never
        // enters the loop.
        const int32_t n = count - start < kChunk ? count - start : kChunk;
        for (int32_t i = 0; i < n; ++i) local[i] = TransformIn(&points[start + i]);
        self.InverseTransformPoints(local, n);
        for (int32_t i = 0; i < n; ++i) TransformOut(local[i], &points[start + i]);
    }
}

namespace {
// Anything but two bound roots: each read as its internal call reads it. Out of line, so the roots' copy keeps
// nothing for it.
[[gnu::noinline, gnu::cold]] void PositionsThroughReads(MorvaEngine::Transform* first, MorvaEngine::Transform* second,
                                                        RootPoses* out) {
    // If the second transform raises, the first position has already been written, just as with
    // two separate calls.
    Transform_get_position(first, &out->firstPosition);
    Transform_get_position(second, &out->secondPosition);
}
[[gnu::noinline, gnu::cold]] void PosesThroughReads(MorvaEngine::Transform* first, MorvaEngine::Transform* second,
                                                    RootPoses* out, bool secondFirst) {
    // The order decides which exception appears when both transforms are destroyed: here the
    // second's, in the order below the first's.
    if (secondFirst) {
        Transform_get_position(second, &out->secondPosition);
        Transform_get_rotation(first, &out->firstRotation);
        Transform_get_position(first, &out->firstPosition);
        return;
    }
    Transform_get_position(first, &out->firstPosition);
    Transform_get_rotation(first, &out->firstRotation);
    Transform_get_position(second, &out->secondPosition);
}
}  // namespace

namespace {
// BoundRoot of both, each tested as it is read, or false when either is not one: the two tests of one answer after
// both reads, and the wrappers' offset read twice, were about a tenth of a read of two roots.
struct BoundRoots {
    // Both pointers may be used only after ReadBoundRoots returned true. On false, the first may
    // be set while the second was never written. They are borrowed from the wrappers, not owned.
    const Morva::Transform* first;
    const Morva::Transform* second;
};
[[gnu::always_inline]] inline bool ReadBoundRoots(MorvaEngine::Transform* first, MorvaEngine::Transform* second,
                                                  BoundRoots* roots) {
    if (first == nullptr || second == nullptr) return false;
    // One offset serves both wrappers, so it is loaded once into a local.
    const ptrdiff_t offset = g_ScriptingReferenceDataOffset;
    const auto& a = *reinterpret_cast<const ScriptingReferenceData*>(reinterpret_cast<const char*>(first) + offset);
    // These tests must stay in step with BoundRoot, or the paired reads would treat a transform
    // differently from the single ones.
    if (a.instanceID == 0 || a.cachedPtr == nullptr) return false;
    roots->first = static_cast<const Morva::Transform*>(a.cachedPtr);
    // Leaving here spares the look at the second wrapper, since one unsuitable transform already
    // sends the pair to the general path.
    if (!roots->first->HasResolvedNoParent()) return false;
    const auto& b = *reinterpret_cast<const ScriptingReferenceData*>(reinterpret_cast<const char*>(second) + offset);
    if (b.instanceID == 0 || b.cachedPtr == nullptr) return false;
    roots->second = static_cast<const Morva::Transform*>(b.cachedPtr);
    return roots->second->HasResolvedNoParent();
}
}  // namespace

// A root's position and the 4 bytes after it (its scale's x) into a position of the poses and its pad, in one
// 16-byte copy each way, where a position's x and y and then its z took two loads and two stores, and a reader's
// 16-byte load of them waited for both stores.
[[gnu::always_inline]] inline void CopyRootPosition(const Morva::Transform* t, Vector3* out) {
    static_assert(sizeof(Vector3f) == 12 && sizeof(Vector3) == 12, "a position and its pad are 16 bytes");
#if defined(__SSE2__)
    // The aligned store needs a 16-byte aligned target with four spare bytes behind the position.
    // RootPoses provides this: its positions start at offsets 16 and 32, each followed by a pad.
    // The load is the unaligned form, as nothing here fixes the alignment of the source.
    // Reordering the fields of RootPoses, or passing a lone Vector3, would break this.
    _mm_store_ps(&out->x, _mm_loadu_ps(&t->GetLocalPosition().x));
#else
    // This branch writes only the 12 bytes of the position, so readers must not rely on the pad's
    // content.
    TransformOut(t->GetLocalPosition(), out);
#endif
}

void TransformReadPositions(MorvaEngine::Transform* first, MorvaEngine::Transform* second, RootPoses* out) {
    BoundRoots roots;
    // It is both or neither: if one transform fails the test, both are read again through the
    // general path, and a half-filled BoundRoots is dropped.
    if (!ReadBoundRoots(first, second, &roots)) [[unlikely]]
        return PositionsThroughReads(first, second, out);
    CopyRootPosition(roots.first, &out->firstPosition);
    CopyRootPosition(roots.second, &out->secondPosition);
}

void TransformReadPoses(MorvaEngine::Transform* first, MorvaEngine::Transform* second, RootPoses* out,
                        bool secondFirst) {
    BoundRoots roots;
    if (!ReadBoundRoots(first, second, &roots)) [[unlikely]]
        return PosesThroughReads(first, second, out, secondFirst);
    // secondFirst has no effect from here on. Both transforms have passed the test, so nothing
    // below raises and the order of the copies cannot be observed.
    const Morva::Transform* a = roots.first;
    CopyRootPosition(a, &out->firstPosition);
    // The raw copy relies on both quaternion types holding x, y, z, w in that order, with no
    // conversion in between.
    std::memcpy(&out->firstRotation, &a->GetLocalRotation(), sizeof out->firstRotation);  // one 16-byte copy
    CopyRootPosition(roots.second, &out->secondPosition);
}

// Vector getters and setters have the same signature, a transform and a Vector3 pointer, so
// crossing a getter with a setter compiles. Check each identifier against its function when adding
// a line.
void RegisterTransformBindings() {
    RegisterICall<ICall::Transform_INTERNAL_get_position>(&Transform_get_position);
    RegisterICall<ICall::Transform_INTERNAL_set_position>(&Transform_set_position);
    RegisterICall<ICall::Transform_INTERNAL_get_localPosition>(&Transform_get_localPosition);
    RegisterICall<ICall::Transform_INTERNAL_set_localPosition>(&Transform_set_localPosition);
    RegisterICall<ICall::Transform_INTERNAL_get_localEulerAngles>(&Transform_get_localEulerAngles);
    RegisterICall<ICall::Transform_INTERNAL_set_localEulerAngles>(&Transform_set_localEulerAngles);
    RegisterICall<ICall::Transform_INTERNAL_get_localScale>(&Transform_get_localScale);
    RegisterICall<ICall::Transform_INTERNAL_set_localScale>(&Transform_set_localScale);
    RegisterICall<ICall::Transform_INTERNAL_get_rotation>(&Transform_get_rotation);
    RegisterICall<ICall::Transform_INTERNAL_set_rotation>(&Transform_set_rotation);
    RegisterICall<ICall::Transform_INTERNAL_get_localRotation>(&Transform_get_localRotation);
    RegisterICall<ICall::Transform_INTERNAL_set_localRotation>(&Transform_set_localRotation);
    RegisterICall<ICall::Transform_INTERNAL_get_lossyScale>(&Transform_get_lossyScale);
    RegisterICall<ICall::Transform_INTERNAL_get_worldToLocalMatrix>(&Transform_get_worldToLocalMatrix);
    RegisterICall<ICall::Transform_INTERNAL_get_localToWorldMatrix>(&Transform_get_localToWorldMatrix);
    RegisterICall<ICall::Transform_get_parentInternal>(&Transform_get_parentInternal);
    RegisterICall<ICall::Transform_set_parentInternal>(&Transform_set_parentInternal);
    RegisterICall<ICall::Transform_SetParent>(&Transform_SetParent);
    RegisterICall<ICall::Transform_INTERNAL_CALL_RotateAroundInternal>(&Transform_RotateAroundInternal);
    RegisterICall<ICall::Transform_INTERNAL_CALL_LookAt>(&Transform_LookAt);
    RegisterICall<ICall::Transform_INTERNAL_CALL_TransformDirection>(&Transform_TransformDirection);
    RegisterICall<ICall::Transform_INTERNAL_CALL_InverseTransformDirection>(&Transform_InverseTransformDirection);
    RegisterICall<ICall::Transform_INTERNAL_CALL_InverseTransformVector>(&Transform_InverseTransformVector);
    RegisterICall<ICall::Transform_INTERNAL_CALL_TransformPoint>(&Transform_TransformPoint);
    RegisterICall<ICall::Transform_INTERNAL_CALL_InverseTransformPoint>(&Transform_InverseTransformPoint);
    RegisterICall<ICall::Transform_get_childCount>(&Transform_get_childCount);
    RegisterICall<ICall::Transform_GetChild>(&Transform_GetChild);
    RegisterICall<ICall::Transform_SetAsFirstSibling>(&Transform_SetAsFirstSibling);
    RegisterICall<ICall::Transform_SetSiblingIndex>(&Transform_SetSiblingIndex);
    RegisterICall<ICall::Transform_Find>(&Transform_Find);
    RegisterICall<ICall::Transform_get_hasChanged>(&Transform_get_hasChanged);
    RegisterICall<ICall::Transform_set_hasChanged>(&Transform_set_hasChanged);
}

}  // namespace MorvaEngine
