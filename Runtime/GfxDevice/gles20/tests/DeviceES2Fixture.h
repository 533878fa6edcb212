#pragma once
// The ES 2 device on the test process's headless context: the real device made over the fixture's
// context with the caps probed from it, set as the global device, drawing into the main display.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles20/CapsGLES20.h"
#include "Runtime/GfxDevice/gles20/GfxDeviceGLES20.h"
#include "testsupport/GlesTestSupport.h"

namespace gles20test {

class DeviceES2Test : public testsupport::GlesPixelTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // RGBA of one pixel of the main display.
    std::vector<uint8_t> Pixel(int x, int y) { return ReadPixelsRGBA(x, y, 1, 1); }
    // Pixels of the 64 x 64 display whose red channel is above 127.
    int CountRedPixels();
    // An orthographic projection mapping 0..64 in x and y to the display, identity view and world.
    void SetPixelSpaceMatrices();
    // No blending, no depth test or writes, the given cull mode.
    void ApplyOpaqueStates(int cullMode = 0);

    GfxDeviceGLES20* es2 = nullptr;
};

// "Test/Flat Color": a GLSL program drawing its `_Color` property, for end-to-end pixel tests.
extern const char* const kFlatColorShaderText;

// Counts GL calls through the entry table while it lives (the entries are restored afterwards).
class GLCallCounter {
  public:
    GLCallCounter();
    ~GLCallCounter();
    static int total;
    static int drawElementsCount;  // the count argument of the last glDrawElements
    static int bufferDataCalls;
    static int enableBlend;
    static int disableBlend;

  private:
    GlesEntryPoints m_Saved;
};

}  // namespace gles20test
