// Cube maps and volume textures on the ES2 device (Mesa, the ES2 process).
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "Runtime/Textures/tests/VolumeTexturePixelChecks.h"

namespace {

class VolumeTextureES2Test : public gles20test::DeviceES2Test {
  public:
    using gles20test::DeviceES2Test::ReadTextureLevel;
};

TEST_F(VolumeTextureES2Test, CubemapFacesReadBackOneByOne) { volumepixels::CheckCubemapFacesReadBack(*this); }

TEST_F(VolumeTextureES2Test, VolumeTexturesUploadOnlyWhereTheDeviceHasThem) {
    volumepixels::CheckVolumeUploadFollowsTheCaps();
}

}  // namespace
