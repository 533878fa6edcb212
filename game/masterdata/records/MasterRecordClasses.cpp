#include "game/masterdata/records/MasterRecordClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using MasterRecordClassesList = managed::ClassList<>;
static_assert(MasterRecordClassesList::kCount == MasterRecordClasses::kClassCount,
              "MasterRecordClasses.h counts the folder's list");
}  // namespace

void MasterRecordClasses::Register(managed::Image* image) { MasterRecordClassesList::Register(image); }
}  // namespace Vantor
