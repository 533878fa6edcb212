// The request base against the loopback game server: the wire form of signed and plain requests
// (the "XXX" field first, the common headers in order, signatures and request ids, hosts), the
// bookkeeping after every answer (server clock and maintenance window a frame later), connection loss
// with its retry popup, and malformed answers reaching the caller as code 0 with nothing applied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/lang/Callables.h"
#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/BaseApiRequest.h"
#include "game/api/DataLinkingApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/AppTime.h"
#include "game/common/Game.h"
#include "game/common/SimpleRequest.h"
#include "game/model/DataLinkModel.h"
#include "game/model/MaintenanceInfo.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Uri.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"

namespace apitest {
namespace {
using gameapitest::GameReply;
using gametest::S;
using gametest::U;
using Vantor::Common::AppTime;
using Vantor::Common::Game;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::BaseApiRequest;
using Vantor::Common::Api::DataLinkingApi;

// What a request's callbacks saw, in order: "success <text>" or "error <code> <error text>".
struct Seen {
    // Successes and errors share one list, so a test can check their order and notice a callback
    // that should not have run.
    std::vector<std::string> events;
};

// The tag is copied into the delegate, but the Seen is held by pointer. It has to outlive the
// request, which may answer many frames later.
BaseApiRequest::SuccessCallback* Success(Seen* seen, const char* tag = "success") {
    std::string name = tag;
    return managed::NewDelegate<BaseApiRequest::SuccessCallback>(
        [seen, name](System::String* text) { seen->events.push_back(name + " " + U(text)); });
}

BaseApiRequest::ErrorCallback* Failure(Seen* seen) {
    return managed::NewDelegate<BaseApiRequest::ErrorCallback>([seen](HTTPResponseWrapper* response) {
        // The text is added only when there is one, so a bare failure reads "error 1004" with no
        // trailing space. The comparisons below rely on this exact form.
        std::string text = response->get_ErrorText() != nullptr ? " " + U(response->get_ErrorText()) : "";
        seen->events.push_back("error " + std::to_string(response->get_ErrorCode()) + text);
    });
}

// Sets the body and keeps the reply's other defaults. Tests that need a different status,
// signature or delay change the result afterwards.
GameReply Body(const std::string& body) {
    GameReply reply;
    reply.body = body;
    return reply;
}

class ApiRequestTest : public ApiWorldTest {
  protected:
    // Makes a signed request with three resends. Together with the first try that gives the four
    // requests which the lost-connection tests count.
    Pinwale::Network::HTTPRequest* Signed(BaseApiRequest* api, const char* path, Seen* seen, bool secure = false) {
        return api->CreateApiRequest(S(path), Success(seen), Failure(seen), true, 3, secure, true);
    }
};

TEST_F(ApiRequestTest, SignedRequestsGoOutWithXXXFirstTheCommonHeadersInOrderAndTheSessionSignature) {
    Server().Answer("sample/info", Body(R"({"id":1})"));
    Seen seen;
    auto* api = managed::New<BaseApiRequest>();
    Pinwale::Network::HTTPRequest* request = Signed(api, "sample/info", &seen);
    // Added after the request was created, yet it goes out behind the "XXX" field, which is
    // therefore already in the body by now. The signature still has to cover this later field.
    request->AddBody(S("mission_id"), S("12"));
    std::vector<std::string> names;
    // Read before Send. X-DEVICE-ID is not in the list yet but is on the request the server
    // received, so sending adds headers of its own.
    for (auto& entry : *request->GetAllHeaders()) names.push_back(U(entry.key));
    EXPECT_EQ(names, (std::vector<std::string>{"User-Agent", "X-WORLD", "X-MASTER-HASH", "X-LANGUAGE", "X-PLATFORM",
                                               "X-BUNDLE-VERSION", "X-REQUEST-ID"}));
    request->Send();
    Pump([&] { return !seen.events.empty(); });
    EXPECT_EQ(seen.events, (std::vector<std::string>{R"(success {"id":1})"}));

    const auto requests = Server().Requests();
    ASSERT_EQ(requests.size(), 1u);
    const gameapitest::GameRequest& sent = requests[0];
    EXPECT_EQ(sent.raw.body, "XXX=XXX&mission_id=12");
    EXPECT_TRUE(sent.signatureValid);
    EXPECT_EQ(sent.missingHeaders, std::vector<std::string>{});
    EXPECT_EQ(sent.raw.Header("X-DEVICE-ID"), "device-1");
    EXPECT_EQ(sent.raw.Header("X-WORLD"), "gl");
    EXPECT_EQ(sent.raw.Header("X-LANGUAGE"), "en");
    EXPECT_EQ(sent.raw.Header("X-PLATFORM"), "APPLE");
    // rfind with position 0 tests for a prefix: it gives 0 when the header starts with this text.
    // What follows the slash is left open.
    EXPECT_EQ(sent.raw.Header("User-Agent").rfind("/VantorQuellmarch/", 0), 0u);
    EXPECT_TRUE(sent.raw.HasHeader("X-BUNDLE-VERSION"));
}

TEST_F(ApiRequestTest, SignedRequestsOfOneObjectCarryTheirOwnIdsWhileAPlainRequestCarriesTheObjects) {
    Server().Answer("a", Body("{}"));
    Seen seen;
    auto* api = managed::New<BaseApiRequest>();
    Signed(api, "a", &seen)->Send();
    // Each answer is awaited before the next request goes out, so requests[0] to requests[2] below
    // stand in the order of sending.
    Pump([&] { return seen.events.size() == 1; });
    // Taken after the first signed request. That request's own id must differ from it, while the
    // plain request at the end must carry exactly this one.
    const std::string objectId = U(api->requestId);
    Signed(api, "a", &seen)->Send();
    Pump([&] { return seen.events.size() == 2; });
    EXPECT_EQ(U(api->requestId), objectId);  // the header SetHeader writes stays the object's
    api->CreateApiRequest(S("a"), Success(&seen), Failure(&seen), false, 0, false, false)->Send();
    Pump([&] { return seen.events.size() == 3; });

    const auto requests = Server().Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(objectId.size(), 32u);
    EXPECT_NE(requests[0].raw.Header("X-REQUEST-ID"), requests[1].raw.Header("X-REQUEST-ID"));
    EXPECT_NE(requests[0].raw.Header("X-REQUEST-ID"), objectId);
    EXPECT_EQ(requests[2].raw.Header("X-REQUEST-ID"), objectId);
    EXPECT_FALSE(requests[2].signedRequest);
}

TEST_F(ApiRequestTest, TheSecureHostIsTakenOnlyWhenAsked) {
    // The requests are built but not sent, so nothing has to listen at this address.
    ios::DeploymentSettings deployment;
    deployment.SetString("apiHost", "http://127.0.0.1:9/");
    SetDeployment(deployment);
    Seen seen;
    auto* api = managed::New<BaseApiRequest>();
    auto* plain = api->CreateApiRequest(S("x/y"), nullptr, nullptr, true, 0, false, false);
    auto* secure = api->CreateApiRequest(S("x/y"), nullptr, nullptr, true, 0, true, false);
    EXPECT_EQ(U(Pinwale::Network::HTTPRequest::UriText(plain->get_Uri())), "http://127.0.0.1:9/x/y");
    // Asking for the secure host changes the scheme alone; port and path stay the same. The host's
    // closing slash and the path "x/y" join with a single slash.
    EXPECT_EQ(U(Pinwale::Network::HTTPRequest::UriText(secure->get_Uri())), "https://127.0.0.1:9/x/y");
}

TEST_F(ApiRequestTest, TheCallerHearsFirstAndTheClockAndMaintenanceWindowFollowInALaterFrame) {
    // One answer for each of the three requests below: a full set of times, a zero time without a
    // window, and a JSON text that is no object.
    Server().AnswerInTurn("t", {Body(R"({"request_time":1700000000,"maint_start_time":1700003600,)"
                                     R"("maint_end_time":1700007200})"),
                                Body(R"({"request_time":0})"), Body("[1,2,3]")});
    Seen seen;
    // Marks that the callback has not run yet. The wait below ends as soon as a real time replaces
    // it.
    int64_t clockAtCallback = -1;
    auto* api = managed::New<BaseApiRequest>();
    auto* watch = managed::NewDelegate<BaseApiRequest::SuccessCallback>(
        [&clockAtCallback](System::String*) { clockAtCallback = AppTime::ToUnixTime(AppTime::get_ServerTime()); });
    const int64_t before = AppTime::ToUnixTime(AppTime::get_ServerTime());
    api->CreateApiRequest(S("t"), watch, Failure(&seen), true, 0, false, false)->Send();
    Pump([&] { return clockAtCallback != -1; });
    // Inside the callback the clock still gives the old time, so a caller must not expect the
    // answer's request_time to be applied by then.
    EXPECT_EQ(clockAtCallback, before);
    Pump([&] { return AppTime::ToUnixTime(AppTime::get_ServerTime()) == 1700000000; });
    // The window starts 3600 seconds after the request time and ends 7200 after it. The same
    // object is read again further down, since later answers update it in place.
    Vantor::Model::MaintenanceInfo* window = Game::get_MaintenanceInfo();
    EXPECT_EQ(window->get_MaintStartTime(), 1700003600);
    EXPECT_EQ(window->get_MaintEndTime(), 1700007200);

    // No callback at all: the clock keeps its anchor for 0, and a missing window resets to 0.
    api->CreateApiRequest(S("t"), nullptr, nullptr, true, 0, false, false)->Send();
    Pump([&] { return window->get_MaintStartTime() == 0; });
    EXPECT_EQ(window->get_MaintEndTime(), 0);
    EXPECT_EQ(AppTime::ToUnixTime(AppTime::get_ServerTime()), 1700000000);

    // A text that is no JSON object still reaches the caller; the bookkeeping leaves everything.
    window->set_MaintStartTime(5);
    api->CreateApiRequest(S("t"), Success(&seen), Failure(&seen), true, 0, false, false)->Send();
    Pump([&] { return !seen.events.empty(); });
    // The bookkeeping comes after the callback, so the frames have to run before it can be said to
    // have changed nothing.
    Settle();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"success [1,2,3]"}));
    // The marker 5 is still there. An answer that is an object without a window would have reset
    // it to 0, as the second request did.
    EXPECT_EQ(window->get_MaintStartTime(), 5);
    EXPECT_EQ(Server().RequestCount("t"), 3u);
}

