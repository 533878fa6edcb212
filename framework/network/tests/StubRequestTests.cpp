// Stub answers from built-in text resources: URL rules, host folders and path rules, what passes
// to the network, and how the engine transport delivers a stubbed answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Resources/ResourceManager.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPService.h"
#include "framework/network/StubRequest.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "testsupport/LoopbackHttpServer.h"

namespace networktest {
namespace {

using N::DefaultStubRequestProvider;
using N::HTTPMethod;
using N::HTTPRequestType;
using N::StubRequestResult;
using Rule = N::StubPathRules;

// Puts a ResourceManager of its own into the engine's global slot, so that the provider finds just
// the text resources a case adds. Rules registered by a case live in shared state, which is why
// Config is cleaned on both sides of it.
class StubRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames_.Start();
        N::Config::Clean();
        frames_.Frame(0.0);
        resources_ = CreateObject<ResourceManager>();
        SetGlobalManagerAt(kResourceManager, resources_);
    }
    void TearDown() override {
        N::Config::Clean();
        frames_.Frame(0.0);
        // Assets are remembered by instance id, not by pointer, because a stub answer may already
        // have destroyed them. An id that no longer resolves is skipped.
        for (int32_t id : assets_)
            if (Morva::Object* asset = FindObjectFromInstanceID(id)) DestroySingleObject(asset);
        // The global slot is emptied before the manager is destroyed, so it never points to a dead
        // object.
        SetGlobalManagerAt(kResourceManager, nullptr);
        DestroySingleObject(resources_);
        frames_.Stop();
    }
    // A built-in text resource; a stub answer unloads what it read, so each case adds its own.
    void Resource(const std::string& path, const std::string& text) {
        Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
        asset->SetScriptText(text);
        assets_.push_back(asset->GetInstanceID());
        std::string key = path;
        // Keys are stored in lower case: "Stub/QuestStart_battle" becomes
        // "stub/queststart_battle". The cast to unsigned char is needed because tolower is
        // undefined for negative values, which the bytes of non-ASCII letters can be.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        resources_->AddResource(key, asset->GetInstanceID());
    }
    static N::HTTPRequest* TextRequest(const std::string& url, HTTPRequestType type = HTTPRequestType::Text) {
        return managed::New<N::HTTPRequest>(Text(url.c_str()), HTTPMethod::Post, type);
    }
    // The stub text the provider answers with, or "<passed>".
    static std::string Answer(const std::string& url) {
        // Asks the provider directly, without the service or its workers. An answer uses up its
        // resource, so asking twice for the same URL can give two different results.
        StubRequestResult* result = DefaultStubRequestProvider::Request(TextRequest(url));
        if (result->get_Passed()) return "<passed>";
        EXPECT_TRUE(result->get_IsSuccess());
        EXPECT_EQ(result->get_Response()->get_Status(), N::HTTPStatus::OK);
        EXPECT_EQ(result->get_Response()->get_Headers()->Count(), 0);
        return Utf8(result->get_Response()->get_Text());
    }

    servicestest::EngineFrames frames_;
    ResourceManager* resources_ = nullptr;
    std::vector<int32_t> assets_;
};

TEST_F(StubRequestTest, HostFoldersAndPathRulesNameTheResource) {
    struct Case {
        const char* folder;  // null: no host entry
        int rule;            // -1: no rule registered
        const char* resource;
    };
    // The path is quest/start_battle. Capitalizing raises the first letter of each segment and
    // leaves the part after the underscore alone, giving Quest/Start_battle; removing the
    // separator as well gives QuestStart_battle. A host without an entry gets that last form with
    // no folder. The folder may be written with or without its final slash.
    const Case cases[] = {
        {nullptr, -1, "Stub/QuestStart_battle"},
        {"", int(Rule::CapitalizeAndRemoveSeparator), "Stub/QuestStart_battle"},
        {"", int(Rule::Capitalize), "Stub/Quest/Start_battle"},
        {"", int(Rule::Untouched), "Stub/quest/start_battle"},
        {"offline", int(Rule::CapitalizeAndRemoveSeparator), "Stub/offline/QuestStart_battle"},
        {"offline/", int(Rule::Capitalize), "Stub/offline/Quest/Start_battle"},
        {"offline", int(Rule::Untouched), "Stub/offline/quest/start_battle"},
    };
    for (const Case& c : cases) {
        // Without this, the host rule of the row before would still apply; the first row in
        // particular needs a provider with no rules.
        DefaultStubRequestProvider::Clean();
        if (c.folder != nullptr)
            DefaultStubRequestProvider::RegisterRuleByHost(Text("stub.example"), Text(c.folder), Rule(c.rule));
        Resource(c.resource, std::string("answer of ") + c.resource);
        // The query is no part of the name.
        EXPECT_EQ(Answer("http://stub.example/quest/start_battle?user=1"), std::string("answer of ") + c.resource)
            << c.resource;
    }
}

