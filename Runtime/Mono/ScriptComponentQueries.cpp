/*
 * Finds components of a game object by managed class or by name and returns their managed
 * wrappers. A class is first resolved into a ComponentSearchClass, and component entries are then
 * tested by class ID or, for a script search, by the script class of MonoBehaviour entries. Array
 * queries gather raw pointers in FoundComponents and fetch wrappers only while filling the result
 * array. The two wrapper entry points take a shortcut that neither loads a component nor creates a
 * wrapper; where that would be needed they return a marker, and the caller must make the full
 * internal call.
 */
#include "Runtime/Mono/ScriptComponentQueries.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ComponentQueryShortcut.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Type.h"

using Morva::Component;
using Morva::GameObject;

// Doubles the capacity: 32, 64, 128. On the first call the elements sit in inline_ and are copied
// across by hand; later the vector's resize carries them over. data_ must be taken again each
// time, because resize may move the storage and the old pointer would dangle.
void FoundComponents::Grow() {
    const bool onHeap = data_ != inline_;
    heap_.resize(size_t(capacity_) * 2);  // keeps what the heap already held
    if (!onHeap) std::copy(inline_, inline_ + size_, heap_.begin());
    data_ = heap_.data();
    capacity_ = int(heap_.size());
}

namespace {

// Without a manager the ID stays at -1, so the search compares managed classes. An ID of 0 or more
// selects the native path.
inline ComponentSearchClass SearchClassOf(ScriptingClass* klass) {
    ComponentSearchClass search;
    search.klass = klass;
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        search.classID = manager->FindClassIDForScriptingClass(klass);
    return search;
}

// A native search class is an integer comparison or one bit of the derivation matrix, asked before
// the component itself is resolved; only script components are asked for their managed class.
inline Component* MatchingComponentAt(GameObject& gameObject, int index, const ComponentSearchClass& search) {
    const int componentClassID = gameObject.GetComponentClassIDAtIndex(index);
    if (search.classID >= 0) {
        // Equality is tested first, so the derivation lookup runs only for entries of another
        // class. A search for the camera or animation class ID ends at equality: derived classes
        // do not match.
        if (componentClassID != search.classID &&
            (search.classID == kCameraClassID || search.classID == kAnimationClassID ||
             !IsDerivedFrom(componentClassID, search.classID)))
            return nullptr;
        return gameObject.GetComponentAtIndex(index);
    }
    // This check must come before the cast below, since only an entry with the MonoBehaviour ID
    // may be asked for its script class.
    if (componentClassID != Morva::MonoBehaviour::kClassID) return nullptr;
    Component* component = gameObject.GetComponentAtIndex(index);
    if (component == nullptr ||
        !IsScriptingClassOrSubclass(static_cast<Morva::MonoBehaviour*>(component)->GetClass(), search.klass))
        return nullptr;
    return component;
}

// GetScriptingWrapper, without the call for a component that already has its wrapper.
inline ScriptingObject* ComponentWrapper(Component* component) {
    if (ScriptingObjectPtr wrapper = component->GetCachedScriptingObject())
        return static_cast<ScriptingObject*>(wrapper);
    return GetScriptingWrapper(component);
}

// Appends to out without clearing it, so the subtree and parent walks can build one list by
// calling this once per object.
void CollectFrom(GameObject& gameObject, const ComponentSearchClass& search, bool includeInactive,
                 FoundComponents& out) {
    if (!includeInactive && !gameObject.IsActiveInHierarchy()) return;
    for (int i = 0, count = gameObject.GetComponentCount(); i < count; ++i)
        if (Component* component = MatchingComponentAt(gameObject, i, search)) out.push_back(component);
}

// Depth first, parent before children: if a root has children A and B, and A has a child C, the
// order is root, A, C, B. An inactive object that is left out still has its children visited,
// because the activity test ends only CollectFrom, not the walk.
void CollectSubtree(GameObject& gameObject, const ComponentSearchClass& search, bool includeInactive,
                    FoundComponents& out) {
    CollectFrom(gameObject, search, includeInactive, out);
    Morva::Transform* transform = gameObject.GetTransform();
    if (transform == nullptr) return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Morva::Transform* child = transform->GetChild(i))
            if (GameObject* childObject = child->GetGameObjectPtr())
                CollectSubtree(*childObject, search, includeInactive, out);
}

