// The game server's API over HTTPS as the client's transport and account scheme use it: sign-up,
// login and a signed request, each answer checked as the client checks it; every refusal as an
// "X-ERROR-CODE" answer; state kept across restarts; answers that repeat for a state and a seed.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

#include "platform/rooms/RoomServer.h"
#include "platform/rooms/ScriptedPeer.h"
#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/chat/ChatHub.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::SampleServer;
using MorvaSampleServer::SampleServerOptions;

// Starts servers on temporary folders and talks to them from outside: HTTPS for the API and the
// master file, a raw TLS exchange where a request must be malformed, and scripted peers for the
// room server. A test that needs a player begins with StartWithLoggedInClient, which leaves one
// account with one login counted; the others set their options first and then call Start. Tests
// that compare several configurations make a folder and a server per configuration, so no state
// passes between them. The API's own refusals are told by the X-ERROR-CODE header and not by the
// HTTP status; signed answers are checked against the request id they belong to, then parsed with
// Json.
rapidjson::Document Json(const std::string& text) {
    rapidjson::Document document;
    // A text that does not parse leaves the document null instead of failing here. Indexing a null
    // document trips a RapidJSON assertion, so tests whose answer may not be JSON check IsObject
    // first.
    document.Parse(text.c_str(), text.size());
    return document;
}

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    // High half of the byte first, so 0x3F becomes "3f" and the 16 bytes of an MD5 become 32
    // lowercase characters. The letter case matters: the hash is compared as text, and the master
    // fault test changes nothing else.
    for (unsigned int i = 0; i < length; ++i) hex += {kHex[digest[i] >> 4], kHex[digest[i] & 15]};
    return hex;
}

// GoogleTest builds a new fixture for every test, so each one starts from its own folder, an
// unstarted server and no client. Tests that go through Start alone must not touch client_, which
// is still null then.
class SampleServerApi : public ::testing::Test {
  protected:
    // Returns void because the ASSERT_ macros leave the enclosing function with a plain return. A
    // failed start is reported with the server's own error text and ends this helper; the calling
    // test is not ended by it.
    void Start(SampleServer& server, const SampleServerOptions& options) {
        std::string error;
        ASSERT_TRUE(server.Start(options, error)) << error;
    }
    // A started server with one client signed up and logged in.
    void StartWithLoggedInClient() {
        options_ = ServerOptionsIn(dir_);
        // The master file is in place before the start, with contents simple enough to build
        // again: the login test downloads it and compares both the 4096 bytes and their MD5.
        WriteFileText(options_.dataDir + "/master/master.db", std::string(4096, 'm'));
        Start(server_, options_);
        client_ = std::make_unique<SampleClient>(server_, PublicKeyIn(options_));
        ASSERT_EQ(client_->Register().Header("X-ERROR-CODE"), "");
        // The answer is dropped on purpose: the client checks it itself and leaves the outcome in
        // lastLoginError, empty when the login was accepted.
        client_->Login();
        ASSERT_EQ(client_->lastLoginError, "");
    }

    // Members are destroyed in reverse order, so the client goes before the server it was made
    // with, and the server before the folder it works in. Keep that order when adding members.
    TempDir dir_;
    SampleServerOptions options_;
    SampleServer server_;
    std::unique_ptr<SampleClient> client_;
};

TEST_F(SampleServerApi, SignedUpClientLogsInAndItsSignedRequestIsAnsweredSigned) {
    StartWithLoggedInClient();
    // The first account of an empty state gets id 1. The 36 characters of the device id are the
    // hyphenated form that the unknown device in the refusals test also has.
    EXPECT_EQ(client_->userId, "1");
    EXPECT_EQ(client_->deviceId.size(), 36u);
    EXPECT_EQ(client_->commonKey.size(), 32u);
    EXPECT_EQ(client_->authCount, 1);

    // The login answer (checked by the client above) carries the player and the master database.
    const HttpAnswer second = client_->Login("abcdefghijklmnopqrstuvwxyz543210", "11112222333344445555666677778888");
    ASSERT_EQ(client_->lastLoginError, "");
    const rapidjson::Document login = Json(second.body);
    ASSERT_TRUE(login.IsObject());
    EXPECT_STREQ(login["player"]["name"].GetString(), "name");
    EXPECT_EQ(login["player"]["id"].GetInt(), 1);
    // Two logins: the one made by StartWithLoggedInClient and the one just above.
    EXPECT_EQ(login["player"]["total_login_count"].GetInt(), 2);
    // An exact second can be expected only because the server under test runs on a set clock and
    // not on the machine's.
    EXPECT_EQ(login["request_time"].GetInt64(), 1700000000);
    const std::string masterUrl = login["master_data"]["url"].GetString();
    EXPECT_EQ(masterUrl, server_.AssetHost() + "master/master.db");
    const HttpAnswer master = Https(masterUrl, server_.CaFile(), {}, std::nullopt);
    EXPECT_EQ(master.status, 200);
    EXPECT_EQ(master.body, std::string(4096, 'm'));
    // The announced hash must be the MD5 of the file as it was served. The signed request below
    // sends the same value back as X-MASTER-HASH; another value is refused with 4103.
    EXPECT_EQ(login["master_data"]["hash"].GetString(), Md5Hex(master.body));

    // A signed request with a query and the base's placeholder field, as the request base sends it.
    const std::string id = "aaaabbbbccccddddeeeeffff00001111";
    // The query travels in the path and the form in the body, and the signature has to cover both.
    // _force_player_id makes the answer speak of player 7; the second request, without it, gets
    // the account's own id, 1.
    const HttpAnswer sample =
        client_->Signed("sample/info?_force_player_id=7", "XXX=XXX", id, {"X-MASTER-HASH: " + Md5Hex(master.body)});
    EXPECT_EQ(sample.status, 200);
    EXPECT_EQ(sample.Header("X-ERROR-CODE"), "");
    EXPECT_TRUE(client_->AnswerSignedFor(sample, id));
    EXPECT_EQ(Json(sample.body)["player_id"].GetInt(), 7);
    // A new request id is needed: the same id with another body counts as a changed resend and is
    // refused.
    const HttpAnswer own = client_->Signed("sample/info", "", "aaaabbbbccccddddeeeeffff00002222");
    EXPECT_TRUE(client_->AnswerSignedFor(own, "aaaabbbbccccddddeeeeffff00002222"));
    EXPECT_EQ(Json(own.body)["player_id"].GetInt(), 1);
}

