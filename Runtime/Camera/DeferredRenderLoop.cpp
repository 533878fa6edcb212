/*
 * Draws opaque objects in three stages: a base pass writes normals, depth and stencil, lights
 * accumulate in a light buffer, and a final pass draws the objects again with that buffer bound.
 * RenderDeferredOpaque runs the stages over one sorted list and gives objects without a pre-pass
 * subshader back through leftOver. DeferredState carries the camera's target and shared values
 * between stages, DeferredLightContext between lights. The stencil ties the stages together: the
 * base pass writes object bits, and PlanDeferredLight turns a light's settings into read masks
 * over them. Temporary textures go to the loop through DeferredRegister or back to the buffer
 * manager.
 */
#include "Runtime/Camera/DeferredRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/LODFade.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/ReplacementRender.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/PassState.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

using Morva::Material;
using Morva::RenderTexture;

// --- Stencil layers and light plans ----------------------------------------------------------------

void BuildLightStencilLayers(uint32_t excludedMask, LightStencilLayers& out) {
    out.excludedMask = excludedMask;
    // The four lowest stencil bits are handed out from 3 down to 0 in ascending layer order. With
    // layers 2 and 5 excluded, layer 2 gets bit 3 and layer 5 gets bit 2; a fifth excluded layer
    // keeps -1 and has no bit.
    int next = 3;
    for (int layer = 0; layer < 32; ++layer) {
        out.bits[layer] = -1;
        if ((excludedMask & (1u << layer)) != 0 && next >= 0) out.bits[layer] = int8_t(next--);
    }
}

// A layer counts as excluded when at least one light leaves it out, found by ANDing the culling
// masks and inverting the result. Masks 0xFFFFFFFF and 0xFFFFFEFF leave 0xFFFFFEFF, so 0x100 is
// returned, which is layer 8.
uint32_t CalculateLightExcludedLayers() {
    const LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr) return 0;
    uint32_t all = ~0u;
    bool any = false;
    for (Morva::Light* light = manager->GetFirstLight(); light != nullptr; light = manager->GetNextLight(light)) {
        any = true;
        // A light that reaches no layer is skipped, since its zero mask would mark all 32 layers
        // as excluded and use up the four stencil bits on layers 0 to 3.
        if (light->GetCullingMask() != 0) all &= light->GetCullingMask();
    }
    return any ? ~all : 0u;
}

// Bit layout that PlanDeferredLight relies on: 128 marks a pixel drawn by the base pass, 64 an
// object without baked light from lightmaps or probes, 32 one beyond the shadow range, and bits 0
// to 3 the excluded layers. Bit 16 stays free for the light volumes. An object without baked
// light, beyond the range and on a layer with bit 3, gets 192 + 32 + 8 = 232.
int CalculateDeferredBaseStencil(bool lightmapped, bool probesAsLightmaps, bool usesProbes, bool beyondShadowRange,
                                 int layerBit) {
    int value = lightmapped || (probesAsLightmaps && usesProbes) ? 128 : 192;
    if (beyondShadowRange) value |= 32;
    if (layerBit >= 0) value |= 1 << layerBit;
    return value;
}

// The bits go into the read mask but stay 0 in the reference, so a pixel on a layer the light
// leaves out fails the comparison. If layer 8 holds bit 3 and the light's mask lacks layer 8, the
// result is 8. Excluded layers without a bit add nothing.
int CalculateDeferredLightLayerExclusion(uint32_t cullingMask, const LightStencilLayers& layers) {
    if (cullingMask == ~0u) return 0;
    int bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && layers.bits[layer] >= 0) bits |= 1 << layers.bits[layer];
    return bits;
}

// Chooses a light's shape and the stencil comparison of each pass. Lightmapping 0 reads 0x80
// against 128, so all pixels of the base pass count. Otherwise the first pass reads 0xC0 against
// 192 and picks objects without baked light, and the second reads 0xE0 against 128 and picks baked
// objects within the shadow range.
DeferredLightDrawPlan PlanDeferredLight(int lightType, int lightmapping, bool dual, bool intersectsNear,
                                        bool intersectsFar, int layerExclusion) {
    DeferredLightDrawPlan plan;
    int refs[2] = {0, 0};
    if (lightmapping != 0) {
        refs[0] = 64;
        // With lightmapping 1 and no dual lightmaps the second pass is dropped, so objects with
        // baked light get nothing from this light here.
        plan.passCount = lightmapping == 1 && !dual ? 1 : 2;
    }
    const bool local = lightType == kLightSpot || lightType == kLightPoint;
    // A volume cut by the near and the far plane at once may lack faces at both ends, so the
    // screen rectangle replaces it. A local light's volume touching only the far plane sets none
    // of the three flags and is drawn as a plain mesh.
    plan.quad = lightType == kLightDirectional || (intersectsNear && intersectsFar);
    plan.volume = local && lightmapping == 0 && !intersectsNear && !intersectsFar;
    plan.insideVolume = local && intersectsNear && !intersectsFar;
    for (int i = 0; i < plan.passCount; ++i) {
        const bool first = lightmapping == 0 || i == 0;
        int mask = lightmapping == 0 ? 0x80 : first ? 0xC0 : 0xE0;
        mask |= layerExclusion;
        int reference = refs[i] + 128;
        // Volume lights also demand the mark bit 0x10 that RenderDeferredLight writes just before.
        // Without layer exclusion both values become 0x90; with exclusion 8 the mask is 0x98 and
        // the reference still 0x90.
        if (plan.volume) {
            mask |= 0x10;
            reference |= 0x10;
        }
        plan.readMask[i] = mask;
        plan.reference[i] = reference;
    }
    return plan;
}

// --- Shared resources ----------------------------------------------------------------------------------

namespace {

// A material of a built-in shader found by name, remade when the name leads to another shader (a
// level's shader table replaced the one it was made with).
struct DeferredShaderMaterial {
    // Instance IDs are kept in place of pointers, so a material destroyed elsewhere is noticed by
    // the lookup in DeferredMaterialFor.
    int32_t shaderID = 0;
    int32_t materialID = 0;
};

struct DeferredResources {
    DeferredShaderMaterial lighting, collectShadows, combineDepthNormals;
    bool meshesLooked = false;
    Morva::Mesh* icosphere = nullptr;
    Morva::Mesh* icosahedron = nullptr;
    Morva::Mesh* pyramid = nullptr;
    // True while at least one mesh was handed in; the built-in lookup is then skipped, and lights
    // whose mesh was left null fall back to the screen rectangle.
    bool meshesOverridden = false;
};

DeferredResources& GetDeferredResources() {
    static DeferredResources resources;
    return resources;
}

// Returns null when the shader name leads nowhere, and callers must cope with that. The shader is
// looked up on each call, which is how a replaced shader is noticed.
Material* DeferredMaterialFor(DeferredShaderMaterial& slot, const char* shaderName) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    Morva::Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr) return nullptr;
    Material* material = dynamic_object_cast<Material>(FindObjectFromInstanceID(slot.materialID));
    if (material != nullptr && slot.shaderID == shader->GetInstanceID()) return material;
    if (material != nullptr) DestroySingleObject(material);
    constexpr int kHideAndDontSave = 13;
    material = Material::CreateMaterialWithShader(shader, kHideAndDontSave);
    slot.shaderID = shader->GetInstanceID();
    slot.materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Material* DeferredLightingMaterial() {
    return DeferredMaterialFor(GetDeferredResources().lighting, "Hidden/Internal-PrePassLighting");
}
Material* DeferredCollectShadowsMaterial() {
    return DeferredMaterialFor(GetDeferredResources().collectShadows, "Hidden/Internal-PrePassCollectShadows");
}
Material* DeferredCombineDepthNormalsMaterial() {
    return DeferredMaterialFor(GetDeferredResources().combineDepthNormals, "Hidden/Internal-CombineDepthNormals");
}

