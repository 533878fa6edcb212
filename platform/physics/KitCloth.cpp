// Cloth: cooked cloth meshes and cloth simulated as Bullet soft bodies (see README.md).
//
// A cooked cloth mesh is the kit's cooked form of kind 3 followed by one uint32 of mesh flags.
// Each cloth is a btSoftBody of its own, stepped by the scene after the rigid bodies: nodes from the
// cooked mesh, links for stretching and bending, Bullet's position solver over links and contacts,
// and its signed-distance collisions with the scene's convex shapes. Attached particles are nodes of
// mass 0 moved with what holds them. Tearing, the skinned max-distance limit, sleep and the mesh-data
// write are the kit's own.

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletSoftBody/btSoftBody.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/physics/KitInternal.h"

struct NxKitClothMeshData {
    std::vector<float> points;
    std::vector<uint32_t> triangles;
};

struct NxKitClothState {
    struct Edge {
        uint32_t a, b;
        float rest;
        bool bending;
    };
    struct Attachment {
        const NxShape* shape;  // null: a world position
        uint32_t particle;
        btVector3 local;  // in the shape's frame, or the world position
        uint32_t flags;
        // A two-way hold on a dynamic body: a Bullet anchor at this point of the body's frame, the
        // particle keeping its mass so that each pulls the other.
        btRigidBody* anchorBody;
        btVector3 anchorLocal;
    };
    ~NxKitClothState() {
        delete body;
        delete proxy;
        if (info != nullptr) {
            info->~btSoftBodyWorldInfo();
            KitFree(info);
        }
    }
    // Bullet's side: the soft body, its world information (gravity, the signed-distance cache of the
    // shapes it meets) and a static stand-in for the shapes it meets one way.
    btSoftBodyWorldInfo* info = nullptr;
    btSoftBody* body = nullptr;
    btCollisionObject* proxy = nullptr;
    btSoftBody::Material* stretching = nullptr;
    btSoftBody::Material* bending = nullptr;
    bool builtWithBending = false;
    // The shapes' geometry as last cached in the distance field, to drop a cache that went stale.
    std::map<const btCollisionShape*, std::array<float, 8>> cachedShapes;

    std::vector<btVector3> restPositions, normals;
    std::vector<float> masses;  // each particle's own mass, kept while it is attached
    std::vector<uint32_t> parents;
    std::vector<uint32_t> triangles;
    std::vector<Edge> edges;
    std::vector<Attachment> attachments;
    std::vector<btVector3> constrainPositions, constrainNormals;
    std::vector<NxClothConstrainCoefficients> coefficients;
};

namespace {

constexpr uint32_t kKitClothMaxVertices = 0x10000u;  // 16-bit indices
constexpr float kKitClothDefaultSleepVelocity = 0.15f;
// Bullet's distance field turns a particle's place in a shape's frame into 32-bit voxel indices (voxels
// of at least 0.025): farther than this from a shape, a particle would overflow them.
constexpr float kKitClothContactReach = 1e7f;

// Empties a Bullet array, keeping its storage for the next step. resize(0) would copy-construct its unused
// fill value, left uninitialised by Bullet's constructors.
template <class T>
void EmptyBulletArray(btAlignedObjectArray<T>& array) {
    while (array.size() != 0) array.pop_back();
}

// The particles' bounds; false when a particle's place is not finite.
bool KitClothNodeBounds(const btSoftBody& body, btVector3& low, btVector3& high) {
    if (body.m_nodes.size() == 0) return false;
    low = high = body.m_nodes[0].m_x;
    for (int i = 1; i < body.m_nodes.size(); ++i) low.setMin(body.m_nodes[i].m_x), high.setMax(body.m_nodes[i].m_x);
    return std::isfinite(low.x()) && std::isfinite(low.y()) && std::isfinite(low.z()) && std::isfinite(high.x()) &&
           std::isfinite(high.y()) && std::isfinite(high.z());
}

// True when every particle inside the bounds lies within the contact reach of the point.
bool KitClothWithinReach(const btVector3& low, const btVector3& high, const btVector3& origin) {
    btVector3 farthest = (low - origin).absolute();
    farthest.setMax((high - origin).absolute());
    return farthest.length() <= kKitClothContactReach;
}

btVector3 KitClothReadVector(const void* buffer, uint32_t stride, uint32_t index) {
    const float* p = reinterpret_cast<const float*>(static_cast<const uint8_t*>(buffer) + size_t(index) * stride);
    return btVector3(p[0], p[1], p[2]);
}

bool KitClothInRange(float value, float low, bool lowOpen, float high) {
    if (!std::isfinite(value)) return false;
    if (lowOpen ? !(value > low) : !(value >= low)) return false;
    return value <= high;
}

// Rebuilds the stretching edges (one per triangle edge) and the bending edges (between the far
// corners of two triangles sharing an edge), with rest lengths from the rest positions.
void KitClothBuildEdges(NxKitClothState& s) {
    std::map<std::pair<uint32_t, uint32_t>, std::pair<uint32_t, uint32_t>> owners;  // edge -> far corners
    s.edges.clear();
    const uint32_t none = 0xffffffffu;
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            uint32_t a = s.triangles[t + size_t(e)], b = s.triangles[t + size_t((e + 1) % 3)];
            const uint32_t far = s.triangles[t + size_t((e + 2) % 3)];
            if (a > b) std::swap(a, b);
            auto found = owners.find({a, b});
            if (found == owners.end())
                owners.emplace(std::make_pair(a, b), std::make_pair(far, none));
            else if (found->second.second == none)
                found->second.second = far;
        }
    }
    for (const auto& entry : owners) {
        const uint32_t a = entry.first.first, b = entry.first.second;
        s.edges.push_back({a, b, s.restPositions[a].distance(s.restPositions[b]), false});
        const uint32_t c = entry.second.first, d = entry.second.second;
        if (d != none && c != d) s.edges.push_back({c, d, s.restPositions[c].distance(s.restPositions[d]), true});
    }
}

