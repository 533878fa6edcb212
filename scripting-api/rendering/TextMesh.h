#pragma once
// MorvaEngine.TextMesh: text shown as scene geometry. Each setter rebuilds the text's mesh only when
// the value actually changes.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/object/Component.h"

namespace System {
class String;
}

namespace MorvaEngine {

class Font;

class TextMesh : public Component {
    MORVA_CLASS("MorvaEngine", TextMesh, Component)
  public:
    // Null sets the empty text.
    void set_text(System::String* value);
    // Null (or a destroyed font) falls back to the built-in font.
    void set_font(Font* value);
    void set_anchor(TextAnchor value);
    void set_characterSize(float value);
};

void RegisterTextMeshApiClasses();

}  // namespace MorvaEngine
