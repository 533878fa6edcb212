/*
 * Answers HTTP requests from text resources packed with the game instead of the network. A
 * transport first calls AskStubProvider, which invokes the provider held by Config; when that is
 * DefaultStubRequestProvider::Request, the URL, host and path rules kept in static maps turn the
 * request's address into a resource name under "Stub/". A found text comes back as a
 * StubRequestResult for DeliverStubResult to hand on, and otherwise the request passes to the
 * network. StubConnectionSupport forwards to the same maps, so rules must be registered before the
 * requests they should catch.
 */
#include "framework/network/StubRequest.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/NetworkLog.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CharInfo.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/net/Uri.h"
#include "scripting-api/assets/Assets.h"

namespace Pinwale::Network {
namespace {
using StubTextRules = managed::Dictionary<System::String*, System::String*>;
using StubPathRuleMap = managed::Dictionary<System::String*, StubPathRules>;

managed::StaticRoot<StubRequestResult> s_stubResultPassed{managed::StaticImage::Game};
managed::StaticRoot<StubTextRules> s_urlMappingRules{managed::StaticImage::Game};
managed::StaticRoot<StubTextRules> s_hostMappingRules{managed::StaticImage::Game};
managed::StaticRoot<StubPathRuleMap> s_pathRules{managed::StaticImage::Game};

ILogger* StubLogger() { return Logger::Get<DefaultStubRequestProvider>(); }

// The rule maps, made empty on first use.
StubTextRules* UrlMappingRules() {
    if (s_urlMappingRules.Get() == nullptr) s_urlMappingRules = managed::New<StubTextRules>();
    return s_urlMappingRules.Get();
}
StubTextRules* HostMappingRules() {
    if (s_hostMappingRules.Get() == nullptr) s_hostMappingRules = managed::New<StubTextRules>();
    return s_hostMappingRules.Get();
}
StubPathRuleMap* PathRuleMap() {
    if (s_pathRules.Get() == nullptr) s_pathRules = managed::New<StubPathRuleMap>();
    return s_pathRules.Get();
}

const char* StubPathRuleName(StubPathRules rule) {
    switch (rule) {
        case StubPathRules::CapitalizeAndRemoveSeparator:
            return "CapitalizeAndRemoveSeparator";
        case StubPathRules::Capitalize:
            return "Capitalize";
        case StubPathRules::Untouched:
            return "Untouched";
    }
    return "";
}

// The text of the resource when one exists (it is unloaded after reading); null otherwise.
System::String* LoadStubText(System::String* name) {
    auto* asset = static_cast<MorvaEngine::TextAsset*>(
        MorvaEngine::Resources::Load(name, managed::TypeOf<MorvaEngine::TextAsset>()));
    if (asset == nullptr) return nullptr;
    LogDebug(StubLogger(), "alternative load from Resources/{0}", {name});
    System::String* text = asset->get_text();
    MorvaEngine::Resources::UnloadAsset(asset);
    return text;
}
}  // namespace

// --- StubRequestResult ------------------------------------------------------------------------

StubRequestResult* StubRequestResult::get_ResultPassed() {
    // Success is true here although there is no response, so callers must test Passed before
    // IsSuccess. One object can serve every pass because nothing in the class changes a result
    // after construction.
    if (s_stubResultPassed.Get() == nullptr) s_stubResultPassed = managed::New<StubRequestResult>(true, true, nullptr);
    return s_stubResultPassed.Get();
}

StubRequestResult* StubRequestResult::Success(HTTPResponse* response) {
    return managed::New<StubRequestResult>(true, false, response);
}

StubRequestResult* StubRequestResult::Success(System::String* text) {
    auto* response = managed::New<HTTPResponse>(HTTPStatus::OK);
    response->set_Text(text);
    return Success(response);
}

StubRequestResult* StubRequestResult::Failure(HTTPResponse* response) {
    // A failure is still an answer: with Passed false the request does not go on to the network,
    // and DeliverStubResult calls the error handler.
    return managed::New<StubRequestResult>(false, false, response);
}

MORVA_BIND(StubRequestResult) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD_AS(isSuccess_, "IsSuccess", FieldAttr::Private);
    MORVA_FIELD_AS(passed_, "Passed", FieldAttr::Private);
    MORVA_FIELD_AS(response_, "Response", FieldAttr::Private);
    MORVA_GETTER(ResultPassed, kStatic);
    MORVA_METHOD(Pass, kStatic);
    MORVA_OVERLOAD(Success, (StubRequestResult * (HTTPResponse*)), kStatic).Params("response");
    MORVA_OVERLOAD(Success, (StubRequestResult * (System::String*)), kStatic).Params("text");
    MORVA_METHOD(Failure, kStatic).Params("response");
    MORVA_GETTER(IsSuccess);
    MORVA_GETTER(IsFailure);
    MORVA_GETTER(Passed);
    MORVA_GETTER(Response);
}

