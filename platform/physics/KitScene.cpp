// Scenes: the Bullet world, pair filtering by collision group, material combining, the step, reports
// from comparing each step's touching pairs with the last, and the queries.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cstring>

#include "platform/physics/KitInternal.h"

namespace {

// Both ray queries clamp maxDist to this, so even an infinite maxDist, which passes their checks,
// gives a finite end point.
constexpr float kKitRayLimit = 1.0e7f;  // longer rays lose Bullet's precision; no scene is that large

// Shared by the near callback, for pairs of single shapes, and by the compound child filter. The
// answer is the same whichever shape comes first, because setGroupCollisionFlag keeps the table
// symmetric. A trigger against an ordinary shape still has to pass the group table.
bool KitGroupsCollide(const NxScene& scene, const NxShape& a, const NxShape& b) {
    if (a.getFlag(NX_SF_DISABLE_COLLISION) || b.getFlag(NX_SF_DISABLE_COLLISION)) return false;
    if (a.isTrigger() && b.isTrigger()) return false;
    return scene.getGroupCollisionFlag(a.getGroup(), b.getGroup());
}

// The one shape an object stands for when it holds exactly one; null when it holds several.
NxShape* KitSingleShape(const btCollisionObject* object) {
    // The user index tells what the user pointer holds: a shape for an object of its own, an actor
    // for a body. It must be tested before any cast.
    if (object->getUserIndex() == kKitObjectShape) return static_cast<NxShape*>(object->getUserPointer());
    if (object->getUserIndex() == kKitObjectBody) {
        const btCompoundShape* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
        // A compound with no children also falls through to null, so a null result does not prove
        // that there are several shapes. KitObjectsMayTouch rules out empty bodies before it calls
        // this.
        if (compound->getNumChildShapes() == 1)
            return static_cast<NxShape*>(compound->getChildShape(0)->getUserPointer());
    }
    return nullptr;
}

// Compound children are filtered one pair at a time.
bool KitChildPairFilter(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const NxShape* a = static_cast<const NxShape*>(shape0->getUserPointer());
    const NxShape* b = static_cast<const NxShape*>(shape1->getUserPointer());
    // A shape without a user pointer does not belong to the kit, so there is no group to test and
    // the pair is let through.
    if (a == nullptr || b == nullptr) return true;
    return KitGroupsCollide(a->getActor().getScene(), *a, *b);
}

// The numerically greater mode wins, so the order of the enumerators is their priority, and
// reordering them would change how mixed materials behave.
NxCombineMode KitCombineOf(NxCombineMode a, NxCombineMode b) { return a > b ? a : b; }
// With 0.5 and 0.3, the minimum gives 0.3, the product 0.15, the maximum 0.5 and the default
// average 0.4. A mode outside the named cases also averages.
float KitCombine(NxCombineMode mode, float a, float b) {
    switch (mode) {
        case NX_CM_MIN:
            return std::min(a, b);
        case NX_CM_MULTIPLY:
            return a * b;
        case NX_CM_MAX:
            return std::max(a, b);
        default:
            return 0.5f * (a + b);
    }
}

// Friction and bounce of a new contact point from the two shapes' materials.
bool KitContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                     const btCollisionObjectWrapper* wrap1, int, int) {
    // Bullet's wrapper holds the child shape while it works on a compound, so each child brings
    // its own material instead of one for the whole body.
    const NxShape* a = static_cast<const NxShape*>(wrap0->getCollisionShape()->getUserPointer());
    const NxShape* b = static_cast<const NxShape*>(wrap1->getCollisionShape()->getUserPointer());
    // Without two kit shapes the point keeps the friction and restitution Bullet has already
    // computed for it.
    if (a == nullptr || b == nullptr) return false;
    const NxScene& scene = a->getActor().getScene();
    const NxMaterialDesc& ma = scene.getMaterialFromIndex(a->getMaterial())->desc();
    const NxMaterialDesc& mb = scene.getMaterialFromIndex(b->getMaterial())->desc();
    // The combine mode is settled first and then applied to both values. Only the dynamic
    // coefficients are read here; staticFriction has no part in the contact point.
    float friction = KitCombine(KitCombineOf(ma.frictionCombineMode, mb.frictionCombineMode), ma.dynamicFriction,
                                mb.dynamicFriction);
    // The flags are joined with OR, so one frictionless material is enough. This comes after the
    // combining so that no combine mode can bring friction back.
    if (((ma.flags | mb.flags) & NX_MF_DISABLE_FRICTION) != 0) friction = 0;
    float restitution =
        KitCombine(KitCombineOf(ma.restitutionCombineMode, mb.restitutionCombineMode), ma.restitution, mb.restitution);
    point.m_combinedFriction = friction;
    point.m_combinedRestitution = restitution;
    return true;
}

// Bullet calls this before every internal substep, so dt is the length of the substep and not the
// time given to simulate. The cast relies on the world user info set in the NxKitSceneWorld
// constructor.
void KitPreTick(btDynamicsWorld* world, btScalar dt) {
    KitPreStep(*static_cast<NxKitSceneWorld*>(world->getWorldUserInfo()), float(dt));
    KitJointsPreStep(*static_cast<NxKitSceneWorld*>(world->getWorldUserInfo()), float(dt));
}
// Runs after every substep, with bodies before joints just as in KitPreTick.
void KitPostTick(btDynamicsWorld* world, btScalar dt) {
    KitPostStep(*static_cast<NxKitSceneWorld*>(world->getWorldUserInfo()), float(dt));
    KitJointsPostStep(*static_cast<NxKitSceneWorld*>(world->getWorldUserInfo()), float(dt));
}

// Only isDynamic counts here, so a kinematic actor is matched by NX_DYNAMIC_SHAPES even though
// KitSimulated treats it as not simulated.
bool KitTypeAccepts(NxShapesType type, const NxShape& shape) {
    bool dynamic = shape.getActor().isDynamic();
    return dynamic ? (type & NX_DYNAMIC_SHAPES) != 0 : (type & NX_STATIC_SHAPES) != 0;
}

