#include "game/masterdata/records/MLoadingScreenTips.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

auto MLoadingScreenTips::Fields() {
    return std::make_tuple(family::Field{"Id", &MLoadingScreenTips::id_},
                           family::Field{"Memo", &MLoadingScreenTips::memo_},
                           family::Field{"StartDate", &MLoadingScreenTips::startDate_},
                           family::Field{"EndDate", &MLoadingScreenTips::endDate_},
                           family::Field{"ScreenType", &MLoadingScreenTips::screenType_},
                           family::Field{"Resource2DId", &MLoadingScreenTips::resource2DId_},
                           family::Field{"MCharacterId", &MLoadingScreenTips::mCharacterId_});
}

MLoadingScreenTips* MLoadingScreenTips::LoadFromPK(int32_t id) {
    return family::Table<MLoadingScreenTips>::LoadFromPK("id", id);
}

MasterRecordSequence* MLoadingScreenTips::LoadAll(System::String* whereClause) {
    return family::Table<MLoadingScreenTips>::LoadAll(whereClause);
}

System::String* MLoadingScreenTips::ToString() { return family::Table<MLoadingScreenTips>::ToString(this); }

MORVA_BIND(MLoadingScreenTips) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_GETTER(ScreenType);
    MORVA_GETTER(Resource2DId);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
