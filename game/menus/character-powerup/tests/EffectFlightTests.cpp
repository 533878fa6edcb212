// The effect helpers shared by the power-up screens: the relative-control-point curve, the component flying an
// object along it in a set time, and the effect component that reports its particles' end and its own
// destruction and destroys itself after a delay.
#include <gtest/gtest.h>

#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/menus/character-powerup/BezierCurve.h"
#include "game/menus/character-powerup/ParticleSystemExtendCallback.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/ParticleSystem.h"

namespace characterdetailtest {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Menus::LimitBreak::Bezier;

class EffectFlightTest : public CharacterDetailWorld {
  protected:
    GameObject* Root(const char* name) {
        GameObject* root = Node(nullptr, name);
        prefabs_.emplace_back(root);
        return root;
    }
};

TEST_F(EffectFlightTest, TheCurveRunsFromTheFirstToTheLastPointWithRelativeInnerPoints) {
    auto* bezier = managed::New<Bezier>(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{3, 0, 0});
    struct Case {
        float t, x;
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{0.5f, 1.5f}, Case{1.0f, 3.0f}}) {
        EXPECT_FLOAT_EQ(bezier->GetPointAtTime(c.t).x, c.x) << "t = " << c.t;
    }
    // Inner points relative to their ends: p0 + p1 = (0, 2) and p3 + p2 = (3, 2) pull the middle up by 1.5.
    auto* arch = managed::New<Bezier>(Vector3{0, 0, 0}, Vector3{0, 2, 0}, Vector3{0, 2, 0}, Vector3{3, 0, 0});
    EXPECT_FLOAT_EQ(arch->GetPointAtTime(0.5f).y, 1.5f);
    // A moved control value rebuilds the coefficients on the next call.
    arch->p3 = Vector3{3, 4, 0};
    EXPECT_FLOAT_EQ(arch->GetPointAtTime(1.0f).y, 4.0f);
    // All points at the origin: the cached zero copies match, and the curve stays at the origin.
    EXPECT_EQ(managed::New<Bezier>()->GetPointAtTime(0.7f), (Vector3{0, 0, 0}));
}

TEST_F(EffectFlightTest, AFlightPlacesItsObjectEachFrameAndEndsOnceAfterItsDuration) {
    GameObject* root = Root("Trajectory");
    auto* curve = root->AddComponent<BezierCurve>();
    int ended = 0;
    curve->EndCallback = managed::NewDelegate<System::Action>([&ended] { ++ended; });
    curve->Duration = 0.5f;
    Frame();  // the component has started
    // Inner points at a third and two thirds of the way: x(t) = 3 t.
    curve->StartCurve(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{3, 0, 0});
    Frames(3, 0.1);
    // Placed before the frame is counted: the third frame places it at 0.2 s of 0.5.
    EXPECT_NEAR(root->get_transform()->get_position().x, 3.0f * 0.4f, 1e-4);
    EXPECT_EQ(ended, 0);
    Frames(3, 0.1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(curve->get_enabled());
    // The last placed point lies at or just before the end.
    EXPECT_GT(root->get_transform()->get_position().x, 2.5f);
    EXPECT_LE(root->get_transform()->get_position().x, 3.0f + 1e-4f);
    Frames(5, 0.1);
    EXPECT_EQ(ended, 1);
}

TEST_F(EffectFlightTest, AnEffectReportsItsParticlesEndOnceAndDestroysItselfAfterTheDelay) {
    GameObject* root = Node(nullptr, "Born");
    auto* effect = root->AddComponent<ParticleSystemExtendCallback>();
    auto* particle = root->AddComponent<MorvaEngine::ParticleSystem>();
    effect->Particle = particle;
    int finished = 0;
    int destroyed = 0;
    ParticleSystemExtendCallback* reported = nullptr;
    effect->OnAnimationFinishedCallback = managed::NewDelegate<ParticleSystemExtendCallback::Callback>(
        [&finished, &reported](ParticleSystemExtendCallback* self) {
            ++finished;
            reported = self;
        });
    effect->OnDestroyCallback = managed::NewDelegate<ParticleSystemExtendCallback::Callback>(
        [&destroyed](ParticleSystemExtendCallback*) { ++destroyed; });
    particle->Stop();
    Frames(2);
    EXPECT_EQ(finished, 0);  // never played: nothing ended
    particle->Play();
    Frames(2);
    particle->Stop();
    particle->Simulate(10.0f, true, false);  // no particle left alive
    Frames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(reported, effect);
    effect->ForceDestroy(1.0f);
    Frames(20, 0.04);
    EXPECT_TRUE(managed::IsAlive(root));
    EXPECT_EQ(destroyed, 0);
    Frames(10, 0.04);
    EXPECT_FALSE(managed::IsAlive(root));
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace characterdetailtest
