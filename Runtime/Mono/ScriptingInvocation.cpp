/*
 * Collects arguments for a managed method, calls it and hands a thrown exception back to native
 * code as a pointer. The Add methods reserve a slot, store an entry and raise the count; the
 * invocation classes pass those entries to InvokeWith, which checks the count, runs
 * managed::Invoke and records or logs what was thrown. InvokeScriptingMethod goes straight to the
 * runtime without that bookkeeping. The Find functions give null for a null class, and a null
 * method is never called.
 */
#include "Runtime/Mono/ScriptingInvocation.h"

#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "platform/managed/Box.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"

// --- ScriptingArguments -------------------------------------------------------------------------

bool ScriptingArguments::Reserve(int type) {
    if (m_Count >= kMaxScriptingArguments) {
        ErrorString("A managed call takes at most 10 arguments; the 11th was refused");
        return false;
    }
    // Only the tag is written here; the Add method raises the count once the entry is stored. The
    // guard above matters because with ten arguments held m_Count is 10, while the last valid
    // index is 9.
    m_Types[m_Count] = type;
    return true;
}

bool ScriptingArguments::AddBoolean(bool value) {
    if (!Reserve(kScriptingArgBoolean)) return false;
    // Stored as a 32-bit value; the managed side reads one byte of it.
    uint32_t word = value ? 1u : 0u;
    std::memcpy(&m_Values[m_Count], &word, sizeof(word));
    // Values are passed by address, so the entry points into this object's own m_Values. The list
    // must outlive the call, and a bytewise copy of it would still point at the first list's
    // slots.
    m_Entries[m_Count] = &m_Values[m_Count];
    ++m_Count;
    return true;
}

bool ScriptingArguments::AddInt(int32_t value) {
    if (!Reserve(kScriptingArgInt)) return false;
    std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    m_Entries[m_Count] = &m_Values[m_Count];
    ++m_Count;
    return true;
}

bool ScriptingArguments::AddFloat(float value) {
    if (!Reserve(kScriptingArgFloat)) return false;
    std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    m_Entries[m_Count] = &m_Values[m_Count];
    ++m_Count;
    return true;
}

ScriptingString* ScriptingArguments::AddString(const char* utf8) {
    if (!Reserve(kScriptingArgString)) return nullptr;
    ScriptingString* string = CreateScriptingString(utf8);
    m_Entries[m_Count++] = string;
    return string;
}

bool ScriptingArguments::AddObject(ScriptingObject* object) {
    if (!Reserve(kScriptingArgObject)) return false;
    m_Entries[m_Count++] = object;
    return true;
}

bool ScriptingArguments::AddStruct(void* address) {
    if (!Reserve(kScriptingArgStruct)) return false;
    // Keeps the caller's address, not a copy of the struct, so that memory must stay valid until
    // the call is done.
    m_Entries[m_Count++] = address;
    return true;
}

bool ScriptingArguments::AddArray(ScriptingArray* array) {
    if (!Reserve(kScriptingArgArray)) return false;
    m_Entries[m_Count++] = array;
    return true;
}

void ScriptingArguments::AdjustArgumentCount(const ScriptingMethod* method) {
    int parameters = GetScriptingMethodParameterCount(method);
    // Only lowers the count: three arguments for a two-parameter method become two, while a single
    // argument stays one and is left for the count checks to refuse.
    if (parameters < m_Count) m_Count = parameters;
}

bool ScriptingArguments::MatchesParameterCount(const ScriptingMethod* method) const {
    return m_Count == GetScriptingMethodParameterCount(method);
}

// --- Invocation ---------------------------------------------------------------------------------

ScriptingObject* ScriptingInvocationNoArgs::InvokeWith(void** entries, int count, ScriptingException** out) {
    *out = nullptr;
    if (!method) return nullptr;
    // Fewer entries than parameters would hand the method unset slots; refuse the call instead.
    if (count < method->GetParamCount()) {
        ErrorString("Managed method " + method->GetClass()->GetFullName() + "::" + method->GetName() +
                    " called with too few arguments");
        return nullptr;
    }
    ScriptingException* thrown = nullptr;
    ScriptingObject* result = managed::Invoke(method, object, entries, &thrown);
    if (!thrown) return result;
    // The member changes only when something is thrown and keeps an earlier exception after a
    // later successful call, so *out is the one to test for this call.
    exception = thrown;
    *out = thrown;
    if (reportException) LogScriptingException(thrown, contextInstanceID, nullptr);
    return nullptr;
}

