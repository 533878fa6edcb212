// The central error handling: every member of the code list falls in the groups the two steps act on;
// server answers with codes reach the player as popups (texts, buttons, scene moves, pages) or reach
// the caller with their log lines; custom values are read from the body; the plain request shares the
// same steps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/BaseApiRequest.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/CommonPopup.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SimpleRequest.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace apitest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::CommonPopup;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::ApiErrorHandler;
using Vantor::Common::Api::BaseApiRequest;

// Drives the error handling from both ends: Answered sends a real request to the game server,
// while Wrapper below feeds the two handler steps directly. The outcome is read from the caller's
// codes, the popup on screen or the limit screen's parameter.
class ApiErrorTest : public ApiWorldTest {
  protected:
    // The one code handled without this box: 4503 opens the character-limit screen with its flag off.
    static bool LimitScreenAsked() {
        // The default passed to Get is true, so a parameter nobody has set yet gives false here.
        // The result is true only once the flag has been stored as false.
        auto* scenes = Vantor::Common::SceneManager::get_Instance();
        return !scenes->GetParameter(Vantor::Common::Scenes::CharactersLimitConfirmPopup)
                    ->Get<bool>("isLimitedCharacters", true);
    }

    // Sends a signed request to a path the server answers with the code; returns the codes the
    // caller's error callback received.
    std::vector<int> Answered(int code, const std::string& body = "{}") {
        // The code is part of the path, so 4601 is served at "err/4601" and answers for different
        // codes do not mix.
        const std::string path = "err/" + std::to_string(code);
        Server().Fail(path, code, "error_sample", body);
        // The callbacks below write to these locals by reference, so the answer has to be dealt
        // with before the function returns.
        std::vector<int> codes;
        bool success = false;
        auto* api = managed::New<BaseApiRequest>();
        api->CreateApiRequest(
               S(path.c_str()),
               managed::NewDelegate<BaseApiRequest::SuccessCallback>([&success](System::String*) { success = true; }),
               managed::NewDelegate<BaseApiRequest::ErrorCallback>(
                   [&codes](HTTPResponseWrapper* r) { codes.push_back(r->get_ErrorCode()); }),
               true, 0, false, false)
            ->Send();
        // A code ends in one of three ways: the callback, a popup or the limit screen. Waiting for
        // the callback alone would hang on the codes the handler keeps to itself.
        Pump([&] { return !codes.empty() || Popup().shown || LimitScreenAsked(); });
        // A few more frames let a second outcome show itself, such as a popup after the callback
        // has already run.
        Settle(5);
        EXPECT_FALSE(success);
        return codes;
    }
};

// Makes a response by hand so that the handler steps can be called without a server. The custom
// message map is present but empty, so the steps run without custom values.
HTTPResponseWrapper* Wrapper(int code) {
    auto* wrapper = managed::New<HTTPResponseWrapper>();
    wrapper->set_ErrorCode(code);
    wrapper->set_ErrorDictkey(S("error_sample"));
    wrapper->set_CustomMessage(managed::New<Vantor::Common::CustomMessageMap>());
    return wrapper;
}

