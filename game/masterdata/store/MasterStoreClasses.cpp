/*
 * Builds one compile-time list of the master store's managed classes and hands it to the image
 * that the caller passes to Register.
 */
#include "game/masterdata/store/MasterStoreClasses.h"

#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterData.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/masterdata/store/Sqlite.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using MasterStoreClassesList =
    managed::ClassList<Sqlite, Database::MasterSqliteClient, Model::Orvels::RecordCache, Model::Orvels::BaseMasterData,
                       Model::Orvels::MasterRecordSequence, Model::Orvels::MasterRecordEnumerator,
                       Model::Orvels::MConstant, Database::MasterData, Database::MasterSqliteService::SequenceState,
                       Database::MasterSqliteService>;
// The list holds ten entries now; an eleventh without raising kClassCount to 11 stops the build.
// Only the number is compared, so a wrong order or a swapped class passes.
static_assert(MasterStoreClassesList::kCount == MasterStoreClasses::kClassCount,
              "MasterStoreClasses.h counts the folder's list");
}  // namespace

// The list is local to this source file, so other code reaches it through this call.
void MasterStoreClasses::Register(managed::Image* image) { MasterStoreClassesList::Register(image); }
}  // namespace Vantor