inline ScriptingObject* FindFirstComponent(GameObject& gameObject, ScriptingClass* klass) {
    if (klass == nullptr) return nullptr;
    const ComponentSearchClass search = SearchClassOf(klass);
    for (int i = 0, count = gameObject.GetComponentCount(); i < count; ++i)
        if (Component* component = MatchingComponentAt(gameObject, i, search)) return ComponentWrapper(component);
    return nullptr;
}

bool s_ComponentQueryShortcut = false;

// The address 1 is neither null nor a real object, so a shortcut query has three answers: a
// wrapper, null for no match, and this marker for a query the internal call must settle. Compare
// against it before dereferencing a result.
ScriptingObject* ComponentQueryNeedsCallAnswer() { return reinterpret_cast<ScriptingObject*>(uintptr_t(1)); }

// FindFirstComponent for the shortcut: the same matches in the same order, but an entry that would
// have to be loaded, or a match without its wrapper, hands the query back to the internal call.
[[gnu::noinline]] ScriptingObject* FirstComponentWithoutLoading(GameObject& gameObject, ScriptingClass* klass) {
    const ComponentSearchClass search = SearchClassOf(klass);
    const GameObject::Container& entries = gameObject.GetComponentEntries();
    for (size_t i = 0, count = entries.size(); i < count; ++i) {
        const GameObject::ComponentPair& entry = entries[i];
        const int componentClassID = entry.first;
        if (search.classID >= 0) {
            if (componentClassID != search.classID &&
                (search.classID == kCameraClassID || search.classID == kAnimationClassID ||
                 !IsDerivedFrom(componentClassID, search.classID)))
                continue;
        } else if (componentClassID != Morva::MonoBehaviour::kClassID) {
            continue;
        }
        // The script class of an unloaded MonoBehaviour can't be asked yet, so it might be the
        // match. Skipping it could return a later component in place of the first one, so the
        // search stops here.
        if (!entry.second.IsResolved()) return ComponentQueryNeedsCallAnswer();
        auto* component = reinterpret_cast<Component*>(entry.second.GetRawSlot());
        if (component == nullptr) continue;
        if (search.classID < 0 &&
            !IsScriptingClassOrSubclass(static_cast<Morva::MonoBehaviour*>(component)->GetClass(), search.klass))
            continue;
        ScriptingObjectPtr wrapper = component->GetCachedScriptingObject();
        return wrapper != nullptr ? static_cast<ScriptingObject*>(wrapper) : ComponentQueryNeedsCallAnswer();
    }
    return nullptr;
}

// Whether a component of class componentClassID that is not of the search class itself matches it:
// the matrix bit, except for the two leaf classes, which match by equality alone.
inline bool DerivesForSearch(int componentClassID, int searchClassID) {
    if (searchClassID == kCameraClassID || searchClassID == kAnimationClassID) return false;
    // IsDerivedFrom, written out: no call keeps the search free of saved registers.
    const uint64_t* words = g_DerivedClassBits;
    // The unsigned casts fold two range checks into one: -1 becomes 4294967295 and fails the upper
    // bound just as too large an ID does. A missing table counts as no derivation.
    if (words == nullptr || static_cast<unsigned>(componentClassID) >= static_cast<unsigned>(kClassIDSlotCount) ||
        static_cast<unsigned>(searchClassID) >= static_cast<unsigned>(kClassIDSlotCount))
        return false;
    // The matrix is one run of bits, with a row per component class and a column per search class.
    // Bit 70, for example, lies in word 70 >> 6 = 1 at position 70 & 63 = 6.
    const size_t bit = size_t(searchClassID) + size_t(componentClassID) * kClassIDSlotCount;
    return ((words[bit >> 6] >> (bit & 63)) & 1u) != 0;
}