TEST_F(ApiRequestTest, TheLatestRequestOfAnObjectReceivesEveryOutstandingAnswer) {
    GameReply slow = Body(R"({"n":1})");
    // Holds the first answer back by 300 ms, so the request sent second is answered first.
    slow.stallMilliseconds = 300;
    Server().Answer("slow", slow);
    Server().Answer("fast", Body(R"({"n":2})"));
    Seen first, second;
    // The callbacks belong to the object and not to the single request, so creating the second
    // request replaces those of the first. Callers that need separate answers at the same time
    // need separate objects.
    auto* api = managed::New<BaseApiRequest>();
    api->CreateApiRequest(S("slow"), Success(&first), Failure(&first), true, 0, false, false)->Send();
    api->CreateApiRequest(S("fast"), Success(&second), Failure(&second), true, 0, false, false)->Send();
    // Both answers land in the second list, in order of arrival: n = 2 from the fast path, then n
    // = 1 from the slow one.
    Pump([&] { return second.events.size() == 2; });
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(second.events, (std::vector<std::string>{R"(success {"n":2})", R"(success {"n":1})"}));
}

TEST_F(ApiRequestTest, PlainRequestsSucceedOnAnEmptyErrorCodeAndFailOnAFilledOne) {
    GameReply empty = Body("plain answer");
    empty.errorCode = "";
    // A plain request does not check the signature, so this answer succeeds. A signed request
    // would report the same lack to its caller as -1.
    empty.signature = GameReply::Signature::Missing;
    Server().Answer("plain/ok", empty);
    // 1004 is one of the codes the central handling leaves to the caller, so it arrives in the
    // callback and not as a popup.
    Server().Fail("plain/out_of_date", 1004, "error_sample");
    Seen seen;
    auto* api = managed::New<BaseApiRequest>();
    api->CreateApiRequest(S("plain/ok"), Success(&seen), Failure(&seen), false, 0, false, false)->Send();
    Pump([&] { return seen.events.size() == 1; });
    api->CreateApiRequest(S("plain/out_of_date"), Success(&seen), Failure(&seen), false, 0, false, false)->Send();
    Pump([&] { return seen.events.size() == 2; });
    EXPECT_EQ(seen.events, (std::vector<std::string>{"success plain answer", "error 1004"}));
}

