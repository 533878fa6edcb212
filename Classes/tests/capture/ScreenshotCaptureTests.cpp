// Screen captures read back through the real GLES devices on Mesa and stored as PNG files, read back
// here with libpng: plain captures, the request rules, super-sized captures (passes interleaved, camera
// projections shifted, texture mip bias and anisotropy lowered and restored) and captures too large to
// hold. Built for the ES 2 and the ES 3 process.

#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Screenshot.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemServices.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#endif

namespace screenshotcapture {
namespace {

#if MORVA_GLES_TEST_LEVEL == 2
using CaptureBase = gles20test::DeviceES2Test;
#else
using CaptureBase = gles30test::DeviceES3Test;
#endif

struct PngPicture {
    bool read = false;
    bool hasAlpha = true;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top first, as the file stores them
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

PngPicture ReadPng(const std::string& path) {
    PngPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    picture.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGB;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    picture.read = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    return picture;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The colour each pass of a super-sized capture clears the screen to: pass k is column k % n, row k / n.
const uint8_t kPassColours[4][3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};

struct PassRecord {
    float orthoX, orthoY;              // the orthographic camera's projection, row 0 and 1 of column 3
    float perspectiveX, perspectiveY;  // the perspective camera's, rows 0 and 1 of column 2
    float mipBias, plainBias;          // the mipmapped and the plain texture's bias
    int minAniso, maxAniso;
};

class ScreenshotCaptureTest : public CaptureBase {
  protected:
    void SetUp() override {
        CaptureBase::SetUp();
        if (HasFatalFailure()) return;
        char folder[] = "/tmp/morva-capture-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        documents = folder;
        ios::SetDocumentsFolder(documents + "/");
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        s_Test = this;
    }
    void TearDown() override {
        WaitForScreenshotWriter();
        GetPlayerSeams().guiRepaint = nullptr;
        s_Test = nullptr;
        for (Morva::GameObject* go : objects) DestroyObjectImmediate(go);
        for (Morva::Texture2D* texture : textures) DestroySingleObject(texture);
        ios::SetDocumentsFolder("");
        std::string command = "rm -rf '" + documents + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        CaptureBase::TearDown();
    }

    // Clears a rectangle of the back buffer (GL rows from the bottom) to a colour.
    void ClearRect(int x, int y, int w, int h, const uint8_t rgb[3]) {
        gGL.glEnable(GL_SCISSOR_TEST);
        gGL.glScissor(x, y, w, h);
        gGL.glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
        gGL.glClear(GL_COLOR_BUFFER_BIT);
        gGL.glDisable(GL_SCISSOR_TEST);
        GetGfxDevice().InvalidateState();
    }

    Morva::Camera& AddCamera(const char* name, bool orthographic, float depth) {
        Morva::GameObject* go = CreateGameObject(name, "Transform", "Camera", nullptr);
        objects.push_back(go);
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        camera.SetOrthographic(orthographic);
        camera.SetClearFlags(Morva::Camera::kDontClear);
        camera.SetDepth(depth);
        return camera;
    }

    Morva::Texture2D& AddTexture(bool mipmaps, float bias) {
        Morva::Texture2D* texture = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
        textures.push_back(texture);
        texture->InitTexture(4, 4, kTexFormatRGBA32, mipmaps ? kTexInitMipmaps : 0, 1);
        texture->SetMipBias(bias);
        return *texture;
    }

    // The GUI repaint of each pass: records what the pass sees, then paints the pass's colour over the
    // whole window.
    static void RepaintPass() {
        ScreenshotCaptureTest& t = *s_Test;
        PassRecord record{};
        if (t.ortho != nullptr) {
            const Matrix4x4f& m = t.ortho->GetProjectionMatrix();
            record.orthoX = m.Get(0, 3);
            record.orthoY = m.Get(1, 3);
        }
        if (t.perspective != nullptr) {
            const Matrix4x4f& m = t.perspective->GetProjectionMatrix();
            record.perspectiveX = m.Get(0, 2);
            record.perspectiveY = m.Get(1, 2);
        }
        if (t.mipmapped != nullptr) record.mipBias = t.mipmapped->GetMipBias();
        if (t.plain != nullptr) record.plainBias = t.plain->GetMipBias();
        GetGlobalAnisoLimits(record.minAniso, record.maxAniso);
        t.passes.push_back(record);
        const size_t k = (t.passes.size() - 1) % 4;
        t.ClearRect(0, 0, 64, 64, kPassColours[k]);
    }

    std::string documents;
    std::vector<Morva::GameObject*> objects;
    std::vector<Morva::Texture2D*> textures;
    std::vector<PassRecord> passes;
    Morva::Camera* ortho = nullptr;
    Morva::Camera* perspective = nullptr;
    Morva::Texture2D* mipmapped = nullptr;
    Morva::Texture2D* plain = nullptr;
    static ScreenshotCaptureTest* s_Test;
};
ScreenshotCaptureTest* ScreenshotCaptureTest::s_Test = nullptr;

const uint8_t kRed[3] = {255, 0, 0}, kGreen[3] = {0, 255, 0}, kBlue[3] = {0, 0, 255}, kWhite[3] = {255, 255, 255};

bool SameRgb(const uint8_t* p, const uint8_t rgb[3]) { return p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2]; }

// A negative super size reads the back buffer once; the file is RGB without alpha, the window's size,
// with the top of the screen at the top of the file.
TEST_F(ScreenshotCaptureTest, PlainCaptureStoresTheBackBufferAsRgbPng) {
    ClearRect(0, 0, 32, 32, kRed);     // bottom left
    ClearRect(32, 0, 32, 32, kGreen);  // bottom right
    ClearRect(0, 32, 32, 32, kBlue);   // top left
    ClearRect(32, 32, 32, 32, kWhite);
    GetPlayerSeams().guiRepaint = &RepaintPass;
    ASSERT_TRUE(ios::RequestScreenCapture("plain.png", -3));
    EXPECT_TRUE(IsScreenshotPending());
    CaptureScreenshot();
    EXPECT_FALSE(IsScreenshotPending());
    WaitForScreenshotWriter();
    EXPECT_TRUE(passes.empty()) << "a plain capture renders nothing again";
    const PngPicture png = ReadPng(documents + "/plain.png");
    ASSERT_TRUE(png.read);
    EXPECT_FALSE(png.hasAlpha);
    ASSERT_EQ(png.width, 64);
    ASSERT_EQ(png.height, 64);
    EXPECT_TRUE(SameRgb(png.At(16, 16), kBlue));
    EXPECT_TRUE(SameRgb(png.At(48, 16), kWhite));
    EXPECT_TRUE(SameRgb(png.At(16, 48), kRed));
    EXPECT_TRUE(SameRgb(png.At(48, 48), kGreen));
}

TEST_F(ScreenshotCaptureTest, ASecondRequestBeforeTheFrameReplacesTheFirst) {
    ClearRect(0, 0, 64, 64, kGreen);
    ASSERT_TRUE(ios::RequestScreenCapture("first.png", 0));
    ASSERT_TRUE(ios::RequestScreenCapture("second.png", 0));
    CaptureScreenshot();
    CaptureScreenshot();  // nothing pending any more
    WaitForScreenshotWriter();
    EXPECT_FALSE(FileExists(documents + "/first.png"));
    const PngPicture png = ReadPng(documents + "/second.png");
    ASSERT_TRUE(png.read);
    EXPECT_TRUE(SameRgb(png.At(5, 5), kGreen));
}

// Super size 2: four passes, row by row; each pass's tile lands on every second pixel, so pixel (1, 1)
// counted from the bottom left (as the image is read back) comes from the pass with column 1 and row 1.
TEST_F(ScreenshotCaptureTest, SuperSizeTwoInterleavesFourShiftedPasses) {
    ortho = &AddCamera("OrthoCamera", true, 0);
    perspective = &AddCamera("PerspectiveCamera", false, 1);
    mipmapped = &AddTexture(true, 0.25f);
    plain = &AddTexture(false, 0.5f);
    ASSERT_TRUE(mipmapped->HasMipMap());
    ASSERT_FALSE(plain->HasMipMap());
    const Rectf orthoViewport(0.1f, 0.2f, 0.5f, 0.5f);
    ortho->SetNormalizedViewportRect(orthoViewport);
    GetRenderManager().RenderCameras();  // the cameras join the on-screen list
    ASSERT_EQ(GetRenderManager().GetOnscreenCameras().size(), 2u);
    const Matrix4x4f orthoBase = ortho->GetProjectionMatrix();
    const Matrix4x4f perspectiveBase = perspective->GetProjectionMatrix();
    const Rectf orthoPixels = ortho->GetScreenViewportRect();
    const Rectf perspectivePixels = perspective->GetScreenViewportRect();
    SetGlobalAnisoLimits(2, 8);
    GetPlayerSeams().guiRepaint = &RepaintPass;

    ASSERT_TRUE(ios::RequestScreenCapture("super.png", 2));
    CaptureScreenshot();
    WaitForScreenshotWriter();

    ASSERT_EQ(passes.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const int i = k % 2, j = k / 2;
        const float shift = float(i) / 2 - 0.5f, shiftY = float(j) / 2 - 0.5f;
        const PassRecord& pass = passes[size_t(k)];
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(pass.orthoX, orthoBase.Get(0, 3) - shift / (orthoPixels.width / 2));
        EXPECT_FLOAT_EQ(pass.orthoY, orthoBase.Get(1, 3) - shiftY / (orthoPixels.height / 2));
        EXPECT_FLOAT_EQ(pass.perspectiveX, perspectiveBase.Get(0, 2) + shift / (perspectivePixels.width / 2));
        EXPECT_FLOAT_EQ(pass.perspectiveY, perspectiveBase.Get(1, 2) + shiftY / (perspectivePixels.height / 2));
        EXPECT_FLOAT_EQ(pass.mipBias, 0.25f - 2.0f) << "1 + log2(2) lower while the passes render";
        EXPECT_FLOAT_EQ(pass.plainBias, 0.5f) << "textures without mipmaps keep their bias";
        EXPECT_EQ(pass.minAniso, 16);
        EXPECT_EQ(pass.maxAniso, 16);
    }
    // Everything is as it was.
    EXPECT_TRUE(ortho->IsImplicitProjectionMatrix());
    EXPECT_TRUE(perspective->IsImplicitProjectionMatrix());
    EXPECT_EQ(ortho->GetNormalizedViewportRect(), orthoViewport);
    EXPECT_FLOAT_EQ(mipmapped->GetMipBias(), 0.25f);
    int minAniso = 0, maxAniso = 0;
    GetGlobalAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(minAniso, 2);
    EXPECT_EQ(maxAniso, 8);
    SetGlobalAnisoLimits(1, 16);

    const PngPicture png = ReadPng(documents + "/super.png");
    ASSERT_TRUE(png.read);
    ASSERT_EQ(png.width, 128);
    ASSERT_EQ(png.height, 128);
    // File rows count from the top: image row y is file row 127 - y.
    auto imagePixel = [&](int x, int y) { return png.At(x, 127 - y); };
    EXPECT_TRUE(SameRgb(imagePixel(1, 1), kPassColours[3])) << "column 1, row 1";
    EXPECT_TRUE(SameRgb(imagePixel(0, 0), kPassColours[0]));
    EXPECT_TRUE(SameRgb(imagePixel(1, 0), kPassColours[1]));
    EXPECT_TRUE(SameRgb(imagePixel(0, 1), kPassColours[2]));
    EXPECT_TRUE(SameRgb(imagePixel(91, 64), kPassColours[1]));
    EXPECT_TRUE(SameRgb(png.At(1, 1), kPassColours[1])) << "the file's own pixel (1, 1) is image row 126";
}

TEST_F(ScreenshotCaptureTest, SuperSizeFortyWorksAsSixteen) {
    GetRenderManager().SetWindowRect(Rectf(0, 0, 8, 8));
    GetPlayerSeams().guiRepaint = &RepaintPass;
    ASSERT_TRUE(ios::RequestScreenCapture("forty.png", 40));
    CaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_EQ(passes.size(), 256u);
    const PngPicture png = ReadPng(documents + "/forty.png");
    ASSERT_TRUE(png.read);
    EXPECT_EQ(png.width, 128);
    EXPECT_EQ(png.height, 128);
}

// A super-sized result of a big window needs more memory than the machine has: the capture fails with
// its message, renders nothing and leaves nothing pending or written.
TEST_F(ScreenshotCaptureTest, ACaptureTooLargeToHoldFailsInsteadOfCrashing) {
    GetRenderManager().SetWindowRect(Rectf(0, 0, 65535, 65535));
    GetPlayerSeams().guiRepaint = &RepaintPass;
    testsupport::GlesCapturedOutput log;
    ASSERT_TRUE(ios::RequestScreenCapture("huge.png", 16));
    CaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 1u) << log.All();
    EXPECT_TRUE(passes.empty());
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_FALSE(FileExists(documents + "/huge.png"));
}

// The read-back worked but the file cannot be made (its folder does not exist): the writer thread
// reports it.
TEST_F(ScreenshotCaptureTest, AFileThatCannotBeStoredIsReportedByTheWriter) {
    ClearRect(0, 0, 64, 64, kRed);
    testsupport::GlesCapturedOutput log;
    ASSERT_TRUE(ios::RequestScreenCapture("no-such-folder/shot.png", 0));
    CaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_EQ(log.Count("Failed to store screen shot"), 1u) << log.All();
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 0u);
    EXPECT_FALSE(FileExists(documents + "/no-such-folder/shot.png"));
}

TEST(ScreenshotCaptureSizeTest, BytesAreCountedInSixtyFourBits) {
    struct Case {
        int32_t width, height, superSize;
        uint64_t bytes;
    };
    const Case cases[] = {
        {64, 64, 0, 64 * 64 * 4},
        {64, 64, 1, 64 * 64 * 4},
        {64, 64, 2, 64 * 64 * 4 * 5},                       // the result and one tile
        {4096, 4096, 16, uint64_t(4096) * 4096 * 4 * 257},  // past 32 bits
        {INT_MAX / 8, 1, 16, 0},                            // a side no image can have
        {0, 64, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenshotCaptureBytes(c.width, c.height, c.superSize), c.bytes)
            << c.width << " x " << c.height << " at " << c.superSize;
}

}  // namespace
}  // namespace screenshotcapture
