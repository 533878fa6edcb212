#include "framework/accounts/AccountsClasses.h"

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/AccountsConfig.h"
#include "framework/accounts/Signatures.h"
#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
namespace Acc = Accounts;
// In registration order: a base before the classes that derive from it, a value before the classes
// whose members take it.
using AccountsClassesList =
    managed::ClassList<Acc::Config, Acc::RandomString, Acc::RequestId, Acc::DeviceId, Acc::AuthCount, Acc::CommonKey,
                       Acc::SessionKey, Acc::IHashHmacSupport, Acc::AuthRequestSignature, Acc::RequestSignature,
                       Acc::ResponseSignature, Acc::IRsaEncryptSupport, Acc::MaskData>;
static_assert(AccountsClassesList::kCount == AccountsClasses::kClassCount,
              "AccountsClasses.h counts the folder's list");
}  // namespace

void AccountsClasses::Register(managed::Image* image) { AccountsClassesList::Register(image); }
}  // namespace Pinwale
