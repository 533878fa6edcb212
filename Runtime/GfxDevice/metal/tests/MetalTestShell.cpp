/*
 * Stands in for the application around the Metal device in tests: it fills the table of shell
 * services, makes the back-buffer textures, runs frames and captures output. The service and
 * output callbacks capture nothing and reach their object through two file-level pointers, so one
 * shell and one capture can be live at a time. A test constructs the shell, calls CreateDevice,
 * then pairs StartFrame with FinishFrame and examines the returned buffer's recorded lines.
 * MetalTestPrograms supplies a shader pair to bind for draws between those two calls.
 */
#include "Runtime/GfxDevice/metal/tests/MetalTestShell.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"

namespace {
// Set by the constructor and cleared last in the destructor, because the service lambdas
// dereference it without a check.
MetalTestShell* s_MetalTestShell = nullptr;
MetalCapturedOutput* s_MetalCapture = nullptr;

// The caller owns the returned reference; for the back-buffer surfaces the shell's destructor
// releases it.
mtl::Texture* MetalTestTexture(mtl::Device* device, mtl::TextureType type, mtl::PixelFormat format, int width,
                               int height, int samples) {
    mtl::TextureDescriptor descriptor;
    descriptor.textureType = type;
    descriptor.pixelFormat = format;
    descriptor.width = uint64_t(width);
    descriptor.height = uint64_t(height);
    descriptor.sampleCount = uint64_t(samples);
    return mtl::newTextureWithDescriptor(device, &descriptor);
}
}  // namespace

MetalTestShell::MetalTestShell(bool withDevice, bool withBundle, int width, int height) {
    s_MetalTestShell = this;
    // Graphics start-up gives the built-in values' names their flagged property IDs.
    BuiltinShaderParams::InstallIntoPropertyNames();
    // The caps are process-wide, so they are reset here and again in the destructor to keep one
    // test's values out of the next.
    ResetGraphicsCaps();
    // Without a device the pointer stays null and is still handed to the queue and texture
    // creation below and to the getMetalDevice service.
    if (withDevice) metalDevice = new mtl::Device();
    if (metalDevice != nullptr) metalDevice->recordCompiledSources = true;
    if (withBundle) bundle = new mtl::Bundle();
    queue = mtl::newCommandQueue(metalDevice);
    MetalShellServices services;
    // Answers the back colour surface's size at the time of the call. That size is filled in only
    // after the services are installed, so an earlier call would read the surface's defaults.
    services.startAppShellRendering = [](int* w, int* h) {
        *w = s_MetalTestShell->backColor.width;
        *h = s_MetalTestShell->backColor.height;
    };
    services.getMetalFrameworkBundle = [] { return s_MetalTestShell->bundle; };
    services.getMetalDevice = [] { return s_MetalTestShell->metalDevice; };
    services.getMainDisplayCommandQueue = [] { return s_MetalTestShell->queue; };
    // This service and the next only count their calls, so a test can check how often a frame was
    // announced or presented.
    services.startFrameRendering = [] { ++s_MetalTestShell->startNotifications; };
    services.presentFrameViaAppController = [] { ++s_MetalTestShell->presents; };
    SetMetalShellServices(services);
    backColor.width = width, backColor.height = height, backColor.isColor = 1, backColor.isBackbuffer = 1;
    backColor.texture = MetalTestTexture(metalDevice, mtl::TextureType2D, mtl::PixelFormatBGRA8Unorm, width, height, 1);
    backDepth.width = width, backDepth.height = height, backDepth.isBackbuffer = 1;
    // Depth and stencil are two separate single-sample textures of the same size: the depth plane
    // in texture and the stencil plane in secondTexture.
    backDepth.texture =
        MetalTestTexture(metalDevice, mtl::TextureType2D, mtl::PixelFormatDepth32Float, width, height, 1);
    backDepth.secondTexture =
        MetalTestTexture(metalDevice, mtl::TextureType2D, mtl::PixelFormatStencil8, width, height, 1);
}

