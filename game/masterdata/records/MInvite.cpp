/*
 * Loads invitation campaigns by primary key or condition and exposes them to managed code.
 * Fields() ties the members to their managed names, and family::Table does the loading and
 * printing. The binding is narrower than the C++ class: it leaves out the optional ids and amounts
 * of the later reward slots.
 */
#include "game/masterdata/records/MInvite.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using InviteTable = family::Table<MInvite>;
}  // namespace

// Has to be defined before anything that calls it, because its return type is deduced from the
// body.
auto MInvite::Fields() {
    // The entries run in the order of SELECT_STMT and of the constructor: id and period, five
    // slots of type, id and amount, the same five for the opponent, then the texts. That makes 4 +
    // 15 + 15 + 5 = 39 entries; a change to one of the three lists has to be made in the others
    // too.
    return std::make_tuple(
        family::Field{"Id", &MInvite::id_}, family::Field{"StartDate", &MInvite::startDate_},
        family::Field{"EndDate", &MInvite::endDate_}, family::Field{"ExpirationHour", &MInvite::expirationHour_},
        family::Field{"Content1Type", &MInvite::content1Type_}, family::Field{"Content1Id", &MInvite::content1Id_},
        family::Field{"Amount1", &MInvite::amount1_}, family::Field{"Content2Type", &MInvite::content2Type_},
        family::Field{"Content2Id", &MInvite::content2Id_}, family::Field{"Amount2", &MInvite::amount2_},
        family::Field{"Content3Type", &MInvite::content3Type_}, family::Field{"Content3Id", &MInvite::content3Id_},
        family::Field{"Amount3", &MInvite::amount3_}, family::Field{"Content4Type", &MInvite::content4Type_},
        family::Field{"Content4Id", &MInvite::content4Id_}, family::Field{"Amount4", &MInvite::amount4_},
        family::Field{"Content5Type", &MInvite::content5Type_}, family::Field{"Content5Id", &MInvite::content5Id_},
        family::Field{"Amount5", &MInvite::amount5_},
        family::Field{"OpponentContent1Type", &MInvite::opponentContent1Type_},
        family::Field{"OpponentContent1Id", &MInvite::opponentContent1Id_},
        family::Field{"OpponentAmount1", &MInvite::opponentAmount1_},
        family::Field{"OpponentContent2Type", &MInvite::opponentContent2Type_},
        family::Field{"OpponentContent2Id", &MInvite::opponentContent2Id_},
        family::Field{"OpponentAmount2", &MInvite::opponentAmount2_},
        family::Field{"OpponentContent3Type", &MInvite::opponentContent3Type_},
        family::Field{"OpponentContent3Id", &MInvite::opponentContent3Id_},
        family::Field{"OpponentAmount3", &MInvite::opponentAmount3_},
        family::Field{"OpponentContent4Type", &MInvite::opponentContent4Type_},
        family::Field{"OpponentContent4Id", &MInvite::opponentContent4Id_},
        family::Field{"OpponentAmount4", &MInvite::opponentAmount4_},
        family::Field{"OpponentContent5Type", &MInvite::opponentContent5Type_},
        family::Field{"OpponentContent5Id", &MInvite::opponentContent5Id_},
        family::Field{"OpponentAmount5", &MInvite::opponentAmount5_},
        family::Field{"RewardName", &MInvite::rewardName_},
        family::Field{"RewardDescription", &MInvite::rewardDescription_},
        family::Field{"RewardImage", &MInvite::rewardImage_},
        family::Field{"PresentDescription", &MInvite::presentDescription_},
        family::Field{"OpponentPresentDescription", &MInvite::opponentPresentDescription_});
}

MInvite* MInvite::LoadFromPK(int32_t id) { return InviteTable::LoadFromPK("id", id); }

// The condition is handed on as it is; no check for null or for its syntax happens here.
MasterRecordSequence* MInvite::LoadAll(System::String* whereClause) { return InviteTable::LoadAll(whereClause); }

System::String* MInvite::ToString() { return InviteTable::ToString(this); }

MORVA_BIND(MInvite) {
    MORVA_GETTER(Id);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_GETTER(ExpirationHour);
    // Slot 1 is bound in full, as its id and amount are plain int32_t values.
    MORVA_GETTER(Content1Type);
    MORVA_GETTER(Content1Id);
    MORVA_GETTER(Amount1);
    // From slot 2 on only the type is bound. The ids and amounts are managed::Nullable, and the
    // binding boxes no optional value, so managed code can't read them through these getters.
    MORVA_GETTER(Content2Type);
    MORVA_GETTER(Content3Type);
    MORVA_GETTER(Content4Type);
    MORVA_GETTER(Content5Type);
    // The opponent's slots follow the same pattern: the first in full, the other four by type
    // only.
    MORVA_GETTER(OpponentContent1Type);
    MORVA_GETTER(OpponentContent1Id);
    MORVA_GETTER(OpponentAmount1);
    MORVA_GETTER(OpponentContent2Type);
    MORVA_GETTER(OpponentContent3Type);
    MORVA_GETTER(OpponentContent4Type);
    MORVA_GETTER(OpponentContent5Type);
    MORVA_GETTER(RewardName);
    MORVA_GETTER(RewardDescription);
    MORVA_GETTER(RewardImage);
    MORVA_GETTER(PresentDescription);
    MORVA_GETTER(OpponentPresentDescription);
    // Both loaders are static, so managed code can call them without having a record.
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
