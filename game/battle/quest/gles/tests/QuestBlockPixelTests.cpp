// A quest block seen through the battle's follow camera on Mesa's ES 3 device: the controlled character placed
// by the players' manager at the block's start point (pushed back from it by the start offset), an inline group
// of five laid out by the formations at its spawn point, and the follow camera at the map camera's angle,
// distance and field of view (40, 13, 40) looking at the character. Each body is a flat plate, blue for the
// party and red for the group; each plate's pixels centre where its point projects, and the character stands at
// the middle of the view. And a figure in the sample's toon shader under the block's one light: white by the day
// light, in the night light's dim blue by night, shaded on its side turned from the light and left to the ambient
// alone when the light is off (as during an EX skill).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "game/battle/common/RendererWarmUp.h"
#include "game/battle/common/WarmUpCameraHold.h"
#include "game/battle/managers/EffectPreloadWarmUp.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/User.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GlesTestSupport.h"
#include "tools/sample-data/game/CharacterToonShader.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace questblockpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

constexpr int kFieldLayer = 22;
const char* const kPlateShader =
    "Shader \"Test/QuestPlate\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }"
    " SubShader { Pass { Cull Off Lighting Off Color [_Color] } } }\n";

using Blob = testsupport::ColourBlob;

class QuestBlockPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void UseScreen(int w, int h) {
        width = w;
        height = h;
        ios::GetScreenManager().UpdateSurfaceSize(w, h, 1);
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(w), float(h)));
        camera->set_clearFlags(MorvaEngine::CameraClearFlags::Depth);
    }
    // The block's battle camera: 6 up and 6 back, looking down at 45 degrees over the field's layer, on black.
    MorvaEngine::Camera* BattleCamera(GameObject* world) {
        GameObject* cameraObject = scene.Child(world, "Main Camera");
        cameraObject->get_transform()->set_position(Vector3{0, 6, -6});
        cameraObject->get_transform()->set_rotation(MorvaEngine::Quaternion::Euler(45, 0, 0));
        auto* battle = cameraObject->AddComponent<MorvaEngine::Camera>();
        battle->set_nearClipPlane(0.3f);
        battle->set_farClipPlane(40);
        battle->set_cullingMask(1 << kFieldLayer);
        battle->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
        battle->set_backgroundColor(Color{0, 0, 0, 1});
        return battle;
    }
    // A body's flat plate, 0.8 across, lying on the ground under the object.
    void Plate(GameObject* body, bool party) {
        GameObject* go = scene.Child(body, "Plate");
        go->set_layer(kFieldLayer);
        auto* mesh = managed::New<MorvaEngine::Mesh>();
        scene.TrackObject(mesh);
        auto* vertices = managed::Array<Vector3>::New(4);
        (*vertices)[0] = Vector3{-0.4f, 0, -0.4f};
        (*vertices)[1] = Vector3{0.4f, 0, -0.4f};
        (*vertices)[2] = Vector3{-0.4f, 0, 0.4f};
        (*vertices)[3] = Vector3{0.4f, 0, 0.4f};
        auto* triangles = managed::Array<int32_t>::New(6);
        const int32_t order[6] = {0, 2, 1, 1, 2, 3};
        for (int32_t i = 0; i < 6; ++i) (*triangles)[i] = order[i];
        mesh->set_vertices(vertices);
        mesh->set_triangles(triangles);
        mesh->RecalculateBounds();
        go->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
        auto* material = managed::New<MorvaEngine::Material>(plateShader);
        scene.TrackObject(material);
        material->set_color(party ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1});
        go->AddComponent<MorvaEngine::MeshRenderer>()->set_material(material);
        go->get_transform()->set_localPosition(Vector3{0, 0.01f, 0});
    }
    // A 32x32 screen whose field holds a plate in the battle camera's view and one far outside it, drawn once: the
    // battle camera.
    MorvaEngine::Camera* TwoPlateField() {
        plateShader = shaders.Add(kPlateShader);
        UseScreen(32, 32);
        GameObject* world = scene.Make("Block");
        MorvaEngine::Camera* battle = BattleCamera(world);
        for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{500, 0, 500}}) {
            GameObject* body = scene.Child(world, "Plate");
            body->get_transform()->set_position(at);
            Plate(body, true);
        }
        Draw(battle);
        return battle;
    }
    // Bodies under the block, each a plate on its layer (the party's colour on the field's), shown or hidden.
    struct Body {
        const char* name;
        Vector3 at;
        int layer;
        bool active;
    };
    void Bodies(GameObject* world, std::initializer_list<Body> bodies) {
        for (const Body& b : bodies) {
            GameObject* body = scene.Child(world, b.name);
            body->get_transform()->set_position(b.at);
            Plate(body, b.layer == kFieldLayer);
            body->get_transform()->GetChild(0)->get_gameObject()->set_layer(b.layer);
            body->SetActive(b.active);
        }
    }
    // Pixels of one colour inside a window around a point (blue: 2, red: 0).
    Blob Find(int colour, double cx, double cy, int radius) {
        return testsupport::FindColourBlob(ReadPixelsRGBA(0, 0, width, height), width, height, colour, cx, cy, radius);
    }
    // A frame in which the battle's camera draws, then `then` runs inside it (a warm-up right after the battle drew).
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

    MorvaEngine::Shader* plateShader = nullptr;
    int width = 96, height = 64;
};

