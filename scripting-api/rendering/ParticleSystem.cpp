/*
 * Carries particle system calls from scripts to the engine and spreads Play, Stop and Simulate
 * over a hierarchy. Each of the three either calls its Internal_ counterpart on this system alone
 * or first collects an array of systems and calls it on each in turn. The collecting walk starts
 * at the root, follows the transforms downwards and finishes before the first system is touched.
 * The remaining members act on the one system they are called on.
 */
#include "scripting-api/rendering/ParticleSystem.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace MorvaEngine {
namespace {
using ParticleSystemList = System::Collections::Generic::List<ParticleSystem*>;

// Reading the array of a dead root raises, as any use of a null reference does.
managed::Array<ParticleSystem*>* ParticleSystemsOrThrow(managed::Array<ParticleSystem*>* systems) {
    // GetParticleSystems reports a dead root as null rather than as an empty array, so this test
    // turns that into a managed exception before a loop reads the length.
    if (systems == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return systems;
}
}  // namespace

// The engine call returns an integer flag; comparing it with 0 makes any nonzero value true.
bool ParticleSystem::get_isPlaying() { return ICallCell<ICall::ParticleSystem_get_isPlaying>::Invoke(this) != 0; }
int32_t ParticleSystem::get_particleCount() { return ICallCell<ICall::ParticleSystem_get_particleCount>::Invoke(this); }
bool ParticleSystem::get_enableEmission() {
    return ICallCell<ICall::ParticleSystem_get_enableEmission>::Invoke(this) != 0;
}
void ParticleSystem::set_enableEmission(bool value) {
    ICallCell<ICall::ParticleSystem_set_enableEmission>::Invoke(this, value ? 1 : 0);
}
float ParticleSystem::get_startSpeed() { return ICallCell<ICall::ParticleSystem_get_startSpeed>::Invoke(this); }
void ParticleSystem::set_startSpeed(float value) {
    ICallCell<ICall::ParticleSystem_set_startSpeed>::Invoke(this, value);
}
float ParticleSystem::get_startSize() { return ICallCell<ICall::ParticleSystem_get_startSize>::Invoke(this); }
void ParticleSystem::set_startSize(float value) { ICallCell<ICall::ParticleSystem_set_startSize>::Invoke(this, value); }

// Size is passed on as given, with no check against the array length here; negative and oversized
// values are left to the engine call.
void ParticleSystem::SetParticles(managed::Array<Particle>* particles, int32_t size) {
    ICallCell<ICall::ParticleSystem_SetParticles>::Invoke(this, particles, size);
}
// The caller supplies the array and the return value comes straight from the engine call. Entries
// past the copied records keep their old contents, so a reused array can hold stale particles at
// its end.
int32_t ParticleSystem::GetParticles(managed::Array<Particle>* particles) {
    return ICallCell<ICall::ParticleSystem_GetParticles>::Invoke(this, particles);
}

void ParticleSystem::Internal_Simulate(float t, bool restart) {
    ICallCell<ICall::ParticleSystem_Internal_Simulate>::Invoke(this, t, restart ? 1 : 0);
}
void ParticleSystem::Internal_Play() { ICallCell<ICall::ParticleSystem_Internal_Play>::Invoke(this); }
void ParticleSystem::Internal_Stop() { ICallCell<ICall::ParticleSystem_Internal_Stop>::Invoke(this); }
// Static, so the emitting system travels as an explicit first argument instead of as the implicit
// this.
void ParticleSystem::INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count) {
    ICallCell<ICall::ParticleSystem_INTERNAL_CALL_Emit>::Invoke(self, count);
}
void ParticleSystem::Emit(int32_t count) { INTERNAL_CALL_Emit(this, count); }

// The same t and restart go to each system, so the whole hierarchy is advanced by equal time.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    // This path skips the liveness test: a destroyed system goes directly to the engine call,
    // whereas the path below raises NullReferenceException from ParticleSystemsOrThrow.
    if (!withChildren) {
        Internal_Simulate(t, restart);
        return;
    }
    managed::Array<ParticleSystem*>* systems = ParticleSystemsOrThrow(GetParticleSystems(this));
    // The array was filled before the loop, so systems added to the hierarchy while it runs are
    // not visited. Index 0 is this system, so parents come before their children.
    for (int32_t i = 0; i < systems->Length(); ++i) (*systems)[i]->Internal_Simulate(t, restart);
}
void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        Internal_Play();
        return;
    }
    // The parameterless Play also comes through here, since it forwards true.
    managed::Array<ParticleSystem*>* systems = ParticleSystemsOrThrow(GetParticleSystems(this));
    for (int32_t i = 0; i < systems->Length(); ++i) (*systems)[i]->Internal_Play();
}
void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) {
        Internal_Stop();
        return;
    }
    // Collected anew on each call, so Stop reaches the hierarchy as it is now, which may differ
    // from the one an earlier Play started.
    managed::Array<ParticleSystem*>* systems = ParticleSystemsOrThrow(GetParticleSystems(this));
    for (int32_t i = 0; i < systems->Length(); ++i) (*systems)[i]->Internal_Stop();
}

