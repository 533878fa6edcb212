// Video textures: device and buffer sizes, padding, frame uploads, and the process-wide list the
// player loop, level loading and the clean-up reach through their seams.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/tests/VideoTextureTestSource.h"

namespace {

// Keeps a copy of every upload and the last filter and wrap modes, so tests can inspect what a
// texture sent to the device. Copies are needed because the texture paints later frames into the
// same buffer.
class VideoRecordingDevice : public NullGfxDevice {
  public:
    struct Upload {
        int textureID, width, height, format;
        std::vector<uint32_t> pixels;
    };
    void UploadTexture2D(int textureID, int, const uint8_t* data, size_t dataSize, int width, int height, int format,
                         int, uint32_t, int, int, int) override {
        full.push_back(Upload{textureID, width, height, format, ToPixels(data, dataSize)});
    }
    void UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int, int, int, int width,
                                int height, int format) override {
        sub.push_back(Upload{textureID, width, height, format, ToPixels(data, dataSize)});
    }
    void SetTextureParams(int, int, int filterMode, int wrapMode, int, bool, bool) override {
        lastFilter = filterMode;
        lastWrap = wrapMode;
    }
    static std::vector<uint32_t> ToPixels(const uint8_t* data, size_t size) {
        std::vector<uint32_t> pixels(size / 4);
        // A size below 4 leaves the vector empty, and the guard then skips the copy, so a null
        // data pointer with no bytes is never read.
        if (size >= 4) std::memcpy(pixels.data(), data, pixels.size() * 4);
        return pixels;
    }
    std::vector<Upload> full, sub;
    int lastFilter = -1, lastWrap = -1;
};

class VideoTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        m_Previous = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        m_SavedCaps = GetGraphicsCaps();
        // Level 0 makes device textures round up to power-of-two sides. Tests that need another
        // level set it themselves.
        GetGraphicsCaps().npotTextureLevel = 0;
    }
    void TearDown() override {
        // Destroyed while the recording device is still current, before the saved one returns.
        for (FrameSourceVideoTexture* t : m_Textures) DestroySingleObject(t);
        GetGraphicsCaps() = m_SavedCaps;
        SetGfxDevice(m_Previous);
    }
    FrameSourceVideoTexture* Make() {
        FrameSourceVideoTexture* t = CreateObject<FrameSourceVideoTexture>(MemoryLabel::Texture);
        m_Textures.push_back(t);
        return t;
    }
    VideoRecordingDevice device;
    std::vector<FrameSourceVideoTexture*> m_Textures;
    GfxDevice* m_Previous = nullptr;
    GraphicsCaps m_SavedCaps;
};

TEST_F(VideoTextureTest, SizesFollowTheDevicesPowerOfTwoRules) {
    struct Case {
        int npotLevel, width, height;
        int textureWidth, textureHeight, paddedWidth, paddedHeight;
        float uvX, uvY;
    };
    // At level 0, 320 x 240 rounds up to a 512 x 256 texture, and the buffer gets one spare column
    // and row for repeated edges. The UV scale is frame over texture: 320 / 512 = 0.625 and 240 /
    // 256 = 0.9375. In the last case the height 2 is already a power of two, so it gets no padding
    // row and its scale stays 1.
    const Case cases[] = {
        {0, 320, 240, 512, 256, 321, 241, 0.625f, 0.9375f},
        {1, 320, 240, 320, 240, 320, 240, 1.0f, 1.0f},
        {2, 320, 240, 320, 240, 320, 240, 1.0f, 1.0f},
        {0, 3, 2, 4, 2, 4, 2, 0.75f, 1.0f},
    };
    for (const Case& c : cases) {
        GetGraphicsCaps().npotTextureLevel = c.npotLevel;
        device.full.clear();
        FrameSourceVideoTexture* t = Make();
        t->InitVideoMemory(c.width, c.height);
        EXPECT_EQ(t->GetTextureWidth(), c.textureWidth) << c.width << " level " << c.npotLevel;
        EXPECT_EQ(t->GetTextureHeight(), c.textureHeight);
        EXPECT_EQ(t->GetPaddedWidth(), c.paddedWidth);
        EXPECT_EQ(t->GetPaddedHeight(), c.paddedHeight);
        EXPECT_FLOAT_EQ(t->GetUVScaleX(), c.uvX);
        EXPECT_FLOAT_EQ(t->GetUVScaleY(), c.uvY);
        ASSERT_NE(t->GetImageBuffer(), nullptr);
        EXPECT_EQ(t->GetImageBuffer()[c.paddedWidth * c.paddedHeight - 1], 255u) << "opaque black";
        ASSERT_EQ(device.full.size(), 1u) << "one blank upload of the whole texture";
        EXPECT_EQ(device.full[0].width, c.textureWidth);
        // The blank upload covers the texture, 512 x 256 = 131072 pixels in the first case, and
        // not just the 321 x 241 buffer.
        EXPECT_EQ(device.full[0].pixels.size(), size_t(c.textureWidth) * size_t(c.textureHeight));
        EXPECT_EQ(device.full[0].pixels.back(), 255u);
        EXPECT_EQ(device.lastFilter, kTexFilterBilinear);
        EXPECT_EQ(device.lastWrap, kTexWrapClamp);
        EXPECT_TRUE(t->DidUpdateThisFrame());
    }
}

