#pragma once
// MorvaEngine.Events.MorvaEvent and MorvaEvent`1..`4: persistent calls first, then runtime
// listeners, in the order they were stored or added. Widgets declare their events as
// subclasses (class SliderEvent : public MorvaEvent<float>), registered like any class with the
// Serializable flag.

#include <array>
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/events/InvokableCall.h"
#include "scripting-api/events/PersistentCall.h"

namespace MorvaEngine::Events {

class InvokableCallList : public System::Object {
    MORVA_CLASS("MorvaEngine.Events", InvokableCallList, System::Object)
  public:
    InvokableCallList();

    void AddPersistentInvokableCall(BaseInvokableCall* call) { m_PersistentCalls->Add(call); }
    void AddListener(BaseInvokableCall* call) { m_RuntimeCalls->Add(call); }
    // Removes every runtime listener whose Find(targetObj, method) holds; persistent calls stay.
    void RemoveListener(System::Object* targetObj, System::Delegate* method);
    void ClearPersistent() { m_PersistentCalls->Clear(); }
    // Runs a snapshot of the persistent calls, then the runtime listeners. Each invocation walks
    // its own part of the executing list and removes it when done, also when a listener throws,
    // so a nested invocation neither ends the outer walk nor leaves entries behind.
    void Invoke(managed::Array<System::Object*>* parameters);

    managed::List<BaseInvokableCall*>* m_PersistentCalls = nullptr;
    managed::List<BaseInvokableCall*>* m_RuntimeCalls = nullptr;
    managed::List<BaseInvokableCall*>* m_ExecutingCalls = nullptr;
};

class MorvaEventBase : public System::Object {
    MORVA_CLASS("MorvaEngine.Events", MorvaEventBase, System::Object)
  public:
    MorvaEventBase();

    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize();
    virtual const managed::Method* FindMethod_Impl(System::String* name, System::Object* targetObj) = 0;
    virtual BaseInvokableCall* GetDelegate(System::Object* target, const managed::Method* theFunction) = 0;

    const managed::Method* FindMethod(PersistentCall* call);
    const managed::Method* FindMethod(System::String* name, System::Object* listener, PersistentListenerMode mode,
                                      managed::Class* argumentType);
    void DirtyPersistentCalls();
    void RebuildPersistentCallsIfNeeded();
    void AddCall(BaseInvokableCall* call) { m_Calls->AddListener(call); }
    void RemoveListener(System::Object* targetObj, System::Delegate* method) {
        m_Calls->RemoveListener(targetObj, method);
    }
    void Invoke(managed::Array<System::Object*>* parameters);
    // The default text of the object, a blank and the run-time type's full name.
    System::String* ToString() override;

    // The first instance method named functionName on obj's class or a base (below System.Object),
    // public or not, whose parameters take argumentTypes and which is registered as event-callable.
    // A null obj raises NullReferenceException.
    static const managed::Method* GetValidMethodInfo(System::Object* obj, System::String* functionName,
                                                     managed::Class* const* argumentTypes, int count);

    InvokableCallList* m_Calls = nullptr;
    PersistentCallGroup* m_PersistentCalls = nullptr;
    System::String* m_TypeName = nullptr;
    bool m_CallsDirty = true;

  protected:
    // True while this event is running its listeners (a nested invocation gets its own arguments).
    bool IsInvoking() const { return m_InvokeDepth > 0; }

  private:
    int32_t m_InvokeDepth = 0;
};

namespace detail {
System::String* AssemblyQualifiedName(managed::Class* k);
}

// The class line names MorvaEvent<> (no type arguments); closed types are made by the resolver.
template <class... T>
class MorvaEvent : public MorvaEventBase {
    MORVA_CLASS("MorvaEngine.Events", MorvaEvent, MorvaEventBase)

  public:
    static constexpr int kArity = static_cast<int>(sizeof...(T));

    managed::Array<System::Object*>* m_InvokeArray = managed::Array<System::Object*>::New(kArity);

    void AddListener(MorvaAction<T...>* call) { AddCall(GetDelegate(call)); }
    void RemoveListener(MorvaAction<T...>* call) {
        if (call == nullptr) detail::ThrowNullArgumentValue();
        MorvaEventBase::RemoveListener(call->get_Target(), call);
    }
    void Invoke(T... args) {
        // The shared array serves the outermost invocation; a nested one must not overwrite the
        // arguments the outer walk is still handing out.
        managed::Array<System::Object*>* array =
            kArity == 0 || !IsInvoking() ? m_InvokeArray : managed::Array<System::Object*>::New(kArity);
        Store(array, std::index_sequence_for<T...>{}, args...);
        MorvaEventBase::Invoke(array);
    }

    const managed::Method* FindMethod_Impl(System::String* name, System::Object* targetObj) override {
        std::array<managed::Class*, sizeof...(T)> types{managed::ClassOf<T>()...};
        return GetValidMethodInfo(targetObj, name, types.data(), kArity);
    }
    BaseInvokableCall* GetDelegate(System::Object* target, const managed::Method* theFunction) override {
        return managed::New<InvokableCall<T...>>(target, theFunction);
    }
    static BaseInvokableCall* GetDelegate(MorvaAction<T...>* action) {
        return managed::New<InvokableCall<T...>>(action);
    }

  private:
    template <size_t... I>
    static void Store(managed::Array<System::Object*>* array, std::index_sequence<I...>, const T&... args) {
        ((array->Get()[I] = detail::BoxArg<T>(args)), ...);
    }
};

}  // namespace MorvaEngine::Events

namespace managed {
template <class... T>
struct ClassResolver<MorvaEngine::Events::MorvaEvent<T...>> {
    static Class* Get() {
        using namespace MorvaEngine::Events::detail;
        return ClosedEventsClass<MorvaEngine::Events::MorvaEvent<T...>, T...>(GenericKind::Event, nullptr);
    }
};
}  // namespace managed

namespace MorvaEngine::Events {
void RegisterEventClasses();
}
