#pragma once
// The canvas UI library's classes (event system, input modules, graphics, raycasters, effects) in
// "MorvaEngine.dll", after the generic helpers of UiGenerics.h.

namespace MorvaEngine::UI {
void RegisterUiLibraryClasses();
}
