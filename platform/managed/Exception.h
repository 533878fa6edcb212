// Managed exceptions. A managed exception travels as a C++ exception (ManagedException) that
// carries the managed exception object behind a GC handle; every invoker and internal call
// catches it at the boundary and hands the object back by value, so nothing unwinds through
// engine frames.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/managed/GCHandle.h"
#include "platform/managed/Object.h"

namespace managed {
class Method;
class Class;
}  // namespace managed

namespace System {
class String;

class Exception : public Object {
    MORVA_CLASS("System", Exception, Object)

  public:
    Exception() = default;
    explicit Exception(String* message, Exception* inner = nullptr) : message_(message), inner_(inner) {}

    // The message; a class-specific default when none was given.
    virtual String* get_Message();
    Exception* get_InnerException() const { return inner_; }
    // "   at Namespace.Class.Method (Params)" lines of the frames captured when it was thrown.
    String* get_StackTrace();
    String* ToString() override;  // "Namespace.Class: message" + stack trace lines

    void SetMessage(String* m) { message_ = m; }
    void SetInner(Exception* e) { inner_ = e; }
    // Captures the current managed frames (done by Throw when none were captured yet).
    void CaptureStackTrace();
    bool HasStackTrace() const { return frameCount_ >= 0; }
    std::vector<const managed::Method*> GetFrames() const;

  private:
    String* message_ = nullptr;
    Exception* inner_ = nullptr;
    // Method records of the captured frames: native metadata pointers, so pointer-free memory.
    const managed::Method** frames_ = nullptr;
    int32_t frameCount_ = -1;
    String* stackTraceText_ = nullptr;
};

// The exception classes the runtime itself raises; the class library adds the rest.
#define MORVA_DECLARE_EXCEPTION(Ns, Name, Base) \
    class Name : public Base {                  \
        MORVA_MEMBERLESS_CLASS(Ns, Name, Base)  \
                                                \
      public:                                   \
        using Base::Base;                       \
    };
MORVA_DECLARE_EXCEPTION("System", SystemException, Exception)
MORVA_DECLARE_EXCEPTION("System", ArgumentException, SystemException)
MORVA_DECLARE_EXCEPTION("System", ArgumentNullException, ArgumentException)
MORVA_DECLARE_EXCEPTION("System", ArgumentOutOfRangeException, ArgumentException)
MORVA_DECLARE_EXCEPTION("System", NullReferenceException, SystemException)
MORVA_DECLARE_EXCEPTION("System", IndexOutOfRangeException, SystemException)
MORVA_DECLARE_EXCEPTION("System", InvalidCastException, SystemException)
MORVA_DECLARE_EXCEPTION("System", InvalidOperationException, SystemException)
MORVA_DECLARE_EXCEPTION("System", NotSupportedException, SystemException)
MORVA_DECLARE_EXCEPTION("System", NotImplementedException, SystemException)
MORVA_DECLARE_EXCEPTION("System", OverflowException, SystemException)
MORVA_DECLARE_EXCEPTION("System", FormatException, SystemException)
MORVA_DECLARE_EXCEPTION("System", OutOfMemoryException, SystemException)
MORVA_DECLARE_EXCEPTION("System", MissingMethodException, SystemException)
MORVA_DECLARE_EXCEPTION("System", ObjectDisposedException, InvalidOperationException)
namespace Collections::Generic {
MORVA_DECLARE_EXCEPTION("System.Collections.Generic", KeyNotFoundException, SystemException)
}
namespace Reflection {
MORVA_DECLARE_EXCEPTION("System.Reflection", TargetParameterCountException, Exception)
// A reflected call without a fitting target, and the exception a reflected call's callee raised
// (inside it).
MORVA_DECLARE_EXCEPTION("System.Reflection", TargetException, Exception)
MORVA_DECLARE_EXCEPTION("System.Reflection", TargetInvocationException, Exception)
}  // namespace Reflection
namespace Security {
MORVA_DECLARE_EXCEPTION("System.Security", SecurityException, SystemException)
}
}  // namespace System

namespace managed {
// What a C++ throw of a managed exception carries. Copies take their own handle.
class ManagedException {
  public:
    explicit ManagedException(System::Exception* ex) : handle_(ex) {}
    ManagedException(const ManagedException& o) : handle_(o.Get()) {}
    ManagedException& operator=(const ManagedException& o) {
        handle_.Reset(o.Get());
        return *this;
    }
    System::Exception* Get() const { return handle_.Get(); }

  private:
    Handle<System::Exception> handle_;
};

// Throws ex (capturing the stack frames when it has none yet).
[[noreturn]] void Throw(System::Exception* ex);
// Creates and throws an exception of type E with a printf-style message.
template <class E>
[[noreturn]] void ThrowNew(const char* format, ...) __attribute__((format(printf, 1, 2)));
System::String* FormatMessage(const char* format, va_list args);
template <class E>
[[noreturn]] void ThrowNew(const char* format, ...) {
    va_list args;
    va_start(args, format);
    System::String* message = FormatMessage(format, args);
    va_end(args);
    Throw(New<E>(message));
}
// Raises an exception of a class named by namespace and name (searched in the core library,
// then every image); the message is formatted into 5120 bytes (longer text is cut).
[[noreturn]] void RaiseException(const char* ns, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void RaiseExceptionV(const char* ns, const char* name, const char* format, va_list args);
// Creates (without throwing) an exception of a named class with the message; null when the class is unknown.
System::Exception* CreateException(const char* ns, const char* name, const char* message);

// The boundary: converts whatever the current C++ exception is into a managed exception object.
// Call only inside a catch handler. Foreign C++ exceptions become System.Exception
// (std::bad_alloc: System.OutOfMemoryException).
System::Exception* CurrentExceptionToManaged();
// Runs fn and returns the exception it threw (null when none).
template <class F>
System::Exception* CatchManaged(F&& fn) {
    try {
        fn();
        return nullptr;
    } catch (...) {
        return CurrentExceptionToManaged();
    }
}

// The managed frames of the calling thread: methods entered through the runtime's invoke
// (engine calls, delegate and by-name calls, coroutine steps), innermost first.
std::vector<const Method*> CaptureStackFrames();
// "Namespace.Class:Method (Params)" lines, innermost first, as StackTraceUtility formats them.
std::string FormatStackFrames(const std::vector<const Method*>& frames);
// "System.Int32, MorvaEngine.Vector3&": the parameter classes of a method.
std::string ParamListText(const Method* m);
// Pushes a frame for the scope (Invoke does this for every call).
class ManagedFrame {
  public:
    explicit ManagedFrame(const Method* m);
    ~ManagedFrame();
    ManagedFrame(const ManagedFrame&) = delete;
    ManagedFrame& operator=(const ManagedFrame&) = delete;
};
}  // namespace managed