// Each particle carries a third of the rest area of its triangles times the density.
void KitClothMasses(NxKitClothState& s, float density) {
    const size_t count = s.restPositions.size();
    std::vector<float> area(count, 0.0f);
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        const btVector3& a = s.restPositions[s.triangles[t]];
        const float third =
            0.5f * (s.restPositions[s.triangles[t + 1]] - a).cross(s.restPositions[s.triangles[t + 2]] - a).length() /
            3.0f;
        for (size_t c = 0; c < 3; ++c) area[s.triangles[t + c]] += third;
    }
    s.masses.resize(count);
    // A particle without area (a degenerate mesh) still needs a mass for the solver.
    for (size_t i = 0; i < count; ++i) s.masses[i] = density * std::max(area[i], 1e-6f);
}

// Makes the soft body anew from the state's rest shape (link rest lengths) with the given positions,
// velocities and inverse masses; the old body goes.
void KitClothBuildBody(NxKitClothState& s, bool withBending, const std::vector<btVector3>& x,
                       const std::vector<btVector3>& v, const std::vector<float>& inverseMass) {
    const int count = int(s.restPositions.size());
    std::vector<btScalar> masses(s.masses.begin(), s.masses.end());
    btSoftBody* body = new btSoftBody(s.info, count, s.restPositions.data(), masses.data());
    // Bullet's position solver, stretching and bending links first, then contacts, each iteration.
    body->m_cfg.m_vsequence.clear();
    body->m_cfg.m_dsequence.clear();
    body->m_cfg.m_psequence.clear();
    body->m_cfg.m_psequence.push_back(btSoftBody::ePSolver::Linear);
    body->m_cfg.m_psequence.push_back(btSoftBody::ePSolver::Anchors);
    body->m_cfg.m_psequence.push_back(btSoftBody::ePSolver::RContacts);
    body->m_cfg.viterations = 0;
    body->m_cfg.diterations = 0;
    body->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
    body->m_cfg.kKHR = 1.0f;  // static shapes push a particle fully out within one iteration
    body->m_cfg.kCHR = 1.0f;
    body->m_cfg.kAHR = 1.0f;  // anchors hold their particle, pulling the body as much
    s.stretching = body->m_materials[0];
    s.bending = body->appendMaterial();
    KitClothBuildEdges(s);
    for (const NxKitClothState::Edge& e : s.edges) {
        if (e.bending && !withBending) continue;
        body->appendLink(int(e.a), int(e.b), e.bending ? s.bending : s.stretching);
        btSoftBody::Link& link = body->m_links[body->m_links.size() - 1];
        link.m_rl = e.rest;
        link.m_c1 = e.rest * e.rest;
    }
    for (int i = 0; i < count; ++i) {
        btSoftBody::Node& n = body->m_nodes[i];
        n.m_x = n.m_q = x[size_t(i)];
        n.m_v = v[size_t(i)];
        n.m_im = inverseMass[size_t(i)];
    }
    // Rest lengths stay those of the rest shape (Bullet would measure them from the current one).
    body->updateLinkConstants();
    body->m_bUpdateRtCst = false;
    delete s.body;
    s.body = body;
    s.builtWithBending = withBending;
}

void KitClothCurrent(const btSoftBody& body, std::vector<btVector3>& x, std::vector<btVector3>& v,
                     std::vector<float>& inverseMass) {
    const int count = body.m_nodes.size();
    x.resize(size_t(count)), v.resize(size_t(count)), inverseMass.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        x[size_t(i)] = body.m_nodes[i].m_x;
        v[size_t(i)] = body.m_nodes[i].m_v;
        inverseMass[size_t(i)] = body.m_nodes[i].m_im;
    }
}

void KitClothSetMass(NxKitClothState& s, uint32_t particle, bool held) {
    s.body->m_nodes[int(particle)].m_im = held ? 0.0f : 1.0f / s.masses[particle];
    if (held) s.body->m_nodes[int(particle)].m_v.setZero();
    s.body->updateLinkConstants();
}

// Whether a particle lies inside a box, sphere or capsule grown by the thickness (attachments).
bool KitClothInside(const NxShape& shape, const btTransform& pose, float thickness, const btVector3& point) {
    const btVector3 local = pose.invXform(point);
    switch (shape.getType()) {
        case NX_SHAPE_SPHERE:
            return local.length() < static_cast<const NxSphereShape&>(shape).getRadius() + thickness;
        case NX_SHAPE_CAPSULE: {
            const NxCapsuleShape& capsule = static_cast<const NxCapsuleShape&>(shape);
            const float half = 0.5f * capsule.getHeight();
            const btVector3 axisPoint(0, std::max(-half, std::min(half, local.y())), 0);
            return (local - axisPoint).length() < capsule.getRadius() + thickness;
        }
        case NX_SHAPE_BOX: {
            const NxVec3 h = static_cast<const NxBoxShape&>(shape).getDimensions();
            return std::fabs(local.x()) < h.x + thickness && std::fabs(local.y()) < h.y + thickness &&
                   std::fabs(local.z()) < h.z + thickness;
        }
        default:
            return false;
    }
}

// Cloth meets solid convex shapes (boxes, spheres, capsules, convex meshes) of colliding groups.
bool KitClothCollides(const NxShape& shape, const NxScene& scene, uint16_t group) {
    if (shape.isTrigger() || shape.getFlag(NX_SF_DISABLE_COLLISION)) return false;
    const btCollisionShape* geometry = shape.binding().geometry;
    if (geometry == nullptr || !geometry->isConvex()) return false;
    return scene.getGroupCollisionFlag(shape.getGroup(), group);
}

