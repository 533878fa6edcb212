#pragma once
// The web view's process-wide configuration: the user agent, the plug-in scheme and the page script by
// which a page sends text to the game, the URLs that may load inside the view, and cookies. Config
// forwards to the iOS back end (ConfigIos, over the native plug-in); ConfigStub does nothing. Defaults
// (a user agent naming the application, the scheme made from the bundle identifier and its page script)
// are pushed once, at the first load of any web view, unless the game set its own before.

#include <cstddef>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace managed {
class Image;
template <class T>
class Array;
namespace corlib {
class DateTime;
}
}  // namespace managed

namespace Pinwale::Web {

class Config : public System::Object {
    MORVA_CLASS("Pinwale.Web", Config, System::Object)
  public:
    static void SetUserAgent(System::String* userAgent, System::String* userAgentPrefix);
    static void SetPluginScript(System::String* js, System::String* scheme);
    // url, then each of moreUrls in order (none for a null array).
    static void AddAllowingUrl(System::String* url, managed::Array<System::String*>* moreUrls);
    // "name={0}&value={1}[&expires={2}]", each part escaped as URI data (the expiry in UTC, RFC 1123);
    // UriFormatException for a part past 32766 characters, and nothing is sent.
    static void SetCookie(System::String* url, System::String* name, System::String* value);
    static void SetCookie(System::String* url, System::String* name, System::String* value,
                          const managed::corlib::DateTime& expires);
    static void EnableDebugging();
    // Pushes the defaults the game has not set its own of, once for the process.
    static void BootStrap();

    // The defaults, computed on first use.
    static System::String* get_DefaultUserAgentPrefix();
    static System::String* get_DefaultUserAgent();
    static System::String* get_DefaultPluginScheme();
    static System::String* get_DefaultPluginScript();
    // The cookie text SetCookie sends.
    static System::String* CookieText(System::String* name, System::String* value, System::String* expires);

    // The page script template ({0}: the scheme).
    static const char16_t* const PluginScriptTemplate;
    // A new process: the defaults computed again, nothing pushed or customized yet.
    static void ResetForTests();

  private:
    static void EnsureDefaults();
    static void BootStrapCore();
};

class ConfigIos : public System::Object {
    MORVA_CLASS("Pinwale.Web", ConfigIos, System::Object)
  public:
    static void SetUserAgent(System::String* userAgent, System::String* userAgentPrefix);
    static void SetPluginScript(System::String* js, System::String* scheme);
    static void AddAllowingUrl(System::String* url);
    static void SetCookie(System::String* url, System::String* cookie);
    static void EnableDebugging();
};

class ConfigStub : public System::Object {
    MORVA_CLASS("Pinwale.Web", ConfigStub, System::Object)
  public:
    static void SetUserAgent(System::String*, System::String*) {}
    static void SetPluginScript(System::String*, System::String*) {}
    static void AddAllowingUrl(System::String*) {}
    static void SetCookie(System::String*, System::String*) {}
    static void EnableDebugging() {}
};

struct WebConfigClasses {
    static constexpr size_t kClassCount = 3;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale::Web