TEST_F(StubRequestTest, UrlRulesComeFirstAndFallBackToHostRules) {
    LogCapture log;
    const std::string url = "http://stub.example/quest/start_battle";
    DefaultStubRequestProvider::RegisterRuleByUrl(Text(url.c_str()), Text("first/Start"));
    DefaultStubRequestProvider::RegisterRuleByUrl(Text(url.c_str()), Text("special/Start"));  // the last one wins
    DefaultStubRequestProvider::RegisterRuleByHost(Text("stub.example"), Text("elsewhere"));
    // A second registration for the same host replaces the first, folder and rule together, so
    // "elsewhere" is never looked up.
    DefaultStubRequestProvider::RegisterRuleByHost(Text("stub.example"), Text("offline"), Rule::Capitalize);
    EXPECT_EQ(log.Count("Debug|Pinwale.Network.DefaultStubRequestProvider|registered rule. host: stub.example, "
                        "mappedPath: offline, pathRule: Capitalize"),
              1u);

    Resource("Stub/special/Start", "by url");
    Resource("Stub/offline/Quest/Start_battle", "by host");
    // This resource exists on purpose: if the first URL rule were still in force, its text would
    // show up in one of the answers.
    Resource("Stub/first/Start", "stale rule");
    // The URL rule was registered without a query and still matches "?q=2", so the query is
    // ignored here too.
    EXPECT_EQ(Answer(url + "?q=2"), "by url");
    EXPECT_EQ(log.Count("alternative load from Resources/Stub/special/Start"), 1u);
    EXPECT_EQ(Answer(url), "by host");   // the URL rule's resource was unloaded: host rules answer
    EXPECT_EQ(Answer(url), "<passed>");  // and now nothing is left
    EXPECT_EQ(log.Count("Debug|Pinwale.Network.DefaultStubRequestProvider|pass thru load from "
                        "Resources/Stub/offline/Quest/Start_battle"),
              1u);
    // One line for each of the three calls. The first has "?q=2" after this text and is counted
    // because Count looks for a fragment.
    EXPECT_EQ(log.Count("hook request url: http://stub.example/quest/start_battle"), 3u);
}

TEST_F(StubRequestTest, OnlyTextRequestsWithNamablePathsAreAnswered) {
    LogCapture log;
    Resource("Stub/Quest", "quest");
    // A resource for this path does exist, so the request type alone makes the provider pass.
    StubRequestResult* texture =
        DefaultStubRequestProvider::Request(TextRequest("http://stub.example/quest", HTTPRequestType::Texture));
    // Passing is reported with one shared result object, so comparing pointers is enough.
    EXPECT_EQ(texture, StubRequestResult::get_ResultPassed());
    EXPECT_EQ(log.Count("pass thru because DefaultStubRequestProvider supports HTTPRequestType.Text only."), 1u);

    // Each of these paths has an empty segment, at the start, at the end or in the middle, and so
    // gives no resource name.
    for (const char* url : {"http://stub.example/", "http://stub.example/quest/", "http://stub.example/quest//x"})
        EXPECT_EQ(Answer(url), "<passed>") << url;
    struct Case {
        const char* path;
        Rule rule;
        const char* name;  // null: no name
    };
    // A ".." segment rules a path out wherever it stands, and so does an empty path. Capitalizing
    // works on characters, not bytes, so "é" becomes "É".
    const Case cases[] = {
        {"quest/start_battle", Rule::CapitalizeAndRemoveSeparator, "QuestStart_battle"},
        {"é/x", Rule::Capitalize, "É/X"},
        {"quest/../secret", Rule::Untouched, nullptr},
        {"..", Rule::Capitalize, nullptr},
        {"", Rule::Untouched, nullptr},
        {"a//b", Rule::CapitalizeAndRemoveSeparator, nullptr},
    };
    for (const Case& c : cases) {
        System::String* name = DefaultStubRequestProvider::ResourceNameForPath(Text(c.path), c.rule);
        EXPECT_EQ(name != nullptr ? Utf8(name) : "<none>", c.name != nullptr ? c.name : "<none>") << c.path;
    }
    // The resource added at the top is still there: requests that were passed on did not use it
    // up.
    EXPECT_EQ(Answer("http://stub.example/quest"), "quest");
}

