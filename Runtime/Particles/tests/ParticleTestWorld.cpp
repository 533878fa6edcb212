/*
 * Gives a particle test a world whose time moves only by hand. SetUp makes the time manager read a
 * file-level counter; AdvanceClock moves that counter and updates the manager, and Frame runs the
 * two particle phases after it. MakeSystem records the id of the game object it makes, so that
 * TearDown can destroy it.
 */
#include "Runtime/Particles/tests/ParticleTestWorld.h"

#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Time/TimeManager.h"
#include "testsupport/PlayerSetup.h"

namespace particletest {

namespace {
double s_ParticleTestClock = 10.0;
}

void RegisterParticleTestClasses();
void EnsureParticleWorld() { testsupport::StartPlayerObjectModel(&RegisterParticleTestClasses); }

void ParticleWorldTest::SetUp() {
    EnsureParticleWorld();
    // The counter outlives a test, so it goes back to 10 before a new manager reads it.
    s_ParticleTestClock = 10.0;
    SetTimeManagerClock([](void*) { return s_ParticleTestClock; }, nullptr);
    m_Time = CreateObject<TimeManager>();
    // A high cap lets one step of several seconds pass whole.
    m_Time->SetMaximumTimestep(10.0f);
    m_Time->SetFixedDeltaTime(0.02f);
    SetGlobalManagerAt(kTimeManager, m_Time);
    // The first frames of a time manager run on the fixed step; the tests start after them.
    for (int i = 0; i < 3; ++i) AdvanceClock(0.25f);
}

void ParticleWorldTest::TearDown() {
    // Update jobs must end before the systems they work on are destroyed.
    Morva::ParticleSystem::FinishUpdateJobs();
    // Ids are kept, not pointers: an object the test already destroyed is not found and is
    // skipped.
    for (int32_t id : m_Objects)
        if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
    m_Objects.clear();
    SetGlobalManagerAt(kTimeManager, nullptr);
    DestroySingleObject(m_Time);
    SetTimeManagerClock(nullptr, nullptr);
}

Morva::ParticleSystem* ParticleWorldTest::MakeSystem(const char* name) {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform(name);
    m_Objects.push_back(go->GetInstanceID());
    std::string error;
    auto* system = static_cast<Morva::ParticleSystem*>(
        AddComponentByClassID(*go, Morva::ParticleSystem::kClassID, nullptr, nullptr, &error));
    EXPECT_NE(system, nullptr) << error;
    return system;
}

void ParticleWorldTest::AdvanceClock(float dt) {
    s_ParticleTestClock += double(dt);
    m_Time->Update();
}

void ParticleWorldTest::Frame(float dt) {
    AdvanceClock(dt);
    Morva::ParticleSystem::BeginUpdateAll();
    Morva::ParticleSystem::EndUpdateAll();
}

}  // namespace particletest
