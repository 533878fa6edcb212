#pragma once
// Vantor.Common.BaseSceneInitializer: a screen's set-up as a queue of tasks. At most one task starts per
// frame; each reports its end with CompleteTask. When the queue is empty the screen is told it is ready
// (OnCompletedTasks) and, when the set-up succeeded, OnUpdate runs every frame from that frame on. A
// task reporting failure ends the set-up at once; the tasks left are dropped. An exception thrown by a
// task is the engine's to log: the task stays the running one and the screen keeps waiting.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
}
namespace System::Collections::Generic {
template <class T>
class Queue;
}

namespace Vantor::Common {

// Whether the screen stands still this frame, as the standing warm-up of a set-up screen asks: no level loading, no
// curtain, no screen change, no popup framing. `underCurtain`: the screen stands under the curtain its screen change
// lowered, which no set-up lifts (the opening movie's): the curtain standing down counts as still, a screen change
// still does not.
bool ScreenStandsStill(bool underCurtain);

class BaseSceneInitializer : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", BaseSceneInitializer, MorvaEngine::MonoBehaviour)
  public:
    BaseSceneInitializer();

    // Tests and diagnostics.
    bool get_IsCompleted() const { return completedTask; }
    bool get_IsSucceeded() const { return succeeded; }

  protected:
    virtual void RegisteringTaskPhase() {}
    virtual void OnCompletedTasks(bool) {}
    virtual void OnUpdate() {}

    // From RegisteringTaskPhase, or later while the queue has not emptied.
    void RegisterTask(System::Action* task);
    void CompleteTask();
    void CompleteTask(bool success);
    // Registers the tasks without enabling the queue, for scripts that enable it themselves.
    void EntryPoint();

    bool RegisterdTaskEnabled = false;
    bool registeredTask = false;

  private:
    void Update();
    // Back from the background: the measurement service hears of the new session. A full screen's own
    // handler replaces this one (the engine delivers to the most derived).
    void OnApplicationPause(bool isPaused);

    managed::Ptr<System::Collections::Generic::Queue<System::Action*>> tasks;
    bool executingTask = false;
    bool completedTask = false;
    bool succeeded = true;
};

}  // namespace Vantor::Common
