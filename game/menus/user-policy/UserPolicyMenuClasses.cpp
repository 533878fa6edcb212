#include "game/menus/user-policy/UserPolicyMenuClasses.h"

#include "game/menus/user-policy/UserPolicyScene.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::UserPolicy;
using UserPolicyMenuClassesList = managed::ClassList<UserPolicyScene>;
static_assert(UserPolicyMenuClassesList::kCount == UserPolicyMenuClasses::kClassCount,
              "UserPolicyMenuClasses.h counts the folder's list");
}  // namespace

void UserPolicyMenuClasses::Register(managed::Image* image) { UserPolicyMenuClassesList::Register(image); }
}  // namespace Vantor
