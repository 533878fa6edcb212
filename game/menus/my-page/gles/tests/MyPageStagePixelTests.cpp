// The home page's stage drawn on Mesa's ES 3 device: the three stand-in models (flat red, green and blue boards
// 0.6 wide and 1.5 high, standing at the stand positions the page computes for the screen's aspect) seen by the
// page's 3-D camera, and a white name plate over each, placed by the page's own per-frame projection 0.4 above the
// model's feet, drawn by the UI camera in the same frame. The screen is 64 x 48 pixels (4:3) or 64 x 36 (16:9):
// the ellipse widens with the screen, so the side models keep their place on it, and each plate sits where its
// point projects. Also the present badge on the 64 x 64 screen at one unit a pixel: 40 pixels wide up to 9, 48 from
// 10, none at 0, its centre kept. And a model's skinned body put in the sample's shadowed character shader by the
// page: the body where it stands, its shadow half a unit below it over what lies behind, nothing above or beside.
// And that shader drawn once off-screen with the page's level, before any model stands on the stage, or a pass a call
// ahead of the page, before its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "game/common/CameraInfo.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/my-page/MyPageWidgets.h"
#include "platform/managed/List.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "testsupport/GlesTestSupport.h"
#include "tools/sample-data/game/CharacterShadowShader.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace mypagestagepixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Menus::MyPage::MyPageScene;
using Vantor::Menus::MyPage::NamePlateView;

constexpr int kPlayableLayer = 22;
const char* const kBoardShaders[3] = {
    "Shader \"Test/StageRed\" { SubShader { Pass { Cull Off Lighting Off Color (1, 0, 0, 1) } } }\n",
    "Shader \"Test/StageGreen\" { SubShader { Pass { Cull Off Lighting Off Color (0, 1, 0, 1) } } }\n",
    "Shader \"Test/StageBlue\" { SubShader { Pass { Cull Off Lighting Off Color (0, 0, 1, 1) } } }\n",
};

using Blob = testsupport::ColourBlob;  // the centroid in pixels from the bottom left

