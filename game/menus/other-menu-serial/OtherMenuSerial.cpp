/*
 * Runs the serial code popup, in which the player picks an active campaign, types a code and sends
 * it. The controller registers its Initialize as a task, which sets the texts, starts the form and
 * then completes the task. The form fills its list with campaign titles and switches itself on or
 * off depending on whether there are any. A send turns the chosen title back into a campaign id
 * and passes it with the code to the command, whose callback opens the result dialog and updates
 * the player's present count. The form's Initialize has to come before a send, since it creates
 * the command and loads the campaigns.
 */
#include "game/menus/other-menu-serial/OtherMenuSerial.h"

#include "game/api/SampleApi.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/User.h"
#include "game/masterdata/records/MSerialCodeCampaign.h"
#include "game/model/EconomyRecords.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIPopupList.h"

namespace Vantor::Menus::OtherMenuSerial {
namespace {
using System::String;
using Vantor::Model::Orvels::MSerialCodeCampaign;

// A label that is not set or no longer alive is passed over, so callers need no check of their
// own.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
bool IsEmpty(String* text) { return text == nullptr || text->Length() == 0; }

// The child named "Center" of the popup's parent: what the popup scales in and out.
MorvaEngine::GameObject* CenterOf(MorvaEngine::Component* popup) {
    // A popup without a parent, or a parent without such a child, gives null, and the controller
    // passes that on as the transition target.
    MorvaEngine::Transform* parent = popup->get_transform()->get_parent();
    if (parent == nullptr) return nullptr;
    MorvaEngine::Transform* center = parent->Find(MORVA_LITERAL("Center"));
    return center != nullptr ? center->get_gameObject() : nullptr;
}
}  // namespace

// --- command ---------------------------------------------------------------------------------------------

void SerialCommand::Register(int32_t campaignId, String* serial) {
    // The dialog and the badge count wait for the response. The callback captures nothing, neither
    // this command nor the form, so it does not depend on the popup still being open.
    auto* api = managed::New<Vantor::Common::Api::SerialCodeApi>(campaignId, serial);
    api->Register(managed::NewDelegate<Pinwale::Action<Model::SerialCodeRegisterResponse*>>(
                      [](Model::SerialCodeRegisterResponse* response) {
                          registerResultDialog(I18n::GetMessage("ui_serial_success_title"),
                                               I18n::GetMessage("ui_serial_success_message"));
                          // The present-box badges count the new rewards.
                          if (Model::PlayerModel* player = Vantor::Common::User::get_Player())
                              player->set_PresentCount(response->get_PlayerPresentCount());
                      }),
                  nullptr);
}

void SerialCommand::registerResultDialog(String* title, String* message) {
    // The common popup is looked up again when the button is pressed and is not kept in the
    // delegate.
    auto* close = managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); });
    Vantor::Common::CommonPopup::get_Instance()->Open(
        title, message,
        managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_close"), close,
                                                  Vantor::Common::ButtonSoundType::None),
        true);
}

// --- form ------------------------------------------------------------------------------------------------

void SerialCodeInputForm::Awake() {
    SetText(campaignSelectHintLabel.Get(), I18n::GetMessage("ui_serial_hint_select_campaign"));
    SetText(serialInputHintLabel.Get(), I18n::GetMessage("ui_serial_hint_input_serial_code"));
    if (serialInput) serialInput->set_defaultText(I18n::GetMessage("ui_serial_text_input_serial_code"));
    if (SendButton)
        if (UILabel* label = SendButton->GetComponentInChildren<UILabel>())
            label->set_text(I18n::GetMessage("ui_serial_text_send_serial"));
    // Holds until Initialize knows the campaigns and replaces the text through Enable or Disable.
    SetText(campaignLabel.Get(), I18n::GetMessage("ui_serial_text_no_campaign"));
}

void SerialCodeInputForm::Initialize() {
    command = managed::New<SerialCommand>();
    mSerialCodeCampaigns = MSerialCodeCampaign::ActiveList();
    // The list gets localized titles and no ids, so OnClickSend has to translate titles with the
    // same call to find the campaign again. Items are added to those already there, so this should
    // run once per form.
    for (int32_t i = 0; i < mSerialCodeCampaigns->Count(); ++i)
        if (campaignPopupList)
            campaignPopupList->AddItem(I18n::GetMessage((*mSerialCodeCampaigns)[i]->get_Title(), nullptr));
    // Without an active campaign there is no id to send a code for, so the whole form is switched
    // off.
    if (mSerialCodeCampaigns->Count() == 0)
        Disable();
    else
        Enable();
}

// Enable and Disable share this method, so both treat the same set of widgets. Each widget is
// optional and is skipped when it is not there.
void SerialCodeInputForm::SetFormEnabled(bool enabled) {
    if (campaignPopupList) campaignPopupList->set_enabled(enabled);
    if (campaignPopupButton) campaignPopupButton->set_enabled(enabled);
    if (serialInput) {
        // The input component itself is left alone; the collider and the button on its object are
        // what is switched.
        if (auto* collider = serialInput->GetComponent<MorvaEngine::Collider>()) collider->set_enabled(enabled);
        if (auto* button = serialInput->GetComponent<UIButton>()) button->set_isEnabled(enabled);
    }
    if (SendButton)
        if (auto* button = SendButton->GetComponent<Vantor::Common::ButtonController>()) button->set_enabled(enabled);
    // The mask works the other way round: shown while the form is disabled, hidden while it is
    // enabled.
    if (DisableMask) DisableMask->SetActive(!enabled);
}

