// Shadow maps: the size and memory budget of one light's map, the temporary depth render texture, the
// cascade layout of a directional light with texel snapping, the spot and point light views, the
// sorted caster draws, the receivers' parameters and the global shadow keywords.

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {

// Gives null when no quality settings exist, so callers carry their own fallback: projection mode
// 0, a single cascade and no soft shadows.
const QualitySetting* ShadowMapQuality() {
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? &quality->GetCurrent() : nullptr;
}

// Built-in slots by name, resolved once per name: receivers are set up per object, and the name
// tables are searched by string.
struct ShadowBuiltinSlot {
    const char* name;
    int index;
};
// The cache compares name pointers, not text, so callers should pass string literals that live as
// long as the program. The same text at another address just takes a second entry with the same
// index. Vectors and matrices have separate tables because their indices come from separate
// lookups.
int ShadowBuiltinIndex(const char* name, bool matrix) {
    static ShadowBuiltinSlot slots[2][32];
    static int counts[2] = {0, 0};
    ShadowBuiltinSlot* table = slots[matrix ? 1 : 0];
    int& count = counts[matrix ? 1 : 0];
    for (int i = 0; i < count; ++i)
        if (table[i].name == name) return table[i].index;
    // A failed lookup is cached as -1 too, so an unknown name costs one search and the setters
    // then skip it.
    int index = -1;
    if (!(matrix ? BuiltinShaderParams::FindMatrix(name, &index) : BuiltinShaderParams::FindVector(name, &index)))
        index = -1;
    // Once a table holds 32 names, further ones still resolve correctly but are searched again on
    // each call.
    if (count < 32) table[count++] = {name, index};
    return index;
}

void ShadowSetBuiltinVector(const char* name, float x, float y, float z, float w) {
    const int index = ShadowBuiltinIndex(name, false);
    if (index >= 0 && IsGfxDevice()) GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, x, y, z, w);
}

void ShadowSetBuiltinMatrix(const char* name, const Matrix4x4f& matrix) {
    const int index = ShadowBuiltinIndex(name, true);
    if (index >= 0 && IsGfxDevice()) GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(index) = matrix;
}

void ShadowSetGlobalVector(const char* name, float x, float y, float z, float w) {
    if (Tintora::PropertySheet* sheet = Tintora::GetGlobalProperties())
        sheet->SetVectorComponents(FastPropertyName(name).index, x, y, z, w);
}

// Smallest power of two not below n. Subtracting one first keeps exact powers unchanged: 1024
// gives 1023, the shifts fill the lower bits, and adding one gives 1024 again, while 1000 also
// ends at 1024. Zero and negative input give 1.
int ShadowNextPowerOfTwo(int n) {
    uint32_t v = uint32_t(std::max(n, 1)) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return int(v + 1u);
}

// Texture bias: clip space [-1, 1] to texture space [0, 1] in x, y and z.
Matrix4x4f ShadowTextureBias() {
    Matrix4x4f bias;
    bias.SetIdentity();
    // Scale and offset of one half on each axis: -1 maps to 0, 0 to 0.5 and 1 to 1. It has to be
    // the leftmost factor of a shadow matrix, after the projection.
    for (int i = 0; i < 3; ++i) {
        bias.Get(i, i) = 0.5f;
        bias.Get(i, 3) = 0.5f;
    }
    return bias;
}

// Saves and restores the device state the map render changes.
class ShadowDeviceStateScope {
  public:
    explicit ShadowDeviceStateScope(GfxDevice& device) : m_Device(device) {
        m_Wireframe = device.GetWireframe();
        device.SetWireframe(false);
        // The matrices are copied by value, since the map render overwrites the device's own ones
        // before the destructor reads these back.
        m_World = Matrix4x4f(device.GetWorldMatrix());
        m_View = Matrix4x4f(device.GetViewMatrix());
        m_Projection = Matrix4x4f(device.GetProjectionMatrix());
    }
    // Runs on leaving RenderShadowMap, after the last caster is drawn. The render target and the
    // viewport are not part of the saved state, so the caller has to set its own again.
    ~ShadowDeviceStateScope() {
        m_Device.SetWireframe(m_Wireframe);
        m_Device.SetProjectionMatrix(m_Projection.GetPtr());
        m_Device.SetViewMatrix(m_View.GetPtr());
        m_Device.SetWorldMatrix(m_World.GetPtr());
    }
    ShadowDeviceStateScope(const ShadowDeviceStateScope&) = delete;
    ShadowDeviceStateScope& operator=(const ShadowDeviceStateScope&) = delete;

  private:
    GfxDevice& m_Device;
    bool m_Wireframe = false;
    Matrix4x4f m_World, m_View, m_Projection;
};

// Size callback for FitShadowMapToMemory. The user pointer must refer to two ints, the colour
// format and then the texture dimension, in the order RenderShadowMap fills them. The depth format
// must match the one used for the real allocation, or the budget check measures a different
// texture. The division rounds down to whole kilobytes.
int ShadowEstimateKB(int width, int height, void* user) {
    const int* formatAndDimension = static_cast<const int*>(user);
    return GetRenderTextureMemorySize(width, height, 1, formatAndDimension[0], kDepthFormat16, formatAndDimension[1],
                                      false) /
           1024;
}

}  // namespace

ShadowDeviceCaps GetShadowDeviceCaps() {
    ShadowDeviceCaps caps;
    caps.nativeShadowMaps = GetGraphicsCaps().hasNativeShadowMap;
    // OpenGL ES 2 has no soft shadows.
    caps.screenSpaceCollector = GetGraphicsCaps().hasScreenSpaceShadowCollector;
    caps.softShadowsForbidden = IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererGLES20;
    return caps;
}

// --- Keywords ---------------------------------------------------------------------------------------

namespace {
struct ShadowKeywordIndices {
    int off, depth, screen, cube, soft, splitSpheres, native;
};
const ShadowKeywordIndices& ShadowKeywords() {
    // Created on the first call and reused afterwards. The initialisers are positional, so their
    // order must follow the fields of ShadowKeywordIndices.
    static const ShadowKeywordIndices indices = {
        ShaderKeyword::Create("SHADOWS_OFF"),    ShaderKeyword::Create("SHADOWS_DEPTH"),
        ShaderKeyword::Create("SHADOWS_SCREEN"), ShaderKeyword::Create("SHADOWS_CUBE"),
        ShaderKeyword::Create("SHADOWS_SOFT"),   ShaderKeyword::Create("SHADOWS_SPLIT_SPHERES"),
        ShaderKeyword::Create("SHADOWS_NATIVE")};
    return indices;
}
}  // namespace

