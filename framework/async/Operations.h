#pragma once
// MorvaOps: a piece of work packaged as an operation script with typed success, error and progress
// events. The synchronous OperationScript computes its result inside Execute; the asynchronous
// scripts (AsyncOperationScript.h) run a coroutine on a throw-away executor. Handlers are multicast
// delegates called in subscription order; events without handlers are not raised.

#include <cstddef>
#include <type_traits>

#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Generic.h"
#include "platform/managed/ManagedClass.h"

namespace managed {
class Image;
}

namespace MorvaOps {

// The base of an operation's outputs.
class OperationOutputs : public System::Object {
    MORVA_MEMBERLESS_CLASS("MorvaOps", OperationOutputs, System::Object)
};

// The base of an operation's errors; the scripts write the exception fields.
class OperationErrors : public System::Object {
    MORVA_CLASS("MorvaOps", OperationErrors, System::Object)
  public:
    bool ExceptionError = false;
    System::Exception* ExceptionCause = nullptr;
};

class OperationProgress : public System::Object {
    MORVA_CLASS("MorvaOps", OperationProgress, System::Object)
  public:
    float Value = 0.0f;
};

namespace detail {
enum class OpsGeneric {
    SuccessEventArgs,
    ErrorEventArgs,
    ProgressEventArgs,
    SuccessEventHandler,
    ErrorEventHandler,
    ProgressEventHandler,
    OperationScript,
    OperationScriptResult,
    AsyncOperationScript,
    AsyncOperationScriptResult,
    AsyncOperationCollective,
};
managed::Class* OpsDefinition(OpsGeneric which);
[[noreturn]] void ThrowNullResultArgument(bool outputs);
[[noreturn]] void ThrowNullReference();
}  // namespace detail

template <class T>
class SuccessEventArgs : public System::EventArgs {
  public:
    SuccessEventArgs() = default;
    explicit SuccessEventArgs(T* outputs) : Outputs(outputs) {}
    T* get_Outputs() const { return Outputs; }

  private:
    T* Outputs = nullptr;
};

template <class T>
class ErrorEventArgs : public System::EventArgs {
  public:
    ErrorEventArgs() = default;
    explicit ErrorEventArgs(T* errors) : Errors(errors) {}
    T* get_Errors() const { return Errors; }

  private:
    T* Errors = nullptr;
};

template <class T>
class ProgressEventArgs : public System::EventArgs {
  public:
    ProgressEventArgs() = default;
    explicit ProgressEventArgs(T* progress) : Progress(progress) {}
    T* get_Progress() const { return Progress; }

  private:
    T* Progress = nullptr;
};

// (sender, arguments): the sender is the operation.
template <class T>
class SuccessEventHandler : public managed::DelegateOf<void(System::Object*, SuccessEventArgs<T>*)> {};
template <class T>
class ErrorEventHandler : public managed::DelegateOf<void(System::Object*, ErrorEventArgs<T>*)> {};
template <class T>
class ProgressEventHandler : public managed::DelegateOf<void(System::Object*, ProgressEventArgs<T>*)> {};

template <class TOutputs, class TErrors>
class IOperationScript {
  public:
    virtual void add_Success(SuccessEventHandler<TOutputs>* value) = 0;
    virtual void remove_Success(SuccessEventHandler<TOutputs>* value) = 0;
    virtual void add_Error(ErrorEventHandler<TErrors>* value) = 0;
    virtual void remove_Error(ErrorEventHandler<TErrors>* value) = 0;
    virtual void Execute() = 0;

  protected:
    ~IOperationScript() = default;
};

// Exactly one of Outputs and Errors is set. The nested Result of OperationScript`2.
template <class TOutputs, class TErrors>
class OperationScriptResult : public System::Object {
  public:
    OperationScriptResult() = default;  // for creation by class only
    explicit OperationScriptResult(TOutputs* outputs) : Outputs(outputs) {
        if (outputs == nullptr) detail::ThrowNullResultArgument(true);
    }
    explicit OperationScriptResult(TErrors* errors) : Errors(errors) {
        if (errors == nullptr) detail::ThrowNullResultArgument(false);
    }
    static OperationScriptResult* op_Implicit(TOutputs* outputs) {
        return managed::New<OperationScriptResult>(outputs);
    }
    static OperationScriptResult* op_Implicit(TErrors* errors) { return managed::New<OperationScriptResult>(errors); }
    bool IsSuccess() const { return Outputs != nullptr; }
    bool IsError() const { return Errors != nullptr; }
    TOutputs* get_Outputs() const { return Outputs; }
    TErrors* get_Errors() const { return Errors; }

