#pragma once
// The engine objects the immediate-mode GUI needs and scripts never make: the default font of styles
// without one and the built-in skin. Both come from the built-in resources on first use and are kept
// by instance ID only, so an unloaded one is simply found again. Main thread only.

#include <cstdint>

namespace Morva {
class Font;
}
namespace Morva {
class MonoBehaviour;
}

// The font of styles without a font of their own; null selects the built-in "Arial.ttf".
void SetDefaultGUIFont(Morva::Font* font);
// The default font, else the built-in "Arial.ttf" (null, with a log line, when that is missing).
Morva::Font* GetDefaultGUIFont();
// Slot 0 is the built-in skin "GameSkin/GameSkin.guiskin"; slots 1 and 2 are never filled.
Morva::MonoBehaviour* GetBuiltinSkin(int index);
