#pragma once
// The bindable values' and events' module: its classes in the game image, after the framework's.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pinwale {
// Registers the module's class list at start-up (after RegisterFrameworkClasses); a second call
// does nothing.
void RegisterBindingsClasses();
// The number of classes the module adds to the game image.
size_t BindingsClassCount();

// The generic definitions of the bindable values and events ("EventDispatcher`1", "BindableList`1", ...).
struct BindingsDefinitions {
    static constexpr size_t kClassCount = 11;
    static void Register(managed::Image* image);
};
}  // namespace Pinwale
