/*
 * Builds the animation clips and animator controllers of the sample characters, battle models, a
 * wood box and UI elements in memory. For a posed battle clip, PoseKeys gives the key poses of a
 * state, SampleFigurePoseAt blends them, and MakeSampleBattleStateClip samples the result at 30
 * frames a second. MakeSampleController turns parallel lists of state names and clips into a
 * one-layer state machine. State names tie the steps together: EndsInIdle decides both whether a
 * battle clip may loop and whether its state gets a transition back. That transition goes to state
 * 0, so a list with such states must start with Idle.
 */
#include "tools/sample-data/game/SampleCharacter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Core/Objects/AnimationBinding.h"
#include "Runtime/Core/Objects/Object.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace SampleData {
namespace {
constexpr float kRunLength = 0.5f;  // one stride
constexpr float kStepTime = 0.25f;  // the foot lands
// Length of the state clips other than Skill's; pose keys may end sooner, and the last pose is
// then held up to this time.
constexpr float kStateLength = 1.0f;
// The skill's events run to 1.5 s (its end is an event, not the clip's end).
constexpr float kSkillLength = 2.0f;
// An attack's lunge: "Root/center" (at rest kSampleCenterHeight above the model's root, as the model prefab places
// it) moves kLunge forward in the attack's first kLungeTime seconds.
constexpr float kLunge = 0.4f;
// At 30 frames a second the full step is reached at frame 9; later frames repeat kLunge.
constexpr float kLungeTime = 0.3f;

// The battle states the character leaves by itself at the clip's end (an attack ends when the animator is
// back in Idle); the others loop, or end by the character's own timers and events.
// The one-shot motions: attacks, the dash and a hit's flinch go back to Idle at their clip's end (a dash that looped
// held the character in place, as the battle moves it only in Run).
// An enemy's attack readiness is one-shot too (the enemy strikes once its ready motion has left its state), and so
// is its getting up after a knock-down (it fights on once back in Idle).
bool IsAttackReady(const std::string& state) {
    return state == "Attack1Ready" || state == "Attack2Ready" || state == "Attack3Ready" || state == "StandUp";
}
// Chooses the states whose battle clip moves "Root/center". It also feeds EndsInIdle, so a name
// added here gets both the forward step and the transition back to Idle.
bool Lunges(const std::string& state) {
    return state == "Attack1" || state == "Attack2" || state == "Attack3" || state == "Sp1" || state == "Dash" ||
           state == "Damage";
}
// Shared by the clip's loop flag and the controller's exit transition, which have to agree: a clip
// that looped would not come to rest at its end, and a one-shot without the transition would stay
// in its state.
bool EndsInIdle(const std::string& state) { return Lunges(state) || IsAttackReady(state); }

// A looping legacy clip that lifts "mdl" 0.1 at its ends and lowers it to 0 at `low`.
Morva::AnimationClip* MakeBobClip(const std::string& name, float length, float low) {
    // The callers add any events and then call NotifyChanged, because the curve is filled in after
    // AwakeAfterLoad has run.
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name.c_str());
    clip->SetAnimationType(Morva::AnimationClip::kLegacy);
    clip->SetWrapMode(2);  // loop
    clip->SetSampleRate(30);
    clip->AwakeAfterLoad(0);
    Vector3Curve bob;
    bob.path = "mdl";
    std::vector<KeyframeTpl<Vector3f>> frames;
    for (const float t : {0.0f, low, length}) {
        // The exact comparison holds because t is a copy of low itself. The run clip gets heights
        // 0.1, 0 and 0.1 at 0, 0.25 and 0.5 s.
        KeyframeTpl<Vector3f> frame(t, Vector3f(0.0f, t == low ? 0.0f : 0.1f, 0.0f));
        // Flat slopes at each key ease the motion in and out, and equal heights at both ends let
        // the loop close without a jump.
        frame.inSlope = frame.outSlope = Vector3f(0, 0, 0);
        frames.push_back(frame);
    }
    bob.curve.Assign(frames.data(), frames.data() + frames.size());
    clip->GetPositionCurves().push_back(bob);
    return clip;
}
}  // namespace

