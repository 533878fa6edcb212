/*
 * Takes log messages, classifies them by mode bits, counts them and passes them to the installed
 * callbacks and the console stream. A report goes from EmitLogMessage, where a callback may supply
 * stack traces and a source position, to EmitPreparedLogMessage, which notifies the receiver and
 * picks a printer. The printers meet in WriteToConsole, which applies the filter and flushes after
 * each write. In marked mode, text is also labelled, tallied and stripped of repeats on the way.
 * Callbacks are atomics, the tally has a mutex, and a per-thread flag stops nested reports.
 */
#include "Runtime/Core/Utilities/LogReporter.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "Runtime/Core/Threads/Thread.h"

namespace {

// Installed at start-up and shut-down by the main thread; atomics keep readers on other
// threads well defined without a lock.
std::atomic<LogMessageCallback> gLogMessageCallback{nullptr};
std::atomic<LogReceivedCallback> gLogReceivedCallback{nullptr};
std::atomic<bool> gLogReceivedAnyThread{false};
std::atomic<ConsoleFilterCallback> gConsoleFilterCallback{nullptr};
// Null until the first write that gets past the filter, which stores stdout here.
std::atomic<FILE*> gConsoleStream{nullptr};
// Messages reported, by LogType (a start-up check asks whether any error was reported).
std::atomic<uint64_t> gLogMessageCounts[5] = {};

// A report made while the same thread is already reporting (from a callback or the console
// filter) is dropped, so a misbehaving callback cannot recurse forever.
thread_local bool tReporting = false;

constexpr size_t kMaxLongTextLine = 1023;

// The marked console's state: lines are written from several threads, so one lock guards it.
std::atomic<bool> gConsoleLinesMarked{false};
// Guards the tally, the said texts, their order and the line-start flag, which have to change
// together.
std::mutex gConsoleTallyMutex;
ConsoleLineTally gConsoleTally;
std::map<std::string, uint64_t> gConsoleSaid;  // complete marked texts printed, and how often said
std::vector<std::string> gConsoleSaidOrder;    // in the order first printed
bool gConsoleAtLineStart = true;

enum class MarkedKind { None, Error, Assertion, Warning };

// Searching backwards from index 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The line says what it is itself: "WARNING: ...", "Error: ...".
MarkedKind SelfMarkedKind(const std::string& text) {
    for (const char* prefix : {"ERROR", "Error", "error"})
        if (StartsWith(text, prefix)) return MarkedKind::Error;
    for (const char* prefix : {"WARNING", "Warning", "warning"})
        if (StartsWith(text, prefix)) return MarkedKind::Warning;
    if (StartsWith(text, "Assert") || StartsWith(text, "assert")) return MarkedKind::Assertion;
    return MarkedKind::None;
}

// Packs ready text into a va_list, the only form the filter accepts. The caller passes "%s" as the
// format so that a percent sign in the text is not read as a conversion.
int CallConsoleFilter(ConsoleFilterCallback filter, int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int pass = filter(level, format, args);
    va_end(args);
    return pass;
}

// The marked console's write: false when the text is a repeat, counted and not printed; else `text` is what to
// print.
bool MarkConsoleText(int level, std::string& text) {
    std::lock_guard<std::mutex> lock(gConsoleTallyMutex);
    // The state left by the previous write says whether this text opens a line; the flag is then
    // updated for the next one.
    const bool lineStart = gConsoleAtLineStart;
    gConsoleAtLineStart = !text.empty() && text.back() == '\n';
    MarkedKind kind = level == 0   ? MarkedKind::Error
                      : level == 1 ? MarkedKind::Assertion
                      : level == 2 ? MarkedKind::Warning
                                   : MarkedKind::None;
    // Text continuing a line is not examined, as a word such as "error" in the middle of a line is
    // no label.
    const MarkedKind self = lineStart ? SelfMarkedKind(text) : MarkedKind::None;
    // Only level 5, plain console printing, takes its kind from the wording, and only for errors
    // and warnings. Level 3 text is never counted here.
    if (kind == MarkedKind::None && level == 5 && (self == MarkedKind::Error || self == MarkedKind::Warning))
        kind = self;
    if (kind == MarkedKind::None) return true;
    uint64_t& said = kind == MarkedKind::Error       ? gConsoleTally.saidErrors
                     : kind == MarkedKind::Assertion ? gConsoleTally.saidAssertions
                                                     : gConsoleTally.saidWarnings;
    uint64_t& printed = kind == MarkedKind::Error       ? gConsoleTally.errors
                        : kind == MarkedKind::Assertion ? gConsoleTally.assertions
                                                        : gConsoleTally.warnings;
    // Counts each time a text is said, while printed counts what is let through. "disk full\n"
    // reported three times at level 0 prints "error: disk full\n" once, giving saidErrors 3 and
    // errors 1.
    ++said;
    // The label goes on before the lookup below, so the map key is the text as printed: "disk
    // full\n" and "error: disk full\n" at level 0 fold into one entry.
    if (lineStart && self == MarkedKind::None)
        text = (kind == MarkedKind::Error       ? "error: "
                : kind == MarkedKind::Assertion ? "assertion: "
                                                : "warning: ") +
               text;
    // Only whole lines fold: a line written in pieces prints as it comes.
    if (lineStart && gConsoleAtLineStart) {
        // emplace leaves an existing entry alone and reports added as false; the count goes up in
        // both cases.
        auto [entry, added] = gConsoleSaid.emplace(text, 0);
        ++entry->second;
        if (!added) return false;
        gConsoleSaidOrder.push_back(text);
    }
    ++printed;
    return true;
}

}  // namespace

