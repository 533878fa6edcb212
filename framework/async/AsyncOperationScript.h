#pragma once
// MorvaOps.MorvaAsync: asynchronous operation scripts. Each Execute makes a game object (kept
// across scene loads) with an Executor behaviour whose Start coroutine runs the script's work,
// waits while the script holds its result back, delivers the result and destroys the object.
// Results are only ever delivered from that coroutine, so handlers added right after Execute are
// served. Destroying the executor early reports an abort, except while the application quits.
// Main thread only.

#include <cstddef>
#include <type_traits>

#include "framework/async/Operations.h"
#include "framework/core/lang/Callables.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"

namespace MorvaOps::MorvaAsync {

// A function without arguments answering a coroutine.
using CoroutineFunction = Pinwale::Func<System::Collections::IEnumerator*>;

class AsyncOperationErrors : public OperationErrors {
    MORVA_CLASS("MorvaOps.MorvaAsync", AsyncOperationErrors, OperationErrors)
  public:
    bool ResultWasNullError = false;  // finished without a result, and a null result is no success
    bool AbortedError = false;        // aborted before it completed
};

class Executor : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("MorvaOps.MorvaAsync", Executor, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* AlreadyExecutedMessage = "already executed!";

    CoroutineFunction* ExecuteCoroutine = nullptr;
    System::Action* SendResult = nullptr;
    System::Action* AbortCallback = nullptr;

    // Orders the run; a second order raises InvalidOperationException "already executed!".
    void Execute();
    // The result waits after the work until CompleteWaitForResult.
    void WaitForSendResult() { isOrderdSendResult = false; }
    void CompleteWaitForResult() { isOrderdSendResult = true; }
    // Stops the work and destroys the executor (the abort is reported from OnDestroy).
    void Cancel();
    bool IsCompleted() const {
        return isProcessedWaitForExecuteOrder && isProcessedExecuteCoroutine && isProcessedWaitForSendResultOrder &&
               isProcessedSendResult;
    }

    // Engine messages.
    void Awake();
    managed::Enumerator Start();
    void OnDestroy();
    void OnApplicationQuit();

    static void DestroyObject(MorvaEngine::Object* obj);

  protected:
    bool isOrderdExecute = false;
    bool isOrderdSendResult = true;

  private:
    managed::Enumerator WaitForExecuteOrder();
    managed::Enumerator WaitForSendResultOrder();

    bool isProcessedWaitForExecuteOrder = false;
    bool isProcessedExecuteCoroutine = false;
    bool isProcessedWaitForSendResultOrder = false;
    bool isProcessedSendResult = false;
};

template <class TOutputs, class TErrors, class TProgress>
class IAsyncOperationScript : public IOperationScript<TOutputs, TErrors> {
  public:
    virtual void add_Progress(ProgressEventHandler<TProgress>* value) = 0;
    virtual void remove_Progress(ProgressEventHandler<TProgress>* value) = 0;
    virtual void Cancel() = 0;

  protected:
    ~IAsyncOperationScript() = default;
};

// The nested Result of AsyncOperationScript`3: the same members and messages as the synchronous one.
template <class TOutputs, class TErrors, class TProgress>
class AsyncOperationScriptResult : public System::Object {
  public:
    AsyncOperationScriptResult() = default;  // for creation by class only
    explicit AsyncOperationScriptResult(TOutputs* outputs) : Outputs(outputs) {
        if (outputs == nullptr) detail::ThrowNullResultArgument(true);
    }
    explicit AsyncOperationScriptResult(TErrors* errors) : Errors(errors) {
        if (errors == nullptr) detail::ThrowNullResultArgument(false);
    }
    static AsyncOperationScriptResult* op_Implicit(TOutputs* outputs) {
        return managed::New<AsyncOperationScriptResult>(outputs);
    }
    static AsyncOperationScriptResult* op_Implicit(TErrors* errors) {
        return managed::New<AsyncOperationScriptResult>(errors);
    }
    bool IsSuccess() const { return Outputs != nullptr; }
    bool IsError() const { return Errors != nullptr; }
    TOutputs* get_Outputs() const { return Outputs; }
    TErrors* get_Errors() const { return Errors; }

  private:
    TOutputs* Outputs = nullptr;
    TErrors* Errors = nullptr;
};

template <class TOutputs, class TErrors, class TProgress>
class AsyncOperationScript : public System::Object, public IAsyncOperationScript<TOutputs, TErrors, TProgress> {
    static_assert(std::is_base_of_v<OperationOutputs, TOutputs>, "outputs derive OperationOutputs");
    static_assert(std::is_base_of_v<AsyncOperationErrors, TErrors>, "errors derive AsyncOperationErrors");
    static_assert(std::is_base_of_v<OperationProgress, TProgress>, "progress derives OperationProgress");

  public:
    using Result = AsyncOperationScriptResult<TOutputs, TErrors, TProgress>;

    AsyncOperationScript()
        : name(MORVA_LITERAL("MorvaAsyncOperationScript")),
          callback(managed::NewDelegate<CoroutineFunction>(this, &AsyncOperationScript::RunExecuteCore)) {}

    // A new executor on a new game object for each call; `executor` names the latest.
    virtual void Execute() {
        result = nullptr;
        auto* gameObject = managed::New<MorvaEngine::GameObject>(name);
        Executor* made = gameObject->AddComponent<Executor>();
        executor = made;
        made->ExecuteCoroutine = callback;
        made->SendResult = managed::NewDelegate<System::Action>(this, &AsyncOperationScript::SendResult);
        made->AbortCallback = managed::NewDelegate<System::Action>(this, &AsyncOperationScript::HandleAbort);
        made->Execute();
    }

