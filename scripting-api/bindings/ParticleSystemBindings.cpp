// ParticleSystem: every body dereferences the receiver (NullReferenceException for a null or
// destroyed system) and first finishes this frame's particle update jobs, so no body touches
// particle data a job may still be writing.
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "platform/managed/Array.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/rendering/ParticleSystem.h"

namespace MorvaEngine {
namespace {

// Compares sizes only, not the order of fields. A field moved in one struct must be moved in the
// other, or SetParticles and GetParticles would exchange wrong values while this still compiles.
static_assert(sizeof(MorvaEngine::ParticleSystem::Particle) == sizeof(Morva::ParticleRecord),
              "script particles travel as the engine's records");

// The receiver is resolved first, so a dead system raises without waiting for any job.
// FinishUpdateJobs is called on the class and not on this system. New bodies should get their
// system through here to keep that order.
Morva::ParticleSystem& ParticleSystemSelf(MorvaEngine::ParticleSystem* self) {
    Morva::ParticleSystem& system = ScriptingObjectToParticleSystemOrThrow(self);
    Morva::ParticleSystem::FinishUpdateJobs();
    return system;
}

// The records of a particle array (null for a null or empty array).
Morva::ParticleRecord* ParticleRecordsOf(managed::ArrayBase* array, int32_t& length) {
    // The length is written on every path, so callers can rely on 0 whenever the returned pointer
    // is null.
    length = array != nullptr ? array->Length() : 0;
    if (length == 0) return nullptr;
    // The element type is fixed by the managed signature; a mismatch would copy past the elements.
    if (array->GetElementSize() != sizeof(Morva::ParticleRecord))
        RaiseArgumentException("particle array of the wrong element type");
    // Points into the managed array itself, not at a copy: what GetParticles writes through it
    // lands directly in the script's elements.
    return static_cast<Morva::ParticleRecord*>(array->Data());
}

int32_t ParticleSystem_get_isPlaying(MorvaEngine::ParticleSystem* self) {
    return ParticleSystemSelf(self).IsPlaying() ? 1 : 0;
}
// Even a plain count goes through ParticleSystemSelf, because an update job still running could
// change it.
int32_t ParticleSystem_get_particleCount(MorvaEngine::ParticleSystem* self) {
    return ParticleSystemSelf(self).GetParticleCount();
}
int32_t ParticleSystem_get_enableEmission(MorvaEngine::ParticleSystem* self) {
    return ParticleSystemSelf(self).GetEnableEmission() ? 1 : 0;
}
// Any nonzero value counts as true.
void ParticleSystem_set_enableEmission(MorvaEngine::ParticleSystem* self, int32_t value) {
    ParticleSystemSelf(self).SetEnableEmission(value != 0);
}
float ParticleSystem_get_startSpeed(MorvaEngine::ParticleSystem* self) {
    return ParticleSystemSelf(self).GetStartSpeed();
}
void ParticleSystem_set_startSpeed(MorvaEngine::ParticleSystem* self, float value) {
    ParticleSystemSelf(self).SetStartSpeed(value);
}
float ParticleSystem_get_startSize(MorvaEngine::ParticleSystem* self) {
    return ParticleSystemSelf(self).GetStartSize();
}
void ParticleSystem_set_startSize(MorvaEngine::ParticleSystem* self, float value) {
    ParticleSystemSelf(self).SetStartSize(value);
}

// A negative size or one past the array's end uses the whole array.
void ParticleSystem_SetParticles(MorvaEngine::ParticleSystem* self, managed::ArrayBase* particles, int32_t size) {
    // Resolved before the array is looked at, so a dead system raises its own exception even if
    // the array has the wrong element type.
    Morva::ParticleSystem& system = ParticleSystemSelf(self);
    int32_t length = 0;
    Morva::ParticleRecord* records = ParticleRecordsOf(particles, length);
    // For an array of 10, size 4 gives 4, size 0 gives 0, and size -1 or 12 gives 10. A null array
    // has length 0, so the count is 0 for any size and the system receives a null pointer with
    // count 0.
    const int32_t count = size >= 0 && size <= length ? size : length;
    system.SetParticles(records, count);
}
int32_t ParticleSystem_GetParticles(MorvaEngine::ParticleSystem* self, managed::ArrayBase* particles) {
    Morva::ParticleSystem& system = ParticleSystemSelf(self);
    int32_t length = 0;
    Morva::ParticleRecord* records = ParticleRecordsOf(particles, length);
    // A null or empty array has no room for a particle, so the answer is 0 even when the system
    // has live ones.
    if (records == nullptr) return 0;
    // The array length is passed as the capacity. The result tells the script how many leading
    // elements to read.
    return system.GetParticles(records, length);
}

// The managed order is time, then restart; the engine takes restart first. Bool and float convert
// into each other silently, so swapped arguments would still compile.
void ParticleSystem_Internal_Simulate(MorvaEngine::ParticleSystem* self, float t, int32_t restart) {
    ParticleSystemSelf(self).Simulate(restart != 0, t);
}
// The managed call carries no argument besides the receiver, so Play gets a constant true.
void ParticleSystem_Internal_Play(MorvaEngine::ParticleSystem* self) { ParticleSystemSelf(self).Play(true); }
void ParticleSystem_Internal_Stop(MorvaEngine::ParticleSystem* self) { ParticleSystemSelf(self).Stop(); }
void ParticleSystem_INTERNAL_CALL_Emit(MorvaEngine::ParticleSystem* self, int32_t count) {
    ParticleSystemSelf(self).Emit(count);
}

}  // namespace

// Makes the bodies above reachable under their call IDs. The getters and setters of one property
// are registered separately, so a new property needs a line for each.
void RegisterParticleSystemBindings() {
    RegisterICall<ICall::ParticleSystem_get_isPlaying>(&ParticleSystem_get_isPlaying);
    RegisterICall<ICall::ParticleSystem_get_particleCount>(&ParticleSystem_get_particleCount);
    RegisterICall<ICall::ParticleSystem_get_enableEmission>(&ParticleSystem_get_enableEmission);
    RegisterICall<ICall::ParticleSystem_set_enableEmission>(&ParticleSystem_set_enableEmission);
    RegisterICall<ICall::ParticleSystem_get_startSpeed>(&ParticleSystem_get_startSpeed);
    RegisterICall<ICall::ParticleSystem_set_startSpeed>(&ParticleSystem_set_startSpeed);
    RegisterICall<ICall::ParticleSystem_get_startSize>(&ParticleSystem_get_startSize);
    RegisterICall<ICall::ParticleSystem_set_startSize>(&ParticleSystem_set_startSize);
    RegisterICall<ICall::ParticleSystem_SetParticles>(&ParticleSystem_SetParticles);
    RegisterICall<ICall::ParticleSystem_GetParticles>(&ParticleSystem_GetParticles);
    RegisterICall<ICall::ParticleSystem_Internal_Simulate>(&ParticleSystem_Internal_Simulate);
    RegisterICall<ICall::ParticleSystem_Internal_Play>(&ParticleSystem_Internal_Play);
    RegisterICall<ICall::ParticleSystem_Internal_Stop>(&ParticleSystem_Internal_Stop);
    RegisterICall<ICall::ParticleSystem_INTERNAL_CALL_Emit>(&ParticleSystem_INTERNAL_CALL_Emit);
}

}  // namespace MorvaEngine
