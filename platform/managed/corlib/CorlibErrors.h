#pragma once
// Failures raised by the class library's plain C++ core. Each carries the kind of the managed
// exception it stands for, so the managed boundary can raise the matching managed type with the
// same message and parameter name.
#include <stdexcept>
#include <string>

namespace managed::corlib {

enum class CorlibErrorKind {
    Argument,
    ArgumentNull,
    ArgumentOutOfRange,
    Format,
    Overflow,
    UriFormat,
    InvalidOperation,
    TimeZoneNotFound,
    InvalidTimeZone,
    Arithmetic,
};

class CorlibError : public std::runtime_error {
  public:
    CorlibError(CorlibErrorKind kind, const std::string& message, std::string paramName = {})
        : std::runtime_error(message), kind_(kind), paramName_(std::move(paramName)) {}
    CorlibErrorKind kind() const { return kind_; }
    // Empty when the failure names no parameter.
    const std::string& paramName() const { return paramName_; }

  private:
    CorlibErrorKind kind_;
    std::string paramName_;
};

#define MORVA_CORLIB_ERROR(Name, Kind)                                             \
    class Name : public CorlibError {                                              \
      public:                                                                      \
        explicit Name(const std::string& message, std::string paramName = {})      \
            : CorlibError(CorlibErrorKind::Kind, message, std::move(paramName)) {} \
    };

MORVA_CORLIB_ERROR(ArgumentError, Argument)
MORVA_CORLIB_ERROR(ArgumentNullError, ArgumentNull)
MORVA_CORLIB_ERROR(ArgumentOutOfRangeError, ArgumentOutOfRange)
MORVA_CORLIB_ERROR(FormatError, Format)
MORVA_CORLIB_ERROR(OverflowError, Overflow)
MORVA_CORLIB_ERROR(UriFormatError, UriFormat)
MORVA_CORLIB_ERROR(InvalidOperationError, InvalidOperation)
MORVA_CORLIB_ERROR(TimeZoneNotFoundError, TimeZoneNotFound)
MORVA_CORLIB_ERROR(InvalidTimeZoneError, InvalidTimeZone)
MORVA_CORLIB_ERROR(ArithmeticError, Arithmetic)

#undef MORVA_CORLIB_ERROR

// Raises `error` as the managed exception its kind names (System.FormatException, …) with the
// same message; argument failures add "\nParameter name: x" as the managed text does.
[[noreturn]] void ThrowManaged(const CorlibError& error);
}  // namespace managed::corlib

namespace System {
class Exception;
}

namespace managed::corlib {
// The managed exception object for a failure (its nearest registered class).
System::Exception* ToManagedException(const CorlibError& error);

// Runs fn and raises any class-library failure it throws as the managed exception.
template <class F>
decltype(auto) CallManaged(F&& fn) {
    try {
        return fn();
    } catch (const CorlibError& e) {
        ThrowManaged(e);
    }
}

// The managed exception class a failure becomes at the managed boundary ("System" namespace).
inline const char* ManagedExceptionName(CorlibErrorKind kind) {
    switch (kind) {
        case CorlibErrorKind::Argument:
            return "ArgumentException";
        case CorlibErrorKind::ArgumentNull:
            return "ArgumentNullException";
        case CorlibErrorKind::ArgumentOutOfRange:
            return "ArgumentOutOfRangeException";
        case CorlibErrorKind::Format:
            return "FormatException";
        case CorlibErrorKind::Overflow:
            return "OverflowException";
        case CorlibErrorKind::UriFormat:
            return "UriFormatException";
        case CorlibErrorKind::InvalidOperation:
            return "InvalidOperationException";
        case CorlibErrorKind::TimeZoneNotFound:
            return "TimeZoneNotFoundException";
        case CorlibErrorKind::InvalidTimeZone:
            return "InvalidTimeZoneException";
        case CorlibErrorKind::Arithmetic:
            return "ArithmeticException";
    }
    return "Exception";
}

}  // namespace managed::corlib