TEST_F(QuestBlockPixelTest, TheFollowCameraShowsThePartyAtTheStartAndAnInlineGroupOfFive) {
    plateShader = shaders.Add(kPlateShader);
    UseScreen(96, 64);
    Vantor::Games::QuestBattle::Map::MapSize::SetDefaultValues();
    GameObject* world = scene.Make("Block");

    // The controlled character, placed by the players' manager as a later block places it: at the start point
    // facing +z, pushed back by the top start offset.
    Vantor::Common::User::set_CanUseExCount(0);
    auto* players = scene.Child(world, "PlayablesManager")->AddComponent<Vantor::Managers::PlayablesManager>();
    GameObject* lead = scene.Child(world, "Chara");
    auto* playable = lead->AddComponent<Vantor::Games::QuestBattle::Characters::Playable>();
    playable->set_enabled(false);
    Plate(lead, true);
    players->playable = playable;
    const Vector3 start{0, 0, -10};
    players->InstantiatePlayables(nullptr, start, 0);
    const float pushed = Vantor::Common::GameConstant::CharacterStartOffsetTop *
                         Vantor::Common::GameConstant::get_MapStartEndPointsRatioVertical();
    const Vector3 at = lead->get_transform()->get_position();
    EXPECT_NEAR(at.z, start.z - pushed, 1e-4f);

    GameObject* cameraObject = scene.Child(world, "Main Camera");
    auto* battle = cameraObject->AddComponent<MorvaEngine::Camera>();
    battle->set_nearClipPlane(0.3f);
    battle->set_farClipPlane(100);
    battle->set_cullingMask(1 << kFieldLayer);
    battle->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
    battle->set_backgroundColor(Color{0, 0, 0, 1});
    auto* follow = cameraObject->AddComponent<Vantor::Games::QuestBattle::Cameras::FollowPlayable>();
    follow->SetAngleAndLength(40, 13, 40);
    players->FocusCameraOnPlayable(true);
    // The camera eases toward the character: a few seconds of frames settle it.
    for (int i = 0; i < 240; ++i) frames.Frame();
    // An inline group of five at spacing 2 around its spawn point 5 ahead of the party as the camera sees it.
    Vector3 ahead = cameraObject->get_transform()->get_forward();
    ahead.y = 0;
    const Vector3 spawn = at + ahead.get_normalized() * 5.0f;
    std::vector<Vector3> group;
    for (const Vector3& offset : *Vantor::Games::QuestBattle::Map::FormationsPositions::GetInlineFormation(5, 2.0f)) {
        group.push_back(spawn + offset);
        GameObject* body = scene.Child(world, "Enemy");
        body->get_transform()->set_position(spawn + offset);
        Plate(body, false);
    }
    ASSERT_EQ(group.size(), 5u);

    Draw(battle);
    EXPECT_NEAR(battle->get_fieldOfView(), 40.0f, 1e-3f);

    const Vector3 centre = battle->WorldToScreenPoint(at);
    EXPECT_NEAR(centre.x, width / 2.0, 2.0);
    const Blob party = Find(2, centre.x, centre.y, 6);
    ASSERT_GT(party.count, 0) << "no character at (" << centre.x << ", " << centre.y << ")";
    EXPECT_NEAR(party.x, centre.x, 1.0);
    EXPECT_NEAR(party.y, centre.y, 1.0);
    for (size_t i = 0; i < group.size(); ++i) {
        SCOPED_TRACE("enemy " + std::to_string(i));
        const Vector3 point = battle->WorldToScreenPoint(group[i]);
        const Blob found = Find(0, point.x, point.y, 2);
        ASSERT_GT(found.count, 0) << "nothing at (" << point.x << ", " << point.y << ")";
        EXPECT_NEAR(found.x, point.x, 1.0);
        EXPECT_NEAR(found.y, point.y, 1.0);
        EXPECT_EQ(Find(2, point.x, point.y, 1).count, 0);
    }
    // The group lies ahead of the character: higher on the screen.
    EXPECT_GT(battle->WorldToScreenPoint(spawn).y, centre.y + 4);
}

