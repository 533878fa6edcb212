/*
 * Turns stored text into numbers and flags without raising, and logs what could not be read. The
 * readers hand their failures to ReportUnreadable, and refused records go to ReportRefused. Both
 * reporters share one set of keys, kept until ResetReportsForTests empties it, so a bad value met
 * again and again gives one warning.
 */
#include "game/common/StoredValues.h"

#include <mutex>
#include <set>
#include <string>

#include "framework/core/logging/Logger.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"

namespace Vantor::Common::StoredValues {
namespace {
// Guards s_reported. FirstReport releases it on return, so the warning itself is written outside
// the lock.
std::mutex s_reportedMutex;
std::set<std::string> s_reported;

// True the first time the key is seen.
bool FirstReport(std::string key) {
    std::lock_guard<std::mutex> lock(s_reportedMutex);
    return s_reported.insert(std::move(key)).second;
}

void Warn(const std::string& line) {
    Pinwale::Logger::Get("Vantor.Common.StoredValues")->Warn(System::String::New(line));
}
}  // namespace

void ReportUnreadable(const char* what, System::String* text, const char* place, const char* outcome) {
    // The text is not part of the key: if "x" and later "y" fail as a number in the same place,
    // only "x" is logged.
    if (!FirstReport(std::string(what) + '\n' + place)) return;
    Warn(std::string("unreadable ") + what + " in " + place + ": \"" + (text != nullptr ? text->ToUTF8() : "null") +
         "\"; " + outcome);
}

bool TryReadInt32(System::String* text, int32_t& value, const char* place, const char* outcome) {
    // Parsed into a local, so a default the caller put in value survives a failed parse.
    int32_t read = 0;
    if (text != nullptr && managed::corlib::TryParseInt32(text->View(), read)) {
        value = read;
        return true;
    }
    ReportUnreadable("number", text, place, outcome);
    return false;
}

bool TryReadSingle(System::String* text, float& value, const char* place, const char* outcome) {
    float read = 0.0f;
    if (text != nullptr && managed::corlib::TryParseSingle(text->View(), read)) {
        value = read;
        return true;
    }
    ReportUnreadable("number", text, place, outcome);
    return false;
}

bool TryReadBoolean(System::String* text, bool& value, const char* place, const char* outcome) {
    bool read = false;
    if (text != nullptr && managed::corlib::TryParseBoolean(text->View(), read)) {
        value = read;
        return true;
    }
    ReportUnreadable("flag", text, place, outcome);
    return false;
}

void ReportRefused(const char* place, System::Exception* refused) {
    // The prefix keeps this key apart from the "number" and "flag" keys, so one place can report
    // both a bad number and a refused record.
    if (!FirstReport(std::string("record\n") + place)) return;
    System::String* message = refused != nullptr ? refused->get_Message() : nullptr;
    Warn(std::string(place) + " left out: " + (message != nullptr ? message->ToUTF8() : std::string("unreadable")));
}

void ResetReportsForTests() {
    std::lock_guard<std::mutex> lock(s_reportedMutex);
    s_reported.clear();
}

}  // namespace Vantor::Common::StoredValues
