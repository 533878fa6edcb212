/*
 * Resolves a component and method name into something callable, and runs such callbacks singly or
 * as lists. Setting a target, name or callback only stores it and drops what was resolved before;
 * the first call that needs the result goes through Cache, which looks the method up and leaves
 * either a ready callback, for a method without parameters, or a method plus parameter records.
 * Execute then invokes whichever of the two is there. The list functions build on this: Add and
 * Remove find entries through Equals, and the list form of Execute tolerates callbacks that change
 * the list while it runs.
 */
#include "ui-toolkit/core/anim/EventDelegate.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Reflection.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace {
using managed::Class;
using managed::Method;
using MorvaEngine::MonoBehaviour;

// One hash shared by all EventDelegates, made on first use. The separate flag marks it as made, so
// a hash that happens to be 0 is not computed again.
int32_t s_eventDelegateHash = 0;
bool s_eventDelegateHashMade = false;

std::string MessageText(System::Exception* ex) {
    System::String* s = ex->get_Message();
    return s != nullptr ? s->ToUTF8() : std::string();
}

// A destroyed engine object counts as none.
System::Object* AliveOrNull(System::Object* obj) { return managed::IsAlive(obj) ? obj : nullptr; }

// The callback's bound object as a live script component, else none.
MonoBehaviour* CallbackBehaviour(EventDelegateCallback* cb) {
    // A callback without a bound object, or bound to something that is not a script component,
    // ends as none here, and Set(Callback*) then keeps it raw.
    System::Object* target = cb != nullptr ? AliveOrNull(cb->get_Target()) : nullptr;
    if (target == nullptr || !target->GetClass()->IsSubclassOf(managed::ClassOf<MonoBehaviour>())) return nullptr;
    return static_cast<MonoBehaviour*>(target);
}

// Ordinal; two missing names are equal.
bool SameName(System::String* a, System::String* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return System::String::Equals(a, b);
}

// A lambda's callback has no registered method, so it has no name a stored delegate could hold.
bool CallbackNamed(EventDelegateCallback* cb, System::String* name) {
    const Method* m = managed::GetDelegateMethod(cb);
    return m != nullptr && name != nullptr && name->EqualsUtf8(m->GetName());
}

// The type's name without its namespace (the text after the last ".", unless that is the first character).
std::string BareTypeName(System::Object* obj) {
    std::string name = obj->GetClass()->GetFullName();
    // "Game.UI.Door" has its last dot at 7, so the text from 8 on, "Door", is left. ".Door" has it
    // at 0 and stays whole.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(dot + 1);
    return name;
}

// Execute logs the exceptions accepted here and rethrows the others.
bool IsArgumentMismatch(System::Exception* ex) {
    Class* k = ex->GetClass();
    return k->IsSubclassOf(managed::ClassOf<System::ArgumentException>()) ||
           k->IsSubclassOf(managed::ClassOf<System::Reflection::TargetParameterCountException>());
}
}  // namespace

// --- Parameter ---

EventDelegateParameter::EventDelegateParameter() { expectedType = managed::GetVoidClass(); }

// The expected type stays void until EventDelegate::Cache writes the type of the matching method
// parameter into the record.
EventDelegateParameter::EventDelegateParameter(MorvaEngine::Object* o, System::String* f) : obj(o), field(f) {
    expectedType = managed::GetVoidClass();
}

EventDelegateParameter::EventDelegateParameter(System::Object* value) : mValue(value) {
    expectedType = managed::GetVoidClass();
}

// A fixed value wins over obj and field. Otherwise the member is looked up once, but its value is
// read again on each call, so the argument follows the object's current state.
System::Object* EventDelegateParameter::get_value() {
    if (mValue != nullptr) return mValue;
    if (!cached) {
        // Set before the lookup, so a name that matches nothing is not searched for again on later
        // calls.
        cached = true;
        fieldInfo = nullptr;
        propInfo = nullptr;
        if (obj && !System::String::IsNullOrEmpty(field)) {
            const std::string name = field->ToUTF8();
            // A property is preferred; a field of the same name is used only when no public
            // property is found.
            propInfo = managed::FindPublicProperty(obj.Get()->GetClass(), name);
            if (propInfo == nullptr) fieldInfo = managed::FindPublicField(obj.Get()->GetClass(), name);
        }
    }
    if (propInfo != nullptr) return managed::GetPropertyValue(propInfo, obj.Get());
    if (fieldInfo != nullptr) return managed::GetFieldValue(fieldInfo, obj.Get());
    // Reached when no member was named or found: the argument is then the object itself, or null
    // without a live one.
    return obj ? obj.Get() : nullptr;
}