// What the distance field caches of a shape depends on: its kind, local bounds and margin.
std::array<float, 8> KitClothShapeKey(const btCollisionShape& geometry) {
    btVector3 low, high;
    btTransform identity;
    identity.setIdentity();
    geometry.getAabb(identity, low, high);
    return {
        float(geometry.getShapeType()), low.x(), low.y(), low.z(), high.x(), high.y(), high.z(), geometry.getMargin()};
}

}  // namespace

// --- Cooking and meshes ----------------------------------------------------------------------------

bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream) {
    if (desc.numVertices == 0 || desc.numTriangles == 0 || desc.points == nullptr || desc.triangles == nullptr ||
        desc.numVertices > kKitClothMaxVertices || desc.numTriangles > (1u << 22) || desc.pointStrideBytes < 12)
        return false;
    const bool sixteenBit = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
    if (desc.triangleStrideBytes < (sixteenBit ? 6u : 12u)) return false;
    std::vector<float> points(size_t(desc.numVertices) * 3);
    for (uint32_t i = 0; i < desc.numVertices; ++i) {
        const btVector3 p = KitClothReadVector(desc.points, desc.pointStrideBytes, i);
        if (!KitCookedCoordinateInRange(p.x()) || !KitCookedCoordinateInRange(p.y()) ||
            !KitCookedCoordinateInRange(p.z()))
            return false;
        points[i * 3] = p.x(), points[i * 3 + 1] = p.y(), points[i * 3 + 2] = p.z();
    }
    std::vector<uint32_t> triangles(size_t(desc.numTriangles) * 3);
    for (uint32_t t = 0; t < desc.numTriangles; ++t) {
        const uint8_t* row = static_cast<const uint8_t*>(desc.triangles) + size_t(t) * desc.triangleStrideBytes;
        for (int c = 0; c < 3; ++c) {
            const uint32_t index =
                sixteenBit ? reinterpret_cast<const uint16_t*>(row)[c] : reinterpret_cast<const uint32_t*>(row)[c];
            if (index >= desc.numVertices) return false;
            triangles[size_t(t) * 3 + size_t(c)] = index;
        }
    }
    KitWriteCookedForm(stream, kKitCookedCloth, points, triangles);
    stream.storeDword(desc.flags & NX_CLOTH_MESH_TEARABLE);
    return true;
}

NxClothMesh::~NxClothMesh() {
    if (m_Data == nullptr) return;
    m_Data->~NxKitClothMeshData();
    KitFree(m_Data);
}
uint32_t NxClothMesh::getNbVertices() const { return uint32_t(m_Data->points.size() / 3); }
uint32_t NxClothMesh::getNbTriangles() const { return uint32_t(m_Data->triangles.size() / 3); }

NxClothMesh* NxPhysicsSDK::createClothMesh(const NxStream& stream) {
    NxKitClothMeshData* data = new (KitAllocate(sizeof(NxKitClothMeshData))) NxKitClothMeshData();
    uint32_t flags = 0;
    const bool read = KitReadCookedForm(stream, kKitCookedCloth, data->points, data->triangles) &&
                      data->points.size() / 3 <= kKitClothMaxVertices && !data->triangles.empty() &&
                      stream.readBuffer(&flags, sizeof(flags));
    if (!read) {
        data->~NxKitClothMeshData();
        KitFree(data);
        KitReport(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createClothMesh: the stream holds no cooked cloth mesh",
                  __LINE__);
        return nullptr;
    }
    NxClothMesh* mesh = new NxClothMesh();
    mesh->m_Data = data;
    mesh->m_Tearable = (flags & NX_CLOTH_MESH_TEARABLE) != 0;
    ++m_ClothMeshCount;
    return mesh;
}

void NxPhysicsSDK::releaseClothMesh(NxClothMesh& mesh) {
    if (mesh.getReferenceCount() != 0)
        return KitReport(NXE_INVALID_OPERATION, "NxPhysicsSDK::releaseClothMesh: a cloth still uses the mesh",
                         __LINE__);
    delete &mesh;
    --m_ClothMeshCount;
}

// --- Descriptions ----------------------------------------------------------------------------------

bool NxClothDesc::isValid() const {
    if (clothMesh == nullptr || !NxIsFinite(globalPose) || !NxIsFinite(externalAcceleration)) return false;
    if (!KitClothInRange(thickness, 0, true, 3.4e38f) || !KitClothInRange(selfCollisionThickness, 0, false, 3.4e38f) ||
        !KitClothInRange(density, 0, true, 3.4e38f) || !KitClothInRange(bendingStiffness, 0, false, 1) ||
        !KitClothInRange(stretchingStiffness, 0, true, 1) || !KitClothInRange(dampingCoefficient, 0, false, 1) ||
        !KitClothInRange(friction, 0, false, 1) || !KitClothInRange(pressure, 0, false, 3.4e38f) ||
        !KitClothInRange(tearFactor, 1, false, 3.4e38f) || !KitClothInRange(attachmentTearFactor, 1, false, 3.4e38f) ||
        !KitClothInRange(collisionResponseCoefficient, 0, false, 3.4e38f) ||
        !KitClothInRange(attachmentResponseCoefficient, 0, false, 1) || !std::isfinite(wakeUpCounter) ||
        wakeUpCounter < 0 || !std::isfinite(sleepLinearVelocity) || solverIterations == 0 || collisionGroup >= 32)
        return false;
    const uint32_t vertices = clothMesh->getNbVertices(), indices = clothMesh->getNbTriangles() * 3;
    const NxMeshData& m = meshData;
    if (m.verticesPosBegin != nullptr && (m.verticesPosByteStride < 12 || m.maxVertices < vertices)) return false;
    if (m.verticesNormalBegin != nullptr && (m.verticesNormalByteStride < 12 || m.maxVertices < vertices)) return false;
    if (m.indicesBegin != nullptr &&
        (m.indicesByteStride < 2 || m.maxIndices < indices || (m.flags & NX_MDF_16_BIT_INDICES) == 0))
        return false;
    if (m.parentIndicesBegin != nullptr && m.parentIndicesByteStride < 2) return false;
    return true;
}

