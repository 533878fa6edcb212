/*
 * Gives the OpenGL ES tests a real headless context whose pixels they can read back. SetUp works
 * in stages, each resting on the one before: the object model, the context, the entry points, the
 * extension table and caps, then the device and the main surfaces. The device's overrides record a
 * call and repeat it in GL, so a test can check the recording or the picture. Shared GLES code
 * finds the fixture's state and device through global pointers, which TearDown clears. Console
 * text reaches a capture object through one more global pointer.
 */
#include "testsupport/GlesTestSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "platform/ios/MainGLContext.h"
#include "testsupport/PlayerSetup.h"

#ifndef MORVA_GLES_TEST_LEVEL
// A build that doesn't choose a level runs as ES 3. SetUp asserts that the context really has the
// chosen level.
#define MORVA_GLES_TEST_LEVEL 3
#endif

namespace testsupport {
namespace {

// The graphics classes, and the shader assets and materials the end-to-end draws are made of.
void RegisterGlesSuiteClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
}

// The console callback carries no user data, so it finds its capture here. Captures must not
// overlap: a later one takes the pointer, and its destructor clears it for both. RenderCameraFrame
// makes a capture of its own.
GlesCapturedOutput* s_GlesCapture = nullptr;

// Returns 1 when there is no capture and 0 once the text is stored. Text beyond 4095 characters is
// cut off by the buffer.
int GlesCaptureConsole(int, const char* format, va_list args) {
    if (s_GlesCapture == nullptr) return 1;
    char buffer[4096];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    s_GlesCapture->lines.push_back(buffer);
    return 0;
}
// Before the entry points are loaded, or with no current context, the text is empty, so a query
// finds no extension.
const char* GlesTestExtensionText() {
    const GLubyte* text = gGL.glGetString != nullptr ? gGL.glGetString(GL_EXTENSIONS) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}
}  // namespace

int GlesTestLevel() { return MORVA_GLES_TEST_LEVEL; }

std::string ReadTestFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The folder comes from this source file's own path, so the source tree must still be in place
// when the tests run.
std::string BuiltinShaderSource(const char* fileName) {
    const std::string here = __FILE__;
    return ReadTestFileBytes(here.substr(0, here.rfind('/')) + "/../Runtime/Shaders/assets/builtin/" + fileName);
}

GlesTestDevice::GlesTestDevice(int level) { m_Renderer = level >= 3 ? kGfxRendererGLES30 : kGfxRendererGLES20; }

void GlesTestDevice::SetTexture(int shaderType, int unit, int samplerUnit, int textureID, int dimension,
                                float mipBias) {
    RecordingGfxDevice::SetTexture(shaderType, unit, samplerUnit, textureID, dimension, mipBias);
    // The map turns the engine's texture ID into the GL name. Dimension 4 binds as a cube map and
    // anything else as 2D; samplerUnit and mipBias go only to the recording. This unit stays the
    // active one afterwards.
    gGL.glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    gGL.glBindTexture(dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                      GLuint(TextureIdMap::QueryNativeTexture(textureID)));
}

