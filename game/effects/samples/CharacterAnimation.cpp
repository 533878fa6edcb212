/*
 * Blends legacy animation clips by measured or commanded motion for a player, a mech and a spider,
 * and drives two test rigs from on-screen sliders. Setup in Awake or OnEnable puts clips on
 * layers, and the per-frame methods then change only weights, speeds and times, finding states
 * again by clip name. For the player, FixedUpdate measures the motion, Update picks the move clip
 * from it, and LateUpdate twists the legs, leaving the lower-body directions that the next Update
 * tests for the turn clip. Footsteps come from one shared helper that watches a repeating phase of
 * a playing clip. The bindings at the end register the fields and methods by name and mark runtime
 * state as not serialized.
 */
#include "game/effects/samples/CharacterAnimation.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/effects/samples/Movement.h"
#include "game/effects/samples/Signals.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/gui/GUILayout.h"
#include "scripting-api/gui/GUILayoutEntries.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace Vantor {

using MorvaEngine::AnimationState;
using MorvaEngine::Mathf;
using MorvaEngine::Quaternion;
using MorvaEngine::Time;
using MorvaEngine::Vector3;

namespace {
constexpr float kCharacterRadToDeg = 57.29578f;
constexpr float kCharacterDegToRad = 0.017453292f;

// The lookup goes by the clip's name, so a clip must be present on the component under that name.
// Callers use the returned state at once, without a null test.
AnimationState* StateOfClip(const managed::Ref<MorvaEngine::Animation>& animation,
                            const managed::Ref<MorvaEngine::AnimationClip>& clip) {
    return animation->get_Item(clip->get_name());
}

// A new footstep when the phase wrapped, at least 0.1 s after the previous one.
void StepOnPhaseWrap(MorvaEngine::MonoBehaviour* owner, SignalSender* signals, float phase, float& lastAnimTime,
                     float& lastFootstepTime) {
    const float now = Time::get_time();
    // A phase lower than the last one means a cycle ended: 0.95 followed by 0.05 sends a step,
    // 0.05 followed by 0.30 does not. The time condition limits steps to about ten a second when
    // the phase jumps around.
    if (phase < lastAnimTime && now > lastFootstepTime + 0.1f) {
        signals->SendSignals(owner);
        lastFootstepTime = now;
    }
    // The phase is stored even when no step was sent, so a wrap that falls inside the 0.1 s is
    // dropped and not sent late.
    lastAnimTime = phase;
}

// The clip array must be in the order forward, right, back, left, because weights are matched to
// clips by index alone.
void SetDirectionalWeights(const managed::Ref<MorvaEngine::Animation>& animation, float a,
                           const managed::Ref<MorvaEngine::AnimationClip>* clips /* forward, right, back, left */) {
    float weights[4];
    SpiderAnimation::SectorWeights(a, weights);
    for (int i = 0; i < 4; ++i) StateOfClip(animation, clips[i])->set_weight(weights[i]);
}

System::String* SliderLabel(const char16_t* text, float value) {
    return System::String::NewUtf16(std::u16string(text) + managed::corlib::ToString(value, u"0.00"));
}

// The layout calls take an array of options, so a single width is wrapped in a new one-element
// array on each call.
managed::Array<MorvaEngine::GUILayoutOption*>* SliderWidth(float pixels) {
    auto* options = managed::Array<MorvaEngine::GUILayoutOption*>::New(1);
    (*options)[0] = MorvaEngine::GUILayout::Width(pixels);
    return options;
}

// The mech's three clips of layer 1 over idle on layer 0.
void SetUpMechStates(const managed::Ref<MorvaEngine::Animation>& animation,
                     const managed::Ref<MorvaEngine::AnimationClip>& idle,
                     const managed::Ref<MorvaEngine::AnimationClip>& walk,
                     const managed::Ref<MorvaEngine::AnimationClip>& turnLeft,
                     const managed::Ref<MorvaEngine::AnimationClip>& turnRight) {
    // Idle stays at full weight on the lower layer, and the mechs' FixedUpdate never touches it;
    // the weights on layer 1 decide how much of it is covered.
    AnimationState* idleState = StateOfClip(animation, idle);
    idleState->set_layer(0);
    idleState->set_weight(1);
    idleState->set_enabled(true);
    const managed::Ref<MorvaEngine::AnimationClip>* moving[] = {&walk, &turnLeft, &turnRight};
    // Starting values only: the walk has full weight until the first FixedUpdate replaces all
    // three from the body's motion.
    const float weights[] = {1, 0, 0};
    for (int i = 0; i < 3; ++i) {
        AnimationState* state = StateOfClip(animation, *moving[i]);
        state->set_layer(1);
        state->set_weight(weights[i]);
        state->set_enabled(true);
    }
}
}  // namespace

