// Writes fuzz_terrain_data's seeds with the terrain asset's own transfer: a selector byte (bit 0: the
// loading-thread awake first), then the asset's binary serialized form. A program of its own because
// it links the terrain library (over the graphics library), whose class-library and shell parts
// make-fuzz-seeds links in part; make-fuzz-seeds runs it.
//
//   make-terrain-fuzz-seeds OUT_DIR     (makes OUT_DIR/fuzz_terrain_data/seed-N)
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Terrain/TerrainData.h"
#include "fuzz/FuzzSupport.h"

namespace {

// A square height map of 16 * 2^levels + 1 samples on a side, sloping along x with a ridge along y.
void SetSeedHeights(TerrainData& data, int levels, const Vector3f& scale) {
    const int side = 16 * (1 << levels) + 1;
    std::vector<int16_t> heights(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            heights[size_t(y) + size_t(x) * size_t(side)] = int16_t(x * 300 + (y == side / 2 ? 4000 : 0));
    data.GetHeightmap().SetResolutionAndHeights(levels, scale, heights);
    std::vector<int> recomputed;
    data.GetHeightmap().RecomputeInvalidPatches(recomputed);
}

// Every database filled: two splats with one alphamap slot, a 2 x 2 detail grid whose last patch holds
// counts for both prototypes (three layer bytes: padded), two trees, and a 17 x 17 height map (an odd
// sample count, padded before the error list).
void FillFullSeedAsset(TerrainData& data) {
    data.SetName("seed hills");
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.GetSplatPrototypes().resize(2);
    splats.GetSplatPrototypes()[1].tileSize = Vector2f(7, 9);
    splats.GetSplatPrototypes()[1].tileOffset = Vector2f(1, 2);
    splats.GetAlphaTextures().resize(1);
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    DetailDatabase& details = data.GetDetailDatabase();
    details.GetDetailPrototypes().resize(3);
    details.GetDetailPrototypes()[0].renderMode = kDetailGrass;
    details.GetDetailPrototypes()[1].renderMode = kDetailBillboard;
    details.GetDetailPrototypes()[2].renderMode = kDetailMeshLit;
    details.SetPatchGrid(2, 4);
    DetailPatch& patch = details.GetPatches()[0];
    patch.layerIndices = {0, 1, 2};
    patch.numberOfObjects.assign(3 * 16, 2);
    patch.numberOfObjects[5] = 9;
    details.m_RandomRotations = {Vector3f(1, 2, 3)};
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0, 0.25f);
    tree.color = ColorRGBA32(1, 2, 3, 4);
    tree.index = 1;
    data.GetTreeDatabase().GetInstances() = {tree, tree};
    data.GetTreeDatabase().GetTreePrototypes().resize(2);
    SetSeedHeights(data, 0, Vector3f(2, 80, 2));
}

std::vector<uint8_t> TerrainSeedBytes(uint8_t selector, TerrainData& data) {
    std::vector<uint8_t> bytes;
    WriteObjectToVector(data, bytes, 0);
    bytes.insert(bytes.begin(), selector);
    return bytes;
}

std::vector<std::vector<uint8_t>> MakeTerrainDataFuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    // The full asset, awoken on the main thread only and after the loading thread.
    TerrainData* full = CreateObject<TerrainData>();
    FillFullSeedAsset(*full);
    seeds.push_back(TerrainSeedBytes(0, *full));
    seeds.push_back(TerrainSeedBytes(1, *full));
    DestroySingleObject(full);

    // A 33 x 33 height map (two levels of patches) with splats but no details or trees.
    TerrainData* splatted = CreateObject<TerrainData>();
    splatted->GetSplatDatabase().GetSplatPrototypes().resize(2);
    splatted->GetSplatDatabase().SetAlphamapResolution(32);
    splatted->GetSplatDatabase().SetBaseMapResolution(32);
    SetSeedHeights(*splatted, 1, Vector3f(1, 10, 1));
    seeds.push_back(TerrainSeedBytes(1, *splatted));
    DestroySingleObject(splatted);

    // A fresh asset as created: empty lists and default resolutions.
    TerrainData* fresh = CreateObject<TerrainData>();
    seeds.push_back(TerrainSeedBytes(0, *fresh));
    DestroySingleObject(fresh);
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-terrain-fuzz-seeds OUT_DIR\n");
        return 2;
    }
    fuzzsupport::StartEngineOnce({RegisterGraphicsClasses, RegisterTerrainClasses}, 0, [] { InstallNullGfxDevice(); });
    const std::string folder = std::string(argv[1]) + "/fuzz_terrain_data";
    ::mkdir(argv[1], 0755);
    ::mkdir(folder.c_str(), 0755);
    int index = 0;
    for (const std::vector<uint8_t>& seed : MakeTerrainDataFuzzSeeds()) {
        std::ofstream out(folder + "/seed-" + std::to_string(index++), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
