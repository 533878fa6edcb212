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

// An active instance of the prefab at the resource path, or null when it cannot be had. A live test
// prefab stands in for the resource load.
MorvaEngine::GameObject* SpawnPopupPrefab(const char* path, MorvaEngine::GameObject* testPrefab);
void SetPopupButtonCaption(UISprite* button, System::String* label);
void SetPopupObjectActive(MorvaEngine::Component* widget, bool active);

}  // namespace Vantor::Common
