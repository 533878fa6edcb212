#pragma once
// The four ready operations: run a caller's coroutine, call an action after a delay of real time,
// after a number of frames, or on the next frame. Each reports a finished action as Success with
// empty outputs, an exception from it as Error with ExceptionError, and a cancel or destruction
// before completion as Error with AbortedError. Call(...) constructs, executes and returns the
// operation, so the caller may cancel it or subscribe to it.

#include <cstdint>

#include "framework/async/AsyncOperationScript.h"

namespace MorvaOps::MorvaAsync {

using ReadyOperationBase = AsyncOperationScript<OperationOutputs, AsyncOperationErrors, OperationProgress>;

class AsyncOperationDelegate : public ReadyOperationBase {
    MORVA_CLASS("MorvaOps.MorvaAsync", AsyncOperationDelegate, ReadyOperationBase)
  public:
    explicit AsyncOperationDelegate(CoroutineFunction* coroutine);  // named "AsyncOperationDelegate"
    AsyncOperationDelegate(System::String* name, CoroutineFunction* coroutine);
    static AsyncOperationDelegate* Call(CoroutineFunction* coroutine);
    static AsyncOperationDelegate* Call(System::String* name, CoroutineFunction* coroutine);

  protected:
    // The caller's function is the work; this one is a single empty step.
    managed::Enumerator ExecuteCore() override;
};

class InvokeAfterDelay : public ReadyOperationBase {
    MORVA_CLASS("MorvaOps.MorvaAsync", InvokeAfterDelay, ReadyOperationBase)
  public:
    explicit InvokeAfterDelay(System::Action* action);  // named "InvokeAfterDelay", delay 0
    InvokeAfterDelay(System::Action* action, float delay);
    InvokeAfterDelay(float delay, System::Action* action);
    InvokeAfterDelay(System::String* name, System::Action* action, float delay);
    InvokeAfterDelay(System::String* name, float delay, System::Action* action);
    static InvokeAfterDelay* Call(System::Action* action);
    static InvokeAfterDelay* Call(System::Action* action, float delay);
    static InvokeAfterDelay* Call(float delay, System::Action* action);
    static InvokeAfterDelay* Call(System::String* name, System::Action* action, float delay);
    static InvokeAfterDelay* Call(System::String* name, float delay, System::Action* action);

    // Notes the real time since start-up first (the time scale does not touch it).
    void Execute() override;

  protected:
    managed::Enumerator ExecuteCore() override;
    System::Action* delayInvokeCallback = nullptr;

  private:
    float delay = 0.0f;
    float startTime = 0.0f;
};

class InvokeAfterFrame : public ReadyOperationBase {
    MORVA_CLASS("MorvaOps.MorvaAsync", InvokeAfterFrame, ReadyOperationBase)
  public:
    explicit InvokeAfterFrame(System::Action* action);  // named "InvokeAfterFrame", one frame
    InvokeAfterFrame(System::Action* action, int32_t delayFrame);
    InvokeAfterFrame(int32_t delayFrame, System::Action* action);
    InvokeAfterFrame(System::String* name, System::Action* action, int32_t delayFrame);
    InvokeAfterFrame(System::String* name, int32_t delayFrame, System::Action* action);
    static InvokeAfterFrame* Call(System::Action* action);
    static InvokeAfterFrame* Call(System::Action* action, int32_t delayFrame);
    static InvokeAfterFrame* Call(int32_t delayFrame, System::Action* action);
    static InvokeAfterFrame* Call(System::String* name, System::Action* action, int32_t delayFrame);
    static InvokeAfterFrame* Call(System::String* name, int32_t delayFrame, System::Action* action);

    // Notes the frame count first.
    void Execute() override;

  protected:
    managed::Enumerator ExecuteCore() override;
    System::Action* delayInvokeCallback = nullptr;
    int32_t delayFrame = 1;
    int32_t startFrame = 0;
};

class InvokeNextFrame : public ReadyOperationBase {
    MORVA_CLASS("MorvaOps.MorvaAsync", InvokeNextFrame, ReadyOperationBase)
  public:
    explicit InvokeNextFrame(System::Action* action);  // named "InvokeNextFrame"
    InvokeNextFrame(System::String* name, System::Action* action);
    static InvokeNextFrame* Call(System::Action* action);
    static InvokeNextFrame* Call(System::String* name, System::Action* action);

    void Execute() override;

  protected:
    managed::Enumerator ExecuteCore() override;
    System::Action* delayInvokeCallback = nullptr;
    int32_t startFrame = 0;
};

}  // namespace MorvaOps::MorvaAsync
