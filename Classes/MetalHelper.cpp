/*
 * Drives a display's Metal output: it builds the textures a display draws into, wraps them in the
 * engine's render surface records, and takes each frame from a fresh drawable to a committed
 * command buffer. Set-up runs in order, because the engine records are built from the colour and
 * depth textures made before them. During a frame, the drawable's texture is swapped into those
 * records, an off-screen target is copied onto it if there is one, and the present is recorded
 * before the buffer is committed. Textures are reference counted, and the display surface, the
 * drawable and the engine record each hold their own reference.
 */
#include "Classes/MetalHelper.h"

#include <atomic>
#include <cstring>

#include "Classes/CVTextureCache.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/Screenshot.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "platform/ios/Screen.h"
#include "platform/ios/VideoTextureCache.h"
#include "platform/metal/Metal.h"

namespace {

// Incremented on the main thread, read back by the completion handler on the framework's thread.
std::atomic<int> s_MetalDisplayFrameCounter{0};
// Atomic because the completion handler stores it while other code may be reading it.
std::atomic<int> s_MetalDisplayLastCompleted{-1};
// The index of the frame being built: 0 before the first MetalPrepareFrame, then 1, 2 and so on.
// The completion handler gets a copy of it and does not read this variable.
int s_MetalDisplayCurrentFrame = 0;
// Made on first need by MorvaShellMetalDevice and then shared; layers and display surfaces only
// borrow it.
mtl::Device* s_MetalDisplayDevice = nullptr;
mtl::Bundle* s_MetalDisplayBundle = nullptr;

// The caller owns the returned texture and must release it; null means creation failed. Sample
// counts of 0 and 1 both become 1, while 4 stays 4, and a null label leaves the texture unnamed.
mtl::Texture* MetalDisplayTexture(mtl::Device* device, mtl::TextureType type, uint32_t format, unsigned width,
                                  unsigned height, int samples, const char* label) {
    mtl::TextureDescriptor descriptor;
    descriptor.textureType = type;
    descriptor.pixelFormat = mtl::PixelFormat(format);
    descriptor.width = width;
    descriptor.height = height;
    descriptor.sampleCount = uint64_t(samples > 1 ? samples : 1);
    mtl::Texture* texture = mtl::newTextureWithDescriptor(device, &descriptor);
    if (texture != nullptr && label != nullptr) texture->label = label;
    return texture;
}

// Takes the pointer by reference so the field itself is cleared, and a repeated destroy finds null
// instead of a released texture.
void MetalDisplayRelease(mtl::Texture*& texture) {
    mtl::release(texture);
    texture = nullptr;
}

// The base surface keeps its engine records as untyped pointers. A null field stays null through
// the cast, so callers can test the result.
RenderSurfaceMetal* AsMetalRecord(void* record) { return static_cast<RenderSurfaceMetal*>(record); }

// Shared by colour and depth records. The surface passed in may be null, so callers must keep the
// returned record. On failure it returns before any reference is taken, leaving nothing to undo.
RenderSurfaceMetal* RegisterMetalDisplayRecord(RenderSurfaceMetal* surface, bool color, mtl::Texture* texture,
                                               mtl::Texture* extra, int width, int height, int samples,
                                               bool backBuffer) {
    const int textureID = RegisterMetalSurfaceTexture(surface, texture);
    MetalSurfaceDescription description;
    description.width = width, description.height = height, description.samples = samples > 1 ? samples : 1;
    description.backBuffer = backBuffer ? 1 : 0;
    surface = InitMetalRenderSurface(surface, color, textureID, description, 0);
    if (surface == nullptr) return nullptr;
    // Retain before release: the record may already hold these same textures, and releasing first
    // could drop the last reference. Afterwards the record's references are its own, independent
    // of those the display surface holds.
    mtl::retain(texture), mtl::retain(extra);
    mtl::release(surface->texture), mtl::release(surface->secondTexture);
    surface->texture = texture;
    surface->secondTexture = extra;
    return surface;
}

}  // namespace

// --- Layer and drawables ---------------------------------------------------------------------------------

MorvaMetalLayer::~MorvaMetalLayer() {
    // Passes each slot's pointer by value, so releaseDrawable can clear the slot while this loop
    // stands on it. Empty slots are ignored there.
    for (MorvaMetalDrawable*& drawable : m_InFlight) releaseDrawable(drawable);
}

