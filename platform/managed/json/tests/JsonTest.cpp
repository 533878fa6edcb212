// The JSON layer: the value model a text parses into, the texts it refuses, what the writer makes of
// values, that written values read back equal, the text-form conversions against the class library's
// parsers of the text itself, and the tree-style reader.
#include <gc/gc_allocator.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/json/Json.h"
#include "platform/managed/json/JsonNode.h"
#include "testsupport/ManagedText.h"

namespace managed::json {
namespace {
using managedtest::S;
using managedtest::U;

class JsonTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Initialize()); }
};

JsonObject* AsObject(System::Object* v) {
    EXPECT_EQ(KindOf(v), Kind::Object);
    return static_cast<JsonObject*>(v);
}
System::Object* Member(System::Object* object, const char* key) {
    System::Object* v = nullptr;
    EXPECT_TRUE(AsObject(object)->TryGetValue(S(key), &v)) << key;
    return v;
}
std::string Keys(System::Object* object) {
    std::string keys;
    for (auto& e : *AsObject(object)) keys += U(e.key) + ",";
    return keys;
}

TEST_F(JsonTest, ObjectsKeepDocumentOrderAndARepeatedKeyReplacesInPlace) {
    System::Object* v = Parse(std::string(R"({"b":1,"a":[true,null,"x",{}],"c":false,"b":"again"})"));
    EXPECT_EQ(Keys(v), "b,a,c,");
    EXPECT_EQ(U(static_cast<System::String*>(Member(v, "b"))), "again");
    EXPECT_EQ(Unbox<bool>(Member(v, "c")), false);
    System::Object* list = Member(v, "a");
    ASSERT_EQ(KindOf(list), Kind::Array);
    auto* a = static_cast<JsonArray*>(list);
    ASSERT_EQ(a->Count(), 4);
    EXPECT_EQ(KindOf((*a)[0]), Kind::Boolean);
    EXPECT_EQ((*a)[1], nullptr);
    EXPECT_EQ(KindOf((*a)[2]), Kind::String);
    EXPECT_EQ(AsObject((*a)[3])->Count(), 0);
}

TEST_F(JsonTest, NumberTokensDecideIntegerOrDouble) {
    struct Case {
        const char* token;
        Kind kind;
        double value;  // the integer's or the double's value
    } cases[] = {
        {"5", Kind::Integer, 5},
        {"-0", Kind::Integer, 0},
        {"2.0", Kind::Double, 2.0},
        {"-1.5", Kind::Double, -1.5},
        {"1e5", Kind::Integer, 0},  // an exponent without a point: integer 0
        {"2E+3", Kind::Integer, 0},
        {"99999999999999999999", Kind::Integer, 0},  // beyond 64 bits
        {"9223372036854775808", Kind::Integer, 0},
        {"-9223372036854775809", Kind::Integer, 0},
        {"18446744073709551615", Kind::Integer, 0},  // the most the reader's digit sum holds
        {"18446744073709551616", Kind::Integer, 0},
        {"-123.0e1", Kind::Double, -1230},
        {"7e-2", Kind::Integer, 0},
        {"1.0e21", Kind::Double, 1e21},
        {"1.5e-400", Kind::Double, 0},  // underflows to zero
        {"0.1", Kind::Double, 0.1},
        {"1e308", Kind::Integer, 0},  // the largest exponent a double parse takes
        {"1.5e307", Kind::Double, 1.5e307},
        {"-0.0", Kind::Double, -0.0},
        {"123456789012345678901234567890.5", Kind::Double, 1.2345678901234568e29},
        {"0.00000000000000000000000000001", Kind::Double, 1e-29},
        {"1023", Kind::Integer, 1023},  // either side of the boxes every parse shares
        {"1024", Kind::Integer, 1024},
        {"-128", Kind::Integer, -128},
        {"-129", Kind::Integer, -129},
    };
    for (const Case& c : cases) {
        System::Object* v = nullptr;
        ASSERT_TRUE(TryParse(std::string(c.token), v)) << c.token;
        ASSERT_EQ(KindOf(v), c.kind) << c.token;
        if (c.kind == Kind::Integer) {
            EXPECT_EQ(Unbox<int64_t>(v), static_cast<int64_t>(c.value)) << c.token;
        } else {
            EXPECT_EQ(Unbox<double>(v), c.value) << c.token;
        }
    }
    EXPECT_EQ(Unbox<int64_t>(Parse(std::string("-9223372036854775808"))), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Unbox<int64_t>(Parse(std::string("9223372036854775807"))), std::numeric_limits<int64_t>::max());
}