// The vertical part is removed in place before anything is derived, so speed and angle are
// horizontal, like the measured values they are compared with. A velocity of (3, 5, 4) becomes (3,
// 0, 4), with speed 5 and an angle of about 37 degrees.
void MoveAnimation::Init() {
    velocity.y = 0;
    speed = velocity.get_magnitude();
    angle = PlayerAnimation::HorizontalAngle(velocity);
}

// Starting with an empty array lets the loops over the moves run zero times when none are
// assigned.
PlayerAnimation::PlayerAnimation()
    : moveAnimations(managed::Array<MoveAnimation*>::New(0)), footstepSignals(managed::New<SignalSender>()) {}

// The arguments are x then z, which turns the usual angle from the x axis into a heading from +z.
// The y part is ignored and the result lies between -180 and 180: (1, 0, -1) gives 135.
float PlayerAnimation::HorizontalAngle(Vector3 direction) {
    return Mathf::Atan2(direction.x, direction.z) * kCharacterRadToDeg;
}

void PlayerAnimation::Awake() {
    tr = rigid->get_transform();
    // Seeding the last position keeps the first FixedUpdate from measuring a huge velocity from
    // the origin to the spawn point.
    lastPosition = tr->get_position();
    const managed::Ref<MorvaEngine::Animation>& animation = animationComponent;
    for (MoveAnimation* move : *moveAnimations) {
        // Speed and angle of a move are not serialized, so they have to be derived here before
        // Update compares them.
        move->Init();
        AnimationState* state = StateOfClip(animation, move->clip);
        state->set_layer(1);
        state->set_enabled(true);
    }
    // This comes after the loop because it acts on the states already placed on layer 1; the
    // directional moves then keep a common rhythm while they are blended.
    animationComponent->SyncLayer(1);
    StateOfClip(animation, idle)->set_layer(2);
    StateOfClip(animation, turn)->set_layer(3);
    StateOfClip(animation, idle)->set_enabled(true);
    // Layer, weight, speed and blend mode are set once here, since the fire handlers only switch
    // the state on and off. Additive blending adds the recoil to whatever the lower layers play.
    AnimationState* shoot = StateOfClip(animation, shootAdditive);
    shoot->set_layer(4);
    shoot->set_weight(1);
    shoot->set_speed(0.6f);
    shoot->set_blendMode(MorvaEngine::AnimationBlendMode::Additive);
}

// Velocity comes from the distance covered since the last physics step and not from the rigidbody:
// 0.1 units in 0.02 s is 5 units a second. A body pushing against a wall therefore counts as
// standing.
void PlayerAnimation::FixedUpdate() {
    const Vector3 position = tr->get_position();
    velocity = (position - lastPosition) / Time::get_deltaTime();
    // Move velocities are given in character space, so the measured one is turned into that space
    // before its speed and angle are taken. The world-space velocity is kept as well, for
    // LateUpdate.
    localVelocity = tr->InverseTransformDirection(velocity);
    localVelocity.y = 0;
    speed = localVelocity.get_magnitude();
    angle = HorizontalAngle(localVelocity);
    lastPosition = position;
}

