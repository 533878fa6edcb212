/*
 * Looks up a master constant by id and parses its text as a decimal integer, keeping a missing row
 * apart from an unreadable value. The public readers share that one lookup and differ in how they
 * treat the two failures: the first passes over a missing row silently, the second reports it, and
 * the last throws for both.
 */
#include "game/common/ConstantValues.h"

#include <string>

#include "game/common/StoredValues.h"
#include "game/masterdata/store/MConstant.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Vantor::Common {
namespace {
enum class Read { Ok, Missing, Unreadable };

Read ReadConstant(const char* id, int32_t& value, const char* outcome) {
    Model::Orvels::MConstant* row = Model::Orvels::MConstant::LoadById(id);
    if (row == nullptr) return Read::Missing;
    const std::string place = std::string("the master constant ") + id;
    return StoredValues::TryReadInt32(row->get_Value(), value, place.c_str(), outcome) ? Read::Ok : Read::Unreadable;
}
}  // namespace

bool TryMasterConstantInt(const char* id, int32_t& value) {
    return ReadConstant(id, value, "its default is used") == Read::Ok;
}

bool TryMasterConstantInt(const char* id, int32_t& value, const char* outcome) {
    switch (ReadConstant(id, value, outcome)) {
        case Read::Ok:
            return true;
        case Read::Missing:
            // A missing row reads as no text at all.
            StoredValues::ReportUnreadable("number", nullptr, (std::string("the master constant ") + id).c_str(),
                                           outcome);
            return false;
        // TryReadInt32 was given the place and the outcome and has dealt with the bad text, so a
        // second report here would repeat it.
        case Read::Unreadable:
            break;
    }
    return false;
}

int32_t RequiredMasterConstantInt(const char* id) {
    int32_t value = 0;
    switch (ReadConstant(id, value, "refused")) {
        case Read::Ok:
            return value;
        case Read::Missing:
            // ThrowNew does not return, so control cannot run on into the next case.
            managed::ThrowNew<System::InvalidOperationException>("The master constant \"%s\" does not exist", id);
        case Read::Unreadable:
            break;
    }
    managed::ThrowNew<System::InvalidOperationException>("The master constant \"%s\" is no decimal integer", id);
}

}  // namespace Vantor::Common
