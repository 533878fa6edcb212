#pragma once
// The framework's module: its classes in the game image, after the engine API's.

#include <cstddef>

namespace Pinwale {
// Registers the framework's one class list at start-up and makes the statics its classes need
// (default callbacks, genders); a second call does nothing.
void RegisterFrameworkClasses();
// The number of classes the framework adds to the game image.
size_t FrameworkClassCount();
}  // namespace Pinwale
