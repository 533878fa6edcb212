#pragma once
// The purchase flows and the billing service. AbstractBilling runs one product query and one purchase
// at a time over a store back end (the abstract store steps), calling the game's steps and callbacks,
// each the context's own or else the default given at initialisation. BillingService is the persistent
// behaviour ("BillingService") that owns the back end of the running platform and starts, each frame,
// at most one queued query and one queued purchase when the back end is free for them. Main thread.

#include <cstddef>
#include <cstdint>

#include "framework/billing/BillingRecords.h"
#include "framework/core/contexts/Context.h"
#include "framework/core/lang/Tuple.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
class ILogger;
}

namespace Pinwale::Billing {

using SupportPair = Pinwale::Tuple<bool, System::String*>;

class IBilling : public System::Object {
    MORVA_INTERFACE("Pinwale.Billing", IBilling)
  public:
    virtual void Resume() = 0;
};

class AbstractBilling : public System::Object,
                        public IContextExecutor<QueryContext>,
                        public IContextExecutor<PurchaseContext> {
    MORVA_CLASS("Pinwale.Billing", AbstractBilling, System::Object)
  public:
    AbstractBilling(Pinwale::ILogger* logger, PrePurchaseRequestDelegate* prePurchaseRequest,
                    PurchasedRequestDelegate* purchasedRequest, SuccessPurchaseDelegate* successPurchase,
                    FailurePurchaseDelegate* failurePurchase);

    bool CanExecute(QueryContext*) override { return CurrentQueryContext == nullptr; }
    bool CanExecute(PurchaseContext*) override { return CurrentPurchaseContext == nullptr; }
    // A null query is ignored; a null purchase or one without a product raises.
    void Execute(QueryContext* context) override;
    void Execute(PurchaseContext* context) override;

    // The store steps.
    virtual void Dispose() = 0;
    virtual void Resume() = 0;
    virtual SupportPair* IsBillingSupported() = 0;

    QueryContext* get_CurrentQueryContext() const { return CurrentQueryContext; }
    PurchaseContext* get_CurrentPurchaseContext() const { return CurrentPurchaseContext; }
    bool get_Disposed() const { return Disposed; }
    Pinwale::ILogger* get_Logger() const { return Logger; }

    // An object no one disposed is disposed when collected. Only Dispose runs here, on the collector's
    // thread: a back end is collectable only once nothing (the store listener included) reaches it.
    void Finalize();

  protected:
    virtual void QueryProductsCore(managed::List<System::String*>* productIds) = 0;
    virtual void PurchaseCore(PrePurchaseProduct* product) = 0;
    virtual void FinishPurchaseCore(PurchasedProduct* product) = 0;
    virtual void ReQueryProductsCore(System::String* productId, ProductCallback* callback) = 0;
    virtual void HandleFailurePurchasedRequestProduct(PurchasedProduct* product) = 0;

    void HandleSuccessQuery(managed::List<Product*>* products);
    void HandleFailureQuery(QueryError* error);
    void HandlePurchasedRequest(PurchasedProduct* purchased);
    void HandleSuccessPurchase(System::String* productId);
    void HandleSuccessPurchase(Product* product);
    void HandleFailurePurchase(PurchaseError* error);
    // The outcome of a purchase of productId: it ends the current purchase when that is of the same
    // product (or none is current); another product's outcome goes to the default failure callback
    // and leaves the current purchase running.
    void HandleFailureOf(System::String* productId, PurchaseError* error);
    bool IsCurrentPurchase(System::String* productId) const;

    PrePurchaseRequestDelegate* defaultPrePurchaseRequest = nullptr;
    PurchasedRequestDelegate* defaultPurchasedRequest = nullptr;
    SuccessPurchaseDelegate* defaultSuccessPurchase = nullptr;
    FailurePurchaseDelegate* defaultFailurePurchase = nullptr;
    Pinwale::ILogger* Logger = nullptr;
    QueryContext* CurrentQueryContext = nullptr;
    PurchaseContext* CurrentPurchaseContext = nullptr;
    bool Disposed = false;
};

class BillingService : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pinwale.Billing", BillingService, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* GameObjectName = "BillingService";
    static constexpr const char* NotInitializedMessage = "BillingService has not been initialized yet.";

    // The live service, made (on a persistent game object of its own) when there is none.
    static BillingService* get_Instance();
    bool get_IsInitialized() const { return IsInitialized; }
    // The four defaults of the back end; the text is the game's and no back end reads it.
    void Initialize(PrePurchaseRequestDelegate* prePurchaseRequest, PurchasedRequestDelegate* purchasedRequest,
                    SuccessPurchaseDelegate* successPurchase, FailurePurchaseDelegate* failurePurchase,
                    System::String* text);
    bool IsBillingSupported();
    void Resume();
    void Query(QueryContext* context);
    void Purchase(PurchaseContext* context);
    AbstractBilling* get_Billing() const { return billing; }

    // Engine messages.
    void Awake();
    void Update();
    void OnDestroy();

  private:
    Pinwale::ILogger* logger = nullptr;
    AbstractBilling* billing = nullptr;
    ContextQueue<QueryContext>* queryQueue = nullptr;
    ContextQueue<PurchaseContext>* purchaseQueue = nullptr;
    bool IsInitialized = false;
};

}  // namespace Pinwale::Billing
