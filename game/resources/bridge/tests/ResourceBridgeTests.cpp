// The game's resource bridge: activation once, the type folders and language roots, the local path
// filter, the resolvers over master records, and the decryption of bundles and textures on the pool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/Config.h"
#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/ManagedCrypto.h"
#include "platform/managed/crypto/Symmetric.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GameWorld.h"
#include "testsupport/ManagedText.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace bridgetest {
namespace {
using Vantor::Common::ResourceManagerBridge;
using Bridge = ResourceManagerBridge;
using RM = Pellings::ResourceManager;

using managedtest::S;
using managedtest::U;

// Copies the bytes into a managed array, the form in which the bridge takes its input. The copy is
// independent of `data`, and an empty vector gives an array of length 0, not null.
Pellings::ByteArray* ManagedBytes(const std::vector<uint8_t>& data) {
    auto* bytes = Pellings::ByteArray::New(int32_t(data.size()));
    for (size_t i = 0; i < data.size(); ++i) (*bytes)[int32_t(i)] = data[i];
    return bytes;
}

// Rijndael with 256-bit blocks and key, ECB, no padding: the asset build's encipherment.
std::vector<uint8_t> Encipher(std::vector<uint8_t> plain, const std::string& key) {
    // Zero-fills to whole 32-byte blocks, because padding mode None adds nothing itself. 155 bytes
    // become (155 + 31) / 32 * 32 = 160, the enciphered size in the chars.byte row, while 64 bytes
    // stay 64. Deciphering therefore gives the filler back too, and the plain size of the master
    // record has to cut it off.
    plain.resize((plain.size() + 31) / 32 * 32, 0);
    auto cipher = managed::crypto::SymmetricAlgorithm::Create(managed::crypto::CipherAlgorithm::Rijndael);
    EXPECT_TRUE(cipher->SetBlockSize(256));
    EXPECT_TRUE(cipher->SetKey(managed::crypto::AsBytes(key)));
    // ECB chains no blocks, so no initialization vector is set here. Block size, key, mode and
    // padding must all be in place before CreateEncryptor.
    cipher->SetMode(managed::crypto::CipherMode::ECB);
    cipher->SetPadding(managed::crypto::PaddingMode::None);
    auto encryptor = cipher->CreateEncryptor();
    managed::crypto::Bytes out;
    EXPECT_TRUE(encryptor->TransformFinalBlock(managed::crypto::ByteView(plain.data(), plain.size()), out));
    return out;
}

// The values run from 1 to 251 and start again, so index 250 gives 251 and index 251 gives 1. No
// byte is ever zero, which lets a test tell real data from zero filler. The same size gives the
// same bytes each time.
std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(1 + i % 251);
    return bytes;
}

// A picture of one even colour, since only its size is looked at afterwards. A row is width * 4
// bytes with no gap, so 64 x 32 needs 32 rows of 256 bytes.
std::vector<uint8_t> Png(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 200);
    ImageReference picture(width, height, width * 4, kTexFormatRGBA32, rgba.data());
    std::vector<uint8_t> png;
    EXPECT_TRUE(EncodeImageToPNG(picture, png));
    return png;
}

// Steps a routine on the test's own thread until it ends. The yield lets the pool threads get on
// with the decryption while the routine still answers true. There is no time limit, so a routine
// that never ends hangs the test.
void RunToEnd(System::Collections::IEnumerator* routine) {
    while (routine->MoveNext()) std::this_thread::yield();
}

using SampleData::MasterTable;

