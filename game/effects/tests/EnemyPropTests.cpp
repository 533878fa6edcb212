// Enemies and props on the stepped clock: sight through walls, spotting and losing track, the spider's
// chase hysteresis, proximity with its point of no return, blinking and the explosion's damage by
// distance; walking home; sleeping and waking by radius; the explosion sequencer's parts and end, the
// glow plane, the angle fade, the blinking light and the conveyor belt.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "game/effects/samples/Enemies.h"
#include "game/effects/samples/Health.h"
#include "game/effects/samples/Movement.h"
#include "game/effects/samples/Props.h"
#include "game/effects/tests/SampleWorld.h"
#include "platform/managed/String.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace SampleEnemyTests {

using MorvaEngine::Color;
using MorvaEngine::Object;
using MorvaEngine::Vector3;
using sampletest::PlainScript;
using sampletest::SampleScene;

// Builds small scenes of sleeping or waking enemies and timed or view-driven props, drives them by
// direct event calls and stepped frames, and reads back their components. Objects are mostly made
// inactive, given their components and wired, then activated, so that the scripts wake with their
// references in place. Player() and Spider() leave the pieces they build in the fixture's fields,
// and calling either again overwrites those pointers. Tests that outlive an object keep its
// instance ID, because its pointer can't be used once it is destroyed.
class EnemyTest : public SampleScene {
  protected:
    // The player: tagged, a box collider, a Health of 100 and (unless asked) a floating rigid body.
    Morva::GameObject* Player(Vector3f at, bool withBody = true) {
        // Made inactive so that tag, collider, body and Health are all there before anything
        // wakes; the activation at the end is what starts the scripts.
        Morva::GameObject* go = Make("Player", at, nullptr, false);
        go->SetTag(kPlayerTag);
        AddNative(go, "BoxCollider");
        // Without gravity the player stays at the height the test gave it, so distances hold while
        // the clock runs.
        if (withBody) AddNativeAs<MorvaEngine::Rigidbody>(go, "Rigidbody")->set_useGravity(false);
        playerHealth = Script<Vantor::Health>(go);
        SetActive(go, true);
        return go;
    }
    // The spider: a root holding the body (motor, rigid body, renderer, blinking light, animation stand-in)
    // and the brain (AI with the attack and return controllers and the beep), awake at once.
    void Spider(Vector3f at) {
        // Only the body stands at the requested place. The root and the brain stay at the origin,
        // so a test that moves the spider has to move the body.
        root = Make("Spider", Vector3f(0, 0, 0), nullptr, false);
        body = Make("Body", at, root);
        AddNativeAs<MorvaEngine::Rigidbody>(body, "Rigidbody")->set_useGravity(false);
        motor = Script<Vantor::MovementMotor>(body);
        AddRenderer(body);
        blink = Script<Vantor::SelfIlluminationBlink>(body);
        animation = Script<PlainScript>(body);
        Morva::GameObject* brain = Make("Brain", Vector3f(0, 0, 0), root);
        ai = Script<Vantor::AI>(brain);
        AddNative(brain, "AudioSource");
        attack = Script<Vantor::SpiderAttackMoveController>(brain);
        back = Script<Vantor::SpiderReturnMoveController>(brain);
        for (MorvaEngine::MonoBehaviour* controller :
             {static_cast<MorvaEngine::MonoBehaviour*>(attack), static_cast<MorvaEngine::MonoBehaviour*>(back)})
            controller->set_enabled(false);
        attack->motor = motor;
        attack->proximityRenderer = Wrap<MorvaEngine::GameObject>(body)->get_renderer();
        attack->audioSource = Wrap<MorvaEngine::GameObject>(brain)->get_audio();
        attack->animationBehaviour = animation;
        back->motor = motor;
        back->animationBehaviour = animation;
        ai->behaviourOnSpotted = attack;
        ai->behaviourOnLostTrack = back;
        // The template is parked 50 units below the scene, where it can't be mistaken for the
        // spawned effect, which is found later by its own name and position.
        explosion = Make("Boom", Vector3f(0, -50, 0));
        attack->intentionalExplosion = Wrap<MorvaEngine::GameObject>(explosion);
        // From here on the AI runs, so a field that matters at awakening has to be set above this
        // line; tests may still tune the others afterwards.
        SetActive(root, true);
    }
    void Place(Morva::GameObject* go, Vector3f at) { go->GetTransform()->SetPosition(at); }
    // Spotted and past the notice pause.
    void Attacking() {
        // A failed ASSERT in a helper returns from the helper only. The test goes on, so failures
        // reported after this one may just follow from it.
        ai->OnSpotted();
        ASSERT_TRUE(attack->get_enabled());
        RunFor(0.75);
    }
    Vantor::Health* playerHealth = nullptr;
    Morva::GameObject* root = nullptr;
    Morva::GameObject* body = nullptr;
    Morva::GameObject* explosion = nullptr;
    Vantor::MovementMotor* motor = nullptr;
    Vantor::SelfIlluminationBlink* blink = nullptr;
    PlainScript* animation = nullptr;
    Vantor::AI* ai = nullptr;
    Vantor::SpiderAttackMoveController* attack = nullptr;
    Vantor::SpiderReturnMoveController* back = nullptr;
};

