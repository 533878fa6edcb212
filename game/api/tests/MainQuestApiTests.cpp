// The quest state request against the loopback game server: its row of the API table (path, signing,
// no field of its own, the record delivered), an answer left unread without a success callback, and an
// answer lacking a required object reaching onError as malformed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/MainQuestApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SimpleRequest.h"
#include "platform/managed/Delegate.h"
#include "testsupport/game-api/ApiTable.h"

namespace apitest {
namespace {
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::MainQuestApi;

constexpr const char* kPath = "current_quest_state/get_all_quests";

class MainQuestApiTest : public ApiWorldTest {};

TEST_F(MainQuestApiTest, StateRequestIsSignedWithoutFieldsAndDeliversTheRecord) {
    int rows = 0;
    for (const gameapitest::ApiRow& row : gameapitest::ApiTable()) {
        if (std::string(row.className) != "MainQuestApi") continue;
        ++rows;
        SCOPED_TRACE(std::string(row.operation) + "(" + row.arguments + ")");
        const gameapitest::ApiOutcome outcome = SendAnswered(row);
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.errorCodes, std::vector<int>{});
        EXPECT_EQ(outcome.record, "limited 30");
        const gameapitest::GameRequest sent = Server().Requests().back();
        EXPECT_EQ(sent.raw.path, std::string("/") + row.path);
        EXPECT_TRUE(sent.signatureValid);
        std::vector<std::string> names;
        for (const auto& field : sent.form) names.push_back(field.first);
        EXPECT_EQ(names, std::vector<std::string>{"XXX"});
    }
    EXPECT_EQ(rows, 1);
}

TEST_F(MainQuestApiTest, AnswerIsReadOnlyForASuccessCallback) {
    // No "main": unreadable.
    Server().Answer(kPath, gameapitest::SignedBody(R"({"event":{}})"));
    std::vector<int> codes;
    auto* errors = managed::NewDelegate<MainQuestApi::ErrorCallback>(
        [&codes](HTTPResponseWrapper* response) { codes.push_back(response->get_ErrorCode()); });

    // Without one nothing is read, so nothing fails.
    const size_t before = Server().RequestCount(kPath);
    EXPECT_NE(managed::New<MainQuestApi>()->GetCurrentState(nullptr, errors), nullptr);
    Pump([&] { return Server().RequestCount(kPath) > before; });
    Settle();
    EXPECT_EQ(codes, std::vector<int>{});

    int successes = 0;
    auto* success = managed::NewDelegate<MainQuestApi::StateCallback>(
        [&successes](Vantor::Model::AllQuestStateResponse*) { ++successes; });
    managed::New<MainQuestApi>()->GetCurrentState(success, errors);
    Pump([&] { return !codes.empty(); });
    EXPECT_EQ(codes, std::vector<int>{0});  // a malformed answer
    EXPECT_EQ(successes, 0);
}

}  // namespace
}  // namespace apitest