// Runs each code through both steps and compares the result with the set below. A code that
// changes sides fails either way, whether it is newly handled or newly left to the caller.
TEST_F(ApiErrorTest, EveryMemberFallsInTheGroupsItsStepsActOn) {
    const int kMembers[] = {
        0,    1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1101, 1102, 1103, 1104, 1501,
        1502, 2101, 2102, 2106, 2107, 2108, 2109, 2300, 2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309, 2310,
        2311, 2312, 2601, 2701, 2702, 2703, 2704, 2705, 3101, 3201, 3202, 3203, 3204, 4101, 4102, 4103, 4104, 4105,
        4106, 4107, 4108, 4109, 4500, 4501, 4502, 4503, 4504, 4505, 4601, 4602, 5101, 5102, 5103, 5104, 5105, 5106,
        5107, 5108, 5109, 5110, 5111, 5201, 5202, 5301, 5302, 5401, 5402, 5403, 5404, 5405, 5406, 5501, 5502, 5503,
        5504, 5505, 5506, 5507, 5601, 5602, 5603, 5701, 5702, 5703, 5704, 5705, 5706, 5707, 5708, 5801, 5802, 5803,
        5804, 5815, 5900, 5902, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9012, 9013};
    // Guards the list itself: a code lost while editing would otherwise shrink the test without a
    // sign.
    ASSERT_EQ(std::size(kMembers), 122u);
    // Both steps leave these to the caller.
    const std::set<int> unhandled = {0,    1004, 1501, 1502, 2107, 4102, 5106, 5302, 5401, 5402,
                                     5403, 5501, 5502, 5503, 5504, 5505, 5506, 5507, 5703, 5704};
    for (int code : kMembers) {
        EXPECT_TRUE(ApiErrorHandler::IsDefined(code)) << code;
        // The second step runs only when the first returns false. Each step gets a wrapper of its
        // own, so nothing the first one changes can sway the second.
        const bool handled =
            ApiErrorHandler::BeforeHandleErrorCode(Wrapper(code)) || ApiErrorHandler::HandleErrorCode(Wrapper(code));
        EXPECT_EQ(handled, unhandled.count(code) == 0) << code;
    }
    // Values outside the list, among them 9009 and 9010 in the gap between 9008 and 9012. Neither
    // step takes them, so an unknown code goes on to the caller.
    for (int code : {-1, 9009, 1000, 6000, 9010}) {
        EXPECT_FALSE(ApiErrorHandler::IsDefined(code)) << code;
        EXPECT_FALSE(ApiErrorHandler::BeforeHandleErrorCode(Wrapper(code))) << code;
        EXPECT_FALSE(ApiErrorHandler::HandleErrorCode(Wrapper(code))) << code;
    }
}

TEST_F(ApiErrorTest, ServerCodesShowTheirPopupsOrReachTheCallerWithTheirLogLines) {
    const struct {
        int code;
        // Empty when the handler takes the code itself: the caller's error callback is then not
        // called at all.
        std::vector<int> callerCodes;
        std::string title, message, button;  // the one-button popup; empty button: none shown
        std::vector<std::string> baseLines;  // the request base's debug lines
        std::vector<std::string> handlerLines;
    } cases[] = {
        {9009, {9009}, "", "", "", {"not handled:9009"}, {"not defined error:9009"}},
        {1004, {1004}, "", "", "", {"not handled:1004"}, {"ErrorCode: 1004"}},
        {5505, {5505}, "", "", "", {"not handled:5505"}, {"ErrorCode: 5505"}},
        {2301, {}, "Error", "Sample error", "Close", {}, {}},
        {1005, {}, "Error", "Sample error", "OK", {}, {}},
        {1001, {}, "", "Sample error", "OK", {}, {}},
        {4601, {}, "", "Sample error", "OK", {}, {}},
        {4103, {}, "Updated", "The game was updated", "OK", {}, {}},
        {9001, {}, "", "Under maintenance", "OK", {}, {}},
        {4503, {}, "", "", "", {}, {}},
    };
    // Clears the scene parameters so that LimitScreenAsked starts out false. Keep 4503 the last
    // row: this reset is not repeated in the loop, and once the flag is set the wait in Answered
    // would end at once for later rows.
    Vantor::Common::SceneManager::ResetForTests();
    for (const auto& c : cases) {
        // A popup left from the previous code would satisfy the wait in Answered before the new
        // answer had arrived.
        ClearPopups();
        // Read and dropped, so that the lines collected after the request belong to this code
        // alone.
        DebugLines("");
        EXPECT_EQ(Answered(c.code), c.callerCodes) << c.code;
        const PopupView popup = Popup();
        EXPECT_EQ(popup.shown, !c.button.empty()) << c.code;
        if (popup.shown) {
            EXPECT_EQ(popup.title, c.title) << c.code;
            EXPECT_EQ(popup.message, c.message) << c.code;
            EXPECT_EQ(popup.middle, c.button) << c.code;
            // Joining both texts checks in one go that the popup has no button on either side of
            // the middle one.
            EXPECT_EQ(popup.left + popup.right, "") << c.code;
        }
        const std::vector<std::string> lines = DebugLines("");
        // Looks for part of a line, so whatever the logger puts around the message does not
        // matter.
        auto has = [&](const std::string& wanted) {
            for (const std::string& line : lines)
                if (line.find(wanted) != std::string::npos) return true;
            return false;
        };
        // Checks that the expected lines are there and nothing more. Extra lines do not fail, and
        // rows with empty lists make no claim about the log.
        for (const std::string& line : c.baseLines) EXPECT_TRUE(has(line)) << c.code << " " << line;
        for (const std::string& line : c.handlerLines) EXPECT_TRUE(has(line)) << c.code << " " << line;
    }
}

