// The master database service's sequences against a loopback game server and asset host: the first start
// downloads, a start with the same hash only decrypts, a changed hash downloads again; failed state
// requests, server error codes, answers that are no object, failed and unannounced downloads (each
// leaving the previous pair); the comparison alone; the sample server's publication and fault modes; and
// the texts and the quit hook once the database is there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "framework/core/platform/Platform.h"
#include "game/api/JsonReader.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterData.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/GameWorld.h"
#include "testsupport/LoopbackHttpServer.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-server/SampleServer.h"

namespace masterservicetest {
namespace {
namespace fs = std::filesystem;
using gametest::S;
using gametest::U;
using SampleData::MasterTable;
using Vantor::Database::MasterData;
using Vantor::Database::MasterSqliteClient;
using Vantor::Database::MasterSqliteService;
using Vantor::Menus::Initialize::InitializeFailureMessage;

// The fixture deploys this same text as "masterDatabaseKey", so whatever Encrypted makes the
// service can decrypt. A test that wants an unreadable file has to encipher it under another key
// itself.
constexpr const char* kKey = "a1b2c3d4e5f60718293a4b5c6d7e8f90";

// Built from the byte range rather than from a C string, so zero bytes inside a database or its
// cipher text stay in and the comparisons with Read cover the whole file.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A master database (plain) whose constant names its version, with a dictionary.
std::vector<uint8_t> PlainDatabase(const std::string& version) {
    // Version() reads this one row back, which lets a test tell which database is in use: the
    // versions are the only difference between two files made here.
    const MasterTable constants{"m_constant",
                                {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}},
                                {{"db.version", version, std::nullopt}}};
    // The order of the columns counts: the row helper below lists its twelve cells by position, so
    // a column added or moved here needs the same change there.
    MasterTable dictionary{"m_dictionary",
                           {{"dictkey", "TEXT"},
                            {"memo_category", "TEXT"},
                            {"content_ja", "TEXT"},
                            {"memo_ja", "TEXT"},
                            {"content_en", "TEXT"},
                            {"memo_en", "TEXT"},
                            {"builtin_tsv", "INTEGER"},
                            {"memo_used_in_place", "TEXT"},
                            {"memo_max_characters_ja", "INTEGER"},
                            {"memo_max_rows_ja", "INTEGER"},
                            {"memo_max_characters_en", "INTEGER"},
                            {"memo_max_rows_en", "INTEGER"}},
                           {}};
    // Cells in column order: key, category "ui", Japanese text, its memo, English text, then seven
    // NULLs. An absent English text becomes a NULL content_en, which is not the same as an empty
    // one.
    auto row = [](const char* key, const char* ja, std::optional<std::string> en) {
        return std::vector<std::optional<std::string>>{key,          "ui",         ja,           std::nullopt,
                                                       en,           std::nullopt, std::nullopt, std::nullopt,
                                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    };
    // Each row serves a check: "greeting" and "Greeting" differ in case only, so a lookup that
    // ignores case would show; "no_english" has a NULL text; "ui_download_failed" and "greeting"
    // also exist in the local texts with other wording, so a message tells which source it came
    // from.
    dictionary.rows = {row("ui_ok", "はい", "OK"), row("greeting", "ようこそ {name}", "Welcome, {name} (master)"),
                       row("Greeting", "大文字", "Upper case"), row("no_english", "日本語だけ", std::nullopt),
                       row("ui_download_failed", "失敗", "The download failed (master).")};
    std::vector<uint8_t> file;
    std::string error;
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function has
    // one to return. The test goes on after a failure, with the error text in the report.
    EXPECT_TRUE(SampleData::BuildMasterDatabase({constants, dictionary}, file, error)) << error;
    return file;
}

std::vector<uint8_t> Encrypted(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(SampleData::EncipherBlocks256(plain, kKey, out));
    return out;
}

// What one run of the sequence reported. "done" is kept apart from "ok" so that a callback that
// never came is not mistaken for a reported failure.
struct Result {
    bool done = false;
    bool ok = false;
    std::string message = "<none>";  // the failure's text; "<none>" for a null message
    std::vector<float> progress;
};

class MasterServiceTest : public gametest::GameWorldTest {
  protected:
    // The order matters: the base fixture first, then the home directory, then the cached paths
    // dropped, and only then the persistent directory asked for. Asked earlier, it could still be
    // the folder of the test before.
    void SetUp() override {
        GameWorldTest::SetUp();
        // A home of the test's own, so the pair never meets another suite's or test's.
        environment_.SetHomeDirectory(Folder());
        // Only the address is handed over, so the environment has to stay alive until TearDown
        // takes it back.
        ios::SetAppEnvironment(&environment_);
        Pinwale::IosPlatform::ResetCachedValues();
        files_ = U(Pinwale::Platform::GetPersistentDirectoryPath(S("")));
        fs::create_directories(files_);
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", server_.Url("/"));
        deployment.SetString("masterDatabaseKey", kKey);
        SetDeployment(deployment);
        // Worded differently from the database's rows: "The download failed." against "The
        // download failed (master).". "local_only" is missing from the database altogether, to
        // show whether the local texts are still consulted once it is there.
        AddTextResources({{"Default/I18n/common",
                           "ui_download_failed\tダウンロード失敗\tThe download failed.\n"
                           "greeting\tようこそ\tWelcome, {name} (local)\n"
                           "local_only\tローカル\tLocal only\n"}});
        // The service, the record cache and the client keep static state, which would carry over
        // from a test run earlier in the same process.
        Reset();
        // The default for every test: version "2", announced with its true hash. Tests that need
        // another answer or file script over it.
        Publish(Encrypted(PlainDatabase("2")));
    }
    // Undoes SetUp in reverse: static state first, then the pointer to environment_, which dies
    // with the fixture, and then the paths derived from it.
    void TearDown() override {
        Reset();
        ios::SetAppEnvironment(nullptr);
        Pinwale::IosPlatform::ResetCachedValues();
        GameWorldTest::TearDown();
    }
    // Plays a new start within one process: tests call it between two runs of Initialize. It
    // clears only what is held in memory; the files and the recorded "MasterHash" stay, as they
    // would across a real restart, and the tests rely on that.
    static void Reset() {
        MasterSqliteService::RefreshHash();
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        MasterSqliteClient::ClearFileExists();
    }

