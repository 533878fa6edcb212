#pragma once
// The sample character's run: a legacy clip that bobs the model's "mdl" child and, mid-stride, calls
// PostEvent with the step sound's name, which the model's AnimationSound plays on the model.

namespace Morva {
class AnimationClip;
}

namespace SampleData {

constexpr const char* kSampleStepSound = "se_sample_step";

Morva::AnimationClip* MakeSampleCharacterRunClip();

}  // namespace SampleData
