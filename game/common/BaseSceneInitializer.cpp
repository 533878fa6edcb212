#include "game/common/BaseSceneInitializer.h"

#include "game/common/Ad.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/corlib/Collections.h"

namespace Vantor::Common {

BaseSceneInitializer::BaseSceneInitializer()
    : tasks(managed::New<System::Collections::Generic::Queue<System::Action*>>()) {}

void BaseSceneInitializer::RegisterTask(System::Action* task) { tasks->Enqueue(task); }

void BaseSceneInitializer::CompleteTask() { executingTask = false; }

void BaseSceneInitializer::CompleteTask(bool success) {
    executingTask = false;
    if (success) return;
    completedTask = true;
    succeeded = false;
    OnCompletedTasks(false);
}

void BaseSceneInitializer::EntryPoint() {
    RegisteringTaskPhase();
    registeredTask = true;
}

void BaseSceneInitializer::Update() {
    if (!registeredTask || !RegisterdTaskEnabled) return;
    if (!executingTask && !completedTask) {
        if (tasks->get_Count() > 0) {
            System::Action* task = tasks->Dequeue();
            executingTask = true;
            task->Invoke();  // a throw leaves executingTask set: the engine logs it and the screen waits
        }
        // A failure reported from inside the task has already completed the set-up.
        if (!completedTask && tasks->get_Count() == 0 && !executingTask) {
            completedTask = true;
            OnCompletedTasks(succeeded);
        }
    }
    if (completedTask && succeeded) {
        PlayerPrefsManager::TellIfUnsaved();
        OnUpdate();
    }
}

void BaseSceneInitializer::OnApplicationPause(bool isPaused) {
    if (!isPaused) Ad::StartSession();
}

MORVA_BIND(BaseSceneInitializer) {
    using namespace managed;
    // Protected members are listed as non-public.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(OnCompletedTasks, kProtectedVirtual).Params("success");
    MORVA_METHOD(OnUpdate, kProtectedVirtual);
    MORVA_METHOD(RegisterTask, MethodAttr::Private).Params("task");
    MORVA_OVERLOAD(CompleteTask, (void()), MethodAttr::Private);
    MORVA_OVERLOAD(CompleteTask, (void(bool)), MethodAttr::Private).Params("success");
    MORVA_METHOD(EntryPoint, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
    MORVA_METHOD(OnApplicationPause, MethodAttr::Private).Params("isPaused");
    MORVA_FIELD(RegisterdTaskEnabled, FieldAttr::Family);
}

}  // namespace Vantor::Common
