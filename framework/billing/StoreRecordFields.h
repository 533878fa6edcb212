#pragma once
// How the store records read a decoded JSON object: each field only when its key is present.

#include <cstdint>

#include "framework/billing/BillingRecords.h"

namespace Pinwale::Billing::detail {
// The value of a key, and whether the key is there.
bool LookupField(JsonDictionary* dictionary, const char* key, System::Object*& value);
// A present key's text; null when the value is not a text.
void ReadTextField(JsonDictionary* dictionary, const char* key, System::String*& field);
// A present key's number, fractions rounded half to even; 0 when it does not convert.
void ReadInt64Field(JsonDictionary* dictionary, const char* key, int64_t& field);
void ReadInt32Field(JsonDictionary* dictionary, const char* key, int32_t& field);
}  // namespace Pinwale::Billing::detail
