#pragma once
// 2D physics settings (global manager slot 16) and the 2D physics material. The settings' class
// lifetime starts and ends the 2D physics module (Physics2DManager.h).

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/PPtr.h"

class PhysicsMaterial2D : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(PhysicsMaterial2D, 62)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~PhysicsMaterial2D() override;
    void CheckConsistency() override;
    void Reset() override;

    float friction;
    float bounciness;
};

// The library's tuning values as the settings last wrote them. Box2D 2.4 compiles most of them in;
// the velocity threshold reaches each fixture as its restitution threshold (see README.md).
struct Physics2DTuning {
    float polygonRadius;
    float velocityThreshold;
    float maxLinearCorrection;
    float maxAngularCorrection;  // radians
    float maxTranslation, maxTranslationSquared;
    float maxRotation, maxRotationSquared;  // radians
    float baumgarte;
    float toiBaumgarte;
    float timeToSleep;
    float linearSleepTolerance;
    float angularSleepTolerance;  // radians
};
const Physics2DTuning& GetPhysics2DTuning();

class Physics2DSettings : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(Physics2DSettings, 19)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~Physics2DSettings() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;

    // True when bit layer2 of entry layer1 is clear; layers outside 0..31 report and collide. Entries
    // missing from a short stored matrix collide.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void ApplyGravity();
    void ApplyTuningValues();

    float m_Gravity[2];
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_MinPenetrationForPenalty;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_RaycastsHitTriggers;
    bool m_RaycastsStartInColliders;
    bool m_ChangeStopsCallbacks;
    std::vector<uint32_t> m_LayerCollisionMatrix;

    static void InitializeClass();
    static void CleanupClass();
};

Physics2DSettings* GetPhysics2DSettingsPtr();

// Records the 2D physics classes' lifetime callbacks (settings, material, Rigidbody2D, the box,
// circle and edge colliders and the 2D joints; polygon colliders keep their class-table placeholders).
void RegisterPhysics2DClasses();
// Appends the 2D physics module to the optional runtime modules.
void RegisterPhysics2DModule();
