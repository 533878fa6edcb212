#include "game/common/BaseScene.h"

#include <climits>

#include "framework/core/lang/Callables.h"
#include "game/battle/common/RendererWarmUp.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/UI/FadeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIWarmUp.h"

namespace Vantor::Common {

namespace {
System::String* SceneName(Scenes scene) { return managed::Box(scene)->ToString(); }
bool SameText(System::String* a, System::String* b) { return a != nullptr && b != nullptr ? a->Equals(b) : a == b; }

// The error popup's way out: the title screen, known to the scene manager as the current screen with an
// empty back stack, so the title's later move to the failed screen is not taken for a repeat.
void ReturnToTitleAfterFailure() {
    SceneManager* manager = SceneManager::get_Instance();
    manager->RemovePreviousStack(INT_MAX);
    manager->ChangeSceneImmediate(Scenes::Title, true);
}
}  // namespace

// --- full screens ---------------------------------------------------------------------------------------

void BaseScene::Start() {
    // The screen's widgets and meshes, hidden ones too, drawn once off-screen: a panel, tab, scroll view or model
    // shown later would otherwise build its driver code in the frame it first shows. What shows at once is drawn
    // while the level loads; the hidden widgets' pairings and the clippings none has yet wait until the screen
    // stands still (BaseSceneInitializer), so the opening does not pay for them.
    LoadBeforeWarmUp();
    UIWarmUp::WarmUpShownWidgetsAndQueueTheRest();
    Games::Common::WarmUpUnseenRenderers();
    RegisterdTaskEnabled = true;
    RegisteringTaskPhase();
    registeredTask = true;
    PlayBGM();
}

void BaseScene::PlayBGM() {
    SoundManager* sound = SoundManager::get_Instance();
    sound->UnloadExceptDefaultBank();
    sound->PlayDefaultBGM();
}

void BaseScene::OnApplicationPause(bool pause) {
    if (pause) {
        SoundManager::get_Instance()->PauseBGM();
    } else {
        SoundManager::get_Instance()->ResumeBGM();
    }
}

void BaseScene::OnCompletedTasks(bool success) {
    System::Action* after = nullptr;
    if (success) {
        after = completedAction.Get();
    } else {
        auto* button = managed::New<PopupButton>(I18n::GetMessage(MORVA_LITERAL("ui_ok"), nullptr),
                                                 managed::NewDelegate<System::Action>(&ReturnToTitleAfterFailure),
                                                 ButtonSoundType::None);
        CommonPopup::get_Instance()->Open(I18n::GetMessage(MORVA_LITERAL("ui_error"), nullptr),
                                          I18n::GetMessage(MORVA_LITERAL("error_force_move_title"), nullptr), button,
                                          true);
    }
    // Lifted on failure too, so the error popup shows above the half-built screen.
    SceneManager* manager = SceneManager::get_Instance();
    const Scenes current = manager->get_CurrentScene();
    if (current == Scenes::QuestBattle || current == Scenes::CharaGachaAnimation) {
        UI::FadeManager::get_Instance()->SlideIn(after);
    } else {
        UI::FadeManager::get_Instance()->FadeIn(after);
    }
}

// --- popup screens ----------------------------------------------------------------------------------------

void BasePopupScene::StartInitialize(System::Action* onInitComplete) {
    actionInitComplete = onInitComplete;
    RegisterdTaskEnabled = true;
}

void BasePopupScene::Start() {
    // Loaded as a level of its own rather than opened as a popup: nobody calls StartInitialize.
    System::String* current = SceneName(SceneManager::get_Instance()->get_CurrentScene());
    if (SameText(current, MorvaEngine::Application::get_loadedLevelName())) RegisterdTaskEnabled = true;
    RegisteringTaskPhase();
    registeredTask = true;
}

void BasePopupScene::OnCompletedTasks(bool) {
    // A failed set-up still frames in.
    if (System::Action* action = actionInitComplete.Get()) action->Invoke();
}

void BasePopupScene::Close() { Close(MORVA_LITERAL("OnCompletedClose"), get_gameObject()); }

void BasePopupScene::Close(System::String* callbackMethod, MorvaEngine::GameObject* callbackTarget) {
    MorvaEngine::GameObject* target = popupTransitionTarget.Get();
    if (!managed::IsAlive(target)) {
        managed::Ref<MorvaEngine::Transform> parent(get_transform()->get_parent());
        target = parent->get_gameObject();
    }
    Utils::TransitionUtils::PopupScaleOut(target, MorvaEngine::Vector3{0.0f, 0.0f, 0.0f}, callbackMethod,
                                          callbackTarget);
}

void BasePopupScene::OnCompletedClose() {
    popupTransitionTarget = nullptr;
    SceneManager::get_Instance()->BackScene();
}

void BasePopupScene::OnCompletedTransition() {
    if (System::Action* action = completedAction.Get()) action->Invoke();
}

MORVA_BIND(BaseScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_METHOD(PlayBGM, kProtectedVirtual);
    MORVA_METHOD(LoadBeforeWarmUp, kProtectedVirtual);
    MORVA_METHOD(OnCompletedTasks, kProtectedVirtual).Params("success");
    MORVA_METHOD(RegisterCompletedAction).Params("completedAction");
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnApplicationPause, MethodAttr::Private).Params("pause");
}

MORVA_BIND(BasePopupScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(ContainerL);
    MORVA_FIELD(ContainerR);
    MORVA_METHOD(Start, kProtectedVirtual);
    MORVA_METHOD(OnCompletedTasks, kProtectedVirtual).Params("success");
    MORVA_METHOD(StartInitialize).Params("onInitComplete");
    MORVA_OVERLOAD(Close, (void()));
    MORVA_OVERLOAD(Close, (void(System::String*, MorvaEngine::GameObject*)), MethodAttr::Private)
        .Params("callbackMethod, callbackTarget");
    MORVA_METHOD(RegisterCompletedAction).Params("completedAction");
    MORVA_PROPERTY(ActionComplete);
    MORVA_PROPERTY(PopupTransitionTarget, MethodAttr::Private);
    // Reached by name: the scale-out's and the content tweens' completion messages.
    MORVA_METHOD(OnCompletedClose, MethodAttr::Private);
    MORVA_METHOD(OnCompletedTransition, MethodAttr::Private);
}

}  // namespace Vantor::Common