TEST_F(SampleServerApi, ChatRoomLoginAnswersTheChatServersCredentials) {
    StartWithLoggedInClient();
    const MorvaSampleServer::ChatConfig& chat = server_.Chat();
    // A null channel marks a refusal. An empty form gives the first room, and the number is
    // matched as its three-digit text, so "002" finds a room while "2" does not.
    const struct {
        const char* body;
        const char* channel;
        const char* code;
    } cases[] = {
        {"", "#room001", ""},
        {"specify_room_number=002", "#room002", ""},
        {"specify_room_number=999", nullptr, "1002"},
        {"specify_room_number=2", nullptr, "1002"},
    };
    int request = 0;
    for (const auto& c : cases) {
        // The fixed part has 31 characters and the counter adds one, which gives the 32 of the
        // other request ids here. Beyond ten cases the counter would take two digits and the id
        // would grow to 33.
        const std::string id = "cccc0000cccc0000cccc0000cccc000" + std::to_string(request++);
        const HttpAnswer answer = client_->Signed("chat/login_chat_room", c.body, id);
        EXPECT_EQ(answer.Header("X-ERROR-CODE"), c.code) << c.body;
        if (c.channel == nullptr) continue;
        EXPECT_TRUE(client_->AnswerSignedFor(answer, id));
        const rapidjson::Document json = Json(answer.body);
        EXPECT_EQ(std::string(json["channel"].GetString()), c.channel);
        EXPECT_EQ(std::string(json["server_pass"].GetString()), chat.serverPassword);
        EXPECT_EQ(std::string(json["auth_bot_name"].GetString()), chat.authBot);
        EXPECT_EQ(std::string(json["log_bot_name"].GetString()), chat.logBot);
        EXPECT_EQ(std::string(json["news_bot_name"].GetString()), chat.newsBot);
        // The password has to be the one configured for the very channel in the answer. The flag
        // starts false, so a channel that is missing from the configuration fails as well.
        bool matches = false;
        for (const auto& room : chat.rooms)
            if (room.channel == c.channel) matches = room.password == json["channel_pass"].GetString();
        EXPECT_TRUE(matches) << c.channel;
    }
    const HttpAnswer quit = client_->Signed("chat/quit_chat_member", "", "dddd0000dddd0000dddd0000dddd0000");
    EXPECT_EQ(quit.Header("X-ERROR-CODE"), "");
}

TEST_F(SampleServerApi, TheRoomServerTheSettingsNameSeatsTwoPlayersInOneRoom) {
    options_ = ServerOptionsIn(dir_);
    options_.settingsPath = dir_ / "deployment.json";
    // The settings file exists before the start with an empty object; the server is expected to
    // add its room host and port to it. The port is compared with RoomPort, the one the server
    // really listens on.
    WriteFileText(options_.settingsPath, "{}");
    Start(server_, options_);
    const rapidjson::Document settings = Json(ReadFileText(options_.settingsPath));
    ASSERT_TRUE(settings.HasMember("roomPort"));
    EXPECT_EQ(settings["roomPort"].GetInt(), server_.RoomPort());
    EXPECT_EQ(std::string(settings["roomHost"].GetString()), "127.0.0.1");
    RoomKit::ScriptedPeer host, guest;
    ASSERT_TRUE(host.Connect(server_.RoomPort(), "host"));
    ASSERT_TRUE(host.JoinRoom("test", 4));
    ASSERT_TRUE(guest.Connect(server_.RoomPort(), "guest"));
    ASSERT_TRUE(guest.JoinRoom("test", 4));
    // The first peer to enter becomes the room's master client. The guest counting two players
    // shows that both landed in the same room and not in two rooms of the same name.
    EXPECT_TRUE(host.Client().IsMasterClient());
    EXPECT_EQ(guest.Client().Players().size(), 2u);
}

