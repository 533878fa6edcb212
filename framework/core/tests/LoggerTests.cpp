/*
 * Tests the logging path from Logger::Get through level mask and message formatting to the
 * registered handlers, the fault observer and the device log. Logger state is shared by the whole
 * process, so the fixture resets it around each test, forces the release build setting and diverts
 * device-log lines into a guarded global vector. The first logger use runs a bootstrap that sets
 * mask and handlers from the build setting, so a test that wants the development behaviour must
 * switch the setting before touching the Logger. Most tests then add a recording handler and
 * compare the lines it kept.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/LoggedFaults.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "plugins/ios/QMPCore.h"

namespace Pinwale {
namespace {

using System::Object;
using System::String;

// Keeps what it was handed as plain text (reports are managed, the test's vector is not).
class RecordingHandler : public ILoggerHandler {
    MORVA_CLASS("PinwaleTests", RecordingHandler, System::Object)
  public:
    void HandleLog(LoggerReport* report) override {
        // Workers log at the same time in the concurrency test, so both vectors change under one
        // lock and stay in step.
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(report->get_CallerName()->ToUTF8() + "|" + report->get_Message()->ToUTF8());
        levels.push_back(report->get_LogLevel());
        // Throws only after the line is stored, so a test can still see that this handler was
        // reached.
        if (fail) managed::ThrowNew<System::InvalidOperationException>("handler failed");
    }
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<LogLevel> levels;
    bool fail = false;
};

MORVA_BIND(RecordingHandler) { b.Interface<ILoggerHandler>(); }

void RegisterLoggerTestClasses() {
    // SetUp runs before every test, but the class may be registered only once in the process.
    static std::once_flag once;
    std::call_once(once, [] { managed::ClassList<RecordingHandler>::Register(managed::GetGameImage()); });
}

// The device-log writer is a plain function pointer and can carry no state, so its lines go to a
// global.
std::vector<std::string> g_deviceLines;
std::mutex g_deviceMutex;
void CaptureDeviceLine(const char* line) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_deviceLines.emplace_back(line);
}

class LoggerTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterLoggerTestClasses();
        SetDebugBuildForTests(0);  // release: the bootstrap registers nothing
        // Clears what an earlier test left. The build setting goes first, so that it is in place
        // whenever the bootstrap next runs.
        Logger::ResetForTests();
        morva::plugins::SetDeviceLogWriter(&CaptureDeviceLine);
        std::lock_guard<std::mutex> lock(g_deviceMutex);
        g_deviceLines.clear();
    }
    void TearDown() override {
        Logger::ResetForTests();
        // Undoes the forced build setting; 0 and 1 are the values the tests use for release and
        // development.
        SetDebugBuildForTests(-1);
        morva::plugins::SetDeviceLogWriter(nullptr);
    }
    // A handler registered after the bootstrap, with every level accepted.
    RecordingHandler* Record() {
        auto* h = managed::New<RecordingHandler>();
        Logger::AddHandler(h);
        // Must follow the bootstrap, which in a release setting leaves a mask of Fatal only;
        // without this line the lower levels would not arrive.
        Logger::SetLogLevel(LogLevel::All);
        // The fixture's handle holds the recorder for the whole test, whether or not the Logger
        // still has it registered.
        handler_.Reset(h);
        return h;
    }
    static String* S(const char* text) { return String::New(text); }
    static managed::Array<Object*>* Objects(std::initializer_list<Object*> items) {
        auto* a = managed::Array<Object*>::New(static_cast<int32_t>(items.size()));
        int32_t i = 0;
        for (Object* o : items) a->Get()[i++] = o;
        return a;
    }
    managed::Handle<RecordingHandler> handler_;
};

TEST_F(LoggerTest, GetGivesOneLoggerPerNameAndDefaultForAbsentOrEmpty) {
    ILogger* byNull = Logger::Get(static_cast<String*>(nullptr));
    ILogger* byEmpty = Logger::Get(S(""));
    // Pointers are compared, not names: null, the empty string and "Default" must all give the
    // very same logger.
    EXPECT_EQ(byNull, byEmpty);
    EXPECT_EQ(byNull, Logger::Get(S("Default")));
    EXPECT_TRUE(static_cast<Logger*>(byNull)->get_CallerName()->EqualsUtf8("Default"));
    EXPECT_EQ(Logger::Get(S("Net")), Logger::Get("Net"));
    EXPECT_NE(Logger::Get(S("Net")), Logger::Get(S("net")));  // case-sensitive

    // The class form uses the full name with its namespace, so it meets the logger asked for by
    // that text.
    ILogger* byType = Logger::Get<MainThreadDispatcher>();
    EXPECT_TRUE(static_cast<Logger*>(byType)->get_CallerName()->EqualsUtf8("Pinwale.MainThreadDispatcher"));
    EXPECT_EQ(byType, Logger::Get("Pinwale.MainThreadDispatcher"));
    EXPECT_EQ(byType,
              Logger::Get(static_cast<System::Type*>(managed::ClassOf<MainThreadDispatcher>()->GetTypeObject())));
    // A class's logger is the same whether it was first asked for by name or by class, and stays so.
    EXPECT_EQ(Logger::Get<MainThreadDispatcher>(), byType);
    managed::Class* handlerClass = managed::ClassOf<RecordingHandler>();
    ILogger* byName = Logger::Get(handlerClass->GetFullName().c_str());
    // The logger was first made by name, so this lookup by class has to find it and not make a
    // second one; the repeat shows that the answer stays the same.
    EXPECT_EQ(Logger::GetByClass(handlerClass), byName);
    EXPECT_EQ(Logger::GetByClass(handlerClass), byName);
    EXPECT_NE(byName, byType);
    EXPECT_EQ(Logger::GetByClass(nullptr), byNull);
}

TEST_F(LoggerTest, MessagesAreFormattedAsTheTableSays) {
    RecordingHandler* h = Record();
    ILogger* log = Logger::Get("T");
    struct Case {
        Object* obj;
        std::initializer_list<Object*> more;
        bool objectForm;
        const char* expected;
    };
    // A text with {0} is formatted, so "{0} items" with 5 gives "5 items". Other first arguments
    // are followed by the rest, parted by commas: "x {1}" with 1 and 2 stays as it is and gives "x
    // {1}, 1, 2". A null prints as "(Null object)" when it is appended but as nothing when it is
    // formatted in.
    const Case cases[] = {
        {nullptr, {}, false, "(Null string)"},
        {S(""), {}, false, "(Empty string)"},
        {nullptr, {}, true, "(Null object)"},
        {S("{0} items"), {managed::Box<int32_t>(5)}, true, "5 items"},
        {S("count"), {managed::Box<int32_t>(5), nullptr}, true, "count, 5, (Null object)"},
        {S("x {1}"), {managed::Box<int32_t>(1), managed::Box<int32_t>(2)}, true, "x {1}, 1, 2"},
        {managed::Box<int32_t>(5), {S("a")}, true, "5, a"},
        {S("{0} and {1}"), {S("a"), nullptr}, true, "a and "},
        {S(""), {S("b")}, true, "(Empty string), b"},
    };
    for (const Case& c : cases) {
        if (c.objectForm) {
            // A row without further arguments passes a null array, not an empty one.
            log->Info(c.obj, c.more.size() ? Objects(c.more) : nullptr);
        } else {
            log->Info(static_cast<String*>(c.obj));
        }
        ASSERT_FALSE(h->lines.empty());
        EXPECT_EQ(h->lines.back(), std::string("T|") + c.expected);
    }
    // One line for each row: no message was dropped, split or reported twice.
    EXPECT_EQ(h->lines.size(), std::size(cases));
}

TEST_F(LoggerTest, MalformedFormatIsLoggedAsTextAndNeverThrows) {
    RecordingHandler* h = Record();
    ILogger* log = Logger::Get("T");
    System::Exception* failure = managed::CatchManaged([&] {
        // {5} has no argument to go with it, so formatting fails and the message falls back to the
        // raw text with its argument appended: "{0} then {5}, 1".
        log->Warn(S("{0} then {5}"), Objects({managed::Box<int32_t>(1)}));
        // The open brace at the end makes this format malformed in itself, with the same fallback.
        log->Warn(S("{0} {"), Objects({S("x")}));
    });
    EXPECT_EQ(failure, nullptr);
    ASSERT_EQ(h->lines.size(), 2u);
    EXPECT_EQ(h->lines[0], "T|{0} then {5}, 1");
    EXPECT_EQ(h->lines[1], "T|{0} {, x");
}

TEST_F(LoggerTest, LevelMaskIsASetAndHandlersAreUnique) {
    RecordingHandler* h = Record();
    ILogger* log = Logger::Get("L");
    Logger::AddHandler(h);  // already there
    // The mask is no threshold: with Warn alone, Error and Fatal are dropped although they are
    // more severe.
    Logger::SetLogLevel(LogLevel::Warn);
    log->Error(S("e"));
    log->Fatal(S("f"));
    log->Warn(S("w"));
    Logger::SetLogLevel(LogLevel::Error | LogLevel::Fatal);
    log->Debug(S("d"));
    log->Info(S("i"));
    log->Warn(S("w2"));
    log->Error(S("e2"));
    log->Fatal(S("f2"));
    Logger::SetLogLevel(LogLevel::Off);
    log->Fatal(S("silent"));
    // One entry per accepted call also shows that the second AddHandler did not register h twice.
    EXPECT_EQ(h->lines, (std::vector<std::string>{"L|w", "L|e2", "L|f2"}));
    EXPECT_EQ(h->levels, (std::vector<LogLevel>{LogLevel::Warn, LogLevel::Error, LogLevel::Fatal}));

    EXPECT_TRUE(Logger::ContainsHandler(h));
    // Removal goes by identity, so another handler of the same class does not take h out.
    Logger::RemoveHandler(managed::New<RecordingHandler>());  // not registered: nothing happens
    EXPECT_TRUE(Logger::ContainsHandler(h));
    Logger::RemoveHandler(h);
    EXPECT_FALSE(Logger::ContainsHandler(h));
}

TEST_F(LoggerTest, FailingHandlerStopsTheLoopAndReachesTheCaller) {
    RecordingHandler* first = Record();
    auto* second = managed::New<RecordingHandler>();
    managed::Handle<RecordingHandler> keep(second);
    Logger::AddHandler(second);
    // The handlers run in the order they were added, so the failing one has to be the first for
    // the second to show that the loop ended.
    first->fail = true;
    System::Exception* failure = managed::CatchManaged([] { Logger::Get("F")->Info(S("m")); });
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(first->lines.size(), 1u);
    EXPECT_TRUE(second->lines.empty());
}

TEST_F(LoggerTest, ReleaseBuildAcceptsOnlyFatalAndWritesNothing) {
    SetDebugBuildForTests(0);
    Logger::Get("R")->Fatal(S("lost"));  // runs the bootstrap: no handler, mask Fatal
    auto* h = managed::New<RecordingHandler>();
    managed::Handle<RecordingHandler> keep(h);
    // Adding a handler does not widen the mask: the Error below is still dropped and only the
    // Fatal arrives.
    Logger::AddHandler(h);
    Logger::Get("R")->Error(S("dropped"));
    Logger::Get("R")->Fatal(S("kept"));
    EXPECT_EQ(h->lines, (std::vector<std::string>{"R|kept"}));
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    EXPECT_TRUE(g_deviceLines.empty());
}

std::vector<std::string> g_faults;
// Marks Fatal as F and everything else as E, so a lower level that slipped through would show up
// as an extra E entry.
void KeepFault(LogLevel level, std::string_view caller, std::string_view message) {
    g_faults.push_back(std::string(level == LogLevel::Fatal ? "F|" : "E|") + std::string(caller) + "|" +
                       std::string(message));
}

// The fault observer sees every error and fatal report, whether the mask drops it or no handler is there, and
// nothing of the lower levels; a reset of the handlers leaves it in place.
TEST_F(LoggerTest, FaultObserverSeesErrorsTheMaskAndHandlersHide) {
    g_faults.clear();
    SetLoggedFaultObserver(&KeepFault);
    ILogger* log = Logger::Get("O");
    log->Error(S("no handler, mask Fatal"));
    log->Warn(S("not a fault"));
    Logger::ResetForTests();
    Logger::SetLogLevel(LogLevel::Off);
    log->Fatal(S("masked"));
    // The observer receives the finished message: a null string arrives as the standard null text,
    // not as an empty one.
    log->Error(static_cast<String*>(nullptr));
    log->Info(S("not a fault"));
    // Now the mask is open and a handler is there; the next error must still reach the observer
    // exactly once.
    Record();
    log->Error(S("handled"));
    // The observer outlives a reset of the Logger, so TearDown would not remove it and it would go
    // on collecting in later tests.
    SetLoggedFaultObserver(nullptr);
    log->Error(S("after removal"));
    EXPECT_EQ(g_faults, (std::vector<std::string>{"E|O|no handler, mask Fatal", "F|O|masked",
                                                  std::string("E|O|") + Logger::NullStringMessage, "E|O|handled"}));
}

TEST_F(LoggerTest, DevelopmentBuildWritesReportLinesToTheDeviceLog) {
    // Must come before the first logger call, because the bootstrap reads the setting then and
    // registers the device-log handler.
    SetDebugBuildForTests(1);
    Logger::Get("Pinwale.Net")->Warn(S("slow %s {0}"));  // taken literally by the device log
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    ASSERT_EQ(g_deviceLines.size(), 1u);
    const std::string& line = g_deviceLines[0];
    ASSERT_EQ(line.front(), '[');
    // The first "][" ends the date field. The date changes from run to run, so only what follows
    // it is compared exactly.
    size_t close = line.find("][");
    ASSERT_NE(close, std::string::npos);
    // The opening bracket is at index 0, so an empty date would put the close at 1.
    EXPECT_GT(close, 1u);  // a date is there
    EXPECT_EQ(line.substr(close), "][Warn][Pinwale.Net]slow %s {0}");
}

void FailingDeviceLine(const char*) { managed::ThrowNew<System::InvalidOperationException>("device log closed"); }

TEST_F(LoggerTest, AReportLineNamesItsLevelAndNoOtherLineDoes) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error, LogLevel::Fatal}) {
        // The message has a bracketed [Error] of its own, so reading the level from anywhere but
        // the second field would give the wrong answer for the other levels.
        auto* report = managed::New<LoggerReport>(level, S("Vantor.Title"), S("[x][Error][y] inside"));
        EXPECT_EQ(LevelOfReportLine(report->ToString()->ToUTF8()), level) << report->ToString()->ToUTF8();
    }
    // Each line breaks one part of the form: no brackets, too few fields, an unknown level name,
    // text before the first bracket, or a level in lower case. Off stands for "not a report line".
    for (const char* line : {"", "hello", "[Net] hello", "[Net][Error] no caller", "[d][Bogus][c]m",
                             "Error: [d][Error][c]m", "[d][error][c]m"})
        EXPECT_EQ(LevelOfReportLine(line), LogLevel::Off) << line;
}

TEST_F(LoggerTest, DeviceLogFailureNeverReachesTheLoggingCall) {
    SetDebugBuildForTests(1);
    morva::plugins::SetDeviceLogWriter(&FailingDeviceLine);
    RecordingHandler* later = nullptr;
    System::Exception* failure = managed::CatchManaged([&] {
        // The order matters: a handler that throws stops the loop, so the failing device log has
        // to stand before the recorder. That the recorder still gets the line proves the failure
        // was caught inside the device-log handler.
        Logger::BootStrap();  // registers the device-log handler first
        later = Record();
        Logger::Get("D")->Error(S("still delivered"));
    });
    EXPECT_EQ(failure, nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->lines, (std::vector<std::string>{"D|still delivered"}));
}

TEST_F(LoggerTest, SetLogLevelBeforeFirstLogIsNotUndoneByTheBootstrap) {
    SetDebugBuildForTests(1);
    // If the bootstrap ran only at the Fatal call, its development mask would replace Off and the
    // line would reach the device log.
    Logger::SetLogLevel(LogLevel::Off);  // runs the bootstrap first
    Logger::Get("B")->Fatal(S("quiet"));
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    EXPECT_TRUE(g_deviceLines.empty());
}

TEST_F(LoggerTest, DeviceLogLineWithAndWithoutTag) {
    // An empty tag and a null tag both give the bare text. A null text with a tag still writes the
    // tag and its space, "[Net] ".
    Platform::Log(S("hello"), S(""));
    Platform::Log(S("hello"), nullptr);
    Platform::Log(S("hello"), S("Net"));
    Platform::Log(nullptr, S("Net"));
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    EXPECT_EQ(g_deviceLines, (std::vector<std::string>{"hello", "hello", "[Net] hello", "[Net] "}));
}

TEST_F(LoggerTest, WorkersLogAndMakeLoggersConcurrently) {
    RecordingHandler* h = Record();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            // Each worker attaches to the managed runtime before it creates or calls managed
            // objects, and stays attached until its loop has ended.
            managed::ThreadAttachScope attach;
            for (int i = 0; i < kPerThread; ++i) {
                // Seventeen names shared by all workers make them race to create the same loggers.
                std::string name = "W" + std::to_string(i % 17);
                ILogger* a = Logger::Get(name.c_str());
                // Mismatches are counted in an atomic and checked once on the test's own thread
                // after the join.
                if (a != Logger::Get(name.c_str())) failures.fetch_add(1);
                a->Info(S("m"));
                // True four times per worker, for worker 1 at 1, 51, 101 and 151, so the handler
                // list changes while the others walk it. What the extra handlers receive is not
                // checked.
                if (i % 50 == t) {
                    auto* extra = managed::New<RecordingHandler>();
                    Logger::AddHandler(extra);
                    Logger::RemoveHandler(extra);
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    std::lock_guard<std::mutex> lock(h->mutex);
    // 4 workers with 200 messages each make 800 lines; fewer would mean that a change to the
    // handler list made a log call miss the recorder.
    EXPECT_EQ(h->lines.size(), static_cast<size_t>(kThreads * kPerThread));
}

}  // namespace
}  // namespace Pinwale
