#pragma once
// Registers the bindable values' and events' classes in the game image; safe to call more than once.

namespace Pinwale {
void RegisterBindingsClasses();
}
