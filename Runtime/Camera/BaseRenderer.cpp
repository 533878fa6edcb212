/*
 * Keeps a renderer's cached transform and bounds, its lightmap index and the hash of its custom
 * property values, and puts those custom values onto materials. The bounds getters share one lazy
 * refresh driven by two dirty flags. For property blocks, a single filter picks the values that
 * the sub-shader uses. Both the direct apply and the scoped PropertyBlockOnMaterial go through it,
 * so what is saved and what is overwritten are the same set.
 */
#include "Runtime/Camera/BaseRenderer.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

BaseRenderer::BaseRenderer(RendererType type) : m_LightmapTilingOffset(1, 1, 0, 0), m_RendererType(type) {}

BaseRenderer::~BaseRenderer() = default;

// One update serves both flags. They are cleared only after UpdateTransformInfo returns, so an
// implementation that called one of the getters below would find them still set and recurse.
void BaseRenderer::RefreshTransformInfoIfDirty() {
    if (m_TransformDirty || m_BoundsDirty) {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
}

// The reference points at the cached member, so its contents change with a later refresh. Copy the
// box to keep an old value.
const AABB& BaseRenderer::GetWorldAABB() {
    RefreshTransformInfoIfDirty();
    return m_TransformInfo.worldAABB;
}

const AABB& BaseRenderer::GetLocalAABB() {
    RefreshTransformInfoIfDirty();
    return m_TransformInfo.localAABB;
}

const TransformInfo& BaseRenderer::GetTransformInfo() {
    RefreshTransformInfoIfDirty();
    return m_TransformInfo;
}

void BaseRenderer::SetLightmapIndex(int index) {
    // 255 is the stored form of "no lightmap". -1 selects it silently, while values such as -2 or
    // 300 also end there but log an error. Passing 255 itself is accepted and gives the same
    // state.
    if (index == -1) {
        m_LightmapIndex = 255;
    } else if (index < 0 || index > 255) {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = 255;
    } else {
        m_LightmapIndex = uint8_t(index);
    }
}

// Must be called again after the block or its values change, since nothing here tracks that. Only
// the value array is hashed, not names or offsets, so equal hashes do not prove that two blocks
// set the same properties. Zero stands for no block.
void BaseRenderer::ComputePropertyBlockHash() {
    if (m_CustomProperties == nullptr) {
        m_PropertyBlockHash = 0;
        return;
    }
    const DynamicArray<float>& values = m_CustomProperties->GetValues();
    m_PropertyBlockHash = MurmurHash2A(values.data(), values.size() * sizeof(float), 0x9747b28c);
}

namespace {

enum BlockValueKind { kBlockValueFloat, kBlockValueColor, kBlockValueMatrix };

// Calls visit(name, kind, values) for every value of the block that the sub-shader uses and that a
// material can take: single floats, four-component vectors and 4x4 matrices.
template <class Visit>
void ForEachUsedBlockValue(const MaterialPropertyBlock& block, const Morva::Shader& shader, int subShaderIndex,
                           Visit&& visit) {
    const Tintora::IntShader* parsed = shader.GetShaderLabShader();
    // A shader without parsed data or an index out of range means no visits at all, not an error.
    if (parsed == nullptr || subShaderIndex < 0 || size_t(subShaderIndex) >= parsed->subShaders.size()) return;
    std::vector<int> used;
    for (const Tintora::Pass* pass : parsed->subShaders[size_t(subShaderIndex)]->passes)
        used.insert(used.end(), pass->usedPropertyNames.begin(), pass->usedPropertyNames.end());
    if (used.empty()) return;
    // binary_search below needs sorted input. Names used by several passes stay in the list more
    // than once, which does not affect the lookup.
    std::sort(used.begin(), used.end());
    const DynamicArray<float>& values = block.GetValues();
    for (const MaterialPropertyRecord& p : block.GetProperties()) {
        if (!std::binary_search(used.begin(), used.end(), int(p.name))) continue;
        // Texture records and records without a place in the value array have no floats to pass
        // on.
        if (p.texDim != 0 || p.offset < 0) continue;
        const float* v = values.data() + p.offset;
        // Other shapes, such as 1x3, are skipped without notice. The pointer given to visit leads
        // straight into the block's array, with 1, 4 or 16 floats to read depending on the kind.
        if (p.rows == 1 && p.cols == 1)
            visit(int(p.name), kBlockValueFloat, v);
        else if (p.rows == 1 && p.cols == 4)
            visit(int(p.name), kBlockValueColor, v);
        else if (p.rows == 4 && p.cols == 4)
            visit(int(p.name), kBlockValueMatrix, v);
    }
}

}  // namespace

// Overwrites the material's values and leaves them that way. Use PropertyBlockOnMaterial when the
// old values must come back.
void BaseRenderer::ApplyPropertyBlockToMaterial(Morva::Material& material, const Morva::Shader& shader,
                                                int subShaderIndex) const {
    if (m_CustomProperties == nullptr) return;
    ForEachUsedBlockValue(*m_CustomProperties, shader, subShaderIndex,
                          [&material](int name, BlockValueKind kind, const float* v) {
                              if (kind == kBlockValueFloat)
                                  material.SetFloat(name, v[0]);
                              else if (kind == kBlockValueColor)
                                  material.SetColor(name, ColorRGBAf(v[0], v[1], v[2], v[3]));
                              else
                                  material.SetMatrix(name, v);
                          });
}

// One value as the material held it: the saved entry (what the asset keeps) when there is one, else
// the run-time value.
struct PropertyBlockOnMaterial::SavedValue {
    int name;
    int kind;  // a BlockValueKind
    bool inSavedSheet;
    // Starts out true and can turn false only for a matrix, the one kind for which the destructor
    // looks at it.
    bool inRuntimeSheet;
    // A float fills one slot, a colour four (r, g, b, a) and a matrix all sixteen. Unused slots
    // stay zero.
    float value[16];
};

PropertyBlockOnMaterial::PropertyBlockOnMaterial(const BaseRenderer& renderer, Morva::Material& material,
                                                 const Morva::Shader& shader, int subShaderIndex)
    : m_Material(material) {
    const MaterialPropertyBlock* block = renderer.GetCustomProperties();
    // With no block nothing is saved, so the destructor has nothing to restore.
    if (block == nullptr) return;
    MorvaPropertySheet& saved = material.GetSavedProperties();
    ForEachUsedBlockValue(*block, shader, subShaderIndex, [&](int name, BlockValueKind kind, const float*) {
        SavedValue value{name, kind, false, true, {}};
        if (kind == kBlockValueFloat) {
            auto it = saved.m_Floats.find(name);
            value.inSavedSheet = it != saved.m_Floats.end();
            value.value[0] = value.inSavedSheet ? it->second : material.GetFloat(name);
        } else if (kind == kBlockValueColor) {
            auto it = saved.m_Colors.find(name);
            value.inSavedSheet = it != saved.m_Colors.end();
            const ColorRGBAf c = value.inSavedSheet ? it->second : material.GetColor(name);
            value.value[0] = c.r, value.value[1] = c.g, value.value[2] = c.b, value.value[3] = c.a;
        } else {
            const Tintora::PropertySheet* sheet = material.GetPropertiesBuilt();
            int count = 0;
            const float* m = sheet != nullptr ? sheet->FindMatrix(name, &count) : nullptr;
            // The length check protects the copy of 16 floats. The values are copied, not pointed
            // to, because the apply step may overwrite the sheet.
            value.inRuntimeSheet = m != nullptr && count == 16;
            if (value.inRuntimeSheet) std::copy(m, m + 16, value.value);
        }
        m_Saved.push_back(value);
    });
    // Must come after the loop. If values were applied while saving, a name that occurs twice in
    // the block would have its new value saved as the old one.
    renderer.ApplyPropertyBlockToMaterial(material, shader, subShaderIndex);
}

// Writes the old values back through the same setters. The material is held by reference and must
// outlive this object, while the renderer and its block are no longer needed here.
PropertyBlockOnMaterial::~PropertyBlockOnMaterial() {
    for (const SavedValue& v : m_Saved) {
        if (v.kind == kBlockValueFloat)
            m_Material.SetFloat(v.name, v.value[0]);
        else if (v.kind == kBlockValueColor)
            m_Material.SetColor(v.name, ColorRGBAf(v.value[0], v.value[1], v.value[2], v.value[3]));
        else if (v.inRuntimeSheet)
            m_Material.SetMatrix(v.name, v.value);
    }
}
