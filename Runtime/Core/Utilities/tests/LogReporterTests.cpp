/*
 * Follows a report from the emitting call to its two outlets, the console and the received
 * callback. The fixture installs one capturing function at each outlet, and both write into the
 * Captured object of the running test. By default the console filter returns 0, so texts are
 * recorded but not printed. Message counts and console tallies belong to the process and carry
 * over between tests, so the tests compare them before and after. Texts are compared whole, which
 * fixes the console format down to its spaces and newlines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {

// What the two outlets saw, plus switches that make them misbehave. Assigning a fresh Captured()
// empties the records and turns the switches off, while gCaptured keeps pointing at the same
// object.
struct Captured {
    std::vector<std::string> consoleTexts;
    std::vector<int> consoleLevels;
    std::vector<std::string> received;
    std::vector<LogType> receivedTypes;
    bool passConsole = false;
    bool reenterFromReceived = false;
    bool reenterFromFilter = false;
};
Captured* gCaptured = nullptr;

int CaptureConsole(int level, const char* format, va_list args) {
    char buffer[8192];
    vsnprintf(buffer, sizeof(buffer), format, args);
    gCaptured->consoleTexts.push_back(buffer);
    gCaptured->consoleLevels.push_back(level);
    // The outer text is recorded before the nested report is made, so a nested one that got
    // through would appear as a second entry.
    if (gCaptured->reenterFromFilter) EmitLogMessage("nested from filter", 0, "", 1, kLogModeError, 0, 0);
    // 1 lets the line go on to standard output, 0 holds it back.
    return gCaptured->passConsole ? 1 : 0;
}

void CaptureReceived(const std::string& message, const std::string&, LogType type) {
    gCaptured->received.push_back(message);
    gCaptured->receivedTypes.push_back(type);
    if (gCaptured->reenterFromReceived) EmitLogMessage("nested from callback", 0, "", 1, kLogModeError, 0, 0);
}

class LogReporterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gCaptured = &captured;
        SetConsoleFilterCallback(CaptureConsole);
        // With false, reports from other threads do not reach the callback; a test below switches
        // to true.
        SetLogReceivedCallback(CaptureReceived, false);
    }
    void TearDown() override {
        // The hooks go before gCaptured is cleared, because the capturing functions use the
        // pointer without a check.
        SetConsoleFilterCallback(nullptr);
        SetLogReceivedCallback(nullptr, false);
        SetLogMessageCallback(nullptr);
        gCaptured = nullptr;
    }
    Captured captured;
};

TEST_F(LogReporterTest, ModeSelectsLogTypeAndConsoleLevel) {
    struct Case {
        uint32_t mode;
        LogType type;
        int level;
    };
    // Type and console level are derived separately from the mode bits, so one does not follow
    // from the other. 0x4 gives Log at level 3; with 0x800 added the type becomes Error and the
    // level stays 3. 0x1000 is a Warning at level 0, while 0x200 is one at level 2.
    const Case cases[] = {
        {0x1, LogType::Error, 0},      {0x2, LogType::Assert, 1},        {0x4, LogType::Log, 3},
        {0x200, LogType::Warning, 2},  {0x11, LogType::Error, 0},        {0x8011, LogType::Error, 0},
        {0x804, LogType::Error, 3},    {0x20104, LogType::Exception, 3}, {0x4100, LogType::Error, 0},
        {0x4200, LogType::Warning, 2}, {0x4400, LogType::Log, 3},        {0, LogType::Log, 0},
        {0x40000, LogType::Log, 0},    {0x80, LogType::Warning, 2},      {0x1000, LogType::Warning, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode 0x" << std::hex << c.mode);
        EXPECT_EQ(LogTypeFromMode(c.mode), c.type);
        EXPECT_EQ(ConsoleLevelFromMode(c.mode), c.level);
        captured = Captured();
        // The count includes reports from earlier tests, so only the increase by one can be
        // checked.
        const uint64_t counted = GetLogMessageCount(c.type);
        EmitLogMessage("m", 0, "", 0, c.mode, 0, 0);
        EXPECT_EQ(GetLogMessageCount(c.type), counted + 1) << "each report is counted under its type";
        ASSERT_EQ(captured.receivedTypes.size(), 1u);
        EXPECT_EQ(captured.receivedTypes[0], c.type);
        ASSERT_EQ(captured.consoleLevels.size(), 1u);
        EXPECT_EQ(captured.consoleLevels[0], c.level);
    }
}

TEST_F(LogReporterTest, ConsoleTextCarriesMessageStackTraceAndSourcePlace) {
    EmitLogMessage("Foo", 0, "", 0, kLogModeError, 0, 0);
    EmitLogMessage("Bar", 12, "Loader.cpp", 345, kLogModeWarning, 0, 0);
    // Two traces are given, and the console shows the second. The trace brings its own newline;
    // without a trace the line with the single space follows the message directly.
    EmitPreparedLogMessage("Boom", "cb trace", "at Frame()\n", 0, "Script.cs", 7, 0x20104, 0, 0);
    ASSERT_EQ(captured.consoleTexts.size(), 3u);
    EXPECT_EQ(captured.consoleTexts[0], "Foo\n \n(Filename:  Line: 0)\n\n");
    // The error number appears only when it is not 0, as 12 here. An empty file name leaves two
    // spaces after "Filename:", as in the text above.
    EXPECT_EQ(captured.consoleTexts[1], "Bar\n \n(Error: 12 Filename: Loader.cpp Line: 345)\n\n");
    EXPECT_EQ(captured.consoleTexts[2], "Boom\nat Frame()\n \n(Filename: Script.cs Line: 7)\n\n");
}

// Runs without the fixture, so no filter is installed and the text reaches standard output.
TEST(LogReporterConsole, WritesToStandardOutput) {
    testing::internal::CaptureStdout();
    EmitLogMessage("Foo", 0, "", 0, kLogModeError, 0, 0);
    PrintToConsole("plain %d\n", 5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Foo\n \n(Filename:  Line: 0)\n\nplain 5\n");
}

TEST_F(LogReporterTest, FilterReturningZeroSuppressesOnlyTheConsoleLine) {
    testing::internal::CaptureStdout();
    EmitLogMessage("quiet", 0, "", 0, kLogModeError, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Holding back the console line does not keep the report from the received callback.
    EXPECT_EQ(captured.received, std::vector<std::string>{"quiet"});
    captured.passConsole = true;
    // Reading the captured output also ends the capture, so a new one has to begin for the second
    // report.
    testing::internal::CaptureStdout();
    EmitLogMessage("loud", 0, "", 0, kLogModeError, 0, 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("loud"), std::string::npos);
}

TEST_F(LogReporterTest, NestedReportsOnTheSameThreadAreDropped) {
    captured.reenterFromReceived = true;
    // The callback reports an error while the outer error is being delivered. Without the guard it
    // would call itself without end; with it, one text arrives and the count rises by one.
    const uint64_t errors = GetLogMessageCount(LogType::Error);
    EmitLogMessage("outer", 0, "", 0, kLogModeError, 0, 0);
    EXPECT_EQ(captured.received, std::vector<std::string>{"outer"});
    EXPECT_EQ(GetLogMessageCount(LogType::Error), errors + 1) << "a dropped report is not counted";
    ASSERT_EQ(captured.consoleTexts.size(), 1u);

    // The reset turns the callback's switch off, so the filter is now the one place that reports
    // again.
    captured = Captured();
    captured.reenterFromFilter = true;
    EmitLogMessage("outer", 0, "", 0, kLogModeError, 0, 0);
    EXPECT_EQ(captured.received, std::vector<std::string>{"outer"});
    EXPECT_EQ(captured.consoleTexts.size(), 1u);

    // The flag is cleared afterwards: the next report goes through.
    captured = Captured();
    EmitLogMessage("again", 0, "", 0, kLogModeError, 0, 0);
    EXPECT_EQ(captured.received.size(), 1u);
}

TEST_F(LogReporterTest, MainThreadOnlyCallbackSkipsWorkerReports) {
    std::thread worker([] { EmitLogMessage("from worker", 0, "", 0, kLogModeError, 0, 0); });
    // The join comes before the checks, so the worker has finished with the captured vectors when
    // they are read.
    worker.join();
    EXPECT_TRUE(captured.received.empty());
    // The restriction to the main thread concerns the received callback; the console filter still
    // sees the worker's report.
    EXPECT_EQ(captured.consoleTexts.size(), 1u);

    SetLogReceivedCallback(CaptureReceived, true);
    std::thread worker2([] { EmitLogMessage("from worker", 0, "", 0, kLogModeError, 0, 0); });
    worker2.join();
    EXPECT_EQ(captured.received, std::vector<std::string>{"from worker"});
}

// Has the signature of the log message callback, which may change the source place and both traces
// through its pointers before the text is put together.
void RewriteSourcePlace(const std::string&, std::string* callbackStackTrace, std::string* consoleStackTrace, int,
                        std::string* file, int* line, uint32_t, int) {
    *callbackStackTrace = "callback trace";
    *consoleStackTrace = "console trace\n";
    *file = "Assets/Game.cs";
    *line = 42;
}

TEST_F(LogReporterTest, LogMessageCallbackReplacesFileLineAndStackTraces) {
    SetLogMessageCallback(RewriteSourcePlace);
    EmitLogMessage("Hello", 0, "", 3, kLogModeLog, 0, 0);
    ASSERT_EQ(captured.consoleTexts.size(), 1u);
    EXPECT_EQ(captured.consoleTexts[0], "Hello\nconsole trace\n \n(Filename: Assets/Game.cs Line: 42)\n\n");
}

TEST_F(LogReporterTest, ReportingCallsGiveTheSourceLineAndAnEmptyFile) {
    // The next statement has to stay on the very next line, or the number will not match. The same
    // holds for the other uses of __LINE__ + 1.
    const int line = __LINE__ + 1;
    ErrorString("broken");
    WarningString(std::string("careful"));
    ASSERT_EQ(captured.consoleTexts.size(), 2u);
    EXPECT_EQ(captured.consoleTexts[0], "broken\n \n(Filename:  Line: " + std::to_string(line) + ")\n\n");
    EXPECT_EQ(captured.receivedTypes[1], LogType::Warning);
    EXPECT_EQ(captured.consoleLevels[1], 2);
}

// Game code may name its own members like the reporting calls (a debug overlay's LogString): the class
// compiles, its calls reach its member, and the global calls still reach the reporter at the caller's line.
struct OverlayWithReportingNames {
    // The static inside the function outlives a single test, so the test clears it before it
    // starts.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void LogString(const std::string& text) { Lines().push_back(text); }
    static void ErrorString(const std::string& text) { Lines().push_back("error: " + text); }
    static int Report() {
        LogString("kept");
        ErrorString("kept too");
        const int line = __LINE__ + 1;
        ::LogString("reported");
        // Hands the line of the global call back to the test, which needs it to build the expected
        // console text.
        return line;
    }
};

TEST_F(LogReporterTest, MembersNamedLikeTheReportingCallsDoNotClash) {
    OverlayWithReportingNames::Lines().clear();
    const int line = OverlayWithReportingNames::Report();
    EXPECT_EQ(OverlayWithReportingNames::Lines(), (std::vector<std::string>{"kept", "error: kept too"}));
    ASSERT_EQ(captured.consoleTexts.size(), 1u);
    EXPECT_EQ(captured.consoleTexts[0], "reported\n \n(Filename:  Line: " + std::to_string(line) + ")\n\n");
    EXPECT_EQ(captured.receivedTypes[0], LogType::Log);

    const int assertLine = __LINE__ + 1;
    AssertMsg(false, "held");
    // A condition that holds reports nothing, so the count below is two: the overlay's report and
    // "held".
    AssertMsg(true, "not reported");
    ASSERT_EQ(captured.consoleTexts.size(), 2u);
    EXPECT_EQ(captured.consoleTexts[1], "held\n \n(Filename:  Line: " + std::to_string(assertLine) + ")\n\n");
    EXPECT_EQ(captured.receivedTypes[1], LogType::Assert);
}

TEST_F(LogReporterTest, LongTextIsPrintedLineByLineWithoutEmptyLines) {
    // Carriage returns and newlines both end a line, empty lines vanish, and what is left gets a
    // single newline. The level is 5.
    PrintLongTextByLines("\r\nalpha\r\n\r\nbeta\n");
    EXPECT_EQ(captured.consoleTexts, (std::vector<std::string>{"alpha\n", "beta\n"}));
    EXPECT_EQ(captured.consoleLevels, (std::vector<int>{5, 5}));

    captured = Captured();
    // With -1 a line breaks after 1023 characters, and the newline makes 1024. Two such lines use
    // up 2046 of the 2500, and the remaining 454 plus a newline give 455.
    PrintLongTextByLines(std::string(2500, 'x').c_str(), -1);
    ASSERT_EQ(captured.consoleTexts.size(), 3u);
    EXPECT_EQ(captured.consoleTexts[0].size(), 1024u);
    EXPECT_EQ(captured.consoleTexts[1].size(), 1024u);
    EXPECT_EQ(captured.consoleTexts[2].size(), 455u);

    captured = Captured();
    // The limit counts characters without the newline: seven letters split into 3, 3 and 1, and
    // the shorter "hi" stays whole.
    PrintLongTextByLines("abcdefg\nhi", 3);
    EXPECT_EQ(captured.consoleTexts, (std::vector<std::string>{"abc\n", "def\n", "g\n", "hi\n"}));
}

// A console a person reads: the tally's counts are exactly the lines that carry a mark, whatever said them (the
// reporter's errors and warnings, or plain prints that say "WARNING:" themselves), and a repeat prints once.
TEST_F(LogReporterTest, MarkedConsoleCountsTheMarkedLinesAndFoldsRepeats) {
    // The tally runs for the whole process, so the checks below use differences from this copy.
    const ConsoleLineTally before = GetConsoleLineTally();
    SetConsoleLinesMarked(true);
    ErrorString("marked test: the file is cut");
    WarningString("marked test: a slow frame");
    // A mark counts at the start of a line only, so ERROR in the middle must not raise the tally.
    LogString("marked test: a plain line that says ERROR in its middle");
    for (int i = 0; i < 3; ++i) WarningString("marked test: the same warning", 7);
    // The repeat is recognised by the formatted text, which is why the record at the end reads
    // "format 5".
    PrintToConsole("WARNING: marked test: converting format %d\n", 5);
    PrintToConsole("WARNING: marked test: converting format %d\n", 5);
    // The first piece carries the mark and is counted; the second has none and must still be
    // printed behind it.
    PrintToConsole("ERROR: marked test: ");
    PrintToConsole("written in two pieces\n");
    AssertString("marked test: held");
    // Marking is switched off before the checks, so a failed one does not leave it on for later
    // tests.
    SetConsoleLinesMarked(false);
    const ConsoleLineTally after = GetConsoleLineTally();

    uint64_t errors = 0, warnings = 0, assertions = 0;
    for (const std::string& text : captured.consoleTexts) {
        // rfind with position 0 tests just the start of the text. The reporter writes its marks in
        // lower case, the plain prints bring theirs in capitals, and both count.
        errors += text.rfind("error: ", 0) == 0 || text.rfind("ERROR: ", 0) == 0;
        warnings += text.rfind("warning: ", 0) == 0 || text.rfind("WARNING: ", 0) == 0;
        assertions += text.rfind("assertion: ", 0) == 0;
    }
    EXPECT_EQ(errors, 2u);
    // The slow frame, the folded warning and the folded conversion line make three printed
    // warnings.
    EXPECT_EQ(warnings, 3u);
    EXPECT_EQ(assertions, 1u);
    EXPECT_EQ(after.errors - before.errors, errors);
    EXPECT_EQ(after.warnings - before.warnings, warnings);
    EXPECT_EQ(after.assertions - before.assertions, assertions);
    // The said counts include the folded repeats: 1 + 3 + 2 = 6 warnings. No error was repeated,
    // so said and printed errors are both 2.
    EXPECT_EQ(after.saidWarnings - before.saidWarnings, 6u);
    EXPECT_EQ(after.saidErrors - before.saidErrors, 2u);
    // The plain line is neither, whatever it says; the line written in pieces keeps its second piece.
    EXPECT_EQ(std::count(captured.consoleTexts.begin(), captured.consoleTexts.end(), "written in two pieces\n"), 1);

    std::vector<std::string> repeated;
    // The list may hold repeats from elsewhere in the process, so it is narrowed to this test's
    // texts. times includes the first printing, hence x3 for three calls.
    for (const ConsoleRepeat& repeat : GetConsoleRepeats())
        if (repeat.line.find("marked test") != std::string::npos)
            repeated.push_back(repeat.line + " x" + std::to_string(repeat.times));
    EXPECT_EQ(repeated, (std::vector<std::string>{"warning: marked test: the same warning x3",
                                                  "WARNING: marked test: converting format 5 x2"}));
}

}  // namespace
