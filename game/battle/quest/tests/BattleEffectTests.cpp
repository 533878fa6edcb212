// The camera constraint (edges in their order, the velocity test including 0, the clamped x carried into the
// lower edge), the blinking renderer's switches and single completion, the target guide left alone for its
// first two seconds, and the line effect's randomised life.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/quest/BattleEffects.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/math/Gradient.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/LineRenderer.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GameWorld.h"

namespace battleeffecttest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
namespace qb = Vantor::Games::QuestBattle;
using qb::Utils::CharacterInsideCamera;

// The value is never read. What matters is the lambda, which runs while the globals are
// initialised and so selects the physics before a test in this file builds its world.
[[maybe_unused]] const bool g_physics = [] {
    gametest::UseGameWorldPhysics();  // the characters' rigid bodies take the constrained velocity
    return true;
}();

// One key is enough for a flat curve: with nothing to interpolate towards, it evaluates to the
// same value at whatever time it is asked.
MorvaEngine::AnimationCurve* Constant(float value) {
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(1);
    (*keys)[0] = MorvaEngine::Keyframe::Make(0, value);
    return managed::New<MorvaEngine::AnimationCurve>(keys);
}

class EffectTest : public gametest::GameWorldTest {};

// Works in viewport fractions (0 to 1 across the screen), so the rows below hold wherever the
// camera stands, as long as it doesn't move between placing a character and checking it.
class InsideCameraTest : public EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        auto* go = managed::New<GameObject>(S("Main Camera"));
        camera = go->AddComponent<MorvaEngine::Camera>();
        auto* follow = go->AddComponent<qb::Cameras::FollowPlayable>();
        // The follow component gets one frame while still enabled, so its first-frame work is over
        // before the pose is frozen. Every viewport conversion afterwards relies on that pose.
        Frame();
        follow->set_enabled(false);  // the camera stays where it is
    }
    // A character with its body at the viewport point (vx, vy) at depth 10.
    MorvaEngine::Transform* CharacterAt(float vx, float vy) {
        auto* go = managed::New<GameObject>(S("Chara"));
        // Velocity() dereferences this body without a check, so a character must have one. It
        // starts at rest, which means a velocity read back later was written by the constraint.
        auto* body = go->AddComponent<MorvaEngine::Rigidbody>();
        body->set_useGravity(false);
        go->get_transform()->set_position(camera->ViewportToWorldPoint(Vector3{vx, vy, 10}));
        return go->get_transform();
    }
    // The z of the result is the depth from the camera. The tests feed it back into
    // ViewportToWorldPoint to find the edge point at the character's own depth.
    Vector3 Viewport(MorvaEngine::Transform* t) { return camera->WorldToViewportPoint(t->get_position()); }
    Vector3 Velocity(MorvaEngine::Transform* t) {
        return t->get_gameObject()->GetComponent<MorvaEngine::Rigidbody>()->get_velocity();
    }
    MorvaEngine::Camera* camera = nullptr;
};