// --- Cloth -----------------------------------------------------------------------------------------

NxCloth::NxCloth(NxScene& scene, const NxClothDesc& desc)
    : m_Scene(&scene), m_Mesh(desc.clothMesh), m_Desc(desc), m_WakeCounter(desc.wakeUpCounter) {
    userData = desc.userData;
    m_State = new (KitAllocate(sizeof(NxKitClothState))) NxKitClothState();
    NxKitClothState& s = *m_State;
    const NxKitClothMeshData& data = m_Mesh->data();
    const uint32_t count = m_Mesh->getNbVertices();
    const btTransform pose = ToBt(desc.globalPose);
    s.restPositions.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        s.restPositions[i] = pose * btVector3(data.points[i * 3], data.points[i * 3 + 1], data.points[i * 3 + 2]);
    s.normals.assign(count, btVector3(0, 0, 0));
    s.parents.resize(count);
    for (uint32_t i = 0; i < count; ++i) s.parents[i] = i;
    s.triangles = data.triangles;
    KitClothMasses(s, desc.density);

    s.info = new (KitAllocate(sizeof(btSoftBodyWorldInfo))) btSoftBodyWorldInfo();
    s.info->m_sparsesdf.Initialize();
    // Distance-field cells fine enough for the cloth's thickness.
    s.info->m_sparsesdf.setDefaultVoxelsz(std::min(0.25f, std::max(0.025f, 0.5f * desc.thickness)));
    s.info->m_sparsesdf.Reset();
    s.proxy = new btCollisionObject();
    s.proxy->setFriction(1.0f);  // the cloth's own friction decides
    std::vector<btVector3> velocities(count, btVector3(0, 0, 0));
    std::vector<float> inverseMass(count);
    for (uint32_t i = 0; i < count; ++i) inverseMass[i] = 1.0f / s.masses[i];
    KitClothBuildBody(s, (desc.flags & NX_CLF_BENDING) != 0, s.restPositions, velocities, inverseMass);
    ++m_Mesh->m_References;
    m_Sleeping = desc.wakeUpCounter <= 0;
    writeMeshData();
}

NxCloth::~NxCloth() {
    --m_Mesh->m_References;
    m_State->~NxKitClothState();
    KitFree(m_State);
}

NxCloth* NxScene::createCloth(const NxClothDesc& desc) {
    if (!desc.isValid()) {
        KitReport(NXE_INVALID_PARAMETER, "NxScene::createCloth: invalid cloth description", __LINE__);
        return nullptr;
    }
    NxCloth* cloth = new NxCloth(*this, desc);
    m_Cloths.push_back(cloth);
    return cloth;
}

void NxScene::releaseCloth(NxCloth& cloth) {
    auto it = std::find(m_Cloths.begin(), m_Cloths.end(), &cloth);
    if (it == m_Cloths.end()) return;
    m_Cloths.erase(it);
    delete &cloth;
}

void KitStepCloths(NxScene& scene, float dt) {
    NxVec3 gravity;
    scene.getGravity(gravity);
    for (uint32_t i = 0; i < scene.getNbCloths(); ++i) scene.getCloths()[i]->step(dt, gravity);
}

void KitDetachClothsFrom(NxScene& scene, const NxShape& shape) {
    for (uint32_t i = 0; i < scene.getNbCloths(); ++i) scene.getCloths()[i]->detachFromShape(&shape);
}

bool NxCloth::setChecked(float& field, float value, float low, bool lowOpen, float high, const char* what) {
    if (!KitClothInRange(value, low, lowOpen, high)) {
        KitReport(NXE_INVALID_PARAMETER, what, __LINE__);
        return false;
    }
    field = value;
    return true;
}

void NxCloth::setThickness(float v) {
    setChecked(m_Desc.thickness, v, 0, true, 3.4e38f, "NxCloth::setThickness: out of range");
}
void NxCloth::setSelfCollisionThickness(float v) {
    setChecked(m_Desc.selfCollisionThickness, v, 0, false, 3.4e38f, "NxCloth::setSelfCollisionThickness: out of range");
}
void NxCloth::setBendingStiffness(float v) {
    setChecked(m_Desc.bendingStiffness, v, 0, false, 1, "NxCloth::setBendingStiffness: out of range");
}
void NxCloth::setStretchingStiffness(float v) {
    setChecked(m_Desc.stretchingStiffness, v, 0, true, 1, "NxCloth::setStretchingStiffness: out of range");
}
void NxCloth::setDampingCoefficient(float v) {
    setChecked(m_Desc.dampingCoefficient, v, 0, false, 1, "NxCloth::setDampingCoefficient: out of range");
}
void NxCloth::setFriction(float v) {
    setChecked(m_Desc.friction, v, 0, false, 1, "NxCloth::setFriction: out of range");
}
void NxCloth::setPressure(float v) {
    setChecked(m_Desc.pressure, v, 0, false, 3.4e38f, "NxCloth::setPressure: out of range");
}
void NxCloth::setTearFactor(float v) {
    setChecked(m_Desc.tearFactor, v, 1, false, 3.4e38f, "NxCloth::setTearFactor: out of range");
}
void NxCloth::setAttachmentTearFactor(float v) {
    setChecked(m_Desc.attachmentTearFactor, v, 1, false, 3.4e38f, "NxCloth::setAttachmentTearFactor: out of range");
}
void NxCloth::setCollisionResponseCoefficient(float v) {
    setChecked(m_Desc.collisionResponseCoefficient, v, 0, false, 3.4e38f,
               "NxCloth::setCollisionResponseCoefficient: out of range");
}
void NxCloth::setAttachmentResponseCoefficient(float v) {
    setChecked(m_Desc.attachmentResponseCoefficient, v, 0, false, 1,
               "NxCloth::setAttachmentResponseCoefficient: out of range");
}
void NxCloth::setExternalAcceleration(const NxVec3& acceleration) {
    if (!NxIsFinite(acceleration))
        return KitReport(NXE_INVALID_PARAMETER, "NxCloth::setExternalAcceleration: not finite", __LINE__);
    m_Desc.externalAcceleration = acceleration;
}

