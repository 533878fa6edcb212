// The key store stand-in: items by service and account in an owner-only file written at once,
// damaged lines skipped with the other items kept, foreign files moved aside rather than overwritten,
// read failures reported as such (never as a missing item), and nothing of an item in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/KeyStore.h"

namespace {

using ios::KeyStore;
using ios::KeyStoreStatus;

// Guards the captured lines, both when the log callback adds one and when LogText collects them.
std::mutex g_keyStoreLogMutex;
std::vector<std::string> g_keyStoreLog;
void RecordKeyStoreLog(const std::string& message, const std::string&, LogType) {
    std::lock_guard<std::mutex> lock(g_keyStoreLogMutex);
    g_keyStoreLog.push_back(message);
}

// Binary mode keeps every byte, so whole files can be compared exactly.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Each test gets its own temporary folder and a store opened on a path where no file exists yet.
// The log is captured for the length of the test, so a test can check both what was reported and
// that no stored value appears in it.
class KeyStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/morva-keystore-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/KeyStore.items";
        store_.Open(path_);
        // The log is emptied before the callback goes in, so the capture starts with the test's
        // own calls.
        g_keyStoreLog.clear();
        SetLogReceivedCallback(&RecordKeyStoreLog, true);
    }
    void TearDown() override {
        // The callback is removed first, so nothing logged from here on is added to the captured
        // lines.
        SetLogReceivedCallback(nullptr, true);
        const std::string command = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Reads through the fixture's store and checks the status. The value starts as "stale" to show
    // that every status but Success leaves it empty. EXPECT is used because ASSERT cannot return
    // from a function that has a result.
    std::string Read(const std::string& service, const std::string& account, KeyStoreStatus want) {
        std::string value = "stale";
        EXPECT_EQ(store_.Read(service, account, value), want) << service << "/" << account;
        if (want != KeyStoreStatus::Success) {
            EXPECT_EQ(value, "");
        }
        return value;
    }
    // Every captured log line, to check that no secret reached one.
    std::string LogText() {
        std::lock_guard<std::mutex> lock(g_keyStoreLogMutex);
        std::string all;
        for (const std::string& line : g_keyStoreLog) all += line + "\n";
        return all;
    }

    std::string dir_, path_;
    KeyStore store_;
};

TEST_F(KeyStoreTest, ItemsAreKeptByServiceAndAccountInAnOwnerOnlyFileWrittenAtOnce) {
    // The length is given because the text holds a null byte. The line break and the space are
    // there because the file itself separates items and fields with them.
    const std::string binary("k\0\xff\n y", 6);
    ASSERT_EQ(store_.Write("com.example.game", "-1612", "secret one"), KeyStoreStatus::Success);
    ASSERT_EQ(store_.Write("com.example.game", "96354", binary), KeyStoreStatus::Success);
    ASSERT_EQ(store_.Write("com.example.other", "-1612", "secret three"), KeyStoreStatus::Success);
    // Replaces one item only: the same account under the other service must keep "secret three",
    // since the key is the pair of service and account.
    ASSERT_EQ(store_.Write("com.example.game", "-1612", "replaced"), KeyStoreStatus::Success);

    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // Owner read and write, with no access for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No temporary file may be left beside the store after a write.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) EXPECT_NE(entry.path().extension(), ".tmp");

    // A second store over the same file (the next run of the application) sees every item.
    KeyStore again;
    again.Open(path_);
    for (KeyStore* store : {&store_, &again}) {
        std::string value;
        ASSERT_EQ(store->Read("com.example.game", "-1612", value), KeyStoreStatus::Success);
        EXPECT_EQ(value, "replaced");
        ASSERT_EQ(store->Read("com.example.game", "96354", value), KeyStoreStatus::Success);
        EXPECT_EQ(value, binary);
        ASSERT_EQ(store->Read("com.example.other", "-1612", value), KeyStoreStatus::Success);
        EXPECT_EQ(value, "secret three");
    }
    Read("com.example.game", "96355", KeyStoreStatus::ItemNotFound);

    EXPECT_EQ(store_.Delete("com.example.game", "-1612"), KeyStoreStatus::Success);
    // The second delete finds nothing and says so, which shows that the first really removed the
    // item.
    EXPECT_EQ(store_.Delete("com.example.game", "-1612"), KeyStoreStatus::ItemNotFound);
    // Opening again makes the second store take up the file as it stands after the delete.
    again.Open(path_);
    std::string value;
    EXPECT_EQ(again.Read("com.example.game", "-1612", value), KeyStoreStatus::ItemNotFound);
    EXPECT_EQ(again.Read("com.example.other", "-1612", value), KeyStoreStatus::Success);
    // None of the steps above is worth a log line, not even a read or a delete of a missing item.
    EXPECT_EQ(LogText(), "");
}

