#pragma once
// Vantor.Model.SoundBankInfo: which sound bank file holds which sound event, for the sound manager's
// event map. The list from the master sound tables (CreateSoundBankInfoList) comes with those records.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Model {

class SoundBankInfo : public System::Object {
    MORVA_CLASS("Vantor.Model", SoundBankInfo, System::Object)
  public:
    int32_t BankId = 0;
    System::String* FileName = nullptr;  // the bank file
    System::String* EventName = nullptr;
    System::String* EventId = nullptr;
};

}  // namespace Vantor::Model
