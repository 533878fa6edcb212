/*
 * Does the part of enumeration lookup that needs no template: it collects a class's values by
 * reflection, keeps lists and defaults in two stores inside the application cache, compares values
 * and throws the lookup failures. The header's templates ask for a kept list, collect the values
 * only when there is none, then offer their list and use whichever one comes back. Register
 * supplies the generic definition and has to run before a typed enumeration class is resolved.
 */
#include "framework/core/lang/Enumeration.h"

#include <mutex>
#include <string>

#include "framework/core/caching/Caches.h"
#include "framework/core/caching/Memory.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Pinwale {
namespace {

// Guards the check-then-store of the cache stores and of each class's value list, so that every
// thread sees one list per class. Never held while the application cache is being made.
std::mutex s_cacheLock;

// The key of a class in both stores.
System::String* FullName(managed::Class* enumClass) { return System::String::New(enumClass->GetFullName()); }

bool IsEnumeration(System::Object* that) {
    return that != nullptr && managed::GetObjectClass(that)->IsSubclassOf(managed::ClassOf<Enumeration>());
}

}  // namespace

IMemory* Enumeration::Cache(System::String* cacheKey) {
    IMemory* application = ApplicationCache::get_Instance();
    std::lock_guard<std::mutex> lock(s_cacheLock);
    // Test and store happen under one lock: otherwise two threads could each set a store, and
    // entries put in the first would be lost with it.
    if (!application->Contains(cacheKey)) application->Set<IMemory*>(cacheKey, managed::New<ConcurrentMemory>());
    return application->Get<IMemory*>(cacheKey);
}

std::vector<Enumeration*> Enumeration::DeclaredValues(managed::Class* enumClass) {
    std::vector<Enumeration*> values;
    for (const managed::Field* field : enumClass->GetFields()) {  // the class's own, in declaration order
        // Instance fields and non-public ones are not values of the enumeration.
        if (!field->IsStatic() || !field->IsPublic()) continue;
        managed::Class* type = field->GetType();
        if (type == nullptr || type->IsValueType()) continue;
        // The field is static, so there is no instance to pass.
        System::Object* content = field->GetValueObject(nullptr);
        // Skips helper objects that are not of this class, and fields still null. The fields must
        // therefore be set before the first lookup, because the list made then is kept.
        if (content == nullptr || !managed::GetObjectClass(content)->IsSubclassOf(enumClass)) continue;
        values.push_back(static_cast<Enumeration*>(content));
    }
    return values;
}

System::Object* Enumeration::KeptValues(managed::Class* enumClass) {
    // Cache takes s_cacheLock itself and releases it on return. The mutex is not recursive, so
    // this call has to stay above the lock below.
    IMemory* memory = Cache(MORVA_LITERAL(EnumerationsCacheKey));
    System::String* key = FullName(enumClass);
    std::lock_guard<std::mutex> lock(s_cacheLock);
    return memory->Get<System::Object*>(key);
}

System::Object* Enumeration::KeepValues(managed::Class* enumClass, System::Object* values) {
    IMemory* memory = Cache(MORVA_LITERAL(EnumerationsCacheKey));
    System::String* key = FullName(enumClass);
    std::lock_guard<std::mutex> lock(s_cacheLock);
    // Looks again under the lock, since the caller built its list without holding it. If threads A
    // and B both build one and A stores first, B gets A's list and its own is dropped.
    if (System::Object* kept = memory->Get<System::Object*>(key)) return kept;
    memory->Set<System::Object*>(key, values);
    return values;
}

Enumeration* Enumeration::KeptDefault(managed::Class* enumClass) {
    IMemory* memory = Cache(MORVA_LITERAL(DefaultValueCacheKey));
    // No lock is held here or in KeepDefault beyond the one inside Cache. Two threads may both
    // store a default, but each takes the first flagged value of the same kept list.
    return memory->Get<Enumeration*>(FullName(enumClass));
}

void Enumeration::KeepDefault(managed::Class* enumClass, Enumeration* value) {
    IMemory* memory = Cache(MORVA_LITERAL(DefaultValueCacheKey));
    memory->Set<Enumeration*>(FullName(enumClass), value);  // a stored null is looked for again next time
}

bool Enumeration::NamesEqual(System::String* a, System::String* b) { return System::String::Equals(a, b); }

void Enumeration::ThrowValueNotFound(managed::Class* enumClass, int32_t value) {
    managed::ThrowNew<System::ArgumentException>("Failed to parse %s. The value was %d",
                                                 enumClass->GetFullName().c_str(), value);
}

