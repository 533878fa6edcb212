#include "game/common/CommonClasses.h"

#include "game/common/TransitionUtils.h"
#include "game/common/TweenUtils.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using CommonClassesList = managed::ClassList<Utils::TransitionUtils, Utils::TweenUtils, ExtensionTransform>;
static_assert(CommonClassesList::kCount == CommonClasses::kClassCount, "CommonClasses.h counts the folder's list");
}  // namespace

void CommonClasses::Register(managed::Image* image) { CommonClassesList::Register(image); }
}  // namespace Vantor
