// The canvas UI's material table over the engine's materials, shaders and the device's dynamic
// vertex buffer: default UI materials from shaders found by name, stencil copies of materials,
// pass activation and the draw of one batch.

#include <strings.h>

#include <cstring>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/UIModule.h"

namespace {

using Morva::Material;

// A batch's vertices carry all six channels in the default interleaved layout.
constexpr uint32_t kCanvasVertexChannels = 63;
static_assert(sizeof(UI::UIVertex) == 60, "the default layout of all six channels is 60 bytes");

Material* CanvasMaterial(int32_t instanceID) {
    return instanceID != 0 ? ResolveInstanceReference<Material>(instanceID) : nullptr;
}

bool CanvasIsMaterial(int32_t instanceID) { return CanvasMaterial(instanceID) != nullptr; }

int32_t CanvasCreateMaterialFromMaterial(int32_t sourceID, int hideFlags) {
    Material* source = CanvasMaterial(sourceID);
    if (source == nullptr) return 0;
    Material* copy = Material::CreateMaterialFromMaterial(source, hideFlags);
    return copy != nullptr ? copy->GetInstanceID() : 0;
}

int32_t CanvasCreateMaterialWithShaderName(const char* shaderName, int hideFlags) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    Morva::Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr) return 0;
    Material* material = Material::CreateMaterialWithShader(shader, hideFlags);
    return material != nullptr ? material->GetInstanceID() : 0;
}

bool CanvasHasProperty(int32_t material, const char* name) {
    Material* m = CanvasMaterial(material);
    return m != nullptr && m->HasProperty(FastPropertyName(name).index);
}

float CanvasGetFloat(int32_t material, const char* name) {
    Material* m = CanvasMaterial(material);
    return m != nullptr ? m->GetFloat(FastPropertyName(name).index) : 0.0f;
}

void CanvasSetFloat(int32_t material, const char* name, float value) {
    if (Material* m = CanvasMaterial(material)) m->SetFloat(FastPropertyName(name).index, value);
}

void CanvasDestroyMaterial(int32_t material) {
    if (Material* m = CanvasMaterial(material)) DestroySingleObject(m);
}

// The pass of the material's shader's active subshader, or null.
Tintora::Pass* CanvasActivePass(int32_t material, int pass) {
    Material* m = CanvasMaterial(material);
    Morva::Shader* shader = m != nullptr ? m->GetShader() : nullptr;
    Tintora::IntShader* form = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
    if (form == nullptr) return nullptr;
    const int active = shader->GetActiveSubShaderIndex();
    if (active < 0 || size_t(active) >= form->subShaders.size()) return nullptr;
    const Tintora::SubShader* sub = form->subShaders[size_t(active)];
    if (sub == nullptr || pass < 0 || pass >= sub->passCount || size_t(pass) >= sub->passes.size()) return nullptr;
    return sub->passes[size_t(pass)];
}

int CanvasPassCount(int32_t material) {
    Material* m = CanvasMaterial(material);
    return m != nullptr ? m->GetPassCount() : 0;
}

// A pass's light mode is its "LightMode" tag; without one it is the first mode unless the pass lights.
bool CanvasPassIsAlways(int32_t material, int pass) {
    Tintora::Pass* p = CanvasActivePass(material, pass);
    if (p == nullptr) return false;
    const int tag = p->GetTag(GetShaderTagID("LIGHTMODE"));
    if (tag == -1) return !p->state.lighting;
    return strcasecmp(GetShaderTagName(tag), Tintora::LightModeNames[Tintora::kLightModeAlways]) == 0;
}

const void* CanvasSetPass(int32_t material, int pass) {
    Material* m = CanvasMaterial(material);
    Morva::Shader* shader = m != nullptr ? m->GetShader() : nullptr;
    if (shader == nullptr) return nullptr;
    return m->SetPass(pass, shader->GetActiveSubShaderIndex());
}

// One batch through the device's dynamic buffer: its vertex range, with indices rebased to it.
void CanvasDrawSubMesh(const void* channels, const UI::CanvasMeshData& mesh, int subMeshIndex) {
    if (channels == nullptr || !IsGfxDevice() || subMeshIndex < 0 || size_t(subMeshIndex) >= mesh.subMeshes.size())
        return;
    const UI::CanvasSubMesh& sub = mesh.subMeshes[size_t(subMeshIndex)];
    if (sub.indexCount == 0 || sub.vertexCount == 0) return;
    if (uint64_t(sub.firstVertex) + sub.vertexCount > mesh.vertices.size() ||
        uint64_t(sub.firstIndex) + sub.indexCount > mesh.indices.size())
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kCanvasVertexChannels, sub.vertexCount, sub.indexCount, kDrawIndexedTriangles, &vertices,
                      &indices))
        return;
    std::memcpy(vertices, &mesh.vertices[sub.firstVertex], size_t(sub.vertexCount) * sizeof(UI::UIVertex));
    uint16_t* out = static_cast<uint16_t*>(indices);
    uint32_t written = 0;
    for (uint32_t k = 0; k < sub.indexCount; ++k) {
        const uint32_t index = mesh.indices[sub.firstIndex + k];
        // The submesh's vertex range was computed from its indices; anything outside it is not drawn.
        if (index < sub.firstVertex || index - sub.firstVertex >= sub.vertexCount) continue;
        out[written++] = uint16_t(index - sub.firstVertex);
    }
    written -= written % 3;
    vbo.ReleaseChunk(sub.vertexCount, written);
    if (written != 0) vbo.DrawChunk(*static_cast<const ChannelAssigns*>(channels));
}

const UI::CanvasMaterialServices kCanvasEngineMaterialServices = [] {
    UI::CanvasMaterialServices services;
    services.isMaterial = &CanvasIsMaterial;
    services.createMaterialFromMaterial = &CanvasCreateMaterialFromMaterial;
    services.createMaterialWithShaderName = &CanvasCreateMaterialWithShaderName;
    services.hasProperty = &CanvasHasProperty;
    services.getFloat = &CanvasGetFloat;
    services.setFloat = &CanvasSetFloat;
    services.destroyMaterial = &CanvasDestroyMaterial;
    services.passCount = &CanvasPassCount;
    services.passIsAlways = &CanvasPassIsAlways;
    services.setPass = &CanvasSetPass;
    services.drawSubMesh = &CanvasDrawSubMesh;
    return services;
}();

}  // namespace

void InstallCanvasEngineMaterialServices() { UI::SetCanvasMaterialServices(&kCanvasEngineMaterialServices); }
