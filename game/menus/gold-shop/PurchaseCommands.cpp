/*
 * Carries a store purchase of gold from the payload request through server delivery to the success
 * popup or the failure handling. DefaultPurchaseCommands::Ctor gives the billing service four
 * delegates, which call the virtual steps on the instance. On Android and iOS the delivery looks
 * the product up in that store's master table, sends the purchase to the server and answers
 * through the service's finish or fail callback. Finish is invoked from the server's success
 * callback, so the credit comes before the transaction is closed. The popups are shared, so a step
 * closes the open one before it shows its own or goes back.
 */
#include "game/menus/gold-shop/PurchaseCommands.h"

#include <string>

#include "framework/billing/Billing.h"
#include "framework/billing/StoreKit.h"
#include "framework/core/caching/Caches.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/api/ShopApi.h"
#include "game/common/Ad.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SeEvent.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MAppleProduct.h"
#include "game/masterdata/records/MGoogleProduct.h"
#include "game/menus/gold-shop/GoldPopup.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Menus::GoldShop {

using Pinwale::Billing::PrePurchaseProduct;
using Pinwale::Billing::Product;
using Pinwale::Billing::PurchasedProduct;
using Pinwale::Billing::PurchaseError;
using System::String;

namespace {

// Null until set_PublicKeyAndroid is called; shared by the whole process rather than held per
// instance.
managed::StaticRoot<String> s_publicKeyAndroid{managed::StaticImage::Game};

// Null becomes an empty string, so a log line can be built from a missing id without a check at
// the call.
std::string CommandUtf8(String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }

// The purchase named by its ids only: receipts, signatures and tokens are payment credentials and never
// reach a log line.
String* Describe(const char* prefix, PurchasedProduct* purchased) {
    return String::New(std::string(prefix) + "{\"product_id\":\"" + CommandUtf8(purchased->get_Id()) +
                       "\",\"transaction_id\":\"" + CommandUtf8(purchased->get_TransactionId()) + "\"}");
}

// The first enabled or disabled row of the table whose store id is the purchase's; the id is compared
// here, never written into the query.
template <class Row>
Row* FindProductRow(String* productId) {
    // The loop runs over the whole table without an early exit; the found == nullptr test is what
    // keeps the first match when two rows share a store id. A null id matches nothing, and the
    // callers then treat the product as unknown.
    Row* found = nullptr;
    if (productId == nullptr) return nullptr;
    managed::ForEach<Row*>(Row::LoadAll(String::Empty())->GetEnumerator(), [&](Row* row) {
        if (found == nullptr && row != nullptr && String::Equals(row->get_ProductId(), productId)) found = row;
    });
    return found;
}

// A refused delivery closes the gold popup it was bought from. A delivery offered again later (the popup's
// resume, the title's billing step) may fail on any screen, and going back there would leave that screen.
void CloseAndGoBack() {
    ::Vantor::Common::CommonPopup::get_Instance()->Close();
    ::Vantor::Common::SceneManager* scenes = ::Vantor::Common::SceneManager::get_Instance();
    if (scenes->get_CurrentScene() == ::Vantor::Common::Scenes::GoldPopup) scenes->BackScene();
}

// A missing response or a missing body gives the empty string, so the fail callbacks get a String
// object and not null.
String* ResponseText(::Vantor::Common::HTTPResponseWrapper* response) {
    return response != nullptr && response->get_Text() != nullptr ? response->get_Text() : String::Empty();
}

}  // namespace

// --- PurchaseCommands ---

void PurchaseCommands::PrePurchaseRequest(PrePurchaseProduct* prePurchase, PrePurchaseCallback* start,
                                          MessageCallback* fail) {
    // With no product neither callback runs, so the caller gets no answer from this step.
    if (prePurchase == nullptr) return;
    if (Pinwale::Platform::IsAndroid()) {
        AndroidPrePurchaseRequest(prePurchase, start, fail);
        return;
    }
    if (start != nullptr) start->Invoke(prePurchase);
}