// A 4xx or 5xx without the game's error code (a proxy's page, a crashed server) is a failure like a lost connection:
// the retry popup, never the success callback; a 5xx says the server failed, not the signal.
TEST_F(ApiRequestTest, PlainRequestsAnsweredWithAnHttpErrorAndNoErrorCodeNeverSucceed) {
    // The message depends on the status: 404 reads like a lost connection, while 500 and 503 name
    // the server.
    for (const auto& [status, message] : std::vector<std::pair<int, std::string>>{
             {404, "No connection"}, {500, "Server error"}, {503, "Server error"}}) {
        SCOPED_TRACE(status);
        ClearPopups();
        GameReply page = Body("<html>error page</html>");
        page.signature = GameReply::Signature::Missing;
        page.status = status;
        Server().Answer("plain/broken", page);
        Seen seen;
        auto* api = managed::New<BaseApiRequest>();
        api->CreateApiRequest(S("plain/broken"), Success(&seen), Failure(&seen), false, 0, false, false)->Send();
        // Also stops on a callback, so a wrong success ends the wait and is reported by the check
        // below.
        Pump([&] { return !seen.events.empty() || Popup().shown; });
        Settle(5);
        // The streamed text is evaluated only when the check fails, and then the list has an entry
        // for front() to return.
        EXPECT_TRUE(seen.events.empty()) << seen.events.front();
        EXPECT_EQ(Popup().message, message);
    }
}