    // What the asset host serves and the game server announces.
    void Publish(const std::vector<uint8_t>& file, std::string announced = "") {
        // Keeps the file itself, not the announcement, so a test can compare the download and its
        // digest with what was really served even when another hash was announced.
        served_ = file;
        // An empty argument stands for the file's true hash, so an empty announcement can't be
        // made through this helper; the test for an answer without keys scripts its own reply.
        if (announced.empty()) announced = SampleData::Md5Hex(file);
        testsupport::LoopbackReply answer;
        answer.contentType = "application/json";
        // The values are pasted in without JSON escaping, so an announced hash must hold no quote
        // or backslash.
        answer.body = R"({"hash":")" + announced + R"(","url":")" + server_.Url("/master/master.db") + R"("})";
        // A script stays in force for repeated requests until the same path is scripted again.
        // Tests use both: two starts on one Publish, and a single path replaced after it.
        server_.Script("/master/get_current_master_data", answer);
        testsupport::LoopbackReply body;
        body.contentType = "application/octet-stream";
        body.body = Text(file);
        server_.Script("/master/master.db", body);
    }
    void PutLocal(const std::vector<uint8_t>& encrypted) {
        // The stream is a temporary, closed at the end of this statement. The file is therefore
        // complete before the hash is refreshed on the next line; with a named stream the tail
        // could still be in its buffer.
        std::ofstream(Path("master.db"), std::ios::binary) << Text(encrypted);
        MasterSqliteService::RefreshHash();
    }
    std::string Path(const char* name) const { return files_ + "/" + name; }
    // A file that can't be opened reads as an empty string, so comparing with a database's bytes
    // also proves that the file exists.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string Version() {
        // Without this a record loaded from the earlier database could answer, and the check would
        // say nothing about the file now in place.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        auto* c = Vantor::Model::Orvels::MConstant::LoadById("db.version");
        return c ? U(c->get_Value()) : "(none)";
    }
    static std::string MasterHashPreference() {
        // The default tells a preference that was never written from one that was emptied: a
        // failed state request must leave "", not "(unset)".
        return U(Vantor::Common::PlayerPrefsManager::GetString(S("MasterHash"), S("(unset)")));
    }

