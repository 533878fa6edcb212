#pragma once
// The navigation suite's world: the engine with the navigation classes, a stepped clock and time
// manager, NavMeshLayers and NavMeshSettings in their slots, a baked NavMesh, game objects made by
// the test, and the log lines it produced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "testsupport/NavigationBake.h"

class NavMesh;
class NavMeshLayers;
class NavMeshSettings;
class TimeManager;

namespace navtest {

class NavigationWorld : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Bakes the geometry into a NavMesh asset and loads it as the level's mesh.
    NavMesh* LoadMesh(const NavBake::Geometry& geometry, const NavBake::Settings& settings = NavBake::Settings(),
                      const std::vector<NavBake::OffMeshSpec>& offMesh = {});
    // A 30 x 30 floor.
    NavMesh* LoadFloor(float size = 30.0f);
    Morva::GameObject* MakeObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0));
    template <class T>
    T* Add(Morva::GameObject* gameObject) {
        return static_cast<T*>(AddByName(gameObject, T::kClassName));
    }
    Morva::Object* AddByName(Morva::GameObject* gameObject, const char* className);
    // Frames of the navigation update with the clock advanced by dt each.
    void Step(int frames, float dt = 1.0f / 30.0f);
    int CountLogs(const std::string& text) const;

    TimeManager* m_Time = nullptr;
    NavMeshLayers* m_Layers = nullptr;
    NavMeshSettings* m_Settings = nullptr;
    std::vector<int32_t> m_Objects;
};

std::vector<std::string>& CapturedLogs();

}  // namespace navtest
