/*
 * Default object behaviour: text is the class's full name, while equality and hashing both rest on
 * the object's address.
 */
#include "platform/managed/Object.h"

#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"

namespace System {
String* Object::ToString() { return String::New(klass_ ? klass_->GetFullName() : std::string("System.Object")); }

bool Object::Equals(Object* other) { return other == this; }

int32_t Object::GetHashCode() {
    // Drops the low four bits, then folds in the upper half.
    auto v = reinterpret_cast<uintptr_t>(this) >> 4;
    return static_cast<int32_t>(v ^ (v >> 32));
}

String* Type::get_Name() { return String::New(class_->GetName()); }
String* Type::get_FullName() { return String::New(class_->GetFullName()); }
}  // namespace System