// Asks the server for a payload and lets the purchase go on from the success callback. Until the
// server answers, neither start nor fail has been invoked.
void PurchaseCommands::AndroidPrePurchaseRequest(PrePurchaseProduct* prePurchase, PrePurchaseCallback* start,
                                                 MessageCallback* fail) {
    // Copied to a local so that the callback captures the logger itself and not this.
    Pinwale::ILogger* log = Logger;
    auto* onSuccess = managed::NewDelegate<::Vantor::Common::Api::BillingApi::PrePurchaseCallback>(
        [log, prePurchase, start](Model::GooglePlayPrePurchaseResponse* response) {
            if (log != nullptr) log->Debug(MORVA_LITERAL("pre purchase success"));
            // The payload must be stored before start runs, because start receives this same
            // object and the purchase continues with what it holds then. A null response stores a
            // null payload, and start is still invoked.
            prePurchase->set_Payload(response != nullptr ? response->get_Payload() : nullptr);
            if (start != nullptr) start->Invoke(prePurchase);
            ::Vantor::Common::CommonPopup::get_Instance()->Close();
        });
    auto* onError = managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [fail](::Vantor::Common::HTTPResponseWrapper* response) {
            // The billing service hears of the failure first; closing the popup and leaving the
            // scene come after it.
            if (fail != nullptr) fail->Invoke(ResponseText(response));
            CloseAndGoBack();
        });
    managed::New<::Vantor::Common::Api::BillingApi>()->GooglePlayPrePurchase(prePurchase->get_Id(), onSuccess, onError);
}

void PurchaseCommands::PurchasedRequest(PurchasedProduct* purchased, PurchasedCallback* finish, MessageCallback* fail) {
    if (purchased == nullptr) return;
    // The two stores differ in the master table they are matched against and in what the server is
    // sent, hence one method for each.
    if (Pinwale::Platform::IsAndroid()) {
        AndroidPurchaseRequest(purchased, finish, fail);
    } else if (Pinwale::Platform::IsIos()) {
        IosPurchaseRequest(purchased, finish, fail);
    } else if (finish != nullptr) {
        // On a platform that is neither Android nor iOS there is no server request and no popup:
        // the purchase is finished at once.
        finish->Invoke(purchased);
    }
}

// Fills the localized text's named places with positional ones, so a text holding product, amount
// and unit becomes a format pattern with {0}, {1} and {2}. A translation can then order the three
// as its language needs, while ShowDelivered passes its arguments in one fixed order.
void PurchaseCommands::RebuildSuccessMessage() {
    auto* positions = managed::New<managed::Dictionary<String*, String*>>();
    positions->set_Item(MORVA_LITERAL("product"), MORVA_LITERAL("{0}"));
    positions->set_Item(MORVA_LITERAL("amount"), MORVA_LITERAL("{1}"));
    positions->set_Item(MORVA_LITERAL("unit"), MORVA_LITERAL("{2}"));
    successMessage = I18n::GetMessage(MORVA_LITERAL("ui_shop_purchase_success"), positions);
}

// Replaces whatever popup is open with the success popup and plays the purchase sound. It reads
// successMessage, so RebuildSuccessMessage has to run first; without a template the popup opens
// with an empty message.
void PurchaseCommands::ShowDelivered(int32_t quantity, String* unit) {
    ::Vantor::Common::CommonPopup::get_Instance()->Close();
    ::Vantor::Common::SoundManager::get_Instance()->PlaySe(::Vantor::Common::SeEvent::Buy, nullptr);
    // Groups the digits by thousands: 12000 reads as 12,000 with a comma as the separator, and 0
    // still prints as 0 because the pattern ends in a required digit.
    String* amount = managed::corlib::FormatString(u"{0:#,0}", quantity);
    String* pattern = successMessage != nullptr ? successMessage : String::Empty();
    // The argument order must match the numbers set in RebuildSuccessMessage: product name,
    // amount, unit. The product name is the general one for gold, not the name of the pack bought.
    String* message = managed::corlib::FormatString(pattern->View(), I18n::GetMessage("shop_productname_gold"), amount,
                                                    unit != nullptr ? unit : String::Empty());
    auto* close = managed::NewDelegate<System::Action>([] { ::Vantor::Common::CommonPopup::get_Instance()->Close(); });
    ::Vantor::Common::CommonPopup::get_Instance()->Open(
        I18n::GetMessage("ui_common_purchase_success_caption"), message,
        managed::New<::Vantor::Common::PopupButton>(I18n::GetMessage("ui_close"), close,
                                                    ::Vantor::Common::ButtonSoundType::Yes),
        false);
}