managed::Class* EventDelegateParameter::get_type() {
    if (mValue != nullptr) return mValue->GetClass();
    if (!obj) return managed::GetVoidClass();
    return obj.Get()->GetClass();
}

// --- EventDelegate ---

void EventDelegate::set_target(MonoBehaviour* value) {
    // The method name is kept, but all that was resolved against the old target goes, parameter
    // records included. Clearing mCached makes the next use resolve the name on the new target's
    // class.
    mTarget = value;
    mCachedCallback = nullptr;
    mRawDelegate = false;
    mCached = false;
    mMethod = nullptr;
    mParameters = nullptr;
}

// Giving a name also ends raw mode, so a callback wrapped earlier is dropped and the delegate
// works by target and name again.
void EventDelegate::set_methodName(System::String* value) {
    mMethodName = value;
    mCachedCallback = nullptr;
    mRawDelegate = false;
    mCached = false;
    mMethod = nullptr;
    mParameters = nullptr;
}

managed::Array<EventDelegateParameter*>* EventDelegate::get_parameters() {
    if (!mCached) Cache();
    return mParameters;
}

// For a named delegate this asks for a live target and a non-empty name. Whether the lookup found
// a method is not part of the answer.
bool EventDelegate::get_isValid() {
    if (!mCached) Cache();
    if (mRawDelegate && mCachedCallback != nullptr) return true;
    return mTarget && !System::String::IsNullOrEmpty(mMethodName);
}

// A raw callback has no component whose enabled flag could be asked, so it counts as enabled.
bool EventDelegate::get_isEnabled() {
    if (!mCached) Cache();
    if (mRawDelegate && mCachedCallback != nullptr) return true;
    if (!mTarget) return false;
    return mTarget->get_enabled();
}

void EventDelegate::Set(Callback* call) {
    // Runs before the null test, so setting a null callback leaves an empty delegate.
    Clear();
    if (call == nullptr) return;
    MonoBehaviour* behaviour = CallbackBehaviour(call);
    const Method* m = managed::GetDelegateMethod(call);
    if (behaviour != nullptr && m != nullptr) {
        // Kept by name and made again at resolution, so it survives being stored.
        mTarget = behaviour;
        mMethodName = System::String::New(m->GetName());
        mRawDelegate = false;
    } else {
        // Raw form: the callback itself is the only link to the code, since there is no component
        // and registered method to find it by later.
        mRawDelegate = true;
        mCachedCallback = call;
        mMethodName = nullptr;
    }
}

// Nothing is looked up here, so a wrong name is reported only at the first use that resolves it.
void EventDelegate::Set(MonoBehaviour* target, System::String* methodName) {
    Clear();
    mTarget = target;
    mMethodName = methodName;
}

// Resets all but oneShot, which keeps its setting when the delegate is given a new target or
// callback.
void EventDelegate::Clear() {
    mTarget = nullptr;
    mMethodName = nullptr;
    mRawDelegate = false;
    mCachedCallback = nullptr;
    mParameters = nullptr;
    mCached = false;
    mMethod = nullptr;
    mArgs = nullptr;
}

void EventDelegate::Cache() {
    // Set before any of the early returns, so a failed lookup logs its error once and not on each
    // Execute. The setters, Set and Clear reset it to allow another try.
    mCached = true;
    if (mRawDelegate) return;
    if (mCachedCallback != nullptr && CallbackBehaviour(mCachedCallback) == AliveOrNull(mTarget.Get()) &&
        CallbackNamed(mCachedCallback, mMethodName))
        return;
    if (!mTarget || System::String::IsNullOrEmpty(mMethodName)) return;

    MonoBehaviour* target = mTarget.Get();
    const std::string name = mMethodName->ToUTF8();
    // Up the class chain: a class where the name is missing or names several methods passes to its base.
    const Method* found = nullptr;
    for (const Class* k = target->GetClass(); k != nullptr && found == nullptr; k = k->GetParent())
        managed::FindInstanceMethod(k, name, &found);
    const std::string typeName = target->GetClass()->GetFullName();
    if (found == nullptr) {
        Debug::LogError(System::String::New("Could not find method '" + name + "' on " + typeName), target);
        return;
    }
    // A null return type stands for void here. Any other leaves mMethod unset, so Execute returns
    // false.
    if (found->GetReturnType() != nullptr) {
        Debug::LogError(System::String::New(typeName + "." + name + " must have a 'void' return type."), target);
        return;
    }
    mMethod = found;
    const int count = found->GetParamCount();
    if (count == 0) {
        // Without parameters the method becomes a bound callback, and Execute takes its short path
        // with no argument array.
        mCachedCallback = managed::NewDelegateForMethod<Callback>(target, found);
        mArgs = nullptr;
        mParameters = nullptr;
        return;
    }
    mCachedCallback = nullptr;
    // Records that fit in number are kept, which preserves stored ones and those Add has copied
    // in. With 2 records and a method of 3 parameters, a new array of 3 blank records replaces
    // them.
    if (mParameters == nullptr || mParameters->Length() != count) {
        mParameters = managed::Array<Parameter*>::New(count);
        for (int i = 0; i < count; ++i) mParameters->Get()[i] = managed::New<Parameter>();
    }
    for (int i = 0; i < count; ++i) {
        Parameter* p = mParameters->Get()[i];
        Class* type = found->GetParamType(i);
        if (p != nullptr) p->expectedType = type != nullptr ? type : managed::ClassOf<System::Object>();
    }
}

