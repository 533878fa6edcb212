#pragma once
// Vantor.Model.SoundBankInfo: which sound bank file holds which sound event, for the sound manager's
// event map, built from the master sound tables or named directly (the title's own events).

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}
namespace Vantor::Model::Orvels {
class MSoundBank;
class MSoundBankEvent;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Model {

class SoundBankInfo : public System::Object {
    MORVA_CLASS("Vantor.Model", SoundBankInfo, System::Object)
  public:
    using InfoMap = System::Collections::Generic::Dictionary<System::String*, SoundBankInfo*>;

    SoundBankInfo() = default;
    SoundBankInfo(Orvels::MSoundBank* bank, Orvels::MSoundBankEvent* soundEvent) { Ctor(bank, soundEvent); }
    SoundBankInfo(System::String* fileName, System::String* eventName) { Ctor(fileName, eventName); }
    void Ctor(Orvels::MSoundBank* bank, Orvels::MSoundBankEvent* soundEvent);
    // No bank id and an empty event id.
    void Ctor(System::String* fileName, System::String* eventName);

    // Every event of the latest banks by its name; the first bank and event naming an event win.
    static InfoMap* CreateSoundBankInfoList();

    int32_t BankId = 0;
    System::String* FileName = nullptr;  // the bank file
    System::String* EventName = nullptr;
    System::String* EventId = nullptr;
};

}  // namespace Vantor::Model
