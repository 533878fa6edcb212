// The GUI element registry, screen rectangles and hit tests: pending enable/disable pairs applied only by
// a draw, half-open rectangles, the topmost local Z, the never-hit layer 2, points outside the camera's
// viewport and cameras smaller than the window.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/GUIElements/GUILayerCamera.h"
#include "Runtime/GUIElements/GUIText.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/tests/TextTestSupport.h"

namespace guielementtest {
namespace {

Rectf gTestWindow(0, 0, 640, 480);
Rectf TestWindowRect() { return gTestWindow; }

class GUIElementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureTextObjectModelForTests();
        GUIElementCameraServices services;
        services.windowRect = &TestWindowRect;
        SetGUIElementCameraServices(services);
        gTestWindow = Rectf(0, 0, 640, 480);
        ApplyPendingGUIElementChanges();
    }
    void TearDown() override {
        for (Morva::GameObject* go : made) DestroyObjectImmediate(go);
        ApplyPendingGUIElementChanges();
        SetGUIElementCameraServices(GUIElementCameraServices());
    }

    // A texture element at viewport position (x, y) with scale 0 and the given pixel inset.
    GUITexture* MakeTextureElement(float x, float y, float z, const Rectf& inset, int layer = 0) {
        Morva::GameObject* go = CreateGameObject("Element", "Transform", "GUITexture", nullptr);
        made.push_back(go);
        go->SetLayer(uint32_t(layer));
        go->GetTransform()->SetLocalPosition(Vector3f(x, y, z));
        go->GetTransform()->SetLocalScale(Vector3f(0, 0, 0));
        auto* element = static_cast<GUITexture*>(go->FindComponentOfClass(GUITexture::kClassID));
        element->SetPixelInset(inset);
        return element;
    }

    std::vector<Morva::GameObject*> made;
};

TEST_F(GUIElementTest, PendingChangesReachTheSetOnlyAtTheNextDraw) {
    GUITexture* a = MakeTextureElement(0.5f, 0.5f, 0, Rectf(0, 0, 10, 10));
    EXPECT_FALSE(IsGUIElementRegistered(a->GetInstanceID())) << "enabling only appends a pending pair";
    EXPECT_EQ(GetPendingGUIElementChangeCount(), 1u);
    RenderGUIElements(GUILayerCamera{Rectf(0, 0, 640, 480), 0xFFFFFFFFu});
    EXPECT_TRUE(IsGUIElementRegistered(a->GetInstanceID()));
    EXPECT_EQ(GetPendingGUIElementChangeCount(), 0u);

    // Enabled and disabled between two draws: never drawn. Disabled and re-enabled: stays.
    GUITexture* b = MakeTextureElement(0.5f, 0.5f, 0, Rectf(0, 0, 10, 10));
    b->SetEnabled(false);
    a->SetEnabled(false);
    a->SetEnabled(true);
    ApplyPendingGUIElementChanges();
    EXPECT_FALSE(IsGUIElementRegistered(b->GetInstanceID()));
    EXPECT_TRUE(IsGUIElementRegistered(a->GetInstanceID()));

    // A deactivated game object leaves; a destroyed element's ID goes with the next draw.
    a->GetGameObjectPtr()->SetActive(false);
    ApplyPendingGUIElementChanges();
    EXPECT_FALSE(IsGUIElementRegistered(a->GetInstanceID()));
    a->GetGameObjectPtr()->SetActive(true);
    ApplyPendingGUIElementChanges();
    const int32_t id = a->GetInstanceID();
    EXPECT_TRUE(IsGUIElementRegistered(id));
    DestroyObjectImmediate(a->GetGameObjectPtr());
    made.erase(made.begin());
    ApplyPendingGUIElementChanges();
    EXPECT_FALSE(IsGUIElementRegistered(id));
}

TEST_F(GUIElementTest, TextureRectangleAndItsHalfOpenEdges) {
    // Position (0.5, 0.5), scale 0, inset (-32, -32, 64, 64), camera 640 x 480: (288, 208, 64, 64).
    GUITexture* element = MakeTextureElement(0.5f, 0.5f, 0, Rectf(-32, -32, 64, 64));
    const Rectf camera(100, 50, 640, 480);  // its x and y play no part
    const Rectf r = element->GetScreenRect(camera);
    EXPECT_FLOAT_EQ(r.x, 288);
    EXPECT_FLOAT_EQ(r.y, 208);
    EXPECT_FLOAT_EQ(r.width, 64);
    EXPECT_FLOAT_EQ(r.height, 64);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Vector2f point;
        bool hit;
    } cases[] = {
        {Vector2f(288, 208), true},  {Vector2f(351.99f, 271.99f), true}, {Vector2f(352, 240), false},
        {Vector2f(300, 272), false}, {Vector2f(287.99f, 240), false},    {Vector2f(300, 207.99f), false},
        {Vector2f(nan, 240), false}, {Vector2f(300, nan), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(element->HitTest(c.point, camera), c.hit);
    }
    // Scale (1, 1) and no inset covers the whole camera rectangle; a zero-size rectangle is never hit.
    element->GetGameObjectPtr()->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    element->SetPixelInset(Rectf(0, 0, 0, 0));
    const Rectf whole = element->GetScreenRect(camera);
    EXPECT_FLOAT_EQ(whole.x, 0);
    EXPECT_FLOAT_EQ(whole.width, 640);
    EXPECT_FLOAT_EQ(whole.height, 480);
    element->GetGameObjectPtr()->GetTransform()->SetLocalScale(Vector3f(0, 0, 0));
    EXPECT_FALSE(element->HitTest(Vector2f(320, 240), camera));
}