bool EventDelegate::Execute() {
    if (!mCached) Cache();
    if (mCachedCallback != nullptr) {
        // A callback bound to an engine object that has been destroyed is not called.
        if (!mRawDelegate && !mTarget) return false;
        // Covers raw callbacks, which have no mTarget to test. A callback with no bound object
        // passes and is invoked.
        System::Object* bound = mCachedCallback->get_Target();
        if (bound != nullptr && !managed::IsAlive(bound)) return false;
        mCachedCallback->Invoke();
        return true;
    }
    if (mMethod == nullptr || !mTarget) return false;
    System::Exception* ex = nullptr;
    if (mParameters == nullptr || mParameters->Length() == 0) {
        managed::InvokeWithArguments(mMethod, mTarget.Get(), nullptr, &ex);
        if (ex != nullptr) managed::Throw(ex);
        return true;
    }
    const int32_t count = mParameters->Length();
    // The argument array is reused between calls and remade only when the number of records has
    // changed.
    if (mArgs == nullptr || mArgs->Length() != count) mArgs = managed::Array<System::Object*>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        Parameter* p = mParameters->Get()[i];
        mArgs->Get()[i] = p != nullptr ? p->get_value() : nullptr;
    }
    managed::InvokeWithArguments(mMethod, mTarget.Get(), mArgs, &ex);
    if (ex != nullptr) {
        // Arguments that do not fit are logged with both type lists; any other exception goes on
        // to the caller. After a logged mismatch the call still returns true.
        if (!IsArgumentMismatch(ex)) managed::Throw(ex);
        ReportArgumentMismatch(ex);
    }
    for (int32_t i = 0; i < count; ++i) {
        Parameter* p = mParameters->Get()[i];
        // What the method wrote to a by-reference parameter becomes the record's fixed value. A
        // non-null one is what get_value returns from then on, ahead of obj and field.
        if (p != nullptr && i < mMethod->GetParamCount() && mMethod->GetParam(i).byRef) p->set_value(mArgs->Get()[i]);
        // Emptied so that the reused array does not keep the arguments alive between calls.
        mArgs->Get()[i] = nullptr;
    }
    return true;
}

// Builds one message from the method's parameter types and the records' types, for example
// "Expected: System.Int32, System.String" above "Received: System.Int32". If the target is gone,
// the method is named without its class.
void EventDelegate::ReportArgumentMismatch(System::Exception* ex) {
    std::string text = "Error calling ";
    text += !mTarget ? mMethod->GetName() : mTarget.Get()->GetClass()->GetFullName() + "." + mMethod->GetName();
    text += ": " + MessageText(ex) + "\n  Expected: ";
    if (mMethod->GetParamCount() == 0) text += "no arguments";
    for (int i = 0; i < mMethod->GetParamCount(); ++i) {
        Class* type = mMethod->GetParamType(i);
        text += (i > 0 ? ", " : "") + (type != nullptr ? type->GetFullName() : std::string("System.Object"));
    }
    text += "\n  Received: ";
    const int32_t records = mParameters != nullptr ? mParameters->Length() : 0;
    if (records == 0) text += "no arguments";
    for (int32_t i = 0; i < records; ++i) {
        Parameter* p = mParameters->Get()[i];
        Class* type = p != nullptr ? p->get_type() : managed::GetVoidClass();
        text += (i > 0 ? ", " : "") + type->GetFullName();
    }
    text += "\n";
    Debug::LogError(System::String::New(text));
}

