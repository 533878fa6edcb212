/*
 * Collects the names of a bundle's files from whichever source it has, then goes through them
 * twice, around the deletion of the bundle itself. The first pass deletes the loaded objects or
 * drops their path IDs, and the second closes the streams. The preloading lock is held from before
 * the names are read until the last stream is closed.
 */
#include "Runtime/Player/AssetBundleUnloading.h"

#include <string>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager.h"

void UnloadAssetBundleFiles(Morva::AssetBundle* bundle, bool unloadAllLoadedObjects) {
    if (bundle == nullptr) return;
    PreloadManager& queue = PreloadQueueInstance();
    queue.LockPreloading();
    std::vector<std::string> files;
    bool hasSource = true;
    if (const CachedBundleFiles* cached = bundle->GetCachedFiles()) {
        // The names are copied, since the bundle is destroyed before the last loop uses them.
        files = cached->names;
    } else if (WebStream* stream = bundle->GetStream()) {
        if (FileStream* decoder = stream->GetDecoder()) {
            Mutex::AutoLock lock(decoder->GetEntriesMutex());
            for (const StreamFileEntry& entry : decoder->GetEntries()) files.push_back(entry.name);
        }
        stream->SetBundleInstanceID(0);
    } else if (std::vector<std::string>* own = bundle->GetFileList()) {
        files = *own;
    } else {
        // Tracked apart from the list: a stream without a decoder yields no names but still counts
        // as a source, so its bundle is destroyed without an error.
        hasSource = false;
    }
    if (!hasSource) {
        ErrorString("Resource file has already been unloaded.");
        queue.UnlockPreloading();
        return;
    }
    PersistentManager* manager = GetPersistentManager();
    // The bundle leaves its file first, so deleting the file's objects does not delete it under us.
    if (manager != nullptr) manager->MakeObjectUnpersistent(bundle->GetInstanceID(), 0);
    for (const std::string& file : files) {
        if (unloadAllLoadedObjects)
            DestroyObjectsOfFile(file);
        else if (manager != nullptr)
            manager->ForgetPathIDsOfPath(file);
    }
    DestroySingleObject(bundle);
    if (manager != nullptr)
        for (const std::string& file : files) manager->UnloadStream(file);
    queue.UnlockPreloading();
}