// The common gate for rays, overlaps and sweeps. It accepts null so that callers can pass on a
// failed shape lookup directly, and wheel shapes never answer a query.
bool KitQueryAccepts(const NxShape* shape, NxShapesType type, uint32_t groups, bool ray) {
    if (shape == nullptr || shape->getType() == NX_SHAPE_WHEEL) return false;
    if (ray && shape->getFlag(NX_SF_DISABLE_RAYCASTING)) return false;
    // One bit for each group: a shape in group 3 needs bit 3, value 8, in the mask. The shift
    // requires the shape's group to be below 32.
    if ((groups & (1u << shape->getGroup())) == 0) return false;
    return KitTypeAccepts(type, *shape);
}

// A ray callback that resolves compound children and applies the kit's filters.
struct KitRayCallback : public btCollisionWorld::RayResultCallback {
    // The caller must set from, to and length before rayTest, since addSingleResult computes the
    // impact point and distance from them. The all flag chooses between keeping the nearest hit
    // and keeping every accepted one.
    KitRayCallback(NxShapesType t, uint32_t g, bool all, NxUserRaycastReport* r)
        : type(t), groups(g), collectAll(all), report(r) {}
    // This replaces Bullet's own group and mask test. It only sorts out foreign objects; the shape
    // filters have to wait until the child that was hit is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->getUserIndex() == kKitObjectShape || object->getUserIndex() == kKitObjectBody;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the number of the child in m_triangleIndex. Without shape
        // info the index does not matter for a single shape and means the first child for a body.
        int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        NxShape* shape = KitShapeOfObject(result.m_collisionObject, child);
        // Returning the unchanged fraction leaves the ray at its present length, so a rejected
        // shape does not hide the ones behind it.
        if (!KitQueryAccepts(shape, type, groups, true)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        NxRaycastHit hit;
        hit.shape = shape;
        // The fraction runs from 0 to 1 along from..to: 0.25 of a ray of length 100 is 25. This is
        // a world distance only when the ray's direction has unit length.
        hit.distance = float(result.m_hitFraction) * length;
        btVector3 point = from.lerp(to, result.m_hitFraction);
        hit.worldImpact = ToNx(point);
        hit.worldNormal = ToNx(normal);
        // A triangle mesh of its own object names the triangle hit and where in it.
        btVector3 corners[3];
        // For a body m_triangleIndex names a child and not a triangle, so only objects of their
        // own are asked. For anything that is not a mesh triangle, faceID, u and v keep their
        // defaults.
        if (result.m_localShapeInfo != nullptr && result.m_collisionObject->getUserIndex() == kKitObjectShape &&
            KitMeshTriangle(*shape, uint32_t(result.m_localShapeInfo->m_triangleIndex), corners)) {
            hit.faceID = uint32_t(result.m_localShapeInfo->m_triangleIndex);
            KitBarycentric(corners, point, hit.u, hit.v);
        }
        ++hitCount;
        // Because m_closestHitFraction is never lowered in this mode, hits at any depth keep
        // arriving. They are stored in the order Bullet finds them, which is not sorted by
        // distance.
        if (collectAll) {
            hits.push_back(hit);
            return m_closestHitFraction;  // keep looking
        }
        // Lowering the fraction makes Bullet cut the rest of the search at this hit, so the last
        // hit accepted is the nearest one.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        closest = hit;
        return result.m_hitFraction;
    }
    NxShapesType type;
    uint32_t groups;
    bool collectAll;
    NxUserRaycastReport* report;
    btVector3 from, to;
    float length = 0;
    NxRaycastHit closest;
    std::vector<NxRaycastHit> hits;
    uint32_t hitCount = 0;
};

// Collects the shapes that touch a query object.
struct KitContactCollector : public btCollisionWorld::ContactResultCallback {
    // The query object may be null at first; KitCheckContacts fills it in once its probe exists,
    // and that must happen before contactTest runs.
    KitContactCollector(NxShapesType t, uint32_t g, const btCollisionObject* q) : type(t), groups(g), query(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != query &&
               (object->getUserIndex() == kKitObjectShape || object->getUserIndex() == kKitObjectBody);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet also reports points that are merely close, with a positive distance. Only
        // touching or penetrating points, at zero or below, count as an overlap.
        if (point.getDistance() > 0) return 0;
        // Bullet may hand over the probe as either of the two objects, so the other side and its
        // index are chosen by identity and not by position.
        bool firstIsQuery = wrap0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = firstIsQuery ? wrap1 : wrap0;
        NxShape* shape = static_cast<NxShape*>(other->getCollisionShape()->getUserPointer());
        // Inside a compound the wrapper's shape is the child and names its NxShape directly. When
        // the shape carries no pointer, the collision object and the index are used to find it.
        if (shape == nullptr) shape = KitShapeOfObject(other->getCollisionObject(), firstIsQuery ? index1 : index0);
        if (!KitQueryAccepts(shape, type, groups, false)) return 0;
        // A shape can touch at several points, so it is added only once. The search is linear in
        // the number of shapes found so far.
        if (std::find(found.begin(), found.end(), shape) == found.end()) found.push_back(shape);
        return 0;
    }
    NxShapesType type;
    uint32_t groups;
    const btCollisionObject* query;
    std::vector<NxShape*> found;
};

void KitCheckContacts(const NxKitSceneWorld& world, btCollisionShape& geometry, const btTransform& pose,
                      KitContactCollector& collector) {
    // The probe lives only for this call and is never added to the world. It carries no kit user
    // index, so KitActorOfObject returns null for it.
    btCollisionObject probe;
    probe.setCollisionShape(&geometry);
    probe.setWorldTransform(pose);
    // Set before the test, as needsCollision and addSingleResult recognise the probe by this
    // address. The pointer dangles once this function returns, so afterwards only found may be
    // read.
    collector.query = &probe;
    const_cast<btDiscreteDynamicsWorld&>(world.world).contactTest(&probe, collector);
}

uint32_t KitDeliverShapes(const std::vector<NxShape*>& found, uint32_t maxShapes, NxShape** shapes,
                          NxUserEntityReport* report) {
    // The array and the report are served independently. With 5 shapes found and room for 3, the
    // array gets 3 and the result is 3, while the report still receives all 5 in one call. With no
    // array the result is 5.
    uint32_t written = 0;
    for (NxShape* shape : found) {
        if (shapes != nullptr && written < maxShapes) shapes[written] = shape;
        ++written;
    }
    if (report != nullptr && !found.empty())
        report->onEvent(uint32_t(found.size()), const_cast<NxShape**>(found.data()));
    return shapes != nullptr ? std::min(written, maxShapes) : written;
}

