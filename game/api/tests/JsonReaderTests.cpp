// The answer reader: its getters by kind of JSON value, the general conversion with its fatal line,
// nested readers, raw and typed lists and dictionaries, dates, the reads that make an answer
// unreadable, hostile texts, and the list helpers beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/common/CollectionUtils.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "testsupport/GameWorld.h"
#include "testsupport/ManagedText.h"

namespace {
using managedtest::S;
using managedtest::U;
using Vantor::Common::Api::JsonReader;
namespace json = managed::json;

// Runs JsonReader over small JSON texts and checks how each family of reads meets a bad value: the
// scalar getters fall back quietly, GetValue falls back and writes one Fatal line, and the typed
// lists raise a FormatException that names the key. ReaderFatalLog is the logger handler that
// collects those lines, and the fixture installs a new one for each test. The tables wrap a single
// value as member "k" through Holding, and FormatError turns a raised exception into text that can
// be compared. The last test covers CollectionUtils and needs no reader.
class ReaderFatalLog : public Pinwale::ILoggerHandler {
    MORVA_CLASS_NAMED("Tests", ReaderFatalLog, "JsonReaderFatalLog", System::Object)
  public:
    void HandleLog(Pinwale::LoggerReport* report) override {
        if (report->get_LogLevel() == Pinwale::LogLevel::Fatal) {
            // Stores caller and message as one text, the form in which the GetValue test compares
            // whole lines.
            lines.push_back(U(report->get_CallerName()) + ": " + U(report->get_Message()));
        }
    }
    std::vector<std::string> lines;
};
// Tells the managed runtime about the interface as well; the C++ base class alone does not
// register it there.
MORVA_BIND(ReaderFatalLog) { b.Interface<Pinwale::ILoggerHandler>(); }

class JsonReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gametest::EnsureGameWorld();
        // SetUp runs before each test, but the class must be registered only once per process,
        // hence the static flag.
        static bool registered = false;
        if (!registered) {
            registered = true;
            managed::ClassList<ReaderFatalLog>::Register(managed::GetGameImage());
        }
        // The logger is shared by the whole process, so handlers left by other suites are dropped
        // before this one is added.
        Pinwale::Logger::ResetForTests();
        fatal = managed::New<ReaderFatalLog>();
        Pinwale::Logger::AddHandler(fatal);
    }
    void TearDown() override { Pinwale::Logger::ResetForTests(); }

    static JsonReader* Reader(const std::string& text) { return managed::New<JsonReader>(S(text.c_str())); }
    // A reader over {"k": value}, or {} for a null value text.
    static JsonReader* Holding(const char* value) {
        // A null pointer gives "{}", where the key is absent, while the text "null" gives
        // {"k":null}, where it is present without a value. The tables test both, as some reads
        // tell them apart.
        return Reader(value ? std::string("{\"k\":") + value + "}" : std::string("{}"));
    }
    // The FormatException a read raises ("" when it raises none).
    static std::string FormatError(const std::function<void()>& read) {
        System::Exception* error = managed::CatchManaged(read);
        if (!error) return "";
        // Compares the exact class, so an exception of a derived or unrelated type fails even if
        // its message fits.
        EXPECT_EQ(managed::GetObjectClass(error), managed::ClassOf<System::FormatException>());
        return U(error->get_Message());
    }

    ReaderFatalLog* fatal = nullptr;
};

