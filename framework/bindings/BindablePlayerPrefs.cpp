#include "framework/bindings/BindablePlayerPrefs.h"

#include <cmath>
#include <mutex>

#include "framework/bindings/BindingsRegistration.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace Pinwale {
namespace {

using Args = PlayerPrefsChangedEventArgs;
using Dispatcher = EventDispatcher<Args>;
using Store = MorvaEngine::PlayerPrefs;

managed::StaticRoot<Dispatcher> s_dispatcher{managed::StaticImage::Game};
managed::StaticRoot<BindablePlayerPrefs::IntValueChangesPolicy> s_intPolicy{managed::StaticImage::Game};
managed::StaticRoot<BindablePlayerPrefs::FloatValueChangesPolicy> s_floatPolicy{managed::StaticImage::Game};
managed::StaticRoot<BindablePlayerPrefs::StringValueChangesPolicy> s_stringPolicy{managed::StaticImage::Game};
float s_tolerance = BindablePlayerPrefs::defaultTolerance;
BindableRules s_rule = BindableRules::NotAllowCallStackChanging;
bool s_madeState = false;

void MakeState() {
    s_dispatcher = managed::New<Dispatcher>();
    s_intPolicy = managed::NewDelegate<BindablePlayerPrefs::IntValueChangesPolicy>(
        &BindablePlayerPrefs::DefaultIntValueChangesPolicy);
    s_floatPolicy = managed::NewDelegate<BindablePlayerPrefs::FloatValueChangesPolicy>(
        &BindablePlayerPrefs::DefaultFloatValueChangesPolicy);
    s_stringPolicy = managed::NewDelegate<BindablePlayerPrefs::StringValueChangesPolicy>(
        &BindablePlayerPrefs::DefaultStringValueChangesPolicy);
    s_tolerance = BindablePlayerPrefs::defaultTolerance;
    s_rule = BindableRules::NotAllowCallStackChanging;
    s_madeState = true;
}

Dispatcher* GetDispatcher() {
    if (!s_madeState) MakeState();
    return s_dispatcher.Get();
}

bool IsNearlyEquals(float a, float b) { return std::fabs(std::fabs(a) - std::fabs(b)) < s_tolerance; }

void ValidateCallStackChanging() { Pinwale::ValidateCallStackChanging(s_rule, GetDispatcher()); }
bool IsDispatchable() { return IsDispatchableUnder(s_rule, GetDispatcher()); }

void ValidateKey(System::String* key) {
    if (key == nullptr) managed::ThrowArgumentNull("key");
    if (key->Length() == 0) managed::ThrowNew<System::ArgumentException>("key must not be empty");
}

void ValidateValueType(System::String* key, PlayerPrefsValueType type) {
    if (!Store::HasKey(key)) return;
    int32_t i = Store::GetInt(key);
    float f = Store::GetFloat(key);
    bool emptyString = System::String::IsNullOrEmpty(Store::GetString(key));
    bool pass = true;
    switch (type) {
        case PlayerPrefsValueType::IntValue:
            pass = emptyString && IsNearlyEquals(0.0f, f);
            break;
        case PlayerPrefsValueType::FloatValue:
            pass = emptyString && i == 0;
            break;
        case PlayerPrefsValueType::StringValue:
            pass = i == 0 && IsNearlyEquals(0.0f, f);
            break;
        case PlayerPrefsValueType::Undefined:
            break;
    }
    if (!pass) managed::ThrowNew<System::InvalidOperationException>("Already different type value set");
}

// Taken before the deletion: what the key holds decides the event's value type.
Args* TryCreateRemoveEvent(System::String* key) {
    int32_t i = Store::GetInt(key);
    float f = Store::GetFloat(key);
    System::String* s = Store::GetString(key);
    if (!System::String::IsNullOrEmpty(s)) return Args::Delete(key, s);
    if (IsNearlyEquals(0.0f, f)) return i != 0 ? Args::Delete(key, i) : Args::Delete(key);
    return Args::Delete(key, f);
}

// The write steps shared by the three types: checks, old value, store write, policy, dispatch.
template <class T, class Policy, class Read, class Write>
void WriteValue(System::String* key, T value, PlayerPrefsValueType type, Policy* policy, Read read, Write write) {
    ValidateCallStackChanging();
    ValidateKey(key);
    ValidateValueType(key, type);
    T oldValue = read(key);
    write(key, value);
    if (policy != nullptr && !policy->Invoke(oldValue, value)) return;
    if (!IsDispatchable()) return;
    GetDispatcher()->Dispatch(Args::Update(key, oldValue, value));
}

}  // namespace

PlayerPrefsChangedEventArgs* PlayerPrefsChangedEventArgs::Make(PlayerPrefsChangedEventKind kind, System::String* key,
                                                               PlayerPrefsValueType type) {
    auto* args = managed::New<Args>();
    args->kind_ = kind;
    args->key_ = key;
    args->valueType_ = type;
    return args;
}