// Bit 1 clears colour, bit 2 depth and bit 4 stencil, so flags of 5 clear colour and stencil and
// leave depth alone. GL applies the current write masks and scissor to the clear, and nothing here
// changes them.
void GlesTestDevice::Clear(uint32_t clearFlags, const float* color, float depth, int stencil) {
    RecordingGfxDevice::Clear(clearFlags, color, depth, stencil);
    GLbitfield bits = 0;
    if (clearFlags & 1) {
        gGL.glClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & 2) {
        gGL.glClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & 4) {
        gGL.glClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    gGL.glClear(bits);
}

void GlesTestDevice::DeleteTexture(int textureID) {
    RecordingGfxDevice::DeleteTexture(textureID);
    // The GL name has to be read before RemoveTexture drops the mapping. Zero means that no GL
    // texture stands behind the ID.
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    if (name != 0) gGL.glDeleteTextures(1, &name);
    TextureIdMap::RemoveTexture(textureID);
}

void GlesTestDevice::SetConstantBufferInfo(int bufferID, int size) {
    RecordingGfxDevice::SetConstantBufferInfo(bufferID, size);
    if (state != nullptr && GetGLESCaps().gles.hasUniformBuffers)
        AddUniformBuffer(state->uniformBuffers, bufferID, size);
}

GlesCapturedOutput::GlesCapturedOutput() {
    // Log messages reach the console too, so the console filter sees everything once.
    s_GlesCapture = this;
    SetConsoleFilterCallback(&GlesCaptureConsole);
}
GlesCapturedOutput::~GlesCapturedOutput() {
    s_GlesCapture = nullptr;
    SetConsoleFilterCallback(nullptr);
}
// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t GlesCapturedOutput::Count(const std::string& fragment) const {
    size_t count = 0;
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}
std::string GlesCapturedOutput::All() const {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// Works from IDs, not pointers, because destroying one object can take others in the list with it;
// those are then not found and are skipped.
void DestroyKeptObjects(std::vector<int32_t>& instanceIDs) {
    for (auto it = instanceIDs.rbegin(); it != instanceIDs.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID(*it)) {
            if (auto* go = dynamic_object_cast<Morva::GameObject>(object))
                DestroyObjectImmediate(go);
            else
                DestroySingleObject(object);
        }
    instanceIDs.clear();
}

std::string RenderCameraFrame(Morva::Camera& camera, const std::function<void()>& beforeRender) {
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    std::string text;
    {
        // The capture ends with this block, so text printed by EndFrame isn't in the returned log.
        GlesCapturedOutput log;
        if (beforeRender) beforeRender();
        camera.StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, "");
        text = log.All();
        // GL keeps an error until it is read, so one raised before this frame and not yet read
        // also fails the test here.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << text;
    }
    device.EndFrame();
    return text;
}

// A failed assertion leaves the rest of the set-up undone, yet gtest still runs TearDown, which
// therefore checks whether there is a device.
void GlesPixelTest::SetUp() {
    StartPlayerObjectModel(&RegisterGlesSuiteClasses);
    level = GlesTestLevel();
    if (level == 2) {
        const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
        ASSERT_TRUE(override != nullptr && std::string(override) == "2.0")
            << "the ES 2 suite runs with MESA_GLES_VERSION_OVERRIDE=2.0";
    }
    std::string error;
    ASSERT_TRUE(ios::StartMainGLContext(level, 64, 64, &error)) << error;
    ios::AllowSharedGLContextsOnSoftwareRenderer(true);
    ASSERT_EQ(ios::GetMainGLDisplay().level, level);
    ios::ResetMainGLContext();
    ASSERT_TRUE(LoadGlesEntryPoints());
    ResetGraphicsProcessTables();
    TextureIdMap::Initialize();
    ResetGraphicsCaps();
    SetGLExtensionTextProvider(&GlesTestExtensionText);
    // The cache may hold an earlier answer; clearing it makes the next query read this context's
    // text through the new provider.
    ClearGLExtensionCache();
    GlesExtensionFunctions& table = level >= 3 ? gGlesExtensionsES3 : gGlesExtensionsES2;
    // Starts from an empty table, so functions set by an earlier test don't carry over.
    table = GlesExtensionFunctions();
    InitCommonGLESExtensions(table);
    gGlesExtensions = &table;
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.maxTexUnits = 8;
    caps.maxTextureSize = 4096;
    caps.hasTextureMaxLevel = level >= 3;
    caps.gles.hasUniformBuffers = level >= 3;
    // The core and OES half-float constants have different values, so the level has to choose
    // between them.
    caps.gles.halfFloatType = level >= 3 ? GL_HALF_FLOAT : GL_HALF_FLOAT_OES;
    {
        // Takes in whatever reading the caps prints and drops it at the end of the block.
        GlesCapturedOutput quiet;
        InitGLESCapsFromContext(caps);
    }
    if (level >= 3) {
        table.getActiveUniformBlockiv = glGetActiveUniformBlockiv;
        table.getActiveUniformBlockName = glGetActiveUniformBlockName;
        table.uniformBlockBinding = glUniformBlockBinding;
        table.getActiveUniformsiv = glGetActiveUniformsiv;
        table.bindBufferBase = glBindBufferBase;
        table.getProgramBinary = glGetProgramBinary;
        table.programBinary = glProgramBinary;
    }
    // ES 2 has program binaries only as an extension, so these two functions are looked up by
    // name, and only when the context lists it.
    if (level < 3 && QueryGLExtension("GL_OES_get_program_binary")) {
        table.getProgramBinary =
            reinterpret_cast<PFNGLGETPROGRAMBINARYOESPROC>(LookupGLESFunction("glGetProgramBinaryOES"));
        table.programBinary = reinterpret_cast<PFNGLPROGRAMBINARYOESPROC>(LookupGLESFunction("glProgramBinaryOES"));
    }
    state = GlesDeviceState();
    // Points into the fixture itself, so TearDown must clear it before the fixture goes away.
    gGlesState = &state;
    device = new GlesTestDevice(level);
    // Device and state point at each other: the device adds uniform buffers to the state, and code
    // holding the state reaches the device.
    device->state = &state;
    state.device = device;
    SetGfxDevice(device);
    // The shell's main surfaces over the stand-in's main display.
    const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
    caps.hasPackedDepthStencil = true;
    caps.hasDiscardFramebuffer = QueryGLExtension("GL_EXT_discard_framebuffer");
    // Set after the caps are read from the context, so these formats count as supported whatever
    // was found there.
    for (int format : {0, 4, 5}) caps.supportsRenderTextureFormat[format] = true;
    for (int format : {1, 2, 3, 4, 7, 13, 14}) caps.supportsTextureFormat[format] = true;
    InitRenderSurfacesGLES();
    mainColor = WrapMainColorSurface(nullptr, 0, display.colorBuffer, display.width, display.height, true, 1, true);
    mainDepth = WrapMainDepthSurface(nullptr, 0, display.depthBuffer, display.width, display.height, true, 1, true);
    RegisterFramebuffer(mainColor, mainDepth, display.framebuffer);
    SetMainSurfaces(mainColor, mainDepth);
    SetViewportGLES(0, 0, display.width, display.height);
    DisableAllVertexAttributes();
    // Bound last, so a test begins by drawing to and reading from the main framebuffer.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
}

