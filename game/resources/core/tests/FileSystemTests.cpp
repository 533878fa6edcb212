// The cache index on disk: TOC names and contents, loading with bad files, entries, Format, and the
// item names that must stay inside the cache.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/resources/core/FileSystem.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"

namespace resourcestest {
namespace {
using Pellings::FileSystem;

std::string Root() { return U(FileSystem::get_FSPath()); }
// Holds one small file per cached item, named by ItemNameToFileName.
std::string Toc() { return U(FileSystem::get_ToCPath()); }

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison of contents.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
// Replaces the whole file. The folder must already exist, as a failed open is not reported.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
// Looks at a link itself, not at its target, so a dangling link still exists. Any error counts as
// absent.
bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Works on real cache folders, emptied before each case. Tests put files on disk and then call
// Restart to have a new index load them.
class FileSystemTest : public ResourcesTest {
  protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        // Every case starts from an empty cache with both folders present.
        managed::New<FileSystem>()->Format();
    }
    // A new index over what is on disk, as after a restart.
    FileSystem* Restart() { return managed::New<FileSystem>(); }
};

// File names are the base64 form of the item name plus ".toc". Three bytes, as in "abc", need no
// padding and the five of "bg/01" end in one "=". "a>?" would give "YT4/", and since a slash
// cannot stand in a file name it is written "_".
TEST(PellingsFileSystem, TocNamesAndHashes) {
    EnsureResourcesWorld();
    const struct {
        const char* item;
        const char* file;
    } names[] = {{"abc", "YWJj.toc"}, {"bg/01", "YmcvMDE=.toc"}, {"a>?", "YT4_.toc"}};
    for (const auto& n : names) {
        EXPECT_EQ(U(FileSystem::ItemNameToFileName(S(n.item))), n.file);
        // The way back takes a full path, and drops the folder and the extension before decoding.
        EXPECT_EQ(U(FileSystem::FileNameToItemName(S((std::string("/x/toc/") + n.file).c_str()))), n.item);
    }
    // A name that cannot be decoded gives null, so a stray file in the folder can be told apart.
    EXPECT_EQ(FileSystem::FileNameToItemName(S("not base64!.toc")), nullptr);
    // These values are fixed because they are stored in the TOC files: if IntToHash changed, files
    // already on disk would no longer match their version and would be deleted at load.
    const struct {
        int32_t version;
        const char* hash;
    } hashes[] = {{1, "4352d88a78aa39750bf70cd6f27bcaa5"},
                  {3, "edcfae989540fd42e4b8556d5b723bb6"},
                  {258, "52fd971799dede6e9395064ab0dbf243"},
                  {-1, "a54f0041a9e15b050f25c463f1db7449"}};
    for (const auto& h : hashes) EXPECT_EQ(U(FileSystem::IntToHash(h.version)), h.hash) << h.version;
}

TEST(PellingsFileSystem, ItemNamesMustStayInsideTheCache) {
    EnsureResourcesWorld();
    // The rule is stricter than staying inside requires: "x/..y" is an ordinary file name and is
    // still refused. A dot segment in the middle, as in "a/./b", is accepted, but "." and "./"
    // name the cache folder itself and are not.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"bundle.byte", true}, {"bg/01", true}, {"a/./b", true}, {"", false},  {"../x", false}, {"/etc/x", false},
        {"a/../../x", false},  {"a\\b", false}, {"a/..", false}, {".", false}, {"./", false},   {"x/..y", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileSystem::IsValidItemName(S(c.name)), c.valid) << c.name;
    // The length of 3 is passed explicitly; reading up to the null would leave just "a", which is
    // a valid name.
    EXPECT_FALSE(FileSystem::IsValidItemName(System::String::NewUtf16(std::u16string(u"a\0b", 3))));
    EXPECT_FALSE(FileSystem::IsValidItemName(nullptr));
}

TEST_F(FileSystemTest, EntriesAreWrittenAsTocFilesAndSurviveARestart) {
    EXPECT_TRUE(Exists(Root()) && Exists(Toc()));
    FileSystem* index = Restart();
    EXPECT_FALSE(index->Contains(S("bg/01")));
    // The file is written during the call. It holds the hash of the version, a comma and the
    // version in decimal.
    index->AddEntry(S("bg/01"), 3);
    EXPECT_EQ(ReadText(Toc() + "/YmcvMDE=.toc"), "edcfae989540fd42e4b8556d5b723bb6,3");
    index->AddEntry(S("abc"), 1);
    // A second entry for the same name overwrites the file, so the later version, 258, is the one
    // left.
    index->AddEntry(S("abc"), 258);
    EXPECT_EQ(ReadText(Toc() + "/YWJj.toc"), "52fd971799dede6e9395064ab0dbf243,258");

    FileSystem* again = Restart();
    EXPECT_TRUE(again->Contains(S("bg/01")));
    EXPECT_EQ(again->GetVersion(S("bg/01")), 3);
    EXPECT_EQ(again->GetVersion(S("abc")), 258);
    // An unknown name throws, so callers ask Contains first.
    System::Exception* missing = managed::CatchManaged([&] { again->GetVersion(S("none")); });
    EXPECT_TRUE(managed::Is<System::Collections::Generic::KeyNotFoundException*>(missing)) << Message(missing);

    // Removing deletes the data file and the TOC file.
    ::mkdir((Root() + "/bg").c_str(), 0700);
    // Put in place by the test so that RemoveEntry has both a data file and a TOC file to delete.
    WriteText(Root() + "/bg/01", "data");
    again->RemoveEntry(S("bg/01"));
    EXPECT_FALSE(Exists(Root() + "/bg/01"));
    EXPECT_FALSE(Exists(Toc() + "/YmcvMDE=.toc"));
    // A new index shows that the removal reached the disk and not just the memory of the old one.
    EXPECT_FALSE(Restart()->Contains(S("bg/01")));
    EXPECT_NO_FATAL_FAILURE(again->RemoveEntry(S("never-there")));
}

TEST_F(FileSystemTest, BadTocFilesAreDeletedAtLoad) {
    // The hash of version 1. A file is kept when it has exactly two parts and the first equals, in
    // lower case, the hash of the number in the second: with ",2" behind this hash the pair no
    // longer matches. Blanks around the number are accepted, so "too-long", at 32 + 2 + 100 = 134
    // characters, is refused for its length alone.
    const std::string hash1 = "4352d88a78aa39750bf70cd6f27bcaa5";
    const struct {
        const char* item;
        std::string content;
        bool kept;
    } cases[] = {
        {"good", hash1 + ",1", true},
        {"spaced", hash1 + ", 1 ", true},
        {"other-version", hash1 + ",2", false},
        {"no-comma", hash1 + "1", false},
        {"three-parts", hash1 + ",1,1", false},
        {"upper-case", "4352D88A78AA39750BF70CD6F27BCAA5,1", false},
        {"not-a-number", hash1 + ",one", false},
        {"too-long", hash1 + ",1" + std::string(100, ' '), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) WriteText(Toc() + "/" + U(FileSystem::ItemNameToFileName(S(c.item))), c.content);
    // A valid file whose name decodes to a path leaving the cache.
    WriteText(Toc() + "/" + U(FileSystem::ItemNameToFileName(S("../escape"))), hash1 + ",1");
    // Loading deletes what it refuses, so the files must all be written before this line. The
    // content of "../escape" is valid, which leaves its decoded name as the sole ground for
    // refusing it.
    FileSystem* index = Restart();
    for (const auto& c : cases) {
        EXPECT_EQ(index->Contains(S(c.item)), c.kept) << c.item;
        EXPECT_EQ(Exists(Toc() + "/" + U(FileSystem::ItemNameToFileName(S(c.item)))), c.kept) << c.item;
    }
    EXPECT_FALSE(index->Contains(S("../escape")));
    EXPECT_FALSE(Exists(Toc() + "/" + U(FileSystem::ItemNameToFileName(S("../escape")))));
}

TEST_F(FileSystemTest, RefusedNamesWriteAndDeleteNothing) {
    FileSystem* index = Restart();
    // A file beside the cache that a crafted name would reach.
    const std::string outside = Root() + "/../outside-victim";
    WriteText(outside, "keep");
    // Takes away errors logged so far, so that the count below covers just the calls of the loop.
    TakeLoggerErrors();
    // Four names with two reporting calls each, AddEntry and RemoveEntry, make the 8 errors
    // expected below. Contains answers false without a report.
    for (const char* name : {"../outside-victim", "/etc/passwd", "a/../../outside-victim", ""}) {
        index->AddEntry(S(name), 1);
        index->RemoveEntry(S(name));
        EXPECT_FALSE(index->Contains(S(name)));
    }
    EXPECT_EQ(ReadText(outside), "keep");
    EXPECT_EQ(TakeLoggerErrors().size(), 8u) << "one report per refused call";
    // A link inside the cache that leads out is not followed when deleting.
    ::symlink((Root() + "/..").c_str(), (Root() + "/link").c_str());
    // This name has no ".." and does not start with a slash, so its text gives no ground to refuse
    // it; the link has to be noticed on disk.
    index->AddEntry(S("link/outside-victim"), 1);
    index->RemoveEntry(S("link/outside-victim"));
    EXPECT_EQ(ReadText(outside), "keep");
    index->Format();
    EXPECT_EQ(ReadText(outside), "keep");
    ::unlink((Root() + "/link").c_str());
    ::unlink(outside.c_str());
}

TEST_F(FileSystemTest, FormatDeletesFilesAndKeepsFolders) {
    FileSystem* index = Restart();
    ::mkdir((Root() + "/raw").c_str(), 0700);
    ::mkdir((Root() + "/raw/deep").c_str(), 0700);
    WriteText(Root() + "/raw/deep/a.pb", "a");
    WriteText(Root() + "/top.byte", "b");
    index->AddEntry(S("raw/deep/a.pb"), 2);
    index->AddEntry(S("top.byte"), 5);
    // Three things must go: data files at any depth, TOC files, and the entries in memory. The
    // restart below reads the TOC folder again to check the second.
    index->Format();
    EXPECT_FALSE(index->Contains(S("top.byte")));
    EXPECT_FALSE(Exists(Root() + "/raw/deep/a.pb"));
    EXPECT_FALSE(Exists(Root() + "/top.byte"));
    EXPECT_TRUE(Exists(Root() + "/raw/deep"));
    EXPECT_TRUE(Exists(Toc()));
    EXPECT_FALSE(Restart()->Contains(S("raw/deep/a.pb")));
    index->AddEntry(S("top.byte"), 6);
    EXPECT_EQ(index->GetVersion(S("top.byte")), 6) << "the index stays present";
}

TEST_F(FileSystemTest, EntriesFromSeveralThreadsAllLand) {
    // The handle keeps the index alive for the collector while the native closures of the threads
    // are using it.
    managed::Handle<FileSystem> index(Restart());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&index, t] {
            // A native thread must be attached to the managed runtime before it makes managed
            // strings.
            managed::ThreadAttachScope attached;
            for (int i = 0; i < 50; ++i) {
                // Names differ between threads, such as "t2/f7", so the threads compete for the
                // index itself and not for a single entry.
                const std::string name = "t" + std::to_string(t) + "/f" + std::to_string(i);
                index->AddEntry(System::String::New(name), i);
                // Mixes reads with the other threads' writes; the answer itself is not checked.
                index->Contains(System::String::New(name));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    FileSystem* again = Restart();
    // Samples entries 0, 7, 14 up to 49, which is 8 per thread and 32 in total, from an index
    // loaded after the writers have ended.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 50; i += 7)
            EXPECT_EQ(again->GetVersion(S(("t" + std::to_string(t) + "/f" + std::to_string(i)).c_str())), i);
}

}  // namespace
}  // namespace resourcestest
