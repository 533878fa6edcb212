// Screen-space shadows, for devices that report the collector: the receivers of a directional light
// draw their shadow-collector passes into a screen-sized texture (cascades resolved per pixel), which
// soft shadows then blur with a rotated Poisson disc; the forward base pass samples that texture.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {

// The blur kernel: a Poisson disc of eight taps.
const float kScreenShadowBlurKernel[8][2] = {
    {-0.957152f, -0.387798f},  {-0.799006f, 0.953368f}, {0.940856f, 0.726248f}, {0.59923f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f},  {0.9541f, -0.130284f},  {-0.455428f, 0.317178f}};

// Once looked is true, a null material means its shader was not found or no material could be
// made, so BlurScreenShadows tests the pointers before it uses them.
struct ScreenShadowBlurMaterials {
    Morva::Material* plain = nullptr;
    Morva::Material* rotated = nullptr;
    bool looked = false;
};

// Created on first use and kept for the program's life.
ScreenShadowBlurMaterials& ScreenShadowBlur() {
    static ScreenShadowBlurMaterials materials;
    // Looked up once the shader table exists; kept from then on.
    if (!materials.looked) {
        // While there is no script mapper, looked stays false and the next call tries again. After
        // a mapper has been found, even a failed shader lookup is final.
        if (ScriptMapper* mapper = GetScriptMapperPtr()) {
            materials.looked = true;
            constexpr int kHideAndDontSave = 13;
            if (Morva::Shader* shader = mapper->FindShader("Hidden/Shadow-ScreenBlur"))
                materials.plain = Morva::Material::CreateMaterialWithShader(shader, kHideAndDontSave);
            if (Morva::Shader* shader = mapper->FindShader("Hidden/Shadow-ScreenBlurRotated"))
                materials.rotated = Morva::Material::CreateMaterialWithShader(shader, kHideAndDontSave);
        }
    }
    return materials;
}

// The collector target and the blur target both get their size here, so they match in pixels and
// differ only in depth format. An empty viewport still asks for a 1x1 buffer. The caller has to
// check for null and owns the buffer until it releases it or passes it on.
Morva::RenderTexture* ScreenShadowTemporary(const Morva::Camera& camera, int depthFormat) {
    const Rectf pixels = camera.GetScreenViewportRect(true);
    return GetRenderBufferManager().GetTempBuffer(std::max(int(pixels.width), 1), std::max(int(pixels.height), 1),
                                                  depthFormat, kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
}

}  // namespace

// Turns the kernel into texture-coordinate offsets, one per tap. With softness 1, rotated, and a
// 1280x960 window, softness becomes 0.8 and the factor 2, so s is 1.6 and the first tap lies about
// 1.53 texels to the left.
void CalculateShadowBlurOffsets(float softness, bool rotated, float windowWidth, float windowHeight, float texelWidth,
                                float texelHeight, float outOffsets[8][4]) {
    if (rotated) softness *= 0.8f;
    // The factor is the window's area relative to 640x480, held between 1 and 2: 800x600 gives
    // 1.5625, while 1280x960 would give 4 and is cut to 2. Smaller windows do not shrink the blur.
    const float factor = std::clamp((windowWidth / 640.0f) * (windowHeight / 480.0f), 1.0f, 2.0f);
    const float s = softness * factor;
    for (int i = 0; i < 8; ++i) {
        outOffsets[i][0] = s * texelWidth * kScreenShadowBlurKernel[i][0];
        outOffsets[i][1] = s * texelHeight * kScreenShadowBlurKernel[i][1];
        outOffsets[i][2] = 0.0f;
        outOffsets[i][3] = 0.0f;
    }
}

