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
constexpr float kStateLength = 1.0f;
// The skill's events run to 1.5 s (its end is an event, not the clip's end).
constexpr float kSkillLength = 2.0f;
// An attack's lunge: "Root/center" (at rest kCenterHeight above the model's root, as the model prefab places it)
// moves kLunge forward in the attack's first kLungeTime seconds.
constexpr float kCenterHeight = 0.9f;
constexpr float kLunge = 0.4f;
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
bool Lunges(const std::string& state) {
    return state == "Attack1" || state == "Attack2" || state == "Attack3" || state == "Sp1" || state == "Dash" ||
           state == "Damage";
}
bool EndsInIdle(const std::string& state) { return Lunges(state) || IsAttackReady(state); }

// A looping legacy clip that lifts "mdl" 0.1 at its ends and lowers it to 0 at `low`.
Morva::AnimationClip* MakeBobClip(const std::string& name, float length, float low) {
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
        KeyframeTpl<Vector3f> frame(t, Vector3f(0.0f, t == low ? 0.0f : 0.1f, 0.0f));
        frame.inSlope = frame.outSlope = Vector3f(0, 0, 0);
        frames.push_back(frame);
    }
    bob.curve.Assign(frames.data(), frames.data() + frames.size());
    clip->GetPositionCurves().push_back(bob);
    return clip;
}
}  // namespace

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

Morva::AnimationClip* MakeSampleBattleStateClip(const std::string& name, const std::string& state) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name.c_str());
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    testsupport::ClipTable table;
    if (Lunges(state)) {
        // An attack lunges: the model's "Root/center" steps forward kLunge by the hit and stays there, which the
        // battle character takes as root motion (the next state starts the node back at its rest).
        constexpr float kRate = 30.0f;
        constexpr uint16_t kTransformClassID = 4;
        GenericBinding binding;
        binding.path = kinetra::HashName("Root/center");
        binding.attribute = 1;  // local position
        binding.classID = kTransformClassID;
        clip->GetBindingConstant().genericBindings.push_back(binding);
        const int32_t frames = int32_t(std::lround(kStateLength * kRate)) + 1;
        table.denseFrames = frames;
        table.denseCurves = 3;
        table.sampleRate = kRate;
        for (int32_t f = 0; f < frames; ++f) {
            const float t = float(f) / kRate;
            table.denseSamples.insert(table.denseSamples.end(),
                                      {0.0f, kCenterHeight, kLunge * std::min(1.0f, t / kLungeTime)});
        }
    }
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    muscle->m_StopTime = state == "Skill" ? kSkillLength : kStateLength;
    muscle->m_LoopTime = !EndsInIdle(state) && state != "Dead" && state != "Skill";
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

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

Morva::AnimationClip* MakeSampleOneShotEventClip(const std::string& name, float length, float at,
                                                 const char* function) {
    Morva::AnimationClip* clip = MakeSampleOneShotClip(name, length);
    Morva::AnimationEvent event;
    event.time = at;
    event.functionName = function;
    clip->AddEvent(event);
    return clip;
}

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
    const bool running = runsOnIsRunning && idle >= 0 && run >= 0;
    if (running) table.parameters = {testsupport::ParameterRow{"IsRunning", kinetra::kBoolType, 0}};
    for (size_t i = 0; i < stateClips.size() && i < stateNames.size(); ++i) {
        testsupport::StateRow state;
        state.name = stateNames[i];
        state.loop = !EndsInIdle(state.name);
        if (EndsInIdle(state.name)) {
            testsupport::TransitionRow back;
            back.destination = 0;  // Idle
            back.duration = 0.05f;
            back.conditions = {testsupport::ConditionRow{5, "", 0, 1.0f}};  // at the clip's end
            state.transitions = {back};
        }
        if (running && (int32_t(i) == idle || int32_t(i) == run)) {
            testsupport::TransitionRow change;
            change.destination = uint32_t(int32_t(i) == idle ? run : idle);
            change.duration = 0.1f;
            // 1: the parameter is set; 2: it is not.
            change.conditions = {testsupport::ConditionRow{int32_t(i) == idle ? 1u : 2u, "IsRunning", 0, 0}};
            state.transitions.push_back(change);
        }
        testsupport::BlendNodeRow leaf;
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
    kinetra::ControllerConstant* constant =
        testsupport::BuildControllerConstant(table, controller->GetBlobAllocator(), &names);
    controller->SetControllerConstant(constant, names, 0);
    controller->SetAnimationClips(references);
    return controller;
}

