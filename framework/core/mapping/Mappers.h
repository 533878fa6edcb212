#pragma once
// Fixed mapping tables: three-letter to two-letter country codes, and Windows time-zone names
// to tz-database zone names.

#include <cstdint>
#include <string_view>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Pinwale {

class CountryCodeMapper : public System::Object {
    MORVA_CLASS("Pinwale", CountryCodeMapper, System::Object)
  public:
    // The table in filling order (no operation of the class reads it; exposed for checks).
    static int32_t EntryCount();
    static std::string_view KeyAt(int32_t index);
    static std::string_view ValueAt(int32_t index);
};

class OlsonMapper : public System::Object {
    MORVA_CLASS("Pinwale", OlsonMapper, System::Object)
  public:
    // The tz-database name; ArgumentNullException for a null or empty id, KeyNotFoundException
    // for an unknown one (exact, case-sensitive match).
    static System::String* Find(System::String* timeZoneId);
    static int32_t EntryCount();
};

}  // namespace Pinwale
