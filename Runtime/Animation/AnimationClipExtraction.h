#pragma once
// A frame range of a clip as a clip of its own: every rotation, position, scale and float curve is
// cut to the window, shifted to start at 0 and optionally closed by a loop frame.

namespace Morva {
class AnimationClip;
}

// Copies the clip's stored state into the target (a clip added under another name).
void CopyAnimationClipSettings(Morva::AnimationClip& source, Morva::AnimationClip& target);

// Cuts the source's curves to the frames [firstFrame, lastFrame] at the source's sample rate and
// appends them to the target. The outermost frame numbers stand for "from the start" and "to the
// end": they clamp to the clip's range instead of shifting every key by a sentinel.
void ExtractAnimationClipRange(Morva::AnimationClip& source, Morva::AnimationClip& target, bool addLoopFrame,
                               int firstFrame, int lastFrame);
