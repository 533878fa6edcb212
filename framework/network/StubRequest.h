#pragma once
// Answers from built-in text resources in place of the network. A transport offers a request whose
// Stub flag is set to Config's provider before its first attempt; a result marked Passed goes to
// the network, any other is delivered to the request's handlers one frame later (at once when
// Sync). The default provider answers Text requests from resources under "Stub/" found by URL
// rules or by host and path rules. Main thread.

#include <cstddef>
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Pinwale::Network {

class HTTPRequest;
class HTTPResponse;

class StubRequestResult : public System::Object {
    MORVA_CLASS("Pinwale.Network", StubRequestResult, System::Object)
  public:
    StubRequestResult(bool isSuccess, bool passed, HTTPResponse* response)
        : isSuccess_(isSuccess), passed_(passed), response_(response) {}

    // The shared pass-through result (success, passed, no response).
    static StubRequestResult* get_ResultPassed();
    static StubRequestResult* Pass() { return get_ResultPassed(); }
    static StubRequestResult* Success(HTTPResponse* response);
    // A 200 response without headers carrying the text.
    static StubRequestResult* Success(System::String* text);
    static StubRequestResult* Failure(HTTPResponse* response);

    bool get_IsSuccess() const { return isSuccess_; }
    bool get_IsFailure() const { return !isSuccess_; }
    bool get_Passed() const { return passed_; }
    HTTPResponse* get_Response() const { return response_; }

  private:
    bool isSuccess_;
    bool passed_;
    HTTPResponse* response_;
};

// How a request's path becomes a resource name below the host's folder.
enum class StubPathRules : int32_t { CapitalizeAndRemoveSeparator = 0, Capitalize = 1, Untouched = 2 };
MORVA_ENUM_NAMED("Pinwale.Network", StubPathRules, "DefaultStubRequestProvider/PathRules", CapitalizeAndRemoveSeparator,
                 Capitalize, Untouched)

class DefaultStubRequestProvider : public System::Object {
    MORVA_CLASS("Pinwale.Network", DefaultStubRequestProvider, System::Object)
  public:
    using PathRules = StubPathRules;

    // Text requests only: a URL rule's resource, else the host's folder and path rule; a missing
    // resource passes the request to the network. A path with an empty or ".." segment passes.
    static StubRequestResult* Request(HTTPRequest* request);
    // The URL (scheme, authority and path, no query) maps to "Stub/" + mappedPath.
    static void RegisterRuleByUrl(System::String* url, System::String* mappedPath);
    static void RegisterRuleByHost(System::String* host, System::String* mappedPath) {
        RegisterRuleByHost(host, mappedPath, PathRules::CapitalizeAndRemoveSeparator);
    }
    static void RegisterRuleByHost(System::String* host, System::String* mappedPath, PathRules rule);
    static void Clean();

    // The resource name a host path gives under a rule ("quest/start_battle" → "QuestStart_battle"),
    // or null when the path has an empty or ".." segment.
    static System::String* ResourceNameForPath(System::String* path, PathRules rule);
};

// What both transports do before their first attempt: the configured provider's answer for a
// request whose Stub flag is set, when it is not Passed; null when the request goes to the network.
StubRequestResult* AskStubProvider(HTTPRequest* request);
// Hands a stub answer to the request's response handler (a success) or error handler.
void DeliverStubResult(HTTPRequest* request, StubRequestResult* result);

enum class StubSupportPathRules : int32_t { CapitalizeAndRemoveSeparator = 0, Capitalize = 1, Untouched = 2 };
MORVA_ENUM_NAMED("Pinwale.Network", StubSupportPathRules, "StubConnectionSupport/PathRules",
                 CapitalizeAndRemoveSeparator, Capitalize, Untouched)

// The public face for registering stub rules.
class StubConnectionSupport : public System::Object {
    MORVA_CLASS("Pinwale.Network", StubConnectionSupport, System::Object)
  public:
    using PathRules = StubSupportPathRules;

    static void RegisterRuleByUrl(System::String* url, System::String* mappedPath);
    static void RegisterRuleByHost(System::String* host, System::String* mappedPath);
    static void RegisterRuleByHost(System::String* host, System::String* mappedPath, PathRules rule);
    static void Clean();
    // 0 and 1 as named; every other value Untouched.
    static DefaultStubRequestProvider::PathRules ConvertPathRule(PathRules rule);
};

}  // namespace Pinwale::Network
