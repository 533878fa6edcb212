#pragma once
// A thread-safe list of pending actions. Producers hold the lock only for an append; the consumer
// swaps the pending list out under the lock and runs it outside, so an action may post more work.

#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class Action;
class Exception;
namespace Threading {
class ReaderWriterLockSlim;
}
}  // namespace System

namespace Pinwale {

using ExceptionCallback = Action<System::Exception*>;

class ActionQueue : public System::Object {
    MORVA_CLASS("Pinwale", ActionQueue, System::Object)
  public:
    ActionQueue();
    // Logs the error at level Error under "Pinwale.ActionQueue".
    static ExceptionCallback* get_DefaultExceptionCallback();

    int32_t get_Count();
    void Enqueue(System::Action* action);  // an absent action is ignored
    void Process(ExceptionCallback* exceptionCallback);
    void ProcessAll(ExceptionCallback* exceptionCallback);
    void ProcessWhile(uint32_t milliSeconds, ExceptionCallback* exceptionCallback);

    // Runs the action; a failure goes to the callback (or the default) and no further.
    static void RunGuarded(System::Action* action, ExceptionCallback* exceptionCallback, ExceptionCallback* fallback);

  private:
    System::Threading::ReaderWriterLockSlim* queueLock_ = nullptr;
    managed::List<System::Action*>* waitings_ = nullptr;
};

// Makes the queue's default error callback; called once by the framework's registration.
void InitializeActionQueueStatics();

}  // namespace Pinwale
