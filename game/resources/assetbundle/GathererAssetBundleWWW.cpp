/*
 * Brings "[AB]" bundles from the network to an opened engine bundle, one item after another.
 * AcquireRoutine first asks the engine's cache, then the local cache folder, and downloads only if
 * neither has the wanted version; it then opens the local file by its file URL and hands the
 * bundle on. The transfer reports to a static handler, and its outcome travels in a DownloadState
 * that the coroutine polls each frame. Files ending in ".byte" take a separate path through the
 * decrypt hook. One failed download or unopened bundle does not stop the items after it.
 */
#include "game/resources/assetbundle/GathererAssetBundleWWW.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "framework/network/PartFile.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/core/CacheDownload.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/download/WebClientExt.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/net/WebClient.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/web/WWW.h"

namespace Pellings::PluginAssetBundle {
namespace {
using BytesHolder = System::Collections::Generic::List<ByteArray*>;

// Without a hook, or when the hook has no version for the bundle, version 1 is used, so the cache
// checks always have a number to compare.
int32_t BundleVersion(System::String* bundleName) {
    OptionalIntProvider* hook = ResourceManager::get_VersionProviderFunc();
    if (hook == nullptr) return 1;
    const managed::Nullable<int32_t> version = hook->Invoke(bundleName);
    return version.hasValue ? version.value : 1;
}

System::String* LocalPathOf(System::String* name) {
    return System::String::New(FileSystem::get_FSPath()->ToUTF8() + "/" + managed::ToUTF8(name));
}

// A coroutine cannot return the decrypted bytes, so they are dropped into a list; a list still
// empty afterwards means that no result was given.
BytesCallback* CollectBytes(BytesHolder* holder) {
    return managed::NewDelegate<BytesCallback>([holder](ByteArray* plain) { holder->Add(plain); });
}

// Captures nothing: the transfer's state arrives with the event as its user state.
System::ComponentModel::AsyncCompletedEventHandler* BundleDownloadHandler() {
    return managed::NewDelegate<System::ComponentModel::AsyncCompletedEventHandler>(
        [](System::Object* sender, System::ComponentModel::AsyncCompletedEventArgs* e) {
            GathererAssetBundleWWW::WebClientDownloadFileCompleted(sender, e);
        });
}

// Touches spaces only: "my ui" becomes "my%20ui".
System::String* EscapeSpaces(System::String* uri) {
    return managed::StringOps::Replace(uri, MORVA_LITERAL(" "), MORVA_LITERAL("%20"));
}

void ReportWWW(Pinwale::ILogger* logger, const std::string& text) { logger->Error(System::String::New(text)); }
}  // namespace

bool GathererAssetBundleWWW::DownloadState::get_HasError() const {
    // An empty message counts as success, so each failure must leave a text that is not empty.
    return ErrorMessage != nullptr && ErrorMessage->Length() > 0;
}

GathererAssetBundleWWW::GathererAssetBundleWWW(ResourceManagerImpl* owner)
    : rmi(owner), logger(Pinwale::Logger::Get<GathererAssetBundleWWW>()) {}

bool GathererAssetBundleWWW::CanProcessPath(System::String* path, System::Type*) {
    // The prefix must stand at the very start and match in case.
    return path != nullptr && path->View().starts_with(u"[AB]");
}

IGatherer* GathererAssetBundleWWW::Clone() { return managed::New<GathererAssetBundleWWW>(rmi); }

PathGroups* GathererAssetBundleWWW::PreprocessPaths(PathList* paths, System::Type* type) {
    return PreprocessWithFilter(this, paths, type);
}

System::Collections::IEnumerator* GathererAssetBundleWWW::Acquire(AsyncItemList* items, JobPreprocessStatusEnum) {
    return AcquireRoutine(this, items);
}

// Each child coroutine is yielded, so an item is finished before the next begins and at most one
// transfer of this routine runs at a time.
managed::Enumerator GathererAssetBundleWWW::AcquireRoutine(GathererAssetBundleWWW* self, AsyncItemList* items) {
    for (int32_t i = 0; i < items->Count(); ++i) {
        AsyncItem* item = (*items)[i];
        System::String* bundleName = WithoutBundlePrefix(item->get_A());
        const int32_t version = BundleVersion(bundleName);
        System::String* localPath = LocalPathOf(bundleName);
        System::String* localUri = System::String::New(FileUriText(localPath->ToUTF8()));
        FileSystem* files = self->rmi->Filesystem;
        // Spaces escaped for every engine request of the file, so that the engine cache's key is the
        // URL its load used (the cache folder's path may hold a space).
        if (!MorvaEngine::Caching::IsVersionCached(EscapeSpaces(localUri), version)) {
            // With version 3 on disk and version 4 wanted, the entry is removed here and the next
            // test then sees no file and downloads. The order of the two tests is what makes this
            // work.
            if (files->Contains(bundleName) && files->GetVersion(bundleName) != version) files->RemoveEntry(bundleName);
            if (!files->Contains(bundleName)) {
                // A fresh state for each item, so an error from one bundle is not read as the
                // failure of the next.
                auto* state = managed::New<DownloadState>();
                co_yield self->rmi->LaunchCoroutine(ProcessWebClientToLocal(self, bundleName, version, state));
                // Skips opening the file; the item gets no data, but the finish after the loop is
                // still raised.
                if (state->get_HasError()) continue;
            }
        }
        co_yield self->rmi->LaunchCoroutine(ProcessLocalAsWWW(self, item, localUri, version));
        // A plain bundle is loaded through the engine's versioned cache, so the local copy is
        // dropped after the load, whatever its result. A ".byte" file stays, as it is read from
        // disk each time.
        if (ExtensionOf(localPath->ToUTF8()) != ".byte" && files->Contains(bundleName)) files->RemoveEntry(bundleName);
    }
    self->RaiseAcquireFinished();
}

// Leaves its result in the state, where HasError tells the caller whether the file may be opened.
// The file is entered in the file system's records only after success.
managed::Enumerator GathererAssetBundleWWW::ProcessWebClientToLocal(GathererAssetBundleWWW* self,
                                                                    System::String* bundleName, int32_t version,
                                                                    DownloadState* state) {
    System::String* localPath = LocalPathOf(bundleName);
    UrlFunc* urlHook = ResourceManager::get_UrlProviderFunc();
    System::String* fullUrl = urlHook != nullptr ? urlHook->Invoke(bundleName) : nullptr;
    OptionalLongProvider* sizeHook = ResourceManager::get_SizeProviderFunc();
    if (sizeHook != nullptr) {
        const managed::Nullable<int64_t> size = sizeHook->Invoke(bundleName);
        // Without a known size the state keeps its default, which is then what the completion
        // check receives.
        if (size.hasValue) state->expectedSize = size.value;
    }
    state->localPath = localPath;
    auto* client = managed::New<WebClientExt::WebClient>();
    auto* endOfFrame = managed::New<MorvaEngine::WaitForEndOfFrame>();
    // Attached before the transfer starts, so even an immediate completion is seen.
    client->add_DownloadFileCompleted(BundleDownloadHandler());
    // No address (no master record) or no folder: a failed transfer, never started.
    if (System::String::IsNullOrEmpty(fullUrl)) {
        state->ErrorMessage = MORVA_LITERAL("no download address");
        // Each failed branch must also clear Downloading, since the wait below ends on nothing
        // else.
        state->set_Downloading(false);
    } else if (!CreateRouteDirectories(localPath->ToUTF8())) {
        state->ErrorMessage = MORVA_LITERAL("the cache folder could not be made");
        state->set_Downloading(false);
    } else {
        // The transfer writes to a claimed part file and not to the final name, so an interrupted
        // one leaves no half file where a bundle is expected.
        const std::string part = Pinwale::Network::ClaimPartFile(localPath->ToUTF8());
        state->partPath = System::String::New(part);
        System::Exception* error = managed::CatchManaged(
            [&] { client->DownloadFileAsync(managed::New<System::Uri>(fullUrl), state->partPath, state); });
        if (error != nullptr) {
            // The completion handler will not run for a transfer that never started, so the claim
            // is given back here.
            Pinwale::Network::ReleasePartFile(part);
            state->ErrorMessage = error->get_Message();
            // An exception without text would otherwise pass for success and enter a file that was
            // never fetched.
            if (!state->get_HasError()) state->ErrorMessage = MORVA_LITERAL("the transfer could not start");
            state->set_Downloading(false);
        }
    }
    while (state->get_Downloading()) co_yield endOfFrame;
    if (state->get_HasError()) {
        ReportWWW(self->logger, "Failed downloading asset bundle from " + managed::ToUTF8(fullUrl) +
                                    ". error: " + managed::ToUTF8(state->ErrorMessage));
    } else {
        self->rmi->Filesystem->AddEntry(bundleName, version);
    }
    // Disposed only after the wait, as the client must live as long as its transfer.
    client->Dispose();
}

// The completion check receives both paths, the expected size and the transfer's outcome, and
// answers with an error text, empty on success.
void GathererAssetBundleWWW::WebClientDownloadFileCompleted(System::Object*,
                                                            System::ComponentModel::AsyncCompletedEventArgs* e) {
    auto* state = managed::As<DownloadState*>(e->get_UserState());
    if (state == nullptr) return;
    const std::string message =
        CompleteCacheDownload(managed::ToUTF8(state->localPath), managed::ToUTF8(state->partPath), state->expectedSize,
                              e->get_Error(), e->get_Cancelled());
    if (!message.empty()) state->ErrorMessage = System::String::New(message);
    // Must come last: the polling coroutine reads ErrorMessage as soon as it sees this flag drop.
    state->set_Downloading(false);
}

managed::Enumerator GathererAssetBundleWWW::ProcessLocalAsWWW(GathererAssetBundleWWW* self, AsyncItem* item,
                                                              System::String* localUri, int32_t version) {
    const std::string uriText = managed::ToUTF8(localUri);
    const std::string path = uriText.substr(std::string("file://").size());
    MorvaEngine::AssetBundle* bundle = nullptr;
    if (ExtensionOf(path) != ".byte") {
        MorvaEngine::WWW* www = MorvaEngine::WWW::LoadFromCacheOrDownload(EscapeSpaces(localUri), version);
        co_yield www;
        // Taken before Dispose, while the request still owns its result.
        bundle = www->get_assetBundle();
        www->Dispose();
    } else {
        auto* www = managed::New<MorvaEngine::WWW>(EscapeSpaces(localUri));
        co_yield www;
        System::String* error = www->get_error();
        // A read error is only logged. The empty or missing bytes then go through decryption, and
        // the failure is handled where no bundle comes out.
        if (!System::String::IsNullOrEmpty(error)) ::Debug::Log(error);
        DecryptFunc* decrypt = ResourceManager::get_DecryptProviderFunc();
        if (decrypt == nullptr) {
            // A missing hook is thrown, not logged, so it ends the routine instead of being
            // skipped like a bad file.
            managed::Throw(managed::New<MorvaEngine::MorvaException>(
                MORVA_LITERAL("File is encrypted but no decrypt function was provided")));
        }
        System::String* name = WithoutBundlePrefix(item->get_A());
        auto* holder = managed::New<BytesHolder>();
        // The bytes are fetched before Dispose for use in the decrypt call that follows.
        ByteArray* encrypted = www->get_bytes();
        www->Dispose();
        co_yield self->rmi->LaunchCoroutine(
            decrypt->Invoke(encrypted != nullptr ? encrypted : ByteArray::New(0), name, CollectBytes(holder)));
        // No result, or a null one, becomes an empty array, so the engine call is never given
        // null.
        ByteArray* plain = holder->Count() > 0 && (*holder)[0] != nullptr ? (*holder)[0] : ByteArray::New(0);
        MorvaEngine::AssetBundleCreateRequest* create = MorvaEngine::AssetBundle::CreateFromMemory(plain);
        co_yield create;
        bundle = create->get_assetBundle();
        if (bundle == nullptr) {
            ReportWWW(self->logger,
                      "GathererAssetBundleWWW.Acquire Shouldn't happen. Decrypting error: " + managed::ToUTF8(name));
            // A cached file that cannot be deciphered or opened would fail on every load: dropped, so
            // the next request downloads it again.
            FileSystem* files = self->rmi->Filesystem;
            if (files->Contains(name)) files->RemoveEntry(name);
        }
    }
    // The single exit for both paths. Without a bundle nothing is raised for the item, and the
    // calling routine goes on to the next.
    if (bundle != nullptr) self->RaiseDataAcquired(item, bundle);
}

// The paths and the expected size are not registered; only C++ code here reads them.
MORVA_BIND(GathererAssetBundleWWW::DownloadState) {
    MORVA_FIELD(ErrorMessage);
    MORVA_PROPERTY(Downloading);
    MORVA_GETTER(HasError);
}

MORVA_BIND(GathererAssetBundleWWW) {
    MORVA_FIELD(rmi, managed::FieldAttr::Private);
    MORVA_FIELD(logger, managed::FieldAttr::Private);
    MORVA_METHOD(Acquire, managed::kVirtualMethod);
    MORVA_METHOD(CanProcessPath, managed::kVirtualMethod);
    MORVA_METHOD(Clone, managed::kVirtualMethod);
    MORVA_METHOD(PreprocessPaths, managed::kVirtualMethod);
}

}  // namespace Pellings::PluginAssetBundle