void PlayerAnimation::Update() {
    const float deltaTime = Time::get_deltaTime();
    // The limits are passed high to low, so slow means idle: with the defaults 2 and 0.5, a speed
    // of 2 or more gives 0, 1.25 gives 0.5, and 0.5 or less gives 1. The weight closes a fraction
    // of the difference per frame, 20 percent at 0.02 s, so it does not jump.
    idleWeight = Mathf::Lerp(idleWeight, Mathf::InverseLerp(minWalkSpeed, maxIdleSpeed, speed), deltaTime * 10);
    const managed::Ref<MorvaEngine::Animation>& animation = animationComponent;
    StateOfClip(animation, idle)->set_weight(idleWeight);

    if (speed > 0) {
        float smallest = std::numeric_limits<float>::infinity();
        MoveAnimation* best = nullptr;
        for (MoveAnimation* move : *moveAnimations) {
            // Degrees and units per second are simply added: 10 degrees and 1 unit off scores 11,
            // so direction usually outweighs speed. DeltaAngle measures the short way round,
            // making 170 and -170 only 20 apart.
            float diff = Mathf::Abs(Mathf::DeltaAngle(angle, move->angle)) + Mathf::Abs(speed - move->speed);
            // With a raw score of 10 the current move counts as 9, so a rival at 9.5 does not
            // replace it. Without this, motion halfway between two moves would flicker from one
            // clip to the other.
            if (move == bestAnimation) diff *= 0.9f;  // the current choice is kept unless clearly beaten
            if (diff < smallest) {
                smallest = diff;
                best = move;
            }
        }
        bestAnimation = best;
        if (best != nullptr) animationComponent->CrossFade(best->clip->get_name());
    } else {
        // Forgetting the choice when still also clears its advantage, so the next start picks the
        // move on its score alone.
        bestAnimation = nullptr;
    }

    // The two directions were left by the previous LateUpdate. They differ while the legs are
    // catching up with the aim, and the idle weight keeps the turn clip from starting during a
    // walk.
    if (lowerBodyForward != lowerBodyForwardTarget && idleWeight >= 0.9f)
        animationComponent->CrossFade(turn->get_name(), 0.05f);

    // The phase is twice the clip's normalized time plus 0.1, so it wraps at 0.45 and 0.95 of the
    // cycle. The idle limit silences steps from a move clip that is mostly covered by idle.
    if (bestAnimation != nullptr && idleWeight < 0.9f) {
        // Two steps per walk cycle.
        const float phase =
            Mathf::Repeat(StateOfClip(animation, bestAnimation->clip)->get_normalizedTime() * 2 + 0.1f, 1);
        StepOnPhaseWrap(this, footstepSignals, phase, lastAnimTime, lastFootstepTime);
    }
}

// The twist is multiplied onto the bones' current rotations, so this relies on the animation
// having posed them afresh in the frame. On bones that are not rewritten the twist would add up
// frame after frame.
void PlayerAnimation::LateUpdate() {
    const float deltaTime = Time::get_deltaTime();
    const Vector3 up = Vector3::get_up();
    // The value falls below 1 as soon as the speed exceeds maxIdleSpeed, so the moving branch
    // begins there and not at minWalkSpeed.
    if (Mathf::InverseLerp(minWalkSpeed, maxIdleSpeed, speed) < 1) {
        // The animated velocity in character space, from the moves blended in that go the measured way.
        Vector3 animated = Vector3::get_zero();
        for (MoveAnimation* move : *moveAnimations) {
            const float weight = StateOfClip(animationComponent, move->clip)->get_weight();
            if (weight == 0) continue;
            // A move pointing against the measured motion, such as a backward clip still fading
            // out, would cancel part of the sum and spoil its direction.
            if (Vector3::Dot(move->velocity, localVelocity) <= 0) continue;
            animated = animated + move->velocity * weight;
        }
        // This is the yaw the blended clips lack: if they walk along a heading of 0 while the body
        // really moves along 30, the legs must turn by 30 degrees. Both headings are in world
        // space, hence the rotation applied to the animated velocity.
        const float target =
            Mathf::DeltaAngle(HorizontalAngle(tr->get_rotation() * animated), HorizontalAngle(velocity));
        lowerBodyDeltaAngle = Mathf::LerpAngle(lowerBodyDeltaAngle, target, deltaTime * 10);
        // Both directions are refreshed while moving, so the standing branch starts from the
        // current facing and leg direction.
        lowerBodyForwardTarget = tr->get_forward();
        lowerBodyForward = Quaternion::AngleAxis(lowerBodyDeltaAngle, up) * lowerBodyForwardTarget;
    } else {
        // Standing: the legs catch up with the aim at 520 degrees a second once it is 80 degrees away.
        lowerBodyForward =
            Vector3::RotateTowards(lowerBodyForward, lowerBodyForwardTarget, deltaTime * 520 * kCharacterDegToRad, 1);
        // The legs' direction is held in world space, so the offset grows as the character turns
        // above planted feet. Facing 90 with the legs at 0 gives -90, which passes the limit of 80
        // and makes the facing the new target; at 0.02 s a frame the legs then follow by 10.4
        // degrees each time.
        lowerBodyDeltaAngle = Mathf::DeltaAngle(HorizontalAngle(tr->get_forward()), HorizontalAngle(lowerBodyForward));
        if (Mathf::Abs(lowerBodyDeltaAngle) > 80) lowerBodyForwardTarget = tr->get_forward();
    }
    const Quaternion twist = Quaternion::AngleAxis(lowerBodyDeltaAngle, up);
    rootBone->set_rotation(twist * rootBone->get_rotation());
    // The inverse twist takes the root's turn back out, so the torso keeps its aim while the legs
    // point elsewhere. The root must be turned first: with this bone below it, the rotation read
    // here already contains the twist.
    upperBodyBone->set_rotation(Quaternion::Inverse(twist) * upperBodyBone->get_rotation());
}

