/*
 * Opens two kinds of notice from prefabs: a ban notice that leads to the support mail, and a
 * warning the player confirms. For each, a lazily made opener loads the prefab and hands the text
 * and a close button to the controller found on it. The controller fills its widgets, fades its
 * box in and reacts to the buttons. Ban notices share a flag that keeps them to one at a time. A
 * warning is acknowledged in OnClose, after its fade-out, and the caller's next action travels
 * along until then.
 */
#include "game/common/NoticePopups.h"

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/lang/Callables.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/MailUtil.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/TweenUtils.h"
#include "game/menus/title/TitleCommands.h"
#include "game/model/PlayerSettingModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace Vantor::Common {

using MorvaEngine::GameObject;

// Shared by all ban controllers because each opening loads its own popup. Open sets it and OnClose
// clears it.
bool BanPopupController::isOpened = false;

namespace {
managed::StaticRoot<BanPopup> s_banPopup{managed::StaticImage::Game};
managed::StaticRoot<WarningPopup> s_warningPopup{managed::StaticImage::Game};

// The action closes the common popup, not the notice that carries the button. The warning
// controller runs it through CallBack, while the ban controller uses only the button's sound.
PopupButton* CloseButton(ButtonSoundType soundType) {
    return managed::New<PopupButton>(StaticResource::Message::get_Close(),
                                     managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); }),
                                     soundType);
}
}  // namespace

BanPopup* BanPopup::get_Instance() {
    if (s_banPopup.Get() == nullptr) s_banPopup = managed::New<BanPopup>();
    return s_banPopup.Get();
}

void BanPopup::Open(System::String* player_id, System::String* message, ButtonSoundType soundType) {
    GameObject* popup = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(BanPopupPrefabPath));
    if (popup == nullptr) return;  // the load has reported it
    managed::Ref<BanPopupController> controller(popup->GetComponent<BanPopupController>());
    controller->Open(player_id, message, CloseButton(soundType));
}

void BanPopupController::Open(System::String* id, System::String* message, PopupButton* popupBotton) {
    // The check comes before any field is set, so a surplus popup removes itself and leaves the
    // flag to the notice already showing.
    if (isOpened) {
        // Never more than one notice on screen.
        MorvaEngine::Object::Destroy(get_gameObject());
        return;
    }
    playerId = id;
    middleButtonInfo = popupBotton;
    if (messageLabel) messageLabel->set_text(message);
    // The text is set first, so the scroll view is reset with the new content in place.
    if (messageScroll) messageScroll->ResetPosition();
    // Set ahead of the panel check: even a popup without a container counts as open until its
    // OnClose.
    isOpened = true;
    SoundManager::get_Instance()->PlayPopupSe();
    if (!containerPanel) return;
    // The box is shrunk before the fade-in starts, so it does not show at full size first. The two
    // names passed along are meant for this controller's object, not for the box.
    GameObject* box = containerPanel->get_gameObject();
    ::ExtensionTransform::SetLocalSmallestScale(box->get_transform());
    Utils::TransitionUtils::SmallPopupFadeIn(box, MORVA_LITERAL("SetScale"), MORVA_LITERAL("OnShowText"),
                                             get_gameObject());
}

void BanPopupController::OnClickOkButton() {
    // The mark is held only while the mailer call runs. The notice stays open afterwards, and the
    // player can press again to reopen the mail.
    if (isButtonPressed) return;
    isButtonPressed = true;
    if (middleButtonInfo) middleButtonInfo->PlaySound();
    Utils::MailUtil::CallMailer(Utils::MailUtil::MailType::Ban);
    isButtonPressed = false;
}

void BanPopupController::OnClose() {
    // Clearing the flag along with the popup is what lets a later ban notice open.
    MorvaEngine::Object::Destroy(get_gameObject());
    isOpened = false;
}

MORVA_BIND(BanPopupController) {
    using namespace managed;
    MORVA_FIELD(messageLabel);
    MORVA_FIELD(containerPanel);
    MORVA_FIELD(middleBtn);
    MORVA_FIELD(messageScroll);
    MORVA_FIELD(isButtonPressed, FieldAttr::Private);
    MORVA_FIELD(playerId, FieldAttr::Private);
    // The registered names are separate from the C++ ones: the parameter id is listed as playerId.
    MORVA_METHOD(Open).Params("playerId, message, popupBotton");
    MORVA_METHOD(OnClickOkButton, MethodAttr::Private);
    MORVA_METHOD(OnClose, MethodAttr::Private);
}

MORVA_BIND(BanPopup) {
    using namespace managed;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(Open).Params("player_id, message, soundType");
}

WarningPopup* WarningPopup::get_Instance() {
    if (s_warningPopup.Get() == nullptr) s_warningPopup = managed::New<WarningPopup>();
    return s_warningPopup.Get();
}

