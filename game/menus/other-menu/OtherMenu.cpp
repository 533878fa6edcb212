/*
 * Turns taps on the menu into a scene change through SceneManager, a page in the shared web view
 * popup, or the closing of the popup. Before that, RegisteringTaskPhase picks the object to
 * animate and registers Initialize as a task, which sets whether the serial entry shows and then
 * reports the task done. The bindings at the end expose the handlers to the managed side.
 */
#include "game/menus/other-menu/OtherMenu.h"

#include "game/common/Ad.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/common/WebViewPopup.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Menus::OtherMenu {
namespace {
using Vantor::Common::Scenes;

// The two nulls are the scene parameter and the callback for its closing; no entry of this menu
// needs either.
void Move(Scenes scene) { Vantor::Common::SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true); }
Vantor::Common::WebViewPopup* WebView() { return Vantor::Common::WebViewPopup::get_Instance(); }

// The child named "Center" of the popup's parent: what the popup scales in and out.
MorvaEngine::GameObject* CenterOf(MorvaEngine::Component* popup) {
    MorvaEngine::Transform* parent = popup->get_transform()->get_parent();
    // A popup without a parent, like one without the named sibling, yields null, which the caller
    // passes on as the transition target.
    if (parent == nullptr) return nullptr;
    MorvaEngine::Transform* center = parent->Find(MORVA_LITERAL("Center"));
    return center != nullptr ? center->get_gameObject() : nullptr;
}
}  // namespace

void OtherMenuPopupView::OnClickTitleBack() { Move(Scenes::Title); }

void OtherMenuController::RegisteringTaskPhase() {
    set_PopupTransitionTarget(CenterOf(this));
    OtherMenuController* self = this;
    // Initialize is registered rather than called here, and it ends its own task through
    // CompleteTask.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void OtherMenuController::Initialize() {
    // The button is looked up by name, not through a field, so the constant must keep the exact
    // spelling of the object's name. A menu without the button skips the step.
    if (MorvaEngine::GameObject* serial = MorvaEngine::GameObject::Find(MORVA_LITERAL(SerialButtonName)))
        serial->SetActive(!Vantor::Common::AppleReviewManager::InReview());
    // Reached whether or not the button was found; a return before it would leave the task open.
    CompleteTask();
}

void OtherMenuController::OnClickClose() { Close(); }
void OtherMenuController::OnClickInfo() { WebView()->OpenNews(); }
void OtherMenuController::OnClickHelp() { WebView()->OpenHelp(); }
void OtherMenuController::OnClickAchievement() { WebView()->OpenAchievement(); }
void OtherMenuController::OnClickAgreement() { WebView()->OpenAgreement(); }
void OtherMenuController::OnClickStatus() { Move(Scenes::OtherMenuStatus); }
// Same screen as OnClickStatus, yet both are bound below under their own names.
void OtherMenuController::OnClickUseStatus() { Move(Scenes::OtherMenuStatus); }
void OtherMenuController::OnClickBook() { Move(Scenes::OtherMenuBook); }
void OtherMenuController::OnClickHistory() { Move(Scenes::OtherMenuHistory); }
void OtherMenuController::OnClickUseDetail() { Move(Scenes::OtherMenuDetail); }
void OtherMenuController::OnClickSerial() { Move(Scenes::OtherMenuSerial); }
void OtherMenuController::OnClickSupport() { Move(Scenes::OtherMenuSupport); }
void OtherMenuController::OnClickDataLinking() { Move(Scenes::DataLinkingIndexPopup); }
void OtherMenuController::OnClickOption() { Move(Scenes::OtherMenuOption); }
void OtherMenuController::OnClickTitle() { Move(Scenes::Title); }
void OtherMenuController::OnClickDebug() { Move(Scenes::DebugMenu); }

MORVA_BIND(OtherMenuPopupView) { MORVA_METHOD(OnClickTitleBack); }

// Covers every method the class declares, so a new handler needs its line here as well.
MORVA_BIND(OtherMenuController) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(OnClickInfo);
    MORVA_METHOD(OnClickHelp);
    MORVA_METHOD(OnClickAchievement);
    MORVA_METHOD(OnClickAgreement);
    MORVA_METHOD(OnClickStatus);
    MORVA_METHOD(OnClickBook);
    MORVA_METHOD(OnClickHistory);
    MORVA_METHOD(OnClickUseDetail);
    MORVA_METHOD(OnClickSerial);
    MORVA_METHOD(OnClickUseStatus);
    MORVA_METHOD(OnClickSupport);
    MORVA_METHOD(OnClickDataLinking);
    MORVA_METHOD(OnClickOption);
    MORVA_METHOD(OnClickTitle);
    MORVA_METHOD(OnClickDebug);
}

}  // namespace Vantor::Menus::OtherMenu