TEST_F(ApiErrorTest, AnAnswerWithoutErrorCodeButAWrongOrMissingSignatureReachesTheCallerAsMinusOne) {
    // A wrong signature and a missing one must end the same way. The answer carries no error code,
    // so nothing but the signature can turn it into a failure.
    for (auto signature : {gameapitest::GameReply::Signature::Wrong, gameapitest::GameReply::Signature::Missing}) {
        gameapitest::GameReply reply;
        reply.signature = signature;
        Server().Answer("unsigned", reply);
        std::vector<int> codes;
        auto* api = managed::New<BaseApiRequest>();
        api->CreateApiRequest(S("unsigned"), nullptr,
                              managed::NewDelegate<BaseApiRequest::ErrorCallback>(
                                  [&codes](HTTPResponseWrapper* r) { codes.push_back(r->get_ErrorCode()); }),
                              true, 0, false, false)
            ->Send();
        Pump([&] { return !codes.empty(); });
        // -1 is not a defined code and both handler steps pass it by, which is why it reaches the
        // caller without a popup.
        EXPECT_EQ(codes, std::vector<int>{-1});
        EXPECT_FALSE(Popup().shown);
    }
}

TEST_F(ApiErrorTest, TheMaintenanceNoticeOutsideTheTitleShowsTheLocalizedCaptionNotTheServersText) {
    // The server's text stands in both the plain and the custom message, so reading either one
    // would show up in the popup.
    Answered(9001, R"({"message":"Back at noon","custom_message":{"message":"Back at noon"}})");
    EXPECT_EQ(Popup().message, "Under maintenance");
    // Empties the engine log before the button is pressed, so that the request for "Intro" found
    // below comes from the press.
    TakeEngineLog();
    PressLeftOrMiddle();
    Settle(90);
    EXPECT_FALSE(Popup().shown);
    EXPECT_TRUE(LevelRequested("Intro"));
}

TEST_F(ApiErrorTest, TheMaintenanceNoticeOnTheTitleShowsTheServersTextAndItsSite) {
    // The same code 9001 acts differently on this scene: two buttons instead of one, and the
    // server's own text. The scene has to be current before the answer comes in.
    Vantor::Common::SceneManager::get_Instance()->ChangeSceneImmediate(Vantor::Common::Scenes::Title, true);
    ios::TakeOpenedURLs();
    // The first body brings its own text and address. The second brings neither, so both fall back
    // to the client's values, and the popup keeps its Notice button.
    const struct {
        const char* body;
        const char* message;
        const char* site;
    } cases[] = {
        {R"({"custom_message":{"message":"Back at noon","official_site":"https://site.example/news"}})", "Back at noon",
         "https://site.example/news"},
        {R"({})", "Maintnance Now", "https://official.example/site"},
    };
    for (const auto& c : cases) {
        ClearPopups();
        Answered(9001, c.body);
        const PopupView popup = Popup();
        EXPECT_EQ(popup.title, "") << c.body;
        EXPECT_EQ(popup.message, c.message) << c.body;
        EXPECT_EQ(popup.left, "Close") << c.body;
        EXPECT_EQ(popup.right, "Notice") << c.body;
        TakeEngineLog();
        // The right button is "Notice". It opens the site and still leads back to "Intro", so both
        // effects are checked after one press.
        PressRight();
        Settle(90);
        EXPECT_EQ(ios::TakeOpenedURLs(), std::vector<std::string>{c.site}) << c.body;
        EXPECT_TRUE(LevelRequested("Intro")) << c.body;
    }
}