TEST_F(JsonReaderTest, ScalarGettersByKindOfValue) {
    // "-": the getter's default (GetString "D", numbers 7); bool: the value both defaults agree on.
    struct Case {
        const char* value;  // JSON text of the member; null: the key is absent
        const char* text;
        const char* integer;
        const char* longInteger;
        const char* single;
        const char* number;
        const char* boolean;
    } cases[] = {
        {nullptr, "-", "-", "-", "-", "-", "-"},
        {"null", "-", "-", "-", "-", "-", "-"},
        {"5", "5", "5", "5", "5", "5", "-"},
        {"2.0", "2", "2", "2", "2", "2", "-"},
        {"1.5", "1.5", "-", "-", "1.5", "1.5", "-"},
        {"2.5", "2.5", "-", "-", "2.5", "2.5", "-"},
        {"3.5", "3.5", "-", "-", "3.5", "3.5", "-"},
        {"true", "True", "-", "-", "-", "-", "true"},
        {"false", "False", "-", "-", "-", "-", "false"},
        {"\"12\"", "12", "12", "12", "12", "12", "-"},
        {"\" 12 \"", " 12 ", "12", "12", "12", "12", "-"},
        {"\"TRUE\"", "TRUE", "-", "-", "-", "-", "true"},
        {"\"false\"", "false", "-", "-", "-", "-", "false"},
        {"\"abc\"", "abc", "-", "-", "-", "-", "-"},
        {"\"1.5\"", "1.5", "-", "-", "1.5", "1.5", "-"},
        {"1e5", "0", "0", "0", "0", "0", "-"},  // exponent without a point: the integer 0
        {"99999999999999999999", "0", "0", "0", "0", "0", "-"},
        {"1.0e21", "1E+21", "-", "-", "1e21", "1e21", "-"},
        {"2147483648", "2147483648", "-", "2147483648", "2147483648", "2147483648", "-"},
        {"-2147483648", "-2147483648", "-2147483648", "-2147483648", "-2147483648", "-2147483648", "-"},
        {"{\"x\":[1,2.5]}", "{\"x\":[1,2.5]}", "-", "-", "-", "-", "-"},
        {"[1]", "[1]", "-", "-", "-", "-", "-"},
    };
    for (const Case& c : cases) {
        JsonReader* r = Holding(c.value);
        // Streaming a null char pointer is undefined, so the absent case gets a printable name.
        const char* label = c.value ? c.value : "(absent)";
        EXPECT_EQ(U(r->GetString(S("k"), S("D"))), std::string(c.text) == "-" ? "D" : c.text) << label;
        // All numeric getters are compared as double, with "-" standing for the default 7.
        auto expectNumber = [&](double got, const char* expected, const char* getter, bool single = false) {
            double want = std::string(expected) == "-" ? 7.0 : std::stod(expected);
            // A float getter can return only the nearest float, so the expected number is rounded
            // the same way. 1e21, for one, has no exact float.
            if (single) want = static_cast<float>(want);
            EXPECT_EQ(got, want) << label << " " << getter;
        };
        // No rounding here: 1.5 gives the default, unlike GetValue further down. 2147483648 is one
        // past the 32-bit range, so GetInt falls back while GetLong reads it.
        expectNumber(r->GetInt(S("k"), 7), c.integer, "GetInt");
        expectNumber(static_cast<double>(r->GetLong(S("k"), 7)), c.longInteger, "GetLong");
        expectNumber(r->GetFloat(S("k"), 7.0f), c.single, "GetFloat", true);
        expectNumber(r->GetDouble(S("k"), 7.0), c.number, "GetDouble");
        // Reads twice with opposite defaults. A real boolean gives the same answer both times; if
        // the answer follows the default, the value was not taken, which the table writes as "-".
        const bool a = r->GetBool(S("k"), false), b = r->GetBool(S("k"), true);
        EXPECT_EQ(a == b ? (a ? "true" : "false") : "-", std::string(c.boolean)) << label;
    }
    // None of the fallbacks above may log, however wrong the value was.
    EXPECT_TRUE(fatal->lines.empty());
}

