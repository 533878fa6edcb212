/*
 * Reads serial code campaigns from the table and picks out those running now. The period is stored
 * as two texts, which ActiveList parses anew for each campaign on every call; no result is kept.
 */
#include "game/masterdata/records/MSerialCodeCampaign.h"

#include "game/common/AppTime.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using SerialCodeCampaignTable = family::Table<MSerialCodeCampaign>;
}  // namespace

// Follows the order of the constructor's parameters and of SELECT_STMT.
auto MSerialCodeCampaign::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MSerialCodeCampaign::id_}, family::Field{"Title", &MSerialCodeCampaign::title_},
        family::Field{"SearchClass", &MSerialCodeCampaign::searchClass_},
        family::Field{"StartDate", &MSerialCodeCampaign::startDate_},
        family::Field{"EndDate", &MSerialCodeCampaign::endDate_}, family::Field{"Memo", &MSerialCodeCampaign::memo_});
}

MSerialCodeCampaign* MSerialCodeCampaign::LoadFromPK(int32_t id) {
    return SerialCodeCampaignTable::LoadFromPK("id", id);
}

MasterRecordSequence* MSerialCodeCampaign::LoadAll(System::String* whereClause) {
    return SerialCodeCampaignTable::LoadAll(whereClause);
}

System::String* MSerialCodeCampaign::ToString() { return SerialCodeCampaignTable::ToString(this); }

// Builds a new list each time, empty when no campaign is running.
MSerialCodeCampaign::CampaignList* MSerialCodeCampaign::ActiveList() {
    auto* active = managed::New<CampaignList>();
    managed::ForEach<MSerialCodeCampaign*>(
        SerialCodeCampaignTable::LoadAll(std::string_view())->GetEnumerator(), [active](MSerialCodeCampaign* campaign) {
            // A campaign whose period does not read is not running.
            Common::AppTime::DateTimeOffset start, end;
            // The end is parsed only if the start was. The return leaves just the lambda, so one
            // unreadable campaign is skipped and the walk goes on with the next.
            if (!Common::AppTime::TryParseRecord(campaign->startDate_, start, "a serial code campaign's period") ||
                !Common::AppTime::TryParseRecord(campaign->endDate_, end, "a serial code campaign's period"))
                return;
            // The end goes in before the start; both are the same type, so a swap would compile
            // unnoticed.
            if (Common::AppTime::IsBetween(end, start)) active->Add(campaign);
        });
    return active;
}

MORVA_BIND(MSerialCodeCampaign) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Title);
    MORVA_GETTER(SearchClass);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_GETTER(Memo);
    // Takes no arguments, so it needs no Params.
    MORVA_METHOD(ActiveList);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