TEST_F(GUIElementTest, LayerHitTestTakesTheLargestLocalZAndSkipsIgnoreRaycast) {
    GUITexture* low = MakeTextureElement(0.5f, 0.5f, 1, Rectf(-50, -50, 100, 100));
    GUITexture* high = MakeTextureElement(0.5f, 0.5f, 2, Rectf(-20, -20, 40, 40));
    GUITexture* ignored = MakeTextureElement(0.5f, 0.5f, 5, Rectf(-50, -50, 100, 100), 2);
    const GUILayerCamera camera{Rectf(0, 0, 640, 480), 0xFFFFFFFFu};
    EXPECT_EQ(HitTestGUIElements(camera, Vector2f(320, 240)), nullptr) << "hit tests never apply pending changes";
    ApplyPendingGUIElementChanges();
    EXPECT_EQ(HitTestGUIElements(camera, Vector2f(320, 240)), high);
    EXPECT_EQ(HitTestGUIElements(camera, Vector2f(280, 240)), low);
    EXPECT_NE(HitTestGUIElements(camera, Vector2f(280, 240)), ignored) << "layer 2 is never hit";
    // Outside the viewport nothing is hit, even where a rectangle reaches.
    EXPECT_EQ(HitTestGUIElements(camera, Vector2f(-1, 240)), nullptr);
    EXPECT_EQ(HitTestGUIElements(camera, Vector2f(320, 480)), nullptr);
    // A mask without the elements' layer hits nothing; the local Z decides even under a parent.
    EXPECT_EQ(HitTestGUIElements(GUILayerCamera{Rectf(0, 0, 640, 480), 0x2u}, Vector2f(320, 240)), nullptr);
}

TEST_F(GUIElementTest, CameraSmallerThanTheWindowHitsOnTheWindowScale) {
    // Camera 320 x 240 in a 640 x 480 window: the texture rectangle is on the camera's scale
    // (centre 160, 120) but the test point is the viewport position times the window size.
    GUITexture* element = MakeTextureElement(0.5f, 0.5f, 0, Rectf(-10, -10, 20, 20));
    ApplyPendingGUIElementChanges();
    const GUILayerCamera camera{Rectf(0, 0, 320, 240), 0xFFFFFFFFu};
    const Rectf drawn = element->GetScreenRect(camera.pixelRect);
    EXPECT_FLOAT_EQ(drawn.x, 150);
    EXPECT_EQ(HitTestGUIElements(camera, Vector2f(80, 60)), element) << "viewport (0.25, 0.25) -> (160, 120)";
    EXPECT_EQ(HitTestGUIElements(camera, Vector2f(160, 120)), nullptr) << "viewport (0.5, 0.5) -> (320, 240)";
}

TEST_F(GUIElementTest, LayerWithoutCameraDrawsAndHitsNothing) {
    MakeTextureElement(0.5f, 0.5f, 0, Rectf(-10, -10, 20, 20));
    ApplyPendingGUIElementChanges();
    Morva::GameObject* go = CreateGameObject("Layer", "Transform", "GUILayer", nullptr);
    made.push_back(go);
    auto* layer = static_cast<GUILayer*>(go->FindComponentOfClass(GUILayer::kClassID));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->HitTest(Vector2f(320, 240)), nullptr);
    layer->RenderGUILayer();
}

