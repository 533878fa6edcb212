/*
 * Runs posted actions, oldest first, on the thread that calls one of the Process methods. Those
 * take work from waitings_ under the write lock and hand it to RunGuarded after releasing it;
 * RunGuarded catches what an action throws, so the actions behind it still run.
 * InitializeActionQueueStatics has to run before the default callback is needed, because the
 * static root is empty until then.
 */
#include "framework/core/threading/ActionQueue.h"

#include <chrono>

#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/threading/Threading.h"

namespace Pinwale {
namespace {
managed::StaticRoot<ExceptionCallback> s_queueDefaultCallback{managed::StaticImage::Game};

void LogQueueError(System::Exception* error) { Logger::Get<ActionQueue>()->Error(error, nullptr); }
}  // namespace

ActionQueue::ActionQueue()
    : queueLock_(managed::New<System::Threading::ReaderWriterLockSlim>()),
      waitings_(managed::New<managed::List<System::Action*>>()) {}

ExceptionCallback* ActionQueue::get_DefaultExceptionCallback() { return s_queueDefaultCallback.Get(); }

// Other threads may change the list as soon as the lock is released, so the result is only a
// snapshot.
int32_t ActionQueue::get_Count() {
    queueLock_->EnterReadLock();
    int32_t count = waitings_->get_Count();
    queueLock_->ExitReadLock();
    return count;
}

void ActionQueue::Enqueue(System::Action* action) {
    if (!action) return;
    queueLock_->EnterWriteLock();
    waitings_->Add(action);
    queueLock_->ExitWriteLock();
}

// The fallback stands in only when no exceptionCallback was given. It is not tried after a
// callback that failed, whose own error goes to the log.
void ActionQueue::RunGuarded(System::Action* action, ExceptionCallback* exceptionCallback,
                             ExceptionCallback* fallback) {
    System::Exception* error = managed::CatchManaged([action] { action->Invoke(); });
    if (!error) return;
    ExceptionCallback* callback = exceptionCallback ? exceptionCallback : fallback;
    // A failing callback must not take the frame down with it.
    System::Exception* callbackError = managed::CatchManaged([callback, error] { callback->Invoke(error); });
    if (callbackError) LogQueueError(callbackError);
}

void ActionQueue::Process(ExceptionCallback* exceptionCallback) {
    System::Action* action = nullptr;
    queueLock_->EnterWriteLock();
    if (waitings_->get_Count() > 0) {
        action = (*waitings_)[0];
        waitings_->RemoveAt(0);
    }
    queueLock_->ExitWriteLock();
    if (action) RunGuarded(action, exceptionCallback, get_DefaultExceptionCallback());
}

void ActionQueue::ProcessAll(ExceptionCallback* exceptionCallback) {
    managed::List<System::Action*>* batch = nullptr;
    queueLock_->EnterWriteLock();
    if (waitings_->get_Count() > 0) {
        // Swap rather than copy: the producers wait only for the exchange of two pointers.
        batch = waitings_;
        waitings_ = managed::New<managed::List<System::Action*>>();
    }
    queueLock_->ExitWriteLock();
    if (!batch) return;
    // Producers can no longer reach batch, so it is read without the lock. Work posted by a
    // running action lands in the new list and waits for the next call.
    for (int32_t i = 0, n = batch->get_Count(); i < n; ++i) {
        RunGuarded((*batch)[i], exceptionCallback, get_DefaultExceptionCallback());
    }
}

// Unlike ProcessAll, this also picks up work posted by the actions it runs. The time is checked
// only between actions: with 5 ms and a first action of 8 ms, that one finishes and no other
// starts. With 0 nothing runs.
void ActionQueue::ProcessWhile(uint32_t milliSeconds, ExceptionCallback* exceptionCallback) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliSeconds);
    while (get_Count() > 0 && deadline > Clock::now()) Process(exceptionCallback);
}

MORVA_BIND(ActionQueue) {
    MORVA_METHOD(get_Count);
    MORVA_METHOD(Enqueue);
    MORVA_METHOD(Process);
    MORVA_METHOD(ProcessAll);
    MORVA_METHOD(ProcessWhile);
    MORVA_METHOD(get_DefaultExceptionCallback);
}

void InitializeActionQueueStatics() {
    s_queueDefaultCallback = managed::NewDelegate<ExceptionCallback>(&LogQueueError);
}

}  // namespace Pinwale
