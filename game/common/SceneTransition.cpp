/*
 * Holds a move between screens back until the registered tasks have finished. Registration wraps
 * each task with its triggers in a list; ProcessExecute takes that list, counts its entries and
 * runs them in order, handing each the same completion action. That action counts down, and the
 * call that reaches zero performs the stored move, possibly frames after ProcessExecute has
 * returned.
 */
#include "game/common/SceneTransition.h"

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Common {

// A callback whose triggers were never set matches no move, so its task is skipped.
bool TransitionCallback::CanExecute(Trigger trigger) {
    if (!triggers) return false;
    for (int32_t i = 0; i < triggers->Length(); ++i)
        if ((*triggers)[i] == trigger) return true;
    return false;
}

// Both branches must lead to transitionProcess, because ProcessExecute has counted this callback
// whether or not its trigger matches. Skipping the call for a mismatch would leave the count above
// zero and the move would never happen.
void TransitionCallback::Execute(Trigger trigger, System::Action* transitionProcess) {
    if (CanExecute(trigger)) {
        task->Invoke(transitionProcess);
    } else {
        transitionProcess->Invoke();
    }
}

SceneTransitionDelegate::SceneTransitionDelegate()
    : callbacks(managed::New<System::Collections::Generic::List<TransitionCallback*>>()) {}

// No check for duplicates: a task added twice is two entries, runs twice and must call back for
// each.
void SceneTransitionDelegate::Add(TransitionCallback::Task* callback, managed::Array<Trigger>* triggers) {
    auto* entry = managed::New<TransitionCallback>(callback);
    entry->SetTriggers(triggers);
    callbacks->Add(entry);
}

void SceneTransitionDelegate::AddCallback(TransitionCallback::Task* callback) {
    auto* both = managed::Array<Trigger>::New(2);
    (*both)[0] = Trigger::Next;
    (*both)[1] = Trigger::Back;
    Add(callback, both);
}

void SceneTransitionDelegate::AddCallback(TransitionCallback::Task* callback, Trigger trigger) {
    auto* one = managed::Array<Trigger>::New(1);
    (*one)[0] = trigger;
    Add(callback, one);
}

// Counts callbacks waiting for the next move; those already being served have left this list and
// show in get_PendingCount instead.
int32_t SceneTransitionDelegate::get_RegisteredCount() { return callbacks->get_Count(); }

// With two Next callbacks and one Back callback, a Next move starts the count at 3. The Back one
// calls back at once without running its task, the other two when their tasks finish, and the
// third call performs the move. The Back callback is used up as well and won't run on a later Back
// move.
void SceneTransitionDelegate::ProcessExecute(Trigger trigger, System::Action* move) {
    // The full count is set before any task starts; counting up inside the loop would let a first
    // task that calls back synchronously reach zero and move while others still wait.
    callbackTaskCount = callbacks->get_Count();
    if (callbackTaskCount == 0) {
        move->Invoke();
        return;
    }
    // Kept in a field because the last task may call back long after this call has ended.
    transitionDelegate = move;
    // Taken off the list before they run: a move performed inside a task's synchronous call-back may
    // register callbacks for the move after it, and those must survive.
    auto* serving = callbacks.Get();
    callbacks = managed::New<System::Collections::Generic::List<TransitionCallback*>>();
    SceneTransitionDelegate* self = this;
    auto* process = managed::NewDelegate<System::Action>([self] { self->TransitionProcess(); });
    for (int32_t i = 0; i < serving->get_Count(); ++i) serving->get_Item(i)->Execute(trigger, process);
}

void SceneTransitionDelegate::TransitionProcess() {
    if (callbackTaskCount <= 0) return;  // a task calling back twice, or after its move
    if (--callbackTaskCount == 0) transitionDelegate->Invoke();
}

MORVA_BIND(TransitionCallback) {
    MORVA_METHOD(SetTriggers).Params("triggers");
    MORVA_METHOD(CanExecute).Params("trigger");
    MORVA_METHOD(Execute).Params("trigger, transitionProcess");
}
MORVA_BIND(TransitionCallback::Task) {}

MORVA_BIND(SceneTransitionDelegate) {
    // AddCallback has two overloads, so each binding names its signature to pick one.
    MORVA_OVERLOAD(AddCallback, (void(TransitionCallback::Task*))).Params("callback");
    MORVA_OVERLOAD(AddCallback, (void(TransitionCallback::Task*, Trigger))).Params("callback, trigger");
    MORVA_METHOD(ProcessExecute).Params("trigger, transitionDelegate");
}

}  // namespace Vantor::Common
