#pragma once
// The UI widget toolkit's module: its classes (global, as their managed names are) in the game image,
// after the framework's and the bindable values'.

#include <cstddef>

// Registers the toolkit's one class list at start-up; a second call does nothing.
void RegisterToolkitClasses();
// The number of classes the toolkit adds to the game image.
size_t ToolkitClassCount();