// The step event sits at the bob's lowest point, so the sound comes as the body is down. Both use
// kStepTime and must move together.
Morva::AnimationClip* MakeSampleCharacterRunClip() {
    Morva::AnimationClip* clip = MakeBobClip("run", kRunLength, kStepTime);
    Morva::AnimationEvent step;
    step.time = kStepTime;
    step.functionName = "PostEvent";
    step.data = kSampleStepSound;
    clip->AddEvent(step);
    clip->NotifyChanged();
    return clip;
}

// The order matters: MakeSampleCharacterController pairs these entries with its clips by index,
// Idle has to stay first as the target of the exit transitions, and the first clip also serves the
// Stand state.
const std::vector<SampleCharacterState>& SampleCharacterStates() {
    static const std::vector<SampleCharacterState> states{
        {"Idle", "ch10001_base_00_idle"},        {"Idle2", "ch10001_base_00_idle2"},
        {"Run", "ch10001_base_00_run"},          {"Dash", "ch10001_base_00_dash"},
        {"Damage", "ch10001_base_00_damage"},    {"Dead", "ch10001_base_00_dead"},
        {"Clear", "ch10001_base_00_clear"},      {"Attack1", "ch10001_base_00_attack01"},
        {"Attack2", "ch10001_base_00_attack02"}, {"Attack3", "ch10001_base_00_attack03"},
        {"Skill", "ch10001_base_00_skill"},      {"Sp1", "ch10001_base_00_sp01"},
    };
    return states;
}

Morva::AnimationClip* MakeSampleCharacterStateClip(const std::string& name) {
    Morva::AnimationClip* clip = MakeBobClip(name, kStateLength, kStateLength / 2);
    clip->NotifyChanged();
    return clip;
}

// The order is the bone index of SampleFigurePose::euler. Rotations are bound in this order and
// sampled by index 0 to 6, so a path moved or added here without changing the bone constants and
// the loops over 7 would turn the wrong bones.
const std::vector<std::string>& SampleFigureBonePaths() {
    static const std::vector<std::string> paths{"mdl/Pelvis",
                                                "mdl/Pelvis/Chest",
                                                "mdl/Pelvis/Chest/Neck",
                                                "mdl/Pelvis/Chest/Arm_L",
                                                "mdl/Pelvis/Chest/Arm_R",
                                                "mdl/Pelvis/Leg_L",
                                                "mdl/Pelvis/Leg_R"};
    return paths;
}

