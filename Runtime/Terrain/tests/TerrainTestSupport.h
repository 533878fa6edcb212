#pragma once
// The terrain suite's engine (the player's object model with the graphics, terrain and physics classes, a
// recording device) and small builders of terrain assets.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Terrain/TerrainData.h"
#include "testsupport/RecordingGfxDevice.h"

class GfxDevice;
class ScriptMapper;

namespace terraintest {

class TerrainWorld : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    TerrainData* MakeTerrain(int levels, const Vector3f& scale, const std::function<int16_t(int, int)>& sample);
    Morva::Texture2D* MakeSolidTexture(int size, ColorRGBA32 colour);
    int CountLogs(const std::string& fragment) const;
    // Materials need the shader table: an empty one in its manager slot (forgotten at tear-down).
    ScriptMapper* InstallScriptMapper();
    template <class T>
    T* Track(T* object) {
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    testsupport::RecordingGfxDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    std::vector<int32_t> m_Objects;
};

std::vector<std::string>& TerrainLogs();

}  // namespace terraintest
