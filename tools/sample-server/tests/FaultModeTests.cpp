// The sample server's faults on purpose (--faults): each mode really delays, drops, refuses or spoils what it
// hits, as often as its rule says, and a spoilt answer never spoils the state or the copy a resend is answered from.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/rooms/ScriptedPeer.h"
#include "tools/sample-server/FaultPlan.h"
#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::FaultRule;

std::vector<FaultRule> Rules(const std::string& spec) {
    std::vector<FaultRule> rules;
    std::string error;
    EXPECT_TRUE(MorvaSampleServer::ParseFaultSpec(spec, rules, error)) << spec << ": " << error;
    return rules;
}

TEST(FaultSpec, ReadsRulesAndRefusesWhatItCannotDo) {
    const std::vector<FaultRule> rules = Rules("init/index:code=9001@once,*:delay=20,asset/master/:corrupt@every=3");
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].target, "init/index");
    EXPECT_EQ(rules[0].mode, MorvaSampleServer::FaultMode::ErrorCode);
    EXPECT_EQ(rules[0].value, 9001);
    EXPECT_EQ(rules[0].when, MorvaSampleServer::FaultWhen::Once);
    EXPECT_EQ(rules[2].every, 3);
    for (const char* bad : {"init/index",
                            ":drop-before",
                            "init/index:explode",
                            "init/index:delay",
                            "init/index:drop-before=3",
                            "init/index:http=404",
                            "init/index:http=600",
                            "asset:code=9001",
                            "init/index:cut",
                            "init/index:delay=-1",
                            "init/index:drop-before@twice",
                            "init/index:drop-before@every=0",
                            "init/index:code=12x",
                            "../x:drop-before",
                            "init/index:delay=700000",
                            "chat:code=9001",
                            "chat:delay=5",
                            "chat:corrupt",
                            "init/index:cut@first=0",
                            "init/index:drop-before@first="}) {
        std::vector<FaultRule> kept;
        std::string error;
        EXPECT_FALSE(MorvaSampleServer::ParseFaultSpec(bad, kept, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_TRUE(kept.empty()) << bad;
    }
}

// first=N fires on the first N matches and never again.
TEST(FaultSpec, FirstFiresOnTheFirstNMatchesOnly) {
    MorvaSampleServer::FaultPlan plan;
    plan.Set(Rules("init/index:drop-before@first=3"));
    std::vector<size_t> fired;
    for (int i = 0; i < 5; ++i) fired.push_back(plan.Fire("init/index", "").size());
    EXPECT_EQ(fired, (std::vector<size_t>{1, 1, 1, 0, 0}));
}

// The chat server's rules hit new chat connections only, and no API or asset rule hits those.
TEST(FaultSpec, ChatRulesHitChatConnectionsAlone) {
    MorvaSampleServer::FaultPlan plan;
    plan.Set(Rules("chat:cut@once,*:delay=1,asset:drop-before,chat:drop-before@every=2"));
    std::vector<size_t> fired;
    for (int i = 0; i < 4; ++i) fired.push_back(plan.Fire("", "", true).size());
    EXPECT_EQ(fired, (std::vector<size_t>{1, 1, 0, 1}));
    EXPECT_EQ(plan.Fire("chat", "").size(), 1u) << "an API path named chat meets only the API rules";
    EXPECT_EQ(plan.Matched(), (std::vector<int64_t>{4, 1, 0, 4}));
}

TEST(FaultSpec, OnceFiresOnTheFirstMatchAndEveryOnEachNth) {
    MorvaSampleServer::FaultPlan plan;
    plan.Set(Rules("init/index:drop-before@once,*:delay=1@every=2,asset:cut"));
    std::vector<size_t> fired;
    for (int i = 0; i < 4; ++i) fired.push_back(plan.Fire("init/index", "").size());
    EXPECT_EQ(fired, (std::vector<size_t>{1, 1, 0, 1}));  // drop once, then the delay on the 2nd and 4th
    EXPECT_EQ(plan.Fire("", "asset_bundle/a").size(), 1u);
    EXPECT_TRUE(plan.Fire("", "").empty());
}

class FaultServer : public ::testing::Test, protected SignedInServer {
  protected:
    void SetUp() override { ASSERT_TRUE(StartSignedIn("0123456789abcdefghijklmnopqrstuv")); }
    HttpAnswer Raw(const std::string& path, const std::string& requestId, const std::string& body = "") {
        return client_->Signed(path, "XXX=XXX" + body, requestId, {});
    }
};

TEST_F(FaultServer, EachApiModeDoesWhatItSaysAndOnlyAsOftenAsItsRule) {
    // An HTTP status, then the path answers again.
    server_.SetFaults(Rules("init/index:http=503@once"));
    const HttpAnswer refused = Raw("init/index", "00000000000000000000000000000001");
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.Header("X-ERROR-CODE").empty());
    const HttpAnswer next = Raw("init/index", "00000000000000000000000000000002");
    EXPECT_EQ(next.status, 200);
    EXPECT_TRUE(client_->AnswerSignedFor(next, "00000000000000000000000000000002"));

    // A code with its dictionary key and custom message, every second time.
    server_.SetFaults(Rules("init/index:code=4101@every=2"));
    EXPECT_TRUE(Raw("init/index", "00000000000000000000000000000003").Header("X-ERROR-CODE").empty());
    const HttpAnswer coded = Raw("init/index", "00000000000000000000000000000004");
    EXPECT_EQ(coded.Header("X-ERROR-CODE"), "4101");
    EXPECT_EQ(coded.Header("X-ERROR-DICTKEY"), "error_exception_fault_4101");
    rapidjson::Document body;
    body.Parse(coded.body.c_str());
    ASSERT_TRUE(body.IsObject());
    EXPECT_TRUE(body["custom_message"].HasMember("message"));

    // A delay holds the answer back and then answers.
    server_.SetFaults(Rules("*:delay=300"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Raw("init/index", "00000000000000000000000000000005").status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    // Malformed JSON, signed as sent: the signature checks and the text does not parse.
    server_.SetFaults(Rules("init/index:malformed-json@once"));
    const HttpAnswer malformed = Raw("init/index", "00000000000000000000000000000006");
    EXPECT_TRUE(client_->AnswerSignedFor(malformed, "00000000000000000000000000000006"));
    body.Parse(malformed.body.c_str());
    EXPECT_TRUE(body.HasParseError());
    // The resend is answered from the good copy.
    const HttpAnswer resent = Raw("init/index", "00000000000000000000000000000006");
    body.Parse(resent.body.c_str());
    EXPECT_FALSE(body.HasParseError());
    EXPECT_TRUE(client_->AnswerSignedFor(resent, "00000000000000000000000000000006"));

    // A signature that does not match the body.
    server_.SetFaults(Rules("init/index:bad-signature"));
    const HttpAnswer unsigned_ = Raw("init/index", "00000000000000000000000000000007");
    EXPECT_EQ(unsigned_.status, 200);
    EXPECT_FALSE(unsigned_.Header("X-SIGNATURE").empty());
    EXPECT_FALSE(client_->AnswerSignedFor(unsigned_, "00000000000000000000000000000007"));
}

TEST_F(FaultServer, ADropBeforeHandlingChangesNothingAndADropAfterKeepsTheChangeForTheResend) {
    server_.SetFaults(Rules("player/update_profile:drop-before@once"));
    const HttpAnswer before = Raw("player/update_profile", "00000000000000000000000000000011", "&name=Before");
    EXPECT_NE(before.curlCode, 0) << "no answer comes";
    const rapidjson::Document now = Send("player/update_profile", "&comment=check");
    ASSERT_TRUE(now.IsObject());
    EXPECT_STRNE(now["player"]["name"].GetString(), "Before");

    server_.SetFaults(Rules("player/update_profile:drop-after@once"));
    const HttpAnswer after = Raw("player/update_profile", "00000000000000000000000000000012", "&name=After");
    EXPECT_NE(after.curlCode, 0) << "no answer comes";
    // The change was made; the same request sent again gets the answer it would have had.
    const HttpAnswer resent = Raw("player/update_profile", "00000000000000000000000000000012", "&name=After");
    EXPECT_EQ(resent.curlCode, 0);
    EXPECT_TRUE(client_->AnswerSignedFor(resent, "00000000000000000000000000000012"));
    rapidjson::Document body;
    body.Parse(resent.body.c_str());
    ASSERT_TRUE(body.IsObject());
    EXPECT_STREQ(body["player"]["name"].GetString(), "After");
}

TEST(FaultAssets, DownloadModesSpoilTheBodyAsOftenAsTheirRule) {
    TempDir dir;
    MorvaSampleServer::SampleServerOptions options = ServerOptionsIn(dir);
    std::string bytes(1000, 'a');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + i % 26);
    WriteFileText(options.dataDir + "/asset_bundle/x.bundle", bytes);
    WriteFileText(options.dataDir + "/master/master.db", bytes);
    MorvaSampleServer::SampleServer server;
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    auto get = [&](const std::string& path) { return Https(server.AssetHost() + path, server.CaFile(), {}, {}); };

    server.SetFaults(Rules("asset:cut@once"));
    EXPECT_NE(get("asset_bundle/x.bundle").curlCode, 0);
    EXPECT_EQ(get("asset_bundle/x.bundle").body, bytes);

    server.SetFaults(Rules("asset/master/:corrupt"));
    const std::string corrupt = get("master/master.db").body;
    ASSERT_EQ(corrupt.size(), bytes.size());
    EXPECT_NE(corrupt, bytes);
    EXPECT_EQ(corrupt[0], char(~bytes[0]));
    EXPECT_EQ(corrupt[1], bytes[1]);
    EXPECT_EQ(corrupt[64], char(~bytes[64]));
    EXPECT_EQ(get("asset_bundle/x.bundle").body, bytes) << "another prefix is left alone";

    server.SetFaults(Rules("asset:wrong-size,asset/master/:not-found"));
    EXPECT_EQ(get("asset_bundle/x.bundle").body.size(), bytes.size() + 16);
    EXPECT_EQ(get("master/master.db").status, 404);

    server.SetFaults(Rules("asset:http=500@every=2,asset:drop-before@once"));
    EXPECT_NE(get("asset_bundle/x.bundle").curlCode, 0);  // the drop (the first match of the second rule)
    EXPECT_EQ(get("asset_bundle/x.bundle").status, 500);
    EXPECT_EQ(get("asset_bundle/x.bundle").status, 200);
}

// A room that drops a player (room:drop-after): the second joiner is let in, then dropped at once; the member
// already there hears it leave and stays master, the dropped one's connection is closed, and the next join stands.
TEST_F(FaultServer, ARoomDropsThePlayerItsRuleNamesRightAfterTheJoin) {
    server_.SetFaults(Rules("room:drop-after@every=2"));
    RoomKit::ScriptedPeer first, second, third;
    ASSERT_TRUE(first.Connect(server_.RoomPort(), "first"));
    ASSERT_TRUE(first.JoinRoom("faults", 4));
    ASSERT_TRUE(second.Connect(server_.RoomPort(), "second"));
    ASSERT_TRUE(second.JoinRoom("faults", 4));
    const RoomKit::Message* left = first.WaitForKind(RoomKit::MessageKind::PlayerLeft);
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(left->values.size(), 2u);
    EXPECT_EQ(left->values[1].i, first.Client().LocalId()) << "the first stays master";
    for (int i = 0; i < 200 && second.Client().IsOpen(); ++i) second.Pump(10);
    EXPECT_FALSE(second.Client().IsOpen());
    ASSERT_TRUE(third.Connect(server_.RoomPort(), "third"));
    ASSERT_TRUE(third.JoinRoom("faults", 4));
    const int32_t thirdId = third.Client().LocalId();
    EXPECT_NE(first.WaitFor([thirdId](const RoomKit::Message& m) {
        return m.kind == RoomKit::MessageKind::PlayerJoined && !m.values.empty() && m.values[0].i == thirdId;
    }),
              nullptr);
    EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{3});
}

}  // namespace
