#pragma once
// MorvaEngine.UI.ComponentListPool: shared lists of components for look-ups that must not allocate;
// a released list comes back cleared.

#include <cstdint>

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
// `capacity` entries; returns the full count, so a larger answer is asked again with a list. With
// `keptWord`, also the word kept beside the answer for the layout's roles of these components (0 until
// set; valid until the next look-up, so it is read or written at once).
int32_t CopyComponentsOf(Component* on, Component** out, int32_t capacity, uint64_t** keptWord = nullptr);

// GetComponentsOf's answer held for one use, as a borrowed list would hold it: the common few on the
// stack (the collector scans it), more in a list borrowed from the pool and returned at the end.
class ComponentsOf {
  public:
    explicit ComponentsOf(Component* on) : count_(CopyComponentsOf(on, onStack_, kOnStack, &keptWord_)) {
        if (count_ <= kOnStack) return;
        list_ = ComponentListPool::Get();
        GetComponentsOf(on, list_);
        count_ = list_->Count();
        items_ = list_->_items->Get();
    }
    ~ComponentsOf() {
        if (list_ != nullptr) ComponentListPool::Release(list_);
    }
    ComponentsOf(const ComponentsOf&) = delete;
    ComponentsOf& operator=(const ComponentsOf&) = delete;
    int32_t Count() const { return count_; }
    Component* operator[](int32_t i) const { return items_[i]; }
    // The word kept beside the answer (CopyComponentsOf): read or set before any other look-up.
    uint64_t& KeptWord() const { return *keptWord_; }

  private:
    static constexpr int32_t kOnStack = 16;
    Component* onStack_[kOnStack];
    uint64_t* keptWord_ = nullptr;
    int32_t count_;
    Component** items_ = onStack_;
    managed::List<Component*>* list_ = nullptr;
};

}  // namespace MorvaEngine::UI
