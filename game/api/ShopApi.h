#pragma once
// The shop's purchases (gacha draws, character and team slots, the experience boost, any immediate
// content) and the store purchases of gold delivered to the server (iOS receipts, Android purchase data).
#include <cstdint>

#include "game/api/BaseApiRequest.h"

namespace Pinwale::Billing {
class PurchasedProduct;
}
namespace Vantor::Model {
class PlayerResponse;
class PurchaseMaxCharacterResponse;
class PurchaseExpUpResponseItem;
class TeamListRequest;
class TeamListResponse;
class UsedTimeBuffItemModel;
class GooglePlayPrePurchaseResponse;
}  // namespace Vantor::Model

namespace Vantor::Common::Api {

class ShopApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", ShopApi, BaseApiRequest)
  public:
    static constexpr const char* ApiParamStr = "product_id";
    static constexpr const char* ExpUpItemParamStr = "immediately_item_id";
    static constexpr const char* PurchaseExpUpItemPath = "shop/purchase_exp_up_item";

    using PlayerCallback = Pinwale::Action<Model::PlayerResponse*>;
    using MaxCharacterCallback = Pinwale::Action<Model::PurchaseMaxCharacterResponse*>;
    using TeamListCallback = Pinwale::Action<Model::TeamListResponse*>;
    using TimeBuffCallback = Pinwale::Action<Model::UsedTimeBuffItemModel*>;

    // Every purchase replaces the shared player before the caller hears.
    void ContentPurchase(int32_t contentId, PlayerCallback* onSuccess, ErrorCallback* onError);
    void PurchaseMaxCharacter(MaxCharacterCallback* onSuccess, ErrorCallback* onError);
    // The edited teams go with the purchase as one JSON field when given.
    void PurchaseMaxCharacter(MaxCharacterCallback* onSuccess, ErrorCallback* onError, Model::TeamListRequest* teams);
    void PurchaseMaxTeam(TeamListCallback* onSuccess, ErrorCallback* onError);
    void PurchaseMaxTeam(TeamListCallback* onSuccess, ErrorCallback* onError, Model::TeamListRequest* teams);
    // The shared user also takes the running boost.
    void PurchaseExpUpItem(int32_t immediatelyItemId, TimeBuffCallback* onSuccess, ErrorCallback* error);

    // A code the central step handled also closes the quantity popup the purchase came from.
    bool BeforeHandleErrorCode(HTTPResponseWrapper* response) override;
    // A sold-out product (5900) or an expired boost (5902): the quantity popup closes and the error's
    // message is shown.
    bool HandleErrorCode(HTTPResponseWrapper* response) override;
};

class BillingApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", BillingApi, BaseApiRequest)
  public:
    static constexpr const char* ProductId = "product_id";
    static constexpr const char* Receipt = "receipt";
    static constexpr const char* SignedData = "signed_data";
    static constexpr const char* Signature = "base64_signature";
    static constexpr const char* OrderId = "order_id";
    static constexpr const char* PackageName = "package_name";
    static constexpr const char* Sku = "sku";
    static constexpr const char* PurchaseState = "purchase_state";
    static constexpr const char* PurchaseTime = "purchase_time";
    static constexpr const char* PurchaseToken = "purchase_token";
    static constexpr const char* Payload = "payload";

    using PlayerCallback = Pinwale::Action<Model::PlayerResponse*>;
    using PrePurchaseCallback = Pinwale::Action<Model::GooglePlayPrePurchaseResponse*>;

    // The store's receipt text, unchanged; the server credits the product once per transaction.
    void AppleFeatureDelivery(System::String* receipt, PlayerCallback* onSuccess, ErrorCallback* onError);
    void GooglePlayPrePurchase(System::String* productId, PrePurchaseCallback* onSuccess, ErrorCallback* onError);
    void GooglePlayPurchaseFinished(Pinwale::Billing::PurchasedProduct* purchase, PlayerCallback* onSuccess,
                                    ErrorCallback* onError);

    // The three delivery failures (5601-5603) show their message and go on to the caller's error callback;
    // any other code ends here, silently: the store keeps the transaction open and delivers it again.
    bool HandleErrorCode(HTTPResponseWrapper* response) override;
};

}  // namespace Vantor::Common::Api