TEST_F(JsonTest, TextsDecodeEscapesSurrogatePairsAndEveryUtf8Length) {
    struct Case {
        const char* json;
        std::u16string text;
    } cases[] = {
        {R"("a\"b\\c\/d\n\t")", u"a\"b\\c/d\n\t"},
        {R"("\u00e9\u65e5")", u"\u00e9\u65e5"},
        {R"("\ud83d\ude00")", u"\U0001F600"},
        {"\"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80\"", u"caf\u00e9 \u65e5 \U0001F600"},
        {R"("nul\u0000!")", std::u16string(u"nul\0!", 5)},
    };
    for (const Case& c : cases) {
        System::Object* v = Parse(std::string(c.json));
        ASSERT_EQ(KindOf(v), Kind::String) << c.json;
        EXPECT_TRUE(static_cast<System::String*>(v)->EqualsText(c.text)) << c.json;
    }
}

// A managed text reaches the parser as UTF-8 and a written text leaves as UTF-8: every width of
// character at every place around the eight-unit ASCII runs, and long texts with no ASCII at all.
TEST_F(JsonTest, ManagedTextsConvertWholeWhereverTheirWideCharactersSit) {
    struct Wide {
        std::u16string units;
        std::string utf8;
    } wides[] = {
        {u"\u00e9", "\xC3\xA9"},
        {u"\u65e5", "\xE6\x97\xA5"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
    };
    for (const Wide& w : wides) {
        for (size_t before = 0; before <= 17; ++before) {
            for (size_t after : {size_t{0}, size_t{1}, size_t{7}, size_t{9}}) {
                const std::u16string text = std::u16string(before, u'a') + w.units + std::u16string(after, u'b');
                const std::string utf8 = std::string(before, 'a') + w.utf8 + std::string(after, 'b');
                System::Object* v = Parse(System::String::NewUtf16(u"\"" + text + u"\""));
                ASSERT_EQ(KindOf(v), Kind::String) << before << "+" << after;
                EXPECT_TRUE(static_cast<System::String*>(v)->EqualsText(text)) << before << "+" << after;
                EXPECT_EQ(Write(v), "\"" + utf8 + "\"") << before << "+" << after;
            }
        }
        std::u16string text;
        std::string utf8;
        for (int i = 0; i < 3000; ++i) text += w.units, utf8 += w.utf8;
        System::Object* v = Parse(System::String::NewUtf16(u"[\"" + text + u"\"]"));
        ASSERT_EQ(KindOf(v), Kind::Array);
        EXPECT_EQ(Write(v), "[\"" + utf8 + "\"]");
    }
    // An unpaired surrogate after a run refuses the parse and is written as U+FFFD.
    const std::u16string lone = std::u16string(11, u'a') + u'\xDC00' + u"bc";
    EXPECT_EQ(Parse(System::String::NewUtf16(u"\"" + lone + u"\"")), nullptr);
    EXPECT_EQ(Write(System::String::NewUtf16(lone)), "\"" + std::string(11, 'a') + "\xEF\xBF\xBD" + "bc\"");
}

TEST_F(JsonTest, InvalidTextsParseToNothing) {
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    std::string over(513, '[');
    over += std::string(513, ']');
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "[1,",
        R"({"a":})",
        R"({"a" 1})",
        "[1,]",
        "{'a':1}",
        "nul",
        "NaN",
        "Infinity",
        "01",
        "+1",
        "1.",
        ".5",
        "1.9e308",  // beyond the double range
        "1e309",    // an exponent past the range, whatever the digits
        "0e400",
        "1" + std::string(400, '0') + ".5",  // an integer part past the range
        "-",
        "1e",
        "1e+",
        "-01",
        "[1.e5]",
        "{} x",                   // text after the value
        std::string("{}\0x", 4),  // a NUL inside the text
        std::string("[\"a\0\"]", 6),
        "\"\xFF\"",          // not UTF-8
        "\"\xC0\x80\"",      // an overlong form
        "\"\xED\xA0\x80\"",  // an encoded surrogate
        R"("\ud800")",       // lone surrogate escapes
        R"("\udc00")",
        R"("\ud800\u0041")",
        R"("\q")",
        "// comment\n{}",
        deep,
        over,
    };
    for (const std::string& text : cases) {
        System::Object* v = System::String::Empty();
        EXPECT_FALSE(TryParse(text, v)) << text.substr(0, 40);
        EXPECT_EQ(v, nullptr);
        EXPECT_EQ(Parse(std::string_view(text)), nullptr);
    }
    // The managed text form refuses an unpaired surrogate the same way.
    EXPECT_EQ(Parse(System::String::NewUtf16(u"\"\xD800\"")), nullptr);
    EXPECT_EQ(Parse(static_cast<System::String*>(nullptr)), nullptr);
}