MetalTestShell::~MetalTestShell() {
    // Surfaces go first because the device that made them has to destroy them. The global pointers
    // are cleared before the delete so that nothing reaches a dead device through them.
    if (m_Device != nullptr) {
        for (RenderSurfaceHandle surface : m_Surfaces) m_Device->DestroyRenderSurface(surface);
        // A test may have installed another device since, so the global is cleared only while it
        // still points at this one.
        if (GetUncheckedGfxDevice() == m_Device) SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete m_Device;
    }
    mtl::drainAutoreleasePool();
    for (mtl::CommandBuffer* buffer : finished) mtl::release(buffer);
    mtl::release(backColor.texture), mtl::release(backColor.secondTexture);
    mtl::release(backDepth.texture), mtl::release(backDepth.secondTexture);
    mtl::release(queue);
    mtl::release(bundle);
    mtl::release(metalDevice);
    // An empty service table replaces the lambdas before the shell pointer is cleared, since they
    // would dereference null afterwards.
    SetMetalShellServices(MetalShellServices());
    ResetGraphicsCaps();
    s_MetalTestShell = nullptr;
}

GfxDeviceMetal* MetalTestShell::CreateDevice() {
    // A refused creation stays null through the cast; both globals are then left alone and the
    // destructor skips the device part. The shell tracks a single device, so call this once per
    // shell.
    m_Device = static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice());
    // The shell installs the device it made, as start-up does: shared helpers reach it globally.
    if (m_Device != nullptr) SetGfxDevice(m_Device), SetRealGfxDevice(m_Device);
    return m_Device;
}

// Needs a device from CreateDevice, as m_Device is dereferenced unchecked. The Metal frame is
// opened on the shell's surfaces before the device begins its own.
void MetalTestShell::StartFrame(int frame) {
    StartMetalFrame(&backColor, &backDepth, frame);
    m_Device->BeginFrame();
}

mtl::CommandBuffer* MetalTestShell::FinishFrame() {
    // Metal requires encoding to have ended before a command buffer is committed, so the open
    // render pass is closed first.
    EndMetalRenderPass();
    mtl::CommandBuffer* buffer = TakeMetalCommandBuffer();
    mtl::commit(buffer);
    finished.push_back(buffer);
    // Empties the pool once per frame. The buffer outlives this through the reference kept in
    // finished, which the destructor releases.
    mtl::drainAutoreleasePool();
    return buffer;
}

RenderSurfaceMetal* MetalTestShell::MakeColorSurface(int width, int height, int samples, uint32_t flags) {
    int id = m_Device->CreateTextureID();
    auto* surface =
        static_cast<RenderSurfaceMetal*>(m_Device->CreateRenderColorSurface(id, width, height, samples, 2, 0, flags));
    // Recorded so that the destructor can destroy it through the device; a test must not destroy
    // the surface itself.
    m_Surfaces.push_back(surface);
    return surface;
}

RenderSurfaceMetal* MetalTestShell::MakeDepthSurface(int width, int height, int depthFormat) {
    // Passes 0 as the texture ID, where the colour version allocates one from the device.
    auto* surface =
        static_cast<RenderSurfaceMetal*>(m_Device->CreateRenderDepthSurface(0, width, height, 1, 2, depthFormat, 0));
    m_Surfaces.push_back(surface);
    return surface;
}

MetalCapturedOutput::MetalCapturedOutput() {
    s_MetalCapture = this;
    SetLogMessageCallback([](const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t,
                             int) { s_MetalCapture->log.push_back(message); });
    SetConsoleFilterCallback([](int, const char* format, va_list args) {
        char text[1024];
        va_list copy;
        // The arguments are walked on a copy, because a va_list cannot be reused after vsnprintf
        // and the caller may still need its own. Text beyond 1023 characters is cut off by the
        // buffer.
        va_copy(copy, args);
        vsnprintf(text, sizeof(text), format, copy);
        va_end(copy);
        s_MetalCapture->console.push_back(text);
        return 0;
    });
}