// The co-op option's master client through one game, the test playing the game client.
TEST_F(SampleServerApi, TheCoopMasterLeadsAClientFromTheWaitingRoomToTheBoss) {
    using RoomKit::MessageKind;
    using RoomKit::Value;
    options_ = ServerOptionsIn(dir_);
    options_.coop = true;
    Start(server_, options_);
    RoomKit::ScriptedPeer client;
    ASSERT_TRUE(client.Connect(server_.RoomPort(), "client"));
    // The master is in the room before the server is up.
    ASSERT_TRUE(client.JoinRoom("test", 4));
    // Player numbers follow the order of entry: the server's own master took 1 during the start,
    // so the client gets 2. The numbers checked further down depend on this.
    ASSERT_EQ(client.Client().LocalId(), 2);
    EXPECT_EQ(client.Client().MasterId(), 1);
    // The client announces its character with the flag still false. Sending true already here
    // would take away what the later step checks, that play waits for the client's flag.
    client.Client().SetProperties(
        {{"playerId", Value::Int(1)}, {"mCharacterId", Value::Int(10002)}, {"readyToStart", Value::Bool(false)}});
    // The start comes after the waiting room has shown both characters a while.
    ASSERT_NE(client.WaitForRpc("ChangeStateToResourceLoad"), nullptr);
    // A short wait that must come back empty: the master does not bind its character first, it
    // answers the client's bind. Without this check a master that sends too early would pass the
    // next step too.
    EXPECT_EQ(client.WaitForRpc("SetupOtherPlayablePhotonView", 100), nullptr);
    // The client prepares and binds its own character; the master answers with its own and raises its flag.
    client.Client().SendRpc(1, "SetupOtherPlayablePhotonView", int32_t(RoomKit::RpcTarget::Others),
                            {Value::PlayerRef(2), Value::Int(2001)});
    const RoomKit::Message* bind = client.WaitForRpc("SetupOtherPlayablePhotonView");
    ASSERT_NE(bind, nullptr);
    // The fourth value of an RPC message holds its argument list, here the player and the number
    // of that player's character view.
    const auto& bindArgs = *bind->values[3].items;
    ASSERT_EQ(bindArgs.size(), 2u);
    EXPECT_EQ(bindArgs[0].type, RoomKit::ValueType::Player);
    EXPECT_EQ(bindArgs[0].i, 1);
    const int32_t masterView = bindArgs[1].i;
    // View numbers start at the player number times 1000 plus 1: 1001 for the master, player 1,
    // and 2001 for the client, player 2.
    EXPECT_EQ(masterView, 1001);
    // Property changes of other players, and changes of the master that do not carry the flag, are
    // passed over. Only a message about player 1 with readyToStart set to true ends the wait.
    ASSERT_NE(client.WaitFor([](const RoomKit::Message& m) {
        const Value* ready = m.kind == MessageKind::PropertiesChanged && m.values.size() == 2 && m.values[0].i == 1
                                 ? m.values[1].Find("readyToStart")
                                 : nullptr;
        return ready && ready->b;
    }),
              nullptr);
    // The master is ready by now but the client's flag is still false, so play must not begin yet.
    // Raising the flag on the next line is the only thing that changes before the wait for
    // ChangeStateToPlay.
    EXPECT_EQ(client.WaitForRpc("ChangeStateToPlay", 100), nullptr);
    client.Client().SetProperties({{"readyToStart", Value::Bool(true)}});
    ASSERT_NE(client.WaitForRpc("ChangeStateToPlay"), nullptr);
    const RoomKit::Message* boss = client.WaitForRpc("SpawnBoss");
    ASSERT_NE(boss, nullptr);
    const auto& bossArgs = *boss->values[3].items;
    ASSERT_EQ(bossArgs.size(), 4u);
    // The first argument is the boss's own view number, which the damage reports below are
    // addressed to. The next two both have to be 1001, the master's character view.
    EXPECT_EQ(bossArgs[1].i, 1001);
    EXPECT_EQ(bossArgs[2].i, 1001);
    EXPECT_TRUE(bossArgs[3] == Value::Vector3(0, 0, 5));
    // Damage reports: a negative one is ignored, the others come back as the boss's hit points.
    client.Client().SendRpc(bossArgs[0].i, "NotifyDamage", int32_t(RoomKit::RpcTarget::MasterClient),
                            {Value::Int(-50)});
    // The negative report goes first on purpose: had the master answered it, that answer would be
    // the SyncHp found by the wait below.
    client.Client().SendRpc(bossArgs[0].i, "NotifyDamage", int32_t(RoomKit::RpcTarget::MasterClient), {Value::Int(30)});
    const RoomKit::Message* hp = client.WaitForRpc("SyncHp");
    ASSERT_NE(hp, nullptr);
    // 170 is a boss of 200 less the reported 30. Had the -50 been taken as damage too, the total
    // would be 220.
    EXPECT_EQ((*hp->values[3].items)[0].i, 170);
    // The master's character streams: rotation, one command record of 29 bytes, position, speed, turn speed.
    const RoomKit::Message* pass = client.WaitForKind(MessageKind::SerializeFrom);
    ASSERT_NE(pass, nullptr);
    // The stream must belong to the view the master bound earlier, 1001, and not to the boss,
    // which has a view of its own.
    EXPECT_EQ(pass->values[1].i, masterView);
    const auto& values = *pass->values[2].items;
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].type, RoomKit::ValueType::Quaternion);
    ASSERT_EQ(values[1].type, RoomKit::ValueType::CustomArray);
    EXPECT_EQ(values[1].code, 67);
    ASSERT_EQ(values[1].Elements().size(), 1u);
    EXPECT_EQ((*values[1].Elements().begin()).size(), 29u);
    EXPECT_EQ(values[2].type, RoomKit::ValueType::Vector3);
}