// Every unescaped byte below 0x20 makes a string invalid wherever it stands in the text (the block
// scans must not pass over any of them), while its escape parses to that byte, and the writer
// escapes it wherever it stands.
TEST_F(JsonTest, ARawControlByteInAStringIsInvalidAtEveryOffset) {
    for (int c = 0x01; c < 0x20; ++c) {
        for (size_t offset = 0; offset < 40; ++offset) {
            std::string text = "[\"" + std::string(offset, 'a') + static_cast<char>(c) + std::string(20, 'b') + "\"]";
            EXPECT_EQ(Parse(std::string_view(text)), nullptr) << "byte " << c << " at " << offset;
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text = "[\"" + std::string(offset, 'a') + escape + std::string(20, 'b') + "\"]";
            System::Object* v = Parse(std::string_view(text));
            ASSERT_EQ(KindOf(v), Kind::Array) << text;
            EXPECT_EQ(U(static_cast<System::String*>((*static_cast<JsonArray*>(v))[0])),
                      std::string(offset, 'a') + static_cast<char>(c) + std::string(20, 'b'));
            // Written, the byte is escaped wherever it stands, so the text reads back.
            const std::string written = Write(v);
            EXPECT_EQ(written.find(static_cast<char>(c)), std::string::npos) << "byte " << c << " at " << offset;
            EXPECT_TRUE(ValueEquals(Parse(std::string_view(written)), v)) << "byte " << c << " at " << offset;
        }
    }
}

TEST_F(JsonTest, NestingUpTo512LevelsParses) {
    std::string text(kMaxDepth, '[');
    text += "7";
    text += std::string(kMaxDepth, ']');
    System::Object* v = nullptr;
    ASSERT_TRUE(TryParse(text, v));
    for (int i = 0; i < kMaxDepth; ++i) {
        ASSERT_EQ(KindOf(v), Kind::Array);
        v = (*static_cast<JsonArray*>(v))[0];
    }
    EXPECT_EQ(Unbox<int64_t>(v), 7);
    EXPECT_EQ(Write(Parse(text)), text);
}

