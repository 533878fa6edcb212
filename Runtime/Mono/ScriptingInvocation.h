#pragma once
// The one way native code calls a managed method: find the method once, fill an invocation record
// with the target and at most 10 arguments, invoke. A thrown managed exception comes back by value
// (and is logged with the context object's instance ID unless the caller handles it).

#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"

constexpr int kMaxScriptingArguments = 10;

// Argument tags; they describe the list, the call uses only the entries.
enum ScriptingArgumentType {
    kScriptingArgBoolean = 0,
    kScriptingArgInt = 1,
    kScriptingArgFloat = 2,
    kScriptingArgString = 3,
    kScriptingArgObject = 4,
    kScriptingArgStruct = 5,
    kScriptingArgArray = 6,
};

class ScriptingArguments {
  public:
    ScriptingArguments() = default;
    ScriptingArguments(const ScriptingArguments&) = delete;
    ScriptingArguments& operator=(const ScriptingArguments&) = delete;

    // Each Add refuses an 11th argument: it logs an error, stores nothing and returns false.
    bool AddBoolean(bool value);
    bool AddInt(int32_t value);
    bool AddFloat(float value);
    // The managed string made from the text (null when refused); "" gives an empty string, not null.
    ScriptingString* AddString(const char* utf8);
    bool AddObject(ScriptingObject* object);
    bool AddStruct(void* address);
    bool AddArray(ScriptingArray* array);

    int GetCount() const { return m_Count; }
    int GetType(int index) const { return m_Types[index]; }
    void** GetEntries() { return m_Entries; }
    // Drops surplus arguments when the method takes fewer parameters.
    void AdjustArgumentCount(const ScriptingMethod* method);
    bool MatchesParameterCount(const ScriptingMethod* method) const;

  private:
    bool Reserve(int type);
    uint64_t m_Values[kMaxScriptingArguments] = {};
    void* m_Entries[kMaxScriptingArguments] = {};
    int32_t m_Types[kMaxScriptingArguments] = {};
    int32_t m_Count = 0;
};

class ScriptingInvocationNoArgs {
  public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(const ScriptingMethod* method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // Calls the method; an exception is stored, reported in *exception, logged when reportException
    // is set, and the result is null. A null method is never called (result null).
    virtual ScriptingObject* Invoke(ScriptingException** exception);
    ScriptingObject* Invoke();
    virtual bool Check() { return true; }
    // True only when the call returned a boxed true without an exception.
    bool InvokeBoolean(ScriptingException** exception);
    bool InvokeBoolean();

    const ScriptingMethod* method = nullptr;
    ScriptingObject* object = nullptr;
    int contextInstanceID = 0;
    bool reportException = true;
    ScriptingException* exception = nullptr;

  protected:
    ScriptingObject* InvokeWith(void** entries, int count, ScriptingException** exception);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs {
  public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(const ScriptingMethod* method) : ScriptingInvocationNoArgs(method) {}
    // Method by name in the class or its bases, any parameter count.
    ScriptingInvocation(ScriptingClass* klass, const char* methodName);
    ScriptingInvocation(const char* assemblyName, const char* ns, const char* className, const char* methodName);

    using ScriptingInvocationNoArgs::Invoke;
    ScriptingObject* Invoke(ScriptingException** exception) override;
    bool Check() override;  // argument count equals the method's parameter count
    ScriptingObject* CheckAndInvoke(ScriptingException** exception);

    ScriptingArguments arguments;
};

// The runtime call with the entries of an argument list.
ScriptingObject* InvokeScriptingMethod(const ScriptingMethod* method, ScriptingObject* target,
                                       ScriptingArguments& arguments, ScriptingException** exception);

// Method search: the class's own methods in order, then its bases (unless filter bit 8). Name exact,
// parameter count -1 for any, generic method definitions skipped.
const ScriptingMethod* FindScriptingMethodWithFlags(ScriptingClass* klass, const char* name, int parameterCount,
                                                    uint32_t filter);
const ScriptingMethod* FindScriptingMethod(ScriptingClass* klass, const char* name, int parameterCount = -1);
const ScriptingMethod* FindScriptingMethodByName(ScriptingClass* klass, const char* name, uint32_t filter = 0);
const ScriptingMethod* FindManagedMethodByName(const char* assemblyName, const char* ns, const char* className,
                                               const char* methodName, uint32_t filter = 0);
