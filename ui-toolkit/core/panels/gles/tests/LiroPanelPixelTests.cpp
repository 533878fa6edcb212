// Panels drawing through the toolkit's shaders on Mesa: the UI root's camera sees one unit per pixel on
// the 64 x 64 display, test quads fill white-textured rectangles, and the read-back pixels show where
// quads land, soft-clip edges (hard at softness 0, ramping at 8), nested clips, a mask texture and the
// order of overlapping panels. The ES 2 process runs one clip case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/ScriptingBindings/ScriptingObjectDereference.h"
#include "platform/ios/Screen.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

#if MORVA_GLES_TEST_LEVEL == 3
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
typedef gles30test::DeviceES3Test LiroPixelDeviceTest;
#else
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
typedef gles20test::DeviceES2Test LiroPixelDeviceTest;
#endif

namespace liropixeltest {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;

const std::vector<int> kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0};

class LiroPanelPixelTest : public LiroPixelDeviceTest {
  protected:
    void SetUp() override {
        liroTest::EnsureToolkitWorld();
        LiroPixelDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        frames.Start();
        shaders.Install();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        white = Texture(1, 1, {Color{1, 1, 1, 1}});
        material = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        material->set_mainTexture(white);
        scene.TrackObject(material);

        // The UI: a constrained root 64 units high, its orthographic camera clearing to black.
        root = scene.Make("UI Root");
        root->set_layer(5);
        auto* uiRoot = root->AddComponent<UIRoot>();
        uiRoot->scalingStyle = UIRoot::Scaling::Constrained;
        uiRoot->manualWidth = 64;
        uiRoot->manualHeight = 64;
        GameObject* camGo = scene.Child(root, "Camera");
        camera = camGo->AddComponent<MorvaEngine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(1.0f);
        camera->set_nearClipPlane(-10.0f);
        camera->set_farClipPlane(10.0f);
        camera->set_cullingMask(1 << 5);
        camera->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
        camera->set_backgroundColor(Color{0, 0, 0, 1});
        rootPanel = root->AddComponent<UIPanel>();
    }
    void TearDown() override {
        scene.Clear();
        shaders.Remove();
        frames.Stop();
        ios::GetScreenManager().Reset();
        LiroPixelDeviceTest::TearDown();
    }

    MorvaEngine::Texture2D* Texture(int w, int h, std::vector<Color> texels) {
        auto* t = managed::New<MorvaEngine::Texture2D>(w, h, MorvaEngine::TextureFormat::RGBA32, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->SetPixel(x, y, texels[size_t(y * w + x)]);
        t->set_filterMode(MorvaEngine::FilterMode::Point);
        t->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
        t->Apply(false, false);
        scene.TrackObject(t);
        return t;
    }
    // A quad of colour c, w x h units centred at (x, y) of parent's space.
    LiroTestQuad* Quad(GameObject* parent, float x, float y, int w, int h, Color c, int depth = 0) {
        GameObject* go = scene.Child(parent, "Quad");
        go->get_transform()->set_localPosition(Vector3{x, y, 0});
        auto* q = go->AddComponent<LiroTestQuad>();
        q->mat = material;
        q->SetDimensions(w, h);
        q->set_color(c);
        q->set_depth(depth);
        return q;
    }
    UIPanel* ClipPanel(GameObject* parent, Vector4 region, Vector2 softness, int depth = 1) {
        auto* p = scene.Child(parent, "Clip")->AddComponent<UIPanel>();
        p->set_depth(depth);
        p->set_clipping(UIDrawCallClipping::SoftClip);
        p->set_baseClipRegion(region);
        p->set_clipSoftness(softness);
        return p;
    }
    // One frame of the toolkit, then the camera's render.
    void Draw() {
        frames.Frame();
        auto* native = static_cast<Morva::Camera*>(ScriptingWrapperToObject(camera, Morva::Camera::kClassID));
        ASSERT_NE(native, nullptr);
        testsupport::RenderCameraFrame(*native);
    }
    std::vector<int> At(int x, int y) {
        const std::vector<uint8_t> p = ReadPixelsRGBA(x, y, 1, 1);
        return std::vector<int>{p[0], p[1], p[2]};
    }
    // The pixels of [x0, x1) x [y0, y1) that differ from `inside`, and those outside it that differ from black.
    void ExpectRectangle(int x0, int y0, int x1, int y1, const std::vector<int>& inside, const char* what) {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
                const std::vector<int> at{p[0], p[1], p[2]};
                if (x >= x0 && x < x1 && y >= y0 && y < y1)
                    wrongInside += at != inside ? 1 : 0;
                else
                    wrongOutside += at != kBlack ? 1 : 0;
            }
        EXPECT_EQ(wrongInside, 0) << what;
        EXPECT_EQ(wrongOutside, 0) << what;
    }