// The common case inline: a native search class whose class ID the class already keeps for this
// class table, matched by integer and matrix bit alone.
inline ScriptingObject* FirstComponentOfClass(GameObject& gameObject, ScriptingClass* klass) {
    ScriptingManager* manager = GetScriptingManagerPtr();
    // klass is read at once, so it must not be null. The low 32 bits hold the signed class ID:
    // 0xFFFFFFFF reads as -1 and, like a cache value that is no longer current, sends the query to
    // FirstComponentWithoutLoading, which asks the manager for the ID.
    const uint64_t cached = klass->bridgeCache.load(std::memory_order_relaxed);
    const int classID = int32_t(uint32_t(cached));
    if (manager == nullptr || !manager->IsClassIDCacheCurrent(cached) || classID < 0)
        return FirstComponentWithoutLoading(gameObject, klass);
    const GameObject::Container& entries = gameObject.GetComponentEntries();
    for (const GameObject::ComponentPair& entry : entries) {
        if (entry.first != classID && !DerivesForSearch(entry.first, classID)) continue;
        const uintptr_t slot = entry.second.GetRawSlot();
        if ((slot & 1u) != 0) return ComponentQueryNeedsCallAnswer();  // still to be loaded
        if (slot == 0) continue;
        ScriptingObjectPtr wrapper = reinterpret_cast<Component*>(slot)->GetCachedScriptingObject();
        return wrapper != nullptr ? static_cast<ScriptingObject*>(wrapper) : ComponentQueryNeedsCallAnswer();
    }
    return nullptr;
}

// The native object of a bound wrapper, without the instance-ID step.
inline Morva::Object* BoundNativeObject(ScriptingObject* wrapper) {
    if (wrapper == nullptr) return nullptr;
    const ScriptingReferenceData& data = ScriptingWrapperReferenceData(wrapper);
    // An instance ID of 0 means no native object is bound. A null cachedPtr under a valid ID gives
    // null too, and callers answer both cases with the marker.
    return data.instanceID != 0 ? data.cachedPtr : nullptr;
}

}  // namespace

void EnableComponentQueryShortcut(bool enabled) { s_ComponentQueryShortcut = enabled; }

// The cast is unchecked, so gameObject must be the wrapper of a GameObject. While the shortcut is
// off, its initial state, the answer is the marker.
ScriptingObject* FindComponentOfGameObjectWrapper(ScriptingObject* gameObject, ScriptingClass* klass) {
    Morva::Object* native = BoundNativeObject(gameObject);
    if (native == nullptr || !s_ComponentQueryShortcut) return ComponentQueryNeedsCallAnswer();
    return FirstComponentOfClass(*static_cast<GameObject*>(native), klass);
}

ScriptingObject* FindComponentOfComponentWrapper(ScriptingObject* component, ScriptingClass* klass) {
    Morva::Object* native = BoundNativeObject(component);
    if (native == nullptr || !s_ComponentQueryShortcut) return ComponentQueryNeedsCallAnswer();
    // Only an owner that is already resolved is used, in keeping with the rule that the shortcut
    // loads nothing.
    GameObject* owner = static_cast<Component*>(native)->GetResolvedGameObjectPtr();
    if (owner == nullptr) return ComponentQueryNeedsCallAnswer();
    return FirstComponentOfClass(*owner, klass);
}

ComponentSearchClass GetComponentSearchClass(ScriptingClass* klass) { return SearchClassOf(klass); }

// Applies the rule of MatchingComponentAt to a component already in hand. componentClassID must be
// that component's own ID, because the cast to MonoBehaviour rests on it.
bool ComponentMatchesSearch(Component& component, int componentClassID, const ComponentSearchClass& search) {
    if (search.classID >= 0) {
        if (componentClassID == search.classID) return true;
        if (search.classID == kCameraClassID || search.classID == kAnimationClassID) return false;
        return IsDerivedFrom(componentClassID, search.classID);
    }
    if (componentClassID != Morva::MonoBehaviour::kClassID) return false;
    return IsScriptingClassOrSubclass(static_cast<Morva::MonoBehaviour&>(component).GetClass(), search.klass);
}

ScriptingObject* FindComponentByScriptingTypeUnchecked(GameObject& gameObject, ScriptingClass* klass) {
    return FindFirstComponent(gameObject, klass);
}

