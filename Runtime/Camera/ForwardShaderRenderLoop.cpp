/*
 * Turns one render list into sorted pass entries and draws them. Preparation walks the list once,
 * stores a subshader, a light block and fades under the object's list index, and queues a key per
 * usable pass. Sorting moves just the keys, and the draw loop uses the index inside a key to find
 * the list entry and object data again. Shadow maps are rendered between the two stages, because
 * their receiver bounds come from the walk and the lit passes sample them. Both stages share one
 * state record that lives for a single call.
 */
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
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

using Morva::Material;

int GetRenderPathOptions() {
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    // The && binds tighter than the conditional, so missing quality settings yield 0, the same as
    // a level without soft vegetation, and passes that require bit 0 are then refused.
    return quality != nullptr && quality->GetCurrent().softVegetation ? 1 : 0;
}

// Apart from Always, the two kinds of subshader accept disjoint modes: a forward base pass in a
// vertex-lit subshader is dropped, and so is a vertex pass in a forward one. RenderForwardList
// asks in its counting loop and again in its queueing loop, so the answer must depend on the
// arguments alone.
bool IsForwardPassUsable(int options, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps,
                         bool vertexLitSubShader, bool hasPixelLights) {
    // Refuses a pass when a required bit is missing from the options. With options 0 and required
    // 1, 1 & ~0 is 1 and the pass is refused; with options 1 it is 0 and the pass goes on.
    if ((requiredOptions & ~options) != 0) return false;
    if (vertexLitSubShader) {
        switch (lightMode) {
            case Tintora::kLightModeAlways:
                return true;
            // The three vertex modes exclude one another: an object without a lightmap takes
            // Vertex, and a lightmapped one takes VertexLM or VertexLMRGBM by the encoding, so it
            // is not lit twice.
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
            // Without pixel lights the additive loop would run zero times; refusing the pass here
            // also keeps the object from being counted as multi-pass.
            return hasPixelLights;
        default:
            return false;
    }
}

// A false result merely costs a new batch, while a wrong true would draw an object with another
// one's lights or material. A field that influences the pass set-up therefore has to be compared
// here as well.
bool SameForwardDrawState(const ForwardDrawState& a, const ForwardDrawState& b) {
    if (&a == &b) return true;
    if (a.rendererType != b.rendererType || a.transformType != b.transformType || a.material != b.material ||
        a.shader != b.shader)
        return false;
    // The same address has already returned true above, so two distinct states without light
    // blocks count as different.
    if (a.lights == nullptr || b.lights == nullptr) return false;
    const ForwardLightsBlock& la = *a.lights;
    const ForwardLightsBlock& lb = *b.lights;
    if (la.mainLight != lb.mainLight || la.pixelLightCount != lb.pixelLightCount ||
        la.vertexLightCount != lb.vertexLightCount)
        return false;
    // Both counts are known to be equal here, so one length serves both arrays. With 2 pixel and 3
    // vertex lights, 5 pointers are compared slot by slot; the same lights in another order make a
    // different state.
    const int lightCount = la.pixelLightCount + la.vertexLightCount;
    const ActiveLight* const* refsA = la.GetLights();
    const ActiveLight* const* refsB = lb.GetLights();
    for (int i = 0; i < lightCount; ++i)
        if (refsA[i] != refsB[i]) return false;
    // Harmonics are compared byte for byte, without the tolerance that the fades get below.
    if (std::memcmp(la.sh, lb.sh, sizeof(la.sh)) != 0) return false;
    if (std::fabs(la.lastPixelLightFade - lb.lastPixelLightFade) >= 1e-6f ||
        std::fabs(la.lastVertexLightFade - lb.lastVertexLightFade) >= 1e-6f)
        return false;
    if (a.subShaderIndex != b.subShaderIndex || a.lightMode != b.lightMode || a.passIndex != b.passIndex) return false;
    if (std::fabs(a.invScale - b.invScale) >= 1e-6f) return false;
    // LOD fades may differ by less than 1/16 within one state: 0.50 and 0.55 share a set-up, 0.50
    // and 0.57 do not.
    if (std::fabs(a.lodFade - b.lodFade) >= 0.0625f) return false;
    if (a.receiveShadows != b.receiveShadows || a.lightmapIndex != b.lightmapIndex) return false;
    for (int i = 0; i < 4; ++i)
        if (a.lightmapST[i] != b.lightmapST[i]) return false;
    return a.propertyBlockHash == b.propertyBlockHash;
}

namespace {

// The objects array runs parallel to the list, one slot per index, while passes may hold no key or
// several for an index. Light blocks are reached by offset into lightBuffer, because a growing
// vector moves its storage and would leave stored pointers dangling.
struct ForwardRenderState {
    RenderLoop* loop = nullptr;
    RenderObjectList* list = nullptr;
    DynamicArray<ObjectDrawData> objects{MemoryLabel::TempAlloc};
    std::vector<uint8_t> lightBuffer;
    DynamicArray<PassEntry> passes{MemoryLabel::TempAlloc};
    BatchRenderer batch;
    // Shadows: the main light's receivers and map, the extra pixel lights with maps, and the entries
    // within the shadow range.
    const ActiveLight* mainShadowLight = nullptr;
    MinMaxAABB mainReceiverBounds;
    std::vector<ShadowedLight> shadowedLights;
    std::vector<int> receivers;
    const ShadowCullData* shadowCullData = nullptr;
    bool shadows = false;
};

// A receiver's bounds grow a light's receiver bounds.
void ForwardGrowBounds(MinMaxAABB& bounds, const AABB& box) {
    // The two extreme corners are enough: whatever contains both contains the whole axis-aligned
    // box.
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

void ForwardGrowBy(MinMaxAABB& bounds, float amount) {
    // Bounds that no receiver has grown stay empty; widening them would invent a region around
    // meaningless corners.
    if (bounds.IsEmpty()) return;
    bounds.m_Min -= Vector3f(amount, amount, amount);
    bounds.m_Max += Vector3f(amount, amount, amount);
}

bool ForwardAnyShadowMap(const std::vector<ShadowedLight>& lights) {
    for (const ShadowedLight& shadowed : lights)
        if (shadowed.texture != nullptr) return true;
    return false;
}

// Returns null both for a light that was not collected and for one whose map has no texture, so a
// non-null result can be sampled without a further check. The first match decides, which is enough
// because collection keeps one record per light.
const ShadowedLight* ForwardFindShadowed(const std::vector<ShadowedLight>& lights, const ActiveLight* light) {
    for (const ShadowedLight& shadowed : lights)
        if (shadowed.light == light) return shadowed.texture != nullptr ? &shadowed : nullptr;
    return nullptr;
}

void ForwardSetBuiltinVector(GfxDevice& device, const char* name, float x, float y, float z, float w) {
    int index = -1;
    // A name the built-in table does not know is skipped silently, and the index stays -1 unless
    // the lookup fills it.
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
    // Missing render settings give black with alpha 0. In linear space the three colour channels
    // are converted and alpha is left as it is.
    ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0, 0, 0, 0);
    if (linear) {
        ambient.r = CameraGammaToLinear(ambient.r);
        ambient.g = CameraGammaToLinear(ambient.g);
        ambient.b = CameraGammaToLinear(ambient.b);
    }
    return ambient;
}

// The lights an in-range receiver asks shadow maps of: the first shadowed main light met, and its extra
// pixel lights with shadows when its additive passes take them.
void ForwardCollectShadowedLights(ForwardRenderState& state, const ForwardLightsBlock& block,
                                  const Tintora::SubShader& subShader, const AABB& box, const Matrix4x4f& worldToCamera,
                                  float shadowDistance) {
    if (const ActiveLight* main = block.mainLight;
        main != nullptr && main->light != nullptr && main->light->GetShadowType() != kLightShadowsNone) {
        // One main light per list gets a map, and the first one met in list order wins. An object
        // whose main light is another one neither changes the choice nor grows the bounds, and the
        // draw loop later gives it no main shadow.
        if (state.mainShadowLight == nullptr) state.mainShadowLight = main;
        if (main == state.mainShadowLight) ForwardGrowBounds(state.mainReceiverBounds, box);
    }
    // Subshaders whose additive passes take no shadows stop here, so their pixel lights cause no
    // map to be rendered on their behalf.
    if (!subShader.forwardAddShadows) return;
    const ActiveLight* const* pixelLights = block.GetPixelLights();
    for (int p = 0; p < block.pixelLightCount; ++p) {
        const ActiveLight* light = pixelLights[p];
        if (light->light == nullptr || light->light->GetShadowType() == kLightShadowsNone) continue;
        bool found = false;
        for (ShadowedLight& shadowed : state.shadowedLights)
            if (shadowed.light == light) {
                // A light that already has a record just gets larger receiver bounds, so several
                // receivers share one map.
                ForwardGrowBounds(shadowed.receiverBounds, box);
                found = true;
                break;
            }
        if (found) continue;
        if (light->type != kLightDirectional) {
            // View space looks down negative z, so -z is the light's distance ahead of the camera.
            // A light 60 ahead with range 10 reaches back to 50 and is skipped at a shadow
            // distance of 40; with range 25 it reaches 35 and is kept. Directional lights have no
            // such position and skip the test.
            const float z = worldToCamera.MultiplyPoint3(light->light->GetWorldPosition()).z;
            if (-z - light->light->GetRange() > shadowDistance) continue;
        }
        ShadowedLight shadowed;
        shadowed.light = light;
        ForwardGrowBounds(shadowed.receiverBounds, box);
        state.shadowedLights.push_back(shadowed);
    }
}

void ForwardSetupLightmaps(int lightmapIndex, const Vector4f& tilingOffset) {
    if (const LightmapSettings* settings = GetLightmapSettingsPtr())
        SetupLightmaps(*settings, lightmapIndex, tilingOffset, false);
}

// The forward object loop: shadow maps of the main light and the shadowed pixel lights first, then
// every pass entry in order with its lights, lightmaps and shadow receiver parameters.
void ForwardRenderObjects(ForwardRenderState& state, bool fromDeferred, bool sRGBWrite, bool clearFirst) {
    RenderLoop& loop = *state.loop;
    GfxDevice& device = GetGfxDevice();
    SetNoShadowsKeywords();
    int previousScissor[4] = {0, 0, 0, 0};
    // The additive pass sets a scissor rectangle per local light, so the caller's state is saved
    // here, to be put back after each such light and at the end.
    const bool scissorWasEnabled = device.IsScissorEnabled();
    if (scissorWasEnabled) device.GetScissorRect(previousScissor);

    const bool soft = AreSoftShadowsEnabled();
    // Without a screen-space collector no screen-space shadow texture exists: receivers of directional
    // lights sample the map itself, so they get the map keywords instead of the screen keyword.
    const bool collector = GetShadowDeviceCaps().screenSpaceCollector;
    ShadowedLight mainShadow;
    bool attempted = false;
    ShadowCullData shadowData;
    if (state.shadows && state.shadowCullData != nullptr) {
        shadowData = *state.shadowCullData;
        const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
        const bool dual = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kLightmapsDual;
        if (state.mainShadowLight != nullptr) {
            mainShadow.light = state.mainShadowLight;
            mainShadow.receiverBounds = state.mainReceiverBounds;
            // The margin gives flat receivers some thickness: a floor lying at y 0 gets bounds
            // from -0.01 to 0.01. It is applied once, after collection has finished growing the
            // bounds.
            ForwardGrowBy(mainShadow.receiverBounds, 0.01f);
            ScreenShadowReceivers receivers;
            receivers.loop = &loop;
            receivers.list = state.list;
            // Just the main light passes on the dual lightmap setting and the receivers; the extra
            // pixel lights below go without both.
            RenderForwardLightShadowMap(mainShadow, shadowData, soft, dual, &receivers);
            attempted = true;
        }
        for (ShadowedLight& shadowed : state.shadowedLights) {
            ForwardGrowBy(shadowed.receiverBounds, 0.01f);
            RenderForwardLightShadowMap(shadowed, shadowData, soft, false);
            attempted = true;
        }
        // The reset depends on a map having been tried, not on a texture having come back, since
        // an attempt may have changed device state without producing a map.
        if (attempted) {
            SetNoShadowsKeywords();
            // The maps changed target, viewport and matrices: the camera's come back.
            if (loop.camera != nullptr) loop.camera->SetupRender(kRenderFlagSetTargetAndViewport);
        }
    }
    const bool anyShadows = mainShadow.texture != nullptr || ForwardAnyShadowMap(state.shadowedLights);

    device.SetSRGBWrite(sRGBWrite);
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    // Clearing has to wait until the camera's target is active again, so that it hits that target
    // and not a shadow map.
    if (clearFirst && loop.camera != nullptr) loop.camera->Clear();

    RenderSettings* renderSettings = GetRenderSettingsPtr();
    RenderQueueCallbackRunner callbacks(loop, loop.cullResults);
    const RenderObjectEntry* entries = state.list->data();
    // Two slots are used in turn: one holds the state of the live pass set-up, the other is filled
    // for the current entry. They swap only on a change, so later entries are compared with the
    // one that opened the batch and small differences cannot add up. Fades 0.50, 0.54 and 0.58
    // split at the third, 0.08 from the first.
    ForwardDrawState states[2];
    int current = 0;
    bool hasPrevious = false;
    const ChannelAssigns* channels = nullptr;
    const Matrix4x4f identity;
    const float viewport[4] = {float(loop.renderRect.x), float(loop.renderRect.y), float(loop.renderRect.width),
                               float(loop.renderRect.height)};

    for (const PassEntry key : state.passes) {
        // The key carries the entry's list index, which addresses the list and the objects array
        // alike, whatever order the sort produced.
        const uint32_t index = PassEntryIndex(key);
        const RenderObjectEntry& entry = entries[index];
        const ObjectDrawData& data = state.objects[index];
        callbacks.BeforeEntry(entry.queue, state.batch);
        BaseRenderer* renderer = entry.node->renderer;
        const TransformInfo& info = entry.node->transformInfo;
        // Undoes the packing done in RenderForwardList: flags 0x402 give light mode 4 here, with
        // pass index 2 in the low byte.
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
        // The anyShadows test comes first for a reason: shadowData is filled only when the shadow
        // block above ran, and without that block no texture exists, so the range test is not
        // reached with an unfilled copy.
        const bool receives = anyShadows && renderer->GetReceiveShadows() && state.shadowCullData != nullptr &&
                              IsObjectWithinShadowRange(shadowData, entry.node->transformInfo.worldAABB);
        next.receiveShadows = receives ? 1 : 0;
        next.lightmapIndex = entry.lightmapIndex;
        // Static batch members report a neutral scale and offset, so differing lightmap regions do
        // not break their batch.
        const Vector4f st = staticBatch ? Vector4f(1, 1, 0, 0) : renderer->GetLightmapTilingOffset();
        next.lightmapST[0] = st.x;
        next.lightmapST[1] = st.y;
        next.lightmapST[2] = st.z;
        next.lightmapST[3] = st.w;
        next.propertyBlockHash = renderer->GetPropertyBlockHash();

        // An additive entry counts as changed even after an equal one, because it draws at once,
        // light by light, and pending draws must go out before it touches the light state.
        bool changed =
            lightMode == Tintora::kLightModeForwardAdd || !hasPrevious || !SameForwardDrawState(states[current], next);
        if (changed) {
            state.batch.Flush();
            current ^= 1;
            hasPrevious = true;
        } else if (!staticBatch && (fromDeferred || multiPass || (mainShadow.texture != nullptr && receives))) {
            // The state is equal, so the pass set-up stays, but pending draws go out first and
            // this object is not merged with them. Static batch members are exempt and may still
            // merge.
            state.batch.Flush();
        }

        if (renderSettings != nullptr) renderSettings->SetupAmbient();
        SetObjectLODFadeAndScale(device, data.lodFade, data.invScale);

        switch (lightMode) {
            case Tintora::kLightModeForwardAdd: {
                const ActiveLight* const* pixelLights = block.GetPixelLights();
                for (int i = 0; i < block.pixelLightCount; ++i) {
                    const ActiveLight& active = *pixelLights[i];
                    // Only the last pixel light is faded: with three lights, indices 0 and 1 use
                    // 1.0 and index 2 uses lastPixelLightFade.
                    const float fade = i == block.pixelLightCount - 1 ? block.lastPixelLightFade : 1.0f;
                    SetupForwardAddLight(active.light, fade);
                    const bool directional = active.type == kLightDirectional;
                    // A local light is limited to its rectangle on screen; a directional light
                    // covers the view and leaves the scissor alone.
                    if (!directional) SetLightScissorRect(active.screenRect, viewport, false, device);
                    const ShadowedLight* shadowed = receives && active.light->GetShadowType() != kLightShadowsNone
                                                        ? ForwardFindShadowed(state.shadowedLights, &active)
                                                        : nullptr;
                    if (shadowed != nullptr && loop.camera != nullptr) {
                        SetupShadowReceiverParams(*loop.camera, *active.light, shadowed->texture,
                                                  shadowed->shadowMatrix, false);
                        SetShadowsKeywords(active.type, active.light->GetShadowType(), directional && collector, soft);
                    }
                    // Light values and shadow keywords are set before the pass, so that its set-up
                    // picks them up. A null result skips this light's draw, but the keyword and
                    // scissor clean-up below still runs.
                    if (const ChannelAssigns* addChannels =
                            entry.material->SetPassWithShader(passIndex, entry.shader, data.subShaderIndex)) {
                        SetDeviceWorldMatrixAndType(info.worldMatrix, info.transformType);
                        renderer->Render(entry.subsetIndex, *addChannels);
                    }
                    // Keywords are dropped after each shadowed light; otherwise the next light
                    // without a map would be drawn with the shadow variant.
                    if (shadowed != nullptr) SetNoShadowsKeywords();
                    if (!directional) RestoreScissorRect(scissorWasEnabled, previousScissor, device);
                }
                // The device now holds the additive pass, so earlier channels must not be reused.
                // The next entry either is additive too or differs in light mode, and both cases
                // count as a change that fetches new ones.
                channels = nullptr;
                continue;
            }
            case Tintora::kLightModeVertex:
            case Tintora::kLightModeVertexLM:
            case Tintora::kLightModeVertexLMRGBM:
                // Object matrices travel with the batch through Add, so the device's own matrix
                // starts as identity.
                device.SetWorldMatrix(identity.GetPtr());
                ForwardSetupLightmaps(entry.lightmapIndex, st);
                SetupVertexLights(block.vertexLightCount, block.GetVertexLights());
                break;
            case Tintora::kLightModeForwardBase:
                device.SetWorldMatrix(identity.GetPtr());
                SetupForwardBaseLights(block);
                ForwardSetupLightmaps(entry.lightmapIndex, st);
                // A map exists for one main light only, so an object lit by a different one must
                // not sample it.
                if (receives && mainShadow.texture != nullptr && block.mainLight == mainShadow.light &&
                    loop.camera != nullptr) {
                    const Morva::Light& light = *mainShadow.light->light;
                    SetupShadowReceiverParams(*loop.camera, light, mainShadow.texture, mainShadow.shadowMatrix, false);
                    SetShadowsKeywords(light.GetType(), light.GetShadowType(), collector, soft);
                }
                break;
            default:
                ForwardClearBuiltinLights(device);
                ForwardSetupLightmaps(entry.lightmapIndex, st);
                break;
        }
        // An unchanged entry reuses the channels of the set-up that opened its state. If that
        // set-up returned null, later entries of the same state are skipped along with it.
        if (changed) channels = entry.material->SetPassWithShader(passIndex, entry.shader, data.subShaderIndex);
        if (channels != nullptr)
            state.batch.Add(renderer, entry.subsetIndex, channels, info.worldMatrix, info.transformType);
        if (lightMode == Tintora::kLightModeForwardBase) {
            // The receiver's keywords hold for its own pass set-up only.
            SetNoShadowsKeywords();
        }
    }
    // The last batch must go out before the maps are released, because its draws may still sample
    // them.
    state.batch.Flush();
    SetNoShadowsKeywords();
    if (mainShadow.texture != nullptr) GetRenderBufferManager().ReleaseTempBuffer(mainShadow.texture);
    for (ShadowedLight& shadowed : state.shadowedLights)
        if (shadowed.texture != nullptr) GetRenderBufferManager().ReleaseTempBuffer(shadowed.texture);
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
    // No device here collects shadows in screen space, so no screen-space texture is ever handed in.
    (void)screenShadowTexture;
    if (!IsGfxDevice()) return;
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    const int pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    const float shadowDistance = quality != nullptr ? quality->GetCurrent().shadowDistance : 0.0f;
    const bool qualityShadows = quality != nullptr && quality->GetCurrent().shadows != 0 && shadowDistance > 0.0f;
    const int options = GetRenderPathOptions();
    // No device of this engine reports RGBM lightmaps: the VertexLM passes are the ones used.
    const bool rgbmLightmaps = false;
    const LightmapSettings* lightmapSettings = GetLightmapSettingsPtr();
    const bool dual = lightmapSettings != nullptr && lightmapSettings->GetLightmapsMode() == kLightmapsDual;
    // Stands in when the caller passes no lights, so the set-up below can take a reference in
    // either case.
    static const ActiveLights s_NoLights;
    const ActiveLights& activeLights = lights != nullptr ? *lights : s_NoLights;
    const ColorRGBAf ambient = ForwardAmbient(linear);

    ForwardRenderState state;
    state.loop = &loop;
    state.list = &list;
    const size_t count = list.size();
    state.objects.reserve(count);
    // The reserved size is a starting estimate; the vector can still grow beyond it.
    state.lightBuffer.reserve(count * 160);
    state.passes.reserve(count);
    CullResults* results = loop.cullResults;
    state.shadowCullData = GetCullShadowCullData(results);
    // Shadows need an opaque list, a quality level with shadows and a positive distance, shadow
    // culling data and device support. When this is true, shadowCullData is non-null, which the
    // range test in the loop relies on.
    state.shadows = opaque && qualityShadows && state.shadowCullData != nullptr && DeviceSupportsShadows();

    for (size_t i = 0; i < count; ++i) {
        RenderObjectEntry& entry = list[i];
        BaseRenderer* renderer = entry.node->renderer;
        const bool lightmapped = renderer->IsLightmapped();
        ObjectDrawData* data = state.objects.emplace_back();
        // If no slot can be had, preparation ends and the entries from here on get no passes, so
        // no key can point past the objects array.
        if (data == nullptr) break;
        *data = ObjectDrawData{1.0f, 0.0f, 0, -1};
        const Tintora::IntShader* parsed = entry.shader != nullptr ? entry.shader->GetShaderLabShader() : nullptr;
        if (parsed == nullptr) continue;
        int subShader;
        bool vertexLitSubShader = false;
        bool noPixelLightPasses = false;
        // An explicit subshader on the entry wins, then slot 2 of the family table. If both are
        // -1, the vertex-lit choice follows: with a table of {0, 1, -1}, a lightmapped object gets
        // subshader 1 and another object gets 0.
        if (entry.subShaderIndex != -1 || parsed->familySubShader[2] != -1) {
            subShader = entry.subShaderIndex != -1 ? entry.subShaderIndex : parsed->familySubShader[2];
            if (subShader < 0 || size_t(subShader) >= parsed->subShaders.size()) continue;
            // A subshader without an additive pass could not draw extra pixel lights, so the light
            // set-up is told in advance.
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
        // This reference holds for the current iteration only: the next object's set-up may grow
        // the buffer and move the block. What has to last is the offset.
        const ForwardLightsBlock& block = GetForwardLightsBlock(state.lightBuffer, size_t(data->lightBlockOffset));
        const AABB& worldBox = entry.node->transformInfo.worldAABB;
        if (state.shadows && IsObjectWithinShadowRange(*state.shadowCullData, worldBox)) {
            state.receivers.push_back(int(i));
            if (renderer->GetReceiveShadows())
                ForwardCollectShadowedLights(state, block, *parsed->subShaders[size_t(subShader)], worldBox,
                                             loop.worldToCamera, shadowDistance);
        }
        data->invScale = entry.node->transformInfo.invScale;
        data->lodFade = GetRenderNodeLODFade(*entry.node);

        const bool hasPixelLights = block.pixelLightCount > 0;
        const Tintora::SubShader& sub = *parsed->subShaders[size_t(subShader)];
        // Counting stops at 2, since all that matters is none, one or several. A value of 2
        // therefore means two or more, and the second loop still queues each usable pass.
        int usable = 0;
        for (const Tintora::Pass* pass : sub.passes) {
            // The word packs the light mode in its upper 16 bits and the required options in the
            // lower 16: 0x00030001 means mode 3 with requirement bit 0.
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
            // Pass index in the low byte, light mode in the next: pass 2 with mode 4 gives 0x402.
            // Both must stay below 256, or they would spill into the neighbouring bits.
            uint32_t flags = uint32_t(j) | (uint32_t(mode) << 8);
            // Marks the first usable pass, which need not be pass 0 of the subshader.
            if (first) flags |= kForwardPassFirst;
            if (usable == 2) flags |= kForwardPassMulti;
            first = false;
            state.passes.push_back(MakePassEntry(uint32_t(i), flags));
        }
    }

    // Sorting has to follow the whole walk, and the list itself must keep its order, since the
    // keys refer to it by index.
    SortPassEntries(state.passes.data(), state.passes.size(), list.data(),
                    opaque ? kSortForwardOpaque : kSortForwardTransparent);
    const bool sRGBWrite = linear && RenderLoopTargetTakesSRGBWrite(loop);
    ForwardRenderObjects(state, fromDeferred, sRGBWrite, clearFirst);
}
