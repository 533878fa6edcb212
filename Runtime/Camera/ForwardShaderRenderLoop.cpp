#include "Runtime/Camera/ForwardShaderRenderLoop.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LODFade.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"

using Morva::Material;

int GetRenderPathOptions() {
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation ? 1 : 0;
}

bool IsForwardPassUsable(int options, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps,
                         bool vertexLitSubShader, bool hasPixelLights) {
    if ((requiredOptions & ~options) != 0) return false;
    if (vertexLitSubShader) {
        switch (lightMode) {
            case Tintora::kLightModeAlways:
                return true;
            case Tintora::kLightModeVertex:
                return !lightmapped;
            case Tintora::kLightModeVertexLM:
                return lightmapped && !rgbmLightmaps;
            case Tintora::kLightModeVertexLMRGBM:
                return lightmapped && rgbmLightmaps;
            default:
                return false;
        }
    }
    switch (lightMode) {
        case Tintora::kLightModeAlways:
        case Tintora::kLightModeForwardBase:
            return true;
        case Tintora::kLightModeForwardAdd:
            return hasPixelLights;
        default:
            return false;
    }
}

bool SameForwardDrawState(const ForwardDrawState& a, const ForwardDrawState& b) {
    if (&a == &b) return true;
    if (a.rendererType != b.rendererType || a.transformType != b.transformType || a.material != b.material ||
        a.shader != b.shader)
        return false;
    if (a.lights == nullptr || b.lights == nullptr) return false;
    const ForwardLightsBlock& la = *a.lights;
    const ForwardLightsBlock& lb = *b.lights;
    if (la.mainLight != lb.mainLight || la.pixelLightCount != lb.pixelLightCount ||
        la.vertexLightCount != lb.vertexLightCount)
        return false;
    const int lightCount = la.pixelLightCount + la.vertexLightCount;
    const ActiveLight* const* refsA = la.GetLights();
    const ActiveLight* const* refsB = lb.GetLights();
    for (int i = 0; i < lightCount; ++i)
        if (refsA[i] != refsB[i]) return false;
    if (std::memcmp(la.sh, lb.sh, sizeof(la.sh)) != 0) return false;
    if (std::fabs(la.lastPixelLightFade - lb.lastPixelLightFade) >= 1e-6f ||
        std::fabs(la.lastVertexLightFade - lb.lastVertexLightFade) >= 1e-6f)
        return false;
    if (a.subShaderIndex != b.subShaderIndex || a.lightMode != b.lightMode || a.passIndex != b.passIndex) return false;
    if (std::fabs(a.invScale - b.invScale) >= 1e-6f) return false;
    if (std::fabs(a.lodFade - b.lodFade) >= 0.0625f) return false;
    if (a.receiveShadows != b.receiveShadows || a.lightmapIndex != b.lightmapIndex) return false;
    for (int i = 0; i < 4; ++i)
        if (a.lightmapST[i] != b.lightmapST[i]) return false;
    return a.propertyBlockHash == b.propertyBlockHash;
}

namespace {

struct ForwardRenderState {
    RenderLoop* loop = nullptr;
    RenderObjectList* list = nullptr;
    DynamicArray<ObjectDrawData> objects{MemoryLabel::TempAlloc};
    std::vector<uint8_t> lightBuffer;
    DynamicArray<PassEntry> passes{MemoryLabel::TempAlloc};
    BatchRenderer batch;
};

void ForwardSetBuiltinVector(GfxDevice& device, const char* name, float x, float y, float z, float w) {
    int index = -1;
    if (BuiltinShaderParams::FindVector(name, &index) && index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, x, y, z, w);
}

// Light mode 0 passes draw unlit: no fixed-function lights, no built-in light values of another pass.
void ForwardClearBuiltinLights(GfxDevice& device) {
    device.DisableLights(0);
    ForwardSetBuiltinVector(device, "_WorldSpaceLightPos0", 0, 0, 0, 0);
    ForwardSetBuiltinVector(device, "_LightColor0", 0, 0, 0, 0);
    static const char* const kColors[] = {"morva_LightColor0", "morva_LightColor1", "morva_LightColor2",
                                          "morva_LightColor3"};
    for (const char* name : kColors) ForwardSetBuiltinVector(device, name, 0, 0, 0, 0);
}

ColorRGBAf ForwardAmbient(bool linear) {
    const RenderSettings* settings = GetRenderSettingsPtr();
    ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0, 0, 0, 0);
    if (linear) {
        ambient.r = CameraGammaToLinear(ambient.r);
        ambient.g = CameraGammaToLinear(ambient.g);
        ambient.b = CameraGammaToLinear(ambient.b);
    }
    return ambient;
}

void ForwardSetupLightmaps(int lightmapIndex, const Vector4f& tilingOffset) {
    if (const LightmapSettings* settings = GetLightmapSettingsPtr())
        SetupLightmaps(*settings, lightmapIndex, tilingOffset, false);
}

