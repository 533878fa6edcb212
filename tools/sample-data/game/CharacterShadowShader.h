#pragma once
// The menus' shadowed character shader as the sample builds it ("VANTOR/Characters/Character One Light Shadow", which
// the home page, the shop's featured models, the character detail and the player status set on a model's skinned
// body by name with its shadow colour and offsets), drawn after the opaque scene: a first pass lays the body flat on
// its ground (the model's y = 0, where its feet are) in "_ShadowColor", leaning its higher parts along the ground the
// way "_ShadowOffsetX" and "_ShadowOffsetY" (view-space units) point on screen and thinning with their height, each
// pixel darkened once; a second pass draws the texture "_MainTex" tinted by "_Color" over it.

#include <string>

namespace SampleData {

constexpr const char* kCharacterShadowShader = "VANTOR/Characters/Character One Light Shadow";

std::string CharacterShadowShaderText();

}  // namespace SampleData