namespace {
// One angle in degrees of one bone about one axis; a pose is the standing pose with a few of these
// replaced.
struct PoseSet {
    int bone, axis;  // axis 0 x, 1 y, 2 z
    float degrees;
};
// Standing at ease: arms a little out, the weapon arm a little forward.
SampleFigurePose Pose(std::initializer_list<PoseSet> sets, float down = 0.0f) {
    SampleFigurePose pose;
    pose.euler[kArmL][2] = -8;
    pose.euler[kArmR][2] = 8;
    pose.euler[kArmR][0] = -15;
    // A set replaces the default angle and is not added to it. That is why Lying has to set the
    // right arm's x to 0 to be rid of the -15, and why poses that leave an arm out keep it at
    // ease.
    for (const PoseSet& s : sets) pose.euler[s.bone][s.axis] = s.degrees;
    // How far the pelvis sinks: 0 is standing, 1 leaves a fifth of its height.
    pose.down = down;
    return pose;
}
// Keys are listed in ascending time starting at 0, which the search in SampleFigurePoseAt relies
// on.
struct PoseKey {
    float time;
    SampleFigurePose pose;
};
// Lying on its back: the pelvis tipped back and sunk, the arms flung out.
SampleFigurePose Lying() { return Pose({{kPelvis, 0, -85}, {kArmL, 2, -60}, {kArmR, 2, 60}, {kArmR, 0, 0}}, 1.0f); }

// The tests run from top to bottom and the first match returns, so helper poses are declared just
// ahead of the states that share them. Idle and Run end on the pose they begin with, so their
// loops close smoothly.
std::vector<PoseKey> PoseKeys(const std::string& state) {
    const SampleFigurePose rest = Pose({});
    if (state == "Idle" || state == "Idle2")
        return {{0, rest}, {0.5f, Pose({{kChest, 0, 3}, {kArmL, 2, -11}, {kArmR, 2, 11}})}, {1, rest}};
    if (state == "Run" || state == "Sidewalk") {
        // The right arm swings evenly about its resting -15 degrees: with a = 35 it goes from -45
        // to 15, with a = 15 from -25 to -5. That is the reason for the uneven -10 and -20 below.
        const float a = state == "Run" ? 35.0f : 15.0f, lean = state == "Run" ? 10.0f : 0.0f;
        const SampleFigurePose left =
            Pose({{kLegL, 0, -a}, {kLegR, 0, a}, {kArmL, 0, a}, {kArmR, 0, -a - 10}, {kChest, 0, lean}});
        const SampleFigurePose right =
            Pose({{kLegL, 0, a}, {kLegR, 0, -a}, {kArmL, 0, -a}, {kArmR, 0, a - 20}, {kChest, 0, lean}});
        const SampleFigurePose middle = Pose({{kChest, 0, lean}});
        return {{0, left}, {0.25f, middle}, {0.5f, right}, {0.75f, middle}, {1, left}};
    }
    if (state == "Dash") {
        // The same pose at 0.1 and 0.8 s holds the dash between them, as blending two equal poses
        // changes nothing.
        const SampleFigurePose dash =
            Pose({{kChest, 0, 25}, {kArmL, 0, 45}, {kArmR, 0, 45}, {kLegL, 0, -40}, {kLegR, 0, 40}});
        return {{0, rest}, {0.1f, dash}, {0.8f, dash}, {1, rest}};
    }
    const SampleFigurePose flinch = Pose({{kChest, 0, -20}, {kNeck, 0, -15}, {kArmL, 2, -40}, {kArmR, 2, 40}});
    if (state == "Damage") return {{0, rest}, {0.08f, flinch}, {0.5f, rest}};
    // The fall ends at 0.5 s, and the repeated key keeps the figure down for the rest of the clip.
    if (state == "Dead" || state == "Damage2") return {{0, rest}, {0.15f, flinch}, {0.5f, Lying()}, {1, Lying()}};
    // Starts in the pose that Damage2 ends in, so a figure getting up after a knock-down does not
    // snap.
    if (state == "StandUp")
        return {{0, Lying()}, {0.4f, Pose({{kPelvis, 0, -40}, {kLegL, 0, -60}, {kLegR, 0, -30}}, 0.5f)}, {0.8f, rest}};
    if (state == "Clear") {
        const SampleFigurePose win = Pose({{kArmR, 0, -170}, {kArmR, 2, 10}, {kArmL, 2, -25}, {kChest, 0, -5}});
        return {{0, rest}, {0.3f, win}, {1, win}};
    }
    if (state == "Guard") {
        const SampleFigurePose guard =
            Pose({{kArmL, 0, -80}, {kArmL, 1, 30}, {kArmR, 0, -80}, {kArmR, 1, -30}, {kChest, 0, 8}});
        return {{0, guard}, {1, guard}};
    }
    if (state == "Backstep")
        return {{0, rest}, {0.2f, Pose({{kChest, 0, -15}, {kLegL, 0, -30}, {kLegR, 0, 20}})}, {0.6f, rest}};
    // The ready states end holding this pose, and Attack1 passes through it at 0.12 s before the
    // arm comes down at 0.2 s.
    const SampleFigurePose raised = Pose({{kArmR, 0, -150}, {kChest, 1, -20}, {kChest, 0, -5}});
    if (state == "Attack1Ready" || state == "Attack2Ready" || state == "Attack3Ready")
        return {{0, rest}, {0.4f, raised}, {1, raised}};
    if (state == "Attack1")
        return {{0, rest},
                {0.12f, raised},
                {0.2f, Pose({{kArmR, 0, -40}, {kChest, 1, 15}})},
                {0.35f, Pose({{kArmR, 0, -20}, {kChest, 1, 20}})},
                {0.7f, rest}};
    if (state == "Attack2")
        return {{0, rest},
                {0.12f, Pose({{kArmR, 0, -90}, {kArmR, 1, 70}, {kChest, 1, 30}})},
                {0.2f, Pose({{kArmR, 0, -90}, {kArmR, 1, -40}, {kChest, 1, -25}})},
                {0.35f, Pose({{kArmR, 0, -90}, {kArmR, 1, -60}, {kChest, 1, -30}})},
                {0.7f, rest}};
    const SampleFigurePose overhead = Pose({{kArmR, 0, -170}, {kArmL, 0, -170}, {kChest, 0, -12}});
    // The small sink of 0.08 lowers the pelvis by 6.4 percent, which bends the figure into the
    // blow.
    const SampleFigurePose slam = Pose({{kArmR, 0, -50}, {kArmL, 0, -50}, {kChest, 0, 25}}, 0.08f);
    if (state == "Attack3") return {{0, rest}, {0.12f, overhead}, {0.2f, slam}, {0.4f, slam}, {0.75f, rest}};
    if (state == "Sp1") {
        const SampleFigurePose up = Pose({{kArmR, 0, -175}, {kChest, 0, -15}});
        return {
            {0, rest}, {0.15f, Pose({{kArmR, 0, -20}, {kChest, 0, 15}}, 0.1f)}, {0.3f, up}, {0.6f, up}, {0.85f, rest}};
    }
    if (state == "Skill")
        return {{0, rest}, {0.4f, overhead}, {0.6f, slam}, {0.8f, overhead}, {0.9f, slam}, {1.5f, rest}, {2.0f, rest}};
    // A state with no keys of its own stands at ease, so an unlisted name still gives a valid
    // pose.
    return {{0, rest}, {1, rest}};
}
}  // namespace