// A reader looks for a key first just after the last one it found: keys read in any order, absent,
// repeated or after entries were removed and added again still give their own values.
TEST_F(JsonReaderTest, KeysReadInAnyOrderGiveTheirOwnValues) {
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},         // the document's order
        {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},         // backwards
        {0, 2, 4, 6, 8, 1, 3, 5, 7, 9},         // every second key, twice over
        {0, 0, 1, 1, 9, 9, 5, 5},               // each read twice
        {-1, 0, -1, 1, -1, -1, -1, -1, 2, -1},  // absent keys between present ones
        {4, 5, 6, 0, 1, 2, 3, 7, 8, 9},         // starting in the middle
    };
    std::string text = "{";
    // Builds {"k0":100,"k1":101,...,"k9":109}. The value names its key, so a read that lands on a
    // neighbour shows at once, and -7 can only be the default.
    for (int k = 0; k < 10; ++k) text += (k ? ",\"k" : "\"k") + std::to_string(k) + "\":" + std::to_string(100 + k);
    text += "}";
    JsonReader* shared = Reader(text);  // one reader over every order, its place kept between them
    for (const std::vector<int>& order : orders) {
        // Starts each order without a remembered place, while the shared reader enters it wherever
        // the previous order ended.
        JsonReader* fresh = Reader(text);
        for (int k : order) {
            const std::string key = k < 0 ? "absent" : "k" + std::to_string(k);
            const int32_t expected = k < 0 ? -7 : 100 + k;
            EXPECT_EQ(fresh->GetInt(S(key.c_str()), -7), expected) << key;
            EXPECT_EQ(shared->GetInt(S(key.c_str()), -7), expected) << key;
        }
    }
    // A dictionary made by hand: a removed entry's slot reused by a later key, at the old one's place.
    auto* object = managed::New<json::JsonObject>();
    // The values are boxed as 64-bit integers, and GetInt must still narrow them to 32 bits.
    for (int k = 0; k < 6; ++k) object->set_Item(S(("k" + std::to_string(k)).c_str()), managed::Box<int64_t>(k));
    object->Remove(S("k2"));
    object->Remove(S("k3"));
    object->set_Item(S("late"), managed::Box<int64_t>(42));
    auto* reader = managed::New<JsonReader>(object);
    for (const char* key : {"k0", "k1", "k2", "k3", "late", "k4", "k5", "late", "k0"}) {
        const std::string name = key;
        // The digit is taken from the second character of the name, which works because these keys
        // have one digit. "late" and the removed keys are sorted out first.
        const int32_t expected = name == "late" ? 42 : name == "k2" || name == "k3" ? -7 : name[1] - '0';
        EXPECT_EQ(reader->GetInt(S(key), -7), expected) << key;
    }
    // Its owner empties it after the reader's place went past the end of what is left.
    EXPECT_EQ(reader->GetInt(S("k5"), -7), 5);
    // The reader wraps this object, so the emptying is visible to it at once. Its remembered place
    // now lies beyond the last entry and must not be used unchecked.
    object->Clear();
    EXPECT_EQ(reader->GetInt(S("k5"), -7), -7);
    EXPECT_FALSE(reader->HasField(S("k0")));
}

