#pragma once
// The mission banner's animation, as the sample's banner prefab plays it: "Play" slides the banner in from the
// right, holds it and slides it out to the left (the local x of the animator's own object, 2.4 s), and its last
// frame's event calls the banner's OnFinishAnimation, which shows the next one. The controller waits in "Idle"
// until the "Play" trigger and goes back there when the clip has run.

class AnimatorController;
namespace Morva {
class AnimationClip;
}

namespace SampleData {

Morva::AnimationClip* MakeMissionBannerClip();
// Refers to the clip by instance id: keep the clip with it.
AnimatorController* MakeMissionBannerController(Morva::AnimationClip* play);

}  // namespace SampleData
