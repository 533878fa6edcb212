#pragma once
// The growth board road's animation: "UI_SOL_010_01" draws the open road out from nothing (the local y scale of
// the animator's own object, 0 to 1 over half a second) and holds it; its last frame's event calls Finished on the
// road's AnimatorFinishedEventBridge, which opens the child node a new road leads to. The state plays once each
// time the road is switched on or the state is played again.

class AnimatorController;
namespace Morva {
class AnimationClip;
}

namespace SampleData {

constexpr const char* kSoulPieceRoadState = "UI_SOL_010_01";
constexpr float kSoulPieceRoadLength = 0.5f;

Morva::AnimationClip* MakeSoulPieceRoadClip();
// Refers to the clip by instance id: keep the clip with it.
AnimatorController* MakeSoulPieceRoadController(Morva::AnimationClip* open);

}  // namespace SampleData