// Reads a new player's quest state: one section open, nothing progressed yet, and lists of open,
// closed and announced events. The fixed ids come first; the second half checks that the event
// dates make sense at the server's clock.
TEST_F(SampleServerApi, QuestStateOpensChapterOneWithThreeFriendsAndTheEvents) {
    StartWithLoggedInClient();
    const std::string id = "eeee0000eeee0000eeee0000eeee0000";
    const HttpAnswer answer = client_->Signed("current_quest_state/get_all_quests", "", id);
    ASSERT_EQ(answer.Header("X-ERROR-CODE"), "");
    EXPECT_TRUE(client_->AnswerSignedFor(answer, id));
    const rapidjson::Document json = Json(answer.body);
    const auto& main = json["main"];
    ASSERT_EQ(main["opened_sections"].Size(), 1u);
    EXPECT_EQ(main["opened_sections"][0].GetInt(), 1);
    EXPECT_EQ(main["progresses"].Size(), 0u);
    ASSERT_EQ(main["friends_following"].Size(), 3u);
    EXPECT_TRUE(main["friends_following"][0]["can_follow"].GetBool());
    EXPECT_FALSE(main["friends_following"][2]["can_follow"].GetBool());
    // Each leader names its pictures as the player's own characters do (without, its thumbnail stayed empty).
    for (const auto& friendEntry : main["friends_following"].GetArray()) {
        const auto& leader = friendEntry["leader_character"];
        // The picture id is text and the character id a number, so the number is turned into
        // decimal text: character 10002 must name picture "10002".
        EXPECT_EQ(leader["resource_2d_id"].GetString(), std::to_string(leader["m_character_id"].GetInt()));
    }
    EXPECT_TRUE(main["exp_up_item"].IsObject());
    EXPECT_EQ(json["event"]["limited"]["opened_quest_ids"][0].GetInt(), 30);
    EXPECT_EQ(json["event"]["limited"]["closed_event_ids"][0].GetInt(), 4);
    EXPECT_EQ(json["event"]["guerrilla"]["opened_quest_ids"][0].GetInt(), 10101);
    EXPECT_EQ(json["event"]["weekly"]["announce_event_ids"][0].GetInt(), 3);
    // The periods follow the clock: an open event began before now and ends within weeks (a remaining time of
    // decades read "26661 days left"), an announced one begins within weeks.
    auto seconds = [](const char* text) {
        // strptime reads up to the seconds and leaves the offset behind; timegm takes the fields
        // as UTC whatever the machine's time zone, and nine hours come off when the text says
        // +09:00. So "2023-11-15T07:13:20+09:00" reads as 1700032400, less 32400, which is
        // 1700000000.
        std::tm t{};
        EXPECT_NE(strptime(text, "%Y-%m-%dT%H:%M:%S", &t), nullptr) << text;
        return static_cast<int64_t>(timegm(&t)) -
               (std::string(text).find("+09:00") != std::string::npos ? 9 * 3600 : 0);
    };
    // The periods are judged at the time the server was given. With no time set this would be 0,
    // and the month checks below would fail for any present-day date.
    const int64_t now = options_.fixedTime.value_or(0);  // the server's clock
    constexpr int64_t kMonth = 31 * 24 * 3600;
    const struct {
        const char* kind;
        int eventId;
        bool open;
    } periods[] = {{"limited", 2, true}, {"guerrilla", 10101, true}, {"weekly", 3, false}};
    for (const auto& period : periods) {
        // Guards against an empty pass: if the schedule lacked the event, the loop would check
        // nothing and the test would still succeed.
        bool found = false;
        for (const auto& schedule : json["event"][period.kind]["schedule"].GetArray()) {
            if (schedule["event_id"].GetInt() != period.eventId) continue;
            found = true;
            const int64_t start = seconds(schedule["quest_start_date"].GetString());
            const int64_t end = seconds(schedule["quest_end_date"].GetString());
            EXPECT_LT(start, end) << period.kind;
            // The end is exclusive: an event whose end equals now is already over. For the
            // announced event the same expression has to be false.
            EXPECT_EQ(start <= now && now < end, period.open) << period.kind;
            // As the start lies before the end, this bound also keeps the start of an announced
            // event less than a month away.
            EXPECT_LT(end - now, kMonth) << period.kind << " ends " << schedule["quest_end_date"].GetString();
            EXPECT_LT(now - start, kMonth) << period.kind << " began " << schedule["quest_start_date"].GetString();
        }
        EXPECT_TRUE(found) << period.kind;
    }
}

