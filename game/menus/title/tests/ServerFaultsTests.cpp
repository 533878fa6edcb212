// The client against the sample server in its fault modes: signed in through the title's own account
// steps, then each request meets a spoilt answer. Error codes reach the player as the central handling's
// popups (maintenance with its window and site, the store page, the title), dropped connections as the
// retry popup whose retry succeeds once the fault is spent, spoilt signatures reach the caller, and the
// transport retries no more often than asked. A signed-in exchange leaves no secret in a log or a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "framework/core/lang/Callables.h"
#include "framework/network/HTTPRequest.h"
#include "game/api/BaseApiRequest.h"
#include "game/api/ChatApi.h"
#include "game/api/GachaApi.h"
#include "game/api/JsonReader.h"
#include "game/api/PlayerApis.h"
#include "game/api/PresentBoxApi.h"
#include "game/api/QuestBattleApi.h"
#include "game/api/ShopApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/common/SceneManager.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/menus/title/TitleCommands.h"
#include "game/menus/title/tests/SampleSignIn.h"
#include "game/model/ChatSharedContext.h"
#include "game/model/PlayerModel.h"
#include "game/model/PresentModels.h"
#include "game/model/QuestBattleResponses.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/KeyStore.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/PlayerStore.h"
#include "tools/sample-server/SampleCertificates.h"
#include "tools/sample-server/SampleServer.h"

namespace server_faults_tests {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::BaseApiRequest;
using namespace Vantor::Menus::Title;

// The signed request every case sends: the sample information answers any signed-in player.
constexpr const char* kPath = "sample/info";

const char* const kFaultTexts =
    "error_exception_fault_9003\t認証切れ\tYour session has expired\n"
    "error_exception_fault_9012\t別端末\tSigned in on another device\n"
    "error_exception_fault_9002\t更新が必要\tPlease update the game\n"
    "error_exception_fault_1001\t見つかりません\tNot found\n"
    "error_exception_fault_2301\t失敗\tThat did not work\n";

struct Outcome {
    int successes = 0;
    std::string text;
    std::vector<int> errorCodes;
};

std::vector<MorvaSampleServer::FaultRule> Rules(const std::string& spec) {
    std::vector<MorvaSampleServer::FaultRule> rules;
    std::string error;
    EXPECT_TRUE(MorvaSampleServer::ParseFaultSpec(spec, rules, error)) << spec << ": " << error;
    return rules;
}

bool Contains(const std::string& haystack, const std::string& needle) {
    return !needle.empty() && haystack.find(needle) != std::string::npos;
}

class ServerFaultsTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        Pinwale::Accounts::SessionKey::Delete();
        Pinwale::Accounts::CommonKey::Delete(System::String::Empty(), true);
        Pinwale::Accounts::AuthCount::Delete(true);
        MorvaSampleServer::SampleServerOptions options;
        options.dataDir = Folder() + "/server-data";
        options.certsDir = Folder() + "/server-certs";
        options.statePath = Folder() + "/server-state.sqlite";
        options.accountKind = accountKind_;
        std::filesystem::create_directories(options.dataDir);
        std::string error;
        ASSERT_TRUE(server_.Start(options, error)) << error;
        SetWebRequestCertificateAuthorities(server_.CaFile());
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", server_.ApiHost());
        deployment.SetString("officialSite", "https://official.example/site");
        SetDeployment(deployment);
        AddTextResources({{"Default/I18n/faults", kFaultTexts}});
        Vantor::Common::SceneManager::ResetForTests();
        ios::TakeOpenedURLs();
    }
    void TearDown() override {
        server_.Stop();
        Pinwale::Accounts::CommonKey::Delete(System::String::Empty(), true);
        Pinwale::Accounts::AuthCount::Delete(true);
        Vantor::Common::User::set_Player(nullptr);
        ApiWorldTest::TearDown();
    }

    // Registration and login as the title runs them, with the sample server's own account key.
    void SignIn() {
        const std::string failed =
            titletest::SignInToSampleServer(true, [this](const std::function<bool()>& done) { Pump(done); });
        ASSERT_EQ(failed, "");
        Settle(5);
    }

    // A signed request to the path through the request base; frames until the caller hears back or a popup
    // is up.
    BaseApiRequest* Send(Outcome* out, int retryCount = 0, const char* path = kPath) {
        auto* api = managed::New<BaseApiRequest>();
        api->CreateApiRequest(S(path), managed::NewDelegate<BaseApiRequest::SuccessCallback>([out](System::String* t) {
                                  ++out->successes;
                                  out->text = U(t);
                              }),
                              managed::NewDelegate<BaseApiRequest::ErrorCallback>(
                                  [out](HTTPResponseWrapper* r) { out->errorCodes.push_back(r->get_ErrorCode()); }),
                              true, retryCount, false, false)
            ->Send();
        Pump([&] { return out->successes > 0 || !out->errorCodes.empty() || Popup().shown; });
        Settle(5);
        return api;
    }

    MorvaSampleServer::SampleServer server_;
    MorvaSampleServer::AccountKind accountKind_ = MorvaSampleServer::AccountKind::New;
};

