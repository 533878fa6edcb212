#pragma once
// Vantor.Common.UpdateTask and UpdateTaskManager: presentation steps of several frames run strictly one
// after another. Timed tasks last a fixed number of seconds on the scaled or unscaled clock; skipping a
// whole sequence completes every remaining task at once so its end state shows.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace Pinwale {
template <class... A>
class Action;
}
namespace System::Collections::Generic {
template <class T>
class Queue;
}
namespace MorvaEngine {
class Transform;
}

namespace Vantor::Common {

class UpdateTask : public System::Object {
    MORVA_CLASS("Vantor.Common", UpdateTask, System::Object)
  public:
    enum class State : int32_t { Wait = 0, Update = 1, Completed = 2 };
    using Callback = Pinwale::Action<UpdateTask*>;

    State get_CurrentState() const { return CurrentState; }

    virtual float get_Progress() { return 0.0f; }
    virtual void Start();
    virtual void Update() = 0;
    virtual void Skip(bool flag);

    // Handlers are appended: a later one runs after the earlier ones.
    void AddOnStart(Callback* handler);
    void AddOnUpdate(Callback* handler);
    void AddOnCompleted(Callback* handler);

    Callback* OnStart = nullptr;
    Callback* OnUpdate = nullptr;
    Callback* OnCompleted = nullptr;

  protected:
    void set_CurrentState(State value) { CurrentState = value; }
    virtual void CallOnStart();
    virtual void CallOnUpdate();
    virtual void CallOnCompleted();
    virtual void Completed();

    State CurrentState = State::Wait;
};

class UpdateTimeTask : public UpdateTask {
    MORVA_CLASS("Vantor.Common", UpdateTimeTask, UpdateTask)
  public:
    // No clamping: below 1 while running, exactly 1 once completed (0/0 for a zero duration).
    float get_Progress() override { return CurrentTime / EndTime; }
    void Start() override;
    void Update() override;

    float get_CurrentTime() const { return CurrentTime; }
    float get_EndTime() const { return EndTime; }

  protected:
    explicit UpdateTimeTask(float time) : startTime(time), EndTime(time) {}
    void Completed() override;
    virtual float GetGrobalTime() = 0;

    float startTime = 0.0f;
    float CurrentTime = 0.0f;
    float EndTime = 0.0f;
};

class UpdateScaledTimeTask : public UpdateTimeTask {
    MORVA_CLASS("Vantor.Common", UpdateScaledTimeTask, UpdateTimeTask)
  public:
    explicit UpdateScaledTimeTask(float time) : UpdateTimeTask(time) {}

  protected:
    float GetGrobalTime() override;
};

class UpdateUnscaledTimeTask : public UpdateTimeTask {
    MORVA_CLASS("Vantor.Common", UpdateUnscaledTimeTask, UpdateTimeTask)
  public:
    explicit UpdateUnscaledTimeTask(float time) : UpdateTimeTask(time) {}

  protected:
    float GetGrobalTime() override;
};

class UpdateTaskManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", UpdateTaskManager, MorvaEngine::MonoBehaviour)
  public:
    enum class State : int32_t { Wait = 0, Update = 1, Skip = 2, Completed = 3 };

    static UpdateTaskManager* Create(MorvaEngine::Transform* parent);
    static UpdateTaskManager* Create(System::String* name, MorvaEngine::Transform* parent);

    void EnqueueTask(UpdateTask* task);
    void StartTask();
    // Without a current task (before StartTask or after the end) it does nothing: no sequence is running.
    void SkipTaskAll();

    State get_CurrentState() const { return CurrentState; }
    UpdateTask* get_CurrentTask() const { return CurrentTask; }
    System::Action* get_OnCompleted() const { return OnCompleted; }
    void set_OnCompleted(System::Action* value) { OnCompleted = value; }
    int32_t get_QueuedCount() const;

    void Awake();
    void Update();

  private:
    void NextTask();
    void CompletedTask(UpdateTask* task);
    void CompletedAllTask();

    System::Collections::Generic::Queue<UpdateTask*>* tasks = nullptr;
    State CurrentState = State::Wait;
    UpdateTask* CurrentTask = nullptr;
    System::Action* OnCompleted = nullptr;
};

MORVA_ENUM_NAMED("Vantor.Common", UpdateTask::State, "UpdateTask/State", Wait, Update, Completed)
MORVA_ENUM_NAMED("Vantor.Common", UpdateTaskManager::State, "UpdateTaskManager/State", Wait, Update, Skip, Completed)

}  // namespace Vantor::Common
