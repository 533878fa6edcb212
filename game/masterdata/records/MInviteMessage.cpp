#include "game/masterdata/records/MInviteMessage.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using InviteMessageTable = family::Table<MInviteMessage>;
}  // namespace

auto MInviteMessage::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MInviteMessage::id_}, family::Field{"MInviteId", &MInviteMessage::mInviteId_},
        family::Field{"StartDate", &MInviteMessage::startDate_}, family::Field{"EndDate", &MInviteMessage::endDate_},
        family::Field{"ShareType", &MInviteMessage::shareType_},
        family::Field{"InviteTitle", &MInviteMessage::inviteTitle_},
        family::Field{"InviteMessage", &MInviteMessage::inviteMessage_},
        family::Field{"InviteImage", &MInviteMessage::inviteImage_});
}

MInviteMessage* MInviteMessage::LoadFromPK(int32_t id) { return InviteMessageTable::LoadFromPK("id", id); }

MasterRecordSequence* MInviteMessage::LoadAll(System::String* whereClause) {
    return InviteMessageTable::LoadAll(whereClause);
}

System::String* MInviteMessage::ToString() { return InviteMessageTable::ToString(this); }

MORVA_BIND(MInviteMessage) {
    MORVA_GETTER(Id);
    MORVA_GETTER(MInviteId);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_GETTER(ShareType);
    MORVA_GETTER(InviteTitle);
    MORVA_GETTER(InviteMessage);
    MORVA_GETTER(InviteImage);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
