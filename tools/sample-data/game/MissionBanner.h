#pragma once
// The mission banner's animation, as the sample's banner prefab plays it: "Play" slides the banner in from the
// right, holds it and slides it out to the left (the local position of the animator's own object, 2.4 s, at
// kMissionBannerY), and its last frame's event calls the banner's OnFinishAnimation, which shows the next one. The
// controller waits in "Idle" until the "Play" trigger and goes back there when the clip has run.

class AnimatorController;
namespace Morva {
class AnimationClip;
}

namespace SampleData {

// The height the banner slides at, in the banner root's 640-unit screen: its 110-unit bar stays above the title
// download view's tips (their name's top at 184) and under the screen's top edge.
constexpr float kMissionBannerY = 252.0f;

Morva::AnimationClip* MakeMissionBannerClip();
// Refers to the clip by instance id: keep the clip with it.
AnimatorController* MakeMissionBannerController(Morva::AnimationClip* play);

}  // namespace SampleData
