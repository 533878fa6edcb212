#include "game/effects/post-effects/PostEffectClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using PostEffectClassesList = managed::ClassList<>;
static_assert(PostEffectClassesList::kCount == PostEffectClasses::kClassCount,
              "PostEffectClasses.h counts the folder's list");
}  // namespace

void PostEffectClasses::Register(managed::Image* image) { PostEffectClassesList::Register(image); }
}  // namespace Vantor