bool EventDelegate::Equals(System::Object* obj) {
    // Null equals a delegate that has nothing valid to call.
    if (obj == nullptr) return !get_isValid();
    Class* k = obj->GetClass();
    if (k->IsSubclassOf(managed::ClassOf<Callback>())) {
        auto* cb = static_cast<Callback*>(obj);
        // The only way a raw delegate can match a callback, because its mMethodName is null and
        // CallbackNamed then fails.
        if (mCachedCallback != nullptr && cb->Equals(mCachedCallback)) return true;
        return AliveOrNull(mTarget.Get()) == CallbackBehaviour(cb) && CallbackNamed(cb, mMethodName);
    }
    if (k->IsSubclassOf(managed::ClassOf<EventDelegate>())) {
        auto* other = static_cast<EventDelegate*>(obj);
        // Parameter records and oneShot are not compared, so two delegates for the same method
        // with different arguments are equal, and Add takes the second for a duplicate.
        return AliveOrNull(mTarget.Get()) == AliveOrNull(other->mTarget.Get()) &&
               SameName(mMethodName, other->mMethodName);
    }
    return false;
}

// The same value for each instance. Equal delegates therefore hash alike, and the hash does not
// move when target or name is changed.
int32_t EventDelegate::GetHashCode() {
    if (!s_eventDelegateHashMade) {
        s_eventDelegateHash = MORVA_LITERAL("EventDelegate")->GetHashCode();
        s_eventDelegateHashMade = true;
    }
    return s_eventDelegateHash;
}

// A component of class "Game.UI.Door" with method "Open" gives "Door/Open". With neither a live
// target nor a raw callback the result is null.
System::String* EventDelegate::ToString() {
    if (mTarget) {
        const std::string method = System::String::IsNullOrEmpty(mMethodName) ? "[delegate]" : mMethodName->ToUTF8();
        return System::String::New(BareTypeName(mTarget.Get()) + "/" + method);
    }
    return mRawDelegate ? MORVA_LITERAL("[delegate]") : nullptr;
}

// --- Lists ---

bool EventDelegate::IsValid(List* list) {
    if (list == nullptr) return false;
    for (int32_t i = 0, n = list->Count(); i < n; ++i) {
        EventDelegate* del = (*list)[i];
        if (del != nullptr && del->get_isValid()) return true;
    }
    return false;
}

void EventDelegate::Execute(List* list) {
    if (list == nullptr) return;
    // The count is read afresh on each pass because a callback may add or remove entries.
    for (int32_t i = 0; i < list->Count();) {
        EventDelegate* del = (*list)[i];
        if (del == nullptr) {
            ++i;
            continue;
        }
        // A failing entry is reported and the walk goes on.
        if (System::Exception* ex = managed::CatchManaged([&] { del->Execute(); })) {
            // The inner exception, where there is one, is logged in place of the one that wraps
            // it.
            System::Exception* shown = ex->get_InnerException() != nullptr ? ex->get_InnerException() : ex;
            Debug::LogError(shown->get_Message());
        }
        // The callback may have shortened or emptied the list, so the index is tested before the
        // entry is read again.
        if (i >= list->Count()) break;
        // The callback changed the list: whatever moved into this place runs next.
        if ((*list)[i] != del) continue;
        // The index stays after the removal: in [A, B] with A one-shot, B moves to 0 and runs
        // next. What Execute returned is not looked at, so a one-shot entry goes even if it threw
        // or called nothing.
        if (del->oneShot) {
            list->RemoveAt(i);
            continue;
        }
        ++i;
    }
}

EventDelegate* EventDelegate::Set(List* list, Callback* callback) {
    if (list == nullptr) return nullptr;
    auto* del = managed::New<EventDelegate>(callback);
    list->Clear();
    list->Add(del);
    return del;
}

// Stores the given delegate itself, whereas Add with a delegate puts a new one in the list.
void EventDelegate::Set(List* list, EventDelegate* del) {
    if (list == nullptr) return;
    list->Clear();
    list->Add(del);
}

EventDelegate* EventDelegate::Add(List* list, Callback* callback, bool oneShot) {
    if (list == nullptr) {
        Debug::LogWarning(MORVA_LITERAL("Attempting to add a callback to a list that's null"));
        return nullptr;
    }
    for (int32_t i = 0, n = list->Count(); i < n; ++i) {
        EventDelegate* del = (*list)[i];
        // The entry already there is returned unchanged, its oneShot included: adding the same
        // callback again with true does not make a lasting entry one-shot.
        if (del != nullptr && del->Equals(callback)) return del;
    }
    auto* del = managed::New<EventDelegate>(callback);
    del->oneShot = oneShot;
    list->Add(del);
    return del;
}

