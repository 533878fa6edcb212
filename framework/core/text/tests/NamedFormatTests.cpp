/*
 * Checks how NamedFormatExtension fills brace templates from a text map, from an object's
 * properties or through handlers chosen by prefix, and what it throws or logs when that fails. The
 * handler registry and the Logger are shared by the whole process, so the fixture resets both
 * before and after each test. Each test gets a new RecordingHandler, whose lines and levels tell a
 * quiet fallback from a logged one. Handlers made by the fixture echo their arguments, so the
 * output shows which one ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/text/NamedFormat.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "testsupport/ManagedText.h"

namespace Pinwale::Extensions {
namespace {

using managedtest::S;
using managedtest::U;

// Each report adds one entry to both vectors, so lines[i] and levels[i] belong to the same report.
class RecordingHandler : public ILoggerHandler {
    MORVA_CLASS_NAMED("Tests", RecordingHandler, "NamedFormatRecordingHandler", System::Object)
  public:
    void HandleLog(LoggerReport* report) override {
        lines.push_back(U(report->get_Message()));
        levels.push_back(report->get_LogLevel());
    }
    std::vector<std::string> lines;
    std::vector<LogLevel> levels;
};

class Greeting : public System::Object {
    MORVA_CLASS_NAMED("Tests", Greeting, "NamedFormatGreeting", System::Object)
  public:
    System::String* get_Name() { return S("World"); }
    System::String* get_Nothing() { return nullptr; }
    int32_t get_Count() { return 3; }
    static System::String* get_Kind() { return S("static"); }
};

MORVA_BIND(RecordingHandler) { b.Interface<ILoggerHandler>(); }

MORVA_BIND(Greeting) {
    MORVA_GETTER(Name);
    MORVA_GETTER(Nothing);
    MORVA_GETTER(Count);
    MORVA_GETTER(Kind, managed::MethodAttr::Public | managed::MethodAttr::Static);
}

class NamedFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SetUp runs before each test, but the flag lets the classes be registered only once in
        // the process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            managed::ClassList<RecordingHandler, Greeting>::Register(managed::GetGameImage());
        }
        Logger::ResetForTests();
        log = managed::New<RecordingHandler>();
        Logger::AddHandler(log);
        NamedFormatExtension::RemoveAllHandlers();
    }
    void TearDown() override {
        NamedFormatExtension::RemoveAllHandlers();
        Logger::ResetForTests();
    }
    TextMap* Map(std::initializer_list<std::pair<const char*, const char*>> pairs) {
        auto* map = managed::New<TextMap>();
        for (auto& p : pairs) map->Add(S(p.first), S(p.second));
        return map;
    }
    // The handler returns its tag with the prefix and the rest of the placeholder, so tag PQ under
    // prefix pq turns {pqr} into PQ(pq,r). The counter is kept by pointer: it must outlive the
    // calls to the handler, and null means no counting.
    static NamedFormatDelegate* Handler(std::string tag, int* calls = nullptr) {
        return managed::NewDelegate<NamedFormatDelegate>(
            [tag, calls](System::String* prefix, System::String* format, TextMap*) -> System::String* {
                if (calls) ++*calls;
                return S((tag + "(" + U(prefix) + "," + U(format) + ")").c_str());
            });
    }
    RecordingHandler* log = nullptr;
};

// Doubled braces are literals and single ones open a placeholder: {name}{{ gives World and then
// one brace. {a{b} runs to the first closing brace and looks up a{b as the name.
TEST_F(NamedFormatTest, TemplateTable) {
    // The empty text is a real key here, so {} is a lookup like the others and not an error.
    TextMap* source = Map({{"name", "World"}, {"", "empty key"}, {"a{b", "brace in name"}});
    struct Case {
        const char* templateText;
        const char* result;
    } cases[] = {
        {"Hello {name}!", "Hello World!"},
        {"{{name}}", "{name}"},
        {"a}}b", "a}b"},
        {"a{{b", "a{b"},
        {"{name}{{", "World{"},
        {"{}", "empty key"},
        {"{a{b}", "brace in name"},  // inside a placeholder only "}" is special
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S(c.templateText), source)), c.result) << c.templateText;
    }
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(nullptr, source)), "");
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(NamedFormatTest, MalformedBracesFailTheWholeTemplateAfterEarlierPlaceholders) {
    int calls = 0;
    NamedFormatExtension::AddHandler(S("p"), Handler("h", &calls));
    // Covers a stray closing brace, an opening one at the very end and one that is not closed.
    // Only the last template holds a complete placeholder, so the count stays at one for the whole
    // loop.
    for (const char* bad : {"a}b", "a{", "a{b", "}", "{p1}x}"}) {
        System::Exception* error =
            managed::CatchManaged([&] { NamedFormatExtension::NamedFormat(S(bad), static_cast<TextMap*>(nullptr)); });
        ASSERT_NE(error, nullptr) << bad;
        EXPECT_TRUE(managed::GetObjectClass(error)->IsSubclassOf(managed::ClassOf<System::FormatException>()));
        EXPECT_EQ(U(error->get_Message()), std::string("Invalid Format: ") + bad);
    }
    EXPECT_EQ(calls, 1);  // {p1} was resolved before the stray brace was reached
}

TEST_F(NamedFormatTest, UnresolvedPlaceholdersBecomeTheirNamesAndAreLogged) {
    // An empty map still counts as a map: the name is looked up, not found and logged once, unlike
    // the null map further down.
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S("[{missing}]"), Map({}))), "[missing]");
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->levels[0], LogLevel::Error);
    EXPECT_NE(log->lines[0].find("KeyNotFoundException"), std::string::npos) << log->lines[0];
    // Without a map, names stand for themselves and nothing is logged.
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S("{name}"), static_cast<TextMap*>(nullptr))), "name");
    EXPECT_EQ(log->lines.size(), 1u);
    // A failing handler is logged the same way and formatting goes on.
    NamedFormatExtension::AddHandler(S("!"), managed::NewDelegate<NamedFormatDelegate>(
                                                 [](System::String*, System::String*, TextMap*) -> System::String* {
                                                     managed::ThrowNew<System::InvalidOperationException>("boom");
                                                 }));
    // The fallback is the whole placeholder text, prefix included, so !x comes out and not x.
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S("{!x} and {name}"), Map({{"name", "n"}}))), "!x and n");
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_NE(log->lines[1].find("boom"), std::string::npos);
    // An absent result adds nothing.
    NamedFormatExtension::AddHandler(
        S("~"), managed::NewDelegate<NamedFormatDelegate>(
                    [](System::String*, System::String*, TextMap*) -> System::String* { return nullptr; }));
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S("<{~x}>"), Map({}))), "<>");
}

TEST_F(NamedFormatTest, HandlersByPrefixLastRegisteredMatchWinsAndRepeatsResolveOnce) {
    int calls = 0;
    NamedFormatExtension::AddHandler(S("x"), Handler("X", &calls));
    // The placeholder is just the prefix, so the rest passed to the handler is empty. The second
    // occurrence reuses the first result, which is why one call yields the text twice.
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S("{x}{x}"), Map({}))), "X(x,)X(x,)");
    EXPECT_EQ(calls, 1);

    NamedFormatExtension::AddHandler(S("p"), Handler("P"));
    NamedFormatExtension::AddHandler(S("pq"), Handler("PQ"));
    // Both p and pq match the start of pqr. pq was added later and wins, which leaves r as the
    // rest.
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S("{pqr}"), Map({}))), "PQ(pq,r)");
    NamedFormatExtension::AddHandler(S("p"), Handler("P2"));  // moves to the end of the registry
    // p now wins though it is shorter, so the order of registration decides and not the length of
    // the match; the rest becomes qr.
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S("{pqr}"), Map({}))), "P2(p,qr)");

    EXPECT_TRUE(NamedFormatExtension::HandlerContains(S("pq")));
    NamedFormatExtension::AddHandler(S("pq"), nullptr);  // an absent handler changes nothing
    EXPECT_TRUE(NamedFormatExtension::HandlerContains(S("pq")));
    NamedFormatExtension::RemoveHandler(S("pq"));
    NamedFormatExtension::RemoveHandler(S("never"));
    EXPECT_FALSE(NamedFormatExtension::HandlerContains(S("pq")));
    NamedFormatExtension::RemoveAllHandlers();
    EXPECT_FALSE(NamedFormatExtension::HandlerContains(S("p")));
}

TEST_F(NamedFormatTest, InvalidPrefixesAreRefused) {
    // Blank prefixes, null included, share one message and braces have another. The refused text
    // is appended as given, so the third message ends in the space and the tab.
    struct Case {
        System::String* prefix;
        const char* message;
    } cases[] = {
        {nullptr, "expected prefix is not empty, but was "},
        {S(""), "expected prefix is not empty, but was "},
        {S(" \t"), "expected prefix is not empty, but was  \t"},
        {S("a{"), "cannot set literal string to prefix, but was a{"},
        {S("}"), "cannot set literal string to prefix, but was }"},
    };
    for (const Case& c : cases) {
        System::Exception* error =
            managed::CatchManaged([&] { NamedFormatExtension::AddHandler(c.prefix, Handler("h")); });
        ASSERT_NE(error, nullptr) << c.message;
        EXPECT_TRUE(managed::GetObjectClass(error)->IsSubclassOf(managed::ClassOf<System::ArgumentException>()));
        EXPECT_EQ(U(error->get_Message()), c.message);
    }
}

TEST_F(NamedFormatTest, ObjectFormReadsPublicPropertiesAndAbsentValuesAsNull) {
    auto* greeting = managed::New<Greeting>();
    // The number becomes 3 and the null property the word Null: a property that exists without a
    // value counts as found, unlike a missing name.
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S("Hello {Name}! {Count} {Nothing} {Kind}"), greeting)),
              "Hello World! 3 Null static");
    EXPECT_EQ(U(NamedFormatExtension::NamedFormat(S("{Name}"), static_cast<System::Object*>(nullptr))), "Name");
    EXPECT_EQ(log->lines.size(), 1u);  // an absent object gives an empty map, so the name is logged
}

}  // namespace
}  // namespace Pinwale::Extensions
