#pragma once
// A small world for particle tests: the object model with the particle classes, a time manager on a
// stepped clock, and game objects with particle systems made from code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"

class TimeManager;

namespace particletest {

class ParticleWorldTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A particle system on a new active game object (awoken as from code: not playing).
    Morva::ParticleSystem* MakeSystem(const char* name = "Particles");
    // One frame of dt seconds: time update, then the particle phases of the player loop.
    void Frame(float dt);
    // Only the time update.
    void AdvanceClock(float dt);

    TimeManager* m_Time = nullptr;
    std::vector<int32_t> m_Objects;
};

void EnsureParticleWorld();

// A component recording the "OnParticleCollision" messages its game object receives, as
// "receiver<-argument" by game object name.
Morva::Component* AddCollisionListener(Morva::GameObject& gameObject);
std::vector<std::string>& CollisionListenerLog();

}  // namespace particletest