// Hands out at most three drawables at a time. With three still held, the fourth call returns null
// until releaseDrawable empties a slot.
MorvaMetalDrawable* MorvaMetalLayer::nextDrawable() {
    if (device == nullptr || drawableWidth == 0 || drawableHeight == 0) return nullptr;
    for (MorvaMetalDrawable*& slot : m_InFlight) {
        if (slot != nullptr) continue;
        slot = new MorvaMetalDrawable();
        // The texture takes the layer's size and format at this moment, so a later resize affects
        // only drawables made after it.
        slot->texture =
            MetalDisplayTexture(device, mtl::TextureType2D, pixelFormat, drawableWidth, drawableHeight, 1, "drawable");
        // Serials start at 1, which leaves 0 in lastPresentedSerial to mean that nothing has been
        // presented yet.
        slot->serial = ++drawablesMade;
        return slot;
    }
    return nullptr;  // every drawable is still in use, as the system's layer answers
}

// Only a pointer found in a slot is freed; null or an unknown pointer changes nothing. The
// drawable is deleted here, but its texture lives on while the display surface or an engine record
// still retains it.
void MorvaMetalLayer::releaseDrawable(MorvaMetalDrawable* drawable) {
    for (MorvaMetalDrawable*& slot : m_InFlight) {
        if (drawable == nullptr || slot != drawable) continue;
        mtl::release(slot->texture);
        delete slot;
        slot = nullptr;
    }
}

void MorvaPresentDrawable(mtl::CommandBuffer* buffer, MorvaMetalLayer* layer, MorvaMetalDrawable* drawable) {
    if (buffer == nullptr || layer == nullptr || drawable == nullptr) return;
    drawable->presentedBy = buffer;
    ++layer->presents;
    // The serial is copied to the layer because the drawable is deleted when its frame ends.
    layer->lastPresentedSerial = drawable->serial;
    layer->lastPresentedBy = buffer;
    mtl::addCompletedHandler(buffer, [layer](mtl::CommandBuffer*) { ++layer->framesShown; });
}

// --- Surface functions -----------------------------------------------------------------------------------

void CreateSystemRenderingSurfaceMTL(MorvaDisplaySurfaceMTL* surface) {
    // Drops the last drawable's texture, which may have the old size; StartFrameRenderingMTL fills
    // the field again.
    MetalDisplayRelease(surface->systemColorTex);
    MorvaMetalLayer* layer = surface->layer;
    if (layer != nullptr) {
        layer->presentsWithTransaction = false;
        layer->drawsAsynchronously = true;
        layer->opaque = true;
        // All four channels are zeroed, then alpha is set to 1, giving opaque black to match the
        // opaque layer.
        for (float& channel : layer->backgroundColor) channel = 0;
        layer->backgroundColor[3] = 1;
        layer->device = surface->device;
        layer->pixelFormat = kMetalDisplayColorFormat;
        // Metal lets a framebuffer-only texture serve only as a render attachment; switching that
        // off allows the drawable's contents to be read or copied as well.
        layer->framebufferOnly = false;
        layer->drawableWidth = surface->systemW;
        layer->drawableHeight = surface->systemH;
    }
    surface->colorFormat = kMetalDisplayColorFormat;
}

// Releases in reverse order of creation: the references to the colour targets first, then the
// cache's texture, the pixel buffer under it and the cache itself. Every field is cleared, so it
// can run on a surface that has no targets.
void DestroyRenderingSurfaceMTL(MorvaDisplaySurfaceMTL* surface) {
    MetalDisplayRelease(surface->targetColorRT);
    MetalDisplayRelease(surface->targetAAColorRT);
    if (auto* texture = static_cast<ios::VideoCacheObject*>(surface->cvTextureCacheTexture)) texture->Release();
    if (auto* buffer = static_cast<ios::PixelBuffer*>(surface->cvPixelBuffer)) buffer->Release();
    if (auto* cache = static_cast<ios::VideoCacheObject*>(surface->cvTextureCache)) cache->Release();
    surface->cvTextureCacheTexture = surface->cvPixelBuffer = surface->cvTextureCache = nullptr;
}

