// Shared strings: one live string per short ASCII text across readers and threads, held weakly (a string no one
// keeps is collected and its entry goes), and the table rebuilt without losing or keeping what it holds.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/SharedStrings.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "platform/managed/tests/TestClasses.h"

using namespace managed;

namespace {
using StringArray = Array<System::String*>;

std::string TextOf(const char* prefix, int i) { return prefix + std::to_string(i); }

// On a thread of its own, whose stack ends with it: `count` shared strings made and dropped.
void MakeAndDrop(const char* prefix, int count) {
    std::thread([prefix, count] {
        ThreadAttachScope attach;
        for (int i = 0; i < count; ++i) SharedString(TextOf(prefix, i));
    }).join();
}

// The live entries after collections, counted on a thread of its own (see the collector's tests: this thread's
// stack may hold stale copies that the conservative scan would keep).
size_t LiveAfterCollections() {
    size_t live = 0;
    std::thread([&live] {
        ThreadAttachScope attach;
        for (int i = 0; i < 3; ++i) Collect();
        live = SharedStringsLive();
    }).join();
    return live;
}
}  // namespace

class SharedStrings : public testing::Test {
  protected:
    void SetUp() override { Tests::RegisterTestClasses(); }
};

TEST_F(SharedStrings, AKeptTextIsAnsweredWithItsStringAndOnlyShortWellFormedTextIsShared) {
    System::String* kept = SharedString("drawn caption");
    uint32_t handle = NewGCHandle(kept);
    EXPECT_EQ(SharedString("drawn caption"), kept);
    EXPECT_NE(SharedString("drawn captio"), kept);
    EXPECT_NE(SharedString("drawn caption "), kept);
    struct Case {
        std::string text;
        bool shared;
        const char* why;
    };
    const std::string longest(kSharedStringMaxBytes, 'x');
    for (const Case& c :
         {Case{longest, true, "at the limit"}, Case{"\xE3\x82\xAF\xE3\x82\xA8", true, "Japanese"},
          Case{"caf\xC3\xA9", true, "ASCII with one other character"},
          Case{"\xF0\x9F\x8E\xB2 dice", true, "beyond the basic plane: a surrogate pair"},
          Case{longest + "x", false, "longer than the limit"}, Case{"caf\xC3", false, "a cut sequence"},
          Case{"\xC0\xAF", false, "an overlong form"}, Case{"\xED\xA0\x80", false, "a surrogate encoded"}}) {
        System::String* a = SharedString(c.text);
        System::String* b = SharedString(c.text);
        EXPECT_EQ(a == b, c.shared) << c.why;
        // Shared or not, the text reads as String::New reads it.
        EXPECT_TRUE(System::String::Equals(a, System::String::New(c.text))) << c.why;
    }
    EXPECT_EQ(SharedString("\xE3\x82\xAF\xE3\x82\xA8")->Length(), 2);
    EXPECT_EQ(SharedString("\xF0\x9F\x8E\xB2 dice")->Length(), 7);
    EXPECT_EQ(SharedString(""), System::String::Empty());
    FreeGCHandle(handle);
}

// Thousands of texts force rebuilds while some are kept: the kept ones are still answered with their own strings
// afterwards, the dropped ones are collected, and the table does not grow with texts no one keeps. Each kept string
// has a handle of its own, so a stale word on a stack can keep one of them, never all.
TEST_F(SharedStrings, RebuildsKeepWhatIsReferencedAndDropWhatIsNot) {
    constexpr int kKept = 5000;
    std::vector<uint32_t> handles(kKept);
    size_t live = 0;
    // On a thread of its own, so that once the handles go no stack names the kept strings.
    std::thread([&] {
        ThreadAttachScope attach;
        for (int i = 0; i < kKept; ++i) handles[size_t(i)] = NewGCHandle(SharedString(TextOf("kept ", i)));
        for (int round = 0; round < 20; ++round) MakeAndDrop("dropped ", 4000);
        for (int i = 0; i < kKept; ++i)
            ASSERT_EQ(SharedString(TextOf("kept ", i)), GetGCHandleTarget(handles[size_t(i)])) << i;
        live = LiveAfterCollections();
        EXPECT_GE(live, size_t(kKept));
        EXPECT_LT(live, size_t(kKept) + 400);  // the dropped ones gone, but for a few a stale word may keep
        MakeAndDrop("later ", 4000);
        EXPECT_LE(SharedStringsCapacity(), size_t(64 * 1024));
        for (int i = 0; i < kKept; ++i)
            ASSERT_EQ(static_cast<System::String*>(GetGCHandleTarget(handles[size_t(i)]))->ToUTF8(),
                      TextOf("kept ", i));
    }).join();
    for (uint32_t handle : handles) FreeGCHandle(handle);
    EXPECT_LT(LiveAfterCollections(), live - kKept / 2);
}

TEST_F(SharedStrings, ThreadsAskingForTheSameTextsGetOneStringEach) {
    constexpr int kThreads = 4, kTexts = 600;
    std::vector<uint32_t> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &results] {
            ThreadAttachScope attach;
            StringArray* got = StringArray::New(kTexts);
            results[size_t(t)] = NewGCHandle(got);
            for (int i = 0; i < kTexts; ++i) (*got)[(i * 7 + t * 131) % kTexts] = nullptr;
            for (int k = 0; k < kTexts; ++k) {
                const int i = (k * 7 + t * 131) % kTexts;
                (*got)[i] = SharedString(TextOf("thread text ", i));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    auto* first = static_cast<StringArray*>(GetGCHandleTarget(results[0]));
    for (int t = 1; t < kThreads; ++t) {
        auto* other = static_cast<StringArray*>(GetGCHandleTarget(results[size_t(t)]));
        for (int i = 0; i < kTexts; ++i) ASSERT_EQ((*other)[i], (*first)[i]) << t << " " << i;
    }
    for (uint32_t handle : results) FreeGCHandle(handle);
}

// The JSON reader shares its short texts with what other answers and records keep.
TEST_F(SharedStrings, AnswersShareTheTextsOtherDataKeeps) {
    System::String* category = SharedString("league");
    System::String* name = SharedString("\xE3\x82\xA2\xE3\x82\xAA\xE3\x82\xA4");  // a character's name
    uint32_t nameHandle = NewGCHandle(name);
    uint32_t handle = NewGCHandle(category);
    for (const char* text : {R"({"category":"league"})", R"([{"a":1,"category":"league"},{"category":"league"}])"}) {
        System::Object* value = json::Parse(text);
        ASSERT_NE(value, nullptr) << text;
        const std::string written = json::Write(value);
        EXPECT_EQ(written, text);
    }
    auto* object = static_cast<json::JsonObject*>(json::Parse(R"({"category":"league"})"));
    ASSERT_NE(object, nullptr);
    System::Object* read = nullptr;
    ASSERT_TRUE(object->TryGetValue(SharedString("category"), &read));
    EXPECT_EQ(read, category);
    auto* named = static_cast<json::JsonObject*>(json::Parse("{\"name\":\"\xE3\x82\xA2\xE3\x82\xAA\xE3\x82\xA4\"}"));
    ASSERT_NE(named, nullptr);
    ASSERT_TRUE(named->TryGetValue(SharedString("name"), &read));
    EXPECT_EQ(read, name);
    // Ill-formed UTF-8 is refused as before.
    EXPECT_EQ(json::Parse("{\"name\":\"\xE3\x82\"}"), nullptr);
    FreeGCHandle(handle);
    FreeGCHandle(nameHandle);
}
