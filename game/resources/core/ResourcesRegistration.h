#pragma once
// The resource manager's generic core: its classes in the game image, after the framework services'.
// It calls nothing of the game; the game's side of the resource manager is in the game's list.

#include <cstddef>

namespace Pellings {
// Registers the core's one class list at start-up; a second call does nothing.
void RegisterResourcesClasses();
// The number of classes the core adds to the game image.
size_t ResourcesClassCount();
}  // namespace Pellings
