// The bundle download cache's readers over data from outside: a downloaded bundle stream written by the
// disk-cache decoders straight into a download folder (the contained files named by the stream) and
// moved into place, then read back as a cached bundle download; or a cached bundle's "__info" file
// (selector bit 0 set) as the cache reads it when a version is asked for and loaded, and the cache's own
// "__info" as it opens (bit 1). Input: a selector byte, then the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AssetBundleCreation.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Resources/CachedBundleDownload.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string s_BundleCacheRoot;
const char kFuzzBundleUrl[] = "http://cdn.example/packs/fuzz.morva3d";

void RunPreloadOperationNow(PreloadManagerOperation* operation) {
    operation->Perform();
    operation->IntegrateMainThread();
    operation->InvokeCoroutine();
    operation->Release();
}

void StartBundleCacheEngine() {
    fuzzsupport::StartEngineOnce({RegisterPlayerClasses},
                                 fuzzsupport::kStartManagerClassIDs | fuzzsupport::kStartGameObjectMessages, [] {
                                     CreatePathNamePersistentManager(2);
                                     SetPreloadQueueFunction(&RunPreloadOperationNow);
                                     char folder[] = "/tmp/morva-fuzz-cache-XXXXXX";
                                     if (mkdtemp(folder) == nullptr) std::abort();
                                     s_BundleCacheRoot = folder;
                                     SetUserCachesPath(s_BundleCacheRoot);
                                     std::atexit([] { DeleteFileOrDirectory(s_BundleCacheRoot); });
                                 });
}

// What the cache holds goes with each input: a fresh registry over the folder, its scan done.
void OpenFreshCache() {
    GetBundleCacheRegistry().Setup();
    GetBundleCacheRegistry().GetFolder()->WaitForScan();
}

// Asks for the cached bundle as a script's cached download would, then lets it go.
void LoadCachedBundle(int version) {
    WWWCached* request = new WWWCached(kFuzzBundleUrl, version, 0);
    for (int i = 0; i < 8 && !request->Poll(); ++i) {
    }
    request->GetError();
    if (Morva::AssetBundle* bundle = request->ExtractAssetBundle())
        if (bundle->GetCachedFiles() != nullptr) UnloadRejectedAssetBundle(bundle);
    request->Release();
}

void StoreDownloadedStream(const uint8_t* data, size_t size) {
    WebStream* stream = new WebStream(kFuzzBundleUrl, 1, 0);
    stream->Retain();
    size_t at = 0;
    for (size_t piece = 5; at < size; piece = piece * 3 + 11) {
        const size_t length = piece < size - at ? piece : size - at;
        stream->FeedData(data + at, length, at + length == size);
        at += length;
    }
    if (size == 0) stream->FeedData(nullptr, 0, true);
    stream->WaitForCompletion();
    stream->Release();
    LoadCachedBundle(1);
}

void ReadInfoFiles(uint8_t selector, const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    BundleCacheFolder* cache = GetBundleCacheRegistry().GetFolder();
    if (selector & 2) {
        // The cache's own "__info": read as the cache opens.
        WriteBytesToFile(text.data(), text.size(), cache->GetPath("__info", false));
        cache->ReadFolderInfo();
        OpenFreshCache();
        return;
    }
    // A cached bundle's folder with its "__info" and one contained file.
    const std::string folder = cache->GetPath(MakeBundleCacheFolderName(kFuzzBundleUrl, 2), true);
    if (folder.empty()) return;
    WriteBytesToFile(text.data(), text.size(), folder + "/__info");
    const std::string contained = "not a serialized file";
    WriteBytesToFile(contained.data(), contained.size(), folder + "/CAB-fuzz");
    int64_t time = 0;
    std::vector<std::string> names;
    ReadBundleInfo(folder, &time, &names);
    IsVersionCached(kFuzzBundleUrl, 2);
    LoadCachedBundle(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartBundleCacheEngine();
    if (size < 1) return 0;
    OpenFreshCache();
    if (data[0] & 1)
        ReadInfoFiles(data[0], data + 1, size - 1);
    else
        StoreDownloadedStream(data + 1, size - 1);
    GetBundleCacheRegistry().GetFolder()->WaitForScan();
    DeleteFileOrDirectory(GetBundleCachePath("Shared", false));
    return 0;
}
