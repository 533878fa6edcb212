// Path following over the pathfinding kit on a scanned ground: a paused game changes nothing, a corner
// left behind is skipped for the next one, standing on the last corner advances the part, a walker facing
// away moves at a fifth of its speed while it turns, and the orientation AI's smoothed angle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/characters/AstarAI.h"
#include "game/battle/quest/characters/Playable.h"
#include "platform/managed/List.h"
#include "platform/pathfinding/Pathfinding.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Mesh.h"
#include "testsupport/GameWorld.h"

namespace astaraitest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Characters::OrientationAI;
using Vantor::Games::QuestBattle::Characters::PlayableAI;

// A 20 x 20 ground of 1 x 1 cells around the origin; with the wall, the cells of -1 <= x < 1 and z < 5 are
// left out.
MorvaEngine::Mesh* Ground(bool wall) {
    std::vector<Vector3> vertices;
    for (int z = -10; z <= 10; ++z)
        for (int x = -10; x <= 10; ++x) vertices.push_back(Vector3{float(x), 0, float(z)});
    std::vector<int32_t> triangles;
    auto at = [](int x, int z) { return (z + 10) * 21 + (x + 10); };
    for (int z = -10; z < 10; ++z)
        for (int x = -10; x < 10; ++x) {
            if (wall && x >= -1 && x < 1 && z < 5) continue;
            const int a = at(x, z), b = at(x + 1, z), c = at(x + 1, z + 1), d = at(x, z + 1);
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    auto* v = managed::Array<Vector3>::New(int32_t(vertices.size()));
    for (size_t i = 0; i < vertices.size(); ++i) v->Get()[i] = vertices[i];
    mesh->set_vertices(v);
    auto* t = managed::Array<int32_t>::New(int32_t(triangles.size()));
    for (size_t i = 0; i < triangles.size(); ++i) t->Get()[i] = triangles[i];
    mesh->set_triangles(t);
    return mesh;
}

class AstarAITest : public gametest::GameWorldTest {
  protected:
    void Scan(bool wall) {
        auto* go = managed::New<GameObject>(S("A*"));
        astar_ = go->AddComponent<Pathfinding::AstarPath>();
        astar_->get_navmesh()->sourceMesh = Ground(wall);
        astar_->Scan();
    }
    // A walker at from, facing along yaw, with a path to a target at to ready and its following off.
    template <class AI>
    AI* Walker(Vector3 from, float yaw, Vector3 to) {
        auto* go = managed::New<GameObject>(S("Walker"));
        go->get_transform()->set_position(from);
        go->get_transform()->set_rotation(Quaternion::Euler(0, yaw, 0));
        go->AddComponent<Pathfinding::Seeker>();
        AI* ai = go->AddComponent<AI>();
        ai->IsActive = false;
        auto* target = managed::New<GameObject>(S("Target"));
        target->get_transform()->set_position(to);
        ai->Target = target->get_transform();
        ai->FindPathToTarget();
        Frame();
        EXPECT_TRUE(ai->ready);
        return ai;
    }
    Pathfinding::AstarPath* astar_ = nullptr;
};

TEST_F(AstarAITest, APausedGameChangesNothing) {
    Scan(false);
    PlayableAI* ai = Walker<PlayableAI>(Vector3{0, 0, 0}, 90, Vector3{5, 0, 0});
    ai->IsActive = true;
    ai->velocity = Vector3{0.5f, 0, 0};
    ai->MovingDirection = Vector3{0.1f, 0, 0};
    SetTimeScale(0);
    Frame();
    ai->MoveToTarget();
    EXPECT_FLOAT_EQ(ai->velocity.x, 0.5f);
    EXPECT_FLOAT_EQ(ai->MovingDirection.x, 0.1f);
    SetTimeScale(1);
    Frame();
    EXPECT_GT(ai->velocity.x, 0.5f);  // running again: it accelerates along +x
    EXPECT_NEAR(ai->MovingDirection.x, ai->velocity.x * float(kFrame), 1e-4f);
    EXPECT_EQ(ai->get_transform()->get_position().x, 0);  // the AI moves nothing itself
}

TEST_F(AstarAITest, ACornerLeftBehindIsSkippedForTheNextOne) {
    Scan(true);
    PlayableAI* ai = Walker<PlayableAI>(Vector3{-5, 0, 0}, 0, Vector3{5, 0, 0});
    // The path goes round the wall's end at z = 5; its first corner lies ahead along +z.
    ai->IsActive = true;
    ai->currentTargetDirection = Vector3{0, 0, -1};  // as if the walker had passed it
    ai->lastTargetPoint = Vector3{99, 0, 99};
    ai->MoveToTarget();
    ASSERT_EQ(ai->buffer->Count(), 2);
    EXPECT_EQ(ai->lastTargetPoint.x, (*ai->buffer)[1].x);
    EXPECT_EQ(ai->lastTargetPoint.z, (*ai->buffer)[1].z);

    // Heading the same way, the first corner is kept.
    PlayableAI* other = Walker<PlayableAI>(Vector3{-5, 0, 0}, 0, Vector3{5, 0, 0});
    other->IsActive = true;
    other->MoveToTarget();
    EXPECT_EQ(other->lastTargetPoint.x, (*other->buffer)[0].x);
    EXPECT_EQ(other->lastTargetPoint.z, (*other->buffer)[0].z);
}

TEST_F(AstarAITest, StandingOnTheLastCornerAdvancesThePart) {
    Scan(false);
    PlayableAI* ai = Walker<PlayableAI>(Vector3{0, 0, 0}, 90, Vector3{5, 0, 0});
    ai->IsActive = true;
    ai->get_transform()->set_position(Vector3{4.995f, 0, 0});
    ai->MoveToTarget();
    EXPECT_FALSE(ai->lastCorner);
    EXPECT_EQ(ai->richPath->GetCurrentPart(), nullptr);
    // At 0.02 the part is still being approached.
    PlayableAI* near = Walker<PlayableAI>(Vector3{0, 0, 0}, 90, Vector3{5, 0, 0});
    near->IsActive = true;
    near->get_transform()->set_position(Vector3{4.98f, 0, 0});
    near->MoveToTarget();
    EXPECT_TRUE(near->lastCorner);
    EXPECT_NE(near->richPath->GetCurrentPart(), nullptr);
}

TEST_F(AstarAITest, FacingAwayItMovesAtAFifthOfItsSpeedWhileTurning) {
    Scan(false);
    PlayableAI* ai = Walker<PlayableAI>(Vector3{0, 0, 0}, -90, Vector3{8, 0, 0});  // facing -x, corner at +x
    ai->IsActive = true;
    for (int i = 0; i < 3; ++i) {
        Frame();  // Update steps along the path
        EXPECT_LE(ai->velocity.get_magnitude(), 0.2f * ai->Speed + 1e-4f);
        EXPECT_GT(ai->velocity.get_magnitude(), 0);
    }
    // It turns toward the corner by at most RotationSpeed degrees a frame.
    const float yaw = ai->get_transform()->get_eulerAngles().y;
    EXPECT_NE(std::fabs(yaw - 270.0f) < 1e-3f, true);
}

TEST_F(AstarAITest, OrientationAIFollowsThePathWithASmoothedAngle) {
    Scan(false);
    OrientationAI* ai = Walker<OrientationAI>(Vector3{0, 0, 0}, 0, Vector3{0, 0, 8});
    ai->IsActive = true;
    // The path runs along +z: the angle points from the direction back to the origin, -180 degrees.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_NEAR(ai->angleTarget, -180.0f, 1e-3f);
    EXPECT_LT(ai->DirectionAngle, 0);
    EXPECT_GE(ai->DirectionAngle, -5 * OrientationAI::MaxRotationSpeed - 1e-4f);
    EXPECT_NEAR(OrientationAI::GetYRotFromVec(Vector3{1, 0, 0}, Vector3{0, 0, 0}), 90.0f, 1e-4f);
}

TEST_F(AstarAITest, NoTurnWhileTheControlledCharacterAttacks) {
    auto* party = managed::New<GameObject>(S("PlayablesManager"))->AddComponent<Vantor::Managers::PlayablesManager>();
    auto* body = managed::New<GameObject>(S("Chara"));
    body->SetActive(false);  // a bare character: only its attack flag matters here
    auto* controlled = body->AddComponent<Vantor::Games::QuestBattle::Characters::Playable>();
    party->set_Playable(controlled);
    auto* go = managed::New<GameObject>(S("Enemy"));
    auto* ai = go->AddComponent<PlayableAI>();
    Frame();
    controlled->IsAttackActionState = true;
    ai->RotateTowards(Vector3{1, 0, 0});
    EXPECT_NEAR(go->get_transform()->get_eulerAngles().y, 0, 1e-3f);
    controlled->IsAttackActionState = false;
    ai->RotateTowards(Vector3{1, 0, 0});
    const float step = ai->RotationSpeed * MorvaEngine::Time::get_deltaTime();  // degrees this frame
    EXPECT_NEAR(go->get_transform()->get_eulerAngles().y, step, 1e-3f);
    // With none controlled (between a death and the next character) it turns as usual.
    party->set_Playable(nullptr);
    ai->RotateTowards(Vector3{0, 0, -1});
    EXPECT_NEAR(go->get_transform()->get_eulerAngles().y, 2 * step, 1e-3f);
}

}  // namespace
}  // namespace astaraitest