// SHADOWS_OFF excludes the other shadow keywords, so they are cleared together here. A new shadow
// keyword has to join this list, or it would stay on after the shadowed light is done.
void SetNoShadowsKeywords() {
    const ShadowKeywordIndices& k = ShadowKeywords();
    ShaderKeywordSet& set = GetGlobalKeywords();
    EnableKeyword(set, k.off);
    for (int index : {k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native}) DisableKeyword(set, index);
}

void SetShadowsKeywordsFor(int lightType, int shadowType, bool screen, bool softEnabled, int shadowProjection,
                           const ShadowDeviceCaps& caps) {
    const ShadowKeywordIndices& k = ShadowKeywords();
    ShaderKeywordSet& set = GetGlobalKeywords();
    DisableKeyword(set, k.off);
    // Native is cleared up front because only some of the branches below turn it on, and the point
    // light branch does not touch it. Without this, a point light would inherit the keyword from
    // the light before it.
    DisableKeyword(set, k.native);
    if (shadowType == kLightShadowsSoft && softEnabled)
        EnableKeyword(set, k.soft);
    else
        DisableKeyword(set, k.soft);
    // Split spheres apply only to a directional light in projection mode 1, the same mode in which
    // RenderDirectionalCascades fits a sphere around a cascade.
    if (lightType == kLightDirectional && shadowType != kLightShadowsNone && shadowProjection == 1)
        EnableKeyword(set, k.splitSpheres);
    else
        DisableKeyword(set, k.splitSpheres);
    // Exactly one of screen, cube and depth is on after this chain. Each branch clears the other
    // two, since the global set still holds what the previous light left.
    if (screen) {
        EnableKeyword(set, k.screen);
        DisableKeyword(set, k.depth);
        DisableKeyword(set, k.cube);
        if (caps.nativeShadowMaps && !caps.screenSpaceCollector) EnableKeyword(set, k.native);
    } else if (lightType == kLightPoint) {
        EnableKeyword(set, k.cube);
        DisableKeyword(set, k.depth);
        DisableKeyword(set, k.screen);
    } else {
        EnableKeyword(set, k.depth);
        DisableKeyword(set, k.cube);
        DisableKeyword(set, k.screen);
        if (caps.nativeShadowMaps && (lightType == kLightDirectional || !caps.nativeSpotShadowsForbidden))
            EnableKeyword(set, k.native);
    }
}

// Fills in the current quality level and device for SetShadowsKeywordsFor, which itself depends
// only on its arguments and the global keyword set.
void SetShadowsKeywords(int lightType, int shadowType, bool screen, bool softEnabled) {
    const QualitySetting* quality = ShadowMapQuality();
    SetShadowsKeywordsFor(lightType, shadowType, screen, softEnabled,
                          quality != nullptr ? quality->shadowProjection : 0, GetShadowDeviceCaps());
}

bool AreSoftShadowsEnabled() {
    const QualitySetting* quality = ShadowMapQuality();
    // Needs a quality level of 2 or more and a positive shadow distance. With no quality settings
    // the answer is false.
    return !GetShadowDeviceCaps().softShadowsForbidden && quality != nullptr && quality->shadows >= 2 &&
           quality->shadowDistance > 0.0f;
}

bool DeviceSupportsShadows() {
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.shaderCaps >= 20 && caps.hasRenderToTexture && caps.supportsRenderTextureFormat[kRTFormatDepth] &&
           caps.hasRenderToCubemap && caps.npotRenderTextureLevel > 0;
}

// --- Map size -------------------------------------------------------------------------------------

int CalculateShadowMapSize(int lightType, const ShadowCullData& data, const ActiveLight* light, int resolutionShift,
                           float videoMemoryMB, int maxRenderSize, int maxCubeSize) {
    // At 480 MB of video memory the size limits double, for example from 2048 to 4096 for a
    // directional light.
    const bool large = videoMemoryMB >= 480.0f;
    // Keeps the shift count within 0 to 31, because shifting a 32-bit int by a negative or larger
    // amount is undefined.
    const int shift = std::clamp(resolutionShift, 0, 31);
    switch (lightType) {
        case kLightDirectional: {
            const int limit = std::min(large ? 4096 : 2048, maxRenderSize);
            const int view = int(std::max(data.viewWidth, data.viewHeight));
            // A 1920x1080 view gives 1920 * 3.8 = 7296, rounded up to 8192. With shift 1 that is
            // 4096, which fits the large limit but is cut to 2048 on a device with less memory.
            // The shift comes after the rounding, so the size stays a power of two.
            const int size = ShadowNextPowerOfTwo(int(float(view) * 3.8f)) >> shift;
            return size < 32 ? 32 : std::min(size, limit);
        }
        case kLightSpot:
        case kLightPoint: {
            const bool spot = lightType == kLightSpot;
            const int limit =
                spot ? std::min(large ? 2048 : 1024, maxRenderSize) : std::min(large ? 1024 : 512, maxCubeSize);
            // Spot and point maps follow the light's size on screen. A missing light counts as
            // size 0 and ends at the floor of 16.
            const float* rect = light != nullptr ? light->screenRect : nullptr;
            const float r = rect != nullptr ? std::max(rect[2] * data.viewWidth, rect[3] * data.viewHeight) : 0.0f;
            // A light covering a quarter of a 1920x1080 view in both directions has r = max(480,
            // 270) = 480. A spot light doubles that to 960 and gets 1024, a point light gets 512
            // per face, both before the shift and the limit.
            const int size = ShadowNextPowerOfTwo(int(spot ? 2.0f * r : r)) >> shift;
            return size < 16 ? 16 : std::min(size, limit);
        }
        default:
            return 128;
    }
}

// Halves both sides until the estimate drops below the budget, which keeps their ratio. Width and
// height are changed in place, even when the result is false. A budget of zero or less cannot be
// met by a non-negative estimate, so it ends in false.
bool FitShadowMapToMemory(int& width, int& height, int budgetKB, int (*estimateKB)(int, int, void*), void* user) {
    while (estimateKB(width, height, user) >= budgetKB) {
        // Decided before the halving: a side below 10 is halved once more to 4 or less and the
        // loop stops, which the final test then rejects. A 16 texel map may still shrink to 8 and
        // pass, but 8 becomes 4 and fails.
        const bool last = width < 10 || height <= 9;
        width /= 2;
        height /= 2;
        if (last) break;
    }
    return width > 4 && height > 4;
}

