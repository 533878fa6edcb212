#pragma once
// What the common popup and the quantity confirm popup share: the spawn of a box prefab, a button's
// caption (the first label below its sprite) and showing or hiding a widget's object.

namespace MorvaEngine {
class Component;
class GameObject;
}  // namespace MorvaEngine
namespace System {
class String;
}
class UISprite;

namespace Vantor::Common {

// An active instance of the box prefab at the resource path (the localized load), or null when it cannot
// be had.
MorvaEngine::GameObject* SpawnPopupPrefab(const char* path);
void SetPopupButtonCaption(UISprite* button, System::String* label);
void SetPopupObjectActive(MorvaEngine::Component* widget, bool active);

}  // namespace Vantor::Common