// A white plate 2 x 2 facing the camera in the sample's toon shader, its normal towards the camera or away from it,
// under a directional light shining the camera's way; its centre pixel for each light. The old shader drew the
// texture unlit: a white figure on a night field.
TEST_F(QuestBlockPixelTest, AFigureInTheToonShaderTakesTheBlocksDayOrNightLight) {
    UseScreen(32, 32);
    MorvaEngine::Shader* toon =
        shaders.Add(SampleData::CharacterToonShaderText("VANTOR/Characters/Character One Light One Material"));
    ASSERT_NE(toon, nullptr);
    GameObject* world = scene.Make("Block");
    GameObject* cameraObject = scene.Child(world, "Main Camera");
    cameraObject->get_transform()->set_position(Vector3{0, 0, -5});
    auto* battle = cameraObject->AddComponent<MorvaEngine::Camera>();
    battle->set_nearClipPlane(0.3f);
    battle->set_farClipPlane(50);
    battle->set_cullingMask(1 << kFieldLayer);
    battle->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
    battle->set_backgroundColor(Color{0, 0, 0, 1});

    GameObject* figure = scene.Child(world, "Figure");
    figure->set_layer(kFieldLayer);
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    scene.TrackObject(mesh);
    auto* vertices = managed::Array<Vector3>::New(4);
    (*vertices)[0] = Vector3{-1, -1, 0};
    (*vertices)[1] = Vector3{1, -1, 0};
    (*vertices)[2] = Vector3{-1, 1, 0};
    (*vertices)[3] = Vector3{1, 1, 0};
    auto* uv = managed::Array<MorvaEngine::Vector2>::New(4);
    for (int32_t i = 0; i < 4; ++i) (*uv)[i] = MorvaEngine::Vector2{float(i % 2), float(i / 2)};
    auto* triangles = managed::Array<int32_t>::New(6);
    const int32_t order[6] = {0, 2, 1, 1, 2, 3};
    for (int32_t i = 0; i < 6; ++i) (*triangles)[i] = order[i];
    mesh->set_vertices(vertices);
    mesh->set_uv(uv);
    mesh->set_triangles(triangles);
    mesh->RecalculateBounds();
    figure->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
    auto* skin = managed::New<MorvaEngine::Material>(toon);
    scene.TrackObject(skin);
    skin->set_mainTexture(white);
    figure->AddComponent<MorvaEngine::MeshRenderer>()->set_material(skin);
    auto facing = [&](float z) {
        auto* normals = managed::Array<Vector3>::New(4);
        for (int32_t i = 0; i < 4; ++i) (*normals)[i] = Vector3{0, 0, z};
        mesh->set_normals(normals);
    };

    // The sample maps' lights: the day's warm white at full strength, the night's blue at 0.7.
    GameObject* sun = scene.Child(world, "MAP_001_RealtimeLight");
    sun->get_transform()->set_eulerAngles(Vector3{0, 0, 0});  // shining along +z, onto the plate's front
    auto* light = sun->AddComponent<MorvaEngine::Light>();
    auto* native = static_cast<Morva::Light*>(ScriptingWrapperToObject(light, Morva::Light::kClassID));
    ASSERT_NE(native, nullptr);
    native->SetType(kLightDirectional);
    // The scene's ambient, which the shade adds (none in a world without render settings).
    const RenderSettings* settings = GetRenderSettingsPtr();
    const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0, 0, 0, 0);
    struct Case {
        const char* name;
        Color colour;
        float intensity;
        bool on;
        float normalZ;  // -1 towards the camera and the light, +1 away
        float band;     // the share of the light the plate takes: all of it lit, three quarters in the shade
    };
    const Color day{1, 0.95f, 0.85f, 1}, night{0.55f, 0.6f, 1, 1};
    const Case cases[] = {
        {"day", day, 1.0f, true, -1, 1.0f},
        {"night", night, 0.7f, true, -1, 1.0f},
        {"night, turned away", night, 0.7f, true, 1, 0.75f},
        {"light off", night, 0.7f, false, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        light->set_color(c.colour);
        native->SetIntensity(c.intensity);
        light->set_enabled(c.on);
        facing(c.normalZ);
        Draw(battle);
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(width / 2, height / 2, 1, 1);
        ASSERT_EQ(pixels.size(), 4u);
        const float colour[3] = {c.colour.r, c.colour.g, c.colour.b};
        for (int ch = 0; ch < 3; ++ch) {
            const float expected = 255.0f * std::min(1.0f, colour[ch] * c.intensity * c.band + (&ambient.r)[ch]);
            EXPECT_NEAR(pixels[size_t(ch)], expected, 4.0) << "channel " << ch;
        }
        // Night reads as night: dim, and blue above red.
        if (c.on && c.colour.b == night.b) {
            EXPECT_LT(pixels[0], 200);
            EXPECT_GT(pixels[2], pixels[0] + 40);
        }
    }
}

