#include "tools/sample-data/game/SampleCharacter.h"

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/Object.h"

namespace SampleData {
namespace {
constexpr float kRunLength = 0.5f;  // one stride
constexpr float kStepTime = 0.25f;  // the foot lands
}  // namespace

Morva::AnimationClip* MakeSampleCharacterRunClip() {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName("run");
    clip->SetAnimationType(Morva::AnimationClip::kLegacy);
    clip->SetWrapMode(2);  // loop
    clip->SetSampleRate(30);
    clip->AwakeAfterLoad(0);
    Vector3Curve bob;
    bob.path = "mdl";
    std::vector<KeyframeTpl<Vector3f>> frames;
    for (const float t : {0.0f, kStepTime, kRunLength}) {
        KeyframeTpl<Vector3f> frame(t, Vector3f(0.0f, t == kStepTime ? 0.0f : 0.1f, 0.0f));
        frame.inSlope = frame.outSlope = Vector3f(0, 0, 0);
        frames.push_back(frame);
    }
    bob.curve.Assign(frames.data(), frames.data() + frames.size());
    clip->GetPositionCurves().push_back(bob);
    Morva::AnimationEvent step;
    step.time = kStepTime;
    step.functionName = "PostEvent";
    step.data = kSampleStepSound;
    clip->AddEvent(step);
    clip->NotifyChanged();
    return clip;
}

}  // namespace SampleData