// --- Drawing the casters --------------------------------------------------------------------------

void DrawShadowCasters(int index, const std::vector<ShadowCaster>& casters, const std::vector<ShadowCasterPart>& parts,
                       const ShadowCullData& data) {
    GfxDevice& device = GetGfxDevice();
    // The batches set their own matrices, so view and world are put back at the end. The
    // projection is left as the caller set it.
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    const Matrix4x4f savedView(device.GetViewMatrix());
    device.SetInverseScale(1.0f);

    struct CasterSortItem {
        uint64_t key;
        int caster;
        int part;
    };
    std::vector<CasterSortItem> items;
    items.reserve(parts.size());
    // The index picks one bit of a caster's visibleMask: the cascade number for directional
    // lights, and 0 for spot lights and point light faces.
    const uint32_t bit = 1u << uint32_t(index);
    for (size_t c = 0; c < casters.size(); ++c) {
        const ShadowCaster& caster = casters[c];
        BaseRenderer* renderer = caster.node->renderer;
        // A renderer destroyed since the cull cleared its node: nothing to draw.
        if ((caster.visibleMask & bit) == 0 || renderer == nullptr) continue;
        // Must come before the sort key and the draw loop, as both read the raw transform info
        // without a further refresh.
        renderer->RefreshTransformInfoIfDirty();
        const Vector3f& center = caster.bounds->m_Center;
        const Matrix4x4f& m = data.cullMatrix;
        // Projects the centre of the bounds with the camera's cull matrix, not the light's, so the
        // sort depth is the distance order seen from the view.
        const float z = m.Get(2, 0) * center.x + m.Get(2, 1) * center.y + m.Get(2, 2) * center.z + m.Get(2, 3);
        const float w = m.Get(3, 0) * center.x + m.Get(3, 1) * center.y + m.Get(3, 2) * center.z + m.Get(3, 3);
        const float depth = std::max(w != 0.0f ? z / w : 0.0f, 0.0f);
        // Packs the depth into 14 bits: 0.5 becomes 8191. Depths beyond 1 are pinned to 16383
        // first, because the mask alone would wrap 1.5 around to 8190 and sort a far caster into
        // the middle. Negative depths were already raised to 0.
        const uint64_t depth14 = depth > 1.0f ? 16383u : uint64_t(int(depth * 16383.0f) & 16383);
        const uint64_t transformType = uint64_t(renderer->GetTransformInfoRaw().transformType & 3);
        const uint64_t batchKey = uint64_t(renderer->GetMeshSortID() & 0xFFFFu);
        for (int p = caster.firstPart; p < caster.endPart; ++p) {
            const uint64_t passKey = parts[size_t(p)].material->GetShadowCasterHash();
            // Key layout from the top: 32 bits of pass hash, 16 bits of mesh id, 2 bits of
            // transform type, 14 bits of depth. Pass 1, mesh 2, type 1 and depth 0.5 give
            // 0x100025FFF. State thus outranks depth, and casters go front to back only within one
            // state.
            items.push_back({(passKey << 32) | (batchKey << 16) | (transformType << 14) | depth14, int(c), p});
        }
    }
    std::sort(items.begin(), items.end(),
              [](const CasterSortItem& a, const CasterSortItem& b) { return a.key < b.key; });
    // Counts material parts, so a renderer with three parts adds three, and a caster seen by two
    // cascades is counted in both.
    device.GetFrameStats().shadowCasters += int32_t(items.size());

    BatchRenderer batch;
    const ChannelAssigns* channels = nullptr;
    uint64_t previousKey = ~uint64_t(0);
    uint32_t previousHash = 0;
    bool first = true;
    for (const CasterSortItem& item : items) {
        const ShadowCaster& caster = casters[size_t(item.caster)];
        const ShadowCasterPart& part = parts[size_t(item.part)];
        BaseRenderer* renderer = caster.node->renderer;
        if (MaterialPropertyBlock* block = renderer->GetCustomProperties()) device.SetMaterialProperties(*block);
        // Clears the depth bits, so 0x100025FFF becomes 0x100024000. Casters that differ only in
        // depth keep the same state and stay in one batch.
        const uint64_t stateKey = item.key & ~uint64_t(0x3FFF);
        // The property block is not part of the sort key, so its hash is compared separately. Two
        // neighbours with equal keys but different blocks must not share a batch.
        if (first || stateKey != previousKey || renderer->GetPropertyBlockHash() != previousHash) {
            // The queued casters belong to the previous pass and have to be drawn before the next
            // one is set.
            batch.Flush();
            channels = part.material->SetShadowCasterPassWithShader(part.shader, part.subShaderIndex);
            first = false;
        }
        previousKey = stateKey;
        previousHash = renderer->GetPropertyBlockHash();
        // Null channels mean that no pass was set up. The rest of that state's run is skipped too,
        // because channels is only looked up again when the state changes.
        if (channels != nullptr) {
            const TransformInfo& info = renderer->GetTransformInfoRaw();
            batch.Add(renderer, part.subsetIndex, channels, info.worldMatrix, info.transformType);
        }
    }
    // Draws the last batch, which no state change has flushed, while the light's matrices are
    // still in place.
    batch.Flush();
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

// --- The map of one light -------------------------------------------------------------------------

namespace {

// Lays out and draws the cascades of a directional light.
void RenderDirectionalCascades(ShadowCullData& data, const Morva::Light& light, Morva::RenderTexture& texture,
                               const MinMaxAABB& receiverBounds, const MinMaxAABB& casterBounds,
                               std::vector<ShadowCaster>& casters, const std::vector<ShadowCasterPart>& parts,
                               Matrix4x4f outMatrices[4]) {
    GfxDevice& device = GetGfxDevice();
    const QualitySetting* quality = ShadowMapQuality();
    const int projectionMode = quality != nullptr ? quality->shadowProjection : 0;
    const int count = std::clamp(data.cascadeCount, 1, 4);
    // Binds and clears the whole texture once for all cascades, so a tile that is later skipped
    // keeps the far depth of 1 and casts no shadow.
    Morva::RenderTexture::SetActive(&texture, 0, -1, 0);
    const float white[4] = {1, 1, 1, 1};
    device.Clear(kClearColorBit | kClearDepthBit | kClearStencilBit, white, 1.0f, 0);

    // Tile layout by cascade count: one tile, two side by side, or two by two. The two-cascade row
    // matches the half-height texture RenderShadowMap asks for, so a 2048x1024 map gives two
    // 1024x1024 tiles. Index 0 only fills the table, since count is at least 1.
    static const int kColumns[5] = {1, 1, 2, 1, 2};
    static const int kRows[5] = {1, 1, 1, 1, 2};
    const int columns = kColumns[count], rows = kRows[count];
    const int width = texture.GetWidth(), height = texture.GetHeight();
    const int tileWidth = width / columns, tileHeight = height / rows;

    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    // The rows of a world-to-local rotation are the light's axes in world space. The fitting below
    // projects points onto them with plain dot products, which relies on unit length and right
    // angles.
    const Vector3f lightX(worldToLight.Get(0, 0), worldToLight.Get(0, 1), worldToLight.Get(0, 2));
    const Vector3f lightY(worldToLight.Get(1, 0), worldToLight.Get(1, 1), worldToLight.Get(1, 2));
    const Vector3f lightZ(worldToLight.Get(2, 0), worldToLight.Get(2, 1), worldToLight.Get(2, 2));

    Vector3f frustum[8];
    GetFrustumPoints(data.clipToWorld, frustum);
    const float nearDistance = data.projectionNear, farDistance = data.projectionFar;
    float rangeFactor = 1.0f;
    // Finds how far the last slice may reach in sphere mode. The view-space far corner shows how
    // much longer a frustum edge is than the view axis, and q is that ratio squared. If the camera
    // or the inverse is missing, the factor stays 1.
    if (projectionMode == 1 && data.camera != nullptr) {
        Matrix4x4f projection = data.camera->GetImplicitProjectionMatrix(nearDistance, farDistance);
        Matrix4x4f inverse;
        Vector3f corner(0, 0, 0);
        if (InvertMatrix4x4Full(projection, inverse)) {
            // The w that the inverse projection gives the clip point (1, 1, 1): the sum of its
            // bottom row in column-major storage. The corner is only a real position after the
            // division by it.
            const float w = inverse[3] + inverse[7] + inverse[11] + inverse[15];
            if (std::fabs(w) > 1e-7f) corner = inverse.MultiplyPoint3(Vector3f(1, 1, 1)) / w;
        }
        const float k = GetShadowSphereOffset(*data.camera);
        const float q = farDistance != 0.0f ? SqrMagnitude(corner) / (farDistance * farDistance) : 0.0f;
        // Positive root of q*r*r - 2*k*r + k*k = (1-k)*(1-k): the depth at which a frustum edge
        // leaves a sphere centred k along the axis and touching depth 1. With k = 0 and q = 1.5625
        // the result is 1.25 / 1.5625 = 0.8, and an edge point at depth 0.8 is 0.8 * 1.25 = 1 away
        // from the centre.
        if (q > 0.0f) rangeFactor = (k + std::sqrt(k * k + q * ((1.0f - k) * (1.0f - k) - k * k))) / q;
    }
    const float t = farDistance > nearDistance
                        ? (data.shadowRange * rangeFactor - nearDistance) / (farDistance - nearDistance)
                        : 0.0f;

    // Light depth range over casters and receivers.
    MinMaxAABB all = casterBounds;
    // Receivers count as well as casters, so that depths on either side of the light's volume fit
    // between the near and far planes.
    all.Encapsulate(receiverBounds);
    const float halfDiagonal = Magnitude(casterBounds.GetExtent());
    // The start lies behind the casters, against the light's direction, by 1.2 times half their
    // diagonal. It is only a reference point: the depths are measured from it and each cascade
    // moves it.
    const Vector3f basePosition = casterBounds.GetCenter() - lightZ * (halfDiagonal * 1.2f);
    Vector3f allCorners[8];
    all.GetVertices(allCorners);
    float minDepth = INFINITY, maxDepth = -INFINITY;
    for (const Vector3f& p : allCorners) {
        const float d = Dot(lightZ, p - basePosition);
        minDepth = std::min(minDepth, d);
        maxDepth = std::max(maxDepth, d);
    }
    const float halfRange = (maxDepth - minDepth) * 0.5f;
    const float centreDepth = (maxDepth + minDepth) * 0.5f;

    ShadowCascadeInfo cascades[4];
    std::vector<Vector3f> clipped;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int i = row * columns + column;
            if (i >= count) continue;
            ShadowCascadeInfo& cascade = cascades[i];
            cascade.shadowMatrix.SetIdentity();
            // With no usable shadow range the slices would be empty. The cascades stay disabled
            // and the draw pass writes identity matrices for them.
            if (t <= 1e-5f) continue;
            Vector3f slice[8];
            // Split fractions cover the shadowed part, and t scales them to the whole frustum.
            // With near 1, far 101 and t = 0.5, the fractions 0.1 and 0.3 cut the slice from 5% to
            // 15%, which is a distance of 6 to 16.
            GetFrustumSlice(frustum, slice, t * data.splitFractions[i], t * data.splitFractions[i + 1]);
            cascade.splitNear = nearDistance + (farDistance - nearDistance) * t * data.splitFractions[i];
            cascade.splitFar = nearDistance + (farDistance - nearDistance) * t * data.splitFractions[i + 1];

            float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
            // Grows the rectangle in the light's plane. It starts inverted with infinities, so at
            // least one point must arrive before the extents are used.
            auto grow = [&](const Vector3f& p) {
                const float x = Dot(lightX, p), y = Dot(lightY, p);
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            };
            if (projectionMode == 0) {
                clipped.clear();
                // Mode 0 fits the cascade to the part of the slice that holds receivers, which
                // spends the texels where shadows can land. If nothing is left, the cascade stays
                // disabled.
                ClipFrustumByBoxAndExtrude(slice, lightZ, receiverBounds, clipped);
                if (clipped.empty()) continue;
                for (const Vector3f& p : clipped) grow(p);
            } else if (projectionMode == 1) {
                Vector3f center;
                float radius = 0.0f;
                // Mode 1 uses a bounding sphere, whose size depends on the shape of the slice and
                // not on the camera's rotation. The extents therefore keep their size while the
                // camera turns, which the texel snapping needs to hold shadow edges still.
                CalculateFrustumSliceSphere(slice, center, radius);
                // The sphere reaches past the flat end of the slice, so the far split becomes the
                // sphere's far point along the view, limited to the shadow range.
                cascade.splitFar = std::min(data.shadowRange,
                                            std::fabs(Dot(center - data.cameraPosition, data.viewDirection)) + radius);
                cascade.sphereCenter = center;
                cascade.sphereRadius = radius;
                minX = Dot(lightX, center) - radius;
                maxX = Dot(lightX, center) + radius;
                minY = Dot(lightY, center) - radius;
                maxY = Dot(lightY, center) + radius;
            } else {
                for (const Vector3f& p : slice) grow(p);
            }
            // Set only after the skips above. The draw pass relies on it to tell a laid out
            // cascade from an untouched one.
            cascade.enabled = true;
            const float extentX = maxX - minX, extentY = maxY - minY;

            Vector3f position = basePosition;
            // Moves along one light axis at a time: the difference between the wanted and the
            // current coordinate, so the other two coordinates stay as they are.
            position += lightX * ((minX + maxX) * 0.5f - Dot(lightX, position));
            position += lightY * ((minY + maxY) * 0.5f - Dot(lightY, position));
            position += lightZ * centreDepth;
            // Whole texels only, so a static scene's shadow edges stay put while the camera moves.
            const double offsetX = tileWidth > 0 && extentX > 0.0f
                                       ? std::fmod(double(Dot(lightX, position)), double(extentX) / tileWidth)
                                       : 0.0;
            // The remainder over one texel's world size is taken off the position. An extent of 64
            // on 1024 texels makes a texel 0.0625, so a coordinate of 10.1 leaves 0.0375 and snaps
            // to 10.0625. The check on tile and extent avoids a division by zero.
            const double offsetY = tileHeight > 0 && extentY > 0.0f
                                       ? std::fmod(double(Dot(lightY, position)), double(extentY) / tileHeight)
                                       : 0.0;
            position -= lightX * float(offsetX) + lightY * float(offsetY) + lightZ * (1.1f * halfRange);

            cascade.lightCamera.SetPositionAndBasis(position, lightX, lightY, lightZ);
            // The position was pulled back by 1.1 half ranges, so the scene lies 0.1 to 2.1 half
            // ranges ahead. With a half range of 50 that is 5 to 105, between planes at 5 and 110.
            // Change the pull-back and both planes together, or casters get cut off.
            cascade.lightNear = 0.1f * halfRange;
            cascade.lightFar = 2.2f * halfRange;
            cascade.projection.SetOrtho(-extentX * 0.5f, extentX * 0.5f, -extentY * 0.5f, extentY * 0.5f,
                                        cascade.lightNear, cascade.lightFar);
            Matrix4x4f flipped = cascade.lightCamera;
            // View space looks down its negative z axis while the light points along positive z,
            // so the z axis is negated before inverting. RenderSpotShadow gets the same effect
            // with a scale of -1.
            for (int r = 0; r < 3; ++r) flipped.Get(r, 2) = -flipped.Get(r, 2);
            if (!InvertMatrix4x4Full(flipped, cascade.worldToLightView)) cascade.worldToLightView.SetIdentity();
            cascade.viewProjection = cascade.projection * cascade.worldToLightView;
            cascade.shadowMatrix = ShadowTextureBias() * cascade.viewProjection;
            // Covers the full 0 to 1 square for now; the draw pass replaces it with a version
            // moved into the cascade's tile.
            outMatrices[i] = cascade.shadowMatrix;
            data.splitSpheres[i][0] = cascade.sphereCenter.x;
            data.splitSpheres[i][1] = cascade.sphereCenter.y;
            data.splitSpheres[i][2] = cascade.sphereCenter.z;
            // The radius is stored squared, so a lookup can compare squared distances without a
            // root. Centre and radius are worked out in mode 1 only.
            data.splitSpheres[i][3] = cascade.sphereRadius * cascade.sphereRadius;
        }
    }

    Matrix4x4f lightRotation;
    lightRotation.SetBasisTransposed(lightX, lightY, lightZ);
    // Has to sit between the two passes: it needs the finished layout of the cascades, and the
    // draws below test bit i of each caster's visibleMask.
    CullCastersPerCascade(casters, cascades, count, lightRotation, lightZ, data);

    const ShadowSettings& settings = light.GetShadowSettings();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int i = row * columns + column;
            if (i >= count) continue;
            const ShadowCascadeInfo& cascade = cascades[i];
            if (!cascade.enabled) {
                // Gives the receivers a defined matrix for a cascade without content; its tile
                // keeps the cleared depth.
                outMatrices[i].SetIdentity();
                continue;
            }
            device.SetProjectionMatrix(cascade.projection.GetPtr());
            device.SetViewMatrix(cascade.worldToLightView.GetPtr());
            // Element (2, 2) of the projection in column-major order, the factor from view depth
            // to clip depth. It is read back after SetProjectionMatrix so the bias follows the
            // matrix the device really uses. A longer depth range makes the factor, and with it
            // the clip-space bias, smaller.
            const float p22 = device.GetDeviceProjectionMatrix()[10];
            ShadowSetBuiltinVector("morva_LightShadowBias", -settings.m_Bias * p22, 1.0f, 0.0f, 0.0f);
            ShadowSetGlobalVector("_ShadowProjectionParams", 0.0f, cascade.lightNear, cascade.lightFar, 0.0f);
            // Shrinks the full square into one tile. For column 1 of 2, x becomes 0.5 * x + 0.5,
            // so 0 to 1 lands on 0.5 to 1. It is applied last, on top of the texture bias, and
            // must match the viewport below.
            Matrix4x4f tile;
            tile.SetIdentity();
            tile.Get(0, 0) = 1.0f / float(columns);
            tile.Get(1, 1) = 1.0f / float(rows);
            tile.Get(0, 3) = float(column) / float(columns);
            tile.Get(1, 3) = float(row) / float(rows);
            outMatrices[i] = tile * cascade.shadowMatrix;
            // With one cascade the outer texel ring stays cleared, so lookups past the map read "lit".
            if (count == 1)
                device.SetViewport(1, 1, tileWidth - 2, tileHeight - 2);
            else
                device.SetViewport(column * tileWidth, row * tileHeight, tileWidth, tileHeight);
            DrawShadowCasters(i, casters, parts, data);
        }
    }
}

