/*
 * Gives each particle module one templated Transfer body that lists its stored fields, so the same
 * list serves whatever TransferFunction it is instantiated with. Each body passes the module's
 * base state through TransferModuleBase first, then its own fields, with Align calls where the
 * layout is padded. The sequence of calls is the stored sequence and the quoted strings are the
 * stored names, so reordering or renaming changes the data format even when the members stay the
 * same. Values pass through as they stand; the limits are applied by the CheckConsistency methods
 * in ParticleModules.cpp.
 */
#pragma once
// The serialized forms of the sixteen particle modules. Include from .cpp files that transfer a
// particle system (after the headers that define Mesh, Transform and ParticleSystem).

#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace Morva {

// Meta flag the speed ranges carry in the type tree.
constexpr uint32_t kParticleRangeMetaFlag = 0x200000;

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
}

// The burst arrays are flattened into separately named fields, with all counts before all times.
// Burst 2 is therefore cnt2 together with time2, which are not neighbours in the data. The four
// slots are transferred whatever the number in use.
template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(data.type, "m_Type");
    transfer.Transfer(data.rate, "rate");
    transfer.Transfer(data.burstCount[0], "cnt0");
    transfer.Transfer(data.burstCount[1], "cnt1");
    transfer.Transfer(data.burstCount[2], "cnt2");
    transfer.Transfer(data.burstCount[3], "cnt3");
    transfer.Transfer(data.burstTime[0], "time0");
    transfer.Transfer(data.burstTime[1], "time1");
    transfer.Transfer(data.burstTime[2], "time2");
    transfer.Transfer(data.burstTime[3], "time3");
    // The stored name differs from the member: this is how many of the four slots are in use, not
    // a particle count. A stored value above four still arrives here unchanged; CheckConsistency
    // and CountParticles both limit it before indexing the slots.
    transfer.Transfer(data.burstsInUse, "m_BurstCount");
    transfer.Align();
}

template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer) {
    // The version is set only while a type tree is built. With if constexpr the call is dropped
    // from other instantiations, so those TransferFunction types need no SetVersion.
    if constexpr (TransferFunction::kIsTypeTree) transfer.SetVersion(2);
    TransferModuleBase(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
}

template <class TransferFunction>
void SizeModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(curve, "curve");
}
template <class TransferFunction>
void RotationModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(curve, "curve");
}
template <class TransferFunction>
void SizeBySpeedModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(curve, "curve");
    // The flag is attached to the range alone; the curve above goes without it. CheckConsistency
    // later keeps the two ends of the range 0.001 apart.
    transfer.Transfer(range, "range", kParticleRangeMetaFlag);
}
template <class TransferFunction>
void RotationBySpeedModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(curve, "curve");
    transfer.Transfer(range, "range", kParticleRangeMetaFlag);
}
template <class TransferFunction>
void ColorModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(gradient, "gradient");
}
template <class TransferFunction>
void ColorBySpeedModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(gradient, "gradient");
    transfer.Transfer(range, "range", kParticleRangeMetaFlag);
}

template <class TransferFunction>
void UVModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(frameOverTime, "frameOverTime");
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(randomRow, "randomRow");
    // The padding belongs to the stored layout: without it, whatever is transferred after this
    // module would start at a different offset.
    transfer.Align();
}

template <class TransferFunction>
void VelocityModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}
template <class TransferFunction>
void ForceModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    // One Align covers both flags. Padding after each of them would move randomizePerFrame and
    // break the layout.
    transfer.Align();
}
template <class TransferFunction>
void ClampVelocityModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(magnitude, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    // The padding comes before dampen here, not at the end of the module, so dampen starts aligned
    // after the two flags. A new flag belongs above this line.
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}
template <class TransferFunction>
void ExternalForcesModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(multiplier, "multiplier");
}

template <class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer) {
    // The table must keep pace with kMaxPlanes. If the constant grew past six, the extra entries
    // would be null pointers handed over as field names; if it shrank, the initializer would no
    // longer compile.
    static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    TransferModuleBase(transfer);
    transfer.Transfer(type, "type");
    // Each plane slot is transferred, assigned or not, so the number of plane fields is fixed and
    // needs no stored count.
    for (int i = 0; i < kMaxPlanes; ++i) transfer.Transfer(planes[i], kPlaneNames[i]);
    transfer.Transfer(dampen, "dampen");
    transfer.Transfer(bounce, "bounce");
    transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(particleRadius, "particleRadius");
    transfer.Align();
    // The mask is handed over as a BitFieldView instead of the bare member, so the
    // TransferFunction sees a type of its own for it and can treat it differently from an ordinary
    // number.
    BitFieldView mask{collidesWith};
    transfer.Transfer(mask, "collidesWith");
    transfer.Transfer(quality, "quality");
    // This second Align separates quality from voxelSize, as the first separates particleRadius
    // from the mask. Both are part of the layout.
    transfer.Align();
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
}

// Two slots are stored per kind, and the first has no number in its name:
// subEmitters[kCollision][0] is subEmitterCollision and subEmitters[kCollision][1] is
// subEmitterCollision1. The calls are written out, so the stored order is birth, collision, death
// whatever values the enumerators have. Empty slots are transferred too; GetSubEmitters skips them
// at run time.
template <class TransferFunction>
void SubModule::Transfer(TransferFunction& transfer) {
    TransferModuleBase(transfer);
    transfer.Transfer(subEmitters[kBirth][0], "subEmitterBirth");
    transfer.Transfer(subEmitters[kBirth][1], "subEmitterBirth1");
    transfer.Transfer(subEmitters[kCollision][0], "subEmitterCollision");
    transfer.Transfer(subEmitters[kCollision][1], "subEmitterCollision1");
    transfer.Transfer(subEmitters[kDeath][0], "subEmitterDeath");
    transfer.Transfer(subEmitters[kDeath][1], "subEmitterDeath1");
}

}  // namespace Morva
