#include "Runtime/Bundles/AssetBundleCreation.h"

#include <atomic>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"

namespace {

std::atomic<ScriptClassHashLookup> gScriptClassHashLookup{nullptr};

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, strlen(prefix), prefix) == 0; }

bool IsBundleKind(const std::vector<StreamFileEntry>& entries) {
    if (entries.empty()) return false;
    const std::string& first = entries[0].name;
    if (StartsWith(first, "BuildPlayer-") || StartsWith(first, "CustomAssetBundle") || StartsWith(first, "CAB"))
        return true;
    return entries.size() >= 2 && StartsWith(entries[1].name, "BuildPlayer-");
}

}  // namespace

void SetScriptClassHashLookup(ScriptClassHashLookup lookup) { gScriptClassHashLookup.store(lookup); }

Morva::AssetBundle* CreateAssetBundleFromWebStream(WebStream* stream, const std::string& bundleName,
                                                   bool checkCompatibility) {
    if (stream == nullptr || stream->GetDecoder() == nullptr) return nullptr;
    // A failed stream's files are never registered.
    if (stream->HasFailed()) return nullptr;
    FileStream* decoder = stream->GetDecoder();
    std::vector<StreamFileEntry> entries;
    {
        Mutex::AutoLock lock(decoder->GetEntriesMutex());
        entries = decoder->GetEntries();
    }
    if (!entries.empty() && stream->GetBundleInstanceID() != 0) {
        if (Morva::AssetBundle* existing =
                dynamic_object_cast<Morva::AssetBundle>(FindObjectFromInstanceID(stream->GetBundleInstanceID())))
            return existing;
    }
    if (!IsBundleKind(entries)) {
        ErrorString("The morva3d file is not a valid asset bundle.");
        return nullptr;
    }
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) {
        ErrorString(FormatString("The asset bundle '%s' can't be loaded because no persistent manager exists.",
                                 StripUrlQuery(bundleName).c_str()));
        return nullptr;
    }
    manager->Lock();
    for (const StreamFileEntry& entry : entries) {
        if (manager->IsLoadedStreamPath(entry.name) || manager->IsStreamOpen(entry.name)) {
            manager->Unlock();
            ErrorString(
                FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the "
                             "same files are already loaded",
                             StripUrlQuery(bundleName).c_str()));
            return nullptr;
        }
    }
    for (const StreamFileEntry& entry : entries) {
        // Disk-cache decoders keep no blocks: their files are loaded from the cache instead.
        if (entry.blocks == nullptr ||
            !manager->LoadStreamFromMemory(entry.name, entry.blocks, uint32_t(entry.startOffset),
                                           size_t(entry.endOffset))) {
            manager->Unlock();
            ErrorString(
                FormatString("The asset bundle '%s' can't be loaded because it was not built with the right "
                             "version or build target.",
                             StripUrlQuery(bundleName).c_str()));
            return nullptr;
        }
    }
    manager->Unlock();
    return ProduceAssetBundle(bundleName, entries[0].name, nullptr, stream, checkCompatibility);
}

Morva::AssetBundle* ProduceAssetBundle(const std::string& bundleName, const std::string& fileName,
                                       std::vector<std::string>* fileList, WebStream* stream, bool checkCompatibility) {
    Morva::AssetBundle* bundle = nullptr;
    if (PersistentManager* manager = GetPersistentManager()) {
        int32_t localID = 0;
        if (manager->ClassIDForPathAndPathID(fileName, 1) == Morva::AssetBundle::kClassID)
            localID = 1;
        else if (manager->ClassIDForPathAndPathID(fileName, 2) == Morva::AssetBundle::kClassID)
            localID = 2;
        if (localID != 0)
            bundle = dynamic_object_cast<Morva::AssetBundle>(
                ResolveObjectReference(manager->InstanceIDForPathAndPathID(fileName, localID)));
    }
    if (bundle == nullptr) {
        // A stream whose first file holds no bundle object: an empty bundle that fails the
        // runtime check.
        bundle = CreateObject<Morva::AssetBundle>();
        if (bundle == nullptr) return nullptr;
        bundle->Reset();
        bundle->AwakeAfterLoad(4);
        bundle->m_RuntimeCompatibility = 0;
    }
    if (fileList != nullptr) bundle->SetFileList(fileList);
    if (stream != nullptr) {
        bundle->SetStream(stream);
        stream->SetBundleInstanceID(bundle->GetInstanceID());
    }
    if (checkCompatibility) {
        std::string error;
        if (!CheckAssetBundleCompatibility(*bundle, bundleName, &error)) {
            ErrorString(error);
            UnloadRejectedAssetBundle(bundle);
            return nullptr;
        }
    }
    return bundle;
}

bool CheckAssetBundleCompatibility(Morva::AssetBundle& bundle, const std::string& bundleName, std::string* error) {
    bool failed = false;
    const ScriptClassHashLookup lookup = gScriptClassHashLookup.load();
    for (const AssetBundleScriptInfo& script : bundle.m_ScriptCompatibility) {
        std::string className;
        uint32_t hash = 0;
        if (lookup == nullptr || !lookup(script, &className, &hash)) continue;
        if (hash != script.hash) {
            WarningString(
                FormatString("AssetBundle loading failed because the %s script serialization hash does not "
                             "match. Supported: %08x, loading: %08x\n",
                             className.c_str(), hash, script.hash));
            failed = true;
        }
    }
    if (failed) {
        *error = FormatString(
            "The asset bundle '%s' could not be loaded because it references scripts that are not "
            "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
            StripUrlQuery(bundleName).c_str());
        return false;
    }
    const BuildSettings* settings = GetBuildSettingsPtr();
    for (const std::pair<int32_t, uint32_t>& entry : bundle.m_ClassCompatibility) {
        const uint32_t running = settings != nullptr ? settings->GetClassHash(entry.first) : 0;
        if (running != 0 && running != entry.second) {
            const char* name = ClassNameForID(entry.first);
            WarningString(
                FormatString("AssetBundle loading failed because the %s class serialization hash does not "
                             "match. Supported: %08x, loading: %08x\n",
                             name != nullptr ? name : "", running, entry.second));
            failed = true;
        }
    }
    if (failed) {
        *error = FormatString(
            "The asset bundle '%s' could not be loaded because it contains run-time classes of "
            "incompatible version. Rebuild the AssetBundle to fix this error.",
            StripUrlQuery(bundleName).c_str());
        return false;
    }
    if (bundle.m_RuntimeCompatibility == 0) {
        *error = FormatString(
            "The asset bundle '%s' could not be loaded because it is not compatible with this newer "
            "version of the Morva runtime. Rebuild the AssetBundle to fix this error.",
            StripUrlQuery(bundleName).c_str());
        return false;
    }
    return true;
}

void UnloadRejectedAssetBundle(Morva::AssetBundle* bundle) {
    if (bundle == nullptr) return;
    std::vector<std::string> files;
    if (WebStream* stream = bundle->GetStream()) {
        if (FileStream* decoder = stream->GetDecoder()) {
            Mutex::AutoLock lock(decoder->GetEntriesMutex());
            for (const StreamFileEntry& entry : decoder->GetEntries()) files.push_back(entry.name);
        }
        stream->SetBundleInstanceID(0);
    }
    if (const CachedBundleFiles* cached = bundle->GetCachedFiles())
        files.insert(files.end(), cached->names.begin(), cached->names.end());
    // The files read from the stream's blocks close before the bundle lets the stream go.
    if (PersistentManager* manager = GetPersistentManager())
        for (const std::string& file : files) manager->UnloadStream(file);
    DestroySingleObject(bundle);
}
