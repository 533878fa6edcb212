#pragma once
// MorvaEngine.UI.ComponentListPool: shared lists of components for look-ups that must not allocate;
// a released list comes back cleared.

#include "platform/managed/List.h"

namespace MorvaEngine {
class Component;
}

namespace MorvaEngine::UI {

class ComponentListPool {
  public:
    static managed::List<Component*>* Get();
    static void Release(managed::List<Component*>* toRelease);
};

// What on->GetComponents(typeof(Component), list) leaves in the list: every component of on's game
// object in component order. The library asks this many times per frame for the same objects (each
// layout query, each graphic rebuild); while no component list anywhere changed since an object was
// last asked (ComponentListVersion.h), its last answer is copied instead of asking the engine again.
void GetComponentsOf(Component* on, managed::List<Component*>* list);
// The same answer copied into a caller's buffer (a local array: the collector scans the stack), up to
// `capacity` entries; returns the full count, so a larger answer is asked again with a list.
int32_t CopyComponentsOf(Component* on, Component** out, int32_t capacity);

}  // namespace MorvaEngine::UI