TEST_F(ApiRequestTest, ALostConnectionOffersRetryWhichResendsTheSameBytes) {
    GameReply drop;
    drop.drop = true;
    // Four drops use up the first try and its three resends. The fifth answer is kept for the
    // request that the Retry button sends.
    Server().AnswerInTurn("mission/receive", {drop, drop, drop, drop, Body(R"({"ok":true})")});
    Seen seen;
    auto* api = managed::New<BaseApiRequest>();
    Signed(api, "mission/receive", &seen)->Send();
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Server().RequestCount("mission/receive"), 4u);  // the first try and three resends
    const PopupView popup = Popup();
    EXPECT_EQ(popup.title, "Error");
    EXPECT_EQ(popup.message, "No connection");
    EXPECT_EQ(popup.left, "Retry");
    EXPECT_EQ(popup.right, "Give up");
    EXPECT_TRUE(seen.events.empty());

    // The left button is "Retry". Until it is pressed the caller has heard nothing, neither
    // success nor error.
    PressLeftOrMiddle();
    Pump([&] { return !seen.events.empty(); });
    EXPECT_EQ(seen.events, (std::vector<std::string>{R"(success {"ok":true})"}));
    const auto requests = Server().Requests();
    ASSERT_EQ(requests.size(), 5u);
    // requests[4] is the one sent by Retry. A newly created signed request would get a new id, so
    // an equal id and signature show that the original request went out again.
    for (const char* header : {"X-REQUEST-ID", "X-SIGNATURE", "X-DEVICE-ID", "X-WORLD"}) {
        EXPECT_EQ(requests[4].raw.Header(header), requests[0].raw.Header(header)) << header;
    }
    EXPECT_EQ(requests[4].raw.body, requests[0].raw.body);
    EXPECT_EQ(requests[4].raw.target, requests[0].raw.target);
    EXPECT_TRUE(requests[4].signatureValid);
}

