#pragma once
// Named loggers with process-wide handlers and level mask. Any thread may log and make loggers;
// handlers run on the logging thread.

#include <cstdint>
#include <string_view>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"

namespace System {
class String;
class Type;
}  // namespace System

namespace Pinwale {

// Bit flags; the level mask is a set of them, not a threshold.
enum class LogLevel : int32_t { All = 255, Debug = 128, Info = 16, Warn = 8, Error = 4, Fatal = 2, Off = 0 };
MORVA_ENUM("Pinwale", LogLevel, All, Debug, Info, Warn, Error, Fatal, Off)
inline LogLevel operator|(LogLevel a, LogLevel b) {
    return static_cast<LogLevel>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// "Debug", "Info", "Warn", "Error", "Fatal", "All", "Off"; empty for a combination.
const char16_t* LogLevelName(LogLevel level);
// The level a report's line names ("[date][Error][caller]message", as LoggerReport::ToString writes it), so a
// reader of the device log can tell the game's errors from its other lines; Off for a line of any other shape.
LogLevel LevelOfReportLine(std::string_view line);

class LoggerReport : public System::Object {
    MORVA_CLASS("Pinwale", LoggerReport, System::Object)
  public:
    // Dated now, in local time.
    LoggerReport(LogLevel level, System::String* callerName, System::String* message);

    managed::corlib::DateTime get_Date() const { return date_; }
    LogLevel get_LogLevel() const { return level_; }
    System::String* get_CallerName() const { return callerName_; }
    System::String* get_Message() const { return message_; }
    // "[date][level][caller]message"
    System::String* ToString() override;

  private:
    managed::corlib::DateTime date_;
    LogLevel level_;
    System::String* callerName_;
    System::String* message_;
};

class ILoggerHandler : public System::Object {
    MORVA_INTERFACE("Pinwale", ILoggerHandler)
  public:
    virtual void HandleLog(LoggerReport* report) = 0;
};

class ILogger : public System::Object {
    MORVA_INTERFACE("Pinwale", ILogger)
  public:
    virtual void Debug(System::String* message) = 0;
    virtual void Debug(System::Object* obj, managed::Array<System::Object*>* moreObjects) = 0;
    virtual void Info(System::String* message) = 0;
    virtual void Info(System::Object* obj, managed::Array<System::Object*>* moreObjects) = 0;
    virtual void Warn(System::String* message) = 0;
    virtual void Warn(System::Object* obj, managed::Array<System::Object*>* moreObjects) = 0;
    virtual void Error(System::String* message) = 0;
    virtual void Error(System::Object* obj, managed::Array<System::Object*>* moreObjects) = 0;
    virtual void Fatal(System::String* message) = 0;
    virtual void Fatal(System::Object* obj, managed::Array<System::Object*>* moreObjects) = 0;
};

class Logger : public ILogger {
    MORVA_CLASS("Pinwale", Logger, System::Object)
  public:
    static constexpr const char* NullStringMessage = "(Null string)";
    static constexpr const char* EmptyStringMessage = "(Empty string)";
    static constexpr const char* NullObjectMessage = "(Null object)";

    // The logger of that name, made once; null or empty gives "Default". Leaves the bootstrap pending.
    static ILogger* Get(System::String* callerName);
    static ILogger* Get(const char* callerName);
    static ILogger* Get(System::Type* type);  // by the type's full name
    template <class T>
    static ILogger* Get() {
        return GetByClass(managed::ClassOf<T>());
    }
    static ILogger* GetByClass(managed::Class* klass);

    // Each runs a pending bootstrap first.
    static void AddHandler(ILoggerHandler* handler);
    static bool ContainsHandler(ILoggerHandler* handler);
    static void RemoveHandler(ILoggerHandler* handler);
    static void RemoveAllHandlers();
    static void SetLogLevel(LogLevel level);
    static void BootStrap();

    // Empties the handler list, restores the full mask and makes the bootstrap pending again
    // (tests only: the game never undoes its bootstrap).
    static void ResetForTests();

    void Debug(System::String* message) override;
    void Debug(System::Object* obj, managed::Array<System::Object*>* moreObjects) override;
    void Info(System::String* message) override;
    void Info(System::Object* obj, managed::Array<System::Object*>* moreObjects) override;
    void Warn(System::String* message) override;
    void Warn(System::Object* obj, managed::Array<System::Object*>* moreObjects) override;
    void Error(System::String* message) override;
    void Error(System::Object* obj, managed::Array<System::Object*>* moreObjects) override;
    void Fatal(System::String* message) override;
    void Fatal(System::Object* obj, managed::Array<System::Object*>* moreObjects) override;

    System::String* get_CallerName() const { return callerName_; }

    // The message texts the logging operations pass on.
    static System::String* FormatMessage(System::String* message);
    static System::String* FormatObject(System::Object* obj);
    static System::String* FormatObjects(System::Object* obj, managed::Array<System::Object*>* moreObjects);

    explicit Logger(System::String* callerName) : callerName_(callerName) {}

  private:
    static void Log(LogLevel level, System::String* callerName, System::String* message);

    System::String* callerName_;
};

// Writes each report to the device log in a development build.
class DebugLogHandler : public ILoggerHandler {
    MORVA_CLASS("Pinwale", DebugLogHandler, System::Object)
  public:
    explicit DebugLogHandler(bool isDebugBuild) : isDebugBuild_(isDebugBuild) {}
    // Registers a handler when the build is a development build.
    static void Initialize();
    void HandleLog(LoggerReport* report) override;

  private:
    const bool isDebugBuild_;
};

}  // namespace Pinwale
