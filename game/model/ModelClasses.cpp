#include "game/model/ModelClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ModelClassesList = managed::ClassList<>;
static_assert(ModelClassesList::kCount == ModelClasses::kClassCount, "ModelClasses.h counts the folder's list");
}  // namespace

void ModelClasses::Register(managed::Image* image) { ModelClassesList::Register(image); }
}  // namespace Vantor
