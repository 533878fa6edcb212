/*
 * Carries messages from named loggers to the registered handlers. A level method formats its
 * message and calls Log, which tells the fault observer of errors, applies the level mask and
 * hands one report to the handlers. Loggers are made once per name and kept in a registry, with a
 * map by class in front of it. The bootstrap sets the mask for the build kind and, in a
 * development build, adds the device log handler. Calls that use the handlers or set the mask run
 * it first, so that it cannot undo their changes later.
 */
#include "framework/core/logging/Logger.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>

#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/LoggedFaults.h"
#include "framework/core/platform/Platform.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Pinwale {
namespace {

using LoggerMap = managed::Dictionary<System::String*, ILogger*>;
using HandlerList = managed::List<ILoggerHandler*>;

// Workers log and make loggers, so the registry and the handler list are guarded.
std::mutex g_stateMutex;
managed::StaticRoot<LoggerMap> s_loggers{managed::StaticImage::Game};
managed::StaticRoot<HandlerList> s_handlers{managed::StaticImage::Game};
// A bit mask tested against a report's level. It is atomic because Log reads it without taking
// g_stateMutex.
std::atomic<int32_t> g_logLevel{static_cast<int32_t>(LogLevel::All)};

// The bootstrap registers a handler, which runs "a pending bootstrap" again: the recursive lock
// lets that inner call through, while other threads wait until the bootstrap has finished.
std::recursive_mutex g_bootMutex;
// The quick way out for calls after the bootstrap. g_bootStarted below is a plain bool because it
// is read and written only under g_bootMutex.
std::atomic<bool> g_bootDone{false};
bool g_bootStarted = false;

// Atomic because it may be set on one thread while others are logging.
std::atomic<LoggedFaultObserver> g_faultObserver{nullptr};

// The caller must hold g_stateMutex, since the check and the creation are two steps. The same goes
// for Handlers.
LoggerMap* Loggers() {
    if (!s_loggers.Get()) s_loggers = managed::New<LoggerMap>();
    return s_loggers.Get();
}

// The loggers asked for by class (each view, row or request made asks for its class's logger), each found by its
// class's full name once. They belong to the registry they were found in, which is held here so that no other
// registry can take its place unseen: once the statics are reset, the next ask starts afresh. Under g_stateMutex.
managed::StaticRoot<LoggerMap> s_classLoggersOf{managed::StaticImage::Game};
// The map is not deleted, so a log call made while the process shuts down does not meet a
// destroyed one.
std::unordered_map<const managed::Class*, ILogger*>& ClassLoggers() {
    static auto* loggers = new std::unordered_map<const managed::Class*, ILogger*>();
    return *loggers;
}

HandlerList* Handlers() {
    if (!s_handlers.Get()) s_handlers = managed::New<HandlerList>();
    return s_handlers.Get();
}

// The mask is set before the handler is added. In a release build only Fatal passes, and
// Initialize adds no handler.
void BootStrapCore() {
    g_logLevel.store(static_cast<int32_t>(Debug::get_isDebugBuild() ? LogLevel::All : LogLevel::Fatal));
    DebugLogHandler::Initialize();
}

void RunPendingBootstrap() {
    if (g_bootDone.load(std::memory_order_acquire)) return;
    std::lock_guard<std::recursive_mutex> lock(g_bootMutex);
    // Reached by two kinds of caller: the bootstrapping thread itself, coming back through
    // AddHandler, and a thread that waited for the lock while another finished the work. Neither
    // may run it again.
    if (g_bootStarted) return;
    g_bootStarted = true;
    BootStrapCore();
    // Set last, with release order. A thread that reads true with acquire order therefore also
    // sees the mask and the handler that the bootstrap put in place.
    g_bootDone.store(true, std::memory_order_release);
}

System::String* Text(const char* utf8) { return System::String::New(utf8); }

}  // namespace

const char16_t* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::All:
            return u"All";
        case LogLevel::Debug:
            return u"Debug";
        case LogLevel::Info:
            return u"Info";
        case LogLevel::Warn:
            return u"Warn";
        case LogLevel::Error:
            return u"Error";
        case LogLevel::Fatal:
            return u"Fatal";
        case LogLevel::Off:
            return u"Off";
    }
    // Reached for a number that is none of the named levels, for example a combination of level
    // bits.
    return u"";
}

