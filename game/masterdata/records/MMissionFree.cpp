/*
 * Gives the free-mission record its lookups, its text form and its managed binding. The three
 * methods hand their work to one shared table template, instantiated for this record type. Fields
 * lists name and member pairs in the same order as the SELECT columns and the constructor
 * parameters.
 */
#include "game/masterdata/records/MMissionFree.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using MissionFreeTable = family::Table<MMissionFree>;
}  // namespace

// Eleven entries for eleven columns, Id first and Content1Amount last. A new column belongs at the
// same position here, in SELECT_STMT and in the constructor.
auto MMissionFree::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MMissionFree::id_}, family::Field{"AchievementId", &MMissionFree::achievementId_},
        family::Field{"Title", &MMissionFree::title_}, family::Field{"Description", &MMissionFree::description_},
        family::Field{"Memo", &MMissionFree::memo_}, family::Field{"Memo2", &MMissionFree::memo2_},
        family::Field{"Type", &MMissionFree::type_}, family::Field{"Parameter", &MMissionFree::parameter_},
        family::Field{"Content1Type", &MMissionFree::content1Type_},
        family::Field{"Content1Id", &MMissionFree::content1Id_},
        family::Field{"Content1Amount", &MMissionFree::content1Amount_});
}

MMissionFree* MMissionFree::LoadFromPK(int32_t id) { return MissionFreeTable::LoadFromPK("id", id); }

MasterRecordSequence* MMissionFree::LoadAll(System::String* whereClause) {
    return MissionFreeTable::LoadAll(whereClause);
}

System::String* MMissionFree::ToString() { return MissionFreeTable::ToString(this); }

// Parameter is the one getter left out of this list, because it returns an optional int.
MORVA_BIND(MMissionFree) {
    MORVA_GETTER(Id);
    MORVA_GETTER(AchievementId);
    MORVA_GETTER(Title);
    MORVA_GETTER(Description);
    MORVA_GETTER(Memo);
    MORVA_GETTER(Memo2);
    MORVA_GETTER(Type);
    MORVA_GETTER(Content1Type);
    MORVA_GETTER(Content1Id);
    MORVA_GETTER(Content1Amount);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
