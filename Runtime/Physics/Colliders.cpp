// Box, capsule, sphere, ray and wheel colliders.

#include "Runtime/Physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/GameObjectBounds.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Serialization/TransferFunctions.h"

template <>
struct SerializeTraits<JointSpring> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Three fields of four bytes each; a new field has to raise this number.
    static constexpr size_t kMinimumEncodedSize = 12;
    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction>
    static void Transfer(JointSpring& data, TransferFunction& transfer) {
        transfer.Transfer(data.spring, "spring", 0x800);
        transfer.Transfer(data.damper, "damper", 0x800);
        transfer.Transfer(data.targetPosition, "targetPosition", 0x800);
    }
};

template <>
struct SerializeTraits<WheelFrictionCurve> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Five fields of four bytes each, in the order of the transfers below.
    static constexpr size_t kMinimumEncodedSize = 20;
    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction>
    static void Transfer(WheelFrictionCurve& data, TransferFunction& transfer) {
        transfer.Transfer(data.extremumSlip, "extremumSlip", 0x800);
        transfer.Transfer(data.extremumValue, "extremumValue", 0x800);
        transfer.Transfer(data.asymptoteSlip, "asymptoteSlip", 0x800);
        transfer.Transfer(data.asymptoteValue, "asymptoteValue", 0x800);
        transfer.Transfer(data.stiffnessFactor, "stiffnessFactor", 0x800);
    }
};

namespace {

// Lower limit for the capsule, sphere, ray and wheel sizes handed to the kit, so that a zero scale
// or a zero radius still gives a positive size. The box does not apply it.
constexpr float kMinimumColliderSize = 0.00001f;

// An axis can be negative on a mirrored object, which is why the size calculations take absolute
// values.
Vector3f LossyScaleOf(const Morva::Collider& collider) { return collider.GetComponentTransform().GetWorldScaleLossy(); }

// Wraps tightly packed arrays for the kit: each stride of 12 bytes is three floats or three
// indices. Returns null without an SDK. The result ends up on a shape, and the Collider base
// releases it in Cleanup or when UpdateCCDSkeleton replaces it.
NxCCDSkeleton* BuildSkeleton(const float* points, uint32_t vertexCount, const uint32_t* triangles,
                             uint32_t triangleCount) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr) return nullptr;
    NxSimpleTriangleMesh mesh;
    mesh.numVertices = vertexCount;
    mesh.numTriangles = triangleCount;
    mesh.pointStrideBytes = 12;
    mesh.triangleStrideBytes = 12;
    mesh.points = points;
    mesh.triangles = triangles;
    return sdk->createCCDSkeleton(mesh);
}

// The object's local bounds (its visible renderer's, else its mesh filter's mesh); without either,
// ResetInContext takes the no-bounds defaults.
bool ColliderObjectLocalBounds(Morva::Collider& collider, AABB& bounds) {
    Morva::GameObject* gameObject = collider.GetGameObjectPtr();
    return gameObject != nullptr && GetObjectLocalBounds(*gameObject, bounds);
}

// The wheel's world sizes use the y scale only.
float WheelScaleY(const Morva::Collider& collider) { return std::fabs(LossyScaleOf(collider).y); }

}  // namespace

// --- Box ---------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::BoxCollider)

Morva::BoxCollider::BoxCollider(MemoryLabel label, int creationMode)
    : Morva::Collider(label, creationMode), m_Size(1, 1, 1), m_Center(0, 0, 0) {}
Morva::BoxCollider::~BoxCollider() = default;

template <class TransferFunction>
void Morva::BoxCollider::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Size, "m_Size", 0x800);
    transfer.Transfer(m_Center, "m_Center");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::BoxCollider)

// The collector marks the collider's game object and, unresolved, its material.
static void BoxColliderUnusedAssetsPath(Morva::Object& object, UnusedAssetsMarker& marker) {
    Morva::BoxCollider& box = static_cast<Morva::BoxCollider&>(object);
    marker.MarkObject(box.GetGameObjectPtr());
    marker.MarkInstanceID(box.GetMaterial());
}

