#include "game/effects/samples/SampleGameplayClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using SampleGameplayClassesList = managed::ClassList<>;
static_assert(SampleGameplayClassesList::kCount == SampleGameplayClasses::kClassCount,
              "SampleGameplayClasses.h counts the folder's list");
}  // namespace

void SampleGameplayClasses::Register(managed::Image* image) { SampleGameplayClassesList::Register(image); }
}  // namespace Vantor
