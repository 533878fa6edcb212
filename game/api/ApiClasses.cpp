#include "game/api/ApiClasses.h"

#include "game/api/JsonReader.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ApiClassesList = managed::ClassList<Common::Api::JsonReader>;
static_assert(ApiClassesList::kCount == ApiClasses::kClassCount, "ApiClasses.h counts the folder's list");
}  // namespace

void ApiClasses::Register(managed::Image* image) { ApiClassesList::Register(image); }
}  // namespace Vantor
