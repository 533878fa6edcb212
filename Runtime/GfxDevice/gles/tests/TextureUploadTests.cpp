/*
 * Uploads texture data, reads it back from GL and compares: conversions, level selection, bounds
 * checks, partial updates and screen readback, followed by vertex attributes and a draw from a
 * vertex buffer. Textures are handled by id, and TextureIdMap supplies the GL name needed to read
 * them. Where the upload calls themselves matter, gGL.glTexImage2D is replaced by a recorder. The
 * recorder's list and forwarding flag are shared at file scope, so a test clears the list before
 * it counts and puts the real function back when it is done.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/MobileTextureDecompression.h"
#include "Runtime/Textures/TextureFormat.h"
#include "platform/ios/MainGLContext.h"
#include "testsupport/GlesTestSupport.h"

namespace {
using testsupport::GlesCapturedOutput;
using testsupport::GlesPixelTest;

class TextureUpload : public GlesPixelTest {
  protected:
    GLuint Name(int textureID) { return GLuint(TextureIdMap::QueryNativeTexture(textureID)); }
    int NewID() { return device->CreateTextureID(); }
};

// One glTexImage2D call as GL would have seen it, so level here is the GL level and not the level
// in the source data.
struct RecordedLevel {
    GLint level;
    GLsizei width, height;
    GLint internal;
    GLenum format;
};
std::vector<RecordedLevel> s_RecordedLevels;
// When false, uploads are only recorded. That allows very large levels to be tested without
// allocating them in GL.
bool s_ForwardTexImage = true;
void RecordingTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const void* pixels) {
    s_RecordedLevels.push_back({level, width, height, internal, format});
    if (s_ForwardTexImage) glTexImage2D(target, level, internal, width, height, border, format, type, pixels);
}

TEST_F(TextureUpload, SixteenBitFormatsQuantiseAsTheGPUExpandsThem) {
    // Expected bytes come from stretching each field to 0-255. In 565, red 16 gives 16 * 255 / 31
    // = 132 and green 32 gives 32 * 255 / 63 = 130. In 4444 each digit is multiplied by 17, so
    // 0x8421 becomes 136, 68, 34, 17, with red in the top bits.
    struct Case {
        int format;
        uint16_t texel;
        uint8_t rgba[4];
    } cases[] = {
        {kTexFormatRGB565, 0xF800, {255, 0, 0, 255}},
        {kTexFormatRGB565, uint16_t(16 << 11 | 32 << 5 | 31), {132, 130, 255, 255}},
        {kTexFormatRGBA4444, 0xF00F, {255, 0, 0, 255}},
        {kTexFormatRGBA4444, 0x8421, {136, 68, 34, 17}},
    };
    for (const Case& c : cases) {
        int id = NewID();
        const uint16_t texels[4] = {c.texel, c.texel, c.texel, c.texel};
        UploadTexture2DGLES(id, 2, reinterpret_cast<const uint8_t*>(texels), sizeof(texels), 2, 2, c.format, 1, 0, 0);
        std::vector<uint8_t> pixels = ReadTextureLevel(Name(id), 2, 2);
        ASSERT_EQ(pixels.size(), 16u) << c.format;
        // A difference of 1 is allowed because GL implementations may round the expansion
        // differently.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(pixels[k], c.rgba[k], 1) << c.format << " " << std::hex << c.texel << " " << k;
        device->DeleteTexture(id);
    }
}

TEST_F(TextureUpload, BgraIsSwizzledIntoRgba) {
    if (!QueryGLExtension("GL_EXT_texture_format_BGRA8888")) GTEST_SKIP() << "no BGRA uploads on this context";
    int id = NewID();
    // The bytes are blue 10, green 20, red 30 and alpha 255, so red and blue must have changed
    // places when the texture is read as RGBA.
    const uint8_t texels[4 * 4] = {10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255};
    GlesCapturedOutput quiet;
    UploadTexture2DGLES(id, 2, texels, sizeof(texels), 2, 2, kTexFormatBGRA32, 1, 0, 0);
    std::vector<uint8_t> pixels = ReadTextureLevel(Name(id), 2, 2);
    ASSERT_EQ(pixels.size(), 16u);
    EXPECT_EQ(pixels[0], 30);
    EXPECT_EQ(pixels[1], 20);
    EXPECT_EQ(pixels[2], 10);
    EXPECT_EQ(gGL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureUpload, SkippedAndOversizedLevelsShiftTheGLLevels) {
    gGL.glTexImage2D = &RecordingTexImage2D;
    // skipLevels 1 of 5: source levels 1-4 become GL levels 0-3.
    std::vector<uint8_t> chain(size_t(CalculateImageMipMapSize(16, 16, kTexFormatRGBA32)), 0);
    size_t offset = 0;
    // The red byte of each level is 40 times its number, so a texel read back tells which source
    // level it came from. Offsets advance by edge * edge * 4 bytes, the tightly packed size of a
    // level.
    for (int level = 0, edge = 16; level < 5; ++level, edge /= 2) {
        for (int i = 0; i < edge * edge; ++i)
            chain[offset + size_t(i) * 4] = uint8_t(40 * level), chain[offset + size_t(i) * 4 + 3] = 255;
        offset += size_t(edge * edge * 4);
    }
    s_RecordedLevels.clear();
    s_ForwardTexImage = true;
    int id = NewID();
    UploadTexture2DGLES(id, 2, chain.data(), chain.size(), 16, 16, kTexFormatRGBA32, 5, 1, 0);
    ASSERT_EQ(s_RecordedLevels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s_RecordedLevels[size_t(i)].level, i);
        // The widths must be 8, 4, 2 and 1: the 16 x 16 level is skipped and the rest of the chain
        // moves up.
        EXPECT_EQ(s_RecordedLevels[size_t(i)].width, 8 >> i);
    }
    std::vector<uint8_t> pixels = ReadTextureLevel(Name(id), 8, 8);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels[0], 40) << "level 0 holds the source's level 1";

    // A 4096 top level on a device whose limit is 2048 is dropped: level 1 becomes GL level 0.
    GetGraphicsCaps().maxTextureSize = 2048;
    // Three Alpha8 levels at one byte per texel: 4096, 2048 and 1024 on a side, 16 + 4 + 1 MiB.
    std::vector<uint8_t> large(size_t(CalculateImageSize(4096, 4096, kTexFormatAlpha8)) +
                               size_t(CalculateImageSize(2048, 2048, kTexFormatAlpha8)) + 1024 * 1024);
    s_RecordedLevels.clear();
    s_ForwardTexImage = false;
    UploadTexture2DGLES(NewID(), 2, large.data(), large.size(), 4096, 4096, kTexFormatAlpha8, 3, 0, 0);
    s_ForwardTexImage = true;
    // Of three source levels two remain, renumbered from 0. Without the renumbering the texture
    // would have no level 0 and be incomplete.
    ASSERT_EQ(s_RecordedLevels.size(), 2u);
    EXPECT_EQ(s_RecordedLevels[0].level, 0);
    EXPECT_EQ(s_RecordedLevels[0].width, 2048);
    EXPECT_EQ(s_RecordedLevels[1].level, 1);
    gGL.glTexImage2D = &glTexImage2D;
}

TEST_F(TextureUpload, LevelsAreReadOnlyInsideTheData) {
    gGL.glTexImage2D = &RecordingTexImage2D;
    s_RecordedLevels.clear();
    // The data holds level 0 of 8x8 and half of level 1.
    std::vector<uint8_t> data(8 * 8 * 4 + 4 * 4 * 2, 7);
    GlesCapturedOutput log;
    UploadTexture2DGLES(NewID(), 2, data.data(), data.size(), 8, 8, kTexFormatRGBA32, 4, 0, 0);
    gGL.glTexImage2D = &glTexImage2D;
    // Level 0 is still uploaded; the loop stops at the first level that does not fit, although
    // four were asked for.
    EXPECT_EQ(s_RecordedLevels.size(), 1u);
    EXPECT_EQ(log.Count("too few for mip level 1"), 1u) << log.All();
    log.lines.clear();
    UploadTexture2DGLES(NewID(), 3, data.data(), data.size(), 8, 8, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(log.Count("Incorrect texture dimension! (dimension = 3)"), 1u);
    // Cube faces are checked the same way.
    log.lines.clear();
    // The second face would start at byte 256 and needs 256 more, while the data ends at 288, so
    // face 1 is the first one refused.
    UploadTextureCubeGLES(NewID(), data.data(), data.size(), 8 * 8 * 4, 8, kTexFormatRGBA32, 1, 0);
    EXPECT_EQ(log.Count("too few for face 1"), 1u) << log.All();
}

TEST_F(TextureUpload, UnsupportedPvrtcIsDecompressedExactlyAsTheDecoderDoes) {
    std::vector<uint8_t> blocks(size_t(GetGlesCompressedImageSize(kTexFormatPVRTC_RGBA4, 8, 8)));
    // The fixed seed gives the same blocks on each run. Random bytes serve as input because every
    // bit pattern is decodable PVRTC data.
    std::mt19937 random(7);
    for (uint8_t& byte : blocks) byte = uint8_t(random());
    // Support is switched off before the upload, so the software path runs even where the GPU can
    // read the format.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatPVRTC_RGBA4] = false;
    int id = NewID();
    GlesCapturedOutput log;
    UploadTexture2DGLES(id, 2, blocks.data(), blocks.size(), 8, 8, kTexFormatPVRTC_RGBA4, 1, 0, 0);
    EXPECT_EQ(log.Count("WARNING: PVRTC texture format is not supported, decompressing texture"), 1u);
    std::vector<uint32_t> expected(64);
    ASSERT_TRUE(DecompressMobileTextureFormat(kTexFormatPVRTC_RGBA4, 8, 8, blocks.data(), blocks.size(), 8, 8,
                                              expected.data()));
    std::vector<uint8_t> pixels = ReadTextureLevel(Name(id), 8, 8);
    ASSERT_EQ(pixels.size(), 256u);
    // Comparing raw memory also pins the byte order: the decoder's 32-bit texels must lie in
    // memory as red, green, blue, alpha. 64 texels make 256 bytes.
    EXPECT_EQ(std::memcmp(pixels.data(), expected.data(), 256), 0);
}

TEST_F(TextureUpload, SubRectanglesConvertAndStayInsideTheirData) {
    int id = NewID();
    std::vector<uint8_t> base(4 * 4 * 4, 0);
    UploadTexture2DGLES(id, 2, base.data(), base.size(), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    // ARGB32 has no GL format of its own: converted to RGBA32.
    const uint8_t argb[2 * 2 * 4] = {255, 200, 100, 50, 255, 200, 100, 50, 255, 200, 100, 50, 255, 200, 100, 50};
    UploadTextureSubData2DGLES(id, argb, sizeof(argb), 0, 1, 1, 2, 2, kTexFormatARGB32, 0);
    std::vector<uint8_t> pixels = ReadTextureLevel(Name(id), 4, 4);
    ASSERT_EQ(pixels.size(), 64u);
    // The rectangle starts at column 1 of row 1, so its first texel is at byte (1 * 4 + 1) * 4 =
    // 20. The source order is alpha, red, green, blue, which is why 200 becomes the first byte.
    const uint8_t* inside = &pixels[(1 * 4 + 1) * 4];
    EXPECT_EQ(inside[0], 200);
    EXPECT_EQ(inside[3], 255);
    EXPECT_EQ(pixels[3], 0) << "outside the rectangle";
    GlesCapturedOutput log;
    // A 2 x 2 rectangle needs 16 bytes and 15 are given, so the upload is refused and the shortage
    // is logged.
    UploadTextureSubData2DGLES(id, argb, sizeof(argb) - 1, 0, 1, 1, 2, 2, kTexFormatARGB32, 0);
    EXPECT_EQ(log.Count("too few for a 2x2 rectangle"), 1u);
}

TEST_F(TextureUpload, ReadBackIsClippedToTheImage) {
    // The main surfaces' first-use clear runs when they are applied; the red clear comes after it.
    ApplyRenderTargetsGLES();
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    device->Clear(1, red, 1.0f, 0);
    // RGB24, 3 pixels wide, followed by guard bytes.
    std::vector<uint8_t> memory(3 * 2 * 3 + 16, 0xAB);
    ImageReference image(3, 2, 9, kTexFormatRGB24, memory.data());
    // The 8 x 8 read is placed at x 1 in a 3 x 2 image, so only 2 x 2 pixels fit: bytes 3 to 8 of
    // the first row and 12 to 17 of the second.
    EXPECT_TRUE(ReadbackImageGLES(image, 0, 0, 8, 8, 1, 0));
    EXPECT_EQ(memory[0], 0xAB) << "left of destX";
    EXPECT_EQ(memory[3], 255);
    EXPECT_EQ(memory[4], 0);
    EXPECT_EQ(memory[8 + 9], 0);
    for (size_t i = 18; i < memory.size(); ++i) EXPECT_EQ(memory[i], 0xAB) << i;
    // At x 5 nothing of a 3 pixel wide image is left to fill, and this is reported as false.
    EXPECT_FALSE(ReadbackImageGLES(image, 0, 0, 4, 4, 5, 0));
    std::vector<uint8_t> floats(16 * 4);
    // Float images are not a supported destination, so the call returns false.
    ImageReference unreadable(2, 2, 32, kTexFormatARGBFloat, floats.data());
    EXPECT_FALSE(ReadbackImageGLES(unreadable, 0, 0, 2, 2, 0, 0));
    // An image as wide as the read with the read format of the context goes straight in.
    std::vector<uint8_t> rgba(4 * 4 * 4, 0);
    ImageReference whole(4, 4, 16, kTexFormatRGBA32, rgba.data());
    EXPECT_TRUE(ReadbackImageGLES(whole, 0, 0, 4, 4, 0, 0));
    EXPECT_EQ(rgba[0], 255);
    // Byte 63 is the alpha of the last of 16 pixels, which shows that the whole image was filled.
    EXPECT_EQ(rgba[63], 255);
}

TEST(GlesTextureFormats, TableAndCompressedSizes) {
    EXPECT_EQ(GetGlesTextureFormatRow(kTexFormatRGB24).srgbFormat, GL_SRGB_EXT);
    EXPECT_EQ(GetGlesTextureFormatRow(kTexFormatARGB32).fallback, kTexFormatRGBA32);
    // A format number without a GL equivalent yields a row whose linear format is 0.
    EXPECT_EQ(GetGlesTextureFormatRow(40).linearFormat, 0);
    // Sizes are rounded up to whole blocks: 5 x 5 in DXT1 takes 2 x 2 blocks of 8 bytes, 32 in
    // total.
    EXPECT_EQ(GetGlesCompressedImageSize(kTexFormatDXT1, 5, 5), 32);
    EXPECT_EQ(GetGlesCompressedImageSize(kTexFormatDXT5, 4, 4), 16);
    // PVRTC has a minimum stored size: 16 x 8 texels at 2 bits and 8 x 8 at 4 bits, which is 32
    // bytes in both cases even for a 4 x 4 image.
    EXPECT_EQ(GetGlesCompressedImageSize(kTexFormatPVRTC_RGB2, 4, 4), 32);
    EXPECT_EQ(GetGlesCompressedImageSize(kTexFormatPVRTC_RGBA4, 4, 4), 32);
    EXPECT_TRUE(IsGlesCompressedTextureFormat(59));
    EXPECT_FALSE(IsGlesCompressedTextureFormat(37));
}

TEST_F(TextureUpload, VertexAttributesSwitchOnlyOnChange) {
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelTangent, 7);
    const float vertices[12] = {};
    // These arrays are indexed by shader channel, so position is entry 0 and tangent entry 5. The
    // channels in between have no data and are not bound.
    const void* pointers[6] = {vertices, nullptr, nullptr, nullptr, nullptr, vertices};
    const int strides[6] = {12, 0, 0, 0, 0, 12};
    const int counts[6] = {3, 3, 4, 2, 2, 4};
    const uint32_t types[6] = {GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE, GL_FLOAT, GL_FLOAT, GL_FLOAT};
    SetupVertexAttributes(channels, pointers, strides, counts, types, 0);
    // The mask counts in channel targets while GL is asked by attribute location: target 7 is
    // location 5.
    EXPECT_EQ(GetEnabledVertexAttributeSlots(), (1u << 1) | (1u << 7));
    GLint enabled = 0;
    glGetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 1);
    // A buffer without tangents: slot 7 is disabled.
    SetupVertexAttributes(channels, pointers, strides, counts, types, 1u << kShaderChannelTangent);
    EXPECT_EQ(GetEnabledVertexAttributeSlots(), 1u << 1);
    glGetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    // Leaves no array enabled, since the pointers refer to local memory that ends with the test.
    DisableAllVertexAttributes();
    EXPECT_EQ(GetEnabledVertexAttributeSlots(), 0u);
}
}  // namespace

namespace {
TEST_F(TextureUpload, AVertexBufferDrawsThroughTheFixedLocationsAndCountsTheDraw) {
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesColor;\nvarying vec4 c;\n"
        "void main() { gl_Position = _glesVertex; c = _glesColor; }\n#endif\n"
        "#ifdef FRAGMENT\nvarying vec4 c;\nvoid main() { gl_FragColor = c; }\n#endif\n",
        output);
    ASSERT_TRUE(program.IsSupported());
    ApplyRenderTargetsGLES();
    ActivateProgramGLES(state, program.GetGLProgram(0));
    // One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole viewport, so any
    // pixel can be checked afterwards.
    struct Vertex {
        float position[3];
        uint8_t color[4];
    } vertices[3] = {{{-1, -1, 0}, {0, 255, 0, 255}}, {{3, -1, 0}, {0, 255, 0, 255}}, {{-1, 3, 0}, {0, 255, 0, 255}}};
    VertexBufferData data;
    // Position is three floats at offset 0. Colour follows at offset 12 as one packed four-byte
    // value, so its dimension is 1 and not 4. Both offsets and the stride must match the Vertex
    // struct.
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 1};
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    data.streams[0].stride = sizeof(Vertex);
    data.buffer = reinterpret_cast<uint8_t*>(vertices);
    data.bufferSize = sizeof(vertices);
    data.vertexCount = 3;
    NullVBO vbo;
    vbo.SetVertexStreamMode(0, kStreamModeWritePersist);
    vbo.UpdateVertexData(data);
    const uint16_t indices[3] = {0, 1, 2};
    // The counters are reset right before the draw, so the values below belong to this one call.
    device->GetFrameStats().draw = GfxDeviceStats::DrawGroup();
    DrawVBOGLES(vbo, 0, 0, *output.channels, indices, 3, kPrimitiveTriangles, 3);
    // The program's channel assignments decide which arrays are enabled: position on target 1 and
    // colour on target 2.
    EXPECT_EQ(GetEnabledVertexAttributeSlots(), (1u << 1) | (1u << 2));
    EXPECT_TRUE(state.vertexColorPresent);
    std::vector<uint8_t> pixels = ReadPixelsRGBA(10, 10, 1, 1);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(device->GetFrameStats().draw.calls, 1);
    EXPECT_EQ(device->GetFrameStats().draw.tris, 1);
    EXPECT_EQ(device->GetFrameStats().draw.trisSent, 1);
    EXPECT_EQ(device->GetFrameStats().draw.verts, 3);
    EXPECT_EQ(device->CallTexts("BeforeDrawCall").size(), 1u);
    DisableAllVertexAttributes();
}
}  // namespace
