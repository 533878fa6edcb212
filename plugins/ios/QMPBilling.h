#pragma once
// The native store plug-in: lists products, buys, finishes transactions and reports every store event
// to the managed object "AppleStoreKitListener" as a JSON text through the shell's queued messages.
// Written over the store stand-in (platform/ios/Store.h). The C entry points are what the managed
// AppleStoreKit and ConfigStoreKit call.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ios/PlistValue.h"
#include "platform/ios/Store.h"

// Texts are zero-terminated UTF-8, null taken as empty. A returned text is a malloc'd copy the caller frees.
extern "C" {
void _QMPWebConfig_EnableUsingDeprecatedReceipt();
void _QMPBilling_EnableDebugging();
// The first call of any _QMPBilling_ entry makes the service, which starts observing the payment queue.
bool _QMPBilling_canMakePayments();
// The identifiers joined by "," (split without trimming).
void _QMPBilling_startProductsRequest(const char* productIdentifiers);
void _QMPBilling_startPayment(const char* productIdentifier);
void _QMPBilling_finishTransaction(const char* transactionIdentifier);
// The open transactions as a JSON array; "" when they cannot be written.
char* _QMPBilling_getPendingTransactions();
}

namespace morva::plugins {

// The managed object the messages go to, and the plug-in's own error domain.
extern const char* const kStoreKitListenerName;   // "AppleStoreKitListener"
extern const char* const kQMPBillingErrorDomain;  // "QMPBillingErrorDomain"

class QMPBillingConfig {
  public:
    static QMPBillingConfig& sharedConfig();
    // Reports each transaction's own receipt instead of the application receipt.
    void enableUsingDeprecatedReceipt() { deprecatedReceipt_ = true; }
    bool isUsingDeprecatedReceipt() const { return deprecatedReceipt_; }
    void setIsUsingDeprecatedReceipt(bool value) { deprecatedReceipt_ = value; }

  private:
    std::atomic<bool> deprecatedReceipt_{false};
};

// One payment: looks the product up, then adds a payment for it.
class QMBillingProduct : public ios::ProductsRequestDelegate, public std::enable_shared_from_this<QMBillingProduct> {
  public:
    void startPayment(const std::string& productIdentifier);
    void ProductsRequestDidReceiveResponse(const std::vector<ios::StoreProduct>& products,
                                           const std::vector<std::string>& invalidProductIdentifiers) override;
    void ProductsRequestDidFail(const ios::ErrorRecord& error) override;
};

class QMBillingService : public ios::ProductsRequestDelegate, public ios::PaymentTransactionObserver {
  public:
    // Made once; from then on it observes the default payment queue.
    static QMBillingService& sharedInstance();
    ~QMBillingService() override;

    bool isDebug() const { return isDebug_; }
    void enableDebugging() { isDebug_ = true; }
    // To the system log, only when debugging.
    void debugLog(const std::string& text) const;

    bool canMakePayments() const;
    void startProductsRequest(const std::vector<std::string>& productIdentifiers);
    void startPayment(const std::string& productIdentifier);
    void finishTransaction(const std::string& transactionIdentifier);
    void restoreCompletedTransactions();
    void startDownloads(const ios::StoreTransaction& transaction);
    std::optional<ios::StoreTransaction> transactionMatchingIdentifier(const std::string& transactionIdentifier) const;

    ios::PlistValue dictionaryByTransaction(const ios::StoreTransaction& transaction) const;
    std::string jsonStringByPendingTransactions() const;

    void sendMessage(const std::string& method, const ios::ErrorRecord& error) const;  // andErrorParameters
    void sendMessage(const std::string& method,
                     const ios::StoreTransaction& transaction) const;  // andTransactionParameters
    void sendMessageWithJSON(const std::string& method, const ios::PlistValue& parameters) const;
    void sendMessageWithText(const std::string& method, const std::string& text) const;

    void handleSucceededProductsRequest(const std::vector<ios::StoreProduct>& products,
                                        const std::vector<std::string>& invalidProductIdentifiers) const;
    void handleFailedProductsRequest(const ios::ErrorRecord& error) const;
    void handleUpdatedTransaction(const ios::StoreTransaction& transaction) const;
    void handleUpdatedDownload() const {}
    void handleRemovedTransaction(const ios::StoreTransaction& transaction) const;
    void handleFailedRestoreCompletedTransaction(const ios::ErrorRecord& error) const;
    void handleFinishedRestoreCompletedTransactions() const {}
    void didFailedToMakePayment(const ios::ErrorRecord& error) const;

    // The store's callbacks.
    void ProductsRequestDidReceiveResponse(const std::vector<ios::StoreProduct>& products,
                                           const std::vector<std::string>& invalidProductIdentifiers) override;
    void ProductsRequestDidFail(const ios::ErrorRecord& error) override;
    void PaymentQueueUpdatedTransactions(const std::vector<ios::StoreTransaction>& transactions) override;
    void PaymentQueueRemovedTransactions(const std::vector<ios::StoreTransaction>& transactions) override;
    void PaymentQueueRestoreCompletedTransactionsFailed(const ios::ErrorRecord& error) override;
    void PaymentQueueRestoreCompletedTransactionsFinished() override;

  private:
    QMBillingService();
    friend void ResetBillingPluginForTests();

    std::shared_ptr<QMBillingProduct> billingProduct_;
    std::atomic<bool> isDebug_{false};
};

// The product object of a listing answer.
ios::PlistValue ProductDictionary(const ios::StoreProduct& product);
// The error object of an error message.
ios::PlistValue ErrorDictionary(const ios::ErrorRecord& error);
// Pretty-printed JSON of a value made of dictionaries, lists, texts and numbers; false when it is no
// valid JSON (a text that is not UTF-8, a number that is not finite, bytes).
bool WritePrettyJson(const ios::PlistValue& value, std::string& out);

// A relaunch: the service stops observing and goes, the switches and the kept system version are
// forgotten.
void ResetBillingPluginForTests();

}  // namespace morva::plugins
