/*
 * Drives Morva::Texture2D through creation, pixel access, upload, unload and serialization, and
 * checks what reaches the graphics device and the log. A recording device replaces the real one
 * for the length of a test, so a check compares the calls it kept, in order, with the calls the
 * texture should have made. The fixture owns the textures it makes and puts the device, the
 * graphics caps, the master limit and the losable flag back afterwards, because all of these are
 * global and would leak into the next test. Tests that change other global state, such as
 * anisotropy limits, player settings or a seam, undo it themselves. Two helpers turn a texture
 * into bytes and back, so that stored headers can be altered at known offsets before reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Textures/ImagePixelAccess.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// A headless device that keeps every texture upload and sampler call with all its arguments.
class TextureRecordingDevice : public NullGfxDevice {
  public:
    struct Upload {
        int textureID, width, height, format, mipCount, skip;
        uint32_t flags;
        std::vector<uint8_t> bytes;
        int usageMode = 0, colorSpace = 0;
    };
    struct Params {
        int textureID, filter, wrap, aniso;
        bool mipmaps;
    };
    void UploadTexture2D(int textureID, int, const uint8_t* data, size_t dataSize, int width, int height, int format,
                         int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override {
        // The pixel bytes are copied, not referenced, so a check can still read them after the
        // texture has dropped or rewritten its own buffer.
        uploads.push_back(Upload{textureID, width, height, format, mipCount, skipMipLevels, uploadFlags,
                                 std::vector<uint8_t>(data, data + dataSize), usageMode, colorSpace});
    }
    void SetTextureParams(int textureID, int, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap,
                          bool) override {
        params.push_back(Params{textureID, filterMode, wrapMode, anisoLevel, hasMipMap});
    }
    void DeleteTexture(int textureID) override { deleted.push_back(textureID); }
    std::vector<Upload> uploads;
    std::vector<Params> params;
    std::vector<int> deleted;
};

class Texture2DTest : public ::testing::Test {
  protected:
    // The caps are saved before the two overrides, or TearDown would put the test values back.
    // Level 2 is the starting point; tests that want scaled or padded copies lower it to 1 or 0
    // before calling InitTexture.
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        m_Previous = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().npotTextureLevel = 2;
        GetGraphicsCaps().compressedTexturesMustBePOT = false;
    }
    // The textures go first, while the recording device is still the current one. That device is a
    // member of the fixture and dies with it, so the previous pointer has to be installed again
    // before this returns.
    void TearDown() override {
        for (Morva::Texture2D* t : m_Textures) DestroySingleObject(t);
        Morva::Texture::SetMasterTextureLimit(0, false);
        SetGfxContextLosable(false);
        GetGraphicsCaps() = m_SavedCaps;
        SetGfxDevice(m_Previous);
    }
    // Registers the new texture for destruction in TearDown, so a test must not destroy it on its
    // own without calling Forget first; otherwise it would be destroyed twice.
    Morva::Texture2D* Make() {
        Morva::Texture2D* t = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
        t->Reset();
        m_Textures.push_back(t);
        return t;
    }
    // Only takes the pointer off the list; destroying the texture is then up to the caller.
    void Forget(Morva::Texture2D* t) {
        m_Textures.erase(std::remove(m_Textures.begin(), m_Textures.end(), t), m_Textures.end());
    }
    TextureRecordingDevice device;
    std::vector<Morva::Texture2D*> m_Textures;
    GfxDevice* m_Previous = nullptr;
    GraphicsCaps m_SavedCaps;
};

TEST_F(Texture2DTest, InitTextureChecksSizesAndFormats) {
    GraphicsCapturedLog log;
    Morva::Texture2D* t = Make();
    EXPECT_FALSE(t->InitTexture(10001, 4, kTexFormatARGB32, 0, 1));
    EXPECT_FALSE(t->InitTexture(4, -1, kTexFormatARGB32, 0, 1));
    EXPECT_EQ(log.Count("Texture has out of range width / height"), 2u);
    EXPECT_FALSE(t->InitTexture(4, 4, TextureFormat(16), 0, 1));
    EXPECT_EQ(log.Count("TextureFormat is invalid!"), 1u);
    // The three refused calls must leave the texture without a size, not half set up.
    EXPECT_EQ(t->GetDataWidth(), 0);
    ASSERT_TRUE(t->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    // 4 x 4 pixels of 4 bytes make 64 bytes. Offset 63 is the last of them, so finding 0xCD there
    // shows that the fill pattern of fresh pixel memory reaches the end of the buffer.
    EXPECT_EQ(t->GetCompleteImageSize(), 64);
    EXPECT_EQ(t->GetRawImageData()[63], 0xCD);
    // An image count that overflows the size fails without a message.
    const size_t before = log.messages.size();
    // 10000 is within the accepted range, unlike 10001 above. At 16 bytes a pixel one image takes
    // 1.6 billion bytes, which still fits a signed 32-bit size; six of them take 9.6 billion,
    // which does not. The failed call keeps the earlier 4 x 4 picture.
    EXPECT_FALSE(t->InitTexture(10000, 10000, kTexFormatARGBFloat, 0, 6));
    EXPECT_EQ(log.messages.size(), before);
    EXPECT_EQ(t->GetDataWidth(), 4);
}

TEST_F(Texture2DTest, RestrictedNonPowerOfTwoGetsScaledAndPaddedCopies) {
    // At level 1 a mipmapped texture whose sides are not powers of two goes up at the next powers,
    // so 100 x 60 becomes 128 x 64. Two copies are sent: one stretched to that size under the main
    // ID, and one with the original pixels and a filled border under the unscaled ID.
    GetGraphicsCaps().npotTextureLevel = 1;
    Morva::Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(100, 60, kTexFormatRGBA32, kTexInitMipmaps, 1));
    EXPECT_EQ(t->GetGLWidth(), 128);
    EXPECT_EQ(t->GetGLHeight(), 64);
    std::memset(t->GetRawImageData(), 0x40, t->GetCompleteImageSize());
    t->UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 2u);
    EXPECT_EQ(device.uploads[0].textureID, t->GetTextureID());
    EXPECT_EQ(device.uploads[0].width, 128);
    EXPECT_EQ(device.uploads[0].height, 64);
    EXPECT_EQ(device.uploads[0].bytes[0], 0x40);  // scaled copy of a flat picture stays flat
    EXPECT_EQ(device.uploads[1].textureID, t->GetUnscaledTexIDRaw());
    EXPECT_EQ(device.uploads[1].width, 128);
    // Byte 508 is the first channel of column 127 in the first row. The picture ends at column 99,
    // so the value can only be there if the border repeats the edge pixels.
    EXPECT_EQ(device.uploads[1].bytes[127 * 4], 0x40);  // edge-padded
    EXPECT_EQ(t->GetUnscaledTextureID(), t->GetUnscaledTexIDRaw());
    EXPECT_EQ(device.uploads[0].flags & 1u, 1u);

    // Usage mode 6 sends only the padded copy, under the main ID.
    device.uploads.clear();
    Morva::Texture2D* padded = Make();
    padded->SetUsageMode(6);
    ASSERT_TRUE(padded->InitTexture(100, 60, kTexFormatRGBA32, kTexInitMipmaps, 1));
    padded->UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 1u);
    EXPECT_EQ(device.uploads[0].textureID, padded->GetTextureID());
    // With the padded copy living under the main ID, no separate unscaled texture may be reported.
    EXPECT_FALSE(padded->IsUnscaledUploaded());

    // Without mipmaps the picture goes up unchanged, clamped.
    device.uploads.clear();
    Morva::Texture2D* flat = Make();
    ASSERT_TRUE(flat->InitTexture(100, 60, kTexFormatRGBA32, 0, 1));
    EXPECT_EQ(flat->GetWrapMode(), kTexWrapClamp);
    flat->UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 1u);
    EXPECT_EQ(device.uploads[0].width, 100);
}

TEST_F(Texture2DTest, BlockRoundingDecodesOrPadsCompressedData) {
    Morva::Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(6, 6, kTexFormatETC2_RGB, 0, 1));
    // Half a byte per pixel gives 36 / 2 = 18 bytes, counted from the plain 6 x 6 size without
    // rounding up to whole 4 x 4 blocks. The device size does round up, to 8 x 8.
    EXPECT_EQ(t->GetCompleteImageSize(), 18);
    EXPECT_EQ(t->GetGLWidth(), 8);
    std::memset(t->GetRawImageData(), 0x11, 18);
    t->UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 2u);
    // The decoded copy is sized for RGBA32, which has no blocks: 6x6.
    EXPECT_EQ(device.uploads[0].format, kTexFormatRGBA32);
    EXPECT_EQ(device.uploads[0].width, 6);
    EXPECT_EQ(device.uploads[0].textureID, t->GetTextureID());
    EXPECT_EQ(device.uploads[1].textureID, t->GetUnscaledTexIDRaw());
    EXPECT_EQ(device.uploads[1].width, 8);
    EXPECT_EQ(device.uploads[0].bytes[3], 255);  // decoded, opaque
    EXPECT_EQ(device.uploads[1].format, kTexFormatETC2_RGB);
    // 8 x 8 is four blocks of 8 bytes, so 32 bytes go to the device while the texture holds just
    // 18. The 18 are sent unchanged and the other 14 must be zero, not whatever lies behind the
    // texture's buffer.
    ASSERT_EQ(device.uploads[1].bytes.size(), 32u);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(device.uploads[1].bytes[i], 0x11);
    for (int i = 18; i < 32; ++i) EXPECT_EQ(device.uploads[1].bytes[i], 0);
}

TEST_F(Texture2DTest, MasterLimitSkipsTopLevelsOfMipmappedUploads) {
    // A limit of 2 asks the device to leave out the two largest levels, so 256 x 256 would start
    // at 64 x 64. The mip count still describes the full chain, 256 down to 1, which is 9 levels;
    // the skip is passed beside it. A texture with a single level has nothing smaller to fall back
    // on and keeps a skip of 0.
    Morva::Texture::SetMasterTextureLimit(2, false);
    Morva::Texture2D* mipmapped = Make();
    ASSERT_TRUE(mipmapped->InitTexture(256, 256, kTexFormatRGBA32, kTexInitMipmaps, 1));
    mipmapped->UploadTexture(false);
    Morva::Texture2D* single = Make();
    ASSERT_TRUE(single->InitTexture(256, 256, kTexFormatRGBA32, 0, 1));
    single->UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 2u);
    EXPECT_EQ(device.uploads[0].skip, 2);
    EXPECT_EQ(device.uploads[0].mipCount, 9);
    EXPECT_EQ(device.uploads[1].skip, 0);
}

// The device hears the usage mode and the data's colour space, the latter only while rendering is linear.
TEST_F(Texture2DTest, UploadsCarryUsageModeAndColourSpaceOnlyWhenLinear) {
    Morva::Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    t->SetUsageMode(2);
    t->SetColorSpace(1);
    // This upload happens before any player settings are installed, so colour space 0 is expected
    // even though the texture itself is marked 1.
    t->UploadTexture(false);
    PlayerSettings* settings = CreateObject<PlayerSettings>();
    settings->m_ActiveColorSpace = 1;
    // Linear rendering needs both halves: settings that ask for colour space 1 and a seam that
    // reports support for it. The seam is a plain function pointer, which is why the lambda below
    // captures nothing.
    SetGlobalManagerAt(kPlayerSettings, settings);
    bool (*savedLinear)() = GetPlayerSeams().supportsLinearColorSpace;
    GetPlayerSeams().supportsLinearColorSpace = [] { return true; };
    t->UploadTexture(true);
    // Undone before the checks, so that a failing ASSERT cannot leave the seam or the manager
    // changed. The global manager slot is cleared before the object is destroyed, or it would
    // point at freed memory.
    GetPlayerSeams().supportsLinearColorSpace = savedLinear;
    SetGlobalManagerAt(kPlayerSettings, nullptr);
    DestroySingleObject(settings);
    ASSERT_EQ(device.uploads.size(), 2u);
    EXPECT_EQ(device.uploads[0].usageMode, 2);
    EXPECT_EQ(device.uploads[0].colorSpace, 0) << "gamma rendering";
    EXPECT_EQ(device.uploads[1].colorSpace, 1) << "linear rendering passes the data's colour space";
}

TEST_F(Texture2DTest, ApplyCanDropTheCPUCopyForGood) {
    Morva::Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(8, 8, kTexFormatRGBA32, kTexInitMipmaps, 1));
    // The second argument gives up the CPU copy after the upload, so the complete image size falls
    // to 0 as well.
    t->Apply(false, true);
    EXPECT_EQ(t->GetRawImageData(), nullptr);
    EXPECT_EQ(t->GetCompleteImageSize(), 0);
    // With no pixels left the texture could not be sent again, so an ordinary unload leaves it on
    // the device. Only the forced unload below deletes it.
    t->UnloadFromGfxDevice(false);
    EXPECT_TRUE(device.deleted.empty());
    EXPECT_TRUE(t->IsUploaded());
    t->UnloadFromGfxDevice(true);
    EXPECT_EQ(device.deleted.size(), 1u);
}

// A context that can be lost keeps every texture's pixels, also those of one made unreadable for good, and the
// texture is made again from them after the loss; a context that stays drops them as before.
TEST_F(Texture2DTest, ALosableContextKeepsThePixelsToMakeTheTextureAgain) {
    for (bool losable : {false, true}) {
        SCOPED_TRACE(losable ? "losable" : "kept");
        SetGfxContextLosable(losable);
        Morva::Texture2D* t = Make();
        ASSERT_TRUE(t->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
        // The values run from 0 to 189 without wrapping, so all 64 bytes differ and a shifted or
        // partial second upload would show.
        for (int i = 0; i < 64; ++i) t->GetRawImageData()[i] = uint8_t(i * 3);
        t->Apply(false, true);
        ASSERT_FALSE(device.uploads.empty());
        EXPECT_EQ(t->GetRawImageData() != nullptr, losable);
        // This has to be a copy, since the list it comes from is cleared on the next line.
        // Clearing also makes the count after the reload cover the reload alone.
        const std::vector<uint8_t> first = device.uploads.back().bytes;
        device.uploads.clear();
        // What the reload after a loss does with every texture.
        t->UnloadFromGfxDevice(true);
        t->UploadToGfxDevice();
        if (losable) {
            ASSERT_EQ(device.uploads.size(), 1u);
            EXPECT_EQ(device.uploads[0].bytes, first);
            EXPECT_TRUE(t->IsUploaded());
        } else {
            EXPECT_TRUE(device.uploads.empty());
        }
    }
}

TEST_F(Texture2DTest, SamplerSettingsAreClampedAndAnisotropyLimited) {
    Morva::Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    // Out-of-range values go to the nearest valid one: 7 becomes trilinear, which is 2, and -3
    // becomes repeat, which is 0.
    t->SetFilterMode(7);
    EXPECT_EQ(t->GetFilterMode(), kTexFilterTrilinear);
    t->SetWrapMode(-3);
    EXPECT_EQ(t->GetWrapMode(), kTexWrapRepeat);
    ASSERT_FALSE(device.params.empty());
    EXPECT_EQ(device.params.back().filter, 2);
    const size_t calls = device.params.size();
    t->SetWrapMode(0);  // unchanged: no device call
    EXPECT_EQ(device.params.size(), calls);

    struct AnisoCase {
        int filter, aniso, mode, expected;
    };
    // In order: point filtering gives 1 whatever was asked for; a request of 0 is raised to 1;
    // mode 2 lifts a request of 4 to 9; 32 is cut to the maximum of 16; and mode 0 turns
    // anisotropy off, so 8 becomes 1.
    const AnisoCase cases[] = {{0, 16, 1, 1}, {1, 0, 1, 1}, {1, 4, 2, 9}, {2, 32, 1, 16}, {1, 8, 0, 1}};
    for (const AnisoCase& c : cases) {
        Morva::Texture::SetAnisoLimit(c.mode, true);
        GLTextureSettings s;
        s.m_FilterMode = c.filter;
        s.m_Aniso = c.aniso;
        EXPECT_EQ(s.GetEffectiveAnisotropy(), c.expected) << c.filter << " " << c.aniso << " " << c.mode;
    }
    Morva::Texture::SetAnisoLimit(1, true);
    GraphicsCapturedLog log;
    // Both values are reported, yet the maximum of 20 still takes effect: a request of 30 comes
    // out as 20, not 16. The limits are global, so the last line of the test sets them back to 1
    // and 16.
    SetGlobalAnisoLimits(0, 20);
    EXPECT_EQ(log.Count("gUserMinAniso < 1"), 1u);
    EXPECT_EQ(log.Count("gUserMaxAniso > 16"), 1u);
    GLTextureSettings s;
    s.m_Aniso = 30;
    EXPECT_EQ(s.GetEffectiveAnisotropy(), 20);
    SetGlobalAnisoLimits(1, 16);
}

TEST_F(Texture2DTest, PendingUploadsSkipTexturesDestroyedBeforeTheDrain) {
    std::vector<Morva::Texture2D*> textures;
    for (int i = 0; i < 4; ++i) {
        Morva::Texture2D* t = Make();
        ASSERT_TRUE(t->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
        textures.push_back(t);
    }
    // The threaded awake only queues a texture; nothing reaches the device from this thread.
    // Joining before the count is read makes the result of 4 certain.
    std::thread loader([&] {
        for (Morva::Texture2D* t : textures) t->AwakeAfterLoadThreaded();
    });
    loader.join();
    EXPECT_EQ(Morva::Texture2D::GetPendingUploadCount(), 4u);
    // Taken off the fixture's list first, since TearDown would otherwise destroy it again. Its
    // destruction must also remove it from the pending list, or the drain would follow a dead
    // pointer. The local vector still holds the old address, so entry 1 must not be used from here
    // on.
    Forget(textures[1]);
    DestroySingleObject(textures[1]);
    EXPECT_EQ(Morva::Texture2D::GetPendingUploadCount(), 3u);
    // The loading integration drains the list through the player's seam.
    ASSERT_NE(GetPlayerSeams().uploadPendingTextures, nullptr);
    GetPlayerSeams().uploadPendingTextures();
    EXPECT_EQ(Morva::Texture2D::GetPendingUploadCount(), 0u);
    EXPECT_EQ(device.uploads.size(), 3u);
    // The later awake with the threaded-load bit skips the upload already made.
    textures[0]->AwakeAfterLoad(2);
    EXPECT_EQ(device.uploads.size(), 3u);
    // A texture that was never initialised has no pixels, so its awake must not produce an upload.
    Morva::Texture2D* empty = Make();
    empty->AwakeAfterLoad(4);
    EXPECT_EQ(device.uploads.size(), 3u);
}

TEST_F(Texture2DTest, PixelAccessThroughTheTexture) {
    GraphicsCapturedLog log;
    Morva::Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(4, 2, kTexFormatRGB24, 0, 1));
    t->SetWrapMode(kTexWrapRepeat);
    // Under repeat, x = -1 on a width of 4 wraps to column 3. At 3 bytes a pixel its red channel
    // is at offset 9.
    t->SetPixel(0, -1, 0, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(t->GetRawImageData()[3 * 3], 255);
    t->SetWrapMode(kTexWrapClamp);
    // Under clamp the same x = -1 lands on column 0, so green shows up at offset 1.
    t->SetPixel(0, -1, 0, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(t->GetRawImageData()[1], 255);
    // A channel that is not a number stores as 0.
    t->SetPixel(0, 0, 0, ColorRGBAf(std::nanf(""), 1.0f, std::nanf(""), 1.0f));
    EXPECT_EQ(t->GetRawImageData()[0], 0);
    EXPECT_EQ(t->GetRawImageData()[1], 255);
    EXPECT_EQ(t->GetRawImageData()[2], 0);
    // The first argument is the image index. This texture has one image, so only 0 is valid.
    t->SetPixel(1, 0, 0, ColorRGBAf());
    EXPECT_EQ(log.Count("SetPixel called on an undefined image (valid values are 0 - 0"), 1u);

    std::vector<ColorRGBAf> out(4);
    EXPECT_FALSE(t->GetPixels(2, 0, 4, 1, 0, out.data()));
    EXPECT_EQ(log.Count("Texture rectangle is out of bounds (2 + 4 > 4)"), 1u);
    EXPECT_FALSE(t->GetPixels(-1, -2, 1, 1, 0, out.data()));
    EXPECT_EQ(log.Count("Texture rectangle is out of bounds (-2 < 0)"), 1u);
    // One colour fewer than the 4 x 4 = 16 that the block needs, so SetPixels has to refuse the
    // array before reading from it.
    std::vector<ColorRGBAf> colors(15);
    Morva::Texture2D* square = Make();
    ASSERT_TRUE(square->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    square->SetPixels(0, 0, 4, 4, 15, colors.data());
    EXPECT_EQ(log.Count("Array size must be at least width*height"), 1u);
    Morva::Texture2D* bgra = Make();
    ASSERT_TRUE(bgra->InitTexture(4, 4, kTexFormatBGRA32, 0, 1));
    colors.resize(16);
    // The array is now long enough, so what is refused here is the format: BGRA32 can be read
    // through GetPixelBilinear but not written through SetPixels.
    bgra->SetPixels(0, 0, 4, 4, 16, colors.data());
    EXPECT_EQ(log.Count("needs to be ARGB32, RGBA32, RGB24 or Alpha8"), 1u);

    // Bilinear at (0.5, 0.5) of a 2x2 clamped texture reads pixel (1, 1) alone.
    Morva::Texture2D* two = Make();
    ASSERT_TRUE(two->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    two->SetWrapMode(kTexWrapClamp);
    std::memset(two->GetRawImageData(), 0, 16);
    // Pixel (1, 1) starts at (1 * 2 + 1) * 4 = 12. All other pixels are zero, so any share of them
    // in the bilinear result would pull red below 1.
    two->GetRawImageData()[12] = 255;
    ColorRGBAf c = two->GetPixelBilinear(0, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    Morva::Texture2D* r565 = Make();
    ASSERT_TRUE(r565->InitTexture(2, 2, kTexFormatRGB565, 0, 1));
    // A format that cannot be sampled yields opaque white along with the message, not an error
    // value the caller could test for.
    c = r565->GetPixelBilinear(0, 0.5f, 0.5f);
    EXPECT_EQ(c, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(log.Count("needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"), 1u);
    EXPECT_EQ(GetImagePixel(nullptr, 0, 0, kTexFormatARGB4444, true, 0, 0), ColorRGBA32(255, 255, 255, 255));
    const uint8_t ff[2] = {0xFF, 0xFF};
    // Not every channel widens a full nibble the same way: two come out as 255, and the other two
    // as 240, which is 0xF0 with the low four bits left at zero.
    EXPECT_EQ(GetImagePixel(ff, 1, 1, kTexFormatARGB4444, true, 0, 0), ColorRGBA32(255, 240, 255, 240));

    // Resize discards the pixels; not on a texture made non-readable.
    ASSERT_TRUE(square->Resize(8, 2, kTexFormatRGB24, false));
    EXPECT_EQ(square->GetDataWidth(), 8);
    EXPECT_EQ(square->GetRawImageData()[0], 0xCD);
    // A compressed target format is refused. The refusals must leave the 8 x 2 picture in place,
    // which the final width check confirms.
    EXPECT_FALSE(square->Resize(8, 8, kTexFormatDXT1, false));
    square->SetIsReadable(false);
    EXPECT_FALSE(square->Resize(16, 16, kTexFormatRGB24, false));
    EXPECT_EQ(log.Count("Texture is not readable."), 1u);
    EXPECT_EQ(square->GetDataWidth(), 8);
}

TEST_F(Texture2DTest, Pixels32OfCompressedLevels) {
    Morva::Texture2D* etc = Make();
    ASSERT_TRUE(etc->InitTexture(8, 8, kTexFormatETC2_RGBA8, kTexInitMipmaps, 1));
    std::vector<ColorRGBA32> out(4, ColorRGBA32(1, 2, 3, 4));
    // Level 2 of an 8 x 8 texture is 2 x 2, smaller than one 4 x 4 block. The output holds exactly
    // those 4 pixels, so writing a whole decoded block would overrun it. The odd starting colour
    // shows that the pixels were really written.
    EXPECT_TRUE(etc->GetPixels32(2, out.data()));
    EXPECT_NE(out[0], ColorRGBA32(1, 2, 3, 4));
    Morva::Texture2D* dxt = Make();
    ASSERT_TRUE(dxt->InitTexture(8, 8, kTexFormatDXT5, kTexInitMipmaps, 1));
    std::vector<ColorRGBA32> none(4);
    // The same small level in DXT5 also reports success, but its pixels equal a default
    // ColorRGBA32.
    EXPECT_TRUE(dxt->GetPixels32(2, none.data()));
    for (const ColorRGBA32& p : none) EXPECT_EQ(p, ColorRGBA32());
}

// The binary form written by the engine's writer, then read back whole or tampered with.
std::vector<uint8_t> WriteTexture(Morva::Texture2D& texture) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer;
    transfer.SetWriter(writer);
    texture.TransferBinaryWrite(transfer);
    writer.CompleteWriting();
    return bytes;
}

void ReadTexture(Morva::Texture2D& texture, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    // The readable range is exactly the size of the vector, so bytes cut from its end are seen by
    // the reader as missing data.
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    texture.TransferBinaryRead(transfer);
    reader.End();
}

TEST_F(Texture2DTest, BinaryFormRoundTripsAndRefusesHeadersThatDisagreeWithTheData) {
    Morva::Texture2D* source = Make();
    ASSERT_TRUE(source->InitTexture(4, 4, kTexFormatRGBA32, kTexInitMipmaps, 1));
    // The chain of 4 x 4, 2 x 2 and 1 x 1 takes 64 + 16 + 4 = 84 bytes, so the counter does not
    // wrap and each byte has its own value.
    for (int i = 0; i < source->GetCompleteImageSize(); ++i) source->GetRawImageData()[i] = uint8_t(i);
    const std::vector<uint8_t> bytes = WriteTexture(*source);
    Morva::Texture2D* copy = Make();
    ReadTexture(*copy, bytes);
    ASSERT_EQ(copy->GetDataWidth(), 4);
    ASSERT_EQ(copy->GetCompleteImageSize(), source->GetCompleteImageSize());
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), source->GetRawImageData(), source->GetCompleteImageSize()), 0);

    // Header fields sit after the empty name (4 bytes): width, height, complete size, format.
    struct Tamper {
        size_t offset;
        int32_t value;
        const char* what;
    };
    // The stored data stays at 84 bytes while one header field changes. A height of 8 needs 128
    // bytes for its top level alone, and an image count of 2, at offset 24, needs 168. Reading
    // must notice the mismatch and leave the texture empty, not with the claimed size.
    const Tamper cases[] = {{4, 40000, "width beyond the limit"},     {8, 8, "height larger than the data"},
                            {12, 1 << 30, "complete size too large"}, {16, 16, "unassigned format"},
                            {16, 10, "format of another size"},       {24, 2, "two images of data for one"},
                            {24, -1, "negative image count"}};
    for (const Tamper& c : cases) {
        // Starts again from the untouched bytes, so each case has a single wrong field. The log is
        // new in each round too, which is why one message is expected per case.
        std::vector<uint8_t> hostile = bytes;
        std::memcpy(hostile.data() + c.offset, &c.value, 4);
        GraphicsCapturedLog log;
        Morva::Texture2D* t = Make();
        ReadTexture(*t, hostile);
        EXPECT_EQ(t->GetRawImageData(), nullptr) << c.what;
        EXPECT_EQ(t->GetDataWidth(), 0) << c.what;
        EXPECT_EQ(log.Count("is corrupt"), 1u) << c.what;
        t->UploadTexture(false);  // nothing to upload, nothing read out of bounds
    }
    // A byte block cut short reads as corrupt data, not past the end.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 20);
    Morva::Texture2D* t = Make();
    GraphicsCapturedLog log;
    ReadTexture(*t, truncated);
    EXPECT_EQ(t->GetRawImageData(), nullptr);
}

// Formats sized as holding no bytes (the ATF family) once let a 33-byte stored texture of 9218 x 9219
// with two images ask for two padded 16384-square RGBA32 chains (2.8 GB) at upload.
TEST_F(Texture2DTest, FormatsThatHoldNoBytesAreRefusedBeforeAnyAllocation) {
    GetGraphicsCaps().npotTextureLevel = 0;  // the padded path
    Morva::Texture2D* made = Make();
    // Both sides are below the 10000 limit, so creation succeeds, although the format gives a
    // complete size of 0 even for two images. The upload is therefore the step that has to refuse
    // it.
    ASSERT_TRUE(made->InitTexture(9218, 9219, kTexFormatATF_RGB_DXT1, kTexInitMipmaps, 2));
    EXPECT_EQ(made->GetCompleteImageSize(), 0);
    {
        GraphicsCapturedLog log;
        made->UploadTexture(false);
        EXPECT_TRUE(device.uploads.empty());
        EXPECT_EQ(log.Count("Texture format 38 cannot be uploaded"), 1u);
    }
    // Stored, such a header describes millions of pixels with no bytes: refused as read.
    const std::vector<uint8_t> bytes = WriteTexture(*made);
    for (TextureFormat format : {kTexFormatATF_RGB_DXT1, kTexFormatATF_RGBA_JPG, kTexFormatATF_RGB_JPG}) {
        std::vector<uint8_t> stored = bytes;
        // Offset 16 is the format field, as in the header cases above. Four bytes are copied
        // straight from the enum, so TextureFormat has to stay four bytes wide.
        std::memcpy(stored.data() + 16, &format, 4);
        GraphicsCapturedLog log;
        Morva::Texture2D* t = Make();
        ReadTexture(*t, stored);
        EXPECT_EQ(t->GetRawImageData(), nullptr) << format;
        EXPECT_EQ(t->GetDataWidth(), 0) << format;
        EXPECT_EQ(log.Count("is corrupt"), 1u) << format;
        // Waking the texture after the refused read must find nothing to send.
        t->AwakeAfterLoad(0);
        EXPECT_TRUE(device.uploads.empty()) << format;
    }
    // An empty texture of such a format still reads (nothing to describe).
    Morva::Texture2D* empty = Make();
    ASSERT_TRUE(empty->InitTexture(0, 0, kTexFormatATF_RGB_JPG, 0, 1));
    Morva::Texture2D* back = Make();
    GraphicsCapturedLog log;
    ReadTexture(*back, WriteTexture(*empty));
    EXPECT_EQ(log.Count("is corrupt"), 0u);
}

}  // namespace

namespace {

TEST_F(Texture2DTest, GlobalLimitsReloadEveryTextureOnlyWhenTheyChange) {
    Morva::Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(8, 8, kTexFormatRGBA32, kTexInitMipmaps, 1));
    t->UploadTexture(false);
    // Counts by texture ID, because a reload goes through every live texture and the total could
    // include others.
    auto uploadsOf = [&](int id) {
        int n = 0;
        for (const auto& u : device.uploads) n += u.textureID == id;
        return n;
    };
    Morva::Texture::SetMasterTextureLimit(0, true);  // unchanged: no reload
    EXPECT_EQ(uploadsOf(t->GetTextureID()), 1);
    // A changed limit deletes the device texture once and sends it again, now without its 8 x 8
    // level. The delete count matters as much as the upload count, since it shows that the old
    // copy was released.
    Morva::Texture::SetMasterTextureLimit(1, true);
    EXPECT_EQ(uploadsOf(t->GetTextureID()), 2);
    EXPECT_EQ(device.uploads.back().skip, 1);
    EXPECT_EQ(std::count(device.deleted.begin(), device.deleted.end(), t->GetTextureID()), 1);
    Morva::Texture::ReloadAll(true, true, false);
    EXPECT_EQ(uploadsOf(t->GetTextureID()), 3);
    EXPECT_EQ(std::count(device.deleted.begin(), device.deleted.end(), t->GetTextureID()), 2);
    // The quality level reaches the textures through its seams.
    ASSERT_NE(GetQualityEffectSeams().setMasterTextureLimit, nullptr);
    // Also brings the limit back to 0. This reloads the texture again, so the parameter count
    // below is taken only afterwards.
    GetQualityEffectSeams().setMasterTextureLimit(0, true);
    EXPECT_EQ(Morva::Texture::GetMasterTextureLimit(), 0);
    const size_t params = device.params.size();
    // The second argument asks for the mode to be applied to existing textures, which shows up as
    // new sampler calls. The check below only proves that the two calls together made some; that a
    // repeat of the same mode makes none is proved by the equal counts after the seam call.
    Morva::Texture::SetAnisoLimit(kAnisoEnable, true);
    Morva::Texture::SetAnisoLimit(kAnisoEnable);  // unchanged mode: nothing
    EXPECT_GT(device.params.size(), params);
    const size_t after = device.params.size();
    GetQualityEffectSeams().setAnisoLimit(kAnisoEnable);
    EXPECT_EQ(device.params.size(), after);
}

}  // namespace
