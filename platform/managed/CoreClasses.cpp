// The core library's own classes: the roots of the type system, primitives, strings, arrays,
// exceptions, delegates, the collection definitions and the iterator interfaces.
#include <charconv>
#include <cstdio>

#include "platform/managed/Array.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/WeakReference.h"

namespace managed {
namespace {
Class* g_listDefinition = nullptr;
Class* g_dictionaryDefinition = nullptr;

template <class T>
System::String* IntegerToString(const void* v) {
    T x;
    std::memcpy(&x, v, sizeof(T));
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), x);
    return System::String::New(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}
template <class T>
System::String* FloatToString(const void* v) {
    T x;
    std::memcpy(&x, v, sizeof(T));
    char buf[64];
    // Shortest text that reads back the same value (the class library's formatter refines this).
    auto r = std::to_chars(buf, buf + sizeof(buf), x);
    return System::String::New(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}
System::String* BoolToString(const void* v) {
    return System::String::New(*static_cast<const bool*>(v) ? "True" : "False");
}
System::String* CharToString(const void* v) { return System::String::NewUtf16(static_cast<const char16_t*>(v), 1); }

template <class T>
void Primitive(Image* corlib, const char* name, TypeCode code, Class::BoxToStringFn toString) {
    ValueTypeBuilder<T> b(corlib, "System", name, true, code);
    b.GetClass()->SetBoxToString(toString);
}
}  // namespace

namespace reg {
System::String* MakeDefaultString(const DefaultString& d) { return d.isNull ? nullptr : System::String::New(d.text); }
}  // namespace reg

Class* GetValueTypeBase() { return ClassOf<System::ValueType>(); }
Class* GetEnumBaseClass() { return ClassOf<System::Enum>(); }
Class* GetListDefinition() { return g_listDefinition; }
Class* GetDictionaryDefinition() { return g_dictionaryDefinition; }

void ThrowArgumentOutOfRange(const char* parameter) {
    ThrowNew<System::ArgumentOutOfRangeException>(
        "Index was out of range. Must be non-negative and less than the size of the collection.\nParameter name: %s",
        parameter);
}
void ThrowInvalidOperation(const char* message) { ThrowNew<System::InvalidOperationException>("%s", message); }
void ThrowDuplicateKey() {
    ThrowNew<System::ArgumentException>("An element with the same key already exists in the dictionary.");
}
void ThrowKeyNotFound() {
    ThrowNew<System::Collections::Generic::KeyNotFoundException>("The given key was not present in the dictionary.");
}
void ThrowArgumentNull(const char* parameter) {
    ThrowNew<System::ArgumentNullException>("Argument cannot be null.\nParameter name: %s", parameter);
}

void RegisterCoreClasses() {
    Image* corlib = GetCorlibImage();
    ClassBuilder<System::Object, System::Object>(corlib, "System", "Object")
        .Method<&System::Object::ToString>("ToString", MethodAttr::Public | MethodAttr::Virtual)
        .Method<&System::Object::Equals>("Equals", MethodAttr::Public | MethodAttr::Virtual)
        .Method<&System::Object::GetHashCode>("GetHashCode", MethodAttr::Public | MethodAttr::Virtual);
    ClassBuilder<System::ValueType>(corlib, "System", "ValueType", TypeAttr::Public | TypeAttr::Abstract);
    ClassBuilder<System::Enum, System::ValueType>(corlib, "System", "Enum", TypeAttr::Public | TypeAttr::Abstract);
    ClassBuilder<System::Attribute>(corlib, "System", "Attribute", TypeAttr::Public | TypeAttr::Abstract);
    ClassBuilder<System::String>(corlib, "System", "String", TypeAttr::Public | TypeAttr::Sealed);
    ClassOf<System::String>()->SetTypeCode(TypeCode::String);
    ClassOf<System::Object>()->SetTypeCode(TypeCode::Object);
    ClassBuilder<ArrayBase>(corlib, "System", "Array", TypeAttr::Public | TypeAttr::Abstract);
    ClassBuilder<System::Type>(corlib, "System", "Type");

    Primitive<bool>(corlib, "Boolean", TypeCode::Boolean, &BoolToString);
    Primitive<char16_t>(corlib, "Char", TypeCode::Char, &CharToString);
    Primitive<int8_t>(corlib, "SByte", TypeCode::I1, &IntegerToString<int8_t>);
    Primitive<uint8_t>(corlib, "Byte", TypeCode::U1, &IntegerToString<uint8_t>);
    Primitive<int16_t>(corlib, "Int16", TypeCode::I2, &IntegerToString<int16_t>);
    Primitive<uint16_t>(corlib, "UInt16", TypeCode::U2, &IntegerToString<uint16_t>);
    Primitive<int32_t>(corlib, "Int32", TypeCode::I4, &IntegerToString<int32_t>);
    Primitive<uint32_t>(corlib, "UInt32", TypeCode::U4, &IntegerToString<uint32_t>);
    Primitive<int64_t>(corlib, "Int64", TypeCode::I8, &IntegerToString<int64_t>);
    Primitive<uint64_t>(corlib, "UInt64", TypeCode::U8, &IntegerToString<uint64_t>);
    Primitive<float>(corlib, "Single", TypeCode::R4, &FloatToString<float>);
    Primitive<double>(corlib, "Double", TypeCode::R8, &FloatToString<double>);
    Primitive<void*>(corlib, "IntPtr", TypeCode::IntPtr, &IntegerToString<uintptr_t>);

    using namespace System;
    ClassBuilder<Exception>(corlib, "System", "Exception")
        .Property<&Exception::get_Message>("Message")
        .Property<&Exception::get_StackTrace>("StackTrace")
        .Property<&Exception::get_InnerException>("InnerException")
        .Method<&Exception::ToString>("ToString", MethodAttr::Public | MethodAttr::Virtual);
    ClassBuilder<SystemException, Exception>(corlib, "System", "SystemException");
    ClassBuilder<ArgumentException, SystemException>(corlib, "System", "ArgumentException");
    ClassBuilder<ArgumentNullException, ArgumentException>(corlib, "System", "ArgumentNullException");
    ClassBuilder<ArgumentOutOfRangeException, ArgumentException>(corlib, "System", "ArgumentOutOfRangeException");
    ClassBuilder<NullReferenceException, SystemException>(corlib, "System", "NullReferenceException");
    ClassBuilder<IndexOutOfRangeException, SystemException>(corlib, "System", "IndexOutOfRangeException");
    ClassBuilder<InvalidCastException, SystemException>(corlib, "System", "InvalidCastException");
    ClassBuilder<InvalidOperationException, SystemException>(corlib, "System", "InvalidOperationException");
    ClassBuilder<NotSupportedException, SystemException>(corlib, "System", "NotSupportedException");
    ClassBuilder<NotImplementedException, SystemException>(corlib, "System", "NotImplementedException");
    ClassBuilder<OverflowException, SystemException>(corlib, "System", "OverflowException");
    ClassBuilder<FormatException, SystemException>(corlib, "System", "FormatException");
    ClassBuilder<OutOfMemoryException, SystemException>(corlib, "System", "OutOfMemoryException");
    ClassBuilder<MissingMethodException, SystemException>(corlib, "System", "MissingMethodException");
    ClassBuilder<ObjectDisposedException, InvalidOperationException>(corlib, "System", "ObjectDisposedException");
    ClassBuilder<Collections::Generic::KeyNotFoundException, SystemException>(corlib, "System.Collections.Generic",
                                                                              "KeyNotFoundException");
    ClassBuilder<Reflection::TargetParameterCountException, Exception>(corlib, "System.Reflection",
                                                                       "TargetParameterCountException");
    ClassBuilder<Security::SecurityException, SystemException>(corlib, "System.Security", "SecurityException");

    ClassBuilder<Delegate>(corlib, "System", "Delegate", TypeAttr::Public | TypeAttr::Abstract);
    ClassBuilder<MulticastDelegate, Delegate>(corlib, "System", "MulticastDelegate",
                                              TypeAttr::Public | TypeAttr::Abstract);
    ClassBuilder<Action, MulticastDelegate>(corlib, "System", "Action", TypeAttr::Public | TypeAttr::Sealed)
        .Method<&Action::Invoke>("Invoke");

    ClassBuilder<WeakReference>(corlib, "System", "WeakReference")
        .Property<&WeakReference::get_Target, &WeakReference::set_Target>("Target")
        .Property<&WeakReference::get_IsAlive>("IsAlive");

    InterfaceBuilder<IDisposable>(corlib, "System", "IDisposable").Method("Dispose", 0);
    InterfaceBuilder<ICloneable>(corlib, "System", "ICloneable").Method("Clone", 0, &ClassOf<Object>);
    ClassBuilder<EventArgs>(corlib, "System", "EventArgs");
    InterfaceBuilder<Collections::IEnumerator>(corlib, "System.Collections", "IEnumerator")
        .Method("MoveNext", 0, &ClassOf<bool>)
        .Method("get_Current", 0, &ClassOf<Object>)
        .Method("Reset", 0);
    // The class of every iterator coroutine (compiler-made iterator classes in the reference runtime).
    ClassBuilder<Iterator>(corlib, "System.Runtime.CompilerServices", "IteratorStateMachine",
                           TypeAttr::Public | TypeAttr::Sealed)
        .Interface<Collections::IEnumerator>()
        .Interface<IDisposable>()
        .Method<&Iterator::MoveNext>("MoveNext", MethodAttr::Public | MethodAttr::Virtual)
        .Method<&Iterator::get_Current>("get_Current", MethodAttr::Public | MethodAttr::Virtual)
        .Method<&Iterator::Reset>("Reset", MethodAttr::Public | MethodAttr::Virtual)
        .Method<&Iterator::Dispose>("Dispose", MethodAttr::Public | MethodAttr::Virtual);

    // Typed array objects for the element types the engine creates by class.
    ClassOf<Array<bool>>(), ClassOf<Array<char16_t>>(), ClassOf<Array<int8_t>>(), ClassOf<Array<uint8_t>>();
    ClassOf<Array<int16_t>>(), ClassOf<Array<uint16_t>>(), ClassOf<Array<int32_t>>(), ClassOf<Array<uint32_t>>();
    ClassOf<Array<int64_t>>(), ClassOf<Array<uint64_t>>(), ClassOf<Array<float>>(), ClassOf<Array<double>>();
    ClassOf<Array<Object*>>(), ClassOf<Array<String*>>(), ClassOf<Array<Delegate*>>();

    g_listDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "List`1", 1);
    g_dictionaryDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "Dictionary`2", 2);
}
}  // namespace managed
