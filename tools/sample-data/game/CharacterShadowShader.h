#pragma once
// The menus' shadowed character shader as the sample builds it ("VANTOR/Characters/Character One Light Shadow", which
// the home page, the shop's featured models, the character detail and the player status set on a model's skinned
// body by name with its shadow colour and offsets), drawn after the opaque scene: a first pass draws the model's
// silhouette in "_ShadowColor" (its front faces, blended by its alpha, writing no depth), moved by "_ShadowOffsetX" and
// "_ShadowOffsetY" in the camera's plane (view-space units) and 0.5 behind the model; a second pass draws the texture
// "_MainTex" tinted by "_Color" over it.

#include <string>

namespace SampleData {

constexpr const char* kCharacterShadowShader = "VANTOR/Characters/Character One Light Shadow";

std::string CharacterShadowShaderText();

}  // namespace SampleData
