// Health on the stepped clock: hits, their signals and effect placement, death with the scorch mark,
// regeneration after a quiet spell, the low-health flash and the respawn that restores every Health.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "game/effects/samples/Health.h"
#include "game/effects/samples/Signals.h"
#include "game/effects/tests/SampleWorld.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/ParticleEmitter.h"

namespace SampleHealthTests {

using MorvaEngine::Vector3;
using sampletest::MessageProbe;
using sampletest::SampleScene;
using Vantor::Health;

// Damages Health components on the stepped clock and compares their fields, signals and placed
// objects with worked values. Each test builds its bodies inactive, attaches Health, sets the
// fields it needs and only then activates them, because Awake reads those fields. From there
// OnDamage is called directly and Frame or Frames moves time on. The box size fixed in Body is the
// source of the offsets expected for the damage effect and the scorch mark.
class HealthTest : public SampleScene {
  protected:
    // A receiver list of one: the probe hears `action`.
    Vantor::SignalSender* To(MessageProbe* probe, const char* action) {
        auto* item = managed::New<Vantor::ReceiverItem>();
        item->receiver = probe->get_gameObject();
        item->action = System::String::New(action);
        auto* sender = managed::New<Vantor::SignalSender>();
        // The array has exactly one slot, filled on the next line; a sender for two receivers
        // would need a longer one.
        sender->receivers = managed::Array<Vantor::ReceiverItem*>::New(1);
        (*sender->receivers)[0] = item;
        return sender;
    }
    // A 1 x 2 x 1 box with a Health; its Awake runs when the object is activated.
    Morva::GameObject* Body(const char* name, Vector3f position = Vector3f(0, 0, 0)) {
        // The last argument keeps the object inactive. The box reaches 1 above and 1 below the
        // position and 0.5 to each side, which is what the placement tests calculate with.
        Morva::GameObject* go = Make(name, position, nullptr, false);
        AddNativeAs<MorvaEngine::BoxCollider>(go, "BoxCollider")->set_size(Vector3{1, 2, 1});
        return go;
    }
};

// The rows run on one Health, so each starts from the state the row before left, and the signal
// counts are running totals. From 100, a hit of 30 leaves 70; the hit of 80 would give -10 and is
// stored as 0.
TEST_F(HealthTest, HitsSubtractAndSignalUntilDeathThenNothingCounts) {
    Morva::GameObject* body = Body("Target");
    Health* health = Script<Health>(body);
    MessageProbe* probe = Script<MessageProbe>(Make("Listener"));
    health->damageSignals = To(probe, "OnSignal");
    health->dieSignals = To(probe, "OnOther");
    SetActive(body, true);
    EXPECT_FALSE(health->get_enabled());  // enabled only while regenerating

    struct Step {
        float amount;
        float health;
        size_t damageSignals, dieSignals;
        bool dead;
    };
    const Step steps[] = {
        {30, 70, 1, 0, false},                       // a hit
        {0, 70, 1, 0, false},                        // nothing below or at zero counts
        {-5, 70, 1, 0, false}, {80, 0, 2, 1, true},  // not -10: clamped, one more damage signal, then death
        {10, 0, 2, 1, true},                         // the dead take no hits
    };
    for (const Step& step : steps) {
        health->OnDamage(step.amount, Vector3{0, 0, 1});
        Frames(2);
        SCOPED_TRACE(step.amount);
        EXPECT_FLOAT_EQ(health->health, step.health);
        EXPECT_EQ(probe->Count("OnSignal"), step.damageSignals);
        EXPECT_EQ(probe->Count("OnOther"), step.dieSignals);
        EXPECT_EQ(health->dead, step.dead);
    }
    // Death has to be undone by hand first: a dead Health ignores hits anyway, and the unchanged
    // 50 would then prove nothing about invincible.
    health->dead = false;
    health->health = 50;
    health->invincible = true;
    health->OnDamage(20, Vector3{0, 0, 1});
    EXPECT_FLOAT_EQ(health->health, 50);
}

TEST_F(HealthTest, RegenerationStartsThreeSecondsAfterTheLastHitAndStopsAtFull) {
    Morva::GameObject* body = Body("Regenerating");
    Health* health = Script<Health>(body);
    health->regenerateSpeed = 5;
    SetActive(body, true);
    // 100 - 22 = 78, and steps of 5 from there miss 100: 98 is followed by 103, which makes the
    // clamp visible as a value of its own.
    health->OnDamage(22, Vector3{0, 0, 1});
    EXPECT_TRUE(health->get_enabled());
    const double hit = Now();

    std::vector<float> values{health->health};
    std::vector<double> at{hit};
    // Twelve seconds cover the slowest run the bounds below accept: 4.1 to the first step, then
    // four gaps of up to 1.05, about 8.3 in all. The rest would reveal any change after full
    // health.
    while (Now() < hit + 12) {
        Frame();
        // Only changes are recorded, with their times. Exact comparison works because a frame
        // without regeneration leaves the same float.
        if (health->health != values.back()) {
            values.push_back(health->health);
            at.push_back(Now());
        }
    }
    // The step past the maximum shows for the one frame before the clamp.
    EXPECT_EQ(values, (std::vector<float>{78, 83, 88, 93, 98, 103, 100}));
    // Stops the test here if a step is lacking, since the checks below index up to at[6].
    ASSERT_EQ(at.size(), 7u);
    EXPECT_GT(at[1] - hit, 3.0);
    EXPECT_LT(at[1] - hit, 4.1);
    EXPECT_NEAR(at[6] - at[5], kFrame, 1e-6);
    // Covers the four gaps between regeneration steps, i = 2 to 5. The last gap is left out
    // because it is the one-frame clamp checked above.
    for (size_t i = 2; i + 1 < at.size(); ++i) {
        // One second plus one frame apart.
        EXPECT_GT(at[i] - at[i - 1], 0.99) << i;
        EXPECT_LT(at[i] - at[i - 1], 1.05) << i;
    }
    EXPECT_FALSE(health->get_enabled());  // off again once full
}

TEST_F(HealthTest, TheDamageEffectTurnsTowardTheHitAndMovesToItsSideUnlessCentered) {
    Morva::GameObject* effectPrefab = Make("Sparks");
    AddNative(effectPrefab, "SampleTestEmitter");
    Morva::GameObject* body = Body("Target", Vector3f(4, 0, 0));
    Health* health = Script<Health>(body);
    health->damagePrefab = Wrap<MorvaEngine::GameObject>(effectPrefab);
    health->damageEffectCentered = false;
    SetActive(body, true);
    // Activation has made the effect from the prefab; without it the pointer used below would be
    // null.
    ASSERT_TRUE(health->damageEffect);
    EXPECT_FLOAT_EQ(health->damageEffectCenterYOffset, 1);
    // The box's half widths are 0.5 and 0.5, a diagonal of 0.7071 on the ground; half of that is
    // 0.35355, the sideways distance per unit of hit direction.
    EXPECT_NEAR(health->colliderRadiusHeuristic, 0.5f * 0.70710678f, 1e-5f);
    MorvaEngine::Transform* effect = health->damageEffect->get_transform();
    EXPECT_EQ(effect->get_parent(), Wrap<MorvaEngine::Transform>(body->GetTransform()));

    struct Case {
        Vector3 from;
        Vector3 at;
    };
    const Case cases[] = {
        {{0, 1, 0}, {4, 1, 0}},                 // from straight above: centre height, no sideways offset
        {{1, 0, 0}, {4 + 0.35355339f, 1, 0}},   // from the side: the radius heuristic along it
        {{0, 0.5f, -2}, {4, 1, -0.70710678f}},  // not normalised; the height dropped
    };
    for (const Case& c : cases) {
        // Three hits of 1 leave the body alive. In the last case the ground part (0, -2) times
        // 0.35355 gives z = -0.7071, so a longer direction moves the effect further out.
        health->OnDamage(1, c.from);
        const Vector3 p = effect->get_position();
        EXPECT_NEAR(p.x, c.at.x, 1e-4f);
        EXPECT_NEAR(p.y, c.at.y, 1e-4f);
        EXPECT_NEAR(p.z, c.at.z, 1e-4f);
    }
    // Unlike the placement, the facing keeps the height: -2 / sqrt(0.5 x 0.5 + 2 x 2) = -0.970142.
    // Dropping it would give -1.
    const Vector3 facing = effect->get_forward();
    EXPECT_NEAR(facing.z, -0.970142f, 1e-4f);  // looking along the last direction
}

TEST_F(HealthTest, DeathPlacesTheScorchMarkUnderTheBodyAtARandomYaw) {
    Morva::GameObject* markPrefab = Make("Scorch");
    Morva::GameObject* body = Body("Target", Vector3f(2, 3, 1));
    Health* health = Script<Health>(body);
    health->scorchMarkPrefab = Wrap<MorvaEngine::GameObject>(markPrefab);
    SetActive(body, true);
    // The mark is made on activation and stays inactive until death switches it on.
    ASSERT_TRUE(health->scorchMark);
    EXPECT_FALSE(health->scorchMark->get_activeSelf());
    // The hit equals the full health, so this also shows that reaching exactly 0 is death.
    health->OnDamage(100, Vector3{1, 0, 0});
    ASSERT_TRUE(health->dead);
    EXPECT_TRUE(health->scorchMark->get_activeSelf());
    const Vector3 at = health->scorchMark->get_transform()->get_position();
    EXPECT_NEAR(at.x, 2, 1e-4f);
    EXPECT_NEAR(at.y, 3 - 1 + 0.1f, 1e-4f);  // the bottom of the bounds, raised a little
    EXPECT_NEAR(at.z, 1, 1e-4f);
    // The yaw is random, so only its range of 0 to 90 degrees is checked, with a little room for
    // rounding in the conversion to angles.
    const float yaw = health->scorchMark->get_transform()->get_eulerAngles().y;
    EXPECT_GE(yaw, -1e-3f);
    EXPECT_LE(yaw, 90.001f);
}

TEST_F(HealthTest, TheFlashPulsesBelowFortyFivePercentAndIsSteadyAbove) {
    Morva::GameObject* player = Body("Player");
    Health* health = Script<Health>(player);
    SetActive(player, true);
    MorvaEngine::Material* material = NewMaterial();
    // Inactive until both references are set, so the flash never starts without a player or a
    // material.
    Morva::GameObject* flashObject = Make("Flash", Vector3f(0, 0, 0), nullptr, false);
    auto* flash = Script<Vantor::HealthFlash>(flashObject);
    flash->playerHealth = health;
    flash->healthMaterial = material;
    SetActive(flashObject, true);

    struct Case {
        float health;
        float low, high;  // what a second of frames shows
    };
    // The steady values are twice the health fraction: 45 of 100 gives 0.9, 80 gives 1.6. Exactly
    // 45 still counts as steady.
    const Case cases[] = {{40, 0, 1.6f}, {45, 0.9f, 0.9f}, {80, 1.6f, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        health->health = c.health;
        Frames(2);  // the blink set in one frame is used in the next
        // Both starting values lie outside the range of the flash, so the first frame replaces
        // them.
        float low = 10, high = -10;
        for (int i = 0; i < 60; ++i) {
            Frame();
            const float value = MaterialFloat(material, "_SelfIllumination");
            low = std::min(low, value);
            high = std::max(high, value);
        }
        EXPECT_GE(low, c.low - 1e-4f);
        EXPECT_LE(high, c.high + 1e-4f);
        // The bounds above would accept a constant value in between; these two require the pulse
        // to come close to both ends.
        EXPECT_NEAR(low, c.low, 0.06f);
        EXPECT_NEAR(high, c.high, 0.06f);
    }
}

TEST_F(HealthTest, RespawnMovesToTheCheckpointAndRestoresEveryHealth) {
    Morva::GameObject* a = Body("A");
    Morva::GameObject* b = Body("B");
    Health* first = Script<Health>(a);
    Health* second = Script<Health>(b);
    SetActive(a, true);
    SetActive(b, true);
    first->OnDamage(150, Vector3{0, 0, 1});
    // A maximum of its own shows that each Health returns to its own value: 100 for the first, 40
    // for the second.
    second->maxHealth = 40;
    second->OnDamage(10, Vector3{0, 0, 1});
    ASSERT_TRUE(first->dead);

    Morva::GameObject* checkpoint = Make("Checkpoint", Vector3f(5, 0, -3));
    // A quarter turn about y: sin 45 and cos 45 degrees are both 0.7071.
    checkpoint->GetTransform()->SetRotation(Quaternionf(0, 0.7071068f, 0, 0.7071068f));
    Morva::GameObject* playerObject = Make("Player", Vector3f(1, 1, 1));
    auto* respawn = Script<Vantor::SpawnAtCheckpoint>(playerObject);
    respawn->checkpoint = Wrap<MorvaEngine::Transform>(checkpoint->GetTransform());
    // Called directly, so no sender or receiver list is needed to trigger the respawn.
    respawn->OnSignal();

    const Vector3f at = playerObject->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.z, -3);
    EXPECT_NEAR(playerObject->GetTransform()->GetRotation().y, 0.7071068f, 1e-5f);
    for (Health* health : {first, second}) {
        EXPECT_FALSE(health->dead);
        EXPECT_FLOAT_EQ(health->health, health->maxHealth);
        EXPECT_FALSE(health->get_enabled());  // components stay as they were
    }
}

}  // namespace SampleHealthTests
