/*
 * Holds the callbacks that need more than a one-line log entry, and binds the test scripts'
 * members under the names that lookups use. Each callback here logs to the inherited call list
 * before it acts, so a test can check order as well as effect.
 */
#include "ui-toolkit/tests/TestScripts.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/Object.h"

void LiroTestCallbacks::Take(int32_t n, System::String* s) {
    calls.push_back("Take " + std::to_string(n) + " " + (s != nullptr ? s->ToUTF8() : std::string("null")));
}

void LiroTestCallbacks::TakeObject(System::Object* o) {
    auto* engineObject = dynamic_cast<MorvaEngine::Object*>(o);
    // Null is tested first because a failed cast gives null too; "other" means an object that
    // isn't an engine object.
    calls.push_back(std::string("TakeObject ") + (o == nullptr              ? "null"
                                                  : engineObject != nullptr ? engineObject->get_name()->ToUTF8()
                                                                            : "other"));
}

void LiroTestCallbacks::Fail() {
    // Logged before the throw, so the call still shows in the list.
    calls.push_back("Fail");
    managed::ThrowNew<System::InvalidOperationException>("callback failed");
}

void LiroTestCallbacks::RemoveSelf() {
    calls.push_back("RemoveSelf");
    // The entry is matched through a newly made delegate with the same target and method, not
    // through the stored one. The test must set the list first.
    EventDelegate::Remove(list, managed::NewDelegate<EventDelegate::Callback>(this, &LiroTestCallbacks::RemoveSelf));
}

void LiroTestCallbacks::LeaveTween() {
    calls.push_back("LeaveTween");
    // Matched by target and method name, so the name has to stay the same as the one bound below.
    tween->RemoveOnFinished(managed::New<EventDelegate>(this, MORVA_LITERAL("LeaveTween")));
}

MORVA_BIND(LiroTestCallbackBase) {
    MORVA_METHOD(BaseHit);
    MORVA_METHOD(Shared);
}

MORVA_BIND(LiroTestCallbacks) {
    MORVA_METHOD(Ping);
    MORVA_METHOD(Pong);
    MORVA_METHOD(Take);
    MORVA_METHOD(TakeObject);
    MORVA_METHOD(Bump);
    MORVA_METHOD(Answer);
    // An overloaded name needs its signature spelled out to pick one function.
    MORVA_OVERLOAD(Twice, (void()));
    MORVA_OVERLOAD(Twice, (void(int32_t)));
    MORVA_OVERLOAD(Shared, (void()));
    MORVA_OVERLOAD(Shared, (void(int32_t)));
    MORVA_METHOD(Fail);
    MORVA_METHOD(RemoveSelf);
    MORVA_METHOD(LeaveTween);
    MORVA_PROPERTY(score);
    MORVA_GETTER(fixed);
    MORVA_FIELD(count);
    MORVA_FIELD(ratio);
    MORVA_FIELD(label);
}

MORVA_BIND(LiroTestTween) {}

void LiroTestScripts::Register(managed::Image* image) {
    using List = managed::ClassList<LiroTestCallbackBase, LiroTestCallbacks, LiroTestTween>;
    // Adding a class to the list without raising kClassCount stops the build here.
    static_assert(List::kCount == kClassCount);
    List::Register(image);
}