// Each code the sample server answers on purpose, as the central handling shows it: the popup's texts and
// buttons, what its button opens and where it leads; the caller hears nothing of them.
TEST_F(ServerFaultsTest, ErrorCodesShowTheirPopupsWithTheServersTextsAndLeadWhereTheyShould) {
    SignIn();
    const struct {
        const char* spec;
        bool onTitle;
        std::string title, message, left, right, middle;
        bool pressRight;        // else the left or only button
        std::string opened;     // the page it opens, relative to the API host ("" none)
        const char* level;      // the scene it leads to
        bool messageHasWindow;  // the maintenance window's times are in the message
    } cases[] = {
        // Maintenance on the title: the server's text with its window, Close and the site's notice.
        {"sample/info:code=9001@once", true, "", "", "Close", "Notice", "", true, "page/official", "Intro", true},
        // Elsewhere: the localized caption, back to the intro.
        {"sample/info:code=9001@once", false, "", "Under maintenance", "", "", "OK", false, "", "Intro", false},
        // Too old a version: the store page of the platform.
        {"sample/info:code=9002@once", false, "Confirm", "Please update the game", "", "", "OK", false, "page/store",
         "Intro", false},
        // Session expired and signed in elsewhere: back to the title.
        {"sample/info:code=9003@once", false, "", "Your session has expired", "", "", "OK", false, "", "Title", false},
        {"sample/info:code=9012@once", false, "", "Signed in on another device", "", "", "OK", false, "", "Title",
         false},
        {"sample/info:code=1001@once", false, "", "Not found", "", "", "OK", false, "", "Title", false},
        // A plain refusal: its text and Close, no scene move.
        {"sample/info:code=2301@once", false, "Error", "That did not work", "", "", "Close", false, "", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec + std::string(c.onTitle ? " on the title" : ""));
        ClearPopups();
        Vantor::Common::SceneManager::ResetForTests();
        if (c.onTitle)
            Vantor::Common::SceneManager::get_Instance()->ChangeSceneImmediate(Vantor::Common::Scenes::Title, true);
        server_.SetFaults(Rules(c.spec));
        Outcome out;
        Send(&out);
        EXPECT_EQ(out.successes, 0);
        EXPECT_TRUE(out.errorCodes.empty());
        const apitest::PopupView popup = Popup();
        ASSERT_TRUE(popup.shown);
        EXPECT_EQ(popup.title, c.title);
        if (c.messageHasWindow) {
            EXPECT_TRUE(Contains(popup.message, "under maintenance from")) << popup.message;
            EXPECT_TRUE(Contains(popup.message, "(UTC)")) << popup.message;
        } else {
            EXPECT_EQ(popup.message, c.message);
        }
        EXPECT_EQ(popup.left, c.left);
        EXPECT_EQ(popup.right, c.right);
        EXPECT_EQ(popup.middle, c.middle);
        TakeEngineLog();
        if (c.pressRight)
            PressRight();
        else
            PressLeftOrMiddle();
        Settle(90);
        const std::vector<std::string> opened = ios::TakeOpenedURLs();
        if (c.opened.empty())
            EXPECT_TRUE(opened.empty());
        else
            EXPECT_EQ(opened, std::vector<std::string>{server_.ApiHost() + c.opened});
        if (c.level != nullptr) {
            EXPECT_TRUE(LevelRequested(c.level)) << c.level;
        } else {
            EXPECT_FALSE(LevelRequested("Title"));
            EXPECT_FALSE(LevelRequested("Intro"));
        }
        EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{1}) << "one request, no retry of an answered one";
        // The fault was once: the same request now goes through.
        ClearPopups();
        Outcome again;
        Send(&again);
        EXPECT_EQ(again.successes, 1);
        EXPECT_FALSE(Popup().shown);
    }
}

