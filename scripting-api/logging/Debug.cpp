/*
 * Turns each managed log call into a level, a text and an optional context object, and hands them
 * to the engine through an internal call. Plain messages are converted to text here and pass
 * through Internal_Log; exceptions go on unconverted through Internal_LogException. The overloads
 * differ in how they treat a null message. The bindings at the end expose all of this to scripts
 * once RegisterLoggingApiClasses has run.
 */
#include "scripting-api/logging/Debug.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/logging/StackTraceUtility.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {
namespace {

// These levels are not LogType values: LogType::Error is 0, which as a level would be logged as a
// plain message.
constexpr int32_t kLevelLog = 0;
constexpr int32_t kLevelWarning = 1;
constexpr int32_t kLevelError = 2;

// The strict conversion: null raises before anything is logged.
System::String* TextOf(System::Object* message) {
    if (message == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return message->ToString();
}

// The lenient conversion: null becomes the text "Null", so the line is still logged.
System::String* TextOrNull(System::Object* message) {
    return message != nullptr ? message->ToString() : System::String::New("Null");
}

}  // namespace

// The HResult comes from the member initializer in the header, so no constructor has to set it.
MorvaException::MorvaException() : System::Exception(System::String::New("A Morva Runtime error occurred!")) {}

MissingReferenceException::MissingReferenceException()
    : System::Exception(System::String::New("A Morva Runtime error occurred!")) {}

void Debug::Log(System::Object* message) { Internal_Log(kLevelLog, TextOrNull(message), nullptr); }
void Debug::LogWarning(System::Object* message) { Internal_Log(kLevelWarning, TextOf(message), nullptr); }
void Debug::LogWarning(System::Object* message, MorvaEngine::Object* context) {
    Internal_Log(kLevelWarning, TextOf(message), context);
}
void Debug::LogError(System::Object* message) { Internal_Log(kLevelError, TextOrNull(message), nullptr); }
void Debug::LogError(System::Object* message, MorvaEngine::Object* context) {
    Internal_Log(kLevelError, TextOf(message), context);
}
// The exception is passed on as it is, with no null check at this level.
void Debug::LogException(System::Exception* exception) { Internal_LogException(exception, nullptr); }
void Debug::LogException(System::Exception* exception, MorvaEngine::Object* context) {
    Internal_LogException(exception, context);
}

bool Debug::get_isDebugBuild() { return ICallCell<ICall::Debug_get_isDebugBuild>::Invoke() != 0; }

void Debug::Internal_Log(int32_t level, System::String* msg, MorvaEngine::Object* obj) {
    ICallCell<ICall::Debug_Internal_Log>::Invoke(level, msg, obj);
}

void Debug::Internal_LogException(System::Exception* exception, MorvaEngine::Object* obj) {
    ICallCell<ICall::Debug_Internal_LogException>::Invoke(exception, obj);
}

// Overloaded names need their signature spelled out to pick one function. The Internal_ methods
// are public in C++ but bound as private, so managed metadata shows them as such.
MORVA_BIND(Debug) {
    using namespace managed;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_OVERLOAD(Log, (void(System::Object*)), kStatic);
    MORVA_OVERLOAD(LogWarning, (void(System::Object*)), kStatic);
    MORVA_OVERLOAD(LogWarning, (void(System::Object*, MorvaEngine::Object*)), kStatic);
    MORVA_OVERLOAD(LogError, (void(System::Object*)), kStatic);
    MORVA_OVERLOAD(LogError, (void(System::Object*, MorvaEngine::Object*)), kStatic);
    MORVA_OVERLOAD(LogException, (void(System::Exception*)), kStatic);
    MORVA_OVERLOAD(LogException, (void(System::Exception*, MorvaEngine::Object*)), kStatic);
    MORVA_METHOD(Internal_Log, kPrivateStatic);
    MORVA_METHOD(Internal_LogException, kPrivateStatic);
    MORVA_GETTER(isDebugBuild, kStatic);
}

MORVA_BIND(MorvaException) { MORVA_GETTER(HResult); }

MORVA_BIND(MissingReferenceException) { MORVA_GETTER(HResult); }

// Also registers StackTraceUtility, so one call covers the logging classes.
void RegisterLoggingApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    managed::ClassList<LogType>::Register(engine);
    managed::ClassList<Debug, MorvaException, MissingReferenceException>::Register(engine);
    RegisterStackTraceUtilityClass();
}

}  // namespace MorvaEngine