TEST_F(StubRequestTest, SupportForwardsAndConvertsRules) {
    using Support = N::StubConnectionSupport;
    struct Case {
        int given;
        Rule converted;
    };
    // Values outside the known ones, here 7 and -1, fall back to Untouched instead of failing.
    const Case cases[] = {{0, Rule::CapitalizeAndRemoveSeparator},
                          {1, Rule::Capitalize},
                          {2, Rule::Untouched},
                          {7, Rule::Untouched},
                          {-1, Rule::Untouched}};
    for (const Case& c : cases)
        EXPECT_EQ(Support::ConvertPathRule(Support::PathRules(c.given)), c.converted) << c.given;
    Support::RegisterRuleByHost(Text("stub.example"), Text("offline"), Support::PathRules::Untouched);
    Resource("Stub/offline/quest/start_battle", "untouched");
    EXPECT_EQ(Answer("http://stub.example/quest/start_battle"), "untouched");
    // Clean on the support class clears the provider's own rules. The same URL then resolves
    // without the host folder and with the default rule.
    Support::Clean();
    Resource("Stub/QuestStart_battle", "default rule");
    EXPECT_EQ(Answer("http://stub.example/quest/start_battle"), "default rule");
}

// The engine transport consults the provider before its first attempt.
class StubTransportTest : public StubRequestTest {
  protected:
    void SetUp() override {
        // The base goes first because its Config::Clean would wipe the two settings made below.
        // The inherited TearDown removes them again.
        StubRequestTest::SetUp();
        N::Config::set_HTTPRequestTypesUsingWebClient(nullptr);  // every type over the engine request
        N::Config::set_StubRequest(true);
    }
    testsupport::LoopbackHttpServer server_;
};

TEST_F(StubTransportTest, AStubbedAnswerArrivesOneFrameLaterWithoutTheNetwork) {
    Resource("Stub/QuestStart_battle", "{\"stub\":true}");
    Outcome outcome;
    // The URL points at a live loopback server, so a request that slipped past the stub would be
    // seen in its list.
    N::HTTPRequest* request = TextRequest(server_.Url("/quest/start_battle"));
    Observe(request, &outcome);
    request->Send();
    // An asynchronous answer is not delivered inside Send, so callers can rely on Send returning
    // before their handler runs.
    EXPECT_FALSE(outcome.Done());
    frames_.Frame(0.0);
    EXPECT_EQ(outcome.responses, 1);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.text, "{\"stub\":true}");
    EXPECT_EQ(server_.Requests().size(), 0u);
    EXPECT_EQ(N::HTTPService::get_Instance()->get_WwwPool()->get_ConnectionPool()->Count(), 5);
    // The worker that carried the stubbed request is free again after delivery.
    EXPECT_FALSE((*N::HTTPService::get_Instance()->get_WwwPool()->get_ConnectionPool())[0]->get_IsConnected());

    // Added again because the first answer unloaded the resource.
    Resource("Stub/QuestStart_battle", "sync");
    Outcome sync;
    N::HTTPRequest* now = TextRequest(server_.Url("/quest/start_battle"));
    // A synchronous request gets its stub answer inside Send, so no frame is run before the
    // checks.
    now->set_Sync(true);
    Observe(now, &sync);
    now->Send();
    EXPECT_EQ(sync.responses, 1);
    EXPECT_EQ(sync.text, "sync");
}

TEST_F(StubTransportTest, ProvidersDecideFailuresAndAreAskedOnlyForStubRequests) {
    int asked = 0;
    // Replaces the default provider, so no text resource is needed. The counter is captured by
    // reference and must outlive every send made while this provider is set.
    N::Config::set_StubRequestProviderFunc(managed::NewDelegate<N::StubRequestProvider>([&asked](N::HTTPRequest*) {
        ++asked;
        // A failure result goes to the error handler with the status and text given here.
        return StubRequestResult::Failure(managed::New<N::HTTPResponse>(N::HTTPStatus::Forbidden, Text("stubbed")));
    }));
    Outcome failed;
    N::HTTPRequest* request = TextRequest(server_.Url("/any"));
    Observe(request, &failed);
    request->Send();
    frames_.Frame(0.0);
    EXPECT_EQ(failed.errors, 1);
    EXPECT_EQ(failed.status, 403);
    EXPECT_EQ(failed.errorText, "stubbed");

    // A cancel while the answer waits for its frame drops it, as for any cancelled exchange.
    Outcome cancelled;
    N::HTTPRequest* dropped = TextRequest(server_.Url("/any"));
    Observe(dropped, &cancelled);
    dropped->Send();
    dropped->Cancel();
    frames_.Frame(0.0);
    EXPECT_FALSE(cancelled.Done());

    server_.Script("/real", {});
    Outcome real;
    N::HTTPRequest* network = TextRequest(server_.Url("/real"));
    // Opts this one request out of stubbing although the global switch is on.
    network->set_Stub(false);
    network->set_Sync(true);
    Observe(network, &real);
    network->Send();
    // One for each of the two /any requests, the cancelled one included. The /real request adds
    // none.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(real.responses, 1);
    EXPECT_EQ(server_.RequestCount("/real"), 1u);
}

}  // namespace
}  // namespace networktest