// A connection lost before or after the server handled the request, or a bare 5xx (which names a server error, not
// the signal): the retry popup, and its retry sends the request again, which succeeds once the rule's count is spent.
// Giving up returns to the intro.
TEST_F(ServerFaultsTest, ADroppedConnectionOffersARetryThatSucceedsOnceTheFaultIsSpent) {
    SignIn();
    for (const auto& [spec, message] :
         std::vector<std::pair<const char*, const char*>>{{"sample/info:drop-before@once", "No connection"},
                                                          {"sample/info:drop-after@once", "No connection"},
                                                          {"sample/info:http=503@once", "Server error"}}) {
        SCOPED_TRACE(spec);
        ClearPopups();
        server_.SetFaults(Rules(spec));
        Outcome out;
        Send(&out);
        EXPECT_EQ(out.successes, 0);
        EXPECT_TRUE(out.errorCodes.empty());
        apitest::PopupView popup = Popup();
        ASSERT_TRUE(popup.shown);
        EXPECT_EQ(popup.title, "Error");
        EXPECT_EQ(popup.message, message);
        EXPECT_EQ(popup.left, "Retry");
        EXPECT_EQ(popup.right, "Give up");
        PressLeftOrMiddle();
        Pump([&] { return out.successes > 0 || Popup().shown; });
        Settle(5);
        EXPECT_EQ(out.successes, 1);
        EXPECT_TRUE(out.errorCodes.empty());
        EXPECT_FALSE(Popup().shown);
        EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{2});
    }
    // A request the transport tries three times more on its own (as the start-up's are): a fault for the first
    // four attempts outlasts those quiet retries, and the player's retry after them succeeds.
    ClearPopups();
    server_.SetFaults(Rules("sample/info:drop-before@first=4"));
    Outcome outlasted;
    Send(&outlasted, 3);
    ASSERT_TRUE(Popup().shown);
    EXPECT_EQ(Popup().left, "Retry");
    EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{4});
    PressLeftOrMiddle();
    Pump([&] { return outlasted.successes > 0 || Popup().shown; });
    Settle(5);
    EXPECT_EQ(outlasted.successes, 1);
    EXPECT_FALSE(Popup().shown);
    EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{5});

    // A connection that stays lost: giving up leads to the intro.
    ClearPopups();
    server_.SetFaults(Rules("sample/info:drop-before"));
    Outcome lost;
    Send(&lost);
    ASSERT_TRUE(Popup().shown);
    TakeEngineLog();
    PressRight();
    Settle(90);
    EXPECT_TRUE(LevelRequested("Intro"));
    EXPECT_EQ(lost.successes, 0);
    EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{1});
}

// The transport tries a lost request again as often as the request asks (at most the configured
// maximum) and then shows the popup; a fault spent within those tries is never seen by the player.
TEST_F(ServerFaultsTest, TheTransportRetriesNoMoreThanAskedAndAtMostTheMaximum) {
    SignIn();
    const struct {
        const char* spec;
        int retryCount;
        int64_t requests;  // what reached the server
        bool popup;
    } cases[] = {
        {"sample/info:drop-before", 0, 1, true},
        {"sample/info:drop-before", 2, 3, true},
        {"sample/info:drop-before", 9, 4, true},  // the maximum is three retries
        {"sample/info:drop-before@once", 1, 2, false},
        {"sample/info:http=503@once", 1, 2, false},  // a bare 5xx is tried again like a lost connection
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " retries " + std::to_string(c.retryCount));
        ClearPopups();
        server_.SetFaults(Rules(c.spec));
        Outcome out;
        Send(&out, c.retryCount);
        EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{c.requests});
        EXPECT_EQ(Popup().shown, c.popup);
        if (!c.popup) {
            EXPECT_EQ(out.successes + int(out.errorCodes.size()), 1);
        }
    }
}