void NxCloth::wakeUp(float wakeCounter) {
    m_Sleeping = false;
    m_WakeCounter = std::isfinite(wakeCounter) ? std::max(0.0f, wakeCounter) : 0.39999998f;
}
void NxCloth::putToSleep() {
    m_Sleeping = true;
    m_WakeCounter = 0;
    btSoftBody& body = *m_State->body;
    for (int i = 0; i < body.m_nodes.size(); ++i) body.m_nodes[i].m_v.setZero();
}

uint32_t NxCloth::getNumberOfParticles() const { return uint32_t(m_State->body->m_nodes.size()); }

void NxCloth::setPositions(const void* buffer, uint32_t byteStride) {
    if (buffer == nullptr || byteStride < 12)
        return KitReport(NXE_INVALID_PARAMETER, "NxCloth::setPositions", __LINE__);
    btSoftBody& body = *m_State->body;
    for (int i = 0; i < body.m_nodes.size(); ++i) {
        const btVector3 p = KitClothReadVector(buffer, byteStride, uint32_t(i));
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) continue;
        body.m_nodes[i].m_x = p;  // velocities are kept
    }
}
void NxCloth::getPositions(void* buffer, uint32_t byteStride) const {
    if (buffer == nullptr || byteStride < 12) return;
    const btSoftBody& body = *m_State->body;
    for (int i = 0; i < body.m_nodes.size(); ++i) {
        float* p = reinterpret_cast<float*>(static_cast<uint8_t*>(buffer) + size_t(i) * byteStride);
        const btVector3& x = body.m_nodes[i].m_x;
        p[0] = x.x(), p[1] = x.y(), p[2] = x.z();
    }
}
void NxCloth::setVelocities(const void* buffer, uint32_t byteStride) {
    if (buffer == nullptr || byteStride < 12) return;
    btSoftBody& body = *m_State->body;
    for (int i = 0; i < body.m_nodes.size(); ++i) {
        const btVector3 v = KitClothReadVector(buffer, byteStride, uint32_t(i));
        if (!std::isfinite(v.x()) || !std::isfinite(v.y()) || !std::isfinite(v.z())) continue;
        if (body.m_nodes[i].m_im > 0) body.m_nodes[i].m_v = v;
    }
}
void NxCloth::setConstrainPositions(const void* buffer, uint32_t byteStride) {
    if (buffer == nullptr || byteStride < 12) return;
    const uint32_t count = getNumberOfParticles();
    m_State->constrainPositions.resize(count);
    for (uint32_t i = 0; i < count; ++i) m_State->constrainPositions[i] = KitClothReadVector(buffer, byteStride, i);
}
void NxCloth::setConstrainNormals(const void* buffer, uint32_t byteStride) {
    if (buffer == nullptr || byteStride < 12) return;
    const uint32_t count = getNumberOfParticles();
    m_State->constrainNormals.resize(count);
    for (uint32_t i = 0; i < count; ++i) m_State->constrainNormals[i] = KitClothReadVector(buffer, byteStride, i);
}
void NxCloth::setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, uint32_t byteStride) {
    if (coefficients == nullptr || byteStride < 16) return;
    const uint32_t count = getNumberOfParticles();
    m_State->coefficients.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(&m_State->coefficients[i], reinterpret_cast<const uint8_t*>(coefficients) + size_t(i) * byteStride,
                    sizeof(NxClothConstrainCoefficients));
}

uint32_t NxCloth::attachToShape(const NxShape* shape, uint32_t attachmentFlags) {
    if (shape == nullptr) return 0;
    NxKitClothState& s = *m_State;
    const btTransform pose = KitShapeWorldTransform(*shape);
    btRigidBody* rigid = shape->getActor().binding().body;
    const bool anchored =
        (attachmentFlags & NX_CLOTH_ATTACHMENT_TWOWAY) != 0 && rigid != nullptr && rigid->getInvMass() > 0;
    uint32_t attached = 0;
    for (uint32_t i = 0; i < getNumberOfParticles(); ++i) {
        const btVector3 x = s.body->m_nodes[int(i)].m_x;
        if (!KitClothInside(*shape, pose, m_Desc.thickness, x)) continue;
        s.attachments.push_back({shape, i, pose.invXform(x), attachmentFlags, anchored ? rigid : nullptr,
                                 anchored ? rigid->getWorldTransform().invXform(x) : btVector3(0, 0, 0)});
        if (!anchored) {
            s.body->m_nodes[int(i)].m_im = 0;
            s.body->m_nodes[int(i)].m_v.setZero();
        }
        ++attached;
    }
    if (attached != 0) s.body->updateLinkConstants();
    return attached;
}

