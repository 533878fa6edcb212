/*
 * Keeps the project's 2D physics settings and surface material, and publishes the solver values
 * that the rest of the 2D code reads. Reset and AwakeAfterLoad copy the settings, with angles
 * turned into radians, into one shared struct that GetPhysics2DTuning hands out by const
 * reference; gravity goes straight to the Box2D world instead. CheckConsistency limits the stored
 * fields but does not publish them, so a changed field takes effect after the matching Apply call.
 * The module entry registered at the end leads to RegisterPhysics2DClasses, whose hooks for the
 * settings class start and stop 2D physics.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

// Angles are stored in degrees and published in radians: the default angular correction of 8
// becomes about 0.14.
constexpr float kPhysics2DDegToRad = 3.14159265358979f / 180.0f;

// Gravity is stored as a "Vector2f".
struct Physics2DGravityField {
    // Points at the settings' own two floats, so reading through this wrapper fills m_Gravity in
    // place.
    float* xy;
};

// All zero until the first Physics2DSettings is constructed; ApplyTuningValues is its one writer.
Physics2DTuning s_Physics2DTuning = {};

// NaN needs its own test because std::clamp compares with it, finds neither bound exceeded and
// returns NaN. Infinities end at the nearer bound.
float ClampTuning(float value, float lo, float hi) { return std::isnan(value) ? lo : std::clamp(value, lo, hi); }

}  // namespace

template <>
struct SerializeTraits<Physics2DGravityField> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Two floats of four bytes each.
    static constexpr size_t kMinimumEncodedSize = 8;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    static void Transfer(Physics2DGravityField& data, TransferFunction& transfer) {
        transfer.Transfer(data.xy[0], "x");
        transfer.Transfer(data.xy[1], "y");
    }
};

// The reference stays live: values read through it change at the next ApplyTuningValues, while
// values copied out of it do not.
const Physics2DTuning& GetPhysics2DTuning() { return s_Physics2DTuning; }

// --- Material ------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(PhysicsMaterial2D)

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, int creationMode)
    : NamedObject(label, creationMode), friction(0.4f), bounciness(0) {}
PhysicsMaterial2D::~PhysicsMaterial2D() = default;

void PhysicsMaterial2D::Reset() {
    Super::Reset();
    friction = 0.4f;
    bounciness = 0;
}

void PhysicsMaterial2D::CheckConsistency() {
    Super::CheckConsistency();
    // A NaN friction becomes 0 here, not the default 0.4.
    friction = ClampTuning(friction, 0, 100000);
    bounciness = ClampTuning(bounciness, 0, 100000);
}

template <class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(friction, "friction", 0x800);
    transfer.Transfer(bounciness, "bounciness", 0x800);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

// --- Settings ------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(Physics2DSettings)

Physics2DSettings::Physics2DSettings(MemoryLabel label, int creationMode) : GlobalGameManager(label, creationMode) {
    // The numeric fields have no initializers, so Reset must fill them before anything reads them.
    // It also publishes the tuning, so constructing a settings object replaces the shared values.
    Reset();
}
Physics2DSettings::~Physics2DSettings() = default;

Physics2DSettings* GetPhysics2DSettingsPtr() {
    return dynamic_object_cast<Physics2DSettings>(GlobalManagerAt(kPhysics2DSettings));
}

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    Physics2DGravityField gravity{m_Gravity};
    transfer.Transfer(gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_RaycastsStartInColliders, "m_RaycastsStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    // The three bools above can leave the stream off its alignment, so it is realigned before the
    // matrix.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

void Physics2DSettings::Reset() {
    Super::Reset();
    m_Gravity[0] = 0;
    m_Gravity[1] = -9.81f;
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8;
    m_MaxTranslationSpeed = 100;
    m_MaxRotationSpeed = 360;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    // Must follow the assignments above, since it copies them. The world's gravity is not touched
    // here; that takes ApplyGravity.
    ApplyTuningValues();
    // Only adds rows: a matrix of 10 rows keeps them and gains 22 with every bit set, which
    // collide with all layers. A matrix of 32 or more rows passes through Reset unchanged.
    if (m_LayerCollisionMatrix.size() < 32) m_LayerCollisionMatrix.resize(32, 0xffffffffu);
}

void Physics2DSettings::CheckConsistency() {
    Super::CheckConsistency();
    // The solver gets at least one iteration of each kind, even from a stored zero or negative
    // count.
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    for (float* value : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed,
                         &m_MaxRotationSpeed, &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep,
                         &m_LinearSleepTolerance, &m_AngularSleepTolerance})
        *value = ClampTuning(*value, 0.0001f, 1000000.0f);
    // This value becomes the radius of polygon shapes, and its range ends at 1 instead of 1000000.
    m_MinPenetrationForPenalty = ClampTuning(m_MinPenetrationForPenalty, 0.0001f, 1.0f);
}

void Physics2DSettings::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    ApplyGravity();
    ApplyTuningValues();
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        EmitLogMessage("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31", 0, "", 308,
                       kLogModeError, 0, 0);
        return false;
    }
    if (size_t(layer1) >= m_LayerCollisionMatrix.size()) return false;
    // Reads the row of layer1 alone, so both orders of a pair agree only if the matrix is
    // symmetric. With bit 2 of row 3 clear, (3, 2) is ignored whatever row 2 holds.
    return (m_LayerCollisionMatrix[size_t(layer1)] & (1u << layer2)) == 0;
}

void Physics2DSettings::ApplyGravity() {
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr) return;
    b2Vec2 gravity(m_Gravity[0], m_Gravity[1]);
    world->SetGravity(gravity);
    // Zero gravity gives a resting body no new pull, so sleepers are left asleep.
    if (gravity.x == 0 && gravity.y == 0) return;
    // Box2D does not integrate sleeping bodies and SetGravity wakes none, so without this a
    // resting body would ignore the new direction. Static and kinematic bodies, and those with
    // gravity scale 0, do not respond to gravity and are skipped.
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0) body->SetAwake(true);
}

void Physics2DSettings::ApplyTuningValues() {
    Physics2DTuning& t = s_Physics2DTuning;
    // TessellatePaths reads this while building shapes, so polygon shapes already built keep their
    // earlier radius.
    t.polygonRadius = m_MinPenetrationForPenalty;
    t.velocityThreshold = m_VelocityThreshold;
    t.maxLinearCorrection = m_MaxLinearCorrection;
    t.maxAngularCorrection = m_MaxAngularCorrection * kPhysics2DDegToRad;
    t.maxTranslation = m_MaxTranslationSpeed;
    t.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    t.maxRotation = m_MaxRotationSpeed * kPhysics2DDegToRad;
    // Squared after the conversion: 360 degrees gives about 6.28 radians and a square of about
    // 39.5.
    t.maxRotationSquared = t.maxRotation * t.maxRotation;
    t.baumgarte = m_BaumgarteScale;
    t.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    t.timeToSleep = m_TimeToSleep;
    t.linearSleepTolerance = m_LinearSleepTolerance;
    t.angularSleepTolerance = m_AngularSleepTolerance * kPhysics2DDegToRad;
}

void Physics2DSettings::InitializeClass() {
    // Lets data stored under the first name load into m_ChangeStopsCallbacks.
    RegisterAllowNameConversion("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    GetGlobalCallbacks()[kAfterLevelUnloaded].Register(&RecreateWorldIfEmpty);
    InitializePhysics2D();
}

void Physics2DSettings::CleanupClass() {
    // Unregistered before the shutdown, so a later level unload cannot call RecreateWorldIfEmpty
    // on a module that has ended. The pointer must be the one InitializeClass registered.
    GetGlobalCallbacks()[kAfterLevelUnloaded].Unregister(&RecreateWorldIfEmpty);
    ShutdownPhysics2D();
}

void RegisterPhysics2DClasses() {
    AddClassLifecycleCallbacks(Physics2DSettings::kClassID, &Physics2DSettings::RegisterClass,
                               &Physics2DSettings::InitializeClass, nullptr, &Physics2DSettings::CleanupClass);
    AddClassLifecycleCallbacks(PhysicsMaterial2D::kClassID, &PhysicsMaterial2D::RegisterClass, nullptr, nullptr,
                               nullptr);
    RegisterCollider2DClasses();
    RegisterPolygonCollider2DClasses();
    RegisterJoint2DClasses();
}

// Fills the entry's second hook; this module has no work for it.
static void Physics2DModuleSecondHook() {}
void RegisterPhysics2DModule() {
    AddModuleInitializer(RuntimeModuleEntry{&RegisterPhysics2DClasses, &Physics2DModuleSecondHook});
}