TEST_F(GUIElementTest, CameraStepDrawsItsLayerAndTheLayerHitsThroughItsCamera) {
    if (!IsRenderManagerCreated()) InitializeRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 480));
    InstallGUILayerCameraHooks();
    GUITexture* element = MakeTextureElement(0.5f, 0.5f, 0, Rectf(-10, -10, 20, 20));
    Morva::GameObject* go = CreateGameObject("Camera", "Transform", "Camera", "GUILayer", nullptr);
    made.push_back(go);
    auto* camera = static_cast<Morva::Camera*>(
        static_cast<Morva::Behaviour*>(go->FindComponentOfExactClass(Morva::Camera::kClassID)));
    auto* layer = static_cast<GUILayer*>(static_cast<Morva::Behaviour*>(go->FindComponentOfClass(GUILayer::kClassID)));
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(layer, nullptr);
    const CameraSceneHooks* hooks = GetCameraSceneHooks();
    ASSERT_TRUE(hooks != nullptr && hooks->renderGUILayer != nullptr);
    // A switched-off layer is not drawn, so the pending change stays pending.
    layer->SetEnabled(false);
    hooks->renderGUILayer(*camera);
    EXPECT_FALSE(IsGUIElementRegistered(element->GetInstanceID()));
    layer->SetEnabled(true);
    hooks->renderGUILayer(*camera);
    EXPECT_TRUE(IsGUIElementRegistered(element->GetInstanceID()));
    EXPECT_EQ(layer->HitTest(Vector2f(320, 240)), element);
    EXPECT_EQ(layer->HitTest(Vector2f(300, 240)), nullptr);
    camera->SetCullingMask(0x2u);
    EXPECT_EQ(layer->HitTest(Vector2f(320, 240)), nullptr) << "the camera's culling mask applies";
    camera->SetCullingMask(0xFFFFFFFFu);
    SetGUIElementCameraServices(GUIElementCameraServices());
}

TEST_F(GUIElementTest, TextureFieldsAfterReset) {
    GUITexture* element = MakeTextureElement(0.5f, 0.5f, 0, Rectf(1, 2, 3, 4));
    element->SetBorders(1, 2, 3, 4);
    element->Reset();
    EXPECT_FLOAT_EQ(element->GetColor().r, 0.5f);
    EXPECT_FLOAT_EQ(element->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(element->GetPixelInset().width, 0);
    EXPECT_EQ(element->GetLeftBorder() + element->GetBottomBorder(), 0);
    // A damaged file's negative border is made 0 rather than folding the grid.
    element->SetBorders(-5, 2, 3, -1);
    element->CheckConsistency();
    EXPECT_EQ(element->GetLeftBorder(), 0);
    EXPECT_EQ(element->GetBottomBorder(), 0);
    EXPECT_EQ(element->GetRightBorder(), 2);
}

TEST_F(GUIElementTest, TextScreenRectIsOnTheWindowScale) {
    TestDynamicFont font(ReadTestFile(DejaVuPath()), 16);
    // A font draws with its default material; without one the default font's would be needed.
    Morva::Material* material = CreateObject<Morva::Material>();
    font->GetLayout().m_DefaultMaterial.SetInstanceID(material->GetInstanceID());
    font->GetLayout().m_LineSpacing = 19;
    Morva::GameObject* go = CreateGameObject("Text", "Transform", "GUIText", nullptr);
    made.push_back(go);
    go->GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0));
    auto* text = static_cast<GUIText*>(go->FindComponentOfClass(GUIText::kClassID));
    text->SetFont(font.font);
    EXPECT_EQ(text->GetScreenRect(Rectf(0, 0, 100, 100)).width, 0) << "an empty text has an empty rectangle";
    text->SetText("Hello");
    text->SetAnchor(4);
    text->SetAlignment(1);
    TextMeshGenerator* g = GetTextMeshGenerator(UTF16String("Hello"), font.font, 4, 1, true, true,
                                                ColorRGBA32(255, 255, 255, 255), 0, 0, 4, 1, 0);
    const float w = g->GetRect().width, h = g->GetRect().height;
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 10);
    // Pixel-correct: (X' + ox, Y' + oy - h, w, h) with X' = 320, Y' = 240, ox = round(-w/2), oy = round(h/2).
    const Rectf r = text->GetScreenRect(Rectf(0, 0, 100, 100));
    EXPECT_FLOAT_EQ(r.x, 320 + std::floor(-w / 2 + 0.5f));
    EXPECT_FLOAT_EQ(r.y, 240 + std::floor(h / 2 + 0.5f) - h);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
    EXPECT_TRUE(text->HitTest(Vector2f(320, 240), Rectf(0, 0, 100, 100)));
    // A position mapping to 100.5 pixels snaps to 101, one mapping to 100.25 to 100.
    gTestWindow = Rectf(0, 0, 1024, 1024);
    text->SetAnchor(0);
    text->SetAlignment(0);
    go->GetTransform()->SetLocalPosition(Vector3f(201.0f / 2048.0f, 401.0f / 4096.0f, 0));
    const Rectf snapped = text->GetScreenRect(Rectf(0, 0, 10, 10));
    EXPECT_FLOAT_EQ(snapped.x, 101);
    TextMeshGenerator* g0 = GetTextMeshGenerator(UTF16String("Hello"), font.font, 0, 0, true, true,
                                                 ColorRGBA32(255, 255, 255, 255), 0, 0, 4, 1, 0);
    EXPECT_FLOAT_EQ(snapped.y, 100 - g0->GetRect().height);
    DestroySingleObject(material);
}

}  // namespace
}  // namespace guielementtest