// Paired with CleanupClass, which sets the path back to null.
void Morva::BoxCollider::InitializeClass() { SetUnusedAssetsFastPath(kClassID, &BoxColliderUnusedAssetsPath); }
void Morva::BoxCollider::CleanupClass() { SetUnusedAssetsFastPath(kClassID, nullptr); }

// Passing the fields to their own setters is not a no-op: the setters skip only the assignment
// when the value is equal and still write to the shape. Without a shape, the base call creates one
// from the loaded fields if the collider is active.
void Morva::BoxCollider::AwakeAfterLoad(int awakeMode) {
    if (m_Shape != nullptr) {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(awakeMode);
}

// Resets the fields to a unit cube at the origin; a live shape is not touched here.
void Morva::BoxCollider::Reset() {
    Super::Reset();
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
}

// Fits the box to the object's local bounds. GetExtent is the half size, hence the doubling: an
// extent of (0.5, 1, 0.5) gives a size of (1, 2, 1).
void Morva::BoxCollider::ResetInContext() {
    AABB bounds;
    if (ColliderObjectLocalBounds(*this, bounds)) {
        m_Size = bounds.GetExtent() * 2.0f;
        m_Center = bounds.GetCenter();
    } else {
        m_Size = Vector3f(1, 1, 1);
        m_Center = Vector3f(0, 0, 0);
    }
}

// The kit's box takes half sizes. A size of 2 with a scale of -3 gives |2 * -3 * 0.5| = 3 on that
// axis, so mirroring does not produce a negative dimension.
Vector3f Morva::BoxCollider::GetScaledHalfExtents() const {
    Vector3f s = LossyScaleOf(*this);
    return Vector3f(std::fabs(m_Size.x * s.x * 0.5f), std::fabs(m_Size.y * s.y * 0.5f),
                    std::fabs(m_Size.z * s.z * 0.5f));
}

// The centre goes through the full transform, so scale moves it as well; the rotation carries no
// scale, which GetScaledHalfExtents applies to the dimensions.
void Morva::BoxCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) {
    Morva::Transform& transform = GetComponentTransform();
    position = transform.TransformPoint(m_Center);
    rotation = transform.GetRotation();
}

void Morva::BoxCollider::Create(Morva::Rigidbody* ignore) {
    // FinalizeCreate assigns a new shape to m_Shape, so the old one has to be released first or
    // its pointer would be lost.
    if (m_Shape != nullptr) Cleanup();
    NxShapeDesc desc(NX_SHAPE_BOX);
    desc.dimensions = ToKit(GetScaledHalfExtents());
    FinalizeCreate(desc, true, ignore);
}

void Morva::BoxCollider::ScaleChanged() {
    if (m_Shape == nullptr) return;
    static_cast<NxBoxShape*>(m_Shape)->setDimensions(ToKit(GetScaledHalfExtents()));
    // The skeleton's points are computed from the dimensions, so it has to be rebuilt after them.
    UpdateCCDSkeleton();
}

void Morva::BoxCollider::TransformChanged(uint32_t mask) { Morva::Collider::TransformChanged(mask); }

// The dimensions go to the shape first, because the mass distribution and the skeleton are both
// derived from the new size.
void Morva::BoxCollider::SetSize(const Vector3f& size) {
    if (!(size == m_Size)) m_Size = size;
    if (m_Shape == nullptr) return;
    static_cast<NxBoxShape*>(m_Shape)->setDimensions(ToKit(GetScaledHalfExtents()));
    UpdateRigidbodyMass();
    UpdateCCDSkeleton();
}

void Morva::BoxCollider::SetCenter(const Vector3f& center) {
    if (!(center == m_Center)) m_Center = center;
    // The centre is part of the shape's pose, so a transform change is played through. The top bit
    // makes TransformChangedShapeSteps refresh the mass even when the collider sits on the body's
    // own object.
    if (m_Shape != nullptr) TransformChanged(0x80000003u);
}