TEST_F(SampleServerApi, RefusalsCarryTheErrorCodeTheClientsErrorHandlingReads) {
    StartWithLoggedInClient();
    const std::string api = server_.ApiHost();
    const std::string ca = server_.CaFile();
    // Valid mask data, shared by the cases that are refused for something else. If it were wrong,
    // they would get the mask's own error, 4105, instead of the code they are after.
    const std::string mask = ClientMaskData(PublicKeyIn(options_), "0123456789abcdefghijklmnopqrstuv");
    SampleClient& client = *client_;
    SampleClient stranger(server_, PublicKeyIn(options_));  // signed up, never logged in
    ASSERT_EQ(stranger.Register().Header("X-ERROR-CODE"), "");
    // Sends the headers just as given. SampleClient signs its requests itself, so it could not
    // produce the wrong or missing headers needed here.
    auto signedWith = [&](const std::string& path, const std::string& body, const std::vector<std::string>& headers) {
        return Https(api + path, ca, headers, body);
    };
    const std::string goodId = "0000111122223333444455556666777a";
    // The signed text is the full URL, the request id and the body joined by hyphens, under the
    // session key. This one is right for sample/info with goodId and a=1, so each case that uses
    // it spoils one other part.
    const std::string goodSignature = ClientSignature(client.sessionKey, api + "sample/info-" + goodId + "-a=1");
    struct Case {
        const char* name;
        std::function<HttpAnswer()> send;
        const char* code;
    };
    // The requests are lambdas, so nothing is sent while the table is built; the loop below sends
    // them in this order to one server. Each row breaks a single thing and keeps the rest valid,
    // or the code of an earlier check could hide the one meant.
    const Case cases[] = {
        {"unknown path", [&] { return Https(api + "no/such_api", ca, {}, std::string("a=1")); }, "1001"},
        {"wrong method", [&] { return Https(api + "player_authentication/login", ca, {}, std::nullopt); }, "9005"},
        {"sign-up without a name",
         [&] { return Https(api + "player_authentication/register", ca, {"X-MASK-DATA: " + mask}, "platform=APPLE"); },
         "1002"},
        {"sign-up from another platform",
         [&] {
             return Https(api + "player_authentication/register", ca, {"X-MASK-DATA: " + mask},
                          "platform=OTHER&name=n");
         },
         "4108"},
        {"mask data the key does not open",
         [&] {
             // 128 bytes is one block of a 1024-bit key, so the length is right and the refusal
             // has to come from the contents.
             return Https(api + "player_authentication/register", ca, {"X-MASK-DATA: " + B64(std::string(128, 'x'))},
                          "platform=APPLE&name=n");
         },
         "4105"},
        {"form with a bad escape",
         [&] {
             return Https(api + "player_authentication/register", ca, {"X-MASK-DATA: " + mask},
                          "platform=APPLE&name=%zz");
         },
         "9005"},
        {"unknown world",
         [&] {
             return Https(api + "player_authentication/register", ca, {"X-WORLD: xx", "X-MASK-DATA: " + mask},
                          "platform=APPLE&name=n");
         },
         "1009"},
        {"login with a wrong signature",
         [&] {
             // The counter 2 is the one due after the fixture's single login, and the signed text
             // has the login's form: device id, counter and body. Only the key is wrong, which
             // gives 4101 and not the counter's 4102.
             return Https(api + "player_authentication/login", ca,
                          {"X-DEVICE-ID: " + client.deviceId, "X-AUTH-COUNT: 2",
                           "X-AUTHORIZATION: " + ClientSignature("wrong key", client.deviceId + "-2-dummy=dummy"),
                           "X-MASK-DATA: " + mask, "X-REQUEST-ID: " + goodId},
                          std::string("dummy=dummy"));
         },
         "4101"},
        {"login of an unknown device",
         [&] {
             return Https(api + "player_authentication/login", ca,
                          {"X-DEVICE-ID: 00000000-0000-0000-0000-000000000000", "X-AUTH-COUNT: 1", "X-AUTHORIZATION: x",
                           "X-MASK-DATA: " + mask, "X-REQUEST-ID: " + goodId},
                          std::string("dummy=dummy"));
         },
         "9013"},
        {"signed request with a wrong signature",
         [&] {
             // Here the signature is made for a=2 while a=1 is sent. The next case is the reverse,
             // a good signature for a=1 under a body of a=2; both must fail as a signature, with
             // 4101.
             return signedWith(
                 "sample/info", "a=1",
                 {"X-DEVICE-ID: " + client.deviceId, "X-REQUEST-ID: " + goodId,
                  "X-SIGNATURE: " + ClientSignature(client.sessionKey, api + "sample/info-" + goodId + "-a=2")});
         },
         "4101"},
        {"signed request whose body changed on the way",
         [&] {
             return signedWith(
                 "sample/info", "a=2",
                 {"X-DEVICE-ID: " + client.deviceId, "X-REQUEST-ID: " + goodId, "X-SIGNATURE: " + goodSignature});
         },
         "4101"},
        {"signed request without a request id",
         [&] {
             return signedWith("sample/info", "a=1",
                               {"X-DEVICE-ID: " + client.deviceId, "X-SIGNATURE: " + goodSignature});
         },
         "1002"},
        {"signed request for another master database",
         [&] {
             // The signature is good, so the master hash is all that is left to refuse. Its own
             // code, 4103, tells it apart from a bad signature.
             return signedWith("sample/info", "a=1",
                               {"X-DEVICE-ID: " + client.deviceId, "X-REQUEST-ID: " + goodId,
                                "X-SIGNATURE: " + goodSignature, "X-MASTER-HASH: 0123"});
         },
         "4103"},
        {"signed request before any login", [&] { return stranger.Signed("sample/info", "a=1", goodId); }, "9003"},
        {"sample request with a bad player id",
         [&] { return client.Signed("sample/info?_force_player_id=abc", "", goodId); }, "1002"},
    };
    for (const Case& c : cases) {
        const HttpAnswer answer = c.send();
        // These refusals come with HTTP 200; the failure is in the headers, and the body is still
        // a JSON object with a custom_message. A refusal is not signed either, so a client must
        // read the error code before it looks for a signature.
        EXPECT_EQ(answer.status, 200) << c.name;
        EXPECT_EQ(answer.Header("X-ERROR-CODE"), c.code) << c.name;
        EXPECT_NE(answer.Header("X-ERROR-DICTKEY").find("error_exception_"), std::string::npos) << c.name;
        EXPECT_EQ(answer.Header("X-SIGNATURE"), "") << c.name;
        const rapidjson::Document body = Json(answer.body);
        ASSERT_TRUE(body.IsObject()) << c.name;
        EXPECT_TRUE(body["custom_message"].IsObject()) << c.name;
    }
    // A login with a counter the server does not expect learns the one it does.
    client.authCount = 4;
    const HttpAnswer stale = client.Login();
    EXPECT_EQ(stale.Header("X-ERROR-CODE"), "4102");
    // The server reports the last counter it accepted, 1 from the fixture's login; the refused
    // logins above did not move it. With 1 put back, the client's next login carries 2 and is
    // accepted.
    EXPECT_EQ(stale.Header("X-AUTH-COUNT"), "1");
    client.authCount = 1;
    client.Login();
    EXPECT_EQ(client.lastLoginError, "");
}

TEST_F(SampleServerApi, ResendOfASignedRequestGetsTheFirstAnswerAndAnotherBodyIsRefused) {
    StartWithLoggedInClient();
    const std::string id = "99998888777766665555444433332222";
    // The same request goes out twice under one id. The resend must bring back the stored body and
    // signature, and the last line shows that the id is tied to its body: another form under it
    // gets 1002.
    const HttpAnswer first = client_->Signed("sample/info", "XXX=XXX", id);
    const HttpAnswer resend = client_->Signed("sample/info", "XXX=XXX", id);
    EXPECT_EQ(resend.Header("X-ERROR-CODE"), "");
    EXPECT_EQ(resend.body, first.body);
    EXPECT_EQ(resend.Header("X-SIGNATURE"), first.Header("X-SIGNATURE"));
    EXPECT_EQ(client_->Signed("sample/info", "XXX=other", id).Header("X-ERROR-CODE"), "1002");
}

