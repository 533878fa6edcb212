/*
 * Runs the platform facade against real folders in a temporary home, with a recording environment
 * in place of the device. The fixture installs that environment and clears the kept values around
 * each test, because the application cache outlives a single test. Tests set answers on the
 * environment, call Platform, and then compare the returned paths, the folders on disk and the
 * calls recorded by TakeCalls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/caching/Caches.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"
#include "testsupport/ManagedText.h"

namespace Pinwale {
namespace {

namespace fs = std::filesystem;

using managedtest::S;
using managedtest::U;

// Collects error-level reports as "caller|message", so a test can check both who logged and what
// was logged.
class ErrorLines : public ILoggerHandler {
    MORVA_CLASS_NAMED("PinwaleTests", ErrorLines, "PlatformErrorLines", System::Object)
  public:
    void HandleLog(LoggerReport* report) override {
        if (report->get_LogLevel() != LogLevel::Error) return;
        // Guards the list in case reports arrive from several threads; the test reads it after
        // removing the handler.
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(U(report->get_CallerName()) + "|" + U(report->get_Message()));
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

MORVA_BIND(ErrorLines) { b.Interface<ILoggerHandler>(); }

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::once_flag once;
        // The class registration belongs to the process, not to a fixture, so it is done before
        // the first test and not repeated.
        std::call_once(once, [] { managed::ClassList<ErrorLines>::Register(managed::GetGameImage()); });
        // The process id keeps parallel test processes apart, and the serial number keeps tests
        // within one process apart.
        home = fs::temp_directory_path() /
               ("platform-home-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(home);
        environment.SetHomeDirectory(home.string());
        ios::SetAppEnvironment(&environment);
        // Without this, a base folder kept earlier would be returned instead of one below the new
        // home.
        IosPlatform::ResetCachedValues();
    }
    void TearDown() override {
        IosPlatform::ResetCachedValues();
        // The environment is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        ios::SetAppEnvironment(nullptr);
        fs::remove_all(home);
    }
    std::string Persistent() const { return home.string() + "/Library/Application Support/files"; }

    static inline int serial = 0;
    fs::path home;
    ios::RecordingAppEnvironment environment;
};

TEST_F(PlatformTest, SuffixesAreTrimmedAndTheirFoldersMade) {
    struct Case {
        const char* suffix;  // null: absent
        const char* expected;
    };
    // The first four suffixes reduce to nothing and give the base folder. "/ sub" keeps its inner
    // space, and "a..b" is an ordinary name because only a whole ".." component is refused.
    const Case cases[] = {
        {nullptr, ""},     {"", ""},           {"/", ""},         {"  \t", ""}, {"/sub/dir/", "/sub/dir"},
        {" sub ", "/sub"}, {"/ sub", "/ sub"}, {"a..b", "/a..b"},
    };
    for (const Case& c : cases) {
        System::String* path = Platform::GetPersistentDirectoryPath(c.suffix ? S(c.suffix) : nullptr);
        EXPECT_EQ(U(path), Persistent() + c.expected) << (c.suffix ? c.suffix : "<null>");
        EXPECT_TRUE(fs::is_directory(U(path))) << U(path);
    }
    EXPECT_EQ(U(Platform::GetCacheDirectoryPath(S("/img/"))), home.string() + "/Library/Caches/files/img");
    EXPECT_TRUE(fs::is_directory(home / "Library/Caches/files/img"));
}

TEST_F(PlatformTest, SuffixesThatClimbOutOfTheFolderAreRefused) {
    // Covers ".." alone, first, in the middle and last. " /.. " is caught only because trimming
    // runs before the check and leaves "..".
    for (const char* suffix : {"..", "../x", "a/../../b", " /.. ", "x/.."}) {
        System::Exception* error = managed::CatchManaged([suffix] { Platform::GetCacheDirectoryPath(S(suffix)); });
        ASSERT_NE(error, nullptr) << suffix;
        EXPECT_TRUE(managed::GetObjectClass(error)->IsSubclassOf(managed::ClassOf<System::ArgumentException>()));
    }
    // These are the places "../x" and "a/../../b" would reach from Library/Caches/files, so their
    // absence shows that the refusal came before any folder was made.
    EXPECT_FALSE(fs::exists(home / "Library/Caches/x"));
    EXPECT_FALSE(fs::exists(home / "Library/Caches/b"));
}

TEST_F(PlatformTest, ThePersistentFolderIsMarkedOncePerRun) {
    const std::string support = home.string() + "/Library/Application Support";
    Platform::GetPersistentDirectoryPath(nullptr);
    // The second call has a different suffix but the same kept base, so the home folder is asked
    // for once and the mark is read and written once.
    Platform::GetPersistentDirectoryPath(S("more"));
    ios::RecordingAppEnvironment::Calls calls = environment.TakeCalls();
    EXPECT_EQ(calls.markReads, std::vector<std::string>{support});
    EXPECT_EQ(calls.markWrites, std::vector<std::string>{support});
    EXPECT_EQ(calls.homeDirectory, 1);
    EXPECT_TRUE(environment.IsMarked(support));

    // A folder already marked is read, not marked again; the cache folder is never marked.
    IosPlatform::ResetCachedValues();
    // The reset forces a new check, while the environment still holds the mark from before.
    // TakeCalls has emptied the record, so the single read counted below is the new one.
    Platform::GetPersistentDirectoryPath(nullptr);
    Platform::GetCacheDirectoryPath(nullptr);
    calls = environment.TakeCalls();
    EXPECT_EQ(calls.markReads.size(), 1u);
    EXPECT_TRUE(calls.markWrites.empty());
}

TEST_F(PlatformTest, AFailedBackupMarkIsLoggedAndTheFolderUsed) {
    auto* handler = managed::New<ErrorLines>();
    Logger::AddHandler(handler);
    // Makes setting the mark fail with this text, which is expected to arrive unchanged as the
    // logged message.
    environment.SetBackupErrorDomain("NSCocoaErrorDomain");
    EXPECT_EQ(U(Platform::GetPersistentDirectoryPath(nullptr)), Persistent());
    Logger::RemoveHandler(handler);
    EXPECT_EQ(handler->lines, std::vector<std::string>{"Pinwale.IosPlatform|NSCocoaErrorDomain"});
    EXPECT_TRUE(fs::is_directory(Persistent()));
}

TEST_F(PlatformTest, FolderFailuresRaiseIOException) {
    // A plain file named "Library" blocks every folder below it. The temporary stream closes at
    // the end of the statement, so the file is in place before the call.
    std::ofstream(home / "Library") << "a file where a folder should be";
    System::Exception* error = managed::CatchManaged([] { Platform::GetCacheDirectoryPath(S("x")); });
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(managed::GetObjectClass(error)->IsSubclassOf(managed::ClassOf<System::IO::IOException>()));
}

TEST_F(PlatformTest, BundleValuesAndBaseFoldersAreAskedOncePerRun) {
    environment.SetBundleInfo("CFBundleVersion", "1.2.3");
    // An empty answer is not treated as final, which lets the later change to the identifier show
    // up without a reset.
    environment.SetBundleInfo("CFBundleIdentifier", "");
    EXPECT_EQ(U(Platform::GetBundleVersion()), "1.2.3");
    EXPECT_EQ(U(Platform::GetBundleVersion()), "1.2.3");
    EXPECT_EQ(U(Platform::GetBundleIdentifier()), "");
    environment.SetBundleInfo("CFBundleIdentifier", "com.example.game");
    EXPECT_EQ(U(Platform::GetBundleIdentifier()), "com.example.game");  // an empty answer is asked again
    Platform::GetBundleIdentifier();
    const std::vector<std::string> asked = environment.TakeCalls().bundleInfoKeys;
    // The version was requested twice but asked once. The identifier was requested three times and
    // asked twice: first for the empty answer, then for the real one, which the third request
    // reuses.
    EXPECT_EQ(asked, (std::vector<std::string>{"CFBundleVersion", "CFBundleIdentifier", "CFBundleIdentifier"}));

    Platform::GetCacheDirectoryPath(nullptr);
    // Lies below the first home, so TearDown removes it as well.
    const fs::path other = home / "elsewhere";
    environment.SetHomeDirectory(other.string());
    // The redirected home has no effect yet, because the base kept by the previous call still
    // answers.
    EXPECT_EQ(U(Platform::GetCacheDirectoryPath(nullptr)), home.string() + "/Library/Caches/files");
    IosPlatform::ResetCachedValues();  // tests redirect the folders this way
    EXPECT_EQ(U(Platform::GetCacheDirectoryPath(nullptr)), other.string() + "/Library/Caches/files");
}

TEST_F(PlatformTest, LocaleTimeZoneAndFreeSpaceAreAskedEveryTime) {
    environment.SetLocaleIdentifier("ja_JP");
    environment.SetTimeZoneName("Asia/Tokyo");
    // 2^30 bytes divided by 1024 is the 1048576 KiB expected below.
    environment.SetFreeBytes(int64_t{1} << 30);
    EXPECT_EQ(U(Platform::GetLocaleIdentifier()), "ja_JP");
    EXPECT_EQ(U(Platform::GetLocaleCountryCode()), "JP");
    EXPECT_EQ(U(Platform::GetLocaleLanguageCode()), "ja");
    EXPECT_EQ(U(Platform::GetDeviceTimeZone()), "Asia/Tokyo");
    EXPECT_EQ(Platform::GetDiskFreeSpace(), 1048576);
    // No reset follows this change, so the new answers show that locale values are not kept. "fr"
    // has no region part, hence the empty country code.
    environment.SetLocaleIdentifier("fr");
    EXPECT_EQ(U(Platform::GetLocaleCountryCode()), "");
    EXPECT_EQ(U(Platform::GetLocaleLanguageCode()), "fr");
    EXPECT_TRUE(Platform::IsIos());
    EXPECT_FALSE(Platform::IsAndroid());
    EXPECT_FALSE(Platform::IsEditor());
}

}  // namespace
}  // namespace Pinwale
