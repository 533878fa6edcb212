#pragma once
// Where the servers are: the environment fixed at start-up, and for it the game-server, asset and
// chat endpoints, the keys by role, the target frame rate and the development path. The hosts and
// keys are deployment values: they come from the application bundle's deployment settings, never
// from code. BuildInjectedProperty reads the build number and environment the build wrote into the
// built-in resources. Main thread only.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Common {

enum class Env : int32_t { Tst = 0, Dev = 1, Stg = 2, Prod = 3 };
MORVA_ENUM("Vantor.Common", Env, Tst, Dev, Stg, Prod)

class Config : public System::Object {
    MORVA_CLASS("Vantor.Common", Config, System::Object)
  public:
    static constexpr int32_t TargetFrameRate = 60;
    static constexpr const char* DefaultXDevelopmentPath = "default-environment";
    // The deployment settings' members the production values come from.
    static constexpr const char* ApiHostSetting = "apiHost";
    static constexpr const char* AssetsHostSetting = "assetHost";
    static constexpr const char* IrcHostSetting = "chatHost";
    static constexpr const char* IrcPortSetting = "chatPort";
    // The chat bots' user and host: a line counts as a bot's only from its nick with these (unset: not checked).
    static constexpr const char* IrcBotUserSetting = "chatBotUser";
    static constexpr const char* IrcBotHostSetting = "chatBotHost";
    static constexpr const char* MasterDatabaseKeySetting = "masterDatabaseKey";
    static constexpr const char* AssetBundleKeySetting = "assetBundleKey";
    // The asset key when the deployment names none: the key existing asset builds are enciphered with.
    static constexpr const char* DefaultAssetBundleKey = "#~k71-59-qzv06217wbtyurna:.pe8f]";
    static constexpr int32_t IrcPortProd = 6667;  // when the settings name no port
    // The official web site, opened from the maintenance notice when the server names none.
    static constexpr const char* OfficialSiteSetting = "officialSite";
    static constexpr const char* DefaultOfficialSite = "https://www.vantor-quellmarch.jp/";

    static Env get_CurrentEnvironment() { return s_currentEnvironment; }
    static void set_CurrentEnvironment(Env value) { s_currentEnvironment = value; }

    // The game server's base URL ("/" at the end). Requests carry the device credential, so it is
    // always https (certificate and host checked), except plain http to 127.0.0.1: a deployment
    // naming http for another host is spoken to over https.
    static System::String* get_CurrentApiHost();
    static System::String* get_CurrentApiSslHost();
    static System::String* get_CurrentAssetsHost();
    static System::String* get_CurrentIrcHost();
    static int32_t get_CurrentIrcPort();
    static System::String* get_IrcBotUser();
    static System::String* get_IrcBotHost();
    // The same for every environment.
    static System::String* get_OfficialSiteUrl();
    static System::String* get_MasterDatabaseKey();
    static System::String* get_AssetBundleKey();
    // "x_development_path" as first read (cached once not empty); "" for none or the default.
    static System::String* get_XDevelopmentPath();

    // Tests: forget the cached development path.
    static void ResetForTests();

  private:
    static Env s_currentEnvironment;
};

class BuildInjectedProperty : public System::Object {
    MORVA_CLASS("Vantor.Common", BuildInjectedProperty, System::Object)
  public:
    static constexpr const char* buildPropertyFileName = "BuildInjectProperty";
    static constexpr const char* buildNoKey = "build_no";
    static constexpr const char* buildEnvironmentKey = "build_env";

    // The member of the build-property resource's JSON object as text; "" when the resource, the
    // member or its value is missing, and (with one warning line) when the text is not a JSON object.
    // Read and parsed again on every call.
    static System::String* getProperty(System::String* key);
    static System::String* get_BuildNo();
    static System::String* get_BuildEnvironment();
};

}  // namespace Vantor::Common