void CreateRenderingSurfaceMTL(MorvaDisplaySurfaceMTL* surface) {
    // Clearing the old targets first also makes the null test on targetColorRT below mean that
    // none was made in this call.
    DestroyRenderingSurfaceMTL(surface);
    // A 960x540 target on a 1920x1080 screen needs an off-screen texture. With equal sizes and no
    // texture cache, targetColorRT stays null and the frame is drawn or resolved straight into the
    // drawable.
    const bool needTarget = surface->targetW != surface->systemW || surface->targetH != surface->systemH;
    if (surface->useCVTextureCache != 0) {
        // A target the CPU can read: a pixel buffer and the cache's texture over it.
        ios::VideoCacheObject* cache = CreateCVTextureCache();
        ios::PixelBuffer* buffer = nullptr;
        // Without a cache neither the texture nor the pixel buffer is made, and both fields end up
        // null.
        ios::VideoCacheObject* texture = cache != nullptr
                                             ? CreateReadableRTFromCVTextureCache(cache, int32_t(surface->targetW),
                                                                                  int32_t(surface->targetH), &buffer)
                                             : nullptr;
        surface->cvTextureCache = cache;
        surface->cvPixelBuffer = buffer;
        surface->cvTextureCacheTexture = texture;
        if (texture != nullptr) {
            // Takes a reference of its own, so releasing targetColorRT on destroy balances this
            // one and leaves the cache texture's reference alone.
            surface->targetColorRT = mtl::retainAs(GetMetalTextureFromCVTextureCache(texture));
            if (surface->targetColorRT != nullptr) surface->targetColorRT->label = "targetColorRT";
        }
    }
    // Also the fallback when the texture cache gave no texture: rendering still gets its
    // off-screen target, though one with no pixel buffer behind it.
    if ((needTarget || surface->useCVTextureCache != 0) && surface->targetColorRT == nullptr)
        surface->targetColorRT = MetalDisplayTexture(surface->device, mtl::TextureType2D, kMetalDisplayColorFormat,
                                                     surface->targetW, surface->targetH, 1, "targetColorRT");
    // Made whether or not there is an off-screen target. The multisampled image is resolved into
    // targetColorRT when that exists, otherwise into the drawable's texture.
    if (surface->msaaSamples > 1)
        surface->targetAAColorRT =
            MetalDisplayTexture(surface->device, mtl::TextureType2DMultisample, kMetalDisplayColorFormat,
                                surface->targetW, surface->targetH, surface->msaaSamples, "targetAAColorRT");
}

void DestroySharedDepthbufferMTL(MorvaDisplaySurfaceMTL* surface) {
    MetalDisplayRelease(surface->depthTex);
    MetalDisplayRelease(surface->stencilTex);
}

// Uses the target's size and sample count, not the screen's, because Metal requires the
// attachments of one pass to agree in sample count. Run it again whenever either of these changes.
void CreateSharedDepthbufferMTL(MorvaDisplaySurfaceMTL* surface) {
    DestroySharedDepthbufferMTL(surface);
    const bool multisampled = surface->msaaSamples > 1;
    const mtl::TextureType type = multisampled ? mtl::TextureType2DMultisample : mtl::TextureType2D;
    surface->depthTex = MetalDisplayTexture(surface->device, type, kMetalDisplayDepthFormat, surface->targetW,
                                            surface->targetH, surface->msaaSamples, nullptr);
    surface->stencilTex = MetalDisplayTexture(surface->device, type, kMetalDisplayStencilFormat, surface->targetW,
                                              surface->targetH, surface->msaaSamples, nullptr);
    surface->depthFormat = kMetalDisplayDepthFormat;
}

void DestroyEngineSurfacesMTL(MorvaDisplaySurfaceMTL* surface) {
    // Walks the addresses of the fields, not their values, so each field can be cleared once its
    // record is freed.
    for (void** record : {&surface->renderColorBuffer, &surface->renderDepthBuffer, &surface->systemColorBuffer,
                          &surface->systemDepthBuffer}) {
        DestroyMetalDisplaySurface(AsMetalRecord(*record));
        *record = nullptr;
    }
}