// The field drawn off-screen before the loading screen goes: every renderer of the camera's layers and of the
// layers it hides for now is drawn, wherever it lies (one far outside the camera's view), one of another layer is
// not, and the camera, the current target and the screen's pixels are left as they were.
TEST_F(QuestBlockPixelTest, TheWarmUpDrawsTheFieldAndItsHiddenLayersOnceOffScreen) {
    constexpr int kHiddenLayer = 23, kOtherLayer = 24;
    plateShader = shaders.Add(kPlateShader);
    UseScreen(32, 32);
    GameObject* world = scene.Make("Block");
    MorvaEngine::Camera* battle = BattleCamera(world);
    const struct {
        const char* name;
        Vector3 at;
        int layer;
    } bodies[] = {{"InView", {0, 0, 0}, kFieldLayer},
                  {"FarAway", {500, 0, 500}, kFieldLayer},
                  {"Hidden", {1, 0, 0}, kHiddenLayer},
                  {"Other", {-1, 0, 0}, kOtherLayer}};
    for (const auto& b : bodies) {
        GameObject* body = scene.Child(world, b.name);
        body->get_transform()->set_position(b.at);
        Plate(body, b.layer == kFieldLayer);
        body->get_transform()->GetChild(0)->get_gameObject()->set_layer(b.layer);
    }

    Draw(battle);
    const std::vector<uint8_t> before = ReadPixelsRGBA(0, 0, width, height);
    ASSERT_GT(Find(2, width / 2.0, height / 2.0, 16).count, 0) << "the plate in view is not on the screen";
    // Warmed inside a frame right after the battle's camera has drawn it: the screen keeps what it shows.
    GfxDevice& device = GetGfxDevice();
    int32_t framed = -1, calls = -1, targets = -1;
    Draw(battle, [&] {
        device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
        device.GetFrameStats().renderTargetChanges = 0;
        framed = Vantor::Games::Common::WarmUpRenderers(battle, 1 << kHiddenLayer);
        calls = device.GetFrameStats().draw.calls;
        targets = device.GetFrameStats().renderTargetChanges;
    });
    EXPECT_EQ(framed, 3);
    // From the camera's place the two plates in view, from above all three.
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(targets, 4) << "into a target of its own and back to the screen's, twice";
    EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before) << "the warm-up drew on the screen";
    EXPECT_EQ(battle->get_cullingMask(), 1 << kFieldLayer);
    EXPECT_EQ(battle->get_targetTexture(), nullptr);
    EXPECT_FALSE(battle->get_orthographic());
    EXPECT_NEAR(battle->get_transform()->get_position().y, 6.0f, 1e-5f);
    // And the next frame is drawn as before.
    Draw(battle);
    EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before);

    // Nothing on the camera's layers: nothing drawn, no target made.
    device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
    battle->set_cullingMask(1 << 25);
    EXPECT_EQ(Vantor::Games::Common::WarmUpRenderers(battle, 0), 0);
    EXPECT_EQ(device.GetFrameStats().draw.calls, 0);
    EXPECT_EQ(Vantor::Games::Common::WarmUpRenderers(nullptr, 1 << kFieldLayer), 0);
}

