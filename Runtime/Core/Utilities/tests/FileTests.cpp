/*
 * Exercises path strings, file access, directories and application folders against the real file
 * system. The path tests are tables of pure string cases. The others run in a fresh temporary
 * folder that serves as the base folder, so relative names land there, and the tear-down deletes
 * the whole tree. Where an error report is expected, a console filter swallows or counts it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>

#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "testsupport/ConsoleSilencer.h"

namespace {

TEST(PathNames, JoinSplitAndExtensions) {
    struct Join {
        const char *a, *b, *joined;
    };
    // The join leaves exactly one slash between the parts, whether neither, one or both bring it.
    // An empty part adds no slash.
    const Join joins[] = {{"a/", "/b", "a/b"}, {"a", "b", "a/b"},  {"", "b", "b"},
                          {"a", "", "a"},      {"a/", "b", "a/b"}, {"a", "/b", "a/b"}};
    for (const Join& j : joins) EXPECT_EQ(AppendPathComponent(j.a, j.b), j.joined) << j.a << " + " << j.b;

    struct Parts {
        const char* path;
        const char* extension;
        const char* stripped;
        const char* parent;
        const char* last;
    };
    // Only the last component is searched for a dot, so "dir.old/file" has no extension. A leading
    // dot counts as well: ".hidden" is all extension, and stripping it leaves "/root/". "x." has
    // an empty extension but still loses its dot.
    const Parts parts[] = {
        {"dir.old/file", "", "dir.old/file", "dir.old", "file"},
        {"a/b.tar.gz", "gz", "a/b.tar", "a", "b.tar.gz"},
        {"plain", "", "plain", "", "plain"},
        {"/root/.hidden", "hidden", "/root/", "/root", ".hidden"},
        {"x.", "", "x", "", "x."},
    };
    for (const Parts& p : parts) {
        SCOPED_TRACE(p.path);
        EXPECT_EQ(GetPathExtension(p.path), p.extension);
        EXPECT_EQ(StripPathExtension(p.path), p.stripped);
        EXPECT_EQ(DeleteLastPathComponent(p.path), p.parent);
        EXPECT_EQ(GetLastPathComponent(p.path), p.last);
    }
    EXPECT_EQ(AppendPathExtension("a/b", "txt"), "a/b.txt");
    EXPECT_EQ(AppendPathExtension("a/b", ""), "a/b");

    struct Prefix {
        const char *path, *prefix;
        bool starts;
    };
    // The comparison ignores case and must end at a component border, so "TexturesOld" does not
    // start with "Textures". An empty prefix matches.
    const Prefix prefixes[] = {{"Assets/Textures/a.png", "assets/textures", true},
                               {"Assets/TexturesOld/a.png", "Assets/Textures", false},
                               {"Assets/Textures", "Assets/Textures", true},
                               {"Assets/Textures", "Assets/", true},
                               {"Assets", "", true},
                               {"As", "Assets", false}};
    for (const Prefix& p : prefixes)
        EXPECT_EQ(StartsWithPath(p.path, p.prefix), p.starts) << p.path << " / " << p.prefix;

    // Empty pieces from leading, doubled or trailing separators are dropped.
    EXPECT_EQ(SplitString("/a//b/c/", '/'), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitString("", '/'), std::vector<std::string>{});
}

int gOpenFailures = 0;
// Formats the text before searching, since the phrase may come from the arguments rather than the
// format. Returning 0 keeps the line off the console.
int CountOpenFailures(int, const char* format, va_list args) {
    char buffer[512];
    vsnprintf(buffer, sizeof(buffer), format, args);
    if (strstr(buffer, "Failed to open file at path: ")) ++gOpenFailures;
    return 0;
}

// A fresh folder as the base folder, removed afterwards.
class FileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/morva-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        SetBaseFolder(m_Root);
    }
    void TearDown() override {
        // m_Root is absolute, so the deletion still finds the folder once the base folder is
        // cleared.
        ClearBaseFolder();
        DeleteFileOrDirectory(m_Root);
    }
    std::string m_Root;
};

TEST_F(FileTest, RelativePathsResolveAgainstTheBaseFolder) {
    EXPECT_EQ(MakeAbsolutePath("a/b"), m_Root + "/a/b");
    EXPECT_EQ(MakeAbsolutePath("/etc/x"), "/etc/x");
    EXPECT_EQ(MakeAbsolutePath(""), m_Root);
    ASSERT_TRUE(WriteBytesToFile("hello", 5, "greeting.txt"));
    EXPECT_TRUE(FileExists(m_Root + "/greeting.txt"));
    EXPECT_FALSE(DirectoryExists("greeting.txt"));
    EXPECT_EQ(GetFileLength("greeting.txt"), 5u);
    std::string text;
    EXPECT_TRUE(ReadStringFromFile(&text, "greeting.txt"));
    EXPECT_EQ(text, "hello");
    char buffer[8] = {};
    // Four of the five bytes may be asked for; the zeroed buffer supplies the terminator. Asking
    // for six fails below, as this call has to deliver the full size.
    EXPECT_TRUE(ReadFromFile("greeting.txt", buffer, 4));
    EXPECT_STREQ(buffer, "hell");
    EXPECT_FALSE(ReadFromFile("greeting.txt", buffer, 6));
    EXPECT_FALSE(ReadStringFromFile(&text, "missing.txt"));
    // A missing file has length 0, just like an empty one, so the length does not tell whether a
    // file exists.
    EXPECT_EQ(GetFileLength("missing.txt"), 0u);
}

TEST_F(FileTest, PositionedReadsAndWrites) {
    File file;
    ASSERT_TRUE(file.Open("data.bin", FileModeWrite));
    EXPECT_TRUE(file.Write("0123456789", 10));
    EXPECT_EQ(file.GetPosition(), 10);
    // Positioned calls move the file position: writing two bytes at 2 leaves it at 4, and the
    // content is now "01ab456789".
    EXPECT_TRUE(file.WriteAt(2, "ab", 2));
    EXPECT_EQ(file.GetPosition(), 4);
    file.Close();
    EXPECT_EQ(file.GetPath(), "");

    ASSERT_TRUE(file.Open("data.bin", FileModeRead));
    char buffer[16] = {};
    EXPECT_EQ(file.ReadAt(0, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "01ab");
    // The ReadAt above ended at 4, so six of the ten bytes are left although 16 are asked for.
    EXPECT_EQ(file.Read(buffer, 16), 6u);  // a short read at the end is a success
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_EQ(file.ReadAt(-5, buffer, 1), 0u);  // a failed seek: position unknown
    EXPECT_EQ(file.GetPosition(), -1);
    // An absolute offset needs no known position, so reading works again after the failed seek.
    EXPECT_EQ(file.ReadAt(8, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    file.Close();

    ASSERT_TRUE(file.Open("data.bin", FileModeAppend));
    // Append mode starts at the end of the ten existing bytes, before anything is written.
    EXPECT_EQ(file.GetPosition(), 10);
    file.Close();

    SetConsoleFilterCallback(SwallowConsole);
    // On a closed file, reads give 0 bytes and writes fail. The filter keeps the reports out of
    // the test output.
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    SetConsoleFilterCallback(nullptr);
}

TEST_F(FileTest, OpenRetriesQuietlyWhenAskedTo) {
    gOpenFailures = 0;
    SetConsoleFilterCallback(CountOpenFailures);
    File file;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open("never/there.bin", FileModeRead, kFileFlagSilent | kFileFlagRetry));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(gOpenFailures, 0);
    // The lower bound proves that the open really waited between attempts; the upper one, that it
    // gives up.
    EXPECT_GE(seconds, 0.75);
    EXPECT_LT(seconds, 2.0);
    EXPECT_FALSE(file.Open("never/there.bin", FileModeRead, 0));
    // The same failure without the flags is reported once, which also shows that the counter works
    // and the 0 above means silence.
    EXPECT_EQ(gOpenFailures, 1);
    SetConsoleFilterCallback(nullptr);
}

TEST_F(FileTest, DirectoriesAreCreatedListedAndDeleted) {
    ASSERT_TRUE(CreateDirectory("a"));
    // Creating a directory that exists is a success; a file of that name, or one along the path,
    // is a failure.
    EXPECT_TRUE(CreateDirectory("a"));
    EXPECT_TRUE(CreateDirectoryRecursive("a/b/c"));
    EXPECT_TRUE(DirectoryExists("a/b/c"));
    EXPECT_TRUE(CreateDirectoryRecursive(m_Root + "/x/y"));
    ASSERT_TRUE(WriteBytesToFile("1", 1, "a/file"));
    EXPECT_FALSE(CreateDirectory("a/file"));
    EXPECT_FALSE(CreateDirectoryRecursive("a/file"));
    EXPECT_FALSE(CreateDirectoryRecursive("a/file/deeper"));

    for (const char* name : {"keep.txt", "tmp", ".hidden", "CVS", "backup~", "x.TMP", "y.tmpl"})
        ASSERT_TRUE(WriteBytesToFile("z", 1, std::string("a/b/") + name));
    std::set<std::string> contents;
    EXPECT_TRUE(GetFolderContents("a/b", &contents));
    // Left out are names with a leading dot, "CVS", a trailing tilde and the extension "tmp" in
    // either case. A file called just "tmp" and the extension "tmpl" stay. Results carry the
    // folder path as it was given and include subfolders.
    EXPECT_EQ(contents, (std::set<std::string>{"a/b/c", "a/b/keep.txt", "a/b/tmp", "a/b/y.tmpl"}));
    EXPECT_FALSE(GetFolderContents("nowhere", &contents));

    ASSERT_EQ(symlink("/tmp", (m_Root + "/a/b/link").c_str()), 0);
    EXPECT_TRUE(DeleteFileOrDirectory("a"));
    EXPECT_FALSE(DirectoryExists("a"));
    EXPECT_TRUE(DirectoryExists("/tmp"));  // the link was removed, not followed
    EXPECT_FALSE(DeleteFileOrDirectory("a"));

    ASSERT_TRUE(WriteBytesToFile("m", 1, "from"));
    EXPECT_TRUE(MoveFileOrDirectory(m_Root + "/from", m_Root + "/to"));
    EXPECT_TRUE(FileExists("to"));
}

TEST_F(FileTest, FileInUseWhileAnotherHolderLocksIt) {
    ASSERT_TRUE(CreateDirectoryRecursive("d/e"));
    ASSERT_TRUE(WriteBytesToFile("1", 1, "d/e/locked"));
    EXPECT_EQ(IsFileOrFolderInUse("d"), 0);
    const int descriptor = open((m_Root + "/d/e/locked").c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    // A flock belongs to the open file description, so this lock can conflict with a second open
    // of the file even inside one process.
    ASSERT_EQ(flock(descriptor, LOCK_EX), 0);
    EXPECT_NE(IsFileOrFolderInUse("d/e/locked"), 0);
    // Asking about the folder has to find the locked file two levels down.
    EXPECT_NE(IsFileOrFolderInUse("d"), 0);
    // Closing the sole descriptor releases the lock.
    close(descriptor);
    EXPECT_EQ(IsFileOrFolderInUse("d"), 0);
}

TEST_F(FileTest, ApplicationFoldersLiveUnderASettableRoot) {
    SetApplicationFolderRoot(m_Root + "/app");
    EXPECT_EQ(GetBundlePath(), m_Root + "/app");
    EXPECT_EQ(GetAppDataPath(), m_Root + "/app/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), m_Root + "/app/Data/Raw");
    EXPECT_EQ(GetPersistentDataPath(), m_Root + "/app/Documents");
    // The folder was not created by the test: asking for the path has to make it exist.
    EXPECT_TRUE(DirectoryExists(m_Root + "/app/Documents"));
    EXPECT_EQ(GetTemporaryCachePath(), m_Root + "/app/Library/Caches");
    EXPECT_TRUE(DirectoryExists(m_Root + "/app/Library/Caches"));

    // An explicitly set empty path stays empty and is not replaced by the one under the root.
    SetUserCachesPath("");  // the platform gives none
    EXPECT_EQ(GetTemporaryCachePath(), "");
    ASSERT_TRUE(WriteBytesToFile("f", 1, "blocker"));
    SetUserDocumentsPath(m_Root + "/blocker/Documents");  // cannot be created under a file
    // A folder that cannot be created is given as an empty path, so callers have to test for that.
    EXPECT_EQ(GetPersistentDataPath(), "");

    EXPECT_TRUE(ExcludeFileFromBackup(m_Root + "/blocker"));
    // A new root replaces the paths set one by one above: the caches path, empty until now, is
    // derived again.
    SetApplicationFolderRoot(m_Root + "/other");
    EXPECT_EQ(GetUserCachesPath(), m_Root + "/other/Library/Caches");
}

}  // namespace
