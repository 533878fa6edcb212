#pragma once
// Emptying a grid before it is filled again. Destroy only takes effect at the frame's end, so a child merely
// destroyed is still counted and laid out by a grid repositioned in the same frame: the new cells land below the
// old ones. Every child is taken out of its parent first, then destroyed.

namespace MorvaEngine {
class Component;
class Transform;
}  // namespace MorvaEngine

namespace Vantor::Common {

// Every child of `parent` (nothing for a null or destroyed one).
void DestroyChildren(MorvaEngine::Transform* parent);
// The same for the children of the component's object (a grid, a table).
void DestroyChildren(MorvaEngine::Component* holder);

}  // namespace Vantor::Common
