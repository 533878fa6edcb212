#pragma once
// The toolkit's shader set, as shader texts: three bases ("Unlit/Transparent Colored", "Unlit/Text",
// "Unlit/Premultiplied Colored"), each with the variants its draw calls look up: "Hidden/<base> 1" to
// " 3" (soft clipping by one to three panels, outer ones possibly turned about z) and
// "Hidden/<base> (TextureClip)" (a mask texture's alpha). One GLSL ES 1.00 program per variant serves
// both devices.

#include <string>
#include <vector>

struct LiroShaderText {
    std::string name;  // the name Shader.Find takes
    std::string text;  // the shader's source
};

// All fifteen, bases first.
std::vector<LiroShaderText> MakeLiroShaderTexts();
// One of them by name; empty when the name is not one of the set.
std::string LiroShaderTextFor(const std::string& name);