// The reader recurses once per level: a text at the limit, arrays and objects mixed, parses on a
// thread with the engine's smallest stack (the loading thread's 512 KB; the address sanitizer's
// frames are several times larger).
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSmallStack = 4 * 512 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t kSmallStack = 4 * 512 * 1024;
#else
constexpr size_t kSmallStack = 512 * 1024;
#endif
#else
constexpr size_t kSmallStack = 512 * 1024;
#endif
TEST_F(JsonTest, NestingAtTheLimitParsesOnASmallStack) {
    std::string text;
    for (int i = 0; i < kMaxDepth / 2; ++i) text += R"([{"k":)";
    text += "7";
    for (int i = 0; i < kMaxDepth / 2; ++i) text += "}]";
    struct Run {
        const std::string* text;
        bool parsed = false;
        std::string written;
    } run{&text, false, {}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
    pthread_t thread;
    auto body = [](void* arg) -> void* {
        auto* r = static_cast<Run*>(arg);
        ThreadAttachScope attached;
        System::Object* v = nullptr;
        r->parsed = TryParse(*r->text, v);
        if (r->parsed) r->written = Write(v);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(run.parsed);
    EXPECT_EQ(run.written, text);
}

TEST_F(JsonTest, WriterIsCompactOrderedAndSpellsNumbersSoTheyReadBack) {
    auto* object = New<JsonObject>();
    object->set_Item(S("z"), Box(int64_t{-12}));
    object->set_Item(S("a"), Box(2.0));
    object->set_Item(S("f"), Box(1.5));
    object->set_Item(S("big"), Box(1e21));
    object->set_Item(S("tiny"), Box(1e-5));
    object->set_Item(S("third"), Box(1.0 / 3));
    object->set_Item(S("nan"), Box(std::nan("")));
    object->set_Item(S("i32"), Box(int32_t{7}));
    object->set_Item(S("single"), Box(0.1f));
    object->set_Item(S("t"), Box(true));
    object->set_Item(S("n"), nullptr);
    auto* list = New<JsonArray>();
    list->Add(S("q\"\\\n\x01/\xC3\xA9"));
    list->Add(System::String::NewUtf16(u"lone\xDC00"));
    object->set_Item(S("list"), list);
    EXPECT_EQ(Write(object),
              "{\"z\":-12,\"a\":2,\"f\":1.5,\"big\":1.0E+21,\"tiny\":1.0E-05,\"third\":0.3333333333333333,\"nan\":null,"
              "\"i32\":7,\"single\":0.1,\"t\":true,\"n\":null,"
              "\"list\":[\"q\\\"\\\\\\n\\u0001/\xC3\xA9\",\"lone\xEF\xBF\xBD\"]}");
    EXPECT_EQ(U(WriteString(list)), "[\"q\\\"\\\\\\n\\u0001/\xC3\xA9\",\"lone\xEF\xBF\xBD\"]");
    EXPECT_EQ(Write(nullptr), "null");

    EXPECT_EQ(Write(Box(char16_t{u'x'})), "\"x\"");  // other objects as their text
    // A double whose shortest digits are not its exact integer keeps a point (or it would read back
    // as another integer); one that is an integer of the same value is written as that integer.
    EXPECT_EQ(Write(Box(44444444444444448.0)), "44444444444444450.0");
    EXPECT_EQ(Write(Box(123456789012345.0)), "123456789012345");
}

TEST_F(JsonTest, WriterRefusesValuesNestedTooDeeplyOrContainingThemselves) {
    auto* cycle = New<JsonArray>();
    cycle->Add(cycle);
    auto* typed = New<List<int32_t>>();
    typed->Add(1);
    for (System::Object* value : {static_cast<System::Object*>(cycle), static_cast<System::Object*>(typed)}) {
        System::Exception* error = CatchManaged([&] { Write(value); });
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(GetObjectClass(error), ClassOf<System::ArgumentException>());
    }
}

TEST_F(JsonTest, ParseWriteParseGivesEqualValues) {
    const char* corpus[] = {
        R"({"player":{"name":"Ren","level":12,"ap":30,"ap_rest_second":600.5,"rates":{"1":100,"2":40}},"ok":true})",
        R"([1,-1,0,2.0,2.5,-0.0,1.0e21,1.5e-7,123456789012345.0,1.0e15,9223372036854775807,-9223372036854775808])",
        R"([44444444444444444.4444,12345678901234567.0,9007199254740993.0,-99999999999999999.5,1.0e17])",
        R"(["","\u0000","\ud83d\ude00","caf\u00e9",null,false,[],{},[[[]]]])",
        R"({"a":{"a":{"a":{"a":[{"b":null}]}}},"a2":0.30000000000000004,"e":4.9e-324,"m":1.7976931348623157e308})",
        "12",
        "\"x\"",
    };
    for (const char* text : corpus) {
        System::Object* first = nullptr;
        ASSERT_TRUE(TryParse(std::string(text), first)) << text;
        const std::string written = Write(first);
        System::Object* second = nullptr;
        ASSERT_TRUE(TryParse(written, second)) << written;
        EXPECT_TRUE(ValueEquals(first, second)) << text << "\n" << written;
        EXPECT_EQ(Write(second), written);
    }
    EXPECT_FALSE(ValueEquals(Parse(std::string("[1,2]")), Parse(std::string("[2,1]"))));
    EXPECT_FALSE(ValueEquals(Parse(std::string(R"({"a":1,"b":2})")), Parse(std::string(R"({"b":2,"a":1})"))));
    EXPECT_FALSE(ValueEquals(Parse(std::string("2.5")), Parse(std::string("2"))));
    EXPECT_FALSE(ValueEquals(Parse(std::string("\"1\"")), Parse(std::string("1"))));
}

// A long answer shares the boxes of numbers and the strings of short texts it repeats: each value must
// still read back as its own kind and value wherever it repeats, whatever the caches hold: an integer
// and a double of the same bits, both zeros, the edges of the shared integers, texts at the length
// limits, wide texts.
TEST_F(JsonTest, RepeatedValuesInALongTextKeepTheirKindAndValue) {
    const std::vector<std::string> tokens = {
        "4617315517961601024",
        "5.0",
        "-0.0",
        "0.0",
        "0",
        "-0",
        "1023",
        "1024",
        "16383",
        "16384",
        "-128",
        "-129",
        "123456789",
        "123456789.5",
        "-123456789",
        "9223372036854775807",
        "2.5",
        "2.50",
        R"("abcdefghijklmnop")",
        R"("abcdefghijklmnopq")",
        R"("abcdefghijklmnopqrstuvwxyz012345")",
        R"("abcdefghijklmnopqrstuvwxyz0123456")",
        R"("2024-06-01T00:00:00+09:00")",
        "\"caf\xC3\xA9\"",
        R"("")",
        "true",
        "false",
        "null",
    };
    std::string text = "[";
    for (int round = 0; round < 40; ++round) {
        for (size_t i = 0; i < tokens.size(); ++i)
            text += (text.size() > 1 ? "," : "") + tokens[(i + round) % tokens.size()];
    }
    text += "]";
    ASSERT_GE(text.size(), 2048u);  // long enough for the parse to share what repeats
    System::Object* parsed = Parse(text);
    ASSERT_EQ(KindOf(parsed), Kind::Array);
    auto* list = static_cast<JsonArray*>(parsed);
    ASSERT_EQ(list->Count(), static_cast<int32_t>(40 * tokens.size()));
    for (int32_t i = 0; i < list->Count(); ++i) {
        const std::string& token = tokens[(static_cast<size_t>(i % static_cast<int32_t>(tokens.size())) +
                                           static_cast<size_t>(i / static_cast<int32_t>(tokens.size()))) %
                                          tokens.size()];
        System::Object* alone = Parse(token);  // a short text: nothing shared
        System::Object* v = (*list)[i];
        ASSERT_EQ(KindOf(v), KindOf(alone)) << token << " at " << i;
        EXPECT_EQ(Write(v), Write(alone)) << token << " at " << i;
        if (KindOf(v) == Kind::Double) {
            EXPECT_EQ(std::signbit(Unbox<double>(v)), std::signbit(Unbox<double>(alone))) << token << " at " << i;
        }
    }
}

// In a long text, a key the code holds as a literal is that literal; either way every key is found by
// its text and keeps its place, a repeated one replacing the earlier value.
TEST_F(JsonTest, KeysOfALongTextAreFoundByTextWhetherOrNotTheyAreLiterals) {
    System::String* literal = MORVA_LITERAL("json_test_interned_key");
    std::string text = "[";
    for (int i = 0; i < 60; ++i) {
        text += std::string(i ? "," : "") + R"({"json_test_interned_key":)" + std::to_string(i) +
                R"(,"json_test_plain_key":"v","json_test_interned_key":)" + std::to_string(i + 1) + "}";
    }
    text += "]";
    ASSERT_GE(text.size(), 2048u);
    auto* list = static_cast<JsonArray*>(Parse(text));
    ASSERT_EQ(KindOf(list), Kind::Array);
    ASSERT_EQ(list->Count(), 60);
    for (int32_t i = 0; i < list->Count(); ++i) {
        JsonObject* object = AsObject((*list)[i]);
        ASSERT_EQ(object->Count(), 2);
        auto entry = object->begin();
        EXPECT_EQ(entry->key, literal);
        EXPECT_EQ(IntegerValue(entry->value), i + 1);
        ++entry;
        EXPECT_EQ(U(entry->key), "json_test_plain_key");
        EXPECT_EQ(IntegerValue(Member(object, "json_test_interned_key")), i + 1);
        EXPECT_EQ(U(static_cast<System::String*>(Member(object, "json_test_plain_key"))), "v");
    }
}

// A list's elements mostly repeat their keys place by place; where they do not (a key that differs only
// in its last bytes or its length, another order, one missing, an escape spelling the same key, a longer
// or non-ASCII key, an element nested inside at the same depth's places) each key is still its own text.
TEST_F(JsonTest, KeysOfAListsElementsAreTheirOwnTextsWhereverTheyDiffer) {
    const std::vector<std::vector<std::string>> shapes = {
        {"correction_hp", "correction_sp", "rate"},
        {"correction_sp", "correction_hp", "rate"},
        {"correction_hq", "correction_h", "rat\\u0065"},
        {"rate"},
        {"correction_hp", "r\\u00e4te", "a_key_longer_than_the_texts_the_cache_holds_for_its_part"},
    };
    std::string text = "[";
    std::vector<std::vector<std::string>> expected;
    for (int i = 0; i < 100; ++i) {
        const std::vector<std::string>& keys = shapes[size_t(i / 2 * 7 % 5)];  // in pairs, then another
        text += i ? ",{" : "{";
        std::vector<std::string> decoded;
        for (size_t k = 0; k < keys.size(); ++k) {
            text += (k ? ",\"" : "\"") + keys[k] + "\":" + std::to_string(i * 10 + int(k));
            std::string key = keys[k];
            if (key == "rat\\u0065") key = "rate";
            if (key == "r\\u00e4te") key = "r\xC3\xA4te";
            decoded.push_back(key);
        }
        if (i % 9 == 0) text += R"(,"inner":{"correction_sp":1,"rate":2})";
        text += "}";
        expected.push_back(decoded);
    }
    text += "]";
    ASSERT_GE(text.size(), 2048u);
    auto* list = static_cast<JsonArray*>(Parse(text));
    ASSERT_EQ(KindOf(list), Kind::Array);
    ASSERT_EQ(list->Count(), 100);
    for (int32_t i = 0; i < list->Count(); ++i) {
        SCOPED_TRACE(i);
        JsonObject* object = AsObject((*list)[i]);
        const std::vector<std::string>& keys = expected[size_t(i)];
        ASSERT_EQ(object->Count(), int32_t(keys.size()) + (i % 9 == 0 ? 1 : 0));
        int32_t k = 0;
        for (auto& entry : *object) {
            if (k == int32_t(keys.size())) {
                EXPECT_EQ(U(entry.key), "inner");
                JsonObject* inner = AsObject(entry.value);
                EXPECT_EQ(IntegerValue(Member(inner, "correction_sp")), 1);
                EXPECT_EQ(IntegerValue(Member(inner, "rate")), 2);
                break;
            }
            EXPECT_EQ(U(entry.key), keys[size_t(k)]);
            EXPECT_EQ(IntegerValue(entry.value), i * 10 + k);
            EXPECT_EQ(IntegerValue(Member(object, keys[size_t(k)].c_str())), i * 10 + k);
            ++k;
        }
    }
}

// The shared integer boxes are made when first met, by whichever thread meets them: parses on several
// threads at once all read their own values.
TEST_F(JsonTest, IntegersFirstMetOnSeveralThreadsAtOnceReadTheirValues) {
    std::string text = "[";
    for (int v = 1000; v <= 16400; ++v) text += (v > 1000 ? "," : "") + std::to_string(v);
    text += "]";
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            ThreadAttachScope attached;
            auto* list = static_cast<JsonArray*>(Parse(text));
            if (list == nullptr || list->Count() != 16400 - 1000 + 1) {
                wrong.fetch_add(1);
                return;
            }
            for (int32_t i = 0; i < list->Count(); ++i) {
                if (KindOf((*list)[i]) != Kind::Integer || IntegerValue((*list)[i]) != 1000 + i) wrong.fetch_add(1);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(JsonTest, ParsedValuesSurviveCollections) {
    std::string text = "[";
    for (int i = 0; i < 2000; ++i)
        text += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i * 1000) + R"(,"name":"n)" +
                std::to_string(i) + R"(","rate":)" + std::to_string(i) + ".5}";
    text += "]";
    System::Object* v = Parse(text);
    Collect();
    auto* list = static_cast<JsonArray*>(v);
    ASSERT_EQ(list->Count(), 2000);
    auto* last = static_cast<JsonObject*>((*list)[1999]);
    EXPECT_EQ(IntegerValue(last->get_Item(S("id"))), 1999000);
    EXPECT_EQ(U(static_cast<System::String*>(last->get_Item(S("name")))), "n1999");
    EXPECT_EQ(Unbox<double>(last->get_Item(S("rate"))), 1999.5);
}

