#include "game/resources/core/ResourcesRegistration.h"

#include "game/resources/assetbundle/ResourceAssetBundleClasses.h"
#include "game/resources/core/ResourceCoreClasses.h"
#include "game/resources/download/ResourceDownloadClasses.h"
#include "game/resources/raw/ResourceRawClasses.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"

namespace Pellings {
namespace {
// One family per folder, each listing its own classes; a family whose classes derive from
// another folder's comes after it.
using ResourcesClassList =
    managed::ClassList<ResourceCoreClasses, ResourceDownloadClasses, ResourceAssetBundleClasses, ResourceRawClasses>;
bool s_ResourcesClassesRegistered = false;
}  // namespace

void RegisterResourcesClasses() {
    if (s_ResourcesClassesRegistered) return;
    s_ResourcesClassesRegistered = true;
    ResourcesClassList::Register(managed::GetGameImage());
}

size_t ResourcesClassCount() { return ResourcesClassList::kCount; }
}  // namespace Pellings
