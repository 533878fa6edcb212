/*
 * Runs the support screen: three buttons open the mailer with their own mail type, and the close
 * and OK handlers go back one scene. The controller registers its set-up as a scene task, creates
 * the command, gives it to the view and then reports the task complete. The bindings at the end
 * make these members known to the managed runtime.
 */
#include "game/menus/other-menu-support/OtherMenuSupport.h"

#include "game/common/MailUtil.h"
#include "game/common/SceneManager.h"
#include "platform/managed/Binding.h"

namespace Vantor::Menus::OtherMenuSupport {

// The type is converted by number, so both enums must keep the same values in the same order.
void OtherMenuSupportCommand::CallMailer(OtherMenuSupportViewMailType type) {
    Utils::MailUtil::CallMailer(Utils::MailUtil::MailType(int32_t(type)));
}

void OtherMenuSupportCommand::OnClickOk() { Vantor::Common::SceneManager::get_Instance()->BackScene(); }

// The mail buttons use the static CallMailer and do not read this field.
void OtherMenuSupportView::Initialize(OtherMenuSupportCommand* supportCommand) { command = supportCommand; }
void OtherMenuSupportView::OnClickClose() { Vantor::Common::SceneManager::get_Instance()->BackScene(); }
void OtherMenuSupportView::OnClickAboutGem() { OtherMenuSupportCommand::CallMailer(MailType::AboutGem); }
void OtherMenuSupportView::OnClickOrder() { OtherMenuSupportCommand::CallMailer(MailType::Order); }
void OtherMenuSupportView::OnClickOther() { OtherMenuSupportCommand::CallMailer(MailType::Other); }

// Only registers the work; Initialize runs when the task is executed.
void OtherMenuSupportController::RegisteringTaskPhase() {
    OtherMenuSupportController* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void OtherMenuSupportController::Initialize() {
    command = managed::New<OtherMenuSupportCommand>();
    // Without a view the hand-over is skipped, but the task still completes.
    if (view) view->Initialize(command.Get());
    CompleteTask();
}

void OtherMenuSupportController::OnClickOk() { Vantor::Common::SceneManager::get_Instance()->BackScene(); }

MORVA_BIND(OtherMenuSupportCommand) {
    using namespace managed;
    MORVA_METHOD(CallMailer, MethodAttr::Public | MethodAttr::Static).Params("type");
    MORVA_METHOD(OnClickOk);
}

MORVA_BIND(OtherMenuSupportView) {
    MORVA_FIELD(command);
    MORVA_METHOD(Initialize).Params("command");
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(OnClickAboutGem);
    MORVA_METHOD(OnClickOrder);
    MORVA_METHOD(OnClickOther);
}

MORVA_BIND(OtherMenuSupportController) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(command);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickOk);
}

}  // namespace Vantor::Menus::OtherMenuSupport
