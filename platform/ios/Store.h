#pragma once
// The store stand-in (in-app purchase): a catalogue of products, products requests, the default payment
// queue with its transaction observers, payment permission, scripted payment outcomes and receipts.
// Answers reach delegates and observers on later turns of the main run loop, as the platform's do.
// Transactions stay in the queue until finished, also across runs: the queue is kept in an owner-only
// state file, and each observer added in a later run is told of the open transactions again.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ios/Application.h"

namespace ios {

// The store's error domain and its codes.
extern const char* const kStoreErrorDomain;  // "SKErrorDomain"
enum class StoreErrorCode : int32_t {
    Unknown = 0,
    ClientInvalid = 1,
    PaymentCancelled = 2,
    PaymentInvalid = 3,
    PaymentNotAllowed = 4,
    ProductNotAvailable = 5,
};
ErrorRecord MakeStoreError(StoreErrorCode code);
// An error's full description text, as the platform writes it:
// Error Domain=<domain> Code=<code> "<text>" UserInfo={NSLocalizedDescription=<text>}
std::string ErrorDescription(const ErrorRecord& error);

struct StoreProduct {
    std::string productIdentifier;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string price;        // a plain decimal number, normalised ("120", "0.99")
    std::string priceLocale;  // "ja_JP"
};

// What a price locale says (through ICU's locale data).
struct PriceLocaleInfo {
    std::string currencyCode;    // "JPY"; empty when the locale names no country with a currency
    std::string currencySymbol;  // the locale's own symbol for it
    std::string countryCode;     // "JP"
};
PriceLocaleInfo DescribePriceLocale(const std::string& locale);
// The price written by a currency-style number formatter of the locale ("￥120", "$0.99").
std::string FormatPrice(const std::string& price, const std::string& locale);
// A plain non-negative decimal ("0.990" -> "0.99", "007" -> "7", "120.0" -> "120"); false for anything
// else (signs, exponents, blanks, more than 18 digits before or after the point).
bool NormalizeDecimalPrice(std::string_view text, std::string& out);

enum class TransactionState : int32_t { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3, Deferred = 4 };

// A payment transaction as the queue reports it (a copy taken when reported).
struct StoreTransaction {
    uint64_t handle = 0;  // the transaction object's identity within this run
    std::string productIdentifier;
    int32_t quantity = 1;
    std::optional<std::string> applicationUsername;
    TransactionState state = TransactionState::Purchasing;
    std::string transactionIdentifier;      // once purchased or restored, else empty
    std::optional<double> transactionDate;  // seconds since 1970, once purchased or restored
    std::optional<ErrorRecord> error;       // failed transactions
};

struct Payment {
    std::string productIdentifier;
    int32_t quantity = 1;
    std::optional<std::string> applicationUsername;
};

// How a payment the store took ends (scripted).
struct PaymentOutcome {
    enum class Kind : uint8_t { Purchase, Fail, Cancel, Defer };
    Kind kind = Kind::Purchase;
    int64_t errorCode = 0;  // Fail: the store error code reported
    static PaymentOutcome Purchase() { return {Kind::Purchase, 0}; }
    static PaymentOutcome Fail(int64_t code) { return {Kind::Fail, code}; }
    static PaymentOutcome Cancel() { return {Kind::Cancel, static_cast<int64_t>(StoreErrorCode::PaymentCancelled)}; }
    static PaymentOutcome Defer() { return {Kind::Defer, 0}; }
};

class ProductsRequestDelegate {
  public:
    virtual ~ProductsRequestDelegate() = default;
    virtual void ProductsRequestDidReceiveResponse(const std::vector<StoreProduct>& products,
                                                   const std::vector<std::string>& invalidProductIdentifiers) = 0;
    virtual void ProductsRequestDidFail(const ErrorRecord& error) = 0;
};

class PaymentTransactionObserver {
  public:
    virtual ~PaymentTransactionObserver() = default;
    virtual void PaymentQueueUpdatedTransactions(const std::vector<StoreTransaction>& transactions) = 0;
    virtual void PaymentQueueRemovedTransactions(const std::vector<StoreTransaction>& /*transactions*/) {}
    virtual void PaymentQueueRestoreCompletedTransactionsFailed(const ErrorRecord& /*error*/) {}
    virtual void PaymentQueueRestoreCompletedTransactionsFinished() {}
};

// The queue as the state file keeps it. A transaction still purchasing keeps the outcome the store
// decided for it, so a run that ends before the answer gets it in the next run.
struct StoredTransaction {
    StoreTransaction transaction;  // handle unused
    PaymentOutcome outcome;        // for Purchasing and Deferred
};
struct StoreQueueState {
    uint64_t lastTransactionNumber = 0;
    std::vector<StoredTransaction> transactions;
};
constexpr size_t kMaxStoreStateBytes = 4u << 20;
constexpr size_t kMaxStoreTransactions = 4096;
constexpr size_t kMaxStoreTextBytes = 4096;
// The state file's text; false (and error) for a damaged or oversized one.
bool ParseStoreQueue(std::string_view text, StoreQueueState& out, std::string* error = nullptr);
std::string WriteStoreQueue(const StoreQueueState& state);

// The catalogue file ("Data/store/products" in the bundle): {"products": [{"identifier", "title",
// "description", "price", "locale"}, ...]}, the price a decimal text or number. Identifiers unique and
// not empty; limits as for the state file.
bool ParseStoreCatalogue(std::string_view text, std::vector<StoreProduct>& out, std::string* error = nullptr);
std::string WriteStoreCatalogue(const std::vector<StoreProduct>& products);
// The bundle's catalogue file.
std::string StoreCataloguePath();

// The state file: SetStoreStatePath, else MORVA_STORE_STATE, else "StoreQueue.json" beside the standard
// user defaults' file. The application receipt is "StoreReceipt" in the same folder.
std::string StoreStatePath();
void SetStoreStatePath(const std::string& path);  // "" returns to the default; takes effect on reload

// The store's receipt signing key (Ed25519, PEM): MORVA_STORE_SIGNING_KEY, else "StoreSigningKey.pem" beside the
// state file; readable by its owner only, made from the system's random source when first needed (or by a run's
// set-up). Its public half (StoreVerificationKeyPath: ".pub.pem" for ".pem") is what a game
// server verifies the receipts with, as a real store's servers publish theirs. Every receipt entry carries
// "signature": Base64 of the key's signature of StoreReceiptSignedText.
std::string StoreSigningKeyPath();
std::string StoreVerificationKeyPath();
// Makes the key pair when it is missing (a run's set-up); false and why when it cannot be read or made.
bool EnsureStoreSigningKey(std::string& why);
// What one entry's signature covers: the bundle and the entry's fields, one a line.
std::string StoreReceiptSignedText(std::string_view bundleId, std::string_view productId,
                                   std::string_view transactionId, int32_t quantity, int64_t purchaseDateMs);

class Store {
  public:
    // Made on first use: reads the state file and, when the bundle has one, the catalogue.
    static Store& Default();