void SetConsoleLinesMarked(bool marked) { gConsoleLinesMarked.store(marked); }

ConsoleLineTally GetConsoleLineTally() {
    std::lock_guard<std::mutex> lock(gConsoleTallyMutex);
    return gConsoleTally;
}

std::vector<ConsoleRepeat> GetConsoleRepeats() {
    std::lock_guard<std::mutex> lock(gConsoleTallyMutex);
    std::vector<ConsoleRepeat> repeats;
    for (const std::string& text : gConsoleSaidOrder) {
        const uint64_t times = gConsoleSaid[text];
        // A text said once is no repeat. The others come out in the order first printed, cut to
        // their first line.
        if (times < 2) continue;
        repeats.push_back({text.substr(0, text.find('\n')), times});
    }
    return repeats;
}

LogType LogTypeFromMode(uint32_t mode) {
    // The first match wins, so a mode with both the exception bit and warning bits is an
    // Exception.
    if (mode & kLogModeException) return LogType::Exception;
    if (mode & 0x102951) return LogType::Error;
    if (mode & kLogModeAssert) return LogType::Assert;
    if (mode & 0x1280) return LogType::Warning;
    return LogType::Log;
}

int ConsoleLevelFromMode(uint32_t mode) {
    // The tests and their order match the choice of printer in EmitPreparedLogMessage; change both
    // together. A mode with none of these bits gives 0, the error level.
    if (mode & 0x404) return 3;
    if (mode & 0x280) return 2;
    if (mode & kLogModeAssert) return 1;
    return 0;
}

uint64_t GetLogMessageCount(LogType type) {
    const int index = int(type);
    // Relaxed order is enough because each counter stands alone and publishes no other data.
    return index >= 0 && index < 5 ? gLogMessageCounts[index].load(std::memory_order_relaxed) : 0;
}

void SetLogMessageCallback(LogMessageCallback callback) { gLogMessageCallback.store(callback); }

void ReportLogFormat(uint32_t mode, const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the message at 2047 characters and still terminates it.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    EmitLogMessage(buffer, 0, "", 0, mode, 0, 0);
}