    MasterSqliteService::ResultCallback* Callback(Result* out) {
        return managed::NewDelegate<MasterSqliteService::ResultCallback>(
            [out](bool ok, InitializeFailureMessage* failure) {
                out->done = true;
                out->ok = ok;
                out->message = failure ? U(failure->get_Message()) : "<none>";
            });
    }
    MasterSqliteService::ProgressCallback* Progress(Result* out) {
        // Keeps each value in the order reported, so a test can look at the last one as well as at
        // whether any came.
        return managed::NewDelegate<MasterSqliteService::ProgressCallback>(
            [out](float p) { out->progress.push_back(p); });
    }
    // The requests, the hashing and the files' writing run on other threads at the machine's pace: a count of
    // frames (each a millisecond's pause) gave them some 2.5 s, which a loaded machine overran. The wait is
    // bounded in real time instead, within the 60 s a child run is given.
    Result Initialize() {
        Result out;
        // This only starts the sequence; it moves on with the frames run in the loop below. Both
        // callbacks write into the local "out".
        MasterSqliteService::Initialize(Callback(&out), Progress(&out));
        // The steady clock, because a correction of the system's time during the wait must neither
        // cut it short nor stretch it.
        const auto limit = std::chrono::steady_clock::now() + kSequenceLimit;
        while (!out.done && std::chrono::steady_clock::now() < limit) FrameAfterPause();
        // Reported without ending the test, since the function returns a value. After a timeout
        // "ok" is still false, so a test that expects success fails on that too.
        EXPECT_TRUE(out.done) << "the sequence did not end within " << kSequenceLimit.count() << " s";
        Frames(3);  // nothing further comes
        return out;
    }
    // Half of what a child run is given, so a sequence that hangs in the child ends with the
    // message above instead of with the child's own time limit.
    static constexpr std::chrono::seconds kSequenceLimit{30};
    // Makes the server's answer from JSON text, so CheckUpdate can be tested without a state
    // request.
    MasterData* Answer(const std::string& json) {
        return managed::New<MasterData>(managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str())));
    }

    // One per test, as the fixture is built anew for each, so the request counts start at zero and
    // can be compared with exact numbers.
    testsupport::LoopbackHttpServer server_;
    ios::RecordingAppEnvironment environment_;
    std::string files_;
    std::vector<uint8_t> served_;
};

TEST_F(MasterServiceTest, TheFirstStartDownloadsThenTheNextDecryptsOnlyAndANewDatabaseIsFetched) {
    const Result first = Initialize();
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.message, "<none>");
    EXPECT_EQ(Read(Path("master.db")), Text(served_));
    EXPECT_EQ(Version(), "2");
    // The recorded hash is that of the encrypted file as served, not of the decrypted copy. It is
    // the value the next start's announcement has to equal.
    EXPECT_EQ(MasterHashPreference(), SampleData::Md5Hex(served_));
    EXPECT_EQ(U(MasterSqliteService::GetHash()), SampleData::Md5Hex(served_));
    ASSERT_FALSE(first.progress.empty());
    EXPECT_FLOAT_EQ(first.progress.back(), 1.0f);
    EXPECT_EQ(server_.RequestCount("/master/master.db"), 1u);
    // Taking the lines also removes them from the log, which is why tests that loop over cases can
    // expect exactly one warning per case.
    EXPECT_TRUE(TakeLoggerLines("Warn").empty());

    // The next start: the same hash, no download, "_master.db" written again.
    fs::remove(Path("_master.db"));
    Reset();
    EXPECT_TRUE(Initialize().ok);
    // Still one after two starts: the state was asked for again, but the equal hash kept the file
    // from being fetched.
    EXPECT_EQ(server_.RequestCount("/master/master.db"), 1u);
    EXPECT_EQ(Version(), "2");

    // A regenerated database is fetched on the following start.
    Publish(Encrypted(PlainDatabase("3")));
    Reset();
    EXPECT_TRUE(Initialize().ok);
    EXPECT_EQ(server_.RequestCount("/master/master.db"), 2u);
    EXPECT_EQ(Version(), "3");
    EXPECT_EQ(MasterHashPreference(), SampleData::Md5Hex(served_));
    // One state request per start, three starts, whether or not a download followed.
    EXPECT_EQ(server_.RequestCount("/master/get_current_master_data"), 3u);
}