void PlayerAnimation::OnStartFire() {
    // A shot begun while time is stopped is ignored. Stopping has no such test, so releasing the
    // trigger during a pause still ends the additive clip.
    if (Time::get_timeScale() == 0) return;
    StateOfClip(animationComponent, shootAdditive)->set_enabled(true);
}

void PlayerAnimation::OnStopFire() { StateOfClip(animationComponent, shootAdditive)->set_enabled(false); }

void FootstepHandler::OnCollisionEnter(MorvaEngine::Collision* collision) {
    // Each new contact replaces the material, and leaving a surface does not clear it.
    physicMaterial = collision->get_collider()->get_sharedMaterial();
}

void FootstepHandler::OnFootstep() {
    if (!audioSource->get_enabled()) return;
    audioSource->set_pitch(MorvaEngine::Random::Range(0.98f, 1.02f));
    audioSource->PlayOneShot(nullptr, MorvaEngine::Random::Range(0.8f, 1.2f));
}

MechAnimation::MechAnimation() : footstepSignals(managed::New<SignalSender>()) {}

void MechAnimation::OnEnable() {
    tr = rigid->get_transform();
    SetUpMechStates(get_animation(), idle, walk, turnLeft, turnRight);
}

void MechAnimation::FixedUpdate() {
    const managed::Ref<MorvaEngine::Animation> animation = get_animation();
    const Vector3 angular = rigid->get_angularVelocity();
    // Both weights are fractions of a reference speed: 100 degrees a second for turning and 2.5
    // units a second for walking. Turning at 50 degrees a second gives 0.5; values above 1 are
    // clamped when the weights are set.
    const float turningWeight = Mathf::Abs(angular.y) * kCharacterRadToDeg / 100;
    const float forwardWeight = rigid->get_velocity().get_magnitude() / 2.5f;
    const float turningDirection = Mathf::Sign(angular.y);

    AnimationState* walkState = StateOfClip(animation, walk);
    AnimationState* leftState = StateOfClip(animation, turnLeft);
    AnimationState* rightState = StateOfClip(animation, turnRight);
    // The walk is the clock for the turn clips, so it speeds up to fit their length as turning
    // grows. A walk of 1.2 s and a turn of 0.8 s give 1.5 * 1.33, about 2, at full turning.
    walkState->set_speed(Mathf::Lerp(1, walk->get_length() / turnLeft->get_length() * 1.33f, turningWeight));
    // The turn clips take the walk's time in seconds on each step, which keeps the feet together
    // when the three are mixed.
    leftState->set_time(walkState->get_time());
    rightState->set_time(walkState->get_time());
    // The sign picks the side: at -50 degrees a second the left clip gets 0.5, while the right one
    // gets -0.5, clamped to 0.
    leftState->set_weight(Mathf::Clamp01(-turningWeight * turningDirection));
    rightState->set_weight(Mathf::Clamp01(turningWeight * turningDirection));
    walkState->set_weight(Mathf::Clamp01(forwardWeight));

    // Below this sum, for example under 0.25 units a second without turning, the mech counts as
    // standing, though its walk state keeps running.
    if (forwardWeight + turningWeight > 0.1f) {
        const float phase = Mathf::Repeat(walkState->get_normalizedTime() * 2 + 0.1f, 1);
        StepOnPhaseWrap(this, footstepSignals, phase, lastAnimTime, lastFootstepTime);
    }
}