// Trigger and interest-area events are called directly, so the test decides when each arrives.
// Sight is checked both through CanSeePlayer and through its effect, which controller ends up
// enabled.
TEST_F(EnemyTest, APlayerBehindAWallIsNotSpottedAndOneInSightIs) {
    Morva::GameObject* player = Player(Vector3f(0, 0, 6));
    Spider(Vector3f(0, 0, 0));
    // Sight is measured from the root, which stays at the origin and has no collider of its own.
    ai->character = Wrap<MorvaEngine::Transform>(root->GetTransform());
    auto* playerCollider = Wrap<MorvaEngine::GameObject>(player)->get_collider();
    EXPECT_TRUE(back->get_enabled());  // every awakening starts lost
    EXPECT_FALSE(attack->get_enabled());

    // Centred at z = 3 and 0.5 deep, the wall fills z from 2.75 to 3.25, across the straight line
    // from the spider at 0 to the player at 6.
    Morva::GameObject* wall = Make("Wall", Vector3f(0, 0, 3));
    AddNativeAs<MorvaEngine::BoxCollider>(wall, "BoxCollider")->set_size(Vector3{4, 2, 0.5f});
    Frame();
    EXPECT_FALSE(ai->CanSeePlayer());
    ai->OnTriggerEnter(playerCollider);
    EXPECT_FALSE(attack->get_enabled());

    // Destroyed at once rather than at the end of a frame, so the sight check after the next frame
    // no longer meets the collider.
    DestroyObjectImmediate(wall, true);
    Frame();
    EXPECT_TRUE(ai->CanSeePlayer());
    ai->OnTriggerEnter(playerCollider);
    // Spotting swaps the controllers: both flags are checked, since two enabled controllers would
    // write to the same motor.
    EXPECT_TRUE(attack->get_enabled());
    EXPECT_FALSE(back->get_enabled());
    EXPECT_TRUE(animation->get_enabled());

    // Leaving the interest area loses track, and nothing is spotted outside it.
    ai->OnExitInterestArea();
    EXPECT_TRUE(back->get_enabled());
    EXPECT_FALSE(attack->get_enabled());
    // OnSpotted is ignored while the spider is outside its interest area, even though the player
    // is still in plain sight. After OnEnterInterestArea the same call works again.
    ai->OnSpotted();
    EXPECT_FALSE(attack->get_enabled());
    ai->OnEnterInterestArea();
    ai->OnSpotted();
    EXPECT_TRUE(attack->get_enabled());
}

TEST_F(EnemyTest, TheSpiderChasesUntilCloserThanTheMinimumAndStandsUntilFartherThanTheMaximum) {
    Morva::GameObject* player = Player(Vector3f(0, 0, 10));
    Spider(Vector3f(0, 0, 0));
    attack->proximityDistance = 0;  // no build-up here
    ai->OnSpotted();
    Frame();
    EXPECT_EQ(motor->movementDirection, Vector3::get_zero());  // the notice pause
    RunFor(0.75);
    struct Step {
        float z;
        bool chasing;
    };
    // The order of the steps matters, as each starts from the state the last one left. At 2.5 the
    // spider still chases when coming from 10, but stands when coming from 1.9. It still stands at
    // exactly 3.0 and starts again at 3.1.
    const Step steps[] = {{10, true}, {2.5f, true}, {1.9f, false}, {2.5f, false}, {3.0f, false}, {3.1f, true}};
    for (const Step& s : steps) {
        Place(player, Vector3f(0, 0, s.z));
        Frame();
        // The player is straight ahead on z, so chasing means a direction of almost exactly one
        // unit along z, and standing means exactly zero. Checking both rules out a slow or
        // sideways direction passing for either state.
        EXPECT_EQ(motor->movementDirection.z > 0.99f, s.chasing) << s.z;
        EXPECT_EQ(motor->movementDirection == Vector3::get_zero(), !s.chasing) << s.z;
    }
}

