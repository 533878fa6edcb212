#pragma once
// The engine's persistent preferences made observable. Reads pass straight to the store; typed
// writes refuse a value of one type under a key holding a non-zero value of another type
// ("Already different type value set"); every counted write, every deletion of an existing key
// and every deletion of everything goes to the bound handlers as one event, under the same
// call-stack rule as the other observables. Floats count as changed only beyond a tolerance.
// Main thread only.

#include <cstdint>

#include "framework/bindings/EventDispatcher.h"
#include "framework/core/lang/Callables.h"
#include "platform/managed/ManagedClass.h"

namespace Pinwale {

// The type of the value an event is about; Undefined stands for "no value".
enum class PlayerPrefsValueType : int32_t { Undefined = 0, IntValue = 1, FloatValue = 2, StringValue = 3 };
MORVA_ENUM("Pinwale", PlayerPrefsValueType, Undefined, IntValue, FloatValue, StringValue)

enum class PlayerPrefsChangedEventKind : int32_t { Update = 0, Delete = 1, DeletedAll = 2 };
MORVA_ENUM("Pinwale", PlayerPrefsChangedEventKind, Update, Delete, DeletedAll)

class PlayerPrefsChangedEventArgs : public System::EventArgs {
    MORVA_CLASS("Pinwale", PlayerPrefsChangedEventArgs, System::EventArgs)
  public:
    static PlayerPrefsChangedEventArgs* Update(System::String* key, int32_t oldValue, int32_t newValue);
    static PlayerPrefsChangedEventArgs* Update(System::String* key, float oldValue, float newValue);
    static PlayerPrefsChangedEventArgs* Update(System::String* key, System::String* oldValue, System::String* newValue);
    static PlayerPrefsChangedEventArgs* Delete(System::String* key);
    static PlayerPrefsChangedEventArgs* Delete(System::String* key, int32_t oldValue);
    static PlayerPrefsChangedEventArgs* Delete(System::String* key, float oldValue);
    static PlayerPrefsChangedEventArgs* Delete(System::String* key, System::String* oldValue);
    static PlayerPrefsChangedEventArgs* DeleteAll();

    PlayerPrefsChangedEventKind get_Kind() const { return kind_; }
    System::String* get_Key() const { return key_; }
    PlayerPrefsValueType get_ValueType() const { return valueType_; }
    int32_t get_OldIntValue() const { return oldIntValue_; }
    int32_t get_NewIntValue() const { return newIntValue_; }
    float get_OldFloatValue() const { return oldFloatValue_; }
    float get_NewFloatValue() const { return newFloatValue_; }
    System::String* get_OldStringValue() const { return oldStringValue_; }
    System::String* get_NewStringValue() const { return newStringValue_; }

    // Events are made by the factories above; the runtime needs a public constructor.
    PlayerPrefsChangedEventArgs() = default;

  private:
    static PlayerPrefsChangedEventArgs* Make(PlayerPrefsChangedEventKind kind, System::String* key,
                                             PlayerPrefsValueType type);

    PlayerPrefsChangedEventKind kind_ = PlayerPrefsChangedEventKind::Update;
    System::String* key_ = nullptr;
    PlayerPrefsValueType valueType_ = PlayerPrefsValueType::Undefined;
    int32_t oldIntValue_ = 0;
    int32_t newIntValue_ = 0;
    float oldFloatValue_ = 0.0f;
    float newFloatValue_ = 0.0f;
    System::String* oldStringValue_ = nullptr;
    System::String* newStringValue_ = nullptr;
};

class BindablePlayerPrefs : public System::Object {
    MORVA_CLASS("Pinwale", BindablePlayerPrefs, System::Object)
  public:
    using Handler = EventHandler<PlayerPrefsChangedEventArgs>;
    using IntValueChangesPolicy = Func<int32_t, int32_t, bool>;
    using FloatValueChangesPolicy = Func<float, float, bool>;
    using StringValueChangesPolicy = Func<System::String*, System::String*, bool>;

    static constexpr float defaultTolerance = 1e-05f;

    static bool HasKey(System::String* key);
    static int32_t GetInt(System::String* key);
    static float GetFloat(System::String* key);
    static System::String* GetString(System::String* key);
    static void Save();

    // Checks in the order rule, key, type; the first failure leaves the store unchanged.
    static void SetInt(System::String* key, int32_t value);
    static void SetFloat(System::String* key, float value);
    static void SetString(System::String* key, System::String* value);
    static void DeleteKey(System::String* key);
    static void DeleteAll();

    // An absent policy makes every write of that type count.
    static void SetIntValueChangesPolicy(IntValueChangesPolicy* policy);
    static void SetFloatValueChangesPolicy(FloatValueChangesPolicy* policy);
    static void SetStringValueChangesPolicy(StringValueChangesPolicy* policy);
    static void SetFloatValueTolerance(float newTolerance);  // its magnitude
    static bool DefaultIntValueChangesPolicy(int32_t oldValue, int32_t newValue) { return oldValue != newValue; }
    static bool DefaultFloatValueChangesPolicy(float oldValue, float newValue);
    static bool DefaultStringValueChangesPolicy(System::String* oldValue, System::String* newValue);

    static BindableRules get_Rule();
    static void set_Rule(BindableRules rule);

    static void Bind(Handler* handler);
    static void Bind(System::Object* target, Handler* handler);
    static void BindOnce(Handler* handler);
    static void BindOnce(System::Object* target, Handler* handler);
    static bool IsBinding();
    static bool IsBinding(Handler* handler);
    static bool IsBindingOnce();
    static bool IsBindingOnce(Handler* handler);
    static void UnBind(Handler* handler);
    static void UnBindAll();

    // Back to the state of first use: default policies and tolerance, the default rule, no handlers
    // (tests only).
    static void ResetForTests();
};

}  // namespace Pinwale