// The forward object loop (no shadow maps: every light draws unshadowed).
void ForwardRenderObjects(ForwardRenderState& state, bool fromDeferred, bool sRGBWrite, bool clearFirst) {
    RenderLoop& loop = *state.loop;
    GfxDevice& device = GetGfxDevice();
    int previousScissor[4] = {0, 0, 0, 0};
    const bool scissorWasEnabled = device.IsScissorEnabled();
    if (scissorWasEnabled) device.GetScissorRect(previousScissor);

    device.SetSRGBWrite(sRGBWrite);
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    if (clearFirst && loop.camera != nullptr) loop.camera->Clear();

    RenderSettings* renderSettings = GetRenderSettingsPtr();
    RenderQueueCallbackRunner callbacks(loop, loop.cullResults);
    const RenderObjectEntry* entries = state.list->data();
    ForwardDrawState states[2];
    int current = 0;
    bool hasPrevious = false;
    const ChannelAssigns* channels = nullptr;
    const Matrix4x4f identity;
    const float viewport[4] = {float(loop.renderRect.x), float(loop.renderRect.y), float(loop.renderRect.width),
                               float(loop.renderRect.height)};

    for (const PassEntry key : state.passes) {
        const uint32_t index = PassEntryIndex(key);
        const RenderObjectEntry& entry = entries[index];
        const ObjectDrawData& data = state.objects[index];
        callbacks.BeforeEntry(entry.queue, state.batch);
        BaseRenderer* renderer = entry.node->renderer;
        const TransformInfo& info = entry.node->transformInfo;
        const int lightMode = int((PassEntryFlags(key) >> 8) & 0xFFu);
        const int passIndex = PassEntryPass(key);
        const bool multiPass = (PassEntryFlags(key) & kForwardPassMulti) != 0;
        const bool staticBatch = renderer->GetStaticBatchIndex() != 0;
        const ForwardLightsBlock& block = GetForwardLightsBlock(state.lightBuffer, data.lightBlockOffset);

        ForwardDrawState& next = states[current ^ 1];
        next.rendererType = renderer->GetRendererType();
        next.transformType = info.transformType;
        next.invScale = data.invScale;
        next.lodFade = data.lodFade;
        next.material = entry.material;
        next.shader = entry.shader;
        next.subShaderIndex = data.subShaderIndex;
        next.lightMode = lightMode;
        next.passIndex = passIndex;
        next.lights = &block;
        next.receiveShadows = 0;
        next.lightmapIndex = entry.lightmapIndex;
        const Vector4f st = staticBatch ? Vector4f(1, 1, 0, 0) : renderer->GetLightmapTilingOffset();
        next.lightmapST[0] = st.x;
        next.lightmapST[1] = st.y;
        next.lightmapST[2] = st.z;
        next.lightmapST[3] = st.w;
        next.propertyBlockHash = renderer->GetPropertyBlockHash();

        bool changed =
            lightMode == Tintora::kLightModeForwardAdd || !hasPrevious || !SameForwardDrawState(states[current], next);
        if (changed) {
            state.batch.Flush();
            current ^= 1;
            hasPrevious = true;
        } else if (!staticBatch && (fromDeferred || multiPass)) {
            state.batch.Flush();
        }

        if (renderSettings != nullptr) renderSettings->SetupAmbient();
        SetObjectLODFadeAndScale(device, data.lodFade, data.invScale);

        switch (lightMode) {
            case Tintora::kLightModeForwardAdd: {
                const ActiveLight* const* pixelLights = block.GetPixelLights();
                for (int i = 0; i < block.pixelLightCount; ++i) {
                    const ActiveLight& active = *pixelLights[i];
                    const float fade = i == block.pixelLightCount - 1 ? block.lastPixelLightFade : 1.0f;
                    SetupForwardAddLight(active.light, fade);
                    const bool directional = active.type == kLightDirectional;
                    if (!directional) SetLightScissorRect(active.screenRect, viewport, false, device);
                    if (const ChannelAssigns* addChannels =
                            entry.material->SetPassWithShader(passIndex, entry.shader, data.subShaderIndex)) {
                        SetDeviceWorldMatrixAndType(info.worldMatrix, info.transformType);
                        renderer->Render(entry.subsetIndex, *addChannels);
                    }
                    if (!directional) RestoreScissorRect(scissorWasEnabled, previousScissor, device);
                }
                channels = nullptr;
                continue;
            }
            case Tintora::kLightModeVertex:
            case Tintora::kLightModeVertexLM:
            case Tintora::kLightModeVertexLMRGBM:
                device.SetWorldMatrix(identity.GetPtr());
                ForwardSetupLightmaps(entry.lightmapIndex, st);
                SetupVertexLights(block.vertexLightCount, block.GetVertexLights());
                break;
            case Tintora::kLightModeForwardBase:
                device.SetWorldMatrix(identity.GetPtr());
                SetupForwardBaseLights(block);
                ForwardSetupLightmaps(entry.lightmapIndex, st);
                break;
            default:
                ForwardClearBuiltinLights(device);
                ForwardSetupLightmaps(entry.lightmapIndex, st);
                break;
        }
        if (changed) channels = entry.material->SetPassWithShader(passIndex, entry.shader, data.subShaderIndex);
        if (channels != nullptr)
            state.batch.Add(renderer, entry.subsetIndex, channels, info.worldMatrix, info.transformType);
    }
    state.batch.Flush();
    if (scissorWasEnabled)
        device.SetScissorRect(previousScissor[0], previousScissor[1], previousScissor[2], previousScissor[3]);
    else
        device.DisableScissor();
    callbacks.Finish();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
}

}  // namespace

