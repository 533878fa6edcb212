#pragma once
// Registers the framework core's classes in the game image; safe to call more than once.

namespace Pinwale {
void RegisterFrameworkCoreClasses();
// The dispatcher, contexts, schedulers, memory stores, caches and scene transition; also safe to
// call more than once (each first use registers its own module as well).
void RegisterFrameworkClientClasses();
}  // namespace Pinwale