// Builds the box's eight corners, scaled about its centre; with the base's 0.5 the skeleton has
// half the shape's size on each axis and lies inside it.
NxCCDSkeleton* Morva::BoxCollider::CreateCCDSkeleton(float scale) {
    Vector3f h = GetScaledHalfExtents() * scale;
    float points[24];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: bit 2 set means negative x, bit 1 set means positive y,
        // bit 0 set means positive z. So i = 5 is (-h.x, -h.y, h.z).
        points[i * 3 + 0] = (i & 4) ? -h.x : h.x;
        points[i * 3 + 1] = (i & 2) ? h.y : -h.y;
        points[i * 3 + 2] = (i & 1) ? h.z : -h.z;
    }
    // Indexes the corners by that numbering, two triangles per face. The first two use corners 0
    // to 3, where bit 2 is clear, and so cover the +x face; reordering the points breaks the
    // table.
    static const uint32_t kBoxSkeletonTriangles[36] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                                       4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return BuildSkeleton(points, 8, kBoxSkeletonTriangles, 12);
}

// --- Capsule -----------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::CapsuleCollider)

Morva::CapsuleCollider::CapsuleCollider(MemoryLabel label, int creationMode)
    : Morva::Collider(label, creationMode), m_Radius(0.5f), m_Height(1), m_Direction(1), m_Center(0, 0, 0) {}
Morva::CapsuleCollider::~CapsuleCollider() = default;

template <class TransferFunction>
void Morva::CapsuleCollider::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::CapsuleCollider)

