// The team battle's six foot rings drawn on Mesa's ES 3 device: each ring (a flat plate 1.5 across whose
// material the ring colours) stands at its side's start point on the two ellipses, blue for the player's side
// and red for the opponent's, seen by the battle camera in its intro mode (looking at the origin from 20 units,
// 33 degrees up). Each ring's pixels centre where its point projects. And a soul bomb's wooden box under the
// sample's box animator: it appears intact where it is placed, and "Broke" puts the broken mesh in its place with
// the bomb shown above it. And the HUD's team panels, 64 x 64 pixels at one unit a pixel, after their set-up and the
// battle start's fade-ins: the player's panel of two (the third slot hidden), its first fighter's HP gauge at half,
// its second fighter dead and greyed to 0.3, two of its three bomb slots lit; the opponent's panel of three on the
// other side, full and without bombs. And the six fighters as the sample's character bundle holds their model
// (generated, deciphered and loaded as the client does), each made under its team and stood on its start point
// with its spinning ring: each skinned body draws above its own ring, none where the prefab itself stands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "game/battle/common/RendererWarmUp.h"
#include "game/battle/teambattle/BattleMap.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/TargetAndPositionInitializer.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"
#include "game/battle/teambattle/UI/SetupInfo.h"
#include "game/battle/teambattle/UI/SoulBombsUI.h"
#include "game/battle/teambattle/UI/TeamBattleUI.h"
#include "game/common/CharacterThumbnail.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "testsupport/GamePixelWorld.h"
#include "testsupport/GlesTestSupport.h"
#include "tools/sample-data/game/SampleCharacter.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace teambattleringpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
namespace core = Vantor::Games::TeamBattleCore;
namespace chara = Vantor::Games::TeamBattleCore::Character;

constexpr int kFieldLayer = 22;
// The ring's colour is its material's "_Color", as the ring sets it.
const char* const kRingShader =
    "Shader \"Test/Ring\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }"
    " SubShader { Pass { Cull Off Lighting Off Color [_Color] } } }\n";

using Blob = testsupport::ColourBlob;

class TeamBattleRingPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void UseScreen(int w, int h) {
        width = w;
        height = h;
        ios::GetScreenManager().UpdateSurfaceSize(w, h, 1);
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(w), float(h)));
        camera->set_clearFlags(MorvaEngine::CameraClearFlags::Depth);
    }
    // A ring as the prefab holds it: a unit plate in its local x-y plane (the ring lays it flat), the renderer,
    // the ring component taking the material's copy.
    // A unit plate in its local x-y plane with its renderer over a material of the ring's shader.
    MorvaEngine::MeshRenderer* Plate(GameObject* go) {
        auto* mesh = managed::New<MorvaEngine::Mesh>();
        scene.TrackObject(mesh);
        auto* vertices = managed::Array<Vector3>::New(4);
        (*vertices)[0] = Vector3{-0.5f, -0.5f, 0};
        (*vertices)[1] = Vector3{0.5f, -0.5f, 0};
        (*vertices)[2] = Vector3{-0.5f, 0.5f, 0};
        (*vertices)[3] = Vector3{0.5f, 0.5f, 0};
        auto* triangles = managed::Array<int32_t>::New(6);
        const int32_t order[6] = {0, 2, 1, 1, 2, 3};
        for (int32_t i = 0; i < 6; ++i) (*triangles)[i] = order[i];
        mesh->set_vertices(vertices);
        mesh->set_triangles(triangles);
        mesh->RecalculateBounds();
        go->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
        auto* material = managed::New<MorvaEngine::Material>(ringShader);
        scene.TrackObject(material);
        auto* renderer = go->AddComponent<MorvaEngine::MeshRenderer>();
        renderer->set_material(material);
        return renderer;
    }
    chara::CharacterCircle* Ring(GameObject* parent, Vector3 at, bool mine) {
        GameObject* holder = scene.Child(parent, "Body");
        holder->get_transform()->set_position(at);
        GameObject* go = scene.Child(holder, "CharacterCircle");
        go->set_layer(kFieldLayer);
        MorvaEngine::MeshRenderer* renderer = Plate(go);
        auto* ring = go->AddComponent<chara::CharacterCircle>();
        ring->renderer = renderer;
        ring->Awake();
        ring->set_Color(mine ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1});
        go->get_transform()->set_localPosition(Vector3{0, 0.01f, 0});
        go->get_transform()->set_localScale(Vector3{1, 1, 1} * chara::CharacterCircle::Scaling);
        return ring;
    }
    // Pixels of one colour inside a window around a point (blue: 2, red: 0).
    Blob Find(int colour, double cx, double cy, int radius) {
        return testsupport::FindColourBlob(ReadPixelsRGBA(0, 0, width, height), width, height, colour, cx, cy, radius);
    }
    // A frame in which the battle camera draws, then `then` runs.
    void Draw(MorvaEngine::Camera* battle, const std::function<void()>& then = nullptr) {
        frames.Frame();
        auto* under = static_cast<Morva::Camera*>(ScriptingWrapperToObject(battle, Morva::Camera::kClassID));
        auto* over = static_cast<Morva::Camera*>(ScriptingWrapperToObject(camera, Morva::Camera::kClassID));
        ASSERT_NE(under, nullptr);
        ASSERT_NE(over, nullptr);
        testsupport::RenderCameraFrame(*over, [under, &then] {
            under->StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, "");
            if (then) then();
        });
    }

    // The battle camera in its intro mode, looking at the origin.
    MorvaEngine::Camera* BattleCamera(GameObject* world, int32_t layers) {
        GameObject* cameraObject = scene.Child(world, "Main Camera");
        auto* battle = cameraObject->AddComponent<MorvaEngine::Camera>();
        battle->set_fieldOfView(50);
        battle->set_nearClipPlane(0.3f);
        battle->set_farClipPlane(100);
        battle->set_cullingMask(layers);
        battle->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
        battle->set_backgroundColor(Color{0, 0, 0, 1});
        auto* controller = cameraObject->AddComponent<core::CameraController>();
        controller->Awake();
        controller->StartLookAt(Vector3{0, 0, 0});
        return battle;
    }

    MorvaEngine::Shader* ringShader = nullptr;
    int width = 64, height = 48;
};