// A long text's objects and lists are made together (a short one's each on its own): either way they answer, change
// and grow alike, across collections.
TEST_F(JsonTest, ALongTextsObjectsAndListsChangeAndGrowAsAShortTextsDo) {
    for (int elements : {2, 300}) {
        std::string text = "[";
        for (int i = 0; i < elements; ++i)
            text += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"tags":["a","b"],"o":{},"l":[]})";
        text += "]";
        SCOPED_TRACE(text.size());
        auto* list = static_cast<JsonArray*>(Parse(text));
        Collect();
        ASSERT_EQ(KindOf(list), Kind::Array);
        ASSERT_EQ(list->Count(), elements);
        EXPECT_EQ(list->Capacity(), elements);
        JsonObject* first = AsObject((*list)[0]);
        for (int k = 0; k < 10; ++k) first->set_Item(S(("k" + std::to_string(k)).c_str()), Box(int64_t{k}));
        EXPECT_TRUE(first->Remove(S("id")));
        auto* tags = static_cast<JsonArray*>(first->get_Item(S("tags")));
        tags->Add(S("c"));
        tags->Insert(0, S("z"));
        tags->RemoveAt(1);
        AsObject(first->get_Item(S("o")))->Add(S("x"), nullptr);
        static_cast<JsonArray*>(first->get_Item(S("l")))->Add(nullptr);
        for (int k = 0; k < 5; ++k) list->Add(Box(true));
        Collect();
        EXPECT_EQ(Write(first), R"({"tags":["z","b","c"],"o":{"x":null},"l":[null],"k0":0,"k1":1,"k2":2,"k3":3,)"
                                R"("k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9})");
        ASSERT_EQ(list->Count(), elements + 5);
        EXPECT_EQ(Write((*list)[elements - 1]),
                  R"({"id":)" + std::to_string(elements - 1) + R"(,"tags":["a","b"],"o":{},"l":[]})");
        EXPECT_EQ(Write((*list)[elements + 4]), "true");
    }
}

