// Method search by name and invocation with the exception returned by value.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/managed/Metadata.h"

namespace System {
class Exception;
}

namespace managed {
// The engine's method search: the class's own methods in order, then (without
// MethodFilter::OwnClassOnly) its bases. A match has the name (exact), the parameter count (-1:
// any), is not a generic method definition and passes the filter. Null class: null.
const Method* FindMethod(const Class* k, std::string_view name, int paramCount = -1, uint32_t filter = 0);
// Appends every method passing the filter, the class's own first, then its bases' (unless OwnClassOnly).
void CollectMethods(const Class* k, std::vector<const Method*>& out, uint32_t filter);

// Calls the method; args[i] is the address of a value argument or the reference itself. A
// thrown exception (managed or not) comes back in *exception with a null result; nothing
// propagates. The result of a value-returning method is boxed.
System::Object* Invoke(const Method* m, System::Object* target, void** args, System::Exception** exception);

// An argument list of at most 10 arguments; the 11th Add is refused (returns false, logs an error).
class ArgumentList {
  public:
    ArgumentList() = default;
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    bool AddBoolean(bool v);
    bool AddInt(int32_t v);
    bool AddLong(int64_t v);
    bool AddFloat(float v);
    bool AddDouble(double v);
    bool AddObject(System::Object* v);  // strings, arrays, objects
    bool AddStruct(void* address);      // address of a value of a value type
    int Count() const { return count_; }
    void** Data() { return args_; }
    void SetCount(int n) { count_ = n; }  // cut surplus arguments

  private:
    bool Reserve();
    void* args_[kMaxInvokeArguments] = {};
    uint64_t values_[kMaxInvokeArguments] = {};
    int count_ = 0;
};

// Invokes with the list; a count that differs from the method's parameter count raises
// System.Reflection.TargetParameterCountException (returned in *exception, nothing called).
System::Object* Invoke(const Method* m, System::Object* target, ArgumentList& args, System::Exception** exception);
// Finds a method of target's class by name and the list's count (instance or static) and invokes it;
// a missing method comes back as System.MissingMethodException.
System::Object* InvokeByName(System::Object* target, std::string_view name, ArgumentList& args,
                             System::Exception** exception);
System::Object* InvokeStaticByName(const Class* k, std::string_view name, ArgumentList& args,
                                   System::Exception** exception);

// Runs the managed default constructor: the nearest registered parameterless ".ctor" (the C++
// field initialisers already ran when the object was created). Nothing to run is success.
System::Object* RunDefaultConstructor(System::Object* obj, System::Exception** exception);

// Member access by name (fields first, then properties), values boxed. False when there is no such member.
bool GetMemberByName(System::Object* target, std::string_view name, System::Object** value,
                     System::Exception** exception);
bool SetMemberByName(System::Object* target, std::string_view name, System::Object* value,
                     System::Exception** exception);
}  // namespace managed