void SerialCodeInputForm::Enable() {
    // This prompt is label text too, so IsSendable accepts it. Which campaign is meant is settled
    // by the title comparison in OnClickSend.
    SetText(campaignLabel.Get(), I18n::GetMessage("ui_serial_text_select_campaign"));
    SetFormEnabled(true);
}

void SerialCodeInputForm::Disable() {
    SetText(campaignLabel.Get(), I18n::GetMessage("ui_serial_text_no_campaign"));
    SetFormEnabled(false);
}

void SerialCodeInputForm::onClickPullDown() {
    if (campaignPopupList) campaignPopupList->Show();
}

void SerialCodeInputForm::OnUpdateItemList() {
    // The chosen title replaces the prompt that Enable put there.
    if (campaignPopupList) SetText(campaignLabel.Get(), campaignPopupList->get_value());
}

bool SerialCodeInputForm::IsSendable() {
    // The order matters: each widget is tested for null before its text is read.
    return campaignLabel && !IsEmpty(campaignLabel->get_text()) && serialInput && !IsEmpty(serialInput->get_value());
}

void SerialCodeInputForm::OnClickSend() {
    // IsSendable also guarantees serialInput, which is used below without another check. It says
    // nothing about campaignPopupList, hence the null test there.
    if (isButtonPressed || !IsSendable()) return;
    // Keeps a second click out while the loop runs. The flag is cleared on the way out and does
    // not wait for the server's answer.
    isButtonPressed = true;
    String* chosen = campaignPopupList ? campaignPopupList->get_value() : nullptr;
    String* serial = serialInput->get_value();  // as typed: no trimming, no case change
    // With campaigns 4 "A" and 7 "B", choosing "B" calls Register(7, serial). The loop goes on
    // after a match, so campaigns that share a title each get a request, and a title that matches
    // nothing sends none.
    for (int32_t i = 0; mSerialCodeCampaigns != nullptr && i < mSerialCodeCampaigns->Count(); ++i) {
        MSerialCodeCampaign* campaign = (*mSerialCodeCampaigns)[i];
        if (chosen != nullptr && String::Equals(I18n::GetMessage(campaign->get_Title(), nullptr), chosen))
            command->Register(campaign->get_Id(), serial);
    }
    isButtonPressed = false;
}

// --- controller --------------------------------------------------------------------------------------------

void OtherMenuSerialController::RegisteringTaskPhase() {
    set_PopupTransitionTarget(CenterOf(this));
    OtherMenuSerialController* self = this;
    // Initialize is not called here but handed over as a task, and it reports its own end through
    // CompleteTask.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void OtherMenuSerialController::Initialize() {
    SetText(titleLabel.Get(), I18n::GetMessage("ui_serial_title"));
    if (serialCodeInputForm) serialCodeInputForm->Initialize();
    SetText(descriptionLabel.Get(), I18n::GetMessage("ui_serial_text_description"));
    SetText(closeButtonLable.Get(), I18n::GetMessage("ui_close"));
    // Comes last, so the texts and the form are ready when the task counts as done.
    CompleteTask();
}

void OtherMenuSerialController::OnClickOk() { Vantor::Common::SceneManager::get_Instance()->BackScene(); }

MORVA_BIND(SerialCommand) {
    using namespace managed;
    MORVA_METHOD(Register).Params("campaignId, serial");
    MORVA_METHOD(registerResultDialog, MethodAttr::Public | MethodAttr::Static).Params("title, message");
}

// SetFormEnabled is not bound; Enable and Disable call it directly.
MORVA_BIND(SerialCodeInputForm) {
    MORVA_FIELD(command);
    MORVA_FIELD(mSerialCodeCampaigns);
    MORVA_FIELD(campaignSelectHintLabel);
    MORVA_FIELD(serialInputHintLabel);
    MORVA_FIELD(campaignLabel);
    MORVA_FIELD(campaignPopupList);
    MORVA_FIELD(campaignPopupButton);
    MORVA_FIELD(serialInput);
    MORVA_FIELD(SendButton);
    MORVA_FIELD(DisableMask);
    MORVA_FIELD(isButtonPressed);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Enable);
    MORVA_METHOD(Disable);
    MORVA_METHOD(OnUpdateItemList);
    MORVA_METHOD(onClickPullDown);
    MORVA_METHOD(OnClickSend);
    MORVA_METHOD(IsSendable);
}

MORVA_BIND(OtherMenuSerialController) {
    using namespace managed;
    // Only RegisteringTaskPhase is given flags here, Private and Virtual; the other two methods
    // take the macro's default.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(titleLabel);
    MORVA_FIELD(serialCodeInputForm);
    MORVA_FIELD(descriptionLabel);
    // The macro takes the member's name as it is spelled, so this has to match the field in the
    // class letter for letter.
    MORVA_FIELD(closeButtonLable);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickOk);
}

}  // namespace Vantor::Menus::OtherMenuSerial
