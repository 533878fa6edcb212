#pragma once
// Slow work on a thread-pool worker with its completion handed back to the main thread: the
// component's Update delivers finished items once a frame, in the order they were queued. Call,
// Execute, Update and every completion run on the main thread; only the work runs on the worker.
#include <atomic>
#include <cstdint>

#include "game/common/Singletons.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"

namespace Vantor::Common {

class SimpleThread : public MonoSingleton<SimpleThread> {
    MORVA_CLASS("Vantor.Common", SimpleThread, MonoSingleton<SimpleThread>)
  public:
    class ThreadItem : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common", ThreadItem, "SimpleThread/ThreadItem", System::Object)
      public:
        ThreadItem(System::Action* work, System::Action* completion) : action(work), callback(completion) {}
        // Set by the worker after `error`, with release ordering; read with acquire ordering.
        std::atomic<bool> isCompleted{false};
        System::String* error;
        System::Action* action;
        System::Action* callback;
    };

    SimpleThread();

    // On the singleton (found or made): Execute.
    static void Call(System::Action* action, System::Action* callback);
    // Queues the item and hands it to the thread pool.
    void Execute(System::Action* action, System::Action* callback);
    // Delivers the finished items: each leaves the list before its error is logged and its completion
    // runs, so a completion that throws runs once and the items after it come next frame.
    void Update();
    bool OnInitialize() override { return true; }

    int32_t get_PendingCount() const { return threadItems->Count(); }

  private:
    static void WorkerEntry(System::Object* state);

    int32_t i = 0;
    managed::List<ThreadItem*>* threadItems;
};

}  // namespace Vantor::Common
