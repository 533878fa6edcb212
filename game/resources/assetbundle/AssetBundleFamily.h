#pragma once
// Loaded asset bundles as items of the resource database: one AssetBundleCache per bundle, keyed by
// the bundle name, made by FamilyAssetBundle from what a bundle job delivers. The family's scheduler
// pre-processor keeps asset loads of a bundle still downloading from starting a second download.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class AssetBundle;
}

namespace Pellings {
class ResourceManagerImpl;
}

namespace Pellings::PluginAssetBundle {

class AssetBundleCache : public System::Object,
                         public IItem,
                         public ILifeTimed,
                         public ILifeTimedConsumer,
                         public ICategorizable,
                         public IReleasable,
                         public IData {
    MORVA_CLASS("Pellings.PluginAssetBundle", AssetBundleCache, System::Object)
  public:
    AssetBundleCache();  // the idle clock starts now

    LifeTimeEnum get_LifeTime() override { return lifetime; }
    void set_LifeTime(LifeTimeEnum value) override { lifetime = value; }
    float get_TickStart() override { return lifetimeTickStart; }
    void set_TickStart(float value) override { lifetimeTickStart = value; }
    CategoryEnum get_Category() override { return category; }
    void set_Category(CategoryEnum value) override { category = value; }
    // Unloads the bundle, keeping the objects already loaded from it.
    void Release() override;
    System::String* get_Path() override { return path; }
    void set_Path(System::String* value) override { path = value; }
    System::Object* get_Data() override;
    // Only an engine asset bundle (MorvaException otherwise).
    void set_Data(System::Object* value) override;
    MorvaEngine::AssetBundle* get_AssetBundle() { return data.Get(); }

    CategoryEnum category = CategoryEnum::Default;
    managed::Ref<MorvaEngine::AssetBundle> data;
    LifeTimeEnum lifetime = LifeTimeEnum::Immediate;
    float lifetimeTickStart = 0;
    System::String* path = nullptr;
};

class FamilyAssetBundle : public System::Object, public IFamily {
    MORVA_CLASS("Pellings.PluginAssetBundle", FamilyAssetBundle, System::Object)
  public:
    // Requests of type AssetBundleCache only, always as background jobs.
    SchedulerJob* CreateJob(SchedulerJobParams* parameters) override;
    ItemList* OnJobDataAcquired(System::Object* data, System::String* path, SchedulerJobParams* parameters);
    // Clear, Merged (the job's items joined the first queued load of the same downloading bundle) or
    // Wait (another bundle's load is first in the queue).
    JobPreprocessStatusEnum SchedulerPreprocess(SchedulerJob* job,
                                                System::Collections::Generic::List<SchedulerJob*>* queue);

    // The completion a bundle request of the facade's CacheAssetBundle carries: ORs the category into
    // the delivered entry and raises the caller's callback, or nothing when the entry is gone.
    static LoadCallback* CacheAssetBundleCompletion(ResourceManagerImpl* rmi, CategoryEnum category,
                                                    LoadCallback* callback);
};

// "[AB]" removed everywhere.
System::String* WithoutBundlePrefix(System::String* path);
// The text before the first "|" (the whole path without one).
System::String* BundleOfAssetPath(System::String* path);

}  // namespace Pellings::PluginAssetBundle