// Needs the colour targets and the depth and stencil textures to exist already, since the records
// take their references from them here.
void CreateEngineSurfacesMTL(MorvaDisplaySurfaceMTL* surface) {
    DestroyEngineSurfacesMTL(surface);
    const int w = int(surface->targetW), h = int(surface->targetH);
    const int samples = surface->msaaSamples > 1 ? surface->msaaSamples : 1;
    // With multisampling, the record's second texture is the resolve target. It is null here when
    // there is no off-screen target, and StartFrameRenderingMTL then puts the drawable's texture
    // there each frame.
    if (surface->targetAAColorRT != nullptr)
        surface->renderColorBuffer =
            RegisterMetalDisplayTexture(nullptr, surface->targetAAColorRT, surface->targetColorRT, w, h, samples, true);
    else if (surface->targetColorRT != nullptr)
        surface->renderColorBuffer =
            RegisterMetalDisplayTexture(nullptr, surface->targetColorRT, nullptr, w, h, 1, true);
    else
        surface->renderColorBuffer =
            CreateMetalPlaceholderSurface(nullptr, true, int(surface->systemW), int(surface->systemH), true);
    surface->renderDepthBuffer =
        RegisterMetalDisplayDepth(nullptr, surface->depthTex, surface->stencilTex, w, h, samples, true);
    // The system pair exists only beside an off-screen target. Its colour record is a placeholder
    // because the drawable's texture is not known until a frame starts.
    if (surface->targetColorRT != nullptr) {
        surface->systemColorBuffer =
            CreateMetalPlaceholderSurface(nullptr, true, int(surface->systemW), int(surface->systemH), true);
        surface->systemDepthBuffer =
            CreateMetalPlaceholderSurface(nullptr, false, int(surface->systemW), int(surface->systemH), true);
    }
}

void StartFrameRenderingMTL(MorvaDisplaySurfaceMTL* surface) {
    // A drawable already held means the frame has started; returning keeps a second call from
    // using up another of the layer's three slots.
    if (surface->layer == nullptr || surface->drawable != nullptr) return;
    surface->drawable = surface->layer->nextDrawable();
    // Without a drawable the records keep what they held, and PresentMTL later does nothing for
    // this frame.
    if (surface->drawable == nullptr) return;
    MetalDisplayRelease(surface->systemColorTex);
    surface->systemColorTex = static_cast<mtl::Texture*>(mtl::retain(surface->drawable->texture));
    RenderSurfaceMetal* renderColor = AsMetalRecord(surface->renderColorBuffer);
    if (surface->targetColorRT != nullptr) {
        if (RenderSurfaceMetal* systemColor = AsMetalRecord(surface->systemColorBuffer)) {
            // The record gets a reference of its own, so EndFrameRenderingMTL can release
            // systemColorTex while the record still points to a live texture.
            mtl::retain(surface->systemColorTex);
            mtl::release(systemColor->texture);
            systemColor->texture = surface->systemColorTex;
        }
    } else if (renderColor != nullptr) {
        // No off-screen target, so the render record itself must reach the screen. With 4 samples
        // the main texture is targetAAColorRT and the drawable's texture is the resolve; with 1
        // sample the drawable's texture is the main one and there is no resolve.
        mtl::Texture* main = surface->targetAAColorRT != nullptr ? surface->targetAAColorRT : surface->systemColorTex;
        mtl::Texture* resolve = surface->targetAAColorRT != nullptr ? surface->systemColorTex : nullptr;
        mtl::retain(main), mtl::retain(resolve);
        mtl::release(renderColor->texture), mtl::release(renderColor->secondTexture);
        renderColor->texture = main;
        renderColor->secondTexture = resolve;
    }
    if (surface->renderColorBuffer != nullptr && surface->renderDepthBuffer != nullptr)
        SetMetalBackBuffer(renderColor, AsMetalRecord(surface->renderDepthBuffer));
    else
        SetMetalBackBuffer(AsMetalRecord(surface->systemColorBuffer), AsMetalRecord(surface->systemDepthBuffer));
}

// Also called when no frame is open, as DestroyDisplaySurfaceMTL does; a null drawable is then
// simply ignored. Giving the drawable back frees its slot for a later frame.
void EndFrameRenderingMTL(MorvaDisplaySurfaceMTL* surface) {
    MetalDisplayRelease(surface->systemColorTex);
    if (surface->layer != nullptr) surface->layer->releaseDrawable(surface->drawable);
    surface->drawable = nullptr;
}

