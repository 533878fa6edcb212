#pragma once
// The canvas UI controls' classes, registered with the rest of the UI library.

namespace managed {
class Image;
}

namespace MorvaEngine::UI {
void RegisterUiControlClasses(managed::Image* image);
}
