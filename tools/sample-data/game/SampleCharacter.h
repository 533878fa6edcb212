#pragma once
// The sample character's model clips: legacy clips that bob the model's "mdl" child. The run clip, mid-stride,
// calls PostEvent with the step sound's name, which the model's AnimationSound plays on the model. The other
// states' clips and the animator controller are what the menu asks for by the names the motion setting gives.

#include <string>
#include <vector>

class AnimatorController;
namespace Morva {
class AnimationClip;
}

namespace SampleData {

constexpr const char* kSampleStepSound = "se_sample_step";

Morva::AnimationClip* MakeSampleCharacterRunClip();

// A state of the sample character's motion setting ("Idle") and its clip's name ("ch10001_base_00_idle"); the
// Run state's clip is the run clip.
struct SampleCharacterState {
    const char* state;
    const char* clip;
};
const std::vector<SampleCharacterState>& SampleCharacterStates();
// A still bob of one second under the clip's name, for a state other than Run.
Morva::AnimationClip* MakeSampleCharacterStateClip(const std::string& name);
// One state per motion-setting state playing its clip (the first, Idle, the default), named as the setting names
// the controller. Refers to the clips by instance id: keep them with it.
// The same for any states: state i plays clip i.
AnimatorController* MakeSampleController(const std::string& name, const std::vector<std::string>& stateNames,
                                         const std::vector<Morva::AnimationClip*>& stateClips);
AnimatorController* MakeSampleCharacterController(const std::string& name,
                                                  const std::vector<Morva::AnimationClip*>& stateClips);

}  // namespace SampleData