TEST_F(SampleServerApi, StateSurvivesARestartAndResetStartsOver) {
    StartWithLoggedInClient();
    // The first server is stopped before another one starts on the same options, so two servers do
    // not work on one folder at a time.
    server_.Stop();
    SampleServer second;
    Start(second, options_);
    // The client keeps its keys and counter and is only pointed at the new server, since ports are
    // chosen at each start.
    client_->UseServer(second);
    // The session of the first run still signs, and the next login continues the counter.
    const HttpAnswer sample = client_->Signed("sample/info", "", "12121212121212121212121212121212");
    EXPECT_TRUE(client_->AnswerSignedFor(sample, "12121212121212121212121212121212"));
    const HttpAnswer login = client_->Login();
    EXPECT_EQ(client_->lastLoginError, "");
    EXPECT_EQ(client_->authCount, 2);
    EXPECT_EQ(Json(login.body)["player"]["total_login_count"].GetInt(), 2);
    second.Stop();

    // The folder stays the same and only the reset flag changes. The client still logs in with its
    // old device id, which the emptied state no longer knows, hence 9013.
    options_.reset = true;
    SampleServer third;
    Start(third, options_);
    client_->UseServer(third);
    EXPECT_EQ(client_->Login().Header("X-ERROR-CODE"), "9013");
}

TEST_F(SampleServerApi, AccountKindDecidesWhereANewPlayerStarts) {
    // The seconds left follow from the AP: a new player at 20 lacks 30 points, so 30 * 300 = 9000
    // less the 120 already passed is 8880. A ready one at 30 lacks 20: 6000 less 120 is 5880.
    struct Case {
        MorvaSampleServer::AccountKind kind;
        int userType;
        int tutorialStatus;
        int level, ap, apRestSecond, coin, gold, friendPoint;
    };
    // AP recovers one point every 300 seconds up to 50, the point under way two minutes in.
    for (const Case& c : {Case{MorvaSampleServer::AccountKind::New, 0, 1, 1, 20, 8880, 0, 0, 0},
                          Case{MorvaSampleServer::AccountKind::Ready, 1, 70, 12, 30, 5880, 1500, 200, 320}}) {
        // A folder per account kind: the player is created in a state that holds no account of the
        // other kind.
        TempDir dir;
        SampleServerOptions options = ServerOptionsIn(dir);
        options.accountKind = c.kind;
        SampleServer server;
        Start(server, options);
        SampleClient client(server, PublicKeyIn(options));
        client.Register();
        const rapidjson::Document login = Json(client.Login().body);
        ASSERT_TRUE(login.IsObject());
        EXPECT_EQ(login["player"]["user_type"].GetInt(), c.userType);
        EXPECT_EQ(login["player"]["tutorial_status"].GetInt(), c.tutorialStatus);
        EXPECT_EQ(login["player"]["level"].GetInt(), c.level);
        EXPECT_EQ(login["player"]["ap"].GetInt(), c.ap);
        EXPECT_EQ(login["player"]["ap_rest_second"].GetInt(), c.apRestSecond);
        EXPECT_EQ(login["player"]["coin"].GetInt(), c.coin);
        EXPECT_EQ(login["player"]["gold"].GetInt(), c.gold);
        EXPECT_EQ(login["player"]["friend_point"].GetInt(), c.friendPoint);
        EXPECT_EQ(login["player"]["max_character"].GetInt(), 100);
        EXPECT_EQ(login["player"]["max_team"].GetInt(), 5);
    }
}

TEST_F(SampleServerApi, AnswersRepeatForAStateAndSeedUnderTheTestOnlyFixedKeys) {
    struct Run {
        HttpAnswer registered, login;
        std::string loginBody;  // with the asset host's port (chosen at start) taken out
    };
    // Makes one whole run, sign-up and first login, on a new folder. The folder has to be new each
    // time, because a kept state would give the second run other ids and a higher login count.
    auto run = [&](const std::string& seed) {
        TempDir dir;
        SampleServerOptions options = ServerOptionsIn(dir);
        options.seed = seed;
        options.fixedKeysForTests = true;
        SampleServer server;
        Start(server, options);
        SampleClient client(server, PublicKeyIn(options));
        // The sign-up is done while the result is being built and the login only afterwards; the
        // login needs the device id and key the sign-up returned.
        Run result{client.Register(), {}, {}};
        result.login = client.Login();
        result.loginBody = result.login.body;
        // The asset host carries a port that differs from run to run, so it is replaced before
        // bodies are compared. It ends in a slash, as its replacement does, which leaves
        // "ASSETS/master/master.db".
        const size_t host = result.loginBody.find(server.AssetHost());
        if (host != std::string::npos) result.loginBody.replace(host, server.AssetHost().size(), "ASSETS/");
        return result;
    };
    // Two runs with one seed must agree in ids, keys and the whole login body. The third, with
    // another seed, must differ, or keys that ignored the seed would pass as well.
    const Run a = run("one"), b = run("one"), c = run("two");
    for (const char* header : {"X-USER-ID", "X-DEVICE-ID", "X-AUTHORIZATION-KEY"})
        EXPECT_EQ(a.registered.Header(header), b.registered.Header(header)) << header;
    EXPECT_NE(a.loginBody.find("ASSETS/master/master.db"), std::string::npos);
    EXPECT_EQ(a.loginBody, b.loginBody);
    EXPECT_EQ(a.login.Header("X-SESSION-KEY"), b.login.Header("X-SESSION-KEY"));
    EXPECT_NE(a.registered.Header("X-DEVICE-ID"), c.registered.Header("X-DEVICE-ID"));
    EXPECT_NE(a.login.Header("X-SESSION-KEY"), c.login.Header("X-SESSION-KEY"));
}

