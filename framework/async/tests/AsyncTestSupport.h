#pragma once
// What the operation library's suite shares: a behaviour that runs an action in one Update, scripts
// with scripted outcomes, and handlers that write the events they see as lines.

#include <string>
#include <vector>

#include "framework/async/AsyncOperationScript.h"
#include "framework/async/Operations.h"
#include "framework/async/ReadyOperations.h"

namespace asynctest {

void RegisterAsyncTestClasses();

// Runs `once` in its next Update, then forgets it.
class UpdateHook : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("PinwaleAsyncTests", UpdateHook, MorvaEngine::MonoBehaviour)
  public:
    void Update();
    System::Action* once = nullptr;
};

// Ends without a result.
class NoResultScript : public MorvaOps::MorvaAsync::ReadyOperationBase {
    MORVA_CLASS("PinwaleAsyncTests", NoResultScript, MorvaOps::MorvaAsync::ReadyOperationBase)
  public:
    void SetNullResultIsSuccess(bool value) { nullResultIsSuccess = value; }

  protected:
    managed::Enumerator ExecuteCore() override;
};

using TestCollectiveBase = MorvaOps::MorvaAsync::AsyncOperationCollective<
    MorvaOps::OperationOutputs, MorvaOps::MorvaAsync::AsyncOperationErrors, MorvaOps::OperationProgress>;

// Holds its result back in Process until Release.
class HeldCollective : public TestCollectiveBase {
    MORVA_CLASS("PinwaleAsyncTests", HeldCollective, TestCollectiveBase)
  public:
    void Release();  // progress 0.5, then a success result released
    void Hold() { WaitForResult(); }
    bool processed = false;
    bool failProcess = false;

  protected:
    void Process() override;
};

class SyncScript : public MorvaOps::OperationScript<MorvaOps::OperationOutputs, MorvaOps::OperationErrors> {
    using Base = MorvaOps::OperationScript<MorvaOps::OperationOutputs, MorvaOps::OperationErrors>;
    MORVA_CLASS("PinwaleAsyncTests", SyncScript, Base)
  public:
    enum class Mode { Outputs, Errors, Throws, Null, SuccessHandlerThrows };
    Mode mode = Mode::Outputs;

  protected:
    Result* ExecuteCore() override;
};

// "success", "error aborted", "error result was null", "error exception <class>: <message>",
// "progress <value>".
void ObserveEvents(MorvaOps::MorvaAsync::ReadyOperationBase* op, std::vector<std::string>* log);
void ObserveEvents(TestCollectiveBase* op, std::vector<std::string>* log);
// "success" (the handler throws in SuccessHandlerThrows mode), "error plain" or "error exception ...".
void ObserveSync(SyncScript* script, std::vector<std::string>* log, bool withErrorHandler);

// A coroutine function whose coroutine yields three times.
MorvaOps::MorvaAsync::CoroutineFunction* ThreeStepRoutine();

}  // namespace asynctest