void RenderSpotShadow(const Morva::Light& light, Morva::RenderTexture& texture,
                      const std::vector<ShadowCaster>& casters, const std::vector<ShadowCasterPart>& parts,
                      const ShadowCullData& data, Matrix4x4f outMatrices[4]) {
    GfxDevice& device = GetGfxDevice();
    Morva::RenderTexture::SetActive(&texture, 0, -1, 0);
    const float white[4] = {1, 1, 1, 1};
    device.Clear(kClearColorBit | kClearDepthBit | kClearStencilBit, white, 1.0f, 0);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1, 1, -1));
    // Negates z after the transform into light space, because the projection expects the scene
    // along negative z.
    const Matrix4x4f view = flip * light.GetWorldToLocalMatrix();
    const float range = light.GetRange();
    Matrix4x4f projection;
    // The near plane is a fixed 4% of the range: a light with range 10 sees casters from 0.4 to
    // 10. The same two distances go to the shaders below and have to stay in step.
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.04f * range, range);
    device.SetProjectionMatrix(projection.GetPtr());
    device.SetViewMatrix(view.GetPtr());
    // The bias goes in as set on the light, without the projection factor the directional cascades
    // apply.
    ShadowSetBuiltinVector("morva_LightShadowBias", light.GetShadowSettings().m_Bias, 0.0f, 0.0f, 0.0f);
    // Read from the right: world to light view, to clip space, to texture space. One light fills
    // the whole map, so no tile step follows.
    outMatrices[0] = ShadowTextureBias() * projection * view;
    ShadowSetGlobalVector("_ShadowProjectionParams", 0.0f, 0.04f * range, range, 0.0f);
    DrawShadowCasters(0, casters, parts, data);
}

