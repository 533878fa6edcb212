#pragma once
// A campaign under which players enter serial codes (table m_serial_code_campaign), with its period.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MSerialCodeCampaign : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MSerialCodeCampaign, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, title, search_class, start_date, end_date, memo FROM m_serial_code_campaign";

    MSerialCodeCampaign(int32_t id, System::String* title, System::String* searchClass, System::String* startDate,
                        System::String* endDate, System::String* memo)
        : id_(id), title_(title), searchClass_(searchClass), startDate_(startDate), endDate_(endDate), memo_(memo) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Title() const { return title_; }
    System::String* get_SearchClass() const { return searchClass_; }
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    System::String* get_Memo() const { return memo_; }

    static MSerialCodeCampaign* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;
    using CampaignList = System::Collections::Generic::List<MSerialCodeCampaign*>;
    // The campaigns whose period holds the in-game now, both bounds included, in table order. FormatException
    // (and no list) when a period text does not parse.
    static CampaignList* ActiveList();

    static auto Fields();

  private:
    int32_t id_;
    System::String* title_;
    System::String* searchClass_;
    System::String* startDate_;
    System::String* endDate_;
    System::String* memo_;
};

}  // namespace Vantor::Model::Orvels
