// Render textures on the ES 2 device (Mesa, the ES 2 process).
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "Runtime/Textures/tests/RenderTexturePixelChecks.h"

namespace {

// Lets the shared checks in rtpixels run on this device: each test hands them the fixture and the
// device. ReadBack has the same signature in the ES 3 fixture, so one set of checks can serve
// both.
class RenderTextureES2Test : public gles20test::DeviceES2Test {
  public:
    std::vector<uint8_t> ReadBack(GLuint texture, int width, int height) {
        return ReadTextureLevel(texture, width, height);
    }
};

TEST_F(RenderTextureES2Test, DrawsIntoARenderTextureAndReadsItBack) {
    rtpixels::CheckDrawIntoRenderTextureAndReadBack(*this, *es2);
}

TEST_F(RenderTextureES2Test, GrabsTheBackBufferIntoARenderTexture) { rtpixels::CheckGrabOfTheBackBuffer(*this, *es2); }

TEST_F(RenderTextureES2Test, AnAntiAliasedTargetResolvesIntoTheTextureWhenLeft) {
    rtpixels::CheckAntiAliasedTargetResolvesWhenLeft(*this, *es2);
}

}  // namespace