// All four replies must end the same way: the callback with a failure, one warning, an emptied
// "MasterHash" and no decryption. Only the text after the common prefix differs.
TEST_F(MasterServiceTest, AFailedStateRequestFailsWithItsErrorAndEmptiesTheRecordedHash) {
    struct Case {
        const char* name;
        testsupport::LoopbackReply reply;
        const char* message;  // the failure's text starts with it
    };
    testsupport::LoopbackReply serverError;
    serverError.status = 500;
    testsupport::LoopbackReply coded;
    // A code the central error handling leaves to the caller (the others it takes itself).
    coded.headers = {{"X-ERROR-CODE", "1004"}};
    coded.body = "{}";
    testsupport::LoopbackReply list;
    list.body = "[1,2]";
    testsupport::LoopbackReply text;
    text.body = "maintenance";
    const std::vector<Case> cases = {
        {"a server error", serverError, "get_current_master_data error: "},
        {"an error code", coded, "get_current_master_data error: 1004"},
        {"a list", list, "get_current_master_data error: The answer is not a JSON object"},
        {"no JSON", text, "get_current_master_data error: The answer is not a JSON object"},
    };
    // A usable local file is there on purpose: without it, the missing "_master.db" at the end of
    // each case would prove nothing, as there would be nothing to decrypt.
    PutLocal(Encrypted(PlainDatabase("1")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the case before has just emptied it.
        Vantor::Common::PlayerPrefsManager::SetString(S("MasterHash"), S("before"));
        server_.Script("/master/get_current_master_data", c.reply);
        const Result out = Initialize();
        EXPECT_TRUE(out.done);
        EXPECT_FALSE(out.ok);
        // A search that may match at position 0 only, that is, a test for the prefix. For the
        // server error, what follows the prefix is left open.
        EXPECT_EQ(out.message.rfind(c.message, 0), 0u) << out.message;
        EXPECT_EQ(MasterHashPreference(), "");
        const std::vector<std::string> warnings = TakeLoggerLines("Warn");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Can't get master state.("), std::string::npos) << warnings[0];
        EXPECT_FALSE(fs::exists(Path("_master.db")));
    }
    EXPECT_EQ(server_.RequestCount("/master/master.db"), 0u);
}

// Here the state request succeeds and the download is what fails, so unlike after a failed state
// request the recorded hash has to survive along with both files.
TEST_F(MasterServiceTest, ARefusedDownloadKeepsThePreviousPair) {
    const std::vector<uint8_t> previous = Encrypted(PlainDatabase("1"));
    PutLocal(previous);
    // PutLocal writes the encrypted half only. This makes the decrypted one, so there is a full
    // pair to lose and a database from which the failure's text can come.
    MasterSqliteService::Decrypt(S(kKey));
    const std::string previousPlain = Read(Path("_master.db"));
    struct Case {
        const char* name;
        // A function rather than a finished reply, since each Publish scripts over the last one: a
        // case may only be published when its turn comes.
        std::function<void()> publish;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"missing on the asset host",
         [&] {
             Publish(Encrypted(PlainDatabase("2")));
             // Scripted after Publish, so the announcement stays valid and just the file's address
             // answers 404. The other way round, Publish would replace the 404.
             server_.Script("/master/master.db", testsupport::LoopbackReply{404, {}, "gone"});
         },
         "Can't download master data.("},
        {"another file than announced",
         [&] { Publish(Encrypted(PlainDatabase("2")), SampleData::Md5Hex(Encrypted(PlainDatabase("9")))); },
         "Can't download master data.(the file is not the one the server announced)"},
        {"a cut file",
         [&] {
             std::vector<uint8_t> file = Encrypted(PlainDatabase("2"));
             // Taken before the cut, so the whole file's hash is announced while half of it is
             // served.
             const std::string hash = SampleData::Md5Hex(file);
             file.resize(file.size() / 2);
             Publish(file, hash);
         },
         "Can't download master data.(the file is not the one the server announced)"},
        // Announced as it is, but unusable: taken, it would count as current and never be fetched again.
        {"an announced file of broken blocks",
         [&] {
             std::vector<uint8_t> file = Encrypted(PlainDatabase("2"));
             // Five bytes short, the last block of 32 bytes is left with 27. Publish then takes
             // the hash of this shortened file, so the comparison of hashes passes and only the
             // decryption can refuse it.
             file.resize(file.size() - 5);
             Publish(file);
         },
         "Can't download master data.(the file does not decrypt to a database)"},
        {"an announced file under another key",
         [&] {
             std::vector<uint8_t> file;
             // The other key has the same length as kKey, 32 characters, so it is the wrong key
             // and not a malformed one that is tested. ASSERT is allowed here because the lambda
             // returns nothing, but it leaves the lambda only, not the test.
             ASSERT_TRUE(SampleData::EncipherBlocks256(PlainDatabase("2"), "0123456789abcdef0123456789abcdef", file));
             Publish(file);
         },
         "Can't download master data.(the file does not decrypt to a database)"},
    };
    // Set once for all cases: each has to leave it untouched, so a case that changed it would fail
    // its own check.
    Vantor::Common::PlayerPrefsManager::SetString(S("MasterHash"), S("before"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.publish();
        Reset();
        const Result out = Initialize();
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, "The download failed (master).");  // the texts of the database in place
        EXPECT_EQ(Read(Path("master.db")), Text(previous));
        EXPECT_EQ(Read(Path("_master.db")), previousPlain);
        // The download is written beside "master.db" under this name first; a refused one must not
        // leave it behind.
        EXPECT_FALSE(fs::exists(Path("master.db.part")));
        EXPECT_EQ(MasterHashPreference(), "before");
        EXPECT_EQ(U(MasterSqliteService::GetHash()), SampleData::Md5Hex(previous));
        const std::vector<std::string> warnings = TakeLoggerLines("Warn");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        // A refused download is a warning, never an error line.
        EXPECT_TRUE(TakeLoggerLines("Error").empty());
    }
}