TEST_F(VideoTextureTest, BufferSizesThatOverflowAllocateNothing) {
    struct Case {
        int width, height;
        const char* message;
    };
    // 60000 x 60000 x 4 is 14.4 billion bytes, past what 32 bits can hold. Zero and negative sizes
    // are refused with the same message.
    const Case cases[] = {
        {0, 240, "integer overflow in multiplication"},
        {-3, 240, "integer overflow in multiplication"},
        {60000, 60000, "integer overflow in multiplication"},
    };
    GetGraphicsCaps().npotTextureLevel = 2;
    for (const Case& c : cases) {
        GraphicsCapturedLog log;
        FrameSourceVideoTexture* t = Make();
        t->InitVideoMemory(c.width, c.height);
        EXPECT_EQ(log.Count(c.message), 1u) << c.width << " x " << c.height;
        EXPECT_EQ(t->GetImageBuffer(), nullptr);
        Morva::Image out(4, 4, kTexFormatARGB32);
        EXPECT_FALSE(t->ExtractImage(&out));
    }
    // Without a readable buffer nothing is allocated and the blank upload is skipped.
    device.full.clear();
    FrameSourceVideoTexture* t = Make();
    t->SetReadableBuffer(false);
    t->InitVideoMemory(64, 64);
    EXPECT_EQ(t->GetImageBuffer(), nullptr);
    EXPECT_TRUE(device.full.empty());
}

TEST_F(VideoTextureTest, PlayingTexturesUploadTheirFramesWithTheEdgesRepeated) {
    FrameSourceVideoTexture* t = Make();
    FrameSourceVideoTexture* idle = Make();
    t->InitVideoMemory(3, 3);  // texture 4 x 4, buffer 4 x 4: one padding column and row
    idle->InitVideoMemory(2, 2);
    t->Play();
    // Drops the uploads made during set-up, leaving only those of the update below.
    device.sub.clear();
    GetPlayerSeams().updateAllVideoTextures();
    EXPECT_EQ(t->frames, 1);
    EXPECT_EQ(idle->frames, 0) << "only playing textures update";
    EXPECT_FALSE(idle->DidUpdateThisFrame()) << "the mark is cleared every frame";
    EXPECT_TRUE(t->DidUpdateThisFrame());
    ASSERT_EQ(device.sub.size(), 1u);
    // The buffer is 4 wide, so a pixel sits at y * 4 + x. Index 12 is row 3, column 0, a copy of
    // row 2 with its 0x200 mark; index 15 is the corner and repeats the pixel at (2, 2), which has
    // both marks: 1 + 0x100 + 0x200 = 0x301.
    const std::vector<uint32_t>& p = device.sub[0].pixels;
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[0], 1u);
    EXPECT_EQ(p[2], 0x101u);
    EXPECT_EQ(p[3], 0x101u) << "the padding column repeats the last column";
    EXPECT_EQ(p[12], 0x201u) << "the padding row repeats the last row";
    EXPECT_EQ(p[15], 0x301u);

    GetPlayerSeams().updateAllVideoTextures();
    Morva::Image frame(3, 3, kTexFormatARGB32);
    ASSERT_TRUE(t->ExtractImage(&frame));
    // A pixel of the last row or column would carry a mark as well, so a plain 2 also rules those
    // out.
    uint32_t first = 0;
    std::memcpy(&first, frame.GetImageData(), 4);
    EXPECT_EQ(first, 2u) << "the second frame reads back";

    // Level loading pauses them all; the clean-up stops and reloads them.
    ASSERT_NE(GetLevelLoadingHooks().pauseVideoTextures, nullptr);
    GetLevelLoadingHooks().pauseVideoTextures();
    EXPECT_FALSE(t->IsPlaying());
    // Playing again first, so the check after the reload shows that the reload itself stops it.
    t->Play();
    GetPlayerSeams().reloadAllVideoTextures();
    EXPECT_FALSE(t->IsPlaying());
    // The list is process-wide, so the test compares against the count just before and not a fixed
    // number.
    const size_t listed = GetVideoTextureCount();
    DestroySingleObject(idle);
    // Taken out of the fixture's list because TearDown would otherwise destroy it a second time.
    m_Textures.erase(std::find(m_Textures.begin(), m_Textures.end(), idle));
    EXPECT_EQ(GetVideoTextureCount(), listed - 1);
}

}  // namespace