    void add_Success(SuccessEventHandler<TOutputs>* value) final { success_ = managed::Combine(success_, value); }
    void remove_Success(SuccessEventHandler<TOutputs>* value) final { success_ = managed::Remove(success_, value); }
    void add_Error(ErrorEventHandler<TErrors>* value) final { error_ = managed::Combine(error_, value); }
    void remove_Error(ErrorEventHandler<TErrors>* value) final { error_ = managed::Remove(error_, value); }
    void add_Progress(ProgressEventHandler<TProgress>* value) final { progress_ = managed::Combine(progress_, value); }
    void remove_Progress(ProgressEventHandler<TProgress>* value) final {
        progress_ = managed::Remove(progress_, value);
    }

    // Nothing once the executor is gone.
    void Cancel() final {
        if (executor) executor->Cancel();
    }

    Executor* get_Executor() const { return executor.Get(); }

  protected:
    virtual managed::Enumerator ExecuteCore() = 0;

    virtual void NotifyProgress(float value) {
        auto* progress = managed::New<TProgress>();
        progress->Value = value;
        NotifyProgress(progress);
    }
    virtual void NotifyProgress(TProgress* progress) {
        if (progress_ != nullptr) progress_->Invoke(this, managed::New<ProgressEventArgs<TProgress>>(progress));
    }
    // Holds the result back after the work; an abort when the executor is gone.
    virtual void WaitForResult() {
        if (!executor) {
            HandleAbort();
            return;
        }
        executor->WaitForSendResult();
    }
    virtual void CompleteWaitForResult() {
        if (!executor) {
            HandleAbort();
            return;
        }
        executor->CompleteWaitForResult();
    }
    // The delivery: the result's event, or for no result Success (nullResultIsSuccess) or Error with
    // ResultWasNullError.
    virtual void SendResult() {
        if (result != nullptr) {
            if (result->IsSuccess() && success_ != nullptr)
                success_->Invoke(this, managed::New<SuccessEventArgs<TOutputs>>(result->get_Outputs()));
            if (result->IsError() && error_ != nullptr)
                error_->Invoke(this, managed::New<ErrorEventArgs<TErrors>>(result->get_Errors()));
        } else if (nullResultIsSuccess) {
            if (success_ != nullptr)
                success_->Invoke(this, managed::New<SuccessEventArgs<TOutputs>>(managed::New<TOutputs>()));
        } else if (error_ != nullptr) {
            auto* errors = managed::New<TErrors>();
            errors->ResultWasNullError = true;
            error_->Invoke(this, managed::New<ErrorEventArgs<TErrors>>(errors));
        }
    }
    virtual void HandleException(System::Exception* e) {
        auto* errors = managed::New<TErrors>();
        errors->ExceptionError = true;
        errors->ExceptionCause = e;
        result = managed::New<Result>(errors);
        CompleteWaitForResult();
    }
    // Raised at once, not through `result`.
    virtual void HandleAbort() {
        if (error_ == nullptr) return;
        auto* errors = managed::New<TErrors>();
        errors->AbortedError = true;
        error_->Invoke(this, managed::New<ErrorEventArgs<TErrors>>(errors));
    }

    // Runs the action inside a try block; its exception (a missing action's too) goes to
    // HandleException.
    void RunGuarded(System::Action* action) {
        try {
            if (action == nullptr) detail::ThrowNullReference();
            action->Invoke();
        } catch (...) {
            HandleException(managed::CurrentExceptionToManaged());
        }
    }

    System::String* name;
    CoroutineFunction* callback;
    managed::Ref<Executor> executor;
    Result* result = nullptr;
    bool nullResultIsSuccess = false;

  private:
    System::Collections::IEnumerator* RunExecuteCore() { return ExecuteCore(); }

    SuccessEventHandler<TOutputs>* success_ = nullptr;
    ErrorEventHandler<TErrors>* error_ = nullptr;
    ProgressEventHandler<TProgress>* progress_ = nullptr;
};

// A script whose work is Process(), called once on the first step; work that goes on after it calls
// WaitForResult there, later stores `result` and calls CompleteWaitForResult.
template <class TOutputs, class TErrors, class TProgress>
class AsyncOperationCollective : public AsyncOperationScript<TOutputs, TErrors, TProgress> {
  protected:
    virtual void Process() = 0;

    managed::Enumerator ExecuteCore() override { return ProcessOnce(this); }

  private:
    static managed::Enumerator ProcessOnce(AsyncOperationCollective* self) {
        try {
            self->Process();
        } catch (...) {
            self->HandleException(managed::CurrentExceptionToManaged());
        }
        co_return;
    }
};

}  // namespace MorvaOps::MorvaAsync

namespace managed {
template <class O, class E, class P>
struct ClassResolver<MorvaOps::MorvaAsync::AsyncOperationScriptResult<O, E, P>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::MorvaAsync::AsyncOperationScriptResult<O, E, P>, O*, E*, P*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::AsyncOperationScriptResult));
    }
};
template <class O, class E, class P>
struct ClassResolver<MorvaOps::MorvaAsync::AsyncOperationScript<O, E, P>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::MorvaAsync::AsyncOperationScript<O, E, P>, O*, E*, P*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::AsyncOperationScript));
    }
};
template <class O, class E, class P>
struct ClassResolver<MorvaOps::MorvaAsync::AsyncOperationCollective<O, E, P>> {
    static Class* Get() {
        return CloseGeneric<MorvaOps::MorvaAsync::AsyncOperationCollective<O, E, P>, O*, E*, P*>(
            MorvaOps::detail::OpsDefinition(MorvaOps::detail::OpsGeneric::AsyncOperationCollective), nullptr,
            ClassOf<MorvaOps::MorvaAsync::AsyncOperationScript<O, E, P>>());
    }
};
}  // namespace managed