// The shapes whose world bounds overlap a box, from the broadphase: a body stands for each of its
// solid shapes, tested by its own bounds.
void KitBoundsCandidates(const NxKitSceneWorld& world, const btVector3& lo, const btVector3& hi, NxShapesType type,
                         uint32_t groups, std::vector<NxShape*>& found) {
    // The objects are gathered first and examined after the tree walk; returning true from process
    // keeps the walk going.
    struct Collect : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* proxy) override {
            objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collect;
    const_cast<btDbvtBroadphase&>(world.broadphase).aabbTest(lo, hi, collect);
    for (const btCollisionObject* object : collect.objects) {
        // A shape with its own object is accepted on the broadphase's stored box alone, which may
        // be somewhat larger than the shape's exact bounds.
        if (object->getUserIndex() == kKitObjectShape) {
            NxShape* shape = static_cast<NxShape*>(object->getUserPointer());
            if (KitQueryAccepts(shape, type, groups, false)) found.push_back(shape);
        } else if (object->getUserIndex() == kKitObjectBody) {
            const btCompoundShape* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
            for (int c = 0; c < compound->getNumChildShapes(); ++c) {
                NxShape* shape = static_cast<NxShape*>(compound->getChildShape(c)->getUserPointer());
                if (!KitQueryAccepts(shape, type, groups, false)) continue;
                btVector3 clo, chi;
                // A body has one box around all its children, which may overlap while a given
                // child is far away. Each child is therefore measured again at its own world pose,
                // body transform times child transform.
                compound->getChildShape(c)->getAabb(object->getWorldTransform() * compound->getChildTransform(c), clo,
                                                    chi);
                // The comparisons are strict, so boxes that only share a face still overlap: a
                // child starting at x = 2 matches a query box ending at x = 2.
                if (clo.x() > hi.x() || chi.x() < lo.x() || clo.y() > hi.y() || chi.y() < lo.y() || clo.z() > hi.z() ||
                    chi.z() < lo.z())
                    continue;
                found.push_back(shape);
            }
        }
    }
}

// The nearest solid shape a swept convex meets, with the kit's filters.
struct KitSweepCallback : public btCollisionWorld::ConvexResultCallback {
    KitSweepCallback(NxShapesType t, uint32_t g) : type(t), groups(g) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->getUserIndex() == kKitObjectShape || object->getUserIndex() == kKitObjectBody;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // The same child numbering as in the ray callback: the index selects the compound child
        // that was hit.
        int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        NxShape* hit = KitShapeOfObject(result.m_hitCollisionObject, child);
        if (!KitQueryAccepts(hit, type, groups, false)) return m_closestHitFraction;
        // Hits may arrive in any order, so a farther one is dropped here. At an equal fraction the
        // later hit replaces the earlier.
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        fraction = result.m_hitFraction;
        shape = hit;
        point = result.m_hitPointLocal;  // world space for convex sweeps
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    NxShapesType type;
    uint32_t groups;
    // Stays null until a hit is accepted; linearCapsuleSweep takes null to mean that the path is
    // free.
    NxShape* shape = nullptr;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
};

}  // namespace

// --- Filtering -------------------------------------------------------------------------------------

NxActor* KitActorOfObject(const btCollisionObject* object) {
    // Both kinds of object lead to an actor, one through its shape and the other directly. Null
    // marks an object that is not the kit's, and the callers rely on that to recognise probes.
    if (object->getUserIndex() == kKitObjectShape) return &static_cast<NxShape*>(object->getUserPointer())->getActor();
    if (object->getUserIndex() == kKitObjectBody) return static_cast<NxActor*>(object->getUserPointer());
    return nullptr;
}

// An index outside the range, such as the -1 Bullet uses when there is no child index, falls back
// to the first child. An object that is itself a shape ignores the index, and an empty body gives
// null.
NxShape* KitShapeOfObject(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kKitObjectShape) return static_cast<NxShape*>(object->getUserPointer());
    if (object->getUserIndex() == kKitObjectBody) {
        const btCompoundShape* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
        if (childIndex >= 0 && childIndex < compound->getNumChildShapes())
            return static_cast<NxShape*>(compound->getChildShape(childIndex)->getUserPointer());
        if (compound->getNumChildShapes() > 0)
            return static_cast<NxShape*>(compound->getChildShape(0)->getUserPointer());
    }
    return nullptr;
}

// The broadphase keeps only what never changes: an actor's own objects and static pairs never meet.
bool KitPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const btCollisionObject* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const btCollisionObject* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    NxActor* a0 = KitActorOfObject(o0);
    NxActor* a1 = KitActorOfObject(o1);
    if (a0 == nullptr || a1 == nullptr) return true;  // query probes
    if (a0 == a1) return false;
    // A kinematic actor still counts as dynamic here. Bullet asks this only when a pair is first
    // formed, so dropping a pair for its kinematic state would lose it if the actor was made
    // simulated while the boxes still overlap.
    return a0->isDynamic() || a1->isDynamic();
}