ScriptingObject* ScriptingInvocationNoArgs::Invoke(ScriptingException** out) {
    // C++ has no zero-length arrays, hence one unused slot; the count of 0 makes InvokeWith refuse
    // a method that has parameters.
    void* none[1] = {nullptr};
    return InvokeWith(none, 0, out);
}

ScriptingObject* ScriptingInvocationNoArgs::Invoke() {
    ScriptingException* thrown = nullptr;
    // Goes through the virtual overload, so a ScriptingInvocation still passes its arguments. The
    // local pointer is dropped, but the exception stays readable in the member.
    return Invoke(&thrown);
}

bool ScriptingInvocationNoArgs::InvokeBoolean(ScriptingException** out) {
    ScriptingObject* result = Invoke(out);
    // Unbox<bool> needs a boxed bool, so the exact class is tested first; a boxed integer 1 gives
    // false, as do null and an exception.
    if (*out || !result || result->GetClass() != managed::ClassOf<bool>()) return false;
    return managed::Unbox<bool>(result);
}

bool ScriptingInvocationNoArgs::InvokeBoolean() {
    ScriptingException* thrown = nullptr;
    return InvokeBoolean(&thrown);
}

ScriptingInvocation::ScriptingInvocation(ScriptingClass* klass, const char* methodName)
    : ScriptingInvocationNoArgs(FindScriptingMethod(klass, methodName, -1)) {}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* ns, const char* className,
                                         const char* methodName)
    : ScriptingInvocationNoArgs(FindScriptingMethod(FindScriptingClass(assemblyName, ns, className), methodName, -1)) {}

ScriptingObject* ScriptingInvocation::Invoke(ScriptingException** out) {
    return InvokeWith(arguments.GetEntries(), arguments.GetCount(), out);
}

// Stricter than InvokeWith, which lets surplus arguments through: three arguments for two
// parameters fail here but would be called by Invoke.
bool ScriptingInvocation::Check() { return method && arguments.MatchesParameterCount(method); }

ScriptingObject* ScriptingInvocation::CheckAndInvoke(ScriptingException** out) {
    *out = nullptr;
    // A failed check logs nothing and leaves *out null.
    if (!Check()) return nullptr;
    return Invoke(out);
}

ScriptingObject* InvokeScriptingMethod(const ScriptingMethod* method, ScriptingObject* target,
                                       ScriptingArguments& arguments, ScriptingException** exception) {
    *exception = nullptr;
    if (!method) return nullptr;
    // Neither logs nor stores the exception and passes no count, so the caller must have matched
    // the arguments to the method beforehand.
    return managed::Invoke(method, target, arguments.GetEntries(), exception);
}

// --- Method search ------------------------------------------------------------------------------

const ScriptingMethod* FindScriptingMethodWithFlags(ScriptingClass* klass, const char* name, int parameterCount,
                                                    uint32_t filter) {
    if (!klass || !name) return nullptr;
    return managed::FindMethod(klass, name, parameterCount, filter);
}

const ScriptingMethod* FindScriptingMethod(ScriptingClass* klass, const char* name, int parameterCount) {
    return FindScriptingMethodWithFlags(klass, name, parameterCount, 0);
}

const ScriptingMethod* FindScriptingMethodByName(ScriptingClass* klass, const char* name, uint32_t filter) {
    return FindScriptingMethodWithFlags(klass, name, -1, filter);
}

const ScriptingMethod* FindManagedMethodByName(const char* assemblyName, const char* ns, const char* className,
                                               const char* methodName, uint32_t filter) {
    return FindScriptingMethodByName(FindScriptingClass(assemblyName, ns, className), methodName, filter);
}
