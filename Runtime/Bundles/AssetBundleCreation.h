#pragma once
// Turning a decoded bundle stream into registered serialized files and its AssetBundle object,
// with the kind check and the script, class and runtime compatibility checks.

#include <cstdint>
#include <string>
#include <vector>

namespace Morva {
class AssetBundle;
}
class WebStream;
struct AssetBundleScriptInfo;

// The managed-code bridge answers whether a script class exists in the running program and its
// serialization hash; without a bridge no script class exists (and none mismatches).
typedef bool (*ScriptClassHashLookup)(const AssetBundleScriptInfo& script, std::string* className, uint32_t* hash);
void SetScriptClassHashLookup(ScriptClassHashLookup lookup);

// Main thread, after the stream's worker has ended. The name is used in messages only.
Morva::AssetBundle* CreateAssetBundleFromWebStream(WebStream* stream, const std::string& bundleName,
                                                   bool checkCompatibility);
// Finds or makes the AssetBundle object of a registered bundle file; list (owned afterwards) may
// be null.
Morva::AssetBundle* ProduceAssetBundle(const std::string& bundleName, const std::string& fileName,
                                       std::vector<std::string>* fileList, WebStream* stream, bool checkCompatibility);
bool CheckAssetBundleCompatibility(Morva::AssetBundle& bundle, const std::string& bundleName, std::string* error);

// Drops a bundle that failed its checks: its stream's files are unregistered and the object is
// destroyed.
void UnloadRejectedAssetBundle(Morva::AssetBundle* bundle);
