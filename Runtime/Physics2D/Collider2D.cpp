/*
 * Keeps a collider's Box2D fixtures in step with its settings, its transform and the rigid body it
 * hangs from. Setters, loading and transform messages lead to RecreateFixtures, which destroys the
 * old set and calls the subclass's CreateShapes. That gets a body and a matrix into its space from
 * GetBodyAndShapeMatrix, maps and checks the geometry, and hands it to CreateFixtures, which fills
 * m_Fixtures. Geometry that fails the checks leaves the collider without fixtures. Contact records
 * must change state before fixtures are destroyed, because the library reports ended contacts
 * during that call.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/GameObjectBounds.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

// Lower limit for box sides and circle radii, so zero and negative sizes turn into a tiny positive
// one.
constexpr float kCollider2DMinExtent = 1e-4f;
// Upper limit for circle radii only; box sizes have no upper clamp and are limited by the range
// test on their mapped corners.
constexpr float kCollider2DMaxExtent = 1e6f;
// A squared distance: chain points about 0.0071 apart or closer are merged. That is wider than the
// library's own minimum spacing of b2_linearSlop, which CreateChain asserts on.
constexpr float kEdge2DWeldSquared = 5.0249997e-5f;
// An edge fitted to bounds needs at least this half length.
constexpr float kEdge2DMinHalfLength = 5.0249997e-5f;

// False for NaN as well as for infinity in either component.
bool Collider2DFinite(const Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Takes only the turn about z out of a 3D rotation. With z = w = 0.7071 and x = y = 0, atan2 gives
// 45 degrees and the result is 90 degrees, in radians.
float Collider2DZAngle(const Quaternionf& q) { return 2.0f * std::atan2(q.z, q.w); }
Quaternionf Collider2DRotationZ(float angle) {
    return Quaternionf(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

// Shapes stay within 1e6 of their body's origin: beyond it the library's time-of-impact and mass
// arithmetic lose the precision they assert on.
bool Collider2DInRange(const b2Vec2& v) { return v.IsValid() && v.LengthSquared() <= 1e12f; }

// Maps a local point with z = 0 and drops the resulting z, so a tilt out of the plane shows up as
// a foreshortened shape.
b2Vec2 Collider2DMap(const Matrix4x4f& m, float x, float y) {
    return b2Vec2(m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3), m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3));
}

// The message's integer is the change mask. The cast relies on the handler being registered under
// Collider2D's class ID.
void Collider2DTransformChangedHandler(Morva::Object* receiver, int, MessageData& data) {
    static_cast<Morva::Collider2D*>(receiver)->TransformChanged(uint32_t(data.data.intValue));
}
void Collider2DLayersChangedHandler(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::Collider2D*>(receiver)->LayersChanged();
}

// The library re-derives a body's mass whenever a fixture comes or goes; the body's own rule wins.
void Collider2DReapplyMass(b2Body* body) {
    // Only dynamic bodies have a mass to restore. The early return also means that the user data
    // of the ground body is not read here.
    if (body == nullptr || body->GetType() != b2_dynamicBody) return;
    if (auto* owner = reinterpret_cast<Morva::Rigidbody2D*>(body->GetUserData().pointer)) owner->ApplyMassRule();
}

}  // namespace

// Points closer than this (squared) count as one: the older library's weld, stricter than the one
// this library applies, so whatever passes here also passes there.
constexpr float kPolygon2DWeldSquared = 0.0025f;

// Repeats the library's hull construction on a copy, so that a bad outline is answered with false
// and not with a failed assertion. The input order and winding don't matter, because the hull is
// built from the points alone.
bool IsValidPolygon2D(const Vector2f* points, int count) {
    // The local arrays hold b2_maxPolygonVertices entries, so a larger count has to be refused
    // before the loop.
    if (points == nullptr || count < 3 || count > b2_maxPolygonVertices) return false;
    b2Vec2 unique[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!Collider2DFinite(points[i])) return false;
        b2Vec2 v(points[i].x, points[i].y);
        bool welded = false;
        // Compares with the points already kept, so the first of a cluster stays. The limit is a
        // distance of 0.05: (0, 0) and (0.04, 0) become one point, (0, 0) and (0.06, 0) stay two.
        for (int j = 0; j < n; ++j)
            if (b2DistanceSquared(v, unique[j]) < kPolygon2DWeldSquared) welded = true;
        if (!welded) unique[n++] = v;
    }
    if (n < 3) return false;
    // Gift wrapping as the library does it, then the area its centroid computation asserts on.
    int i0 = 0;
    // The rightmost point, the lowest one on a tie, is certain to be a hull corner, so the wrap
    // can start and end there.
    for (int i = 1; i < n; ++i)
        if (unique[i].x > unique[i0].x || (unique[i].x == unique[i0].x && unique[i].y < unique[i0].y)) i0 = i;
    int hull[b2_maxPolygonVertices];
    int m = 0, ih = i0;
    for (;;) {
        // Stops the wrap if rounding keeps it from coming back to i0, and keeps hull from being
        // overrun.
        if (m >= b2_maxPolygonVertices) return false;
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate must differ from the current corner, otherwise r would be a zero
            // vector and the cross product would say nothing.
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = unique[ie] - unique[hull[m]];
            b2Vec2 v = unique[j] - unique[hull[m]];
            float c = b2Cross(r, v);
            // A negative cross product puts j to the right of the current candidate edge, so j is
            // the better next corner. On a straight line the farther point wins, which drops
            // points in the middle of an edge.
            if (c < 0 || (c == 0 && v.LengthSquared() > r.LengthSquared())) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    // Points on one line end here: (0, 0), (1, 0), (2, 0) wrap from the third to the first and
    // back, giving m = 2.
    if (m < 3) return false;
    // Same limit as the library's assertion on edge length when it computes the edge normals.
    for (int i = 0; i < m; ++i)
        if (b2DistanceSquared(unique[hull[i]], unique[hull[(i + 1) % m]]) <= b2_epsilon * b2_epsilon) return false;
    // Shoelace sum over the counter-clockwise hull. For (1, 0), (0, 1), (0, 0) the cross products
    // are 1, 0 and 0, so the area is 0.5. The finite test catches coordinates whose products
    // overflow.
    float area = 0;
    for (int i = 0; i < m; ++i) area += b2Cross(unique[hull[i]], unique[hull[(i + 1) % m]]);
    area *= 0.5f;
    return std::isfinite(area) && area > b2_epsilon;
}

// --- Collider2D ----------------------------------------------------------------------------------

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Morva::Collider2D)

Morva::Collider2D::Collider2D(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode), m_IsTrigger(false) {}

// Doesn't touch the physics world. m_Fixtures holds raw pointers to fixtures owned by their body,
// so they are to be destroyed earlier, through Deactivate or RemoveFromManager.
Morva::Collider2D::~Collider2D() = default;

template <class TransferFunction>
void Morva::Collider2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    // Pads after the single bool, so that the fields a subclass transfers next start aligned.
    // Changing the order of these calls changes the data layout.
    transfer.Align();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Collider2D)

void Morva::Collider2D::InitializeClass() {
    // The handlers are registered once for the base class; the box, circle and edge classes add
    // none of their own.
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &Collider2DTransformChangedHandler,
                                              kMessageIntParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kLayersChanged, &Collider2DLayersChangedHandler,
                                              kMessageNoParameter);
}

uint32_t Morva::Collider2D::GetSupportedMessages() { return Morva::kSupportsTransformChanged; }

void Morva::Collider2D::Reset() {
    Super::Reset();
    m_Material = nullptr;
    m_IsTrigger = false;
}

// A collider without a game object counts as inactive, which lets the methods that test this first
// use GetGameObjectPtr without a null check.
bool Morva::Collider2D::IsActiveInHierarchy() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Morva::Collider2D::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Only these awake modes rebuild, and only mode 16 carries running contacts over. In the other
    // two the old contacts are dropped without exit messages.
    if (IsActiveInHierarchy() && (awakeMode == 0 || awakeMode == 4 || awakeMode == 16))
        RecreateFixtures(awakeMode == 16, nullptr);
}

void Morva::Collider2D::AddToManager() {
    // AwakeAfterLoad may already have built the fixtures; a second CreateShapes would append a
    // duplicate set to m_Fixtures.
    if (m_Fixtures.empty()) CreateShapes(nullptr);
}

void Morva::Collider2D::RemoveFromManager() { DestroyFixtures(false); }

void Morva::Collider2D::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    DestroyFixtures(false);
    // DestroyFixtures only marks the records, and does nothing when there are no fixtures. The
    // records hold raw pointers to this collider, so they are erased here in either case.
    if (CollisionListener2D* listener = GetCollisionListener2D()) listener->RemoveColliderContacts(this);
}

// The one path for a change of shape, material, trigger flag or body. An inactive collider only
// loses its fixtures, so setters may call this at any time. The excluded body is passed over when
// the new body is looked up.
void Morva::Collider2D::RecreateFixtures(bool keepContacts, Morva::Rigidbody2D* excluded) {
    if (!IsActiveInHierarchy()) {
        DestroyFixtures(false);
        return;
    }
    // Contacts survive only if new fixtures are about to follow. A disabled collider gets none, so
    // its records are marked removed.
    DestroyFixtures(keepContacts && GetEnabled());
    if (GetEnabled()) CreateShapes(excluded);
}

void Morva::Collider2D::DestroyFixtures(bool keepContacts) {
    if (m_Fixtures.empty()) return;
    // Has to come before DestroyFixture, which calls EndContact for every touching contact.
    // EndContact leaves a suspended record of two live colliders as it is, and BeginContact on the
    // new fixtures then resumes it as staying, with no exit and second enter.
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->SetColliderContactsState(this,
                                           keepContacts ? ContactRecord2D::kSuspended : ContactRecord2D::kRemoved);
    // Taken before the loop, because the fixture pointers are dead afterwards. All fixtures of one
    // collider sit on the same body.
    b2Body* body = m_Fixtures.front()->GetBody();
    for (b2Fixture* fixture : m_Fixtures) fixture->GetBody()->DestroyFixture(fixture);
    m_Fixtures.clear();
    Collider2DReapplyMass(body);
}

// Climbs from the collider's own transform to the root and stops at the first object with a usable
// Rigidbody2D. The matrix returned maps collider space to the space of that body, which carries
// position and z angle but no scale, so scale has to be baked into the shape.
b2Body* Morva::Collider2D::GetBodyAndShapeMatrix(Morva::Rigidbody2D* excluded, Matrix4x4f& matrix) {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    Morva::Transform* transform = gameObject->GetTransform();
    Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();
    for (Morva::Transform* t = transform; t != nullptr; t = t->GetParent()) {
        Morva::GameObject* owner = t->GetGameObjectPtr();
        if (owner == nullptr) continue;
        Morva::Rigidbody2D* body = nullptr;
        for (int i = 0; i < owner->GetComponentCount() && body == nullptr; ++i)
            if (owner->GetComponentClassIDAtIndex(i) == Morva::Rigidbody2D::kClassID) {
                // A rigid body whose Box2D body doesn't exist yet, or the excluded one, is
                // skipped, and the climb goes on to the parents.
                auto* candidate = static_cast<Morva::Rigidbody2D*>(owner->GetComponentAtIndex(i));
                if (candidate != nullptr && candidate != excluded && owner->IsActiveInHierarchy() &&
                    candidate->GetBody() != nullptr)
                    body = candidate;
            }
        if (body == nullptr) continue;
        Vector3f position;
        Quaternionf rotation;
        t->GetPositionAndRotation(position, rotation);
        // On the body's own object the body already supplies position and z angle, so only scale
        // and any remaining tilt are left in the matrix. Clearing the translation directly avoids
        // subtracting two large equal positions.
        if (t == transform) {
            Matrix4x4f linear = localToWorld;
            linear.SetPosition(Vector3f(0, 0, 0));
            Matrix4x4f unrotate;
            unrotate.SetTR(Vector3f(0, 0, 0), Collider2DRotationZ(-Collider2DZAngle(rotation)));
            matrix = unrotate * linear;
        } else {
            // For a child collider the offset from the body stays in the matrix. With the body at
            // (10, 0) turned by 90 degrees and the collider at world (10, 2), the offset (0, 2)
            // turns back by 90 degrees to (2, 0).
            Matrix4x4f toBody;
            toBody.SetTRInverse(position, Collider2DRotationZ(Collider2DZAngle(rotation)));
            matrix = toBody * localToWorld;
        }
        return body->GetBody();
    }
    // Without a rigid body the full world placement is baked into the shape, so a moved static
    // collider needs new fixtures.
    matrix = localToWorld;
    return GetGroundBody();
}

// The shapes may live on the caller's stack, because CreateFixture clones them. Nothing is created
// for an inactive or disabled collider or a null body.
void Morva::Collider2D::CreateFixtures(b2FixtureDef& def, b2Body* body, b2Shape* const* shapes, int count) {
    if (!IsActiveInHierarchy() || !GetEnabled() || body == nullptr) return;
    // The collider's own material comes first, then the default from the settings, then friction
    // 0.4 and no bounce. Values are copied into the fixture, so a material swap needs a rebuild.
    PhysicsMaterial2D* material = m_Material.Get();
    if (material == nullptr)
        if (Physics2DSettings* settings = GetPhysics2DSettingsPtr()) material = settings->m_DefaultMaterial.Get();
    def.friction = material != nullptr ? material->friction : 0.4f;
    def.restitution = material != nullptr ? material->bounciness : 0.0f;
    def.restitutionThreshold =
        GetPhysics2DTuning().velocityThreshold > 0 ? GetPhysics2DTuning().velocityThreshold : 1.0f;
    // The body's mass rule counts every collider fixture with density 1 (Rigidbody2D::ApplyMassRule);
    // the library itself gets 0, so its own mass reset never subtracts a far centre's huge term from
    // the inertia (it asserts when the float result is not positive).
    def.density = 0.0f;
    // The cast to Object comes first because the contact listener reads this pointer back as an
    // Object; storing the derived pointer directly could give a different address.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Morva::Object*>(this));
    def.isSensor = m_IsTrigger;
    for (int i = 0; i < count; ++i) {
        def.shape = shapes[i];
        m_Fixtures.push_back(body->CreateFixture(&def));
    }
    // Done once after the loop, when the body has its full set of fixtures.
    Collider2DReapplyMass(body);
}

// An inactive or disabled collider just stores the flag; CreateFixtures reads it when fixtures are
// next built.
void Morva::Collider2D::SetIsTrigger(bool trigger) {
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    if (IsActiveInHierarchy() && GetEnabled()) RecreateFixtures(true, nullptr);
}

void Morva::Collider2D::SetMaterial(PhysicsMaterial2D* material) {
    // Compares instance IDs, with null counting as 0, so setting the same material again doesn't
    // rebuild.
    if (m_Material.GetInstanceID() == (material != nullptr ? material->GetInstanceID() : 0)) return;
    m_Material = material;
    if (IsActiveInHierarchy() && GetEnabled()) RecreateFixtures(true, nullptr);
}

PhysicsMaterial2D* Morva::Collider2D::GetMaterial() const { return m_Material.Get(); }

// Answers from the live fixture and not from the hierarchy, so the result is null while there are
// no fixtures. The ground body is static and has no rigid body behind it.
Morva::Rigidbody2D* Morva::Collider2D::GetAttachedRigidbody() const {
    if (m_Fixtures.empty()) return nullptr;
    b2Body* body = m_Fixtures.front()->GetBody();
    if (body->GetType() == b2_staticBody) return nullptr;
    return reinterpret_cast<Morva::Rigidbody2D*>(body->GetUserData().pointer);
}

// Tests the fixtures as built, in world space. An edge collider gives false for every point, since
// a chain shape has no interior.
bool Morva::Collider2D::OverlapPoint(const Vector2f& point) {
    if (!IsActiveInHierarchy() || !Collider2DFinite(point)) return false;
    b2Vec2 p(point.x, point.y);
    for (b2Fixture* fixture : m_Fixtures)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), p)) return true;
    return false;
}

void Morva::Collider2D::TransformChanged(uint32_t mask) {
    Physics2DManager* manager = GetPhysics2DManager();
    // The manager can switch these messages off; a transform change then causes no rebuild here.
    if (!IsAddedToManager() || (manager != nullptr && !manager->GetTransformMessagesEnabled())) return;
    // Bit 0x20 rebuilds only if the nearest rigid body is now another one. If it is the same, the
    // remaining bits still decide: 0x20 alone does nothing, 0x28 rebuilds.
    if ((mask & 0x20) != 0) {
        Morva::Rigidbody2D* current = GetAttachedRigidbody();
        Morva::Rigidbody2D* next = Morva::Rigidbody2D::FindAttachedRigidbody(*GetGameObjectPtr(), nullptr);
        if (current != next) {
            RecreateFixtures(true, nullptr);
            return;
        }
    }
    if ((mask & (1 | 2 | 8)) != 0) RecreateFixtures(true, nullptr);
}

void Morva::Collider2D::LayersChanged() {
    // A layer affects which pairs may touch and not the geometry, so the library is asked to
    // filter again and no fixture is rebuilt.
    if (!m_Fixtures.empty()) m_Fixtures.front()->Refilter();
}

// --- Box -----------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::BoxCollider2D)

Morva::BoxCollider2D::BoxCollider2D(MemoryLabel label, int creationMode)
    : Morva::Collider2D(label, creationMode), m_Size(1, 1), m_Center(0, 0) {}
Morva::BoxCollider2D::~BoxCollider2D() = default;

template <class TransferFunction>
void Morva::BoxCollider2D::Transfer(TransferFunction& transfer) {
    // The base fields go first, and the base ends them with an alignment.
    Super::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::BoxCollider2D)

void Morva::BoxCollider2D::Reset() {
    Super::Reset();
    m_Size = Vector2f(1, 1);
    m_Center = Vector2f(0, 0);
}

// Fitted to the object's local bounds when it has any; otherwise the reset shape stays.
void Morva::BoxCollider2D::ResetInContext() {
    Super::ResetInContext();
    AABB bounds;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !GetObjectLocalBounds(*gameObject, bounds)) return;
    // Bounds store half sizes: an extent of (1, 0.5) becomes a size of (2, 1).
    m_Size = Vector2f(2.0f * bounds.GetExtent().x, 2.0f * bounds.GetExtent().y);
    m_Center = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
    // Flat bounds have a zero extent, which this raises to the minimum side.
    CheckConsistency();
}

// One non-finite component resets the whole size to (1, 1). Otherwise each side is raised
// separately: (-3, 2) becomes (0.0001, 2).
void Morva::BoxCollider2D::CheckConsistency() {
    Super::CheckConsistency();
    if (!Collider2DFinite(m_Size))
        m_Size = Vector2f(1, 1);
    else
        m_Size = Vector2f(std::max(m_Size.x, kCollider2DMinExtent), std::max(m_Size.y, kCollider2DMinExtent));
    if (!Collider2DFinite(m_Center)) m_Center = Vector2f(0, 0);
}

void Morva::BoxCollider2D::SetSize(const Vector2f& size) {
    if (!Collider2DFinite(size)) return;
    if (size.x == m_Size.x && size.y == m_Size.y) return;
    m_Size = Vector2f(std::max(size.x, kCollider2DMinExtent), std::max(size.y, kCollider2DMinExtent));
    // No active check is needed here, since RecreateFixtures makes it.
    RecreateFixtures(true, nullptr);
}

void Morva::BoxCollider2D::SetCenter(const Vector2f& center) {
    if (!Collider2DFinite(center)) return;
    if (center.x == m_Center.x && center.y == m_Center.y) return;
    m_Center = center;
    RecreateFixtures(true, nullptr);
}

// Maps the four corners, not the size, so rotation, skew and mirroring from parent transforms are
// kept. Any early return leaves the collider without a fixture. A box 0.04 wide at scale 1 is such
// a case: its corners weld in pairs and only two points remain.
void Morva::BoxCollider2D::CreateShapes(Morva::Rigidbody2D* excluded) {
    if (!IsActiveInHierarchy()) return;
    Matrix4x4f m;
    b2Body* body = GetBodyAndShapeMatrix(excluded, m);
    float w = m_Size.x * 0.5f, h = m_Size.y * 0.5f;
    float cx = m_Center.x, cy = m_Center.y;
    // Size (2, 1) with centre (0.5, 0) gives x from -0.5 to 1.5 and y from -0.5 to 0.5.
    const float corners[4][2] = {{cx - w, cy - h}, {cx + w, cy - h}, {cx + w, cy + h}, {cx - w, cy + h}};
    Vector2f mapped[4];
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = Collider2DMap(m, corners[i][0], corners[i][1]);
        if (!Collider2DInRange(vertices[i])) return;
        mapped[i] = Vector2f(vertices[i].x, vertices[i].y);
    }
    if (!IsValidPolygon2D(mapped, 4)) return;
    b2PolygonShape shape;
    shape.Set(vertices, 4);
    // Replaces the default skin radius set by the shape's constructor with the tuned one.
    shape.m_radius = GetPhysics2DTuning().polygonRadius;
    b2FixtureDef def;
    b2Shape* shapes[1] = {&shape};
    CreateFixtures(def, body, shapes, 1);
}

// --- Circle --------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(CircleCollider2D)

CircleCollider2D::CircleCollider2D(MemoryLabel label, int creationMode)
    : Morva::Collider2D(label, creationMode), m_Radius(0.5f), m_Center(0, 0) {}
CircleCollider2D::~CircleCollider2D() = default;

template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)

void CircleCollider2D::Reset() {
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector2f(0, 0);
}

void CircleCollider2D::ResetInContext() {
    Super::ResetInContext();
    AABB bounds;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !GetObjectLocalBounds(*gameObject, bounds)) return;
    const float radius = std::max(bounds.GetExtent().x, bounds.GetExtent().y);
    // NaN is tested first because clamp passes it through; infinity does get clamped.
    m_Radius = std::isnan(radius) ? 0.5f : std::clamp(radius, kCollider2DMinExtent, kCollider2DMaxExtent);
    m_Center = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
    CheckConsistency();
}

void CircleCollider2D::CheckConsistency() {
    Super::CheckConsistency();
    m_Radius = std::isnan(m_Radius) ? 0.5f : std::clamp(m_Radius, kCollider2DMinExtent, kCollider2DMaxExtent);
    if (!Collider2DFinite(m_Center)) m_Center = Vector2f(0, 0);
}

void CircleCollider2D::SetRadius(float radius) {
    if (std::isnan(radius)) return;
    // Clamped before the comparison, so a repeated out-of-range value equals the stored limit and
    // causes no rebuild.
    radius = std::clamp(radius, kCollider2DMinExtent, kCollider2DMaxExtent);
    if (radius == m_Radius) return;
    m_Radius = radius;
    RecreateFixtures(true, nullptr);
}

void CircleCollider2D::SetCenter(const Vector2f& center) {
    if (!Collider2DFinite(center)) return;
    if (center.x == m_Center.x && center.y == m_Center.y) return;
    m_Center = center;
    RecreateFixtures(true, nullptr);
}

void CircleCollider2D::CreateShapes(Morva::Rigidbody2D* excluded) {
    if (!IsActiveInHierarchy()) return;
    Matrix4x4f m;
    b2Body* body = GetBodyAndShapeMatrix(excluded, m);
    Vector3f scale = GetGameObjectPtr()->GetTransform()->GetWorldScaleLossy();
    // A circle can't become an ellipse, so the larger of the two scales applies, without its sign:
    // radius 0.5 at scale (2, -3) gives 1.5.
    float radius = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    radius = std::isnan(radius) ? kCollider2DMinExtent : std::clamp(radius, kCollider2DMinExtent, kCollider2DMaxExtent);
    b2CircleShape shape;
    shape.m_p = Collider2DMap(m, m_Center.x, m_Center.y);
    // Only the centre is range-tested; the radius was already clamped.
    if (!Collider2DInRange(shape.m_p)) return;
    shape.m_radius = radius;
    b2FixtureDef def;
    b2Shape* shapes[1] = {&shape};
    CreateFixtures(def, body, shapes, 1);
}

// --- Edge ----------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(EdgeCollider2D)

EdgeCollider2D::EdgeCollider2D(MemoryLabel label, int creationMode) : Morva::Collider2D(label, creationMode) {
    m_Points = {Vector2f(-0.5f, 0), Vector2f(0.5f, 0)};
}
EdgeCollider2D::~EdgeCollider2D() = default;

template <class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

void EdgeCollider2D::Reset() {
    Super::Reset();
    m_Points = {Vector2f(-0.5f, 0), Vector2f(0.5f, 0)};
}

// Becomes a horizontal line through the middle of the bounds: centre (3, 1) with x extent 2 gives
// (1, 1) to (5, 1).
void EdgeCollider2D::ResetInContext() {
    Super::ResetInContext();
    AABB bounds;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !GetObjectLocalBounds(*gameObject, bounds)) return;
    const float cx = bounds.GetCenter().x, cy = bounds.GetCenter().y, ex = bounds.GetExtent().x;
    // Written as a negated comparison so that a NaN extent is refused too.
    if (!(ex >= kEdge2DMinHalfLength)) return;
    const Vector2f points[2] = {Vector2f(cx - ex, cy), Vector2f(cx + ex, cy)};
    SetPoints(points, 2);
}

// Stored points are outside input: a non-finite point never reaches the library.
void EdgeCollider2D::CheckConsistency() {
    Super::CheckConsistency();
    // This may leave fewer than two points; CreateShapes then builds nothing.
    m_Points.erase(
        std::remove_if(m_Points.begin(), m_Points.end(), [](const Vector2f& p) { return !Collider2DFinite(p); }),
        m_Points.end());
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, size_t count) {
    if (points == nullptr || count < 2) return false;
    // Checks all points before storing any, so a refused call leaves the old points and fixtures
    // in place.
    for (size_t i = 0; i < count; ++i)
        if (!Collider2DFinite(points[i])) return false;
    m_Points.assign(points, points + count);
    RecreateFixtures(true, nullptr);
    return true;
}

void EdgeCollider2D::CreateShapes(Morva::Rigidbody2D* excluded) {
    if (!IsActiveInHierarchy() || m_Points.size() < 2) return;
    Matrix4x4f m;
    b2Body* body = GetBodyAndShapeMatrix(excluded, m);
    std::vector<b2Vec2> kept;
    kept.reserve(m_Points.size());
    for (const Vector2f& point : m_Points) {
        if (!Collider2DFinite(point)) continue;
        b2Vec2 v = Collider2DMap(m, point.x, point.y);
        // One point out of range gives up the whole chain; skipping it would join its neighbours
        // with a segment nobody asked for.
        if (!Collider2DInRange(v)) return;
        // Compares with the last kept point, after mapping, so scale counts and short steps add
        // up. For x = 0, 0.005, 0.01 the second is dropped, and the third is kept because it lies
        // 0.01 from the first.
        if (!kept.empty() && b2DistanceSquared(v, kept.back()) <= kEdge2DWeldSquared) continue;
        kept.push_back(v);
    }
    if (kept.size() < 2) return;
    // Box2D 2.4 wants ghost vertices; the straight continuations behave as an open chain's ends.
    b2Vec2 prev = kept[0] + (kept[0] - kept[1]);
    // For kept points (0, 0) and (1, 0) the ghosts are (-1, 0) and (2, 0).
    b2Vec2 next = kept.back() + (kept.back() - kept[kept.size() - 2]);
    b2ChainShape shape;
    shape.CreateChain(kept.data(), int32(kept.size()), prev, next);
    b2FixtureDef def;
    b2Shape* shapes[1] = {&shape};
    CreateFixtures(def, body, shapes, 1);
}

// Only Collider2D and Rigidbody2D have an InitializeClass step; the concrete colliders need
// registration alone.
void RegisterCollider2DClasses() {
    AddClassLifecycleCallbacks(Morva::Collider2D::kClassID, &Morva::Collider2D::RegisterClass,
                               &Morva::Collider2D::InitializeClass, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::BoxCollider2D::kClassID, &Morva::BoxCollider2D::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(CircleCollider2D::kClassID, &CircleCollider2D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(EdgeCollider2D::kClassID, &EdgeCollider2D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::Rigidbody2D::kClassID, &Morva::Rigidbody2D::RegisterClass,
                               &Morva::Rigidbody2D::InitializeClass, nullptr, nullptr);
}