MetalCapturedOutput::~MetalCapturedOutput() {
    // Both callbacks are removed before the pointer is cleared, since they write through it.
    SetLogMessageCallback(nullptr);
    SetConsoleFilterCallback(nullptr);
    s_MetalCapture = nullptr;
}

namespace {
// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t MetalCountFragment(const std::vector<std::string>& lines, const std::string& fragment) {
    size_t count = 0;
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}
}  // namespace

size_t MetalCapturedOutput::Count(const std::string& fragment) const { return MetalCountFragment(log, fragment); }
size_t MetalCapturedOutput::ConsoleCount(const std::string& fragment) const {
    return MetalCountFragment(console, fragment);
}

std::vector<std::string> MetalCommandsStartingWith(const mtl::CommandBuffer* buffer, const std::string& prefix) {
    std::vector<std::string> result;
    // Recorded order is kept. A line shorter than the prefix compares unequal and is skipped.
    for (const std::string& line : mtl::describe(buffer))
        if (line.compare(0, prefix.size(), prefix) == 0) result.push_back(line);
    return result;
}

// The uniform block holds one float4x4, 16 floats of 4 bytes, which is the 64-byte constant buffer
// declared in MetalTestPrograms. The matrix name there has to match the one in this text.
const char* const kMetalTestVertexText =
    "metal_vs\n"
    "struct xlatMtlShaderInput { float4 _glesVertex [[attribute(0)]]; };\n"
    "struct xlatMtlShaderOutput {\n"
    "  float4 gl_Position [[position]];\n"
    "};\n"
    "struct xlatMtlShaderUniform { float4x4 glstate_matrix_mvp; };\n"
    "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
    "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
    "{\n"
    "  xlatMtlShaderOutput _mtl_o;\n"
    "  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;\n"
    "  return _mtl_o;\n"
    "}\n";
// Here the block is a single float4, hence the 16-byte buffer of the fragment parameters.
const char* const kMetalTestFragmentText =
    "metal_fs\n"
    "struct xlatMtlShaderInput {\n"
    "  float4 gl_Position [[position]];\n"
    "};\n"
    "struct xlatMtlShaderOutput {\n"
    "  half4 _glesFragData_0 [[color(0)]];\n"
    "};\n"
    "struct xlatMtlShaderUniform { float4 _Color; };\n"
    "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
    "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
    "{\n"
    "  xlatMtlShaderOutput _mtl_o;\n"
    "  _mtl_o._glesFragData_0 = half4(_mtl_u._Color);\n"
    "  return _mtl_o;\n"
    "}\n";

MetalTestPrograms::MetalTestPrograms() {
    vertex = GpuProgramMetal::Create(kMetalTestVertexText);
    fragment = GpuProgramMetal::Create(kMetalTestFragmentText);
    vertexParams = new GpuProgramParameters();
    int cb = vertexParams->AddConstantBuffer("$Globals", 64);
    vertexParams->AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, cb, nullptr);
    fragmentParams = new GpuProgramParameters();
    int fragmentCB = fragmentParams->AddConstantBuffer("$Globals", 16);
    fragmentParams->AddVectorParam(0, 0, 4, "_Color", fragmentCB, nullptr);
    // MakeReady comes after the last parameter has been added to each list.
    vertexParams->MakeReady();
    fragmentParams->MakeReady();
}

MetalTestPrograms::~MetalTestPrograms() {
    delete vertex;
    delete fragment;
    delete vertexParams;
    delete fragmentParams;
}

void MetalTestPrograms::Bind(GfxDeviceMetal& device) {
    ChannelAssigns channels;
    channels.Bind(0, 1);
    // The arrays have one entry per shader type. Those after the first two are zero-initialised,
    // so the remaining stages get no program or parameters, and no stage gets a buffer. Ownership
    // stays with this struct.
    GpuProgram* programs[kShaderTypeCount] = {vertex, fragment};
    const GpuProgramParameters* params[kShaderTypeCount] = {vertexParams, fragmentParams};
    const uint8_t* buffers[kShaderTypeCount] = {};
    device.SetShadersThreadable(&channels, programs, params, buffers);
}
