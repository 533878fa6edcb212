// The display's blit texture: a hidden, never-saved texture of the base class without pixels, whose
// size the blit sets and whose reads, uploads and settings do nothing.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/LowerResBlitTexture.h"

namespace {

// Counts uploads and setting changes instead of carrying them out, so that the test can show that
// a call on the texture never reached the device.
class BlitTextureUploadCounter : public NullGfxDevice {
  public:
    void UploadTexture2D(int, int, const uint8_t*, size_t, int, int, int, int, uint32_t, int, int, int) override {
        ++uploads;
    }
    void SetTextureParams(int, int, int, int, int, bool, bool) override { ++settings; }
    int uploads = 0, settings = 0;
};

TEST(LowerResBlitTextureTest, IsAHiddenPixellessTextureOfTheBaseClassSizedByTheBlit) {
    EnsureGraphicsObjectModelForTests();
    // The counting device lives on the stack, so the previous one is remembered and put back once
    // the texture has been destroyed.
    GfxDevice* previous = GetUncheckedGfxDevice();
    BlitTextureUploadCounter device;
    SetGfxDevice(&device);
    LowerResBlitTexture* texture = LowerResBlitTexture::Create();
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->GetInstanceID(), 0);
    EXPECT_EQ(FindObjectFromInstanceID(texture->GetInstanceID()), texture);
    EXPECT_EQ(texture->GetHideFlags(), kHideAndDontSave);
    // The object reports the base class's ID, so code that switches on class IDs treats it as a
    // plain texture.
    EXPECT_EQ(texture->GetClassID(), Morva::Texture::kClassID);
    EXPECT_EQ(texture->GetDimension(), kTexDim2D);
    EXPECT_NE(texture->GetTextureID(), 0);

    texture->SetSize(160, 240);
    EXPECT_EQ(texture->GetDataWidth(), 160);
    EXPECT_EQ(texture->GetDataHeight(), 240);
    // Texel size follows the size just set, as its reciprocal: 1 / 160 = 0.00625.
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 160);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 240);
    EXPECT_FALSE(texture->HasMipMap());

    ImageReference none;
    EXPECT_FALSE(texture->ExtractImage(&none));
    texture->UploadToGfxDevice();
    texture->ApplySettings();
    // Changing the filter would normally call for new sampler settings; here the settings counter
    // must stay at zero.
    texture->SetFilterMode(kTexFilterNearest);
    EXPECT_EQ(device.uploads, 0);
    EXPECT_EQ(device.settings, 0);

    // The ID is copied first because the texture cannot be read after its destruction.
    const int32_t id = texture->GetInstanceID();
    DestroySingleObject(texture);
    EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
    SetGfxDevice(previous);
}

}  // namespace