// An answer whose signature does not match never counts as a success: the caller hears -1 (no code the
// central handling knows) and no popup is shown. One whose JSON is cut reaches the caller once.
TEST_F(ServerFaultsTest, SpoiltAnswersNeverCountAsSuccessAndReachTheCallerAsMinusOne) {
    SignIn();
    for (const char* spec : {"sample/info:bad-signature", "*:bad-signature@once"}) {
        SCOPED_TRACE(spec);
        ClearPopups();
        server_.SetFaults(Rules(spec));
        Outcome out;
        Send(&out);
        EXPECT_EQ(out.successes, 0);
        EXPECT_EQ(out.errorCodes, std::vector<int>{-1});
        EXPECT_FALSE(Popup().shown);
    }
    // Cut JSON signed as sent passes the signature: the text reaches the caller as it came (what reads it
    // decides), and nothing in the request base falls over on it.
    ClearPopups();
    server_.SetFaults(Rules("sample/info:malformed-json"));
    Outcome cut;
    Send(&cut);
    Settle(10);
    EXPECT_EQ(cut.successes + int(cut.errorCodes.size()), 1);
    EXPECT_FALSE(Popup().shown);

    // A feature that reads the answer: the cut profile answer is an invalid response (0) to its caller, and
    // the shared player stays the one the login gave.
    Vantor::Model::PlayerModel* before = Vantor::Common::User::get_Player();
    ASSERT_NE(before, nullptr);
    const std::string nameBefore = U(before->get_Name());
    server_.SetFaults(Rules("player/update_profile:malformed-json"));
    int successes = 0;
    std::vector<int> codes;
    managed::New<Vantor::Common::Api::PlayerApi>()->UpdateProfileName(
        S("Renamed"),
        managed::NewDelegate<Vantor::Common::Api::TextCallback>([&successes](System::String*) { ++successes; }),
        managed::NewDelegate<BaseApiRequest::ErrorCallback>(
            [&codes](HTTPResponseWrapper* r) { codes.push_back(r->get_ErrorCode()); }));
    Pump([&] { return successes > 0 || !codes.empty(); });
    Settle(10);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(Vantor::Common::User::get_Player(), before);
    EXPECT_EQ(U(Vantor::Common::User::get_Player()->get_Name()), nameBefore);
    EXPECT_FALSE(Popup().shown);
}

// Certificate and host checks stay on: the sample server under an authority the client does not trust, or
// reached by a name its certificate does not carry, is refused with the client's network error (the retry
// popup) and no request reaches it.
TEST_F(ServerFaultsTest, AServerOfAnotherAuthorityOrForAnotherHostIsRefusedWithTheNetworkError) {
    SignIn();
    const std::string port = std::to_string(server_.ApiPort());
    const struct {
        const char* what;
        std::string authority, host;
    } cases[] = {
        {"another authority", Server().AuthorityFile(), server_.ApiHost()},
        {"another host name", server_.CaFile(), "https://localhost:" + port + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPopups();
        SetWebRequestCertificateAuthorities(c.authority);
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", c.host);
        SetDeployment(deployment);
        server_.SetFaults(Rules("*:delay=0"));  // counts what reaches the API
        Outcome out;
        Send(&out, 0, "platform/check_platform_version");
        EXPECT_EQ(out.successes, 0);
        EXPECT_TRUE(out.errorCodes.empty());
        const apitest::PopupView popup = Popup();
        EXPECT_TRUE(popup.shown);
        EXPECT_EQ(popup.message, "No connection");
        EXPECT_EQ(popup.left, "Retry");
        EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{0});
    }
    // The same request with the sample's authority and address goes through: the refusals were the checks.
    ClearPopups();
    SetWebRequestCertificateAuthorities(server_.CaFile());
    ios::DeploymentSettings deployment;
    deployment.SetString("apiHost", server_.ApiHost());
    SetDeployment(deployment);
    Outcome out;
    Send(&out, 0, "platform/check_platform_version");
    EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{1});
    EXPECT_FALSE(Popup().shown && Popup().message == "No connection");
}