void SetLogReceivedCallback(LogReceivedCallback callback, bool anyThread) {
    // The flag is stored before the callback, so a thread that picks up the new callback also
    // finds the flag that came with it.
    gLogReceivedAnyThread.store(anyThread);
    gLogReceivedCallback.store(callback);
}

void SetConsoleFilterCallback(ConsoleFilterCallback callback) { gConsoleFilterCallback.store(callback); }

void EmitLogMessage(const char* message, int errorNumber, const char* file, int line, uint32_t mode, int instanceID,
                    int identifier) {
    std::string fileString(file ? file : "");
    std::string callbackStackTrace;
    std::string consoleStackTrace;
    if (LogMessageCallback callback = gLogMessageCallback.load()) {
        std::string messageString(message ? message : "");
        int callbackLine = line;
        // The callback gets the addresses of the traces, the file and the line, and what it writes
        // there is used below. The message passed on is the original, so changes to messageString
        // have no effect.
        callback(messageString, &callbackStackTrace, &consoleStackTrace, errorNumber, &fileString, &callbackLine, mode,
                 instanceID);
        line = callbackLine;
    }
    EmitPreparedLogMessage(message, callbackStackTrace.c_str(), consoleStackTrace.c_str(), errorNumber,
                           fileString.c_str(), line, mode, instanceID, identifier);
}

void EmitPreparedLogMessage(const char* message, const char* callbackStackTrace, const char* consoleStackTrace,
                            int errorNumber, const char* file, int line, uint32_t mode, int /*instanceID*/,
                            int /*identifier*/) {
    const LogType type = LogTypeFromMode(mode);
    // A nested report leaves before the counter, so dropped messages are not in
    // GetLogMessageCount.
    if (tReporting) return;
    tReporting = true;
    gLogMessageCounts[int(type)].fetch_add(1, std::memory_order_relaxed);

    // Null strings become empty ones, since the std::string constructions and "%s" below need real
    // pointers.
    if (!message) message = "";
    if (!callbackStackTrace) callbackStackTrace = "";
    if (!consoleStackTrace) consoleStackTrace = "";
    if (!file) file = "";

    // Loaded once into a local, so clearing the callback on another thread cannot turn it null
    // between the test and the call. Unless any thread is allowed, reports from other threads skip
    // the receiver but still reach the console.
    if (LogReceivedCallback callback = gLogReceivedCallback.load()) {
        if (gLogReceivedAnyThread.load() || Thread::CurrentThreadIsMainThread())
            callback(std::string(message), std::string(callbackStackTrace), type);
    }

    std::string consoleText(message);
    consoleText += '\n';
    consoleText += consoleStackTrace;

    int (*printer)(const char*, ...);
    if (mode & 0x404)
        printer = PrintConsoleLog;
    else if (mode & 0x280)
        printer = PrintConsoleWarning;
    else if (mode & kLogModeAssert)
        printer = PrintConsoleAssert;
    else
        printer = PrintConsoleError;

    if (errorNumber == 0)
        printer("%s \n(Filename: %s Line: %li)\n\n", consoleText.c_str(), file, static_cast<long>(line));
    else
        printer("%s \n(Error: %li Filename: %s Line: %li)\n\n", consoleText.c_str(), static_cast<long>(errorNumber),
                file, static_cast<long>(line));

    tReporting = false;
}

