/*
 * Collects the managed types of the resource core in one compile-time list and registers them with
 * an image in a single call. The list includes enums, interfaces and delegates as well as ordinary
 * classes.
 */
#include "game/resources/core/ResourceCoreClasses.h"

#include "game/resources/core/Config.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/Gatherers.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/Reaper.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "platform/managed/Binding.h"

namespace Pellings {
namespace {
// In registration order: a base before the classes that derive from it.
using ResourceCoreClassesList =
    managed::ClassList<PriorityEnum, LifeTimeEnum, CategoryEnum, JobPreprocessStatusEnum, IItem, ILifeTimed,
                       ILifeTimedConsumer, ICategorizable, IPrioritizable, IReleasable, ITyped, IUniqueID, ICanAccessDB,
                       IData, IPoolManaged, IFamily, IGatherer, TupleDefinitions, Constants, GuidComparer, Database,
                       SchedulerJobParams, SchedulerJob, JobSynchronous, JobAsynchronous, Scheduler, GathererSync,
                       GathererASync, GathererLocalAsync, GathererLocalSync, GathererWWW, Utility, ObjectDefinition,
                       PoolBucket, ResourcePoolManaged, FamilyPoolable, ResourceManagerExtPoolable, ::PoolManaged,
                       ResourceUnique, FamilyUnique, ResourceManagerExtUnique, Config, FileSystem, GrimReaper,
                       Librarian, ResourceManagerImpl, OptionalIntProvider, OptionalLongProvider, ResourceManager>;
// Ties the list to the constant in the header, so neither can change in length alone. It compares
// counts only: a wrong order, or one class swapped for another, still passes.
static_assert(ResourceCoreClassesList::kCount == ResourceCoreClasses::kClassCount,
              "ResourceCoreClasses.h counts the folder's list");
}  // namespace

// The sole way to the list, which is private to this source; callers therefore need none of the
// class headers included above.
void ResourceCoreClasses::Register(managed::Image* image) { ResourceCoreClassesList::Register(image); }
}  // namespace Pellings