// Everything a signed-in exchange logs at the most verbose level, and every file it leaves in the test's
// folders, is free of the account's common key, the session key (in any of the forms they travel in), the web
// view token and the chat passwords; the key store, which must hold the common key, is readable by its owner only.
TEST_F(ServerFaultsTest, NoSecretOfASignedInExchangeReachesALogOrAFileInTheClear) {
    TakeLoggerLines();
    TakeEngineLog();
    SignIn();
    std::string token;
    {
        bool done = false;
        auto* api = managed::New<Vantor::Common::Api::PlayerApi>();
        api->CreateWebViewToken(
            managed::NewDelegate<Vantor::Common::Api::TextCallback>([&token, &done](System::String* text) {
                token = U(managed::New<Vantor::Common::Api::JsonReader>(text)->GetString(S("token"),
                                                                                         System::String::Empty()));
                done = true;
            }),
            managed::NewDelegate<BaseApiRequest::ErrorCallback>([&done](HTTPResponseWrapper*) { done = true; }));
        Pump([&] { return done; });
    }
    // The chat room's login hands over the chat server's and the channel's passwords.
    std::string serverPass, channelPass;
    {
        bool done = false;
        managed::New<Vantor::Common::Api::ChatApi>()->LoginChatRoom(
            managed::NewDelegate<Pinwale::Action<Vantor::Model::LoginChatRoomResponse*>>(
                [&](Vantor::Model::LoginChatRoomResponse* answer) {
                    serverPass = U(answer->get_ServerPass());
                    channelPass = U(answer->get_ChannelPass());
                    done = true;
                }),
            managed::NewDelegate<BaseApiRequest::ErrorCallback>([&done](HTTPResponseWrapper*) { done = true; }), false);
        Pump([&] { return done; });
    }
    for (int i = 0; i < 3; ++i) {
        Outcome out;
        Send(&out);
        EXPECT_EQ(out.successes, 1);
    }
    Settle(10);

    auto bytesOf = [](managed::Array<uint8_t>* array) {
        return array != nullptr ? std::string(reinterpret_cast<const char*>(array->Get()), size_t(array->Length()))
                                : std::string();
    };
    const std::string common = bytesOf(Pinwale::Accounts::CommonKey::Resolve(System::String::Empty())->ToBytes());
    const std::string session = bytesOf(Pinwale::Accounts::SessionKey::Resolve()->ToBytes());
    ASSERT_GE(common.size(), 16u);
    ASSERT_GE(session.size(), 16u);
    struct Secret {
        std::string name, text;
    };
    std::vector<Secret> secrets;
    for (const auto& [name, raw] : {std::pair{"common key", common}, std::pair{"session key", session}}) {
        secrets.push_back({std::string(name) + " (Base64)", MorvaSampleServer::Base64Encode(raw)});
        secrets.push_back({std::string(name) + " (hex)", MorvaSampleServer::HexLower(raw)});
        secrets.push_back({std::string(name) + " (bytes)", raw});
    }
    ASSERT_GE(token.size(), 8u) << token;
    secrets.push_back({"web view token", token});
    ASSERT_GE(serverPass.size(), 6u) << serverPass;
    secrets.push_back({"chat server password", serverPass});
    if (channelPass.size() >= 6) secrets.push_back({"chat channel password", channelPass});
    // The random strings the registration's and the login's masks carried.
    const std::vector<std::string> randoms = server_.RandomStringsSeen();
    ASSERT_EQ(randoms.size(), 2u);
    for (const std::string& random : randoms) {
        ASSERT_GE(random.size(), 8u) << random;
        secrets.push_back({"the login's random string", random});
    }

    std::vector<std::string> lines = TakeLoggerLines();
    for (std::string& line : TakeEngineLog()) lines.push_back(std::move(line));
    EXPECT_FALSE(lines.empty()) << "the exchange logged nothing to scan";
    for (const std::string& line : lines)
        for (const Secret& secret : secrets) EXPECT_FALSE(Contains(line, secret.text)) << secret.name << ": " << line;

    const std::string keyStore = ios::KeyStore::Default().Path();
    std::vector<std::filesystem::path> roots = {Folder(), std::filesystem::path(keyStore).parent_path()};
    size_t scanned = 0;
    bool keyStoreSeen = false;
    for (const auto& root : roots) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const std::string path = it->path().string();
            // The server's own files (its state, keys and certificates) are not the client's.
            if (Contains(path, "/server-")) continue;
            if (path == keyStore) {
                keyStoreSeen = true;
                struct stat info {};
                ASSERT_EQ(::stat(path.c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 0077, 0u) << "the key store is readable by others";
                continue;
            }
            std::ifstream in(path, std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            const std::string text = content.str();
            ++scanned;
            for (const Secret& secret : secrets)
                EXPECT_FALSE(Contains(text, secret.text)) << secret.name << " in " << path;
        }
    }
    EXPECT_TRUE(keyStoreSeen) << keyStore;
    EXPECT_GT(scanned, 0u);
}