// The conversions work on the value's kind; they must give exactly what parsing its text form gives.
TEST_F(JsonTest, TextFormConversionsMatchParsingTheTextForm) {
    const double doubles[] = {0.0,
                              -0.0,
                              2.0,
                              1.5,
                              2.5,
                              -3.5,
                              1e14,
                              999999999999999.0,
                              1e15,
                              123456789012345.6,
                              2147483647.0,
                              2147483648.0,
                              -2147483648.0,
                              -2147483649.0,
                              2.0000000000000004,
                              0.9999999999999999,
                              1e-5,
                              0.0001,
                              3.4028234e38,
                              3.5e38,
                              1e300,
                              1e21,
                              16777217.0,
                              9007199254740993.0,
                              4.9e-324,
                              std::numeric_limits<double>::infinity()};
    const int64_t integers[] = {0,
                                5,
                                -5,
                                2147483647,
                                2147483648,
                                -2147483648,
                                -2147483649,
                                16777217,
                                std::numeric_limits<int64_t>::max(),
                                std::numeric_limits<int64_t>::min()};
    const char* texts[] = {"12",  " 12 ", "-7",         "1.5", "1e3",       "1,000", "TRUE", " false ",
                           "abc", "",     "2147483648", "NaN", "-Infinity", "1e39",  "0x10"};
    std::vector<System::Object*, gc_allocator<System::Object*>> values;
    for (double d : doubles) values.push_back(Box(d));
    for (int64_t i : integers) values.push_back(Box(i));
    for (const char* t : texts) values.push_back(S(t));
    values.push_back(Box(true));
    values.push_back(Box(false));
    values.push_back(Box(2.5f));
    values.push_back(Parse(std::string("[1]")));
    for (System::Object* v : values) {
        System::String* text = TextForm(v);
        ASSERT_NE(text, nullptr);
        const std::u16string_view t = text->View();
        const std::string label = U(text);
        int32_t i32a = 0, i32b = 0;
        ASSERT_EQ(TextFormToInt32(v, i32a), corlib::TryParseInt32(t, i32b)) << label;
        EXPECT_EQ(i32a, i32b) << label;
        int64_t i64a = 0, i64b = 0;
        ASSERT_EQ(TextFormToInt64(v, i64a), corlib::TryParseInt64(t, i64b)) << label;
        EXPECT_EQ(i64a, i64b) << label;
        double da = 0, db = 0;
        ASSERT_EQ(TextFormToDouble(v, da), corlib::TryParseDouble(t, db)) << label;
        EXPECT_TRUE(da == db || (std::isnan(da) && std::isnan(db))) << label;
        float fa = 0, fb = 0;
        ASSERT_EQ(TextFormToSingle(v, fa), corlib::TryParseSingle(t, fb)) << label;
        EXPECT_TRUE(fa == fb || (std::isnan(fa) && std::isnan(fb))) << label;
        bool ba = false, bb = false;
        ASSERT_EQ(TextFormToBoolean(v, ba), corlib::TryParseBoolean(t, bb)) << label;
        EXPECT_EQ(ba, bb) << label;
    }
    EXPECT_EQ(TextForm(nullptr), nullptr);
    EXPECT_EQ(U(TextForm(Box(1e21))), "1E+21");
    EXPECT_EQ(U(TextForm(Box(2.0))), "2");
    EXPECT_EQ(U(TextForm(Box(true))), "True");
    EXPECT_EQ(U(TextForm(Parse(std::string(R"({"a":[1,2.5]})")))), R"({"a":[1,2.5]})");
}