TEST_F(ApiRequestTest, GivingUpAfterALostConnectionNeverCallsTheCaller) {
    GameReply drop;
    drop.drop = true;
    // Answer repeats the drop for each try, so the resends run out as well and the popup appears
    // after four requests.
    Server().Answer("gone", drop);
    Seen seen;
    auto* api = managed::New<BaseApiRequest>();
    Signed(api, "gone", &seen)->Send();
    Pump([&] { return Popup().shown; });
    // Empties the engine log, so that the level request found below comes from giving up.
    TakeEngineLog();
    PressRight();
    Settle(90);
    EXPECT_TRUE(LevelRequested("Intro"));
    EXPECT_FALSE(Popup().shown);
    // Neither callback runs after giving up, so a caller cannot count on its error callback to
    // tidy up in this case.
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(Server().RequestCount("gone"), 4u);
}

TEST_F(ApiRequestTest, AMalformedAnswerReachesOnErrorAsCodeZeroWithNothingApplied) {
    // The answer is valid JSON with no error code, but "destination_users" holds a number that the
    // response type does not accept. The failure therefore arises while the body is read, after
    // the request itself has succeeded.
    Server().Answer("data_linking/link_with_facebook",
                    Body(R"({"updated":true,"destination_users":5,"request_time":1700000000})"));
    int successes = 0;
    Seen seen;
    auto* api = managed::New<DataLinkingApi>();
    api->LinkWithFacebook(S("fb-1"), nullptr,
                          managed::NewDelegate<DataLinkingApi::LinkCallback>(
                              [&successes](Vantor::Model::DataLinkingResponse*) { ++successes; }),
                          Failure(&seen));
    Pump([&] { return !seen.events.empty(); });
    // No partly filled response is handed over, although "updated" on its own could be read.
    EXPECT_EQ(successes, 0);
    ASSERT_EQ(seen.events.size(), 1u);
    // The blank after the zero means that a text follows, and the next check expects it to name
    // the field that could not be read.
    EXPECT_EQ(seen.events[0].rfind("error 0 ", 0), 0u) << seen.events[0];
    EXPECT_NE(seen.events[0].find("destination_users"), std::string::npos) << seen.events[0];
    // The failure must also leave a line in the error log, apart from what the caller receives.
    bool logged = false;
    for (const std::string& line : TakeLoggerLines("Error"))
        logged = logged || line.find("invalid response: ") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ApiRequestTest, WorkForModulesStillToComeIsReportedOnceWhereItWaits) {
    // A waiting hook is reported once, so a report made by an earlier test could hide one here.
    // Resetting makes the absence checked below mean something.
    ResetPendingHooksForTests();
    TakeEngineLog();
    // "clear_missions" is an array here, not an object, so the bookkeeping must pass it over while
    // the caller still gets its success.
    Server().Answer("m", Body(R"({"clear_missions":[{"id":1}]})"));
    Seen seen;
    auto* api = managed::New<BaseApiRequest>();
    Signed(api, "m", &seen)->Send();
    Pump([&] { return !seen.events.empty(); });
    // The bookkeeping follows the callback in a later frame, so the log is read only after these
    // frames have run.
    Settle();
    // The lines are joined into one text, so one search covers them and a failure prints the whole
    // log.
    std::string log;
    for (const std::string& line : TakeEngineLog()) log += line + "\n";
    // "clear_missions" that is no object hands nothing to the mission manager.
    EXPECT_EQ(log.find("mission"), std::string::npos) << log;
}

}  // namespace
}  // namespace apitest