DeferredResources& DeferredMeshes() {
    DeferredResources& resources = GetDeferredResources();
    if (resources.meshesLooked || resources.meshesOverridden) return resources;
    resources.meshesLooked = true;
    BuiltinResourceManager& builtins = GetBuiltinResourceManager();
    const int meshClass = Morva::Mesh::kClassID;
    auto find = [&](const char* name) -> Morva::Mesh* {
        if (builtins.FindResource(meshClass, name) == nullptr) return nullptr;
        return dynamic_object_cast<Morva::Mesh>(builtins.GetResource(meshClass, name));
    };
    resources.icosphere = find("icosphere.fbx");
    resources.icosahedron = find("icosahedron.fbx");
    resources.pyramid = find("pyramid.fbx");
    return resources;
}

Morva::Shader* DeferredFindShader(const char* name) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    Morva::Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

void DeferredSetBuiltinVector(const char* name, float x, float y, float z, float w) {
    int index = -1;
    if (BuiltinShaderParams::FindVector(name, &index) && index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, x, y, z, w);
}

void DeferredSetBuiltinMatrix(const char* name, const Matrix4x4f& matrix) {
    int index = -1;
    if (BuiltinShaderParams::FindMatrix(name, &index) && index >= 0)
        GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(index) = matrix;
}

void DeferredSetGlobalVector(const char* name, float x, float y, float z, float w) {
    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
        global->SetVectorComponents(FastPropertyName(name).index, x, y, z, w);
}

void DeferredSetGlobalTexture(const char* name, Morva::Texture* texture) {
    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
        global->SetTexture(FastPropertyName(name).index, texture);
}

// The pre-pass subshader of an entry: its own index, else the shader's deferred family.
int DeferredSubShader(const RenderObjectEntry& entry) {
    if (entry.subShaderIndex != -1) return entry.subShaderIndex;
    const Tintora::IntShader* parsed = entry.shader != nullptr ? entry.shader->GetShaderLabShader() : nullptr;
    // With -1 the base pass leaves the object to forward drawing and the final pass skips it. Both
    // passes must make this same choice, or an object could be drawn twice or not at all.
    return parsed != nullptr ? parsed->familySubShader[3] : -1;
}

const Tintora::SubShader* DeferredGetSubShader(const RenderObjectEntry& entry, int index) {
    const Tintora::IntShader* parsed = entry.shader != nullptr ? entry.shader->GetShaderLabShader() : nullptr;
    if (parsed == nullptr || index < 0 || size_t(index) >= parsed->subShaders.size()) return nullptr;
    return parsed->subShaders[size_t(index)];
}

// The light mode sits in the upper half of the word: 0x00050002 gives 5.
int DeferredPassLightMode(const Tintora::Pass* pass) { return int(pass->lightModeWord >> 16); }

bool DeferredUsesProbes(const BaseRenderer* renderer) {
    if (renderer == nullptr || renderer->GetRendererType() == kRendererIntermediate) return false;
    const Morva::Renderer* component = dynamic_cast<const Morva::Renderer*>(renderer);
    return component != nullptr && component->GetUseLightProbes();
}

const LightProbes* DeferredLevelProbes() {
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const LightProbes* probes = settings != nullptr ? settings->GetLightProbes() : nullptr;
    // An asset with zero probes is reported as null, so callers that only test the pointer treat
    // it as no probes at all.
    return probes != nullptr && probes->GetProbeCount() > 0 ? probes : nullptr;
}

bool DeferredLightmapsDual() {
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr && settings->GetLightmapsMode() == kLightmapsDual;
}