void NxCloth::attachVertexToGlobalPosition(uint32_t vertexId, const NxVec3& position) {
    NxKitClothState& s = *m_State;
    if (vertexId >= getNumberOfParticles() || !NxIsFinite(position))
        return KitReport(NXE_INVALID_PARAMETER, "NxCloth::attachVertexToGlobalPosition: bad vertex or position",
                         __LINE__);
    freeVertex(vertexId);
    s.attachments.push_back({nullptr, vertexId, ToBt(position), 0, nullptr, btVector3(0, 0, 0)});
    btSoftBody::Node& n = s.body->m_nodes[int(vertexId)];
    n.m_x = n.m_q = ToBt(position);
    KitClothSetMass(s, vertexId, true);
}

void NxCloth::freeVertex(uint32_t vertexId) {
    NxKitClothState& s = *m_State;
    if (vertexId >= getNumberOfParticles()) return;
    s.attachments.erase(std::remove_if(s.attachments.begin(), s.attachments.end(),
                                       [&](const NxKitClothState::Attachment& a) { return a.particle == vertexId; }),
                        s.attachments.end());
    KitClothSetMass(s, vertexId, false);
}

uint32_t NxCloth::getNbAttachedParticles() const { return uint32_t(m_State->attachments.size()); }

void NxCloth::detachFromShape(const NxShape* shape) {
    NxKitClothState& s = *m_State;
    bool changed = false;
    for (auto it = s.attachments.begin(); it != s.attachments.end();) {
        if (it->shape != shape) {
            ++it;
            continue;
        }
        s.body->m_nodes[int(it->particle)].m_im = 1.0f / s.masses[it->particle];
        changed = true;
        it = s.attachments.erase(it);
    }
    if (changed) s.body->updateLinkConstants();
    // The shape's geometry may go with it; its cached distances must not outlive it.
    if (shape != nullptr && shape->binding().geometry != nullptr) {
        s.cachedShapes.erase(shape->binding().geometry);
        s.info->m_sparsesdf.RemoveReferences(shape->binding().geometry);
    }
}

