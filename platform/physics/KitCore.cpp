// The SDK object, its allocator and error stream, parameters, descriptions and materials.

#include <cstring>
#include <new>

#include "platform/physics/KitInternal.h"

namespace {

// Holds the single SDK object and the allocation path that both the kit and Bullet use.
// NxCreatePhysicsSDK installs the user's allocator, points Bullet's hooks at the same aligned
// routines and then builds the SDK, which owns its scenes until release() deletes them.
// Descriptions are checked by their isValid() before anything is built from them, so later code
// can divide and index without testing again. Errors travel from KitReport through the current SDK
// to its output stream, and are dropped when either is absent.
NxPhysicsSDK* s_KitSDK = nullptr;
NxUserAllocator* s_KitAllocator = nullptr;
uint64_t s_KitSerial = 0;

// Every block starts with a header telling where it came from, so a block freed after the SDK is gone
// (or allocated before it existed) still goes back to its own allocator.
struct alignas(16) KitBlockHeader {
    // The address the underlying allocator returned. It usually differs from the address handed
    // out, and it is the one that has to be given back.
    void* base;
    uint32_t fromUser;
    uint32_t pad;
};
// KitAlignedAllocate puts the header directly below an address that is a multiple of 16, so a
// header of exactly 16 bytes is itself aligned.
static_assert(sizeof(KitBlockHeader) == 16, "the header keeps 16-byte alignment");

// Asks for room for the header and the worst-case shift, then rounds up past the header. With size
// 40, alignment 16 and a base of 0x1008, 72 bytes are requested, the start moves from 0x1018 to
// 0x1020, and the header sits at 0x1010. The rounding mask needs a power of two; alignments below
// 16 are raised to 16.
void* KitAlignedAllocate(size_t size, int alignment) {
    size_t align = alignment > 16 ? size_t(alignment) : 16;
    size_t total = size + sizeof(KitBlockHeader) + align;
    bool fromUser = s_KitAllocator != nullptr;
    void* base = fromUser ? s_KitAllocator->malloc(total) : std::malloc(total);
    if (base == nullptr) return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(base) + sizeof(KitBlockHeader);
    start = (start + align - 1) & ~uintptr_t(align - 1);
    KitBlockHeader* header = reinterpret_cast<KitBlockHeader*>(start) - 1;
    header->base = base;
    header->fromUser = fromUser ? 1 : 0;
    return reinterpret_cast<void*>(start);
}

// Accepts only addresses that came from KitAlignedAllocate, since it reads the header just below
// the address; null is ignored.
void KitAlignedFree(void* memory) {
    if (memory == nullptr) return;
    KitBlockHeader* header = static_cast<KitBlockHeader*>(memory) - 1;
    if (header->fromUser != 0 && s_KitAllocator != nullptr)
        s_KitAllocator->free(header->base);
    else
        std::free(header->base);
}

void* KitBulletAllocate(size_t size) { return KitAlignedAllocate(size, 16); }

// Compares the squared length with 1, so no square root is needed. A length of 1.0004 squares to
// about 1.0008 and passes; 1.001 squares to about 1.002 and fails.
bool SaneUnitQuat(const NxQuat& q) {
    float length = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return NxIsFinite(q) && std::fabs(length - 1.0f) < 1e-3f;
}

}  // namespace

// The allocator stays installed for the process: blocks from either source can be freed at any time.
void* KitAllocate(size_t size) { return KitAlignedAllocate(size, 16); }
void KitFree(void* memory) { KitAlignedFree(memory); }
// Counts up before returning, so the first serial is 1 and stays distinct from the 0 that a fresh
// binding holds.
uint64_t KitNextSerial() { return ++s_KitSerial; }

