// The present, mission, login-bonus and item requests against the loopback game server: paths, fields
// and their values in order, the records handed over, the present box's own expired-present code,
// the user-state rule for receive answers and answers nobody listens to.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/api/MissionApi.h"
#include "game/api/PresentBoxApi.h"
#include "game/api/SampleApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/model/MissionResponse.h"
#include "game/model/PresentModels.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/game-api/ApiTable.h"

namespace apitest {
namespace {
using gametest::S;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::BaseApiRequest;
using Vantor::Common::Api::MissionApi;
using Vantor::Common::Api::PresentBoxApi;
using Vantor::Model::MissionReceiveResponse;
using Vantor::Model::PresentReceiveBulkResponse;

class RewardRequestTest : public ApiWorldTest {
  protected:
    // Whether the answer reached the shared user state since the last ForgetUserState.
    static void ForgetUserState() {
        Vantor::Common::User::set_Player(nullptr);
        Vantor::Common::User::set_Characters(nullptr);
        Vantor::Common::User::set_Items(nullptr);
    }
    static bool UserStateUpdated() {
        return Vantor::Common::User::get_Player() != nullptr || Vantor::Common::User::get_Characters() != nullptr ||
               Vantor::Common::User::get_Items() != nullptr;
    }
    void TearDown() override {
        ForgetUserState();
        ApiWorldTest::TearDown();
    }
    static PresentBoxApi::IdList* OneId() {
        auto* ids = managed::New<PresentBoxApi::IdList>();
        ids->Add(3);
        return ids;
    }
};

const std::set<std::string> kRewardClasses = {"PresentBoxApi", "MissionApi", "LoginBonusApi", "ResourceApi"};

TEST_F(RewardRequestTest, EveryOperationSendsItsFieldsInOrderAndHandsOverItsRecord) {
    struct Expected {
        const char* operation;
        std::vector<std::pair<std::string, std::string>> values;
        const char* record;
    };
    const Expected expected[] = {
        {"GetList", {{"offset", "0"}, {"limit", "10000"}}, "groups 1"},
        {"Receive", {{"present_ids", "3,10,7"}}, "received 3"},
        {"GetCompleteMission", {}, "free 1"},
        {"GetReward", {{"type", "free"}, {"ids", "5"}}, "received 5"},
        {"GetRewards", {{"ids", "5,6"}, {"type", "period"}}, "received 5"},
        {"Receive", {}, "day 3"},
        {"GetItemList", {}, "characters 0"},
    };
    size_t walked = 0;
    for (const gameapitest::ApiRow& row : gameapitest::ApiTable()) {
        if (kRewardClasses.count(row.className) == 0) continue;
        SCOPED_TRACE(std::string(row.className) + "." + row.operation + "(" + row.arguments + ")");
        ASSERT_LT(walked, std::size(expected));
        const Expected& want = expected[walked++];
        ASSERT_STREQ(row.operation, want.operation);
        const gameapitest::ApiOutcome outcome = SendAnswered(row);
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.record, want.record);
        const gameapitest::GameRequest sent = Server().Requests().back();
        EXPECT_EQ(sent.raw.path, std::string("/") + row.path);
        EXPECT_TRUE(sent.signatureValid);
        EXPECT_EQ(sent.missingHeaders, std::vector<std::string>{});
        std::vector<std::pair<std::string, std::string>> form(sent.form.begin() + 1, sent.form.end());
        EXPECT_EQ(sent.form.front().first, "XXX");
        EXPECT_EQ(form, want.values);
        std::vector<std::string> names;
        for (const auto& field : form) names.push_back(field.first);
        EXPECT_EQ(names, std::vector<std::string>(row.fields.begin(), row.fields.end()));
    }
    EXPECT_EQ(walked, std::size(expected));
}

TEST_F(RewardRequestTest, AnExpiredPresentReachesTheScreenWhileOtherCodesAreHandledCentrally) {
    for (const int code : {2109, 2101}) {
        SCOPED_TRACE(code);
        ClearPopups();
        Server().Fail("present/receive_bulk", code, "error_sample");
        std::vector<int> codes;
        managed::New<PresentBoxApi>()->Receive(
            OneId(), nullptr, managed::NewDelegate<BaseApiRequest::ErrorCallback>([&codes](HTTPResponseWrapper* r) {
                codes.push_back(r->get_ErrorCode());
            }));
        Pump([&] { return !codes.empty() || Popup().shown; });
        Settle(5);
        if (code == 2109) {
            EXPECT_EQ(codes, std::vector<int>{2109});
            EXPECT_FALSE(Popup().shown);
        } else {
            EXPECT_TRUE(codes.empty());
            EXPECT_TRUE(Popup().shown);
        }
    }
}

TEST_F(RewardRequestTest, AReceiveReplacesTheUsersListsOnlyWhenTheAnswerCarriesSomeAndOnlyForAListener) {
    struct Case {
        const char* answer;
        bool listener;
        bool updates;
    };
    const Case cases[] = {
        {R"({"received_ids":[3],"characters":[],"items":[]})", true, false},
        {R"({"received_ids":[3],"characters":[{"id":1},{"id":2}]})", true, true},
        {R"({"received_ids":[3],"items":[{"m_item_id":1,"amount":1}]})", true, true},
        {R"({"received_ids":[3],"player":{"id":1},"characters":[{"id":1}]})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ForgetUserState();
        Server().Answer("present/receive_bulk", gameapitest::SignedBody(c.answer));
        int heard = 0;
        const size_t before = Server().RequestCount("present/receive_bulk");
        auto* onSuccess = c.listener ? managed::NewDelegate<Pinwale::Action<PresentReceiveBulkResponse*>>(
                                           [&heard](PresentReceiveBulkResponse*) { ++heard; })
                                     : nullptr;
        managed::New<PresentBoxApi>()->Receive(OneId(), onSuccess, nullptr);
        Pump([&] { return heard > 0 || (!c.listener && Server().RequestCount("present/receive_bulk") > before); });
        Settle(10);
        EXPECT_EQ(UserStateUpdated(), c.updates);
    }
    // The mission receive follows the same rule.
    ForgetUserState();
    Server().Answer("mission/receive", gameapitest::SignedBody(R"({"received_id":2,"player":{"id":1}})"));
    bool done = false;
    managed::New<MissionApi>()->GetReward(
        2, S("free"),
        managed::NewDelegate<MissionApi::ReceiveCallback>([&done](MissionReceiveResponse*) { done = true; }), nullptr);
    Pump([&] { return done; });
    EXPECT_TRUE(UserStateUpdated());
}

TEST_F(RewardRequestTest, TheSampleComponentLogsTheRecordOrTheError) {
    auto* sample =
        (managed::New<MorvaEngine::GameObject>(S("Sample")))->AddComponent<Vantor::Common::Api::ApiRequestSample>();
    auto logged = [&](const char* prefix) {
        std::string found;
        Pump([&] {
            for (const std::string& line : TakeEngineLog())
                if (found.empty() && line.find(prefix) != std::string::npos) found = line.substr(line.find(prefix));
            return !found.empty();
        });
        return found;
    };
    TakeEngineLog();
    Server().Answer("sample/get_info",
                    gameapitest::SignedBody(R"({"id":1,"player_id":2,"title":"a","description":"b"})"));
    sample->OnClickSample();
    EXPECT_EQ(logged(">> success: "), ">> success: Id: 1, PlayerId: 2, Title: a, Description: b");
    const gameapitest::GameRequest sent = Server().Requests().back();
    EXPECT_EQ(sent.raw.path, "/sample/get_info");
    EXPECT_NE(sent.uriText.find("?_force_player_id=1"), std::string::npos) << sent.uriText;

    Server().Fail("sample/get_info", 1004, "error_sample");  // left to the caller by the central handling
    sample->OnClickSample();
    EXPECT_FALSE(logged(">> error: ").empty());
}

TEST_F(RewardRequestTest, SellingSendsTheKindTheIdsInOrderAndTheAmount) {
    struct Case {
        std::vector<int32_t> ids;
        const char* sent;
    };
    for (const Case& c : {Case{{12, 7, 30}, "12,7,30"}, Case{{}, ""}}) {
        Server().Answer("resource/sell", gameapitest::SignedBody(R"({"player":{"id":1},"items":[{"m_item_id":4}]})"));
        auto* ids = managed::New<Vantor::Common::Api::SellApi::IdList>();
        for (int32_t id : c.ids) ids->Add(id);
        Vantor::Model::SellResponse* heard = nullptr;
        managed::New<Vantor::Common::Api::SellApi>()->RequestExecute(
            Vantor::Model::SellType::SoulPieces, ids, 3,
            managed::NewDelegate<Pinwale::Action<Vantor::Model::SellResponse*>>(
                [&heard](Vantor::Model::SellResponse* r) { heard = r; }),
            nullptr);
        Pump([&] { return heard != nullptr; });
        EXPECT_EQ(heard->get_Items()->Count(), 1);
        EXPECT_EQ(heard->get_Characters(), nullptr);
        const gameapitest::GameRequest sent = Server().Requests().back();
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"XXX", sent.form.front().second}, {"type", "1"}, {"ids", c.sent}, {"amount", "3"}};
        EXPECT_EQ(sent.form, expected);
    }
    Server().Answer("serial_code/register", gameapitest::SignedBody(R"({"player_present_count":4})"));
    int presents = -1;
    managed::New<Vantor::Common::Api::SerialCodeApi>(1, S("SAMPLE-CODE"))
        ->Register(
            managed::NewDelegate<Pinwale::Action<Vantor::Model::SerialCodeRegisterResponse*>>(
                [&presents](Vantor::Model::SerialCodeRegisterResponse* r) { presents = r->get_PlayerPresentCount(); }),
            nullptr);
    Pump([&] { return presents >= 0; });
    EXPECT_EQ(presents, 4);
    const std::vector<std::pair<std::string, std::string>> serial = {{"campaign_id", "1"},
                                                                     {"serial_code", "SAMPLE-CODE"}};
    const auto form = Server().Requests().back().form;
    const std::vector<std::pair<std::string, std::string>> fields(form.begin() + 1, form.end());
    EXPECT_EQ(fields, serial);
}

}  // namespace
}  // namespace apitest