void GlesPixelTest::TearDown() {
    DeleteMainSurfaceRecord(mainColor);
    DeleteMainSurfaceRecord(mainDepth);
    mainColor = mainDepth = nullptr;
    // Deleting GL buffers needs a current context, so without one this step is skipped.
    if (ios::IsMainGLContextCurrent()) ClearUniformBuffers(state.uniformBuffers);
    gGlesState = nullptr;
    if (device != nullptr) {
        // Uninstalled before deletion, so the global device never points at freed memory.
        SetGfxDevice(nullptr);
        delete device;
        device = nullptr;
    }
    SetGLExtensionTextProvider(nullptr);
    ClearGLExtensionCache();
}

std::vector<uint8_t> GlesPixelTest::ReadPixelsRGBA(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // With alignment 1 the rows have no padding, so pixel (x, y) starts at byte (y * width + x) *
    // 4, as FindColourBlob expects.
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Attaches level 0 to a temporary framebuffer and then restores the previous binding. If the
// framebuffer is incomplete the result is empty, so check its size before indexing.
std::vector<uint8_t> GlesPixelTest::ReadTextureLevel(GLuint texture, int width, int height, GLenum target) {
    GLint bound = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint framebuffer = 0;
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture, 0);
    std::vector<uint8_t> pixels;
    if (gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        pixels = ReadPixelsRGBA(0, 0, width, height);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    gGL.glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

ColourBlob FindColourBlob(const std::vector<uint8_t>& rgba, int width, int height, int colour, double cx, double cy,
                          int radius) {
    ColourBlob blob;
    // The centre is cut to a whole number: cx 10.7 with radius 2 scans columns 8 to 12. Parts of
    // the square outside the image are skipped in the loop.
    const int x0 = radius < 0 ? 0 : int(cx) - radius, x1 = radius < 0 ? width - 1 : int(cx) + radius;
    const int y0 = radius < 0 ? 0 : int(cy) - radius, y1 = radius < 0 ? height - 1 : int(cy) + radius;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const bool lit[3] = {p[0] > 200, p[1] > 200, p[2] > 200};
            // The colour must be 0, 1 or 2. For 2 the others are (2 + 1) % 3 = 0 and (2 + 2) % 3 =
            // 1; a white pixel lights all three and is left out.
            if (!lit[colour] || lit[(colour + 1) % 3] || lit[(colour + 2) % 3]) continue;
            ++blob.count;
            blob.x += x + 0.5;
            blob.y += y + 0.5;
        }
    // Lit pixels in columns 3 and 4 sum to 3.5 + 4.5 = 8, giving a centre of 4. With none found
    // the centre stays (0, 0), so look at count first.
    if (blob.count > 0) {
        blob.x /= blob.count;
        blob.y /= blob.count;
    }
    return blob;
}

}  // namespace testsupport
