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

void BaseRenderer::RefreshTransformInfoIfDirty() {
    if (m_TransformDirty || m_BoundsDirty) {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
}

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
    if (index == -1) {
        m_LightmapIndex = 255;
    } else if (index < 0 || index > 255) {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = 255;
    } else {
        m_LightmapIndex = uint8_t(index);
    }
}

void BaseRenderer::ComputePropertyBlockHash() {
    if (m_CustomProperties == nullptr) {
        m_PropertyBlockHash = 0;
        return;
    }
    const DynamicArray<float>& values = m_CustomProperties->GetValues();
    m_PropertyBlockHash = MurmurHash2A(values.data(), values.size() * sizeof(float), 0x9747b28c);
}

void BaseRenderer::ApplyPropertyBlockToMaterial(Morva::Material& material, const Morva::Shader& shader,
                                                int subShaderIndex) const {
    if (m_CustomProperties == nullptr) return;
    const Tintora::IntShader* parsed = shader.GetShaderLabShader();
    if (parsed == nullptr || subShaderIndex < 0 || size_t(subShaderIndex) >= parsed->subShaders.size()) return;
    std::vector<int> used;
    for (const Tintora::Pass* pass : parsed->subShaders[size_t(subShaderIndex)]->passes)
        used.insert(used.end(), pass->usedPropertyNames.begin(), pass->usedPropertyNames.end());
    if (used.empty()) return;
    std::sort(used.begin(), used.end());
    const DynamicArray<float>& values = m_CustomProperties->GetValues();
    for (const MaterialPropertyRecord& p : m_CustomProperties->GetProperties()) {
        if (!std::binary_search(used.begin(), used.end(), int(p.name))) continue;
        if (p.texDim != 0 || p.offset < 0) continue;
        const float* v = values.data() + p.offset;
        if (p.rows == 1 && p.cols == 1)
            material.SetFloat(p.name, v[0]);
        else if (p.rows == 1 && p.cols == 4)
            material.SetColor(p.name, ColorRGBAf(v[0], v[1], v[2], v[3]));
        else if (p.rows == 4 && p.cols == 4)
            material.SetMatrix(p.name, v);
    }
}