// Takes over the texture it is given. On success the input is released and a new buffer is
// returned; on the early exits the input itself comes back unreleased. Either way the caller must
// carry on with the returned pointer only.
Morva::RenderTexture* BlurScreenShadows(Morva::RenderTexture* texture, const Morva::Camera& camera, float farClip,
                                        float softness, float softnessFade) {
    if (texture == nullptr || !IsGfxDevice()) return texture;
    GfxDevice& device = GetGfxDevice();
    // With farClip 100 and softnessFade 1 the two values are 0.002 and 0.04. Both shrink as the
    // far plane moves out.
    if (Tintora::PropertySheet* sheet = Tintora::GetGlobalProperties())
        sheet->SetVectorComponents(FastPropertyName("morva_ShadowBlurParams").index, 0.2f / farClip,
                                   (4.0f / farClip) * softnessFade, 0.0f, 0.0f);
    // Nearest filtering makes a tap read one stored texel instead of a mix of neighbours.
    texture->SetFilterMode(kTexFilterNearest);
    texture->ApplySettings();
    Morva::RenderTexture* blurred = ScreenShadowTemporary(camera, kDepthFormatNone);
    // Without a second buffer the unblurred shadows are still usable, so they are returned as they
    // are.
    if (blurred == nullptr) return texture;
    Morva::RenderTexture::SetActive(blurred, 0, -1, 0);
    // In wireframe the full-screen quad would leave only its outline in the target, so the mode is
    // switched off for the blur and put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);

    ScreenShadowBlurMaterials& materials = ScreenShadowBlur();
    // The rotated material wins only if its shader exists and is supported here. The flag also
    // goes into the offset calculation, so the kernel scale matches the shader that draws.
    const bool rotated = materials.rotated != nullptr && materials.rotated->GetShader() != nullptr &&
                         materials.rotated->GetShader()->IsSupported();
    Morva::Material* material = rotated ? materials.rotated : materials.plain;
    const RenderManager* manager = GetRenderManagerPtr();
    // The fallback window gives a blur factor of exactly 1.
    const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 640, 480);
    float offsets[8][4];
    CalculateShadowBlurOffsets(softness, rotated, window.width, window.height, texture->GetTexelSizeX(),
                               texture->GetTexelSizeY(), offsets);

    // These copies must be taken before LoadFullScreenOrtho replaces the device matrices, since
    // they are what gets restored after the quad.
    const Matrix4x4f world(device.GetWorldMatrix()), view(device.GetViewMatrix()),
        projection(device.GetProjectionMatrix());
    const float clearColor[4] = {1, 0, 1, 0};
    // Only colour is cleared, because this target was requested without a depth buffer.
    device.Clear(kClearColorBit, clearColor, 1.0f, 0);
    LoadFullScreenOrtho(false, device, -1.0f, 100.0f);
    // Without either blur shader nothing is drawn through the empty slot (the texture still comes back).
    if (material != nullptr) {
        static const char* const kOffsetNames[8] = {"_BlurOffsets0", "_BlurOffsets1", "_BlurOffsets2", "_BlurOffsets3",
                                                    "_BlurOffsets4", "_BlurOffsets5", "_BlurOffsets6", "_BlurOffsets7"};
        for (int i = 0; i < 8; ++i)
            material->SetColor(FastPropertyName(kOffsetNames[i]).index,
                               ColorRGBAf(offsets[i][0], offsets[i][1], offsets[i][2], offsets[i][3]));
        material->SetTexture(FastPropertyName("_MainTex").index, texture);
        // A null result means the pass could not be set up, and the quad is skipped. Offsets and
        // source texture are assigned before this call so that the pass starts with them in place.
        if (material->SetPass(0) != nullptr) {
            device.ImmediateBegin(2);  // quads
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // The same unit-square numbers serve as texture coordinate and position, so the source
            // covers the quad exactly once. The coordinate is issued before its vertex, as
            // immediate mode attaches the current one.
            for (const auto& c : corners) {
                device.ImmediateTexCoordAll(c[0], c[1], 0.0f);
                device.ImmediateVertex(c[0], c[1], 0.0f);
            }
            device.ImmediateEnd();
        }
    }
    // The source can go back to the pool only now, after the quad that samples it has been issued.
    GetRenderBufferManager().ReleaseTempBuffer(texture);
    device.SetProjectionMatrix(projection.GetPtr());
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
    device.SetWireframe(wireframe);
    return blurred;
}