TEST_F(JsonTest, ChangeTypeConversions) {
    struct Case {
        const char* json;
        const char* int32;  // "-" = fails
        const char* int64;
        const char* single;
        const char* boolean;
        const char* text;
    } cases[] = {
        {"5", "5", "5", "5", "True", "5"},
        {"0", "0", "0", "0", "False", "0"},
        {"2.5", "2", "2", "2.5", "True", "2.5"},
        {"3.5", "4", "4", "3.5", "True", "3.5"},
        {"-2.5", "-2", "-2", "-2.5", "True", "-2.5"},
        {"2147483648", "-", "2147483648", "2.147484E+09", "True", "2147483648"},
        {"2147483647.5", "-", "2147483648", "2.147484E+09", "True", "2147483647.5"},
        {"1.0e21", "-", "-", "1E+21", "True", "1E+21"},
        {"true", "1", "1", "1", "True", "True"},
        {"false", "0", "0", "0", "False", "False"},
        {R"("12")", "12", "12", "12", "-", "12"},
        {R"(" 12 ")", "12", "12", "12", "-", " 12 "},
        {R"("1.5")", "-", "-", "1.5", "-", "1.5"},
        {R"("TRUE")", "-", "-", "-", "True", "TRUE"},
        {R"("x")", "-", "-", "-", "-", "x"},
        {"[1]", "-", "-", "-", "-", "-"},
        {"{}", "-", "-", "-", "-", "-"},
        {"null", "-", "-", "-", "-", "-"},
    };
    for (const Case& c : cases) {
        System::Object* v = Parse(std::string(c.json));
        // The converted value's text, "-" when the conversion fails.
        auto show = [v](auto convert, auto value) -> std::string {
            return convert(v, value) ? U(TextForm(Box(value))) : std::string("-");
        };
        EXPECT_EQ(show(ChangeToInt32, int32_t{}), c.int32) << c.json;
        EXPECT_EQ(show(ChangeToInt64, int64_t{}), c.int64) << c.json;
        EXPECT_EQ(show(ChangeToSingle, float{}), c.single) << c.json;
        EXPECT_EQ(show(ChangeToBoolean, bool{}), c.boolean) << c.json;
        System::String* s = nullptr;
        EXPECT_EQ(ChangeToString(v, s) ? U(s) : std::string("-"), c.text) << c.json;
    }
}

