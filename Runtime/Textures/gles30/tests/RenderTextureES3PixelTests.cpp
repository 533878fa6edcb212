// Render textures on the ES 3 device (Mesa, the ES 3 process).
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Textures/tests/RenderTexturePixelChecks.h"

namespace {

// The ES 3 counterpart of the ES 2 fixture. ReadBack only forwards to the device fixture's own
// reader; keep its name and parameters equal in both, because the same rtpixels checks receive
// either fixture as an argument.
class RenderTextureES3Test : public gles30test::DeviceES3Test {
  public:
    std::vector<uint8_t> ReadBack(GLuint texture, int width, int height) {
        return ReadTextureLevel(texture, width, height);
    }
};

TEST_F(RenderTextureES3Test, DrawsIntoARenderTextureAndReadsItBack) {
    rtpixels::CheckDrawIntoRenderTextureAndReadBack(*this, *es3);
}

TEST_F(RenderTextureES3Test, GrabsTheBackBufferIntoARenderTexture) { rtpixels::CheckGrabOfTheBackBuffer(*this, *es3); }

TEST_F(RenderTextureES3Test, AnAntiAliasedTargetResolvesIntoTheTextureWhenLeft) {
    rtpixels::CheckAntiAliasedTargetResolvesWhenLeft(*this, *es3);
}

}  // namespace