PlayerPrefsChangedEventArgs* PlayerPrefsChangedEventArgs::Update(System::String* key, int32_t oldValue,
                                                                 int32_t newValue) {
    Args* args = Make(PlayerPrefsChangedEventKind::Update, key, PlayerPrefsValueType::IntValue);
    args->oldIntValue_ = oldValue;
    args->newIntValue_ = newValue;
    return args;
}
PlayerPrefsChangedEventArgs* PlayerPrefsChangedEventArgs::Update(System::String* key, float oldValue, float newValue) {
    Args* args = Make(PlayerPrefsChangedEventKind::Update, key, PlayerPrefsValueType::FloatValue);
    args->oldFloatValue_ = oldValue;
    args->newFloatValue_ = newValue;
    return args;
}
PlayerPrefsChangedEventArgs* PlayerPrefsChangedEventArgs::Update(System::String* key, System::String* oldValue,
                                                                 System::String* newValue) {
    Args* args = Make(PlayerPrefsChangedEventKind::Update, key, PlayerPrefsValueType::StringValue);
    args->oldStringValue_ = oldValue;
    args->newStringValue_ = newValue;
    return args;
}
PlayerPrefsChangedEventArgs* PlayerPrefsChangedEventArgs::Delete(System::String* key) {
    return Make(PlayerPrefsChangedEventKind::Delete, key, PlayerPrefsValueType::Undefined);
}
PlayerPrefsChangedEventArgs* PlayerPrefsChangedEventArgs::Delete(System::String* key, int32_t oldValue) {
    Args* args = Make(PlayerPrefsChangedEventKind::Delete, key, PlayerPrefsValueType::IntValue);
    args->oldIntValue_ = oldValue;
    return args;
}
PlayerPrefsChangedEventArgs* PlayerPrefsChangedEventArgs::Delete(System::String* key, float oldValue) {
    Args* args = Make(PlayerPrefsChangedEventKind::Delete, key, PlayerPrefsValueType::FloatValue);
    args->oldFloatValue_ = oldValue;
    return args;
}
PlayerPrefsChangedEventArgs* PlayerPrefsChangedEventArgs::Delete(System::String* key, System::String* oldValue) {
    Args* args = Make(PlayerPrefsChangedEventKind::Delete, key, PlayerPrefsValueType::StringValue);
    args->oldStringValue_ = oldValue;
    args->newStringValue_ = System::String::Empty();
    return args;
}
PlayerPrefsChangedEventArgs* PlayerPrefsChangedEventArgs::DeleteAll() {
    return Make(PlayerPrefsChangedEventKind::DeletedAll, nullptr, PlayerPrefsValueType::Undefined);
}

bool BindablePlayerPrefs::HasKey(System::String* key) { return Store::HasKey(key); }
int32_t BindablePlayerPrefs::GetInt(System::String* key) { return Store::GetInt(key); }
float BindablePlayerPrefs::GetFloat(System::String* key) { return Store::GetFloat(key); }
System::String* BindablePlayerPrefs::GetString(System::String* key) { return Store::GetString(key); }
void BindablePlayerPrefs::Save() { Store::Save(); }

void BindablePlayerPrefs::SetInt(System::String* key, int32_t value) {
    GetDispatcher();
    WriteValue<int32_t>(
        key, value, PlayerPrefsValueType::IntValue, s_intPolicy.Get(),
        [](System::String* k) { return Store::GetInt(k); }, [](System::String* k, int32_t v) { Store::SetInt(k, v); });
}
void BindablePlayerPrefs::SetFloat(System::String* key, float value) {
    GetDispatcher();
    WriteValue<float>(
        key, value, PlayerPrefsValueType::FloatValue, s_floatPolicy.Get(),
        [](System::String* k) { return Store::GetFloat(k); },
        [](System::String* k, float v) { Store::SetFloat(k, v); });
}
void BindablePlayerPrefs::SetString(System::String* key, System::String* value) {
    GetDispatcher();
    WriteValue<System::String*>(
        key, value, PlayerPrefsValueType::StringValue, s_stringPolicy.Get(),
        [](System::String* k) { return Store::GetString(k); },
        [](System::String* k, System::String* v) { Store::SetString(k, v); });
}

void BindablePlayerPrefs::DeleteKey(System::String* key) {
    if (!Store::HasKey(key)) return;
    ValidateCallStackChanging();
    Args* eventArgs = TryCreateRemoveEvent(key);
    Store::DeleteKey(key);
    if (!IsDispatchable()) return;
    GetDispatcher()->Dispatch(eventArgs);
}

void BindablePlayerPrefs::DeleteAll() {
    ValidateCallStackChanging();
    Store::DeleteAll();
    if (!IsDispatchable()) return;
    GetDispatcher()->Dispatch(Args::DeleteAll());
}

