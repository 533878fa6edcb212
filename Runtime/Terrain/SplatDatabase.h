#pragma once
// The texture layers (splats) of a terrain asset, the alphamaps holding each layer's weight per
// texel (four layers per texture, one channel each) and the base map: all layers blended by their
// weights into one low-resolution texture for distant patches.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/PPtr.h"

class TerrainData;
namespace Morva {
class Texture2D;
}

struct SplatPrototype {
    PPtr<Morva::Texture2D> texture;
    PPtr<Morva::Texture2D> normalMap;
    Vector2f tileSize{15.0f, 15.0f};
    Vector2f tileOffset{0.0f, 0.0f};

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Largest side of an alphamap or base map a stored asset may ask for.
inline constexpr int kMaxSplatMapResolution = 4096;

class SplatDatabase {
  public:
    explicit SplatDatabase(TerrainData* owner);
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Morva::Texture2D* GetBasemap() const { return m_BaseMap; }
    Morva::Texture2D* GetAlphaTexture(int index) const;
    void CreateMissingAlphamaps(int awakeMode);
    void RecalculateBasemap(bool upload);
    bool RecalculateBasemapIfDirty();
    void UploadBasemap();
    bool IsBasemapDirty() const { return m_BaseMapDirty; }
    void SetBasemapDirty() { m_BaseMapDirty = true; }

    // Weights of layer k at alphamap texel (x, y) at (y * R + x) * layers + k.
    void GatherSplatAlphas(std::vector<uint8_t>& weights);

    std::vector<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    std::vector<PPtr<Morva::Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetAlphamapResolution(int resolution) { m_AlphamapResolution = resolution; }
    void SetBaseMapResolution(int resolution) { m_BaseMapResolution = resolution; }
    TerrainData* GetOwner() const { return m_Owner; }

  private:
    Morva::Texture2D* CreateAlphamap(const ColorRGBAf& colour);
    int GetOwnerID() const;

    TerrainData* m_Owner;
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Morva::Texture2D>> m_AlphaTextures;
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    Morva::Texture2D* m_BaseMap = nullptr;
    bool m_BaseMapDirty = true;
};