TEST_F(EnemyTest, ProximityFallsBackBelowThePointOfNoReturnAndExplodesAboveIt) {
    Morva::GameObject* player = Player(Vector3f(0, 0, 10));
    Spider(Vector3f(0, 0, 0));
    Attacking();
    EXPECT_FLOAT_EQ(attack->proximityLevel, 0);

    attack->proximityLevel = 0.5f;  // the player is out of proximity: it falls at 0.5 a second
    RunFor(0.5);
    EXPECT_NEAR(attack->proximityLevel, 0.25f, 0.02f);

    // Building up runs at the same 0.5 a second as falling: from about 0.25, half a second brings
    // it back to about 0.5.
    Place(player, Vector3f(0, 0, 3.5f));  // inside the proximity distance and seen: it builds up
    RunFor(0.5);
    // (a frame may fall back where a sight check is due but not yet made)
    EXPECT_NEAR(attack->proximityLevel, 0.5f, 0.04f);

    attack->proximityLevel = 0.7f;
    Place(player, Vector3f(0, 0, 20));  // gone, but past the point of no return
    // 0.7 + 0.55 * 0.5 = 0.975, just short of 1, so the spider still exists here. The 0.1 seconds
    // that follow add 0.05 and carry it over.
    RunFor(0.55);
    EXPECT_GT(attack->proximityLevel, 0.95f);
    // Taken while the body is alive; afterwards only a lookup by ID can tell that it is gone
    // without touching a dead pointer.
    const int32_t spider = body->GetInstanceID();
    RunFor(0.1);
    EXPECT_EQ(FindObjectFromInstanceID(spider), nullptr);  // at 1 it exploded
    EXPECT_FLOAT_EQ(playerHealth->health, 100);            // out of the damage radius
}