// Blends the two keys around a time, each angle by itself. In Damage at 0.04 s, halfway to the
// flinch key at 0.08 s, the chest is at -10 of its -20 degrees. The key list is built anew on each
// call.
SampleFigurePose SampleFigurePoseAt(const std::string& state, float time) {
    const std::vector<PoseKey> keys = PoseKeys(state);
    // Times at or before the first key take its pose, so the loop can start at the second key and
    // look back one.
    if (time <= keys.front().time) return keys.front().pose;
    for (size_t k = 1; k < keys.size(); ++k) {
        // Stops at the first key not earlier than the time; a time exactly on a key gives that
        // key's pose.
        if (time > keys[k].time) continue;
        const float span = keys[k].time - keys[k - 1].time;
        // Guards the division: two keys at the same time would have a span of 0, and the later one
        // is then taken whole.
        float u = span > 0.0f ? (time - keys[k - 1].time) / span : 1.0f;
        // Speed is zero at both keys: a quarter of the way in time is about 0.16 of the way in
        // angle, and half is exactly half.
        u = u * u * (3.0f - 2.0f * u);  // eased in and out
        SampleFigurePose pose;
        for (int b = 0; b < 7; ++b)
            for (int a = 0; a < 3; ++a)
                pose.euler[b][a] =
                    keys[k - 1].pose.euler[b][a] + (keys[k].pose.euler[b][a] - keys[k - 1].pose.euler[b][a]) * u;
        pose.down = keys[k - 1].pose.down + (keys[k].pose.down - keys[k - 1].pose.down) * u;
        return pose;
    }
    // Past the last key the pose is held, as in Damage, whose keys end at 0.5 s in a clip of 1 s.
    return keys.back().pose;
}

namespace {
// x, y, z, w of the rotation about x, then z, then y (degrees).
void EulerQuaternion(const float* degrees, float* q) {
    // Degrees to radians and halved in one factor, since a quaternion holds the sine and cosine of
    // half the angle. A turn of 90 about x gives (0.707, 0, 0, 0.707).
    constexpr float kHalf = 3.14159265f / 360.0f;
    const float cx = std::cos(degrees[0] * kHalf), sx = std::sin(degrees[0] * kHalf);
    const float cy = std::cos(degrees[1] * kHalf), sy = std::sin(degrees[1] * kHalf);
    const float cz = std::cos(degrees[2] * kHalf), sz = std::sin(degrees[2] * kHalf);
    // qy * qz * qx
    const float zx[4] = {cz * sx, sz * sx, sz * cx, cz * cx};  // qz * qx
    // The product with qy = (0, sy, 0, cy) on the left, with its zero terms left out.
    q[0] = cy * zx[0] + sy * zx[2];
    q[1] = cy * zx[1] + sy * zx[3];
    q[2] = cy * zx[2] - sy * zx[0];
    q[3] = cy * zx[3] - sy * zx[1];
}
}  // namespace