MechAnimationTest::MechAnimationTest() : footstepSignals(managed::New<SignalSender>()) {}

void MechAnimationTest::OnEnable() { SetUpMechStates(get_animation(), idle, walk, turnLeft, turnRight); }

// The sliders set the body's velocities, and the weights are then read back from the body, so the
// clips are tested through the same scaling as on the real mech.
void MechAnimationTest::FixedUpdate() {
    const managed::Ref<MorvaEngine::Animation> animation = get_animation();
    AnimationState* walkState = StateOfClip(animation, walk);
    AnimationState* leftState = StateOfClip(animation, turnLeft);
    AnimationState* rightState = StateOfClip(animation, turnRight);
    walkState->set_speed(Mathf::Lerp(1, walk->get_length() / turnLeft->get_length(), Mathf::Abs(turning)));
    leftState->set_time(walkState->get_time() + turnOffset);
    rightState->set_time(walkState->get_time() + turnOffset);

    // The factor matches the division by 2.5 below: walking at 0.5 moves the body at 1.25 units a
    // second and gives the walk clip weight 0.5. The whole velocity is replaced, including any
    // falling speed.
    rigid->set_velocity(rigid->get_transform()->get_forward() * 2.5f * walking);
    rigid->set_angularVelocity(Vector3::get_up() * turning * 100 * kCharacterDegToRad);

    // The sign is kept here, so negating it for the left clip is enough to choose the side.
    const float turningWeight = rigid->get_angularVelocity().y * kCharacterRadToDeg / 100;
    const float forwardWeight = rigid->get_velocity().get_magnitude() / 2.5f;
    leftState->set_weight(Mathf::Clamp01(-turningWeight));
    rightState->set_weight(Mathf::Clamp01(turningWeight));
    walkState->set_weight(Mathf::Clamp01(forwardWeight));
}

// The slider just moved wins and the other value gives way, keeping its sign: with walking at 0.7,
// a turning of -0.5 becomes -0.3.
void MechAnimationTest::WalkingChanged() {
    turning = Mathf::Clamp(Mathf::Abs(turning), 0.0f, 1 - walking) * Mathf::Sign(turning);
}

// The reverse case: with turning at -0.6, a walking value of 0.7 drops to 0.4.
void MechAnimationTest::TurningChanged() { walking = Mathf::Clamp(walking, 0.0f, 1 - Mathf::Abs(turning)); }

void MechAnimationTest::OnGUI() {
    using MorvaEngine::GUI;
    using MorvaEngine::GUILayout;
    GUILayout::Label(SliderLabel(u"Walking (0 to 1): ", walking), nullptr);
    walking = GUILayout::HorizontalSlider(walking, 0, 1, SliderWidth(100));
    if (GUI::get_changed()) {
        WalkingChanged();
        // The flag is shared by all controls, so it is cleared here; otherwise moving the walking
        // slider would also run TurningChanged.
        GUI::set_changed(false);
    }
    GUILayout::Label(SliderLabel(u"Turning (-1 to 1): ", turning), nullptr);
    turning = GUILayout::HorizontalSlider(turning, -1, 1, SliderWidth(100));
    // The dead zone makes an exact zero easy to hit. It comes before TurningChanged so that
    // walking is limited by the final value.
    if (Mathf::Abs(turning) < 0.1f) turning = 0;
    if (GUI::get_changed()) {
        TurningChanged();
        GUI::set_changed(false);
    }
    GUILayout::Label(SliderLabel(u"Offset to turning anims (-0.5 to 0.5): ", turnOffset), nullptr);
    turnOffset = GUILayout::HorizontalSlider(turnOffset, -0.5f, 0.5f, SliderWidth(100));
    if (Mathf::Abs(turnOffset) < 0.05f) turnOffset = 0;
}