class MyPageStagePixelTest : public liropixeltest::LiroPixelTest {
  protected:
    // The screen at w x h pixels, the UI camera drawing over what the 3-D camera drew.
    void UseScreen(int w, int h) {
        width = w;
        height = h;
        ios::GetScreenManager().UpdateSurfaceSize(w, h, 1);
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(w), float(h)));
        Vantor::Common::CameraInfo::ResetForTests();
        camera->set_clearFlags(MorvaEngine::CameraClearFlags::Depth);
    }
    // The level's 3-D camera: at (0, 0.5, -6), pitched 4 degrees down, 30 degrees of view, drawing the models' layer.
    MorvaEngine::Camera* StageCamera(GameObject* parent) {
        GameObject* go = scene.Child(parent, "Camera3D");
        go->get_transform()->set_position(Vector3{0, 0.5f, -6});
        go->get_transform()->set_eulerAngles(Vector3{4, 0, 0});
        auto* stage = go->AddComponent<MorvaEngine::Camera>();
        stage->set_fieldOfView(30);
        stage->set_nearClipPlane(0.3f);
        stage->set_farClipPlane(50);
        stage->set_cullingMask(1 << kPlayableLayer);
        stage->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
        stage->set_backgroundColor(Color{0, 0, 0, 1});
        return stage;
    }
    // A board 0.6 x 1.5 standing on its object's origin, in one of the three colours.
    GameObject* Board(GameObject* parent, int colour) {
        GameObject* go = scene.Child(parent, "Model");
        GameObject* body = scene.Child(go, "mdl");
        body->set_layer(kPlayableLayer);
        auto* mesh = managed::New<MorvaEngine::Mesh>();
        scene.TrackObject(mesh);
        auto* vertices = managed::Array<Vector3>::New(4);
        (*vertices)[0] = Vector3{-0.3f, 0, 0};
        (*vertices)[1] = Vector3{0.3f, 0, 0};
        (*vertices)[2] = Vector3{-0.3f, 1.5f, 0};
        (*vertices)[3] = Vector3{0.3f, 1.5f, 0};
        auto* triangles = managed::Array<int32_t>::New(6);
        const int32_t order[6] = {0, 2, 1, 1, 2, 3};
        for (int32_t i = 0; i < 6; ++i) (*triangles)[i] = order[i];
        mesh->set_vertices(vertices);
        mesh->set_triangles(triangles);
        mesh->RecalculateBounds();
        body->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
        auto* material = managed::New<MorvaEngine::Material>(shaders.Add(kBoardShaders[colour]));
        scene.TrackObject(material);
        body->AddComponent<MorvaEngine::MeshRenderer>()->set_material(material);
        return go;
    }
    // The pixels of one colour: red, green or blue (0, 1, 2).
    Blob Find(int colour) {
        return testsupport::FindColourBlob(ReadPixelsRGBA(0, 0, width, height), width, height, colour);
    }
    // A stage of one board with the shadowed character shader loaded, drawn once: what a warm-up of that shader must
    // leave as it was (the stage's pixels and the counts of objects, meshes and materials).
    struct Untouched {
        std::vector<uint8_t> pixels;
        int32_t objects = 0, meshes = 0, materials = 0;
    };
    static int32_t CountOf(System::Type* type) {
        managed::ArrayBase* all = MorvaEngine::Resources::FindObjectsOfTypeAll(type);
        return all != nullptr ? all->Length() : 0;
    }
    Untouched StageWithTheShadowShader(MorvaEngine::Camera** stageOut) {
        UseScreen(64, 64);
        GameObject* world = scene.Make("Stage");
        MorvaEngine::Camera* stage = StageCamera(world);
        Board(world, 1);
        EXPECT_NE(shaders.Add(SampleData::CharacterShadowShaderText()), nullptr);
        DrawStage(stage);
        if (stageOut != nullptr) *stageOut = stage;
        return Untouched{ReadPixelsRGBA(0, 0, width, height), CountOf(managed::TypeOf<GameObject>()),
                         CountOf(managed::TypeOf<MorvaEngine::Mesh>()),
                         CountOf(managed::TypeOf<MorvaEngine::Material>())};
    }
    void ExpectNoObjectLeft(const Untouched& before) {
        EXPECT_EQ(CountOf(managed::TypeOf<GameObject>()), before.objects);
        EXPECT_EQ(CountOf(managed::TypeOf<MorvaEngine::Mesh>()), before.meshes);
        EXPECT_EQ(CountOf(managed::TypeOf<MorvaEngine::Material>()), before.materials);
    }
    void DrawStage(MorvaEngine::Camera* stage) {
        frames.Frame();
        auto* under = static_cast<Morva::Camera*>(ScriptingWrapperToObject(stage, Morva::Camera::kClassID));
        auto* over = static_cast<Morva::Camera*>(ScriptingWrapperToObject(camera, Morva::Camera::kClassID));
        ASSERT_NE(under, nullptr);
        ASSERT_NE(over, nullptr);
        testsupport::RenderCameraFrame(
            *over, [under] { under->StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, ""); });
    }

    int width = 64, height = 64;
};