void Morva::CapsuleCollider::AwakeAfterLoad(int awakeMode) {
    // The direction has no setter call here: the TransformChanged calls pick it up, because
    // GetShapeWorldPose reads m_Direction. Radius and height go to the shape separately, since a
    // change of pose alone does not resize it.
    if (m_Shape != nullptr) {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        TransformChanged(0x80000000u);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void Morva::CapsuleCollider::Reset() {
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

// Reads the bounds as an upright capsule: the radius is the wider half size of x and z, and the
// height is the full y size including the caps. An extent of (0.3, 1, 0.5) gives radius 0.5 and
// height 2.
void Morva::CapsuleCollider::ResetInContext() {
    AABB bounds;
    if (ColliderObjectLocalBounds(*this, bounds)) {
        m_Radius = std::max(bounds.GetExtent().x, bounds.GetExtent().z);
        m_Height = 2.0f * bounds.GetExtent().y;
        m_Center = bounds.GetCenter();
    } else {
        m_Radius = 0.5f;
        m_Height = 1;
        m_Center = Vector3f(0, 0, 0);
    }
}

// m_Height is the full length including both caps, while the kit wants only the part between the
// cap centres. Radius 0.5 and height 2 at scale (1, 2, 1) give a radius of 0.5 and a height of 4 -
// 1 = 3. When the caps alone are longer than the height, the difference is negative and the
// minimum replaces it, leaving practically a sphere: radius 1 and height 1 give 1 - 2 = -1.
void Morva::CapsuleCollider::GetScaledSizes(float& radius, float& height) const {
    Vector3f s = LossyScaleOf(*this);
    radius = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    height = std::max(std::fabs(m_Height * s.y), kMinimumColliderSize) - 2.0f * radius;
    height = std::max(height, kMinimumColliderSize);
    radius = std::max(radius, kMinimumColliderSize);
}

// The kit's capsule lies along its local y axis, so this turns y onto the chosen axis. Direction 0
// is 90 degrees about z, which takes y to -x; direction 2 is 90 degrees about x, which takes y to
// z. Any other value gives a half turn about x, w being practically zero; it swaps the two ends
// and so leaves the capsule looking the same.
static Quaternionf CapsuleAxisRotation(int direction) {
    if (direction == 0) return Quaternionf(0, 0, 0.70710677f, 0.70710677f);
    if (direction == 2) return Quaternionf(0.70710677f, 0, 0, 0.70710677f);
    return Quaternionf(1, 0, 0, -4.371139e-8f);
}

void Morva::CapsuleCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) {
    Morva::Transform& transform = GetComponentTransform();
    position = transform.TransformPoint(m_Center);
    // The axis rotation is on the right, so it applies first, in the capsule's own space, and the
    // object's rotation follows.
    rotation = transform.GetRotation() * CapsuleAxisRotation(m_Direction);
}

// Computes the box from the fields and the transform and does not ask the kit: the two cap centres
// enclose the segment, and the radius is added on each side. An upright capsule at the origin with
// r = 0.5 and h = 3 has cap centres at y = -1.5 and 1.5, so the extent is (0.5, 2, 0.5).
AABB Morva::CapsuleCollider::GetBounds() {
    if (m_Shape == nullptr) return Morva::Collider::GetBounds();
    float r, h;
    GetScaledSizes(r, h);
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    Vector3f a = position + RotateVectorByQuat(rotation, Vector3f(0, -h * 0.5f, 0));
    Vector3f b = position + RotateVectorByQuat(rotation, Vector3f(0, h * 0.5f, 0));
    Vector3f lo = Min(a, b) - Vector3f(r, r, r), hi = Max(a, b) + Vector3f(r, r, r);
    return AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

void Morva::CapsuleCollider::Create(Morva::Rigidbody* ignore) {
    if (m_Shape != nullptr) Cleanup();
    NxShapeDesc desc(NX_SHAPE_CAPSULE);
    GetScaledSizes(desc.radius, desc.height);
    FinalizeCreate(desc, true, ignore);
}

void Morva::CapsuleCollider::ScaleChanged() {
    if (m_Shape == nullptr) return;
    float r, h;
    GetScaledSizes(r, h);
    // Sets both values in one call, because the kit height depends on the scaled radius as well as
    // on the y scale.
    static_cast<NxCapsuleShape*>(m_Shape)->setDimensions(r, h);
    UpdateCCDSkeleton();
}

void Morva::CapsuleCollider::TransformChanged(uint32_t mask) { Morva::Collider::TransformChanged(mask); }

// A static capsule moves its own actor (the shape keeps its identity local pose).
void Morva::CapsuleCollider::FetchPoseFromTransform() {
    if (m_Shape == nullptr) return;
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    NxActor& actor = m_Shape->getActor();
    actor.setGlobalPosition(ToKit(position));
    actor.setGlobalOrientationQuat(ToKit(rotation));
}

void Morva::CapsuleCollider::SetCenter(const Vector3f& center) {
    if (!(center == m_Center)) m_Center = center;
    if (m_Shape != nullptr) TransformChanged(0x80000003u);
}

void Morva::CapsuleCollider::SetRadius(float radius) {
    m_Radius = radius;
    if (m_Shape == nullptr) return;
    float r, h;
    GetScaledSizes(r, h);
    static_cast<NxCapsuleShape*>(m_Shape)->setRadius(r);
    UpdateRigidbodyMass();
    UpdateCCDSkeleton();
}

// The kit gets the part between the cap centres, not `height` itself: at unit scale with radius
// 0.5, a height of 2 sends 1.
void Morva::CapsuleCollider::SetHeight(float height) {
    m_Height = height;
    if (m_Shape == nullptr) return;
    float r, h;
    GetScaledSizes(r, h);
    static_cast<NxCapsuleShape*>(m_Shape)->setHeight(h);
    UpdateRigidbodyMass();
    UpdateCCDSkeleton();
}

// GetScaledSizes does not depend on the direction, so just the pose has to be sent again. The top
// bit refreshes the mass, as the axis may now lie differently in the body.
void Morva::CapsuleCollider::SetDirection(int direction) {
    m_Direction = direction;
    if (m_Shape != nullptr) TransformChanged(0x80000003u);
}

// Points 0 and 9 are the bottom and top tips, 1 to 4 the lower ring and 5 to 8 the upper ring.
// With scale 0.5 the rings lie at the cap centres with half the radius: r = 0.5 and h = 3 give a =
// 0.25 and y = 1.5, so the tips are at 1.75 from the centre, inside the capsule's own 2.
NxCCDSkeleton* Morva::CapsuleCollider::CreateCCDSkeleton(float scale) {
    float r, h;
    GetScaledSizes(r, h);
    float a = scale * r, y = scale * h;
    const float points[30] = {0,  -a - y, 0, -a, -y, 0,  0, -y, -a, a, -y, 0, 0, -y,    a,
                              -a, y,      0, 0,  y,  -a, a, y,  0,  0, y,  a, 0, a + y, 0};
    // Four triangles close the bottom tip, eight join the two rings and four close the top tip, 16
    // in all.
    static const uint32_t kCapsuleSkeletonTriangles[48] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1,
                                                           6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 8, 3, 8, 4, 4, 8,
                                                           5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return BuildSkeleton(points, 10, kCapsuleSkeletonTriangles, 16);
}

// --- Sphere ------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::SphereCollider)

Morva::SphereCollider::SphereCollider(MemoryLabel label, int creationMode)
    : Morva::Collider(label, creationMode), m_Radius(0.5f), m_Center(0, 0, 0) {}
Morva::SphereCollider::~SphereCollider() = default;

template <class TransferFunction>
void Morva::SphereCollider::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Center, "m_Center");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::SphereCollider)

void Morva::SphereCollider::AwakeAfterLoad(int awakeMode) {
    // The setters write to the shape even for unchanged values, so the loaded fields reach the kit
    // before the base call deals with material, trigger and activity.
    if (m_Shape != nullptr) {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void Morva::SphereCollider::Reset() {
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void Morva::SphereCollider::ResetInContext() {
    AABB bounds;
    if (ColliderObjectLocalBounds(*this, bounds)) {
        const Vector3f& e = bounds.GetExtent();
        // Takes the largest half size: an extent of (1, 2, 0.5) gives radius 2. The sphere reaches
        // the box faces, though corners can still stick out.
        m_Radius = std::max(e.x, std::max(e.y, e.z));
        m_Center = bounds.GetCenter();
    } else {
        m_Radius = 0.5f;
        m_Center = Vector3f(0, 0, 0);
    }
}

// The largest axis scale counts for the whole sphere, since the shape cannot become an ellipsoid:
// radius 0.5 at scale (1, -3, 2) gives 1.5.
float Morva::SphereCollider::GetScaledRadius() const {
    Vector3f s = Abs(LossyScaleOf(*this));
    return std::max(std::fabs(m_Radius * std::max(s.x, std::max(s.y, s.z))), kMinimumColliderSize);
}

void Morva::SphereCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) {
    Morva::Transform& transform = GetComponentTransform();
    position = transform.TransformPoint(m_Center);
    rotation = transform.GetRotation();
}

// A sphere's box does not depend on rotation, so the centre and the scaled radius are enough.
// Without a shape, the base returns its zero-size box.
AABB Morva::SphereCollider::GetBounds() {
    if (m_Shape == nullptr) return Morva::Collider::GetBounds();
    float r = GetScaledRadius();
    return AABB(GetComponentTransform().TransformPoint(m_Center), Vector3f(r, r, r));
}

void Morva::SphereCollider::Create(Morva::Rigidbody* ignore) {
    if (m_Shape != nullptr) Cleanup();
    NxShapeDesc desc(NX_SHAPE_SPHERE);
    desc.radius = GetScaledRadius();
    FinalizeCreate(desc, true, ignore);
}

void Morva::SphereCollider::ScaleChanged() {
    if (m_Shape == nullptr) return;
    static_cast<NxSphereShape*>(m_Shape)->setRadius(GetScaledRadius());
    UpdateCCDSkeleton();
}

void Morva::SphereCollider::TransformChanged(uint32_t mask) { Morva::Collider::TransformChanged(mask); }

// Keeps the radius unscaled in the field; scale and the minimum size are applied only to the value
// sent to the kit, so a later scale change starts from the original number.
void Morva::SphereCollider::SetRadius(float radius) {
    if (radius != m_Radius) m_Radius = radius;
    if (m_Shape == nullptr) return;
    static_cast<NxSphereShape*>(m_Shape)->setRadius(GetScaledRadius());
    UpdateRigidbodyMass();
    UpdateCCDSkeleton();
}

void Morva::SphereCollider::SetCenter(const Vector3f& center) {
    if (!(center == m_Center)) m_Center = center;
    if (m_Shape != nullptr) TransformChanged(0x80000003u);
}

// An octahedron with its points on the axes: 0 is the bottom, 1 to 4 the ring around the middle
// and 5 the top. The first four triangles use point 0, the last four point 5.
NxCCDSkeleton* Morva::SphereCollider::CreateCCDSkeleton(float scale) {
    float r = GetScaledRadius() * scale;
    const float points[18] = {0, -r, 0, -r, 0, 0, 0, 0, -r, r, 0, 0, 0, 0, r, 0, r, 0};
    static const uint32_t kSphereSkeletonTriangles[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1,
                                                          5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return BuildSkeleton(points, 6, kSphereSkeletonTriangles, 8);
}

// --- Ray ---------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(RaycastCollider)

RaycastCollider::RaycastCollider(MemoryLabel label, int creationMode)
    : Morva::Collider(label, creationMode), m_Center(0, 0, 0), m_Length(1) {}
RaycastCollider::~RaycastCollider() = default;

template <class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", 0x800);
    transfer.Transfer(m_Length, "m_Length", 0x800);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

float RaycastCollider::GetScaledLength() const {
    // Only the y scale counts, because the ray runs along local y: length 2 at a y scale of -3
    // gives 6.
    return std::max(std::fabs(m_Length * LossyScaleOf(*this).y), kMinimumColliderSize);
}

// The ray starts at m_Center and runs down local y, but the kit places a capsule by its middle, so
// the position is half a length below: centre (0,0,0) and length 1 give the local point (0, -0.5,
// 0). The half turn about x makes the shape's +y axis point down along the ray.
void RaycastCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) {
    Morva::Transform& transform = GetComponentTransform();
    position = transform.TransformPoint(Vector3f(m_Center.x, m_Center.y - m_Length * 0.5f, m_Center.z));
    rotation = transform.GetRotation() * Quaternionf(1, 0, 0, -4.371139e-8f);
}

void RaycastCollider::AwakeAfterLoad(int awakeMode) {
    if (m_Shape != nullptr) {
        static_cast<NxCapsuleShape*>(m_Shape)->setHeight(GetScaledLength());
        // The pose has to follow the loaded length as well as the centre, since the shape's middle
        // depends on both.
        TransformChanged(3);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void RaycastCollider::Reset() {
    Super::Reset();
    m_Length = 1;
    m_Center = Vector3f(0, 0, 0);
}

void RaycastCollider::ResetInContext() {
    AABB bounds;
    if (ColliderObjectLocalBounds(*this, bounds)) {
        // Half the bounds' height is enough, as the ray starts at the centre: with an extent of 1
        // and a centre at y = 0 it ends at y = -1, the bottom of the bounds.
        m_Length = bounds.GetExtent().y;
        m_Center = bounds.GetCenter();
    } else {
        m_Length = 1;
        m_Center = Vector3f(0, 0, 0);
    }
}

void RaycastCollider::Create(Morva::Rigidbody* ignore) {
    if (m_Shape != nullptr) Cleanup();
    NxShapeDesc desc(NX_SHAPE_CAPSULE);
    // Replaces the description's default flags; FinalizeCreate then adds the trigger flags to
    // these.
    desc.shapeFlags = 0x120008;
    // The radius is in world units and takes no scale: practically a line for a normal ray,
    // thicker for a trigger.
    desc.radius = m_IsTrigger ? 0.05f : 0.00001f;
    desc.height = GetScaledLength();
    desc.capsuleFlags = NX_SWEPT_SHAPE;
    FinalizeCreate(desc, true, ignore);
}

void RaycastCollider::ScaleChanged() {
    // The radius does not depend on scale, so the height is the only size to send.
    if (m_Shape != nullptr) static_cast<NxCapsuleShape*>(m_Shape)->setHeight(GetScaledLength());
}

void RaycastCollider::TransformChanged(uint32_t mask) {
    if (m_Shape == nullptr) return;
    // Passes false, so moving or scaling a ray does not refresh the body's mass.
    Morva::Collider::TransformChangedShapeSteps(mask, false);
}

void RaycastCollider::SetLength(float length) {
    if (length != m_Length) m_Length = length;
    if (m_Shape != nullptr) static_cast<NxCapsuleShape*>(m_Shape)->setHeight(GetScaledLength());
}

void RaycastCollider::SetCenter(const Vector3f& center) {
    if (!(center == m_Center)) m_Center = center;
    // Leaves out the top bit that the box, capsule and sphere pass; it would have no effect, as
    // this class's TransformChanged does not update the mass.
    if (m_Shape != nullptr) TransformChanged(3);
}

// --- Wheel -------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(WheelCollider)

WheelCollider::WheelCollider(MemoryLabel label, int creationMode)
    : Morva::Collider(label, creationMode),
      m_Center(0, 0, 0),
      m_Radius(1),
      m_SuspensionDistance(0.1f),
      m_SuspensionSpring{1, 0, 0},
      m_Mass(1),
      m_ForwardFriction{1, 0.02f, 2, 0.01f, 1000000},
      m_SidewaysFriction{1, 0.02f, 2, 0.01f, 1000000} {}
WheelCollider::~WheelCollider() = default;

// The wheel writes the component part and its own fields with its own enable flag; no trigger flag
// and no material.
template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer) {
    Morva::Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 0x800);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 0x800);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

float WheelCollider::GetScaledRadius() const { return std::max(m_Radius * WheelScaleY(*this), kMinimumColliderSize); }
// A distance of 0.1 at a y scale of 2 gives 0.2; a zero distance becomes the minimum, so the
// travel stays positive.
float WheelCollider::GetScaledSuspensionDistance() const {
    return std::max(m_SuspensionDistance * WheelScaleY(*this), kMinimumColliderSize);
}

void WheelCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) {
    Morva::Transform& transform = GetComponentTransform();
    position = transform.TransformPoint(m_Center);
    rotation = transform.GetRotation();
}

// Sends each loaded field to a live shape through its setter. SetMass also raises a loaded mass
// below 0.00001 to that value, so the field itself can change here.
void WheelCollider::AwakeAfterLoad(int awakeMode) {
    if (m_Shape != nullptr) {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void WheelCollider::Reset() {
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Radius = 1;
    m_SuspensionDistance = 0.1f;
    m_SuspensionSpring = JointSpring{1, 0, 0};
    m_Mass = 1;
    // Value times stiffness gives 20000 and 10000, the same products as the constructor's 0.02 and
    // 0.01 with a stiffness of 1000000.
    m_ForwardFriction = m_SidewaysFriction = WheelFrictionCurve{1, 20000, 2, 10000, 1};
}

// Takes the wheel as standing upright in the bounds: the radius is half their height and the
// suspension a tenth of that, so a y extent of 0.4 gives 0.4 and 0.04. Spring and mass keep their
// values.
void WheelCollider::ResetInContext() {
    AABB bounds;
    if (ColliderObjectLocalBounds(*this, bounds)) {
        m_Center = bounds.GetCenter();
        m_Radius = bounds.GetExtent().y;
        m_SuspensionDistance = 0.1f * bounds.GetExtent().y;
    } else {
        m_Center = Vector3f(0, 0, 0);
        m_Radius = 1;
        m_SuspensionDistance = 0.1f;
    }
    m_ForwardFriction = m_SidewaysFriction = WheelFrictionCurve{1, 20000, 2, 10000, 1};
}

// Shared by Create and both friction setters, so a curve is translated the same way whichever path
// sends it.
static NxTireFunctionDesc WheelTireFunction(const WheelFrictionCurve& curve) {
    NxTireFunctionDesc desc;
    desc.extremumSlip = curve.extremumSlip;
    desc.extremumValue = curve.extremumValue;
    desc.asymptoteSlip = curve.asymptoteSlip;
    desc.asymptoteValue = curve.asymptoteValue;
    desc.stiffnessFactor = curve.stiffnessFactor;
    return desc;
}

void WheelCollider::Create(Morva::Rigidbody* ignore) {
    if (m_Shape != nullptr) Cleanup();
    NxShapeDesc desc(NX_SHAPE_WHEEL);
    // Stays in force because FinalizeCreate is called with setMaterial false and so does not
    // replace it.
    desc.materialIndex = 2;
    desc.radius = GetScaledRadius();
    desc.suspensionTravel = GetScaledSuspensionDistance();
    desc.suspension =
        NxSpringDesc{m_SuspensionSpring.spring, m_SuspensionSpring.damper, m_SuspensionSpring.targetPosition};
    desc.longitudalTireForceFunction = WheelTireFunction(m_ForwardFriction);
    desc.lateralTireForceFunction = WheelTireFunction(m_SidewaysFriction);
    // The kit takes the inverse: a mass of 20 gives 0.05. Below 0.00001 the result is fixed at
    // 100000, the inverse of that limit, which also avoids a division by zero.
    desc.inverseWheelMass = m_Mass < 0.00001f ? 100000.0f : 1.0f / m_Mass;
    desc.wheelFlags = NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY;
    // Cleared before FinalizeCreate, which would otherwise turn the field into trigger flags on
    // the shape.
    m_IsTrigger = false;
    // Without this test FinalizeCreate would put the wheel on a static actor. The search uses the
    // same `ignore`, so both calls look for the same body. Cleanup has already run, so a wheel
    // without a body ends up with no shape.
    if (FindNewAttachedRigidbody(ignore) == nullptr) {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    FinalizeCreate(desc, false, ignore);
}

// The kit does not simulate a sleeping body, so a changed wheel would show no effect until
// something else woke it. A static actor has no sleep state and is skipped.
void WheelCollider::WakeActor() {
    if (m_Shape != nullptr && m_Shape->getActor().isDynamic()) m_Shape->getActor().wakeUp(0.39999998f);
}

void WheelCollider::ScaleChanged() {
    if (m_Shape == nullptr) return;
    NxWheelShape* wheel = static_cast<NxWheelShape*>(m_Shape);
    // Both sizes depend on the y scale, so both are sent again before the actor is woken.
    wheel->setRadius(GetScaledRadius());
    wheel->setSuspensionTravel(GetScaledSuspensionDistance());
    WakeActor();
}

// Moves the shape without touching the body's mass. WakeActor tests for a shape itself, so it can
// be called in either case.
void WheelCollider::TransformChanged(uint32_t mask) {
    if (m_Shape != nullptr) TransformChangedShapeSteps(mask, false);
    WakeActor();
}

void WheelCollider::SetCenter(const Vector3f& center) {
    if (!(center == m_Center)) m_Center = center;
    if (m_Shape == nullptr) return;
    // This also wakes the actor, so no separate WakeActor call is needed.
    TransformChanged(3);
}

void WheelCollider::SetRadius(float radius) {
    if (radius != m_Radius) m_Radius = radius;
    if (m_Shape == nullptr) return;
    static_cast<NxWheelShape*>(m_Shape)->setRadius(GetScaledRadius());
    WakeActor();
}

void WheelCollider::SetSuspensionDistance(float distance) {
    if (distance != m_SuspensionDistance) m_SuspensionDistance = distance;
    if (m_Shape == nullptr) return;
    static_cast<NxWheelShape*>(m_Shape)->setSuspensionTravel(GetScaledSuspensionDistance());
    WakeActor();
}

// The field keeps the spring for the next Create, while a live shape receives it at once. None of
// the three values is scaled, unlike the radius and the suspension distance.
void WheelCollider::SetSuspensionSpring(const JointSpring& spring) {
    if (!(spring == m_SuspensionSpring)) m_SuspensionSpring = spring;
    if (m_Shape == nullptr) return;
    static_cast<NxWheelShape*>(m_Shape)->setSuspension(
        NxSpringDesc{spring.spring, spring.damper, spring.targetPosition});
    WakeActor();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve) {
    if (!(curve == m_ForwardFriction)) m_ForwardFriction = curve;
    if (m_Shape == nullptr) return;
    // Forward friction is the kit's longitudinal function, as in Create; the sideways curve goes
    // to the lateral one.
    static_cast<NxWheelShape*>(m_Shape)->setLongitudalTireForceFunction(WheelTireFunction(curve));
    WakeActor();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve) {
    if (!(curve == m_SidewaysFriction)) m_SidewaysFriction = curve;
    if (m_Shape == nullptr) return;
    static_cast<NxWheelShape*>(m_Shape)->setLateralTireForceFunction(WheelTireFunction(curve));
    WakeActor();
}

void WheelCollider::SetMass(float mass) {
    // Limits the stored mass itself, so a mass of 0 is kept as 0.00001 and the inverse sent to the
    // kit is about 100000, in line with Create.
    m_Mass = std::max(mass, 0.00001f);
    if (m_Shape == nullptr) return;
    static_cast<NxWheelShape*>(m_Shape)->setInverseWheelMass(1.0f / std::max(m_Mass, 0.00001f));
    WakeActor();
}