// The field build's target taken earlier in the load: its surfaces are made then, the warm-up draws the same into it
// and makes no target of its own, and it goes back to the pool; one that no longer fits the camera (the screen turned
// meanwhile) or that the engine destroyed meanwhile gives way to a target of the camera's size, a stale one given back
// too, so the pool holds none of them out afterwards.
TEST_F(QuestBlockPixelTest, TheFieldsWarmUpDrawsIntoTheTargetTakenAheadAndGivesItBack) {
    MorvaEngine::Camera* battle = TwoPlateField();
    const std::vector<uint8_t> before = ReadPixelsRGBA(0, 0, width, height);
    RenderBufferManager& pool = GetRenderBufferManager();
    GfxDevice& device = GetGfxDevice();
    auto nativeOf = [](MorvaEngine::RenderTexture* texture) {
        return static_cast<Morva::RenderTexture*>(ScriptingWrapperToObject(texture, Morva::RenderTexture::kClassID));
    };
    const struct {
        const char* name;
        int aheadWidth;      // the screen's width when the target is taken
        bool destroyed;      // the engine destroys it before the warm-up
        int targetsCreated;  // by the warm-up
    } cases[] = {{"fits", 32, false, 0}, {"the screen turned", 48, false, 1}, {"destroyed", 32, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t heldOut = pool.GetHandedOutCount();
        UseScreen(c.aheadWidth, 32);
        MorvaEngine::RenderTexture* ahead = Vantor::Games::Common::TakeWarmUpTarget(battle);
        ASSERT_NE(ahead, nullptr);
        EXPECT_EQ(ahead->get_width(), c.aheadWidth);
        ASSERT_NE(nativeOf(ahead), nullptr);
        EXPECT_TRUE(nativeOf(ahead)->IsCreated()) << "its surfaces are made when it is taken";
        EXPECT_EQ(pool.GetHandedOutCount(), heldOut + 1);
        UseScreen(32, 32);
        if (c.destroyed) MorvaEngine::Object::DestroyImmediate(ahead);
        // No free target left in the pool: a target the warm-up takes of its own is a new one.
        pool.ReleaseUnused(-1);
        ASSERT_EQ(pool.GetFreeCount(), 0);
        const int created = pool.GetCreatedCount();
        int32_t framed = -1, calls = -1;
        Draw(battle, [&] {
            device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
            framed = Vantor::Games::Common::WarmUpRenderers(battle, 0, ahead);
            calls = device.GetFrameStats().draw.calls;
        });
        EXPECT_EQ(framed, 2);
        EXPECT_EQ(calls, 3) << "the plate in view from the camera's place, both from above";
        EXPECT_EQ(pool.GetCreatedCount() - created, c.targetsCreated);
        // (The pool keeps the ID of a target destroyed while held out.)
        EXPECT_EQ(pool.GetHandedOutCount(), heldOut + (c.destroyed ? 1 : 0)) << "a target is still held out";
        EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before) << "the warm-up drew on the screen";
    }
    // Taken and then not drawn into (nothing on the camera's layers): given back all the same.
    const size_t heldOut = pool.GetHandedOutCount();
    MorvaEngine::RenderTexture* ahead = Vantor::Games::Common::TakeWarmUpTarget(battle);
    battle->set_cullingMask(1 << 25);
    EXPECT_EQ(Vantor::Games::Common::WarmUpRenderers(battle, 0, ahead), 0);
    EXPECT_EQ(pool.GetHandedOutCount(), heldOut);
    EXPECT_EQ(Vantor::Games::Common::TakeWarmUpTarget(nullptr), nullptr);
}

// The same warm-up with its draws handed to the driver's warm-up thread: the frame only describes them, the thread
// makes every one without a GL error, the mark says when they are made, and the screen keeps its pixels.
TEST_F(QuestBlockPixelTest, TheFieldsWarmUpOnTheDriversThreadIsMadeByItsMark) {
    MorvaEngine::Camera* battle = TwoPlateField();
    const std::vector<uint8_t> before = ReadPixelsRGBA(0, 0, width, height);
    GfxDevice& device = GetGfxDevice();
    const DriverWarmUpCounts counts = GetDriverWarmUpCounts();
    int64_t mark = -1;
    int32_t calls = -1;
    Draw(battle, [&] {
        device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
        Vantor::Games::Common::BackgroundWarmUps background;
        EXPECT_EQ(Vantor::Games::Common::WarmUpRenderers(battle, 0), 2);
        calls = device.GetFrameStats().draw.calls;
        mark = background.Mark();
    });
    ASSERT_GT(calls, 0);
    EXPECT_EQ(mark, counts.handedOver + calls) << "every draw of the warm-up is handed over";
    WaitForDriverWarmUpDraws();
    EXPECT_TRUE(Vantor::Games::Common::WarmUpDrawsMade(mark));
    EXPECT_FALSE(Vantor::Games::Common::WarmUpDrawsMade(mark + 1));
    EXPECT_TRUE(Vantor::Games::Common::WarmUpDrawsMade(0));
    EXPECT_EQ(GetDriverWarmUpCounts().failed, counts.failed);
    EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before) << "the warm-up drew on the screen";
}