SpiderAnimation::SpiderAnimation() : footstepSignals(managed::New<SignalSender>()) {}

float SpiderAnimation::HorizontalAngle(Vector3 direction) { return PlayerAnimation::HorizontalAngle(direction); }

// Two neighbouring directions share each quarter by linear interpolation: 45 gives forward 0.5 and
// right 0.5, and 135 gives right 0.5 and back 0.5. An angle of exactly 90 falls into the last
// branch with right at 1. The input is expected between -180 and 180, as DeltaAngle returns it.
void SpiderAnimation::SectorWeights(float a, float weights[4]) {
    enum { kForward, kRight, kBack, kLeft };
    weights[kForward] = weights[kRight] = weights[kBack] = weights[kLeft] = 0;
    if (a < -90) {
        const float w = Mathf::InverseLerp(-180, -90, a);
        weights[kBack] = 1 - w;
        weights[kLeft] = 1;
    } else if (a < 0) {
        const float w = Mathf::InverseLerp(-90, 0, a);
        weights[kForward] = w;
        weights[kLeft] = 1 - w;
    } else if (a < 90) {
        const float w = Mathf::InverseLerp(0, 90, a);
        weights[kForward] = 1 - w;
        weights[kRight] = w;
    } else {
        const float w = Mathf::InverseLerp(90, 180, a);
        weights[kRight] = 1 - w;
        weights[kBack] = w;
    }
}

void SpiderAnimation::OnEnable() {
    tr = motor->get_transform();
    const managed::Ref<MorvaEngine::Animation> animation = get_animation();
    // The wake-up plays forward.
    AnimationState* activate = StateOfClip(animation, activateAnim);
    activate->set_enabled(true);
    activate->set_weight(1);
    activate->set_time(0);
    activate->set_speed(1);
    // The directional clips are enabled at weight 0, so they do not show until Update sees
    // movement and sets their weights.
    for (const managed::Ref<MorvaEngine::AnimationClip>* clip : {&forwardAnim, &backAnim, &leftAnim, &rightAnim}) {
        AnimationState* state = StateOfClip(animation, *clip);
        state->set_layer(1);
        state->set_enabled(true);
        state->set_weight(0);
    }
}

void SpiderAnimation::OnDisable() {
    // Going to sleep: the wake-up clip backwards from its end.
    const managed::Ref<MorvaEngine::Animation> animation = get_animation();
    AnimationState* activate = StateOfClip(animation, activateAnim);
    activate->set_enabled(true);
    activate->set_weight(1);
    // A clip played at speed -1 has to start from its end; from time 0 there would be nothing left
    // to play backwards.
    activate->set_normalizedTime(1);
    activate->set_speed(-1);
    animation->CrossFade(activateAnim->get_name(), 0.3f, MorvaEngine::PlayMode::StopAll);
}

