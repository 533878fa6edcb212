/*
 * Keeps render textures as objects whose device surfaces come and go separately from the object
 * itself. Loading or the setters fix the size, format and flags; Create checks these against the
 * device's abilities, builds the colour, depth and resolve surfaces, and Release drops them while
 * the object stays usable for another Create. SetActive creates its texture on demand and hands
 * over to SetActiveTargets, which resolves multisampled targets being left, switches the device
 * and records the new targets. That record, the byte total and the grab count sit in one shared
 * device state, so Release must remove a dying texture from it. An intrusive global list of
 * awakened textures lets a graphics reload release all their surfaces at once.
 */
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"

namespace {

// Head of the doubly linked list threaded through m_ListPrev and m_ListNext. It does not own the
// textures; the destructor takes each one out.
Morva::RenderTexture* gRenderTextureListHead = nullptr;
int gRenderTextureListCount = 0;

// A power of two has a single set bit, which subtracting 1 clears: 8 & 7 is 0, but 6 & 5 is 4.
// Zero and negative values are ruled out first, since 0 would pass the bit test.
bool RenderTextureIsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Without player settings the answer is false, which turns sRGB handling off.
bool RenderTextureLinearColorSpace() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetEffectiveColorSpace() == 1;
}

// The fixed values of these two functions stand in while no device exists, so formats can be set
// before graphics start.
int RenderTextureDefaultFormat() { return IsGfxDevice() ? GetGfxDevice().GetDefaultRenderTextureFormat() : 0; }
int RenderTextureDefaultHDRFormat() { return IsGfxDevice() ? GetGfxDevice().GetDefaultHDRRenderTextureFormat() : 2; }

// Mip count of a square of the larger side: log2 of it, plus 1.
int RenderTextureMipCountForSize(int width, int height) {
    // For 300x64 the side runs 300, 150, 75, 37, 18, 9, 4, 2, 1, which gives 9 levels. A side of 1
    // or less gives 1, so callers can subtract 1 without going negative.
    int side = std::max(width, height);
    int count = 1;
    while (side > 1) {
        side >>= 1;
        ++count;
    }
    return count;
}

// Indexed by the format value, so the order must follow the format enum. An entry left out at the
// end would read as 0 bytes.
const int kRenderTextureBytesPerPixel[kRTFormatCount] = {4,  4, 8, 4, 2, 2, 2,  4, 4, 8, 8,
                                                         16, 8, 4, 4, 2, 1, 16, 8, 4, 4};

}  // namespace

bool IsDepthRTFormat(int format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }

// A format read from a file is not range-checked until Create, so an unknown value gets a harmless
// 4 bytes here instead of reading past the table.
int GetBytesPerPixelOfRenderTextureFormat(int format) {
    return format >= 0 && format < kRTFormatCount ? kRenderTextureBytesPerPixel[format] : 4;
}

