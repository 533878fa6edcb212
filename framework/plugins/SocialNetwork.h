#pragma once
// The social-network plug-in's managed side over the SDK (platform/ios/SocialNetworkSdk.h): the binding's
// session calls, the manager's session events, and the profile and graph requests of the shared
// instance, whose answers come back on the main thread. The access token is handed out to callers and
// never logged.

#include <cstddef>
#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
namespace managed {
class Image;
template <class T>
class Array;
}  // namespace managed

namespace SocialNetworkPlugin {

// A failure's text.
class FacebookErrorHandler : public managed::DelegateOf<void(System::String*)> {
    MORVA_CLASS("SocialNetworkPlugin", FacebookErrorHandler, System::MulticastDelegate)
};

// The signed-in user's profile.
class FacebookMeResult : public System::Object {
    MORVA_CLASS("SocialNetworkPlugin", FacebookMeResult, System::Object)
  public:
    System::String* id = nullptr;
    System::String* name = nullptr;
};

// (error, profile): exactly one of them is set.
class FacebookMeHandler : public managed::DelegateOf<void(System::String*, FacebookMeResult*)> {
    MORVA_CLASS("SocialNetworkPlugin", FacebookMeHandler, System::MulticastDelegate)
};
// (error, answer): the answer is the JSON value of the graph's reply (objects as JSON dictionaries).
class FacebookGraphHandler : public managed::DelegateOf<void(System::String*, System::Object*)> {
    MORVA_CLASS("SocialNetworkPlugin", FacebookGraphHandler, System::MulticastDelegate)
};

class FacebookBinding : public System::Object {
    MORVA_CLASS("SocialNetworkPlugin", FacebookBinding, System::Object)
  public:
    // Starts the SDK and routes its answers here; later calls only start it again.
    static void init();
    // The session's answer arrives through FacebookManager's events.
    static void loginWithReadPermissions(managed::Array<System::String*>* permissions);
    static void logout();
    static bool isSessionValid();
    // The open session's token, or null.
    static System::String* getAccessToken();
};

class FacebookManager : public System::Object {
    MORVA_CLASS("SocialNetworkPlugin", FacebookManager, System::Object)
  public:
    static void add_sessionOpenedEvent(System::Action* handler);
    static void remove_sessionOpenedEvent(System::Action* handler);
    static void add_loginFailedEvent(FacebookErrorHandler* handler);
    static void remove_loginFailedEvent(FacebookErrorHandler* handler);
    // Raised by the SDK's answers (main thread).
    static void RaiseSessionOpened();
    static void RaiseLoginFailed(System::String* error);
};

class Facebook : public System::Object {
    MORVA_CLASS("SocialNetworkPlugin", Facebook, System::Object)
  public:
    static Facebook* get_instance();

    // The signed-in user's profile; an answer without an "id" text is an error.
    void getMe(FacebookMeHandler* completionHandler);
    // A graph request: the path ("me/friends"), the method ("GET") and the parameters as texts.
    void graphRequest(System::String* graphPath, System::String* httpMethod,
                      System::Collections::Generic::Dictionary<System::String*, System::Object*>* parameters,
                      FacebookGraphHandler* completionHandler);
};

struct SocialNetworkClasses {
    static constexpr size_t kClassCount = 7;
    static void Register(managed::Image* image);
};

}  // namespace SocialNetworkPlugin
