#pragma once

// The player's object model for tests and benchmarks, once per process (later calls return at once).
namespace testsupport {

// Main thread, object registries, the player's classes and the suite's own (may be null), the class
// registry, every message identifier, the manager IDs, the class initialisers and message handlers:
// the player's own start-up order.
void StartPlayerObjectModel(void (*registerClasses)() = nullptr);

}  // namespace testsupport
