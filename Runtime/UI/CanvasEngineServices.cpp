// The canvas UI's material table over the engine's materials, shaders and meshes: default UI
// materials from shaders found by name, stencil copies of materials, pass activation and the draw
// of one batch (a submesh of the canvas's mesh).

#include <strings.h>

#include <cstring>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/UIModule.h"

namespace {

using Morva::Material;

// The other functions of the table go through this lookup, so an id of 0 or one that does not
// resolve turns into their neutral result: false, 0, null or no action.
Material* CanvasMaterial(int32_t instanceID) {
    return instanceID != 0 ? ResolveInstanceReference<Material>(instanceID) : nullptr;
}

bool CanvasIsMaterial(int32_t instanceID) { return CanvasMaterial(instanceID) != nullptr; }

// Materials cross the table as instance ids, not pointers. The result is a new material, separate
// from its source, or 0 if the source does not resolve or the copy fails.
int32_t CanvasCreateMaterialFromMaterial(int32_t sourceID, int hideFlags) {
    Material* source = CanvasMaterial(sourceID);
    if (source == nullptr) return 0;
    Material* copy = Material::CreateMaterialFromMaterial(source, hideFlags);
    return copy != nullptr ? copy->GetInstanceID() : 0;
}

// Returns 0 when there is no script mapper, when it knows no shader of that name or when creation
// fails, so callers have a single value to test.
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

// A missing material also reads as 0, so a caller that must tell that from a stored 0 has to ask
// CanvasIsMaterial or CanvasHasProperty first.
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
    // The active index belongs to the shader while the subshaders sit in its parsed form, so the
    // index is checked against that array before use.
    const int active = shader->GetActiveSubShaderIndex();
    if (active < 0 || size_t(active) >= form->subShaders.size()) return nullptr;
    const Tintora::SubShader* sub = form->subShaders[size_t(active)];
    // The pass number must fit both the subshader's pass count and the actual array; anything else
    // yields null, not an out-of-range read.
    if (sub == nullptr || pass < 0 || pass >= sub->passCount || size_t(pass) >= sub->passes.size()) return nullptr;
    return sub->passes[size_t(pass)];
}

// This count comes from the material. If it runs past the passes CanvasActivePass can find,
// CanvasPassIsAlways answers false for the extra ones and the canvas drawing skips them.
int CanvasPassCount(int32_t material) {
    Material* m = CanvasMaterial(material);
    return m != nullptr ? m->GetPassCount() : 0;
}

// A pass's light mode is its "LightMode" tag; without one it is the first mode unless the pass lights.
bool CanvasPassIsAlways(int32_t material, int pass) {
    Tintora::Pass* p = CanvasActivePass(material, pass);
    if (p == nullptr) return false;
    const int tag = p->GetTag(GetShaderTagID("LIGHTMODE"));
    // A tag of -1 means the pass has no light mode tag; it is then accepted only with lighting
    // off. With a tag, the value's name decides, ignoring case, and the lighting state plays no
    // part.
    if (tag == -1) return !p->state.lighting;
    return strcasecmp(GetShaderTagName(tag), Tintora::LightModeNames[Tintora::kLightModeAlways]) == 0;
}

// Uses the shader's active subshader, as CanvasActivePass does, so a pass number means the same
// pass in the check and in the activation. The result goes to CanvasDrawSubMesh as an opaque
// pointer; null tells the caller to skip the pass.
const void* CanvasSetPass(int32_t material, int pass) {
    Material* m = CanvasMaterial(material);
    Morva::Shader* shader = m != nullptr ? m->GetShader() : nullptr;
    if (shader == nullptr) return nullptr;
    return m->SetPass(pass, shader->GetActiveSubShaderIndex());
}

// One batch: a submesh of the canvas's mesh, drawn from the mesh's own vertex buffer.
void CanvasDrawSubMesh(const void* channels, Morva::Mesh& mesh, int subMeshIndex) {
    // The range test comes before GetSubMesh so that a bad index never reaches it.
    if (channels == nullptr || !IsGfxDevice() || subMeshIndex < 0 || uint32_t(subMeshIndex) >= mesh.GetSubMeshCount())
        return;
    if (mesh.GetSubMesh(uint32_t(subMeshIndex)).indexCount == 0) return;
    // The cast back relies on channels being the pointer that CanvasSetPass returned for the pass
    // now set.
    DrawMeshSubMesh(*static_cast<const ChannelAssigns*>(channels), mesh, subMeshIndex);
}

// The table is filled by field name, so it does not depend on the order of the fields in the
// struct. A field added there needs its own line here.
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

// Only a pointer is stored; the table has static lifetime and stays valid. Until this runs,
// overlay batches are not drawn and the default canvas materials come back as 0.
void InstallCanvasEngineMaterialServices() { UI::SetCanvasMaterialServices(&kCanvasEngineMaterialServices); }
