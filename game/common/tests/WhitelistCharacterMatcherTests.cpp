// The text-input whitelist: lookups of first, last and supplementary entries, the header never compared,
// surrogate pairs looked up whole and stray halves dropped, data without entries or with a partial one,
// the file matcher, and disposal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/common/tests/CommonTestWorld.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"
#include "platform/managed/net/Streams.h"

namespace whitelisttest {
namespace {

using WhitelistCharacterMatcher::FileWhitelistCharacterMatcher;
using WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher;

// Serialises the header and then each entry as a 32-bit big-endian integer, so the result is 4 *
// (1 + entries) bytes long. Data(0x43, {0x3042}) gives 00 00 00 43 00 00 30 42.
std::vector<uint8_t> Data(int32_t header, const std::vector<int32_t>& entries) {
    std::vector<uint8_t> bytes;
    auto put = [&](int32_t v) {
        // The conversion to unsigned comes before the shift, so the sign bit is never smeared into
        // the upper bits, and uint8_t then keeps just the low eight. The shifts run 24, 16, 8, 0,
        // which puts the highest byte first.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(uint32_t(v) >> shift));
    };
    put(header);
    for (int32_t e : entries) put(e);
    return bytes;
}

// Copies the bytes into a managed array, because the matcher is built over managed data. An empty
// vector becomes an array of length zero, which DataWithoutWholeEntries relies on.
VantorWhitelistCharacterMatcher* Matcher(const std::vector<uint8_t>& data) {
    auto* bytes = managed::Array<uint8_t>::New(int32_t(data.size()));
    std::copy(data.begin(), data.end(), bytes->begin());
    return managed::New<VantorWhitelistCharacterMatcher>(bytes);
}

System::String* Text(const std::u16string& s) { return System::String::NewUtf16(s); }

class WhitelistTest : public ::testing::Test {
  protected:
    void SetUp() override { commontest::EnsureCommonWorld(); }
};

TEST_F(WhitelistTest, MatchAndFilterOverAListWithASupplementaryEntry) {
    // The header holds 'C', which is not listed.
    VantorWhitelistCharacterMatcher* m = Matcher(Data(0x43, {0x41, 0x42, 0x3042, 0x1F600}));
    // matches is the verdict on the whole text, which one unlisted character turns false; kept is
    // what Filter leaves, with the order preserved. Empty text has nothing to reject, so it
    // matches.
    const struct {
        std::u16string text;
        bool matches;
        std::u16string kept;
    } cases[] = {
        {u"", true, u""},
        {u"A\u3042", true, u"A\u3042"},
        {u"AC", false, u"A"},  // the header's value is not an entry
        {u"ACB", false, u"AB"},
        {u"\U0001F600B", true, u"\U0001F600B"},  // last entry, looked up as one code point
        {u"A\xD83D"
         u"B",
         false, u"AB"},  // a stray high surrogate
        {u"\xDE00"
         u"A\xD83D",
         false, u"A"},  // stray low, and a high at the end
        {u"\U0001F601\U0001F600", false, u"\U0001F600"},
    };
    for (const auto& c : cases) {
        // The trace names a case by its sizes, as the text may hold lone surrogates that do not
        // convert to printable output. "A", a stray high half and "B" reads as 3 units, kept 2.
        SCOPED_TRACE(testing::Message() << "case of " << c.text.size() << " units, kept " << c.kept.size());
        EXPECT_EQ(m->Match(Text(c.text)), c.matches);
        EXPECT_EQ(std::u16string(m->Filter(Text(c.text))->View()), c.kept);
    }
}

TEST_F(WhitelistTest, PairIsNeverLookedUpAsItsHalves) {
    // Both halves of U+1F600 are listed, the character itself is not.
    VantorWhitelistCharacterMatcher* m = Matcher(Data(0, {0x41, 0xD83D, 0xDE00}));
    EXPECT_FALSE(m->Match(Text(u"\U0001F600")));
    // The input is three UTF-16 units, "A" and a pair. Length 1 means both halves went together;
    // looking them up singly would find each in the list and leave all three.
    EXPECT_EQ(m->Filter(Text(u"A\U0001F600"))->Length(), 1);
}

TEST_F(WhitelistTest, DataWithoutWholeEntries) {
    // Four header bytes and one four-byte entry make eight; the two bytes pushed next bring the
    // total to ten.
    std::vector<uint8_t> ten = Data(0, {0x41});
    ten.push_back(0x00);
    ten.push_back(0x42);  // half an entry: never read
    // The header-only row carries 'A' as its header, so a match on "A" there would mean the header
    // was taken for an entry. The ten-byte row shows that a trailing fragment does not spoil the
    // whole entry before it.
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        bool matchesA;
    } cases[] = {{"empty", {}, false}, {"header only", Data(0x41, {}), false}, {"ten bytes", ten, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VantorWhitelistCharacterMatcher* m = Matcher(c.data);
        EXPECT_TRUE(m->Match(Text(u"")));
        EXPECT_EQ(m->Match(Text(u"A")), c.matchesA);
        // In the ten-byte row the leftover bytes are 00 42, so reading them as a value would
        // wrongly make 'B' listed.
        EXPECT_FALSE(m->Match(Text(u"B")));
        EXPECT_EQ(m->Filter(Text(u"BAB"))->Length(), c.matchesA ? 1 : 0);
    }
}

TEST_F(WhitelistTest, EveryEntryOfALongListIsFoundAndNoGapIs) {
    std::vector<int32_t> entries;
    // Gives 83 entries, the odd codes from 0x3041 to 0x30E5. Each c + 1 is therefore a gap, and
    // for the last entry it is 0x30E6, just past the end of the list.
    for (int32_t c = 0x3041; c < 0x3041 + 2 * 83; c += 2) entries.push_back(c);
    // This header is larger than every entry, so it would break the ascending order if it were
    // counted as the first one.
    VantorWhitelistCharacterMatcher* m = Matcher(Data(0x7FFFFFFF, entries));
    for (int32_t c : entries) {
        EXPECT_TRUE(m->Match(Text(std::u16string(1, char16_t(c))))) << c;
        EXPECT_FALSE(m->Match(Text(std::u16string(1, char16_t(c + 1))))) << c + 1;
    }
    // One below the first entry, the lower edge that the loop does not reach.
    EXPECT_FALSE(m->Match(Text(u"\u3040")));
}

TEST_F(WhitelistTest, FileMatcherReadsTheListAndReportsAMissingFile) {
    // The process id keeps test processes running at the same time from writing to, or removing,
    // each other's file.
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-whitelist-test.bytes";
    const std::vector<uint8_t> data = Data(0, {0x41, 0x3042});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    // Closing flushes the buffered bytes; the matcher opened next would otherwise risk seeing a
    // short or empty file.
    std::fclose(f);
    auto* m = managed::New<FileWhitelistCharacterMatcher>(System::String::New(path));
    EXPECT_TRUE(m->Match(Text(u"\u3042A")));
    EXPECT_EQ(std::u16string(m->Filter(Text(u"xA"))->View()), u"A");
    m->Close();
    // Just the fact that something is thrown is checked here, not its class.
    EXPECT_NE(managed::CatchManaged([&] { m->Match(Text(u"A")); }), nullptr);
    std::remove(path.c_str());

    // The exception comes out of the constructor, so a missing file is reported at creation and
    // not at the first lookup.
    System::Exception* missing = managed::CatchManaged(
        [&] { managed::New<FileWhitelistCharacterMatcher>(System::String::New(path + ".missing")); });
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(managed::GetObjectClass(missing), managed::ClassOf<System::IO::FileNotFoundException>());
}

// Bytes in memory are probed where they lie; a file's are read through the stream. Both give the same
// answers and leave their streams at the same place (just after the last entry probed).
TEST_F(WhitelistTest, ListsInMemoryAndInAFileAnswerAlikeAndLeaveTheStreamAlike) {
    std::vector<int32_t> entries;
    // Steps of 5 from 0x20 end at 0x30FE, giving 2503 entries, and the supplementary one makes
    // 2504. With the header the data is 10020 bytes.
    for (int32_t c = 0x20; c < 0x3100; c += 5) entries.push_back(c);
    entries.push_back(0x1F600);
    const std::vector<uint8_t> data = Data(0x41, entries);
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-whitelist-alike.bytes";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    auto* bytes = managed::Array<uint8_t>::New(int32_t(data.size()));
    std::copy(data.begin(), data.end(), bytes->begin());
    // The test keeps hold of both streams because it compares their positions after each lookup
    // and closes them itself.
    auto* memory = managed::New<System::IO::MemoryStream>(bytes);
    auto* file = managed::New<System::IO::FileStream>(System::String::New(path));
    auto* inMemory = managed::New<WhitelistCharacterMatcher::WhitelistCharacterMatcher>(memory);
    auto* inFile = managed::New<WhitelistCharacterMatcher::WhitelistCharacterMatcher>(file);
    std::u16string all;
    // The range starts below the first entry and runs past 0x30FE, so it covers hits, gaps and
    // both sides of the run.
    for (int32_t c = 0x10; c < 0x3110; ++c) {
        System::String* one = Text(std::u16string(1, char16_t(c)));
        all.push_back(char16_t(c));
        ASSERT_EQ(inMemory->Match(one), inFile->Match(one)) << c;
        // Checked after every single lookup, since a difference in the path taken could be hidden
        // by a later one ending at the same place.
        ASSERT_EQ(memory->get_Position(), file->get_Position()) << c;
    }
    // One listed pair and one unlisted pair, so Filter is also compared on characters of two
    // units.
    all += u"\U0001F600\U0001F601";
    EXPECT_EQ(std::u16string(inMemory->Filter(Text(all))->View()), std::u16string(inFile->Filter(Text(all))->View()));
    EXPECT_EQ(memory->get_Position(), file->get_Position());
    file->Close();
    std::remove(path.c_str());
    // A closed stream fails the lookup as reading it would.
    memory->Close();
    System::Exception* error = managed::CatchManaged([&] { inMemory->Match(Text(u"A")); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(managed::GetObjectClass(error), managed::ClassOf<System::ObjectDisposedException>());
}

TEST_F(WhitelistTest, DisposeOnceThenLookupsFailCleanly) {
    VantorWhitelistCharacterMatcher* m = Matcher(Data(0, {0x41}));
    EXPECT_TRUE(m->Match(Text(u"A")));
    // The second call must pass without throwing.
    m->Dispose();
    m->Dispose();
    EXPECT_TRUE(m->get_IsDisposed());
    System::Exception* error = managed::CatchManaged([&] { m->Match(Text(u"A")); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(managed::GetObjectClass(error), managed::ClassOf<System::ObjectDisposedException>());
}

}  // namespace
}  // namespace whitelisttest