// Makes the generic clip of one battle state. The root step and the pose are independent: a
// pelvisHeight of 0 or less leaves out the figure's curves, and with neither the clip has only a
// length and a loop flag.
Morva::AnimationClip* MakeSampleBattleStateClip(const std::string& name, const std::string& state, float pelvisHeight) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name.c_str());
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    testsupport::ClipTable table;
    constexpr float kRate = 30.0f;
    constexpr uint16_t kTransformClassID = 4;
    const float length = state == "Skill" ? kSkillLength : kStateLength;
    const bool lunges = Lunges(state), posed = pelvisHeight > 0.0f;
    // Bindings and samples are matched by position alone, so the order of these calls must be the
    // order in which each frame writes its values: the center's position, the pelvis position,
    // then the seven rotations.
    auto bind = [&](const std::string& path, uint32_t attribute) {
        GenericBinding binding;
        binding.path = kinetra::HashName(path.c_str());
        binding.attribute = attribute;  // 1 local position, 2 local rotation
        binding.classID = kTransformClassID;
        clip->GetBindingConstant().genericBindings.push_back(binding);
    };
    // An attack lunges: the model's "Root/center" steps forward kLunge by the hit and stays there, which the
    // battle character takes as root motion (the next state starts the node back at its rest).
    if (lunges) bind("Root/center", 1);
    if (posed) {
        bind(SampleFigureBonePaths()[kPelvis], 1);
        for (const std::string& path : SampleFigureBonePaths()) bind(path, 2);
    }
    if (lunges || posed) {
        // One frame more than the intervals, so that the last sample falls on the clip's end: 31
        // frames for 1 s, 61 for Skill's 2 s.
        const int32_t frames = int32_t(std::lround(length * kRate)) + 1;
        table.denseFrames = frames;
        // Counts single numbers, not bindings: 3 for a position and 4 for a rotation, so a posed
        // attack has 3 + 3 + 28 = 34 per frame. It must equal what the loop appends, or later
        // frames would be read shifted.
        table.denseCurves = (lunges ? 3 : 0) + (posed ? 3 + 4 * 7 : 0);
        table.sampleRate = kRate;
        // The rotations written for the previous frame, kept for each bone to choose the sign of
        // the next one.
        float last[7][4] = {};
        for (int32_t f = 0; f < frames; ++f) {
            const float t = float(f) / kRate;
            if (lunges)
                table.denseSamples.insert(table.denseSamples.end(),
                                          {0.0f, kSampleCenterHeight, kLunge * std::min(1.0f, t / kLungeTime)});
            if (!posed) continue;
            const SampleFigurePose pose = SampleFigurePoseAt(state, t);
            // At down = 1 the pelvis is left at 0.2 of its height, so a lying body rests a little
            // above the ground.
            table.denseSamples.insert(table.denseSamples.end(), {0.0f, pelvisHeight * (1.0f - 0.8f * pose.down), 0.0f});
            for (int b = 0; b < 7; ++b) {
                float q[4];
                EulerQuaternion(pose.euler[b], q);
                // Each frame on the same side as the one before, so the animator's blend between them is short.
                if (f > 0 && q[0] * last[b][0] + q[1] * last[b][1] + q[2] * last[b][2] + q[3] * last[b][3] < 0)
                    for (float& v : q) v = -v;
                // Stores the rotation after a possible sign change, so the next frame is compared
                // with what was really written.
                std::copy(q, q + 4, last[b]);
                table.denseSamples.insert(table.denseSamples.end(), q, q + 4);
            }
        }
    }
    // The constants are built in the clip's own allocator, so they belong to the clip and not to
    // this function's local table.
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    // The length is given separately from the samples, which is what gives a clip without curves
    // its duration.
    muscle->m_StopTime = length;
    // A knock-down holds its fall: looping stood it up and threw it down again every second.
    muscle->m_LoopTime = !EndsInIdle(state) && state != "Dead" && state != "Skill" && !(posed && state == "Damage2");
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

