#pragma once
// The one GL test fixture of the OpenGL ES suites: the process's headless context at the level this
// test process runs (ES 2 and ES 3 run as separate processes, the ES 2 one with Mesa's version
// override), a complete main framebuffer reset between tests, the GLES entry points, the caps
// filled from the context, a device state record, and a recording device that binds, clears and
// deletes real GL textures so the shared GLES code can call back into "its" device.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "testsupport/RecordingGfxDevice.h"

struct RenderSurfaceGLES;
namespace Morva {
class Camera;
}

namespace testsupport {

// 2 or 3: the level of this test process (compiled in per executable).
int GlesTestLevel();

// The bytes of a file ("" when it cannot be read).
std::string ReadTestFileBytes(const std::string& path);
// The committed source of a built-in shader (Runtime/Shaders/assets/builtin/<fileName>).
std::string BuiltinShaderSource(const char* fileName);

class GlesTestDevice : public RecordingGfxDevice {
  public:
    explicit GlesTestDevice(int level);
    void SetTexture(int shaderType, int unit, int samplerUnit, int textureID, int dimension, float mipBias) override;
    void Clear(uint32_t clearFlags, const float* color, float depth, int stencil) override;
    void DeleteTexture(int textureID) override;
    void SetConstantBufferInfo(int bufferID, int size) override;
    // The uniform buffers SetConstantBufferInfo makes go into this state's set (ES 3 only).
    GlesDeviceState* state = nullptr;
};

// Console prints and log messages while it lives.
class GlesCapturedOutput {
  public:
    GlesCapturedOutput();
    ~GlesCapturedOutput();
    size_t Count(const std::string& fragment) const;
    std::string All() const;
    std::vector<std::string> lines;
};

// Destroys the objects of the instance IDs that still exist, last made first (a game object with its
// components), and clears the list.
void DestroyKeptObjects(std::vector<int32_t>& instanceIDs);

// One device frame of the camera rendering alone to its target; beforeRender runs inside the frame
// first (e.g. to submit renderers). A GL error fails the test with the log of the frame; returns that log.
std::string RenderCameraFrame(Morva::Camera& camera, const std::function<void()>& beforeRender = nullptr);

// The pixels of one primary colour (0 red, 1 green, 2 blue: that channel above 200, the other two not) in an RGBA
// image of width × height read back from the framebuffer, inside the square of `radius` around (cx, cy), or the
// whole image for a negative radius: how many, and their centre in pixel centres.
struct ColourBlob {
    int count = 0;
    double x = 0, y = 0;
};
ColourBlob FindColourBlob(const std::vector<uint8_t>& rgba, int width, int height, int colour, double cx = 0,
                          double cy = 0, int radius = -1);

class GlesPixelTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // RGBA pixels of the bound framebuffer, bottom row first.
    std::vector<uint8_t> ReadPixelsRGBA(int x, int y, int width, int height);
    // A texture-backed framebuffer to read a texture's level 0 through.
    std::vector<uint8_t> ReadTextureLevel(GLuint texture, int width, int height, GLenum target = GL_TEXTURE_2D);

    int level = 2;
    GlesDeviceState state;
    GlesTestDevice* device = nullptr;
    RenderSurfaceGLES* mainColor = nullptr;
    RenderSurfaceGLES* mainDepth = nullptr;
};

}  // namespace testsupport