TEST_F(JsonReaderTest, GetValueConvertsGenerallyAndWritesOneFatalLinePerFailure) {
    // "-": the conversion fails (the default, one fatal line).
    struct Case {
        const char* value;
        const char* integer;
        const char* longInteger;
        const char* single;
        const char* boolean;
        const char* text;
    } cases[] = {
        {"5", "5", "5", "5", "True", "5"},
        {"0", "0", "0", "0", "False", "0"},
        {"1.5", "2", "2", "1.5", "True", "1.5"},
        {"2.5", "2", "2", "2.5", "True", "2.5"},
        {"3.5", "4", "4", "3.5", "True", "3.5"},
        {"2147483648", "-", "2147483648", "2.147484E+09", "True", "2147483648"},
        {"true", "1", "1", "1", "True", "True"},
        {"false", "0", "0", "0", "False", "False"},
        {"\" -12 \"", "-12", "-12", "-12", "-", " -12 "},
        {"\"1.5\"", "-", "-", "1.5", "-", "1.5"},
        {"\"True\"", "-", "-", "-", "True", "True"},
        {"\"x\"", "-", "-", "-", "-", "x"},
        {"{}", "-", "-", "-", "-", "-"},
        {"[1]", "-", "-", "-", "-", "-"},
    };
    // Halves round to the even neighbour when converted to an integer: 1.5 and 2.5 both give 2,
    // and 3.5 gives 4. Text is stricter, so "1.5" in quotes converts to a float but not to an
    // integer.
    for (const Case& c : cases) {
        JsonReader* r = Holding(c.value);
        // A failure gives the default and writes exactly one line.
        auto check = [&](auto read, auto fallback, const char* expected, const char* what) {
            const size_t before = fatal->lines.size();
            const auto got = read(fallback);
            // A failure needs both signs, one new line and the default handed back. A line
            // together with some other value is not taken as a failure, so its text is compared
            // and the case fails.
            const bool failed = fatal->lines.size() == before + 1 && got == fallback;
            EXPECT_LE(fatal->lines.size(), before + 1) << c.value << " " << what;
            // Boxing gives one text form for all value types, such as "True" for a boolean or
            // "2.147484E+09" for a float.
            EXPECT_EQ(failed ? std::string("-") : U(json::TextForm(managed::Box(got))), expected)
                << c.value << " " << what;
        };
        // -77 is not an expected result in the table, so a converted value cannot pass for the
        // fallback.
        check([&](int32_t d) { return r->GetValue<int32_t>(S("k"), d); }, int32_t{-77}, c.integer, "Int32");
        check([&](int64_t d) { return r->GetValue<int64_t>(S("k"), d); }, int64_t{-77}, c.longInteger, "Int64");
        check([&](float d) { return r->GetValue<float>(S("k"), d); }, -77.0f, c.single, "Single");
        // Here the fallback false is also a proper result, so the logged line alone separates a
        // failed conversion from a converted 0.
        check([&](bool d) { return r->GetValue<bool>(S("k"), d); }, false, c.boolean, "Boolean");
        const size_t before = fatal->lines.size();
        // A string is a reference and is not boxed, so it stays outside the shared check and the
        // new line alone marks the failure.
        System::String* s = r->GetValue<System::String*>(S("k"), S("D"));
        EXPECT_EQ(fatal->lines.size() == before + 1 ? std::string("-") : U(s), c.text) << c.value << " String";
    }
    // Emptied so that the next two failures stand at index 0 and 1.
    fatal->lines.clear();
    Holding("\"x\"")->GetValue<int32_t>(S("k"), 0);
    Holding("[1]")->GetValue<System::String*>(S("k"), nullptr);
    ASSERT_EQ(fatal->lines.size(), 2u);
    EXPECT_EQ(fatal->lines[0], "Vantor.Common.Api.JsonReader: Convert Error! Key \"k\" could not convert to Int32");
    EXPECT_EQ(fatal->lines[1], "Vantor.Common.Api.JsonReader: Convert Error! Key \"k\" could not convert to String");
    // An absent key and a null give the default without a line.
    EXPECT_EQ(Holding(nullptr)->GetValue<int32_t>(S("k"), 3), 3);
    EXPECT_EQ(Holding("null")->GetValue<bool>(S("k"), true), true);
    EXPECT_EQ(fatal->lines.size(), 2u);
}

