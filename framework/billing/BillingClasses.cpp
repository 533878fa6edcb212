#include "framework/billing/BillingClasses.h"

#include "framework/billing/Billing.h"
#include "framework/billing/BillingEditor.h"
#include "framework/billing/BillingRecords.h"
#include "framework/billing/StoreKit.h"
#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
namespace B = Billing;
// In registration order: a base before the classes that derive from it.
using BillingClassesList = managed::ClassList<
    // records
    B::Currency, B::Product, B::PrePurchaseProductIsset, B::PrePurchaseProduct, B::PurchasedProductIsset,
    B::PurchasedProduct, B::PurchaseError, B::QueryError, B::QueryRequestDelegate, B::SuccessQueryDelegate,
    B::FailureQueryDelegate, B::FailureQueryRequestDelegate, B::PrePurchaseRequestDelegate, B::PurchasedRequestDelegate,
    B::SuccessPurchaseDelegate, B::FailurePurchaseDelegate, B::FailurePurchasedRequestDelegate, B::QueryContext,
    B::PurchaseContext,
    // flows and service
    B::IBilling, B::AbstractBilling, B::BillingService,
    // the store plug-in's managed side and the iOS back end
    B::AppleStoreKitTransactionState, B::AppleStoreKitProduct, B::AppleStoreKitError, B::AppleStoreKitTransaction,
    B::AppleStoreKitListener, B::AppleStoreKit, B::ConfigStoreKit, B::BillingIos,
    // the editor and Android back ends and the Android records
    B::BillingEditor, B::BillingAndroid, B::GoogleIabPurchase, B::GoogleIabSkuDetail, B::GoogleIabResult>;
static_assert(BillingClassesList::kCount == BillingClasses::kClassCount, "BillingClasses.h counts the folder's list");
}  // namespace

void BillingClasses::Register(managed::Image* image) { BillingClassesList::Register(image); }
}  // namespace Pinwale
