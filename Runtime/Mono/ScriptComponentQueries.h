#pragma once
// Components of a game object found by managed type: a managed class that a native class carries
// (Transform, MonoBehaviour, ...) matches by class ID and derivation; any other class (a script
// class, an interface, a managed base) matches script components by their script class.

#include <vector>

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class Component;
class GameObject;
}  // namespace Morva

struct ComponentSearchClass {
    ScriptingClass* klass = nullptr;
    int classID = -1;  // -1: a script search
};
ComponentSearchClass GetComponentSearchClass(ScriptingClass* klass);
bool ComponentMatchesSearch(Morva::Component& component, int componentClassID, const ComponentSearchClass& search);

// First matching component's wrapper (inactive game objects included), or null.
ScriptingObject* FindComponentByScriptingTypeUnchecked(Morva::GameObject& gameObject, ScriptingClass* klass);
// Raises System.ArgumentException "Type cannot be null." for a null type (from internal calls only).
ScriptingObject* FindComponentByScriptingType(Morva::GameObject& gameObject, ScriptingObject* systemType);

// The components a search found, in order: inline up to 32 (no allocation for the common query),
// on the heap beyond.
class FoundComponents {
  public:
    FoundComponents() = default;
    FoundComponents(const FoundComponents&) = delete;
    FoundComponents& operator=(const FoundComponents&) = delete;

    void push_back(Morva::Component* component) {
        if (size_ == capacity_) Grow();
        data_[size_++] = component;
    }
    int size() const { return size_; }
    Morva::Component* operator[](int i) const { return data_[i]; }

  private:
    void Grow();
    static constexpr int kInline = 32;
    Morva::Component* inline_[kInline];
    Morva::Component** data_ = inline_;
    int size_ = 0;
    int capacity_ = kInline;
    std::vector<Morva::Component*> heap_;
};

// The shared search; returns the array element class (the search class, or Component).
ScriptingClass* CollectComponentsOfScriptingType(Morva::GameObject& gameObject, ScriptingClass* klass,
                                                 bool useSearchTypeAsArrayType, bool recursive, bool includeInactive,
                                                 bool towardsParents, FoundComponents& out);
ScriptingArray* GetComponentsOfScriptingType(Morva::GameObject& gameObject, ScriptingClass* klass,
                                             bool useSearchTypeAsArrayType, bool recursive, bool includeInactive,
                                             bool towardsParents);

// A native component class by registered name, else a script component by script class name.
ScriptingObject* GetComponentByName(Morva::GameObject& gameObject, const char* name);