void PurchaseCommands::IosPurchaseRequest(PurchasedProduct* purchased, PurchasedCallback* finish,
                                          MessageCallback* fail) {
    if (Logger != nullptr) Logger->Debug(Describe("IOSPurchaseRequest: ", purchased));
    Model::Orvels::MAppleProduct* record = FindProductRow<Model::Orvels::MAppleProduct>(purchased->get_Id());
    // A purchase the master does not sell cannot be credited: it stays open for a later master.
    if (record == nullptr) {
        // Fail is invoked without finish, which leaves the transaction unfinished. No request is
        // sent, and the open popup and the scene stay as they are.
        if (fail != nullptr) fail->Invoke(MORVA_LITERAL("unknown product"));
        return;
    }
    // Built before the request so that it is ready when the server answers. The template holds
    // positions and no purchase data, so another delivery rebuilding it meanwhile does not mix up
    // the amounts.
    RebuildSuccessMessage();
    PurchaseCommands* self = this;
    auto* onSuccess = managed::NewDelegate<::Vantor::Common::Api::BillingApi::PlayerCallback>(
        [self, purchased, finish, record](Model::PlayerResponse*) {
            // The server has accepted the delivery by now, so the store transaction can be
            // finished; the popup follows. Invoking finish before this callback would close a
            // purchase that might still fail to be credited.
            if (finish != nullptr) finish->Invoke(purchased);
            // A row without a content quantity shows an amount of 0; otherwise the row's total is
            // shown, which may differ from the plain content quantity.
            self->ShowDelivered(record->get_ContentQuantity().get_HasValue() ? record->GetTotalQuantity() : 0,
                                Model::Orvels::MAppleProduct::GetUnit());
        });
    auto* onError = managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [fail](::Vantor::Common::HTTPResponseWrapper* response) {
            if (fail != nullptr) fail->Invoke(ResponseText(response));
            CloseAndGoBack();
        });
    // Apple's delivery is sent the receipt alone, while Google's takes the whole purchase object.
    managed::New<::Vantor::Common::Api::BillingApi>()->AppleFeatureDelivery(purchased->get_Receipt(), onSuccess,
                                                                            onError);
}

// The Google counterpart of IosPurchaseRequest, with the same order: find the row, build the
// template, send, then finish and show. A change to the order or to the failure handling in one
// belongs in the other too.
void PurchaseCommands::AndroidPurchaseRequest(PurchasedProduct* purchased, PurchasedCallback* finish,
                                              MessageCallback* fail) {
    if (Logger != nullptr) Logger->Debug(Describe("AndroidPurchaseRequest: ", purchased));
    Model::Orvels::MGoogleProduct* record = FindProductRow<Model::Orvels::MGoogleProduct>(purchased->get_Id());
    if (record == nullptr) {
        if (fail != nullptr) fail->Invoke(MORVA_LITERAL("unknown product"));
        return;
    }
    RebuildSuccessMessage();
    PurchaseCommands* self = this;
    auto* onSuccess = managed::NewDelegate<::Vantor::Common::Api::BillingApi::PlayerCallback>(
        [self, purchased, finish, record](Model::PlayerResponse*) {
            if (finish != nullptr) finish->Invoke(purchased);
            self->ShowDelivered(record->get_ContentQuantity().get_HasValue() ? record->GetTotalQuantity() : 0,
                                Model::Orvels::MGoogleProduct::GetUnit());
        });
    auto* onError = managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [fail](::Vantor::Common::HTTPResponseWrapper* response) {
            if (fail != nullptr) fail->Invoke(ResponseText(response));
            CloseAndGoBack();
        });
    managed::New<::Vantor::Common::Api::BillingApi>()->GooglePlayPurchaseFinished(purchased, onSuccess, onError);
}

// Runs no delivery and opens no popup; it logs the id and reports the product to the advertising
// side. GoldPopupCommand overrides it.
void PurchaseCommands::SuccessPurchase(Product* product) {
    if (Logger != nullptr)
        Logger->Debug(
            String::New("Success Purchase: " + CommandUtf8(product != nullptr ? product->get_Id() : nullptr)));
    ::Vantor::Common::Ad::SendPurchased(product);
}

// Sorts a failure into three cases: deferred, which is logged and left alone; bought but not
// finished, which starts a product query; and the rest, which is logged. The first two return
// early, so the general failure line is not written for them.
void PurchaseCommands::FailurePurchase(PurchaseError* error) {
    if (Logger != nullptr) Logger->Debug(MORVA_LITERAL("PurchaseCommands:FailurePurchase"));
    if (error == nullptr) return;
    if (error->get_IsDeferredOnPlatformPurchase()) {
        if (Logger != nullptr) Logger->Debug(String::New("Deferred Purchase: " + CommandUtf8(error->get_ProductId())));
        return;
    }
    if (error->get_IsFailedOnPlatformFinishPurchase()) {
        String* productId = error->get_ProductId();
        // The query names its products through a callback: it receives next and must invoke it
        // with the id list. Here the list holds the one product whose finishing failed.
        auto* ask = managed::NewDelegate<Pinwale::Billing::QueryRequestDelegate>(
            [productId](Pinwale::Billing::ProductIdsCallback* next, Pinwale::Billing::MessageCallback*) {
                auto* ids = managed::New<managed::List<String*>>();
                ids->Add(productId);
                if (next != nullptr) next->Invoke(ids);
            });
        // The query is run for its effect on the unfinished purchase, so its product list and its
        // error are both ignored.
        auto* done = managed::NewDelegate<Pinwale::Billing::SuccessQueryDelegate>([](managed::List<Product*>*) {});
        auto* failed =
            managed::NewDelegate<Pinwale::Billing::FailureQueryDelegate>([](Pinwale::Billing::QueryError*) {});
        managed::New<Pinwale::Billing::QueryContext>(ask, done, failed)->Execute();
        return;
    }
    if (Logger != nullptr) Logger->Debug(String::New("Failure Purchase: " + CommandUtf8(error->ToString())));
}

