/*
 * Turns requested image names into textures, one item after another, in coroutines run by the
 * resource manager. For each name the wanted version is compared with the index of the cache
 * folder; a missing or outdated image is first downloaded to a part file, and the cached file is
 * then loaded through a local web request. The download finishes on another thread, and a
 * DownloadState carries its outcome back to the coroutine that polls it. The index entry is added
 * only after the file is in place, so an indexed name can be loaded without network.
 */
#include "game/resources/raw/GathererRawImageAsync.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/network/PartFile.h"
#include "framework/network/WebClientCustomized.h"
#include "game/resources/core/CacheDownload.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/net/WebClient.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/web/WWW.h"

namespace Pellings::PluginRaw {
namespace {
using TextureHolder = System::Collections::Generic::List<MorvaEngine::Texture2D*>;

// Without a hook, or when the hook answers with no value, the version is 1. Such an image is
// therefore downloaded once and then served from the cache until its entry goes away.
int32_t ImageVersion(System::String* name) {
    OptionalIntProvider* hook = ResourceManager::get_TextureVersionProviderFunc();
    if (hook == nullptr) return 1;
    const managed::Nullable<int32_t> version = hook->Invoke(name);
    return version.hasValue ? version.value : 1;
}

System::String* ImageLocalPath(System::String* name) {
    return System::String::New(FileSystem::get_FSPath()->ToUTF8() + "/" + managed::ToUTF8(name));
}
// The hook hands its texture to a callback instead of returning it, so the delegate stores it in a
// list that the waiting coroutine reads afterwards. The list stays empty if the hook delivers
// nothing.
TextureCallback* CollectTexture(TextureHolder* holder) {
    return managed::NewDelegate<TextureCallback>([holder](MorvaEngine::Texture2D* t) { holder->Add(t); });
}

System::ComponentModel::AsyncCompletedEventHandler* ImageDownloadHandler() {
    return managed::NewDelegate<System::ComponentModel::AsyncCompletedEventHandler>(
        [](System::Object* sender, System::ComponentModel::AsyncCompletedEventArgs* e) {
            GathererRawImageAsync::WebClientDownloadFileCompleted(sender, e);
        });
}
}  // namespace

bool GathererRawImageAsync::DownloadState::get_HasError() const {
    return ErrorMessage != nullptr && ErrorMessage->Length() > 0;
}

GathererRawImageAsync::GathererRawImageAsync(ResourceManagerImpl* owner)
    : rmi(owner), logger(Pinwale::Logger::Get<GathererRawImageAsync>()) {}

// The type must be exactly Texture2D. Endings are compared case by case, so ".png" does not accept
// "title.PNG"; null entries in the list are passed over.
bool GathererRawImageAsync::CanProcessPath(System::String* path, System::Type* type) {
    if (type == nullptr || type != managed::TypeOf<MorvaEngine::Texture2D>() || path == nullptr) return false;
    managed::Array<System::String*>* exts = ResourceManager::get_GathererRawImageSupportsExt();
    if (exts == nullptr) return false;
    for (System::String* ext : *exts) {
        if (ext != nullptr && path->View().ends_with(ext->View())) return true;
    }
    return false;
}

IGatherer* GathererRawImageAsync::Clone() { return managed::New<GathererRawImageAsync>(rmi); }

PathGroups* GathererRawImageAsync::PreprocessPaths(PathList* paths, System::Type* type) {
    return PreprocessWithFilter(this, paths, type);
}

System::Collections::IEnumerator* GathererRawImageAsync::Acquire(AsyncItemList* items, JobPreprocessStatusEnum) {
    return AcquireRoutine(this, items);
}

// Each yield waits for the child coroutine, so items never overlap and deliveries keep the order
// of the list.
managed::Enumerator GathererRawImageAsync::AcquireRoutine(GathererRawImageAsync* self, AsyncItemList* items) {
    for (int32_t i = 0; i < items->Count(); ++i) {
        AsyncItem* item = (*items)[i];
        System::String* name = item->get_A();
        const int32_t version = ImageVersion(name);
        System::String* localUri = System::String::New(FileUriText(ImageLocalPath(name)->ToUTF8()));
        FileSystem* files = self->rmi->Filesystem;
        // Any difference counts, a lower version as well as a higher one. With 2 cached and 3
        // wanted, the entry goes, the check below finds nothing, and the image is downloaded and
        // indexed as 3.
        if (files->Contains(name) && files->GetVersion(name) != version) files->RemoveEntry(name);
        if (!files->Contains(name)) {
            auto* state = managed::New<DownloadState>();
            co_yield self->rmi->LaunchCoroutine(ProcessWebClientToLocal(self, name, version, state));
            // A failed image is passed over without a delivery. It has no index entry, so the next
            // request tries the download again.
            if (state->get_HasError()) continue;
        }
        co_yield self->rmi->LaunchCoroutine(ProcessLocalAsWWW(self, item, localUri, version));
    }
    // Raised once per run, also when the list is empty or some downloads failed.
    self->RaiseAcquireFinished();
}

managed::Enumerator GathererRawImageAsync::ProcessWebClientToLocal(GathererRawImageAsync* self,
                                                                   System::String* imageName, int32_t version,
                                                                   DownloadState* state) {
    System::String* localPath = ImageLocalPath(imageName);
    UrlFunc* urlHook = ResourceManager::get_TextureUrlProviderFunc();
    System::String* fullUrl = urlHook != nullptr ? urlHook->Invoke(imageName) : nullptr;
    state->localPath = localPath;
    auto* client = managed::New<Pinwale::Network::WebClientCustomized>();
    auto* endOfFrame = managed::New<MorvaEngine::WaitForEndOfFrame>();
    client->add_DownloadFileCompleted(ImageDownloadHandler());
    if (System::String::IsNullOrEmpty(fullUrl)) {
        state->ErrorMessage = MORVA_LITERAL("no download address");
        // Downloading starts out true, so each path on which no transfer runs has to clear it, or
        // the wait loop below would never end.
        state->set_Downloading(false);
    } else if (!CreateRouteDirectories(localPath->ToUTF8())) {
        state->ErrorMessage = MORVA_LITERAL("the cache folder could not be made");
        state->set_Downloading(false);
    } else {
        const std::string part = Pinwale::Network::ClaimPartFile(localPath->ToUTF8());
        // Both paths must be in the state before the transfer starts, because the completion
        // handler reads them and may run on another thread before the call below returns.
        state->partPath = System::String::New(part);
        // An exception, from the address or from the start itself, comes back as a value, so the
        // part file can be released and the flag cleared. The state travels as the user token,
        // which is how the static handler finds it.
        System::Exception* error = managed::CatchManaged(
            [&] { client->DownloadFileAsync(managed::New<System::Uri>(fullUrl), state->partPath, state); });
        if (error != nullptr) {
            Pinwale::Network::ReleasePartFile(part);
            state->ErrorMessage = MORVA_LITERAL("the transfer could not start");
            state->set_Downloading(false);
        }
    }
    while (state->get_Downloading()) co_yield endOfFrame;
    // Added here, after the wait, and not in the handler, so the index is changed from the
    // coroutine. An entry for a failed download would make later requests skip the download and
    // load a file that is not there.
    if (!state->get_HasError()) self->rmi->Filesystem->AddEntry(imageName, version);
    client->Dispose();
}

void GathererRawImageAsync::WebClientDownloadFileCompleted(System::Object*,
                                                           System::ComponentModel::AsyncCompletedEventArgs* e) {
    auto* state = managed::As<DownloadState*>(e->get_UserState());
    if (state == nullptr) return;
    // An empty message means success. This runs before the flag is cleared, so the coroutine
    // cannot go on while the part file is still being dealt with.
    const std::string message = CompleteCacheDownload(
        managed::ToUTF8(state->localPath), managed::ToUTF8(state->partPath), -1, e->get_Error(), e->get_Cancelled());
    if (!message.empty()) state->ErrorMessage = System::String::New(message);
    state->set_Downloading(false);
}

managed::Enumerator GathererRawImageAsync::ProcessLocalAsWWW(GathererRawImageAsync* self, AsyncItem* item,
                                                             System::String* localUri, int32_t) {
    const std::string uriText = managed::ToUTF8(localUri);
    const std::string path = uriText;
    // Only the request gets the escaped address; the extension check and the last log line use the
    // unescaped one.
    System::String* escaped = managed::StringOps::Replace(localUri, MORVA_LITERAL(" "), MORVA_LITERAL("%20"));
    auto* www = managed::New<MorvaEngine::WWW>(escaped);
    co_yield www;
    MorvaEngine::Texture2D* result = nullptr;
    System::String* error = www->get_error();
    if (System::String::IsNullOrEmpty(error)) {
        if (ExtensionOf(path) == managed::ToUTF8(ResourceManager::get_EncryptedTextureExt())) {
            // Without a hook an enciphered image yields no texture and ends in the error at the
            // bottom.
            if (TextureFunc* hook = ResourceManager::get_TextureProviderFunc()) {
                auto* holder = managed::New<TextureHolder>();
                System::String* name =
                    managed::StringOps::Replace(item->get_A(), MORVA_LITERAL("[AB]"), System::String::Empty());
                co_yield self->rmi->LaunchCoroutine(hook->Invoke(www->get_bytes(), name, CollectTexture(holder)));
                // If the hook called back more than once, the first texture counts.
                if (holder->Count() > 0) result = (*holder)[0];
            }
        } else {
            result = www->get_texture();
        }
    } else {
        self->logger->Error(System::String::New("WWW can't load texture. url: " + managed::ToUTF8(escaped)));
    }
    // The bytes or the texture have been taken from the request by now, so it can be released
    // before the result is delivered.
    www->Dispose();
    if (result != nullptr) {
        self->RaiseDataAcquired(item, result);
    } else {
        // Also reached after a failed request, which therefore logs two errors, one with the
        // escaped address and one with the plain one.
        self->logger->Error(System::String::New("GathererRawImageAsync.Acquire Shouldn't happen. path: " + path));
    }
}

MORVA_BIND(GathererRawImageAsync::DownloadState) {
    MORVA_FIELD(ErrorMessage);
    MORVA_PROPERTY(Downloading);
    MORVA_GETTER(HasError);
}

MORVA_BIND(GathererRawImageAsync) {
    MORVA_FIELD(rmi, managed::FieldAttr::Private);
    MORVA_FIELD(logger, managed::FieldAttr::Private);
    MORVA_METHOD(Acquire, managed::kVirtualMethod);
    MORVA_METHOD(CanProcessPath, managed::kVirtualMethod);
    MORVA_METHOD(Clone, managed::kVirtualMethod);
    MORVA_METHOD(PreprocessPaths, managed::kVirtualMethod);
}

}  // namespace Pellings::PluginRaw
