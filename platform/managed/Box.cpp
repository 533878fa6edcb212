/*
 * Copies value-type data into objects laid out as a header followed by the raw bytes, and supplies
 * the checks, text, equality and hashing those objects need. Box ties the object to its class;
 * later calls read that class to learn the value's size and to find a text, equality or hash
 * function set for it, and otherwise work from the enumeration's names, the class name or the
 * bytes. CheckUnbox has to run before bytes are read as a given type, because UnboxAddress tests
 * just that the object is a box.
 */
#include "platform/managed/Box.h"

#include <atomic>
#include <cstring>

#include "platform/managed/Equality.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"

namespace managed {
System::Object* Box(Class* k, const void* data) {
    if (k == nullptr) FatalUnregisteredClass("boxed value class");
    if (!k->IsValueType()) return *static_cast<System::Object* const*>(data);  // a reference boxes as itself
    uint32_t size = k->GetValueSize();
    void* mem = AllocObjectMemory(kObjectHeaderSize + size, k->IsPointerFree());
    BoxedValue* box;
    {
        // BoxedValue is one C++ type for every value class and its constructor takes no class, so
        // k reaches the new object through this scope; construction must stay inside it.
        detail::ConstructingScope scope(k);
        box = ::new (mem) BoxedValue();
    }
    std::memcpy(box->Value(), data, size);
    return box;
}

bool IsBoxed(System::Object* obj) { return obj != nullptr && obj->GetClass()->IsValueType(); }

void* UnboxAddress(System::Object* obj) {
    if (!IsBoxed(obj)) return nullptr;
    return static_cast<BoxedValue*>(obj)->Value();
}

Class* GetObjectClass(System::Object* obj) { return obj ? obj->GetClass() : nullptr; }

void ThrowInvalidCast(Class* from, Class* to) {
    ThrowNew<System::InvalidCastException>("Cannot cast from source type '%s' to destination type '%s'.",
                                           from ? from->GetFullName().c_str() : "null",
                                           to ? to->GetFullName().c_str() : "null");
}

void CheckUnbox(System::Object* obj, Class* k) {
    if (obj == nullptr)
        ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    Class* from = obj->GetClass();
    if (from == k) return;
    // Enumerations and their underlying type unbox into each other, as in the reference runtime.
    if (from->IsEnum() && from->GetElementClass() == k) return;
    // Two different enumerations over Int32 pass neither enumeration test, so unboxing one as the
    // other throws.
    if (k && k->IsEnum() && k->GetElementClass() == from) return;
    ThrowInvalidCast(from, k);
}

namespace {
std::atomic<EnumToStringFn> g_enumToString{nullptr};
}

void SetEnumToString(EnumToStringFn fn) { g_enumToString.store(fn, std::memory_order_release); }

System::String* BoxedValue::ToString() {
    Class* k = GetClass();
    if (k->IsEnum()) {
        int64_t v = 0;
        uint32_t size = k->GetValueSize();
        // Reading through a signed type of the stored width sign-extends into v: a byte of 0xFF
        // becomes -1.
        if (size == 1) v = *static_cast<const int8_t*>(Value());
        if (size == 2) v = *static_cast<const int16_t*>(Value());
        if (size == 4) v = *static_cast<const int32_t*>(Value());
        if (size == 8) v = *static_cast<const int64_t*>(Value());
        if (auto fn = g_enumToString.load(std::memory_order_acquire)) return fn(k, v);
        // Names match whole values: with members 1 and 2 alone, a value of 3 prints as "3".
        for (auto& [name, value] : k->GetEnumValues()) {
            if (value == v) return System::String::New(name);
        }
        return System::String::New(std::to_string(v));
    }
    if (auto fn = k->GetBoxToString()) return fn(Value());
    return System::String::New(k->GetFullName());
}

bool BoxedValue::Equals(System::Object* other) {
    if (auto fn = GetClass()->GetBoxEquals()) return fn(Value(), other);
    // Equal classes mean equal value sizes, so memcmp stays inside both objects.
    if (other == nullptr || other->GetClass() != GetClass()) return false;
    return std::memcmp(Value(), static_cast<BoxedValue*>(other)->Value(), GetClass()->GetValueSize()) == 0;
}

int32_t BoxedValue::GetHashCode() {
    if (auto fn = GetClass()->GetBoxHash()) return fn(Value());
    // Hashes the same bytes the fallback in Equals compares, so boxes that match there hash alike.
    return HashBytes(Value(), GetClass()->GetValueSize());
}

int32_t HashBytes(const void* data, std::size_t size) {
    uint32_t h = 2166136261u;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return static_cast<int32_t>(h);
}

bool ObjectEquals(System::Object* a, System::Object* b) {
    // Also makes two nulls equal, before the null test below.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->Equals(b);
}

int32_t ObjectHash(System::Object* a) { return a ? a->GetHashCode() : 0; }
}  // namespace managed