void PreparePresentMTL(MorvaDisplaySurfaceMTL* surface) {
    // Captured before the copy to the screen, so with an off-screen target the screenshot has the
    // target's size and not the window's. The render pair is bound first so that the capture reads
    // from it.
    if (surface->allowScreenshot != 0 && IsScreenshotPending()) {
        const bool renderPair = surface->renderColorBuffer != nullptr && surface->renderDepthBuffer != nullptr;
        void* color = renderPair ? surface->renderColorBuffer : surface->systemColorBuffer;
        void* depth = renderPair ? surface->renderDepthBuffer : surface->systemDepthBuffer;
        MetalRenderTargets targets{};
        targets.color[0] = AsMetalRecord(color);
        targets.depth = AsMetalRecord(depth);
        targets.colorCount = 1;
        if (targets.color[0] != nullptr && targets.depth != nullptr) ApplyMetalRenderTargets(targets);
        CaptureScreenshot();
    }
    CallRenderPluginFrameResolved();
    if (surface->targetColorRT != nullptr) {
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr) {
            ios::RecordAssertionFailure(kDisplayManagerSourcePath,
                                        "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
            return;
        }
        SetMetalBackBuffer(AsMetalRecord(surface->systemColorBuffer), AsMetalRecord(surface->systemDepthBuffer));
        // The device's back-buffer records now hold the system pair; drawing into them keeps the blit in
        // the pass the copy blit's own target switch would ask for.
        if (GfxDeviceMetal* device = GetActiveGfxDeviceMetal())
            SetMetalRenderTarget(static_cast<RenderSurfaceMetal*>(device->GetBackBufferColorSurface()),
                                 static_cast<RenderSurfaceMetal*>(device->GetBackBufferDepthSurface()));
        BlitMetalDisplayTexture(surface->targetColorRT, int(surface->targetW), int(surface->targetH),
                                int(surface->systemW), int(surface->systemH));
        // With an off-screen target the plugin call comes twice a frame: once after the scene is
        // rendered and again after the copy. Without one it comes only once.
        CallRenderPluginFrameResolved();
    }
}

void PresentMTL(MorvaDisplaySurfaceMTL* surface) {
    if (surface->drawable == nullptr) return;
    // Reads the device's buffer without taking it away, unlike CurrentMetalCommandBuffer. The
    // present must therefore come before MetalCommitFrame, which takes the buffer and commits it.
    mtl::CommandBuffer* buffer = GetCurrentMetalCommandBuffer();
    MorvaPresentDrawable(buffer, surface->layer, surface->drawable);
}

MorvaDisplaySurfaceMTL* CreateDisplaySurfaceMTL(ios::View*) {
    auto* surface = new MorvaDisplaySurfaceMTL();
    *surface = MorvaDisplaySurfaceMTL{};
    // Owned by the surface and deleted with it, whereas the device is shared and is never released
    // by the surface.
    surface->layer = new MorvaMetalLayer();
    surface->device = MorvaShellMetalDevice();
    surface->commandQueue = mtl::newCommandQueue(surface->device);
    // MorvaMainDisplayMetalCommandQueue checks this tag before it casts a base surface to the
    // Metal type.
    surface->api = apiMetal;
    return surface;
}

void DestroyDisplaySurfaceMTL(MorvaDisplaySurfaceMTL* surface) {
    if (surface == nullptr) return;
    // Comes first because it hands the drawable back to the layer, which is deleted further down.
    EndFrameRenderingMTL(surface);
    DestroyEngineSurfacesMTL(surface);
    DestroyRenderingSurfaceMTL(surface);
    DestroySharedDepthbufferMTL(surface);
    mtl::release(surface->commandQueue);
    delete surface->layer;
    delete surface;
}

// --- Frames ----------------------------------------------------------------------------------------------

int MetalPrepareFrame(MorvaDisplaySurfaceMTL* mainSurface) {
    // fetch_add returns the old value, so adding 1 gives the new index: the first frame is 1. The
    // index advances even when there is no surface to start.
    s_MetalDisplayCurrentFrame = s_MetalDisplayFrameCounter.fetch_add(1) + 1;
    if (mainSurface == nullptr) return s_MetalDisplayCurrentFrame;
    // The render pair is used only when both halves exist; otherwise both come from the system
    // pair, so the two are never mixed.
    const bool renderPair = mainSurface->renderColorBuffer != nullptr && mainSurface->renderDepthBuffer != nullptr;
    StartMetalFrame(AsMetalRecord(renderPair ? mainSurface->renderColorBuffer : mainSurface->systemColorBuffer),
                    AsMetalRecord(renderPair ? mainSurface->renderDepthBuffer : mainSurface->systemDepthBuffer),
                    s_MetalDisplayCurrentFrame);
    return s_MetalDisplayCurrentFrame;
}