void NxCloth::step(float dt, const NxVec3& gravity) {
    if (m_Sleeping || (m_Desc.flags & NX_CLF_STATIC) != 0 || !(dt > 0) || !std::isfinite(dt)) return;
    NxKitClothState& s = *m_State;
    const bool withBending = (m_Desc.flags & NX_CLF_BENDING) != 0;
    if (withBending != s.builtWithBending) {
        std::vector<btVector3> x, v;
        std::vector<float> inverseMass;
        KitClothCurrent(*s.body, x, v, inverseMass);
        KitClothBuildBody(s, withBending, x, v, inverseMass);
    }
    btSoftBody& body = *s.body;
    const int count = body.m_nodes.size();

    // Parameters as they stand now: iterations, damping per second, friction, thickness, stiffness.
    btVector3 acceleration = ToBt(m_Desc.externalAcceleration);
    if ((m_Desc.flags & NX_CLF_GRAVITY) != 0) acceleration += ToBt(gravity);
    s.info->m_gravity = acceleration;
    const float keep = (m_Desc.flags & NX_CLF_DAMPING) == 0 ? 1.0f
                       : m_Desc.dampingCoefficient >= 1.0f  ? 0.0f
                                                            : std::pow(1.0f - m_Desc.dampingCoefficient, dt);
    body.m_cfg.kDP = 1.0f - keep;
    body.m_cfg.kDF = m_Desc.friction;
    body.m_cfg.piterations = int(std::min<uint32_t>(m_Desc.solverIterations, 1024u));
    body.getCollisionShape()->setMargin(m_Desc.thickness);
    if (s.stretching->m_kLST != m_Desc.stretchingStiffness || s.bending->m_kLST != m_Desc.bendingStiffness) {
        s.stretching->m_kLST = m_Desc.stretchingStiffness;
        // A bending stiffness of 0 leaves the links without effect.
        s.bending->m_kLST = std::max(m_Desc.bendingStiffness, 1e-6f);
        body.updateLinkConstants();
    }

    // Held particles move with what holds them: mass-0 nodes given the velocity that takes them to
    // their place over the step, then set exactly there.
    // Two-way holds on dynamic bodies are Bullet anchors, made anew from the holds each step.
    for (int i = 0; i < body.m_anchors.size(); ++i) body.m_anchors[i].m_node->m_battach = 0;
    EmptyBulletArray(body.m_anchors);
    std::vector<btVector3> targets(s.attachments.size());
    for (size_t i = 0; i < s.attachments.size(); ++i) {
        const NxKitClothState::Attachment& a = s.attachments[i];
        if (a.anchorBody != nullptr) {
            body.appendAnchor(int(a.particle), a.anchorBody, a.anchorLocal, false, 1.0f);
            continue;
        }
        targets[i] = a.shape != nullptr ? KitShapeWorldTransform(*a.shape) * a.local : a.local;
        body.m_nodes[int(a.particle)].m_v = (targets[i] - body.m_nodes[int(a.particle)].m_x) / dt;
    }
    body.predictMotion(dt);
    for (size_t i = 0; i < s.attachments.size(); ++i)
        if (s.attachments[i].anchorBody == nullptr) body.m_nodes[int(s.attachments[i].particle)].m_x = targets[i];

    // Bullet's soft-rigid contacts with the shapes near the cloth: against the body itself where the
    // collision is two-way, else against a static stand-in (the cloth does not push it).
    struct Met {
        btCollisionShape* geometry;
        const btCollisionObject* object;
        btTransform pose;
    };
    std::vector<Met> met;
    if ((m_Desc.flags & NX_CLF_DISABLE_COLLISION) == 0 && count != 0) {
        btVector3 low = body.m_nodes[0].m_x, high = low;
        for (int i = 1; i < count; ++i) low.setMin(body.m_nodes[i].m_x), high.setMax(body.m_nodes[i].m_x);
        const float margin = m_Desc.thickness;
        const bool twoWay = (m_Desc.flags & NX_CLF_COLLISION_TWOWAY) != 0;
        for (NxActor* actor : m_Scene->getActors()) {
            for (NxShape* shape : actor->getShapes()) {
                if (!KitClothCollides(*shape, *m_Scene, m_Desc.collisionGroup)) continue;
                NxBounds3 b;
                shape->getWorldBounds(b);
                if (b.min.x > high.x() + margin || b.max.x < low.x() - margin || b.min.y > high.y() + margin ||
                    b.max.y < low.y() - margin || b.min.z > high.z() + margin || b.max.z < low.z() - margin)
                    continue;
                btCollisionShape* geometry = shape->binding().geometry;
                const std::array<float, 8> key = KitClothShapeKey(*geometry);
                auto cached = s.cachedShapes.find(geometry);
                if (cached == s.cachedShapes.end() || cached->second != key) {
                    s.info->m_sparsesdf.RemoveReferences(geometry);
                    s.cachedShapes[geometry] = key;
                }
                btRigidBody* rigid = actor->binding().body;
                const bool asItself = twoWay && rigid != nullptr && rigid->getInvMass() > 0;
                met.push_back({geometry, asItself ? static_cast<const btCollisionObject*>(rigid) : s.proxy,
                               KitShapeWorldTransform(*shape)});
            }
        }
    }
    // Bullet finds contacts once per solve; solving one iteration at a time with the contacts found
    // anew before each keeps particles the links pull onto a shape outside it. The velocities come
    // from the whole step's motion either way.
    const int iterations = body.m_cfg.piterations;
    body.m_cfg.piterations = 1;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        if (iteration != 0) {
            EmptyBulletArray(body.m_rcontacts);
            for (int i = 0; i < count && !met.empty(); ++i) {
                btSoftBody::Node& n = body.m_nodes[i];
                btDbvtVolume volume = btDbvtVolume::FromCR(n.m_x, m_Desc.thickness);
                body.m_ndbvt.update(n.m_leaf, volume);
            }
        }
        // Dynamics can fling particles anywhere finite; a shape out of their reach is not met.
        btVector3 low, high;
        const bool bounded = !met.empty() && KitClothNodeBounds(body, low, high);
        for (const Met& m : met) {
            if (!bounded || !KitClothWithinReach(low, high, m.pose.getOrigin())) continue;
            if (m.object == s.proxy) s.proxy->setWorldTransform(m.pose);
            btCollisionObjectWrapper wrapper(nullptr, m.geometry, m.object, m.pose, -1, -1);
            body.defaultCollisionHandler(&wrapper);
        }
        body.solveConstraints();
    }
    body.m_cfg.piterations = iterations;
    for (size_t i = 0; i < s.attachments.size(); ++i) {
        if (s.attachments[i].anchorBody != nullptr) continue;
        btSoftBody::Node& n = body.m_nodes[int(s.attachments[i].particle)];
        n.m_x = targets[i];
        n.m_v = (targets[i] - n.m_q) / dt;
    }

    // Skinned cloth: each particle stays within its distance of the skinned pose (Bullet has no
    // such limit; its velocity follows the correction).
    if (!s.constrainPositions.empty() && s.coefficients.size() == size_t(count) &&
        s.constrainPositions.size() == size_t(count)) {
        for (int i = 0; i < count; ++i) {
            btSoftBody::Node& n = body.m_nodes[i];
            const float allowed = std::max(0.0f, s.coefficients[size_t(i)].maxDistance);
            const btVector3 offset = n.m_x - s.constrainPositions[size_t(i)];
            const float d = offset.length();
            if (d <= allowed) continue;
            n.m_x = s.constrainPositions[size_t(i)] + offset * (allowed / d);
            n.m_v = (n.m_x - n.m_q) * (keep / dt);
        }
    }
    body.integrateMotion();
    s.info->m_sparsesdf.GarbageCollect();

    // Tearing: an edge stretched beyond the tear factor splits its first vertex; the triangles on the
    // far side of the plane through that vertex, across the edge, take the new vertex. Bullet cannot
    // split a node, so the soft body is made anew from the torn mesh.
    if ((m_Desc.flags & NX_CLF_TEARABLE) != 0 && m_Mesh->isTearable()) {
        const NxMeshData& m = m_Desc.meshData;
        std::vector<btVector3> x, v;
        std::vector<float> inverseMass;
        KitClothCurrent(body, x, v, inverseMass);
        bool torn = false;
        for (size_t e = 0; e < s.edges.size(); ++e) {
            const NxKitClothState::Edge edge = s.edges[e];
            if (edge.bending) continue;
            if (x[edge.a].distance(x[edge.b]) <= m_Desc.tearFactor * edge.rest) continue;
            const uint32_t particles = uint32_t(x.size());
            if (particles >= kKitClothMaxVertices || (m.verticesPosBegin != nullptr && particles >= m.maxVertices) ||
                (m.parentIndicesBegin != nullptr && particles >= m.maxParentIndices))
                break;
            // The first vertex splits, or the second where every triangle of the first lies on one
            // side (a vertex on the cloth's border).
            uint32_t split = edge.a;
            std::vector<size_t> moved, kept;
            for (uint32_t side = 0; side < 2 && (moved.empty() || kept.empty()); ++side) {
                split = side == 0 ? edge.a : edge.b;
                const btVector3 across = x[side == 0 ? edge.b : edge.a] - x[split];
                moved.clear(), kept.clear();
                for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
                    for (size_t c = 0; c < 3; ++c) {
                        if (s.triangles[t + c] != split) continue;
                        const btVector3 centre =
                            (x[s.triangles[t]] + x[s.triangles[t + 1]] + x[s.triangles[t + 2]]) / 3.0f;
                        ((centre - x[split]).dot(across) > 0 ? moved : kept).push_back(t + c);
                    }
                }
            }
            if (moved.empty() || kept.empty()) continue;
            const uint32_t fresh = particles;
            x.push_back(x[split]);
            v.push_back(v[split]);
            // The new vertex is free: a hold stays with the particle it was made for.
            inverseMass.push_back(1.0f / s.masses[split]);
            s.masses.push_back(s.masses[split]);
            s.restPositions.push_back(s.restPositions[split]);
            s.normals.push_back(s.normals[split]);
            s.parents.push_back(s.parents[split]);
            if (!s.constrainPositions.empty()) s.constrainPositions.push_back(s.constrainPositions[split]);
            if (!s.constrainNormals.empty()) s.constrainNormals.push_back(s.constrainNormals[split]);
            if (!s.coefficients.empty()) s.coefficients.push_back(s.coefficients[split]);
            for (size_t at : moved) s.triangles[at] = fresh;
            torn = true;
        }
        if (torn) KitClothBuildBody(s, withBending, x, v, inverseMass);
    }
    btSoftBody& current = *s.body;
    // Attachments marked tearable let go when pulled beyond the attachment tear factor.
    bool released = false;
    for (auto it = s.attachments.begin(); it != s.attachments.end();) {
        bool release = false;
        if ((it->flags & NX_CLOTH_ATTACHMENT_TEARABLE) != 0) {
            for (const NxKitClothState::Edge& edge : s.edges) {
                if (edge.bending || (edge.a != it->particle && edge.b != it->particle)) continue;
                if (current.m_nodes[int(edge.a)].m_x.distance(current.m_nodes[int(edge.b)].m_x) >
                    m_Desc.attachmentTearFactor * edge.rest)
                    release = true;
            }
        }
        if (release) {
            current.m_nodes[int(it->particle)].m_im = 1.0f / s.masses[it->particle];
            released = true;
            it = s.attachments.erase(it);
        } else {
            ++it;
        }
    }
    if (released) current.updateLinkConstants();

    // Sleep once every particle has moved slower than the sleep velocity for the wake-up time.
    const float sleepVelocity =
        m_Desc.sleepLinearVelocity >= 0 ? m_Desc.sleepLinearVelocity : kKitClothDefaultSleepVelocity;
    float fastest = 0;
    for (int i = 0; i < current.m_nodes.size(); ++i)
        fastest = std::max(fastest, (current.m_nodes[i].m_x - current.m_nodes[i].m_q).length() / dt);
    if (fastest < sleepVelocity) {
        m_WakeCounter -= dt;
        if (m_WakeCounter <= 0) putToSleep();
    } else {
        m_WakeCounter = std::max(m_WakeCounter, m_Desc.wakeUpCounter);
    }
    writeMeshData();
}

