// The animation blenders: the player's choice of move with its preference for the current one, the idle
// weight and footstep spacing; the mech's turning weights; the spider's sectors; the two harnesses'
// slider rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "game/effects/samples/CharacterAnimation.h"
#include "game/effects/samples/Movement.h"
#include "game/effects/samples/Signals.h"
#include "game/effects/tests/SampleWorld.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace SampleAnimationTests {

using MorvaEngine::Vector3;
using sampletest::MessageProbe;
using sampletest::SampleScene;

// Angles are in degrees, signed, with 0 ahead and positive to the right. SectorWeights fills the
// array in the order forward, right, back, left, which is the order the case fields are compared
// in below.
TEST(SampleSpiderSectors, WeightsFollowTheQuarterTheMovementLiesIn) {
    struct Case {
        float a;
        float forward, right, back, left;
    };
    // Between two neighbouring directions the weight fades linearly over 90 degrees: at 45,
    // halfway from forward to right, each gets 0.5.
    const Case cases[] = {
        {0, 1, 0, 0, 0},         {45, 0.5f, 0.5f, 0, 0}, {90, 0, 1, 0, 0},
        {135, 0, 0.5f, 0.5f, 0}, {180, 0, 0, 1, 0},      {-45, 0.5f, 0, 0, 0.5f},
        {-90, 0, 0, 0, 1},       {-135, 0, 0, 0.5f, 1},  // behind on the left the left weight stays 1
        {-180, 0, 0, 1, 1},                              // straight back from the left: back and left both 1
    };
    for (const Case& c : cases) {
        float w[4];
        Vantor::SpiderAnimation::SectorWeights(c.a, w);
        EXPECT_NEAR(w[0], c.forward, 1e-5f) << c.a;
        EXPECT_NEAR(w[1], c.right, 1e-5f) << c.a;
        EXPECT_NEAR(w[2], c.back, 1e-5f) << c.a;
        EXPECT_NEAR(w[3], c.left, 1e-5f) << c.a;
    }
}

TEST(SampleSpiderSectors, TheHarnessSnapsToMultiplesOf45WithinTenDegrees) {
    struct Case {
        float in, out;
    };
    // The inputs bracket the limit: 99 lies 9 from 90 and snaps, 100 lies exactly 10 away and
    // stays, so the limit itself is excluded. 112 is 22 from 90 and 23 from 135, too far from
    // both. 355 gives 360, not 0: the result is not wrapped.
    for (Case c : {Case{40, 45}, Case{30, 30}, Case{0, 0}, Case{9.9f, 0}, Case{355, 360}, Case{99, 90}, Case{100, 100},
                   Case{112, 112}, Case{136, 135}})
        EXPECT_FLOAT_EQ(Vantor::SpiderAnimationTest::SnapAngle(c.in), c.out) << c.in;
}

