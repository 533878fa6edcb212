#pragma once
// Start-up registration of the animation assets' classes.

// Records Animation (111), AnimationClip (74), Motion (207), Avatar (90), RuntimeAnimatorController (93)
// AnimatorController (91) and Animator (95).
void RegisterAnimatorAssetClasses();
