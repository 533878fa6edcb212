/*
 * Builds the small engine a terrain test runs in and the assets it works on. SetUp starts the
 * object model with the suite's classes, puts the recording device in place of the current one and
 * sends log messages to a list that outlives each fixture; TearDown removes the callbacks and puts
 * the earlier device back. What the builders create is tracked by instance ID, which is how
 * tear-down finds it again.
 */
#include "Runtime/Terrain/tests/TerrainTestSupport.h"

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"
#include "testsupport/PlayerSetup.h"

namespace terraintest {
namespace {
void RegisterTerrainSuiteClasses() {
    RegisterGraphicsClasses();
    RegisterShaderAssetClasses();
    RegisterTerrainClasses();
    // The live physics module: height maps make their kit height fields through it.
    RegisterPhysicsClasses();
}

void CaptureTerrainLog(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t, int) {
    TerrainLogs().push_back(message);
}
}  // namespace

std::vector<std::string>& TerrainLogs() {
    static std::vector<std::string> logs;
    return logs;
}

void TerrainWorld::SetUp() {
    testsupport::StartPlayerObjectModel(&RegisterTerrainSuiteClasses);
    m_PreviousDevice = GetUncheckedGfxDevice();
    SetGfxDevice(&m_Device);
    SetLogMessageCallback(&CaptureTerrainLog);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    // The list is static, so messages of an earlier test would otherwise be counted in this one.
    TerrainLogs().clear();
}

void TerrainWorld::TearDown() {
    SetGlobalManagerAt(kScriptMapper, nullptr);
    // Newest first, while the recording device is still installed. Looking up the ID skips an
    // object the test has already destroyed.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroySingleObject(object);
    m_Objects.clear();
    SetLogMessageCallback(nullptr);
    SetConsoleFilterCallback(nullptr);
    SetGfxDevice(m_PreviousDevice);
}

TerrainData* TerrainWorld::MakeTerrain(int levels, const Vector3f& scale,
                                       const std::function<int16_t(int, int)>& sample) {
    TerrainData* data = Track(CreateObject<TerrainData>());
    // A patch is 16 quads wide and shares its edge samples with the next one: 0 levels give 17
    // samples a side, 2 levels give 65.
    const int side = 16 * (1 << levels) + 1;
    std::vector<int16_t> heights(size_t(side) * size_t(side));
    // Samples along y lie next to each other: with a side of 17, sample (2, 3) goes to 3 + 2 * 17
    // = 37.
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) heights[size_t(y) + size_t(x) * size_t(side)] = sample(x, y);
    data->GetHeightmap().SetResolutionAndHeights(levels, scale, heights);
    std::vector<int> recomputed;
    data->GetHeightmap().RecomputeInvalidPatches(recomputed);
    return data;
}

Morva::Texture2D* TerrainWorld::MakeSolidTexture(int size, ColorRGBA32 colour) {
    Morva::Texture2D* texture = Track(CreateObject<Morva::Texture2D>(MemoryLabel::Texture));
    texture->Reset();
    texture->AwakeAfterLoad(4);
    texture->InitTexture(size, size, kTexFormatRGBA32, kTexInitMipmaps, 1);
    ImageReference image;
    if (texture->GetWriteImageReference(&image, 0, 0)) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) reinterpret_cast<ColorRGBA32*>(image.GetRowPtr(y))[x] = colour;
    }
    // Only the top level was filled, so the smaller ones are derived after it.
    texture->RebuildMipMap();
    return texture;
}

ScriptMapper* TerrainWorld::InstallScriptMapper() {
    ScriptMapper* mapper = Track(CreateObject<ScriptMapper>());
    SetGlobalManagerAt(kScriptMapper, mapper);
    return mapper;
}

int TerrainWorld::CountLogs(const std::string& fragment) const {
    // Counts messages, not matches: a line holding the fragment twice adds one.
    int count = 0;
    for (const std::string& line : TerrainLogs())
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

}  // namespace terraintest