TEST_F(ApiErrorTest, TheStoreNoticeOpensThePlatformsStorePageAndWithoutOneOpensNothing) {
    ios::TakeOpenedURLs();
    // Both stores' addresses are sent, and they differ, so taking the other platform's entry would
    // open "x" and fail the comparison below.
    Answered(9002, R"({"custom_message":{"app_store_url":"https://apps.example/vantor","android_store_url":"x"}})");
    PopupView popup = Popup();
    EXPECT_EQ(popup.title, "Confirm");
    EXPECT_EQ(popup.message, "Sample error");
    PressLeftOrMiddle();
    EXPECT_EQ(ios::TakeOpenedURLs(), std::vector<std::string>{"https://apps.example/vantor"});

    ClearPopups();
    // Drops the log lines of the first half, so that the warning counted below belongs to the
    // answer without an address.
    TakeLoggerLines();
    Answered(9002, R"({"custom_message":{}})");
    // The missing address does not hold the popup back. It shows up only when the button is
    // pressed: nothing opens and one warning is logged.
    ASSERT_TRUE(Popup().shown);
    PressLeftOrMiddle();
    EXPECT_TRUE(ios::TakeOpenedURLs().empty());
    // Each comparison adds 1 for a matching line and 0 for any other. The exact count also catches
    // a warning that is logged twice.
    size_t warnings = 0;
    for (const std::string& line : TakeLoggerLines("Warn"))
        warnings += line.find("no store address") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(ApiErrorTest, LoginOnAnotherDeviceDropsTheQuestResumeDataBeforeThePlayerAnswers) {
    // The entries have to exist first, otherwise their absence afterwards would prove nothing.
    for (const char* key : {"QuestSceneQuestType", "QuestSceneParam", "QuestRecordSnapshot", "QuestPlayable"}) {
        MorvaEngine::PlayerPrefs::SetString(S(key), S("saved"));
    }
    Answered(9012);
    // The popup is still open and no button has been pressed. The entries checked below were
    // therefore removed by the answer's arrival and do not depend on the player's choice.
    ASSERT_TRUE(Popup().shown);
    for (const char* key : {"QuestSceneQuestType", "QuestSceneParam", "QuestRecordSnapshot", "QuestPlayable"}) {
        EXPECT_FALSE(MorvaEngine::PlayerPrefs::HasKey(S(key))) << key;
    }
}

TEST_F(ApiErrorTest, CustomMessagesAreTheBodysObjectAndEmptyForAnythingElse) {
    // Only a JSON object counts as a custom message. The array [1,2] has two elements and still
    // gives 0, just like null, plain text, a broken body or an empty one.
    const struct {
        const char* body;
        int count;
    } cases[] = {
        {R"({"message":"m","custom_message":{"a":1,"b":"two"}})", 2},
        {R"({"message":"m"})", 0},
        {R"({"custom_message":null})", 0},
        {R"({"custom_message":[1,2]})", 0},
        {R"({"custom_message":"text"})", 0},
        {"not json", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        // The result is an empty object and not null when there is nothing to read, so callers can
        // look up values without a check of their own.
        managed::json::JsonObject* custom = ApiErrorHandler::GetCustomMessageFromJson(S(c.body));
        ASSERT_NE(custom, nullptr) << c.body;
        EXPECT_EQ(custom->Count(), c.count) << c.body;
    }
    // A null string is a case of its own, since the rows above are all wrapped in a managed string
    // first.
    EXPECT_EQ(ApiErrorHandler::GetCustomMessageFromJson(nullptr)->Count(), 0);
}

}  // namespace
}  // namespace apitest