void SpiderAnimation::Update() {
    const managed::Ref<MorvaEngine::Animation> animation = get_animation();
    Vector3 direction = motor->movementDirection;
    direction.y = 0;
    const float speed = direction.get_magnitude();
    const managed::Ref<MorvaEngine::AnimationClip> clips[] = {forwardAnim, rightAnim, backAnim, leftAnim};
    // All four clips get the same speed, including those at weight 0, so they stay in step and can
    // be blended at any time. At speed 0 they freeze in their present pose.
    for (const auto& clip : clips) StateOfClip(animation, clip)->set_speed(speed);

    const float a = Mathf::DeltaAngle(HorizontalAngle(tr->get_forward()), HorizontalAngle(direction));
    // A direction close to zero has no useful angle, so the last weights are kept.
    if (speed > 0.01f) SetDirectionalWeights(animation, a, clips);

    if (skiddingSounds) {
        // Testing isPlaying makes each call happen once per change and not every frame. Pausing
        // keeps the position, so the loop continues where it left off.
        if (speed > 0.2f && !audioSource->get_isPlaying())
            audioSource->Play();
        else if (speed < 0.2f && audioSource->get_isPlaying())
            audioSource->Pause();
    }
    if (footstepSounds && speed > 0.2f) {
        // Four steps per cycle.
        const float phase = Mathf::Repeat(StateOfClip(animation, forwardAnim)->get_normalizedTime() * 4 + 0.1f, 1);
        StepOnPhaseWrap(this, footstepSignals, phase, lastAnimTime, lastFootstepTime);
    }
}

float SpiderAnimationTest::HorizontalAngle(Vector3 direction) { return PlayerAnimation::HorizontalAngle(direction); }

// The bands are under 20 degrees wide and 45 apart, so a snapped angle is not caught again by a
// later multiple. 52 becomes 45, 356 becomes 360, and 30 stays as it is.
float SpiderAnimationTest::SnapAngle(float angle) {
    for (int multiple = 0; multiple <= 360; multiple += 45)
        if (Mathf::Abs(angle - float(multiple)) < 10) angle = float(multiple);
    return angle;
}

void SpiderAnimationTest::OnEnable() {
    tr = rigid->get_transform();
    const managed::Ref<MorvaEngine::Animation> animation = get_animation();
    for (const managed::Ref<MorvaEngine::AnimationClip>* clip : {&forwardAnim, &backAnim, &leftAnim, &rightAnim}) {
        AnimationState* state = StateOfClip(animation, *clip);
        state->set_layer(1);
        state->set_enabled(true);
    }
    // The states must be on layer 1 before this call, which ties their playback together.
    animation->SyncLayer(1);
}

void SpiderAnimationTest::Update() {
    const managed::Ref<MorvaEngine::Animation> animation = get_animation();
    // The slider angle is relative to the body's facing, so 90 moves it to its right without
    // turning it. Full walking is 2.4 units a second, and the division by 2.4 below turns that
    // back into clip speed 1.
    const Vector3 moving = Quaternion::AngleAxis(angle, Vector3::get_up()) * tr->get_forward() * 2.4f * walking;
    rigid->set_velocity(moving);
    Vector3 flat = moving;
    flat.y = 0;
    const managed::Ref<MorvaEngine::AnimationClip> clips[] = {forwardAnim, rightAnim, backAnim, leftAnim};
    for (const auto& clip : clips) StateOfClip(animation, clip)->set_speed(flat.get_magnitude() / 2.4f);
    // The clip speeds have already been set to 0 at this point, so a stopped spider holds its pose
    // with the last weights.
    if (flat == Vector3::get_zero()) return;
    const float a = Mathf::DeltaAngle(HorizontalAngle(tr->get_forward()), HorizontalAngle(moving));
    SetDirectionalWeights(animation, a, clips);
}

void SpiderAnimationTest::OnGUI() {
    using MorvaEngine::GUILayout;
    GUILayout::Label(SliderLabel(u"Angle (0 to 360): ", angle), nullptr);
    // The snapped value is stored and given to the slider on the next call, so the handle itself
    // jumps to the multiple.
    angle = SnapAngle(GUILayout::HorizontalSlider(angle, 0, 360, SliderWidth(200)));
    GUILayout::Label(SliderLabel(u"Walking (0 to 1): ", walking), nullptr);
    walking = GUILayout::HorizontalSlider(walking, 0, 1, SliderWidth(100));
}

MORVA_BIND(MoveAnimation) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(clip);
    MORVA_FIELD(velocity);
    MORVA_FIELD(weight);
    MORVA_FIELD(currentBest);
    // Speed and angle are left out of the saved data because Init derives them from the velocity.
    MORVA_FIELD(speed, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(angle, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Init);
}

