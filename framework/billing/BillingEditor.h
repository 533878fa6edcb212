#pragma once
// The other two back ends and the Android store's records. BillingEditor completes every query and
// purchase at once with made-up products, so the whole flow (the game's server steps included) runs
// without a store; its two static error slots make a store step fail. BillingAndroid is a stand-by
// that reports billing as supported and whose store steps do nothing; the Google records are read
// from decoded JSON objects and nothing in this build makes them.

#include <cstdint>

#include "framework/billing/Billing.h"
#include "platform/managed/ManagedClass.h"

namespace Pinwale::Billing {

class BillingEditor : public AbstractBilling {
    MORVA_CLASS("Pinwale.Billing", BillingEditor, AbstractBilling)
  public:
    BillingEditor(PrePurchaseRequestDelegate* prePurchaseRequest, PurchasedRequestDelegate* purchasedRequest,
                  SuccessPurchaseDelegate* successPurchase, FailurePurchaseDelegate* failurePurchase);

    // Set by a developer to make a store step fail; null by default.
    static QueryError* get_StubQueryError();
    static void set_StubQueryError(QueryError* value);
    static PurchaseError* get_StubPurchaseError();
    static void set_StubPurchaseError(PurchaseError* value);

    // The product the editor makes up for an identifier (10,500 yen).
    static Product* MadeUpProduct(System::String* id);

    void Dispose() override { Disposed = true; }
    void Resume() override {}
    SupportPair* IsBillingSupported() override;

  protected:
    void QueryProductsCore(managed::List<System::String*>* productIds) override;
    void PurchaseCore(PrePurchaseProduct* product) override;
    void FinishPurchaseCore(PurchasedProduct* product) override;
    void ReQueryProductsCore(System::String* productId, ProductCallback* callback) override;
    void HandleFailurePurchasedRequestProduct(PurchasedProduct*) override {}
};

class BillingAndroid : public AbstractBilling {
    MORVA_CLASS("Pinwale.Billing", BillingAndroid, AbstractBilling)
  public:
    BillingAndroid(PrePurchaseRequestDelegate* prePurchaseRequest, PurchasedRequestDelegate* purchasedRequest,
                   SuccessPurchaseDelegate* successPurchase, FailurePurchaseDelegate* failurePurchase);

    void Dispose() override { Disposed = true; }
    // The same query as the iOS back end's: held purchases would be delivered through it.
    void Resume() override;
    SupportPair* IsBillingSupported() override;

  protected:
    // No store in this build: a query or purchase started here stays current.
    void QueryProductsCore(managed::List<System::String*>*) override {}
    void PurchaseCore(PrePurchaseProduct*) override {}
    void FinishPurchaseCore(PurchasedProduct*) override {}
    void ReQueryProductsCore(System::String*, ProductCallback*) override {}
    void HandleFailurePurchasedRequestProduct(PurchasedProduct*) override {}

  private:
    bool autoVerifySignatures = false;
    managed::List<Product*>* resumedProducts = nullptr;
    bool isBillingSupported = false;
    System::String* billingNotSupportedMessage = nullptr;
};

class GoogleIabPurchase : public System::Object {
    MORVA_CLASS("Pinwale.Billing", GoogleIabPurchase, System::Object)
  public:
    explicit GoogleIabPurchase(JsonDictionary* dictionary);
    System::String* ToString() override;

    System::String* ItemType = nullptr;
    System::String* OrderId = nullptr;
    System::String* PackageName = nullptr;
    System::String* ProductId = nullptr;
    int64_t PurchaseTime = 0;
    int32_t PurchaseState = 0;
    System::String* DeveloperPayload = nullptr;
    System::String* PurchaseToken = nullptr;
    System::String* OriginalJson = nullptr;
    System::String* Signature = nullptr;
};

class GoogleIabSkuDetail : public System::Object {
    MORVA_CLASS("Pinwale.Billing", GoogleIabSkuDetail, System::Object)
  public:
    explicit GoogleIabSkuDetail(JsonDictionary* dictionary);
    System::String* ToString() override;

    System::String* ProductId = nullptr;
    System::String* Type = nullptr;
    System::String* Price = nullptr;  // the micros as an exact decimal with six places
    System::String* FormattedPrice = nullptr;
    int64_t PriceAmountMicros = 0;
    System::String* PriceCurrencyCode = nullptr;
    System::String* Title = nullptr;
    System::String* Description = nullptr;
};

// A result code of the Android store or its helper, sorted by a flag.
class GoogleIabResult : public System::Object {
    MORVA_CLASS("Pinwale.Billing", GoogleIabResult, System::Object)
  public:
    GoogleIabResult(int32_t response, System::String* message);
    System::String* ToString() override;

    bool IsBillingResponseResultOk = false;
    bool IsBillingResponseResultUserCanceled = false;
    bool IsBillingResponseResultServiceUnavailable = false;
    bool IsBillingResponseResultBillingUnavailable = false;
    bool IsBillingResponseResultItemUnavailable = false;
    bool IsBillingResponseResultDeveloperError = false;
    bool IsBillingResponseResultError = false;
    bool IsBillingResponseResultItemAlreadyOwned = false;
    bool IsBillingResponseResultItemNotOwned = false;
    bool IsIabHelperErrorBase = false;
    bool IsIabHelperRemoteException = false;
    bool IsIabHelperBadResponse = false;
    bool IsIabHelperVerificationFailed = false;
    bool IsIabHelperSendIntentFailed = false;
    bool IsIabHelperUserCancelled = false;
    bool IsIabHelperUnknownPurcheseResponse = false;
    bool IsIabHelperMissingToken = false;
    bool IsIabHelperUnknownError = false;
    bool IsIabHelperSubScriptionsNotAvailable = false;
    bool IsIabHelperInvalidConsumption = false;
    bool IsBillingServiceError = false;
    bool IsBillingServiceErrorUnknown = false;
    bool IsUnknown = false;
    int32_t Response = 0;
    System::String* Message = nullptr;
};

}  // namespace Pinwale::Billing