// Reads the level back from a line that LoggerReport::ToString made. In "[date][Warn][Net]lost"
// the first "][" ends the date, the next one ends the level, and "Warn" lies between them. Off
// stands for a line that does not have this form.
LogLevel LevelOfReportLine(std::string_view line) {
    // The date holds no brackets, so its end is the first "][".
    if (line.empty() || line.front() != '[') return LogLevel::Off;
    const size_t levelStart = line.find("][");
    if (levelStart == std::string_view::npos) return LogLevel::Off;
    // Starts two characters on, past the separator just found, which would otherwise be found
    // again.
    const size_t levelEnd = line.find("][", levelStart + 2);
    if (levelEnd == std::string_view::npos) return LogLevel::Off;
    const std::string_view name = line.substr(levelStart + 2, levelEnd - levelStart - 2);
    // All and Off are left out, so a line that carries either of those names also gives Off.
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error, LogLevel::Fatal}) {
        const std::u16string_view known = LogLevelName(level);
        // The sizes are compared first because std::equal reads as many characters from known as
        // name has.
        if (name.size() == known.size() && std::equal(name.begin(), name.end(), known.begin())) return level;
    }
    return LogLevel::Off;
}

// The date is taken here, so each handler that prints this report shows the same time.
LoggerReport::LoggerReport(LogLevel level, System::String* callerName, System::String* message)
    : date_(managed::corlib::DateTime::Now()), level_(level), callerName_(callerName), message_(message) {}

// Gives "[date][Info][Net]hello". A null caller name leaves an empty pair of brackets, and a null
// message adds nothing.
System::String* LoggerReport::ToString() {
    // Built by concatenation: the caller name and the message are never read as formats.
    std::u16string text = u"[";
    text += date_.ToString();
    text += u"][";
    text += LogLevelName(level_);
    text += u"][";
    if (callerName_) text += callerName_->View();
    text += u"]";
    if (message_) text += message_->View();
    return System::String::NewUtf16(text);
}

namespace {
// The logger of that name, made once; the caller holds g_stateMutex.
ILogger* GetLocked(System::String* callerName) {
    // Null and empty names both become "Default", so they share one logger with a caller that asks
    // for that name.
    System::String* name = System::String::IsNullOrEmpty(callerName) ? Text("Default") : callerName;
    LoggerMap* map = Loggers();
    ILogger* logger = nullptr;
    if (map->TryGetValue(name, &logger)) return logger;
    logger = managed::New<Logger>(name);
    // Added while the lock is still held, so two threads asking for the same new name get the same
    // logger.
    map->Add(name, logger);
    return logger;
}
}  // namespace

ILogger* Logger::Get(System::String* callerName) {
    std::lock_guard<std::mutex> lock(g_stateMutex);
    return GetLocked(callerName);
}

ILogger* Logger::Get(const char* callerName) { return Get(callerName ? Text(callerName) : nullptr); }

// A null type throws, whereas a null name or a null class gives the default logger.
ILogger* Logger::Get(System::Type* type) {
    if (!type)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return Get(type->get_FullName());
}

// Keeps the class's full name from being built again for each request. The result is the same
// logger that Get returns for that name.
ILogger* Logger::GetByClass(managed::Class* klass) {
    // Handled before the lock is taken because Get takes g_stateMutex itself, and that mutex is
    // not recursive.
    if (klass == nullptr) return Get(static_cast<System::String*>(nullptr));
    std::lock_guard<std::mutex> lock(g_stateMutex);
    LoggerMap* map = Loggers();
    auto& known = ClassLoggers();
    // The registry has been replaced since the map was filled, so the loggers in it belong to the
    // old one. They are dropped before the new registry is noted.
    if (s_classLoggersOf.Get() != map) {
        known.clear();
        s_classLoggersOf = map;
    }
    if (auto it = known.find(klass); it != known.end()) return it->second;
    // Uses GetLocked and not Get, because the lock is already held.
    ILogger* logger = GetLocked(Text(klass->GetFullName().c_str()));
    known.emplace(klass, logger);
    return logger;
}

// The bootstrap must run before g_stateMutex is taken: it adds a handler through this same method,
// and a lock already held would deadlock. Adding a handler twice has no effect, so it gets each
// report once.
void Logger::AddHandler(ILoggerHandler* handler) {
    RunPendingBootstrap();
    std::lock_guard<std::mutex> lock(g_stateMutex);
    HandlerList* list = Handlers();
    if (!list->Contains(handler)) list->Add(handler);
}

bool Logger::ContainsHandler(ILoggerHandler* handler) {
    RunPendingBootstrap();
    std::lock_guard<std::mutex> lock(g_stateMutex);
    return Handlers()->Contains(handler);
}

void Logger::RemoveHandler(ILoggerHandler* handler) {
    RunPendingBootstrap();
    std::lock_guard<std::mutex> lock(g_stateMutex);
    Handlers()->Remove(handler);
}