namespace {

// True only for actors moved by the solver; static and kinematic ones do not respond to contacts.
bool KitSimulated(const NxActor& actor) { return actor.isDynamic() && !actor.readBodyFlag(NX_BF_KINEMATIC); }

bool KitEmptyBody(const btCollisionObject* object) {
    return object->getUserIndex() == kKitObjectBody &&
           static_cast<const btCompoundShape*>(object->getCollisionShape())->getNumChildShapes() == 0;
}

// Everything that can change at run time (groups, trigger flags, kinematic state, shapes) is decided
// here, once per pair and step.
bool KitObjectsMayTouch(const btCollisionObject* o0, const btCollisionObject* o1) {
    NxActor* a0 = KitActorOfObject(o0);
    NxActor* a1 = KitActorOfObject(o1);
    if (a0 == nullptr || a1 == nullptr) return true;
    // An empty compound has nothing to touch with, and it has to be caught here because
    // KitSingleShape gives null for it just as for a body with several shapes.
    if (KitEmptyBody(o0) || KitEmptyBody(o1)) return false;
    NxShape* s0 = KitSingleShape(o0);
    NxShape* s1 = KitSingleShape(o1);
    // A trigger is looked for only among objects that are a single shape. A body's own child never
    // makes the pair a trigger pair, even when it is the only one.
    bool trigger = (s0 != nullptr && o0->getUserIndex() == kKitObjectShape && s0->isTrigger()) ||
                   (s1 != nullptr && o1->getUserIndex() == kKitObjectShape && s1->isTrigger());
    // Two actors that cannot respond need no contacts, for example a kinematic one resting on a
    // static one. Triggers are exempt, so a kinematic actor can still set them off.
    if (!trigger && !KitSimulated(*a0) && !KitSimulated(*a1)) return false;
    // Groups can be decided here only when each side stands for one shape. Otherwise the pair goes
    // on, and KitChildPairFilter decides for each pair of children.
    if (s0 != nullptr && s1 != nullptr) return KitGroupsCollide(a0->getScene(), *s0, *s1);
    return true;
}

void KitNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btCollisionObject* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const btCollisionObject* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!KitObjectsMayTouch(o0, o1)) {
        // Dropping the algorithm drops its contact points, so a filtered pair reports nothing.
        if (pair.m_algorithm != nullptr) {
            // The algorithm was built in the dispatcher's memory, so it is destroyed by hand and
            // its storage given back. The pointer must then be cleared, because a null pointer is
            // what makes defaultNearCallback create a new one if the pair is allowed again.
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

NxKitSceneWorld::NxKitSceneWorld(NxScene& owner)
    : scene(&owner),
      configuration(),
      dispatcher(&configuration),
      broadphase(),
      solver(),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    // The cache keeps only the address of the filter, so the filter has to live as long as the
    // world.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&KitNearCallback);
    // The last argument selects the slot: true for before each substep, false for after it.
    world.setInternalTickCallback(&KitPreTick, this, true);
    world.setInternalTickCallback(&KitPostTick, this, false);
    // setInternalTickCallback replaces the user info each call; both callbacks find the world here.
    world.setWorldUserInfo(this);
    // These three hooks are global to Bullet and shared by all scenes. That works because the
    // callbacks find their scene through the shapes they are given and keep no state of their own.
    gCompoundChildShapePairCallback = &KitChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &KitChildPairFilter;
    gContactAddedCallback = &KitContactAdded;
}

NxKitSceneWorld::~NxKitSceneWorld() = default;

// --- Scene ---------------------------------------------------------------------------------------

NxScene::NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc)
    : m_SDK(&sdk),
      m_Gravity(desc.gravity),
      m_MaxTimestep(desc.maxTimestep),
      m_MaxIter(desc.maxIter),
      m_Method(desc.timeStepMethod) {
    // All bits set means that every group collides with every other until told otherwise. The
    // actor group pairs start at zero, so no contact is reported until flags are set for its
    // groups.
    for (uint32_t& row : m_GroupTable) row = 0xffffffffu;
    for (uint32_t& flags : m_ActorGroupPairs) flags = 0;
    // KitAllocate supplies raw memory, so the world is built in place; the destructor must mirror
    // this with an explicit destructor call and KitFree.
    m_World = new (KitAllocate(sizeof(NxKitSceneWorld))) NxKitSceneWorld(*this);
    m_World->world.setGravity(ToBt(m_Gravity));
    // Material 0: the default every shape without a material uses.
    NxMaterialDesc defaults;
    defaults.dynamicFriction = 0.5f;
    defaults.staticFriction = 0.5f;
    // This must be the first material created, because its index of 0 comes from the order of
    // creation.
    createMaterial(defaults);
}

// The order matters: releaseActor still works on the world's lists and detaches joints, so the
// world goes last. Each loop ends only because the release call removes its object from the list.
NxScene::~NxScene() {
    while (!m_Cloths.empty()) releaseCloth(*m_Cloths.back());
    while (!m_Joints.empty()) releaseJoint(*m_Joints.back());
    while (!m_Actors.empty()) releaseActor(*m_Actors.back());
    for (NxMaterial* material : m_Materials) delete material;
    m_World->~NxKitSceneWorld();
    KitFree(m_World);
}

void NxScene::setGravity(const NxVec3& gravity) {
    // A rejected value is reported and the old gravity stays in force, both here and in Bullet.
    if (!NxIsFinite(gravity)) return KitReport(NXE_INVALID_PARAMETER, "NxScene::setGravity: not finite", __LINE__);
    m_Gravity = gravity;
    m_World->world.setGravity(ToBt(gravity));
}

void NxScene::setTiming(float maxTimestep, uint32_t maxIter, NxTimeStepMethod method) {
    // runStep divides by the timestep and limits its substeps by maxIter, so neither may be zero.
    // On failure none of the three settings changes.
    if (!NxIsFinite(maxTimestep) || maxTimestep <= 0 || maxIter == 0)
        return KitReport(NXE_INVALID_PARAMETER, "NxScene::setTiming: invalid timing", __LINE__);
    m_MaxTimestep = maxTimestep;
    m_MaxIter = maxIter;
    m_Method = method;
}

// Each group has a row of 32 bits, and both directions are written to keep the table symmetric.
// For groups 2 and 5, row 2 gets bit 5 (0x20) and row 5 gets bit 2 (0x4).
void NxScene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable) {
    if (group1 >= 32 || group2 >= 32) return KitReport(NXE_INVALID_PARAMETER, "group beyond 31", __LINE__);
    uint32_t bit1 = 1u << group1, bit2 = 1u << group2;
    if (enable) {
        m_GroupTable[group1] |= bit2;
        m_GroupTable[group2] |= bit1;
    } else {
        m_GroupTable[group1] &= ~bit2;
        m_GroupTable[group2] &= ~bit1;
    }
    // Pairs already found drop their algorithms (and compound children their cached ones); the next
    // step builds them again under the new table.
    btOverlappingPairCache* cache = m_World->world.getPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // Needed because Bullet caches algorithms for compound children, and those would go on using
    // the old answer of KitChildPairFilter. Only the cached algorithms go; the pairs themselves
    // stay in the list.
    for (int i = 0; i < pairs.size(); ++i) cache->cleanOverlappingPair(pairs[i], &m_World->dispatcher);
}

bool NxScene::getGroupCollisionFlag(uint16_t group1, uint16_t group2) const {
    // A group beyond the table collides with nothing, and this also keeps the shift below 32.
    if (group1 >= 32 || group2 >= 32) return false;
    return (m_GroupTable[group1] & (1u << group2)) != 0;
}

