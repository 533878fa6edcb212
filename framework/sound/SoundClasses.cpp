#include "framework/sound/SoundClasses.h"

#include "framework/sound/Sound.h"
#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
// In registration order: a base before the classes that derive from it.
using SoundClassesList = managed::ClassList<Wwise::SoundFacadeClasses>;
static_assert(SoundClassesList::kCount == SoundClasses::kClassCount, "SoundClasses.h counts the folder's list");
}  // namespace

void SoundClasses::Register(managed::Image* image) { SoundClassesList::Register(image); }
}  // namespace Pinwale