ScriptingObject* FindComponentByScriptingType(GameObject& gameObject, ScriptingObject* systemType) {
    if (systemType == nullptr) RaiseArgumentException("Type cannot be null.");
    return FindFirstComponent(gameObject, managed::ClassFromTypeObject(systemType));
}

ScriptingClass* CollectComponentsOfScriptingType(GameObject& gameObject, ScriptingClass* klass,
                                                 bool useSearchTypeAsArrayType, bool recursive, bool includeInactive,
                                                 bool towardsParents, FoundComponents& out) {
    // Settled before the null check, so a null klass still yields the Component class when
    // useSearchTypeAsArrayType is false; out is then left as it was.
    ScriptingClass* elementClass = useSearchTypeAsArrayType ? klass : ClassIDToScriptingClass(kComponentClassID);
    if (klass == nullptr) return elementClass;
    const ComponentSearchClass search = SearchClassOf(klass);
    if (!recursive) {
        CollectFrom(gameObject, search, includeInactive, out);
    } else if (!towardsParents) {
        CollectSubtree(gameObject, search, includeInactive, out);
    } else {
        // The climb starts at the object itself and goes on past inactive ancestors until there is
        // no parent.
        for (GameObject* current = &gameObject; current != nullptr;) {
            CollectFrom(*current, search, includeInactive, out);
            Morva::Transform* transform = current->GetTransform();
            Morva::Transform* parent = transform ? transform->GetParent() : nullptr;
            current = parent ? parent->GetGameObjectPtr() : nullptr;
        }
    }
    return elementClass;
}

ScriptingArray* GetComponentsOfScriptingType(GameObject& gameObject, ScriptingClass* klass,
                                             bool useSearchTypeAsArrayType, bool recursive, bool includeInactive,
                                             bool towardsParents) {
    FoundComponents found;
    ScriptingClass* elementClass = CollectComponentsOfScriptingType(gameObject, klass, useSearchTypeAsArrayType,
                                                                    recursive, includeInactive, towardsParents, found);
    // This is the case of a null klass whose own type was wanted for the array. A search that
    // merely finds nothing returns an array of length 0.
    if (elementClass == nullptr) return nullptr;
    ScriptingArray* array = CreateScriptingArray(elementClass, sizeof(void*), found.size());
    for (int i = 0; i < found.size(); ++i) SetScriptingArrayObjectElement(array, i, ComponentWrapper(found[i]));
    return array;
}

ScriptingObject* GetComponentByName(GameObject& gameObject, const char* name) {
    if (name == nullptr) return nullptr;
    const int classID = ClassIDForName(name);
    // Native names win over script names. A native class that is not a component falls through to
    // the script lookup.
    if (classID >= 0 && IsDerivedFrom(classID, kComponentClassID)) {
        Component* component = gameObject.FindComponentOfClass(classID);
        return component ? GetScriptingWrapper(component) : nullptr;
    }
    ScriptingClass* klass = nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    if (MonoScript* script = manager ? manager->FindScriptByClassName(name) : nullptr) {
        klass = script->GetClass();
    } else {
        if (*name == '\0') return nullptr;
        // With no script found under this name, the full class names of the attached behaviours
        // are compared. The loop runs on after a hit, so klass ends as the class of the last
        // match; the search below then returns the first instance of that class or a subclass.
        for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
            Morva::MonoBehaviour* behaviour = AsMonoBehaviour(gameObject.GetComponentAtIndex(i));
            if (behaviour != nullptr && behaviour->GetClass() != nullptr && behaviour->GetScriptFullClassName() == name)
                klass = behaviour->GetClass();
        }
    }
    if (klass == nullptr) return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Morva::MonoBehaviour* behaviour = AsMonoBehaviour(gameObject.GetComponentAtIndex(i));
        ScriptingObject* instance = behaviour ? behaviour->GetInstance() : nullptr;
        if (instance != nullptr && IsScriptingClassOrSubclass(GetScriptingObjectClass(instance), klass))
            return instance;
    }
    return nullptr;
}
