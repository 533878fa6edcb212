/*
 * Connects the generic resource manager to the game: it supplies addresses, versions and sizes
 * from master data, and deciphers what was downloaded. Activate installs these functions as
 * delegates once, and the manager then calls back through them. Deciphering runs on a thread-pool
 * thread while a coroutine polls for the end; the two share one process object, which the
 * coroutine fills before queueing and reads again only after the finished flag is set. A failure
 * travels as report text in that object, and the callback is invoked in either case.
 */
#include "game/resources/bridge/ResourceManagerBridge.h"

#include <cstring>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "game/common/Config.h"
#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/crypto/Hash.h"
#include "platform/managed/crypto/Symmetric.h"
#include "platform/managed/threading/Threading.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Common {
namespace {
using Model::Orvels::MAssetBundle;
using Model::Orvels::MRawImage;
using Pellings::ByteArray;

// Both tables stay null until EnsureBridgeTables first runs, so they are to be read through the
// two map getters, which call it.
managed::StaticRoot<ResourceManagerBridge::TypeDirMap> s_typeDirs{managed::StaticImage::Game};
managed::StaticRoot<ResourceManagerBridge::RootMap> s_roots{managed::StaticImage::Game};
// True once Activate has installed all its delegates; it turns later calls into no-ops.
bool s_available = false;

// The type table alone tells whether the work is done, so both tables have to be filled in the
// same call. The directory strings end in a slash because ResolveAssetPathByType joins them to the
// path without adding one.
void EnsureBridgeTables() {
    if (s_typeDirs.Get() != nullptr) return;
    auto* dirs = managed::New<ResourceManagerBridge::TypeDirMap>();
    dirs->Add(managed::TypeOf<MorvaEngine::GameObject>(), MORVA_LITERAL("Prefabs/"));
    dirs->Add(managed::TypeOf<MorvaEngine::Texture2D>(), MORVA_LITERAL("Textures/"));
    dirs->Add(managed::TypeOf<MorvaEngine::Material>(), MORVA_LITERAL("Materials/"));
    dirs->Add(managed::TypeOf<System::String>(), MORVA_LITERAL("Texts/"));
    dirs->Add(managed::TypeOf<MorvaEngine::AudioClip>(), MORVA_LITERAL("Audio/"));
    dirs->Add(managed::TypeOf<managed::Array<uint8_t>>(), MORVA_LITERAL("Bytes/"));
    dirs->Add(managed::TypeOf<MorvaEngine::Shader>(), MORVA_LITERAL("Shaders/"));
    // Animation clips and animator controllers share the directory of the prefabs.
    dirs->Add(managed::TypeOf<MorvaEngine::AnimationClip>(), MORVA_LITERAL("Prefabs/"));
    dirs->Add(managed::TypeOf<MorvaEngine::RuntimeAnimatorController>(), MORVA_LITERAL("Prefabs/"));
    s_typeDirs = dirs;
    auto* roots = managed::New<ResourceManagerBridge::RootMap>();
    roots->Add(I18n::LanguageCode::Ja, MORVA_LITERAL("Default/"));
    roots->Add(I18n::LanguageCode::En, MORVA_LITERAL("Default/"));
    s_roots = roots;
}

Pinwale::ILogger* BridgeLogger() { return Pinwale::Logger::Get<ResourceManagerBridge>(); }

// Null becomes an empty string, so the reports and addresses below can join the result without
// checking.
std::string BridgeText(System::String* text) { return text != nullptr ? text->ToUTF8() : std::string(); }

// Gives 32 lowercase hex digits for the 16-byte digest, the high half of each byte first: 0xAF
// becomes "af". Null data is hashed as empty input.
std::string Md5Hex(ByteArray* data) {
    managed::crypto::Bytes digest;
    const managed::crypto::ByteView view = data != nullptr
                                               ? managed::crypto::ByteView(data->begin(), size_t(data->Length()))
                                               : managed::crypto::ByteView();
    managed::crypto::ComputeHash(managed::crypto::HashAlgorithm::MD5, view, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

// Rijndael, 256-bit block and key, ECB, no padding: the whole input in one final transform. Raises
// CryptographicException with the reason (never the key).
managed::crypto::Bytes DecipherAsset(ByteArray* encrypted, System::String* key) {
    auto cipher = managed::crypto::SymmetricAlgorithm::Create(managed::crypto::CipherAlgorithm::Rijndael);
    std::string error;
    const std::string keyText = BridgeText(key);
    managed::crypto::Bytes plain;
    // The chain stops at the first step that fails, so error keeps the reason of that step. The
    // key is the UTF-8 bytes of the text as they stand, with no derivation; 256 bits means 32
    // bytes.
    bool ok = cipher->SetBlockSize(256, &error) && cipher->SetKeySize(256, &error) &&
              cipher->SetKey(managed::crypto::AsBytes(keyText), &error);
    if (ok) {
        // Mode and padding are set before the decryptor is created from the cipher. With no
        // padding mode, nothing is stripped from the end of the output, so the fill of the last
        // 32-byte block is still there; DecipherBundle cuts it off by the known size.
        cipher->SetMode(managed::crypto::CipherMode::ECB);
        cipher->SetPadding(managed::crypto::PaddingMode::None);
        auto decryptor = cipher->CreateDecryptor(&error);
        const managed::crypto::ByteView input =
            encrypted != nullptr ? managed::crypto::ByteView(encrypted->begin(), size_t(encrypted->Length()))
                                 : managed::crypto::ByteView();
        ok = decryptor != nullptr && decryptor->TransformFinalBlock(input, plain, &error);
    }
    if (!ok) {
        // Covers both a refused setting and a failed transform; the fixed text is used when the
        // failing step left no reason.
        managed::RaiseException("System.Security.Cryptography", "CryptographicException", "%s",
                                error.empty() ? "decryption failed" : error.c_str());
    }
    return plain;
}

// Copies the native buffer into a managed array. The copy is skipped for an empty buffer, whose
// data pointer may be null. The length is narrowed to int32, so the buffer must fit that range.
ByteArray* ToArray(const managed::crypto::Bytes& bytes) {
    auto* array = ByteArray::New(int32_t(bytes.size()));
    if (!bytes.empty()) std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

// An exception without a stack trace gives an empty string, so the report can always be put
// together.
System::String* StackOf(System::Exception* failure) {
    System::String* trace = failure != nullptr ? failure->get_StackTrace() : nullptr;
    return trace != nullptr ? trace : System::String::Empty();
}

managed::Enumerator DecryptRoutine(ByteArray* encrypted, System::String* assetBundleName,
                                   Pellings::BytesCallback* callback) {
    // The record and the key are fetched here, before the work is queued, so the worker needs
    // nothing beyond the process object. A missing record is not caught at this point: the worker
    // raises for it and it ends up in the report.
    auto* process = managed::New<ResourceManagerBridge::BundleDecryptingProcess>();
    process->Encrypted = encrypted;
    process->BundleData = MAssetBundle::LoadByName(assetBundleName);
    process->Key = ResourceManagerBridge::AssetKey();
    System::Threading::ThreadPool::QueueUserWorkItem(
        managed::NewDelegate<System::Threading::WaitCallback>(
            [](System::Object* state) { ResourceManagerBridge::DecryptWorker(state); }),
        process);
    while (!process->get_Finished()) co_yield nullptr;
    // Error and Decrypted may be read only from here on, after the finished flag was seen; before
    // that the worker may still be writing them.
    if (!System::String::IsNullOrEmpty(process->Error)) ::Debug::Log(process->Error);
    // A pool thread's idle stack may still name the process long after this: it hands its bundle over and keeps
    // none of it.
    ByteArray* decrypted = process->Decrypted;
    process->Decrypted = nullptr;
    // Invoked after a failure too. The process starts with a zero-length array that is replaced
    // only on success, so a failed bundle arrives as an empty array and the receiver has to check
    // the length.
    if (callback != nullptr) callback->Invoke(decrypted);
}

// The same hand-over as for bundles, but without a master record, since an image is deciphered
// without a known plain size. The cache index and the texture are touched here in the coroutine,
// not on the pool thread.
managed::Enumerator CreateTextureRoutine(ByteArray* bytes, System::String* name, Pellings::TextureCallback* callback) {
    auto* process = managed::New<ResourceManagerBridge::TextureDecryptingProcess>();
    process->ImageName = name;
    process->Encrypted = bytes;
    process->Key = ResourceManagerBridge::AssetKey();
    System::Threading::ThreadPool::QueueUserWorkItem(
        managed::NewDelegate<System::Threading::WaitCallback>(
            [](System::Object* state) { ResourceManagerBridge::TextureDecryptWorker(state); }),
        process);
    while (!process->get_Finished()) co_yield nullptr;
    if (!System::String::IsNullOrEmpty(process->Error)) {
        ::Debug::Log(process->Error);
        // A cached image that cannot be deciphered would fail on every load: dropped from the cache
        // index, so the next request fetches it again.
        Pellings::ResourceManagerImpl* rmi = Pellings::ResourceManagerImpl::get_Instance();
        // The manager may be gone by the time the worker ends, hence the check that it is alive.
        // The name is tested for null and validity before it is used to search the index.
        if (managed::IsAlive(rmi) && rmi->Filesystem != nullptr && name != nullptr &&
            Pellings::FileSystem::IsValidItemName(name) && rmi->Filesystem->Contains(name)) {
            rmi->Filesystem->RemoveEntry(name);
        }
    }
    // Made before it is known whether there are bytes to load. After a failure this 1x1 texture is
    // what the callback gets, so receiving a texture does not prove that the image was read.
    auto* texture = managed::New<MorvaEngine::Texture2D>(1, 1, MorvaEngine::TextureFormat::RGBA32, false, false);
    if (process->Decrypted != nullptr) {
        texture->LoadImage(process->Decrypted);
        texture->Apply();
    }
    process->Decrypted = nullptr;  // read into the texture; the image's bytes are of no further use
    if (callback != nullptr) callback->Invoke(texture);
}
}  // namespace

// The empty array is the result a failed decryption leaves behind, which spares the callback a
// null.
ResourceManagerBridge::BundleDecryptingProcess::BundleDecryptingProcess() : Decrypted(ByteArray::New(0)) {}

System::Type* ResourceManagerBridge::get_GameObjectType() { return managed::TypeOf<MorvaEngine::GameObject>(); }
System::Type* ResourceManagerBridge::get_StringType() { return managed::TypeOf<System::String>(); }
System::Type* ResourceManagerBridge::get_ByteArrayType() { return managed::TypeOf<managed::Array<uint8_t>>(); }
System::Type* ResourceManagerBridge::get_Texture2DType() { return managed::TypeOf<MorvaEngine::Texture2D>(); }
System::Type* ResourceManagerBridge::get_ShaderType() { return managed::TypeOf<MorvaEngine::Shader>(); }
System::Type* ResourceManagerBridge::get_AnimationClipType() { return managed::TypeOf<MorvaEngine::AnimationClip>(); }
System::Type* ResourceManagerBridge::get_RACType() { return managed::TypeOf<MorvaEngine::RuntimeAnimatorController>(); }

ResourceManagerBridge::RootMap* ResourceManagerBridge::get_ResourcesRootMap() {
    EnsureBridgeTables();
    return s_roots.Get();
}

ResourceManagerBridge::TypeDirMap* ResourceManagerBridge::get_ResourcesTypeDirMap() {
    EnsureBridgeTables();
    return s_typeDirs.Get();
}

bool ResourceManagerBridge::get_available() { return s_available; }

// Clears only the flag. The delegates stay installed until the next Activate replaces them.
void ResourceManagerBridge::ResetForTests() { s_available = false; }

// Read afresh for each job by both routines, so a key changed in Config applies to the next job
// queued.
System::String* ResourceManagerBridge::AssetKey() { return Config::get_AssetBundleKey(); }

// Creates the manager before setting anything on it, then installs the delegates and sets the flag
// last. The host is read only on the call that does the work: a host changed in Config later does
// not reach the prefixes, because the next call returns at the flag.
void ResourceManagerBridge::Activate() {
    if (s_available) return;
    Pellings::ResourceManager::EnsureCreation();
    const std::string host = BridgeText(Config::get_CurrentAssetsHost());
    using Pellings::ResourceManager;
    ResourceManager::set_DecryptProviderFunc(managed::NewDelegate<Pellings::DecryptFunc>(
        [](ByteArray* e, System::String* n, Pellings::BytesCallback* c) { return Decrypt(e, n, c); }));
    ResourceManager::set_TextureProviderFunc(managed::NewDelegate<Pellings::TextureFunc>(
        [](ByteArray* b, System::String* n, Pellings::TextureCallback* c) { return CreateTextureAsync(b, n, c); }));
    // The parts are joined as they are, so the host has to bring its own trailing slash: "H/"
    // gives "H/asset_bundle/ios/", while "H" would give "Hasset_bundle/ios/".
    ResourceManager::set_UrlPrefix(System::String::New(host + "asset_bundle/" + "ios" + "/"));
    ResourceManager::set_TextureUrlPrefix(System::String::New(host + "raw_image/"));
    ResourceManager::set_VersionProviderFunc(
        managed::NewDelegate<Pellings::OptionalIntProvider>([](System::String* n) { return ResolveVersion(n); }));
    ResourceManager::set_UrlProviderFunc(
        managed::NewDelegate<Pellings::UrlFunc>([](System::String* n) { return ResolveUrl(n); }));
    ResourceManager::set_TextureVersionProviderFunc(managed::NewDelegate<Pellings::OptionalIntProvider>(
        [](System::String* n) { return ResolveTextureVersion(n); }));
    ResourceManager::set_TextureUrlProviderFunc(
        managed::NewDelegate<Pellings::UrlFunc>([](System::String* n) { return ResolveTextureUrl(n); }));
    ResourceManager::set_SizeProviderFunc(
        managed::NewDelegate<Pellings::OptionalLongProvider>([](System::String* n) { return ResolveFileSize(n); }));
    ResourceManager::set_GathererLocalPathConstraintsProviderFunc(managed::NewDelegate<Pellings::PathConstraintsFunc>(
        [](System::String* p, System::Type* t) { return GathererLocalCanProcessPath(p, t); }));
    s_available = true;
}

// Puts the type's directory in front of the path: a GameObject at "UI/Menu" becomes
// "Prefabs/UI/Menu". A null path gives the directory alone. A null or unlisted type is logged as
// an error and the path comes back unchanged, so the caller sees no failure in the return value.
System::String* ResourceManagerBridge::ResolveAssetPathByType(System::Type* type, System::String* path) {
    System::String* dir = nullptr;
    if (type != nullptr && get_ResourcesTypeDirMap()->TryGetValue(type, &dir)) {
        return System::String::NewUtf16(std::u16string(dir->View()) +
                                        (path != nullptr ? std::u16string(path->View()) : std::u16string()));
    }
    BridgeLogger()->Error(System::String::New("ResourcesTypeDir was not defined. passed type: " +
                                              (type != nullptr ? BridgeText(type->ToString()) : std::string())));
    return path;
}

// As the table is filled above, each outcome is "Default/"; what differs is that a language
// outside the table is also logged as an error. No lookup is made when needLocalize is false.
System::String* ResourceManagerBridge::ResolveResourcesRoot(I18n::LanguageCode langCode, bool needLocalize) {
    if (!needLocalize) return MORVA_LITERAL("Default/");
    System::String* root = nullptr;
    if (get_ResourcesRootMap()->TryGetValue(langCode, &root)) return root;
    BridgeLogger()->Error(
        System::String::New("ResourcesRoot was not defined. use Default root langCode: " +
                            std::string(langCode == I18n::LanguageCode::Ja   ? "Ja"
                                        : langCode == I18n::LanguageCode::En ? "En"
                                                                             : std::to_string(int32_t(langCode)))));
    return MORVA_LITERAL("Default/");
}

// Accepts a path only if it has no dot anywhere, directories included: "Textures/a" passes,
// "Textures/a.pb" and "v1.2/a" do not. A null path passes, and the type plays no part.
bool ResourceManagerBridge::GathererLocalCanProcessPath(System::String* path, System::Type*) {
    return path == nullptr || path->View().find(u'.') == std::u16string_view::npos;
}

// Null means the master data has no such bundle; ResolveTextureUrl does the same for raw images.
System::String* ResourceManagerBridge::ResolveUrl(System::String* bundleName) {
    MAssetBundle* record = MAssetBundle::LoadByName(bundleName);
    return record != nullptr ? record->get_Url() : nullptr;
}

// An empty result means there is no record, which differs from a record at version 0: that one is
// returned as the value 0.
managed::Nullable<int32_t> ResourceManagerBridge::ResolveVersion(System::String* assetName) {
    MAssetBundle* record = MAssetBundle::LoadByName(assetName);
    return record != nullptr ? managed::Nullable<int32_t>(record->get_Version()) : managed::Nullable<int32_t>();
}

// Raw images are looked up by path, in a different table from bundles, so the two kinds of name
// are not interchangeable.
System::String* ResourceManagerBridge::ResolveTextureUrl(System::String* imageName) {
    MRawImage* record = MRawImage::LoadByPath(imageName);
    return record != nullptr ? record->get_Url() : nullptr;
}

managed::Nullable<int32_t> ResourceManagerBridge::ResolveTextureVersion(System::String* imageName) {
    MRawImage* record = MRawImage::LoadByPath(imageName);
    return record != nullptr ? managed::Nullable<int32_t>(record->get_Version()) : managed::Nullable<int32_t>();
}

// Searches the bundle records only, with no fallback to raw images. The size is that of the
// enciphered file, which is what gets downloaded.
managed::Nullable<int64_t> ResourceManagerBridge::ResolveFileSize(System::String* assetName) {
    MAssetBundle* record = MAssetBundle::LoadByName(assetName);
    return record != nullptr ? managed::Nullable<int64_t>(int64_t(record->get_EncryptedFileSize()))
                             : managed::Nullable<int64_t>();
}

// Only starts the coroutine; the result comes through the callback, once the returned enumerator
// has been stepped until the worker is done.
System::Collections::IEnumerator* ResourceManagerBridge::Decrypt(ByteArray* encrypted, System::String* assetBundleName,
                                                                 Pellings::BytesCallback* callback) {
    return DecryptRoutine(encrypted, assetBundleName, callback);
}

System::Collections::IEnumerator* ResourceManagerBridge::CreateTextureAsync(ByteArray* bytes, System::String* name,
                                                                            Pellings::TextureCallback* callback) {
    return CreateTextureRoutine(bytes, name, callback);
}

ByteArray* ResourceManagerBridge::DecipherBundle(ByteArray* encrypted, System::String* key, int32_t plainSize) {
    // The plain size comes from downloaded master data: bounded before it sizes an allocation.
    if (plainSize < 0 || plainSize > kMaxPlainBundleBytes) {
        managed::RaiseException("System.Security.Cryptography", "CryptographicException",
                                "the plain size %d is out of range", plainSize);
    }
    managed::crypto::Bytes plain = DecipherAsset(encrypted, key);
    // Cuts off the block fill: 100 plain bytes travel as four 32-byte blocks, 128 bytes, and the
    // last 28 are dropped here. If the deciphered data is shorter than plainSize, the rest is
    // filled with zeros and no error is raised.
    plain.resize(size_t(plainSize), 0);
    return ToArray(plain);
}

// The result keeps the full deciphered length, block fill included, as there is no plain size to
// cut it to.
ByteArray* ResourceManagerBridge::DecipherTexture(ByteArray* encrypted, System::String* key) {
    return ToArray(DecipherAsset(encrypted, key));
}

// Runs on a pool thread. Whatever happens to the data, it has to reach the store of the finished
// flag, since the coroutine polls that flag with no time limit. An argument of another type is
// dropped at once, as there is no process to mark.
void ResourceManagerBridge::DecryptWorker(System::Object* arg) {
    auto* process = managed::As<BundleDecryptingProcess*>(arg);
    if (process == nullptr) return;
    // Managed exceptions are caught here so that they become report text and the steps below still
    // run.
    System::Exception* failure = managed::CatchManaged([&] {
        // Without a record there is no plain size to cut to, so this case is raised into the same
        // error path as a failed decryption.
        if (process->BundleData == nullptr) {
            managed::RaiseException("System.Security.Cryptography", "CryptographicException",
                                    "the bundle has no master record");
        }
        process->Decrypted = DecipherBundle(process->Encrypted, process->Key, process->BundleData->get_FileSize());
    });
    if (failure != nullptr) {
        // The record can be null here, since that is one of the failures being reported; each use
        // of it below checks for that.
        MAssetBundle* record = process->BundleData;
        std::string report = "##################### DECRYPTION ERROR!!! #####################\n";
        report +=
            "Asset bundle: " + (record != nullptr ? BridgeText(record->get_AssetBundleName()) : std::string()) + "\n";
        report +=
            "Encrypted data size: " + std::to_string(process->Encrypted != nullptr ? process->Encrypted->Length() : 0) +
            "\n";
        report += "Decyrpted data hash: " + Md5Hex(process->Encrypted) + "\n";
        report += "Loaded master encrypted size: " +
                  (record != nullptr ? std::to_string(record->get_EncryptedFileSize()) : std::string()) + "\n";
        report += "Stack trace: " + BridgeText(StackOf(failure));
        process->Error = System::String::New(report);
    }
    // Deciphered or reported: the enciphered bytes are of no further use to anyone holding the process.
    process->Encrypted = nullptr;
    // Must stay the last write. The release order makes the result, the error and the cleared
    // input visible to a thread that reads the flag with acquire order and finds it set; a write
    // moved below it could be missed or race with the coroutine.
    process->finished.store(true, std::memory_order_release);
}

// Follows the same steps as DecryptWorker and owes the coroutine the same flag. Its report names
// the image from the process itself, because no master record is attached.
void ResourceManagerBridge::TextureDecryptWorker(System::Object* arg) {
    auto* process = managed::As<TextureDecryptingProcess*>(arg);
    if (process == nullptr) return;
    System::Exception* failure =
        managed::CatchManaged([&] { process->Decrypted = DecipherTexture(process->Encrypted, process->Key); });
    if (failure != nullptr) {
        std::string report = "##################### DECRYPTION ERROR!!! #####################\n";
        report += "Raw image: " + BridgeText(process->ImageName) + "\n";
        report +=
            "Encrypted data size: " + std::to_string(process->Encrypted != nullptr ? process->Encrypted->Length() : 0) +
            "\n";
        report += "Decyrpted data hash: " + Md5Hex(process->Encrypted) + "\n";
        report += "Stack trace: " + BridgeText(StackOf(failure));
        process->Error = System::String::New(report);
    }
    // Deciphered or reported: the enciphered bytes are of no further use to anyone holding the process.
    process->Encrypted = nullptr;
    // Last for the same reason as in DecryptWorker: once the flag is seen, the coroutine reads
    // Error and Decrypted without a lock.
    process->finished.store(true, std::memory_order_release);
}

// The atomic flag is not bound as a field; the managed side sees it only through the Finished
// getter.
MORVA_BIND(ResourceManagerBridge::BundleDecryptingProcess) {
    MORVA_FIELD(Encrypted);
    MORVA_FIELD(BundleData);
    MORVA_FIELD(Key);
    MORVA_FIELD(Decrypted);
    MORVA_FIELD(Error);
    MORVA_GETTER(Finished);
}

MORVA_BIND(ResourceManagerBridge::TextureDecryptingProcess) {
    MORVA_FIELD(ImageName);
    MORVA_FIELD(Encrypted);
    MORVA_FIELD(Key);
    MORVA_FIELD(Error);
    MORVA_FIELD(Decrypted);
    MORVA_GETTER(Finished);
}

MORVA_BIND(ResourceManagerBridge) {
    using namespace managed;
    // Abstract and sealed together are how managed metadata describes a static class: it can be
    // neither instantiated nor derived from.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_GETTER(GameObjectType);
    MORVA_GETTER(StringType);
    MORVA_GETTER(ByteArrayType);
    MORVA_GETTER(Texture2DType);
    MORVA_GETTER(ShaderType);
    MORVA_GETTER(AnimationClipType);
    MORVA_GETTER(RACType);
    MORVA_GETTER(ResourcesRootMap);
    MORVA_GETTER(ResourcesTypeDirMap);
    MORVA_METHOD(Activate);
    MORVA_METHOD(ResolveAssetPathByType);
    MORVA_METHOD(ResolveResourcesRoot);
    MORVA_METHOD(GathererLocalCanProcessPath);
    // The resolvers that return a Nullable are not bound by name; Activate reaches them through
    // its lambdas.
    MORVA_METHOD(ResolveUrl);
    MORVA_METHOD(ResolveTextureUrl);
    MORVA_METHOD(Decrypt);
    MORVA_METHOD(CreateTextureAsync);
    MORVA_METHOD(DecryptWorker);
    MORVA_METHOD(TextureDecryptWorker);
}

}  // namespace Vantor::Common