TEST_F(EnemyTest, TheExplosionDamagesByDistanceAndPushesOnlyABody) {
    struct Case {
        float distance;
        bool withBody;
        float health;
        bool pushed;
    };
    // At 2.5 units the blast costs 15 of 100 health, with or without a rigid body; at 6 units it
    // neither hurts nor pushes. The last case makes sure that a player without a body takes the
    // damage and raises no exception.
    const Case cases[] = {{2.5f, true, 85, true}, {6, true, 100, false}, {2.5f, false, 85, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Morva::GameObject* player = Player(Vector3f(0, 0, c.distance), c.withBody);
        Spider(Vector3f(0, 0, 0));
        // Called directly, so neither proximity nor the notice pause plays a part and the distance
        // alone decides the result.
        attack->Explode();
        EXPECT_FLOAT_EQ(playerHealth->health, c.health);
        if (c.withBody) {
            // The spider is at the origin and the player on positive z, so a push away from the
            // blast shows as positive z velocity.
            const float pushed = Wrap<MorvaEngine::GameObject>(player)->get_rigidbody()->get_velocity().z;
            EXPECT_EQ(pushed > 0.01f, c.pushed);
        }
        // The effect is spawned at the spider and the spider goes at the end of the frame.
        const int32_t spider = body->GetInstanceID();
        // The clone's name carries the "(Clone)" suffix, which tells it from the template "Boom".
        // Its position must be the spider's origin, not the template's y = -50.
        MorvaEngine::GameObject* boom = MorvaEngine::GameObject::Find(System::String::New("Boom(Clone)"));
        ASSERT_NE(boom, nullptr);
        EXPECT_EQ(boom->get_transform()->get_position(), Vector3::get_zero());
        Frame();
        EXPECT_EQ(FindObjectFromInstanceID(spider), nullptr);
        EXPECT_EQ(Logged("Exception"), 0u);
        // Each case builds its objects anew under the same names and tag, so the old ones must go
        // first: a leftover clone could be found in place of the next case's effect.
        Object::DestroyImmediate(boom);
        DestroyObjectImmediate(player, true);
        DestroyObjectImmediate(root, true);
    }
}

// Counts blinks at three fixed proximity levels, then follows one flash through its colours. The
// counts are ranges because a blink can only happen on a frame.
TEST_F(EnemyTest, BlinksQuickenWithProximityAndEachIsAShortRedFlash) {
    Player(Vector3f(0, 0, 20));
    Spider(Vector3f(0, 0, 0));
    attack->proximityOfNoReturn = 2;  // never
    Attacking();
    struct Case {
        float level;
        int low, high;  // blinks in two seconds (the frame rate rounds the interval up)
    };
    // Over two seconds, 3 to 4 blinks mean one every 0.5 to 0.7 seconds, and 22 to 30 mean one
    // every 0.07 to 0.09. The last level stays just under 1, the level at which the spider
    // explodes.
    for (Case c : {Case{0, 3, 4}, Case{0.5f, 13, 17}, Case{0.999f, 22, 30}}) {
        int blinks = 0;
        float last = blink->blink;
        const double end = Now() + 2;
        while (Now() < end) {
            // Set again before every frame, because the controller changes the level itself: with
            // the player 20 units away it would fall and the blinks would slow down during the
            // count.
            attack->proximityLevel = c.level;
            Frame();
            // Every Blink call flips the value between two states, so one change is one blink. Two
            // blinks within a single frame would cancel out and go uncounted.
            if (blink->blink != last) ++blinks;
            last = blink->blink;
        }
        EXPECT_GE(blinks, c.low) << c.level;
        EXPECT_LE(blinks, c.high) << c.level;
    }
    // Red at the blink, white again 40 ms later.
    attack->proximityLevel = 0;
    // Waits for the next flip so that the colour is read in the very frame of a blink, before the
    // flash has run out.
    float last = blink->blink;
    while (blink->blink == last) Frame();
    MorvaEngine::Material* flashing = attack->proximityRenderer->get_material();  // the renderer's own copy
    EXPECT_EQ(flashing->get_color(), Color::get_red());
    // Three frames outlast the 40 ms flash, while at level 0 the next blink is about half a second
    // away and can't turn the material red again.
    Frames(3);
    EXPECT_EQ(flashing->get_color(), Color::get_white());
}

// The body is placed by hand at three distances from its spawn point, with one frame after each
// for the controller to answer: full speed, slowing down, then settled.
TEST_F(EnemyTest, TheReturnWalksHomeThenSettlesThereAndSleeps) {
    Player(Vector3f(0, 0, 30));
    Spider(Vector3f(2, 0, 0));
    EXPECT_TRUE(back->get_enabled());
    EXPECT_EQ(back->spawnPos, (Vector3{2, 0, 0}));
    // Five units from home the offset of -5 is cut to a direction of length 1. At 2.5, half a unit
    // away, the offset of -0.5 is used as it is, so the spider slows down as it arrives.
    Place(body, Vector3f(7, 0, 0));
    Frame();
    EXPECT_NEAR(motor->movementDirection.x, -1, 1e-5f);  // normalised beyond one unit
    Place(body, Vector3f(2.5f, 0, 0));
    Frame();
    EXPECT_NEAR(motor->movementDirection.x, -0.5f, 1e-5f);
    EXPECT_TRUE(back->get_enabled());
    // About 0.07 units from home on the ground, which is close enough to settle: x and z snap to
    // the spawn point, and the controller switches off itself and the animation.
    Place(body, Vector3f(2.05f, 0.3f, 0.05f));
    Frame();
    EXPECT_FALSE(back->get_enabled());
    EXPECT_FALSE(animation->get_enabled());
    EXPECT_EQ(motor->movementDirection, Vector3::get_zero());
    const Vector3f at = body->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.z, 0);
    EXPECT_NEAR(at.y, 0.3f, 1e-4f);  // its own height kept
}

