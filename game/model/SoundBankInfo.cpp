/*
 * Builds the lookup from a sound event's name to the bank that holds it, by walking the latest
 * banks and querying the events of each. The C++ constructors only forward to the Ctor overloads,
 * and the binding registers those same overloads as ".ctor", so both ways of construction run one
 * body.
 */
#include "game/model/SoundBankInfo.h"

#include <string>

#include "game/masterdata/records/MSoundBank.h"
#include "game/masterdata/records/MSoundBankEvent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"

namespace Vantor::Model {

// Reads both rows at once, so neither may be null. The bank id comes from the event row and only
// the file path from the bank row.
void SoundBankInfo::Ctor(Orvels::MSoundBank* bank, Orvels::MSoundBankEvent* soundEvent) {
    FileName = bank->get_FilePath();
    BankId = soundEvent->get_BankId();
    EventName = soundEvent->get_EventName();
    EventId = soundEvent->get_EventId();
}

void SoundBankInfo::Ctor(System::String* fileName, System::String* eventName) {
    FileName = fileName;
    EventName = eventName;
    BankId = 0;
    EventId = System::String::Empty();
}

// Runs one event query per bank and builds a new map on each call, so a caller that needs it often
// should keep the result.
SoundBankInfo::InfoMap* SoundBankInfo::CreateSoundBankInfoList() {
    auto* map = managed::New<InfoMap>();
    managed::ForEach<Orvels::MSoundBank*>(
        Orvels::MSoundBank::GetLatestSoundBank()->GetEnumerator(), [map](Orvels::MSoundBank* bank) {
            // The bank id is a number of the table, written as one; nothing of the row's text reaches the query.
            auto* condition = System::String::New("bank_id = " + std::to_string(bank->get_Id()));
            managed::ForEach<Orvels::MSoundBankEvent*>(Orvels::MSoundBankEvent::LoadAll(condition)->GetEnumerator(),
                                                       [map, bank](Orvels::MSoundBankEvent* soundEvent) {
                                                           // Both tests guard the Add below: a Dictionary
                                                           // throws on a null key and on a key it already
                                                           // holds. If two banks both name an event "x", the
                                                           // entry of the bank walked first stays.
                                                           System::String* name = soundEvent->get_EventName();
                                                           if (name != nullptr && !map->ContainsKey(name))
                                                               map->Add(name,
                                                                        managed::New<SoundBankInfo>(bank, soundEvent));
                                                           // True keeps the walk going to the next event.
                                                           return true;
                                                       });
            return true;
        });
    return map;
}

MORVA_BIND(SoundBankInfo) {
    using namespace managed;
    // The two overloads share one bound name, so the written-out signature is what tells them
    // apart.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(Orvels::MSoundBank*, Orvels::MSoundBankEvent*)), kConstructorFlags)
        .Params("bank, soundEvent");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::String*, System::String*)), kConstructorFlags)
        .Params("fileName, eventName");
    MORVA_METHOD(CreateSoundBankInfoList, MethodAttr::Public | MethodAttr::Static);
    MORVA_FIELD(BankId);
    MORVA_FIELD(FileName);
    MORVA_FIELD(EventName);
    MORVA_FIELD(EventId);
}

}  // namespace Vantor::Model