void MetalCommitFrame() {
    // Metal does not allow a command buffer to be committed while one of its encoders is still
    // open.
    EndMetalRenderPass();
    mtl::CommandBuffer* buffer = CurrentMetalCommandBuffer();
    if (buffer == nullptr) return;
    // Copied because the handler runs later, when s_MetalDisplayCurrentFrame may already belong to
    // a newer frame.
    const int frame = s_MetalDisplayCurrentFrame;
    // Must be added before the commit, since Metal accepts no completion handlers on a buffer
    // already committed.
    mtl::addCompletedHandler(buffer, [frame](mtl::CommandBuffer*) { MetalFrameCompleted(frame); });
    mtl::commit(buffer);
}

int MetalLastFrameIndex() { return s_MetalDisplayCurrentFrame; }
// Trails MetalLastFrameIndex while the GPU works: with 12 as the current index and 10 here, frames
// 11 and 12 have not been reported complete.
int MetalLastCompletedFrame() { return s_MetalDisplayLastCompleted.load(); }

// --- Engine records -------------------------------------------------------------------------------------

RenderSurfaceMetal* RegisterMetalDisplayTexture(RenderSurfaceMetal* surface, mtl::Texture* texture, mtl::Texture* extra,
                                                int width, int height, int samples, bool backBuffer) {
    return RegisterMetalDisplayRecord(surface, true, texture, extra, width, height, samples, backBuffer);
}

// For a depth record the extra texture is the stencil texture, kept in the same second slot where
// a colour record keeps its resolve target.
RenderSurfaceMetal* RegisterMetalDisplayDepth(RenderSurfaceMetal* surface, mtl::Texture* texture, mtl::Texture* extra,
                                              int width, int height, int samples, bool backBuffer) {
    return RegisterMetalDisplayRecord(surface, false, texture, extra, width, height, samples, backBuffer);
}

RenderSurfaceMetal* CreateMetalPlaceholderSurface(RenderSurfaceMetal* surface, bool isColor, int width, int height,
                                                  bool backBuffer) {
    MetalSurfaceDescription description;
    description.width = width, description.height = height, description.backBuffer = backBuffer ? 1 : 0;
    // Null asks for a new placeholder; an existing record is set up again in place, with texture
    // ID 0 and the dummy flag.
    if (surface == nullptr) return CreateDummyMetalSurface(isColor, description);
    return InitMetalRenderSurface(surface, isColor, 0, description, kMetalSurfaceFlagDummy);
}

void DestroyMetalDisplaySurface(RenderSurfaceMetal* surface) {
    // Accepting null lets DestroyEngineSurfacesMTL run over records that were never made.
    if (surface != nullptr) FreeMetalSurfaceRecord(surface);
}

void SetMetalBackBuffer(RenderSurfaceMetal* color, RenderSurfaceMetal* depth) {
    SetMetalBackBufferSurfaces(color, depth);
}

void SetMetalRenderTarget(RenderSurfaceMetal* color, RenderSurfaceMetal* depth) {
    EndMetalRenderPass();
    MetalRenderTargets targets;
    std::memset(&targets, 0, sizeof(targets));
    targets.color[0] = color;
    targets.depth = depth;
    targets.colorCount = 1;
    // With an active device the switch goes through its own SetRenderTargets; the targets are
    // applied directly only when there is none.
    if (GfxDeviceMetal* device = GetActiveGfxDeviceMetal()) {
        RenderSurfaceHandle colors[1] = {color};
        device->SetRenderTargets(1, colors, depth, 0, 0);
    } else {
        ApplyMetalRenderTargets(targets);
    }
    // With half a pair the targets are still set, but no pass is opened here.
    if (color == nullptr || depth == nullptr) return;
    static const float kMetalTargetClearColor[4] = {0, 0, 0, 0};
    BeginMetalRenderPass(0x7, kMetalTargetClearColor, 0, 1.0f);
}

