// The purchase records: currencies, products, the server parameters of a purchase, the error texts and
// the immutable contexts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/billing/BillingEditor.h"
#include "framework/billing/BillingRecords.h"
#include "framework/billing/tests/BillingTestSupport.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace billingtest {
namespace {

// A dictionary as "key=value;..." in its order.
std::string Describe(B::TextMap* map) {
    std::string out;
    // Entries are joined in the order the dictionary yields them, so the expected texts below also
    // fix the order in which parameters are added. An empty dictionary gives an empty text.
    for (auto& entry : *map) {
        if (!out.empty()) out += ';';
        out += Utf8(entry.key) + "=" + Utf8(entry.value);
    }
    return out;
}

TEST(BillingRecordsTest, CurrenciesResolveOnlyFromRowsWithASymbol) {
    B::Currency* yen = B::Currency::Resolve(Text("JPY"));
    // Stops the test here if the lookup fails, before the next lines dereference the result.
    ASSERT_NE(yen, nullptr);
    EXPECT_EQ(Utf8(yen->Code), "JPY");
    EXPECT_EQ(Utf8(yen->Symbol), "\xEF\xBF\xA5");                            // full-width yen sign
    EXPECT_EQ(Utf8(B::Currency::Resolve(Text("CNY"))->Symbol), "\xC2\xA5");  // the yuan's is not
    // The last three bytes are the right-to-left mark, which is invisible on screen. The escapes
    // keep it from getting lost in an edit.
    EXPECT_EQ(Utf8(B::Currency::Resolve(Text("SAR"))->Symbol), "\xD8\xB1.\xD8\xB3.\xE2\x80\x8F");
    // Compares addresses, so callers cannot tell whether two currencies match by comparing
    // pointers; they need to compare the codes.
    EXPECT_NE(B::Currency::Resolve(Text("JPY")), yen);  // a new object each time
    // Adding or removing a row of the symbol map means changing this number.
    EXPECT_EQ(B::Currency::get_currencySymbolMap()->get_Count(), 92);

    B::Currency* fallback = managed::New<B::Currency>(Text("XXX"), Text("?"));
    // Besides codes that have no symbol to give, the list holds "jpy", which shows that the lookup
    // is case-sensitive, and the empty text.
    for (const char* code : {"GEL", "RON", "MYR", "jpy", ""}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(B::Currency::Resolve(Text(code)), nullptr);
        // The fallback comes back as the same object, its code XXX not replaced by the one asked
        // for.
        EXPECT_EQ(B::Currency::Resolve(Text(code), fallback), fallback);
    }
    // A null code counts as unresolved and does not raise.
    EXPECT_EQ(B::Currency::Resolve(nullptr, fallback), fallback);
}

TEST(BillingRecordsTest, ProductsReadTheirCurrencyAndAnUnresolvedOneAsEmpty) {
    auto* product = managed::New<B::Product>(Text("gold1"), Text("Gold"), Text("A pile"), Text("120"), Text("$1"),
                                             B::Currency::Resolve(Text("USD")));
    EXPECT_EQ(Utf8(product->ToString()),
              "[Product: Id=gold1, Title=Gold, Description=A pile, Price=120, FormattedPrice=$1, CurrencyCode=USD, "
              "CurrencySymbol=$]");
    // Resolve gives null for GEL, so this product is built with a null currency.
    auto* unresolved = managed::New<B::Product>(Text("g"), Text("t"), Text("d"), Text("1"), Text("f"),
                                                B::Currency::Resolve(Text("GEL")));
    // The getters turn the missing currency into empty text, so ToString and other readers need no
    // null check of their own.
    EXPECT_EQ(Utf8(unresolved->get_CurrencyCode()), "");
    EXPECT_EQ(Utf8(unresolved->get_CurrencySymbol()), "");
    EXPECT_NE(Utf8(unresolved->ToString()).find("CurrencyCode=, CurrencySymbol=]"), std::string::npos);
}

TEST(BillingRecordsTest, PurchasesGiveTheServerTheParametersOfTheirPlatform) {
    // The text between product id and receipt is the transaction id 1000, which does not appear
    // among the parameters.
    EXPECT_EQ(Describe(managed::New<B::PurchasedProduct>(Text("gold1"), Text("1000"), Text("UkVD"))->ToDictionary()),
              "product_id=gold1;receipt=UkVD");
    // An empty receipt is left out (and the transaction id is never a parameter).
    EXPECT_EQ(Describe(managed::New<B::PurchasedProduct>(Text("gold1"), Text("1000"), Text(""))->ToDictionary()),
              "product_id=gold1");
    EXPECT_EQ(Describe(managed::New<B::PurchasedProduct>(Text("gold1"))->ToDictionary()), "product_id=gold1");

    // Varies just the state and the time, the two numbers whose sign decides whether they are
    // sent. The last constructor argument stays null in all three uses.
    auto android = [](int32_t state, int64_t time) {
        return managed::New<B::PurchasedProduct>(Text("sku1"), Text("{}"), Text("c2ln"), Text("GPA.1"), Text("com.x"),
                                                 time, state, Text("tok"), nullptr);
    };
    // State 0 is a real value and is sent. The time is too large for 32 bits and must come out
    // whole.
    EXPECT_EQ(Describe(android(0, 1400000000000)->ToDictionary()),
              "sku=sku1;signed_data={};base64_signature=c2ln;order_id=GPA.1;package_name=com.x;"
              "purchase_time=1400000000000;purchase_state=0;purchase_token=tok");
    // A negative number means "not given": with state -1 and time -5 both keys disappear while the
    // token after them remains.
    EXPECT_EQ(Describe(android(-1, -5)->ToDictionary()),
              "sku=sku1;signed_data={};base64_signature=c2ln;order_id=GPA.1;package_name=com.x;purchase_token=tok");
    // The caller may name the keys, here nine of them in order. Time 2 lands under f and state 1
    // under g, and nothing appears under i.
    EXPECT_EQ(Describe(android(1, 2)->ToDictionary(Text("a"), Text("b"), Text("c"), Text("d"), Text("e"), Text("f"),
                                                   Text("g"), Text("h"), Text("i"))),
              "a=sku1;b={};c=c2ln;d=GPA.1;e=com.x;f=2;g=1;h=tok");

    // A record of no platform (only its setters used) has no parameters to give.
    auto* none = managed::New<B::PurchasedProduct>(Text("x"));
    // No receipt was given, so the key name r is not used.
    EXPECT_EQ(Describe(none->ToDictionary(Text("id"), Text("r"))), "id=x");
    auto* bare = managed::New<B::PrePurchaseProduct>();
    // Neither setter has run, so both parameters are left out instead of being sent as empty
    // texts.
    EXPECT_EQ(Describe(bare->ToDictionary(Text("id"), Text("payload"))), "");
    bare->set_Id(Text("gold1"));
    bare->set_Payload(Text(""));
    EXPECT_EQ(Describe(bare->ToDictionary(Text("id"), Text("payload"))), "id=gold1");
    // Isset tells that the setter ran, not that there is something to send: the empty payload is
    // marked as set and still missing from the parameters above.
    EXPECT_TRUE(bare->Isset().Payload);
}

TEST(BillingRecordsTest, ARecordOfNoPlatformRefusesToGiveParameters) {
    // Only reachable through a record made by class (no constructor ran), as the runtime may make one.
    auto* record = static_cast<B::PurchasedProduct*>(managed::ClassOf<B::PurchasedProduct>()->CreateInstance());
    // Differs from the default-constructed record above, which gives an empty dictionary: without
    // a constructor no platform was recorded, and that raises.
    System::Exception* error = managed::CatchManaged([&] { record->ToDictionary(); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Utf8(error->get_Message()), "Unsupported platform");
}

TEST(BillingRecordsTest, ErrorsSayWhatWentWrong) {
    System::String* id = Text("gold1");
    System::String* message = Text("why");
    struct Case {
        // The error under test; the text next to it is what ToString must give. Three rows differ
        // from their method's name: finishing prints Consume, ReQuery prints Requery, and a
        // deferred purchase prints the bare message.
        B::PurchaseError* error;
        const char* text;
    } cases[] = {
        {B::PurchaseError::BillingNotSupported(id, message), "BillingNotSupported(gold1): why"},
        {B::PurchaseError::FailedOnPrePurchase(id, message), "FailedOnPrePurchase(gold1): why"},
        {B::PurchaseError::FailedOnPlatformPurchase(id, message), "FailedOnPlatformPurchase(gold1): why"},
        {B::PurchaseError::FailedOnPurchasedRequest(id, message), "FailedOnPurchasedRequest(gold1): why"},
        {B::PurchaseError::FailedOnPlatformFinishPurchase(id, message), "FailedOnPlatformConsume(gold1): why"},
        {B::PurchaseError::FailedOnReQuery(id, message), "FailedOnRequery(gold1): why"},
        {B::PurchaseError::Cancelled(id, message), "Cancelled(gold1): why"},
        {B::PurchaseError::InvalidOperation(id, message), "InvalidOperation(gold1): why"},
        {B::PurchaseError::DeferredOnPlatformPurchase(id, message), "why"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8(c.error->ToString()), c.text);
        // Adds the flags up as 0 or 1 each, so a sum of 1 proves that exactly one is set. A new
        // kind of error needs its flag added here, or its sum would be 0.
        const int flags = c.error->get_IsBillingNotSupported() + c.error->get_IsFailedOnPrePurchase() +
                          c.error->get_IsDeferredOnPlatformPurchase() + c.error->get_IsFailedOnPlatformPurchase() +
                          c.error->get_IsFailedOnPurchasedRequest() + c.error->get_IsFailedOnPlatformFinishPurchase() +
                          c.error->get_IsFailedOnReQuery() + c.error->get_IsCancelled() +
                          c.error->get_IsInvalidOperation();
        EXPECT_EQ(flags, 1);
    }
    // Query errors carry no product id, so their text has no brackets.
    EXPECT_EQ(Utf8(B::QueryError::FailedOnQueryRequest(message)->ToString()), "FailedOnQueryRequest: why");
    EXPECT_EQ(Utf8(B::QueryError::StillPurchasing(message)->ToString()), "StillPurchasing: why");
    EXPECT_EQ(Utf8(B::QueryError::FailedOnPlatformRequest(message)->ToString()), "FailedOnPlatformRequest: why");
    EXPECT_EQ(Utf8(B::QueryError::InvalidOperation(message)->ToString()), "InvalidOperation: why");
    // A product id with braces is a value, not a format.
    EXPECT_EQ(Utf8(B::PurchaseError::Cancelled(Text("{0}"), Text("{1}"))->ToString()), "Cancelled({0}): {1}");
}

TEST(BillingRecordsTest, ContextCopiesKeepTheIdAndTheOriginalKeepsItsCallbacks) {
    GameSteps steps;
    // Kept in a variable so that the original's callback can be compared by address after the
    // copies are made.
    B::SuccessQueryDelegate* first = steps.Products("first");
    auto* query = managed::New<B::QueryContext>(nullptr, first, nullptr);
    // Each On call returns a new context built from the one before it, so the result must be used;
    // ignoring it loses the callback.
    auto* copy = query->OnSuccess(steps.Products("second"))->OnQueryRequest(GameSteps::Ask({"a"}));
    EXPECT_EQ(copy->get_Id(), query->get_Id());
    // The two have different callbacks and are still equal, as a copy stands for the same request.
    EXPECT_TRUE(copy->Equals(query));
    EXPECT_EQ(query->get_SuccessQuery(), first);
    EXPECT_EQ(query->get_QueryRequest(), nullptr);
    EXPECT_NE(copy->get_SuccessQuery(), first);
    // A newly made context gets an id of its own; only copies share one.
    EXPECT_NE(managed::New<B::QueryContext>()->get_Id(), query->get_Id());

    auto* product = B::BillingEditor::MadeUpProduct(Text("gold1"));
    auto* purchase = managed::New<B::PurchaseContext>(product);
    // Four copies in a row: each must carry over the delegates set before it, or the checks below
    // would find a null.
    auto* full = purchase->OnPrePurchaseRequest(steps.PrePurchase("p"))
                     ->OnPurchasedRequest(steps.Delivery("d"))
                     ->OnSuccessPurchase(steps.Success("s"))
                     ->OnFailurePurchase(steps.Failure("f"));
    EXPECT_EQ(full->get_Id(), purchase->get_Id());
    // The copies share the product object; it is not duplicated.
    EXPECT_EQ(full->get_Product(), product);
    // The failure callback went into the last copy, and the first context still has none.
    EXPECT_EQ(purchase->get_FailurePurchase(), nullptr);
    EXPECT_NE(full->get_PrePurchaseRequest(), nullptr);
    EXPECT_NE(full->get_PurchasedRequest(), nullptr);
    EXPECT_NE(full->get_SuccessPurchase(), nullptr);
}

}  // namespace
}  // namespace billingtest
