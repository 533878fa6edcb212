#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/localization/LocalizedMessage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "testsupport/ManagedText.h"

namespace Pinwale::Localization {
namespace {

using Extensions::NamedFormatExtension;
using Extensions::TextMap;

using managedtest::S;
using managedtest::U;

class LocalizationLog : public ILoggerHandler {
    MORVA_CLASS("Tests", LocalizationLog, System::Object)
  public:
    void HandleLog(LoggerReport* report) override { lines.push_back(U(report->get_Message())); }
    std::vector<std::string> lines;
};

MORVA_BIND(LocalizationLog) { b.Interface<ILoggerHandler>(); }

LangpackDelegate* Pack(std::map<std::string, std::string> texts) {
    return managed::NewDelegate<LangpackDelegate>([texts](System::String* key) -> System::String* {
        auto it = texts.find(U(key));
        return it == texts.end() ? nullptr : S(it->second.c_str());
    });
}

class LocalizedMessageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            registered = true;
            managed::ClassList<LocalizationLog>::Register(managed::GetGameImage());
        }
        NamedFormatExtension::RemoveAllHandlers();
        Logger::ResetForTests();
        log = managed::New<LocalizationLog>();
        Logger::AddHandler(log);
        LocalizedMessage::Initialize(Pack({{"item", "apple"},
                                           {"items", "apples"},
                                           {"he", "him"},
                                           {"she", "her"},
                                           {"it", "it"},
                                           {"title", "Title {not filled}"},
                                           {"count", "{@#n/@item/@items}"},
                                           {"gender", "{@%g/@he/@she/@it}"},
                                           {"greet", "Hello {name}"},
                                           {"broken", "100% {done"},
                                           {"stray", "a}b"}}));
    }
    void TearDown() override {
        NamedFormatExtension::RemoveAllHandlers();
        Logger::ResetForTests();
    }
    std::string Fill(const char* templateText, std::initializer_list<std::pair<const char*, const char*>> values) {
        auto* map = managed::New<TextMap>();
        for (auto& v : values) map->Add(S(v.first), S(v.second));
        return U(NamedFormatExtension::NamedFormat(S(templateText), map));
    }
    LocalizationLog* log = nullptr;
};

TEST_F(LocalizedMessageTest, PluralTemplates) {
    struct Case {
        const char* count;
        const char* result;
    } cases[] = {{"1", "apple"},   {"0", "apple"},           {"-1", "apple"},          {" 2 ", "apples"},
                 {"-5", "apples"}, {"2147483647", "apples"}, {"-2147483648", "apples"}};
    for (const Case& c : cases) EXPECT_EQ(Fill("{@#count/@item/@items}", {{"count", c.count}}), c.result) << c.count;
    EXPECT_TRUE(log->lines.empty());
    // Forms that are plain words read the source, and fall back to the word with an error.
    EXPECT_EQ(Fill("{@#n/one/many}", {{"n", "3"}, {"many", "lots"}}), "lots");
    EXPECT_EQ(Fill("{@#n/one/many}", {{"n", "1"}}), "one");
    EXPECT_EQ(log->lines.size(), 1u);
}