TEST_F(JsonTest, TreeReaderWalksWithEmptyNodesAndRefusesWrongShapes) {
    Node root = Node::Parse(std::string_view(
        R"({"boxes":{"block2":{"box1":{"type":"coin","id":"7","amount":50},"box2":null}},
            "drops":[{"drop_id":3,"content":{"amount":2.0}},{"drop_id":" 4 "}],"big":2147483648,"n":5})"));
    Node box = root["boxes"]["block2"]["box1"];
    EXPECT_EQ(U(box["type"].AsString()), "coin");
    EXPECT_EQ(box["id"].AsInt(), 7);
    EXPECT_EQ(box["amount"].AsInt(), 50);
    Node missing = root["boxes"]["block1"]["box3"];  // missing all the way down
    EXPECT_FALSE(missing.IsPresent());
    EXPECT_EQ(missing["type"].AsString(), nullptr);
    EXPECT_EQ(missing["amount"].AsInt(), 0);
    EXPECT_EQ(missing.Count(), 0);
    EXPECT_EQ(root["boxes"]["block2"]["box2"]["type"].AsString(), nullptr);  // a null reads as empty
    ASSERT_EQ(root["drops"].Count(), 2);
    EXPECT_EQ(root["drops"][0]["drop_id"].AsInt(), 3);
    EXPECT_EQ(root["drops"][0]["content"]["amount"].AsInt(), 0);  // a fraction reads as 0
    EXPECT_EQ(U(root["drops"][0]["content"]["amount"].AsString()), "2");
    EXPECT_EQ(root["drops"][1]["drop_id"].AsInt(), 4);
    EXPECT_EQ(root["drops"][1]["content"]["content_type"].AsString(), nullptr);
    EXPECT_FALSE(root["drops"][2].IsPresent());
    EXPECT_FALSE(root["drops"][-1].IsPresent());
    EXPECT_EQ(root["big"].AsInt(), 0);
    EXPECT_EQ(root["drops"].AsString(), nullptr);
    EXPECT_EQ(root["pieces"].Count(), 0);

    // Present values of the wrong shape where an object or array is needed.
    std::function<void()> wrong[] = {
        [&] { root["n"]["x"]; },
        [&] { root["n"].Count(); },
        [&] { root["boxes"].Count(); },
        [&] { root["drops"]["x"]; },
        [&] { root["boxes"][0]; },
        [&] { Node::Parse(std::string_view("{\"a\":")); },
        [&] { Node::Parse(std::string_view(std::string(100000, '['))); },
        [&] { Node::Parse(static_cast<System::String*>(nullptr)); },
    };
    for (auto& step : wrong) {
        System::Exception* error = CatchManaged(step);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(GetObjectClass(error), ClassOf<System::FormatException>()) << U(error->get_Message());
    }
}

// What a parse made, kinds and all (an integer and a double of one value differ, as do a key's texts), or
// "refused": the fingerprint the kept inputs' outcomes are compared by.
void Dump(System::Object* v, std::string& out) {
    char buf[32];
    switch (KindOf(v)) {
        case Kind::Null:
            out += 'n';
            return;
        case Kind::Boolean:
            out += Unbox<bool>(v) ? 't' : 'f';
            return;
        case Kind::Integer:
            std::snprintf(buf, sizeof buf, "i%lld;", static_cast<long long>(IntegerValue(v)));
            out += buf;
            return;
        case Kind::Double: {
            const double d = Unbox<double>(v);
            uint64_t bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            std::snprintf(buf, sizeof buf, "d%016llx;", static_cast<unsigned long long>(bits));
            out += buf;
            return;
        }
        case Kind::String:
            out += 's' + std::to_string(static_cast<System::String*>(v)->Length()) + ':' +
                   U(static_cast<System::String*>(v));
            return;
        case Kind::Array: {
            auto* a = static_cast<JsonArray*>(v);
            out += '[';
            for (int32_t i = 0; i < a->Count(); ++i) Dump((*a)[i], out);
            out += ']';
            return;
        }
        case Kind::Object:
            out += '{';
            for (auto& e : *static_cast<JsonObject*>(v)) {
                Dump(e.key, out);
                Dump(e.value, out);
            }
            out += '}';
            return;
        case Kind::Other:
            break;
    }
    out += '?';
}
std::string Outcome(std::string_view text) {
    System::Object* v = nullptr;
    if (!TryParse(text, v)) return "refused";
    std::string dump;
    Dump(v, dump);
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : dump) h = (h ^ c) * 1099511628211ull;
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The inputs the fuzz targets keep (tools' texts, answers and files of every kind, most of them not JSON)
// read as they always have: each file whole and without its first byte (the answer targets' selector),
// accepted with the same values or refused, as CorpusOutcomes.txt lists them. A file added to the corpus
// is checked once its line is added.
TEST_F(JsonTest, TheKeptFuzzInputsParseAsTheyAlwaysHave) {
    const std::string root = MORVA_SOURCE_DIR;
    std::FILE* list = std::fopen((root + "/platform/managed/json/tests/CorpusOutcomes.txt").c_str(), "r");
    ASSERT_NE(list, nullptr);
    char line[1024];
    int files = 0, accepted = 0;
    while (std::fgets(line, sizeof line, list)) {
        char path[512], whole[32], tail[32];
        if (line[0] == '#' || std::sscanf(line, "%511s %31s %31s", path, whole, tail) != 3) continue;
        std::FILE* f = std::fopen((root + "/" + path).c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        std::string bytes;
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
        std::fclose(f);
        const std::string_view text(bytes);
        const std::string gotWhole = Outcome(text);
        const std::string gotTail = text.empty() ? "refused" : Outcome(text.substr(1));
        EXPECT_EQ(gotWhole + " " + gotTail, std::string(whole) + " " + tail)
            << path << " now reads as: " << path << " " << gotWhole << " " << gotTail;
        ++files;
        accepted += (gotWhole != "refused") + (gotTail != "refused");
    }
    std::fclose(list);
    EXPECT_GE(files, 40);
    EXPECT_GE(accepted, 5);  // the answers among them are read, not only refused
}

}  // namespace
}  // namespace managed::json