// The battle camera held while the warm-up thread makes the field's draws: it draws nothing, while the battle shows
// the party's layer and hides the field's by a toggle that reads the mask (as a theater's end and start do), each
// read seeing the mask the battle set; a cull that no render follows gives the mask back by the next frame; once
// released the camera shows the layers as the battle left them, and the hold is gone.
TEST_F(QuestBlockPixelTest, AHeldBattleCameraDrawsNothingAndKeepsTheMaskTheBattleSetsMeanwhile) {
    using Vantor::Games::Common::WarmUpCameraHold;
    using Vantor::Utils::LayersUtils;
    constexpr int kPartyLayer = kFieldLayer + 1;
    plateShader = shaders.Add(kPlateShader);
    UseScreen(32, 32);
    GameObject* world = scene.Make("Block");
    MorvaEngine::Camera* battle = BattleCamera(world);
    GameObject* field = scene.Child(world, "Field");
    field->get_transform()->set_position(Vector3{-1.5f, 0, 0});
    Plate(field, false);
    GameObject* party = scene.Child(world, "Party");
    party->get_transform()->set_position(Vector3{1.5f, 0, 0});
    Plate(party, true);
    LayersUtils::SetLayerRecursively(party, kPartyLayer);
    const Vector3 red = battle->WorldToScreenPoint(Vector3{-1.5f, 0, 0});
    const Vector3 blue = battle->WorldToScreenPoint(Vector3{1.5f, 0, 0});
    auto seen = [&] {
        return std::string(Find(0, red.x, red.y, 3).count > 0 ? "field" : "") +
               (Find(2, blue.x, blue.y, 3).count > 0 ? "party" : "");
    };
    Draw(battle);
    EXPECT_EQ(seen(), "field");

    WarmUpCameraHold* hold = WarmUpCameraHold::Hold(battle);
    ASSERT_NE(hold, nullptr);
    Draw(battle);
    EXPECT_EQ(seen(), "");
    EXPECT_EQ(battle->get_cullingMask(), 1 << kFieldLayer);
    LayersUtils::LayerCullingShow(battle, 1 << kPartyLayer);
    LayersUtils::LayerCullingToggle(battle, 1 << kFieldLayer, false);
    EXPECT_EQ(battle->get_cullingMask(), 1 << kPartyLayer);
    Draw(battle);
    EXPECT_EQ(seen(), "");
    EXPECT_EQ(battle->get_cullingMask(), 1 << kPartyLayer);

    auto* under = static_cast<Morva::Camera*>(ScriptingWrapperToObject(battle, Morva::Camera::kClassID));
    ASSERT_NE(under, nullptr);
    CullResults culled;
    under->Cull(culled);
    frames.Frame();
    EXPECT_EQ(battle->get_cullingMask(), 1 << kPartyLayer) << "a cull without a render";

    WarmUpCameraHold::Release(hold);
    EXPECT_EQ(battle->get_cullingMask(), 1 << kPartyLayer);
    Draw(battle);
    EXPECT_EQ(seen(), "party");
    EXPECT_EQ(battle->GetComponent<WarmUpCameraHold>(), nullptr);
    WarmUpCameraHold::Release(nullptr);
    EXPECT_EQ(WarmUpCameraHold::Hold(nullptr), nullptr);
}

// What each camera will show later drawn off-screen now: a mesh outside the UI camera's view and a hidden one of
// the battle camera's layers are drawn once each, as one in view is; one of a layer no camera shows is not; the
// screen, the renderers and the cameras are left as they were, and a second call draws nothing again.
TEST_F(QuestBlockPixelTest, TheUnseenWarmUpDrawsEachCamerasHiddenAndOutOfViewMeshesOnceOffScreen) {
    constexpr int kOtherLayer = 24;
    plateShader = shaders.Add(kPlateShader);
    UseScreen(32, 32);
    GameObject* world = scene.Make("Block");
    MorvaEngine::Camera* battle = BattleCamera(world);
    Bodies(world, {{"InView", {0, 0, 0}, kFieldLayer, true},
                   {"Hidden", {1, 0, 0}, kFieldLayer, false},
                   {"PadOutOfView", {500, 0, 0}, 5, true},
                   {"Other", {-1, 0, 0}, kOtherLayer, true}});

    Draw(battle);
    const std::vector<uint8_t> before = ReadPixelsRGBA(0, 0, width, height);
    GfxDevice& device = GetGfxDevice();
    int32_t drawn = -1, calls = -1;
    Draw(battle, [&] {
        device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
        drawn = Vantor::Games::Common::WarmUpUnseenRenderers();
        calls = device.GetFrameStats().draw.calls;
    });
    EXPECT_EQ(drawn, 3) << "in view, hidden and out of view; not the one no camera shows";
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before) << "the warm-up drew on the screen";
    EXPECT_EQ(battle->get_cullingMask(), 1 << kFieldLayer);
    EXPECT_EQ(camera->get_cullingMask(), 1 << 5);
    EXPECT_EQ(battle->get_targetTexture(), nullptr);
    EXPECT_NEAR(world->get_transform()->Find(MORVA_LITERAL("PadOutOfView"))->get_position().x, 500.0f, 1e-5f);
    EXPECT_FALSE(world->get_transform()->Find(MORVA_LITERAL("Hidden"))->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Vantor::Games::Common::WarmUpUnseenRenderers(), 0) << "each material is drawn once";
    Draw(battle);
    EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before);
}