TEST_F(LocalizedMessageTest, GenderTemplates) {
    struct Case {
        const char* templateText;
        const char* gender;
        const char* result;
    } cases[] = {
        {"{@%g/@he/@she}", "1", "him"},           {"{@%g/@he/@she}", "2", "her"},
        {"{@%g/@he/@she}", "3", "him"},  // no neuter form: the male one
        {"{@%g/@he/@she/@it}", "3", "it"},        {"{@%g/@he}", "2", "him"},
        {"{@%g/@he/@she/@it/extra}", "2", "her"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fill(c.templateText, {{"g", c.gender}}), c.result) << c.templateText << " " << c.gender;
    }
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(LocalizedMessageTest, FaultyPlaceholdersAreLoggedAndShowTheirOwnText) {
    struct Case {
        const char* templateText;
        const char* result;
        const char* logged;
    } cases[] = {
        {"{@#count/a/b/c}", "@#count/a/b/c", "invalid plural format: count/a/b/c"},
        {"{@%g/@he/@she}", "@%g/@he/@she", "Failed to parse Pinwale.Localization.Gender. The value was 4"},
        {"{@%g}", "@%g", "invalid gender format: g"},
        {"{@}", "@", "invalid format: "},
        {"{@#}", "@#", "invalid format: "},
        {"{@#count/a/b}", "@#count/a/b", "FormatException"},  // "many" is no integer
    };
    for (const Case& c : cases) {
        log->lines.clear();
        EXPECT_EQ(Fill(c.templateText, {{"g", "4"}, {"count", "many"}}), c.result) << c.templateText;
        ASSERT_EQ(log->lines.size(), 1u) << c.templateText;
        EXPECT_NE(log->lines[0].find(c.logged), std::string::npos) << log->lines[0];
    }
}

TEST_F(LocalizedMessageTest, ResolveFillsPackTemplatesAndKeepsNestedPackTextsAsTheyAre) {
    auto* values = managed::New<TextMap>();
    values->Add(S("n"), S("2"));
    values->Add(S("g"), S("2"));
    values->Add(S("name"), S("Ann"));
    EXPECT_EQ(U(LocalizedMessage::Resolve(S("count"), values)), "apples");
    EXPECT_EQ(U(LocalizedMessage::Resolve(S("gender"), values)), "her");
    EXPECT_EQ(U(LocalizedMessage::Resolve(S("greet"), values)), "Hello Ann");
    EXPECT_EQ(Fill("{@title}", {}), "Title {not filled}");
    EXPECT_EQ(U(LocalizedMessage::Resolve(S("missing"), values)), "");
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(LocalizedMessageTest, MalformedPackTemplatesAreLoggedAndShownUnformatted) {
    auto* values = managed::New<TextMap>();
    EXPECT_EQ(U(LocalizedMessage::Resolve(S("broken"), values)), "100% {done");
    EXPECT_EQ(U(LocalizedMessage::Resolve(S("stray"), values)), "a}b");
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_NE(log->lines[0].find("Invalid Format: 100% {done"), std::string::npos) << log->lines[0];
}

TEST_F(LocalizedMessageTest, InitializeChecksAndRegistration) {
    EXPECT_TRUE(LocalizedMessage::get_IsInitialized());
    // Again with the default prefix: no duplicate warning, and the second pack answers.
    LocalizedMessage::Initialize(Pack({{"item", "pear"}}));
    EXPECT_EQ(Fill("{@item}", {}), "pear");
    EXPECT_TRUE(log->lines.empty());

    struct Case {
        System::String* prefix;
        LangpackDelegate* pack;
        const char* exceptionClass;
        const char* message;
    } cases[] = {
        {S("@"), nullptr, "ArgumentNullException", "langpackDelegate"},
        {nullptr, Pack({}), "ArgumentNullException", "prefix"},
        {S(""), Pack({}), "ArgumentNullException", "prefix"},
        {S("a/b"), Pack({}), "ArgumentException", "Cannot contain separaptor character '/'. prefix: a/b"},
        {S("  "), Pack({}), "ArgumentException", "expected prefix is not empty, but was   "},
        {S("$}"), Pack({}), "ArgumentException", "cannot set literal string to prefix, but was $}"},
    };
    for (const Case& c : cases) {
        System::Exception* error = managed::CatchManaged([&] { LocalizedMessage::Initialize(c.prefix, c.pack); });
        ASSERT_NE(error, nullptr) << c.message;
        EXPECT_EQ(managed::GetObjectClass(error)->GetName(), c.exceptionClass);
        EXPECT_NE(U(error->get_Message()).find(c.message), std::string::npos) << U(error->get_Message());
        // A refused call leaves the registration and the pack as they were.
        EXPECT_EQ(Fill("{@item}", {}), "pear") << c.message;
        EXPECT_TRUE(NamedFormatExtension::HandlerContains(S("@")));
    }

    // Moving to another prefix drops the old registration; a prefix already taken is warned about.
    NamedFormatExtension::AddHandler(S("$"),
                                     managed::NewDelegate<Extensions::NamedFormatDelegate>(
                                         [](System::String*, System::String*, TextMap*) { return S("other"); }));
    LocalizedMessage::Initialize(S("$"), Pack({{"item", "plum"}}));
    EXPECT_FALSE(NamedFormatExtension::HandlerContains(S("@")));
    EXPECT_EQ(Fill("{$item}", {}), "plum");
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0], "Duplicate NamedFormat prefix: $. It will overwritten by LocalizedMessage.");
    LocalizedMessage::Initialize(Pack({}));
}

TEST(GenderTest, MembersAndStrictLookup) {
    managed::List<Gender*>* all = Enumeration::All<Gender>();
    ASSERT_EQ(all->Count(), 3);
    EXPECT_EQ((*all)[0], Gender::Male.Get());
    EXPECT_EQ(U(Gender::Neuter->get_Name()), "Neuter");
    EXPECT_EQ(Enumeration::FromValueStrictly<Gender>(2), Gender::Female.Get());
    EXPECT_EQ(Enumeration::FromValue<Gender>(7), Gender::Male.Get());
    System::Exception* error = managed::CatchManaged([] { Enumeration::FromValueStrictly<Gender>(7); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(U(error->get_Message()), "Failed to parse Pinwale.Localization.Gender. The value was 7");
}

}  // namespace
}  // namespace Pinwale::Localization
