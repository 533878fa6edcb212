#pragma once
// The texts of the two built-in canvas shaders, "UI/Default" (texture colour times vertex colour)
// and "UI/Default Font" (vertex colour with the texture's alpha). Both declare the stencil and
// colour-mask properties that masks set, and test depth with the global "morva_GUIZTestMode".

namespace UI {

const char* GetDefaultUIShaderText();
const char* GetDefaultUIFontShaderText();

}  // namespace UI
