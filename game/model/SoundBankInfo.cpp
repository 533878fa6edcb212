#include "game/model/SoundBankInfo.h"

#include "platform/managed/Binding.h"

namespace Vantor::Model {

MORVA_BIND(SoundBankInfo) {
    MORVA_FIELD(BankId);
    MORVA_FIELD(FileName);
    MORVA_FIELD(EventName);
    MORVA_FIELD(EventId);
}

}  // namespace Vantor::Model