// Builds animated characters in a fixed order: make the clips, pass them to Character, attach the
// script under test and fill in its fields, then activate the object. The Morva types are the
// native objects and the MorvaEngine types their script-side wrappers; the helpers convert between
// the two.
class AnimatedTest : public SampleScene {
  protected:
    // A looping legacy clip of the given length (moving nothing that matters).
    MorvaEngine::AnimationClip* Clip(const char* name, float length) {
        Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
        clip->SetName(name);
        clip->SetWrapMode(2);
        clip->AwakeAfterLoad(0);
        Vector3Curve position;
        position.path = "Child";
        // The second key's time is the only place the length enters the clip, so it decides how
        // long one cycle lasts.
        KeyframeTpl<Vector3f> a(0.0f, Vector3f(0, 0, 0)), b(length, Vector3f(1, 0, 0));
        KeyframeTpl<Vector3f> keys[2] = {a, b};
        position.curve.Assign(keys, keys + 2);
        clip->GetPositionCurves().push_back(position);
        clip->NotifyChanged();
        // An ID is kept instead of a pointer, so that TearDown can look the clip up and pass over
        // one that is already gone.
        clips_.push_back(clip->GetInstanceID());
        return Wrap<MorvaEngine::AnimationClip>(clip);
    }
    // A character (inactive until the test wakes it) with a rigid body, a child and an Animation of these clips.
    Morva::GameObject* Character(std::vector<MorvaEngine::AnimationClip*> clips) {
        Morva::GameObject* go = Make("Character", Vector3f(0, 0, 0), nullptr, false);
        // The name matches the path in Clip's position curve, and PlayerAnimationTest takes this
        // first child as the upper body bone.
        Make("Child", Vector3f(0, 0, 0), go);
        body = AddNativeAs<MorvaEngine::Rigidbody>(go, "Rigidbody");
        // Without gravity the body's velocity stays what the test sets, with no falling speed
        // added as frames run.
        body->set_useGravity(false);
        auto* animation = static_cast<Morva::Animation*>(AddNative(go, "Animation"));
        Morva::Animation::Clips list;
        // SetClips takes native pointers, so each wrapper is turned back into the native clip
        // behind it.
        for (MorvaEngine::AnimationClip* clip : clips)
            list.push_back(
                PPtr<Morva::AnimationClip>(static_cast<Morva::AnimationClip*>(GetCachedPtrFromScriptingWrapper(clip))));
        animation->SetClips(list);
        managedAnimation = Wrap<MorvaEngine::Animation>(animation);
        return go;
    }
    // Looks the state up by clip name, so the clips of one character need distinct names. Valid
    // only after Character has set managedAnimation.
    MorvaEngine::AnimationState* State(MorvaEngine::AnimationClip* clip) {
        return managedAnimation->get_Item(clip->get_name());
    }
    void TearDown() override {
        // The clips are not part of the scene and are destroyed separately, after the base class
        // has done its own teardown.
        SampleScene::TearDown();
        for (int32_t id : clips_)
            if (Morva::Object* clip = FindObjectFromInstanceID(id)) DestroyObjectImmediate(clip, false);
    }
    MorvaEngine::Rigidbody* body = nullptr;
    MorvaEngine::Animation* managedAnimation = nullptr;

  private:
    std::vector<int32_t> clips_;
};

// FixedUpdate is called by hand, so no physics step alters the velocities between setting them and
// reading the weights. Positive yaw turns right, and the weight grows with the turning rate: 50
// degrees a second gives 0.5, 100 gives 1.
TEST_F(AnimatedTest, TheMechTurningOnTheSpotPlaysOneTurnClipAtTheFullRatio) {
    MorvaEngine::AnimationClip* idle = Clip("idle", 1);
    MorvaEngine::AnimationClip* walk = Clip("walk", 1);
    MorvaEngine::AnimationClip* left = Clip("turnLeft", 2);
    MorvaEngine::AnimationClip* right = Clip("turnRight", 2);
    Morva::GameObject* go = Character({idle, walk, left, right});
    auto* mech = Script<Vantor::MechAnimation>(go);
    mech->rigid = body;
    mech->idle = idle;
    mech->walk = walk;
    mech->turnLeft = left;
    mech->turnRight = right;
    SetActive(go, true);

    struct Case {
        float degreesPerSecond;
        float left, right;
    };
    for (Case c : {Case{100, 0, 1}, Case{-100, 1, 0}, Case{50, 0, 0.5f}}) {
        body->set_velocity(Vector3{0, 0, 0});
        // The body takes radians per second, so the degrees are multiplied by pi / 180: 100
        // becomes about 1.745.
        body->set_angularVelocity(Vector3{0, c.degreesPerSecond * 0.017453292f, 0});
        mech->FixedUpdate();
        EXPECT_NEAR(State(left)->get_weight(), c.left, 1e-4f) << c.degreesPerSecond;
        EXPECT_NEAR(State(right)->get_weight(), c.right, 1e-4f) << c.degreesPerSecond;
        EXPECT_NEAR(State(walk)->get_weight(), 0, 1e-4f);
    }
    body->set_angularVelocity(Vector3{0, 100 * 0.017453292f, 0});
    mech->FixedUpdate();
    // The walk clip lasts 1 s and the turn clips 2 s; their ratio times 1.33 gives a speed of
    // 0.665 at full turning weight.
    EXPECT_NEAR(State(walk)->get_speed(), 1.0f / 2.0f * 1.33f, 1e-4f);
    // The turn clip takes its time from the walk clip, so that the feet of both stay in phase when
    // they are blended.
    EXPECT_FLOAT_EQ(State(left)->get_time(), State(walk)->get_time());
}

