/*
 * Holds one table row as a record filled once by its constructor and read through const getters;
 * there are no setters, so a changed value means a new object.
 */
#pragma once
// The sound events each bank holds (table m_sound_bank_event).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MSoundBankEvent : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MSoundBankEvent, BaseMasterData)

  public:
    // The column order is also the order of the constructor's parameters and of the entries in
    // Fields, so a new column takes the same place in all three.
    static constexpr const char* SELECT_STMT = "SELECT id, bank_id, event_name, event_id FROM m_sound_bank_event";

    // Neighbouring parameters share a type, two integers and then two strings, so swapped
    // arguments would still compile.
    MSoundBankEvent(int32_t id, int32_t bankId, System::String* eventName, System::String* eventId)
        : id_(id), bankId_(bankId), eventName_(eventName), eventId_(eventId) {}

    int32_t get_Id() const { return id_; }
    // The Id of the bank row that holds the event.
    int32_t get_BankId() const { return bankId_; }
    System::String* get_EventName() const { return eventName_; }
    // This id is text, unlike the integer ids of the row and its bank.
    System::String* get_EventId() const { return eventId_; }

    static MSoundBankEvent* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t bankId_;
    System::String* eventName_;
    System::String* eventId_;
};

}  // namespace Vantor::Model::Orvels