void DeferredGrowBounds(MinMaxAABB& bounds, const AABB& box) {
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

void DeferredApplyPropertyBlock(GfxDevice& device, const BaseRenderer* renderer) {
    if (MaterialPropertyBlock* block = renderer->GetCustomProperties()) device.SetMaterialProperties(*block);
}

RenderTexture* DeferredTemp(int width, int height, int depthFormat, int colorFormat, uint32_t flags = 0) {
    // Sizes are raised to at least 1, and null means no buffer was to be had. The caller owns the
    // result and must pass it to DeferredRegister or ReleaseTempBuffer. Nearest filtering keeps
    // the values of neighbouring pixels from mixing.
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(
        std::max(width, 1), std::max(height, 1), depthFormat, colorFormat, flags, kRTReadWriteLinear);
    if (texture == nullptr) return nullptr;
    texture->SetFilterMode(kTexFilterNearest);
    texture->ApplySettings();
    return texture;
}

// The camera's viewport in its target, kept while the path switches between camera-sized textures.
int s_DeferredViewport[4] = {0, 0, 1, 1};

// Makes the texture's colour current with another depth buffer, over the camera's viewport.
bool DeferredSetTargets(RenderTexture* texture, RenderSurfaceHandle depth, uint32_t flags) {
    if (RenderTexture::EnsureCreated(texture) == nullptr) return false;
    RenderSurfaceHandle color = texture->GetColorSurface();
    // The depth surface may belong to another texture, which lets camera-sized colour buffers
    // share the camera's depth and stencil. The stored viewport is then set explicitly, so drawing
    // covers the same pixels as in the camera's target.
    RenderTexture::SetActiveTargets(1, &color, depth, &texture, 0, -1, flags | kRTKeepViewport);
    GetGfxDevice().SetViewport(s_DeferredViewport[0], s_DeferredViewport[1], s_DeferredViewport[2],
                               s_DeferredViewport[3]);
    return true;
}

// What one deferred render shares between its passes.
struct DeferredState {
    RenderLoop* loop = nullptr;
    Morva::Camera* camera = nullptr;
    RenderObjectList* opaque = nullptr;
    RenderTexture* target = nullptr;  // the camera's current render texture (null: the back buffer)
    RenderSurfaceHandle targetColor = nullptr;
    RenderSurfaceHandle targetDepth = nullptr;
    int width = 1, height = 1;
    bool hdr = false;
    float fade[4] = {0, 0, 0, 0};
    // When this is null the base pass uses a shadow range of 0 and the lights draw without shadow
    // maps.
    const ShadowCullData* shadowCullData = nullptr;
};

// The camera's target current again, with the camera's viewport and matrices.
void DeferredRestoreCameraTarget(DeferredState& state) { state.camera->SetupRender(kRenderFlagSetTargetAndViewport); }

void DeferredRegister(DeferredState& state, RenderTexture* texture) {
    // The loop knows the texture by instance ID and owns it from here on; if it refuses, the
    // buffer goes straight back to the manager so that it is not lost.
    if (texture != nullptr && !state.loop->AddTemporaryTexture(texture->GetInstanceID()))
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}

// True only if the whole box lies beyond the range. The third row of the view matrix, taken
// absolute, projects the box's half size onto the view axis: with range 50, extent (2, 2, 2) and a
// camera looking along a world axis the reach is 2, so depth 60 gives 58 and is beyond, while
// depth 51 gives 49 and is not.
bool DeferredBeyondShadowRange(const RenderObjectEntry& entry, const Matrix4x4f& view, float range) {
    if (entry.viewDepth <= range) return false;
    const Vector3f& e = entry.node->transformInfo.worldAABB.m_Extent;
    const float reach =
        std::fabs(view.Get(2, 0)) * e.x + std::fabs(view.Get(2, 1)) * e.y + std::fabs(view.Get(2, 2)) * e.z;
    return entry.viewDepth - reach > range;
}

// Consecutive static-batched objects drawn with the same transform kind, material, shader, lightmap,
// scale, LOD fade and property block join one batch; any other object flushes it. `reuse` counts
// the objects joined since the last flush.
struct DeferredBatchRun {
    // The values that must agree for two objects to share a batch. The default subShader of -2
    // matches no object the passes let through, so the first object starts a new batch.
    struct Key {
        int transformType = -1;
        Material* material = nullptr;
        Morva::Shader* shader = nullptr;
        int subShader = -2;
        int lightmapIndex = -1;
        float st[4] = {0, 0, 0, 0};
        float invScale = 0.0f, lodFade = 0.0f;
        uint32_t hash = 0;
    };
    Key previous;
    int reuse = 0;

    // The base pass has no lightmap: its keys keep index -1 and a zero tiling.
    static Key KeyOf(const RenderObjectEntry& entry, int subShader, float lodFade, int lightmapIndex = -1,
                     const float* st = nullptr) {
        const BaseRenderer* renderer = entry.node->renderer;
        Key key;
        key.transformType = entry.node->transformInfo.transformType;
        key.material = entry.material;
        key.shader = entry.shader;
        key.subShader = subShader;
        key.lightmapIndex = lightmapIndex;
        if (st != nullptr) std::memcpy(key.st, st, sizeof(key.st));
        key.invScale = entry.node->transformInfo.invScale;
        key.lodFade = lodFade;
        key.hash = renderer->GetPropertyBlockHash();
        return key;
    }

    // Joins the object to the running batch, or flushes the batch and starts a new one at it.
    void Next(BatchRenderer& batch, bool staticBatch, const Key& key, float lodFadeTolerance) {
        // An object that is not static-batched never joins, whatever its key. The tiling is
        // compared byte by byte, while scale and fade get a tolerance.
        const bool continues =
            staticBatch && key.transformType == previous.transformType && key.material == previous.material &&
            key.shader == previous.shader && key.subShader == previous.subShader &&
            key.lightmapIndex == previous.lightmapIndex && std::memcmp(key.st, previous.st, sizeof(key.st)) == 0 &&
            std::fabs(key.invScale - previous.invScale) < 1e-6f &&
            std::fabs(key.lodFade - previous.lodFade) < lodFadeTolerance && key.hash == previous.hash;
        if (continues) {
            ++reuse;
        } else {
            batch.Flush();
            reuse = 0;
            // The key is replaced only here, so later objects are compared with the first of the
            // batch and small fade differences cannot add up along a run.
            previous = key;
        }
    }
};

// --- Base pass ---------------------------------------------------------------------------------------

RenderTexture* RenderDeferredBasePass(DeferredState& state, const LightStencilLayers& layers,
                                      RenderObjectList& leftOver, MinMaxAABB& receiverBounds) {
    // Draws normals into a new texture against the camera's own depth buffer and writes each
    // object's stencil value. Null is returned only before an object has been drawn or moved to
    // leftOver, which lets the caller hand the whole list to forward drawing.
    GfxDevice& device = GetGfxDevice();
    RenderLoop& loop = *state.loop;
    device.SetNormalizationBackface(0, false);
    GfxStencilState stencilDesc;
    stencilDesc.stencilEnable = true;
    stencilDesc.readMask = 0xFF;
    // Leaves bit 0x10 untouched, the one the light volumes mark and test later.
    stencilDesc.writeMask = 0xEF;
    stencilDesc.stencilFuncFront = stencilDesc.stencilFuncBack = 8;
    stencilDesc.stencilPassOpFront = stencilDesc.stencilPassOpBack = 2;
    DeviceStencilState* stencil = device.CreateStencilState(stencilDesc);

    RenderTexture* normals = DeferredTemp(state.width, state.height, kDepthFormatNone, kRTFormatARGB32);
    if (normals == nullptr) return nullptr;
    // A camera that clears nothing keeps the depth it finds, so only the normals' colour is
    // cleared and objects are drawn against earlier depth.
    const bool keepDepth = state.camera->GetClearFlags() == Morva::Camera::kDontClear;
    if (!DeferredSetTargets(normals, state.targetDepth, kRTKeepViewport | (keepDepth ? 4u : 12u))) {
        GetRenderBufferManager().ReleaseTempBuffer(normals);
        return nullptr;
    }
    DeferredRegister(state, normals);
    const float clearColor[4] = {0, 0, 0, 0};
    ClearRenderTarget(keepDepth ? kClearColorBit : kClearColorBit | kClearDepthBit | kClearStencilBit, clearColor, 1.0f,
                      0);
    device.SetViewMatrix(loop.worldToCamera.GetPtr());

    // Without dual lightmaps, probe-lit objects get the same stencil class as lightmapped ones, so
    // the first pass of a light with baked light leaves them out.
    const bool probesAsLightmaps = DeferredLevelProbes() != nullptr && !DeferredLightmapsDual();
    RenderObjectList& list = *state.opaque;
    leftOver.reserve(list.size() / 16);
    const float range = state.shadowCullData != nullptr ? state.shadowCullData->shadowRange : 0.0f;

    BatchRenderer batch;
    DeferredBatchRun run;
    int lastPass = -1, lastStencil = -1;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        RenderObjectEntry& entry = list[i];
        BaseRenderer* renderer = entry.node->renderer;
        const TransformInfo& info = entry.node->transformInfo;
        const int subShader = DeferredSubShader(entry);
        const bool beyond = DeferredBeyondShadowRange(entry, loop.worldToCamera, range);
        const bool receives = !beyond && renderer->GetReceiveShadows();
        const Tintora::SubShader* sub = DeferredGetSubShader(entry, subShader);
        if (subShader == -1 || sub == nullptr) {
            // An object left to forward drawing still counts as a receiver, because the main
            // light's shadow texture outlives this path in DeferredOutputs.
            if (receives) DeferredGrowBounds(receiverBounds, info.worldAABB);
            if (RenderObjectEntry* copy = leftOver.emplace_back()) *copy = entry;
            continue;
        }
        const float lodFade = GetRenderNodeLODFade(*entry.node);
        // Next comes before the per-object state below: if the object does not fit, the waiting
        // batch is drawn while the old fade, scale and property block are still set.
        run.Next(batch, renderer->GetStaticBatchIndex() != 0, DeferredBatchRun::KeyOf(entry, subShader, lodFade),
                 0.0625f);
        SetObjectLODFadeAndScale(device, lodFade, info.invScale);
        DeferredApplyPropertyBlock(device, renderer);
        const int layer = renderer->GetLayer();
        const int layerBit = layer >= 0 && layer < 32 ? layers.bits[layer] : -1;
        const int stencilValue = CalculateDeferredBaseStencil(renderer->IsLightmapped(), probesAsLightmaps,
                                                              DeferredUsesProbes(renderer), beyond, layerBit);
        for (size_t j = 0; j < sub->passes.size(); ++j) {
            if (DeferredPassLightMode(sub->passes[j]) != Tintora::kLightModePrePassBase) continue;
            bool setUp = true;
            if (int(j) != lastPass || stencilValue != lastStencil) {
                // The pending batch belongs to the old pass and stencil value and must be drawn
                // before either changes. Resetting reuse makes the next joined object set its pass
                // up again as well.
                batch.Flush();
                run.reuse = 0;
            } else if (run.reuse > 1) {
                // From the third object of a run on (reuse 2 and up) the pass and stencil state
                // already in place are kept.
                setUp = false;
            }
            if (setUp) {
                channels = entry.material->SetPassWithShader(int(j), entry.shader, subShader);
                device.SetStencilState(stencil, stencilValue);
                lastStencil = stencilValue;
                lastPass = int(j);
            }
            if (receives) DeferredGrowBounds(receiverBounds, info.worldAABB);
            if (channels != nullptr)
                batch.Add(renderer, entry.subsetIndex, channels, info.worldMatrix, info.transformType);
        }
    }
    batch.Flush();
    return normals;
}

// --- Light pass ------------------------------------------------------------------------------------------

Matrix4x4f DeferredLightMatrix(const Morva::Light& light) {
    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    switch (light.GetType()) {
        case kLightDirectional: {
            // One cookie covers GetCookieSize units and the light's axis lands in its middle: with
            // size 10, a light-space x of -5 gives 0, 0 gives 0.5 and 5 gives 1. The zero z scale
            // drops the depth along the light.
            const float inv = 1.0f / light.GetCookieSize();
            Matrix4x4f scale, translate;
            scale.SetScale(Vector3f(inv, inv, 0.0f));
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            return translate * scale * worldToLight;
        }
        case kLightSpot: {
            Matrix4x4f scale, translate, projection;
            // The shift is multiplied by w, so it counts as 0.5 after the perspective divide: the
            // cone's axis lands at (0.5, 0.5) and its edges at 0 and 1.
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            scale.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
            projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0f, light.GetRange());
            return translate * scale * projection * worldToLight;
        }
        case kLightPoint:
            return worldToLight;
        default:
            return Matrix4x4f();
    }
}

