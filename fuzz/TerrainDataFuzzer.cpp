// A terrain asset's binary serialized form from outside (a bundle's or level's file holds it): read
// with every count checked against the grid it belongs to, awoken on the loading thread's and the main
// thread's paths, queried (heights, normals, patch errors and bounds, detail patch meshes) and written
// back. Input: a selector byte (bit 0: the loading-thread awake first), then the bytes.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "fuzz/FuzzSupport.h"

namespace {
void StartTerrainFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterGraphicsClasses, RegisterTerrainClasses}, 0, [] { InstallNullGfxDevice(); });
}

std::set<int32_t> LiveTextureIDs() {
    std::vector<Morva::Object*> textures;
    FindObjectsOfClass(Morva::Texture2D::kClassID, &textures, false);
    std::set<int32_t> ids;
    for (Morva::Object* texture : textures) ids.insert(texture->GetInstanceID());
    return ids;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartTerrainFuzzEngine();
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const std::set<int32_t> texturesBefore = LiveTextureIDs();
    TerrainData* terrain = CreateObject<TerrainData>();
    if (ReadObjectFromVector(*terrain, bytes, 0)) {
        if (selector & 1) terrain->AwakeAfterLoadThreaded();
        terrain->AwakeAfterLoad((selector & 1) ? 2 : 0);
        Heightmap& heightmap = terrain->GetHeightmap();
        heightmap.GetInterpolatedHeight(0.37f, 0.81f);
        heightmap.GetInterpolatedNormal(1.0f, 0.0f);
        float block[4];
        heightmap.GetHeights(-1, 3, 2, 2, block);
        std::vector<int> recomputed;
        heightmap.RecomputeInvalidPatches(recomputed);
        if (heightmap.GetWidth() > 0) heightmap.GetPatchBounds(0, 0, heightmap.GetLevels());
        DetailDatabase& details = terrain->GetDetailDatabase();
        details.RefreshPrototypes();
        for (int mode = 0; mode < 3 && details.GetPatchCount() > 0; ++mode) {
            if (Morva::Mesh* mesh = details.BuildPatchMesh(0, 0, mode, heightmap.GetSize(), 1.0f))
                DestroySingleObject(mesh);
        }
        std::vector<uint8_t> written;
        WriteObjectToVector(*terrain, written, 0);
    }
    DestroySingleObject(terrain);
    // The alphamaps an awake made for missing references belong to no one once the asset is gone; an
    // unused-asset sweep would take them, and the next input must not find them (nor the run's memory).
    for (int32_t id : LiveTextureIDs())
        if (texturesBefore.count(id) == 0)
            if (Morva::Object* texture = FindObjectFromInstanceID(id)) DestroySingleObject(texture);
    return 0;
}