// Bit counts are rounded up to the next format and capped: 1 to 16 give the 16-bit format, while
// 17 and above, 32 included, give the 24-bit one.
int DepthBitsToDepthFormat(int bits) {
    if (bits <= 0) return kDepthFormatNone;
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

// A function-local static is built on first use, so code running during static initialisation can
// call this too.
RenderTextureDeviceState& GetRenderTextureDeviceState() {
    static RenderTextureDeviceState s_State;
    return s_State;
}

// The render manager's callbacks may be unset; SetActiveTargets checks for null before calling.
RenderTextureRenderManagerHooks& GetRenderTextureRenderManagerHooks() {
    static RenderTextureRenderManagerHooks s_Hooks;
    return s_Hooks;
}

// Built anew from the device record on each call and returned by value, so a caller making several
// decisions should keep one copy, as Create does.
RenderTextureCaps GetRenderTextureCaps() {
    const GraphicsCaps& caps = GetGraphicsCaps();
    RenderTextureCaps rt;
    rt.enabled = caps.hasRenderToTexture;
    rt.maxSize = caps.maxRenderTextureSize;
    rt.npot = caps.npotRenderTextureLevel > 0;
    rt.mipmaps = true;
    rt.cubemaps = caps.hasRenderToCubemap;
    rt.volumes = false;  // no device of this system renders into volume textures
    // A device that reports multisampling but a maximum of one sample counts as having none.
    rt.multisample = caps.hasMultisample && caps.gles.maxSamples > 1;
    rt.sampleMultisampled = false;
    rt.depthTextures = caps.hasNativeDepthTexture;
    rt.shadowMaps = caps.hasNativeShadowMap;
    rt.sampleDepth = caps.hasNativeDepthTexture;
    rt.filterHalfAndDepth = true;
    // The GL devices draw into textures the way their texture coordinates read them.
    rt.needsFlip = IsGfxDevice() && !GetGfxDevice().UsesOpenGLTextureCoords();
    // Copies raw bytes by the size of the destination, so both format tables must keep the same
    // element type and order, and the source must be at least as long.
    std::memcpy(rt.formats, caps.supportsRenderTextureFormat, sizeof(rt.formats));
    return rt;
}

// Colour is counted with faces, slices and mips, depth as one plain image. A 256x256 2D texture
// with 4-byte colour, mips and 24-bit depth has 262144 bytes of colour, 87381 of mips and 262144
// of depth, 611669 in all.
int GetRenderTextureMemorySize(int width, int height, int volumeDepth, int colorFormat, int depthFormat, int dimension,
                               bool mipmap) {
    const RenderTextureCaps caps = GetRenderTextureCaps();
    int bytesPerPixel = GetBytesPerPixelOfRenderTextureFormat(colorFormat);
    // When the depth surface itself is the texture, the colour surface is a placeholder, so it
    // adds nothing to the total.
    if ((colorFormat == kRTFormatDepth && caps.depthTextures) || (colorFormat == kRTFormatShadowMap && caps.shadowMaps))
        bytesPerPixel = 0;
    // In doubles (exact for any real size) so sizes read from a file cannot overflow; clamped to an int.
    double color = double(bytesPerPixel) * width * height;
    if (dimension == kTexDimCube) color *= 6;
    if (dimension == kTexDim3D) color *= volumeDepth;
    // Each mip level has a quarter of the pixels of the one before, and 1/4 + 1/16 + ...
    // approaches 1/3.
    if (caps.mipmaps && mipmap) color += std::floor(color / 3);
    // The 24-bit format is counted as 4 bytes because it occupies a 32-bit pixel.
    const int depthBytes = depthFormat == kDepthFormat16 ? 2 : depthFormat == kDepthFormat24 ? 4 : 0;
    const double total = color + double(width) * height * depthBytes;
    return int(std::clamp(total, 0.0, double(INT32_MAX)));
}

// ---------------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::RenderTexture)

Morva::RenderTexture::RenderTexture(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // The ID for a sampled depth buffer belongs to the object, not to its surfaces: it survives
    // Release and is reused by the next Create. Without a device none is requested here.
    if (IsGfxDevice()) m_DepthTextureID = GetRealGfxDevice().CreateTextureID();
}

// The order matters: Release first clears the active list and destroys the surfaces that may still
// use the depth texture ID, and the ID is given up last.
Morva::RenderTexture::~RenderTexture() {
    Release();
    UnlinkFromGlobalList();
    if (m_DepthTextureID != 0) {
        // The mapping goes before the ID is freed, so that an ID handed out again does not still
        // lead to this texture's entry. It is removed even when the device is already gone.
        TextureIdMap::RemoveTexture(m_DepthTextureID);
        if (IsGfxDevice()) GetRealGfxDevice().FreeTextureID(m_DepthTextureID);
        m_DepthTextureID = 0;
    }
}

void Morva::RenderTexture::Reset() {
    Super::Reset();
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

// Unlinking first lets AwakeAfterLoad run repeatedly on one object. Without it a second call would
// count the texture twice and could make the list point back into itself.
void Morva::RenderTexture::LinkToGlobalList() {
    UnlinkFromGlobalList();
    m_ListPrev = nullptr;
    m_ListNext = gRenderTextureListHead;
    if (gRenderTextureListHead != nullptr) gRenderTextureListHead->m_ListPrev = this;
    gRenderTextureListHead = this;
    m_Listed = true;
    ++gRenderTextureListCount;
}

void Morva::RenderTexture::UnlinkFromGlobalList() {
    // The flag is needed because a sole list member and an unlisted texture both have null
    // neighbours. Without it, unlinking an unlisted texture would set the head to null and lose
    // the whole list.
    if (!m_Listed) return;
    if (m_ListPrev != nullptr)
        m_ListPrev->m_ListNext = m_ListNext;
    else
        gRenderTextureListHead = m_ListNext;
    if (m_ListNext != nullptr) m_ListNext->m_ListPrev = m_ListPrev;
    m_ListPrev = m_ListNext = nullptr;
    m_Listed = false;
    --gRenderTextureListCount;
}

// Counts textures that have been awakened and not yet destroyed, whether or not they have
// surfaces.
int Morva::RenderTexture::GetLiveCount() { return gRenderTextureListCount; }

// Brings loaded fields into range before anything uses them, then lists the texture. No surfaces
// are made here; that waits for Create.
void Morva::RenderTexture::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    const bool depth = IsDepthRTFormat(m_ColorFormat);
    if (depth) m_MipMap = false;
    // Cube faces are square and the width wins. This comes before the power-of-two test below,
    // which must see the final height.
    if (m_Dimension == kTexDimCube) m_Height = m_Width;
    // Repeat wrapping is kept just for power-of-two sizes: a 100x64 texture set to repeat falls
    // back to clamp.
    if ((!RenderTextureIsPowerOfTwo(m_Width) || !RenderTextureIsPowerOfTwo(m_Height)) &&
        m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (depth) m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsHalfOrDepthRenderTextureFormat(m_ColorFormat) && !GetRenderTextureCaps().filterHalfAndDepth)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    LinkToGlobalList();
    // Comes after the size corrections, as the texel size is derived from the final width and
    // height.
    UpdateTexelSize();
}

int Morva::RenderTexture::GetMemorySizeBytes() const {
    // In 64 bits, clamped: sizes read from a file can make the product overflow an int.
    const int64_t bytes =
        int64_t(m_AntiAliasing) * GetRenderTextureMemorySize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat,
                                                             m_DepthFormat, m_Dimension, m_MipMap);
    // Example: 4 samples of 1920x1080 with 4-byte colour and 24-bit depth, no mips, make 4 *
    // 16588800 = 66355200 bytes.
    return int(std::clamp<int64_t>(bytes, 0, INT32_MAX));
}

