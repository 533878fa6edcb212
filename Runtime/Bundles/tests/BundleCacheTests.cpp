/*
 * Runs the bundle cache against real folders on disk, from folder naming and "__info" files to
 * expiry, eviction, downloads and loading. The fixture gives each test its own cache root and a
 * clock that stands still, so ages can be exact to the second. Setting up the registry starts a
 * scan, and tests wait for it before they look at its records. Downloads pass through a web stream
 * and end up under "Shared", with "Temp" holding them meanwhile. Where a folder must look busy,
 * the test holds a file lock on it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>

#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Bundles/Crc32.h"
#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Bundles/tests/BundleTestSupport.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"

using namespace bundletest;

namespace {

int64_t gFixedNow = 0;
int64_t FixedClock() { return gFixedNow; }

// Grows with each captured message, so a test clears it before it starts capturing.
std::string gConsole;
int CaptureConsole(int, const char* format, va_list args) {
    // vsnprintf cuts a message at 2047 characters plus the terminator, so a longer one is captured
    // only in part.
    char line[2048];
    vsnprintf(line, sizeof(line), format, args);
    gConsole += line;
    return 1;
}

// An empty file gives an empty vector without a read.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes(GetFileLength(path));
    if (!bytes.empty()) ReadFromFile(path, bytes.data(), bytes.size());
    return bytes;
}

class BundleCache : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Root = MakeTempFolder("cache");
        ASSERT_FALSE(m_Root.empty());
        // The path and the clock must be in place before Setup, because the scan it starts works
        // on that folder and judges ages by that clock.
        SetUserCachesPath(m_Root);
        gFixedNow = 1700000000;
        SetBundleCacheClock(&FixedClock);
        GetBundleCacheRegistry().Setup();
        GetBundleCacheRegistry().GetFolder()->WaitForScan();
    }
    void TearDown() override {
        SetConsoleFilterCallback(nullptr);
        // Wait first: the scan must be over before the clock is taken away and the folder deleted
        // under it.
        GetBundleCacheRegistry().GetFolder()->WaitForScan();
        SetBundleCacheClock(nullptr);
        DeleteFileOrDirectory(m_Root);
    }
    std::string Shared(const std::string& name) { return GetBundleCacheRoot() + "/Shared/" + name; }
    void MakeBundleFolder(const std::string& name, const std::vector<std::string>& files, int64_t time,
                          bool withInfo = true) {
        ASSERT_TRUE(CreateDirectoryRecursive(Shared(name)));
        // Each file holds the same ten bytes, which the CRC test below relies on for its expected
        // value.
        for (const std::string& file : files) WriteBytesToFile("0123456789", 10, Shared(name) + "/" + file);
        if (withInfo) {
            ASSERT_GT(WriteBundleInfo(Shared(name), files, time), 0u);
        }
    }
    // Downloads a stream through a cached web stream.
    std::string Download(const std::string& url, int version, const std::vector<uint8_t>& bytes, size_t deliver,
                         bool finish) {
        WebStream* stream = new WebStream(url.c_str(), version, 0);
        // This reference keeps the stream alive through the checks below; the Release at the end
        // gives it back.
        stream->Retain();
        // Pieces of 7000 bytes ignore file boundaries. With 16000 to deliver they are 7000, 7000
        // and 2000, and only the last can carry the finish flag, as 14000 + 7000 reaches 16000.
        // With nothing to deliver the loop never runs and no finish is sent.
        for (size_t at = 0; at < deliver; at += 7000)
            stream->FeedData(bytes.data() + at, std::min<size_t>(7000, deliver - at), finish && at + 7000 >= deliver);
        // Stays empty when finish is false, so an empty result means success only for a finished
        // download.
        std::string error;
        if (finish) {
            stream->WaitForCompletion();
            error = stream->HasFailed() ? stream->GetError() : "";
            // A stream that has a cache key must be writing to disk storage; one without a key is
            // not checked.
            EXPECT_TRUE(stream->GetCacheKey().empty() || IsDiskCacheStorage(stream->GetDecoder()->GetStorageKind()));
        }
        // For an unfinished download, letting go here is what makes it an interrupted one.
        stream->Release();
        return error;
    }

    std::string m_Root;
};

TEST(BundleCacheNaming, FolderNames) {
    // The published SHA-1 result for "abc" pins the hash itself; the lines below only compare
    // against Sha1Hex.
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", Sha1Hex("abc", 3));
    // Version 0 adds nothing to the hashed file name, while other versions add "@" and the number,
    // which is why the length grows from 12 to 14.
    EXPECT_EQ(Sha1Hex("hero.morva3d", 12), MakeBundleCacheFolderName("http://a.example/x/hero.morva3d", 0));
    EXPECT_EQ(Sha1Hex("hero.morva3d@7", 14), MakeBundleCacheFolderName("http://a.example/x/hero.morva3d", 7));
    EXPECT_EQ(MakeBundleCacheFolderName("https://cdn.other/y/z/hero.morva3d?sig=abc&t=1", 3),
              MakeBundleCacheFolderName("http://a.example/x/hero.morva3d", 3))
        << "host, folders and query do not count";
    EXPECT_NE(MakeBundleCacheFolderName("http://a/hero.morva3d", 1),
              MakeBundleCacheFolderName("http://a/hero.morva3d", 2));
    // Without a slash the whole string counts as the file name.
    EXPECT_EQ(Sha1Hex("plain", 5), MakeBundleCacheFolderName("plain", 0));
    EXPECT_EQ("http://a/b/c.morva3d", StripUrlQuery("http://a/b/c.morva3d?token=SECRET"));
}

TEST_F(BundleCache, InfoFilesReadBack) {
    MakeBundleFolder("one", {"CAB-a", "CAB-b"}, 1234);
    int64_t time = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadBundleInfo(Shared("one"), &time, &names));
    EXPECT_EQ(1234, time);
    EXPECT_EQ((std::vector<std::string>{"CAB-a", "CAB-b"}), names);

    // The texts have a negative first line, a second number, a count, and then that many names.
    // The first case announces 3 names but lists 2, so it must fail.
    struct Case {
        const char* what;
        const char* text;
        // When false, a null list is passed to the reader, and the text need not contain the names
        // its count announces.
        bool withNames;
        bool expected;
    };
    const Case cases[] = {
        {"more names listed than lines", "-1\n5\n3\nCAB-a\nCAB-b\n", true, false},
        {"positive first line", "1\n5\n1\nCAB-a\n", true, false},
        {"no count line", "-1\n5\n", false, false},
        {"count only, no names wanted", "-1\n5\n2\n", false, true},
        {"empty lines do not count", "-1\n\n5\n\n1\nCAB-a\n", true, true},
        {"name that leaves the folder", "-1\n5\n1\n../../escape\n", true, false},
        {"reserved name", "-1\n5\n1\n__lock\n", true, false},
        {"huge count", "-1\n5\n99999999999\nCAB-a\n", true, false},
    };
    CreateDirectoryRecursive(Shared("case"));
    for (const Case& c : cases) {
        WriteBytesToFile(c.text, strlen(c.text), Shared("case/__info"));
        std::vector<std::string> read;
        EXPECT_EQ(c.expected, ReadBundleInfo(Shared("case"), nullptr, c.withNames ? &read : nullptr)) << c.what;
    }
}

// A folder used exactly 150 days ago survives the start-up scan; one second older is deleted;
// a folder without "__info" is kept with time 0 and is the first to be evicted.
TEST_F(BundleCache, ExpiryAtTheDayBoundaryAndEviction) {
    const int64_t period = BundleCacheFolder::kExpirationPeriod;
    // Taking 150 days as 12960000 seconds, the limit falls at 1687040000. This folder sits exactly
    // on it and stays; the next, at 1687039999, is one second too old.
    MakeBundleFolder("edge", {"CAB-e"}, gFixedNow - period);
    MakeBundleFolder("expired", {"CAB-x"}, gFixedNow - period - 1);
    MakeBundleFolder("recent", {"CAB-r"}, gFixedNow - 10);
    MakeBundleFolder("noinfo", {"CAB-n"}, 0, false);
    // The fixture's scan ran before these folders existed, so a second Setup is needed to have
    // them judged and recorded.
    GetBundleCacheRegistry().Setup();
    BundleCacheFolder* folder = GetBundleCacheRegistry().GetFolder();
    folder->WaitForScan();
    EXPECT_TRUE(DirectoryExists(Shared("edge")));
    EXPECT_FALSE(DirectoryExists(Shared("expired")));
    const std::vector<CachedBundleRecord> records = folder->GetRecords();
    // Records run from oldest to newest: "noinfo" with time 0, then "edge", then "recent".
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(Shared("noinfo"), records[0].folderPath);
    EXPECT_EQ(0, records[0].lastUsed);
    EXPECT_EQ(Shared("recent"), records[2].folderPath);
    EXPECT_GT(folder->GetUsedBytes(), 0);

    // Eviction from the oldest, skipping a folder that another holder has locked.
    const int descriptor = open((Shared("noinfo") + "/CAB-n").c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    // flock locks belong to the open file, not the process, so this one also blocks a lock attempt
    // through another open in this same process.
    ASSERT_EQ(0, flock(descriptor, LOCK_EX));
    // With the maximum equal to the bytes in use, room for even one more byte requires an
    // eviction.
    folder->SetMaximumBytes(folder->GetUsedBytes());
    // "noinfo" is oldest but locked, so "edge" goes instead. Its bytes are enough, which is why
    // "recent" survives.
    EXPECT_TRUE(folder->MakeRoom(1));
    EXPECT_TRUE(DirectoryExists(Shared("noinfo"))) << "in use";
    EXPECT_FALSE(DirectoryExists(Shared("edge")));
    EXPECT_TRUE(DirectoryExists(Shared("recent")));
    close(descriptor);
    // 2^40 bytes is far above the maximum just set, so no amount of evicting could make room.
    EXPECT_FALSE(folder->MakeRoom(int64_t(1) << 40));
}

TEST_F(BundleCache, StartUpCleansOnlyUnlockedDownloads) {
    const std::string temp = GetBundleCacheRoot() + "/Temp/";
    CreateDirectoryRecursive(temp + "plain");
    WriteBytesToFile("x", 1, temp + "plain/CAB-a");
    CreateDirectoryRecursive(temp + "stale");
    // A lock file that nobody holds locked does not protect its folder; only the held lock on
    // "live" does.
    WriteBytesToFile("", 0, temp + "stale/__lock");
    CreateDirectoryRecursive(temp + "live");
    const int descriptor = open((temp + "live/__lock").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(0, flock(descriptor, LOCK_EX));
    CleanTempFolders();
    EXPECT_FALSE(DirectoryExists(temp + "plain"));
    EXPECT_FALSE(DirectoryExists(temp + "stale"));
    EXPECT_TRUE(DirectoryExists(temp + "live"));
    // Closing the descriptor drops the lock, so it must come after the check that "live" survived.
    close(descriptor);
}

// A cached download lands in the bundle folder of its (URL, version); the console line shows
// the URL without its query; a re-download that is interrupted or fails keeps the good copy.
TEST_F(BundleCache, CachedDownloadsCommitAndNeverLoseTheGoodCopy) {
    const std::string url = "http://cdn.example/packs/hero.morva3d?token=SECRET";
    const std::vector<BundleStreamFile> first = MakeFiles({40000, 0, 9000}, {"CAB-hero", "CAB-empty", "CAB-tail"});
    // Both stream forms have to pass the same steps.
    for (bool compressed : {true, false}) {
        BundleStreamOptions options;
        options.compressed = compressed;
        const std::vector<uint8_t> bytes = MakeStream(first, options);
        gConsole.clear();
        SetConsoleFilterCallback(&CaptureConsole);
        ASSERT_EQ("", Download(url, 2, bytes, bytes.size(), true));
        SetConsoleFilterCallback(nullptr);
        EXPECT_NE(std::string::npos, gConsole.find("http://cdn.example/packs/hero.morva3d cached to "));
        EXPECT_EQ(std::string::npos, gConsole.find("SECRET"));
        const std::string folder = Shared(MakeBundleCacheFolderName(url, 2));
        for (const BundleStreamFile& file : first) EXPECT_EQ(file.data, ReadAll(folder + "/" + file.name));
        // There are no bytes to compare in this file, so its presence is checked separately.
        EXPECT_TRUE(FileExists(folder + "/CAB-empty"));
        EXPECT_FALSE(FileExists(folder + "/__lock"));
        EXPECT_TRUE(IsVersionCached(url, 2));
        EXPECT_FALSE(IsVersionCached(url, 3));

        // Interrupted half way (the download is dropped), then failing at the end: both keep it.
        std::vector<BundleStreamFile> second = MakeFiles({40000, 0, 9000}, {"CAB-hero", "CAB-empty", "CAB-tail"});
        // Flipping one bit leaves names and sizes equal, so the first byte of "CAB-hero" tells
        // which of the two downloads is on disk.
        second[0].data[0] ^= 1;
        const std::vector<uint8_t> secondBytes = MakeStream(second, options);
        // The result is ignored because an unfinished download reports no error.
        Download(url, 2, secondBytes, secondBytes.size() / 2, false);
        // Ten bytes short but marked as finished, so the stream itself has to notice the missing
        // end.
        EXPECT_EQ("Bad file length.", Download(url, 2, secondBytes, secondBytes.size() - 10, true));
        EXPECT_EQ(first[0].data, ReadAll(folder + "/CAB-hero"));
        EXPECT_TRUE(IsVersionCached(url, 2));

        // A complete re-download replaces it.
        ASSERT_EQ("", Download(url, 2, secondBytes, secondBytes.size(), true));
        EXPECT_EQ(second[0].data, ReadAll(folder + "/CAB-hero"));
        std::set<std::string> temp;
        GetFolderContents(GetBundleCacheRoot() + "/Temp", &temp);
        EXPECT_TRUE(temp.empty()) << "download folders are gone";
        // Removed so that the pass with the other stream form starts without a cached copy.
        DeleteFileOrDirectory(folder);
    }
}

// A directory whose names would leave the download folder is refused before anything is written.
TEST_F(BundleCache, HostileNamesNeverBecomePaths) {
    for (bool compressed : {true, false}) {
        // The directory takes 25 bytes and the entry covers 100 to 110 of 200, so its range is
        // valid and the name is the only reason to refuse it.
        std::vector<uint8_t> decoded = MakeRawDecoded({{"../../escape", 100, 10}}, 200);
        std::vector<uint8_t> bytes;
        std::string error;
        BundleStreamOptions options;
        options.compressed = compressed;
        ASSERT_TRUE(WriteBundleStreamFromDecoded(decoded, {200}, options, &bytes, &error));
        EXPECT_EQ("Invalid Morva Web File (Bad Directory Entry).",
                  Download("http://h/evil", 1, bytes, bytes.size(), true));
        // From a folder inside "Temp", two steps up lead to the cache root, so that is where the
        // file would appear.
        EXPECT_FALSE(FileExists(GetBundleCacheRoot() + "/escape"));
        EXPECT_FALSE(FileExists(m_Root + "/escape"));
        EXPECT_FALSE(IsVersionCached("http://h/evil", 1));
    }
}

TEST_F(BundleCache, LoadingACachedBundleChecksFolderInfoAndCrc) {
    std::vector<std::string> names;
    std::string error;
    // Starts as true so that finding false afterwards proves the call set it.
    bool clash = true;
    EXPECT_FALSE(LoadCachedBundleFiles("http://h/missing.morva3d?k=SECRET", 1, 0, &names, &error, &clash));
    EXPECT_EQ("Cannot find cache folder for http://h/missing.morva3d", error);
    EXPECT_FALSE(clash);

    const std::string name = MakeBundleCacheFolderName("http://h/b.morva3d", 1);
    MakeBundleFolder(name, {"CAB-1"}, 5);
    // The count says 2 but one name follows, so the folder exists and yet its info cannot be read.
    WriteBytesToFile("-1\n5\n2\nCAB-1\n", 13, Shared(name) + "/__info");
    EXPECT_FALSE(LoadCachedBundleFiles("http://h/b.morva3d", 1, 0, &names, &error, &clash));
    EXPECT_EQ("Could not read __info file.", error);

    // Restores a valid "__info", so the next failure can come only from the CRC.
    WriteBundleInfo(Shared(name), {"CAB-1"}, 5);
    EXPECT_FALSE(LoadCachedBundleFiles("http://h/b.morva3d", 1, 0x1234, &names, &error, &clash));
    // The calculated value comes from the ten bytes MakeBundleFolder wrote, and both numbers
    // appear in hexadecimal without a prefix.
    char expected[200];
    snprintf(expected, sizeof(expected),
             "CRC Mismatch. Provided 1234, calculated %x from downloaded data. Will not load cached AssetBundle",
             Crc32("0123456789", 10) + 0);
    EXPECT_EQ(expected, error);
    EXPECT_FALSE(DirectoryExists(Shared(name))) << "a mismatch deletes the folder";
}

}  // namespace
