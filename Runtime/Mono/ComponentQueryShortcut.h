#pragma once
// The managed GetComponent<T>'s road without the internal call: for a bound wrapper whose game
// object's components are loaded and wrapped, the answer is read straight from the component array
// (the same search as the internal call's). Anything else (a null, unbound or destroyed wrapper, a
// component or owner still to be loaded, a match without its wrapper yet, the internal calls not
// registered) answers "needs the call", and the caller makes the internal call, which raises or
// loads as it always does. Lean on purpose: the managed object headers include it.

#include <cstdint>

namespace System {
class Object;
}
namespace managed {
class Class;
}

// The first component of the wrapper's game object matching klass (a registered class, never null):
// its wrapper, null for none, or the needs-the-call answer.
System::Object* FindComponentOfGameObjectWrapper(System::Object* gameObject, managed::Class* klass);
// The same for a component wrapper: a search of its game object.
System::Object* FindComponentOfComponentWrapper(System::Object* component, managed::Class* klass);
inline bool ComponentQueryNeedsCall(const System::Object* answer) { return reinterpret_cast<uintptr_t>(answer) == 1; }
// Set by the bindings' registration: the shortcut answers only where the internal call would.
void EnableComponentQueryShortcut(bool enabled);
