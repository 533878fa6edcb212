#include "framework/social/SocialClasses.h"

#include "framework/social/GameService.h"
#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
// In registration order: a base before the classes that derive from it.
using SocialClassesList = managed::ClassList<Social::GameService::GameServiceClasses>;
static_assert(SocialClassesList::kCount == SocialClasses::kClassCount, "SocialClasses.h counts the folder's list");
}  // namespace

void SocialClasses::Register(managed::Image* image) { SocialClassesList::Register(image); }
}  // namespace Pinwale
