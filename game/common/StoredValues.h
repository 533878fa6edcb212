#pragma once
// Reading values the game keeps as text (master columns, preferences, cached answers) where a screen or
// a flow must not fail: a text that does not read is refused where it is read, reported once per place
// at the warning level, and the reader takes its default or leaves the record out.
#include <cstdint>

#include "platform/managed/Exception.h"

namespace System {
class String;
}

namespace Vantor::Common::StoredValues {

// "unreadable WHAT in PLACE: "TEXT"; OUTCOME", once per WHAT and PLACE.
void ReportUnreadable(const char* what, System::String* text, const char* place, const char* outcome);

// Decimal integer, number with a fraction, "True"/"False" in any case (white space around allowed), as the
// throwing parsers read them; false, reported, for null or any other text, and the value is left as it was.
bool TryReadInt32(System::String* text, int32_t& value, const char* place, const char* outcome);
bool TryReadSingle(System::String* text, float& value, const char* place, const char* outcome);
bool TryReadBoolean(System::String* text, bool& value, const char* place, const char* outcome);

// "PLACE left out: MESSAGE", once per PLACE.
void ReportRefused(const char* place, System::Exception* refused);
// Runs the reader of one stored record; false, reported with the exception's message, when it raises.
template <class F>
bool TryReadRecord(const char* place, F&& read) {
    System::Exception* refused = managed::CatchManaged(read);
    if (refused == nullptr) return true;
    ReportRefused(place, refused);
    return false;
}

// Tests: every place may report again.
void ResetReportsForTests();

}  // namespace Vantor::Common::StoredValues
