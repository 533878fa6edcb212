#pragma once
// The level-of-detail fade service every render path calls before drawing an object: the object's
// inverse scale and fade go to the device, and "ENABLE_LOD_FADE" follows the fade.

class GfxDevice;

// The fade value at which an object draws without the level-of-detail fade keyword.
constexpr float kLODFadeOffValue = 0.999f;

void SetObjectLODFadeAndScale(GfxDevice& device, float fade, float invScale);

// The fade of a visible node: the cull gives every node 0 (no group cross-fades its renderers).
struct RenderNode;
float GetRenderNodeLODFade(const RenderNode& node);