void DeferredImmediateQuad(GfxDevice& device, const Vector3f normals[4], const float vertices[4][2]) {
    device.ImmediateBegin(2);
    for (int i = 0; i < 4; ++i) {
        // The normal channel carries the ray to the corner, and its interpolation gives the shader
        // a view ray for each pixel. Normal and texture coordinate precede ImmediateVertex, which
        // completes the vertex.
        device.ImmediateNormal(normals[i].x, normals[i].y, normals[i].z);
        device.ImmediateTexCoordAll(vertices[i][0], vertices[i][1], 0.0f);
        device.ImmediateVertex(vertices[i][0], vertices[i][1], 0.0f);
    }
    device.ImmediateEnd();
}

// Camera-space (z forward) position of a viewport point at the given distance.
Vector3f DeferredViewportToCameraSpace(Morva::Camera& camera, float u, float v, float distance) {
    const Vector3f world = camera.ViewportToWorldPoint(Vector3f(u, v, distance));
    Morva::GameObject* go = camera.GetGameObjectPtr();
    Morva::Transform* transform = go != nullptr ? go->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetWorldToLocalMatrixNoScale().MultiplyPoint3(world) : world;
}

// The light's volume mesh: the fine sphere when it covers more than a quarter of the view's height.
Morva::Mesh* DeferredVolumeMesh(const ActiveLight& active) {
    DeferredResources& meshes = DeferredMeshes();
    switch (active.light->GetType()) {
        case kLightPoint:
            // The screen rectangle holds x, y, width and height as fractions of the viewport: a
            // height of 0.3 takes the finer mesh, 0.25 and below the coarser one.
            return active.screenRect[3] > 0.25f ? meshes.icosphere : meshes.icosahedron;
        case kLightSpot:
            return meshes.pyramid;
        default:
            return nullptr;
    }
}

void DrawDeferredLightShape(DeferredState& state, const ActiveLight& active, const Vector3f& position,
                            const Matrix4x4f& lightMatrix, bool quad, const ChannelAssigns* channels) {
    GfxDevice& device = GetGfxDevice();
    const Morva::Light& light = *active.light;
    // A volume light comes through here twice, once to mark the stencil and once to light. Both
    // draws must give the same geometry, or the marks would not match the lit pixels.
    if (!quad && channels != nullptr) {
        Morva::Mesh* mesh = DeferredVolumeMesh(active);
        Matrix4x4f matrix;
        const float range = light.GetRange();
        if (light.GetType() == kLightPoint) {
            Matrix4x4f scale;
            scale.SetScale(Vector3f(range, range, range));
            matrix.SetTranslate(position);
            matrix = matrix * scale;
        } else if (light.GetType() == kLightSpot) {
            // Range divided by the cotangent is range times the tangent of the half angle, the
            // cone's half width at full range: cotangent 2 and range 10 give 5.
            const float side = range / light.GetCotanHalfSpotAngle();
            matrix = lightMatrix;
            matrix.Scale(Vector3f(side, side, range));
        }
        if (mesh != nullptr) {
            DrawMeshNow(*channels, *mesh, matrix, -1);
            return;
        }
        // Without its volume mesh the light still lights its screen rectangle.
    }
    // Puts the camera's matrices back when the quad is done, since the next light's mesh needs the
    // camera's projection and not the orthographic one.
    ViewProjectionMatricesGuard guard(device);
    const float* r = active.screenRect;
    const float d = state.camera->GetProjectionNear() * 1.001f;
    const float corners[4][2] = {{r[0], r[1]}, {r[0], r[1] + r[3]}, {r[0] + r[2], r[1] + r[3]}, {r[0] + r[2], r[1]}};
    Vector3f rays[4];
    for (int i = 0; i < 4; ++i) rays[i] = DeferredViewportToCameraSpace(*state.camera, corners[i][0], corners[i][1], d);
    LoadFullScreenOrtho(true, device, 0.0f, state.camera->GetProjectionFar());
    DeferredImmediateQuad(device, rays, corners);
}

struct DeferredLightContext {
    DeferredState* state = nullptr;
    const LightStencilLayers* layers = nullptr;
    const MinMaxAABB* receiverBounds = nullptr;
    // A copy of the cull's shadow data. It is handed to RenderShadowMap, and the cascade splits
    // are read from it after that call.
    ShadowCullData shadowData;
    bool haveShadowData = false;
    // From the quality settings: 0 draws no shadow maps and 1 turns soft shadows into hard ones.
    int qualityShadows = 0;
    bool dual = false;
    RenderTexture* lightBuffer = nullptr;
    DeviceStencilState* disabledStencil = nullptr;
};

void DeferredMakeLightBufferCurrent(DeferredLightContext& context) {
    DeferredSetTargets(context.lightBuffer, context.state->targetDepth, kRTKeepViewport | 4u);
}

// Renders the light's shadow map and returns the texture the light samples (the collected screen
// texture of a directional light, else the map), or null.
RenderTexture* DeferredLightShadows(DeferredLightContext& context, const ActiveLight& active) {
    DeferredState& state = *context.state;
    GfxDevice& device = GetGfxDevice();
    const Morva::Light& light = *active.light;
    int shadowType = light.GetShadowType();
    if (shadowType == kLightShadowsSoft && context.qualityShadows == 1) shadowType = kLightShadowsHard;
    const bool soft = AreSoftShadowsEnabled();
    SetShadowsKeywords(light.GetType(), shadowType, false, true);
    device.SetViewMatrix(state.loop->worldToCamera.GetPtr());
    // The stencil test of an earlier light may still be set and would cut holes in the shadow map,
    // so it is turned off first.
    device.SetStencilState(context.disabledStencil, 0);
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(context.shadowData, active, *context.receiverBounds, matrices);
    if (map == nullptr) return nullptr;
    // The first component is what remains of the light in full shadow: strength 0.8 gives 0.2.
    // RenderDeferredLight sets the vector again, with the fade values, before lighting.
    DeferredSetBuiltinVector("_LightShadowData", 1.0f - light.GetShadowStrength(), 0, 0, 0);
    RenderTexture* texture = map;
    if (light.GetType() == kLightDirectional) {
        DeferredSetBuiltinMatrix("_World2Shadow", matrices[0]);
        SetCascadeReceiverParams(matrices, context.shadowData.splitDistances, context.shadowData.splitSpheres);
        Material* collect = DeferredCollectShadowsMaterial();
        // The directional map is resolved into a camera-sized screen texture by a pass of its own.
        // If the material or the texture cannot be had, the map itself is returned and sampled.
        RenderTexture* screen =
            collect != nullptr ? DeferredTemp(state.width, state.height, kDepthFormatNone, kRTFormatARGB32) : nullptr;
        if (screen != nullptr) {
            SetShadowsKeywords(kLightDirectional, shadowType, false, false);
            DeferredSetTargets(screen, nullptr, 0);
            const float clearColor[4] = {1, 0, 1, 0};
            device.Clear(kClearColorBit, clearColor, 1.0f, 0);
            LoadFullScreenOrtho(false, device, -1.0f, 100.0f);
            collect->SetTexture(FastPropertyName("_ShadowMapTexture").index, map);
            if (collect->SetPass(0) != nullptr) {
                // Rays end on the far plane, so a ray multiplied by depth divided by the far
                // distance gives the pixel's camera-space position.
                const float farPlane = state.camera->GetFar();
                const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                Vector3f rays[4];
                for (int i = 0; i < 4; ++i)
                    rays[i] = DeferredViewportToCameraSpace(*state.camera, corners[i][0], corners[i][1], farPlane);
                device.ImmediateBegin(2);
                for (int i = 0; i < 4; ++i) {
                    device.ImmediateNormal(rays[i].x, rays[i].y, rays[i].z);
                    device.ImmediateTexCoordAll(corners[i][0], corners[i][1], 0.0f);
                    device.ImmediateVertex(corners[i][0], corners[i][1], 0.1f);
                }
                device.ImmediateEnd();
            }
            // The map is not needed once collected. From here on the returned texture is the one
            // the caller has to release or register.
            GetRenderBufferManager().ReleaseTempBuffer(map);
            SetShadowsKeywords(kLightDirectional, shadowType, true, true);
            texture = screen;
            const ShadowSettings& settings = light.GetShadowSettings();
            if (shadowType == kLightShadowsSoft && soft)
                texture = BlurScreenShadows(screen, *state.camera, state.camera->GetFar(), settings.m_Softness,
                                            settings.m_SoftnessFade);
        }
    } else if (light.GetType() == kLightSpot) {
        DeferredSetBuiltinMatrix("_World2Shadow", matrices[0]);
    } else if (light.GetType() == kLightPoint) {
        const Vector3f p = light.GetWorldPosition();
        // The inverse range turns a distance into 0..1 with a multiplication: range 20 gives 0.05,
        // so distance 10 gives 0.5.
        DeferredSetBuiltinVector("_LightPositionRange", p.x, p.y, p.z, 1.0f / light.GetRange());
    }
    if (texture == nullptr) return nullptr;
    const float w = float(std::max(texture->GetWidth(), 1)), h = float(std::max(texture->GetHeight(), 1));
    // Four half-texel offsets around the sample point, measured on the texture that is really
    // sampled: for 1024 x 512 they are 0.000488 in x and 0.000977 in y.
    DeferredSetBuiltinVector("_ShadowOffsets0", -0.5f / w, -0.5f / h, 0, 0);
    DeferredSetBuiltinVector("_ShadowOffsets1", 0.5f / w, -0.5f / h, 0, 0);
    DeferredSetBuiltinVector("_ShadowOffsets2", -0.5f / w, 0.5f / h, 0, 0);
    DeferredSetBuiltinVector("_ShadowOffsets3", 0.5f / w, 0.5f / h, 0, 0);
    if (Material* lighting = DeferredLightingMaterial())
        lighting->SetTexture(FastPropertyName("_ShadowMapTexture").index, texture);
    return texture;
}