int WriteToConsole(int level, const char* format, va_list args) {
    // Marked mode needs the finished text for labelling and comparing, so it formats into memory
    // first; the plain path below formats straight to the stream. Both return 0 for suppressed
    // text and otherwise the result of the flush.
    if (gConsoleLinesMarked.load()) {
        char buffer[4096];
        va_list copy;
        // Formatting uses up a va_list, and long text is formatted twice, so each pass works on
        // its own copy.
        va_copy(copy, args);
        const int length = std::vsnprintf(buffer, sizeof(buffer), format, copy);
        va_end(copy);
        std::string text;
        // The returned length leaves out the terminator, so 4096 characters already overflow the
        // buffer. For 5000, the string grows to 5001 for the second pass and is then trimmed to
        // 5000.
        if (length >= int(sizeof(buffer))) {
            text.resize(size_t(length) + 1);
            va_copy(copy, args);
            std::vsnprintf(text.data(), text.size(), format, copy);
            va_end(copy);
            text.resize(size_t(length));
        } else {
            text = length > 0 ? buffer : "";
        }
        // Comes before the filter, so repeats never reach it, and text the filter rejects is still
        // in the tally.
        if (!MarkConsoleText(level, text)) return 0;
        if (ConsoleFilterCallback filter = gConsoleFilterCallback.load())
            if (CallConsoleFilter(filter, level, "%s", text.c_str()) == 0) return 0;
        FILE* stream = gConsoleStream.load();
        if (!stream) {
            stream = stdout;
            gConsoleStream.store(stream);
        }
        // The text is already formatted, so fputs writes percent signs as they are.
        std::fputs(text.c_str(), stream);
        return std::fflush(stream);
    }
    if (ConsoleFilterCallback filter = gConsoleFilterCallback.load()) {
        va_list copy;
        // The filter gets a copy because args must still be unread when vfprintf uses it.
        va_copy(copy, args);
        const int pass = filter(level, format, copy);
        va_end(copy);
        if (pass == 0) return 0;
    }
    FILE* stream = gConsoleStream.load();
    if (!stream) {
        stream = stdout;
        if (!stream) return 0;
        gConsoleStream.store(stream);
    }
    vfprintf(stream, format, args);
    return fflush(stream);
}

// Defines a variadic printer that differs from its siblings only in the level it passes on.
#define MORVA_CONSOLE_PRINTER(name, level)                      \
    int name(const char* format, ...) {                         \
        va_list args;                                           \
        va_start(args, format);                                 \
        const int result = WriteToConsole(level, format, args); \
        va_end(args);                                           \
        return result;                                          \
    }

MORVA_CONSOLE_PRINTER(PrintConsoleLog, 3)
MORVA_CONSOLE_PRINTER(PrintConsoleWarning, 2)
MORVA_CONSOLE_PRINTER(PrintConsoleAssert, 1)
MORVA_CONSOLE_PRINTER(PrintConsoleError, 0)
MORVA_CONSOLE_PRINTER(PrintToConsole, 5)

#undef MORVA_CONSOLE_PRINTER

void PrintLongTextByLines(const char* text, int maxLineLength) {
    if (!text) return;
    const size_t maximum = maxLineLength == -1 ? kMaxLongTextLine : static_cast<size_t>(maxLineLength);
    // Pieces of length 0 would never move p forward, so the loop could not end.
    if (maximum == 0) return;
    auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    const char* p = text;
    while (isBreak(*p)) ++p;
    char piece[kMaxLongTextLine + 1];
    std::string longPiece;
    while (*p) {
        size_t length = 0;
        while (p[length] && !isBreak(p[length])) ++length;
        // With a maximum of 4, "abcdefghij\nk" prints as "abcd", "efgh", "ij" and "k".
        const bool cut = length > maximum;
        if (cut) length = maximum;
        const char* out;
        // The stack buffer serves pieces up to 1023 characters; only a larger limit given by the
        // caller needs the string.
        if (length <= kMaxLongTextLine) {
            memcpy(piece, p, length);
            piece[length] = 0;
            out = piece;
        } else {
            longPiece.assign(p, length);
            out = longPiece.c_str();
        }
        PrintToConsole("%s\n", out);
        p += length;
        // After a cut, p stands inside the same line and the next round goes on from there. At a
        // real line end the whole run of break characters is skipped, so blank lines are not
        // printed.
        if (!cut)
            while (isBreak(*p)) ++p;
    }
}
