/*
 * Runs queued tasks one at a time, each to its completion, and then reports the end of the
 * sequence. The manager hooks itself into a task's completion when the task is queued; after
 * StartTask that callback, not the frame update, brings up the next task. Update forwards frames
 * to the current task, and a timed task ends itself once its clock has covered its duration.
 * Skipping takes the same completion path, but a separate state keeps the callback from starting
 * further tasks.
 */
#include "game/common/UpdateTask.h"

#include "framework/core/lang/Callables.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Common {

void UpdateTask::Start() {
    set_CurrentState(State::Update);
    CallOnStart();
}

// A true flag leaves the task as it is; false completes it, whether or not it was started.
void UpdateTask::Skip(bool flag) {
    if (!flag) Completed();
}

void UpdateTask::AddOnStart(Callback* handler) { OnStart = managed::Combine(OnStart, handler); }
void UpdateTask::AddOnUpdate(Callback* handler) { OnUpdate = managed::Combine(OnUpdate, handler); }
void UpdateTask::AddOnCompleted(Callback* handler) { OnCompleted = managed::Combine(OnCompleted, handler); }

void UpdateTask::CallOnStart() {
    if (OnStart != nullptr) OnStart->Invoke(this);
}
void UpdateTask::CallOnUpdate() {
    if (OnUpdate != nullptr) OnUpdate->Invoke(this);
}
void UpdateTask::CallOnCompleted() {
    if (OnCompleted != nullptr) OnCompleted->Invoke(this);
}

// The state changes before the handlers run, so they already see the task as completed.
void UpdateTask::Completed() {
    set_CurrentState(State::Completed);
    CallOnCompleted();
}

void UpdateTimeTask::Start() {
    startTime = GetGrobalTime();
    set_CurrentState(State::Update);
    CallOnStart();
}

void UpdateTimeTask::Update() {
    // Frames before Start or after completion are ignored, so the task cannot complete a second
    // time from here.
    if (CurrentState != State::Update) return;
    // With a start at 10.0 and a duration of 0.5, a frame at 10.3 gives 0.3 and an update; one at
    // 10.6 gives 0.6 and completes. A zero duration completes on the first frame.
    CurrentTime = GetGrobalTime() - startTime;
    // The frame that reaches the end gets no OnUpdate: completion delivers the end value.
    if (CurrentTime < EndTime)
        CallOnUpdate();
    else
        Completed();
}

// Sets the time to the end value before the handlers run, so they read 0.5 and not 0.6. A skipped
// task that was never started ends with the same value.
void UpdateTimeTask::Completed() {
    CurrentTime = EndTime;
    set_CurrentState(State::Completed);
    CallOnCompleted();
}

float UpdateScaledTimeTask::GetGrobalTime() { return MorvaEngine::Time::get_time(); }
float UpdateUnscaledTimeTask::GetGrobalTime() { return MorvaEngine::Time::get_unscaledTime(); }

UpdateTaskManager* UpdateTaskManager::Create(MorvaEngine::Transform* parent) {
    return Create(MORVA_LITERAL("UpdateTaskManager"), parent);
}

UpdateTaskManager* UpdateTaskManager::Create(System::String* name, MorvaEngine::Transform* parent) {
    auto* gameObject = managed::New<MorvaEngine::GameObject>(name);
    gameObject->get_transform()->set_parent(parent);
    return gameObject->AddComponent<UpdateTaskManager>();
}

// EnqueueTask and StartTask use this queue without a null check, so Awake must have run before
// them.
void UpdateTaskManager::Awake() { tasks = managed::New<System::Collections::Generic::Queue<UpdateTask*>>(); }

int32_t UpdateTaskManager::get_QueuedCount() const { return tasks != nullptr ? tasks->get_Count() : 0; }

void UpdateTaskManager::EnqueueTask(UpdateTask* task) {
    // Handlers run in the order they were added. One added to the task before this call runs
    // before the next task starts; one added afterwards runs when the next task has already
    // started, or when the whole sequence has been reported as complete.
    task->AddOnCompleted(managed::NewDelegate<UpdateTask::Callback>(this, &UpdateTaskManager::CompletedTask));
    tasks->Enqueue(task);
}

// With an empty queue the sequence completes at once, and OnCompleted runs inside this call.
void UpdateTaskManager::StartTask() {
    CurrentState = State::Update;
    NextTask();
}

