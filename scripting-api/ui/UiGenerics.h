#pragma once
// The generic helpers of the canvas UI library: their open definitions in "MorvaEngine.dll".

namespace MorvaEngine::UI {
void RegisterUiGenericClasses();
}
