// Cube maps and volume textures on the ES3 device (Mesa, the ES3 process).
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Textures/tests/VolumeTexturePixelChecks.h"

namespace {

class VolumeTextureES3Test : public gles30test::DeviceES3Test {
  public:
    using gles30test::DeviceES3Test::ReadTextureLevel;
};

TEST_F(VolumeTextureES3Test, CubemapFacesReadBackOneByOne) { volumepixels::CheckCubemapFacesReadBack(*this); }

TEST_F(VolumeTextureES3Test, VolumeTexturesUploadOnlyWhereTheDeviceHasThem) {
    volumepixels::CheckVolumeUploadFollowsTheCaps();
}

}  // namespace