// A throwing operator new may not return null, because the constructor would then run on a null
// address; failure therefore becomes bad_alloc.
void* NxKitObject::operator new(size_t size) {
    void* memory = KitAllocate(size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}
void NxKitObject::operator delete(void* memory) { KitFree(memory); }

// Usable from code that has no SDK at hand. Without a current SDK the message is dropped.
void KitReport(NxErrorCode code, const char* message, int line) {
    if (s_KitSDK != nullptr) s_KitSDK->reportError(code, message, "platform/physics", line);
}

bool NxIsFinite(float value) { return std::isfinite(value); }
bool NxIsFinite(const NxVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool NxIsFinite(const NxQuat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool NxIsFinite(const NxPose& pose) { return NxIsFinite(pose.q) && NxIsFinite(pose.t); }

// --- Descriptions ------------------------------------------------------------------------------

bool NxMaterialDesc::isValid() const {
    // Finiteness comes first because a NaN makes each of the comparisons below false and would
    // slip through them.
    if (!NxIsFinite(dynamicFriction) || !NxIsFinite(staticFriction) || !NxIsFinite(restitution) ||
        !NxIsFinite(dynamicFrictionV) || !NxIsFinite(staticFrictionV) || !NxIsFinite(dirOfAnisotropy))
        return false;
    if (dynamicFriction < 0 || staticFriction < 0 || dynamicFrictionV < 0 || staticFrictionV < 0) return false;
    if (restitution < 0 || restitution > 1) return false;
    // Relies on the modes being numbered without gaps from NX_CM_AVERAGE up to NX_CM_MAX.
    if (frictionCombineMode < NX_CM_AVERAGE || frictionCombineMode > NX_CM_MAX) return false;
    if (restitutionCombineMode < NX_CM_AVERAGE || restitutionCombineMode > NX_CM_MAX) return false;
    return true;
}

// The strict slip order, 0 < extremumSlip < asymptoteSlip, keeps both divisions in hermiteEval
// away from zero.
bool NxTireFunctionDesc::isValid() const {
    return NxIsFinite(extremumSlip) && NxIsFinite(extremumValue) && NxIsFinite(asymptoteSlip) &&
           NxIsFinite(asymptoteValue) && NxIsFinite(stiffnessFactor) && extremumSlip > 0 &&
           asymptoteSlip > extremumSlip && extremumValue >= 0 && asymptoteValue >= 0 && stiffnessFactor >= 0;
}

// Rises smoothly to the extremum, falls to the asymptote, then stays there; scaled by the stiffness.
float NxTireFunctionDesc::hermiteEval(float slip) const {
    // The curve is worked out for positive slip and mirrored at the end. With extremum (1, 2),
    // asymptote (3, 1) and stiffness 1, slip 0.5 gives 2 * 0.75 = 1.5, slip 2 gives 2 - 0.5 = 1.5,
    // and slip -2 gives -1.5.
    float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip) {
        float t = s / extremumSlip;
        value = extremumValue * (t * (2.0f - t));  // eases into the extremum with zero slope there
    } else if (s < asymptoteSlip) {
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // A smoothstep from 0 to 1 whose slope is zero at both ends, so the fall joins the
        // extremum and the flat tail without a kink.
        float h = t * t * (3.0f - 2.0f * t);
        value = extremumValue + (asymptoteValue - extremumValue) * h;
    } else {
        value = asymptoteValue;
    }
    value *= stiffnessFactor;
    return slip < 0 ? -value : value;
}

bool NxShapeDesc::isValid() const {
    if (!NxIsFinite(localPose) || !SaneUnitQuat(localPose.q)) return false;
    // createMaterial stops before index 0xFFFF, so no material can have it.
    if (group >= 32 || materialIndex == 0xFFFF) return false;
    // Exactly -1 is the one negative skin width let through.
    if (!NxIsFinite(skinWidth) || (skinWidth != -1.0f && skinWidth < 0)) return false;
    if (!NxIsFinite(density) || !NxIsFinite(mass)) return false;
    // One positive figure is enough: a density of 0 passes with a mass of 5, while 0 for both
    // fails.
    if (density <= 0 && mass <= 0) return false;
    switch (type) {
        case NX_SHAPE_BOX:
            return NxIsFinite(dimensions) && dimensions.x >= 0 && dimensions.y >= 0 && dimensions.z >= 0;
        case NX_SHAPE_SPHERE:
            return NxIsFinite(radius) && radius >= 0;
        case NX_SHAPE_CAPSULE:
            return NxIsFinite(radius) && NxIsFinite(height) && radius >= 0 && height >= 0;
        case NX_SHAPE_CONVEX:
        case NX_SHAPE_MESH:
            return meshData != nullptr;
        // The height scale may be negative but not zero; the row and column scales must be
        // positive.
        case NX_SHAPE_HEIGHTFIELD:
            return heightField != nullptr && NxIsFinite(heightScale) && NxIsFinite(rowScale) &&
                   NxIsFinite(columnScale) && heightScale != 0 && rowScale > 0 && columnScale > 0;
        case NX_SHAPE_WHEEL:
            return NxIsFinite(radius) && radius >= 0 && NxIsFinite(suspensionTravel) && suspensionTravel >= 0 &&
                   NxIsFinite(suspension.spring) && NxIsFinite(suspension.damper) &&
                   NxIsFinite(suspension.targetValue) && suspension.spring >= 0 && suspension.damper >= 0 &&
                   NxIsFinite(inverseWheelMass) && inverseWheelMass > 0 && longitudalTireForceFunction.isValid() &&
                   lateralTireForceFunction.isValid() && NxIsFinite(motorTorque) && NxIsFinite(brakeTorque) &&
                   NxIsFinite(steerAngle);
    }
    // Reached only by a type that has no case above, which makes an unknown shape invalid.
    return false;
}

bool NxBodyDesc::isValid() const {
    if (!NxIsFinite(massLocalPose) || !SaneUnitQuat(massLocalPose.q)) return false;
    if (!NxIsFinite(massSpaceInertia) || !NxIsFinite(mass) || !NxIsFinite(linearVelocity) ||
        !NxIsFinite(angularVelocity) || !NxIsFinite(wakeUpCounter) || !NxIsFinite(linearDamping) ||
        !NxIsFinite(angularDamping) || !NxIsFinite(maxAngularVelocity) || !NxIsFinite(sleepLinearVelocity) ||
        !NxIsFinite(sleepAngularVelocity))
        return false;
    // A mass of 0 is valid here, since the shapes may supply it; NxActorDesc::isValid checks that
    // there are some.
    if (mass < 0 || massSpaceInertia.x < 0 || massSpaceInertia.y < 0 || massSpaceInertia.z < 0) return false;
    if (wakeUpCounter < 0 || linearDamping < 0 || angularDamping < 0) return false;
    if (solverIterationCount < 1) return false;
    return true;
}

bool NxActorDesc::isValid() const {
    if (!NxIsFinite(globalPose) || !SaneUnitQuat(globalPose.q)) return false;
    if (!NxIsFinite(density) || density < 0) return false;
    // An empty list passes this loop. Whether an actor may go without shapes is settled below: a
    // body with mass 5 may, a body with mass 0 or an actor without a body may not.
    for (const NxShapeDesc* shape : shapes)
        if (shape == nullptr || !shape->isValid()) return false;
    if (body != nullptr) {
        if (!body->isValid()) return false;
        // A body needs its mass from somewhere: its description or its shapes.
        if (body->mass <= 0 && shapes.empty()) return false;
    } else if (shapes.empty()) {
        return false;
    }
    return true;
}

// --- SDK -----------------------------------------------------------------------------------------

NxPhysicsSDK::NxPhysicsSDK(NxUserOutputStream* output) : m_Output(output) {
    // Clearing the whole table first makes each parameter not set below read as 0.
    for (float& value : m_Parameters) value = 0;
    m_Parameters[NX_PENALTY_FORCE] = 0.6f;
    m_Parameters[NX_SKIN_WIDTH] = 0.025f;
    // The two sleep thresholds are stored squared, 0.0225 and 0.0196, so a new default has to be
    // squared too.
    m_Parameters[NX_DEFAULT_SLEEP_LIN_VEL_SQUARED] = 0.15f * 0.15f;
    m_Parameters[NX_DEFAULT_SLEEP_ANG_VEL_SQUARED] = 0.14f * 0.14f;
    m_Parameters[NX_BOUNCE_THRESHOLD] = -2.0f;
    m_Parameters[NX_DYN_FRICT_SCALING] = 1.0f;
    m_Parameters[NX_STA_FRICT_SCALING] = 1.0f;
    m_Parameters[NX_MAX_ANGULAR_VELOCITY] = 7.0f;
    m_Parameters[NX_CONTINUOUS_CD] = 0.0f;
    m_Parameters[NX_CCD_EPSILON] = 0.01f;
}

NxPhysicsSDK::~NxPhysicsSDK() = default;

NxPhysicsSDK* NxCreatePhysicsSDK(uint32_t sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* output,
                                 const NxPhysicsSDKDesc& desc) {
    (void)desc;
    // A wrong version or an SDK that already exists leaves the installed allocator and Bullet's
    // hooks untouched. After release() a new SDK can be created.
    if (sdkVersion != NX_PHYSICS_SDK_VERSION || s_KitSDK != nullptr) return nullptr;
    s_KitAllocator = allocator;
    // Bullet has separate hooks for plain and aligned requests. Both pairs lead to blocks with the
    // kit's header, which KitAlignedFree depends on.
    btAlignedAllocSetCustom(&KitBulletAllocate, &KitAlignedFree);
    btAlignedAllocSetCustomAligned(&KitAlignedAllocate, &KitAlignedFree);
    // The kit's wake counter: a body resting this long goes to sleep.
    gDeactivationTime = 0.4f;
    s_KitSDK = new NxPhysicsSDK(output);
    return s_KitSDK;
}

NxPhysicsSDK* NxGetPhysicsSDK() { return s_KitSDK; }
bool NxInitCooking(NxUserAllocator*, NxUserOutputStream*) { return true; }
void NxCloseCooking() {}

void NxPhysicsSDK::release() {
    while (!m_Scenes.empty()) releaseScene(*m_Scenes.back());
    // The global is cleared only after the scenes are gone, so errors raised while they are torn
    // down can still be reported.
    if (s_KitSDK == this) s_KitSDK = nullptr;
    delete this;
}

void NxPhysicsSDK::reportError(NxErrorCode code, const char* message, const char* file, int line) const {
    if (m_Output != nullptr) m_Output->reportError(code, message, file, line);
}

bool NxPhysicsSDK::setParameter(NxParameter parameter, float value) {
    // The enum is checked as an int because callers can cast any number to it, and it indexes
    // m_Parameters directly.
    if (int(parameter) < 0 || int(parameter) >= NX_PARAMS_NUM_VALUES) {
        reportError(NXE_INVALID_PARAMETER, "setParameter: unknown parameter", "platform/physics", __LINE__);
        return false;
    }
    if (!NxIsFinite(value)) {
        reportError(NXE_INVALID_PARAMETER, "setParameter: the value is not finite", "platform/physics", __LINE__);
        return false;
    }
    m_Parameters[parameter] = value;
    return true;
}

float NxPhysicsSDK::getParameter(NxParameter parameter) const {
    // An unknown parameter gives 0 without a report, which a caller can't tell from a stored 0.
    if (int(parameter) < 0 || int(parameter) >= NX_PARAMS_NUM_VALUES) return 0;
    return m_Parameters[parameter];
}

// The new scene belongs to the SDK: it ends through releaseScene or, at the latest, in release().
NxScene* NxPhysicsSDK::createScene(const NxSceneDesc& desc) {
    if (!NxIsFinite(desc.gravity) || !NxIsFinite(desc.maxTimestep) || desc.maxTimestep <= 0) {
        reportError(NXE_INVALID_PARAMETER, "createScene: invalid scene description", "platform/physics", __LINE__);
        return nullptr;
    }
    NxScene* scene = new NxScene(*this, desc);
    m_Scenes.push_back(scene);
    return scene;
}

void NxPhysicsSDK::releaseScene(NxScene& scene) {
    for (size_t i = 0; i < m_Scenes.size(); ++i) {
        if (m_Scenes[i] == &scene) {
            // The scene leaves the list before it is deleted, so its destructor runs while the
            // list no longer names it. The loop in release() also needs this removal to come to an
            // end. A scene not in the list is left alone.
            m_Scenes.erase(m_Scenes.begin() + long(i));
            delete &scene;
            return;
        }
    }
}

NxCCDSkeleton* NxPhysicsSDK::createCCDSkeleton(const NxSimpleTriangleMesh& mesh) {
    // A stride must cover three 4-byte values. Larger strides are fine: the copy takes the first
    // 12 bytes of each record and packs them tightly.
    if (mesh.points == nullptr || mesh.triangles == nullptr || mesh.numVertices == 0 || mesh.numTriangles == 0 ||
        mesh.pointStrideBytes < 12 || mesh.triangleStrideBytes < 12)
        return nullptr;
    NxCCDSkeleton* skeleton = new NxCCDSkeleton();
    skeleton->m_Points.resize(size_t(mesh.numVertices) * 3);
    for (uint32_t i = 0; i < mesh.numVertices; ++i)
        std::memcpy(&skeleton->m_Points[size_t(i) * 3],
                    static_cast<const char*>(mesh.points) + i * mesh.pointStrideBytes, 12);
    skeleton->m_Triangles.resize(size_t(mesh.numTriangles) * 3);
    for (uint32_t i = 0; i < mesh.numTriangles; ++i) {
        std::memcpy(&skeleton->m_Triangles[size_t(i) * 3],
                    static_cast<const char*>(mesh.triangles) + i * mesh.triangleStrideBytes, 12);
        for (int k = 0; k < 3; ++k) {
            // Indices are checked after the copy, so the skeleton is deleted on a bad one. With 8
            // vertices the largest accepted index is 7.
            if (skeleton->m_Triangles[size_t(i) * 3 + size_t(k)] >= mesh.numVertices) {
                delete skeleton;
                reportError(NXE_INVALID_PARAMETER, "createCCDSkeleton: index outside the vertices", "platform/physics",
                            __LINE__);
                return nullptr;
            }
        }
    }
    // Counted only once the whole mesh has passed; releaseCCDSkeleton takes it off again.
    ++m_SkeletonCount;
    return skeleton;
}

void NxPhysicsSDK::releaseCCDSkeleton(NxCCDSkeleton& skeleton) {
    --m_SkeletonCount;
    delete &skeleton;
}

// --- Materials -----------------------------------------------------------------------------------

void NxMaterial::loadFromDesc(const NxMaterialDesc& desc) {
    // All or nothing: an invalid description leaves the previous values in place.
    if (!desc.isValid()) {
        KitReport(NXE_INVALID_PARAMETER, "NxMaterial::loadFromDesc: invalid description", __LINE__);
        return;
    }
    m_Desc = desc;
}

void NxMaterial::setDynamicFriction(float value) {
    // A refused value is reported and the old friction stays.
    if (!NxIsFinite(value) || value < 0) return KitReport(NXE_INVALID_PARAMETER, "invalid friction", __LINE__);
    m_Desc.dynamicFriction = value;
}
void NxMaterial::setStaticFriction(float value) {
    if (!NxIsFinite(value) || value < 0) return KitReport(NXE_INVALID_PARAMETER, "invalid friction", __LINE__);
    m_Desc.staticFriction = value;
}
void NxMaterial::setRestitution(float value) {
    if (!NxIsFinite(value) || value < 0 || value > 1)
        return KitReport(NXE_INVALID_PARAMETER, "invalid restitution", __LINE__);
    m_Desc.restitution = value;
}

NxMaterial* NxScene::createMaterial(const NxMaterialDesc& desc) {
    if (!desc.isValid()) {
        KitReport(NXE_INVALID_PARAMETER, "createMaterial: invalid description", __LINE__);
        return nullptr;
    }
    // Takes the lowest free slot: with slots 0, 1 and 3 filled and 2 empty, the new material gets
    // index 2. The list grows only when there is no gap.
    uint16_t index = 0;
    while (index < m_Materials.size() && m_Materials[index] != nullptr) ++index;
    if (index >= 0xFFFF) return nullptr;
    NxMaterial* material = new NxMaterial(*this, index);
    material->m_Desc = desc;
    if (index == m_Materials.size())
        m_Materials.push_back(material);
    else
        m_Materials[index] = material;
    return material;
}

void NxScene::releaseMaterial(NxMaterial& material) {
    // Material 0 is the scene's default and lives with it.
    if (material.m_Index == 0 || material.m_Index >= m_Materials.size()) return;
    // The slot is emptied rather than erased, so the indices of the other materials stay as they
    // are.
    m_Materials[material.m_Index] = nullptr;
    delete &material;
}

NxMaterial* NxScene::getMaterialFromIndex(uint16_t index) const {
    // An index whose material was released resolves to material 0 until createMaterial fills the
    // slot again, and to the new material from then on. Slot 0 must be filled for this fallback.
    if (index < m_Materials.size() && m_Materials[index] != nullptr) return m_Materials[index];
    return m_Materials[0];
}

uint32_t NxScene::getNbMaterials() const {
    uint32_t count = 0;
    for (NxMaterial* material : m_Materials) count += material != nullptr ? 1 : 0;
    return count;
}