// Adds one light to the light buffer: constants first, then the plan, the shadow map, the stencil
// marks of a volume, and last the lighting passes. The shadow map comes before the marks because
// it switches targets and matrices. With main set the shadow texture is returned to the caller,
// who must register or release it; otherwise it is released here.
RenderTexture* RenderDeferredLight(DeferredLightContext& context, const ActiveLight& active, bool main) {
    DeferredState& state = *context.state;
    GfxDevice& device = GetGfxDevice();
    const Morva::Light& light = *active.light;
    Material* lighting = DeferredLightingMaterial();
    const int f = light.GetLightmappingForRender();
    const Matrix4x4f lightToWorld = light.GetLocalToWorldMatrixNoScale();
    const Vector3f position = lightToWorld.GetPosition();
    const Vector3f direction = lightToWorld.GetAxisZ();

    if (context.lightBuffer == nullptr) {
        const int format = state.hdr ? GetGfxDevice().GetDefaultHDRRenderTextureFormat() : int(kRTFormatARGB32);
        context.lightBuffer = DeferredTemp(state.width, state.height, kDepthFormatNone, format);
        if (context.lightBuffer == nullptr) return nullptr;
        DeferredMakeLightBufferCurrent(context);
        // The neutral value is 1 without HDR and 0 with HDR. The 16 x 16 buffer in
        // RenderDeferredLights and the white or black fallback texture in the final pass must
        // agree with it, or unlit pixels would show the wrong light.
        const float clearColor[4] = {state.hdr ? 0.0f : 1.0f, state.hdr ? 0.0f : 1.0f, state.hdr ? 0.0f : 1.0f,
                                     state.hdr ? 0.0f : 1.0f};
        device.Clear(kClearColorBit, clearColor, 1.0f, 0);
    }

    ColorRGBAf color = light.GetColor();
    if (GetActiveColorSpace() == 1) {
        color.r = CameraGammaToLinear(color.r);
        color.g = CameraGammaToLinear(color.g);
        color.b = CameraGammaToLinear(color.b);
    }
    const float scale = light.GetIntensity() * 2.0f;
    DeferredSetGlobalVector("_LightColor", color.r * scale, color.g * scale, color.b * scale, color.a * scale);
    const float range = light.GetRange();
    // The fourth component makes squared distance run from 0 to 1 over the range: range 10 gives
    // 0.01, and at distance 10 the product 100 * 0.01 is 1.
    DeferredSetGlobalVector("_LightPos", position.x, position.y, position.z, 1.0f / (range * range));
    DeferredSetGlobalVector("_LightDir", direction.x, direction.y, direction.z, 0.0f);
    if (light.GetType() != kLightArea) DeferredSetBuiltinMatrix("_LightMatrix0", DeferredLightMatrix(light));
    // The lighting shader's variant follows the light's type (and cookie), as lit passes do.
    light.SetLightKeyword();

    if (lighting != nullptr) {
        Morva::Texture* cookie = light.GetCookie();
        if (cookie == nullptr && light.GetType() == kLightSpot)
            if (const RenderSettings* settings = GetRenderSettingsPtr()) cookie = settings->GetDefaultSpotCookie();
        if (cookie != nullptr) lighting->SetTexture(FastPropertyName("_LightTexture0").index, cookie);
        lighting->SetTexture(FastPropertyName("_LightTextureB0").index, GetAttenuationTexture());
    }

    DeferredLightDrawPlan plan =
        PlanDeferredLight(light.GetType(), f, context.dual, active.intersectsNear, active.intersectsFar,
                          CalculateDeferredLightLayerExclusion(light.GetCullingMask(), *context.layers));
    // Without its volume mesh a light is drawn over its screen rectangle.
    if (!plan.quad && DeferredVolumeMesh(active) == nullptr)
        plan = PlanDeferredLight(light.GetType(), f, context.dual, true, true,
                                 CalculateDeferredLightLayerExclusion(light.GetCullingMask(), *context.layers));
    DeferredSetGlobalVector("_LightAsQuad", plan.quad ? 1.0f : 0.0f, 0, 0, 0);

    // A light without a map of its own must not sample the one of the light before it.
    SetNoShadowsKeywords();
    RenderTexture* shadowTexture = nullptr;
    // An empty receiver box means no object within the shadow range takes shadows, so the costly
    // map is skipped.
    if (light.GetShadowType() != kLightShadowsNone && active.shadowsOn && !context.receiverBounds->IsEmpty() &&
        context.qualityShadows != 0 && context.haveShadowData && DeviceSupportsShadows()) {
        // Kept by value, because rendering the shadow map overwrites the device's matrices.
        const Matrix4x4f view(device.GetViewMatrix()), projection(device.GetProjectionMatrix());
        shadowTexture = DeferredLightShadows(context, active);
        if (shadowTexture == nullptr) SetNoShadowsKeywords();
        // Order matters: the target comes back first, then both matrices, and only then the clip
        // planes, which are computed from the device's projection and view.
        DeferredMakeLightBufferCurrent(context);
        device.SetProjectionMatrix(projection.GetPtr());
        device.SetViewMatrix(view.GetPtr());
        SetClippingPlaneShaderProps(device);
        device.SetNormalizationBackface(0, false);
        const Matrix4x4f identity;
        device.SetWorldMatrix(identity.GetPtr());
    }

    const int layerExclusion = CalculateDeferredLightLayerExclusion(light.GetCullingMask(), *context.layers);
    if (plan.volume) {
        // Only the positions matter (colour writes are off): the lighting pass stands in when the default
        // material has no usable pass.
        Material* fallback = Material::GetDefault();
        const ChannelAssigns* channels = fallback != nullptr ? fallback->SetPass(0) : nullptr;
        if (channels == nullptr && lighting != nullptr) channels = lighting->SetPass(0);
        if (channels == nullptr) {
            // Unmarked, the volume's test would pass nowhere: the light covers its screen rectangle instead.
            plan = PlanDeferredLight(light.GetType(), f, context.dual, true, true, layerExclusion);
        } else {
            GfxBlendState blend;
            blend.renderTargetWriteMask = 0;
            device.SetBlendState(device.CreateBlendState(blend), 0.0f);
            GfxRasterState raster;
            raster.cullMode = 0;
            device.SetRasterState(device.CreateRasterState(raster));
            GfxDepthState depth;
            depth.depthWrite = false;
            depth.depthFunc = 4;
            device.SetDepthState(device.CreateDepthState(depth));
            GfxStencilState mark;
            mark.stencilEnable = true;
            mark.readMask = 0xFF;
            // Only the mark bit may change here; later lights still need the object bits of the
            // base pass.
            mark.writeMask = 0x10;
            mark.stencilFuncFront = mark.stencilFuncBack = layerExclusion != 0 ? 6 : 8;
            mark.stencilZFailOpFront = mark.stencilZFailOpBack = 5;
            device.SetStencilState(device.CreateStencilState(mark), layerExclusion | 0xC0);
            DrawDeferredLightShape(state, active, position, lightToWorld, false, channels);
            // A default blend state takes the place of the zero write mask, which could otherwise
            // stay in force and keep the lighting draw from writing colour.
            GfxBlendState on;
            device.SetBlendState(device.CreateBlendState(on), 0.0f);
        }
    }

    const float* fade = state.fade;
    for (int i = 0; i < plan.passCount && lighting != nullptr; ++i) {
        // In the first pass the second half of the fade goes to the shadows and the lightmap fade
        // gets zeros; in the second pass it is the other way round. A light with lightmapping 0
        // knows only the first case.
        const bool first = f == 0 || i == 0;
        DeferredSetBuiltinVector("morva_LightmapFade", fade[0], fade[1], first ? 0.0f : fade[2],
                                 first ? 0.0f : fade[3]);
        DeferredSetBuiltinVector("_LightShadowData", 1.0f - light.GetShadowStrength(), fade[1], first ? fade[2] : 0.0f,
                                 first ? fade[3] : 0.0f);
        // Cookie coordinates come from the depth of each pixel and jump at object edges, where the
        // hardware would choose a blurred mip level; the negative bias holds it near the sharpest.
        // It is set before SetPass so that the pass can bind the texture with it.
        if (Tintora::PropertySheet* sheet = lighting->GetPropertiesBuilt())
            if (Tintora::TexEnv* env = sheet->FindTexEnv(FastPropertyName("_LightTexture0").index))
                env->SetMipBias(-8.0f);
        const int pass = lighting->GetPassCount() >= 2 && state.hdr ? 1 : 0;
        const ChannelAssigns* channels = lighting->SetPass(pass);
        if (channels == nullptr) continue;
        GfxStencilState test;
        test.stencilEnable = true;
        test.readMask = uint8_t(plan.readMask[i]);
        test.writeMask = 0xFF;
        test.stencilFuncFront = test.stencilFuncBack = 3;
        // Pass, fail and depth fail share one operation, confined to the mark bit, so this
        // volume's marks are handled alike whatever the test says and the object bits survive.
        if (plan.volume) {
            test.writeMask = 0x10;
            test.stencilPassOpFront = test.stencilPassOpBack = 1;
            test.stencilFailOpFront = test.stencilFailOpBack = 1;
            test.stencilZFailOpFront = test.stencilZFailOpBack = 1;
        }
        device.SetStencilState(device.CreateStencilState(test), plan.reference[i]);
        GfxRasterState raster;
        GfxDepthState depth;
        // Depth must stay as the base pass left it, because later lights and the final pass still
        // use it.
        depth.depthWrite = false;
        raster.cullMode = 2;
        depth.depthFunc = 4;
        // The near plane cuts away part of the volume's front, so the other faces are drawn and
        // the depth comparison changes with them.
        if (plan.insideVolume) {
            raster.cullMode = 1;
            depth.depthFunc = 5;
        }
        device.SetRasterState(device.CreateRasterState(raster));
        device.SetDepthState(device.CreateDepthState(depth));
        DrawDeferredLightShape(state, active, position, lightToWorld, plan.quad, channels);
    }

    if (main) return shadowTexture;
    if (shadowTexture != nullptr) GetRenderBufferManager().ReleaseTempBuffer(shadowTexture);
    return nullptr;
}

