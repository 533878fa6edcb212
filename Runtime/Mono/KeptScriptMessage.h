#pragma once
// A message by managed name and the receivers a walk over a game object's components found for it. A sender
// that sends one name to one object again and again (a tween's update, every frame) keeps a KeptScriptMessage
// of its own between sends: the receivers its last send found answer for the name on that object while no
// component list has changed (the list version also moves when an object's managed wrapper is bound or
// released), so the send needs no table probe and no text compare. The holder keeps the name it sent alive while
// the record holds it (a collector-scanned object, as a tween component is), so no other text comes to its
// address. Lean on purpose: the tween library's components hold one each.

#include <cstdint>

namespace Morva {
class GameObject;
class MonoBehaviour;
}  // namespace Morva
namespace System {
class Object;
class String;
}  // namespace System
namespace managed {
class Class;
class Method;
}  // namespace managed

// What a receiver makes of a float: nothing (no parameters), the float itself, or its box.
enum class ScriptMessageFloatUse : uint8_t { Ignored, Taken, Boxed };

// A receiver a walk found for a name on one object.
struct ScriptMessageReceiver {
    Morva::MonoBehaviour* behaviour;
    System::Object* instance;
    managed::Class* klass;
    const managed::Method* method;
    int32_t index;  // in the object's component list
    ScriptMessageFloatUse use;
};
constexpr int32_t kMaxKeptScriptMessageReceivers = 2;

// The receivers one walk found, in component order.
struct ScriptMessageReceivers {
    int32_t count = 0;
    bool complete = true;  // false: more receivers than are kept
    // One receiver, a member of its instance's class taking the float (its method bound to such a member function):
    // worked out once when the set is kept, so a send from the record tests one flag for what never changes.
    bool oneFloatMember = false;
    ScriptMessageReceiver receivers[kMaxKeptScriptMessageReceivers];
};

// A sender's own record; a new one keeps nothing.
struct KeptScriptMessage {
    const System::String* name = nullptr;  // null: nothing kept
    int32_t gameObjectID = 0;
    uint32_t version = 0;  // the component list version the receivers were found at
    // The object and its managed wrapper: while the version stands neither has gone (an object's end and a
    // wrapper's release both move it).
    Morva::GameObject* gameObject = nullptr;
    const System::Object* receiver = nullptr;
    ScriptMessageReceivers found;
};

// Sends the name again to the object the record was filled in for, from the record alone, when it answers for
// this name and for `receiver` (the object's managed wrapper) at today's list version: true, having sent as
// SendScriptMessage would (nothing while the object is inactive); false, having sent nothing, when the record
// does not answer (the sender then sends as usual, which fills it in).
bool SendScriptMessageAgain(const System::Object* receiver, const System::String* name, float argument,
                            KeptScriptMessage& kept);
bool SendScriptMessageAgain(const System::Object* receiver, const System::String* name, System::Object* argument,
                            KeptScriptMessage& kept);