// --- DefaultStubRequestProvider ---------------------------------------------------------------

System::String* DefaultStubRequestProvider::ResourceNameForPath(System::String* path, PathRules rule) {
    // For "api/v1/user_info", CapitalizeAndRemoveSeparator gives "ApiV1User_info", Capitalize
    // gives "Api/V1/User_info" and Untouched gives the path back unchanged. Only the first UTF-16
    // unit of a segment is raised; the rest keeps its case.
    std::u16string_view rest = path->View();
    std::u16string name;
    name.reserve(rest.size());
    while (true) {
        size_t slash = rest.find(u'/');
        // Without a further slash, find gives npos and substr returns all that is left, so the
        // last segment needs no case of its own.
        std::u16string_view segment = rest.substr(0, slash);
        // An empty segment (the root, "//", a trailing "/") names no resource, and ".." must not
        // climb out of the stub folder: such paths go to the network.
        if (segment.empty() || segment == u"..") return nullptr;
        if (rule == PathRules::Untouched) {
            name += segment;
        } else {
            name += managed::corlib::CharInfo::ToUpperInvariant(segment.substr(0, 1));
            name += segment.substr(1);
        }
        // This test must come before remove_prefix: npos + 1 wraps to 0, so the same segment would
        // be read again without end. It also keeps a separator from being added after the last
        // segment.
        if (slash == std::u16string_view::npos) break;
        if (rule != PathRules::CapitalizeAndRemoveSeparator) name.push_back(u'/');
        rest.remove_prefix(slash + 1);
    }
    return System::String::NewUtf16(name);
}

StubRequestResult* DefaultStubRequestProvider::Request(HTTPRequest* request) {
    // The rules below lead to text resources, so requests of other types are passed before any
    // rule is looked up.
    if (request->get_Type() != HTTPRequestType::Text) {
        StubLogger()->Debug(
            System::String::New("pass thru because DefaultStubRequestProvider supports HTTPRequestType.Text only."));
        return StubRequestResult::Pass();
    }
    System::Uri* uri = request->get_Uri();
    LogDebug(StubLogger(), "hook request url: {0}", {uri});
    System::String* host = uri->get_Host();
    std::u16string_view absolutePath = uri->get_AbsolutePath()->View();
    // Left in place, the leading slash would make the first segment empty and ResourceNameForPath
    // would reject every path. A bare "/" becomes an empty path and is rejected there.
    if (!absolutePath.empty() && absolutePath.front() == u'/') absolutePath.remove_prefix(1);
    System::String* path = System::String::NewUtf16(absolutePath);
    // GetLeftPart(Path) cuts the query and fragment, so a URL rule applies whatever parameters the
    // request carries, and its key must be registered in the same cut form.
    System::String* url = uri->GetLeftPart(System::UriPartial::Path);

    System::String* mapped = nullptr;
    if (UrlMappingRules()->TryGetValue(url, &mapped) && mapped != nullptr) {
        System::String* text = LoadStubText(System::String::NewUtf16(u"Stub/" + std::u16string(mapped->View())));
        // A URL rule whose resource is missing does not end the search; the host and path rules
        // below get their turn.
        if (text != nullptr) return StubRequestResult::Success(text);
    }

    std::u16string folder = u"Stub/";
    System::String* hostFolder = nullptr;
    // An empty folder (a host registered for its path rule only) adds nothing, not an empty segment.
    if (HostMappingRules()->TryGetValue(host, &hostFolder) && !System::String::IsNullOrEmpty(hostFolder)) {
        folder += hostFolder->View();
        // Both "game" and "game/" give "Stub/game/".
        if (folder.back() != u'/') folder.push_back(u'/');
    }
    StubPathRules rule = PathRules::CapitalizeAndRemoveSeparator;
    // A host without a rule ends with CapitalizeAndRemoveSeparator whether a miss leaves rule
    // alone or zeroes it, since that value is 0.
    PathRuleMap()->TryGetValue(host, &rule);
    System::String* resourcePath = ResourceNameForPath(path, rule);
    // With host folder "game" and path "api/user_list", the default rule gives
    // "Stub/game/ApiUser_list". For a rejected path the raw path is used, only so the log below
    // can show it; nothing is loaded.
    System::String* name =
        System::String::NewUtf16(folder + std::u16string(resourcePath ? resourcePath->View() : path->View()));
    System::String* text = resourcePath != nullptr ? LoadStubText(name) : nullptr;
    if (text == nullptr) {
        LogDebug(StubLogger(), "pass thru load from Resources/{0}", {name});
        return StubRequestResult::Pass();
    }
    return StubRequestResult::Success(text);
}