// Does nothing without an active device, a texture or a positive source size. It draws into
// whichever target is current, so PreparePresentMTL selects the system pair first.
void BlitMetalDisplayTexture(mtl::Texture* texture, int width, int height, int windowWidth, int windowHeight) {
    GfxDeviceMetal* device = GetActiveGfxDeviceMetal();
    if (device == nullptr || texture == nullptr || width <= 0 || height <= 0) return;
    DisplayBlitScope scope(windowWidth, windowHeight);
    LowerResBlitTexture* blit = scope.Texture();
    if (blit == nullptr) return;
    // The target's rows run top to bottom: a negative vertical texel size has the blit read it upright.
    blit->SetSize(width, height, true);
    const int textureID = blit->GetTextureID();
    // Binds the off-screen texture to the blit texture's ID, so the engine's ordinary blit samples
    // it directly with no copy in between.
    device->RegisterMetalTexture(textureID, texture, true);
    // Bilinear filtering smooths the scaling, for example from 960x540 to 1920x1080, and clamping
    // keeps the edges from blending with the opposite side.
    device->SetTextureParams(textureID, kTexDim2D, /*bilinear*/ 1, /*clamp*/ 1, 0, /*mipmaps*/ false, false);
    device->SetViewport(0, 0, windowWidth, windowHeight);
    // A pass opened by SetMetalRenderTarget is cleared on load already; otherwise the clear becomes the
    // load action of the pass the blit opens.
    if (GetMetalModuleState().passState != kMetalEncoderOpen) {
        const float black[4] = {0, 0, 0, 0};
        device->Clear(1, black, 1.0f, 0);
    }
    ImageFilters::Blit(blit, nullptr);
    EndMetalRenderPass();
}

// Runs on the framework's thread through the handler MetalCommitFrame adds. The number is stored
// as it arrives, without comparing it to the previous one, and passed on to the Metal device code.
void MetalFrameCompleted(int frame) {
    s_MetalDisplayLastCompleted.store(frame);
    SetMetalCompletedFrame(frame);
}

// --- Shell services --------------------------------------------------------------------------------------

mtl::CommandQueue* MorvaMainDisplayMetalCommandQueue() {
    if (!DisplayManager::Exists() || DisplayManager::Instance().mainDisplay() == nullptr) return nullptr;
    MorvaDisplaySurfaceBase* base = DisplayManager::Instance().mainDisplay()->surface();
    // The tag is tested before the cast because a display may hold another API's surface, which
    // has no commandQueue field to read.
    if (base == nullptr || base->api != apiMetal) return nullptr;
    return static_cast<MorvaDisplaySurfaceMTL*>(base)->commandQueue;
}

mtl::CommandBuffer* CurrentMetalCommandBuffer() {
    // Takes the buffer out of the device's hands; autorelease balances the reference taken over,
    // so the caller must not release it.
    return static_cast<mtl::CommandBuffer*>(mtl::autorelease(TakeMetalCommandBuffer()));
}

mtl::Device* MorvaShellMetalDevice() {
    // Until GetMetalDevice gives a device this returns null and tries again on the next call;
    // after that the same object is returned each time.
    if (s_MetalDisplayDevice == nullptr && GetMetalDevice() != nullptr) s_MetalDisplayDevice = new mtl::Device();
    return s_MetalDisplayDevice;
}

void InstallMetalShellServices() {
    // Made before the services are handed over, because the bundle service only reads the
    // variable. Unlike the device, it is not tried again when asked for.
    if (s_MetalDisplayBundle == nullptr && MorvaGetMetalBundle() != nullptr) s_MetalDisplayBundle = new mtl::Bundle();
    MetalShellServices services;
    services.startAppShellRendering = [](int* width, int* height) { MorvaInitMainDisplayRendering(width, height); };
    services.getMetalFrameworkBundle = [] { return s_MetalDisplayBundle; };
    services.getMetalDevice = [] { return MorvaShellMetalDevice(); };
    services.getMainDisplayCommandQueue = &MorvaMainDisplayMetalCommandQueue;
    services.startFrameRendering = [] { MorvaStartFrameRendering(); };
    services.presentFrameViaAppController = [] { PresentFrameViaAppController(); };
    SetMetalShellServices(services);
}
