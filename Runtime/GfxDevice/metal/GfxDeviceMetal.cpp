/*
 * Runs a Metal renderer over one module-wide state: command buffer, open encoder, current targets,
 * viewport and scissor. Setting targets only records them; a pass opens later, through a clear
 * that becomes its load action or through EnsureMetalRenderPass, and ends before new targets, a
 * present or the device's destruction. Ending it forgets colour target 0 and the depth surface, so
 * targets must be set again before another pass. The device remembers what it bound, and
 * InvalidateState drops that when the targets change or a frame is presented. The shell starts a
 * frame with StartMetalFrame and can take over the command buffer.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include <cstddef>
#include <cstring>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalFixedFunction.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "platform/metal/Metal.h"

namespace {
// Shared by the free functions and the device. The device's destructor empties it, so it serves
// one device at a time.
MetalModuleState s_MetalModule;
MetalClasses s_MetalClasses;
MetalShellServices s_MetalShell;
GfxDeviceMetal* s_ActiveMetalDevice = nullptr;
void (*s_MetalClearQuad)(uint32_t, const float[4]) = &ClearRectWithQuad;

// Makes slot own value. The new object is retained before the old one is released, so a value kept
// alive only through the old one survives the swap. Assigning the pointer already held changes no
// reference count.
template <class T>
void MetalAssignStrong(T*& slot, T* value) {
    if (slot == value) return;
    mtl::retain(value);
    mtl::release(slot);
    slot = value;
}

void BeginMetalCommandBuffer() {
    MetalModuleState& m = s_MetalModule;
    mtl::CommandQueue* queue =
        s_MetalShell.getMainDisplayCommandQueue != nullptr ? s_MetalShell.getMainDisplayCommandQueue() : nullptr;
    MetalAssignStrong(m.commandQueue, queue);
    // Made only when there is none, so a second call in the same frame, as from StartMetalFrame
    // and then BeginFrame, keeps the buffer and the work already encoded in it.
    if (m.commandBuffer == nullptr) MetalAssignStrong(m.commandBuffer, mtl::commandBuffer(m.commandQueue));
}

void ApplyMetalViewportToEncoder() {
    MetalModuleState& m = s_MetalModule;
    mtl::setViewport(m.encoder, mtl::Viewport{double(m.viewport[0]), double(m.viewport[1]), double(m.viewport[2]),
                                              double(m.viewport[3]), 0.0, 1.0});
}
void ApplyMetalScissorToEncoder() {
    MetalModuleState& m = s_MetalModule;
    // The rectangle's fields are unsigned, so a negative value would turn into a huge one; x = -5
    // becomes 0 here.
    mtl::setScissorRect(m.encoder,
                        mtl::ScissorRect{uint64_t(std::max(0, m.scissor[0])), uint64_t(std::max(0, m.scissor[1])),
                                         uint64_t(std::max(0, m.scissor[2])), uint64_t(std::max(0, m.scissor[3]))});
}
void SetMetalViewport(int x, int y, int width, int height) {
    MetalModuleState& m = s_MetalModule;
    m.viewport[0] = x, m.viewport[1] = y, m.viewport[2] = width, m.viewport[3] = height;
    // Without an open encoder the values are only stored, and BeginMetalRenderPass applies them
    // when it opens one. The scissor works the same way.
    if (m.encoder != nullptr) ApplyMetalViewportToEncoder();
}
void SetMetalScissorRect(int x, int y, int width, int height) {
    MetalModuleState& m = s_MetalModule;
    m.scissor[0] = x, m.scissor[1] = y, m.scissor[2] = width, m.scissor[3] = height;
    if (m.encoder != nullptr) ApplyMetalScissorToEncoder();
}
void ResetMetalScissorRect() {
    RenderSurfaceMetal* color = s_MetalModule.targets.color[0];
    SetMetalScissorRect(0, 0, color != nullptr ? color->width : 0, color != nullptr ? color->height : 0);
}

mtl::LoadAction MetalLoadAction(bool clear, uint8_t discard) {
    // A clear wins over a discard. Otherwise a discard of 2 lets the old contents go, and other
    // values load them.
    if (clear) return mtl::LoadActionClear;
    return discard == 2 ? mtl::LoadActionDontCare : mtl::LoadActionLoad;
}
}  // namespace

MetalModuleState& GetMetalModuleState() { return s_MetalModule; }
const MetalClasses& GetMetalClasses() { return s_MetalClasses; }
MetalShellServices& GetMetalShellServices() { return s_MetalShell; }
void SetMetalShellServices(const MetalShellServices& services) { s_MetalShell = services; }
GfxDeviceMetal* GetActiveGfxDeviceMetal() { return s_ActiveMetalDevice; }
void SetMetalClearQuadFunction(void (*clearQuad)(uint32_t, const float[4])) {
    // Null puts the default quad back, so ClearMetalTargets is never left with a null function to
    // call.
    s_MetalClearQuad = clearQuad != nullptr ? clearQuad : &ClearRectWithQuad;
}

bool LookUpMetalClasses() {
    mtl::Bundle* bundle =
        s_MetalShell.getMetalFrameworkBundle != nullptr ? s_MetalShell.getMetalFrameworkBundle() : nullptr;
    MetalClasses& c = s_MetalClasses;
    c.depthStencilDescriptor = mtl::classNamed(bundle, "MTLDepthStencilDescriptor");
    c.stencilDescriptor = mtl::classNamed(bundle, "MTLStencilDescriptor");
    c.renderPipelineDescriptor = mtl::classNamed(bundle, "MTLRenderPipelineDescriptor");
    c.renderPipelineColorAttachmentDescriptor = mtl::classNamed(bundle, "MTLRenderPipelineColorAttachmentDescriptor");
    c.renderPassDescriptor = mtl::classNamed(bundle, "MTLRenderPassDescriptor");
    c.renderPassAttachmentDescriptor = mtl::classNamed(bundle, "MTLRenderPassAttachmentDescriptor");
    c.renderPassColorAttachmentDescriptor = mtl::classNamed(bundle, "MTLRenderPassColorAttachmentDescriptor");
    c.renderPassDepthAttachmentDescriptor = mtl::classNamed(bundle, "MTLRenderPassDepthAttachmentDescriptor");
    c.renderPassStencilAttachmentDescriptor = mtl::classNamed(bundle, "MTLRenderPassStencilAttachmentDescriptor");
    c.samplerDescriptor = mtl::classNamed(bundle, "MTLSamplerDescriptor");
    c.vertexDescriptor = mtl::classNamed(bundle, "MTLVertexDescriptor");
    c.vertexAttributeDescriptor = mtl::classNamed(bundle, "MTLVertexAttributeDescriptor");
    c.vertexBufferLayoutDescriptor = mtl::classNamed(bundle, "MTLVertexBufferLayoutDescriptor");
    c.textureDescriptor = mtl::classNamed(bundle, "MTLTextureDescriptor");
    // Walks the struct as an array of pointers from its first field. This holds only while
    // MetalClasses contains nothing but class pointers and depthStencilDescriptor comes first; a
    // field of another type would be read as a pointer. One class that isn't found fails the whole
    // lookup.
    const mtl::Class* const* all = &c.depthStencilDescriptor;
    for (size_t i = 0; i < sizeof(MetalClasses) / sizeof(const mtl::Class*); ++i)
        if (all[i] == nullptr) return false;
    return true;
}

// --- Creation and capabilities --------------------------------------------------------------------
void InitMetalCaps(GraphicsCaps& caps) {
    PrintToConsole("Initializing Metal device caps\n");
    // Read from the module state, so the device has to be stored there before this runs; without
    // one the name is empty.
    caps.rendererString = s_MetalModule.device != nullptr ? s_MetalModule.device->name : std::string();
    caps.vendorString = "Apple";
    caps.versionString = "Metal";
    caps.fixedVersionString = caps.versionString;
    caps.driverVersionString = caps.versionString;
    caps.shaderCaps = 30;
    caps.maxLights = 8;
    caps.maxAnisoLevel = 16;
    caps.maxTexImageUnits = caps.maxTexCoords = caps.maxTexUnits = 16;
    caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 4096;
    caps.maxMRTs = 4;
    caps.hasTextureMaxLevel = true;
    caps.hasBlendMinMax = true;
    caps.hasBlendSub = true;
    caps.hasBlendColorFactors = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasRenderToTexture = true;
    caps.has3DTexture = true;
    caps.npotTextureLevel = caps.npotRenderTextureLevel = 2;
    caps.hasSRGBReadWrite = true;
    caps.hasPackedDepthStencil = true;
    caps.hasDepth24 = true;
    caps.hasNativeDepthTexture = true;
    caps.stencilInDepthTexture = true;
    caps.hasNativeShadowMap = true;
    caps.hasVertexHalfFloat = true;
    caps.reservedFloat = 128.0f;
    caps.reservedInt = 1;
    caps.reservedWord = 0;
    // The table is cleared first, so a format that isn't listed below reads as unsupported
    // whatever the table held before.
    for (bool& supported : caps.supportsTextureFormat) supported = false;
    caps.supportsTextureFormat[14] = true;
    for (int format : {30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47}) caps.supportsTextureFormat[format] = true;
    // Of the formats 0 to 20, all but 7, 9, 10 and 20 are marked, which makes seventeen.
    for (int format = 0; format < 21; ++format)
        caps.supportsRenderTextureFormat[format] = format != 7 && format != 9 && format != 10 && format != 20;
}

GfxDevice* CreateMetalGfxDevice() {
    // The shell installs its Metal services when its probe chose Metal; before that there is no Metal
    // device to make one over, and no display to start.
    if (s_MetalShell.getMetalDevice == nullptr) return nullptr;
    int width = 0, height = 0;
    // Comes before the device is fetched, and fills in the screen size that the window rectangle
    // uses. Without this hook the size stays 0 x 0.
    if (s_MetalShell.startAppShellRendering != nullptr) s_MetalShell.startAppShellRendering(&width, &height);
    PrintToConsole("Init: screen size %ix%i\n", width, height);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetWindowRect(Rectf(0.0f, 0.0f, float(width), float(height)));
    mtl::Device* device = s_MetalShell.getMetalDevice();
    if (device == nullptr) return nullptr;
    // Every descriptor comes from the bundle's classes: without them no pass, state or texture could be
    // made, so a device without its bundle is refused instead of drawing nothing.
    if (!LookUpMetalClasses()) {
        ErrorString("Metal device: the Metal framework bundle is not loaded; cannot create the device");
        return nullptr;
    }
    // Stored before the caps are filled, because InitMetalCaps takes the renderer name from it.
    // The constructor assigns the same pointer again, which changes nothing.
    MetalAssignStrong(s_MetalModule.device, device);
    InitMetalCaps(GetGraphicsCaps());
    return new GfxDeviceMetal(device);
}

void RegisterGfxDeviceMetal() {
    RegisterGfxDeviceConstructor(kGfxRendererMetal, &CreateMetalGfxDevice);
    RegisterGpuProgramMetal();
    RegisterMetalTextureRecordPoolLifetime();
}

GfxDeviceMetal::GfxDeviceMetal(mtl::Device* metalDevice) {
    m_ConstantRing.Reset();
    std::memset(m_BoundTextures, 0xFF, sizeof(m_BoundTextures));
    LookUpMetalClasses();
    MetalAssignStrong(s_MetalModule.device, metalDevice);
    RenderSurfaceMetal& color = s_MetalModule.backBufferColor;
    RenderSurfaceMetal& depth = s_MetalModule.backBufferDepth;
    // The two surfaces live in the module state and may still hold textures. The structs are
    // overwritten just below, which would drop the pointers without giving up their references.
    mtl::release(color.texture), mtl::release(color.secondTexture);
    mtl::release(depth.texture), mtl::release(depth.secondTexture);
    color = RenderSurfaceMetal();
    depth = RenderSurfaceMetal();
    color.samples = depth.samples = 1;
    color.isBackbuffer = depth.isBackbuffer = 1;
    color.isColor = 1;
    m_BackBufferColor = &color;
    m_BackBufferDepth = &depth;
    m_ConstantRing.BeginFrame(0);
    ResetDeviceState();
    m_Renderer = kGfxRendererMetal;
    m_UsesOpenGLTextureCoords = false;
    m_UsesHalfTexelOffset = false;
    m_IsThreadable = true;
    // Marks the raster and depth-stencil state as dirty and forgets the bindings, so the first
    // draws can't rely on anything from before.
    InvalidateState();
    ResetFrameStats();
    m_DeviceIntOption = -1;
    static const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Four ones, bound at buffer index 5 by BindDefaultAttributeBuffer.
    m_DefaultAttributeBuffer = MetalNewBuffer(kOnes, sizeof(kOnes));
    m_FogConstantBuffer = MetalNewBuffer(nullptr, 32768);
    mtl::setLabel(m_FogConstantBuffer, "FogConstantBuffer");
    for (float& value : m_LastFogConstants) value = -1.0f;
    // Set last, so StartMetalFrame and SetMetalCompletedFrame reach the device only once it is
    // fully built.
    s_ActiveMetalDevice = this;
}

GfxDeviceMetal::~GfxDeviceMetal() {
    // Must come first: an encoder may not be released without being ended, and ending the pass can
    // still add a mipmap blit to the command buffer that is released further down.
    EndMetalRenderPass();
    ReleaseSharedIndexPool();
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    for (int stream = 0; stream < 4; ++stream) mtl::release(m_BoundStreams[stream]);
    m_ConstantRing.Reset();
    for (auto& entry : m_SamplerCache) mtl::release(entry.second);
    m_SamplerCache.clear();
    for (auto& entry : m_PipelineCache) mtl::release(entry.second);
    m_PipelineCache.clear();
    for (auto& entry : m_DepthStencilCache) mtl::release(entry.second);
    m_DepthStencilCache.clear();
    m_VertexDescriptors.Clear();
    // The generated programs are this device's; the pipeline states naming them went above.
    ClearMetalFixedFunctionCache();
    ReleaseMetalTextures();
    mtl::release(m_PlaceholderTexture);
    mtl::release(m_FogConstantBuffer);
    mtl::release(m_DefaultAttributeBuffer);
    MetalModuleState& m = s_MetalModule;
    mtl::release(m.commandBuffer);
    m.commandBuffer = nullptr;
    mtl::release(m.commandQueue);
    m.commandQueue = nullptr;
    for (RenderSurfaceMetal* surface : {&m.backBufferColor, &m.backBufferDepth}) {
        mtl::release(surface->texture), mtl::release(surface->secondTexture);
        *surface = RenderSurfaceMetal();
    }
    // The back buffers keep their addresses, so old targets left here could make the next device's
    // first SetRenderTargets compare equal and return without doing anything.
    m.targets = MetalRenderTargets{};
    m.passState = kMetalTargetsSet;
    std::memset(m.viewport, 0, sizeof(m.viewport));
    std::memset(m.scissor, 0, sizeof(m.scissor));
    mtl::release(m.device);
    m.device = nullptr;
    ReleaseDeviceState();
    // Cleared only while it still names this device, so one registered later stays registered.
    if (s_ActiveMetalDevice == this) s_ActiveMetalDevice = nullptr;
}

// --- Frames and passes ---------------------------------------------------------------------------
void GfxDeviceMetal::InvalidateState() {
    m_CurrentBlend = nullptr;
    m_CurrentRaster = nullptr;
    m_CurrentDepth = nullptr;
    m_CurrentStencil = nullptr;
    // The setters raise these flags only on a change, and null is now the remembered state, so a
    // following set of null would raise nothing. They are raised here for that reason.
    m_RasterDirty = m_DepthStencilDirty = true;
    m_StencilRef = -1;
    std::memset(m_BoundTextures, 0xFF, sizeof(m_BoundTextures));
    for (int stream = 0; stream < 4; ++stream) {
        mtl::release(m_BoundStreams[stream]);
        m_BoundStreams[stream] = nullptr;
        // No real offset equals -1, so the next bind reaches the encoder even for a null buffer at
        // offset 0.
        m_BoundStreamOffsets[stream] = -1;
    }
    m_ActiveTextureUnits = 0;
    m_TexGenPositionMask = m_TexGenNormalMask = 0;
    m_CurrentPipeline = nullptr;
    for (MetalTextureUnit& unit : m_TextureUnits) unit = MetalTextureUnit();
    for (int stage = 0; stage < 2; ++stage) m_Programs[stage] = nullptr, m_ProgramParams[stage] = nullptr;
    m_FixedFunctionDraw = false;
    // Swapping with an empty vector frees the storage, where clear() would keep the capacity.
    std::vector<MetalImmediateVertex>().swap(m_ImmediateVertices);
    m_ImmediateCurrent = MetalImmediateVertex{};
    m_ImmediateColorSet = false;
}

void GfxDeviceMetal::SetCurrentFrame(int frame) {
    m_ConstantRing.BeginFrame(frame);
    // The pool gets the completed frame as known at this moment; a completion reported later
    // reaches it at the next call.
    BeginSharedIndexPoolFrame(frame, m_CompletedFrame);
    if (m_DynamicVBO != nullptr) m_DynamicVBO->BeginFrame(frame);
    m_CurrentFrame = frame;
}

void GfxDeviceMetal::SetCompletedFrame(int frame) {
    m_ConstantRing.SetCompletedFrame(frame);
    m_CompletedFrame = frame;
}

void GfxDeviceMetal::BeginFrame() {
    // The shell is told once for each frame number: a second BeginFrame without a SetCurrentFrame
    // in between skips the call but still makes sure there is a command buffer.
    if (m_CurrentFrame != m_StartNotifiedFrame) {
        if (s_MetalShell.startFrameRendering != nullptr) s_MetalShell.startFrameRendering();
        m_StartNotifiedFrame = m_CurrentFrame;
    }
    m_InsideFrame = true;
    BeginMetalCommandBuffer();
}

void GfxDeviceMetal::EndFrame() { m_InsideFrame = false; }

void GfxDeviceMetal::PresentToScreen() {
    // The pass has to end before the shell presents, because a command buffer can't be committed
    // while an encoder on it is open. The state is dropped afterwards, since the next encoder
    // starts with nothing bound.
    EndMetalRenderPass();
    if (s_MetalShell.presentFrameViaAppController != nullptr) s_MetalShell.presentFrameViaAppController();
    InvalidateState();
}

void GfxDeviceMetal::Clear(uint32_t clearFlags, const float* color, float depth, int stencil) {
    // Stencil and depth change places between the two signatures.
    ClearMetalTargets(clearFlags, color, stencil, depth);
}

void GfxDeviceMetal::SetViewport(int x, int y, int width, int height) { SetMetalViewport(x, y, width, height); }
void GfxDeviceMetal::GetViewport(int* outValues) { std::memcpy(outValues, s_MetalModule.viewport, 4 * sizeof(int)); }
void GfxDeviceMetal::SetScissorRect(int x, int y, int width, int height) { SetMetalScissorRect(x, y, width, height); }
void GfxDeviceMetal::DisableScissor() { ResetMetalScissorRect(); }
void GfxDeviceMetal::GetScissorRect(int* outValues) { std::memcpy(outValues, s_MetalModule.scissor, 4 * sizeof(int)); }

void GfxDeviceMetal::SetRenderTargets(int count, const RenderSurfaceHandle* colorSurfaces,
                                      RenderSurfaceHandle depthSurface, int mipLevel, int cubeFace) {
    MetalRenderTargets targets;
    // Zeroed as raw bytes because the comparison below is a memcmp: padding and unused colour
    // slots must not make equal targets look different.
    std::memset(&targets, 0, sizeof(targets));
    count = std::clamp(count, 0, 4);
    for (int i = 0; i < count; ++i) targets.color[i] = static_cast<RenderSurfaceMetal*>(colorSurfaces[i]);
    targets.depth = static_cast<RenderSurfaceMetal*>(depthSurface);
    targets.colorCount = count;
    targets.mipLevel = mipLevel;
    targets.face = std::clamp(cubeFace, 0, 5);
    // Setting the same targets again keeps the open pass. Once a pass has ended, colour target 0
    // and depth are null in the module state, so the same surfaces no longer match and can start a
    // new pass.
    if (std::memcmp(&targets, &s_MetalModule.targets, sizeof(targets)) == 0) return;
    ++m_Stats.renderTargetChanges;
    // New targets mean a new encoder, which has none of the old one's bindings.
    InvalidateState();
    ApplyMetalRenderTargets(targets);
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderColorSurface(int index) {
    // An index outside 0 to 3 gives null, and so does slot 0 after a pass has ended.
    return index >= 0 && index < 4 ? s_MetalModule.targets.color[index] : nullptr;
}
RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderDepthSurface() { return s_MetalModule.targets.depth; }
int GfxDeviceMetal::GetCurrentTargetWidth() {
    RenderSurfaceMetal* color = s_MetalModule.targets.color[0];
    return color != nullptr ? color->width : 0;
}
int GfxDeviceMetal::GetCurrentTargetHeight() {
    RenderSurfaceMetal* color = s_MetalModule.targets.color[0];
    return color != nullptr ? color->height : 0;
}
void* GfxDeviceMetal::GetNativeDevicePointer() { return s_MetalModule.device; }

void ApplyMetalRenderTargets(const MetalRenderTargets& targets) {
    MetalModuleState& m = s_MetalModule;
    // Has to run before the new targets are stored: it reads the old colour target 0 to decide on
    // mipmaps and then clears that slot and the depth, which would wipe the new ones.
    EndMetalRenderPass();
    m.targets = targets;
    m.passState = kMetalTargetsSet;
    RenderSurfaceMetal* color = targets.color[0];
    // Each mip level halves the size, so a width of 256 at level 2 gives 256 >> 2 = 64. Viewport
    // and scissor are both reset to the full level; a caller wanting less sets them after the
    // targets.
    int width = color != nullptr ? color->width >> targets.mipLevel : 0;
    int height = color != nullptr ? color->height >> targets.mipLevel : 0;
    SetMetalViewport(0, 0, width, height);
    SetMetalScissorRect(0, 0, width, height);
}

void EndMetalRenderPass() {
    MetalModuleState& m = s_MetalModule;
    // Does nothing unless an encoder is open, so it can be called without knowing whether anything
    // was drawn. Targets that were set but never opened stay set.
    if (m.passState != kMetalEncoderOpen) return;
    mtl::endEncoding(m.encoder);
    // Gives up the reference taken in BeginMetalRenderPass. The null pointer then tells the
    // viewport and scissor setters to store their values only.
    mtl::release(m.encoder);
    m.encoder = nullptr;
    RenderSurfaceMetal* color = m.targets.color[0];
    // Runs only when the surface has both flags. The blit goes into the same command buffer after
    // the render encoder has ended, because a command buffer allows one open encoder at a time and
    // the smaller levels are made from the finished image.
    if (color != nullptr && color->texture != nullptr &&
        (color->flags & (kMetalSurfaceFlagMipmapped | kMetalSurfaceFlagAutoMipmaps)) ==
            (kMetalSurfaceFlagMipmapped | kMetalSurfaceFlagAutoMipmaps)) {
        mtl::BlitCommandEncoder* blit = mtl::blitCommandEncoder(m.commandBuffer);
        mtl::generateMipmapsForTexture(blit, color->texture);
        mtl::endEncoding(blit);
    }
    // With these two cleared, BeginMetalRenderPass refuses to open another pass until targets are
    // set again.
    m.passState = kMetalPassEnded;
    m.targets.color[0] = nullptr;
    m.targets.depth = nullptr;
}

void BeginMetalRenderPass(uint32_t clearFlags, const float* color, int stencil, float depth) {
    MetalModuleState& m = s_MetalModule;
    MetalRenderTargets& t = m.targets;
    // Colour target 0 and the depth surface are required (the viewport and the descriptor read them);
    // a pass without them is refused rather than built over a missing surface.
    if (t.color[0] == nullptr || t.depth == nullptr) {
        ErrorString("Metal: a render pass needs colour target 0 and a depth surface; the pass is skipped");
        return;
    }
    const MetalClasses& classes = s_MetalClasses;
    mtl::RenderPassDescriptor* pass =
        static_cast<mtl::RenderPassDescriptor*>(mtl::allocInit(classes.renderPassDescriptor));
    static const float kBlack[4] = {0, 0, 0, 0};
    // No colour means zero in all four channels, alpha included.
    if (color == nullptr) color = kBlack;
    for (int i = 0; i < t.colorCount; ++i) {
        RenderSurfaceMetal* surface = t.color[i];
        // An empty slot is skipped without moving the later ones: their attachments keep index i.
        if (surface == nullptr || surface->texture == nullptr) continue;
        auto* attachment = static_cast<mtl::RenderPassAttachmentDescriptor*>(
            mtl::allocInit(classes.renderPassColorAttachmentDescriptor));
        if (attachment == nullptr) continue;
        mtl::setTexture(attachment, surface->texture);
        attachment->slice = uint64_t(t.face);
        attachment->level = uint64_t(t.mipLevel);
        attachment->clearColor = mtl::ClearColor{color[0], color[1], color[2], color[3]};
        // Bit 0x1 clears colour, 0x2 depth and 0x4 stencil. Flags of 3 thus clear colour and
        // depth, while stencil is loaded, or left undefined if the surface was discarded.
        attachment->loadAction = MetalLoadAction((clearFlags & 0x1) != 0, surface->discard);
        if (surface->dontStore == 1)
            attachment->storeAction = mtl::StoreActionDontCare;
        else if (surface->samples <= 1)
            attachment->storeAction = mtl::StoreActionStore;
        // Applies after the choice above and replaces it: a surface with 2 or more samples
        // resolves into its secondTexture even when dontStore is 1.
        if (surface->samples >= 2) {
            attachment->storeAction = mtl::StoreActionMultisampleResolve;
            mtl::setResolveTexture(attachment, surface->secondTexture);
        }
        mtl::setColorAttachment(pass, i, attachment);
        mtl::release(attachment);
        // Both requests last for one pass. Left set, a discard would make the next pass on this
        // surface lose what this one draws.
        surface->discard = 0;
        surface->dontStore = 0;
    }
    RenderSurfaceMetal* depthSurface = t.depth;
    // Shared by depth and stencil, which differ in class, texture and clear value. On a depth
    // surface secondTexture holds the stencil, not a resolve target as on a colour surface.
    // Multisampled depth and stencil are not stored after the pass.
    auto depthLikeAttachment = [&](const mtl::Class* cls, mtl::Texture* texture, bool clear) {
        auto* attachment = static_cast<mtl::RenderPassAttachmentDescriptor*>(mtl::allocInit(cls));
        if (attachment == nullptr) return attachment;
        mtl::setTexture(attachment, texture);
        attachment->slice = uint64_t(t.face);
        attachment->loadAction = MetalLoadAction(clear, depthSurface->discard);
        attachment->storeAction = depthSurface->dontStore == 1 || depthSurface->samples > 1 ? mtl::StoreActionDontCare
                                                                                            : mtl::StoreActionStore;
        return attachment;
    };
    if (depthSurface->texture != nullptr) {
        auto* attachment = depthLikeAttachment(classes.renderPassDepthAttachmentDescriptor, depthSurface->texture,
                                               (clearFlags & 0x2) != 0);
        if (attachment != nullptr) attachment->clearDepth = depth;
        mtl::setDepthAttachment(pass, attachment);
        mtl::release(attachment);
    }
    if (depthSurface->secondTexture != nullptr) {
        auto* attachment = depthLikeAttachment(classes.renderPassStencilAttachmentDescriptor,
                                               depthSurface->secondTexture, (clearFlags & 0x4) != 0);
        if (attachment != nullptr) attachment->clearStencil = uint32_t(stencil);
        mtl::setStencilAttachment(pass, attachment);
        mtl::release(attachment);
    }
    // Reset only here, because the depth and the stencil attachment both read these values.
    depthSurface->discard = 0;
    depthSurface->dontStore = 0;
    // The encoder is retained because later calls go on using it until EndMetalRenderPass; the
    // descriptor is no longer needed once the encoder exists.
    MetalAssignStrong(m.encoder, mtl::renderCommandEncoderWithDescriptor(m.commandBuffer, pass));
    mtl::release(pass);
    m.passState = kMetalEncoderOpen;
    // A new encoder knows nothing of a viewport or scissor set before it was opened, so the stored
    // ones are applied now.
    ApplyMetalViewportToEncoder();
    ApplyMetalScissorToEncoder();
}

void EnsureMetalRenderPass() {
    // With no clear flags the contents are loaded, or left undefined after a discard, and the
    // stencil and depth values passed here go unused.
    if (s_MetalModule.passState != kMetalEncoderOpen) BeginMetalRenderPass(0, nullptr, 0, 1.0f);
}

void ClearMetalTargets(uint32_t clearFlags, const float* color, int stencil, float depth) {
    // Targets are set but no encoder is open, so the clear can be the pass's load action and needs
    // no draw. A load action can't change once the pass is open, so a later clear is drawn as a
    // quad instead.
    if (s_MetalModule.passState == kMetalTargetsSet) {
        BeginMetalRenderPass(clearFlags, color, stencil, depth);
        return;
    }
    static const float kBlack[4] = {0, 0, 0, 0};
    s_MetalClearQuad(clearFlags, color != nullptr ? color : kBlack);
}

// --- Shell entry points --------------------------------------------------------------------------
void SetMetalBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth) {
    auto copy = [](RenderSurfaceMetal& to, const RenderSurfaceMetal* from) {
        // A null source leaves the stored surface as it was, and a surface given as its own source
        // needs no copy.
        if (from == nullptr || from == &to) return;
        mtl::Texture* texture = from->texture;
        mtl::Texture* second = from->secondTexture;
        // Retained before the old textures are released, since the shell may pass the same texture
        // again and the release could otherwise free it.
        mtl::retain(texture), mtl::retain(second);
        mtl::release(to.texture), mtl::release(to.secondTexture);
        to = *from;
        to.texture = texture;
        to.secondTexture = second;
    };
    copy(s_MetalModule.backBufferColor, color);
    copy(s_MetalModule.backBufferDepth, depth);
}

void StartMetalFrame(RenderSurfaceMetal* color, RenderSurfaceMetal* depth, int frame) {
    BeginMetalCommandBuffer();
    SetMetalBackBufferSurfaces(color, depth);
    MetalModuleState& m = s_MetalModule;
    // The last frame's contents aren't wanted, so the first pass doesn't load them. This comes
    // after the copy, which overwrites the whole struct and would undo it.
    m.backBufferColor.discard = 2;
    m.backBufferDepth.discard = 2;
    GfxDeviceMetal* device = s_ActiveMetalDevice;
    if (device == nullptr) return;
    // The device gets the module's own copies, whose addresses stay the same from frame to frame,
    // so it never keeps a pointer to the caller's structs.
    RenderSurfaceHandle colors[1] = {&m.backBufferColor};
    device->SetRenderTargets(1, colors, &m.backBufferDepth, 0, 0);
    device->SetCurrentFrame(frame);
}

mtl::CommandBuffer* TakeMetalCommandBuffer() {
    // The module's reference goes to the caller, who has to release it. With the slot null, the
    // next BeginMetalCommandBuffer makes a new buffer.
    mtl::CommandBuffer* buffer = s_MetalModule.commandBuffer;
    s_MetalModule.commandBuffer = nullptr;
    return buffer;
}

mtl::CommandBuffer* GetCurrentMetalCommandBuffer() {
    mtl::CommandBuffer* buffer = s_MetalModule.commandBuffer;
    // Retained and autoreleased, so the result stays valid for the caller until the pool drains,
    // even if the module gives up its own reference meanwhile. The caller doesn't release it.
    mtl::retain(buffer);
    return static_cast<mtl::CommandBuffer*>(mtl::autorelease(buffer));
}

void SetMetalCompletedFrame(int frame) {
    // A completion reported while there is no device is dropped.
    if (s_ActiveMetalDevice != nullptr) s_ActiveMetalDevice->SetCompletedFrame(frame);
}

// --- Render states ---------------------------------------------------------------------------------
template <class T>
bool GfxDeviceMetal::InternLess<T>::operator()(const InternKey<T>& a, const InternKey<T>& b) const {
    // The order has no meaning of its own; it only has to be consistent, so that equal bytes find
    // the same entry.
    return std::memcmp(a.bytes, b.bytes, sizeof(T)) < 0;
}

// Writes a description's field into the zero-filled key at the field's own offset.
#define METAL_INTERN_FIELD(key, Type, state, field) \
    std::memcpy((key).bytes + offsetof(Type, field), &(state).field, sizeof((state).field))

DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state) {
    // The key starts as zeros and takes the fields one by one, so padding in the caller's struct
    // can't make equal states look different. A field added to GfxBlendState has to be added here
    // too; otherwise states that differ only in it would share whichever entry came first. The
    // other three Create functions follow the same rule.
    InternKey<GfxBlendState> key{};
    METAL_INTERN_FIELD(key, GfxBlendState, state, srcBlend);
    METAL_INTERN_FIELD(key, GfxBlendState, state, dstBlend);
    METAL_INTERN_FIELD(key, GfxBlendState, state, srcBlendAlpha);
    METAL_INTERN_FIELD(key, GfxBlendState, state, dstBlendAlpha);
    METAL_INTERN_FIELD(key, GfxBlendState, state, blendOp);
    METAL_INTERN_FIELD(key, GfxBlendState, state, blendOpAlpha);
    METAL_INTERN_FIELD(key, GfxBlendState, state, renderTargetWriteMask);
    METAL_INTERN_FIELD(key, GfxBlendState, state, alphaTest);
    METAL_INTERN_FIELD(key, GfxBlendState, state, alphaToMask);
    // emplace leaves a known key alone and returns its entry, so equal descriptions give the same
    // pointer. The container owns the state; callers only hold the pointer.
    auto it = m_BlendStates.emplace(key, state).first;
    return reinterpret_cast<DeviceBlendState*>(&it->second);
}
DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state) {
    InternKey<GfxDepthState> key{};
    METAL_INTERN_FIELD(key, GfxDepthState, state, depthWrite);
    METAL_INTERN_FIELD(key, GfxDepthState, state, depthFunc);
    auto it = m_DepthStates.emplace(key, state).first;
    return reinterpret_cast<DeviceDepthState*>(&it->second);
}
DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state) {
    // Front and back faces have separate fields in the key, so two states that differ only for
    // back faces stay apart.
    InternKey<GfxStencilState> key{};
    METAL_INTERN_FIELD(key, GfxStencilState, state, stencilEnable);
    METAL_INTERN_FIELD(key, GfxStencilState, state, readMask);
    METAL_INTERN_FIELD(key, GfxStencilState, state, writeMask);
    METAL_INTERN_FIELD(key, GfxStencilState, state, stencilFuncFront);
    METAL_INTERN_FIELD(key, GfxStencilState, state, stencilPassOpFront);
    METAL_INTERN_FIELD(key, GfxStencilState, state, stencilFailOpFront);
    METAL_INTERN_FIELD(key, GfxStencilState, state, stencilZFailOpFront);
    METAL_INTERN_FIELD(key, GfxStencilState, state, stencilFuncBack);
    METAL_INTERN_FIELD(key, GfxStencilState, state, stencilPassOpBack);
    METAL_INTERN_FIELD(key, GfxStencilState, state, stencilFailOpBack);
    METAL_INTERN_FIELD(key, GfxStencilState, state, stencilZFailOpBack);
    auto it = m_StencilStates.emplace(key, state).first;
    return reinterpret_cast<DeviceStencilState*>(&it->second);
}
DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state) {
    InternKey<GfxRasterState> key{};
    METAL_INTERN_FIELD(key, GfxRasterState, state, cullMode);
    METAL_INTERN_FIELD(key, GfxRasterState, state, depthBias);
    METAL_INTERN_FIELD(key, GfxRasterState, state, slopeScaledDepthBias);
    auto it = m_RasterStates.emplace(key, state).first;
    return reinterpret_cast<DeviceRasterState*>(&it->second);
}
#undef METAL_INTERN_FIELD

void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state, float alphaRef) {
    m_CurrentBlend = state;
    // The reference isn't part of the interned state, so it is stored on each call, even when the
    // state is the same as before.
    for (float& value : m_AlphaTestReference) value = alphaRef;
}
void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state) {
    // Comparing pointers is enough because CreateRasterState returns one pointer for equal
    // descriptions.
    if (state == m_CurrentRaster) return;
    m_CurrentRaster = state;
    m_RasterDirty = true;
}
void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state) {
    if (state == m_CurrentDepth) return;
    m_CurrentDepth = state;
    m_DepthStencilDirty = true;
}
void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef) {
    // The reference value lies outside the interned state, so it is compared as well: the same
    // state with reference 1 and then 2 still marks the state dirty.
    if (state == m_CurrentStencil && stencilRef == m_StencilRef) return;
    m_CurrentStencil = state;
    m_StencilRef = stencilRef;
    m_DepthStencilDirty = true;
}
void GfxDeviceMetal::DiscardContents(RenderSurfaceHandle surface) {
    // Takes effect when the surface's next pass opens: its contents are not loaded, unless that
    // pass clears them, and the mark is then reset.
    if (surface != nullptr) static_cast<RenderSurfaceMetal*>(surface)->discard = 2;
}

// --- Draw-time binding -----------------------------------------------------------------------------
void GfxDeviceMetal::BindVertexStreamBuffer(mtl::Buffer* buffer, uint64_t offset, int stream) {
    if (stream < 0 || stream > 3) return;
    // Skips the call when the encoder already has this buffer at this offset. That is only right
    // while the remembered bindings belong to the open encoder, so they are dropped in
    // InvalidateState when the targets change.
    if (m_BoundStreams[stream] == buffer && m_BoundStreamOffsets[stream] == int64_t(offset)) return;
    MetalAssignStrong(m_BoundStreams[stream], buffer);
    m_BoundStreamOffsets[stream] = int64_t(offset);
    // Streams 0 to 3 take buffer indices 1 to 4, so stream 2 is bound at index 3.
    mtl::setVertexBuffer(s_MetalModule.encoder, buffer, offset, uint64_t(stream) + 1);
}

void GfxDeviceMetal::BindDefaultAttributeBuffer() {
    // Index 5 is the first after the four streams. This binding isn't remembered, so each call
    // reaches the encoder.
    mtl::setVertexBuffer(s_MetalModule.encoder, m_DefaultAttributeBuffer, 0, 5);
}

// --- Vertex buffers ------------------------------------------------------------------------------
VBO* GfxDeviceMetal::CreateVBO() {
    MetalVBO* vbo = new MetalVBO(*this);
    vbo->LinkToList(GetVBOList());
    return vbo;
}

void GfxDeviceMetal::DeleteVBO(VBO* vbo) {
    if (vbo == nullptr) return;
    // Unlinked before it is deleted, so the list doesn't keep a pointer to a freed object.
    vbo->UnlinkFromList();
    delete vbo;
}

DynamicVBO& GfxDeviceMetal::GetDynamicVBO() {
    // Made at first use and kept until the destructor, which is why SetCurrentFrame checks for
    // null.
    if (m_DynamicVBO == nullptr) m_DynamicVBO = new DynamicMetalVBO(*this, 0x100000, 0x10000);
    return *m_DynamicVBO;
}

// --- Immediate mode ------------------------------------------------------------------------------
void GfxDeviceMetal::ImmediateBegin(int topology) {
    m_ImmediateType = topology;
    // Only the collected vertices are dropped; the current normal, colour and texture coordinates
    // carry over into the new batch.
    std::vector<MetalImmediateVertex>().swap(m_ImmediateVertices);
    m_ImmediateColorSet = false;
}

void GfxDeviceMetal::ImmediateVertex(float x, float y, float z) {
    size_t count = m_ImmediateVertices.size();
    // Long batches are drawn on a primitive boundary so the array stays small.
    if (count >= 2044 && (m_ImmediateType == kPrimitiveTriangles ? count % 3 == 0 : count % 4 == 0)) {
        // Reached before the new vertex is added. Quads are cut at 2044 = 4 * 511; triangles go on
        // to 2046 = 3 * 682, because 2044 leaves a remainder of 1. ImmediateBegin resets the
        // colour flag, so it is saved here and put back for the rest of the batch.
        bool colorSet = m_ImmediateColorSet;
        int type = m_ImmediateType;
        ImmediateEnd();
        ImmediateBegin(type);
        m_ImmediateColorSet = colorSet;
    }
    m_ImmediateCurrent.position[0] = x, m_ImmediateCurrent.position[1] = y, m_ImmediateCurrent.position[2] = z;
    // Each batch starts without storage, so the capacity grows 1, 2, 4, 8 and so on, and a long
    // batch costs only a few reallocations.
    if (m_ImmediateVertices.size() == m_ImmediateVertices.capacity())
        m_ImmediateVertices.reserve(std::max<size_t>(1, m_ImmediateVertices.capacity() * 2));
    // Stores a copy of the current vertex, so a colour, normal or texture coordinate set after
    // this call affects only the vertices that follow.
    m_ImmediateVertices.push_back(m_ImmediateCurrent);
}

void GfxDeviceMetal::ImmediateNormal(float x, float y, float z) {
    m_ImmediateCurrent.normal[0] = x, m_ImmediateCurrent.normal[1] = y, m_ImmediateCurrent.normal[2] = z;
}

void GfxDeviceMetal::ImmediateColor(float r, float g, float b, float a) {
    const float channels[4] = {r, g, b, a};
    // Clamped first, so values outside 0 to 1 can't wrap round in the byte. Adding 0.5 rounds to
    // nearest: 0.5 gives 127.5 + 0.5 = 128.
    for (int i = 0; i < 4; ++i)
        m_ImmediateCurrent.color[i] = uint8_t(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    m_ImmediateColorSet = true;
}

void GfxDeviceMetal::ImmediateTexCoordAll(float x, float y, float z) {
    for (float* texCoord : m_ImmediateCurrent.texCoords) texCoord[0] = x, texCoord[1] = y, texCoord[2] = z;
}

void GfxDeviceMetal::ImmediateTexCoord(int unit, float x, float y, float z) {
    // A unit outside 0 to 3 is reported and ignored; the current coordinates stay as they were.
    if (unit < 0 || unit >= 4) {
        ReportLogFormat(kLogModeError, "Invalid unit for GL texcoord (got %i but only 0..%i valid)", unit, 3);
        return;
    }
    float* texCoord = m_ImmediateCurrent.texCoords[unit];
    texCoord[0] = x, texCoord[1] = y, texCoord[2] = z;
}

void GfxDeviceMetal::ImmediateEnd() {
    // A batch without vertices makes no draw and doesn't create the dynamic VBO.
    if (m_ImmediateVertices.empty()) return;
    ChannelAssigns channels;
    int texCoordCount = 0;
    // With a vertex program active, the channels stored in m_ImmediateChannels are used and no
    // texture coordinates are requested by count. Without one, only the position is bound, the
    // number of active texture units sets the coordinate count, and the assignment is stored for
    // later batches.
    if (IsShaderActive(kShaderVertex)) {
        channels = m_ImmediateChannels;
    } else {
        texCoordCount = m_ActiveTextureUnits;
        channels.Bind(kVertexChannelPosition, 1);
        m_ImmediateChannels = channels;
    }
    static_cast<DynamicMetalVBO&>(GetDynamicVBO())
        .DrawImmediate(m_ImmediateType, texCoordCount, channels, uint32_t(m_ImmediateVertices.size()),
                       m_ImmediateVertices.data());
    // Freed straight after the draw, so DrawImmediate must have finished with the pointer it was
    // given by the time it returns.
    std::vector<MetalImmediateVertex>().swap(m_ImmediateVertices);
}
