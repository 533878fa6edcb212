/*
 * Stands in for both ends of a billing flow, so that a suite can compare the exact order of steps
 * as text. The back end notes each store step and leaves most answers to the test, while the
 * delegates made by GameSteps note each call in the journal and then go on, fail or wait as the
 * answer fields say at that moment. The delegates keep a pointer to their GameSteps, which
 * therefore has to outlive them. A waiting delivery is parked in three handles until Confirm or
 * Refuse answers it.
 */
#include "framework/billing/tests/BillingTestSupport.h"

#include <mutex>

#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace billingtest {

// Null passes through as null here, and Utf8 turns it into "<null>", so a missing text shows up in
// a recorded line.
System::String* Text(const char* utf8) { return utf8 != nullptr ? System::String::New(utf8) : nullptr; }
std::string Utf8(System::String* s) { return s != nullptr ? s->ToUTF8() : "<null>"; }

RecordingBilling::RecordingBilling(B::PrePurchaseRequestDelegate* prePurchase, B::PurchasedRequestDelegate* delivery,
                                   B::SuccessPurchaseDelegate* success, B::FailurePurchaseDelegate* failure)
    : AbstractBilling(Pinwale::Logger::Get("PinwaleBillingTests.RecordingBilling"), prePurchase, delivery, success,
                      failure) {}

B::SupportPair* RecordingBilling::IsBillingSupported() {
    return managed::New<B::SupportPair>(supported, supported ? System::String::Empty() : Text("store closed"));
}

void RecordingBilling::QueryProductsCore(managed::List<System::String*>* productIds) {
    std::string line = "query";
    if (productIds == nullptr) {
        line += " <null>";
    } else {
        // The first id follows a space and later ones a comma: a and b give "query a,b", an empty
        // list plain "query".
        for (int32_t i = 0; i < productIds->get_Count(); ++i) line += (i ? "," : " ") + Utf8((*productIds)[i]);
    }
    steps.push_back(line);
}
void RecordingBilling::PurchaseCore(B::PrePurchaseProduct* product) {
    // The payload appears only when one is set, so after a Go answer from GameSteps::PrePurchase
    // the line reads "purchase a payload ticket".
    steps.push_back("purchase " + Utf8(product->get_Id()) +
                    (product->get_Payload() != nullptr ? " payload " + Utf8(product->get_Payload()) : ""));
}
void RecordingBilling::FinishPurchaseCore(B::PurchasedProduct* product) {
    steps.push_back("finish " + Utf8(product->get_Id()));
    // Finishing is the one step that answers itself: success is reported at once, with no call
    // from the test.
    HandleSuccessPurchase(product->get_Id());
}
void RecordingBilling::ReQueryProductsCore(System::String* productId, B::ProductCallback* callback) {
    steps.push_back("requery " + Utf8(productId));
    // The handle holds the callback past this call so the test can answer later; a second look-up
    // replaces the first.
    requery.Reset(callback);
}
void RecordingBilling::HandleFailurePurchasedRequestProduct(B::PurchasedProduct* product) {
    steps.push_back("hold " + Utf8(product->get_Id()));
}

MORVA_BIND(RecordingBilling) {}

void RegisterBillingTestClasses() {
    // Registration happens once per process, however many callers ask for it.
    static std::once_flag once;
    std::call_once(once, [] { managed::ClassList<RecordingBilling>::Register(managed::GetGameImage()); });
}

// --- GameSteps -----------------------------------------------------------------------------------

B::PrePurchaseRequestDelegate* GameSteps::PrePurchase(const char* who) {
    // The delegate runs after this method has returned, so it captures its own copy of the name
    // rather than the caller's pointer.
    std::string name = who;
    return managed::NewDelegate<B::PrePurchaseRequestDelegate>(
        [this, name](B::PrePurchaseProduct* product, B::PrePurchaseCallback* go, B::MessageCallback* fail) {
            journal.push_back(name + " prepurchase " + Utf8(product->get_Id()));
            // On Hold neither callback is invoked and neither is stored, so Confirm and Refuse
            // cannot answer a waiting pre-purchase step.
            if (prePurchase == Answer::Go) {
                product->set_Payload(Text("ticket"));
                go->Invoke(product);
            } else if (prePurchase == Answer::Fail) {
                fail->Invoke(Text("no ticket"));
            }
        });
}

