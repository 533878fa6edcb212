#pragma once
// The file part of unloading an asset bundle: its files leave the persistent manager, and with
// unloadAllLoadedObjects the objects read from them are deleted too (otherwise they stay alive but
// lose their file identity). Holds the preloading lock so that no load is inside those files.

namespace Morva {
class AssetBundle;
}

void UnloadAssetBundleFiles(Morva::AssetBundle* bundle, bool unloadAllLoadedObjects);
