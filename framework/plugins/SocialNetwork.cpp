/*
 * Gives managed code Facebook login, profile and Graph requests over the iOS SDK. A request stores
 * its completion handler under a new id and sends that id to the SDK; the answer comes back to
 * Answers, which takes the handler out again and invokes it with either an error or a result.
 * Login results have no id and go to the subscribers of FacebookManager's two events instead.
 * FacebookBinding::init must run first, because it installs the object that receives the answers.
 */
#include "framework/plugins/SocialNetwork.h"

#include <string>
#include <vector>

#include "platform/ios/SocialNetworkSdk.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"

namespace SocialNetworkPlugin {
namespace {
using JsonObject = managed::json::JsonObject;
using Pending = System::Collections::Generic::Dictionary<int32_t, System::Object*>;

managed::StaticRoot<System::Action> s_sessionOpened{managed::StaticImage::Game};
managed::StaticRoot<FacebookErrorHandler> s_loginFailed{managed::StaticImage::Game};
managed::StaticRoot<Facebook> s_instance{managed::StaticImage::Game};
// The completion handlers of the requests under way, by the SDK's request id.
managed::StaticRoot<Pending> s_pending{managed::StaticImage::Game};
// Profile and Graph requests draw from the same counter and share one table, so an id belongs to
// one request whatever its kind.
int32_t s_nextRequestId = 1;

// The table is made on first use, so callers get a valid one even before the first request.
Pending* PendingHandlers() {
    if (s_pending.Get() == nullptr) s_pending = managed::New<Pending>();
    return s_pending.Get();
}

// Kept before asking: without a session the SDK answers inside the request.
int32_t KeepHandler(System::Object* handler) {
    // A request without a handler still uses up an id but stores nothing; its answer then finds no
    // handler and is dropped.
    const int32_t id = s_nextRequestId++;
    if (handler != nullptr) PendingHandlers()->set_Item(id, handler);
    return id;
}

// Removes the handler before it is invoked, so it runs at most once and may itself start a new
// request. An id that is unknown or already answered gives null.
System::Object* TakeHandler(int32_t requestId) {
    System::Object* handler = nullptr;
    if (!PendingHandlers()->TryGetValue(requestId, &handler)) return nullptr;
    PendingHandlers()->Remove(requestId);
    return handler;
}

// The SDK's answers, on the main thread.
class Answers final : public ios::social::SocialNetworkDelegate {
  public:
    void SessionOpened() override { FacebookManager::RaiseSessionOpened(); }
    void LoginFailed(const std::string& error) override {
        // An empty error is replaced, so subscribers have some text to show.
        FacebookManager::RaiseLoginFailed(System::String::New(error.empty() ? "login failed" : error));
    }
    void ProfileAnswered(int32_t requestId, const std::string& error, const std::string& json) override {
        // The table holds plain objects and this cast is unchecked. It relies on the id having
        // come from getMe, which stores only FacebookMeHandler objects; Graph ids must be answered
        // through GraphAnswered.
        auto* handler = static_cast<FacebookMeHandler*>(TakeHandler(requestId));
        if (handler == nullptr) return;
        if (!error.empty()) {
            handler->Invoke(System::String::New(error), nullptr);
            return;
        }
        // Text that parses to something other than an object, such as an array, gives null here
        // and ends as "malformed profile".
        auto* profile = dynamic_cast<JsonObject*>(managed::json::Parse(std::string_view(json)));
        System::Object* id = nullptr;
        // The id is required and must be a string: {"id":"5"} is accepted, while {"id":5} is
        // reported as malformed.
        if (profile == nullptr || !profile->TryGetValue(MORVA_LITERAL("id"), &id) ||
            managed::json::KindOf(id) != managed::json::Kind::String) {
            handler->Invoke(MORVA_LITERAL("malformed profile"), nullptr);
            return;
        }
        auto* result = managed::New<FacebookMeResult>();
        result->id = static_cast<System::String*>(id);
        System::Object* name = nullptr;
        // The name is optional. When it is missing or not a string, the result is still delivered
        // with its name left as created.
        if (profile->TryGetValue(MORVA_LITERAL("name"), &name) &&
            managed::json::KindOf(name) == managed::json::Kind::String)
            result->name = static_cast<System::String*>(name);
        handler->Invoke(nullptr, result);
    }
    void GraphAnswered(int32_t requestId, const std::string& error, const std::string& json) override {
        auto* handler = static_cast<FacebookGraphHandler*>(TakeHandler(requestId));
        if (handler == nullptr) return;
        if (!error.empty()) {
            handler->Invoke(System::String::New(error), nullptr);
            return;
        }
        System::Object* value = nullptr;
        // Success is judged by TryParse's return value, not by the parsed value. Unlike a profile,
        // the answer may be any kind of JSON and goes to the handler as parsed.
        if (!managed::json::TryParse(std::string_view(json), value)) {
            handler->Invoke(MORVA_LITERAL("malformed answer"), nullptr);
            return;
        }
        handler->Invoke(nullptr, value);
    }
};

// Has static lifetime because the SDK is given its address in init and calls it later.
Answers s_answers;
}  // namespace

void FacebookBinding::init() {
    // The delegate is set before the SDK starts, so anything reported during start-up already has
    // a receiver.
    ios::social::SetSocialNetworkDelegate(&s_answers);
    ios::social::InitializeSocialNetwork();
}

// A null array asks with an empty list. A null element becomes an empty string, so the list keeps
// its length and order.
void FacebookBinding::loginWithReadPermissions(managed::Array<System::String*>* permissions) {
    std::vector<std::string> names;
    if (permissions != nullptr) {
        for (int32_t i = 0; i < permissions->Length(); ++i) {
            System::String* p = permissions->Get()[i];
            names.push_back(p != nullptr ? p->ToUTF8() : std::string());
        }
    }
    ios::social::LoginWithReadPermissions(names);
}

void FacebookBinding::logout() { ios::social::Logout(); }

bool FacebookBinding::isSessionValid() { return ios::social::IsSessionValid(); }

// Null means there is no valid session; the token is read only after that check.
System::String* FacebookBinding::getAccessToken() {
    if (!ios::social::IsSessionValid()) return nullptr;
    return System::String::New(ios::social::SessionAccessToken());
}

// Combine returns the joined handlers, so the result has to be stored back for the subscription to
// take effect. The other add and remove methods work the same way.
void FacebookManager::add_sessionOpenedEvent(System::Action* handler) {
    s_sessionOpened = managed::Combine(s_sessionOpened.Get(), handler);
}
void FacebookManager::remove_sessionOpenedEvent(System::Action* handler) {
    s_sessionOpened = managed::Remove(s_sessionOpened.Get(), handler);
}
void FacebookManager::add_loginFailedEvent(FacebookErrorHandler* handler) {
    s_loginFailed = managed::Combine(s_loginFailed.Get(), handler);
}
void FacebookManager::remove_loginFailedEvent(FacebookErrorHandler* handler) {
    s_loginFailed = managed::Remove(s_loginFailed.Get(), handler);
}

// With no subscribers the stored delegate is null and the event passes unnoticed.
void FacebookManager::RaiseSessionOpened() {
    if (System::Action* handlers = s_sessionOpened.Get()) handlers->Invoke();
}

void FacebookManager::RaiseLoginFailed(System::String* error) {
    if (FacebookErrorHandler* handlers = s_loginFailed.Get()) handlers->Invoke(error);
}

// Creates the object on the first call and returns the same one afterwards.
Facebook* Facebook::get_instance() {
    if (s_instance.Get() == nullptr) s_instance = managed::New<Facebook>();
    return s_instance.Get();
}

void Facebook::getMe(FacebookMeHandler* completionHandler) {
    // As an argument, KeepHandler finishes before RequestProfile begins, so an answer given inside
    // the request finds its handler.
    ios::social::RequestProfile(KeepHandler(completionHandler));
}

void Facebook::graphRequest(System::String* graphPath, System::String* httpMethod,
                            System::Collections::Generic::Dictionary<System::String*, System::Object*>* parameters,
                            FacebookGraphHandler* completionHandler) {
    ios::social::GraphParameters texts;
    if (parameters != nullptr) {
        for (auto& entry : *parameters) {
            // Parameter values of any kind are sent as text. A null key or value becomes an empty
            // string, so the entry is still sent rather than skipped.
            System::String* value = managed::json::TextForm(entry.value);
            texts.emplace_back(entry.key != nullptr ? entry.key->ToUTF8() : std::string(),
                               value != nullptr ? value->ToUTF8() : std::string());
        }
    }
    // A null method means "GET", but an empty string is passed on as it is. A null path becomes an
    // empty one.
    ios::social::RequestGraph(KeepHandler(completionHandler),
                              graphPath != nullptr ? graphPath->ToUTF8() : std::string(),
                              httpMethod != nullptr ? httpMethod->ToUTF8() : std::string("GET"), texts);
}

// The delegate types add no members here, yet they still belong in the list in Register below.
MORVA_BIND(FacebookErrorHandler) {}
MORVA_BIND(FacebookMeHandler) {}
MORVA_BIND(FacebookGraphHandler) {}

MORVA_BIND(FacebookMeResult) {
    MORVA_FIELD(id);
    MORVA_FIELD(name);
}

MORVA_BIND(FacebookBinding) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(init, kStatic);
    MORVA_METHOD(loginWithReadPermissions, kStatic).Params("permissions");
    MORVA_METHOD(logout, kStatic);
    MORVA_METHOD(isSessionValid, kStatic);
    MORVA_METHOD(getAccessToken, kStatic);
}

// RaiseSessionOpened and RaiseLoginFailed have no entry; Answers calls them from native code.
MORVA_BIND(FacebookManager) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(add_sessionOpenedEvent, kStatic).Params("value");
    MORVA_METHOD(remove_sessionOpenedEvent, kStatic).Params("value");
    MORVA_METHOD(add_loginFailedEvent, kStatic).Params("value");
    MORVA_METHOD(remove_loginFailedEvent, kStatic).Params("value");
}

MORVA_BIND(Facebook) {
    using namespace managed;
    MORVA_GETTER(instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(getMe).Params("completionHandler");
    MORVA_METHOD(graphRequest).Params("graphPath, httpMethod, parameters, completionHandler");
}

void SocialNetworkClasses::Register(managed::Image* image) {
    using List = managed::ClassList<FacebookErrorHandler, FacebookMeResult, FacebookMeHandler, FacebookGraphHandler,
                                    FacebookBinding, FacebookManager, Facebook>;
    // The three delegate types count too, which brings the list to 7.
    static_assert(List::kCount == kClassCount, "SocialNetwork.h counts its classes");
    List::Register(image);
}

}  // namespace SocialNetworkPlugin