void RenderForwardList(RenderLoop& loop, RenderObjectList& list, bool opaque, bool fromDeferred,
                       int32_t screenShadowTexture, const ActiveLights* lights, bool linear, bool clearFirst) {
    (void)screenShadowTexture;
    if (!IsGfxDevice()) return;
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    const int pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    const int options = GetRenderPathOptions();
    // No device of this engine reports RGBM lightmaps: the VertexLM passes are the ones used.
    const bool rgbmLightmaps = false;
    const LightmapSettings* lightmapSettings = GetLightmapSettingsPtr();
    const bool dual = lightmapSettings != nullptr && lightmapSettings->GetLightmapsMode() == kLightmapsDual;
    static const ActiveLights s_NoLights;
    const ActiveLights& activeLights = lights != nullptr ? *lights : s_NoLights;
    const ColorRGBAf ambient = ForwardAmbient(linear);

    ForwardRenderState state;
    state.loop = &loop;
    state.list = &list;
    const size_t count = list.size();
    state.objects.reserve(count);
    state.lightBuffer.reserve(count * 160);
    state.passes.reserve(count);
    CullResults* results = loop.cullResults;

    for (size_t i = 0; i < count; ++i) {
        RenderObjectEntry& entry = list[i];
        BaseRenderer* renderer = entry.node->renderer;
        const bool lightmapped = renderer->IsLightmapped();
        ObjectDrawData* data = state.objects.emplace_back();
        if (data == nullptr) break;
        *data = ObjectDrawData{1.0f, 0.0f, 0, -1};
        const Tintora::IntShader* parsed = entry.shader != nullptr ? entry.shader->GetShaderLabShader() : nullptr;
        if (parsed == nullptr) continue;
        int subShader;
        bool vertexLitSubShader = false;
        bool noPixelLightPasses = false;
        if (entry.subShaderIndex != -1 || parsed->familySubShader[2] != -1) {
            subShader = entry.subShaderIndex != -1 ? entry.subShaderIndex : parsed->familySubShader[2];
            if (subShader < 0 || size_t(subShader) >= parsed->subShaders.size()) continue;
            noPixelLightPasses = !parsed->subShaders[size_t(subShader)]->hasForwardAdd;
        } else {
            subShader = parsed->familySubShader[lightmapped ? 1 : 0];
            if (subShader == -1) continue;
            vertexLitSubShader = true;
        }
        data->subShaderIndex = subShader;

        const int* indices = nullptr;
        int indexCount = 0;
        GetRenderNodeLightIndices(results, entry.node, indices, indexCount);
        data->lightBlockOffset =
            SetupObjectLights(state.lightBuffer, indices, indexCount, activeLights, *entry.node, lightmapped, dual,
                              vertexLitSubShader, pixelLightCount, noPixelLightPasses, ambient);
        data->invScale = entry.node->transformInfo.invScale;
        data->lodFade = GetRenderNodeLODFade(*entry.node);

        const ForwardLightsBlock& block = GetForwardLightsBlock(state.lightBuffer, size_t(data->lightBlockOffset));
        const bool hasPixelLights = block.pixelLightCount > 0;
        const Tintora::SubShader& sub = *parsed->subShaders[size_t(subShader)];
        int usable = 0;
        for (const Tintora::Pass* pass : sub.passes) {
            const int mode = int(pass->lightModeWord >> 16);
            const int required = int(pass->lightModeWord & 0xFFFFu);
            if (IsForwardPassUsable(options, required, mode, lightmapped, rgbmLightmaps, vertexLitSubShader,
                                    hasPixelLights) &&
                ++usable == 2)
                break;
        }
        bool first = true;
        for (size_t j = 0; j < sub.passes.size() && usable > 0; ++j) {
            const Tintora::Pass* pass = sub.passes[j];
            const int mode = int(pass->lightModeWord >> 16);
            const int required = int(pass->lightModeWord & 0xFFFFu);
            if (!IsForwardPassUsable(options, required, mode, lightmapped, rgbmLightmaps, vertexLitSubShader,
                                     hasPixelLights))
                continue;
            uint32_t flags = uint32_t(j) | (uint32_t(mode) << 8);
            if (first) flags |= kForwardPassFirst;
            if (usable == 2) flags |= kForwardPassMulti;
            first = false;
            state.passes.push_back(MakePassEntry(uint32_t(i), flags));
        }
    }

    SortPassEntries(state.passes.data(), state.passes.size(), list.data(),
                    opaque ? kSortForwardOpaque : kSortForwardTransparent);
    const bool sRGBWrite = linear && RenderLoopTargetTakesSRGBWrite(loop);
    ForwardRenderObjects(state, fromDeferred, sRGBWrite, clearFirst);
}
