/*
 * Gives the combat-power image record its loading, printing and managed binding through the shared
 * table template. Picking the row that suits a given power is not done here; the loaders select by
 * id or by where clause only.
 */
#include "game/masterdata/records/MTeamCombatPowerImage.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using TeamCombatPowerImageTable = family::Table<MTeamCombatPowerImage>;
}  // namespace

// The order is that of the columns in SELECT_STMT, and each label is the getter's name without
// get_.
auto MTeamCombatPowerImage::Fields() {
    return std::make_tuple(family::Field{"Id", &MTeamCombatPowerImage::id_},
                           family::Field{"Power", &MTeamCombatPowerImage::power_},
                           family::Field{"ImagePath", &MTeamCombatPowerImage::imagePath_});
}

MTeamCombatPowerImage* MTeamCombatPowerImage::LoadFromPK(int32_t id) {
    return TeamCombatPowerImageTable::LoadFromPK("id", id);
}

MasterRecordSequence* MTeamCombatPowerImage::LoadAll(System::String* whereClause) {
    return TeamCombatPowerImageTable::LoadAll(whereClause);
}

System::String* MTeamCombatPowerImage::ToString() { return TeamCombatPowerImageTable::ToString(this); }

MORVA_BIND(MTeamCombatPowerImage) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Power);
    MORVA_GETTER(ImagePath);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