// The two comparisons differ. Whether the local file is current is decided with the case of the
// letters, so an upper-case hash never equals the local one and each start downloads; whether the
// download is the announced file is decided without it, so the file is accepted.
TEST_F(MasterServiceTest, AnUpperCaseAnnouncementIsDownloadedAtEveryStartAndTaken) {
    std::string upper = SampleData::Md5Hex(served_);
    // The cast is needed because toupper is undefined for a negative char. Digits pass through
    // unchanged.
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    Publish(served_, upper);
    EXPECT_TRUE(Initialize().ok);
    Reset();
    EXPECT_TRUE(Initialize().ok);
    EXPECT_EQ(server_.RequestCount("/master/master.db"), 2u);
    EXPECT_EQ(Version(), "2");
}

// CheckUpdate reports success in all three cases; its finding is in the answer's IsUpdate. Equal
// hashes give false and a fresh "_master.db", while "0000" and the empty hash give true and leave
// the decryption to a later download.
TEST_F(MasterServiceTest, TheComparisonAloneDecryptsOnlyForAnEqualHash) {
    const std::vector<uint8_t> local = Encrypted(PlainDatabase("1"));
    PutLocal(local);
    struct Case {
        std::string hash;
        bool update;
        bool decrypted;
    };
    const Case cases[] = {{SampleData::Md5Hex(local), false, true}, {"0000", true, false}, {"", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hash);
        // Removed for each case, so that the file's presence afterwards can only come from this
        // call.
        fs::remove(Path("_master.db"));
        MasterData* answer = Answer(R"({"hash":")" + c.hash + R"("})");
        Result out;
        MasterSqliteService::CheckUpdate(answer, Callback(&out));
        EXPECT_TRUE(FramesUntil([&] { return out.done; }));
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.message, "<none>");
        EXPECT_EQ(answer->get_IsUpdate(), c.update);
        EXPECT_EQ(fs::exists(Path("_master.db")), c.decrypted);
        EXPECT_EQ(Read(Path("master.db")), Text(local));
    }
    EXPECT_EQ(server_.RequestCount("/master/master.db"), 0u);
}

TEST_F(MasterServiceTest, AnAnswerWithoutKeys) {
    testsupport::LoopbackReply empty;
    empty.body = "{}";
    server_.Script("/master/get_current_master_data", empty);
    // No local file: both hashes empty, the decryption of nothing fails on the worker, success all the same.
    const Result none = Initialize();
    // The empty announced hash equals the empty hash of a missing file, so this counts as up to
    // date although no database exists.
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(fs::exists(Path("_master.db")));
    // A local file: its hash differs from the empty one, and the download of no address fails.
    PutLocal(Encrypted(PlainDatabase("1")));
    const Result some = Initialize();
    EXPECT_FALSE(some.ok);
    // The local wording, without "(master)": no decrypted database is in place, so the text can't
    // come from one.
    EXPECT_EQ(some.message, "The download failed.");
    EXPECT_EQ(server_.RequestCount("/master/master.db"), 0u);
}

