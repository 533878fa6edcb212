// Text tables: the byte reader's lines, key = value pairs and CSV records (quotes, doubled quotes, line
// breaks inside quotes, escapes); the localization table over CSV and key = value assets given by a
// load function (column choice, short rows, mobile variants, the header, missing languages, the
// preference, formatting) and the component that shows a key's text on its label.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/text/ByteReader.h"
#include "ui-toolkit/core/text/Localization.h"
#include "ui-toolkit/core/text/UILocalize.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace localizationtest {
using Str = System::String;
using Records = std::vector<std::vector<std::string>>;

// Copies the text byte by byte into a managed array. The length comes from size(), so a zero byte
// inside the text is kept and an empty text gives an array of length zero.
managed::Array<uint8_t>* Bytes(const std::string& text) {
    auto* a = managed::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) a->Get()[i] = static_cast<uint8_t>(text[i]);
    return a;
}

// Calls ReadCSV until it returns null, which is how the reader reports that no complete record is
// left. Each record is copied into std::string fields before the next call, so the comparison does
// not depend on what a later read does to the list. The loop is bounded by rec->size, since a
// BetterList's buffer can be longer than its contents.
Records ReadAll(const std::string& text) {
    auto* reader = managed::New<ByteReader>(Bytes(text));
    Records out;
    while (BetterList<Str*>* rec = reader->ReadCSV()) {
        std::vector<std::string> fields;
        for (int32_t i = 0; i < rec->size; ++i) fields.push_back(rec->buffer->Get()[i]->ToUTF8());
        out.push_back(fields);
    }
    return out;
}

// Turns a null result into the text "(null)", so that a lookup giving null can be told apart from
// one that falls back to the key, and a failed comparison prints something readable.
std::string Get(const char* key) {
    Str* s = Localization::Get(Str::New(key));
    return s == nullptr ? "(null)" : s->ToUTF8();
}