// Releases shadowMap on every path, including the failing ones, so the caller must not use it
// afterwards. The returned texture belongs to the caller; null means no screen shadows were
// collected. The work runs in order: gather and sort receivers, set up target and light
// parameters, draw in batches, then blur if wanted.
Morva::RenderTexture* CollectScreenShadows(const ScreenShadowReceivers& receivers, Morva::RenderTexture* shadowMap,
                                           const Morva::Light& light, const Matrix4x4f matrices[4],
                                           const float splitDistances[5], const float splitSpheres[4][4],
                                           bool softEnabled, bool dualLightmaps, bool keepDepth) {
    (void)keepDepth;  // the camera's depth is never reused here: the collector draws into its own
    if (receivers.loop == nullptr || receivers.loop->camera == nullptr || receivers.list == nullptr || !IsGfxDevice()) {
        if (shadowMap != nullptr) GetRenderBufferManager().ReleaseTempBuffer(shadowMap);
        return nullptr;
    }
    Morva::Camera& camera = *receivers.loop->camera;
    GfxDevice& device = GetGfxDevice();

    // Receivers with a collector pass, sorted by pass, batching key, transform type and depth.
    struct CollectorItem {
        // From the top: 32 bits of material instance ID, 16 of mesh sort ID, 2 of transform type
        // and 14 of depth. Material 5, mesh 3, type 1 and depth 8191 give 0x500035FFF.
        uint64_t key;
        int object;
        int subShader;
    };
    std::vector<CollectorItem> items;
    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    const RenderObjectList& list = *receivers.list;
    for (size_t i = 0; i < list.size(); ++i) {
        const RenderObjectEntry& entry = list[i];
        if (entry.shader == nullptr || entry.material == nullptr || entry.node == nullptr) continue;
        BaseRenderer* renderer = entry.node->renderer;
        if (renderer == nullptr) continue;
        // An index of -1 in the entry stands for the shader's currently active subshader.
        const int subShader =
            entry.subShaderIndex != -1 ? entry.subShaderIndex : entry.shader->GetActiveSubShaderIndex();
        if (subShader < 0 || entry.shader->GetShadowCollectorPassToUse(subShader) == nullptr) continue;
        // The bounds, transform type and world matrix read from the node rely on this refresh; the
        // draw loop below does not repeat it.
        renderer->RefreshTransformInfoIfDirty();
        const Vector3f& c = entry.node->transformInfo.worldAABB.m_Center;
        // Only clip z and w of the bounds centre are needed, so just rows 2 and 3 of the matrix
        // are applied.
        const float z = worldToClip.Get(2, 0) * c.x + worldToClip.Get(2, 1) * c.y + worldToClip.Get(2, 2) * c.z +
                        worldToClip.Get(2, 3);
        const float w = worldToClip.Get(3, 0) * c.x + worldToClip.Get(3, 1) * c.y + worldToClip.Get(3, 2) * c.z +
                        worldToClip.Get(3, 3);
        const float depth = std::max(w != 0.0f ? z / w : 0.0f, 0.0f);
        // Depth 0.5 becomes 8191. Anything beyond 1 is pinned to 16383, and negative depths were
        // already raised to 0, so the value cannot spill into the transform type bits.
        const uint64_t depth14 = depth > 1.0f ? 16383u : uint64_t(int(depth * 16383.0f) & 16383);
        const uint64_t passKey = uint64_t(uint32_t(entry.material->GetInstanceID()));
        const uint64_t batchKey = uint64_t(renderer->GetMeshSortID() & 0xFFFFu);
        const uint64_t transformType = uint64_t(entry.node->transformInfo.transformType & 3);
        items.push_back({(passKey << 32) | (batchKey << 16) | (transformType << 14) | depth14, int(i), subShader});
    }
    // Within one batching state the smaller depths come first. Items with equal keys may end up in
    // either order, since std::sort is not stable.
    std::sort(items.begin(), items.end(), [](const CollectorItem& a, const CollectorItem& b) { return a.key < b.key; });

    Morva::RenderTexture* texture = ScreenShadowTemporary(camera, kDepthFormat24);
    if (texture == nullptr) {
        if (shadowMap != nullptr) GetRenderBufferManager().ReleaseTempBuffer(shadowMap);
        return nullptr;
    }
    Morva::RenderTexture::SetActive(texture, 0, -1, 0);
    const float clearColor[4] = {1, 1, 1, 0};
    // Pixels that no receiver covers keep this clear colour.
    device.Clear(kClearColorBit | kClearDepthBit | kClearStencilBit, clearColor, 1.0f, 0);
    camera.SetupRender(0);
    SetupShadowReceiverParams(camera, light, shadowMap, matrices[0], dualLightmaps);
    SetCascadeReceiverParams(matrices, splitDistances, splitSpheres);
    light.SetupForPass(1.0f);
    device.SetViewMatrix(camera.GetWorldToCameraMatrix().GetPtr());
    device.SetInverseScale(1.0f);

    BatchRenderer batch;
    const ChannelAssigns* channels = nullptr;
    // State keys have their low 14 bits cleared, so none can equal all ones and the first item is
    // certain to set its pass.
    uint64_t previousKey = ~uint64_t(0);
    uint32_t previousHash = 0;
    for (const CollectorItem& item : items) {
        const RenderObjectEntry& entry = list[size_t(item.object)];
        BaseRenderer* renderer = entry.node->renderer;
        if (MaterialPropertyBlock* block = renderer->GetCustomProperties()) device.SetMaterialProperties(*block);
        // Dropping the depth bits lets objects that differ only in depth share a batch.
        const uint64_t stateKey = item.key & ~uint64_t(0x3FFF);
        // Queued objects belong to the old pass, so they are flushed before the new one is set. A
        // different property block hash also splits the batch, even when the key is unchanged.
        if (stateKey != previousKey || renderer->GetPropertyBlockHash() != previousHash) {
            batch.Flush();
            channels = entry.material->SetShadowCollectorPassWithShader(entry.shader, item.subShader);
        }
        previousKey = stateKey;
        previousHash = renderer->GetPropertyBlockHash();
        // Null channels mean the pass could not be set; the objects that share this state are then
        // left out until the state changes.
        if (channels != nullptr)
            batch.Add(renderer, entry.subsetIndex, channels, entry.node->transformInfo.worldMatrix,
                      entry.node->transformInfo.transformType);
    }
    batch.Flush();
    // The collector draws sample the shadow map, so it is released only after the last flush. The
    // blur works on the collected texture alone.
    if (shadowMap != nullptr) GetRenderBufferManager().ReleaseTempBuffer(shadowMap);
    const ShadowSettings& settings = light.GetShadowSettings();
    // Hard shadows, or soft ones switched off by the caller, skip the blur and return the
    // collected texture directly.
    if (settings.m_Type == kLightShadowsSoft && softEnabled)
        return BlurScreenShadows(texture, camera, camera.GetFar(), settings.m_Softness, settings.m_SoftnessFade);
    return texture;
}