// Sleeping turns the hierarchy round. Awake, the order is world, enemy, radius; asleep it is
// world, radius, enemy, so that the trigger is not under the enemy that gets deactivated and can
// still wake it.
TEST_F(EnemyTest, EnemiesSleepOutsideTheirRadiusAndWakeWithALargerOne) {
    Morva::GameObject* player = Player(Vector3f(0, 0, 30));
    Morva::GameObject* world = Make("World");
    Morva::GameObject* enemy = Make("Enemy", Vector3f(0, 0, 0), world);
    Morva::GameObject* radiusObject = Make("Radius", Vector3f(0, 0, 0), enemy, false);
    auto* sphere = AddNativeAs<MorvaEngine::SphereCollider>(radiusObject, "SphereCollider");
    sphere->set_isTrigger(true);
    sphere->set_radius(10);
    auto* sleeper = Script<Vantor::DisableOutsideRadius>(radiusObject);
    SetActive(radiusObject, true);

    // Looks at the live objects on every call. All three conditions are needed: the enemy under
    // the radius object, the enemy inactive, and the radius object directly under the world.
    auto asleep = [&] {
        return enemy->GetTransform()->GetParent() == radiusObject->GetTransform() && !enemy->IsActive() &&
               radiusObject->GetTransform()->GetParent() == world->GetTransform();
    };
    // Activation alone puts the enemy to sleep, with no exit event; the player at 30 is well
    // outside the radius of 10.
    EXPECT_TRUE(asleep());
    EXPECT_FLOAT_EQ(sphere->get_radius(), 10);

    auto* playerCollider = Wrap<MorvaEngine::GameObject>(player)->get_collider();
    Morva::GameObject* rock = Make("Rock");
    AddNative(rock, "BoxCollider");
    sleeper->OnTriggerEnter(Wrap<MorvaEngine::GameObject>(rock)->get_collider());
    EXPECT_TRUE(asleep());  // only the player wakes it

    sleeper->OnTriggerEnter(playerCollider);
    EXPECT_FALSE(asleep());
    EXPECT_TRUE(enemy->IsActive());
    EXPECT_EQ(enemy->GetTransform()->GetParent(), world->GetTransform());
    EXPECT_EQ(radiusObject->GetTransform()->GetParent(), enemy->GetTransform());
    // The radius is 11 while awake and 10 while asleep, so a player moving about near the edge
    // doesn't wake the enemy and put it to sleep over and over.
    EXPECT_NEAR(sphere->get_radius(), 11, 1e-4f);
    sleeper->OnTriggerEnter(playerCollider);  // already awake: nothing moves
    EXPECT_EQ(radiusObject->GetTransform()->GetParent(), enemy->GetTransform());

    sleeper->OnTriggerExit(playerCollider);
    EXPECT_TRUE(asleep());
    EXPECT_FLOAT_EQ(sphere->get_radius(), 10);
    // The number of log entries is compared, since a wrong reparenting might leave the hierarchy
    // looking right and show only as a reported error.
    const size_t reports = log.size();
    sleeper->OnTriggerExit(playerCollider);  // asleep already: no parenting under its own child
    EXPECT_TRUE(asleep());
    EXPECT_EQ(log.size(), reports);
}

// Adds nothing to the scene helpers; each prop test builds its own objects.
class PropTest : public SampleScene {};

