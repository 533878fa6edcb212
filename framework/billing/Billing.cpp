/*
 * Carries a query or purchase from the game's request, through the game's own steps and the store
 * back end, to one of the game's callbacks. BillingService queues requests and lets the queues
 * hand them to the back end from Update; AbstractBilling keeps the running query and purchase in
 * two context fields, and a null field is what makes it free for the next one. Store answers come
 * back through the Handle methods, which clear the matching field before calling the game.
 * Purchase answers are matched by product id, because a store can deliver an older transaction
 * while another purchase is running. Initialize must run before queries and purchases are
 * accepted.
 */
#include "framework/billing/Billing.h"

#include "framework/billing/BillingEditor.h"
#include "framework/billing/StoreKit.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"

namespace Pinwale::Billing {
namespace {
using managed::corlib::FormatString;
using System::String;

// May still point at a service whose engine object has been destroyed, so get_Instance tests it
// with IsAlive as well as for null.
managed::StaticRoot<BillingService> s_billingServiceInstance{managed::StaticImage::Game};
// Reads item 1 of the store's support pair.
managed::StaticRoot<Pinwale::Func<bool, String*, bool>> s_firstOfTwo{managed::StaticImage::Game};

// Made on first use and kept, so repeated support checks share one delegate.
Pinwale::Func<bool, String*, bool>* SupportFlagOf() {
    if (s_firstOfTwo.Get() == nullptr)
        s_firstOfTwo =
            managed::NewDelegate<Pinwale::Func<bool, String*, bool>>([](bool first, String*) { return first; });
    return s_firstOfTwo.Get();
}

// Compares the text, not the pointers, since the id reported by the store and the one in the
// context can be separate string objects.
bool SameProductId(String* a, String* b) { return String::Equals(a, b); }
}  // namespace

// --- AbstractBilling -----------------------------------------------------------------------------

AbstractBilling::AbstractBilling(Pinwale::ILogger* logger, PrePurchaseRequestDelegate* prePurchaseRequest,
                                 PurchasedRequestDelegate* purchasedRequest, SuccessPurchaseDelegate* successPurchase,
                                 FailurePurchaseDelegate* failurePurchase)
    : defaultPrePurchaseRequest(prePurchaseRequest),
      defaultPurchasedRequest(purchasedRequest),
      defaultSuccessPurchase(successPurchase),
      defaultFailurePurchase(failurePurchase),
      Logger(logger) {}

// The guard keeps an object that was disposed explicitly from being disposed again on collection.
// This class only reads the flag, so a concrete Dispose has to set it.
void AbstractBilling::Finalize() {
    if (!Disposed) Dispose();
}

void AbstractBilling::Execute(QueryContext* context) {
    if (context == nullptr) return;
    Logger->Debug(FormatString(u"Execute Query: {0}", context->get_Id()));
    // Recorded before the step runs, because the step may answer before Invoke returns. If it were
    // set afterwards, the handler would find no context to report to, and the finished query would
    // then be stored as current and block later ones.
    CurrentQueryContext = context;
    QueryRequestDelegate* step = context->get_QueryRequest();
    if (step == nullptr) {
        // Goes through the normal failure path, which also clears the context just recorded; a
        // bare return would leave CanExecute false for later queries.
        HandleFailureQuery(QueryError::InvalidOperation(MORVA_LITERAL("QueryRequestDelegate was not set.")));
        return;
    }
    Logger->Debug(FormatString(u"Start QueryRequest: {0}", context->get_Id()));
    AbstractBilling* self = this;
    // The step answers through one of the two delegates: the product ids go on to the store query,
    // a message ends the query as failed. The query stays current until one of the handlers runs.
    step->Invoke(managed::NewDelegate<ProductIdsCallback>(
                     [self](managed::List<String*>* productIds) { self->QueryProductsCore(productIds); }),
                 managed::NewDelegate<MessageCallback>(
                     [self](String* message) { self->HandleFailureQuery(QueryError::FailedOnQueryRequest(message)); }));
}

// Runs a purchase up to the store call: check the arguments, check store support, then let the
// game's pre-purchase step decide whether PurchaseCore is reached. Both argument checks come
// before the context is recorded, so a rejected call leaves the current purchase untouched.
void AbstractBilling::Execute(PurchaseContext* context) {
    if (context == nullptr) managed::ThrowNew<System::ArgumentNullException>("Expected context was not null");
    Product* product = context->get_Product();
    if (product == nullptr) managed::ThrowNew<System::ArgumentException>("Expected product was not null");
    String* productId = product->get_Id();
    Logger->Debug(FormatString(u"Execute Purchase: {0}, {1}", context->get_Id(), productId));
    // Recorded before the support check, so that an unsupported store is reported to this
    // purchase's own failure callback and the field is cleared again.
    CurrentPurchaseContext = context;

    SupportPair* support = IsBillingSupported();
    if (!support->get_Item1()) {
        HandleFailurePurchase(PurchaseError::BillingNotSupported(productId, support->get_Item2()));
        return;
    }
    auto* prePurchase = managed::New<PrePurchaseProduct>();
    prePurchase->set_Id(productId);

    // The context's own step wins over the default. With neither, the purchase fails instead of
    // going to the store without the game's approval.
    PrePurchaseRequestDelegate* step = context->get_PrePurchaseRequest();
    if (step != nullptr) {
        Logger->Debug(FormatString(u"Start Custom PrePurchase: {0}, {1}", context->get_Id(), productId));
    } else if (defaultPrePurchaseRequest != nullptr) {
        Logger->Debug(FormatString(u"Start Default PrePurchase: {0}, {1}", context->get_Id(), productId));
        step = defaultPrePurchaseRequest;
    } else {
        HandleFailurePurchase(
            PurchaseError::InvalidOperation(productId, MORVA_LITERAL("PrePurchaseRequestDelegate was not set.")));
        return;
    }
    AbstractBilling* self = this;
    // PurchaseCore receives the product the step passes back, which need not be the object built
    // here.
    step->Invoke(prePurchase,
                 managed::NewDelegate<PrePurchaseCallback>([self](PrePurchaseProduct* p) { self->PurchaseCore(p); }),
                 managed::NewDelegate<MessageCallback>([self, productId](String* message) {
                     // Reported against this purchase's product: an answer arriving after another
                     // purchase began does not end that one.
                     self->HandleFailureOf(productId, PurchaseError::FailedOnPrePurchase(productId, message));
                 }));
}

void AbstractBilling::HandleSuccessQuery(managed::List<Product*>* products) {
    Logger->Debug(MORVA_LITERAL("Handle Success Query"));
    QueryContext* context = CurrentQueryContext;
    // Cleared before the callback, so the back end already counts as free while the game's code
    // runs, and a callback that throws cannot leave the query current.
    CurrentQueryContext = nullptr;
    if (context != nullptr && context->get_SuccessQuery() != nullptr) {
        context->get_SuccessQuery()->Invoke(products);
    } else {
        // Also reached when no query is current; the products are then dropped and only this
        // warning remains.
        Logger->Warn(MORVA_LITERAL("SuccessQueryDelegate was not set."));
    }
}

void AbstractBilling::HandleFailureQuery(QueryError* error) {
    Logger->Debug(MORVA_LITERAL("Handle Failure Query"));
    QueryContext* context = CurrentQueryContext;
    CurrentQueryContext = nullptr;
    if (context != nullptr && context->get_FailureQuery() != nullptr) {
        context->get_FailureQuery()->Invoke(error);
    } else {
        // With no failure callback the log is the only place the error appears, so its full text
        // is written. Queries have no default callback to fall back on, unlike purchases.
        Logger->Warn(FormatString(u"FailureQueryDelegate was not set. Error:\n{0}", error->ToString()));
    }
}

// Asks the game to deliver a paid product and finishes the transaction only once the game
// confirms. The current context's step is used only if its product matches and it has one. With
// "gems" being bought and "coins" arriving, the default step handles "coins"; it also handles
// "gems" if that context has no step of its own.
void AbstractBilling::HandlePurchasedRequest(PurchasedProduct* purchased) {
    String* purchasedId = purchased->get_Id();
    Logger->Debug(FormatString(u"Handle PurchasedRequest Query: {0}", purchasedId));
    PurchaseContext* context = CurrentPurchaseContext;
    PurchasedRequestDelegate* step = nullptr;
    String* failureId = purchasedId;
    if (context != nullptr && SameProductId(context->get_Product()->get_Id(), purchasedId) &&
        context->get_PurchasedRequest() != nullptr) {
        step = context->get_PurchasedRequest();
        failureId = context->get_Product()->get_Id();
    } else {
        step = defaultPurchasedRequest;
    }
    if (step == nullptr) {
        // Never finished without a delivery: the payment would be taken and nothing credited. The
        // purchase is kept for a later delivery and its transaction stays open.
        HandleFailurePurchasedRequestProduct(purchased);
        HandleFailureOf(purchasedId, PurchaseError::InvalidOperation(
                                         purchasedId, MORVA_LITERAL("PurchasedRequestDelegate was not set.")));
        return;
    }
    AbstractBilling* self = this;
    // Confirmation leads to FinishPurchaseCore only. The current purchase is not ended here; that
    // happens in HandleSuccessPurchase or a failure handler.
    step->Invoke(purchased,
                 managed::NewDelegate<PurchasedCallback>([self](PurchasedProduct* p) { self->FinishPurchaseCore(p); }),
                 managed::NewDelegate<MessageCallback>([self, purchased, failureId](String* message) {
                     // The undelivered purchase is handed to the back end before the game hears of
                     // the failure, so that work is done by the time a game callback runs.
                     self->HandleFailurePurchasedRequestProduct(purchased);
                     self->HandleFailureOf(failureId, PurchaseError::FailedOnPurchasedRequest(failureId, message));
                 }));
}

// Turns a bare id into the Product that the success callbacks take. The current purchase already
// holds one when the ids match; otherwise the product has to be looked up in the store again.
void AbstractBilling::HandleSuccessPurchase(String* productId) {
    PurchaseContext* context = CurrentPurchaseContext;
    if (context != nullptr && SameProductId(context->get_Product()->get_Id(), productId)) {
        HandleSuccessPurchase(context->get_Product());
        return;
    }
    Logger->Debug(FormatString(u"Start ReQuery: {0}", productId));
    AbstractBilling* self = this;
    // The answer may come later, when another purchase is current. The Product overload therefore
    // reads the context and compares ids afresh instead of relying on the check above.
    ReQueryProductsCore(productId,
                        managed::NewDelegate<ProductCallback>([self](Product* p) { self->HandleSuccessPurchase(p); }));
}

void AbstractBilling::HandleSuccessPurchase(Product* product) {
    Logger->Debug(FormatString(u"Handle Success Purchase: {0}", product->get_Id()));
    PurchaseContext* context = CurrentPurchaseContext;
    // Another product's success (an older transaction delivered late) leaves the current purchase
    // running; it goes to the default callbacks.
    const bool ends = context == nullptr || SameProductId(context->get_Product()->get_Id(), product->get_Id());
    // The local context keeps the ended purchase for the callbacks below while the field already
    // reads as free. With "gems" current and "coins" succeeding, ends is false, the field stays
    // set, and "coins" goes to the default callback.
    if (ends) CurrentPurchaseContext = nullptr;
    if (ends && context != nullptr && context->get_SuccessPurchase() != nullptr) {
        context->get_SuccessPurchase()->Invoke(product);
        return;
    }
    // Serves three cases: no current purchase, a success for another product, and an ended
    // purchase that brought no success callback of its own.
    if (defaultSuccessPurchase != nullptr) {
        defaultSuccessPurchase->Invoke(product);
        return;
    }
    // Reported to the purchase that ended, as every other failure of it is.
    PurchaseError* error =
        PurchaseError::InvalidOperation(product->get_Id(), MORVA_LITERAL("SuccessPurchaseDelegate was not set."));
    // Reached only when there is no success callback to use. An unrelated product skips the first
    // branch, so the running purchase is not told of a failure that is not its own.
    if (ends && context != nullptr && context->get_FailurePurchase() != nullptr) {
        context->get_FailurePurchase()->Invoke(error);
    } else if (defaultFailurePurchase != nullptr) {
        defaultFailurePurchase->Invoke(error);
    }
}

// Ends whatever purchase is current without comparing products, so call it directly only when the
// error belongs to that purchase. For an answer that may be late, use HandleFailureOf. The
// context's callback replaces the default one; the two are not both called.
void AbstractBilling::HandleFailurePurchase(PurchaseError* error) {
    PurchaseContext* context = CurrentPurchaseContext;
    // Cleared first, so the callback already sees the back end as free for another purchase.
    CurrentPurchaseContext = nullptr;
    if (context != nullptr && context->get_FailurePurchase() != nullptr) {
        context->get_FailurePurchase()->Invoke(error);
    } else if (defaultFailurePurchase != nullptr) {
        defaultFailurePurchase->Invoke(error);
    }
}

// False when nothing is current, which is why HandleFailureOf tests for null separately.
bool AbstractBilling::IsCurrentPurchase(String* productId) const {
    return CurrentPurchaseContext != nullptr &&
           SameProductId(CurrentPurchaseContext->get_Product()->get_Id(), productId);
}

// With "gems" current, a failure of "coins" reaches only the default callback and "gems" goes on;
// a failure of "gems" ends it. With nothing current, HandleFailurePurchase finds no context and
// also uses the default callback.
void AbstractBilling::HandleFailureOf(String* productId, PurchaseError* error) {
    if (CurrentPurchaseContext == nullptr || IsCurrentPurchase(productId)) {
        HandleFailurePurchase(error);
    } else if (defaultFailurePurchase != nullptr) {
        defaultFailurePurchase->Invoke(error);
    }
}

// --- BillingService ------------------------------------------------------------------------------

BillingService* BillingService::get_Instance() {
    // A destroyed service is replaced by a new one, which starts uninitialised, so the game has to
    // call Initialize on it again.
    BillingService* current = s_billingServiceInstance.Get();
    if (current != nullptr && managed::IsAlive(current)) return current;
    auto* gameObject = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("BillingService"));
    BillingService* service = gameObject->AddComponent<BillingService>();
    s_billingServiceInstance = service;
    return service;
}