void NxCloth::writeMeshData() {
    NxKitClothState& s = *m_State;
    const btSoftBody& body = *s.body;
    const uint32_t count = uint32_t(body.m_nodes.size());
    for (btVector3& n : s.normals) n.setZero();
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        const uint32_t a = s.triangles[t], b = s.triangles[t + 1], c = s.triangles[t + 2];
        const btVector3& pa = body.m_nodes[int(a)].m_x;
        const btVector3 face = (body.m_nodes[int(b)].m_x - pa).cross(body.m_nodes[int(c)].m_x - pa);
        s.normals[a] += face, s.normals[b] += face, s.normals[c] += face;
    }
    for (btVector3& n : s.normals) {
        const float length = n.length();
        if (length > 1e-12f) n /= length;
    }
    const NxMeshData& m = m_Desc.meshData;
    const uint32_t written = std::min(count, m.maxVertices);
    for (uint32_t i = 0; i < written; ++i) {
        if (m.verticesPosBegin != nullptr) {
            float* p = reinterpret_cast<float*>(static_cast<uint8_t*>(m.verticesPosBegin) +
                                                size_t(i) * m.verticesPosByteStride);
            const btVector3& x = body.m_nodes[int(i)].m_x;
            p[0] = x.x(), p[1] = x.y(), p[2] = x.z();
        }
        if (m.verticesNormalBegin != nullptr) {
            float* n = reinterpret_cast<float*>(static_cast<uint8_t*>(m.verticesNormalBegin) +
                                                size_t(i) * m.verticesNormalByteStride);
            n[0] = s.normals[i].x(), n[1] = s.normals[i].y(), n[2] = s.normals[i].z();
        }
    }
    if (m.numVerticesPtr != nullptr) *m.numVerticesPtr = written;
    const uint32_t indices = std::min(uint32_t(s.triangles.size()), m.maxIndices);
    if (m.indicesBegin != nullptr) {
        for (uint32_t i = 0; i < indices; ++i)
            *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(m.indicesBegin) + size_t(i) * m.indicesByteStride) =
                uint16_t(s.triangles[i]);
    }
    if (m.numIndicesPtr != nullptr) *m.numIndicesPtr = indices;
    const uint32_t parents = std::min(count, m.maxParentIndices);
    if (m.parentIndicesBegin != nullptr) {
        for (uint32_t i = 0; i < parents; ++i)
            *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(m.parentIndicesBegin) +
                                         size_t(i) * m.parentIndicesByteStride) = uint16_t(s.parents[i]);
    }
    if (m.numParentIndicesPtr != nullptr) *m.numParentIndicesPtr = parents;
}