void DefaultStubRequestProvider::RegisterRuleByUrl(System::String* url, System::String* mappedPath) {
    UrlMappingRules()->set_Item(url, mappedPath);
}

void DefaultStubRequestProvider::RegisterRuleByHost(System::String* host, System::String* mappedPath, PathRules rule) {
    // Both maps are written together, so registering a host again replaces its folder and its
    // rule; the two-argument overload thereby resets the rule to CapitalizeAndRemoveSeparator.
    HostMappingRules()->set_Item(host, mappedPath);
    PathRuleMap()->set_Item(host, rule);
    LogDebug(StubLogger(), "registered rule. host: {0}, mappedPath: {1}, pathRule: {2}",
             {host, mappedPath, System::String::New(StubPathRuleName(rule))});
}

void DefaultStubRequestProvider::Clean() {
    // With all three maps empty, Request still looks directly under "Stub/" using the default
    // rule, so cleaning does not switch stubs off.
    UrlMappingRules()->Clear();
    HostMappingRules()->Clear();
    PathRuleMap()->Clear();
}

MORVA_BIND(DefaultStubRequestProvider) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Abstract together with Sealed is how a static class is marked in managed metadata.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(Request, kStatic).Params("request");
    MORVA_METHOD(RegisterRuleByUrl, kStatic).Params("url, mappedPath");
    MORVA_OVERLOAD(RegisterRuleByHost, (void(System::String*, System::String*)), kStatic).Params("host, mappedPath");
    MORVA_OVERLOAD(RegisterRuleByHost, (void(System::String*, System::String*, StubPathRules)), kStatic)
        .Params("host, mappedPath, rule");
    MORVA_METHOD(Clean, kStatic);
}

// Folds the ways to the network into one null: no Stub flag, no provider, or an answer that is
// null or passed. A caller that gets a non-null result must deliver it and skip the network.
StubRequestResult* AskStubProvider(HTTPRequest* request) {
    if (!request->get_Stub()) return nullptr;
    StubRequestProvider* provider = Config::get_StubRequestProviderFunc();
    if (provider == nullptr) return nullptr;
    StubRequestResult* result = provider->Invoke(request);
    // A provider that answers nothing declines, like a passed result.
    return result != nullptr && !result->get_Passed() ? result : nullptr;
}

// Expects a result from AskStubProvider: the shared passed one also counts as success and would
// call the response handler with a null response. Without a matching handler the answer is dropped
// silently.
void DeliverStubResult(HTTPRequest* request, StubRequestResult* result) {
    if (result->get_IsSuccess()) {
        if (ResponseDelegate* handler = request->get_ResponseHandler())
            handler->Invoke(request, result->get_Response());
    } else if (ErrorDelegate* handler = request->get_ErrorHandler()) {
        handler->Invoke(request, result->get_Response());
    }
}

// --- StubConnectionSupport --------------------------------------------------------------------

void StubConnectionSupport::RegisterRuleByUrl(System::String* url, System::String* mappedPath) {
    DefaultStubRequestProvider::RegisterRuleByUrl(url, mappedPath);
}
void StubConnectionSupport::RegisterRuleByHost(System::String* host, System::String* mappedPath) {
    DefaultStubRequestProvider::RegisterRuleByHost(host, mappedPath);
}
void StubConnectionSupport::RegisterRuleByHost(System::String* host, System::String* mappedPath, PathRules rule) {
    DefaultStubRequestProvider::RegisterRuleByHost(host, mappedPath, ConvertPathRule(rule));
}
void StubConnectionSupport::Clean() { DefaultStubRequestProvider::Clean(); }

DefaultStubRequestProvider::PathRules StubConnectionSupport::ConvertPathRule(PathRules rule) {
    // The switch works on the integer because a managed enum can hold a number that has no name;
    // 7, for instance, becomes Untouched just as 2 does.
    switch (static_cast<int32_t>(rule)) {
        case 0:
            return StubPathRules::CapitalizeAndRemoveSeparator;
        case 1:
            return StubPathRules::Capitalize;
        default:
            return StubPathRules::Untouched;
    }
}

MORVA_BIND(StubConnectionSupport) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(RegisterRuleByUrl, kStatic).Params("url, mappedPath");
    MORVA_OVERLOAD(RegisterRuleByHost, (void(System::String*, System::String*)), kStatic).Params("host, mappedPath");
    MORVA_OVERLOAD(RegisterRuleByHost, (void(System::String*, System::String*, StubSupportPathRules)), kStatic)
        .Params("host, mappedPath, rule");
    MORVA_METHOD(Clean, kStatic);
    MORVA_METHOD(ConvertPathRule, kStatic).Params("rule");
}

}  // namespace Pinwale::Network
