#include "game/common/BaseSceneInitializer.h"

#include "game/common/Ad.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/UI/FadeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/corlib/Collections.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "ui-toolkit/core/panels/UIWarmUp.h"

namespace Vantor::Common {

namespace {
// Frames a screen stands still (set up, no curtain, no level loading, no popup framing) before the pairings its
// warm-up queued are drawn, one a frame: the driver's code for a hidden tab, a clipping or a popup's widgets is
// built while the player looks at a screen that is already up, each in a frame of its own.
constexpr int32_t kStillFramesBeforeQueuedWarmUps = 30;

void WarmUpQueuedWhileStill() {
    static int32_t s_LastFrame = -1;
    static int32_t s_StillFrames = 0;
    const int32_t frame = MorvaEngine::Time::get_frameCount();
    if (frame == s_LastFrame) return;  // every screen and popup script calls this: one turn a frame
    s_StillFrames = frame == s_LastFrame + 1 ? s_StillFrames : 0;
    s_LastFrame = frame;
    const bool still = UIWarmUp::QueuedWarmUps() > 0 && ScreenStandsStill(false);
    s_StillFrames = still ? s_StillFrames + 1 : 0;
    if (s_StillFrames > kStillFramesBeforeQueuedWarmUps) UIWarmUp::WarmUpQueued(1);
}
}  // namespace

bool ScreenStandsStill(bool underCurtain) {
    return !MorvaEngine::Application::get_isLoadingLevel() && (underCurtain || !UI::FadeManager::get_HasFadeObject()) &&
           !UI::FadeManager::get_Instance()->get_IsChangingScreen() &&
           !SceneManager::get_Instance()->get_IsFramingPopup();
}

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
        WarmUpQueuedWhileStill();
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
