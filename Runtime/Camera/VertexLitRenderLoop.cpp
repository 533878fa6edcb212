/*
 * Draws a list of render objects with vertex lighting. RenderVertexLitList walks the list, picks a
 * sub-shader for each object, gathers its lights and records an entry per usable pass, then sorts
 * the entries and hands them to DrawVertexLitList. That stage compares each entry with the running
 * batch through SameVertexLitDrawState and sets up lights, lightmaps and the pass again only when
 * a new batch starts. Entries refer to objects by list index, so the per-object array must stay
 * parallel to the list.
 */
#include "Runtime/Camera/VertexLitRenderLoop.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/LODFade.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"

// The required options are a bit mask that must lie wholly within `options`: with 0b011 required
// and 0b001 set, bit 1 is left over and the pass is refused. After that the light mode decides,
// and a mode not listed here is not drawn.
bool IsVertexLitPassUsable(int options, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps) {
    if ((requiredOptions & ~options) != 0) return false;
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

// Tells whether an entry can join the running batch without a new set-up. State that the set-up in
// DrawVertexLitList depends on has to be compared here, or an object could be drawn with its
// predecessor's lights, lightmap or pass.
bool SameVertexLitDrawState(const VertexLitDrawState& a, const VertexLitDrawState& b) {
    if (&a == &b) return true;
    if (a.rendererType != b.rendererType || a.transformType != b.transformType || a.material != b.material ||
        a.shader != b.shader)
        return false;
    if (a.lights == nullptr || b.lights == nullptr || a.lights->count != b.lights->count) return false;
    const ActiveLight* const* refsA = a.lights->GetLights();
    const ActiveLight* const* refsB = b.lights->GetLights();
    // Lights match by address and in order, so the same two lights listed the other way round
    // count as a different state.
    for (int i = 0; i < a.lights->count; ++i)
        if (refsA[i] != refsB[i]) return false;
    if (a.subShaderIndex != b.subShaderIndex || a.passIndex != b.passIndex) return false;
    // Scales must agree almost exactly, while fades may differ by less than 1/16: 0.50 and 0.55
    // match, 0.50 and 0.58 do not.
    if (std::fabs(a.invScale - b.invScale) >= 1e-6f || std::fabs(a.lodFade - b.lodFade) >= 0.0625f) return false;
    if (a.lightmapIndex != b.lightmapIndex) return false;
    if (std::memcmp(a.lightmapST, b.lightmapST, sizeof(a.lightmapST)) != 0) return false;
    return a.propertyBlockHash == b.propertyBlockHash;
}

namespace {

struct VertexLitRenderState {
    RenderLoop* loop = nullptr;
    RenderObjectList* list = nullptr;
    // One slot per list entry in list order, including entries that end up without a pass.
    DynamicArray<ObjectDrawData> objects{MemoryLabel::TempAlloc};
    // Light blocks are reached by offset, not by pointer, because the vector may move its storage
    // while it grows.
    std::vector<uint8_t> lightBuffer;
    DynamicArray<PassEntry> passes{MemoryLabel::TempAlloc};
    BatchRenderer batch;
};

// A lightmap index counts when it names a loaded lightmap whose texture is set.
bool VertexLitIsLightmapped(const LightmapSettings* settings, int lightmapIndex) {
    if (settings == nullptr || lightmapIndex >= settings->GetLightmapTextureCount()) return false;
    return settings->GetLightmapTextureID(lightmapIndex) != 0;
}

void DrawVertexLitList(VertexLitRenderState& state, bool sRGBWrite, bool clearFirst) {
    RenderLoop& loop = *state.loop;
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    device.SetSRGBWrite(sRGBWrite);
    // Comes after the sRGB switch, so the clear runs under the same write setting as the draws.
    if (clearFirst && loop.camera != nullptr) loop.camera->Clear();

    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    const LightmapSettings* lightmapSettings = GetLightmapSettingsPtr();
    RenderQueueCallbackRunner callbacks(loop, loop.cullResults);
    const RenderObjectEntry* entries = state.list->data();
    // Two slots take turns: an entry's state is written into the idle one, and flipping `current`
    // makes it the running state without a copy.
    VertexLitDrawState states[2];
    // The remembered state never equals a real one before the first set-up.
    states[0] = VertexLitDrawState{-1, -1, 0, 0, nullptr, nullptr, -1, -1, nullptr, 0, {0, 0, 0, 0}, 0};
    int current = 0;
    int reuse = 0;
    const ChannelAssigns* channels = nullptr;
    const Matrix4x4f identity;

    for (const PassEntry key : state.passes) {
        const uint32_t index = PassEntryIndex(key);
        const RenderObjectEntry& entry = entries[index];
        const ObjectDrawData& data = state.objects[index];
        callbacks.BeforeEntry(entry.queue, state.batch);
        BaseRenderer* renderer = entry.node->renderer;
        const TransformInfo& info = entry.node->transformInfo;
        const bool staticBatch = renderer->GetStaticBatchIndex() != 0;
        const bool multiPass = (PassEntryFlags(key) & kVertexLitPassMulti) != 0;
        const int passIndex = PassEntryPass(key);
        // Static batches take the neutral tiling (scale 1, offset 0), so differing tilings of
        // their renderers do not split a batch.
        const Vector4f st = staticBatch ? Vector4f(1, 1, 0, 0) : renderer->GetLightmapTilingOffset();

        VertexLitDrawState& next = states[current ^ 1];
        next.rendererType = renderer->GetRendererType();
        next.transformType = info.transformType;
        next.invScale = data.invScale;
        next.lodFade = data.lodFade;
        next.material = entry.material;
        next.shader = entry.shader;
        next.subShaderIndex = data.subShaderIndex;
        next.passIndex = passIndex;
        // The light buffer no longer grows at this stage, so the pointer stays valid for as long
        // as the state is remembered.
        next.lights = &GetVertexLitObjectLights(state.lightBuffer, size_t(data.lightBlockOffset));
        next.lightmapIndex = entry.lightmapIndex;
        next.lightmapST[0] = st.x;
        next.lightmapST[1] = st.y;
        next.lightmapST[2] = st.z;
        next.lightmapST[3] = st.w;
        next.propertyBlockHash = renderer->GetPropertyBlockHash();

        // Outside static batches, an entry of a multi-pass object starts a new batch even if its
        // state matches. The flush comes first because pending geometry still needs the old lights
        // and pass. On a match the running state is left alone, so fades are measured from the
        // batch's first entry and cannot drift: after 0.50 and 0.55, a 0.58 opens a new batch.
        if ((!staticBatch && multiPass) || !SameVertexLitDrawState(states[current], next)) {
            state.batch.Flush();
            current ^= 1;
            reuse = 0;
        } else {
            ++reuse;
        }
        const VertexLitDrawState& drawn = states[current];

        device.SetWorldMatrix(identity.GetPtr());
        if (renderSettings != nullptr) renderSettings->SetupAmbient();
        SetObjectLODFadeAndScale(device, data.lodFade, data.invScale);
        // The pass activated below reads the material, so the renderer's block goes into it meanwhile.
        PropertyBlockOnMaterial block(*renderer, *entry.material, *entry.shader, data.subShaderIndex);
        // The first entry always gets here, since the start state matches nothing; `channels` is
        // thus set before it is read.
        if (reuse == 0) {
            if (lightmapSettings != nullptr) SetupLightmaps(*lightmapSettings, entry.lightmapIndex, st, false);
            SetupVertexLights(drawn.lights->count, drawn.lights->GetLights());
            channels = entry.material->SetPassWithShader(passIndex, entry.shader, data.subShaderIndex);
        }
        // If the pass could not be set up, the following entries that match its state are skipped
        // too, because the set-up is not tried again for them.
        if (channels != nullptr)
            state.batch.Add(renderer, entry.subsetIndex, channels, info.worldMatrix, info.transformType);
    }
    // The last batch is still pending after the loop and must be drawn before sRGB writing is
    // turned off.
    state.batch.Flush();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    callbacks.Finish();
}

}  // namespace

void RenderVertexLitList(RenderLoop& loop, RenderObjectList& list, bool opaque, const ActiveLights* lights, bool linear,
                         bool clearFirst) {
    if (!IsGfxDevice()) return;
    const int options = GetRenderPathOptions();
    const bool rgbmLightmaps = false;
    const LightmapSettings* lightmapSettings = GetLightmapSettingsPtr();
    static const ActiveLights s_NoLights;
    const ActiveLights& activeLights = lights != nullptr ? *lights : s_NoLights;

    VertexLitRenderState state;
    state.loop = &loop;
    state.list = &list;
    const size_t count = list.size();
    state.objects.reserve(count);
    state.lightBuffer.reserve(count * 28);
    state.passes.reserve(count);

    for (size_t i = 0; i < count; ++i) {
        RenderObjectEntry& entry = list[i];
        ObjectDrawData* data = state.objects.emplace_back();
        // Without a slot the walk ends; this object and those after it get no pass entries and are
        // not drawn.
        if (data == nullptr) break;
        *data = ObjectDrawData{1.0f, 0.0f, 0, -1};
        const bool lightmapped = VertexLitIsLightmapped(lightmapSettings, entry.lightmapIndex);
        const Tintora::IntShader* parsed = entry.shader != nullptr ? entry.shader->GetShaderLabShader() : nullptr;
        // A skipped object keeps its slot with the default data, so the indexes of later objects
        // still line up.
        if (parsed == nullptr) continue;
        const int subShader =
            entry.subShaderIndex != -1 ? entry.subShaderIndex : parsed->familySubShader[lightmapped ? 1 : 0];
        if (subShader < 0 || size_t(subShader) >= parsed->subShaders.size()) continue;
        data->subShaderIndex = subShader;
        const int* indices = nullptr;
        int indexCount = 0;
        GetRenderNodeLightIndices(loop.cullResults, entry.node, indices, indexCount);
        data->lightBlockOffset =
            SetupVertexLitObjectLights(state.lightBuffer, indices, indexCount, activeLights, *entry.node);
        data->invScale = entry.node->transformInfo.invScale;
        data->lodFade = GetRenderNodeLODFade(*entry.node);

        const Tintora::SubShader& sub = *parsed->subShaders[size_t(subShader)];
        // Counting stops at 2, which therefore means two or more; the loop below only has to tell
        // none, one and several apart.
        int usable = 0;
        for (const Tintora::Pass* pass : sub.passes)
            if (IsVertexLitPassUsable(options, int(pass->lightModeWord & 0xFFFFu), int(pass->lightModeWord >> 16),
                                      lightmapped, rgbmLightmaps) &&
                ++usable == 2)
                break;
        bool first = true;
        for (size_t j = 0; j < sub.passes.size() && usable > 0; ++j) {
            const Tintora::Pass* pass = sub.passes[j];
            // The word packs two values, the required options in the low 16 bits and the light
            // mode in the high 16: 0x00020001 needs option bit 0 and has light mode 2.
            if (!IsVertexLitPassUsable(options, int(pass->lightModeWord & 0xFFFFu), int(pass->lightModeWord >> 16),
                                       lightmapped, rgbmLightmaps))
                continue;
            // If passes 1 and 3 of an object are usable, pass 1 is marked both first and multi,
            // and pass 3 multi only.
            uint32_t flags = uint32_t(j);
            if (first) flags |= kVertexLitPassFirst;
            if (usable == 2) flags |= kVertexLitPassMulti;
            first = false;
            state.passes.push_back(MakePassEntry(uint32_t(i), flags));
        }
    }
    // Entries carry their list index through the sort, so drawing finds the right object data in
    // whatever order they end up.
    SortPassEntries(state.passes.data(), state.passes.size(), list.data(),
                    opaque ? kSortVertexLitOpaque : kSortVertexLitTransparent);
    const bool sRGBWrite = linear && RenderLoopTargetTakesSRGBWrite(loop);
    DrawVertexLitList(state, sRGBWrite, clearFirst);
}