// There are three actor groups in a flat 3 by 3 table, written both ways: groups 1 and 2 fill
// entries 5 and 7. Unlike setGroupCollisionFlag, a group out of range is ignored without a report.
void NxScene::setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) {
    if (group1 >= 3 || group2 >= 3) return;
    m_ActorGroupPairs[group1 * 3 + group2] = flags;
    m_ActorGroupPairs[group2 * 3 + group1] = flags;
}

uint32_t NxScene::getActorGroupPairFlags(uint16_t group1, uint16_t group2) const {
    if (group1 >= 3 || group2 >= 3) return 0;
    return m_ActorGroupPairs[group1 * 3 + group2];
}

uint32_t NxScene::getNbStaticShapes() const {
    uint32_t count = 0;
    for (NxActor* actor : m_Actors)
        if (!actor->isDynamic()) count += actor->getNbShapes();
    return count;
}

uint32_t NxScene::getNbDynamicShapes() const {
    uint32_t count = 0;
    for (NxActor* actor : m_Actors)
        if (actor->isDynamic()) count += actor->getNbShapes();
    return count;
}

NxActor* NxScene::createActor(const NxActorDesc& desc) {
    // Checked before anything is allocated, so a refused description leaves the scene unchanged.
    if (!desc.isValid()) {
        KitReport(NXE_INVALID_PARAMETER, "NxScene::createActor: invalid actor description", __LINE__);
        return nullptr;
    }
    NxActor* actor = new NxActor(*this, desc);
    m_Actors.push_back(actor);
    // The shapes come before the mass, because updateMassFromShapes needs them in place.
    for (const NxShapeDesc* shape : desc.shapes) actor->createShape(*shape);
    if (actor->isDynamic()) {
        m_World->dynamicActors.push_back(actor);
        // Without a mass of its own the body takes it from its shapes and their densities.
        if (desc.body->mass <= 0) actor->updateMassFromShapes(desc.density, 0);
        // A counter of zero or less creates the body asleep. This comes last, after the shapes and
        // mass are set.
        if (desc.body->wakeUpCounter <= 0) actor->putToSleep();
    }
    return actor;
}

// Only the address is compared at first, so an actor that is not in this scene's list is left
// alone. The actor is deleted last, since joints and remembered pairs are cleaned up through it.
void NxScene::releaseActor(NxActor& actor) {
    auto it = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    if (it == m_Actors.end()) return;
    m_Actors.erase(it);
    KitDetachJointsOf(*this, actor);
    // Static actors are not in this list, so finding nothing is normal.
    auto dyn = std::find(m_World->dynamicActors.begin(), m_World->dynamicActors.end(), &actor);
    if (dyn != m_World->dynamicActors.end()) m_World->dynamicActors.erase(dyn);
    // Pairs with this actor end without a report.
    for (auto pair = m_World->touching.begin(); pair != m_World->touching.end();)
        pair = (pair->second.actors[0] == &actor || pair->second.actors[1] == &actor) ? m_World->touching.erase(pair)
                                                                                      : std::next(pair);
    // Trigger pairs hold bare shape pointers that the next deliverReports would follow when
    // reporting a leave. Any pair with a shape of this actor on either side must go while those
    // shapes still exist.
    for (auto pair = m_World->triggers.begin(); pair != m_World->triggers.end();)
        pair = (&pair->second.trigger->getActor() == &actor || &pair->second.other->getActor() == &actor)
                   ? m_World->triggers.erase(pair)
                   : std::next(pair);
    delete &actor;
}

// --- The step ----------------------------------------------------------------------------------

void NxScene::simulate(float elapsedTime) {
    if (!NxIsFinite(elapsedTime) || elapsedTime < 0)
        return KitReport(NXE_INVALID_PARAMETER, "NxScene::simulate: invalid time", __LINE__);
    m_PendingTime = elapsedTime;
    m_Pending = true;
}

bool NxScene::fetchResults(NxSimulationStatus, bool) {
    // Each call to simulate pays for one step, so calling this again without a new simulate does
    // nothing and returns false.
    if (!m_Pending) return false;
    // Cleared before any report goes out, so a callback that calls fetchResults gets false and
    // does not start a second step.
    m_Pending = false;
    btContactSolverInfo& info = m_World->world.getSolverInfo();
    // Bullet wants a positive speed, while the SDK parameter may be negative. It is read again on
    // every step, so a changed parameter takes effect at the next one.
    info.m_restitutionVelocityThreshold = std::fabs(m_SDK->getParameter(NX_BOUNCE_THRESHOLD));
    // A step of zero time still finds contacts and delivers reports, without moving any body.
    if (m_PendingTime <= 0)
        detectOnly();
    else
        runStep(m_PendingTime);
    ++m_StepCount;
    deliverReports();
    KitDeliverJointBreaks(*this, m_Notify);
    return true;
}

void KitOptimizeBroadphase(NxKitSceneWorld& world) {
    const uint32_t objects = uint32_t(world.world.getNumCollisionObjects());
    // Rebuilding the tree costs time, so it waits for at least 64 changes and for an eighth of all
    // objects. With 200 objects 64 changes suffice; with 1000 it takes 125, as 124 * 8 = 992 is
    // still below 1000.
    if (world.treeChanges < 64 || world.treeChanges * 8 < objects) return;
    world.broadphase.optimize();
    world.treeChanges = 0;
}

void NxScene::runStep(float dt) {
    KitSettleBodies(*m_World);
    KitOptimizeBroadphase(*m_World);
    btDiscreteDynamicsWorld& world = m_World->world;
    if (m_Method == NX_TIMESTEP_FIXED) {
        // Bullet cuts the time into whole timesteps and carries the rest over: 0.05 with a
        // timestep of 0.02 runs two and keeps 0.01. Steps beyond maxIter are dropped. A short time
        // may run no step at all, and the contacts of the earlier step then remain.
        world.stepSimulation(dt, int(m_MaxIter), m_MaxTimestep);
    } else {
        // The variable method uses up all the time in equal parts: 0.05 with a limit of 0.02 gives
        // 3 substeps of about 0.0167. If maxIter is 2 the count is cut to 2 and each becomes
        // 0.025, longer than the limit.
        int count = int(std::ceil(dt / m_MaxTimestep));
        count = std::max(1, std::min(count, int(m_MaxIter)));
        float sub = dt / float(count);
        // Zero for the maximum number of substeps tells Bullet to advance by exactly sub in one
        // step, with no interpolation and no time carried over.
        for (int i = 0; i < count; ++i) world.stepSimulation(sub, 0);
    }
    // Cloths move once with the whole time, after the bodies have reached their new places.
    KitStepCloths(*this, dt);
}

