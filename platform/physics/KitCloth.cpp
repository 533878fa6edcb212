// Cloth: cooked cloth meshes and the kit's own position-based cloth solver (see README.md).
//
// A cooked cloth mesh is the kit's cooked form of kind 3 followed by one uint32 of mesh flags.
// Each step: Verlet integration of the particles under gravity and the external acceleration, then
// the solver iterations over the edge (stretching) and cross-edge (bending) distance constraints,
// the attachments and the collisions with the scene's boxes, spheres and capsules; overstretched
// edges of a tearable cloth split a vertex; finally the normals and the mesh data are written.

#include <algorithm>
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
    };
    std::vector<btVector3> positions, previous, normals, restPositions;
    std::vector<float> inverseMass;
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

// Pushes a particle out of a box, sphere or capsule (grown by the thickness); answers the push.
bool KitClothPushOut(const NxShape& shape, const btTransform& pose, float thickness, btVector3& point) {
    const btVector3 local = pose.invXform(point);
    btVector3 moved = local;
    switch (shape.getType()) {
        case NX_SHAPE_SPHERE: {
            const float r = static_cast<const NxSphereShape&>(shape).getRadius() + thickness;
            const float d = local.length();
            if (d >= r) return false;
            moved = d > 1e-6f ? local * (r / d) : btVector3(0, r, 0);
            break;
        }
        case NX_SHAPE_CAPSULE: {
            const NxCapsuleShape& capsule = static_cast<const NxCapsuleShape&>(shape);
            const float r = capsule.getRadius() + thickness, half = 0.5f * capsule.getHeight();
            const btVector3 axisPoint(0, std::max(-half, std::min(half, local.y())), 0);
            const btVector3 out = local - axisPoint;
            const float d = out.length();
            if (d >= r) return false;
            moved = axisPoint + (d > 1e-6f ? out * (r / d) : btVector3(r, 0, 0));
            break;
        }
        case NX_SHAPE_BOX: {
            const NxVec3 h = static_cast<const NxBoxShape&>(shape).getDimensions();
            const float half[3] = {h.x + thickness, h.y + thickness, h.z + thickness};
            float best = 3.4e38f;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                const float depth = half[i] - std::fabs(local[i]);
                if (depth <= 0) return false;
                if (depth < best) best = depth, axis = i;
            }
            moved[axis] = local[axis] < 0 ? -half[axis] : half[axis];
            break;
        }
        default:
            return false;
    }
    point = pose * moved;
    return true;
}

bool KitClothCollides(const NxShape& shape, const NxScene& scene, uint16_t group) {
    if (shape.isTrigger() || shape.getFlag(NX_SF_DISABLE_COLLISION)) return false;
    const NxShapeType type = shape.getType();
    if (type != NX_SHAPE_SPHERE && type != NX_SHAPE_CAPSULE && type != NX_SHAPE_BOX) return false;
    return scene.getGroupCollisionFlag(shape.getGroup(), group);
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
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return false;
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
    s.positions.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        s.positions[i] = pose * btVector3(data.points[i * 3], data.points[i * 3 + 1], data.points[i * 3 + 2]);
    s.previous = s.positions;
    s.restPositions = s.positions;
    s.normals.assign(count, btVector3(0, 0, 0));
    s.inverseMass.assign(count, 1.0f);
    s.parents.resize(count);
    for (uint32_t i = 0; i < count; ++i) s.parents[i] = i;
    s.triangles = data.triangles;
    KitClothBuildEdges(s);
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
    m_State->previous = m_State->positions;
}

uint32_t NxCloth::getNumberOfParticles() const { return uint32_t(m_State->positions.size()); }

