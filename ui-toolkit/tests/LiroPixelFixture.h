#pragma once
// The toolkit's pixel suites' fixture (ES 2 or ES 3 by MORVA_GLES_TEST_LEVEL): the toolkit's world on the
// real device, the 64 x 64 display seen by a UI root's orthographic camera at one unit per pixel (clearing
// to black), a white texture and a material over "Unlit/Transparent Colored", quads, clipping panels and
// read-back helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "platform/ios/Screen.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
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

inline const std::vector<int> kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0};

class LiroPixelTest : public LiroPixelDeviceTest {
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
        // The pool's temporary targets hold this device's surfaces: the next test's device must not be handed them.
        GetRenderBufferManager().Cleanup();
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

}  // namespace liropixeltest
