/*
 * Gives the period-mission record its lookups, its text form and its managed binding. Loading and
 * printing go through one shared table template instantiated for this type. Fields pairs a name
 * with each stored member, in the order in which the SELECT statement names the columns.
 */
#include "game/masterdata/records/MMissionPeriod.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using MissionPeriodTable = family::Table<MMissionPeriod>;
}  // namespace

// Twelve entries for twelve columns. Period comes second and the two dates come last, as in the
// constructor, so a change of order has to be made in all three places.
auto MMissionPeriod::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MMissionPeriod::id_}, family::Field{"Period", &MMissionPeriod::period_},
        family::Field{"Title", &MMissionPeriod::title_}, family::Field{"Description", &MMissionPeriod::description_},
        family::Field{"Memo", &MMissionPeriod::memo_}, family::Field{"Type", &MMissionPeriod::type_},
        family::Field{"Parameter", &MMissionPeriod::parameter_},
        family::Field{"Content1Type", &MMissionPeriod::content1Type_},
        family::Field{"Content1Id", &MMissionPeriod::content1Id_},
        family::Field{"Content1Amount", &MMissionPeriod::content1Amount_},
        family::Field{"StartDate", &MMissionPeriod::startDate_}, family::Field{"EndDate", &MMissionPeriod::endDate_});
}

MMissionPeriod* MMissionPeriod::LoadFromPK(int32_t id) { return MissionPeriodTable::LoadFromPK("id", id); }

MasterRecordSequence* MMissionPeriod::LoadAll(System::String* whereClause) {
    return MissionPeriodTable::LoadAll(whereClause);
}

System::String* MMissionPeriod::ToString() { return MissionPeriodTable::ToString(this); }

// Parameter is missing here since its getter returns an optional int; the remaining eleven getters
// are listed.
MORVA_BIND(MMissionPeriod) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Period);
    MORVA_GETTER(Title);
    MORVA_GETTER(Description);
    MORVA_GETTER(Memo);
    MORVA_GETTER(Type);
    MORVA_GETTER(Content1Type);
    MORVA_GETTER(Content1Id);
    MORVA_GETTER(Content1Amount);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