// Draws the six cube faces in turn. The caster list is not const because the visibility mask is
// rewritten for each face. No shadow matrix comes out of this path; receivers get the light's
// position and inverse range instead.
void RenderPointShadow(const Morva::Light& light, Morva::RenderTexture& texture, std::vector<ShadowCaster>& casters,
                       const std::vector<ShadowCasterPart>& parts, const ShadowCullData& data) {
    GfxDevice& device = GetGfxDevice();
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    ShadowSetBuiltinVector("_LightPositionRange", position.x, position.y, position.z, 1.0f / range);
    // One rotation per face, in the order +X, -X, +Y, -Y, +Z, -Z. The third row is the negated
    // face direction, so a point 5 units along +X of the light gets view z = -5 on face 0, which
    // is in front of the camera.
    static const float kFaceRows[6][3][3] = {{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
                                             {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                             {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    // Near is 1% of the range but at most 0.01: range 10 gives 0.01, range 0.5 gives 0.005. Far
    // lies 1% beyond the range, so casters right at the edge of the light are not clipped.
    const float nearDistance = std::min(0.01f * range, 0.01f), farDistance = 1.01f * range;
    Matrix4x4f projection;
    // Ninety degrees with a square aspect makes the six faces meet exactly, without gaps or
    // overlap.
    projection.SetPerspective(90.0f, 1.0f, nearDistance, farDistance);
    Matrix4x4f translate;
    translate.SetTranslate(-position);
    const float white[4] = {1, 1, 1, 1};
    for (int face = 0; face < 6; ++face) {
        // Each face is a render target of its own, so binding and clearing are repeated here,
        // unlike the single clear for the cascades.
        Morva::RenderTexture::SetActive(&texture, 0, face, 0);
        device.Clear(kClearColorBit | kClearDepthBit | kClearStencilBit, white, 1.0f, 0);
        Matrix4x4f rotation;
        rotation.SetIdentity();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) rotation.Get(r, c) = kFaceRows[face][r][c];
        const Matrix4x4f view = rotation * translate;
        device.SetProjectionMatrix(projection.GetPtr());
        device.SetViewMatrix(view.GetPtr());
        ShadowSetGlobalVector("_ShadowProjectionParams", 0.0f, nearDistance, farDistance, 0.0f);
        Morva::Plane planes[6];
        ExtractProjectionPlanes(projection * view, planes);
        // Replaces the mask left by the previous face with bit 0 alone, which is the bit
        // DrawShadowCasters tests for index 0. Only the first four of the six planes take part.
        for (ShadowCaster& caster : casters)
            caster.visibleMask = IntersectAABBPlaneBounds(*caster.bounds, planes, 4) ? 1u : 0u;
        DrawShadowCasters(0, casters, parts, data);
    }
}

// Casters count as seen: a renderer outside the view whose shadow falls into it still animates.
void ShadowNotifyCastersVisible(const ShadowCasterVisibleLists& visible) {
    // Wraps the caster lists in the result type the scene's notification takes. Just the static
    // and dynamic lists are filled in.
    CullResults seen;
    for (int list : {int(kStaticRenderers), int(kDynamicRenderers)}) {
        seen.visible[list].indices = visible.indices[list];
        seen.visible[list].size = int(visible.indices[list].size());
        seen.visible[list].capacity = seen.visible[list].size;
    }
    GetRendererScene().NotifyVisible(seen);
}

}  // namespace

// Chooses cascades, size and format, gets a temporary texture, gathers the casters and hands over
// to the path for the light type. Null means no shadow: nothing to receive or cast it, no memory,
// or a failed texture. On success the texture is still a temporary buffer and the caller holds it;
// the failure paths after the allocation give it back themselves.
Morva::RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& active, const MinMaxAABB& receiverBounds,
                                      Matrix4x4f outMatrices[4]) {
    if (receiverBounds.IsEmpty() || active.light == nullptr || !IsGfxDevice()) return nullptr;
    const Morva::Light& light = *active.light;
    const int type = light.GetType();
    const QualitySetting* quality = ShadowMapQuality();
    // Turns the light's resolution level into a shift: level 3 gives 0 and the full size, level 0
    // gives 3 and an eighth, so 8192 becomes 1024.
    data.resolutionShift = 3 - light.GetShadowResolution();

    // Cascades: one unless the device collects shadows in screen space.
    const ShadowDeviceCaps deviceCaps = GetShadowDeviceCaps();
    const bool perspective = data.camera != nullptr && !data.camera->GetOrthographic();
    if (type == kLightDirectional && perspective) {
        data.cascadeCount = deviceCaps.screenSpaceCollector && quality != nullptr ? quality->shadowCascades : 1;
        // Only 2 and 4 have a tile layout of their own, so other counts fall back to a single
        // cascade.
        data.cascadeCount = data.cascadeCount == 2 || data.cascadeCount == 4 ? data.cascadeCount : 1;
        const float nearClip = data.camera->GetNear();
        CalculateCascadeSplitDistances(data.cascadeCount, data.splitDistances, data.splitFractions, nearClip,
                                       data.shadowRange);
        // Continues the splits past the last cascade in steps of 10%, because
        // SetCascadeReceiverParams reads all five entries. If the last real split is 50, the next
        // ones are 55 and 60.5.
        for (int i = data.cascadeCount + 1; i <= 4; ++i) {
            data.splitDistances[i] = data.splitDistances[i - 1] * 1.1f;
            data.splitFractions[i] = data.splitFractions[i - 1] * 1.1f;
        }
    } else {
        // Orthographic cameras, spot lights and point lights use one slice over the whole shadow
        // range.
        data.cascadeCount = 1;
        data.splitDistances[0] = data.camera != nullptr ? data.camera->GetNear() : 0.0f;
        data.splitDistances[1] = data.shadowRange;
        data.splitFractions[0] = 0.0f;
        data.splitFractions[1] = 1.0f;
    }
    for (int i = 0; i < 4; ++i) {
        data.splitSpheres[i][0] = data.splitSpheres[i][1] = data.splitSpheres[i][2] = 0.0f;
        // A squared radius of minus infinity is below any squared distance, so a sphere that is
        // not filled in later contains no point.
        data.splitSpheres[i][3] = -INFINITY;
    }
    for (int i = data.cascadeCount; i < 4; ++i) outMatrices[i].SetZero();

    const GraphicsCaps& caps = GetGraphicsCaps();
    const int size = CalculateShadowMapSize(type, data, &active, data.resolutionShift, caps.videoMemoryMB,
                                            caps.maxRenderTextureSize, caps.maxCubeMapSize);
    const bool cube = type == kLightPoint;
    if (cube && !caps.hasRenderToCubemap) return nullptr;
    // Point lights keep a colour format for their cube map. The 2D maps use the native shadow
    // format where the device allows it, and a plain depth format otherwise. This must agree with
    // the native keyword choice in SetShadowsKeywordsFor.
    int format = kRTFormatARGB32;
    if (!cube)
        format = deviceCaps.nativeShadowMaps && (type != kLightSpot || !deviceCaps.nativeSpotShadowsForbidden)
                     ? kRTFormatShadowMap
                     : kRTFormatDepth;
    int width = size;
    // Two cascades lie side by side, so half the height keeps their tiles square.
    int height = type == kLightDirectional && data.cascadeCount == 2 ? size / 2 : size;

    const int64_t used = GetRenderTextureDeviceState().renderTextureBytes;
    // One map may take 30% of the video memory that render textures have not used yet. With 512 MB
    // in total and 100 MB used, that is 421888 KB * 0.3, about 126566 KB. If more is used than the
    // device reports, the budget turns negative and no map is made.
    const int budgetKB = int((double(int(caps.videoMemoryMB * 1024.0f)) - double(used) / 1024.0) * 0.3);
    int estimateInput[2] = {format, cube ? kTexDimCube : kTexDim2D};
    if (!FitShadowMapToMemory(width, height, budgetKB, &ShadowEstimateKB, estimateInput)) return nullptr;

    Morva::RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(
        width, height, kDepthFormat16, format, cube ? uint32_t(kRBCubemap) : 0u, kRTReadWriteLinear, 1);
    if (texture == nullptr) return nullptr;
    // Bilinear filtering is limited to the native shadow format, where the sampler blends
    // comparison results. Blending raw depths would invent surfaces between caster and background.
    const bool filtered = format == kRTFormatShadowMap &&
                          (deviceCaps.screenSpaceCollector || light.GetShadowType() == kLightShadowsSoft) &&
                          !deviceCaps.nativeFilteringForbidden;
    texture->SetFilterMode(filtered ? kTexFilterBilinear : kTexFilterNearest);
    texture->ApplySettings();
    // A temporary buffer may already exist on the device from earlier use, so creation is only
    // tried when needed.
    if (!texture->IsCreated() && !texture->Create()) {
        GetRenderBufferManager().ReleaseTempBuffer(texture);
        return nullptr;
    }

    // Casters of this light.
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const bool dual = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kLightmapsDual;
    const bool excludeLightmapped =
        data.sceneCullParameters != nullptr && data.sceneCullParameters->renderPath == 1 && !dual;
    // The scene's node and bounds arrays as they are now: scripts that ran since the cull may have added
    // or removed renderers, which moves them.
    SceneCullingParameters current;
    if (data.sceneCullParameters != nullptr) current = *data.sceneCullParameters;
    GetRendererScene().FillCullLists(current);
    const SceneCullingParameters* culled = data.sceneCullParameters;
    // The parameters point to a local copy while the casters are gathered. Every path from here
    // has to reach the line that restores the old pointer, or data would keep the address of a
    // dead local.
    data.sceneCullParameters = &current;
    ShadowCasterVisibleLists visible;
    // The order matters: this fills the index lists, the notification reports them, and
    // CollectShadowCasters turns them into casters and parts.
    CullShadowCasters(light, data, excludeLightmapped, visible);
    ShadowNotifyCastersVisible(visible);
    std::vector<ShadowCaster> casters;
    std::vector<ShadowCasterPart> parts;
    casters.reserve(64);
    parts.reserve(64);
    MinMaxAABB casterBounds;
    CollectShadowCasters(light, data, visible, casterBounds, casters, parts);
    data.sceneCullParameters = culled;
    // Without casters the map would be entirely lit, so the texture goes back and the light is
    // drawn without a shadow.
    if (casters.empty()) {
        GetRenderBufferManager().ReleaseTempBuffer(texture);
        return nullptr;
    }

    GfxDevice& device = GetGfxDevice();
    // Created after the last early return, so device state is saved and restored only when
    // something is drawn.
    ShadowDeviceStateScope scope(device);
    // Keeps the fitting on finite numbers when the casters have no usable bounds; an empty box
    // would put infinities into the depth range.
    if (casterBounds.IsEmpty()) casterBounds = receiverBounds;
    switch (type) {
        case kLightDirectional:
            RenderDirectionalCascades(data, light, *texture, receiverBounds, casterBounds, casters, parts, outMatrices);
            break;
        case kLightPoint:
            RenderPointShadow(light, *texture, casters, parts, data);
            break;
        // Any type other than directional and point takes the spot path.
        default:
            RenderSpotShadow(light, *texture, casters, parts, data, outMatrices);
            break;
    }
    return texture;
}

// --- Receivers ------------------------------------------------------------------------------------

void SetupShadowReceiverParams(const Morva::Camera& camera, const Morva::Light& light,
                               const Morva::RenderTexture* texture, const Matrix4x4f& matrix, bool dualLightmaps) {
    ShadowSetBuiltinMatrix("_World2Shadow", matrix);
    // Binding the texture as a global property is not a const method, hence the cast. Without a
    // texture the previous global binding is left alone.
    if (texture != nullptr) const_cast<Morva::RenderTexture*>(texture)->SetGlobalShaderProperty("_ShadowMapTexture");
    if (light.GetType() == kLightPoint) {
        const Vector3f p = light.GetWorldPosition();
        ShadowSetBuiltinVector("_LightPositionRange", p.x, p.y, p.z, 1.0f / light.GetRange());
    }
    float shadowData[4], fade[4];
    CalculateShadowFadeParams(camera, shadowData, fade, light.GetShadowStrength());
    // Done before the upload, so both names below receive the zeroed values.
    if (dualLightmaps) shadowData[2] = shadowData[3] = 0.0f;
    ShadowSetBuiltinVector("morva_LightmapFade", shadowData[0], shadowData[1], shadowData[2], shadowData[3]);
    ShadowSetBuiltinVector("_LightShadowData", shadowData[0], shadowData[1], shadowData[2], shadowData[3]);
    ShadowSetBuiltinVector("morva_ShadowFadeCenterAndType", fade[0], fade[1], fade[2], fade[3]);
    // A missing texture counts as one texel wide, so the offsets below do not divide by zero.
    const float w = texture != nullptr ? float(std::max(texture->GetWidth(), 1)) : 1.0f;
    const float h = texture != nullptr ? float(std::max(texture->GetHeight(), 1)) : 1.0f;
    // Half a texel towards each of the four corners, for lookups around a point. A 1024 texel map
    // gives offsets of about 0.00049.
    ShadowSetBuiltinVector("_ShadowOffsets0", -0.5f / w, -0.5f / h, 0, 0);
    ShadowSetBuiltinVector("_ShadowOffsets1", 0.5f / w, -0.5f / h, 0, 0);
    ShadowSetBuiltinVector("_ShadowOffsets2", -0.5f / w, 0.5f / h, 0, 0);
    ShadowSetBuiltinVector("_ShadowOffsets3", 0.5f / w, 0.5f / h, 0, 0);
}

void SetCascadeReceiverParams(const Matrix4x4f matrices[4], const float splitDistances[5],
                              const float splitSpheres[4][4]) {
    // Cascade 0 is missing here because SetupShadowReceiverParams sets it as _World2Shadow. A
    // directional light with several cascades needs both calls.
    ShadowSetBuiltinMatrix("_World2Shadow1", matrices[1]);
    ShadowSetBuiltinMatrix("_World2Shadow2", matrices[2]);
    ShadowSetBuiltinMatrix("_World2Shadow3", matrices[3]);
    // The near and far vectors are the same five splits shifted by one, so each cascade ends
    // exactly where the next begins.
    ShadowSetBuiltinVector("_LightSplitsNear", splitDistances[0], splitDistances[1], splitDistances[2],
                           splitDistances[3]);
    ShadowSetBuiltinVector("_LightSplitsFar", splitDistances[1], splitDistances[2], splitDistances[3],
                           splitDistances[4]);
    static const char* const kSpheres[4] = {"morva_ShadowSplitSpheres0", "morva_ShadowSplitSpheres1",
                                            "morva_ShadowSplitSpheres2", "morva_ShadowSplitSpheres3"};
    for (int i = 0; i < 4; ++i)
        ShadowSetBuiltinVector(kSpheres[i], splitSpheres[i][0], splitSpheres[i][1], splitSpheres[i][2],
                               splitSpheres[i][3]);
    // Repeats the squared radii in one vector, so four distances can be compared at once.
    ShadowSetBuiltinVector("morva_ShadowSplitSqRadii", splitSpheres[0][3], splitSpheres[1][3], splitSpheres[2][3],
                           splitSpheres[3][3]);
}

// Renders one light's map and, where the device collects shadows in screen space, turns it
// straight into a screen texture. shadowed.light must be set, as it is dereferenced before the
// check on the light inside it.
void RenderForwardLightShadowMap(ShadowedLight& shadowed, ShadowCullData& data, bool softEnabled, bool dualLightmaps,
                                 const ScreenShadowReceivers* receivers) {
    const ActiveLight& active = *shadowed.light;
    if (active.light == nullptr) return;
    const Morva::Light& light = *active.light;
    // Selects the variant for drawing casters into the map, so the screen flag is false whatever
    // the device does afterwards.
    SetShadowsKeywords(light.GetType(), light.GetShadowType(), false, softEnabled);
    if (data.camera != nullptr && IsGfxDevice())
        GetGfxDevice().SetViewMatrix(data.camera->GetWorldToCameraMatrix().GetPtr());
    Matrix4x4f matrices[4];
    shadowed.texture = RenderShadowMap(data, active, shadowed.receiverBounds, matrices);
    shadowed.shadowMatrix = matrices[0];
    if (GetShadowDeviceCaps().screenSpaceCollector && shadowed.texture != nullptr &&
        light.GetType() == kLightDirectional && receivers != nullptr) {
        SetShadowsKeywords(kLightDirectional, light.GetShadowType(), true, softEnabled);
        // From here shadowed.texture refers to the collected result and no longer to the map,
        // which is passed in as input.
        shadowed.texture = CollectScreenShadows(*receivers, shadowed.texture, light, matrices, data.splitDistances,
                                                data.splitSpheres, softEnabled, dualLightmaps, false);
    } else {
        // Reached when no collection takes place, including when the map failed. The caster
        // keywords are cleared so that later draws do not pick a shadow variant by accident.
        SetNoShadowsKeywords();
    }
}
