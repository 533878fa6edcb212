#pragma once
// What the billing suites share: a back end that records its store steps and lets the test answer
// them, and the game's steps and callbacks as delegates writing into a journal.

#include <string>
#include <vector>

#include "framework/billing/Billing.h"
#include "platform/managed/GCHandle.h"

namespace billingtest {

namespace B = Pinwale::Billing;

// The suites' own managed classes; the services world registers them at start-up.
void RegisterBillingTestClasses();

System::String* Text(const char* utf8);
std::string Utf8(System::String* s);

// A back end whose store steps only record ("query a,b", "purchase a", "finish a", "requery a",
// "hold a"); the test answers through the result entry points, made public here.
class RecordingBilling : public B::AbstractBilling {
    MORVA_CLASS("PinwaleBillingTests", RecordingBilling, B::AbstractBilling)
  public:
    RecordingBilling(B::PrePurchaseRequestDelegate* prePurchase, B::PurchasedRequestDelegate* delivery,
                     B::SuccessPurchaseDelegate* success, B::FailurePurchaseDelegate* failure);
    void Dispose() override { Disposed = true; }
    void Resume() override { steps.push_back("resume"); }
    B::SupportPair* IsBillingSupported() override;

    using AbstractBilling::HandleFailurePurchase;
    using AbstractBilling::HandleFailureQuery;
    using AbstractBilling::HandlePurchasedRequest;
    using AbstractBilling::HandleSuccessPurchase;
    using AbstractBilling::HandleSuccessQuery;

    bool supported = true;
    std::vector<std::string> steps;
    managed::Handle<B::ProductCallback> requery;  // the last look-up's callback

  protected:
    void QueryProductsCore(managed::List<System::String*>* productIds) override;
    void PurchaseCore(B::PrePurchaseProduct* product) override;
    void FinishPurchaseCore(B::PurchasedProduct* product) override;
    void ReQueryProductsCore(System::String* productId, B::ProductCallback* callback) override;
    void HandleFailurePurchasedRequestProduct(B::PurchasedProduct* product) override;
};

// The game's side: steps that go on, fail or wait, and callbacks, each writing a journal line.
class GameSteps {
  public:
    enum class Answer { Go, Fail, Hold };
    Answer prePurchase = Answer::Go;
    Answer delivery = Answer::Go;
    std::vector<std::string> journal;
    std::vector<std::string> deliveredReceipts;  // every receipt handed to a delivery step
    // A delivery that waits: its callbacks, answered by Confirm or Refuse.
    managed::Handle<B::PurchasedProduct> heldProduct;
    managed::Handle<B::PurchasedCallback> heldFinish;
    managed::Handle<B::MessageCallback> heldFailure;

    B::PrePurchaseRequestDelegate* PrePurchase(const char* who);
    B::PurchasedRequestDelegate* Delivery(const char* who);
    B::SuccessPurchaseDelegate* Success(const char* who);    // "<who> success <id>"
    B::FailurePurchaseDelegate* Failure(const char* who);    // "<who> failure <text>"
    B::SuccessQueryDelegate* Products(const char* who);      // "<who> products <id>=<price>/<currency>,..."
    B::FailureQueryDelegate* QueryFailure(const char* who);  // "<who> query failure <text>"
    static B::QueryRequestDelegate* Ask(std::vector<std::string> ids);
    void Confirm();
    void Refuse(const char* message);
    std::vector<std::string> Take();
};

}  // namespace billingtest