    liroTest::ToolkitFrames frames;
    liroTest::ToolkitScene scene;
    liroTest::ToolkitShaders shaders;
    MorvaEngine::Texture2D* white = nullptr;
    MorvaEngine::Material* material = nullptr;
    GameObject* root = nullptr;
    MorvaEngine::Camera* camera = nullptr;
    UIPanel* rootPanel = nullptr;
};

// Softness 0 cuts the content at the clip rectangle's edge: a 40 x 40 window of a 100 x 100 quad.
TEST_F(LiroPanelPixelTest, ASoftClipPanelWithoutSoftnessCutsAtItsEdge) {
    UIPanel* clip = ClipPanel(root, Vector4{0, 0, 40, 40}, Vector2{0, 0});
    Quad(clip->get_gameObject(), 0, 0, 100, 100, Color{1, 1, 1, 1});
    Draw();
    ExpectRectangle(12, 12, 52, 52, kWhite, "softness 0");
}

#if MORVA_GLES_TEST_LEVEL == 3

TEST_F(LiroPanelPixelTest, QuadsLandOnTheirPixelsUnderAConstrainedRoot) {
    Quad(root, -16, -16, 16, 16, Color{0, 1, 0, 1});
    Draw();
    ExpectRectangle(8, 8, 24, 24, kGreen, "a green quad left of and below the centre");
    Quad(root, 10, 12, 12, 8, Color{1, 0, 0, 1}, 1);
    Draw();
    EXPECT_EQ(At(36, 40), kRed);
    EXPECT_EQ(At(47, 47), kRed);
    EXPECT_EQ(At(48, 47), kBlack);
    EXPECT_EQ(At(47, 48), kBlack);
    EXPECT_EQ(At(16, 16), kGreen);
}

TEST_F(LiroPanelPixelTest, SoftnessRampsTheEdgeMonotonicallyOverItsWidth) {
    UIPanel* clip = ClipPanel(root, Vector4{0, 0, 40, 40}, Vector2{8, 8});
    Quad(clip->get_gameObject(), 0, 0, 100, 100, Color{1, 1, 1, 1});
    Draw();
    // Along the middle row from the left edge (pixel 12) inwards.
    int previous = -1;
    for (int x = 10; x < 32; ++x) {
        int v = At(x, 32)[0];
        EXPECT_GE(v, previous) << x;
        previous = v;
        if (x < 12) {
            EXPECT_EQ(v, 0) << x;
        } else if (x < 20) {
            EXPECT_GT(v, 0) << x;
            EXPECT_LT(v, 255) << x;
        } else {
            EXPECT_EQ(v, 255) << x;
        }
    }
}

TEST_F(LiroPanelPixelTest, NestedClipsShowOnlyTheirIntersection) {
    UIPanel* outer = ClipPanel(root, Vector4{-10, 0, 60, 60}, Vector2{0, 0});
    UIPanel* inner = ClipPanel(outer->get_gameObject(), Vector4{10, 0, 60, 60}, Vector2{0, 0}, 2);
    Quad(inner->get_gameObject(), 0, 0, 100, 100, Color{1, 1, 1, 1});
    Draw();
    ExpectRectangle(12, 2, 52, 62, kWhite, "x from -20 to 20, y from -30 to 30");
}

TEST_F(LiroPanelPixelTest, ATextureMaskGatesByItsAlpha) {
    UIPanel* masked = ClipPanel(root, Vector4{0, 0, 40, 40}, Vector2{0, 0});
    masked->set_clipping(UIDrawCallClipping::TextureMask);
    masked->set_clipTexture(Texture(2, 1, {Color{1, 1, 1, 1}, Color{1, 1, 1, 0}}));
    Quad(masked->get_gameObject(), 0, 0, 40, 40, Color{1, 1, 1, 1});
    Draw();
    ExpectRectangle(12, 12, 32, 52, kWhite, "the mask's opaque left half");
}

TEST_F(LiroPanelPixelTest, OverlappingPanelsDrawInRenderQueueOrder) {
    auto* a = scene.Child(root, "A")->AddComponent<UIPanel>();
    auto* b = scene.Child(root, "B")->AddComponent<UIPanel>();
    a->set_depth(1);
    b->set_depth(2);
    Quad(a->get_gameObject(), 0, 0, 20, 20, Color{1, 0, 0, 1});
    Quad(b->get_gameObject(), 0, 0, 20, 20, Color{0, 1, 0, 1});
    Draw();
    EXPECT_EQ(At(32, 32), kGreen);
    a->set_depth(3);
    Draw();
    EXPECT_EQ(At(32, 32), kRed);
}

#endif

}  // namespace liropixeltest