TEST_F(JsonReaderTest, KeysNestedReadersAndRawLists) {
    // "b" occurs twice, so the six members give five keys. The later value 7 wins, but the key
    // keeps its first place.
    JsonReader* r = Reader(R"({"b":1,"a":{"x":2},"n":null,"five":5,"list":[{"c":3},5,null],"b":7})");
    System::Collections::Generic::List<System::String*>* keys = r->Getkeys();
    ASSERT_EQ(keys->Count(), 5);
    EXPECT_EQ(U((*keys)[0]), "b");  // document order, a repeated key kept at its first place
    EXPECT_EQ(U((*keys)[1]), "a");
    EXPECT_EQ(r->GetInt(S("b"), 0), 7);
    // A member that holds null still counts as present.
    EXPECT_TRUE(r->HasField(S("n")));
    EXPECT_FALSE(r->HasField(S("missing")));

    EXPECT_EQ(r->GetField(S("a"))->GetInt(S("x"), 0), 2);
    EXPECT_EQ(r->GetJsonReader(S("a"))->GetInt(S("x"), 0), 2);
    EXPECT_TRUE(r->GetField(S("five"))->IsNull());  // GetField: a null reader over a non-object
    EXPECT_EQ(r->GetJsonReader(S("five")), nullptr);
    for (const char* key : {"n", "missing"}) {
        EXPECT_EQ(r->GetField(S(key)), nullptr) << key;
        EXPECT_EQ(r->GetJsonReader(S(key)), nullptr) << key;
    }

    // Elements that are not objects stay in the list as null readers, so an index here matches the
    // index in the JSON list.
    System::Collections::Generic::List<JsonReader*>* readers = r->GetJsonReaderList(S("list"));
    ASSERT_EQ(readers->Count(), 3);
    EXPECT_EQ((*readers)[0]->GetInt(S("c"), 0), 3);
    EXPECT_TRUE((*readers)[1]->IsNull());
    EXPECT_TRUE((*readers)[2]->IsNull());
    EXPECT_EQ(r->GetJsonReaderList(S("missing"))->Count(), 0);

    JsonReader::ObjectList* raw = r->GetList(S("list"));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw, r->GetList(S("list")));  // a view of the answer, not a copy
    // An absent list comes back empty, but a present null or a value that is not a list gives a
    // null pointer, so a caller still has to check for null.
    JsonReader::ObjectList* absent = r->GetList(S("missing"));
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->Count(), 0);
    EXPECT_EQ(r->GetList(S("n")), nullptr);
    EXPECT_EQ(r->GetList(S("five")), nullptr);

    // Writing the answer back keeps the member order, adds no spaces and escapes the quote again.
    EXPECT_EQ(U(Reader(R"({"b":1,"a":[true,null,"x\"y"],"c":2.5})")->ToString()),
              R"({"b":1,"a":[true,null,"x\"y"],"c":2.5})");
    // The member is added after the reader was made and is still found, so the reader sees later
    // changes of its object.
    auto* wrapped = managed::New<json::JsonObject>();
    auto* wrapper = managed::New<JsonReader>(wrapped);
    wrapped->set_Item(S("late"), managed::Box(int64_t{4}));  // wrapped, not copied
    EXPECT_EQ(wrapper->GetInt(S("late"), 0), 4);
    EXPECT_EQ(wrapper->GetDictionaryStringObject(S("missing"))->Count(), 0);
}

