#include "game/menus/signup/SignupMenuClasses.h"

#include "game/menus/signup/SignupScene.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::Signup;
using SignupMenuClassesList = managed::ClassList<SignupView, SignupScene>;
static_assert(SignupMenuClassesList::kCount == SignupMenuClasses::kClassCount,
              "SignupMenuClasses.h counts the folder's list");
}  // namespace

void SignupMenuClasses::Register(managed::Image* image) { SignupMenuClassesList::Register(image); }
}  // namespace Vantor
