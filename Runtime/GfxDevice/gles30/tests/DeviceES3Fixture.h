#pragma once
// The ES 3 device on the test process's headless context: the real device made over the fixture's
// context with the caps probed from it, set as the global device and real device, its back buffer
// the stand-in's main display. A recorder keeps the GL calls the device makes while it lives.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "testsupport/GlesTestSupport.h"

class GLES3VBO;

namespace gles30test {

class DeviceES3Test : public testsupport::GlesPixelTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<uint8_t> Pixel(int x, int y) { return ReadPixelsRGBA(x, y, 1, 1); }
    static GLint QueryFramebuffer() {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }
    // A texture ID not used yet in this process.
    int NewTextureID();
    // Level 0 of a 2D texture as a shader reads it (texelFetch into an RGBA8 target): works for
    // compressed textures, which cannot be framebuffer attachments.
    std::vector<uint8_t> FetchTexels(GLuint texture, int width, int height);
    // The centre of each face of a cube texture (+X, -X, +Y, -Y, +Z, -Z) as a shader samples it, one
    // RGBA pixel each.
    std::vector<uint8_t> SampleCubeFaces(GLuint texture);
    // Runs a full-screen program of the test's own, with the texture bound to `target` on unit 0, into
    // an RGBA8 target of the given size, and reads the target back.
    std::vector<uint8_t> DrawThroughTestProgram(const char* fragment, GLenum target, GLuint texture, int width,
                                                int height);
    // Draws a full-screen triangle of one colour into whatever framebuffer is bound, with the GL
    // state as it is (blend, depth, stencil), through a small program of the test's own.
    void DrawSolid(float r, float g, float b, float a);
    // An orthographic projection mapping 0..64 in x and y to the display, identity view and world.
    void SetPixelSpaceMatrices();
    // Flat fixed-function drawing in pixel space: no blending, depth always passing and not written,
    // no culling, lighting off, the display cleared to black, the colour red.
    void PrepareFlatDrawing();
    // Pixels of the rectangle whose red is above half.
    int CountRed(int x0 = 0, int y0 = 0, int width = 64, int height = 64);
    // An immediate-mode quad over (0, 0)..(size, size) in pixel space with uvs 0..1 in the current colour.
    void DrawTexturedQuad(float size);
    // The first `count` floats of a buffer's stream 0 as its current GL buffer holds them, mapped for
    // reading (empty, with a test failure, when the stream has no buffer or it cannot be mapped).
    std::vector<float> ReadStreamFloats(GLES3VBO* vbo, int count);

    GfxDeviceGLES30* es3 = nullptr;
};

// Records the GL calls of the wrapped entries as text ("glBindFramebuffer 36160 3") while it lives;
// the real entries run too. The tables are restored afterwards.
class GLCallLog {
  public:
    GLCallLog();
    ~GLCallLog();
    // Calls whose text starts with the prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;
    size_t Count(const std::string& prefix) const { return Matching(prefix).size(); }
    std::string All() const;
    static std::vector<std::string> calls;

  private:
    GlesEntryPoints m_Saved;
    GlesEntryPointsES3 m_Saved3;
};

// GL names of enums in logs are their decimal values.
inline std::string GLText(const char* name, std::initializer_list<long long> args) {
    std::string text = name;
    for (long long a : args) text += " " + std::to_string(a);
    return text;
}

}  // namespace gles30test
