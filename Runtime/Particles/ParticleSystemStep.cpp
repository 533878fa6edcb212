// What one particle system does to advance: preparation on the main thread, the frame update (a
// job, or synchronous for Simulate), emission timing, births, module order, integration, killing,
// sub-emitter hand-off, the second phase, bounds, procedural fast-forward and prewarm.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Time/TimeManager.h"

namespace Morva {

namespace {
// Falls back to 0.02 s when there is no time manager. The value is passed on unchecked, so code
// that loops or divides by it has to test it first, as EmitFromSubEmitter and ComputePrewarmStart
// do.
float ParticleStepFixedDelta() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

// The upper end of the curve's range, for callers that must cover the longest lifetime or the
// largest size whatever value a single particle drew.
float ParticleCurveMax(const MinMaxCurve& curve) {
    float lo, hi, unscaled;
    curve.GetRange(lo, hi, unscaled);
    return hi;
}

// A rotation turning +z onto direction (up vector (0, t, 1 - t), t = |direction.z|), at position.
Matrix4x4f SubEmitterMatrix(const Vector3f& position, const Vector3f& direction) {
    // Expects direction to be of unit length or zero. The tilting up vector keeps the axes usable
    // for upright directions: for (0, 1, 0) t is 0, up is (0, 0, 1) and the cross product has
    // length 1. A zero direction, or one parallel to up, keeps the identity rotation and takes
    // just the position, so nothing is divided by a vanishing length.
    Matrix4x4f m;
    m.SetIdentity();
    if (SqrMagnitude(direction) > 0.0f) {
        const float t = std::fabs(direction.z);
        const Vector3f up(0.0f, t, 1.0f - t);
        Vector3f x = Cross(up, direction);
        const float length = Magnitude(x);
        if (length > 1e-6f) {
            x = x / length;
            const Vector3f y = Cross(direction, x);
            m.SetPositionAndBasis(position, x, y, direction);
            return m;
        }
    }
    m.SetPosition(position);
    return m;
}
}  // namespace

// Splits a long variable step into equal parts no longer than 0.03 s. For dt = 0.1 the ceiling of
// 3.33 gives 4 parts of 0.025 s, so the parts add up to dt and no remainder is left waiting. The
// fixed step ignores dt, and there StepSimulation carries the remainder over in accumulatedTime.
float ParticleSystem::GetSubStep(bool fixedStep, float dt) const {
    if (fixedStep) return ParticleStepFixedDelta();
    if (dt <= 0.03f) return dt;
    return dt / std::ceil(dt / 0.03f);
}

// --- Preparation and the second phase (main thread) -----------------------------------------------

int ParticleSystem::BuildSubEmitterLinks() {
    int links = 0;
    for (int kind = 0; kind < SubModule::kKindCount; ++kind) {
        std::vector<SubEmitterLink>& list = m_State->subEmitterLinks[kind];
        // Cleared before the enabled test, because KillParticle walks the death links without
        // asking whether the module is on; leftover links would go on emitting.
        list.clear();
        if (!m_Sub->enabled) continue;
        ParticleSystem* systems[SubModule::kPerKind];
        const int n = m_Sub->GetSubEmitters(kind, systems);
        for (int i = 0; i < n; ++i) {
            ParticleSystem* sub = systems[i];
            SubEmitterLink link;
            link.emission = sub->m_Emission.data;
            link.startLifetime = sub->m_Initial.startLifetime.scalar;
            link.startDelay = sub->m_Settings->startDelay;
            link.cycleLength = sub->m_Settings->looping ? FLT_MAX : sub->m_Settings->lengthInSec;
            link.system = sub;
            list.push_back(link);
            // A system driven by a parent must not emit by its own clock as well: stopEmitting
            // closes the emission branch of StepSimulation, and its births then come through
            // EmitFromSubEmitter.
            sub->m_State->isSubEmitter = true;
            sub->m_State->stopEmitting = true;
            sub->m_State->invalidateProcedural = true;
            ++links;
        }
    }
    return links;
}

// Must run before Update, which relies on the links, emitter velocity, gravity and optional
// particle arrays set up here. The old position has to be read before RefreshTransformState. An
// emitter that moved 0.5 units in 0.02 s gets a velocity of 25 units per second; with
// moveWithTransform the velocity is zero. While the system is not playing, or when dt is tiny, the
// former velocity stays.
void ParticleSystem::PrepareForUpdate(bool fixedStep, float dt) {
    ParticleSystemRunState& state = *m_State;
    const Vector3f previous = state.localToWorld.GetPosition();
    RefreshTransformState();
    if (state.playing && dt > 1e-4f)
        state.emitterVelocity =
            m_Settings->moveWithTransform ? Vector3f::zero : (state.localToWorld.GetPosition() - previous) / dt;
    MergeIncoming();
    ParticleRendererServices& services = GetParticleRendererServices();
    if (services.getRenderMode != nullptr && services.getRenderMode(*this) == 4) m_Particles.SetUsesAxisOfRotation();
    // Both arrays get the same optional columns, since particles born into m_Incoming are later
    // appended to m_Particles by MergeIncoming.
    if (m_Rotation->enabled || m_RotationBySpeed->enabled) {
        m_Particles.SetUsesRotationalSpeed();
        m_Incoming.SetUsesRotationalSpeed();
    }
    if (m_Sub->enabled) {
        const int k = m_Sub->GetEmitAccumulatorCount();
        m_Particles.SetEmitAccumulatorCount(k);
        m_Incoming.SetEmitAccumulatorCount(k);
    }
    const int links = BuildSubEmitterLinks();
    if (state.recordSubEmits) {
        // Room for the commands is reserved up front, and EmitSubEmitterParticles drops what
        // exceeds it, so the vector does not reallocate while the update runs. An estimate of 50
        // with 3 links reserves 150 entries; the ceiling is 1024.
        const int capacity = std::min(1024, EstimateSubEmitCommands(fixedStep, dt) * links);
        state.subEmitCommands.clear();
        state.subEmitCommands.reserve(size_t(std::max(capacity, 0)));
        state.subEmitCommandCapacity = std::max(capacity, 0);
    }
    if (m_Collision->enabled) m_Collision->PreparePlanes(*m_Settings, state);
    if (m_ExternalForces->enabled) m_ExternalForces->PrepareWindSources(*m_Settings, state);
    // Fixed once per update, so that RebuildProcedural and UpdateBounds work with the same
    // gravity.
    state.frameGravity = m_Initial.GetGravity(*m_Settings, state);
}

// Replays the coming sub-steps on a copy of the emission accumulator, so the real one does not
// advance. Each sub-step adds the particles alive by then, as if none died, and the closing n
// leaves room for deaths. With 10 particles, no emission and dt = 0.04 in variable steps there are
// two steps of 0.02: 10 + 10, plus 5, plus 10 makes 35 per link.
int ParticleSystem::EstimateSubEmitCommands(bool fixedStep, float dt) const {
    const float s = GetSubStep(fixedStep, dt);
    int n = GetParticleCount();
    int e = 5;
    if (s > 0.0f && s <= dt) {
        e = 0;
        EmissionAccumulator scratch = m_State->emissionAccumulator;
        const float L = m_Settings->lengthInSec;
        float time = m_State->time;
        // The small slack keeps the last step when the summed steps land just above dt through
        // rounding.
        for (float walked = s; walked <= dt + 1e-6f; walked += s) {
            float from = time, to = time + s;
            if (m_Settings->looping)
                to = std::fmod(to, L);
            else
                to = std::min(to, L);
            time = to;
            if (m_Emission.enabled) {
                int total = 0, rate = 0;
                m_Emission.data.CountParticles(scratch, m_State->emitterVelocity, from, to, s, L, total, rate);
                n += total;
            }
            e += n;
        }
        e += 5;
    }
    return e + n;
}

// Appends the waiting births behind the live particles. The target must be resized before
// AppendFrom writes at the old end, and m_Incoming is emptied afterwards so that the next merge
// does not add the same particles again.
void ParticleSystem::MergeIncoming() {
    const size_t n = m_Incoming.GetSize();
    if (n == 0) return;
    const size_t at = m_Particles.GetSize();
    m_Particles.SetSize(at + n);
    m_Particles.AppendFrom(m_Incoming, at, m_Particles.UsesAxisOfRotation(), m_Particles.GetEmitAccumulatorCount() > 0);
    m_Incoming.SetSize(0);
}

// Replays the recorded commands straight into the sub-systems' main arrays. A command's index is a
// position in the list BuildSubEmitterLinks made from GetSubEmitters, so the lists are fetched
// again here in the same way, and commands whose slot is no longer filled are skipped.
void ParticleSystem::ProcessSubEmitCommands() {
    ParticleSystem* systems[SubModule::kKindCount][SubModule::kPerKind];
    int counts[SubModule::kKindCount];
    for (int kind = 0; kind < SubModule::kKindCount; ++kind) counts[kind] = m_Sub->GetSubEmitters(kind, systems[kind]);
    for (const SubEmitCommand& command : m_State->subEmitCommands) {
        if (command.kind < 0 || command.kind >= SubModule::kKindCount) continue;
        if (command.index >= 0 && command.index < counts[command.kind])
            systems[command.kind][command.index]->EmitFromSubEmitter(command, false);
    }
    m_State->subEmitCommands.clear();
}

// Closes what PrepareForUpdate opened. The commands must be replayed before their storage is
// released. Swapping with empty vectors gives the memory back, where clear would keep the
// capacity.
void ParticleSystem::FinishUpdate() {
    ParticleSystemRunState& state = *m_State;
    state.recordSubEmits = false;
    if (!state.subEmitCommands.empty()) ProcessSubEmitCommands();
    for (std::vector<SubEmitterLink>& links : state.subEmitterLinks) std::vector<SubEmitterLink>().swap(links);
    std::vector<SubEmitCommand>().swap(state.subEmitCommands);
    state.subEmitCommandCapacity = 0;
    CollisionModule::FreePlanes(state);
    ExternalForcesModule::ReleaseWindSources(state);
    MergeIncoming();
    ParticleRendererServices& services = GetParticleRendererServices();
    if (services.setLocalBounds != nullptr) {
        // Turns the corners into centre and half size: a minimum of -1 and a maximum of 3 on one
        // axis become centre 1 and extent 2.
        const Vector3f center = (state.minBounds + state.maxBounds) * 0.5f;
        const Vector3f extents = (state.maxBounds - state.minBounds) * 0.5f;
        services.setLocalBounds(*this, center, extents);
    }
}

// Runs all three phases on the calling thread. Recording is switched off before PrepareForUpdate,
// so no command buffer is reserved and sub-emitter births go at once into the target system's
// m_Incoming.
void ParticleSystem::SimulateNow(bool fixedStep, bool procedural, int rayBudget, float dt) {
    m_State->recordSubEmits = false;
    PrepareForUpdate(fixedStep, dt);
    Update(m_Particles, fixedStep, procedural, rayBudget, dt);
    FinishUpdate();
}

// --- The frame update -----------------------------------------------------------------------------

void ParticleSystem::Update(ParticleArrays& particles, bool fixedStep, bool procedural, int rayBudget, float dt) {
    ParticleSystemRunState& state = *m_State;
    // Clamped before the conversion, because a negative budget would turn into a huge unsigned
    // number.
    state.rayBudget = uint64_t(std::max(rayBudget, 0));
    const float d = std::max(m_Settings->speed, 0.0f) * dt;
    const float s = GetSubStep(fixedStep, d);
    // Written as a negated comparison so that NaN is rejected too. A step near zero would make the
    // backlog division and the stepping loop in StepSimulation run away. Leaving here also keeps
    // the former bounds.
    if (!(s >= 1e-5f)) return;
    if (state.playing) {
        state.accumulatedTime += d;
        // Emission type 1 is counted once per update over the whole of d, while the other types
        // are counted per sub-step in StepSimulation. The clock has not advanced yet, so its end
        // is worked out ahead: with a length of 5, a time of 4.9 and 0.2 s waiting, a looping
        // system ends at 0.1 and a non-looping one at 5.
        if (m_Emission.data.type == 1) {
            const float L = m_Settings->lengthInSec;
            float to = state.time + state.accumulatedTime;
            to = m_Settings->looping ? std::fmod(to, L) : std::min(to, L);
            if (m_Emission.enabled) {
                int total = 0, rate = 0;
                m_Emission.data.CountParticles(state.emissionAccumulator, state.emitterVelocity, state.time, to, d, L,
                                               total, rate);
                EmitNew(particles, rate, total, to, d, 0);
            }
        }
        StepSimulation(0, procedural, s);
        if (procedural) RebuildProcedural();
    }
    UpdateBounds();
}

void ParticleSystem::StepSimulation(size_t first, bool procedural, float s) {
    ParticleSystemRunState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    // The start delay uses up waiting time first. A delay of 0.5 with 0.2 s waiting leaves 0.3 of
    // delay and no time to simulate; with 0.7 s waiting the delay ends and 0.2 s remains for the
    // steps below.
    if (state.delayRemaining > 0.0f) {
        const float left = state.delayRemaining - state.accumulatedTime;
        state.accumulatedTime = std::max(-left, 0.0f);
        state.delayRemaining = std::max(left, 0.0f);
    }
    // Less than a full step stays in accumulatedTime and counts towards the next update.
    if (state.accumulatedTime < s) return;
    // Saturating: a backlog of more steps than an int holds (a huge simulate time) counts as the most.
    const float stepCount = state.accumulatedTime / s;
    // The number of steps that follow the first one. With 0.07 s waiting and steps of 0.02 the
    // quotient 3.5 gives 2, so the births of the three steps are told 2, 1 and 0 steps remain. The
    // limit is the largest float below 2^31, since converting a larger value to int is undefined.
    const int remainingSteps = stepCount < 2147483520.0f ? int(stepCount) - 1 : 2147483647 - 1;
    for (int k = 0; state.accumulatedTime >= s; ++k) {
        const float from = state.time;
        state.AdvanceTime(settings, s);
        const float to = state.time;
        // Set ahead of the emission test, so the step that reaches the end of a non-looping system
        // already emits nothing. Live particles are still advanced.
        if (!settings.looping && to >= settings.lengthInSec) {
            state.needRestart = true;
            state.stopEmitting = true;
        }
        // Existing particles advance before this step's births are added, because
        // StartNewParticles already moves newborns through their own part of the step. In
        // procedural mode there is nothing to move, and ageing the records is enough for
        // RebuildProcedural.
        if (!procedural)
            UpdateParticles(m_Particles, first, s);
        else
            for (ProceduralEmitRecord& record : state.proceduralEmits) record.age += s;
        if (m_Emission.data.type != 1 && !state.stopEmitting) {
            int total = 0, rate = 0;
            if (m_Emission.enabled)
                m_Emission.data.CountParticles(state.emissionAccumulator, state.emitterVelocity, from, to, s,
                                               settings.lengthInSec, total, rate);
            if (procedural)
                RecordProceduralEmit(rate, total, to, s);
            else
                EmitNew(m_Particles, rate, total, to, s, remainingSteps - k);
        }
        const float before = state.accumulatedTime;
        state.accumulatedTime -= s;
        // Beyond float precision one step no longer shortens the backlog: drop it rather than loop forever.
        if (state.accumulatedTime == before) state.accumulatedTime = 0.0f;
        MergeIncoming();
        // Refreshes the bounds between steps while external forces are on. After the last step
        // this is left to Update, which recomputes them anyway.
        if (!procedural && state.accumulatedTime >= s && m_ExternalForces->enabled) UpdateBounds();
    }
}

// The order matters: the modules settle the velocities, integration applies them and removes
// expired particles, and sub-emitters and collision then work on the moved survivors.
// FinishStepModules reads the size again because integration may have shortened the array.
void ParticleSystem::UpdateParticles(ParticleArrays& target, size_t first, float s) {
    UpdateModules(target, first, target.GetSize(), s);
    IntegrateParticles(target, first, s);
    FinishStepModules(target, first, s);
}

// Works on the range from first up to but excluding end, so StartNewParticles can run a single
// newborn through a partial step. Speed is clamped after gravity and forces have changed it, and
// rotation by speed comes last so that it follows the clamped velocity.
void ParticleSystem::UpdateModules(ParticleArrays& target, size_t first, size_t end, float s) {
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleSystemRunState& state = *m_State;
    m_Initial.ApplyGravity(settings, state, target, first, end, s);
    if (m_Rotation->enabled) m_Rotation->Update(settings, state, target, first, end);
    if (m_Velocity->enabled) m_Velocity->Update(settings, state, target, first, end);
    if (m_Force->enabled) m_Force->Update(settings, state, target, first, end, s);
    if (m_ExternalForces->enabled) m_ExternalForces->Update(settings, state, target, first, end, s);
    if (m_ClampVelocity->enabled) m_ClampVelocity->Update(settings, state, target, first, end);
    if (m_RotationBySpeed->enabled) m_RotationBySpeed->Update(settings, state, target, first, end);
}

void ParticleSystem::FinishStepModules(ParticleArrays& target, size_t first, float s) {
    if (m_Sub->enabled) m_Sub->Update(*this, *m_Settings, *m_State, target, first, target.GetSize(), s);
    if (m_Collision->enabled) m_Collision->Update(*this, *m_Settings, *m_State, target, first, s);
}

void ParticleSystem::IntegrateParticles(ParticleArrays& target, size_t first, float s) {
    for (size_t i = first; i < target.GetSize();) {
        // A lifetime of exactly zero survives: with 0.02 s left and a step of 0.02 the particle is
        // still moved and drawn, and it dies in the next step. Particles dying here are not moved
        // first, so death sub-emitters start from the position reached in the step before.
        target.lifetime[i] -= s;
        if (target.lifetime[i] < 0.0f)
            KillParticle(target, i);  // the last particle moved into slot i is examined next
        else
            ++i;
    }
    // Read after the kill loop, so the loops below cover just the survivors. Positions take both
    // the simulated velocity and the animated one, which is kept apart from it.
    const size_t count = target.GetSize();
    Vector3f* position = target.position.data();
    const Vector3f* velocity = target.velocity.data();
    const Vector3f* animated = target.animatedVelocity.data();
    for (size_t i = first; i < count; ++i) position[i] += (velocity[i] + animated[i]) * s;
    if (target.UsesRotationalSpeed()) {
        float* rotation = target.rotation.data();
        const float* speed = target.rotationalSpeed.data();
        for (size_t i = first; i < count; ++i) rotation[i] += speed[i] * s;
    }
}

// --- Births and deaths ----------------------------------------------------------------------------

void ParticleSystem::EmitNew(ParticleArrays& target, int rateCount, int total, float time, float step,
                             int stepsRemaining) {
    if (total <= 0) return;
    const ParticleSystemRunState& state = *m_State;
    Matrix4x4f matrix;
    if (!m_Settings->moveWithTransform) matrix = state.localToWorld;
    const size_t old = target.GetSize();
    const size_t wanted = old + size_t(total);
    // Births beyond the limit are dropped; a lowered limit shortens the array here.
    const size_t newCount = std::min(wanted, size_t(std::max(m_Initial.maxNumParticles, 0)));
    target.SetSize(newCount);
    // Covers a full system as well as one whose array was just shortened; in both cases there is
    // no new row to start.
    if (newCount <= old) return;
    StartNewParticles(m_State->emissionAccumulator, matrix, target, old, rateCount, state.emitterVelocity, step, time,
                      stepsRemaining);
}

void ParticleSystem::StartNewParticles(EmissionAccumulator& accumulator, const Matrix4x4f& matrix,
                                       ParticleArrays& target, size_t first, int rateCount,
                                       const Vector3f& emitterVelocity, float step, float time, int stepsRemaining) {
    // Expects the rows from first onwards to be allocated already. Start values come first, then
    // the shape, and after that velocity is scaled by the start speed, so up to that point it
    // serves as a direction. The inherited emitter velocity is added after the scaling, so start
    // speed does not affect it.
    const ParticleSystemSettings& settings = *m_Settings;
    m_Initial.Start(settings, target, matrix, first, time);
    if (m_Shape.enabled) m_Shape.Start(settings, *m_State, target, matrix, first);
    const float x = time / settings.lengthInSec;
    for (size_t i = first; i < target.GetSize(); ++i) {
        // The random value is derived from the particle's own seed and a fixed stream, so
        // RebuildProcedural finds the same speed again for the same seed.
        const float r = ParticleRandomValue(target.randomSeed[i], kStartSpeedRandomStream);
        target.velocity[i] *= m_Initial.startSpeed.Evaluate(x, r);
        target.velocity[i] += emitterVelocity * m_Initial.inheritVelocity;
    }
    for (size_t i = first; i < target.GetSize();) {
        const size_t k = i - first;
        float o = 0.0f;
        // The part of the step a newborn has already lived. The first rateCount births are spread
        // over the step: a remainder of 0.5 and a step fraction of 0.25 give 0.125, 0.375, 0.625
        // and 0.875. Births beyond rateCount keep 0 and start at the end of the step.
        if (k < size_t(std::max(rateCount, 0)))
            o = std::clamp((float(k) + accumulator.remainder) * accumulator.stepFraction, 0.0f, 1.0f);
        const float m = o * step;
        UpdateModules(target, i, i + 1, m);
        // The matrix holds the emitter's place at the end of the update, so the newborn is set
        // back to where the emitter was at its birth. At 10 units per second, with o = 0.5, a step
        // of 0.02 and 2 steps remaining, that is 10 * 2.5 * 0.02 = 0.5 units.
        target.position[i] -= emitterVelocity * ((o + float(stepsRemaining)) * step);
        target.lifetime[i] -= m;
        // A lifetime shorter than the part of the step already lived ends at once. The index
        // stays, because KillParticle fills the slot with the last row, which has not been started
        // yet.
        if (target.lifetime[i] < 0.0f) {
            KillParticle(target, i);
            continue;
        }
        target.position[i] += (target.velocity[i] + target.animatedVelocity[i]) * (o * step);
        if (target.UsesRotationalSpeed()) target.rotation[i] += o * step * target.rotationalSpeed[i];
        if (m_Sub->enabled) m_Sub->Update(*this, settings, *m_State, target, i, i + 1, m);
        ++i;
    }
}

// Death sub-emitters must emit before the row is removed, since they read its position and
// velocity. Each link gets a fresh accumulator and a window of 1e-4 s at time 0, so nothing is
// carried from one death to the next.
void ParticleSystem::KillParticle(ParticleArrays& target, size_t index) {
    const std::vector<SubEmitterLink>& deaths = m_State->subEmitterLinks[SubModule::kDeath];
    for (size_t i = 0; i < deaths.size(); ++i) {
        EmissionAccumulator scratch;
        EmitSubEmitterParticles(scratch, deaths[i], SubModule::kDeath, int(i), target, index, 0.0f, 1e-4f, 1.0f);
    }
    target.KillParticle(index);
}

void ParticleSystem::EmitSubEmitterParticles(EmissionAccumulator& accumulator, const SubEmitterLink& link, int kind,
                                             int linkIndex, const ParticleArrays& source, size_t particle, float start,
                                             float step, float length) {
    ParticleSystemRunState& state = *m_State;
    Vector3f position = source.position[particle];
    Vector3f velocity = source.velocity[particle] + source.animatedVelocity[particle];
    // Commands carry world-space position and velocity, because the two systems may simulate in
    // different spaces. EmitFromSubEmitter converts back when the receiving system is local.
    if (m_Settings->moveWithTransform) {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    int total = 0, rate = 0;
    link.emission.CountParticles(accumulator, velocity, start, std::min(length, start + step), step, length, total,
                                 rate);
    if (total == 0) return;
    SubEmitCommand command;
    // Taken after CountParticles, so the receiver spreads the births with the remainder and step
    // fraction belonging to this very count.
    command.accumulator = accumulator;
    command.position = position;
    command.velocity = velocity;
    command.kind = kind;
    command.index = linkIndex;
    command.count = total;
    command.rateCount = rate;
    command.step = step;
    command.time = start;
    // Without recording, the births go to the sub-system right away, into m_Incoming. While
    // recording, this system only notes them and FinishUpdate replays them; commands past the
    // reserved capacity are dropped.
    if (!state.recordSubEmits) {
        link.system->EmitFromSubEmitter(command, true);
    } else if (int(state.subEmitCommands.size()) < state.subEmitCommandCapacity) {
        state.subEmitCommands.push_back(command);
    }
}

void ParticleSystem::EmitFromSubEmitter(const SubEmitCommand& request, bool toIncoming) {
    if (request.count <= 0) return;
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleSystemRunState& state = *m_State;
    const float speed = Magnitude(request.velocity);
    // An almost motionless source yields a zero direction, for which SubEmitterMatrix keeps the
    // identity rotation.
    const Vector3f direction = speed > 1e-5f ? request.velocity / speed : Vector3f::zero;
    Matrix4x4f matrix = SubEmitterMatrix(request.position, direction);
    Vector3f velocity = request.velocity;
    if (settings.moveWithTransform) {
        matrix = state.worldToLocal * matrix;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    const float time = settings.looping ? std::fmod(request.time, settings.lengthInSec) : request.time;
    ParticleArrays& target = toIncoming ? m_Incoming : m_Particles;
    // Must be read before SetSize. An empty target may belong to a system that is not running, so
    // the block further down sets it playing and lists it if its game object is active, while
    // stopEmitting keeps it from emitting by itself.
    const bool wasEmpty = target.GetSize() == 0;
    const size_t old = target.GetSize();
    const size_t newCount = std::min(old + size_t(request.count), size_t(std::max(m_Initial.maxNumParticles, 0)));
    target.SetSize(newCount);
    if (newCount > old) {
        EmissionAccumulator accumulator = request.accumulator;
        StartNewParticles(accumulator, matrix, target, old, request.rateCount, velocity, request.step, time, 0);
    }
    if (wasEmpty) {
        state.playing = true;
        state.stopEmitting = true;
        if (IsGameObjectActive()) AddToActiveList();
    }
    const float f = ParticleStepFixedDelta();
    // Brings late births up to date in fixed steps: an age of 0.05 with steps of 0.02 runs two of
    // them and drops the last 0.01. Only rows from old onwards are advanced, and the loop ends
    // early once they have all died. The guard keeps a zero step from looping forever.
    if (f > 1e-4f) {
        for (float age = request.age; age >= f && old < target.GetSize(); age -= f) UpdateParticles(target, old, f);
    }
}

// --- Bounds ---------------------------------------------------------------------------------------

void ParticleSystem::UpdateBounds() {
    ParticleSystemRunState& state = *m_State;
    const ParticleArrays& p = m_Particles;
    // Without particles the box collapses to a point at the origin and the size margin is skipped.
    // The direct branch below can therefore start from particle 0.
    if (p.GetSize() == 0) {
        state.minBounds = state.maxBounds = Vector3f::zero;
        return;
    }
    if (IsProcedural()) {
        // The procedural box is derived from curve ranges and not from particle positions. A
        // longest lifetime of 5 and speeds of 2 to 3 give z from 0 to 15; the 0 keeps the emitter
        // inside, also for negative speeds.
        const float L = ParticleCurveMax(m_Initial.startLifetime);
        float smin, smax, unscaled;
        m_Initial.startSpeed.GetRange(smin, smax, unscaled);
        state.minBounds = Vector3f(0, 0, std::min({0.0f, L * smin, L * smax}));
        state.maxBounds = Vector3f(0, 0, std::max({0.0f, L * smin, L * smax}));
        if (m_Shape.enabled)
            m_Shape.CalculateProceduralBounds(state.minBounds, state.maxBounds, state.emitterScale, L * smin, L * smax);
        const Vector3f g = state.frameGravity;
        for (int axis = 0; axis < 3; ++axis) {
            // The farthest gravity can carry a particle, g * L² / 2, widens just the side it pulls
            // towards. An acceleration of -10 over 2 s moves the minimum by -20 and leaves the
            // maximum alone.
            const float reach = g[axis] * L * L * 0.5f;
            if (reach > 0.0f)
                state.maxBounds[axis] += reach;
            else
                state.minBounds[axis] += reach;
        }
        if (m_Velocity->enabled)
            m_Velocity->CalculateProceduralBounds(state.minBounds, state.maxBounds, state.localToWorld, L);
        if (m_Force->enabled)
            m_Force->CalculateProceduralBounds(state.minBounds, state.maxBounds, state.localToWorld, L);
    } else {
        Vector3f lo = p.position[0], hi = p.position[0];
        for (size_t i = 1; i < p.GetSize(); ++i) {
            lo = Min(lo, p.position[i]);
            hi = Max(hi, p.position[i]);
        }
        ParticleRendererServices& services = GetParticleRendererServices();
        if (services.getRenderMode != nullptr && services.getStretchScales != nullptr &&
            services.getRenderMode(*this) == 1) {
            float velocityScale = 0.0f, lengthScale = 0.0f;
            services.getStretchScales(*this, velocityScale, lengthScale);
            for (size_t i = 0; i < p.GetSize(); ++i) {
                const Vector3f v = p.velocity[i] + p.animatedVelocity[i];
                const float sq = SqrMagnitude(v);
                // Skips particles almost at rest, because the next line divides by their speed.
                if (sq <= 1e-5f) continue;
                // The tail lies behind the particle by velocityScale times its speed plus
                // lengthScale times its size. With speed 4, scales 0.5 and 2 and size 1 the factor
                // is 0.5 + 0.5 = 1, so the tail is 4 units back: 2 from speed and 2 from size.
                const Vector3f tail = p.position[i] - v * (velocityScale + lengthScale * p.size[i] / std::sqrt(sq));
                lo = Min(lo, tail);
                hi = Max(hi, tail);
            }
        }
        state.minBounds = lo;
        state.maxBounds = hi;
    }
    // Positions alone ignore how large particles are drawn, so the box grows by a margin from the
    // largest start size, scaled by the peaks of the enabled size curves. A size of 2 and a curve
    // peak of 1.5 give 2.13. state.maxSize serves as a lower limit.
    float margin = ParticleCurveMax(m_Initial.startSize) * 0.71f;
    if (m_Size->enabled) margin *= ParticleCurveMax(m_Size->curve);
    if (m_SizeBySpeed->enabled) margin *= ParticleCurveMax(m_SizeBySpeed->curve);
    margin = std::max(margin, state.maxSize);
    const Vector3f grow(margin, margin, margin);
    state.minBounds -= grow;
    state.maxBounds += grow;
}

// --- Procedural simulation and prewarm ------------------------------------------------------------

bool ParticleSystem::ComputeSupportsProcedural() const {
    // Procedural mode computes a particle directly from its age, so whatever depends on the path
    // taken so far rules it out. World-space simulation is excluded as well, since an emit record
    // keeps no emitter position from the time of birth.
    if (!m_Settings->moveWithTransform) return false;
    const int lifetimeMode = m_Initial.startLifetime.minMaxState;
    if (lifetimeMode != kMinMaxScalar && lifetimeMode != kMinMaxCurve) return false;
    if (m_Emission.data.type != 0) return false;
    if (m_ExternalForces->enabled || m_ClampVelocity->enabled || m_RotationBySpeed->enabled || m_Collision->enabled ||
        m_Sub->enabled)
        return false;
    // The rotation, velocity and force modules take part through their integrated forms.
    if (m_Rotation->enabled && !m_Rotation->IsIntegrable()) return false;
    if (m_Velocity->enabled && !m_Velocity->IsIntegrable()) return false;
    if (m_Force->enabled && !m_Force->IsIntegrable()) return false;
    return true;
}

// Notes one step's births as a single record in place of particles. The limit applies to the sum
// over all records: with 990 recorded, a limit of 1000 and 30 new births, the record holds 10. The
// sum is 64 bits wide so that adding the counts cannot overflow an int.
void ParticleSystem::RecordProceduralEmit(int rateCount, int total, float time, float step) {
    ParticleSystemRunState& state = *m_State;
    int64_t sum = 0;
    for (const ProceduralEmitRecord& record : state.proceduralEmits) sum += record.count;
    const int64_t capped = std::min<int64_t>(std::max(m_Initial.maxNumParticles, 0), sum + total);
    if (capped <= sum) return;
    ProceduralEmitRecord record;
    record.time = time;
    // Starts at zero because StepSimulation has already aged the existing records in this step.
    record.age = 0.0f;
    record.remainder = state.emissionAccumulator.remainder;
    // Seconds between two spread births: a step fraction of 0.25 in a step of 0.02 gives 0.005.
    record.spacing = state.emissionAccumulator.stepFraction * step;
    record.count = int32_t(capped - sum);
    record.rateCount = uint64_t(std::max(rateCount, 0));
    record.reserved = 0;
    state.proceduralEmits.push_back(record);
}

// Discards all particles and rebuilds them from the emit records, so changes made to single rows
// between updates do not last. The integrated forms of rotation, velocity and force are applied at
// the end, once the rows of all records exist.
void ParticleSystem::RebuildProcedural() {
    ParticleSystemRunState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleArrays& p = m_Particles;
    p.SetSize(0);
    Matrix4x4f matrix;
    if (!settings.moveWithTransform) matrix = state.localToWorld;
    const Vector3f origin = matrix.GetPosition();
    const Vector3f direction = matrix.GetAxisZ();
    const Vector3f a = state.frameGravity;
    std::vector<float> ages;
    for (size_t r = 0; r < state.proceduralEmits.size();) {
        const ProceduralEmitRecord record = state.proceduralEmits[r];
        const float x = record.time / settings.lengthInSec;
        const uint32_t t16 = ParticleTime16(x);
        const size_t first = p.GetSize();
        ages.clear();
        for (int32_t j = 0; j < record.count; ++j) {
            float size, life, rotation;
            ColorRGBA32 color;
            uint32_t seed;
            m_Initial.DrawStartValues(settings, x, t16, size, life, rotation, color, seed);
            // The particle's age is that of its record plus, for spread births, its offset within
            // the birth step. This matches the offset StartNewParticles uses.
            const float u =
                record.age + (uint64_t(j) < record.rateCount ? (float(j) + record.remainder) * record.spacing : 0.0f);
            const float remaining = life - u;
            // Expired births get no row and no entry in ages, which keeps ages[i - first] in line
            // with row i below.
            if (remaining < 0.0f) continue;
            const size_t i = p.GetSize();
            p.SetSize(i + 1);
            p.color[i] = color;
            p.size[i] = size;
            p.startLifetime[i] = life;
            p.lifetime[i] = remaining;
            p.rotation[i] = rotation;
            p.position[i] = origin;
            p.velocity[i] = direction;
            p.animatedVelocity[i] = Vector3f::zero;
            if (p.UsesRotationalSpeed()) p.rotationalSpeed[i] = 0.0f;
            p.randomSeed[i] = seed;
            if (p.UsesAxisOfRotation()) p.axisOfRotation[i] = Vector3f(0, 0, 1);
            for (int k = 0; k < p.GetEmitAccumulatorCount(); ++k) p.emitAccumulator[k][i] = 0.0f;
            ages.push_back(u);
        }
        if (m_Shape.enabled) m_Shape.Start(settings, state, p, matrix, first);
        for (size_t i = first; i < p.GetSize(); ++i) {
            const float u = ages[i - first];
            const float rnd = ParticleRandomValue(p.randomSeed[i], kStartSpeedRandomStream);
            p.velocity[i] *= m_Initial.startSpeed.Evaluate(x, rnd);
            // The closed form of motion under constant acceleration. A start velocity of 5, an
            // acceleration of -10 and an age of 0.5 give an offset of 2.5 - 1.25 = 1.25 and a
            // velocity of 0. The position must be computed first, as it needs the start velocity.
            p.position[i] += p.velocity[i] * u + a * (u * u * 0.5f);
            p.velocity[i] += a * u;
        }
        // None of the record's particles is alive any more, so the last record takes its place and
        // r stays put to examine it. Dropping the record also frees its count under the limit in
        // RecordProceduralEmit.
        if (p.GetSize() == first) {
            state.proceduralEmits[r] = state.proceduralEmits.back();
            state.proceduralEmits.pop_back();
        } else {
            ++r;
        }
    }
    if (m_Rotation->enabled) m_Rotation->UpdateProcedural(state, p);
    if (m_Velocity->enabled) m_Velocity->UpdateProcedural(settings, state, p);
    if (m_Force->enabled) m_Force->UpdateProcedural(settings, state, p);
}

namespace {
float LongestSubEmitterLifetimeFrom(const ParticleSystem& system, float soFar,
                                    std::vector<const ParticleSystem*>& visited) {
    // Adds lifetimes along a chain and keeps the largest sum among the branches: 5 for the parent,
    // 2 for its child and 1 for a grandchild give 8.
    float best = soFar;
    const SubModule& sub = const_cast<ParticleSystem&>(system).GetSubModule();
    for (int kind = 0; kind < SubModule::kKindCount; ++kind) {
        for (int slot = 0; slot < SubModule::kPerKind; ++slot) {
            const ParticleSystem* child = sub.subEmitters[kind][slot].Get();
            if (child == nullptr) continue;
            // Systems that name each other end the walk.
            if (std::find(visited.begin(), visited.end(), child) != visited.end()) continue;
            visited.push_back(child);
            ParticleSystem& c = const_cast<ParticleSystem&>(*child);
            const float lifetime = ParticleCurveMax(c.GetInitialModule().startLifetime) + soFar;
            best = std::max(best, lifetime);
            if (c.GetSubModule().enabled) best = std::max(best, LongestSubEmitterLifetimeFrom(c, lifetime, visited));
        }
    }
    return best;
}
}  // namespace

float ParticleSystem::GetLongestSubEmitterLifetime(float lifetimeSoFar) const {
    std::vector<const ParticleSystem*> visited{this};
    return LongestSubEmitterLifetimeFrom(*this, lifetimeSoFar, visited);
}

bool ParticleSystem::ComputePrewarmStart(float t, float& span) {
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleSystemRunState& state = *m_State;
    const float f = ParticleStepFixedDelta();
    float lifetime = ParticleCurveMax(m_Initial.startLifetime);
    const float L = settings.lengthInSec;
    // After its length plus the longest lifetime a non-looping system has no particles left. With
    // a length of 5 and a lifetime of 3, a time of 10 needs no simulation.
    if (!settings.looping && lifetime + L < t) return false;
    if (m_Sub->enabled) lifetime = std::max(lifetime, GetLongestSubEmitterLifetime(lifetime));
    const float r = f > 0.0f ? std::fmod(t, f) : 0.0f;
    // Simulating the longest lifetime is enough, since anything born earlier is dead by t; r adds
    // the part of t that does not fill a fixed step. For t = 10, a lifetime of 3 and r = 0 the run
    // starts at 7 and spans 3 s.
    span = r + lifetime;
    float start = t - lifetime - r;
    float sign = 1.0f, back = 0.0f;
    if (!settings.prewarm) span = std::min(span, t);
    if (!settings.prewarm && start < 0.0f) {
        start = 0.0f;
    } else {
        sign = start >= 0.0f ? 1.0f : -1.0f;
        back = std::fabs(start);
        // With prewarm the start may lie before time zero and is moved forward by whole cycles.
        // For t = 1, a lifetime of 3 and a length of 5 it goes from -2 to 3, the same point in the
        // loop. Without prewarm nothing exists before zero, so start is held at 0 and span at t.
        if (start < 0.0f) start += std::ceil(-start / L) * L;
        if (start < 0.0f) start = 0.0f;
    }
    state.time = std::fmod(start, L);
    const float end = start + back;
    // Checks that adding one step still changes the float. Near 1,000,000 neighbouring floats are
    // 0.0625 apart, so adding 0.02 has no effect and the loop below would not end. A fixed step of
    // 0 is caught here too.
    if (!(start + f > start) || !(end + f > end)) {
        ErrorStringObject(
            "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large "
            "value.",
            GetInstanceID());
        return false;
    }
    EmissionAccumulator scratch;
    bool ran = false;
    for (float x = start; x + 1e-4f < end; x += f) {
        ran = true;
        if (m_Emission.enabled) {
            int total = 0, rate = 0;
            m_Emission.data.CountParticles(scratch, Vector3f::zero, std::fmod(x, L), std::fmod(x + f, L), f, L, total,
                                           rate);
        }
    }
    const float m = ran ? scratch.remainder : 0.0f;
    state.emissionAccumulator.remainder = (sign > 0.0f ? m : 1.0f - m) + 1e-4f;
    return true;
}

// --- Render data ----------------------------------------------------------------------------------

void ParticleSystem::EvaluateRenderData(const ParticleArrays& particles, ColorRGBA32* colors, float* sizes,
                                        size_t first, size_t end, float* sheetIndices) const {
    // Outputs are written at the particles' own indices, so the buffers must reach up to end and
    // not just hold end - first entries. The stored colour and size are copied first and the
    // modules change the copies in place, so both size modules act on the same value.
    end = std::min(end, particles.GetSize());
    if (first >= end) return;
    for (size_t i = first; i < end; ++i) {
        colors[i] = particles.color[i];
        sizes[i] = particles.size[i];
    }
    if (m_Color->enabled) m_Color->Update(particles, colors, first, end);
    if (m_ColorBySpeed->enabled) m_ColorBySpeed->Update(particles, colors, first, end);
    if (m_Size->enabled) m_Size->Update(particles, sizes, first, end);
    if (m_SizeBySpeed->enabled) m_SizeBySpeed->Update(particles, sizes, first, end);
    // The sheet indices are optional. When wanted they are filled even with the module off, so the
    // caller does not read unset values.
    if (sheetIndices != nullptr) {
        if (m_UV->enabled)
            m_UV->Update(particles, sheetIndices, first, end);
        else
            std::fill(sheetIndices + first, sheetIndices + end, 0.0f);
    }
}

void ParticleSystem::GetTextureSheetTiles(int& tilesX, int& tilesY) const {
    // A disabled module counts as a single tile, which fits the index 0 that EvaluateRenderData
    // writes in that case.
    tilesX = m_UV->enabled ? m_UV->tilesX : 1;
    tilesY = m_UV->enabled ? m_UV->tilesY : 1;
}

}  // namespace Morva
