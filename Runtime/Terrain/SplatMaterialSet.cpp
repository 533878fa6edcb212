/*
 * Builds and refreshes the materials that draw a terrain's texture layers, from the terrain data's
 * splat prototypes and alpha textures and an optional template material. Both material getters
 * first call LoadSplatShaders, which settles the three shaders and discards the materials when the
 * template pointer changes. Materials are created on first need and then reused. The terrain data
 * is held as an instance ID and resolved at each use, so the code copes with a null result. The
 * set keeps ownership of the materials it returns, and they die with Cleanup.
 */
#include "Runtime/Terrain/SplatMaterialSet.h"

#include <algorithm>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"

using Morva::Material;
using Morva::Shader;

namespace {
constexpr int kSplatMaterialHideFlags = 13;

int SplatPropertyID(const char* name) { return FastPropertyName(name).index; }

Shader* FindSplatShader(const char* name) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

int SplatShaderQueue(Shader* shader) {
    Tintora::IntShader* form = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
    return form != nullptr ? form->queue : 2000;
}

// Callers write the terrain's own textures after this copy, because the template's properties
// could otherwise replace them.
void CopyTemplateInto(Material& material, Material* materialTemplate) {
    if (materialTemplate == nullptr) return;
    material.CopyPropertiesFromMaterial(*materialTemplate);
    material.SetShaderKeywords(materialTemplate->GetShaderKeywords());
}

// Takes the slot by reference and nulls it, so a repeated Cleanup finds nothing left to destroy
// and the getters know to create the material again.
void DestroySplatMaterial(Material*& material) {
    if (material != nullptr) DestroySingleObject(material);
    material = nullptr;
}
}  // namespace

TerrainData* SplatMaterialSet::GetTerrainData() const { return ResolveInstanceReference<TerrainData>(m_TerrainDataID); }

// Shaders and the template are only forgotten, not destroyed, since the set does not own them. The
// layer warning flag is kept, so that warning appears once in the life of a set.
void SplatMaterialSet::Cleanup() {
    for (Material*& material : m_Materials) DestroySplatMaterial(material);
    DestroySplatMaterial(m_BaseMapMaterial);
    m_BaseMapShader = m_FirstPassShader = m_AddPassShader = nullptr;
    m_Template = nullptr;
}

void SplatMaterialSet::LoadSplatShaders(Material* materialTemplate) {
    // The test on m_BaseMapShader is needed because a fresh set has a null m_Template, which
    // equals a null argument; without it the built-in shaders would never be looked up.
    if (materialTemplate == m_Template && m_BaseMapShader != nullptr) return;
    // Existing materials were created with the old template's shaders, so they have to go before
    // new shaders are chosen. Cleanup also nulls m_Template, hence the assignment after it.
    if (materialTemplate != m_Template) {
        Cleanup();
        m_Template = materialTemplate;
    }
    // The template's shader can name its own companions for the add passes and the base map.
    // Whatever it does not name stays null and is filled from the built-in shaders below.
    if (materialTemplate != nullptr) {
        m_FirstPassShader = materialTemplate->GetShader();
        if (m_FirstPassShader != nullptr) {
            m_AddPassShader = m_FirstPassShader->GetDependency("AddPassShader");
            m_BaseMapShader = m_FirstPassShader->GetDependency("BaseMapShader");
        }
    }
    if (m_BaseMapShader == nullptr) m_BaseMapShader = FindSplatShader("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindSplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr) m_AddPassShader = FindSplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    bool missing = false;
    if (m_FirstPassShader == nullptr) {
        m_FirstPassShader = FindSplatShader("Diffuse");
        missing = true;
    }
    if (m_AddPassShader == nullptr) {
        m_AddPassShader = FindSplatShader("Diffuse");
        missing = true;
    }
    // The flag is static, so the error is reported once for the whole process and not once per
    // terrain.
    static bool s_ReportedMissingShaders = false;
    if (missing && !s_ReportedMissingShaders) {
        s_ReportedMissingShaders = true;
        ErrorString(
            "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in "
            "Graphics settings.");
    }
}

void SplatMaterialSet::SetSplatTexture(Material& material, int channel, int layer, bool withNormal) {
    static const char* const kSplatNames[4] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
    static const char* const kNormalNames[4] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};
    // The mask keeps the index inside the four-entry tables whatever channel is passed.
    const int splatID = SplatPropertyID(kSplatNames[channel & 3]);
    const int normalID = SplatPropertyID(kNormalNames[channel & 3]);
    const bool hasSplat = material.HasProperty(splatID);
    const bool hasNormal = withNormal && material.HasProperty(normalID);
    TerrainData* data = GetTerrainData();
    const std::vector<SplatPrototype>* splats =
        data != nullptr ? &data->GetSplatDatabase().GetSplatPrototypes() : nullptr;
    // Reached for instance with no layers, when GetSplatMaterials still asks for layer 0. Emptying
    // the slots keeps a reused material from showing a layer that is gone.
    if (splats == nullptr || layer < 0 || size_t(layer) >= splats->size()) {
        if (hasSplat) material.SetTexture(splatID, nullptr);
        if (hasNormal) material.SetTexture(normalID, nullptr);
        return;
    }
    const SplatPrototype& splat = (*splats)[size_t(layer)];
    const Vector3f S = data->GetHeightmap().GetSize();
    // The scale is the number of tiles across the terrain and the offset is counted in tiles. With
    // size 2000, tile size 10 and tile offset 5, the scale is 200 and the offset 5 / 2000 * 200 =
    // 0.5, half a tile.
    const Vector2f scale(S.x / splat.tileSize.x, S.z / splat.tileSize.y);
    const Vector2f offset((splat.tileOffset.x / S.x) * scale.x, scale.y * (splat.tileOffset.y / S.z));
    if (hasSplat) {
        material.SetTexture(splatID, splat.texture.Get());
        material.SetTextureScale(splatID, scale);
        material.SetTextureOffset(splatID, offset);
    }
    if (hasNormal) material.SetTexture(normalID, splat.normalMap.Get());
}