// Puts the service in its uninitialised state. The logger is set here and not in Initialize
// because the guards in Resume, Query and Purchase write to it before Initialize has run.
void BillingService::Awake() {
    MainThreadDispatcher::Initialize();
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
    logger = Pinwale::Logger::Get<BillingService>();
    IsInitialized = false;
    billing = nullptr;
    queryQueue = nullptr;
    purchaseQueue = nullptr;
}

void BillingService::Initialize(PrePurchaseRequestDelegate* prePurchaseRequest,
                                PurchasedRequestDelegate* purchasedRequest, SuccessPurchaseDelegate* successPurchase,
                                FailurePurchaseDelegate* failurePurchase, String*) {
    // Only a working back end makes a repeated call a no-op. If the store was reported as
    // unsupported, calling again builds a new back end with the delegates given this time, so the
    // game can retry.
    if (IsInitialized && IsBillingSupported()) {
        logger->Debug(MORVA_LITERAL("Already initialized"));
        return;
    }
    logger->Debug(MORVA_LITERAL("Initialize BillingService"));
    // Kept until the replacement is ready: the iOS branch takes the held purchases from it, and
    // only after that is it disposed.
    AbstractBilling* previous = billing;
    switch (MorvaEngine::Application::get_platform()) {
        case MorvaEngine::RuntimePlatform::IPhonePlayer: {
            auto* ios =
                managed::New<BillingIos>(prePurchaseRequest, purchasedRequest, successPurchase, failurePurchase);
            // The back end replaced hands over the purchases it still owes.
            if (auto* previousIos = managed::As<BillingIos*>(previous)) ios->AdoptHeldPurchases(previousIos);
            billing = ios;
            break;
        }
        case MorvaEngine::RuntimePlatform::Android:
            billing =
                managed::New<BillingAndroid>(prePurchaseRequest, purchasedRequest, successPurchase, failurePurchase);
            break;
        // Every platform other than the two above, the editor included, gets this back end.
        default:
            billing =
                managed::New<BillingEditor>(prePurchaseRequest, purchasedRequest, successPurchase, failurePurchase);
            break;
    }
    // Disposed, not just dropped: it would go on hearing the store's events and deliver each
    // purchase a second time.
    if (previous != nullptr) previous->Dispose();
    // A queue is given its back end when it is made, so both are rebuilt with it; an old queue
    // would go on handing contexts to the disposed one.
    queryQueue = managed::New<ContextQueue<QueryContext>>(billing);
    purchaseQueue = managed::New<ContextQueue<PurchaseContext>>(billing);
    // Set last, because the other methods take it as proof that billing and both queues are
    // non-null.
    IsInitialized = true;
}