// Draws the lights into the light buffer, the main light last, and leaves the device without
// stencil test, shadow keywords or altered matrices. A buffer is returned even when no light was
// drawn, unless none can be allocated.
RenderTexture* RenderDeferredLights(DeferredState& state, const ActiveLights& lights, RenderTexture* depthTexture,
                                    RenderTexture* normals, const LightStencilLayers& layers,
                                    MinMaxAABB& receiverBounds, RenderTexture*& mainShadow) {
    GfxDevice& device = GetGfxDevice();
    DeferredLightContext context;
    context.state = &state;
    context.layers = &layers;
    context.receiverBounds = &receiverBounds;
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    context.qualityShadows = quality != nullptr ? quality->GetCurrent().shadows : 0;
    context.dual = DeferredLightmapsDual();
    if (state.shadowCullData != nullptr) {
        context.shadowData = *state.shadowCullData;
        context.haveShadowData = true;
    }
    // The box grows by 0.01 on each side so that a flat receiver gets some thickness: a ground
    // plane at height 0 becomes 0.02 thick. An empty box must stay empty, since
    // RenderDeferredLight tests it to skip shadow maps.
    if (!receiverBounds.IsEmpty()) {
        receiverBounds.m_Min -= Vector3f(0.01f, 0.01f, 0.01f);
        receiverBounds.m_Max += Vector3f(0.01f, 0.01f, 0.01f);
    }
    if (GetGraphicsCaps().hasNativeDepthTexture && depthTexture != nullptr)
        DeferredSetGlobalTexture("_CameraDepthTexture", depthTexture);
    DeferredSetGlobalTexture("_CameraNormalsTexture", normals);

    // Light shapes have to fill their pixels, so wireframe is off while they are drawn and the
    // earlier setting comes back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetNormalizationBackface(0, false);
    GfxStencilState disabled;
    context.disabledStencil = device.CreateStencilState(disabled);
    {
        DeviceMatricesGuard matrices(device);
        const Matrix4x4f identity;
        device.SetWorldMatrix(identity.GetPtr());
        const ActiveLight* mainLight = lights.hasMainLight && !lights.lights.empty() ? &lights.lights[0] : nullptr;
        for (const ActiveLight& active : lights.lights) {
            if (&active == mainLight || !active.screenLit || active.light == nullptr) continue;
            RenderDeferredLight(context, active, false);
        }
        if (mainLight != nullptr && mainLight->light != nullptr) {
            // The main light's shadow texture is registered with the loop instead of released,
            // because it goes out through DeferredOutputs for use after this path.
            RenderTexture* shadow = RenderDeferredLight(context, *mainLight, true);
            if (shadow != nullptr) {
                DeferredRegister(state, shadow);
                mainShadow = shadow;
            }
        }
        const float* fade = state.fade;
        // Replaces the per-light values for the final pass; without dual lightmaps the second half
        // is 1 in place of the distance fade.
        DeferredSetBuiltinVector("morva_LightmapFade", fade[0], fade[1], context.dual ? fade[2] : 1.0f,
                                 context.dual ? fade[3] : 1.0f);
        device.SetStencilState(context.disabledStencil, 0);
        SetNoShadowsKeywords();
        // With no light drawn, a 16 x 16 buffer of the neutral value is enough. It is made current
        // with SetActive, without the camera's depth buffer, whose size differs.
        if (context.lightBuffer == nullptr) {
            const int format = state.hdr ? GetGfxDevice().GetDefaultHDRRenderTextureFormat() : int(kRTFormatARGB32);
            context.lightBuffer = DeferredTemp(16, 16, kDepthFormatNone, format);
            if (context.lightBuffer != nullptr) {
                RenderTexture::SetActive(context.lightBuffer);
                const float v = state.hdr ? 0.0f : 1.0f;
                const float clearColor[4] = {v, v, v, v};
                device.Clear(kClearColorBit, clearColor, 1.0f, 0);
            }
        }
    }
    device.SetWireframe(wireframe);
    return context.lightBuffer;
}

// --- Final pass -------------------------------------------------------------------------------------------