// The separators and quotes interact, so each row isolates one rule. In "a,b," the comma after b
// opens no third field, which is why users of a record must cope with fewer fields than the header
// has. In the unterminated case the first record is still returned; the reader then runs to the
// end of the data looking for the closing quote and gives null, losing "k" as well.
TEST(ByteReaderTest, CsvRecords) {
    struct Case {
        const char* name;
        std::string text;
        Records records;
    } cases[] = {
        {"plain fields", "a,b,c\nd,e", {{"a", "b", "c"}, {"d", "e"}}},
        {"commas inside quotes", "\"a,b\",c", {{"a,b", "c"}}},
        {"doubled quotes read as one", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
        {"a quoted line break", "k,\"one\ntwo\",z\nnext", {{"k", "one\ntwo", "z"}, {"next"}}},
        {"a quote ends the line and the record", "k,\"v\"\nn,m", {{"k", "v"}, {"n", "m"}}},
        {"the backslash-n escape", "k,a\\nb", {{"k", "a\nb"}}},
        {"a trailing comma adds no field", "a,b,", {{"a", "b"}}},
        {"text before a quote is dropped", "ab\"cd\",e", {{"cd", "e"}}},
        {"CR LF and empty lines are skipped", "a,b\r\n\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"an unterminated quote drops the record", "a,b\nk,\"open\nstill open", {{"a", "b"}}},
        {"an opening quote last on the line", "a,\"", {{"a"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.text), c.records) << c.name;
}

TEST(ByteReaderTest, LinesAndKeyValuePairs) {
    auto* reader = managed::New<ByteReader>(Bytes("a\r\nb"));
    // With false, empty lines are returned, not skipped. CR and LF each end a line, so "a\r\nb"
    // reads as three lines.
    EXPECT_EQ(reader->ReadLine(false)->ToUTF8(), "a");
    EXPECT_EQ(reader->ReadLine(false)->ToUTF8(), "");  // the LF after the CR
    EXPECT_EQ(reader->ReadLine(false)->ToUTF8(), "b");
    // The end of the data is null, while an empty line is an empty string. A reading loop has to
    // test for null, or it would stop at the first blank line.
    EXPECT_EQ(reader->ReadLine(false), nullptr);
    EXPECT_FALSE(reader->get_canRead());

    // One text holds several rules: the comment line is ignored although it contains an equals
    // sign, a pair lacking its key or its value is dropped, spaces around both sides are trimmed,
    // and backslash-n in a value becomes a line break. The key "a" occurs twice and the later line
    // wins.
    auto* pairs =
        managed::New<ByteReader>(Bytes("// a comment = no\na = b = c\nempty =\n= lost\n  y =  1\\n2  \na = again"))
            ->ReadDictionary();
    // Copying into a std::map makes the comparison independent of the dictionary's order, and
    // comparing whole maps also fails on an unexpected extra key.
    std::map<std::string, std::string> got;
    for (auto& e : *pairs) got[e.key->ToUTF8()] = e.value->ToUTF8();
    EXPECT_EQ(got, (std::map<std::string, std::string>{{"a", "again"}, {"y", "1\n2"}}));

    EXPECT_EQ(ByteReader::Open(Str::New("/nonexistent/dir/file.txt")), nullptr);
}

// Localization keeps its state in statics and the chosen language in PlayerPrefs, and both outlive
// a test. The fixture therefore resets them before and after each test, inside the base fixture's
// own set-up and tear-down.
class LocalizationTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        ToolkitTest::TearDown();
    }
    // The preference has to go too: set_language stores it, so a test ending in Japanese would
    // otherwise decide the starting language of the next. The load counts need no clearing,
    // because gtest builds a new fixture object for each test.
    void Reset() {
        Localization::ResetForTests();
        MorvaEngine::PlayerPrefs::DeleteKey(Str::New("Language"));
        assets.clear();
    }
    // Assets come from this table through the load function; every load is counted.
    void UseAssets() {
        Localization::loadFunction = managed::NewDelegate<Localization::LoadFunction>([this](Str* name) {
            // Counted before the lookup, so a request for an asset that does not exist is counted
            // as well. The delegate captures this and is valid only while the fixture lives.
            ++loads[name->ToUTF8()];
            auto it = assets.find(name->ToUTF8());
            return it == assets.end() ? nullptr : Bytes(it->second);
        });
    }

    std::map<std::string, std::string> assets;
    std::map<std::string, int> loads;
};

TEST_F(LocalizationTest, CsvColumnsShortRowsAndMobileVariants) {
    assets["Localization"] =
        "Keys,English,Japanese\nHello,Hello,Konnichiwa\nBye,Bye\nTitle,T,TJ\nTitle Mobile,TM,TMJ\n"
        "Quote,\"a, \"\"b\"\"\",c";
    UseAssets();
    // Picks the column by its header name: Japanese is the third field of each row. The row
    // "Bye,Bye" stops after English, so it has nothing to offer here.
    Localization::set_language(Str::New("Japanese"));
    EXPECT_EQ(Get("Hello"), "Konnichiwa");
    EXPECT_EQ(Get("Bye"), "Bye");  // no Japanese text: the key
    // The row "Title Mobile" takes precedence over "Title" and is read in the same column, hence
    // TMJ and not TJ.
    EXPECT_EQ(Get("Title"), "TMJ");
    EXPECT_EQ(Get("Missing"), "Missing");
    // Exists asks whether the key has a row, not whether the current language has a text for it.
    EXPECT_TRUE(Localization::Exists(Str::New("Bye")));
    EXPECT_TRUE(Localization::Exists(Str::New("Title")));
    EXPECT_FALSE(Localization::Exists(Str::New("Missing")));
    EXPECT_EQ(Localization::get_dictionary()->ContainsKey(Str::New("KEY")), true);  // whatever the header said
    EXPECT_EQ(MorvaEngine::PlayerPrefs::GetString(Str::New("Language"))->ToUTF8(), "Japanese");
    // Switching between languages that both have a column only changes which field is read; the
    // load count at the end confirms that the asset was fetched once.
    Localization::set_language(Str::New("English"));
    EXPECT_EQ(Get("Quote"), "a, \"b\"");
    EXPECT_EQ(Get("Title"), "TM");
    EXPECT_EQ(loads["Localization"], 1);
}

TEST_F(LocalizationTest, ALanguageWithoutAColumnClearsTheTablesAndTheCsvIsReadOnce) {
    assets["Localization"] = "KEY,English\nHello,Hi";
    assets["German"] = "Hello = Hallo";
    UseAssets();
    EXPECT_EQ(Get("Hello"), "Hi");  // the stored language, English by default
    Localization::set_language(Str::New("Klingon"));
    // The key and the English text differ on purpose: "Hello" shows the fallback to the key, where
    // "Hi" would mean that the English table was still in use.
    EXPECT_EQ(Get("Hello"), "Hello");
    EXPECT_EQ(Localization::get_dictionary()->Count(), 0);
    // The CSV is not read again; the per-language asset is.
    Localization::set_language(Str::New("German"));
    EXPECT_EQ(Get("Hello"), "Hallo");
    EXPECT_EQ(loads["Localization"], 1);
    EXPECT_EQ(loads["German"], 1);
}

TEST_F(LocalizationTest, KeyValueTablesAndFormatting) {
    UseAssets();
    // Supplies a table directly as bytes, without the load function, and makes its name the
    // current language. The unclosed brace in "Bad" is accepted here and matters only when the
    // text is formatted.
    Localization::Set(Str::New("Pirate"), Bytes("Gold = {0} pieces o' {1}\nBad = {0"));
    EXPECT_EQ(Localization::get_language()->ToUTF8(), "Pirate");
    auto* args = managed::Array<System::Object*>::New(2);
    args->Get()[0] = managed::Box(int32_t{12});
    args->Get()[1] = Str::New("eight");
    EXPECT_EQ(Localization::Format(Str::New("Gold"), args)->ToUTF8(), "12 pieces o' eight");
    // Formatting is where the unclosed placeholder surfaces, as a managed FormatException and not
    // as a fallback to the key.
    System::Exception* ex = managed::CatchManaged([&] { Localization::Format(Str::New("Bad"), args); });
    EXPECT_TRUE(managed::Is<System::FormatException*>(ex));
    EXPECT_EQ(Localization::Localize(Str::New("Nope"))->ToUTF8(), "Nope");
    EXPECT_EQ(Localization::Get(nullptr), nullptr);
}

TEST_F(LocalizationTest, ALabelLocalizesItsOwnTextAndFollowsLanguageChanges) {
    assets["Localization"] = "KEY,English,French\nGreeting,Hello,Bonjour";
    UseAssets();
    liroTest::TestUI ui = MakeUI();
    liroTest::GridFont grid = liroTest::MakeGridFont(scene, shaders);
    MorvaEngine::GameObject* go = scene.Child(ui.root, "Label");
    UILabel* lbl = go->AddComponent<UILabel>();
    lbl->set_bitmapFont(grid.font);
    lbl->set_text(Str::New("Greeting"));
    // The component is added with no key set, after the label has its text. Once the frame has run
    // it has taken "Greeting" from the label as its key, so the text must be in place before that
    // frame.
    UILocalize* loc = go->AddComponent<UILocalize>();
    frames.Frame();
    EXPECT_EQ(loc->key->ToUTF8(), "Greeting");
    EXPECT_EQ(lbl->get_text()->ToUTF8(), "Hello");
    Localization::set_language(Str::New("French"));
    // No frame is run between the language change and this check: an active label is updated
    // within set_language itself.
    EXPECT_EQ(lbl->get_text()->ToUTF8(), "Bonjour");
    // Inactive while the language changes (no message reaches it): caught up when active again.
    go->SetActive(false);
    Localization::set_language(Str::New("English"));
    EXPECT_EQ(lbl->get_text()->ToUTF8(), "Bonjour");
    // Reactivation alone brings the text up to date, again without a frame in between.
    go->SetActive(true);
    EXPECT_EQ(lbl->get_text()->ToUTF8(), "Hello");
}

}  // namespace localizationtest
