/*
 * Builds the web view's default user agent and plugin script, and hands these and other web
 * settings to the native _QMPWebConfig functions. Config keeps the defaults in static roots,
 * filled on first use by EnsureDefaults, and ConfigIos turns managed strings into UTF-8 for the
 * native calls. SetUserAgent and SetPluginScript pass their values on at once and set a flag;
 * BootStrap later sends each default whose flag is still clear, and does so once. A setting made
 * before BootStrap is therefore not overwritten by the default. The binding blocks at the end
 * describe the classes to the managed runtime.
 */
#include "framework/web/WebConfig.h"

#include <string>

#include "framework/core/platform/Platform.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/corlib/StringOps.h"
#include "plugins/ios/shell/QMPWebView.h"
#include "scripting-api/application/Application.h"

namespace Pinwale::Web {

// A format string: {0} takes the scheme, and doubled braces come out as single ones, so a brace
// added to the script must be doubled too. The resulting send passes the scheme plus the encoded
// message to alert on Android and to location.href on iPhone, iPad and iPod; elsewhere it does
// nothing. The page's onMorvaReady, if there is one, runs last, when window.morva exists.
const char16_t* const Config::PluginScriptTemplate =
    u"window.morva=function(){{var a=navigator.userAgent,b=-1!=a.indexOf('Android'),c=-1!=a.indexOf('iPhone')||"
    u"-1!=a.indexOf('iPad')||-1!=a.indexOf('iPod');return{{send:function(a){{b?alert('{0}'+encodeURIComponent(a)):"
    u"c&&(location.href='{0}'+encodeURIComponent(a))}}}}}}();if(window.onMorvaReady)window.onMorvaReady();";

namespace {
managed::StaticRoot<System::String> s_defaultUserAgentPrefix{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_defaultUserAgent{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_defaultPluginScheme{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_defaultPluginScript{managed::StaticImage::Game};
// The pending default configuration; null once it has run.
managed::StaticRoot<System::Action> s_bootStrap{managed::StaticImage::Game};
// These record that a setter was called, not what it was given: a call with null also keeps the
// default from being sent.
bool s_isCustomizedUserAgent = false;
bool s_isCustomizedPluginScript = false;

// A managed text as the entry points take it: UTF-8, null staying null.
class ConfigText {
  public:
    explicit ConfigText(System::String* text) : null_(text == nullptr), utf8_(text ? text->ToUTF8() : std::string()) {}
    // The pointer belongs to this object, so callers hold the ConfigText in a named local until
    // the native call has returned. An empty text gives "" and not null.
    const char* c_str() const { return null_ ? nullptr : utf8_.c_str(); }

  private:
    bool null_;
    std::string utf8_;
};

// Escaping keeps a "&" or "=" inside a part from being read as a separator of the cookie text:
// "a&b" becomes "a%26b".
System::String* EscapedPart(System::String* text) { return managed::corlib::Managed::EscapeDataString(text); }
}  // namespace

// The static construction: the four defaults in order, nothing customized, the defaults pending.
void Config::EnsureDefaults() {
    // The prefix stands for the whole set: once it is there, nothing is rebuilt. That is also why
    // a BootStrap that has run does not become pending again.
    if (s_defaultUserAgentPrefix.Get() != nullptr) return;
    using managed::corlib::FormatString;
    System::String* bundleIdentifier = Pinwale::Platform::GetBundleIdentifier();
    System::String* prefix = FormatString(u"/{0}", bundleIdentifier);
    s_defaultUserAgentPrefix = prefix;
    // The prefix already begins with a slash. For com.example.app at version 1.2 the text starts
    // "/com.example.app/v:1.2/u:".
    s_defaultUserAgent =
        FormatString(u"{0}/v:{1}/u:{2}/o:{3}/d:{4}/e:s/", prefix, Pinwale::Platform::GetBundleVersion(),
                     MorvaEngine::Application::get_morvaVersion(), MorvaEngine::SystemInfo::get_operatingSystem(),
                     MorvaEngine::SystemInfo::get_deviceModel());
    System::String* compact =
        bundleIdentifier != nullptr
            ? managed::StringOps::Replace(bundleIdentifier, MORVA_LITERAL("."), System::String::Empty())
            : nullptr;
    System::String* scheme = FormatString(u"morva://{0}/", compact);
    s_defaultPluginScheme = scheme;
    s_defaultPluginScript = FormatString(Config::PluginScriptTemplate, scheme);
    s_isCustomizedUserAgent = false;
    s_isCustomizedPluginScript = false;
    s_bootStrap = managed::NewDelegate<System::Action>(&Config::BootStrapCore);
}

System::String* Config::get_DefaultUserAgentPrefix() {
    EnsureDefaults();
    return s_defaultUserAgentPrefix.Get();
}

System::String* Config::get_DefaultUserAgent() {
    EnsureDefaults();
    return s_defaultUserAgent.Get();
}

System::String* Config::get_DefaultPluginScheme() {
    EnsureDefaults();
    return s_defaultPluginScheme.Get();
}

System::String* Config::get_DefaultPluginScript() {
    EnsureDefaults();
    return s_defaultPluginScript.Get();
}

void Config::SetUserAgent(System::String* userAgent, System::String* userAgentPrefix) {
    EnsureDefaults();
    // The text is not kept here; the flag alone tells BootStrapCore to leave the user agent as the
    // caller set it.
    s_isCustomizedUserAgent = true;
    ConfigIos::SetUserAgent(userAgent, userAgentPrefix);
}

void Config::SetPluginScript(System::String* js, System::String* scheme) {
    EnsureDefaults();
    // One flag covers script and scheme together, so a caller who replaces the script has to
    // supply its scheme as well.
    s_isCustomizedPluginScript = true;
    ConfigIos::SetPluginScript(js, scheme);
}

// Needs no defaults, as there is none for allowed URLs. Each URL is a native call of its own, and
// a null array means there are no more.
void Config::AddAllowingUrl(System::String* url, managed::Array<System::String*>* moreUrls) {
    ConfigIos::AddAllowingUrl(url);
    if (moreUrls == nullptr) return;
    for (System::String* more : *moreUrls) ConfigIos::AddAllowingUrl(more);
}

// The parts are escaped but the labels and separators are not: name "id" with value "a&b" gives
// "name=id&value=a%26b". A null expiry leaves its field out altogether.
System::String* Config::CookieText(System::String* name, System::String* value, System::String* expires) {
    using managed::corlib::FormatString;
    if (expires == nullptr) return FormatString(u"name={0}&value={1}", EscapedPart(name), EscapedPart(value));
    return FormatString(u"name={0}&value={1}&expires={2}", EscapedPart(name), EscapedPart(value), EscapedPart(expires));
}

void Config::SetCookie(System::String* url, System::String* name, System::String* value) {
    ConfigIos::SetCookie(url, CookieText(name, value, nullptr));
}

void Config::SetCookie(System::String* url, System::String* name, System::String* value,
                       const managed::corlib::DateTime& expires) {
    // The "r" format writes "GMT" without converting the time, so the conversion to UTC has to
    // come first: 12:00 at nine hours ahead must be sent as 03:00 GMT.
    System::String* rfc1123 = System::String::NewUtf16(expires.ToUniversalTime().ToString(u"r"));
    ConfigIos::SetCookie(url, CookieText(name, value, rfc1123));
}

void Config::EnableDebugging() { ConfigIos::EnableDebugging(); }

void Config::BootStrap() {
    EnsureDefaults();
    System::Action* pending = s_bootStrap.Get();
    if (pending == nullptr) return;
    // Cleared before the call, so a second BootStrap, even one made from within the first, finds
    // nothing pending and returns.
    s_bootStrap = nullptr;
    pending->Invoke();
}

// Reads the roots directly, relying on EnsureDefaults having filled them before it made the
// delegate that leads here. The two flags are independent: a custom user agent still gets the
// default script.
void Config::BootStrapCore() {
    if (!s_isCustomizedUserAgent) ConfigIos::SetUserAgent(s_defaultUserAgent.Get(), s_defaultUserAgentPrefix.Get());
    if (!s_isCustomizedPluginScript)
        ConfigIos::SetPluginScript(s_defaultPluginScript.Get(), s_defaultPluginScheme.Get());
}

// Clearing the prefix makes EnsureDefaults build everything anew, which also resets both flags and
// makes BootStrap pending again. Nothing is sent to the native side here, so values already passed
// on are not undone.
void Config::ResetForTests() {
    s_defaultUserAgentPrefix = nullptr;
    s_bootStrap = nullptr;
    EnsureDefaults();
}

void ConfigIos::SetUserAgent(System::String* userAgent, System::String* userAgentPrefix) {
    const ConfigText agent(userAgent);
    const ConfigText prefix(userAgentPrefix);
    _QMPWebConfig_SetUserAgent(agent.c_str(), prefix.c_str());
}

void ConfigIos::SetPluginScript(System::String* js, System::String* scheme) {
    const ConfigText script(js);
    const ConfigText prefix(scheme);
    _QMPWebConfig_SetPluginScript(script.c_str(), prefix.c_str());
}

void ConfigIos::AddAllowingUrl(System::String* url) {
    const ConfigText text(url);
    _QMPWebConfig_AddAllowingUrl(text.c_str());
}

void ConfigIos::SetCookie(System::String* url, System::String* cookie) {
    const ConfigText address(url);
    const ConfigText text(cookie);
    _QMPWebConfig_SetCookie(address.c_str(), text.c_str());
}

void ConfigIos::EnableDebugging() { _QMPWebConfig_EnableDebugging(); }

MORVA_BIND(Config) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Abstract and sealed together are how the managed type system expresses a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(SetUserAgent, kStatic).Params("userAgent, userAgentPrefix");
    MORVA_METHOD(SetPluginScript, kStatic).Params("js, scheme");
    MORVA_METHOD(AddAllowingUrl, kStatic).Params("url, moreUrls");
    // SetCookie has two overloads, so the signature is spelled out to choose one. It has to match
    // the declaration exactly, down to the const reference of the expiry.
    MORVA_OVERLOAD(SetCookie, (void(System::String*, System::String*, System::String*)), kStatic)
        .Params("url, name, value");
    MORVA_OVERLOAD(SetCookie,
                   (void(System::String*, System::String*, System::String*, const managed::corlib::DateTime&)), kStatic)
        .Params("url, name, value, expires");
    MORVA_METHOD(EnableDebugging, kStatic);
    // Has neither the public nor the private flag, unlike the other entries of this block.
    MORVA_METHOD(BootStrap, MethodAttr::Static);  // internal
    MORVA_METHOD(BootStrapCore, MethodAttr::Private | MethodAttr::Static);
}

MORVA_BIND(ConfigIos) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(SetUserAgent, kStatic).Params("userAgent, userAgentPrefix");
    MORVA_METHOD(SetPluginScript, kStatic).Params("js, scheme");
    MORVA_METHOD(AddAllowingUrl, kStatic).Params("url");
    MORVA_METHOD(SetCookie, kStatic).Params("url, cookie");
    MORVA_METHOD(EnableDebugging, kStatic);
}

// Binds the same five names with the same parameters as ConfigIos.
MORVA_BIND(ConfigStub) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(SetUserAgent, kStatic).Params("userAgent, userAgentPrefix");
    MORVA_METHOD(SetPluginScript, kStatic).Params("js, scheme");
    MORVA_METHOD(AddAllowingUrl, kStatic).Params("url");
    MORVA_METHOD(SetCookie, kStatic).Params("url, cookie");
    MORVA_METHOD(EnableDebugging, kStatic);
}

void WebConfigClasses::Register(managed::Image* image) {
    using List = managed::ClassList<Config, ConfigIos, ConfigStub>;
    // Adding a class to the list without raising the count in the header stops the build here.
    static_assert(List::kCount == kClassCount, "WebConfig.h counts its classes");
    List::Register(image);
}

}  // namespace Pinwale::Web
