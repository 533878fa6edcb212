#include <gtest/gtest.h>

#include <string>

#include "platform/ios/WWWResponseHeaders.h"

namespace {

std::string HeaderTextOf(std::initializer_list<const char*> lines) {
    WWWResponseHeaderBlock block;
    for (const char* line : lines) EXPECT_TRUE(block.AddLine(line));
    return block.Text();
}

TEST(WWWResponseHeaderBlockTest, FieldsAreMergedFoldedAndResetAsTheHeaderDictionaryDoes) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> lines;
        const char* text;
    } cases[] = {
        {"plain fields keep their order", {"HTTP/1.1 200 OK\r\n", "B: 1\r\n", "A: 2\r\n", "\r\n"}, "B: 1\nA: 2\n"},
        {"repeats join without regard to case",
         {"Set-Cookie: a=1\r\n", "X: y\r\n", "set-cookie: b=2\r\n", "SET-COOKIE:c=3 \r\n"},
         "Set-Cookie: a=1, b=2, c=3\nX: y\n"},
        {"a folded line continues the field before", {"A: one\r\n", " \t two\r\n", "B: 3\r\n"}, "A: one two\nB: 3\n"},
        {"a later status line starts again",
         {"HTTP/1.1 302 Found\r\n", "Location: /x\r\n", "HTTP/1.1 200 OK\r\n", "C: 4\r\n"},
         "C: 4\n"},
        {"lines without a name are skipped", {": v\r\n", "novalue\r\n", " fold-first\r\n", "D:\r\n"}, "D: \n"},
    };
    for (const Case& c : cases) EXPECT_EQ(HeaderTextOf(c.lines), c.text) << c.what;
}

TEST(WWWResponseHeaderBlockTest, ManyDistinctNamesMergeInLinearTimeAndTheCapStopsTheTransfer) {
    WWWResponseHeaderBlock block;
    std::string line;
    size_t added = 0;
    for (int i = 0;; ++i) {
        line = "X-Name-" + std::to_string(i) + ": v\r\n";
        if (!block.AddLine(line)) break;
        ++added;
    }
    EXPECT_EQ(block.Fields().size(), added);
    EXPECT_GT(added, 10000u);
    // A repeat of an early name still finds its field after a new response started.
    block.Clear();
    EXPECT_TRUE(block.AddLine("x-name-1: a\r\n"));
    EXPECT_TRUE(block.AddLine("X-NAME-1: b\r\n"));
    EXPECT_EQ(block.Text(), "x-name-1: a, b\n");
}

}  // namespace
