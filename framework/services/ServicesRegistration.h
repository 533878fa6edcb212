#pragma once
// The framework services' module (requests and transports, accounts, billing, web view, game services,
// sound, async operations, the plug-ins' managed sides): its classes in the game image, after the UI
// toolkit's.

#include <cstddef>

namespace Pinwale {
// Registers the services's one class list at start-up; a second call does nothing.
void RegisterServicesClasses();
// The number of classes the services adds to the game image.
size_t ServicesClassCount();
}  // namespace Pinwale