TEST_F(KeyStoreTest, DamagedLinesAreSkippedAndLoggedWhileTheOtherItemsStay) {
    // The file is written through another store, so the fixture's store, opened before the file
    // existed, first meets the items together with the damage.
    KeyStore writer;
    writer.Open(path_);
    ASSERT_EQ(writer.Write("svc", "first", "value-one"), KeyStoreStatus::Success);
    ASSERT_EQ(writer.Write("svc", "second", "value-two"), KeyStoreStatus::Success);
    std::string text = FileText(path_);
    // The inner find ends the header line, the outer one ends the first item, and adding 1 gives
    // the start of the second item.
    const size_t secondLine = text.find('\n', text.find('\n') + 1) + 1;
    // Damage between the two items: odd hexadecimal, a missing field, upper-case digits, an empty account.
    text.insert(secondLine, "737663 6669727 6161\n737663 6161\n737663 4A42 6161\n737663  6161\n");
    WriteText(path_, text);

    Read("svc", "missing", KeyStoreStatus::ItemNotFound);
    EXPECT_EQ(Read("svc", "first", KeyStoreStatus::Success), "value-one");
    EXPECT_EQ(Read("svc", "second", KeyStoreStatus::Success), "value-two");
    const std::string log = LogText();
    // The count matches the four inserted lines. The search after it covers both stored values at
    // once through their common prefix "value-".
    EXPECT_NE(log.find("4 damaged entries"), std::string::npos) << log;
    EXPECT_EQ(log.find("value-"), std::string::npos) << log;

    // The next write keeps the readable items and drops the damage.
    ASSERT_EQ(store_.Write("svc", "third", "value-three"), KeyStoreStatus::Success);
    ios::KeyStoreItems items;
    // Starts away from 0, so the parser has to set the count itself.
    size_t skipped = 99;
    ASSERT_TRUE(ios::ParseKeyStoreText(FileText(path_), items, skipped));
    EXPECT_EQ(skipped, 0u);
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(KeyStoreTest, AFileOfAnotherFormIsMovedAsideBeforeTheFirstWrite) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The first text has a line shaped like an item, but without the right header no line counts.
    // The second has the right header and is refused for its size alone, being longer than the
    // limit by the length of that header.
    const Case cases[] = {
        {"foreign", "not a key store\n737663 6161 6262\n"},
        {"too large", "morva-key-store 1\n" + std::string(ios::kMaxKeyStoreFileBytes, 'a')},
    };
    for (const Case& c : cases) {
        WriteText(path_, c.text);
        // Removes the file moved aside in the previous round, so each case starts without one.
        std::remove((path_ + ".damaged").c_str());
        store_.Open(path_);
        Read("svc", "aa", KeyStoreStatus::ItemNotFound);
        // Reading never moves the file. Only the write below does, and it must keep the old
        // content byte for byte under the ".damaged" name.
        EXPECT_EQ(FileText(path_), c.text) << c.name << ": reading changes nothing";
        ASSERT_EQ(store_.Write("svc", "account", "v"), KeyStoreStatus::Success) << c.name;
        EXPECT_EQ(FileText(path_ + ".damaged"), c.text) << c.name;
        KeyStore again;
        again.Open(path_);
        std::string value;
        EXPECT_EQ(again.Read("svc", "account", value), KeyStoreStatus::Success) << c.name;
        EXPECT_NE(LogText().find("not in a known form"), std::string::npos) << c.name;
    }
}

TEST_F(KeyStoreTest, AStoreThatCannotBeReadIsNeitherTakenForEmptyNorOverwritten) {
    ASSERT_EQ(store_.Write("svc", "account", "kept"), KeyStoreStatus::Success);
    const std::string kept = FileText(path_);

    // A read failure asked for by the test (a locked device).
    store_.SetReadFailure(true);
    Read("svc", "account", KeyStoreStatus::ReadFailed);
    // The failure is not remembered: once it is switched off, the same store reads the item again
    // without being reopened.
    store_.SetReadFailure(false);
    EXPECT_EQ(Read("svc", "account", KeyStoreStatus::Success), "kept");

    // A link in place of the file, and a folder in place of the file: nothing is read or written.
    const std::string link = dir_ + "/link.items";
    ASSERT_EQ(::symlink(path_.c_str(), link.c_str()), 0);
    const std::string folder = dir_ + "/folder.items";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // The link leads to a valid store holding this very item, and still the read fails, so the
    // link is not followed. Delete answers WriteFailed and not ItemNotFound, because a store that
    // cannot be read cannot tell whether the item exists.
    for (const std::string& path : {link, folder}) {
        KeyStore store;
        store.Open(path);
        std::string value = "stale";
        EXPECT_EQ(store.Read("svc", "account", value), KeyStoreStatus::ReadFailed) << path;
        EXPECT_EQ(value, "");
        EXPECT_EQ(store.Write("svc", "other", "new"), KeyStoreStatus::WriteFailed) << path;
        EXPECT_EQ(store.Delete("svc", "account"), KeyStoreStatus::WriteFailed) << path;
    }
    // Shows that nothing was written through the link either.
    EXPECT_EQ(FileText(path_), kept);
    EXPECT_EQ(LogText().find("kept"), std::string::npos);
}

