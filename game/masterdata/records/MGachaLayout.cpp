/*
 * Passes the loading and text output of banner records to family::Table and publishes them by
 * name. It adds no query of its own, so a caller looking for one gacha's banners states that in
 * the where clause of LoadAll.
 */
#include "game/masterdata/records/MGachaLayout.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using GachaLayoutTable = family::Table<MGachaLayout>;
}  // namespace

// Keeps the column order of the SELECT statement and stays above its users, as the return type is
// deduced from the body.
auto MGachaLayout::Fields() {
    return std::make_tuple(family::Field{"Id", &MGachaLayout::id_}, family::Field{"Memo", &MGachaLayout::memo_},
                           family::Field{"MGachaId", &MGachaLayout::mGachaId_},
                           family::Field{"LayoutOrder", &MGachaLayout::layoutOrder_},
                           family::Field{"MainImgPath", &MGachaLayout::mainImgPath_},
                           family::Field{"DecorationImgPath", &MGachaLayout::decorationImgPath_},
                           family::Field{"ContentId", &MGachaLayout::contentId_});
}

MGachaLayout* MGachaLayout::LoadFromPK(int32_t id) { return GachaLayoutTable::LoadFromPK("id", id); }

MasterRecordSequence* MGachaLayout::LoadAll(System::String* whereClause) {
    return GachaLayoutTable::LoadAll(whereClause);
}

System::String* MGachaLayout::ToString() { return GachaLayoutTable::ToString(this); }

MORVA_BIND(MGachaLayout) {
    // The properties published here are the non-nullable ones; ContentId is left to C++ callers.
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(MGachaId);
    MORVA_GETTER(LayoutOrder);
    MORVA_GETTER(MainImgPath);
    MORVA_GETTER(DecorationImgPath);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
