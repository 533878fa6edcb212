// ES 3 texture uploads read back: level skipping, the sRGB choice, conversion and CPU decompression
// (compared with Mesa's own decoding of the same blocks), BGRA, sub-rectangles, cube faces, 3D
// textures, data that is too short, and the format tables.

#include <cstring>
#include <random>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles30/TextureFormatsGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Textures/TextureFormat.h"

namespace gles30test {
namespace {

class TextureUploadES3Test : public DeviceES3Test {
  protected:
    // Looks the name up afresh on each call. An upload may move a texture to another GL name, so a
    // name kept from earlier can be stale.
    GLuint NameOf(int textureID) { return GLuint(TextureIdMap::QueryNativeTexture(textureID)); }
    std::vector<uint8_t> ReadLevel0(int textureID, int w, int h) { return ReadTextureLevel(NameOf(textureID), w, h); }
};

// The rasteriser may still be drawing frames that read a texture a draw bound; a new whole image written
// into that storage would wait for them. It goes to a fresh GL name with the old one's sampling, the old
// name is deleted and forgotten by the binding caches; a texture no draw read is written where it is.
TEST_F(TextureUploadES3Test, AWholeNewImageForATextureADrawReadGoesToAFreshNameWithTheSameSampling) {
    auto solid = [](uint8_t r, uint8_t g) {
        std::vector<uint8_t> texels;
        for (int i = 0; i < 16; ++i) texels.insert(texels.end(), {r, g, 0, 255});
        return texels;
    };
    const int id = NewTextureID();
    const std::vector<uint8_t> red = solid(255, 0), green = solid(0, 255), yellow = solid(255, 255);
    es3->UploadTexture2D(id, 2, red.data(), red.size(), 4, 4, kTexFormatRGBA32, 1, 1u, 0, 0, 0);
    // These settings end up as nearest filtering and edge clamping, as checked below. GL's
    // defaults are a mipmapped filter and repeat, so a fresh name that missed the copy would be
    // noticed.
    es3->SetTextureParams(id, 2, 0, 1, 1, false, false);
    const GLuint made = NameOf(id);
    // Nothing has bound the texture through the device yet, so this upload must keep the name.
    es3->UploadTexture2D(id, 2, green.data(), green.size(), 4, 4, kTexFormatRGBA32, 1, 0u, 0, 0, 0);
    EXPECT_EQ(NameOf(id), made) << "no draw read it: written in place";

    // Binding through the device is enough to count as read by a draw; no draw call is issued
    // here.
    es3->SetTexture(kShaderFragment, 0, 0, id, 2, 0.0f);
    es3->UploadTexture2D(id, 2, yellow.data(), yellow.size(), 4, 4, kTexFormatRGBA32, 1, 0u, 0, 0, 0);
    const GLuint fresh = NameOf(id);
    ASSERT_NE(fresh, made);
    EXPECT_FALSE(glIsTexture(made)) << "the old name is deleted (GL keeps its storage for queued frames)";
    GLint filter = 0, wrap = 0;
    // This raw bind bypasses the device's binding cache, which is why InvalidateState has to
    // follow before the device binds textures again.
    glBindTexture(GL_TEXTURE_2D, fresh);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(filter, GL_NEAREST);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(FetchTexels(fresh, 4, 4), yellow);
    es3->InvalidateState();

    // A texture made after may get the old name's number: binding it must bind it.
    const int next = NewTextureID();
    // GL may reuse a deleted name, so this texture can have the same number as the old one. A
    // cache still holding that number would take the new texture as already bound and skip the
    // bind.
    es3->UploadTexture2D(next, 2, green.data(), green.size(), 4, 4, kTexFormatRGBA32, 1, 1u, 0, 0, 0);
    es3->SetTexture(kShaderFragment, 0, 0, id, 2, 0.0f);
    es3->SetTexture(kShaderFragment, 0, 0, next, 2, 0.0f);
    GLint bound = 0;
    // The binding query reports the active unit, so unit 0, where the device bound the texture, is
    // selected first.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), NameOf(next));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureUploadES3Test, SkippedLevelsUploadTheSmallerLevelsFromTheirOffsets) {
    // 256 x 256 RGBA32, 5 levels, each level filled with its own index.
    std::vector<uint8_t> data;
    // The levels are 256, 128, 64, 32 and 16 pixels wide and filled with 10, 20, 30, 40 and 50.
    // Level 2 starts after 262144 + 65536 = 327680 bytes.
    for (int i = 0, s = 256; i < 5; ++i, s /= 2) data.insert(data.end(), size_t(s) * s * 4, uint8_t(10 * i + 10));
    int id = NewTextureID();
    GLCallLog log;
    UploadTexture2DGLES30(id, 2, data.data(), data.size(), 256, 256, kTexFormatRGBA32, 5, 2, 0);
    std::vector<std::string> levels = log.Matching("glTexImage2D");
    ASSERT_EQ(levels.size(), 3u) << log.All();
    // GL levels are renumbered from 0 after the skip, so the source's 64 x 64 level becomes the
    // base.
    EXPECT_EQ(levels[0], GLText("glTexImage2D", {GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE}));
    EXPECT_EQ(levels[1], GLText("glTexImage2D", {GL_TEXTURE_2D, 1, GL_RGBA8, 32, 32, GL_RGBA, GL_UNSIGNED_BYTE}));
    EXPECT_EQ(levels[2], GLText("glTexImage2D", {GL_TEXTURE_2D, 2, GL_RGBA8, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE}));
    // The chain stops at 16 x 16 instead of 1 x 1. Without this cap, GL would treat the texture as
    // incomplete under a mipmapped filter.
    EXPECT_EQ(log.Count(GLText("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2})), 1u);
    std::vector<uint8_t> pixels = ReadLevel0(id, 64, 64);
    ASSERT_FALSE(pixels.empty());
    // A wrong source offset would show another level's fill, such as 10 for level 0 or 20 for
    // level 1.
    EXPECT_EQ(pixels[0], 30) << "level 0 is the source's level 2";
}

TEST_F(TextureUploadES3Test, SkipLevelsKeepsAtLeastOneLevel) {
    // Three levels of 64, 16 and 4 bytes. A skip of 9 is more than the chain has, so it is held to
    // 2 and the last level remains.
    std::vector<uint8_t> data(4 * 4 * 4 + 2 * 2 * 4 + 4, 200);
    int id = NewTextureID();
    GLCallLog log;
    UploadTexture2DGLES30(id, 2, data.data(), data.size(), 4, 4, kTexFormatRGBA32, 3, 9, 0);
    std::vector<std::string> levels = log.Matching("glTexImage2D");
    ASSERT_EQ(levels.size(), 1u) << log.All();
    EXPECT_EQ(levels[0], GLText("glTexImage2D", {GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE}))
        << "the 1 x 1 level goes up as 1 x 1";
    EXPECT_EQ(log.Count(GLText("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0})), 1u);
}

TEST_F(TextureUploadES3Test, TheColourSpacePicksTheSRGBFormOnlyWhereTheFormatHasOne) {
    // Colour spaces 1 and 2 select the sRGB form, while 0 and 3 stay linear. RGB565 has no sRGB
    // form and keeps its usual one even when sRGB is asked for.
    struct Case {
        int format, colorSpace;
        uint32_t internal;
    } cases[] = {{kTexFormatRGB24, 1, GL_SRGB8},
                 {kTexFormatRGB24, 2, GL_SRGB8},
                 {kTexFormatRGB24, 0, GL_RGB8},
                 {kTexFormatRGB24, 3, GL_RGB8},
                 {kTexFormatRGBA32, 1, GL_SRGB8_ALPHA8},
                 {kTexFormatRGB565, 1, GL_RGB565},
                 {kTexFormatDXT5, 1, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseInternalFormatGLES30(c.format, c.colorSpace), c.internal) << c.format << "/" << c.colorSpace;
    }
    std::vector<uint8_t> data(3 * 4, 255);
    GLCallLog log;
    // Colour space 1 changes the internal format alone; the client data is still described as
    // plain GL_RGB bytes.
    UploadTexture2DGLES30(NewTextureID(), 2, data.data(), data.size(), 2, 2, kTexFormatRGB24, 1, 0, 1);
    EXPECT_EQ(log.Count(GLText("glTexImage2D", {GL_TEXTURE_2D, 0, GL_SRGB8, 2, 2, GL_RGB, GL_UNSIGNED_BYTE})), 1u)
        << log.All();
}

TEST_F(TextureUploadES3Test, ARGB32IsConvertedWithAWarning) {
    // Alpha moves from the first byte to the last and the colours shift down by one: 255, 10, 20,
    // 30 is read back as 10, 20, 30, 255. The different alpha in the second pixel shows that it is
    // carried over, not filled in.
    const uint8_t argb[8] = {255, 10, 20, 30, 128, 40, 50, 60};  // A, R, G, B
    int id = NewTextureID();
    testsupport::GlesCapturedOutput output;
    UploadTexture2DGLES30(id, 2, argb, sizeof(argb), 2, 1, kTexFormatARGB32, 1, 0, 0);
    EXPECT_EQ(output.Count("WARNING: no native support for texture format 5, converting to 4!"), 1u) << output.All();
    std::vector<uint8_t> pixels = ReadLevel0(id, 2, 1);
    ASSERT_EQ(pixels.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.end()),
              (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));
}

TEST_F(TextureUploadES3Test, BGRA32ReachesGLAsBGRA) {
    // Without this support the upload could not take the native path, and the test would no longer
    // check what its name says.
    ASSERT_TRUE(GetGraphicsCaps().supportsTextureFormat[kTexFormatBGRA32]) << "Mesa lists the BGRA extension";
    // Bytes are in B, G, R, A order. The read-back is RGBA, so red and blue change places: 30, 20,
    // 10 becomes 10, 20, 30.
    const uint8_t bgra[8] = {30, 20, 10, 255, 60, 50, 40, 128};
    int id = NewTextureID();
    UploadTexture2DGLES30(id, 2, bgra, sizeof(bgra), 2, 1, kTexFormatBGRA32, 1, 0, 0);
    std::vector<uint8_t> pixels = ReadLevel0(id, 2, 1);
    ASSERT_EQ(pixels.size(), 8u);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));
}

// Random ETC2 RGB blocks for a w x h image (8 bytes per 4 x 4 block).
std::vector<uint8_t> RandomETC2(int w, int h, uint32_t seed) {
    // The standard fixes the output of mt19937 for a given seed, so a failing block can be
    // reproduced on the next run.
    std::mt19937 random(seed);
    std::vector<uint8_t> data(size_t(CalculateImageSize(w, h, kTexFormatETC2_RGB)));
    // Any bit pattern is a valid ETC2 RGB block, so random bytes can reach the format's different
    // block modes without building them by hand.
    for (uint8_t& b : data) b = uint8_t(random());
    return data;
}

TEST_F(TextureUploadES3Test, DecompressedETC2MatchesTheGPUsOwnDecodingAtAnySize) {
    // Sizes whose stored level is whole blocks, as GL takes them natively; 2 and 1 are decoded into
    // rows four pixels apart.
    for (int size : {8, 12, 2, 1}) {
        // The images are 8 x 8, 12 x 4, 2 x 2 and 1 x 1, made of 4, 3, 1 and 1 blocks. The last
        // two still take a full 8-byte block.
        const int w = size, h = size == 12 ? 4 : size;
        std::vector<uint8_t> data = RandomETC2(w, h, uint32_t(size));
        int native = NewTextureID();
        // The reference upload has to run while the format is marked as supported, so that GL
        // decodes the blocks itself.
        UploadTexture2DGLES30(native, 2, data.data(), data.size(), w, h, kTexFormatETC2_RGB, 1, 0, 0);
        std::vector<uint8_t> expected = FetchTexels(NameOf(native), w, h);
        // Clearing the flag sends the same bytes through the CPU decoder. It is set again right
        // after the upload, before an assertion could leave the test.
        GetGraphicsCaps().supportsTextureFormat[kTexFormatETC2_RGB] = false;
        int decoded = NewTextureID();
        testsupport::GlesCapturedOutput output;
        GLCallLog log;
        UploadTexture2DGLES30(decoded, 2, data.data(), data.size(), w, h, kTexFormatETC2_RGB, 1, 0, 0);
        GetGraphicsCaps().supportsTextureFormat[kTexFormatETC2_RGB] = true;
        EXPECT_EQ(output.Count("WARNING: ETC2 compressed texture format not supported, decompressing!"), 1u);
        // The level is declared at its true size, not rounded up to whole blocks. For 2 x 2, the
        // second decoded row starts at byte 16, not 8, so the row spacing must be handled in the
        // upload.
        EXPECT_EQ(log.Count(GLText("glTexImage2D", {GL_TEXTURE_2D, 0, GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE})), 1u)
            << log.All();
        std::vector<uint8_t> actual = FetchTexels(NameOf(decoded), w, h);
        ASSERT_EQ(actual.size(), expected.size());
        EXPECT_EQ(actual, expected) << "a " << w << " x " << h << " level";
    }
}

TEST_F(TextureUploadES3Test, ASTCWithoutSupportNamesNoFamilyAndUploadsAZeroLevel) {
    // One 4 x 4 ASTC block is 16 bytes.
    std::vector<uint8_t> data(16, 0xAB);
    GetGraphicsCaps().supportsTextureFormat[kTexFormatASTC_RGB_4x4] = false;
    int id = NewTextureID();
    testsupport::GlesCapturedOutput output;
    UploadTexture2DGLES30(id, 2, data.data(), data.size(), 4, 4, kTexFormatASTC_RGB_4x4, 1, 0, 0);
    EXPECT_EQ(output.Count("WARNING: UNKNOWN compressed texture format not supported, decompressing!"), 1u);
    EXPECT_EQ(output.Count("Decompressing level 0 failed!"), 1u) << output.All();
    // The level is still created after the failed decode, so the texture has defined contents: 16
    // texels of four zero bytes, alpha included.
    std::vector<uint8_t> pixels = ReadLevel0(id, 4, 4);
    // Checked first because the loop below would pass without testing anything if the read-back
    // were empty.
    ASSERT_EQ(pixels.size(), 64u);
    for (uint8_t p : pixels) EXPECT_EQ(p, 0);
}

TEST_F(TextureUploadES3Test, DataShorterThanTheChainEndsItAtTheLastWholeLevel) {
    std::vector<uint8_t> data(8 * 8 * 4 + 10, 1);  // level 0 whole, level 1 cut short
    int id = NewTextureID();
    testsupport::GlesCapturedOutput output;
    GLCallLog log;
    // Level 0 takes 256 of the 266 bytes, and level 1 needs 64 where 10 are left. The upload stops
    // there and caps the chain at level 0 instead of the requested level 3.
    UploadTexture2DGLES30(id, 2, data.data(), data.size(), 8, 8, kTexFormatRGBA32, 4, 0, 0);
    EXPECT_EQ(log.Count("glTexImage2D"), 1u);
    EXPECT_EQ(log.Count(GLText("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0})), 1u);
    EXPECT_EQ(output.Count("too few for mip level 1"), 1u) << output.All();
}

TEST_F(TextureUploadES3Test, SubRectanglesConvertAndDecompressLikeWholeLevels) {
    std::vector<uint8_t> base(4 * 4 * 4, 0);
    int id = NewTextureID();
    UploadTexture2DGLES30(id, 2, base.data(), base.size(), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    const uint8_t argb[4] = {255, 1, 2, 3};
    {
        // The inner scope ends this capture before the second one starts, keeping the messages of
        // the two uploads apart.
        testsupport::GlesCapturedOutput output;
        // Writes one texel at x = 1, y = 1 of level 0.
        UploadTextureSubData2DGLES30(id, argb, sizeof(argb), 0, 1, 1, 1, 1, kTexFormatARGB32);
        EXPECT_EQ(output.Count("WARNING: no native support for texture format 5, converting to 4!"), 1u);
    }
    std::vector<uint8_t> pixels = ReadLevel0(id, 4, 4);
    ASSERT_EQ(pixels.size(), 64u);
    // Texel (1, 1) in a row of four is number 5, so its bytes run from 20 to 23. Alpha has moved
    // to the end as in a whole-level upload.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 20, pixels.begin() + 24), (std::vector<uint8_t>{1, 2, 3, 255}));
    testsupport::GlesCapturedOutput output;
    // One ARGB32 texel needs 4 bytes and just 2 are offered; the size is checked before anything
    // is converted.
    UploadTextureSubData2DGLES30(id, argb, 2, 0, 0, 0, 1, 1, kTexFormatARGB32);
    EXPECT_EQ(output.Count("too few for a 1 x 1 rectangle"), 1u) << "a short source is refused";
}

TEST_F(TextureUploadES3Test, CubeFacesGoToTheirTargetsAnd3DTexturesUploadEachLevel) {
    std::vector<uint8_t> faces;
    for (int f = 0; f < 6; ++f) faces.insert(faces.end(), 2 * 2 * 4, uint8_t(f * 40));
    GLCallLog log;
    // Each face is 2 x 2 x 4 = 16 bytes, and that size is the step from one face to the next in
    // the source.
    UploadTextureCubeGLES30(NewTextureID(), faces.data(), faces.size(), 16, 2, kTexFormatRGBA32, 1, 0);
    std::vector<std::string> images = log.Matching("glTexImage2D");
    ASSERT_EQ(images.size(), 6u);
    // The six face targets are consecutive GL values starting at positive X, so adding the face
    // index gives the target.
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(images[size_t(f)], GLText("glTexImage2D", {GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, 2, 2,
                                                             GL_RGBA, GL_UNSIGNED_BYTE}));
    // Level 0 is 4 x 4 x 4 at 256 bytes and level 1 is 2 x 2 x 2 at 32; depth halves along with
    // width and height.
    std::vector<uint8_t> volume(4 * 4 * 4 * 4 + 2 * 2 * 2 * 4, 9);
    int id3 = NewTextureID();
    UploadTexture3DGLES30(id3, volume.data(), volume.size(), 4, 4, 4, kTexFormatRGBA32, 2);
    EXPECT_EQ(log.Count(GLText("glTexImage3D", {GL_TEXTURE_3D, 0, GL_RGBA8, 4, 4, 4})), 1u) << log.All();
    EXPECT_EQ(log.Count(GLText("glTexImage3D", {GL_TEXTURE_3D, 1, GL_RGBA8, 2, 2, 2})), 1u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    testsupport::GlesCapturedOutput output;
    // Drops the calls of the uncompressed upload, so the count below sees the compressed one
    // alone.
    GLCallLog::calls.clear();
    UploadTexture3DGLES30(NewTextureID(), volume.data(), volume.size(), 4, 4, 4, kTexFormatETC2_RGB, 3);
    EXPECT_EQ(output.Count("Compressed 3D textures are not supported!"), 1u);
    // The maximum level is still set from the requested count, 3 - 1 = 2, although the format is
    // refused with a message.
    EXPECT_EQ(log.Count(GLText("glTexParameteri", {GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 2})), 1u) << log.All();
}

TEST_F(TextureUploadES3Test, AReuploadWritesItsOwnTextureWhateverUnitIsActive) {
    const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255}, blue[4] = {0, 0, 255, 255};
    int a = NewTextureID(), b = NewTextureID();
    es3->UploadTexture2D(a, 2, red, 4, 1, 1, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    es3->UploadTexture2D(b, 2, green, 4, 1, 1, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    es3->SetTexture(kShaderFragment, 0, 0, a, 2, INFINITY);
    // Leaves b bound on the active unit. An upload to a that trusted the earlier binding on unit 0
    // would write into b instead.
    es3->SetTexture(kShaderFragment, 3, 3, b, 2, INFINITY);  // unit 3 is active now
    es3->UploadTexture2D(a, 2, blue, 4, 1, 1, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    // Both textures are read: a must have turned blue, and b must still be green.
    EXPECT_EQ(ReadLevel0(a, 1, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(ReadLevel0(b, 1, 1), (std::vector<uint8_t>{0, 255, 0, 255})) << "the other unit's texture is untouched";
}

TEST_F(TextureUploadES3Test, FormatTables) {
    EXPECT_EQ(GetRenderTextureFormatGLES30(25), uint32_t(GL_RGBA8));
    EXPECT_EQ(GetRenderTextureFormatGLES30(9), uint32_t(GL_R11F_G11F_B10F));
    // A result of 0 means that there is no GL format for this number.
    EXPECT_EQ(GetRenderTextureFormatGLES30(1), 0u);
    EXPECT_EQ(GetDepthFormatGLES30(3), 0u);
    EXPECT_EQ(GetDepthFormatGLES30(1), uint32_t(GL_DEPTH24_STENCIL8));
    EXPECT_EQ(GetShadowDepthFormatGLES30(1), uint32_t(GL_DEPTH_COMPONENT16));
    uint32_t format = 1, type = 1;
    GetFormatAndTypeGLES30(GL_DEPTH24_STENCIL8, &format, &type);
    EXPECT_EQ(format, uint32_t(GL_DEPTH_STENCIL));
    EXPECT_EQ(type, uint32_t(GL_UNSIGNED_INT_24_8));
    // Unsigned integer formats need the GL_RG_INTEGER transfer format; GL rejects plain GL_RG for
    // them.
    GetFormatAndTypeGLES30(GL_RG16UI, &format, &type);
    EXPECT_EQ(format, uint32_t(GL_RG_INTEGER));
    EXPECT_EQ(type, uint32_t(GL_UNSIGNED_SHORT));
    // An unknown format must write zeros to both outputs. They still hold the non-zero RG16UI
    // values here, so leaving them untouched would fail.
    GetFormatAndTypeGLES30(0x1234, &format, &type);
    EXPECT_EQ(format, 0u);
    EXPECT_EQ(type, 0u);
    EXPECT_STREQ(GetCompressedFamilyName(34), "ETC1");
    EXPECT_STREQ(GetCompressedFamilyName(44), "EAC");
    EXPECT_STREQ(GetCompressedFamilyName(50), "UNKNOWN");
    // 76 modulo 64 is 12, so the answer is the one for format 12.
    EXPECT_TRUE(IsCompressedFormatGLES30(64 + 12)) << "the number is taken modulo 64";
    EXPECT_FALSE(IsCompressedFormatGLES30(37));
    EXPECT_EQ(GetBackBufferFormatGLES30(), uint32_t(GL_RGBA8)) << "the main display is RGBA8";
}

}  // namespace
}  // namespace gles30test
