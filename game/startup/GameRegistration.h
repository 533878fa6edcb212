#pragma once
// The game's module and the start-up of the whole game assembly ("Assembly-CSharp.dll").

#include <cstddef>

namespace Vantor {
// Registers the game's one class list (every folder of the game library) at start-up; a second
// call does nothing.
void RegisterGameClasses();
// The number of classes the game's list adds to the game image.
size_t GameClassCount();

// Registers every module of the game assembly in dependency order: the framework core, the
// bindable values, the UI toolkit, the framework services, the resource manager's core, the game.
// Scripts that levels and prefabs name by class then resolve from the first frame.
void RegisterGameAssemblyClasses();
// The classes those modules add to the game image together.
size_t GameAssemblyClassCount();
}  // namespace Vantor