// Runs the bootstrap first. If it were still pending, it would add the device log handler after
// the list had been emptied.
void Logger::RemoveAllHandlers() {
    RunPendingBootstrap();
    std::lock_guard<std::mutex> lock(g_stateMutex);
    Handlers()->Clear();
}

// Runs the bootstrap first, because it sets the mask for the build kind and would overwrite the
// level given here.
void Logger::SetLogLevel(LogLevel level) {
    RunPendingBootstrap();
    g_logLevel.store(static_cast<int32_t>(level));
}

void Logger::BootStrap() { RunPendingBootstrap(); }

// Takes the two locks in the order the bootstrap does, which avoids a deadlock with it. The
// handlers are cleared because the next bootstrap makes a new DebugLogHandler, which the duplicate
// check in AddHandler would not recognise. The loggers stay registered.
void Logger::ResetForTests() {
    std::lock_guard<std::recursive_mutex> boot(g_bootMutex);
    {
        std::lock_guard<std::mutex> lock(g_stateMutex);
        Handlers()->Clear();
    }
    g_logLevel.store(static_cast<int32_t>(LogLevel::All));
    g_bootStarted = false;
    g_bootDone.store(false);
}

void SetLoggedFaultObserver(LoggedFaultObserver observer) { g_faultObserver.store(observer); }

void Logger::Log(LogLevel level, System::String* callerName, System::String* message) {
    RunPendingBootstrap();
    // Before the mask: a release build's mask hides errors from the device log, not from a harness.
    if (level == LogLevel::Error || level == LogLevel::Fatal) {
        // Read once into a local, so the pointer that was tested is the one called even if another
        // thread removes the observer in between.
        if (LoggedFaultObserver observer = g_faultObserver.load()) {
            // The strings are temporaries that last until the call returns, so an observer must
            // copy any text it wants to keep.
            observer(level, callerName ? callerName->ToUTF8() : std::string(),
                     message ? message->ToUTF8() : std::string());
        }
    }
    // A masked level stops before the lock (the same outcome as testing the handlers first).
    if ((static_cast<int32_t>(level) & g_logLevel.load()) == 0) return;
    // Handlers run outside the lock on a snapshot, so a handler may log or change the list.
    managed::Array<ILoggerHandler*>* snapshot;
    {
        std::lock_guard<std::mutex> lock(g_stateMutex);
        HandlerList* list = Handlers();
        // With no handlers, no report is made.
        if (list->get_Count() == 0) return;
        snapshot = list->ToArray();
    }
    // One report is shared by the handlers, which are called in the order they were added. A
    // handler removed after the snapshot was taken still gets this report.
    auto* report = managed::New<LoggerReport>(level, callerName, message);
    for (int32_t i = 0, n = snapshot->Length(); i < n; ++i) snapshot->Get()[i]->HandleLog(report);
}

// Null and empty messages each get a text of their own, so the log can tell them apart.
System::String* Logger::FormatMessage(System::String* message) {
    if (!message) return Text(NullStringMessage);
    if (message->Length() == 0) return Text(EmptyStringMessage);
    return message;
}

System::String* Logger::FormatObject(System::Object* obj) {
    if (!obj) return Text(NullObjectMessage);
    // A string passed as an object goes the same way as a message, so an empty one gets the
    // empty-string text. Any other object whose ToString gives null or nothing yields an empty
    // text.
    if (obj->GetClass() == managed::ClassOf<System::String>()) return FormatMessage(static_cast<System::String*>(obj));
    System::String* text = obj->ToString();
    return text ? text : Text("");
}

// Joins the objects in one of two ways. "{0} of {1}" with 3 and 5 is a format and gives "3 of 5".
// "a" with "b" and "c" has no placeholder and gives "a, b, c". With no further objects the first
// one stands alone and is not read as a format, even if it contains "{0}".
System::String* Logger::FormatObjects(System::Object* obj, managed::Array<System::Object*>* moreObjects) {
    if (!moreObjects || moreObjects->Length() == 0) return FormatObject(obj);
    if (obj && obj->GetClass() == managed::ClassOf<System::String>()) {
        auto* format = static_cast<System::String*>(obj);
        // Only the exact text "{0}" makes the string a format. One that holds just "{1}" or
        // "{0:0.0}" goes to the comma list.
        if (format->View().find(u"{0}") != std::u16string_view::npos) {
            // A malformed format (or a placeholder past the objects) is logged as plain text
            // below: a log call never fails because of its own message.
            System::String* formatted = nullptr;
            System::Exception* failure = managed::CatchManaged([&] {
                formatted = managed::corlib::StringFormat(
                    format,
                    std::span<System::Object* const>(moreObjects->Get(), static_cast<size_t>(moreObjects->Length())));
            });
            if (!failure && formatted) return formatted;
        }
    }
    // Each part passes through FormatObject, so a null among the objects shows as the null-object
    // text.
    std::u16string text(FormatObject(obj)->View());
    for (int32_t i = 0, n = moreObjects->Length(); i < n; ++i) {
        text += u", ";
        text += FormatObject(moreObjects->Get()[i])->View();
    }
    return System::String::NewUtf16(text);
}