void NxCloth::setPositions(const void* buffer, uint32_t byteStride) {
    if (buffer == nullptr || byteStride < 12)
        return KitReport(NXE_INVALID_PARAMETER, "NxCloth::setPositions", __LINE__);
    NxKitClothState& s = *m_State;
    for (uint32_t i = 0; i < s.positions.size(); ++i) {
        const btVector3 p = KitClothReadVector(buffer, byteStride, i);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) continue;
        s.previous[i] = p + (s.previous[i] - s.positions[i]);
        s.positions[i] = p;
    }
}
void NxCloth::getPositions(void* buffer, uint32_t byteStride) const {
    if (buffer == nullptr || byteStride < 12) return;
    for (uint32_t i = 0; i < m_State->positions.size(); ++i) {
        float* p = reinterpret_cast<float*>(static_cast<uint8_t*>(buffer) + size_t(i) * byteStride);
        p[0] = m_State->positions[i].x(), p[1] = m_State->positions[i].y(), p[2] = m_State->positions[i].z();
    }
}
void NxCloth::setVelocities(const void* buffer, uint32_t byteStride) {
    if (buffer == nullptr || byteStride < 12) return;
    // Velocities are kept as the step to the previous position, for a 60 Hz step.
    for (uint32_t i = 0; i < m_State->positions.size(); ++i)
        m_State->previous[i] = m_State->positions[i] - KitClothReadVector(buffer, byteStride, i) * (1.0f / 60.0f);
}
void NxCloth::setConstrainPositions(const void* buffer, uint32_t byteStride) {
    if (buffer == nullptr || byteStride < 12) return;
    m_State->constrainPositions.resize(m_State->positions.size());
    for (uint32_t i = 0; i < m_State->positions.size(); ++i)
        m_State->constrainPositions[i] = KitClothReadVector(buffer, byteStride, i);
}
void NxCloth::setConstrainNormals(const void* buffer, uint32_t byteStride) {
    if (buffer == nullptr || byteStride < 12) return;
    m_State->constrainNormals.resize(m_State->positions.size());
    for (uint32_t i = 0; i < m_State->positions.size(); ++i)
        m_State->constrainNormals[i] = KitClothReadVector(buffer, byteStride, i);
}
void NxCloth::setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, uint32_t byteStride) {
    if (coefficients == nullptr || byteStride < 16) return;
    m_State->coefficients.resize(m_State->positions.size());
    for (uint32_t i = 0; i < m_State->positions.size(); ++i)
        std::memcpy(&m_State->coefficients[i], reinterpret_cast<const uint8_t*>(coefficients) + size_t(i) * byteStride,
                    sizeof(NxClothConstrainCoefficients));
}

uint32_t NxCloth::attachToShape(const NxShape* shape, uint32_t attachmentFlags) {
    if (shape == nullptr) return 0;
    NxKitClothState& s = *m_State;
    const btTransform pose = KitShapeWorldTransform(*shape);
    uint32_t attached = 0;
    for (uint32_t i = 0; i < s.positions.size(); ++i) {
        btVector3 probe = s.positions[i];
        if (!KitClothPushOut(*shape, pose, m_Desc.thickness, probe)) continue;
        s.attachments.push_back({shape, i, pose.invXform(s.positions[i]), attachmentFlags});
        s.inverseMass[i] = 0;
        ++attached;
    }
    return attached;
}

void NxCloth::attachVertexToGlobalPosition(uint32_t vertexId, const NxVec3& position) {
    NxKitClothState& s = *m_State;
    if (vertexId >= s.positions.size() || !NxIsFinite(position))
        return KitReport(NXE_INVALID_PARAMETER, "NxCloth::attachVertexToGlobalPosition: bad vertex or position",
                         __LINE__);
    freeVertex(vertexId);
    s.attachments.push_back({nullptr, vertexId, ToBt(position), 0});
    s.inverseMass[vertexId] = 0;
    s.positions[vertexId] = s.previous[vertexId] = ToBt(position);
}

void NxCloth::freeVertex(uint32_t vertexId) {
    NxKitClothState& s = *m_State;
    if (vertexId >= s.positions.size()) return;
    s.attachments.erase(std::remove_if(s.attachments.begin(), s.attachments.end(),
                                       [&](const NxKitClothState::Attachment& a) { return a.particle == vertexId; }),
                        s.attachments.end());
    s.inverseMass[vertexId] = 1;
}

uint32_t NxCloth::getNbAttachedParticles() const { return uint32_t(m_State->attachments.size()); }

void NxCloth::detachFromShape(const NxShape* shape) {
    NxKitClothState& s = *m_State;
    for (auto it = s.attachments.begin(); it != s.attachments.end();) {
        if (it->shape != shape) {
            ++it;
            continue;
        }
        s.inverseMass[it->particle] = 1;
        it = s.attachments.erase(it);
    }
}

