#include "game/common/ConstantValues.h"

#include "game/masterdata/store/MConstant.h"
#include "platform/managed/Exception.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Common {

bool TryMasterConstantInt(const char* id, int32_t& value) {
    Model::Orvels::MConstant* row = Model::Orvels::MConstant::LoadById(id);
    if (row == nullptr) return false;
    value = managed::corlib::ParseInt32(row->get_Value());
    return true;
}

int32_t RequiredMasterConstantInt(const char* id) {
    int32_t value = 0;
    if (!TryMasterConstantInt(id, value)) {
        managed::ThrowNew<System::InvalidOperationException>("The master constant \"%s\" does not exist", id);
    }
    return value;
}

}  // namespace Vantor::Common
