#pragma once
// Start-up registration of the animation assets' classes.

// Records Motion (207), Avatar (90), RuntimeAnimatorController (93) and AnimatorController (91).
void RegisterAnimatorAssetClasses();
