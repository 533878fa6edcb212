// The store plug-in's messages as the managed side reads them: the first byte picks one of the six
// message methods of "AppleStoreKitListener" (and, bit 3, whether a purchase is current, bit 4 whether
// the game's delivery step fails), the rest is the message text. The listener parses it into the store
// records and hands them to an iOS back end, which runs the purchase flow's store answers with them.
// No exception may leave a message method.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/billing/StoreKit.h"
#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "framework/services/ServicesRegistration.h"
#include "platform/ios/Application.h"
#include "platform/ios/Store.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
namespace B = Pinwale::Billing;

void RegisterStoreKitWorldClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
}

void StartStoreKitWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &RegisterStoreKitWorldClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        char pattern[] = "/tmp/morva-fuzz-storekit-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        ios::SetStoreStatePath(std::string(folder != nullptr ? folder : "/tmp") + "/StoreQueue.json");
        ios::Store::Default().ResetForTests();
        return true;
    }();
    (void)started;
}

bool s_failDelivery = false;

B::BillingIos* NewBackEnd() {
    auto* prePurchase = managed::NewDelegate<B::PrePurchaseRequestDelegate>(
        [](B::PrePurchaseProduct*, B::PrePurchaseCallback*, B::MessageCallback*) {});
    auto* delivery = managed::NewDelegate<B::PurchasedRequestDelegate>(
        [](B::PurchasedProduct* product, B::PurchasedCallback* finish, B::MessageCallback* fail) {
            product->ToDictionary();
            if (s_failDelivery) {
                fail->Invoke(System::String::New("refused"));
            } else {
                finish->Invoke(product);
            }
        });
    auto* success = managed::NewDelegate<B::SuccessPurchaseDelegate>([](B::Product* p) { p->ToString(); });
    auto* failure = managed::NewDelegate<B::FailurePurchaseDelegate>([](B::PurchaseError* e) { e->ToString(); });
    return managed::New<B::BillingIos>(prePurchase, delivery, success, failure);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartStoreKitWorld();
    if (size < 1) return 0;
    s_failDelivery = (data[0] & 16) != 0;
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    System::Exception* error = managed::CatchManaged([&] {
        B::BillingIos* billing = NewBackEnd();
        if (data[0] & 8) {
            billing->Execute(managed::New<B::PurchaseContext>(
                managed::New<B::Product>(System::String::New("gold1"), nullptr, nullptr, nullptr, nullptr, nullptr)));
        }
        billing->Execute(managed::New<B::QueryContext>(
            managed::NewDelegate<B::QueryRequestDelegate>([](B::ProductIdsCallback*, B::MessageCallback*) {}), nullptr,
            nullptr));
        B::AppleStoreKitListener* listener = B::AppleStoreKitListener::get_Instance();
        switch (data[0] % 8) {
            case 0:
                listener->HandleSucceededProductsRequest(text);
                break;
            case 1:
                listener->HandleFailedProductsRequest(text);
                break;
            case 2:
            case 6:
                listener->HandleUpdatedTransaction(text);
                break;
            case 3:
            case 7:
                listener->HandleRemovedTransaction(text);
                break;
            case 4:
                listener->HandleFailedRestoreCompletedTransaction(text);
                break;
            default:
                listener->HandleFailedToMakePayment(text);
                break;
        }
        billing->Dispose();
    });
    ios::GetMainRunLoop().Reset();
    if (error != nullptr) {
        std::fprintf(stderr, "fuzz_pinwale_storekit_messages: %s\n", managed::ToUTF8(error->ToString()).c_str());
        std::abort();
    }
    return 0;
}
