#pragma once
// The tips of the quest screens' loading view (table m_loading_screen_tips).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MLoadingScreenTips : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MLoadingScreenTips, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, start_date, end_date, screen_type, resource_2d_id, m_character_id FROM m_loading_screen_tips";

    MLoadingScreenTips(int32_t id, System::String* memo, System::String* startDate, System::String* endDate,
                       System::String* screenType, System::String* resource2DId,
                       managed::Nullable<int32_t> mCharacterId)
        : id_(id),
          memo_(memo),
          startDate_(startDate),
          endDate_(endDate),
          screenType_(screenType),
          resource2DId_(resource2DId),
          mCharacterId_(mCharacterId) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    // "yyyy-MM-dd HH:mm:ss"; the tip shows strictly between the two.
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    // The member name of the screen whose loading view shows the tip.
    System::String* get_ScreenType() const { return screenType_; }
    System::String* get_Resource2DId() const { return resource2DId_; }
    managed::Nullable<int32_t> get_MCharacterId() const { return mCharacterId_; }

    static MLoadingScreenTips* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    System::String* startDate_;
    System::String* endDate_;
    System::String* screenType_;
    System::String* resource2DId_;
    managed::Nullable<int32_t> mCharacterId_;
};

}  // namespace Vantor::Model::Orvels