void NxScene::detectOnly() {
    // Bodies keep their poses; pairs and contact points are brought up to date.
    KitSettleBodies(*m_World);
    KitOptimizeBroadphase(*m_World);
    KitPreStep(*m_World, 0);
    // Refreshes the bounds, the pairs and the manifolds that deliverReports reads. No tick
    // callback runs here, which is why KitPreStep is called directly with a time of zero.
    m_World->world.performDiscreteCollisionDetection();
}

// Two passes: the manifolds are first gathered into maps of current pairs, then those are compared
// with the pairs of the last step to tell new, lasting and ended ones apart. Sorted maps make the
// order of reports follow the serials and not Bullet's manifold order.
void NxScene::deliverReports() {
    NxKitSceneWorld& w = *m_World;
    float skin = std::max(0.0f, m_SDK->getParameter(NX_SKIN_WIDTH));
    // Impulses are divided by this to give forces: 2 over a step of 0.02 is 100. The fallback of 1
    // avoids a division by zero when no time has passed.
    float dt = w.currentStep > 0 ? w.currentStep : 1.0f;
    std::map<KitPairKey, KitTriggerPair> triggers;
    std::map<KitPairKey, NxContactPair> contacts;
    bool wantContacts = m_ContactReport != nullptr;
    bool wantTriggers = m_TriggerReport != nullptr;
    if (wantContacts || wantTriggers) {
        int manifoldCount = w.dispatcher.getNumManifolds();
        for (int m = 0; m < manifoldCount; ++m) {
            btPersistentManifold* manifold = w.dispatcher.getManifoldByIndexInternal(m);
            int points = manifold->getNumContacts();
            // A manifold exists as soon as the boxes overlap, so one without points only means
            // that the objects are near each other.
            if (points == 0) continue;
            const btCollisionObject* o0 = manifold->getBody0();
            const btCollisionObject* o1 = manifold->getBody1();
            NxActor* a0 = KitActorOfObject(o0);
            NxActor* a1 = KitActorOfObject(o1);
            if (a0 == nullptr || a1 == nullptr) continue;
            // Set only for an object that is a single shape. The shapes of a body stay open here,
            // because different points may belong to different children.
            NxShape* single0 =
                o0->getUserIndex() == kKitObjectShape ? static_cast<NxShape*>(o0->getUserPointer()) : nullptr;
            NxShape* single1 =
                o1->getUserIndex() == kKitObjectShape ? static_cast<NxShape*>(o1->getUserPointer()) : nullptr;
            bool trigger0 = single0 != nullptr && single0->isTrigger();
            bool trigger1 = single1 != nullptr && single1->isTrigger();
            if (trigger0 || trigger1) {
                // The pair never becomes a contact pair, whether or not anyone wants trigger
                // reports.
                if (!wantTriggers) continue;
                for (int p = 0; p < points; ++p) {
                    const btManifoldPoint& point = manifold->getContactPoint(p);
                    if (point.getDistance() > skin) continue;
                    NxShape* s0 = single0 != nullptr ? single0 : KitShapeOfObject(o0, point.m_index0);
                    NxShape* s1 = single1 != nullptr ? single1 : KitShapeOfObject(o1, point.m_index1);
                    if (s0 == nullptr || s1 == nullptr) continue;
                    NxShape* trigger = trigger0 ? s0 : s1;
                    NxShape* other = trigger0 ? s1 : s0;
                    // The trigger's serial comes first in the key. Several points of the same two
                    // shapes write the same entry, so one pair gives one report however many
                    // points it has.
                    triggers[KitPairKey(trigger->binding().serial, other->binding().serial)] = {trigger, other};
                    // When both are triggers, each one sees the other, so the pair is entered a
                    // second time with the roles exchanged.
                    if (trigger0 && trigger1)
                        triggers[KitPairKey(s1->binding().serial, s0->binding().serial)] = {s1, s0};
                }
                continue;
            }
            if (!wantContacts) continue;
            // Bullet may list the two bodies in either order, so actors are sorted by serial to
            // give the same key every step. Serials 7 and 3 give the key (3, 7) with swap set, and
            // shapes and normal are then exchanged to match.
            bool swap = a0->binding().serial > a1->binding().serial;
            NxActor* first = swap ? a1 : a0;
            NxActor* second = swap ? a0 : a1;
            KitPairKey key(first->binding().serial, second->binding().serial);
            // A pair without flags is skipped unless it was already touching. Keeping a known pair
            // means that clearing its flags and setting them again during contact does not look
            // like a new touch.
            if (getActorGroupPairFlags(first->getGroup(), second->getGroup()) == 0 && w.touching.count(key) == 0)
                continue;
            NxContactPair* pair = nullptr;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() > skin) continue;
                // The entry is made only at the first point within the skin. Creating it earlier
                // would make a pair with only distant points count as touching.
                if (pair == nullptr) {
                    pair = &contacts[key];
                    // Two actors can meet in several manifolds, which all add to one pair. Every
                    // existing entry already has a point, so an empty list means it is new, and
                    // the sums must not be reset after that.
                    if (pair->points.empty()) {
                        pair->actors[0] = first;
                        pair->actors[1] = second;
                        pair->shapes[0] = pair->shapes[1] = nullptr;
                        pair->sumNormalForce = pair->sumFrictionForce = NxVec3{0, 0, 0};
                    }
                }
                NxShape* s0 = KitShapeOfObject(o0, point.m_index0);
                NxShape* s1 = KitShapeOfObject(o1, point.m_index1);
                NxContactPair::Point out;
                out.shapes[0] = swap ? s1 : s0;
                out.shapes[1] = swap ? s0 : s1;
                // Bullet's normal points from body 1 to body 0; ours from actor 1 to actor 0.
                btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
                out.point = ToNx(point.getPositionWorldOnB());
                out.normal = ToNx(normal);
                out.separation = point.getDistance();
                // The pair as a whole is named after the shapes of its first point; the points
                // themselves carry their own shapes.
                if (pair->shapes[0] == nullptr) {
                    pair->shapes[0] = out.shapes[0];
                    pair->shapes[1] = out.shapes[1];
                }
                btVector3 normalForce = normal * (point.getAppliedImpulse() / dt);
                btVector3 frictionForce = (point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                           point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) /
                                          dt;
                pair->sumNormalForce = ToNx(ToBt(pair->sumNormalForce) + normalForce);
                pair->sumFrictionForce = ToNx(ToBt(pair->sumFrictionForce) + frictionForce);
                pair->points.push_back(out);
            }
        }
    }

    // Triggers: enter, stay, then leave.
    std::map<KitPairKey, KitTriggerPair> previousTriggers;
    // The old pairs are taken out and the new ones stored before any callback runs. The local maps
    // keep driving the loops below, so a callback that changes w.triggers does not disturb them.
    previousTriggers.swap(w.triggers);
    w.triggers = triggers;
    std::map<KitPairKey, KitTouchingPair> previousTouching;
    previousTouching.swap(w.touching);
    // Without a contact report contacts is empty, so this forgets every pair. When a report is set
    // later, pairs already in contact are announced as starting to touch.
    for (auto& entry : contacts) w.touching[entry.first] = {{entry.second.actors[0], entry.second.actors[1]}};

    if (wantTriggers) {
        for (auto& entry : triggers) {
            bool stay = previousTriggers.count(entry.first) != 0;
            NxShape& trigger = *entry.second.trigger;
            uint32_t wanted = stay ? NX_TRIGGER_ON_STAY : NX_TRIGGER_ON_ENTER;
            // The flags are those of the trigger shape; the other shape's flags play no part. A
            // pair that is not wanted is still remembered, so the next step counts as a stay.
            if (trigger.getFlag(wanted))
                m_TriggerReport->onTrigger(trigger, *entry.second.other,
                                           stay ? NX_TRIGGER_STATUS_STAY : NX_TRIGGER_STATUS_ENTER);
        }
        for (auto& entry : previousTriggers) {
            // Whatever was there last step and is missing now has left, including pairs that a
            // changed group flag has filtered out.
            if (triggers.count(entry.first) != 0) continue;
            if (entry.second.trigger->getFlag(NX_TRIGGER_ON_LEAVE))
                m_TriggerReport->onTrigger(*entry.second.trigger, *entry.second.other, NX_TRIGGER_STATUS_LEAVE);
        }
    }
    if (wantContacts) {
        for (auto& entry : contacts) {
            NxContactPair& pair = entry.second;
            uint32_t flags = getActorGroupPairFlags(pair.actors[0]->getGroup(), pair.actors[1]->getGroup());
            // Every pair in touch gets the touch event, a new one also the start event, and the
            // mask keeps what was asked for. With only the start flag set, a pair is thus reported
            // in its first step and not again while it lasts.
            uint32_t events = NX_NOTIFY_ON_TOUCH;
            if (previousTouching.count(entry.first) == 0) events |= NX_NOTIFY_ON_START_TOUCH;
            events &= flags;
            if (events != 0) m_ContactReport->onContactNotify(pair, events);
        }
        for (auto& entry : previousTouching) {
            if (contacts.count(entry.first) != 0) continue;
            NxActor* a0 = entry.second.actors[0];
            NxActor* a1 = entry.second.actors[1];
            // The groups are looked up now and not when the touch began, so a change of group or
            // flags since then decides whether the end is reported.
            if ((getActorGroupPairFlags(a0->getGroup(), a1->getGroup()) & NX_NOTIFY_ON_END_TOUCH) == 0) continue;
            NxContactPair pair;
            pair.actors[0] = a0;
            pair.actors[1] = a1;
            pair.shapes[0] = pair.shapes[1] = nullptr;
            // An ended pair has no contact left to describe: a receiver gets null shapes, zero
            // forces and no points, and must not follow the shape pointers.
            pair.sumNormalForce = pair.sumFrictionForce = NxVec3{0, 0, 0};
            m_ContactReport->onContactNotify(pair, NX_NOTIFY_ON_END_TOUCH);
        }
    }
}