// --- DefaultPurchaseCommands ---

void DefaultPurchaseCommands::Ctor() {
    Logger = Pinwale::Logger::Get<GoldPopupCommand>();
    // The delegates call virtual methods through self, so a class that overrides a step is reached
    // without registering again.
    DefaultPurchaseCommands* self = this;
    auto* pre = managed::NewDelegate<Pinwale::Billing::PrePurchaseRequestDelegate>(
        [self](PrePurchaseProduct* p, Pinwale::Billing::PrePurchaseCallback* start,
               Pinwale::Billing::MessageCallback* fail) { self->PrePurchaseRequest(p, start, fail); });
    auto* delivered = managed::NewDelegate<Pinwale::Billing::PurchasedRequestDelegate>(
        [self](PurchasedProduct* p, Pinwale::Billing::PurchasedCallback* finish,
               Pinwale::Billing::MessageCallback* fail) { self->PurchasedRequest(p, finish, fail); });
    auto* success = managed::NewDelegate<Pinwale::Billing::SuccessPurchaseDelegate>(
        [self](Product* p) { self->SuccessPurchase(p); });
    auto* failure = managed::NewDelegate<Pinwale::Billing::FailurePurchaseDelegate>(
        [self](PurchaseError* e) { self->FailurePurchase(e); });
    // The key is read at this moment. A value given to set_PublicKeyAndroid after the instance was
    // made is not passed on to the service by this class, so it has to be set before the first
    // get_OnApplication.
    Pinwale::Billing::BillingService::get_Instance()->Initialize(pre, delivered, success, failure,
                                                                 s_publicKeyAndroid.Get());
}

String* DefaultPurchaseCommands::get_PublicKeyAndroid() { return s_publicKeyAndroid.Get(); }
void DefaultPurchaseCommands::set_PublicKeyAndroid(String* value) { s_publicKeyAndroid = value; }

DefaultPurchaseCommands* DefaultPurchaseCommands::get_OnApplication() {
    Pinwale::ApplicationCache* cache = Pinwale::ApplicationCache::get_Instance();
    String* key = MORVA_LITERAL(ApplicationCacheKey);
    System::Object* value = nullptr;
    if (cache->TryGetObject(key, managed::ClassOf<DefaultPurchaseCommands>(), &value) && value != nullptr)
        return managed::As<DefaultPurchaseCommands*>(value);
    // Creating the object runs Ctor, and with it the service's Initialize, before the object is in
    // the cache. Code that reads OnApplication during Initialize would miss the entry and create a
    // second instance. Dropping the cache entry has a like effect: the next read initialises the
    // service again.
    auto* created = managed::New<DefaultPurchaseCommands>();
    cache->SetObject(key, created);
    return created;
}

// Relies on Ctor having registered the four steps, since purchases offered again are delivered
// through them.
void DefaultPurchaseCommands::Resume() {
    Pinwale::Billing::BillingService::get_Instance()->Resume();
    Pinwale::Billing::ConfigStoreKit::EnableUsingDeprecatedReceipt();
}

MORVA_BIND(PurchaseCommands) {
    using namespace managed;
    // The steps are described to the managed side as private and virtual, although the C++ methods
    // are public.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(successMessage);
    MORVA_FIELD(Logger, FieldAttr::Private);
    MORVA_PROPERTY(Logger);
    // The names in Params follow the order of the C++ parameters; keep the two in step when a
    // signature changes.
    MORVA_METHOD(PrePurchaseRequest, kProtectedVirtual).Params("prePurchase, start, fail");
    MORVA_METHOD(PurchasedRequest, kProtectedVirtual).Params("purchased, finish, fail");
    MORVA_METHOD(SuccessPurchase, kProtectedVirtual).Params("product");
    MORVA_METHOD(FailurePurchase, kProtectedVirtual).Params("error");
}

MORVA_BIND(DefaultPurchaseCommands) {
    using namespace managed;
    // Lists just what this class adds; the four steps are bound once, on PurchaseCommands, as none
    // is overridden here.
    MORVA_CTOR();
    MORVA_PROPERTY(PublicKeyAndroid, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(OnApplication, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(Resume);
}

}  // namespace Vantor::Menus::GoldShop
