/*
 * Loads assets named "bundle|asset", either at once from a bundle the database holds or in the
 * background. The background gatherer groups paths by bundle, counts itself as a user, requests or
 * awaits the bundle, then starts a load per item and polls them once a frame. Its wait depends on
 * two outside signals: the completion callback of its own request, and the scheduler's queue,
 * which shows whether a download is still pending. The use count is shared by all instances, and
 * each normal end of the routine gives its use back. The synchronous gatherer takes no part in
 * that count and needs its database set first.
 */
#include "game/resources/assetbundle/AssetBundleGatherers.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/assetbundle/GathererAssetBundleWWW.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"

namespace Pellings::PluginAssetBundle {
namespace {
using UsageMap = System::Collections::Generic::Dictionary<System::String*, uint32_t>;
using BundleLoad = Tuple<AsyncItem*, MorvaEngine::AssetBundleRequest*>;
using BundleLoads = System::Collections::Generic::List<BundleLoad*>;

// Empty until get_usageCount first asks for it, so code should go through that method and not read
// the root directly.
managed::StaticRoot<UsageMap> s_usageCount{managed::StaticImage::Game};

[[noreturn]] void ThrowBundleError(const char* message) {
    managed::Throw(managed::New<MorvaEngine::MorvaException>(System::String::New(message)));
}

// Lets log texts be joined without a null test.
std::u16string BundleText(System::String* text) {
    return text != nullptr ? std::u16string(text->View()) : std::u16string();
}

// The two parts of "bundle|asset", or false for any other count of "|".
bool SplitAssetPath(System::String* path, System::String*& bundle, System::String*& asset) {
    if (path == nullptr) return false;
    const std::u16string_view view = path->View();
    const size_t bar = view.find(u'|');
    // "ui|icon" has its bar at 2 and gives "ui" and "icon"; "ui" and "a|b|c" are refused with the
    // outputs left as they were. An empty part is accepted, so "ui|" gives an empty asset name.
    if (bar == std::u16string_view::npos || view.find(u'|', bar + 1) != std::u16string_view::npos) return false;
    bundle = System::String::NewUtf16(std::u16string(view.substr(0, bar)));
    asset = System::String::NewUtf16(std::u16string(view.substr(bar + 1)));
    return true;
}

AssetBundleCache* EntryOf(System::String* bundle) {
    ResourceManagerImpl* rmi = ResourceManagerImpl::get_Instance();
    // With the resource manager gone this gives null, so callers handle that case like a bundle
    // that is not cached.
    return managed::IsAlive(rmi) ? rmi->Get<AssetBundleCache>(bundle) : nullptr;
}

// Whether a queued bundle job still fetches "[AB]" + bundle.
bool BundleJobQueued(System::String* bundle) {
    ResourceManagerImpl* rmi = ResourceManagerImpl::get_Instance();
    // No manager, scheduler or queue counts as "not queued", which lets a waiting routine stop
    // instead of waiting for a download that cannot come.
    if (!managed::IsAlive(rmi) || rmi->scheduler == nullptr || rmi->scheduler->asyncQueue == nullptr) return false;
    JobList* queue = rmi->scheduler->asyncQueue;
    for (int32_t j = 0; j < queue->Count(); ++j) {
        auto* job = managed::As<JobAsynchronous*>((*queue)[j]);
        if (job == nullptr || dynamic_cast<GathererAssetBundleWWW*>(job->get_Gatherer()) == nullptr) continue;
        for (int32_t i = 0; i < job->AsyncItems->Count(); ++i) {
            if (System::String::Equals(WithoutBundlePrefix((*job->AsyncItems)[i]->get_A()), bundle)) return true;
        }
    }
    return false;
}

// The counterpart of the increment in AcquireRoutine. A count of 2 becomes 1; a count of 1 removes
// the key and gives the entry a Short lifetime, replacing the Never it was requested with. A
// bundle without a count is ignored, and an entry already gone is tolerated.
void GiveBackUse(System::String* bundle) {
    UsageMap* usage = GathererAssetBundleAsync::get_usageCount();
    uint32_t count = 0;
    if (!usage->TryGetValue(bundle, &count)) return;
    if (count <= 1) {
        usage->Remove(bundle);
        if (AssetBundleCache* entry = EntryOf(bundle)) entry->set_LifeTime(LifeTimeEnum::Short);
    } else {
        usage->set_Item(bundle, count - 1);
    }
}
}  // namespace

// --- Asynchronous ------------------------------------------------------------------------------------

GathererAssetBundleAsync::GathererAssetBundleAsync() : logger(Pinwale::Logger::Get<GathererAssetBundleAsync>()) {}

UsageMap* GathererAssetBundleAsync::get_usageCount() {
    if (s_usageCount.Get() == nullptr) s_usageCount = managed::New<UsageMap>();
    return s_usageCount.Get();
}

bool GathererAssetBundleAsync::CanProcessPath(System::String* path, System::Type*) {
    if (path == nullptr) return false;
    int32_t bars = 0;
    // The comparison adds 0 or 1 for each character. Whether the bundle is loaded is not asked
    // here, since this gatherer can request it.
    for (char16_t c : path->View()) bars += c == u'|';
    return bars == 1;
}

// The clone has its own waitingForBundleDL, so one routine's completion cannot end another
// instance's wait.
IGatherer* GathererAssetBundleAsync::Clone() { return managed::New<GathererAssetBundleAsync>(); }

// Paths "ui|a", "fx|b", "ui|c" give the groups [ui|a, ui|c] and [fx|b]. Paths this gatherer cannot
// process are left out, and the result is null, not an empty list, when none fits.
PathGroups* GathererAssetBundleAsync::PreprocessPaths(PathList* paths, System::Type* type) {
    PathGroups* groups = nullptr;
    auto* byBundle = managed::New<System::Collections::Generic::Dictionary<System::String*, PathList*>>();
    for (int32_t i = 0; i < paths->Count(); ++i) {
        System::String* path = (*paths)[i];
        if (!CanProcessPath(path, type)) continue;
        System::String* bundle = BundleOfAssetPath(path);
        PathList* group = nullptr;
        if (!byBundle->TryGetValue(bundle, &group)) {
            group = managed::New<PathList>();
            byBundle->Add(bundle, group);
            if (groups == nullptr) groups = managed::New<PathGroups>();
            // The group is added while still empty; the dictionary and the result hold the same
            // list, so paths added later appear in both.
            groups->Add(group);
        }
        group->Add(path);
    }
    return groups;
}

// Only lowers the flag. The routine looks the entry up itself, so a notice without a usable entry
// is still noticed there.
void GathererAssetBundleAsync::OnAssetBundleDownloaded(System::Type*, System::String*) { waitingForBundleDL = false; }

System::Collections::IEnumerator* GathererAssetBundleAsync::Acquire(AsyncItemList* items,
                                                                    JobPreprocessStatusEnum status) {
    return AcquireRoutine(this, items, status);
}

// Runs in three stages: count the use, make sure the bundle entry exists, then start and poll the
// asset loads. Both normal exits raise the finish and call GiveBackUse, and a new exit after the
// increment must do the same or the bundle's count never returns to zero.
managed::Enumerator GathererAssetBundleAsync::AcquireRoutine(GathererAssetBundleAsync* self, AsyncItemList* items,
                                                             JobPreprocessStatusEnum status) {
    if (items == nullptr || items->Count() == 0)
        ThrowBundleError("GathererAssetBundle doesn't have any items to process");
    // The first path decides the bundle for every item, which holds because PreprocessPaths puts
    // one bundle in a group.
    System::String* bundle = BundleOfAssetPath((*items)[0]->get_A());
    auto* endOfFrame = managed::New<MorvaEngine::WaitForEndOfFrame>();
    AssetBundleCache* entry = EntryOf(bundle);
    UsageMap* usage = get_usageCount();
    uint32_t count = 0;
    usage->TryGetValue(bundle, &count);
    // A bundle not yet counted starts from 0 and is stored as 1. Counting before the wait matters:
    // another load of this bundle that ends meanwhile sees a count above one and does not shorten
    // the entry's lifetime.
    usage->set_Item(bundle, count + 1);
    if (entry == nullptr) {
        // Raised before the request is made, so a completion that arrives during the call is not
        // overwritten.
        self->waitingForBundleDL = true;
        // The items of a merged job were appended to another queued job, so a merged job is not
        // expected to fetch a bundle itself.
        if (status == JobPreprocessStatusEnum::Merged)
            ThrowBundleError("GathererAssetBundle.Acquire shouldn't not happen");
        if (status == JobPreprocessStatusEnum::Clear) {
            // The prefix routes the request to the download gatherer. The Never lifetime stands
            // until the last use is given back.
            ResourceManager::AddLoadRequest<AssetBundleCache>(
                System::String::NewUtf16(u"[AB]" + BundleText(bundle)), PriorityEnum::Asynchronous, LifeTimeEnum::Never,
                managed::NewDelegate<LoadCallback>(self, &GathererAssetBundleAsync::OnAssetBundleDownloaded));
        } else {
            self->waitingForBundleDL = false;  // another job fetches the bundle: its entry is awaited
        }
        // A bundle whose download ended without one raises no notice: its job leaving the queue ends the
        // wait too.
        for (;;) {
            // Under Clear the lowered flag is enough. Otherwise the flag is already down and
            // proves nothing, so the entry itself must have appeared.
            if (!self->waitingForBundleDL && (status == JobPreprocessStatusEnum::Clear || EntryOf(bundle) != nullptr))
                break;
            // Both tests are needed: an entry that exists means the callback may still be due, and
            // a queued job means the download may still deliver.
            if (EntryOf(bundle) == nullptr && !BundleJobQueued(bundle)) break;
            co_yield endOfFrame;
        }
        self->waitingForBundleDL = false;
        entry = EntryOf(bundle);
        if (entry == nullptr) {
            // No item receives data, but the finish is still raised and the use given back, so the
            // failed bundle does not stay counted.
            self->logger->Error(System::String::NewUtf16(u"Asset bundle hasn't been cached: " + BundleText(bundle)));
            self->RaiseAcquireFinished();
            GiveBackUse(bundle);
            co_return;
        }
    }
    MorvaEngine::AssetBundle* assetBundle = entry->get_AssetBundle();
    // Restarts the idle clock at the moment of use, so time since an earlier use does not count
    // against the entry.
    entry->set_TickStart(MorvaEngine::Time::get_time());
    auto* pending = managed::New<BundleLoads>(items->Count());
    for (int32_t i = 0; i < items->Count(); ++i) {
        AsyncItem* item = (*items)[i];
        System::String* bundleName = nullptr;
        System::String* assetName = nullptr;
        // An item whose path does not split is skipped without a log line and gets no data.
        if (!SplitAssetPath(item->get_A(), bundleName, assetName)) continue;
        SchedulerJobParams* parameters = item->get_B();
        System::Type* type = parameters != nullptr ? parameters->type : nullptr;
        if (type == nullptr) {
            type = managed::TypeOf<MorvaEngine::GameObject>();
            // The default type is also written back, so later readers of the parameters see the
            // type that was really loaded.
            if (parameters != nullptr) parameters->set_Type(type);
        }
        // Every load is started before any is awaited, so they can finish in any order.
        pending->Add(managed::New<BundleLoad>(item, assetBundle->LoadAsync(assetName, type)));
    }
    for (;;) {
        // Tested before the first yield, so a job with nothing to load ends at once. After the
        // last load is taken, one more frame passes before the finish is raised.
        if (pending->Count() == 0) {
            self->RaiseAcquireFinished();
            GiveBackUse(bundle);
            co_return;
        }
        int32_t index = 0;
        // The index moves only past unfinished loads, because RemoveAt shifts the next one into
        // the same place. With loads A, B, C and only B done, B is removed at index 1 and C is
        // then tested at index 1.
        while (index < pending->Count()) {
            BundleLoad* load = (*pending)[index];
            if (!load->get_B()->get_isDone()) {
                ++index;
                continue;
            }
            MorvaEngine::Object* asset = load->get_B()->get_asset();
            // A missing asset is logged and dropped from the list like a delivered one; keeping it
            // would hold the routine in this loop for good.
            if (managed::IsAlive(asset)) {
                self->RaiseDataAcquired(load->get_A(), asset);
            } else {
                self->logger->Error(
                    System::String::NewUtf16(u"GathererAssetBundle.Acquire AssetBundle doesn't contains path=" +
                                             BundleText(load->get_A()->get_A())));
            }
            pending->RemoveAt(index);
        }
        co_yield endOfFrame;
    }
}

// --- Synchronous -------------------------------------------------------------------------------------

GathererAssetBundleSync::GathererAssetBundleSync() : logger(Pinwale::Logger::Get<GathererAssetBundleSync>()) {}

bool GathererAssetBundleSync::CanProcessPath(System::String* path, System::Type*) {
    System::String* bundle = nullptr;
    System::String* asset = nullptr;
    // Refuses every path until set_Database was called. The split comes first because it fills the
    // bundle name that the database is asked for.
    return db != nullptr && SplitAssetPath(path, bundle, asset) && db->Contains<AssetBundleCache>(bundle);
}

// The database is not carried over; the clone needs its own set_Database call.
IGatherer* GathererAssetBundleSync::Clone() { return managed::New<GathererAssetBundleSync>(); }

PathGroups* GathererAssetBundleSync::PreprocessPaths(PathList* paths, System::Type* type) {
    return PreprocessWithFilter(this, paths, type);
}

// Uses the database without testing it, so call it with paths that CanProcessPath accepted.
void GathererAssetBundleSync::Acquire(PathList* paths, System::Type*) {
    for (int32_t i = 0; i < paths->Count(); ++i) {
        System::String* path = (*paths)[i];
        System::String* bundle = nullptr;
        System::String* assetName = nullptr;
        if (!SplitAssetPath(path, bundle, assetName)) continue;
        AssetBundleCache* entry = db->Get<AssetBundleCache>(bundle);
        // The entry is fetched again and its bundle tested, since a released entry holds none.
        // Both cases end in the same error as a missing asset.
        MorvaEngine::Object* asset = entry != nullptr && entry->get_AssetBundle() != nullptr
                                         ? entry->get_AssetBundle()->Load(assetName)
                                         : nullptr;
        if (managed::IsAlive(asset)) {
            RaiseDataAcquired(path, asset);
        } else {
            logger->Error(System::String::NewUtf16(u"GathererAssetBundle.Acquire AssetBundle doesn't contains path=" +
                                                   BundleText(path)));
        }
    }
    // Raised once for the whole list, even when it is empty or each path failed.
    RaiseAcquireFinished();
}

MORVA_BIND(GathererAssetBundleAsync) {
    MORVA_FIELD(waitingForBundleDL, managed::FieldAttr::Private);
    MORVA_FIELD(logger, managed::FieldAttr::Private);
    MORVA_METHOD(Acquire, managed::kVirtualMethod);
    MORVA_METHOD(CanProcessPath, managed::kVirtualMethod);
    MORVA_METHOD(Clone, managed::kVirtualMethod);
    MORVA_METHOD(PreprocessPaths, managed::kVirtualMethod);
    MORVA_METHOD(OnAssetBundleDownloaded);
}

MORVA_BIND(GathererAssetBundleSync) {
    // The interface through which set_Database reaches this gatherer; the asynchronous one goes
    // through the resource manager instead.
    b.Interface<ICanAccessDB>();
    MORVA_FIELD(db, managed::FieldAttr::Private);
    MORVA_FIELD(logger, managed::FieldAttr::Private);
    MORVA_METHOD(Acquire, managed::kVirtualMethod);
    MORVA_METHOD(CanProcessPath, managed::kVirtualMethod);
    MORVA_METHOD(Clone, managed::kVirtualMethod);
    MORVA_METHOD(PreprocessPaths, managed::kVirtualMethod);
}

}  // namespace Pellings::PluginAssetBundle