void Enumeration::ThrowNameNotFound(managed::Class* enumClass, System::String* name) {
    managed::ThrowNew<System::ArgumentException>("Failed to parse %s. The name was %s",
                                                 enumClass->GetFullName().c_str(), managed::ToUTF8(name).c_str());
}

// Null arguments and null members are skipped, so they never match. Equals is virtual, so a typed
// enumeration is compared by its typed value here.
bool Enumeration::IsAnyOf(Enumeration* enumeration, managed::Array<Enumeration*>* moreEnumerations) {
    if (enumeration != nullptr && Equals(enumeration)) return true;
    if (moreEnumerations == nullptr) return false;
    for (int32_t i = 0; i < moreEnumerations->Length(); ++i) {
        Enumeration* candidate = moreEnumerations->Get()[i];
        if (candidate != nullptr && Equals(candidate)) return true;
    }
    return false;
}

bool Enumeration::Equals(System::Object* that) {
    if (that == this) return true;
    // Has to come before the cast below, as any object may be passed in.
    if (!IsEnumeration(that)) return false;
    if (static_cast<Enumeration*>(that)->value_ != value_) return false;
    // The classes must be identical, not merely related: values numbered 2 in two different
    // enumeration classes are unequal.
    return managed::GetObjectClass(that) == managed::GetObjectClass(this);
}

int32_t Enumeration::CompareTo(System::Object* that) {
    if (that == this) return 0;
    if (!IsEnumeration(that)) return 1;
    int32_t other = static_cast<Enumeration*>(that)->value_;
    // Compares instead of subtracting, which would overflow for -2147483648 and 1. As classes are
    // ignored, the result can be 0 for two values that Equals tells apart.
    return value_ < other ? -1 : (value_ > other ? 1 : 0);
}

int32_t Enumeration::op_Implicit(Enumeration* enumeration) {
    if (enumeration == nullptr) {
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    }
    return enumeration->value_;
}

namespace detail {
namespace {
// Null until Register has run.
managed::Class* s_typedDefinition = nullptr;
}
managed::Class* TypedEnumerationDefinition() { return s_typedDefinition; }
void ThrowTypedValueNotFound(managed::Class* enumClass, const std::string& valueText) {
    managed::ThrowNew<System::ArgumentException>("Failed to parse %s. The value was %s",
                                                 enumClass->GetFullName().c_str(), valueText.c_str());
}
// Reached from the typed CompareTo when the value type is not a number, enum, string or
// enumeration.
void ThrowNotComparable() {
    managed::ThrowNew<System::ArgumentException>("At least one object must implement IComparable.");
}
void ThrowNullTypedValue() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
std::string ObjectText(System::Object* value) { return value ? managed::ToUTF8(value->ToString()) : std::string(); }
// Uses the managed formatter because std::to_string writes a fixed six decimals, turning 0.5 into
// 0.500000.
std::string NumberText(double value) { return managed::ToUTF8(managed::corlib::FormatString(u"{0}", value)); }
std::string NumberText(int64_t value) { return std::to_string(value); }
std::string NumberText(uint64_t value) { return std::to_string(value); }
}  // namespace detail

MORVA_BIND(Enumeration) {
    using namespace managed;
    // For the methods that are virtual in C++ too, which derived classes such as EnumerationOf
    // override.
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    MORVA_GETTER(Value);
    MORVA_GETTER(Name);
    MORVA_GETTER(IsDefault);
    MORVA_METHOD(IsAnyOf);
    MORVA_METHOD(Equals, kVirtual);
    MORVA_METHOD(GetHashCode, kVirtual);
    MORVA_METHOD(ToString, kVirtual);
    MORVA_METHOD(CompareTo, kVirtual);
    MORVA_METHOD(op_Implicit, MethodAttr::Public | MethodAttr::SpecialName);
}

void EnumerationDefinitions::Register(managed::Image* image) {
    using namespace managed;
    // Derives from Enumeration, so typed enumerations also pass the IsEnumeration test.
    auto* typed = new Class(image, "Pinwale", "Enumeration`1", ClassKind::Reference, ClassOf<Enumeration>());
    typed->SetGenericDefinition(true);
    typed->SetTypeCode(TypeCode::Class);
    typed->SetFlags(TypeAttr::Public | TypeAttr::Abstract);
    AddClassToImage(image, typed);
    // Published last, once the definition has its flags and belongs to the image, so that no class
    // is closed over a half-built one.
    detail::s_typedDefinition = typed;
}

}  // namespace Pinwale