// Returns the member array itself. Entries at or past passCount may be null or left from an
// earlier call with more layers, so callers must stay below it.
Material** SplatMaterialSet::GetSplatMaterials(Material* materialTemplate, int& passCount) {
    LoadSplatShaders(materialTemplate);
    TerrainData* data = GetTerrainData();
    const int layers = data != nullptr ? int(data->GetSplatDatabase().GetSplatPrototypes().size()) : 0;
    // Thirty-two passes of four layers are drawn; further layers are left out.
    if (layers > 4 * kMaxSplatPasses && !m_WarnedTooManyLayers) {
        m_WarnedTooManyLayers = true;
        WarningStringObject("Terrain has more than 128 splat layers; the layers past 128 are not drawn",
                            m_TerrainDataID);
    }
    // At least one step runs, so a terrain without layers still gets its first-pass material: 0
    // layers give 1, and 200 give 128.
    const int n = std::clamp(layers, 1, 4 * kMaxSplatPasses);
    const int mainTex = SplatPropertyID("_MainTex");
    const int control = SplatPropertyID("_Control");
    for (int i = 0; i < n; ++i) {
        const int d = i / 4;
        // True at the first layer of each pass, so the material is set up once per four layers: i
        // = 4 gives d = 1 and passes, i = 5 gives d = 1 and does not.
        if (i == 4 * d) {
            if (m_Materials[d] == nullptr) {
                Shader* shader = d == 0 ? m_FirstPassShader : m_AddPassShader;
                m_Materials[d] = Material::CreateMaterialWithShader(shader, kSplatMaterialHideFlags);
                // Passes 0 to d - 1 are complete at this point, so a count of d leaves out just
                // the failed one.
                if (m_Materials[d] == nullptr) {
                    passCount = d;
                    return m_Materials;
                }
                // Adding the pass index makes the passes draw in order even when their shaders
                // share a queue: at 2000, pass 0 gets 2000 and pass 1 gets 2001.
                m_Materials[d]->SetCustomRenderQueue(SplatShaderQueue(shader) + d);
            }
            Material& material = *m_Materials[d];
            CopyTemplateInto(material, materialTemplate);
            if (material.HasProperty(mainTex) && data != nullptr)
                material.SetTexture(mainTex, data->GetSplatDatabase().GetBasemap());
            // A shader that does not declare four splats gets neither control map nor layers. It
            // is counted as the last pass and relies on the base map set in _MainTex above.
            if (material.GetTag("SplatCount", false, "") != "4") {
                passCount = d + 1;
                return m_Materials;
            }
            material.SetTexture(control,
                                d < layers && data != nullptr ? data->GetSplatDatabase().GetAlphaTexture(d) : nullptr);
        }
        SetSplatTexture(*m_Materials[d], i % 4, i, true);
    }
    // Rounds up to whole passes: 4 layers give 1, 5 give 2.
    passCount = (n - 1) / 4 + 1;
    return m_Materials;
}

Material* SplatMaterialSet::GetSplatBaseMaterial(Material* materialTemplate) {
    LoadSplatShaders(materialTemplate);
    const int mainTex = SplatPropertyID("_MainTex");
    // Without a template the base map is assigned only at creation. Dropping a material that has
    // no texture lets a base map that became available later get in.
    if (m_BaseMapMaterial != nullptr && m_BaseMapMaterial->GetTexture(mainTex) == nullptr)
        DestroySplatMaterial(m_BaseMapMaterial);
    TerrainData* data = GetTerrainData();
    Morva::Texture2D* basemap = data != nullptr ? data->GetSplatDatabase().GetBasemap() : nullptr;
    if (m_BaseMapMaterial == nullptr) {
        m_BaseMapMaterial = Material::CreateMaterialWithShader(m_BaseMapShader, kSplatMaterialHideFlags);
        if (m_BaseMapMaterial == nullptr) return nullptr;
        m_BaseMapMaterial->SetTexture(mainTex, basemap);
    }
    if (materialTemplate != nullptr) {
        CopyTemplateInto(*m_BaseMapMaterial, materialTemplate);
        m_BaseMapMaterial->SetTexture(mainTex, basemap);
    }
    return m_BaseMapMaterial;
}