// The same client sequence against the sample server instead of the scripted replies, so its way
// of publishing the file and its fault modes are held to what the client expects.
TEST_F(MasterServiceTest, TheSampleServerPublishesTheDatabaseAndFailsAsItsModeSays) {
    const std::vector<uint8_t> file = Encrypted(PlainDatabase("7"));
    struct Case {
        MorvaSampleServer::MasterFault fault;
        bool ok;
        const char* message;  // the failure's text starts with it
    };
    const Case cases[] = {
        {MorvaSampleServer::MasterFault::None, true, "<none>"},
        {MorvaSampleServer::MasterFault::ChangedHash, true, "<none>"},
        {MorvaSampleServer::MasterFault::ServerError, false, "get_current_master_data error: "},
        {MorvaSampleServer::MasterFault::ErrorCode, false, "get_current_master_data error: 1004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fault));
        // Data and state are kept apart by the fault's number, so a server never finds what the
        // one before it stored.
        const std::string root = Folder() + "/sample-" + std::to_string(int(c.fault));
        MorvaSampleServer::SampleServerOptions options;
        options.dataDir = root + "/data";
        options.certsDir = Folder() + "/sample-certs";  // made once, shared by the cases
        options.statePath = root + "/state.sqlite";
        options.masterFault = c.fault;
        fs::create_directories(options.dataDir + "/master");
        std::ofstream(options.dataDir + "/master/master.db", std::ios::binary) << Text(file);
        MorvaSampleServer::SampleServer sample;
        std::string error;
        ASSERT_TRUE(sample.Start(options, error)) << error;
        // The client has to accept the certificates this server made for itself; it is set before
        // the first request.
        SetWebRequestCertificateAuthorities(sample.CaFile());
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", sample.ApiHost());
        deployment.SetString("masterDatabaseKey", kKey);
        SetDeployment(deployment);
        // Each case begins without a local pair. A database left by a case that succeeded would
        // make the check of Version() below fail in the faulty ones.
        for (const char* name : {"master.db", "_master.db"}) fs::remove(Path(name));
        // The first start and the next one.
        for (int start = 0; start < 2; ++start) {
            Reset();
            const Result out = Initialize();
            EXPECT_EQ(out.ok, c.ok);
            EXPECT_EQ(out.message.rfind(c.message, 0), 0u) << out.message;
        }
        // In the failing cases no file ever arrived, so there is no record to read.
        EXPECT_EQ(Version(), c.ok ? "7" : "(none)");
        TakeLoggerLines();
    }
}

// A newer database the download spoils (cut short, corrupted, the wrong size, missing, a 5xx, a dropped
// connection) never counts: the start fails with the download's message and the earlier good copy stays in
// use, file and hash; once the fault is spent the next start fetches the new one.
using MasterServerFaultsTest = MasterServiceTest;
TEST_F(MasterServerFaultsTest, ASpoiltDownloadNeverCountsAndTheEarlierGoodCopyStays) {
    const std::vector<uint8_t> good = Encrypted(PlainDatabase("7"));
    const std::vector<uint8_t> newer = Encrypted(PlainDatabase("8"));
    MorvaSampleServer::SampleServerOptions options;
    options.dataDir = Folder() + "/sample-data";
    options.certsDir = Folder() + "/sample-certs";
    options.statePath = Folder() + "/sample-state.sqlite";
    fs::create_directories(options.dataDir + "/master");
    const std::string published = options.dataDir + "/master/master.db";
    MorvaSampleServer::SampleServer sample;
    std::string error;
    ASSERT_TRUE(sample.Start(options, error)) << error;
    SetWebRequestCertificateAuthorities(sample.CaFile());
    ios::DeploymentSettings deployment;
    deployment.SetString("apiHost", sample.ApiHost());
    deployment.SetString("masterDatabaseKey", kKey);
    SetDeployment(deployment);

    // Each entry names the requests it applies to and then the fault; "@once" is added when it is
    // parsed below.
    for (const char* spec : {"asset/master/:cut", "asset/master/:corrupt", "asset/master/:wrong-size",
                             "asset/master/:not-found", "asset/master/:http=503", "asset/master/:drop-before"}) {
        SCOPED_TRACE(spec);
        // The round before ended with version 8 in use. Without this, and version 7 published
        // again, the round would not begin from the good copy.
        for (const char* name : {"master.db", "_master.db"}) fs::remove(Path(name));
        std::ofstream(published, std::ios::binary | std::ios::trunc) << Text(good);
        // Drops the rules of the round before, so the good copy is fetched undisturbed.
        sample.SetFaults({});
        Reset();
        // Fatal, as the checks below mean nothing unless the good copy is in use first.
        ASSERT_TRUE(Initialize().ok);
        ASSERT_EQ(Version(), "7");
        const std::string goodHash = MasterHashPreference();

        // The newer file (a new modification time, so the server's hash follows it).
        std::ofstream(published, std::ios::binary | std::ios::trunc) << Text(newer);
        std::vector<MorvaSampleServer::FaultRule> rules;
        ASSERT_TRUE(MorvaSampleServer::ParseFaultSpec(std::string(spec) + "@once", rules, error)) << error;
        sample.SetFaults(rules);
        Reset();
        // With the fault spent after one request, this failure also shows that a start does not
        // try the download again on its own: a second try would have met no fault and succeeded.
        const Result spoilt = Initialize();
        EXPECT_FALSE(spoilt.ok);
        // Only the beginning is compared, so the text may come from the local or the database's
        // wording.
        EXPECT_EQ(spoilt.message.rfind("The download failed", 0), 0u) << spoilt.message;
        EXPECT_EQ(Read(Path("master.db")), Text(good));
        EXPECT_EQ(MasterHashPreference(), goodHash);
        EXPECT_EQ(Version(), "7");

        // The fault was once: the next start takes the newer file.
        Reset();
        EXPECT_TRUE(Initialize().ok);
        EXPECT_EQ(Version(), "8");
        TakeLoggerLines();
    }
    SetWebRequestCertificateAuthorities("");
    sample.Stop();
}

TEST_F(MasterServiceTest, OnceTheDatabaseIsThereTextsComeFromItAndQuittingDeletesTheDecryptedCopy) {
    using Vantor::I18n;
    // Language 1 gives the English column and 0 the Japanese one; any lookup below without a
    // language of its own uses this setting.
    I18n::set_CurrentLanguage(1);
    auto* values = managed::New<managed::Dictionary<System::String*, System::String*>>();
    values->set_Item(S("name"), S("Rin"));
    // Before the first start the local text answers, with "{name}" filled in from the values. The
    // same call after Initialize gives the master text.
    EXPECT_EQ(U(I18n::GetMessage(S("greeting"), values)), "Welcome, Rin (local)");
    ASSERT_TRUE(Initialize().ok);
    EXPECT_EQ(U(I18n::GetMessage(S("greeting"), values)), "Welcome, Rin (master)");
    EXPECT_EQ(U(I18n::GetMessage(S("local_only"), nullptr)), "");  // no fall-back to the local texts
    using Vantor::Model::Orvels::MDictionary;
    EXPECT_EQ(U(MDictionary::GetTranslatedText(S("Greeting"))), "Upper case");
    // GetTranslatedText returns the stored text as it is, with "{name}" still in it; filling in
    // the values is GetMessage's part.
    EXPECT_EQ(U(MDictionary::GetTranslatedText(S("greeting"), 0)), "ようこそ {name}");
    // Two kinds of nothing are kept apart: a language with no column, an empty key and a null key
    // give an empty string, while a NULL text in an existing row gives null, which U shows as
    // "<null>".
    EXPECT_EQ(U(MDictionary::GetTranslatedText(S("greeting"), 2)), "");
    EXPECT_EQ(U(MDictionary::GetTranslatedText(S("no_english"), 1)), "<null>");
    EXPECT_EQ(U(MDictionary::GetTranslatedText(S(""), 1)), "");
    EXPECT_EQ(U(MDictionary::GetTranslatedText(nullptr, 1)), "");

    auto* cleaner = managed::New<MorvaEngine::GameObject>(S("Cleaner"));
    cleaner->AddComponent<Vantor::Common::RemoveDecryptedSqliteManager>();
    // Sent by name to the component, as the engine would at the end of the game, so the hook runs
    // without the test process quitting.
    cleaner->SendMessage(S("OnApplicationQuit"), nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(fs::exists(Path("_master.db")));
    EXPECT_FALSE(MasterSqliteClient::get_FileExists());
    // Only the readable copy goes. The encrypted file stays, so the next start with an equal hash
    // has just to decrypt it.
    EXPECT_TRUE(fs::exists(Path("master.db")));
}

// The game killed outright (SIGKILL) while a newer database is put in place, then started again against the same
// sample server: killed with the downloaded file written beside "master.db", the earlier copy stays and the next
// start downloads the newer one again; killed with the new "master.db" in place but its decrypted copy still
// beside "_master.db", the next start decrypts it again. Either way the newer database is the one in use and no
// half-written file is left. The game runs in a child process (a disabled case) with the installation's folder.
std::string KillEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one read the same, so the parent can switch the kill point
    // off by setting it to "". The check also keeps a null pointer from reaching std::string.
    return value != nullptr ? value : "";
}

// The game's side of the kill test. Its folder, server and expected version all come from the
// environment, so several child processes in turn act as one installation.
class MasterKillChild : public MasterServiceTest {
  protected:
    void SetUp() override {
        home_ = KillEnv("MORVA_KILL_TEST_HOME");
        if (home_.empty()) GTEST_SKIP() << "run by MasterKillRestartTest";
        // The base fixture sets up a folder and a loopback server of this process's own.
        // Everything below points the game at the parent's instead, so it has to come after this
        // call.
        MasterServiceTest::SetUp();
        environment_.SetHomeDirectory(home_);
        // The path was already worked out for the base fixture's folder. Unless it is dropped
        // here, files_ would name that folder and each child would start as a new installation.
        Pinwale::IosPlatform::ResetCachedValues();
        files_ = U(Pinwale::Platform::GetPersistentDirectoryPath(S("")));
        fs::create_directories(files_);
        // "MasterHash" must outlive the killed process just as the database files do, so the
        // preferences are kept in the installation's folder too.
        ios::SetStandardUserDefaultsPath(home_ + "/UserDefaults.prefs");
        SetWebRequestCertificateAuthorities(KillEnv("MORVA_KILL_TEST_CA"));
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", KillEnv("MORVA_KILL_TEST_API"));
        deployment.SetString("masterDatabaseKey", kKey);
        SetDeployment(deployment);
        Reset();
    }
    std::string home_;
};

// The "DISABLED_" prefix keeps it out of an ordinary run; the parent test starts it by its full
// name.
TEST_F(MasterKillChild, DISABLED_Run) {
    const Result out = Initialize();
    if (!KillEnv("MORVA_KILL_AT").empty()) {
        // With a kill point set, the process should have died inside Initialize. Getting here
        // means it survived, and the checks for a normal start don't apply.
        ADD_FAILURE() << "the kill point " << KillEnv("MORVA_KILL_AT") << " was not reached";
        return;
    }
    EXPECT_TRUE(out.ok) << out.message;
    EXPECT_EQ(Version(), KillEnv("MORVA_KILL_TEST_VERSION"));
    for (const char* name : {"master.db.part", "_master.db.part"}) EXPECT_FALSE(fs::exists(Path(name))) << name;
}

using MasterKillRestartTest = MasterServiceTest;
TEST_F(MasterKillRestartTest, AKillWhileANewerDatabaseIsPutInPlaceLeavesItInUseAtTheNextStart) {
    const std::vector<uint8_t> good = Encrypted(PlainDatabase("7"));
    const std::vector<uint8_t> newer = Encrypted(PlainDatabase("8"));
    // The two moments at which the pair is half replaced: while "master.db" is being put in place,
    // and after that, while "_master.db" is.
    for (const char* killAt : {"file-write:/master.db", "file-write:/_master.db"}) {
        SCOPED_TRACE(killAt);
        // "file-write:/" has 12 characters, so index 12 is the first letter of the file's name:
        // "m" gives the folder "kill-0", "_" gives "kill-1". Each kill point has an installation
        // of its own.
        const std::string root = Folder() + "/kill-" + std::to_string(killAt[12] == '_');
        MorvaSampleServer::SampleServerOptions options;
        options.dataDir = root + "/sample-data";
        options.certsDir = Folder() + "/sample-certs";
        options.statePath = root + "/sample-state.sqlite";
        fs::create_directories(options.dataDir + "/master");
        const std::string published = options.dataDir + "/master/master.db";
        std::ofstream(published, std::ios::binary | std::ios::trunc) << Text(good);
        MorvaSampleServer::SampleServer sample;
        std::string error;
        ASSERT_TRUE(sample.Start(options, error)) << error;
        const std::string home = root + "/home";
        fs::create_directories(home);
        // The entries are changed by position below: index 3 is the version the child must find,
        // index 4 the kill point. Keep the order when adding one.
        gametest::ChildEnvironment environment = {{"MORVA_KILL_TEST_HOME", home},
                                                  {"MORVA_KILL_TEST_API", sample.ApiHost()},
                                                  {"MORVA_KILL_TEST_CA", sample.CaFile()},
                                                  {"MORVA_KILL_TEST_VERSION", "7"},
                                                  {"MORVA_KILL_AT", ""}};
        // The installation holds the earlier database; then the newer one is published and its start is killed.
        const gametest::ChildRun installed = gametest::RunTestInChild("MasterKillChild.DISABLED_Run", environment);
        // Fatal, because without an installed version 7 the killed start would be a first start,
        // with no earlier copy at stake.
        ASSERT_TRUE(installed.Passed()) << gametest::TailOf(installed.output);
        std::ofstream(published, std::ios::binary | std::ios::trunc) << Text(newer);
        environment[4].second = killAt;
        const gametest::ChildRun killed = gametest::RunTestInChild("MasterKillChild.DISABLED_Run", environment);
        // Proves that the kill point was reached: a child that ran to its end or failed in an
        // ordinary way doesn't count.
        ASSERT_TRUE(killed.KilledOutright()) << gametest::TailOf(killed.output);
        environment[3].second = "8";
        environment[4].second = "";
        // The same home as the killed run, with the kill point off. To pass, the child must
        // succeed, read version 8 and find neither ".part" file, whichever of the two steps was
        // cut off.
        const gametest::ChildRun again = gametest::RunTestInChild("MasterKillChild.DISABLED_Run", environment);
        EXPECT_TRUE(again.Passed()) << gametest::TailOf(again.output);
        sample.Stop();
    }
}

}  // namespace
}  // namespace masterservicetest