// The framework's error lines.
class BridgeLogLines : public Pinwale::ILoggerHandler {
    // Collects errors as plain text so that a test can count and compare them. Register must have
    // run for this class before SetUp makes the first instance.
    MORVA_CLASS_NAMED("ResourceBridgeTests", BridgeLogLines, "BridgeLogLines", System::Object)
  public:
    void HandleLog(Pinwale::LoggerReport* report) override {
        if (report->get_LogLevel() != Pinwale::LogLevel::Error) return;
        // A report can come from whichever thread logs, the decryption workers included, so
        // `lines` is only touched under the mutex, here and in TakeLogLines.
        std::lock_guard<std::mutex> lock(mutex);
        // The three parts are joined by bars as level, caller and message. The type folder test
        // matches the beginning of this text, so a change of the layout has to be made there as
        // well.
        lines.push_back("Error|" + report->get_CallerName()->ToUTF8() + "|" + report->get_Message()->ToUTF8());
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};
MORVA_BIND(BridgeLogLines) { b.Interface<Pinwale::ILoggerHandler>(); }
// The handler of the running test: SetUp stores a new one and TearDown clears it. TakeLogLines
// dereferences it without a check, so it belongs between those two.
managed::StaticRoot<BridgeLogLines> s_bridgeLog{managed::StaticImage::Other};

// A home folder of its own per test, its "_master.db" made by the sample's master database writer.
class ResourceBridgeTest : public gametest::GameWorldTest {
  protected:
    // Hands over the collected lines and leaves the list empty in one locked step. Each call thus
    // returns just what was logged since the call before, which the tests use to count the errors
    // of a single step.
    std::vector<std::string> TakeLogLines() {
        std::lock_guard<std::mutex> lock(s_bridgeLog->mutex);
        return std::exchange(s_bridgeLog->lines, {});
    }
    // Needs `files_` to be set and its folder to exist. When the build fails, the ASSERT leaves
    // this function only, before a file is written, and the rest of SetUp still runs.
    void WriteMasterDatabase(const std::vector<MasterTable>& tables) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(SampleData::BuildMasterDatabase(tables, bytes, error)) << error;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the database can be opened by a reader.
        std::ofstream(files_ + "/_master.db", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The order matters: the home folder is made and announced first, then the cached platform
    // paths are dropped, and only then is the persistent path asked for. The database comes last,
    // because it is written into that path.
    void SetUp() override {
        gametest::GameWorldTest::SetUp();
        static std::once_flag once;
        // SetUp runs for every test, but the class is registered once per process.
        std::call_once(once, [] { managed::ClassList<BridgeLogLines>::Register(managed::GetGameImage()); });
        // The process id keeps parallel runs apart and the serial number keeps the tests of one
        // run apart, so no test finds the files of another.
        root_ = (std::filesystem::temp_directory_path() /
                 ("bridge-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_)))
                    .string();
        std::filesystem::create_directories(root_);
        environment_ = std::make_unique<ios::RecordingAppEnvironment>();
        environment_->SetHomeDirectory(root_);
        ios::SetAppEnvironment(environment_.get());
        // Without this the platform could still answer with a path cached under an earlier home
        // folder.
        Pinwale::IosPlatform::ResetCachedValues();
        files_ = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::filesystem::create_directories(files_);
        // These caches outlive a single test. Clearing them makes the records come from the
        // database written below.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        Pinwale::Logger::ResetForTests();
        s_bridgeLog = managed::New<BridgeLogLines>();
        Pinwale::Logger::AddHandler(s_bridgeLog.Get());
        ios::DeploymentSettings settings;
        settings.SetString("assetHost", "https://assets.example/");
        ios::SetMainDeploymentSettings(settings);
        MasterTable bundles = SampleData::AssetBundleTableColumns();
        // Version 3, with sizes that agree with Encipher: 155 plain bytes fill 160 enciphered
        // ones. The resolver tests expect the 3 in the address.
        bundles.rows.push_back({"1", "chars.byte", "3", "", "", "155", "160", "155", "160", "2020-01-01 00:00:00"});
        bundles.rows.push_back({"2", "big.byte", "1", "", "", "1048576", "1048576", "0", "0", "2020-01-01 00:00:00"});
        // A pair that Encipher would not make, 100 plain bytes from 64 enciphered ones. It forces
        // the case in which the result has to be lengthened.
        bundles.rows.push_back({"3", "wide.byte", "1", "", "", "100", "64", "0", "0", "2020-01-01 00:00:00"});
        MasterTable images = SampleData::RawImageTableColumns();
        images.rows.push_back({"1", "", "bg/title.pb", "2", "96", "2020-01-01 00:00:00"});
        // The record caches read their size from the constants.
        MasterTable constants{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
        constants.rows.push_back({"db.common_cache_number", "100", ""});
        WriteMasterDatabase({bundles, images, constants});
    }
    // Takes the global state down before the objects it points to. The hooks go first, then the
    // logger is reset before its handler is let go.
    void TearDown() override {
        Bridge::ResetForTests();
        RM::ResetHooks();
        ios::SetMainDeploymentSettings(ios::DeploymentSettings());
        Pinwale::Logger::ResetForTests();
        s_bridgeLog = nullptr;
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        Pinwale::IosPlatform::ResetCachedValues();
        // The global holds a bare pointer to `environment_`, so it is cleared before the object is
        // destroyed.
        ios::SetAppEnvironment(nullptr);
        environment_.reset();
        std::error_code error;
        // The overload with an error code does not throw when the folder cannot be removed, so the
        // base class teardown below still runs.
        std::filesystem::remove_all(root_, error);
        gametest::GameWorldTest::TearDown();
    }
    std::string root_;
    std::string files_;
    std::unique_ptr<ios::RecordingAppEnvironment> environment_;
    // Static because gtest makes a new fixture object for each test; an ordinary member would
    // start again from 0 and give every test the same folder name.
    static inline int serial_ = 0;
    // Asks the bridge on every call instead of keeping the key, so a changed deployment setting
    // shows at once. The last test depends on this.
    std::string Key() { return U(Bridge::AssetKey()); }
};

// Checks the hooks through the resource manager, as its callers reach them, and not only through
// the bridge's own methods.
TEST_F(ResourceBridgeTest, ActivateInstallsTheHooksOnceWithTheHostOfThatMoment) {
    // Holds only because TearDown resets the bridge, since activation is state of the whole
    // process.
    EXPECT_FALSE(Bridge::get_available());
    Bridge::Activate();
    EXPECT_TRUE(Bridge::get_available());
    EXPECT_EQ(U(RM::get_UrlPrefix()), "https://assets.example/asset_bundle/ios/");
    EXPECT_EQ(U(RM::get_TextureUrlPrefix()), "https://assets.example/raw_image/");
    ASSERT_NE(RM::get_UrlProviderFunc(), nullptr);
    // The address is the prefix, the version from the record, a slash and the name. The prefix
    // read above has no version in it, so the 3 comes from the chars.byte row.
    EXPECT_EQ(U(RM::get_UrlProviderFunc()->Invoke(S("chars.byte"))),
              "https://assets.example/asset_bundle/ios/3/chars.byte");
    EXPECT_EQ(U(RM::get_TextureUrlProviderFunc()->Invoke(S("bg/title.pb"))),
              "https://assets.example/raw_image/2/bg/title.pb");
    EXPECT_EQ(RM::get_VersionProviderFunc()->Invoke(S("chars.byte")), managed::Nullable<int32_t>(3));
    EXPECT_EQ(RM::get_TextureVersionProviderFunc()->Invoke(S("bg/title.pb")), managed::Nullable<int32_t>(2));
    EXPECT_EQ(RM::get_SizeProviderFunc()->Invoke(S("big.byte")), managed::Nullable<int64_t>(1048576));
    // The dot in the name is what the local path filter refuses; the path test below covers the
    // rule.
    EXPECT_FALSE(RM::get_GathererLocalPathConstraintsProviderFunc()->Invoke(S("bg/title.png"), nullptr));
    EXPECT_NE(RM::get_DecryptProviderFunc(), nullptr);
    EXPECT_NE(RM::get_TextureProviderFunc(), nullptr);

    // The host is changed before the second call, so that a repeated installation would show up in
    // the prefix.
    ios::DeploymentSettings moved;
    moved.SetString("assetHost", "https://elsewhere.example/");
    ios::SetMainDeploymentSettings(moved);
    Bridge::Activate();
    EXPECT_EQ(U(RM::get_UrlPrefix()), "https://assets.example/asset_bundle/ios/") << "the second call changes nothing";
    EXPECT_EQ(U(Bridge::ResolveUrl(S("chars.byte"))), "https://elsewhere.example/asset_bundle/ios/3/chars.byte")
        << "the records read the host each time";
}

// A name without a record gives an empty Nullable or a null string. It gives neither 0 nor an
// exception, so callers can tell an unknown size or version from a real one.
TEST_F(ResourceBridgeTest, ResolversAnswerFromTheMasterRecordsOrNothing) {
    EXPECT_EQ(Bridge::ResolveFileSize(S("big.byte")), managed::Nullable<int64_t>(1048576));
    EXPECT_EQ(Bridge::ResolveFileSize(S("nothing")), managed::Nullable<int64_t>());
    EXPECT_EQ(Bridge::ResolveVersion(S("nothing")), managed::Nullable<int32_t>());
    EXPECT_EQ(Bridge::ResolveTextureVersion(S("nothing.pb")), managed::Nullable<int32_t>());
    EXPECT_EQ(Bridge::ResolveUrl(S("nothing")), nullptr);
    EXPECT_EQ(Bridge::ResolveTextureUrl(S("nothing.pb")), nullptr);
}

// Covers the lookups that need no master record. Types and languages without an entry still get a
// usable answer but also log an error, which is why the log is emptied between the steps.
TEST_F(ResourceBridgeTest, TypeFoldersLanguageRootsAndLocalPaths) {
    const struct {
        System::Type* type;
        const char* path;
    } cases[] = {
        {managed::TypeOf<MorvaEngine::GameObject>(), "Prefabs/hero"},
        {managed::TypeOf<MorvaEngine::Texture2D>(), "Textures/hero"},
        {managed::TypeOf<System::String>(), "Texts/hero"},
        {managed::TypeOf<managed::Array<uint8_t>>(), "Bytes/hero"},
        {Bridge::get_AnimationClipType(), "Prefabs/hero"},
        {Bridge::get_RACType(), "Prefabs/hero"},
        {Bridge::get_ShaderType(), "Shaders/hero"},
    };
    // Several types share a folder: game objects, animation clips and the RAC type all lead to
    // "Prefabs/".
    for (const auto& c : cases) EXPECT_EQ(U(Bridge::ResolveAssetPathByType(c.type, S("hero"))), c.path);
    // Shows that no listed type logs an error, and also empties the list, so that the count below
    // belongs to the Mesh lookup alone.
    EXPECT_TRUE(TakeLogLines().empty());
    // A type without a folder keeps the bare name, with no prefix and no slash.
    EXPECT_EQ(U(Bridge::ResolveAssetPathByType(managed::TypeOf<MorvaEngine::Mesh>(), S("hero"))), "hero");
    const std::vector<std::string> lines = TakeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the very start, so this is a prefix test. The type's
    // own text after it is left open.
    EXPECT_EQ(
        lines[0].rfind("Error|Vantor.Common.ResourceManagerBridge|ResourcesTypeDir was not defined. passed type: ", 0),
        0u);

    using Lang = Vantor::I18n::LanguageCode;
    EXPECT_EQ(U(Bridge::ResolveResourcesRoot(Lang::En, false)), "Default/");
    EXPECT_EQ(U(Bridge::ResolveResourcesRoot(Lang::Ja, true)), "Default/");
    // The number 7 is cast in to reach the case of a language without a root, which falls back to
    // the default folder. The one line counted below covers all three calls, so the two before it
    // must stay silent.
    EXPECT_EQ(U(Bridge::ResolveResourcesRoot(static_cast<Lang>(7), true)), "Default/");
    EXPECT_EQ(TakeLogLines().size(), 1u) << "a language without a root is logged";

    for (const char* path : {"Prefabs/hero", "Default/Texts/intro", ""})
        EXPECT_TRUE(Bridge::GathererLocalCanProcessPath(S(path), nullptr)) << path;
    // A dot anywhere refuses the path, not just one in an extension: "a.b/c" fails although its
    // last segment has none.
    for (const char* path : {"bg/title.png", "a.b/c", "."})
        EXPECT_FALSE(Bridge::GathererLocalCanProcessPath(S(path), nullptr)) << path;
}

// Checks both directions in which the deciphered length can differ from the plain size of the
// record, with two decryptions under way together.
TEST_F(ResourceBridgeTest, BundlesAreCutOrZeroExtendedToTheirPlainSize) {
    // chars.byte: 160 enciphered bytes, 155 plain; wide.byte: 64 enciphered, 100 plain.
    const std::vector<uint8_t> chars = Pattern(155);
    const std::vector<uint8_t> wide = Pattern(64);
    std::vector<std::vector<uint8_t>> got(2);
    // The callback copies the bytes out, so the comparison does not depend on how long the managed
    // array lives. `got` is captured by reference and must outlive both routines.
    auto* first = managed::NewDelegate<Pellings::BytesCallback>(
        [&got](Pellings::ByteArray* b) { got[0].assign(b->begin(), b->end()); });
    auto* second = managed::NewDelegate<Pellings::BytesCallback>(
        [&got](Pellings::ByteArray* b) { got[1].assign(b->begin(), b->end()); });
    // Both at once: each finishes on its own and gets its own bytes.
    System::Collections::IEnumerator* a = Bridge::Decrypt(ManagedBytes(Encipher(chars, Key())), S("chars.byte"), first);
    System::Collections::IEnumerator* b = Bridge::Decrypt(ManagedBytes(Encipher(wide, Key())), S("wide.byte"), second);
    bool aRunning = true, bRunning = true;
    // Takes turns between the routines, so neither has to wait for the other to end. The flags
    // keep a finished routine from being stepped again.
    while (aRunning || bRunning) {
        if (aRunning) aRunning = a->MoveNext();
        if (bRunning) bRunning = b->MoveNext();
    }
    // The 160 deciphered bytes are 155 of the pattern and 5 of filler; equality shows that the
    // filler was cut.
    EXPECT_EQ(got[0], chars);
    std::vector<uint8_t> extended = wide;
    // 64 deciphered bytes against a plain size of 100 leave 36 bytes, which must be zero.
    extended.resize(100, 0);
    EXPECT_EQ(got[1], extended);
}

// Goes through three failures: input that cannot be deciphered, a plain size out of range, and a
// bundle without a record.
TEST_F(ResourceBridgeTest, FailedBundleDecryptionReportsAndGivesAnEmptyArray) {
    // The process is filled by hand and the worker called directly, so everything happens on this
    // thread and the result can be read as soon as the call returns.
    auto* process = managed::New<Bridge::BundleDecryptingProcess>();
    // 33 bytes are one block and one byte over. With no padding, input that is not whole 32-byte
    // blocks cannot be deciphered.
    process->Encrypted = ManagedBytes(Pattern(33));
    process->BundleData = Vantor::Model::Orvels::MAssetBundle::LoadByName(S("chars.byte"));
    process->Key = Bridge::AssetKey();
    Bridge::DecryptWorker(process);
    EXPECT_TRUE(process->get_Finished());
    // A failed bundle gives an array of length 0, not null, so its length can be read without a
    // check.
    EXPECT_EQ(process->Decrypted->Length(), 0);
    const std::string report = U(process->Error);
    // The comparison stops before the hash, whose value is not fixed here. The spelling inside the
    // literal is part of the expected text and has to match the report letter for letter.
    EXPECT_EQ(report.rfind("##################### DECRYPTION ERROR!!! #####################\nAsset bundle: chars.byte\n"
                           "Encrypted data size: 33\nDecyrpted data hash: ",
                           0),
              0u)
        << report;
    EXPECT_NE(report.find("\nLoaded master encrypted size: 160\nStack trace: "), std::string::npos) << report;
    EXPECT_EQ(report.find(Key()), std::string::npos) << "never the key";

    // A plain size from the master data that no bundle can have is refused before it sizes anything.
    for (int32_t size : {-1, Bridge::kMaxPlainBundleBytes + 1}) {
        // The input itself is one whole block and deciphers, so only the size can be the cause of
        // the exception. The two sizes lie just outside the range on either side.
        System::Exception* raised = managed::CatchManaged(
            [&] { Bridge::DecipherBundle(ManagedBytes(Encipher(Pattern(32), Key())), Bridge::AssetKey(), size); });
        // If nothing was raised, the cast yields null and this check fails too, so the exception's
        // presence and its type are tested together.
        EXPECT_NE(dynamic_cast<System::Security::Cryptography::CryptographicException*>(raised), nullptr) << size;
    }

    // Without a master record: the report, and an empty array once.
    int calls = 0;
    // Starts at -1 so that a callback that never came cannot pass for an empty array.
    int32_t length = -1;
    RunToEnd(Bridge::Decrypt(ManagedBytes(Encipher(Pattern(32), Key())), S("unknown.byte"),
                             managed::NewDelegate<Pellings::BytesCallback>([&](Pellings::ByteArray* bytes) {
                                 ++calls;
                                 length = bytes->Length();
                             })));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(length, 0);
}

// One good and one bad image go through the whole routine, then the bad one goes through the
// worker alone to see its report.
TEST_F(ResourceBridgeTest, TexturesTakeTheImageOrStayAOneByOnePlaceholder) {
    // A cached image that does not decipher leaves the cache index, so it is fetched again.
    Bridge::Activate();
    Pellings::FileSystem* files = Pellings::ResourceManagerImpl::get_Instance()->Filesystem;
    // Puts the image into the cache index first; otherwise its absence after the failure would
    // prove nothing.
    files->AddEntry(S("bg/bad.pb"), 1);
    std::vector<MorvaEngine::Texture2D*> got;
    auto* callback =
        managed::NewDelegate<Pellings::TextureCallback>([&got](MorvaEngine::Texture2D* t) { got.push_back(t); });
    // Each routine is finished before the next begins, so got[0] is the good image and got[1] the
    // bad one.
    RunToEnd(Bridge::CreateTextureAsync(ManagedBytes(Encipher(Png(64, 32), Key())), S("bg/title.pb"), callback));
    RunToEnd(Bridge::CreateTextureAsync(ManagedBytes(Pattern(33)), S("bg/bad.pb"), callback));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(files->Contains(S("bg/bad.pb")));
    EXPECT_EQ(got[0]->get_width(), 64);
    EXPECT_EQ(got[0]->get_height(), 32);
    // The callback comes after a failure as well, with a texture of 1 x 1 instead of null.
    EXPECT_EQ(got[1]->get_width(), 1);
    EXPECT_EQ(got[1]->get_height(), 1);

    auto* process = managed::New<Bridge::TextureDecryptingProcess>();
    process->ImageName = S("bg/bad.pb");
    process->Encrypted = ManagedBytes(Pattern(33));
    process->Key = Bridge::AssetKey();
    Bridge::TextureDecryptWorker(process);
    // Differs from a bundle: a failed texture process leaves null here, where a failed bundle
    // leaves an empty array.
    EXPECT_EQ(process->Decrypted, nullptr);
    EXPECT_EQ(U(process->Error)
                  .rfind("##################### DECRYPTION ERROR!!! #####################\nRaw image: bg/bad.pb\n"
                         "Encrypted data size: 33\n",
                         0),
              0u);
}

// A finished process may stay named by an idle pool thread's stack for many screens: whether it deciphered or failed,
// it holds no enciphered bytes any more.
TEST_F(ResourceBridgeTest, FinishedDecryptingProcessesLetGoOfTheirInput) {
    // Runs both workers on good and on bad input, because the input has to be released on the
    // failing path as well.
    for (bool good : {true, false}) {
        auto* bundle = managed::New<Bridge::BundleDecryptingProcess>();
        bundle->Encrypted = ManagedBytes(good ? Encipher(Pattern(155), Key()) : Pattern(33));
        bundle->BundleData = Vantor::Model::Orvels::MAssetBundle::LoadByName(S("chars.byte"));
        bundle->Key = Bridge::AssetKey();
        Bridge::DecryptWorker(bundle);
        EXPECT_TRUE(bundle->get_Finished()) << good;
        EXPECT_EQ(bundle->Encrypted, nullptr) << good;
        // The 155 bytes went in as 160 and are cut by the chars.byte record, which is why that
        // name is loaded above.
        EXPECT_EQ(bundle->Decrypted->Length(), good ? 155 : 0);

        auto* texture = managed::New<Bridge::TextureDecryptingProcess>();
        texture->ImageName = S("bg/title.pb");
        texture->Encrypted = ManagedBytes(good ? Encipher(Png(4, 4), Key()) : Pattern(33));
        texture->Key = Bridge::AssetKey();
        Bridge::TextureDecryptWorker(texture);
        EXPECT_TRUE(texture->get_Finished()) << good;
        EXPECT_EQ(texture->Encrypted, nullptr) << good;
        // Only null or not null is compared, as null marks failure for a texture.
        EXPECT_EQ(texture->Decrypted != nullptr, good);
    }
}

TEST_F(ResourceBridgeTest, TheAssetKeyIsADeploymentSettingWithTheBuildsDefault) {
    // SetUp sets the asset host and no key, so this is the built-in value. Both keys in this test
    // are 32 characters long, the 256 bits that Encipher sets.
    EXPECT_EQ(Key(), "#~k71-59-qzv06217wbtyurna:.pe8f]");
    ios::DeploymentSettings settings;
    settings.SetString("assetBundleKey", "0123456789abcdef0123456789abcdef");
    ios::SetMainDeploymentSettings(settings);
    EXPECT_EQ(Key(), "0123456789abcdef0123456789abcdef");
}

}  // namespace
}  // namespace bridgetest