// The field's warm-up draws each shown mesh with its own mesh and materials, as an unseen stand-in would: the unseen
// warm-up after it (the battle's field build makes both) leaves out the materials drawn so, on a hidden mesh sharing
// one too, and still draws a hidden mesh of a material of its own and the pad out of the UI camera's view.
TEST_F(QuestBlockPixelTest, TheUnseenWarmUpLeavesOutTheMaterialsTheFieldsWarmUpDrewOnTheirMeshes) {
    plateShader = shaders.Add(kPlateShader);
    UseScreen(32, 32);
    GameObject* world = scene.Make("Block");
    MorvaEngine::Camera* battle = BattleCamera(world);
    Bodies(world, {{"InView", {0, 0, 0}, kFieldLayer, true},
                   {"HiddenTwin", {2, 0, 0}, kFieldLayer, false},
                   {"Hidden", {1, 0, 0}, kFieldLayer, false},
                   {"PadOutOfView", {500, 0, 0}, 5, true}});
    auto rendererOf = [&](const char* name) {
        return world->get_transform()
            ->Find(System::String::New(name))
            ->GetChild(0)
            ->get_gameObject()
            ->GetComponent<MorvaEngine::MeshRenderer>();
    };
    rendererOf("HiddenTwin")->set_material(rendererOf("InView")->get_sharedMaterial());

    Draw(battle);
    int32_t framed = -1, drawn = -1;
    Draw(battle, [&] {
        framed = Vantor::Games::Common::WarmUpRenderers(battle, 0);
        drawn = Vantor::Games::Common::WarmUpUnseenRenderers();
    });
    EXPECT_EQ(framed, 1);
    EXPECT_EQ(drawn, 2) << "the hidden mesh of its own material and the pad; not the field's material again";
    EXPECT_EQ(Vantor::Games::Common::WarmUpUnseenRenderers(), 0);
}

// The same stand-ins with their draws handed to the driver's warm-up thread (as a screen's start makes them): each
// camera's copy drawing into the small target hands over every draw, the thread makes them without a GL error by the
// mark, and the screen keeps its pixels.
TEST_F(QuestBlockPixelTest, TheUnseenWarmUpOnTheDriversThreadHandsOverEveryDraw) {
    plateShader = shaders.Add(kPlateShader);
    UseScreen(32, 32);
    GameObject* world = scene.Make("Block");
    MorvaEngine::Camera* battle = BattleCamera(world);
    Bodies(world, {{"Hidden", {1, 0, 0}, kFieldLayer, false}, {"PadOutOfView", {500, 0, 0}, 5, true}});
    Draw(battle);
    const std::vector<uint8_t> before = ReadPixelsRGBA(0, 0, width, height);
    GfxDevice& device = GetGfxDevice();
    const DriverWarmUpCounts counts = GetDriverWarmUpCounts();
    int64_t mark = -1;
    int32_t drawn = -1, calls = -1;
    Draw(battle, [&] {
        device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
        Vantor::Games::Common::BackgroundWarmUps background;
        drawn = Vantor::Games::Common::WarmUpUnseenRenderers();
        calls = device.GetFrameStats().draw.calls;
        mark = background.Mark();
    });
    EXPECT_EQ(drawn, 2);
    ASSERT_GT(calls, 0);
    EXPECT_EQ(mark, counts.handedOver + calls) << "every stand-in's draw is handed over";
    WaitForDriverWarmUpDraws();
    EXPECT_TRUE(Vantor::Games::Common::WarmUpDrawsMade(mark));
    EXPECT_EQ(GetDriverWarmUpCounts().failed, counts.failed);
    EXPECT_EQ(GetDriverWarmUpCounts().leftOut, counts.leftOut) << "a stand-in's object went before its draw";
    EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before) << "the warm-up drew on the screen";
    Draw(battle);
    EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before);
}

// An effect the battle's preload shows to the main camera is drawn by it only once the driver's warm-up thread has
// built its code, or the camera's first draw of it would build that code in its frame: until then the camera is held
// and the effect keeps both its frames for the camera; an effect of a material drawn so before waits for nothing.
TEST_F(QuestBlockPixelTest, APreloadedEffectIsDrawnOnlyOnceTheWarmUpThreadHasBuiltItsCode) {
    using Vantor::Games::Common::WarmUpCameraHold;
    plateShader = shaders.Add(kPlateShader);
    UseScreen(32, 32);
    GameObject* world = scene.Make("Block");
    MorvaEngine::Camera* battle = BattleCamera(world);
    battle->get_gameObject()->set_tag(MORVA_LITERAL("MainCamera"));
    ASSERT_EQ(MorvaEngine::Camera::get_main(), battle);
    GameObject* effect = scene.Child(world, "Effect");
    Plate(effect, false);
    auto* life = effect->AddComponent<Vantor::Games::QuestBattle::EffectLifeTime>();
    life->lifeFrame = 2;
    const Vector3 at = battle->WorldToScreenPoint(Vector3{0, 0, 0});
    auto seen = [&] { return Find(0, at.x, at.y, 3).count > 0; };
    const DriverWarmUpCounts counts = GetDriverWarmUpCounts();

    HoldDriverWarmUpThreadForTests(true);
    Vantor::Managers::EffectPreloadWarmUp warmUp;
    warmUp.Add(effect);
    warmUp.Start();
    const int64_t handed = GetDriverWarmUpCounts().handedOver - counts.handedOver;
    bool drawnEarly = false;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(warmUp.Waiting());
        EXPECT_EQ(life->lifeFrame, 2);
        EXPECT_NE(battle->GetComponent<WarmUpCameraHold>(), nullptr);
        Draw(battle);
        drawnEarly = drawnEarly || seen();
        EXPECT_EQ(life->lifeFrame, 1) << "the frame's update counts down";
    }
    HoldDriverWarmUpThreadForTests(false);
    EXPECT_GT(handed, 0) << "the plate's draw goes to the thread";
    EXPECT_FALSE(drawnEarly) << "the camera drew the effect before its code was built";
    WaitForDriverWarmUpDraws();
    EXPECT_FALSE(warmUp.Waiting());
    EXPECT_EQ(life->lifeFrame, 2) << "both frames are left for the camera";
    Draw(battle);
    EXPECT_TRUE(seen());
    EXPECT_EQ(battle->GetComponent<WarmUpCameraHold>(), nullptr);
    EXPECT_EQ(battle->get_cullingMask(), 1 << kFieldLayer);
    EXPECT_EQ(GetDriverWarmUpCounts().failed, counts.failed);

    // Its material is drawn: nothing more for the thread, no hold, no frame to wait.
    const int64_t before = GetDriverWarmUpCounts().handedOver;
    warmUp.Add(effect);
    warmUp.Start();
    EXPECT_FALSE(warmUp.Waiting());
    EXPECT_EQ(GetDriverWarmUpCounts().handedOver, before);
    EXPECT_EQ(battle->GetComponent<WarmUpCameraHold>(), nullptr);
}

