#pragma once
// Vantor.Common.Ad: the events the game reports to the advertising-measurement SDK (install, session
// starts, the title, the tutorial's end and purchases), with the player id as the user. And
// Vantor.Common.AppleReviewManager: whether the client runs in store-review mode (a preference the intro
// stores from the version check).

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace Pinwale::Billing {
class Product;
}

namespace Vantor::Common {

class Ad : public System::Object {
    MORVA_CLASS("Vantor.Common", Ad, System::Object)
  public:
    static constexpr int32_t TitleSceneConversionId = 5474;
    static constexpr int32_t PurchaseConversionId = 4941;
    static constexpr int32_t TutorialConversionId = 4942;

    static void Initialize();
    static void Initialize(System::String* url);
    static void StartSession();
    static void SendTitleScene();
    static void SendTutorialFinished();
    // A price that is no number is logged and its purchase event skipped: the purchase's completion goes
    // on after the lifetime-value event.
    static void SendPurchased(Pinwale::Billing::Product* product);
    // The stored player id as decimal text; "0" before the first start-up has stored one.
    static System::String* GetUserId();
};

class AppleReviewManager : public System::Object {
    MORVA_CLASS("Vantor.Common", AppleReviewManager, System::Object)
  public:
    static bool InReview();
};

}  // namespace Vantor::Common