// Writes both overloads for one level. Name serves as the method and as the LogLevel value, so the
// two must be spelled alike. The text is formatted before Log tests the mask, so a masked call
// still pays for the formatting.
#define PINWALE_LOG_LEVEL_OPS(Name)                                                                          \
    void Logger::Name(System::String* message) { Log(LogLevel::Name, callerName_, FormatMessage(message)); } \
    void Logger::Name(System::Object* obj, managed::Array<System::Object*>* moreObjects) {                   \
        Log(LogLevel::Name, callerName_, FormatObjects(obj, moreObjects));                                   \
    }
PINWALE_LOG_LEVEL_OPS(Debug)
PINWALE_LOG_LEVEL_OPS(Info)
PINWALE_LOG_LEVEL_OPS(Warn)
PINWALE_LOG_LEVEL_OPS(Error)
PINWALE_LOG_LEVEL_OPS(Fatal)
#undef PINWALE_LOG_LEVEL_OPS

void DebugLogHandler::Initialize() {
    // A release build registers no device log handler. In a development build the AddHandler call
    // below re-enters the pending bootstrap on the same thread, which the recursive lock allows.
    if (!Debug::get_isDebugBuild()) return;
    Logger::AddHandler(managed::New<DebugLogHandler>(Debug::get_isDebugBuild()));
}

void DebugLogHandler::HandleLog(LoggerReport* report) {
    if (!isDebugBuild_) return;
    // An exception from the platform log is caught here, so Logger::Log goes on to the handlers
    // after this one.
    System::Exception* failure = managed::CatchManaged([&] { Platform::Log(report); });
    if (failure) {
        // The facade discards both lines; the device log's failure never reaches the logger.
        Debug::Log(System::String::Concat(Text("DebugLogHandler Error: "), failure->ToString()));
        Debug::Log(report->ToString());
    }
}

MORVA_BIND(ILoggerHandler) { MORVA_METHOD(HandleLog); }

// The numbers match the parameter counts of the two overloads: one message, or an object with an
// array of further ones.
MORVA_BIND(ILogger) {
    b.AbstractMethod("Debug", 1);
    b.AbstractMethod("Debug", 2);
    b.AbstractMethod("Info", 1);
    b.AbstractMethod("Info", 2);
    b.AbstractMethod("Warn", 1);
    b.AbstractMethod("Warn", 2);
    b.AbstractMethod("Error", 1);
    b.AbstractMethod("Error", 2);
    b.AbstractMethod("Fatal", 1);
    b.AbstractMethod("Fatal", 2);
}

MORVA_BIND(LoggerReport) {
    using namespace managed;
    MORVA_GETTER(CallerName);
    MORVA_GETTER(Message);
    MORVA_METHOD(ToString, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(Logger) {
    using namespace managed;
    b.Interface<ILogger>();
    // These names are overloaded, so each line spells out the signature it binds.
    MORVA_OVERLOAD(Debug, (void(System::String*)), MethodAttr::Public | MethodAttr::Virtual);
    MORVA_OVERLOAD(Info, (void(System::String*)), MethodAttr::Public | MethodAttr::Virtual);
    MORVA_OVERLOAD(Warn, (void(System::String*)), MethodAttr::Public | MethodAttr::Virtual);
    MORVA_OVERLOAD(Error, (void(System::String*)), MethodAttr::Public | MethodAttr::Virtual);
    MORVA_OVERLOAD(Fatal, (void(System::String*)), MethodAttr::Public | MethodAttr::Virtual);
    MORVA_OVERLOAD(Get, (ILogger * (System::String*)));
    MORVA_METHOD(AddHandler);
    MORVA_METHOD(ContainsHandler);
    MORVA_METHOD(RemoveHandler);
    MORVA_METHOD(RemoveAllHandlers);
    MORVA_METHOD(BootStrap);
}

MORVA_BIND(DebugLogHandler) {
    using namespace managed;
    b.Interface<ILoggerHandler>();
    MORVA_METHOD(HandleLog, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Pinwale