void EventDelegate::Add(List* list, EventDelegate* ev) {
    if (ev == nullptr) managed::ThrowNullReference();
    Add(list, ev, ev->oneShot);
}

void EventDelegate::Add(List* list, EventDelegate* ev, bool oneShot) {
    if (ev == nullptr) managed::ThrowNullReference();
    // A raw delegate has no target and name to copy, so its callback goes through the other
    // overload, which compares the callback itself.
    if (ev->mRawDelegate || !ev->mTarget || System::String::IsNullOrEmpty(ev->mMethodName)) {
        Add(list, ev->mCachedCallback, oneShot);
        return;
    }
    if (list == nullptr) {
        Debug::LogWarning(MORVA_LITERAL("Attempting to add a callback to a list that's null"));
        return;
    }
    for (int32_t i = 0, n = list->Count(); i < n; ++i) {
        EventDelegate* del = (*list)[i];
        if (del != nullptr && del->Equals(ev)) return;
    }
    // A separate delegate, so a later change of target or name on ev does not reach the list. Its
    // records must be set after construction, because the constructor's Set clears them.
    auto* copy = managed::New<EventDelegate>(ev->mTarget.Get(), ev->mMethodName);
    copy->oneShot = oneShot;
    if (ev->mParameters != nullptr && ev->mParameters->Length() > 0) {
        // The records themselves are shared.
        const int32_t count = ev->mParameters->Length();
        // Only the array is new. A value set on one of ev's records is therefore also passed by
        // the copy.
        copy->mParameters = managed::Array<Parameter*>::New(count);
        for (int32_t i = 0; i < count; ++i) copy->mParameters->Get()[i] = ev->mParameters->Get()[i];
    }
    list->Add(copy);
}

// Takes out the first match only, and leaves the loop at once, so the count read at the start
// cannot go stale.
bool EventDelegate::Remove(List* list, Callback* callback) {
    if (list == nullptr) return false;
    for (int32_t i = 0, n = list->Count(); i < n; ++i) {
        EventDelegate* del = (*list)[i];
        if (del != nullptr && del->Equals(callback)) {
            list->RemoveAt(i);
            return true;
        }
    }
    return false;
}

bool EventDelegate::Remove(List* list, EventDelegate* ev) {
    if (list == nullptr) return false;
    for (int32_t i = 0, n = list->Count(); i < n; ++i) {
        EventDelegate* del = (*list)[i];
        if (del != nullptr && del->Equals(ev)) {
            list->RemoveAt(i);
            return true;
        }
    }
    return false;
}

MORVA_BIND(EventDelegateCallback) {}

MORVA_BIND(EventDelegateParameter) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(obj);
    MORVA_FIELD(field);
    // Not stored, so a loaded record looks its property or field up again on first use.
    MORVA_FIELD(cached, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_PROPERTY(value);
}

MORVA_BIND(EventDelegate) {
    using namespace managed;
    using MorvaEngine::SerializeField;
    using List = EventDelegate::List;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    // These three private fields are marked for storing. The resolved method, the callback and
    // mCached are not registered, so Cache has to rebuild them after a load.
    MORVA_FIELD(mTarget, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(mMethodName, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(mParameters, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(oneShot);
    MORVA_PROPERTY(target);
    MORVA_PROPERTY(methodName);
    MORVA_GETTER(parameters);
    MORVA_GETTER(isValid);
    MORVA_GETTER(isEnabled);
    // Overloaded names are registered with their full signature to pick one function. The private
    // Set that takes a callback is left out.
    MORVA_OVERLOAD(Set, (void(MorvaEngine::MonoBehaviour*, System::String*)));
    MORVA_METHOD(Clear);
    MORVA_OVERLOAD(Execute, (bool()));
    MORVA_OVERLOAD(IsValid, (bool(List*)));
    MORVA_OVERLOAD(Execute, (void(List*)));
    MORVA_OVERLOAD(Set, (EventDelegate * (List*, EventDelegateCallback*)));
    MORVA_OVERLOAD(Set, (void(List*, EventDelegate*)));
    MORVA_OVERLOAD(Add, (EventDelegate * (List*, EventDelegateCallback*)));
    MORVA_OVERLOAD(Add, (EventDelegate * (List*, EventDelegateCallback*, bool)));
    MORVA_OVERLOAD(Add, (void(List*, EventDelegate*)));
    MORVA_OVERLOAD(Add, (void(List*, EventDelegate*, bool)));
    MORVA_OVERLOAD(Remove, (bool(List*, EventDelegateCallback*)));
    MORVA_OVERLOAD(Remove, (bool(List*, EventDelegate*)));
}
