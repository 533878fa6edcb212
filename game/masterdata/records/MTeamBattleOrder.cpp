/*
 * Connects the battle-order record to the shared table template for loading and printing, and
 * exposes it to managed code. Besides the stored columns it offers two derived values, the tactics
 * and the key of the short description, which are worked out on each call and kept in no member.
 */
#include "game/masterdata/records/MTeamBattleOrder.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model::Orvels {
namespace {
using TeamBattleOrderTable = family::Table<MTeamBattleOrder>;
}  // namespace

auto MTeamBattleOrder::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MTeamBattleOrder::id_}, family::Field{"Icon", &MTeamBattleOrder::icon_},
        family::Field{"Name", &MTeamBattleOrder::name_}, family::Field{"Description", &MTeamBattleOrder::description_},
        family::Field{"BonusType", &MTeamBattleOrder::bonusType_},
        family::Field{"BonusParam", &MTeamBattleOrder::bonusParam_}, family::Field{"Memo", &MTeamBattleOrder::memo_});
}

MTeamBattleOrder* MTeamBattleOrder::LoadFromPK(int32_t id) { return TeamBattleOrderTable::LoadFromPK("id", id); }

MasterRecordSequence* MTeamBattleOrder::LoadAll(System::String* whereClause) {
    return TeamBattleOrderTable::LoadAll(whereClause);
}

System::String* MTeamBattleOrder::ToString() { return TeamBattleOrderTable::ToString(this); }

// Only builds the key and looks nothing up. A description of "order_a" gives "order_a_short", and
// each call makes a new managed string.
System::String* MTeamBattleOrder::get_DescriptionShort() {
    // A null description counts as empty text, so the result is then just "_short" and never null.
    std::u16string key = description_ != nullptr ? std::u16string(description_->View()) : std::u16string();
    key += u"_short";
    return System::String::NewUtf16(key);
}

MORVA_BIND(MTeamBattleOrder) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Icon);
    MORVA_GETTER(Name);
    MORVA_GETTER(Description);
    MORVA_GETTER(BonusType);
    MORVA_GETTER(BonusParam);
    // Tactics has no entry in Fields because it is no column: its getter casts the id.
    MORVA_GETTER(Tactics);
    MORVA_GETTER(Memo);
    MORVA_GETTER(DescriptionShort);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
