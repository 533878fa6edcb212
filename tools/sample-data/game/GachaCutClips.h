#pragma once
// The gacha draw animation's cut clips: short legacy clips whose events call the cut component by name (the
// end of a clip, the voiced dialog's start, a sound effect, Cut04's hand-over to the next character). Each
// clip's timing keys move a child that no cut has, so the clips only time their events.

#include <string>
#include <utility>
#include <vector>

namespace Morva {
class AnimationClip;
}

namespace SampleData {

// Named clips, each under "clip:<name>": GachaCut (0.6 s), GachaCutSe (the same with the draw's music and the flash
// sound), GachaDialog (1.0 s, starting the voice), GachaCutLong (1.0 s), GachaCut04Lead (1.2 s, the draw's music again,
// the end at 0.5 s and the hand-over at 1.0 s) and GachaCut04 (0.5 s).
std::vector<std::pair<std::string, Morva::AnimationClip*>> MakeGachaCutClips();

// A clip of the same kind that only calls `function` at `at` seconds of its `length` (the quest preparation's go
// animation reports its end to its finish bridge so).
Morva::AnimationClip* MakeTimedEventClip(const std::string& name, float length, float at, const char* function);

}  // namespace SampleData
