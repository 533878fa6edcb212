#pragma once
// EventDelegate: a storable callback, kept as (script component, method name, parameter records) so it
// is saved with its owner and found again by name, or wrapping a run-time callback ("raw"). Components
// keep ordered lists of them and run a whole list with Execute, one-shot entries once. The target is
// held through the liveness-aware reference: a destroyed target is never called.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class MonoBehaviour;
class Object;
}  // namespace MorvaEngine
namespace managed {
class Class;
class Field;
class Method;
struct PropertyInfo;
}  // namespace managed
namespace System {
class Exception;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

// EventDelegate/Callback: a parameterless callable; made from a registered method of a script
// component it is stored by that method's name.
class EventDelegateCallback : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", EventDelegateCallback, "EventDelegate/Callback", System::MulticastDelegate)
};

// EventDelegate/Parameter: one argument, read at call time from a public property or field of obj (or
// obj itself), unless a fixed value is set.
class EventDelegateParameter : public System::Object {
    MORVA_CLASS_NAMED("", EventDelegateParameter, "EventDelegate/Parameter", System::Object)
  public:
    EventDelegateParameter();
    EventDelegateParameter(MorvaEngine::Object* obj, System::String* field);
    explicit EventDelegateParameter(System::Object* value);

    System::Object* get_value();
    void set_value(System::Object* value) { mValue = value; }
    // The fixed value's class, else the void type without a live obj, else obj's class.
    managed::Class* get_type();

    managed::Ref<MorvaEngine::Object> obj;
    System::String* field = nullptr;
    managed::Class* expectedType = nullptr;
    bool cached = false;
    managed::PropertyInfo* propInfo = nullptr;
    managed::Field* fieldInfo = nullptr;

  private:
    System::Object* mValue = nullptr;
};

class EventDelegate : public System::Object {
    MORVA_CLASS("", EventDelegate, System::Object)
  public:
    using Callback = EventDelegateCallback;
    using Parameter = EventDelegateParameter;
    using List = System::Collections::Generic::List<EventDelegate*>;

    EventDelegate() = default;
    explicit EventDelegate(Callback* call) { Set(call); }
    EventDelegate(MorvaEngine::MonoBehaviour* target, System::String* methodName) { Set(target, methodName); }

    MorvaEngine::MonoBehaviour* get_target() const { return mTarget.Get(); }
    void set_target(MorvaEngine::MonoBehaviour* value);
    System::String* get_methodName() const { return mMethodName; }
    void set_methodName(System::String* value);
    // Resolves first, so the records fit the method's parameters.
    managed::Array<Parameter*>* get_parameters();
    bool get_isValid();
    bool get_isEnabled();

    void Set(MorvaEngine::MonoBehaviour* target, System::String* methodName);
    void Clear();
    // Calls the method or callback; false when there was nothing to call (or its target is destroyed).
    bool Execute();

    bool Equals(System::Object* obj) override;
    int32_t GetHashCode() override;
    System::String* ToString() override;

    // Operations on a caller's list.
    static bool IsValid(List* list);
    static void Execute(List* list);
    static EventDelegate* Set(List* list, Callback* callback);
    static void Set(List* list, EventDelegate* del);
    static EventDelegate* Add(List* list, Callback* callback) { return Add(list, callback, false); }
    static EventDelegate* Add(List* list, Callback* callback, bool oneShot);
    static void Add(List* list, EventDelegate* ev);
    static void Add(List* list, EventDelegate* ev, bool oneShot);
    static bool Remove(List* list, Callback* callback);
    static bool Remove(List* list, EventDelegate* ev);

    bool oneShot = false;

  private:
    void Set(Callback* call);
    void Cache();
    void ReportArgumentMismatch(System::Exception* ex);

    managed::Ref<MorvaEngine::MonoBehaviour> mTarget;
    System::String* mMethodName = nullptr;
    managed::Array<Parameter*>* mParameters = nullptr;
    Callback* mCachedCallback = nullptr;
    bool mRawDelegate = false;
    bool mCached = false;
    const managed::Method* mMethod = nullptr;  // its parameters are the resolved parameter descriptions
    managed::Array<System::Object*>* mArgs = nullptr;
};