MORVA_BIND(PlayerAnimation) {
    using namespace managed;
    // Fields with these flags are visible to other scripts but not saved; the player's
    // measurements and blend state start afresh on each run.
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(rigid);
    MORVA_FIELD(rootBone);
    MORVA_FIELD(upperBodyBone);
    MORVA_FIELD(maxIdleSpeed);
    MORVA_FIELD(minWalkSpeed);
    MORVA_FIELD(idle);
    MORVA_FIELD(turn);
    MORVA_FIELD(shootAdditive);
    MORVA_FIELD(moveAnimations);
    MORVA_FIELD(footstepSignals);
    MORVA_FIELD(animationComponent);
    MORVA_FIELD(tr, kHidden);
    MORVA_FIELD(lastPosition, kHidden);
    MORVA_FIELD(velocity, kHidden);
    MORVA_FIELD(localVelocity, kHidden);
    MORVA_FIELD(speed, kHidden);
    MORVA_FIELD(angle, kHidden);
    MORVA_FIELD(lowerBodyDeltaAngle, kHidden);
    MORVA_FIELD(idleWeight, kHidden);
    MORVA_FIELD(lowerBodyForwardTarget, kHidden);
    MORVA_FIELD(lowerBodyForward, kHidden);
    MORVA_FIELD(bestAnimation, kHidden);
    MORVA_FIELD(lastFootstepTime, kHidden);
    MORVA_FIELD(lastAnimTime, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(Update);
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(OnStartFire);
    MORVA_METHOD(OnStopFire);
    MORVA_METHOD(HorizontalAngle);
}

MORVA_BIND(FootstepHandler) {
    using namespace managed;
    MORVA_FIELD(audioSource);
    MORVA_FIELD(footType);
    MORVA_FIELD(physicMaterial, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnCollisionEnter);
    MORVA_METHOD(OnFootstep);
}

MORVA_BIND(MechAnimation) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(rigid);
    MORVA_FIELD(idle);
    MORVA_FIELD(walk);
    MORVA_FIELD(turnLeft);
    MORVA_FIELD(turnRight);
    MORVA_FIELD(footstepSignals);
    MORVA_FIELD(tr, kHidden);
    MORVA_FIELD(lastFootstepTime, kHidden);
    MORVA_FIELD(lastAnimTime, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(FixedUpdate);
}

// WalkingChanged and TurningChanged are not registered, as OnGUI calls them directly; a call by
// name would need an entry here.
MORVA_BIND(MechAnimationTest) {
    MORVA_FIELD(turning);
    MORVA_FIELD(walking);
    MORVA_FIELD(turnOffset);
    MORVA_FIELD(rigid);
    MORVA_FIELD(idle);
    MORVA_FIELD(walk);
    MORVA_FIELD(turnLeft);
    MORVA_FIELD(turnRight);
    MORVA_FIELD(footstepSignals);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(OnGUI);
}

// SectorWeights has no entry either: it fills a plain C++ array and is called directly by the
// weight helper.
MORVA_BIND(SpiderAnimation) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(motor);
    MORVA_FIELD(activateAnim);
    MORVA_FIELD(forwardAnim);
    MORVA_FIELD(backAnim);
    MORVA_FIELD(leftAnim);
    MORVA_FIELD(rightAnim);
    MORVA_FIELD(audioSource);
    MORVA_FIELD(footstepSignals);
    MORVA_FIELD(skiddingSounds);
    MORVA_FIELD(footstepSounds);
    MORVA_FIELD(tr, kHidden);
    MORVA_FIELD(lastFootstepTime, kHidden);
    MORVA_FIELD(lastAnimTime, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(Update);
    MORVA_METHOD(HorizontalAngle);
}

MORVA_BIND(SpiderAnimationTest) {
    using namespace managed;
    MORVA_FIELD(rigid);
    MORVA_FIELD(forwardAnim);
    MORVA_FIELD(backAnim);
    MORVA_FIELD(leftAnim);
    MORVA_FIELD(rightAnim);
    MORVA_FIELD(walking);
    MORVA_FIELD(angle);
    MORVA_FIELD(tr, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnGUI);
    MORVA_METHOD(HorizontalAngle);
}

}  // namespace Vantor