void BindablePlayerPrefs::SetIntValueChangesPolicy(IntValueChangesPolicy* policy) {
    GetDispatcher();
    s_intPolicy = policy;
}
void BindablePlayerPrefs::SetFloatValueChangesPolicy(FloatValueChangesPolicy* policy) {
    GetDispatcher();
    s_floatPolicy = policy;
}
void BindablePlayerPrefs::SetStringValueChangesPolicy(StringValueChangesPolicy* policy) {
    GetDispatcher();
    s_stringPolicy = policy;
}
void BindablePlayerPrefs::SetFloatValueTolerance(float newTolerance) {
    GetDispatcher();
    s_tolerance = std::fabs(newTolerance);
}
bool BindablePlayerPrefs::DefaultFloatValueChangesPolicy(float oldValue, float newValue) {
    return !IsNearlyEquals(oldValue, newValue);
}
bool BindablePlayerPrefs::DefaultStringValueChangesPolicy(System::String* oldValue, System::String* newValue) {
    return !System::String::Equals(oldValue, newValue);
}

BindableRules BindablePlayerPrefs::get_Rule() {
    GetDispatcher();
    return s_rule;
}
void BindablePlayerPrefs::set_Rule(BindableRules rule) {
    GetDispatcher();
    s_rule = rule;
}

void BindablePlayerPrefs::Bind(Handler* handler) { GetDispatcher()->AddHandler(handler, false); }
void BindablePlayerPrefs::Bind(System::Object* target, Handler* handler) {
    GetDispatcher()->AddHandler(target, handler, false);
}
void BindablePlayerPrefs::BindOnce(Handler* handler) { GetDispatcher()->AddHandler(handler, true); }
void BindablePlayerPrefs::BindOnce(System::Object* target, Handler* handler) {
    GetDispatcher()->AddHandler(target, handler, true);
}
bool BindablePlayerPrefs::IsBinding() { return !GetDispatcher()->get_HandlerIsEmpty(); }
bool BindablePlayerPrefs::IsBinding(Handler* handler) { return GetDispatcher()->ContainsHandler(handler, false); }
bool BindablePlayerPrefs::IsBindingOnce() { return !GetDispatcher()->get_OnceHandlerIsEmpty(); }
bool BindablePlayerPrefs::IsBindingOnce(Handler* handler) { return GetDispatcher()->ContainsHandler(handler, true); }
void BindablePlayerPrefs::UnBind(Handler* handler) { GetDispatcher()->RemoveHandler(handler); }
void BindablePlayerPrefs::UnBindAll() { GetDispatcher()->RemoveAllHandlers(); }

void BindablePlayerPrefs::ResetForTests() { MakeState(); }

MORVA_BIND(PlayerPrefsChangedEventArgs) {
    MORVA_GETTER(Kind);
    MORVA_GETTER(Key);
    MORVA_GETTER(ValueType);
    MORVA_GETTER(OldIntValue);
    MORVA_GETTER(NewIntValue);
    MORVA_GETTER(OldFloatValue);
    MORVA_GETTER(NewFloatValue);
    MORVA_GETTER(OldStringValue);
    MORVA_GETTER(NewStringValue);
}

MORVA_BIND(BindablePlayerPrefs) {
    using P = BindablePlayerPrefs;
    using namespace managed;
    MORVA_METHOD(HasKey);
    MORVA_METHOD(GetInt);
    MORVA_METHOD(GetFloat);
    MORVA_METHOD(GetString);
    MORVA_METHOD(Save);
    MORVA_METHOD(SetInt);
    MORVA_METHOD(SetFloat);
    MORVA_METHOD(SetString);
    MORVA_METHOD(DeleteKey);
    MORVA_METHOD(DeleteAll);
    MORVA_METHOD(SetFloatValueTolerance);
    MORVA_METHOD(DefaultIntValueChangesPolicy);
    MORVA_METHOD(DefaultFloatValueChangesPolicy);
    MORVA_METHOD(DefaultStringValueChangesPolicy);
    MORVA_OVERLOAD(IsBinding, (bool()));
    MORVA_OVERLOAD(IsBinding, (bool(P::Handler*)));
    MORVA_OVERLOAD(IsBindingOnce, (bool()));
    MORVA_OVERLOAD(IsBindingOnce, (bool(P::Handler*)));
    MORVA_OVERLOAD(Bind, (void(P::Handler*)));
    MORVA_OVERLOAD(Bind, (void(System::Object*, P::Handler*)));
    MORVA_OVERLOAD(BindOnce, (void(P::Handler*)));
    MORVA_OVERLOAD(BindOnce, (void(System::Object*, P::Handler*)));
    MORVA_METHOD(UnBind);
    MORVA_METHOD(UnBindAll);
    MORVA_PROPERTY(Rule, MethodAttr::Public | MethodAttr::Static);
}

}  // namespace Pinwale
