#include "game/menus/billing-confirm/BillingConfirmMenuClasses.h"

#include "game/menus/billing-confirm/BillingConfirmPopup.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::BillingConfirm;
using BillingConfirmMenuClassesList = managed::ClassList<BillingConfirmPopupView, BillingConfirmPopupScene>;
static_assert(BillingConfirmMenuClassesList::kCount == BillingConfirmMenuClasses::kClassCount,
              "BillingConfirmMenuClasses.h counts the folder's list");
}  // namespace

void BillingConfirmMenuClasses::Register(managed::Image* image) { BillingConfirmMenuClassesList::Register(image); }
}  // namespace Vantor
