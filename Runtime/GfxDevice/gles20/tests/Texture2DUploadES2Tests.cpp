// Textures through the ES 2 device: a Texture2D's pixels applied with Apply reach the GL texture
// byte for byte for every 8-bit-per-channel format, read back through a framebuffer.

#include <cstring>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"

namespace gles20test {
namespace {

class Texture2DUploadES2Test : public DeviceES2Test {};

TEST_F(Texture2DUploadES2Test, AppliedPixelsReachTheTextureExactly) {
    struct Case {
        TextureFormat format;
        int bytesPerPixel;
        // Where red, green, blue and alpha sit in a texel; -1: absent (read back as 255 for alpha).
        int r, g, b, a;
    } cases[] = {
        {kTexFormatRGBA32, 4, 0, 1, 2, 3},
        {kTexFormatRGB24, 3, 0, 1, 2, -1},
        {kTexFormatARGB32, 4, 1, 2, 3, 0},
        {kTexFormatBGRA32, 4, 2, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
        ASSERT_TRUE(texture->InitTexture(4, 4, c.format, 0, 1));
        uint8_t* data = texture->GetRawImageData();
        ASSERT_NE(data, nullptr);
        // Every byte distinct, so a swapped channel or row shows.
        for (int i = 0; i < 4 * 4 * c.bytesPerPixel; ++i) data[i] = uint8_t(7 + i * 5);
        texture->Apply(false, false);
        const GLuint name = GLuint(TextureIdMap::QueryNativeTexture(texture->GetTextureID()));
        ASSERT_NE(name, 0u);
        const std::vector<uint8_t> pixels = ReadTextureLevel(name, 4, 4);
        ASSERT_EQ(pixels.size(), 64u);
        for (int texel = 0; texel < 16; ++texel) {
            const uint8_t* source = data + texel * c.bytesPerPixel;
            const uint8_t* got = &pixels[size_t(texel) * 4];
            EXPECT_EQ(got[0], source[c.r]) << texel;
            EXPECT_EQ(got[1], source[c.g]) << texel;
            EXPECT_EQ(got[2], source[c.b]) << texel;
            EXPECT_EQ(got[3], c.a >= 0 ? source[c.a] : 255) << texel;
        }
        DestroySingleObject(texture);
    }
}

}  // namespace
}  // namespace gles20test