// Requests that change what the player holds, against a player past the tutorial: a coin purchase, a ticket draw, a
// present received and a quest's finish. Whatever becomes of their answers (lost after the server handled them and
// resent by the transport with the same request id, lost until the transport gives up and the player retries, or
// never read until the player's retry), the caller hears of the success once and the server's state changed once.
class ServerFaultsReadyTest : public ServerFaultsTest {
  protected:
    ServerFaultsReadyTest() { accountKind_ = MorvaSampleServer::AccountKind::Ready; }

    struct Holdings {
        int gold = 0, coin = 0;
        size_t drawn = 0, presents = 0;
    };
    Holdings Held() {
        Holdings out;
        MorvaSampleServer::PlayerStore store;
        std::string error;
        EXPECT_TRUE(store.Open(Folder() + "/server-state.sqlite", false, error)) << error;
        const int64_t playerId = store.NextUserId() - 1;
        if (const std::optional<MorvaSampleServer::Player> player = store.LoadPlayer(playerId)) {
            out.gold = player->gold;
            out.coin = player->coin;
        }
        out.drawn = store.DrawnCharacters(playerId).size();
        out.presents = store.Presents(playerId, {}).size();
        return out;
    }
    template <class Response>
    Pinwale::Action<Response*>* Heard(Outcome* out) {
        return managed::NewDelegate<Pinwale::Action<Response*>>([out](Response*) { ++out->successes; });
    }
    static BaseApiRequest::ErrorCallback* Refused(Outcome* out) {
        return managed::NewDelegate<BaseApiRequest::ErrorCallback>(
            [out](HTTPResponseWrapper* r) { out->errorCodes.push_back(r->get_ErrorCode()); });
    }
    // Frames until the caller hears back or a popup is up; a retry popup is answered with its retry.
    void Await(Outcome* out, bool expectRetry) {
        Pump([&] { return out->successes > 0 || !out->errorCodes.empty() || Popup().shown; });
        Settle(5);
        EXPECT_EQ(Popup().shown, expectRetry);
        if (!Popup().shown) return;
        EXPECT_EQ(Popup().left, "Retry");
        PressLeftOrMiddle();
        Pump([&] { return out->successes > 0 || !out->errorCodes.empty() || Popup().shown; });
        Settle(5);
    }
    std::vector<int64_t> presentIds_;
    int32_t playLogId_ = 0;
};

