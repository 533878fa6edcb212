#include "game/effects/image-effects/ImageEffectClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ImageEffectClassesList = managed::ClassList<>;
static_assert(ImageEffectClassesList::kCount == ImageEffectClasses::kClassCount,
              "ImageEffectClasses.h counts the folder's list");
}  // namespace

void ImageEffectClasses::Register(managed::Image* image) { ImageEffectClassesList::Register(image); }
}  // namespace Vantor