// --- Queries -----------------------------------------------------------------------------------

NxShape* NxScene::raycastClosestShape(const NxRay& ray, NxShapesType type, NxRaycastHit& hit, uint32_t groups,
                                      float maxDist) const {
    // Cleared first, so after a miss or a refused ray the caller finds defaults and nothing left
    // over from an earlier query.
    hit = NxRaycastHit();
    // Written as !(maxDist >= 0) so that NaN is refused along with negative distances.
    if (!NxIsFinite(ray.orig) || !NxIsFinite(ray.dir) || !(maxDist >= 0)) return nullptr;
    KitRayCallback callback(type, groups, false, nullptr);
    callback.length = std::min(maxDist, kKitRayLimit);
    callback.from = ToBt(ray.orig);
    callback.to = callback.from + ToBt(ray.dir) * callback.length;
    m_World->world.rayTest(callback.from, callback.to, callback);
    // Counts only hits that passed the filters, so a ray that met nothing but rejected shapes is a
    // miss.
    if (callback.hitCount == 0) return nullptr;
    hit = callback.closest;
    return hit.shape;
}

// Runs the full search for the nearest hit and does not stop at the first one, so it costs as much
// as raycastClosestShape.
bool NxScene::raycastAnyShape(const NxRay& ray, NxShapesType type, uint32_t groups, float maxDist) const {
    NxRaycastHit hit;
    return raycastClosestShape(ray, type, hit, groups, maxDist) != nullptr;
}

uint32_t NxScene::raycastAllShapes(const NxRay& ray, NxUserRaycastReport& report, NxShapesType type, uint32_t groups,
                                   float maxDist) const {
    if (!NxIsFinite(ray.orig) || !NxIsFinite(ray.dir) || !(maxDist >= 0)) return 0;
    KitRayCallback callback(type, groups, true, &report);
    callback.length = std::min(maxDist, kKitRayLimit);
    callback.from = ToBt(ray.orig);
    callback.to = callback.from + ToBt(ray.dir) * callback.length;
    m_World->world.rayTest(callback.from, callback.to, callback);
    uint32_t delivered = 0;
    // The report is called after rayTest has finished, not from inside it. A hit at which onHit
    // returns false still counts: with 5 hits and a stop at the second, the result is 2.
    for (const NxRaycastHit& hit : callback.hits) {
        ++delivered;
        if (!report.onHit(hit)) break;
    }
    return delivered;
}