TEST_F(MyPageStagePixelTest, ModelsStandOnTheAspectsEllipseWithTheirPlatesProjectedAboveThem) {
    const struct {
        const char* aspect;
        int w, h;
    } screens[] = {{"4:3", 64, 48}, {"16:9", 64, 36}};
    double sideSpread[2] = {0, 0};
    for (size_t s = 0; s < std::size(screens); ++s) {
        SCOPED_TRACE(screens[s].aspect);
        UseScreen(screens[s].w, screens[s].h);
        // This screen's objects, put away before the next one.
        GameObject* world = scene.Make("Stage");
        GameObject* plates = scene.Child(root, "NamePlates");
        MorvaEngine::Camera* stage = StageCamera(world);
        // The page's own object, kept from running its tasks: its stand positions come with Awake.
        GameObject* controller = scene.Child(world, "Controller");
        auto* page = controller->AddComponent<MyPageScene>();
        page->set_enabled(false);
        page->cameraUI = camera;
        page->camera3d = stage;
        ASSERT_EQ(page->get_CharactersBasePosition()->get_Count(), 3);
        for (int i = 0; i < 3; ++i) {
            GameObject* model = Board(world, i);
            model->get_transform()->set_position(page->get_CharactersBasePosition()->get_Item(i));
            page->get_Characters()->Add(model);
            // A plate the size of a few pixels: only where it lands matters.
            GameObject* plate = Quad(plates, 0, 0, 3, 2, Color{1, 1, 1, 1}, 10)->get_gameObject();
            page->get_NamePlateViews()->Add(plate->AddComponent<NamePlateView>());
        }
        // The page projects its plates every frame; the first frame also settles the UI root's scale for the screen.
        DrawStage(stage);
        page->NamePlateProcess();
        DrawStage(stage);

        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("model " + std::to_string(i));
            const Vector3 feet = page->get_CharactersBasePosition()->get_Item(i);
            // The board's middle, where its pixels centre.
            const Vector3 middle = stage->WorldToScreenPoint(Vector3{feet.x, feet.y + 0.75f, feet.z});
            const Blob board = Find(i);
            ASSERT_GT(board.count, 0);
            EXPECT_NEAR(board.x, middle.x, 1.0);
            EXPECT_NEAR(board.y, middle.y, 1.5);
        }
        // Each plate over its own model, at the point 0.4 above the feet.
        const std::vector<uint8_t> all = ReadPixelsRGBA(0, 0, width, height);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("plate " + std::to_string(i));
            const Vector3 feet = page->get_CharactersBasePosition()->get_Item(i);
            const Vector3 point = stage->WorldToScreenPoint(Vector3{feet.x, feet.y + 0.4f, feet.z});
            int lit = 0;
            for (int y = int(point.y) - 2; y <= int(point.y) + 2; ++y)
                for (int x = int(point.x) - 2; x <= int(point.x) + 2; ++x) {
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    const uint8_t* p = &all[(size_t(y) * size_t(width) + size_t(x)) * 4];
                    if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++lit;
                }
            EXPECT_GT(lit, 0) << "no plate at (" << point.x << ", " << point.y << ")";
        }
        // The centre model in the middle of the screen, the two others either side of it at equal distances.
        const Blob centre = Find(0), left = Find(1), right = Find(2);
        EXPECT_NEAR(centre.x, width / 2.0, 1.0);
        EXPECT_NEAR(centre.x - std::min(left.x, right.x), std::max(left.x, right.x) - centre.x, 1.0);
        sideSpread[s] = std::fabs(right.x - left.x);
        world->SetActive(false);
        plates->SetActive(false);
    }
    // The ellipse widens with the screen (radius factor 1.6 against 1.2), so the side characters keep their place
    // on it: one radius for both would bring them a quarter closer together on the wider screen.
    EXPECT_NEAR(sideSpread[1], sideSpread[0], 2.0);
}

