// Dispatch of one animation event to the script behaviours of the animated game object.

#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace {

// The classes a receiver's parameter is matched against and the managed event's pointer field, kept while the common
// class table stays as it was (its version moves with every change to it): each event looked them up by name, a scan
// of the table each, up to six for a receiver taking the event itself.
struct EventClasses {
    uint32_t version = 0;
    bool filled = false;
    ScriptingClass* event = nullptr;
    ScriptingClass* single = nullptr;
    ScriptingClass* int32 = nullptr;
    ScriptingClass* string = nullptr;
    ScriptingField* eventPointer = nullptr;
};
thread_local constinit EventClasses t_eventClasses;

const EventClasses& GetEventClasses() {
    EventClasses& c = t_eventClasses;
    const uint32_t version = GetCommonScriptingClassTableVersion();
    if (c.filled && c.version == version) return c;
    c.event = FindCommonScriptingClass("AnimationEvent");
    c.single = FindCommonScriptingClass("System.Single");
    c.int32 = FindCommonScriptingClass("System.Int32");
    c.string = FindCommonScriptingClass("System.String");
    c.eventPointer = c.event != nullptr ? FindScriptingField(c.event, "m_Ptr") : nullptr;
    c.version = version;
    c.filled = true;
    return c;
}

// Points the managed event's native pointer at the record (it lends it, never owns it).
bool SetManagedAnimationEventPointer(ScriptingObject* managed, Morva::AnimationEvent* record) {
    ScriptingField* field = GetEventClasses().eventPointer;
    if (managed == nullptr || field == nullptr) return false;
    int offset = GetScriptingFieldOffset(field);
    if (offset < 0) return false;
    std::memcpy(reinterpret_cast<char*>(managed) + offset, &record, sizeof(record));
    return true;
}

void ReportBadAnimationEventReceiver(const Morva::AnimationEvent& event, Morva::MonoBehaviour& behaviour) {
    std::string message = "Failed to call AnimationEvent " + event.functionName + " of class " +
                          behaviour.GetScriptClassName() +
                          ".\nThe function must have either 0 or 1 parameters and the parameter can only be: string, "
                          "float, int, enum, Object and AnimationEvent.";
    ReportLogMessage(message, __LINE__, kLogModeError, behaviour.GetInstanceID());
}

}  // namespace

bool FireAnimationEvent(Morva::AnimationEvent& stored, Morva::AnimationState* state, Morva::Component& component) {
    // A receiver may add events to the clip, which moves the stored records: every receiver works
    // on this copy, and a managed event is lent the copy.
    Morva::AnimationEvent event = stored;
    Morva::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy()) return false;

    // Components are re-read by index: a receiver may add or remove components.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        if (gameObject->GetComponentClassIDAtIndex(i) != 114) continue;
        Morva::MonoBehaviour* behaviour = static_cast<Morva::MonoBehaviour*>(gameObject->GetComponentAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr) continue;
        const ScriptingMethod* method = behaviour->FindMethod(event.functionName.c_str());
        if (method == nullptr) continue;

        ScriptingInvocation invocation(method);
        invocation.object = behaviour->GetInstance();
        invocation.contextInstanceID = behaviour->GetInstanceID();
        ScriptingObject* lentEvent = nullptr;
        int parameterCount = GetScriptingMethodParameterCount(method);
        if (parameterCount > 1) {
            ReportBadAnimationEventReceiver(event, *behaviour);
            continue;
        }
        if (parameterCount == 1) {
            ScriptingClass* type = GetScriptingMethodParameterType(method, 0);
            const EventClasses& classes = GetEventClasses();
            ScriptingClass* eventClass = classes.event;
            if (type != nullptr && type == classes.single) {
                invocation.arguments.AddFloat(event.floatParameter);
            } else if (type != nullptr && type == classes.int32) {
                invocation.arguments.AddInt(event.intParameter);
            } else if (type != nullptr && type == classes.string) {
                invocation.arguments.AddString(event.data.c_str());
            } else if (type != nullptr && type == eventClass) {
                lentEvent = NewScriptingObjectOrNull(eventClass);
                if (!SetManagedAnimationEventPointer(lentEvent, &event)) {
                    ReportBadAnimationEventReceiver(event, *behaviour);
                    continue;
                }
                invocation.arguments.AddObject(lentEvent);
            } else if (IsScriptingClassOrSubclass(type, GetCommonScriptingClasses().object)) {
                // Only an object of the parameter's own class is passed: a receiver must never see
                // an object of another type through a typed parameter.
                Morva::Object* referenced = event.objectReferenceParameter.Get();
                ScriptingObject* wrapper = referenced != nullptr ? GetScriptingWrapper(referenced) : nullptr;
                if (wrapper != nullptr && !IsScriptingClassOrSubclass(GetScriptingObjectClass(wrapper), type))
                    wrapper = nullptr;
                invocation.arguments.AddObject(wrapper);
            } else if (type != nullptr && IsScriptingClassEnum(type)) {
                invocation.arguments.AddInt(event.intParameter);
            } else {
                ReportBadAnimationEventReceiver(event, *behaviour);
                continue;
            }
        }

        bool previous = IsImmediateDestructionDisabled();
        SetDisableImmediateDestruction(true);
        event.state = state;
        ScriptingException* exception = nullptr;
        ScriptingObject* result = invocation.Invoke(&exception);
        SetDisableImmediateDestruction(previous);
        if (result != nullptr && exception == nullptr && behaviour->GetInstance() != nullptr)
            behaviour->StartCoroutineIfEnumerator(method, result);
        event.state = nullptr;
        if (lentEvent != nullptr) SetManagedAnimationEventPointer(lentEvent, nullptr);
    }
    return true;
}