TEST_F(JsonReaderTest, ParseListGivesTheListOfTheRequestedType) {
    // Gives the parsed root only if it already has the requested type. An object, a cut-off text
    // and a null string all give null and raise nothing.
    json::JsonArray* list = JsonReader::ParseList<json::JsonArray>(S("[1,\"a\",{}]"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(JsonReader::ParseList<json::JsonArray>(S("{\"a\":1}")), nullptr);
    EXPECT_EQ(JsonReader::ParseList<json::JsonArray>(S("[1,")), nullptr);
    EXPECT_EQ(JsonReader::ParseList<json::JsonArray>(nullptr), nullptr);
    // Both numbers would fit, but the parser builds a JsonArray and the elements are not converted
    // into another list type.
    EXPECT_EQ((JsonReader::ParseList<managed::List<int32_t>>(S("[1,2]"))), nullptr);
}

TEST_F(JsonReaderTest, TypedListsConvertEveryElementOrMakeTheAnswerUnreadable) {
    // Ends each element with a comma, so an empty result can only mean an empty list. Strings get
    // their own version below because they are not boxed.
    auto join = [](auto* list) {
        std::string out;
        for (int32_t i = 0; i < list->Count(); ++i) out += U(json::TextForm(managed::Box((*list)[i]))) + ",";
        return out;
    };
    auto joinTexts = [](managed::List<System::String*>* list) {
        std::string out;
        for (int32_t i = 0; i < list->Count(); ++i) out += U((*list)[i]) + ",";
        return out;
    };
    // Each element as GetJsonReaderList's reader of it would read, through the one reader ReadEach aims.
    auto each = [](JsonReader* r) {
        std::string out;
        // One reader is moved from element to element, so e stands for its element only inside
        // this call. The text is therefore taken out at once.
        JsonReader::ReadEach(r->GetObjectList(S("k")), [&](JsonReader* e, int32_t i) {
            // IsNull has to be asked first, since reading a key from a null reader raises. An
            // object without "c" gives -1.
            out += std::to_string(i) + (e->IsNull() ? "=null," : "=" + std::to_string(e->GetInt(S("c"), -1)) + ",");
        });
        return out;
    };
    // The read functions capture the helpers above by reference, so they need std::function and
    // cannot be plain function pointers.
    struct Case {
        const char* value;
        std::function<std::string(JsonReader*)> read;
        const char* expected;  // "!": FormatException naming the key
    } cases[] = {
        {"[1,2,3]", [&](JsonReader* r) { return join(r->GetIntList(S("k"))); }, "1,2,3,"},
        {"[1,\"2\",\" 3 \",2.0]", [&](JsonReader* r) { return join(r->GetIntList(S("k"))); }, "1,2,3,2,"},
        {nullptr, [&](JsonReader* r) { return join(r->GetIntList(S("k"))); }, ""},
        {"[1,null]", [&](JsonReader* r) { return join(r->GetIntList(S("k"))); }, "!"},
        {"[1.5]", [&](JsonReader* r) { return join(r->GetIntList(S("k"))); }, "!"},
        {"[true]", [&](JsonReader* r) { return join(r->GetIntList(S("k"))); }, "!"},
        {"[2147483648]", [&](JsonReader* r) { return join(r->GetIntList(S("k"))); }, "!"},
        {"null", [&](JsonReader* r) { return join(r->GetIntList(S("k"))); }, "!"},
        {"{\"a\":1}", [&](JsonReader* r) { return join(r->GetIntList(S("k"))); }, "!"},
        {"[1,2.5,\"3.5\"]", [&](JsonReader* r) { return join(r->GetFloatList(S("k"))); }, "1,2.5,3.5,"},
        {"[\"x\"]", [&](JsonReader* r) { return join(r->GetFloatList(S("k"))); }, "!"},
        {"[true,\" FALSE \"]", [&](JsonReader* r) { return join(r->GetBoolList(S("k"))); }, "True,False,"},
        {"[1]", [&](JsonReader* r) { return join(r->GetBoolList(S("k"))); }, "!"},
        {"[1,2.0,true,\"a\",{\"b\":1}]", [&](JsonReader* r) { return joinTexts(r->GetStringList(S("k"))); },
         "1,2,True,a,{\"b\":1},"},
        {"[\"a\",null]", [&](JsonReader* r) { return joinTexts(r->GetStringList(S("k"))); }, "!"},
        {"[{},5,null]", [&](JsonReader* r) { return std::to_string(r->GetJsonReaderList(S("k"))->Count()); }, "3"},
        {"5", [&](JsonReader* r) { return std::to_string(r->GetJsonReaderList(S("k"))->Count()); }, "!"},
        {"[{\"b\":0,\"c\":1},5,null,{\"c\":2},{}]", each, "0=1,1=null,2=null,3=2,4=-1,"},
        {"[]", each, ""},
        {nullptr, each, ""},
        {"5", each, "!"},
        {"null", each, "!"},
    };
    // Lists are stricter than the scalar getters: 1.5 among integers, or a null element, raises
    // where GetInt would fall back. An absent list is simply empty, while a present null raises.
    // Texts are converted, so [1,"2"," 3 ",2.0] reads as 1,2,3,2.
    for (const Case& c : cases) {
        JsonReader* r = Holding(c.value);
        std::string got;
        // If the read raises, got stays empty and error has the message; otherwise it is the other
        // way round.
        const std::string error = FormatError([&] { got = c.read(r); });
        if (std::string(c.expected) == "!") {
            // Without an exception error is empty and the key is not found in it, so this also
            // fails when a bad list is accepted. The value is streamed unchecked, so a "!" row
            // needs a value text.
            EXPECT_NE(error.find("\"k\""), std::string::npos) << c.value << ": " << error;
        } else {
            EXPECT_EQ(error, "") << (c.value ? c.value : "(absent)");
            EXPECT_EQ(got, c.expected) << (c.value ? c.value : "(absent)");
        }
    }
}

TEST_F(JsonReaderTest, DictionariesByValueKind) {
    JsonReader* r = Reader(R"({"rates":{"1":100,"2":"40","3":0},"mixed":{"a":1,"b":null,"c":true,"d":"t"},
                             "bad":{"a":"x"},"five":5,"n":null,"ids":{"1":"a"," 2 ":[1]},"named":{"x":1}})");
    auto* rates = r->GetDictionaryStringInt(S("rates"));
    ASSERT_EQ(rates->Count(), 3);
    // The value is the text "40" in the JSON and is converted like a list element.
    EXPECT_EQ(rates->get_Item(S("2")), 40);
    EXPECT_EQ(U((*rates->get_Keys())[0]), "1");
    // Reads the member again as another type, so the first read must not have changed the answer.
    auto* floats = r->GetDictionaryStringFloat(S("rates"));
    EXPECT_EQ(floats->get_Item(S("1")), 100.0f);
    auto* texts = r->GetDictionaryStringString(S("mixed"));
    // All four entries stay: the null becomes an empty string and is not dropped, and the boolean
    // becomes "True".
    ASSERT_EQ(texts->Count(), 4);
    EXPECT_EQ(U(texts->get_Item(S("a"))), "1");
    EXPECT_EQ(U(texts->get_Item(S("b"))), "");
    EXPECT_EQ(U(texts->get_Item(S("c"))), "True");
    auto* byId = r->GetDictionaryIntObject(S("ids"));
    ASSERT_EQ(byId->Count(), 2);
    // The key is written " 2 " in the JSON, so spaces around a number are ignored when keys become
    // integers. The key "x" of "named" raises further down.
    EXPECT_TRUE(byId->ContainsKey(2));
    EXPECT_EQ(r->GetDictionaryStringObject(S("mixed")), r->GetDictionaryStringObject(S("mixed")));  // a view
    // This read hands out the answer's own object, so it has nothing to give for a number or a
    // present null and returns null, unlike the converting reads below.
    EXPECT_EQ(r->GetDictionaryStringObject(S("five")), nullptr);
    EXPECT_EQ(r->GetDictionaryStringObject(S("n")), nullptr);

    for (const char* key : {"missing", "n"}) {
        EXPECT_EQ(r->GetDictionaryStringInt(S(key))->Count(), 0) << key;
        EXPECT_EQ(r->GetDictionaryStringFloat(S(key))->Count(), 0) << key;
        EXPECT_EQ(r->GetDictionaryStringString(S(key))->Count(), 0) << key;
        EXPECT_EQ(r->GetDictionaryIntObject(S(key))->Count(), 0) << key;
    }
    // The text dictionary forgives a value that is not an object and comes back empty, whereas the
    // integer versions below raise for the same member.
    EXPECT_EQ(r->GetDictionaryStringString(S("five"))->Count(), 0);
    const std::function<void()> unreadable[] = {
        [&] { r->GetDictionaryStringInt(S("bad")); },   [&] { r->GetDictionaryStringInt(S("five")); },
        [&] { r->GetDictionaryStringFloat(S("bad")); }, [&] { r->GetDictionaryIntObject(S("named")); },
        [&] { r->GetDictionaryIntObject(S("five")); },
    };
    for (const auto& read : unreadable) EXPECT_NE(FormatError(read), "");
}

TEST_F(JsonReaderTest, DatesParseExactlyOrInTheGeneralSyntax) {
    using managed::corlib::DateTime;
    JsonReader* r = Reader(R"({"at":"2024-06-01 12:30:00","iso":"2024-06-01T12:30:00","bad":"abc","n":null,"five":5})");
    // No input holds this date, so its ticks can only come from the fallback.
    const DateTime fallback(1900, 1, 1);
    const DateTime expected(2024, 6, 1, 12, 30, 0);
    EXPECT_EQ(r->GetDateTime(S("at"), S("yyyy-MM-dd HH:mm:ss"), fallback).Ticks(), expected.Ticks());
    // The text is a good date but does not match the given format, and the general syntax is not
    // tried as a second chance.
    EXPECT_EQ(r->GetDateTime(S("at"), S("yyyy/MM/dd"), fallback).Ticks(), fallback.Ticks());
    EXPECT_EQ(r->GetDateTime(S("iso"), fallback).Ticks(), expected.Ticks());
    // Unreadable text, null, an absent key and a number all end in the fallback, with or without a
    // format, and none of them raises.
    for (const char* key : {"bad", "n", "missing", "five"}) {
        EXPECT_EQ(r->GetDateTime(S(key), fallback).Ticks(), fallback.Ticks()) << key;
        EXPECT_EQ(r->GetDateTime(S(key), S("yyyy"), fallback).Ticks(), fallback.Ticks()) << key;
    }
}

TEST_F(JsonReaderTest, ANullReaderAnswersOnlyIsNullAndToString) {
    // The brackets balance, so only the depth is wrong. A parser that recursed without a limit
    // could run out of stack here, and a null reader is the required answer.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    // (Bytes that are not UTF-8 never reach a managed string; the layer's own suite covers them.)
    const std::string hostile[] = {"", "{\"a\":1", "[1,2]", "5", "\"x\"", "null", deep, R"({"a":"\udc00"})", "{} {}"};
    for (const std::string& text : hostile) {
        JsonReader* r = Reader(text);
        EXPECT_TRUE(r->IsNull()) << text.substr(0, 30);
        EXPECT_EQ(U(r->ToString()), "null");
    }
    // The cast picks the constructor that takes text, as a bare nullptr would fit the one for an
    // object equally well.
    EXPECT_TRUE(managed::New<JsonReader>(static_cast<System::String*>(nullptr))->IsNull());
    // Half of a surrogate pair, given as UTF-16 directly, must be refused just like the escaped
    // one in the list above.
    EXPECT_TRUE(managed::New<JsonReader>(System::String::NewUtf16(u"{\"a\":\"\xD800\"}"))->IsNull());
    JsonReader* r = Reader("[]");
    const std::function<void()> reads[] = {
        [&] { r->HasField(S("key")); },
        [&] { r->GetInt(S("key"), 0); },
        [&] { r->GetString(S("key"), nullptr); },
        [&] { r->GetValue<int32_t>(S("key"), 0); },
        [&] { r->GetList(S("key")); },
        [&] { r->GetIntList(S("key")); },
        [&] { r->GetField(S("key")); },
        [&] { r->GetDictionaryStringString(S("key")); },
        [&] { r->GetDateTime(S("key"), managed::corlib::DateTime()); },
    };
    // Even HasField raises on a null reader, and each message must name the key that was asked
    // for.
    for (const auto& read : reads) EXPECT_NE(FormatError(read).find("\"key\""), std::string::npos);
    // There is no key to name here, so it is enough that the call raises.
    EXPECT_NE(FormatError([&] { r->Getkeys(); }), "");
}

TEST_F(JsonReaderTest, CollectionUtilsCountPairsAndKeepFirstOccurrences) {
    using Vantor::Utils::CollectionUtils;
    auto ints = [](std::initializer_list<int32_t> values) {
        auto* list = managed::New<managed::List<int32_t>>();
        for (int32_t v : values) list->Add(v);
        return list;
    };
    auto texts = [](std::initializer_list<const char*> values) {
        auto* list = managed::New<managed::List<System::String*>>();
        for (const char* v : values) list->Add(S(v));
        return list;
    };
    // Counts matching pairs, not distinct common values: two 1s against one give 2, two against
    // two give 4, and a single 3 against two 3s gives 2.
    EXPECT_EQ(CollectionUtils::GetIntersectCount(ints({1, 1}), ints({1})), 2);
    EXPECT_EQ(CollectionUtils::GetIntersectCount(ints({1, 1}), ints({1, 1})), 4);
    EXPECT_EQ(CollectionUtils::GetIntersectCount(ints({1, 2, 3}), ints({3, 3, 4})), 2);
    EXPECT_EQ(CollectionUtils::GetIntersectCount(texts({"a", "b"}), texts({"b", "c"})), 1);  // by content
    EXPECT_EQ(CollectionUtils::GetIntersectCount(ints({}), ints({1})), 0);

    // The result follows first occurrence and is not sorted: 3,1,3,2,1 becomes 3,1,2.
    auto* unique = CollectionUtils::CreateUniqueList(ints({3, 1, 3, 2, 1}));
    ASSERT_EQ(unique->Count(), 3);
    EXPECT_EQ((*unique)[0], 3);
    EXPECT_EQ((*unique)[1], 1);
    EXPECT_EQ((*unique)[2], 2);
    // Repeated words are recognised by their text, which leaves "b", "a" and "c" in that order.
    auto* words = CollectionUtils::CreateUniqueList(texts({"b", "a", "b", "c", "a"}));
    ASSERT_EQ(words->Count(), 3);
    EXPECT_EQ(U((*words)[2]), "c");
}

}  // namespace