    // --- What the platform offers the application
    bool CanMakePayments() const { return canMakePayments_; }
    // Answers on a later turn with the catalogue's products of those identifiers (in the order asked,
    // each once) and the identifiers it does not know; a delegate gone by then hears nothing.
    void StartProductsRequest(const std::vector<std::string>& identifiers,
                              const std::weak_ptr<ProductsRequestDelegate>& delegate);
    // An observer added hears of the open transactions on a later turn. Observers are not owned and
    // remove themselves before they go.
    void AddTransactionObserver(PaymentTransactionObserver* observer);
    void RemoveTransactionObserver(PaymentTransactionObserver* observer);
    // Takes the payment: observers hear of it purchasing on a later turn, then of its outcome (the next
    // one scripted for its product, else the default outcome). An unknown product fails with
    // ProductNotAvailable, a payment while payments are not allowed with PaymentNotAllowed.
    void AddPayment(const Payment& payment);
    // Removes the transaction (by its handle) from the queue and tells the observers on a later turn.
    // A transaction still purchasing is refused with a logged error; an unknown one is ignored.
    void FinishTransaction(const StoreTransaction& transaction);
    std::vector<StoreTransaction> Transactions() const;
    // Consumables are never restored: observers hear the restore finished, or the scripted failure.
    void RestoreCompletedTransactions();
    // The transaction's own receipt (a UTF-8 text); empty unless purchased or restored.
    std::vector<uint8_t> TransactionReceipt(const StoreTransaction& transaction) const;
    // The application receipt's file (appStoreReceiptURL); written once something was bought.
    std::string AppStoreReceiptPath() const;

    // --- Scripting (tests and sample runs)
    void SetProducts(std::vector<StoreProduct> products);
    const std::vector<StoreProduct>& Products() const { return products_; }
    void SetCanMakePayments(bool allowed) { canMakePayments_ = allowed; }
    void ScriptPayment(const std::string& productIdentifier, PaymentOutcome outcome);
    void SetDefaultPaymentOutcome(PaymentOutcome outcome) { defaultOutcome_ = outcome; }
    void FailNextProductsRequest(ErrorRecord error);
    void FailNextRestore(ErrorRecord error);
    // The deferred payments are answered (Ask to Buy): each ends as the outcome says.
    void ResolveDeferredPayments(PaymentOutcome outcome);
    uint64_t ProductsRequestsStarted() const { return productsRequests_; }
    const std::vector<std::string>& LastProductsRequest() const { return lastRequest_; }
    uint64_t PaymentsAdded() const { return paymentsAdded_; }

    // A restart: observers, scripts and pending answers are dropped and the queue is read again from
    // the state file (the catalogue and the payment switch stay, as the store's own facts do).
    void RestartForTests();
    // Empties the queue and the state file, the catalogue and the scripts (a fresh installation).
    void ResetForTests();

  private:
    Store();
    struct Entry {
        StoreTransaction transaction;
        PaymentOutcome outcome;
    };
    void Load();
    void Save();
    void WriteApplicationReceipt();
    Entry* FindEntry(uint64_t handle);
    const StoreProduct* FindProduct(const std::string& identifier) const;
    void Resolve(Entry& entry, const PaymentOutcome& outcome);
    void Notify(std::vector<StoreTransaction> transactions);
    std::string NextTransactionIdentifier();
    template <class F>
    void Later(F&& call);

    std::vector<StoreProduct> products_;
    std::vector<Entry> queue_;
    std::vector<PaymentTransactionObserver*> observers_;
    std::vector<std::pair<std::string, PaymentOutcome>> scripted_;
    std::optional<ErrorRecord> failNextRequest_;
    std::optional<ErrorRecord> failNextRestore_;
    PaymentOutcome defaultOutcome_;
    bool canMakePayments_ = true;
    uint64_t nextHandle_ = 1;
    uint64_t lastTransactionNumber_ = 0;
    uint64_t generation_ = 0;  // answers scheduled before a restart are dropped
    uint64_t productsRequests_ = 0;
    uint64_t paymentsAdded_ = 0;
    std::vector<std::string> lastRequest_;
    std::string statePath_;
};

}  // namespace ios