TEST_F(TeamBattleRingPixelTest, SixRingsBlueAndRedStandOnTheProjectedStartPoints) {
    ringShader = shaders.Add(kRingShader);
    UseScreen(64, 48);
    GameObject* world = scene.Make("Field");
    MorvaEngine::Camera* battle = BattleCamera(world, 1 << kFieldLayer);
    GameObject* cameraObject = battle->get_gameObject();

    using Positions = chara::TargetAndPositionInitializer;
    Positions::PositionList* mine = Positions::CalclatePositions(3, core::Constants::get_MyTeamStartPositionCenter(),
                                                                 3.14159265f * 1.5f, -2.0f * 3.14159265f / 3.0f);
    Positions::PositionList* theirs = Positions::CalclatePositions(
        3, core::Constants::get_OpponentTeamStartPositionCenter(), 3.14159265f * 0.5f, 2.0f * 3.14159265f / 3.0f);
    std::vector<std::pair<Vector3, bool>> rings;
    for (const Vector3& p : *mine) rings.emplace_back(p, true);
    for (const Vector3& p : *theirs) rings.emplace_back(p, false);
    for (const auto& [at, side] : rings) Ring(world, at, side);
    // The camera settles where its intro mode puts it in the first frame: 20 units out, 33 degrees up.
    Draw(battle);
    Draw(battle);
    const Vector3 eye = cameraObject->get_transform()->get_position();
    EXPECT_NEAR(eye.y, 20.0f * std::sin(33.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_NEAR(eye.z, 20.0f * std::cos(33.0f * 3.14159265f / 180.0f), 1e-3f);

    for (size_t i = 0; i < rings.size(); ++i) {
        SCOPED_TRACE("ring " + std::to_string(i));
        const Vector3 point = battle->WorldToScreenPoint(rings[i].first + Vector3{0, 0.01f, 0});
        const Blob found = Find(rings[i].second ? 2 : 0, point.x, point.y, 4);
        ASSERT_GT(found.count, 0) << "nothing at (" << point.x << ", " << point.y << ")";
        EXPECT_NEAR(found.x, point.x, 1.0);
        EXPECT_NEAR(found.y, point.y, 1.0);
        // The other side's colour is not there.
        EXPECT_EQ(Find(rings[i].second ? 0 : 2, point.x, point.y, 1).count, 0);
    }
}

// The field's warm-up after its build: the six rings drawn by the battle camera and a soul bomb's box waiting hidden
// (its own material) go to the driver's warm-up thread, every draw handed over and made without an error by the
// mark it gives, the screen as it was; the hidden box's material counts as drawn, so no later warm-up draws it again.
TEST_F(TeamBattleRingPixelTest, TheFieldsWarmUpHandsTheRingsAndTheHiddenBoxToTheDriversThread) {
    ringShader = shaders.Add(kRingShader);
    UseScreen(64, 48);
    GameObject* world = scene.Make("Field");
    MorvaEngine::Camera* battle = BattleCamera(world, 1 << kFieldLayer);
    using Positions = chara::TargetAndPositionInitializer;
    for (const Vector3& p : *Positions::CalclatePositions(3, core::Constants::get_MyTeamStartPositionCenter(),
                                                          3.14159265f * 1.5f, -2.0f * 3.14159265f / 3.0f))
        Ring(world, p, true);
    for (const Vector3& p : *Positions::CalclatePositions(3, core::Constants::get_OpponentTeamStartPositionCenter(),
                                                          3.14159265f * 0.5f, 2.0f * 3.14159265f / 3.0f))
        Ring(world, p, false);
    GameObject* box = scene.Child(world, "MO_0001_WoodBox_00_pfb");
    box->set_layer(kFieldLayer);
    MorvaEngine::Material* boxMaterial = Plate(box)->get_sharedMaterial();
    box->SetActive(false);
    Draw(battle);
    Draw(battle);
    const std::vector<uint8_t> before = ReadPixelsRGBA(0, 0, width, height);

    GfxDevice& device = GetGfxDevice();
    const DriverWarmUpCounts counts = GetDriverWarmUpCounts();
    int64_t mark = -1;
    int32_t calls = -1;
    Draw(battle, [&] {
        device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
        mark = core::TeamBattleCoreController::WarmUpField(battle);
        calls = device.GetFrameStats().draw.calls;
    });
    // Each ring from the camera and from above, and the box's stand-in.
    ASSERT_GE(calls, 13);
    EXPECT_EQ(mark, counts.handedOver + calls) << "every draw of the warm-up is handed over";
    WaitForDriverWarmUpDraws();
    EXPECT_TRUE(Vantor::Games::Common::WarmUpDrawsMade(mark));
    EXPECT_EQ(GetDriverWarmUpCounts().failed, counts.failed);
    EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before) << "the warm-up drew on the screen";
    EXPECT_EQ(Vantor::Games::Common::WarmUpMaterial(boxMaterial, kFieldLayer), 0) << "the hidden box was left out";
}

// The box as the team-battle bundle holds it: under "wood_box_01_master" the intact mesh (green, a unit plate
// standing 0.5 up) and the broken one (red, a low wide plate), the bomb (blue, above the box) and its take effect,
// the sample's box animator on the box. Seen from the intro camera: nothing while hidden, the intact box where it
// appears, and after "Broke" the broken mesh with the bomb and no intact box.
TEST_F(TeamBattleRingPixelTest, ASoulBombsBoxAppearsIntactAndBreakShowsTheBrokenMeshAndTheBomb) {
    ringShader = shaders.Add(kRingShader);
    UseScreen(64, 48);
    GameObject* world = scene.Make("Field");
    MorvaEngine::Camera* battle = BattleCamera(world, ~(1 << 5));
    GameObject* box = scene.Child(world, "MO_0001_WoodBox_00_pfb(Clone)");
    GameObject* master = scene.Child(box, "wood_box_01_master");
    struct Part {
        const char* name;
        GameObject* parent;
        Vector3 at, scale;
        Color colour;
    };
    GameObject* made[4] = {};
    const Part parts[4] = {
        {"wood_box_01_mdl", master, {0, 0.5f, 0}, {1, 1, 1}, Color{0, 1, 0, 1}},
        {"wood_box_02_mdl", master, {0, 0.15f, 0}, {1.4f, 0.3f, 1}, Color{1, 0, 0, 1}},
        {"FX_PBL_001_pfb(Clone)", box, {0, 1.6f, 0}, {0.5f, 0.5f, 1}, Color{0, 0, 1, 1}},
        {"FX_PBL_002(Clone)", box, {0, 1.6f, 0}, {0.5f, 0.5f, 1}, Color{1, 1, 1, 1}},
    };
    for (int i = 0; i < 4; ++i) {
        made[i] = scene.Child(parts[i].parent, parts[i].name);
        made[i]->get_transform()->set_localPosition(parts[i].at);
        made[i]->get_transform()->set_localScale(parts[i].scale);
        Plate(made[i])->get_material()->SetColor(MORVA_LITERAL("_Color"), parts[i].colour);
    }
    std::vector<Morva::AnimationClip*> clips;
    AnimatorController* controller = SampleData::MakeSampleWoodBoxController(clips);
    controller->AwakeAfterLoad(0);  // as the bundle's load does: its clips bound
    auto* animator = box->AddComponent<MorvaEngine::Animator>();
    auto* native = static_cast<Morva::Animator*>(ScriptingWrapperToObject(animator, Morva::Animator::kClassID));
    ASSERT_NE(native, nullptr);
    native->SetRuntimeAnimatorController(controller);
    ASSERT_TRUE(native->IsValid());

    const Vector3 position{0, 0, 3};
    auto* bomb = box->AddComponent<core::Item::SoulBomb>();
    // The bomb's own place is the box's (its offset is the prefab's); the test keeps the plates where it put them.
    bomb->Setup(made[2], made[3], position);
    made[2]->get_transform()->set_localPosition(parts[2].at);
    made[3]->get_transform()->set_localPosition(parts[3].at);
    bomb->Hide();
    auto look = [&](const Vector3& local) { return battle->WorldToScreenPoint(position + local); };
    auto count = [&](int colour, const Vector3& local) {
        const Vector3 p = look(local);
        return Find(colour, p.x, p.y, 2).count;
    };
    Draw(battle);
    Draw(battle);
    EXPECT_EQ(count(1, parts[0].at), 0) << "a hidden box draws nothing";

    bomb->Appear(position);
    native->Update(0.1f);
    Draw(battle);
    EXPECT_FALSE(bomb->get_IsDead());
    EXPECT_GT(count(1, parts[0].at), 0) << "the intact box where it appears";
    EXPECT_EQ(count(0, parts[1].at), 0) << "no broken mesh";
    EXPECT_EQ(count(2, parts[2].at), 0) << "no bomb before the break";

    bomb->Break(nullptr);
    for (int i = 0; i < 3; ++i) native->Update(0.1f);
    Draw(battle);
    EXPECT_TRUE(bomb->get_IsDead());
    EXPECT_FALSE(made[0]->get_activeSelf());
    EXPECT_TRUE(made[1]->get_activeSelf());
    EXPECT_EQ(count(1, parts[0].at), 0) << "the intact box is gone";
    const Vector3 rubble = look(parts[1].at);
    const Blob broken = Find(0, rubble.x, rubble.y, 3);
    EXPECT_GT(broken.count, 0) << "the broken mesh in its place";
    EXPECT_NEAR(broken.x, rubble.x, 1.5);
    EXPECT_GT(count(2, parts[2].at), 0) << "the bomb above the broken box";

    // Shown again, the box is whole once more.
    bomb->Hide();
    bomb->Appear(position);
    native->Update(0.1f);
    Draw(battle);
    EXPECT_GT(count(1, parts[0].at), 0);
    EXPECT_EQ(count(0, parts[1].at), 0);
    DestroyObjectImmediate(controller, false);
    for (Morva::AnimationClip* clip : clips) DestroyObjectImmediate(clip, false);
}

// A bundle's loading for one test: the loading queue and, when the world has none, a persistent manager over a
// folder of its own; at the end the objects made from the bundle go first, then the bundle with its assets.
struct BundleLoading {
    BundleLoading() {
        InstallLoadingSeams();
        if (GetPersistentManager() != nullptr) return;
        folder =
            (std::filesystem::temp_directory_path() / ("teambattle-bundle-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        SetBaseFolder(folder);
        CreatePathNamePersistentManager(2);
        std::vector<int32_t> live;
        FindInstanceIDsOfClass(Morva::Object::kClassID, &live, true);
        if (!live.empty() && live.back() > 0) GetPersistentManager()->ReserveInstanceIDsBelow(live.back() + 2);
    }
    ~BundleLoading() {
        for (GameObject* go : made)
            if (go != nullptr && managed::IsAlive(go)) MorvaEngine::Object::DestroyImmediate(go);
        if (bundle != nullptr) bundle->Unload(true);
        DestroyPreloadManager();
        if (folder.empty()) return;
        DestroyPersistentManager();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    MorvaEngine::AssetBundle* bundle = nullptr;
    GameObject* made[2] = {};
    std::string folder;
};

// The sample's character bundle as the client gets it: the generator's game sample, "sample_chara" deciphered with
// the deployment's asset key; empty (with a failure) when a step fails.
std::vector<uint8_t> SampleCharacterBundle() {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("teambattle-fighters-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string command = std::string(MORVA_SAMPLE_DATA_TOOL) + " --game --bundle '" +
                                (root / "bundle").string() + "' --server '" + (root / "server").string() +
                                "' --seed test >/dev/null";
    std::vector<uint8_t> plain;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command;
    } else {
        auto read = [](const fs::path& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        ios::DeploymentSettings settings;
        const std::string enciphered = read(root / "server/asset_bundle/ios/1/sample_chara.byte");
        if (!ios::ParseDeploymentSettings(read(root / "bundle/Data/deployment.json"), settings) || enciphered.empty() ||
            !SampleData::DecipherBlocks256(std::vector<uint8_t>(enciphered.begin(), enciphered.end()),
                                           settings.GetString("assetBundleKey"), plain))
            ADD_FAILURE() << "no deciphered sample_chara bundle under " << root;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return plain;
}

// Six fighters of the sample's model, three a side, each made from the bundle's prefab under its team's object and
// stood on its start point with its ring, seen by the intro camera. The body (its skinned renderer drawn green here,
// as the sample's toon shader is the device's built-in) stands above each ring: the bones of the prefab's body are
// its own (when the bundle writer pointed them at another prefab's body, all six drew there, at the origin, and none
// at its ring). Each ring, spun as the battle spins it, is its side's colour around the feet.
TEST_F(TeamBattleRingPixelTest, TheSampleFightersBodiesStandOnTheirRings) {
    const std::vector<uint8_t> plain = SampleCharacterBundle();
    ASSERT_FALSE(plain.empty());
    auto* bytes = managed::Array<uint8_t>::New(int32_t(plain.size()));
    std::copy(plain.begin(), plain.end(), static_cast<uint8_t*>(bytes->Data()));
    // The player's loading queue and a persistent manager, which read the bundle, for this test only.
    BundleLoading loading;
    MorvaEngine::AssetBundleCreateRequest* request = MorvaEngine::AssetBundle::CreateFromMemory(bytes);
    ASSERT_NE(request, nullptr);
    PreloadQueueInstance().WaitForAllOperations();
    MorvaEngine::AssetBundle* bundle = request->get_assetBundle();
    ASSERT_NE(bundle, nullptr);
    loading.bundle = bundle;
    auto* prefab = managed::Cast<GameObject*>(
        bundle->Load(MORVA_LITERAL("default/prefabs/chara/ch10001_base_00_mdl"), managed::TypeOf<GameObject>()));
    ASSERT_NE(prefab, nullptr);
    // The bundle's other prefab of the same description (the EX form's model) is loaded too.
    ASSERT_NE(bundle->Load(MORVA_LITERAL("default/prefabs/chara/ch10001ex_base_00_mdl"), managed::TypeOf<GameObject>()),
              nullptr);

    ringShader = shaders.Add(kRingShader);
    UseScreen(64, 48);
    GameObject* world = scene.Make("Field");
    MorvaEngine::Camera* battle = BattleCamera(world, 1 << kFieldLayer);
    auto* bodyMaterial = managed::New<MorvaEngine::Material>(ringShader);
    scene.TrackObject(bodyMaterial);
    bodyMaterial->SetColor(MORVA_LITERAL("_Color"), Color{0, 1, 0, 1});

    using Positions = chara::TargetAndPositionInitializer;
    Positions::PositionList* mine = Positions::CalclatePositions(3, core::Constants::get_MyTeamStartPositionCenter(),
                                                                 3.14159265f * 1.5f, -2.0f * 3.14159265f / 3.0f);
    Positions::PositionList* theirs = Positions::CalclatePositions(
        3, core::Constants::get_OpponentTeamStartPositionCenter(), 3.14159265f * 0.5f, 2.0f * 3.14159265f / 3.0f);
    struct Fighter {
        Vector3 at;
        bool mine;
        chara::CharacterCircle* ring;
    };
    Fighter fighters[6] = {};
    size_t count = 0;
    GameObject* teams[2] = {scene.Child(world, "MyTeam"), scene.Child(world, "OpTeam")};
    loading.made[0] = teams[0];
    loading.made[1] = teams[1];
    for (int side = 0; side < 2; ++side) {
        for (const Vector3& at : *(side == 0 ? mine : theirs)) {
            auto* body = managed::Cast<GameObject*>(MorvaEngine::Object::Instantiate(prefab));
            ASSERT_NE(body, nullptr);
            body->get_transform()->set_parent(teams[side]->get_transform());
            body->get_transform()->set_position(at);
            for (MorvaEngine::Transform* t : *body->GetComponentsInChildren<MorvaEngine::Transform>(true))
                t->get_gameObject()->set_layer(kFieldLayer);
            auto* skin = body->GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>();
            ASSERT_NE(skin, nullptr);
            skin->set_material(bodyMaterial);
            ASSERT_LT(count, 6u);
            fighters[count++] = Fighter{at, side == 0, Ring(body, at, side == 0)};
        }
    }
    ASSERT_EQ(count, 6u);
    // A few frames of the rings' spin, as the battle runs them.
    for (int frame = 0; frame < 3; ++frame) {
        for (const Fighter& f : fighters) f.ring->Update();
        Draw(battle);
    }

    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("fighter " + std::to_string(i));
        // The body's middle, 0.75 above the feet.
        const Vector3 chest = battle->WorldToScreenPoint(fighters[i].at + Vector3{0, 0.75f, 0});
        const Blob body = Find(1, chest.x, chest.y, 2);
        ASSERT_GT(body.count, 0) << "no body at (" << chest.x << ", " << chest.y << ")";
        EXPECT_NEAR(body.x, chest.x, 1.0);
        EXPECT_NEAR(body.y, chest.y, 1.5);
        // Its side's ring around its feet, not the other side's.
        const Vector3 feet = battle->WorldToScreenPoint(fighters[i].at);
        EXPECT_GT(Find(fighters[i].mine ? 2 : 0, feet.x, feet.y, 2).count, 0);
        EXPECT_EQ(Find(fighters[i].mine ? 0 : 2, feet.x, feet.y, 2).count, 0);
    }
    // Nothing of a body where the prefab itself stands.
    const Vector3 origin = battle->WorldToScreenPoint(Vector3{0, 0.75f, 0});
    EXPECT_EQ(Find(1, origin.x, origin.y, 3).count, 0);
}

// A sample fighter is a figure, not a box: Sora's model from the bundle, facing a camera in front of it, drawn as a
// green silhouette: its feet on the ground and its crown 1.2 above them, two legs apart at the knees, a head narrower
// than the shoulders with their arms. Its skinned parts stand where its bones put them (a
// part bound to the wrong bone, or a bind pose off, leaves a leg floating or the head among the arms).
TEST_F(TeamBattleRingPixelTest, TheSampleFighterIsAFigureOnItsFeetNotABox) {
    const std::vector<uint8_t> plain = SampleCharacterBundle();
    ASSERT_FALSE(plain.empty());
    auto* bytes = managed::Array<uint8_t>::New(int32_t(plain.size()));
    std::copy(plain.begin(), plain.end(), static_cast<uint8_t*>(bytes->Data()));
    BundleLoading loading;
    MorvaEngine::AssetBundleCreateRequest* request = MorvaEngine::AssetBundle::CreateFromMemory(bytes);
    ASSERT_NE(request, nullptr);
    PreloadQueueInstance().WaitForAllOperations();
    MorvaEngine::AssetBundle* bundle = request->get_assetBundle();
    ASSERT_NE(bundle, nullptr);
    loading.bundle = bundle;
    auto* prefab = managed::Cast<GameObject*>(
        bundle->Load(MORVA_LITERAL("default/prefabs/chara/ch1001_base_00_mdl"), managed::TypeOf<GameObject>()));
    ASSERT_NE(prefab, nullptr);

    ringShader = shaders.Add(kRingShader);
    UseScreen(64, 64);
    GameObject* world = scene.Make("Field");
    GameObject* cameraObject = scene.Child(world, "Main Camera");
    auto* view = cameraObject->AddComponent<MorvaEngine::Camera>();
    view->set_nearClipPlane(0.3f);
    view->set_farClipPlane(100);
    view->set_cullingMask(1 << kFieldLayer);
    view->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
    view->set_backgroundColor(Color{0, 0, 0, 1});
    auto* material = managed::New<MorvaEngine::Material>(ringShader);
    scene.TrackObject(material);
    material->SetColor(MORVA_LITERAL("_Color"), Color{0, 1, 0, 1});
    auto* body = managed::Cast<GameObject*>(MorvaEngine::Object::Instantiate(prefab));
    ASSERT_NE(body, nullptr);
    loading.made[0] = body;
    body->get_transform()->set_rotation(MorvaEngine::Quaternion::Euler(0, 180, 0));  // facing the camera
    for (MorvaEngine::Transform* t : *body->GetComponentsInChildren<MorvaEngine::Transform>(true))
        t->get_gameObject()->set_layer(kFieldLayer);
    auto* skin = body->GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    skin->set_material(material);

    // The camera 3.2 in front, level with `at`, `fov` degrees of view; the picture it takes.
    std::vector<uint8_t> pixels;
    auto look = [&](float at, float fov) {
        cameraObject->get_transform()->set_position(Vector3{0, at, -3.2f});
        view->set_fieldOfView(fov);
        Draw(view);
        Draw(view);
        pixels = ReadPixelsRGBA(0, 0, width, height);
    };
    auto green = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return p[1] > 128 && p[0] < 100;
    };
    // The runs of green along the row at that height above the feet: (first x, width) each.
    auto runs = [&](float heightAbove) {
        const int y = int(std::lround(view->WorldToScreenPoint(Vector3{0, heightAbove, 0}).y));
        std::vector<std::pair<int, int>> found;
        for (int x = 0; x < width; ++x) {
            if (!green(x, y)) continue;
            int end = x;
            while (green(end + 1, y)) ++end;
            found.emplace_back(x, end - x + 1);
            x = end;
        }
        return found;
    };
    auto perMetre = [&] {
        return float(view->WorldToScreenPoint(Vector3{0, 1, 0}).y - view->WorldToScreenPoint(Vector3{0, 0, 0}).y);
    };

    look(0.9f, 36);
    int lowest = height, highest = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (green(x, y)) {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
    ASSERT_GE(highest, 0) << "nothing drawn";
    EXPECT_NEAR(lowest, view->WorldToScreenPoint(Vector3{0, 0, 0}).y, 1.5) << "its feet on the ground";
    EXPECT_NEAR(highest, view->WorldToScreenPoint(Vector3{0, 1.2f, 0}).y, 2.0) << "its crown at its height";

    look(0.4f, 14);
    const auto knees = runs(0.28f);
    ASSERT_EQ(knees.size(), 2u) << "two legs at the knees";
    for (const auto& leg : knees) EXPECT_LT(float(leg.second), 0.16f * perMetre());

    look(1.0f, 18);
    const auto head = runs(1.05f), chest = runs(0.78f);
    ASSERT_EQ(head.size(), 1u);
    ASSERT_FALSE(chest.empty());
    const int chestWidth = chest.back().first + chest.back().second - chest.front().first;
    EXPECT_LT(float(head[0].second), 0.85f * float(chestWidth)) << "a head as wide as the shoulders";
    EXPECT_GT(float(head[0].second), 0.22f * perMetre());
}

}  // namespace
}  // namespace teambattleringpixeltest

namespace teambattlehudpixeltest {
namespace {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using namespace Vantor::Games::TeamBattleCore::UI;

[[maybe_unused]] const bool g_worldAdded = testsupport::AddGamePixelWorld();

// The slots' centres on a panel, the bombs' row and their x offsets.
constexpr float kSlotY[3] = {22, 4, -14};
constexpr float kBombY = -28;
constexpr float kBombX[3] = {-6, 0, 6};
constexpr float kPanelX = 16;

class TeamBattleHudPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // Left half white, right half clear: the lit sprites and the gauge on the left, the empty bomb on the right.
        std::vector<Color> texels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texels.push_back(x < 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0});
        auto* atlasMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        atlasMaterial->set_mainTexture(Texture(4, 4, texels));
        scene.TrackObject(atlasMaterial);
        atlas = scene.Child(root, "Atlas")->AddComponent<UIAtlas>();
        for (const char* name : {"white", "skill_on1", "skill_on2", "skill_on3", SoulBombsUI::EmptySpriteName}) {
            auto* data = managed::New<UISpriteData>();
            data->name = System::String::New(name);
            if (std::string(name) == SoulBombsUI::EmptySpriteName)
                data->SetRect(2, 0, 2, 4);
            else
                data->SetRect(0, 0, 2, 4);
            atlas->get_spriteList()->Add(data);
        }
        atlas->set_spriteMaterial(atlasMaterial);
    }
    UISprite* Sprite(GameObject* parent, const char* name, float x, float y, int w, int h, Color c) {
        GameObject* go = scene.Child(parent, name);
        go->get_transform()->set_localPosition(Vector3{x, y, 0});
        auto* s = go->AddComponent<UISprite>();
        s->set_atlas(atlas);
        s->set_spriteName(System::String::New("white"));
        s->SetDimensions(w, h);
        s->set_color(c);
        s->set_depth(3);
        return s;
    }
    // A slot as the level holds it: the thumbnail (a white face 12 across) in its holder, the frame, the HP gauge
    // (a red bar 12 x 2 below the face) and the sparkle.
    CharacterUI* Slot(GameObject* panel, int index) {
        GameObject* slot = scene.Child(panel, ("Slot" + std::to_string(index)).c_str());
        slot->get_transform()->set_localPosition(Vector3{0, kSlotY[index], 0});
        auto* character = slot->AddComponent<CharacterUI>();
        GameObject* go = scene.Child(slot, "Thumbnail");
        auto* thumb = go->AddComponent<CharacterThumbnailUI>();
        thumb->widget = go->AddComponent<UIWidget>();
        GameObject* holderObject = scene.Child(go, "Holder");
        thumb->thumbnailHolder = holderObject->AddComponent<Vantor::Common::CharacterThumbnailHolder>();
        GameObject* viewObject = scene.Child(holderObject, "CharacterThumbnail");
        auto* view = viewObject->AddComponent<Vantor::Common::CharacterThumbnailView>();
        auto* face = scene.Child(viewObject, "Thumb")->AddComponent<UITexture>();
        face->set_material(material);
        face->SetDimensions(12, 12);
        face->set_depth(2);
        view->thumb = face;
        thumb->thumbnailHolder->set_Thumbnail(view);
        thumb->battleFrame = Sprite(go, "Frame", 0, 0, 1, 1, Color{0, 0, 0, 1});
        GameObject* gauge = scene.Child(go, "Gauge");
        gauge->get_transform()->set_localPosition(Vector3{0, -8, 0});
        thumb->hpGauge = gauge->AddComponent<UIProgressBar>();
        UISprite* fill = Sprite(gauge, "Fill", 0, 0, 12, 2, Color{1, 0, 0, 1});
        fill->set_type(UIBasicSpriteType::Filled);
        fill->set_fillDirection(UIBasicSpriteFillDirection::Horizontal);
        thumb->hpGauge->set_foregroundWidget(fill);
        thumb->hpGauge->set_fillDirection(UIProgressBarFillDirection::LeftToRight);
        GameObject* effect = scene.Child(go, "Sparkle");
        thumb->thumbnailEffect = effect->AddComponent<CharacterThumbnailEffectUI>();
        thumb->thumbnailEffect->effectGameObject = scene.Child(effect, "Effect");
        character->thumbnail = thumb;
        return character;
    }
    TeamUI* Panel(float x, bool mine) {
        GameObject* go = scene.Child(root, mine ? "MyTeam" : "OpponentTeam");
        go->get_transform()->set_localPosition(Vector3{x, 0, 0});
        auto* panel = go->AddComponent<TeamUI>();
        panel->widget = go->AddComponent<UIWidget>();
        for (int i = 0; i < 3; ++i) panel->characters->Add(Slot(go, i));
        GameObject* bombs = scene.Child(go, "SoulBombs");
        bombs->get_transform()->set_localPosition(Vector3{0, kBombY, 0});
        auto* gauge = bombs->AddComponent<SoulBombsUI>();
        gauge->widget = bombs->AddComponent<UIWidget>();
        for (int i = 0; i < 3; ++i)
            gauge->sprites->Add(
                Sprite(bombs, ("Bomb" + std::to_string(i)).c_str(), kBombX[i], 0, 4, 4, Color{0, 1, 0, 1}));
        panel->soulBombs = gauge;
        return panel;
    }
    TeamSetupInfo* Side(bool mine, int count) {
        auto* info = managed::New<TeamSetupInfo>();
        info->IsMine = mine;
        for (int i = 0; i < count; ++i) {
            auto* character = managed::New<CharacterSetupInfo>();
            character->IsMine = mine;
            info->Characters->Add(character);
        }
        return info;
    }
    std::vector<int> Pixel(float x, float y) { return At(32 + int(x), 32 + int(y)); }
    // Red pixels of the gauge row under a slot.
    int GaugeRed(float panelX, int slot) {
        const std::vector<uint8_t> row = ReadPixelsRGBA(0, 32 + int(kSlotY[slot]) - 8, 64, 1);
        int red = 0;
        for (int x = int(panelX) + 32 - 8; x < int(panelX) + 32 + 8; ++x) {
            const uint8_t* p = &row[size_t(x) * 4];
            red += p[0] > 200 && p[1] < 40 && p[2] < 40 ? 1 : 0;
        }
        return red;
    }
    bool Lit(float panelX, int bomb) {
        const std::vector<int> p = Pixel(panelX + kBombX[bomb], kBombY);
        return p[1] > 200 && p[0] < 40;
    }

    UIAtlas* atlas = nullptr;
};

TEST_F(TeamBattleHudPixelTest, APanelOfTwoWithAHalfGaugeAGreyDeadFaceAndTwoBombsBesideTheOpponentsThree) {
    TeamUI* mine = Panel(-kPanelX, true);
    TeamUI* theirs = Panel(kPanelX, false);
    mine->Setup(Side(true, 2));
    theirs->Setup(Side(false, 3));
    // The battle start: frames and gauges fade in and fill, then the bombs and marks.
    mine->StartAppearFrameAnimation(nullptr, 0.05f, 0.05f);
    theirs->StartAppearFrameAnimation(nullptr, 0.05f, 0.05f);
    mine->StartAppearOtherUiAnimation(0.05f);
    theirs->StartAppearOtherUiAnimation(0.05f);
    for (int i = 0; i < 12; ++i) Draw();

    CharacterThumbnailUI* first = mine->get_Characters()->get_Item(0)->get_Thumbnail();
    CharacterThumbnailUI* second = mine->get_Characters()->get_Item(1)->get_Thumbnail();
    first->UpdateHp(50, 100);
    second->OnDeadCharacter(nullptr);
    mine->get_SoulBombs()->UpdateSoulBombCount(2, 3);
    for (int i = 0; i < 12; ++i) Draw();

    EXPECT_FALSE(mine->get_Characters()->get_Item(2)->get_gameObject()->get_activeSelf());
    struct Face {
        const char* what;
        float x, y;
        int level;
    };
    const Face faces[] = {
        {"my first, alive", -kPanelX, kSlotY[0], 255}, {"my second, dead", -kPanelX, kSlotY[1], 77},
        {"my hidden third", -kPanelX, kSlotY[2], 0},   {"their first", kPanelX, kSlotY[0], 255},
        {"their second", kPanelX, kSlotY[1], 255},     {"their third", kPanelX, kSlotY[2], 255},
    };
    for (const Face& f : faces) {
        const std::vector<int> p = Pixel(f.x, f.y);
        EXPECT_NEAR(p[0], f.level, 4) << f.what;
        EXPECT_EQ(p[0], p[1]) << f.what;
        EXPECT_EQ(p[1], p[2]) << f.what;
    }
    // Gauges: half under my first, full under my second (its death leaves its HP bar to the HP updates) and
    // under each of theirs, none under my hidden slot.
    EXPECT_NEAR(GaugeRed(-kPanelX, 0), 6, 1);
    EXPECT_EQ(GaugeRed(-kPanelX, 1), 12);
    EXPECT_EQ(GaugeRed(-kPanelX, 2), 0);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(GaugeRed(kPanelX, slot), 12) << slot;
    // Bombs: two of my three lit, none of theirs.
    EXPECT_TRUE(Lit(-kPanelX, 0));
    EXPECT_TRUE(Lit(-kPanelX, 1));
    EXPECT_FALSE(Lit(-kPanelX, 2));
    for (int bomb = 0; bomb < 3; ++bomb) EXPECT_FALSE(Lit(kPanelX, bomb)) << bomb;
}

}  // namespace
}  // namespace teambattlehudpixeltest
