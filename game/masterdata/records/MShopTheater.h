#pragma once
// The character theaters the shop plays (table m_shop_theater), viewable within a date period and a daily
// time window.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MShopTheater : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MShopTheater, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, character_theater_id, start_date, end_date, repeat_count, reset_time, limited_start_time, "
        "limited_end_time FROM m_shop_theater";

    MShopTheater(int32_t id, System::String* memo, int32_t characterTheaterId, System::String* startDate,
                 System::String* endDate, int32_t repeatCount, System::String* resetTime,
                 System::String* limitedStartTime, System::String* limitedEndTime)
        : id_(id),
          memo_(memo),
          characterTheaterId_(characterTheaterId),
          startDate_(startDate),
          endDate_(endDate),
          repeatCount_(repeatCount),
          resetTime_(resetTime),
          limitedStartTime_(limitedStartTime),
          limitedEndTime_(limitedEndTime) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    int32_t get_CharacterTheaterId() const { return characterTheaterId_; }
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    int32_t get_RepeatCount() const { return repeatCount_; }
    // A time of day ("hh:mm:ss") at which the shop resets the play count.
    System::String* get_ResetTime() const { return resetTime_; }
    // Date-time texts of which only the time of day counts.
    System::String* get_LimitedStartTime() const { return limitedStartTime_; }
    System::String* get_LimitedEndTime() const { return limitedEndTime_; }

    static MShopTheater* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The rows whose date period and daily window both hold now (strictly), in table order. A row whose
    // date or time text does not parse is left out.
    static System::Collections::Generic::List<MShopTheater*>* LoadViewableTheater();
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    int32_t characterTheaterId_;
    System::String* startDate_;
    System::String* endDate_;
    int32_t repeatCount_;
    System::String* resetTime_;
    System::String* limitedStartTime_;
    System::String* limitedEndTime_;
};

}  // namespace Vantor::Model::Orvels
