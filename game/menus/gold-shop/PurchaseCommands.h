#pragma once
// The game's side of a store purchase of gold: the four steps the billing service calls. The server is
// asked to credit a purchase before the store transaction is finished, so a purchase whose delivery
// failed stays open and is delivered again (Resume, a product query, or the store after a restart).
// DefaultPurchaseCommands is the one set of default steps of a run; its creation initialises the
// billing service. Main thread only.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
}  // namespace Pinwale
namespace Pinwale::Billing {
class PrePurchaseProduct;
class PurchasedProduct;
class Product;
class PurchaseError;
}  // namespace Pinwale::Billing

namespace Vantor::Menus::GoldShop {

class PurchaseCommands : public System::Object {
    MORVA_CLASS("Vantor.Menus.GoldShop", PurchaseCommands, System::Object)
  public:
    using PrePurchaseCallback = Pinwale::Action<Pinwale::Billing::PrePurchaseProduct*>;
    using PurchasedCallback = Pinwale::Action<Pinwale::Billing::PurchasedProduct*>;
    using MessageCallback = Pinwale::Action<System::String*>;

    PurchaseCommands() = default;
    explicit PurchaseCommands(Pinwale::ILogger* logger) : Logger(logger) {}

    Pinwale::ILogger* get_Logger() const { return Logger; }
    void set_Logger(Pinwale::ILogger* value) { Logger = value; }

    // The success popup's template, rebuilt by each delivery ("{0}" product, "{1}" amount, "{2}" unit).
    System::String* successMessage = nullptr;

    // Android asks the server for the purchase's payload; elsewhere the purchase goes on at once.
    virtual void PrePurchaseRequest(Pinwale::Billing::PrePurchaseProduct* prePurchase, PrePurchaseCallback* start,
                                    MessageCallback* fail);
    // Delivers the purchase to the server; the store transaction is finished only once it is credited.
    virtual void PurchasedRequest(Pinwale::Billing::PurchasedProduct* purchased, PurchasedCallback* finish,
                                  MessageCallback* fail);
    virtual void SuccessPurchase(Pinwale::Billing::Product* product);
    virtual void FailurePurchase(Pinwale::Billing::PurchaseError* error);

  protected:
    Pinwale::ILogger* Logger = nullptr;

  private:
    void AndroidPrePurchaseRequest(Pinwale::Billing::PrePurchaseProduct* prePurchase, PrePurchaseCallback* start,
                                   MessageCallback* fail);
    void IosPurchaseRequest(Pinwale::Billing::PurchasedProduct* purchased, PurchasedCallback* finish,
                            MessageCallback* fail);
    void AndroidPurchaseRequest(Pinwale::Billing::PurchasedProduct* purchased, PurchasedCallback* finish,
                                MessageCallback* fail);
    void RebuildSuccessMessage();
    void ShowDelivered(int32_t quantity, System::String* unit);
};

class DefaultPurchaseCommands : public PurchaseCommands {
    MORVA_CLASS("Vantor.Menus.GoldShop", DefaultPurchaseCommands, PurchaseCommands)
  public:
    static constexpr const char* ApplicationCacheKey = "BillingCommands";

    DefaultPurchaseCommands() : DefaultPurchaseCommands(managed::NoConstructorTag{}) { Ctor(); }
    explicit DefaultPurchaseCommands(managed::NoConstructorTag) {}
    // Takes the gold popup's logger and hands the four steps to the billing service as its defaults.
    void Ctor();

    // The store's public key for Android signature checks; nothing sets it, so it stays null on iOS.
    static System::String* get_PublicKeyAndroid();
    static void set_PublicKeyAndroid(System::String* value);
    // The run's instance from the application cache, made (and the billing service initialised) on the
    // first read.
    static DefaultPurchaseCommands* get_OnApplication();

    // Offers the purchases whose delivery failed again, then asks the store plug-in for per-transaction
    // receipts.
    void Resume();
};

}  // namespace Vantor::Menus::GoldShop
