#pragma once
// SendScriptMessageAgain with a float, its commonest record written inline: one receiver, a member of its instance's
// own class taking the float. For the sender whose every frame is made of that send (a tween handing on its value)
// the send costs no call of its own: the same checks before the call and after it as SendScriptMessageAgain makes
// (which sends such a record through here too), anything else out of line. Included only where that send is the
// hot path; it reads the game object, the script component and the runtime's direct call.

#include <cstdint>

#include "Runtime/Core/Objects/ReleasedInstanceIDs.h"
#include "Runtime/Core/SceneGraph/ComponentListVersion.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/KeptScriptMessage.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "platform/managed/DirectInvoke.h"

namespace keptsend {

// What follows a direct receiver's call that threw, released some object or changed a component list: the exception
// logged, and unless the object went, the rest of the walk when the lists changed.
void AfterDirectFloatCall(System::Exception* thrown, System::Object* instance, Morva::GameObject& gameObject,
                          int32_t gameObjectID, uint64_t released, uint32_t version, int32_t next,
                          const System::String* name, float argument);

// The receivers kept are one member of its instance's own class taking the float (what the flag the set was kept
// with says: the method's invoker and class never change).
inline bool IsOneFloatMember(const ScriptMessageReceivers& found) {
    const ScriptMessageReceiver& only = found.receivers[0];
    return found.count == 1 && only.use == ScriptMessageFloatUse::Taken &&
           only.method->GetInvoker() == managed::kFloatMemberInvoker && only.klass == only.method->GetClass();
}

// The record's one receiver is a member of its instance's own class taking the float, its instance just checked
// against its component.
inline bool IsDirectFloatReceiver(const KeptScriptMessage& kept) {
    const ScriptMessageReceiver& only = kept.found.receivers[0];
    return kept.found.oneFloatMember && only.behaviour->GetInstance() == only.instance &&
           only.behaviour->GetClass() == only.klass;
}

// Calls that receiver as the walk over kept receivers calls it; what it needs afterwards is copied first, as the call
// may refill the record.
__attribute__((always_inline)) inline void CallDirectFloatReceiver(const KeptScriptMessage& kept,
                                                                   Morva::GameObject& gameObject,
                                                                   const System::String* name, float argument) {
    const ScriptMessageReceiver& only = kept.found.receivers[0];
    System::Object* instance = only.instance;
    const int32_t next = only.index + 1;
    const int32_t gameObjectID = kept.gameObjectID;  // the object's, read from the record's line
    const uint32_t version = kept.version;
    const uint64_t released = ReadReleasedInstanceIDCount();
    System::Exception* thrown = managed::InvokeFloatMember(only.method, instance, argument);
    if (thrown != nullptr || ReadReleasedInstanceIDCount() != released || GetComponentListVersion() != version)
        AfterDirectFloatCall(thrown, instance, gameObject, gameObjectID, released, version, next, name, argument);
}

}  // namespace keptsend

// SendScriptMessageAgain(receiver, name, argument, kept), the same answer and the same sends.
__attribute__((always_inline)) inline bool SendScriptMessageAgainInline(const System::Object* receiver,
                                                                        const System::String* name, float argument,
                                                                        KeptScriptMessage& kept) {
    if (name == nullptr || kept.name != name || kept.receiver != receiver || kept.version != GetComponentListVersion())
        return false;
    Morva::GameObject& gameObject = *kept.gameObject;
    if (!gameObject.IsActiveInHierarchy()) return true;
    if (!keptsend::IsDirectFloatReceiver(kept)) return SendScriptMessageAgain(receiver, name, argument, kept);
    keptsend::CallDirectFloatReceiver(kept, gameObject, name, argument);
    return true;
}
