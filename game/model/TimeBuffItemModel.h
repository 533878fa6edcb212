#pragma once
// Time-limited experience buffs: an offer of the buff shop (an exp-up row of the immediate-content shop)
// ready for display and purchase, and the buff running for the player as the server reports it.
#include <cstdint>

#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {

class TimeBuffItemModel : public System::Object {
    MORVA_CLASS("Vantor.Model", TimeBuffItemModel, System::Object)
  public:
    using Payments = Orvels::MImmediatelyContentShop::Payments;
    using TimeSpan = managed::corlib::TimeSpan;
    using ItemList = System::Collections::Generic::List<TimeBuffItemModel*>;

    // MorvaException for a row of another content kind or an unknown payment; FormatException for a content
    // parameter, or a resource id of another length than 4, that is no decimal integer.
    explicit TimeBuffItemModel(Orvels::MImmediatelyContentShop* row);

    // Every exp-up offer in the table's order; a row the constructor refuses is left out (said once).
    static ItemList* LoadAll();
    // The percentage every buff adds; MorvaException when the constant is missing, 0 (said once) when it is
    // no decimal integer.
    static int32_t get_IncreasedRate();

    int32_t get_Id() const { return id_; }
    // The duration stays the placeholder "{0}" for the screens to fill.
    System::String* get_Name() const { return name_; }
    // The time-buff popup's row fills the duration in place.
    void set_Name(System::String* value) { name_ = value; }
    System::String* get_Description() const { return description_; }
    System::String* get_Resource2dId() const { return resource2dId_; }
    Payments get_Payment() const { return payment_; }
    TimeSpan get_EffectTime() const { return effectTime_; }
    int32_t get_Price() const { return price_; }

  private:
    int32_t id_ = 0;
    System::String* name_ = nullptr;
    System::String* description_ = nullptr;
    System::String* resource2dId_ = nullptr;
    Payments payment_ = Payments::Coin;
    TimeSpan effectTime_;
    int32_t price_ = 0;
};

class UsedTimeBuffItemModel : public System::Object {
    MORVA_CLASS("Vantor.Model", UsedTimeBuffItemModel, System::Object)
  public:
    using DateTimeOffset = managed::corlib::DateTimeOffset;
    static constexpr const char* ExpirationDateKey = "expired_at";
    static constexpr const char* IsEnabledKey = "using_now";
    static constexpr const char* DefaultExpirationDate = "1900-01-01T00:00:00+00:00";

    // FormatException for a null reader or an expiry that is no date-time.
    explicit UsedTimeBuffItemModel(Common::Api::JsonReader* json);

    DateTimeOffset get_ExpirationDate() const { return expirationDate_; }
    bool get_IsEnabled() const { return isEnabled_; }
    // The home page switches a buff off once it has run out.
    void set_IsEnabled(bool value) { isEnabled_ = value; }

  private:
    DateTimeOffset expirationDate_;
    bool isEnabled_ = false;
};

}  // namespace Vantor::Model
