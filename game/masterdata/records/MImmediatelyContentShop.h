#pragma once
// Buff items bought with coins or friend points and used at once (table m_immediately_content_shop).
#include "game/masterdata/store/MasterRecord.h"
#include "platform/managed/Array.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model::Orvels {

enum class MImmediatelyContentShopPayments : int32_t { Coin = 0, FriendPoint = 1 };
MORVA_ENUM_NAMED("Vantor.Model.Orvels", MImmediatelyContentShopPayments, "MImmediatelyContentShop/Payments", Coin,
                 FriendPoint)
enum class MImmediatelyContentShopContents : int32_t {
    AtkUp = 0,
    DefUp = 1,
    CrtUp = 2,
    HpUp = 3,
    SpUp = 4,
    ExpUp = 5,
    TeamBattlePointUp = 6
};
MORVA_ENUM_NAMED("Vantor.Model.Orvels", MImmediatelyContentShopContents, "MImmediatelyContentShop/Contents", AtkUp,
                 DefUp, CrtUp, HpUp, SpUp, ExpUp, TeamBattlePointUp)

class MImmediatelyContentShop : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MImmediatelyContentShop, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, name, resource_2d_id, description, payment_method, price, content_type, content_parameter FROM "
        "m_immediately_content_shop";

    MImmediatelyContentShop(int32_t id, System::String* name, System::String* resource2DId, System::String* description,
                            System::String* paymentMethod, int32_t price, System::String* contentType,
                            System::String* contentParameter)
        : id_(id),
          name_(name),
          resource2DId_(resource2DId),
          description_(description),
          paymentMethod_(paymentMethod),
          price_(price),
          contentType_(contentType),
          contentParameter_(contentParameter) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Name() const { return name_; }
    System::String* get_Resource2DId() const { return resource2DId_; }
    System::String* get_Description() const { return description_; }
    System::String* get_PaymentMethod() const { return paymentMethod_; }
    int32_t get_Price() const { return price_; }
    System::String* get_ContentType() const { return contentType_; }
    System::String* get_ContentParameter() const { return contentParameter_; }

    static MImmediatelyContentShop* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    using Payments = MImmediatelyContentShopPayments;
    using Contents = MImmediatelyContentShopContents;
    using ContentList = System::Collections::Generic::List<Contents>;
    using ShopList = System::Collections::Generic::List<MImmediatelyContentShop*>;

    // The payment and content of the row's texts; MorvaException naming the text and the row for one
    // that is no key of its table.
    Payments get_Payment() const;
    Contents get_Content() const;
    // The rows whose content type is one of the contents, in database order.
    static ShopList* LoadByContent(managed::Array<Contents>* contents);
    static ShopList* LoadByContent(ContentList* contents);
    // The content table's key of a content; "unknown" for a value that is none.
    static System::String* ConvertContentToStr(Contents content);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* name_;
    System::String* resource2DId_;
    System::String* description_;
    System::String* paymentMethod_;
    int32_t price_;
    System::String* contentType_;
    System::String* contentParameter_;
};

}  // namespace Vantor::Model::Orvels
