/*
 * Sets up the resource manager with its default bundle family, gatherers, limits and hooks, and
 * holds the default behaviour behind those hooks. Configure installs small delegates that forward
 * to the static methods here. The URL methods read the prefix and version hook back from
 * ResourceManager on each call, so replacing either one later takes effect without configuring
 * again. Decryption and texture creation share one DES routine and hand their result to a
 * callback; a failed decryption raises a managed exception instead.
 */
#include "game/resources/core/Config.h"

#include <cstring>
#include <string>

#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/assetbundle/AssetBundleGatherers.h"
#include "game/resources/assetbundle/GathererAssetBundleWWW.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/raw/GathererRawImageAsync.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/ManagedCrypto.h"
#include "platform/managed/crypto/Symmetric.h"
#include "scripting-api/rendering/Texture.h"

namespace Pellings {
namespace {
System::String* JoinUrl(System::String* prefix, OptionalIntProvider* versionHook, System::String* name) {
    managed::Nullable<int32_t> version;
    if (versionHook != nullptr) version = versionHook->Invoke(name);
    std::u16string text = prefix != nullptr ? std::u16string(prefix->View()) : std::u16string();
    if (version.hasValue) {
        const std::string digits = std::to_string(version.value) + "/";
        // Digits and slash are ASCII, so widening each char to UTF-16 is exact.
        text.append(digits.begin(), digits.end());
    }
    if (name != nullptr) text += name->View();
    return System::String::NewUtf16(text);
}

managed::Enumerator DecryptStep(ByteArray* src, BytesCallback* callback) {
    // When this raises, the line below is not reached and the callback never hears of the failure.
    ByteArray* plain = Config::DecryptDefault(src);
    if (callback != nullptr) callback->Invoke(plain);
    co_return;
}

managed::Enumerator CreateTextureStep(ByteArray* src, TextureCallback* callback) {
    ByteArray* plain = Config::DecryptDefault(src);
    // Starts as 1 x 1 because the real size is not known until LoadImage has read the picture.
    auto* texture = managed::New<MorvaEngine::Texture2D>(1, 1, MorvaEngine::TextureFormat::RGBA32, false, false);
    texture->LoadImage(plain);  // the result is not looked at: a failed load still calls back
    if (callback != nullptr) callback->Invoke(texture);
    co_return;
}
}  // namespace

std::string Config::BaseUrl() {
    const std::string host = ios::MainDeploymentSettings().GetString(AssetHostSetting);
    // Without a host the result is empty, not the bare path, so no address begins with a path
    // alone.
    return host.empty() ? std::string() : host + BasePath;
}

// Deciphers the whole array in one call and returns a new one, leaving the source as it was. The
// result is never null; it has length 0 when nothing came out.
ByteArray* Config::DecryptDefault(ByteArray* src) {
    const std::string key = ios::MainDeploymentSettings().GetString(DefaultKeySetting, DefaultKey);
    auto des = managed::crypto::SymmetricAlgorithm::Create(managed::crypto::CipherAlgorithm::DES);
    std::string error;
    // The same bytes serve as key and as initialization vector, so the data must have been
    // enciphered with that same pairing.
    auto decryptor = des->CreateDecryptor(managed::crypto::AsBytes(key), managed::crypto::AsBytes(key), &error);
    managed::crypto::Bytes plain;
    // A null source is treated as empty input, so it is not dereferenced.
    const managed::crypto::ByteView input =
        src != nullptr ? managed::crypto::ByteView(src->begin(), size_t(src->Length())) : managed::crypto::ByteView();
    // The null test comes first, so a decryptor that could not be made is not used. Either failure
    // leaves its reason in `error`.
    if (decryptor == nullptr || !decryptor->TransformFinalBlock(input, plain, &error)) {
        // The reason only: the key stays out of every message.
        managed::RaiseException("System.Security.Cryptography", "CryptographicException", "%s", error.c_str());
    }
    auto* result = ByteArray::New(int32_t(plain.size()));
    // Skipped for an empty result, where data() may be null and memcpy must not be given a null
    // pointer.
    if (!plain.empty()) std::memcpy(result->Data(), plain.data(), plain.size());
    return result;
}

void Config::Configure(ResourceManagerImpl* rmi) {
    auto* family = managed::New<PluginAssetBundle::FamilyAssetBundle>();
    ResourceManager::AddFamilly(family);
    // The delegate is bound to the same family object that was just added, so both registrations
    // work on one instance.
    ResourceManager::AddSchedulerPreprocessor(
        managed::NewDelegate<JobPreprocessorFunc>(family, &PluginAssetBundle::FamilyAssetBundle::SchedulerPreprocess));
    ResourceManager::AddGatherer(managed::New<PluginAssetBundle::GathererAssetBundleAsync>());
    ResourceManager::AddGatherer(managed::New<PluginAssetBundle::GathererAssetBundleSync>());
    ResourceManager::AddGatherer(managed::New<PluginAssetBundle::GathererAssetBundleWWW>(rmi));
    ResourceManager::AddGatherer(managed::New<PluginRaw::GathererRawImageAsync>(rmi));
    ResourceManager::MaxTransfers = 3;
    ResourceManager::MaxSpeedSamples = 10;
    // The host is read once here and one string serves both prefixes. A host set later does not
    // change them until they are set again.
    System::String* base = System::String::New(BaseUrl());
    ResourceManager::set_UrlPrefix(base);
    ResourceManager::set_UrlProviderFunc(
        managed::NewDelegate<UrlFunc>([](System::String* n) { return Config::ResolveUrl(n); }));
    ResourceManager::set_TextureUrlPrefix(base);
    ResourceManager::set_TextureUrlProviderFunc(
        managed::NewDelegate<UrlFunc>([](System::String* n) { return Config::TextureUrlProviderFunc(n); }));
    ResourceManager::set_DecryptProviderFunc(managed::NewDelegate<DecryptFunc>(
        [](ByteArray* s, System::String* n, BytesCallback* c) { return Config::Decrypt(s, n, c); }));
    ResourceManager::set_TextureProviderFunc(managed::NewDelegate<TextureFunc>(
        [](ByteArray* s, System::String* n, TextureCallback* c) { return Config::CreateTexture(s, n, c); }));
}

System::String* Config::ResolveUrl(System::String* bundleName) {
    return JoinUrl(ResourceManager::get_UrlPrefix(), ResourceManager::get_VersionProviderFunc(), bundleName);
}

System::String* Config::TextureUrlProviderFunc(System::String* imageName) {
    return JoinUrl(ResourceManager::get_TextureUrlPrefix(), ResourceManager::get_TextureVersionProviderFunc(),
                   imageName);
}

managed::Nullable<int32_t> Config::AssetBundleVersionCheck(System::String*) { return managed::Nullable<int32_t>(1); }

// The bundle name is ignored: the key does not depend on it.
System::Collections::IEnumerator* Config::Decrypt(ByteArray* src, System::String*, BytesCallback* callback) {
    return DecryptStep(src, callback);
}

System::Collections::IEnumerator* Config::CreateTexture(ByteArray* src, System::String*, TextureCallback* callback) {
    return CreateTextureStep(src, callback);
}

// Lifetimes in seconds. A value outside the four listed gives -1, which none of them does, so
// callers can recognise it by its sign.
float Config::LifetimeToSec(LifeTimeEnum lifetime) {
    switch (lifetime) {
        case LifeTimeEnum::Immediate:
            return 0.1f;
        case LifeTimeEnum::Short:
            return 15.0f;
        case LifeTimeEnum::Medium:
            return 60.0f;
        case LifeTimeEnum::Long:
            return 300.0f;
        default:
            return -1.0f;
    }
}

MORVA_BIND(Config) {
    MORVA_METHOD(Configure).Params("rmi");
    MORVA_METHOD(ResolveUrl);
    MORVA_METHOD(TextureUrlProviderFunc);
    MORVA_METHOD(Decrypt);
    MORVA_METHOD(CreateTexture);
    MORVA_METHOD(LifetimeToSec);
}

}  // namespace Pellings
