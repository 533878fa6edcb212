#include "game/masterdata/records/MShopTheater.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using ShopTheaterTable = family::Table<MShopTheater>;
}  // namespace

auto MShopTheater::Fields() {
    return std::make_tuple(family::Field{"Id", &MShopTheater::id_}, family::Field{"Memo", &MShopTheater::memo_},
                           family::Field{"CharacterTheaterId", &MShopTheater::characterTheaterId_},
                           family::Field{"StartDate", &MShopTheater::startDate_},
                           family::Field{"EndDate", &MShopTheater::endDate_},
                           family::Field{"RepeatCount", &MShopTheater::repeatCount_},
                           family::Field{"ResetTime", &MShopTheater::resetTime_},
                           family::Field{"LimitedStartTime", &MShopTheater::limitedStartTime_},
                           family::Field{"LimitedEndTime", &MShopTheater::limitedEndTime_});
}

MShopTheater* MShopTheater::LoadFromPK(int32_t id) { return ShopTheaterTable::LoadFromPK("id", id); }

MasterRecordSequence* MShopTheater::LoadAll(System::String* whereClause) {
    return ShopTheaterTable::LoadAll(whereClause);
}

System::String* MShopTheater::ToString() { return ShopTheaterTable::ToString(this); }

MORVA_BIND(MShopTheater) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(CharacterTheaterId);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_GETTER(RepeatCount);
    MORVA_GETTER(ResetTime);
    MORVA_GETTER(LimitedStartTime);
    MORVA_GETTER(LimitedEndTime);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
