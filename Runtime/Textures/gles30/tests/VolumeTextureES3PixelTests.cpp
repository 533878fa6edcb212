// Cube maps and volume textures on the ES3 device (Mesa, the ES3 process).
#include <memory>

#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Textures/tests/VolumeTexturePixelChecks.h"

namespace {

class VolumeTextureES3Test : public gles30test::DeviceES3Test {
  public:
    using gles30test::DeviceES3Test::ReadTextureLevel;
};

TEST_F(VolumeTextureES3Test, CubemapFacesReadBackOneByOne) { volumepixels::CheckCubemapFacesReadBack(*this); }

// Faces stored in sRGB keep their colour space through the cube upload: in a linear project the
// shader reads them decoded (128 reads as 55), in a gamma project as stored.
TEST_F(VolumeTextureES3Test, AnSRGBCubemapInALinearProjectIsSampledDecoded) {
    testsupport::StartPlayerObjectModel(&RegisterGraphicsClasses);
    struct Case {
        bool linear;
        uint8_t expected;
    };
    for (Case c : {Case{true, 55}, Case{false, 128}}) {
        SCOPED_TRACE(c.linear ? "linear" : "gamma");
        std::unique_ptr<testsupport::LinearRenderingScope> linear;
        if (c.linear) linear = std::make_unique<testsupport::LinearRenderingScope>();
        Morva::Cubemap* cube = CreateObject<Morva::Cubemap>();
        cube->Reset();
        cube->SetColorSpace(1);
        ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
        uint8_t* pixels = cube->GetRawImageData();
        for (int i = 0; i < 6 * 16; ++i) {
            pixels[i * 4 + 0] = 128;
            pixels[i * 4 + 1] = 128;
            pixels[i * 4 + 2] = 128;
            pixels[i * 4 + 3] = 200;
        }
        cube->AwakeAfterLoad(4);
        const GLuint native = GLuint(TextureIdMap::QueryNativeTexture(cube->GetTextureID()));
        ASSERT_NE(native, 0u);
        const std::vector<uint8_t> sampled = SampleCubeFaces(native);
        ASSERT_EQ(sampled.size(), 24u);
        for (int face = 0; face < 6; ++face) {
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(sampled[face * 4 + channel], c.expected, 1) << "face " << face << " channel " << channel;
            EXPECT_EQ(sampled[face * 4 + 3], 200) << "alpha is never decoded; face " << face;
        }
        DestroySingleObject(cube);
    }
}

TEST_F(VolumeTextureES3Test, VolumeTexturesUploadOnlyWhereTheDeviceHasThem) {
    volumepixels::CheckVolumeUploadFollowsTheCaps();
}

}  // namespace