// A particle system's renderer is warmed up as a mesh renderer is, on a stand-in carrying the attributes its quads hand
// the device: its material is drawn once off-screen, its draws handed to the thread within a scope and made there
// without a GL error, and not drawn again, nor anything made for a copy sharing it; the screen keeps its pixels.
TEST_F(QuestBlockPixelTest, AParticleRenderersMaterialIsWarmedUpOnceOnAStandIn) {
    plateShader = shaders.Add(kPlateShader);
    UseScreen(32, 32);
    GameObject* world = scene.Make("Block");
    MorvaEngine::Camera* battle = BattleCamera(world);
    GameObject* effect = scene.Child(world, "Effect");
    effect->set_layer(kFieldLayer);
    effect->AddComponent<MorvaEngine::ParticleSystem>();
    auto* renderer = effect->GetComponent<MorvaEngine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    auto* material = managed::New<MorvaEngine::Material>(plateShader);
    scene.TrackObject(material);
    renderer->set_material(material);
    Draw(battle);
    const std::vector<uint8_t> before = ReadPixelsRGBA(0, 0, width, height);
    GfxDevice& device = GetGfxDevice();
    const DriverWarmUpCounts counts = GetDriverWarmUpCounts();
    int32_t drawn = -1, calls = -1;
    int64_t mark = -1;
    Draw(battle, [&] {
        device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
        Vantor::Games::Common::BackgroundWarmUps background;
        drawn = Vantor::Games::Common::WarmUpUnseenRenderersOf(effect);
        calls = device.GetFrameStats().draw.calls;
        mark = background.Mark();
    });
    EXPECT_EQ(drawn, 1);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(mark, counts.handedOver + calls);
    WaitForDriverWarmUpDraws();
    EXPECT_TRUE(Vantor::Games::Common::WarmUpDrawsMade(mark));
    EXPECT_EQ(GetDriverWarmUpCounts().failed, counts.failed);
    EXPECT_EQ(Vantor::Games::Common::WarmUpUnseenRenderersOf(effect), 0) << "its material is drawn";
    EXPECT_EQ(Vantor::Games::Common::WarmUpUnseenRenderersOf(nullptr), 0);
    EXPECT_EQ(ReadPixelsRGBA(0, 0, width, height), before) << "the warm-up drew on the screen";

    // A pooled copy of the effect, asked for again as the preload does for each: nothing drawn, and no object made
    // for it (no stand-in quad, holder or target), as the instance numbers of objects made around it show.
    GameObject* copy = scene.Child(world, "EffectCopy");
    copy->set_layer(kFieldLayer);
    copy->AddComponent<MorvaEngine::ParticleSystem>();
    copy->GetComponent<MorvaEngine::Renderer>()->set_material(material);
    const int32_t first = scene.Make("Probe")->GetInstanceID();
    const int32_t step = scene.Make("Probe")->GetInstanceID() - first;
    const int32_t beforeWarmUp = scene.Make("Probe")->GetInstanceID();
    EXPECT_EQ(Vantor::Games::Common::WarmUpUnseenRenderersOf(copy), 0);
    EXPECT_EQ(scene.Make("Probe")->GetInstanceID() - beforeWarmUp, step) << "objects made for nothing to draw";
}

}  // namespace
}  // namespace questblockpixeltest
