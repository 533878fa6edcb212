#pragma once
// The details of a terrain asset: grass quads and small meshes (prototypes) and where they stand (a
// grid of patches, each with a count per cell and layer). Prototypes are prepared into mesh data
// with texture coordinates in one shared atlas; patch meshes are built from the counts on demand.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"

class TerrainData;
class TreeDatabase;
namespace Morva {
class GameObject;
class Texture2D;
class Mesh;
}  // namespace Morva

enum DetailRenderMode { kDetailBillboard = 0, kDetailMeshLit = 1, kDetailGrass = 2 };

struct DetailPatch {
    AABB bounds;
    std::vector<uint8_t> layerIndices;     // prototype of each layer
    std::vector<uint8_t> numberOfObjects;  // per layer, samples x samples cells (z outer)
    bool dirty = false;

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct DetailPrototype {
    PPtr<Morva::GameObject> prototype;
    PPtr<Morva::Texture2D> prototypeTexture;
    float minWidth = 1, maxWidth = 2, minHeight = 1, maxHeight = 2;
    float noiseSpread = 10;
    float bendFactor = 1;
    ColorRGBAf healthyColor{67 / 255.0f, 249 / 255.0f, 42 / 255.0f, 1.0f};
    ColorRGBAf dryColor{205 / 255.0f, 188 / 255.0f, 26 / 255.0f, 1.0f};
    float lightmapFactor = 1;
    int32_t renderMode = kDetailGrass;
    int32_t usePrototypeMesh = 0;

    // Run-time mesh data (not stored), built by the prototype refresh.
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Marsaglia's xorshift128, seeded the way the detail placement needs (deterministic per cell).
struct DetailRandom {
    uint32_t a = 0, b = 1, c = 1812433254u, d = 0;
    DetailRandom() { Seed(0); }
    void Seed(uint32_t s) {
        a = s;
        b = a * 1812433253u + 1;
        c = b * 1812433253u + 1;
        d = c * 1812433253u + 1;
    }
    uint32_t Next() {
        const uint32_t t = a ^ (a << 11);
        a = b;
        b = c;
        c = d;
        d = d ^ (d >> 19) ^ t ^ (t >> 8);
        return d;
    }
    float NextFloat() { return float(Next() & 0x7FFFFFu) * (1.0f / 8388607.0f); }
};

// Ken Perlin's improved noise at (|x|, |y|, 0).
float PerlinNoise2D(float x, float y);

// The per-cell ordered-dither value 1 .. 64 of cell (x, z).
int DetailDitherValue(int x, int z);

inline constexpr int kDetailPatchVertexCap = 50000;

class DetailDatabase {
  public:
    DetailDatabase(TerrainData* owner, TreeDatabase* trees);
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Patch and layer counts against the grid; false with the reason when the stored form breaks them.
    bool CheckConsistency(const char** reason) const;
    void Clear();

    void SetDirty() { m_PrototypesDirty = true; }
    bool ArePrototypesDirty() const { return m_PrototypesDirty; }
    void RefreshDirtyPrototypes() {
        if (m_PrototypesDirty) RefreshPrototypes();
    }
    void RefreshPrototypes();
    void SetupPreloadAtlas();
    bool IsPatchEmpty(int x, int z) const;
    bool IsPatchDirty(int x, int z) const;
    Morva::Texture2D* GetAtlasTexture() const { return m_AtlasTexture; }

    // Vertex and index counts of a patch's mesh for a render mode at a density.
    void CountPatchGeometry(const DetailPatch& patch, int renderMode, float density, int& vertexCount,
                            int& indexCount) const;
    Morva::Mesh* BuildPatchMesh(int x, int z, int renderMode, const Vector3f& size, float density);
    void GeneratePatchMesh(Morva::Mesh& mesh, int x, int z, int renderMode, int vertexCount, int indexCount,
                           const Vector3f& size, float density);

    std::vector<DetailPatch>& GetPatches() { return m_Patches; }
    std::vector<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    const std::vector<DetailPrototype>& GetDetailPrototypes() const { return m_DetailPrototypes; }
    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    void SetPatchGrid(int patchCount, int patchSamples);
    const std::vector<Rectf>& GetPreloadRects() const { return m_PreloadRects; }
    std::vector<PPtr<Morva::Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }

    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    std::vector<Vector3f> m_RandomRotations;

  private:
    void SetupPrototypes(std::vector<Morva::Texture2D*>& textures);

    TerrainData* m_Owner;
    TreeDatabase* m_TreeDatabase;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 8;
    std::vector<PPtr<Morva::Texture2D>> m_PreloadTextureAtlasData;
    std::vector<Rectf> m_PreloadRects;
    Morva::Texture2D* m_AtlasTexture = nullptr;
    bool m_PrototypesDirty = true;
    DetailRandom m_Random;
};