B::PurchasedRequestDelegate* GameSteps::Delivery(const char* who) {
    std::string name = who;
    return managed::NewDelegate<B::PurchasedRequestDelegate>(
        [this, name](B::PurchasedProduct* product, B::PurchasedCallback* finish, B::MessageCallback* fail) {
            journal.push_back(name + " deliver " + Utf8(product->get_Id()));
            // Noted before the answer is chosen, so failed and waiting deliveries count as well.
            deliveredReceipts.push_back(Utf8(product->get_Receipt()));
            switch (delivery) {
                case Answer::Go:
                    finish->Invoke(product);
                    break;
                case Answer::Fail:
                    fail->Invoke(Text("server down"));
                    break;
                case Answer::Hold:
                    // There is room for one waiting delivery: a second Hold overwrites the first,
                    // and Confirm or Refuse then answers the later one.
                    heldProduct.Reset(product);
                    heldFinish.Reset(finish);
                    heldFailure.Reset(fail);
                    break;
            }
        });
}

B::SuccessPurchaseDelegate* GameSteps::Success(const char* who) {
    std::string name = who;
    return managed::NewDelegate<B::SuccessPurchaseDelegate>(
        [this, name](B::Product* product) { journal.push_back(name + " success " + Utf8(product->get_Id())); });
}

B::FailurePurchaseDelegate* GameSteps::Failure(const char* who) {
    std::string name = who;
    return managed::NewDelegate<B::FailurePurchaseDelegate>(
        [this, name](B::PurchaseError* error) { journal.push_back(name + " failure " + Utf8(error->ToString())); });
}

B::SuccessQueryDelegate* GameSteps::Products(const char* who) {
    std::string name = who;
    return managed::NewDelegate<B::SuccessQueryDelegate>([this, name](managed::List<B::Product*>* products) {
        std::string line = name + " products";
        for (int32_t i = 0; i < products->get_Count(); ++i) {
            B::Product* p = (*products)[i];
            line +=
                (i ? "," : " ") + Utf8(p->get_Id()) + "=" + Utf8(p->get_Price()) + "/" + Utf8(p->get_CurrencyCode());
        }
        journal.push_back(line);
    });
}

B::FailureQueryDelegate* GameSteps::QueryFailure(const char* who) {
    std::string name = who;
    return managed::NewDelegate<B::FailureQueryDelegate>(
        [this, name](B::QueryError* error) { journal.push_back(name + " query failure " + Utf8(error->ToString())); });
}

B::QueryRequestDelegate* GameSteps::Ask(std::vector<std::string> ids) {
    return managed::NewDelegate<B::QueryRequestDelegate>([ids](B::ProductIdsCallback* query, B::MessageCallback*) {
        // Each request builds a new list from the captured ids; the failure callback is ignored,
        // so this step cannot fail.
        auto* list = managed::New<managed::List<System::String*>>();
        for (const std::string& id : ids) list->Add(Text(id.c_str()));
        query->Invoke(list);
    });
}

// Call only while a delivery waits. The handles are emptied before the callback runs, because
// finishing may lead straight to another delivery that fills them again; clearing afterwards would
// lose it.
void GameSteps::Confirm() {
    B::PurchasedCallback* finish = heldFinish.Get();
    B::PurchasedProduct* product = heldProduct.Get();
    heldFinish.Reset();
    heldFailure.Reset();
    heldProduct.Reset();
    finish->Invoke(product);
}

// The counterpart of Confirm, with the same precondition and the same order of clearing before
// invoking.
void GameSteps::Refuse(const char* message) {
    B::MessageCallback* fail = heldFailure.Get();
    heldFinish.Reset();
    heldFailure.Reset();
    heldProduct.Reset();
    fail->Invoke(Text(message));
}

std::vector<std::string> GameSteps::Take() {
    std::vector<std::string> out;
    // The swap empties the journal, so each check sees just the lines since the previous Take;
    // deliveredReceipts keeps growing until a test clears it.
    out.swap(journal);
    return out;
}

}  // namespace billingtest
