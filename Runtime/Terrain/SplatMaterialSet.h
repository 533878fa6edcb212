#pragma once
// The materials a terrain is drawn with for one camera: one per group of four texture layers (the
// first with a first-pass shader, the others with an add-pass shader drawn after it) and one for the
// base map of distant patches. Shaders come from the terrain's material template or built-in ones.

#include <cstdint>

namespace Morva {
class Material;
class Shader;
}  // namespace Morva
class TerrainData;

inline constexpr int kMaxSplatPasses = 32;

class SplatMaterialSet {
  public:
    explicit SplatMaterialSet(int32_t terrainDataID) : m_TerrainDataID(terrainDataID) {}
    ~SplatMaterialSet() { Cleanup(); }
    SplatMaterialSet(const SplatMaterialSet&) = delete;
    SplatMaterialSet& operator=(const SplatMaterialSet&) = delete;

    void Cleanup();
    void LoadSplatShaders(Morva::Material* materialTemplate);
    Morva::Material** GetSplatMaterials(Morva::Material* materialTemplate, int& passCount);
    Morva::Material* GetSplatBaseMaterial(Morva::Material* materialTemplate);
    void SetSplatTexture(Morva::Material& material, int channel, int layer, bool withNormal);

    Morva::Shader* GetBaseMapShader() const { return m_BaseMapShader; }
    Morva::Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Morva::Shader* GetAddPassShader() const { return m_AddPassShader; }

  private:
    TerrainData* GetTerrainData() const;

    int32_t m_TerrainDataID;
    Morva::Shader* m_BaseMapShader = nullptr;
    Morva::Shader* m_FirstPassShader = nullptr;
    Morva::Shader* m_AddPassShader = nullptr;
    Morva::Material* m_Materials[kMaxSplatPasses] = {};
    Morva::Material* m_BaseMapMaterial = nullptr;
    Morva::Material* m_Template = nullptr;
    bool m_WarnedTooManyLayers = false;
};