TEST_F(AnimatedTest, TheMechHarnessKeepsWalkingAndTurningWithinOne) {
    // The harness gets no clips and no Animation: the two slider handlers need only the two
    // numbers.
    Morva::GameObject* go = Make("Harness");
    auto* harness = Script<Vantor::MechAnimationTest>(go);
    struct Case {
        float walking, turning;
        bool walkingMoved;  // which slider the player moved
        float walkingAfter, turningAfter;
    };
    const Case cases[] = {
        {0.8f, 0.5f, false, 0.5f, 0.5f},   // turning moved to 0.5 clamps walking
        {0.7f, -0.6f, true, 0.7f, -0.3f},  // walking moved to 0.7 clamps turning, keeping its sign
        {0.2f, 0.3f, false, 0.2f, 0.3f},   // within one: nothing changes
    };
    for (const Case& c : cases) {
        harness->walking = c.walking;
        harness->turning = c.turning;
        // Only the moved slider's handler runs, and the other slider gives way. With walking 0.8
        // and turning moved to 0.5 the sum is 1.3, so walking drops to 1 - 0.5 = 0.5.
        if (c.walkingMoved)
            harness->WalkingChanged();
        else
            harness->TurningChanged();
        EXPECT_NEAR(harness->walking, c.walkingAfter, 1e-5f);
        EXPECT_NEAR(harness->turning, c.turningAfter, 1e-5f);
    }
}

TEST_F(AnimatedTest, TheSpiderWakesForwardSleepsBackwardAndSteersByItsMotor) {
    std::vector<MorvaEngine::AnimationClip*> clips{Clip("activate", 0.5f), Clip("forward", 0.6f), Clip("back", 0.6f),
                                                   Clip("left", 0.6f), Clip("right", 0.6f)};
    Morva::GameObject* go = Character(clips);
    auto* motor = Script<Vantor::MovementMotor>(go);
    auto* spider = Script<Vantor::SpiderAnimation>(go);
    spider->motor = motor;
    spider->activateAnim = clips[0];
    spider->forwardAnim = clips[1];
    spider->backAnim = clips[2];
    spider->leftAnim = clips[3];
    spider->rightAnim = clips[4];
    // Waking starts the activation clip, so the motor and all the clips must be assigned before
    // this.
    SetActive(go, true);
    EXPECT_FLOAT_EQ(State(clips[0])->get_speed(), 1);  // waking plays forward
    EXPECT_FLOAT_EQ(State(clips[0])->get_weight(), 1);

    motor->movementDirection = Vector3{1, 0, 0};  // facing +z, moving right: a = 90
    Frame();
    EXPECT_NEAR(State(clips[4])->get_weight(), 1, 1e-5f);
    EXPECT_NEAR(State(clips[1])->get_weight(), 0, 1e-5f);
    EXPECT_NEAR(State(clips[1])->get_speed(), 1, 1e-5f);  // the speed of all four is the motor's
    // This direction points straight ahead, so if it were heeded the full weight would move from
    // the right clip to the forward one.
    motor->movementDirection = Vector3{0, 0, 0.005f};     // too slow to steer: the weights stay
    Frame();
    EXPECT_NEAR(State(clips[4])->get_weight(), 1, 1e-5f);

    spider->set_enabled(false);  // going to sleep: the wake-up clip backwards from its end
    EXPECT_FLOAT_EQ(State(clips[0])->get_speed(), -1);
    // Only the script is disabled; the object and its Animation stay active, which lets the
    // reversed clip keep playing.
    EXPECT_TRUE(managedAnimation->IsPlaying(clips[0]->get_name()));
}