void NxCloth::step(float dt, const NxVec3& gravity) {
    if (m_Sleeping || (m_Desc.flags & NX_CLF_STATIC) != 0 || !(dt > 0) || !std::isfinite(dt)) return;
    NxKitClothState& s = *m_State;
    const uint32_t count = uint32_t(s.positions.size());
    btVector3 acceleration = ToBt(m_Desc.externalAcceleration);
    if ((m_Desc.flags & NX_CLF_GRAVITY) != 0) acceleration += ToBt(gravity);
    const float keep = (m_Desc.flags & NX_CLF_DAMPING) == 0 ? 1.0f
                       : m_Desc.dampingCoefficient >= 1.0f  ? 0.0f
                                                            : std::pow(1.0f - m_Desc.dampingCoefficient, dt);
    const btVector3 kick = acceleration * (dt * dt);
    for (uint32_t i = 0; i < count; ++i) {
        if (s.inverseMass[i] == 0) continue;
        const btVector3 velocity = (s.positions[i] - s.previous[i]) * keep;
        s.previous[i] = s.positions[i];
        s.positions[i] += velocity + kick;
    }

    // The shapes near the cloth that it collides with.
    std::vector<std::pair<const NxShape*, btTransform>> shapes;
    if ((m_Desc.flags & NX_CLF_DISABLE_COLLISION) == 0 && count != 0) {
        btVector3 low = s.positions[0], high = s.positions[0];
        for (const btVector3& p : s.positions) low.setMin(p), high.setMax(p);
        const float margin = m_Desc.thickness;
        for (NxActor* actor : m_Scene->getActors()) {
            for (NxShape* shape : actor->getShapes()) {
                if (!KitClothCollides(*shape, *m_Scene, m_Desc.collisionGroup)) continue;
                NxBounds3 b;
                shape->getWorldBounds(b);
                if (b.min.x > high.x() + margin || b.max.x < low.x() - margin || b.min.y > high.y() + margin ||
                    b.max.y < low.y() - margin || b.min.z > high.z() + margin || b.max.z < low.z() - margin)
                    continue;
                shapes.emplace_back(shape, KitShapeWorldTransform(*shape));
            }
        }
    }
    const bool bending = (m_Desc.flags & NX_CLF_BENDING) != 0;
    const bool holdToConstraints = !s.constrainPositions.empty() && s.coefficients.size() == count;
    for (uint32_t iteration = 0; iteration < m_Desc.solverIterations; ++iteration) {
        for (const NxKitClothState::Edge& edge : s.edges) {
            if (edge.bending && !bending) continue;
            const float stiffness = edge.bending ? m_Desc.bendingStiffness : m_Desc.stretchingStiffness;
            const float wa = s.inverseMass[edge.a], wb = s.inverseMass[edge.b];
            if (wa + wb == 0 || stiffness == 0) continue;
            const btVector3 delta = s.positions[edge.b] - s.positions[edge.a];
            const float length = delta.length();
            if (length < 1e-9f) continue;
            const btVector3 correction = delta * ((length - edge.rest) / (length * (wa + wb)) * stiffness);
            s.positions[edge.a] += correction * wa;
            s.positions[edge.b] -= correction * wb;
        }
        for (const NxKitClothState::Attachment& a : s.attachments)
            s.positions[a.particle] = a.shape != nullptr ? KitShapeWorldTransform(*a.shape) * a.local : a.local;
        if (holdToConstraints) {
            for (uint32_t i = 0; i < count; ++i) {
                const float allowed = std::max(0.0f, s.coefficients[i].maxDistance);
                const btVector3 offset = s.positions[i] - s.constrainPositions[i];
                const float d = offset.length();
                if (d > allowed) s.positions[i] = s.constrainPositions[i] + offset * (allowed / d);
            }
        }
        for (const auto& entry : shapes) {
            for (uint32_t i = 0; i < count; ++i) {
                if (s.inverseMass[i] == 0) continue;
                btVector3 p = s.positions[i];
                if (!KitClothPushOut(*entry.first, entry.second, m_Desc.thickness, p)) continue;
                // Friction takes its share of the sliding motion along the surface.
                const btVector3 push = p - s.positions[i];
                s.positions[i] = p;
                const float pushLength = push.length();
                if (pushLength > 1e-9f) {
                    const btVector3 n = push / pushLength;
                    btVector3 motion = s.positions[i] - s.previous[i];
                    const btVector3 tangent = motion - n * motion.dot(n);
                    s.previous[i] += tangent * m_Desc.friction;
                }
            }
        }
    }

    // Tearing: an edge stretched beyond the tear factor splits its first vertex; the triangles on the
    // far side of the plane through that vertex, across the edge, take the new vertex.
    if ((m_Desc.flags & NX_CLF_TEARABLE) != 0 && m_Mesh->isTearable()) {
        const NxMeshData& m = m_Desc.meshData;
        bool torn = false;
        for (size_t e = 0; e < s.edges.size(); ++e) {
            const NxKitClothState::Edge edge = s.edges[e];
            if (edge.bending) continue;
            if (s.positions[edge.a].distance(s.positions[edge.b]) <= m_Desc.tearFactor * edge.rest) continue;
            const uint32_t particles = uint32_t(s.positions.size());
            if (particles >= kKitClothMaxVertices || (m.verticesPosBegin != nullptr && particles >= m.maxVertices) ||
                (m.parentIndicesBegin != nullptr && particles >= m.maxParentIndices))
                break;
            const btVector3 across = s.positions[edge.b] - s.positions[edge.a];
            std::vector<size_t> moved, kept;
            for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
                for (size_t c = 0; c < 3; ++c) {
                    if (s.triangles[t + c] != edge.a) continue;
                    const btVector3 centre = (s.positions[s.triangles[t]] + s.positions[s.triangles[t + 1]] +
                                              s.positions[s.triangles[t + 2]]) /
                                             3.0f;
                    ((centre - s.positions[edge.a]).dot(across) > 0 ? moved : kept).push_back(t + c);
                }
            }
            if (moved.empty() || kept.empty()) continue;
            const uint32_t fresh = particles;
            s.positions.push_back(s.positions[edge.a]);
            s.previous.push_back(s.previous[edge.a]);
            s.restPositions.push_back(s.restPositions[edge.a]);
            s.normals.push_back(s.normals[edge.a]);
            s.inverseMass.push_back(s.inverseMass[edge.a]);
            s.parents.push_back(s.parents[edge.a]);
            if (!s.constrainPositions.empty()) s.constrainPositions.push_back(s.constrainPositions[edge.a]);
            if (!s.constrainNormals.empty()) s.constrainNormals.push_back(s.constrainNormals[edge.a]);
            if (!s.coefficients.empty()) s.coefficients.push_back(s.coefficients[edge.a]);
            for (size_t at : moved) s.triangles[at] = fresh;
            torn = true;
        }
        if (torn) KitClothBuildEdges(s);
    }
    // Attachments marked tearable let go when pulled beyond the attachment tear factor.
    for (auto it = s.attachments.begin(); it != s.attachments.end();) {
        bool release = false;
        if ((it->flags & NX_CLOTH_ATTACHMENT_TEARABLE) != 0) {
            for (const NxKitClothState::Edge& edge : s.edges) {
                if (edge.bending || (edge.a != it->particle && edge.b != it->particle)) continue;
                if (s.positions[edge.a].distance(s.positions[edge.b]) > m_Desc.attachmentTearFactor * edge.rest)
                    release = true;
            }
        }
        if (release) {
            s.inverseMass[it->particle] = 1;
            it = s.attachments.erase(it);
        } else {
            ++it;
        }
    }

    // Sleep once every particle has moved slower than the sleep velocity for the wake-up time.
    const float sleepVelocity =
        m_Desc.sleepLinearVelocity >= 0 ? m_Desc.sleepLinearVelocity : kKitClothDefaultSleepVelocity;
    float fastest = 0;
    for (size_t i = 0; i < s.positions.size(); ++i)
        fastest = std::max(fastest, (s.positions[i] - s.previous[i]).length() / dt);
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
    const uint32_t count = uint32_t(s.positions.size());
    for (btVector3& n : s.normals) n.setZero();
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        const uint32_t a = s.triangles[t], b = s.triangles[t + 1], c = s.triangles[t + 2];
        const btVector3 face = (s.positions[b] - s.positions[a]).cross(s.positions[c] - s.positions[a]);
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
            p[0] = s.positions[i].x(), p[1] = s.positions[i].y(), p[2] = s.positions[i].z();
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