TEST_F(MyPageStagePixelTest, ThePresentBadgeWidensFromTenAroundItsCentre) {
    liroTest::SampleAtlas sample;
    liroTest::BuildSampleAtlas(scene, shaders, sample);
    GameObject* badge = scene.Child(root, "PresentBadge");
    badge->get_transform()->set_localPosition(Vector3{2, 0, 0});
    auto* sprite = badge->AddComponent<UISprite>();
    sprite->set_atlas(sample.atlas);
    sprite->set_spriteName(System::String::New("white"));
    sprite->set_color(Color{1, 0, 0, 1});
    scene.Child(badge, "Count")->AddComponent<UILabel>();
    const struct {
        int count, width;  // 0: nothing drawn
    } cases[] = {{9, 40}, {10, 48}, {120, 48}, {0, 0}, {3, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        MyPageScene::SetBadge(badge, c.count);
        Draw();
        const std::vector<uint8_t> row = ReadPixelsRGBA(0, 32, 64, 1);
        int first = -1, last = -1;
        for (int x = 0; x < 64; ++x) {
            if (row[size_t(x) * 4] < 200) continue;
            if (first < 0) first = x;
            last = x;
        }
        EXPECT_EQ(first < 0 ? 0 : last - first + 1, c.width);
        if (c.width > 0) {
            EXPECT_EQ(first + last + 1, 2 * (32 + 2)) << "the badge's centre moved";
        }
    }
}

// A stage model as the sample's character is: the body "mdl" at the model's foot, a 0.6 x 1.5 board standing on it
// whose every vertex is on one bone, the body itself, drawn by a skinned renderer; behind it, one unit further, a blue
// backdrop in the same camera, which looks down on the model from above. The page puts the body in the sample's
// shadowed character shader (black at 0.6), the test colours the body green and makes the shadow's drop long: the
// body stays green where it stands; its shadow lies on the ground before its feet, darkening what is seen through it,
// as wide as the body and as long as the drop; above the head, beside the body and past the shadow's end the backdrop
// stays as it is. Seen level with its feet from a little below, the model casts no shadow.
TEST_F(MyPageStagePixelTest, AModelsShadowLiesOnTheGroundBeforeItsFeet) {
    UseScreen(64, 64);
    GameObject* world = scene.Make("Stage");
    MorvaEngine::Camera* stage = StageCamera(world);
    stage->get_transform()->set_position(Vector3{0, 3, -7});
    stage->get_transform()->set_eulerAngles(Vector3{24, 0, 0});
    GameObject* backdrop = Board(world, 2);
    backdrop->get_transform()->set_position(Vector3{0, -4, 1});
    backdrop->get_transform()->set_localScale(Vector3{40, 8, 1});
    GameObject* model = scene.Child(world, "Model");
    GameObject* body = scene.Child(model, "mdl");
    body->set_layer(kPlayableLayer);

    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    const Vector3f corners[4] = {{-0.3f, 0, 0}, {0.3f, 0, 0}, {0.3f, 1.5f, 0}, {-0.3f, 1.5f, 0}};
    const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->SetVertices(corners, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUV(0, uvs, 4);
    // Both windings, so the shadow's culling keeps one face whichever way the camera sees it.
    const uint32_t triangles[12] = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles, 12, 0);
    mesh->GetSkin().resize(4);
    for (BoneInfluence& influence : mesh->GetSkin()) influence.weight[0] = 1.0f;
    mesh->GetBindPose().resize(1);
    mesh->GetBindPose()[0].SetIdentity();
    mesh->GetBoneNameHashes().resize(1);
    auto* skin = body->AddComponent<MorvaEngine::SkinnedMeshRenderer>();
    auto* native =
        static_cast<Morva::SkinnedMeshRenderer*>(ScriptingWrapperToObject(skin, Morva::SkinnedMeshRenderer::kClassID));
    ASSERT_NE(native, nullptr);
    native->SetQuality(1);
    native->SetBones({PPtr<Morva::Transform>(native->GetGameObjectPtr()->GetTransform())});
    native->SetSharedMesh(PPtr<Morva::Mesh>(mesh));
    auto* material = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
    scene.TrackObject(material);
    material->set_mainTexture(white);
    skin->set_material(material);
    ASSERT_NE(shaders.Add(SampleData::CharacterShadowShaderText()), nullptr);

    MyPageScene::UseShadowShader(model);
    ASSERT_EQ(skin->get_material()->get_shader()->get_name()->ToUTF8(), SampleData::kCharacterShadowShader);
    skin->get_material()->SetColor(MORVA_LITERAL("_Color"), Color{0, 1, 0, 1});
    // A drop of 2 down the screen: the top of the body falls 1.8 before its feet.
    skin->get_material()->SetFloat(MORVA_LITERAL("_ShadowOffsetY"), -2.0f);
    DrawStage(stage);
    DrawStage(stage);

    const struct {
        const char* where;
        Vector3 at;
        int green, blueLeast, blueMost;  // the pixel's green, and the range of its blue
    } points[] = {
        {"the chest", {0, 1.1f, 0}, 255, 0, 6},
        {"the knees", {0, 0.4f, 0}, 255, 0, 6},
        {"the ground before the feet", {0, 0, -0.4f}, 0, 60, 170},
        {"the ground where the head falls", {0, 0, -1.6f}, 0, 60, 200},
        {"above the head", {0, 1.7f, 0}, 0, 249, 255},
        {"beside the body", {0.7f, 0.75f, 0}, 0, 249, 255},
        {"the ground beside the shadow", {0.8f, 0, -0.5f}, 0, 249, 255},
        {"the ground past the shadow's end", {0, 0, -2.4f}, 0, 249, 255},
    };
    for (const auto& point : points) {
        const Vector3 p = stage->WorldToScreenPoint(point.at);
        const std::vector<uint8_t> c = ReadPixelsRGBA(int(p.x), int(p.y), 1, 1);
        EXPECT_TRUE(c[0] <= 6 && std::abs(int(c[1]) - point.green) <= 6 && c[2] >= point.blueLeast &&
                    c[2] <= point.blueMost)
            << point.where << ": " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    }

    // The character detail's camera sees its model level, a little below the feet, with the drop to the left: the
    // ground's top is out of sight, so no shadow shows (laid on the ground it read as a long dark line out of the
    // feet). Every pixel from the feet's row to that of the ground's near end, left of the body, is the backdrop's.
    stage->get_transform()->set_position(Vector3{0, -0.3f, -3});
    stage->get_transform()->set_eulerAngles(Vector3{0, 0, 0});
    skin->get_material()->SetFloat(MORVA_LITERAL("_ShadowOffsetX"), -1.0f);
    skin->get_material()->SetFloat(MORVA_LITERAL("_ShadowOffsetY"), -1.5f);
    DrawStage(stage);
    DrawStage(stage);
    const Vector3 feet = stage->WorldToScreenPoint(Vector3{-0.3f, 0, 0});
    const Vector3 near = stage->WorldToScreenPoint(Vector3{-0.3f, 0, -1.8f});
    const Vector3 far = stage->WorldToScreenPoint(Vector3{-1.6f, 0, 0});
    int darkened = 0, looked = 0;
    for (int y = int(feet.y) - 1; y <= int(near.y) + 1; ++y)
        for (int x = std::max(0, int(far.x)); x < int(feet.x) - 1; ++x, ++looked) {
            const std::vector<uint8_t> c = ReadPixelsRGBA(x, y, 1, 1);
            if (c[2] < 249) ++darkened;
        }
    EXPECT_GT(looked, 0);
    EXPECT_EQ(darkened, 0) << "of " << looked << " pixels left of the feet";
    DestroySingleObject(mesh);
}

// With the page's level, before the team's bundles have loaded, the shadowed character shader's two passes (the
// shadow, then the body) are drawn once for the stage camera into a target of their own: nothing shows on the
// screen, the camera is left as it was, and no object made for the draw stays. A layer no camera shows draws
// nothing.
TEST_F(MyPageStagePixelTest, TheShadowShaderIsDrawnOffScreenForTheStageCameraWithTheLevel) {
    constexpr int kUnseenLayer = 24;
    MorvaEngine::Camera* stage = nullptr;
    const Untouched before = StageWithTheShadowShader(&stage);
    ASSERT_FALSE(HasFailure());

    GfxDevice& device = GetGfxDevice();
    const struct {
        const char* what;
        int layer;
        int drawn, calls;
    } cases[] = {{"the stage camera's layer", kPlayableLayer, 1, 2}, {"a layer no camera shows", kUnseenLayer, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t drawn = -1, calls = -1;
        frames.Frame();
        auto* over = static_cast<Morva::Camera*>(ScriptingWrapperToObject(camera, Morva::Camera::kClassID));
        ASSERT_NE(over, nullptr);
        testsupport::RenderCameraFrame(*over, [&] {
            device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
            drawn = MyPageScene::WarmUpShadowShader(c.layer);
            calls = device.GetFrameStats().draw.calls;
        });
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(calls, c.calls);
        ExpectNoObjectLeft(before);
        EXPECT_EQ(stage->get_cullingMask(), 1 << kPlayableLayer);
        EXPECT_EQ(stage->get_targetTexture(), nullptr);
        DrawStage(stage);
        EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before.pixels) << "the warm-up drew on the screen";
    }
}

// Ahead of the page (the title calls it while it stands still), the same shader's passes are drawn off-screen one a
// call, the shadow's first, then the body's, each a single draw, and once both have been drawn a call draws nothing:
// the screen keeps its pixels and no object made for a draw stays.
TEST_F(MyPageStagePixelTest, TheShadowShaderIsDrawnOffScreenAPassACallAheadOfThePage) {
    const Untouched before = StageWithTheShadowShader(nullptr);
    ASSERT_FALSE(HasFailure());

    GfxDevice& device = GetGfxDevice();
    const struct {
        const char* what;
        int drawn, calls;
    } cases[] = {{"the shadow's pass", 1, 1}, {"the body's pass", 1, 1}, {"both drawn before", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frames.Frame();
        device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
        EXPECT_EQ(MyPageScene::WarmUpShadowShaderAhead(), c.drawn);
        EXPECT_EQ(device.GetFrameStats().draw.calls, c.calls);
        ExpectNoObjectLeft(before);
        EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before.pixels) << "the warm-up drew on the screen";
    }
}

}  // namespace
}  // namespace mypagestagepixeltest