TEST_F(SampleServerApi, CurlReachesTheServerOnlyThroughTheCaFileWithItsChecksOn) {
    StartWithLoggedInClient();
    const std::string url = server_.ApiHost() + "master/get_current_master_data";
    const HttpAnswer trusted = Https(url, server_.CaFile(), {}, std::nullopt);
    EXPECT_EQ(trusted.curlCode, 0);
    EXPECT_EQ(trusted.status, 200);
    EXPECT_EQ(Json(trusted.body)["url"].GetString(), server_.AssetHost() + "master/master.db");
    // Without the CA, or under a name the certificate does not carry, the checks refuse the server.
    EXPECT_NE(Https(url, "", {}, std::nullopt).curlCode, 0);
    // Same server, same port and the right CA file; only the host name differs, so what fails is
    // the check of the name against the certificate.
    const std::string byName =
        "https://localhost:" + std::to_string(server_.ApiPort()) + "/master/get_current_master_data";
    EXPECT_NE(Https(byName, server_.CaFile(), {}, std::nullopt).curlCode, 0);
}

TEST_F(SampleServerApi, RequestsTheHttpLayerRefusesStillCarryTheApiError) {
    StartWithLoggedInClient();
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    // The oversized body is really sent, 2 MiB to match its Content-Length, so the server has to
    // get past it before its answer can be read. "HTTP/1.1 40" leaves the last digit open and
    // takes any status from 400 to 409.
    const Case cases[] = {
        // Read past and dropped, never kept.
        {"oversized body",
         "POST /player_authentication/register HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
         "Content-Length: 2097152\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" +
             std::string(2097152, 'a'),
         "HTTP/1.1 413"},
        {"malformed request line", "GARBAGE\r\n\r\n", "HTTP/1.1 400"},
        {"another method",
         "DELETE /player_authentication/login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", "HTTP/1.1 40"},
    };
    for (const Case& c : cases) {
        const std::string response = RawTlsExchange(server_.ApiPort(), server_.CaFile(), c.request);
        // rfind with position 0 looks only at the start of the text, so this is a prefix test: the
        // status line must be the first thing in the answer.
        EXPECT_EQ(response.rfind(c.status, 0), 0u) << c.name << ": " << response.substr(0, 40);
        EXPECT_NE(response.find("X-ERROR-CODE: 9005"), std::string::npos) << c.name;
    }
    // The server goes on answering.
    EXPECT_EQ(Https(server_.ApiHost() + "master/get_current_master_data", server_.CaFile(), {}, std::nullopt).status,
              200);
}

TEST_F(SampleServerApi, TheMasterStateAnswersAsItsFaultModeSays) {
    const std::string file(4096, 'm');
    std::string upper = Md5Hex(file);
    // The same digest in capitals: equal as a number but different as text, which is how the
    // ChangedHash mode announces a changed hash for an unchanged file.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        MorvaSampleServer::MasterFault fault;
        int status;
        const char* errorCode;
        std::string hash;  // the answer's "hash"; empty when the answer has none
    };
    const Case cases[] = {
        {MorvaSampleServer::MasterFault::None, 200, "", Md5Hex(file)},
        {MorvaSampleServer::MasterFault::ChangedHash, 200, "", upper},
        {MorvaSampleServer::MasterFault::ServerError, 500, "", ""},
        {MorvaSampleServer::MasterFault::ErrorCode, 200, "1004", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fault));
        TempDir dir;
        SampleServerOptions options = ServerOptionsIn(dir);
        options.masterFault = c.fault;
        WriteFileText(options.dataDir + "/master/master.db", file);
        SampleServer server;
        Start(server, options);
        const HttpAnswer answer =
            Https(server.ApiHost() + "master/get_current_master_data", server.CaFile(), {}, std::nullopt);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.Header("X-ERROR-CODE"), c.errorCode);
        const rapidjson::Document body = Json(answer.body);
        // The body is tested for being an object before it is searched, since the failing modes
        // need not answer with JSON. No hash then compares as an empty string, as the table has
        // it.
        const bool hasHash = body.IsObject() && body.HasMember("hash");
        EXPECT_EQ(hasHash ? std::string(body["hash"].GetString()) : std::string(), c.hash);
    }
}

TEST_F(SampleServerApi, EachWebViewTokenRequestGetsANewToken) {
    StartWithLoggedInClient();
    std::vector<std::string> tokens;
    // The ids differ in the last digit only. With one id for both, the second request would count
    // as a resend and bring back the first token.
    for (const char* id : {"abab0000abab0000abab0000abab0000", "abab0000abab0000abab0000abab0001"}) {
        const HttpAnswer answer = client_->Signed("player/create_web_view_token", "", id);
        ASSERT_EQ(answer.Header("X-ERROR-CODE"), "");
        EXPECT_TRUE(client_->AnswerSignedFor(answer, id));
        const rapidjson::Document json = Json(answer.body);
        ASSERT_TRUE(json["token"].IsString());
        tokens.push_back(json["token"].GetString());
        EXPECT_EQ(tokens.back().size(), 32u);
    }
    EXPECT_NE(tokens[0], tokens[1]);
    // A player who never logged in gets none.
    SampleClient stranger(server_, PublicKeyIn(options_));
    ASSERT_EQ(stranger.Register().Header("X-ERROR-CODE"), "");
    EXPECT_EQ(
        stranger.Signed("player/create_web_view_token", "", "abab0000abab0000abab0000abab0002").Header("X-ERROR-CODE"),
        "9003");
}

