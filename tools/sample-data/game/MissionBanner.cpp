/*
 * Samples the slide as a table of x, y and z positions, ten frames a second, stores it as dense
 * curves in a muscle clip allocated from the clip's own memory, and adds one event at the end. The
 * binding, the curve count and the start and stop deltas describe the same three floats per frame,
 * so they must change together. The controller is then made around the finished clip.
 */
#include "tools/sample-data/game/MissionBanner.h"

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "testsupport/AnimationConstantBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"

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
        // Frame 2 (t = 0.2) gives 700, frames 4 to 20 give 0, frame 22 gives about -700 and frame
        // 24 about -1400.
        const float x = t < 0.4f ? 1400.0f * (1.0f - t / 0.4f) : t <= 2.0f ? 0.0f : -1400.0f * (t - 2.0f) / 0.4f;
        frames.insert(frames.end(), {x, kMissionBannerY, 0.0f});
    }
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    testsupport::ClipTable table;
    table.denseFrames = int32_t(frames.size() / 3);
    table.denseCurves = 3;
    table.sampleRate = kBannerRate;
    table.denseSamples = frames;
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    // 25 frames span 24 intervals, so the clip stops at 2.4 s, not 2.5; the event below takes its
    // time from here.
    muscle->m_StopTime = float(table.denseFrames - 1) / kBannerRate;
    muscle->m_LoopTime = false;
    kinetra::ValueDelta* deltas = memory.ConstructArray<kinetra::ValueDelta>(3);
    for (size_t c = 0; c < 3; ++c) {
        // The first and the last frame of each curve: x runs from 1400 to about -1400.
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
    return MakeSampleTriggeredController("MissionBanner", "Play", play);
}

}  // namespace SampleData
