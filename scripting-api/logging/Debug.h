#pragma once
// MorvaEngine.Debug, the log types and the engine's own exception classes. Debug builds the text
// in managed code and hands it to the log reporter through one internal call per kind.

#include <cstdint>

#include "platform/managed/Exception.h"
#include "platform/managed/ManagedClass.h"

namespace MorvaEngine {
class Object;

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
MORVA_ENUM("MorvaEngine", LogType, Error, Assert, Warning, Log, Exception)

class Debug : public System::Object {
    MORVA_CLASS("MorvaEngine", Debug, System::Object)
  public:
    // A null message logs "Null".
    static void Log(System::Object* message);
    // A null message raises NullReferenceException.
    static void LogWarning(System::Object* message);
    static void LogWarning(System::Object* message, MorvaEngine::Object* context);
    // A null message logs "Null".
    static void LogError(System::Object* message);
    // A null message raises NullReferenceException.
    static void LogError(System::Object* message, MorvaEngine::Object* context);
    static void LogException(System::Exception* exception);
    static void LogException(System::Exception* exception, MorvaEngine::Object* context);
    static bool get_isDebugBuild();

    // Level 0 log, 1 warning, anything else error.
    static void Internal_Log(int32_t level, System::String* msg, MorvaEngine::Object* obj);
    static void Internal_LogException(System::Exception* exception, MorvaEngine::Object* obj);
};

// Engine rules broken by a script. Every constructor sets HResult to Result.
class MorvaException : public System::Exception {
    MORVA_CLASS("MorvaEngine", MorvaException, System::Exception)
  public:
    static constexpr int32_t Result = -2147467261;  // 0x80004003

    MorvaException();
    explicit MorvaException(System::String* message, System::Exception* innerException = nullptr)
        : System::Exception(message, innerException) {}
    explicit MorvaException(managed::NoConstructorTag) {}
    int32_t get_HResult() const { return hresult_; }

  private:
    int32_t hresult_ = Result;
};

class MissingReferenceException : public System::Exception {
    MORVA_CLASS("MorvaEngine", MissingReferenceException, System::Exception)
  public:
    static constexpr int32_t Result = -2147467261;

    MissingReferenceException();
    explicit MissingReferenceException(managed::NoConstructorTag) {}
    int32_t get_HResult() const { return hresult_; }

  private:
    int32_t hresult_ = Result;
};

void RegisterLoggingApiClasses();

}  // namespace MorvaEngine