void RenderDeferredFinalPass(DeferredState& state, RenderTexture* lightBuffer, bool hdr, bool linear) {
    // Draws the objects a second time, in the same order and with the same subshader choice as the
    // base pass, now into the camera's target.
    GfxDevice& device = GetGfxDevice();
    RenderLoop& loop = *state.loop;
    device.SetNormalizationBackface(0, false);
    DeferredRestoreCameraTarget(state);
    // Conversion on write applies only for linear colour without HDR, and only if the target takes
    // it. It is turned off again at the end of the pass so that later drawing is not affected.
    device.SetSRGBWrite(!hdr && linear && RenderLoopTargetTakesSRGBWrite(loop));
    state.camera->Clear(true);

    Morva::Texture* light = lightBuffer;
    if (light == nullptr) light = hdr ? static_cast<Morva::Texture*>(GetBlackTexture()) : GetWhiteTexture();
    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
        global->SetTextureWithScaleOffset(FastPropertyName("_LightBuffer").index, light, 1, 1, 0, 0);
    static const int kHDRKeyword = ShaderKeyword::Create("HDR_LIGHT_PREPASS_ON");
    if (hdr)
        EnableKeyword(GetGlobalKeywords(), kHDRKeyword);
    else
        DisableKeyword(GetGlobalKeywords(), kHDRKeyword);

    const LightProbes* probes = DeferredLevelProbes();
    ColorRGBAf ambient;
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        ambient = settings->GetAmbientLightInActiveColorSpace();
    // 3.5449078 is twice the square root of pi, the inverse of the constant spherical harmonic
    // 0.2820948. Ambient 0.2 becomes about 0.709, which evaluates to 0.2 again in every direction.
    const float ambientSH[3] = {ambient.r * 3.5449078f, ambient.g * 3.5449078f, ambient.b * 3.5449078f};
    device.SetViewMatrix(loop.worldToCamera.GetPtr());

    BatchRenderer batch;
    DeferredBatchRun run;
    int lastPass = -1;
    const ChannelAssigns* channels = nullptr;
    const RenderObjectList& list = *state.opaque;
    for (size_t i = 0; i < list.size(); ++i) {
        const RenderObjectEntry& entry = list[i];
        const int subShader = DeferredSubShader(entry);
        const Tintora::SubShader* sub = DeferredGetSubShader(entry, subShader);
        if (subShader == -1 || sub == nullptr) continue;
        BaseRenderer* renderer = entry.node->renderer;
        const TransformInfo& info = entry.node->transformInfo;
        const bool staticBatch = renderer->GetStaticBatchIndex() != 0;
        // Static-batched objects share the neutral tiling, so a difference in tiling cannot split
        // their batch.
        const Vector4f st = staticBatch ? Vector4f(1, 1, 0, 0) : renderer->GetLightmapTilingOffset();
        const float stValues[4] = {st.x, st.y, st.z, st.w};
        const float lodFade = GetRenderNodeLODFade(*entry.node);
        run.Next(batch, staticBatch,
                 DeferredBatchRun::KeyOf(entry, subShader, lodFade, int(entry.lightmapIndex), stValues), 1e-6f);
        SetObjectLODFadeAndScale(device, lodFade, info.invScale);
        DeferredApplyPropertyBlock(device, renderer);
        for (size_t j = 0; j < sub->passes.size(); ++j) {
            if (DeferredPassLightMode(sub->passes[j]) != Tintora::kLightModePrePassFinal) continue;
            const bool passChanged = int(j) != lastPass;
            if (passChanged) {
                batch.Flush();
                run.reuse = 0;
            }
            // The first object of a run and the one joined after it set up lightmap, probe light
            // and pass; from reuse 2 on, objects draw with what is already set.
            if (passChanged || run.reuse < 2) {
                if (const LightmapSettings* settings = GetLightmapSettingsPtr())
                    SetupLightmaps(*settings, entry.lightmapIndex, st, false);
                // Starts at zero, so an object without probes ends up with the ambient term alone.
                float sh[9][3] = {};
                if (probes != nullptr && renderer->GetRendererType() != kRendererIntermediate &&
                    DeferredUsesProbes(renderer)) {
                    Morva::Renderer* component = dynamic_cast<Morva::Renderer*>(renderer);
                    float coefficients[27];
                    int cell = -1;
                    Vector4f weights;
                    float extrusion = 0.0f;
                    GetInterpolatedLightProbe(*probes, component->GetLightProbeSamplePosition(info.worldAABB.m_Center),
                                              component, coefficients, cell, weights, extrusion);
                    for (int k = 0; k < 9; ++k)
                        for (int c = 0; c < 3; ++c) sh[k][c] = coefficients[k * 3 + c];
                }
                // Ambient is added on top of the probe light and touches only the first
                // coefficient, which has no direction.
                for (int c = 0; c < 3; ++c) sh[0][c] += ambientSH[c];
                SetSHShaderConstants(sh);
                channels = entry.material->SetPassWithShader(int(j), entry.shader, subShader);
                lastPass = int(j);
            }
            if (channels != nullptr)
                batch.Add(renderer, entry.subsetIndex, channels, info.worldMatrix, info.transformType);
        }
    }
    batch.Flush();
    device.SetSRGBWrite(false);
}

}  // namespace

// --- The path -----------------------------------------------------------------------------------------------

void SetDeferredLightVolumeMeshes(Morva::Mesh* icosphere, Morva::Mesh* icosahedron, Morva::Mesh* pyramid) {
    DeferredResources& resources = GetDeferredResources();
    resources.icosphere = icosphere;
    resources.icosahedron = icosahedron;
    resources.pyramid = pyramid;
    // Three nulls hand control back to the built-in meshes, and clearing meshesLooked makes the
    // next light look them up again. Only pointers are stored, so the caller has to keep the
    // meshes alive while they are set.
    resources.meshesOverridden = icosphere != nullptr || icosahedron != nullptr || pyramid != nullptr;
    resources.meshesLooked = false;
}