  private:
    TOutputs* Outputs = nullptr;
    TErrors* Errors = nullptr;
};

// The synchronous script: Execute runs ExecuteCore and raises Success or Error at once. An
// exception inside (from ExecuteCore, a null result or a Success handler) becomes an Error with
// ExceptionError set, or is dropped when nobody listens to Error.
template <class TOutputs, class TErrors>
class OperationScript : public System::Object, public IOperationScript<TOutputs, TErrors> {
    static_assert(std::is_base_of_v<OperationOutputs, TOutputs>, "outputs derive OperationOutputs");
    static_assert(std::is_base_of_v<OperationErrors, TErrors>, "errors derive OperationErrors");

  public:
    using Result = OperationScriptResult<TOutputs, TErrors>;

    void add_Success(SuccessEventHandler<TOutputs>* value) final { success_ = managed::Combine(success_, value); }
    void remove_Success(SuccessEventHandler<TOutputs>* value) final { success_ = managed::Remove(success_, value); }
    void add_Error(ErrorEventHandler<TErrors>* value) final { error_ = managed::Combine(error_, value); }
    void remove_Error(ErrorEventHandler<TErrors>* value) final { error_ = managed::Remove(error_, value); }

    void Execute() final {
        try {
            Result* result = ExecuteCore();
            if (result == nullptr) detail::ThrowNullReference();
            if (result->IsSuccess() && success_ != nullptr)
                success_->Invoke(this, managed::New<SuccessEventArgs<TOutputs>>(result->get_Outputs()));
            if (result->IsError() && error_ != nullptr)
                error_->Invoke(this, managed::New<ErrorEventArgs<TErrors>>(result->get_Errors()));
        } catch (...) {
            System::Exception* cause = managed::CurrentExceptionToManaged();
            if (error_ == nullptr) return;
            auto* errors = managed::New<TErrors>();
            errors->ExceptionError = true;
            errors->ExceptionCause = cause;
            error_->Invoke(this, managed::New<ErrorEventArgs<TErrors>>(errors));
        }
    }

  protected:
    virtual Result* ExecuteCore() = 0;

  private:
    SuccessEventHandler<TOutputs>* success_ = nullptr;
    ErrorEventHandler<TErrors>* error_ = nullptr;
};

// The generic definitions of this library (event arguments, handlers, interfaces, scripts and their
// results, the collective).
struct OpsGenericDefinitions {
    static constexpr size_t kClassCount = 13;
    static void Register(managed::Image* image);
};

}  // namespace MorvaOps

namespace managed {
template <class T>
struct ClassResolver<MorvaOps::SuccessEventArgs<T>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::SuccessEventArgs<T>, T*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::SuccessEventArgs));
    }
};
template <class T>
struct ClassResolver<MorvaOps::ErrorEventArgs<T>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::ErrorEventArgs<T>, T*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::ErrorEventArgs));
    }
};
template <class T>
struct ClassResolver<MorvaOps::ProgressEventArgs<T>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::ProgressEventArgs<T>, T*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::ProgressEventArgs));
    }
};
template <class T>
struct ClassResolver<MorvaOps::SuccessEventHandler<T>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::SuccessEventHandler<T>, T*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::SuccessEventHandler));
    }
};
template <class T>
struct ClassResolver<MorvaOps::ErrorEventHandler<T>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::ErrorEventHandler<T>, T*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::ErrorEventHandler));
    }
};
template <class T>
struct ClassResolver<MorvaOps::ProgressEventHandler<T>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::ProgressEventHandler<T>, T*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::ProgressEventHandler));
    }
};
template <class O, class E>
struct ClassResolver<MorvaOps::OperationScriptResult<O, E>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::OperationScriptResult<O, E>, O*, E*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::OperationScriptResult));
    }
};
template <class O, class E>
struct ClassResolver<MorvaOps::OperationScript<O, E>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::OperationScript<O, E>, O*, E*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::OperationScript));
    }
};
}  // namespace managed