TEST_F(InsideCameraTest, EdgesClampOnlyAgainstTheMovementAndCarryTheClampedX) {
    struct Case {
        const char* name;
        float vx, vy;        // where the character stands in the viewport
        Vector3 velocity;    // what it moves with
        float wantX, wantY;  // viewport x afterwards, viewport y whose ground z it takes (-1: unchanged)
        Vector3 wantVelocity;
    };
    // The rows put the margins at x 0.05 and 0.95, y 0.05 and 0.9. An edge holds the character
    // when the velocity across it is zero or points back into view, and then only that component
    // is zeroed. In the bottom row, x velocity -2 gets past the left edge's test and stays -2, yet
    // x still ends at 0.05, because the lower edge places the character with the clamped x; z
    // velocity 1 becomes 0.
    const Case cases[] = {
        {"still at the left edge", 0.02f, 0.5f, {0, 0, 0}, 0.05f, -1, {0, 0, 0}},
        {"moving on out to the left", 0.02f, 0.5f, {-3, 0, 0}, -1, -1, {-3, 0, 0}},
        {"moving back in from the left", 0.02f, 0.5f, {2, 0, 1}, 0.05f, -1, {0, 0, 1}},
        {"at the right edge", 0.97f, 0.5f, {-1, 0, 0}, 0.95f, -1, {0, 0, 0}},
        {"bottom edge, x past the left margin", 0.02f, 0.02f, {-2, 0, 1}, 0.05f, 0.05f, {-2, 0, 0}},
        {"top edge moving up", 0.5f, 0.95f, {0, 0, 1}, -1, -1, {0, 0, 1}},
        {"top edge moving down", 0.5f, 0.95f, {0, 0, -1}, -1, 0.9f, {0, 0, 0}},
        {"inside", 0.5f, 0.5f, {1, 2, 3}, -1, -1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MorvaEngine::Transform* t = CharacterAt(c.vx, c.vy);
        // Both are read before the call because the constraint moves the transform in place, and
        // the expected position is worked out from where the character stood.
        const Vector3 before = Viewport(t);
        const Vector3 start = t->get_position();
        CharacterInsideCamera::ConstraintInsideCamera(t, c.velocity);
        const Vector3 at = t->get_position();
        // A negative wantX is a marker for "not moved", not a viewport position. Otherwise the
        // edge is projected back at the character's original viewport height and depth, and only
        // the world x of that point counts.
        const float wantX =
            c.wantX < 0 ? start.x : camera->ViewportToWorldPoint(Vector3{c.wantX, before.y, before.z}).x;
        EXPECT_NEAR(at.x, wantX, 1e-3f);
        // The height must survive every clamp, although the projected edge point generally lies at
        // another height: the constraint may take over x and z only.
        EXPECT_NEAR(at.y, start.y, 1e-4f);
        // The lower and upper edges take the z of the viewport point on the edge at the character's depth.
        const float wantZ =
            c.wantY < 0 ? start.z : camera->ViewportToWorldPoint(Vector3{before.x, c.wantY, before.z}).z;
        EXPECT_NEAR(at.z, wantZ, 1e-3f);
        const Vector3 v = Velocity(t);
        EXPECT_NEAR(v.x, c.wantVelocity.x, 1e-5f);
        EXPECT_NEAR(v.y, c.wantVelocity.y, 1e-5f);
        EXPECT_NEAR(v.z, c.wantVelocity.z, 1e-5f);
        // Removes the character at once rather than at the end of a frame, since no frame runs
        // inside this loop.
        MorvaEngine::Object::DestroyImmediate(t->get_gameObject());
    }
}

// Each edge the character is held against is reported to the block's events: with the block cleared, an end
// point on that edge (and only there) fires the map jump.
TEST_F(InsideCameraTest, EachEdgeItIsHeldAgainstFiresTheMapJumpOfThatEdge) {
    using Edge = Vantor::Managers::EndPointDirection;
    // The constraint is handed only a transform and a velocity, so the managers have to be
    // reachable through shared state. Their static instances are set by hand here.
    auto* events = managed::New<GameObject>(S("Events"))->AddComponent<Vantor::Managers::EventsManager>();
    Vantor::Managers::EventsManager::Instance = events;
    auto* enemies = managed::New<GameObject>(S("Enemies"))->AddComponent<Vantor::Managers::EnemiesManager>();
    Vantor::Managers::EnemiesManager::Instance = enemies;
    enemies->AllEnemiesKilled = true;
    int fired = 0;
    events->OnEventFired = managed::NewDelegate<System::Action>([&fired] { ++fired; });
    struct Case {
        const char* name;
        float vx, vy;
        Vector3 velocity;
        std::vector<Edge> edges;  // the edges reported
    };
    // The edges of a row must be listed in the order the loop below tries them (left, right,
    // bottom, top), because the vectors are compared element by element.
    const Case cases[] = {
        {"still at the left edge", 0.02f, 0.5f, {0, 0, 0}, {Edge::Left}},
        {"moving on out to the left", 0.02f, 0.5f, {-3, 0, 0}, {}},
        {"at the right edge", 0.97f, 0.5f, {-1, 0, 0}, {Edge::Right}},
        {"bottom edge, x past the left margin", 0.02f, 0.02f, {-2, 0, 1}, {Edge::Bottom}},
        {"bottom left corner, still", 0.02f, 0.02f, {0, 0, 0}, {Edge::Left, Edge::Bottom}},
        {"top edge moving up", 0.5f, 0.95f, {0, 0, 1}, {}},
        {"top edge moving down", 0.5f, 0.95f, {0, 0, -1}, {Edge::Top}},
        {"inside", 0.5f, 0.5f, {1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Edge> reported;
        // The manager holds a single end point direction, so each row is replayed once per edge.
        // For the still character in the bottom left corner, the left and bottom runs fire and the
        // other two don't, which gives {Left, Bottom}.
        for (Edge edge : {Edge::Left, Edge::Right, Edge::Bottom, Edge::Top}) {
            events->EndPointDirection = edge;
            fired = 0;
            // A fresh character for each edge: the clamp has already moved the previous one, so it
            // would no longer start from the row's position.
            MorvaEngine::Transform* t = CharacterAt(c.vx, c.vy);
            CharacterInsideCamera::ConstraintInsideCamera(t, c.velocity);
            if (fired > 0) reported.push_back(edge);
            // Even in a corner, where two edges hold the character, only the one matching the end
            // point may fire.
            EXPECT_LE(fired, 1);
            MorvaEngine::Object::DestroyImmediate(t->get_gameObject());
        }
        EXPECT_EQ(reported, c.edges);
    }
    // A block whose enemies still live leads nowhere.
    enemies->AllEnemiesKilled = false;
    // Same place and velocity as the first row, which did fire for the left edge, so the cleared
    // flag alone accounts for the silence.
    events->EndPointDirection = Edge::Left;
    fired = 0;
    MorvaEngine::Transform* t = CharacterAt(0.02f, 0.5f);
    CharacterInsideCamera::ConstraintInsideCamera(t, Vector3{0, 0, 0});
    EXPECT_EQ(fired, 0);
}

TEST_F(EffectTest, ATwinkleBlinksTenTimesAfterItsDelayThenCompletesOnceAndGoes) {
    auto* target = managed::New<GameObject>(S("Enemy"));
    auto* renderer = target->AddComponent<MorvaEngine::LineRenderer>();
    auto* twinkle = managed::New<GameObject>(S("Death"))->AddComponent<qb::Utils::Twinkle>();
    int completions = 0;
    twinkle->OnComplete = managed::NewDelegate<System::Action>([&completions] { ++completions; });
    // Half a second of delay, then 1.0 s of blinking in steps of 0.1 s, which makes the ten
    // switches expected below. It is over at about 1.5 s, well within the 200 frames (2 s) that
    // are run.
    twinkle->Set(target->get_transform(), 0.5f, 1.0f, 0.1f);
    int switches = 0;
    int firstSwitchFrame = -1;
    bool last = renderer->get_enabled();
    // Fetched now because the component is gone by the end of the loop; the final check has to ask
    // the object that carried it.
    GameObject* owner = twinkle->get_gameObject();
    for (int frame = 0; frame < 200; ++frame) {
        Frame(0.01);
        // The renderer is sampled once per frame, so the frame step has to stay well below the
        // blink interval (0.01 s against 0.1 s) or switches would be missed.
        if (renderer->get_enabled() != last) {
            if (firstSwitchFrame < 0) firstSwitchFrame = frame;
            ++switches;
            last = renderer->get_enabled();
        }
    }
    EXPECT_NEAR(switches, 10, 1);
    EXPECT_NEAR(firstSwitchFrame, 60, 2);  // 0.5 s of delay, then 0.1 s to the first switch
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(owner->GetComponent<qb::Utils::Twinkle>(), nullptr);
}

TEST_F(EffectTest, TheTargetGuideIsLeftAloneForTwoSecondsAndStaysOffWithItsSwitchOff) {
    // The flag is static and outlives this test, so its value is kept here and put back on the
    // last line.
    const bool flag = Vantor::Common::GameConstant::IsPlayerTargetGuideView;
    Vantor::Common::GameConstant::IsPlayerTargetGuideView = false;
    managed::New<GameObject>(S("QuestBattleController"))->AddComponent<qb::QuestBattleController>();
    auto* go = managed::New<GameObject>(S("GV TargetCursol"));
    auto* guide = go->AddComponent<qb::PlayerTargetGuideController>();
    guide->arrow = go->AddComponent<MorvaEngine::LineRenderer>();
    auto* circleGo = managed::New<GameObject>(S("Circle"));
    circleGo->get_transform()->set_parent(go->get_transform());
    guide->circle = circleGo->AddComponent<MorvaEngine::ParticleSystem>();
    // The particle system brings its own renderer component, found here through the base type.
    // That renderer is what the guide switches on and off.
    auto* circleRenderer = circleGo->GetComponent<MorvaEngine::Renderer>();
    ASSERT_NE(circleRenderer, nullptr);
    for (int i = 0; i < 110; ++i) Frame();  // 1.83 s
    EXPECT_TRUE(guide->arrow->get_enabled());
    EXPECT_TRUE(circleRenderer->get_enabled());
    // 130 frames in all, or 130 / 60 = 2.17 s, just past the two seconds.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(guide->arrow->get_enabled());
    EXPECT_FALSE(circleRenderer->get_enabled());
    // Shown over a target: the circle just above it, the arrow's tip 1.3 above and its tail bobbing higher.
    guide->Place(Vector3{1, 0, 2});
    // Place shows the arrow although the view flag is still false, so the flag is not consulted
    // there.
    EXPECT_TRUE(guide->arrow->get_enabled());
    EXPECT_NEAR(circleGo->get_transform()->get_position().y, 0.2f, 1e-5f);
    Vantor::Common::GameConstant::IsPlayerTargetGuideView = flag;
}

TEST_F(EffectTest, ALineEffectLivesItsLifeTimesARandomFactorBetweenSevenAndThirteenTenths) {
    std::vector<double> lives;
    for (int run = 0; run < 8; ++run) {
        auto* go = managed::New<GameObject>(S("LineFx"));
        // Kept inactive until the line renderer, curves and gradient are assigned, because
        // activation starts the effect and it needs them by then.
        go->SetActive(false);
        auto* fx = go->AddComponent<qb::LineFxController>();
        fx->lr = go->AddComponent<MorvaEngine::LineRenderer>();
        fx->widthCurve = Constant(1);
        fx->lengthCurve = Constant(0.5f);
        fx->gcolor = managed::New<MorvaEngine::Gradient>();
        go->SetActive(true);
        // Read after activation, when the random factor has been applied, and copied because the
        // effect disappears with its object in the loop below.
        const float life = fx->lifeTime;
        EXPECT_GE(life, 0.7f);
        EXPECT_LE(life, 1.3f);
        int frames = 0;
        // The longest life is 1.3 s, or 130 frames. The cap of 200 makes an effect that never ends
        // fail the comparison instead of hanging the test.
        while (managed::IsAlive(go) && frames < 200) {
            Frame(0.01);
            ++frames;
        }
        EXPECT_NEAR(frames * 0.01, life, 0.03);
    }
}

TEST_F(EffectTest, TheMirrorMakesItsTextureAndHiddenCameraOnceCopiesTheViewsModesAndDropsThemWhenDisabled) {
    auto* go = managed::New<GameObject>(S("Mirror"));
    auto* mirror = go->AddComponent<qb::MirrorReflection>();
    auto* view = managed::New<GameObject>(S("View"))->AddComponent<MorvaEngine::Camera>();
    view->set_orthographic(true);
    view->set_orthographicSize(3.5f);
    view->set_aspect(1.5f);
    mirror->CreateMirrorObjects(view);
    // Plain pointers are kept beside the mirror's own references, so the later checks can tell a
    // reused object from a new one and a destroyed texture from a merely cleared reference.
    MorvaEngine::RenderTexture* texture = mirror->reflectionTexture.Get();
    MorvaEngine::Camera* camera = mirror->reflectionCamera.Get();
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(texture->get_width(), 64);
    EXPECT_EQ(texture->get_height(), 64);
    // A disabled camera does not render on its own; it draws only when told to.
    EXPECT_FALSE(camera->get_enabled());
    // Objects with these flags are not cleaned up by a scene change, so the mirror has to destroy
    // the camera itself, as checked at the end.
    EXPECT_EQ(camera->get_gameObject()->get_hideFlags(), MorvaEngine::HideFlags::HideAndDontSave);
    mirror->CreateMirrorObjects(nullptr);  // made once
    EXPECT_EQ(mirror->reflectionTexture.Get(), texture);
    EXPECT_EQ(mirror->reflectionCamera.Get(), camera);
    qb::MirrorReflection::UpdateCameraModes(view, camera);
    EXPECT_TRUE(camera->get_orthographic());
    EXPECT_FLOAT_EQ(camera->get_orthographicSize(), 3.5f);
    EXPECT_FLOAT_EQ(camera->get_aspect(), 1.5f);
    EXPECT_FLOAT_EQ(camera->get_fieldOfView(), 70.0f);
    EXPECT_FLOAT_EQ(camera->get_nearClipPlane(), 1.2f);
    EXPECT_FLOAT_EQ(camera->get_farClipPlane(), 1000.0f);
    qb::MirrorReflection::UpdateCameraModes(view, nullptr);  // nothing to update
    // Deactivating the object disables the mirror, which triggers its clean-up, while the
    // component itself stays alive and its references can still be read.
    go->SetActive(false);
    EXPECT_FALSE(mirror->reflectionTexture);
    EXPECT_FALSE(mirror->reflectionCamera);
    EXPECT_FALSE(managed::IsAlive(texture));
}

}  // namespace
}  // namespace battleeffecttest