// Runs the whole path for one camera. The opaque list is sorted in place, objects that cannot be
// drawn here end up in leftOver, and out names the textures that are used after the call. Those
// textures are registered with the loop, so the caller does not release them.
void RenderDeferredOpaque(RenderLoop& loop, RenderObjectList& opaque, RenderObjectList& leftOver,
                          const ActiveLights* lights, bool linear, DeferredOutputs& out) {
    out = DeferredOutputs();
    if (!IsGfxDevice() || loop.camera == nullptr) {
        for (const RenderObjectEntry& entry : opaque)
            if (RenderObjectEntry* copy = leftOver.emplace_back()) *copy = entry;
        return;
    }
    GfxDevice& device = GetGfxDevice();
    Morva::Camera& camera = *loop.camera;
    SortDeferredBaseEntries(opaque.data(), opaque.size());

    DeferredState state;
    state.loop = &loop;
    state.camera = &camera;
    state.opaque = &opaque;
    state.hdr = camera.IsUsingHDRThisRender();
    state.shadowCullData = GetCullShadowCullData(loop.cullResults);
    float fadeCenter[4] = {0, 0, 0, 0};
    CalculateShadowFadeParams(camera, state.fade, fadeCenter, 1.0f);
    DeferredSetBuiltinVector("morva_LightmapFade", state.fade[0], state.fade[1], state.fade[2], state.fade[3]);
    DeferredSetBuiltinVector("morva_ShadowFadeCenterAndType", fadeCenter[0], fadeCenter[1], fadeCenter[2],
                             fadeCenter[3]);
    if (const RenderSettings* settings = GetRenderSettingsPtr()) {
        ColorRGBAf ambient = settings->GetAmbientLight();
        if (linear) {
            ambient.r = CameraGammaToLinear(ambient.r);
            ambient.g = CameraGammaToLinear(ambient.g);
            ambient.b = CameraGammaToLinear(ambient.b);
        }
        DeferredSetBuiltinVector("morva_Ambient", ambient.r, ambient.g, ambient.b, ambient.a);
    }

    // Must be read before the first target switch, because DeferredSetTargets applies it to each
    // camera-sized texture.
    device.GetViewport(s_DeferredViewport);
    // The camera's current target with its surfaces.
    const int32_t targetID = camera.GetCurrentTargetTexture();
    state.target = targetID != 0 ? dynamic_object_cast<RenderTexture>(FindObjectFromInstanceID(targetID)) : nullptr;
    if (state.target != nullptr && RenderTexture::EnsureCreated(state.target) == nullptr) state.target = nullptr;
    if (state.target != nullptr) {
        state.targetColor = state.target->GetColorSurface();
        state.targetDepth = state.target->GetDepthSurface();
        state.width = state.target->GetWidth();
        state.height = state.target->GetHeight();
    } else {
        state.targetColor = device.GetActiveRenderColorSurface(0);
        state.targetDepth = device.GetActiveRenderDepthSurface();
        const Rectf pixels = camera.GetScreenViewportRect(true);
        state.width = int(pixels.width);
        state.height = int(pixels.height);
    }

    LightStencilLayers layers;
    // Worked out once, before the base pass, since the stencil values written there and the light
    // tests must use the same table.
    BuildLightStencilLayers(CalculateLightExcludedLayers(), layers);
    // Stencil settings of the shaders themselves would disturb the bits of this path, so they are
    // off from here until the lights are done. Each way out has to switch them on again.
    Tintora::SetShaderStencilEnabled(false);
    MinMaxAABB receiverBounds;
    RenderTexture* normals = RenderDeferredBasePass(state, layers, leftOver, receiverBounds);
    if (normals == nullptr) {
        // No normals buffer (the device cannot make one): everything draws forward.
        Tintora::SetShaderStencilEnabled(true);
        leftOver.resize(0);
        for (const RenderObjectEntry& entry : opaque)
            if (RenderObjectEntry* copy = leftOver.emplace_back()) *copy = entry;
        DeferredRestoreCameraTarget(state);
        // No final pass will clear the camera's target in this case, so it is cleared here.
        camera.Clear();
        return;
    }
    out.depthTarget = normals;
    RenderTexture* depthTexture = state.target;

    // The ES 2 device cannot sample the depth buffer it draws with: depth goes into a texture of its own.
    if (device.GetRenderer() == kGfxRendererGLES20) {
        RenderTexture* separate = DeferredTemp(state.width, state.height, kDepthFormat24, kRTFormatDepth);
        if (separate != nullptr && RenderTexture::EnsureCreated(separate) == nullptr) {
            GetRenderBufferManager().ReleaseTempBuffer(separate);
            separate = nullptr;
        }
        if (separate != nullptr) {
            DeferredSetTargets(separate, separate->GetDepthSurface(), 0);
            DeferredRegister(state, separate);
            const float clearColor[4] = {0, 0, 0, 0};
            device.Clear(kClearColorBit | kClearDepthBit | kClearStencilBit, clearColor, 1.0f, 0);
            device.SetViewMatrix(loop.worldToCamera.GetPtr());
            // The base passes are drawn again, object by object and without batching, this time
            // for the depth they leave in the separate texture.
            for (const RenderObjectEntry& entry : opaque) {
                const Tintora::IntShader* parsed =
                    entry.shader != nullptr ? entry.shader->GetShaderLabShader() : nullptr;
                const int subShader = parsed != nullptr ? parsed->familySubShader[3] : -1;
                const Tintora::SubShader* sub = DeferredGetSubShader(entry, subShader);
                if (sub == nullptr) continue;
                BaseRenderer* renderer = entry.node->renderer;
                const TransformInfo& info = entry.node->transformInfo;
                SetObjectLODFadeAndScale(device, GetRenderNodeLODFade(*entry.node), info.invScale);
                DeferredApplyPropertyBlock(device, renderer);
                for (size_t j = 0; j < sub->passes.size(); ++j) {
                    if (DeferredPassLightMode(sub->passes[j]) != Tintora::kLightModePrePassBase) continue;
                    if (const ChannelAssigns* channels =
                            entry.material->SetPassWithShader(int(j), entry.shader, subShader)) {
                        SetDeviceWorldMatrixAndType(info.worldMatrix, info.transformType);
                        renderer->Render(entry.subsetIndex, *channels);
                    }
                }
            }
            out.depthTarget = separate;
            depthTexture = separate;
            out.separateDepth = true;
        }
    }

    // Objects left to forward drawing go into the depth before lights and shadows read it.
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Collecting the main light's shadows reads the depth texture, so an object missing from it
    // would get the shadow of whatever lies behind it.
    const bool mainShadowed = lights != nullptr && lights->hasMainLight && !lights->lights.empty() &&
                              lights->lights[0].light != nullptr &&
                              lights->lights[0].light->GetShadowType() != kLightShadowsNone;
    const bool wantsDepth = (camera.GetDepthTextureMode() & 1) != 0;
    if (caps.hasNativeDepthTexture && (mainShadowed || wantsDepth) && !leftOver.empty()) {
        if (Morva::Shader* depthShader = DeferredFindShader("Hidden/Camera-DepthTexture")) {
            RenderObjectList objects(MemoryLabel::TempAlloc);
            for (const RenderObjectEntry& entry : leftOver) {
                // If only the shadows need depth, objects that take none are left out, as are
                // those whose shader has no subshader in family slot 2.
                if (!wantsDepth) {
                    const Tintora::IntShader* parsed =
                        entry.shader != nullptr ? entry.shader->GetShaderLabShader() : nullptr;
                    if (!entry.node->renderer->GetReceiveShadows() || parsed == nullptr ||
                        parsed->familySubShader[2] == -1)
                        continue;
                }
                if (RenderObjectEntry* copy = objects.emplace_back()) *copy = entry;
            }
            if (!objects.empty()) {
                // Depth has to go to the buffer the lights will sample, the separate one if it
                // exists.
                RenderSurfaceHandle depth = out.separateDepth ? out.depthTarget->GetDepthSurface() : state.targetDepth;
                DeferredSetTargets(out.depthTarget, depth, kRTKeepViewport);
                RenderObjectsWithReplacementShader(objects, *depthShader, "RenderType");
            }
        }
    }

    // The ES 3 device copies the depth buffer into a texture the light pass can sample.
    if (device.GetRenderer() == kGfxRendererGLES30 && state.targetDepth != nullptr) {
        const int depthFormat = state.target != nullptr ? state.target->GetDepthFormat() : int(kDepthFormat24);
        RenderTexture* resolved =
            DeferredTemp(state.width, state.height, depthFormat, kRTFormatDepth, kRBDepthResolveHint);
        if (resolved != nullptr && RenderTexture::EnsureCreated(resolved) != nullptr) {
            DeferredRegister(state, resolved);
            // Done after the leftover objects were drawn, so the copy holds their depth as well.
            device.ResolveDepthIntoTexture(resolved->GetColorSurface(), resolved->GetDepthSurface());
            out.depthTarget = resolved;
            depthTexture = resolved;
            out.separateDepth = true;
        } else if (resolved != nullptr) {
            GetRenderBufferManager().ReleaseTempBuffer(resolved);
        }
    }

    // A null light list runs the light stage with no lights, which still yields a neutral light
    // buffer.
    static const ActiveLights s_NoLights;
    RenderTexture* lightBuffer = RenderDeferredLights(state, lights != nullptr ? *lights : s_NoLights, depthTexture,
                                                      normals, layers, receiverBounds, out.mainShadow);
    // On again before the final pass, whose shaders may bring stencil settings of their own.
    Tintora::SetShaderStencilEnabled(true);

    RenderDeferredFinalPass(state, lightBuffer, state.hdr, linear);
    // Handed over only after the final pass has used it, because DeferredRegister may release a
    // texture at once.
    DeferredRegister(state, lightBuffer);

    if ((camera.GetDepthTextureMode() & 2) != 0) {
        Material* combine = DeferredCombineDepthNormalsMaterial();
        RenderTexture* depthNormals =
            combine != nullptr ? DeferredTemp(state.width, state.height, kDepthFormatNone, kRTFormatARGB32) : nullptr;
        if (depthNormals != nullptr) {
            RenderTexture::SetActive(depthNormals);
            const float clearColor[4] = {0.5f, 0.5f, 1.0f, 1.0f};
            device.Clear(kClearColorBit, clearColor, 1.0f, 0);
            ImageFilters::BlitWithMaterial(nullptr, depthNormals, combine, 0, true);
            DeferredRegister(state, depthNormals);
            depthNormals->SetGlobalShaderProperty("_CameraDepthNormalsTexture");
            out.depthNormals = depthNormals;
            DeferredRestoreCameraTarget(state);
        }
    }
    // The blit and the target switches may have left another view, so the loop's own is set for
    // whatever is drawn after this call.
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    device.SetNormalizationBackface(0, false);
}
