#include "tools/sample-data/game/MissionBanner.h"

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace SampleData {
namespace {
constexpr float kBannerRate = 10.0f;
constexpr const char* kBannerEvent = "OnFinishAnimation";
}  // namespace

Morva::AnimationClip* MakeMissionBannerClip() {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName("MissionBannerPlay");
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    GenericBinding position;
    position.path = 0;       // the animator's own object
    position.attribute = 1;  // position: three curves
    position.classID = uint16_t(Morva::Transform::kClassID);
    clip->GetBindingConstant().genericBindings.push_back(position);
    std::vector<float> frames;
    for (int i = 0; i <= 24; ++i) {
        // In over 0.4 s, held until 2.0 s, out over the last 0.4 s.
        const float t = float(i) / kBannerRate;
        const float x = t < 0.4f ? 1400.0f * (1.0f - t / 0.4f) : t <= 2.0f ? 0.0f : -1400.0f * (t - 2.0f) / 0.4f;
        frames.insert(frames.end(), {x, 0.0f, 0.0f});
    }
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    testsupport::ClipTable table;
    table.denseFrames = int32_t(frames.size() / 3);
    table.denseCurves = 3;
    table.sampleRate = kBannerRate;
    table.denseSamples = frames;
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    muscle->m_StopTime = float(table.denseFrames - 1) / kBannerRate;
    muscle->m_LoopTime = false;
    kinetra::ValueDelta* deltas = memory.ConstructArray<kinetra::ValueDelta>(3);
    for (size_t c = 0; c < 3; ++c) {
        deltas[c].m_Start = frames[c];
        deltas[c].m_Stop = frames[frames.size() - 3 + c];
    }
    muscle->m_ValueArrayDelta = deltas;
    muscle->m_ValueArrayDeltaCount = 3;
    clip->SetMuscleClip(muscle, 1024);
    Morva::AnimationEvent finished;
    finished.time = muscle->m_StopTime;
    finished.functionName = kBannerEvent;
    clip->AddEvent(finished);
    return clip;
}

AnimatorController* MakeMissionBannerController(Morva::AnimationClip* play) {
    testsupport::ControllerTable table;
    table.parameters = {testsupport::ParameterRow{"Play", kinetra::kTriggerType, 0.0f}};
    testsupport::StateRow idle;
    idle.name = "Idle";
    testsupport::TransitionRow start;
    start.destination = 1;
    start.duration = 0;
    start.conditions = {testsupport::ConditionRow{1, "Play", 0, 0}};  // if the trigger is set
    idle.transitions = {start};
    testsupport::StateRow playing;
    playing.name = "Play";
    testsupport::BlendNodeRow leaf;
    leaf.clip = "MissionBannerPlay";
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
    controller->SetName("MissionBanner");
    testsupport::AnimationTOS names;
    kinetra::ControllerConstant* constant =
        testsupport::BuildControllerConstant(table, controller->GetBlobAllocator(), &names);
    controller->SetControllerConstant(constant, names, 0);
    controller->SetAnimationClips({AnimationClipReference{play->GetInstanceID()}});
    return controller;
}

}  // namespace SampleData
