#pragma once
// Asset bundles over the shell's web requests: the cached bundle download as a WWW of type 2, the
// bundle a finished request yields, and the download factory the bundle cache starts its
// downloads through.

#include <cstdint>

namespace Morva {
class AssetBundle;
}
class WWW;

// A request for the bundle at url, from the download cache or downloaded into it (type 2);
// reference count 1 for the caller.
WWW* CreateCachedWWW(const char* url, int version, uint32_t crc);

// The bundle the request yields: null while it is not done, when it failed (the error is logged)
// or when its data is no bundle ("The morva3d file is not a valid asset bundle." is logged).
// The bundle is made once; later calls answer the same object.
Morva::AssetBundle* GetAssetBundleFromWWW(WWW& request);

// Makes the bundle cache download through WWW::Create. Once; later calls do nothing.
void InstallWebBundleDownloads();