TEST_F(KeyStoreTest, WritesPastTheLimitsOrIntoNoFolderChangeNothing) {
    ASSERT_EQ(store_.Write("svc", "account", "before"), KeyStoreStatus::Success);
    // An account is required, while the service may be empty, as the next write shows.
    EXPECT_EQ(store_.Write("svc", "", "v"), KeyStoreStatus::WriteFailed);
    // An application without a bundle identifier still keeps items (under the empty service).
    ASSERT_EQ(store_.Write("", "account", "no service"), KeyStoreStatus::Success);
    EXPECT_EQ(Read("", "account", KeyStoreStatus::Success), "no service");
    // One byte past each limit, first for a name and then for a value. The failed write must leave
    // the earlier value "before" in place.
    EXPECT_EQ(store_.Write(std::string(ios::kMaxKeyStoreNameBytes + 1, 's'), "a", "v"), KeyStoreStatus::WriteFailed);
    EXPECT_EQ(store_.Write("svc", "account", std::string(ios::kMaxKeyStoreValueBytes + 1, 'v')),
              KeyStoreStatus::WriteFailed);
    EXPECT_EQ(Read("svc", "account", KeyStoreStatus::Success), "before");

    KeyStore nowhere;
    // The store does not create missing folders, so the write fails. The read reports a missing
    // item and not a read failure, because an absent file counts as an empty store.
    nowhere.Open(dir_ + "/no/such/folder/KeyStore.items");
    EXPECT_EQ(nowhere.Write("svc", "account", "v"), KeyStoreStatus::WriteFailed);
    std::string value;
    EXPECT_EQ(nowhere.Read("svc", "account", value), KeyStoreStatus::ItemNotFound);
}

TEST_F(KeyStoreTest, WipeRemovesEveryItemAndTheFile) {
    ASSERT_EQ(store_.Write("svc", "a", "1"), KeyStoreStatus::Success);
    ASSERT_EQ(store_.Write("svc", "b", "2"), KeyStoreStatus::Success);
    // The store stays usable after a wipe without being opened again. The next write starts a new
    // file holding only the new item, so "b" must not come back from memory.
    store_.Wipe();
    EXPECT_EQ(::access(path_.c_str(), F_OK), -1);
    Read("svc", "a", KeyStoreStatus::ItemNotFound);
    ASSERT_EQ(store_.Write("svc", "c", "3"), KeyStoreStatus::Success);
    KeyStore again;
    again.Open(path_);
    std::string value;
    EXPECT_EQ(again.Read("svc", "b", value), KeyStoreStatus::ItemNotFound);
    EXPECT_EQ(again.Read("svc", "c", value), KeyStoreStatus::Success);
}

TEST(KeyStoreText, WhatIsWrittenReadsBackAndTheItemCountIsBounded) {
    ios::KeyStoreItems items;
    // Null, control, space and line break bytes must survive the text form. An empty value and an
    // empty service are valid as well, unlike an empty account.
    items[{"svc", "a"}] = std::string("\0\x01 \n", 4);
    items[{"svc", "b"}] = "";
    items[{"", "c"}] = "no service";
    ios::KeyStoreItems back;
    size_t skipped = 1;
    ASSERT_TRUE(ios::ParseKeyStoreText(ios::WriteKeyStoreText(items), back, skipped));
    EXPECT_EQ(back, items);
    EXPECT_EQ(skipped, 0u);

    // A file listing more items than a store holds keeps the first ones and counts the rest.
    ios::KeyStoreItems many;
    // Counting from 100000 gives every account name the same width. The writer puts out all the
    // items, and it is the parser that applies the limit, so exactly 3 are counted as skipped.
    for (size_t i = 0; i < ios::kMaxKeyStoreItems + 3; ++i) many[{"svc", "account" + std::to_string(100000 + i)}] = "v";
    ASSERT_TRUE(ios::ParseKeyStoreText(ios::WriteKeyStoreText(many), back, skipped));
    EXPECT_EQ(back.size(), ios::kMaxKeyStoreItems);
    EXPECT_EQ(skipped, 3u);

    // The number in the header must match. A header without a line break or any items is still a
    // valid, empty store, and parsing it clears what the earlier call left in the output.
    EXPECT_FALSE(ios::ParseKeyStoreText("morva-key-store 2\n", back, skipped));
    EXPECT_TRUE(ios::ParseKeyStoreText("morva-key-store 1", back, skipped));
    EXPECT_TRUE(back.empty());
}

}  // namespace