TEST_F(AnimatedTest, FootstepsJitterPitchWithoutAClipAndLeaveADisabledSourceAlone) {
    Morva::GameObject* go = Make("Feet");
    auto* source = AddNativeAs<MorvaEngine::AudioSource>(go, "AudioSource");
    auto* feet = Script<Vantor::FootstepHandler>(go);
    feet->audioSource = source;
    // The pitch is drawn anew at each step, so the range is checked over twenty draws and not just
    // one.
    for (int i = 0; i < 20; ++i) {
        feet->OnFootstep();
        EXPECT_GE(source->get_pitch(), 0.98f);
        EXPECT_LE(source->get_pitch(), 1.02f);
    }
    EXPECT_EQ(Logged("Exception"), 0u);  // the one-shot has no clip: nothing sounds, nothing fails
    // Kept to show that no new pitch is drawn once the source is disabled.
    const float pitch = source->get_pitch();
    source->set_enabled(false);
    feet->OnFootstep();  // a disabled source is left alone
    EXPECT_FLOAT_EQ(source->get_pitch(), pitch);
}

// Adds a complete player: one move clip for each velocity given to Build, and a probe that records
// the footstep messages with their times.
class PlayerAnimationTest : public AnimatedTest {
  protected:
    // The clip list starts with idle, turn and shoot, so move i uses clip 3 + i. walkLength is the
    // cycle length of every move clip, and a short one makes the footstep phase wrap more often.
    void Build(std::vector<Vector3> velocities, float walkLength = 1) {
        std::vector<MorvaEngine::AnimationClip*> clips{Clip("idle", 2), Clip("turn", 1), Clip("shoot", 0.5f)};
        for (size_t i = 0; i < velocities.size(); ++i)
            clips.push_back(Clip(("move" + std::to_string(i)).c_str(), walkLength));
        Morva::GameObject* go = Character(clips);
        player = Script<Vantor::PlayerAnimation>(go);
        player->rigid = body;
        player->rootBone = Wrap<MorvaEngine::Transform>(go->GetTransform());
        player->upperBodyBone = Wrap<MorvaEngine::Transform>(go->GetTransform()->GetChild(0));
        player->idle = clips[0];
        player->turn = clips[1];
        player->shootAdditive = clips[2];
        player->animationComponent = managedAnimation;
        player->moveAnimations = managed::Array<Vantor::MoveAnimation*>::New(int32_t(velocities.size()));
        for (size_t i = 0; i < velocities.size(); ++i) {
            auto* move = managed::New<Vantor::MoveAnimation>();
            move->clip = clips[3 + i];
            move->velocity = velocities[i];
            (*player->moveAnimations)[int32_t(i)] = move;
        }
        // The footstep signal sends OnFootstep to this separate object, so the tests count steps
        // without needing any sound.
        probe = Script<MessageProbe>(Make("Feet"));
        auto* item = managed::New<Vantor::ReceiverItem>();
        item->receiver = probe->get_gameObject();
        item->action = System::String::New("OnFootstep");
        player->footstepSignals->receivers = managed::Array<Vantor::ReceiverItem*>::New(1);
        (*player->footstepSignals->receivers)[0] = item;
        // Activation comes last, so the player wakes with its bones, clips, moves and signal
        // receiver all in place.
        SetActive(go, true);
    }
    // Index of the move now chosen, compared by identity, or -1 when none is.
    int Best() const {
        for (int i = 0; i < player->moveAnimations->Length(); ++i)
            if ((*player->moveAnimations)[i] == player->bestAnimation) return i;
        return -1;
    }
    Vantor::PlayerAnimation* player = nullptr;
    MessageProbe* probe = nullptr;
};