managed::Array<ParticleSystem*>* ParticleSystem::GetParticleSystems(ParticleSystem* root) {
    // Must come before get_transform below, which needs a live root.
    if (!managed::IsAlive(root)) return nullptr;
    auto* systems = managed::New<ParticleSystemList>();
    // The recursion adds only what lies below the transform it is given, so the root has to be
    // added here. The result therefore has at least one element.
    systems->Add(root);
    GetDirectParticleSystemChildrenRecursive(root->get_transform(), systems);
    return systems->ToArray();
}

// Depth first in the transform's child order; a child without a particle system is skipped with
// everything below it. The transform enumerator holds nothing to dispose.
void ParticleSystem::GetDirectParticleSystemChildrenRecursive(Transform* transform,
                                                              ParticleSystemList* particleSystems) {
    // Each level of recursion has its own enumerator, so going down into a child does not disturb
    // the position among its siblings.
    System::Collections::IEnumerator* children = transform->GetEnumerator();
    while (children->MoveNext()) {
        auto* child = static_cast<Transform*>(children->get_Current());
        auto* system = child->get_gameObject()->GetComponent<ParticleSystem>();
        // Skips both the add and the descent. With root A, child B holding a system, and child C
        // without one but with a system on its own child D, the result is A, B; D is not reached.
        if (!managed::IsAlive(system)) continue;
        // Adding before descending gives the pre-order: a system stands ahead of those below it.
        particleSystems->Add(system);
        GetDirectParticleSystemChildrenRecursive(child, particleSystems);
    }
}

// The fields add up to the asserted 84 bytes: four vectors of 12, three floats, a 4-byte colour, a
// 4-byte seed and four more floats. A changed field here must match both the struct and the
// engine's record, since arrays of it are exchanged as raw memory.
MORVA_BIND(ParticleSystem::Particle) {
    using namespace managed;
    MORVA_FIELD(m_Position, FieldAttr::Private);
    MORVA_FIELD(m_Velocity, FieldAttr::Private);
    MORVA_FIELD(m_AnimatedVelocity, FieldAttr::Private);
    MORVA_FIELD(m_AxisOfRotation, FieldAttr::Private);
    MORVA_FIELD(m_Rotation, FieldAttr::Private);
    MORVA_FIELD(m_AngularVelocity, FieldAttr::Private);
    MORVA_FIELD(m_Size, FieldAttr::Private);
    MORVA_FIELD(m_Color, FieldAttr::Private);
    MORVA_FIELD(m_RandomSeed, FieldAttr::Private);
    MORVA_FIELD(m_Lifetime, FieldAttr::Private);
    MORVA_FIELD(m_StartLifetime, FieldAttr::Private);
    MORVA_FIELD(m_EmitAccumulator0, FieldAttr::Private);
    MORVA_FIELD(m_EmitAccumulator1, FieldAttr::Private);
    MORVA_PROPERTY(velocity);
    MORVA_PROPERTY(size);
}

MORVA_BIND(ParticleSystem) {
    using namespace managed;
    constexpr uint32_t kPrivate = MethodAttr::Private;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_GETTER(isPlaying);
    MORVA_GETTER(particleCount);
    MORVA_PROPERTY(enableEmission);
    MORVA_PROPERTY(startSpeed);
    MORVA_PROPERTY(startSize);
    MORVA_METHOD(SetParticles);
    MORVA_METHOD(GetParticles);
    MORVA_METHOD(Simulate);
    // Play and Stop each have two forms, so the signature is given to pick one; the name alone
    // would be ambiguous.
    MORVA_OVERLOAD(Play, (void()));
    MORVA_OVERLOAD(Play, (void(bool)));
    MORVA_OVERLOAD(Stop, (void()));
    MORVA_OVERLOAD(Stop, (void(bool)));
    MORVA_METHOD(Emit);
    // The helpers are bound too, but as private, so managed metadata lists them without making
    // them part of the public script interface.
    MORVA_METHOD(Internal_Simulate, kPrivate);
    MORVA_METHOD(Internal_Play, kPrivate);
    MORVA_METHOD(Internal_Stop, kPrivate);
    MORVA_METHOD(INTERNAL_CALL_Emit, kPrivateStatic);
    MORVA_METHOD(GetParticleSystems, kPrivateStatic);
    MORVA_METHOD(GetDirectParticleSystemChildrenRecursive, kPrivateStatic);
}

void RegisterParticleSystemApiClasses() {
    managed::ClassList<ParticleSystem, ParticleSystem::Particle>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
