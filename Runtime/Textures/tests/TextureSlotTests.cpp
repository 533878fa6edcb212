/*
 * Checks what textures answer through their virtual methods, using small subclasses that override
 * only a few of them. RegisterTextureTestClasses hands those classes, and the frame-painting one
 * shared with the video texture tests, to the class table. Each test holds its objects in an
 * Owned, which sets up the object model, creates the object and destroys it at the end of the
 * scope. Expected values come from base class defaults, from sizes set directly on the object, or
 * from an override.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/VideoTexture.h"
#include "Runtime/Textures/tests/VideoTextureTestSource.h"

namespace {

// A movie-like texture: only the per-frame update and image extraction of its own.
class SlotVideoTexture : public BaseVideoTexture {
  public:
    // Class IDs must differ from one another: 216, 218 and 219 are taken by the classes here and
    // 217 by FrameSourceVideoTexture.
    static constexpr int kClassID = 216;
    static constexpr const char* kClassName = "SlotVideoTexture";
    SlotVideoTexture(MemoryLabel label, int mode) : BaseVideoTexture(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        // The parent given is Morva::Texture although the C++ base is BaseVideoTexture, so the
        // registry counts the object as derived directly from Morva::Texture.
        AddClassToRegistry(kClassID, Morva::Texture::kClassID, kClassName, sizeof(SlotVideoTexture),
                           &ProduceObject<SlotVideoTexture>, false);
    }
    bool ExtractImage(ImageReference*, int) const override { return false; }
    void UpdateFrame() override {}
    // The frame size and the device size the textures subsystem would pick.
    void SetSizes(int dataWidth, int dataHeight, int textureWidth, int textureHeight) {
        // Writes the inherited size fields directly; no buffer is allocated and nothing reaches
        // the device.
        m_VideoWidth = dataWidth;
        m_VideoHeight = dataHeight;
        m_TextureWidth = textureWidth;
        m_TextureHeight = textureHeight;
    }
};

// A camera texture answering its own format and capture state.
class SlotCameraTexture : public BaseWebCamTexture {
  public:
    static constexpr int kClassID = 218;
    static constexpr const char* kClassName = "SlotCameraTexture";
    SlotCameraTexture(MemoryLabel label, int mode) : BaseWebCamTexture(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, Morva::Texture::kClassID, kClassName, sizeof(SlotCameraTexture),
                           &ProduceObject<SlotCameraTexture>, false);
    }
    bool ExtractImage(ImageReference*, int) const override { return false; }
    void UpdateFrame() override {}
    bool IsCaptureStarted() const override { return captureOpen; }
    int GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
    bool captureOpen = false;
};

// A still texture that overrides only its data size: the device size follows through the slot.
class SlotWideTexture : public Morva::Texture {
  public:
    static constexpr int kClassID = 219;
    static constexpr const char* kClassName = "SlotWideTexture";
    SlotWideTexture(MemoryLabel label, int mode) : Morva::Texture(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, Morva::Texture::kClassID, kClassName, sizeof(SlotWideTexture),
                           &ProduceObject<SlotWideTexture>, false);
    }
    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference*, int) const override { return false; }
    int GetDataWidth() const override { return 300; }
    int GetDataHeight() const override { return 20; }
    bool HasMipMap() const override { return true; }
    // A width of 300 halves through 150, 75, 37, 18, 9, 4 and 2 to 1, which makes 9 levels.
    int CountMipmaps() const override { return 9; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
};

// Ties the object's life to a scope, so it is destroyed even when a failed ASSERT leaves the test
// early.
template <class T>
struct Owned {
    T* object;
    Owned() {
        EnsureGraphicsObjectModelForTests();
        object = CreateObject<T>();
    }
    ~Owned() { DestroySingleObject(object); }
    T* operator->() { return object; }
};

}  // namespace

void RegisterTextureTestClasses() {
    // The player never registers the procedural classes; the suite stands up a generation system.
    RegisterProceduralClasses();
    // Only the registration step is given; these classes pass nothing for the three other
    // callbacks.
    AddClassLifecycleCallbacks(SlotVideoTexture::kClassID, &SlotVideoTexture::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(SlotCameraTexture::kClassID, &SlotCameraTexture::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(SlotWideTexture::kClassID, &SlotWideTexture::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(FrameSourceVideoTexture::kClassID, &FrameSourceVideoTexture::RegisterClass, nullptr,
                               nullptr, nullptr);
}

TEST(TextureSlots, FreshVideoTexture) {
    Owned<SlotVideoTexture> video;
    ASSERT_NE(nullptr, video.object);
    Morva::Texture* texture = video.object;
    EXPECT_TRUE(texture->IsDerivedFrom<Morva::Texture>());
    // 16 x 16 pixels at 4 bytes each give 1024, the default before any video size is set.
    EXPECT_EQ(1024, texture->GetMemorySizeBytes());
    EXPECT_EQ(16, texture->GetDataWidth());
    EXPECT_EQ(16, texture->GetGLWidth());
    EXPECT_EQ(kTexDim2D, texture->GetDimension());
    EXPECT_EQ(1, texture->CountMipmaps());
    EXPECT_FALSE(texture->HasMipMap());
    EXPECT_FALSE(texture->SupportsNonPowerOfTwo());
    EXPECT_EQ(texture->GetTextureID(), texture->GetUnscaledTextureID());
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(nullptr, video->GetImageBuffer());
    EXPECT_EQ(kTexFormatARGB32, video->GetBufferTextureFormat());
    EXPECT_EQ(0, video->GetVideoRotationAngle());
    EXPECT_FALSE(video->IsVideoVerticallyMirrored());
    EXPECT_TRUE(video->CanSetReadable(true));
    EXPECT_TRUE(video->CanSetReadable(false));
    video->Play();
    EXPECT_TRUE(video->IsPlaying());
    video->Pause();
    EXPECT_FALSE(video->IsPlaying());
    // Starts playback again so that Stop has a playing texture to act on; after Pause alone the
    // check would pass without it.
    video->Play();
    video->Stop();
    EXPECT_FALSE(video->IsPlaying());
}

// The memory size follows the padded device texture; the GL sizes follow the data size.
TEST(TextureSlots, PaddedVideoFrame) {
    Owned<SlotVideoTexture> video;
    video->SetSizes(1280, 720, 2048, 1024);
    // The sizes must survive an unload and upload on a texture whose image buffer was never set
    // up.
    video->UnloadFromGfxDevice(true);
    video->UploadToGfxDevice();
    // 2048 x 1024 x 4 = 8388608 counts the padded device size; the 1280 x 720 frame alone would be
    // 3686400.
    EXPECT_EQ(8388608, video->GetMemorySizeBytes());
    EXPECT_EQ(1280, video->GetGLWidth());
    EXPECT_EQ(720, video->GetGLHeight());
    // 65536 x 65536 x 4 is 2 to the power 34, whose low 32 bits are all zero.
    video->SetSizes(65536, 65536, 65536, 65536);
    EXPECT_EQ(0, video->GetMemorySizeBytes()) << "32-bit arithmetic";
}

TEST(TextureSlots, CameraAndOverriddenSizes) {
    Owned<SlotCameraTexture> camera;
    EXPECT_EQ(kTexFormatBGRA32, camera->GetBufferTextureFormat());
    EXPECT_FALSE(camera->IsCaptureStarted());
    camera->SetDeviceName("Front Camera");
    EXPECT_EQ("Front Camera", camera->GetDeviceName());
    EXPECT_EQ(1024, camera->GetMemorySizeBytes());

    Owned<SlotWideTexture> wide;
    Morva::Texture* texture = wide.object;
    // Of the size methods SlotWideTexture overrides only GetDataWidth and GetDataHeight, so 300
    // and 20 show that the GL sizes call those virtually.
    EXPECT_EQ(300, texture->GetGLWidth());
    EXPECT_EQ(20, texture->GetGLHeight());
}
