// The team battle's six foot rings drawn on Mesa's ES 3 device: each ring (a flat plate 1.5 across whose
// material the ring colours) stands at its side's start point on the two ellipses, blue for the player's side
// and red for the opponent's, seen by the battle camera in its intro mode (looking at the origin from 20 units,
// 33 degrees up). Each ring's pixels centre where its point projects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/battle/teambattle/BattleMap.h"
#include "game/battle/teambattle/TargetAndPositionInitializer.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GlesTestSupport.h"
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
    chara::CharacterCircle* Ring(GameObject* parent, Vector3 at, bool mine) {
        GameObject* holder = scene.Child(parent, "Body");
        holder->get_transform()->set_position(at);
        GameObject* go = scene.Child(holder, "CharacterCircle");
        go->set_layer(kFieldLayer);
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
    void Draw(MorvaEngine::Camera* battle) {
        frames.Frame();
        auto* under = static_cast<Morva::Camera*>(ScriptingWrapperToObject(battle, Morva::Camera::kClassID));
        auto* over = static_cast<Morva::Camera*>(ScriptingWrapperToObject(camera, Morva::Camera::kClassID));
        ASSERT_NE(under, nullptr);
        ASSERT_NE(over, nullptr);
        testsupport::RenderCameraFrame(
            *over, [under] { under->StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, ""); });
    }

    MorvaEngine::Shader* ringShader = nullptr;
    int width = 64, height = 48;
};

TEST_F(TeamBattleRingPixelTest, SixRingsBlueAndRedStandOnTheProjectedStartPoints) {
    ringShader = shaders.Add(kRingShader);
    UseScreen(64, 48);
    GameObject* world = scene.Make("Field");
    GameObject* cameraObject = scene.Child(world, "Main Camera");
    auto* battle = cameraObject->AddComponent<MorvaEngine::Camera>();
    battle->set_fieldOfView(50);
    battle->set_nearClipPlane(0.3f);
    battle->set_farClipPlane(100);
    battle->set_cullingMask(1 << kFieldLayer);
    battle->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
    battle->set_backgroundColor(Color{0, 0, 0, 1});
    auto* controller = cameraObject->AddComponent<core::CameraController>();
    controller->Awake();
    controller->StartLookAt(Vector3{0, 0, 0});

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

}  // namespace
}  // namespace teambattleringpixeltest
