// Cleared sample missions in the signed answers: the daily login mission once a day, the party mission
// once for a player who owns enough characters, nothing in the answers after.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::AccountKind;
using MorvaSampleServer::SampleServer;
using MorvaSampleServer::SampleServerOptions;

class MissionServer : public ::testing::TestWithParam<AccountKind> {
  protected:
    void SetUp() override {
        options_ = ServerOptionsIn(dir_);
        options_.accountKind = GetParam();
        std::string error;
        ASSERT_TRUE(server_.Start(options_, error)) << error;
        client_ = std::make_unique<SampleClient>(server_, PublicKeyIn(options_));
        ASSERT_EQ(client_->Register("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa").Header("X-ERROR-CODE"), "");
        client_->Login();
        ASSERT_EQ(client_->lastLoginError, "");
    }
    // The "clear_missions" member of a signed answer as "free=<ids> period=<ids>", or "none".
    std::string ClearedIn(const std::string& path) {
        char id[33];
        std::snprintf(id, sizeof(id), "%032x", ++requests_);
        const HttpAnswer answer = client_->Signed(path, "XXX=XXX", id, {});
        EXPECT_EQ(answer.Header("X-ERROR-CODE"), "") << path;
        EXPECT_TRUE(client_->AnswerSignedFor(answer, id)) << path;
        rapidjson::Document document;
        document.Parse(answer.body.c_str(), answer.body.size());
        if (!document.IsObject() || !document.HasMember("clear_missions")) return "none";
        std::string text;
        for (const char* kind : {"free", "period"}) {
            text += std::string(text.empty() ? "" : " ") + kind + "=";
            for (const auto& missionId : document["clear_missions"][kind].GetArray())
                text += std::to_string(missionId.GetInt()) + ",";
        }
        return text;
    }

    TempDir dir_;
    SampleServerOptions options_;
    SampleServer server_;
    std::unique_ptr<SampleClient> client_;
    unsigned requests_ = 0;
};

TEST_P(MissionServer, ClearedMissionsGoOutOnceInTheNextSignedAnswer) {
    const bool owner = GetParam() == AccountKind::Ready;
    EXPECT_EQ(ClearedIn("present/get_list"), owner ? "free=2, period=1," : "free= period=1,");
    EXPECT_EQ(ClearedIn("present/get_list"), "none");
    EXPECT_EQ(ClearedIn("login_bonus/receive"), "none");
}

INSTANTIATE_TEST_SUITE_P(Accounts, MissionServer, ::testing::Values(AccountKind::New, AccountKind::Ready));

}  // namespace