// Stores 1/size, so a width of 512 gives 0.001953125. A zero side leaves the old values in place
// rather than dividing by zero. It also makes the vertical value positive again after
// CorrectVerticalTexelSize.
void Morva::RenderTexture::UpdateTexelSize() {
    m_UVScaleX = m_UVScaleY = 1.0f;
    NotifyUVScaleChanged();
    if (m_Width != 0 && m_Height != 0) {
        m_TexelSizeX = 1.0f / float(m_Width);
        m_TexelSizeY = 1.0f / float(m_Height);
    }
}

void Morva::RenderTexture::ApplySettings() {
    // Depth values are sampled without anisotropy. m_DepthIsTexture is decided in Create, so this
    // has to run after that choice.
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthIsTexture) m_TextureSettings.m_Aniso = 0;
    const int colorSpace = GetActiveColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    // A depth buffer that can be sampled beside the colour is a texture of its own and needs the
    // same filter and wrap settings under its own ID.
    if (m_DepthIsTexture) m_TextureSettings.Apply(m_DepthTextureID, GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

// The device's capability record alone decides; operations that reach the device check for one themselves.
bool Morva::RenderTexture::IsEnabled() { return GetGraphicsCaps().hasRenderToTexture; }

// Runs in stages: check the request, shrink it if needed, decide which surface carries which
// texture ID, create the surfaces, then register the memory. Old surfaces are destroyed before the
// checks, so once a device is present a failed call leaves the texture without surfaces. The size
// and depth format may be changed for good.
bool Morva::RenderTexture::Create() {
    if (!IsEnabled() || !IsGfxDevice()) return false;
    DestroySurfaces();
    if (m_Width < 1 || m_Height < 1) {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    const bool widthPOT = RenderTextureIsPowerOfTwo(m_Width);
    const bool heightPOT = RenderTextureIsPowerOfTwo(m_Height);
    if (m_Dimension == kTexDimCube && (!widthPOT || !heightPOT || m_Width != m_Height)) {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          GetInstanceID());
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    const RenderTextureCaps caps = GetRenderTextureCaps();
    // Only power-of-two sizes are shrunk; others fail. On a device accepting sides up to 4096,
    // 16384x8 becomes 8192x4 and then 4096x4, so the aspect ratio can change.
    if (!device.IsRenderTextureSizeSupported(m_Width, m_Height)) {
        if (!widthPOT || !heightPOT) {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        // The loop below does not go under 4, so with a maximum of 3 or less it would not end.
        if (caps.maxSize <= 3) {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
            return false;
        }
        // Both sides shrink together; each stays at least 4, which the device accepts (its maximum is above 3).
        do {
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        } while (!device.IsRenderTextureSizeSupported(m_Width, m_Height));
    }
    // The range tests must come first, because the format may be any number from a file and
    // indexes the caps table.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount || !caps.formats[m_ColorFormat]) {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    // Computed again since the loop above may have changed both sides.
    const bool isPOT = RenderTextureIsPowerOfTwo(m_Width) && RenderTextureIsPowerOfTwo(m_Height);
    if (!isPOT && !caps.npot) {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDimCube && (!caps.cubemaps || IsDepthRTFormat(m_ColorFormat))) {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }
    // GetRenderTextureCaps reports volumes as false, so every 3D request ends here.
    if (m_Dimension == kTexDim3D && (!GetGraphicsCaps().has3DTexture || !caps.volumes)) {
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", GetInstanceID());
        return false;
    }
    // True when the depth surface is what shaders will sample as this texture. It then takes over
    // m_TexID and the colour surface becomes a placeholder.
    const bool depthTexture = (m_ColorFormat == kRTFormatDepth && caps.depthTextures) ||
                              (m_ColorFormat == kRTFormatShadowMap && caps.shadowMaps);
    if (depthTexture && m_DepthFormat == kDepthFormatNone) {
        WarningStringObject(
            "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing to a 16 "
            "bit depth buffer.",
            GetInstanceID());
        // The depth surface is the texture's content in this case, so it cannot be left without a
        // format.
        m_DepthFormat = kDepthFormat16;
    }
    // Multisampling applies to 2D targets alone; for cubes, or on a device without it, the request
    // quietly becomes 1 sample.
    const int samples = (m_Dimension == kTexDim2D && caps.multisample) ? std::clamp(m_AntiAliasing, 1, 8) : 1;
    const bool mipmapped = m_MipMap && caps.mipmaps && !(m_Dimension == kTexDimCube && caps.cubeMipsForbidden) &&
                           !(m_Dimension == kTexDim3D && caps.volumeMipsForbidden) && isPOT && samples < 2;

    int colorTextureID = 0;
    int depthTextureID = 0;
    // Multisampled surfaces cannot be sampled directly under the present caps, so the texture ID
    // must go to a second, single-sample surface.
    const bool separateResolve = samples > 1 && !caps.sampleMultisampled;
    if (depthTexture) {
        depthTextureID = samples < 2 ? m_TexID : 0;
        m_DepthIsTexture = 0;
    } else {
        // Exactly one surface gets m_TexID in a colour texture: the colour surface at 1 sample, or
        // the resolve surface at 2 or more. At 4 samples, colorTextureID is therefore 0 and the
        // resolve surface below receives the ID.
        colorTextureID = separateResolve ? 0 : m_TexID;
        // Under these conditions the depth buffer becomes a second texture beside the colour, with
        // its own ID; otherwise it is a plain buffer.
        if (m_Dimension == kTexDim2D && samples < 2 && m_DepthFormat != kDepthFormatNone && caps.sampleDepth) {
            depthTextureID = m_DepthTextureID;
            m_DepthIsTexture = 1;
        } else {
            m_DepthIsTexture = 0;
        }
    }

    uint32_t colorFlags = 0;
    if (mipmapped) colorFlags |= kSurfaceCreateMipmap;
    if (m_SRGB) colorFlags |= kSurfaceCreateSRGB;
    if (m_GenerateMips) colorFlags |= kSurfaceCreateAutoGenMips;
    // A colour surface is made even for depth textures, because the check after creation treats a
    // missing one as failure. The flag tells the device that it goes unused.
    if (depthTexture) colorFlags |= kSurfaceCreateNeverUsed;
    // The device's colour-surface call has no slice count: volume targets never reach it (see above).
    m_ColorSurface = device.CreateRenderColorSurface(colorTextureID, m_Width, m_Height, samples, m_Dimension,
                                                     m_ColorFormat, colorFlags);
    // ResolveAntiAliased copies the multisampled colour into this one. It needs the same size and
    // format, but one sample.
    if (separateResolve && !depthTexture)
        m_ResolveSurface =
            device.CreateRenderColorSurface(m_TexID, m_Width, m_Height, 1, m_Dimension, m_ColorFormat, colorFlags);

    uint32_t depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap) depthFlags |= kSurfaceCreateShadowMap;
    if (m_DepthResolveHint) depthFlags |= kSurfaceCreateResolveHint;
    // With no depth format there is still a depth surface object, flagged as unused, so a null
    // handle below means real failure.
    if (depthTextureID == 0 && m_DepthFormat == kDepthFormatNone) depthFlags |= kSurfaceCreateNeverUsed;
    m_DepthSurface = device.CreateRenderDepthSurface(depthTextureID, m_Width, m_Height, samples, m_Dimension,
                                                     m_DepthFormat, depthFlags);
    // Nothing has been added to the byte total yet, so this path has just the surfaces that did
    // get made to clean up.
    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr) {
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        DestroySurfaces();
        return false;
    }
    // The registered amount is remembered because fields used to compute it may change later;
    // DestroySurfaces subtracts this exact number, which keeps the shared total balanced.
    m_RegisteredSize = GetMemorySizeBytes();
    GetRenderTextureDeviceState().renderTextureBytes += m_RegisteredSize;
    if (m_CreatedFromScript) {
        device.SetSurfaceFlags(m_ColorSurface, 2, ~3u);
        device.SetSurfaceFlags(m_DepthSurface, 2, ~3u);
    }
    m_ColorSpace = m_SRGB ? 1 : 0;
    ApplySettings();
    // The shrinking loop may have changed the size since the texel size was last computed.
    UpdateTexelSize();
    return true;
}

// Does nothing without surfaces, so repeated calls do not subtract memory twice. When the device
// is already gone the handles are simply dropped.
void Morva::RenderTexture::DestroySurfaces() {
    if (!IsCreated()) return;
    GetRenderTextureDeviceState().renderTextureBytes -= m_RegisteredSize;
    m_RegisteredSize = 0;
    if (IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        if (m_ColorSurface != nullptr) device.DestroyRenderSurface(m_ColorSurface);
        if (m_ResolveSurface != nullptr) device.DestroyRenderSurface(m_ResolveSurface);
        if (m_DepthSurface != nullptr) device.DestroyRenderSurface(m_DepthSurface);
    }
    m_ColorSurface = m_ResolveSurface = m_DepthSurface = nullptr;
}

// Drops the surfaces but keeps the object and its settings, so EnsureCreated can build it again.
// The active list must be cleared of it first: SetActiveTargets dereferences those entries on the
// next switch and would follow a dangling pointer after destruction.
void Morva::RenderTexture::Release() {
    RenderTextureDeviceState& state = GetRenderTextureDeviceState();
    if (state.active[0] == this) {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        // Dropping the main target ends the whole set of targets. A null first entry with a count
        // of 1 is the same record SetActive leaves for the back buffer.
        std::fill(std::begin(state.active), std::end(state.active), nullptr);
        state.activeCount = 1;
    } else {
        // A texture further down the list must not stay there once it is gone.
        for (Morva::RenderTexture*& entry : state.active)
            if (entry == this) entry = nullptr;
    }
    DestroySurfaces();
}

// Null comes back for a null texture, for disabled render textures and for a failed Create.
// SetActive treats all three alike and draws to the back buffer.
Morva::RenderTexture* Morva::RenderTexture::EnsureCreated(Morva::RenderTexture* texture) {
    if (texture == nullptr || !IsEnabled()) return nullptr;
    if (!texture->IsCreated()) texture->Create();
    return texture->IsCreated() ? texture : nullptr;
}

bool Morva::RenderTexture::SetActive(Morva::RenderTexture* texture, int mipLevel, int face, uint32_t flags) {
    Morva::RenderTexture* target = EnsureCreated(texture);
    RenderSurfaceHandle color = nullptr;
    RenderSurfaceHandle depth = nullptr;
    if (target != nullptr) {
        color = target->m_ColorSurface;
        depth = target->m_DepthSurface;
        // A texture without mips has just level 0 to render into.
        if (!target->HasMipMap()) mipLevel = 0;
    } else {
        if (!IsGfxDevice()) return false;
        color = GetGfxDevice().GetBackBufferColorSurface();
        depth = GetGfxDevice().GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    // One target is passed as arrays of length one. A null target is recorded as the back buffer.
    return SetActiveTargets(1, &color, depth, &target, mipLevel, face, flags);
}

// Returns true when the target record was updated. False means no device, a count outside 1 to 4,
// or that the same texture surfaces were bound already; in that last case the mip level and face
// have still been passed to the device.
bool Morva::RenderTexture::SetActiveTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                            Morva::RenderTexture** textures, int mipLevel, int face, uint32_t flags) {
    if (!IsGfxDevice() || count < 1 || count > 4) return false;
    GfxDevice& device = GetGfxDevice();
    Morva::RenderTexture* noTextures[4] = {};
    // Without render texture support every request is redirected to the back buffer. This
    // overwrites the caller's colour array, and the null texture list keeps the textures out of
    // the active record.
    if (!IsEnabled()) {
        for (int i = 0; i < count; ++i) colors[i] = nullptr;
        colors[0] = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        textures = noTextures;
    }
    const RenderSurfaceBase* first = colors[0];
    // The first colour surface alone decides between texture and back buffer, and its size sets
    // the viewport.
    const bool toTexture = first != nullptr && !first->isBackbuffer;
    const int width = toTexture ? first->width : 1;
    const int height = toTexture ? first->height : 1;
    // A 256x256 target has 9 levels, so level 12 becomes 8. The back buffer counts as 1x1 here,
    // which forces level 0.
    mipLevel = std::clamp(mipLevel, 0, RenderTextureMipCountForSize(width, height) - 1);

    // Read before SetRenderTarget replaces them; the comparison below depends on the old values.
    const RenderSurfaceHandle oldColor = device.GetActiveRenderColorSurface(0);
    const RenderSurfaceHandle oldDepth = device.GetActiveRenderDepthSurface();

    RenderTextureDeviceState& state = GetRenderTextureDeviceState();
    // Must run while state.active still holds the previous targets. A multisampled texture no
    // longer bound is resolved now, so that sampling it afterwards sees what was drawn; the flag
    // asks for this even when it stays bound.
    for (int i = 0; i < 4; ++i) {
        Morva::RenderTexture* previous = state.active[i];
        if (previous == nullptr || previous->m_AntiAliasing <= 1) continue;
        bool stillBound = false;
        for (int j = 0; j < count; ++j) stillBound = stillBound || colors[j] == previous->m_ColorSurface;
        if (!stillBound || (flags & kRTResolveAllPrevious) != 0) previous->ResolveAntiAliased();
    }

    // Bits 2 and 3 of the request move down to bits 0 and 1, so (12 >> 2) & 3 is 3; the resolve
    // request is added as 8.
    const uint32_t deviceFlags = ((flags >> 2) & 3u) | ((flags & kRTResolveAllPrevious) ? 8u : 0u);
    device.SetRenderTarget(count, colors, depth, mipLevel, face, deviceFlags);

    // Rebinding the same texture surfaces keeps the viewport, projection and record. The back
    // buffer does not take this exit, so its viewport and projection are set each time.
    if (oldColor == colors[0] && oldDepth == depth && toTexture) return false;

    // Slots past the count are nulled, or the next switch would resolve textures that are no
    // longer targets.
    for (int i = 0; i < 4; ++i) state.active[i] = i < count ? textures[i] : nullptr;
    state.activeCount = count;

    if (toTexture) {
        // The viewport follows the mip level: a 256x128 target at level 2 gets 64x32.
        if ((flags & kRTKeepViewport) == 0) device.SetViewport(0, 0, width >> mipLevel, height >> mipLevel);
        device.SetInvertProjectionMatrix(GetRenderTextureCaps().needsFlip);
    } else {
        if ((flags & kRTKeepViewport) == 0) {
            RectInt viewport;
            RenderTextureRenderManagerHooks& hooks = GetRenderTextureRenderManagerHooks();
            // With no callback, or when it returns false, the current viewport stays as it was.
            if (hooks.getBackBufferViewport != nullptr && hooks.getBackBufferViewport(viewport))
                device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
        device.SetInvertProjectionMatrix(false);
    }
    return true;
}

Morva::RenderTexture* Morva::RenderTexture::GetActive() { return GetRenderTextureDeviceState().active[0]; }

// A null texture means the back buffer, which takes sRGB writes whenever the project is in linear
// space. In any other colour space writes are plain for every target.
void Morva::RenderTexture::SetSRGBWriteForTarget(const Morva::RenderTexture* texture) {
    if (!IsGfxDevice()) return;
    const bool srgb = RenderTextureLinearColorSpace() && (texture == nullptr || texture->m_SRGB);
    GetGfxDevice().SetSRGBWrite(srgb);
}

void Morva::RenderTexture::ResolveAntiAliased() {
    // Single-sample textures have no resolve surface and leave here, so callers need not test the
    // sample count.
    if (m_ResolveSurface == nullptr || m_ColorSurface == nullptr || !IsGfxDevice()) return;
    GetGfxDevice().ResolveColorSurface(m_ColorSurface, m_ResolveSurface);
}

// Tells the device that the old pixels are not needed. The surfaces stay allocated and the texture
// still counts as created.
void Morva::RenderTexture::DiscardContents() {
    if (!IsCreated() || !IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    if (m_ColorSurface != nullptr) device.DiscardContents(m_ColorSurface);
    if (m_ResolveSurface != nullptr) device.DiscardContents(m_ResolveSurface);
    if (m_DepthSurface != nullptr) device.DiscardContents(m_DepthSurface);
}

void Morva::RenderTexture::MarkRestoreExpected() {
    if (!IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    if (m_ColorSurface != nullptr) device.MarkSurfaceRestoreExpected(m_ColorSurface);
    if (m_DepthSurface != nullptr) device.MarkSurfaceRestoreExpected(m_DepthSurface);
    if (m_ResolveSurface != nullptr) device.MarkSurfaceRestoreExpected(m_ResolveSurface);
}

void Morva::RenderTexture::GrabPixels(int x, int y, int width, int height) {
    if (!IsCreated()) Create();
    // With anti-aliasing the grab goes straight to the resolve surface, the one shaders sample, so
    // no resolve is needed afterwards.
    RenderSurfaceHandle destination = m_AntiAliasing > 1 ? m_ResolveSurface : m_ColorSurface;
    if (destination == nullptr || !IsGfxDevice()) return;
    // A negative origin is cut off rather than shifted: x = -10 with width 100 becomes x = 0 with
    // width 90. The size is then capped at the texture's own.
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    GetGfxDevice().GrabIntoRenderTexture(destination, m_DepthSurface, x, y, std::min(m_Width, width),
                                         std::min(m_Height, height));
    ++GetRenderTextureDeviceState().grabCount;
}

// The sign of the vertical texel size carries the orientation on devices that need flipping. It
// starts from the magnitude, so repeated calls with the same argument do not toggle it.
void Morva::RenderTexture::CorrectVerticalTexelSize(bool positive) {
    if (!GetRenderTextureCaps().needsFlip) return;
    const float size = m_TexelSizeY < 0.0f ? -m_TexelSizeY : m_TexelSizeY;
    m_TexelSizeY = positive ? size : -size;
}

void Morva::RenderTexture::SetGlobalShaderProperty(const char* propertyName) {
    Tintora::PropertySheet* sheet = Tintora::GetGlobalProperties();
    if (sheet == nullptr || propertyName == nullptr) return;
    // Scale 1 and offset 0 map the full texture.
    sheet->SetTextureWithScaleOffset(FastPropertyName(propertyName).index, this, 1.0f, 1.0f, 0.0f, 0.0f);
}

// Switching to the back buffer first keeps Release from reporting the active texture as an error.
// Release does not unlink, so m_ListNext stays valid throughout the walk.
void Morva::RenderTexture::ReleaseAll() {
    SetActive(nullptr, 0, -1, 0);
    for (Morva::RenderTexture* texture = gRenderTextureListHead; texture != nullptr; texture = texture->m_ListNext)
        texture->Release();
}

// --- Setters -----------------------------------------------------------------------------------

bool Morva::RenderTexture::RefuseWhenCreated(const char* message) const {
    // Shared guard of the setters; true means the caller must stop. Existing surfaces were built
    // from the current fields, so changing a field now would make the two disagree. Release first,
    // then set.
    if (!IsCreated()) return false;
    ErrorStringObject(message, GetInstanceID());
    return true;
}

void Morva::RenderTexture::SetWidth(int width) {
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!")) return;
    // The value is stored unchecked; a width below 1 is turned down by Create.
    m_Width = width;
    UpdateTexelSize();
}

void Morva::RenderTexture::SetHeight(int height) {
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!")) return;
    m_Height = height;
    UpdateTexelSize();
}

void Morva::RenderTexture::SetDepthFormat(int depthFormat) {
    if (RefuseWhenCreated("Setting depth of render texture that is loaded not supported!")) return;
    // Takes a depth format value, not a bit count; DepthBitsToDepthFormat does that conversion.
    m_DepthFormat = depthFormat;
}

void Morva::RenderTexture::SetColorFormat(int format) {
    if (RefuseWhenCreated("Changing format of render texture that is loaded not supported!")) return;
    // The default is replaced at once, so the field holds a concrete format and does not follow
    // later changes of the device's default.
    if (format == kRTFormatDefault) format = RenderTextureDefaultFormat();
    m_ColorFormat = format;
    if (IsDepthRTFormat(format)) m_TextureSettings.m_Aniso = 0;
}

void Morva::RenderTexture::SetDimension(int dimension) {
    // Tested before the guard, so setting the present value on a created texture is not an error.
    if (m_Dimension == dimension) return;
    if (RefuseWhenCreated("Setting dimension of already created render texture is not supported!")) return;
    m_Dimension = dimension;
}

void Morva::RenderTexture::SetAntiAliasing(int samples) {
    if (m_AntiAliasing == samples) return;
    // The power-of-two test also turns away values inside the range, such as 3 or 6.
    if (samples < 1 || samples > 8 || !RenderTextureIsPowerOfTwo(samples)) {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!")) return;
    m_AntiAliasing = samples;
}

void Morva::RenderTexture::SetMipMap(bool mipmap) {
    const RenderTextureCaps caps = GetRenderTextureCaps();
    const bool effective = mipmap && caps.mipmaps && !(m_Dimension == kTexDimCube && caps.cubeMipsForbidden) &&
                           !(m_Dimension == kTexDim3D && caps.volumeMipsForbidden);
    // Compares what would really take effect. Asking for mips the device forbids on a texture
    // without them is thus a silent no-op, even when it is created. The dimension enters the
    // result, so set it before this.
    if (effective == m_MipMap) return;
    if (RefuseWhenCreated("Setting mipmap mode of render texture that is loaded not supported!")) return;
    m_MipMap = effective;
}

void Morva::RenderTexture::SetSRGBReadWrite(bool srgb) {
    if (RefuseWhenCreated("Changing srgb mode of render texture that is loaded not supported!")) return;
    // The flag survives only in linear space and not for the default HDR format. The colour format
    // is read here, so it must be set first.
    m_SRGB = srgb && RenderTextureLinearColorSpace() && m_ColorFormat != RenderTextureDefaultHDRFormat();
}

// --- Serialized form ---------------------------------------------------------------------------

template <class TransferFunction>
void Morva::RenderTexture::Transfer(TransferFunction& transfer) {
    // The names and order define the stored layout, so changing either breaks reading existing
    // data. Dimension and volume depth are not transferred here.
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    // Pads the stream after the flags so the settings that follow start at an aligned position;
    // reading and writing must both do it.
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::RenderTexture)

namespace {
void RenderTextureReleaseAllOnReload() { Morva::RenderTexture::ReleaseAll(); }
}  // namespace

void InstallRenderTextureReloadHook() {
    // A graphics reload thus drops the surfaces but keeps the objects; each texture is built again
    // when EnsureCreated next meets it.
    SetGraphicsResourceReloadHook(kReloadRenderTextures, &RenderTextureReleaseAllOnReload);
}

void RegisterRenderTextureClass() {
    AddClassLifecycleCallbacks(Morva::RenderTexture::kClassID, &Morva::RenderTexture::RegisterClass, nullptr, nullptr,
                               nullptr);
    // Installed together with the class, so the reload hook is in place before textures are loaded
    // through it.
    InstallRenderTextureReloadHook();
}
