/*
 * Answers where the game connects and which keys it uses, reading most values from the deployment
 * settings on each call. The current hosts and port are given out in the Prod environment only;
 * elsewhere they come back empty, or 0 for the port. API hosts are also raised from http to https.
 * The development path comes from the player preferences and is cached, while the build number and
 * build environment come from a JSON text asset in the resources.
 */
#include "game/common/Config.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/Uri.h"
#include "scripting-api/assets/Assets.h"

namespace Vantor::Common {
namespace {
managed::StaticRoot<System::String> s_xDevelopmentPath{managed::StaticImage::Game};

std::string Setting(const char* key) { return ios::MainDeploymentSettings().GetString(key); }

// The environment is checked on each call, so changing it takes effect at once. The setting itself
// has been read by then, whatever the environment.
System::String* ProdOnly(const std::string& value) {
    return Config::get_CurrentEnvironment() == Env::Prod ? System::String::New(value) : System::String::Empty();
}

// The API host as spoken to: https, except http to the loopback address 127.0.0.1.
std::string SecureApiHost(bool allowLoopbackHttp) {
    std::string host = Setting(Config::ApiHostSetting);
    const std::u16string text = managed::corlib::Utf::ToUtf16(host);
    managed::corlib::Uri uri;
    // Text that does not parse as a URI is returned unchanged, as is one with a scheme other than
    // http.
    if (!managed::corlib::Uri::TryCreate(text, uri)) return host;
    if (uri.Scheme() != u"http") return host;
    if (allowLoopbackHttp && uri.Host() == u"127.0.0.1") return host;
    // Drops the four characters of "http" and puts "https" in front; host, port and path stay as
    // written, so an explicit port is kept.
    return "https" + host.substr(4);
}
}  // namespace

Env Config::s_currentEnvironment = Env::Prod;

System::String* Config::get_CurrentApiHost() { return ProdOnly(SecureApiHost(true)); }
// Passing false upgrades the loopback address as well, so this host can differ from the one above
// when a local server is configured.
System::String* Config::get_CurrentApiSslHost() { return ProdOnly(SecureApiHost(false)); }
System::String* Config::get_CurrentAssetsHost() { return ProdOnly(Setting(AssetsHostSetting)); }
System::String* Config::get_CurrentIrcHost() { return ProdOnly(Setting(IrcHostSetting)); }
System::String* Config::get_IrcBotUser() { return System::String::New(Setting(IrcBotUserSetting)); }
System::String* Config::get_IrcBotHost() { return System::String::New(Setting(IrcBotHostSetting)); }

int32_t Config::get_CurrentIrcPort() {
    if (s_currentEnvironment != Env::Prod) return 0;
    const int64_t port = ios::MainDeploymentSettings().GetInteger(IrcPortSetting, IrcPortProd);
    // Checked as 64 bits before narrowing: 4294967297 would become 1 as an int32_t, but fails the
    // range test and gives 0. The valid range is 1 to 65535.
    return port > 0 && port <= 65535 ? int32_t(port) : 0;
}

System::String* Config::get_OfficialSiteUrl() {
    return System::String::New(ios::MainDeploymentSettings().GetString(OfficialSiteSetting, DefaultOfficialSite));
}

System::String* Config::get_MasterDatabaseKey() { return System::String::New(Setting(MasterDatabaseKeySetting)); }
System::String* Config::get_AssetBundleKey() {
    // Like the official site, this has a built-in default to fall back on; the settings read
    // through Setting name none.
    return System::String::New(ios::MainDeploymentSettings().GetString(AssetBundleKeySetting, DefaultAssetBundleKey));
}

System::String* Config::get_XDevelopmentPath() {
    // The stored text is cached as it is, including the "default-environment" marker. As the
    // marker is not empty, a player without a stored path costs one read of the preferences, not
    // one per call.
    if (System::String::IsNullOrEmpty(s_xDevelopmentPath.Get())) {
        s_xDevelopmentPath =
            PlayerPrefsManager::GetString(MORVA_LITERAL("x_development_path"), MORVA_LITERAL("default-environment"));
    }
    System::String* path = s_xDevelopmentPath.Get();
    // The marker means no path was chosen, so callers see an empty string and never the marker.
    if (path != nullptr && path->EqualsText(u"default-environment")) return System::String::Empty();
    return path != nullptr ? path : System::String::Empty();
}

void Config::ResetForTests() {
    // With the cache null, the next get_XDevelopmentPath reads the preferences again.
    s_xDevelopmentPath = nullptr;
    s_currentEnvironment = Env::Prod;
}

System::String* BuildInjectedProperty::getProperty(System::String* key) {
    // The asset is requested and its text parsed on every call, with nothing kept between calls. A
    // missing asset, text that is not an object and an absent key all give an empty string; only
    // the second logs a warning.
    auto* resource = MorvaEngine::Resources::Load<MorvaEngine::TextAsset>(MORVA_LITERAL("BuildInjectProperty"));
    if (resource == nullptr) return System::String::Empty();
    auto* json = managed::New<Api::JsonReader>(resource->get_text());
    if (json->IsNull()) {
        Pinwale::Logger::Get<BuildInjectedProperty>()->Warn(
            MORVA_LITERAL("BuildInjectProperty does not hold a JSON object"));
        return System::String::Empty();
    }
    System::String* value = json->GetString(key, System::String::Empty());
    return value != nullptr ? value : System::String::Empty();
}

System::String* BuildInjectedProperty::get_BuildNo() { return getProperty(MORVA_LITERAL("build_no")); }
System::String* BuildInjectedProperty::get_BuildEnvironment() { return getProperty(MORVA_LITERAL("build_env")); }

MORVA_BIND(Config) {
    using namespace managed;
    // These members have no instance, so each entry passes the static flag explicitly.
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_PROPERTY(CurrentEnvironment, kStatic);
    MORVA_GETTER(CurrentApiHost, kStatic);
    MORVA_GETTER(CurrentApiSslHost, kStatic);
    MORVA_GETTER(CurrentAssetsHost, kStatic);
    MORVA_GETTER(CurrentIrcHost, kStatic);
    MORVA_GETTER(CurrentIrcPort, kStatic);
    MORVA_GETTER(OfficialSiteUrl, kStatic);
    MORVA_GETTER(MasterDatabaseKey, kStatic);
    MORVA_GETTER(AssetBundleKey, kStatic);
    MORVA_GETTER(XDevelopmentPath, kStatic);
}

MORVA_BIND(BuildInjectedProperty) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(getProperty, kStatic).Params("key");
    MORVA_GETTER(BuildNo, kStatic);
    MORVA_GETTER(BuildEnvironment, kStatic);
}

}  // namespace Vantor::Common