bool BillingService::IsBillingSupported() {
    // Must come first, as billing is null until Initialize has run. Initialize itself relies on
    // this being callable at any time.
    if (!IsInitialized) return false;
    // Keeps only the flag of the pair; the store's message is used by AbstractBilling when a
    // purchase is refused.
    return Extensions::TupleExtensions::Unpack(billing->IsBillingSupported(), SupportFlagOf());
}

void BillingService::Resume() {
    if (!IsInitialized) {
        logger->Error(MORVA_LITERAL("BillingService has not been initialized yet."));
        return;
    }
    billing->Resume();
}

// Only queues the context; it is handed over from a later ProcessQueue call in Update. A query
// made before Initialize is logged and dropped, not kept for later, and its callbacks are not
// called.
void BillingService::Query(QueryContext* context) {
    if (!IsInitialized) {
        logger->Error(MORVA_LITERAL("BillingService has not been initialized yet."));
        return;
    }
    queryQueue->Enqueue(context);
}

// Follows the same rule as Query: before Initialize the context is dropped with a log line and no
// failure callback.
void BillingService::Purchase(PurchaseContext* context) {
    if (!IsInitialized) {
        logger->Error(MORVA_LITERAL("BillingService has not been initialized yet."));
        return;
    }
    purchaseQueue->Enqueue(context);
}

