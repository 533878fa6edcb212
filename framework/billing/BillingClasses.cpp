#include "framework/billing/BillingClasses.h"

#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
// In registration order: a base before the classes that derive from it.
using BillingClassesList = managed::ClassList<>;
static_assert(BillingClassesList::kCount == BillingClasses::kClassCount, "BillingClasses.h counts the folder's list");
}  // namespace

void BillingClasses::Register(managed::Image* image) { BillingClassesList::Register(image); }
}  // namespace Pinwale
