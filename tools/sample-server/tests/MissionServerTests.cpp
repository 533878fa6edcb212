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

class MissionServer : public ::testing::TestWithParam<AccountKind>, protected SignedInServer {
  protected:
    void SetUp() override { ASSERT_TRUE(StartSignedIn("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", GetParam())); }
    // The "clear_missions" member of a signed answer as "free=<ids> period=<ids>", or "none".
    std::string ClearedIn(const std::string& path) {
        const rapidjson::Document document = Send(path);
        EXPECT_FALSE(document.IsString()) << path << " refused: " << (document.IsString() ? document.GetString() : "");
        if (!document.IsObject() || !document.HasMember("clear_missions")) return "none";
        std::string text;
        for (const char* kind : {"free", "period"}) {
            text += std::string(text.empty() ? "" : " ") + kind + "=";
            for (const auto& missionId : document["clear_missions"][kind].GetArray())
                text += std::to_string(missionId.GetInt()) + ",";
        }
        return text;
    }
};

TEST_P(MissionServer, ClearedMissionsGoOutOnceInTheNextSignedAnswer) {
    const bool owner = GetParam() == AccountKind::Ready;
    EXPECT_EQ(ClearedIn("present/get_list"), owner ? "free=2, period=1," : "free= period=1,");
    EXPECT_EQ(ClearedIn("present/get_list"), "none");
    EXPECT_EQ(ClearedIn("login_bonus/receive"), "none");
}

INSTANTIATE_TEST_SUITE_P(Accounts, MissionServer, ::testing::Values(AccountKind::New, AccountKind::Ready));

}  // namespace