void UpdateTaskManager::SkipTaskAll() {
    if (CurrentTask == nullptr) return;
    // Must be set before the current task is skipped: its completion calls CompletedTask, which
    // would otherwise start the next queued task.
    CurrentState = State::Skip;
    CurrentTask->Skip(false);
    // Queued tasks complete without starting: their OnCompleted handlers run, in queue order.
    while (tasks->get_Count() > 0) tasks->Dequeue()->Skip(false);
    CompletedAllTask();
}

void UpdateTaskManager::Update() {
    // One task update per frame: a task started by its predecessor's completion gets its first
    // Update in the next frame.
    if (CurrentState == State::Update && CurrentTask != nullptr) CurrentTask->Update();
}

void UpdateTaskManager::NextTask() {
    if (tasks->get_Count() == 0) {
        CompletedAllTask();
        return;
    }
    CurrentTask = tasks->Dequeue();
    CurrentTask->Start();
}

void UpdateTaskManager::CompletedTask(UpdateTask*) {
    if (CurrentState != State::Skip) NextTask();
}

// State and current task are settled before the handler runs, so it may queue new tasks and call
// StartTask again.
void UpdateTaskManager::CompletedAllTask() {
    CurrentState = State::Completed;
    CurrentTask = nullptr;
    if (OnCompleted != nullptr) OnCompleted->Invoke();
}

constexpr auto kTaskVirtual = managed::MethodAttr::Public | managed::MethodAttr::Virtual;
constexpr uint32_t kTaskProtected = 0x4;  // family access
constexpr auto kTaskProtectedVirtual = kTaskProtected | managed::MethodAttr::Virtual;

MORVA_BIND(UpdateTask) {
    b.ClassFlags(managed::kAbstractClass);
    MORVA_FIELD(OnStart);
    MORVA_FIELD(OnUpdate);
    MORVA_FIELD(OnCompleted);
    MORVA_GETTER(CurrentState);
    MORVA_GETTER(Progress, kTaskVirtual);
    MORVA_METHOD(Start, kTaskVirtual);
    MORVA_METHOD(Update, kTaskVirtual | managed::MethodAttr::Abstract);
    MORVA_METHOD(Skip, kTaskVirtual).Params("flag");
    MORVA_METHOD(CallOnStart, kTaskProtectedVirtual);
    MORVA_METHOD(CallOnUpdate, kTaskProtectedVirtual);
    MORVA_METHOD(CallOnCompleted, kTaskProtectedVirtual);
    MORVA_METHOD(Completed, kTaskProtectedVirtual);
}

MORVA_BIND(UpdateTimeTask) {
    b.ClassFlags(managed::kAbstractClass);
    MORVA_FIELD(startTime, managed::FieldAttr::Family);
    MORVA_GETTER(CurrentTime);
    MORVA_GETTER(EndTime);
    MORVA_GETTER(Progress, kTaskVirtual);
    MORVA_METHOD(Start, kTaskVirtual);
    MORVA_METHOD(Update, kTaskVirtual);
    MORVA_METHOD(Completed, kTaskProtectedVirtual);
    MORVA_METHOD(GetGrobalTime, kTaskProtectedVirtual | managed::MethodAttr::Abstract);
}

MORVA_BIND(UpdateScaledTimeTask) { MORVA_METHOD(GetGrobalTime, kTaskProtectedVirtual); }
MORVA_BIND(UpdateUnscaledTimeTask) { MORVA_METHOD(GetGrobalTime, kTaskProtectedVirtual); }

MORVA_BIND(UpdateTaskManager) {
    MORVA_FIELD(tasks, managed::FieldAttr::Private);
    // Create has two forms, so each binding spells out its signature to pick one.
    MORVA_OVERLOAD(Create, (UpdateTaskManager * (MorvaEngine::Transform*))).Params("parent");
    MORVA_OVERLOAD(Create, (UpdateTaskManager * (System::String*, MorvaEngine::Transform*))).Params("name, parent");
    MORVA_METHOD(EnqueueTask).Params("task");
    MORVA_METHOD(StartTask);
    MORVA_METHOD(SkipTaskAll);
    MORVA_GETTER(CurrentState);
    MORVA_GETTER(CurrentTask);
    MORVA_PROPERTY(OnCompleted);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(NextTask, managed::MethodAttr::Private);
    MORVA_METHOD(CompletedTask, managed::MethodAttr::Private);
    MORVA_METHOD(CompletedAllTask, managed::MethodAttr::Private);
}

}  // namespace Vantor::Common