AnimatorController* MakeSampleBattleModelController(const std::string& name, const std::vector<std::string>& stateNames,
                                                    const std::vector<std::string>& clipNames,
                                                    std::vector<Morva::AnimationClip*>& clips) {
    std::vector<Morva::AnimationClip*> made;
    for (size_t i = 0; i < clipNames.size() && i < stateNames.size(); ++i)
        made.push_back(MakeSampleBattleStateClip(clipNames[i], stateNames[i]));
    clips.insert(clips.end(), made.begin(), made.end());
    return MakeSampleController(name, stateNames, made);
}

AnimatorController* MakeSampleWoodBoxController(std::vector<Morva::AnimationClip*>& clips) {
    constexpr uint16_t kGameObjectClassID = 1;
    const char* const meshes[2] = {"wood_box_01_master/wood_box_01_mdl", "wood_box_01_master/wood_box_02_mdl"};
    std::vector<Morva::AnimationClip*> made;
    for (const bool broken : {false, true}) {
        Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
        clip->SetName(broken ? "TeamBattleWoodBoxBroke" : "TeamBattleWoodBoxIdle");
        clip->SetAnimationType(Morva::AnimationClip::kGeneric);
        for (const char* path : meshes) {
            GenericBinding binding;
            binding.path = kinetra::HashName(path);
            binding.attribute = kinetra::HashName("m_IsActive");
            binding.classID = kGameObjectClassID;
            clip->GetBindingConstant().genericBindings.push_back(binding);
        }
        kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
        kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
        testsupport::ClipTable table;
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
    const int32_t frames = std::max(2, int32_t(std::lround(length * kRate)) + 1);
    testsupport::ClipTable table;
    table.denseFrames = frames;
    table.denseCurves = 3;
    table.sampleRate = kRate;
    for (int32_t f = 0; f < frames; ++f) {
        const float t = float(f) / kRate;
        float x = keys.empty() ? 0.0f : keys.front().x, y = keys.empty() ? 0.0f : keys.front().y;
        for (size_t k = 1; k < keys.size(); ++k) {
            if (t < keys[k - 1].time) break;
            const float span = keys[k].time - keys[k - 1].time;
            const float u = span > 0.0f ? std::min(1.0f, (t - keys[k - 1].time) / span) : 1.0f;
            x = keys[k - 1].x + (keys[k].x - keys[k - 1].x) * u;
            y = keys[k - 1].y + (keys[k].y - keys[k - 1].y) * u;
        }
        table.denseSamples.insert(table.denseSamples.end(), {x, y, scale ? 1.0f : 0.0f});
    }
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    muscle->m_StopTime = std::max(length, 1.0f / kRate);
    muscle->m_LoopTime = loop;
    clip->SetMuscleClip(muscle, 1024);
    if (finishedAt >= 0.0f) {
        Morva::AnimationEvent finished;
        finished.time = finishedAt;
        finished.functionName = "Finished";
        clip->AddEvent(finished);
    }
    return clip;
}

AnimatorController* MakeSampleCharacterController(const std::string& name,
                                                  const std::vector<Morva::AnimationClip*>& stateClips) {
    std::vector<std::string> stateNames;
    for (const SampleCharacterState& s : SampleCharacterStates()) stateNames.push_back(s.state);
    // The menus' standing pose (the master's "stand_animation_state") plays the idle clip.
    std::vector<Morva::AnimationClip*> clips = stateClips;
    if (!clips.empty()) {
        stateNames.push_back("Stand");
        clips.push_back(clips.front());
    }
    return MakeSampleController(name, stateNames, clips, true);
}

AnimatorController* MakeSampleTriggeredController(const std::string& name, const std::string& trigger,
                                                  Morva::AnimationClip* clip) {
    testsupport::ControllerTable table;
    table.parameters = {testsupport::ParameterRow{trigger, kinetra::kTriggerType, 0.0f}};
    testsupport::StateRow idle;
    idle.name = "Idle";
    testsupport::TransitionRow start;
    start.destination = 1;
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
