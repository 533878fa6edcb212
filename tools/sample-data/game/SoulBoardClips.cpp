/*
 * Builds the road's opening clip in code, as sampled curves rather than an asset, and a controller
 * with one state to play it. MakeSoulPieceRoadClip comes first, since MakeSoulPieceRoadController
 * takes its clip and ties it in twice, by name in the state's blend leaf and by instance id in the
 * controller's clip list. Both the state and the clip's name use kSoulPieceRoadState, and both the
 * stop time and the event use kSoulPieceRoadLength.
 */
#include "tools/sample-data/game/SoulBoardClips.h"

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace SampleData {
namespace {
constexpr float kRoadRate = 10.0f;
}  // namespace

Morva::AnimationClip* MakeSoulPieceRoadClip() {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName((std::string("SoulPieceRoad") + kSoulPieceRoadState).c_str());
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    GenericBinding scale;
    scale.path = 0;       // the animator's own object
    scale.attribute = 3;  // scale: three curves
    scale.classID = uint16_t(Morva::Transform::kClassID);
    clip->GetBindingConstant().genericBindings.push_back(scale);
    // 0.5 s at 10 a second is 5 steps. The loop runs to i == steps, so there are 6 frames with y
    // at 0, 0.2, 0.4, 0.6, 0.8 and 1; x and z stay at 1.
    const int32_t steps = static_cast<int32_t>(kSoulPieceRoadLength * kRoadRate);
    std::vector<float> frames;
    for (int32_t i = 0; i <= steps; ++i) frames.insert(frames.end(), {1.0f, float(i) / float(steps), 1.0f});
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    testsupport::ClipTable table;
    table.denseFrames = steps + 1;
    table.denseCurves = 3;
    table.sampleRate = kRoadRate;
    table.denseSamples = frames;
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    muscle->m_StopTime = kSoulPieceRoadLength;
    muscle->m_LoopTime = false;
    kinetra::ValueDelta* deltas = memory.ConstructArray<kinetra::ValueDelta>(3);
    // Frames are stored three values at a time, so the first three are the start and the last
    // three the stop: y goes 0 to 1, x and z 1 to 1.
    for (size_t c = 0; c < 3; ++c) {
        deltas[c].m_Start = frames[c];
        deltas[c].m_Stop = frames[frames.size() - 3 + c];
    }
    muscle->m_ValueArrayDelta = deltas;
    muscle->m_ValueArrayDeltaCount = 3;
    clip->SetMuscleClip(muscle, 1024);
    Morva::AnimationEvent finished;
    finished.time = kSoulPieceRoadLength;
    finished.functionName = "Finished";
    clip->AddEvent(finished);
    return clip;
}

AnimatorController* MakeSoulPieceRoadController(Morva::AnimationClip* open) {
    testsupport::ControllerTable table;
    testsupport::StateRow opening;
    opening.name = kSoulPieceRoadState;
    opening.loop = false;
    testsupport::BlendNodeRow leaf;
    // The leaf finds its clip by name, so the clip must be named before this runs.
    leaf.clip = open->GetName();
    opening.motionSets = {{leaf}};
    testsupport::StateMachineRow machine;
    machine.states = {opening};
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    AnimatorController* controller = CreateObject<AnimatorController>();
    controller->SetName("SoulPieceRoad");
    testsupport::AnimationTOS names;
    kinetra::ControllerConstant* constant =
        testsupport::BuildControllerConstant(table, controller->GetBlobAllocator(), &names);
    controller->SetControllerConstant(constant, names, 0);
    controller->SetAnimationClips({AnimationClipReference{open->GetInstanceID()}});
    return controller;
}

}  // namespace SampleData