TEST_F(SampleServerApi, TheGamesWebPagesAreSmallPagesUnderTheApiHostInTheDevicesLanguage) {
    options_ = ServerOptionsIn(dir_);
    Start(server_, options_);
    // The web view's language header picks the page's texts, as it picks the API's: English for "en", Japanese
    // otherwise (none sent, or a language the game does not speak).
    struct Case {
        const char* path;
        const char* language;  // nullptr: no header
        const char* heading;
        const char* close;
        const char* shop;
    };
    const Case cases[] = {
        {"news/index", "ja", "お知らせ", "閉じる", "ショップ"},
        {"news/index", "en", "News", "Close", "Shop"},
        {"page/terms", "ja", "利用規約", "閉じる", "ショップ"},
        {"page/terms", "en", "Terms of Use", "Close", "Shop"},
        {"page/league_2_ranking_reward_list", "en", "League Ranking Rewards", "Close", "Shop"},
        {"help/detail_team_battle", nullptr, "ヘルプ", "閉じる", "ショップ"},
        {"medal_shop/index", "fr", "メダル交換所", "閉じる", "ショップ"},
        {"page/unknown_page", "en", "Vantor", "Close", "Shop"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> headers;
        if (c.language) headers.push_back(std::string("X-LANGUAGE: ") + c.language);
        // The last {} is an empty optional, no body at all, so the page is fetched with GET. The
        // ?id=3 is there to show that a query does not keep a page from being found.
        const HttpAnswer page = Https(server_.ApiHost() + c.path + "?id=3", server_.CaFile(), headers, {});
        const std::string what = std::string(c.path) + " in " + (c.language ? c.language : "no language");
        EXPECT_EQ(page.status, 200) << what;
        EXPECT_EQ(page.Header("CONTENT-TYPE"), "text/html; charset=utf-8") << what;
        EXPECT_NE(page.body.find(std::string("<h1>") + c.heading + "</h1>"), std::string::npos) << what;
        // A player reads no developer's path on it.
        EXPECT_EQ(page.body.find(c.path), std::string::npos) << what << ": " << page.body;
        // The two page messages the game acts on, each on a link in the page's language.
        EXPECT_NE(page.body.find(std::string("window.morva.send('command=close');return false;\">") + c.close + "</a>"),
                  std::string::npos)
            << what;
        EXPECT_NE(
            page.body.find(std::string("window.morva.send('scene=Shop&amp;tab=2');return false;\">") + c.shop + "</a>"),
            std::string::npos)
            << what;
    }
    // Anything else is the API's, which knows no such path.
    EXPECT_EQ(Https(server_.ApiHost() + "news/../x", server_.CaFile(), {}, {}).Header("X-ERROR-CODE"), "1001");
    // A folder name without a page after it is no page either: it falls through to the API and
    // gets the unknown path code.
    EXPECT_EQ(Https(server_.ApiHost() + "news", server_.CaFile(), {}, {}).Header("X-ERROR-CODE"), "1001");
}

TEST_F(SampleServerApi, ThePagesTheSampleDataWroteAreServedInTheDevicesLanguageAndNothingElseOfItsFolder) {
    options_ = ServerOptionsIn(dir_);
    const std::string pages = options_.dataDir + "/pages/";
    // A file is named after its path and language, and a numbered page adds its id: news/view with
    // id 1 in Japanese is news/view-1.ja.html. The last two files lie where no request may reach,
    // one beside the page folders and one outside pages.
    WriteFileText(pages + "page/terms.ja.html", "<h1>利用規約</h1><p>第1条</p>");
    WriteFileText(pages + "page/terms.en.html", "<h1>Terms of Use</h1><p>Article 1</p>");
    WriteFileText(pages + "news/index.ja.html", "<h1>お知らせ</h1><p>一覧</p>");
    WriteFileText(pages + "news/view-1.ja.html", "<h1>イベント開催</h1>");
    WriteFileText(pages + "secret.ja.html", "secret");
    WriteFileText(options_.dataDir + "/view-1.ja.html", "outside");
    Start(server_, options_);
    struct Case {
        const char* path;
        const char* language;
        const char* body;  // the file's, or (nullptr) the stand-in page with this heading
        const char* standInHeading;
    };
    const Case cases[] = {
        {"page/terms", "ja", "<h1>利用規約</h1><p>第1条</p>", nullptr},
        {"page/terms", "en", "<h1>Terms of Use</h1><p>Article 1</p>", nullptr},
        {"news/index?id=1", "ja", "<h1>お知らせ</h1><p>一覧</p>", nullptr},
        {"news/view?id=1", "ja", "<h1>イベント開催</h1>", nullptr},
        {"news/view?id=0001", "ja", "<h1>イベント開催</h1>", nullptr},
        {"news/view?id=1", "en", nullptr, "News"},  // no English file
        {"news/view?id=2", "ja", nullptr, "お知らせ"},
        {"news/view", "ja", nullptr, "お知らせ"},
        {"news/view?id=-1", "ja", nullptr, "お知らせ"},
        {"news/view?id=..%2F..%2Fview-1", "ja", nullptr, "お知らせ"},
        {"news/view?id=1%2F..%2F..%2Fsecret", "ja", nullptr, "お知らせ"},
        {"news/view?id=99999999999", "ja", nullptr, "お知らせ"},
        {"page/privacy", "ja", nullptr, "プライバシーポリシー"},
    };
    for (const Case& c : cases) {
        const HttpAnswer page =
            Https(server_.ApiHost() + c.path, server_.CaFile(), {std::string("X-LANGUAGE: ") + c.language}, {});
        const std::string what = std::string(c.path) + " in " + c.language;
        EXPECT_EQ(page.status, 200) << what;
        if (c.body != nullptr)
            EXPECT_EQ(page.body, c.body) << what;
        else
            EXPECT_NE(page.body.find(std::string("<h1>") + c.standInHeading + "</h1>"), std::string::npos)
                << what << ": " << page.body;
    }
}

}  // namespace
