/*
 * Keeps the list of active particle systems and steps them once a frame in two phases.
 * BeginUpdateAll prepares each listed system, shares out the collision rays and submits one job
 * per system; EndUpdateAll waits for the jobs, finishes the updates, retires systems that have run
 * dry and then delivers collision messages. Code that frees or clears a system between the phases
 * has to call FinishUpdateJobs first, as the destructor and Deactivate do. Play, Stop, Clear,
 * Simulate and Cull steer a system through the flags playing, stopEmitting, needRestart and culled
 * in its run state, and they decide whether it is in the list. RegisterParticleClasses hooks the
 * phases into the player loop and level loading.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleModuleTransfer.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Time/TimeManager.h"

namespace Morva {

MORVA_IMPLEMENT_OBJECT_CLASS(ParticleSystem)

namespace {
// Main-thread globals of the frame phases.
std::vector<ParticleSystem*>& ActiveParticleSystems() {
    // Built on first use, so it does not depend on the initialization order of other translation
    // units.
    static std::vector<ParticleSystem*> systems = [] {
        std::vector<ParticleSystem*> v;
        v.reserve(32);
        return v;
    }();
    return systems;
}
// True from the moment BeginUpdateAll submits its jobs until FinishUpdateJobs has finished them;
// it makes repeated FinishUpdateJobs calls in one frame cheap no-ops.
bool s_ParticleJobsPending = false;
// The job group of the systems without a ray budget, left running between the two phases. -1 means
// there is no group to wait for.
int s_ParticleGroupB = -1;

// Without a time manager the delta is 0, which BeginUpdateAll treats as a frame with nothing to
// step.
float ParticleFrameDelta() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}
double ParticleCurrentTime() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeDouble() : 0.0;
}

// Collision messages found during the walk, delivered after it.
struct PendingParticleCollision {
    // Both objects are held by instance ID, not by pointer, because an earlier message may destroy
    // them before this one is delivered.
    int32_t systemGameObject;
    int32_t hitObject;
};
}  // namespace

// One table of callbacks shared by all systems. Entries may be null, so the callers here test each
// pointer before they use it.
ParticleRendererServices& GetParticleRendererServices() {
    static ParticleRendererServices services;
    return services;
}

void ParticleSystemSettings::CheckConsistency() {
    // The negated comparisons also catch NaN, which fails every comparison: a NaN length becomes
    // 0.1, and a NaN delay or speed becomes 0.
    if (!(lengthInSec >= 0.1f)) lengthInSec = 0.1f;
    if (lengthInSec > 100000.0f) lengthInSec = 100000.0f;
    if (!(startDelay >= 0.0f)) startDelay = 0.0f;
    if (!(speed >= 0.0f)) speed = 0.0f;
}

// Moves the system clock and ages the queued sub-emit commands by the same step, so their ages
// stay in line with the system's time.
void ParticleSystemRunState::AdvanceTime(const ParticleSystemSettings& settings, float step) {
    time += step;
    for (SubEmitCommand& command : subEmitCommands) command.age += step;
    if (settings.looping) {
        // A looping clock wraps by subtraction and keeps the remainder: with a length of 5, time
        // 4.9 and a step of 0.2 give time 0.1 and one more loop. OnRendererBecameVisible relies on
        // loopCount to rebuild the total time played.
        if (time > settings.lengthInSec) {
            time -= settings.lengthInSec;
            ++loopCount;
        }
    } else {
        // A system that does not loop stays at its end time.
        time = std::min(time, settings.lengthInSec);
    }
}

// --- Construction ---------------------------------------------------------------------------------

ParticleSystem::ParticleSystem(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_Settings(new ParticleSystemSettings()),
      m_State(new ParticleSystemRunState()),
      m_Size(new SizeModule()),
      m_Rotation(new RotationModule()),
      m_Color(new ColorModule()),
      m_UV(new UVModule()),
      m_Velocity(new VelocityModule()),
      m_Force(new ForceModule()),
      m_ExternalForces(new ExternalForcesModule()),
      m_ClampVelocity(new ClampVelocityModule()),
      m_SizeBySpeed(new SizeBySpeedModule()),
      m_RotationBySpeed(new RotationBySpeedModule()),
      m_ColorBySpeed(new ColorBySpeedModule()),
      m_Collision(new CollisionModule()),
      m_Sub(new SubModule()) {}

ParticleSystem::~ParticleSystem() {
    // A job may still be stepping this system.
    FinishUpdateJobs();
    // Has to come before the deletes and the end of the object, or the list would keep a dangling
    // pointer for the next frame's walk.
    RemoveFromActiveList();
    delete m_State;
    delete m_Settings;
    delete m_Size;
    delete m_Rotation;
    delete m_Color;
    delete m_UV;
    delete m_Velocity;
    delete m_Force;
    delete m_ExternalForces;
    delete m_ClampVelocity;
    delete m_SizeBySpeed;
    delete m_RotationBySpeed;
    delete m_ColorBySpeed;
    delete m_Collision;
    delete m_Sub;
}

// Reads or writes the settings and all modules through one code path. The consistency checks
// follow directly on the value they guard, so ranges hold before anything else uses the data.
template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    ParticleSystemSettings& s = *m_Settings;
    transfer.Transfer(s.lengthInSec, "lengthInSec");
    transfer.Transfer(s.startDelay, "startDelay");
    transfer.Transfer(s.speed, "speed");
    transfer.Transfer(s.randomSeed, "randomSeed");
    transfer.Transfer(s.looping, "looping");
    transfer.Transfer(s.prewarm, "prewarm");
    transfer.Transfer(s.playOnAwake, "playOnAwake");
    transfer.Transfer(s.moveWithTransform, "moveWithTransform");
    s.CheckConsistency();
    m_Initial.enabled = true;
    transfer.Transfer(m_Initial, "InitialModule");
    m_Initial.CheckConsistency();
    transfer.Transfer(m_Shape, "ShapeModule");
    m_Shape.CheckConsistency();
    transfer.Transfer(m_Emission, "EmissionModule");
    m_Emission.CheckConsistency();
    transfer.Transfer(*m_Size, "SizeModule");
    transfer.Transfer(*m_Rotation, "RotationModule");
    transfer.Transfer(*m_Color, "ColorModule");
    transfer.Transfer(*m_UV, "UVModule");
    m_UV->CheckConsistency();
    transfer.Transfer(*m_Velocity, "VelocityModule");
    transfer.Transfer(*m_Force, "ForceModule");
    transfer.Transfer(*m_ExternalForces, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocity, "ClampVelocityModule");
    m_ClampVelocity->CheckConsistency();
    transfer.Transfer(*m_SizeBySpeed, "SizeBySpeedModule");
    m_SizeBySpeed->CheckConsistency();
    transfer.Transfer(*m_RotationBySpeed, "RotationBySpeedModule");
    m_RotationBySpeed->CheckConsistency();
    transfer.Transfer(*m_ColorBySpeed, "ColorBySpeedModule");
    m_ColorBySpeed->CheckConsistency();
    transfer.Transfer(*m_Collision, "CollisionModule");
    m_Collision->CheckConsistency();
    transfer.Transfer(*m_Sub, "SubModule");
    // Only after a read, and only once every module has its new values, since the answer depends
    // on the modules. invalidateProcedural stays set until AwakeAfterLoad or a restarting Play
    // clears it, so IsProcedural returns false until then.
    if constexpr (TransferFunction::kIsReading) {
        m_State->supportsProcedural = ComputeSupportsProcedural();
        m_State->invalidateProcedural = true;
    }
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

// --- Active list ----------------------------------------------------------------------------------

const std::vector<ParticleSystem*>& ParticleSystem::GetActiveSystems() { return ActiveParticleSystems(); }

// m_ActiveIndex is the system's slot in the list, or -1 when it is not listed. The early return
// makes a second call harmless and rules out duplicates.
void ParticleSystem::AddToActiveList() {
    if (m_ActiveIndex >= 0) return;
    std::vector<ParticleSystem*>& list = ActiveParticleSystems();
    m_ActiveIndex = int(list.size());
    list.push_back(this);
}

// Removes in constant time by moving the last system into the freed slot: removing A from A, B, C
// leaves C, B. The order of the list is therefore not stable, and loops that remove while walking
// must look at the same index again.
void ParticleSystem::RemoveFromActiveList() {
    if (m_ActiveIndex < 0) return;
    std::vector<ParticleSystem*>& list = ActiveParticleSystems();
    ParticleSystem* last = list.back();
    list[size_t(m_ActiveIndex)] = last;
    last->m_ActiveIndex = m_ActiveIndex;
    list.pop_back();
    // Set last, because when this system is itself the last entry the line that updates the moved
    // system's index has just written to this same field.
    m_ActiveIndex = -1;
}

bool ParticleSystem::IsGameObjectActive() const {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr && go->IsActiveInHierarchy();
}

// Copies the transform into the run state, with scale kept apart from the two matrices. Without a
// game object or transform the previous values stay.
void ParticleSystem::RefreshTransformState() {
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->GetTransform() : nullptr;
    if (transform == nullptr) return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_State->localToWorld.SetTR(position, rotation);
    m_State->worldToLocal.SetTRInverse(position, rotation);
    m_State->emitterScale = transform->GetWorldScaleLossy();
}

// --- Lifecycle ------------------------------------------------------------------------------------

void ParticleSystem::ResetInContext() {
    Super::ResetInContext();
    ParticleRendererServices& services = GetParticleRendererServices();
    if (services.addRenderer == nullptr) return;
    std::string error;
    if (!services.addRenderer(*this, error) && !error.empty()) ErrorStringObject(error.c_str(), GetInstanceID());
}

void ParticleSystem::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // The seeds are reset even for an inactive object; the early return below skips only the parts
    // that need a live one.
    m_Initial.ResetSeed(*m_Settings);
    m_Shape.AwakeAfterLoad(this, *m_Settings);
    if (GetGameObjectPtr() == nullptr || awakeMode == 0 || !IsGameObjectActive()) return;
    RefreshTransformState();
    m_State->maxSize = 0.0f;
    // Clears the mark that reading the data left behind, so Play can see the system as procedural.
    m_State->invalidateProcedural = false;
    // Mode 16 marks an awake that must not start the system by itself.
    if (m_Settings->playOnAwake && awakeMode != 16) Play(true);
    // Particles may exist without the system playing, and they still need updates, so either
    // condition lists it.
    if (m_Particles.GetSize() > 0 || m_State->playing) AddToActiveList();
}

void ParticleSystem::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    // Jobs must be done before Clear empties the particle arrays they work on.
    FinishUpdateJobs();
    m_State->needRestart = true;
    // Set before Clear, which ends playback only when stopEmitting is on. With needRestart, the
    // next Play begins from time zero.
    m_State->stopEmitting = true;
    Clear(false);
    RemoveFromActiveList();
}

// Zero seconds are asked for, but the span really simulated is the one ComputePrewarmStart returns
// to Simulate.
void ParticleSystem::PrewarmOnPlay() {
    if (m_Settings->looping) Simulate(true, 0.0f);
}

// Starts or resumes the system. allowPrewarm is false when Simulate calls in, which stops Play and
// Simulate from calling each other without end through PrewarmOnPlay.
void ParticleSystem::Play(bool allowPrewarm) {
    if (!IsGameObjectActive()) return;
    ParticleSystemRunState& state = *m_State;
    // A sub-emitter that is already playing is left alone. Otherwise it is marked for restart and
    // listed, without touching stopEmitting or the start delay.
    if (state.isSubEmitter) {
        if (state.playing) return;
        state.playing = true;
        state.needRestart = true;
    } else {
        state.stopEmitting = false;
        state.playing = true;
        // Without needRestart everything in this block is skipped and the system goes on from its
        // present time and particles, as it does after Simulate.
        if (state.needRestart) {
            // Settings changed in code since the last read (modules switched on) count from here on.
            state.supportsProcedural = ComputeSupportsProcedural();
            if (m_Settings->prewarm) {
                if (allowPrewarm) PrewarmOnPlay();
            } else {
                state.delayRemaining = m_Settings->startDelay;
            }
            // Prewarming went through Simulate, which switches playing off and takes the system
            // off the list. The flag is restored here and the list entry at the end of Play.
            state.playing = true;
            state.time = 0.0f;
            state.loopCount = 0;
            state.invalidateProcedural = false;
            state.accumulatedTime = 0.0f;
            state.emissionAccumulator = EmissionAccumulator();
        }
        // A procedural system that is out of view does not run. Culling it again stamps the
        // current time, from which OnRendererBecameVisible works out how much to catch up.
        if (state.culled && IsProcedural()) {
            Cull();
            return;
        }
    }
    AddToActiveList();
}

// Stops emission only: existing particles live on, and EndUpdateAll ends playback when the last
// one is gone.
void ParticleSystem::Stop() {
    m_State->needRestart = true;
    m_State->stopEmitting = true;
}

// Drops live particles, incoming ones and queued procedural emits. A system that is still emitting
// keeps playing and fills up again; one that has stopped emitting ends here. finish also brings
// the bounds and the finishing step up to date with the empty arrays.
void ParticleSystem::Clear(bool finish) {
    m_Particles.SetSize(0);
    m_Incoming.SetSize(0);
    m_State->proceduralEmits.clear();
    if (m_State->stopEmitting) {
        m_State->playing = false;
        RemoveFromActiveList();
    }
    if (finish) {
        UpdateBounds();
        FinishUpdate();
    }
}

// Advances the system by t seconds at once and leaves it paused. With restart it begins again from
// fresh seeds, so the result depends on t and not on what ran before; without it, t is added to
// the present state.
void ParticleSystem::Simulate(bool restart, float t) {
    ParticleSystemRunState& state = *m_State;
    float span = t;
    bool procedural = false;
    if (restart) {
        m_Initial.ResetSeed(*m_Settings);
        m_Shape.ResetSeed(*m_Settings);
        state.needRestart = true;
        // Lets Clear end the old playback completely; Play then switches emission on again.
        state.stopEmitting = true;
        Clear(true);
        Play(false);
        // The start delay uses up the requested time first. With a delay of 2, t = 5 leaves 3
        // seconds to simulate, while t = 0.5 leaves none and a remaining delay of 1.5.
        if (state.delayRemaining > 0.0f) {
            const float used = std::min(state.delayRemaining, t);
            state.delayRemaining -= used;
            t -= used;
        }
        // May replace span with a different length. When it returns false there is nothing to
        // simulate, and the system goes back to stopped and empty.
        if (!ComputePrewarmStart(t, span)) {
            state.needRestart = true;
            state.stopEmitting = true;
            Clear(true);
            return;
        }
        procedural = IsProcedural();
    } else {
        state.playing = true;
    }
    SimulateNow(true, procedural, 0, span);
    // Paused, not stopped: with needRestart off, a later Play continues from the simulated state.
    // Off the list, the frame phases no longer step it.
    state.playing = false;
    state.needRestart = false;
    RemoveFromActiveList();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    ParticleSystemRunState& state = *m_State;
    // For an inactive object the particles are still created, but it is neither marked as playing
    // nor listed.
    if (IsGameObjectActive()) {
        state.playing = true;
        state.stopEmitting = true;
        AddToActiveList();
    }
    // The burst uses the transform as it is now. The saved state is put back afterwards, so the
    // next update still finds the values it had before this call.
    const Matrix4x4f savedLocalToWorld = state.localToWorld;
    const Matrix4x4f savedWorldToLocal = state.worldToLocal;
    const Vector3f savedScale = state.emitterScale;
    RefreshTransformState();
    EmitNew(m_Particles, 0, count, state.time, 0.0f, 0);
    state.localToWorld = savedLocalToWorld;
    state.worldToLocal = savedWorldToLocal;
    state.emitterScale = savedScale;
}

void ParticleSystem::SetEnableEmission(bool value) {
    m_Emission.enabled = value;
    // A change to emission or start speed means that the particles present can no longer be
    // recomputed from the settings alone, so the procedural path stays off until a restart.
    m_State->invalidateProcedural = true;
}

void ParticleSystem::SetStartSpeed(float value) {
    m_Initial.startSpeed.SetScalar(value);
    m_State->invalidateProcedural = true;
}

void ParticleSystem::SetStartSize(float value) { m_Initial.startSize.SetScalar(value); }

int ParticleSystem::GetParticles(ParticleRecord* records, int count) {
    // Switches on the optional arrays before they are read below; otherwise axisOfRotation and the
    // emit accumulators might have no elements to index.
    m_Particles.SetUsesAxisOfRotation();
    m_Particles.SetEmitAccumulatorCount(2);
    const ParticleArrays& p = m_Particles;
    count = std::clamp(count, 0, int(p.GetSize()));
    for (int i = 0; i < count; ++i) {
        ParticleRecord& r = records[i];
        r.m_Position = p.position[size_t(i)];
        r.m_Velocity = p.velocity[size_t(i)];
        r.m_AnimatedVelocity = p.animatedVelocity[size_t(i)];
        r.m_AxisOfRotation = p.axisOfRotation[size_t(i)];
        r.m_Rotation = p.rotation[size_t(i)];
        // When the system keeps no rotational speed, the caller's m_AngularVelocity is left
        // unchanged.
        if (p.UsesRotationalSpeed()) r.m_AngularVelocity = p.rotationalSpeed[size_t(i)];
        r.m_Size = p.size[size_t(i)];
        r.m_Color = p.color[size_t(i)];
        r.m_RandomSeed = p.randomSeed[size_t(i)];
        r.m_Lifetime = p.lifetime[size_t(i)];
        r.m_StartLifetime = p.startLifetime[size_t(i)];
        r.m_EmitAccumulator0 = p.emitAccumulator[0][size_t(i)];
        r.m_EmitAccumulator1 = p.emitAccumulator[1][size_t(i)];
    }
    return count;
}

// Replaces all particles with the caller's records; a count of zero or less empties the system.
// Lifetimes above the start lifetime are cut in the caller's array too.
void ParticleSystem::SetParticles(ParticleRecord* records, int count) {
    if (count < 0) count = 0;
    m_Particles.SetUsesAxisOfRotation();
    m_Particles.SetEmitAccumulatorCount(2);
    ParticleSystemRunState& state = *m_State;
    state.invalidateProcedural = true;
    for (int i = 0; i < count; ++i) {
        if (records[i].m_Lifetime > records[i].m_StartLifetime) records[i].m_Lifetime = records[i].m_StartLifetime;
        // Only ever raises maxSize, so it remains an upper bound for the sizes written here.
        state.maxSize = std::max(state.maxSize, records[i].m_Size);
    }
    ParticleArrays& p = m_Particles;
    p.SetSize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const ParticleRecord& r = records[i];
        const size_t k = size_t(i);
        p.position[k] = r.m_Position;
        p.velocity[k] = r.m_Velocity;
        p.animatedVelocity[k] = r.m_AnimatedVelocity;
        p.axisOfRotation[k] = r.m_AxisOfRotation;
        p.rotation[k] = r.m_Rotation;
        if (p.UsesRotationalSpeed()) p.rotationalSpeed[k] = r.m_AngularVelocity;
        p.size[k] = r.m_Size;
        p.color[k] = r.m_Color;
        p.randomSeed[k] = r.m_RandomSeed;
        p.lifetime[k] = r.m_Lifetime;
        p.startLifetime[k] = r.m_StartLifetime;
        p.emitAccumulator[0][k] = r.m_EmitAccumulator0;
        p.emitAccumulator[1][k] = r.m_EmitAccumulator1;
    }
    // Dead records leave through KillParticle, so their death sub-emitters fire now.
    state.recordSubEmits = false;
    // KillParticle needs the links to reach the sub-emitters; they are built just for this loop
    // and dropped after it.
    BuildSubEmitterLinks();
    // The index moves on only past a survivor, because a kill shortens the arrays and the slot
    // must be tested again. A lifetime of exactly 0 survives.
    for (size_t i = 0; i < p.GetSize();) {
        if (p.lifetime[i] < 0.0f)
            KillParticle(p, i);
        else
            ++i;
    }
    for (std::vector<SubEmitterLink>& links : state.subEmitterLinks) links.clear();
    if (!state.playing) UpdateBounds();
}

// --- Culling --------------------------------------------------------------------------------------

bool ParticleSystem::IsProcedural() {
    ParticleRendererServices& services = GetParticleRendererServices();
    if (services.getRenderMode != nullptr && services.getRenderMode(*this) == 1) return false;
    return m_State->supportsProcedural && !m_State->invalidateProcedural;
}

// Discards the particles and records when that happened. If emission is still on, playing survives
// the Clear, and that is how OnRendererBecameVisible knows to bring the system back.
void ParticleSystem::Cull() {
    m_State->culled = true;
    Clear(false);
    m_State->cullTime = ParticleCurrentTime();
    RemoveFromActiveList();
}

void ParticleSystem::OnRendererBecameInvisible() {
    ParticleRendererServices& services = GetParticleRendererServices();
    if (services.isInRendererScene == nullptr || !services.isInRendererScene(*this)) return;
    if (!m_State->culled && IsProcedural()) Cull();
}

void ParticleSystem::OnRendererBecameVisible() {
    ParticleSystemRunState& state = *m_State;
    if (!state.culled) return;
    state.culled = false;
    if (!state.stopEmitting && state.playing && IsProcedural()) {
        const double elapsed = ParticleCurrentTime() - state.cullTime;
        // Replays the full age of the system: the loops done, the time within the current loop and
        // the time out of view. With a length of 5, two loops, time 1 and 4 seconds hidden, it
        // simulates 15 seconds.
        Simulate(true, float(elapsed) + float(state.loopCount) * m_Settings->lengthInSec + state.time);
        Play(true);
    }
}

// --- Frame phases ---------------------------------------------------------------------------------

bool ParticleSystem::HasWorldCollisionTurn() {
    return IsGameObjectActive() && m_Collision->enabled && m_Collision->type == 1 && m_CollisionSkipCountdown == 0;
}

// Sets how many rays each system may cast this frame. Quality 0 gets one per particle outside the
// budget; other systems whose turn it is share the budget from the quality settings.
void ParticleSystem::DistributeRaycastBudget() {
    std::vector<ParticleSystem*>& list = ActiveParticleSystems();
    std::vector<ParticleSystem*> budgeted;
    for (ParticleSystem* system : list) {
        const int quality = system->m_Collision->quality;
        if (quality != system->m_CollisionQualitySeen) {
            // Quality 2 waits four frames and casts in the fifth, over and over; other qualities
            // have a turn every frame. The counter is reset only when the quality changes.
            system->m_CollisionSkipPeriod = system->m_CollisionSkipCountdown = quality == 2 ? 4 : 0;
            system->m_CollisionQualitySeen = quality;
        }
        system->m_RayBudget = 0;
        if (system->HasWorldCollisionTurn()) {
            if (quality == 0)
                system->m_RayBudget = system->GetParticleCount();
            else
                budgeted.push_back(system);
        }
    }
    if (!budgeted.empty()) {
        QualitySettings* quality = GetQualitySettingsPtr();
        int budget = quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0;
        // First an equal share, capped by particle count, then the rest in list order. A budget of
        // 100 for systems of 10, 80 and 40 particles gives a share of 33, so 10, 33 and 33; the
        // remaining 24 go to the second, which ends with 57.
        const int share = std::max(0, budget / int(budgeted.size()));
        for (ParticleSystem* system : budgeted) {
            system->m_RayBudget = std::min(share, system->GetParticleCount());
            budget = std::max(0, budget - system->m_RayBudget);
        }
        for (ParticleSystem* system : budgeted) {
            const int extra = std::min(system->GetParticleCount() - system->m_RayBudget, budget);
            system->m_RayBudget += extra;
            budget -= extra;
        }
    }
    // Runs after the turns were decided, so a countdown of 0 is used for this frame before it
    // starts again from the period.
    for (ParticleSystem* system : list) {
        if (system->m_CollisionSkipCountdown > 0)
            --system->m_CollisionSkipCountdown;
        else
            system->m_CollisionSkipCountdown = system->m_CollisionSkipPeriod;
    }
}

// The job body, also called directly on the main thread when no job can be submitted.
void* ParticleSystem::UpdateJob(void* userData) {
    ParticleSystem* system = static_cast<ParticleSystem*>(userData);
    system->Update(system->m_Particles, false, false, system->m_RayBudget, system->m_JobStep);
    return nullptr;
}

void ParticleSystem::BeginUpdateAll() {
    const float dt = ParticleFrameDelta();
    // Returning here leaves no jobs pending, so the second phase has nothing to finish.
    if (dt < 1e-4f) return;
    std::vector<ParticleSystem*>& list = ActiveParticleSystems();
    for (size_t i = 0; i < list.size();) {
        ParticleSystem* system = list[i];
        if (system->IsGameObjectActive()) {
            system->m_State->recordSubEmits = true;
            system->PrepareForUpdate(false, dt);
            ++i;
        } else {
            system->RemoveFromActiveList();  // the system moved into slot i is visited next
        }
    }
    s_ParticleJobsPending = true;
    DistributeRaycastBudget();
    int budgetedCount = 0;
    // Counts with the same test that picks the group below, so each group is opened for the number
    // of systems meant for it.
    for (ParticleSystem* system : list) budgetedCount += system->m_RayBudget > 0 ? 1 : 0;
    const int otherCount = int(list.size()) - budgetedCount;
    JobScheduler* scheduler = GetJobScheduler();
    int groupA = -1;
    s_ParticleGroupB = -1;
    if (scheduler != nullptr) {
        if (budgetedCount > 0) groupA = scheduler->BeginGroup(budgetedCount);
        if (otherCount > 0) s_ParticleGroupB = scheduler->BeginGroup(otherCount);
    }
    for (ParticleSystem* system : list) {
        system->m_JobStep = dt;
        const int group = system->m_RayBudget > 0 ? groupA : s_ParticleGroupB;
        // Without a scheduler, or when every group is busy, the system updates here on the main thread.
        if (group < 0 || !scheduler->SubmitJob(group, &ParticleSystem::UpdateJob, system, nullptr)) UpdateJob(system);
    }
    // The budgeted systems cast rays: they finish before the first phase returns.
    if (groupA >= 0) scheduler->WaitForGroup(groupA);
}

// Waits for the jobs still running and finishes every listed system, not just the caller's. Does
// nothing when no update is under way.
void ParticleSystem::FinishUpdateJobs() {
    if (!s_ParticleJobsPending) return;
    if (s_ParticleGroupB >= 0) {
        if (JobScheduler* scheduler = GetJobScheduler()) scheduler->WaitForGroup(s_ParticleGroupB);
        s_ParticleGroupB = -1;
    }
    if (ParticleFrameDelta() >= 1e-4f) {
        std::vector<ParticleSystem*>& list = ActiveParticleSystems();
        for (size_t i = 0; i < list.size(); ++i) list[i]->FinishUpdate();
    }
    s_ParticleJobsPending = false;
}

void ParticleSystem::EndUpdateAll() {
    FinishUpdateJobs();
    std::vector<ParticleSystem*>& list = ActiveParticleSystems();
    // Messages are collected first: a script receiving one may destroy or stop systems of the list.
    std::vector<PendingParticleCollision> messages;
    for (ParticleSystem* system : list) {
        if (!system->IsGameObjectActive() || !system->m_Collision->collisionMessages) continue;
        // Swaps the event buffers so that the events recorded by this update become the ones read
        // here.
        system->m_Particles.FlipCollisionEvents();
        int32_t lastID = 0;
        bool haveLast = false;
        for (const ParticleCollisionEvent& event : system->m_Particles.GetOtherCollisionEvents()) {
            // Skips only repeats in a row: hits on A, A, B, A give three messages. haveLast keeps
            // the first event from being dropped when its ID happens to be 0.
            if (haveLast && event.bodyInstanceID == lastID) continue;
            messages.push_back({system->GetGameObjectInstanceID(), event.bodyInstanceID});
            lastID = event.bodyInstanceID;
            haveLast = true;
        }
    }
    for (size_t i = 0; i < list.size();) {
        ParticleSystem* system = list[i];
        // Playing, no longer emitting and empty: nothing can appear any more, so the system leaves
        // the list. The index stays, as another system may have moved into the slot.
        if (system->GetParticleCount() == 0 && system->m_State->playing && system->m_State->stopEmitting) {
            system->m_State->playing = false;
            system->RemoveFromActiveList();
        } else {
            ++i;
        }
    }
    for (const PendingParticleCollision& message : messages) {
        GameObject* self = dynamic_object_cast<GameObject>(FindObjectFromInstanceID(message.systemGameObject));
        Morva::Object* hit = FindObjectFromInstanceID(message.hitObject);
        Component* hitComponent = dynamic_object_cast<Component>(hit);
        GameObject* other = hitComponent != nullptr ? hitComponent->GetGameObjectPtr() : nullptr;
        if (self == nullptr || other == nullptr) continue;
        MessageData toSelf;
        toSelf.type = GameObject::kClassID;
        toSelf.data.pointer = reinterpret_cast<intptr_t>(other);
        // The system's object is told about the object it hit; the second message below tells the
        // hit object about the system's.
        self->SendMessageToComponents(kOnParticleCollision, toSelf);
        // The first delivery may have destroyed either object.
        other = dynamic_object_cast<Component>(FindObjectFromInstanceID(message.hitObject)) != nullptr
                    ? hitComponent->GetGameObjectPtr()
                    : nullptr;
        self = dynamic_object_cast<GameObject>(FindObjectFromInstanceID(message.systemGameObject));
        if (self == nullptr || other == nullptr) continue;
        MessageData toOther;
        toOther.type = GameObject::kClassID;
        toOther.data.pointer = reinterpret_cast<intptr_t>(self);
        other->SendMessageToComponents(kOnParticleCollision, toOther);
    }
}

// --- Registration and the player's seams ----------------------------------------------------------

namespace {
void ParticlesBeginUpdateSeam() { ParticleSystem::BeginUpdateAll(); }
void ParticlesEndUpdateSeam() { ParticleSystem::EndUpdateAll(); }
void ParticlesFinishJobsSeam() { ParticleSystem::FinishUpdateJobs(); }
// After a level load the new level's systems take one update at once, and so do the emitters.
void ParticlesAfterLevelLoad() {
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
    ParticleEmitter::UpdateAllEmitters();
    GetPlayerSeams().finishParticlesAndUpdateRenderers();
}
}  // namespace

void RegisterParticleClasses() {
    // Makes later calls return at once, so the classes and hooks are registered a single time.
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    AddClassLifecycleCallbacks(ParticleSystem::kClassID, &ParticleSystem::RegisterClass, &InitializeParticleSystemClass,
                               nullptr, nullptr);
    RegisterParticleEmitterClass();
    RegisterParticleSystemRendererClass();
    PlayerSeams& seams = GetPlayerSeams();
    seams.particlesBeginUpdate = &ParticlesBeginUpdateSeam;
    seams.particlesEndUpdate = &ParticlesEndUpdateSeam;
    seams.updateParticleEmitters = &ParticleEmitter::UpdateAllEmitters;
    // Installed as a step of a shared sequence, so that renderers are updated only with the
    // particle jobs waited for.
    seams.finishParticlesAndUpdateRenderers.Install(FinishParticlesStep::kWaitForParticleJobs,
                                                    &ParticlesFinishJobsSeam);
    GetLevelLoadingHooks().updateParticles = &ParticlesAfterLevelLoad;
}

}  // namespace Morva