// The table is left empty and nothing is bound, so the clip moves nothing; it only keeps a state
// busy for its length and then ends.
Morva::AnimationClip* MakeSampleOneShotClip(const std::string& name, float length) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name.c_str());
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    muscle->m_Clip = testsupport::BuildClip(testsupport::ClipTable{}, memory);
    muscle->m_StopTime = length;
    muscle->m_LoopTime = false;
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

// Adds one event at the given second to an otherwise empty one-shot clip, for code that waits for
// a call from the animation. The time is not checked against the length.
Morva::AnimationClip* MakeSampleOneShotEventClip(const std::string& name, float length, float at,
                                                 const char* function) {
    Morva::AnimationClip* clip = MakeSampleOneShotClip(name, length);
    Morva::AnimationEvent event;
    event.time = at;
    event.functionName = function;
    clip->AddEvent(event);
    return clip;
}

// Makes one state per name and clip pair. With runsOnIsRunning, Idle and Run also switch with a
// boolean parameter. The clips must not be null, as their names and instance IDs are read here.
AnimatorController* MakeSampleController(const std::string& name, const std::vector<std::string>& stateNames,
                                         const std::vector<Morva::AnimationClip*>& stateClips, bool runsOnIsRunning) {
    testsupport::ControllerTable table;
    testsupport::StateMachineRow machine;
    std::vector<AnimationClipReference> references;
    auto indexOf = [&stateNames](const char* wanted) {
        for (size_t i = 0; i < stateNames.size(); ++i)
            if (stateNames[i] == wanted) return int32_t(i);
        return -1;
    };
    const int32_t idle = indexOf("Idle");
    const int32_t run = indexOf("Run");
    // The parameter and its transitions are made only if both states are in the list; otherwise
    // indexOf gave -1, which is no valid destination.
    const bool running = runsOnIsRunning && idle >= 0 && run >= 0;
    if (running) table.parameters = {testsupport::ParameterRow{"IsRunning", kinetra::kBoolType, 0}};
    // Stops at the shorter list, so surplus names or clips are left out.
    for (size_t i = 0; i < stateClips.size() && i < stateNames.size(); ++i) {
        testsupport::StateRow state;
        state.name = stateNames[i];
        state.loop = !EndsInIdle(state.name);
        if (EndsInIdle(state.name)) {
            testsupport::TransitionRow back;
            back.destination = 0;  // Idle
            // A short blend, so the return to Idle does not snap.
            back.duration = 0.05f;
            back.conditions = {testsupport::ConditionRow{5, "", 0, 1.0f}};  // at the clip's end
            state.transitions = {back};
        }
        if (running && (int32_t(i) == idle || int32_t(i) == run)) {
            testsupport::TransitionRow change;
            // Each of the two states points at the other: Idle leaves when the parameter is set,
            // Run when it is cleared.
            change.destination = uint32_t(int32_t(i) == idle ? run : idle);
            change.duration = 0.1f;
            // 1: the parameter is set; 2: it is not.
            change.conditions = {testsupport::ConditionRow{int32_t(i) == idle ? 1u : 2u, "IsRunning", 0, 0}};
            state.transitions.push_back(change);
        }
        testsupport::BlendNodeRow leaf;
        // The state names its clip, while the controller's reference list holds the clip's
        // instance ID; both are added in the same pass and stay in step.
        leaf.clip = stateClips[i]->GetName();
        state.motionSets = {{leaf}};
        machine.states.push_back(state);
        references.push_back(AnimationClipReference{stateClips[i]->GetInstanceID()});
    }
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    AnimatorController* controller = CreateObject<AnimatorController>();
    controller->SetName(name.c_str());
    testsupport::AnimationTOS names;
    // Fills names while it builds, so it has to run before SetControllerConstant takes both.
    kinetra::ControllerConstant* constant =
        testsupport::BuildControllerConstant(table, controller->GetBlobAllocator(), &names);
    controller->SetControllerConstant(constant, names, 0);
    controller->SetAnimationClips(references);
    return controller;
}

