/*
 * Checks a preference store as one file on disk: typed reads and writes through PlayerPrefs, and
 * saving, locking and recovery through ios::UserDefaults. The fixture points the process-wide
 * standard store at a file in a new folder, so PlayerPrefs calls and UserDefaults::Standard() work
 * on the same entries. Changes stay in memory until a Sync or Synchronize, and a Reopen goes back
 * to what the file holds. Some tests write the file by hand or open separate UserDefaults objects,
 * to get at damaged content, failing writes and two processes at once.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/ios/PlayerPrefs.h"
#include "platform/ios/UserDefaults.h"

namespace {

// Each test gets its own store file in a fresh folder.
class PlayerPrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/morva-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/UserDefaults.prefs";
        ios::SetStandardUserDefaultsPath(path_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Setting the same path again reloads the store from the file, which lets a test see what was
    // saved rather than what is in memory.
    void Reopen() { ios::SetStandardUserDefaultsPath(path_); }
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename());
        return found;
    }
    std::string dir_, path_;
};

TEST_F(PlayerPrefsStoreTest, ReadsAcceptOnlyTheirOwnKind) {
    PlayerPrefs::SetInt("i", 42);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "héllo");
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    } cases[] = {
        {"i", 42, -1.0f, "dflt"},
        {"f", 7, 1.5f, "dflt"},
        {"s", 7, -1.0f, "héllo"},
        {"missing", 7, -1.0f, "dflt"},
    };
    // The fallbacks 7, -1.0f and "dflt" differ from each stored value, so a result shows whether
    // the entry was read or refused. For "i", the float read gives -1.0f and not 42.0f: an integer
    // is not converted.
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 7), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.asString) << c.key;
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("i"));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    // A boolean number reads as an integer; a 64-bit number is cut to 32 bits.
    ios::UserDefaults::Standard().SetBool("flag", true);
    // (1 << 32) + 5 is 4294967301; its low 32 bits are 5, which the read below returns instead of
    // the fallback 9.
    ios::UserDefaults::Standard().SetInteger("wide", (int64_t(1) << 32) + 5);
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 9), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("wide", 9), 5);
}

TEST_F(PlayerPrefsStoreTest, AtSignsInKeysNameTheSameEntryAsUnderscores) {
    PlayerPrefs::SetString("user@host", "v");
    EXPECT_EQ(PlayerPrefs::GetString("user_host", ""), "v");
    EXPECT_TRUE(PlayerPrefs::HasKey("user@host"));
    PlayerPrefs::DeleteKey("user_host");
    EXPECT_FALSE(PlayerPrefs::HasKey("user@host"));
}

TEST_F(PlayerPrefsStoreTest, ValuesPersistAcrossAReopenWithTheirKinds) {
    PlayerPrefs::SetInt("count", -3);
    PlayerPrefs::SetFloat("volume", 0.1f);
    // The store file is made of lines with fields parted by spaces, so this text survives only if
    // it is encoded on the way out. The length 23 counts the whole literal without its terminator.
    PlayerPrefs::SetString("name", std::string("line\nbreak \x01 and spaces", 23));
    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::Sync();
    // Unsaved changes are dropped by a reopen.
    PlayerPrefs::SetInt("unsaved", 1);
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_EQ(PlayerPrefs::GetInt("count", 0), -3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.0f), 0.1f);  // back as a double, still a float read
    EXPECT_EQ(PlayerPrefs::GetInt("volume", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("name", ""), std::string("line\nbreak \x01 and spaces", 23));
    EXPECT_EQ(PlayerPrefs::GetString("", ""), "empty key");
    auto v = ios::UserDefaults::Standard().ValueForKey("volume");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->kind, ios::DefaultsKind::Double);
}

TEST_F(PlayerPrefsStoreTest, TheStoreIsReadableByItsOwnerOnlyAndNoTemporaryFileRemains) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Sync();
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(Temporaries().empty());
}

// Two programs on one device folder write the store at once: every write succeeds and the file is always one
// writer's whole store, never a mix or a cut.
TEST_F(PlayerPrefsStoreTest, TwoWritersAtOnceEachLeaveAWholeStore) {
    constexpr int kRounds = 150;
    // Runs in a child process and leaves through _exit, so that the child neither returns into the
    // test nor runs the parent's exit handlers. Exit code 2 means that the open failed, 1 that a
    // save failed, 0 that all rounds were saved.
    auto writer = [&](char mark) {
        ios::UserDefaults store;
        if (!store.Open(path_)) _exit(2);
        for (int round = 0; round < kRounds; ++round) {
            store.SetString("writer", std::string(1, mark));
            // The payload grows by one character a round and repeats the writer's mark, so its
            // length gives the round and its content the writer; a file mixed from two saves would
            // disagree with the other two entries.
            store.SetString("payload", std::string(32 * 1024 + round, mark));
            store.SetInteger("round", round);
            if (!store.Synchronize()) _exit(1);
        }
        _exit(0);
    };
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) writer(i == 0 ? 'a' : 'b');
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ios::UserDefaults store;
    ASSERT_TRUE(store.Open(path_));
    const auto mark = store.ValueForKey("writer"), payload = store.ValueForKey("payload");
    const auto round = store.ValueForKey("round");
    ASSERT_TRUE(mark && payload && round);
    // The last save of all is also the last save of one writer, so the round is 149 whichever
    // process came second. The payload must then be 32768 + 149 = 32917 copies of the mark stored
    // beside it.
    EXPECT_EQ(round->integer, kRounds - 1);
    EXPECT_EQ(payload->text, std::string(32 * 1024 + kRounds - 1, mark->text.at(0)));
    EXPECT_TRUE(Temporaries().empty());
}

// A temporary file nobody holds was left by a killed writer and goes with the next write; one a live writer holds
// stays.
TEST_F(PlayerPrefsStoreTest, TheNextWriteRemovesOnlyAbandonedTemporaries) {
    // The first two names are the store's file name with a suffix, as in
    // UserDefaults.prefs.Ab12cd.tmp; the third belongs to another store and has to survive
    // although nobody holds it.
    const std::string abandoned = path_ + ".Ab12cd.tmp", held = path_ + ".Zz99yy.tmp",
                      other = dir_ + "/Other.Ab12cd.tmp";
    for (const std::string& file : {abandoned, held, other}) std::ofstream(file) << "half";
    // A flock lock belongs to the open file description, not to the process, so this descriptor
    // can play the part of another live writer from inside the test.
    const int holder = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Sync();
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_TRUE(std::filesystem::exists(other));
    ::close(holder);
}

TEST_F(PlayerPrefsStoreTest, AFailedWriteReportsFailureAndKeepsTheValues) {
    ios::UserDefaults store;
    ASSERT_TRUE(store.Open(dir_ + "/missing-folder/UserDefaults.prefs"));  // a missing file is an empty store
    store.SetInteger("a", 1);
    EXPECT_FALSE(store.Synchronize());
    EXPECT_TRUE(store.ValueForKey("a").has_value());
}

TEST_F(PlayerPrefsStoreTest, DeleteAllLeavesTheGlobalDomainVisible) {
    auto languages = ios::UserDefaults::Standard().ValueForKey("AppleLanguages");
    ASSERT_TRUE(languages.has_value());
    EXPECT_EQ(languages->kind, ios::DefaultsKind::StringArray);
    EXPECT_FALSE(languages->texts.empty());
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("AppleLanguages"));
    EXPECT_EQ(PlayerPrefs::GetString("AppleLanguages", "d"), "d");  // an array is no string
}

TEST_F(PlayerPrefsStoreTest, DamagedStoreLinesAreSkippedAndForeignFilesRefused) {
    {
        std::ofstream out(path_, std::ios::binary);
        // Each entry line has a kind letter, the key in hex and the value; text values are hex
        // too. 6b is k, and the keys l and m checked below are the 6c and 6d of the damaged lines.
        out << "morva-user-defaults 1\n"
            << "i 6b 12\n"          // k = 12
            << "i 6c notanumber\n"  // damaged
            << "s 6d 6\n"           // odd hex length
            << "z 6e 1\n"           // unknown kind
            << "s 6f 6869\n";       // o = "hi"
    }
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("k", 0), 12);
    EXPECT_EQ(PlayerPrefs::GetString("o", ""), "hi");
    EXPECT_FALSE(PlayerPrefs::HasKey("l"));
    EXPECT_FALSE(PlayerPrefs::HasKey("m"));
    {
        std::ofstream out(path_, std::ios::binary);
        // The entry line is well formed, so k can be missing only because the first line is not
        // the expected header. The missing k also shows that the reopen kept nothing from the
        // earlier load.
        out << "something else\ni 6b 12\n";
    }
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

// Reads a store file in a child process whose address space is limited to what it uses now plus
// `headroom` bytes; true when the read finished (the store refused or kept what it should). Unused under the
// address sanitizer, whose reserve exceeds any such limit.
[[maybe_unused]] bool ReadsWithinAddressSpace(const std::string& path, size_t headroom, const std::string& keptKey) {
    // Measured before the fork, since the child starts with a copy of this address space. The
    // seven characters of "VmSize:" are skipped, and the shift by 10 turns the kilobytes of the
    // status line into bytes.
    size_t used = 0;
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0) used = size_t(std::strtoull(line.c_str() + 7, nullptr, 10)) << 10;
    }
    pid_t child = ::fork();
    if (child == 0) {
        rlimit limit{used + headroom, used + headroom};
        ::setrlimit(RLIMIT_AS, &limit);
        ios::UserDefaults store;
        // The result is ignored here: an allocation past the limit throws, and if nothing catches
        // that the child dies by a signal, which the WIFEXITED check below turns into false. A
        // missing kept key gives exit code 3, also false.
        store.Open(path);
        ::_exit(keptKey.empty() || store.ValueForKey(keptKey).has_value() ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Damaged stores near the size cap are read in memory proportional to the file (an array of empty
// items, endless empty fields) and a store over the cap is refused unread.
TEST_F(PlayerPrefsStoreTest, StoresAreReadInMemoryProportionalToTheFile) {
#if defined(MORVA_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    const size_t nearCap = (16u << 20) - 4096;
    struct Shape {
        const char* name;
        std::function<std::string()> body;
    } shapes[] = {
        {"a list of empty items", [&] { return "a 6b" + std::string(nearCap, ' ') + "\n"; }},
        {"a text entry with endless empty fields", [&] { return "s 6b 6869" + std::string(nearCap, ' ') + "\n"; }},
        {"the same entry on every line",
         [&] {
             std::string text;
             while (text.size() < nearCap) text += "s 6b \n";
             return text;
         }},
        {"many small entries",
         [&] {
             std::string text;
             char line[32];
             // Each line is 11 characters, so 4 MiB takes 381301 lines, and every one has a key of
             // its own.
             for (unsigned i = 0; text.size() < (4u << 20); ++i) {
                 std::snprintf(line, sizeof(line), "i %06x 1\n", i);
                 text += line;
             }
             return text;
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        {
            std::ofstream out(path_, std::ios::binary);
            // The entry for z comes last, so finding it afterwards proves that the reader got
            // through the whole shape.
            out << "morva-user-defaults 1\n" << shape.body() << "i 7a 5\n";
        }
        EXPECT_TRUE(ReadsWithinAddressSpace(path_, size_t(512) << 20, "z"));
    }
    {
        std::ofstream out(path_, std::ios::binary);
        // z now stands before the filler, so a reader that stopped at the cap after parsing part
        // of the file would have kept it.
        out << "morva-user-defaults 1\ni 7a 5\n" << std::string((16u << 20) + 1, '\n');
    }
    ios::UserDefaults store;
    EXPECT_FALSE(store.Open(path_));
    EXPECT_FALSE(store.ValueForKey("z").has_value());
#endif
}

TEST_F(PlayerPrefsStoreTest, YesNoPreferencesAreCaseSensitive) {
    // The flag is stored as the text "yes", so the boolean and string functions share one entry.
    WriteBoolPreference("StatsDone", true);
    EXPECT_EQ(ReadStringPreference("StatsDone"), "yes");
    EXPECT_TRUE(ReadBoolPreference("StatsDone", false));
    WriteStringPreference("StatsDone", "YES");
    EXPECT_FALSE(ReadBoolPreference("StatsDone", false));
    PlayerPrefs::SetInt("StatsDone", 1);
    EXPECT_TRUE(ReadBoolPreference("StatsDone", true));
}

}  // namespace
