#include "framework/accounts/AccountsClasses.h"

#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
// In registration order: a base before the classes that derive from it.
using AccountsClassesList = managed::ClassList<>;
static_assert(AccountsClassesList::kCount == AccountsClasses::kClassCount,
              "AccountsClasses.h counts the folder's list");
}  // namespace

void AccountsClasses::Register(managed::Image* image) { AccountsClassesList::Register(image); }
}  // namespace Pinwale
