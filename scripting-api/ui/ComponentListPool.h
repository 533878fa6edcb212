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

}  // namespace MorvaEngine::UI