// The host lives half a second longer than its longest counted part: 1 s of delay + 2 s of
// particles + 0.5 = 3.5, or just 0.5 without parts.
TEST_F(PropTest, TheSequencerCreatesPartsAfterTheirDelaysAndGoesWhenTheLongestHasPlayedOut) {
    Morva::GameObject* emitterPrefab = Make("Flames", Vector3f(0, -50, 0));
    // The longest particle life is what the sequencer adds to the part's delay when it works out
    // its own end.
    static_cast<Morva::ParticleEmitter*>(AddNative(emitterPrefab, "SampleTestEmitter"))->m_MaxEnergy = 2;
    Morva::GameObject* debrisPrefab = Make("Debris", Vector3f(0, -50, 0));
    auto find = [](const char* name) { return MorvaEngine::GameObject::Find(System::String::New(name)); };

    struct Case {
        bool parts;
        double life;  // after the first frame
    };
    for (Case c : {Case{true, 3.5}, Case{false, 0.5}}) {
        SCOPED_TRACE(c.life);
        Morva::GameObject* host = Make("Explosion", Vector3f(1, 0, 0), nullptr, false);
        auto* sequencer = Script<Vantor::EffectSequencer>(host);
        if (c.parts) {
            // Makes a one-element list holding a single part, the form in which the sequencer
            // takes each group of effects.
            auto part = [&](Morva::GameObject* prefab, float delay, float yOffset) {
                auto* p = managed::New<Vantor::ExplosionPart>();
                p->gameObject = Wrap<MorvaEngine::GameObject>(prefab);
                p->delay = delay;
                p->yOffset = yOffset;
                auto* list = managed::Array<Vantor::ExplosionPart*>::New(1);
                (*list)[0] = p;
                return list;
            };
            sequencer->explosionEmitters = part(emitterPrefab, 1, 0);     // 1 + 2 s of particles
            sequencer->miscSpecialEffects = part(debrisPrefab, 0.5f, 2);  // no emitter: not counted
        }
        // Activated only once the lists are filled, as Start reads them during the next frame.
        SetActive(host, true);
        const int32_t id = host->GetInstanceID();
        Frame();  // Start runs here
        if (c.parts) {
            RunFor(0.45);
            EXPECT_EQ(find("Debris(Clone)"), nullptr);
            RunFor(0.1);  // half a second after the frame that started the misc parts
            ASSERT_NE(find("Debris(Clone)"), nullptr);
            // The host's position (1, 0, 0) plus the part's yOffset of 2; the prefab's own place
            // at y = -50 isn't used.
            EXPECT_EQ(find("Debris(Clone)")->get_transform()->get_position(), (Vector3{1, 2, 0}));
            EXPECT_EQ(find("Flames(Clone)"), nullptr);
            RunFor(0.5);
            ASSERT_NE(find("Flames(Clone)"), nullptr);
            EXPECT_EQ(find("Flames(Clone)")->get_transform()->get_position(), (Vector3{1, 0, 0}));
            // 1.05 seconds have run since the first frame. This brings the total to 0.05 short of
            // the expected life, with one frame of allowance, where the host must still exist; the
            // 0.1 seconds below carry it past the end.
            RunFor(c.life - 1.05 + kFrame - 0.05);
        } else {
            RunFor(c.life + kFrame - 0.05);
        }
        EXPECT_NE(FindObjectFromInstanceID(id), nullptr);
        RunFor(0.1);
        EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
        if (c.parts) {
            EXPECT_NE(find("Flames(Clone)"), nullptr);  // the parts live on
        }
    }
}

// The player is placed at several distances, always at a height of 7, and one frame later both the
// plane's scale and its tint are read.
TEST_F(PropTest, TheGlowPlaneGrowsAndBrightensWithThePlayersHorizontalDistance) {
    Morva::GameObject* player = Make("Player", Vector3f(0, 5, 10));
    player->SetTag(kPlayerTag);
    Morva::GameObject* plane = Make("Glow", Vector3f(0, 0, 0), nullptr, false);
    // The scale set before activation is the full size that the plane grows to; it shrinks to 0.2
    // when the player stands over it.
    plane->GetTransform()->SetLocalScale(Vector3f(2, 1, 2));
    MorvaEngine::Material* material = AddRenderer(plane);
    auto* glow = Script<Vantor::GlowPlane>(plane);
    glow->glowColor = Color{1, 0.5f, 0, 1};
    SetActive(plane, true);
    Frame();
    EXPECT_FALSE(glow->get_enabled());  // only while visible
    glow->OnBecameVisible();
    (void)material;
    struct Case {
        float z;
        float scale;  // x
        float brightness;
    };
    // The brightness fits a tenth of the distance held between 0.2 and 0.5: 4 gives 0.4, 2 is
    // raised to 0.2 and 10 is cut to 0.5. The scale at distance 2 is 0.2 + 1.8 * 0.7 = 1.46. At z
    // = 0 the height of 7 would still count as distance if it weren't ignored.
    const Case cases[] = {{10, 2, 0.5f}, {0, 0.2f, 0.2f}, {2, 0.2f + (2 - 0.2f) * 0.7f, 0.2f}, {4, 2, 0.4f}};
    for (const Case& c : cases) {
        player->GetTransform()->SetPosition(Vector3f(0, 7, c.z));
        Frame();
        EXPECT_NEAR(plane->GetTransform()->GetLocalScale().x, c.scale, 1e-4f) << c.z;
        const Color tint = glow->mat->GetColor(System::String::New("_TintColor"));
        EXPECT_NEAR(tint.r, c.brightness, 1e-4f) << c.z;
        // The glow colour's green is 0.5, so this channel shows that the brightness scales the
        // colour rather than replacing it.
        EXPECT_NEAR(tint.g, 0.5f * c.brightness, 1e-4f) << c.z;
    }
    glow->OnBecameInvisible();
    EXPECT_FALSE(glow->get_enabled());
}