// Makes the clips and their controller in one go. The new clips are kept apart first because the
// caller's list may already hold those of other models, which would shift the pairing of states
// and clips.
AnimatorController* MakeSampleBattleModelController(const std::string& name, const std::vector<std::string>& stateNames,
                                                    const std::vector<std::string>& clipNames,
                                                    std::vector<Morva::AnimationClip*>& clips, float pelvisHeight) {
    std::vector<Morva::AnimationClip*> made;
    for (size_t i = 0; i < clipNames.size() && i < stateNames.size(); ++i)
        made.push_back(MakeSampleBattleStateClip(clipNames[i], stateNames[i], pelvisHeight));
    clips.insert(clips.end(), made.begin(), made.end());
    return MakeSampleController(name, stateNames, made);
}

// Two states show one mesh and hide the other by animating the active flag of both. Neither state
// gets a transition, so the box does not go back to Idle by itself.
AnimatorController* MakeSampleWoodBoxController(std::vector<Morva::AnimationClip*>& clips) {
    constexpr uint16_t kGameObjectClassID = 1;
    const char* const meshes[2] = {"wood_box_01_master/wood_box_01_mdl", "wood_box_01_master/wood_box_02_mdl"};
    std::vector<Morva::AnimationClip*> made;
    // The intact clip comes first, matching the order of the state names passed at the end.
    for (const bool broken : {false, true}) {
        Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
        clip->SetName(broken ? "TeamBattleWoodBoxBroke" : "TeamBattleWoodBoxIdle");
        clip->SetAnimationType(Morva::AnimationClip::kGeneric);
        for (const char* path : meshes) {
            GenericBinding binding;
            binding.path = kinetra::HashName(path);
            // The property is given by the hash of its name here, unlike the transform clips,
            // whose attribute is a small number.
            binding.attribute = kinetra::HashName("m_IsActive");
            binding.classID = kGameObjectClassID;
            clip->GetBindingConstant().genericBindings.push_back(binding);
        }
        kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
        kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
        testsupport::ClipTable table;
        // There are no dense curves in this table; the two values come from the constants and hold
        // for the whole clip.
        table.denseFrames = 2;
        table.sampleRate = 1.0f;
        // Constant curves in binding order: the intact mesh, then the broken one.
        table.constants = broken ? std::vector<float>{0.0f, 1.0f} : std::vector<float>{1.0f, 0.0f};
        muscle->m_Clip = testsupport::BuildClip(table, memory);
        muscle->m_StopTime = 0.5f;
        muscle->m_LoopTime = !broken;
        clip->SetMuscleClip(muscle, 1024);
        made.push_back(clip);
        clips.push_back(clip);
    }
    return MakeSampleController("TeamBattleWoodBox", {"Idle", "Broke"}, made);
}

