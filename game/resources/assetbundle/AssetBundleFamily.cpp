/*
 * Turns a delivered engine bundle into a database entry and tells the scheduler how to treat asset
 * loads whose bundle is still on its way. A request starts in CreateJob, which hooks this family
 * into the job parameters; the delivered data then comes back through that hook and is wrapped as
 * an entry under its name without the prefix. SchedulerPreprocess reads the job queue and may
 * append a new job's items to a queued one. The two path helpers give jobs, entries and callbacks
 * the same bundle name to compare.
 */
#include "game/resources/assetbundle/AssetBundleFamily.h"

#include <string>

#include "game/resources/assetbundle/AssetBundleGatherers.h"
#include "game/resources/assetbundle/GathererAssetBundleWWW.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"

namespace Pellings::PluginAssetBundle {

// "[AB]ui" gives "ui", the form used for database lookups and comparisons; null passes through.
System::String* WithoutBundlePrefix(System::String* path) {
    if (path == nullptr) return nullptr;
    return managed::StringOps::Replace(path, Constants::prefixAssetBundle(), System::String::Empty());
}

// "ui|icon" gives "ui". A path without "|" comes back as the same string object, and null stays
// null.
System::String* BundleOfAssetPath(System::String* path) {
    if (path == nullptr) return nullptr;
    const std::u16string_view view = path->View();
    const size_t bar = view.find(u'|');
    return bar == std::u16string_view::npos ? path : System::String::NewUtf16(std::u16string(view.substr(0, bar)));
}

// --- AssetBundleCache --------------------------------------------------------------------------------

AssetBundleCache::AssetBundleCache() : lifetimeTickStart(MorvaEngine::Time::get_time()) {}

System::Object* AssetBundleCache::get_Data() { return data.Get(); }

// The cast also gives null for a null value, so null throws too; an entry is emptied through
// Release, which writes the field directly. The throw comes before the assignment, so a refused
// value leaves the old bundle in place.
void AssetBundleCache::set_Data(System::Object* value) {
    auto* bundle = managed::As<MorvaEngine::AssetBundle*>(value);
    if (bundle == nullptr) {
        managed::Throw(managed::New<MorvaEngine::MorvaException>(
            MORVA_LITERAL("AssetBundleCache.Data.set Trying to set a different type to AssetBundleCache value")));
    }
    data = bundle;
}

void AssetBundleCache::Release() {
    // The test lets Release run twice: the second call finds no bundle to unload. Afterwards
    // get_AssetBundle returns null, which users of the entry must expect.
    if (data) data->Unload(false);
    data = nullptr;
}

// --- FamilyAssetBundle -------------------------------------------------------------------------------

SchedulerJob* FamilyAssetBundle::CreateJob(SchedulerJobParams* parameters) {
    if (parameters->type != managed::TypeOf<AssetBundleCache>()) return nullptr;
    // Changes the caller's parameters: the data the job delivers comes back to this family
    // instance.
    parameters->onSetupNewItems = managed::NewDelegate<SetupItemsFunc>(this, &FamilyAssetBundle::OnJobDataAcquired);
    return managed::New<JobAsynchronous>();
}

// Makes a list of exactly one entry. Data that is not an engine bundle throws in set_Data, so no
// half-filled entry is returned.
ItemList* FamilyAssetBundle::OnJobDataAcquired(System::Object* data, System::String* path,
                                               SchedulerJobParams* parameters) {
    auto* entry = managed::New<AssetBundleCache>();
    entry->set_Path(WithoutBundlePrefix(path));
    entry->set_Data(data);
    entry->set_LifeTime(parameters->lifetime);
    auto* items = managed::New<ItemList>(1);
    items->Add(entry);
    return items;
}

namespace {
// The bundle of an asset job: its first item's path up to "|".
System::String* BundleOfJob(JobAsynchronous* job) {
    // The first item can speak for the whole job because paths are grouped by bundle before
    // loading, and merging appends only items of the same bundle.
    if (job == nullptr || job->AsyncItems == nullptr || job->AsyncItems->Count() == 0) return nullptr;
    return BundleOfAssetPath((*job->AsyncItems)[0]->get_A());
}

bool IsBundleDownloading(System::String* bundle, System::Collections::Generic::List<SchedulerJob*>* queue) {
    for (int32_t j = 0; j < queue->Count(); ++j) {
        auto* job = managed::As<JobAsynchronous*>((*queue)[j]);
        // Only jobs of the download gatherer count. Their item paths carry the prefix, so it is
        // removed before comparing with the plain bundle name.
        if (job == nullptr || dynamic_cast<GathererAssetBundleWWW*>(job->get_Gatherer()) == nullptr) continue;
        for (int32_t i = 0; i < job->AsyncItems->Count(); ++i) {
            if (System::String::Equals(WithoutBundlePrefix((*job->AsyncItems)[i]->get_A()), bundle)) return true;
        }
    }
    return false;
}
}  // namespace

// Matters only for an asset load whose bundle has a queued download; other jobs are Clear. Say the
// queue holds the download of "[AB]ui": a new "ui|b" is merged if the first queued asset load is
// "ui|a", waits if that load is "fx|c", and is Clear if no asset load is queued.
JobPreprocessStatusEnum FamilyAssetBundle::SchedulerPreprocess(
    SchedulerJob* job, System::Collections::Generic::List<SchedulerJob*>* queue) {
    auto* asyncJob = managed::As<JobAsynchronous*>(job);
    if (asyncJob == nullptr || dynamic_cast<GathererAssetBundleAsync*>(job->get_Gatherer()) == nullptr)
        return JobPreprocessStatusEnum::Clear;
    System::String* bundle = BundleOfJob(asyncJob);
    if (bundle == nullptr || queue == nullptr || !IsBundleDownloading(bundle, queue))
        return JobPreprocessStatusEnum::Clear;
    for (int32_t j = 0; j < queue->Count(); ++j) {
        auto* queued = managed::As<JobAsynchronous*>((*queue)[j]);
        if (queued == nullptr || dynamic_cast<GathererAssetBundleAsync*>(queued->get_Gatherer()) == nullptr) continue;
        // The loop leaves at the first asset load it meets, whichever bundle that one is for;
        // later loads are not looked at.
        if (!System::String::Equals(BundleOfJob(queued), bundle)) return JobPreprocessStatusEnum::Wait;
        for (int32_t i = 0; i < asyncJob->AsyncItems->Count(); ++i) queued->AsyncItems->Add((*asyncJob->AsyncItems)[i]);
        return JobPreprocessStatusEnum::Merged;
    }
    return JobPreprocessStatusEnum::Clear;
}

LoadCallback* FamilyAssetBundle::CacheAssetBundleCompletion(ResourceManagerImpl* rmi, CategoryEnum category,
                                                            LoadCallback* callback) {
    return managed::NewDelegate<LoadCallback>([rmi, category, callback](System::Type* type, System::String* path) {
        System::String* name = WithoutBundlePrefix(path);
        // The entry is looked up when the callback runs, not when it is made, so one dropped in
        // between ends the call quietly.
        System::Object* entry = ItemObject(rmi->DB->Get(name));
        if (entry == nullptr || managed::InterfaceCast<IData>(entry) == nullptr) return;
        if (ICategorizable* categorized = managed::InterfaceCast<ICategorizable>(entry);
            categorized != nullptr && category != CategoryEnum::Default) {
            // ORed in, so categories set by earlier requests survive. Default is skipped above as
            // it adds nothing.
            categorized->set_Category(categorized->get_Category() | category);
        }
        // The caller receives the name without the prefix, not the path that was requested.
        if (callback != nullptr) callback->Invoke(type, name);
    });
}

// The interfaces repeat the base list of the class in the header. The fields are registered as
// private although C++ declares them public.
MORVA_BIND(AssetBundleCache) {
    b.Interface<IItem>();
    b.Interface<ILifeTimed>();
    b.Interface<ILifeTimedConsumer>();
    b.Interface<ICategorizable>();
    b.Interface<IReleasable>();
    b.Interface<IData>();
    MORVA_FIELD(category, managed::FieldAttr::Private);
    MORVA_FIELD(data, managed::FieldAttr::Private);
    MORVA_FIELD(lifetime, managed::FieldAttr::Private);
    MORVA_FIELD(lifetimeTickStart, managed::FieldAttr::Private);
    MORVA_FIELD(path, managed::FieldAttr::Private);
    MORVA_PROPERTY(LifeTime, managed::kVirtualMethod);
    MORVA_PROPERTY(TickStart, managed::kVirtualMethod);
    MORVA_PROPERTY(Category, managed::kVirtualMethod);
    MORVA_METHOD(Release, managed::kVirtualMethod);
    MORVA_PROPERTY(Path, managed::kVirtualMethod);
    MORVA_PROPERTY(Data, managed::kVirtualMethod);
    MORVA_GETTER(AssetBundle);
}

MORVA_BIND(FamilyAssetBundle) {
    b.Interface<IFamily>();
    MORVA_METHOD(CreateJob, managed::kVirtualMethod);
    MORVA_METHOD(OnJobDataAcquired);
    MORVA_METHOD(SchedulerPreprocess);
}

}  // namespace Pellings::PluginAssetBundle
