// The core library's own classes: the roots of the type system, primitives, strings, arrays,
// exceptions, delegates, the collection definitions and the iterator interfaces.
#include <charconv>
#include <cstdio>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/WeakReference.h"

namespace System {
using managed::kAbstractClass;
using managed::kSealedClass;
using managed::kVirtualMethod;

// These three are registered as virtual because derived classes override them: BoxedValue replaces
// all three, Delegate replaces Equals and GetHashCode.
MORVA_BIND(Object) {
    MORVA_METHOD(ToString, kVirtualMethod);
    MORVA_METHOD(Equals, kVirtualMethod);
    MORVA_METHOD(GetHashCode, kVirtualMethod);
}
// The C++ class declares no pure virtual function, so being abstract is recorded just by this
// metadata flag. The same holds for Enum and Attribute below.
MORVA_BIND(ValueType) { b.ClassFlags(kAbstractClass); }
MORVA_BIND(Enum) { b.ClassFlags(kAbstractClass); }
MORVA_BIND(Attribute) { b.ClassFlags(kAbstractClass); }
MORVA_BIND(String) { b.ClassFlags(kSealedClass); }

MORVA_BIND(Exception) {
    MORVA_GETTER(Message);
    MORVA_GETTER(StackTrace);
    MORVA_GETTER(InnerException);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(Delegate) { b.ClassFlags(kAbstractClass); }
MORVA_BIND(MulticastDelegate) { b.ClassFlags(kAbstractClass); }
MORVA_BIND(Action) {
    b.ClassFlags(kSealedClass);
    // Invoke is a non-virtual member inherited from DelegateOf<void()>, hence no kVirtualMethod.
    // What runs is chosen by the call_ pointer of each delegate invoked, not by overriding.
    MORVA_METHOD(Invoke);
}

MORVA_BIND(WeakReference) {
    MORVA_PROPERTY(Target);
    MORVA_GETTER(IsAlive);
}

// The C++ IDisposable is an empty marker with no Dispose member to bind, so the method is declared
// by name with zero parameters. ICloneable does declare Clone in C++ and can bind it directly.
MORVA_BIND(IDisposable) { b.AbstractMethod("Dispose", 0); }
MORVA_BIND(ICloneable) { MORVA_METHOD(Clone); }

namespace Collections {
MORVA_BIND(IEnumerator) {
    MORVA_METHOD(MoveNext);
    MORVA_METHOD(get_Current);
    MORVA_METHOD(Reset);
}
}  // namespace Collections
}  // namespace System

namespace managed {
MORVA_BIND(ArrayBase) { b.ClassFlags(kAbstractClass); }

// The class of every iterator coroutine (compiler-made iterator classes in the reference runtime).
MORVA_BIND(Iterator) {
    b.ClassFlags(kSealedClass);
    // Both interfaces come before Iterator in CoreLibraryClasses; keep that order when editing the
    // list.
    b.Interface<System::Collections::IEnumerator>();
    b.Interface<System::IDisposable>();
    MORVA_METHOD(MoveNext, kVirtualMethod);
    MORVA_METHOD(get_Current, kVirtualMethod);
    MORVA_METHOD(Reset, kVirtualMethod);
    MORVA_METHOD(Dispose, kVirtualMethod);
}
namespace {
// Both definitions stay null until the last lines of RegisterCoreClasses, and the getters below
// return them unchecked. They are plain pointers without synchronisation, so registration has to
// finish before other threads read them.
Class* g_listDefinition = nullptr;
Class* g_dictionaryDefinition = nullptr;

// v is the address of the raw value inside a box, not the box itself. to_chars writes no
// terminator, so the length comes from r.ptr: an int8_t of -128 gives four characters. The longest
// 64-bit results, such as -9223372036854775808, take 20 characters, so the 32-byte buffer cannot
// run out and the error code needs no test.
template <class T>
System::String* IntegerToString(const void* v) {
    T x;
    std::memcpy(&x, v, sizeof(T));
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), x);
    return System::String::New(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}
// Formats at T's own precision: a float 0.1f prints as 0.1, whereas widening it to double first
// would print 0.10000000149011612. The shortest form of a float or double fits easily in 64
// characters, so here too the result is used without testing the error code.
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
// Makes a string of exactly one UTF-16 unit, so half of a surrogate pair is passed on as it is.
System::String* CharToString(const void* v) { return System::String::NewUtf16(static_cast<const char16_t*>(v), 1); }

// Registers T as a System value class and installs the text function that BoxedValue::ToString
// calls with the value's address. toString must read exactly as many bytes as T has, since nothing
// here checks that the two agree.
template <class T>
void Primitive(Image* corlib, const char* name, TypeCode code, Class::BoxToStringFn toString) {
    ValueTypeBuilder<T> b(corlib, "System", name, true, code);
    b.GetClass()->SetBoxToString(toString);
}
}  // namespace

namespace reg {
// Keeps a null default distinct from a default that has text, even when that text is empty.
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
// The message goes in as an argument to "%s", so a percent sign inside it is printed rather than
// read as a format specifier.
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

namespace {
// The roots of the type system, before the primitives (value types) that need them.
using CoreRootClasses = ClassList<System::Object, System::ValueType, System::Enum, System::Attribute, System::String,
                                  ArrayBase, System::Type>;
// Exceptions, delegates, weak references and the iterator protocol, in registration order.
using CoreLibraryClasses =
    ClassList<System::Exception, System::SystemException, System::ArgumentException, System::ArgumentNullException,
              System::ArgumentOutOfRangeException, System::NullReferenceException, System::IndexOutOfRangeException,
              System::InvalidCastException, System::InvalidOperationException, System::NotSupportedException,
              System::NotImplementedException, System::OverflowException, System::FormatException,
              System::OutOfMemoryException, System::MissingMethodException, System::ObjectDisposedException,
              System::Collections::Generic::KeyNotFoundException, System::Reflection::TargetParameterCountException,
              System::Reflection::TargetException, System::Reflection::TargetInvocationException,
              System::Security::SecurityException, System::Delegate, System::MulticastDelegate, System::Action,
              System::WeakReference, System::IDisposable, System::ICloneable, System::EventArgs,
              System::Collections::IEnumerator, Iterator>;
}  // namespace

// Builds the core image in dependency order: roots, primitives, the remaining classes, then typed
// arrays and generic definitions. A new class belongs after its base and after the interfaces it
// registers.
void RegisterCoreClasses() {
    Image* corlib = GetCorlibImage();
    CoreRootClasses::Register(corlib);
    // The bindings of String and Object set no type code, so it is added here, once both classes
    // are registered.
    ClassOf<System::String>()->SetTypeCode(TypeCode::String);
    ClassOf<System::Object>()->SetTypeCode(TypeCode::Object);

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
    // A pointer is printed as an unsigned decimal number: to_chars has no overload for void*, so
    // the bytes are read as uintptr_t, which has the same size on the supported platforms.
    Primitive<void*>(corlib, "IntPtr", TypeCode::IntPtr, &IntegerToString<uintptr_t>);
    // Uses the builder directly instead of Primitive, so no text function is installed for Void.
    ValueTypeBuilder<System::Void>(corlib, "System", "Void", true, TypeCode::Void);

    // The list follows the inheritance chain, with Delegate before MulticastDelegate and that
    // before Action.
    CoreLibraryClasses::Register(corlib);

    using namespace System;
    // Typed array objects for the element types the engine creates by class.
    ClassOf<Array<bool>>(), ClassOf<Array<char16_t>>(), ClassOf<Array<int8_t>>(), ClassOf<Array<uint8_t>>();
    // The returned classes are dropped; these calls are made for their effect of setting up the
    // array classes.
    ClassOf<Array<int16_t>>(), ClassOf<Array<uint16_t>>(), ClassOf<Array<int32_t>>(), ClassOf<Array<uint32_t>>();
    ClassOf<Array<int64_t>>(), ClassOf<Array<uint64_t>>(), ClassOf<Array<float>>(), ClassOf<Array<double>>();
    // Delegate::Combine and GetInvocationList allocate arrays of the Delegate* kind.
    ClassOf<Array<Object*>>(), ClassOf<Array<String*>>(), ClassOf<Array<Delegate*>>();

    // The digit after the backtick is the number of type parameters and has to agree with the last
    // argument: 1 for the list, 2 for the dictionary's key and value.
    g_listDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "List`1", 1);
    g_dictionaryDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "Dictionary`2", 2);
}
}  // namespace managed