// The next action is only passed on here; if the prefab does not load, it is not called.
void WarningPopup::Open(Model::PlayerWarningMessageModel* warningMessage, ButtonSoundType soundType,
                        WarningNextAction* next) {
    GameObject* popup = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(WarningPopupPrefabPath));
    if (popup == nullptr) return;  // the load has reported it
    managed::Ref<WarningPopupController> controller(popup->GetComponent<WarningPopupController>());
    controller->Open(warningMessage, CloseButton(soundType), next);
}

void WarningPopupController::Open(Model::PlayerWarningMessageModel* message, PopupButton* popupBotton,
                                  WarningNextAction* nextAction) {
    middleButtonInfo = popupBotton;
    managed::Ptr<Model::PlayerWarningMessageModel> checked(message);
    if (messageLabel) messageLabel->set_text(checked->get_Message());
    warningMessage = message;
    next = nextAction;
    // Without a required agreement the toggle is hidden and the button works at once. With one,
    // the button keeps the prefab's state until the toggle reports a change.
    if (!message->get_RequireAgreement()) {
        if (warningAgree) warningAgree->get_gameObject()->SetActive(false);
        ChangeBtnEnable(true);
    }
    if (messageScroll) messageScroll->ResetPosition();
    if (!containerPanel) return;
    GameObject* box = containerPanel->get_gameObject();
    ::ExtensionTransform::SetLocalSmallestScale(box->get_transform());
    Utils::TransitionUtils::SmallPopupFadeIn(box, MORVA_LITERAL("SetScale"), MORVA_LITERAL("OnShowText"),
                                             get_gameObject());
}

// A missing toggle counts as not agreed and disables the button.
void WarningPopupController::OnToggleValueChange() { ChangeBtnEnable(warningAgree && warningAgree->get_value()); }

void WarningPopupController::ChangeBtnEnable(bool isEnable) {
    if (!middleBtn) return;
    // The collider receives the presses, and the "Disable" child is the visible cover, so the two
    // are switched in opposition: isEnable false turns the collider off and the cover on.
    if (auto* collider = middleBtn->GetComponent<MorvaEngine::BoxCollider>()) collider->set_enabled(isEnable);
    if (MorvaEngine::Transform* cover = middleBtn->get_transform()->FindChild(MORVA_LITERAL("Disable"))) {
        if (UISprite* sprite = cover->GetComponent<UISprite>()) sprite->set_enabled(!isEnable);
    }
}

void WarningPopupController::OnClickOkButton() {
    // The sound comes before the guard, so a repeated press is heard but has no other effect.
    if (middleButtonInfo) middleButtonInfo->PlaySound();
    if (isButtonPressed) return;
    // Runs the action given by CloseButton. The warning itself goes through the fade-out below,
    // which is handed the name "OnClose" and this object.
    if (middleButtonInfo) middleButtonInfo->CallBack();
    if (containerPanel)
        Utils::TransitionUtils::SmallPopupFadeOut(containerPanel->get_gameObject(), MORVA_LITERAL("SetAlpha"),
                                                  MORVA_LITERAL("OnClose"), get_gameObject());
    // Remains set through the fade-out, so a second press cannot start another one; OnClose resets
    // it.
    isButtonPressed = true;
}

void WarningPopupController::OnClose() {
    // The acknowledgement belongs here and not to the click, so it follows the closing. With no
    // stored message it carries the id 0, and next is handed to the command instead of being
    // called directly.
    MorvaEngine::Object::Destroy(get_gameObject());
    isButtonPressed = false;
    // The acknowledgement; the start-up goes on once the server has it.
    managed::New<Menus::Title::PlayerWarningCommand>()->Accept(warningMessage != nullptr ? warningMessage->get_id() : 0,
                                                               next);
}

MORVA_BIND(WarningPopupController) {
    using namespace managed;
    MORVA_FIELD(warningAgree);
    MORVA_FIELD(messageLabel);
    MORVA_FIELD(containerPanel);
    MORVA_FIELD(middleBtn);
    MORVA_FIELD(messageScroll);
    MORVA_FIELD(isButtonPressed, FieldAttr::Private);
    MORVA_FIELD(warningMessage, FieldAttr::Private);
    MORVA_METHOD(Open).Params("warningMessage, popupBotton, next");
    MORVA_METHOD(OnToggleValueChange);
    MORVA_METHOD(ChangeBtnEnable, MethodAttr::Private).Params("isEnable");
    MORVA_METHOD(OnClickOkButton, MethodAttr::Private);
    MORVA_METHOD(OnClose, MethodAttr::Private);
}

MORVA_BIND(WarningPopup) {
    using namespace managed;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(Open).Params("warningMessage, soundType, next");
}

}  // namespace Vantor::Common
