/*
 * Checks the plug-in's C-style entry points from the outside: logging, free space, locale, bundle
 * values and the backup mark. Texts that the plug-in returns pass through Take, which frees them
 * and turns null into a comparable text. The fixture tests run against a recording environment
 * installed for one test at a time, while the QMPCoreSystem tests use the process-wide bundle
 * dictionary and a real folder. State that outlives a test, such as the log writer, the
 * environment and the dictionary, is put back before the test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/ios/QMPCore.h"

namespace {
// Global because the writer is a plain function pointer and has no place to carry captured state.
std::vector<std::string> g_lines;
void Capture(const char* line) { g_lines.emplace_back(line); }

TEST(QMPCoreLog, WritesTheTextLiterallyAndNullAsEmpty) {
    g_lines.clear();
    morva::plugins::SetDeviceLogWriter(&Capture);
    _QMPCore_Log("100% %s %n {0}");
    _QMPCore_Log(nullptr);
    // Unset before the comparison, so that later log calls in the process don't land in g_lines.
    morva::plugins::SetDeviceLogWriter(nullptr);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"100% %s %n {0}", ""}));
}
}  // namespace

#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/ios/AppEnvironment.h"
#include "platform/ios/Application.h"

namespace {
// Takes over a string the plug-in returned.
std::string Take(char* text) {
    // The marker keeps a null answer apart from an empty text, which several tests depend on.
    // Freeing null does nothing, so both cases share one path.
    std::string value = text ? text : "<null>";
    std::free(text);
    return value;
}

class QMPCoreEnvironment : public ::testing::Test {
  protected:
    // The system holds a pointer to a member of the fixture, so TearDown must clear it before the
    // fixture is destroyed.
    void SetUp() override { ios::SetAppEnvironment(&environment); }
    void TearDown() override { ios::SetAppEnvironment(nullptr); }
    ios::RecordingAppEnvironment environment;
};

TEST_F(QMPCoreEnvironment, FreeSpaceIsInKibAndNeverWraps) {
    const struct {
        int64_t bytes;
        int32_t kib;
    } cases[] = {
        {int64_t{1} << 30, 1048576},
        {1023, 0},
        {-1, 0},                        // -1: attributes unreadable
        {int64_t{1} << 45, INT32_MAX},  // 32 TiB
    };
    for (const auto& c : cases) {
        // Bytes are divided by 1024: 2^30 gives 1048576 and 1023 gives 0. 2^45 would give 2^35,
        // which doesn't fit in 32 bits, so the answer stops at INT32_MAX.
        environment.SetFreeBytes(c.bytes);
        EXPECT_EQ(_QMPCore_GetFreeSpace(), c.kib) << c.bytes;
    }
}

TEST_F(QMPCoreEnvironment, LocaleBundleAndBackupAnswers) {
    environment.SetLocaleIdentifier("pt_BR");
    EXPECT_EQ(Take(_QMPCore_GetCurrentLocaleIdentifier()), "pt_BR");
    EXPECT_EQ(Take(_QMPCore_GetCurrentLocaleCountryCode()), "BR");
    EXPECT_EQ(Take(_QMPCore_GetCurrentLocaleLanguageCode()), "pt");
    environment.SetBundleInfo("CFBundleIdentifier", "com.example.app");
    EXPECT_EQ(Take(_QMPCore_GetBundleIdentifier()), "com.example.app");
    EXPECT_EQ(Take(_QMPCore_GetMainBundlePlistInfo(nullptr)), "<null>");  // no such key
    environment.SetHomeDirectory("/home/app");
    EXPECT_EQ(Take(_QMPCore_GetHomeDirectory()), "/home/app");

    // These steps depend on their order: the path starts unmarked, gets marked, then verifies as
    // marked, where "" means success. Once an error domain is set, both calls answer with it, even
    // for a path that is already marked.
    EXPECT_EQ(Take(_QMPCore_VerifyExcludedPathFromBackup("/p")), "NotExcluded");
    EXPECT_EQ(Take(_QMPCore_ExcludePathFromBackup("/p")), "");
    EXPECT_EQ(Take(_QMPCore_VerifyExcludedPathFromBackup("/p")), "");
    environment.SetBackupErrorDomain("NSCocoaErrorDomain");
    EXPECT_EQ(Take(_QMPCore_VerifyExcludedPathFromBackup("/p")), "NSCocoaErrorDomain");
    EXPECT_EQ(Take(_QMPCore_ExcludePathFromBackup("/p")), "NSCocoaErrorDomain");
}

// The facade takes a null answer for a missing value; only texts are answered.
TEST(QMPCoreSystem, BundleInformationAnswersTextsAndNullForAnythingElse) {
    ios::PlistValue info = ios::PlistValue::MakeDictionary();
    info.Set("MorvaTestVersion", ios::PlistValue::String("1.2.3"));
    info.Set("MorvaTestEmpty", ios::PlistValue::String(""));
    info.Set("MorvaTestNumber", ios::PlistValue::Integer(42));
    ios::PlistValue list = ios::PlistValue::MakeArray();
    list.Append(ios::PlistValue::String("a"));
    info.Set("MorvaTestList", list);
    ios::SetMainBundleInfoDictionary(info);
    const struct {
        const char* key;
        const char* answer;
    } cases[] = {
        {"MorvaTestVersion", "1.2.3"}, {"MorvaTestEmpty", ""},         {"MorvaTestNumber", "<null>"},
        {"MorvaTestList", "<null>"},   {"MorvaTestMissing", "<null>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Take(_QMPCore_GetMainBundlePlistInfo(c.key)), c.answer) << c.key;
    ios::ReloadMainBundleInfoDictionary();
}

TEST(QMPCoreSystem, LocaleIdentifiersFromPosixNames) {
    // The encoding after "." and the modifier after "@" are cut off; "C" and an empty name fall
    // back to "en_US".
    EXPECT_EQ(ios::LocaleIdentifierFromPosix("ja_JP.UTF-8"), "ja_JP");
    EXPECT_EQ(ios::LocaleIdentifierFromPosix("de_DE@euro"), "de_DE");
    EXPECT_EQ(ios::LocaleIdentifierFromPosix("C"), "en_US");
    EXPECT_EQ(ios::LocaleIdentifierFromPosix(""), "en_US");
    // Whatever follows the underscore is returned, so a script code comes back just as a country
    // would.
    EXPECT_EQ(ios::CountryCodeOf("zh_Hans"), "Hans");
    EXPECT_EQ(ios::CountryCodeOf("en"), "");
}

// The system's mark is an extended attribute; file systems without them count as marked.
TEST(QMPCoreSystem, TheBackupMarkOfARealFolder) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qmpcore-mark-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = folder.string();
    const std::string before = Take(_QMPCore_VerifyExcludedPathFromBackup(path.c_str()));
    EXPECT_EQ(Take(_QMPCore_ExcludePathFromBackup(path.c_str())), "");
    EXPECT_EQ(Take(_QMPCore_VerifyExcludedPathFromBackup(path.c_str())), "");
    char probe = 0;
    // A result of 1 means that a one-byte attribute was really stored, so the file system supports
    // them and the folder must have started unmarked. Elsewhere the earlier answer isn't checked.
    if (::getxattr(path.c_str(), "user.com.apple.MobileBackup", &probe, 1) == 1) {
        EXPECT_EQ(before, "NotExcluded");
    }
    EXPECT_NE(Take(_QMPCore_VerifyExcludedPathFromBackup((path + "/missing").c_str())), "");
    std::filesystem::remove_all(folder);
}
}  // namespace
