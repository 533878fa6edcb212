/*
 * Checks the managed logging calls and the stack-trace text built for them, from the managed side
 * through to what the engine reports. The fixture replaces the process-wide log callback with one
 * that records into a static list, so a test logs through Debug and then reads that list.
 * Forwarding to managed code is checked separately through LogSink, which can be called from
 * worker threads and so guards its list with a mutex. The stack-trace tests feed raw text,
 * hand-made frames or captured exceptions to StackTraceUtility and compare whole strings, newlines
 * included. Callbacks, forwarding and project folder are global state, and TearDown must put them
 * back before the next test.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/bindings/LogForwarding.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/logging/StackTraceUtility.h"
#include "scripting-api/tests/ScriptingWorld.h"

using MorvaEngine::Debug;
using MorvaEngine::StackFrameText;
using MorvaEngine::StackTraceUtility;

namespace LogTests {
// A game class whose frames the stack-trace text names.
class Bar : public System::Object {
    // The managed namespace is Foo although the C++ one is LogTests, which is why the expected
    // traces read Foo.Bar and not LogTests.Bar.
    MORVA_CLASS("Foo", Bar, System::Object)

  public:
    // The body stays empty because the tests use just the method's metadata: its two parameter
    // types become "(Int32, String)" in the trace text.
    static void Baz(int32_t, System::String*) {}
};

// Receives what the engine forwards to the managed log callback.
struct Received {
    std::string message;
    MorvaEngine::LogType type;
};
class LogSink : public System::Object {
    MORVA_CLASS("LogTests", LogSink, System::Object)

  public:
    // Runs on the thread that logged, so the list is locked before it grows. The text is copied
    // out as UTF-8, so the record holds no managed string after the call.
    static void Receive(System::String* message, System::String*, MorvaEngine::LogType type) {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_received.push_back({managed::ToUTF8(message), type});
    }
    // Guards s_received. It is not recursive, so a test must release it before logging again on
    // the same thread, or Receive would try to take it twice.
    static inline std::mutex s_mutex;
    static inline std::vector<Received> s_received;
};

// Binding is what lets MethodOf find Baz and Receive by name; without it the lookups have no
// method to return.
MORVA_BIND(Bar) { MORVA_METHOD(Baz, managed::MethodAttr::Public | managed::MethodAttr::Static); }
MORVA_BIND(LogSink) { MORVA_METHOD(Receive, managed::MethodAttr::Public | managed::MethodAttr::Static); }
}  // namespace LogTests

namespace LoggingApiSuite {

// A null string turns into a visible marker, so a comparison with "" fails for null and passes
// just for a string that is really empty.
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }
System::String* Str(const char* s) { return System::String::New(s); }

void EnsureLogTestClasses() {
    // SetUp runs before each test, but the classes may be registered in the game image just once
    // per process.
    static std::once_flag once;
    std::call_once(once,
                   [] { managed::ClassList<LogTests::Bar, LogTests::LogSink>::Register(managed::GetGameImage()); });
}

// With the count left at -1 the name alone decides: Baz is found this way though it has two
// parameters. Pass a count to pick one overload, as the tests do for Log.
const managed::Method* MethodOf(managed::Class* klass, const char* name, int parameters = -1) {
    return FindScriptingMethod(klass, name, parameters);
}

// What the reporter saw, with the mode flags and source position the binding gave.
struct Reported {
    std::string message;
    uint32_t mode;
    std::string file;
    int line;
    int instanceID;
};

class LoggingApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scripting world comes first, since registering the test classes needs the game
        // image.
        scriptingtest::EnsureScriptingWorld();
        EnsureLogTestClasses();
        // The list is static and outlives the fixture object, so entries from the previous test
        // would still be in it.
        s_reported.clear();
        // File and line arrive by pointer and are copied here, so the entries stay valid after the
        // report is over. The other two strings and the first int are not recorded.
        SetLogMessageCallback([](const std::string& message, std::string*, std::string*, int, std::string* file,
                                 int* line, uint32_t mode, int instanceID) {
            s_reported.push_back({message, mode, *file, *line, instanceID});
        });
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        StackTraceUtility::SetProjectFolder(nullptr);
    }
    void TearDown() override {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
        // Forwarding is switched off before its target is cleared, so there is no moment when it
        // is on without a method to call.
        MorvaEngine::SetManagedLogForwarding(false, false);
        MorvaEngine::SetManagedLogForwardingTarget(nullptr);
        StackTraceUtility::SetProjectFolder(nullptr);
    }
    static inline std::vector<Reported> s_reported;
};

TEST_F(LoggingApiTest, DebugLevelsGiveTheirModeFlagsAndLogTypes) {
    struct Case {
        // The one-argument pointer type picks the overload: LogWarning and LogError also have a
        // form with a second argument, and their bare names would be ambiguous.
        void (*log)(System::Object*);
        // The three modes share the bit 0x4000 and differ in one more: 0x400 for a log, 0x200 for
        // a warning, 0x100 for an error.
        uint32_t mode;
        LogType type;
    } cases[] = {
        {&Debug::Log, 0x4400, LogType::Log},
        {&Debug::LogWarning, 0x4200, LogType::Warning},
        {&Debug::LogError, 0x4100, LogType::Error},
    };
    for (const Case& c : cases) {
        s_reported.clear();
        c.log(Str("hello"));
        ASSERT_EQ(s_reported.size(), 1u);
        EXPECT_EQ(s_reported[0].message, "hello");
        EXPECT_EQ(s_reported[0].mode, c.mode);
        EXPECT_EQ(s_reported[0].file, "MorvaEngineDebug");
        // File and line are the same for all three levels, so they do not depend on where the
        // caller stands.
        EXPECT_EQ(s_reported[0].line, 56);
        EXPECT_EQ(s_reported[0].instanceID, 0);
        // Maps the flags back to a type, so the modes and the log types must agree in both
        // directions.
        EXPECT_EQ(LogTypeFromMode(c.mode), c.type);
    }
    // Any level beyond warning is an error.
    s_reported.clear();
    Debug::Internal_Log(7, Str("x"), nullptr);
    ASSERT_EQ(s_reported.size(), 1u);
    // Level 7 ends up with the same flags that LogError gives.
    EXPECT_EQ(s_reported[0].mode, 0x4100u);
    // A null text is an empty message.
    s_reported.clear();
    // The word "Null" is not supplied at this level: Debug::Log(nullptr) reports "Null", while a
    // null handed straight to Internal_Log reports an empty text.
    Debug::Internal_Log(0, nullptr, nullptr);
    ASSERT_EQ(s_reported.size(), 1u);
    EXPECT_EQ(s_reported[0].message, "");
}

TEST_F(LoggingApiTest, NullMessagesLogNullOrRaiseByForm) {
    // The one-argument Log and LogError accept null. LogWarning raises in both its forms, and so
    // does LogError with a context argument.
    Debug::Log(nullptr);
    Debug::LogError(nullptr);
    ASSERT_EQ(s_reported.size(), 2u);
    EXPECT_EQ(s_reported[0].message, "Null");
    EXPECT_EQ(s_reported[0].mode, 0x4400u);
    EXPECT_EQ(s_reported[1].message, "Null");
    EXPECT_EQ(s_reported[1].mode, 0x4100u);

    // Emptied so that the last check of this test sees just what the raising calls reported.
    s_reported.clear();
    using Raising = void (*)();
    // Each lambda has a type of its own; the conversion to one function pointer type is what
    // allows them in a single braced list.
    for (Raising call :
         {Raising([] { Debug::LogWarning(nullptr); }), Raising([] { Debug::LogWarning(nullptr, nullptr); }),
          Raising([] { Debug::LogError(nullptr, nullptr); })}) {
        System::Exception* thrown = managed::CatchManaged(call);
        ASSERT_NE(thrown, nullptr);
        EXPECT_TRUE(managed::Is<System::NullReferenceException*>(thrown));
    }
    // The exception has to come before the report, so a raising call leaves no entry behind.
    EXPECT_TRUE(s_reported.empty());
}

TEST_F(LoggingApiTest, LogExceptionReportsTheExceptionWithItsType) {
    std::vector<std::pair<std::string, LogType>> seen;
    // The lambda captures nothing, so it reaches the local vector through this static pointer.
    static std::vector<std::pair<std::string, LogType>>* s_seen = nullptr;
    s_seen = &seen;
    SetLogReceivedCallback(
        [](const std::string& m, const std::string&, LogType t) {
            s_seen->push_back({m, t});
        },
        false);
    Debug::LogException(managed::New<System::InvalidOperationException>(Str("went wrong")));
    // The callback dereferences s_seen without a check, so it is removed before the pointer is
    // cleared. Both happen before the first assertion, because an early return would leave a
    // callback pointing at a dead vector.
    SetLogReceivedCallback(nullptr, false);
    s_seen = nullptr;
    ASSERT_EQ(seen.size(), 1u);
    // The type name appears without its namespace, followed by a colon and the message.
    EXPECT_EQ(seen[0].first, "InvalidOperationException: went wrong");
    EXPECT_EQ(seen[0].second, LogType::Exception);
}

TEST_F(LoggingApiTest, ForwardingReachesTheManagedCallbackOnlyFromTheMainThreadUnlessThreaded) {
    using LogTests::LogSink;
    LogSink::s_received.clear();
    // The target is set before forwarding is turned on, so the first forwarded message already has
    // a receiver.
    MorvaEngine::SetManagedLogForwardingTarget(MethodOf(managed::ClassOf<LogSink>(), "Receive"));
    MorvaEngine::SetManagedLogForwarding(true, false);
    auto logFromWorker = [] {
        std::thread worker([] {
            // The worker must be attached to the runtime before it creates a managed string, and
            // the scope keeps it attached until the log call has returned.
            managed::ThreadAttachScope attach;
            Debug::LogWarning(Str("from worker"));
        });
        // After the join the worker's log call is over, so the counts below do not depend on
        // timing.
        worker.join();
    };
    Debug::LogWarning(Str("from main"));
    logFromWorker();
    {
        std::lock_guard<std::mutex> lock(LogSink::s_mutex);
        // The worker's message is dropped, not kept for later: once threaded delivery is on, the
        // next worker message brings the count to two, not three.
        ASSERT_EQ(LogSink::s_received.size(), 1u);
        EXPECT_EQ(LogSink::s_received[0].message, "from main");
        EXPECT_EQ(LogSink::s_received[0].type, MorvaEngine::LogType::Warning);
    }
    MorvaEngine::SetManagedLogForwarding(true, true);
    logFromWorker();
    {
        std::lock_guard<std::mutex> lock(LogSink::s_mutex);
        ASSERT_EQ(LogSink::s_received.size(), 2u);
        EXPECT_EQ(LogSink::s_received[1].message, "from worker");
    }
    // Removing the forwarding stops all delivery.
    MorvaEngine::SetManagedLogForwarding(false, false);
    Debug::LogError(Str("after removal"));
    // Taken after the LogError call above; holding it earlier would block Receive if the message
    // were still delivered.
    std::lock_guard<std::mutex> lock(LogSink::s_mutex);
    EXPECT_EQ(LogSink::s_received.size(), 2u);
}

TEST_F(LoggingApiTest, ExceptionClassesCarryTheirResultCodeAndDefaultMessage) {
    auto* plain = managed::New<MorvaEngine::MorvaException>();
    EXPECT_EQ(Text(plain->get_Message()), "A Morva Runtime error occurred!");
    // The same result code is expected from the default constructor, from the one with an inner
    // exception, from the derived class and from an exception raised by the engine.
    EXPECT_EQ(plain->get_HResult(), -2147467261);
    auto* inner = managed::New<System::ArgumentException>(Str("inner"));
    auto* wrapped = managed::New<MorvaEngine::MorvaException>(Str("outer"), inner);
    EXPECT_EQ(Text(wrapped->get_Message()), "outer");
    EXPECT_EQ(wrapped->get_InnerException(), inner);
    EXPECT_EQ(wrapped->get_HResult(), -2147467261);
    auto* missing = managed::New<MorvaEngine::MissingReferenceException>();
    EXPECT_EQ(Text(missing->get_Message()), "A Morva Runtime error occurred!");
    EXPECT_EQ(missing->get_HResult(), -2147467261);
    // The engine raises it by name with its own message.
    System::Exception* raised = managed::CatchManaged([] { RaiseMorvaException("bad %d", 3); });
    ASSERT_TRUE(managed::Is<MorvaEngine::MorvaException*>(raised));
    // The format is filled in before the exception is made: "bad %d" with 3 gives "bad 3".
    EXPECT_EQ(Text(raised->get_Message()), "bad 3");
    EXPECT_EQ(static_cast<MorvaEngine::MorvaException*>(raised)->get_HResult(), -2147467261);
}

// --- Stack-trace text ---

TEST_F(LoggingApiTest, PostprocessingCleansRuntimeLines) {
    // In the first row the leading "at " and the offset [0x00012] go, and "in
    // /Project/Assets/Foo:12" turns into "(at /Project/Assets/Foo:12)". An unknown file name gives
    // no position at all, and backslashes in a path become slashes.
    struct Case {
        const char* raw;
        // Decides whether engine lines are removed. The native line shows the difference: with
        // true it vanishes, with false it leaves an empty line. With true, the
        // RenderGameViewCameras line also ends the trace, so Game.C:D after it is lost.
        bool strip;
        // Each line that is kept ends in a newline, even where the raw text had none.
        const char* expected;
    } cases[] = {
        {"at Foo.Bar () [0x00012] in /Project/Assets/Foo:12", false, "Foo.Bar () (at /Project/Assets/Foo:12)\n"},
        {"  Game.A:B ()  in <filename unknown>:0\n", true, "Game.A:B ()\n"},
        {"in (unmanaged) x\n(wrapper managed-to-native) y\nGame.C:D ()\n", true, "Game.C:D ()\n"},
        {"[0x0 native]\nGame.C:D ()\n", true, "Game.C:D ()\n"},
        {"[0x0 native]\nGame.C:D ()\n", false, "\nGame.C:D ()\n"},
        {"Game.E:F () in C:\\Proj\\x.cs:3\n", false, "Game.E:F () in C:/Proj/x.cs:3\n"},
        // Of two engine lines in a row the first goes; the second loses its position.
        {"MorvaEngine.A:B () (at x:1)\nMorvaEngine.C:D () (at y:2)\nGame.E:F ()\n", true,
         "MorvaEngine.C:D ()\nGame.E:F ()\n"},
        {"MorvaEngine.A:B () (at x:1)\nMorvaEngine.C:D () (at y:2)\n", false,
         "MorvaEngine.A:B () (at x:1)\nMorvaEngine.C:D () (at y:2)\n"},
        {"Game.A:B ()\nMorvaEditor.EditorGUIUtility:RenderGameViewCameras ()\nGame.C:D ()\n", true, "Game.A:B ()\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(StackTraceUtility::PostprocessStacktrace(Str(c.raw), c.strip)), c.expected) << c.raw;
    }
    // Null input gives an empty string and not null, which Text would show as "<null>".
    EXPECT_EQ(Text(StackTraceUtility::PostprocessStacktrace(nullptr, true)), "");
}

TEST_F(LoggingApiTest, PostprocessingWorksBeforeAndAfterTheProjectFolderIsSet) {
    // No folder named yet: nothing to remove, and no failure.
    System::String* result = nullptr;
    System::Exception* thrown = managed::CatchManaged(
        [&] { result = StackTraceUtility::PostprocessStacktrace(Str("Game.A:B () [0x1] in /P/Assets/A.cs:4"), true); });
    EXPECT_EQ(thrown, nullptr);
    EXPECT_EQ(Text(result), "Game.A:B () (at /P/Assets/A.cs:4)\n");
    // The folder ends in a slash, so /P/Assets/A.cs becomes Assets/A.cs with no slash in front.
    StackTraceUtility::SetProjectFolder(Str("/P/"));
    EXPECT_EQ(Text(StackTraceUtility::PostprocessStacktrace(Str("Game.A:B () [0x1] in /P/Assets/A.cs:4"), true)),
              "Game.A:B () (at Assets/A.cs:4)\n");
}

TEST_F(LoggingApiTest, FormattedFramesNameTypeMethodAndParameters) {
    const managed::Method* baz = MethodOf(managed::ClassOf<LogTests::Bar>(), "Baz");
    // The count picks the overload with one parameter, which appears as Log(Object) in the
    // expected text.
    const managed::Method* log = MethodOf(managed::ClassOf<Debug>(), "Log", 1);
    ASSERT_NE(baz, nullptr);
    ASSERT_NE(log, nullptr);
    StackTraceUtility::SetProjectFolder(Str("/Project/"));
    // Four frames give three lines: the frame without a method is skipped, and the one with an
    // empty file name keeps its line but gets no position.
    std::vector<StackFrameText> frames = {
        {baz, "/Project/Assets/Foo.cs", 12},
        {nullptr, "ignored", 1},
        {log, "/Project/Debug.cs", 40},  // the logger's own frames carry no position
        {baz, "", 0},
    };
    EXPECT_EQ(StackTraceUtility::ExtractFormattedStackTrace(frames),
              "Foo.Bar:Baz(Int32, String) (at Assets/Foo.cs:12)\n"
              "MorvaEngine.Debug:Log(Object)\n"
              "Foo.Bar:Baz(Int32, String)\n");
}

TEST_F(LoggingApiTest, ExtractStackTraceLeavesOutItsOwnFrame) {
    const managed::Method* baz = MethodOf(managed::ClassOf<LogTests::Bar>(), "Baz");
    const ScriptingMethod* extract = GetCommonScriptingClasses().extractStackTrace;
    ASSERT_NE(extract, nullptr);
    // Puts Baz on the managed stack for as long as this object lives, so it must stay in scope
    // across both calls below.
    managed::ManagedFrame caller(baz);
    ScriptingInvocation invocation(extract);
    EXPECT_EQ(Text(reinterpret_cast<System::String*>(invocation.Invoke())), "Foo.Bar:Baz(Int32, String)\n");
    // Called straight from C++ the text must be the same; leaving out the method's own frame may
    // not cost the caller Baz its line.
    EXPECT_EQ(Text(StackTraceUtility::ExtractStackTrace()), "Foo.Bar:Baz(Int32, String)\n");
}

System::Exception* WithTrace(System::Exception* ex, const managed::Method* at) {
    // The frame has to be live while the trace is captured. It goes away on return, so the next
    // exception does not carry it too.
    managed::ManagedFrame frame(at);
    ex->CaptureStackTrace();
    return ex;
}

TEST_F(LoggingApiTest, ExceptionChainsGiveInnermostMessageAndRethrowLines) {
    const managed::Method* baz = MethodOf(managed::ClassOf<LogTests::Bar>(), "Baz");
    const managed::Method* log = MethodOf(managed::ClassOf<Debug>(), "Log", 1);
    auto* inner = WithTrace(managed::New<System::InvalidOperationException>(Str("M2")), baz);
    auto* outer = WithTrace(managed::New<System::ArgumentException>(Str("M1"), inner), log);
    System::String* message = nullptr;
    System::String* trace = nullptr;
    StackTraceUtility::ExtractStringFromExceptionInternal(outer, &message, &trace);
    EXPECT_EQ(Text(message), "InvalidOperationException: M2");
    // The innermost trace comes first. Each outer exception then adds a "Rethrow as" line with its
    // type and message, followed by its own trace.
    EXPECT_EQ(Text(trace), Text(inner->get_StackTrace()) + "\nRethrow as ArgumentException: M1\n" +
                               Text(outer->get_StackTrace()) + "\n");
    // The joined form is the message, a newline and the trace, as the two-part call gives them.
    EXPECT_EQ(Text(StackTraceUtility::ExtractStringFromException(outer)), Text(message) + "\n" + Text(trace));

    // A blank message leaves the type name alone.
    StackTraceUtility::ExtractStringFromExceptionInternal(managed::New<System::FormatException>(Str(" \t")), &message,
                                                          &trace);
    EXPECT_EQ(Text(message), "FormatException");
}

TEST_F(LoggingApiTest, ExtractingFromNonExceptionsRaisesArgumentException) {
    System::String* message = nullptr;
    System::String* trace = nullptr;
    System::Exception* thrown = managed::CatchManaged(
        [&] { StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, &message, &trace); });
    ASSERT_TRUE(managed::Is<System::ArgumentException*>(thrown));
    EXPECT_EQ(Text(thrown->get_Message()), "ExtractStringFromExceptionInternal called with null exception");
    // A string is a managed object but not an exception, so it passes the null check and fails on
    // its type.
    thrown = managed::CatchManaged(
        [&] { StackTraceUtility::ExtractStringFromExceptionInternal(Str("text"), &message, &trace); });
    ASSERT_TRUE(managed::Is<System::ArgumentException*>(thrown));
    EXPECT_EQ(Text(thrown->get_Message()),
              "ExtractStringFromExceptionInternal called with an exceptoin that was not of type System.Exception");
}

TEST_F(LoggingApiTest, SystemLinesAreRecognisedByPrefix) {
    // The dot belongs to the prefix: System.Z matches, while Systemic.A below does not. Case
    // counts as well, so morvaengine.X is no engine line.
    for (const char* line : {"MorvaEngine.X:Y ()", "System.Z", "MorvaEditor.A", "MorvaScript.Lang.B", "Boo.Lang.C"})
        EXPECT_TRUE(StackTraceUtility::IsSystemStacktraceType(Str(line))) << line;
    for (const char* line : {"Game.X:Y ()", "Systemic.A", "morvaengine.X"})
        EXPECT_FALSE(StackTraceUtility::IsSystemStacktraceType(Str(line))) << line;
}

}  // namespace LoggingApiSuite
