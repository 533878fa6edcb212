#pragma once
// What a master record may raise out of a getter without it being a fault: a text of its row that does not
// read (FormatException, naming the table, row and column), and the few getters whose raise is their
// contract, each caught by every caller a screen reaches, which leaves the record out. The database sweep
// and the database fuzz target judge a walk's exception by this one list.
#include <cstring>
#include <string>

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"

namespace masterdatatest {

struct RaisingGetter {
    const char* recordClass;
    const char* exceptionClass;
    const char* messageStart;
};

// A product whose payment or content names no kind the client sells; a node whose price needs a piece item
// its kind does not have (the price formula needs all three sizes).
inline constexpr RaisingGetter kRaisingGetters[] = {
    {"Vantor.Model.Orvels.MImmediatelyContentShop", "MorvaEngine.MorvaException", "Invalid payment: "},
    {"Vantor.Model.Orvels.MImmediatelyContentShop", "MorvaEngine.MorvaException", "Invalid content: "},
    {"Vantor.Model.Orvels.MSoulPiece", "System.InvalidOperationException", "No "},
    // An enemy list entry without "=" has no level or element.
    {"Vantor.Model.Orvels.MQuestBlockAssignment", "System.IndexOutOfRangeException", ""},
    // A map row without a path names no prefab.
    {"Vantor.Model.Orvels.MMapModel", "System.NullReferenceException", ""},
};

// True when error, raised while walking a record of recordClass, is a refusal rather than a fault.
inline bool IsRecordRefusal(const std::string& recordClass, System::Exception* error) {
    const std::string kind = managed::GetObjectClass(error)->GetFullName();
    if (kind == "System.FormatException") return true;
    System::String* message = error->get_Message();
    const std::string text = message != nullptr ? message->ToUTF8() : std::string();
    for (const RaisingGetter& getter : kRaisingGetters) {
        if (recordClass == getter.recordClass && kind == getter.exceptionClass &&
            text.compare(0, std::strlen(getter.messageStart), getter.messageStart) == 0)
            return true;
    }
    return false;
}

}  // namespace masterdatatest
