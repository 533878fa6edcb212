#pragma once
// The tasks screens register to run before the next move between screens. Each registered callback
// serves exactly one move: its task runs when the move's trigger is among its own, and the move is
// performed once every callback has called back (at once when none is registered).

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}

namespace Vantor::Common {

// The move a callback serves: forward (NextScene) or back (BackScene).
enum class Trigger : int32_t { Next = 0, Back = 1 };
MORVA_ENUM("Vantor.Common", Trigger, Next, Back)

class TransitionCallback : public System::Object {
    MORVA_CLASS("Vantor.Common", TransitionCallback, System::Object)
  public:
    // Does its work, then calls transitionProcess exactly once, at once or later.
    class Task : public managed::DelegateOf<void(System::Action*)> {
        MORVA_CLASS_NAMED("Vantor.Common", Task, "TransitionCallback/Task", System::MulticastDelegate)
    };

    explicit TransitionCallback(Task* task) : task(task) {}
    void SetTriggers(managed::Array<Trigger>* value) { triggers = value; }
    bool CanExecute(Trigger trigger);
    // Runs the task for a trigger it has; otherwise calls back at once without it.
    void Execute(Trigger trigger, System::Action* transitionProcess);

  private:
    managed::Ptr<managed::Array<Trigger>> triggers;
    managed::Ptr<Task> task;
};

class SceneTransitionDelegate : public System::Object {
    MORVA_CLASS("Vantor.Common", SceneTransitionDelegate, System::Object)
  public:
    SceneTransitionDelegate();
    // For the next move of either kind.
    void AddCallback(TransitionCallback::Task* callback);
    void AddCallback(TransitionCallback::Task* callback, Trigger trigger);
    // Runs every registered callback for the trigger (each once, then forgotten) and performs the move
    // when the last one calls back.
    void ProcessExecute(Trigger trigger, System::Action* transitionDelegate);

    int32_t get_PendingCount() const { return callbackTaskCount; }  // tests and diagnostics
    int32_t get_RegisteredCount();

  private:
    void Add(TransitionCallback::Task* callback, managed::Array<Trigger>* triggers);
    void TransitionProcess();

    managed::Ptr<System::Collections::Generic::List<TransitionCallback*>> callbacks;
    int32_t callbackTaskCount = 0;
    managed::Ptr<System::Action> transitionDelegate;
};

}  // namespace Vantor::Common