TEST_F(PlayerAnimationTest, StandingStillBlendsIdleInWithoutMovesOrFootsteps) {
    Build({{0, 0, 2}});
    Frames(6);  // 0.1 s
    // Each frame closes 10 x the frame time of the remaining gap to 1. At 1/60 s that is a sixth,
    // so six frames leave (5/6)^6 = 0.335 of the gap and the weight is about 0.665. Thirty more
    // frames bring it to about 0.999.
    EXPECT_NEAR(player->idleWeight, 1 - std::pow(1 - 10 * float(kFrame), 6), 0.02f);
    EXPECT_NEAR(State(player->idle.Get())->get_weight(), player->idleWeight, 1e-5f);
    Frames(30);
    EXPECT_GT(player->idleWeight, 0.99f);
    EXPECT_EQ(player->bestAnimation, nullptr);
    EXPECT_EQ(probe->Count("OnFootstep"), 0u);
}

TEST_F(PlayerAnimationTest, TheBestMoveWinsByAngleAndSpeedAndTheCurrentOneIsPreferred) {
    // Forward at the strafe's own speed, and a slower strafe to the right.
    Build({{0, 0, 3}, {2, 0, 0}});
    struct Step {
        float angle, speed;
        int best;
    };
    // A move's score is its angle difference in degrees plus its speed difference, the current
    // move's score is multiplied by 0.9, and the lowest wins. The order matters because each step
    // starts from the previous choice: 46 degrees at speed 2 appears twice and keeps a different
    // move each time. In the last step the strafe scores 35 against 56 x 0.9 = 50.4 and takes over
    // again.
    const Step steps[] = {
        {90, 3, 1},  // strafing right: the angle term dominates the closer speed of the forward move
        {60, 2, 1},  // strafe 30, forward 61
        {46, 2, 1},  // strafe 44 x 0.9 = 39.6 against 47: kept
        {40, 2, 0},  // strafe 45 against forward 41: clearly beaten
        {46, 2, 0},  // forward 47 x 0.9 = 42.3 against strafe 44: kept
        {55, 2, 1},
    };
    for (const Step& s : steps) {
        // Angle and speed are written straight into the player and Update is called directly; no
        // frame runs that could derive them from the resting body.
        player->angle = s.angle;
        player->speed = s.speed;
        player->Update();
        EXPECT_EQ(Best(), s.best) << s.angle;
    }
    // At zero speed no move is chosen, whatever the angle and the previous choice.
    player->speed = 0;
    player->Update();
    EXPECT_EQ(player->bestAnimation, nullptr);
}

TEST_F(PlayerAnimationTest, FootstepsComeOnPhaseWrapsNoCloserThanATenthOfASecond) {
    Build({{0, 0, 3}}, 0.05f);  // a very fast cycle: two wraps a frame would be possible
    for (int i = 0; i < 90; ++i) {
        // Set again before each frame so that the body keeps exactly the speed of the only move.
        body->set_velocity(Vector3{0, 0, 3});
        Frame();
    }
    // An assertion, since with fewer than two recorded steps the spacing loop below would pass
    // without checking anything. The 90 frames last 1.5 s, which leaves ample room for five steps
    // a tenth of a second apart.
    ASSERT_GE(probe->times.size(), 5u);
    for (size_t i = 1; i < probe->times.size(); ++i) EXPECT_GT(probe->times[i] - probe->times[i - 1], 0.1 - 1e-6) << i;
    EXPECT_EQ(Best(), 0);
    EXPECT_LT(player->idleWeight, 0.1f);
}

}  // namespace SampleAnimationTests
