#pragma once
// Ties the resource manager to the game: on the first Activate it installs where bundles and raw images
// come from (master records), their versions and download sizes, their decryption (on the thread pool)
// and which paths the local gatherer may serve; it also maps asset types to folders and languages to
// resource roots. The asset key is a deployment setting, never logged.

#include <atomic>
#include <cstdint>

#include "game/common/I18n.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Dictionary.h"

namespace Vantor::Model::Orvels {
class MAssetBundle;
}

namespace Vantor::Common {

class ResourceManagerBridge : public System::Object {
    MORVA_CLASS("Vantor.Common", ResourceManagerBridge, System::Object)
  public:
    using ByteArray = Pellings::ByteArray;
    using TypeDirMap = System::Collections::Generic::Dictionary<System::Type*, System::String*>;
    using RootMap = System::Collections::Generic::Dictionary<I18n::LanguageCode, System::String*>;

    static constexpr const char* DefaultResourcesRoot = "Default/";

    // One bundle being deciphered: the worker writes Decrypted and Error, then sets Finished (release);
    // the coroutine reads them once it sees Finished (acquire).
    class BundleDecryptingProcess : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common", BundleDecryptingProcess, "ResourceManagerBridge/BundleDecryptingProcess",
                          System::Object)
      public:
        BundleDecryptingProcess();
        bool get_Finished() const { return finished.load(std::memory_order_acquire); }

        ByteArray* Encrypted = nullptr;
        Model::Orvels::MAssetBundle* BundleData = nullptr;
        System::String* Key = nullptr;
        ByteArray* Decrypted = nullptr;  // the empty array until a success
        std::atomic<bool> finished{false};
        System::String* Error = nullptr;  // the failure report, empty on success
    };

    class TextureDecryptingProcess : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common", TextureDecryptingProcess, "ResourceManagerBridge/TextureDecryptingProcess",
                          System::Object)
      public:
        bool get_Finished() const { return finished.load(std::memory_order_acquire); }

        System::String* ImageName = nullptr;
        ByteArray* Encrypted = nullptr;
        System::String* Key = nullptr;
        std::atomic<bool> finished{false};
        System::String* Error = nullptr;
        ByteArray* Decrypted = nullptr;  // null until a success
    };

    static System::Type* get_GameObjectType();
    static System::Type* get_StringType();
    static System::Type* get_ByteArrayType();
    static System::Type* get_Texture2DType();
    static System::Type* get_ShaderType();
    static System::Type* get_AnimationClipType();
    static System::Type* get_RACType();
    static RootMap* get_ResourcesRootMap();
    static TypeDirMap* get_ResourcesTypeDirMap();
    static bool get_available();

    // Installs the hooks once; the asset host is read then and kept.
    static void Activate();
    static System::String* ResolveAssetPathByType(System::Type* type, System::String* path);
    static System::String* ResolveResourcesRoot(I18n::LanguageCode langCode, bool needLocalize);
    // False for a path with a "." anywhere.
    static bool GathererLocalCanProcessPath(System::String* path, System::Type* type);
    static System::String* ResolveUrl(System::String* bundleName);
    static managed::Nullable<int32_t> ResolveVersion(System::String* assetName);
    static System::String* ResolveTextureUrl(System::String* imageName);
    static managed::Nullable<int32_t> ResolveTextureVersion(System::String* imageName);
    static managed::Nullable<int64_t> ResolveFileSize(System::String* assetName);
    // Coroutines that hand the work to the thread pool and call back once, on the main thread.
    static System::Collections::IEnumerator* Decrypt(ByteArray* encrypted, System::String* assetBundleName,
                                                     Pellings::BytesCallback* callback);
    static System::Collections::IEnumerator* CreateTextureAsync(ByteArray* bytes, System::String* name,
                                                                Pellings::TextureCallback* callback);
    static void DecryptWorker(System::Object* arg);
    // The workers' transforms (Rijndael, 256-bit block and key, ECB, no padding, the whole input at once),
    // raising CryptographicException with the reason, never the key. A bundle comes back cut or
    // zero-extended to its plain size, which is refused above kMaxPlainBundleBytes.
    static constexpr int32_t kMaxPlainBundleBytes = 256 * 1024 * 1024;
    static ByteArray* DecipherBundle(ByteArray* encrypted, System::String* key, int32_t plainSize);
    static ByteArray* DecipherTexture(ByteArray* encrypted, System::String* key);
    static void TextureDecryptWorker(System::Object* arg);

    // The asset key as the deployment gives it.
    static System::String* AssetKey();
    // Tests: activation forgotten.
    static void ResetForTests();
};

}  // namespace Vantor::Common
