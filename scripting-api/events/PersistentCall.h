#pragma once
// The serialized half of an event: persistent calls stored with the component's data, resolved
// by name against the target's registered event-callable methods when the event first runs.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine::Events {

class BaseInvokableCall;
class InvokableCallList;
class MorvaEventBase;

enum class PersistentListenerMode : int32_t {
    EventDefined = 0,
    Void = 1,
    Object = 2,
    Int = 3,
    Float = 4,
    String = 5,
    Bool = 6,
};
MORVA_ENUM("MorvaEngine.Events", PersistentListenerMode, EventDefined, Void, Object, Int, Float, String, Bool)

enum class MorvaEventCallState : int32_t {
    Off = 0,
    EditorAndRuntime = 1,
    RuntimeOnly = 2,
};
MORVA_ENUM("MorvaEngine.Events", MorvaEventCallState, Off, EditorAndRuntime, RuntimeOnly)

class ArgumentCache : public System::Object {
    MORVA_CLASS("MorvaEngine.Events", ArgumentCache, System::Object)
  public:
    MorvaEngine::Object* get_morvaObjectArgument() const { return m_ObjectArgument; }
    System::String* get_morvaObjectArgumentAssemblyTypeName() const { return m_ObjectArgumentAssemblyTypeName; }
    int32_t get_intArgument() const { return m_IntArgument; }
    float get_floatArgument() const { return m_FloatArgument; }
    System::String* get_stringArgument() const { return m_StringArgument; }
    bool get_boolArgument() const { return m_BoolArgument; }

    MorvaEngine::Object* m_ObjectArgument = nullptr;
    System::String* m_ObjectArgumentAssemblyTypeName = nullptr;
    int32_t m_IntArgument = 0;
    float m_FloatArgument = 0;
    System::String* m_StringArgument = nullptr;
    bool m_BoolArgument = false;
};

class PersistentCall : public System::Object {
    MORVA_CLASS("MorvaEngine.Events", PersistentCall, System::Object)
  public:
    PersistentCall();

    MorvaEngine::Object* get_target() const { return m_Target.Get(); }
    System::String* get_methodName() const { return m_MethodName; }
    PersistentListenerMode get_mode() const { return m_Mode; }
    ArgumentCache* get_arguments() const { return m_Arguments; }

    // A live target (engine-object test: a destroyed one counts as missing) and a method name.
    bool IsValid();
    // The call to run for this record, or null when it is switched off or does not resolve.
    BaseInvokableCall* GetRuntimeCall(MorvaEventBase* theEvent);
    static BaseInvokableCall* GetObjectCall(MorvaEngine::Object* target, const managed::Method* method,
                                            ArgumentCache* arguments);

    managed::Ref<MorvaEngine::Object> m_Target;
    System::String* m_MethodName = nullptr;
    PersistentListenerMode m_Mode = PersistentListenerMode::EventDefined;
    ArgumentCache* m_Arguments = nullptr;
    MorvaEventCallState m_CallState = MorvaEventCallState::RuntimeOnly;
};

class PersistentCallGroup : public System::Object {
    MORVA_CLASS("MorvaEngine.Events", PersistentCallGroup, System::Object)
  public:
    PersistentCallGroup();
    // Resolves the records in order into the list's persistent calls; failures are skipped quietly.
    void Initialize(InvokableCallList* invokableList, MorvaEventBase* theEvent);

    managed::List<PersistentCall*>* m_Calls = nullptr;
};

// The declared class of an Object-mode argument: the registered reference class named by the
// cache's type name, else MorvaEngine.Object. Nothing is loaded by name.
managed::Class* ObjectArgumentClass(ArgumentCache* arguments);

}  // namespace MorvaEngine::Events
