#pragma once
// Pellings.Config: the plug-in configuration the manager runs once while it starts. It registers the
// asset-bundle family with its scheduler pre-processor and the four plug-in gatherers, and installs the
// default hooks (URL builders, the default decryption of downloaded bundles, the texture factory of raw
// images), which the game's bridge later replaces.
//
// The default key and the asset server's base URL are deployment settings; the key is never logged.

#include <cstdint>
#include <string>

#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceTypes.h"

namespace Pellings {

class ResourceManagerImpl;

class Config : public System::Object {
    MORVA_CLASS("Pellings", Config, System::Object)
  public:
    // The deployment settings' members: the default decryption key (8 ASCII characters, key and IV)
    // and the asset host whose "ab/4.5/Common/" folder is the base URL.
    static constexpr const char* DefaultKeySetting = "resourceDefaultKey";
    static constexpr const char* DefaultKey = "bruxem37";
    static constexpr const char* AssetHostSetting = "assetHost";
    static constexpr const char* BasePath = "ab/4.5/Common/";

    static void Configure(ResourceManagerImpl* rmi);
    // UrlPrefix + version + "/" + name, or UrlPrefix + name without a version.
    static System::String* ResolveUrl(System::String* bundleName);
    static System::String* TextureUrlProviderFunc(System::String* imageName);
    // 1 for every name; a ready default for VersionProviderFunc.
    static managed::Nullable<int32_t> AssetBundleVersionCheck(System::String* name);
    // One step: DES-CBC with PKCS #7 under the default key (key = IV); CryptographicException out of
    // the step (callback not called) for a wrong key, a length not a multiple of 8 or bad padding.
    static System::Collections::IEnumerator* Decrypt(ByteArray* src, System::String* assetName,
                                                     BytesCallback* callback);
    // One step: decrypts as Decrypt does, loads the image into a 1 x 1 RGBA32 texture and calls back
    // with it whatever the load gave.
    static System::Collections::IEnumerator* CreateTexture(ByteArray* src, System::String* name,
                                                           TextureCallback* callback);
    // Immediate 0.1, Short 15, Medium 60, Long 300; OnLevelChange, Never and any other value -1
    // (no timed expiry).
    static float LifetimeToSec(LifeTimeEnum lifetime);

    // The settings as read now.
    static std::string BaseUrl();
    // The default decryption (raises CryptographicException on failure).
    static ByteArray* DecryptDefault(ByteArray* src);
};

}  // namespace Pellings
