#pragma once
// Small steps the screens share on widgets that may already be gone: a destroyed or missing widget is
// skipped, so a view torn down in the middle of an animation needs no checks of its own.
#include <cstdint>
#include <string>

namespace System {
class String;
}
namespace MorvaEngine {
class GameObject;
struct Color;
}  // namespace MorvaEngine
class UIWidget;
class UISprite;

namespace Vantor::Common {
enum class SeEvent : int32_t;

namespace Widgets {
void Show(MorvaEngine::GameObject* object, bool on);
void Alpha(UIWidget* widget, float alpha);
void SpriteName(UISprite* sprite, System::String* name);
void SpriteName(UISprite* sprite, const std::string& name);
// The colour's red, green and blue with the widget's own alpha.
void Tint(UIWidget* widget, MorvaEngine::Color color);
// Plays the sound effect when the sound manager exists.
void PlaySe(SeEvent effect);
// The number in decimal digits.
System::String* Decimal(int64_t value);
}  // namespace Widgets

}  // namespace Vantor::Common