TEST_F(ServerFaultsReadyTest, PurchasesDrawsPresentsAndResultsTakeEffectOnceWhateverBecomesOfTheirAnswers) {
    SignIn();
    // The box is filled at its first look; its ids are what the receipts take.
    {
        Outcome listed;
        managed::New<Vantor::Common::Api::PresentBoxApi>()->GetList(
            managed::NewDelegate<Pinwale::Action<Vantor::Model::PresentGetListResponse*>>(
                [this, &listed](Vantor::Model::PresentGetListResponse* response) {
                    ++listed.successes;
                    auto* groups = response->get_PresentDict();
                    for (auto& entry : *groups)
                        for (int32_t i = 0; entry.value != nullptr && i < entry.value->get_Count(); ++i)
                            presentIds_.push_back(entry.value->get_Item(i)->get_Id());
                }),
            Refused(&listed));
        Pump([&] { return listed.successes > 0 || !listed.errorCodes.empty(); });
        ASSERT_EQ(listed.successes, 1);
        ASSERT_GE(presentIds_.size(), 3u);
    }
    struct Operation {
        const char* path;
        std::function<void(Outcome*, int)> send;                           // the nth send of the operation
        std::function<void(const Holdings&, const Holdings&, int)> check;  // before, after, n
    };
    using Vantor::Common::Api::QuestBattleApi;
    const Operation operations[] = {
        // Product 1: 1,000 coins for 10 gold.
        {"shop/purchase",
         [this](Outcome* out, int) {
             managed::New<Vantor::Common::Api::ShopApi>()->ContentPurchase(1, Heard<Vantor::Model::PlayerResponse>(out),
                                                                           Refused(out));
         },
         [](const Holdings& before, const Holdings& after, int) {
             EXPECT_EQ(after.gold, before.gold - 10);
             EXPECT_EQ(after.coin, before.coin + 1000);
         }},
        // Gacha 5: one ticket, one character.
        {"gacha/play",
         [this](Outcome* out, int) {
             managed::New<Vantor::Common::Api::GachaApi>(5)->GachaPlay(Heard<Vantor::Model::GachaPlayResponse>(out),
                                                                       Refused(out));
         },
         [](const Holdings& before, const Holdings& after, int) { EXPECT_EQ(after.drawn, before.drawn + 1); }},
        // One present out of the box.
        {"present/receive_bulk",
         [this](Outcome* out, int n) {
             auto* ids = managed::New<Vantor::Common::Api::PresentBoxApi::IdList>();
             ids->Add(presentIds_.at(size_t(n)));
             managed::New<Vantor::Common::Api::PresentBoxApi>()->Receive(
                 ids, Heard<Vantor::Model::PresentReceiveBulkResponse>(out), Refused(out));
         },
         [](const Holdings& before, const Holdings& after, int) { EXPECT_EQ(after.presents, before.presents - 1); }},
        // Stage 1006 cleared (the ready account's next after quests 1-5): 100 coins, and 1,000 more the first time.
        {"main_quest/finish",
         [this](Outcome* out, int) {
             Vantor::Menus::Quest::QuestRecords::get_Instance()->Reset();  // a battle without a blow
             managed::New<QuestBattleApi>()->GetQuestBattleFinish(
                 Heard<Vantor::Model::QuestBattleFinishResponse>(out), Refused(out), playLogId_, true,
                 managed::New<QuestBattleApi::EnemyList>(), managed::New<QuestBattleApi::BossList>(), 42.0f, S("Main"),
                 false);
         },
         [](const Holdings& before, const Holdings& after, int n) {
             EXPECT_EQ(after.coin, before.coin + (n == 0 ? 1100 : 100));
         }},
    };
    const struct {
        const char* mode;
        bool retry;  // the player's retry is needed
        int64_t reached;
    } modes[] = {
        {"drop-after@once", false, 2},
        {"drop-after@first=4", true, 5},
        {"drop-before@first=4", true, 5},
    };
    for (const Operation& op : operations) {
        for (int n = 0; n < int(std::size(modes)); ++n) {
            SCOPED_TRACE(std::string(op.path) + ":" + modes[n].mode);
            ClearPopups();
            if (std::string(op.path) == "main_quest/finish") {
                server_.SetFaults({});
                // Opened by a plain signed request: the play's answer names drops the suite's master lacks.
                Outcome played;
                auto* api = managed::New<BaseApiRequest>();
                Pinwale::Network::HTTPRequest* play = api->CreateApiRequest(
                    S("main_quest/play"),
                    managed::NewDelegate<BaseApiRequest::SuccessCallback>([&played](System::String* t) {
                        ++played.successes;
                        played.text = U(t);
                    }),
                    Refused(&played), true, 0, false, false);
                for (auto [key, value] :
                     {std::pair{"quest_id", "6"}, std::pair{"team_id", "1"}, std::pair{"level", "0"}})
                    play->AddBody(S(key), S(value));
                play->Send();
                Pump([&] { return played.successes > 0 || !played.errorCodes.empty() || Popup().shown; });
                ASSERT_EQ(played.successes, 1);
                playLogId_ =
                    managed::New<Vantor::Common::Api::JsonReader>(S(played.text.c_str()))->GetInt(S("play_log_id"), 0);
                ASSERT_GT(playLogId_, 0);
                ASSERT_EQ(played.successes, 1);
            }
            const Holdings before = Held();
            server_.SetFaults(Rules(std::string(op.path) + ":" + modes[n].mode));
            Outcome out;
            System::Exception* thrown = managed::CatchManaged([&] { op.send(&out, n); });
            ASSERT_EQ(thrown, nullptr) << U(thrown->get_Message());
            Await(&out, modes[n].retry);
            EXPECT_EQ(out.successes, 1);
            EXPECT_TRUE(out.errorCodes.empty());
            EXPECT_FALSE(Popup().shown);
            EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{modes[n].reached});
            op.check(before, Held(), n);
        }
    }
}

}  // namespace
}  // namespace server_faults_tests