// Samples straight lines between keys into a clip that moves or scales the object carrying the
// animator. Keys must be in ascending time; an empty list gives zeros for x and y.
Morva::AnimationClip* MakeSampleUiClip(const std::string& name, const std::vector<SampleUiKey>& keys, bool scale,
                                       float finishedAt, bool loop) {
    constexpr float kRate = 30.0f;
    constexpr uint16_t kTransformClassID = 4;
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name.c_str());
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    GenericBinding binding;  // path 0: the animator's own object
    binding.attribute = scale ? 3 : 1;
    binding.classID = kTransformClassID;
    clip->GetBindingConstant().genericBindings.push_back(binding);
    const float length = keys.empty() ? 0.0f : keys.back().time;
    // At least two frames even for a single key at 0; a last key at 0.5 s gives 16.
    const int32_t frames = std::max(2, int32_t(std::lround(length * kRate)) + 1);
    testsupport::ClipTable table;
    table.denseFrames = frames;
    table.denseCurves = 3;
    table.sampleRate = kRate;
    for (int32_t f = 0; f < frames; ++f) {
        const float t = float(f) / kRate;
        // Frames before the first key take its value.
        float x = keys.empty() ? 0.0f : keys.front().x, y = keys.empty() ? 0.0f : keys.front().y;
        for (size_t k = 1; k < keys.size(); ++k) {
            // Each segment already begun overwrites the result of the one before, so the last one
            // reached counts. After the final key its factor is held at 1, which keeps the end
            // value.
            if (t < keys[k - 1].time) break;
            const float span = keys[k].time - keys[k - 1].time;
            // Two keys at the same time make a jump: with x = 10 and x = 50 both at 0.2 s, the
            // frame at 0.2 s ends up with 50.
            const float u = span > 0.0f ? std::min(1.0f, (t - keys[k - 1].time) / span) : 1.0f;
            x = keys[k - 1].x + (keys[k].x - keys[k - 1].x) * u;
            y = keys[k - 1].y + (keys[k].y - keys[k - 1].y) * u;
        }
        // The third number is fixed: 1 keeps the depth when scaling, and 0 puts a moved object at
        // z = 0.
        table.denseSamples.insert(table.denseSamples.end(), {x, y, scale ? 1.0f : 0.0f});
    }
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    // One frame at the least, so a clip with no keys or one key at 0 still has a length above
    // zero.
    muscle->m_StopTime = std::max(length, 1.0f / kRate);
    muscle->m_LoopTime = loop;
    clip->SetMuscleClip(muscle, 1024);
    // A negative time means no event.
    if (finishedAt >= 0.0f) {
        Morva::AnimationEvent finished;
        finished.time = finishedAt;
        finished.functionName = "Finished";
        clip->AddEvent(finished);
    }
    return clip;
}

// Needs one clip per entry of SampleCharacterStates, in that order. Stand's name and its clip are
// each appended at the end, so they meet only if the two lists were equally long.
AnimatorController* MakeSampleCharacterController(const std::string& name,
                                                  const std::vector<Morva::AnimationClip*>& stateClips) {
    std::vector<std::string> stateNames;
    for (const SampleCharacterState& s : SampleCharacterStates()) stateNames.push_back(s.state);
    // The menus' standing pose (the master's "stand_animation_state") plays the idle clip.
    std::vector<Morva::AnimationClip*> clips = stateClips;
    // Taking the front of an empty list would be undefined, so without clips there is no Stand
    // state either.
    if (!clips.empty()) {
        stateNames.push_back("Stand");
        clips.push_back(clips.front());
    }
    return MakeSampleController(name, stateNames, clips, true);
}

// Makes a controller that waits in an empty Idle, plays the clip once when the trigger is set and
// returns. The playing state has the trigger's own name.
AnimatorController* MakeSampleTriggeredController(const std::string& name, const std::string& trigger,
                                                  Morva::AnimationClip* clip) {
    testsupport::ControllerTable table;
    table.parameters = {testsupport::ParameterRow{trigger, kinetra::kTriggerType, 0.0f}};
    testsupport::StateRow idle;
    idle.name = "Idle";
    testsupport::TransitionRow start;
    // The index of the playing state in machine.states below; the two must be changed together.
    start.destination = 1;
    // No blend in either direction, as Idle has no motion to blend with.
    start.duration = 0;
    start.conditions = {testsupport::ConditionRow{1, trigger, 0, 0}};  // if the trigger is set
    idle.transitions = {start};
    testsupport::StateRow playing;
    playing.name = trigger;
    testsupport::BlendNodeRow leaf;
    leaf.clip = clip->GetName();
    playing.motionSets = {{leaf}};
    testsupport::TransitionRow back;
    back.destination = 0;
    back.duration = 0;
    back.conditions = {testsupport::ConditionRow{5, "", 0, 1.0f}};  // at the clip's end
    playing.transitions = {back};
    testsupport::StateMachineRow machine;
    // Idle is first, which makes it destination 0 of the way back.
    machine.states = {idle, playing};
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    AnimatorController* controller = CreateObject<AnimatorController>();
    controller->SetName(name.c_str());
    testsupport::AnimationTOS names;
    kinetra::ControllerConstant* constant =
        testsupport::BuildControllerConstant(table, controller->GetBlobAllocator(), &names);
    controller->SetControllerConstant(constant, names, 0);
    controller->SetAnimationClips({AnimationClipReference{clip->GetInstanceID()}});
    return controller;
}

}  // namespace SampleData
