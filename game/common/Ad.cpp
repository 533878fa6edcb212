/*
 * Sends the game's install, session, progress and purchase events to the advertising-measurement
 * SDK, logging each one first. The class keeps no state: the user id is read from the stored
 * preferences at each lifetime-value event. A small second class reads the store-review
 * preference.
 */
#include "game/common/Ad.h"

#include <string>

#include "framework/billing/BillingRecords.h"
#include "framework/core/logging/Logger.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/ios/AdMeasurement.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Common {

namespace {
Pinwale::ILogger* AdLogger() { return Pinwale::Logger::Get<Ad>(); }
}  // namespace

void Ad::Initialize() {
    AdLogger()->Debug(MORVA_LITERAL("initialize"));
    ios::admeasure::SendConversion();
    ios::admeasure::StartSession();
}

// Same order as the overload without a URL, conversion first and session second, but the
// conversion carries the given URL.
void Ad::Initialize(System::String* url) {
    AdLogger()->Debug(MORVA_LITERAL("initialize"));
    ios::admeasure::SendConversionWithUrl(managed::ToUTF8(url));
    ios::admeasure::StartSession();
}

void Ad::StartSession() {
    AdLogger()->Debug(MORVA_LITERAL("start session"));
    ios::admeasure::StartSession();
}

void Ad::SendTitleScene() {
    AdLogger()->Debug(MORVA_LITERAL("title scene"));
    ios::admeasure::SendLtv(TitleSceneConversionId, managed::ToUTF8(GetUserId()));
}

void Ad::SendTutorialFinished() {
    AdLogger()->Debug(MORVA_LITERAL("tutorial finished"));
    ios::admeasure::SendLtv(TutorialConversionId, managed::ToUTF8(GetUserId()));
}

// Sends up to two events: a lifetime-value event in every case, then a purchase event if the price
// parses. With a price of "120" both go out, the second with quantity 1 and value 120.0; with
// "free" the first goes out, an error is logged and the method returns. The product is read at
// once, so it must not be null.
void Ad::SendPurchased(Pinwale::Billing::Product* product) {
    System::String* title = product->get_Title();
    System::String* price = product->get_Price();
    System::String* currency = product->get_CurrencyCode();
    AdLogger()->Debug(System::String::New("success purchased: " + managed::ToUTF8(title) + "-> " +
                                          managed::ToUTF8(price) + managed::ToUTF8(currency)));
    // Added before SendLtv so that the price is already set when that event is sent.
    ios::admeasure::AddParameter("_price", managed::ToUTF8(price));
    ios::admeasure::SendLtv(PurchaseConversionId, managed::ToUTF8(GetUserId()));
    double value = 0.0;
    // The null test comes first so that the parser never receives a null price.
    if (price == nullptr || !managed::corlib::TryParseDouble(price, value)) {
        AdLogger()->Error(
            System::String::New("purchase event skipped: the price \"" + managed::ToUTF8(price) + "\" is no number"));
        return;
    }
    ios::admeasure::SendEvent("purchase", managed::ToUTF8(title), 1, value, managed::ToUTF8(currency));
}

System::String* Ad::GetUserId() {
    // The id is stored as an integer and sent as text, so a stored 27 becomes "27".
    const int32_t id = PlayerPrefsManager::GetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsUserId), 0);
    return System::String::New(std::to_string(id));
}

bool AppleReviewManager::InReview() {
    // Without a stored preference the answer is false, meaning normal mode.
    return PlayerPrefsManager::GetBool(MORVA_LITERAL(PlayerPrefsManager::PrefsKeyAppleReview), false);
}

MORVA_BIND(Ad) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Two methods share this name, so each is bound by its signature.
    MORVA_OVERLOAD(Initialize, (void()), kStatic);
    MORVA_OVERLOAD(Initialize, (void(System::String*)), kStatic).Params("url");
    MORVA_METHOD(StartSession, kStatic);
    MORVA_METHOD(SendTitleScene, kStatic);
    MORVA_METHOD(SendTutorialFinished, kStatic);
    MORVA_METHOD(SendPurchased, kStatic).Params("product");
    MORVA_METHOD(GetUserId, kStatic);
    // Abstract together with sealed is how .NET metadata marks a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
}

MORVA_BIND(AppleReviewManager) {
    using namespace managed;
    MORVA_METHOD(InReview, MethodAttr::Public | MethodAttr::Static);
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
}

}  // namespace Vantor::Common