void BillingService::Update() {
    // The queues do not exist before Initialize, while the engine may already be calling Update.
    if (!IsInitialized) return;
    queryQueue->ProcessQueue();
    purchaseQueue->ProcessQueue();
}

void BillingService::OnDestroy() {
    // The flag is checked because a service destroyed before Initialize has no back end to
    // dispose.
    if (IsInitialized) billing->Dispose();
    // Cleared only if it still names this object, so destroying an old service does not make the
    // game lose a newer one.
    if (s_billingServiceInstance.Get() == this) s_billingServiceInstance = nullptr;
}

// --- Bindings ------------------------------------------------------------------------------------

MORVA_BIND(IBilling) { MORVA_METHOD(Resume, managed::kVirtualMethod | managed::MethodAttr::Abstract); }

MORVA_BIND(AbstractBilling) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    b.Interface<System::IDisposable>();
    MORVA_FIELD(defaultPrePurchaseRequest, FieldAttr::Private);
    MORVA_FIELD(defaultPurchasedRequest, FieldAttr::Private);
    MORVA_FIELD(defaultSuccessPurchase, FieldAttr::Private);
    MORVA_FIELD(defaultFailurePurchase, FieldAttr::Private);
    MORVA_FIELD(Logger, FieldAttr::Family);
    MORVA_FIELD(CurrentQueryContext, FieldAttr::Family);
    MORVA_FIELD(CurrentPurchaseContext, FieldAttr::Family);
    MORVA_FIELD(Disposed, FieldAttr::Family);
    // Overloaded names are registered with their full signature, since the name alone does not say
    // which function is meant. A change to a parameter type in the header has to be repeated here.
    MORVA_OVERLOAD(CanExecute, (bool(QueryContext*)), kVirtualMethod);
    MORVA_OVERLOAD(CanExecute, (bool(PurchaseContext*)), kVirtualMethod);
    MORVA_OVERLOAD(Execute, (void(QueryContext*)), kVirtualMethod);
    MORVA_OVERLOAD(Execute, (void(PurchaseContext*)), kVirtualMethod);
    MORVA_METHOD(Dispose, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(Resume, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(IsBillingSupported, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(QueryProductsCore, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(PurchaseCore, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(FinishPurchaseCore, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(ReQueryProductsCore, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(HandleFailurePurchasedRequestProduct, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(HandleSuccessQuery);
    MORVA_METHOD(HandleFailureQuery);
    MORVA_METHOD(HandlePurchasedRequest);
    MORVA_OVERLOAD(HandleSuccessPurchase, (void(String*)));
    MORVA_OVERLOAD(HandleSuccessPurchase, (void(Product*)));
    MORVA_METHOD(HandleFailurePurchase);
}

MORVA_BIND(BillingService) {
    using namespace managed;
    MORVA_FIELD(logger, FieldAttr::Private);
    MORVA_FIELD(billing, FieldAttr::Private);
    MORVA_FIELD(queryQueue, FieldAttr::Private);
    MORVA_FIELD(purchaseQueue, FieldAttr::Private);
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(IsInitialized);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(IsBillingSupported);
    MORVA_METHOD(Resume);
    MORVA_METHOD(Query);
    MORVA_METHOD(Purchase);
    // The engine messages are public in the C++ class but registered as private, so managed
    // metadata does not offer them as part of the service's public interface.
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
}

}  // namespace Pinwale::Billing
