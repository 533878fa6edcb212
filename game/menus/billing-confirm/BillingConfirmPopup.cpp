/*
 * Asks the player's age group and records the confirmation that the store needs. The scene's task
 * has the view look up its texts and then completes, so the buttons find them ready. Over 20
 * stores the flag and goes back; under 20 runs a chain of common popups whose delegates hold the
 * view and check that it is alive before acting on it as a component.
 */
#include "game/menus/billing-confirm/BillingConfirmPopup.h"

#include "framework/core/logging/Logger.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Menus::BillingConfirm {

using System::String;

namespace {
// Shared by the over-20 button and the guardian's yes. Nothing here writes false, so a no leaves
// the stored value as it was.
void StoreConfirmed() {
    ::Vantor::Common::PlayerPrefsManager::SetBool(MORVA_LITERAL(BillingConfirmPopupView::AgeConfirmKey), true);
}
}  // namespace

void BillingConfirmPopupView::Initialize() {
    logger = Pinwale::Logger::Get<BillingConfirmPopupView>();
    permissionConfirmCaption = I18n::GetMessage("shop_permission_confirm_caption");
    permissionConfirmQuestion = I18n::GetMessage("shop_permission_confirm_question");
    permissionFailed = I18n::GetMessage("shop_permission_failed");
}

void BillingConfirmPopupView::OnClickOver20() {
    StoreConfirmed();
    ClosePopup();
}

void BillingConfirmPopupView::OnClickUnder20() {
    // Even a wait of 0 passes through the coroutine's yield, so the flip comes after the question
    // below has been asked to open.
    StartCoroutine(SwitchMask(0.0f));
    BillingConfirmPopupView* self = this;
    auto* no = managed::NewDelegate<System::Action>([self] {
        ::Vantor::Common::CommonPopup::get_Instance()->Close();
        // Undoes the flip made when the question opened: a mask that was off goes on there and off
        // again here, 0.1 seconds after the notice closes.
        auto* closed = managed::NewDelegate<System::Action>([self] {
            ::Vantor::Common::CommonPopup::get_Instance()->Close();
            if (managed::IsAlive(self)) self->StartCoroutine(self->SwitchMask(0.1f));
        });
        ::Vantor::Common::CommonPopup::get_Instance()->Open(
            String::Empty(), self->permissionFailed.Get(),
            managed::New<::Vantor::Common::PopupButton>(I18n::GetMessage("ui_close"), closed,
                                                        ::Vantor::Common::ButtonSoundType::None),
            false);
    });
    auto* yes = managed::NewDelegate<System::Action>([self] {
        // Stored before the alive check, so the guardian's yes counts even if the view was
        // destroyed while the question was open.
        StoreConfirmed();
        ::Vantor::Common::CommonPopup::get_Instance()->Close();
        if (managed::IsAlive(self)) self->ClosePopup();
    });
    ::Vantor::Common::CommonPopup::get_Instance()->Open(
        permissionConfirmCaption.Get(), permissionConfirmQuestion.Get(),
        managed::New<::Vantor::Common::PopupButton>(I18n::GetMessage("ui_no"), no,
                                                    ::Vantor::Common::ButtonSoundType::No),
        managed::New<::Vantor::Common::PopupButton>(I18n::GetMessage("ui_yes"), yes,
                                                    ::Vantor::Common::ButtonSoundType::Yes),
        false, false);
}

void BillingConfirmPopupView::ClosePopup() { ::Vantor::Common::SceneManager::get_Instance()->BackScene(); }

// Toggles rather than sets, so calls must come in pairs to restore the mask. The yes route makes
// no second call because it leaves the scene.
managed::Enumerator BillingConfirmPopupView::SwitchMask(float waitTime) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    if (mask) mask->SetActive(!mask->get_activeSelf());
}

void BillingConfirmPopupScene::RegisteringTaskPhase() {
    BillingConfirmPopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Completes the task even without a view, so the scene does not wait on it.
void BillingConfirmPopupScene::Initialize() {
    if (view) view->Initialize();
    CompleteTask();
}

MORVA_BIND(BillingConfirmPopupView) {
    MORVA_FIELD(mask);
    MORVA_FIELD(logger);
    MORVA_FIELD(permissionConfirmCaption);
    MORVA_FIELD(permissionConfirmQuestion);
    MORVA_FIELD(permissionFailed);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickOver20);
    MORVA_METHOD(OnClickUnder20);
    MORVA_METHOD(ClosePopup);
}

MORVA_BIND(BillingConfirmPopupScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::BillingConfirm