// Both scripts sit on one plane and work in two steps: a value is worked out first and reaches the
// material only in OnWillRenderObject, so each check calls that before reading the material.
TEST_F(PropTest, TheAngleFadeAndTheBlinkWriteTheSharedMaterialJustBeforeRendering) {
    Morva::GameObject* cameraObject = Make("Eye", Vector3f(0, 10, 0));
    Morva::GameObject* plane = Make("Decal", Vector3f(0, 0, 0), nullptr, false);
    MorvaEngine::Material* material = AddRenderer(plane);
    auto* fade = Script<Vantor::GlowPlaneAngleFade>(plane);
    fade->cameraTransform = Wrap<MorvaEngine::Transform>(cameraObject->GetTransform());
    fade->glowColor = Color{1, 1, 1, 1};
    auto* blink = Script<Vantor::SelfIlluminationBlink>(plane);
    SetActive(plane, true);
    struct Case {
        float pitch;  // degrees down from the horizon
        float dot;
    };
    // The expected value is 1.5 * (sin(pitch) - 0.25), not below 0. Straight down gives 1.5 * 0.75
    // = 1.125, level gives -0.375 and so 0, and 30 degrees gives 0.375.
    for (Case c : {Case{90, 1.125f}, Case{0, 0}, Case{30, 1.5f * (0.5f - 0.25f)}}) {
        // The angles are given in radians, hence the factor of pi / 180. Only the rotation changes
        // between cases, so the fade follows where the camera looks, not where it is.
        cameraObject->GetTransform()->SetRotation(EulerToQuaternion(Vector3f(c.pitch * 0.0174533f, 0, 0)));
        Frame();
        EXPECT_NEAR(fade->dot, c.dot, 1e-4f) << c.pitch;
        fade->OnWillRenderObject();
        EXPECT_NEAR(material->GetColor(System::String::New("_TintColor")).r, c.dot, 1e-4f);
    }
    // The first call switches the strength to 1 and the second back to 0, which is why the spider
    // test can count blinks by changes.
    blink->Blink();
    blink->OnWillRenderObject();
    EXPECT_FLOAT_EQ(MaterialFloat(material, "_SelfIllumStrength"), 1);
    blink->Blink();
    blink->OnWillRenderObject();
    EXPECT_FLOAT_EQ(MaterialFloat(material, "_SelfIllumStrength"), 0);
}

// While off screen the script is disabled and the offset stays at 0. Once visible, the offset
// comes from the clock and not from a sum over frames, so the belt appears where it would be had
// it kept moving.
TEST_F(PropTest, TheConveyorStandsStillOffScreenAndShowsTheCurrentOffsetWhenBack) {
    Morva::GameObject* belt = Make("Belt", Vector3f(0, 0, 0), nullptr, false);
    MorvaEngine::Material* material = AddRenderer(belt);
    auto* conveyor = Script<Vantor::conveyorBelt>(belt);
    conveyor->mat = material;
    conveyor->scrollSpeed = 0.25f;
    SetActive(belt, true);
    Frames(30);
    EXPECT_FALSE(conveyor->get_enabled());
    EXPECT_FLOAT_EQ(material->GetTextureOffset(System::String::New("_MainTex")).y, 0);
    conveyor->OnBecameVisible();
    Frame();
    // Only the fraction is kept, so the offset stays above -1 and loses no precision over time. At
    // 6 seconds, 6 * 0.25 = 1.5 gives -0.5.
    const float expected = -std::fmod(float(Now()) * 0.25f, 1.0f);
    EXPECT_NEAR(material->GetTextureOffset(System::String::New("_MainTex")).y, expected, 1e-3f);
    // The bump map must move by the same offset as the main texture, or the relief would slide
    // across the picture.
    EXPECT_NEAR(material->GetTextureOffset(System::String::New("_BumpMap")).y, expected, 1e-3f);
    EXPECT_FLOAT_EQ(material->GetTextureOffset(System::String::New("_MainTex")).x, 0);
}

}  // namespace SampleEnemyTests
