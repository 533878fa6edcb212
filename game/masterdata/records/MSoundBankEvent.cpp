/*
 * Loads rows of m_sound_bank_event as MSoundBankEvent objects and binds the class's getters and
 * two load methods by name, leaving the work of reading and printing to the shared family::Table
 * template.
 */
#include "game/masterdata/records/MSoundBankEvent.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

// Entries follow the column order of SELECT_STMT, so bankId_ is second in both. The return type is
// deduced from this body, which must therefore come before any code that calls Fields.
auto MSoundBankEvent::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MSoundBankEvent::id_}, family::Field{"BankId", &MSoundBankEvent::bankId_},
        family::Field{"EventName", &MSoundBankEvent::eventName_}, family::Field{"EventId", &MSoundBankEvent::eventId_});
}

MSoundBankEvent* MSoundBankEvent::LoadFromPK(int32_t id) {
    return family::Table<MSoundBankEvent>::LoadFromPK("id", id);
}

MasterRecordSequence* MSoundBankEvent::LoadAll(System::String* whereClause) {
    return family::Table<MSoundBankEvent>::LoadAll(whereClause);
}

System::String* MSoundBankEvent::ToString() { return family::Table<MSoundBankEvent>::ToString(this); }

MORVA_BIND(MSoundBankEvent) {
    MORVA_GETTER(Id);
    MORVA_GETTER(BankId);
    MORVA_GETTER(EventName);
    MORVA_GETTER(EventId);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
