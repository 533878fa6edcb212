/*
 * Reads shop theater rows from the master database and picks out those on show at the present
 * moment. LoadViewableTheater takes the rows LoadAll gives for an empty condition, turns the four
 * date texts of each into times and tests them against the app's local clock. Nothing is
 * remembered between calls, so the result is a new list that holds for the moment of the call. The
 * binding block at the end publishes the getters and loaders by name.
 */
#include "game/masterdata/records/MShopTheater.h"

#include "game/common/AppTime.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/Iteration.h"

namespace Vantor::Model::Orvels {
namespace {
using ShopTheaterTable = family::Table<MShopTheater>;
}  // namespace

auto MShopTheater::Fields() {
    // Same order as the constructor's parameters and the columns of SELECT_STMT; a new column has
    // to be added in all three.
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

System::Collections::Generic::List<MShopTheater*>* MShopTheater::LoadViewableTheater() {
    using Vantor::Common::AppTime;
    auto* kept = managed::New<System::Collections::Generic::List<MShopTheater*>>();
    // Both the rejecting and the accepting paths return true, so one unusable row does not end the
    // walk.
    managed::ForEach<MShopTheater*>(LoadAll(System::String::Empty())->GetEnumerator(), [kept](MShopTheater* row) {
        managed::corlib::DateTimeOffset start, end, windowStart, windowEnd;
        // All four texts must parse before any comparison; the || chain stops at the first that
        // fails, and the times left unset are then not read.
        if (!AppTime::TryParse(row->get_StartDate(), start) || !AppTime::TryParse(row->get_EndDate(), end) ||
            !AppTime::TryParse(row->get_LimitedStartTime(), windowStart) ||
            !AppTime::TryParse(row->get_LimitedEndTime(), windowEnd))
            return true;
        if (!(start < AppTime::get_LocalTimeNow() && AppTime::get_LocalTimeNow() < end)) return true;
        // Dates are dropped here. With a window of 10:00 to 14:00, a row passes at 12:30 but not
        // at 14:00 exactly, and the start must be the earlier time of day for the window to hold
        // at all.
        if (!(windowStart.ClockDateTime().TimeOfDay() < AppTime::get_LocalTimeNow().ClockDateTime().TimeOfDay() &&
              AppTime::get_LocalTimeNow().ClockDateTime().TimeOfDay() < windowEnd.ClockDateTime().TimeOfDay()))
            return true;
        kept->Add(row);
        return true;
    });
    return kept;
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
    MORVA_METHOD(LoadViewableTheater);
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
