#pragma once
// Registers the framework core's classes in the game image; safe to call more than once.

namespace Pinwale {
void RegisterFrameworkCoreClasses();
}
