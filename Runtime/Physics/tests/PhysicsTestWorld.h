#pragma once
// The physics suite's world: the engine with the physics classes, a stepped clock, the time and physics
// managers, game objects made by the test and destroyed after it, and the log lines it produced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"

class PhysicsManager;
class TimeManager;
class NxScene;

namespace physicstest {

void EnsurePhysicsEngine();

class PhysicsWorld : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    Morva::GameObject* MakeObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0),
                                  Morva::GameObject* parent = nullptr);
    template <class T>
    T* Add(Morva::GameObject* gameObject) {
        return static_cast<T*>(AddByName(gameObject, T::kClassName));
    }
    Morva::Object* AddByName(Morva::GameObject* gameObject, const char* className);
    // A fixed step through the manager, with the clock advanced by one fixed timestep.
    void Step(int count = 1);
    // The clock's frame time advanced without a fixed step.
    void AdvanceFrame(double seconds);
    int CountLogs(const std::string& text) const;
    NxScene& Scene() const;

    PhysicsManager* m_Manager = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<int32_t> m_Objects;
};

std::vector<std::string>& CapturedLogs();

}  // namespace physicstest