uint32_t NxScene::overlapSphereShapes(const NxSphere& sphere, NxShapesType type, uint32_t maxShapes, NxShape** shapes,
                                      NxUserEntityReport* report, uint32_t groups, bool accurateCollision) const {
    if (!NxIsFinite(sphere.center) || !NxIsFinite(sphere.radius) || sphere.radius < 0) return 0;
    // The quick form tests the box around the sphere. With radius 1 at the origin, a small shape
    // at (0.9, 0.9, 0.9) is reported although it is about 1.56 away.
    if (!accurateCollision) {
        std::vector<NxShape*> found;
        KitBoundsCandidates(*m_World, ToBt(sphere.center) - btVector3(sphere.radius, sphere.radius, sphere.radius),
                            ToBt(sphere.center) + btVector3(sphere.radius, sphere.radius, sphere.radius), type, groups,
                            found);
        return KitDeliverShapes(found, maxShapes, shapes, report);
    }
    // A radius of zero is allowed as a point query; the small minimum keeps Bullet's sphere from
    // having no size.
    btSphereShape geometry(std::max(sphere.radius, 1e-6f));
    KitContactCollector collector(type, groups, nullptr);
    KitCheckContacts(*m_World, geometry, btTransform(btQuaternion::getIdentity(), ToBt(sphere.center)), collector);
    return KitDeliverShapes(collector.found, maxShapes, shapes, report);
}

uint32_t NxScene::overlapAABBShapes(const NxBounds3& bounds, NxShapesType type, uint32_t maxShapes, NxShape** shapes,
                                    NxUserEntityReport* report, uint32_t groups) const {
    if (!NxIsFinite(bounds.min) || !NxIsFinite(bounds.max)) return 0;
    std::vector<NxShape*> found;
    // This goes through all shapes of the scene and asks each for its bounds instead of using the
    // broadphase, so the cost grows with the scene and not with the size of the box.
    for (NxActor* actor : m_Actors) {
        for (NxShape* shape : actor->getShapes()) {
            if (!KitQueryAccepts(shape, type, groups, false)) continue;
            NxBounds3 b;
            shape->getWorldBounds(b);
            if (b.min.x > bounds.max.x || b.max.x < bounds.min.x || b.min.y > bounds.max.y || b.max.y < bounds.min.y ||
                b.min.z > bounds.max.z || b.max.z < bounds.min.z)
                continue;
            found.push_back(shape);
        }
    }
    return KitDeliverShapes(found, maxShapes, shapes, report);
}

bool NxScene::checkOverlapSphere(const NxSphere& sphere, NxShapesType type, uint32_t groups) const {
    // With no array and no report the result is the full count of shapes found, so a maximum of 0
    // does not hide any.
    return overlapSphereShapes(sphere, type, 0, nullptr, nullptr, groups) > 0;
}

bool NxScene::checkOverlapCapsule(const NxCapsule& capsule, NxShapesType type, uint32_t groups) const {
    if (!NxIsFinite(capsule.p0) || !NxIsFinite(capsule.p1) || !NxIsFinite(capsule.radius) || capsule.radius < 0)
        return false;
    btVector3 p0 = ToBt(capsule.p0), p1 = ToBt(capsule.p1);
    btVector3 axis = p1 - p0;
    float height = float(axis.length());
    btQuaternion rotation = btQuaternion::getIdentity();
    // Bullet's capsule stands along Y, so Y is turned onto the axis. When the two ends coincide
    // there is no direction to divide out, and the capsule is simply a sphere that needs no
    // turning.
    if (height > 1e-6f) rotation = shortestArcQuat(btVector3(0, 1, 0), axis / height);
    // Bullet's height is the distance between the centres of the two caps, without the radius,
    // which is just p0 to p1. Ends at z = 0 and z = 2 give a height of 2, centred at z = 1.
    btCapsuleShape geometry(std::max(capsule.radius, 1e-6f), height);
    KitContactCollector collector(type, groups, nullptr);
    KitCheckContacts(*m_World, geometry, btTransform(rotation, (p0 + p1) * 0.5f), collector);
    return !collector.found.empty();
}

uint32_t NxScene::linearCapsuleSweep(const NxCapsule& capsule, const NxVec3& motion, uint32_t flags, void* userData,
                                     uint32_t maxHits, NxSweepQueryHit* hits, void*, uint32_t groups) const {
    // At most one hit is ever written, the nearest, so maxHits matters only in that it must not be
    // zero.
    if (!NxIsFinite(capsule.p0) || !NxIsFinite(capsule.p1) || !NxIsFinite(capsule.radius) || capsule.radius < 0 ||
        !NxIsFinite(motion) || maxHits == 0 || hits == nullptr)
        return 0;
    btVector3 p0 = ToBt(capsule.p0), p1 = ToBt(capsule.p1);
    btVector3 axis = p1 - p0;
    float height = float(axis.length());
    btQuaternion rotation = btQuaternion::getIdentity();
    if (height > 1e-6f) rotation = shortestArcQuat(btVector3(0, 1, 0), axis / height);
    btCapsuleShape geometry(std::max(capsule.radius, 1e-6f), height);
    btVector3 centre = (p0 + p1) * 0.5f;
    btVector3 move = ToBt(motion);
    // Motion shorter than 1e-10 is treated as standing still and gives no hit, even if the capsule
    // already overlaps something.
    if (move.length2() < 1e-20f) return 0;
    // The sweep flags become the shape type mask used by the shared filter. With neither flag set
    // the mask is 0, nothing could match, and the sweep is skipped.
    NxShapesType type = NxShapesType(((flags & NX_SF_STATICS) != 0 ? NX_STATIC_SHAPES : 0) |
                                     ((flags & NX_SF_DYNAMICS) != 0 ? NX_DYNAMIC_SHAPES : 0));
    if (type == 0) return 0;
    KitSweepCallback callback(type, groups);
    // Start and end share the same rotation, so the capsule only slides. The last argument allows
    // no penetration before a hit is counted.
    m_World->world.convexSweepTest(&geometry, btTransform(rotation, centre), btTransform(rotation, centre + move),
                                   callback, 0);
    if (callback.shape == nullptr) return 0;
    NxSweepQueryHit& hit = hits[0];
    hit = NxSweepQueryHit();
    // A fraction of the motion and not a distance: 0.3 of a motion of length 10 means that the
    // capsule travels 3 before it touches.
    hit.t = float(callback.fraction);
    hit.hitShape = callback.shape;
    hit.userData = userData;
    hit.point = ToNx(callback.point);
    hit.normal = ToNx(callback.normal);
    return 1;
}
